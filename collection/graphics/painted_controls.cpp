/*
 * Composes two kinds of painted control, one with its own window and one without, from an image
 * that holds the content and frame and, for the windowed kind, a buffer that lays this image over
 * a background. Setters and hover changes raise flags and invalidate, and the drawing work waits
 * for the next paint. A windowless control passes its invalidation to its painted parent, which
 * then rebuilds its own image and draws the child into it. A windowed control rebuilds in Redraw,
 * called from Paint or by a painted parent or sibling that needs its buffer, and Paint copies the
 * buffer to cairo.
 */
#include "collection/graphics/painted_controls.h"

#include <cairo.h>

#include "collection/layoutbitmap/layout_bitmap.h"
#include "collection/layoutbitmap/pixel_filters.h"
#include "helpers/colors.h"

namespace zf {

ZF_PUBLISHED(TGRCustomControl) {
    c.Property("AlphaBlend", &TGRCustomControl::AlphaBlend, &TGRCustomControl::SetAlphaBlend);
    c.Property("AlphaBlendValue", &TGRCustomControl::AlphaBlendValue, &TGRCustomControl::SetAlphaBlendValue)
        .Default(255);
    c.Property("Transparent", &TGRCustomControl::Transparent, &TGRCustomControl::SetTransparent);
}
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
    // Blending lets the background in the buffer show wherever the image stays transparent.
    Image.SetDrawMode(dmBlend);
}

TGRPaintedLook::~TGRPaintedLook() {
    Frame->Free();
    HotFrame->Free();
    Font32->Free();
}

TGRFrame* TGRPaintedLook::CurrentFrame() const {
    // A disabled hover frame never replaces the normal one, so hovering then keeps the normal
    // frame.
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
    control->BeforePaint(&image);
    if (look.Transparent && look.Color != clNone) {
        // The tint takes its alpha from AlphaBlendValue whether or not AlphaBlend is on.
        TColor32 tint = ColorWithAlpha(look.Color, look.AlphaBlendValue);
        // Hovering lightens the tint by 50 per channel, capped at 255: a red of 100 becomes 150,
        // one of 220 becomes 255. The alpha is kept.
        if (look.MouseInControl)
            tint = Color32(std::min(RedComponent(tint) + 50, 255), std::min(GreenComponent(tint) + 50, 255),
                           std::min(BlueComponent(tint) + 50, 255), AlphaComponent(tint));
        TintBitmap(&image, tint);
        SoftenBitmap(&image, 255, 1);
        if (noise) AddNoise(&image, 30, true);
    }
    // DoPaint answers true when it is complete, so the answer is turned round: false from a
    // descendant keeps the rebuild flag up.
    const bool again = !control->DoPaint(&image);
    control->PaintFrame(&image);
    return again;
}

void PaintLookFrame(TGRFrame* frame, TBitmap32* image) {
    // The painting before may have left a narrower clip, which would cut the frame off.
    image->SetClipRect(image->BoundsRect());
    frame->Draw(image, image->BoundsRect());
}

} // namespace

// --- the windowed control ---

TGRCustomControl::TGRCustomControl(TComponent* AOwner) : TCustomControl(AOwner), FLook(this) {
    // The lambdas call virtual methods, so a descendant can react to a new frame or font in its
    // own way.
    FLook.Frame->OnChanged = [this](TObject*) { FrameChanged(); };
    FLook.Font32->OnChange = [this](TObject*) { FontChanged(); };
}

void TGRCustomControl::SetAlphaBlend(bool Value) {
    FLook.AlphaBlend = Value;
    // The buffer's own draw mode counts when a sibling higher up draws this buffer into its
    // background.
    FLook.Buffer.SetDrawMode(Value ? dmBlend : dmOpaque);
    FLook.NeedsRedraw = true;
    Invalidate();
}

