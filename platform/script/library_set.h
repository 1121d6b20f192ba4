#pragma once
// A host's list of libraries by name, looked up once: scripters made one per file put the same set in
// scope each time. Names with no registered library are left out; the list is looked up again only
// after a library was registered since.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zf {

class TatLibrary;

// Counts the registrations of libraries so far.
uint64_t BindingLibraryGeneration();

class TLibrarySet {
public:
    explicit TLibrarySet(std::vector<std::string> names) : FNames(std::move(names)) {}
    TLibrarySet(const TLibrarySet&) = delete;
    TLibrarySet& operator=(const TLibrarySet&) = delete;
    // The libraries of the names, in their order (each loaded, its Init run, on first use).
    std::vector<const TatLibrary*> Libraries();

private:
    std::vector<std::string> FNames;
    std::mutex FLock;
    std::vector<const TatLibrary*> FLibraries;
    uint64_t FGeneration = UINT64_MAX;
};

} // namespace zf
