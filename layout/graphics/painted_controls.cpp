/*
 * Paints controls into memory bitmaps and puts the result on screen with Cairo. InvalidateAll
 * marks a control's picture stale; the next Paint runs Redraw, which makes Image again through
 * BuildImage and its hooks, lays it over a background in Buffer, and copies or blends Buffer onto
 * the window. Windowless controls have their Image drawn into the parent's Image, so a change in
 * one makes the parent rebuild. NeedsRebuild asks for a new Image, NeedsRedraw for a new
 * composition in Buffer. A transparent control takes its backdrop from the buffers of its parent
 * and lower siblings, which are refreshed first.
 */
#include "layout/graphics/painted_controls.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/pixel_filters.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "helpers/colors.h"

namespace zf {

ZF_PUBLISHED(TGRCustomControl) {
    c.Property("AlphaBlend", &TGRCustomControl::AlphaBlend, &TGRCustomControl::SetAlphaBlend);
    c.Property("AlphaBlendValue", &TGRCustomControl::AlphaBlendValue, &TGRCustomControl::SetAlphaBlendValue)
        .Default(255);
    c.Property("Transparent", &TGRCustomControl::Transparent, &TGRCustomControl::SetTransparent);
}
ZF_PUBLISHED(TGRStyleEntry) {}
ZF_PUBLISHED(TGRStyle) {}
ZF_PUBLISHED(TGRGraphicControl) {
    c.Property("AlphaBlend", &TGRGraphicControl::AlphaBlend, &TGRGraphicControl::SetAlphaBlend);
    c.Property("AlphaBlendValue", &TGRGraphicControl::AlphaBlendValue, &TGRGraphicControl::SetAlphaBlendValue)
        .Default(255);
    c.Property("Transparent", &TGRGraphicControl::Transparent, &TGRGraphicControl::SetTransparent);
}

TGRPaintedLook::TGRPaintedLook(TPersistent* Owner) : Color(clBtnFace) {
    Frame = Create<TGRFrame>(Owner);
    HotFrame = Create<TGRFrame>(Owner);
    Font32 = Create<TFont32>();
    // The picture is blended over the background already in the buffer instead of replacing it.
    Image.SetDrawMode(dmBlend);
}

TGRPaintedLook::~TGRPaintedLook() {
    Frame->Free();
    HotFrame->Free();
    Font32->Free();
}

TGRStyleEntry::TGRStyleEntry(TPersistent* AOwner) : FColor(clBtnFace) {
    (void)AOwner;
    // The frame belongs to the entry, which frees it in its destructor.
    FFrame = Create<TGRFrame>(this);
}

TGRStyleEntry::~TGRStyleEntry() {
    FFrame->Free();
}

TGRStyle::TGRStyle(TComponent* AOwner) : TComponent(AOwner) {
    for (TGRStyleEntry*& entry : FEntries) entry = Create<TGRStyleEntry>(this);
}

TGRStyle::~TGRStyle() {
    for (TGRStyleEntry* entry : FEntries) entry->Free();
}

namespace {

// Premultiplied ARGB for Cairo from the straight source rectangle, stretched onto (X, Y, W, H) at Alpha with
// the operator.
void DrawSurface(cairo_t* Dest, int X, int Y, int W, int H, const TBitmap32& Source, int SrcX, int SrcY, int SrcW,
                 int SrcH, double Alpha, cairo_operator_t Operator) {
    if (!Dest || W <= 0 || H <= 0 || SrcW <= 0 || SrcH <= 0 || Source.Empty()) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SrcW, SrcH);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < SrcH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const int sy = SrcY + y;
        for (int x = 0; x < SrcW; ++x) {
            const int sx = SrcX + x;
            if (sy < 0 || sy >= Source.Height() || sx < 0 || sx >= Source.Width()) {
                // Parts of the source rectangle outside the bitmap become transparent pixels.
                row[x] = 0;
                continue;
            }
            const TColor32 c = Source.ScanLine(sy)[sx];
            const int a = AlphaComponent(c);
            // Premultiplying scales each channel by alpha: red 200 at alpha 128 is stored as 200 *
            // 128 / 255, about 100.
            row[x] = Color32(Div255(RedComponent(c) * a), Div255(GreenComponent(c) * a), Div255(BlueComponent(c) * a), a);
        }
    }
    // Cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface);
    cairo_save(Dest);
    // The clip is set before the scaling, so it is in destination pixels. It is what confines the
    // painting to the target, since the padded pattern has no end of its own.
    cairo_rectangle(Dest, X, Y, W, H);
    cairo_clip(Dest);
    cairo_translate(Dest, X, Y);
    cairo_scale(Dest, double(W) / SrcW, double(H) / SrcH);
    cairo_set_source_surface(Dest, surface, 0, 0);
    // A stretched edge keeps its own colour instead of fading into what lies outside the source.
    cairo_pattern_set_extend(cairo_get_source(Dest), CAIRO_EXTEND_PAD);
    cairo_set_operator(Dest, Operator);
    cairo_paint_with_alpha(Dest, Alpha);
    cairo_restore(Dest);
    cairo_surface_destroy(surface);
}

