/*
 * Checks, against a real SQLite table, a list that turns the rows of one or more queries into
 * objects that read their row on first use. Queries are handed to the list, objects are freed,
 * sorted, marked, filtered or moved, and then the objects are emptied and read again, so that a
 * binding to the wrong row shows up as a wrong id. Rows that cannot be deleted from their buffer
 * stay there and are recorded in ranges, so many cases run once with an ordinary buffer and once
 * with one that refuses changes. The arithmetic of those ranges is also checked on its own,
 * without a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sqlite/tests/dbxom_list_fixture.h"

namespace zf {

ZF_IMPLEMENT_CLASS(testkit::TPhotoRow)

namespace {

using testkit::TPhotoRow;

// A row buffer that refuses changes, so the list cannot delete rows and records them instead.
class TReadOnlyRows : public TDBXOMBufDataSet {
    ZF_CLASS(TReadOnlyRows, TDBXOMBufDataSet)
public:
    using TDBXOMBufDataSet::TDBXOMBufDataSet;
    bool CanModify() const override { return false; }
};

} // namespace

ZF_IMPLEMENT_CLASS(TReadOnlyRows)

namespace {

// Each test starts with a fresh database of eight rows, because the fixture base creates the table
// in its constructor. Tests that expect eight objects from an unrestricted select rely on that
// default.
class DBXOMListTest : public ::testing::Test, public testkit::TDBXOMFixture {
protected:
    Owned<TDBXOMClass> NewList() { return MakeOwned<TDBXOMClass>(TPhotoRow::StaticClass()); }

    // Items fills the object from its row if that has not happened yet, while CleanItems hands out
    // the same object untouched. Pick Clean wherever a test depends on an object still being
    // unread. Both casts are unchecked and hold because NewList creates its lists for TPhotoRow.
    static TPhotoRow* Row(TDBXOMClass* list, int index) { return static_cast<TPhotoRow*>(list->Items(index)); }
    static TPhotoRow* Clean(TDBXOMClass* list, int index) {
        return static_cast<TPhotoRow*>(list->CleanItems(index));
    }

    // The ids every object reads from its row after the objects are emptied again.
    static std::vector<int> RefilledIds(TDBXOMClass* list) {
        // Without emptying first, the ids would come from the objects' own fields and would look
        // right even if an object had lost track of its row.
        list->DeEnumerateAll();
        std::vector<int> ids;
        for (int i = 0; i < list->Count(); ++i) ids.push_back(Row(list, i)->Id());
        return ids;
    }

    // Lets a copy of the dataset's rows that refuses deletes stand in for its buffer.
    TReadOnlyRows* MakeReadOnly(TDBXOMDataSet* dataSet) {
        // The fixture keeps ownership and hands out plain pointers, since the list's dataset goes
        // on using the buffer after this method returns.
        FReadOnly.push_back(MakeOwned<TReadOnlyRows>(nullptr));
        auto stream = MakeOwned<TMemoryStream>();
        dataSet->DataSet()->SaveToStream(stream.get());
        // Saving leaves the stream positioned at its end, so loading without the rewind would find
        // nothing to read.
        stream->SetPosition(0);
        FReadOnly.back()->LoadFromStream(stream.get());
        // The objects already exist when the buffer is exchanged, so the copy has to hold the same
        // rows in the same order. Call this before freeing objects whose rows are meant to be
        // recorded.
        dataSet->SetDataSet(FReadOnly.back().get());
        return FReadOnly.back().get();
    }

    // The title in the row of the given id, read straight from the rows.
    static std::string TitleOfRow(TDBXOMDataSet* rows, int id) {
        TBufDataSet* buffer = rows->DataSet();
        // Record numbers start at 1 here, unlike the zero-based rows in the delete ranges. The
        // search moves the buffer's cursor and leaves it on the row it found, or on the last one.
        for (int record = 1; record <= buffer->RecordCount(); ++record) {
            buffer->SetRecNo(record);
            if (buffer->FieldByName("id")->AsInteger() == id) return buffer->FieldByName("title")->AsString();
        }
        // A marker that no row uses as its title, so a deleted row can be told from one with an
        // empty title.
        return "<no row>";
    }

    // As members they are destroyed before the fixture base, and so before the connection and the
    // folder with the database.
    std::vector<Owned<TReadOnlyRows>> FReadOnly; // outlive the lists below them
};

TEST_F(DBXOMListTest, QueriesBecomeOneObjectPerRow) {
    auto list = NewList();
    auto first = Query("select * from photo where id <= 3");
    auto second = Query("select * from photo where id in (4, 5)");
    auto none = Query("select * from photo where id > 100");

    TDBXOMDataSet* rows1 = list->AddDataSet(first.get());
    TDBXOMDataSet* rows2 = list->AddDataSet(second.get());
    // A query without rows is not kept at all: the result is null and the list still has two
    // datasets afterwards. A null query gets the same answer.
    EXPECT_EQ(list->AddDataSet(none.get()), nullptr);
    EXPECT_EQ(list->AddDataSet(nullptr), nullptr);

    ASSERT_EQ(list->Count(), 5);
    ASSERT_EQ(list->DataSets()->Count(), 2);
    EXPECT_EQ(rows2->Sql(), "select * from photo where id in (4, 5)");
    EXPECT_EQ(rows2->OwnDataSet()->Tag(), ObjectHandle(second.get()));
    EXPECT_EQ(list->DataSets()->FindDataSet(first.get()), rows1);
    EXPECT_EQ(list->DataSets()->FindDataSet(none.get()), nullptr);

    int record = 0;
    // Index 3 lies past the three rows of the first query, so it is record 3 - 3 + 1 = 1 of the
    // second one. Index 2 is still in the first query, as its record 3.
    EXPECT_EQ(list->FindDataSetFor(list->CleanItems(3), record), rows2);
    EXPECT_EQ(record, 1);
    EXPECT_EQ(list->FindDataSetFor(list->CleanItems(2), record), rows1);
    EXPECT_EQ(record, 3);
    EXPECT_EQ(list->ItemForRow(rows2, 1), list->CleanItems(3));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(list->CleanItems(i)->Bound()) << i;
        EXPECT_EQ(Row(list.get(), i)->Id(), i + 1);
        EXPECT_EQ(Row(list.get(), i)->Title(), "t" + std::to_string(i + 1));
    }
}

// A query its caller is done with gives the list the same objects; its rows move where they can, and the
// query is closed then.
TEST_F(DBXOMListTest, TakenQueriesBecomeTheSameObjects) {
    auto list = NewList();
    // The columns are named to leave the blob out, which is what lets these rows move; the next
    // query selects it through the asterisk.
    auto moved = Query("select id, title, score from photo where id <= 2");
    auto kept = Query("select * from photo where id = 3");
    TDBXOMDataSet* rows1 = list->TakeDataSet(moved.get());
    TDBXOMDataSet* rows2 = list->TakeDataSet(kept.get());
    ASSERT_NE(rows1, nullptr);
    ASSERT_NE(rows2, nullptr);
    EXPECT_FALSE(moved->Active());
    EXPECT_TRUE(kept->Active()); // a blob column goes through the packet
    // The first take closed this query, so a second one finds nothing to take and adds no objects.
    // The dataset made from it still knows its SQL text and can still be found by the query.
    EXPECT_EQ(list->TakeDataSet(moved.get()), nullptr);
    EXPECT_EQ(rows1->Sql(), "select id, title, score from photo where id <= 2");
    EXPECT_EQ(list->DataSets()->FindDataSet(moved.get()), rows1);
    ASSERT_EQ(list->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(list->CleanItems(i)->Bound()) << i;
        EXPECT_EQ(Row(list.get(), i)->Id(), i + 1);
        EXPECT_EQ(Row(list.get(), i)->Title(), "t" + std::to_string(i + 1));
    }
    EXPECT_EQ(Row(list.get(), 2)->Blob(), BlobOf(3));
    EXPECT_EQ(rows2->DataSet()->RecordCount(), 1);
}

TEST_F(DBXOMListTest, ObjectsFillOnFirstReadOnly) {
    auto list = NewList();
    auto query = Query("select id, title from photo");
    list->AddDataSet(query.get());
    std::vector<std::string> filled;
    list->OnItemFilled = [&](TDBXOMObject* object, const std::string& guid) {
        EXPECT_EQ(object->GUID(), guid);
        filled.push_back(guid);
    };

    TPhotoRow* clean = Clean(list.get(), 0);
    EXPECT_FALSE(clean->Enumerated());
    EXPECT_EQ(clean->Fills(), 0);
    EXPECT_TRUE(filled.empty());

    TPhotoRow* read = Row(list.get(), 0);
    EXPECT_EQ(read, clean);
    EXPECT_TRUE(read->Enumerated());
    EXPECT_EQ(read->Id(), 1);
    // A second read must leave the fill count and the number of handler calls at 1. The
    // neighbouring object stays unread too, so reading one object does not fill the rest.
    Row(list.get(), 0);
    EXPECT_EQ(read->Fills(), 1);
    EXPECT_EQ(filled.size(), 1u);
    EXPECT_EQ(Clean(list.get(), 1)->Fills(), 0);

    // Emptied objects are read again on their next use.
    list->DeEnumerateAll();
    EXPECT_EQ(Row(list.get(), 0)->Fills(), 2);
    EXPECT_EQ(filled.size(), 2u);
}

TEST_F(DBXOMListTest, OnlyChangedColumnsAreStored) {
    auto list = NewList();
    auto query = Query("select id, title, score from photo");
    TDBXOMDataSet* rows = list->AddDataSet(query.get());
    TBufDataSet* buffer = rows->DataSet();
    // Lists the columns flagged for update. The flag doubles as the record of what was changed, so
    // it has to be clear right after the query is added and appear for a column once a different
    // value is stored.
    auto flagged = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < buffer->FieldCount(); ++i)
            if (buffer->Fields(i)->ProviderFlags().Contains(pfInUpdate)) names.push_back(buffer->Fields(i)->FieldName());
        return names;
    };
    ASSERT_TRUE(flagged().empty());

    // An object not read yet writes nothing.
    Clean(list.get(), 2)->StoreDataValue("title", std::string("early"));
    // Reading the object already stores its title once, because FillFromDataSet goes through
    // SetTitle. Storing the value the row already holds must therefore count as no change, or
    // every read would flag the title column.
    TPhotoRow* photo = Row(list.get(), 1);
    photo->SetTitle("t2");
    photo->StoreDataValue("no_such_column", 5);
    photo->StoreDataValue("TITLE", std::string("t2"));
    // None of the three calls above may leave the buffer in edit state: two store the text already
    // there and one names a column that does not exist.
    EXPECT_EQ(buffer->State(), dsBrowse);
    EXPECT_TRUE(flagged().empty());

    photo->SetTitle("renamed");
    EXPECT_EQ(flagged(), std::vector<std::string>{"title"});
    Variant value;
    photo->EnumDataValue("title", value);
    EXPECT_EQ(value.AsString(), "renamed");
    // This object is still unread, yet its value comes straight from the row. It is \"t3\", which
    // also shows that the earlier store of \"early\" was dropped.
    Clean(list.get(), 2)->EnumDataValue("title", value);
    EXPECT_EQ(value.AsString(), "t3");
    // The variant still holds \"t3\" from the call before, so an unknown column has to clear it
    // rather than leave it alone.
    photo->EnumDataValue("no_such_column", value);
    EXPECT_TRUE(VarIsEmpty(value));

    // The change lives in the rows only: a refill reads it, the database keeps the old text.
    list->DeEnumerateAll();
    EXPECT_EQ(Row(list.get(), 1)->Title(), "renamed");
    auto again = Query("select title from photo where id = 2");
    EXPECT_EQ(again->FieldValue("title").AsString(), "t2");
}

TEST_F(DBXOMListTest, DeleteRangesGrowAsRowsAreRecorded) {
    struct Case {
        int32_t add;
        std::vector<std::pair<int32_t, int32_t>> after;
        bool answered;
    };
    // Each case starts from the ranges 2..4 and 6..8. Row 5 touches both but extends the first one
    // without merging them, and row 1 extends the first one downwards. Row 0 is not adjacent to 2,
    // so it gets its own range in front; row 20 gets one at the end. Row 7 is already covered and
    // changes nothing, and a negative row is refused with null.
    const Case cases[] = {
        {5, {{2, 5}, {6, 8}}, true},
        {7, {{2, 4}, {6, 8}}, true},
        {20, {{2, 4}, {6, 8}, {20, 20}}, true},
        {1, {{1, 4}, {6, 8}}, true},
        {0, {{0, 0}, {2, 4}, {6, 8}}, true},
        {-1, {{2, 4}, {6, 8}}, false},
    };
    for (const Case& c : cases) {
        auto ranges = MakeOwned<TDBXOMDeleteRanges>();
        for (auto [from, to] : {std::pair{2, 4}, std::pair{6, 8}}) {
            auto* range = static_cast<TDBXOMDeleteRange*>(ranges->Add());
            range->SetFromRec(from);
            range->SetToRec(to);
        }
        TDBXOMDeleteRange* answer = ranges->AddIndex(c.add);
        EXPECT_EQ(answer != nullptr, c.answered) << c.add;
        if (answer) {
            EXPECT_TRUE(answer->Contains(c.add)) << c.add;
        }
        std::vector<std::pair<int32_t, int32_t>> seen;
        for (int i = 0; i < ranges->Count(); ++i) seen.emplace_back(ranges->Items(i)->FromRec(), ranges->Items(i)->ToRec());
        EXPECT_EQ(seen, c.after) << c.add;
    }
}

TEST_F(DBXOMListTest, OffsetsCountEachRecordedRowOnce) {
    // Rows 1, 3 and 5 are recorded: positions 0..4 stand for rows 0, 2, 4, 6, 7.
    auto ranges = MakeOwned<TDBXOMDeleteRanges>();
    // The rows are recorded out of order and none are neighbours, so they must end up as three
    // separate ranges.
    for (int32_t row : {5, 1, 3}) ranges->AddIndex(row);
    ASSERT_EQ(ranges->Count(), 3);
    const int32_t rowOf[] = {0, 2, 4, 6, 7};
    for (int32_t position = 0; position < 5; ++position) {
        // The two look-ups undo each other. For position 2 the rows 1 and 3 are skipped, so the
        // offset is 2 and the row is 4; going back, CountBefore(4) is 2 and 4 - 2 gives position 2
        // again.
        EXPECT_EQ(position + ranges->OffsetFor(position), rowOf[position]) << position;
        EXPECT_EQ(rowOf[position] - ranges->CountBefore(rowOf[position]), position) << position;
    }
    EXPECT_EQ(MakeOwned<TDBXOMDeleteRanges>()->OffsetFor(3), 0);

    // Rows leaving their datasets take their records along and move the later ones down.
    ranges->RowsRemoved(2, 2); // rows 2 and 3 go
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int i = 0; i < ranges->Count(); ++i) seen.emplace_back(ranges->Items(i)->FromRec(), ranges->Items(i)->ToRec());
    // The arguments are a first row and a count. Row 1 lies before the gap and stays, the record
    // of row 3 goes with its row, and row 5 moves down by two to 3.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 3}}));
}

TEST_F(DBXOMListTest, RemovedObjectsLeaveTheOthersOnTheirRows) {
    struct Case {
        const char* what;
        bool readOnly; // the rows cannot be deleted, so they are recorded
    };
    for (Case c : {Case{"rows deleted", false}, Case{"rows recorded", true}}) {
        SCOPED_TRACE(c.what);
        auto list = NewList();
        auto first = Query("select id, title from photo where id <= 3");
        auto second = Query("select id, title from photo where id > 3");
        list->AddDataSet(first.get());
        TDBXOMDataSet* rows2 = list->AddDataSet(second.get());
        // Just the second query is made read-only, so in that pass one list holds both kinds of
        // rows: deletable ones and recorded ones.
        if (c.readOnly) MakeReadOnly(rows2);
        ASSERT_EQ(list->Count(), 8);

        // Objects for ids 4, 6 and 8 go in separate places, then one of the first query's.
        std::vector<TDBXOMObject*> leaving = {list->CleanItems(3), list->CleanItems(5), list->CleanItems(7),
                                              list->CleanItems(1)};
        for (TDBXOMObject* object : leaving) object->Free();
        EXPECT_EQ(RefilledIds(list.get()), (std::vector<int>{1, 3, 5, 7}));
        // The rows of ids 4, 6 and 8 are not adjacent and so need three ranges. The row of id 2 is
        // really deleted in both passes, which must shift the records behind it without losing
        // any.
        EXPECT_EQ(list->DeleteRanges()->Count(), c.readOnly ? 3 : 0);
        EXPECT_EQ(rows2->RecordCount(), c.readOnly ? 5 : 2);

        // The list's own look-ups of a row agree.
        for (int i = 0; i < list->Count(); ++i) {
            Variant id;
            list->CleanItems(i)->EnumDataValue("id", id);
            EXPECT_EQ(id.AsInteger(), 2 * i + 1) << i;
        }
    }
}

TEST_F(DBXOMListTest, BlobsAndMarksFollowTheirRowsThroughADataSort) {
    auto list = NewList();
    auto first = Query("select id, title, data from photo where id <= 4");
    auto second = Query("select id, title, data from photo where id > 4");
    list->AddDataSet(first.get());
    list->AddDataSet(second.get());
    // One marked object has been read and the other has not, so the marks must survive the sort in
    // both states.
    Row(list.get(), 1)->Mark(); // id 2
    Clean(list.get(), 6)->Mark(); // id 7
    ASSERT_EQ(list->CountMarked(), 2);

    list->DataSort("title desc");

    std::vector<int> ids;
    std::vector<int> marked;
    for (int i = 0; i < list->Count(); ++i) {
        TPhotoRow* photo = Row(list.get(), i);
        ids.push_back(photo->Id());
        EXPECT_EQ(photo->Blob(), BlobOf(photo->Id())) << i;
        if (photo->Marked()) marked.push_back(photo->Id());
    }
    // Each query's rows are sorted among themselves and the queries keep their order, so 4..1
    // comes before 8..5 instead of one run from 8 to 1.
    EXPECT_EQ(ids, (std::vector<int>{4, 3, 2, 1, 8, 7, 6, 5}));
    EXPECT_EQ(marked, (std::vector<int>{2, 7}));
    EXPECT_EQ(list->CountMarked(), 2);
    EXPECT_EQ(list->DataSets()->Items(0)->CustomDataSort(), "title desc");

    // Sorting again (and again) keeps working: each sort replaces its own index.
    for (const char* order : {"id", "title desc", "id"}) list->DataSort(order);
    ids.clear();
    for (int i = 0; i < list->Count(); ++i) ids.push_back(Row(list.get(), i)->Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DBXOMListTest, RecordedRowsStayRecordedThroughADataSort) {
    auto list = NewList();
    auto query = Query("select id, title from photo");
    MakeReadOnly(list->AddDataSet(query.get()));
    list->CleanItems(1)->Free(); // id 2
    // Indexes count the remaining objects: with id 2 gone they stand for 1, 3, 4, 5, 6, 7, 8, so
    // index 4 is id 6.
    list->CleanItems(4)->Free(); // id 6
    list->DataSort("title desc");
    // The records have to move with their rows. Sorted downwards, ids 6 and 2 sit on zero-based
    // rows 2 and 6; records left on the old rows 1 and 5 would hide ids 7 and 3 instead.
    EXPECT_EQ(RefilledIds(list.get()), (std::vector<int>{8, 7, 5, 4, 3, 1}));
}

TEST_F(DBXOMListTest, ObjectsSortedByValueKeepTheirRows) {
    // Compares the ids held in the objects, not in the rows. An unread object has id 0, so the
    // sort depends on the objects being filled before they are compared.
    auto byIdDescending = [](TXOMObject* a, TXOMObject* b) {
        int x = static_cast<TPhotoRow*>(a)->Id(), y = static_cast<TPhotoRow*>(b)->Id();
        return x > y ? -1 : x < y ? 1 : 0;
    };
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "rows recorded" : "rows deleted");
        auto list = NewList();
        auto query = Query("select id, title from photo");
        TDBXOMDataSet* rows = list->AddDataSet(query.get());
        if (readOnly) {
            MakeReadOnly(rows);
            // Leaves a recorded row in the middle, which the sort has to work around without
            // bringing id 3 back.
            list->CleanItems(2)->Free(); // id 3
        }
        list->SortWith(byIdDescending);
        std::vector<int> expected = {8, 7, 6, 5, 4, 2, 1};
        if (!readOnly) expected.insert(expected.begin() + 5, 3);
        EXPECT_EQ(RefilledIds(list.get()), expected);

        // Every object reads its own row; a value written through one lands there.
        for (int i = 0; i < list->Count(); ++i) {
            Variant id;
            list->CleanItems(i)->EnumDataValue("id", id);
            EXPECT_EQ(id.AsInteger(), Row(list.get(), i)->Id()) << i;
        }
        if (!readOnly) {
            Row(list.get(), 0)->SetTitle("top");
            EXPECT_EQ(TitleOfRow(rows, 8), "top");
            EXPECT_EQ(TitleOfRow(rows, 1), "t1");
        }

        // Freeing the second object (id 7) takes its own row.
        list->CleanItems(1)->Free();
        expected.erase(expected.begin() + 1);
        EXPECT_EQ(RefilledIds(list.get()), expected);
        EXPECT_EQ(Row(list.get(), 0)->Title(), readOnly ? "t8" : "top");
        // A recorded row stays readable in its buffer after its object is gone, while a deleted
        // one cannot be found any more.
        EXPECT_EQ(TitleOfRow(rows, 7), readOnly ? "t7" : "<no row>");
    }

    // Objects of two queries cannot trade rows: the sort is refused and the order stays.
    auto list = NewList();
    auto first = Query("select id, title from photo where id <= 4");
    auto second = Query("select id, title from photo where id > 4");
    list->AddDataSet(first.get());
    list->AddDataSet(second.get());
    // The throw must come before any object changes place, as the next check expects the original
    // order.
    EXPECT_THROW(list->SortWith(byIdDescending), EDatabaseError);
    EXPECT_EQ(RefilledIds(list.get()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DBXOMListTest, MovedRowsGetTheirObjectsInTheTarget) {
    auto source = NewList();
    auto target = NewList();
    auto low = Query("select id, title from photo where id <= 3");
    auto high = Query("select id, title from photo where id >= 6");
    MakeReadOnly(source->AddDataSet(low.get()));
    target->AddDataSet(high.get());
    source->CleanItems(0)->Free(); // id 1: its row is recorded, not deleted
    Clean(source.get(), 1)->Mark();  // id 3
    Row(target.get(), 0)->SetTitle("six");

    source->MoveTo(target.get());
    EXPECT_EQ(source->Count(), 0);
    EXPECT_EQ(source->DataSets()->Count(), 0);
    // The moved objects follow the target's own. Id 1 must not reappear, although its row was
    // still in the source's buffer when the move began.
    EXPECT_EQ(RefilledIds(target.get()), (std::vector<int>{6, 7, 8, 2, 3}));
    EXPECT_EQ(Row(target.get(), 0)->Title(), "six");
    EXPECT_TRUE(target->CleanItems(4)->Marked());
    EXPECT_EQ(target->CountMarked(), 1);
    // Each moved object reads its own row.
    for (int i = 0; i < target->Count(); ++i) {
        Variant id;
        target->CleanItems(i)->EnumDataValue("id", id);
        EXPECT_EQ(id.AsInteger(), Row(target.get(), i)->Id()) << i;
    }

    // An object on no row of its own: the objects move filled instead.
    auto plain = NewList();
    // An object made by Add has no row behind it. That one object is enough to make the whole move
    // hand over filled objects.
    target->Add();
    target->MoveTo(plain.get());
    EXPECT_EQ(target->Count(), 0);
    ASSERT_EQ(plain->Count(), 6);
    EXPECT_EQ(Row(plain.get(), 0)->Id(), 6);
    EXPECT_EQ(Row(plain.get(), 0)->Title(), "six");
    EXPECT_EQ(Row(plain.get(), 4)->Title(), "t3");
    // The added object had nothing to read, so its id is still the initial 0.
    EXPECT_EQ(Row(plain.get(), 5)->Id(), 0);
}

TEST_F(DBXOMListTest, MarksAreCounted) {
    auto list = NewList();
    auto other = NewList();
    auto query = Query("select id, title from photo where id <= 4");
    list->AddDataSet(query.get());

    TDBXOMObject* a = list->CleanItems(0);
    a->Mark();
    // Marking twice must count once, and likewise for unmarking below; otherwise the running count
    // would drift away from the objects' real state.
    a->Mark();
    EXPECT_EQ(list->CountMarked(), 1);
    EXPECT_EQ(list->CountUnMarked(), 3);
    EXPECT_TRUE(list->HasMarked(0));
    EXPECT_FALSE(list->HasMarked(1));
    a->UnMark();
    a->UnMark();
    EXPECT_EQ(list->CountMarked(), 0);
    EXPECT_FALSE(list->HasMarked(0));
    a->SetMarkedByProperty(true);
    EXPECT_EQ(list->CountMarked(), 1);

    // Destroying a marked object and moving one take their marks' count along.
    list->CleanItems(1)->Mark();
    list->CleanItems(2)->Mark();
    ASSERT_EQ(list->CountMarked(), 3);
    list->CleanItems(1)->Free();
    EXPECT_EQ(list->CountMarked(), 2);
    // Id 2 has just been freed, so index 1 now stands for id 3.
    TDBXOMObject* moving = list->CleanItems(1); // id 3, marked
    moving->MoveTo(other.get());
    EXPECT_EQ(list->CountMarked(), 1);
    EXPECT_EQ(other->CountMarked(), 1);
    EXPECT_EQ(other->CountAll(), 1);
    TDBXOMObject* back = other->CleanItems(0);
    back->SetCollection(list.get());
    EXPECT_EQ(other->CountMarked(), 0);
    EXPECT_EQ(list->CountMarked(), 2);
    // Its row stayed in the first list's rows, where moving it out deleted it.
    EXPECT_FALSE(back->Bound());
    // The object has no row any more, so freeing it must not delete one. The rows of ids 1 and 4
    // are both still there afterwards.
    back->Free();
    EXPECT_EQ(RefilledIds(list.get()), (std::vector<int>{1, 4}));
    EXPECT_EQ(list->DataSets()->Items(0)->RecordCount(), 2);

    list->UnMarkAll();
    EXPECT_EQ(list->CountMarked(), 0);
    list->MarkAll();
    EXPECT_EQ(list->CountMarked(), list->Count());
    EXPECT_EQ(list->CleanItems(0)->OriginalIndex(), 0);
}

TEST_F(DBXOMListTest, FilterBuildsAViewOfTheMatchingObjects) {
    auto list = NewList();
    auto query = Query("select id, title from photo where id <= 6");
    list->AddDataSet(query.get());
    list->CleanItems(1)->Mark(); // id 2: outside the view, so unmarked by the filter
    list->CleanItems(2)->Mark(); // id 3: inside
    // The condition reads the id, so an object has to be filled before it is asked; an unread one
    // would have id 0 and fail the test for odd numbers.
    list->SetFilterCondition([](TDBXOMObject* object) { return static_cast<TPhotoRow*>(object)->Id() % 2 == 1; });
    int after = 0;
    int unfiltered = 0;
    list->OnAfterFilter = [&](TObject*) { ++after; };
    list->OnUnfiltered = [&](TObject*) { ++unfiltered; };

    list->SetFiltered(true);
    ASSERT_TRUE(list->Filtered());
    EXPECT_EQ(after, 1);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->CountAll(), 6);
    EXPECT_EQ(list->View()->Name(), "filter");
    std::vector<int> ids;
    for (int i = 0; i < list->Count(); ++i) ids.push_back(Row(list.get(), i)->Id());
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 5}));
    EXPECT_FALSE(list->AllCleanItems(1)->Marked());
    EXPECT_EQ(list->CountMarked(), 1);
    // Index is the place within the view and AbsoluteIndex the place in the full list: id 3 is
    // second among 1, 3, 5 but third among all six.
    EXPECT_EQ(list->CleanItems(1)->Index(), 1);
    EXPECT_EQ(list->CleanItems(1)->AbsoluteIndex(), 2);

    // Marking an object of the list marks the view's object too.
    list->CleanItems(2)->Mark(); // id 5
    EXPECT_EQ(list->CountMarked(), 2);
    // Freeing an object takes its view object along.
    list->CleanItems(0)->Free();
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->CountMarked(), 2);

    list->SetFiltered(false);
    EXPECT_EQ(unfiltered, 1);
    EXPECT_EQ(list->View(), nullptr);
    // Five rather than six, because the object freed while the filter was on has left the list
    // itself and not just the view.
    EXPECT_EQ(list->Count(), 5);
}

TEST_F(DBXOMListTest, ACancelledFilterLeavesTheListUnfiltered) {
    auto list = NewList();
    auto query = Query("select id, title from photo");
    list->AddDataSet(query.get());
    list->SetFilterCondition([](TDBXOMObject*) { return true; });
    int after = 0;
    list->OnBeforeFilter = [](TObject*, bool& cancel) { cancel = true; };
    list->OnAfterFilter = [&](TObject*) { ++after; };
    list->SetFiltered(true);
    EXPECT_FALSE(list->Filtered());
    EXPECT_EQ(list->View(), nullptr);
    // The after-filter handler runs even when the filter was cancelled, so it cannot be taken as a
    // sign that a view exists.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(list->Count(), 8);
    // Cancelling comes before the objects are looked at, so none had to be read for a filter that
    // did not happen.
    EXPECT_EQ(Clean(list.get(), 0)->Fills(), 0);
}

TEST_F(DBXOMListTest, SearchesAndWholeListOperations) {
    auto list = NewList();
    auto query = Query("select id, title from photo where id <= 3");
    list->AddDataSet(query.get());
    std::string guid = list->CleanItems(2)->GUID();
    std::string upper = guid;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

    EXPECT_EQ(list->FindCleanItem(guid), list->CleanItems(2));
    EXPECT_EQ(list->CleanItems(2)->Enumerated(), false);
    EXPECT_EQ(list->FindItem(upper), nullptr);
    EXPECT_EQ(list->FindItem(guid), list->CleanItems(2));
    EXPECT_TRUE(list->CleanItems(0)->Enumerated()); // looked at on the way

    // Disconnecting fills every object and keeps it without rows.
    list->Disconnect();
    EXPECT_EQ(list->DataSets()->Count(), 0);
    ASSERT_EQ(list->Count(), 3);
    // CleanItems does not fill, so the title has to be in the object already; with the rows gone
    // there would be nowhere left to read it from.
    EXPECT_EQ(static_cast<TPhotoRow*>(list->CleanItems(1))->Title(), "t2");

    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->CountMarked(), 0);
}

TEST_F(DBXOMListTest, QuickFillTakesAnyBufferedDataSet) {
    auto list = NewList();
    auto* photo = static_cast<TPhotoRow*>(list->Add());
    auto query = Query("select id, title from photo where id = 6");
    photo->FillFromDataQuick(query.get());
    EXPECT_EQ(photo->Id(), 6);
    EXPECT_TRUE(photo->Enumerated());
    // The list's filling state must be over once the call returns.
    EXPECT_FALSE(list->Filling());

    auto* untouched = static_cast<TPhotoRow*>(list->Add());
    // A component that is no dataset is ignored without an error, and the object still counts as
    // unread.
    auto notBuffered = MakeOwned<TComponent>(nullptr);
    untouched->FillFromDataQuick(notBuffered.get());
    EXPECT_EQ(untouched->Fills(), 0);
    EXPECT_FALSE(untouched->Enumerated());
}

TEST_F(DBXOMListTest, RemovingADataSetTakesItsObjects) {
    auto list = NewList();
    auto first = Query("select id, title from photo where id <= 3");
    auto second = Query("select id, title from photo where id > 3");
    list->AddDataSet(first.get());
    list->AddDataSet(second.get());
    // Reads id 5 beforehand, so the objects that stay behind are a mix of filled and unread ones
    // when the rows in front of them go.
    Row(list.get(), 4);
    list->RemoveDataSet(first.get());
    EXPECT_EQ(list->DataSets()->Count(), 1);
    EXPECT_EQ(RefilledIds(list.get()), (std::vector<int>{4, 5, 6, 7, 8}));
}

} // namespace
} // namespace zf
