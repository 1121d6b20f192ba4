/*
 * Turns a line of text into pixels on a layout bitmap and reports changed settings through
 * OnChange. RenderText measures the text, fills a bitmap of that size with the colour or
 * background, draws the text with Cairo as a coverage mask and makes that mask the fill's alpha;
 * the shadow and then the fill go to the destination. Changes reach OnChange directly from a
 * setter or through the handlers hooked to the background and shadow. A factory registered during
 * static initialisation gives layout bitmaps this font.
 */
#include "layout/graphics/font32.h"

#include <cairo.h>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/pixel_filters.h"

namespace zf {

ZF_PUBLISHED(TFont32) {
    c.Property("CharSpacing", &TFont32::CharSpacing, &TFont32::SetCharSpacing);
    c.Property("LineSpacing", &TFont32::LineSpacing, &TFont32::SetLineSpacing);
    // The declared default has to agree with FOpacity's initial value of 255 in the class.
    c.Property("Opacity", &TFont32::Opacity, &TFont32::SetOpacity).Default(255);
    c.Property("Outline", &TFont32::Outline, &TFont32::SetOutline);
    c.Property("Quality", &TFont32::Quality, &TFont32::SetQuality);
}

TFont32::TFont32() {
    FBackground = Create<TGRBackground>(this);
    // Switched off before the OnChanged handlers are hooked up below, so construction reports no
    // change.
    FBackground->SetEnabled(false);
    FShadow = Create<TShadowEffect>(this);
    FBackground->OnChanged = [this](TObject*) { Changed(); };
    FShadow->OnChanged = [this](TObject*) { Changed(); };
}

TFont32::~TFont32() {
    FBackground->Free();
    FShadow->Free();
}

void TFont32::Changed() {
    if (OnChange) OnChange(this);
}

// Unlike the other setters this one does not compare first, so setting an equal spec still
// notifies.
void TFont32::SetSpec(const TFontSpec& Value) {
    FSpec = Value;
    Changed();
}

void TFont32::SetColor(int32_t Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

// Copies the settings into the font's own object and keeps no reference to Value, so a pointer
// obtained from Background() stays valid. Passing that same object back does nothing.
void TFont32::SetBackground(TGRBackground* Value) {
    if (Value != FBackground) FBackground->Assign(Value);
}

void TFont32::SetShadow(TShadowEffect* Value) {
    if (Value != FShadow) FShadow->Assign(Value);
}

void TFont32::SetCharSpacing(int32_t Value) {
    if (FCharSpacing == Value) return;
    FCharSpacing = Value;
    Changed();
}

void TFont32::SetLineSpacing(int32_t Value) {
    if (FLineSpacing == Value) return;
    FLineSpacing = Value;
    Changed();
}

void TFont32::SetOpacity(uint8_t Value) {
    if (FOpacity == Value) return;
    FOpacity = Value;
    Changed();
}

void TFont32::SetOutline(bool Value) {
    if (FOutline == Value) return;
    FOutline = Value;
    Changed();
}

void TFont32::SetQuality(TFontQuality Value) {
    if (FQuality == Value) return;
    FQuality = Value;
    Changed();
}

// A source that is null or another type goes to the base class. The background and shadow can each
// report their own change while being copied, so OnChange may run more than once, and the first
// time before the shadow is copied; the closing Changed comes when the copying is done.
void TFont32::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TFont32*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this) return;
    FSpec = src->FSpec;
    FColor = src->FColor;
    FOpacity = src->FOpacity;
    FQuality = src->FQuality;
    FOutline = src->FOutline;
    FBackground->Assign(src->FBackground);
    FShadow->Assign(src->FShadow);
    Changed();
}

