/*
 * Lays a brush layer over an image and ties it to the viewer that zooms and scrolls that image.
 * The layer is created as a child of the image when ShowBrush first becomes true; after that only
 * its visibility changes. Undo and redo events climb from the layer to the image and on to the
 * viewer. Mouse moves are converted to viewer coordinates on their way up, and the viewer
 * remembers the bitmap point under the mouse so that zooming can keep it under the cursor.
 * Whatever moves or rescales the picture must also tell the layer to update its mouse position.
 */
#include "viewer/brush_image.h"

#include <cmath>

#include "controls/unit_services.h"
#include "vector/controls/tracks.h"
#include "vector/core/bitmap.h"
#include "viewer/brush_layer.h"

namespace zf {

ZF_PUBLISHED(TvxMacBrushImage) {
    using T = TvxMacBrushImage;
    c.Property("ShowBrush", &T::ShowBrush, &T::SetShowBrush).NoDefault();
    c.Property("OnBrushCreated", &T::OnBrushCreated, &T::SetOnBrushCreated);
    c.Property("OnBeforeUndo", &T::OnBeforeUndo, &T::SetOnBeforeUndo);
    c.Property("OnBeforeRedo", &T::OnBeforeRedo, &T::SetOnBeforeRedo);
    c.Property("OnAfterUndo", &T::OnAfterUndo, &T::SetOnAfterUndo);
    c.Property("OnAfterRedo", &T::OnAfterRedo, &T::SetOnAfterRedo);
    c.Property("OnUndoChanged", &T::OnUndoChanged, &T::SetOnUndoChanged);
}

ZF_PUBLISHED(TvxMacBrushImageViewer) {
    using T = TvxMacBrushImageViewer;
    c.Property("OnBrushCreated", &T::OnBrushCreated, &T::SetOnBrushCreated);
    c.Property("OnBeforeUndo", &T::OnBeforeUndo, &T::SetOnBeforeUndo);
    c.Property("OnBeforeRedo", &T::OnBeforeRedo, &T::SetOnBeforeRedo);
    c.Property("OnAfterUndo", &T::OnAfterUndo, &T::SetOnAfterUndo);
    c.Property("OnAfterRedo", &T::OnAfterRedo, &T::SetOnAfterRedo);
    c.Property("OnUndoChanged", &T::OnUndoChanged, &T::SetOnUndoChanged);
}

// --- TvxMacBrushImage ---------------------------------------------------------------------------------------

TvxMacBrushImage::TvxMacBrushImage(TComponent* AOwner) : TvxImage(AOwner) {
    // The brush layer is a child, so this lets the image clip it.
    SetClipChildren(true);
    FBrushClass = TvxMacPaintBrush::StaticClass();
}

void TvxMacBrushImage::BeforeDestruction() {
    // The layer is a child: the tree frees it.
    FBrush = nullptr;
    // The pointer is cleared before the base class runs, so a bitmap rectangle change during
    // teardown finds no layer to touch.
    TvxImage::BeforeDestruction();
}

// Also false as long as no layer has been created.
bool TvxMacBrushImage::ShowBrush() const { return FBrush && FBrush->Visible(); }

void TvxMacBrushImage::SetShowBrush(bool Value) {
    // Hiding a brush that was never shown creates nothing.
    if (!FBrush && Value) {
        const TvxRect old = BitmapRect();
        // A missing class, or one that does not descend from the layer class, falls back to the
        // paint brush. The class is read only here, when the layer is made.
        TClass cls = FBrushClass && FBrushClass->InheritsFrom(TvxMacBrushLayer::StaticClass())
                         ? FBrushClass
                         : TvxMacPaintBrush::StaticClass();
        FBrush = dynamic_cast<TvxMacBrushLayer*>(CreateInstance(cls, this));
        if (!FBrush) return;
        // The layer is not saved with the image, since setting ShowBrush makes it again.
        FBrush->SetStored(false);
        FBrush->SetDisableInterpolation(DisableInterpolation());
        FBrush->SetBitmap(Bitmap());
        // The image's own handlers keep firing while the layer takes the mouse.
        FBrush->SetOnMouseDown(OnMouseDown());
        FBrush->SetOnMouseUp(OnMouseUp());
        FBrush->SetOnMouseMove(OnMouseMove());
        // These go through the Do methods, which look up the image's handler when the event fires,
        // so a handler assigned to the image after this point is still called.
        FBrush->SetOnBeforeUndo([this](TObject*) { DoBeforeUndo(); });
        FBrush->SetOnBeforeRedo([this](TObject*) { DoBeforeRedo(); });
        FBrush->SetOnAfterUndo([this](TObject*) { DoAfterUndo(); });
        FBrush->SetOnAfterRedo([this](TObject*) { DoAfterRedo(); });
        FBrush->SetOnUndoChanged([this](TObject*) { DoUndoChanged(); });
        AddObject(FBrush);
        // The layer has to lie above its siblings to be painted over them.
        FBrush->BringToFront();
        // Handlers of this event see the layer before it has received its bounds and its
        // visibility from the lines below.
        DoBrushCreated();
        // The bitmap has not changed, so the notification is made by hand; it is what gives the
        // new layer its bounds.
        DoBitmapRectChanged(old, BitmapRect());
    }
    if (FBrush) FBrush->SetVisible(Value);
}

void TvxMacBrushImage::DoBitmapRectChanged(const TvxRect& OldRect, const TvxRect& NewRect) {
    TvxImage::DoBitmapRectChanged(OldRect, NewRect);
    if (FBrush) FBrush->BitmapBounds(BitmapRect());
}

void TvxMacBrushImage::SetDisableInterpolation(bool Value) {
    TvxImage::SetDisableInterpolation(Value);
    if (FBrush) FBrush->SetDisableInterpolation(Value);
}

void TvxMacBrushImage::Reset() {
    if (FBrush) FBrush->Reset();
}

void TvxMacBrushImage::DoBrushCreated() {
    if (FOnBrushCreated) FOnBrushCreated(this);
}
void TvxMacBrushImage::DoBeforeUndo() {
    if (FOnBeforeUndo) FOnBeforeUndo(this);
}
void TvxMacBrushImage::DoBeforeRedo() {
    if (FOnBeforeRedo) FOnBeforeRedo(this);
}
void TvxMacBrushImage::DoAfterUndo() {
    if (FOnAfterUndo) FOnAfterUndo(this);
}
void TvxMacBrushImage::DoAfterRedo() {
    if (FOnAfterRedo) FOnAfterRedo(this);
}
void TvxMacBrushImage::DoUndoChanged() {
    if (FOnUndoChanged) FOnUndoChanged(this);
}

// --- TvxMacBrushImageViewer ---------------------------------------------------------------------------------

TvxMacBrushImageViewer::TvxMacBrushImageViewer(TComponent* AOwner)
    : TvxImageViewer(AOwner, TvxMacBrushImage::StaticClass()) {
    // The base made the image while it was being built, before this class's override could run.
    CreateImageObject();
}

TvxMacBrushImageViewer::TvxMacBrushImageViewer(TComponent* AOwner, TClass AImageClass)
    : TvxImageViewer(AOwner, AImageClass) {
    CreateImageObject();
}

// Null when the viewer was built with an image class that is not a brush image. Code that needs
// only the plain image asks the base class instead.
TvxMacBrushImage* TvxMacBrushImageViewer::Image() const {
    return dynamic_cast<TvxMacBrushImage*>(TvxImageViewer::Image());
}

TvxMacBrushLayer* TvxMacBrushImageViewer::Brush() const {
    TvxMacBrushImage* image = Image();
    return image ? image->Brush() : nullptr;
}

void TvxMacBrushImageViewer::CreateImageObject() {
    TvxImageViewer::CreateImageObject();
    TvxImage* image = TvxImageViewer::Image();
    if (!image) return;
    // Points arrive in the coordinates of the object that took the mouse (the image or its brush layer).
    auto toViewer = [this, image](TObject* Sender, float X, float Y) {
        // An event without a visual sender is taken to be in the image's coordinates.
        auto* from = dynamic_cast<TvxVisualObject*>(Sender);
        if (!from) from = image;
        // The way leads through absolute coordinates, so the scroll offset and the zoom between
        // sender and viewer are accounted for.
        return AbsoluteToLocal(from->LocalToAbsolute({X, Y}));
    };
    image->SetOnMouseMove([this, toViewer](TObject* Sender, TShiftState Shift, float X, float Y, float Dx, float Dy) {
        const TvxPoint p = toViewer(Sender, X, Y);
        // Feeds the viewer's own MouseMove, which records the zoom point even though the image or
        // the layer took the mouse.
        MouseMove(Shift, p.X, p.Y, Dx, Dy);
    });
    image->SetOnMouseUp([this, toViewer](TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
        const TvxPoint p = toViewer(Sender, X, Y);
        MouseUp(Button, Shift, p.X, p.Y);
    });
    // Other image classes get only the mouse handlers above.
    if (auto* brushImage = dynamic_cast<TvxMacBrushImage*>(image)) {
        brushImage->SetOnBrushCreated([this](TObject*) { DoBrushCreated(); });
        brushImage->SetOnBeforeUndo([this](TObject*) { DoBeforeUndo(); });
        brushImage->SetOnBeforeRedo([this](TObject*) { DoBeforeRedo(); });
        brushImage->SetOnAfterUndo([this](TObject*) { DoAfterUndo(); });
        brushImage->SetOnAfterRedo([this](TObject*) { DoAfterRedo(); });
        // Passes the image on as the sender, whereas the other events reach their handlers with
        // the viewer as the sender.
        brushImage->SetOnUndoChanged([this](TObject* Sender) {
            if (FOnUndoChanged) FOnUndoChanged(Sender);
        });
    }
}

void TvxMacBrushImageViewer::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    if (TvxImage* image = TvxImageViewer::Image()) {
        const TvxPoint p = image->AbsoluteToLocal(LocalToAbsolute({X, Y}));
        const float scale = BitmapScale();
        // Dividing by the scale gives a position on the unscaled bitmap, which stays valid when
        // the zoom changes: 300 at a scale of 2 is stored as 150.
        FZoomPoint = {p.X / scale, p.Y / scale};
    }
    TvxImageViewer::MouseMove(Shift, X, Y, Dx, Dy);
}

