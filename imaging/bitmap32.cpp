#include "imaging/bitmap32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/named_lock.h"
#include "framework/stream_classes.h"
#include "framework/wide_file_stream.h"
#include "helpers/base64.h"
#include "helpers/files/drives.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/numbers.h"
#include "rtl/string_stream.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/pixel_block.h"
#include "vector/scene/markup_text.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBitmap32)

namespace {

constexpr char NotAPixelStream[] = "Not a valid Corvanta pixel stream format found";
constexpr int ReservedWords = 6;
// Streams that cannot tell their size deliver pixels in pieces of this many bytes, so a forged size costs
// no more memory than the stream really holds.
constexpr int64_t UnsizedChunk = 16 * 1024 * 1024;
// Pixels go to a stream outside memory in writes of this many bytes: one write of many megabytes can be
// slow to find page cache (a 96 MB write measured 1.3 s where the same bytes in 1 MiB writes took 0.03 s),
// and pieces of this size cost nothing where it is not so.
constexpr int64_t WritePiece = 1024 * 1024;

[[noreturn]] void RaiseTruncated(const std::string& what) {
    throw EReadError("Corvanta pixel stream is truncated: " + what);
}

uint32_t ReadHeaderWord(TStream* stream, const char* field) {
    uint32_t value = 0;
    if (stream->Read(&value, 4) != 4) RaiseTruncated(std::string("the header ends before the ") + field);
    return value;
}

[[noreturn]] void RaisePixelsMissing(int64_t present, uint64_t expected) {
    RaiseTruncated(std::to_string(present) + " of " + std::to_string(expected) + " pixel bytes present");
}

// Reads the pixels into a new block; a stream that ends first raises and leaves nothing behind. Up to
// 2^31 x 2^31 pixels the byte count fits 64 unsigned bits.
std::unique_ptr<TvxColor[]> ReadPixelBlock(TStream* stream, int64_t pixels) {
    const uint64_t count = uint64_t(pixels) * 4;
    const int64_t size = stream->Size();
    if (size >= 0) {
        const int64_t left = std::max<int64_t>(0, size - stream->Position());
        if (uint64_t(left) < count) RaisePixelsMissing(left, count);
        std::unique_ptr<TvxColor[]> block = vxNewPixelBlockForOverwrite(size_t(pixels));
        const int64_t got = count > 0 ? stream->Read(block.get(), int64_t(count)) : 0;
        if (uint64_t(got) != count) RaisePixelsMissing(std::max<int64_t>(got, 0), count);
        return block;
    }
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        const int64_t want = int64_t(std::min<uint64_t>(UnsizedChunk, count - bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + size_t(want));
        const int64_t got = stream->Read(bytes.data() + at, want);
        bytes.resize(at + size_t(std::max<int64_t>(got, 0)));
        if (got < want) RaisePixelsMissing(int64_t(bytes.size()), count);
    }
    std::unique_ptr<TvxColor[]> block = vxNewPixelBlockForOverwrite(size_t(pixels));
    if (count > 0) std::memcpy(block.get(), bytes.data(), size_t(count));
    return block;
}

} // namespace

TvxBitmap32* CreateBitmap32(TvxBitmap32Class cls) {
    TObject* obj = CreateInstance(cls);
    auto* bitmap = dynamic_cast<TvxBitmap32*>(obj);
    if (!bitmap) {
        obj->Free();
        throw EInvalidCast("Invalid type cast");
    }
    return bitmap;
}

TvxBitmap32::TvxBitmap32() : TvxBitmap(0, 0) {}

TvxBitmap32::~TvxBitmap32() {
    // Deleted without Free: the lock still goes with the bitmap.
    FreeAndNil(FLock);
}

void TvxBitmap32::AfterConstruction() {
    TvxBitmap::AfterConstruction();
    FXDotsPerInch = 96;
    FYDotsPerInch = 96;
    FUpdateCount = 0;
}

void TvxBitmap32::BeforeDestruction() {
    TvxBitmap::BeforeDestruction();
    FreeAndNil(FLock);
}

void TvxBitmap32::Assign(TPersistent* Source) {
    TvxBitmap::Assign(Source);
    if (auto* source = dynamic_cast<TvxBitmap32*>(Source)) {
        FXDotsPerInch = source->FXDotsPerInch;
        FYDotsPerInch = source->FYDotsPerInch;
    }
}

