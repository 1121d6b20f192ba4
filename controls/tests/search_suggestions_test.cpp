// The search box's suggestion list: groups made in order of first use, heights from the suggestion count,
// the flat adding order, hover stepping across groups, fading and the title layouts.
#include <gtest/gtest.h>

#include "controls/search_suggestions.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"

namespace zf {
namespace {

// Fills a suggestion list and reads back its groups, heights, hover and visibility. Each test
// starts with an empty list, and suggestions can be reached by group or by one flat index over all
// groups. The timer clock steps forward by one on each reading while an animation exists, so a
// call that waits for a fade can finish without the test advancing time.
class SearchSuggestionsTest : public testing::ControlsTest {
protected:
    TvxMacSearchSuggestions* list = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        list = Add<TvxMacSearchSuggestions>(10, 10, 300, 100);
        // Waiting fades let the clock run.
        SetTimerClock([this] { return aniThread && aniThread->AnimationCount() > 0 ? (now += 1) : now; });
    }
};

TEST_F(SearchSuggestionsTest, GroupsInOrderOfFirstUseWithHeightsFromTheirSuggestions) {
    list->AddGroupItem("Places", "Paris");
    list->AddGroupItem("Cities", "Rome");
    // Joins the existing first group, yet its flat index is 2, because that index follows the
    // order of adding and not the grouping.
    list->AddGroupItem("Places", "Lake Como");
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Groups(0)->Title(), "Places");
    EXPECT_EQ(list->Groups(1)->Title(), "Cities");
    EXPECT_FLOAT_EQ(list->Groups(0)->Height(), 38);
    EXPECT_FLOAT_EQ(list->Groups(1)->Height(), 19);
    // Each suggestion takes 19 units here and these titles add nothing: 2 x 19 + 1 x 19 = 57.
    EXPECT_FLOAT_EQ(list->Height(), 57);
    EXPECT_EQ(list->Suggestions(0), "Paris");
    EXPECT_EQ(list->Suggestions(1), "Rome");
    EXPECT_EQ(list->Suggestions(2), "Lake Como");
    // An index past the end gives an empty text instead of failing.
    EXPECT_EQ(list->Suggestions(3), "");
    EXPECT_EQ(list->Suggestion(1)->Group(), "Cities");
}

TEST_F(SearchSuggestionsTest, EmptyTextsMakeNothingAndGroupNamesKeepTheirCase) {
    // The empty text is refused before its group is made, so no empty group "New" is left behind.
    EXPECT_EQ(list->AddGroupItem("New", ""), nullptr);
    EXPECT_EQ(list->Count(), 0);
    list->AddGroupItem("places", "a");
    list->AddGroupItem("Places", "b");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->FindGroup(""), nullptr);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->SuggestionCount(), 0);
}

TEST_F(SearchSuggestionsTest, FilledInOneUpdateTheListIsLaidOutAtTheEnd) {
    list->BeginUpdate();
    list->AddGroupItem("A", "1");
    list->AddGroupItem("A", "2");
    list->AddGroupItem("B", "3");
    list->EndUpdate();
    // Three suggestions in two groups, 3 x 19 = 57, the same height as when each is laid out on
    // adding.
    EXPECT_FLOAT_EQ(list->Height(), 57);
}

TEST_F(SearchSuggestionsTest, NextAndPrevWalkAcrossGroups) {
    list->AddGroupItem("Places", "Paris");
    list->AddGroupItem("Cities", "Rome");
    list->AddGroupItem("Places", "Lake Como");
    int hovered = 0, left = 0;
    for (int i = 0; i < 3; ++i) list->Suggestion(i)->SetOnHovered([&](TObject*) { ++hovered; });
    list->SetOnMouseLeave([&](TObject*) { ++left; });
    list->Next();
    EXPECT_EQ(list->Hovered(), list->Suggestion(0));
    list->Next();
    list->Next();
    list->Next();
    EXPECT_EQ(list->Hovered(), list->Suggestion(2)) << "the last one stays hovered";
    // Four calls of Next over three suggestions give four events, so hovering the last one again
    // is reported too.
    EXPECT_EQ(hovered, 4);
    list->SelectNone();
    list->Prev();
    EXPECT_EQ(list->Hovered(), list->Suggestion(2)) << "with none hovered Prev starts at the last";
    list->Prev();
    list->Prev();
    EXPECT_EQ(list->Hovered(), list->Suggestion(0));
    list->Prev();
    EXPECT_EQ(list->Hovered(), nullptr);
    // Counted over the whole test: the SelectNone above and the Prev that steps off the first
    // suggestion give one leave event together.
    EXPECT_EQ(left, 1);
}

TEST_F(SearchSuggestionsTest, ShowFadesInAndHideWaitsForTheFadeOut) {
    EXPECT_FALSE(list->Visible());
    list->Show();
    EXPECT_TRUE(list->Visible());
    list->Hide();
    // Checked right after Hide with no Advance between, so Hide itself must return only once the
    // list is hidden.
    EXPECT_FALSE(list->Visible());
    EXPECT_FLOAT_EQ(list->Opacity(), 0);
    // Hiding a list that is already hidden must return as well, with no fade left to wait for.
    list->Hide();
    EXPECT_FALSE(list->Visible());
}

TEST_F(SearchSuggestionsTest, TitlesOnTopAddTheirHeightAndStylesColourTheList) {
    list->SetGroupAlignment(gtaTop);
    list->AddGroupItem("Top", "x");
    TvxMacSearchGroup* g = list->Groups(0);
    EXPECT_EQ(g->TitleAlignment(), gtaTop);
    EXPECT_FLOAT_EQ(g->Height(), 19 + g->TitlePart()->Height());
    // Set after the group was made, so the new alignment must reach existing groups and take the
    // title's height off again.
    list->SetGroupAlignment(gtaRight);
    EXPECT_EQ(g->TitleAlignment(), gtaRight);
    EXPECT_FLOAT_EQ(g->Height(), 19);
    EXPECT_EQ(list->Fill()->SolidColor(), 0xD0000000u);
    list->SetSuggestionsStyle(tbsSilver);
    EXPECT_EQ(list->Fill()->SolidColor(), 0xFFF0F0F0u);
}

} // namespace
} // namespace zf
