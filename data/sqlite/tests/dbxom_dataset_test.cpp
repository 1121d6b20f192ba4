#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/sqlite/tests/dbxom_list_fixture.h"
#include "testkit/env_scope.h"

namespace zf {
namespace {

// Rows of value types that a packet converts, as a data layer of another kind may fill a buffer.
class TOddValueRows : public TDBXOMBufDataSet {
    ZF_CLASS(TOddValueRows, TDBXOMBufDataSet)
public:
    using TDBXOMBufDataSet::TDBXOMBufDataSet;

protected:
    void InternalOpen() override {
        DefineFields({{"small", 1, ftSmallint}, {"single", 2, ftFloat}, {"none", 3, ftString, 20}});
        TRecordBuilder values;
        values.Add(Variant(int16_t(7)));
        values.Add(Variant(2.5f));
        values.Add(Variant());
        AppendRestoredRecord(values.Finish());
    }
};

} // namespace

ZF_IMPLEMENT_CLASS(TOddValueRows)

namespace {

namespace fs = std::filesystem;

class DBXOMDataSetTest : public ::testing::Test, public testkit::TDBXOMFixture {
protected:
    DBXOMDataSetTest() : TDBXOMFixture(3) {}
    void TearDown() override {
        TDBXOMDataSet::SetDataBufferType(0);
        TDBXOMDataSet::SetSwapFileObserver(nullptr);
    }

    void AddRows(int total) {
        FConn.ExecSQL("with recursive n(x) as (select max(id) + 1 from photo union all select x + 1 from n where x < " +
                      std::to_string(total) + ") insert into photo select x, 't' || x, 0, null from n");
    }

    // A row of every column type, one of edge values and one of NULLs.
    void MakeKindsTable() {
        FConn.ExecSQL("create table kinds (i integer, big integer, small smallint, r real, n numeric(10,2), "
                      "t varchar(20), m text, d datetime, b boolean, x blob)");
        FConn.ExecSQL("insert into kinds values (1, 5000000000, 7, 2.5, 12.25, 'short', 'a longer text of a row', "
                      "'2013-06-20 14:05:09', 1, x'00ff10')");
        FConn.ExecSQL("insert into kinds values (-2, -1, null, -0.0, null, '', null, null, 0, x'')");
        FConn.ExecSQL("insert into kinds values (null, null, null, null, null, null, null, null, null, null)");
    }

