#include "imaging/formats/tiff_bitmap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include <tiffio.h>

#include "helpers/bit_routines.h"
#include "helpers/system_info.h"
#include "imaging/bitmap_formats.h"
#include "imaging/color_temperature.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/tiff_stream.h"
#include "rtl/numbers.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxTIFBitmap)
ZF_IMPLEMENT_CLASS(TvxTIFBitmapGr)

static_assert(std::endian::native == std::endian::little, "decoded samples are read in little-endian order");

namespace {

// Photometric codes of the converters.
enum { phMinIsWhite = 0, phMinIsBlack = 1, phRGB = 2, phPalette = 3, phMask = 4, phSeparated = 5,
       phYCbCr = 6, phLab = 7, phITULab = 9, phCFA = 10, phLinearRaw = 11 };

int PhotometricCode(uint16_t tag) {
    switch (tag) {
    case PHOTOMETRIC_MINISWHITE: return phMinIsWhite;
    case PHOTOMETRIC_MINISBLACK: return phMinIsBlack;
    case PHOTOMETRIC_PALETTE: return phPalette;
    case PHOTOMETRIC_MASK: return phMask;
    case PHOTOMETRIC_SEPARATED: return phSeparated;
    case PHOTOMETRIC_YCBCR: return phYCbCr;
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB: return phLab;
    case PHOTOMETRIC_ITULAB: return phITULab;
    case 32803: return phCFA;
    case 34892: return phLinearRaw;
    default: return phRGB;
    }
}

// The class's compression code of the file's compression; -1 for one the class has no code for.
int CompressionCode(TIFF* tif, uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE: return 0;
    case COMPRESSION_PACKBITS: return 1;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW: return 2;
    case COMPRESSION_CCITTFAX3: {
        uint32_t options = 0;
        TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &options);
        return (options & 1) ? 3 : 2;
    }
    case COMPRESSION_CCITTFAX4: return 4;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 5;
    case COMPRESSION_JPEG: return 6;
    case COMPRESSION_LZW: return 7;
    default: return -1;
    }
}

uint16_t FileCompression(uint8_t code) {
    switch (code) {
    case 0: return COMPRESSION_NONE;
    case 1: return COMPRESSION_PACKBITS;
    case 2:
    case 3: return COMPRESSION_CCITTFAX3;
    case 4: return COMPRESSION_CCITTFAX4;
    case 5: return COMPRESSION_ADOBE_DEFLATE;
    case 6: return COMPRESSION_JPEG;
    default: return COMPRESSION_LZW;
    }
}

enum TAlphaKind { akNone, akAssociated, akUnassociated };

// How the samples of one pixel of a strip are laid out and meant.
struct SampleLayout {
    int Photometric;
    int SampleFormat; // 1 unsigned, 3 floating point
    int Bytes;        // per sample
    int Samples;      // per pixel
    bool Swap;        // raw data of a big-endian file
    TAlphaKind Alpha;
};

