// Scripts in the program's full scripter make query datasets on the catalog's connection: they read freely,
// write only with the signed-in user's write right, never reach past the rows whatever the rights, and leave
// no open set, lock or authorizer behind when their run ends. Checked with sqlite3 on the catalog file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "catalog/catalog.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/dbxom_object.h"
#include "data/sqlite/dbxom_query.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "platform/script/interpreter.h"
#include "platform/script/library.h"
#include "script_lines.h"
#include "scripting/cv_scripter.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {

// A row object that counts how often it was filled from its row.
class TCountedRow : public TDBXOMObject {
    // The class declared here is what StaticClass() hands to the fixture's list, so that the list
    // creates its rows as TCountedRow.
    ZF_CLASS(TCountedRow, TDBXOMObject)
public:
    using TDBXOMObject::TDBXOMObject;
    // Fills rises on each call, which lets a test tell a row that was filled again from one that
    // was only looked at. Title keeps what the last fill read.
    void FillFromDataSet(TDBXOMDataSet* dataSet) override {
        ++Fills;
        Title = VarToStr(dataSet->FieldValues("title"));
    }
    int Fills = 0;
    std::string Title;
};
ZF_IMPLEMENT_CLASS(TCountedRow)

namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// Fixture with a real catalog file and the program's own scripter. No query is handed in: each
// script declares Q and creates it, and the query finds its connection through the thread's
// catalog. Rows is the one shared object, owned here so that tests can inspect its row objects
// after a script has ended.
class DBXOMScriptSql : public ::testing::Test {
protected:
    void SetUp() override {
        InitDBXOMDataLayer(); // as the program's start does
        FCatalog = MakeOwned<TCatalog>();
        FCatalog->Open(FFile);
        // The table is made through the catalog's own connection by the program, which may change
        // the schema where a script may not.
        FCatalog->Store().Connection().ExecSQL("create table photo (id integer primary key, guid text, title text);"
                                               "insert into photo values (1, 'g1', 'Harbour');"
                                               "insert into photo values (2, 'g2', 'Dunes');");
        // Queries created by scripts take their connection from this setting; with none set,
        // creating one fails.
        SetThreadCatalog(FCatalog.get());
        // A new user may write until SetWriteRight(false) is called, so tests that say nothing
        // about rights run with the write right.
        auto* user = Create<TcvUser>();
        user->SetUserName("editor");
        SetCurrentUser(user);
        FRows.reset(Create<TDBXOMClass>(TCountedRow::StaticClass(), nullptr, "Rows"));
        FScripter = MakeOwned<TcvScripter>();
        const TatLibrary* lib = LoadScripterLibrary("DBXOM");
        FScripter->AddObject("Rows", FRows.get(), const_cast<TatClass*>(lib->FindClass("tdbxomclass")));
    }
    // The scripter goes first because it refers to Rows. The thread's catalog is cleared before
    // the catalog is destroyed, so the thread never points at a freed one.
    void TearDown() override {
        FScripter.reset();
        FRows.reset();
        SetCurrentUser(nullptr);
        SetThreadCatalog(nullptr);
        FCatalog.reset();
    }
    // Needs a signed-in user, since it goes through CurrentUser(); call it before a test signs the
    // user out.
    static void SetWriteRight(bool write) { CurrentUser()->Authorization()->Catalog()->SetWrite(write); }
    std::string Sql(const std::string& sql) { return testkit::Sqlite3(FFile, sql); }
    // Runs the body with Q declared and gives the error text, or "no error" when the script ends
    // normally.
    std::string Error(const std::string& body) {
        return ScriptLinesError(*FScripter, "uses SysUtils, DBXOM; var Q: TDBXOMClientDataSet;\nbegin\n" + body + "\nend.");
    }
    // Also declares O for row objects, and gives the lines the script wrote.
    std::vector<std::string> Lines(const std::string& body) {
        return RunScriptLines(*FScripter, "uses SysUtils, DBXOM; var Q: TDBXOMClientDataSet; O: TDBXOMObject;\nbegin\n" + body + "\nend.");
    }

