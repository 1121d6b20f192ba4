#pragma once
// Camera RAW files in the format registry. TvxRAWBitmap takes the preview a camera stored inside the file
// (through the quick preview loader, then through searches for embedded JPEG pictures, TIFF previews and
// EXIF thumbnails) and otherwise converts the RAW data with the decoder (LibRaw behind read_raw), whose PPM
// output the PPM plug-in reads. RAW files are read only: saving writes JPEG.
//
// The conversion settings, TRawSettings, are kept per picture in a ".CVRAW" file beside the RAW file or per
// extension in the settings store (key "Raw\.NEF", value "Settings").

#include <string>

#include "framework/xom_model.h"
#include "framework/xom_object.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"

namespace zf {

class TAutoLevelColorValues;
class TICSSettings;

class TRawSettings : public TXOMObject {
    ZF_CLASS(TRawSettings, TXOMObject)
public:
    explicit TRawSettings(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    bool AutoWB() const { return FAutoWB; }
    void SetAutoWB(bool value) { FAutoWB = value; }
    bool HalfSize() const { return FHalfSize; }
    void SetHalfSize(bool value) { FHalfSize = value; }
    bool QuickInterpolation() const { return FQuickInterpolation; }
    void SetQuickInterpolation(bool value) { FQuickInterpolation = value; }
    bool CustomWB() const { return FCustomWB; }
    void SetCustomWB(bool value) { FCustomWB = value; }
    float BlueScale() const { return FBlueScale; }
    void SetBlueScale(float value) { FBlueScale = value; }
    float Brightness() const { return FBrightness; }
    void SetBrightness(float value) { FBrightness = value; }
    float Gamma() const { return FGamma; }
    void SetGamma(float value) { FGamma = value; }
    float RedScale() const { return FRedScale; }
    void SetRedScale(float value) { FRedScale = value; }
    TICSSettings* ICMSettings() const { return FICMSettings; }
    void SetICMSettings(TICSSettings* value);
    TAutoLevelColorValues* ColorBalance() const { return FColorBalance; }
    void SetColorBalance(TAutoLevelColorValues* value);
    int32_t AfterBrightness() const { return FAfterBrightness; }
    void SetAfterBrightness(int32_t value) { FAfterBrightness = value; }
    int32_t LevelsValue() const { return FLevelsValue; }
    void SetLevelsValue(int32_t value) { FLevelsValue = value; }
    TAutoLevelColorValues* LevelsColors() const { return FLevelsColors; }
    void SetLevelsColors(TAutoLevelColorValues* value);
    bool ThumbOnly() const { return FThumbOnly; }
    void SetThumbOnly(bool value) { FThumbOnly = value; }
    bool UseLevels() const { return FUseLevels; }
    void SetUseLevels(bool value) { FUseLevels = value; }
    float GreenScale() const { return FGreenScale; }
    void SetGreenScale(float value) { FGreenScale = value; }
    bool ReduceColorBleeding() const { return FReduceColorBleeding; }
    void SetReduceColorBleeding(bool value) { FReduceColorBleeding = value; }
    int32_t ColorBleedingValue() const { return FColorBleedingValue; }
    void SetColorBleedingValue(int32_t value) { FColorBleedingValue = value; }
    int32_t ColorBleedingColor() const { return FColorBleedingColor; }
    void SetColorBleedingColor(int32_t value) { FColorBleedingColor = value; }
    bool AhdInterpolation() const { return FAhdInterpolation; }
    void SetAhdInterpolation(bool value) { FAhdInterpolation = value; }

private:
    bool FAutoWB = true;
    bool FHalfSize = false;
    bool FQuickInterpolation = false;
    bool FCustomWB = true;
    float FBlueScale = 1.0f;
    float FBrightness = 1.0f;
    float FGamma = 0.7f;
    float FRedScale = 1.0f;
    TICSSettings* FICMSettings = nullptr;
    TAutoLevelColorValues* FColorBalance = nullptr;
    int32_t FAfterBrightness = 0;
    int32_t FLevelsValue = 0;
    TAutoLevelColorValues* FLevelsColors = nullptr;
    bool FThumbOnly = false;
    bool FUseLevels = false;
    float FGreenScale = 1.0f;
    bool FReduceColorBleeding = false;
    int32_t FColorBleedingValue = 30;
    int32_t FColorBleedingColor = -1;
    bool FAhdInterpolation = true;
};

class TRawSettingsModel : public TXOMModel {
    ZF_CLASS(TRawSettingsModel, TXOMModel)
public:
    explicit TRawSettingsModel(TComponent* owner = nullptr);
    ~TRawSettingsModel() override;
    TRawSettings* Settings() const { return FSettings; }
    void SetSettings(TRawSettings* value) { FSettings->Assign(value); }

private:
    TRawSettings* FSettings = nullptr;
};

class TvxRAWBitmap : public TvxJPGBitmap {
    ZF_CLASS(TvxRAWBitmap, TvxJPGBitmap)
public:
    TvxRAWBitmap() = default;

