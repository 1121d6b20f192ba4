#pragma once
// TRenameSettings: a rename rule, a file-name mask with macros, numbering, letter case and the handling of
// characters that file names may not contain, with the values mask expansion keeps from picture to picture
// (counters and the like). Applying a rule follows with the rename command.

#include <string>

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

} // namespace zf
