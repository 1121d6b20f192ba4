#include "imaging/formats/format_init.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>

#include "helpers/number_ranges.h"
#include "helpers/system_info.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/bmp_bitmap.h"
#include "imaging/formats/gif_bitmap.h"
#include "imaging/formats/hdr_bitmap.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/movie_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "imaging/formats/ppm_bitmap.h"
#include "imaging/formats/pcd_bitmap.h"
#include "imaging/formats/psd_bitmap.h"
#include "imaging/formats/psp_bitmap.h"
#include "imaging/formats/raw_bitmap.h"
#include "imaging/formats/gex_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "imaging/formats/tiff_stream.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "vector/core/color.h"
#include "vector/core/pixel_block.h"

namespace zf {

namespace {
TvxEmbeddedProfileHandler& ProfileHandler() {
    static TvxEmbeddedProfileHandler handler;
    return handler;
}
} // namespace

void InitImageFormats() {
    InitTIFFStreams();
    RegisterJPGFormats();
    RegisterTIFFormats();
    RegisterPPMFormats();
    RegisterRAWFormats();
    RegisterPSDFormats();
    RegisterPCDFormat();
    RegisterPSPFormats();
    RegisterGEXFormats();
    RegisterHDRFormats();
    RegisterMovieFormats();
    RegisterBMPFormats();
    RegisterPNGFormats();
    RegisterGIFFormats();
}

void SetEmbeddedProfileHandler(TvxEmbeddedProfileHandler Handler) {
    ProfileHandler() = std::move(Handler);
}

void HandleEmbeddedProfile(TvxBitmap32* Bitmap, const std::string& Profile) {
    if (ProfileHandler() && !Profile.empty()) ProfileHandler()(Bitmap, Profile);
}

TvxColor StraightColor(TvxColor Premultiplied) {
    return vxStraightColor(Premultiplied);
}

namespace {

// The last reading of the available memory and its time on the steady clock: each picture read asks, and
// the system composes its whole memory report for every question.
std::atomic<int64_t> gAvailableRead{-1};
std::atomic<int64_t> gAvailableReadAt{0};

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void CheckAvailableMemory(int64_t Required) {
    // A picture that needs at most a quarter of what was there a moment ago needs no fresh reading: the
    // memory does not shrink that far that fast, and an answer is only ever as fresh as its reading.
    constexpr int64_t RecentNanoseconds = 100'000'000;
    const int64_t now = SteadyNanoseconds();
    const int64_t recent = gAvailableRead.load(std::memory_order_relaxed);
    if (recent >= 0 && Required <= recent / 4 &&
        now - gAvailableReadAt.load(std::memory_order_relaxed) < RecentNanoseconds)
        return;
    int64_t available = AvailableMemory();
    gAvailableRead.store(available, std::memory_order_relaxed);
    gAvailableReadAt.store(now, std::memory_order_relaxed);
    // The block kept for the next large picture is given up before the memory counts as short.
    if (Required > available && vxSparePixelBlockCapacity() > 0) {
        vxDropSparePixelBlock();
        available = AvailableMemory();
    }
    if (Required > available)
        throw EOutOfMemory("Insufficient memory (available: " + GetSizeString(available, 0, true) +
                           "; required: " + GetSizeString(Required, 0, true) + "). Try to free some memory.");
}

void CheckPictureSize(int64_t Width, int64_t Height) {
    if (!PictureSizeAllowed(Width, Height))
        throw Exception("The picture is too large (" + std::to_string(Width) + " x " + std::to_string(Height) +
                        " pixels)");
}

void TvxDecodedPicture::Reserve(int64_t AWidth, int64_t AHeight) {
    AWidth = std::max<int64_t>(AWidth, 0);
    AHeight = std::max<int64_t>(AHeight, 0);
    CheckPictureSize(AWidth, AHeight);
    // Without columns or without rows there is nothing to read: no reader walks a million empty rows.
    if (AWidth == 0 || AHeight == 0) AWidth = AHeight = 0;
    CheckAvailableMemory(AWidth * AHeight * 4);
    FPixels.reset();
    // Fresh, or the last large picture's block cleared. No huge pages are asked for: where the system has to
    // fetch its free huge pages back first (a virtual machine that returns freed memory), the first touch of
    // a 24-megapixel block took from 13 ms to 1.7 s, against a steady 80 ms in small pages.
    if (AWidth * AHeight > 0) FPixels = vxNewPixelBlock(size_t(AWidth * AHeight));
    FWidth = int(AWidth);
    FHeight = int(AHeight);
}

void TvxDecodedPicture::Allocate(int64_t AWidth, int64_t AHeight) {
    Reserve(AWidth, AHeight);
    if (FPixels) std::fill_n(FPixels.get(), int64_t(FWidth) * FHeight, TvxColor(0));
}

void TvxDecodedPicture::AllocateForWriting(int64_t AWidth, int64_t AHeight) {
    Reserve(AWidth, AHeight);
}

void TvxDecodedPicture::MoveTo(TvxBitmap32* Bitmap) {
    Bitmap->AdoptBits(FWidth, FHeight, std::move(FPixels));
    FWidth = FHeight = 0;
    Bitmap->Changed();
}

} // namespace zf
