/*
 * Reads and writes pictures through GDI+, with kit streams presented to it by TMyStreamAdapter.
 * Loading decodes the picture, sizes and clears the target bitmap, then draws or copies into its
 * premultiplied pixels; for files, TOpenPicture keeps file, adapter and image alive meanwhile.
 * Saving picks an encoder by MIME type, taken from a format name or a file extension, and encodes
 * straight from the bitmap's memory. A picture without pixels ends loading before the bitmap is
 * touched.
 */
#include "vector/core/filter_gdiplus.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "rtl/file_stream.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/core/gdip_classes.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/vx_numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxFilterGdiPlus)

// --- the stream adapter -------------------------------------------------------------------------------

TMyStreamAdapter::TMyStreamAdapter(TStream* stream, TStreamOwnership ownership)
    : FStream(stream), FOwnership(ownership) {}

TMyStreamAdapter::~TMyStreamAdapter() {
    // Freed only when handed over as soOwned; otherwise the stream's owner has to keep it alive as
    // long as the adapter is used.
    if (FOwnership == soOwned && FStream) FStream->Free();
}

HRESULT TMyStreamAdapter::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    if (!buffer) return STG_E_INVALIDPOINTER;
    try {
        // A short read is no error: with 4096 bytes asked and 1000 left, bytesRead is 1000 and the
        // result S_FALSE. An exception is caught here so that it does not pass into GDI+, and is
        // reported like the end of the data.
        int64_t done = FStream->Read(buffer, count);
        if (bytesRead) *bytesRead = uint32_t(done);
        return done < int64_t(count) ? S_FALSE : S_OK;
    } catch (...) {
        if (bytesRead) *bytesRead = 0;
        return S_FALSE;
    }
}

HRESULT TMyStreamAdapter::Write(const void* buffer, uint32_t count, uint32_t* bytesWritten) {
    if (!buffer) return STG_E_INVALIDPOINTER;
    try {
        int64_t done = FStream->Write(buffer, count);
        if (bytesWritten) *bytesWritten = uint32_t(done);
        return S_OK;
    } catch (...) {
        return STG_E_CANTSAVE;
    }
}

HRESULT TMyStreamAdapter::Seek(int64_t offset, int origin, uint64_t* newPosition) {
    if (origin < 0 || origin > 2) return STG_E_INVALIDFUNCTION;
    try {
        // The whole 64-bit offset: pictures beyond 2 GB are sought where they are.
        int64_t pos = FStream->Seek(offset, TSeekOrigin(origin));
        if (newPosition) *newPosition = uint64_t(pos);
        return S_OK;
    } catch (...) {
        return STG_E_INVALIDPOINTER;
    }
}

