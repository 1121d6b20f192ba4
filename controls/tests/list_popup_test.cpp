// The list popup: the clamping item index and the arrow keys, the height that follows the rows, rows added
// to the popup landing in its list box and saved with it, and the change event from a release over a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/list_popup.h"
#include "controls/unit_services.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

// Exercises a popup that is never opened: it passes rows, index and count on to an inner list box,
// and the tests compare the two sides. SetUp gives it a fixed height of 200, Rows adds numbered
// rows through the popup's own AddObject, and KeyUp sends a key with no character or modifier. The
// mouse test lays out the popup and then the list box before it uses row positions.
class ListPopupTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacPopup* popup = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        popup = Create<TvxMacPopup>(root);
        popup->SetWidth(120);
        popup->SetHeight(200);
    }
    // The numbering restarts at 0 on each call, so a second call repeats "Row 0"; tests tell rows
    // apart by index or pointer, not by text.
    void Rows(int Count, float Height = 20) {
        for (int i = 0; i < Count; ++i) {
            auto* row = Create<TvxMacListBoxItem>(popup);
            row->SetText("Row " + std::to_string(i));
            row->SetHeight(Height);
            popup->AddObject(row);
        }
    }
    void KeyUp(uint16_t Key) {
        char32_t none = 0;
        popup->KeyUp(Key, none, {});
    }
};

TEST_F(ListPopupTest, ANewPopupSitsUnderItsOwnerWithAnEmptyList) {
    EXPECT_EQ(popup->PlacementTarget(), root);
    EXPECT_EQ(popup->Parent(), root);
    // -1 is the answer while there are no rows; once there are some, even setting -1 reads back as
    // 0.
    EXPECT_EQ(popup->ItemIndex(), -1);
    EXPECT_EQ(popup->Count(), 0);
    EXPECT_EQ(popup->SelectedItem(), nullptr);
    EXPECT_TRUE(popup->MouseTracking());
    EXPECT_EQ(popup->ItemClass(), "TvxMacListBoxItem");
}

TEST_F(ListPopupTest, ItemIndexIsClampedAndTheArrowsStopAtTheEnds) {
    Rows(5);
    ASSERT_EQ(popup->Count(), 5);
    struct Case {
        // With five rows the valid range is 0 to 4, so -7 reads back as 0 and 99 as 4.
        int Set, Read;
    } cases[] = {{-1, 0}, {-7, 0}, {2, 2}, {4, 4}, {99, 4}};
    for (const Case& c : cases) {
        popup->SetItemIndex(c.Set);
        EXPECT_EQ(popup->ItemIndex(), c.Read) << c.Set;
        EXPECT_EQ(popup->ListBox()->ItemIndex(), c.Read) << c.Set;
    }
    // The last case left the index at 4, so Down has nowhere to go and the two Ups then lead to 2.
    KeyUp(VK_DOWN);
    EXPECT_EQ(popup->ItemIndex(), 4) << "Down on the last row";
    KeyUp(VK_UP);
    KeyUp(VK_UP);
    EXPECT_EQ(popup->ItemIndex(), 2);
    popup->SetItemIndex(0);
    KeyUp(VK_UP);
    EXPECT_EQ(popup->ItemIndex(), 0) << "Up on the first row";
    EXPECT_EQ(popup->SelectedItem(), popup->ListBox()->RowByIndex(0));
}

TEST_F(ListPopupTest, AutoSizeFitsTheRowsWithFourUnitsMore) {
    Rows(3);
    EXPECT_FLOAT_EQ(popup->Height(), 200) << "no AutoSize, no change";
    popup->SetAutoSize(true);
    // Three rows of 20 and the four extra units: 3 * 20 + 4 = 64.
    EXPECT_FLOAT_EQ(popup->Height(), 64);
    Rows(1, 30);
    // Asks for the new height after the taller row is added: 3 * 20 + 30 + 4 = 94.
    popup->RecalcSize();
    EXPECT_FLOAT_EQ(popup->Height(), 94);
}

TEST_F(ListPopupTest, RowsLandInTheListBoxAndAreSavedWithThePopup) {
    Rows(2);
    EXPECT_EQ(popup->ListBox()->Count(), 2);
    std::vector<TComponent*> saved;
    popup->GetChildren([&](TComponent* Child) { saved.push_back(Child); }, root);
    // The rows are reported as the popup's own children, although they live in the list box.
    EXPECT_NE(std::find(saved.begin(), saved.end(), popup->ListBox()->ItemByIndex(0)), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), popup->ListBox()->ItemByIndex(1)), saved.end());
    EXPECT_EQ(std::find(saved.begin(), saved.end(), popup->ListBox()), saved.end()) << "the list box is not stored";
    popup->Clear();
    EXPECT_EQ(popup->Count(), 0);
}

TEST_F(ListPopupTest, AReleaseOverARowRaisesOnChangeWithThatRow) {
    Rows(3);
    // Gives the rows their positions; the release below is aimed with them.
    popup->Realign();
    popup->ListBox()->Realign();
    std::vector<TObject*> changed;
    popup->SetOnChange([&](TObject* Sender) { changed.push_back(Sender); });
    TvxMacListBoxItem* second = popup->ListBox()->RowByIndex(1);
    const TvxPoint inside = second->Position()->Point();
    popup->MouseUp(mbLeft, {}, inside.X + 5, inside.Y + 5);
    EXPECT_EQ(changed, (std::vector<TObject*>{second}));
    // Three rows of 20 end far above 190, yet the point is still inside the popup's height of 200.
    popup->MouseUp(mbLeft, {}, 5, 190);
    EXPECT_EQ(changed.size(), 1u) << "below the rows";

    // The list box's events come out as the popup's own, the list box their sender.
    std::vector<TObject*> downs;
    popup->SetOnMouseDown([&](TObject* Sender, TMouseButton, TShiftState, float, float) { downs.push_back(Sender); });
    popup->ListBox()->MouseDown(mbLeft, {ssLeft}, 5, 5);
    EXPECT_EQ(downs, (std::vector<TObject*>{popup->ListBox()}));
}

} // namespace
} // namespace zf
