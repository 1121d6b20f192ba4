// The DBXOM library: a script runs SQL on the program's query dataset over a temporary SQLite file (checked
// with sqlite3), walks and counts result rows, fills a database-backed list from them, and embeds a GUID
// list holding a quote in SQL.
#include <gtest/gtest.h>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_object.h"
#include "data/sqlite/dbxom_query.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "script_lines.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// Fixture whose scripts see two objects the test itself owns: Q, a query dataset on FConn, and
// Rows, a list that makes TDBXOMObject rows. FConn writes to a real file, so Sql() can read the
// outcome through sqlite3, independent of the code under test. FDir is declared before FFile
// because the initializer of FFile asks FDir for the path, and members are initialized in
// declaration order.
class DBXOMLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        InitDBXOMDataLayer();
        FConn.SetDatabaseName(FFile);
        FConn.Open();
        // Row 2 carries the guid it's, with the quote doubled for SQL; the GUID list test depends
        // on that row.
        FConn.ExecSQL("create table photo (id integer primary key, guid text, title text);"
                      "insert into photo values (1, 'g1', 'Harbour');"
                      "insert into photo values (2, 'it''s', 'Quote');");
        SetCurrentUser(Create<TcvUser>()); // one who may write
        FQuery = MakeOwned<TDBXOMClientDataSet>(nullptr);
        FQuery->SetDatabase(&FConn);
        FList.reset(Create<TDBXOMClass>(TDBXOMObject::StaticClass(), nullptr, "Rows"));
        // Registration comes before the library is loaded by name. The classes found in it are the
        // script types under which Q and Rows are then added.
        RegisterProgramLibraries();
        const TatLibrary* lib = LoadScripterLibrary("DBXOM");
        FScripter.AddObject("Q", FQuery.get(), const_cast<TatClass*>(lib->FindClass("tdbxomclientdataset")));
        FScripter.AddObject("Rows", FList.get(), const_cast<TatClass*>(lib->FindClass("tdbxomclass")));
    }
    // The list and the query go while FConn, a member, still exists. Clearing the current user
    // keeps the writer set in SetUp from reaching the next test.
    void TearDown() override {
        FList.reset();
        FQuery.reset();
        SetCurrentUser(nullptr);
    }
    std::string Sql(const std::string& sql) { return testkit::Sqlite3(FFile, sql); }

    testkit::TempDir FDir;
    std::string FFile = FDir.File("data.sqlite");
    TcvSqlite3Connection FConn;
    Owned<TDBXOMClientDataSet> FQuery;
    Owned<TDBXOMClass> FList;
    TatPascalScripter FScripter;
};

// A filtered list counts what its view shows, also where plain collections are counted by the run time.
TEST_F(DBXOMLibrary, AFilteredListCountsItsView) {
    for (int i = 0; i < 3; ++i) FList->Add()->SetName("row " + std::to_string(i));
    // The rows are named row 0 to row 2 and the condition accepts only row 1, so Count gives 1
    // while CountAll still gives 3.
    FList->SetFilterCondition([](TDBXOMObject* object) { return object->Name() == "row 1"; });
    FList->SetFiltered(true);
    ASSERT_EQ(FList->Count(), 1);
    auto lines = RunScriptLines(FScripter, "uses Classes, DBXOM; begin WriteLn(Rows.Count); WriteLn(Rows.CountAll); end.");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "3"}));
}

TEST_F(DBXOMLibrary, RunsStatementsAndWalksResultRows) {
    // The insert leaves id out, so SQLite assigns 3 after the existing 1 and 2. The new row is
    // therefore last in id order, and LastInSet must land on guid g3.
    auto lines = RunScriptLines(FScripter, R"(
uses SysUtils, DBXOM;
var S: string;
begin
  Q.CommandText := 'insert into photo (guid, title) values (''g3'', ''Dunes'')';
  WriteLn(BoolToStr(Q.Run, True));
  Q.CommandText := 'select * from photo order by id';
  Q.OpenSet;
  WriteLn(IntToStr(Q.RecordsInSet));
  S := '';
  while not Q.EndOfSet do begin
    S := S + Q.FieldValue('title') + ';';
    Q.NextInSet;
  end;
  WriteLn(S);
  Q.LastInSet;
  WriteLn(BoolToStr(Q.FieldByName('guid') <> nil, True) + ' ' + Q.FieldValue('guid'));
  Q.CloseSet;
  Q.CommandTimeout := 30;
  WriteLn(IntToStr(Q.CommandTimeout) + ' ' + IntToStr(cPacketRecord) + ' ' + BoolToStr(UseClientDataSets, True));
end.)");
    // The 0 in the last text is CommandTimeout read back after the script set it to 30: the
    // assignment is accepted but does not stick.
    std::vector<std::string> expected{"True", "3", "Harbour;Quote;Dunes;", "True g3", "0 -1 True"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Sql("select id, guid, title from photo where id = 3;"), "3|g3|Dunes");
}

