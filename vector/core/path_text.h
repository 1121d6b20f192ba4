#pragma once
// The path text of TvxPathData (its Data property): an SVG-like grammar of absolute (upper case) and
// relative (lower case) commands M L H V C S Q T A Z, with "." decimals. TvxPathData::Data and SetData
// are implemented in path_text.cpp; this header holds what else the text form offers.

#include <cstddef>

namespace zf {

// The number of texts held by the process-wide cache of parsed path texts (at most 1000).
size_t PathDataCacheCount();

} // namespace zf
