#include "catalog/catalog_base.h"

#include <bit>
#include <utility>

#include "data/sqlite/buf_dataset.h"
#include "data/sqlite/db_field.h"
#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/record_values.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBaseCatalogItem)
ZF_IMPLEMENT_CLASS(TBaseCatalogItems)

TRowReader::TRowReader(TDBXOMDataSet* dataSet, const TDBXOMColumnNames& columns)
    : FDataSet(dataSet), FFields(&dataSet->FieldsNamed(columns)) {
    // The fields are the buffer's: one current record for all of them.
    if (TBufDataSet* rows = dataSet->DataSet())
        if (const TBufRecord* record = rows->ActiveRecord()) FValues = &record->Values;
}

bool TRowReader::Has(const char* column) const { return FDataSet->FieldExists(column); }

Variant TRowReader::Value(const char* column) const {
    // One look-up a column: the data set answers names asked in the same order row after row at once.
    TField* field = FDataSet->FindFieldNamed(column);
    return field ? field->Value() : Variant();
}

// Inline in each reader: a fill asks for every column of every row.
[[gnu::always_inline]] inline TRowReader::TCell TRowReader::Cell(const TField* field) const {
    TCell cell;
    if (!field) return cell;
    cell.Type = varNull;
    const TRecordValues* values = FFields ? FValues : field->CurrentValues();
    const size_t at = static_cast<size_t>(field->Index());
    if (values && at < values->size()) {
        const TRecordValues::TView value = values->View(at);
        cell.Type = value.Type;
        cell.Text = value.Text;
        cell.Word = value.Word;
    }
    return cell;
}

// Each reader takes its own type straight from the record and leaves any other to the variant's
// conversions, as before.
namespace {

template <class T, class TConvert>
void AssignValue(const Variant& v, T& field, const T& nullValue, TConvert convert) {
    if (VarIsEmpty(v)) return;
    field = VarIsNull(v) ? nullValue : convert(v);
}

int32_t Int32Of(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }

} // namespace

bool TRowReader::TextOf(const TField* field, std::string& value, const std::string& nullValue) const {
    const TCell cell = Cell(field);
    // Many texts of a row are empty: no call to assign them.
    if (cell.Type == varString) cell.Text.empty() ? value.clear() : void(value.assign(cell.Text));
    else if (cell.Type == varNull) value = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(field->Value(), value, nullValue, [](const Variant& v) { return v.AsString(); });
    return cell.Type != varEmpty;
}

const std::string& TRowReader::GUIDOf(const TField* field, TOMObject* object) const {
    // A new object's GUID is made when first asked for: a row that brings its own needs none made. The text
    // read goes in as the object's own string, not copied again.
    std::string guid;
    if (TextOf(field, guid, {})) object->TakeGUID(std::move(guid));
    return object->GUID();
}

void TRowReader::IntOf(const TField* field, int32_t& value, int32_t nullValue) const {
    const TCell cell = Cell(field);
    if (cell.Type == varInteger) value = Int32Of(cell.Word);
    // Counts and other untyped numbers of a view arrive as 64-bit values; the low 32 bits, as the variant
    // narrows them.
    else if (cell.Type == varInt64) value = Int32Of(cell.Word);
    else if (cell.Type == varNull) value = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(field->Value(), value, nullValue, [](const Variant& v) { return v.AsInteger(); });
}

void TRowReader::Int64Of(const TField* field, int64_t& value, int64_t nullValue) const {
    const TCell cell = Cell(field);
    if (cell.Type == varInt64) value = static_cast<int64_t>(cell.Word);
    else if (cell.Type == varInteger) value = Int32Of(cell.Word);
    else if (cell.Type == varNull) value = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(field->Value(), value, nullValue, [](const Variant& v) { return v.AsInt64(); });
}

void TRowReader::FloatOf(const TField* field, double& value, double nullValue) const {
    const TCell cell = Cell(field);
    if (cell.Type == varDouble) value = std::bit_cast<double>(cell.Word);
    else if (cell.Type == varNull) value = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(field->Value(), value, nullValue, [](const Variant& v) { return v.AsDouble(); });
}

void TRowReader::FlagOf(const TField* field, bool& value) const {
    const TCell cell = Cell(field);
    if (cell.Type == varInteger) value = Int32Of(cell.Word) == 1;
    else if (cell.Type == varNull) value = false;
    else if (cell.Type != varEmpty)
        AssignValue(field->Value(), value, false, [](const Variant& v) { return v.AsInteger() == 1; });
}

bool TRowReader::Text(const char* column, std::string& field, const std::string& nullValue) const {
    return TextOf(FDataSet->FindFieldNamed(column), field, nullValue);
}
const std::string& TRowReader::ReadGUID(TOMObject* object) const {
    return GUIDOf(FDataSet->FindFieldNamed("GUID"), object);
}
void TRowReader::Int(const char* column, int32_t& field, int32_t nullValue) const {
    IntOf(FDataSet->FindFieldNamed(column), field, nullValue);
}
void TRowReader::Int64(const char* column, int64_t& field, int64_t nullValue) const {
    Int64Of(FDataSet->FindFieldNamed(column), field, nullValue);
}
void TRowReader::Float(const char* column, double& field, double nullValue) const {
    FloatOf(FDataSet->FindFieldNamed(column), field, nullValue);
}
void TRowReader::Flag(const char* column, bool& field) const { FlagOf(FDataSet->FindFieldNamed(column), field); }

bool TRowReader::IsNull(size_t column) const { return Cell(Listed(column)).Type == varNull; }
bool TRowReader::Text(size_t column, std::string& field, const std::string& nullValue) const {
    return TextOf(Listed(column), field, nullValue);
}
const std::string& TRowReader::ReadGUID(size_t column, TOMObject* object) const {
    return GUIDOf(Listed(column), object);
}
void TRowReader::Int(size_t column, int32_t& field, int32_t nullValue) const {
    IntOf(Listed(column), field, nullValue);
}
void TRowReader::Int64(size_t column, int64_t& field, int64_t nullValue) const {
    Int64Of(Listed(column), field, nullValue);
}
void TRowReader::Float(size_t column, double& field, double nullValue) const {
    FloatOf(Listed(column), field, nullValue);
}
void TRowReader::Flag(size_t column, bool& field) const { FlagOf(Listed(column), field); }

void TRowReader::Blob(const char* column, std::string& field) const {
    TField* blob = FDataSet->FindFieldNamed(column);
    if (!blob) return;
    TMemoryStream stream;
    FDataSet->ReadBlobFieldToStream(blob, &stream);
    field.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

} // namespace zf
