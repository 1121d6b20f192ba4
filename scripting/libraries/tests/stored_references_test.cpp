// References the program keeps to objects a script may free, as a script of the full scripter sets them: the
// plain lists that keep what a script puts in without owning it (the link areas of a markup text, a catalog
// item list, the layer selection list, a list of counters, an animator's pages, the program's plain lists and
// string lists reached through properties), the catalog objects a glyph
// shows, the parameters handed to a schema item, and the bitmaps and samplers a sampler reads. Once the
// script frees the object, or its run's end does, the reference reads nil, for the script and for the
// program code that uses it afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalog/views/catalog_item_list.h"
#include "catalog/views/catalog_item_marks.h"
#include "controls/mac_string_list_box.h"
#include "controls/menu_items.h"
#include "imaging/geometry/geometry_transforms.h"
#include "imaging/geometry/resamplers.h"
#include "imaging/geometry/transformations.h"
#include "layers/layer_lists.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/cv_dx_scene_controls_fixture.h"
#include "scripting/libraries/tests/script_lines.h"
#include "rtl/string_list.h"
#include "vector/scene/hotspots.h"
#include "xmp/editor/meta_schema.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

class StoredReferences : public testing::SceneControlsTest {
protected:
    Owned<TvxHotspots> FHotspots = MakeOwned<TvxHotspots>();
    Owned<TvxCatalogItems> FCatalogItems = MakeOwned<TvxCatalogItems>();
    Owned<TvxObjectList> FSelection = MakeOwned<TvxObjectList>();
    Owned<TvxCounterItems> FCounters = MakeOwned<TvxCounterItems>();

    struct TList {
        const char* Name;
        TObject* List;
        const char* Make; // an expression making an item the list takes
        const char* Gone; // true in the script once the list's one item was freed
        // The program's own reading of the list's first entry, or nullptr when it has none.
        std::function<TObject*()> First;
    };
    std::vector<TList> Lists() {
        return {
            {"hotspots", FHotspots.get(), "TvxHotspot.Create(nil)", "List.Items[0] = nil",
             [this]() -> TObject* { return FHotspots->Count() ? FHotspots->Items(0) : nullptr; }},
            {"catalog items", FCatalogItems.get(), "TvxCatalogItem.Create(nil)", "List.Count = 0",
             [this]() -> TObject* { return FCatalogItems->Count() ? FCatalogItems->Items(0) : nullptr; }},
            {"selection", FSelection.get(), "TvxButton.Create(nil)", "List.Items[0] = nil",
             [this]() -> TObject* { return FSelection->Count() ? FSelection->Items(0) : nullptr; }},
            {"counters", FCounters.get(), "TvxCounterItem.Create(nil)", "List.Items[0] = nil",
             [this]() -> TObject* { return FCounters->Count() ? FCounters->Items(0) : nullptr; }},
        };
    }
    std::vector<std::string> Run(const TList& list, const std::string& body) {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "List", list.List);
        return RunScriptLines(*s, "uses Classes, dx_vxcore, cvDXscene;\nvar X: TObject;\nbegin\n" + body + "\nend.");
    }
};

// Each way in, then the script frees the item: the list reads nil there or no longer has it.
TEST_F(StoredReferences, AnItemTheScriptFreesIsGoneFromTheList) {
    const struct {
        const char* Put;
        bool NilFirst; // the program lists an empty entry first
    } ways[] = {{"List.Add(X);", false}, {"List.Insert(0, X);", false}, {"List.Items[0] := X;", true},
                {"List.Add(X); List.Add(X);", false}};
    for (const TList& list : Lists())
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(list.Name) + ": " + way.Put);
            if (way.NilFirst) {
                FHotspots->Add(nullptr);
                FCatalogItems->Add(nullptr);
                FSelection->Add(nullptr);
                FCounters->Add(nullptr);
            }
            auto lines = Run(list, std::string("  X := ") + list.Make + "; " + way.Put +
                                       "\n  WriteLn(List.Items[0] = X); X.Free; WriteLn(" + list.Gone + ");");
            EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE"}));
            EXPECT_EQ(list.First(), nullptr);
            FHotspots->Clear();
            FCatalogItems->Clear();
            FSelection->Clear();
            FCounters->Clear();
        }
}

