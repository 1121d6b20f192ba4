// The text side of the GDI+ canvas: the kit font as a GDI+ family and font, private fonts from streams, and
// drawing, measuring and outlining text.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rtl/memory_stream.h"
#include "rtl/utf8.h"
#include "vector/core/brush.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/gdip_classes.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

// Draws, measures and outlines text with GDI+, using the family that FontChanged keeps in
// FFontFamily. FillText and MeasureText build a font and a string format for each call and drop
// them afterwards. FillText either hands the whole text to GDI+ or lets TWordLayout place it word
// by word, which in turn calls MeasureText for each word. TextToPath has GDI+ outline the text and
// copies the result into a kit path. The graphics' text hint is shared state: it normally follows
// the font, and is changed for a while under a fractional scale.
TextRenderingHint FontHint(const TvxFont* font) {
    return font->ClearType() ? TextRenderingHintClearTypeGridFit : TextRenderingHintAntiAlias;
}

// Serves both directions: near means left or top, far means right or bottom, for text read left to
// right.
StringAlignment GPAlignment(TvxTextAlign align) {
    switch (align) {
    case vxTextAlignCenter:
        return StringAlignmentCenter;
    case vxTextAlignFar:
        return StringAlignmentFar;
    default:
        return StringAlignmentNear;
    }
}

// The font's size in points (0.75 of its pixels) on this canvas, in the first style the family has,
// starting with the font's own.
Owned<TGPFont> MakeGPFont(TGPFontFamily* family, const TvxFont* font, float fontScale) {
    // When the family lacks the font's own style, the styles are tried in enum order from regular
    // to strikeout and the first available one wins. If none is available, the requested style is
    // passed on as it is.
    INT style = TvxCanvasGdiPlus::GPFontStyle(font->Style());
    if (!family->IsStyleAvailable(style))
        for (int s = vxFontRegular; s <= vxFontStrikeout; ++s) {
            const INT candidate = TvxCanvasGdiPlus::GPFontStyle(TvxFontStyle(s));
            if (family->IsStyleAvailable(candidate)) {
                style = candidate;
                break;
            }
        }
    // A size of 16 pixels at a fontScale of 1 gives 12 points, which is 16 pixels again at 96 dots
    // per inch.
    return MakeOwned<TGPFont>(family, font->Size() * 0.75f * fontScale, style, UnitPoint);
}

bool ScalesWithFraction(const TvxMatrix& m) {
    // Tests only the two diagonal elements: 2 counts as whole, 1.5 as fractional. Translation has
    // no influence, but a rotation by 30 degrees counts as fractional, since its cosine is about
    // 0.87.
    return m.m11 != std::trunc(m.m11) || m.m22 != std::trunc(m.m22);
}

// Under a scale with a fraction, grid-fitted text would jitter: anti-alias for the time of one call, then the
// font's own hint again.
class TTextHintScope {
public:
    // The decision is made once here, so the destructor undoes the hint only if it was set. A null
    // graphics is accepted and makes the scope do nothing.
    TTextHintScope(TGPGraphics* graphics, const TvxMatrix& m, const TvxFont* font)
        : FGraphics(graphics), FFont(font) {
        FActive = FGraphics && ScalesWithFraction(m);
        if (FActive) FGraphics->SetTextRenderingHint(TextRenderingHintAntiAlias);
    }
    ~TTextHintScope() {
        // Sets the font's hint, not the one found on entry. Scopes therefore do not nest: the end
        // of an inner one also ends the effect of the outer one.
        if (FActive) FGraphics->SetTextRenderingHint(FontHint(FFont));
    }
    TTextHintScope(const TTextHintScope&) = delete;
    TTextHintScope& operator=(const TTextHintScope&) = delete;

private:
    // Both pointers are borrowed and used again in the destructor, so the graphics and the font
    // must outlive the scope.
    TGPGraphics* FGraphics;
    const TvxFont* FFont;
    bool FActive = false;
};

TvxRect FromGPRect(const GpRectF& r) {
    // GDI+ stores a size, the kit stores edges: X 10 with Width 30 becomes Left 10 and Right 40.
    return {r.X, r.Y, r.X + r.Width, r.Y + r.Height};
}

} // namespace