    std::string FSwapRoot = FDir.File("swap");
};

// What the observer saw of the swap file while the copy ran.
struct TSwapSighting {
    std::string Path;
    bool Existed = false;
    mode_t FolderMode = 0;
    mode_t FileMode = 0;
};

TEST_F(DBXOMDataSetTest, LargeResultsGoThroughAPrivateSwapFile) {
    fs::create_directories(FSwapRoot);
    testkit::TEnvScope tmp("TMPDIR", FSwapRoot);
    struct Case {
        int rows;
        uint8_t mode;
        bool swapFile;
    };
    const Case cases[] = {
        {10000, 0, false}, {10001, 0, true}, {10001, 1, false}, {3, 2, true}, {3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows) + ", mode " + std::to_string(c.mode));
        TDBXOMDataSet::SetDataBufferType(c.mode);
        std::vector<TSwapSighting> seen;
        TDBXOMDataSet::SetSwapFileObserver([&](const std::string& path) {
            TSwapSighting sighting;
            sighting.Path = path;
            struct stat info {};
            sighting.Existed = ::stat(path.c_str(), &info) == 0;
            sighting.FileMode = info.st_mode & 0777;
            if (::stat(fs::path(path).parent_path().c_str(), &info) == 0) sighting.FolderMode = info.st_mode & 0777;
            seen.push_back(sighting);
        });
        auto query = Query("select id, title from photo where id <= " + std::to_string(c.rows) + " order by id");
        if (query->RecordCount() < c.rows) {
            AddRows(c.rows);
            query = Query("select id, title from photo where id <= " + std::to_string(c.rows) + " order by id");
        }
        ASSERT_EQ(query->RecordCount(), c.rows);

        auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
        rows->CopyFrom(query.get());
        ASSERT_EQ(rows->RecordCount(), c.rows);
        rows->DataSet()->Last();
        EXPECT_EQ(rows->FieldValues("title").AsString(), "t" + std::to_string(c.rows));

        ASSERT_EQ(seen.size(), c.swapFile ? 1u : 0u);
        if (c.swapFile) {
            const TSwapSighting& s = seen[0];
            fs::path path(s.Path);
            EXPECT_TRUE(s.Existed);
            EXPECT_EQ(path.extension(), ".~swpdat");
            EXPECT_EQ(path.stem().string().size(), 32u);
            EXPECT_EQ(path.parent_path().parent_path(), fs::path(FSwapRoot));
            EXPECT_EQ(s.FolderMode, 0700u);
            EXPECT_EQ(s.FileMode, 0600u);
        }
        // Nothing is left behind: neither the file nor its folder.
        EXPECT_TRUE(fs::is_empty(FSwapRoot));
    }
}

TEST_F(DBXOMDataSetTest, TheSwapFileCarriesLargeBlobsWhole) {
    // About 2.7 MB of packet: more than the swap file's buffer holds at once.
    FConn.ExecSQL("with recursive n(x) as (select 4 union all select x + 1 from n where x < 300) "
                  "insert into photo select x, 't' || x, 0, "
                  "cast(substr(replace(hex(zeroblob(3000)), '00', printf('%06d', x)), 1, 9000) as blob) from n");
    fs::create_directories(FSwapRoot);
    testkit::TEnvScope tmp("TMPDIR", FSwapRoot);
    TDBXOMDataSet::SetDataBufferType(2);
    auto query = Query("select id, data from photo where id > 3 order by id");
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    rows->CopyFrom(query.get());
    ASSERT_EQ(rows->RecordCount(), 297);
    int row = 0;
    for (rows->DataSet()->First(); !rows->DataSet()->Eof(); rows->DataSet()->Next(), ++row) {
        int id = rows->FieldValues("id").AsInteger();
        ASSERT_EQ(id, row + 4);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06d", id);
        std::string expected;
        while (expected.size() < 9000) expected += digits;
        expected.resize(9000);
        auto blob = MakeOwned<TMemoryStream>();
        blob->WriteBuffer("x", 1); // the blob lands at the stream's position, which stays
        rows->ReadBlobFieldToStream(rows->FindField("data"), blob.get());
        ASSERT_EQ(blob->Position(), 1);
        ASSERT_EQ(blob->Size(), 9001) << id;
        ASSERT_EQ(std::string(static_cast<const char*>(blob->Memory()) + 1, 9000), expected) << id;
    }
    EXPECT_EQ(row, 297);
    EXPECT_TRUE(fs::is_empty(FSwapRoot));
}

// The typed readers take numbers and texts straight from the row where they can: each must answer what
// converting the field's variant answers, an error included.
void ExpectTypedReadsAsValue(TField* field) {
    SCOPED_TRACE("typed reads of " + field->FieldName());
    auto attempt = [](auto read) -> std::string {
        try {
            return read();
        } catch (const std::exception&) {
            return "error";
        }
    };
    auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return std::string(text);
    };
    const Variant value = field->Value();
    EXPECT_EQ(attempt([&] { return field->AsString(); }), attempt([&] { return VarToStr(value); }));
    EXPECT_EQ(attempt([&] { return std::to_string(field->AsLargeInt()); }),
              attempt([&] { return std::to_string(VarIsNull(value) ? 0 : value.AsInt64()); }));
    EXPECT_EQ(attempt([&] { return number(field->AsFloat()); }),
              attempt([&] { return number(VarIsNull(value) ? 0 : value.AsDouble()); }));
}

