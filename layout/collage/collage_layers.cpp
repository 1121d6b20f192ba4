/*
 * Shows a print page and its slots as layers of an image viewer and turns mouse input into changes
 * of the slots. The page layer draws texture, header and footer, and its content rectangle clips
 * what the slot layers draw. A slot layer keeps its location in picture pixels, and FScale, the
 * pixels per inch, converts between that and the inches stored in the slot. The finished slot
 * drawing is cached and reused while its size stays the same, so a change of look without a change
 * of size must free the cache before it asks for a repaint.
 */
#include "layout/collage/collage_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "layout/bitmap/transforms.h"
#include "layout/collage/collage_page.h"
#include "layout/collage/collage_text_drawing.h"
#include "layout/collage/slot_composition.h"
#include "layout/bitmap/layout_graphic.h"
#include "layout/graphics/font32.h"
#include "layout/view/layout_viewer.h"
#include "helpers/number_ranges.h"
#include "layout/view/view_rects.h"
#include "platform/lcl/menus.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvCollagePageLayer)
ZF_IMPLEMENT_CLASS(TcvCollageSlotLayer)

namespace {

// The page layer of the viewer that shows page (none when the page is shown without one).
TcvCollagePageLayer* PageLayerOf(TcvImageViewer* viewer, TCollagePage* page) {
    if (!viewer || !page) return nullptr;
    for (int i = 0; i < viewer->LayerCount(); ++i)
        if (auto* l = dynamic_cast<TcvCollagePageLayer*>(viewer->Layers(i)); l && l->Page() == page && l->Visible())
            return l;
    return nullptr;
}

// Each edge is rounded on its own, so rectangles that share an edge still share it afterwards.
TRect RoundedRect(const TFloatRect& r) {
    return {int(std::lround(r.Left)), int(std::lround(r.Top)), int(std::lround(r.Right)), int(std::lround(r.Bottom))};
}

} // namespace

// --- TcvCollagePageLayer --------------------------------------------------------------------------

TcvCollagePageLayer::TcvCollagePageLayer(TcvImageViewer* Viewer) : TcvHotSpotSelectionLayer(Viewer) {
    SetHandles(TRBHandles{rhFrame});
    SetFrameColor1(0xFFDCDCDC);
    SetFrameColor2(0xFFFFFFFF);
}

// Margins are percentages: a page 800 wide starting at 20 with margins of 5 has its content from
// 60 to 780. FPage and FViewer must be set.
TRect TcvCollagePageLayer::ContentRect() const {
    // Margins are parts of the whole page, also when only a part of it is in view.
    const TRect r = FViewer->GetBitmapRect();
    const double w = r.Right - r.Left, h = r.Bottom - r.Top;
    return {int(std::lround(w / 100 * FPage->MarginLeft() + r.Left)),
            int(std::lround(h / 100 * FPage->MarginTop() + r.Top)),
            int(std::lround(r.Right - w / 100 * FPage->MarginRight())),
            int(std::lround(r.Bottom - h / 100 * FPage->MarginBottom()))};
}