void TvxMacBrushImageViewer::ScrollToZoomPoint(const TvxPoint& P) {
    TvxImage* image = TvxImageViewer::Image();
    if (!ScrollBarsVisible() || !image || !Bitmap() || Bitmap()->IsEmpty() || !Scene()) return;
    // Where the zoom point lies now and where it should lie, both in the image's coordinates: the
    // difference is what the scroll bars move (the view may start anywhere in the scene).
    const TvxPoint under = image->AbsoluteToLocal(P);
    const float scale = BitmapScale();
    // With a stored point of 150 and the scale going from 2 to 3, the cursor is still at 300 in
    // the image while the point has moved to 450, so the bar advances by 150.
    const float dx = scale * FZoomPoint.X - under.X, dy = scale * FZoomPoint.Y - under.Y;
    // Each axis is corrected on its own; one whose bar is missing or hidden stays where it is.
    if (HScrollBar() && HScrollBar()->Visible()) HScrollBar()->SetValue(HScrollBar()->Value() + dx);
    if (VScrollBar() && VScrollBar()->Visible()) VScrollBar()->SetValue(VScrollBar()->Value() + dy);
}

void TvxMacBrushImageViewer::ZoomTo(int Percent) {
    // The new scale must be in force before the scrolling, which reads it back through
    // BitmapScale. A Percent of 150 means a scale of 1.5.
    SetBitmapScale(float(Percent) / 100);
    ScrollToZoomPoint(SceneMouseCursorPos());
    // The picture has moved under a mouse that may be at rest, so no mouse move can be relied on
    // to tell the layer.
    if (TvxMacBrushLayer* brush = Brush()) brush->UpdateMousePos();
}

