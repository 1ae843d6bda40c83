#include "platform/engine/system/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/engine/system/Log.h"

namespace engine {
namespace {

std::string lastError(const char* fallback) {
    const char* error = dlerror();
    return error ? error : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) error_ = lastError(soname);
}

void* SharedLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found) error_ = lastError(name);
    return found;
}

bool SharedLibrary::isLoaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    // Only the reference just taken is given back: whoever mapped the library keeps it mapped.
    if (handle) dlclose(handle);
    return handle != nullptr;
}

void SharedLibrary::reportMapped(const char* soname, const char* purpose) {
    log::debug("mapped {} for {}", soname, purpose);
}

void SharedLibrary::reportMissing(const char* soname, const char* purpose, const std::string& error) {
    // A library can be found whole and still fail to start.
    log::error("no {}: {}", purpose, error.empty() ? fmt::format("{} does not start", soname) : error);
}

}  // namespace engine