uint32_t SampleBits(const SampleLayout& L, const uint8_t* p) {
    uint32_t v = 0;
    if (L.Swap)
        for (int i = 0; i < L.Bytes; ++i) v = v << 8 | p[i];
    else
        for (int i = L.Bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

uint8_t Clamp255(double v) {
    return uint8_t(std::clamp(v, 0.0, 255.0));
}

// A sample as one byte: an unsigned sample's most significant byte. Floating-point grey and RGB samples of
// 16 and 32 bits are gamma-lifted (v^(1/2) x 255); other floating-point samples of 32 bits are scaled by
// 255 (CMYK, alpha); 16-bit CMYK samples and 24-bit ones of every kind are taken as unsigned. Values outside
// 0..1 are clamped, so any float gives a byte.
uint8_t SampleByte(const SampleLayout& L, const uint8_t* p, bool gammaLifted) {
    uint32_t bits = SampleBits(L, p);
    if (L.SampleFormat == SAMPLEFORMAT_IEEEFP && (L.Bytes == 2 || L.Bytes == 4)) {
        if (L.Bytes == 2 && !gammaLifted) return uint8_t(bits >> 8);
        float v = L.Bytes == 2 ? WordToFloat16(uint16_t(bits)) : std::bit_cast<float>(bits);
        if (std::isnan(v)) return 0;
        if (gammaLifted) return Clamp255(std::sqrt(std::max(v, 0.0f)) * 255.0);
        return Clamp255(double(v) * 255.0);
    }
    return uint8_t(bits >> (8 * (L.Bytes - 1)));
}

void SetRGB(TvxColor& target, uint8_t r, uint8_t g, uint8_t b) {
    target = (target & 0xFF000000u) | TvxColor(r) << 16 | TvxColor(g) << 8 | b;
}

// L* a* b* bytes (L scaled to 0..255, a and b signed) through the colour-space maths: D65 (6504 K), sRGB.
void LabToPixel(uint8_t L, uint8_t a, uint8_t b, TvxColor& target) {
    TLabColor lab{L * 100.0 / 255.0, double(int8_t(a)), double(int8_t(b))};
    TRGBTriple rgb;
    LabToRGB(lab, rgb, 6504, 2.4);
    SetRGB(target, rgb.rgbtRed, rgb.rgbtGreen, rgb.rgbtBlue);
}

// A declared alpha sample onto a pixel whose colour is set: straight alpha is premultiplied, associated
// alpha only keeps the channels within it.
void ApplyAlpha(const SampleLayout& L, uint8_t a, TvxColor& target) {
    target = (target & 0x00FFFFFFu) | TvxColor(a) << 24;
    if (L.Alpha == akUnassociated) {
        target = vxPremultyAlpha(target);
    } else {
        uint8_t r = std::min<uint8_t>(uint8_t(target >> 16), a), g = std::min<uint8_t>(uint8_t(target >> 8), a),
                b = std::min<uint8_t>(uint8_t(target), a);
        SetRGB(target, r, g, b);
    }
}

// One pixel's samples into target's blue, green and red; alpha too for a declared alpha sample.
void ReadPixel(const SampleLayout& L, const uint8_t* p, TvxColor& target) {
    if (L.Bytes < 1) return;
    auto sample = [&](int i, bool lifted) { return SampleByte(L, p + i * L.Bytes, lifted); };
    bool greyOrRGB = L.Photometric == phMinIsBlack || L.Photometric == phRGB;
    if (L.Samples == 1) {
        if (greyOrRGB) {
            uint8_t v = sample(0, true);
            SetRGB(target, v, v, v);
        }
    } else if (L.Samples == 2) {
        // Grey with an extra sample, which counts only when it is declared as alpha.
        if (L.Photometric == phMinIsBlack) {
            uint8_t v = sample(0, true);
            SetRGB(target, v, v, v);
            if (L.Alpha != akNone) ApplyAlpha(L, sample(1, false), target);
        }
    } else if (L.Photometric == phLab) {
        // 16-bit samples are always taken as unsigned, 32-bit floating-point ones scaled by 255.
        SampleLayout lab = L;
        if (lab.Bytes == 2) lab.SampleFormat = SAMPLEFORMAT_UINT;
        auto part = [&](int i) { return SampleByte(lab, p + i * L.Bytes, false); };
        LabToPixel(part(0), part(1), part(2), target);
    } else if (L.Samples == 3) {
        if (L.Photometric == phRGB) SetRGB(target, sample(0, true), sample(1, true), sample(2, true));
    } else if (L.Photometric == phRGB) {
        SetRGB(target, sample(0, true), sample(1, true), sample(2, true));
        if (L.Samples == 4 && L.Alpha != akNone) ApplyAlpha(L, sample(3, false), target);
    } else if (L.Photometric == phSeparated) {
        SampleLayout cmyk = L;
        if (cmyk.Bytes == 2) cmyk.SampleFormat = SAMPLEFORMAT_UINT;
        auto ink = [&](int i) { return SampleByte(cmyk, p + i * L.Bytes, false); };
        int k = 255 - ink(3);
        SetRGB(target, uint8_t(MulDiv(255 - ink(0), k, 255)), uint8_t(MulDiv(255 - ink(1), k, 255)),
               uint8_t(MulDiv(255 - ink(2), k, 255)));
    }
}

// The common 8-bit grey and RGB rows, whole pixels at a time; false for every other layout.
bool ConvertRow8(const SampleLayout& L, const uint8_t* row, TvxColor* target, int width) {
    if (L.Bytes != 1) return false;
    if (L.Photometric == phRGB && (L.Samples == 3 || (L.Samples == 4 && L.Alpha == akNone))) {
        int step = L.Samples;
        for (int x = 0; x < width; ++x, row += step)
            target[x] = 0xFF000000u | TvxColor(row[0]) << 16 | TvxColor(row[1]) << 8 | row[2];
        return true;
    }
    if ((L.Photometric == phMinIsBlack || L.Photometric == phRGB) && L.Samples == 1) {
        for (int x = 0; x < width; ++x) target[x] = 0xFF000000u | TvxColor(row[x]) * 0x010101u;
        return true;
    }
    return false;
}

// One row into opaque pixels (alpha from a declared alpha sample).
void ConvertRow(const SampleLayout& L, const uint8_t* row, TvxColor* target, int width) {
    if (ConvertRow8(L, row, target, width)) return;
    std::fill_n(target, width, 0xFF000000u);
    int pixelBytes = L.Bytes * L.Samples;
    for (int x = 0; x < width; ++x, row += pixelBytes) ReadPixel(L, row, target[x]);
}

// The strips of a picture in 8, 16, 24 or 32 bits per sample, converted here.
void ReadRaster(TIFF* tif, bool decode, int photometric, TvxDecodedPicture& picture) {
    uint16_t samples = 1, bits = 8, format = SAMPLEFORMAT_UINT;
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    format = std::clamp<uint16_t>(format, 1, 4);
    if (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_IEEEFP)
        throw Exception("Unsupported TIF Sample Format (" + std::to_string(format) + ")");

    SampleLayout layout{photometric, format, bits / 8, samples, TIFFIsBigEndian(tif) && !decode, akNone};
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    bool withExtra = (samples == 4 && photometric == phRGB) || (samples == 2 && photometric == phMinIsBlack);
    if (withExtra && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount >= 1) {
        if (extra[0] == EXTRASAMPLE_ASSOCALPHA) layout.Alpha = akAssociated;
        if (extra[0] == EXTRASAMPLE_UNASSALPHA) layout.Alpha = akUnassociated;
    }

    int height = picture.Height(), width = picture.Width();
    if (height == 0 || width == 0) return;
    int64_t rows = rowsPerStrip == 0 || rowsPerStrip > uint32_t(height) ? height : rowsPerStrip;
    int64_t stride = int64_t(width) * samples * layout.Bytes;
    tmsize_t stripSize = TIFFStripSize(tif);
    if (stripSize <= 0 || rows * stride > stripSize || rows * stride > AvailableMemory())
        throw Exception("Invalid TIF strip found");
    std::vector<uint8_t> buffer(static_cast<size_t>(stripSize));
    uint32_t strips = uint32_t((height + rows - 1) / rows);
    for (uint32_t strip = strips; strip-- > 0;) {
        tmsize_t got = decode ? TIFFReadEncodedStrip(tif, strip, buffer.data(), stripSize)
                              : TIFFReadRawStrip(tif, strip, buffer.data(), stripSize);
        if (got < 0) throw Exception("Invalid TIF strip found");
        // A short strip reads as zeros beyond its data, not as the previous strip's.
        std::fill(buffer.begin() + got, buffer.end(), 0);
        int first = int(strip * rows);
        int last = int(std::min<int64_t>(first + rows, height));
        for (int y = first; y < last; ++y)
            ConvertRow(layout, buffer.data() + (y - first) * stride, picture.Row(y), width);
    }
}

// Everything else: the library's RGBA raster, red in the lowest byte, read straight into the picture's
// block top-down and turned into opaque pixels in place; its alpha is not used. Parts the library cannot
// read stay transparent black until the conversion makes them opaque black.
void ReadRGBA(TIFF* tif, TvxDecodedPicture& picture) {
    int width = picture.Width(), height = picture.Height();
    if (width == 0 || height == 0) return;
    auto* raster = reinterpret_cast<uint32_t*>(picture.Row(0));
    TIFFReadRGBAImageOriented(tif, uint32_t(width), uint32_t(height), raster, ORIENTATION_TOPLEFT, 0);
    for (int y = 0; y < height; ++y) {
        TvxColor* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t v = row[x];
            row[x] = 0xFF000000u | TvxColor(TIFFGetR(v)) << 16 | TvxColor(TIFFGetG(v)) << 8 | TIFFGetB(v);
        }
    }
}

// Where the strips (or tiles) lie against the stream's size: a strip beyond the end cannot be read, and
// finding that out before the picture-sized block is allocated spares it. Also the bytes the strips hold.
struct StripExtent {
    uint32_t Count = 0;
    uint32_t BeyondData = 0;
    uint64_t Bytes = 0;
};

StripExtent StripsAgainst(TIFF* tif, int64_t streamSize) {
    StripExtent e;
    e.Count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t i = 0; i < e.Count; ++i) {
        uint64_t offset = TIFFGetStrileOffset(tif, i), bytes = TIFFGetStrileByteCount(tif, i);
        if (offset > uint64_t(streamSize) || bytes > uint64_t(streamSize) - offset) ++e.BeyondData;
        else e.Bytes += bytes;
    }
    return e;
}

