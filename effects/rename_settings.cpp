#include "effects/rename_settings.h"

#include "rtl/string_list.h"

namespace zf {

ZF_PUBLISHED(TRenameSettings) {
    using T = TRenameSettings;
    c.Property("Unique", &T::Unique, &T::SetUnique);
    c.Property("NumberLength", &T::NumberLength, &T::SetNumberLength);
    c.Property("NumberOffset", &T::NumberOffset, &T::SetNumberOffset);
    c.Property("Mask", &T::Mask, &T::SetMask).Kind(tkWString);
    c.Property("CaseSetting", &T::CaseSetting, &T::SetCaseSetting);
    c.Property("RenameVersions", &T::RenameVersions, &T::SetRenameVersions);
    c.Property("InvalidCharReplacement", &T::InvalidCharReplacement, &T::SetInvalidCharReplacement)
        .Kind(tkWString);
    c.Property("ReplaceInvalids", &T::ReplaceInvalids, &T::SetReplaceInvalids);
    c.Property("SampleLength", &T::SampleLength, &T::SetSampleLength);
    c.Property("SampleIndex", &T::SampleIndex, &T::SetSampleIndex);
}

void TRenameSettings::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FValueCache = Create<TStringList>();
}

void TRenameSettings::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FValueCache);
}

void TRenameSettings::Assign(TOMObject* source) {
    TCVAObject::Assign(source);
    auto* other = dynamic_cast<TRenameSettings*>(source);
    if (!other || other == this) return;
    FValueCache->Assign(other->FValueCache);
    FCacheNumber = other->FCacheNumber;
}

} // namespace zf
