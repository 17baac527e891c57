// Libraries loaded when first needed rather than at start-up, so that a run
// that never needs one never pays for mapping it and its dependencies. Some
// are loaded for good (openSharedLibrary); others only while they are used
// (SharedLibrary), so that an idle program carries none of their memory.
//
// Thread contract: any thread (dlopen, dlsym and dlclose are thread-safe);
// one SharedLibrary object is used by one thread at a time.
#pragma once

#include <dlfcn.h>

#include <string>

namespace zvp {

// When the loader binds the functions a library calls: all of them as it
// loads (a function that cannot be found fails the load), or each one at
// its first call, as it does for the libraries a program starts with (which
// loads a library with many libraries of its own markedly faster).
enum class Binding { AtLoad, AtFirstCall };

// The library of that so-name, loaded for good (RTLD_LOCAL); null with the
// loader's reason in *why when it cannot be loaded.
inline void* openSharedLibrary(const char* soname, std::string* why, Binding binding = Binding::AtLoad) {
    void* library = dlopen(soname, (binding == Binding::AtLoad ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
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

// A library loaded while this object lives: the destructor unloads it (the
// loader unmaps it, and what it alone pulled in, once nothing else holds
// them). Every function taken from it must be out of use by then.
class SharedLibrary {
public:
    // Loads the library of that so-name, or of that path (RTLD_NOW | RTLD_LOCAL).
    explicit SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) {
            const char* reason = dlerror();
            problem_ = reason ? reason : name;
        }
    }
    ~SharedLibrary() {
        if (handle_) dlclose(handle_);
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    // Why it could not be loaded; empty when it was.
    const std::string& problem() const { return problem_; }

    // Points function at the library's symbol name; false when the library
    // is not loaded or has no such symbol.
    template <typename F>
    bool resolve(const char* name, F& function) const {
        return handle_ && resolveSymbol(handle_, name, function);
    }

private:
    void* handle_;
    std::string problem_;
};

}  // namespace zvp
