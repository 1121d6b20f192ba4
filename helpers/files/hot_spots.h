#pragma once
// Hot spots: clickable regions laid over a picture view. A hot spot is a rectangle in its own units,
// anchored to the edges or the centre of a view rectangle, scaled with the view's zoom and optionally turned
// by an angle; TLVHotSpots answers which hot spot lies under a point (the last added, drawn on top, wins).
// Drawing, cursors, hints, clicks and dragging belong to the viewer's hot-spot layer, which reads the other
// properties and raises the other events. Bitmaps and the popup menu are referenced, never owned.

#include <functional>

#include "framework/xom_class.h"
#include "helpers/colors.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/point_rect.h"

namespace zf {

class TList;
class TLvHotSpot;

using TAlignSet = Set<TAlign>;
enum THsDrawStyle { hdsNormal, hdsStretched, hdsTiledXY, hdsTiledX, hdsTiledY };
ZF_ENUM_NAMES(THsDrawStyle, "hdsNormal", "hdsStretched", "hdsTiledXY", "hdsTiledX", "hdsTiledY")
enum TLVHotSpotClickType { hctMouseDown, hctMouseUp };
ZF_ENUM_NAMES(TLVHotSpotClickType, "hctMouseDown", "hctMouseUp")
enum THsActiveKind { hakSelected, hakUnselected };
ZF_ENUM_NAMES(THsActiveKind, "hakSelected", "hakUnselected")
using THsActiveKinds = Set<THsActiveKind>;

// Graphics, canvases, bitmaps and menus of the viewer are passed as the objects they are.
using THsNotifyEvent = std::function<void(TLvHotSpot* AHotSpot, TObject* Sender)>;
using THsRequestGraphicEvent = std::function<void(TLvHotSpot* AHotSpot, TObject* Sender, TObject*& AGraphic)>;
using THsRequestCursorEvent = std::function<void(TLvHotSpot* AHotSpot, TObject* Sender, TCursor& ACursor)>;
using THsCustomDrawEvent =
    std::function<void(TLvHotSpot* AHotSpot, TObject* Sender, TObject* ACanvas, TRect ARect)>;
using THsNotifyCancelEvent = std::function<void(TLvHotSpot* AHotSpot, TObject* Sender, bool& ACancel)>;
using THsMouseEvent =
    std::function<void(TLvHotSpot* AHotSpot, lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y)>;
using THsMouseMoveEvent = std::function<void(TLvHotSpot* AHotSpot, lcl::TShiftState Shift, int X, int Y)>;
using THsRectEvent = std::function<void(TLvHotSpot* AHotSpot, TObject* Sender, TRect& ARect)>;

class TLvHotSpot : public TXOMObject {
    ZF_CLASS(TLvHotSpot, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    // --- geometry: View is the rectangle the hot spot is placed in, Scale the zoom in percent ---
    // Where the hot spot lies before any turn; OnHotRectCalculate may change the result.
    virtual TRect CalcHotRect(const TRect& View, double Scale);
    // The four corners turned by Angle (counter-clockwise on screen) and their bounds.
    virtual TRect CalcPolygon(const TRect& View, TPoint (&Corners)[4], double Scale);
    // CalcHotRect without a turn, else the bounds of CalcPolygon.
    virtual TRect CalcBoundsRect(const TRect& View, double Scale);
    virtual void DoHotRectCalculate(TRect& Rect);
    // Half-open hit tests (left and top inside, right and bottom outside); never for a disabled hot spot.
    // ContainsPoint never finds a turned one; BoundsContainPoint finds it by its bounds.
    bool ContainsPoint(const TRect& View, TPoint Point, double Scale);
    bool BoundsContainPoint(const TRect& View, TPoint Point, double Scale);
    // Not when OnCanDraw cancels.
    bool CanDraw();

    // --- properties ---
    int HotID() const { return FHotID; }
    void SetHotID(int value) { FHotID = value; }
    int Left() const { return FRect.Left; }
    void SetLeft(int value); // moves the rectangle
    int Top() const { return FRect.Top; }
    void SetTop(int value);
    int Width() const { return FRect.Right - FRect.Left; }
    void SetWidth(int value) { FRect.Right = FRect.Left + value; }
    int Height() const { return FRect.Bottom - FRect.Top; }
    void SetHeight(int value) { FRect.Bottom = FRect.Top + value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value) { FCursor = value; }
    TAlignSet Alignment() const { return FAlignment; }
    void SetAlignment(TAlignSet value) { FAlignment = value; }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value) { FEnabled = value; }
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value) { FVisible = value; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    double Tag2() const { return FTag2; }
    void SetTag2(double value) { FTag2 = value; }
    bool Fixed() const { return FFixed; }
    void SetFixed(bool value) { FFixed = value; }
    double Angle() const { return FAngle; }
    void SetAngle(double value) { FAngle = value; }
    bool PrivateHandling() const { return FPrivateHandling; }
    void SetPrivateHandling(bool value) { FPrivateHandling = value; }
    TObject* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TObject* value) { FPopupMenu = value; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value) { FBorderWidth = value < 0 ? 0 : value; }
    TGraphicsColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TGraphicsColor value) { FBorderColor = value; }
    bool Hollow() const { return FHollow; }
    void SetHollow(bool value) { FHollow = value; }
    bool Hover() const { return FHover; }
    void SetHover(bool value) { FHover = value; }
    bool Static() const { return FStatic; }
    void SetStatic(bool value) { FStatic = value; }
    TObject* Bitmap() const { return FBitmaps[0]; }
    void SetBitmap(TObject* value) { FBitmaps[0] = value; }
    TObject* SelectedBitmap() const { return FBitmaps[1]; }
    void SetSelectedBitmap(TObject* value) { FBitmaps[1] = value; }
    TObject* HighlightBitmap() const { return FBitmaps[2]; }
    void SetHighlightBitmap(TObject* value) { FBitmaps[2] = value; }
    TObject* SelectedHighlightBitmap() const { return FBitmaps[3]; }
    void SetSelectedHighlightBitmap(TObject* value) { FBitmaps[3] = value; }
    TObject* DisabledBitmap() const { return FBitmaps[4]; }
    void SetDisabledBitmap(TObject* value) { FBitmaps[4] = value; }
    THsDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(THsDrawStyle value) { FDrawStyle = value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    const std::string& HintText() const { return FHintText; }
    void SetHintText(const std::string& value) { FHintText = value; }
    double BitmapScaleFactor() const { return FBitmapScaleFactor; }
    void SetBitmapScaleFactor(double value) { FBitmapScaleFactor = value; }
    TLVHotSpotClickType ClickType() const { return FClickType; }
    void SetClickType(TLVHotSpotClickType value) { FClickType = value; }
    THsActiveKinds ActiveKinds() const { return FActiveKinds; }
    void SetActiveKinds(THsActiveKinds value) { FActiveKinds = value; }

    // --- events ---
    THsNotifyEvent OnClick;
    THsRequestGraphicEvent OnRequestGraphic;
    THsRequestCursorEvent OnRequestCursor;
    THsCustomDrawEvent OnCustomDraw;
    THsNotifyCancelEvent OnCanDraw;
    THsNotifyCancelEvent OnIsEnabled;
    THsMouseEvent OnMouseDown;
    THsMouseEvent OnMouseUp;
    THsMouseMoveEvent OnMouseMove;
    THsNotifyEvent OnGetHintText;
    THsRectEvent OnHotRectCalculate;

private:
    // A stored value at the zoom: v / 100 * Scale, halves to even; unscaled hot spots ignore the zoom.
    int Scale(int value, double scale) const;

    int FHotID = 0;
    TRect FRect{0, 0, 0, -1};
    TCursor FCursor = -21; // the hand
    TAlignSet FAlignment;
    bool FEnabled = true;
    bool FVisible = true;
    bool FScaled = true;
    int FTag = 0;
    double FTag2 = 0;
    bool FFixed = false;
    double FAngle = 0;
    bool FPrivateHandling = false;
    TObject* FPopupMenu = nullptr;
    int FBorderWidth = 0;
    TGraphicsColor FBorderColor = clHotLight;
    bool FHollow = false;
    bool FHover = false;
    bool FStatic = false;
    TObject* FBitmaps[5] = {};
    THsDrawStyle FDrawStyle = hdsNormal;
    std::string FCaption;
    std::string FHintText;
    double FBitmapScaleFactor = 1.0;
    TLVHotSpotClickType FClickType = hctMouseDown;
    THsActiveKinds FActiveKinds{hakSelected, hakUnselected};
};

class TLVHotSpots : public TXOMClass {
    ZF_CLASS(TLVHotSpots, TXOMClass)
public:
    explicit TLVHotSpots(TPersistent* owner = nullptr, const std::string& name = "HotSpots");

    TLvHotSpot* Items(int index) const override;
    TLvHotSpot* Add() override;
    // Kept for the viewer; the searches below do not consult it.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    // Every hot spot whose ContainsPoint holds, topmost first; false (and nothing added) without a list.
    virtual bool HotSpotsAt(const TRect& View, TPoint Point, TList* List, double Scale);
    virtual TLvHotSpot* HotSpotAt(const TRect& View, TPoint Point, double Scale);
    virtual TLvHotSpot* HotSpotAtBounds(const TRect& View, TPoint Point, double Scale);
    // Names compared without regard to case.
    virtual TLvHotSpot* HotSpotByName(const std::string& Name);

private:
    bool FEnabled = true;
};

} // namespace zf
