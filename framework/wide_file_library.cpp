/*
 * Loads a shared library with every symbol resolved at once, so an unresolved function fails the
 * load here and not at its first call much later.
 */
#include "framework/wide_file_library.h"

#include <dlfcn.h>

#include <cfenv>

#include "framework/local_file_paths.h"

namespace zf {

void* WideSafeLoadLibrary(const std::string& fileName, unsigned /*errorMode*/) {
    std::fenv_t saved;
    std::fegetenv(&saved);
    void* handle = ::dlopen(local_file::LocalFileName(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved);
    return handle;
}

void WideFreeLibrary(void* handle) {
    if (handle) ::dlclose(handle);
}

} // namespace zf
