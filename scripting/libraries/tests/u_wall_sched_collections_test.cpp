// uWallSched's lists and collections: a script fills a collection from a folder tree, finds pictures by file
// and medium, carries the folder size whole, and is refused where the program's lists would be broken;
// an item the program frees under the script is an error for the script, not a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/image_collection.h"
#include "model/image_items.h"
#include "model/tests/model_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {

// A stack's own kind of item, kept in lists of its own.
class TStackedItem : public TImageItem {
    ZF_CLASS(TStackedItem, TImageItem)
public:
    using TImageItem::TImageItem;
};
ZF_IMPLEMENT_CLASS(TStackedItem)

class TStackedItems : public TImageItems {
    ZF_CLASS(TStackedItems, TImageItems)
public:
    // The item class given to the base constructor is what sets this list apart from a plain
    // TImageItems, and it is what EnumMarked objects to in the test below.
    TStackedItems() : TImageItems(TStackedItem::StaticClass(), nullptr, "") {}
};
ZF_IMPLEMENT_CLASS(TStackedItems)

namespace {

namespace fs = std::filesystem;
using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Common ground for the collection tests: the model set-up comes from TModelTest, and Tree adds
// real pictures on disk for the tests that read files.
class UWallSchedCollections : public TModelTest {
protected:
    // root/a.jpg, root/b.png, root/sub/c.jpg
    std::string Tree() {
        const std::string root = FDir.File("tree");
        // Creates the root and its subfolder in one call, since missing parents are made too. It
        // must come before the convert calls, which write into both folders.
        fs::create_directories(root + "/sub");
        for (const char* name : {"/a.jpg", "/b.png", "/sub/c.jpg"})
            testkit::MustRunTool("convert -size 8x8 xc:blue '" + root + name + "'");
        return root;
    }
};

TEST_F(UWallSchedCollections, AScriptFillsSearchesAndSizesACollection) {
    const std::string root = Tree();
    // The count of 3 shows that the subfolder was read too. The second search differs from the
    // first in the medium name alone, so a miss there proves that the medium takes part in the
    // match. 5000000000 does not fit into 32 bits and would come back changed if cut, and -1 must
    // survive as a negative number. Gallery and Flatten both accept nil.
    auto lines = RunScript(R"(uses uWallSched;
var Coll: TImageCollection; Item, Found: TImageItem;
begin
  Coll := TImageCollection.Create(nil);
  Coll.ReadFromFolder(')" + root + R"(', True, True, -1, -1, 0, False, True);
  WriteLn(Coll.Images);
  Item := Coll.AddImage(')" + root + R"(/sub/c.jpg', False);
  Found := Coll.FindFileName(Item.FileName, Item.MediumType, Item.MediumName, Item.MediumSerial, True, False, False);
  if Found <> nil then WriteLn('found by medium');
  Found := Coll.FindFileName(Item.FileName, Item.MediumType, 'another medium', Item.MediumSerial, True, False, False);
  if Found = nil then WriteLn('not on another medium');
  Coll.CollectionSourceSize := 5000000000;
  WriteLn(Coll.CollectionSourceSize);
  WriteLn(Coll._CollectionSourceSize);
  Coll.CollectionSourceSize := -1;
  WriteLn(Coll._CollectionSourceSize);
  Coll.Gallery := nil;
  Coll.Flatten(nil);
  WriteLn(Coll.SubCollections);
  Coll.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "found by medium", "not on another medium", "5000000000",
                                               "5000000000", "-1", "0"}));
}

TEST_F(UWallSchedCollections, ListsOfAnotherItemClassAreRefused) {
    // The test owns this list and frees it at its end; the script merely borrows it as Stack.
    // Binding it as timageitems is enough, because the list itself carries the differing item
    // class.
    auto* stack = Create<TStackedItems>();
    EXPECT_EQ(ScriptError(R"(uses uWallSched;
var Items: TImageItems;
begin
  Items := TImageItems.Create;
  Items.EnumMarked(Stack, False, False);
end.)",
                          nullptr, [&](TatPascalScripter& s) { s.AddObject("Stack", stack, BoundClass("uWallSched", "timageitems")); }),
              "TImageItems: Invalid item classed for EnumMarked");
    // Here nil is an ordinary answer and not an error: EnumMarkedToList returns False when it has
    // no list to fill, and a search without a match returns nil.
    auto lines = RunScript(R"(uses uWallSched;
var Items: TImageItems;
begin
  Items := TImageItems.Create;
  if not Items.EnumMarkedToList(nil, False) then WriteLn('nothing to list into');
  if Items.FindFileName('/nowhere.jpg', 0, '', 0, True, False) = nil then WriteLn('nothing found');
  Items.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"nothing to list into", "nothing found"}));
    stack->Free();
}

