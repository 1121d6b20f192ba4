// Undo and redo bring back whole layers: every kind of layer and every change the control makes comes back
// to its full component text before the change and goes again to the text after it; each entry restores
// exactly its own layers; deleted layers come back under their GUID at their place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layers/balloon_layer.h"
#include "layers/balloon_presets.h"
#include "layers/balloon_shapes.h"
#include "layers/bitmap_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/mask_brush.h"
#include "layers/svg_reader.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/undo_stack.h"
#include "layers/vector_layer.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

// The drawing has no left-right symmetry: the red shape covers x 0 to 60 over the full height, the
// blue one x 60 to 100 down to y 40, and the corner below blue stays unpainted. The mirroring test
// depends on this, because a symmetric drawing would look the same after a flip.
const char* const kSquareSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g>"
                               "<path d='M0,0 H60 V100 H0 Z' fill='#FF0000'/>"
                               "<path d='M60,0 H100 V40 H60 Z' fill='#0000FF'/></g></svg>";
const char* const kOtherSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g>"
                              "<path d='M0,0 H100 L50,100 Z' fill='#00AA00'/></g></svg>";

using testkit::History;

// The line list is released when this function returns, so the layer has to take what it needs
// from it during SetSVG.
void SetSvg(TvxVectorLayer* layer, const char* text) {
    Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
    lines->SetText(text);
    layer->SetSVG(lines.get());
}

// One stroke of a 10-pixel brush across the layer's picture.
void Stroke(TvxLayer* layer, bool mask) {
    // The trace is built off to the side and handed over as a finished stroke. It is released on
    // return, so AddTrace must not rely on the pointer afterwards.
    Owned<TvxLayerBrushTrace> trace = MakeOwned<TvxLayerBrushTrace>();
    trace->Brush()->SetRadius(10);
    trace->Brush()->Fill()->SetSolidColor(0xFF000000);
    trace->SetIsMask(mask);
    // The trace works in the layer's pixel space: its bitmap gets the size of the layer's picture
    // and its update rectangle is the picture's rectangle. Callers therefore rule out layers with
    // an empty picture first.
    trace->Bitmap()->SetSize(layer->Bitmap()->Width(), layer->Bitmap()->Height());
    trace->UpdateRect()->SetRect(layer->BitmapRect());
    trace->BeginUpdate();
    // Eleven points, x = 0, 4, ... 40 at y 10. The step of 4 is smaller than the brush radius of
    // 10, so neighbouring dabs overlap into one line.
    for (float x = 0; x <= 40; x += 4) trace->AddPoint({x, 10});
    trace->EndUpdate();
    layer->BrushItems()->AddTrace(trace.get());
}

// The add function returns a layer that is already in the list. The name also becomes the suffix
// of the parameterized test's name, so it must be unique and consist of letters, digits or
// underscores.
struct Kind {
    const char* name;
    std::function<TvxLayer*(TvxLayers&)> add;
};

// The order matters: kChangesOfKind runs parallel to this table, and the test of deleted layers
// picks kinds by index, with 0 as the plain layer and 6 as the group. Insert a new kind in the
// middle and both have to follow.
const Kind kKinds[] = {
    {"plain",
     [](TvxLayers& l) {
         // This kind gets its picture by hand, pixels and rectangle, since there is no text, path
         // or drawing to render one from. The deletion test later looks for exactly this colour
         // and rectangle.
         TvxLayer* layer = l.AddLayer();
         layer->SetBounds(10, 10, 80, 60);
         layer->Bitmap()->SetSize(80, 60);
         layer->Bitmap()->Clear(0xFF2040C0);
         layer->SetBitmapRect({10, 10, 90, 70});
         return layer;
     }},
    {"text", [](TvxLayers& l) { return l.AddTextLayer("Hello"); }},
    {"balloon",
     [](TvxLayers& l) {
         // The balloon is given its path, text and bounds before it joins the list, so the list
         // first meets it complete.
         auto* balloon = Create<TvxBalloonLayer>(l.Owner());
         balloon->Path()->SetData(kBuiltInBalloonPath);
         balloon->SetText("Hi there");
         balloon->SetBounds(20, 20, 160, 120);
         l.Add(balloon);
         return balloon;
     }},
    {"path",
     [](TvxLayers& l) {
         TvxLayer* layer = l.AddPathLayer("M0,0 L50,0 L50,50 Z");
         layer->SetBounds(5, 5, 70, 70);
         return layer;
     }},
    {"vector",
     [](TvxLayers& l) {
         TvxLayer* layer = l.AddVectorLayer(kSquareSvg);
         layer->SetBounds(30, 30, 100, 100);
         return layer;
     }},
    {"bitmap",
     [](TvxLayers& l) {
         // The picture lives until the lambda returns, so the new layer cannot depend on this
         // object afterwards.
         auto picture = MakeOwned<TvxBitmap>(60, 40);
         picture->Clear(0xFFAA5500);
         return l.AddBitmapLayer(picture.get());
     }},
    {"group", [](TvxLayers& l) { return l.AddGroupLayer("Group"); }},
};

