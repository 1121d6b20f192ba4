/*
 * Publishes the save options and manages the two objects they own, the colour settings and the
 * plug-in's byte stream. Both are created in AfterConstruction and freed in BeforeDestruction. The
 * stream is no published property, so storing and copying it each take a step of their own.
 */
#include "effects/save_settings.h"

#include "framework/filer.h"
#include "framework/wide_file.h"
#include "imaging/formats/icc_settings.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TSaveSettings) {
    using T = TSaveSettings;
    c.Property("JPGSaveQuality", &T::JPGSaveQuality, &T::SetJPGSaveQuality);
    c.Property("JPGProgressive", &T::JPGProgressive, &T::SetJPGProgressive);
    c.Property("JPGKeepExif", &T::JPGKeepExif, &T::SetJPGKeepExif);
    c.Property("JPGKeepIPTC", &T::JPGKeepIPTC, &T::SetJPGKeepIPTC);
    c.Property("OutputFormat", &T::OutputFormat, &T::SetOutputFormat).Kind(tkWString);
    c.Property("UseICM", &T::UseICM, &T::SetUseICM);
    c.Property("ICMSettings", &T::ICMSettings, &T::SetICMSettings);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("TifCompression", &T::TifCompression, &T::SetTifCompression);
    c.Property("AllowOverwrite", &T::AllowOverwrite, &T::SetAllowOverwrite);
    c.Property("JPGFileSized", &T::JPGFileSized, &T::SetJPGFileSized);
    c.Property("JPGMaxFileSize", &T::JPGMaxFileSize, &T::SetJPGMaxFileSize);
}

void TSaveSettings::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FICMSettings = Create<TICSSettings>();
    FPluginSettings = Create<TMemoryStream>();
}

void TSaveSettings::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FICMSettings);
    FreeAndNil(FPluginSettings);
}

void TSaveSettings::DefineProperties(TFiler* filer) {
    TCVAObject::DefineProperties(filer);
    DefineMemoryStreamProperty(filer, "PluginSettingsStream", FPluginSettings);
}

void TSaveSettings::Assign(TOMObject* source) {
    TCVAObject::Assign(source);
    auto* other = dynamic_cast<TSaveSettings*>(source);
    if (!other || other == this) return;
    // Clearing first makes an empty source leave an empty stream. The source is rewound so that
    // the copy starts at its first byte, which also moves the source's own position.
    FPluginSettings->Clear();
    other->FPluginSettings->SetPosition(0);
    if (other->FPluginSettings->Size() > 0)
        FPluginSettings->CopyFrom(other->FPluginSettings, other->FPluginSettings->Size());
}

void TSaveSettings::SetICMSettings(TICSSettings* value) {
    // Copies the contents, so the caller keeps its object; null or the object already held changes
    // nothing.
    if (value && value != FICMSettings) FICMSettings->Assign(value);
}

void TSaveSettings::SetFileName(const std::string& value) {
    FFileName = value;
    // During a copy OutputFormat arrives as a value of its own and must not be overwritten from
    // the name. Otherwise "a.tif" gives ".TIF", while "a" keeps the earlier format.
    if (InAssign() || value.find('%') != std::string::npos) return;
    const std::string ext = WideExtractFileExt(value);
    if (!ext.empty()) FOutputFormat = AnsiUpperCase(ext);
}

} // namespace zf
