#pragma once
// TvxImage32Viewer: the complete picture viewer of the vector scene: one image box filling the control, a
// controls bar along the bottom that can hide itself, a loupe, previous and next arrows at the sides, a check
// mark in the top-right corner, a fading zoom message, a "Quick Select" call-out and a keyboard map. It
// exposes the shown picture's rating, bookmark, colour label, check and sync state, remembers the bar's
// choices under "Defaults" and forwards overlay requests to the box.
//
// A base class: a host derives from it, answers IsFirst and IsLast and fills the navigation, full-screen,
// slide-show, face-detection and full-size hooks it supports.

#include "controls/unit_services.h"
#include "vector/scene/control.h"
#include "viewer/image32.h"
#include "viewer/image_box.h"

namespace zf {

class TvxCaptionedImage32;
class TvxImage32Area;
class TvxImage32Controls;
class TvxLoupe;
class TvxMacCallOut;
class TvxMacLabel;
class TvxMacPath;
class TvxMacStringPopup;
class TvxPathData;
class TvxTimer;

enum TvxImage32ViewerMode : uint8_t { ivvPreview, ivvFullScreen, ivvSlideShow, ivvLightTable };
ZF_ENUM_NAMES(TvxImage32ViewerMode, "ivvPreview", "ivvFullScreen", "ivvSlideShow", "ivvLightTable")
enum TvxImage32ViewerOption : uint8_t {
    ivoShowBackGround, ivoShowControls, ivoShowNavigation, ivoShowHistogram, ivoShowInfoPanel, ivoShowVersions,
    ivoShowCheck
};
ZF_ENUM_NAMES(TvxImage32ViewerOption, "ivoShowBackGround", "ivoShowControls", "ivoShowNavigation",
              "ivoShowHistogram", "ivoShowInfoPanel", "ivoShowVersions", "ivoShowCheck")
using TvxImage32ViewerOptions = Set<TvxImage32ViewerOption>;

class TvxImage32Viewer : public TvxControl {
    ZF_CLASS(TvxImage32Viewer, TvxControl)
public:
    using TvxControl::TvxControl;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetVisible(bool Value) override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void KillFocus() override;
    void Realign() override;
    void AfterPaint() override;

    // --- the picture and the box ---
    TvxImage32Box* Box() const { return FBox; }
    TvxImage32* Image() const { return FBox ? FBox->Image() : nullptr; }
    TvxBitmap32* Bitmap() const { return FBitmap; }
    // Attached by reference; an open loupe closes.
    void SetBitmap(TvxBitmap32* Value);
    float BitmapScale() const { return FBox ? FBox->BitmapScale() : 1.0f; }
    void SetBitmapScale(float Value);
    void FitImage();
    TvxBrush* BackgroundFill() const { return FBox->BackgroundFill(); }
    void SetBackgroundFill(TvxBrush* Value) { FBox->SetBackgroundFill(Value); }
    TvxBrush* BackgroundStroke() const { return FBox->BackgroundStroke(); }
    void SetBackgroundStroke(TvxBrush* Value) { FBox->SetBackgroundStroke(Value); }
    float BackgroundStrokeThickness() const { return FBox->BackgroundStrokeThickness(); }
    void SetBackgroundStrokeThickness(float Value) { FBox->SetBackgroundStrokeThickness(Value); }
    TvxGridRule GridRule() const;
    void SetGridRule(TvxGridRule Value);
    bool ShowGrid() const;
    void SetShowGrid(bool Value);
    bool ShowSharpened() const;
    void SetShowSharpened(bool Value);
    bool MouseScaling() const { return FBox->MouseScaling(); }
    void SetMouseScaling(bool Value) { FBox->SetMouseScaling(Value); }
    TvxImageWrap WrapMode() const { return FBox->WrapMode(); }
    void SetWrapMode(TvxImageWrap Value) { FBox->SetWrapMode(Value); }
    // The box's image, which carries the captions and the areas.
    TvxCaptionedImage32* CaptionedImage() const;
    // Whether the image shows its areas (the bar's areas item).
    bool ShowAreas() const;
    void SetShowAreas(bool Value);

    // --- options, modes and marks ---
    TvxImage32ViewerOptions Options() const { return FOptions; }
    void SetOptions(TvxImage32ViewerOptions Value);
    TvxImage32ViewerMode ViewMode() const { return FViewMode; }
    void SetViewMode(TvxImage32ViewerMode Value) { FViewMode = Value; }
    TvxImage32Controls* ImageControls() const { return FControls; }
    int32_t Assignments() const;
    void SetAssignments(int32_t Value);
    TvxColorLabelColor ColorLabel() const;
    void SetColorLabel(TvxColorLabelColor Value);
    int32_t Rating() const;
    void SetRating(int32_t Value);
    bool IsBookmarked() const;
    void SetIsBookmarked(bool Value);
    bool IsChecked() const { return FIsChecked; }
    bool IsSynced() const;
    void SetIsSynced(bool Value);
    bool OverlayMode() const { return FOverlayMode; }
    bool ShowLoupe() const { return FLoupeOn; }
    void SetShowLoupe(bool On);
    TvxLoupe* Loupe() const { return FLoupe; }
    bool PointerOverCheck() const { return FOverCheck; }
    const TvxRect& CheckRect() const { return FCheckRect; }
    TvxMacLabel* MessageLabel() const { return FMessage; }
    TvxMacPath* RightArrow() const { return FRightArrow; }
    TvxMacPath* LeftArrow() const { return FLeftArrow; }
    TvxMacCallOut* QuickSelect() const { return FQuickSelect; }