// --- fonts --------------------------------------------------------------------------------------------

int32_t TvxCanvasGdiPlus::GPFontStyle(TvxFontStyle AStyle) {
    // The kit style selects exactly one GDI+ value; a style not listed here is treated as regular.
    switch (AStyle) {
    case vxFontBold:
        return FontStyleBold;
    case vxFontItalic:
        return FontStyleItalic;
    case vxFontBoldItalic:
        return FontStyleBoldItalic;
    case vxFontUnderline:
        return FontStyleUnderline;
    case vxFontStrikeout:
        return FontStyleStrikeout;
    default:
        return FontStyleRegular;
    }
}

void TvxCanvasGdiPlus::FontChanged() {
    // The search goes from the private collection to the installed fonts and then to the generic
    // family. Each failed family object is freed before its successor takes the field.
    FreeAndNil(FFontFamily);
    const std::u16string name = Utf8ToUtf16(Font()->Family());
    FFontFamily = Create<TGPFontFamily>(name.c_str(), FFontCollection);
    if (!FFontFamily->IsAvailable() && FFontCollection) {
        FreeAndNil(FFontFamily);
        FFontFamily = Create<TGPFontFamily>(name.c_str(), nullptr);
    }
    if (!FFontFamily->IsAvailable()) {
        // A family that is nowhere draws in the generic sans-serif family, never in nothing.
        TGPFontFamily* generic = TGPFontFamily::GenericSansSerif();
        // FFontFamily is owned and freed by the canvas, so it takes a clone rather than the
        // generic object itself. If no clone can be had, the unavailable family stays in place.
        TGPFontFamily* clone = generic ? generic->Clone() : nullptr;
        if (clone) {
            FreeAndNil(FFontFamily);
            FFontFamily = clone;
        }
    }
    // The hint depends on the font's ClearType setting, so it is renewed with every font change; a
    // canvas without graphics skips this.
    if (FGraphics) FGraphics->SetTextRenderingHint(FontHint(Font()));
}

void TvxCanvasGdiPlus::LoadFontFromStream(TStream* AStream) {
    // The collection is created once and collects the fonts of all later calls. Loading does not
    // look the family up again; FontChanged does that the next time it runs.
    if (!FFontCollection) FFontCollection = Create<TGPPrivateFontCollection>();
    // From the current position on (a count of 0 would copy the whole stream from its start).
    const int64_t count = AStream->Size() - AStream->Position();
    // A stream already at its end adds nothing. With a size of 100 and a position of 40, the last
    // 60 bytes are taken.
    if (count <= 0) return;
    auto memory = MakeOwned<TMemoryStream>();
    memory->CopyFrom(AStream, count);
    FFontCollection->AddMemoryFont(memory->Memory(), INT(memory->Size()));
}

// --- drawing ------------------------------------------------------------------------------------------

namespace {

// Near-aligned text laid out word by word (the "WinPaintExtended" setting): every word is measured and drawn
// on its own, so words break only between words and at the separators.
class TWordLayout {
public:
    // The text is held by reference and the font and format by pointer, so the layout must not
    // outlive them. FillText uses it as a temporary within one statement.
    TWordLayout(TvxCanvasGdiPlus& canvas, const std::u16string& text, bool wordWrap, const TGPFont* font,
                const TGPStringFormat* format)
        : FCanvas(canvas), FText(text), FWordWrap(wordWrap), FFont(font), FFormat(format) {}