namespace {

// A Cairo context over a scratch surface, for measuring and drawing text.
struct TTextSurface {
    // Surface must stay declared before Context: members are initialised in declaration order, and
    // the context is created on the surface.
    cairo_surface_t* Surface;
    cairo_t* Context;
    TTextSurface(int w, int h)
        : Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1))),
          Context(cairo_create(Surface)) {}
    ~TTextSurface() {
        cairo_destroy(Context);
        cairo_surface_destroy(Surface);
    }
    // A copy would release the same two Cairo handles a second time.
    TTextSurface(const TTextSurface&) = delete;
    TTextSurface& operator=(const TTextSurface&) = delete;
};

} // namespace

// The extra height is cut to whole pixels: 20 gives 20 + 140 / 100 = 21, while 14 gives 14 + 98 /
// 100 = 14.
TPoint TFont32::TextExtent(const std::string& Text) const {
    TTextSurface scratch(1, 1);
    TCairoTextCanvas canvas(scratch.Context, FSpec);
    const lcl::TPoint extent = canvas.TextExtent(Text);
    return {extent.X, extent.Y + extent.Y * 7 / 100};
}

void TFont32::MeasureText(const std::string& Text, int& Width, int& Height) const {
    const TPoint extent = TextExtent(Text + " ");
    Width = extent.X;
    Height = extent.Y;
}

// Both offsets are written even when the shadow is disabled; the answer tells whether they count.
bool TFont32::ShadowOffsets(int& X, int& Y) const {
    X = FShadow->OffsetX();
    Y = FShadow->OffsetY();
    return FShadow->Enabled();
}

// Layout bitmaps draw their text with this font.
[[maybe_unused]] static const bool kLayoutFontInstalled = [] {
    // The lambda runs as the constant's initialiser, which is what registers the factory; each
    // call of the factory makes a new font.
    SetBitmapFont32Factory([]() -> TBitmapFont32* { return Create<TFont32>(); });
    return true;
}();

void TFont32::RenderText(TBitmap32* Dst, int X, int Y, const std::string& Text) {
    if (!Dst) return;
    int w = 0, h = 0;
    MeasureText(Text, w, h);
    if (w <= 0 || h <= 0) return;
    TBitmap32 fill, mask;
    fill.SetSize(w, h);
    mask.SetSize(w, h);
    fill.SetDrawMode(dmBlend);
    fill.SetCombineMode(cmMerge);
    // A background that is enabled but empty falls back to the plain colour.
    if (!FBackground->Enabled() || FBackground->IsEmpty())
        fill.Clear(ColorWithAlpha(FColor, FOpacity));
    else
        FBackground->Draw(&fill, fill.BoundsRect());

    // The coverage: white text on opaque black.
    {
        TTextSurface surface(w, h);
        // Cairo stores ARGB32 premultiplied. Over opaque black every pixel keeps alpha 255, where
        // premultiplied and straight values are equal, so the rows can be copied unchanged.
        cairo_set_source_rgb(surface.Context, 0, 0, 0);
        cairo_paint(surface.Context);
        {
            TCairoTextCanvas canvas(surface.Context, FSpec, 0xFFFFFFFF);
            canvas.TextOut(0, 0, Text, nullptr);
        }
        // Cairo must finish pending drawing before the pixels are read directly.
        cairo_surface_flush(surface.Surface);
        const unsigned char* data = cairo_image_surface_get_data(surface.Surface);
        const int stride = cairo_image_surface_get_stride(surface.Surface);
        for (int y = 0; y < h; ++y) {
            // The stride is in bytes and may exceed four times the width, so each row's address is
            // computed from it.
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            std::copy(row, row + w, mask.ScanLine(y));
        }
    }
    // Has to run while the coverage is still a picture, before it becomes the fill's alpha.
    if (FOutline) ConvolveBitmap(EdgeKernel, &mask, 255);
    CopyBlueToAlpha(&fill, &mask);
    // Drawn first so that the text lands on top of its shadow. The master alpha is set only
    // afterwards, so it applies to the fill's own drawing below.
    if (FShadow->Enabled()) FShadow->Render(&fill, Dst, fill.BoundsRect(), X, Y);
    fill.SetMasterAlpha(FOpacity);
    fill.DrawTo(Dst, X, Y);
}

} // namespace zf
