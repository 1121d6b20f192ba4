// The gallery of controls rendered off-screen in its normal, hovered and pressed states matches its reviewed
// pictures; and the contract between the controls and the parts of their built-in styles.
#include <gtest/gtest.h>

#include <string>

#include "testkit/reference_png.h"
#include "vector/controls/small_kit_controls.h"
#include "vector/controls/popups.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/splitter.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/tests/gallery.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using testing::TGallery;
using testing::TTestScene;

// The shared gallery is painted into a 320 x 200 bitmap and compared with stored pictures, with
// single pixels checked as well. Time stands still except in Advance, so the state animations
// reach the same point on each run. A test changes the mouse state, advances the clock, paints,
// and then reads the bitmap. A separate contract test makes controls one by one and looks up the
// named parts in their built-in styles.
class GalleryRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartControlsKit(); }
    uint64_t now = 1'000'000;
    // Declared before the scene, which is built on this bitmap: members are made in order and
    // destroyed in reverse, so the bitmap outlives the scene.
    Owned<TvxBitmap> shot = MakeOwned<TvxBitmap>(320, 200);
    TTestScene scene{shot.get()};
    // Made while the fixture is being constructed, which works because SetUpTestSuite has already
    // started the kit.
    TGallery g = testing::MakeGallery();

    void SetUp() override {
        // The test clock goes in before the styles are applied, so their animations start on test
        // time.
        SetTimerClock([this] { return now; });
        scene.AddObject(g.Root);
        testing::StyleGallery(g);
        // The styles' state animations settle (an unchecked radio button's mark fades out).
        Advance(200);
    }
    void TearDown() override {
        // The root leaves the scene before it is freed. The clock is reset last; its function
        // captures this fixture and must not outlive it.
        scene.RemoveObject(g.Root);
        g.Root->Free();
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    // Time moves in steps of 10 with the timers run after each, so 200 gives 20 steps. Pass a
    // multiple of 10: the count is unsigned and the loop ends only at exactly zero.
    void Advance(uint64_t ms) {
        for (; ms > 0; ms -= 10) {
            now += 10;
            ProcessTimers();
        }
    }
    ::testing::AssertionResult Matches(const char* name) {
        // Painting comes first, so after a call the bitmap also holds the current state for the
        // pixel checks that follow.
        testing::PaintScene(scene);
        return testkit::MatchesReferencePng(shot->Bits(), 320, 200, 320 * 4,
                                            std::string(ZF_TEST_DATA) + "/" + name, 8);
    }
    // The button is at (10, 30) and 90 x 24, so this point is 45 across and 5 down, in the upper
    // part of its face. It reads the last painted picture; paint before calling it.
    TvxColor ButtonFill() { return shot->Pixels(55, 35); }
};

TEST_F(GalleryRenderTest, NormalState) {
    EXPECT_TRUE(Matches("gallery_normal.png"));
    EXPECT_EQ(shot->Pixels(300, 5), 0xFF3A3A3Au) << "the background shows where no control is";
    // The checked mark in the check box's own colour, the colour button's fill, the progress indicator.
    const TvxPoint mark = g.Check->LocalToAbsolute({10, 9.5f});
    const TvxColor markPixel = shot->Pixels(static_cast<int>(mark.X), static_cast<int>(mark.Y));
    // Shifting by 16 picks the red byte out of the ARGB value.
    EXPECT_GT((markPixel >> 16) & 0xFF, 0xC0u) << testkit::ArgbText(markPixel);
    // The centre of the colour button: 144 + 60 / 2 and 30 + 24 / 2.
    EXPECT_EQ(shot->Pixels(174, 42), 0xFF2F80EDu) << testkit::ArgbText(shot->Pixels(174, 42));
    // The bar starts at (10, 152), so this is 20 in from its left end and halfway down its 16
    // pixels.
    const TvxColor progress = shot->Pixels(30, 160);
    EXPECT_GT((progress >> 16) & 0xFF, 0xE0u) << "orange indicator: " << testkit::ArgbText(progress);
}

TEST_F(GalleryRenderTest, HoveredButtonBrightens) {
    testing::PaintScene(scene);
    // Read now, because Matches paints over the same bitmap later.
    const TvxColor before = ButtonFill();
    // MouseEnter is called directly on the button, so the scene's mouse position is set to match:
    // (45, 12) is the button's centre, (55, 42) in the scene.
    scene.MousePos = g.Button->LocalToAbsolute({45, 12});
    g.Button->MouseEnter();
    Advance(200);
    EXPECT_TRUE(Matches("gallery_hovered.png"));
    // Compares the lowest byte, blue: a fill of 0x60 before must be at least 0x70 when hovered.
    EXPECT_GE(ButtonFill() & 0xFF, (before & 0xFF) + 0x10) << testkit::ArgbText(before) << " -> "
                                                            << testkit::ArgbText(ButtonFill());
}