// An item the script made and left only in a list that does not own it goes with the run; the list drops
// it, and the program that reads the list later meets no freed object.
TEST_F(StoredReferences, AnItemLeftInTheListGoesWithTheRun) {
    for (const TList& list : Lists()) {
        SCOPED_TRACE(list.Name);
        auto lines = Run(list, std::string("  X := ") + list.Make + "; List.Add(X); WriteLn(List.Items[0] = X);");
        EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
        EXPECT_EQ(list.First(), nullptr);
    }
    EXPECT_EQ(FCatalogItems->GUIDList(), "");
    EXPECT_EQ(FSelection->AsString(), "");
}

// An item the program holds stays listed while the script's own come and go around it.
TEST_F(StoredReferences, ProgramItemsStayWhileTheScriptsGo) {
    Owned<TvxHotspot> spot = MakeOwned<TvxHotspot>();
    Owned<TvxCatalogItem> item = MakeOwned<TvxCatalogItem>();
    item->SetGUID("{kept}");
    Owned<TvxCounterItem> counter = MakeOwned<TvxCounterItem>(nullptr);
    FCounters->Add(counter.get());
    FHotspots->Add(spot.get());
    FCatalogItems->Add(item.get());
    FSelection->Add(spot.get());
    for (const TList& list : Lists()) {
        SCOPED_TRACE(list.Name);
        Run(list, std::string("  X := ") + list.Make + "; List.Insert(0, X); X.Free; List.Add(" + list.Make + ");");
    }
    EXPECT_EQ(FHotspots->Count(), 3); // the freed one's place and the run's one read nil
    EXPECT_EQ(FHotspots->Items(0), nullptr);
    EXPECT_EQ(FHotspots->Items(1), spot.get());
    EXPECT_EQ(FHotspots->Items(2), nullptr);
    EXPECT_EQ(FCatalogItems->Count(), 1);
    EXPECT_EQ(FCatalogItems->GUIDList(), "{kept}\r\n");
    EXPECT_EQ(FSelection->Items(1), spot.get());
    EXPECT_EQ(FCounters->Items(1), counter.get());
    // The program frees its own: the lists let go of them too.
    spot.reset();
    item.reset();
    counter.reset();
    EXPECT_EQ(FCounters->Items(1), nullptr);
    EXPECT_EQ(FHotspots->Items(1), nullptr);
    EXPECT_EQ(FCatalogItems->Count(), 0);
    EXPECT_EQ(FSelection->Items(1), nullptr);
}

// The lists that watch through the kit's free notification take kit objects only.
TEST_F(StoredReferences, ListsTakeOnlyWhatTheyCanWatch) {
    for (const TList& list : Lists()) {
        if (list.List == FSelection.get()) continue; // it watches any object
        for (const char* put : {"List.Add(X);", "List.Insert(0, X);"}) {
            SCOPED_TRACE(std::string(list.Name) + ": " + put);
            Owned<TcvScripter> s = MakeOwned<TcvScripter>();
            See(*s, "List", list.List);
            EXPECT_NE(ScriptLinesError(*s, std::string("uses Classes, dx_vxcore, cvDXscene;\nvar X: TObject;\n"
                                                       "begin X := TStringList.Create;\n"
                                                       "try ") +
                                               put + " finally X.Free; end; end.")
                          .find("The list keeps only kit objects, not TStringList"),
                      std::string::npos);
            EXPECT_EQ(list.First(), nullptr);
        }
    }
}

// The catalog object a portfolio or collection glyph shows is the caller's: freed, the glyph reads nil.
TEST_F(StoredReferences, CatalogGlyphsForgetTheObjectsTheyShow) {
    const struct {
        const char* Made;     // makes G
        const char* Property; // the glyph's object
    } cases[] = {{"P := TvxPortfolioItem.Create(nil); G := P;", "P.Portfolio"},
                 {"C := TvxCatCollectionItem.Create(nil); G := C;", "C.Collection"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Property);
        const std::string property = c.Property;
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        auto lines = RunScriptLines(*s, std::string("uses Classes, cvDXscene;\n"
                                                    "var P: TvxPortfolioItem; C: TvxCatCollectionItem; G: TObject;\n"
                                                    "  L: TStringList;\nbegin ") +
                                            c.Made + " L := TStringList.Create;\n" + property + " := L; WriteLn(" +
                                            property + " = L); L.Free; WriteLn(" + property + " = nil); G.Free; end.");
        EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE"}));
    }
}

