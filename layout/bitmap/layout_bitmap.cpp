/*
 * Implements the layout bitmap: blending set-up, assignment to and from graphics, its own pixel
 * stream, masks, shadows and simple shapes, with a few colour and rectangle helpers at the end.
 * The blend setters keep the blender, the pixel hook, the draw mode and the master alpha in step,
 * and drawing then runs through that hook. Shadows are built from the other parts: a shape is
 * drawn into a temporary bitmap, recoloured, blurred, cut by a luminance mask and drawn back. Some
 * methods write pixels directly and report with Changed, while others leave that to the caller.
 */
#include "layout/bitmap/layout_bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <cairo.h>

#include "layout/bitmap/kit_copy.h"
#include "layout/bitmap/layout_graphic.h"
#include "layout/bitmap/pixel_filters.h"
#include "framework/compressor.h"
#include "framework/wide_file_stream.h"
#include "helpers/colors.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/color_temperature.h"
#include "imaging/formats/format_init.h"
#include "layout/bitmap/transforms.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"
#include "rtl/string_stream.h"

namespace zf {

ZF_PUBLISHED(TcvBitmap32) {
    c.Property("BlendMode", &TcvBitmap32::BlendMode, &TcvBitmap32::SetBlendMode);
    c.Property("BlendOpacity", &TcvBitmap32::BlendOpacity, &TcvBitmap32::SetBlendOpacity);
    c.Property("ResamplerKind", &TcvBitmap32::ResamplerKind, &TcvBitmap32::SetResamplerKind);
}

// Every byte gives a resampler, with 7 and above falling to the box kernel, so a kind read from a
// stream needs no check beyond fitting a byte. Kind 2, linear, is what the mask methods set.
TResampler ResamplerOfKind(uint8_t Kind) {
    switch (Kind) {
    case 0: return {rtNearest, ktBox};
    case 1: return {rtDraft, ktBox};
    case 2: return {rtLinear, ktBox};
    case 3: return {rtKernel, ktCosine};
    case 4: return {rtKernel, ktSpline};
    case 5: return {rtKernel, ktLanczos};
    case 6: return {rtKernel, ktMitchell};
    default: return {rtKernel, ktBox};
    }
}

namespace {

// The pixel hook a layout bitmap installs for itself, told apart from one a caller sets.
struct TBlenderHook {
    TcvBitmap32* Self;
    void operator()(TColor32 F, TColor32& B, uint8_t M) const { Self->PixelCombine(F, B, M); }
};

} // namespace

TcvBitmap32::TcvBitmap32() {
    // The blend mode is forced to differ so that the setter makes the blender and sets the draw mode.
    FBlendMode = bmAverage;
    SetBlendMode(bmNormal);
}

TcvBitmap32::~TcvBitmap32() = default;

// --- blending and drawing properties ---

void TcvBitmap32::SetBlendMode(TcvBlendMode Value) {
    // An unchanged mode returns before anything is rebuilt, so setting the same mode again does
    // not restore a hook or draw mode that was changed by hand.
    if (FBlendMode == Value) return;
    FBlendMode = Value;
    if (!FBlender) FBlender.reset(Create<TcvBitmapBlender>());
    FBlender->SetBlendMode(Value);
    FBlender->SetOpacity(FBlendOpacity);
    OnPixelCombine = TBlenderHook{this};
    UpdateDrawMode();
    SetMasterAlpha(FBlendOpacity);
    Changed();
}

void TcvBitmap32::SetBlendOpacity(uint8_t Value) {
    if (FBlendOpacity == Value) return;
    FBlendOpacity = Value;
    UpdateDrawMode();
    if (FBlender) FBlender->SetOpacity(Value);
    SetMasterAlpha(Value);
}

void TcvBitmap32::UpdateDrawMode() {
    // This overwrites a draw mode set by hand, such as dmOpaque, each time the blend mode or the
    // blend opacity really changes.
    SetDrawMode(FBlendMode != bmNormal ? dmCustom : dmBlend);
}

void TcvBitmap32::SetResamplerKind(uint8_t Value) {
    if (FResamplerKind == Value) return;
    FResamplerKind = Value;
    FResampler = ResamplerOfKind(Value);
    Changed();
}

void TcvBitmap32::PixelCombine(TColor32 F, TColor32& B, uint8_t M) {
    // No null test is needed, because the constructor's call of SetBlendMode has already made the
    // blender.
    FBlender->Combine(F, B, M);
}

void TcvBitmap32::CombineRow(const TColor32* F, TColor32* B, int Count) const {
    // The fast row is taken only while the hook is this bitmap's own. A hook set by a caller, or
    // one that points to another bitmap, must be honoured, so the base class handles the row.
    const TBlenderHook* hook = OnPixelCombine.target<TBlenderHook>();
    if (hook && hook->Self == this && FBlender)
        FBlender->CombineRow(F, B, Count, MasterAlpha());
    else
        TBitmap32::CombineRow(F, B, Count);
}

// --- assignment ---

void TcvBitmap32::Assign(TPersistent* Source) {
    if (Source == this) return;
    if (auto* cvgr = dynamic_cast<TcvBitmap32Gr*>(Source)) {
        // A graphic may wrap this very bitmap, as the temporary wrapper in AssignToGraphic does,
        // and copying it onto itself is avoided here.
        if (cvgr->Bitmap() == this) return;
        TBitmap32::Assign(cvgr->Bitmap());
        return;
    }
    if (auto* gr = dynamic_cast<TvxBitmap32Gr*>(Source)) {
        // The graphic wrapper holds a kit bitmap: its colours are premultiplied.
        CopyFromVxBitmap(gr->Bitmap(), this);
        return;
    }
    // The two graphic wrappers are dealt with above; what remains goes to the base class, and a
    // layout bitmap also passes on its text font.
    TBitmap32::Assign(Source);
    if (auto* cv = dynamic_cast<TcvBitmap32*>(Source)) AssignFont(cv);
}

void TcvBitmap32::AssignBitmap(TcvBitmap32* Source) {
    TBitmap32::Assign(Source);
    // AssignFont reads its source without a test, so null is kept away from it, and so is the
    // bitmap itself.
    if (Source && Source != this) AssignFont(Source);
}

void TcvBitmap32::AssignFont(TcvBitmap32* Source) {
    // A source that never made its font has the default one.
    if (Source->FFont32)
        Font32()->Assign(Source->FFont32.get());
    else
        FFont32.reset();
}

TBitmapFont32* TcvBitmap32::Font32() {
    // Made on first use. Without an installed font class this raises ENotImplemented, so TextOut
    // and MeasureText raise it too.
    if (!FFont32) FFont32.reset(NewBitmapFont32());
    return FFont32.get();
}

void TcvBitmap32::TextOut(int X, int Y, const std::string& Text) {
    Font32()->RenderText(this, X, Y, Text);
}

void TcvBitmap32::MeasureText(const std::string& Text, TPoint& Size) {
    TBitmapFont32* font = Font32();
    Size = font->TextExtent(Text);
    // Half the width of an "X" is added as slack, then the size of the shadow's offsets whatever
    // their sign: text 100 wide, an "X" 9 wide and an X offset of -3 give 100 + 4 + 3 = 107.
    Size.X += font->TextExtent("X").X / 2;
    int dx = 0, dy = 0;
    if (font->ShadowOffsets(dx, dy)) {
        Size.X += std::abs(dx);
        Size.Y += std::abs(dy);
    }
}

void TcvBitmap32::SetAlphaByRegion(const cairo_region_t* Region, uint8_t InsideAlpha, uint8_t OutsideAlpha) {
    // Without a region each pixel counts as outside. Colours stay, the old alpha is replaced, and
    // no change is reported from here.
    for (int y = 0; y < Height(); ++y) {
        TColor32* row = ScanLine(y);
        for (int x = 0; x < Width(); ++x)
            row[x] = SetAlpha(row[x], Region && cairo_region_contains_point(Region, x, y) ? InsideAlpha
                                                                                          : OutsideAlpha);
    }
}

void TcvBitmap32::AssignProperties(TBitmap32* Source) {
    if (Source) Source->CopyPropertiesTo(this);
}

void TcvBitmap32::CopyPropertiesTo(TBitmap32* Dst) const {
    TBitmap32::CopyPropertiesTo(Dst);
    // The resampler kind exists only in layout bitmaps, so another raster gets just the base
    // properties.
    if (auto* cv = dynamic_cast<TcvBitmap32*>(Dst)) cv->SetResamplerKind(FResamplerKind);
}

void TcvBitmap32::EndUpdate() {
    TBitmap32::EndUpdate();
    // Only the outermost EndUpdate notifies, and it does so whether or not anything changed since
    // BeginUpdate.
    if (UpdateCount() == 0) NotifyChange();
}

void TcvBitmap32::NotifyChange() {
    if (OnChange) OnChange(this);
}

// --- files and streams ---

void TcvBitmap32::LoadFromFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    // LoadFromStream is virtual, so a descendant such as TcvJPGBitmap reads its own format through
    // this same method.
    LoadFromStream(file.get());
}

