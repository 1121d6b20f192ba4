// The palette fan: where the cards stand and how they turn, selection and its closing up, the card's colour
// texts and the events they fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/palette_control.h"
#include "platform/lcl/menus.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Puts an empty palette into a scene and logs its selection and click events as text in one list,
// so that tests can check their order as well as their number. AddCards fills the fan and Angles
// reads how the cards are turned, in item order.
class PaletteControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    void SetUp() override {
        palette = Create<TvxMacPalette>();
        scene.AddObject(palette);
        // Tests read the angles right after a click, so the cards have to be in their final place
        // at once.
        palette->SetAnimateSelected(false);
        palette->SetOnSelectionChanged([this](TObject* sender) {
            EXPECT_EQ(sender, palette);
            events.push_back("selection");
        });
        // The sender here is the clicked card, not the palette as in the selection event, hence
        // the cast.
        palette->SetOnItemClick([this](TObject* sender) {
            events.push_back("click " + static_cast<TvxMacPaletteItem*>(sender)->ColorName());
        });
    }
    void TearDown() override {
        scene.RemoveObject(palette);
        palette->Free();
    }
    void AddCards(int n) {
        // The names c0, c1 and so on tell the cards apart in the event log; the colour is the same
        // for all.
        for (int i = 0; i < n; ++i) palette->AddItem("c" + std::to_string(i), "112233", nullptr);
        palette->RefreshContent();
    }
    std::vector<float> Angles() {
        std::vector<float> angles;
        for (int i = 0; i < palette->CountItems(); ++i) angles.push_back(palette->Items(i)->RotateAngle());
        return angles;
    }

    testing::TTestScene scene{400, 300};
    TvxMacPalette* palette = nullptr;
    std::vector<std::string> events;
};

TEST_F(PaletteControlTest, OneCardStandsCentredOnTheBaseLine) {
    EXPECT_EQ(palette->Width(), 340);
    EXPECT_EQ(palette->Height(), 190);
    AddCards(1);
    TvxMacPaletteItem* card = palette->Items(0);
    EXPECT_EQ(card->RotateAngle(), 0);
    // 0.75 of the palette height of 190. The width is 0.53 of that, 75.525, and X centres it: (340
    // - 75.525) / 2 = 132.2375.
    EXPECT_FLOAT_EQ(card->Height(), 142.5f);
    EXPECT_FLOAT_EQ(card->Width(), 75.525f);
    EXPECT_FLOAT_EQ(card->Position()->X(), 132.2375f);
    // The card's lower edge stands half a card width above the bottom of the palette: 190 -
    // 37.7625 - 142.5 = 9.7375.
    EXPECT_FLOAT_EQ(card->Position()->Y(), 9.7375f);
    EXPECT_EQ(card->RotateCenter()->X(), 0.5f);
    EXPECT_EQ(card->RotateCenter()->Y(), 0.9f);
    // The parts as fractions of the card.
    EXPECT_FLOAT_EQ(card->Swatch()->Width(), 0.75f * 75.525f);
    EXPECT_FLOAT_EQ(card->Swatch()->Position()->Y(), 0.175f * 142.5f);
    // The middle of the nail is at 0.9 of the height, the same as RotateCenter, so the card turns
    // about its nail.
    EXPECT_FLOAT_EQ(card->Nail()->Position()->Y() + card->Nail()->Height() / 2, 0.9f * 142.5f);
    EXPECT_FLOAT_EQ(card->xRadius(), 0.12f * 75.525f);
    // An index past the end or below zero gives null, so callers can probe without checking the
    // count first.
    EXPECT_EQ(palette->Items(1), nullptr);
    EXPECT_EQ(palette->Items(-1), nullptr);
}

TEST_F(PaletteControlTest, CardHeightByOpeningAngle) {
    AddCards(2);
    palette->SetWaiverAngleExpanded(40);
    // An opening of 40 gives 0.65 of the height of 190, and the lower edge then stands at 0.85 *
    // 190 = 161.5. The two cards take the ends of the opening, 20 to either side.
    EXPECT_FLOAT_EQ(palette->Items(0)->Height(), 123.5f);
    EXPECT_FLOAT_EQ(palette->Items(0)->Position()->Y() + 123.5f, 161.5f) << "base line 0.85 H";
    EXPECT_EQ(Angles(), (std::vector<float>{-20, 20}));
    palette->SetWaiverAngleExpanded(200);
    EXPECT_FLOAT_EQ(palette->Items(0)->Height(), 95) << "half the smaller side";
}

TEST_F(PaletteControlTest, SelectionClosesTheFanUpAroundTheCard) {
    AddCards(5);
    // Five cards share an opening of 120 and so have four gaps of 30.
    EXPECT_EQ(Angles(), (std::vector<float>{-60, -30, 0, 30, 60}));
    palette->Items(3)->Click();
    // The selected card stands upright at 0. The others on each side are pressed into the outer
    // eighth of the opening, 120 / 8 = 15, divided by their number: three cards on the left stand
    // 15 / 3 = 5 apart from -60, and the single one on the right stays at 60.
    EXPECT_EQ(Angles(), (std::vector<float>{-60, -55, -50, 0, 60}));
    EXPECT_EQ(palette->Selected(), palette->Items(3));
    EXPECT_FLOAT_EQ(palette->Items(3)->StrokeThickness(), 0.05f * palette->Items(3)->Width());
    // Even without AllowSelection a click selects and reports.
    EXPECT_EQ(events, (std::vector<std::string>{"selection", "click c3"}));
    // Writing Selected needs AllowSelection.
    palette->SetSelected(nullptr);
    EXPECT_EQ(palette->Selected(), palette->Items(3));
    palette->SetAllowSelection(true);
    palette->SetSelected(palette->Items(0));
    // The thick outline belongs to the selection, so the card that loses it goes back to a
    // thickness of 1.
    EXPECT_EQ(palette->Items(3)->StrokeThickness(), 1);
    EXPECT_EQ(Angles(), (std::vector<float>{0, 48.75f, 52.5f, 56.25f, 60})) << "four cards in the outer eighth, 3.75 apart";
    // A click on the background opens the fan again.
    palette->MouseUp(mbLeft, {}, 5, 5);
    EXPECT_EQ(palette->Selected(), nullptr);
    EXPECT_EQ(Angles(), (std::vector<float>{-60, -30, 0, 30, 60}));
}

