// libcurl, loaded when the program is to send a request rather than at
// start-up: libcurl and the thirty-odd libraries it pulls in would otherwise
// add some 8 MB to every run, also the many that send nothing.
//
// Thread contract: get() from any thread once HttpLibrary has loaded it on
// the main thread (curl_global_init, which the loading runs, is not
// thread-safe); the functions are libcurl's own, with its thread rules.
#pragma once

#include <curl/curl.h>

namespace zvp {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;

    // The library, loaded on the first call; null when it cannot be loaded
    // (logged once). The library stays loaded until the process ends.
    static const CurlLibrary* get();
};

}  // namespace zvp
