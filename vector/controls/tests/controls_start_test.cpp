// The controls' start: every control class is known to streams and to the palette, once, sorted by category.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/lcl/menus.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

TEST(ControlsStart, RegistersEachClassOnceSortedByCategory) {
    testing::StartControlsKit();
    VxControlsKitInit(); // a second start adds nothing
    const auto& list = VXObjectClasses();
    std::map<std::string, std::string> category;
    for (const auto& [cat, cls] : list) {
        EXPECT_EQ(category.count(cls->ClassName), 0u) << cls->ClassName << " twice";
        category[cls->ClassName] = cat;
    }
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));
    const std::pair<const char*, const char*> expected[] = {
        {"TvxButton", "Buttons"},          {"TvxTrackBar", "Controls"},    {"TvxCheckBox", "Boxes"},
        {"TvxPopup", "Popup"},             {"TvxScrollBox", "Controls"},   {"TvxHudTrackBar", "HUD"},
        {"TvxGridLayout", "Layout"},       {"TvxStatusBar", "Tool and Status"},
        {"TvxDropTarget", "Ext. Controls"}, {"TvxCloseButton", "Windows"}, {"TvxColorButton", "Buttons"},
        {"TvxHueTrackBar", "Colors"},      {"TvxHudBWTrackBar", "HUD"},    {"TvxImageViewer", "Ext. Controls"}};
    for (const auto& [cls, cat] : expected) EXPECT_EQ(category[cls], cat) << cls;
    for (const char* streamed : {"TvxThumb", "TvxScrollContent", "TvxWideStringList", "TvxCheckCell", "TvxWindow"})
        EXPECT_NE(GetClass(streamed), nullptr) << streamed;
    EXPECT_EQ(VxKitClasses().Popup, GetClass("TvxPopup"));
    EXPECT_EQ(VxKitClasses().ScrollContent, GetClass("TvxScrollContent"));
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// The shared text-box and memo menus exist after the start, with their items found by tag; a second start
// keeps them.
TEST(ControlsStart, MakesTheSharedTextMenus) {
    testing::StartControlsKit();
    ASSERT_NE(TextBoxPopupMenu, nullptr);
    ASSERT_NE(MemoPopupMenu, nullptr);
    TPopupMenu* textBox = TextBoxPopupMenu;
    VxControlsKitInit();
    EXPECT_EQ(TextBoxPopupMenu, textBox);
    auto tags = [](TPopupMenu* m) {
        std::vector<int64_t> out;
        for (int i = 0; i < m->Items()->Count(); ++i) out.push_back(m->Items()->Items(i)->Tag());
        return out;
    };
    EXPECT_EQ(tags(TextBoxPopupMenu), (std::vector<int64_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(tags(MemoPopupMenu), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(TextBoxPopupMenu->Owner(), nullptr);
    // A box fills in an item and opens the menu for itself; the item's click reaches it.
    Owned<TComponent> box(Create<TComponent>(nullptr));
    TMenuItem* copy = TextBoxPopupMenu->Items()->FindByTag(3);
    ASSERT_NE(copy, nullptr);
    int copied = 0;
    copy->SetCaption("Copy");
    copy->OnClick = [&](TObject*) { ++copied; };
    PopupMenuAnswer() = [](TPopupMenu& m, int, int) { m.Items()->FindByTag(3)->Click(); };
    TextBoxPopupMenu->SetPopupComponent(box.get());
    TextBoxPopupMenu->Popup(10, 20);
    PopupMenuAnswer() = nullptr;
    EXPECT_EQ(copied, 1);
    box.reset();
    EXPECT_EQ(TextBoxPopupMenu->PopupComponent(), nullptr) << "a freed box is forgotten";
    copy->OnClick = nullptr;
}

} // namespace
} // namespace zf
