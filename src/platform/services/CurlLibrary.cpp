#include "platform/services/CurlLibrary.h"

#include "platform/foundation/Log.h"

#include <dlfcn.h>

namespace zvp {

namespace {

template <typename F>
bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const CurlLibrary* load() {
    static CurlLibrary curl;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    const bool ok = library && resolve(library, "curl_global_init", curl.globalInit) &&
                    resolve(library, "curl_global_cleanup", curl.globalCleanup) &&
                    resolve(library, "curl_easy_init", curl.easyInit) &&
                    resolve(library, "curl_easy_cleanup", curl.easyCleanup) &&
                    resolve(library, "curl_easy_setopt", curl.easySetopt) &&
                    resolve(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                    resolve(library, "curl_easy_strerror", curl.easyStrerror) &&
                    resolve(library, "curl_multi_init", curl.multiInit) &&
                    resolve(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                    resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                    resolve(library, "curl_multi_perform", curl.multiPerform) &&
                    resolve(library, "curl_multi_poll", curl.multiPoll) &&
                    resolve(library, "curl_multi_wakeup", curl.multiWakeup) &&
                    resolve(library, "curl_multi_info_read", curl.multiInfoRead) &&
                    resolve(library, "curl_multi_cleanup", curl.multiCleanup) &&
                    resolve(library, "curl_multi_strerror", curl.multiStrerror);
    if (!ok) {
        const char* why = dlerror();
        consoleLog(std::string("http: cannot load libcurl: ") + (why ? why : "a function is missing"));
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static const CurlLibrary* curl = load();
    return curl;
}

}  // namespace zvp