void TvxBitmap32::AssignSettings(TvxBitmap* Source) {
    TvxBitmap::AssignSettings(Source);
    if (auto* source = dynamic_cast<TvxBitmap32*>(Source)) {
        FXDotsPerInch = source->FXDotsPerInch;
        FYDotsPerInch = source->FYDotsPerInch;
    }
}

// --- lock ---

void TvxBitmap32::Lock() {
    // call_once: two threads taking the lock for the first time must not make two.
    std::call_once(FLockOnce, [this] { FLock = Create<TxomCriticalSection>("vxBitmap32Lock"); });
    FLock->Acquire();
}

void TvxBitmap32::Unlock() {
    if (FLock) FLock->Release();
}

// --- files, streams, Base64 ---

void TvxBitmap32::LoadFromFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    if (IsSwappableDrive(FileName) && file->Size() < SwappableDriveCacheLimit) {
        // Decoders that seek would otherwise work against the slow device.
        auto memory = MakeOwned<TDataMemoryStream>();
        memory->CopyFrom(file.get(), 0);
        memory->SetPosition(0);
        LoadFromStream(memory.get());
    } else {
        LoadFromStream(file.get());
    }
}

void TvxBitmap32::SaveToFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmCreate);
    SaveToStream(file.get());
}

void TvxBitmap32::LoadFromStream(TStream* Stream) {
    LoadPixelsFromStream(Stream);
}

void TvxBitmap32::SaveToStream(TStream* Stream) {
    SavePixelsToStream(Stream);
}

void TvxBitmap32::LoadFromBase64(const std::string& Text) {
    auto memory = MakeOwned<TMemoryStream>();
    Base64DecodeStream(Text, memory.get(), false);
    memory->SetPosition(0);
    LoadFromStream(memory.get());
}

std::string TvxBitmap32::SaveAsBase64() {
    auto memory = MakeOwned<TMemoryStream>();
    SaveToStream(memory.get());
    memory->SetPosition(0);
    return Base64EncodeStream(memory.get());
}

// --- the raw pixel stream ---

void TvxBitmap32::WriteReservedHeader(TStream* Stream) {
    for (int k = 0; k < ReservedWords; ++k)
        Stream->WriteDWord(0);
}

void TvxBitmap32::ReadReservedHeader(TStream* Stream) {
    for (int k = 0; k < ReservedWords; ++k)
        ReadHeaderWord(Stream, "reserved words");
}

void TvxBitmap32::SavePixelsToStream(TStream* Stream) {
    Stream->WriteDWord(CvaPixelsMagic);
    Stream->WriteDWord(uint32_t(Width()));
    Stream->WriteDWord(uint32_t(Height()));
    WriteReservedHeader(Stream);
    const int64_t count = int64_t(Width()) * Height() * 4;
    // Grown once, so a file stream reserves the pixel block in one step; a memory stream grows in one step by
    // the write itself, and one written over from its start keeps its block.
    if (!dynamic_cast<TCustomMemoryStream*>(Stream)) {
        const int64_t position = Stream->Position();
        Stream->SetSize(Stream->Size() + count);
        Stream->SetPosition(position);
        const auto* bytes = reinterpret_cast<const uint8_t*>(Bits());
        for (int64_t done = 0; done < count; done += WritePiece)
            Stream->WriteBuffer(bytes + done, std::min(WritePiece, count - done));
        return;
    }
    if (count > 0) Stream->WriteBuffer(Bits(), count);
}