void TcvBitmap32::SaveToFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmCreate);
    SaveToStream(file.get());
}

void TcvBitmap32::LoadFromStream(TStream* Stream) {
    LoadPixelsFromStream(Stream, false);
}

void TcvBitmap32::SaveToStream(TStream* Stream) {
    SavePixelsToStream(Stream, false);
}

namespace {

constexpr char NotAPixelStream[] = "Not a valid Corvanta pixel stream format found";

[[noreturn]] void RaiseReadError() {
    throw EReadError("Stream read error");
}

uint32_t ReadWord32(TStream* stream) {
    uint32_t v = 0;
    if (stream->Read(&v, 4) != 4) RaiseReadError();
    return v;
}

// Bytes left after the position; -1 for a stream that cannot tell.
int64_t BytesLeft(TStream* stream) {
    const int64_t size = stream->Size();
    return size < 0 ? -1 : std::max<int64_t>(0, size - stream->Position());
}

} // namespace

void TcvBitmap32::SavePixelsToStream(TStream* Stream, bool Compressed) {
    // The stream starts with the magic, the width, the height and six property words, 36 bytes in
    // all, followed by the rows from top to bottom. It does not record whether the rows are
    // compressed, so the reader must pass the same flag.
    Stream->WriteDWord(CvaPixelsMagic);
    Stream->WriteDWord(uint32_t(Width()));
    Stream->WriteDWord(uint32_t(Height()));
    // The order is part of the format: LoadPixelsFromStream checks and applies these words by
    // index.
    const std::array<uint32_t, 6> props{uint32_t(DrawMode()), uint32_t(CombineMode()), uint32_t(WrapMode()),
                                        MasterAlpha(), OuterColor(), FResamplerKind};
    Stream->WriteBuffer(props.data(), sizeof props);
    const int64_t rowBytes = int64_t(Width()) * 4;
    if (!Compressed) {
        // The stream grows once for the whole pixel block instead of row by row, and the position
        // is put back in case SetSize moved it.
        const int64_t position = Stream->Position();
        Stream->SetSize(Stream->Size() + rowBytes * Height());
        Stream->SetPosition(position);
        for (int y = 0; y < Height(); ++y) Stream->WriteBuffer(ScanLine(y), rowBytes);
        return;
    }
    TCompressor compressor;
    // Each row is packed on its own behind an 8-byte length, which lets the reader check a row
    // before taking memory for it.
    for (int y = 0; y < Height(); ++y) {
        auto row = MakeOwned<TMemoryStream>();
        auto packed = MakeOwned<TMemoryStream>();
        row->WriteBuffer(ScanLine(y), rowBytes);
        compressor.Compress(row.get(), packed.get());
        const int64_t count = packed->Size();
        Stream->WriteQWord(uint64_t(count));
        Stream->WriteBuffer(packed->Memory(), count);
    }
}

