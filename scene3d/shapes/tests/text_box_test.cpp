// The 3D text box in a windowless scene, measuring with the 2D kit's real canvas: typing, the caret and the
// selection by keys and mouse, word moves, read-only and password boxes, the change and typing events, and
// what a frame draws (through the recording canvas).
#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "scene3d/shapes/text_box.h"
#include "test_scene.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class DxTextBox : public ::testing::Test {
protected:
    void SetUp() override {
        FSavedCanvas = DefaultCanvasClass;
        FSavedFilter = DefaultFilterClass;
        VxKitInit();
        VxKitInitGdiPlus();
        box = new TdxTextBox3D(&scene);
        scene.AddRoot(box);
        box->OnTyping = [this](TObject*) { ++typings; };
        box->OnChange = [this](TObject*) { ++changes; };
    }
    void TearDown() override {
        DefaultCanvasClass = FSavedCanvas;
        DefaultFilterClass = FSavedFilter;
    }
    void Key(uint16_t key, TShiftState shift = {}, char32_t ch = 0) {
        char32_t c = ch;
        box->KeyDown(key, c, shift);
    }
    void Type(const std::u32string& text) {
        for (char32_t c : text) Key(0, {}, c);
    }

    TdxTestScene scene;
    TdxTextBox3D* box = nullptr;
    int typings = 0, changes = 0;
    TvxCanvasClass FSavedCanvas = nullptr;
    TClass FSavedFilter = nullptr;
};

TEST_F(DxTextBox, TypingMovesTheCaretAndReportsEachKey) {
    EXPECT_FLOAT_EQ(box->Width(), 10);
    EXPECT_FLOAT_EQ(box->Height(), 2);
    EXPECT_TRUE(box->CanFocused());
    box->SetFocus();
    Type(U"abc");
    EXPECT_EQ(box->Text(), "abc");
    EXPECT_EQ(box->CaretPosition(), 3);
    EXPECT_EQ(typings, 3);
    EXPECT_EQ(changes, 0);
    Key(13); // Enter reports the change
    EXPECT_EQ(changes, 1);
    // Backspace at the start changes nothing but is still a typing.
    Key(36);
    Key(8);
    EXPECT_EQ(box->Text(), "abc");
    EXPECT_EQ(typings, 4);
    Key(46); // Delete after the caret
    EXPECT_EQ(box->Text(), "bc");
    Key(35);
    Key(8);
    EXPECT_EQ(box->Text(), "b");
    EXPECT_EQ(box->CaretPosition(), 1);
    // Ctrl+Z swallows its character.
    Key(0, {ssCtrl}, U'z');
    EXPECT_EQ(box->Text(), "b");
    // Losing the focus reports the change once more; a fresh focus starts unmodified.
    scene.SetFocusedObject(nullptr);
    EXPECT_EQ(changes, 2);
    box->SetFocus();
    EXPECT_EQ(box->CaretPosition(), 1);
    scene.SetFocusedObject(nullptr);
    EXPECT_EQ(changes, 2);
}

TEST_F(DxTextBox, KeysSelectFromTheAnchorAndMoveByWords) {
    box->SetText("ab cd efgh");
    box->SetCaretPosition(5);
    Key(39, {ssShift});
    Key(39, {ssShift});
    EXPECT_EQ(box->SelStart(), 7);
    EXPECT_EQ(box->SelLength(), -2);
    EXPECT_EQ(box->SelMin(), 5);
    EXPECT_EQ(box->SelText(), " e");
    Key(37); // without Shift the selection goes
    EXPECT_EQ(box->SelLength(), 0);
    EXPECT_EQ(box->CaretPosition(), 6);

    box->SetText("ab cd");
    box->SetCaretPosition(0);
    Key(39, {ssCtrl});
    EXPECT_EQ(box->CaretPosition(), 3);
    Key(39, {ssCtrl});
    EXPECT_EQ(box->CaretPosition(), 5);
    Key(37, {ssCtrl});
    EXPECT_EQ(box->CaretPosition(), 3);
    Key(37, {ssCtrl});
    EXPECT_EQ(box->CaretPosition(), 0);

    // Typing over a selection replaces it; Delete clears one.
    Key(35, {ssShift});
    EXPECT_EQ(box->SelText(), "ab cd");
    Type(U"x");
    EXPECT_EQ(box->Text(), "x");
    box->SelectAll();
    EXPECT_EQ(box->SelText(), "x");
    Key(46);
    EXPECT_EQ(box->Text(), "");
}

