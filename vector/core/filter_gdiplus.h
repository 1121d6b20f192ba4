#pragma once
// TvxFilterGdiPlus: the kit's picture file codec on GDI+. It reads picture files and streams into a
// TvxBitmap (turned by quarter turns or any angle), makes thumbnails that never enlarge, and writes a
// TvxBitmap as PNG, JPEG, BMP, TIFF or GIF, chosen by file extension or format name, with parameters such as
// "quality=85".
//
// Every call makes its own file stream, stream adapter and GDI+ objects and frees them before it returns, so
// calls on separate bitmaps may run on separate threads at the same time (the image list's loader thread
// does). A file that cannot be opened raises the file stream's error; data that is no picture reads as a
// picture of size 0 (the loading operations give false and leave the bitmap alone); a format without an
// encoder writes nothing; GDI+ failures while drawing or saving are not reported.

#include <cstdint>
#include <string>

#include "platform/gdiplus/gdiplus_flat.h"
#include "rtl/streams.h"
#include "vector/core/picture_filter.h"

namespace zf {

class TvxFilterGdiPlus : public TvxFilter {
    ZF_CLASS(TvxFilterGdiPlus, TvxFilter)
public:
    TvxFilterGdiPlus() = default;

    // "*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.gif;*.ico"
    std::string GetFileTypes() override;
    TvxPoint GetImageSize(const std::string& fileName) override;
    // A rotate of whole quarter turns turns the pixels exactly (a 400 x 300 picture at 90 gives 300 x 400,
    // clockwise; -90 turns as 270); any other angle draws the picture turned about its centre into its
    // rotated bounds, transparent around it.
    bool LoadFromFile(const std::string& fileName, float rotate, TvxBitmap& bitmap) override;
    // Fits the picture into fitWidth x fitHeight keeping its aspect, never larger than the picture. With
    // useEmbedded the picture's own thumbnail is asked for (the bitmap is left alone when there is none).
    bool LoadThumbnailFromFile(const std::string& fileName, float fitWidth, float fitHeight, bool useEmbedded,
                               TvxBitmap& bitmap) override;
    // The encoder comes from the extension (.jpg .jpeg .png .bmp .tif .tiff .gif, any case); another
    // extension writes nothing.
    void SaveToFile(const std::string& fileName, TvxBitmap& bitmap, const std::string& params) override;
    bool LoadFromStream(TStream* stream, TvxBitmap& bitmap) override;
    // format: "jpeg"/"jpg", "png", "bmp", "tif"/"tiff", "gif" (any case); anything else writes PNG.
    void SaveToStream(TStream* stream, TvxBitmap& bitmap, const std::string& format,
                      const std::string& params) override;

    // The index of the last installed encoder whose MIME type is mimeType, with its CLSID; -1 when none.
    static int GetEncoderClsid(const std::string& mimeType, CLSID& clsid);
};

// The MIME types the codec writes: of a format name (PNG for an unknown one) and of a file name's extension
// (empty for an extension it does not write).
std::string vxMimeTypeOfFormat(const std::string& format);
std::string vxMimeTypeOfFileName(const std::string& fileName);

// Encoder parameters from a parameter text: tokens "name=value" separated by spaces; "quality" (any case)
// adds the quality parameter with the value as an integer (EConvertError for a value that is none), other
// tokens add nothing. At most MaxEncoderParameters are kept.
class TvxEncoderParams {
public:
    static constexpr int MaxEncoderParameters = 11;

    explicit TvxEncoderParams(const std::string& params);
    TvxEncoderParams(const TvxEncoderParams&) = delete;
    TvxEncoderParams& operator=(const TvxEncoderParams&) = delete;

    int Count() const { return int(FBlock.Count); }
    // The block to hand to the encoder (Count may be 0).
    const EncoderParameters* Parameters() const;

private:
    // Laid out as EncoderParameters, with room for all parameters where that has room for one.
    struct Block {
        UINT Count = 0;
        EncoderParameter Parameter[MaxEncoderParameters];
    } FBlock;
    int32_t FValues[MaxEncoderParameters] = {};
};

enum TStreamOwnership { soReference, soOwned };

// A TStream seen as the byte stream GDI+ reads and writes. Statuses as COM gives them: S_OK, S_FALSE for a
// short read, negative values for failures; an exception of the stream becomes a failure status and never
// passes into GDI+.
class TMyStreamAdapter : public IStream {
public:
    TMyStreamAdapter(TStream* stream, TStreamOwnership ownership = soReference);
    ~TMyStreamAdapter() override;
    TMyStreamAdapter(const TMyStreamAdapter&) = delete;
    TMyStreamAdapter& operator=(const TMyStreamAdapter&) = delete;

    TStream* Stream() const { return FStream; }
    TStreamOwnership Ownership() const { return FOwnership; }

    HRESULT Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* bytesWritten) override;
    HRESULT Seek(int64_t offset, int origin, uint64_t* newPosition) override;
    HRESULT Size(uint64_t* size) override;

private:
    TStream* FStream;
    TStreamOwnership FOwnership;
};

// COM statuses of the adapter.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFF);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = HRESULT(0x80030001);
inline constexpr HRESULT STG_E_INVALIDPOINTER = HRESULT(0x80030009);
inline constexpr HRESULT STG_E_CANTSAVE = HRESULT(0x80030103);

} // namespace zf
