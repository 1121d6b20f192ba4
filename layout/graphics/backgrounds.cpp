/*
 * Draws rectangles decorated with pictures, borders, frames and layered backgrounds. Property
 * setters such as those for colour and style ignore an equal value, store a new one and report the
 * change; Render later works from the stored state and draws pictures through temporary copies, so
 * the stored pixels keep their own alpha. A frame in image style hands the drawing to the border
 * it owns, and a background combines a gradient with two wallpapers, one of them serving as
 * texture. Changes in these owned parts reach the owner through callbacks, where the background
 * also marks its buffer stale so that the next buffered Render repaints it.
 */
#include "layout/graphics/backgrounds.h"

#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/pixel_filters.h"
#include "helpers/colors.h"
#include "layout/bitmap/resample.h"
#include "layout/graphics/bitmap_tiling.h"

namespace zf {

ZF_PUBLISHED(TGRWallpaper) {
    // The default repeats the initial value of FAlpha in the header, so the two have to change
    // together.
    c.Property("Alpha", &TGRWallpaper::Alpha, &TGRWallpaper::SetAlpha).Default(250);
    c.Property("FileName", &TGRWallpaper::FileName, &TGRWallpaper::SetFileName);
    c.Property("Style", &TGRWallpaper::Style, &TGRWallpaper::SetStyle);
    c.Property("Transparent", &TGRWallpaper::Transparent, &TGRWallpaper::SetTransparent);
}
ZF_PUBLISHED(TGRImageBorder) {
    c.Property("Enabled", &TGRImageBorder::Enabled, &TGRImageBorder::SetEnabled).Default(true);
}
ZF_PUBLISHED(TGRFrame) {
    c.Property("Color", &TGRFrame::Color, &TGRFrame::SetColor);
    c.Property("Enabled", &TGRFrame::Enabled, &TGRFrame::SetEnabled).Default(true);
    c.Property("FrameStyle", &TGRFrame::FrameStyle, &TGRFrame::SetFrameStyle);
    c.Property("Width", &TGRFrame::Width, &TGRFrame::SetWidth);
}
ZF_PUBLISHED(TGRBackground) {
    c.Property("Buffered", &TGRBackground::Buffered, &TGRBackground::SetBuffered);
    c.Property("Color", &TGRBackground::Color, &TGRBackground::SetColor).Default(clNone);
    c.Property("Enabled", &TGRBackground::Enabled, &TGRBackground::SetEnabled).Default(true);
}

namespace {

// A working copy of a picture drawn blended at an opacity, stretched linearly.
void PrepareCopy(TBitmap32& copy, const TBitmap32& source, uint8_t alpha) {
    // The size comes first because the pixels are then copied as one run of width times height.
    // Draw mode and opacity are set on every call, since a caller may reuse one bitmap for several
    // pictures, as the border's Render does.
    copy.SetSize(source.Width(), source.Height());
    std::copy(source.Bits(), source.Bits() + size_t(source.Width()) * size_t(source.Height()), copy.Bits());
    copy.SetDrawMode(dmBlend);
    copy.SetMasterAlpha(alpha);
}

} // namespace

// --- wallpaper ---

void TGRWallpaper::SetAlpha(uint8_t Value) {
    if (FAlpha == Value) return;
    FAlpha = Value;
    Update();
}

void TGRWallpaper::SetStyle(TWallpaperStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Update();
}

void TGRWallpaper::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Update();
}

// Enabled is derived from the picture at each change, so a new picture turns a disabled wallpaper
// on again and an emptied one turns it off.
void TGRWallpaper::PictureChanged() {
    BeginUpdate();
    SetEnabled(!FPicture.Empty());
    Update();
    EndUpdate();
}

void TGRWallpaper::SetFileName(const std::string& Value) {
    if (Value.empty() || Value == FFileName) return;
    // Loading into a local bitmap keeps a failed load from touching FPicture. The name is stored
    // before AssignPicture because that call ends in Update, and code reacting to it may read
    // FileName.
    TBitmap32 loaded;
    try {
        LoadGraphicToBitmap32(&loaded, Value, true);
    } catch (const Exception&) {
        return; // the previous picture and name stay
    }
    FFileName = Value;
    AssignPicture(&loaded);
}

