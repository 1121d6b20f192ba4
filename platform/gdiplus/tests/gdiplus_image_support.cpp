/*
 * Loads, saves and compares pictures for the GDI+ tests, with a failed call recorded as a test
 * failure instead of being thrown. Encoded bytes reach the library through MemoryStream, whose
 * single position is shared by reading, writing and seeking. Raw pixels go in and out by locking a
 * bitmap over the caller's own array, as tightly packed straight ARGB rows. Bitmaps are handed
 * back as raw pointers, which the caller must dispose of.
 */
#include "platform/gdiplus/tests/gdiplus_image_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "testkit/run_tool.h"

namespace zf::gdiplus_test {

HRESULT MemoryStream::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    // At or past the end nothing is copied. With 10 bytes, position 8 and count 4, n is 2.
    const size_t n = FPosition >= FBytes.size() ? 0 : std::min<size_t>(count, FBytes.size() - FPosition);
    if (n) std::memcpy(buffer, FBytes.data() + FPosition, n);
    FPosition += n;
    if (bytesRead) *bytesRead = uint32_t(n);
    // A short read returns 1 (S_FALSE), which still counts as success, so callers must look at
    // bytesRead.
    return n == count ? 0 : 1;
}

HRESULT MemoryStream::Write(const void* buffer, uint32_t count, uint32_t* bytesWritten) {
    // Writing past the end grows the buffer, and resize fills a gap left by Seek with zeros.
    if (FPosition + count > FBytes.size()) FBytes.resize(FPosition + count);
    if (count) std::memcpy(FBytes.data() + FPosition, buffer, count);
    FPosition += count;
    if (bytesWritten) *bytesWritten = count;
    return 0;
}

HRESULT MemoryStream::Seek(int64_t offset, int origin, uint64_t* newPosition) {
    const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(FPosition) : int64_t(FBytes.size());
    // The position is changed after this check, so a refused seek leaves it where it was. Seeking
    // beyond the end is allowed.
    if (origin < 0 || origin > 2 || base + offset < 0) return int32_t(0x80030001);
    FPosition = size_t(base + offset);
    if (newPosition) *newPosition = FPosition;
    return 0;
}

HRESULT MemoryStream::Size(uint64_t* size) {
    *size = FBytes.size();
    return 0;
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    FPath = std::filesystem::temp_directory_path() / ("zf_gdiplus_image_" + std::to_string(random()));
    std::filesystem::create_directories(FPath);
}

ScratchFolder::~ScratchFolder() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

CommandResult RunCommand(const std::string& command) {
    int status = 0;
    CommandResult result;
    // The parentheses make the redirection cover a whole pipeline or list, so error messages land
    // in FOutput too.
    result.FOutput = testkit::RunTool("(" + command + ") 2>&1", &status);
    result.FOk = status == 0;
    return result;
}

std::vector<BYTE> ReadFileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WritePpm(const std::string& path, int width, int height, const std::vector<ARGB>& pixels) {
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<BYTE> bytes(header.begin(), header.end());
    for (ARGB c : pixels) {
        bytes.push_back(BYTE(c >> 16));
        bytes.push_back(BYTE(c >> 8));
        bytes.push_back(BYTE(c));
    }
    WriteFileBytes(path, bytes);
}

GpBitmap* LoadBitmap(const std::vector<BYTE>& bytes) {
    MemoryStream stream(bytes);
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(Ok, GdipCreateBitmapFromStream(&stream, &bitmap));
    return bitmap;
}

GpBitmap* LoadBitmapFile(const std::string& path) {
    return LoadBitmap(ReadFileBytes(path));
}

std::vector<ARGB> ArgbPixels(GpBitmap* bitmap) {
    UINT w = 0, h = 0;
    GdipGetImageWidth(AsImage(bitmap), &w);
    GdipGetImageHeight(AsImage(bitmap), &h);
    std::vector<ARGB> pixels(size_t(w) * h);
    BitmapData data{};
    // The lock fills this vector directly, so the stride must be exactly four bytes per pixel.
    data.Scan0 = pixels.data();
    data.Stride = INT(w * 4);
    EXPECT_EQ(Ok, GdipBitmapLockBits(bitmap, nullptr, ImageLockModeRead | ImageLockModeUserInputBuf,
                                     PixelFormat32bppARGB, &data));
    EXPECT_EQ(Ok, GdipBitmapUnlockBits(bitmap, &data));
    return pixels;
}

GpBitmap* MakeArgbBitmap(int width, int height, const std::vector<ARGB>& pixels, PixelFormat format) {
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(Ok, GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &bitmap));
    BitmapData data{};
    // A write lock reads from this buffer, hence the cast. It must hold width * height pixels,
    // which is not checked here.
    data.Scan0 = const_cast<ARGB*>(pixels.data());
    data.Stride = width * 4;
    // Straight ARGB in, converted to the bitmap's own format.
    EXPECT_EQ(Ok, GdipBitmapLockBits(bitmap, nullptr, ImageLockModeWrite | ImageLockModeUserInputBuf,
                                     PixelFormat32bppARGB, &data));
    EXPECT_EQ(Ok, GdipBitmapUnlockBits(bitmap, &data));
    return bitmap;
}

CLSID EncoderFor(const std::string& mimeType) {
    UINT count = 0, size = 0;
    EXPECT_EQ(Ok, GdipGetImageEncodersSize(&count, &size));
    // The size in bytes can exceed count * sizeof(ImageCodecInfo), because the strings the entries
    // point to share the buffer.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    EXPECT_EQ(Ok, GdipGetImageEncoders(count, size, codecs));
    const std::u16string wanted(mimeType.begin(), mimeType.end());
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType == wanted) return codecs[i].Clsid;
    ADD_FAILURE() << "no encoder for " << mimeType;
    return {};
}

std::vector<BYTE> SaveToBytes(GpImage* image, const std::string& mimeType, const EncoderParameters* params) {
    MemoryStream stream;
    const CLSID clsid = EncoderFor(mimeType);
    EXPECT_EQ(Ok, GdipSaveImageToStream(image, &stream, &clsid, params));
    return stream.Bytes();
}

bool Near(ARGB a, ARGB b, int tolerance) {
    // Alpha is compared like the colours. The casts to int come before the subtraction, so 0x10
    // against 0x12 gives -2 and not a huge unsigned number.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

} // namespace zf::gdiplus_test
