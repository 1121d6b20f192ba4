/*
 * Loads camera raw files into a bitmap, by a quick route to a picture embedded in the file or by
 * full conversion with LibRaw. LoadFromFile chooses the steps by extension and by the quick-load,
 * thumbnail and preview-size fields, some of which it changes on the way. Embedded pictures come
 * from TQuickLoader, a byte search for JPEG data, the TIFF reader or the Exif thumbnail.
 * Conversion takes a TRawSettings, writes a temporary PPM file under a process-wide lock, reads it
 * back and deletes it. Files of 1 MiB or less are not converted.
 */
#include "imaging/formats/raw_bitmap.h"

#include <libraw/libraw.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "framework/named_lock.h"
#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "helpers/settings_access.h"
#include "imaging/auto_level_colors.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/formats/ppm_bitmap.h"
#include "imaging/formats/raw_quick_load.h"
#include "imaging/formats/tiff_bitmap.h"
#include "metadata/tif.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

// The scalar properties declare defaults; the three object properties don't, and their setters
// copy into objects the settings own instead of taking over the pointer.
ZF_PUBLISHED(TRawSettings) {
    using T = TRawSettings;
    c.Property("AutoWB", &T::AutoWB, &T::SetAutoWB).Default(true);
    c.Property("HalfSize", &T::HalfSize, &T::SetHalfSize).Default(false);
    c.Property("QuickInterpolation", &T::QuickInterpolation, &T::SetQuickInterpolation).Default(false);
    c.Property("CustomWB", &T::CustomWB, &T::SetCustomWB).Default(true);
    c.Property("BlueScale", &T::BlueScale, &T::SetBlueScale).Default(1.0);
    c.Property("Brightness", &T::Brightness, &T::SetBrightness).Default(1.0);
    c.Property("Gamma", &T::Gamma, &T::SetGamma).Default(0.7);
    c.Property("RedScale", &T::RedScale, &T::SetRedScale).Default(1.0);
    c.Property("ICMSettings", &T::ICMSettings, &T::SetICMSettings);
    c.Property("ColorBalance", &T::ColorBalance, &T::SetColorBalance);
    c.Property("AfterBrightness", &T::AfterBrightness, &T::SetAfterBrightness).Default(0);
    c.Property("LevelsValue", &T::LevelsValue, &T::SetLevelsValue).Default(0);
    c.Property("LevelsColors", &T::LevelsColors, &T::SetLevelsColors);
    c.Property("ThumbOnly", &T::ThumbOnly, &T::SetThumbOnly).Default(false);
    c.Property("UseLevels", &T::UseLevels, &T::SetUseLevels).Default(false);
    c.Property("GreenScale", &T::GreenScale, &T::SetGreenScale).Default(1.0);
    c.Property("ReduceColorBleeding", &T::ReduceColorBleeding, &T::SetReduceColorBleeding).Default(false);
    c.Property("ColorBleedingValue", &T::ColorBleedingValue, &T::SetColorBleedingValue).Default(30);
    c.Property("ColorBleedingColor", &T::ColorBleedingColor, &T::SetColorBleedingColor).Default(-1);
    c.Property("AhdInterpolation", &T::AhdInterpolation, &T::SetAhdInterpolation).Default(true);
}
ZF_PUBLISHED(TRawSettingsModel) {
    c.Property("Settings", &TRawSettingsModel::Settings, &TRawSettingsModel::SetSettings);
}
ZF_IMPLEMENT_CLASS(TvxRAWBitmap)
ZF_IMPLEMENT_CLASS(TvxRAWBitmapGr)

std::string RawConverterPath = "libraw";
// The least number of pixels a JPEG needs in LoadFromFile's general search, which runs after the
// stricter searches for particular extensions have failed.
int RawPreviewMinPixels = 172800;

namespace {

// The lock is created on first use, so it doesn't depend on the order in which static objects are
// built. RawLock and RawUnlock expose the same lock that ConvertRAW holds.
TxomCriticalSection& RawCritical() {
    static TxomCriticalSection lock("cvRAWBitmap.RawCritical");
    return lock;
}

// LibRaw's negative codes become positive; errno values stay.
int DecoderCode(int code) { return code < 0 ? -code : code; }

} // namespace