void TcvBitmap32::LoadPixelsFromStream(TStream* Stream, bool Compressed) {
    uint32_t magic = 0;
    if (Stream->Read(&magic, 4) != 4 || magic != CvaPixelsMagic) throw EReadError(NotAPixelStream);
    const uint32_t width = ReadWord32(Stream);
    const uint32_t height = ReadWord32(Stream);
    // Both sizes are cast to int further down, so values above INT32_MAX are refused first.
    if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX)) RaiseReadError();
    CheckPictureSize(width, height);
    std::array<uint32_t, 6> props{};
    for (uint32_t& p : props) p = ReadWord32(Stream);
    // The first three words are cast to enumerations and the fourth to a byte, so each must be in
    // range. The outer colour may be any value, and the resampler kind is capped at 255 when it is
    // applied.
    if (props[0] > dmTransparent || props[1] > cmMerge || props[2] > wmMirror || props[3] > 255) RaiseReadError();
    const int64_t rowBytes = int64_t(width) * 4;
    const int64_t total = rowBytes * height;
    // The pixels are gathered apart and only then replace the bitmap's, so a bad stream changes nothing.
    std::vector<TColor32> pixels;
    if (!Compressed) {
        const int64_t left = BytesLeft(Stream);
        // A stream that cannot tell its size gives -1 and skips this test; ReadBuffer then has to
        // find out that data is lacking. Otherwise a header promising too much is refused before
        // the pixels are allocated.
        if (left >= 0 && left < total) RaiseReadError();
        pixels.resize(size_t(width) * height);
        if (total > 0) Stream->ReadBuffer(pixels.data(), total);
    } else {
        TCompressor compressor;
        // A row's zlib stream is never much larger than the row itself.
        const int64_t maxPacked = rowBytes + rowBytes / 100 + 64;
        // The first reservation is capped at 1048576 pixels, so a large size in the header does
        // not take its memory before rows have arrived.
        pixels.reserve(std::min<size_t>(size_t(width) * height, size_t(1) << 20));
        std::vector<uint8_t> packedBytes;
        for (uint32_t y = 0; y < height; ++y) {
            // A length with its top bit set turns negative and is refused below. For rows of 400
            // bytes, a length above 400 + 4 + 64 = 468 is refused as well.
            const int64_t count = int64_t(Stream->ReadQWord());
            const int64_t left = BytesLeft(Stream);
            // Deflate inflates at most about 1032 times, so a count too small for a whole row is refused
            // before the row's memory is taken.
            if (count < 0 || count > maxPacked || count * 1040 < rowBytes || (left >= 0 && count > left))
                RaiseReadError();
            auto packed = MakeOwned<TMemoryStream>();
            packed->SetSize(count);
            Stream->ReadBuffer(packed->Memory(), count);
            packed->SetPosition(0);
            auto row = MakeOwned<TMemoryStream>();
            compressor.Decompress(packed.get(), row.get(), rowBytes);
            // The row must unpack to exactly its size, because the insert below reads width pixels
            // from it.
            if (row->Size() != rowBytes) RaiseReadError();
            const auto* p = static_cast<const TColor32*>(row->Memory());
            pixels.insert(pixels.end(), p, p + width);
        }
    }
    // The reads that can raise on bad data lie above this point, so a bad stream cannot leave the
    // update count open. Blend mode and blend opacity are not in the stream, and their fields keep
    // their values.
    BeginUpdate();
    if (int(width) != Width() || int(height) != Height()) {
        SetSize(0, 0);
        SetSize(int(width), int(height));
    }
    if (!pixels.empty()) std::copy(pixels.begin(), pixels.end(), FBits.begin());
    SetDrawMode(TDrawMode(props[0]));
    SetCombineMode(TCombineMode(props[1]));
    SetWrapMode(TWrapMode(props[2]));
    SetMasterAlpha(uint8_t(props[3]));
    SetOuterColor(props[4]);
    SetResamplerKind(uint8_t(std::min<uint32_t>(props[5], 255)));
    EndUpdate();
}