void TcvCollagePageLayer::Paint(TBitmap32* Buffer) {
    if (!FPage || !FViewer) return;
    const float zoom = FViewer->GetZoom();
    if (!FPage->Texture()->IsEmpty()) {
        // Only the part of the page that is in view is textured, which keeps the work bitmap small
        // at high zoom.
        const TRect r = view::Intersect(FViewer->GetBitmapRect(), Buffer->ClipRect());
        if (r.Right > r.Left && r.Bottom > r.Top) {
            auto p = MakeOwned<TcvBitmap32>();
            // A copy is resized, so the page's own texture keeps its size.
            p->Assign(FPage->Texture()->Bitmap());
            if (FPage->TextureScaled()) {
                const TCollage* collage = FPage->GetCollage();
                const float design = collage ? collage->DesignScale() : 1.0f;
                auto resize = MakeOwned<TcvResizeTransform>();
                resize->SetInterpolated(true);
                resize->SetFilter(TcvInterpolationFilter::ifLinear);
                // A texture 200 wide at zoom 0.25 and design scale 1 becomes 50; the lower bound
                // of 1 avoids an empty bitmap at tiny zooms.
                resize->SetWidth(std::max(1, int(std::lround(zoom * p->Width() * design))));
                resize->SetHeight(std::max(1, int(std::lround(zoom * p->Height() * design))));
                resize->Apply(p.get());
            }
            auto area = MakeOwned<TcvBitmap32>();
            area->SetSize(r.Right - r.Left, r.Bottom - r.Top);
            // The area starts as a copy of the buffer, so the tiles are drawn over what is already
            // there.
            Buffer->DrawTo(area.get(), 0, 0, r);
            auto tiles = MakeOwned<TcvDrawBitmapTransform>();
            tiles->SetGraphicBmp(p.get());
            tiles->SetDrawStyle(FPage->TexturePosition());
            tiles->Apply(area.get());
            area->DrawTo(Buffer, r.Left, r.Top);
        }
    }
    const TRect c = ContentRect();
    // Set again at each paint, so the frame follows zoom and scrolling before PaintSelection draws
    // it.
    SetControlLocation({float(c.Left), float(c.Top), float(c.Right), float(c.Bottom)});
    if (FPage->ShowHeader()) {
        std::string text;
        FPage->ParseText(FPage->Header()->Text(), text);
        DrawCollageText(Buffer, FPage->HeaderFont(), CollageFontPixels(FPage->HeaderFont(), zoom * FScale),
                        Trim(text), c.Left, c.Top, c);
    }
    if (FPage->ShowFooter()) {
        std::string text;
        FPage->ParseText(FPage->Footer()->Text(), text);
        text = Trim(text);
        const int size = CollageFontPixels(FPage->FooterFont(), zoom * FScale);
        // The footer hangs from the bottom margin, so its height is needed first: with the content
        // ending at 600 and a text 20 high it starts at 577.
        const int cy = MeasureCollageText(FPage->FooterFont(), size, text);
        DrawCollageText(Buffer, FPage->FooterFont(), size, text, c.Left, c.Bottom - cy - 3, c);
    }
    // The selection frame belongs to the screen and stays out of rendered output.
    if (!FViewer->Rendering()) PaintSelection(Buffer);
}

// --- TcvCollageSlotLayer --------------------------------------------------------------------------

TcvCollageSlotLayer::TcvCollageSlotLayer(TcvImageViewer* Viewer) : TcvMultiSelectLayer(Viewer) {
    BringToFrontOnClick = false;
    SetSnapToLayers(true);
    HotSpotOrigin = 2;
    KeepInsidePicture = false;
    SetHandles(TRBHandles{rhCenter});
    const TColor32 highlight = ColorWithAlpha(ColorFromSysColor(clHighlight), 255);
    SetHandleFill(highlight);
    SetHandleFrame(highlight);
}

TcvCollageSlotLayer::~TcvCollageSlotLayer() = default;

float TcvCollageSlotLayer::PicturePixelsPerInch() { return SlotPicturePixelsPerInch(FSlot); }

bool TcvCollageSlotLayer::OrientationMatches() {
    return SlotOrientationMatches(FSlot, LocationWidth(), LocationHeight());
}

// The orientation is judged by the size of Target, not of the layer's frame, because Paint may
// pass a bitmap shortened by the sub-text.
void TcvCollageSlotLayer::DrawPicture(TcvBitmap32* Target, TFloatRect& PicRect, TFloatRect& DrawnRect,
                                      bool IsPicture) {
    TSlotDrawingSpace space;
    space.Scale = FScale;
    space.PicturePixelsPerInch = PicturePixelsPerInch();
    space.OrientationMatches = SlotOrientationMatches(FSlot, Target->Width(), Target->Height());
    DrawSlotPicture(FSlot, space, Target, PicRect, DrawnRect, IsPicture);
}

// Takes position and angle from the slot. The angle goes to SetOutlineAngle, as SetAngle would
// write it back into the slot and drop the cache.
void TcvCollageSlotLayer::LocationFromSlot() {
    TvxRect r;
    FSlot->GetSlotRect(r, FScale, 1, 1);
    SetLocation({r.Left, r.Top, r.Right, r.Bottom});
    SetOutlineAngle(FSlot->RotateAngle());
}

// Takes a length in screen pixels: 300 at zoom 0.5 and FScale 100 is 6 inches, or 15.24 in cm.
// Without a viewer the zoom counts as 1.
double TcvCollageSlotLayer::LengthToUnits(double L) {
    const TCollageUnitInfo& unit = CollageUnitInfo(FDisplayUnit);
    const double zoom = FViewer ? FViewer->GetZoom() : 1.0;
    return RoundToPrecision(L / zoom / FScale * unit.Factor, unit.Decimals);
}

