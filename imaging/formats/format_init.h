#pragma once
// The start of the picture format plug-ins, and the hand-over of embedded colour profiles.
//
// InitImageFormats registers every built-in plug-in's extensions in the registry's order (after the raw
// pixel format that the registry itself puts first) and installs libtiff's message handlers:
//   .jpg .jpeg .jpe .thm   TvxJPGBitmap      .tif .tiff .fax   TvxTIFBitmap      .ppm   TvxPPMBitmap
//   .psd .pdd .psb   TvxPSDBitmap      .sgi .rgba .rgb .bw .cel .pic .cut .rla .rpf .win .vda .icb   TvxGEXBitmap
//   .hdr   TvxHDRBitmap    .avi   TvxAVIBitmap      .mov .mp4   TvxMOVBitmap
//   .bmp .rle .dib   TvxBMPBitmap      .png   TvxPNGBitmap      .gif   TvxGIFBitmap
//   (between .ppm and .psd) .arw .cr2 .crw .dcr .dng .erf .fff .3fr .iiq .kdc .mrw .nef .nrw .orf .ord .pef .raf
//   .raw .rw2 .rwl .sr2 .srf .srw .x3f .mos   TvxRAWBitmap
// Movies belong to this layer: the picture
// model registers the catalogued non-picture extensions only where no plug-in has one, so a movie shows the
// thumbnail its camera stored.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vector/core/types.h"

namespace zf {

class TvxBitmap32;

// Call once at program start, after InitBitmapFormats and before any worker thread exists.
void InitImageFormats();

// Receives the ICC profile that a reader found embedded in a file (the bytes of the profile), after the
// pixels are in the bitmap and before LoadFromStream returns. Colour management sets it once at start-up;
// while it is unset the readers ignore embedded profiles. The JPEG reader (APP2 "ICC_PROFILE" markers), the
// TIFF reader (tag 34675) and the PNG reader (iCCP) hand their profiles over; the pixels stay as the file
// holds them, so converting them is the handler's work.
using TvxEmbeddedProfileHandler = std::function<void(TvxBitmap32* Bitmap, const std::string& Profile)>;
void SetEmbeddedProfileHandler(TvxEmbeddedProfileHandler Handler);
// Calls the handler; nothing when none is set or the profile is empty.
void HandleEmbeddedProfile(TvxBitmap32* Bitmap, const std::string& Profile);

// The straight colour of a stored (premultiplied) pixel, for the writers of formats that store straight
// colour: each channel c of a pixel with alpha a becomes the smallest s with Trunc(s x a / 255) = c, the
// value vxPremultyAlpha made c from whenever only one did; alpha 0 gives 0. Integer arithmetic, so that
// (128, 0, 0) at alpha 128 gives back exactly (255, 0, 0).
TvxColor StraightColor(TvxColor Premultiplied);

// Raises EOutOfMemory "Insufficient memory (available: X; required: Y). Try to free some memory." when
// fewer than Required bytes of memory are available. A requirement of at most a quarter of a reading made
// less than 0.1 s before passes on that reading.
void CheckAvailableMemory(int64_t Required);

// Raises "The picture is too large (W x H pixels)" when a declared size lies beyond the limit of every
// picture reader; readers call it with the header's size before they allocate anything for the pixels.
void CheckPictureSize(int64_t Width, int64_t Height);

// A picture being decoded: the readers fill one and let it replace the bitmap's size and pixels only when
// the whole file was read, so a reader that fails leaves the bitmap as it was. Its pixel block becomes the
// bitmap's own, so a picture is allocated once and never copied.
class TvxDecodedPicture {
public:
    // Every pixel transparent black. Raises before anything is allocated when the size lies beyond the
    // picture limit (CheckPictureSize) or the pixels would not fit into the available memory (EOutOfMemory,
    // "Insufficient memory ..."); a negative side counts as 0, and a picture without columns or rows is 0 x 0.
    void Allocate(int64_t AWidth, int64_t AHeight);
    // As Allocate, but the pixels are left as the memory comes: for readers that write every pixel.
    void AllocateForWriting(int64_t AWidth, int64_t AHeight);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Row y (0 at the top); the caller keeps y within 0..Height-1.
    TvxColor* Row(int y) { return FPixels.get() + int64_t(y) * FWidth; }
    // Gives the bitmap this size and these pixels (then Changed); the picture is empty afterwards.
    void MoveTo(TvxBitmap32* Bitmap);

private:
    void Reserve(int64_t AWidth, int64_t AHeight);

    int FWidth = 0;
    int FHeight = 0;
    std::unique_ptr<TvxColor[]> FPixels;
};

} // namespace zf
