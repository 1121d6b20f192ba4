// The search field: asking for suggestions while typing, showing them under the field (and above the screen's
// bottom), previewing the hovered one, the keys, the choice with its Accept, and the magnifier's menu look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_path.h"
#include "controls/search_box.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"

namespace zf {

// A field whose screen ends where the test says.
class TTestSearchText : public TvxMacSearchText {
    ZF_CLASS(TTestSearchText, TvxMacSearchText)
public:
    using TvxMacSearchText::TvxMacSearchText;
    float Bottom = -1;

protected:
    bool ScreenBottom(float& B) override {
        if (Bottom < 0) return false;
        B = Bottom;
        return true;
    }
};
ZF_IMPLEMENT_CLASS(TTestSearchText)

namespace {

class SearchBoxTest : public testing::ControlsTest {
protected:
    TTestSearchText* box = nullptr;
    std::vector<std::string> searches;
    int asked = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        SetTimerClock([this] { return aniThread && aniThread->AnimationCount() > 0 ? (now += 1) : now; });
        box = Add<TTestSearchText>(20, 20, 200, 24);
        box->SetOnSearch([this](TObject*, const std::string& Group, const std::string& Text) {
            searches.push_back(Group + "|" + Text);
        });
        box->SetOnGetSuggestions([this](TObject*) {
            ++asked;
            TvxMacSearchSuggestions* list = box->Suggestions();
            list->Clear();
            list->AddGroupItem("Places", "Paris");
            list->AddGroupItem("Cities", "Pisa");
            list->AddGroupItem("Places", "Pamplona");
            box->ShowSuggestions();
        });
        box->SetFocus();
    }
    void Key(uint16_t K) {
        char32_t ch = 0;
        uint16_t k = K;
        box->KeyUp(k, ch, {});
    }
    // Typing as the user does: the text changes, then the key comes up.
    void Type(const std::string& Text) {
        box->SetText(Text);
        Key('A');
    }
};

TEST_F(SearchBoxTest, EnterWithTheListClosedSearchesWithoutAGroup) {
    box->SetHasSuggestions(false);
    Type("tower");
    Key(VK_RETURN);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0], "|tower");
    EXPECT_EQ(asked, 0);
}

TEST_F(SearchBoxTest, EveryTypedCharacterAsksAndTheListOpensUnderTheField) {
    Type("P");
    Type("Pa");
    EXPECT_EQ(asked, 2);
    TvxMacSearchSuggestions* list = box->Suggestions();
    EXPECT_TRUE(list->Visible());
    EXPECT_FLOAT_EQ(list->Height(), 57);
    // The list took the field's first width (219); the field is narrower now: the list keeps its width and
    // ends at the field's right edge.
    EXPECT_FLOAT_EQ(list->Width(), 219);
    const TvxPoint at = list->LocalToAbsolute({0, 0});
    EXPECT_FLOAT_EQ(at.X, 20 + 200 - 219);
    EXPECT_FLOAT_EQ(at.Y, 20 + 24 + 1);
    // Emptying the field hides the list and the clear button.
    box->SetText("");
    EXPECT_FALSE(list->Visible());
    EXPECT_FALSE(box->ClearButton()->Visible());
}

TEST_F(SearchBoxTest, UpFromTheFirstSuggestionBringsTheTypedTextBack) {
    Type("Pa");
    Key(VK_DOWN);
    EXPECT_EQ(box->HoveredSuggestion(), box->Suggestions()->Suggestion(0));
    EXPECT_EQ(box->Text(), "Paris") << "the hovered suggestion is previewed";
    EXPECT_EQ(box->SelStart(), 2);
    EXPECT_EQ(box->SelLength(), 3);
    Key(VK_DOWN);
    EXPECT_EQ(box->Text(), "Pisa");
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(box->Text(), "Pa");
    EXPECT_EQ(box->HoveredSuggestion(), nullptr);
}

TEST_F(SearchBoxTest, EnterOnAHoveredSuggestionAsksItsHandlerFirst) {
    bool accept = false;
    int chosen = 0;
    box->SetOnSuggestionClick([&](TObject* Sender, bool& Accept) {
        EXPECT_EQ(Sender, box->Suggestions()->Suggestion(1));
        ++chosen;
        Accept = accept;
    });
    Type("Pi");
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(searches.empty());
    EXPECT_TRUE(box->Suggestions()->Visible()) << "refused: the list stays open";
    accept = true;
    Key(VK_RETURN);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0], "Cities|Pisa");
    EXPECT_FALSE(box->Suggestions()->Visible());
}

TEST_F(SearchBoxTest, EscapeClosesTheListFirst) {
    Type("Pa");
    Key(VK_ESCAPE);
    EXPECT_FALSE(box->Suggestions()->Visible());
    EXPECT_EQ(box->Text(), "Pa");
}

TEST_F(SearchBoxTest, AListReachingBelowTheScreenMovesUpToEndAtItsBottom) {
    // The scene starts at screen Y 500; the list would end at 500 + 45 + 57 = 602.
    box->Bottom = 580;
    Type("Pa");
    TvxMacSearchSuggestions* list = box->Suggestions();
    const TvxPoint end = scene.LocalToScreen(list->LocalToAbsolute({0, list->Height()}));
    EXPECT_FLOAT_EQ(end.Y, 580);
}

TEST_F(SearchBoxTest, SuggestionDelayWaitsBeforeAsking) {
    box->SetSuggestionDelay(300);
    Type("P");
    EXPECT_EQ(asked, 0);
    Advance(290);
    EXPECT_EQ(asked, 0);
    Advance(20);
    EXPECT_EQ(asked, 1);
}

TEST_F(SearchBoxTest, MenuEntriesWidenTheMagnifier) {
    box->Realign();
    EXPECT_FLOAT_EQ(box->MenuButton()->Width(), 14);
    Owned<TvxWideStringList> entries(Create<TvxWideStringList>());
    entries->Add("Names");
    entries->Add("-");
    box->SetMenuItems(entries.get());
    box->Realign();
    EXPECT_FLOAT_EQ(box->MenuButton()->Width(), 17.5f);
    int menuIndexChanges = 0;
    box->SetOnMenuIndexChange([&](TObject*) { ++menuIndexChanges; });
    box->SetMenuIndex(0);
    box->SetMenuIndex(0);
    EXPECT_EQ(menuIndexChanges, 1);
}

} // namespace
} // namespace zf