TFloatPoint TcvCollageSlotLayer::PictureToInches(TFloatPoint P) {
    return {double(float(P.X / FScale)), double(float(P.Y / FScale))};
}

TFloatPoint TcvCollageSlotLayer::ControlToInches(TPoint P) {
    return PictureToInches(FViewer->ControlToBitmapF(P));
}

// Shift with the left button, without Ctrl or Alt, starts panning the picture; the base class is
// not told, so it does not start a drag of its own.
void TcvCollageSlotLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (Button == lcl::mbLeft && Shift.Contains(lcl::ssShift) && !Shift.Contains(lcl::ssCtrl) &&
        !Shift.Contains(lcl::ssAlt)) {
        FPanning = true;
        FLastX = X;
        FLastY = Y;
        return;
    }
    if (Button == lcl::mbRight && SlotMenu && FViewer) {
        // The mouse position is in control coordinates, so the frame is converted before the test;
        // its right and bottom edges lie outside.
        const TViewFloatRect r = LocationToControl(FLocation);
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) {
            lcl::TPoint p{X, Y};
            if (FViewer->HandleAllocated()) p = FViewer->ClientToScreen(p);
            SlotMenu->SetPopupComponent(FViewer);
            // The tag carries this layer's handle, so a menu handler can tell which slot was
            // clicked.
            SlotMenu->SetTag(ObjectHandle(this));
            SlotMenu->Popup(p.X, p.Y);
            return;
        }
    }
    TcvMultiSelectLayer::MouseDown(Button, Shift, X, Y);
}

void TcvCollageSlotLayer::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    if (!FPanning || !FSlot) {
        TcvMultiSelectLayer::MouseMove(Shift, X, Y);
        return;
    }
    // In the crop fit the offsets move the window over the picture, elsewhere the picture itself.
    const float s = FSlot->FitMode() == cfmCrop ? -1.0f : 1.0f;
    // At FScale 100 a drag of 50 pixels to the right changes LeftOffset by -0.5, or by +0.5 in the
    // crop fit.
    FSlot->SetLeftOffset(FSlot->LeftOffset() + float(FLastX - X) / FScale * s);
    FSlot->SetTopOffset(FSlot->TopOffset() + float(FLastY - Y) / FScale * s);
    // The last position moves along, so each event adds only its own step.
    FLastX = X;
    FLastY = Y;
    // Panning leaves the size unchanged, so Paint would otherwise reuse the old drawing.
    FreeShadeCache();
    Changed();
}

void TcvCollageSlotLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TcvMultiSelectLayer::MouseUp(Button, Shift, X, Y);
    FPanning = false;
}

// Works in percent: Alt steps by 1, Shift by 10, and otherwise the step grows with the zoom. From
// 100 zooming in adds 20, since 100 is below 120; from 120 zooming out takes 20 off, since 120 is
// above 60 but not above 120. The result is a whole percent from 1 to 4000.
float NextSlotZoom(float Zoom, bool In, bool Alt, bool Shift) {
    double z = Zoom;
    const double sign = In ? 1 : -1;
    if (Alt) z = (z * 100 + sign * 1) / 100;
    else if (Shift) z = (z * 100 + sign * 10) / 100;
    else {
        const int p = std::clamp(int(std::lround(z * 100)), 1, 4000);
        int step;
        if (In) {
            // Both arrays run in parallel, and the first bound above p picks the step; from 3000
            // on it stays at 1000.
            static constexpr int below[] = {6, 12, 15, 30, 60, 120, 150, 400, 600, 1200, 1500, 3000};
            static constexpr int steps[] = {1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500};
            step = 1000;
            for (size_t i = 0; i < std::size(below); ++i)
                if (p < below[i]) {
                    step = steps[i];
                    break;
                }
        } else {
            // The bounds fall, so the first one under p is the largest. Strict comparison here and
            // above makes a step out from a bound undo the step in that reached it.
            static constexpr int above[] = {3000, 1500, 1200, 600, 400, 150, 120, 60, 30, 15, 12};
            static constexpr int steps[] = {1000, 500, 300, 200, 100, 50, 30, 20, 10, 5, 3};
            step = p < 7 ? 1 : 2;
            for (size_t i = 0; i < std::size(above); ++i)
                if (p > above[i]) {
                    step = steps[i];
                    break;
                }
        }
        z += sign * step / 100.0;
    }
    return float(std::clamp(std::lround(z * 100), 1L, 4000L) / 100.0);
}