// An animator's pages are their owner's: one freed since it was added is no page any more, and stepping
// or removing reads only the pages there.
TEST_F(StoredReferences, AnAnimatorStepsOnlyThePagesStillThere) {
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    auto lines = RunScriptLines(*s, R"(uses cvDXscene, dx_vxcore;
var A: TvxAnimator; P, Q, R: TvxRectangle;
begin
  A := TvxAnimator.Create;
  P := TvxRectangle.Create(nil); Q := TvxRectangle.Create(nil); R := TvxRectangle.Create(nil);
  P.Width := 50; Q.Width := 50; R.Width := 50;
  A.Add(P); A.Add(Q); A.Add(R);
  Q.Free;
  A.Next; A.Previous; A.AnimationKind := 1;
  WriteLn(A.Remove(R)); A.Add(R);
  P.Free;
  A.Next; A.Previous; WriteLn(A.Remove(R)); WriteLn(A.Remove(R));
  A.Free; R.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "0", "-1"}));
}

// A parameter a script hands a schema item and then frees: the item reads nil, and its own work with its
// parameter (copying a mapped definition, taking content) does nothing instead of writing into the freed one.
TEST_F(StoredReferences, HandedParametersAreWatched) {
    const struct {
        const char* Hand; // hands P over, then P is freed
        const char* Read; // true once P is gone
    } cases[] = {
        {"I.OverrideParam := P;", "(I.Param = nil) and (I.OverrideParam = nil)"},
        {"I._MappedParam := P;", "I.MappedParam = nil"},
        {"I.MappedParam := P;", "I.MappedParam = nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hand);
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        auto lines = RunScriptLines(*s, std::string(R"(uses uXMP, uMacroParser;
var I: TMetaSchemaItem; P, Q: TMacroParam; M, N: TMacroParamModel;
begin
  I := TMetaSchemaItem.Create(nil);
  M := TMacroParamModel.Create(nil);
  P := M.Params.AddParam('Title', 'dc:title', 'x', ptVariable, '', dtString, etEdit);
  N := TMacroParamModel.Create(nil);
  Q := N.Params.AddParam('Subject', 'dc:subject', 'y', ptVariable, '', dtString, etEdit);
  )") + c.Hand + R"(
  M.Free;
  WriteLn()" + c.Read + R"();
  I.Param := Q; I.Param := nil;
  I.Free; N.Free;
end.)");
        EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
    }
}

// A sampler prepared, then its bitmap (or the sampler a transformation sampler reads) freed by the script:
// the samples that follow read nothing instead of the freed pixels.
TEST_F(StoredReferences, SamplersReadNothingOnceTheirSourceIsFreed) {
    const struct {
        const char* Sampler; // S is sampled; B (a copy of the program's opaque picture) is freed after PrepareSampling
        const char* Free;
    } cases[] = {
        {"R := TvxNearestResampler.Create; R.Bitmap := B; S := R;", "B.Free;"},
        {"R := TvxLinearResampler.Create; R.Bitmap := B; S := R;", "B.Free;"},
        {"R := TvxKernelResampler.Create; R.Bitmap := B; S := R;", "B.Free;"},
        {"R := TvxNearestResampler.Create; R.Bitmap := B; S := TvxTransformationSampler.Create(R, T);", "B.Free;"},
    };
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(4, 4);
    picture->Clear(0xFF336699);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sampler + std::string(" ") + c.Free);
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "Picture", picture.get());
        const std::string source = std::string(R"(uses cvdxGraphics;
var B: TvxBitmap32; R: TvxCustomResampler; S: TvxCustomSampler; T: TvxAffineTransformation; Before: Integer;
begin
  B := TvxBitmap32.Create; B.Assign(Picture);
  T := TvxAffineTransformation.Create;
  )") + c.Sampler + R"(
  S.PrepareSampling; Before := S.GetSampleInt(1, 1);
  )" + c.Free + R"(
  WriteLn(Before <> 0);
  WriteLn(S.GetSampleInt(1, 1)); WriteLn(S.GetSampleFloat(1.5, 1.5));
  S.FinalizeSampling;
  if S <> R then S.Free;
  R.Free; T.Free;
end.)";
        EXPECT_EQ(RunScriptLines(*s, source), (std::vector<std::string>{"TRUE", "0", "0"}));
    }
}

