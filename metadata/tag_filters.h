#pragma once
// Tag filters for the limited metadata reads (a TTif's ReadSpecificTags), one per list of tag numbers, made
// once and kept until the metadata unit is done: a read only looks at its filter, and the photo date of
// every file asks with the same numbers.

#include <vector>

namespace zf {

class TTifTags;

// The filter of these numbers, in this order; not owned by the caller. Safe from any thread.
TTifTags* SharedTagFilter(const std::vector<int>& tags);
// Frees every filter handed out (DoneTifUnit).
void FreeSharedTagFilters();

} // namespace zf
