/*
 * Keeps one picture's size, scroll position and mouse handling in step with a single scale,
 * FBitmapScale. Fitting, wheel steps and the dynamic click all change it through SetBitmapScale,
 * and GetContentBounds sizes and centres the image control from it. A zoom about a point has a
 * fixed order: UpdateAnchor at the old scale, SetBitmapScale, then ScrollToAnchor at the new one.
 * FScaling stops the realign caused by a scale change from fitting again, and FFitted records
 * whether the scale came from a fit. The image control takes no hits itself, so the box translates
 * mouse input and hands it on.
 */
#include "viewer/image_box.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "imaging/bitmap32.h"
#include "vector/controls/tracks.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/scene_gesture.h"
#include "vector/scene/shapes.h"
#include "viewer/captioned_image.h"
#include "viewer/crop_layer.h"
#include "viewer/image32.h"
#include "viewer/image32_viewer.h"
#include "viewer/image_areas.h"
#include "viewer/marker_layer.h"
#include "viewer/straighten_layer.h"

namespace zf {

// The defaults for the scale, mouse and background flags repeat the field initialisers in the
// class; change both together. WrapMode and ShowSharpened have no field here and are read from the
// image control.
ZF_PUBLISHED(TvxImage32Box) {
    using T = TvxImage32Box;
    c.Property("AutoScale", &T::AutoScale, &T::SetAutoScale).Default(false);
    c.Property("BitmapScale", &T::BitmapScale, &T::SetBitmapScale).Default(1.0f);
    c.Property("ShowBackground", &T::ShowBackground, &T::SetShowBackground).Default(false);
    c.Property("ShowSharpened", &T::ShowSharpened, &T::SetShowSharpened).Default(false);
    c.Property("MouseScaling", &T::MouseScaling, &T::SetMouseScaling).Default(true);
    c.Property("MouseMode", &T::MouseMode, &T::SetMouseMode).Default(immDynaClick);
    c.Property("WrapMode", &T::WrapMode, &T::SetWrapMode).Default(vxImageStretch);
    c.Property("BackgroundStrokeThickness", &T::BackgroundStrokeThickness, &T::SetBackgroundStrokeThickness);
    c.Property("OnScaleChange", &T::OnScaleChange, &T::SetOnScaleChange);
    c.Property("OnScrollChange", &T::OnScrollChange, &T::SetOnScrollChange);
}

namespace {

// Factors, not percentages: 0.01 is 1 % and 100 is 10000 %.
constexpr float MinScale = 0.01f, MaxScale = 100;
// For the zoom only the sign counts: MouseWheel moves one step whatever the size. The number
// itself still reaches the broadcast and the inherited handler.
constexpr int ZoomStepDelta = 1600;

} // namespace

TvxImage32Box::TvxImage32Box(TComponent* AOwner) : TvxScrollBox(AOwner) {
    SetResource("framedscrollboxstyle");
    SetClipChildren(true);
    SetMouseTracking(true);
    Padding()->SetRect({-2, 0, -2, 0});

    // The shape holds the background's fill, stroke and corner settings, which Paint reads to draw
    // the backdrop itself.
    FBackground = Create<TvxRectangle>(this);
    FBackground->SetVisible(false);
    FBackground->SetHitTest(false);
    FBackground->SetLocked(true);
    FBackground->SetStored(false);
    FBackground->SetCanClipped(true);
    FBackground->Fill()->SetStyle(vxBrushNone);
    AddObject(FBackground);

    // CaptionedImage casts FImage statically to this class, so nothing but a TvxCaptionedImage32
    // may be created here.
    FImage = Create<TvxCaptionedImage32>(this);
    // With hit testing off the mouse goes to the box, which zooms and scrolls and passes on to the
    // image what concerns it.
    FImage->SetHitTest(false);
    FImage->SetLocked(true);
    FImage->SetStored(false);
    FImage->SetCanClipped(true);
    FImage->SetWrapMode(vxImageStretch);
    AddObject(FImage);
    // The content size follows the picture.
    FImage->SetOnChange([this](TObject*) { Realign(); });
    auto forward = [this](TObject*, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
        ForwardKeyToOverlay(Key, KeyChar, Shift);
    };
    // A key that lands on the image or the background is offered to the overlay just as one that
    // lands on the box.
    FImage->SetOnKeyDown(forward);
    FBackground->SetOnKeyDown(forward);
    HookCaptionedImage(true);
}

// Takes the box apart in a fixed order: outside handlers go first so that the later steps call
// nobody, then the overlays while the image that parents them still exists, then the inherited
// teardown.
void TvxImage32Box::BeforeDestruction() {
    FOnChange = nullptr;
    FOnScaleChange = nullptr;
    FOnScrollChange = nullptr;
    FOnWBPointSelect = nullptr;
    HookCaptionedImage(false);
    FreeOverlays();
    if (FImage) {
        // The handlers capture this box; a change reported by the image during teardown would
        // otherwise call Realign on it.
        FImage->SetOnChange(nullptr);
        FImage->SetOnKeyDown(nullptr);
    }
    if (FBackground) FBackground->SetOnKeyDown(nullptr);
    // The children go with the inherited teardown: the image and the background among them.
    TvxScrollBox::BeforeDestruction();
    // Cleared only after the inherited call, so that methods which test these pointers return
    // early if called later.
    FImage = nullptr;
    FBackground = nullptr;
}

// --- the picture and its scale ------------------------------------------------------------------------------

TvxBitmap32* TvxImage32Box::Bitmap() const { return FImage ? FImage->Bitmap32() : nullptr; }

// Without AutoScale the current scale is kept, so a new picture may appear at the zoom of the
// previous one.
void TvxImage32Box::SetBitmap(TvxBitmap32* Value) {
    if (!FImage) return;
    FImage->SetBitmap32(Value);
    if (FAutoScale) FitImage();
}

// The single place that changes FBitmapScale. The image is realigned at the new scale before
// listeners hear of it, and the areas are laid out last, when the image has its new size.
void TvxImage32Box::SetBitmapScale(float Scale) {
    if (!FScalingAllowed) return;
    // Holds FScaling true until the method is left, by an exception too. Realign below would
    // otherwise call FitImage under AutoScale, which comes back here without end.
    struct TFlag {
        bool& F;
        explicit TFlag(bool& AF) : F(AF) { F = true; }
        ~TFlag() { F = false; }
    } scaling(FScaling);
    // Out-of-range requests are pulled to the nearest limit: 0 becomes 0.01 and 250 becomes 100.
    FBitmapScale = std::clamp(Scale, MinScale, MaxScale);
    if (FImage) FImage->Repaint();
    Realign();
    DoScaleChange();
    if (!ScrollBarsVisible()) Centre();
    // A scale set directly is no longer a fit. FitImage and MouseUp therefore write FFitted after
    // this call, never before it.
    FFitted = false;
    if (TvxCaptionedImage32* image = CaptionedImage(); image && image->Areas()) image->Areas()->LayoutAll();
}

// Turns the ratio from vxFitRect into a scale of at most 1: a ratio of 4, a picture four times too
// large, gives 0.25, while 0.5 gives 1 and the picture is not enlarged.
float TvxImage32Box::BestFitScale() {
    TvxBitmap32* bitmap = Bitmap();
    // An empty or 1 x 1 bitmap counts as no picture. The product is taken in 64 bits because 50000
    // x 50000 is 2.5 billion, beyond a signed 32-bit integer.
    if (!bitmap || int64_t(bitmap->Width()) * bitmap->Height() <= 1) return 1;
    const float W = float(bitmap->Width()), H = float(bitmap->Height());
    // Until the style supplies its content area, the whole box stands in for the view.
    const TvxRect view = FStyleContent ? FStyleContent->LocalRect() : LocalRect();
    auto fit = [](TvxRect r, const TvxRect& space) {
        const float ratio = vxFitRect(r, space);
        return ratio >= 1 ? 1 / ratio : 1.0f;
    };
    // One pixel of slack either way. With a bar enabled the picture is counted one pixel larger,
    // 100 x 100 as 101 x 101; without bars the view loses one pixel on each side, so a width of
    // 100 counts as 98.
    const bool barsOn = (FVScrollBar && FVScrollBar->Enabled()) || (FHScrollBar && FHScrollBar->Enabled());
    if (barsOn) return fit({0, 0, W + 1, H + 1}, view);
    return fit({0, 0, W, H}, vxInflatedRect(view, -1, -1));
}

void TvxImage32Box::FitImage() {
    if (!Bitmap()) return;
    // The view is measured from the styled content, so the style is applied before the scale is
    // worked out.
    if (!FContent) ApplyStyle();
    SetBitmapScale(BestFitScale());
    // Must follow SetBitmapScale, which clears the flag.
    FFitted = true;
    // A fit made while the button is held replaces the scale saved by the press, so the release
    // returns to the new fit and not to the old scale.
    FSavedScale = FBitmapScale;
    FSavedFitted = true;
}

// Switching it off leaves the scale where it is.
void TvxImage32Box::SetAutoScale(bool Value) {
    FAutoScale = Value;
    if (Value) FitImage();
}

// Runs through MouseWheel, so the scale stays put while MouseScaling is off. The anchor is the
// current pointer position, even when a button or menu asked for the step.
void TvxImage32Box::ZoomIn() {
    bool handled = false;
    MouseWheel({}, ZoomStepDelta, handled);
}

void TvxImage32Box::ZoomOut() {
    bool handled = false;
    MouseWheel({}, -ZoomStepDelta, handled);
}

TvxImageWrap TvxImage32Box::WrapMode() const { return FImage ? FImage->WrapMode() : vxImageStretch; }

void TvxImage32Box::SetWrapMode(TvxImageWrap Value) {
    if (FImage) FImage->SetWrapMode(Value);
}

bool TvxImage32Box::ShowSharpened() const { return FImage && FImage->ShowSharpened(); }

void TvxImage32Box::SetShowSharpened(bool Value) {
    if (FImage) FImage->SetShowSharpened(Value);
}

TvxRect TvxImage32Box::GetContentBounds() {
    if (!FImage) return TvxScrollBox::GetContentBounds();
    TvxBitmap32* bitmap = Bitmap();
    if (bitmap && int64_t(bitmap->Width()) * bitmap->Height() > 1)
        FImage->SetBounds(0, 0, float(bitmap->Width()) * FBitmapScale, float(bitmap->Height()) * FBitmapScale);
    else
        FImage->SetBounds(0, 0, Width() / 2, Height() / 2);
    // Each axis is decided alone, starting from the 0 set above: a tall, narrow picture is centred
    // across but stays at the top. With a view 501 wide and an image 200 wide, 150.5 rounds to
    // 150.
    if (FContent && FStyleContent) {
        // A picture smaller than the view sits in its middle, on whole pixels (halves to even).
        if (FImage->Width() < FStyleContent->Width())
            FImage->Position()->SetX(float(std::nearbyint((FStyleContent->Width() - FImage->Width()) / 2)));
        if (FImage->Height() < FStyleContent->Height())
            FImage->Position()->SetY(float(std::nearbyint((FStyleContent->Height() - FImage->Height()) / 2)));
    }
    return FImage->ParentedRect();
}

// Stores the picture point under BoxPoint in a form that does not depend on the scale. At scale
// 0.5 a point 50 into the image gives 50 / 0.005 = 10000, which is picture pixel 100 times 100. It
// must run before the scale changes, since it divides by the current one.
void TvxImage32Box::UpdateAnchor(const TvxPoint& BoxPoint) {
    if (!FImage || FBitmapScale == 0) return;
    const TvxPoint local = FImage->AbsoluteToLocal(LocalToAbsolute(BoxPoint));
    FZoomAnchor = {local.X / (FBitmapScale / 100), local.Y / (FBitmapScale / 100)};
}

// The second half of a zoom about a point. Without visible bars there is nothing to scroll, and
// SetBitmapScale has already centred the picture.
void TvxImage32Box::ScrollToAnchor(const TvxPoint& P) {
    if (!ScrollBarsVisible() || !Bitmap() || !Scene() || !FImage) return;
    // Where the anchor lies now, in box coordinates; the bars move the content by the difference.
    const TvxPoint target{FBitmapScale * FZoomAnchor.X / 100, FBitmapScale * FZoomAnchor.Y / 100};
    // With an anchor of 10000 at scale 1 the target is 100 within the image. If that now lies at
    // 260 in the box and P.X is 200, the horizontal bar moves on by 60.
    const TvxPoint now = AbsoluteToLocal(FImage->LocalToAbsolute(target));
    // Whole pixels: a picture at 100 % stays pixel for pixel.
    if (FHScrollBar && FHScrollBar->Visible())
        FHScrollBar->SetValue(std::round(FHScrollBar->Value() + now.X - P.X));
    if (FVScrollBar && FVScrollBar->Visible())
        FVScrollBar->SetValue(std::round(FVScrollBar->Value() + now.Y - P.Y));
}

// Sends the named values together with the current bar positions; nothing goes out while the box
// is being updated. The data element is released when the method returns.
void TvxImage32Box::Broadcast(const std::string& Command,
                              const std::vector<std::pair<std::string, Variant>>& Values) {
    if (IsUpdating()) return;
    Owned<TcvElement> data(Create<TcvElement>());
    for (const auto& [name, value] : Values) data->SetProp(name, value);
    if (FHScrollBar) data->SetProp("HScroll", Variant(double(FHScrollBar->Value())));
    if (FVScrollBar) data->SetProp("VScroll", Variant(double(FVScrollBar->Value())));
    PublicBroadcast(this, Command, data.get());
}

// --- input --------------------------------------------------------------------------------------------------

void TvxImage32Box::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    // The zoom order matters here: anchor, scale, broadcast, scroll. The broadcast goes out before
    // ScrollToAnchor, so its HScroll and VScroll are the values from before the anchor is brought
    // back under the pointer.
    if (FMouseScaling && FImage) {
        // Three decimals first: 0.37 x 100 must count as 37, not 36.99.
        const double p = std::round(double(FBitmapScale) * 100 * 1000) / 1000;
        // Rounds in the direction of travel: from 66.7 % a step down starts at 66 and a step up at
        // 67. A delta of 0 counts as down.
        const int percent = WheelDelta < 1 ? GetPrevZoomScale(int(std::floor(p))) : GetNextZoomScale(int(std::ceil(p)));
        // Kept because Handled is set below, while the broadcast reports the value the caller
        // passed in.
        const bool incoming = Handled;
        const TvxPoint mouse = MouseCursorPos();
        // While the left button is held the anchor already taken stays in force.
        if (!FPressed) UpdateAnchor(mouse);
        SetBitmapScale(float(percent) / 100);
        Broadcast("ImageMouseWheel", {{"WheelDelta", Variant(WheelDelta)}, {"Handled", Variant(incoming)}});
        ScrollToAnchor(mouse);
        if (FBackground) {
            // The background covers the image or the box less its padding, whichever is larger in
            // each direction.
            FBackground->SetBounds(0, 0, std::max(FImage->Width(), Width() - FBackground->Padding()->Left() -
                                                                        FBackground->Padding()->Right()),
                                   std::max(FImage->Height(), Height() - FBackground->Padding()->Top() -
                                                                          FBackground->Padding()->Bottom()));
        }
        Handled = true;
    }
    // The inherited handler runs after a zoom too, but then finds Handled already true.
    TvxScrollBox::MouseWheel(Shift, WheelDelta, Handled);
}

