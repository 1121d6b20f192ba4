#pragma once
// Metadata field mappings: a field of the image side (a tag number as text, or an image field name) tied to
// a metadata field (an XMP property prefix:name, or an IPTC name) in a namespace, with look-ups through a
// hashed cache that follows the list by its count.

#include <string>

#include "framework/hashed_string_list.h"
#include "framework/xom_model.h"

namespace zf {

class TImageMetaMapping : public TXOMObject {
    ZF_CLASS(TImageMetaMapping, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const std::string& ImageField() const { return FImageField; }
    void SetImageField(const std::string& value) { FImageField = value; }
    const std::string& NameSpace() const { return FNameSpace; }
    void SetNameSpace(const std::string& value) { FNameSpace = value; }
    const std::string& MetaField() const { return FMetaField; }
    void SetMetaField(const std::string& value) { FMetaField = value; }

private:
    std::string FImageField;
    std::string FNameSpace;
    std::string FMetaField;
};

class TImageMetaSearchCache : public TMyHashedStringList {
    ZF_CLASS(TImageMetaSearchCache, TMyHashedStringList)
public:
    TImageMetaSearchCache() : TMyHashedStringList(400, hfTextIndex | hfNameIndex, true) {}
};

class TImageMetaMappings : public TXOMClass {
    ZF_CLASS(TImageMetaMappings, TXOMClass)
public:
    explicit TImageMetaMappings(TPersistent* owner = nullptr, const std::string& name = "");
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TImageMetaMapping* Items(int index) const override { return static_cast<TImageMetaMapping*>(TXOMClass::Items(index)); }
    // Appends a mapping and empties the cache.
    TImageMetaMapping* AddMapping(const std::string& imageField, const std::string& nameSpace,
                                  const std::string& metaField);
    // The first mapping of imageField (compared exactly); none when there is none.
    TImageMetaMapping* FindByImageField(const std::string& imageField);

private:
    void RebuildCache();
    TImageMetaSearchCache* FCache = nullptr;
};

class TImageMetaMappingModel : public TXOMModel {
    ZF_CLASS(TImageMetaMappingModel, TXOMModel)
public:
    explicit TImageMetaMappingModel(TComponent* owner = nullptr);
    ~TImageMetaMappingModel() override;
    TImageMetaMappings* Mappings() const { return FMappings; }
    void SetMappings(TImageMetaMappings* value) { FMappings->Assign(value); }

private:
    TImageMetaMappings* FMappings;
};

} // namespace zf