TEST_F(DBXOMLibrary, UpdateBatchWritesChangedRowsAndNeedsATableName) {
    // The finally block closes the set while the exception passes through, so the second run
    // starts from a closed set and the message still reaches the test.
    EXPECT_EQ(ScriptLinesError(FScripter, R"(
uses DBXOM;
begin
  Q.CommandText := 'select * from photo order by id';
  Q.OpenSet;
  Q.UpdateFieldValue('title', 'Changed');
  try
    Q.UpdateBatch('', 'id', arAll);
  finally
    Q.CloseSet;
  end;
end.)"),
              "Exception: UpdateBatch called without a table name");
    // The edit stayed in the dataset's buffer: without a successful UpdateBatch the file keeps the
    // old title.
    EXPECT_EQ(Sql("select title from photo where id = 1;"), "Harbour");
    // The same edit with a table name is written. The cursor stands on the first row after
    // OpenSet, so only id 1 changes, found again through its key column id.
    RunScriptLines(FScripter, R"(
uses DBXOM;
begin
  Q.CommandText := 'select * from photo order by id';
  Q.OpenSet;
  Q.UpdateFieldValue('title', 'Changed');
  Q.UpdateBatch('photo', 'id', 7);
  Q.CloseSet;
end.)");
    EXPECT_EQ(Sql("select title from photo order by id;"), "Changed\nQuote");
}

// GUIDs come from files and the clipboard: one holding a quote still embeds in SQL.
TEST_F(DBXOMLibrary, ListFilledFromRowsAndGuidListWithAQuote) {
    // CleanItems hands out the row object without filling it, so Enumerated prints False, yet
    // EnumDataValue can already read its guid. The object added by hand then puts it's into
    // QuotedGuidList, and the count of 1 is the photo with id 2.
    auto lines = RunScriptLines(FScripter, R"(
uses SysUtils, DBXOM;
var O: TDBXOMObject;
begin
  Q.CommandText := 'select guid from photo order by id';
  Q.OpenSet;
  WriteLn(BoolToStr(Rows.AddDataSet(Q) <> nil, True) + ' ' + IntToStr(Rows.CountAll) + ' ' + IntToStr(Rows.DataSets.Items[0].RecordCount));
  O := Rows.CleanItems[1];
  WriteLn(BoolToStr(O.Enumerated, True) + ' ' + Rows.EnumDataValue(O, 'guid'));
  O := Rows.Add;
  O.GUID := 'it''s';
  Q.CommandText := 'select count(*) as n from photo where guid in (' + Rows.QuotedGuidList + ')';
  Q.OpenSet;
  WriteLn(IntToStr(Q.FieldValue('n')));
  Q.CloseSet;
  WriteLn(BoolToStr(Rows.AddDataSet(nil) = nil, True) + ' ' + BoolToStr(Rows.AddDataSet(Q) = nil, True));
end.)");
    // The final pair shows that AddDataSet answers nil both for a nil argument and for a query
    // whose set is closed.
    std::vector<std::string> expected{"True 2 2", "False it's", "1", "True True"};
    EXPECT_EQ(lines, expected);
}

TEST_F(DBXOMLibrary, ScriptCannotLeaveTheGlobalLockItDidNotTake) {
    // A lone release fails, while a lock and release within one run pass.
    EXPECT_EQ(ScriptLinesError(FScripter, "uses DBXOM; begin UnLockDBXOM; end."), "Lock released that the script did not take");
    EXPECT_EQ(ScriptLinesError(FScripter, "uses DBXOM; begin LockDBXOM; UnLockDBXOM; end."), "no error");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(DBXOMLibrary, ParametersCarryValuesThatAreNeverReadAsSql) {
    // Setting CommandText builds the parameter list from the :names in order of appearance.
    // ParamByName ignores case, as GUID finds guid. The second text replaces the list, so title is
    // gone and FindParam answers nil for it.
    auto lines = RunScriptLines(FScripter, R"(
uses SysUtils, DBXOM;
var i: Integer;
begin
  Q.CommandText := 'insert into photo (guid, title) values (:guid, :title)';
  WriteLn(IntToStr(Q.Parameters.Count) + ' ' + Q.Parameters[0].Name + ' ' + Q.Parameters.Items[1].Name);
  Q.Parameters.ParamByName('GUID').Value := 'g4';
  Q.Parameters.ParamByName('title').Value := 'x''); drop table photo; --';
  WriteLn(BoolToStr(Q.Run, True));
  Q.CommandText := 'select title from photo where guid = :g';
  Q.Parameters.ParamByName('g').Value := 'g4';
  Q.OpenSet;
  WriteLn(Q.FieldValue('title'));
  Q.CloseSet;
  WriteLn(BoolToStr(Q.Parameters.FindParam('title') = nil, True));
end.)");
    std::vector<std::string> expected{"2 guid title", "True", "x'); drop table photo; --", "True"};
    EXPECT_EQ(lines, expected);
    // Two rows from SetUp and the inserted one: the table outlived the drop text, which was stored
    // as a title.
    EXPECT_EQ(Sql("select count(*) from photo;"), "3");
    // Unlike FindParam, ParamByName raises for an unknown name.
    EXPECT_EQ(ScriptLinesError(FScripter, "uses DBXOM; begin Q.Parameters.ParamByName('nope').Value := 1; end."),
              "EDatabaseError: Parameter \"nope\" not found");
    EXPECT_EQ(ScriptLinesError(FScripter, "uses DBXOM; begin Q.Parameters[5].Value := 1; end."),
              "EListError: List index (5) out of bounds");
}

} // namespace
} // namespace zf