// A left press has one of three outcomes: the image takes it, it starts the dynamic click, or it
// only records the current scale.
void TvxImage32Box::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseDown(Button, Shift, X, Y);
    if (TvxCaptionedImage32* image = CaptionedImage(); image && image->Areas()) image->Areas()->EndEditing();
    // The second press of a double click stops here, so it neither zooms nor sets FPressed.
    if (Button != mbLeft || Shift.Contains(ssDouble) || !Bitmap() || !Scene()) return;
    FPressed = true;
    const TvxPoint P{X, Y};
    const TvxPoint onImage = FImage->AbsoluteToLocal(LocalToAbsolute(P));
    const bool straightening = FStraightenLayer && FStraightenLayer->Visible();
    const bool overCheck = Viewer() && Viewer()->PointerOverCheck();
    // In caption mode and while picking the press is the image's, never a zoom.
    if (ImageTakesPresses()) {
        FImage->MouseDown(Button, Shift, onImage.X, onImage.Y);
    } else if (FMouseMode == immDynaClick && FBitmapScale < 1 && !straightening && !overCheck &&
        vxPtInRect(onImage, FImage->LocalRect())) {
        // Capture keeps the release coming to the box when the pointer has left it; that release
        // is what brings the old scale back.
        Capture();
        FPressPoint = P;
        // Taken at the reduced scale, before SetBitmapScale(1) changes what the same box point
        // means.
        UpdateAnchor(P);
        // Saved for MouseUp: a picture fitted at 0.25 goes to 1 while held, then back to 0.25 and
        // fitted again.
        FSavedScale = FBitmapScale;
        FSavedFitted = FFitted;
        FDynaClick = true;
        SetBitmapScale(1);
        Broadcast("ImageDynaMouse", {{"MouseButton", Variant(0)}, {"X", Variant(double(X))}, {"Y", Variant(double(Y))}});
        ScrollToAnchor(P);
    } else {
        FSavedScale = FBitmapScale;
        FSavedFitted = FFitted;
    }
}