void TGRWallpaper::AssignPicture(const TBitmap32* Value) {
    if (Value && !Value->Empty())
        PrepareCopy(FPicture, *Value, 255);
    else
        FPicture.SetSize(0, 0);
    PictureChanged();
}

void TGRWallpaper::AssignProperties(TPersistent* Source) {
    TCustomGraphicProperty::AssignProperties(Source);
    if (auto* src = dynamic_cast<TGRWallpaper*>(Source)) {
        FAlpha = src->FAlpha;
        FFileName = src->FFileName;
        FStyle = src->FStyle;
        FTransparent = src->FTransparent;
        // Copies the pixels from the source object, so the file is not read again. It runs after
        // the other fields are set because it already calls Update, and it sets Enabled from the
        // picture.
        AssignPicture(&src->FPicture);
    }
    Update();
}

void TGRWallpaper::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    (void)Src;
    (void)X;
    (void)Y;
    if (!Enabled() || FPicture.Empty() || !Dst) return;
    TBitmap32 picture;
    // Opacity and the opaque override go onto this copy only, so switching Alpha or Transparent
    // back later needs no reload.
    PrepareCopy(picture, FPicture, FAlpha);
    // This replaces the alpha of the pixels, not the master alpha, so an opaque picture is still
    // blended at FAlpha.
    if (!FTransparent) picture.ResetAlpha(255);
    const int w = R.Right - R.Left, h = R.Bottom - R.Top;
    switch (FStyle) {
    case wlpsCenter:
        // The offset may be negative: in a width of 100 a picture 40 wide starts at +30, while one
        // 140 wide starts at -20 and overhangs R by 20 on both sides.
        picture.DrawTo(Dst, R.Left + (w - picture.Width()) / 2, R.Top + (h - picture.Height()) / 2);
        break;
    case wlpsTile:
        TileBitmap(Dst, R, &picture);
        break;
    case wlpsStretch:
        StretchDraw(picture, Dst, R, {rtLinear, ktBox});
        break;
    }
}

// --- image border ---

TGRImageBorder::TGRImageBorder(TPersistent* AOwner) : TCustomGraphicProperty(AOwner) {
    FWidth = Create<TRectProperty>(this);
}

TGRImageBorder::~TGRImageBorder() {
    FWidth->Free();
}

void TGRImageBorder::SetFileName(TBorderPiece Piece, const std::string& Value) {
    if (FFileNames[Piece] == Value) return;
    if (!Value.empty()) {
        TBitmap32 loaded;
        try {
            LoadGraphicToBitmap32(&loaded, Value, true);
        } catch (const Exception&) {
            // The name is not stored, so a later call with the same name tries the file again.
            return;
        }
        PrepareCopy(FPieces[Piece], loaded, 255);
    } else {
        FPieces[Piece].SetSize(0, 0);
    }
    FFileNames[Piece] = Value;
    PieceChanged();
}

void TGRImageBorder::AssignPiece(TBorderPiece Piece, const TBitmap32* Value) {
    if (Value && !Value->Empty())
        PrepareCopy(FPieces[Piece], *Value, 255);
    else
        FPieces[Piece].SetSize(0, 0);
    PieceChanged();
}

void TGRImageBorder::PieceChanged() {
    UpdateWidths();
    Update();
}

// Derives the side widths from the pieces, each missing side borrowing one already set, so top
// must come before left and left before right. With a top 6 high and a right 10 wide only, the
// result is top 6, left 6, right 10, bottom 6. Every piece change runs this and overwrites widths
// set through Width().
void TGRImageBorder::UpdateWidths() {
    const TBitmap32& top = FPieces[bpTop];
    const TBitmap32& left = FPieces[bpLeft];
    const TBitmap32& right = FPieces[bpRight];
    const TBitmap32& bottom = FPieces[bpBottom];
    FWidth->SetTop(top.Empty() ? 0 : top.Height());
    FWidth->SetLeft(left.Empty() ? FWidth->Top() : left.Width());
    FWidth->SetRight(right.Empty() ? FWidth->Left() : right.Width());
    FWidth->SetBottom(bottom.Empty() ? FWidth->Top() : bottom.Height());
}