TEST_F(UWallSchedCollections, AnItemFreedByTheProgramIsAScriptError) {
    const std::string root = Tree();
    std::vector<std::string> lines;
    // DeleteImage frees the item while the script's variable still refers to it. The counts 1 and
    // 0 are printed before the failing line, so the error comes from reading Item.FileName and not
    // from the deletion.
    EXPECT_EQ(ScriptError(R"(uses uWallSched;
var Coll: TImageCollection; Item: TImageItem;
begin
  Coll := TImageCollection.Create(nil);
  Item := Coll.AddImage(')" + root + R"(/a.jpg', False);
  WriteLn(Coll.Images);
  Coll.DeleteImage(Item, False);
  WriteLn(Coll.Images);
  WriteLn(Item.FileName);
end.)",
                          &lines),
              "Object reference is not valid (the object was freed)");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "0"}));
    EXPECT_TRUE(fs::exists(root + "/a.jpg")) << "deleting the item from the collection keeps its file";
}

// A program's collection and lists keep what a script gave them only while it lives: once the script frees
// it, the program reads nil where it kept it.
TEST_F(UWallSchedCollections, WhatAScriptFreesAfterHandingItInReadsNil) {
    // The three objects belong to the test and outlive the script, so their references can be
    // inspected once the script's own objects are gone.
    Owned<TImageCollection> coll(Create<TImageCollection>(nullptr));
    Owned<TImageItems> items(Create<TImageItems>(nullptr));
    Owned<TImageCollections> list(Create<TImageCollections>(nullptr));
    // The first line proves that the references were really stored, so the nil results after the
    // two Free calls cannot come from assignments that never took effect. Other is held in two
    // places, by Items and by List, and both must be cleared.
    const auto lines = RunScript(R"(uses Classes, SysUtils, uWallSched;
var L: TStringList; Other: TImageCollection;
begin
  L := TStringList.Create;
  Coll.Data := L;
  Other := TImageCollection.Create(nil);
  Items.Collection := Other;
  List.ParentCollection := Other;
  WriteLn(BoolToStr(Coll.Data = L, True) + ' ' + BoolToStr(List.ParentCollection = Other, True));
  L.Free;
  Other.Free;
  WriteLn(BoolToStr(Coll.Data = nil, True) + ' ' + BoolToStr(Items.Collection = nil, True) + ' ' +
    BoolToStr(List.ParentCollection = nil, True));
end.)",
                                 [&](TatPascalScripter& s) {
                                     s.AddObject("Coll", coll.get(), BoundClass("uWallSched", "timagecollection"));
                                     s.AddObject("Items", items.get(), BoundClass("uWallSched", "timageitems"));
                                     s.AddObject("List", list.get(), BoundClass("uWallSched", "timagecollections"));
                                 });
    EXPECT_EQ(lines, (std::vector<std::string>{"True True", "True True True"}));
    // The same state read in C++: the members themselves must be null, not just what the binding
    // shows to a script.
    EXPECT_EQ(coll->Data(), nullptr);
    EXPECT_EQ(items->Collection(), nullptr);
    EXPECT_EQ(list->ParentCollection(), nullptr);
    // The program goes on with them: a new entry asks its list's parent for its kind.
    ASSERT_NE(list->Add(), nullptr);
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(UWallSchedCollections, ItemsAndDetailsStayTheirListsOwn) {
    // Assigning to Items[0] copies the contents of Loose into the list's own entry, so the name is
    // still there after Loose is freed. XMPStream works alike: the three bytes written to S are
    // still counted in the detail after S is gone.
    auto lines = RunScript(R"(uses Classes, uWallSched;
var Coll: TImageCollection; Loose: TImageItem; Detail: TImageDetail; S: TMemoryStream;
begin
  Coll := TImageCollection.Create(nil);
  Coll.AddImage('/pictures/one.jpg', False);
  Loose := TImageItem.Create(nil);
  Loose.ImageName := 'copied in';
  Coll.Items.Items[0] := Loose;
  WriteLn(Coll.Items[0].ImageName);
  Loose.Free;
  WriteLn(Coll.Items[0].ImageName);
  Detail := TImageDetail.Create(nil);
  Detail.LoadFromXMP(Coll, False);
  S := TMemoryStream.Create;
  S.WriteByte(1); S.WriteByte(2); S.WriteByte(3);
  Detail.XMPStream := S;
  S.Free;
  WriteLn(Detail.XMPStream.Size);
  Detail.Free;
  Coll.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"copied in", "copied in", "3"}));
    // The assignment copies from its right-hand side, so nil has nothing to give and is refused.
    EXPECT_EQ(ScriptError("uses uWallSched; var L: TImageItems; begin L := TImageItems.Create; L.Items[0] := nil; end."),
              "Object expected but nil found");
}