// The name is more than a label: the test compares it with "send to back" and "clear mask" to
// prepare the layer. Renaming one of those entries silently drops its preparation.
struct Change {
    const char* name;
    // False when the kind does not offer the change.
    std::function<bool(TvxLayer*, History&)> make;
};

// Gives null for a layer of another class, which is how the changes below find out whether a kind
// offers them.
template <class T> T* As(TvxLayer* layer) {
    return dynamic_cast<T*>(layer);
}

// An entry must alter the layer's text or its index and must be recorded as a single step;
// otherwise the test that walks this table fails. Each change runs on a new layer in a new
// history, so entries do not build on one another.
const Change kChanges[] = {
    {"position",
     [](TvxLayer* l, History&) {
         l->Position()->SetX(l->Position()->X() + 15);
         return true;
     }},
    {"size",
     [](TvxLayer* l, History& h) {
         // As the frame's release records a sizing drag.
         h.history.BeginDrag();
         // The bounds change between BeginDrag and EndDrag, and the step is then recorded
         // explicitly by RecordChange.
         l->SetBounds(l->Position()->X(), l->Position()->Y(), l->Width() + 20, l->Height() + 10);
         h.history.EndDrag();
         // RecordChange is passed just the layer, so the kind of action is set on the layer
         // beforehand.
         l->SetAction(vxLayerSize);
         h.history.RecordChange(l);
         return true;
     }},
    {"rotation",
     [](TvxLayer* l, History&) {
         l->SetRotateAngle(30);
         return true;
     }},
    {"opacity",
     [](TvxLayer* l, History&) {
         l->SetOpacity(0.4f);
         return true;
     }},
    {"blend",
     [](TvxLayer* l, History&) {
         l->SetBlendMode(vxBlendMultiply);
         return true;
     }},
    {"visibility",
     [](TvxLayer* l, History&) {
         l->SetVisible(false);
         return true;
     }},
    {"text",
     [](TvxLayer* l, History&) {
         if (auto* t = As<TvxTextLayer>(l)) t->SetText("Changed words");
         else if (auto* b = As<TvxBalloonLayer>(l)) {
             // Its callers bracket the text, whose end renders it.
             b->BeginUpdate();
             b->SetText("Changed words");
             b->EndUpdate();
         }
         else return false;
         return true;
     }},
    {"font",
     [](TvxLayer* l, History&) {
         if (auto* t = As<TvxTextLayer>(l)) t->Font()->SetSize(33);
         else if (auto* b = As<TvxBalloonLayer>(l)) b->Font()->SetSize(33);
         else return false;
         return true;
     }},
    {"fill",
     [](TvxLayer* l, History&) {
         if (auto* t = As<TvxTextLayer>(l)) t->Fill()->SetSolidColor(0xFF00FF00);
         else if (auto* p = As<TvxPathLayer>(l)) p->Fill()->SetSolidColor(0xFF00FF00);
         else return false;
         return true;
     }},
    {"stroke",
     [](TvxLayer* l, History&) {
         // This counts as a change only while a new layer's stroke starts out with another style.
         // Should solid become the default, the test would stop at "no change made".
         if (auto* t = As<TvxTextLayer>(l)) t->Stroke()->SetStyle(vxBrushSolid);
         else if (auto* p = As<TvxPathLayer>(l)) p->Stroke()->SetStyle(vxBrushSolid);
         else return false;
         return true;
     }},
    {"effects",
     [](TvxLayer* l, History&) {
         l->LayerFX()->SetShowShadow(true);
         return true;
     }},
    {"preset",
     [](TvxLayer* l, History&) {
         auto* b = As<TvxBalloonLayer>(l);
         if (!b) return false;
         TvxBalloonPresets presets;
         Owned<TvxBalloonPreset> preset(presets.AddPreset(nullptr));
         // Several unrelated values are set, font, overlay, stroke and font fill, so that loading
         // the preset alters many parts of the balloon which one undo must take back together.
         preset->Font()->SetFamily("DejaVu Serif");
         preset->Font()->SetSize(20);
         preset->OverlaySettings()->SetSolidColor(0xFFDF0705);
         preset->StrokeSettings()->SetThickness(4);
         preset->FontFill()->SetSolidColor(0xFF112233);
         b->LoadFromPreset(preset.get());
         return true;
     }},
    {"path shape",
     [](TvxLayer* l, History&) {
         auto* p = As<TvxPathLayer>(l);
         if (!p) return false;
         // Assigned: a path text parsed once before comes from the kit's cache without a change report.
         Owned<TvxPathData> shape = MakeOwned<TvxPathData>();
         shape->MoveTo({0, 0});
         shape->LineTo({40, 0});
         shape->LineTo({20, 30});
         shape->ClosePath();
         p->Path()->Assign(shape.get());
         return true;
     }},
    {"vector graphic",
     [](TvxLayer* l, History&) {
         auto* v = As<TvxVectorLayer>(l);
         if (!v) return false;
         SetSvg(v, kOtherSvg);
         return true;
     }},
    {"bitmap picture",
     [](TvxLayer* l, History&) {
         auto* b = As<TvxBitmapLayer>(l);
         if (!b) return false;
         auto picture = MakeOwned<TvxBitmap>(60, 40);
         picture->Clear(0xFF0055AA);
         // The new picture has the same 60 by 40 size as the one the layer was created with, so
         // the difference lies in the pixels, and the layer's text has to reflect them for the
         // test to notice.
         b->SourceBitmap()->Assign(picture.get());
         return true;
     }},
    {"brush stroke",
     [](TvxLayer* l, History&) {
         // A stroke needs pixels to land on, and a group is ruled out whatever its picture. For
         // such layers the change counts as not offered.
         if (l->Bitmap()->IsEmpty() || l->IsGroup()) return false;
         Stroke(l, false);
         return true;
     }},
    {"mask stroke",
     [](TvxLayer* l, History&) {
         if (l->Bitmap()->IsEmpty() || l->IsGroup()) return false;
         Stroke(l, true);
         return true;
     }},
    {"clear mask",
     [](TvxLayer* l, History&) {
         if (l->Bitmap()->IsEmpty() || l->IsGroup()) return false;
         // This has something to clear because the test has painted a mask stroke on the layer
         // beforehand.
         l->ClearMask(0xFFFFFFFF);
         return true;
     }},
    {"send to back",
     [](TvxLayer* l, History&) {
         // With two layers in the list, the index goes from 1 to 0. The layer's own text need not
         // change, which is why the test compares the index as well.
         l->SendToBack();
         return true;
     }},
    {"bring to front",
     [](TvxLayer* l, History&) {
         l->BringToFront();
         return true;
     }},
    {"flip",
     [](TvxLayer* l, History&) {
         if (auto* v = As<TvxVectorLayer>(l)) v->FlipHorizontal();
         else if (auto* b = As<TvxBalloonLayer>(l)) b->FlipHorizontal();
         else return false;
         return true;
     }},
};