void TvxImage32Box::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxScrollBox::MouseMove(Shift, X, Y, Dx, Dy);
    // During a dynamic click the anchor stays at the pressed point; otherwise it follows the
    // pointer, ready for the next zoom.
    if (!FDynaClick) UpdateAnchor({X, Y});
    // A picking image follows the pointer (its sample under the pointer) in its own coordinates.
    if (TvxCaptionedImage32* image = CaptionedImage(); image && image->Picking()) {
        const TvxPoint onImage = image->AbsoluteToLocal(LocalToAbsolute({X, Y}));
        image->MouseMove(Shift, onImage.X, onImage.Y, Dx, Dy);
    }
    TrackImageHover({X, Y});
}

void TvxImage32Box::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseUp(Button, Shift, X, Y);
    ReleaseCapture();
    // The same test as in MouseDown, so in caption mode or while picking the image gets both the
    // press and the release.
    if (Button == mbLeft && ImageTakesPresses()) {
        const TvxPoint onImage = FImage->AbsoluteToLocal(LocalToAbsolute({X, Y}));
        FImage->MouseUp(Button, Shift, onImage.X, onImage.Y);
    } else if (Button == mbLeft && FPressed && FDynaClick && FMouseMode == immDynaClick && FSavedScale < 1) {
        SetBitmapScale(FSavedScale);
        // Restored after SetBitmapScale, which clears it; without this a fitted picture would stop
        // following the box's size after one click.
        FFitted = FSavedFitted;
        Broadcast("ImageDynaMouseRelease",
                  {{"MouseButton", Variant(int(Button))}, {"X", Variant(double(X))}, {"Y", Variant(double(Y))}});
        Repaint();
    }
    FDynaClick = false;
    FPressed = false;
}