// Rounding matters because the scale is a float: a product just under 110 would otherwise be cut
// to 109 and the next step looked up from the wrong percentage.
void TvxMacBrushImageViewer::ZoomIn() { ZoomTo(GetNextZoomScale(int(std::lround(BitmapScale() * 100)))); }
void TvxMacBrushImageViewer::ZoomOut() { ZoomTo(GetPrevZoomScale(int(std::lround(BitmapScale() * 100)))); }

// The zoom point plays no part here; only the layer's mouse position has to follow the new fit.
void TvxMacBrushImageViewer::BestFit() {
    TvxImageViewer::BestFit();
    if (TvxMacBrushLayer* brush = Brush()) brush->UpdateMousePos();
}

void TvxMacBrushImageViewer::DoScrollChanged() {
    TvxImageViewer::DoScrollChanged();
    // Scrolling shifts the image under the cursor just as zooming does. This also runs when
    // ScrollToZoomPoint moves the bars, if the base reports that as a scroll change.
    if (TvxMacBrushLayer* brush = Brush()) brush->UpdateMousePos();
}

void TvxMacBrushImageViewer::ResetBrush() {
    if (TvxMacBrushImage* image = Image()) image->Reset();
}

void TvxMacBrushImageViewer::DoBrushCreated() {
    if (FOnBrushCreated) FOnBrushCreated(this);
}
void TvxMacBrushImageViewer::DoBeforeUndo() {
    if (FOnBeforeUndo) FOnBeforeUndo(this);
}
void TvxMacBrushImageViewer::DoBeforeRedo() {
    if (FOnBeforeRedo) FOnBeforeRedo(this);
}
void TvxMacBrushImageViewer::DoAfterUndo() {
    if (FOnAfterUndo) FOnAfterUndo(this);
}
void TvxMacBrushImageViewer::DoAfterRedo() {
    if (FOnAfterRedo) FOnAfterRedo(this);
}

} // namespace zf
