/*
 * Measures and draws blocks of text lines. Both go through TextBlock, so a measured height agrees
 * with the drawn one for the same font, pixel size and text.
 */
#include "layout/collage/collage_text_drawing.h"

#include <algorithm>

#include "layout/bitmap/raster.h"
#include "layout/graphics/font32.h"
#include "helpers/ui/font.h"
#include "layout/view/view_rects.h"
#include "rtl/string_list.h"

namespace zf {

namespace {

// A null target only measures. Each line starts below the summed heights of those before it.
int TextBlock(TBitmap32* target, TFont* font, int pixelSize, const std::string& text, int x, int y) {
    auto font32 = MakeOwned<TFont32>();
    TFontSpec spec = font->Spec();
    // A negative height asks for the size of the characters without the internal leading, by the
    // Windows font convention.
    spec.Height = -std::max(1, pixelSize);
    font32->SetSpec(spec);
    font32->SetColor(font->Color());
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    int height = 0;
    for (int i = 0; i < lines->Count(); ++i) {
        // A blank line is treated as a space, so it keeps a line's height.
        const std::string line = lines->Strings(i).empty() ? " " : lines->Strings(i);
        int w = 0, h = 0;
        font32->MeasureText(line, w, h);
        if (target) font32->RenderText(target, x, y + height, line);
        height += h;
    }
    return height;
}

} // namespace

// A point is 1/72 inch: size 12 at 96 pixels per inch gives 16. Fractions are cut off, so 8 at 100
// gives 11.
int CollageFontPixels(TFont* font, float pixelsPerInch) {
    return std::max(1, int(font->Size() / 72.0f * pixelsPerInch));
}

int MeasureCollageText(TFont* font, int pixelSize, const std::string& text) {
    return TextBlock(nullptr, font, pixelSize, text, 0, 0);
}

int DrawCollageText(TBitmap32* target, TFont* font, int pixelSize, const std::string& text, int x, int y,
                    const TRect& box) {
    const TRect old = target->ClipRect();
    const TRect clip = view::Intersect(old, box);
    // With nothing visible the full height is still returned, so the caller's layout does not
    // depend on clipping.
    if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return MeasureCollageText(font, pixelSize, text);
    target->SetClipRect(clip);
    try {
        const int h = TextBlock(target, font, pixelSize, text, x, y);
        target->SetClipRect(old);
        return h;
    } catch (...) {
        // The caller's clip rectangle is put back on failure too.
        target->SetClipRect(old);
        throw;
    }
}

} // namespace zf