// Every column type reaches the row dataset as the query holds it (field type, variant type, value,
// NULL, blob bytes), through memory and through the swap file, and edits of the copy are logged and undone.
TEST_F(DBXOMDataSetTest, EveryColumnTypeArrivesAsTheQueryHoldsIt) {
    fs::create_directories(FSwapRoot);
    testkit::TEnvScope tmp("TMPDIR", FSwapRoot);
    MakeKindsTable();
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TDBXOMDataSet::SetDataBufferType(mode);
        auto query = Query("select * from kinds");
        auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
        rows->CopyFrom(query.get());
        TBufDataSet* copy = rows->DataSet();
        ASSERT_EQ(copy->FieldCount(), query->FieldCount());
        ASSERT_EQ(copy->RecordCount(), 3);
        query->First();
        for (copy->First(); !copy->Eof(); copy->Next(), query->Next()) {
            for (int i = 0; i < query->FieldCount(); ++i) {
                TField* want = query->Fields(i);
                TField* got = copy->Fields(i);
                SCOPED_TRACE(want->FieldName() + " of row " + std::to_string(copy->RecNo()));
                EXPECT_EQ(got->FieldName(), want->FieldName());
                EXPECT_EQ(got->DataType(), want->DataType());
                if (want->DataType() == ftBlob) {
                    // The row dataset keeps blobs in its store: read through a stream.
                    EXPECT_TRUE(got->IsNull());
                    auto blob = MakeOwned<TMemoryStream>();
                    rows->ReadBlobFieldToStream(got, blob.get());
                    EXPECT_EQ(std::string(static_cast<const char*>(blob->Memory()), static_cast<size_t>(blob->Size())),
                              want->AsString());
                    continue;
                }
                EXPECT_EQ(VarType(got->Value()), VarType(want->Value()));
                EXPECT_TRUE(SameFieldValue(got->Value(), want->Value()));
                ExpectTypedReadsAsValue(got);
                ExpectTypedReadsAsValue(want);
            }
        }
        // An edit of the copy is logged with the old value and can be undone.
        copy->First();
        copy->Edit();
        copy->FieldByName("t")->SetAsString("changed");
        copy->FieldByName("big")->Clear();
        copy->FieldByName("i")->SetAsLargeInt(-7);
        for (int i = 0; i < copy->FieldCount(); ++i)
            if (copy->Fields(i)->DataType() != ftBlob) ExpectTypedReadsAsValue(copy->Fields(i));
        copy->Post();
        EXPECT_EQ(copy->ChangeCount(), 1);
        EXPECT_EQ(copy->FieldByName("t")->AsString(), "changed");
        EXPECT_TRUE(copy->FieldByName("big")->IsNull());
        copy->CancelUpdates();
        copy->First();
        EXPECT_EQ(copy->ChangeCount(), 0);
        EXPECT_EQ(copy->FieldByName("t")->AsString(), "short");
        EXPECT_EQ(copy->FieldByName("big")->AsLargeInt(), 5000000000);
        EXPECT_TRUE(fs::is_empty(FSwapRoot));
    }
}

// Blobs are read without a stream where their bytes lie ready; a blob rewritten through a stream, a copy
// of such a row dataset and a row dataset bound to the query itself must read the same bytes as before.
TEST_F(DBXOMDataSetTest, BlobsReadAlikeWithAndWithoutAStream) {
    FConn.ExecSQL("create table pics (id integer primary key, data blob)");
    FConn.ExecSQL("insert into pics values (1, x'0001ff'), (2, null), (3, x'')");
    auto readBlob = [](TDBXOMDataSet* rows) {
        auto blob = MakeOwned<TMemoryStream>();
        rows->ReadBlobFieldToStream(rows->FindField("data"), blob.get());
        return std::string(static_cast<const char*>(blob->Memory()), static_cast<size_t>(blob->Size()));
    };
    const std::vector<std::string> expected = {std::string("\x00\x01\xff", 3), "", ""};
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TDBXOMDataSet::SetDataBufferType(mode);
        auto query = Query("select id, data from pics order by id");
        TField* queryBlob = query->FieldByName("data");
        queryBlob->SetProviderFlags(queryBlob->ProviderFlags() - TProviderFlags{pfInUpdate});
        auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
        rows->CopyFrom(query.get());
        // Reading the query's blobs for the copy marks them for writing, as a blob stream on them does.
        EXPECT_TRUE(queryBlob->ProviderFlags().Contains(pfInUpdate));
        TBufDataSet* copy = rows->DataSet();
        std::vector<std::string> got;
        for (copy->First(); !copy->Eof(); copy->Next()) got.push_back(readBlob(rows.get()));
        EXPECT_EQ(got, expected);

        // The first blob rewritten through a stream; it is read from that stream from now on.
        copy->First();
        copy->Edit();
        {
            Owned<TStream> writer(copy->CreateBlobStream(copy->FieldByName("data"), bmWrite));
            writer->WriteBuffer("new", 3);
        }
        copy->Post();
        EXPECT_EQ(readBlob(rows.get()), "new");
        auto again = MakeOwned<TDBXOMDataSet>(nullptr);
        again->CopyFrom(copy);
        got.clear();
        for (again->DataSet()->First(); !again->DataSet()->Eof(); again->DataSet()->Next())
            got.push_back(readBlob(again.get()));
        EXPECT_EQ(got, (std::vector<std::string>{"new", "", ""}));

        // Bound to the query itself, the bytes come from the query's records.
        auto bound = MakeOwned<TDBXOMDataSet>(nullptr);
        bound->SetDataSet(query.get());
        got.clear();
        for (query->First(); !query->Eof(); query->Next()) got.push_back(readBlob(bound.get()));
        EXPECT_EQ(got, expected);
        bound->SetDataSet(nullptr);
    }
}

