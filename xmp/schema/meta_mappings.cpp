/*
 * Ties image fields to metadata fields in an ordered list and finds a mapping by its image field.
 * The list owns the order and decides which duplicate wins; the cache is an index derived from it,
 * filled by the first look-up that sees differing counts. The model wraps one such list and
 * publishes it as a property.
 */
#include "xmp/schema/meta_mappings.h"

namespace zf {

ZF_PUBLISHED(TImageMetaMapping) {
    using T = TImageMetaMapping;
    c.Property("ImageField", &T::ImageField, &T::SetImageField);
    c.Property("NameSpace", &T::NameSpace, &T::SetNameSpace);
    c.Property("MetaField", &T::MetaField, &T::SetMetaField);
}
ZF_IMPLEMENT_CLASS(TImageMetaSearchCache)
ZF_IMPLEMENT_CLASS(TImageMetaMappings)
ZF_PUBLISHED(TImageMetaMappingModel) {
    c.Property("Mappings", &TImageMetaMappingModel::Mappings, &TImageMetaMappingModel::SetMappings);
}

TImageMetaMappings::TImageMetaMappings(TPersistent* owner, const std::string& name)
    : TXOMClass(TImageMetaMapping::StaticClass(), owner, name) {}

void TImageMetaMappings::AfterConstruction() {
    TXOMClass::AfterConstruction();
    if (!FCache) {
        FCache = Create<TImageMetaSearchCache>();
        FCache->SetHashed(true);
    }
}

void TImageMetaMappings::BeforeDestruction() {
    TXOMClass::BeforeDestruction();
    FreeAndNil(FCache);
}

TImageMetaMapping* TImageMetaMappings::AddMapping(const std::string& imageField, const std::string& nameSpace,
                                                  const std::string& metaField) {
    auto* m = static_cast<TImageMetaMapping*>(Add());
    m->SetImageField(imageField);
    m->SetNameSpace(nameSpace);
    m->SetMetaField(metaField);
    // An empty cache makes the counts differ, say 0 against 5, so the next look-up rebuilds it
    // with the new mapping included.
    FCache->Clear();
    return m;
}

// With image fields A, B, A the entries go in as mappings 2, 1, 0, so a look-up of A ends at
// mapping 0.
void TImageMetaMappings::RebuildCache() {
    FCache->SetHashed(false);
    FCache->Clear();
    // The hash index keeps the last entry of a text, and the first mapping of a field must win: added last.
    for (int i = Count() - 1; i >= 0; --i) FCache->AddObject(Items(i)->ImageField(), Items(i));
    FCache->SetHashed(true);
    FCache->SetCaseSensitive(true);
}

// Not a plain read: it may refill the cache first. The result points at the list's own mapping,
// not at a copy.
TImageMetaMapping* TImageMetaMappings::FindByImageField(const std::string& imageField) {
    if (FCache->Count() != Count()) RebuildCache();
    int i = FCache->IndexOf(imageField);
    return i >= 0 ? static_cast<TImageMetaMapping*>(FCache->Objects(i)) : nullptr;
}

TImageMetaMappingModel::TImageMetaMappingModel(TComponent* owner)
    : TXOMModel(owner), FMappings(Create<TImageMetaMappings>(this, "Mappings")) {}

TImageMetaMappingModel::~TImageMetaMappingModel() { FreeAndNil(FMappings); }

} // namespace zf