struct TIFFCloser {
    TIFF* Handle;
    ~TIFFCloser() {
        if (Handle) TIFFClose(Handle);
    }
};

} // namespace

void TvxTIFBitmap::SetCompression(uint8_t value) {
    if (value != 0 && value != 1 && value != 5 && value != 6 && value != 7)
        throw Exception("TIFF compression is supported");
    FCompression = value;
}

void TvxTIFBitmap::LoadFromStream(TStream* Stream) {
    TIFF* tif = TIFFOpenStream(Stream, "rm");
    if (!tif)
        throw Exception("Unable to open TIF stream. Not a valid TIFF file? Size=" + std::to_string(Stream->Size()));
    TIFFCloser closer{tif};

    uint32_t width = 0, height = 0, tileWidth = 0;
    uint16_t compression = COMPRESSION_NONE, bits = 1, planar = PLANARCONFIG_CONTIG, photometricTag = PHOTOMETRIC_RGB;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    uint16_t samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &planar);
    bool tiled = TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) != 0;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometricTag);
    float xResolution = 96, yResolution = 96;
    TIFFGetFieldDefaulted(tif, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFGetFieldDefaulted(tif, TIFFTAG_YRESOLUTION, &yResolution);
    if (!(xResolution <= 6400)) xResolution = 96;
    if (!(yResolution <= 6400)) yResolution = 96;

    CheckPictureSize(width, height);
    int code = CompressionCode(tif, compression);
    int photometric = PhotometricCode(photometricTag);
    bool direct = !FForceRGBA && code >= 0 &&
                  (photometric == phMinIsBlack || photometric == phRGB || photometric == phSeparated ||
                   photometric == phLab) &&
                  !tiled &&
                  (bits == 8 || bits == 16 || bits == 24 || bits == 32) && planar == PLANARCONFIG_CONTIG;
    // Nothing can be read when no strip lies in the data; the direct path stops at the first unreadable
    // strip, and uncompressed strips must hold every row.
    StripExtent extent = StripsAgainst(tif, Stream->Size());
    bool noData = int64_t(width) * height > 0 && (extent.Count == 0 || extent.BeyondData == extent.Count);
    if (direct) {
        int64_t rowBytes = (int64_t(width) * bits + 7) / 8 * std::max<uint16_t>(samples, 1);
        if (noData || extent.BeyondData > 0 ||
            (compression == COMPRESSION_NONE && extent.Bytes < uint64_t(rowBytes) * height))
            throw Exception("Invalid TIF strip found");
    } else if (noData) {
        throw Exception("Invalid TIF strip found");
    }

    TvxDecodedPicture picture;
    if (direct) {
        // Every row is written whole by its strip.
        picture.AllocateForWriting(width, height);
        ReadRaster(tif, compression > COMPRESSION_NONE, photometric, picture);
    } else {
        // Refused, as always, when a raster and a bitmap would not fit, though the two are one block now.
        CheckAvailableMemory(int64_t(width) * height * 7);
        picture.Allocate(width, height);
        ReadRGBA(tif, picture);
    }

    uint32_t profileLength = 0;
    void* profileData = nullptr;
    std::string profile;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &profileLength, &profileData) && profileData)
        profile.assign(static_cast<const char*>(profileData), profileLength);

    picture.MoveTo(this);
    if (code >= 0) FCompression = uint8_t(code);
    SetXDotsPerInch(float(Round(xResolution)));
    SetYDotsPerInch(float(Round(yResolution)));
    HandleEmbeddedProfile(this, profile);
}