// A copy keeps each blob's bytes behind its length in shared chunks, a large one in a block of its own,
// and a packet writes one longer than its buffer straight through:
// odd sizes, NUL bytes and a blob past the chunk's share must all read back whole, row by row.
TEST_F(DBXOMDataSetTest, CopiedBlobsOfEverySizeReadBackWhole) {
    const std::vector<std::string> blobs = {"", "a", std::string(7, 'b'), std::string("\0\1\0\2\0\3\0\4\0", 9),
                                            std::string(200000, 'c'), "last"};
    auto buffer = MakeOwned<TDBXOMBufDataSet>(nullptr);
    buffer->FieldDefs() = {{"id", 1, ftInteger}, {"data", 2, ftBlob}};
    buffer->CreateDataSet();
    for (size_t i = 0; i < blobs.size(); ++i) {
        buffer->Append();
        buffer->FieldByName("id")->SetAsInteger(static_cast<int32_t>(i));
        buffer->Post();
        Owned<TStream> writer(buffer->CreateBlobStream(buffer->FieldByName("data"), bmWrite));
        if (!blobs[i].empty()) writer->WriteBuffer(blobs[i].data(), static_cast<int64_t>(blobs[i].size()));
    }
    auto contents = [](TDBXOMDataSet* rows) {
        std::vector<std::string> got;
        for (rows->DataSet()->First(); !rows->DataSet()->Eof(); rows->DataSet()->Next()) {
            auto blob = MakeOwned<TMemoryStream>();
            rows->ReadBlobFieldToStream(rows->FindField("data"), blob.get());
            got.emplace_back(static_cast<const char*>(blob->Memory()), static_cast<size_t>(blob->Size()));
        }
        return got;
    };
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        TDBXOMDataSet::SetDataBufferType(mode);
        // From blobs that have streams, then from a copy whose blobs are bytes.
        auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
        rows->CopyFrom(buffer.get());
        EXPECT_EQ(contents(rows.get()), blobs) << "mode " << int(mode);
        auto again = MakeOwned<TDBXOMDataSet>(nullptr);
        again->CopyFrom(rows->DataSet());
        EXPECT_EQ(contents(again.get()), blobs) << "mode " << int(mode);
    }
}

TEST_F(DBXOMDataSetTest, CopyingKeepsTheQueryAsItWas) {
    auto closed = Query("select id, title from photo", false);
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    rows->CopyFrom(closed.get());
    EXPECT_FALSE(closed->Active());
    EXPECT_EQ(rows->RecordCount(), 3);
    EXPECT_EQ(rows->OwnDataSet()->Tag(), ObjectHandle(closed.get()));

    auto open = Query("select id from photo where id = 2");
    rows->CopyFrom(open.get());
    EXPECT_TRUE(open->Active());
    // The fields were replaced: look-ups see the new ones only.
    EXPECT_FALSE(rows->FieldExists("title"));
    EXPECT_TRUE(rows->FieldExists("ID"));
    EXPECT_TRUE(rows->FieldExists("id"));
    EXPECT_EQ(rows->FieldValues("id").AsInteger(), 2);
    EXPECT_TRUE(VarIsEmpty(rows->FieldValues("title")));

    rows->DataSet()->Close();
    EXPECT_EQ(rows->RecordCount(), 0);
    rows->CopyFrom(nullptr);
    EXPECT_EQ(rows->RecordCount(), 0);
}