void TcvCollageSlotLayer::Zoom(lcl::TShiftState Shift, bool In) {
    if (!FSlot) return;
    FSlot->SetZoomFactor(NextSlotZoom(FSlot->ZoomFactor(), In, Shift.Contains(lcl::ssAlt),
                                      Shift.Contains(lcl::ssShift)));
    FreeShadeCache();
    Changed();
}

// Turning the wheel down enlarges the picture and turning it up reduces it; true reports the event
// as handled.
bool TcvCollageSlotLayer::WheelDown(lcl::TShiftState Shift, TPoint) {
    Zoom(Shift, true);
    return true;
}

bool TcvCollageSlotLayer::WheelUp(lcl::TShiftState Shift, TPoint) {
    Zoom(Shift, false);
    return true;
}

bool TcvCollageSlotLayer::DblClick(lcl::TShiftState Shift, int X, int Y) {
    if (FSlot) {
        FSlot->SetZoomFactor(1);
        FSlot->SetLeftOffset(0);
        FSlot->SetTopOffset(0);
        FSlot->SetRotateAngle(0);
    }
    // Calls the rubber band's version directly, since the slot's angle is already reset and one
    // repaint at the end is enough.
    TcvRubberBandLayer::SetAngle(0);
    FreeShadeCache();
    Changed();
    return TcvMultiSelectLayer::DblClick(Shift, X, Y);
}

void TcvCollageSlotLayer::SetAngle(double A) {
    TcvMultiSelectLayer::SetAngle(A);
    // The slot gets the angle read back from HandleAngle after the base class has dealt with A,
    // not A itself.
    if (FSlot) FSlot->SetRotateAngle(float(HandleAngle()));
    FreeShadeCache();
    Changed();
}

void TcvCollageSlotLayer::ActiveLayersChanged() {
    const bool a = FViewer && FViewer->IsActiveLayer(this);
    SetRotationHandle(a);
    // The size labels of the active layer are part of the cached drawing, so gaining or losing
    // that state needs a new one.
    if (a != FLastActive) {
        FreeShadeCache();
        Changed();
    }
    TcvMultiSelectLayer::ActiveLayersChanged();
    FLastActive = a;
}

// Writes the frame back to the slot in inches: a left edge at 150 with FScale 100 is stored as
// 1.5. The cache is not freed here, because Paint compares sizes and a slot that only moved can
// reuse its drawing.
void TcvCollageSlotLayer::DoLocationChanged(const TViewFloatRect& OldLocation) {
    TcvMultiSelectLayer::DoLocationChanged(OldLocation);
    if (!FSlot) return;
    // Absolute inches whatever RelativeSizes says: the frame was placed on this page.
    FSlot->SetLeft(FLocation.Left / FScale);
    FSlot->SetTop(FLocation.Top / FScale);
    FSlot->SetWidth(float(LocationWidth()) / FScale);
    FSlot->SetHeight(float(LocationHeight()) / FScale);
}

void TcvCollageSlotLayer::FreeShadeCache() {
    TcvMultiSelectLayer::FreeShadeCache();
    FCache.SetSize(0, 0);
    // A width and height of -1 match no real frame.
    FCacheRect = {0, 0, -1, -1};
}