TEST_F(DxTextBox, ReadOnlyBoxesKeepTheirText) {
    box->SetText("keep");
    box->SetReadOnly(true);
    box->SetCaretPosition(4);
    Type(U"more");
    Key(8);
    box->SelectAll();
    Key(46);
    EXPECT_EQ(box->Text(), "keep");
    EXPECT_EQ(box->SelText(), "keep"); // selecting still works
}

TEST_F(DxTextBox, TheMouseSetsTheCaretAndSelects) {
    box->SetText("abcdef");
    const float a = box->TextWidth(U"a"), ab = box->TextWidth(U"ab");
    ASSERT_GT(a, 0);
    // The nearer side of the character under the pointer.
    box->MouseDown2D(mbLeft, {}, a + (ab - a) * 0.4f, 0);
    EXPECT_EQ(box->CaretPosition(), 1);
    box->MouseUp2D(mbLeft, {}, 0, 0);
    box->MouseDown2D(mbLeft, {}, a + (ab - a) * 0.6f, 0);
    EXPECT_EQ(box->CaretPosition(), 2);
    // A drag beyond the right edge reaches the end.
    box->MouseMove2D({}, box->Width() + 1, 0);
    box->MouseUp2D(mbLeft, {}, 0, 0);
    EXPECT_EQ(box->SelText(), "cdef");

    // Password boxes measure one dot per character and put the caret by truncation.
    box->SetPassword(true);
    const float dot = box->CharWidth();
    box->MouseDown2D(mbLeft, {}, 2.5f * dot, 0);
    EXPECT_EQ(box->CaretPosition(), 2);
    box->MouseDown2D(mbLeft, {}, 50 * dot, 0);
    EXPECT_EQ(box->CaretPosition(), 6);
}

TEST_F(DxTextBox, ALongTextScrollsToKeepTheCaretInView) {
    box->SetText(std::string(200, 'w'));
    box->SetCaretPosition(200);
    EXPECT_GT(box->FirstVisibleChar(), 1);
    EXPECT_LE(box->GetCharX(200), box->Width());
    box->SetCaretPosition(0);
    EXPECT_EQ(box->FirstVisibleChar(), 1);
}

TEST_F(DxTextBox, AFrameDrawsTextSlabAndCaret) {
    TdxRecordingCanvas canvas;
    canvas.CreateFromWindow(nullptr, 200, 100, false, dxLowQuality);
    scene.CanvasObject = &canvas;
    box->SetText("Hi");
    box->SetFocus();
    box->BeforePaint();
    box->Render();
    const std::vector<std::string> names = canvas.Names();
    ASSERT_EQ(names, (std::vector<std::string>{"FillPolygon", "FillCube", "FillPolygon"}));
    EXPECT_EQ(canvas.Calls[1].Diffuse, 0xB0505050u); // the slab
    EXPECT_EQ(canvas.Calls[2].Diffuse, 0x802A8ADFu); // the caret, after the text
    // The caret stands after the text, a hundredth of the font size wide.
    EXPECT_NEAR(canvas.LastSize.X, box->Font()->Size() / 100, 1e-4f);
    EXPECT_NEAR(canvas.LastCenter.X, box->GetCharX(2) + box->Font()->Size() / 200, 1e-4f);
    canvas.Calls.clear();
    box->SetShowBackground(false);
    scene.SetFocusedObject(nullptr);
    box->Render();
    EXPECT_EQ(canvas.Names(), (std::vector<std::string>{"FillPolygon"}));
    scene.CanvasObject = nullptr;
}

} // namespace
} // namespace zf