void DrawBlended(cairo_t* Dest, int X, int Y, int W, int H, const TBitmap32& Source, int SrcX, int SrcY, int SrcW,
                 int SrcH) {
    DrawSurface(Dest, X, Y, W, H, Source, SrcX, SrcY, SrcW, SrcH, Source.MasterAlpha() / 255.0, CAIRO_OPERATOR_OVER);
}

} // namespace

// Returns a reference, so assigning to the result replaces the routine that Paint uses for
// transparent and alpha-blended controls.
TBlendBitmapToDC& BlendBitmapToDC() {
    static TBlendBitmapToDC routine = DrawBlended;
    return routine;
}

TPopupMenu* PaintedControlsMenu() {
    // Made on first use and kept until the program ends; it makes its GTK menu only while it pops up.
    static std::unique_ptr<TPopupMenu, void (*)(TPopupMenu*)> menu(Create<TPopupMenu>(nullptr),
                                                                   [](TPopupMenu* m) { m->Free(); });
    return menu.get();
}

TGRFrame* TGRPaintedLook::CurrentFrame() const {
    return MouseInControl && HotFrame->Enabled() ? HotFrame : Frame;
}

namespace {

// The steps of building an image that both controls share: size, clear, the tint of a transparent control,
// the descendant's painting and the frame. Answers whether the image must be built again.
template <class Control>
bool BuildImage(Control* control, TGRPaintedLook& look, bool noise) {
    TBitmap32& image = look.Image;
    image.SetSize(control->Width(), control->Height());
    image.Clear(0);
    // Runs on the cleared image, before the tint, so the tint and softening also work on whatever
    // it draws.
    control->BeforePaint(&image);
    if (look.Transparent && look.Color != clNone) {
        // AlphaBlendValue sets the strength of the tint even when AlphaBlend is off. Under the
        // mouse each colour channel gains 50, limited to 255, so 230 becomes 255.
        TColor32 tint = ColorWithAlpha(look.Color, look.AlphaBlendValue);
        if (look.MouseInControl)
            tint = Color32(std::min(RedComponent(tint) + 50, 255), std::min(GreenComponent(tint) + 50, 255),
                           std::min(BlueComponent(tint) + 50, 255), AlphaComponent(tint));
        TintBitmap(&image, tint);
        SoftenBitmap(&image, 255, 1);
        if (noise) AddNoise(&image, 30, true);
    }
    // A false answer from DoPaint means the picture is not final; the caller keeps NeedsRebuild
    // set and the next drawing builds it again.
    const bool again = !control->DoPaint(&image);
    control->PaintFrame(&image);
    return again;
}

void PaintLookFrame(TGRFrame* frame, TBitmap32* image) {
    // Painting may have left a narrower clip rectangle behind, and the frame needs the whole
    // image.
    image->SetClipRect(image->BoundsRect());
    frame->Draw(image, image->BoundsRect());
}

} // namespace

