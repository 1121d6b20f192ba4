#include "catalog/catalog_base.h"

#include <bit>

#include "data/sqlite/db_field.h"
#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/record_values.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBaseCatalogItem)
ZF_IMPLEMENT_CLASS(TBaseCatalogItems)

bool TRowReader::Has(const char* column) const { return FDataSet->FieldExists(column); }

Variant TRowReader::Value(const char* column) const {
    // One look-up a column: the data set answers names asked in the same order row after row at once.
    TField* field = FDataSet->FindFieldNamed(column);
    return field ? field->Value() : Variant();
}

TRowReader::TCell TRowReader::Cell(const char* column) const {
    TCell cell;
    TField* field = FDataSet->FindFieldNamed(column);
    if (!field) return cell;
    cell.Type = varNull;
    if (const TRecordValues* values = field->CurrentValues()) {
        const size_t at = static_cast<size_t>(field->Index());
        cell.Type = values->Type(at);
        cell.Text = values->Text(at);
        values->Word(at, cell.Word);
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

bool TRowReader::Text(const char* column, std::string& field, const std::string& nullValue) const {
    const TCell cell = Cell(column);
    if (cell.Type == varString) field.assign(cell.Text);
    else if (cell.Type == varNull) field = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(Value(column), field, nullValue, [](const Variant& v) { return v.AsString(); });
    return cell.Type != varEmpty;
}

const std::string& TRowReader::ReadGUID(TOMObject* object) const {
    // A new object's GUID is made when first asked for: a row that brings its own needs none made.
    std::string guid;
    if (Text("GUID", guid)) object->SetGUID(guid);
    return object->GUID();
}

void TRowReader::Int(const char* column, int32_t& field, int32_t nullValue) const {
    const TCell cell = Cell(column);
    if (cell.Type == varInteger) field = Int32Of(cell.Word);
    // Counts and other untyped numbers of a view arrive as 64-bit values; the low 32 bits, as the variant
    // narrows them.
    else if (cell.Type == varInt64) field = Int32Of(cell.Word);
    else if (cell.Type == varNull) field = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(Value(column), field, nullValue, [](const Variant& v) { return v.AsInteger(); });
}

void TRowReader::Int64(const char* column, int64_t& field, int64_t nullValue) const {
    const TCell cell = Cell(column);
    if (cell.Type == varInt64) field = static_cast<int64_t>(cell.Word);
    else if (cell.Type == varInteger) field = Int32Of(cell.Word);
    else if (cell.Type == varNull) field = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(Value(column), field, nullValue, [](const Variant& v) { return v.AsInt64(); });
}

void TRowReader::Float(const char* column, double& field, double nullValue) const {
    const TCell cell = Cell(column);
    if (cell.Type == varDouble) field = std::bit_cast<double>(cell.Word);
    else if (cell.Type == varNull) field = nullValue;
    else if (cell.Type != varEmpty)
        AssignValue(Value(column), field, nullValue, [](const Variant& v) { return v.AsDouble(); });
}

void TRowReader::Flag(const char* column, bool& field) const {
    const TCell cell = Cell(column);
    if (cell.Type == varInteger) field = Int32Of(cell.Word) == 1;
    else if (cell.Type == varNull) field = false;
    else if (cell.Type != varEmpty)
        AssignValue(Value(column), field, false, [](const Variant& v) { return v.AsInteger() == 1; });
}

void TRowReader::Blob(const char* column, std::string& field) const {
    TField* blob = FDataSet->FindFieldNamed(column);
    if (!blob) return;
    TMemoryStream stream;
    FDataSet->ReadBlobFieldToStream(blob, &stream);
    field.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

} // namespace zf