// Writes the width along the top edge and the height, turned upright, along the left edge of the
// picture. The label helper returns the text height, which moves the second label down so that it
// clears the first.
void TcvCollageSlotLayer::PaintSizeLabels(TcvBitmap32* Target, const TFloatRect& PicRect) {
    const TCollageUnitInfo& unit = CollageUnitInfo(FDisplayUnit);
    const double w = PicRect.Right - PicRect.Left, h = PicRect.Bottom - PicRect.Top;
    auto label = [&](double length, int along, bool upright, int x, int y) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f%s", unit.Decimals, LengthToUnits(length), unit.Symbol.c_str());
        auto font = MakeOwned<TFont32>();
        TFontSpec spec = font->Spec();
        spec.Height = -12; // 9 points
        font->SetSpec(spec);
        font->SetQuality(fqLow); // anti-aliasing level 1
        int tw = 0, cy = 0;
        font->MeasureText(text, tw, cy);
        // Returning 0 lets the second label start at the top when there was no room for the first.
        if (along <= 0 || cy <= 0) return 0;
        auto b = MakeOwned<TcvBitmap32>();
        // The bitmap is as long as the edge it labels, so a text that is too long is cut off
        // there.
        b->SetSize(along, cy);
        b->Clear(0x00FFFFFF);
        b->SetDrawMode(dmBlend);
        b->SetCombineMode(cmMerge);
        font->SetColor(0x000000);
        // The black copy, one pixel to the right and up, keeps the green text readable on pictures
        // of any brightness.
        font->RenderText(b.get(), cy + 1, -1, text);
        font->SetColor(0x00FF00);
        font->RenderText(b.get(), cy, 0, text);
        if (upright) b->Rotate270();
        b->DrawTo(Target, x, y);
        return cy;
    };
    const int cy = label(w, int(std::lround(w)), false, int(PicRect.Left), int(PicRect.Top));
    label(h, int(std::lround(h)), true, int(PicRect.Left), int(PicRect.Top + cy));
}

