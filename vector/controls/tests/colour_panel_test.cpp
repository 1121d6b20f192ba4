// The colour panel and the combo colour box: the colour text through the square and the two bars, one change
// per colour, the linked colour box, text that is no colour, the drop-down and the data value.
#include <gtest/gtest.h>

#include "vector/controls/colour_chooser.h"
#include "vector/controls/colour_panel.h"
#include "vector/controls/colour_tracks.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/core/color.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Exercises a colour panel and a drop-down colour box, both of which take and give their colour as
// "#AARRGGBB" text. A colour set on the panel spreads to its square, its bars and a linked box,
// and a moved bar sends the change back up to the panel. The combo does the same between its
// colour, its hex text box and its swatch box. Change handlers count into locals of the test, so a
// count shows whether one action was reported once, several times or not at all.
class ColourPanelTest : public ControlsTest {};

TEST_F(ColourPanelTest, NewPanelIsOpaqueWhite) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    EXPECT_EQ(panel->Color(), "#FFFFFFFF");
    EXPECT_FLOAT_EQ(panel->ColorQuad()->Lum(), 1) << "the marker at the top";
    // White is luminance 1 with no saturation, and its hue is taken as 0, which is where the hue
    // bar must stand. The alpha bar counts in bytes, so opaque is 255 and not 1.
    EXPECT_FLOAT_EQ(panel->HueTrack()->Value(), 0);
    EXPECT_FLOAT_EQ(panel->AlphaTrack()->Value(), 255);
    EXPECT_EQ(panel->HueTrack()->Orientation(), vxVertical);
    EXPECT_EQ(panel->AlphaTrack()->Align(), vaBottom);
    // Parts that are not stored stay out of the stream. The panel makes them itself, so streaming
    // them as well would give a loaded panel two sets.
    for (TvxObject* part : {static_cast<TvxObject*>(panel->AlphaTrack()), static_cast<TvxObject*>(panel->HueTrack()),
                            static_cast<TvxObject*>(panel->ColorQuad())})
        EXPECT_FALSE(part->Stored());
}

TEST_F(ColourPanelTest, ColourTextRoundTrips) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    // The list mixes pure primaries, a grey, both ends of alpha and an uneven colour. The text
    // must come back digit for digit, so a rounding error of one step in a single channel fails.
    for (const char* text : {"#FF00FF00", "#FFFF0000", "#FF0000FF", "#80FF0000", "#00000000", "#FF808080",
                             "#C0336699", "#FFFFFFFF"}) {
        panel->SetColor(text);
        EXPECT_EQ(panel->Color(), text);
    }
    panel->SetColor("red");
    EXPECT_EQ(panel->Color(), "#FFFF0000") << "keywords are colours too";
}

TEST_F(ColourPanelTest, SettingTheColourFiresOnChangeOnce) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    auto* box = Add<TvxColorBox>(200, 10, 30, 30);
    panel->SetColorBox(box);
    EXPECT_EQ(box->Color(), 0xFFFFFFFFu) << "linking hands over the colour";
    int changes = 0;
    panel->SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, panel);
        ++changes;
    });
    // One new colour moves the square and both bars, and each of them could report its own change;
    // the panel must turn that into a single event.
    panel->SetColor("#8033CC66");
    EXPECT_EQ(changes, 1) << "not once per child";
    EXPECT_EQ(box->Color(), 0x8033CC66u);
    // From here the change runs the other way, from a child bar up to the panel's text and event.
    panel->HueTrack()->SetValue(170);
    EXPECT_EQ(changes, 2) << "the hue bar moves the colour";
    EXPECT_NE(panel->Color(), "#8033CC66");
    panel->AlphaTrack()->SetValue(255);
    EXPECT_EQ(changes, 3);
    // Only the alpha digits are compared, since the hue move above has already altered the rest.
    EXPECT_EQ(panel->Color().substr(0, 3), "#FF");
}

TEST_F(ColourPanelTest, UnreadableTextKeepsTheColour) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    panel->SetColor("#FF123456");
    int changes = 0;
    panel->SetOnChange([&](TObject*) { ++changes; });
    // A hash without digits, letters outside hex, a word that is no colour name, and nine digits
    // where eight are the limit.
    for (const char* text : {"#", "#xyz", "abc", "#123456789"}) {
        panel->SetColor(text);
        EXPECT_EQ(panel->Color(), "#FF123456") << text;
    }
    EXPECT_EQ(changes, 0);
    // Fewer than eight digits are not padded to an opaque colour: FF is read as 0x000000FF, so
    // alpha, red and green are 0 and blue is 255.
    panel->SetColor("#FF");
    EXPECT_EQ(panel->Color(), "#000000FF") << "a short text is a number: blue of alpha 0";
}

TEST_F(ColourPanelTest, UseAlphaHidesTheBarAndKeepsTheAlpha) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    panel->SetColor("#80FF0000");
    panel->SetUseAlpha(false);
    EXPECT_FALSE(panel->AlphaTrack()->Visible());
    // The hidden bar still supplies the alpha, so hiding it must not turn 80 into FF.
    EXPECT_EQ(panel->Color(), "#80FF0000");
    panel->SetUseAlpha(true);
    EXPECT_TRUE(panel->AlphaTrack()->Visible());
}

TEST_F(ColourPanelTest, LinkedBoxIsForgottenWhenFreed) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    auto* box = Add<TvxColorBox>(200, 10, 30, 30);
    panel->SetColorBox(box);
    box->Free();
    // The panel holds the box without owning it, so it has to drop its pointer when the box goes;
    // otherwise the next colour would be written to freed memory.
    EXPECT_EQ(panel->ColorBox(), nullptr);
    panel->SetColor("#FF00FF00"); // must not reach the freed box (ASan)
}

