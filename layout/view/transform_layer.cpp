/*
 * Shows the effect of a picture transform over the viewer's image and, on apply, writes it into
 * the picture. Paint has two paths: in ApplyMode it transforms the buffer it is given, otherwise
 * it transforms a copy of the visible part and lays that over the buffer as a preview. Gauge
 * changes, the layer's two own buttons and the end of a drag drop the viewer's cached image, so
 * that the preview is drawn anew. The layer owns its transform, which is made after construction
 * and freed with the layer.
 */
#include "layout/view/transform_layer.h"

#include <algorithm>

#include "layout/view/layout_viewer.h"
#include "framework/translation.h"
#include "layout/view/view_rects.h"
#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvTransformLayer)

namespace {

// R of Src (cut to Src) into a new layout bitmap of R's size, pixels where they lie relative to R.
Owned<TcvBitmap32> CopyOut(const TBitmap32& Src, const TRect& R) {
    auto b = MakeOwned<TcvBitmap32>();
    b->SetSize(R.Right - R.Left, R.Bottom - R.Top);
    view::CopyPixels(Src, R, *b, 0, 0);
    return b;
}

} // namespace

TcvTransformLayer::TcvTransformLayer(TcvImageViewer* Viewer) : TcvGaugeLayer(Viewer) {
    FBeforeButton = AddButton("pbBefore", TranslateText("Before"));
    FPreviewButton = AddButton("pbPreview", TranslateText("Hide"));
}

TcvTransformLayer::~TcvTransformLayer() {
    // Null when CreateTransform gave none and the half-made layer is being destroyed.
    if (FTransform) FTransform->Free();
}

void TcvTransformLayer::AfterConstruction() {
    TcvGaugeLayer::AfterConstruction();
    // Called here and not in the constructor, where the virtual call would still reach the base
    // version and answer null.
    FTransform = CreateTransform();
    if (!FTransform) throw Exception("Class " + ClassName() + " has no valid implementation of CreateTransform");
    // Shown only once the transform exists, because painting leads to RunTransform, which uses it
    // unchecked.
    Show();
}

void TcvTransformLayer::RunTransform(TcvBitmap32* Bitmap) {
    (void)Bitmap;
    // Copied at each run, so a handler assigned later takes effect at the next one.
    FTransform->OnProgress = OnTransformProgress;
}

bool TcvTransformLayer::ApplyTransform() {
    DoCanApply();
    bool done = false;
    try {
        done = Apply();
    } catch (...) {
        // The closing call is made on failure too, so it always pairs with DoCanApply; the error
        // then goes on to the caller.
        DoApplied();
        throw;
    }
    DoApplied();
    return done;
}

bool TcvTransformLayer::IsTopTransformLayer() {
    if (!FViewer) return true;
    // Searches from the top down to this layer, and the first visible transform layer decides. A
    // hidden layer is therefore never the top one, and max keeps the loop in range when the index
    // is -1.
    for (int i = FViewer->LayerCount() - 1; i >= std::max(0, Index()); --i) {
        auto* t = dynamic_cast<TcvTransformLayer*>(FViewer->Layers(i));
        if (t && t->Visible()) return t == this;
    }
    return false;
}

bool TcvTransformLayer::Apply() {
    bool result = TcvGaugeLayer::Apply();
    if (!FViewer) return result;
    // The undo step has to be added while the picture is still untransformed.
    if (UndoOnApply) FViewer->UndoList()->Add(FViewer->Picture(), Caption);
    FViewer->ApplyLayer(this, FViewer->Picture());
    FViewer->InvalidateLayerCaches();
    FViewer->Picture()->Changed();
    // Left visible, the layer would preview the transform a second time over the changed picture.
    Hide();
    return result;
}

void TcvTransformLayer::Cancel() {
    TcvGaugeLayer::Cancel();
    Hide();
}

void TcvTransformLayer::DoGaugeChange(TcvGauge* Gauge) {
    TcvGaugeLayer::DoGaugeChange(Gauge);
    if (FViewer) FViewer->InvalidateCache();
}

