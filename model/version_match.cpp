#include "model/version_match.h"

#include "helpers/guids.h"

namespace zf {

ZF_PUBLISHED(TVersionPlaceHolderMatching) {
    using T = TVersionPlaceHolderMatching;
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("Mask", &T::Mask, &T::SetMask).Kind(tkWString);
    c.Property("MatchingType", &T::MatchingType, &T::SetMatchingType);
    c.Property("PlaceHolderGUID", &T::PlaceHolderGUID, &T::SetPlaceHolderGUID);
}
ZF_IMPLEMENT_CLASS(TVersionPlaceHolderMatchings)
ZF_PUBLISHED(TVersionMatchSettings) {
    using T = TVersionMatchSettings;
    c.Property("ScopeMask", &T::ScopeMask, &T::SetScopeMask).Kind(tkWString);
    c.Property("MainVersionMatching", &T::MainVersionMatching, &T::SetMainVersionMatching);
    c.Property("PlaceHolderMatchings", &T::PlaceHolderMatchings, &T::SetPlaceHolderMatchings);
}

TVersionPlaceHolderMatching::TVersionPlaceHolderMatching(TCollection* collection)
    : TXOMObject(collection), FPlaceHolderGUID(NewGUID(false)) {}

TVersionPlaceHolderMatchings::TVersionPlaceHolderMatchings(TPersistent* owner, const std::string& name)
    : TXOMClass(TVersionPlaceHolderMatching::StaticClass(), owner, name) {}

TVersionPlaceHolderMatching* TVersionPlaceHolderMatchings::Items(int index) const {
    return static_cast<TVersionPlaceHolderMatching*>(TXOMClass::Items(index));
}

TVersionPlaceHolderMatching* TVersionPlaceHolderMatchings::MatchingForPlaceHolder(const std::string& guid) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PlaceHolderGUID() == guid) return Items(i);
    return nullptr;
}

bool TVersionPlaceHolderMatchings::HasDetectablePlaceHolders() const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Enabled() && Items(i)->MatchingType() != aphmNone) return true;
    return false;
}

TVersionMatchSettings::TVersionMatchSettings(TCollection* collection) : TXOMObject(collection) {}

void TVersionMatchSettings::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FMainVersionMatching = Create<TVersionPlaceHolderMatching>();
    FPlaceHolderMatchings = Create<TVersionPlaceHolderMatchings>();
}

void TVersionMatchSettings::BeforeDestruction() {
    FreeAndNil(FPlaceHolderMatchings);
    FreeAndNil(FMainVersionMatching);
    TXOMObject::BeforeDestruction();
}

TVersionPlaceHolderMatching* TVersionMatchSettings::MatchingForPlaceHolder(const std::string& guid) const {
    return FPlaceHolderMatchings->MatchingForPlaceHolder(guid);
}

TVersionPlaceHolderMatching* TVersionMatchSettings::AddMatching(const std::string& guid,
                                                                TVersionMatchingType matchingType,
                                                                const std::string& mask) {
    TVersionPlaceHolderMatching* rule = MatchingForPlaceHolder(guid);
    if (!rule) {
        rule = static_cast<TVersionPlaceHolderMatching*>(FPlaceHolderMatchings->Add());
        rule->SetPlaceHolderGUID(guid);
    }
    rule->SetMatchingType(matchingType);
    if (!mask.empty()) rule->SetMask(mask);
    return rule;
}

} // namespace zf
