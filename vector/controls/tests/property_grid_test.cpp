// The property inspector: which properties are listed, nested objects as child items, the editor of each
// kind, writing back at once or before the selection moves, and a text that does not convert.
#include <gtest/gtest.h>

#include "platform/lcl/dialogs.h"
#include "rtl/string_list.h"
#include "rtl/typinfo.h"
#include "vector/controls/buttons.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/core/font.h"

namespace zf {
namespace {

using testing::ControlsTest;

// An inspector is pointed at a live control, and the tests compare three places: the item's value
// label, the editor shown for the selected item, and the property itself. Selecting an item brings
// up the editor that suits its kind: a popup box for an enumeration, a text box for a number, a
// button for a font. Edits travel back from editor to property to label, and OnChangeProperty
// reports the name. The font dialog is answered by a callback, so nothing waits for a user.
class InspectorTest : public ControlsTest {
protected:
    TvxInspector* inspector = nullptr;
    TvxTrackBar* target = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        inspector = Add<TvxInspector>(0, 0, 300, 280);
        target = Add<TvxTrackBar>(0, 0, 100, 20);
    }
    // A missing item is reported with EXPECT because ASSERT can only be used in a function
    // returning void; the caller then gets null and the selection stays as it was.
    TvxTreeViewItem* Select(const char* Name) {
        TvxTreeViewItem* item = inspector->ItemOf(Name);
        EXPECT_NE(item, nullptr) << Name;
        if (item) inspector->SetSelected(item);
        return item;
    }
};

TEST_F(InspectorTest, ListsWritablePropertiesButNotDisabledOnes) {
    TStringList disabled;
    disabled.Add("Frequency");
    // The disabled names are given before the object, so they are known when its properties are
    // first listed.
    inspector->SetDisabledProperties(&disabled);
    inspector->SetSelectedObject(target);
    EXPECT_NE(inspector->ItemOf("Max"), nullptr);
    EXPECT_EQ(inspector->ItemOf("Frequency"), nullptr) << "disabled";
    EXPECT_EQ(inspector->ItemOf("IsTracking"), nullptr) << "read-only";
    EXPECT_EQ(inspector->ItemOf("OnChange"), nullptr) << "events are off by default";
    EXPECT_EQ(TvxInspector::ValueLabel(inspector->ItemOf("Max"))->Text(), "100");
    EXPECT_EQ(TvxInspector::ValueLabel(inspector->ItemOf("Orientation"))->Text(), "vxHorizontal");
    // The object is not selected again: changing either switch must rebuild the list by itself.
    inspector->SetShowEvents(true);
    EXPECT_NE(inspector->ItemOf("OnChange"), nullptr);
    inspector->SetShowProperties(false);
    EXPECT_EQ(inspector->ItemOf("Max"), nullptr);
}

TEST_F(InspectorTest, NestedObjectsBecomeChildItems) {
    auto* label = Add<TvxLabel>(0, 0, 100, 20);
    inspector->SetShowEvents(true);
    inspector->SetSelectedObject(label);
    TvxTreeViewItem* font = inspector->ItemOf("Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(TvxInspector::ValueLabel(font)->Text(), "TvxFont");
    EXPECT_FALSE(font->IsExpanded());
    // The second argument looks for the name below the font's item. The child is found although
    // the item is collapsed, so nested items exist before they are expanded.
    TvxTreeViewItem* size = inspector->ItemOf("Size", font);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(TvxInspector::ValueLabel(size)->Text(), "11");
}

TEST_F(InspectorTest, EnumerationsChangeAtOnce) {
    inspector->SetSelectedObject(target);
    TvxTreeViewItem* item = Select("Orientation");
    TvxPopupBox* popup = inspector->PopupEditor();
    ASSERT_TRUE(popup->Visible());
    EXPECT_EQ(popup->Text(), "vxHorizontal");
    EXPECT_FALSE(TvxInspector::ValueLabel(item)->Visible()) << "the editor covers the label";
    std::string changed;
    inspector->SetOnChangeProperty([&](TObject*, const std::string& Name) { changed = Name; });
    // Choosing in the popup box is enough. No WriteBack and no change of selection follows, yet
    // property, label and event are all up to date.
    popup->SetItemIndex(1);
    EXPECT_EQ(target->Orientation(), vxVertical);
    EXPECT_EQ(TvxInspector::ValueLabel(item)->Text(), "vxVertical");
    EXPECT_EQ(changed, "Orientation");
}

TEST_F(InspectorTest, TextIsWrittenBeforeTheSelectionMoves) {
    inspector->SetSelectedObject(target);
    Select("Max");
    TvxTextBox* text = inspector->TextEditor();
    ASSERT_TRUE(text->Visible());
    EXPECT_EQ(text->Text(), "100");
    // This only fills the editor; moving on to "Min" is what makes the inspector write 250.5 to
    // Max.
    text->SetText("250.5");
    Select("Min");
    EXPECT_FLOAT_EQ(target->Max(), 250.5f) << "the pending edit went in first";
    EXPECT_EQ(TvxInspector::ValueLabel(inspector->ItemOf("Max"))->Text(), "250.5");
}

TEST_F(InspectorTest, TextThatDoesNotConvertKeepsTheOldValue) {
    const std::string name = "HelpContext";
    ASSERT_EQ(PropType(target, name), tkInteger);
    // The value is set directly and before the object is selected, so the editor starts with "3"
    // and a failed edit has a known value to return to.
    SetOrdProp(target, name, 3);
    inspector->SetSelectedObject(target);
    Select(name.c_str());
    TvxTextBox* text = inspector->TextEditor();
    ASSERT_TRUE(text->Visible());
    int changes = 0;
    inspector->SetOnChangeProperty([&](TObject*, const std::string&) { ++changes; });
    text->SetText("abc");
    // The failed conversion must end inside WriteBack: no exception gets out, the editor goes back
    // to "3" and no change is reported.
    EXPECT_NO_THROW(inspector->WriteBack());
    EXPECT_EQ(GetOrdProp(target, name), 3) << "the old value stays";
    EXPECT_EQ(text->Text(), "3") << "and is shown again";
    EXPECT_EQ(changes, 0);
    // A valid text afterwards shows that the failed one did not leave the editor stuck.
    text->SetText("7");
    inspector->WriteBack();
    EXPECT_EQ(GetOrdProp(target, name), 7);
    // The fixture's tear-down takes the focus from the box, which writes back once more: not into this test's
    // counter, gone by then.
    inspector->SetOnChangeProperty(nullptr);
}

TEST_F(InspectorTest, ForgetsAFreedObject) {
    auto* other = Add<TvxTrackBar>(0, 0, 100, 20);
    inspector->SetSelectedObject(other);
    EXPECT_GT(inspector->Count(), 0);
    // The inspector still has this object selected when it is freed, so it must drop the pointer
    // and the items listed for it.
    other->Free();
    EXPECT_EQ(inspector->SelectedObject(), nullptr);
    EXPECT_EQ(inspector->Count(), 0);
}

TEST_F(InspectorTest, FontsAreEditedInTheFontDialog) {
    auto* label = Add<TvxLabel>(0, 0, 100, 20);
    label->Font()->SetFamily("Sans");
    label->Font()->SetSize(11);
    inspector->SetSelectedObject(label);
    std::vector<std::string> changed;
    inspector->SetOnChangeProperty([&](TObject*, const std::string& name) { changed.push_back(name); });
    Select("Font");
    ASSERT_TRUE(inspector->EditButton()->Visible());
    EXPECT_FALSE(inspector->TextEditor()->Visible());
    std::string shownName;
    float shownSize = 0;
    // The callback stands in for the user, and its result is the dialog's: true accepts, false
    // cancels. It changes the font either way, so the cancelled pass proves that those values are
    // thrown away.
    CommonDialogAnswer() = [&](TCommonDialog& d) {
        auto* font = dynamic_cast<TFontDialog*>(&d);
        EXPECT_NE(font, nullptr);
        // A plain return is needed because ASSERT does not fit a lambda that returns bool.
        if (!font) return false;
        shownName = font->FontName();
        shownSize = font->FontSize();
        font->SetFontName("Serif");
        font->SetFontSize(14);
        // The dialog uses separate flags for bold and italic; the label's font must end up with
        // the single value vxFontBoldItalic.
        font->SetFontStyle(vxLclFontBold | vxLclFontItalic);
        return !changed.empty(); // the first time cancelled
    };
    inspector->EditClick();
    EXPECT_EQ(label->Font()->Family(), "Sans") << "cancelled";
    EXPECT_TRUE(changed.empty());
    // The dummy entry makes the list non-empty, which turns the callback's answer into an
    // acceptance on the second call.
    changed.push_back("-");
    inspector->EditClick();
    // The callback refers to locals of this test, so it is removed before they go.
    CommonDialogAnswer() = nullptr;
    // The names come from the second opening, so "Sans" and 11 also show that the cancelled pass
    // left the font alone.
    EXPECT_EQ(shownName, "Sans");
    EXPECT_FLOAT_EQ(shownSize, 11);
    EXPECT_EQ(label->Font()->Family(), "Serif");
    EXPECT_FLOAT_EQ(label->Font()->Size(), 14);
    EXPECT_EQ(label->Font()->Style(), vxFontBoldItalic);
    // Family, size and style all changed, but the property is reported once.
    EXPECT_EQ(changed, (std::vector<std::string>{"-", "Font"}));
}

} // namespace
} // namespace zf