// The program's resampler given a bitmap by a script keeps it only while it lives: after the run the
// program's rasterizer draws nothing from it.
TEST_F(StoredReferences, AProgramsResamplerForgetsTheScriptsBitmap) {
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(8, 8);
    picture->Clear(0xFF102030);
    Owned<TvxNearestResampler> resampler = MakeOwned<TvxNearestResampler>();
    Owned<TvxRegularRasterizer> rasterizer = MakeOwned<TvxRegularRasterizer>();
    rasterizer->SetSampler(resampler.get());
    {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "Resampler", resampler.get());
        See(*s, "Picture", picture.get());
        auto lines = RunScriptLines(*s, "uses cvdxGraphics; var B: TvxBitmap32;\n"
                                        "begin B := TvxBitmap32.Create; B.Assign(Picture); Resampler.Bitmap := B;\n"
                                        "WriteLn(Resampler.Bitmap = B); end.");
        EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
    }
    EXPECT_EQ(resampler->Bitmap(), nullptr);
    Owned<TvxBitmap> target = MakeOwned<TvxBitmap>(8, 8);
    target->Clear(0xFF00FF00);
    const TvxColor before = target->Pixels(3, 3);
    rasterizer->Rasterize(target.get(), TvxRect{0, 0, 8, 8});
    EXPECT_EQ(target->Pixels(3, 3), before);
}

// A drawing transform keeps the picture it is given without owning it: given by a script and freed by it or
// its run's end, it reads nil, and the program's transform draws no freed pixels.
TEST_F(StoredReferences, ADrawingTransformForgetsTheScriptsPicture) {
    const char* uses = "uses Classes, cvdxGraphics;\n";
    {
        SCOPED_TRACE("a drawing transform's picture");
        Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(8, 8);
        picture->Clear(0xFF102030);
        Owned<TvxDrawBitmapTransform> transform = MakeOwned<TvxDrawBitmapTransform>();
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "T", transform.get());
        See(*s, "Picture", picture.get());
        EXPECT_EQ(RunScriptLines(*s, std::string(uses) + R"(var B: TvxBitmap32;
begin
  B := TvxBitmap32.Create; B.Assign(Picture); T.GraphicBmp := B; B.Free;
  WriteLn(T.GraphicBmp = nil);
  B := TvxBitmap32.Create; B.Assign(Picture); T.GraphicBmp := B;
end.)"),
                  std::vector<std::string>{"TRUE"});
        s.reset();
        EXPECT_EQ(transform->GraphicBmp(), nullptr);
        Owned<TvxBitmap> target = MakeOwned<TvxBitmap>(8, 8);
        target->Clear(0xFF00FF00);
        transform->Apply(target.get());
        EXPECT_EQ(target->Pixels(3, 3), TvxColor(0xFF00FF00));
    }
}

// A menu entry mirrors its changes into the row a script says shows it: freed, the entry reads nil and the
// program's changes to the entry reach no freed row.
TEST_F(StoredReferences, AMenuEntryForgetsTheRowThatShowedIt) {
    Owned<TvxMacMenuItems> entries = MakeOwned<TvxMacMenuItems>();
    TvxMacMenuItem* entry = entries->AddItem("x", nullptr);
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    See(*s, "Entry", entry);
    EXPECT_EQ(RunScriptLines(*s, R"(uses cvDXscene; var R: TvxMacStringListBoxItem;
begin
  R := TvxMacStringListBoxItem.Create(nil); Entry.PopupItem := R; Entry.Caption := 'shown'; WriteLn(R.Text);
  R.Free; WriteLn(Entry.PopupItem = nil);
  Entry.PopupItem := TvxMacStringListBoxItem.Create(nil);
end.)"),
              (std::vector<std::string>{"shown", "TRUE"}));
    s.reset();
    EXPECT_EQ(entry->PopupItem(), nullptr);
    entry->SetCaption("y");
    entry->SetChecked(true);
    entry->SetEnabled(false);
    entry->SetCheckboxColor("#FF00FF00");
    EXPECT_EQ(entry->Caption(), "y");
}

// The program's plain lists keep what they are given without owning it: a schema model's macro items, a
// string list's objects. A script's object put there leaves when it goes, by the script's Free or its run's
// end; a later run and the program's own code then read only what is there.
class PlainProgramLists : public testing::SceneControlsTest {
protected:
    Owned<TMetaSchemaModel> FModel = MakeOwned<TMetaSchemaModel>();
    Owned<TStringList> FKept = MakeOwned<TStringList>(); // the program's own item
    Owned<TStringList> FTexts = MakeOwned<TStringList>();
    Owned<TStringList> FOwningTexts = MakeOwned<TStringList>(true);
    Owned<TObjectList> FOwning = MakeOwned<TObjectList>(true);

