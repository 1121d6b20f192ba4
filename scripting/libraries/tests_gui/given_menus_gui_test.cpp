// The platform menus a token and a menu entry show are given to them, not owned: a script's menu, freed by
// the script or by its run's end, reads nil, and the program that then clicks the token's drop-down button or
// opens the menu finds no freed menu (the token drops down as it does without one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_path.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/token_editor.h"
#include "controls/token_item.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/cv_dx_scene_controls_fixture.h"

namespace zf {
namespace {

// The lines the script writes as the program's scripter runs it.
std::vector<std::string> RunScriptLines(TcvScripter& s, const std::string& source) {
    std::vector<std::string> lines;
    s.OnWriteLn = [&lines](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(source);
    s.Execute();
    s.OnWriteLn = nullptr;
    return lines;
}

using GivenMenusOnScreen = testing::SceneControlsTest;

TEST_F(GivenMenusOnScreen, AMenuTheScriptFreedIsNoMenuOfTheControlsAnyMore) {
    const char* uses = "uses Classes, Menus, cvDXscene;\n";
    {
        SCOPED_TRACE("a token's menu");
        auto* editor = Add<TvxArrayEditor>(0, 0, 300, 80);
        editor->Items()->AddObject("a", Variant(), nullptr, "");
        editor->RefreshContent();
        int dropDowns = 0;
        editor->SetOnItemDropDown([&](TObject*) { ++dropDowns; });
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "E", editor);
        EXPECT_EQ(RunScriptLines(*s, std::string(uses) + R"(var M: TPopupMenu;
begin
  M := TPopupMenu.Create(nil); E.Items.Items[0].PopupMenu := M; M.Free;
  WriteLn(E.Items.Items[0].PopupMenu = nil);
  E.Items.Items[0].PopupMenu := TPopupMenu.Create(nil); E.Edits.Items[0].UpdateContent;
end.)"),
                  std::vector<std::string>{"TRUE"});
        s.reset();
        TvxArrayEditorItem* token = editor->Edits()->Items(0);
        // The pointer comes over the token first (its delete button shows), then clicks the drop-down button.
        scene.MouseMoveTo(Centre(token).X, Centre(token).Y);
        ASSERT_EQ(scene.ObjectAt(Centre(token->DropDownButton())), token->DropDownButton());
        EXPECT_EQ(editor->Items()->Items(0)->PopupMenu(), nullptr);
        // The button still shows from before the run's end; the user's click finds no menu and drops down.
        ASSERT_TRUE(token->DropDownButton()->Visible());
        Click(token->DropDownButton());
        EXPECT_EQ(dropDowns, 1);
    }
    {
        SCOPED_TRACE("a menu entry's menu");
        auto* menu = Create<TvxMacPopupMenu>(root);
        TvxMacMenuItem* entry = menu->MenuItems()->AddItem("x", nullptr);
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        See(*s, "Menu", menu);
        EXPECT_EQ(RunScriptLines(*s, std::string(uses) + R"(var M: TPopupMenu;
begin
  M := TPopupMenu.Create(nil); Menu.MenuItems.Items[0].PopupMenu := M; M.Free;
  WriteLn(Menu.MenuItems.Items[0].PopupMenu = nil);
  Menu.MenuItems.Items[0].PopupMenu := TPopupMenu.Create(nil);
end.)"),
                  std::vector<std::string>{"TRUE"});
        s.reset();
        EXPECT_EQ(entry->PopupMenu(), nullptr);
        menu->Popup();
        ASSERT_NE(entry->PopupItem(), nullptr);
        EXPECT_EQ(entry->PopupItem()->PopupMenu(), nullptr);
        menu->ClosePopup();
    }
}

} // namespace
} // namespace zf