void TcvBitmap32::LoadPixelsFromFile(const std::string& FileName, bool Compressed) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    LoadPixelsFromStream(file.get(), Compressed);
}

void TcvBitmap32::SavePixelsToFile(const std::string& FileName, bool Compressed) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmCreate);
    SavePixelsToStream(file.get(), Compressed);
}

void TcvBitmap32::SavePixelsToString(bool Compressed, std::string& S) {
    auto stream = MakeOwned<TStringStream>();
    SavePixelsToStream(stream.get(), Compressed);
    S = stream->DataString();
}

void TcvBitmap32::LoadPixelsFromString(const std::string& S, bool Compressed) {
    auto stream = MakeOwned<TStringStream>(S);
    LoadPixelsFromStream(stream.get(), Compressed);
}

void TcvBitmap32::AssignToGraphic(TPersistent* Dest) {
    if (!Dest) return;
    if (auto* cvgr = dynamic_cast<TcvBitmap32Gr*>(Dest)) {
        cvgr->Bitmap()->Assign(this);
        return;
    }
    if (auto* gr = dynamic_cast<TvxBitmap32Gr*>(Dest)) {
        CopyToVxBitmap(this, gr->Bitmap());
        return;
    }
    // Any other graphic assigns from a wrapper that only borrows this bitmap.
    auto wrapper = MakeOwned<TcvBitmap32Gr>();
    wrapper->SetBitmap(this);
    try {
        Dest->Assign(wrapper.get());
    } catch (...) {
        // The wrapper is freed when the method ends and must have let go of this bitmap by then,
        // so it is detached both after an error and after success.
        wrapper->DetachBitmap();
        throw;
    }
    wrapper->DetachBitmap();
}

// --- checkerboards ---

void TcvBitmap32::DrawCheckerboard(int Size) {
    DrawCheckerboardRect(BoundsRect(), Size);
}

void TcvBitmap32::DrawCheckerboardRect(const TRect& Rect, int Size) {
    // Besides having nothing to draw, a size of 0 would divide by zero below.
    if (Size <= 0) return;
    const TRect saved = ClipRect();
    SetClipRect(Rect);
    BeginUpdate();
    const int cols = (Rect.Right - Rect.Left) / Size;
    const int rows = (Rect.Bottom - Rect.Top) / Size;
    // The loops run one square past the whole ones to cover a remainder: a width of 20 with
    // squares of 8 gives columns at 0, 8 and 16, and the clip rectangle cuts the last at 20.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const int x = Rect.Left + i * Size, y = Rect.Top + j * Size;
            FillRectS(x, y, x + Size, y + Size, (i & 1) == (j & 1) ? 0xFFB0B0B0 : 0xFFFFFFFF);
        }
    SetClipRect(saved);
    EndUpdate();
}