    TList* Macros() { return FModel->MacroItems(); }
    std::vector<std::string> Run(const std::string& body) {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "Model", FModel.get());
        See(*s, "Kept", FKept.get());
        See(*s, "Texts", FTexts.get());
        See(*s, "OwningTexts", FOwningTexts.get());
        See(*s, "Owning", FOwning.get());
        return RunScriptLines(*s, "uses Classes, uXMP, uWallSched;\nvar X, Y: TObject; L: TList; M: TMetaSchemaModel;\nbegin\n" +
                                      body + "\nend.");
    }
    std::string ErrorOf(const std::string& body) {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        return ScriptLinesError(*s, "uses Classes;\nvar X: TObject; L: TList;\nbegin\n" + body + "\nend.");
    }
    // The program walks its list as its own code does: every entry is an object it can use.
    std::vector<std::string> ProgramReads() {
        std::vector<std::string> names;
        for (int i = 0; i < Macros()->Count(); ++i) names.push_back(static_cast<TObject*>(Macros()->Items(i))->ClassName());
        return names;
    }
};

// The first run puts its object in and ends; the program and a second run find only the program's entry.
TEST_F(PlainProgramLists, ARunsObjectLeavesTheListWithTheRun) {
    const char* ways[] = {"Model.MacroItems.Add(X);", "Model.MacroItems.Insert(0, X);",
                          "Model.MacroItems.Add(nil); Model.MacroItems.Items[1] := X;",
                          "Model.MacroItems.Add(X); Model.MacroItems.Insert(0, X);"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Macros()->Add(FKept.get());
        EXPECT_EQ(Run(std::string("X := TStringList.Create; ") + way + " WriteLn(Model.MacroItems.IndexOf(X) >= 0);"),
                  std::vector<std::string>{"TRUE"});
        EXPECT_EQ(ProgramReads(), std::vector<std::string>{"TStringList"});
        EXPECT_EQ(Macros()->Items(0), FKept.get());
        EXPECT_EQ(Run("WriteLn(Model.MacroItems.Count); WriteLn(Model.MacroItems.Items[0] = Kept);"),
                  (std::vector<std::string>{"1", "TRUE"}));
        Macros()->Clear();
    }
    // Beside a text the object's place stays, nil.
    EXPECT_EQ(Run("X := TStringList.Create; Texts.AddObject('a', X); Texts.InsertObject(0, 'b', X);\n"
                  "Texts.AddPair('c', 'd', X); Texts.Add('e'); Texts.Objects[3] := X;"),
              std::vector<std::string>{});
    ASSERT_EQ(FTexts->Count(), 4);
    for (int i = 0; i < FTexts->Count(); ++i) EXPECT_EQ(FTexts->Objects(i), nullptr) << i;
    EXPECT_EQ(FTexts->CommaText(), "b,a,c=d,e");
    EXPECT_EQ(Run("WriteLn(Texts.Objects[0] = nil);"), std::vector<std::string>{"TRUE"});
}

