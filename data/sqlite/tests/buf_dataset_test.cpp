/*
 * Tests the in-memory dataset, the sort helper and the packets that carry rows and blobs from one
 * dataset to another. The plain tests build small datasets by hand with Names or Def, while
 * PacketTest fills a SQLite table and its Copy sends a query's rows through a memory stream into a
 * row buffer. Column and BlobOf turn contents into strings for comparison; Column walks the
 * dataset and so moves its current record. Saving and loading packets depends on a registered
 * packet reader, which is shared by all tests in the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_query.h"
#include "rtl/date_format.h"
#include "rtl/memory_stream.h"
#include "data/sqlite/tests/test_connection.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Leaves FieldNo and Precision at their defaults; size matters for string fields such as Name
// below.
TSQLiteFieldDef Def(const char* name, TFieldType type, int size = 0) {
    TSQLiteFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    return def;
}

// A dataset of (Name, Rank) rows.
Owned<TBufDataSet> Names(const std::vector<std::pair<const char*, int>>& rows) {
    auto data = MakeOwned<TBufDataSet>(nullptr);
    data->FieldDefs() = {Def("Name", ftWideString, 40), Def("Rank", ftInteger)};
    // Leaves room for the indexes that the sort tests create.
    data->SetMaxIndexesCount(10);
    data->CreateDataSet();
    for (const auto& [name, rank] : rows) {
        data->Append();
        data->FieldByName("Name")->SetAsString(name);
        data->FieldByName("Rank")->SetAsInteger(rank);
        data->Post();
    }
    // Folds the appended rows into the base data, so that ChangeCount starts at 0 and a test
    // counts just its own edits.
    data->MergeChangeLog();
    return data;
}

// Joins one field's values with commas in the dataset's current order, so an active index shows in
// the result. The dataset is left at its end; a test that needs a certain record must move to it
// again.
std::string Column(TBufDataSet* data, const char* field) {
    std::string result;
    for (data->First(); !data->Eof(); data->Next())
        result += (result.empty() ? "" : ",") + data->FieldByName(field)->AsString();
    return result;
}

// Reads the blob of the current record. The string is sized first and filled by length, so zero
// bytes inside a blob are kept; an empty blob skips the read.
std::string BlobOf(TBufDataSet* data, TField* field) {
    Owned<TStream> blob(data->CreateBlobStream(field, bmRead));
    std::string bytes(static_cast<size_t>(blob->Size()), '\0');
    if (!bytes.empty())
        blob->ReadBuffer(bytes.data(), blob->Size());
    return bytes;
}

TEST(BufDataSet, EditsAreLoggedAndCanBeUndone) {
    auto data = Names({{"b", 2}, {"a", 1}, {"c", 3}});
    data->First();
    data->Edit();
    data->FieldByName("Name")->SetAsString("bb");
    data->Next(); // moving posts the edit
    EXPECT_EQ(data->State(), dsBrowse);
    // The cursor is now on "a", the second row, so that is the one deleted.
    data->Delete();
    data->Append();
    data->FieldByName("Name")->SetAsString("d");
    data->Post();
    // One edit, one deletion and one insertion; the posted edit of "b" counts once.
    EXPECT_EQ(data->ChangeCount(), 3);
    EXPECT_EQ(Column(data.get(), "Name"), "bb,c,d");
    // Undoing restores "b", drops "d" and brings back "a", which does not return to its old second
    // place.
    data->CancelUpdates();
    EXPECT_EQ(data->ChangeCount(), 0);
    EXPECT_EQ(Column(data.get(), "Name"), "b,c,a") << "the deleted row comes back at the end";

    data->First();
    data->Edit();
    data->FieldByName("Rank")->SetAsInteger(2); // the value it has
    // Posting an edit that changes no value must leave the change log empty.
    data->Post();
    EXPECT_EQ(data->ChangeCount(), 0);
    data->Cancel();
    EXPECT_THROW(data->FieldByName("Rank")->SetAsInteger(5), EDatabaseError) << "not in edit state";
    EXPECT_THROW(data->FieldByName("Missing"), EDatabaseError);
}

TEST(BufDataSet, NavigationEdges) {
    auto empty = Names({});
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecNo(), 0);
    EXPECT_THROW(empty->Delete(), EDatabaseError);

    auto data = Names({{"a", 1}, {"b", 2}});
    // Last sets Eof at once, while the last record is still current: RecNo is 2, not 3.
    data->Last();
    EXPECT_TRUE(data->Eof());
    EXPECT_EQ(data->RecNo(), 2);
    // Taken on "b", then used after the cursor has moved to the other end, so the jump is a real
    // one.
    TBookmark mark = data->GetBookmark();
    data->First();
    // Moving back from the first record is what sets Bof here.
    data->Prior();
    EXPECT_TRUE(data->Bof());
    data->GotoBookmark(mark);
    EXPECT_EQ(data->FieldByName("Name")->AsString(), "b");
    EXPECT_THROW(data->GotoBookmark(987654), EDatabaseError);
    data->Close();
    // A closed dataset reports no records instead of raising.
    EXPECT_EQ(data->RecordCount(), 0);
}

TEST(DBXOMDatasetHelper, SortTextsMakeTheRightIndex) {
    struct Case {
        const char* sortText;
        const char* fields;
        bool descending;
        const char* names;
    };
    // The rows mix cases so that a case-sensitive sort would fail: it would give "A,B,a,c" for
    // ascending names. "a" and "A" tie and stay in the order they were added, in both directions.
    // In the second case the descending flag covers the whole index: with Rank ascending, "A" (1)
    // would come before "a" (4).
    const Case cases[] = {
        {"Name desc", "Name", true, "c,B,a,A"},
        {"Name DESCENDING, Rank", "Name; Rank", true, "c,B,a,A"},
        {"Name asc", "Name", false, "a,A,B,c"},
        {"Name", "Name", false, "a,A,B,c"},
        {"Rank", "Rank", false, "A,B,c,a"},
    };
    for (const Case& c : cases) {
        auto data = Names({{"a", 4}, {"B", 2}, {"A", 1}, {"c", 3}});
        TDBXOMDatasetHelper::SortDataSet(data.get(), c.sortText);
        ASSERT_EQ(data->Indexes().size(), 1u) << c.sortText;
        const TBufIndexDef& index = data->Indexes()[0];
        // The sort must also make its new index the active one, not just add it.
        EXPECT_EQ(index.Name, data->IndexName());
        EXPECT_TRUE(index.Name.starts_with("c_idx{")) << index.Name;
        EXPECT_EQ(index.Fields, c.fields) << c.sortText;
        EXPECT_EQ(index.Options.Contains(ixDescending), c.descending) << c.sortText;
        EXPECT_TRUE(index.Options.Contains(ixCaseInsensitive));
        EXPECT_EQ(Column(data.get(), "Name"), c.names) << c.sortText;
    }
}

TEST(DBXOMDatasetHelper, BadSortsKeepTheOrderAndRepeatedSortsKeepWorking) {
    auto data = Names({{"b", 2}, {"a", 1}, {"c", 3}});
    // An unknown field is ignored without an error: the row order stays and no index becomes
    // active. A null dataset, below, is accepted as well.
    TDBXOMDatasetHelper::SortDataSet(data.get(), "Nothing desc");
    EXPECT_EQ(Column(data.get(), "Name"), "b,a,c");
    EXPECT_TRUE(data->IndexName().empty());
    TDBXOMDatasetHelper::SortDataSet(nullptr, "Name");
    // 25 sorts go well past the limit of 10 indexes set in Names, so this works only if each sort
    // removes the index of the one before. The single index left at the end confirms it.
    for (int i = 0; i < 25; ++i) {
        TDBXOMDatasetHelper::SortDataSet(data.get(), i % 2 ? "Name desc" : "Name");
        EXPECT_EQ(Column(data.get(), "Name"), i % 2 ? "c,b,a" : "a,b,c") << "sort " << i;
    }
    EXPECT_EQ(data->Indexes().size(), 1u);
}

// Gives each test a fresh database whose four rows cover the blob cases: ordinary bytes, zero
// length, null, and bytes that include zeros. Null dates and a null name are among them too.
class PacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::OpenTestConnection(FConn, FDir.File("data.sqlite"));
        FConn.ExecSQL("create table pic (id integer, name text, taken datetime, data blob);"
                      "insert into pic values (1, 'one', '2013-06-20 14:05:09', x'0a0b0c');"
                      "insert into pic values (2, 'two', null, x'');"
                      "insert into pic values (3, 'three', '2020-01-01', null);"
                      "insert into pic values (4, null, null, x'ff00ff00');");
    }

    // The query's rows copied into a row buffer through a packet.
    Owned<TDBXOMBufDataSet> Copy(const std::string& sql) {
        auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
        query->SetDatabase(&FConn);
        query->SetCommandText(sql);
        // The query must be open before it is saved, and it is closed before the packet is loaded,
        // so the copy cannot lean on it.
        query->OpenSet();
        TMemoryStream packet;
        query->SaveToStream(&packet);
        query->CloseSet();
        // Saving leaves the stream at its end; loading starts from the current position.
        packet.SetPosition(0);
        auto rows = MakeOwned<TDBXOMBufDataSet>(nullptr);
        rows->SetMaxIndexesCount(10);
        rows->LoadFromStream(&packet);
        return rows;
    }

    // Members are destroyed in reverse order, so the connection goes before the directory that
    // holds its database file. Keep FDir declared first.
    testkit::TempDir FDir;
    TcvSqlite3Connection FConn;
};

TEST_F(PacketTest, RowsAndBlobsSurviveThePacket) {
    auto rows = Copy("select * from pic order by id");
    // Stops the test on a wrong count, since the loop below indexes arrays of four.
    ASSERT_EQ(rows->RecordCount(), 4);
    const char* blobs[] = {"\x0a\x0b\x0c", "", "", "\xff\x00\xff\x00"};
    // Lengths are given apart because the last blob contains zero bytes, at which a plain C string
    // would end. The zero-length blob and the null one both read as empty.
    const size_t sizes[] = {3, 0, 0, 4};
    int i = 0;
    for (rows->First(); !rows->Eof(); rows->Next(), ++i)
        EXPECT_EQ(BlobOf(rows.get(), rows->FieldByName("data")), std::string(blobs[i], sizes[i])) << i;
    rows->First();
    EXPECT_EQ(rows->FieldByName("taken")->DataType(), ftDateTime);
    // In this format "nn" stands for minutes and "mm" for the month.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", rows->FieldByName("taken")->AsDateTime()), "2013-06-20 14:05:09");
    rows->Last();
    EXPECT_TRUE(rows->FieldByName("name")->IsNull());
}

TEST_F(PacketTest, BlobsFollowTheirRecordsThroughASort) {
    auto rows = Copy("select * from pic order by id");
    // Reversing the order puts every blob at another position, so one looked up by row position
    // instead of by record would turn up under the wrong id.
    TDBXOMDatasetHelper::SortDataSet(rows.get(), "id desc");
    std::vector<std::string> seen;
    for (rows->First(); !rows->Eof(); rows->Next())
        seen.push_back(rows->FieldByName("id")->AsString() + ":" + BlobOf(rows.get(), rows->FieldByName("data")));
    EXPECT_EQ(seen, (std::vector<std::string>{"4:" + std::string("\xff\x00\xff\x00", 4), "3:", "2:", "1:\x0a\x0b\x0c"}));
}

TEST(DBXOMBufDataSet, BlobsWrittenInAnyRecordOrderStayWithTheirRecords) {
    // The store grows from the first record given a blob, so later and earlier records both must land.
    InitDBXOMDataLayer();
    TDBXOMBufDataSet rows(nullptr);
    rows.FieldDefs() = {Def("id", ftInteger), Def("data", ftBlob)};
    rows.CreateDataSet();
    for (int id = 1; id <= 5; ++id) {
        rows.Append();
        rows.FieldByName("id")->SetAsInteger(id);
        rows.Post();
    }
    // Starts in the middle, then goes forward and back; record 4 is left out and must stay empty.
    // Each stream is released at the end of its turn, before the next record is selected.
    for (int recNo : {3, 5, 1, 2}) {
        rows.SetRecNo(recNo);
        Owned<TStream> blob(rows.CreateBlobStream(rows.FieldByName("data"), bmWrite));
        std::string bytes = "blob of " + std::to_string(recNo);
        blob->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    auto contents = [](TBufDataSet* data) {
        std::vector<std::string> seen;
        for (data->First(); !data->Eof(); data->Next())
            seen.push_back(data->FieldByName("id")->AsString() + ":" + BlobOf(data, data->FieldByName("data")));
        return seen;
    };
    const std::vector<std::string> expected{"1:blob of 1", "2:blob of 2", "3:blob of 3", "4:", "5:blob of 5"};
    EXPECT_EQ(contents(&rows), expected);
    TMemoryStream packet;
    // The same contents are checked again after a round trip, which shows that the blobs are also
    // saved under the right records.
    rows.SaveToStream(&packet);
    packet.SetPosition(0);
    TDBXOMBufDataSet copy(nullptr);
    copy.LoadFromStream(&packet);
    EXPECT_EQ(contents(&copy), expected);
}

TEST_F(PacketTest, WritingABlobStreamEmptiesTheStoredBlob) {
    auto rows = Copy("select * from pic where id = 1");
    { Owned<TStream> blob(rows->CreateBlobStream(rows->FieldByName("data"), bmReadWrite)); }
    // Nothing was written: opening the stream for writing is enough to clear the three bytes. The
    // inner braces release it before the blob is read back.
    EXPECT_EQ(BlobOf(rows.get(), rows->FieldByName("data")), "");
}

TEST_F(PacketTest, PacketsBackToBackLoadOneAfterTheOther) {
    // The reader reads ahead; what it read past its packet goes back to the stream.
    TMemoryStream stream;
    // Both packets go into one stream without a reset between them. They differ in columns and
    // rows, 4 by 4 and 2 by 2, so a mix-up would show in the counts.
    for (const char* sql : {"select * from pic order by id", "select id, data from pic where id > 2"}) {
        auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
        query->SetDatabase(&FConn);
        query->SetCommandText(sql);
        query->OpenSet();
        query->SaveToStream(&stream);
    }
    // The end of the second packet, noted before the tail is added. After both loads the position
    // must be exactly here, with the four tail bytes still unread.
    const int64_t end = stream.Size();
    stream.WriteBuffer("tail", 4);
    stream.SetPosition(0);
    TDBXOMBufDataSet first(nullptr), second(nullptr);
    first.LoadFromStream(&stream);
    second.LoadFromStream(&stream);
    EXPECT_EQ(stream.Position(), end);
    EXPECT_EQ(first.RecordCount(), 4);
    EXPECT_EQ(first.FieldCount(), 4);
    ASSERT_EQ(second.RecordCount(), 2);
    ASSERT_EQ(second.FieldCount(), 2);
    second.Last();
    EXPECT_EQ(second.FieldByName("id")->AsInteger(), 4);
    EXPECT_EQ(BlobOf(&second, second.FieldByName("data")), std::string("\xff\x00\xff\x00", 4));
}

TEST_F(PacketTest, ABlobReadFromItsBytesGetsItsStreamWhenWritten) {
    auto rows = Copy("select * from pic order by id");
    TField* data = rows->FieldByName("data");
    {
        Owned<TStream> blob(rows->CreateBlobStream(data, bmRead));
        EXPECT_EQ(blob->Size(), 3);
        // Reading one byte moves the position to 1, so 'Z' replaces the second byte, 0x0b, and the
        // next read gives the third.
        EXPECT_EQ(blob->ReadByte(), 0x0a);
        // Writing through a stream opened for reading writes the stored blob at the stream's position.
        blob->WriteByte('Z');
        EXPECT_EQ(blob->Position(), 2);
        EXPECT_EQ(blob->ReadByte(), 0x0c);
    }
    EXPECT_EQ(BlobOf(rows.get(), data), "\x0aZ\x0c");
    // The write has given this record a stored stream of its own, still three bytes long since a
    // byte was replaced and none added.
    TDataMemoryStream* stored = rows->FindBlobDataStream(data);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Size(), 3);
    // Another record's blob is still read from its bytes, and a missing one reads as empty.
    rows->Last();
    EXPECT_EQ(BlobOf(rows.get(), data), std::string("\xff\x00\xff\x00", 4));
    rows->SetRecNo(3);
    Owned<TStream> none(rows->CreateBlobStream(data, bmRead));
    EXPECT_EQ(none->Size(), 0);
    char byte = 0;
    // Reading from a missing blob returns a count of 0 and does not raise.
    EXPECT_EQ(none->Read(&byte, 1), 0);
}

TEST_F(PacketTest, DamagedPacketsRaiseWithoutReadingPastTheEnd) {
    auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
    query->SetDatabase(&FConn);
    query->SetCommandText("select * from pic order by id");
    query->OpenSet();
    TMemoryStream packet;
    query->SaveToStream(&packet);
    // The cuts fall near the start, in the middle and one byte before the end, so even a packet
    // that lacks a single byte must be refused.
    for (int64_t cut : {int64_t(5), int64_t(30), packet.Size() / 2, packet.Size() - 1}) {
        TMemoryStream damaged;
        damaged.WriteBuffer(packet.Memory(), cut);
        damaged.SetPosition(0);
        TDBXOMBufDataSet rows(nullptr);
        EXPECT_THROW(rows.LoadFromStream(&damaged), EDatabaseError) << cut;
        // A failed load must not leave the dataset open with some of the rows.
        EXPECT_FALSE(rows.Active());
    }
}

TEST(DataPacket, WithoutARegisteredReaderPacketsRaise) {
    // Removes the reader for the whole process; the InitDBXOMDataLayer call at the end sets the
    // data layer up again for later tests.
    RegisterDatapacketReader(nullptr);
    auto data = Names({{"a", 1}});
    TMemoryStream stream;
    // Caught by hand instead of with EXPECT_THROW because the exact message is checked as well.
    try {
        data->SaveToStream(&stream);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "There is no TDatapacketReaderClass registered for this kind of data-stream");
    }
    InitDBXOMDataLayer();
}

} // namespace
} // namespace zf
