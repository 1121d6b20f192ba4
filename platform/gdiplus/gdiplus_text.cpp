// Text on a graphics: DrawString and MeasureCharacterRanges over the shared text layout.

#include "platform/gdiplus/gdiplus_objects.h"

namespace zf {

// Every hint but the two single-bit ones gives gray antialiasing.
static cairo_antialias_t TextAntialias(TextRenderingHint hint) {
    return hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit
               ? CAIRO_ANTIALIAS_NONE
               : CAIRO_ANTIALIAS_GRAY;
}

// Drawing and measuring both build their layout here, so measured boxes match the drawn glyphs. A
// null format is allowed; the other pointers must be checked by the caller.
static TextLayoutPtr LayOutOnGraphics(GpGraphics* graphics, const WCHAR* string, INT length,
                                      const GpFont* font, const GpRectF* layoutRect,
                                      const GpStringFormat* format) {
    TextLayoutRequest request;
    request.FText = string;
    request.FLength = length;
    request.FFamily = &font->FFamily;
    request.FStyle = font->FStyle;
    request.FEmSize = FontEmSizeInWorld(*font, graphics->FDpiY);
    request.FRect = *layoutRect;
    request.FFormat = format;
    request.FAntialias = TextAntialias(graphics->FSettings.FTextRenderingHint);
    return LayOutText(request);
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush) {
    // A length of -1 means the string ends at its NUL. The format is not checked because null
    // selects the defaults.
    if (!graphics || !string || !font || !layoutRect || !brush || length < -1) return InvalidParameter;
    TextLayoutPtr layout = LayOutOnGraphics(graphics, string, length, font, layoutRect, stringFormat);
    if (!BeginDraw(graphics)) return Ok; // a singular world transform draws nothing
    // From here on every path must reach EndDraw, so a brush failure skips the drawing but does
    // not return early.
    const GpStatus status = SetBrushSource(graphics, brush);
    if (status == Ok) {
        // Underlines and strikeouts are part of the text: they follow its hint, not the smoothing mode.
        cairo_set_antialias(graphics->FCairo, TextAntialias(graphics->FSettings.FTextRenderingHint));
        DrawTextLayout(graphics->FCairo, *layout);
    }
    EndDraw(graphics);
    return status;
}

GpStatus GdipMeasureCharacterRanges(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                                    const GpRectF* layoutRect, const GpStringFormat* stringFormat,
                                    INT regionCount, GpRegion** regions) {
    if (!graphics || !string || !font || !layoutRect || !stringFormat || length < -1) return InvalidParameter;
    const std::vector<CharacterRange>& ranges = stringFormat->FRanges;
    // Spare regions are allowed and stay untouched: with 3 ranges and 5 regions, only the first 3
    // are set.
    if (regionCount < INT(ranges.size()) || (!ranges.empty() && !regions)) return InvalidParameter;
    for (size_t i = 0; i < ranges.size(); ++i)
        if (!regions[i]) return InvalidParameter;
    TextLayoutPtr layout = LayOutOnGraphics(graphics, string, length, font, layoutRect, stringFormat);
    // Counted in UTF-16 units, the same units as First and Length, and already resolved when
    // length is -1.
    const INT count = TextLayoutLength(*layout);
    for (const CharacterRange& range : ranges) {
        // A range reaching outside the text is refused, in either direction of its length.
        const INT from = range.Length < 0 ? range.First + range.Length : range.First;
        // First 5 with Length -2 covers units 3 up to 5, so it passes for a text of 5 units and is
        // refused for one of 4.
        const INT to = range.Length < 0 ? range.First : range.First + range.Length;
        if (from < 0 || to > count) return InvalidParameter;
    }
    // Regions are written only after all ranges have passed, so a refused call changes none of
    // them.
    for (size_t i = 0; i < ranges.size(); ++i) {
        RegionNodePtr root = MakeEmptyRegion();
        // Each laid-out line the range touches adds at most one box, so a range wrapped over two
        // lines can give two rectangles. An empty range leaves the region empty.
        for (const GpRectF& box : TextRangeBoxes(*layout, ranges[i].First, ranges[i].Length))
            root = CombineRegions(root, MakeRectRegion(box), CombineModeUnion);
        regions[i]->FRoot = root;
    }
    return Ok;
}

} // namespace zf
