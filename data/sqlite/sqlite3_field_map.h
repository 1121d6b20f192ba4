#pragma once
// Field types of result columns: a declared column type ("VARCHAR(40)", "NUMERIC(10,2)") maps to a field
// type and size; a column without a known declared type takes its type from the row's storage class.

#include <string>
#include <vector>

#include "data/sqlite/sqlite3_connection.h"
#include "rtl/date_time.h"

namespace zf {

// The field types of the data-access layer, in the order of the component library's data unit.
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo
};

std::string FieldTypeName(TFieldType type); // "ftInteger", ...

struct TSQLiteFieldDef {
    std::string Name;    // unique within the result ("a", "a_1", ...)
    int FieldNo = 0;     // column position from 1
    TFieldType DataType = ftUnknown;
    int Size = 0;        // characters or bytes of string-like fields; the scale of BCD fields
    int Precision = 0;   // BCD and FMTBcd only
};

// The field type and size for a declared type; storage is the column's storage class in the current row,
// used when the declared type matches no entry of the map.
TSQLiteFieldDef SQLiteFieldDef(const std::string& declaredType, TSqlValueKind storage);
// The definitions of every column of a cursor (its current row decides untyped columns).
std::vector<TSQLiteFieldDef> SQLiteFieldDefs(const TSQLite3Cursor& cursor);

// Date-time columns: a TEXT value is parsed ("2013-06-20 14:05:09.250", "2013-06-20", "14:05:09"); a number is
// a Julian day (above 1721059.5) or a date-time value as it stands. For ftTime the hours may exceed 23 (an
// interval). Impossible dates and times raise EConvertError; unparsable parts count as 0.
TDateTime SQLiteDateTimeFromText(const std::string& text, TFieldType type);
TDateTime SQLiteColumnDateTime(const TSQLite3Cursor& cursor, int column, TFieldType type);
// A date-time as stored: the Julian day number.
TSqlValue SQLiteDateTimeValue(TDateTime value);

} // namespace zf
