#pragma once
// Plain text on a canvas: the logical font record of an antialiased font, the extent of a text, drawing
// a text into a rectangle with optional word wrap and centring, the word-wrap step itself.

#include <string>

#include "platform/lcl/lcl_types.h"
#include "rtl/enum_info.h"
#include "rtl/set.h"

typedef struct _cairo cairo_t;

namespace zf {

class TStrings;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
ZF_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

// A font as the forms describe it. Height in pixels: negative is the character height, positive the cell
// height (the line).
struct TFontSpec {
    std::string Name = "Default";
    int Height = -12;
    TFontStyles Style;
    int CharSet = 1;
    TFontPitch Pitch = fpDefault;
};

// The record a font is made from.
struct TLogFont {
    int Height = 0, Width = 0, Escapement = 0, Orientation = 0;
    int Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    int CharSet = 0, OutPrecision = 0, ClipPrecision = 0;
    int Quality = 0;
    int PitchAndFamily = 0;
    std::string FaceName;
};

// The face a font named "Default" takes.
std::string DefaultFontFace();
// The record of Font drawn antialiased (quality 4).
TLogFont CreateAntialiasedFontHandle(const TFontSpec& Font);

// Where text is measured and drawn, in the canvas font.
class TTextCanvas {
public:
    virtual ~TTextCanvas() = default;
    virtual lcl::TPoint TextExtent(const std::string& Text) = 0;
    // Draws Text with its top-left at (X, Y); with Clip, only inside that rectangle.
    virtual void TextOut(int X, int Y, const std::string& Text, const lcl::TRect* Clip) = 0;
};

// A Cairo context with a font (Pango), drawing in Color (0xAARRGGBB).
class TCairoTextCanvas : public TTextCanvas {
public:
    TCairoTextCanvas(cairo_t* Context, const TFontSpec& Font, uint32_t Color = 0xFF000000);
    ~TCairoTextCanvas() override;
    TCairoTextCanvas(const TCairoTextCanvas&) = delete;
    TCairoTextCanvas& operator=(const TCairoTextCanvas&) = delete;
    lcl::TPoint TextExtent(const std::string& Text) override;
    void TextOut(int X, int Y, const std::string& Text, const lcl::TRect* Clip) override;

private:
    cairo_t* FContext;
    void* FLayout; // PangoLayout*
    uint32_t FColor;
};

int TextWidthW(TTextCanvas* Canvas, const std::string& Text);
int TextHeightW(TTextCanvas* Canvas, const std::string& Text);
// Draws Text at Rect's top-left offset by (X, Y). With WordWrap the text is wrapped to Rect's width, each
// line clipped to Rect, lines of a text of two or more centred when Center; drawing stops below Rect.
void DrawTextCentered(TTextCanvas* Canvas, const lcl::TRect& Rect, int X, int Y, const std::string& Text,
                      bool WordWrap, bool Center);
// Rewrites Lines so that each fits Rect's width where its words allow; a word wider than the rectangle
// is cut.
void WrapLinesToWidth(TTextCanvas* Canvas, const lcl::TRect& Rect, TStrings* Lines);
bool SameRect(const lcl::TRect& A, const lcl::TRect& B);

} // namespace zf