    void Draw(const TvxRect& ARect, TvxTextAlign AVTextAlign) {
        TvxRect space = ARect;
        // A single space supplies the line height for hard line breaks and the gap between words.
        // This works because MeasureText counts trailing spaces.
        FCanvas.MeasureText(space, space, " ", false, vxTextAlignNear, vxTextAlignNear);
        FLineHeight = vxRectHeight(space);
        FSpaceWidth = vxRectWidth(space);

        // The first pass only measures, from (0, 0), to learn the height; the second draws. With
        // Top 10, Bottom 110 and a height of 40, centred text starts at 60 - 20 = 40 and
        // far-aligned text at 110 - 40 = 70.
        const TvxRect extent = Pass({0, 0, vxRectWidth(ARect), vxRectHeight(ARect)}, false);
        const float height = extent.Bottom;
        TvxRect drawRect = ARect;
        if (AVTextAlign == vxTextAlignCenter) {
            drawRect.Top = (ARect.Top + ARect.Bottom) / 2 - height / 2;
            drawRect.Bottom = drawRect.Top + height;
        } else if (AVTextAlign == vxTextAlignFar) {
            drawRect.Top = ARect.Bottom - height;
        }
        Pass(drawRect, true);
    }

private:
    // One pass over the text in layoutRect; returns the extent of the words from (0, 0).
    TvxRect Pass(const TvxRect& layoutRect, bool drawing) {
        // All running state is reset here, so the drawing pass does not continue from where the
        // measuring pass ended.
        FCurrent = layoutRect;
        FLayout = layoutRect;
        FExtent = {0, 0, 0, 0};
        FDrawing = drawing;
        std::u16string word;
        const size_t n = FText.size();
        for (size_t i = 0; i < n; ++i) {
            const char16_t ch = FText[i];
            if (ch == u' ') {
                EndWord(word, FSpaceWidth);
            } else if (ch == u'\t' || ch == u'+' || ch == u',' || ch == u'-' || ch == u'.' || ch == u'/' ||
                       ch == u';' || ch == u'\\') {
                // The separator stays with the word before it, and no gap follows: "a-b" becomes
                // "a-" and "b", which may be split over two lines. A space, by contrast, is not
                // drawn but only adds its width.
                word += ch;
                EndWord(word, 0);
            } else if (ch == u'\r' || ch == u'\n') {
                EndWord(word, FSpaceWidth);
                // A pair of different characters, such as CR LF, counts as one line break, while
                // two equal ones count as two and leave an empty line.
                if (i + 1 < n && (FText[i + 1] == u'\r' || FText[i + 1] == u'\n') && FText[i + 1] != ch) ++i;
                vxOffsetRect(FCurrent, 0, FLineHeight);
                FCurrent.Left = FLayout.Left;
            } else {
                word += ch;
            }
        }
        // The last word has no separator after it and would otherwise be lost.
        EndWord(word, FSpaceWidth);
        return FExtent;
    }

    void EndWord(std::u16string& word, float after) {
        float width = 0;
        float height = 0;
        // Consecutive ends (", " or two spaces) leave an empty word: it only advances.
        if (!word.empty()) {
            // Measured in a copy, because MeasureText overwrites its rectangle and FCurrent is
            // still needed as the drawing position. Only the width and height of the result are
            // used.
            TvxRect size = FCurrent;
            FCanvas.MeasureText(size, size, Utf16ToUtf8(word), false, vxTextAlignNear, vxTextAlignCenter);
            width = vxRectWidth(size);
            height = vxRectHeight(size);
            // With Left at 80, a width of 30 and a right edge of 100, 110 exceeds the limit and
            // the word moves down a line. The gap after the word is left out of the test, so a
            // trailing space does not force a wrap.
            if (FWordWrap && FCurrent.Left + width > FLayout.Right) {
                vxOffsetRect(FCurrent, 0, height);
                FCurrent.Left = FLayout.Left;
                FExtent.Bottom += height;
            }
            if (FDrawing) {
                // Measuring the word set the font's hint back.
                if (ScalesWithFraction(FCanvas.Matrix()))
                    FCanvas.Graphics()->SetTextRenderingHint(TextRenderingHintAntiAlias);
                FCanvas.Graphics()->DrawString(word.c_str(), INT(word.size()), FFont, MakeGPRect(FCurrent),
                                               FFormat, FCanvas.FillBrush());
            }
        }
        // Runs in both passes, so measuring and drawing advance alike. The word is passed by
        // reference and cleared at the end, so that Pass can collect the next one in the same
        // string.
        FCurrent.Left += width + after;
        FExtent.Right = std::max(FExtent.Right, FCurrent.Left);
        if (!word.empty()) FExtent.Bottom = std::max(FExtent.Bottom, FCurrent.Top + height);
        word.clear();
    }

