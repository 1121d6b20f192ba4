#pragma once
// TField: one column of a dataset. It holds the column's definition and the flags that decide how the column
// takes part in written-back updates; its value lives in the dataset's current record.

#include <cstdint>
#include <string>
#include <vector>

#include "data/sqlite/sqlite3_field_map.h"
#include "rtl/object.h"
#include "rtl/set.h"
#include "rtl/variant.h"

namespace zf {

class TBufDataSet;
class TRecordValues;

// pfInUpdate: the column is written by updates; pfInWhere: it identifies the row in update mode "all";
// pfInKey: it identifies the row; pfHidden: not shown.
enum TProviderFlag { pfInUpdate, pfInWhere, pfInKey, pfHidden };
using TProviderFlags = Set<TProviderFlag>;

bool IsBlobFieldType(TFieldType type);
// The trimmed, non-empty names of a list such as "Name; Rank" (separator ';') or "id, name" (',').
std::vector<std::string> SplitFieldNames(const std::string& names, char separator = ';');
// An integer column's value: a 32-bit variant when it fits. SQLite keeps 64 bits in any INT column, and a
// larger number must not lose its high bits.
Variant IntegerFieldValue(int64_t value);
// The same variant type and the same value: what decides whether writing a field changes it.
bool SameFieldValue(const Variant& a, const Variant& b);

class TField : public TObject {
    ZF_CLASS(TField, TObject)
public:
    TField(TBufDataSet* dataSet, const TSQLiteFieldDef& def);

    TBufDataSet* DataSet() const { return FDataSet; }
    const std::string& FieldName() const { return FDef.Name; }
    TFieldType DataType() const { return FDef.DataType; }
    int Size() const { return FDef.Size; }
    int FieldNo() const { return FDef.FieldNo; }
    const TSQLiteFieldDef& Def() const { return FDef; }
    // Position among the dataset's fields, from 0.
    int Index() const { return FDef.FieldNo - 1; }
    bool IsBlob() const { return IsBlobFieldType(FDef.DataType); }

    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags value) { FProviderFlags = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }

    // The current record's value: Null for SQL NULL and without a current record. Blob fields answer their
    // bytes as a string, except in a row buffer, which keeps them in its blob store (read them through
    // CreateBlobStream).
    Variant Value() const;
    // Converts to the field's type; the dataset must be in edit or insert state.
    void SetValue(const Variant& value);
    bool IsNull() const;

    std::string AsString() const;
    int32_t AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    void SetAsString(const std::string& value) { SetValue(value); }
    void SetAsInteger(int32_t value) { SetValue(value); }
    void SetAsLargeInt(int64_t value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void Clear() { SetValue(Null()); }

    // The value in the field's own variant type (strings as varString, whole numbers as varInteger or
    // varInt64, dates as varDate, blobs as their bytes); raises EDatabaseError when it does not convert.
    Variant Converted(const Variant& value) const;

    // The current record's values, when this field has one there (its own at Index()): readers of many
    // rows take texts and numbers from them without a variant.
    const TRecordValues* CurrentValues() const;

private:

    TBufDataSet* FDataSet;
    TSQLiteFieldDef FDef;
    TProviderFlags FProviderFlags;
    bool FReadOnly = false;
};

} // namespace zf