void TGRCustomControl::SetAlphaBlendValue(uint8_t Value) {
    FLook.AlphaBlendValue = Value;
    FLook.Buffer.SetMasterAlpha(Value);
    if (FLook.AlphaBlend) Invalidate();
}

void TGRCustomControl::SetTransparent(bool Value) {
    FLook.Transparent = Value;
    FLook.NeedsRedraw = true;
    // The tint is part of the image, so a redraw of the buffer alone would not be enough.
    FLook.NeedsRebuild = true;
    Invalidate();
}

void TGRCustomControl::SetColor(int32_t Value) {
    if (FLook.Color == Value) return;
    FLook.Color = Value;
    InvalidateAll();
}

void TGRCustomControl::EndUpdate() {
    // Reaching zero does not invalidate by itself; flags raised meanwhile stay up until a later
    // paint. An extra call is harmless.
    if (FLook.UpdateCount > 0) --FLook.UpdateCount;
}

void TGRCustomControl::InvalidateAll() {
    FLook.NeedsRebuild = true;
    FLook.NeedsRedraw = true;
    Invalidate();
}

void TGRCustomControl::Invalidate() {
    // Pending updates also hold back the parent's notice and OnChange, not just the repaint.
    if (FLook.UpdateCount > 0) return;
    TCustomControl::Invalidate();
    if (auto* parent = dynamic_cast<TGRCustomControl*>(Parent())) parent->ChildChanged(this);
    if (OnChange) OnChange(this);
}

void TGRCustomControl::ChildChanged(TControl* Child) {
    // A windowed child keeps its own buffer, so its changes leave this image valid.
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
    FLook.MouseInControl = true;
    if (FLook.HasHotLook()) InvalidateAll();
    DoMouseEnter();
}

void TGRCustomControl::MouseLeave() {
    if (!FLook.MouseInControl) return;
    FLook.MouseInControl = false;
    if (FLook.HasHotLook()) InvalidateAll();
    DoMouseLeave();
}

bool TGRCustomControl::RenderImage() {
    // The children come after this control's own frame and so cover it where they overlap.
    const bool again = BuildImage(this, FLook, false);
    // Windowless painted children, bottom first.
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TGRGraphicControl*>(Controls(i));
        if (!child || !child->Visible()) continue;
        const lcl::TRect b = child->BoundsRect();
        // Children wholly outside are skipped; with a width of 100, a child at Left 100 is already
        // out.
        if (b.Right <= 0 || b.Bottom <= 0 || b.Left >= Width() || b.Top >= Height()) continue;
        child->DrawInto(&FLook.Image, b.Left, b.Top);
    }
    return again;
}

void TGRCustomControl::PaintParentBackground(TBitmap32* Buffer) {
    auto* parent = dynamic_cast<TGRCustomControl*>(Parent());
    if (!parent) return; // another parent's own drawing shows through where the buffer stays transparent
    // The parent must be up to date before its buffer is copied; its own Redraw may climb further
    // up the same way.
    if (parent->FLook.NeedsRedraw || parent->FLook.NeedsRebuild) parent->Redraw(true);
    TBitmap32 copy;
    copy.Assign(&parent->FLook.Buffer);
    // The copy is drawn opaque, whatever blend mode the parent's buffer has, without altering the
    // parent.
    copy.SetDrawMode(dmOpaque);
    // Shifts into this control's coordinates: at Left 30 and Top 20, the parent's pixel (30, 20)
    // lands on (0, 0).
    copy.DrawTo(Buffer, -Left(), -Top());
    // The painted siblings below this control.
    for (int i = 0; i < parent->ControlCount() && parent->Controls(i) != this; ++i) {
        auto* sibling = dynamic_cast<TGRCustomControl*>(parent->Controls(i));
        if (!sibling || !sibling->Visible()) continue;
        if (sibling->FLook.NeedsRedraw || sibling->FLook.NeedsRebuild) sibling->Redraw(true);
        sibling->FLook.Buffer.DrawTo(Buffer, sibling->Left() - Left(), sibling->Top() - Top());
    }
    Buffer->ResetAlpha(255);
}