// --- the windowed control ---

TGRCustomControl::TGRCustomControl(TComponent* AOwner) : TCustomControl(AOwner), FLook(this) {
    FLook.Frame->OnChanged = [this](TObject*) { FrameChanged(); };
    FLook.Font32->OnChange = [this](TObject*) { FontChanged(); };
}

// Only the composition changes, so Image is kept. The buffer's draw mode matters when a sibling
// above this control draws the buffer into its own backdrop.
void TGRCustomControl::SetAlphaBlend(bool Value) {
    FLook.AlphaBlend = Value;
    FLook.Buffer.SetDrawMode(Value ? dmBlend : dmOpaque);
    FLook.NeedsRedraw = true;
    Invalidate();
}

void TGRCustomControl::SetAlphaBlendValue(uint8_t Value) {
    FLook.AlphaBlendValue = Value;
    // DrawBlended reads this master alpha when Paint puts the buffer on the window.
    FLook.Buffer.SetMasterAlpha(Value);
    if (FLook.AlphaBlend) Invalidate();
}

void TGRCustomControl::SetTransparent(bool Value) {
    FLook.Transparent = Value;
    FLook.NeedsRedraw = true;
    // The tint is part of Image, so a new composition alone would not show the change.
    FLook.NeedsRebuild = true;
    Invalidate();
}

void TGRCustomControl::SetColor(int32_t Value) {
    if (FLook.Color == Value) return;
    FLook.Color = Value;
    InvalidateAll();
}

void TGRCustomControl::SetPopupMenu(TPopupMenu* Value) {
    if (FPopupMenu == Value) return;
    // The free notification lets Notification drop the pointer if the menu is destroyed first; the
    // old menu's registration is withdrawn before the pointer moves on.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TGRCustomControl::SetStyle(TGRStyle* Value) {
    if (FStyle == Value) return;
    if (FStyle) FStyle->RemoveFreeNotification(this);
    FStyle = Value;
    if (Value) Value->FreeNotification(this);
    InvalidateAll();
}

void TGRCustomControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
    if (AComponent == FStyle) {
        FStyle = nullptr;
        InvalidateAll();
    }
}

// The hot entry is chosen when the mouse is inside and that entry's frame is enabled. If the
// chosen entry is itself disabled the answer is null, with no second try at the normal one.
TGRStyleEntry* TGRCustomControl::GetStyleEntry() {
    if (!FStyle) return nullptr;
    TGRStyleEntry* entry = FLook.MouseInControl && FStyle->Hot()->Frame()->Enabled() ? FStyle->Hot() : FStyle->Normal();
    return entry->Enabled() ? entry : nullptr;
}

// The style's frame comes first; without a usable one the control's own hot or normal frame is
// taken.
TGRFrame* TGRCustomControl::GetFrame() {
    if (TGRStyleEntry* entry = GetStyleEntry(); entry && entry->Frame()->Enabled()) return entry->Frame();
    return FLook.CurrentFrame();
}

// A menu of the control's own wins. The shared menu may still hold another control's items, so it
// is emptied and filled anew on each request, and null is returned when it stays empty.
TPopupMenu* TGRCustomControl::GetPopupMenu() {
    if (FPopupMenu) return FPopupMenu;
    TPopupMenu* shared = PaintedControlsMenu();
    ClearPopupMenu(shared);
    FillPopupMenu(shared);
    return shared->Items()->Count() > 0 ? shared : nullptr;
}

void TGRCustomControl::ClearPopupMenu(TPopupMenu* Menu) {
    if (Menu) Menu->Items()->Clear();
}

void TGRCustomControl::FillPopupMenu(TPopupMenu* Menu) {
    (void)Menu;
}