    // Try the embedded previews before converting; also makes the conversion half size.
    bool QuickLoad() const { return FQuickLoad; }
    void SetQuickLoad(bool value) { FQuickLoad = value; }
    bool HalfSize() const { return FHalfSize; }
    void SetHalfSize(bool value) { FHalfSize = value; }
    // The caller wants a thumbnail: the TIFF and EXIF thumbnail routes and a half-size conversion.
    bool Thumbnail() const { return FThumbnail; }
    void SetThumbnail(bool value) { FThumbnail = value; }
    // The wanted preview size (longest side); -1 or 0: none.
    int PreviewSize() const { return FPreviewSize; }
    void SetPreviewSize(int value) { FPreviewSize = value; }
    // Set when the picture came from the quick preview loader.
    bool IsPreview() const { return FIsPreview; }

    // Raises the decoder's errors: "Error while converting RAW file. (n)", "An error occurred invoking
    // DCRAW", and "Can not locate the DCRAW converter. Please re-install this software." when a thumbnail is
    // wanted, no preview was found and there is no decoder. A missing file leaves the bitmap unchanged.
    void LoadFromFile(const std::string& FileName) override;
    // JPEG data (starting FF D8) only; anything else leaves the bitmap as it was.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Runs the decoder on one file, under the RAW lock; nothing without a decoder.
    virtual void ConvertRAW(const std::string& Source, const std::string& Target, TRawSettings* Settings);

private:
    bool FQuickLoad = true;
    bool FHalfSize = false;
    bool FThumbnail = false;
    int FPreviewSize = -1;
    bool FIsPreview = false;
};

class TvxRAWBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxRAWBitmapGr, TvxBitmap32Gr)
public:
    TvxRAWBitmapGr() { SetBitmapClass(TvxRAWBitmap::StaticClass()); }
};

// The decoder: 0 on success with a PPM file (or, with thumbOnly, the camera's thumbnail as the camera
// stored it, JPEG or PPM) at target; otherwise an error code. A picture beyond the size limit is refused
// before the RAW data is read.
int read_raw(const char* source, const char* target, int halfSize, int thumbOnly);
// The size of the picture a full conversion of source gives (from its header, nothing decoded); false when
// the decoder does not read the file.
bool RawPictureSize(const std::string& source, int& width, int& height);

// The decoder's name; empty when it cannot be used (tests set it empty to run without one).
extern std::string RawConverterPath;
// The smallest pixel count the generic embedded-JPEG search accepts (172,800).
extern int RawPreviewMinPixels;
bool RawConverterAvailable();
void RawLock();
void RawUnlock();

// Registers the 25 RAW extensions (.arw ... .mos).
void RegisterRAWFormats();

// The first JPEG embedded in the stream at or after its position that begins with pattern, whose byte size
// lies within minSize..maxSize and whose pixel count within minPixels..maxPixels (maxPixels 0: no upper
// bound); searched up to maxSearch bytes from the start (0: the whole stream). True with the picture in
// bitmap.
bool FindEmbeddedJpeg(TStream* Stream, const std::string& Pattern, int64_t MaxSearch, int64_t MinSize,
                      int64_t MaxSize, int64_t MinPixels, int64_t MaxPixels, TvxBitmap32* Bitmap);

} // namespace zf
