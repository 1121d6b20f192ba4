#pragma once
// The rules that group the files of one shot as versions of one picture: a scope mask over file names, the
// rule for the main version and one rule per version placeholder of the catalog.

#include <cstdint>
#include <string>

#include "framework/xom_class.h"

namespace zf {

enum TVersionMatchingType : uint8_t {
    aphmFirstVersion, aphmFirstJPG, aphmFirstRAW, aphmFirstJPG_then_RAW, aphmFirstRAW_then_JPG, aphmCustomMask,
    aphmNone
};
ZF_ENUM_NAMES(TVersionMatchingType, "aphmFirstVersion", "aphmFirstJPG", "aphmFirstRAW", "aphmFirstJPG_then_RAW",
              "aphmFirstRAW_then_JPG", "aphmCustomMask", "aphmNone")

class TVersionPlaceHolderMatching : public TXOMObject {
    ZF_CLASS(TVersionPlaceHolderMatching, TXOMObject)
public:
    explicit TVersionPlaceHolderMatching(TCollection* collection = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& value) { FMask = value; }
    TVersionMatchingType MatchingType() const { return FMatchingType; }
    void SetMatchingType(TVersionMatchingType value) { FMatchingType = value; }
    const std::string& PlaceHolderGUID() const { return FPlaceHolderGUID; }
    void SetPlaceHolderGUID(const std::string& value) { FPlaceHolderGUID = value; }

private:
    bool FEnabled = true;
    std::string FMask = "*.*";
    TVersionMatchingType FMatchingType = aphmFirstVersion;
    std::string FPlaceHolderGUID;
};

class TVersionPlaceHolderMatchings : public TXOMClass {
    ZF_CLASS(TVersionPlaceHolderMatchings, TXOMClass)
public:
    explicit TVersionPlaceHolderMatchings(TPersistent* owner = nullptr, const std::string& name = "");
    TVersionPlaceHolderMatching* Items(int index) const override;
    // The first rule of that placeholder GUID (compared exactly); none when absent.
    virtual TVersionPlaceHolderMatching* MatchingForPlaceHolder(const std::string& guid) const;
    // Some rule is enabled and matches at all.
    bool HasDetectablePlaceHolders() const;
};

class TVersionMatchSettings : public TXOMObject {
    ZF_CLASS(TVersionMatchSettings, TXOMObject)
public:
    explicit TVersionMatchSettings(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& ScopeMask() const { return FScopeMask; }
    void SetScopeMask(const std::string& value) { FScopeMask = value; }
    TVersionPlaceHolderMatching* MainVersionMatching() const { return FMainVersionMatching; }
    void SetMainVersionMatching(TVersionPlaceHolderMatching* value) { FMainVersionMatching->Assign(value); }
    TVersionPlaceHolderMatchings* PlaceHolderMatchings() const { return FPlaceHolderMatchings; }
    void SetPlaceHolderMatchings(TVersionPlaceHolderMatchings* value) { FPlaceHolderMatchings->Assign(value); }

    virtual TVersionPlaceHolderMatching* MatchingForPlaceHolder(const std::string& guid) const;
    // The rule of that placeholder, made when there is none; its type set, its mask set unless mask is empty.
    virtual TVersionPlaceHolderMatching* AddMatching(const std::string& guid, TVersionMatchingType matchingType,
                                                     const std::string& mask);

private:
    std::string FScopeMask = "%FileName*.*";
    TVersionPlaceHolderMatching* FMainVersionMatching = nullptr;
    TVersionPlaceHolderMatchings* FPlaceHolderMatchings = nullptr;
};

} // namespace zf
