/*
 * Reads and writes one column of a dataset's current record, converting between variants and the
 * column's declared type. Writes go through Converted and then the dataset's SetFieldData, so a
 * value that does not convert raises before the dataset is called. Reads look up the active record
 * anew and treat a missing one as Null, which the numeric, boolean and date getters turn into 0 or
 * false. Texts, whole numbers and doubles have a shortcut past the variant, with Value as the
 * fallback.
 */
#include "data/sqlite/db_field.h"

#include <bit>
#include <cstdint>

#include "data/sqlite/buf_dataset.h"
#include "rtl/class_builder.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TField)

bool IsBlobFieldType(TFieldType type) {
    switch (type) {
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
    case ftTypedBinary: case ftOraBlob: case ftOraClob: case ftWideMemo:
        return true;
    default:
        return false;
    }
}

// Pieces that are empty after trimming are dropped, so "a;;b" gives two names and an empty list
// gives none.
std::vector<std::string> SplitFieldNames(const std::string& names, char separator) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(separator, start);
        if (end == std::string::npos)
            end = names.size();
        std::string name = Trim(names.substr(start, end - start));
        if (!name.empty())
            result.push_back(name);
        // Without a further separator end is names.size(), so start passes it and the loop stops.
        // "id;" makes one more pass at start 3, whose piece is empty.
        start = end + 1;
    }
    return result;
}

Variant IntegerFieldValue(int64_t value) {
    // 2147483647 comes back as a 32-bit variant, 2147483648 as a 64-bit one.
    if (value >= INT32_MIN && value <= INT32_MAX)
        return static_cast<int32_t>(value);
    return value;
}

bool SameFieldValue(const Variant& a, const Variant& b) {
    // Types are compared before values, so a 32-bit 5 and a 64-bit 5 count as different, and so do
    // Null and unassigned.
    if (VarType(a) != VarType(b))
        return false;
    if (VarIsNull(a) || VarIsEmpty(a))
        return true;
    try {
        return VarCompareValue(a, b) == vrEqual;
    } catch (const Exception&) {
        // Values that cannot be compared count as different.
        return false;
    }
}

TField::TField(TBufDataSet* dataSet, const TSQLiteFieldDef& def)
    : FDataSet(dataSet), FDef(def), FProviderFlags{pfInUpdate, pfInWhere} {}

Variant TField::Value() const {
    const TBufRecord* record = FDataSet->ActiveRecord();
    // A FieldNo of 0 gives Index -1; that and a record with too few values both read as Null.
    if (!record || Index() < 0 || Index() >= static_cast<int>(record->Values.size()))
        return Null();
    return record->Values[static_cast<size_t>(Index())];
}

void TField::SetValue(const Variant& value) {
    FDataSet->SetFieldData(this, Converted(value));
}

bool TField::IsNull() const {
    Variant v = Value();
    return VarIsNull(v) || VarIsEmpty(v);
}

Variant TField::Converted(const Variant& value) const {
    if (VarIsNull(value) || VarIsEmpty(value))
        return Null();
    try {
        switch (FDef.DataType) {
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc:
            return IntegerFieldValue(value.AsInt64());
        case ftLargeint:
            return value.AsInt64();
        case ftBoolean:
            return value.AsBoolean();
        case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
            return value.AsDouble();
        case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
            return VarFromDateTime(value.AsDateTime());
        default:
            // Blob types land here too, their bytes travelling as a string.
            return value.AsString();
        }
    } catch (const Exception& e) {
        throw EDatabaseError("Field \"" + FDef.Name + "\": " + e.Message());
    }
}

// The current record's values, when this field has one there.
const TRecordValues* TField::CurrentValues() const {
    const TBufRecord* record = FDataSet->ActiveRecord();
    if (!record || Index() < 0 || Index() >= static_cast<int>(record->Values.size())) return nullptr;
    return &record->Values;
}

// Rows are read by the million: texts and whole numbers come straight from the record, without a variant.
std::string TField::AsString() const {
    if (const TRecordValues* values = CurrentValues())
        if (values->Type(static_cast<size_t>(Index())) == varString)
            return std::string(values->Text(static_cast<size_t>(Index())));
    return VarToStr(Value());
}

int32_t TField::AsInteger() const {
    Variant v = Value();
    return VarIsNull(v) ? 0 : v.AsInteger();
}

int64_t TField::AsLargeInt() const {
    if (const TRecordValues* values = CurrentValues()) {
        const size_t at = static_cast<size_t>(Index());
        const TVarType type = values->Type(at);
        uint64_t word = 0;
        if (type == varInt64 && values->Word(at, word)) return static_cast<int64_t>(word);
        // The value sits in the low half of the word. Narrowing to int32_t first restores its
        // sign, so a low half of FFFFFFFF gives -1 and not 4294967295.
        if (type == varInteger && values->Word(at, word)) return static_cast<int32_t>(static_cast<uint32_t>(word));
    }
    Variant v = Value();
    return VarIsNull(v) ? 0 : v.AsInt64();
}

double TField::AsFloat() const {
    if (const TRecordValues* values = CurrentValues()) {
        const size_t at = static_cast<size_t>(Index());
        uint64_t word = 0;
        // The word holds the double's bit pattern, so it is reinterpreted, not converted; other
        // types take the variant path below.
        if (values->Type(at) == varDouble && values->Word(at, word)) return std::bit_cast<double>(word);
    }
    Variant v = Value();
    return VarIsNull(v) ? 0 : v.AsDouble();
}

bool TField::AsBoolean() const {
    Variant v = Value();
    return VarIsNull(v) ? false : v.AsBoolean();
}

TDateTime TField::AsDateTime() const {
    Variant v = Value();
    return VarIsNull(v) ? 0 : v.AsDateTime();
}

} // namespace zf