    testkit::TempDir FDir;
    std::string FFile = FDir.File("catalog.sqlite");
    Owned<TCatalog> FCatalog;
    Owned<TDBXOMClass> FRows;
    Owned<TcvScripter> FScripter;
};

TEST_F(DBXOMScriptSql, AScriptMadeQueryReadsAndWritesTheCatalog) {
    // Takes one script-made query through its whole use: a parameterized insert, moves through the
    // set, an edit written back, and the properties. Q.Free stands in a finally block so that a
    // failing step still releases the query.
    auto lines = Lines(R"(
  Q := TDBXOMClientDataSet.Create(nil);
  try
    WriteLn(ExtractFileName(Q.DataSetConnection.DatabaseName) + ' ' + BoolToStr(Q.DataSetConnection.Connected, True));
    Q.CommandText := 'insert into photo (guid, title) values (:guid, :title)';
    Q.Parameters.ParamByName('guid').Value := 'g3';
    Q.Parameters.ParamByName('title').Value := 'Cliffs''); drop table photo; --';
    WriteLn(BoolToStr(Q.Run, True) + ' ' + BoolToStr(Q.ParamCheck, True));
    Q.ParamCheck := False;
    WriteLn(BoolToStr(Q.ParamCheck, True));
    Q.CommandText := 'select id, title from photo order by id';
    Q.Lock;
    Q.OpenSet;
    WriteLn(IntToStr(Q.RecordsInSet));
    Q.LastInSet;
    Q.PriorInSet;
    WriteLn(Q.FieldValue('title') + ' ' + BoolToStr(Q.EndOfSet, True));
    Q.FirstInSet;
    Q.NextInSet;
    WriteLn(Q.FieldValue('title') + ' ' + BoolToStr(Q.FieldByName('title') <> nil, True));
    Q.UpdateFieldValue('title', 'Sand');
    try
      Q.UpdateBatch('', 'id', arAll);
    except
      on E: Exception do WriteLn(E.Message);
    end;
    Q.UpdateBatch('photo', 'id', 12345);
    Q.CloseSet;
    Q.UnLock;
    Q.LockType := ltReadOnly;
    Q.CommandTimeout := 30;
    Q.UpdateTableName := 'photo';
    WriteLn(IntToStr(Q.LockType) + ' ' + IntToStr(Q.CommandTimeout) + ' ' + BoolToStr(Q.Provider <> nil, True) + ' ' + Q.UpdateTableName);
  finally
    Q.Free;
  end;)");
    // Three rows are counted after the insert. LastInSet and PriorInSet go from row 3 to row 2,
    // Dunes; FirstInSet and NextInSet reach the same row from the other side. ParamCheck still
    // reads True after being set to False, and CommandTimeout still reads 0 after being set to 30,
    // while LockType keeps ltReadOnly, printed as 1.
    std::vector<std::string> expected{"catalog.sqlite True", "True True", "True", "3", "Dunes False", "Dunes True", "UpdateBatch called without a table name", "1 0 True photo"};
    EXPECT_EQ(lines, expected);
    // Row 2 has the edited title, and row 3 holds the bound text letter by letter, drop statement
    // included, as plain data.
    EXPECT_EQ(Sql("select id, guid, title from photo order by id;"),
              "1|g1|Harbour\n2|g2|Sand\n3|g3|Cliffs'); drop table photo; --");
}

