#pragma once
// Files the program lists but cannot decode (movies, documents): TvxNONBitmap gives them a picture anyway:
// the ".THM" thumbnail a camera writes beside a movie, else the desktop's thumbnail of the file, else the
// file's icon, else a 32 x 32 picture naming the file type. Loading never raises.
//
// TShellThumbnailer finds the desktop's thumbnail of a file: the freedesktop thumbnail cache
// ($XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails) when it holds a current one, else the preview that the
// file itself embeds (EXIF thumbnails of pictures and RAW files, the thumbnail of QuickTime and MP4 movies).

#include <functional>
#include <string>

#include "imaging/bitmap32.h"

namespace zf {

class TPersistent;

class TvxNONBitmap : public TvxBitmap32 {
    ZF_CLASS(TvxNONBitmap, TvxBitmap32)
public:
    bool UseTHMFile() const { return FUseTHMFile; }
    void SetUseTHMFile(bool value) { FUseTHMFile = value; }
    bool UseShellThumbnail() const { return FUseShellThumbnail; }
    void SetUseShellThumbnail(bool value) { FUseShellThumbnail = value; }
    // The thumbnail in its own size instead of fitted into the size asked for.
    bool ShellNativeSize() const { return FShellNativeSize; }
    void SetShellNativeSize(bool value) { FShellNativeSize = value; }
    // The edge length asked for; 0 or less lets the program options decide.
    int ThumbnailSize() const { return FThumbnailSize; }
    void SetThumbnailSize(int value) { FThumbnailSize = value; }
    // The picture model's name for the same wish.
    int MaxSize() const { return FThumbnailSize; }
    void SetMaxSize(int value) { FThumbnailSize = value; }

    void LoadFromFile(const std::string& FileName) override;
    // JPEG data, with the JPEG plug-in's default settings.
    void SaveToStream(TStream* Stream) override;

private:
    bool FUseTHMFile = true;
    bool FUseShellThumbnail = true;
    bool FShellNativeSize = false;
    int FThumbnailSize = -1;
};

class TShellThumbnailer : public TObject {
    ZF_CLASS(TShellThumbnailer, TObject)
public:
    // True when a thumbnail was placed in Target (a bitmap, or anything that can take one by Assign); false
    // without a target or for a missing file. Unless NativeSize, a larger thumbnail is fitted into
    // Width x Height.
    static bool GetThumbnail(const std::string& FileName, int Width, bool NativeSize, TPersistent* Target,
                             int Height);
    // The thumbnail cache's file for a file name (it need not exist) in the folder of the given size class
    // ("normal", "large", "x-large", "xx-large").
    static std::string CacheFileName(const std::string& FileName, const std::string& SizeClass);
    // The "file://" address the cache keys its thumbnails by.
    static std::string FileUri(const std::string& FileName);
};

// The JPEG companion a camera writes beside a movie (same name, ".THM" or ".thm") into Bitmap; false when
// there is none or it cannot be read.
bool LoadCompanionThumbnail(TvxBitmap32* Bitmap, const std::string& FileName);

// Readers that cannot decode a file give Bitmap the picture TvxNONBitmap makes for it.
void LoadWithoutDecoder(TvxBitmap32* Bitmap, const std::string& FileName);

// The program options' thumbnail wishes, when the program has options.
struct TNonImageThumbOptions {
    int ThumbSize = 0;
    bool UseMediumSizeCache = false;
    int MediumImageWidth = 0;
};
// Installed by the picture model at its start; returns false while there are no options.
using TNonImageThumbOptionsSource = std::function<bool(TNonImageThumbOptions& Options)>;
void SetNonImageThumbOptionsSource(TNonImageThumbOptionsSource Source);
// The edge length TvxNONBitmap asks for: ThumbnailSize when 1 or more; else the options' ThumbSize, raised to
// MediumImageWidth when the medium-size cache is used and that is larger; without options 320.
int NonImageThumbnailSize(int ThumbnailSize);

} // namespace zf
