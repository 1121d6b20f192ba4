#include "imaging/formats/format_init.h"

#include <sys/mman.h>

#include <algorithm>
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

void CheckAvailableMemory(int64_t Required) {
    int64_t available = AvailableMemory();
    if (Required > available)
        throw EOutOfMemory("Insufficient memory (available: " + GetSizeString(available, 0, true) +
                           "; required: " + GetSizeString(Required, 0, true) + "). Try to free some memory.");
}

namespace {
// A large picture's block asks for huge pages: the first touch of 2 MB then costs one fault in place of
// 512, which is most of what writing a fresh picture costs. Only whole pages inside the block are advised.
void AdviseHugePages(void* block, size_t bytes) {
    constexpr size_t HugePage = size_t(2) << 20;
    if (!block || bytes < 2 * HugePage) return;
    uintptr_t first = (uintptr_t(block) + HugePage - 1) & ~uintptr_t(HugePage - 1);
    uintptr_t last = (uintptr_t(block) + bytes) & ~uintptr_t(HugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
} // namespace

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
    // Left uninitialised: a large block comes as fresh pages, which the decoder touches first.
    if (AWidth * AHeight > 0) FPixels.reset(new TvxColor[size_t(AWidth * AHeight)]);
    AdviseHugePages(FPixels.get(), size_t(AWidth * AHeight) * sizeof(TvxColor));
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