// Each is refused before any of it runs, whatever the rights; the last two for want of the write right.
TEST_F(DBXOMScriptSql, RefusedStatementsWriteNothing) {
    // Both the attach and the vacuum case name this path; neither may create the file, which is
    // checked after the loop.
    const std::string attached = FDir.File("other.sqlite");
    struct TCase {
        std::string Call; // the script's statements with Q made
        std::string Error;
        // True by default, so a refusal in those cases cannot come from a lacking right.
        bool WriteRight = true;
    };
    // The cases go through both Run and OpenSet, because either could carry a writing statement. A
    // leading comment or ltReadOnly does not get a vacuum through. The trigger's inner semicolons
    // do not make it several statements: it is refused as a schema change. In the last case the
    // select itself is allowed, but the edited set cannot be written back.
    const TCase cases[] = {
        {"Q.CommandText := 'attach database ''" + attached + "'' as other'; Q.Run;",
         "EDatabaseError: Scripts may not attach or detach databases"},
        {"Q.LockType := ltReadOnly; Q.CommandText := '/* tidy */ vacuum into ''" + attached + "'''; Q.Run;",
         "EDatabaseError: Scripts may not vacuum the database"},
        {"Q.CommandText := 'drop table photo'; Q.Run;", "EDatabaseError: Scripts may not change the schema"},
        {"Q.CommandText := 'create trigger wipe after insert on photo begin delete from photo; end'; Q.Run;",
         "EDatabaseError: Scripts may not change the schema"},
        {"Q.CommandText := 'create temp view v as select 1'; Q.OpenSet;", "EDatabaseError: Scripts may not change the schema"},
        {"Q.CommandText := 'pragma writable_schema=1'; Q.Run;", "EDatabaseError: Scripts may not set the pragma writable_schema"},
        {"Q.CommandText := 'pragma journal_mode=delete'; Q.OpenSet;", "EDatabaseError: Scripts may not set the pragma journal_mode"},
        {"Q.CommandText := 'update sqlite_master set sql = ''x'''; Q.Run;", "EDatabaseError: table sqlite_master may not be modified"},
        {"Q.CommandText := 'select load_extension(''/nowhere/none.so'')'; Q.OpenSet;",
         "EDatabaseError: Scripts may not load extensions"},
        {"Q.CommandText := 'rollback'; Q.Run;", "EDatabaseError: Scripts may not control transactions"},
        {"Q.CommandText := 'update photo set title = ''x''; drop table photo'; Q.Run;",
         "EDatabaseError: The SQL text holds more than one statement; scripts run one at a time, and none of it ran"},
        {"Q.CommandText := 'select 1;; /* done */ delete from photo'; Q.OpenSet;",
         "EDatabaseError: The SQL text holds more than one statement; scripts run one at a time, and none of it ran"},
        {"Q.CommandText := 'delete from photo'; Q.Run;", "Writing to the catalog needs the write right of the signed-in user", false},
        {"Q.CommandText := 'select id, title from photo'; Q.OpenSet; Q.UpdateFieldValue('title', 'x'); Q.UpdateBatch('photo', 'id', arAll);",
         "Writing to the catalog needs the write right of the signed-in user", false},
    };
    // Taken before the loop as a type:name list, so that any table, trigger or view a case managed
    // to create or drop would show in the comparison afterwards.
    const std::string schema = Sql("select group_concat(type || ':' || name) from sqlite_master;");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Call);
        SetWriteRight(c.WriteRight);
        // The finally block frees Q even when the statement is refused, so no case leaves its
        // query to the next one.
        EXPECT_EQ(Error("Q := TDBXOMClientDataSet.Create(nil);\ntry\n" + c.Call + "\nfinally Q.Free; end;"), c.Error);
        // Checked after each case, so that a write is traced to the statement that made it. It
        // also shows that the update in front of the drop did not run, though it would be valid
        // alone.
        EXPECT_EQ(Sql("select group_concat(id || title) from photo;"), "1Harbour,2Dunes");
    }
    EXPECT_EQ(Sql("select group_concat(type || ':' || name) from sqlite_master;"), schema);
    // The catalog is still in wal mode, so the journal_mode=delete case had no effect.
    EXPECT_EQ(Sql("pragma journal_mode;"), "wal");
    EXPECT_FALSE(std::filesystem::exists(attached));
    // The program's own statements are held to none of it.
    FCatalog->Store().Connection().ExecSQL("create table mine (a integer)");
    EXPECT_EQ(Sql("select count(*) from sqlite_master where name = 'mine';"), "1");
}

