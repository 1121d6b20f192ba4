#pragma once
// Editors that read as plain text while the mouse is elsewhere: TvxMacNumberBox, TvxMacSpinBox (with its
// minus and plus buttons) and TvxMacComboTextBox (with its drop-down arrow and a grey prompt for an empty
// text). With HideWhenExit their frame parts rest hidden, show faintly on hover and fully while focused;
// OnOpacityChange follows every change with the background's opacity. The list box item makes them as its
// inline editors.

#include <initializer_list>
#include <string>
#include <vector>

#include "controls/opacity_event.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/number_box.h"
#include "vector/controls/spin_box.h"

namespace zf {

// The fading frame shared by the three editors, over the kit class Base.
template <class Base> class TvxMacFadingFrame : public Base {
public:
    using Base::Base;
    void SetFocus() override;
    void KillFocus() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void FreeStyle() override;
    // While the frame fades the hot display leaves its parts alone.
    void UpdateHotDisplay(bool Hot, bool Animated) override;

    virtual void DoOpacityChange();

    bool HideWhenExit() const { return FHideWhenExit; }
    void SetHideWhenExit(bool Value);
    TvxVisualObject* FrameBackground() const { return FBackground; }
    const std::vector<TvxVisualObject*>& FrameParts() const { return FParts; }
    const TvxOpacityEvent& OnOpacityChange() const { return FOnOpacityChange; }
    void SetOnOpacityChange(TvxOpacityEvent Value) { FOnOpacityChange = std::move(Value); }

protected:
    // Not designing, a background known, hiding when left, and what the editor itself asks.
    bool FrameActive();
    // The number and spin boxes ask for their own edit lock to be open.
    virtual bool FrameReady() { return FEditable; }
    // That lock (CanEdit of the number and spin boxes): it also decides whether the editor takes the focus;
    // the text box's own CanEdit is left alone.
    void SetEditable(bool Value);
    // Takes the parts not known yet (nullptr: not found, or of another class); with HideWhenExit the
    // background starts hidden and the others at the hot-display opacity.
    void TakeFrameParts(TvxVisualObject* Background, std::initializer_list<TvxVisualObject*> Others);
    void SetFrame(float BackgroundOpacity, float OthersOpacity);

    bool FHideWhenExit = false;
    bool FEditable = true;
    TvxVisualObject* FBackground = nullptr; // part of the applied style
    std::vector<TvxVisualObject*> FParts;   // parts of the applied style
    TvxOpacityEvent FOnOpacityChange;
};

class TvxMacNumberBox : public TvxMacFadingFrame<TvxNumberBox> {
    ZF_CLASS(TvxMacNumberBox, TvxNumberBox)
public:
    using TvxMacFadingFrame<TvxNumberBox>::TvxMacFadingFrame;
    void ApplyStyle() override;

    bool CanEdit() const { return FEditable; }
    void SetCanEdit(bool Value) { SetEditable(Value); }
};

class TvxMacSpinBox : public TvxMacFadingFrame<TvxSpinBox> {
    ZF_CLASS(TvxMacSpinBox, TvxSpinBox)
public:
    using TvxMacFadingFrame<TvxSpinBox>::TvxMacFadingFrame;
    void ApplyStyle() override;

    bool CanEdit() const { return FEditable; }
    void SetCanEdit(bool Value) { SetEditable(Value); }
};

class TvxMacComboTextBox : public TvxMacFadingFrame<TvxComboTextBox> {
    ZF_CLASS(TvxMacComboTextBox, TvxComboTextBox)
public:
    using TvxMacFadingFrame<TvxComboTextBox>::TvxMacFadingFrame;
    void ApplyStyle() override;
    void PaintChildren() override;

    // Painted in light grey italics while the text is empty.
    const std::string& TextEmpty() const { return FTextEmpty; }
    void SetTextEmpty(const std::string& Value);

protected:
    bool FrameReady() override { return FArrowPart != nullptr; }
    void PaintTextEmpty(TvxCanvas* Canvas);
    std::string FTextEmpty;
};

} // namespace zf