class UndoStates : public testkit::LayersTest {};

// How many of the changes each kind offers, in the order of kKinds.
constexpr int kChangesOfKind[] = {12, 16, 19, 15, 14, 13, 9};
// Keeps the two tables the same length; a new kind without its count does not compile. The counts
// add up from nine changes that suit every kind, the group's number. Brush stroke, mask stroke and
// clear mask bring the plain layer to 12, and the kind's own changes come on top, such as picture
// replacement for the bitmap's 13.
static_assert(std::size(kChangesOfKind) == std::size(kKinds));

// One case per kind of layer, so that the kinds can run side by side.
class UndoStatesOfKind : public testkit::LayersTest, public ::testing::WithParamInterface<size_t> {};

// Takes the layer's full text and index before and after a change, then expects one undo to give
// the first pair and one redo the second. A second layer stands by to show that the entry leaves
// it alone.
TEST_P(UndoStatesOfKind, EveryChangeUndoesToTheWholeLayerBeforeAndRedoesToTheOneAfter) {
    int cases = 0;
    const Kind& kind = kKinds[GetParam()];
    {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(kind.name) + " / " + change.name);
            // A new history for each change keeps the stack free of earlier entries, so entry 0
            // and a single Undo refer to the change under test.
            History h;
            TvxLayer* layer = kind.add(h.layers);
            TvxTextLayer* other = h.layers.AddTextLayer("Neighbour");
            // "send to back" needs the layer on top, every other change finds it at the bottom.
            if (std::string(change.name) == "send to back") layer->BringToFront();
            // The stroke that a clearing takes away is a step of its own, before.
            if (std::string(change.name) == "clear mask" && !layer->Bitmap()->IsEmpty()) Stroke(layer, true);
            // Closes the merge window, so the change cannot be folded into an entry made while the
            // layers were being set up.
            h.Later();
            const std::string guid = layer->GUID();
            const std::string before = layer->AsString(), otherText = other->AsString();
            const int beforeIndex = layer->Index();
            const int count = h.Stack()->Count();
            // A change that is not offered is skipped without being counted; the check after the
            // loop catches a kind that suddenly skips too many.
            if (!change.make(layer, h)) continue;
            ++cases;
            const std::string after = layer->AsString();
            const int afterIndex = layer->Index();
            // The index is appended to the text because a pure reordering may show up there and
            // nowhere else. Without this check, a change that did nothing would pass the undo and
            // redo comparisons trivially.
            ASSERT_NE(after + std::to_string(afterIndex), before + std::to_string(beforeIndex)) << "no change made";
            // More than one new entry would pass here but not below, where one Undo has to reach
            // the text from before the change.
            ASSERT_GT(h.Stack()->Count(), count) << "the change was not recorded";
            EXPECT_EQ(h.Stack()->Objects(0), layer);

            h.history.Undo();
            TvxLayer* back = h.layers.ItemByGUID(guid);
            // The undo must refill the existing object and not replace it: callers may hold the
            // pointer, and the lines below keep using it.
            ASSERT_EQ(back, layer) << "restored in place";
            EXPECT_EQ(back->AsString(), before);
            EXPECT_EQ(back->Index(), beforeIndex);
            EXPECT_EQ(other->AsString(), otherText) << "the other layer is not part of the entry";

            h.history.Redo();
            EXPECT_EQ(layer->AsString(), after);
            EXPECT_EQ(layer->Index(), afterIndex);
        }
    }
    // The counts are lower limits. A kind that stops offering a change fails here instead of being
    // skipped unnoticed, while a newly added change passes until its count is raised.
    EXPECT_GE(cases, kChangesOfKind[GetParam()]);
}

