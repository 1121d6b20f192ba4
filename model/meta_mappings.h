#pragma once
// Which published property of a picture item stands for which metadata field (an IPTC dataset name, or an
// XMP property in its namespace).

#include <string>

#include "framework/xom_class.h"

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

class TImageMetaMappings : public TXOMClass {
    ZF_CLASS(TImageMetaMappings, TXOMClass)
public:
    explicit TImageMetaMappings(TPersistent* owner = nullptr, const std::string& name = "");
    TImageMetaMapping* Items(int index) const override;
    TImageMetaMapping* AddMapping(const std::string& pictureProperty, const std::string& nameSpace,
                                  const std::string& metaField);
};

} // namespace zf
