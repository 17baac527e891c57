/*
 * Opens libcurl at run time and fills a table with the addresses of the functions the program
 * calls. CurlLibrary::get() runs load() once and hands the same pointer to its callers, so they
 * share one table. The table is given out only when every lookup has succeeded.
 */
#include "platform/services/CurlLibrary.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"

namespace zvp {

namespace {

const CurlLibrary* load() {
    // Static, because the pointer returned below must stay valid after this function ends.
    static CurlLibrary curl;
    // The default text serves a failed symbol lookup, since resolveSymbol() is not given the
    // string.
    std::string why = "a function is missing";
    void* library = openSharedLibrary("libcurl.so.4", &why);
    // The chain stops at the first failure. A new member of the table needs its own lookup here,
    // or it stays null in a table that counts as complete.
    const bool ok = library && resolveSymbol(library, "curl_global_init", curl.globalInit) &&
                    resolveSymbol(library, "curl_global_cleanup", curl.globalCleanup) &&
                    resolveSymbol(library, "curl_easy_init", curl.easyInit) &&
                    resolveSymbol(library, "curl_easy_cleanup", curl.easyCleanup) &&
                    resolveSymbol(library, "curl_easy_setopt", curl.easySetopt) &&
                    resolveSymbol(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                    resolveSymbol(library, "curl_easy_strerror", curl.easyStrerror) &&
                    resolveSymbol(library, "curl_multi_init", curl.multiInit) &&
                    resolveSymbol(library, "curl_multi_add_handle", curl.multiAddHandle) &&
                    resolveSymbol(library, "curl_multi_remove_handle", curl.multiRemoveHandle) &&
                    resolveSymbol(library, "curl_multi_perform", curl.multiPerform) &&
                    resolveSymbol(library, "curl_multi_poll", curl.multiPoll) &&
                    resolveSymbol(library, "curl_multi_wakeup", curl.multiWakeup) &&
                    resolveSymbol(library, "curl_multi_info_read", curl.multiInfoRead) &&
                    resolveSymbol(library, "curl_multi_cleanup", curl.multiCleanup) &&
                    resolveSymbol(library, "curl_multi_strerror", curl.multiStrerror);
    if (!ok) {
        consoleLog("http: cannot load libcurl: " + why);
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    // Initialised once even when threads race to the first call. A null result is kept too, so a
    // failed load is not tried again.
    static const CurlLibrary* curl = load();
    return curl;
}

}  // namespace zvp