// Range leaves out its end, so the parameters are the valid indexes 0 to 6 of kKinds. The last
// argument names each case after its kind, which makes a failing kind readable in the test output.
INSTANTIATE_TEST_SUITE_P(Every, UndoStatesOfKind, ::testing::Range<size_t>(0, std::size(kKinds)),
                         [](const auto& info) { return std::string(kKinds[info.param].name); });

TEST_F(UndoStates, InterleavedChangesOfTwoLayersUndoOnlyTheirOwnLayer) {
    History h;
    TvxTextLayer* a = h.layers.AddTextLayer("A");
    TvxTextLayer* b = h.layers.AddTextLayer("B");
    h.Later();
    // states[0] is the start and states[i] holds both layers' texts after change i, so the list
    // ends up one longer than the list of changes.
    std::vector<std::pair<std::string, std::string>> states{{a->AsString(), b->AsString()}};
    const std::vector<std::function<void()>> changes = {
        [&] { a->Position()->SetX(40); },  [&] { b->Position()->SetY(70); }, [&] { a->SetText("A2"); },
        [&] { b->SetOpacity(0.5f); },      [&] { a->Font()->SetSize(20); }, [&] { b->SetText("B2"); },
    };
    for (const auto& change : changes) {
        change();
        h.Later();
        states.emplace_back(a->AsString(), b->AsString());
    }
    // Undoing change i must lead to states[i - 1] for both layers. The first pass, i = 6, takes
    // back b's text "B2" and expects states[5], in which a is untouched. An entry that also stored
    // the neighbour's older state would fail here.
    for (size_t i = changes.size(); i > 0; --i) {
        SCOPED_TRACE(i);
        h.history.Undo();
        EXPECT_EQ(a->AsString(), states[i - 1].first);
        EXPECT_EQ(b->AsString(), states[i - 1].second);
    }
    for (size_t i = 1; i <= changes.size(); ++i) {
        SCOPED_TRACE(i);
        h.history.Redo();
        EXPECT_EQ(a->AsString(), states[i].first);
        EXPECT_EQ(b->AsString(), states[i].second);
    }
}