void TGRImageBorder::SetFrameSides(TFrameSides Value) {
    if (FFrameSides == Value) return;
    FFrameSides = Value;
    Update();
}

void TGRImageBorder::AssignProperties(TPersistent* Source) {
    TCustomGraphicProperty::AssignProperties(Source);
    if (auto* src = dynamic_cast<TGRImageBorder*>(Source)) {
        FAlpha = src->FAlpha;
        // Every piece, named or not, so that the copy draws the same border.
        for (int i = 0; i < 9; ++i) {
            FFileNames[size_t(i)] = src->FFileNames[size_t(i)];
            if (src->FPieces[size_t(i)].Empty())
                FPieces[size_t(i)].SetSize(0, 0);
            else
                PrepareCopy(FPieces[size_t(i)], src->FPieces[size_t(i)], 255);
        }
        FFrameSides = src->FFrameSides;
        // The widths are taken over rather than derived again, so values set by hand on the source
        // survive the copy.
        FWidth->Assign(src->FWidth);
    }
    Update();
}

void TGRImageBorder::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    (void)Src;
    (void)X;
    (void)Y;
    // The top piece is the one a border cannot do without: if it is empty nothing is drawn, even
    // when other pieces are present.
    if (!Enabled() || FPieces[bpTop].Empty() || !Dst) return;
    TBitmap32 t;
    // t carries its picture from one side to the next, and a missing piece is made by turning what
    // t holds, so the order of the steps matters. With all sides on and only a top piece, left is
    // the top turned by 270 degrees and bottom is that turned by 270 again, 180 in total.
    auto take = [&](TBorderPiece piece) { PrepareCopy(t, FPieces[piece], FAlpha); };
    if (FFrameSides.Contains(sdTop)) {
        take(bpTop);
        TileBitmap(Dst, {R.Left, R.Top, R.Right, R.Top + FWidth->Top()}, &t);
    }
    if (FFrameSides.Contains(sdLeft)) {
        if (!FPieces[bpLeft].Empty())
            take(bpLeft);
        else
            t.Rotate270();
        TileBitmap(Dst, {R.Left, R.Top, R.Left + FWidth->Left(), R.Bottom}, &t);
    }
    if (FFrameSides.Contains(sdBottom)) {
        if (!FPieces[bpBottom].Empty())
            take(bpBottom);
        else
            t.Rotate270();
        TileBitmap(Dst, {R.Left, R.Bottom - FWidth->Bottom(), R.Right, R.Bottom}, &t);
    }
    if (FFrameSides.Contains(sdRight)) {
        if (!FPieces[bpRight].Empty()) {
            take(bpRight);
        } else if (FPieces[bpLeft].Empty()) {
            // Starts from the top piece again because t may hold a separate bottom piece by now; a
            // quarter turn of the top gives the right side in either case.
            take(bpTop);
            t.Rotate90();
        } else {
            t.Rotate270();
        }
        TileBitmap(Dst, {R.Right - FWidth->Right(), R.Top, R.Right, R.Bottom}, &t);
    }
    // Corners are drawn last, over the ends of the side strips, and only when all four sides are
    // on.
    if (FFrameSides == AllFrameSides && !FPieces[bpLeftTop].Empty()) {
        auto corner = [&](TBorderPiece piece) {
            // A missing corner is the previous one turned by 90 degrees, which is why the calls
            // below go clockwise from the left top.
            if (!FPieces[piece].Empty())
                take(piece);
            else
                t.Rotate90();
        };
        take(bpLeftTop);
        t.DrawTo(Dst, R.Left, R.Top);
        corner(bpRightTop);
        // The size is read after the turn: a corner of 8 by 5 becomes 5 by 8 here and starts at
        // R.Right - 5.
        t.DrawTo(Dst, R.Right - t.Width(), R.Top);
        corner(bpRightBottom);
        t.DrawTo(Dst, R.Right - t.Width(), R.Bottom - t.Height());
        corner(bpLeftBottom);
        t.DrawTo(Dst, R.Left, R.Bottom - t.Height());
    }
}

// --- frame ---