void TGRCustomControl::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    // MouseMove measures the drag distance from this point and checks this shift state.
    FDownPoint = {X, Y};
    FDownShift = Shift;
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TGRCustomControl::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragMovesForm) return;
    // A double click does not count as holding the button, neither now nor when it was pressed.
    const bool held = Shift.Contains(lcl::ssLeft) && !Shift.Contains(lcl::ssDouble);
    const bool wasHeld = FDownShift.Contains(lcl::ssLeft) && !FDownShift.Contains(lcl::ssDouble);
    if (!held || !wasHeld) return;
    // Small jitter is ignored: from (10, 10) a move to (11, 11) does nothing, while (12, 10)
    // starts the drag.
    if (std::abs(X - FDownPoint.X) < 2 && std::abs(Y - FDownPoint.Y) < 2) return;
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->Handle()) return;
    // The window manager moves the form from here on, as a drag of its caption would.
    SetMouseCapture(false);
    const lcl::TPoint screen = ClientToScreen({X, Y});
    gtk_window_begin_move_drag(GTK_WINDOW(form->Handle()), 1, screen.X, screen.Y, gtk_get_current_event_time());
    // Later moves are measured from here, so the next small one does not start a second drag.
    FDownPoint = {X, Y};
}

void TGRCustomControl::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != lcl::mbRight) return;
    if (TPopupMenu* menu = GetPopupMenu()) {
        const lcl::TPoint screen = ClientToScreen({X, Y});
        menu->Popup(screen.X, screen.Y);
    }
}

// Lowers the count, never below zero, and asks for no repaint itself. Marks set during the update
// remain, and the next paint acts on them.
void TGRCustomControl::EndUpdate() {
    if (FLook.UpdateCount > 0) --FLook.UpdateCount;
}

void TGRCustomControl::InvalidateAll() {
    FLook.NeedsRebuild = true;
    FLook.NeedsRedraw = true;
    Invalidate();
}

// While updates are open nothing is passed on: no repaint, no word to the parent and no OnChange.
void TGRCustomControl::Invalidate() {
    if (FLook.UpdateCount > 0) return;
    TCustomControl::Invalidate();
    if (auto* parent = dynamic_cast<TGRCustomControl*>(Parent())) parent->ChildChanged(this);
    if (OnChange) OnChange(this);
}

// Windowless children are part of this control's Image, so a change in one means building it
// again. A windowed child has its own buffer and is ignored here.
void TGRCustomControl::ChildChanged(TControl* Child) {
    if (dynamic_cast<TGRGraphicControl*>(Child)) InvalidateAll();
}

void TGRCustomControl::Resize() {
    TCustomControl::Resize();
    InvalidateAll();
}

void TGRCustomControl::FrameChanged() {
    InvalidateAll();
}

void TGRCustomControl::FontChanged() {
    InvalidateAll();
}

bool TGRCustomControl::DoPaint(TBitmap32* Image) {
    (void)Image;
    return true;
}

void TGRCustomControl::BeforePaint(TBitmap32* Image) {
    (void)Image;
}

void TGRCustomControl::PaintFrame(TBitmap32* Image) {
    PaintLookFrame(GetFrame(), Image);
}

void TGRCustomControl::DoMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TGRCustomControl::DoMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TGRCustomControl::MouseEnter() {
    if (FLook.MouseInControl) return;
    // Set before InvalidateAll so that the rebuild already sees the new state. Nothing is rebuilt
    // unless the look or the style has a hot variant to show.
    FLook.MouseInControl = true;
    if (FLook.HasHotLook() || (FStyle && FStyle->First()->Enabled())) InvalidateAll();
    DoMouseEnter();
}

void TGRCustomControl::MouseLeave() {
    if (!FLook.MouseInControl) return;
    FLook.MouseInControl = false;
    if (FLook.HasHotLook() || (FStyle && FStyle->First()->Enabled())) InvalidateAll();
    DoMouseLeave();
}