void TcvCollageSlotLayer::Paint(TBitmap32* Buffer) {
    if (!FSlot || !FViewer) return;
    const bool rendering = FViewer->Rendering();
    // Rendering draws at picture size, so the location is used as it is; on screen it is converted
    // to control coordinates.
    TViewFloatRect d = rendering ? FLocation : LocationToControl(FLocation);
    // The slot drawings end at the page's margins.
    const TRect oldClip = Buffer->ClipRect();
    if (TcvCollagePageLayer* page = PageLayerOf(FViewer, FSlot->GetPage()))
        Buffer->SetClipRect(view::Intersect(oldClip, page->ContentRect()));
    // Puts the clip rectangle back on each way out, including the early returns and an exception.
    struct RestoreClip {
        TBitmap32* B;
        TRect R;
        ~RestoreClip() { B->SetClipRect(R); }
    } restoreClip{Buffer, oldClip};
    // The sub-text is drawn on the buffer, not kept with the drawing, so a slot showing one is drawn afresh.
    const bool reuse = !rendering && !FCache.Empty() && !FSlot->ShowSubText() &&
                       std::lround(d.Width()) == std::lround(FCacheRect.Right - FCacheRect.Left) &&
                       std::lround(d.Height()) == std::lround(FCacheRect.Bottom - FCacheRect.Top);
    // Only rounded sizes are compared, not positions, so a scrolled or moved slot keeps its
    // drawing. Rendering makes a fresh one each time.
    if (!reuse) {
        if (FSlot->ShowSubText() && FSlot->Bitmap()) {
            std::string text;
            FSlot->ParseText(FSlot->SubText()->Text(), text);
            text = Trim(text);
            const int size = CollageFontPixels(FSlot->SubTextFont(), FViewer->GetZoom() * FScale);
            const int cy = MeasureCollageText(FSlot->SubTextFont(), size, text);
            const TRect box{int(d.Left), int(d.Bottom) - 1 - cy, int(d.Right), int(d.Bottom) - 1};
            DrawCollageText(Buffer, FSlot->SubTextFont(), size, text, box.Left, box.Top, box);
            // The sub-text takes its height from the bottom of the frame, and the picture is laid
            // out in what remains.
            d.Bottom -= float(cy);
        }
        const int w = int(std::lround(d.Width())), h = int(std::lround(d.Height()));
        if (w <= 0 || h <= 0) return;
        auto t = MakeOwned<TcvBitmap32>();
        t->SetSize(w, h);
        if (TCollagePage* page = FSlot->GetPage()) t->Clear(ColorWithAlpha(page->PageColor(), 255));
        // The pixels keep the page colour but become fully transparent, so only what is drawn on
        // them shows.
        t->ResetAlpha(0);
        // A bitmap that was not in memory is loaded for this drawing alone and released
        // afterwards; one that was already there stays.
        const bool loaded = !FSlot->Bitmap();
        if (loaded) FSlot->LoadBitmap();
        Owned<TcvBitmap32> placeholder;
        auto unload = [&] {
            if (placeholder) {
                // The slot has to let go of the placeholder before it is freed, or it would keep a
                // dangling pointer.
                FSlot->SetBitmap(nullptr);
                placeholder.reset();
            }
            if (loaded && FSlot->Bitmap()) FSlot->UnloadBitmap();
        };
        const bool isPicture = FSlot->Bitmap() != nullptr;
        if (!isPicture && rendering) return; // an empty slot prints nothing
        TFloatRect picRect, drawnRect;
        try {
            // An empty slot shows a chequerboard of 8 pixel squares, handed to the slot as its
            // bitmap so that it passes through the same drawing steps as a picture. The loops
            // include the last partial square: a width of 20 needs columns 0 to 2.
            if (!isPicture) {
                placeholder = MakeOwned<TcvBitmap32>();
                placeholder->SetSize(w, h);
                auto squares = MakeOwned<TcvBitmap32>();
                squares->SetSize(w, h);
                for (int j = 0; j <= h / 8; ++j)
                    for (int i = 0; i <= w / 8; ++i) {
                        const TColor32 c = (i % 2 == j % 2) ? 0xFFB0B0B0 : 0xFFFFFFFF;
                        squares->FillRectS(i * 8, j * 8, i * 8 + 8, j * 8 + 8,
                                           (c & 0x00FFFFFF) | (TColor32(FSlot->Opacity()) << 24));
                    }
                squares->SetDrawMode(dmBlend);
                squares->DrawTo(placeholder.get(), 0, 0);
                FSlot->SetBitmap(placeholder.get());
            }
            DrawPicture(t.get(), picRect, drawnRect, isPicture);
            // The recipe is applied only where the drawn picture and its rectangle overlap.
            const TRect covered = view::Intersect(RoundedRect(drawnRect), RoundedRect(picRect));
            FSlot->ApplyRecipe(t.get(), covered);
        } catch (...) {
            // The slot is put back into its earlier state before the exception goes on.
            unload();
            throw;
        }
        unload();
        if (FSlot->Opacity() != 255) {
            t->SetDrawMode(dmBlend);
            if (FSlot->BackColor() != clNone)
                Buffer->FillRectS(int(std::lround(drawnRect.Left + d.Left)), int(std::lround(drawnRect.Top + d.Top)),
                                  int(std::lround(drawnRect.Right + d.Left)),
                                  int(std::lround(drawnRect.Bottom + d.Top)), ColorWithAlpha(FSlot->BackColor(), 255));
        }
        // After the recipe, so that it does not alter the labels, and before the rotation, so that
        // they turn with the picture.
        if (!rendering && FViewer->IsActiveLayer(this)) PaintSizeLabels(t.get(), picRect);
        if (FSlot->RotateAngle() != 0) {
            t->SetDrawMode(dmBlend);
            auto rotate = MakeOwned<TcvRotateTransform>();
            rotate->SetAngle(FSlot->RotateAngle());
            if (TCollagePage* page = FSlot->GetPage()) rotate->SetBackgroundColor(page->PageColor());
            // The corners that rotation opens up stay transparent, with the page colour behind
            // them.
            rotate->SetBackgroundAlpha(0);
            rotate->Apply(t.get());
        }
        FCache.SetSize(0, 0);
        FCache.Assign(t.get());
        // Draw mode and master alpha are carried over separately, so a reused drawing blends like
        // the first one.
        FCache.SetDrawMode(t->DrawMode());
        FCache.SetMasterAlpha(t->MasterAlpha());
        FCacheRect = {d.Left, d.Top, d.Right, d.Bottom};
    }
    if (!FCache.Empty()) {
        // Placed by its centre, because a rotated drawing can be larger than the frame: with the
        // frame from 100 to 300, a drawing 240 wide starts at 80.
        const double cx = (d.Left + d.Right) / 2.0, cy = (d.Top + d.Bottom) / 2.0;
        FCache.DrawTo(Buffer, int(std::lround(cx - FCache.Width() * 0.5)),
                      int(std::lround(cy - FCache.Height() * 0.5)));
    }
    if (!rendering) {
        // The clip is lifted before the selection is painted, so frame and handles can reach past
        // the page margins.
        Buffer->SetClipRect(oldClip);
        PaintSelection(Buffer);
    }
}

} // namespace zf