TEST_F(GalleryRenderTest, PressedButtonDarkens) {
    scene.MousePos = g.Button->LocalToAbsolute({45, 12});
    g.Button->MouseEnter();
    Advance(200);
    testing::PaintScene(scene);
    // The base for the comparison is the hovered fill, not the normal one, because a press follows
    // a hover.
    const TvxColor hovered = ButtonFill();
    g.Button->MouseDown(mbLeft, {ssLeft}, 45, 12);
    Advance(200);
    EXPECT_TRUE(Matches("gallery_pressed.png"));
    EXPECT_LT(ButtonFill() & 0xFF, (hovered & 0xFF) - 0x10) << testkit::ArgbText(hovered) << " -> "
                                                             << testkit::ArgbText(ButtonFill());
    // Ends the press, so the button is not torn down while held.
    g.Button->MouseUp(mbLeft, {}, 45, 12);
}

// Which part of its built-in style each control takes, and of which class the part must be.
TEST(StyleContract, ControlsFindTheirPartsInTheBuiltInStyle) {
    // This test has no fixture, so it starts the kit itself.
    testing::StartControlsKit();
    testing::TTestScene scene(400, 300);
    // Expected may be an ancestor of the part's real class, since the check uses InheritsFrom; the
    // colour button's "fill" need only be some TvxShape.
    struct Case {
        TClass Control;
        const char* Part;
        TClass Expected;
    } cases[] = {
        {TvxLabel::StaticClass(), "text", TvxText::StaticClass()},
        {TvxValueLabel::StaticClass(), "text", TvxText::StaticClass()},
        {TvxButton::StaticClass(), "background", TvxRectangle::StaticClass()},
        {TvxButton::StaticClass(), "text", TvxText::StaticClass()},
        {TvxCornerButton::StaticClass(), "background", TvxRectangle::StaticClass()},
        {TvxCircleButton::StaticClass(), "text", TvxText::StaticClass()},
        {TvxTrackBar::StaticClass(), "thumb", TvxThumb::StaticClass()},
        {TvxTrackBar::StaticClass(), "background", TvxRoundRect::StaticClass()},
        {TvxTrack::StaticClass(), "thumb", TvxThumb::StaticClass()},
        {TvxScrollBar::StaticClass(), "htrack", TvxTrack::StaticClass()},
        {TvxScrollBar::StaticClass(), "vtrack", TvxTrack::StaticClass()},
        {TvxScrollBar::StaticClass(), "leftbutton", TvxSpeedButton::StaticClass()},
        {TvxScrollBar::StaticClass(), "bottombutton", TvxSpeedButton::StaticClass()},
        {TvxSmallScrollBar::StaticClass(), "htrack", TvxTrack::StaticClass()},
        {TvxCheckBox::StaticClass(), "background", TvxRectangle::StaticClass()},
        {TvxCheckBox::StaticClass(), "checkmark", TvxPath::StaticClass()},
        {TvxPathCheckBox::StaticClass(), "checkmark", TvxPath::StaticClass()},
        {TvxRadioButton::StaticClass(), "checkmark", TvxEllipse::StaticClass()},
        {TvxScrollBox::StaticClass(), "content", TvxLayout::StaticClass()},
        {TvxScrollBox::StaticClass(), "vscrollbar", TvxScrollBar::StaticClass()},
        {TvxScrollBox::StaticClass(), "hsmallscrollbar", TvxSmallScrollBar::StaticClass()},
        {TvxFramedScrollBox::StaticClass(), "content", TvxLayout::StaticClass()},
        {TvxProgressBar::StaticClass(), "hindicator", TvxRectangle::StaticClass()},
        {TvxProgressBar::StaticClass(), "vtrack", TvxRectangle::StaticClass()},
        {TvxAngleButton::StaticClass(), "tick", TvxLayout::StaticClass()},
        {TvxAngleButton::StaticClass(), "tracktext", TvxText::StaticClass()},
        {TvxColorButton::StaticClass(), "fill", TvxShape::StaticClass()},
        {TvxGroupBox::StaticClass(), "text", TvxText::StaticClass()},
        {TvxSplitter::StaticClass(), "grip", TvxEllipse::StaticClass()},
        {TvxDropTarget::StaticClass(), "text", TvxText::StaticClass()},
        {TvxHudButton::StaticClass(), "text", TvxText::StaticClass()},
        {TvxHudTrackBar::StaticClass(), "thumb", TvxThumb::StaticClass()},
        {TvxHudCheckBox::StaticClass(), "checkmark", TvxPath::StaticClass()},
    };
    for (const Case& c : cases) {
        // Made without an owner, so the Owned pointer frees it at the end of each pass.
        Owned<TvxControl> control(static_cast<TvxControl*>(CreateInstance(c.Control, nullptr)));
        scene.AddObject(control.get());
        // Must come before the lookup, which searches the style applied here.
        control->ApplyResource();
        TvxObject* part = control->FindResource(c.Part);
        ASSERT_NE(part, nullptr) << c.Control->ClassName << " " << c.Part;
        EXPECT_TRUE(part->InheritsFrom(c.Expected))
            << c.Control->ClassName << " " << c.Part << " is a " << part->ClassName();
        // Taken out while it still exists; the Owned pointer frees it right after this.
        scene.RemoveObject(control.get());
    }
}

} // namespace
} // namespace zf
