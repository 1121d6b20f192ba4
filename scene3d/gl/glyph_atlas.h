#pragma once
// Font atlases of the OpenGL canvas: the glyphs a font has been asked for, rendered once through Pango and
// FreeType into one texture bitmap, white with the glyph coverage as straight alpha. Families resolve through
// fontconfig (an unknown family, "Tahoma" or "MS Sans Serif" among them, takes the desktop's sans family).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene3d/core/bitmap.h"
#include "scene3d/core/material.h"

namespace zf {

// One character's cell: entry k of an atlas is the character code 32 + k.
struct TCharCoord {
    int32_t InAtlas = 0;
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
    // Pixels to move before and after drawing the cell (the glyph's side bearings less one).
    int32_t LeadOffset = 0, TrailOffset = 0;
};

struct TdxInternalFont {
    std::string Family;
    float Size = 0;
    TdxFontStyle Style = dxFontRegular;
    // By code point, from 32: only the characters asked for, however far apart their codes are.
    std::map<char32_t, TCharCoord> Chars;
    std::unique_ptr<TdxBitmap> Texture;
};

// Atlases grow by doubling up to this size (width x height); beyond it a font gets none.
inline constexpr int dxAtlasMaxWidth = 2048, dxAtlasMaxHeight = 1024;

// Renders every character of AFont whose InAtlas is set into a new atlas bitmap, filling its cells.
// False when the font cannot be had or the glyphs do not fit dxAtlasMaxWidth x dxAtlasMaxHeight.
bool dxBuildGlyphAtlas(TdxInternalFont& AFont);

} // namespace zf
