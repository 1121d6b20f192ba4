/*
 * Checks how objects are copied, streamed, identified, validated and moved between lists, using
 * the item, record and list types of the shared fixtures. XOMAssign sets up one filled source and
 * one empty target; its tests run a copy method and look at what came across and what stayed
 * behind. XOMMoves has two lists that record notices and locks, so that the order of events in a
 * move can be compared. The remaining tests make their own objects, and where they put rules or
 * defaults on a property definition, they take them off again at the end.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/om_unit.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/trace.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"

namespace zf {

using namespace xomtest;

namespace {

// A source item with a value in every kind of property, and an empty target, in lists of their own.
class XOMAssign : public ::testing::Test {
protected:
    // The lists own the items. Src and Dst merely point into them and are valid as long as the
    // lists are.
    Owned<TXOMClass> Sources = MakeOwned<TXOMClass>(TTestItem::StaticClass(), nullptr, "Sources");
    Owned<TXOMClass> Targets = MakeOwned<TXOMClass>(TTestItem::StaticClass(), nullptr, "Targets");
    // Belongs to the fixture and to neither item, so a reference to it can be shared between
    // source and target without a second owner.
    Owned<TTestPart> Shared = MakeOwned<TTestPart>(nullptr);
    TTestItem* Src = nullptr;
    TTestItem* Dst = nullptr;
    // Raised by the handler that SetUp gives to Src. A copied handler on Dst raises the same
    // counter.
    int Pings = 0;

    void SetUp() override {
        // The cast holds because the list was made with TTestItem as its item class.
        Src = static_cast<TTestItem*>(Sources->Add());
        Src->SetName("source");
        Src->SetCaption("Größe");
        Src->SetCount(7);
        Src->SetPrice(2.5);
        Src->SetFlag(true);
        Src->SetSourceGUID("s-link");
        Src->SetOnPing([this](TObject*) { ++Pings; });
        // Scratch, like the mark further down, needs a value here. A check that it is not copied
        // would mean nothing with an empty source.
        Src->SetScratch("scratch");
        Src->Child()->SetName("child of source");
        Src->Parts()->Add()->SetName("p1");
        Src->Parts()->Add()->SetName("p2");
        Src->SetRef(Shared.get());
        Src->Mark();
        Dst = static_cast<TTestItem*>(Targets->Add());
    }
    // Keeps the order of the list, so a comparison also checks that the parts were copied in
    // order.
    std::vector<std::string> PartNames(TTestItem* item) {
        std::vector<std::string> names;
        for (int i = 0; i < item->Parts()->Count(); ++i) names.push_back(item->Parts()->Items(i)->Name());
        return names;
    }
    // An item without a handler does nothing here, so a handler that was not copied shows as a
    // missing count and not as a crash.
    void Ping(TTestItem* item) {
        if (item->OnPing()) item->OnPing()(item);
    }
};

} // namespace

TEST_F(XOMAssign, AssignCopiesRelationalPartAndEveryStoredProperty) {
    Dst->Assign(Src);
    // The GUID comes across as well, so both objects then have the same identity. AssignButGUID is
    // the variant that avoids this.
    EXPECT_EQ(Dst->GUID(), Src->GUID());
    EXPECT_EQ(Dst->Name(), "source");
    EXPECT_EQ(Dst->SourceGUID(), "s-link");
    EXPECT_EQ(Dst->Caption(), "Größe");
    EXPECT_EQ(Dst->Count(), 7);
    EXPECT_EQ(Dst->Price(), 2.5);
    EXPECT_TRUE(Dst->Flag());
    Ping(Dst);
    EXPECT_EQ(Pings, 1) << "the event handler is copied";
    // Owned sub-objects are copied into the target's own ones; a plain reference is shared.
    EXPECT_NE(Dst->Child(), Src->Child());
    EXPECT_EQ(Dst->Child()->Name(), "child of source");
    EXPECT_EQ(PartNames(Dst), (std::vector<std::string>{"p1", "p2"}));
    // Equal names but different objects: the parts were made anew in the target's list, so
    // changing one side leaves the other alone.
    EXPECT_NE(Dst->Parts()->Items(0), Src->Parts()->Items(0));
    EXPECT_EQ(Dst->Ref(), Shared.get());
    // Neither the mark nor a property that is not stored is copied.
    EXPECT_FALSE(Dst->Marked());
    EXPECT_EQ(Dst->Scratch(), "");
    EXPECT_FALSE(Dst->InAssign());
}

TEST_F(XOMAssign, BaseAssignWithoutObjectsLeavesSubListsAndSetsInAssignMeanwhile) {
    // Drops what earlier caption writes recorded, so that the entries checked below come from
    // BaseAssign alone.
    Dst->CaptionWritesInAssign.clear();
    Dst->BaseAssign(Src, false);
    EXPECT_EQ(Dst->Caption(), "Größe");
    EXPECT_TRUE(PartNames(Dst).empty()) << "lists are copied only with objects";
    EXPECT_EQ(Dst->Child()->Name(), "child of source") << "data objects are copied either way";
    ASSERT_FALSE(Dst->CaptionWritesInAssign.empty());
    // Each entry tells whether InAssign was set when the caption was written. It is true during
    // the copy and false again once BaseAssign has returned.
    EXPECT_TRUE(Dst->CaptionWritesInAssign.back());
    EXPECT_FALSE(Dst->InAssign());
}

TEST_F(XOMAssign, CleanAssignCopiesOnlyTheRelationalPart) {
    Dst->CleanAssign(Src);
    EXPECT_EQ(Dst->GUID(), Src->GUID());
    EXPECT_EQ(Dst->Name(), "source");
    EXPECT_EQ(Dst->SourceGUID(), "s-link");
    // Caption and Count are still at their initial values. Only the identity, the name and the
    // link text belong to the relational part.
    EXPECT_EQ(Dst->Caption(), "");
    EXPECT_EQ(Dst->Count(), 0);
    EXPECT_FALSE(Dst->OnPing());
    EXPECT_TRUE(PartNames(Dst).empty());
}

TEST_F(XOMAssign, AssignButObjectsCopiesValuesAndEventsButNoObjects) {
    Dst->CaptionWritesInAssign.clear();
    Dst->AssignButObjects(Src);
    EXPECT_EQ(Dst->GUID(), Src->GUID());
    EXPECT_EQ(Dst->Caption(), "Größe");
    EXPECT_EQ(Dst->Count(), 7);
    Ping(Dst);
    EXPECT_EQ(Pings, 1);
    // The target has a Child of its own, but nothing is copied into it. BaseAssign without objects
    // does copy into it, so the two methods are not interchangeable.
    EXPECT_EQ(Dst->Child()->Name(), "");
    EXPECT_TRUE(PartNames(Dst).empty());
    EXPECT_EQ(Dst->Ref(), nullptr);
    ASSERT_FALSE(Dst->CaptionWritesInAssign.empty());
    EXPECT_FALSE(Dst->CaptionWritesInAssign.back()) << "InAssign is not set";
}

TEST_F(XOMAssign, AssignButGUIDKeepsTheTargetsGUID) {
    // Kept from before the copy, as the value to compare with afterwards.
    std::string own = Dst->GUID();
    Dst->AssignButGUID(Src);
    EXPECT_EQ(Dst->GUID(), own);
    EXPECT_EQ(Dst->Name(), "source");
    EXPECT_EQ(Dst->Caption(), "Größe");
    // The sub-lists come across as in a full Assign; leaving out the GUID does not limit the rest.
    EXPECT_EQ(PartNames(Dst), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(XOMAssign, AFailingPropertyIsSkippedAndTheOthersAreCopied) {
    // Makes the write of Count fail. Caption comes before Count and Price after it in the order of
    // the definitions, so both sides of the failure are checked.
    Dst->RefuseCount = true;
    // Starts from false, so that the true found afterwards can only come from the copy.
    Dst->SetFlag(false);
    EXPECT_NO_THROW(Dst->Assign(Src));
    EXPECT_EQ(Dst->Count(), 0);
    EXPECT_EQ(Dst->Caption(), "Größe");
    EXPECT_EQ(Dst->Price(), 2.5) << "the properties after the failing one are copied";
    EXPECT_TRUE(Dst->Flag());
}

// Copying a reference to an object that the source owns would leave two owners: the target keeps none.
TEST_F(XOMAssign, AnObjectOwnedByTheSourceIsNeverShared) {
    Src->EnsureExtra()->Add()->SetName("extra");
    ASSERT_EQ(Dst->Extra(), nullptr);
    Dst->Assign(Src);
    // The target has no list to copy into, so it stays without one and does not take over the
    // source's pointer. BaseAssign with objects must behave in the same way.
    EXPECT_EQ(Dst->Extra(), nullptr);
    Dst->BaseAssign(Src, true);
    EXPECT_EQ(Dst->Extra(), nullptr);
    // When the target has its own, the items are copied into it.
    Dst->EnsureExtra();
    Dst->Assign(Src);
    ASSERT_NE(Dst->Extra(), Src->Extra());
    ASSERT_EQ(Dst->Extra()->Count(), 1);
    EXPECT_EQ(Dst->Extra()->Items(0)->Name(), "extra");
    // Both lists free their own Extra; the sanitizer reports a double free otherwise.
}

TEST_F(XOMAssign, AssignFromNoneOrItselfChangesNothing) {
    Dst->SetCaption("mine");
    Dst->BaseAssign(nullptr, true);
    // With the target as its own source, a copy that emptied the target first would lose the
    // caption before reading it.
    Dst->BaseAssign(Dst, true);
    EXPECT_EQ(Dst->Caption(), "mine");
}

// --- copy by streaming ----------------------------------------------------------------------------

TEST(XOMObjectStreaming, QuickAssignCopiesWhatIsStoredIncludingGUIDButNotTheMark) {
    auto list = MakeOwned<TXOMClass>(TTestRecord::StaticClass(), nullptr, "Records");
    auto* a = static_cast<TTestRecord*>(list->Add());
    auto* b = static_cast<TTestRecord*>(list->Add());
    a->SetName("alpha");
    a->SetCaption("Ä caption");
    a->SetCount(-4);
    // 0.125 is a power of two and exact in binary, so the value can be compared without a
    // tolerance after the copy.
    a->SetPrice(0.125);
    a->SetFlag(true);
    a->Mark();
    b->QuickAssign(a);
    EXPECT_EQ(b->GUID(), a->GUID());
    EXPECT_EQ(b->Name(), "alpha");
    EXPECT_EQ(b->Caption(), "Ä caption");
    EXPECT_EQ(b->Count(), -4);
    EXPECT_EQ(b->Price(), 0.125);
    EXPECT_TRUE(b->Flag());
    // The definition of Marked is not a stored one, so the mark does not get into the stream that
    // QuickAssign copies through.
    EXPECT_FALSE(b->Marked());
}

TEST(XOMObjectStreaming, AsStringOfAFreshObjectHasThreeLines) {
    auto obj = MakeOwned<TXOMObject>(nullptr);
    // Marked beforehand to show that the mark adds no line to the text.
    obj->Mark();
    std::string text = obj->AsString();
    // The name is empty and is left out, so the GUID is the only property line. Lines end in CR
    // LF, the last one included.
    EXPECT_EQ(text, "object TXOMObjectStreamer\r\n  XOMObject.GUID = '" + obj->GUID() + "'\r\nend\r\n");
}

TEST(XOMObjectStreaming, TextStreamAndFileRoundTrips) {
    auto source = MakeOwned<TTestRecord>(nullptr);
    source->SetName("n");
    source->SetCaption("c ü");
    source->SetCount(42);
    source->SetPrice(-1.5);
    source->SetFlag(true);

    auto fromText = MakeOwned<TTestRecord>(nullptr);
    fromText->FromString(source->AsString());
    EXPECT_TRUE(fromText->SameContent(source.get()));
    EXPECT_EQ(fromText->Caption(), "c ü");
    EXPECT_EQ(fromText->GUID(), source->GUID());

    auto stream = MakeOwned<TMemoryStream>();
    source->SaveToStream(stream.get());
    // Writing leaves the position behind the data, so reading has to start from the beginning
    // again.
    stream->SetPosition(0);
    auto fromStream = MakeOwned<TTestRecord>(nullptr);
    fromStream->LoadFromStream(stream.get());
    EXPECT_TRUE(fromStream->SameContent(source.get()));
    EXPECT_EQ(fromStream->Count(), 42);

    testkit::TempDir dir;
    std::string file = dir.File("record.bin");
    source->SaveToFile(file);
    auto fromFile = MakeOwned<TTestRecord>(nullptr);
    fromFile->LoadFromFile(file);
    EXPECT_TRUE(fromFile->SameContent(source.get()));
    EXPECT_EQ(fromFile->Price(), -1.5);

    // The counter-check: changing one number from 42 to 43 must be noticed. Without it, a
    // SameContent that returned true for any two records would pass the checks above.
    fromFile->SetCount(43);
    EXPECT_FALSE(fromFile->SameContent(source.get()));
}

TEST(XOMObjectStreaming, SameContentOfDifferentClassesIsFalse) {
    auto a = MakeOwned<TTestRecord>(nullptr);
    auto b = MakeOwned<TValidatedRecord>(nullptr);
    // With equal GUIDs, a differing GUID cannot be the reason for the false below.
    b->SetGUID(a->GUID());
    EXPECT_FALSE(a->SameContent(b.get()));
    EXPECT_FALSE(a->SameContent(nullptr));
    EXPECT_TRUE(a->SameContent(a.get()));
}

TEST(XOMObjectStreaming, AsStringSetsInAssignWhileReading) {
    auto source = MakeOwned<TTestRecord>(nullptr);
    source->SetCaption("x");
    auto target = MakeOwned<TTestRecord>(nullptr);
    // FromString sets InAssign on the object that reads, and the flag is gone again when it
    // returns.
    target->FromString(source->AsString());
    ASSERT_FALSE(target->CaptionWritesInAssign.empty());
    EXPECT_TRUE(target->CaptionWritesInAssign.back());
    EXPECT_FALSE(target->InAssign());
}

// --- identity, marks, definitions -----------------------------------------------------------------

TEST(XOMObjectIdentity, SettingSourceCachesTheObjectAndKeepsTheGUIDText) {
    auto list = MakeOwned<TXOMClass>(TTestItem::StaticClass(), nullptr, "Items");
    auto* a = static_cast<TXOMObject*>(list->Add());
    auto* b = static_cast<TXOMObject*>(list->Add());
    a->SetSourceGUID("kept");
    // The link text "kept" is not the GUID of b, so Source can only find b through the cached
    // object and not by looking up the text.
    a->SetSource(b);
    EXPECT_EQ(a->Source(), b);
    EXPECT_EQ(a->SourceGUID(), "kept");
    b->Free(); // the cache never hands out a freed object
    EXPECT_EQ(a->CachedLink(olSource), nullptr);
}

TEST(XOMObjectIdentity, MarksAndUID) {
    auto obj = MakeOwned<TXOMObject>(nullptr);
    EXPECT_FALSE(obj->Marked());
    EXPECT_TRUE(obj->Mark());
    EXPECT_TRUE(obj->Marked());
    // Mark and UnMark return the state after the call, so the false here means that the object is
    // no longer marked and not that the call failed.
    EXPECT_FALSE(obj->UnMark());
    EXPECT_FALSE(obj->Marked());
    EXPECT_EQ(obj->StateIndex(), -1);

    std::string uid = obj->UID();
    EXPECT_EQ(uid, obj->GUID());
    // A new object has the compact form, 32 hex digits without braces or dashes.
    EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{32}")));
    // GetNewGUID makes the braced form with dashes, in groups of 8, 4, 4, 4 and 12 digits. The UID
    // was read before this, so it keeps the old compact value.
    obj->GetNewGUID();
    EXPECT_TRUE(std::regex_match(obj->GUID(),
                                 std::regex("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}")));
    EXPECT_EQ(obj->UID(), uid) << "the UID is computed once";
}

// GetNewGUIDWhenRead promises GetNewGUID's braced form, made once by whichever thread reads first; a GUID
// set before or after it stays, and an object that had one keeps it.
TEST(XOMObjectIdentity, AGUIDPromisedForTheFirstReadIsBracedAndASetOneStays) {
    const std::regex braced("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
    // Repeated because threads reading at the same moment clash only now and then.
    for (int round = 0; round < 20; ++round) {
        auto obj = MakeOwned<TXOMObject>(nullptr);
        obj->GetNewGUIDWhenRead();
        // Given its full size before the threads start, since each of them holds a reference to
        // one element and a growing vector would move them. No two threads write to the same
        // element.
        std::vector<std::string> seen(4);
        std::vector<std::thread> readers;
        for (std::string& text : seen) readers.emplace_back([&obj, &text] { text = obj->GUID(); });
        // All readers have to be finished before seen is looked at.
        for (std::thread& reader : readers) reader.join();
        ASSERT_TRUE(std::regex_match(seen[0], braced)) << seen[0];
        // Had two threads each made a GUID, the texts would differ.
        for (const std::string& text : seen) ASSERT_EQ(text, seen[0]);
    }
    auto replaced = MakeOwned<TXOMObject>(nullptr);
    replaced->GetNewGUIDWhenRead();
    // Set before the first read, this value takes the place of the promised one.
    replaced->SetGUID("{row}");
    EXPECT_EQ(replaced->GUID(), "{row}");
    auto emptied = MakeOwned<TXOMObject>(nullptr);
    emptied->GetNewGUIDWhenRead();
    // An empty text counts as set too, so the read that follows must not make a GUID.
    emptied->SetGUID("");
    EXPECT_EQ(emptied->GUID(), "");
    auto kept = MakeOwned<TXOMObject>(nullptr);
    // Here the object already has its compact GUID, and the promise made afterwards must not
    // replace it.
    const std::string compact = kept->GUID();
    kept->GetNewGUIDWhenRead();
    EXPECT_EQ(kept->GUID(), compact);
    auto set = MakeOwned<TXOMObject>(nullptr);
    set->SetGUID("{set}");
    set->GetNewGUIDWhenRead();
    EXPECT_EQ(set->GUID(), "{set}");
}

TEST(XOMObjectProps, DefinitionsByNameAndOnDemand) {
    auto item = MakeOwned<TTestItem>(nullptr);
    // GUID, Name, Marked, then the record's and the item's own, in declaration order.
    ASSERT_EQ(item->PropCount(), 3 + 4 + 7);
    EXPECT_EQ(item->Props(0)->PropName(), "GUID");
    EXPECT_EQ(item->Props(2)->PropName(), "Marked");
    EXPECT_EQ(item->Props(3)->PropName(), "Caption");
    // An index beyond the last definition gives null and raises nothing, so callers have to check
    // the result.
    EXPECT_EQ(item->Props(99), nullptr);
    EXPECT_EQ(item->Prop("caption"), item->Props(3));
    EXPECT_EQ(item->GetProperty("CAPTION"), item->Props(3));
    EXPECT_EQ(item->Prop("nothing"), nullptr);
    // Marked is listed among the definitions but not stored, which is why neither copying nor
    // streaming carries it over.
    EXPECT_FALSE(item->Prop("Marked")->Stored());
    EXPECT_TRUE(item->Prop("Fixed")->ReadOnly());
    EXPECT_EQ(item->Prop("Flag")->DataType(), dtBoolean);
    EXPECT_EQ(item->Prop("Caption")->DataType(), dtString);
    EXPECT_EQ(item->Prop("Count")->DataType(), dtInteger);

    // No published property has this name, so a definition is made and kept. Asking again returns
    // the same one instead of a duplicate.
    TOMProp* made = item->PropDefinition("Virtual", dtBoolInt);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->Stored());
    EXPECT_EQ(made->DataType(), dtBoolInt);
    EXPECT_EQ(item->Prop("virtual"), made) << "a definition made on demand is found afterwards";
    EXPECT_EQ(item->PropDefinition("Virtual", dtBoolInt), made);
    // The definition made on demand counts as not registered in CountClasses' flag.
    EXPECT_EQ(item->CountClasses(-1), 4);
    EXPECT_EQ(item->CountClasses(1), 4);
    EXPECT_EQ(item->CountClasses(0), 0);
    auto plain = MakeOwned<TXOMObject>(nullptr);
    EXPECT_EQ(plain->CountClasses(-1), 0);
}

TEST(XOMObjectProps, EntryStringFromDisplayedDefinitions) {
    auto rec = MakeOwned<TDisplayedRecord>(nullptr);
    // The text given as long as no definition is set to appear in the display text.
    EXPECT_EQ(rec->EntryString(), "...");
    rec->Prop("Caption")->SetInDisplayText(true);
    rec->Prop("Count")->SetInDisplayText(true);
    rec->SetCount(5);
    // Caption is empty and Count is 5, so the text is nothing, the separator "; " and then "5".
    EXPECT_EQ(rec->EntryString(), "; 5") << "an empty part keeps its separator";
    rec->SetCaption("Box");
    EXPECT_EQ(rec->EntryString(), "Box; 5");
    // No source has been set, so there is no entry to show.
    EXPECT_EQ(rec->SourceEntryString(), "");
}

TEST(XOMObjectProps, ApplyDefaultsWritesDefaultsIntoEmptyValues) {
    auto rec = MakeOwned<TDisplayedRecord>(nullptr);
    TOMProp* caption = rec->Prop("Caption");
    caption->SetDefaultValue(Variant("untitled"));
    rec->ApplyDefaults();
    EXPECT_EQ(rec->Caption(), "untitled");
    rec->SetCaption("kept");
    // The second call finds a caption that is not empty and leaves it alone.
    rec->ApplyDefaults();
    EXPECT_EQ(rec->Caption(), "kept");
    // Leaves the definition without a default, so that nothing set here stays behind on it.
    caption->SetDefaultValue(Null());
}

// --- validation -----------------------------------------------------------------------------------

TEST(XOMObjectValidation, DefinitionChecksThenOnValidate) {
    auto list = MakeOwned<TRecordingList>(TValidatedRecord::StaticClass(), nullptr, "V");
    auto* rec = static_cast<TValidatedRecord*>(list->Add());
    TOMProp* caption = rec->Prop("Caption");
    caption->SetRequired(true);
    caption->SetDisplayName("Title");
    std::string message;

    EXPECT_FALSE(rec->Validate(nullptr, message));
    EXPECT_EQ(message, "Title is a required field.");

    // The caption is still empty, so the required check and the length check both fail. Checking
    // goes on after the first failure, and the later message replaces the earlier one.
    caption->SetMinLength(3);
    EXPECT_FALSE(rec->Validate(nullptr, message));
    EXPECT_EQ(message, "Title does not meet the minimum length of 3.") << "the last failing check wins";

    rec->SetCaption("abcdef");
    caption->SetMaxLength(4);
    // With a definition as the third argument only that property is checked. The caption has six
    // characters, two more than allowed.
    EXPECT_FALSE(rec->Validate(nullptr, message, caption));
    EXPECT_EQ(message, "Title exceeds the maximum length of 4.");
    // A maximum of 0 means no limit: the same six characters pass in the calls further down.
    caption->SetMaxLength(0);

    TOMProp* count = rec->Prop("Count");
    // The range is 1 to 10. The values 11 and 0 each fail on one side, and 5 passes.
    count->SetMinValue(1);
    count->SetMaxValue(10);
    rec->SetCount(11);
    EXPECT_FALSE(rec->Validate(nullptr, message));
    EXPECT_EQ(message, "Count does not comply to the defined maximum value.");
    rec->SetCount(0);
    EXPECT_FALSE(rec->Validate(nullptr, message));
    EXPECT_EQ(message, "Count does not comply to the defined minimum value.");
    rec->SetCount(5);

    // A successful check of the whole record sends a notice of kind 2, and one of a single
    // property sends kind 4. The record is cleared before each call to keep the two apart.
    list->EventKinds.clear();
    EXPECT_TRUE(rec->Validate(nullptr, message));
    EXPECT_EQ(list->EventKinds, std::vector<int>{2});
    list->EventKinds.clear();
    EXPECT_TRUE(rec->Validate(nullptr, message, caption));
    EXPECT_EQ(list->EventKinds, std::vector<int>{4});

    std::vector<std::string> seen;
    // The handler is asked once for each definition, in their order. A false ends the run, which
    // is why Price is the last name seen, and the text put into msg reaches the caller.
    rec->SetOnValidate([&](TOMProp* prop, std::string& msg) {
        seen.push_back(prop->PropName());
        if (prop->PropName() != "Price") return true;
        msg = "no price";
        return false;
    });
    list->EventKinds.clear();
    EXPECT_FALSE(rec->Validate(nullptr, message));
    EXPECT_EQ(message, "no price");
    EXPECT_EQ(seen, (std::vector<std::string>{"GUID", "Name", "Marked", "Caption", "Count", "Price"}));
    EXPECT_TRUE(list->EventKinds.empty()) << "a failure sends no notice";

    // Takes the rules off the two definitions, so that they do not stay in force after the test.
    caption->SetRequired(false);
    caption->SetMinLength(0);
    count->SetMinValue(0);
    count->SetMaxValue(-1);
}

// --- moves and copies -----------------------------------------------------------------------------

namespace {

class XOMMoves : public ::testing::Test {
protected:
    // Both lists hold TTestRecord, which the casts in the tests rely on. Their EventKinds and
    // LockLog record the notices and locks that a move causes.
    Owned<TRecordingList> A = MakeOwned<TRecordingList>(TTestRecord::StaticClass(), nullptr, "A");
    Owned<TRecordingList> B = MakeOwned<TRecordingList>(TTestRecord::StaticClass(), nullptr, "B");

    // Expects a list of TTestRecord, such as A or B, because of the cast.
    TTestRecord* Add(TXOMClass* list, const std::string& caption) {
        auto* rec = static_cast<TTestRecord*>(list->Add());
        rec->SetCaption(caption);
        return rec;
    }
};

} // namespace

TEST_F(XOMMoves, CopyToUpdatesAnObjectWithTheSameGUIDUnlessForced) {
    TTestRecord* a = Add(A.get(), "new text");
    TTestRecord* twin = Add(B.get(), "old text");
    // The shared GUID is what makes twin the counterpart of a in list B.
    twin->SetGUID(a->GUID());
    EXPECT_EQ(a->CopyTo(B.get(), false), twin);
    EXPECT_EQ(B->Count(), 1);
    EXPECT_EQ(twin->Caption(), "new text");

    // Forced, CopyTo ignores the twin and adds another object, so B then has two. The original
    // stays in A in both cases.
    TXOMObject* copy = a->CopyTo(B.get(), true);
    EXPECT_EQ(B->Count(), 2);
    EXPECT_NE(copy, twin);
    EXPECT_EQ(static_cast<TTestRecord*>(copy)->Caption(), "new text");
    EXPECT_EQ(A->Count(), 1);

    // A full list still takes copies.
    B->SetMaxCount(2);
    EXPECT_NE(a->CopyTo(B.get(), true), nullptr);
    EXPECT_EQ(B->Count(), 3);
}

TEST_F(XOMMoves, MoveToReturnsTheObjectThereUnlessForced) {
    TTestRecord* a = Add(A.get(), "a");
    TTestRecord* twin = Add(B.get(), "twin");
    twin->SetGUID(a->GUID());
    // Nothing moves here: the result is the object already in B, and a stays in A. A caller has to
    // compare the result with the object to know whether it was moved.
    EXPECT_EQ(a->MoveTo(B.get(), false), twin);
    EXPECT_EQ(a->Collection(), A.get());
    EXPECT_EQ(A->Count(), 1);

    // Drops what the adding recorded, so that only the notice of the forced move is left.
    A->EventKinds.clear();
    B->EventKinds.clear();
    EXPECT_EQ(a->MoveTo(B.get(), true), a);
    EXPECT_EQ(a->Collection(), B.get());
    EXPECT_EQ(A->Count(), 0);
    EXPECT_EQ(B->Count(), 2);
    // The moved object goes behind the twin and stays the same object; no copy is made.
    EXPECT_EQ(B->Items(1), a);
    EXPECT_EQ(B->EventKinds, std::vector<int>{0}) << "the new list hears of the move";
}

TEST_F(XOMMoves, MoveToNoneOrTheTrashBinFreesTheObject) {
    int freed = 0;
    // The cast gives both values in the braces the same type, without which the list could not be
    // formed.
    for (TOMClass* where : {static_cast<TOMClass*>(nullptr), TrashBin}) {
        TTestRecord* a = Add(A.get(), "a");
        a->SetOnDestroy([&](TObject*) { ++freed; });
        // The object is freed inside this call, so the result is null and a must not be used after
        // it.
        EXPECT_EQ(a->MoveTo(where, true), nullptr);
        EXPECT_EQ(A->Count(), 0);
    }
    EXPECT_EQ(freed, 2);
}

TEST_F(XOMMoves, MoveToLocksTheDestinationBeforeTheSource) {
    std::vector<std::string> log;
    TTestRecord* a = Add(A.get(), "a");
    A->LockLog = &log;
    B->LockLog = &log;
    a->MoveTo(B.get(), true);
    ASSERT_GE(log.size(), 2u);
    // The lock on the destination is taken first, and the one on the source follows.
    EXPECT_EQ(log[0], "lock B");
    EXPECT_EQ(log[1], "lock A");
    log.clear();
    // Moves the object back by way of SetCollection. A is now the destination, so the order of the
    // two names turns round while the rule stays the same.
    a->SetCollection(A.get());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "lock A");
    EXPECT_EQ(log[1], "lock B");
    // The log is a local variable and the lists live longer, so they must stop writing to it
    // before the test ends.
    A->LockLog = B->LockLog = nullptr;
    EXPECT_EQ(a->Collection(), A.get());
}

TEST_F(XOMMoves, HideToGivesTheObjectThereOrAHiddenEntry) {
    TTestRecord* a = Add(A.get(), "a");
    a->SetName("named");
    a->SetTargetGUID("t");
    TTestRecord* twin = Add(B.get(), "twin");
    twin->SetGUID(a->GUID());
    // Without force the object already in B is returned as it is. Its caption is still its own,
    // whereas CopyTo would have updated it.
    EXPECT_EQ(a->HideTo(B.get(), false), twin);
    EXPECT_EQ(twin->Caption(), "twin");
    EXPECT_EQ(B->Count(), 1);
    TXOMObject* hidden = a->HideTo(B.get(), true);
    ASSERT_NE(hidden, nullptr);
    // The hidden entry takes over the GUID and the target link but not the name, and the original
    // stays in A.
    EXPECT_EQ(hidden->GUID(), a->GUID());
    EXPECT_EQ(hidden->TargetGUID(), "t");
    EXPECT_EQ(hidden->Name(), "");
    EXPECT_EQ(A->Count(), 1);
}

// --- trace --------------------------------------------------------------------------------------

TEST(XOMObjectTrace, CreationIsTracedOnlyWhileTracing) {
    {
        // Tracing lasts as long as this object, so the end of the block switches it off before the
        // last check.
        TTraceCapture capture;
        // The object is still alive when the lines are read, so nothing from its destruction can
        // be among them.
        auto obj = MakeOwned<TTestRecord>(nullptr);
        std::vector<std::string> lines;
        for (const std::string& line : capture.Lines())
            if (line.starts_with("XOM - ")) lines.push_back(line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("XOM - #"));
        EXPECT_TRUE(lines[0].ends_with(" Create Object Start \" (TTestRecord)\"")) << lines[0];
        EXPECT_TRUE(lines[1].ends_with(" Create Object End \" (TTestRecord)\"")) << lines[1];
    }
    EXPECT_FALSE(IsDebugging());
}

} // namespace zf