bool TGRCustomControl::RenderImage() {
    const bool again = BuildImage(this, FLook, false);
    // Windowless painted children, bottom first.
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TGRGraphicControl*>(Controls(i));
        if (!child || !child->Visible()) continue;
        const lcl::TRect b = child->BoundsRect();
        // Children wholly outside the control are skipped; one whose Left equals the width is
        // already outside.
        if (b.Right <= 0 || b.Bottom <= 0 || b.Left >= Width() || b.Top >= Height()) continue;
        child->DrawInto(&FLook.Image, b.Left, b.Top);
    }
    return again;
}

void TGRCustomControl::PaintParentBackground(TBitmap32* Buffer) {
    auto* parent = dynamic_cast<TGRCustomControl*>(Parent());
    if (!parent) return; // another parent's own drawing shows through where the buffer stays transparent
    // The parent's buffer must be current before it is copied. The parent may in turn fetch its
    // own parent's background, so this can climb several levels.
    if (parent->FLook.NeedsRedraw || parent->FLook.NeedsRebuild) parent->Redraw(true);
    // Drawing opaquely is needed here alone, so the mode is set on a copy and the parent's buffer
    // keeps its own.
    TBitmap32 copy;
    copy.Assign(&parent->FLook.Buffer);
    copy.SetDrawMode(dmOpaque);
    // For a control at (30, 20) the parent is drawn at (-30, -20), which brings the parent's pixel
    // (30, 20) to this buffer's origin.
    copy.DrawTo(Buffer, -Left(), -Top());
    // The painted siblings below this control.
    for (int i = 0; i < parent->ControlCount() && parent->Controls(i) != this; ++i) {
        // The loop ends at this control, so siblings above it are left out. Windowless ones need
        // no drawing here, being already in the parent's buffer.
        auto* sibling = dynamic_cast<TGRCustomControl*>(parent->Controls(i));
        if (!sibling || !sibling->Visible()) continue;
        if (sibling->FLook.NeedsRedraw || sibling->FLook.NeedsRebuild) sibling->Redraw(true);
        sibling->FLook.Buffer.DrawTo(Buffer, sibling->Left() - Left(), sibling->Top() - Top());
    }
    Buffer->ResetAlpha(255);
}

void TGRCustomControl::Redraw(bool AllowTransparency) {
    // Both marks stay set, so the work is done by a later Redraw once updates have ended.
    if (FLook.UpdateCount > 0) return;
    TBitmap32& buffer = FLook.Buffer;
    buffer.BeginUpdate();
    buffer.SetSize(Width(), Height());
    if (AllowTransparency && (FLook.Transparent || FLook.AlphaBlend))
        PaintParentBackground(&buffer);
    else {
        // A usable style entry's colour replaces the control's own, and clNone falls back to
        // clBtnFace, so a control that is not transparent starts from an opaque ground.
        TGRStyleEntry* entry = GetStyleEntry();
        const int32_t colour = entry ? entry->Color() : FLook.Color;
        buffer.Clear(FLook.Transparent ? 0 : ColorWithAlpha(colour == clNone ? clBtnFace : colour, 255));
    }
    if (FLook.NeedsRebuild) {
        const bool again = RenderImage();
        // An unfinished picture leaves both marks set, so the next Paint comes back here.
        FLook.NeedsRebuild = again;
        FLook.NeedsRedraw = again;
    } else {
        FLook.NeedsRedraw = false;
    }
    FLook.Image.SetMasterAlpha(FLook.AlphaBlend ? FLook.AlphaBlendValue : 255);
    FLook.Image.DrawTo(&buffer, 0, 0);
    buffer.EndUpdate();
}