TEST_F(UndoStates, TheFirstChangeOfALayerHasTheStateBeforeIt) {
    // Layers that were there before the history, or came while undo was off, are known as they are when
    // it starts or is switched on again.
    TvxLayers layers;
    TvxTextLayer* early = layers.AddTextLayer("Early");
    TvxLayerHistory history(&layers);
    // This history is built directly and not by the fixture, so the button state is fixed here as
    // released. Time needs no control, because the two recorded changes concern different layers
    // and so cannot merge.
    history.Stack()->SetButtonDown([] { return false; });
    history.SetAllowUndo(false);
    TvxTextLayer* quiet = layers.AddTextLayer("Quiet");
    quiet->SetText("Quiet, changed");
    EXPECT_EQ(history.Stack()->Count(), 0);
    // Switching undo on again has to take in the layers as they are now. Otherwise the first
    // change to the quiet layer would have no earlier state to return to, or an outdated one.
    history.SetAllowUndo(true);
    const std::string earlyText = early->AsString(), quietText = quiet->AsString();
    early->Position()->SetX(50);
    quiet->SetOpacity(0.25f);
    // The newest step goes first: this undo restores the quiet layer's opacity, the next one the
    // early layer's position.
    history.Undo();
    EXPECT_EQ(quiet->AsString(), quietText);
    history.Undo();
    EXPECT_EQ(early->AsString(), earlyText);
    // Two steps were recorded and both are undone, so neither the additions nor the text set while
    // undo was off left an entry behind.
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoStates, UndoGoesBackTwentyStepsAndNoFurther) {
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("0");
    std::vector<std::string> texts;
    for (int i = 1; i <= 25; ++i) {
        h.Later();
        layer->SetText(std::to_string(i));
        texts.push_back(layer->AsString()); // texts[i - 1]: after change i
    }
    // The creation and 25 text changes make 26 steps. The limit of 20 drops the six oldest, the
    // creation and changes 1 to 5, so the oldest step left is change 6.
    ASSERT_EQ(h.Stack()->Count(), 20);
    for (int n = 1; n <= 20; ++n) {
        ASSERT_TRUE(h.history.CanUndo());
        h.history.Undo();
        // The state before change 26 - n.
        EXPECT_EQ(layer->AsString(), texts[size_t(24 - n)]) << n;
    }
    EXPECT_EQ(layer->Text(), "5");
    EXPECT_FALSE(h.history.CanUndo());
    // An undo with nothing left must do nothing, not fail or step past the oldest entry.
    h.history.Undo();
    EXPECT_EQ(layer->Text(), "5");
    for (int n = 0; n < 20; ++n) h.history.Redo();
    EXPECT_EQ(layer->AsString(), texts.back());
}

TEST_F(UndoStates, ValuesATextLeavesOutComeBackAsTheyWere) {
    // A font size of 11 and an empty text are what the layer text leaves out; a new text layer has other
    // values of its own.
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("A");
    h.Later();
    // The bracket joins the font and text changes into one update, and the text taken afterwards
    // contains both unusual values.
    layer->BeginUpdate();
    layer->Font()->SetSize(11);
    layer->SetText("");
    layer->EndUpdate();
    h.Later();
    const std::string before = layer->AsString();
    layer->Position()->SetX(30);
    h.Later();
    h.layers.DeleteLayer(layer);
    h.history.Undo();
    ASSERT_EQ(h.layers.Count(), 1);
    // The deletion ended the old object, so the restored layer is fetched from the list and the
    // earlier pointer is not used again.
    auto* back = dynamic_cast<TvxTextLayer*>(h.layers.Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Font()->Size(), 11);
    EXPECT_EQ(back->Text(), "");
    // This one takes back the move, the step before the deletion, and works on the layer that the
    // previous undo brought back.
    h.history.Undo();
    EXPECT_EQ(back->AsString(), before);
}

TEST_F(UndoStates, AChangeRightAfterAnUndoIsAStepOfItsOwn) {
    History h;
    TvxTextLayer* layer = h.layers.AddTextLayer("A");
    h.Later();
    layer->Position()->SetX(10);
    h.history.Undo(); // inside the merge window of the move
    // Time has not moved on since the first move, so the same action on the same layer would
    // normally merge. After an undo it must start a new entry instead and drop the undone one.
    layer->Position()->SetX(20);
    EXPECT_FALSE(h.history.CanRedo());
    EXPECT_EQ(h.Stack()->Level(), 0);
    // The creation and the second move; the first move is gone.
    ASSERT_EQ(h.Stack()->Count(), 2);
    h.history.Undo();
    // The position returns to 0, not 10: the state before the new step is the one the undo had
    // produced.
    EXPECT_EQ(layer->Position()->X(), 0);
}

