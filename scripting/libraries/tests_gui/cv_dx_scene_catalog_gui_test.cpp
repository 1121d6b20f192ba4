// cvDXscene's tag menus, scene form and catalog clipboard with the application running: tags keep their
// values, the scene form has its scene, and catalog items copied by a script reach the system clipboard
// and come back as new items; cut ones move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/views/catalog_tree.h"
#include "controls/unit_services.h"
#include "platform/lcl/clipboard.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

// The lines a script writes, run with the application's kit started.
std::vector<std::string> RunOnScreen(const std::string& source) {
    testing_scene::StartSceneGui();
    VxControlsKitInit();
    ControlSetInit();
    RegisterProgramLibraries();
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(source);
    s.Execute();
    return lines;
}

TEST(CvDXSceneOnScreen, TagsFormAndCatalogClipboard) {
    const std::vector<std::string> lines = RunOnScreen(R"(uses Forms, Menus, cvDXscene;
var M: TTagMenuItem; P: TTagPopupMenu; F: TvxSceneForm; T: TvxCatalogTree; A, B: TvxCatalogItem;
    L: TvxCatalogItems;
begin
  M := TTagMenuItem.Create(nil); M.TagFloat := 0.1; M.TagString := 'one'; M.TagString2 := 'two';
  WriteLn(M.TagFloat = 0.1); WriteLn(M.TagString + ' ' + M.TagString2); M.Free;
  P := TTagPopupMenu.Create(nil); P.TagString := 'menu'; WriteLn(P.TagString); P.Free;
  F := TvxSceneForm.Create(nil); WriteLn(F.Scene <> nil); WriteLn(F.Root <> nil); F.Free;
  T := TvxCatalogTree.Create(nil);
  A := TvxCatalogItem.Create(T); A.GUID := '{A}'; A.Text := 'Alpha'; T.AddObject(A);
  B := TvxCatalogItem.Create(T); B.GUID := '{B}'; B.Text := 'Beta'; T.AddObject(B);
  L := TvxCatalogItems.Create(T);
  WriteLn(T.EnumItemsWithGUID('{A}', L));
  WriteLn(T.CanCopy(L)); WriteLn(T.CanCut(L));
  T.CopyToClipboard(L);
  WriteLn(T.CanPaste(B));
  T.PasteFromClipboard(B);
  WriteLn(B.ItemCount); WriteLn(B.ItemByGUID('{A}').Text); WriteLn(B.ItemByGUID('{A}') <> A);
  T.CutToClipBoard(L); WriteLn(A.MarkForCut);
  T.PasteFromClipboard(B);
  WriteLn(B.ItemCount); WriteLn(A.MarkForCut); WriteLn(A.CatalogTree = T);
  L.Free; T.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "one two", "menu", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE",
                                               "1", "Alpha", "TRUE", "TRUE", "2", "FALSE", "TRUE"}));
    // Other programs see the GUIDs as text.
    EXPECT_EQ(Clipboard()->AsText(), "{A}\r\n");
    std::string items;
    ASSERT_TRUE(Clipboard()->GetFormat(cCatalogItemsFormat, items));
    EXPECT_EQ(items.rfind("object TvxCatalogItem", 0), 0u);
}

// An item cut and then freed is left out of the tree's cut list: the next cut finds it gone instead of
// reaching it.
TEST(CvDXSceneOnScreen, ACutItemFreedSinceIsForgottenByTheNextCut) {
    const std::vector<std::string> lines = RunOnScreen(R"(uses cvDXscene;
var T: TvxCatalogTree; A, B: TvxCatalogItem; L: TvxCatalogItems;
begin
  T := TvxCatalogTree.Create(nil);
  A := TvxCatalogItem.Create(T); A.GUID := '{A}'; A.Text := 'Alpha'; T.AddObject(A);
  B := TvxCatalogItem.Create(T); B.GUID := '{B}'; B.Text := 'Beta'; T.AddObject(B);
  L := TvxCatalogItems.Create(T); T.EnumItemsWithGUID('{A}', L);
  T.CutToClipBoard(L); L.Free; A.Free;
  // A new cut first unmarks the items of the last one.
  L := TvxCatalogItems.Create(T); T.EnumItemsWithGUID('{B}', L);
  T.CutToClipBoard(L); WriteLn(B.MarkForCut);
  T.PasteFromClipboard(nil); WriteLn(B.MarkForCut); WriteLn(B.CatalogTree = T);
  L.Free; T.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "FALSE", "TRUE"}));
}

} // namespace
} // namespace zf