void TGRCustomControl::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    (void)Rect;
    // With neither mark set the buffer from last time is shown again, which keeps plain exposures
    // cheap.
    if (FLook.NeedsRedraw || FLook.NeedsRebuild) Redraw(true);
    const TBitmap32& buffer = FLook.Buffer;
    if (!buffer.Empty()) {
        // Blended onto what lies under the control, or copied over it.
        const int w = buffer.Width(), h = buffer.Height();
        if (FLook.Transparent || FLook.AlphaBlend)
            BlendBitmapToDC()(cr, 0, 0, w, h, buffer, 0, 0, w, h);
        else
            DrawSurface(cr, 0, 0, w, h, buffer, 0, 0, w, h, 1, CAIRO_OPERATOR_SOURCE);
    }
    // Called after the control's pixels are on the window, so a handler draws on top of them.
    if (OnPainted) OnPainted(this, cr);
    TCustomControl::Paint(cr, Rect);
}

// --- the windowless control ---

TGRGraphicControl::TGRGraphicControl(TComponent* AOwner) : TControl(AOwner), FLook(this) {
    FLook.Frame->OnChanged = [this](TObject*) { InvalidateAll(); };
    FLook.Font32->OnChange = [this](TObject*) { InvalidateAll(); };
}

// Image is unaffected, since DrawInto applies the alpha at drawing time; Invalidate gets the
// parent to draw this control again.
void TGRGraphicControl::SetAlphaBlend(bool Value) {
    FLook.AlphaBlend = Value;
    Invalidate();
}

void TGRGraphicControl::SetAlphaBlendValue(uint8_t Value) {
    FLook.AlphaBlendValue = Value;
    if (FLook.AlphaBlend) Invalidate();
}

void TGRGraphicControl::SetTransparent(bool Value) {
    FLook.Transparent = Value;
    InvalidateAll();
}

void TGRGraphicControl::SetColor(int32_t Value) {
    if (FLook.Color == Value) return;
    FLook.Color = Value;
    InvalidateAll();
}

void TGRGraphicControl::InvalidateAll() {
    FLook.NeedsRebuild = true;
    FLook.NeedsRedraw = true;
    Invalidate();
}

void TGRGraphicControl::Invalidate() {
    TControl::Invalidate();
    // The control has no buffer of its own on screen, so its new look appears once the parent has
    // rebuilt its Image.
    if (auto* parent = dynamic_cast<TGRCustomControl*>(Parent())) parent->ChildChanged(this);
}

void TGRGraphicControl::Resize() {
    TControl::Resize();
    InvalidateAll();
}

bool TGRGraphicControl::DoPaint(TBitmap32* Image) {
    (void)Image;
    return true;
}

void TGRGraphicControl::BeforePaint(TBitmap32* Image) {
    (void)Image;
}

void TGRGraphicControl::PaintFrame(TBitmap32* Image) {
    PaintLookFrame(FLook.CurrentFrame(), Image);
}

void TGRGraphicControl::DoMouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TGRGraphicControl::DoMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TGRGraphicControl::MouseEnter() {
    if (FLook.MouseInControl) return;
    // The state changes before the rebuild is requested, and repeated enter calls stop at the test
    // above.
    FLook.MouseInControl = true;
    if (FLook.HasHotLook()) InvalidateAll();
    DoMouseEnter();
}

void TGRGraphicControl::MouseLeave() {
    if (!FLook.MouseInControl) return;
    FLook.MouseInControl = false;
    if (FLook.HasHotLook()) InvalidateAll();
    DoMouseLeave();
}

// Called by the parent's RenderImage with a position in the parent's Image. The control's own
// Image is reused until marked stale, and is built with noise over the tint, unlike the windowed
// control's.
void TGRGraphicControl::DrawInto(TBitmap32* Target, int X, int Y) {
    if (FLook.NeedsRebuild) {
        FLook.NeedsRebuild = BuildImage(this, FLook, true);
        FLook.NeedsRedraw = false;
    }
    // The alpha is set on every call because the setters for it leave Image as it is; with
    // AlphaBlend off the picture is drawn at full strength.
    FLook.Image.SetMasterAlpha(FLook.AlphaBlend ? FLook.AlphaBlendValue : 255);
    FLook.Image.DrawTo(Target, X, Y);
}

} // namespace zf
