#pragma once
// TvxComboBitmapBox: a combo box of texts with small pictures that the owner paints. The closed box shows
// the chosen entry's picture over a checkerboard, and its text; the drop-down is a Mac list box whose rows
// leave a picture area at their left for the owner to paint.

#include "vector/scene/control.h"

namespace zf {

class TvxBitmap;
class TvxFont;
class TvxMacListBox;
class TvxPopup;
class TvxWideStringList;

class TvxComboBitmapBox : public TvxControl {
    ZF_CLASS(TvxComboBitmapBox, TvxControl)
public:
    explicit TvxComboBitmapBox(TComponent* AOwner = nullptr);
    ~TvxComboBitmapBox() override;
    void BeforeDestruction() override;
    // Always null; a written value is ignored (the box has no single value to give).
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void EnterFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;

    // The picture area of a row.
    virtual TvxRect ThumbRect();
    virtual void DoChange();
    virtual void DoPopupClose();
    // The list box's rows afresh from Items.
    virtual void FillList();
    // Opens the drop-down, or closes it when open.
    void DropDown();

    int BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(int Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    std::string FontColor() const { return FFontColor; }
    void SetFontColor(const std::string& Value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TvxWideStringList* Items() const { return FItems; }
    void SetItems(TvxWideStringList* Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool Value) { FShowHover = Value; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value) { FShowText = Value; }
    bool ShowThumb() const { return FShowThumb; }
    void SetShowThumb(bool Value) { FShowThumb = Value; }
    TvxBitmap* Thumb() const { return FThumb; }
    int VisibleItems() const { return FVisibleItems; }
    void SetVisibleItems(int Value) { FVisibleItems = Value; }
    TvxMacListBox* ListBox() const { return FListBox; }
    TvxPopup* DropDownPopup() const { return FPopup; }

    const TNotifyEvent& OnHoverChange() const { return FOnHoverChange; }
    void SetOnHoverChange(TNotifyEvent Value) { FOnHoverChange = std::move(Value); }
    const TNotifyEvent& OnPopupClose() const { return FOnPopupClose; }
    void SetOnPopupClose(TNotifyEvent Value) { FOnPopupClose = std::move(Value); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TOnPaintEvent& OnPaintItem() const { return FOnPaintItem; }
    void SetOnPaintItem(TOnPaintEvent Value) { FOnPaintItem = std::move(Value); }
    const TOnPaintEvent& OnPaintThumb() const { return FOnPaintThumb; }
    void SetOnPaintThumb(TOnPaintEvent Value) { FOnPaintThumb = std::move(Value); }

    // The closed box's face, drawn into the style's content part.
    void PaintFace(TvxCanvas* Canvas, const TvxRect& ARect);

private:
    void PopupClosed();
    void RowClick(TObject* Sender);
    void RowPaint(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);

    int FBitmapSize = 32;
    TvxFont* FFont = nullptr; // owned
    std::string FFontColor = "#FFE0E0E0";
    bool FIsOpen = false;
    int FItemIndex = -1;
    TvxWideStringList* FItems = nullptr; // owned
    int FItemHeight = 30;
    TvxMacListBox* FListBox = nullptr; // owned
    TNotifyEvent FOnHoverChange;
    TNotifyEvent FOnPopupClose;
    TvxPopup* FPopup = nullptr; // owned
    bool FShowHover = true;
    bool FShowText = true;
    bool FShowThumb = true;
    TvxBitmap* FThumb = nullptr; // owned
    int FVisibleItems = 5;
    TNotifyEvent FOnChange;
    TOnPaintEvent FOnPaintItem;
    TOnPaintEvent FOnPaintThumb;
};

} // namespace zf