// The overlay sees the key first. Key and KeyChar are references, so what it changes in them is
// what the inherited handler receives.
void TvxImage32Box::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    ForwardKeyToOverlay(Key, KeyChar, Shift);
    TvxScrollBox::KeyDown(Key, KeyChar, Shift);
}

void TvxImage32Box::ForwardKeyToOverlay(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // A layer counts as soon as it exists, even when toggled invisible; only its Hide method
    // removes it from this chain.
    if (FCropLayer) FCropLayer->KeyDown(Key, KeyChar, Shift);
    else if (FMarkerLayer) FMarkerLayer->KeyDown(Key, KeyChar, Shift);
    else if (FStraightenLayer) FStraightenLayer->KeyDown(Key, KeyChar, Shift);
}

// --- layout and painting ------------------------------------------------------------------------------------

void TvxImage32Box::Realign() {
    TvxScrollBox::Realign();
    // With AutoScale each realign refits the picture. FScaling breaks the circle, as FitImage
    // itself leads to another Realign.
    if (FAutoScale && !FScaling) FitImage();
}

// A fitted picture stays fitted when the box changes size, with or without AutoScale. A scale
// chosen by zooming is left alone.
void TvxImage32Box::DoResized() {
    TvxScrollBox::DoResized();
    if (FFitted && !FScaling && Bitmap()) FitImage();
}

