// The controls' start: every control class is known to streams and to the palette, once, sorted by category.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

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
        {"TvxDropTarget", "Ext. Controls"}, {"TvxCloseButton", "Windows"}, {"TvxColorButton", "Buttons"}};
    for (const auto& [cls, cat] : expected) EXPECT_EQ(category[cls], cat) << cls;
    for (const char* streamed : {"TvxThumb", "TvxScrollContent", "TvxWideStringList", "TvxCheckCell", "TvxWindow"})
        EXPECT_NE(GetClass(streamed), nullptr) << streamed;
    EXPECT_EQ(VxKitClasses().Popup, GetClass("TvxPopup"));
    EXPECT_EQ(VxKitClasses().ScrollContent, GetClass("TvxScrollContent"));
}

} // namespace
} // namespace zf
