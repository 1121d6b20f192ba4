#pragma once
// TTransferProfile: the stored recipe of one way of sending pictures (the method, how each picture is
// prepared, and a web service's sign-in and album state), kept as the component stream of a
// TTransferProfileModel in a file of the caller's choice.

#include <string>

#include "framework/xom_model.h"
#include "model/model_base.h"
#include "rtl/enum_info.h"

namespace zf {

class TcvElement;
class TRenameSettings;
class TResizeSettings;
class TStringList;

enum TTransferMethod {
    tmMAPI,
    tmSMTP,
    tmExternal,
    tmFTP,
    tmFolder,
    tmFlickr,
    tmSmugMug,
    tmZenfolio,
    tmPicasa,
    tmFacebook,
    tmSkyvessa,
    tmChoose
};
ZF_ENUM_NAMES(TTransferMethod, "tmMAPI", "tmSMTP", "tmExternal", "tmFTP", "tmFolder", "tmFlickr", "tmSmugMug",
              "tmZenfolio", "tmPicasa", "tmFacebook", "tmSkyvessa", "tmChoose")

class TTransferProfile : public TCVAObject {
    ZF_CLASS(TTransferProfile, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Made on first use and kept; each call brings RenameMask and RenameUnique into it. Not the caller's.
    TRenameSettings* RenameSettings();
    virtual void ApplyMethodDefaults();
    // A missing file changes nothing; sign-in keys the file does not hold do not survive.
    void LoadProfile(const std::string& fileName);
    // Nothing is written when the folder cannot be made.
    void StoreProfile(const std::string& fileName);
    const std::string& ProfileFileName() const { return FFileName; }

    // clang-format off
#define ZF_PROFILE_VALUE(Type, Name, Init)                 \
public:                                                    \
    Type Name() const { return F##Name; }                  \
    void Set##Name(Type value) { F##Name = value; }        \
                                                           \
private:                                                   \
    Type F##Name = Init;
#define ZF_PROFILE_TEXT(Name)                                      \
public:                                                            \
    const std::string& Name() const { return F##Name; }            \
    void Set##Name(const std::string& value) { F##Name = value; }  \
                                                                   \
private:                                                           \
    std::string F##Name;

public:
    TStringList* ExcludedXMP() const { return FExcludedXMP; }
    void SetExcludedXMP(TStringList* value);
    const std::string& RenameMask() const { return FRenameMask; }
    void SetRenameMask(const std::string& value) { FRenameMask = value; }
    ZF_PROFILE_VALUE(bool, RenameUnique, true)
public:
    TResizeSettings* ResizeOptions() const { return FResizeOptions; }
    void SetResizeOptions(TResizeSettings* value);
    ZF_PROFILE_VALUE(bool, EachAsNewMessage, false)
    ZF_PROFILE_VALUE(bool, UseICM, true)
    ZF_PROFILE_VALUE(TTransferMethod, MailMethod, tmMAPI)
    ZF_PROFILE_VALUE(bool, UseVerify, true)
    ZF_PROFILE_VALUE(bool, UsePreviews, false)
    ZF_PROFILE_VALUE(bool, UseVersions, false)
    ZF_PROFILE_VALUE(bool, Sidecars, true)
    ZF_PROFILE_VALUE(bool, KeepExif, false)
    ZF_PROFILE_VALUE(bool, RemoveExif, false)
    ZF_PROFILE_VALUE(bool, RemoveGPS, false)
    ZF_PROFILE_VALUE(bool, StoreAsVersion, false)
    ZF_PROFILE_TEXT(PlaceholderGUID)
    ZF_PROFILE_VALUE(bool, GenerateTags, true)
    ZF_PROFILE_VALUE(bool, GenerateTagsFromSynonyms, false)
    ZF_PROFILE_VALUE(int32_t, SharpeningLevel, 0)
    ZF_PROFILE_VALUE(bool, AskAlbum, true)
    ZF_PROFILE_VALUE(bool, UseRecipe, false)
    ZF_PROFILE_TEXT(RecipeFileName)
    ZF_PROFILE_VALUE(bool, UseCaption, false)
    ZF_PROFILE_TEXT(CaptionFileName)
    ZF_PROFILE_TEXT(Caption2FileName)
    ZF_PROFILE_VALUE(bool, UseWatermark, false)
    ZF_PROFILE_TEXT(WatermarkFileName)
public:
    TcvElement* AuthenticateSettings() const { return FAuthenticateSettings; }
    void SetAuthenticateSettings(TcvElement* value);
    ZF_PROFILE_TEXT(HintText)
#undef ZF_PROFILE_VALUE
#undef ZF_PROFILE_TEXT
    // clang-format on

private:
    TStringList* FExcludedXMP = nullptr;
    std::string FRenameMask = "%FileName.%FileExtension";
    TResizeSettings* FResizeOptions = nullptr;
    TcvElement* FAuthenticateSettings = nullptr;
    std::string FFileName;
    TRenameSettings* FRenameSettings = nullptr;
};

class TTransferProfileModel : public TXOMModel {
    ZF_CLASS(TTransferProfileModel, TXOMModel)
public:
    explicit TTransferProfileModel(TComponent* owner = nullptr);
    ~TTransferProfileModel() override;
    TTransferProfile* Profile() const { return FProfile; }
    void SetProfile(TTransferProfile* value);
    // Puts profile in place of the model's own and returns the one it held; the caller owns that one.
    TTransferProfile* ExchangeProfile(TTransferProfile* profile);

private:
    TTransferProfile* FProfile = nullptr;
};

} // namespace zf
