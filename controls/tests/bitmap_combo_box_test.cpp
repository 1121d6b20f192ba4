// The bitmap combo box: the drop-down's height from the entry count, the item index that reads negatives as
// -1 and reports each change once, the rows it fills, the right button that opens nothing, a row click that
// chooses and closes, and the face's checkerboard and text placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/bitmap_combo_box.h"
#include "controls/mac_list_box.h"
#include "controls/unit_services.h"
#include "vector/controls/popups.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

// Gives each test a fresh combo box of 120 by 22 with no entries and a counter on its change
// event.
class BitmapComboTest : public testing::ControlsTest {
protected:
    // GoogleTest calls this once, before the suite's first test, so the kit is not started again
    // for each one.
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxComboBitmapBox* combo = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        combo = Add<TvxComboBitmapBox>(20, 20, 120, 22);
        combo->DropDownPopup()->SetPopupMode(1);
        combo->SetOnChange([this](TObject*) { ++changes; });
    }
    // Runs even after a failed ASSERT has ended a test early, so a drop-down left open is closed
    // before the base fixture tears down.
    void TearDown() override {
        combo->DropDownPopup()->ClosePopup();
        ControlsTest::TearDown();
    }
    void Entries(int Count) {
        for (int i = 0; i < Count; ++i) combo->Items()->Add("Entry " + std::to_string(i));
    }
};

TEST_F(BitmapComboTest, TheDropDownShowsAtMostFiveRows) {
    struct Case {
        int Entries;
        // The heights fit 30 for each row plus 8, with the rows capped at five: 2 * 30 + 8 = 68
        // and 5 * 30 + 8 = 158, which eight entries get as well. The list still holds all eight
        // rows.
        float Height;
    } cases[] = {{8, 158}, {2, 68}, {5, 158}, {0, 8}};
    for (const Case& c : cases) {
        combo->Items()->Clear();
        Entries(c.Entries);
        combo->DropDown();
        EXPECT_TRUE(combo->DropDownPopup()->IsOpen()) << c.Entries;
        EXPECT_FLOAT_EQ(combo->DropDownPopup()->Height(), c.Height) << c.Entries;
        EXPECT_EQ(combo->ListBox()->Count(), c.Entries);
        // Besides testing the toggle, this leaves the drop-down closed for the next case, whose
        // first call must open it.
        combo->DropDown();
        EXPECT_FALSE(combo->DropDownPopup()->IsOpen()) << "a second call closes";
    }
}

TEST_F(BitmapComboTest, ItemIndexReadsNegativesAsMinusOneAndReportsEachChangeOnce) {
    Entries(3);
    // The index starts at -1 and -7 is read as -1, so nothing changes and no event is due.
    combo->SetItemIndex(-7);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 0) << "-1 already";
    combo->SetItemIndex(2);
    // Repeats the value just set, so the counter must stay at 1.
    combo->SetItemIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(VarIsNull(combo->GetData()));
    // An event value becomes the change handler; other values are ignored.
    combo->SetData(Variant(0));
    EXPECT_EQ(combo->ItemIndex(), 2);
    std::vector<TObject*> senders;
    // Swaps the fixture's counting handler for one that records senders. The next change must
    // therefore reach this list once and leave the counter at 1.
    combo->SetData(EventToVariant([&](TObject* sender) { senders.push_back(sender); }));
    combo->SetItemIndex(0);
    EXPECT_EQ(senders, (std::vector<TObject*>{combo}));
    EXPECT_EQ(changes, 1) << "the handler set before is replaced";
}