// Items[i] as the list's default property: the index read leniently, the list's own range error (the same
// the C++ list raises) and a wrong count of indexes as script errors.
TEST_F(UWallSchedCollections, TheItemsIndexIsLenientAndCheckedByTheList) {
    // An unfinished program: each use appends its own statements and the closing end. Index 0 is
    // 'first' and index 1 is 'second', so a printed name tells which index was used.
    const std::string setUp = R"(uses uWallSched;
var Coll: TImageCollection;
begin
  Coll := TImageCollection.Create(nil);
  Coll.AddImage('/pictures/one.jpg', False).ImageName := 'first';
  Coll.AddImage('/pictures/two.jpg', False).ImageName := 'second';
)";
    // The text '0,6' is read with a decimal comma and rounds to 1, 0.5 goes to 0, the even
    // neighbour, and True counts as 1.
    auto lines = RunScript(setUp + R"(  WriteLn(Coll.Items[1].ImageName);
  WriteLn(Coll.Items.Items['0,6'].ImageName);
  WriteLn(Coll.Items[0.5].ImageName);
  WriteLn(Coll.Items.UnfilteredItems[True].ImageName);
  Coll.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"second", "second", "first", "second"}));

    auto list = MakeOwned<TImageItems>();
    // Two entries, as many as the script's collection has, so that both lists raise their range
    // errors under the same conditions.
    list->Add();
    list->Add();
    // Takes the expected text from the C++ list itself, so the test does not repeat the wording.
    // If nothing is thrown, "in range" comes back and cannot match a script error.
    auto outOfRange = [&](int index) {
        try {
            list->Items(index);
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("in range");
    };
    struct TCase {
        const char* Read;
        std::string Error;
    };
    // With two entries, 2 is the first index past the end and -1 the last one before the start.
    // The third case has a wrong number of indexes, which is an error about the property and not
    // about the range.
    const TCase cases[] = {
        {"Coll.Items[2]", outOfRange(2)},
        {"Coll.Items.Items[-1]", outOfRange(-1)},
        {"Coll.Items.Items[0, 1]", "Invalid array indexing for property 'Items'. Expected 1 dimensions"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScriptError(setUp + "  WriteLn(" + c.Read + ".ImageName);\nend."), c.Error) << c.Read;
}

TEST_F(UWallSchedCollections, NilWhereAMemberNeedsAnObjectIsAScriptError) {
    // Each call runs in a script of its own, since the first error ends a script and would hide
    // the calls after it. The list covers methods of items, of collections and of their lists, and
    // plain functions too.
    for (const char* call :
         {"Item.EnumPhantomFiles(nil)", "Item._MoveFile('/tmp/x.jpg', False, nil, False, False)",
          "Item.IsSameFileAs(nil)", "Item.MapToIPTC(nil, False)", "Item._LoadRawXMP(nil)", "Coll.AddImages(nil, False, False, False)",
          "Coll.ReadFromFileList(nil)", "Coll.Items.EnumChecked(nil)", "Coll.Items.EnumFileNames(nil)",
          "Coll.UpdateFileName(nil, '/tmp/y.jpg')", "LogRenameRule(nil, '%Name')", "CrossImage(nil, 10, 10, 'x')",
          "EnumJpegsInStream(nil, nil, 0)"}) {
        EXPECT_EQ(ScriptError(std::string("uses uWallSched; var Item: TImageItem; Coll: TImageCollection; begin "
                                          "Item := TImageItem.Create(nil); Coll := TImageCollection.Create(nil); ") +
                              call + "; end."),
                  "Object expected but nil found")
            << call;
    }
}

} // namespace
} // namespace zf
