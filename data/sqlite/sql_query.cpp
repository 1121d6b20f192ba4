/*
 * Runs SQL with named parameters as a buffered data set and writes edits back as generated
 * statements. SetSQL finds the parameter names; InternalOpen binds their values, loads the whole
 * result and may derive the table to update from the text. ApplyUpdates marks the key fields and
 * runs the base class's pass inside a transaction, and ApplyRecUpdate builds one insert, update or
 * delete for one record. On those routes CheckDatabase comes before the connection is used: it
 * opens it and starts the attached TSQLTransaction if that is not active.
 */
#include "data/sqlite/sql_query.h"

#include <cctype>
#include <cstdint>

#include "rtl/class_builder.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TSQLTransaction)
ZF_IMPLEMENT_CLASS(TSQLQuery)

// --- transaction ---

TSQLTransaction::~TSQLTransaction() {
    // A transaction still active here was not committed, so it is rolled back. The error is
    // swallowed because an exception leaving a destructor ends the program.
    if (FActive && FDatabase) {
        try {
            FDatabase->RollbackTransaction();
        } catch (...) {
        }
    }
}

void TSQLTransaction::SetDatabase(TSQLite3Connection* value) {
    FDatabase = value;
}

void TSQLTransaction::StartTransaction() {
    if (FActive)
        return;
    if (!FDatabase)
        throw EDatabaseError("No database for transaction");
    if (!FDatabase->Connected())
        FDatabase->Open();
    FDatabase->BeginTransaction();
    // Set only after the begin succeeded; otherwise the destructor would roll back a transaction
    // that never started.
    FActive = true;
}

void TSQLTransaction::Commit() {
    if (!FActive)
        return;
    FActive = false;
    FDatabase->CommitTransaction();
}

void TSQLTransaction::Rollback() {
    if (!FActive)
        return;
    // Cleared first, so that a rollback that throws is not tried again by the destructor.
    FActive = false;
    FDatabase->RollbackTransaction();
}

// --- parameters ---

namespace {

// Bytes from 0x80 up belong to UTF-8 characters outside ASCII, and counting them keeps such names
// whole. isalnum needs the cast, since a negative char is outside its range.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string QuotedIdentifier(const std::string& name) {
    std::string result = "\"";
    for (char c : name) {
        result += c;
        if (c == '"')
            result += '"';
    }
    return result + "\"";
}

} // namespace

// Collects the names without their prefix, in order of first use, ignoring case for repeats and
// skipping quoted text and comments. "select :a, ':b', @A -- :c" gives just a.
std::vector<std::string> SQLParamNames(const std::string& sql) {
    std::vector<std::string> names;
    size_t i = 0, n = sql.size();
    auto skipTo = [&](const char* end) {
        size_t found = sql.find(end, i);
        i = found == std::string::npos ? n : found + std::char_traits<char>::length(end);
    };
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            // A doubled quote inside stays inside.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '[') {
            skipTo("]");
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            skipTo("\n");
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            i += 2;
            skipTo("*/");
        } else if ((c == ':' || c == '@' || c == '$') && i + 1 < n && IsNameChar(sql[i + 1])) {
            size_t start = ++i;
            while (i < n && IsNameChar(sql[i]))
                ++i;
            std::string name = sql.substr(start, i - start);
            bool known = false;
            for (const std::string& existing : names)
                known = known || AnsiSameText(existing, name);
            if (!known)
                names.push_back(name);
        } else {
            ++i;
        }
    }
    return names;
}

// Maps a variant to one of SQLite's storage classes. A parameter that was never given a value is
// Unassigned, thus varEmpty, and binds as NULL; a boolean becomes 1 or 0, as SQLite has no class
// for it. Whatever has no case here goes as text, which ApplyRecUpdate relabels as a blob for
// binary fields.
TSqlValue SqlValueOf(const Variant& value) {
    switch (VarType(value) & varTypeMask) {
    case varEmpty: case varNull:
        return TSqlValue::Null();
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varQWord:
        return TSqlValue::Integer(value.AsInt64());
    case varBoolean:
        return TSqlValue::Integer(value.AsBoolean() ? 1 : 0);
    case varSingle: case varDouble: case varCurrency:
        return TSqlValue::Real(value.AsDouble());
    case varDate:
        return SQLiteDateTimeValue(value.AsDateTime());
    default:
        return TSqlValue::Text(value.AsString());
    }
}