TEST_F(ColourPanelTest, StreamedPanelKeepsItsColour) {
    auto* panel = Add<TvxColorPanel>(10, 10, 150, 150);
    panel->SetColor("#C0336699");
    Owned<TvxObject> copy(panel->Clone(nullptr));
    auto* cloned = dynamic_cast<TvxColorPanel*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->Color(), "#C0336699");
    // Had the parts been streamed too, the copy would hold them twice and count more children than
    // the source.
    EXPECT_EQ(cloned->ChildrenCount(), panel->ChildrenCount()) << "the parts are made, not streamed";
}

class ComboColourBoxTest : public ControlsTest {};

TEST_F(ComboColourBoxTest, DataInAndOut) {
    auto* combo = Add<TvxComboColorBox>(10, 10, 60, 22);
    int changes = 0;
    combo->SetOnChange([&](TObject*) { ++changes; });
    // The literal does not fit a signed 32-bit int. Widened to 64 bits it stays positive, and its
    // low 32 bits are the colour.
    combo->SetData(Variant(static_cast<int64_t>(0xFF00FF00)));
    EXPECT_EQ(combo->Color(), "#FF00FF00");
    EXPECT_EQ(combo->GetData().AsString(), "#FF00FF00");
    EXPECT_EQ(combo->HexTextBox()->Text(), "#FF00FF00") << "the text box follows";
    EXPECT_EQ(changes, 1);
    combo->SetData(Variant(static_cast<uint32_t>(0x80FF0000)));
    EXPECT_EQ(combo->Color(), "#80FF0000");
    combo->SetData(Variant(std::string("#FF0000FF")));
    EXPECT_EQ(combo->Color(), "#FF0000FF");
    combo->SetData(Variant(1.5));
    EXPECT_EQ(combo->Color(), "#FF0000FF") << "a float is ignored";
    // The swatch box still shows the blue set from the string, so the ignored float did not reach
    // it either.
    EXPECT_EQ(combo->ColorBox()->Color(), 0xFF0000FFu);
}

TEST_F(ComboColourBoxTest, TypedTextSetsTheColourOrKeepsIt) {
    auto* combo = Add<TvxComboColorBox>(10, 10, 60, 22);
    combo->SetColor("#FF00FF00");
    TvxTextBox* text = combo->HexTextBox();
    // The filter lets the hash and both cases of hex digits through, so a lone "#" can be typed
    // and has to be handled below.
    EXPECT_EQ(text->FilterChar(), "#0123456789abcdefABCDEF");
    text->SetText("#80FF0000");
    // The handler is called directly with the text box as sender, so the test needs neither focus
    // nor an Enter key.
    combo->DoTextChange(text);
    EXPECT_EQ(combo->Color(), "#80FF0000") << "half-transparent red";
    text->SetText("#");
    combo->DoTextChange(text);
    EXPECT_EQ(combo->Color(), "#80FF0000") << "a bare hash keeps the colour";
    // Without a hash the digits are read as decimal: 255 is 0x000000FF, blue with alpha 0. Read as
    // hex it would have been 0x255.
    text->SetText("255");
    combo->DoTextChange(text);
    EXPECT_EQ(combo->Color(), "#000000FF") << "a decimal number";
}

TEST_F(ComboColourBoxTest, DropDownOpensAndClosesThePopup) {
    auto* combo = Add<TvxComboColorBox>(10, 10, 60, 22);
    TvxPopup* popup = combo->Popup();
    popup->SetPopupMode(1);
    EXPECT_EQ(popup->Resource(), "combopopupstyle");
    combo->DropDown();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->StaysOpen()) << "the next click elsewhere closes it";
    combo->DropDown();
    EXPECT_FALSE(popup->IsOpen()) << "a second drop-down only closes";
    // Opened a third time so that the focus loss below has an open popup to close.
    combo->DropDown();
    ASSERT_TRUE(popup->IsOpen());
    combo->KillFocus();
    EXPECT_FALSE(popup->IsOpen()) << "losing the focus closes it";
    auto* hud = Add<TvxHudComboColorBox>(100, 10, 60, 22);
    EXPECT_EQ(hud->Resource(), "hudcomboboxstyle");
    EXPECT_EQ(hud->Popup()->Resource(), "hudcombopopupstyle");
}

// The swatch: the colour over a checkerboard inside a black outline, painted into the style's content.
TEST_F(ComboColourBoxTest, SwatchShowsTheColour) {
    testing::TShotScene painted(120, 60);
    auto* combo = painted.Add<TvxComboColorBox>(10, 10, 60, 22);
    combo->SetColor("#FF00FF00");
    painted.Paint();
    TvxBitmap& shot = painted.Shot;
    // The content part keeps (2, 2, 23, 2); the swatch is 2.5 inside it.
    EXPECT_EQ(shot.Pixels(30, 21), 0xFF00FF00u);
    // The content part starts at 10 + 2 = 12 and the swatch 2.5 further in, at 14.5, so column 14
    // lies on its left outline. The mask leaves alpha out of the comparison.
    EXPECT_EQ(shot.Pixels(14, 21) & 0x00FFFFFF, 0u) << "the black outline";
    combo->SetColor("#00000000");
    painted.Paint();
    // Two pixels of one row, five columns apart, fall into neighbouring cells of the checkerboard.
    // Which of them is white is left open; the check below accepts either shade for the first.
    const TvxColor a = shot.Pixels(20, 17), b = shot.Pixels(25, 17);
    EXPECT_NE(a, b) << "a transparent colour shows the checkerboard";
    EXPECT_TRUE(a == 0xFFFFFFFFu || a == 0xFFD3D3D3u) << std::hex << a;
}

} // namespace
} // namespace zf