// --- settings ---------------------------------------------------------------------------------------------

TRawSettings::TRawSettings(TCollection* collection) : TXOMObject(collection) {}

// Creates the three nested objects that Assign and the setters use without a null check. The
// colour balance starts with red, green and blue at 0, while the level colours start without
// entries.
void TRawSettings::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FICMSettings = Create<TICSSettings>();
    FICMSettings->SetSourceICSFile(sRGBProfile);
    FColorBalance = Create<TAutoLevelColorValues>();
    FColorBalance->AddColor(alcRed, 0);
    FColorBalance->AddColor(alcGreen, 0);
    FColorBalance->AddColor(alcBlue, 0);
    FLevelsColors = Create<TAutoLevelColorValues>();
}

// The nested objects belong to these settings and are freed here, before the base class is taken
// down.
void TRawSettings::BeforeDestruction() {
    FreeAndNil(FICMSettings);
    FreeAndNil(FColorBalance);
    FreeAndNil(FLevelsColors);
    TXOMObject::BeforeDestruction();
}

// Plain values are copied and the nested objects are assigned by content, so the two settings
// never share one. A source of another type, or null, goes to the base class. A newly added
// setting has to be added here too.
void TRawSettings::Assign(TOMObject* source) {
    if (auto* other = dynamic_cast<TRawSettings*>(source)) {
        FAutoWB = other->FAutoWB;
        FHalfSize = other->FHalfSize;
        FQuickInterpolation = other->FQuickInterpolation;
        FCustomWB = other->FCustomWB;
        FBlueScale = other->FBlueScale;
        FBrightness = other->FBrightness;
        FGamma = other->FGamma;
        FRedScale = other->FRedScale;
        FICMSettings->Assign(other->FICMSettings);
        FColorBalance->Assign(other->FColorBalance);
        FAfterBrightness = other->FAfterBrightness;
        FLevelsValue = other->FLevelsValue;
        FLevelsColors->Assign(other->FLevelsColors);
        FThumbOnly = other->FThumbOnly;
        FUseLevels = other->FUseLevels;
        FGreenScale = other->FGreenScale;
        FReduceColorBleeding = other->FReduceColorBleeding;
        FColorBleedingValue = other->FColorBleedingValue;
        FColorBleedingColor = other->FColorBleedingColor;
        FAhdInterpolation = other->FAhdInterpolation;
        return;
    }
    TXOMObject::Assign(source);
}

// Null and the object itself are ignored, so the nested object always exists and keeps its
// address; the other two object setters follow the same rule.
void TRawSettings::SetICMSettings(TICSSettings* value) {
    if (value && value != FICMSettings) FICMSettings->Assign(value);
}
void TRawSettings::SetColorBalance(TAutoLevelColorValues* value) {
    if (value && value != FColorBalance) FColorBalance->Assign(value);
}
void TRawSettings::SetLevelsColors(TAutoLevelColorValues* value) {
    if (value && value != FLevelsColors) FLevelsColors->Assign(value);
}

// The model creates its settings and frees them in its destructor.
TRawSettingsModel::TRawSettingsModel(TComponent* owner) : TXOMModel(owner), FSettings(Create<TRawSettings>()) {}

TRawSettingsModel::~TRawSettingsModel() { FreeAndNil(FSettings); }

// --- the decoder ------------------------------------------------------------------------------------------

int read_raw(const char* source, const char* target, int halfSize, int thumbOnly) {
    // A LibRaw object is very large, so it lives on the heap instead of the stack. Its destructor
    // closes the file on every return path.
    auto raw = std::make_unique<LibRaw>();
    int code = raw->open_file(source);
    if (code != LIBRAW_SUCCESS) return DecoderCode(code);
    // Both the sensor area and the visible picture must be within the limit. The check comes
    // before unpack, which allocates the pixel memory.
    if (!PictureSizeAllowed(raw->imgdata.sizes.raw_width, raw->imgdata.sizes.raw_height) ||
        !PictureSizeAllowed(raw->imgdata.sizes.width, raw->imgdata.sizes.height))
        return DecoderCode(LIBRAW_TOO_BIG);
    if (thumbOnly) {
        // Writes the embedded preview as the camera stored it; the raw pixels are never decoded on
        // this path.
        code = raw->unpack_thumb();
        if (code == LIBRAW_SUCCESS) code = raw->dcraw_thumb_writer(target);
    } else {
        // Must be set before the processing calls below. Half size makes one pixel from each 2 x 2
        // sensor cell instead of interpolating, so 6000 x 4000 becomes about 3000 x 2000 and takes
        // much less time.
        raw->imgdata.params.half_size = halfSize ? 1 : 0;
        code = raw->unpack();
        // Each step needs the result of the one before, so the first failure skips the rest and
        // its code is what the caller gets.
        if (code == LIBRAW_SUCCESS) code = raw->dcraw_process();
        if (code == LIBRAW_SUCCESS) code = raw->dcraw_ppm_tiff_writer(target);
    }
    return code == LIBRAW_SUCCESS ? 0 : DecoderCode(code);
}