TEST_F(PaletteControlTest, RemovingOrClearingDropsTheSelection) {
    AddCards(3);
    palette->Items(1)->Click();
    TvxMacPaletteItem* selected = palette->Selected();
    ASSERT_NE(selected, nullptr);
    // Freed directly, not through the palette, so the palette has to notice and drop both the card
    // and the selection. The local pointer must not be used after this.
    selected->Free();
    EXPECT_EQ(palette->Selected(), nullptr);
    EXPECT_EQ(palette->CountItems(), 2);
    palette->Items(0)->Click();
    // Drops the events of the click above, so the last check sees just what Clear raises: the
    // selection goes without an event.
    events.clear();
    palette->Clear();
    EXPECT_EQ(palette->CountItems(), 0);
    EXPECT_EQ(palette->Selected(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(PaletteControlTest, ColorValueTexts) {
    TvxMacPaletteItem* card = palette->AddItem("leaf", "", nullptr);
    int changes = 0;
    // Attached after AddItem, so the events counted start with the first write below.
    card->SetOnChange([&](TObject* sender) {
        EXPECT_EQ(sender, card);
        ++changes;
    });
    EXPECT_EQ(card->ColorValue(), "FFFFFF") << "an empty text is white";
    struct Case {
        std::string written, label, value;
        TvxColor swatch;
        int changes;
    };
    // One card runs through all the cases, so their order matters and changes is a running total.
    // Short text is filled with F on the left up to eight digits: ABC becomes FFFFFABC, of which
    // label and value show the last six.
    const Case cases[] = {
        {"#12ab34", "#12ab34", "12AB34", 0xFF12AB34, 1},
        {"12AB34", "#12AB34", "12AB34", 0xFF12AB34, 1}, // same colour text: no event
        {"#12ab34", "#12ab34", "12AB34", 0xFF12AB34, 2}, // letter case differs: fires again
        {"80102030", "#102030", "102030", 0x80102030, 3},
        {"#0011223344", "#223344", "223344", 0x11223344, 4}, // the last eight
        {"ABC", "#FFFABC", "FFFABC", 0xFFFFFABC, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        card->SetColorValue(c.written);
        EXPECT_EQ(card->ValueLabel()->Text(), c.label);
        EXPECT_EQ(card->ColorValue(), c.value);
        // The swatch keeps the alpha that was written, as in 0x80102030, while the card's Color,
        // checked below, forces it to 255.
        EXPECT_EQ(card->Swatch()->Fill()->SolidColor(), c.swatch);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(card->Color() >> 24, 0xFFu) << "always opaque";
    }
    // The alpha of 0x80 is replaced by 0xFF here too.
    card->SetColor(0x80FF0000);
    EXPECT_EQ(card->Color(), 0xFFFF0000u);
    EXPECT_EQ(card->GetHint(), "leaf (#FF0000)");
    EXPECT_TRUE(card->ShowHint());
}

TEST_F(PaletteControlTest, ItemPopupMenuReachesEveryCardAndIsForgottenWhenFreed) {
    AddCards(2);
    auto* menu = Create<TPopupMenu>(nullptr);
    palette->SetItemPopupMenu(menu);
    EXPECT_EQ(palette->Items(1)->PopupMenu(), menu);
    // The menu was made without an owner, so the test frees it. Palette and cards all hold a
    // pointer to it, and each must be cleared or it would dangle.
    menu->Free();
    EXPECT_EQ(palette->ItemPopupMenu(), nullptr);
    EXPECT_EQ(palette->Items(0)->PopupMenu(), nullptr);
}

TEST_F(PaletteControlTest, DesignerMakesANamedLightGreyCard) {
    // ItemClassCreate gets the class as a name, so the class is registered before it is asked for.
    RegisterClass(TvxMacPaletteItem::StaticClass());
    EXPECT_EQ(palette->ItemClass(), "TvxMacPaletteItem");
    bool flag = false;
    TvxObject* made = palette->ItemClassCreate(palette->ItemClass(), palette, flag);
    auto* card = dynamic_cast<TvxMacPaletteItem*>(made);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ColorName(), "my color");
    EXPECT_EQ(card->ColorValue(), "E0E0E0");
    // The new card already belongs to the palette, with no AddItem call.
    EXPECT_EQ(palette->CountItems(), 1);
    // The height for a single card, 0.75 * 190, reached without a call to RefreshContent from the
    // test.
    EXPECT_FLOAT_EQ(card->Height(), 142.5f) << "laid out with the fan";
}

} // namespace
} // namespace zf
