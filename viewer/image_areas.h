#pragma once
// The area overlay: labelled rectangles over a shown picture (a face with a name, say). Each area is a frame
// with grips, a call-out label below it with a round badge, and a delete button that shows while the pointer
// is over the label. Rectangles are kept as fractions of the image control's size, so areas follow zooming.
// An area is never freed from its own button: the removal travels as an asynchronous "RemoveArea".

#include <functional>
#include <string>

#include "rtl/collection.h"
#include "vector/scene/callout_rectangle.h"

namespace zf {

class TvxCanvas;
class TvxImage32Areas;
class TvxMacLabel;
class TvxMacPath;
class TvxMacSelection;
class TvxRectangle;
class TvxTextBox;
class TvxVisualObject;
class TxomNotifyReceiver;
class TcvElement;

// The label box under an area.
class TvxAreaCalloutRectangle : public TvxCalloutRectangle {
    ZF_CLASS(TvxAreaCalloutRectangle, TvxCalloutRectangle)
public:
    using TvxCalloutRectangle::TvxCalloutRectangle;
    void BeginAutoDrag() override;
};

class TvxImage32Area : public TCollectionItem {
    ZF_CLASS(TvxImage32Area, TCollectionItem)
public:
    explicit TvxImage32Area(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Fractions of the image control's width and height.
    const TvxRect& Rect() const { return FRect; }
    void SetRect(const TvxRect& Value) { FRect = Value; }
    const std::string& Caption() const { return FCaption; }
    // Shown in the label, which is sized and placed again.
    void SetCaption(const std::string& Value);
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    const std::string& Link() const { return FLink; }
    void SetLink(const std::string& Value) { FLink = Value; }
    uint8_t Kind() const { return FKind; }
    void SetKind(uint8_t Value) { FKind = Value; }
    bool Editable() const { return FEditable; }
    void SetEditable(bool Value) { FEditable = Value; }
    bool Selected() const { return FSelected; }
    // Only users who may write select; every area's grips go, this one's show when selected.
    void SetSelected(bool Value);
    TClass EditorClass() const { return FEditorClass; }
    void SetEditorClass(TClass Value) { FEditorClass = Value; }

    TvxImage32Areas* Areas() const;
    // The image control the visual parts live on; nullptr for an area without them.
    TvxVisualObject* Image() const;
    TvxMacSelection* Selection() const { return FSelection; }
    TvxAreaCalloutRectangle* Callout() const { return FCallout; }
    TvxMacLabel* Label() const { return FLabel; }
    TvxMacPath* DeleteButton() const { return FDeleteButton; }
    TvxRectangle* Badge() const { return FBadge; }
    TvxTextBox* Editor() const { return FEditor; }
    bool EditorVisible() const;
    float NaturalWidth() const { return FNaturalWidth; }

    // The area on the image control (each fraction x 100 without one).
    TvxRect DisplayRect() const;
    // The frame's bounds as fractions of the image control; empty without one.
    TvxRect RectFromFrame() const;
    void SizeLabel();
    void PositionLabel();
    // Double click on the label: the caption edited in place.
    void StartEditing();
    void EndEditing();
    // The delete button: asks, then sends the asynchronous removal.
    void DeleteClick();
    // The hover rules of the frame and the label.
    void HoverEnter();
    void HoverLeave();

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnEdit() const { return FOnEdit; }
    void SetOnEdit(TNotifyEvent Value) { FOnEdit = std::move(Value); }
    const TNotifyEvent& OnBadgeClick() const { return FOnBadgeClick; }
    void SetOnBadgeClick(TNotifyEvent Value) { FOnBadgeClick = std::move(Value); }

    virtual void BeginEdit();
    virtual void DoChange();
    virtual void DoEdit();
    virtual void DoBadgeClick();

private:
    void CreateParts(TvxVisualObject* Image);
    void PaintHover(TvxCanvas* Canvas);
    void EditorKeyUp(uint16_t& Key);

    TvxRect FRect{0.45f, 0.45f, 0.55f, 0.55f};
    std::string FCaption, FName, FLink;
    uint8_t FKind = 0;
    bool FEditable = false;
    bool FSelected = true;
    TClass FEditorClass = nullptr;
    TvxMacSelection* FSelection = nullptr;       // owned
    TvxAreaCalloutRectangle* FCallout = nullptr; // owned
    TvxMacLabel* FLabel = nullptr;               // owned
    TvxMacPath* FDeleteButton = nullptr;         // owned
    TvxRectangle* FBadge = nullptr;              // owned
    TvxTextBox* FEditor = nullptr;               // owned while it exists
    std::string FEditStartText;
    float FNaturalWidth = 0;
    bool FPaintingHover = false;
    TNotifyEvent FOnChange, FOnEdit, FOnBadgeClick;
};

using TvxImage32AreaEvent = std::function<void(TvxImage32Area* Item)>;

class TvxImage32Areas : public TOwnedCollection {
    ZF_CLASS(TvxImage32Areas, TOwnedCollection)
public:
    // Owner: the image control the areas are drawn on (or nullptr for areas without visual parts).
    explicit TvxImage32Areas(TPersistent* Owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxImage32Area* Add() override;
    TvxImage32Area* Items(int Index) const { return static_cast<TvxImage32Area*>(TCollection::Items(Index)); }
    TvxVisualObject* Image() const;
    bool Contains(const TObject* Item) const;

    bool Editable() const { return FEditable; }
    void SetEditable(bool Value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value) { FOpacity = Value; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    // Frames placed by their fractions, labels placed and shown.
    void LayoutAll();
    void DeselectAll();
    // A press elsewhere: a caption being edited is committed and every area deselected.
    void EndEditing();
    // True when an area's in-place editor shows.
    bool AnyEditorVisible() const;

    const TvxImage32AreaEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TvxImage32AreaEvent Value) { FOnChange = std::move(Value); }
    virtual void DoChange(TvxImage32Area* Item);

private:
    void HandleNotification(TObject* Sender, const std::string& Command, TcvElement* Data);

    bool FEditable = false;
    float FOpacity = 0.9f;
    bool FModified = false;
    TvxImage32AreaEvent FOnChange;
    TxomNotifyReceiver* FReceiver = nullptr; // owned
};

// Whether the signed-in catalog user may write; editing is offered only then.
bool CatalogUserMayWrite();

} // namespace zf
