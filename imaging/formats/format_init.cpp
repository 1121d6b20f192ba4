#include "imaging/formats/format_init.h"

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
#include "imaging/formats/png_bitmap.h"
#include "imaging/formats/ppm_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "imaging/formats/tiff_stream.h"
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
    RegisterHDRFormats();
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

void TvxDecodedPicture::Allocate(int64_t AWidth, int64_t AHeight) {
    AWidth = std::max<int64_t>(AWidth, 0);
    AHeight = std::max<int64_t>(AHeight, 0);
    // Checked in bytes before the multiplication can overflow: a side beyond 2^31 never fits.
    CheckAvailableMemory(AWidth > INT32_MAX || AHeight > INT32_MAX ? INT64_MAX : AWidth * AHeight * 4);
    FPixels.assign(size_t(AWidth * AHeight), 0);
    FWidth = int(AWidth);
    FHeight = int(AHeight);
}

void TvxDecodedPicture::MoveTo(TvxBitmap32* Bitmap) {
    Bitmap->SetSize(FWidth, FHeight);
    if (!FPixels.empty()) std::memcpy(Bitmap->Bits(), FPixels.data(), FPixels.size() * sizeof(TvxColor));
    FPixels = {};
    FWidth = FHeight = 0;
    Bitmap->Changed();
}

} // namespace zf
