#pragma once
// The distinct values of a schema item's property across the catalogued pictures, each with its picture
// count, and their display captions: camera values in the usual photographic steps (F2.8, 1/250 sec, ISO
// 400), orientation and colour-space codes by name. Values whose captions coincide group under the first.

#include <cstdint>
#include <string>

#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_object.h"

namespace zf {

class TMetaSchemaItem;
class TMetaSchemaItemOccurences;

class TMetaSchemaItemOccurence : public TDBXOMObject {
    ZF_CLASS(TMetaSchemaItemOccurence, TDBXOMObject)
public:
    explicit TMetaSchemaItemOccurence(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    const std::string& XMP_Value() const { return FXMPValue; }
    void SetXMP_Value(const std::string& value) { FXMPValue = value; }
    const std::string& XMP_Property() const { return FXMPProperty; }
    void SetXMP_Property(const std::string& value) { FXMPProperty = value; }
    TMetaSchemaItemOccurences* SubOccurrences() const { return FSubOccurrences; }
    double NumberValue() const { return FNumberValue; }
    // Computed on every read.
    std::string Caption() const;

    // Columns "ContentGroup", "ContentValue" and, when present, "cvPhotoCount".
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    // The numeric reading of the camera values.
    void PrepareSpecialTreatment();
    virtual TMetaSchemaItem* SchemaItem() const;
    // One value's display text, without a row.
    virtual std::string FormatValue(const std::string& property, const Variant& value);

private:
    int32_t FPhotoCount = -1;
    std::string FXMPValue;
    std::string FXMPProperty;
    TMetaSchemaItemOccurences* FSubOccurrences = nullptr;
    double FNumberValue = 0;
};

class TMetaSchemaItemOccurences : public TDBXOMClass {
    ZF_CLASS(TMetaSchemaItemOccurences, TDBXOMClass)
public:
    explicit TMetaSchemaItemOccurences(TPersistent* owner = nullptr, const std::string& name = "");
    TMetaSchemaItemOccurence* Items(int index) { return static_cast<TMetaSchemaItemOccurence*>(TDBXOMClass::Items(index)); }
    using TDBXOMClass::Items;
    TMetaSchemaItem* SchemaItem() const { return FSchemaItem; }
    void SetSchemaItem(TMetaSchemaItem* value) { FSchemaItem = value; }
    TMetaSchemaItemOccurence* AddOccurence(const std::string& property, const std::string& value, int32_t photoCount);

    // Sorted by caption; equal captions fold into the first, their picture counts summed.
    void SortAndGroupByCaption();

private:
    TMetaSchemaItem* FSchemaItem = nullptr;
};

} // namespace zf
