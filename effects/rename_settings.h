#pragma once
// TRenameSettings: a rename rule, a file-name mask with macros, numbering, letter case and the handling of
// characters that file names may not contain, with the values mask expansion keeps from picture to picture
// (counters and the like). TRenameSettingsGroup holds named rules, TRenameSettingsModel stores them.

#include <string>

#include "framework/xom_model.h"
#include "model/model_base.h"
#include "rtl/enum_info.h"

namespace zf {

class TStringList;

enum TCaseSetting { csAsIs, csUpperCase, csLowerCase, csInitCap };
ZF_ENUM_NAMES(TCaseSetting, "csAsIs", "csUpperCase", "csLowerCase", "csInitCap")

class TRenameSettings : public TCVAObject {
    ZF_CLASS(TRenameSettings, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TCVAObject::Assign;
    // The published values, and from another rule also the value cache and its number.
    void Assign(TOMObject* source) override;

    bool Unique() const { return FUnique; }
    void SetUnique(bool v) { FUnique = v; }
    int32_t NumberLength() const { return FNumberLength; }
    void SetNumberLength(int32_t v) { FNumberLength = v; }
    int32_t NumberOffset() const { return FNumberOffset; }
    // The running number starts at 1 at the least.
    void SetNumberOffset(int32_t v) { FNumberOffset = v <= 0 ? 1 : v; }
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& v) { FMask = v; }
    TCaseSetting CaseSetting() const { return FCaseSetting; }
    void SetCaseSetting(TCaseSetting v) { FCaseSetting = v; }
    bool RenameVersions() const { return FRenameVersions; }
    void SetRenameVersions(bool v) { FRenameVersions = v; }
    const std::string& InvalidCharReplacement() const { return FInvalidCharReplacement; }
    void SetInvalidCharReplacement(const std::string& v) { FInvalidCharReplacement = v; }
    bool ReplaceInvalids() const { return FReplaceInvalids; }
    void SetReplaceInvalids(bool v) { FReplaceInvalids = v; }
    int32_t SampleLength() const { return FSampleLength; }
    void SetSampleLength(int32_t v) { FSampleLength = v; }
    int32_t SampleIndex() const { return FSampleIndex; }
    void SetSampleIndex(int32_t v) { FSampleIndex = v; }

    // The value cache of mask expansion: the rename command hands a copy to each expansion and keeps what
    // it returns, so that values carry from picture to picture. Not stored with the rule.
    TStringList* ValueCache() const { return FValueCache; }
    int32_t CacheNumber() const { return FCacheNumber; }
    void SetCacheNumber(int32_t v) { FCacheNumber = v; }

    // name in the letter case of CaseSetting (csInitCap: every word starts upper case).
    void HandleCase(const std::string& name, std::string& result) const;
    // A path with every part trimmed of blanks and control characters, empty parts dropped and the
    // characters * | \ / : " < > ? inside a part made InvalidCharReplacement. Both "/" and "\" delimit; the
    // result uses "/". A root "/" or a share "//server/share" stays in front; a relative path stays relative.
    void HandleInvalidCharacters(const std::string& name, std::string& result) const;
    // Mask := the file's lines, each followed by a line break; false (and Mask unchanged) for an empty
    // name or a missing folder or file.
    bool LoadMaskFromFile(const std::string& fileName);

private:
    bool FUnique = true;
    int32_t FNumberLength = 0;
    int32_t FNumberOffset = 0;
    std::string FMask = "%FileName.%FileExtension";
    TStringList* FValueCache = nullptr; // owned
    int32_t FCacheNumber = 0;
    TCaseSetting FCaseSetting = csAsIs;
    bool FRenameVersions = false;
    std::string FInvalidCharReplacement = "_";
    bool FReplaceInvalids = true;
    int32_t FSampleLength = 0;
    int32_t FSampleIndex = -1;
};

class TRenameSettingsGroup : public TCVAClass {
    ZF_CLASS(TRenameSettingsGroup, TCVAClass)
public:
    explicit TRenameSettingsGroup(TPersistent* owner = nullptr, const std::string& name = "");
    TRenameSettings* Items(int index) const override;
    // The first rule of that name, letter case ignored; nullptr when none.
    TRenameSettings* FindRule(const std::string& name) const;
};

class TRenameSettingsModel : public TXOMModel {
    ZF_CLASS(TRenameSettingsModel, TXOMModel)
public:
    explicit TRenameSettingsModel(TComponent* owner = nullptr);
    ~TRenameSettingsModel() override;
    TRenameSettingsGroup* Settings() const { return FSettings; }
    void SetSettings(TRenameSettingsGroup* value) { FSettings->Assign(value); }

private:
    TRenameSettingsGroup* FSettings = nullptr;
};

} // namespace zf
