// The GDI+ stand-in's decoders: a picture from a stream (the decoder chosen by the bytes), then its pixels
// read back as 32-bit ARGB.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/gdiplus/gdiplus_flat.h"

using namespace zf;

namespace {

// Lends the input to the decoder as a read-only stream. The bytes are not copied, so they must
// outlive the object.
class TFuzzBytes : public IStream {
public:
    TFuzzBytes(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    HRESULT Read(void* buffer, uint32_t count, uint32_t* bytesRead) override {
        // Testing the position first keeps FSize - FPos from wrapping around after a seek past the
        // end. With 10 bytes, position 8 and count 4, two bytes are copied and the result is 1, a
        // short read rather than an error.
        const size_t n = FPos >= FSize ? 0 : std::min<size_t>(count, FSize - FPos);
        if (n) std::memcpy(buffer, FData + FPos, n);
        FPos += n;
        if (bytesRead) *bytesRead = static_cast<uint32_t>(n);
        return n == count ? 0 : 1;
    }
    HRESULT Write(const void*, uint32_t, uint32_t* written) override {
        if (written) *written = 0;
        return -1;
    }
    HRESULT Seek(int64_t offset, int origin, uint64_t* newPosition) override {
        const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(FPos) : int64_t(FSize);
        // Bounding the offset first keeps base + offset from overflowing. A target before the
        // start is refused with the position unchanged; one past the end is accepted, and Read
        // then gives 0 bytes.
        if (offset > INT64_MAX / 2 || offset < -INT64_MAX / 2 || base + offset < 0) return -1;
        FPos = static_cast<size_t>(base + offset);
        if (newPosition) *newPosition = FPos;
        return 0;
    }
    HRESULT Size(uint64_t* size) override {
        *size = FSize;
        return 0;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

} // namespace

// libFuzzer calls this once before the first input, which gives GDI+ the startup it needs before
// other calls.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ULONG_PTR token = 0;
    GdiplusStartupInput input{};
    input.GdiplusVersion = 1;
    GdiplusStartup(&token, &input, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFuzzBytes stream(data, size);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromStream(&stream, &bitmap) != Ok || !bitmap) return 0;
    UINT width = 0, height = 0;
    GdipGetImageWidth(AsImage(bitmap), &width);
    GdipGetImageHeight(AsImage(bitmap), &height);
    if (width && height) {
        // Only the far corner pixel is locked, {639, 479, 1, 1} for a 640 by 480 picture, so the
        // locked area stays one pixel whatever size the picture claims.
        const GpRect last{int(width) - 1, int(height) - 1, 1, 1};
        BitmapData locked{};
        if (GdipBitmapLockBits(bitmap, &last, ImageLockModeRead, PixelFormat32bppARGB, &locked) == Ok)
            GdipBitmapUnlockBits(bitmap, &locked);
    }
    GdipDisposeImage(AsImage(bitmap));
    return 0;
}
