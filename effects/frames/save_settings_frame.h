#pragma once
// TfraSaveSettings: the dialog of an editing step's output: the file format (the extension of the step's
// file name follows it), the JPEG quality, the TIFF compression and whether metadata is kept.

#include <string>
#include <vector>

#include "controls/frame_form.h"

namespace zf {

class TSaveSettings;
class TvxCheckBox;
class TvxLayout;
class TvxPopupBox;

class TfraSaveSettings : public TvxSceneForm {
    ZF_CLASS(TfraSaveSettings, TvxSceneForm)
public:
    explicit TfraSaveSettings(TComponent* AOwner = nullptr);
    // Creates Settings and the format menu.
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TModalResult ShowModal() override;

    void FormShow();
    void SettingsToControls();
    void UpdateLayouts();
    // The extension (".TIF") of each item of cmbFormat, in the menu's order.
    const std::vector<std::string>& FormatExtensions() const { return FExtensions; }
    // The file name with its extension replaced by Extension, in the letter case of the old one.
    static std::string ReplaceExtension(const std::string& FileName, const std::string& Extension);

    TSaveSettings* Settings() const { return FSettings; }
    bool Updating() const { return FUpdating; }

    TvxPopupBox* cmbFormat = nullptr;
    TvxLayout* loJPG = nullptr;
    TvxPopupBox* cmbJPGQuality = nullptr;
    TvxCheckBox* cbJPGKeepExif = nullptr;
    TvxLayout* loTIF = nullptr;
    TvxPopupBox* cmbTIFCompress = nullptr;
    TvxCheckBox* cbTIFKeepExif = nullptr;

private:
    void BuildFormatMenu();
    void cmbFormatChange();
    void cmbJPGQualityChanged();
    void cmbTIFCompressChange();
    void KeepExifChange(TvxCheckBox* Box, TvxCheckBox* Other);

    TSaveSettings* FSettings = nullptr; // owned
    std::vector<std::string> FExtensions;
    bool FUpdating = false;
};

} // namespace zf
