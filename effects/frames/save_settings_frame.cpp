/*
 * Edits a TSaveSettings that the form creates and frees itself. Construction builds the controls
 * and then fills the format menu from the supported extensions that can be saved; ShowModal loads
 * the settings into the controls before the dialog opens. From then on each handler writes its
 * change straight into the settings, unless FUpdating shows that code is filling the controls.
 * FExtensions runs parallel to the items of cmbFormat, so a menu index leads directly to an
 * extension.
 */
#include "effects/frames/save_settings_frame.h"

#include <algorithm>
#include <cctype>

#include "effects/frames/frame_builder.h"
#include "effects/save_settings.h"
#include "framework/wide_file.h"
#include "framework/translation.h"
#include "imaging/bitmap_formats.h"
#include "model/model_unit.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraSaveSettings)

namespace {

// In the order of the items of cmbJPGQuality: item 2, "Good", stores 85. A new step also needs a
// case in SettingsToControls and a higher limit in cmbJPGQualityChanged.
constexpr int QualityValues[] = {100, 95, 85, 75, 65};
// In the order of the items of cmbTIFCompress; SettingsToControls holds the reverse mapping.
constexpr TTiffCompression Compressions[] = {tcNone, tcZLib, tcLZW};

bool AnyOf(const std::string& Value, std::initializer_list<const char*> Names) {
    return std::any_of(Names.begin(), Names.end(), [&](const char* name) { return SameText(Value, name); });
}

} // namespace

TfraSaveSettings::TfraSaveSettings(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraSaveSettings::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    const TFrameBuilder b = SetUpSettingsFrame(this, "fraSaveSettings", "Save Settings...", 420, 190);
    SetPosition(poScreenCenter);

    b.Label(TranslateText("Output format"), 14, 14, 150);
    cmbFormat = b.Popup(170, 12, 230, {}, [this] { cmbFormatChange(); });

    // Shares its place with loTIF; UpdateLayouts shows one of the two or neither.
    loJPG = b.Layout(0, 46, 420, 70);
    const TFrameBuilder jpg = b.In(loJPG);
    jpg.Label(TranslateText("JPG Save Quality"), 14, 2, 150);
    cmbJPGQuality = jpg.Popup(170, 0, 230,
                              {"Best (100%)", "Excellent (95%)", "Good (85%)", "Average (75%)", "Poor (65%)"},
                              [this] { cmbJPGQualityChanged(); });
    // The lambda reads cbTIFKeepExif when it runs, not here, so that box can be created further
    // down.
    cbJPGKeepExif = jpg.Check(TranslateText("Keep metadata in the file"), 170, 34, 230,
                              [this] { KeepExifChange(cbJPGKeepExif, cbTIFKeepExif); });

    loTIF = b.Layout(0, 46, 420, 70);
    const TFrameBuilder tif = b.In(loTIF);
    tif.Label(TranslateText("TIF Compression"), 14, 2, 150);
    cmbTIFCompress = tif.Popup(170, 0, 230, {"None", "Z-Lib", "LZW"}, [this] { cmbTIFCompressChange(); });
    cbTIFKeepExif = tif.Check(TranslateText("Keep metadata in the file"), 170, 34, 230,
                              [this] { KeepExifChange(cbTIFKeepExif, cbJPGKeepExif); });

    FSettings = Create<TSaveSettings>();
    BuildFormatMenu();
}

void TfraSaveSettings::BeforeDestruction() {
    if (FSettings) FSettings->Free();
    FSettings = nullptr;
    TvxSceneForm::BeforeDestruction();
}

void TfraSaveSettings::BuildFormatMenu() {
    // Without either list the menu stays empty and no format can be chosen.
    if (!SupportedExtensions || !vxBitmapFormats) return;
    for (int i = 0; i < SupportedExtensions->Count(); ++i) {
        const std::string ext = SupportedExtensions->Strings(i);
        // The check takes a file name, so the bare extension gets a dummy stem, as in "test.tif".
        if (!IsSaveableImageFile("test" + ext)) continue;
        TvxBitmapFormat* format = vxBitmapFormats->FindExtension(ext);
        if (!format) continue;
        // Title and extension are added together, after both checks, which keeps the two lists in
        // step.
        cmbFormat->Items()->Add(format->Title());
        FExtensions.push_back(ext);
    }
}

TModalResult TfraSaveSettings::ShowModal() {
    // The controls must be loaded first, because the inherited call returns only when the dialog
    // has closed.
    FormShow();
    return TvxSceneForm::ShowModal();
}

void TfraSaveSettings::FormShow() { SettingsToControls(); }