TEST_F(UndoStates, DeletedLayersComeBackWholeAtTheirPlaceUnderTheirGuid) {
    History h;
    // The list order is text, balloon, path, vector, bitmap, group, plain, so the plain layer with
    // its hand-painted picture sits at index 6.
    TvxLayer* kinds[] = {kKinds[1].add(h.layers), kKinds[2].add(h.layers), kKinds[3].add(h.layers),
                         kKinds[4].add(h.layers), kKinds[5].add(h.layers), kKinds[6].add(h.layers),
                         kKinds[0].add(h.layers)};
    h.Later();
    std::vector<std::string> texts, guids, classes;
    for (TvxLayer* layer : kinds) {
        texts.push_back(layer->AsString());
        guids.push_back(layer->GUID());
        classes.push_back(layer->ClassName());
    }
    // Four of them selected and deleted together: one step.
    for (int i : {1, 3, 4, 6}) kinds[i]->SetShowSizeGrip(true);
    const int count = h.Stack()->Count();
    h.layers.DeleteSelection();
    ASSERT_EQ(h.layers.Count(), 3);
    EXPECT_EQ(h.Stack()->Count(), count + 1);
    EXPECT_EQ(h.Stack()->Actions(0), vxLayerDelete);

    h.history.Undo();
    ASSERT_EQ(h.layers.Count(), 7);
    // The plain layer's picture is not in its text: it comes back too.
    EXPECT_EQ(h.layers.Items(6)->Bitmap()->Pixels(5, 5), 0xFF2040C0u);
    EXPECT_EQ(h.layers.Items(6)->BitmapRect(), (TvxRect{10, 10, 90, 70}));
    // The layers are read from the list, not from kinds, because four of those pointers belong to
    // deleted layers. Comparing position by position also proves that the layers returned between
    // their old neighbours and not at the end.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        TvxLayer* layer = h.layers.Items(i);
        EXPECT_EQ(layer->GUID(), guids[size_t(i)]);
        EXPECT_EQ(layer->AsString(), texts[size_t(i)]);
        EXPECT_EQ(layer->ClassName(), classes[size_t(i)]);
    }
    // The selection comes back as well: layer 1 was among the four selected ones, layer 0 was not.
    EXPECT_TRUE(h.layers.Items(1)->IsSelected());
    EXPECT_FALSE(h.layers.Items(0)->IsSelected());
    h.history.Redo();
    ASSERT_EQ(h.layers.Count(), 3);
    // Deleting indexes 1, 3, 4 and 6 leaves 0, 2 and 5, so the second remaining layer is the
    // former number 2.
    EXPECT_EQ(h.layers.Items(1)->GUID(), guids[2]);
    h.history.Undo();
    // Undoing every creation empties the list; redoing them all gives the same layers back.
    while (h.history.CanUndo()) h.history.Undo();
    EXPECT_EQ(h.layers.Count(), 0);
    while (h.history.CanRedo()) h.history.Redo();
    // Redoing everything repeats the joint deletion too, which is why three layers remain and not
    // seven.
    ASSERT_EQ(h.layers.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.layers.Items(i)->GUID(), guids[size_t(i == 0 ? 0 : i == 1 ? 2 : 5)]);
}

TEST_F(UndoStates, ADeletedGroupComesBackWithItsSubLayers) {
    History h;
    TvxGroupLayer* group = h.layers.AddGroupLayer("G");
    TvxTextLayer* text = group->SubLayers()->AddTextLayer("inside");
    text->SetOpacity(0.25f);
    text->Font()->SetFamily("Tahoma");
    // A group within the group: its own sub-layer travels too.
    TvxGroupLayer* inner = group->SubLayers()->AddGroupLayer("H");
    TvxBalloonLayer* balloon = Create<TvxBalloonLayer>(inner->SubLayers()->Owner());
    inner->SubLayers()->Add(balloon);
    balloon->SetText("deep");
    const std::string groupText = group->AsString(), textText = text->AsString(), balloonText = balloon->AsString();
    const std::string textGuid = text->GUID(), innerGuid = inner->GUID(), balloonGuid = balloon->GUID();
    h.Later();
    h.layers.DeleteLayer(group);
    ASSERT_EQ(h.layers.Count(), 0);

    // The second round deletes and restores a group that was itself restored, which shows that an
    // entry is not used up by being applied.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        h.history.Undo();
        ASSERT_EQ(h.layers.Count(), 1);
        auto* back = dynamic_cast<TvxGroupLayer*>(h.layers.Items(0));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->SubLayers()->Count(), 2);
        auto* backText = dynamic_cast<TvxTextLayer*>(back->SubLayers()->Items(0));
        auto* backInner = dynamic_cast<TvxGroupLayer*>(back->SubLayers()->Items(1));
        ASSERT_TRUE(backText && backInner);
        EXPECT_EQ(backText->GUID(), textGuid);
        EXPECT_EQ(backText->AsString(), textText);
        EXPECT_EQ(backText->Font()->Family(), "Tahoma");
        EXPECT_EQ(backText->Opacity(), 0.25f);
        EXPECT_EQ(backInner->GUID(), innerGuid);
        ASSERT_EQ(backInner->SubLayers()->Count(), 1);
        EXPECT_EQ(backInner->SubLayers()->Items(0)->GUID(), balloonGuid);
        EXPECT_EQ(backInner->SubLayers()->Items(0)->AsString(), balloonText);
        EXPECT_EQ(back->AsString(), groupText);
        h.history.Redo();
        EXPECT_EQ(h.layers.Count(), 0);
    }
}