void TcvBitmap32::FlattenOnCheckerboard(int Size) {
    auto board = MakeOwned<TcvBitmap32>();
    board->SetSize(Width(), Height());
    board->DrawCheckerboard(Size);
    // Blending lets the board show through the translucent pixels. The board is then made opaque
    // and replaces this bitmap's picture, so the draw and combine modes set here need not be
    // restored for the drawing's sake.
    SetDrawMode(dmBlend);
    SetCombineMode(cmMerge);
    DrawTo(board.get(), 0, 0);
    board->ResetAlpha(255);
    board->SetDrawMode(dmOpaque);
    Assign(board.get());
}

int TcvBitmap32::EstimateColorTemperature() {
    const TBitmap32* picture = this;
    TBitmap32 small;
    const int longer = std::max(Width(), Height());
    if (longer > 480) {
        // The longer side becomes 480 and the other follows: 1000 x 500 gives 480 x 240. A very
        // thin picture could come out as 0, so at least 1 is passed on.
        const int w = Width() >= Height() ? 480 : int(Trunc(480.0 * Width() / Height()));
        const int h = Width() >= Height() ? int(Trunc(480.0 * Height() / Width())) : 480;
        ResampleTo(*this, BoundsRect(), small, std::max(w, 1), std::max(h, 1), FResampler);
        picture = &small;
    }
    // The highest red, green and blue are found separately and may come from different pixels;
    // together they form the colour that is judged. An empty bitmap gives black.
    std::array<int, 3> highest{0, 0, 0};
    for (int y = 0; y < picture->Height(); ++y) {
        const TColor32* p = picture->ScanLine(y);
        for (int x = 0; x < picture->Width(); ++x) {
            highest[0] = std::max(highest[0], RedComponent(p[x]));
            highest[1] = std::max(highest[1], GreenComponent(p[x]));
            highest[2] = std::max(highest[2], BlueComponent(p[x]));
        }
    }
    int correction = 0;
    // The qualifier is needed because the method hides the free function of the same name. The
    // correction it also returns is dropped.
    return zf::EstimateColorTemperature(correction, Color32(highest[0], highest[1], highest[2]));
}

void TcvBitmap32::ResizeTo(int W, int H) {
    if (Empty()) return;
    auto resize = MakeOwned<TcvResizeTransform>();
    resize->SetWidth(W);
    resize->SetHeight(H);
    resize->SetInterpolated(true);
    resize->SetFilter(TcvInterpolationFilter::ifDraft);
    resize->Apply(this);
}

void TcvBitmap32::ResizeLongestSide(int N) {
    if (Empty() || std::max(Width(), Height()) == N) return;
    // The longer side becomes N and the other keeps the proportion: 400 x 300 with N 200 gives 200
    // x 150.
    if (Width() < Height())
        ResizeTo(int(Round(double(Width()) / Height() * N)), N);
    else
        ResizeTo(N, int(Round(double(Height()) / Width() * N)));
}

// --- alpha and masks ---

void TcvBitmap32::SetAlphaInRect(const TRect& Rect, uint8_t Alpha) {
    const TRect clip = ClipRect();
    // Right and bottom of Rect are inclusive here, while the clip rectangle's are not, hence the -
    // 1 on the clip side only. A rectangle from 0 to 1 covers two rows.
    const int left = std::max({Rect.Left, 0, clip.Left});
    const int top = std::max({Rect.Top, 0, clip.Top});
    const int right = std::min({Rect.Right, Width() - 1, clip.Right - 1});
    const int bottom = std::min({Rect.Bottom, Height() - 1, clip.Bottom - 1});
    for (int y = top; y <= bottom; ++y) {
        TColor32* p = ScanLine(y);
        for (int x = left; x <= right; ++x) {
            const int a = AlphaComponent(p[x]);
            // A translucent pixel is scaled rather than overwritten, so it does not become more
            // opaque: alpha 128 with Alpha 128 gives 64.
            p[x] = SetAlpha(p[x], a == 255 ? Alpha : MulDiv(Alpha, a, 255));
        }
    }
}

void TcvBitmap32::ApplyAlphaMask(TcvBitmap32* Mask, int Left, int Top, int Right, int Bottom) {
    ApplyMask(Mask, Left, Top, Right, Bottom, false);
}

void TcvBitmap32::ApplyLuminanceMask(TcvBitmap32* Mask, int Left, int Top, int Right, int Bottom) {
    ApplyMask(Mask, Left, Top, Right, Bottom, true);
}

