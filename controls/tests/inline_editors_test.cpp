// The editors with a fading frame: the frame at rest, hovered and focused with every part (background,
// buttons, arrow), the hover of a focused editor, a style without the expected background, the lock that
// keeps the focus away, and the combo's grey italic prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/inline_editors.h"
#include "controls/tests/fading_look.h"
#include "platform/lcl/keys.h"
#include "vector/core/font.h"
#include "vector/scene/path_object.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

// Follows the opacity of an editor's frame while real mouse, focus and key events pass through the
// scene. The frame is 0 at rest, 0.3 under the pointer and 1 with the focus, and its parts
// normally move together with the background. HideWhenExit has to be set before ApplyResource,
// which gives the frame its resting look. The last test swaps in a canvas that records text, to
// check the prompt of an empty combo.
class InlineEditorsTest : public testing::FadingLookTest {};

// Background first, then the other parts.
template <class E> std::vector<float> FrameLook(E* e) {
    std::vector<float> out{e->FrameBackground()->Opacity()};
    for (TvxVisualObject* part : e->FrameParts()) out.push_back(part->Opacity());
    return out;
}

TEST_F(InlineEditorsTest, SpinBoxFrameRestsHiddenShowsOnHoverAndFocusAndHidesWhenLeft) {
    auto* spin = AddHiding<TvxMacSpinBox>(20, 20, 120, 22, true);
    // Added without the recording handler, so its own changes don't mix into the reported values.
    auto* other = Add<TvxMacSpinBox>(20, 100, 120, 22);
    ASSERT_NE(spin->FrameBackground(), nullptr);
    ASSERT_EQ(spin->FrameParts().size(), 2u); // minus and plus
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{0, 0, 0}));
    HoverAt(80, 31);
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{0.3f, 0.3f, 0.3f}));
    PressAt(80, 31);
    ASSERT_TRUE(spin->IsFocused());
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{1, 1, 1}));
    HoverAway();
    HoverAt(80, 31); // hovering a focused editor changes nothing
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{1, 1, 1}));
    HoverAway();
    // The pointer is already away, so the loss of focus alone hides the frame.
    other->SetFocus();
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{0, 0, 0}));
    // Four changes and no more: the first 0 comes from applying the style, and hovering while
    // focused reports nothing.
    EXPECT_EQ(reported, (std::vector<float>{0, 0.3f, 1, 0}));
}

TEST_F(InlineEditorsTest, LeavingRestsTheButtonsAtTheHotDisplayOpacity) {
    // Built by hand, because the hot opacity has to be set before the style is applied and
    // AddHiding leaves no room for that.
    auto* spin = Create<TvxMacSpinBox>(root);
    root->AddObject(spin);
    spin->SetBounds(20, 20, 120, 22);
    spin->SetHotOpacity(0.5f);
    spin->SetHideWhenExit(true);
    spin->ApplyResource();
    // The background goes to 0 but the buttons rest at 0.5, both at the start and after the
    // pointer has come and gone.
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{0, 0.5f, 0.5f}));
    HoverAt(80, 31);
    HoverAway();
    EXPECT_EQ(FrameLook(spin), (std::vector<float>{0, 0.5f, 0.5f}));
}

TEST_F(InlineEditorsTest, NumberAndComboFadeTheirOwnParts) {
    auto* number = AddHiding<TvxMacNumberBox>(20, 20, 120, 22, true);
    auto* combo = AddHiding<TvxMacComboTextBox>(20, 60, 120, 22, true);
    EXPECT_TRUE(number->FrameParts().empty());
    ASSERT_EQ(combo->FrameParts().size(), 1u);
    EXPECT_EQ(combo->FrameParts()[0], combo->ArrowPart());
    EXPECT_EQ(FrameLook(number), (std::vector<float>{0}));
    EXPECT_EQ(FrameLook(combo), (std::vector<float>{0, 0}));
    HoverAt(80, 71);
    EXPECT_EQ(FrameLook(combo), (std::vector<float>{0.3f, 0.3f}));
    combo->SetFocus();
    EXPECT_EQ(FrameLook(combo), (std::vector<float>{1, 1}));
    // The pointer is still over the combo, yet losing the focus takes its frame to 0 and not back
    // to the hover look.
    number->SetFocus();
    EXPECT_EQ(FrameLook(combo), (std::vector<float>{0, 0}));
    EXPECT_EQ(FrameLook(number), (std::vector<float>{1}));
}