// Opens the file only far enough to learn the picture's size and unpacks no pixels. Both sizes
// stay 0 when the file can't be opened.
bool RawPictureSize(const std::string& source, int& width, int& height) {
    width = height = 0;
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(source.c_str()) != LIBRAW_SUCCESS) return false;
    width = raw->imgdata.sizes.width;
    height = raw->imgdata.sizes.height;
    return width > 0 && height > 0;
}

// An empty path switches conversion off: ConvertRAW then writes no target, and LoadFromFile keeps
// whatever the bitmap holds.
bool RawConverterAvailable() { return !RawConverterPath.empty(); }
// Each RawLock needs a matching RawUnlock, also when an exception passes through, as ConvertRAW
// shows.
void RawLock() { RawCritical().Acquire(); }
void RawUnlock() { RawCritical().Release(); }

void RegisterRAWFormats() {
    static const char* const Formats[][2] = {
        {".arw", "ARW - Sony Alpha RAW file"},
        {".cr2", "CR2 - Canon RAWv2 Format"},
        {".crw", "CRW - Canon RAW Format"},
        {".dcr", "DCR - Kodak Camera RAW Format"},
        {".dng", "DNG - Abobe Digital Negative"},
        {".erf", "ERF - Epson RAW Format"},
        {".fff", "FFF - Hasselblad 3F"},
        {".3fr", "3FR - Hasselblad 3FR"},
        {".iiq", "IIQ - Phase One Intelligent Image Quality RAW file"},
        {".kdc", "KDC - Kodak Digital RAW Format"},
        {".mrw", "MRW - Minolta RAW Format"},
        {".nef", "NEF - Nikon RAW Format"},
        {".nrw", "NRW - Nikon RAW Format v2"},
        {".orf", "ORF - Olympus RAW Format"},
        {".ord", "ORD - Olympus RAW Data"},
        {".pef", "PEF - Pentax RAW Format"},
        {".raf", "RAF - Fuji RAW Format"},
        {".raw", "RAW - RAW Format"},
        {".rw2", "RW2 - Panasonic RAWv2 Format"},
        {".rwl", "RWL - RAW Leica Format"},
        {".sr2", "SR2 - Sony RAWv2 Format"},
        {".srf", "SRF - Sony RAW Format"},
        {".srw", "SRW - Samsung RAW Format"},
        {".x3f", "X3F - Sigma RAW Format"},
        {".mos", "MOS - Leaf RAW Format"},
    };
    // The format list may not exist yet at this point, so it is created on demand. All extensions
    // share one bitmap class, which tells them apart in LoadFromFile.
    if (!vxBitmapFormats) CreateBitmapFormats();
    for (const auto& format : Formats)
        vxBitmapFormats->RegisterFormat(format[1], format[0], TvxRAWBitmap::StaticClass(),
                                        TvxRAWBitmapGr::StaticClass(), 0);
}

// --- the embedded-JPEG search -----------------------------------------------------------------------------

