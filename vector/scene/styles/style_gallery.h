#pragma once
// The review picture of a style sheet: every style hosted by a control in an off-screen scene and painted
// there once per state its animations and effects react to, so each tile looks as the style looks in a window.

#include <string>
#include <vector>

#include "vector/core/bitmap.h"

namespace zf {

class TvxObject;
class TvxResources;

// The states a style shows: "" (no trigger holds), then each trigger text of its animations and effects, in
// stream order, once each.
std::vector<std::string> StyleStates(TvxObject* AStyle);

// Puts a styled control into a state: the animations whose trigger is AState run to their end value at once
// (those whose inverse trigger is AState back to their start value), and effects with a trigger are on only
// when it is AState.
void ShowStyleState(TvxObject* AControl, const std::string& AState);

// One row per style of the sheet (the built-in style when ASheet is nullptr), in stream order: its name and
// class, then a tile per state. Tiles are StyleGalleryTileWidth x StyleGalleryTileHeight, right of a name
// column StyleGalleryNameWidth wide, below nothing. nullptr when there is no style.
inline constexpr int StyleGalleryNameWidth = 200;
inline constexpr int StyleGalleryTileWidth = 170;
inline constexpr int StyleGalleryTileHeight = 80;
Owned<TvxBitmap> PaintStyleGallery(TvxResources* ASheet);

} // namespace zf