void TcvTransformLayer::ButtonClicked(TLvHotSpot* Button) {
    TcvGaugeLayer::ButtonClicked(Button);
    if (Button == FBeforeButton) {
        FShowAfter = !FShowAfter;
        Button->SetCaption(TranslateText(FShowAfter ? "Before" : "After"));
        if (ApplyButton()) ApplyButton()->SetEnabled(FShowAfter);
        FPreviewButton->SetEnabled(FShowAfter);
        for (int i = 0; i < Gauges()->Count(); ++i) {
            TcvGauge* g = Gauges()->Items(i);
            if (FShowAfter) {
                // Going back to the after view gives each gauge its own earlier state, so one that
                // was disabled stays so.
                g->SetEnabled(g->SavedEnabled);
                g->SetVisible(g->SavedVisible);
            } else {
                // Saved before switching off; the other way round, false would be saved and the
                // gauge would never come back.
                g->SavedEnabled = g->Enabled();
                g->SavedVisible = g->Visible();
                g->SetEnabled(false);
                g->SetVisible(false);
            }
        }
    } else if (Button == FPreviewButton) {
        FPanelHidden = !FPanelHidden;
        Button->SetCaption(TranslateText(FPanelHidden ? "Show" : "Hide"));
        // The preview button is left out of this list, since it is the only way to bring the panel
        // back.
        for (TLvHotSpot* b : {ApplyButton(), FBeforeButton, CancelButton()})
            if (b) b->SetVisible(!FPanelHidden);
        for (int i = 0; i < Gauges()->Count(); ++i) {
            TcvGauge* g = Gauges()->Items(i);
            if (FPanelHidden) {
                g->SavedEnabled = g->Enabled();
                g->SavedVisible = g->Visible();
                g->SetEnabled(false);
                g->SetVisible(false);
            } else {
                g->SetEnabled(g->SavedEnabled);
                g->SetVisible(g->SavedVisible);
            }
        }
    } else {
        // Other buttons change nothing in the preview here, so the cached image is kept.
        return;
    }
    if (FViewer) {
        FViewer->InvalidateCache();
        FViewer->Invalidate();
    }
}

void TcvTransformLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // Asked before the base class handles the release, which may end the drag.
    bool dragged = IsDragging();
    TcvGaugeLayer::MouseUp(Button, Shift, X, Y);
    if (dragged) {
        FreeShadeCache();
        if (FViewer) {
            FViewer->InvalidateCache();
            FViewer->Invalidate();
        }
    }
}

void TcvTransformLayer::Paint(TBitmap32* Buffer) {
    if (FShowAfter) {
        if (ApplyMode) {
            if (ClipToFrame) {
                TRect r = LocationRect();
                // With a frame of {10, 10, 20, 20}, a 10 x 10 piece is cut out, transformed and
                // put back at (10, 10); the rest of the buffer is untouched.
                Owned<TcvBitmap32> part = CopyOut(*Buffer, r);
                RunTransform(part.get());
                view::CopyPixels(*part, part->BoundsRect(), *Buffer, r.Left, r.Top);
            } else if (auto* whole = dynamic_cast<TcvBitmap32*>(Buffer)) {
                RunTransform(whole);
            } else {
                // RunTransform needs a TcvBitmap32, so any other buffer goes through a copy and
                // back.
                Owned<TcvBitmap32> copy = CopyOut(*Buffer, Buffer->BoundsRect());
                RunTransform(copy.get());
                view::CopyPixels(*copy, copy->BoundsRect(), *Buffer, 0, 0);
            }
        } else if (FViewer) {
            TRect p = FViewer->GetVisibleRect();
            if (ClipToFrame) p = view::Intersect(p, ControlRect());
            // A frame scrolled out of view leaves nothing to preview.
            if (p.Right > p.Left && p.Bottom > p.Top) {
                Owned<TcvBitmap32> preview = CopyOut(*Buffer, p);
                if (NeedsRefresh || AlwaysRefreshPreview()) {
                    // Cleared before the run, so a request made while the transform is running is
                    // not lost.
                    NeedsRefresh = false;
                    preview->BeginUpdate();
                    try {
                        RunTransform(preview.get());
                    } catch (...) {
                        // Keeps BeginUpdate and EndUpdate paired when the transform fails.
                        preview->EndUpdate();
                        throw;
                    }
                    preview->EndUpdate();
                    FViewer->LayerChanged(this);
                }
                view::CopyPixels(*preview, preview->BoundsRect(), *Buffer, p.Left, p.Top);
            }
        }
    }
    // The frame and panel belong to the screen only and must not end up in the picture or merged
    // output.
    if (!ApplyMode) PaintSelection(Buffer);
}

} // namespace zf