namespace {

// Random access to a stream's bytes through a window, for byte-wise scans of large files.
class TByteWindow {
public:
    explicit TByteWindow(TStream* stream) : FStream(stream), FSize(stream->Size()) {}
    int64_t Size() const { return FSize; }
    // -1 past the end.
    int Byte(int64_t at) {
        if (at < 0 || at >= FSize) return -1;
        // The buffer starts empty, so the first access always fills it. A refill begins at the
        // byte asked for, which makes forward scans cheap, while a step back before the window
        // reads up to 1 MiB again.
        if (at < FStart || at >= FStart + int64_t(FBuffer.size())) {
            FStart = at;
            FBuffer.resize(size_t(std::min<int64_t>(WindowSize, FSize - at)));
            // The position is set before every refill, so callers may move the stream between
            // calls, as FindEmbeddedJpeg does when it copies out a candidate.
            FStream->SetPosition(at);
            FStream->ReadBuffer(FBuffer.data(), int64_t(FBuffer.size()));
        }
        return FBuffer[size_t(at - FStart)];
    }

private:
    static constexpr int64_t WindowSize = 1 << 20;
    TStream* FStream;
    int64_t FSize;
    int64_t FStart = 0;
    std::vector<uint8_t> FBuffer;
};

// The end (one past FF D9) and the frame size of the JPEG at start, walking its segments and the
// entropy-coded data; false when it is broken or runs past limit.
bool JpegExtent(TByteWindow& bytes, int64_t start, int64_t limit, int64_t& end, int64_t& width, int64_t& height) {
    // Steps over the two bytes of the start marker, which the caller has already matched.
    int64_t at = start + 2;
    width = height = 0;
    while (at < limit) {
        if (bytes.Byte(at) != 0xFF) return false;
        // A marker may be preceded by any number of FF fill bytes; the loop moves on to the last
        // of them.
        int marker = bytes.Byte(at + 1);
        while (marker == 0xFF) marker = bytes.Byte(++at + 1);
        if (marker < 0) return false;
        if (marker == 0xD9) {
            // The end is one past the marker's second byte. Data in which no frame header gave a
            // size is refused, even if it is otherwise well formed.
            end = at + 2;
            return width > 0 && height > 0;
        }
        // These markers stand alone and have no length field; reading one would misplace every
        // later segment.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // Byte gives -1 past the end of the stream, so both are tested before they are combined.
        const int hi = bytes.Byte(at + 2), lo = bytes.Byte(at + 3);
        if (hi < 0 || lo < 0) return false;
        const int64_t length = hi << 8 | lo;
        // The length counts its own two bytes but not the marker, so anything below 2 is broken
        // and could keep the walk from moving on.
        if (length < 2) return false;
        // C0 to CF are the frame headers except for C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic conditioning).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Seven bytes are the length itself, the sample precision, the height and the width. The
        // height comes first: 01 E0 at offset 5 is 480.
        if (frame && length >= 7) {
            height = bytes.Byte(at + 5) << 8 | bytes.Byte(at + 6);
            width = bytes.Byte(at + 7) << 8 | bytes.Byte(at + 8);
        }
        // Jumps over the whole segment, so a thumbnail inside an Exif segment, with its own FF D9,
        // isn't mistaken for the end of the picture. With at = 2 and a length of 16 the next
        // marker is at 20.
        at += 2 + length;
        if (marker == 0xDA) {
            // Entropy-coded data up to the next marker that is neither a stuffed byte nor a restart.
            while (at < limit) {
                if (bytes.Byte(at) == 0xFF) {
                    const int next = bytes.Byte(at + 1);
                    if (next < 0) return false;
                    // Stops with the position still on the FF, so the outer loop reads the marker.
                    // This also handles progressive files, where tables and further scans follow
                    // the first one.
                    if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
                }
                ++at;
            }
        }
    }
    return false;
}

} // namespace

