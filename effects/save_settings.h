#pragma once
// TSaveSettings: how an edited picture is written out: the file type, JPEG quality and size limit, TIFF
// compression, colour management, overwriting, and the opaque settings of a format plug-in.

#include <cstdint>
#include <string>

#include "model/model_base.h"
#include "rtl/enum_info.h"

namespace zf {

class TFiler;
class TICSSettings;
class TMemoryStream;

enum TTiffCompression { tcNone, tcPackbits, tcGroup3_1d, tcGroup3_2d, tcGroup4, tcZLib, tcJPEG, tcLZW };
ZF_ENUM_NAMES(TTiffCompression, "tcNone", "tcPackbits", "tcGroup3_1d", "tcGroup3_2d", "tcGroup4", "tcZLib",
              "tcJPEG", "tcLZW")

class TSaveSettings : public TCVAObject {
    ZF_CLASS(TSaveSettings, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TCVAObject::Assign;
    // The published values, and from other save settings also the plug-in settings' bytes.
    void Assign(TOMObject* source) override;

    int32_t JPGSaveQuality() const { return FJPGSaveQuality; }
    void SetJPGSaveQuality(int32_t v) { FJPGSaveQuality = v; }
    bool JPGProgressive() const { return FJPGProgressive; }
    void SetJPGProgressive(bool v) { FJPGProgressive = v; }
    bool JPGKeepExif() const { return FJPGKeepExif; }
    void SetJPGKeepExif(bool v) { FJPGKeepExif = v; }
    bool JPGKeepIPTC() const { return FJPGKeepIPTC; }
    void SetJPGKeepIPTC(bool v) { FJPGKeepIPTC = v; }
    // The file type as an upper-case extension with its dot.
    const std::string& OutputFormat() const { return FOutputFormat; }
    void SetOutputFormat(const std::string& v) { FOutputFormat = v; }
    bool UseICM() const { return FUseICM; }
    void SetUseICM(bool v) { FUseICM = v; }
    TICSSettings* ICMSettings() const { return FICMSettings; }
    void SetICMSettings(TICSSettings* value);
    const std::string& FileName() const { return FFileName; }
    // A plain name (no "%" of a mask) outside a copy also sets OutputFormat from its extension.
    void SetFileName(const std::string& value);
    // The file whose metadata a save carries over; neither stored nor copied.
    const std::string& SourceFileName() const { return FSourceFileName; }
    void SetSourceFileName(const std::string& v) { FSourceFileName = v; }
    TTiffCompression TifCompression() const { return FTifCompression; }
    void SetTifCompression(TTiffCompression v) { FTifCompression = v; }
    bool AllowOverwrite() const { return FAllowOverwrite; }
    void SetAllowOverwrite(bool v) { FAllowOverwrite = v; }
    bool JPGFileSized() const { return FJPGFileSized; }
    void SetJPGFileSized(bool v) { FJPGFileSized = v; }
    uint32_t JPGMaxFileSize() const { return FJPGMaxFileSize; }
    void SetJPGMaxFileSize(uint32_t v) { FJPGMaxFileSize = v; }
    // The settings of a format plug-in, kept as they came; stored as "PluginSettingsStream".
    TMemoryStream* PluginSettingsStream() const { return FPluginSettings; }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    int32_t FJPGSaveQuality = 95;
    bool FJPGProgressive = false;
    bool FJPGKeepExif = true;
    bool FJPGKeepIPTC = true;
    std::string FOutputFormat = ".JPG";
    bool FUseICM = false;
    TICSSettings* FICMSettings = nullptr; // owned
    std::string FFileName;
    std::string FSourceFileName;
    TTiffCompression FTifCompression = tcLZW;
    bool FAllowOverwrite = false;
    bool FJPGFileSized = false;
    uint32_t FJPGMaxFileSize = 204800;
    TMemoryStream* FPluginSettings = nullptr; // owned
};

} // namespace zf
