#include "catalog/catalog_base.h"

#include "data/sqlite/dbxom_dataset.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBaseCatalogItem)
ZF_IMPLEMENT_CLASS(TBaseCatalogItems)

bool TRowReader::Has(const char* column) const { return FDataSet->FieldExists(column); }

Variant TRowReader::Value(const char* column) const {
    if (!FDataSet->FieldExists(column)) return Variant();
    return FDataSet->FieldValues(column);
}

void TRowReader::Text(const char* column, std::string& field, const std::string& nullValue) const {
    const Variant v = Value(column);
    if (VarIsEmpty(v)) return;
    field = VarIsNull(v) ? nullValue : v.AsString();
}

void TRowReader::Int(const char* column, int32_t& field, int32_t nullValue) const {
    const Variant v = Value(column);
    if (VarIsEmpty(v)) return;
    field = VarIsNull(v) ? nullValue : v.AsInteger();
}

void TRowReader::Int64(const char* column, int64_t& field, int64_t nullValue) const {
    const Variant v = Value(column);
    if (VarIsEmpty(v)) return;
    field = VarIsNull(v) ? nullValue : v.AsInt64();
}

void TRowReader::Float(const char* column, double& field, double nullValue) const {
    const Variant v = Value(column);
    if (VarIsEmpty(v)) return;
    field = VarIsNull(v) ? nullValue : v.AsDouble();
}

void TRowReader::Flag(const char* column, bool& field) const {
    const Variant v = Value(column);
    if (VarIsEmpty(v)) return;
    field = !VarIsNull(v) && v.AsInteger() == 1;
}

void TRowReader::Blob(const char* column, std::string& field) const {
    if (!FDataSet->FieldExists(column)) return;
    TMemoryStream stream;
    FDataSet->ReadBlobFieldToStream(FDataSet->FindField(column), &stream);
    field.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

} // namespace zf