    // --- operations, in the order a derived viewer sees them ---
    virtual void PaintCheck();
    virtual void LayoutControls();
    virtual void ToggleFullScreen();
    virtual void MenuCreated(TvxMacStringPopup* Popup);
    virtual std::string GetZoomText();
    virtual bool IsFirst() = 0;
    virtual bool IsLast() = 0;
    virtual void SetIsChecked(bool Value);
    virtual void DoCaptionSelect(TObject* Caption);
    virtual void DoChange();
    virtual void DoCheckChanged();
    virtual void LoadFullSize() {}
    virtual void Next() {}
    virtual void Previous() {}
    virtual void DoScaleChanged();
    virtual void DoScrollChanged();
    virtual void First() {}
    virtual void Last() {}
    virtual void MoveBy(int Step) { (void)Step; }
    virtual void DoAutoHide();
    // A new area on the image when it shows areas (nullptr otherwise); editing starts when asked and allowed.
    virtual TvxImage32Area* AddArea(bool StartEditing);
    virtual void DetectFaceAreas() {}
    virtual void AreaAdded(TvxImage32Area* Area) { (void)Area; }
    virtual void DoRatingChanged();
    virtual void DoRecipeOnOff();
    virtual void DoColorLabelChanged();
    virtual void DoBookmarkChanged();
    virtual void PlaceQuickSelect();
    virtual void StartSlideShow() {}
    virtual void DoLoupeChanged();
    virtual void DoDimLight();
    virtual void DoOptionsChanged();
    // The box reported an area removed from the image.
    virtual void AreaRemoved(TvxImage32Area* Area) { (void)Area; }
    virtual void EnterFullScreen(int Kind) { (void)Kind; }
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void LeaveFullScreen() {}
    virtual void DoCommand(int Command);
    virtual void FreeOverlays();
    virtual void EnterOverlayMode();
    virtual void ShowCropLayer(const TvxRect& Rect);
    virtual void ShowStraightenLayer(float Angle);
    virtual void ShowMarkerLayer(TvxImage32Markers* Markers, TClass MarkerClass);
    virtual void ShowMessage(const std::string& Text, float Delay);

    // --- events ---
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    void SetOnCaptionSelect(TNotifyEvent Value) { FOnCaptionSelect = std::move(Value); }
    void SetOnAutoHide(TNotifyEvent Value) { FOnAutoHide = std::move(Value); }
    void SetOnCheckChanged(TNotifyEvent Value) { FOnCheckChanged = std::move(Value); }
    void SetOnBookmarkChanged(TNotifyEvent Value) { FOnBookmarkChanged = std::move(Value); }
    void SetOnColorLabelChanged(TNotifyEvent Value) { FOnColorLabelChanged = std::move(Value); }
    void SetOnRatingChanged(TNotifyEvent Value) { FOnRatingChanged = std::move(Value); }
    void SetOnRecipeOnOff(TNotifyEvent Value) { FOnRecipeOnOff = std::move(Value); }
    void SetOnScaleChanged(TNotifyEvent Value) { FOnScaleChanged = std::move(Value); }
    void SetOnScrollChanged(TNotifyEvent Value) { FOnScrollChanged = std::move(Value); }
    void SetOnDimLight(TNotifyEvent Value) { FOnDimLight = std::move(Value); }
    void SetOnLoupeChanged(TNotifyEvent Value) { FOnLoupeChanged = std::move(Value); }
    const TNotifyEvent& OnOptionsChanged() const { return FOnOptionsChanged; }
    void SetOnOptionsChanged(TNotifyEvent Value) { FOnOptionsChanged = std::move(Value); }

private:
    void ScaleChanged();
    void UpdateArrow(TvxMacPath* Arrow, bool Near, bool AtEnd);
    // The bar's hover zone: its place grown 8c sideways and 20c upwards.
    bool InBarZone(const TvxPoint& P) const;
    void ToggleItems(uint32_t Bits);
    void ShowOrHideBar(bool Show);
    // Caption mode or picking: the presses and keys are the image's.
    bool ImageBusy() const;

    TvxImage32Box* FBox = nullptr;
    TvxBitmap32* FBitmap = nullptr; // not owned
    TvxImage32Controls* FControls = nullptr;
    TvxLoupe* FLoupe = nullptr;
    TvxMacLabel* FMessage = nullptr;
    TvxMacPath* FRightArrow = nullptr;
    TvxMacPath* FLeftArrow = nullptr;
    TvxPathData* FCheckPath = nullptr; // owned
    TvxMacCallOut* FQuickSelect = nullptr;
    TvxTimer* FDblClickTimer = nullptr;
    TvxImage32ViewerOptions FOptions;
    TvxImage32ViewerMode FViewMode = ivvPreview;
    bool FIsChecked = false;
    bool FInside = false, FOverRight = false, FOverLeft = false, FOverBar = false, FOverCheck = false;
    bool FSpaceHeld = false;
    bool FLoupeOn = false;
    bool FOverlayMode = false;
    TvxRect FRightRect{}, FLeftRect{}, FCheckRect{}, FBarZone{};
    TNotifyEvent FOnChange, FOnCaptionSelect, FOnAutoHide, FOnCheckChanged, FOnBookmarkChanged,
        FOnColorLabelChanged, FOnRatingChanged, FOnRecipeOnOff, FOnScaleChanged, FOnScrollChanged, FOnDimLight,
        FOnLoupeChanged, FOnOptionsChanged;
};

} // namespace zf