TEST_F(InlineEditorsTest, WithoutHideWhenExitOrTheExpectedBackgroundTheFrameStays) {
    auto* framed = AddHiding<TvxMacSpinBox>(20, 20, 120, 22, false);
    // The style's own opacity is the reference. Hover, focus and their loss must all leave it
    // alone, and nothing may be reported.
    const float background = framed->FrameBackground()->Opacity();
    HoverAt(80, 31);
    framed->SetFocus();
    HoverAway();
    scene.SetFocused(nullptr);
    EXPECT_FLOAT_EQ(framed->FrameBackground()->Opacity(), background);

    // A style whose background is of another class (an ellipse): nothing is taken, nothing fades.
    auto* odd = Create<TvxMacNumberBox>(root);
    root->AddObject(odd);
    odd->SetBounds(20, 60, 120, 22);
    odd->SetResource("circlebuttonstyle");
    odd->SetHideWhenExit(true);
    odd->ApplyResource();
    // The style does have a background, so the null below comes from its class and not from a
    // missing resource.
    ASSERT_NE(odd->FindResource("background"), nullptr);
    EXPECT_EQ(odd->FrameBackground(), nullptr);
    const float before = odd->FindResource("background")->Visual()->Opacity();
    HoverAt(80, 71);
    odd->SetFocus();
    // With no frame background taken, the resource itself is read, to show that hover and focus
    // didn't touch it either.
    EXPECT_FLOAT_EQ(odd->FindResource("background")->Visual()->Opacity(), before);
    EXPECT_TRUE(reported.empty());
}

TEST_F(InlineEditorsTest, LockedNumberBoxTakesNoFocusByClickOrTab) {
    auto* number = AddHiding<TvxMacNumberBox>(20, 20, 120, 22, true);
    number->SetCanEdit(false);
    EXPECT_TRUE(number->Locked());
    PressAt(80, 31);
    EXPECT_FALSE(number->IsFocused());
    scene.KeyDown(VK_TAB);
    EXPECT_FALSE(number->IsFocused());
    // The typed digit must not arrive: the text stays "0". The pointer still rests on the editor
    // here, so a locked one doesn't show the hover frame either.
    scene.KeyDown('7', U'7');
    EXPECT_EQ(number->Text(), "0");
    EXPECT_EQ(FrameLook(number), (std::vector<float>{0}));
}

// Keeps each text drawn with its colour, font style, rectangle and opacity.
class TPromptCanvas : public testing::TRecordingSceneCanvas {
public:
    TPromptCanvas() : TRecordingSceneCanvas(400, 300) {}
    struct Drawn {
        std::string Text, Color;
        TvxFontStyle Style;
        TvxRect Rect;
        float Opacity;
        bool WordWrap;
    };
    std::vector<Drawn> Texts;
    void FillText(const TvxRect& r, const TvxRect& c, const std::string& text, bool w, float o, TvxTextAlign a,
                  TvxTextAlign v) override {
        // Colour and font style are state of the canvas, not arguments, so they are copied at the
        // moment of drawing. The call is then passed on to the recording base.
        Texts.push_back({text, Fill()->Color(), Font()->Style(), r, o, w});
        TRecordingSceneCanvas::FillText(r, c, text, w, o, a, v);
    }
};

TEST_F(InlineEditorsTest, ComboShowsItsPromptInGreyItalicsOnlyWhileEmpty) {
    auto* combo = Add<TvxMacComboTextBox>(20, 60, 120, 22);
    combo->SetTextEmpty("Choose");
    Owned<TPromptCanvas> canvas = MakeOwned<TPromptCanvas>();
    auto prompts = [&] {
        canvas->Texts.clear();
        // The canvas is lent for one painting and taken back at once, so the combo keeps no
        // pointer to it.
        combo->SetTempCanvas(canvas.get());
        combo->PaintChildren();
        combo->SetTempCanvas(nullptr);
        std::vector<TPromptCanvas::Drawn> out;
        for (const auto& t : canvas->Texts)
            if (t.Text == "Choose") out.push_back(t);
        return out;
    };
    auto shown = prompts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Color, "#FFB4B4B4");
    EXPECT_EQ(shown[0].Style, vxFontItalic);
    // The rectangle is in the combo's own coordinates: its width of 120 moved right by 5 gives
    // 5..125.
    EXPECT_FLOAT_EQ(shown[0].Rect.Left, 5);
    EXPECT_FLOAT_EQ(shown[0].Rect.Right, 125);
    EXPECT_FLOAT_EQ(shown[0].Opacity, 0.5f);
    EXPECT_FALSE(shown[0].WordWrap);

    // The character needs the focus to reach the combo; once the text is "a", painting draws no
    // prompt.
    combo->SetFocus();
    scene.KeyDown('a', U'a');
    EXPECT_EQ(combo->Text(), "a");
    EXPECT_TRUE(prompts().empty());
}

} // namespace
} // namespace zf