std::vector<TSqlParam> SqlParamsOf(const std::vector<TParam>& params) {
    std::vector<TSqlParam> result;
    result.reserve(params.size());
    for (const TParam& param : params)
        result.push_back({param.Name, SqlValueOf(param.Value)});
    return result;
}

// --- query ---

TSQLQuery::TSQLQuery(TComponent* owner) : TBufDataSet(owner) {}

void TSQLQuery::SetDatabase(TSQLite3Connection* value) {
    if (value == FDatabase)
        return;
    Close();
    FDatabase = value;
}

// Builds the parameter list anew but carries values over by name, ignoring case: with :id at 5, a
// new text that uses :ID starts with 5. Names the new text lacks are dropped along with their
// values.
void TSQLQuery::SetSQL(const std::string& value) {
    Close();
    FSQL = value;
    std::vector<TParam> params;
    for (const std::string& name : SQLParamNames(value)) {
        TParam param{name, Unassigned()};
        for (const TParam& old : FParams)
            if (AnsiSameText(old.Name, name))
                param.Value = old.Value;
        params.push_back(param);
    }
    FParams = std::move(params);
}

// The reference points into FParams, which SetSQL replaces, so it must not be kept across a change
// of the text.
TParam& TSQLQuery::ParamByName(const std::string& name) {
    for (TParam& param : FParams)
        if (AnsiSameText(param.Name, name))
            return param;
    throw EDatabaseError("Parameter \"" + name + "\" not found");
}

void TSQLQuery::CheckDatabase() const {
    if (!FDatabase)
        throw EDatabaseError("Database not assigned!");
    if (!FDatabase->Connected())
        FDatabase->Open();
    if (FTransaction && !FTransaction->Active())
        FTransaction->StartTransaction();
}

// Adds one column's value to the record being built, in the form its field type asks for. Each
// path adds exactly one value, null included; skipping one would shift the later columns of the
// row.
void TSQLQuery::AddColumnValue(TRecordBuilder& values, const TSQLite3Cursor& cursor, int column, TFieldType type) {
    // The value as stored answers at once; a value of another class is converted by SQLite as before.
    const TSQLite3Cursor::TCellValue cell = cursor.CellValue(column);
    // Tested first because SQLite's conversions turn NULL into 0 or nothing, and the difference
    // would be lost.
    if (cell.Kind == TSqlValueKind::Null) {
        values.AddNull();
        return;
    }
    auto integer = [&] { return cell.Kind == TSqlValueKind::Integer ? cell.Int : cursor.Cell(column).Int(); };
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: {
        // As IntegerFieldValue: 32 bits when the number fits.
        int64_t value = integer();
        if (value >= INT32_MIN && value <= INT32_MAX)
            values.AddInt32(static_cast<int32_t>(value));
        else
            values.AddInt64(value);
        break;
    }
    case ftLargeint:
        values.AddInt64(integer());
        break;
    case ftBoolean:
        values.Add(integer() != 0);
        break;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
        values.AddDouble(cell.Kind == TSqlValueKind::Float ? cell.Float : cursor.Cell(column).Float());
        break;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        values.Add(VarFromDateTime(SQLiteColumnDateTime(cursor, column, type)));
        break;
    case ftBlob: case ftBytes: case ftVarBytes: case ftGraphic: case ftTypedBinary:
        // Text bytes are the blob's bytes.
        values.AddText(cell.Kind == TSqlValueKind::Blob || cell.Kind == TSqlValueKind::Text ? cell.Bytes
                                                                                          : cursor.Cell(column).Blob());
        break;
    default:
        values.AddText(cell.Kind == TSqlValueKind::Text ? cell.Bytes : cursor.Cell(column).Text());
        break;
    }
}