    TvxCanvasGdiPlus& FCanvas;
    const std::u16string& FText;
    bool FWordWrap;
    const TGPFont* FFont;
    const TGPStringFormat* FFormat;
    float FLineHeight = 0;
    float FSpaceWidth = 0;
    bool FDrawing = false;
    // FLayout is the fixed area of the current pass. In FCurrent, Left and Top act as the writing
    // position, and FExtent grows with the words placed.
    TvxRect FLayout{};
    TvxRect FCurrent{};
    TvxRect FExtent{};
};

} // namespace

void TvxCanvasGdiPlus::FillText(const TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText,
                                bool WordWrap, float AOpacity, TvxTextAlign ATextAlign,
                                TvxTextAlign AVTextAlign) {
    (void)AClipRect;
    if (Fill()->Style() == vxBrushNone || AText.empty() || !FGraphics || !FFontFamily) return;
    // Restricted to near alignment because the word layout starts every line at the left edge and
    // never shifts a finished line.
    const bool wordByWord = gWinPaintExtended && ATextAlign == vxTextAlignNear;
    INT flags = StringFormatFlagsNoClip;
    // In word-by-word mode GDI+ must not wrap, since TWordLayout decides on the breaks itself.
    // Alignment is near for the same reason: Draw computes the vertical offset.
    if (!WordWrap || wordByWord) flags |= StringFormatFlagsNoWrap;
    auto format = MakeOwned<TGPStringFormat>(flags, uint16_t(0));
    format->SetTrimming(StringTrimmingNone);
    auto font = MakeGPFont(FFontFamily, Font(), FFontScale);
    format->SetAlignment(wordByWord ? StringAlignmentNear : GPAlignment(ATextAlign));
    format->SetLineAlignment(wordByWord ? StringAlignmentNear : GPAlignment(AVTextAlign));
    // The brush must exist before either way of drawing uses it. Since 1 is replaced by 0.99, a
    // bitmap fill for text always gets ApplyFill's colour matrix.
    ApplyFill(ARect, AOpacity == 1 ? 0.99f : AOpacity);

    const std::u16string text = Utf8ToUtf16(AText);
    TTextHintScope hint(FGraphics, Matrix(), Font());
    if (wordByWord)
        TWordLayout(*this, text, WordWrap, font.get(), format.get()).Draw(ARect, AVTextAlign);
    else
        FGraphics->DrawString(text.c_str(), -1, font.get(), MakeGPRect(ARect), format.get(), FFillBrush);
}

// --- measuring and outlines ---------------------------------------------------------------------------

void TvxCanvasGdiPlus::MeasureText(TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText,
                                   bool WordWrap, TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) {
    (void)AClipRect;
    if (!WordWrap) ARect.Right = ARect.Left; // a width of 0: no limit
    // The rectangle has already been changed at this point: empty text without wrapping yields a
    // width of 0, while with wrapping ARect is returned untouched.
    if (AText.empty() || !FFontFamily) return;

    // A canvas without graphics measures on a 1 x 1 stand-in.
    Owned<TGPBitmap> scratch;
    // Declared after the bitmap so that it is destroyed first; the graphics draws on that bitmap.
    Owned<TGPGraphics> scratchGraphics;
    TGPGraphics* graphics = FGraphics;
    if (!graphics) {
        scratch = MakeOwned<TGPBitmap>(1, 1, 0, PixelFormat32bppARGB, nullptr);
        scratchGraphics = MakeOwned<TGPGraphics>(static_cast<TGPImage*>(scratch.get()));
        graphics = scratchGraphics.get();
        graphics->SetSmoothingMode(SmoothingModeHighQuality);
        graphics->SetInterpolationMode(InterpolationModeHighQuality);
        graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
        graphics->SetTextRenderingHint(FontHint(Font()));
    }

    // Declared after scratchGraphics, so its destructor still finds a live graphics when it sets
    // the hint back.
    TTextHintScope hint(graphics, Matrix(), Font());
    auto font = MakeGPFont(FFontFamily, Font(), FFontScale);
    INT flags = StringFormatFlagsNoClip | StringFormatFlagsMeasureTrailingSpaces;
    if (!WordWrap) flags |= StringFormatFlagsNoWrap;
    auto format = MakeOwned<TGPStringFormat>(flags, uint16_t(0));
    format->SetTrimming(StringTrimmingNone);
    format->SetAlignment(GPAlignment(ATextAlign));
    format->SetLineAlignment(GPAlignment(AVTextAlign));

    const std::u16string text = Utf8ToUtf16(AText);
    // One range covers the whole text, counted in UTF-16 units rather than in the bytes of AText.
    const CharacterRange range{0, INT(text.size())};
    format->SetMeasurableCharacterRanges(1, &range);
    INT count = 0;
    if (format->GetMeasurableCharacterRangeCount(count) != Ok || count < 1) return;
    std::vector<Owned<TGPRegion>> regions;
    // regions owns the objects; natives lists the same pointers in the plain array that GDI+
    // takes.
    std::vector<TGPRegion*> natives;
    for (INT i = 0; i < count; ++i) {
        regions.push_back(MakeOwned<TGPRegion>());
        natives.push_back(regions.back().get());
    }
    if (graphics->MeasureCharacterRanges(text.c_str(), INT(text.size()), font.get(), MakeGPRect(ARect),
                                         format.get(), count, natives.data()) != Ok)
        return;
    for (INT i = 0; i < count; ++i) {
        GpRectF bounds{};
        regions[i]->GetBounds(bounds, graphics);
        // The first bounds replace the caller's rectangle and later ones are joined to it, so the
        // layout area passed in does not enlarge the result. If measuring fails above, ARect keeps
        // its layout values.
        ARect = i == 0 ? FromGPRect(bounds) : vxUnionRect(ARect, FromGPRect(bounds));
    }
}