// Looks from the stream's current position for the first JPEG that begins with Pattern, meets the
// size and pixel limits and can be decoded, and assigns it to Bitmap. A zero MaxSearch, MaxSize or
// MaxPixels means no limit. After a rejected candidate the search goes on one byte further, so a
// picture nested inside it can still be found. The stream position is not restored.
bool FindEmbeddedJpeg(TStream* Stream, const std::string& Pattern, int64_t MaxSearch, int64_t MinSize,
                      int64_t MaxSize, int64_t MinPixels, int64_t MaxPixels, TvxBitmap32* Bitmap) {
    if (!Stream || Pattern.empty()) return false;
    TByteWindow bytes(Stream);
    // MaxSearch is an offset from the start of the stream, not from the current position, and
    // bounds only where a picture may begin; its data may run beyond.
    const int64_t searchEnd = MaxSearch > 0 ? std::min(MaxSearch, bytes.Size()) : bytes.Size();
    for (int64_t at = Stream->Position(); at < searchEnd; ++at) {
        bool match = true;
        for (size_t i = 0; i < Pattern.size() && match; ++i)
            match = bytes.Byte(at + int64_t(i)) == uint8_t(Pattern[i]);
        if (!match) continue;
        int64_t end = 0, width = 0, height = 0;
        const int64_t limit = std::min(bytes.Size(), MaxSize > 0 ? at + MaxSize : bytes.Size());
        if (!JpegExtent(bytes, at, limit, end, width, height)) continue;
        const int64_t size = end - at, pixels = width * height;
        // JpegExtent tests where a marker begins against the limit, so the end can lie one byte
        // beyond MaxSize; the upper bound is therefore tested again here.
        if (size < MinSize || (MaxSize > 0 && size > MaxSize)) continue;
        if (pixels < MinPixels || (MaxPixels > 0 && pixels > MaxPixels)) continue;
        try {
            TMemoryStream jpeg;
            Stream->SetPosition(at);
            // The decoder gets a copy of exactly the bytes found, so it can't read on into the
            // rest of the raw file.
            jpeg.CopyFrom(Stream, size);
            jpeg.SetPosition(0);
            auto picture = MakeOwned<TvxJPGBitmap>();
            picture->LoadFromStream(&jpeg);
            if (picture->IsEmpty()) continue;
            // The bitmap is locked only while the finished picture is copied in, and is unlocked
            // on the error path too.
            Bitmap->Lock();
            try {
                Bitmap->Assign(picture.get());
            } catch (...) {
                Bitmap->Unlock();
                throw;
            }
            Bitmap->Unlock();
            return true;
        } catch (const Exception&) {
            // Not a picture after all: the search goes on.
        }
    }
    return false;
}

// --- the bitmap -------------------------------------------------------------------------------------------

namespace {

// The search's default limits of a JPEG's byte size.
constexpr int64_t DefaultMinJpegSize = 1024;
constexpr int64_t DefaultMaxJpegSize = 10485760;

// Reads the file as a TIFF, which several raw formats are built on. Any failure is reported as
// false, so the caller can try something else.
bool TiffRoute(TvxBitmap32* bitmap, const std::string& fileName) {
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
        auto tiff = MakeOwned<TvxTIFBitmap>();
        file.SetPosition(0);
        if (tiff->GetPageCount(&file) <= 0) return false;
        // Rewound again because counting the pages may move the position.
        file.SetPosition(0);
        tiff->LoadFromStream(&file);
        bitmap->Assign(tiff.get());
        return !bitmap->IsEmpty();
    } catch (const Exception&) {
        return false;
    }
}

// Takes the JPEG thumbnail from the file's metadata. A file without one, or with one that can't be
// decoded, gives false instead of an exception.
bool ExifThumbnailRoute(TvxBitmap32* bitmap, const std::string& fileName) {
    try {
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(fileName);
        tif->Load(true, false);
        TDataMemoryStream* thumb = tif->ThumbStream();
        if (!thumb) return false;
        thumb->SetPosition(0);
        auto jpeg = MakeOwned<TvxJPGBitmap>();
        jpeg->LoadFromStream(thumb);
        bitmap->Assign(jpeg.get());
        return !bitmap->IsEmpty();
    } catch (const Exception&) {
        return false;
    }
}

// The comparison is exact, so the extension must already be in upper case, as LoadFromFile makes
// it.
bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list) {
    for (const char* e : list)
        if (ext == e) return true;
    return false;
}

} // namespace

// Accepts JPEG data only. Anything else leaves the pixels as they were and raises no error; raw
// data is read through LoadFromFile.
void TvxRAWBitmap::LoadFromStream(TStream* Stream) {
    FIsPreview = false;
    if (Stream->Size() - Stream->Position() >= 2 && IsJPEGStream(Stream)) TvxJPGBitmap::LoadFromStream(Stream);
}

void TvxRAWBitmap::SaveToStream(TStream* Stream) { TvxJPGBitmap::SaveToStream(Stream); }

