#pragma once
// TvxCaptionedImage32: the image control of the image box. Beside the picture it carries captions the user
// places and edits on the picture (each backed by an image title), the area overlay switched on and off as a
// whole, a recipe badge that fades in while the pointer is over the picture, and colour picking that shows
// the values under the pointer and reports the colour on release. After a change of the picture it tells
// the program "PreviewChanged" once the next paint is done.

#include <functional>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "viewer/image32.h"

namespace zf {

class TImageTitle;
class TvxCaptionedImage32;
class TvxImage32Area;
class TvxImage32Areas;
class TvxImage32Captions;
class TvxMacTextEditBox;
class TvxPath;
class TvxRectangle;

class TvxImage32Caption : public TXOMObject {
    ZF_CLASS(TvxImage32Caption, TXOMObject)
public:
    // Image: the control the caption is drawn on; without one, the image of the list it joins.
    explicit TvxImage32Caption(TCollection* List = nullptr, TvxVisualObject* Image = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxVisualObject* Image() const { return FImage; }
    TImageTitle* Title() const { return FTitle; }
    TvxMacTextEditBox* EditBox() const { return FEditBox; }
    int UpdateCount() const { return FUpdateCount; }
    // Broadcasts "CaptionRemove" and hands the caption to the deferred freeing; once only.
    void Remove();
    bool Removing() const { return FRemoving; }
    // Shows or hides the edit box for caption mode; the size grip only where Grip is set.
    void SetEditMode(bool On, bool Grip);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TNotifyEvent Value) { FOnSelect = std::move(Value); }

    virtual void Invalidate();
    virtual void DoChange();
    virtual void SetEnabled(bool Value);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void Focus();

private:
    friend class TvxImage32Captions;
    // The edit box goes now: the image that carries it is going.
    void DropEditBox();

    TvxVisualObject* FImage = nullptr;
    TImageTitle* FTitle = nullptr;          // owned
    TvxMacTextEditBox* FEditBox = nullptr;  // owned, a child of the image
    TvxImage32Captions* FLeavingFrom = nullptr;
    int FUpdateCount = 0;
    bool FRemoving = false;
    TNotifyEvent FOnChange, FOnSelect;
};

class TvxImage32Captions : public TXOMClass {
    ZF_CLASS(TvxImage32Captions, TXOMClass)
public:
    explicit TvxImage32Captions(TPersistent* Owner = nullptr, const std::string& Name = "");
    void BeforeDestruction() override;
    TvxImage32Caption* Items(int Index) const override;
    void SetItems(int Index, TOMObject* Value) override;

    TvxVisualObject* Image() const { return FImage; }
    TvxCaptionedImage32* CaptionedImage() const { return FCaptionedImage; }
    void SetImage(TvxVisualObject* Value);
    // The first caption whose edit box covers (X, Y) in the image; nullptr when none.
    TvxImage32Caption* CaptionAt(float X, float Y) const;
    // The caption being edited: its box shows with its size grip.
    TvxImage32Caption* ActiveCaption() const;
    // A new "<new caption>" with its bottom-left corner at (X, Y); nullptr without a captioned image.
    TvxImage32Caption* AddCaption(float X, float Y);

private:
    friend class TvxImage32Caption;
    TvxVisualObject* FImage = nullptr;
    TvxCaptionedImage32* FCaptionedImage = nullptr;
    // Removed captions waiting for the deferred freeing; their edit boxes go with this list.
    std::vector<TvxImage32Caption*> FLeaving;
};

using TvxCaptionSelectEvent = std::function<void(TvxImage32Caption* Caption)>;
using TvxColorPickEvent = std::function<void(TObject* Sender, uint32_t Color)>;

class TvxCaptionedImage32 : public TvxImage32 {
    ZF_CLASS(TvxCaptionedImage32, TvxImage32)
public:
    explicit TvxCaptionedImage32(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void AfterPaint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DoChange() override;

    TvxImage32Captions* Captions() const { return FCaptions; }
    bool CaptionMode() const { return FCaptionMode; }
    void SetCaptionMode(bool Value);
    bool ShowAreas() const { return FShowAreas; }
    void SetShowAreas(bool Value);
    TvxImage32Areas* Areas() const { return FAreas; }
    bool ShowRecipeBadge() const { return FShowRecipeBadge; }
    void SetShowRecipeBadge(bool Value);
    TvxRectangle* RecipeBadge() const { return FRecipeBadge; }
    // 0 white balance, 1 black point, 2 grey point, 3 white point.
    uint8_t PickMode() const { return FPickMode; }
    void SetPickMode(uint8_t Value);
    bool Picking() const { return FPicking; }
    void SetPicking(bool Value);
    bool ShowPickInfo() const { return FShowPickInfo; }
    void SetShowPickInfo(bool Value) { FShowPickInfo = Value; }
    uint32_t PickedColor() const { return FPickedColor; }
    // Where the last pick was, in whole picture pixels.
    const TvxPoint& PickedPixel() const { return FPickedPixel; }
    TvxBitmap32* PickSample() const { return FPickSample; }
    const TvxPoint& MousePos() const { return FMousePos; }
    bool PreviewPending() const { return FPreviewPending; }
    TCursor SavedCursor() const { return FSavedCursor; }

    const TNotifyEvent& OnRemoveArea() const { return FOnRemoveArea; }
    void SetOnRemoveArea(TNotifyEvent Value) { FOnRemoveArea = std::move(Value); }
    const TNotifyEvent& OnAreasModified() const { return FOnAreasModified; }
    void SetOnAreasModified(TNotifyEvent Value) { FOnAreasModified = std::move(Value); }
    const TvxCaptionSelectEvent& OnCaptionSelect() const { return FOnCaptionSelect; }
    void SetOnCaptionSelect(TvxCaptionSelectEvent Value) { FOnCaptionSelect = std::move(Value); }
    const TvxColorPickEvent& OnColorPick() const { return FOnColorPick; }
    void SetOnColorPick(TvxColorPickEvent Value) { FOnColorPick = std::move(Value); }

    virtual void DoColorPick(uint32_t Color);
    virtual void SelectCaption(TvxImage32Caption* Caption);
    virtual void DoAreasModified();
    virtual void LayoutRecipeBadge();

private:
    std::vector<TvxImage32Caption*> CaptionList() const;
    void ApplyCaptionModeToCaptions();
    void FadeBadgeIn();
    // The viewer holding this image's box runs an overlay edit: the badge stays hidden.
    bool ViewerInOverlayMode() const;
    void RecipeBadgeEnter();
    void RecipeBadgeLeave();
    // The pick values next to the pointer.
    void PaintPickInfo();

    TvxImage32Captions* FCaptions = nullptr; // owned
    bool FCaptionMode = false;
    TCursor FSavedCursor = 0;
    bool FShowAreas = false;
    TvxImage32Areas* FAreas = nullptr; // owned
    bool FShowRecipeBadge = false;
    TvxRectangle* FRecipeBadge = nullptr; // owned child
    uint8_t FPickMode = 0;
    bool FPicking = false;
    bool FShowPickInfo = true;
    uint32_t FPickedColor = 0;
    TvxPoint FPickedPixel{};
    TvxBitmap32* FPickSample = nullptr; // owned
    TvxPoint FMousePos{-1, -1};
    bool FPreviewPending = false;
    TNotifyEvent FOnRemoveArea, FOnAreasModified;
    TvxCaptionSelectEvent FOnCaptionSelect;
    TvxColorPickEvent FOnColorPick;
};

} // namespace zf
