/*
 * Holds the options of a transfer, such as renaming, resizing, metadata and sign-in data, and
 * keeps them in a file. Construction sets the defaults, and ApplyMethodDefaults adjusts some of
 * them to the chosen method. For loading and storing, the profile itself is lent to a temporary
 * TTransferProfileModel and exchanged for a new one before that model is destroyed. The file name
 * is remembered only after such a run has succeeded.
 */
#include "transfer/framework/transfer_profile.h"

#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "framework/element_tree.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "helpers/files/windows_folders.h"
#include "helpers/system_info.h"
#include "rtl/string_list.h"

namespace zf {

// The properties listed here are the ones that go into the file. The rename settings object is
// left out, since it is rebuilt from RenameMask and RenameUnique.
ZF_PUBLISHED(TTransferProfile) {
    using T = TTransferProfile;
    c.Property("ExcludedXMP", &T::ExcludedXMP, &T::SetExcludedXMP);
    c.Property("RenameMask", &T::RenameMask, &T::SetRenameMask).Kind(tkWString);
    c.Property("RenameUnique", &T::RenameUnique, &T::SetRenameUnique);
    c.Property("ResizeOptions", &T::ResizeOptions, &T::SetResizeOptions);
    c.Property("EachAsNewMessage", &T::EachAsNewMessage, &T::SetEachAsNewMessage);
    c.Property("UseICM", &T::UseICM, &T::SetUseICM);
    c.Property("MailMethod", &T::MailMethod, &T::SetMailMethod);
    c.Property("UseVerify", &T::UseVerify, &T::SetUseVerify);
    c.Property("UsePreviews", &T::UsePreviews, &T::SetUsePreviews);
    c.Property("UseVersions", &T::UseVersions, &T::SetUseVersions);
    c.Property("Sidecars", &T::Sidecars, &T::SetSidecars);
    c.Property("KeepExif", &T::KeepExif, &T::SetKeepExif);
    c.Property("RemoveExif", &T::RemoveExif, &T::SetRemoveExif);
    c.Property("RemoveGPS", &T::RemoveGPS, &T::SetRemoveGPS);
    c.Property("StoreAsVersion", &T::StoreAsVersion, &T::SetStoreAsVersion);
    c.Property("PlaceholderGUID", &T::PlaceholderGUID, &T::SetPlaceholderGUID);
    c.Property("GenerateTags", &T::GenerateTags, &T::SetGenerateTags);
    c.Property("GenerateTagsFromSynonyms", &T::GenerateTagsFromSynonyms, &T::SetGenerateTagsFromSynonyms);
    c.Property("SharpeningLevel", &T::SharpeningLevel, &T::SetSharpeningLevel);
    c.Property("AskAlbum", &T::AskAlbum, &T::SetAskAlbum);
    c.Property("UseRecipe", &T::UseRecipe, &T::SetUseRecipe);
    c.Property("RecipeFileName", &T::RecipeFileName, &T::SetRecipeFileName).Kind(tkWString);
    c.Property("UseCaption", &T::UseCaption, &T::SetUseCaption);
    c.Property("CaptionFileName", &T::CaptionFileName, &T::SetCaptionFileName).Kind(tkWString);
    c.Property("Caption2FileName", &T::Caption2FileName, &T::SetCaption2FileName).Kind(tkWString);
    c.Property("UseWatermark", &T::UseWatermark, &T::SetUseWatermark);
    c.Property("WatermarkFileName", &T::WatermarkFileName, &T::SetWatermarkFileName).Kind(tkWString);
    c.Property("AuthenticateSettings", &T::AuthenticateSettings, &T::SetAuthenticateSettings);
    c.Property("HintText", &T::HintText, &T::SetHintText).Kind(tkWString);
}

// Creates the nested objects that the setters copy into, so it has to run before any of them. The
// resize values are set one by one here because they are this profile's defaults, kept in a
// separate object.
void TTransferProfile::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FExcludedXMP = Create<TStringList>();
    FResizeOptions = Create<TResizeSettings>(nullptr);
    // A profile resizes only when asked to.
    FResizeOptions->SetEnabled(false);
    FResizeOptions->SetWidth(900);
    FResizeOptions->SetHeight(900);
    FResizeOptions->SetWidthDisplayUnit(suPixel);
    FResizeOptions->SetHeightDisplayUnit(suPixel);
    FResizeOptions->SetResolution(200.0);
    FResizeOptions->SetResolutionDisplayUnit(suInch);
    FResizeOptions->SetEnlargeSmallImages(false);
    FResizeOptions->SetProportional(true);
    FResizeOptions->SetMaintainRatio(true);
    FResizeOptions->SetInterpolated(true);
    FResizeOptions->SetFilter(ifHighQuality);
    FAuthenticateSettings = Create<TcvElement>(nullptr);
}

void TTransferProfile::BeforeDestruction() {
    // Still null if RenameSettings was never called; FreeAndNil accepts that.
    FreeAndNil(FRenameSettings);
    FreeAndNil(FExcludedXMP);
    FreeAndNil(FResizeOptions);
    FreeAndNil(FAuthenticateSettings);
    TCVAObject::BeforeDestruction();
}

