/*
 * Checks how SQLite columns become typed fields and how stored dates become TDateTime values.
 * Field definitions are made first from a declared type alone, then from an executed cursor whose
 * untyped columns are judged by the first row. Dates are parsed first from text alone, then read
 * back from a column holding numbers and text. The tests that need a database open their own file
 * in a temporary folder, so no data passes from one test to another.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>

#include "data/sqlite/sqlite3_field_map.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(SQLite3FieldMap, DeclaredTypes) {
    struct Case {
        const char* declared;
        TFieldType type;
        int size;
        int precision;
    };
    // For text, size is the declared length: 255 when none is given, and VARCHAR(10000) is cut to
    // 8192. For the BCD types, size holds the decimals and precision the digits, so NUMERIC(10,2)
    // gives 2 and 10. NUMERIC without decimals stays ftLargeint up to 18 digits, which always fit
    // 64 bits; 19 digits need ftFMTBcd, and so do the five decimals of NUMERIC(10,5).
    const Case cases[] = {
        {"INTEGER", ftInteger, 0, 0},        {"int", ftInteger, 0, 0},           {"BIGINT", ftLargeint, 0, 0},
        {"LARGEINT", ftLargeint, 0, 0},      {"NUMBER(5)", ftInteger, 0, 0},     {"WORD", ftWord, 0, 0},
        {"SMALLINT", ftSmallint, 0, 0},      {"TINYINT", ftSmallint, 0, 0},      {"BOOLEAN", ftBoolean, 0, 0},
        {"REAL", ftFloat, 0, 0},             {"FLOAT", ftFloat, 0, 0},           {"DOUBLE PRECISION", ftFloat, 0, 0},
        {"DATETIME", ftDateTime, 0, 0},      {"TIMESTAMP", ftDateTime, 0, 0},    {"DATE", ftDate, 0, 0},
        {"TIME", ftTime, 0, 0},              {"CURRENCY", ftCurrency, 0, 0},     {"TEXT", ftWideString, 255, 0},
        {"VARCHAR", ftWideString, 255, 0},   {"TEXT(4000)", ftWideString, 4000, 0},
        {"VARCHAR(10000)", ftWideString, 8192, 0},                               {"CHAR(2)", ftWideString, 2, 0},
        {"NCHAR(3)", ftFixedWideChar, 3, 0}, {"NVARCHAR(9)", ftWideString, 9, 0}, {"CLOB", ftMemo, 0, 0},
        {"BLOB", ftBlob, 0, 0},              {"BINARY", ftBlob, 0, 0},
        {"NUMERIC", ftLargeint, 0, 0},       {"NUMERIC(10,0)", ftLargeint, 0, 0}, {"NUMERIC(18)", ftLargeint, 0, 0},
        {"NUMERIC(10,2)", ftBCD, 2, 10},     {"DECIMAL(18, 4)", ftBCD, 4, 18},   {"NUMERIC(20,2)", ftFMTBcd, 2, 20},
        {"NUMERIC(10,5)", ftFMTBcd, 5, 10},  {"NUMERIC(19,0)", ftFMTBcd, 0, 19},
    };
    for (const Case& c : cases) {
        // The declared type wins over the storage class.
        TSQLiteFieldDef def = SQLiteFieldDef(c.declared, TSqlValueKind::Blob);
        EXPECT_EQ(FieldTypeName(def.DataType), FieldTypeName(c.type)) << c.declared;
        EXPECT_EQ(def.Size, c.size) << c.declared;
        EXPECT_EQ(def.Precision, c.precision) << c.declared;
    }
}

// Columns a to d have no declared type and e has an unknown one, so the value in the first row
// decides; a NULL there gives text. The second row holds other kinds of values on purpose and must
// not change the result. Column a2 is declared INTEGER and keeps that type.
TEST(SQLite3FieldMap, UntypedColumnsFollowTheFirstRow) {
    testkit::TempDir dir;
    TSQLite3Connection conn;
    conn.SetDatabaseName(dir.File("f.db"));
    conn.Open();
    conn.ExecSQL("CREATE TABLE t (a, b, c, d, e STRANGE, a2 INTEGER);"
                 "INSERT INTO t VALUES (1, 2.5, x'00', NULL, 'x', 7);"
                 "INSERT INTO t VALUES ('text', 'text', 'text', 1, 2, 'y');");
    TSQLite3Cursor cursor(conn, "SELECT a, b, c, d, e, a2 AS A, a FROM t");
    cursor.Execute();
    std::vector<TSQLiteFieldDef> defs = SQLiteFieldDefs(cursor);
    ASSERT_EQ(defs.size(), 7u);
    const TFieldType types[] = {ftLargeint, ftFloat, ftBlob, ftWideString, ftWideString, ftInteger, ftLargeint};
    // Repeated names are found without regard to case and get a running suffix: the alias A
    // clashes with a and becomes A_1, and the second a becomes a_2.
    const char* names[] = {"a", "b", "c", "d", "e", "A_1", "a_2"};
    for (size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(FieldTypeName(defs[i].DataType), FieldTypeName(types[i])) << i;
        EXPECT_EQ(defs[i].Name, names[i]);
        // FieldNo counts from 1, while the vector index counts from 0.
        EXPECT_EQ(defs[i].FieldNo, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(defs[3].Size, 255);
    // The first row was only looked at: it is still the first one fetched.
    ASSERT_TRUE(cursor.Fetch());
    EXPECT_EQ(cursor.ColumnInt(0), 1);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(SQLite3DateColumns, TextForms) {
    struct Case {
        const char* text;
        TFieldType type;
        TDateTime expected;
    };
    const Case cases[] = {
        {"2013-06-20 14:05:09.250", ftDateTime, EncodeDateTime(2013, 6, 20, 14, 5, 9, 250)},
        {"2013-06-20", ftDate, EncodeDate(2013, 6, 20)},
        {"14:05:09", ftTime, EncodeTime(14, 5, 9, 0)},
        {"14:05:09.x", ftDateTime, EncodeTime(14, 5, 9, 0)},      // a non-number counts as 0 ms
        {"36:30:00", ftTime, 1.5 + 30.0 / 1440},                  // an interval
        {"2013-06-xx 14:05:09", ftDateTime, EncodeTime(14, 5, 9, 0)}, // unparsable date part is 0
        {"2013-06-20 14:05", ftDateTime, EncodeDate(2013, 6, 20)},  // unparsable time part is 0
        {"noon", ftDateTime, 0},
        {"", ftDate, 0},
    };
    // The tolerance is in days: 1e-9 is less than a tenth of a millisecond, so the 250 ms of the
    // first case must come through.
    for (const Case& c : cases)
        EXPECT_NEAR(SQLiteDateTimeFromText(c.text, c.type), c.expected, 1e-9) << c.text;

    // Impossible parts raise the runtime's own errors for the same parts.
    auto runtimeError = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const EConvertError& e) {
            return e.Message();
        }
        // Reached only when the call threw nothing; the empty text then fails the ASSERT_FALSE in
        // the loop below.
        return std::string();
    };
    struct Failure {
        const char* text;
        TFieldType type;
        std::string message;
    };
    // The expected messages are taken from the runtime while the test runs, so a change of their
    // wording does not break the comparison.
    const Failure failures[] = {
        {"2013-02-30", ftDate, runtimeError([] { EncodeDate(2013, 2, 30); })},
        {"12:61:00", ftTime, runtimeError([] { EncodeTime(12, 61, 0, 0); })},
        {"12:00:00.1000", ftTime, runtimeError([] { EncodeTime(12, 0, 0, 1000); })},
    };
    for (const Failure& f : failures) {
        ASSERT_FALSE(f.message.empty());
        try {
            SQLiteDateTimeFromText(f.text, f.type);
            ADD_FAILURE() << f.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), f.message);
        }
    }
    // Outside an interval the ordinary time encoding applies: 24 hours are too many.
    EXPECT_THROW(SQLiteDateTimeFromText("2013-06-20 24:00:00", ftDateTime), EConvertError);
}

TEST(SQLite3DateColumns, StoredValues) {
    testkit::TempDir dir;
    TSQLite3Connection conn;
    conn.SetDatabaseName(dir.File("d.db"));
    conn.Open();
    conn.ExecSQL("CREATE TABLE d (v DATETIME)");
    const TDateTime moment = EncodeDateTime(2013, 6, 20, 14, 5, 9, 250);
    conn.Execute("INSERT INTO d VALUES (:v)", {{"v", SQLiteDateTimeValue(moment)}});
    // The column accepts three forms side by side. 2456463.5 is a Julian day, midnight at the
    // start of 2013-06-20; 41445.5 is small enough to be taken as a TDateTime itself, noon of the
    // same day. The text is no number, so SQLite stores it as text despite the DATETIME
    // declaration.
    conn.ExecSQL("INSERT INTO d VALUES (2456463.5), ('2013-06-20 14:05:09.250'), (41445.5)");

    TSQLite3Cursor cursor(conn, "SELECT v FROM d");
    cursor.Execute();
    // The order is that of the inserts, beginning with the row bound through SQLiteDateTimeValue.
    const TDateTime expected[] = {moment, EncodeDate(2013, 6, 20), moment, 41445.5};
    for (TDateTime value : expected) {
        ASSERT_TRUE(cursor.Fetch());
        // The tolerance is wider than for texts, because a double near 2456463 has steps of about
        // 4.7e-10 days; 1e-8 is still below one millisecond.
        EXPECT_NEAR(SQLiteColumnDateTime(cursor, 0, ftDateTime), value, 1e-8);
    }
    // SQLite's own date functions read the stored number as the same day.
    TSQLite3Cursor check(conn, "SELECT date(v) FROM d LIMIT 1");
    check.Execute();
    ASSERT_TRUE(check.Fetch());
    EXPECT_EQ(check.ColumnText(0), "2013-06-20");
}

} // namespace
} // namespace zf
