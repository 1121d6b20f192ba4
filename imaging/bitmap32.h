#pragma once
// TvxBitmap32: the program's picture bitmap. The kit bitmap with a lock, a resolution, an update count and
// loading and saving through virtual operations. Every file-format class derives from it and overrides what
// it reads and writes; TvxBitmap32 itself reads and writes the raw pixel stream (".cvapixels"):
//
//   offset 0   magic 0x03B7506B (bytes 6B 50 B7 03)
//          4   Width, 8 Height (32-bit little-endian)
//         12   six reserved words, written as 0, ignored when read
//         36   Width x Height pixel words as the bitmap holds them (premultiplied, bytes B G R A)
//
// A format class is made through its default constructor (the argument-less Create of the format registry,
// imaging/bitmap_formats.h) and overrides, as it needs:
//   LoadFromStream / SaveToStream   the format's decoder and encoder (the base: the raw pixel stream);
//   LoadFromFile                    when the format reads files other than through a stream.
// The header and pixel-stream operations stay the base's so the raw pixel stream is the same for all classes.

#include <cstdint>
#include <mutex>
#include <string>

#include "vector/core/bitmap.h"

namespace zf {

class TxomCriticalSection;

// The magic word that opens a raw pixel stream.
inline constexpr uint32_t CvaPixelsMagic = 0x03B7506B;
// Bytes before the pixels of a raw pixel stream.
inline constexpr int CvaPixelsHeaderSize = 36;
// Files on removable or network drives below this size are read into memory before decoding.
inline constexpr int64_t SwappableDriveCacheLimit = 268435456;

class TvxBitmap32 : public TvxBitmap {
    ZF_CLASS(TvxBitmap32, TvxBitmap)
public:
    // An empty 0 x 0 bitmap; the lock is made on the first Lock.
    TvxBitmap32();
    ~TvxBitmap32() override;
    // Resolution 96 x 96 dpi and an update count of 0.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The kit bitmap's Assign / AssignSettings; from a TvxBitmap32 also its resolution.
    void Assign(TPersistent* Source) override;
    void AssignSettings(TvxBitmap* Source) override;

    bool Empty() const { return IsEmpty(); }
    // (Width, Height).
    TvxPoint Size() const { return TvxPoint{float(Width()), float(Height())}; }
    float XDotsPerInch() const { return FXDotsPerInch; }
    void SetXDotsPerInch(float value) { FXDotsPerInch = value; }
    float YDotsPerInch() const { return FYDotsPerInch; }
    void SetYDotsPerInch(float value) { FYDotsPerInch = value; }

    // The named lock "vxBitmap32Lock", for callers that share one bitmap between threads; the bitmap's own
    // operations never take it. Unlock before any Lock does nothing.
    virtual void Lock();
    virtual void Unlock();

    // --- loading and saving: the format classes override these ---
    // Reads the file through LoadFromStream; a file on a swappable drive below SwappableDriveCacheLimit is
    // copied into memory first. File errors and format errors pass to the caller.
    virtual void LoadFromFile(const std::string& FileName);
    // Creates (replaces) the file and calls SaveToStream.
    virtual void SaveToFile(const std::string& FileName);
    // Here: LoadPixelsFromStream and SavePixelsToStream.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream);
    // Lenient Base64 of what SaveToStream writes.
    virtual void LoadFromBase64(const std::string& Text);
    virtual std::string SaveAsBase64();

    // --- the raw pixel stream ---
    // Raises EReadError: "Not a valid Corvanta pixel stream format found" for another magic word, an
    // "invalid size" for a negative width or height, "... is truncated: ..." for a stream that ends before
    // the last pixel. The whole block is read before it replaces the bitmap's pixels, so on every error the
    // bitmap is left as it was, and a size the stream cannot hold is refused before anything is allocated.
    virtual void LoadPixelsFromStream(TStream* Stream);
    virtual void SavePixelsToStream(TStream* Stream);
    virtual void LoadPixelsFromFile(const std::string& FileName);
    virtual void SavePixelsToFile(const std::string& FileName);
    virtual std::string SavePixelsToString();
    virtual void LoadPixelsFromString(const std::string& Data);

    // --- update bracketing: callers mark batches of changes; the bitmap never tests it ---
    virtual void BeginUpdate();
    // Never below 0.
    virtual void EndUpdate();
    virtual bool Updating();

    // --- checkerboard ---
    virtual void FillCheckerBoard(int CellSize, TvxColor Color1, TvxColor Color2);
    // Cells of CellSize from the rectangle's top-left corner, Color1 where row and column are both even or
    // both odd; Round(width / CellSize) + 1 columns and as many more rows, clipped to the bitmap. A CellSize
    // of 0 or less fills nothing.
    virtual void FillCheckerBoardRect(const TvxRect& ARect, int CellSize, TvxColor Color1, TvxColor Color2);

    // --- text as a path, with the canvas's font, fill and stroke ---
    // The text's size with the canvas font, unlimited width.
    void TextExtent(const std::string& Text, TvxPoint& Extent);
    // The text drawn into (X, Y, X + width, Y + height) of its extent.
    void TextOut(const std::string& Text, float X, float Y);

protected:
    virtual void WriteReservedHeader(TStream* Stream);
    virtual void ReadReservedHeader(TStream* Stream);

private:
    // The text's outline at four times the font size, fitted into ARect keeping its aspect ratio, filled and,
    // when the stroke brush paints, outlined; straight into the canvas without a scene.
    void DrawTextInRect(const std::string& Text, const TvxRect& ARect);

    TxomCriticalSection* FLock = nullptr;
    std::once_flag FLockOnce;
    float FXDotsPerInch = 96;
    float FYDotsPerInch = 96;
    int32_t FUpdateCount = 0;
};

// A class reference to TvxBitmap32 or a descendant.
using TvxBitmap32Class = TClass;

// A new empty bitmap of the class, made through its argument-less constructor (the "virtual Create" of the
// format classes); the caller owns it. Raises EInvalidCast when the class is no TvxBitmap32.
TvxBitmap32* CreateBitmap32(TvxBitmap32Class cls);

} // namespace zf