// Converts Source into the file Target, one conversion at a time in the whole process. With
// FHalfSize set, the caller's Settings object itself is changed.
void TvxRAWBitmap::ConvertRAW(const std::string& Source, const std::string& Target, TRawSettings* Settings) {
    RawLock();
    try {
        if (FHalfSize) Settings->SetHalfSize(true);
        if (!RawConverterPath.empty()) {
            const int result = read_raw(Source.c_str(), Target.c_str(), Settings->HalfSize() ? 1 : 0,
                                        Settings->ThumbOnly() ? 1 : 0);
            // A failed conversion is an error with the positive decoder code in its text; the
            // handler below releases the lock before passing it on.
            if (result != 0) throw Exception(Format("Error while converting RAW file. (%d)", {result}));
        }
    } catch (...) {
        RawUnlock();
        throw;
    }
    RawUnlock();
}

void TvxRAWBitmap::LoadFromFile(const std::string& FileName) {
    FIsPreview = false;
    if (!WideFileExists(FileName)) return;
    const std::string ext = UpperCase(WideExtractFileExt(FileName));

    // The quick loader comes first, and a preview it finds ends the load. Small thumbnails of .TIF
    // files use LoadTIFF instead and are not marked as previews. If neither succeeds, the slower
    // routes below are tried.
    if (FQuickLoad) {
        auto loader = MakeOwned<TQuickLoader>();
        if (FPreviewSize > 0 && ext != ".IIQ") loader->SetRequiredSize(FPreviewSize);
        if (FPreviewSize >= 1 && FPreviewSize <= 256 && FThumbnail && ext == ".TIF") {
            if (loader->LoadTIFF(FileName, this, nullptr)) return;
        } else if (loader->LoadPreview(FileName, this, nullptr) || loader->PreviewFound()) {
            FIsPreview = true;
            return;
        }
    }
    // An unset size of -1 becomes 480, which matters below when the preview of a .RAF file is
    // judged. The value stays in the field, so it also applies to later loads by this object.
    if (FPreviewSize == -1 && !FThumbnail && FQuickLoad && ext != ".DNG") FPreviewSize = 480;

    bool loaded = false;
    if (FQuickLoad) {
        if (ext == ".TIF") {
            if (!IsEmpty()) return;
            loaded = TiffRoute(this, FileName);
        } else if (ext == ".DNG") {
            // Small .DNG thumbnails come from the TIFF reader. Otherwise a JPEG beginning in the
            // first 512000 bytes with at least 786432 pixels, such as 1024 x 768, is preferred,
            // with the TIFF reader as the fallback.
            if (FThumbnail && FPreviewSize <= 256) {
                loaded = TiffRoute(this, FileName);
            } else {
                try {
                    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
                    loaded = FindEmbeddedJpeg(&file, std::string("\xFF\xD8\xFF\xE0", 4), 512000, 20480, 10485760,
                                              786432, 0, this);
                } catch (const Exception&) {
                }
                if (!loaded) loaded = TiffRoute(this, FileName);
            }
        } else if (ext != ".X3F" && ext != ".RAW") {
            // An error in the search is swallowed and counts as nothing found, so the later steps
            // still get their turn.
            try {
                TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
                const std::string soi("\xFF\xD8\xFF", 3);
                bool searched = true;
                if (ext == ".NEF") {
                    loaded = FindEmbeddedJpeg(&file, soi, 0, DefaultMinJpegSize, DefaultMaxJpegSize, 716800, 0, this);
                } else if (ext == ".RAF") {
                    loaded = FindEmbeddedJpeg(&file, soi, 0, DefaultMinJpegSize, DefaultMaxJpegSize, 786432, 0, this);
                } else if (ext == ".CRW") {
                    auto tif = MakeOwned<TTif>();
                    tif->SetFileName(FileName);
                    tif->SetDataSizeLimit(1024);
                    tif->Load(true, false);
                    // This model skips the search altogether, and clearing FThumbnail also skips
                    // the thumbnail routes below. FQuickLoad is still set, so a conversion runs at
                    // half size.
                    if (SameText(tif->CameraModel(), "Canon Powershot G3")) {
                        FThumbnail = false;
                        searched = false;
                    } else {
                        file.SetPosition(0);
                        loaded = FindEmbeddedJpeg(&file, soi, 0, DefaultMinJpegSize, 4194304, 307200, 3871488, this);
                    }
                }
                // For .NEF and .RAF this is a second pass with a lower pixel limit: a 640 x 480
                // preview has 307200 pixels, too few for the first pass of a .NEF but above the
                // default of 172800. For most other extensions it is the only pass.
                if (searched && !loaded && ext != ".CRW" && ext != ".ERF") {
                    // The search begins at the current position, which an earlier pass has moved,
                    // so the file is rewound first.
                    file.SetPosition(0);
                    loaded = FindEmbeddedJpeg(&file, soi, 0, DefaultMinJpegSize, DefaultMaxJpegSize,
                                              RawPreviewMinPixels, 0, this);
                }
            } catch (const Exception&) {
            }
        }
    }

    // The fallback for thumbnails: some extensions go through the TIFF reader, others through the
    // Exif thumbnail. An empty converter path raises before either is tried.
    if (!loaded && FThumbnail) {
        if (!RawConverterAvailable())
            throw Exception("Can not locate the DCRAW converter. Please re-install this software.");
        if (IsOneOf(ext, {".NEF", ".DNG", ".ERF", ".TIF"}))
            loaded = TiffRoute(this, FileName);
        else if (IsOneOf(ext, {".CR2", ".RAF", ".ORF", ".ORD", ".PEF", ".SRF"}))
            loaded = ExifThumbnailRoute(this, FileName);
    }

    // A .RAF preview smaller than the requested size isn't good enough. Clearing both flags keeps
    // the conversion below from being forced to half size.
    if (FPreviewSize > 0 && loaded && std::max(Width(), Height()) < FPreviewSize && ext == ".RAF") {
        FQuickLoad = false;
        FThumbnail = false;
    }

    // A file that can't be opened ends the load quietly, with the bitmap as the steps above left
    // it.
    int64_t size = 0;
    try {
        TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
        size = file.Size();
    } catch (const Exception&) {
        return;
    }
    if (size <= 1048576) return;

    auto model = MakeOwned<TRawSettingsModel>();
    bool fromFile = false;
    // Settings saved beside the picture come first: photo.nef looks for photo.CVRAW. If that file
    // is absent or unreadable, the stored settings for the extension are used.
    const std::string settingsFile = WideChangeFileExt(FileName, ".CVRAW");
    if (WideFileExists(settingsFile)) {
        try {
            model->Load(settingsFile);
            fromFile = true;
        } catch (const Exception&) {
            fromFile = false;
        }
    }
    if (!fromFile) {
        try {
            // The settings are kept per extension, in upper case and with its dot, as in Raw\.NEF.
            // The model's own text is the default, so without a stored value it simply reads
            // itself back.
            const std::string text = ReadFromRegistry("Raw\\" + ext, "Settings", Variant(model->AsString())).AsString();
            model->FromString(text);
        } catch (const Exception&) {
            // A damaged stored text keeps the defaults.
        }
    }
    // A fresh name for every load keeps simultaneous loads from writing to the same temporary
    // file.
    std::string guid = NewGUID(false);
    guid.erase(std::remove_if(guid.begin(), guid.end(), [](char c) { return c == '-' || c == '{' || c == '}'; }),
               guid.end());
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    const std::string target = (folder / (guid + ".ppm")).string();
    // Thumbnails and quick loads override the HalfSize value from the stored settings, trading
    // resolution for speed.
    if (FThumbnail || FQuickLoad) model->Settings()->SetHalfSize(true);
    ConvertRAW(FileName, target, model->Settings());
    // No target file exists when the converter path is empty; the bitmap then stays as it is.
    if (WideFileExists(target)) {
        // Uses the error-code form of remove, which reports failure without throwing, so a file
        // that can't be deleted neither fails the load nor replaces the exception being passed on.
        auto removeTarget = [&] {
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
        };
        try {
            auto ppm = MakeOwned<TvxPPMBitmap>();
            ppm->Clear(0);
            ppm->LoadFromFile(target);
            Assign(ppm.get());
        } catch (...) {
            // The temporary file is deleted on failure as well, before the error reaches the
            // caller.
            removeTarget();
            throw;
        }
        removeTarget();
    }
}

} // namespace zf
