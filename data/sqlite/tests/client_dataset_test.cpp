/*
 * Runs SQL datasets against a real SQLite file and checks the outcome through their fields, a log
 * of transaction statements, recording triggers and the sqlite3 tool reading the same file. The
 * fixture fills a fresh database, and Query returns a dataset that is set up but not yet open, so
 * a test can still set parameters, lock type or transaction options. A dataset is then either
 * opened for rows, and perhaps edited and written back with UpdateBatch, or executed for its row
 * count. An open dataset holds the global database lock, so several tests also check that closing
 * or failing gives it back. Statements outlive the datasets that ran them: the connection keeps
 * them by text, and a group of tests pins down when such a statement may be used again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_query.h"
#include "testkit/sqlite3_tool.h"
#include "data/sqlite/tests/test_connection.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class ClientDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::OpenTestConnection(FConn, FFile);
        // The photos cover three cases: two bytes, null and an empty blob. An "update of" trigger
        // fires when its column is named in the SET list, even if the value stays the same, so the
        // changes table shows which columns an UPDATE really listed.
        FConn.ExecSQL("create table person (id integer primary key, name varchar(40), note text, "
                      "score double, photo blob);"
                      "insert into person values (1, 'Ada', 'first', 1.5, x'0102');"
                      "insert into person values (2, 'O''Brien', 'second', 2.5, null);"
                      "insert into person values (3, 'Cy', 'third', 3.5, x'');"
                      "create table changes (what text);"
                      "create trigger name_changed after update of name on person "
                      "begin insert into changes values ('name'); end;"
                      "create trigger note_changed after update of note on person "
                      "begin insert into changes values ('note'); end;");
        // The hook reports the transaction statements the connection issues by itself. SQL text
        // handed in by a test does not show up in it, not even a BEGIN.
        FConn.SetStatementHook([this](const std::string& sql) { FStatements.push_back(sql); });
    }

    // The dataset has no owner, so the returned Owned alone decides how long it lives. When it
    // goes out of scope while open, its hold on the lock and its statement are given back.
    Owned<TDBXOMClientDataSet> Query(const std::string& sql) {
        auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
        query->SetDatabase(&FConn);
        query->SetCommandText(sql);
        return query;
    }

    // The global database lock is free when another thread can take it.
    static bool GlobalLockFree() {
        // The lock is tried on a separate thread because the calling thread may be the one holding
        // it. Ready means that the thread has both taken and released the lock, so the check
        // leaves nothing locked.
        auto taken = std::async(std::launch::async, [] {
            LockDBXOM(nullptr);
            UnLockDBXOM(nullptr);
        });
        return taken.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }

    // The order of these members matters: FFile is built from FDir, and since members are
    // destroyed in reverse, the connection is gone before its folder is.
    testkit::TempDir FDir;
    std::string FFile = FDir.File("data.sqlite");
    TcvSqlite3Connection FConn;
    std::vector<std::string> FStatements;
};

TEST_F(ClientDataSetTest, OpensWithEveryRowAndMapsTheColumns) {
    auto query = Query("select * from person order by id");
    query->OpenSet();
    EXPECT_EQ(query->RecordsInSet(), 3);
    EXPECT_TRUE(query->Locked()) << "the global lock is held while open";
    EXPECT_EQ(query->LockType(), ltReadOnly);
    EXPECT_EQ(query->FieldByName("name")->DataType(), ftWideString);
    EXPECT_EQ(query->FieldByName("score")->DataType(), ftFloat);
    EXPECT_EQ(query->FieldByName("photo")->DataType(), ftBlob);
    // Opening stands on the first row, so one step reaches id 2, the row with the quoted name and
    // the null photo.
    query->NextInSet();
    EXPECT_EQ(VarToStr(query->FieldValue("name")), "O'Brien");
    EXPECT_TRUE(VarIsNull(query->FieldValue("photo")));
    // Only blob fields are written by updates until a value changes.
    EXPECT_TRUE(query->FieldByName("photo")->ProviderFlags().Contains(pfInUpdate));
    EXPECT_FALSE(query->FieldByName("name")->ProviderFlags().Contains(pfInUpdate));
    query->CloseSet();
    EXPECT_FALSE(query->Locked());
    EXPECT_TRUE(GlobalLockFree());
    EXPECT_TRUE(FStatements.empty()) << "a SELECT starts no transaction";
}

TEST_F(ClientDataSetTest, TextWithoutDeclaredLengthComesBackWhole) {
    // The marker at the end, after 1000 equal characters, would be missing if the text were cut at
    // some assumed column width.
    std::string longText(1000, 'x');
    longText += "end";
    FConn.Execute("update person set note = :note where id = 1", {{"note", TSqlValue::Text(longText)}});
    auto query = Query("select note from person where id = 1");
    query->OpenSet();
    EXPECT_EQ(query->FieldByName("note")->AsString(), longText);
}

TEST_F(ClientDataSetTest, IntegerColumnsKeepSixtyFourBits) {
    // This is -1099511627779. Its low 32 bits alone read as -3, so a narrowing anywhere on the way
    // would show, while a double still holds it exactly.
    const int64_t big = -(int64_t(1) << 40) - 3;
    auto query = Query("select * from person where id = 3");
    query->OpenSet();
    query->Edit();
    query->UpdateFieldValue("score", big); // a float column takes it as a number
    query->UpdateFieldValue("id", big);
    query->UpdateBatch("person", "");
    // The row is looked up by name because its id has just been replaced.
    EXPECT_EQ(testkit::Sqlite3(FFile, "select id from person where name = 'Cy'"), std::to_string(big));
    auto again = Query("select id from person where name = 'Cy'");
    again->OpenSet();
    // The field type stays ftInteger although the value needs 64 bits, so callers have to read
    // such a column with AsLargeInt.
    EXPECT_EQ(again->FieldByName("id")->DataType(), ftInteger);
    EXPECT_EQ(again->FieldByName("id")->AsLargeInt(), big);
}

TEST_F(ClientDataSetTest, SelectParametersAreBoundNotPasted) {
    struct Case {
        const char* name;
        int rows;
    };
    // Pasted into the text, the second value would give name = 'x' or '1'='1' and match all three
    // rows; bound, it is compared as one string and matches none. The first value would end its
    // literal early and break the syntax.
    const Case cases[] = {{"O'Brien", 1}, {"x' or '1'='1", 0}, {"Ada", 1}, {"", 0}};
    for (const Case& c : cases) {
        auto query = Query("select id from person where name = :name");
        // The parameters come from parsing the command text, so they can be filled before the
        // dataset is opened.
        ASSERT_EQ(query->Parameters().size(), 1u);
        query->ParamByName("name").Value = c.name;
        query->OpenSet();
        EXPECT_EQ(query->RecordsInSet(), c.rows) << c.name;
    }
}

// A query runs the statement kept from the last open of its text: it takes this open's values and the
// table as it is now, however the schema changed in between.
TEST_F(ClientDataSetTest, AKeptStatementTakesNewValuesAndTheSchemaAsItIsNow) {
    // Each call builds a new dataset with the same text and destroys it on return. A count that
    // stays at 1 therefore shows that the statement belongs to the connection and not to the
    // dataset.
    auto names = [&](int from) {
        auto query = Query("select * from person where id >= :From order by id");
        query->ParamByName("From").Value = from;
        query->OpenSet();
        std::vector<std::string> result;
        for (; !query->EndOfSet(); query->NextInSet()) result.push_back(VarToStr(query->FieldValue("name")));
        return result;
    };
    EXPECT_EQ(names(2), (std::vector<std::string>{"O'Brien", "Cy"}));
    EXPECT_EQ(FConn.KeptStatementCount(), 1);
    EXPECT_EQ(names(3), (std::vector<std::string>{"Cy"}));
    EXPECT_EQ(FConn.KeptStatementCount(), 1) << "the kept statement ran again";

    // The default of 7 differs from the 40 written to row 3, so reading 40 proves that the new
    // column and its current value both arrive.
    FConn.ExecSQL("alter table person add column age integer default 7; update person set age = 40 where id = 3");
    auto query = Query("select * from person where id >= :From order by id");
    query->ParamByName("From").Value = 3;
    query->OpenSet();
    // SQLite expands the star while preparing, so a kept statement knows the new column only after
    // it has been prepared again.
    ASSERT_NE(query->FindField("age"), nullptr);
    EXPECT_EQ(query->FieldByName("age")->AsInteger(), 40);
    // The dataset has to be closed before the drop below, because SQLite refuses to drop a table
    // while a statement on the connection is still reading.
    query->CloseSet();

    FConn.ExecSQL("drop table changes; drop table person");
    EXPECT_THROW(names(1), EDatabaseError);
    FConn.ExecSQL("create table person (id integer primary key, name text); insert into person values (5, 'Eve')");
    EXPECT_EQ(names(1), (std::vector<std::string>{"Eve"}));
    // The same dataset object opens again with From still at 3, which Eve's id 5 satisfies. Its
    // field list must be rebuilt to the two columns of the new table, without the age field of the
    // previous open.
    query->OpenSet();
    EXPECT_EQ(query->FindField("age"), nullptr);
    EXPECT_EQ(query->FieldCount(), 2);
}

TEST_F(ClientDataSetTest, OnlyAFewStatementsAreKept) {
    // The number makes 40 different texts. Each dataset is a temporary that dies at the end of its
    // statement and hands its prepared statement back, so 24 of them must have been dropped to
    // stay at 16.
    for (int i = 0; i < 40; ++i) Query("select " + std::to_string(i) + " from person")->OpenSet();
    EXPECT_EQ(FConn.KeptStatementCount(), 16);
}

// Closing the connection finalizes the kept statements (SQLite refuses to close a handle with live ones), and a
// reopened file answers the same text with its own rows.
TEST_F(ClientDataSetTest, ClosingFinalizesTheKeptStatements) {
    auto query = Query("select name from person order by id");
    query->OpenSet();
    query->CloseSet();
    ASSERT_EQ(FConn.KeptStatementCount(), 1);
    FConn.Close();
    EXPECT_FALSE(FConn.Connected());
    EXPECT_EQ(FConn.KeptStatementCount(), 0);

    const std::string other = FDir.File("other.sqlite");
    // The other file has the same columns but a different row, so an answer from a statement
    // prepared on the first file could not pass for the right one.
    testkit::Sqlite3(other, "create table person (id integer primary key, name text); insert into person values (1, 'Zed');");
    FConn.SetDatabaseName(other);
    FConn.Open();
    query->OpenSet();
    EXPECT_EQ(query->RecordsInSet(), 1);
    EXPECT_EQ(VarToStr(query->FieldValue("name")), "Zed");
}

// SQLite asks the authorizer only while it prepares: a statement kept from before an authorizer was set must
// not run past it.
TEST_F(ClientDataSetTest, AnAuthorizerSetLaterIsAskedForATextRunBefore) {
    auto query = Query("select note from person order by id");
    query->OpenSet();
    query->CloseSet();
    ASSERT_EQ(FConn.KeptStatementCount(), 1);
    FConn.SetAuthorizer([](int action, const char* table, const char* column, const char*, const char*) {
        // The action is tested first because the name arguments can be null for other actions, and
        // a std::string must not be built from null.
        return action == SQLITE_READ && std::string(table) == "person" && std::string(column) == "note" ? SQLITE_DENY
                                                                                                      : SQLITE_OK;
    });
    EXPECT_THROW(query->OpenSet(), EDatabaseError);
    FConn.SetAuthorizer(nullptr);
    // The refusal belongs to the authorizer and not to the dataset: once it is cleared, the same
    // object opens normally.
    query->OpenSet();
    EXPECT_EQ(query->RecordsInSet(), 3);
    query->CloseSet();
    // A statement out in a run while the authorizer changes is not kept when the run gives it back.
    {
        // Constructing the holder takes the kept statement out of the connection's store, which is
        // why the count falls to 0 while it is in use.
        TKeptStatement statement(FConn, "select note from person order by id");
        EXPECT_EQ(FConn.KeptStatementCount(), 0);
        FConn.SetAuthorizer([](int, const char*, const char*, const char*, const char*) { return SQLITE_OK; });
    }
    EXPECT_EQ(FConn.KeptStatementCount(), 0);
}

TEST_F(ClientDataSetTest, ChangingStatementsGetTheirOwnTransaction) {
    struct Case {
        const char* what;
        TCursorLockType lockType;
        bool autoTransaction;
        std::vector<std::string> statements;
    };
    // Just the first case gets a transaction of its own; a read-only lock type or a switched-off
    // automatic transaction each suppress it.
    const std::vector<Case> cases = {
        {"automatic", ltUnspecified, true, {"BEGIN", "COMMIT"}},
        {"read-only lock type", ltReadOnly, true, {}},
        {"without automatic transaction", ltUnspecified, false, {}},
    };
    for (const Case& c : cases) {
        FStatements.clear();
        auto query = Query("update person set score = score + 1 where id = :id");
        query->SetLockType(c.lockType);
        query->SetAutoTransaction(c.autoTransaction);
        // Starting from -1 makes sure that the 1 checked below was written by the call.
        int32_t rows = -1;
        query->ExecuteCommand(rows, VarArrayOf({Variant(2)}));
        EXPECT_EQ(rows, 1) << c.what;
        EXPECT_EQ(FStatements, c.statements) << c.what;
        EXPECT_EQ(query->LockType(), c.lockType) << c.what << ": the lock type is restored";
        EXPECT_EQ(FConn.TransactionDepth(), 0) << c.what;
    }
    // All three cases updated the row, with or without a transaction: 2.5 plus three times 1 is
    // 5.5.
    EXPECT_EQ(testkit::Sqlite3(FFile, "select score from person where id = 2"), "5.5");
    EXPECT_TRUE(GlobalLockFree());
}

TEST_F(ClientDataSetTest, BeginCommitsTheActiveTransactionFirst) {
    auto outer = Query("update person set score = 0 where id = 1");
    outer->SetLockType(ltOptimistic);
    outer->OwnTransaction()->SetDatabase(&FConn);
    outer->OwnTransaction()->StartTransaction();
    auto begin = Query("BEGIN");
    begin->SetAutoTransaction(false);
    // Both datasets now share one transaction object, which is how the second one finds the active
    // transaction it has to commit before its own BEGIN can run.
    begin->SetTransaction(outer->OwnTransaction());
    int32_t rows = 0;
    FStatements.clear();
    begin->ExecuteCommand(rows, Unassigned());
    EXPECT_EQ(FStatements, std::vector<std::string>{"COMMIT"});
    EXPECT_FALSE(outer->OwnTransaction()->Active());
    // SQLite rejects a COMMIT outside a transaction, so this passes only because the BEGIN text
    // did open one after the earlier commit.
    FConn.ExecSQL("COMMIT");
}

TEST_F(ClientDataSetTest, FailedStatementReleasesTransactionAndLock) {
    auto query = Query("update nosuchtable set a = 1");
    int32_t rows = 0;
    // A failed execute has to undo all it set up for the run: the transaction depth, the changed
    // lock type, the dataset's own hold and the global lock.
    EXPECT_THROW(query->ExecuteCommand(rows, Unassigned()), EDatabaseError);
    EXPECT_EQ(FConn.TransactionDepth(), 0);
    EXPECT_EQ(query->LockType(), ltUnspecified);
    EXPECT_EQ(query->LockCount(), 0);
    EXPECT_TRUE(GlobalLockFree());
    // The connection still works afterwards.
    EXPECT_TRUE(Query("update person set score = 9 where id = 3")->Run());
}

TEST_F(ClientDataSetTest, FailedClosingCommitRestoresTheLockType) {
    // A deferred foreign key fails only at the COMMIT that ends the statement's own transaction.
    FConn.ExecSQL("PRAGMA foreign_keys = ON;"
                  "create table owner (id integer primary key);"
                  "create table item (owner integer references owner(id) deferrable initially deferred)");
    // No owner 42 exists, but the deferred constraint lets the INSERT itself succeed.
    auto query = Query("insert into item values (42)");
    int32_t rows = 0;
    EXPECT_THROW(query->ExecuteCommand(rows, Unassigned()), EDatabaseError);
    EXPECT_EQ(query->LockType(), ltUnspecified);
    EXPECT_EQ(query->LockCount(), 0);
    // SQLite leaves the transaction open when a deferred constraint makes COMMIT fail, so it must
    // be ended by hand before the tool looks at the file.
    FConn.ExecSQL("ROLLBACK");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select count(*) from item"), "0");
}

TEST_F(ClientDataSetTest, BadSqlOpensIntoOneErrorAndFreesTheLock) {
    auto query = Query("select * from nowhere");
    try {
        query->OpenSet();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(e.Message().find("no such table"), std::string::npos) << e.Message();
        EXPECT_TRUE(e.Message().ends_with(" (0)")) << e.Message();
    }
    EXPECT_FALSE(query->Active());
    EXPECT_FALSE(query->Locked());
    EXPECT_TRUE(GlobalLockFree());
}

TEST_F(ClientDataSetTest, UpdateBatchWritesOnlyChangedColumns) {
    auto query = Query("select * from person where id = 2");
    query->OpenSet();
    query->Edit();
    query->UpdateFieldValue("note", "changed");
    query->UpdateFieldValue("name", "O'Brien"); // the value it has: not written
    query->UpdateBatch("person", "id");
    // A second row reading "name" would appear here if the unchanged column had been part of the
    // UPDATE.
    EXPECT_EQ(testkit::Sqlite3(FFile, "select what from changes"), "note");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select note from person where id = 2"), "changed");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select count(*) from person where note = 'changed'"), "1");
}

TEST_F(ClientDataSetTest, UpdateBatchWithoutChangePostsNothing) {
    auto query = Query("select id, name from person where id = 1");
    query->OpenSet();
    query->Edit();
    query->UpdateFieldValue("name", "Ada");
    query->UpdateBatch("person", "id");
    // With no changed column there is no UPDATE to send, so the edit stays open and the caller
    // still has to post or cancel it.
    EXPECT_EQ(query->State(), dsEdit) << "nothing was posted";
    EXPECT_EQ(query->ChangeCount(), 0);
    EXPECT_EQ(testkit::Sqlite3(FFile, "select count(*) from changes"), "0");
}

TEST_F(ClientDataSetTest, UpdateBatchNeedsATableName) {
    auto query = Query("select * from person where id = 1");
    query->OpenSet();
    query->Edit();
    query->UpdateFieldValue("name", "Eve");
    try {
        query->UpdateBatch("", "id");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "UpdateBatch called without a table name");
    }
    EXPECT_EQ(testkit::Sqlite3(FFile, "select name from person where id = 1"), "Ada");
    EXPECT_EQ(query->LockCount(), 1) << "only the open query's own hold remains";
}

TEST_F(ClientDataSetTest, AppendedRowsAndBlobsAreInserted) {
    // No row has this id, so the dataset opens empty and supplies just the column types for the
    // append.
    auto query = Query("select * from person where id = -1");
    query->OpenSet();
    query->Append();
    // Names separated by semicolons take the array's values by position: 7 goes to id, "Zoë" to
    // name and 7.25 to score.
    query->UpdateFieldValue("id;name;score", VarArrayOf({Variant(7), Variant("Zoë"), Variant(7.25)}));
    {
        Owned<TStream> blob(query->CreateBlobStream(query->FieldByName("photo"), bmWrite));
        // The length is passed explicitly because the data starts with a zero byte, which would
        // end a C string at once.
        blob->WriteBuffer("\x00\x01\xff", 3);
    }
    query->UpdateBatch("person", "id");
    EXPECT_EQ(testkit::Sqlite3(FFile, "select name, score, hex(photo) from person where id = 7"), "Zoë|7.25|0001FF");
}

TEST_F(ClientDataSetTest, ParamCheckFollowsTheParameters) {
    auto plain = Query("select 1");
    plain->SetParamCheck(true);
    // Setting the flag has no effect on a text without markers; the answer comes from the
    // parameters found.
    EXPECT_FALSE(plain->ParamCheck());
    EXPECT_TRUE(Query("select :a, @b, $c, ':not', \":nor\" -- :comment")->ParamCheck());
    // The line comment ends at the newline, so scanning resumes there: the second :a is already
    // listed, :x lies in a block comment, and :d is new.
    EXPECT_EQ(SQLParamNames("select :a, @b, $c, ':not', \":nor\" -- :comment\n, :a, /* :x */ :d"),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(plain->CommandTimeout(), 0);
}

TEST_F(ClientDataSetTest, XmlPacketsAreNotOffered) {
    auto query = Query("select * from person");
    query->OpenSet();
    std::string text;
    EXPECT_THROW(query->SaveAsXML(text), EDatabaseError);
}

} // namespace
} // namespace zf