// The style's own background shape stays in place but draws nothing, since Paint supplies the fill
// and the stroke.
void TvxImage32Box::ApplyStyle() {
    TvxScrollBox::ApplyStyle();
    if (auto* background = dynamic_cast<TvxShape*>(FindResource("background"))) {
        background->Fill()->SetStyle(vxBrushNone);
        background->Stroke()->SetStyle(vxBrushNone);
    }
}

void TvxImage32Box::HScrollChange(TObject* Sender) {
    TvxScrollBox::HScrollChange(Sender);
    DoScrollChange();
}

void TvxImage32Box::VScrollChange(TObject* Sender) {
    TvxScrollBox::VScrollChange(Sender);
    DoScrollChange();
}

// Edges that coincide count as covered. Paint uses this to skip a fill that would lie wholly
// behind the image.
bool TvxImage32Box::ImageCoversBox() {
    if (!FImage) return false;
    const TvxRect image = AbsoluteRectToLocal(FImage->AbsoluteRect());
    const TvxRect box = LocalRect();
    return image.Left <= box.Left && image.Top <= box.Top && image.Right >= box.Right && image.Bottom >= box.Bottom;
}

// Reports which part of the box the picture covers opaquely, in absolute coordinates, and names
// FContent, the image's parent, as the child that draws it. Effects on the content rule this out,
// as do a hidden content and a picture outside the clips.
bool TvxImage32Box::OpaqueChildArea(TvxVisualObject*& Child, TvxRect& Area) {
    if (!FImage || !FContent || FImage->Parent() != FContent || !FContent->Visible() || FContent->DisablePaint() ||
        FContent->HasEffects())
        return false;
    TvxRect r;
    if (!FImage->OpaqueArea(r)) return false;
    // The picture shows only within the content's and the box's clips.
    if (!vxIntersectRect(r, r, FContent->LocalRectToAbsolute(FContent->ClipRect())) ||
        !vxIntersectRect(r, r, LocalRectToAbsolute(ClipRect())))
        return false;
    // Rounded inwards so that partly covered edge pixels are left out: 10.2 to 99.7 becomes 11 to
    // 99. An area that shrinks to nothing yields false.
    Area = {std::ceil(r.Left), std::ceil(r.Top), std::floor(r.Right), std::floor(r.Bottom)};
    Child = FContent;
    return Area.Right > Area.Left && Area.Bottom > Area.Top;
}