void TSQLQuery::InternalOpen() {
    CheckDatabase();
    // The statement is kept by the connection for the next open of the same text.
    TKeptStatement statement(*FDatabase, FSQL);
    TSQLite3Cursor& cursor = *statement;
    cursor.BindAll(SqlParamsOf(FParams));
    cursor.Execute();
    // This row is already current when the loop below starts, so the loop uses a row first and
    // fetches afterwards. With no rows the fields are still defined and the set is empty.
    bool hasRow = cursor.Fetch();
    DefineFields(SQLiteFieldDefs(cursor));
    // Each column's type once, not once a row.
    std::vector<TFieldType> types;
    for (int i = 0; i < FieldCount(); ++i)
        types.push_back(Fields(i)->DataType());
    const int columns = FieldCount();
    TRecordBuilder values;
    while (hasRow) {
        for (int i = 0; i < columns; ++i)
            AddColumnValue(values, cursor, i, types[static_cast<size_t>(i)]);
        AppendRestoredRecord(values.Finish());
        hasRow = cursor.Fetch();
    }
    for (int i = 0; i < columns; ++i)
        Fields(i)->SetProviderFlags({pfInUpdate, pfInWhere});
    if (FParseSQL && FUpdateTable.empty()) {
        // "select ... from <table>" with a single table names the table that updates write.
        std::string upper = AnsiUpperCase(FSQL);
        // In "select * from Items where id = 1", " FROM " is found at 8, so the name starts at 14
        // and ends at 19. It is cut from FSQL, not from the upper-case copy, to keep its spelling.
        size_t from = upper.find(" FROM ");
        if (from != std::string::npos) {
            size_t start = upper.find_first_not_of(" \t\r\n", from + 6);
            size_t end = start == std::string::npos ? start : upper.find_first_of(" \t\r\n;,", start);
            if (start != std::string::npos) {
                std::string rest = end == std::string::npos ? "" : Trim(upper.substr(end));
                // What follows the name must be nothing, a semicolon or one of these clauses. A
                // comma, a join or an alias leaves FUpdateTable empty, and ApplyRecUpdate refuses
                // to write without a table.
                if (rest.empty() || rest.rfind("WHERE", 0) == 0 || rest.rfind("ORDER", 0) == 0 ||
                    rest.rfind("LIMIT", 0) == 0 || rest.rfind("GROUP", 0) == 0 || rest[0] == ';')
                    FUpdateTable = FSQL.substr(start, end == std::string::npos ? std::string::npos : end - start);
            }
        }
    }
}

// Gives the fields of the table's primary index the key flag that the where clauses rely on. Key
// columns the query did not select have no field and are passed over.
void TSQLQuery::MarkPrimaryKey() {
    if (!FUsePrimaryKeyAsKey || FUpdateTable.empty())
        return;
    for (const TSQLiteIndexDef& index : FDatabase->IndexDefs(FUpdateTable)) {
        if (!index.Primary)
            continue;
        for (const std::string& name : SplitFieldNames(index.Fields))
            if (TField* field = FindField(name))
                field->SetProviderFlags(field->ProviderFlags() + TProviderFlags{pfInKey});
    }
}

void TSQLQuery::ExecSQL() {
    CheckDatabase();
    FRowsAffected = FDatabase->Execute(FSQL, SqlParamsOf(FParams));
}

void TSQLQuery::ApplyUpdates(int maxErrors) {
    CheckDatabase();
    MarkPrimaryKey();
    FDatabase->BeginTransaction();
    try {
        TBufDataSet::ApplyUpdates(maxErrors);
    } catch (...) {
        // An exception that leaves the pass undoes the records written so far and then goes on to
        // the caller.
        FDatabase->RollbackTransaction();
        throw;
    }
    FDatabase->CommitTransaction();
}