TEST_F(UndoStates, APictureLayerKeepsEachDistinctPictureOnceAndGetsItBackExactly) {
    History h;
    TvxBitmapLayer* layer = Create<TvxBitmapLayer>(nullptr);
    h.layers.Add(layer);
    // Fills a picture with an opaque pattern that depends on position and seed, so a shifted,
    // scaled or swapped picture gives different pixels.
    auto paint = [](TvxBitmap* b, uint32_t seed) {
        b->SetSize(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) b->SetPixels(x, y, 0xFF000000u | ((uint32_t(x * 31 + y * 7) * seed) & 0xFFFFFF));
    };
    Owned<TvxBitmap> first = MakeOwned<TvxBitmap>(), second = MakeOwned<TvxBitmap>();
    paint(first.get(), 3);
    paint(second.get(), 5);
    layer->SetLayerBitmap(first.get());
    h.Later();
    const std::string firstText = layer->AsString();
    layer->Position()->SetX(15);
    h.Later();
    // A move: the picture is not in the entry's texts, and both sides share one copy of it.
    const TvxLayerChange& move = h.Stack()->Changes(0);
    ASSERT_EQ(move.Before.size(), 1u);
    EXPECT_EQ(move.Before[0].Text.find("PNG"), std::string::npos);
    ASSERT_TRUE(move.Before[0].Picture);
    // Comparing the pointers shows that both sides of the entry hold the very same picture. Equal
    // but separate copies would pass a pixel comparison and still cost memory for each entry.
    EXPECT_EQ(move.Before[0].Picture.get(), move.After[0].Picture.get());

    layer->SetLayerBitmap(second.get());
    h.Later();
    const std::string secondText = layer->AsString();
    // Entry 0 is now the picture change, so it is fetched anew; the move has gone one place down.
    const TvxLayerChange& change = h.Stack()->Changes(0);
    ASSERT_TRUE(change.Before[0].Picture && change.After[0].Picture);
    EXPECT_NE(change.Before[0].Picture.get(), change.After[0].Picture.get());

    h.history.Undo();
    // The pixel tells the two pictures apart: 7 * 31 + 9 * 7 = 280, which gives 840 with seed 3
    // and 1400 with seed 5.
    EXPECT_EQ(layer->SourceBitmap()->Pixels(7, 9), first->Pixels(7, 9));
    h.history.Undo();
    EXPECT_EQ(layer->AsString(), firstText);
    h.history.Redo();
    h.history.Redo();
    EXPECT_EQ(layer->AsString(), secondText);
    // Deleted and brought back: the picture returns with the layer.
    h.layers.DeleteLayer(layer);
    h.history.Undo();
    ASSERT_EQ(h.layers.Count(), 1);
    EXPECT_EQ(h.layers.Items(0)->AsString(), secondText);
}

TEST_F(UndoStates, ASelectionChangeIsOneStepForAllItsLayers) {
    History h;
    TvxTextLayer* a = h.layers.AddTextLayer("A");
    TvxTextLayer* b = h.layers.AddTextLayer("B");
    TvxTextLayer* c = h.layers.AddTextLayer("C");
    h.Later();
    const std::string ta = a->AsString(), tb = b->AsString(), tc = c->AsString();
    a->SetShowSizeGrip(true);
    b->SetShowSizeGrip(true);
    // Both move in one step made in code, as a nudge of the selection does.
    h.history.BeginStep();
    a->Position()->SetX(30);
    b->Position()->SetX(60);
    h.history.EndStep();
    a->SetAction(vxLayerPosition);
    // Only one layer is passed, yet the entry must cover both selected layers that moved in the
    // step.
    h.history.RecordChange(a);
    // Three creations and one joint move; a separate entry per moved layer would make five.
    ASSERT_EQ(h.Stack()->Count(), 4);
    // The entry's text is the texts of the two moved layers joined in list order. The unselected
    // third layer is not in it.
    EXPECT_EQ(h.Stack()->Strings(0), a->AsString() + b->AsString());
    // A layer added beside the selection is an addition of its own, undone by deleting it.
    h.Later();
    TvxTextLayer* d = h.layers.AddTextLayer("D");
    ASSERT_EQ(h.Stack()->Actions(0), vxLayerCreate);
    h.history.Undo();
    EXPECT_EQ(h.layers.IndexOf(d), -1);
    EXPECT_EQ(h.layers.Count(), 3);
    const std::string ma = a->AsString(), mb = b->AsString();
    h.history.Undo();
    EXPECT_EQ(a->AsString(), ta);
    EXPECT_EQ(b->AsString(), tb);
    EXPECT_EQ(c->AsString(), tc);
    h.history.Redo();
    EXPECT_EQ(a->AsString(), ma);
    EXPECT_EQ(b->AsString(), mb);
}