HRESULT TMyStreamAdapter::Size(uint64_t* size) {
    try {
        int64_t s = FStream->Size();
        if (size) *size = uint64_t(s);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// --- encoder parameters and MIME types ----------------------------------------------------------------

TvxEncoderParams::TvxEncoderParams(const std::string& params) {
    // Splits at spaces into name=value pairs: "Quality=85 depth=8" yields one parameter of 85, as
    // names other than quality are skipped. Double spaces make empty tokens, which have no "=" and
    // are passed over.
    size_t pos = 0;
    while (pos < params.size()) {
        size_t end = params.find(' ', pos);
        if (end == std::string::npos) end = params.size();
        std::string token = params.substr(pos, end - pos);
        pos = end + 1;
        size_t eq = token.find('=');
        if (eq == std::string::npos) continue;
        if (LowerCase(token.substr(0, eq)) != "quality") continue;
        if (FBlock.Count >= UINT(MaxEncoderParameters)) continue;
        int i = int(FBlock.Count);
        FValues[i] = StrToInt(token.substr(eq + 1));
        // The entry points into FValues of this same object, so the object must neither move nor
        // be destroyed while GDI+ uses the block.
        FBlock.Parameter[i] = {EncoderQuality, 1, EncoderParameterValueTypeLong, &FValues[i]};
        ++FBlock.Count;
    }
}

const EncoderParameters* TvxEncoderParams::Parameters() const {
    static_assert(offsetof(Block, Parameter) == offsetof(EncoderParameters, Parameter));
    // Block begins as EncoderParameters does; its array is the longer one.
    return reinterpret_cast<const EncoderParameters*>(&FBlock);
}

std::string vxMimeTypeOfFormat(const std::string& format) {
    std::string f = LowerCase(format);
    if (f == "jpeg" || f == "jpg") return "image/jpeg";
    if (f == "bmp") return "image/bmp";
    if (f == "tif" || f == "tiff") return "image/tiff";
    if (f == "gif") return "image/gif";
    // Other names, including an empty one or one with a dot such as ".jpg", become PNG, whereas
    // vxMimeTypeOfFileName answers an unknown extension with an empty type.
    return "image/png";
}

std::string vxMimeTypeOfFileName(const std::string& fileName) {
    std::string ext = LowerCase(std::filesystem::path(fileName).extension().string());
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".bmp") return "image/bmp";
    if (ext == ".png") return "image/png";
    if (ext == ".tif" || ext == ".tiff") return "image/tiff";
    if (ext == ".gif") return "image/gif";
    return {};
}

int TvxFilterGdiPlus::GetEncoderClsid(const std::string& mimeType, CLSID& clsid) {
    UINT count = 0;
    UINT size = 0;
    // The size can exceed count structures, because GDI+ puts the strings they point to in the
    // same block. Rounding up below keeps that room: with structures of 104 bytes, 1041 bytes take
    // 11 elements.
    if (GetImageEncodersSize(count, size) != Ok || count == 0 || size < count * sizeof(ImageCodecInfo))
        return -1;
    // ImageCodecInfo holds pointers: the buffer must be aligned for it.
    std::vector<ImageCodecInfo> buffer((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
    if (GetImageEncoders(count, size, buffer.data()) != Ok) return -1;
    const std::u16string wanted = Utf8ToUtf16(mimeType);
    int found = -1;
    for (UINT i = 0; i < count; ++i) {
        const WCHAR* mime = buffer[i].MimeType;
        if (mime && wanted == mime) {
            found = int(i);
            clsid = buffer[i].Clsid;
        }
    }
    return found;
}

// --- pictures into bitmaps ----------------------------------------------------------------------------

namespace {

// A GDI+ bitmap over the kit bitmap's own premultiplied pixels.
Owned<TGPBitmap> BitmapOverPixels(TvxBitmap& bitmap) {
    // GDI+ works directly in the bitmap's memory without owning it, so the bitmap must not be
    // resized or freed while the returned object lives. The stride is four bytes a pixel, without
    // padding.
    return MakeOwned<TGPBitmap>(bitmap.Width(), bitmap.Height(), bitmap.Width() * 4, PixelFormat32bppPARGB,
                                reinterpret_cast<BYTE*>(bitmap.Scanline(0)));
}

// The picture is the whole content: what an earlier picture of the same size left is cleared, not
// composited under.
void SizeAndClear(TvxBitmap& bitmap, int width, int height) {
    bitmap.SetSize(width, height);
    if (!bitmap.IsEmpty()) vxFillLongword(bitmap.Bits(), bitmap.Width() * bitmap.Height(), 0);
}

// Draws image into the bitmap's pixels at (0, 0) with the bitmap's size.
void DrawInto(TvxBitmap& bitmap, TGPImage* image) {
    if (bitmap.IsEmpty()) return;
    auto target = BitmapOverPixels(bitmap);
    auto graphics = MakeOwned<TGPGraphics>(target.get());
    // Passing width and height makes the picture fill the bitmap whatever resolution it carries;
    // without them GDI+ would scale by the two resolutions.
    graphics->DrawImage(image, 0, 0, bitmap.Width(), bitmap.Height());
}

// A picture read from a file: the file, its adapter and the decoded image, freed in reverse order.
struct TOpenPicture {
    Owned<TFileStream> File;
    std::unique_ptr<TMyStreamAdapter> Adapter;
    Owned<TGPImage> Image;
    UINT Width = 0;
    UINT Height = 0;

    explicit TOpenPicture(const std::string& fileName)
        : File(MakeOwned<TFileStream>(fileName, fmOpenRead | fmShareDenyNone)),
          Adapter(std::make_unique<TMyStreamAdapter>(File.get())),
          Image(MakeOwned<TGPImage>(Adapter.get(), true)) {
        Width = Image->GetWidth();
        Height = Image->GetHeight();
    }
    ~TOpenPicture() {
        // The image goes first, because GDI+ may read from the stream as long as the image exists;
        // File, as the first member, is destroyed last.
        Image.reset();
        Adapter.reset();
    }
    // Multiplied in 64 bits, as 65536 x 65536 would wrap to 0 in 32.
    bool HasSize() const { return uint64_t(Width) * Height != 0; }
};

// A whole number of quarter turns, as 0, 90, 180 or 270 (a negative turn counts the other way round).
bool QuarterTurn(float rotate, int& quarter) {
    // The limit is the largest float below 2^31, beyond which the conversion to int would
    // overflow. NaN fails the first test, since it is unequal even to itself.
    if (rotate != std::trunc(rotate) || std::fabs(rotate) > 2147483520.0f) return false;
    int r = int(rotate);
    if (r % 90 != 0) return false;
    // -90 becomes 270 and 450 becomes 90.
    quarter = ((r % 360) + 360) % 360;
    return true;
}

void LoadQuarterTurned(TOpenPicture& picture, int quarter, TvxBitmap& bitmap) {
    const bool sideways = quarter == 90 || quarter == 270;
    const int width = int(sideways ? picture.Height : picture.Width);
    const int height = int(sideways ? picture.Width : picture.Height);
    SizeAndClear(bitmap, width, height);
    // Decoding picture.Image has already read from the stream, so it is rewound before the same
    // data is decoded again as a bitmap that can be turned and locked.
    picture.Adapter->Seek(0, 0, nullptr);
    auto turned = MakeOwned<TGPBitmap>(picture.Adapter.get(), true);
    if (quarter == 90) turned->RotateFlip(Rotate90FlipNone);
    if (quarter == 180) turned->RotateFlip(Rotate180FlipNone);
    if (quarter == 270) turned->RotateFlip(Rotate270FlipNone);
    BitmapData data{};
    if (turned->LockBits({0, 0, width, height}, ImageLockModeRead, PixelFormat32bppPARGB, data) != Ok) return;
    // Rows are copied one by one, because the stride of locked data may differ from width * 4 and
    // may be negative.
    for (int y = 0; y < height; ++y)
        vxMoveLongwords(static_cast<const uint8_t*>(data.Scan0) + int64_t(y) * data.Stride,
                        bitmap.Scanline(y), width);
    turned->UnlockBits(data);
}

void LoadRotated(TOpenPicture& picture, float rotate, TvxBitmap& bitmap) {
    const float w = float(picture.Width);
    const float h = float(picture.Height);
    TvxMatrix m = IdentityMatrix;
    // m moves the picture's centre to the origin, turns it there and, once the corners have given
    // the bounds, shifts it by half their size so that the turned picture starts at (0, 0). A 100
    // x 100 picture at 45 degrees has bounds of about 141.4 and gets a 141 x 141 bitmap whose
    // corners stay transparent.
    m.m31 = -w / 2;
    m.m32 = -h / 2;
    m = vxMatrixMultiply(m, vxCreateRotationMatrix(vxDegToRad(rotate)));
    TvxPoint corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (TvxPoint& p : corners)
        p = vxPointFromVector(vxVectorTransform(vxVectorFromPoint(p), m));
    TvxRect bounds;
    vxPointsBounds(corners, bounds);
    TvxMatrix shift = IdentityMatrix;
    shift.m31 = vxRectWidth(bounds) / 2;
    shift.m32 = vxRectHeight(bounds) / 2;
    m = vxMatrixMultiply(m, shift);

    SizeAndClear(bitmap, int(std::trunc(vxRectWidth(bounds))), int(std::trunc(vxRectHeight(bounds))));
    if (bitmap.IsEmpty()) return;
    auto target = BitmapOverPixels(bitmap);
    auto graphics = MakeOwned<TGPGraphics>(target.get());
    auto matrix = MakeOwned<TGPMatrix>(m.m11, m.m12, m.m21, m.m22, m.m31, m.m32);
    graphics->SetTransform(matrix.get());
    graphics->DrawImage(picture.Image.get(), 0, 0, int(picture.Width), int(picture.Height));
}

} // namespace

std::string TvxFilterGdiPlus::GetFileTypes() {
    return "*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.gif;*.ico";
}

TvxPoint TvxFilterGdiPlus::GetImageSize(const std::string& fileName) {
    TOpenPicture picture(fileName);
    return {float(picture.Width), float(picture.Height)};
}

bool TvxFilterGdiPlus::LoadFromFile(const std::string& fileName, float rotate, TvxBitmap& bitmap) {
    TOpenPicture picture(fileName);
    if (!picture.HasSize()) return false;
    // Rotation 0 counts as a quarter turn too, so an unturned picture is copied pixel by pixel and
    // not drawn.
    int quarter = 0;
    if (QuarterTurn(rotate, quarter))
        LoadQuarterTurned(picture, quarter, bitmap);
    else
        LoadRotated(picture, rotate, bitmap);
    return true;
}

bool TvxFilterGdiPlus::LoadThumbnailFromFile(const std::string& fileName, float fitWidth, float fitHeight,
                                             bool useEmbedded, TvxBitmap& bitmap) {
    TOpenPicture picture(fileName);
    if (!picture.HasSize()) return false;
    TvxRect fitted{0, 0, float(picture.Width), float(picture.Height)};
    // A 4000 x 3000 picture fitted into 200 x 200 gives ratio 20 and a result of 200 x 150.
    float ratio = vxFitRect(fitted, {0, 0, fitWidth, fitHeight});
    if (ratio < 1) ratio = 1; // never larger than the picture

    if (useEmbedded) {
        // GDI+ returns the thumbnail stored in the picture if there is one and otherwise scales
        // the picture down; the new image is owned here.
        Owned<TGPImage> thumb(picture.Image->GetThumbnailImage(
            UINT(std::trunc(float(picture.Width) / ratio)), UINT(std::trunc(float(picture.Height) / ratio))));
        if (thumb) {
            SizeAndClear(bitmap, int(thumb->GetWidth()), int(thumb->GetHeight()));
            DrawInto(bitmap, thumb.get());
        }
        return true;
    }

    SizeAndClear(bitmap, int(std::trunc(vxRectWidth(fitted))), int(std::trunc(vxRectHeight(fitted))));
    if (bitmap.IsEmpty()) return true;
    auto target = BitmapOverPixels(bitmap);
    // At the picture's resolution divided by the ratio, the picture's physical size is the fitted size.
    target->SetResolution(picture.Image->GetHorizontalResolution() / ratio,
                          picture.Image->GetVerticalResolution() / ratio);
    // Created after SetResolution so that it works at the reduced resolution. DrawImage without a
    // size then scales by resolution: 4000 pixels at 300 dpi cover 200 pixels on a target of 15
    // dpi.
    auto graphics = MakeOwned<TGPGraphics>(static_cast<TGPImage*>(target.get()));
    graphics->SetInterpolationMode(InterpolationModeHighQuality);
    graphics->DrawImage(picture.Image.get(), 0, 0);
    return true;
}

bool TvxFilterGdiPlus::LoadFromStream(TStream* stream, TvxBitmap& bitmap) {
    TMyStreamAdapter adapter(stream);
    auto image = MakeOwned<TGPImage>(&adapter, true);
    const UINT width = image->GetWidth();
    const UINT height = image->GetHeight();
    if (uint64_t(width) * height == 0) return false;
    SizeAndClear(bitmap, int(width), int(height));
    DrawInto(bitmap, image.get());
    return true;
}

// --- bitmaps into pictures ----------------------------------------------------------------------------

void TvxFilterGdiPlus::SaveToStream(TStream* stream, TvxBitmap& bitmap, const std::string& format,
                                    const std::string& params) {
    CLSID encoder{};
    if (GetEncoderClsid(vxMimeTypeOfFormat(format), encoder) < 0) return;
    auto image = BitmapOverPixels(bitmap);
    TvxEncoderParams parameters(params);
    TMyStreamAdapter adapter(stream);
    // parameters holds the values that GDI+ reads during Save, so it has to live until the call
    // returns. With empty params the null leaves the encoder at its defaults.
    image->Save(&adapter, encoder, params.empty() ? nullptr : parameters.Parameters());
}

void TvxFilterGdiPlus::SaveToFile(const std::string& fileName, TvxBitmap& bitmap, const std::string& params) {
    const std::string mime = vxMimeTypeOfFileName(fileName);
    // The extension alone chooses the encoder; with one that is not listed no file is created.
    if (mime.empty()) return;
    CLSID encoder{};
    if (GetEncoderClsid(mime, encoder) < 0) return;
    auto image = BitmapOverPixels(bitmap);
    TvxEncoderParams parameters(params);
    image->Save(Utf8ToUtf16(fileName).c_str(), encoder, params.empty() ? nullptr : parameters.Parameters());
}

} // namespace zf