void TvxBitmap32::LoadPixelsFromStream(TStream* Stream) {
    uint32_t magic = 0;
    if (Stream->Read(&magic, 4) != 4 || magic != CvaPixelsMagic) throw EReadError(NotAPixelStream);
    const int32_t width = int32_t(ReadHeaderWord(Stream, "width"));
    const int32_t height = int32_t(ReadHeaderWord(Stream, "height"));
    if (width < 0 || height < 0)
        throw EReadError(
            Format("Corvanta pixel stream has an invalid size of %d x %d pixels", {width, height}));
    ReadReservedHeader(Stream);
    const int64_t pixels = int64_t(width) * height;
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Stream)) {
        // A stream in memory that holds every pixel cannot end early: they go straight into the bitmap.
        const uint64_t count = uint64_t(pixels) * 4;
        const int64_t left = std::max<int64_t>(0, memory->Size() - memory->Position());
        if (uint64_t(left) < count) RaisePixelsMissing(left, count);
        if (width != Width() || height != Height()) {
            Delete();
            SetSize(width, height);
        }
        if (pixels > 0) memory->ReadBuffer(Bits(), int64_t(count));
        Changed();
        return;
    }
    // Read the whole block before touching the bitmap, so a short stream leaves it as it was.
    std::unique_ptr<TvxColor[]> block = ReadPixelBlock(Stream, pixels);

    if (width != Width() || height != Height()) {
        // The block read becomes the bitmap's: a new one of the size would be cleared and then copied over.
        CheckBitmapSize(width, height);
        Delete();
        AdoptBits(width, height, std::move(block));
        BitmapChanged();
    } else if (pixels > 0) {
        std::copy_n(block.get(), pixels, Bits());
    }
    Changed();
}

void TvxBitmap32::LoadPixelsFromFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    LoadPixelsFromStream(file.get());
}

void TvxBitmap32::SavePixelsToFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmCreate);
    SavePixelsToStream(file.get());
}

std::string TvxBitmap32::SavePixelsToString() {
    auto stream = MakeOwned<TStringStream>();
    SavePixelsToStream(stream.get());
    return stream->DataString();
}

void TvxBitmap32::LoadPixelsFromString(const std::string& Data) {
    auto stream = MakeOwned<TStringStream>(Data);
    stream->SetPosition(0);
    LoadPixelsFromStream(stream.get());
}

// --- update bracketing ---

void TvxBitmap32::BeginUpdate() {
    ++FUpdateCount;
}

void TvxBitmap32::EndUpdate() {
    FUpdateCount = std::max(FUpdateCount - 1, 0);
}

bool TvxBitmap32::Updating() {
    return FUpdateCount > 0;
}

// --- checkerboard ---

void TvxBitmap32::FillCheckerBoard(int CellSize, TvxColor Color1, TvxColor Color2) {
    FillCheckerBoardRect(BoundsRect(), CellSize, Color1, Color2);
}

void TvxBitmap32::FillCheckerBoardRect(const TvxRect& ARect, int CellSize, TvxColor Color1, TvxColor Color2) {
    if (CellSize <= 0) return;
    const int64_t columns = Round((ARect.Right - ARect.Left) / CellSize);
    const int64_t rows = Round((ARect.Bottom - ARect.Top) / CellSize);
    // One more row and column than the rounded counts, so a remainder at the edges is covered.
    for (int64_t row = 0; row <= rows; ++row) {
        const float y = ARect.Top + float(row * CellSize);
        for (int64_t column = 0; column <= columns; ++column) {
            const float x = ARect.Left + float(column * CellSize);
            const TvxColor color = (row % 2 == column % 2) ? Color1 : Color2;
            FillColorRect(TvxRect{x, y, x + float(CellSize), y + float(CellSize)}, color, false);
        }
    }
}

// --- text ---

void TvxBitmap32::TextExtent(const std::string& Text, TvxPoint& Extent) {
    Extent = vxTextSize(Text, Canvas()->Font(), vxNormal, -1);
}

void TvxBitmap32::TextOut(const std::string& Text, float X, float Y) {
    TvxPoint extent;
    TextExtent(Text, extent);
    DrawTextInRect(Text, TvxRect{X, Y, X + extent.X, Y + extent.Y});
}

void TvxBitmap32::DrawTextInRect(const std::string& Text, const TvxRect& ARect) {
    TvxCanvas* canvas = Canvas();
    auto path = MakeOwned<TvxPathData>();
    // Outlines made at four times the size keep their detail when fitted into small rectangles.
    TvxFont* font = canvas->Font();
    const float size = font->Size();
    font->SetSize(size * 4);
    try {
        canvas->TextToPath(path.get(), TvxRect{0, 0, 99999, 999}, Text, false, vxTextAlignNear, vxTextAlignCenter);
    } catch (...) {
        font->SetSize(size);
        throw;
    }
    font->SetSize(size);
    TvxRect target;
    vxFitRectInRect(path->GetBounds(), ARect, target);
    canvas->FillPath(path.get(), target, 1);
    if (canvas->Stroke()->Style() != vxBrushNone) canvas->DrawPath(path.get(), target, 1);
}

} // namespace zf
