/*
 * Fades an editor's frame by setting opacities on parts found in its style. ApplyStyle looks the
 * parts up by name and passes them to TakeFrameParts; focus and mouse events then go through
 * FrameActive to SetFrame, which reports the change; FreeStyle forgets the parts before they are
 * freed. The combo box also paints its prompt after its children. The template's bodies live here,
 * so each base class needs an explicit instantiation below.
 */
#include "controls/inline_editors.h"

#include <algorithm>

#include "vector/controls/buttons.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacNumberBox) {
    using C = TvxMacNumberBox;
    c.Property("CanEdit", &C::CanEdit, &C::SetCanEdit).Default(true);
    c.Property("HideWhenExit", &C::HideWhenExit, &C::SetHideWhenExit).Default(false);
    c.Property("OnOpacityChange", &C::OnOpacityChange, &C::SetOnOpacityChange);
}

ZF_PUBLISHED(TvxMacSpinBox) {
    using C = TvxMacSpinBox;
    c.Property("CanEdit", &C::CanEdit, &C::SetCanEdit).Default(true);
    c.Property("HideWhenExit", &C::HideWhenExit, &C::SetHideWhenExit).Default(false);
    c.Property("OnOpacityChange", &C::OnOpacityChange, &C::SetOnOpacityChange);
}

ZF_PUBLISHED(TvxMacComboTextBox) {
    using C = TvxMacComboTextBox;
    c.Property("HideWhenExit", &C::HideWhenExit, &C::SetHideWhenExit).Default(false);
    c.Property("TextEmpty", &C::TextEmpty, &C::SetTextEmpty).Kind(tkWString);
    c.Property("OnOpacityChange", &C::OnOpacityChange, &C::SetOnOpacityChange);
}

namespace {

constexpr float FrameHovered = 0.3f;

} // namespace

// --- the fading frame -------------------------------------------------------------------------------------

template <class Base> void TvxMacFadingFrame<Base>::SetHideWhenExit(bool Value) {
    FHideWhenExit = Value;
    // Leads back to TakeFrameParts, where parts already held keep their current opacity.
    this->ApplyStyle();
}

template <class Base> void TvxMacFadingFrame<Base>::DoOpacityChange() {
    if (FOnOpacityChange && FBackground) FOnOpacityChange(this, FBackground->Opacity());
}

template <class Base> void TvxMacFadingFrame<Base>::SetEditable(bool Value) {
    if (FEditable == Value) return;
    FEditable = Value;
    // A closed lock also makes FrameReady false for the number and spin boxes, so the frame stops
    // fading and the base's hot display takes over.
    this->SetLocked(!Value);
    this->SetCanFocused(Value);
}

template <class Base> bool TvxMacFadingFrame<Base>::FrameActive() {
    return !this->SceneDesignTime() && FBackground && FHideWhenExit && FrameReady();
}

template <class Base>
void TvxMacFadingFrame<Base>::TakeFrameParts(TvxVisualObject* Background,
                                             std::initializer_list<TvxVisualObject*> Others) {
    const bool hide = FHideWhenExit && !this->SceneDesignTime();
    bool changed = false;
    // Parts already taken are skipped, here and in the loop, so a repeated ApplyStyle doesn't hide
    // the frame of an editor that has the focus.
    if (!FBackground && Background) {
        FBackground = Background;
        if (hide) {
            FBackground->SetOpacity(0);
            changed = true;
        }
    }
    for (TvxVisualObject* part : Others) {
        // A nullptr comes from a failed lookup or cast in ApplyStyle, such as a style without a
        // minus button.
        if (!part || std::ranges::find(FParts, part) != FParts.end()) continue;
        FParts.push_back(part);
        if (hide) {
            part->SetOpacity(this->HotOpacity());
            changed = true;
        }
    }
    // One event after all the parts are set, not one for each.
    if (changed) DoOpacityChange();
}

// FBackground must be set; the callers make sure of it through FrameActive.
template <class Base> void TvxMacFadingFrame<Base>::SetFrame(float BackgroundOpacity, float OthersOpacity) {
    // A fade of the hot display still running would carry the parts past the value set here.
    FBackground->StopAnimation("Opacity");
    FBackground->SetOpacity(BackgroundOpacity);
    for (TvxVisualObject* part : FParts) {
        part->StopAnimation("Opacity");
        part->SetOpacity(OthersOpacity);
    }
    DoOpacityChange();
}

template <class Base> void TvxMacFadingFrame<Base>::SetFocus() {
    Base::SetFocus();
    if (FrameActive()) SetFrame(1, 1);
}