void TcvBitmap32::ApplyMask(TcvBitmap32* Mask, int Left, int Top, int Right, int Bottom, bool Luminance) {
    if (!Mask || Mask->Empty() || Empty()) return;
    // Four times -1 stands for the whole bitmap. The bounds are inclusive, so the last column is
    // Width() - 1.
    if (Left == -1 && Top == -1 && Right == -1 && Bottom == -1) {
        Left = Top = 0;
        Right = Width() - 1;
        Bottom = Height() - 1;
    }
    Left = std::max(Left, 0);
    Top = std::max(Top, 0);
    Right = std::min(Right, Width() - 1);
    Bottom = std::min(Bottom, Height() - 1);
    const int w = Right - Left + 1, h = Bottom - Top + 1;
    if (w <= 0 || h <= 0) return;
    const TBitmap32* m = Mask;
    TBitmap32 stretched;
    // The mask is fitted to the rectangle left after clamping to the bitmap. The caller's mask
    // keeps the linear resampler afterwards.
    if (Mask->Width() != w || Mask->Height() != h) {
        Mask->SetResamplerKind(2);
        ResampleTo(*Mask, Mask->BoundsRect(), stretched, w, h, Mask->Resampler());
        m = &stretched;
    }
    for (int y = Top; y <= Bottom; ++y) {
        TColor32* p = ScanLine(y);
        const TColor32* q = m->ScanLine(y - Top);
        for (int x = Left; x <= Right; ++x) {
            const TColor32 mp = q[x - Left];
            const int ma = AlphaComponent(mp);
            int v = Luminance ? Luminance32(mp) : ma;
            if (ma < 255) v = MulDiv(v, ma, 255);
            const int ta = AlphaComponent(p[x]);
            // The pixel's own alpha is multiplied in last, so a mask can lower alpha but not raise
            // it. With Luminance, a brightness of 200 at mask alpha 128 gives 100 on an opaque
            // pixel.
            if (ta < 255) v = MulDiv(v, ta, 255);
            p[x] = SetAlpha(p[x], v);
        }
    }
    Changed();
}

void TcvBitmap32::ApplyInverseRedMask(TcvBitmap32* Mask) {
    if (!Mask || Mask->Empty() || Empty()) return;
    const TBitmap32* m = Mask;
    TBitmap32 stretched;
    if (Mask->Width() != Width() || Mask->Height() != Height()) {
        Mask->SetResamplerKind(2);
        ResampleTo(*Mask, Mask->BoundsRect(), stretched, Width(), Height(), Mask->Resampler());
        m = &stretched;
    }
    // Both rasters have the same size by now, so one index serves both. The old alpha is replaced,
    // not multiplied: red 0 gives 255 and red 255 gives 0.
    for (size_t i = 0; i < FBits.size(); ++i) FBits[i] = SetAlpha(FBits[i], 255 - RedComponent(m->Bits()[i]));
    Changed();
}

void TcvBitmap32::InvertAlpha() {
    for (TColor32& p : FBits) p ^= 0xFF000000;
    Changed();
}

void TcvBitmap32::SetAlphaForColor(TColor32 Color, uint8_t Alpha) {
    for (TColor32& p : FBits)
        if (p == Color) p = SetAlpha(p, Alpha);
    Changed();
}

void TcvBitmap32::GreyFromAlphaBelow(uint8_t Threshold) {
    for (TColor32& p : FBits) {
        const int a = AlphaComponent(p);
        // The alpha itself becomes an opaque grey: with a threshold of 100, alpha 40 turns into
        // 0xFF282828, while pixels at or above the threshold stay as they are.
        if (a < Threshold) p = Color32(a, a, a);
    }
    Changed();
}

void TcvBitmap32::AlphaFromLuminance() {
    for (TColor32& p : FBits) {
        const int l = Luminance32(p);
        // Dark pixels become opaque and light ones transparent, with a step near white: luminance
        // 223 still gives 32, but 224 gives 0. The colour stays and the former alpha is lost.
        p = SetAlpha(p, l > 223 ? 0 : 255 - l);
    }
    Changed();
}

// --- shadows ---

void TcvBitmap32::RenderShadowTo(TcvBitmap32* Dest, int OffsetX, double Blur, TColor32 Color, int OffsetY) {
    if (!Dest) return;
    Dest->SetSize(Width(), Height());
    // Dest has the size of this bitmap, so whatever the offset pushes over the edge is lost.
    // DrawPolygonShadow adds margins for this reason.
    DrawTo(Dest, OffsetX, OffsetY);
    RecolorBitmap(Dest, Color, clWhite32, 0);
    // Pixels that are exactly opaque white after the recolouring are taken as background. This
    // must come before the blur, which would mix the edges into other colours.
    Dest->SetAlphaForColor(clWhite32, 0);
    Dest->SetDrawMode(dmBlend);
    auto blur = MakeOwned<TcvGaussianBlurTransform>();
    blur->SetRadius(Blur);
    blur->SetFixedRadius(true);
    blur->Apply(Dest);
    // Cut the shadow away wherever the object itself lies.
    auto cut = MakeOwned<TcvBitmap32>();
    cut->Assign(this);
    RecolorBitmap(cut.get(), clBlack32, clWhite32, 0);
    // The cut uses this bitmap at its own place, without the offset. Where the copy is black the
    // luminance is 0 and the shadow disappears.
    Dest->ApplyLuminanceMask(cut.get());
}

