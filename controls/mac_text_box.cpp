/*
 * Draws the filled rectangle first and then one text on top, either as an outline stretched over
 * the box or as ordinary text inside a padding. The font, the text brush and the padding are
 * objects the box owns from AfterConstruction to BeforeDestruction, and a change in one of them
 * repaints the box through a shared handler. Paint picks the mode and fixes the opacity, and the
 * two helpers draw the shadow before the text so that the text covers it.
 */
#include "controls/mac_text_box.h"

#include "controls/unit_services.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf {

// Each Default given here equals the initial value of its field in the header, so the two have to
// be changed together.
ZF_PUBLISHED(TvxMacTextBox) {
    using C = TvxMacTextBox;
    c.Property("AutoScale", &C::AutoScale, &C::SetAutoScale).Default(false);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(false);
    c.Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("TextPadding", &C::TextPadding, &C::SetTextPadding);
    c.Property("HorzTextAlign", &C::HorzTextAlign, &C::SetHorzTextAlign).Default(vxTextAlignCenter);
    c.Property("VertTextAlign", &C::VertTextAlign, &C::SetVertTextAlign).Default(vxTextAlignCenter);
    c.Property("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
}

namespace {

// Puts the canvas state back however the drawing ends.
class TCanvasState {
public:
    // The index from SaveCanvas names the state to return to, so a clip set after this point does
    // not stay on the canvas for later drawing.
    explicit TCanvasState(TvxCanvas* ACanvas) : FCanvas(ACanvas), FIndex(ACanvas->SaveCanvas()) {}
    ~TCanvasState() { FCanvas->RestoreCanvas(FIndex); }
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;

private:
    TvxCanvas* FCanvas;
    int FIndex;
};

TvxRect Moved(TvxRect R, float Dy) {
    R.Top += Dy;
    R.Bottom += Dy;
    return R;
}

} // namespace

TvxMacTextBox::TvxMacTextBox(TComponent* AOwner) : TvxRectangle(AOwner) {}
TvxMacTextBox::~TvxMacTextBox() = default;

// The owned objects exist only from here on, not yet in the constructor. Plain new runs just the
// constructor, which is why the font's own AfterConstruction is called by hand. The handler
// captures this box, so the three objects must not outlive it.
void TvxMacTextBox::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    auto repaint = [this](TObject*) { Repaint(); };
    FFont = new TvxFont();
    FFont->AfterConstruction();
    FFont->SetOnChanged(repaint);
    FFontFill = NewSolidBrush("#FFFFFFFF");
    FFontFill->SetOnChanged(repaint);
    FTextPadding = Create<TvxBounds>(TvxRect{0, 0, 0, 0});
    FTextPadding->SetOnChange(repaint);
    Fill()->SetColor("#FF000000");
}

// The destructor is defaulted and frees nothing, so the owned objects have to go here. Afterwards
// their getters answer nullptr.
void TvxMacTextBox::BeforeDestruction() {
    TvxRectangle::BeforeDestruction();
    FreeAndNil(FFont);
    FreeAndNil(FFontFill);
    FreeAndNil(FTextPadding);
}

void TvxMacTextBox::SetFont(TvxFont* Value) {
    if (Value) FFont->Assign(Value);
}

// Copies into the owned brush instead of swapping the pointer, which keeps the repaint handler
// attached; SetFont and SetTextPadding work the same way.
void TvxMacTextBox::SetFontFill(TvxBrush* Value) {
    FFontFill->Assign(Value);
}

void TvxMacTextBox::SetTextPadding(TvxBounds* Value) {
    FTextPadding->Assign(Value);
}

void TvxMacTextBox::Click() {
    if (Enabled()) TvxRectangle::Click();
}

void TvxMacTextBox::Paint() {
    TvxRectangle::Paint();
    TvxCanvas* canvas = Canvas();
    if (FText.empty() || !canvas) return;
    float opacity = AbsoluteOpacity();
    // Dims only the text, because the rectangle is already painted: at an absolute opacity of 0.5
    // a disabled box draws its text at 0.15.
    if (!Enabled()) opacity *= 0.3f;
    TCanvasState state(canvas);
    canvas->Font()->Assign(FFont);
    if (FAutoScale)
        PaintOutline(canvas, opacity);
    else
        PaintPlain(canvas, opacity);
}

// TextPadding and WordWrap are not read in this mode. In a box of 100 by 30 the target runs from
// 3,3 to 97,27, and the shadow, one lower, ends at 28 and so still lies inside the box.
void TvxMacTextBox::PaintOutline(TvxCanvas* ACanvas, float AOpacity) {
    TvxPathData path;
    const TvxRect local = LocalRect();
    const TvxRect target{local.Left + 3, local.Top + 3, local.Right - 3, local.Bottom - 3};
    // Laid out in the whole box; FillPath then stretches the outline over the target on both axes.
    if (!ACanvas->TextToPath(&path, local, FText, false, FHorzTextAlign, FVertTextAlign)) return;
    ACanvas->Fill()->Assign(FFontFill);
    if (FShowShadow) {
        ACanvas->Fill()->SetColor(FShadowColor);
        ACanvas->FillPath(&path, Moved(target, 1), AOpacity);
    }
    // The shadow pass has overwritten the colour of the canvas brush, so the text's own colour is
    // put back before the second pass.
    ACanvas->Fill()->SetColor(FFontFill->Color());
    ACanvas->FillPath(&path, target, AOpacity);
}

// The top edge gets 1 more than the padding. With no padding, a box 20 high gives a text area from
// 1 to 20, so centred text has its middle at 10.5 instead of 10.
void TvxMacTextBox::PaintPlain(TvxCanvas* ACanvas, float AOpacity) {
    const TvxRect local = LocalRect();
    const TvxRect r{local.Left + FTextPadding->Left(), local.Top + FTextPadding->Top() + 1,
                    local.Right - FTextPadding->Right(), local.Bottom - FTextPadding->Bottom()};
    // The canvas does not clip text to the rectangle it is given: both passes stay inside r, so the shadow
    // of a text touching the bottom edge loses its lowest row.
    ACanvas->IntersectClipRect(r);
    ACanvas->Fill()->Assign(FFontFill);
    if (FShowShadow) {
        ACanvas->Fill()->SetColor(FShadowColor);
        ACanvas->FillText(Moved(r, 1), r, FText, FWordWrap, AOpacity, FHorzTextAlign, FVertTextAlign);
    }
    ACanvas->Fill()->SetColor(FFontFill->Color());
    ACanvas->FillText(r, r, FText, FWordWrap, AOpacity, FHorzTextAlign, FVertTextAlign);
}

} // namespace zf
