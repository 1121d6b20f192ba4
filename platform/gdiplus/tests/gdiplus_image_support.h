#pragma once
// Test support for the image entries: a stream in memory, files in a scratch folder, running the Debian
// picture tools that make fixtures and check what we write, and reading pixels back as straight ARGB.

#include "platform/gdiplus/gdiplus_flat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zf::gdiplus_test {

// A seekable stream over bytes in memory.
class MemoryStream final : public IStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<BYTE> bytes) : FBytes(std::move(bytes)) {}
    HRESULT Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* bytesWritten) override;
    HRESULT Seek(int64_t offset, int origin, uint64_t* newPosition) override;
    HRESULT Size(uint64_t* size) override;
    const std::vector<BYTE>& Bytes() const { return FBytes; }

private:
    std::vector<BYTE> FBytes;
    size_t FPosition = 0;
};

// A fresh folder for one test's files, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Path(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// Runs a shell command; its standard output, and whether it exited with 0.
struct CommandResult {
    bool FOk = false;
    std::string FOutput;
};
CommandResult RunCommand(const std::string& command);

std::vector<BYTE> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes);
// A binary PPM of straight RGB pixels (alpha ignored).
void WritePpm(const std::string& path, int width, int height, const std::vector<ARGB>& pixels);

// Loads a picture from bytes (nullptr and a failed expectation when it cannot be read).
GpBitmap* LoadBitmap(const std::vector<BYTE>& bytes);
GpBitmap* LoadBitmapFile(const std::string& path);
// All pixels of an image as straight ARGB, through GdipBitmapLockBits.
std::vector<ARGB> ArgbPixels(GpBitmap* bitmap);
// A 32bppARGB bitmap with its own memory holding the pixels.
GpBitmap* MakeArgbBitmap(int width, int height, const std::vector<ARGB>& pixels,
                         PixelFormat format = PixelFormat32bppARGB);
// The CLSID of the encoder of the MIME type.
CLSID EncoderFor(const std::string& mimeType);
std::vector<BYTE> SaveToBytes(GpImage* image, const std::string& mimeType,
                              const EncoderParameters* params = nullptr);

// True when each channel of a and b differs by at most tolerance.
bool Near(ARGB a, ARGB b, int tolerance);

} // namespace zf::gdiplus_test