void TvxImage32Box::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // The quality is a setting outside this box, so it is put back on every way out, an exception
    // included.
    struct TRestoreQuality {
        int32_t Saved = CanvasHighSpeedQuality;
        ~TRestoreQuality() { CanvasHighSpeedQuality = Saved; }
    } quality;
    // While a key or the left button is held the picture may be redrawn often, so the cheaper
    // nearest-neighbour sampling is used.
    if (KeyIsDown() || FPressed || (Viewer() && Viewer()->KeyIsDown()))
        CanvasHighSpeedQuality = vxNearestNeighbourQuality;
    const int state = canvas->SaveCanvas();
    try {
        // Fill first, then the inherited painting, then the stroke, so that the outline lies over
        // what the box paints.
        if (!ImageCoversBox() && FBackground->Fill()->Style() != vxBrushNone) {
            canvas->Fill()->Assign(FBackground->Fill());
            canvas->FillRect(LocalRect(), FBackground->xRadius(), FBackground->yRadius(), FBackground->Corners(),
                             AbsoluteOpacity(), vxCornerRound);
        }
        TvxScrollBox::Paint();
        if (FBackground->Stroke()->Style() != vxBrushNone) {
            canvas->Stroke()->Assign(FBackground->Stroke());
            canvas->SetStrokeThickness(FBackground->StrokeThickness());
            canvas->DrawRect(LocalRect(), FBackground->xRadius(), FBackground->yRadius(), FBackground->Corners(),
                             AbsoluteOpacity(), vxCornerRound);
        }
    } catch (...) {
        // Each SaveCanvas needs its RestoreCanvas, on the failing path as well; otherwise the
        // brushes and state set here would carry over to whatever is drawn next.
        canvas->RestoreCanvas(state);
        throw;
    }
    canvas->RestoreCanvas(state);
}

void TvxImage32Box::PaintChildren() {
    // The picture is one of the children: it too is drawn nearest-neighbour during a zoom press or a held key.
    struct TRestoreQuality {
        // A guard of its own, because the one in Paint ends with that method.
        int32_t Saved = CanvasHighSpeedQuality;
        ~TRestoreQuality() { CanvasHighSpeedQuality = Saved; }
    } quality;
    if (KeyIsDown() || FPressed || (Viewer() && Viewer()->KeyIsDown()))
        CanvasHighSpeedQuality = vxNearestNeighbourQuality;
    TvxScrollBox::PaintChildren();
}

// --- background ---------------------------------------------------------------------------------------------

void TvxImage32Box::SetShowBackground(bool Value) {
    // This switches the shape's visibility only. Paint goes by the brush styles, so a fill or
    // stroke that is set is drawn whatever this flag says.
    FShowBackground = Value;
    if (FBackground) FBackground->SetVisible(Value);
}

TvxBrush* TvxImage32Box::BackgroundFill() const { return FBackground->Fill(); }

void TvxImage32Box::SetBackgroundFill(TvxBrush* Value) {
    FBackground->Fill()->Assign(Value);
    // Paint draws with this brush itself, so the box has to be repainted, not just the shape.
    Repaint();
}

TvxBrush* TvxImage32Box::BackgroundStroke() const { return FBackground->Stroke(); }

void TvxImage32Box::SetBackgroundStroke(TvxBrush* Value) { FBackground->Stroke()->Assign(Value); }

float TvxImage32Box::BackgroundStrokeThickness() const { return FBackground->StrokeThickness(); }

void TvxImage32Box::SetBackgroundStrokeThickness(float Value) {
    if (FBackground->StrokeThickness() != Value) FBackground->SetStrokeThickness(Value);
}

// --- overlays -----------------------------------------------------------------------------------------------

namespace {

// Makes the layer a child of the image and aligns it to the client area, so it follows the image's
// size as the scale changes. It starts hidden because the Toggle that follows in each Show method
// turns it visible.
template <class L> void PlaceLayer(L* Layer, TvxImage32* Image, bool Locked) {
    Layer->SetLocked(Locked);
    Layer->SetStored(false);
    Image->AddObject(Layer);
    Layer->SetAlign(vaClient);
    Layer->SetHitTest(true);
    Layer->SetVisible(false);
}

// Hiding keeps the layer and its state, so the next call shows the same crop, angle or markers
// again.
void Toggle(TvxVisualObject* Layer) {
    Layer->SetVisible(!Layer->Visible());
    Layer->BringToFront();
}

} // namespace