// Like the two setters below, copies into the profile's own object, so pointers handed out by the
// getter stay valid and the caller keeps its argument.
void TTransferProfile::SetExcludedXMP(TStringList* value) {
    FExcludedXMP->Assign(value);
}
void TTransferProfile::SetResizeOptions(TResizeSettings* value) {
    FResizeOptions->Assign(value);
}
void TTransferProfile::SetAuthenticateSettings(TcvElement* value) {
    FAuthenticateSettings->Assign(value);
}

// Creates the object on first use and writes the current mask and uniqueness into it on each call.
// The profile owns it. Changes made to the returned object do not reach the profile and are
// overwritten by the next call.
TRenameSettings* TTransferProfile::RenameSettings() {
    if (!FRenameSettings) FRenameSettings = Create<TRenameSettings>(nullptr);
    FRenameSettings->SetMask(FRenameMask);
    FRenameSettings->SetUnique(FRenameUnique);
    return FRenameSettings;
}

// Works from FMailMethod, so the method has to be set first. Methods outside both branches change
// nothing.
void TTransferProfile::ApplyMethodDefaults() {
    if (FMailMethod == tmFolder) {
        const std::string pictures = WindowsMyPicturesDir();
        FAuthenticateSettings->SetProp("UserName", Variant(GetLocalMachineName()));
        FAuthenticateSettings->SetProp("Authenticated", Variant(true));
        FAuthenticateSettings->SetProp("AlbumID", Variant(pictures));
        // The trailing delimiter has to go first: "/home/u/Pictures/" has an empty file name,
        // "/home/u/Pictures" gives "Pictures".
        FAuthenticateSettings->SetProp(
            "AlbumName", Variant(WideExtractFileName(WideExcludeTrailingPathDelimiter(pictures))));
    } else if (FMailMethod >= tmFlickr && FMailMethod <= tmSkyvessa) {
        // The range check above relies on the order of the enumerators: a method placed between
        // tmFlickr and tmSkyvessa also gets this mask.
        FRenameMask = "%FileName.jpg";
    }
}

void TTransferProfile::LoadProfile(const std::string& fileName) {
    // A missing file is no error here: the profile keeps its values, its sign-in settings and its
    // file name.
    if (!WideFileExists(fileName)) return;
    auto model = MakeOwned<TTransferProfileModel>(nullptr);
    // The model now reads straight into this profile; the one it was created with is freed at
    // once.
    model->ExchangeProfile(this)->Free();
    // Takes this profile back out of the model, also when Load throws. It is declared after the
    // model and so destroyed before it; in the other order the model's destructor would free the
    // profile that is being loaded.
    struct GiveBack {
        TTransferProfileModel* model;
        ~GiveBack() { model->ExchangeProfile(Create<TTransferProfile>(nullptr)); }
    } giveBack{model.get()};
    // Sign-in keys are free-form, so one that the file lacks would otherwise stay: a "Token" in
    // memory would survive loading a file that has only "AlbumID". If Load then throws, the keys
    // are already gone.
    FAuthenticateSettings->Clear();
    model->Load(fileName, false);
    // Reached only if Load did not throw, so the name stands for a file that was read to its end.
    FFileName = fileName;
}

void TTransferProfile::StoreProfile(const std::string& fileName) {
    auto model = MakeOwned<TTransferProfileModel>(nullptr);
    // If the folder cannot be made, the method returns without an exception and leaves FFileName
    // as it was, which is how a caller can notice.
    if (!WideForceDirectories(WideExtractFilePath(fileName))) return;
    model->ExchangeProfile(this)->Free();
    // The same guard as in LoadProfile: the model must not hold this profile when it is destroyed,
    // whether Save succeeds or throws.
    struct GiveBack {
        TTransferProfileModel* model;
        ~GiveBack() { model->ExchangeProfile(Create<TTransferProfile>(nullptr)); }
    } giveBack{model.get()};
    // A profile keeps the service's access token.
    SaveOwnerOnly(fileName, [&] { model->Save(fileName, false); });
    FFileName = fileName;
}

// The stored file has this single property at its top, with the profile's own properties below it.
ZF_PUBLISHED(TTransferProfileModel) {
    using T = TTransferProfileModel;
    c.Property("Profile", &T::Profile, &T::SetProfile);
}

// Starts with a profile of its own, so that SetProfile and ExchangeProfile find one in place.
TTransferProfileModel::TTransferProfileModel(TComponent* owner) : TXOMModel(owner) {
    FProfile = Create<TTransferProfile>(nullptr);
}

TTransferProfileModel::~TTransferProfileModel() {
    FreeAndNil(FProfile);
}

void TTransferProfileModel::SetProfile(TTransferProfile* value) {
    FProfile->Assign(value);
}

// Swaps pointers without freeing: the model's destructor will free the profile passed in unless it
// is exchanged again, and the caller becomes responsible for the returned one.
TTransferProfile* TTransferProfileModel::ExchangeProfile(TTransferProfile* profile) {
    TTransferProfile* previous = FProfile;
    FProfile = profile;
    return previous;
}

} // namespace zf