TEST_F(UndoStates, RecordActionHonoursAllowUndoAndIsSilentWhileUndoing) {
    History h;
    // A plain object, not a layer: RecordAction also takes steps that concern the whole image,
    // with the angle as the recorded text.
    TObject rotation;
    h.history.SetAllowUndo(false);
    h.history.RecordAction(&rotation, vxLayeredImageRotateRight, "90");
    EXPECT_EQ(h.Stack()->Count(), 0);
    h.history.SetAllowUndo(true);
    h.history.RecordAction(&rotation, vxLayeredImageRotateRight, "90");
    ASSERT_EQ(h.Stack()->Count(), 1);
    // Undoing the turn turns back through the owner, which must not record the turn back.
    std::vector<float> turns;
    // The handler behaves like an owner that records each turn it carries out. If recording were
    // not silenced during undo and redo, the turn back would become a new entry and the redo would
    // be lost.
    h.history.SetOnRotate([&](float angle) {
        turns.push_back(angle);
        h.history.RecordAction(&rotation, vxLayeredImageRotateLeft, "-90");
    });
    h.history.Undo();
    h.history.Redo();
    // The entry holds 90, so its undo asks for -90 and its redo for 90 again.
    EXPECT_EQ(turns, (std::vector<float>{-90, 90}));
    EXPECT_EQ(h.Stack()->Count(), 1);
}

// --- mirrored drawings ---

TEST_F(UndoStates, AFlippedDrawingTravelsInItsTextAndIsFlippedOnceWhenReadBack) {
    TvxLayers layers;
    TvxVectorLayer* layer = layers.AddVectorLayer(kSquareSvg);
    layer->SetBounds(0, 0, 100, 100);
    // At (10, 50) the drawing is red. Mirrored, the same place shows what was near x 90, which
    // lies right of the red shape and below the blue one, so it is unpainted.
    const TvxColor plainLeft = layer->Bitmap()->Pixels(10, 50);
    layer->FlipHorizontal();
    ASSERT_TRUE(layer->FlippedHorizontal());
    const TvxColor flippedLeft = layer->Bitmap()->Pixels(10, 50);
    ASSERT_NE(flippedLeft, plainLeft);
    const std::string text = layer->AsString();
    EXPECT_NE(text.find("FlippedHorizontal = True"), std::string::npos);

    // Read into a new layer, copied by Assign and read back into the same layer: one mirroring each.
    Owned<TvxVectorLayer> read = MakeOwned<TvxVectorLayer>();
    read->FromString(text);
    Owned<TvxVectorLayer> copy = MakeOwned<TvxVectorLayer>();
    copy->Assign(layer);
    // The layer is already mirrored when it reads its own text. A reader that flipped the picture
    // each time it met the flag would turn it back here.
    layer->FromString(text);
    // The whole texts are compared below, so the copy needs the same GUID as the original.
    copy->SetGUID(layer->GUID());
    for (TvxVectorLayer* v : {read.get(), copy.get(), layer}) {
        EXPECT_TRUE(v->FlippedHorizontal());
        EXPECT_FALSE(v->FlippedVertical());
        EXPECT_EQ(v->Bitmap()->Pixels(10, 50), flippedLeft);
        EXPECT_EQ(v->AsString(), text);
    }
    // A new document shows as it stands; flipping twice gives the drawing back.
    SetSvg(layer, kSquareSvg);
    EXPECT_FALSE(layer->FlippedHorizontal());
    EXPECT_EQ(layer->Bitmap()->Pixels(10, 50), plainLeft);
    layer->FlipVertical();
    layer->FlipVertical();
    EXPECT_FALSE(layer->FlippedVertical());
    EXPECT_EQ(layer->Bitmap()->Pixels(10, 50), plainLeft);
}

// Sub-layers added to a group in code belong to the group's recorded state: undoing a later step of the
// group keeps them, and undoing their addition takes them out again.
TEST_F(UndoStates, SubLayersAddedInCodeStayInTheGroupsRecord) {
    History h;
    TvxGroupLayer* group = h.layers.AddGroupLayer("G");
    h.Later();
    group->SubLayers()->AddTextLayer("inside");
    h.Later();
    group->SetOpacity(0.5f);
    // The stack now holds the group's creation, the addition of the sub-layer and the opacity,
    // with the newest on top.
    ASSERT_EQ(h.Stack()->Actions(0), vxLayerOpacity);

    h.history.Undo();
    auto* back = dynamic_cast<TvxGroupLayer*>(h.layers.Items(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Opacity(), 1);
    ASSERT_EQ(back->SubLayers()->Count(), 1) << "the opacity's undo brought back a group without its sub-layer";
    EXPECT_EQ(back->SubLayers()->Items(0)->ClassName(), "TvxTextLayer");
    // The group is restored in place, so the pointer from the first undo still serves here and
    // after the redos.
    h.history.Undo();
    EXPECT_EQ(back->SubLayers()->Count(), 0);
    h.history.Redo();
    h.history.Redo();
    EXPECT_EQ(back->SubLayers()->Count(), 1);
    EXPECT_EQ(back->Opacity(), 0.5f);
}

} // namespace
} // namespace zf