// Rect counts only when the layer is made. To start from another rectangle, call HideCropLayer
// first; a second call alone just hides the layer.
void TvxImage32Box::ShowCropLayer(const TvxRect& Rect) {
    if (!FCropLayer) {
        FCropLayer = Create<TvxImage32CropLayer>(this);
        PlaceLayer(FCropLayer, FImage, true);
        FCropLayer->SetCropRect(Rect);
        FCropLayer->SetOnExecute([](TObject*, const TvxRect&) {});
    }
    Toggle(FCropLayer);
}

void TvxImage32Box::HideCropLayer() {
    // Frees the layer and clears the pointer, so the next ShowCropLayer builds a new one.
    FreeAndNil(FCropLayer);
    Repaint();
}

// As with the crop, Angle is used only on creation; later calls toggle the existing layer with the
// angle it has.
void TvxImage32Box::ShowStraightenLayer(float Angle) {
    if (!FStraightenLayer) {
        FStraightenLayer = Create<TvxImage32StraightenLayer>(this);
        PlaceLayer(FStraightenLayer, FImage, false);
        FStraightenLayer->SetShowLabel(true);
        FStraightenLayer->SetAngle(Angle);
        FStraightenLayer->SetOnEndChange([](TObject*) {});
    }
    Toggle(FStraightenLayer);
}

void TvxImage32Box::HideStraightenLayer() { FreeAndNil(FStraightenLayer); }

void TvxImage32Box::ShowMarkerLayer(TvxImage32Markers* Markers, TClass MarkerClass) {
    if (!FMarkerLayer) {
        FMarkerLayer = Create<TvxImage32MarkerLayer>(this);
        PlaceLayer(FMarkerLayer, FImage, false);
        // Without Markers the layer keeps the list it was created with.
        if (Markers) FMarkerLayer->Markers()->Assign(Markers);
        FMarkerLayer->SetMarkerClass(MarkerClass);
    }
    Toggle(FMarkerLayer);
}

void TvxImage32Box::HideMarkerLayer() { FreeAndNil(FMarkerLayer); }

// Returns the image to plain viewing: besides the layers it ends caption mode and picking, so
// presses can start the dynamic click again.
void TvxImage32Box::FreeOverlays() {
    HideCropLayer();
    HideStraightenLayer();
    HideMarkerLayer();
    if (TvxCaptionedImage32* image = CaptionedImage()) {
        image->SetCaptionMode(false);
        image->SetPicking(false);
    }
}

// --- captions and areas -------------------------------------------------------------------------------------

TvxCaptionedImage32* TvxImage32Box::CaptionedImage() const { return static_cast<TvxCaptionedImage32*>(FImage); }

void TvxImage32Box::SetCaptionMode(bool Value) {
    TvxCaptionedImage32* image = CaptionedImage();
    if (!image) return;
    image->SetCaptionMode(Value);
    // The box receives the mouse in place of the image, so it must show the cursor the image has
    // chosen for the mode.
    SetCursor(image->Cursor());
}

bool TvxImage32Box::ImageTakesPresses() const {
    const TvxCaptionedImage32* image = CaptionedImage();
    return image && (image->CaptionMode() || image->Picking());
}

// Connects the image's events to the box's own, or cuts them. Cutting also drops the box's caption
// and area handlers, which suits its use in teardown.
void TvxImage32Box::HookCaptionedImage(bool On) {
    TvxCaptionedImage32* image = CaptionedImage();
    if (!image) return;
    if (!On) {
        FOnCaptionSelect = nullptr;
        FOnRemoveArea = nullptr;
        image->SetOnCaptionSelect(nullptr);
        image->SetOnRemoveArea(nullptr);
        image->SetOnColorPick(nullptr);
        return;
    }
    // The lambdas look up the box's handler when the event fires, so a handler set or replaced
    // later works without hooking again.
    image->SetOnColorPick([this](TObject* Sender, uint32_t Color) {
        if (FOnWBPointSelect) FOnWBPointSelect(Sender, Color);
    });
    image->SetOnCaptionSelect([this](TvxImage32Caption* Caption) {
        if (FOnCaptionSelect) FOnCaptionSelect(Caption);
    });
    image->SetOnRemoveArea([this](TObject* Sender) {
        // A sender that is not an area is ignored. The call goes through the virtual DoRemoveArea,
        // so a derived box can step in before the event.
        if (auto* area = dynamic_cast<TvxImage32Area*>(Sender)) DoRemoveArea(area);
    });
}

