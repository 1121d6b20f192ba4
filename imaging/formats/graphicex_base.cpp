/*
 * Holds the rest of a stream in memory, hands out bounds-checked reads and expands five run-length
 * schemes into buffers supplied by the caller. The numeric reads and Skip go through Take, which
 * raises by way of Damaged when the data runs out. The decoders move the one read position of
 * their source and differ in what ends a row: a packed size, a zero count, or in DecodeTargaRLE
 * the pixel count alone, with an open packet kept for the next call.
 */
#include "imaging/formats/graphicex_base.h"

#include <algorithm>
#include <cstring>

#include "framework/wide_file_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxGraphicExGraphic)

void GraphicExError(const std::string& Format) {
    throw EInvalidGraphic("Cannot load image. Invalid or unexpected " + Format + " image format.");
}

// A short read trims the buffer to what arrived, so Remaining does not count bytes that were never
// delivered.
TGraphicExBytes::TGraphicExBytes(TStream* stream, const std::string& format) : FFormat(format) {
    int64_t left = stream->Size() - stream->Position();
    if (left > 0) {
        FData.resize(size_t(left));
        int64_t got = stream->Read(FData.data(), left);
        FData.resize(size_t(std::max<int64_t>(got, 0)));
    }
}

void TGraphicExBytes::Damaged() const {
    throw EInvalidGraphic("Cannot load image. The " + FFormat + " file is truncated or damaged.");
}

void TGraphicExBytes::Seek(size_t position) {
    if (position > FData.size()) Damaged();
    FPos = position;
}

void TGraphicExBytes::Skip(uint64_t count) {
    Take(count);
}

// The 64-bit count is compared before it is narrowed or added, so a huge value from a file cannot
// wrap the position. The pointer leads into FData and must not outlive this object.
const uint8_t* TGraphicExBytes::Take(uint64_t count) {
    if (count > Remaining()) Damaged();
    const uint8_t* p = FData.data() + FPos;
    FPos += size_t(count);
    return p;
}