void TvxTIFBitmap::SaveToStream(TStream* Stream) {
    const char* const writeFailed = "Failed to write cvTIF-Bitmap stream";
    int width = Width(), height = Height();
    if (width <= 0 || height <= 0) throw Exception(writeFailed);

    int rows = std::max(1, std::min(262144 / (width * 3), height));
    if (FCompression == 6) rows = 8;
    bool alpha = false;
    for (int y = 0; y < height && !alpha; ++y) {
        const TvxColor* row = Scanline(y);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF) {
                alpha = true;
                break;
            }
    }
    int samples = alpha ? 4 : 3;

    TIFF* tif = TIFFOpenStream(Stream, "w");
    if (!tif) throw Exception("Unable to create TIFF.2 stream");
    TIFFCloser closer{tif};
    uint16_t fileCompression = FileCompression(FCompression);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, fileCompression);
    if (fileCompression == COMPRESSION_CCITTFAX3) TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, FCompression == 3 ? 5u : 4u);
    // Only the compressions with a predictor (LZW, Deflate) accept the tag; the others refuse it quietly.
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rows));
    if (fileCompression == COMPRESSION_JPEG) TIFFSetField(tif, TIFFTAG_JPEGQUALITY, FJPEGQuality);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, double(XDotsPerInch()));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, double(YDotsPerInch()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    if (alpha) {
        uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FReverseFillOrder ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);

    std::vector<uint8_t> buffer(size_t(rows) * size_t(width) * size_t(samples));
    for (int first = 0, strip = 0; first < height; first += rows, ++strip) {
        int count = std::min(rows, height - first);
        uint8_t* out = buffer.data();
        for (int y = first; y < first + count; ++y) {
            const TvxColor* row = Scanline(y);
            for (int x = 0; x < width; ++x) {
                // A fourth sample carries straight colour: the stored colour is unmultiplied once.
                TvxColor c = alpha ? StraightColor(row[x]) : row[x];
                *out++ = uint8_t(c >> 16);
                *out++ = uint8_t(c >> 8);
                *out++ = uint8_t(c);
                if (alpha) *out++ = uint8_t(c >> 24);
            }
        }
        if (TIFFWriteEncodedStrip(tif, uint32_t(strip), buffer.data(), tmsize_t(count) * width * samples) < 0)
            throw Exception(writeFailed);
    }
    if (TIFFFlush(tif) != 1) throw Exception(writeFailed);
}

int TvxTIFBitmap::GetPageCount(TStream* Stream) {
    TIFF* tif = TIFFOpenStream(Stream, "rm");
    if (!tif) return 1;
    TIFFCloser closer{tif};
    if (!TIFFSetDirectory(tif, 0)) return 1;
    int count = 1;
    while (TIFFReadDirectory(tif)) ++count;
    return count;
}

void RegisterTIFFormats() {
    TClass bitmap = TvxTIFBitmap::StaticClass();
    TClass graphic = TvxTIFBitmapGr::StaticClass();
    RegisterBitmapFormat("TIF - Tagged Image File", ".tif", bitmap, graphic);
    RegisterBitmapFormat("TIFF - Tagged Image File Format", ".tiff", bitmap, graphic);
    RegisterBitmapFormat("FAX - GFI Fax Format", ".fax", bitmap, graphic);
}

} // namespace zf