void TvxImage32Box::DoRemoveArea(TvxImage32Area* Area) {
    if (FOnRemoveArea) FOnRemoveArea(Area);
}

// --- colour picking -----------------------------------------------------------------------------------------

uint8_t TvxImage32Box::PickMode() const { return CaptionedImage() ? CaptionedImage()->PickMode() : 0; }

void TvxImage32Box::SetPickMode(uint8_t Value) {
    if (TvxCaptionedImage32* image = CaptionedImage()) image->SetPickMode(Value);
}

bool TvxImage32Box::Picking() const { return CaptionedImage() && CaptionedImage()->Picking(); }

void TvxImage32Box::SetPicking(bool Value) {
    TvxCaptionedImage32* image = CaptionedImage();
    if (!image) return;
    image->SetPicking(Value);
    image->Repaint();
}

TvxPoint TvxImage32Box::PickedPixel() const { return CaptionedImage() ? CaptionedImage()->PickedPixel() : TvxPoint{}; }

// --- the viewer, gestures and light-table dimming ----------------------------------------------

TvxImage32Viewer* TvxImage32Box::Viewer() const { return dynamic_cast<TvxImage32Viewer*>(Parent()); }

void TvxImage32Box::SetEnabled(bool Value) {
    TvxScrollBox::SetEnabled(Value);
    // Only on a light table does disabling dim the box, to 0.3 opacity; in other view modes the
    // opacity is not touched.
    if (TvxImage32Viewer* viewer = Viewer(); viewer && viewer->ViewMode() == ivvLightTable)
        SetOpacity(Value ? 1.0f : 0.3f);
}

void TvxImage32Box::Gesture(int Kind, const TvxPoint& APoint, float AValue, const TvxPoint& ASecond) {
    TvxScrollBox::Gesture(Kind, APoint, AValue, ASecond);
    TvxImage32Viewer* viewer = Viewer();
    if (!viewer) return;
    // A zoom value is a factor on the viewer's scale: 1.2 at scale 0.5 asks for 0.6. Without a
    // viewer as parent none of the three gestures does anything here.
    if (Kind == vxGestureSwipeLeft) viewer->Next();
    else if (Kind == vxGestureSwipeRight) viewer->Previous();
    else if (Kind == vxGestureZoom) viewer->SetBitmapScale(AValue * viewer->BitmapScale());
}

// The image gets no hover events of its own, so they are derived from the box's moves. FOverImage
// lets through only the changes, giving one enter and one leave per visit.
void TvxImage32Box::TrackImageHover(const TvxPoint& P) {
    if (!FImage) return;
    const bool over = vxPtInRect(FImage->AbsoluteToLocal(LocalToAbsolute(P)), FImage->LocalRect());
    if (over == FOverImage) return;
    FOverImage = over;
    if (over) FImage->MouseEnter();
    else FImage->MouseLeave();
}

// Once the pointer has left the box no move follows to end the hover, so it is ended here.
void TvxImage32Box::MouseLeave() {
    TvxScrollBox::MouseLeave();
    if (FOverImage && FImage) {
        FOverImage = false;
        FImage->MouseLeave();
    }
}

// --- events and data ----------------------------------------------------------------------------------------

void TvxImage32Box::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxImage32Box::DoScaleChange() {
    if (FOnScaleChange) FOnScaleChange(this);
}

void TvxImage32Box::DoScrollChange() {
    if (FOnScrollChange) FOnScrollChange(this);
}

Variant TvxImage32Box::GetData() {
    TvxBitmap32* bitmap = Bitmap();
    return bitmap ? ObjectToVariant(bitmap) : Variant();
}

// Writes into the bitmap already attached, so without one the value is dropped.
void TvxImage32Box::SetData(const Variant& Value) {
    TvxBitmap32* bitmap = Bitmap();
    if (!bitmap) return;
    if (VarIsNull(Value)) {
        // A 1 x 1 bitmap is what BestFitScale and GetContentBounds treat as no picture.
        bitmap->SetSize(1, 1);
    } else if (VarIsObject(Value)) {
        // An object that is not persistent leaves the picture as it was.
        if (auto* source = dynamic_cast<TPersistent*>(VariantToObject(Value))) bitmap->Assign(source);
    } else {
        bitmap->LoadFromFile(Value.AsString());
    }
}

} // namespace zf