void TfraSaveSettings::SettingsToControls() {
    WithFlag(FUpdating, [this] {
        int format = -1;
        for (size_t i = 0; i < FExtensions.size() && format < 0; ++i)
            if (SameText(FExtensions[i], FSettings->OutputFormat())) format = static_cast<int>(i);
        // An output format that is not in the menu leaves -1, nothing selected; the setting itself
        // is not touched.
        cmbFormat->SetItemIndex(format);
        const TTiffCompression compression = FSettings->TifCompression();
        // A compression other than Z-Lib or LZW shows as "None" but stays in the settings until an
        // item is chosen.
        cmbTIFCompress->SetItemIndex(compression == tcZLib ? 1 : compression == tcLZW ? 2 : 0);
        // Both boxes show the same setting; there is no separate one for TIFF here.
        cbTIFKeepExif->SetIsChecked(FSettings->JPGKeepExif());
        cbJPGKeepExif->SetIsChecked(FSettings->JPGKeepExif());
        // A quality between the steps shows as "Excellent" but is kept until another is chosen.
        int quality = 1;
        switch (FSettings->JPGSaveQuality()) {
        case 100: quality = 0; break;
        case 85: quality = 2; break;
        case 75: quality = 3; break;
        case 65: quality = 4; break;
        default: break;
        }
        cmbJPGQuality->SetItemIndex(quality);
        UpdateLayouts();
    });
}

// Goes by the stored output format, not the menu, so the setting has to be written first. The
// comparison ignores case, and any other format, such as ".png", hides both layouts.
void TfraSaveSettings::UpdateLayouts() {
    const std::string& format = FSettings->OutputFormat();
    loTIF->SetVisible(AnyOf(format, {".tif", ".tiff"}));
    loJPG->SetVisible(AnyOf(format, {".jpg", ".jpeg", ".jpe", ".thm"}));
}

// With ".tif" as Extension, "a.jpg" becomes "a.tif" and "A.JPG" becomes "A.TIF". An old extension
// in mixed case, as in "a.Jpg", takes Extension just as it was passed, and a name without an
// extension comes back unchanged.
std::string TfraSaveSettings::ReplaceExtension(const std::string& FileName, const std::string& Extension) {
    const std::string old = WideExtractFileExt(FileName);
    if (old.empty()) return FileName;
    // The unsigned char parameter matters: islower and isupper are undefined for negative values,
    // which bytes of non-ASCII text can have as plain char.
    const bool hasLower = std::any_of(old.begin(), old.end(), [](unsigned char c) { return std::islower(c); });
    const bool hasUpper = std::any_of(old.begin(), old.end(), [](unsigned char c) { return std::isupper(c); });
    std::string ext = Extension;
    if (!hasUpper) ext = LowerCase(Extension); // no letters counts as lower case
    else if (!hasLower) ext = UpperCase(Extension);
    return FileName.substr(0, FileName.size() - old.size()) + ext;
}

void TfraSaveSettings::cmbFormatChange() {
    if (FUpdating) return;
    const int index = cmbFormat->ItemIndex();
    // Rejects -1, no selection, before it is used as an index into FExtensions.
    if (index < 0 || index >= static_cast<int>(FExtensions.size())) return;
    FSettings->SetOutputFormat(FExtensions[index]);
    if (!WideExtractFileExt(FSettings->FileName()).empty())
        FSettings->SetFileName(ReplaceExtension(FSettings->FileName(), FExtensions[index]));
    UpdateLayouts();
}

void TfraSaveSettings::cmbJPGQualityChanged() {
    if (FUpdating) return;
    const int index = cmbJPGQuality->ItemIndex();
    if (index >= 0 && index < 5) FSettings->SetJPGSaveQuality(QualityValues[index]);
}

void TfraSaveSettings::cmbTIFCompressChange() {
    if (FUpdating) return;
    const int index = cmbTIFCompress->ItemIndex();
    if (index >= 0 && index < 3) FSettings->SetTifCompression(Compressions[index]);
}

void TfraSaveSettings::KeepExifChange(TvxCheckBox* Box, TvxCheckBox* Other) {
    if (FUpdating) return;
    const bool keep = Box->IsChecked();
    // The other layout's box follows, so the choice survives a change of format. The flag makes
    // its handler return at once instead of calling back here.
    WithFlag(FUpdating, [&] { Other->SetIsChecked(keep); });
    // One tick drives both kinds of metadata, so Exif and IPTC are kept or dropped together.
    FSettings->SetJPGKeepExif(keep);
    FSettings->SetJPGKeepIPTC(keep);
}

} // namespace zf
