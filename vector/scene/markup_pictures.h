#pragma once
// Where the markup text's pictures come from beyond the kit: the SVG reader and the web, both of layers above
// it, installed by the program at its start and removed at its end.

#include <functional>
#include <string>

#include "rtl/object.h"

namespace zf {

// The path class (of the TvxCustomPath family) that reads SVG picture files in trusted markup through its
// LoadDataStream; nullptr (SVG pictures are left out) until the program installs its SVG reader.
extern TClass DefaultSvgClass;

// Asked, while trusted markup is laid out, for a web picture the picture cache lacks (on whatever thread lays
// it out): the program's fetcher gets it in the background and hands it to PutHTMLImage. Unset, nothing is
// ever fetched; outside markup never asks.
extern std::function<void(const std::string& AUrl)> HTMLImageRequest;

} // namespace zf
