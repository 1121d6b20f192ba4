// The font box: its list is the set of families fontconfig's own fc-list reports, filled at the first
// drop-down; chosen families come first, once each, behind a separator; the text, ItemIndex and keys.
#include <gtest/gtest.h>

#include <vector>

#include <set>
#include <sstream>

#include "controls/font_box.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/unit_services.h"
#include "testkit/run_tool.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/font.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

// Checks a drop-down of font families by clicking it and its rows and by sending it keys and data
// values. Two lists must be kept apart: Items holds the families, while the popup's rows may also
// start with the chosen ones and a separator, so a row number is not an ItemIndex. A click on the
// box with an empty list fills it from the system; tests that add names first work on those and
// don't depend on the installed fonts. The fixture counts change events.
class FontBoxTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxFontBox* box = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        box = Add<TvxFontBox>(10, 10, 160, 21);
        box->SetOnChange([this](TObject*) { ++changes; });
    }
    // The list may still be open when a test ends, so it is closed while the box still exists.
    void TearDown() override {
        box->Popup()->ClosePopup();
        ControlsTest::TearDown();
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < box->Popup()->Count(); ++i) rows.push_back(box->Popup()->Items(i)->Text());
        return rows;
    }
    // Sends a bare key press with no character and no modifiers; 38 is the up arrow and 40 the
    // down arrow.
    void Key(uint16_t k) {
        char32_t c = 0;
        box->KeyDown(k, c, {});
    }
};

TEST_F(FontBoxTest, TheListIsExactlyTheFamiliesFcListReports) {
    // A set, because several fonts of one family repeat its name in the output.
    std::set<std::string> expected;
    // fc-list writes a font's several family names on one line, separated by commas.
    std::istringstream out(testkit::MustRunTool("fc-list : family"));
    size_t multiple = 0;
    for (std::string line; std::getline(out, line);) {
        if (line.empty()) continue;
        // Counts the lines that hold a comma. The check below needs at least one, or the splitting
        // of names would go untested.
        multiple += line.find(',') != std::string::npos;
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');)
            if (!name.empty()) expected.insert(name);
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_GT(multiple, 0u) << "the machine has fonts of several family names (DejaVu Sans Light, Lato Black)";
    int popups = 0;
    box->SetOnPopup([&](TObject* s) {
        EXPECT_EQ(s, box);
        ++popups;
    });
    box->Click();
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(box->Popup()->IsOpen());
    std::set<std::string> listed;
    for (int i = 0; i < box->Items()->GetCount(); ++i) listed.insert(box->Items()->Strings(i));
    EXPECT_EQ(listed, expected);
    // The set has already folded duplicates, so equal sizes prove that Items holds none.
    EXPECT_EQ(listed.size(), static_cast<size_t>(box->Items()->GetCount())) << "each family once";
    // No family chosen yet: no separator, the rows are the families, each in its own face.
    EXPECT_EQ(box->Popup()->Count(), box->Items()->GetCount());
    TvxMacStringListBoxItem* first = box->Popup()->Items(0);
    EXPECT_EQ(first->Font()->Family(), first->Text());
    EXPECT_FLOAT_EQ(first->Font()->Size(), 15);
    box->Click();
    EXPECT_FALSE(box->Popup()->IsOpen()) << "a second click closes the list";
}

TEST_F(FontBoxTest, ChosenFamiliesComeFirstOnceBehindASeparator) {
    box->Items()->Add("Alpha");
    box->Items()->Add("Beta");
    box->Items()->Add("Gamma");
    box->Click();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << "two or more families are kept";
    // Here rows and Items still agree, since nothing has been chosen before: row 2 is "Gamma" and
    // ItemIndex becomes 2.
    box->Popup()->Items(2)->Click();
    EXPECT_FALSE(box->Popup()->IsOpen());
    EXPECT_EQ(box->Text(), "Gamma");
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    box->Click();
    box->Popup()->Items(2)->Click(); // "Alpha" below the chosen "Gamma" and the separator
    box->Click();
    // Chosen families stand in the order they were first picked, and they also keep their place in
    // the full list below the separator.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gamma", "Alpha", "-", "Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(box->Popup()->Items(1)->IsChecked()) << "the current family is ticked";
    box->Popup()->Items(0)->Click();
    EXPECT_EQ(box->LastUsed()->GetCount(), 2) << "choosing again repeats nothing";
}

TEST_F(FontBoxTest, TextItemIndexAndKeys) {
    EXPECT_EQ(box->Text(), box->Font()->Family()) << "starts with its own font's family";
    // With no entries there is nothing to match against, so the text is kept but has no index.
    // Once the list is filled, an unknown name clears the text instead.
    box->SetText("Anything");
    EXPECT_EQ(box->Text(), "Anything") << "shown as given while the list is empty";
    EXPECT_EQ(box->ItemIndex(), -1);
    // The separator takes up an index of its own, so "Gamma" is 2.
    for (const char* s : {"Alpha", "-", "Gamma"}) box->Items()->Add(s);
    box->SetText("Not Installed");
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(box->ItemIndex(), -1);
    box->SetText("Gamma");
    EXPECT_EQ(box->ItemIndex(), 2);
    Key(40);
    EXPECT_EQ(box->ItemIndex(), 2) << "no entry below the last";
    Key(38);
    EXPECT_EQ(box->ItemIndex(), 2) << "a separator above is not stepped onto or over";
    box->SetItemIndex(0);
    Key(38);
    EXPECT_EQ(box->ItemIndex(), 0);
    // A number is taken as an index, a string as a family name, and null clears the choice.
    box->SetData(Variant(2));
    EXPECT_EQ(box->Text(), "Gamma");
    box->SetData(Variant(std::string("Alpha")));
    EXPECT_EQ(box->ItemIndex(), 0);
    box->SetData(Null());
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    // An event value becomes the change handler and chooses nothing.
    std::vector<TObject*> senders;
    // This replaces the fixture's change handler. The single sender found at the end shows that
    // storing the handler raised no event and that the following choice raised one.
    box->SetData(EventToVariant([&](TObject* sender) { senders.push_back(sender); }));
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    box->SetData(Variant(2));
    EXPECT_EQ(senders, (std::vector<TObject*>{box}));
}

} // namespace
} // namespace zf