// Names asked in a steady order, then out of it, in another case, unknown, prefixes of known ones and after
// the fields were replaced: each answer is the dataset's own field of that name.
TEST_F(DBXOMDataSetTest, FieldsAreFoundByNameInAnyOrder) {
    auto query = Query("select id, title, score from photo");
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    rows->CopyFrom(query.get());
    TBufDataSet* buffer = rows->DataSet();
    const std::vector<std::string> asked = {"id", "title", "score", "id", "title", "score", "score", "id", "ID",
                                            "Title", "tit", "titlex", "", "scor", "title", "missing", "id", "score"};
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : asked)
            EXPECT_EQ(rows->FindField(name), buffer->FindField(name)) << name;
    EXPECT_EQ(rows->FindField("tit"), nullptr);
    // Names held elsewhere get the same answers, also between names asked as strings.
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : asked) {
            const std::string_view held(name);
            EXPECT_EQ(rows->FindFieldNamed(held), buffer->FindField(name)) << name;
            if (round == 1) EXPECT_EQ(rows->FindField(name), buffer->FindField(name)) << name;
        }

    auto other = Query("select score, id from photo");
    rows->CopyFrom(other.get());
    EXPECT_EQ(rows->FindField("title"), nullptr);
    EXPECT_EQ(rows->FindFieldNamed("title"), nullptr);
    EXPECT_EQ(rows->FindFieldNamed("id"), rows->DataSet()->Fields(1));
    EXPECT_EQ(rows->FindField("score"), rows->DataSet()->Fields(0));
    EXPECT_EQ(rows->FindField("id"), rows->DataSet()->Fields(1));
    // A name the last fields lacked is found once new fields have it.
    auto again = Query("select title, id from photo");
    rows->CopyFrom(again.get());
    EXPECT_EQ(rows->FindField("title"), rows->DataSet()->Fields(0));
}