void TGRCustomControl::Redraw(bool AllowTransparency) {
    if (FLook.UpdateCount > 0) return;
    TBitmap32& buffer = FLook.Buffer;
    buffer.BeginUpdate();
    buffer.SetSize(Width(), Height());
    if (AllowTransparency && (FLook.Transparent || FLook.AlphaBlend))
        PaintParentBackground(&buffer);
    else
        buffer.Clear(FLook.Transparent ? 0 : ColorWithAlpha(FLook.Color == clNone ? clBtnFace : FLook.Color, 255));
    // Without a rebuild the finished image is reused and only the background and opacity are
    // composed anew. An incomplete painting leaves both flags up, so the next paint tries again.
    if (FLook.NeedsRebuild) {
        const bool again = RenderImage();
        FLook.NeedsRebuild = again;
        FLook.NeedsRedraw = again;
    } else {
        FLook.NeedsRedraw = false;
    }
    // Opacity is applied while drawing, never stored in the image's pixels.
    FLook.Image.SetMasterAlpha(FLook.AlphaBlend ? FLook.AlphaBlendValue : 255);
    FLook.Image.DrawTo(&buffer, 0, 0);
    buffer.EndUpdate();
}

void TGRCustomControl::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    (void)Rect;
    if (FLook.NeedsRedraw || FLook.NeedsRebuild) Redraw(true);
    const TBitmap32& buffer = FLook.Buffer;
    if (!buffer.Empty()) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, buffer.Width(), buffer.Height());
        // Cairo requires a flush before its pixels are accessed directly and mark_dirty after they
        // are changed.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < buffer.Height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
            const TColor32* s = buffer.ScanLine(y);
            for (int x = 0; x < buffer.Width(); ++x) {
                // Cairo's ARGB32 wants colours premultiplied by alpha, which the buffer's are not:
                // red 200 at alpha 128 becomes 100.
                const int a = AlphaComponent(s[x]);
                row[x] = Color32(Div255(RedComponent(s[x]) * a), Div255(GreenComponent(s[x]) * a),
                                 Div255(BlueComponent(s[x]) * a), a);
            }
        }
        cairo_surface_mark_dirty(surface);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
    }
    // The handler draws over the composed buffer, and the inherited painting follows it.
    if (OnPainted) OnPainted(this, cr);
    TCustomControl::Paint(cr, Rect);
}

// --- the windowless control ---

TGRGraphicControl::TGRGraphicControl(TComponent* AOwner) : TControl(AOwner), FLook(this) {
    FLook.Frame->OnChanged = [this](TObject*) { InvalidateAll(); };
    FLook.Font32->OnChange = [this](TObject*) { InvalidateAll(); };
}

void TGRGraphicControl::SetAlphaBlend(bool Value) {
    FLook.AlphaBlend = Value;
    // The opacity is applied in DrawInto, so this control's image stays valid and only the parent
    // has to compose again.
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
    // The parent's painting is what shows this control, so a painted parent must rebuild its image
    // too.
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
    // Set before invalidating, because the frame and tint of the next build depend on it. The
    // check above makes repeated enters harmless.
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

void TGRGraphicControl::DrawInto(TBitmap32* Target, int X, int Y) {
    if (FLook.NeedsRebuild) {
        // Unlike the windowed control, this one adds noise to its tint. The flag stays up when
        // DoPaint was incomplete, so the next call builds again.
        FLook.NeedsRebuild = BuildImage(this, FLook, true);
        FLook.NeedsRedraw = false;
    }
    FLook.Image.SetMasterAlpha(FLook.AlphaBlend ? FLook.AlphaBlendValue : 255);
    FLook.Image.DrawTo(Target, X, Y);
}

} // namespace zf