// Within one run: freed by the script, taken out before, or left in a list that goes first.
TEST_F(PlainProgramLists, TheScriptsFreeTakesItOutAndTheListMayGoFirst) {
    const struct {
        const char* Body;
        std::vector<std::string> Lines;
    } cases[] = {
        {"X := TStringList.Create; Model.MacroItems.Add(X); Model.MacroItems.Add(X); X.Free;\n"
         "WriteLn(Model.MacroItems.Count);",
         {"1"}},
        {"X := TStringList.Create; Model.MacroItems.Add(X); WriteLn(Model.MacroItems.Remove(X));\n"
         "Model.MacroItems.Add(Kept); X.Free; WriteLn(Model.MacroItems.Count);",
         {"1", "2"}},
        {"X := TStringList.Create; Model.MacroItems.Insert(0, X); Model.MacroItems.Delete(0); WriteLn(Model.MacroItems.Count);",
         {"1"}},
        {"X := TStringList.Create; Texts.AddObject('a', X); X.Free; WriteLn(Texts.Objects[0] = nil);", {"TRUE"}},
        // The list goes with the model the script made, before the object (freed by the script, then by the end).
        {"X := TStringList.Create; M := TMetaSchemaModel.Create(nil); M.MacroItems.Add(X); M.Free; X.Free; WriteLn('ok');",
         {"ok"}},
        {"X := TStringList.Create; M := TMetaSchemaModel.Create(nil); M.MacroItems.Add(X); WriteLn('ok');", {"ok"}},
        // An owning list the script made frees the object at the run's end: the program's list lets it go too.
        {"X := TStringList.Create; Model.MacroItems.Add(X); L := TVariants.Create; L.Add(X); WriteLn('ok');", {"ok"}},
        // The same in the other order: the owning list took the object before the program's list got it.
        {"X := TStringList.Create; L := TVariants.Create; L.Add(X); Model.MacroItems.Add(X); WriteLn('ok');", {"ok"}},
        {"X := TStringList.Create; L := TVariants.Create; L.Add(X); Model.MacroItems.Add(X); L.Free;\n"
         "WriteLn(Model.MacroItems.Count);",
         {"1"}},
        // The owning list frees it on its own: Delete, Clear, an item written over.
        {"X := TStringList.Create; L := TVariants.Create; L.Add(X); Model.MacroItems.Add(X); L.Delete(0);\n"
         "WriteLn(Model.MacroItems.Count);",
         {"1"}},
        {"X := TStringList.Create; L := TVariants.Create; L.Add(X); Model.MacroItems.Add(X); L.Clear;\n"
         "WriteLn(Model.MacroItems.Count);",
         {"1"}},
        {"X := TStringList.Create; L := TVariants.Create; L.Add(X); Model.MacroItems.Add(X); L.Items[0] := nil;\n"
         "WriteLn(Model.MacroItems.Count);",
         {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Body);
        Macros()->Add(FKept.get());
        EXPECT_EQ(Run(c.Body), c.Lines);
        EXPECT_EQ(Macros()->IndexOf(FKept.get()), 0);
        for (const std::string& name : ProgramReads()) EXPECT_EQ(name, "TStringList");
        EXPECT_LE(Macros()->Count(), 2);
        Macros()->Clear();
        FTexts->Clear();
    }
}

// A list the script made keeps its entries as before: a freed one is a script error when read. A list that
// owns its objects takes the script's; one that refuses the index takes nothing and the run frees it.
TEST_F(PlainProgramLists, ScriptListsStayAndOwningListsTake) {
    EXPECT_NE(ErrorOf("L := TList.Create; X := TStringList.Create; L.Add(X); X.Free; WriteLn(L.Count);\n"
                                 "try WriteLn(L.Items[0] = nil) finally L.Free; end;")
                  .find("Object reference is not valid (the object was freed)"),
              std::string::npos);
    EXPECT_EQ(Run("X := TStringList.Create; OwningTexts.AddObject('a', X); Y := TStringList.Create; Owning.Add(Y);\n"
                  "try Owning.Insert(5, TStringList.Create); except WriteLn('refused'); end;"),
              std::vector<std::string>{"refused"});
    ASSERT_EQ(FOwningTexts->Count(), 1);
    ASSERT_NE(FOwningTexts->Objects(0), nullptr);
    EXPECT_EQ(FOwningTexts->Objects(0)->ClassName(), "TStringList");
    ASSERT_EQ(FOwning->Count(), 1);
    EXPECT_EQ(FOwning->Items(0)->ClassName(), "TStringList");
}

// An owning list the script made would free what it holds with itself: the program's object stays out of it.
TEST_F(PlainProgramLists, AScriptsOwningListRefusesTheProgramsObject) {
    for (const char* way : {"L.Add(Kept);", "L.Insert(0, Kept);", "L.Add(nil); L.Items[0] := Kept;"}) {
        SCOPED_TRACE(way);
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "Kept", FKept.get());
        const std::string error =
            ScriptLinesError(*s, std::string("uses Classes, uWallSched;\nvar L: TList;\nbegin\n  L := TVariants.Create;\n  ") +
                                     way + "\nend.");
        EXPECT_NE(error.find("Cannot put TStringList into TVariants: the program owns it"), std::string::npos) << error;
        FKept->Add("still here");
        EXPECT_EQ(FKept->Count(), 1);
        FKept->Clear();
    }
}

} // namespace
} // namespace zf
