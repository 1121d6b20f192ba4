// The XOM library: scripts make lists and models of data objects, fill, mark, validate, sort and save
// them, and what they save C++ reads back with the same values.
#include <gtest/gtest.h>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "script_lines.h"
#include "platform/script/library.h"
#include "scripting/libraries/binding_args.h"
#include "testkit/temp_dir.h"

namespace zf {

// A data class with published values, as the program's data classes have.
class TScriptPhoto : public TXOMObject {
    ZF_CLASS(TScriptPhoto, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    int32_t Rating() const { return FRating; }
    void SetRating(int32_t value) { FRating = value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }

private:
    int32_t FRating = 0;
    std::string FTitle;
    int32_t FWidth = 0;
};

// A model that makes, owns and frees one list of photos; the pointer stays the same from
// constructor to destructor, so a script may hold the list for as long as it holds the model.
class TScriptAlbum : public TXOMModel {
    ZF_CLASS(TScriptAlbum, TXOMModel)
public:
    explicit TScriptAlbum(TComponent* owner = nullptr) : TXOMModel(owner) {
        // The model is passed as the list's owner and "Photos" as its name; scripts later reach
        // the list by that name through FindRegisteredClass.
        FPhotos = Create<TXOMClass>(TScriptPhoto::StaticClass(), this, "Photos");
    }
    // The list goes here, before the TXOMModel part of the object is destroyed. This is the one
    // place that frees it, so nobody else may.
    ~TScriptAlbum() override { FreeAndNil(FPhotos); }
    TXOMClass* Photos() const { return FPhotos; }
    // Copies the contents into the model's own list instead of taking over the pointer, so the
    // caller keeps its list and the destructor still frees the one made above.
    void SetPhotos(TXOMClass* value) { FPhotos->Assign(value); }

private:
    TXOMClass* FPhotos = nullptr;
};

// The names given here are the ones a script assigns (P.Rating) and the sort test passes to Sort,
// so renaming one breaks the script texts below.
ZF_PUBLISHED(TScriptPhoto) {
    c.Property("Rating", &TScriptPhoto::Rating, &TScriptPhoto::SetRating);
    c.Property("Title", &TScriptPhoto::Title, &TScriptPhoto::SetTitle);
    c.Property("Width", &TScriptPhoto::Width, &TScriptPhoto::SetWidth);
}
ZF_PUBLISHED(TScriptAlbum) {
    c.Property("Photos", &TScriptAlbum::Photos, &TScriptAlbum::SetPhotos);
}

namespace {

using libtest::ScriptLinesError;
using libtest::RunScriptLines;

class XOMLibrary : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The script library "PhotoTest" binds both
    // classes under their parents from the XOM library, which is how a script's TScriptAlbum also
    // has Save or FindRegisteredClass.
    static void SetUpTestSuite() {
        RegisterClasses({TScriptPhoto::StaticClass(), TScriptAlbum::StaticClass()});
        RegisterBindingLibrary("PhotoTest", [](TatLibrary& lib) {
            lib.BindClass("TScriptPhoto", bindlib::ClassOfLibrary("XOM", "TXOMObject"), TScriptPhoto::StaticClass());
            lib.BindClass("TScriptAlbum", bindlib::ClassOfLibrary("XOM", "TXOMModel"), TScriptAlbum::StaticClass());
        });
    }
};

TEST_F(XOMLibrary, NewListHasItsDefaultsAndRefusesTheItemPastMaxCount) {
    auto lines = RunScriptLines(R"(
uses SysUtils, XOM;
var L: TXOMClass;
begin
  L := TXOMClass.Create(TXOMObject, 'X');
  WriteLn(L.Name + ' ' + IntToStr(L.MaxCount) + ' ' + BoolToStr(L.UseLocking, True) + ' ' +
    BoolToStr(L.Visible, True) + ' ' + BoolToStr(L.Copyable, True) + ' ' + IntToStr(L.StateIndex) + ' ' +
    BoolToStr(L.OMModel = nil, True));
  L.MaxCount := 2;
  L.Add;
  L.Add;
  try
    L.Add;
    WriteLn('added');
  except
    on E: EXOMError do WriteLn(E.ClassName + ' ' + IntToStr(E.ErrorNumber) + ': ' + E.Message);
  end;
  WriteLn(IntToStr(L.Count) + ' ' + BoolToStr(L.MaxReached, True));
  L.Free;
end.)");
    // Stops the test here if the script wrote fewer lines, because the checks below index them.
    ASSERT_EQ(lines.size(), 3u);
    // In the order the script writes them: name X, MaxCount -1, UseLocking and Visible True,
    // Copyable False, StateIndex -1, and no model. With MaxCount -1 no limit has been set yet; the
    // script sets 2 afterwards.
    EXPECT_EQ(lines[0], "X -1 True True False -1 True");
    // rfind with position 0 matches only at the start, so this checks the class name and error
    // number. The text between them and the closing message is left open.
    EXPECT_EQ(lines[1].rfind("EXOMError 100: ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(": Maximum number of objects reached."), std::string::npos) << lines[1];
    // The refused third Add leaves the list as it was: two items and the limit reached.
    EXPECT_EQ(lines[2], "2 True");
}

TEST_F(XOMLibrary, MarksCopiesAndGuidLists) {
    auto lines = RunScriptLines(R"(
uses SysUtils, XOM;
var A, B: TXOMClass; O, C: TXOMObject;
begin
  A := TXOMClass.Create(TXOMObject, 'A');
  B := TXOMClass.Create(TXOMObject, 'B');
  O := A.Add;
  A.Add;
  WriteLn(BoolToStr(O.Mark, True) + ' ' + BoolToStr(A.Items[1].UnMark, True) + ' ' + IntToStr(A.CountMarked) +
    ' ' + BoolToStr(A.FirstMarked = O, True));
  A.CopyTo(B);
  A.CopyTo(B);
  WriteLn(IntToStr(B.Count) + ' ' + BoolToStr(A.Overlaps(B), True));
  // Without force the copy already there is updated and returned.
  C := O.CopyTo(B, False);
  WriteLn(IntToStr(B.Count) + ' ' + BoolToStr(C = B.Items[0], True));
  WriteLn(BoolToStr(A.QuotedGuidList = '''' + A.Items[0].GUID + ''',''' + A.Items[1].GUID + '''', True));
  A.Exchange(0, 0);
  A.Exchange(0, 5);
  WriteLn(BoolToStr(A.Items[0] = O, True));
  WriteLn(BoolToStr(A.Mark, True) + ' ' + BoolToStr(A.UnMark, True) + ' ' + IntToStr(A.CountUnMarked));
  A.DeleteItem(O.GUID);
  WriteLn(IntToStr(A.Count));
  A.Free;
  B.Free;
end.)");
    // Mark answers True and UnMark False, for an item as for a list. Copying two items twice gives
    // B 2 + 2 = 4, and the unforced copy keeps it at 4. Exchange with the same index, or with
    // index 5 in a list of two, leaves O first. After the list's UnMark both items count as
    // unmarked, and deleting O leaves one.
    std::vector<std::string> expected{"True False 1 True", "4 True", "4 True", "True", "True", "True False 2", "1"};
    EXPECT_EQ(lines, expected);
}

TEST_F(XOMLibrary, ValidateWritesTheMessageBackAndNeedsAVariable) {
    // What the checks leave in the message, as C++ sees it.
    Owned<TXOMObject> object(Create<TXOMObject>());
    // Both sides start with the same text, so a Validate that clears or replaces the message shows
    // up in the comparison.
    std::string message = "kept";
    ASSERT_TRUE(object->Validate(nullptr, message));
    auto lines = RunScriptLines(R"(
uses SysUtils, XOM;
var O: TXOMObject; Msg: string;
begin
  O := TXOMObject.Create(nil);
  Msg := 'kept';
  WriteLn(BoolToStr(O.Validate(nil, Msg, nil), True) + ' ' + Msg);
  O.Free;
end.)");
    // The expected line is built from what the C++ call left in the message, so the script is held
    // to the framework's behaviour and not to a fixed text.
    EXPECT_EQ(lines, std::vector<std::string>{"True " + message});
    // A literal cannot receive the message, so the call is refused. Arguments count from 0: nil is
    // 0 and 'c' is 1.
    EXPECT_EQ(ScriptLinesError("uses SysUtils, XOM; var O: TXOMObject; begin O := TXOMObject.Create(nil); O.Validate(nil, 'c', nil); end."),
              "Method expects argument 1 as variable reference");
}

// The script's sort by two property names leaves the order the framework's own sort gives.
TEST_F(XOMLibrary, SortByTwoPropertiesOrdersAsTheFrameworkDoes) {
    // Ratings and titles both repeat, and items 2 and 5 are equal in both, so the second key and
    // the order of ties are tested too.
    const int ratings[] = {3, 1, 3, 2, 1, 3};
    const char* titles[] = {"b", "z", "a", "m", "c", "a"};
    Owned<TXOMClass> list(Create<TXOMClass>(TScriptPhoto::StaticClass(), nullptr, "C++"));
    for (int i = 0; i < 6; ++i) {
        auto* p = static_cast<TScriptPhoto*>(list->Add());
        p->SetRating(ratings[i]);
        p->SetTitle(titles[i]);
        // Width holds the position at which the item was added; read after the sort, it tells
        // which item went where.
        p->SetWidth(i);
    }
    list->Sort({"Rating", "Title"});
    std::string cpp;
    for (int i = 0; i < list->Count(); ++i) cpp += std::to_string(static_cast<TScriptPhoto*>(list->Items(i))->Width());

    // R and T spell the same ratings and titles as the arrays above and must be changed together
    // with them. Script strings count from 1, hence i + 1.
    auto lines = RunScriptLines(R"(
uses SysUtils, XOM, PhotoTest;
const R = '313213';
const T = 'bzamca';
var L: TXOMClass; P: TScriptPhoto; i: Integer; S: string;
begin
  L := TXOMClass.Create(TScriptPhoto, 'Script');
  for i := 0 to 5 do begin
    P := L.Add;
    P.Rating := StrToInt(R[i + 1]);
    P.Title := T[i + 1];
    P.Width := i;
  end;
  L.Sort('Rating,Title');
  S := '';
  for i := 0 to L.Count - 1 do begin
    P := L.Items[i];
    S := S + IntToStr(P.Width);
  end;
  WriteLn(S);
  L.Free;
end.)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], cpp);
    // Fixes the order itself, so both sorts cannot be wrong alike. Rating 1 gives c (4) then z
    // (1), rating 2 gives m (3), rating 3 gives the two a's (2, 5) and then b (0).
    EXPECT_EQ(cpp, "413250");
}

TEST_F(XOMLibrary, ModelSavedByScriptLoadsInCppWithTheSameValues) {
    testkit::TempDir dir;
    std::string file = dir.File("album.xom");
    // Both passes use the same path, so the second save has to replace the first file.
    for (bool compressed : {false, true}) {
        // The path and the flag are spliced into the script, giving M.Save('...', False) in the
        // first pass. 'PHOTOS' finds the list made as "Photos": the lookup ignores case.
        RunScriptLines(R"(
uses SysUtils, XOM, PhotoTest;
var M: TScriptAlbum; L: TXOMClass; P: TScriptPhoto;
begin
  M := TScriptAlbum.Create(nil);
  M.ResultText := 'saved by script';
  L := M.FindRegisteredClass('PHOTOS');
  P := L.Add;
  P.Title := 'Harbour';
  P.Rating := 4;
  P := L.Add;
  P.Title := 'Dunes';
  P.Rating := 2;
  M.Save(')" + file + "', " + (compressed ? "True" : "False") + R"();
  M.Free;
end.)");
        // A new album each pass, loaded with the flag it was saved with, so the values checked can
        // come only from the file.
        Owned<TScriptAlbum> album(Create<TScriptAlbum>());
        album->Load(file, compressed);
        EXPECT_EQ(album->ResultText(), "saved by script");
        ASSERT_EQ(album->Photos()->Count(), 2);
        auto* first = static_cast<TScriptPhoto*>(album->Photos()->Items(0));
        auto* second = static_cast<TScriptPhoto*>(album->Photos()->Items(1));
        EXPECT_EQ(first->Title(), "Harbour");
        EXPECT_EQ(first->Rating(), 4);
        EXPECT_EQ(second->Title(), "Dunes");
        EXPECT_EQ(second->Rating(), 2);
    }
}

TEST_F(XOMLibrary, RegisteredListsBelongToTheirModel) {
    // The first statement goes for the model's entry for a list, the second for the list itself;
    // Free and Destroy are both refused. Were the list freed by a script, the album's destructor
    // would free it a second time.
    const std::pair<const char*, const char*> cases[] = {
        {"M.RegisteredClasses.Items[0].Free", "Cannot free TModelClass: the program owns it"},
        {"M.FindRegisteredClass('Photos').Destroy", "Cannot free TXOMClass: the program owns it"},
    };
    // The statement runs inside try..finally, so the model is still freed after the refusal and
    // the error that reaches C++ is the refusal's own.
    for (auto [statement, error] : cases)
        EXPECT_EQ(ScriptLinesError(std::string(R"(
uses XOM, PhotoTest;
var M: TScriptAlbum;
begin
  M := TScriptAlbum.Create(nil);
  try
    )") + statement + R"(;
  finally
    M.Free;
  end;
end.)"),
                  error);
}

TEST_F(XOMLibrary, FrameworkServiceIsAValueOfItsOwn) {
    auto lines = RunScriptLines(R"(
uses SysUtils, OM, XOM;
begin
  WriteLn(BoolToStr(XOM.OMService = OM.OMService, True));
end.)");
    // Both units publish a service under the same name; qualified by unit, the two names give the
    // same object.
    EXPECT_EQ(lines, std::vector<std::string>{"True"});
    // The service can be read but not cleared: assigning nil ends the script with an error.
    EXPECT_EQ(ScriptLinesError("uses XOM; begin XOM.OMService := nil; end."), "Object expected but nil found");
}

} // namespace
} // namespace zf
