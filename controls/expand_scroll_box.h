#pragma once
// TvxMacExpandScrollBox stacks collapsible sections (TvxMacScrollBoxExpander) in a scroll box, one below
// the other at full width, like an inspector: it re-stacks them when one opens or closes, can keep only one
// open (and let it fill the height), and scrolls the changed section into view. A section has a dark header
// bar with its expand button, an optional check box and a caption over its content.

#include "controls/mac_list_box.h"
#include "rtl/lists.h"
#include "vector/controls/expander.h"

namespace zf {

class TvxBrush;
class TvxCheckBox;
class TvxMacScrollBoxExpander;
class TvxRectangle;

enum TvxMacScrollBoxExpanderType { etNormal, etMutEx, etMutExFullSize };
ZF_ENUM_NAMES(TvxMacScrollBoxExpanderType, "etNormal", "etMutEx", "etMutExFullSize")

class TvxMacExpandScrollBox : public TvxMacScrollBox {
    ZF_CLASS(TvxMacExpandScrollBox, TvxMacScrollBox)
public:
    explicit TvxMacExpandScrollBox(TComponent* AOwner = nullptr);
    ~TvxMacExpandScrollBox() override;
    std::string ItemClass() override { return "TvxMacScrollBoxExpander"; }
    void Paint() override;
    void Realign() override;

    virtual void SetAllExpanded(bool Value);
    // A section's IsExpanded changed: the others follow the box's rule, the section scrolls into view.
    virtual void ExpanderStateChanged(TvxExpander* Expander);
    virtual void ExpandAll() { SetAllExpanded(true); }
    virtual void CollapseAll() { SetAllExpanded(false); }

    // The sections among the content's children, collected afresh.
    TList* Expanders();
    TvxMacScrollBoxExpanderType ExpanderType() const { return FExpanderType; }
    void SetExpanderType(TvxMacScrollBoxExpanderType Value) { FExpanderType = Value; }
    bool ShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool Value);
    float Spacing() const { return FSpacing; }
    void SetSpacing(float Value);
    bool _InStateChange() const { return F_InStateChange; }
    void Set_InStateChange(bool Value) { F_InStateChange = Value; }

protected:
    void CollectExpanders();
    // The modifiers held while a section changes (the keyboard's now).
    virtual TShiftState CurrentShiftState();
    // Every section but Except closes.
    void CollapseOthers(TvxExpander* Except);

    bool FArranging = false;
    TvxMacScrollBoxExpanderType FExpanderType = etNormal;
    bool FShowFrame = true;
    bool F_InStateChange = false;
    float FSpacing = 4;
    TList* FExpanders = nullptr; // owned; the sections are the content's children
};

class TvxMacScrollBoxExpander : public TvxExpander {
    ZF_CLASS(TvxMacScrollBoxExpander, TvxExpander)
public:
    using TvxExpander::TvxExpander;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void SetShowCheck(bool Value) override;
    void SetIsExpanded(bool Value) override;

    virtual void HeaderMouseDown(TObject*, TMouseButton, TShiftState, float, float) {}
    virtual void HeaderMouseMove(TObject*, TShiftState, float, float) {}
    virtual void HeaderMouseUp(TObject*, TMouseButton, TShiftState, float, float) {}
    virtual void HeaderMouseEnter(TObject* Sender);
    virtual void HeaderMouseLeave(TObject* Sender);
    // Raises the section's own OnClick when set; otherwise opens or closes the section.
    virtual void HeaderClick(TObject* Sender);
    virtual void HeaderDblClick(TObject*) {}

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    TvxBrush* HeaderFill() const { return FHeaderFill; }
    void SetHeaderFill(TvxBrush* Value);
    TvxBrush* HeaderStroke() const { return FHeaderStroke; }
    void SetHeaderStroke(TvxBrush* Value);
    TvxRectangle* Header() const { return FHeader; }
    TvxRectangle* Background() const { return FBackground; }
    TvxCheckBox* OwnCheckBox() const { return FOwnCheckBox; }
    bool ShowHeader() const;
    void SetShowHeader(bool Value);
    float ContentHeight() const;
    void SetContentHeight(float Value);
    TvxMacExpandScrollBox* ScrollBox() const { return FScrollBox; }
    void SetScrollBox(TvxMacExpandScrollBox* Value) { FScrollBox = Value; }

protected:
    // Button, check box and caption lined up in the header.
    void LayoutHeader();

    TvxBrush* FFill = nullptr;         // owned
    TvxRectangle* FHeader = nullptr;   // owned
    TvxBrush* FHeaderFill = nullptr;   // owned
    TvxBrush* FHeaderStroke = nullptr; // owned
    TvxRectangle* FBackground = nullptr; // part of the applied style
    TvxBrush* FStroke = nullptr;       // owned
    TvxText* FCaption = nullptr;       // part of the applied style
    TvxCheckBox* FOwnCheckBox = nullptr; // a child of the background
    TvxMacExpandScrollBox* FScrollBox = nullptr;
};

} // namespace zf