TEST_F(DBXOMScriptSql, ReadingNeedsNoWriteRightNorAnyUser) {
    SetWriteRight(false);
    // The same body serves a user without the write right and then no user at all. One title
    // differs from Dunes, so the first count is 1; table_info returns one row per column, hence 3
    // for id, guid and title. The final False is the answer of Run for a select; a refusal would
    // have raised instead.
    const std::string body = R"(
  Q := TDBXOMClientDataSet.Create(nil);
  Q.CommandText := 'select count(*) as n from photo where title <> :t';
  Q.Parameters[0].Value := 'Dunes';
  Q.OpenSet;
  WriteLn(IntToStr(Q.FieldValue('n')));
  Q.CloseSet;
  Q.CommandText := 'pragma table_info(photo)';
  Q.OpenSet;
  WriteLn(IntToStr(Q.RecordsInSet));
  Q.CloseSet;
  Q.CommandText := 'select count(*) as n from pragma_index_list(''photo'')';
  WriteLn(BoolToStr(Q.Run, True));
  Q.Free;)";
    const std::vector<std::string> expected{"1", "3", "False"};
    EXPECT_EQ(Lines(body), expected);
    // Comes after SetWriteRight, which needs a current user.
    SetCurrentUser(nullptr);
    EXPECT_EQ(Lines(body), expected);
    // No user counts as no write right, with the same message.
    EXPECT_EQ(Error("Q := TDBXOMClientDataSet.Create(nil); Q.CommandText := 'insert into photo (guid) values (1)'; Q.Run;"),
              "Writing to the catalog needs the write right of the signed-in user");
}

TEST_F(DBXOMScriptSql, WithoutACatalogNoQueryIsMade) {
    SetThreadCatalog(nullptr);
    // The creation of the query fails, before any SQL text is set.
    EXPECT_EQ(Error("Q := TDBXOMClientDataSet.Create(nil);"), "No catalog is open to run SQL on");
}

