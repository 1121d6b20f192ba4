#pragma once
// TvxMacStringListBox is the dark list inside the set's string popups and popup menus: a black filled
// background, light rows of its own font, separators ("-") drawn as a thin grey line 10 high, and a
// selection highlight that stays hidden unless asked for. TvxMacStringListBoxItem is its row; its check box
// can show the mark alone, without the box's fill and frame (CleanChecks).

#include "vector/controls/list_box.h"

namespace zf {

class TvxFont;
class TvxMacMenuItem;
class TvxRectangle;

class TvxMacStringListBoxItem : public TvxListBoxItem {
    ZF_CLASS(TvxMacStringListBoxItem, TvxListBoxItem)
public:
    explicit TvxMacStringListBoxItem(TComponent* AOwner = nullptr);
    void BeforeDestruction() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void FontFillChanged() override;

    bool CleanChecks() const { return FCleanChecks; }
    void SetCleanChecks(bool Value);
    // The menu entry the row shows (kept as a handle: an entry freed meanwhile reads as none).
    TvxMacMenuItem* MenuItem() const;
    void SetMenuItem(TvxMacMenuItem* Value);
    // The check box's own "background" rectangle, once the style is applied.
    TvxRectangle* CheckBackground() const { return FCheckBackground; }

    const TNotifyEvent& OnItemMouseEnter() const { return FOnItemMouseEnter; }
    void SetOnItemMouseEnter(TNotifyEvent Value) { FOnItemMouseEnter = std::move(Value); }
    const TNotifyEvent& OnItemMouseLeave() const { return FOnItemMouseLeave; }
    void SetOnItemMouseLeave(TNotifyEvent Value) { FOnItemMouseLeave = std::move(Value); }

private:
    void CleanCheckBackground();
    bool FCleanChecks = true;
    int64_t FMenuItemHandle = 0;
    TvxRectangle* FCheckBackground = nullptr; // part of the check box's style
    TNotifyEvent FOnItemMouseEnter;
    TNotifyEvent FOnItemMouseLeave;
};

class TvxMacStringListBox : public TvxListBox {
    ZF_CLASS(TvxMacStringListBox, TvxListBox)
public:
    explicit TvxMacStringListBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    void ApplyStyle() override;
    std::string ItemClass() override { return "TvxMacStringListBoxItem"; }

    TvxMacStringListBoxItem* Items(int Index) { return dynamic_cast<TvxMacStringListBoxItem*>(ItemByIndex(Index)); }
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    // The list's own fill is the kit list's: setting it assigns into it and the style takes it again.
    void SetFill(TvxBrush* Value);
    void SetHideSelection(bool Value);

protected:
    // Holds the update counter raised while rows are placed, so that height changes start no nested layout.
    void LayoutVertical(const TvxRect& V, TvxRect& Result) override;
    float SeparatorRowHeight() const override { return 10; }

private:
    TvxFont* FFont = nullptr; // owned
};

} // namespace zf
