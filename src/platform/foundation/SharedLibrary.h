// Libraries loaded when first needed rather than at start-up, so that a run
// that never needs one never pays for mapping it and its dependencies.
//
// Thread contract: any thread (dlopen and dlsym are thread-safe).
#pragma once

#include <dlfcn.h>

#include <string>

namespace zvp {

// The library of that so-name, loaded for good (RTLD_NOW | RTLD_LOCAL);
// null with the loader's reason in *why when it cannot be loaded.
inline void* openSharedLibrary(const char* soname, std::string* why) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library && why) {
        const char* reason = dlerror();
        *why = reason ? reason : soname;
    }
    return library;
}

// Points function at the library's symbol name; false when it has none.
template <typename F>
bool resolveSymbol(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace zvp