// A program-held query the script opened and locked, and the script fails or ends without closing it.
TEST_F(DBXOMScriptSql, TheRunsEndClosesTheSetAndLeavesTheLocks) {
    // The test owns this query, so the end of a run cannot free it. Closing the set and giving
    // back the locks must then happen on their own, and the state can be inspected afterwards.
    auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
    query->SetDatabase(&FCatalog->Store().Connection());
    const TatLibrary* lib = LoadScripterLibrary("DBXOM");
    FScripter->AddObject("P", query.get(), const_cast<TatClass*>(lib->FindClass("tdbxomclientdataset")));
    std::vector<std::string> left;
    script::TRunHooks hooks;
    // Collects the name of each hold that the interpreter finds still taken when a run ends.
    hooks.LockLeft = [&left](script::TInterpreter&, const std::string& lock) { left.push_back(lock); };
    script::TInterpreter::SetRunHooks(std::move(hooks));
    // Once the script ends normally and once by an exception; the clean-up must be the same for
    // both.
    for (const char* end : {"", "raise Exception.Create('broken');"}) {
        SCOPED_TRACE(end);
        left.clear();
        ScriptLinesError(*FScripter, std::string("uses SysUtils, DBXOM; begin P.CommandText := 'select * from photo'; P.Lock; P.Lock; "
                                                 "P.OpenSet; ") + end + " end.");
        // The set was opened after the locks and is reported first. The two Lock calls make one
        // entry, and the lock count of 0 below shows that both were given back.
        EXPECT_EQ(left, (std::vector<std::string>{"TDBXOMClientDataSet.OpenSet", "TDBXOMClientDataSet.Lock"}));
        EXPECT_FALSE(query->Active());
        EXPECT_EQ(query->LockCount(), 0);
        // The global lock is free: another thread takes it (a lock still held would keep that thread waiting).
        auto taken = std::make_shared<std::promise<void>>();
        // The lock is tried from another thread because the same thread might be able to take it
        // again even while holding it. The thread is detached and shares ownership of the promise,
        // so if the wait times out and the test returns, the promise still exists for the blocked
        // thread.
        std::thread([taken] {
            LockDBXOM(nullptr);
            UnLockDBXOM(nullptr);
            taken->set_value();
        }).detach();
        ASSERT_EQ(taken->get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    }
    // Locks from earlier runs give a new run no claim: it may release only what it took itself.
    EXPECT_EQ(ScriptLinesError(*FScripter, "uses DBXOM; begin P.UnLock; end."), "Lock released that the script did not take");
    // Sets closed by the script, by a new text or by AddDataSet are not left at the end.
    left.clear();
    // Three sets are opened. CloseSet ends the first, the new CommandText the second, and
    // AddDataSet the third, so the hook has nothing to report.
    EXPECT_EQ(ScriptLinesError(*FScripter, "uses DBXOM; begin P.CommandText := 'select * from photo'; P.OpenSet; P.CloseSet; "
                                           "P.OpenSet; P.CommandText := 'select * from photo'; P.OpenSet; Rows.AddDataSet(P); end."),
              "no error");
    // The hook refers to the local vector, so it is removed before that goes out of scope.
    script::TInterpreter::SetRunHooks({});
    EXPECT_EQ(left, std::vector<std::string>{});
    // AddDataSet took over both photo rows.
    EXPECT_EQ(FRows->CountAll(), 2);
}

TEST_F(DBXOMScriptSql, AStoppedRunInterruptsItsStatement) {
    // Waits until it sees the script running on the main thread; a stop sent earlier would find no
    // run to stop.
    std::thread stopper([] {
        while (script::TInterpreter::RunsElsewhere() == 0) std::this_thread::yield();
        script::TInterpreter::StopAllRuns();
    });
    // The recursion has no end condition, so the count never finishes by itself and OpenSet can
    // return only by being interrupted.
    const std::string error = Error("Q := TDBXOMClientDataSet.Create(nil); Q.CommandText := "
                                    "'with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c'; "
                                    "Q.OpenSet;");
    // Joined before the checks, since destroying a joinable std::thread terminates the program.
    stopper.join();
    EXPECT_NE(error, "no error");
    // The interrupt must end only the script's statement: the shared connection has to work
    // normally for the program afterwards.
    FCatalog->Store().Connection().ExecSQL("create table after_stop (a integer)");
    EXPECT_EQ(Sql("select count(*) from sqlite_master where name = 'after_stop';"), "1");
}

// The database-backed list over a script's query.
TEST_F(DBXOMScriptSql, AListOverAScriptsQuery) {
    // Follows one row through the list. CleanItems leaves it unfilled, Items fills it on access,
    // and setting __Enumerated to False makes the next Items fill it again. A set without rows, a
    // nil argument and a closed set each give nil and leave the list as it was.
    auto lines = Lines(R"(
  Q := TDBXOMClientDataSet.Create(nil);
  Q.CommandText := 'select id, title from photo order by id';
  Q.OpenSet;
  WriteLn(BoolToStr(Rows.AddDataSet(Q) <> nil, True) + ' ' + IntToStr(Rows.CountAll) + ' ' + BoolToStr(Q.EndOfSet, True) + ' ' + IntToStr(Q.RecordsInSet));
  O := Rows.CleanItems[0];
  WriteLn(BoolToStr(O.Enumerated, True));
  O := Rows.Items[0];
  WriteLn(BoolToStr(O.Enumerated, True) + ' ' + Rows.EnumDataValue(O, 'title'));
  O.__Enumerated := False;
  WriteLn(BoolToStr(O.Enumerated, True));
  O := Rows.Items[0];
  WriteLn(BoolToStr(O.Enumerated, True));
  Q.CommandText := 'select id, title from photo where id > 5';
  Q.OpenSet;
  WriteLn(BoolToStr(Rows.AddDataSet(Q) = nil, True) + ' ' + BoolToStr(Rows.AddDataSet(nil) = nil, True) + ' ' + BoolToStr(Rows.AddDBXOMDataSet(nil) = nil, True) + ' ' + BoolToStr(Rows.DataSets.AddDBXOMDataset(nil) = nil, True) + ' ' + IntToStr(Rows.CountAll));
  Q.CloseSet;
  WriteLn(BoolToStr(Rows.AddDataSet(Q) = nil, True) + ' ' + IntToStr(Rows.DataSets.Count) + ' ' + BoolToStr(Rows.ReQuery, True));
  Rows.EnumerateAll;
  WriteLn(BoolToStr(Rows.Items[1].Enumerated, True) + ' ' + BoolToStr(UseClientDataSets, True) + ' ' + IntToStr(cPacketRecord));
  Q.Free;)");
    // After AddDataSet the query reads as empty, at its end with 0 records, while the list has 2
    // rows. ReQuery answers False here because no handler is set yet.
    std::vector<std::string> expected{"True 2 True 0", "False", "True Harbour", "False", "True", "True True True True 2",
                                      "True 1 False", "True True -1"};
    EXPECT_EQ(lines, expected);
    // One fill from the first Items access and one after the flag was reset. EnumerateAll and the
    // other reads did not fill this row a third time.
    EXPECT_EQ(static_cast<TCountedRow*>(FRows->CleanItems(0))->Fills, 2);
    EXPECT_EQ(static_cast<TCountedRow*>(FRows->CleanItems(1))->Title, "Dunes");

    // The rows changed meanwhile: a re-query through the data layer's handler reads them anew.
    Sql("update photo set title = 'Bay' where id = 1;");
    // The handler receives the list's own dataset, runs its SQL again through a temporary query,
    // and copies the rows over before that query is freed. It captures the test object, so it is
    // taken out again below.
    SetRequeryHandler([this](TDBXOMDataSet* entry) {
        auto fresh = MakeOwned<TDBXOMClientDataSet>(nullptr);
        fresh->SetDatabase(&FCatalog->Store().Connection());
        fresh->SetCommandText(entry->Sql());
        fresh->OpenSet();
        entry->CopyFrom(fresh.get());
    });
    // Disconnect drops the datasets but keeps the two row objects, which can still be read.
    lines = Lines("WriteLn(BoolToStr(Rows.ReQuery, True) + ' ' + IntToStr(Rows.CountAll)); Rows.Disconnect; "
                  "WriteLn(IntToStr(Rows.DataSets.Count) + ' ' + IntToStr(Rows.CountAll) + ' ' + BoolToStr(Rows.Items[0].Enumerated, True));");
    SetRequeryHandler(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"True 2", "0 2 True"}));
    EXPECT_EQ(static_cast<TCountedRow*>(FRows->CleanItems(0))->Title, "Bay");

    FRows->Clear();
    // Q is freed by the script, yet the list keeps a dataset of its own with the rows.
    RunScriptLines(*FScripter, "uses DBXOM; var Q: TDBXOMClientDataSet; begin Q := TDBXOMClientDataSet.Create(nil); "
                               "Q.CommandText := 'select id, title from photo'; Q.OpenSet; Rows.AddDataSet(Q); Q.Free; end.");
    FRows->DataSets()->Items(0)->DataSet()->Close();
    // A dataset that was closed under the list reports 0 records to the script and raises no
    // error.
    EXPECT_EQ(Lines("WriteLn(IntToStr(Rows.DataSets.Items[0].RecordCount));"), (std::vector<std::string>{"0"}));
}

TEST_F(DBXOMScriptSql, RowsMoveAsTextOnlyAsTheBinaryPacket) {
    // Saving and loading as XML fail with the same message, since no reader for that format is
    // registered.
    EXPECT_EQ(Error("Q := TDBXOMClientDataSet.Create(nil); Q.CommandText := 'select * from photo'; Q.OpenSet; WriteLn(Q.SaveAsXML);"),
              "EDatabaseError: There is no TDatapacketReaderClass registered for this kind of data-stream");
    EXPECT_EQ(Error("Q := TDBXOMClientDataSet.Create(nil); Q.LoadFromXML('<DATAPACKET/>');"),
              "EDatabaseError: There is no TDatapacketReaderClass registered for this kind of data-stream");
    EXPECT_EQ(Error("Q := TDBXOMClientDataSet.Create(nil); Q.CommandText := 'select * from photo'; Q.OpenSet; Q.CustomSort('title desc'); "
                    "if Q.FieldValue('title') <> 'Harbour' then raise Exception.Create('unsorted'); Q.Free;"),
              "no error");
}

} // namespace
} // namespace zf
