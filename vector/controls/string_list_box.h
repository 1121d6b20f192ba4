#pragma once
// TvxStringListBox makes one list item per string of its wide string list, with one font, alignment,
// item style and paint hook for all; every change of the strings rebuilds the items.

#include <string>

#include "vector/controls/list_box.h"

namespace zf {

class TvxFont;
class TvxWideStringList;
class TvxWideStrings;

class TvxStringListBox : public TvxListBox {
    ZF_CLASS(TvxStringListBox, TvxListBox)
public:
    explicit TvxStringListBox(TComponent* AOwner = nullptr);
    ~TvxStringListBox() override;
    void EndUpdate() override;
    void SortItems() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void RebuildItems();

    TvxWideStrings* Items() const;
    void SetItems(TvxWideStrings* Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    const std::string& ItemStyle() const { return FItemStyle; }
    void SetItemStyle(const std::string& Value) { FItemStyle = Value; }
    const TOnPaintEvent& OnItemPaint() const { return FOnItemPaint; }
    void SetOnItemPaint(TOnPaintEvent Value) { FOnItemPaint = std::move(Value); }

protected:
    void FontChanged();

    TvxWideStringList* FItems = nullptr; // owned
    TvxFont* FFont = nullptr;         // owned
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    std::string FItemStyle = "listboxitemstyle";
    TOnPaintEvent FOnItemPaint;
    bool FRebuilding = false;
};

class TvxHudStringListBox : public TvxStringListBox {
    ZF_CLASS(TvxHudStringListBox, TvxStringListBox)
public:
    explicit TvxHudStringListBox(TComponent* AOwner = nullptr);
};

} // namespace zf
