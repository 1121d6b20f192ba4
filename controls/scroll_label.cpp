/*
 * Slides an over-long single line of text inside a clipping layout by moving a child label one
 * unit per timer tick. One timer serves two phases: entering with the mouse arms it, its first
 * tick runs StartStep, which swaps in the Speed interval and MoveStep as handler, and leaving puts
 * the waiting phase back. The label is the single store for text, font and hint, while the layout
 * keeps the alignment, from which PlaceLabel works out the resting position used by both placement
 * and the glide back.
 */
#include "controls/scroll_label.h"

#include "controls/mac_label.h"
#include "controls/unit_services.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/kit_timers.h"

namespace zf {

ZF_PUBLISHED(TvxMacScrollLabel) {
    using C = TvxMacScrollLabel;
    c.Property("Text", &C::Text, &C::SetText);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("FontColor", &C::FontColor, &C::SetFontColor);
    c.Property("Shadow", &C::Shadow, &C::SetShadow).Default(true);
    c.Property("ShowCaret", &C::ShowCaret, &C::SetShowCaret).Default(false);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("VertTextAlign", &C::VertTextAlign, &C::SetVertTextAlign).Default(vxTextAlignNear);
    c.Property("Delay", &C::Delay, &C::SetDelay).Default(1000);
    c.Property("Speed", &C::Speed, &C::SetSpeed).Default(30);
    c.Property("Padding", &C::LabelPadding, &C::SetLabelPadding);
    c.Property("ShowHint", &C::LabelShowHint, &C::SetLabelShowHint);
    c.Property("OnStartScrolling", &C::OnStartScrolling, &C::SetOnStartScrolling);
}

void TvxMacScrollLabel::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetAlign(vaNone);
    SetHitTest(true);
    SetClipChildren(true);
    SetWidth(120);
    SetHeight(15);
    FDelay = 1000;
    FSpeed = 30;
    FShowCaret = false;
    FTextAlign = vxTextAlignNear;
    FRestingX = 0;
    FLabel = Create<TvxMacLabel>(this);
    AddObject(FLabel);
    FLabel->SetLocked(true);
    FLabel->SetStored(false);
    FLabel->SetAutoSize(true);
    FLabel->SetSubComponent(true);
    FLabel->SetAlign(vaNone);
    FLabel->SetHitTest(false);
    FLabel->Position()->SetPoint({0, 0});
    FLabel->SetShadow(true);
    FLabel->SetShadowSize(1);
    FLabel->SetText("");
    FLabel->SetTextAlign(vxTextAlignNear);
    FLabel->SetVertTextAlign(vxTextAlignNear);
    // One line that grows as wide as its text: the label scrolls it, it never wraps.
    FLabel->SetLabelWordWrap(false);
    FLabel->SetVisible(true);
    // The label sizes itself to its text, so its resting place has to be worked out again whenever
    // it realigns.
    FLabel->SetOnRealign([this](TObject*) { PlaceLabel(); });
    FTimer = Create<TvxTimer>(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(uint32_t(FDelay));
    FTimer->TagFloat = -1;
    FTimer->SetSubComponent(true);
    FTimer->SetOnTimer([this](TObject*) { StartStep(); });
}

void TvxMacScrollLabel::BeforeDestruction() {
    FOnStartScrolling = nullptr;
    // The handlers go first, so that neither a late tick nor a realign caused by the removal can
    // reach a half-destroyed object.
    if (FTimer) {
        FTimer->SetEnabled(false);
        FTimer->SetOnTimer(nullptr);
    }
    FreeAndNil(FTimer);
    if (FLabel) {
        FLabel->SetOnRealign(nullptr);
        RemoveObject(FLabel);
        FreeAndNil(FLabel);
    }
    TvxLayout::BeforeDestruction();
}

void TvxMacScrollLabel::PlaceLabel() {
    if (!FLabel) return;
    // With a width of 100 and a label of 160, centred text rests at -30 and far text at -60; a
    // negative value means the start is cut off on the left.
    switch (FTextAlign) {
    case vxTextAlignCenter: FRestingX = (Width() - FLabel->Width()) / 2; break;
    case vxTextAlignNear: FRestingX = 0; break;
    case vxTextAlignFar: FRestingX = Width() - FLabel->Width(); break;
    }
    FLabel->Position()->SetX(FRestingX);
}

// The accessors from here on forward to the label and test it for null, as it exists only between
// AfterConstruction and BeforeDestruction.
std::string TvxMacScrollLabel::Text() const { return FLabel ? FLabel->GetText() : std::string(); }

void TvxMacScrollLabel::SetText(const std::string& Value) {
    if (!FLabel) return;
    FLabel->SetText(Value);
    if (IsLoading()) PlaceLabel();
}

TvxFont* TvxMacScrollLabel::Font() const { return FLabel ? FLabel->Font() : nullptr; }

void TvxMacScrollLabel::SetFont(TvxFont* Value) {
    if (FLabel) FLabel->SetFont(Value);
}

TvxBrush* TvxMacScrollLabel::FontFill() const { return FLabel ? FLabel->FontFill() : nullptr; }

void TvxMacScrollLabel::SetFontFill(TvxBrush* Value) {
    if (FLabel) FLabel->SetFontFill(Value);
}

std::string TvxMacScrollLabel::FontColor() const { return FLabel ? FLabel->FontColor() : std::string(); }

void TvxMacScrollLabel::SetFontColor(const std::string& Value) {
    if (FLabel) FLabel->SetFontColor(Value);
}

bool TvxMacScrollLabel::Shadow() const { return FLabel && FLabel->Shadow(); }

void TvxMacScrollLabel::SetShadow(bool Value) {
    if (FLabel) FLabel->SetShadow(Value);
}

void TvxMacScrollLabel::SetShowCaret(bool Value) {
    if (FShowCaret == Value) return;
    FShowCaret = Value;
    Repaint();
}

// Only the resting place changes; the label itself stays near-aligned, as it is as wide as its
// text.
void TvxMacScrollLabel::SetTextAlign(TvxTextAlign Value) {
    FTextAlign = Value;
    PlaceLabel();
}

TvxTextAlign TvxMacScrollLabel::VertTextAlign() const { return FLabel ? FLabel->VertTextAlign() : vxTextAlignNear; }

void TvxMacScrollLabel::SetVertTextAlign(TvxTextAlign Value) {
    if (FLabel) FLabel->SetVertTextAlign(Value);
}

TvxBounds* TvxMacScrollLabel::LabelPadding() const { return FLabel ? FLabel->Padding() : nullptr; }

void TvxMacScrollLabel::SetLabelPadding(TvxBounds* Value) {
    if (FLabel) FLabel->SetPadding(Value);
}

bool TvxMacScrollLabel::LabelShowHint() const { return FLabel && FLabel->ShowHint(); }

void TvxMacScrollLabel::SetLabelShowHint(bool Value) {
    if (FLabel) FLabel->SetShowHint(Value);
}

std::string TvxMacScrollLabel::GetHint() { return FLabel ? FLabel->GetHint() : std::string(); }

void TvxMacScrollLabel::SetHint(const std::string& Value) {
    if (FLabel) FLabel->SetHint(Value);
}

void TvxMacScrollLabel::DoStartScrolling() {
    if (FOnStartScrolling) FOnStartScrolling(this);
}

void TvxMacScrollLabel::MouseEnter() {
    TvxLayout::MouseEnter();
    if (IsDesigning() || IsDestroying() || !FLabel) return;
    // Text that fits leaves the timer off, so OnStartScrolling is not raised either.
    FTimer->SetEnabled(FLabel->Width() > Width());
}

void TvxMacScrollLabel::StartStep() {
    DoStartScrolling();
    // Speed is the interval between one-unit steps, so a larger value scrolls more slowly.
    FTimer->SetInterval(uint32_t(FSpeed));
    FTimer->SetOnTimer([this](TObject*) { MoveStep(); });
}

void TvxMacScrollLabel::MoveStep() {
    if (IsDesigning() || IsDestroying() || !FLabel) return;
    const float x = FLabel->Position()->X();
    // For a width of 100 and a label of 160 the position runs between 0 and -60: at 0 the
    // direction turns to -1, at -60 to +1. In between it keeps its value, which is why centred
    // text, starting at -30, needs the -1 set beforehand.
    if (x >= 0) FTimer->TagFloat = -1;
    if (x <= Width() - FLabel->Width()) FTimer->TagFloat = 1;
    FLabel->Position()->SetX(x + FTimer->TagFloat);
}

void TvxMacScrollLabel::MouseLeave() {
    if (!IsDesigning() && !IsDestroying() && FLabel) {
        // Stopping the timer first keeps MoveStep from pulling against the animation that follows.
        FTimer->SetEnabled(false);
        FTimer->SetInterval(uint32_t(FDelay));
        FTimer->SetOnTimer([this](TObject*) { StartStep(); });
        FTimer->TagFloat = -1;
        FLabel->AnimateFloat("Position.X", FRestingX, 0.3f, vxAnimationIn, vxInterpolationLinear);
    }
    TvxLayout::MouseLeave();
}

void TvxMacScrollLabel::Paint() {
    TvxLayout::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || !FShowCaret || !FLabel || FLabel->Width() <= Width()) return;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#CCFF9000");
    const float h = FLabel->Height();
    // A 6 by 6 square at mid-height of the label: a height of 15 gives 4.5 to 10.5. The right mark
    // is the same square moved to end at the right edge, 114 to 120 for a width of 120.
    const TvxRect mark{0, (h - 6) / 2, 6, (h + 6) / 2};
    const TvxRect right{mark.Left + Width() - 6, mark.Top, mark.Right + Width() - 6, mark.Bottom};
    // The marks follow the alignment, not the current scroll position: near text overflows on the
    // right, far text on the left and centred text on both sides.
    if (FTextAlign == vxTextAlignCenter || FTextAlign == vxTextAlignNear) DrawCaretOnCanvas(canvas, right, dirRight, 0.8f);
    if (FTextAlign == vxTextAlignCenter || FTextAlign == vxTextAlignFar) DrawCaretOnCanvas(canvas, mark, dirLeft, 0.8f);
}

} // namespace zf
