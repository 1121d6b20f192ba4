#include "metadata/tag_filters.h"

#include <map>
#include <mutex>

#include "metadata/tif_tags.h"

namespace zf {

namespace {

std::mutex gFiltersLock;
// Never destroyed: a program that ends without the unit's done keeps its filters to the end.
auto& gFilters = *new std::map<std::vector<int>, TTifTags*>;

} // namespace

TTifTags* SharedTagFilter(const std::vector<int>& tags) {
    std::lock_guard guard(gFiltersLock);
    TTifTags*& filter = gFilters[tags];
    if (!filter) {
        auto made = MakeOwned<TTifTags>();
        for (int tag : tags) made->Add()->SetTagNumber(tag);
        filter = made.release();
    }
    return filter;
}

void FreeSharedTagFilters() {
    std::lock_guard guard(gFiltersLock);
    for (auto& [tags, filter] : gFilters) filter->Free();
    gFilters.clear();
}

} // namespace zf