TEST_F(BitmapComboTest, RowsLeaveRoomForThePictureAndAClickChoosesAndCloses) {
    Entries(4);
    // Counts as the first change, which is why the click further down brings the counter to 2. It
    // also decides which row is selected when the list opens.
    combo->SetItemIndex(1);
    combo->DropDown();
    ASSERT_EQ(combo->ListBox()->Count(), 4);
    TvxMacListBoxItem* row = combo->ListBox()->RowByIndex(1);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_FALSE(combo->ListBox()->RowByIndex(0)->IsSelected());
    EXPECT_FLOAT_EQ(row->TextPadding()->Left(), 40) << "ThumbRect's right (34) + 6";
    const TvxRect thumb = combo->ThumbRect();
    EXPECT_FLOAT_EQ(thumb.Right, 34);
    EXPECT_FLOAT_EQ(thumb.Bottom, 28);
    std::vector<TObject*> hovered;
    combo->SetOnHoverChange([&](TObject* Sender) { hovered.push_back(Sender); });
    TvxMacListBoxItem* last = combo->ListBox()->RowByIndex(3);
    // The row's handlers are called directly, without going through mouse routing. Hover is tried
    // before the click because the click closes the drop-down.
    last->OnMouseEnter()(last);
    EXPECT_EQ(hovered, (std::vector<TObject*>{last}));
    last->OnClick()(last);
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(combo->DropDownPopup()->IsOpen());
}

TEST_F(BitmapComboTest, OnlyTheLeftButtonOpensTheDropDown) {
    Entries(2);
    combo->MouseDown(mbRight, {ssRight}, 5, 5);
    EXPECT_FALSE(combo->DropDownPopup()->IsOpen());
    combo->MouseDown(mbLeft, {ssLeft}, 5, 5);
    EXPECT_TRUE(combo->DropDownPopup()->IsOpen());
    int closes = 0;
    // Set while the drop-down is already open, so the count covers just the closing that the
    // second left press causes.
    combo->SetOnPopupClose([&](TObject* Sender) {
        EXPECT_EQ(Sender, combo);
        ++closes;
    });
    combo->MouseDown(mbLeft, {ssLeft}, 5, 5);
    EXPECT_FALSE(combo->DropDownPopup()->IsOpen());
    EXPECT_EQ(closes, 1);
}

TEST_F(BitmapComboTest, TheFaceShowsACheckerboardUnlessTheThumbIsOff) {
    Entries(2);
    combo->SetItemIndex(0);
    TvxBitmap face(120, 22);
    // Starts fully transparent, so a pixel with a non-zero alpha later on is one that PaintFace
    // drew.
    face.Clear(0);
    combo->PaintFace(face.Canvas(), {0, 0, 120, 22});
    // The square at column 1 row 0 is grey, its neighbours white; the frame is black.
    EXPECT_EQ(face.Pixels(10, 5) & 0xFFFFFF, 0xD3D3D3u);
    EXPECT_EQ(face.Pixels(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    // Column 1 of row 1 is white where the same column of row 0 is grey, which shows that the
    // colours alternate downwards as well as across.
    EXPECT_EQ(face.Pixels(10, 10) & 0xFFFFFF, 0xFFFFFFu);

    int thumbs = 0;
    // The handler is in place before the thumb is turned off, so a count of 0 shows that PaintFace
    // skips the call and not that nobody was listening.
    combo->SetOnPaintThumb([&](TObject* Sender, TvxCanvas*, const TvxRect&) {
        EXPECT_EQ(Sender, combo);
        ++thumbs;
    });
    combo->SetShowThumb(false);
    face.Clear(0);
    combo->PaintFace(face.Canvas(), {0, 0, 120, 22});
    EXPECT_EQ(face.Pixels(10, 5) >> 24, 0u) << "no checkerboard";
    EXPECT_EQ(thumbs, 0);
    // The text now starts 7.5 right of the inset edge (2.5): some ink right of 10, none left of it.
    bool inkLeft = false, inkRight = false;
    // Looks at the whole bitmap and splits it at x = 10, which is 2.5 + 7.5. Nothing drawn to the
    // left also means that the thumb's frame is gone with its squares.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 120; ++x)
            if (face.Pixels(x, y) >> 24) (x < 10 ? inkLeft : inkRight) = true;
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkRight);
}

} // namespace
} // namespace zf
