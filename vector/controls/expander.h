#pragma once
// TvxExpander: a captioned panel that folds its content away to its header. The header's button toggles
// it; the optional header check box enables or disables the content. Children go into the inner content.

#include "vector/controls/buttons.h"

namespace zf {

class TvxCheckBox;
class TvxContent;

class TvxExpanderButton : public TvxCustomButton {
    ZF_CLASS(TvxExpanderButton, TvxCustomButton)
public:
    explicit TvxExpanderButton(TComponent* AOwner = nullptr);
};

class TvxExpander : public TvxTextControl {
    ZF_CLASS(TvxExpander, TvxTextControl)
public:
    explicit TvxExpander(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;
    void AddObject(TvxObject* AObject) override;
    void DesignClick() override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;

    virtual void SetShowCheck(bool Value);
    virtual void SetIsExpanded(bool Value);
    virtual void DoButtonClick();
    virtual void DoExpand();
    virtual void DoCollapse();

    TvxContent* Content() const { return FContent; }
    TvxCustomButton* ButtonPart() const { return FButtonPart; }
    TvxCheckBox* _CheckBox() const { return FCheckBoxPart; }
    bool IsExpanded() const { return FIsExpanded; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool Value);
    bool ShowCheck() const { return FShowCheck; }
    const TNotifyEvent& OnExpand() const { return FOnExpand; }
    void SetOnExpand(TNotifyEvent Value) { FOnExpand = std::move(Value); }
    const TNotifyEvent& OnCollapse() const { return FOnCollapse; }
    void SetOnCollapse(TNotifyEvent Value) { FOnCollapse = std::move(Value); }
    const TNotifyEvent& OnCheckChange() const { return FOnCheckChange; }
    void SetOnCheckChange(TNotifyEvent Value) { FOnCheckChange = std::move(Value); }

protected:
    // "ContentSize": the content's height as text.
    void DefineProperties(TFiler* Filer) override;
    void CheckChange();
    void UpdateCheckmarkColour();

    TvxContent* FContent = nullptr;          // owned as a child
    TvxCustomButton* FButtonPart = nullptr;  // part of the applied style
    TvxCheckBox* FCheckBoxPart = nullptr;    // part of the applied style
    bool FIsExpanded = true;
    bool FIsChecked = true;
    bool FShowCheck = false;
    TNotifyEvent FOnExpand;
    TNotifyEvent FOnCollapse;
    TNotifyEvent FOnCheckChange;
};

} // namespace zf
