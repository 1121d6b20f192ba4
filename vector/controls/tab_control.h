#pragma once
// TvxTabControl lays its TvxTabItems out as one strip along its top edge, in the order they were added,
// and shows below it the page (any visual object named by the item's Layout) of the selected tab. The
// selected tab is painted over its neighbours; a left release on a tab selects it.

#include <vector>

#include "vector/controls/text_control.h"

namespace zf {

class TvxTabControl;

class TvxTabItem : public TvxTextControl {
    ZF_CLASS(TvxTabItem, TvxTextControl)
public:
    explicit TvxTabItem(TComponent* AOwner = nullptr);
    void SetVisible(bool Value) override;
    void DesignSelect() override;
    void DesignInsert() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Realign() override;
    void ApplyStyle() override;

    void Select(bool Value);
    // The position among the visible tabs; written by the control's layout.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);
    TvxVisualObject* Layout() const { return FLayout; }
    void SetLayout(TvxVisualObject* Value);
    bool IsSelected() const { return FIsSelected; }
    TvxTabControl* TabControl() const;

protected:
    friend class TvxTabControl;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int FTabIndex = 0;
    TvxVisualObject* FLayout = nullptr;
    bool FIsSelected = false;
};

class TvxTabControl : public TvxControl {
    ZF_CLASS(TvxTabControl, TvxControl)
public:
    explicit TvxTabControl(TComponent* AOwner = nullptr);
    std::string ItemClass() override { return "TvxTabItem"; }
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void PaintChildren() override;
    void Realign() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    virtual void DoChange();

    TvxTabItem* TabByIndex(int Index);
    int VisibleTabCount();
    void SetItem(TvxTabItem* Tab);
    TvxTabItem* SelectedTab() { return FItemIndex < 0 ? nullptr : TabByIndex(FItemIndex); }
    void SetSelectedTab(TvxTabItem* Tab) { SetItem(Tab); }
    const std::vector<TvxTabItem*>& Tabs() const { return FTabs; }
    TvxVisualObject* Background() const { return FBackground; }

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    float ItemHeight() const { return FItemHeight; }
    void SetItemHeight(float Value);
    bool FullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    friend class TvxTabItem;
    int FItemIndex = -1;
    TNotifyEvent FOnChange;
    float FItemHeight = 0;
    bool FFullSize = false;
    std::vector<TvxTabItem*> FTabs;
    TvxVisualObject* FBackground = nullptr; // part of the applied style
};

class TvxHudTabItem : public TvxTabItem {
    ZF_CLASS(TvxHudTabItem, TvxTabItem)
public:
    using TvxTabItem::TvxTabItem;
};

class TvxHudTabControl : public TvxTabControl {
    ZF_CLASS(TvxHudTabControl, TvxTabControl)
public:
    using TvxTabControl::TvxTabControl;
    std::string ItemClass() override { return "TvxHudTabItem"; }
};

} // namespace zf
