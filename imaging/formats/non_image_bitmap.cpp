/*
 * Finds a picture for a file by trying sources from best to poorest, where a source that fails
 * just yields to the next. TvxNONBitmap::LoadFromFile drives the chain: companion file, desktop
 * cache, embedded preview, icon, drawn text. The cache lookup depends on FileUri, whose text is
 * hashed into the cache file's name and also compared with the address stored inside the PNG.
 * Exceptions from damaged thumbnails are caught near each source, so one bad file does not end the
 * chain. The options source is the one piece of shared state and is asked only when no size was
 * set.
 */
#include "imaging/formats/non_image_bitmap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "helpers/files/hashes_digests.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "metadata/quicktime.h"
#include "metadata/tif.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "vector/core/canvas.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxNONBitmap)
ZF_IMPLEMENT_CLASS(TShellThumbnailer)

namespace {

// The static inside the function is built on first call, so a source can be installed regardless
// of the order in which files initialise their globals. It starts empty, and callers must test it
// before calling, because an empty std::function throws.
TNonImageThumbOptionsSource& OptionsSource() {
    static TNonImageThumbOptionsSource source;
    return source;
}

// PNG thumbnails of the cache are small; a larger file is no thumbnail.
constexpr int64_t MaxCachedThumbnailBytes = 32 << 20;

// The thumbnail's address and file time from the tEXt chunks of a PNG file (they may stand after the
// picture data).
bool PngTexts(const std::string& fileName, std::string& uri, std::string& mtime) {
    // True means only that the chunks could be walked. A PNG without the two texts leaves both
    // strings empty, and the comparison in CacheThumbnail then rejects it.
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        if (file.Size() > MaxCachedThumbnailBytes) return false;
        uint8_t signature[8];
        if (file.Read(signature, 8) != 8 || std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
        // The smallest chunk takes 12 bytes: a 4-byte length, a 4-byte type, no data and a 4-byte
        // checksum.
        while (file.Size() - file.Position() >= 12) {
            uint8_t head[8];
            file.ReadBuffer(head, 8);
            // Chunk lengths are stored high byte first: 00 00 01 02 is 258.
            const uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
            const std::string type(reinterpret_cast<const char*>(head + 4), 4);
            // The length comes from the file, so data and checksum must fit in what is left before
            // a string of that size is allocated. The sum is made in 64 bits, because a length
            // near the 32-bit limit would wrap to a small number.
            if (int64_t(length) + 4 > file.Size() - file.Position()) return false;
            if (type == "IEND") break;
            if (type == "tEXt") {
                std::string data(length, '\0');
                if (length) file.ReadBuffer(data.data(), length);
                // A tEXt chunk is a key, a zero byte and the text, so "Thumb::MTime", zero, "1700"
                // gives the time "1700".
                const size_t zero = data.find('\0');
                if (zero != std::string::npos) {
                    const std::string key = data.substr(0, zero);
                    if (key == "Thumb::URI") uri = data.substr(zero + 1);
                    if (key == "Thumb::MTime") mtime = data.substr(zero + 1);
                }
                // Steps over the checksum, which is not verified; the other branch skips data and
                // checksum together.
                file.Seek(4, soCurrent);
            } else {
                file.Seek(int64_t(length) + 4, soCurrent);
            }
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::string ThumbnailFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path is accepted; an unset, empty or relative variable falls through to the
    // home folder.
    if (cache && *cache == '/') return std::string(cache) + "/thumbnails";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.cache/thumbnails";
}

// A cached thumbnail is current when it names the file and the file's modification time.
bool CacheThumbnail(const std::string& fileName, int size, TvxBitmap32* target) {
    struct stat info {};
    if (stat(fileName.c_str(), &info) != 0) return false;
    const std::string uri = TShellThumbnailer::FileUri(fileName);
    struct TSizeClass {
        const char* Name;
        int Edge;
    };
    static constexpr TSizeClass Classes[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};
    // The smallest class that covers the size first, then the larger ones, then the smaller ones downwards.
    std::vector<const TSizeClass*> order;
    // For size 200 the order is 256, 512, 1024, then 128; for size 2000 it is 1024, 512, 256, 128.
    // A larger picture can be shrunk without loss of detail, so the too-small classes come last.
    for (const TSizeClass& c : Classes)
        if (c.Edge >= size) order.push_back(&c);
    for (int i = int(std::size(Classes)) - 1; i >= 0; --i)
        if (Classes[i].Edge < size) order.push_back(&Classes[i]);
    for (const TSizeClass* c : order) {
        const std::string thumbnail = TShellThumbnailer::CacheFileName(fileName, c->Name);
        std::string thumbUri, mtime;
        if (!WideFileExists(thumbnail) || !PngTexts(thumbnail, thumbUri, mtime)) continue;
        // Both values are compared as text, the time in whole seconds. A file changed since its
        // thumbnail was made therefore misses here, and the next size class is tried.
        if (thumbUri != uri || mtime != std::to_string(static_cast<long long>(info.st_mtime))) continue;
        try {
            auto png = MakeOwned<TvxPNGBitmap>();
            png->LoadFromFile(thumbnail);
            if (png->IsEmpty()) continue;
            target->Assign(png.get());
            return true;
        } catch (const Exception&) {
        }
    }
    return false;
}

bool IsQuickTimeName(const std::string& fileName) {
    const std::string ext = LowerCase(WideExtractFileExt(fileName));
    return ext == ".mov" || ext == ".mp4" || ext == ".m4v" || ext == ".3gp";
}

// Tests for the JPEG start marker FF D8 before decoding, so that previews in another format are
// refused without raising. Errors from the decoder itself do pass through; EmbeddedThumbnail
// catches them.
bool DecodeJpeg(TStream* data, TvxBitmap32* target) {
    if (!data || data->Size() < 2) return false;
    uint8_t soi[2] = {0, 0};
    data->SetPosition(0);
    data->Read(soi, 2);
    data->SetPosition(0);
    if (soi[0] != 0xFF || soi[1] != 0xD8) return false;
    auto jpeg = MakeOwned<TvxJPGBitmap>();
    jpeg->LoadFromStream(data);
    if (jpeg->IsEmpty()) return false;
    target->Assign(jpeg.get());
    return true;
}

// The preview the file embeds: a movie's thumbnail, else the largest EXIF or RAW preview.
bool EmbeddedThumbnail(const std::string& fileName, TvxBitmap32* target) {
    try {
        if (IsQuickTimeName(fileName)) {
            auto parser = MakeOwned<TQTFTParser>();
            parser->LoadFromFile(fileName);
            TMemoryStream thumbnail;
            // A movie without a usable thumbnail goes on to the EXIF reader below, while an
            // exception from either reader ends the search with false.
            if (parser->ExtractThumbnail(&thumbnail) && DecodeJpeg(&thumbnail, target)) return true;
        }
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(fileName);
        tif->Load(true, false);
        return DecodeJpeg(tif->LargestThumbStream(), target);
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

void SetNonImageThumbOptionsSource(TNonImageThumbOptionsSource Source) { OptionsSource() = std::move(Source); }

int NonImageThumbnailSize(int ThumbnailSize) {
    if (ThumbnailSize >= 1) return ThumbnailSize;
    TNonImageThumbOptions options;
    if (OptionsSource() && OptionsSource()(options)) {
        int size = options.ThumbSize;
        if (options.UseMediumSizeCache && options.MediumImageWidth > size) size = options.MediumImageWidth;
        // The options' value is passed on unclamped. If it is 0, CacheThumbnail starts with the
        // smallest class and GetThumbnail leaves the picture unscaled.
        return size;
    }
    return 320;
}

std::string TShellThumbnailer::FileUri(const std::string& FileName) {
    std::string path = FileName;
    // Only relative names are resolved. realpath returns null for a file that does not exist, and
    // the name is then used as given; its result is allocated with malloc, hence the free.
    if (path.empty() || path[0] != '/') {
        char* absolute = realpath(FileName.c_str(), nullptr);
        if (absolute) {
            path = absolute;
            std::free(absolute);
        }
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes are read as unsigned, which both isalnum and the index c >> 4 need for values
    // above 127. A space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : path) {
        const bool plain = std::isalnum(c) || std::strchr("!$&'()*+,-./:=@_~", c) != nullptr;
        // strchr also finds the string's closing zero, so a zero byte would count as plain without
        // the second test.
        if (plain && c != 0) {
            uri += char(c);
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return uri;
}

std::string TShellThumbnailer::CacheFileName(const std::string& FileName, const std::string& SizeClass) {
    TStringStream uri(FileUri(FileName));
    const std::string digest = MD5HashFromStream(&uri);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string name;
    // The digest is spelled as two lower-case digits per byte, 0A giving "0a". The cache's file
    // names use lower case, unlike the escapes in FileUri, so the two tables must stay different.
    for (unsigned char c : digest) {
        name += Hex[c >> 4];
        name += Hex[c & 15];
    }
    return ThumbnailFolder() + "/" + SizeClass + "/" + name + ".png";
}

bool TShellThumbnailer::GetThumbnail(const std::string& FileName, int Width, bool NativeSize, TPersistent* Target,
                                     int Height) {
    if (!Target || !WideFileExists(FileName)) return false;
    // A bitmap target is filled directly. Any other target gets a temporary bitmap through Assign
    // at the end, so it is touched only after a thumbnail was found.
    auto* direct = dynamic_cast<TvxBitmap32*>(Target);
    Owned<TvxBitmap32> own;
    TvxBitmap32* work = direct;
    if (!work) {
        own = MakeOwned<TvxBitmap32>();
        work = own.get();
    }
    const int size = std::max(Width, Height);
    const bool found = CacheThumbnail(FileName, size, work) || EmbeddedThumbnail(FileName, work);
    if (!found) return false;
    // Only shrinks: with size 200 a 256-pixel thumbnail is brought down to 200, while a 128-pixel
    // one stays as it is.
    if (!NativeSize && size > 0 && std::max(work->Width(), work->Height()) > size) work->ResizeLongest(size, false);
    if (!direct) Target->Assign(work);
    return true;
}

bool LoadCompanionThumbnail(TvxBitmap32* Bitmap, const std::string& FileName) {
    // Both spellings are tried because file names may be case-sensitive. The first companion that
    // exists decides: if it cannot be read, the other is not tried.
    for (const char* extension : {".THM", ".thm"}) {
        const std::string companion = WideChangeFileExt(FileName, extension);
        if (!WideFileExists(companion)) continue;
        try {
            auto jpeg = MakeOwned<TvxJPGBitmap>();
            jpeg->LoadFromFile(companion);
            Bitmap->Assign(jpeg.get());
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
    return false;
}

void TvxNONBitmap::LoadFromFile(const std::string& FileName) {
    if (FUseTHMFile && LoadCompanionThumbnail(this, FileName)) return;
    if (FUseShellThumbnail) {
        const int size = NonImageThumbnailSize(FThumbnailSize);
        if (TShellThumbnailer::GetThumbnail(FileName, size, FShellNativeSize, this, size)) return;
    }
    // Emptied so that IsEmpty below shows whether the icon lookup delivered anything, whether it
    // raised or simply found nothing.
    SetSize(0, 0);
    try {
        LoadIconForFile(FileName, 0);
    } catch (const Exception&) {
    }
    if (IsEmpty()) {
        // The dot is removed for the label, so "clip.avi" is drawn as "avi file".
        std::string extension = WideExtractFileExt(FileName);
        extension.erase(std::remove(extension.begin(), extension.end(), '.'), extension.end());
        SetSize(32, 32);
        // Text needs the kit's canvas; without one the picture stays blank.
        if (DefaultCanvasClass) TextOut(Format("%s file", {extension}), 0, 0);
    }
}

void LoadWithoutDecoder(TvxBitmap32* Bitmap, const std::string& FileName) {
    // The chain runs in a separate TvxNONBitmap with its default settings, because Bitmap may be
    // of another class; only the finished picture is assigned to it.
    auto stand = MakeOwned<TvxNONBitmap>();
    stand->LoadFromFile(FileName);
    Bitmap->Assign(stand.get());
}

void TvxNONBitmap::SaveToStream(TStream* Stream) {
    // The pixels are copied into a JPEG bitmap, which does the encoding; this class has no file
    // format of its own.
    auto jpeg = MakeOwned<TvxJPGBitmap>();
    jpeg->Assign(this);
    jpeg->SaveToStream(Stream);
}

} // namespace zf