TGRFrame::TGRFrame(TPersistent* AOwner) : TCustomGraphicProperty(AOwner), FColor(clSystemColor | 6) {
    FImageFrame = Create<TGRImageBorder>(this);
    // Passes changes of the border's pieces on as changes of the frame.
    FImageFrame->OnChanged = [this](TObject*) { Update(); };
}

TGRFrame::~TGRFrame() {
    FImageFrame->Free();
}

void TGRFrame::SetColor(int32_t Value) {
    if (FColor == Value) return;
    FColor = Value;
    Update();
}

void TGRFrame::SetFrameSides(TFrameSides Value) {
    if (FFrameSides == Value) return;
    FFrameSides = Value;
    Update();
}

void TGRFrame::SetFrameStyle(TFrameStyle Value) {
    if (FFrameStyle == Value) return;
    FFrameStyle = Value;
    Update();
}

void TGRFrame::SetWidth(int32_t Value) {
    if (FWidth == Value) return;
    FWidth = Value;
    Update();
}

void TGRFrame::AssignProperties(TPersistent* Source) {
    TCustomGraphicProperty::AssignProperties(Source);
    if (auto* src = dynamic_cast<TGRFrame*>(Source)) {
        FAlpha = src->FAlpha;
        SetEnabled(src->Enabled());
        FWidth = src->FWidth;
        SetFrameSides(src->FFrameSides);
        FColor = src->FColor;
        FFrameStyle = src->FFrameStyle;
        FImageFrame->Assign(src->FImageFrame);
    }
    // Width, colour and style were written straight to their fields, so this call reports them.
    Update();
}

void TGRFrame::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    if (!Enabled() || !Dst) return;
    if (FFrameStyle == fsImage) {
        // The frame's opacity and sides replace the border's own at each drawing. The direct
        // setters only store the value; SetFrameSides would call Update and report a change in the
        // middle of rendering.
        FImageFrame->SetAlphaDirect(FAlpha);
        FImageFrame->SetFrameSidesDirect(FFrameSides);
        FImageFrame->Render(Src, Dst, R, X, Y);
        return;
    }
    TRect inner;
    DrawFrame(Dst, R, ColorWithAlpha(FColor, 255), inner, FAlpha, FWidth, FFrameSides, FFrameStyle);
}

// --- background ---

TGRBackground::TGRBackground(TPersistent* AOwner) : TCustomGraphicProperty(AOwner), FColor(clNone) {
    FGradient = Create<TGRGradient>(this);
    FWallpaper = Create<TGRWallpaper>(this);
    FTexture = Create<TGRWallpaper>(this);
    // The gradient and both wallpapers share one handler, so a change in whichever part makes the
    // buffer stale.
    for (TCustomGraphicProperty* part : std::initializer_list<TCustomGraphicProperty*>{FGradient, FWallpaper, FTexture})
        part->OnChanged = [this](TObject*) { SubChanged(); };
    FMask.OnChange = [this](TObject*) { SubChanged(); };
    SetEnabled(true);
}

TGRBackground::~TGRBackground() {
    // FMask is a member and is destroyed only after this body, when the parts below are already
    // freed, so its callback is detached first.
    FMask.OnChange = nullptr;
    FGradient->Free();
    FWallpaper->Free();
    FTexture->Free();
}

void TGRBackground::SubChanged() {
    // The flag is set before Changed so that a handler which renders at once gets a repainted
    // buffer.
    FDirty = true;
    Changed();
}

void TGRBackground::SetColor(int32_t Value) {
    if (FColor == Value) return;
    FColor = Value;
    FDirty = true;
    Changed();
}

void TGRBackground::SetBuffered(bool Value) {
    if (Buffered() == Value) return;
    if (Value) {
        FBuffer = std::make_unique<TBitmap32>();
        FBuffer->SetDrawMode(dmBlend);
        FBuffer->SetCombineMode(cmMerge);
        // A new buffer holds no drawing yet, so the next Render must fill it.
        FDirty = true;
    } else {
        FBuffer.reset();
    }
}

void TGRBackground::SetGradient(TGRGradient* Value) {
    // The value is copied into the owned gradient and the pointer is not kept, so addresses handed
    // out by Gradient() stay valid. The texture and wallpaper setters work the same way.
    if (Value != FGradient) FGradient->Assign(Value);
}

