/*
 * Publishes a mapping's three properties by name and keeps mappings in a typed collection, which
 * gives its base the item class so that the downcasts in Items and AddMapping hold.
 */
#include "model/meta_mappings.h"

namespace zf {

ZF_PUBLISHED(TImageMetaMapping) {
    using T = TImageMetaMapping;
    c.Property("ImageField", &T::ImageField, &T::SetImageField);
    c.Property("NameSpace", &T::NameSpace, &T::SetNameSpace);
    c.Property("MetaField", &T::MetaField, &T::SetMetaField);
}
ZF_IMPLEMENT_CLASS(TImageMetaMappings)

TImageMetaMappings::TImageMetaMappings(TPersistent* owner, const std::string& name)
    : TXOMClass(TImageMetaMapping::StaticClass(), owner, name) {}

TImageMetaMapping* TImageMetaMappings::Items(int index) const {
    return static_cast<TImageMetaMapping*>(TXOMClass::Items(index));
}

TImageMetaMapping* TImageMetaMappings::AddMapping(const std::string& pictureProperty, const std::string& nameSpace,
                                                  const std::string& metaField) {
    // Equal mappings aren't looked for, so adding the same one twice gives two items.
    auto* mapping = static_cast<TImageMetaMapping*>(Add());
    mapping->SetImageField(pictureProperty);
    mapping->SetNameSpace(nameSpace);
    mapping->SetMetaField(metaField);
    return mapping;
}

} // namespace zf