template <class Base> void TvxMacFadingFrame<Base>::KillFocus() {
    Base::KillFocus();
    // The parts are left alone during tear-down. Unlike a leaving mouse, which returns the other
    // parts to HotOpacity, losing the focus takes them to 0.
    if (!this->IsDestroying() && FrameActive()) SetFrame(0, 0);
}

template <class Base> void TvxMacFadingFrame<Base>::MouseEnter() {
    Base::MouseEnter();
    // A focused editor keeps its full frame; hovering changes only an unfocused one.
    if (FrameActive() && !this->IsFocused()) SetFrame(FrameHovered, FrameHovered);
}

template <class Base> void TvxMacFadingFrame<Base>::MouseLeave() {
    Base::MouseLeave();
    if (FrameActive() && !this->IsFocused()) SetFrame(0, this->HotOpacity());
}

template <class Base> void TvxMacFadingFrame<Base>::UpdateHotDisplay(bool Hot, bool Animated) {
    // Only one side may drive the opacities: with the frame active, the base's hot display would
    // overwrite what SetFrame has set.
    if (!FrameActive()) Base::UpdateHotDisplay(Hot, Animated);
}

// The pointers are dropped before the base frees the style, or a later mouse event would write to
// freed parts.
template <class Base> void TvxMacFadingFrame<Base>::FreeStyle() {
    // The parts go with the style copy; the next copy's parts are taken afresh.
    FBackground = nullptr;
    FParts.clear();
    Base::FreeStyle();
}

template class TvxMacFadingFrame<TvxNumberBox>;
template class TvxMacFadingFrame<TvxSpinBox>;
template class TvxMacFadingFrame<TvxComboTextBox>;

// --- number and spin boxes --------------------------------------------------------------------------------

void TvxMacNumberBox::ApplyStyle() {
    TvxMacFadingFrame<TvxNumberBox>::ApplyStyle();
    // A background of another class gives nullptr here, and FrameActive then stays false.
    TakeFrameParts(dynamic_cast<TvxRectangle*>(FindResource("background")), {});
}

void TvxMacSpinBox::ApplyStyle() {
    TvxMacFadingFrame<TvxSpinBox>::ApplyStyle();
    // The built-in style draws the rounded background as a rectangle with round corners.
    TvxObject* back = FindResource("background");
    TvxVisualObject* background = dynamic_cast<TvxRoundRect*>(back);
    if (!background) background = dynamic_cast<TvxRectangle*>(back);
    TakeFrameParts(background, {dynamic_cast<TvxCircleButton*>(FindResource("minusbutton")),
                                dynamic_cast<TvxCircleButton*>(FindResource("plusbutton"))});
}

// --- combo text box ---------------------------------------------------------------------------------------

void TvxMacComboTextBox::ApplyStyle() {
    TvxMacFadingFrame<TvxComboTextBox>::ApplyStyle();
    // The arrow is the base's: the path inside the style's layout.
    TakeFrameParts(dynamic_cast<TvxRectangle*>(FindResource("background")), {FArrowPart});
}

void TvxMacComboTextBox::SetTextEmpty(const std::string& Value) {
    if (FTextEmpty == Value) return;
    FTextEmpty = Value;
    Repaint();
}

void TvxMacComboTextBox::PaintChildren() {
    TvxMacFadingFrame<TvxComboTextBox>::PaintChildren();
    // Comes after the children so that the prompt lies on top of them.
    if (TvxCanvas* canvas = Canvas()) PaintTextEmpty(canvas);
}

void TvxMacComboTextBox::PaintTextEmpty(TvxCanvas* Canvas) {
    if (!FArrowPart || !Text().empty() || FTextEmpty.empty()) return;
    const int saved = Canvas->SaveCanvas();
    Canvas->SetMatrix(AbsoluteMatrix());
    // Takes over the arrow's brush and then replaces its colour, which is why a missing arrow part
    // means no prompt.
    Canvas->Fill()->Assign(FArrowPart->Fill());
    Canvas->Fill()->SetColor("#FFB4B4B4");
    Canvas->Font()->Assign(Font());
    Canvas->Font()->SetStyle(vxFontItalic);
    TvxRect r = LocalRect();
    // Both edges move, so the rectangle shifts by 5 and keeps its width: 0 to 100 becomes 5 to
    // 105.
    r.Left += 5;
    r.Right += 5;
    Canvas->FillText(r, ClipRect(), FTextEmpty, false, AbsoluteOpacity() / 2, TextAlign(), vxTextAlignCenter);
    Canvas->RestoreCanvas(saved);
}

} // namespace zf