// Rows taken over from a query a caller is done with equal a copy through the packet: fields, value types
// and values, the query's order, provider flags and blobs. They move only where a packet would carry them
// as they are, and the query is closed then; otherwise it is left as it was.
TEST_F(DBXOMDataSetTest, TakenRowsEqualACopyThroughThePacket) {
    fs::create_directories(FSwapRoot);
    testkit::TEnvScope tmp("TMPDIR", FSwapRoot);
    MakeKindsTable();
    const std::string plain = "select i, big, small, r, n, t, m, d, b from kinds";
    auto query = [this](const std::string& sql) { return Owned<TBufDataSet>(Query(sql).release()); };
    struct Case {
        const char* name;
        std::function<Owned<TBufDataSet>()> make;
        uint8_t mode;
        bool moves;
    };
    const Case cases[] = {
        {"every column type but blobs", [&] { return query(plain); }, 0, true},
        {"in the order of an index",
         [&] {
             auto rows = query(plain);
             static_cast<TDBXOMClientDataSet*>(rows.get())->CustomSort("t desc");
             return rows;
         },
         1, true},
        {"through the swap file", [&] { return query(plain); }, 2, false},
        {"with a blob column", [&] { return query("select * from kinds"); }, 0, false},
        {"with a change not written back",
         [&] {
             auto rows = query(plain);
             rows->Last();
             rows->Edit();
             rows->FieldByName("t")->SetAsString("edited");
             rows->Post();
             return rows;
         },
         0, false},
        {"with values a packet converts",
         [] {
             Owned<TBufDataSet> rows(MakeOwned<TOddValueRows>(nullptr).release());
             rows->Open();
             return rows;
         },
         0, false},
    };
    auto blobOf = [](TDBXOMDataSet* rows, TField* field) {
        auto blob = MakeOwned<TMemoryStream>();
        rows->ReadBlobFieldToStream(field, blob.get());
        return std::string(static_cast<const char*>(blob->Memory()), static_cast<size_t>(blob->Size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDBXOMDataSet::SetDataBufferType(c.mode);
        auto reference = c.make();
        auto copied = MakeOwned<TDBXOMDataSet>(nullptr);
        copied->CopyFrom(reference.get());
        auto source = c.make();
        const int changes = source->ChangeCount();
        auto taken = MakeOwned<TDBXOMDataSet>(nullptr);
        taken->TakeFrom(source.get());

        EXPECT_EQ(source->Active(), !c.moves);
        if (!c.moves) {
            EXPECT_EQ(source->RecordCount(), reference->RecordCount());
            EXPECT_EQ(source->ChangeCount(), changes);
        }
        EXPECT_EQ(taken->OwnDataSet()->Tag(), ObjectHandle(source.get()));
        TBufDataSet* want = copied->DataSet();
        TBufDataSet* got = taken->DataSet();
        ASSERT_EQ(got->FieldCount(), want->FieldCount());
        for (int i = 0; i < want->FieldCount(); ++i) {
            SCOPED_TRACE(want->Fields(i)->FieldName());
            EXPECT_EQ(got->Fields(i)->FieldName(), want->Fields(i)->FieldName());
            EXPECT_EQ(got->Fields(i)->DataType(), want->Fields(i)->DataType());
            EXPECT_EQ(got->Fields(i)->Size(), want->Fields(i)->Size());
            EXPECT_EQ(got->Fields(i)->Def().Precision, want->Fields(i)->Def().Precision);
            EXPECT_EQ(got->Fields(i)->ProviderFlags(), want->Fields(i)->ProviderFlags());
        }
        ASSERT_EQ(got->RecordCount(), want->RecordCount());
        ASSERT_GT(got->RecordCount(), 0);
        got->First();
        for (want->First(); !want->Eof(); want->Next(), got->Next()) {
            for (int i = 0; i < want->FieldCount(); ++i) {
                SCOPED_TRACE(want->Fields(i)->FieldName() + " of row " + std::to_string(want->RecNo()));
                if (want->Fields(i)->DataType() == ftBlob) {
                    EXPECT_EQ(blobOf(taken.get(), got->Fields(i)), blobOf(copied.get(), want->Fields(i)));
                    continue;
                }
                EXPECT_EQ(VarType(got->Fields(i)->Value()), VarType(want->Fields(i)->Value()));
                EXPECT_TRUE(SameFieldValue(got->Fields(i)->Value(), want->Fields(i)->Value()));
            }
        }
        // The taken rows are the data set's own: an edit is logged and undone as in a copy.
        got->First();
        got->Edit();
        got->Fields(0)->SetAsInteger(-7);
        got->Post();
        EXPECT_EQ(got->ChangeCount(), 1);
        got->CancelUpdates();
        got->First();
        want->First();
        EXPECT_TRUE(SameFieldValue(got->Fields(0)->Value(), want->Fields(0)->Value()));
        EXPECT_TRUE(fs::is_empty(FSwapRoot));
    }
}

TEST_F(DBXOMDataSetTest, AFailedCopyLeavesNoSwapFileAndClosesTheQuery) {
    fs::create_directories(FSwapRoot);
    testkit::TEnvScope tmp("TMPDIR", FSwapRoot);
    TDBXOMDataSet::SetDataBufferType(2);
    auto query = Query("select id, title from photo", false);
    // Without a packet reader the save fails after the swap file was made.
    RegisterDatapacketReader(nullptr);
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    EXPECT_THROW(rows->CopyFrom(query.get()), EDatabaseError);
    InitDBXOMDataLayer();
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(fs::is_empty(FSwapRoot));
}

TEST_F(DBXOMDataSetTest, ValuesAreWrittenOnlyWhenTheyDiffer) {
    auto query = Query("select id, title, score from photo");
    auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
    rows->CopyFrom(query.get());
    rows->DataSet()->Edit();
    rows->SetFieldValues("title", std::string("t1"));
    rows->SetFieldValues("missing", 1);
    EXPECT_FALSE(rows->FindField("title")->ProviderFlags().Contains(pfInUpdate));
    rows->SetFieldValues("score", 7.25);
    EXPECT_TRUE(rows->FindField("score")->ProviderFlags().Contains(pfInUpdate));
    EXPECT_FALSE(rows->FindField("title")->ProviderFlags().Contains(pfInUpdate));
    rows->DataSet()->Post();
    EXPECT_EQ(rows->FieldValues("score").AsDouble(), 7.25);

    // Outside edit state the buffer refuses.
    EXPECT_THROW(rows->SetFieldValues("score", 1.0), EDatabaseError);
}

} // namespace
} // namespace zf
