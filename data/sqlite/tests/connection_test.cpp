/*
 * Tests a SQLite connection and its cursors on real files: binding, typed columns, nested
 * transactions, error texts, direct execution, schema queries and authorizers. The fixture opens a
 * database with one table t and watches it from two sides, with SQLite's own trace for what
 * reached the handle and the connection's hook for the transaction statements it issues. The
 * connection counts transaction levels, and only the outermost begin and commit become SQL, so
 * tests compare that counter with the trace and with SQLite's autocommit state. Failures and
 * transaction statements run as plain text must bring the counter back in step, or the next BEGIN
 * would be left out. Where the stored result matters, it is read again through a second connection
 * or the sqlite3 tool.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/sqlite/script_sql.h"
#include "data/sqlite/sqlite3_connection.h"
#include "framework/trace.h"
#include "rtl/memory_stream.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Records every statement SQLite itself starts on the handle, so tests see what really reached the database.
int TraceStatements(unsigned, void* context, void* statement, void*) {
    auto* log = static_cast<std::vector<std::string>*>(context);
    // The expanded text has the bound values filled in. SQLite allocates it, so it must go back
    // through sqlite3_free, and it is null when memory runs out.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    log->push_back(sql ? sql : "");
    sqlite3_free(sql);
    return 0;
}

class SQLite3ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        FConn.SetDatabaseName(FDir.File("test.db"));
        FConn.Open();
        FConn.ExecSQL("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
        // The trace starts after the CREATE TABLE, so the log does not contain the setup. It is
        // tied to this handle; a connection that is closed and opened again is no longer traced.
        sqlite3_trace_v2(FConn.Handle(), SQLITE_TRACE_STMT, TraceStatements, &FTrace);
        FConn.SetStatementHook([this](const std::string& sql) { FHook.push_back(sql); });
    }

    // The transaction statements among the traced ones, in order.
    std::vector<std::string> TransactionStatements() const {
        // The comparison is exact, so the upper-case forms are found while a variant such as "
        // commit ; " is left out.
        std::vector<std::string> result;
        for (const std::string& sql : FTrace)
            if (sql == "BEGIN" || sql == "COMMIT" || sql == "ROLLBACK")
                result.push_back(sql);
        return result;
    }

    int64_t Count(const std::string& sql, const std::vector<TSqlParam>& params = {}) {
        TSQLite3Cursor cursor(FConn, sql);
        cursor.BindAll(params);
        cursor.Execute();
        // EXPECT is used because a fatal ASSERT returns without a value, which does not compile in
        // a function that returns one.
        EXPECT_TRUE(cursor.Fetch());
        return cursor.ColumnInt(0);
    }

    testkit::TempDir FDir;
    TSQLite3Connection FConn;
    std::vector<std::string> FTrace;
    std::vector<std::string> FHook;
};

TEST_F(SQLite3ConnectionTest, BoundValuesAreStoredLiterally) {
    // The values cover quotes, an attempt to end the statement, LIKE wildcards, text that looks
    // like parameter markers, an empty string and a line break.
    const std::vector<std::string> values = {
        "O'Brien", "'); DROP TABLE t; --", "\"quoted\" ; ", "%_\\*", "?1 :name @x $y", "", "line\nbreak",
    };
    for (size_t i = 0; i < values.size(); ++i)
        FConn.Execute("INSERT INTO t (id, name) VALUES (:id, :name)",
                      {{"id", TSqlValue::Integer(static_cast<int64_t>(i))}, {"name", TSqlValue::Text(values[i])}});

    // Read back through one cursor re-executed with new bindings; the table survived every value.
    TSQLite3Cursor cursor(FConn, "SELECT name FROM t WHERE id = ?");
    for (size_t i = 0; i < values.size(); ++i) {
        cursor.Bind(1, TSqlValue::Integer(static_cast<int64_t>(i)));
        cursor.Execute();
        ASSERT_TRUE(cursor.Fetch()) << i;
        EXPECT_EQ(cursor.ColumnText(0), values[i]);
        // The id is the primary key, so a second fetch must find the end. The next pass binds and
        // executes the same cursor again without preparing it anew.
        EXPECT_FALSE(cursor.Fetch());
    }
    // The empty string has to be stored as text for this to count 1, since a null would not equal
    // anything.
    for (const std::string& value : values)
        EXPECT_EQ(Count("SELECT count(*) FROM t WHERE name = @v", {{"v", TSqlValue::Text(value)}}), 1) << value;
    // LIKE metacharacters in a bound value stay pattern text, they are never SQL.
    EXPECT_EQ(Count("SELECT count(*) FROM t WHERE name LIKE $p", {{"p", TSqlValue::Text("%")}}),
              static_cast<int64_t>(values.size()));
}

TEST_F(SQLite3ConnectionTest, ExecuteRunsAllRowsAndCountsChanges) {
    // The marker is left unbound and so is null, which an INTEGER PRIMARY KEY replaces with the
    // next free id: 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
        FConn.Execute("INSERT INTO t (id, name) VALUES (?, 'x')", {});
    EXPECT_EQ(FConn.Execute("UPDATE t SET name = :n", {{"n", TSqlValue::Text("y")}}), 3);
    EXPECT_EQ(FConn.RowsAffected(), 3);

    TSQLite3Cursor cursor(FConn, "SELECT id FROM t ORDER BY id");
    cursor.Execute();
    std::vector<int64_t> ids;
    while (cursor.Fetch())
        ids.push_back(cursor.ColumnInt(0));
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_FALSE(cursor.Fetch()); // stays at the end
    // Statements that change no row count none, not the last change before them.
    EXPECT_EQ(cursor.RowsAffected(), 0);
    // SQLite's own change counter still stands at 3 from the UPDATE above, so the connection has
    // to tell by itself that this statement changed nothing.
    EXPECT_EQ(FConn.ExecuteDirect("SELECT count(*) FROM t"), 0);
    EXPECT_EQ(FConn.Execute("UPDATE t SET name = 'z' WHERE id > 9"), 0);
}

TEST_F(SQLite3ConnectionTest, TypedColumnsRoundTrip) {
    FConn.ExecSQL("CREATE TABLE v (i INTEGER, f REAL, s VARCHAR(40), b BLOB, n TEXT)");
    const std::string text = "Grüße, Ωμέγα, 日本語, 🙂";
    // The size is given because the value contains zero bytes: three bytes, two quotes, a zero and
    // "end" make 9.
    const std::string blob("\0\x01\xff'\"\0end", 9);
    FConn.Execute("INSERT INTO v VALUES (:i, :f, :s, :b, :n)",
                  {{"i", TSqlValue::Integer(INT64_MIN)}, {"f", TSqlValue::Real(-0.1)}, {"s", TSqlValue::Text(text)},
                   {"b", TSqlValue::Blob(blob)}, {"n", TSqlValue::Null()}});

    TSQLite3Cursor cursor(FConn, "SELECT i, f, s, b, n, i + 1 AS e FROM v");
    cursor.Execute();
    ASSERT_TRUE(cursor.Fetch());
    ASSERT_EQ(cursor.ColumnCount(), 6);
    const std::vector<std::string> names = {"i", "f", "s", "b", "n", "e"};
    // Declared types come back as written in the CREATE TABLE, length included. The expression i +
    // 1 has no declaration and gives an empty string.
    const std::vector<std::string> declared = {"INTEGER", "REAL", "VARCHAR(40)", "BLOB", "TEXT", ""};
    // The kind follows the value stored in the row and not the declaration, so the TEXT column n
    // reports Null.
    const std::vector<TSqlValueKind> kinds = {TSqlValueKind::Integer, TSqlValueKind::Float, TSqlValueKind::Text,
                                              TSqlValueKind::Blob, TSqlValueKind::Null, TSqlValueKind::Integer};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(cursor.ColumnName(c), names[c]);
        EXPECT_EQ(cursor.ColumnDeclType(c), declared[c]);
        EXPECT_EQ(cursor.ColumnKind(c), kinds[c]) << c;
    }
    EXPECT_EQ(cursor.ColumnInt(0), INT64_MIN);
    // Exact comparison is right here: a REAL column stores the same 8-byte double that was bound.
    EXPECT_EQ(cursor.ColumnFloat(1), -0.1);
    EXPECT_EQ(cursor.ColumnText(2), text);
    EXPECT_EQ(cursor.ColumnBlob(3), blob);
    EXPECT_TRUE(cursor.ColumnIsNull(4));
    EXPECT_EQ(cursor.ColumnInt(5), INT64_MIN + 1);
    TSqlValue b = cursor.Column(3);
    EXPECT_EQ(b.Kind, TSqlValueKind::Blob);
    EXPECT_EQ(b.Bytes, blob);
}

TEST_F(SQLite3ConnectionTest, NestedTransactionsIssueOneBeginAndOneCommit) {
    EXPECT_TRUE(FConn.BeginTransaction());
    EXPECT_TRUE(FConn.BeginTransaction());
    EXPECT_EQ(FConn.TransactionDepth(), 2);
    FConn.Execute("INSERT INTO t (name) VALUES ('a')");
    EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN"}));
    EXPECT_TRUE(FConn.CommitTransaction());
    EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN"})); // inner commit stays local
    // Zero means that SQLite still has a transaction open, so the first commit only lowered the
    // depth from 2 to 1.
    EXPECT_EQ(sqlite3_get_autocommit(FConn.Handle()), 0);
    EXPECT_TRUE(FConn.CommitTransaction());
    EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN", "COMMIT"}));
    EXPECT_EQ(FHook, (std::vector<std::string>{"BEGIN", "COMMIT"}));
    EXPECT_EQ(FConn.TransactionDepth(), 0);
    EXPECT_NE(sqlite3_get_autocommit(FConn.Handle()), 0);

    // Committed: a second connection sees the row.
    TSQLite3Connection other;
    // A connection sees its own uncommitted rows, so only a separate one can prove that the commit
    // took place.
    other.SetDatabaseName(FConn.DatabaseName());
    other.Open();
    TSQLite3Cursor cursor(other, "SELECT name FROM t");
    cursor.Execute();
    ASSERT_TRUE(cursor.Fetch());
    EXPECT_EQ(cursor.ColumnText(0), "a");
}

TEST_F(SQLite3ConnectionTest, FailingStatementRollsBackWholeTransaction) {
    FConn.BeginTransaction(); // as a caller would
    FConn.BeginTransaction(); // as a dataset would around its statement
    FConn.Execute("INSERT INTO t (id, name) VALUES (1, 'kept?')");
    try {
        // The id is taken, so this fails at depth 2. The rollback covers both levels at once,
        // because there is just one SQLite transaction behind them.
        FConn.Execute("INSERT INTO t (id, name) VALUES (1, 'duplicate')");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "UNIQUE constraint failed: t.id");
    }
    EXPECT_EQ(FConn.TransactionDepth(), 0);
    EXPECT_NE(sqlite3_get_autocommit(FConn.Handle()), 0);
    // The closing commits of both levels find nothing to commit and never go below 0.
    EXPECT_FALSE(FConn.CommitTransaction());
    EXPECT_FALSE(FConn.CommitTransaction());
    EXPECT_FALSE(FConn.RollbackTransaction());
    EXPECT_EQ(FConn.TransactionDepth(), 0);
    // The three calls above returned false without sending anything, so the trace still ends with
    // the single ROLLBACK.
    EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN", "ROLLBACK"}));
    EXPECT_EQ(Count("SELECT count(*) FROM t"), 0);

    // The next transaction starts afresh.
    FConn.BeginTransaction();
    FConn.Execute("INSERT INTO t (id, name) VALUES (2, 'b')");
    FConn.CommitTransaction();
    EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN", "ROLLBACK", "BEGIN", "COMMIT"}));
    EXPECT_EQ(Count("SELECT count(*) FROM t"), 1);
}

TEST_F(SQLite3ConnectionTest, RollbackWhereSQLiteAlreadyEndedTheTransaction) {
    FConn.BeginTransaction();
    // OR ROLLBACK makes SQLite end the transaction itself; our ROLLBACK must not fail on top of it.
    FConn.Execute("INSERT INTO t (id, name) VALUES (1, 'a')");
    // When the error arrives, SQLite is already back in autocommit mode, where a further ROLLBACK
    // would itself be an error. The connection must still reset its depth to 0.
    EXPECT_THROW(FConn.Execute("INSERT OR ROLLBACK INTO t (id, name) VALUES (1, 'b')"), EDatabaseError);
    EXPECT_EQ(FConn.TransactionDepth(), 0);
    EXPECT_FALSE(FConn.CommitTransaction());
    EXPECT_EQ(Count("SELECT count(*) FROM t"), 0);
}

TEST_F(SQLite3ConnectionTest, ErrorsCarrySQLiteMessage) {
    struct Case {
        std::string sql;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"SELEC 1", "near \"SELEC\": syntax error"},
        {"SELECT * FROM nope", "no such table: nope"},
        {"INSERT INTO t (nope) VALUES (1)", "table t has no column named nope"},
    };
    // Each bad statement goes through both Execute and ExecSQL, which must report SQLite's message
    // unchanged. ADD_FAILURE lets the remaining cases run where FAIL would leave the test.
    for (const Case& c : cases) {
        try {
            FConn.Execute(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.sql;
        }
        try {
            FConn.ExecSQL(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.sql;
        }
    }
    TSQLite3Cursor cursor(FConn, "SELECT :a");
    EXPECT_THROW(cursor.Bind("b", TSqlValue::Integer(1)), EDatabaseError);
    try {
        // The statement has one marker, so position 2 is out of range. SQLite uses the same
        // wording for parameters as for columns.
        cursor.Bind(2, TSqlValue::Integer(1));
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "column index out of range");
    }
}

TEST(SQLite3Connection, OpenAndCloseFailures) {
    testkit::TempDir dir;
    TSQLite3Connection conn;
    try {
        conn.Open();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Database connect string (DatabaseName) not filled in!");
    }
    // SQLite creates a missing file but no missing folders, so this open has to fail.
    conn.SetDatabaseName(dir.File("missing/folder/x.db"));
    try {
        conn.Open();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "unable to open database file");
    }
    EXPECT_FALSE(conn.Connected());
    // Nothing has been executed directly yet and there is no handle to ask, so the count is -1 and
    // not 0, which would mean a statement that changed no row.
    EXPECT_EQ(conn.RowsAffected(), -1);
    EXPECT_THROW(conn.ExecSQL("SELECT 1"), EDatabaseError);

    conn.SetDatabaseName(dir.File("x.db"));
    conn.SetConnected(true);
    // The name is fixed while the connection is open; it has to be closed before it can point to
    // another file.
    EXPECT_THROW(conn.SetDatabaseName(dir.File("y.db")), EDatabaseError);
    conn.Close();
    conn.Close(); // a second close is harmless
    EXPECT_FALSE(conn.Connected());
}

TEST_F(SQLite3ConnectionTest, ExecuteSQLiteDirectEndsTheOpenTransaction) {
    FConn.BeginTransaction();
    FConn.BeginTransaction();
    FConn.Execute("INSERT INTO t (name) VALUES ('a')");
    // One COMMIT ends both levels at once, so the depth drops from 2 straight to 0 and callers
    // must not expect their outer transaction to survive.
    FConn.ExecuteSQLiteDirect("VACUUM"); // SQLite refuses VACUUM inside a transaction
    EXPECT_EQ(FConn.TransactionDepth(), 0);
    EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN", "COMMIT"}));
    // Text of nothing but blanks and line ends is refused with an error and does not count as an
    // empty success.
    EXPECT_THROW(FConn.ExecuteSQLiteDirect("  \r\n"), EDatabaseError);
}

TEST_F(SQLite3ConnectionTest, DirectCommitKeepsTheTransactionCounterInStep) {
    struct Case {
        const char* what;
        bool autoCommit;
        const char* statement;
        int depthAfter;
    };
    // Each case starts at depth 2. Text that ends the transaction must bring the depth to 0 in any
    // spelling, while other statements leave it at 2. With AutoCommit off the text is not
    // followed, so the depth stays at 2 although SQLite has already committed.
    const Case cases[] = {
        {"COMMIT", true, "COMMIT", 0},
        {"lower case with blanks", true, "  commit ; ", 0},
        {"END", true, "END", 0},
        {"ROLLBACK", true, "ROLLBACK", 0},
        {"a statement inside", true, "INSERT INTO t (name) VALUES ('x')", 2},
        {"AutoCommit off", false, "COMMIT", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FConn.SetAutoCommit(c.autoCommit);
        FConn.BeginTransaction();
        FConn.BeginTransaction();
        FConn.ExecSQL(c.statement);
        EXPECT_EQ(FConn.TransactionDepth(), c.depthAfter);
        if (c.depthAfter == 0) {
            // The next transaction issues its own BEGIN and COMMIT.
            FTrace.clear();
            // If the counter had stayed above 0, this would count as a nested level and no BEGIN
            // would reach SQLite.
            FConn.BeginTransaction();
            FConn.Execute("INSERT INTO t (name) VALUES ('y')");
            EXPECT_TRUE(FConn.CommitTransaction());
            EXPECT_EQ(TransactionStatements(), (std::vector<std::string>{"BEGIN", "COMMIT"}));
        } else {
            // This takes the depth from 2 to 1 without any SQL. Only the next commit reaches
            // SQLite, which accepts it if the transaction is still open.
            FConn.CommitTransaction();
            if (c.autoCommit) {
                FConn.CommitTransaction();
            } else {
                EXPECT_THROW(FConn.CommitTransaction(), EDatabaseError); // SQLite has no transaction left
            }
        }
        // The depth is 0 even after the commit that threw, so the next case starts clean.
        EXPECT_EQ(FConn.TransactionDepth(), 0);
    }
    // Through the direct execution the same holds.
    FConn.SetAutoCommit(true);
    FConn.BeginTransaction();
    FConn.ExecuteDirect("COMMIT");
    EXPECT_EQ(FConn.TransactionDepth(), 0);
}

TEST_F(SQLite3ConnectionTest, DirectExecutionIsTracedAndCounted) {
    auto stream = MakeOwned<TMemoryStream>();
    auto* sink = Create<TTraceSink>();
    sink->SetStream(stream.get());
    SetTraceSink(sink);
    int32_t rows = 0;
    FConn.ExecuteDirectCount("INSERT INTO t (name) VALUES ('a'), ('b'), ('c')", rows);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(FConn.ExecuteDirect("UPDATE t SET name = 'z' WHERE name = :n", {{"n", TSqlValue::Text("b")}}), 1);
    // The sink writes into a stream that is local to this test, so it is detached before the text
    // is read and the stream goes away.
    SetTraceSink(nullptr);
    std::string text(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
    EXPECT_NE(text.find("Before ExecuteDirect: INSERT INTO t"), std::string::npos) << text;
    EXPECT_NE(text.find("After ExecuteDirect: UPDATE t SET"), std::string::npos) << text;
    EXPECT_EQ(Count("SELECT count(*) FROM t WHERE name = 'z'"), 1);

    // Without a handle the count of the last direct execution is answered.
    FConn.Close();
    // The last direct execution was the UPDATE of one row; the count query in between ran through
    // a cursor and does not replace that number.
    EXPECT_EQ(FConn.RowsAffected(), 1);
    EXPECT_THROW(FConn.ExecuteDirect("SELECT 1"), EDatabaseError);
}

// Counts the direct executions it is asked to run.
class TCountingConnection : public TSQLite3Connection {
public:
    int Hooks = 0;

protected:
    void BeforeExecuteDirect() override { ++Hooks; }
};

TEST(SQLite3Connection, ParametersOptionsAndDefinition) {
    testkit::TempDir dir;
    // "foreign_keys" reaches SQLite at every open; a value that is no switch is refused.
    TCountingConnection conn;
    conn.SetDatabaseName(dir.File("fk.db"));
    conn.Params().push_back("foreign_keys=ON");
    conn.Open();
    conn.ExecSQL("CREATE TABLE p (id INTEGER PRIMARY KEY); CREATE TABLE c (p INTEGER REFERENCES p(id))");
    // Table p has no row 7, and SQLite enforces the reference only because the parameter switched
    // foreign keys on for this handle.
    EXPECT_THROW(conn.ExecSQL("INSERT INTO c VALUES (7)"), EDatabaseError);
    conn.ExecuteDirect("SELECT 1");
    conn.ExecuteSQLiteDirect("VACUUM");
    // ExecuteDirect and ExecuteSQLiteDirect call the hook once each; the ExecSQL calls above do
    // not.
    EXPECT_EQ(conn.Hooks, 2);
    EXPECT_THROW(conn.SetOptions({sloTransactions}), EDatabaseError); // open
    conn.Close();
    conn.SetOptions({sloTransactions});
    EXPECT_TRUE(conn.Options().Contains(sloTransactions));
    conn.Params().back() = "foreign_keys=ON; DROP TABLE p";
    EXPECT_THROW(conn.Open(), EDatabaseError);
    EXPECT_FALSE(conn.Connected());
    // The table is still there, so no part of the refused value was executed.
    EXPECT_EQ(testkit::Sqlite3(dir.File("fk.db"), "SELECT count(*) FROM sqlite_master WHERE name = 'p'"), "1");

    EXPECT_EQ(conn.CreatingThread(), GetCurrentThreadID());
    EXPECT_TRUE(conn.AutoCommit());

    // The lookup ignores case: the name is given in lower case while the registered type name is
    // "SQLite3".
    const TConnectionDef* def = GetConnectionDef("sqlite3");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->TypeName, "SQLite3");
    EXPECT_EQ(def->Description, "Connect to a SQLite3 database directly via the client library");
    EXPECT_EQ(def->LoadedLibraryName, "sqlite3.dll");
    // The definition's factory returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<TSQLite3Connection> made(def->ConnectionClass());
    made->SetDatabaseName(dir.File("fk.db"));
    made->Open();
    EXPECT_TRUE(made->Connected());
    EXPECT_EQ(GetConnectionDef("Other"), nullptr);
}

TEST_F(SQLite3ConnectionTest, SchemaQueriesAndIndexes) {
    EXPECT_EQ(FConn.GetConnectionInfo(citServerType), "SQLite3");
    EXPECT_EQ(FConn.GetConnectionInfo(citServerVersionString), sqlite3_libversion());
    EXPECT_EQ(FConn.GetConnectionInfo(citClientVersion), std::to_string(sqlite3_libversion_number()));

    // The quote in the table name has to be doubled when it is placed in a generated query, and
    // the composite key makes SQLite create an automatic index of its own.
    FConn.ExecSQL("CREATE TABLE \"it's\" (a INTEGER, b TEXT, c REAL, PRIMARY KEY (a, b));"
                  "CREATE INDEX ix_c ON \"it's\" (c);"
                  "CREATE UNIQUE INDEX ix_cb ON \"it's\" (c, b);");
    // The generated schema queries run as they stand, also for a name with a quote.
    TSQLite3Cursor tables(FConn, FConn.GetSchemaInfoSQL(stTables, ""));
    tables.Execute();
    std::vector<std::string> names;
    while (tables.Fetch())
        names.push_back(tables.ColumnText(0));
    EXPECT_EQ(names, (std::vector<std::string>{"it's", "t"}));
    TSQLite3Cursor columns(FConn, FConn.GetSchemaInfoSQL(stColumns, "it's"));
    columns.Execute();
    ASSERT_TRUE(columns.Fetch());
    EXPECT_EQ(columns.ColumnText(1), "a");
    EXPECT_EQ(FConn.GetSchemaInfoSQL(stSysTables, ""), "select 'sqlite_master' as table_name");
    try {
        FConn.GetSchemaInfoSQL(stProcedures, "");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "The metadata is not available for this type of database.");
    }

    EXPECT_EQ(FConn.GetFieldNames("it's"), (std::vector<std::string>{"a", "b", "c"}));
    std::vector<TSQLiteIndexDef> indexes = FConn.IndexDefs("it's");
    std::vector<std::string> described;
    for (const TSQLiteIndexDef& def : indexes)
        described.push_back(def.Name + " " + def.Fields + (def.Unique ? " unique" : "") +
                            (def.Primary ? " primary" : ""));
    // Sorting makes the comparison independent of the order in which the indexes are reported.
    std::sort(described.begin(), described.end());
    // The primary key is listed twice, once under the fixed name $PRIMARY_KEY$ and once as
    // SQLite's automatic index. Fields keep the index's own order, so ix_cb gives c;b although b
    // comes first in the table.
    EXPECT_EQ(described, (std::vector<std::string>{"$PRIMARY_KEY$ a;b unique primary", "ix_c c", "ix_cb c;b unique",
                                                   "sqlite_autoindex_it's_1 a;b unique primary"}));
    EXPECT_TRUE(FConn.IndexDefs("no such table").empty());
}

TEST(SQLite3Connection, FileReadsBackWithTheSqlite3Tool) {
    testkit::TempDir dir;
    const std::string file = dir.File("shell.db");
    {
        TSQLite3Connection conn;
        conn.SetDatabaseName(file);
        conn.Open();
        conn.ExecSQL("CREATE TABLE t (i INTEGER, f REAL, s TEXT, b BLOB)");
        conn.BeginTransaction();
        // Nothing is bound, so this adds a row of four nulls, which the queries below have to tell
        // apart from the second row.
        conn.Execute("INSERT INTO t VALUES (?1, ?2, ?3, ?4)"); // markers left unbound are NULL
        TSQLite3Cursor cursor(conn, "INSERT INTO t VALUES (?1, ?2, ?3, ?4)");
        cursor.Bind(1, TSqlValue::Integer(42));
        cursor.Bind(2, TSqlValue::Real(2.5));
        cursor.Bind(3, TSqlValue::Text("it's 日本"));
        cursor.Bind(4, TSqlValue::Blob(std::string("\x00\xAB", 2)));
        cursor.Execute();
        conn.CommitTransaction();
    }
    // The connection went out of scope above, so the tool reads the committed file alone. The
    // filter skips the row of nulls, and hex with typeof shows that the zero byte and the blob
    // type were kept.
    EXPECT_EQ(testkit::Sqlite3(file, "SELECT i, f, s, hex(b), typeof(b) FROM t WHERE i IS NOT NULL;"),
              "42|2.5|it's 日本|00AB|blob");
    // count(*) includes the row of nulls and count(i) skips it, which gives 2 and 1.
    EXPECT_EQ(testkit::Sqlite3(file, "SELECT count(*), count(i) FROM t;"), "2|1");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// A script's guard sits in front of the connection's own authorizer and gives it back, also over a reopen.
TEST_F(SQLite3ConnectionTest, AScriptGuardKeepsAndRestoresTheConnectionsOwnAuthorizer) {
    FConn.ExecSQL("CREATE TABLE secret (x)");
    FConn.SetAuthorizer([](int action, const char* table, const char*, const char*, const char*) {
        // The table argument is null for some actions, so it is checked before a std::string is
        // built from it.
        return action == SQLITE_READ && table && std::string(table) == "secret" ? SQLITE_DENY : SQLITE_OK;
    });
    {
        TScriptSqlGuard guard(FConn, nullptr);
        // Vet has three outcomes: true for a statement that only reads, false for one that changes
        // rows, and an exception for one that is refused.
        EXPECT_TRUE(guard.Vet("SELECT name FROM t"));
        EXPECT_FALSE(guard.Vet("DELETE FROM t -- all of it"));
        // The refusal comes from the connection's own authorizer, so the guard adds its rules to
        // that one and does not replace it.
        EXPECT_THROW(guard.Vet("SELECT x FROM secret"), EDatabaseError);
        EXPECT_THAT([&] { guard.Vet("CREATE INDEX i ON t (name)"); },
                    ::testing::ThrowsMessage<EDatabaseError>(::testing::StrEq("Scripts may not change the schema")));
        // The guard's own connection statements still run (its transaction).
        EXPECT_TRUE(FConn.BeginTransaction());
        EXPECT_TRUE(FConn.CommitTransaction());
    }
    // The same kind of statement was refused inside the block; it works again as soon as the guard
    // is destroyed.
    FConn.ExecSQL("CREATE INDEX i ON t (name)");
    FConn.Close();
    // SQLite ties an authorizer to a handle, so the connection has to install its own again on the
    // new one. Otherwise the read below would succeed.
    FConn.Open();
    EXPECT_THROW(TSQLite3Cursor(FConn, "SELECT x FROM secret"), EDatabaseError);
    FConn.SetAuthorizer(nullptr);
    // SQLite asks for read access to the table even when a query such as count(*) uses none of its
    // columns, so this works only with the authorizer cleared.
    EXPECT_EQ(Count("SELECT count(*) FROM secret"), 0);
}

} // namespace
} // namespace zf
