#pragma once

#include <optional>
#include <string>

namespace engine {

/// A library mapped when it is first needed rather than when the game starts, so that a run that never needs it never
/// pays for it, nor for the libraries that it brings. It stays mapped until the process ends.
class SharedLibrary {
public:
    /// Maps the library and what it needs. On failure it is empty, and `error()` says why.
    explicit SharedLibrary(const char* soname);

    explicit operator bool() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    /// Points `function` at the library's function of that name. False, with `error()` set, when there is none.
    template <class Function>
    bool find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(address(name));
        return function != nullptr;
    }

    /// The table of functions that `fill` finds in the library, loaded once a table type however many threads ask, and
    /// logged among the details. Null, and logged as an error, when the library or one of its functions is missing.
    template <class Table, class Fill>
    static const Table* table(const char* soname, const char* purpose, Fill fill) {
        static const std::optional<Table> loaded = [&]() -> std::optional<Table> {
            SharedLibrary library(soname);
            Table functions{};
            if (library && fill(library, functions)) {
                reportMapped(soname, purpose);
                return functions;
            }
            reportMissing(soname, purpose, library.error());
            return std::nullopt;
        }();
        return loaded ? &*loaded : nullptr;
    }

    /// True when the library is in the process already, whoever mapped it: nothing is mapped to find out.
    static bool isLoaded(const char* soname);

private:
    void* address(const char* name);
    static void reportMapped(const char* soname, const char* purpose);
    static void reportMissing(const char* soname, const char* purpose, const std::string& error);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