void TcvBitmap32::DrawShadow(int OffsetX, int OffsetY, double Blur, TColor32 Color) {
    auto shadow = MakeOwned<TcvBitmap32>();
    // The shadow is finished apart before it is drawn here, since this bitmap is also its source.
    // RenderShadowTo takes the arguments in another order, with OffsetY last.
    RenderShadowTo(shadow.get(), OffsetX, Blur, Color, OffsetY);
    shadow->DrawTo(this, 0, 0);
}

void TcvBitmap32::DrawRectShadow(const TRect& Rect, int OffsetX, double Blur, TColor32 Color, int OffsetY) {
    // A local polygon is built because DrawPolygonShadow moves the points it is given.
    TFixedPolygon corners{{Fixed(Rect.Left), Fixed(Rect.Top)},
                          {Fixed(Rect.Right), Fixed(Rect.Top)},
                          {Fixed(Rect.Right), Fixed(Rect.Bottom)},
                          {Fixed(Rect.Left), Fixed(Rect.Bottom)}};
    DrawPolygonShadow(corners, OffsetX, Blur, Color, OffsetY);
}

void TcvBitmap32::DrawPolygonShadow(TFixedPolygon& Polygon, int OffsetX, double Blur, TColor32 Color, int OffsetY) {
    const TRect bounds = PolygonBounds(Polygon);
    const int w = bounds.Right - bounds.Left, h = bounds.Bottom - bounds.Top;
    if (w <= 0 || h <= 0) return;
    auto shape = MakeOwned<TcvBitmap32>();
    // Three offsets of room are added on each axis, so that shape and shifted shadow both fit: a
    // width of 20 with OffsetX -4 gives 32.
    shape->SetSize(std::abs(OffsetX) * 3 + w, std::abs(OffsetY) * 3 + h);
    shape->Clear(0x00FFFFFF);
    // The polygon moves so that its bounds start at the shadow's margin.
    const int32_t sx = Fixed(OffsetX < 0 ? 2 * std::abs(OffsetX) : 0) - Fixed(bounds.Left);
    const int32_t sy = Fixed(OffsetY < 0 ? 2 * std::abs(OffsetY) : 0) - Fixed(bounds.Top);
    // The caller's polygon is changed in place and stays moved after the call, unless its bounds
    // were empty and the method returned above.
    for (TFixedPoint& p : Polygon) {
        p.X += sx;
        p.Y += sy;
    }
    FillPolygon(shape.get(), Polygon, clBlack32);
    auto shadow = MakeOwned<TcvBitmap32>();
    shape->RenderShadowTo(shadow.get(), OffsetX, Blur, Color, OffsetY);
    // The lower bounds are inclusive, so this and the next line clear the top two rows and the
    // left two columns of the shadow.
    shadow->SetAlphaInRect({0, 0, shadow->Width(), 1}, 0);
    shadow->SetAlphaInRect({0, 0, 1, shadow->Height()}, 0);
    // A negative offset takes the margin off again: with OffsetX -4 and bounds starting at 50 the
    // shape lies at 8 in its bitmap, which is drawn at 42, so 8 falls on 50.
    shadow->DrawTo(this, OffsetX < 0 ? bounds.Left + 2 * OffsetX : bounds.Left - 1,
                   OffsetY < 0 ? bounds.Top + 2 * OffsetY : bounds.Top);
}

void TcvBitmap32::DrawEllipse(const TRect& Rect, TColor32 LineColor, TColor32 FillColor) {
    const TFixedPolygon polygon = FlattenChain(EllipseChain(Rect), Width(), Height());
    // A fill of 0, transparent black, means no fill; the outline is drawn after it so that it lies
    // on top.
    if (FillColor != 0) FillPolygon(this, polygon, FillColor);
    OutlinePolygon(this, polygon, LineColor);
}

void TcvBitmap32::DrawRoundRect(const TRect& Rect, int Radius, TColor32 FillColor, TColor32 LineColor, int RadiusY) {
    // The fill colour comes before the line colour here, the reverse of DrawEllipse.
    const TFixedPolygon polygon = FlattenChain(RoundRectChain(Rect, Radius, RadiusY), Width(), Height());
    if (FillColor != 0) FillPolygon(this, polygon, FillColor);
    OutlinePolygon(this, polygon, LineColor);
}