bool TvxCanvasGdiPlus::TextToPath(TvxPathData* APath, const TvxRect& ARect, const std::string& AText,
                                  bool WordWrap, TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) {
    if (AText.empty() || !FFontFamily) return false;
    const INT style = GPFontStyle(Font()->Style());
    // Unlike MakeGPFont, this tries no substitute style. On either early return APath keeps its
    // old contents, since it is cleared only afterwards.
    if (!FFontFamily->IsStyleAvailable(style)) return false;

    APath->Clear();
    auto format = MakeOwned<TGPStringFormat>(0, uint16_t(0));
    format->SetTrimming(StringTrimmingNone);
    if (!WordWrap) format->SetFormatFlags(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
    format->SetAlignment(GPAlignment(ATextAlign));
    format->SetLineAlignment(GPAlignment(AVTextAlign));
    GpRectF layout = MakeGPRect(ARect);
    if (!WordWrap) layout.Width += 10000;

    // The em size is Font.Size in path units: the same pixels as the point size of drawing.
    auto path = MakeOwned<TGPGraphicsPath>(FillModeAlternate);
    const std::u16string text = Utf8ToUtf16(AText);
    path->AddString(text.c_str(), -1, FFontFamily, style, Font()->Size(), layout, format.get());
    auto data = MakeOwned<TPathData>();
    path->GetPathData(data.get());

    // Limits the loop to the points for which both a position and a type are present.
    const int count = std::min<int>(data->Count, int(std::min(data->Points.size(), data->Types.size())));
    auto point = [&](int i) { return TvxPoint{data->Points[i].X, data->Points[i].Y}; };
    for (int i = 0; i < count; ++i) {
        const BYTE type = data->Types[i];
        // The start type is 0, so the whole byte is compared; the other kinds may carry flags in
        // the upper bits and are masked first.
        if (type == PathPointTypeStart) {
            APath->MoveTo(point(i));
        } else if ((type & PathPointTypePathTypeMask) == PathPointTypeLine) {
            APath->LineTo(point(i));
        } else if ((type & PathPointTypePathTypeMask) == PathPointTypeBezier && i + 2 < count) {
            // A curve takes three consecutive points. With i at 1 it uses points 1, 2 and 3 and
            // leaves i at 3, so the loop goes on at 4.
            APath->CurveTo(point(i), point(i + 1), point(i + 2));
            i += 2;
        }
        // The close flag sits on the last point of a figure, so it is read after i has moved to
        // the end of a curve.
        if (data->Types[i] & PathPointTypeCloseSubpath) APath->ClosePath();
    }
    return true;
}

} // namespace zf