uint16_t TGraphicExBytes::BE16() {
    const uint8_t* p = Take(2);
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t TGraphicExBytes::BE32() {
    const uint8_t* p = Take(4);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t TGraphicExBytes::LE16() {
    const uint8_t* p = Take(2);
    return uint16_t(p[1] << 8 | p[0]);
}

uint32_t TGraphicExBytes::LE32() {
    const uint8_t* p = Take(4);
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A Source that is not a reader leaves the old properties in place.
void TvxGraphicExGraphic::Assign(TPersistent* Source) {
    if (auto* reader = dynamic_cast<TvxGraphicExGraphic*>(Source)) FImageProperties = reader->FImageProperties;
    TvxBitmap32::Assign(Source);
}

bool TvxGraphicExGraphic::CanLoadFile(const std::string& FileName) {
    auto file = MakeOwned<TTntFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    return CanLoadStream(file.get());
}

bool TvxGraphicExGraphic::CanLoadStream(TStream*) {
    return false;
}

bool TvxGraphicExGraphic::ReadImageProperties(TStream*, int) {
    FImageProperties = TImageProperties{};
    return false;
}

// --- run-length decoders ---

void DecodePackBits(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count) {
    const size_t end = Source.Position() + std::min(PackedSize, Source.Remaining());
    if (PackedSize > Source.Remaining()) Source.Damaged();
    size_t done = 0;
    while (done < Count) {
        if (Source.Position() >= end) Source.Damaged();
        // Read as signed: 5 copies 6 bytes, 0xFD is -3 and repeats the next byte 4 times, 0x80 is
        // -128 and matches neither branch, so nothing is written.
        int n = int8_t(Source.U8());
        if (n >= 0) {
            size_t len = size_t(n) + 1;
            if (Source.Position() + len > end) Source.Damaged();
            const uint8_t* p = Source.Take(len);
            size_t use = std::min(len, Count - done);
            CopyBytes(Target + done, p, use);
            done += use;
        } else if (n != -128) {
            if (Source.Position() >= end) Source.Damaged();
            uint8_t v = Source.U8();
            size_t use = std::min(size_t(1 - n), Count - done);
            FillBytes(Target + done, v, use);
            done += use;
        }
    }
    // Passes over packed bytes left unused, so the next row starts in the right place.
    Source.Seek(end);
}

// Count is in samples, so Target must hold Count * SampleBytes bytes. The position stays after the
// last code used and is not moved to the end of the packed data.
void DecodeSGIRLE(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count, int SampleBytes) {
    if (PackedSize > Source.Remaining()) Source.Damaged();
    const size_t end = Source.Position() + PackedSize;
    auto sample = [&]() -> uint16_t {
        if (Source.Position() + size_t(SampleBytes) > end) Source.Damaged();
        return SampleBytes == 2 ? Source.BE16() : Source.U8();
    };
    auto put = [&](size_t i, uint16_t v) {
        if (SampleBytes == 2) {
            Target[i * 2] = uint8_t(v >> 8);
            Target[i * 2 + 1] = uint8_t(v);
        } else {
            Target[i] = uint8_t(v);
        }
    };
    size_t done = 0;
    while (done < Count) {
        uint16_t code = sample();
        size_t n = code & 0x7F;
        if (n == 0) break;
        if (code & 0x80) {
            for (size_t k = 0; k < n; ++k) {
                uint16_t v = sample();
                if (done < Count) put(done++, v);
            }
        } else {
            uint16_t v = sample();
            for (size_t k = 0; k < n && done < Count; ++k) put(done++, v);
        }
    }
    // A row that ends early leaves the rest of it black.
    for (; done < Count; ++done) put(done, 0);
}

void DecodeTargaRLE(TGraphicExBytes& Source, uint8_t* Target, size_t Count, int PixelBytes, TTargaRLEState& State) {
    const size_t pb = size_t(PixelBytes);
    size_t done = 0;
    while (done < Count) {
        if (State.Left == 0) {
            uint8_t header = Source.U8();
            State.Left = size_t(header & 0x7F) + 1;
            State.Repeat = header & 0x80;
            // The pixel is kept in State because the run may continue in the next row, after
            // Source has moved past it. With 4 pixels a row, a run of 6 writes 4 and leaves Left
            // at 2. PixelBytes must not exceed the 4 bytes of State.Pixel.
            if (State.Repeat) CopyBytes(State.Pixel, Source.Take(pb), pb);
        }
        size_t use = std::min(State.Left, Count - done);
        if (State.Repeat) {
            for (size_t k = 0; k < use; ++k) CopyBytes(Target + (done + k) * pb, State.Pixel, pb);
        } else {
            CopyBytes(Target + done * pb, Source.Take(use * pb), use * pb);
        }
        done += use;
        State.Left -= use;
    }
}

void DecodeRLARLE(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count) {
    if (PackedSize > Source.Remaining()) Source.Damaged();
    const size_t end = Source.Position() + PackedSize;
    size_t done = 0;
    while (done < Count && Source.Position() < end) {
        // The signs work the other way round from PackBits: 2 repeats the next byte 3 times, 0xFD
        // is -3 and copies 3 bytes.
        int n = int8_t(Source.U8());
        if (n >= 0) {
            if (Source.Position() >= end) Source.Damaged();
            uint8_t v = Source.U8();
            size_t use = std::min(size_t(n) + 1, Count - done);
            FillBytes(Target + done, v, use);
            done += use;
        } else {
            size_t len = size_t(-n);
            if (Source.Position() + len > end) Source.Damaged();
            const uint8_t* p = Source.Take(len);
            size_t use = std::min(len, Count - done);
            CopyBytes(Target + done, p, use);
            done += use;
        }
    }
    // Packed data that runs out between packets is not an error; the rest of the row becomes zero.
    FillBytes(Target + done, 0, Count - done);
    Source.Seek(end);
}

void DecodeCUTRLE(TGraphicExBytes& Source, uint8_t* Target, size_t Count) {
    Source.LE16();
    size_t done = 0;
    // Goes on after Count is reached, writing nothing more, because the closing zero must be
    // consumed before the next row can be read. 0x85 repeats the next byte 5 times, 0x05 copies 5
    // bytes.
    for (;;) {
        uint8_t n = Source.U8();
        if (n == 0) break;
        if (n & 0x80) {
            uint8_t v = Source.U8();
            size_t use = std::min(size_t(n & 0x7F), Count - done);
            FillBytes(Target + done, v, use);
            done += use;
        } else {
            const uint8_t* p = Source.Take(n);
            size_t use = std::min(size_t(n), Count - done);
            CopyBytes(Target + done, p, use);
            done += use;
        }
    }
    FillBytes(Target + done, 0, Count - done);
}

} // namespace zf