void FillRoundRectOn(TBitmap32* Bitmap, const TRect& Rect, int Radius, TColor32 FillColor, TColor32 LineColor,
                     int RadiusY) {
    if (!Bitmap) return;
    if (auto* cv = dynamic_cast<TcvBitmap32*>(Bitmap)) {
        cv->DrawRoundRect(Rect, Radius, FillColor, LineColor, RadiusY);
        return;
    }
    // Another raster: drawn in a layout bitmap of the rectangle's size and copied back.
    const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
    if (w <= 0 || h <= 0) return;
    auto part = MakeOwned<TcvBitmap32>();
    part->SetSize(w, h);
    part->SetDrawMode(dmOpaque);
    // The existing pixels are copied in first, so whatever the round rectangle does not cover,
    // such as the corners, comes back unchanged. The bounds keep the reads inside Bitmap.
    for (int y = std::max(Rect.Top, 0); y < std::min(Rect.Bottom, Bitmap->Height()); ++y)
        for (int x = std::max(Rect.Left, 0); x < std::min(Rect.Right, Bitmap->Width()); ++x)
            part->SetPixel(x - Rect.Left, y - Rect.Top, Bitmap->Pixel(x, y));
    part->DrawRoundRect({0, 0, w - 1, h - 1}, Radius, FillColor, LineColor, RadiusY);
    part->DrawTo(Bitmap, Rect.Left, Rect.Top);
}

// --- helpers ---

int32_t ColorGray(int32_t Color, int Mode) {
    const int32_t c = ColorFromSysColor(Color);
    // Red is in the low byte and blue in the third, the reverse of TColor32.
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), mean = (r + g + b) / 3;
    int v;
    switch (Mode) {
    case 0: v = 255 - mx; break;
    case 1: v = mx - mean; break;
    case 2: v = mx - mn; break;
    case 3: v = mean; break;
    default: return 0x808080;
    }
    // The multiplication puts v into all three colour bytes. For pure red, modes 0 to 3 give 0,
    // 170, 255 and 85.
    return v * 0x010101;
}

int32_t GrayFilterColor(int32_t Color, int Mode) {
    const int32_t inverted = ColorInvert(Color);
    const int32_t grey = ColorGray(inverted, Mode);
    // Mode 3 returns the inverted colour without adding the grey.
    if (Mode == 3) return inverted;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Each byte is added by itself and held at 255, so nothing carries into the next. Inverted
        // channels of 155, 105 and 55 in mode 0 get 100 each and become 255, 205 and 155.
        const uint32_t s = ((uint32_t(inverted) >> shift) & 0xFF) + ((uint32_t(grey) >> shift) & 0xFF);
        out |= std::min<uint32_t>(s, 255) << shift;
    }
    return int32_t(out);
}

TColor32 ColorWithAlpha(int32_t Color, uint8_t Alpha) {
    Color = ColorFromSysColor(Color);
    // The byte order is turned round: 0x0000FF with Alpha 128 becomes 0x80FF0000.
    return Color32(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF, Alpha);
}

TFloatPoint FloatRectCenter(const TFloatRect& R) {
    return {R.Left + (R.Right - R.Left) / 2, R.Top + (R.Bottom - R.Top) / 2};
}

bool SameFloatRect(const TFloatRect& A, const TFloatRect& B) {
    // The comparison is exact, so edges that differ by a rounding error count as different.
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

bool FitFloatRect(const TFloatRect& Src, TFloatRect& Dst) {
    double w = Src.Right - Src.Left, h = Src.Bottom - Src.Top;
    // A source without width or height gets a tiny one, so the ratios below do not divide by zero.
    if (w == 0) w = 0.000001;
    if (h == 0) h = 0.000001;
    const double dw = Dst.Right - Dst.Left, dh = Dst.Bottom - Dst.Top;
    const double a = dw / w, b = dh / h;
    // The smaller of the two scales wins, so the source fits whole and centred: 200 x 100 into 100
    // x 100 gives scales 0.5 and 1, and so 100 x 50 from 25 to 75 down.
    const double fw = a >= b ? w * b : dw;
    const double fh = a >= b ? dh : h * a;
    const TFloatPoint c = FloatRectCenter(Dst);
    const TFloatRect fitted{c.X - fw / 2, c.Y - fh / 2, c.X + fw / 2, c.Y + fh / 2};
    // Rounding could push an edge slightly past Dst, so the result is cut to it. If nothing is
    // left, as with an empty Dst, Dst becomes all zero and the result is false.
    const TFloatRect out{std::max(fitted.Left, Dst.Left), std::max(fitted.Top, Dst.Top),
                         std::min(fitted.Right, Dst.Right), std::min(fitted.Bottom, Dst.Bottom)};
    const bool intersects = out.Right > out.Left && out.Bottom > out.Top;
    Dst = intersects ? out : TFloatRect{};
    return intersects;
}

} // namespace zf
