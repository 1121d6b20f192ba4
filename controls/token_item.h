#pragma once
// TvxArrayEditorItem: one token of the token editor, a rounded pill with a text label, an optional icon at
// its left and delete and drop-down buttons at its right. It paints from the brushes of its data object's
// state and reports every click to its editor.

#include <string>

#include "controls/token_data.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxArrayEditor;
class TvxLabel;
class TvxMacPath;

class TvxArrayEditorItem : public TvxRoundRect {
    ZF_CLASS(TvxArrayEditorItem, TvxRoundRect)
public:
    explicit TvxArrayEditorItem(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void DragEnd() override;

    virtual void UpdateSize();
    virtual TvxFont* StateFont();
    virtual TvxFont* StateHoverFont();
    virtual TvxBrush* StateBrush();
    virtual TvxBrush* StateHoverBrush();
    virtual TvxBrush* StateFontBrush();
    virtual TvxBrush* StateHoverFontBrush();
    virtual TvxBrush* StatePathBrush();
    virtual TvxBrush* StateHoverPathBrush();
    virtual TvxBrush* StateStroke();
    virtual TvxBrush* StateHoverStroke();
    virtual void DeleteButtonClick(TObject* Sender);
    virtual void DropDownButtonClick(TObject* Sender);
    virtual void PathClick(TObject* Sender);
    virtual void HoverEnter(TObject* Sender);
    virtual void HoverLeave(TObject* Sender);
    virtual void ItemClick(TObject* Sender);
    virtual void ItemDblClick(TObject* Sender);
    virtual void ItemMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    // Re-reads the data object.
    virtual void UpdateContent();

    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool ShowDeleteButton() const { return FShowDeleteButton; }
    void SetShowDeleteButton(bool Value);
    bool ShowDropDownButton() const { return FShowDropDownButton; }
    void SetShowDropDownButton(bool Value);
    bool ShowPath() const;
    void SetShowPath(bool Value);
    std::string Text() const;
    void SetText(const std::string& Value);
    TcvArrayObjectItemState ItemState() const;
    void SetItemState(TcvArrayObjectItemState Value);
    TObject* DataObject() const;
    void SetDataObject(TObject* Value);
    TcvArrayObject* Data() const { return FData.Get(); }
    using TvxRoundRect::SetData;
    void SetData(TcvArrayObject* Value);
    TvxArrayEditor* Editor() const { return FEditor; }
    void SetEditor(TvxArrayEditor* Value) { FEditor = Value; }
    TvxLabel* LabelObject() const { return FLabel; }
    TvxMacPath* DeleteButton() const { return FDeleteButton; }
    TvxMacPath* PathObject() const { return FPathObject; }
    TvxMacPath* DropDownButton() const { return FDropDownButton; }
    bool Hovered() const { return FHover; }

private:
    void FocusEditor();
    void AssignLook(bool Hover);

    bool FAllowDrag = false;
    bool FAutoSize = true;
    bool FPressed = false;
    TvxPoint FPress{};
    bool FHover = false;
    TObjectLink<TcvArrayObject> FData; // not owned: watched, nil once its owner frees it
    bool FShowDeleteButton = true;
    TvxLabel* FLabel = nullptr;           // owned
    TvxMacPath* FDeleteButton = nullptr;  // owned, a child of the label
    TvxMacPath* FPathObject = nullptr;    // owned
    TvxMacPath* FDropDownButton = nullptr; // owned, a child of the label
    bool FShowDropDownButton = true;
    TvxArrayEditor* FEditor = nullptr;
};

} // namespace zf
