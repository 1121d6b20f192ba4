/*
 * Composes the picture of one collage slot on a bitmap. The composer fits the picture by the
 * slot's fit mode and reports two rectangles: the picture's area with its frame, and the part the
 * picture itself covers. Captions and watermarks go on next, then the bitmap is cut to the first
 * rectangle, and the outer frame, opacity and mask are applied in the new coordinates. If slot and
 * picture differ in orientation, the bitmap is turned for the fit and overlays and turned back
 * before the cut. Composing can also change the slot, since crop mode corrects offsets that reach
 * too far.
 */
#include "layout/collage/slot_composition.h"

#include <algorithm>
#include <cmath>

#include "framework/xom_class.h"
#include "layout/bitmap/layout_graphic.h"
#include "layout/bitmap/raster.h"
#include "layout/bitmap/resample.h"
#include "layout/bitmap/transforms.h"
#include "layout/collage/collage_slot.h"
#include "layout/collage/image_caption.h"
#include "layout/bitmap/kit_copy.h"
#include "imaging/bitmap32.h"
#include "layout/collage/slot_effects.h"

namespace zf {

// A missing slot or picture, or a slot width of 0, gives 1 rather than a division by zero. A
// picture 3000 pixels wide on a slot 6 wide gives 500.
float SlotPicturePixelsPerInch(const TCollageSlot* slot) {
    if (!slot || !slot->Bitmap() || slot->Width() == 0) return 1;
    return float(slot->Bitmap()->Width()) / slot->Width();
}

// The slot must not be null here. A 400 x 600 frame with a 3000 x 2000 picture gives false; a
// square picture matches any frame.
bool SlotOrientationMatches(const TCollageSlot* slot, double frameWidth, double frameHeight) {
    if (!slot->AutoRotateOrientation() || !slot->Bitmap()) return true;
    const long w = std::lround(frameWidth), h = std::lround(frameHeight);
    // A frame whose rounded sides differ by at most one pixel counts as square, so rounding cannot
    // cause a turn.
    if (std::abs(w - h) <= 1) return true;
    const int pw = slot->Bitmap()->Width(), ph = slot->Bitmap()->Height();
    const bool frameUpright = h > w, frameLying = w > h;
    const bool pictureUpright = ph > pw, pictureLying = pw > ph;
    return !((frameUpright && pictureLying) || (frameLying && pictureUpright));
}

namespace {

TRect Rounded(const TFloatRect& r) {
    return {int(std::lround(r.Left)), int(std::lround(r.Top)), int(std::lround(r.Right)),
            int(std::lround(r.Bottom))};
}

// Keeps only the pixels lying wholly inside: 1.2 to 9.8 becomes 2 to 9. A sliver such as 1.2 to
// 1.8 comes out reversed, 2 to 1, which Stretch catches by its size test.
TRect Inward(const TFloatRect& r) {
    return {int(std::ceil(r.Left)), int(std::ceil(r.Top)), int(std::floor(r.Right)),
            int(std::floor(r.Bottom))};
}

// Rectangles that do not meet give an empty result, never a reversed one: 0 to 10 with 20 to 30
// gives 20 to 20.
TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// Has no such correction, so rectangles that do not meet give a negative width or height.
TFloatRect IntersectF(const TFloatRect& a, const TFloatRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

double W(const TFloatRect& r) {
    return r.Right - r.Left;
}
double H(const TFloatRect& r) {
    return r.Bottom - r.Top;
}

// One composition of one slot; the rules of the fit modes over the slot's settings.
class TSlotComposer {
public:
    // Slot and target are borrowed and must outlive the composer; the slot must not be null, as
    // its zoom is read here.
    TSlotComposer(TCollageSlot* slot, const TSlotDrawingSpace& space, TcvBitmap32* target)
        : S(slot), Space(space), T(target), Turned(!space.OrientationMatches), Z0(slot->ZoomFactor()) {}

    // picRect receives the picture's area with its frame, drawnRect the area of the picture alone.
    // Without a frame both are the same.
    void Fit(TFloatRect& picRect, TFloatRect& drawnRect);

private:
    // k is the number of pixels per unit of offset. With k = 100, a left offset of 0.5 moves the
    // rectangle 50 to the left, or 50 upward when the target is turned, because the slot's axes
    // are then swapped.
    TFloatRect Offset(TFloatRect r, double k) const {
        const double dx = Turned ? k * S->TopOffset() : -k * S->LeftOffset();
        const double dy = Turned ? -k * S->LeftOffset() : -k * S->TopOffset();
        return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    }
    // Scales about the rectangle's own centre: 0 to 100 with f = 2 becomes -50 to 150.
    TFloatRect Zoom(const TFloatRect& r, double f) const {
        if (Z0 == 1) return r;
        const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        const double hw = W(r) / 2 * f, hh = H(r) / 2 * f;
        return {cx - hw, cy - hh, cx + hw, cy + hh};
    }
    // The percentages refer to the rectangle passed in. Inward, 5 percent of 400 x 200 takes 20 at
    // the left and 10 at the top; with EqualWidthFrame the shorter side counts for both, so 10
    // each. The right and bottom edges give up two more pixels in either direction.
    TFloatRect Frame(const TFloatRect& r, bool outward) const {
        if (!S->Framed()) return r;
        double w = W(r), h = H(r);
        if (S->EqualWidthFrame()) w = h = std::min(w, h);
        const double a = w / 100, b = h / 100, sign = outward ? 1 : -1;
        TFloatRect out{r.Left - sign * a * S->FrameLeftPerc(), r.Top - sign * b * S->FrameTopPerc(),
                       r.Right + sign * a * S->FrameRightPerc(), r.Bottom + sign * b * S->FrameBottomPerc()};
        out.Right -= 2;
        out.Bottom -= 2;
        return out;
    }
    // Paints the whole area, not just a border, so it has to run before the picture is drawn over
    // the middle.
    void FillFrame(const TFloatRect& picRect) {
        T->FillRectS(Rounded(picRect), ColorWithAlpha(S->FrameColor(), 255));
    }
    // The part src of the picture stretched into dst rounded inward, only where it lands on T.
    void Stretch(const TFloatRect& src, const TFloatRect& dst);

    TCollageSlot* S;
    TSlotDrawingSpace Space;
    TcvBitmap32* T;
    bool Turned;
    double Z0;
};

void TSlotComposer::Stretch(const TFloatRect& src, const TFloatRect& dst) {
    TcvBitmap32* picture = S->Bitmap();
    const TRect d = Inward(dst);
    const int dw = d.Right - d.Left, dh = d.Bottom - d.Top;
    const double sw = W(src), sh = H(src);
    // Nothing to draw; this also keeps the divisions below away from zero.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Only the part that lands on T is resampled: a zoomed picture may reach far beyond it.
    const TRect visible = Intersect(d, T->ClipRect());
    if (visible.Right <= visible.Left || visible.Bottom <= visible.Top) return;
    // Picture pixels per target pixel, used to map the visible part back to the picture. With 3000
    // pixels stretched over 1500, the visible columns 500 to 1000 come from 1000 to 2000. Rounding
    // outward keeps the edge pixels that are only partly needed.
    const double fx = sw / dw, fy = sh / dh;
    const TRect part{int(std::floor(src.Left + (visible.Left - d.Left) * fx)),
                     int(std::floor(src.Top + (visible.Top - d.Top) * fy)),
                     int(std::ceil(src.Left + (visible.Right - d.Left) * fx)),
                     int(std::ceil(src.Top + (visible.Bottom - d.Top) * fy))};
    const TRect clippedPart = Intersect(part, picture->BoundsRect());
    if (clippedPart.Right <= clippedPart.Left || clippedPart.Bottom <= clippedPart.Top) return;
    TBitmap32 piece;
    ResampleTo(*picture, clippedPart, piece, visible.Right - visible.Left, visible.Bottom - visible.Top,
               picture->Resampler());
    picture->CopyPropertiesTo(&piece);
    piece.DrawTo(T, visible.Left, visible.Top);
}

// The slot must have a picture. Offsets are scaled by Space.Scale where the target rectangle
// moves, but by PicturePixelsPerInch in crop mode, where a window moves over the picture.
void TSlotComposer::Fit(TFloatRect& picRect, TFloatRect& drawnRect) {
    const TFloatRect full{0, 0, double(T->Width()), double(T->Height())};
    const double s = Space.Scale, z = Z0;
    TcvBitmap32* picture = S->Bitmap();
    const TFloatRect bounds{0, 0, double(picture->Width()), double(picture->Height())};
    TFloatRect r = full;
    switch (S->FitMode()) {
    case cfmStretch:
    case cfmTiled: {
        if (S->Framed()) {
            picRect = full;
            FillFrame(picRect);
            r = Frame(picRect, false);
            // The frame colour already covers the whole target; shrinking picRect makes
            // CutToPictureArea trim it later. r was taken from the full frame and gets its own
            // zoom below.
            if (z < 1) picRect = Zoom(picRect, z);
        }
        // Zoom works about the centre of the shifted rectangle, so the offset itself is not
        // magnified.
        r = Zoom(Offset(r, s), z);
        if (S->FitMode() == cfmStretch) {
            Stretch(bounds, r);
        } else {
            // r itself is shortened, so drawnRect reports the reduced area as well.
            r.Right -= 2;
            r.Bottom -= 2;
            const TRect area = Rounded(r);
            auto tiles = MakeOwned<TcvDrawBitmapTransform>();
            tiles->SetGraphicBmp(picture);
            tiles->SetAreaLeft(area.Left);
            tiles->SetAreaTop(area.Top);
            tiles->SetAreaRight(area.Right);
            tiles->SetAreaBottom(area.Bottom);
            tiles->SetDrawStyle(dsTiled);
            tiles->Apply(T);
        }
        break;
    }
    case cfmCrop: {
        if (S->Framed()) {
            picRect = full;
            if (z < 1) picRect = Zoom(picRect, z);
            r = Frame(picRect, false);
            FillFrame(picRect);
        }
        // For a framed picture below 1, r was taken from the zoomed picRect, and zooming again
        // would count the factor twice. Above 1 the frame keeps its size and only the picture
        // grows.
        if (!S->Framed() || z > 1) r = Zoom(r, z);
        // w0 starts as the whole picture and becomes the window with r's proportions; the offset
        // then slides it.
        TFloatRect w0 = bounds;
        FitFloatRect(r, w0);
        const double k = Space.PicturePixelsPerInch;
        TFloatRect win = Offset(w0, k);
        const double ww = W(w0), wh = H(w0);
        // A window pushed past an edge slides back at its full size, and the slot's offset is
        // rewritten to the furthest useful value. With k = 500 and a window of 500 to 2500 on a
        // picture 3000 wide, a left offset of 2 would put it at -500; it stops at 0 and the offset
        // becomes 1. The right and bottom limits rely on w0 being centred. With k = 0 offsets have
        // no effect.
        if (k != 0) {
            if (win.Left < 0) {
                win.Left = 0, win.Right = ww;
                if (Turned)
                    S->SetTopOffset(float(-w0.Left / k));
                else
                    S->SetLeftOffset(float(w0.Left / k));
            }
            if (win.Right > bounds.Right) {
                win.Right = bounds.Right, win.Left = bounds.Right - ww;
                if (Turned)
                    S->SetTopOffset(float(w0.Left / k));
                else
                    S->SetLeftOffset(float(-w0.Left / k));
            }
            if (win.Top < 0) {
                win.Top = 0, win.Bottom = wh;
                if (Turned)
                    S->SetLeftOffset(float(w0.Top / k));
                else
                    S->SetTopOffset(float(w0.Top / k));
            }
            if (win.Bottom > bounds.Bottom) {
                win.Bottom = bounds.Bottom, win.Top = bounds.Bottom - wh;
                if (Turned)
                    S->SetLeftOffset(float(-w0.Top / k));
                else
                    S->SetTopOffset(float(-w0.Top / k));
            }
        }
        win = IntersectF(win, bounds);
        const TRect px = Rounded(win);
        Stretch({double(px.Left), double(px.Top), double(px.Right), double(px.Bottom)}, r);
        break;
    }
    default: { // best fit
        TFloatRect fitted = full;
        // The frame is added around the picture before fitting, so both share the room in the
        // target; Frame inward then takes the picture's area out again.
        FitFloatRect(Frame(bounds, true), fitted);
        r = fitted;
        if (S->Framed()) {
            picRect = IntersectF(r, full);
            if (z < 1) picRect = Zoom(picRect, z);
            r = Frame(picRect, false);
            FillFrame(picRect);
        }
        // Same rule as in crop mode: a framed picture below 1 has had its zoom through picRect.
        if (!S->Framed() || z > 1) r = Zoom(r, z);
        r = Offset(r, s);
        Stretch(bounds, r);
        break;
    }
    }
    drawnRect = r;
    // This rectangle may reach past the target; the later steps clip it to the bitmap.
    if (!S->Framed()) picRect = r;
}

// Captions and watermarks drawn upright on the picture's area of T.
void DrawSlotOverlays(TCollageSlot* slot, TcvBitmap32* T, const TFloatRect& picRect) {
    const bool captions = slot->ShowCaptions() && slot->Captions()->HasRelevantCaptions();
    TSlotEffects* effects = SlotEffects();
    const bool watermarks = slot->ShowWatermarks() && effects && slot->Watermarks() && slot->Watermarks()->Count() > 0;
    // Leaves before any bitmap is copied when there is nothing to draw.
    if (!captions && !watermarks) return;
    const TRect area = Intersect(Rounded(picRect), T->BoundsRect());
    const int w = area.Right - area.Left, h = area.Bottom - area.Top;
    if (w <= 0 || h <= 0) return;
    TcvBitmap32 part;
    part.SetSize(w, h);
    // Opaque mode copies the pixels as they are instead of blending them into the new bitmap; the
    // old mode is put back at the end.
    const TDrawMode mode = T->DrawMode();
    T->SetDrawMode(dmOpaque);
    T->DrawTo(&part, 0, 0, area);
    auto kit = MakeOwned<TvxBitmap32>();
    CopyToVxBitmap(&part, kit.get());
    if (captions) {
        TImageCaptions* list = slot->Captions();
        // The tag has to be set before drawing, so that the text handler, which gets the caption
        // as Sender, can find the slot. It stays set afterwards.
        for (int i = 0; i < list->Count(); ++i)
            list->Items(i)->SetTag(slot);
        list->DrawAll(kit.get(), nullptr, slot->OnParseText);
    }
    // Applied to the bitmap that already carries the captions.
    if (watermarks) effects->ApplyWatermarks(slot->Watermarks(), kit.get());
    CopyFromVxBitmap(kit.get(), &part);
    // The part already contains the background, so it replaces the old pixels; blending would
    // count them twice.
    part.SetDrawMode(dmOpaque);
    part.DrawTo(T, area.Left, area.Top);
    T->SetDrawMode(mode);
}

// Swaps the rectangle's sides about T's centre: where a rectangle of the turned T lies once T is turned back.
TFloatRect TurnedBack(const TFloatRect& r, const TcvBitmap32* T) {
    const double cx = T->Width() / 2.0, cy = T->Height() / 2.0;
    const double w = H(r), h = W(r);
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// T cut to the picture area, with room for the drop shadow on the right and bottom.
void CutToPictureArea(TCollageSlot* slot, TcvBitmap32* T, TFloatRect& picRect, TFloatRect& drawnRect) {
    // The margins between the two rectangles are taken first, because picRect is rewritten below.
    // With picRect 100 to 500 and drawnRect 120 to 480, both margins are 20 and the new drawnRect
    // runs from 20 to 380.
    const double dL = drawnRect.Left - picRect.Left, dT = drawnRect.Top - picRect.Top;
    const double dR = picRect.Right - drawnRect.Right, dB = picRect.Bottom - drawnRect.Bottom;
    const TRect area = Intersect(Rounded(picRect), T->BoundsRect());
    const int w = area.Right - area.Left, h = area.Bottom - area.Top;
    int shadow = 0;
    // An unframed slot with a mask gets no shadow. The size is a percentage of the shorter side: 2
    // on 400 x 300 gives 6 pixels and a bitmap of 412 x 312, with the picture at its upper left.
    if (slot->DropShadow() && (slot->Framed() || slot->Mask()->IsEmpty()))
        shadow = int(std::lround(std::min(w, h) / 100.0 * slot->DropShadowSize()));
    auto u = MakeOwned<TcvBitmap32>();
    u->SetSize(w + 2 * shadow, h + 2 * shadow);
    u->AssignProperties(T);
    T->SetDrawMode(dmOpaque);
    T->DrawTo(u.get(), 0, 0, area);
    if (slot->DropShadow() && shadow != 0)
        u->DrawRectShadow({0, 0, w, h}, shadow, shadow, ColorWithAlpha(slot->DropShadowColor(), 255), shadow);
    // The target changes size here, so earlier coordinates and sizes no longer hold.
    T->Assign(u.get());
    picRect = {0, 0, double(w), double(h)};
    drawnRect = {dL, dT, w - dR, h - dB};
    T->SetDrawMode(dmBlend);
    T->SetCombineMode(cmMerge);
}

} // namespace

// Target must not be null and usually comes back with another size; PicRect and DrawnRect are
// results, given in its new coordinates.
void DrawSlotPicture(TCollageSlot* slot, const TSlotDrawingSpace& space, TcvBitmap32* Target,
                     TFloatRect& PicRect, TFloatRect& DrawnRect, bool IsPicture) {
    // Without a slot or picture the target is only tinted. Its size and both rectangles stay as
    // the caller passed them.
    if (!slot || !slot->Bitmap()) {
        TColor32* p = Target->Bits();
        for (size_t i = 0, n = size_t(Target->Width()) * size_t(Target->Height()); i < n; ++i)
            p[i] = BlendColor32(0x807F7F7F, p[i]);
        return;
    }
    const bool turned = !space.OrientationMatches;
    // Turning the target spares turning the picture: 600 x 400 becomes 400 x 600 until Rotate270.
    if (turned) Target->Rotate90();
    try {
        // Read after the turn, so it fits the turned bitmap, and put back whether the fit succeeds
        // or throws.
        const TRect clip = Target->ClipRect();
        try {
            TSlotComposer(slot, space, Target).Fit(PicRect, DrawnRect);
        } catch (...) {
            Target->SetClipRect(clip);
            throw;
        }
        Target->SetClipRect(clip);
        if (IsPicture) DrawSlotOverlays(slot, Target, PicRect);
    } catch (...) {
        // On failure too, the caller gets the target back in its own orientation.
        if (turned) Target->Rotate270();
        throw;
    }
    if (turned) {
        // The bitmap is turned back before the rectangles, since TurnedBack takes the centre from
        // its new size.
        Target->Rotate270();
        PicRect = TurnedBack(PicRect, Target);
        DrawnRect = TurnedBack(DrawnRect, Target);
    }
    CutToPictureArea(slot, Target, PicRect, DrawnRect);
    if (slot->OuterFramed()) {
        // Right and bottom are exclusive, so the lines lie on the last pixels inside: 0 to 400
        // puts the right line at 399.
        const TRect r = Rounded(PicRect);
        const TColor32 colour = ColorWithAlpha(slot->OuterFrameColor(), 255);
        Target->HorzLineS(r.Left, r.Top, r.Right - 1, colour);
        Target->HorzLineS(r.Left, r.Bottom - 1, r.Right - 1, colour);
        Target->VertLineS(r.Left, r.Top, r.Bottom - 1, colour);
        Target->VertLineS(r.Right - 1, r.Top, r.Bottom - 1, colour);
    }
    // Comes after the outer frame, so it acts on the composed bitmap, not on the picture alone.
    if (slot->Opacity() != 255)
        Target->SetAlphaInRect({0, 0, Target->Width() - 1, Target->Height() - 1}, slot->Opacity());
    // The mask is laid over DrawnRect rather than PicRect, so it is sized to the picture without
    // its frame. It needs the coordinates set by CutToPictureArea.
    if (!slot->Mask()->IsEmpty()) {
        const TRect r = Rounded(DrawnRect);
        Target->ApplyLuminanceMask(slot->Mask()->Bitmap(), r.Left, r.Top, r.Right, r.Bottom);
        Target->SetDrawMode(dmBlend);
    }
}

} // namespace zf
