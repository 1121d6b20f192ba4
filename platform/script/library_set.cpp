#include "platform/script/library_set.h"

#include <algorithm>

#include "platform/script/library.h"

namespace zf {

std::vector<const TatLibrary*> TLibrarySet::Libraries() {
    // Registering the runtime libraries is a registration too: done before the count is read.
    RegisterRuntimeLibraries();
    std::lock_guard lock(FLock);
    uint64_t now = BindingLibraryGeneration();
    if (now != FGeneration) {
        FLibraries.clear();
        for (const std::string& name : FNames)
            if (const TatLibrary* lib = LoadScripterLibrary(name))
                if (std::find(FLibraries.begin(), FLibraries.end(), lib) == FLibraries.end()) FLibraries.push_back(lib);
        FGeneration = now;
    }
    return FLibraries;
}

} // namespace zf