void TSQLQuery::ApplyRecUpdate(TUpdateKind kind, const TBufRecord& record) {
    if (FUpdateTable.empty())
        throw EDatabaseError("There is no table to write the changes to");
    CheckDatabase();
    std::vector<TSqlParam> params;
    // Stores a value and returns its placeholder, named after its place in params. A two-field
    // update keyed on id thus reads: update "t" set "id" = :p1, "name" = :p2 where "id" is :p3.
    auto bind = [&](const Variant& value, const TField* field) {
        std::string name = "p" + std::to_string(params.size() + 1);
        TSqlValue sqlValue = SqlValueOf(value);
        if (field->IsBlob() && field->DataType() != ftMemo && field->DataType() != ftWideMemo &&
            sqlValue.Kind == TSqlValueKind::Text)
            sqlValue.Kind = TSqlValueKind::Blob;
        params.push_back({name, std::move(sqlValue)});
        return ":" + name;
    };
    const TRecordValues& old = record.OldValues.empty() ? record.Values : record.OldValues;
    // Key fields take part in each mode; upWhereAll adds the other fields flagged for it,
    // upWhereChanged just those whose value differs. It is the old value that is compared, so a
    // row changed elsewhere in one of these fields is not matched.
    auto whereClause = [&]() {
        std::string where;
        for (int i = 0; i < FieldCount(); ++i) {
            TField* field = Fields(i);
            const size_t k = static_cast<size_t>(i);
            bool use = field->ProviderFlags().Contains(pfInKey);
            if (FUpdateMode == upWhereAll)
                use = use || field->ProviderFlags().Contains(pfInWhere);
            else if (FUpdateMode == upWhereChanged)
                use = use || (field->ProviderFlags().Contains(pfInWhere) && !VarSameValue(old[k], record.Values[k]));
            // A blob is not compared. The clause below uses "is" rather than "=", since "=" with
            // NULL is never true and a row with an old NULL would not be found.
            if (!use || field->IsBlob())
                continue;
            where += (where.empty() ? "" : " and ") + QuotedIdentifier(field->FieldName()) + " is " + bind(old[k], field);
        }
        // Without a key an update or delete would reach every row.
        if (where.empty())
            throw EDatabaseError("No key fields to identify the row in " + FUpdateTable);
        return where;
    };
    std::string sql;
    switch (kind) {
    case ukModify: {
        std::string set;
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields(i)->ProviderFlags().Contains(pfInUpdate))
                set += (set.empty() ? "" : ", ") + QuotedIdentifier(Fields(i)->FieldName()) + " = " +
                       bind(record.Values[static_cast<size_t>(i)], Fields(i));
        if (set.empty())
            return;
        sql = "update " + QuotedIdentifier(FUpdateTable) + " set " + set + " where " + whereClause();
        break;
    }
    case ukInsert: {
        std::string columns, values;
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields(i)->ProviderFlags().Contains(pfInUpdate)) {
                columns += (columns.empty() ? "" : ", ") + QuotedIdentifier(Fields(i)->FieldName());
                values += (values.empty() ? "" : ", ") + bind(record.Values[static_cast<size_t>(i)], Fields(i));
            }
        // SQLite does not accept an empty column list, so a record without writable fields uses
        // "default values".
        sql = "insert into " + QuotedIdentifier(FUpdateTable) +
              (columns.empty() ? " default values" : " (" + columns + ") values (" + values + ")");
        break;
    }
    case ukDelete:
        sql = "delete from " + QuotedIdentifier(FUpdateTable) + " where " + whereClause();
        break;
    }
    // No affected row means the where clause matched nothing, so the row is gone or has changed;
    // the exception keeps that from passing as success. An insert looks for no row and is exempt.
    if (FDatabase->Execute(sql, params) == 0 && kind != ukInsert)
        throw EDatabaseError("The record to write back was not found in " + FUpdateTable);
}

} // namespace zf
