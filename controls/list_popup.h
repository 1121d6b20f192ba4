#pragma once
// TvxMacPopup: a popup filled by one Mac list box of rich rows, shown under a control and chosen from with
// the mouse or the arrow keys. The list box's mouse and key events come out as the popup's own; rows added
// to the popup (also at design time) land in the list box and are saved with the popup.

#include "controls/mac_list_box.h"
#include "vector/controls/popups.h"

namespace zf {

class TvxMacPopup : public TvxPopup {
    ZF_CLASS(TvxMacPopup, TvxPopup)
public:
    explicit TvxMacPopup(TComponent* AOwner = nullptr);
    ~TvxMacPopup() override;
    void BeforeDestruction() override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    std::string ItemClass() override { return "TvxMacListBoxItem"; }
    void AddObject(TvxObject* AObject) override;
    void Click() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void SetFocus() override;
    void ApplyStyle() override;
    void Popup() override;

    // With AutoSize: four units more than the rows' heights together.
    virtual void RecalcSize();

    int Count();
    void Clear();
    TvxMacListBoxItem* SelectedItem();
    void SetSelectedItem(TvxMacListBoxItem* Value);
    TvxMacListBox* ListBox() const { return FListBox; }

    int ItemIndex() const { return FItemIndex; }
    // Clamped into the rows: below 0 is the first, past the end the last.
    void SetItemIndex(int Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool MouseTracking() const;
    void SetMouseTracking(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    void PaintCurrentRow(TvxCanvas* Canvas, const TvxRect& ARect);

    int FItemIndex = -1;
    bool FAutoSize = false;
    TvxMacListBox* FListBox = nullptr; // owned
    TNotifyEvent FOnChange;
};

} // namespace zf
