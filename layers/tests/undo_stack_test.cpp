#include <gtest/gtest.h>

#include <string>

#include "layers/layer_lists.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/undo_stack.h"

namespace zf {
namespace {

// A stack whose merge window runs on a clock and a mouse button the test moves.
struct ClockedStack {
    double now = 1000;
    bool button = false;
    Owned<TvxLayeredImageStack> stack = MakeOwned<TvxLayeredImageStack>();
    ClockedStack() {
        stack->SetClock([this] { return now; });
        stack->SetButtonDown([this] { return button; });
        stack->SetSize(20);
        stack->SetAlwaysAdd({vxLayerMask, vxLayerText, vxLayerPath, vxLayerVector, vxLayerPreset,
                             vxLayeredImageRotateLeft, vxLayeredImageRotateRight});
        stack->SetNeverAdd({vxLayerNone, vxLayerApplyMask});
    }
};

class UndoStack : public testkit::LayersTest {};

TEST_F(UndoStack, KeepsTheTwentyNewestEntries) {
    ClockedStack s;
    TObject a;
    for (int i = 0; i < 25; ++i) {
        s.now += 1000; // every change after the window closed
        EXPECT_TRUE(s.stack->InsertObject(0, "state " + std::to_string(i), &a, vxLayerPosition, 1));
    }
    ASSERT_EQ(s.stack->Count(), 20);
    EXPECT_EQ(s.stack->Strings(0), "state 24");
    EXPECT_EQ(s.stack->Strings(19), "state 5");
    EXPECT_EQ(s.stack->Level(), 0);
}

TEST_F(UndoStack, LikeChangesMergeWhileTheWindowIsOpen) {
    ClockedStack s;
    TObject a, b;
    s.stack->InsertObject(0, "p1", &a, vxLayerPosition, 1);
    s.now += 500;
    EXPECT_FALSE(s.stack->InsertObject(0, "p2", &a, vxLayerPosition, 1)); // merged: entry 0 takes the state
    EXPECT_EQ(s.stack->Count(), 1);
    EXPECT_EQ(s.stack->Strings(0), "p2");
    // Held down, the window outlasts 800 ms.
    s.button = true;
    s.now += 2000;
    EXPECT_FALSE(s.stack->InsertObject(0, "p3", &a, vxLayerPosition, 1));
    EXPECT_EQ(s.stack->Count(), 1);
    // Another layer or another action never merges.
    EXPECT_TRUE(s.stack->InsertObject(0, "b1", &b, vxLayerPosition, 1));
    EXPECT_TRUE(s.stack->InsertObject(0, "b2", &b, vxLayerOpacity, 1));
    // Released and past the window: a new entry.
    s.button = false;
    s.now += 900;
    EXPECT_TRUE(s.stack->InsertObject(0, "b3", &b, vxLayerOpacity, 1));
    EXPECT_EQ(s.stack->Count(), 4);
}

TEST_F(UndoStack, SomeActionsNeverMergeAndSomeAreNeverRecorded) {
    for (TvxLayerAction action : {vxLayerText, vxLayerPath, vxLayerVector, vxLayerPreset, vxLayerMask,
                                  vxLayeredImageRotateLeft, vxLayeredImageRotateRight}) {
        SCOPED_TRACE(action);
        ClockedStack s;
        TObject a;
        s.button = true;
        EXPECT_TRUE(s.stack->InsertObject(0, "1", &a, action, 1));
        EXPECT_TRUE(s.stack->InsertObject(0, "2", &a, action, 1));
        EXPECT_EQ(s.stack->Count(), 2);
    }
    ClockedStack s;
    TObject a;
    EXPECT_FALSE(s.stack->InsertObject(0, "x", &a, vxLayerApplyMask, 1));
    EXPECT_FALSE(s.stack->InsertObject(0, "x", &a, vxLayerNone, 1));
    EXPECT_FALSE(s.stack->InsertObject(0, "", &a, vxLayerOpacity, 1));
    EXPECT_EQ(s.stack->Count(), 0);
    EXPECT_EQ(s.stack->Actions(5), vxLayerNone);
    EXPECT_EQ(s.stack->Scales(-1), 0);
}

using testkit::History;

TEST_F(UndoStack, UndoingACreationDeletesTheLayerAndRedoBringsItBack) {
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("Hello");
    const std::string guid = layer->GUID();
    ASSERT_EQ(h.history.Stack()->Count(), 1);
    EXPECT_EQ(h.history.Stack()->Actions(0), vxLayerCreate);
    EXPECT_TRUE(h.history.CanUndo());
    EXPECT_EQ(h.history.UndoAction(), "Add"); // the only entry is a step to undo like any other

    h.history.Undo();
    EXPECT_EQ(h.layers.Count(), 0);
    EXPECT_EQ(h.history.Stack()->Count(), 1); // deleting while undoing records nothing
    EXPECT_TRUE(h.history.CanRedo());
    EXPECT_EQ(h.history.RedoAction(), "Add");

    h.history.Redo();
    ASSERT_EQ(h.layers.Count(), 1);
    auto* back = dynamic_cast<TvxTextLayer*>(h.layers.Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GUID(), guid);
    EXPECT_EQ(back->Text(), "Hello");
    EXPECT_FALSE(h.history.IsUndoing());
}

TEST_F(UndoStack, UndoRestoresEarlierValuesOfTheSameLayer) {
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("One");
    h.Later();
    layer->SetText("Two");
    h.Later();
    layer->SetText("Three");
    ASSERT_EQ(h.history.Stack()->Count(), 3);
    EXPECT_EQ(h.history.UndoAction(), "Text");
    // Entries hold the layer whole: an undo restores every value by GUID, in place.
    layer->BeginUpdate();
    layer->SetOpacity(0.3f);
    layer->EndUpdate();
    h.Later();
    layer->SetText("Four");
    // Each undo steps back to the state before the latest change: first the lowered opacity, then the
    // full opacity of the layer as it was before.
    h.history.Undo();
    EXPECT_EQ(h.layers.Count(), 1);
    EXPECT_EQ(h.layers.Items(0), layer);
    EXPECT_EQ(layer->Opacity(), 0.3f);
    EXPECT_EQ(layer->Text(), "Three");
    h.history.Undo();
    EXPECT_EQ(layer->Opacity(), 1.0f);
    EXPECT_EQ(layer->Text(), "Three");
    EXPECT_EQ(h.layers.Items(0), layer);

    // After the two undos a new change drops the undone entries.
    const int count = h.history.Stack()->Count();
    h.Later();
    layer->SetText("Five");
    EXPECT_FALSE(h.history.CanRedo());
    EXPECT_EQ(h.history.Stack()->Count(), count - 2 + 1);
}

TEST_F(UndoStack, DeletingALayerForgetsItInEveryEntry) {
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("A");
    h.Later();
    layer->SetText("B");
    h.Later();
    h.layers.DeleteLayer(layer);
    ASSERT_EQ(h.history.Stack()->Count(), 3);
    EXPECT_EQ(h.history.Stack()->Actions(0), vxLayerDelete);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.history.Stack()->Objects(i), nullptr) << i;
    // Undoing the deletion reads the whole layer back; redoing it deletes it again.
    h.history.Undo();
    ASSERT_EQ(h.layers.Count(), 1);
    auto* back = dynamic_cast<TvxTextLayer*>(h.layers.Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Text(), "B");
    h.history.Redo();
    EXPECT_EQ(h.layers.Count(), 0);
}

TEST_F(UndoStack, RestoredLayersFollowTheDrawingScale) {
    // Recorded at drawing scale 1, undone while the picture is drawn at 2: the layer comes back at twice
    // the recorded size.
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("A");
    layer->SetBounds(10, 10, 100, 50);
    h.Later();
    layer->SetText("B");
    h.Later();
    layer->SetText("C");
    h.layers.SetBitmapScale(2);
    h.history.Undo();
    EXPECT_EQ(layer->Scale(), 2);
    EXPECT_EQ(layer->Width(), 200);
}

TEST_F(UndoStack, QueryVetoesAndClearEmptiesTheStack) {
    History h;
    h.history.SetOnUndoQuery([](TObject*, TvxLayerAction a, bool& can) { can = a != vxLayerCreate; });
    TvxTextLayer* layer = h.layers.AddTextLayer("A");
    EXPECT_EQ(h.history.Stack()->Count(), 0);
    layer->SetText("B");
    EXPECT_EQ(h.history.Stack()->Count(), 1);
    h.layers.Clear();
    EXPECT_EQ(h.history.Stack()->Count(), 0);
    EXPECT_EQ(h.history.Stack()->Level(), -1);
    h.history.SetAllowUndo(false);
    h.layers.AddTextLayer("C")->SetText("D");
    EXPECT_EQ(h.history.Stack()->Count(), 0);
}

TEST_F(UndoStack, ActionTextsNameTheirEffect) {
    struct Case {
        TvxLayerAction action;
        const char* text;
    } cases[] = {{vxLayerNone, ""},           {vxLayerSkew, ""},
                 {vxLayerOverlayBlend, "Overlay"}, {vxLayerStrokePosition, "Stroke"},
                 {vxLayerBevelSize, "Bevel"},     {vxLayerGlowColor, "Glow"},
                 {vxLayerShadowSize, "Shadow"},   {vxLayerFXOpacity, "Opacity"},
                 {vxLayerFillOpacity, "Fill"},    {vxLayerSendToBack, "Order"},
                 {vxLayerFontStyle, "Font"},      {vxLayeredImageRotateRight, "Rotate Right"}};
    for (const Case& c : cases) EXPECT_EQ(ActionText(c.action), c.text) << int(c.action);
}

} // namespace
} // namespace zf