void TGRBackground::SetTexture(TGRWallpaper* Value) {
    if (Value != FTexture) FTexture->Assign(Value);
}

void TGRBackground::SetWallpaper(TGRWallpaper* Value) {
    if (Value != FWallpaper) FWallpaper->Assign(Value);
}

// The fill colour and the mask do not count here: a background with only a colour is reported as
// empty, yet DrawBackground fills it.
bool TGRBackground::IsEmpty() const {
    return FGradient->Style() == gsNone && FWallpaper->IsEmpty() && FTexture->IsEmpty();
}

void TGRBackground::AssignProperties(TPersistent* Source) {
    TCustomGraphicProperty::AssignProperties(Source);
    if (auto* src = dynamic_cast<TGRBackground*>(Source)) {
        FWallpaper->Assign(src->FWallpaper);
        FTexture->Assign(src->FTexture);
        FGradient->Assign(src->FGradient);
        SetBuffered(src->Buffered());
        FColor = src->FColor;
        // FColor was written without SetColor, so the buffer has to be marked stale here.
        FDirty = true;
    }
}

void TGRBackground::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    (void)Src;
    (void)X;
    (void)Y;
    if (!Enabled() || !Dst) return;
    if (!FBuffer) {
        DrawBackground(Dst, R);
        return;
    }
    const int w = R.Right - R.Left, h = R.Bottom - R.Top;
    // Only the size of R matters, not its position, because the buffer is drawn from its own
    // origin; moving the rectangle reuses it.
    if (FDirty || FBuffer->Width() != w || FBuffer->Height() != h) {
        FBuffer->SetSize(w, h);
        // The layers are blended over what is already there, so repainting starts from a uniform
        // fill.
        FBuffer->Clear(clBlack32);
        DrawBackground(FBuffer.get(), FBuffer->BoundsRect());
        FDirty = false;
    }
    FBuffer->DrawTo(Dst, R.Left, R.Top);
}

void TGRBackground::DrawBackground(TBitmap32* Dst, const TRect& R) {
    // Checked again because this method is public and can be called without Render.
    if (!Enabled() || !Dst) return;
    const int w = R.Right - R.Left, h = R.Bottom - R.Top;
    // The wallpaper's opacity also governs the colour and the gradient, even when there is no
    // wallpaper picture.
    const uint8_t alpha = FWallpaper->Alpha();
    // A wallpaper takes the place of the colour; the colour is not painted beneath it.
    if (!FWallpaper->IsEmpty())
        FWallpaper->Draw(Dst, R);
    else if (FColor != clNone)
        Dst->FillRectS(R, ColorWithAlpha(FColor, alpha));
    if (FGradient->Style() != gsNone && w > 0 && h > 0) {
        // The gradient is built in a bitmap of its own so that it can be blended, with its
        // texture, as one layer at a single opacity.
        TBitmap32 g;
        g.SetSize(w, h);
        g.SetDrawMode(dmBlend);
        FGradient->Draw(&g, g.BoundsRect());
        if (FTexture->IsEmpty()) {
            g.SetMasterAlpha(alpha);
            g.DrawTo(Dst, R.Left, R.Top);
        } else {
            TBitmap32 t;
            t.SetSize(w, h);
            t.SetDrawMode(dmBlend);
            t.SetCombineMode(cmMerge);
            FTexture->Draw(&t, t.BoundsRect());
            // Either the gradient's blue channel becomes the texture's alpha, so the texture
            // vanishes where blue is 0, or the gradient is blended over the texture.
            if (FGradient->AlphaChannel())
                CopyBlueToAlpha(&t, &g);
            else
                g.DrawTo(&t, 0, 0);
            // Multiplies with the alpha of the pixels: 128 at a master alpha of 250 shows at about
            // 125.
            t.SetMasterAlpha(alpha);
            t.DrawTo(Dst, R.Left, R.Top);
        }
    }
    // The mask comes last so that it acts on the finished layers.
    if (!FMask.Empty() && w > 0 && h > 0) {
        TBitmap32 m;
        ResampleTo(FMask, FMask.BoundsRect(), m, w, h, {rtLinear, ktBox});
        AlphaFromKeyColor(&m, Dst, clBlack32, 0);
    }
}

} // namespace zf
