// The scene host without a display: update rectangles, the deferred paint, the paint of the pending
// rectangles into the canvas, root layout and hit testing, and the life of the animation clock.

#include <gtest/gtest.h>

#include <stdexcept>

#include "rtl/main_queue.h"
#include "rtl/typinfo.h"
#include "vector/core/brush.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

using testing::MakeRecordedScene;
using testing::Recorder;
using testing::TBox;
using testing::TFakeWindow;

// Runs the queued main-loop calls (the deferred paints).
void RunQueued() {
    // CheckSynchronize is called until it reports nothing more to run, because a call that has
    // just run may have queued another. The timeout of 0 keeps the loop from waiting once the
    // queue is empty.
    while (CheckSynchronize(0)) {
    }
}

// The tests share one scene of 100 x 100 and choose its output path themselves: AttachWindow sends
// invalidations to the fake window at once, UseFlush lets them collect until RunQueued. Until one
// of the two is called, the scene has nowhere to send a rectangle.
class SceneHostTest : public ::testing::Test {
protected:
    void SetUp() override { scene = MakeRecordedScene(100, 100); }
    // The scene goes first and the queue is drained after it, so that no queued call is left over
    // for the next test. The fake window is a member of the fixture and so outlives the scene that
    // points to it.
    void TearDown() override {
        if (scene) scene->Free();
        RunQueued();
    }
    // The window stand-in, with the full invalidation of its creation forgotten.
    void AttachWindow() {
        // The order matters: attaching the window itself records an invalidation, which would
        // otherwise be counted among those the test causes.
        scene->SetWindow(&window);
        window.Invalid.clear();
    }
    // The off-screen path: rectangles collect in the scene and one queued paint calls OnFlush.
    void UseFlush() {
        scene->SetOnFlush([this](TObject*) { ++flushes; });
    }
    // With a null parent the box becomes a root of the scene. The order of the calls is then
    // significant, since the first root gets sized to the scene and later roots lie above earlier
    // ones in hit testing.
    TBox* AddBox(TvxObject* parent, float x, float y, float w, float h) {
        auto* box = Create<TBox>();
        box->SetBounds(x, y, w, h);
        if (parent)
            parent->AddObject(box);
        else
            scene->AddObject(box);
        return box;
    }

    TvxCustomScene* scene = nullptr;
    TFakeWindow window;
    int flushes = 0;
};

// --- update rectangles ----------------------------------------------------------------------------------

TEST_F(SceneHostTest, RectanglesAreSnappedOutwardAndThoseWithoutPixelsInTheSceneAreDropped) {
    struct Case {
        TvxRect asked;
        bool queued;
        TvxRect pixels;
    };
    // Left and top are truncated toward zero, right and bottom are truncated and then raised by
    // one. So 0.5 to 10.2 becomes 0 to 11, a whole 40 still becomes 41, and -5.5 becomes -5, not
    // -6. A rectangle partly outside is not clipped to the scene: 120 becomes 121 although the
    // scene ends at 100.
    const Case cases[] = {
        {{0.5f, 0.5f, 10.2f, 10.2f}, true, {0, 0, 11, 11}},
        {{20, 30, 40, 50}, true, {20, 30, 41, 51}},
        {{-5.5f, -5.5f, 3, 3}, true, {-5, -5, 4, 4}},
        {{99.9f, 99.9f, 120, 120}, true, {99, 99, 121, 121}},
        {{10, 10, 10, 50}, false, {}},    // no width
        {{10, 10, 50, 10}, false, {}},    // no height
        {{150, 150, 200, 200}, false, {}}, // right of and below the scene
        {{-50, -50, -10, -10}, false, {}}, // left of and above it
        {{20, 120, 50, 160}, false, {}},   // below it
    };
    AttachWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.Left << "," << c.asked.Top << "," << c.asked.Right << ","
                                        << c.asked.Bottom);
        window.Invalid.clear();
        scene->AddUpdateRect(c.asked);
        if (c.queued) {
            ASSERT_EQ(window.Invalid.size(), 1u);
            EXPECT_EQ(window.Invalid[0], c.pixels);
        } else {
            EXPECT_TRUE(window.Invalid.empty());
        }
    }
}

TEST_F(SceneHostTest, OffScreenRectanglesCollectAndOneQueuedPaintServesThemAll) {
    UseFlush();
    scene->AddUpdateRect({0.5f, 0.5f, 10.2f, 10.2f});
    scene->AddUpdateRect({20, 20, 30, 30});
    scene->AddUpdateRect({10, 10, 10, 40}); // no width: nothing
    ASSERT_EQ(scene->GetUpdateRectsCount(), 2);
    EXPECT_EQ(scene->GetUpdateRect(0), (TvxRect{0, 0, 11, 11}));
    EXPECT_EQ(scene->GetUpdateRect(1), (TvxRect{20, 20, 31, 31}));
    // Adding rectangles only queues the paint. OnFlush must not run before the main loop does, or
    // each rectangle would cost a paint of its own.
    EXPECT_EQ(flushes, 0);

    RunQueued();
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(scene->GetUpdateRectsCount(), 0);
    // One clip set holding two rectangles shows that a single paint served both, not two paints
    // with one rectangle each.
    ASSERT_EQ(Recorder(scene)->ClipSets.size(), 1u);
    EXPECT_EQ(Recorder(scene)->ClipSets[0].size(), 2u);
    // The pixels go to OnFlush, not to a window.
    EXPECT_TRUE(Recorder(scene)->Flushed.empty());
}

TEST_F(SceneHostTest, InvalidationIsIgnoredWhileDisabledLoadingOrWithoutAWindow) {
    scene->AddUpdateRect({0, 0, 50, 50}); // neither a window nor OnFlush
    AttachWindow();
    scene->SetDisableUpdate(true);
    scene->AddUpdateRect({0, 0, 50, 50});
    EXPECT_TRUE(scene->GetDisableUpdate());
    // Each condition is lifted before the next is set, so that disabling and loading are each
    // shown to suffice alone.
    scene->SetDisableUpdate(false);
    scene->SetLoading(true);
    scene->AddUpdateRect({0, 0, 50, 50});
    scene->SetLoading(false);
    EXPECT_TRUE(window.Invalid.empty());

    UseFlush();
    scene->SetDisableUpdate(true);
    scene->AddUpdateRect({0, 0, 50, 50});
    // On the flush path a rectangle would show up in the scene's own list and not in the window,
    // hence the different check.
    EXPECT_EQ(scene->GetUpdateRectsCount(), 0);
}

// --- painting -------------------------------------------------------------------------------------------

TEST_F(SceneHostTest, MoreThanTwentyRectanglesArePaintedAsTheirUnionTwentyOneByOne) {
    AttachWindow();
    for (size_t count : {20u, 21u}) {
        SCOPED_TRACE(count);
        std::vector<TvxRect> rects;
        for (size_t i = 0; i < count; ++i) {
            // The rectangles are 4 x 4 and stand in rows of five, 20 apart. The fifth reaches x =
            // 80 + 5 = 85, and number 21 starts a fifth row at y = 80, reaching 80 + 6 = 86. That
            // gives the union {1, 2, 85, 86} expected below.
            const float x = static_cast<float>(i % 5) * 20, y = static_cast<float>(i / 5) * 20;
            rects.push_back({x + 1, y + 2, x + 5, y + 6});
        }
        Recorder(scene)->ClipSets.clear();
        Recorder(scene)->Flushed.clear();
        scene->WMPaint(1, rects);

        ASSERT_EQ(Recorder(scene)->ClipSets.size(), 1u);
        if (count == 20) {
            EXPECT_EQ(Recorder(scene)->ClipSets[0], rects);
            EXPECT_EQ(Recorder(scene)->Flushed, rects);
        } else {
            const TvxRect all{1, 2, 85, 86};
            EXPECT_EQ(Recorder(scene)->ClipSets[0], std::vector<TvxRect>{all});
            EXPECT_EQ(Recorder(scene)->Flushed, std::vector<TvxRect>{all});
        }
        EXPECT_FALSE(scene->IsDrawing());
        EXPECT_EQ(scene->GetUpdateRectsCount(), 0);
    }
}

TEST_F(SceneHostTest, BackgroundIsFilledOrClearedAsTheFillAndTransparencySay) {
    struct Case {
        const char* name;
        TvxBrushStyle style;
        TvxColor color;
        bool transparency;
        bool filled;          // the whole area filled with Fill
        TvxColor clearColor;  // else each rectangle cleared to this
    };
    // The alpha of the solid colour decides only for the solid style: the gradient row has a
    // colour of alpha 0 and is filled all the same, while the solid row of alpha 0 is cleared.
    const Case cases[] = {
        {"opaque solid", vxBrushSolid, 0xFF336699, false, true, 0},
        {"translucent solid", vxBrushSolid, 0x80336699, false, true, 0},
        {"solid of alpha 0", vxBrushSolid, 0x00336699, false, false, 0x00336699},
        {"no fill", vxBrushNone, 0xFF336699, false, false, 0x00336699},
        {"no fill, transparent", vxBrushNone, 0xFF336699, true, false, 0},
        {"gradient", vxBrushGradient, 0x00000000, false, true, 0},
    };
    AttachWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->Fill()->SetStyle(c.style);
        scene->Fill()->SetSolidColor(c.color);
        scene->SetTransparency(c.transparency);
        // Emptied only after the brush and transparency are set, so that the calls counted below
        // come from this one paint.
        Recorder(scene)->Calls.clear();
        const std::vector<TvxRect> rects{{0, 0, 10, 10}, {50, 50, 60, 70}};
        scene->WMPaint(1, rects);
        auto fills = Recorder(scene)->CallsNamed("FillRect");
        auto clears = Recorder(scene)->CallsNamed("ClearRect");
        if (c.filled) {
            ASSERT_EQ(fills.size(), 1u);
            // The fill is made once for the whole scene, one pixel larger on every side, however
            // many rectangles are pending. Clearing goes rectangle by rectangle instead.
            EXPECT_EQ(fills[0].Rect, (TvxRect{-1, -1, 101, 101}));
            EXPECT_TRUE(clears.empty());
        } else {
            EXPECT_TRUE(fills.empty());
            ASSERT_EQ(clears.size(), 2u);
            EXPECT_EQ(clears[0].Rect, rects[0]);
            EXPECT_EQ(clears[1].Rect, rects[1]);
        }
    }
}

TEST_F(SceneHostTest, ChangingTheFillDropsPendingRectanglesAndRepaintsEverything) {
    AttachWindow();
    scene->Fill()->SetSolidColor(0xFF00FF00);
    ASSERT_FALSE(window.Invalid.empty());
    // The area is exactly the scene's size. Had it gone through the rounding of AddUpdateRect, the
    // right and bottom edges would be 101.
    EXPECT_EQ(window.Invalid.back(), (TvxRect{0, 0, 100, 100}));
}

TEST_F(SceneHostTest, OnlyVisibleVisualRootsMeetingAPendingRectangleArePaintedOnceEach) {
    AttachWindow();
    // This box has to come first: the first root is stretched over the scene, and "inside" would
    // otherwise lose the bounds that the test relies on.
    TBox* background = AddBox(nullptr, 0, 0, 10, 10); // the first root: sized to the scene
    TBox* inside = AddBox(nullptr, 10, 10, 30, 30);
    TBox* outside = AddBox(nullptr, 60, 60, 30, 30);
    TBox* hidden = AddBox(nullptr, 10, 10, 30, 30);
    hidden->SetVisible(false);
    auto* plain = Create<TvxObject>(); // not visual: never painted
    scene->AddObject(plain);
    std::vector<TvxRect> painted;
    inside->SetOnPaint([&](TObject*, TvxCanvas*, const TvxRect& r) { painted.push_back(r); });

    scene->WMPaint(1, {{0, 0, 20, 20}, {30, 30, 45, 45}}); // both meet "inside"
    EXPECT_EQ(background->Paints, 1);
    EXPECT_EQ(inside->Paints, 1);
    EXPECT_EQ(outside->Paints, 0);
    EXPECT_EQ(hidden->Paints, 0);
    // OnPaint gets the box's own rectangle in local coordinates, not its place at (10, 10) in the
    // scene and not the pending part. The single entry also shows that meeting two rectangles led
    // to one paint.
    EXPECT_EQ(painted, std::vector<TvxRect>{(TvxRect{0, 0, 30, 30})});

    scene->WMPaint(1, {{70, 70, 80, 80}});
    EXPECT_EQ(inside->Paints, 1);
    EXPECT_EQ(outside->Paints, 1);
}

TEST_F(SceneHostTest, APaintThatFailsStillEndsTheRunAndTheNextOneWorks) {
    AttachWindow();
    TBox* box = AddBox(nullptr, 0, 0, 50, 50);
    box->Throw = true;
    EXPECT_THROW(scene->WMPaint(1, {{0, 0, 10, 10}}), std::runtime_error);
    EXPECT_FALSE(scene->IsDrawing());
    // The exception passes through WMPaint to the caller, yet the drawing state, the pending list
    // and the paint handle must be reset on the way. A drawing flag left set would block later
    // paints.
    EXPECT_EQ(scene->GetUpdateRectsCount(), 0);
    EXPECT_EQ(scene->PaintDC(), 0u);

    box->Throw = false;
    scene->WMPaint(1, {{0, 0, 10, 10}});
    // The failed paint was counted as well, so 2 means that exactly one more followed.
    EXPECT_EQ(box->Paints, 2);
}

TEST_F(SceneHostTest, ARefusedCanvasDrawsNothingButTheRunEnds) {
    AttachWindow();
    TBox* box = AddBox(nullptr, 0, 0, 50, 50);
    Recorder(scene)->SceneResult = false;
    scene->WMPaint(1, {{0, 0, 10, 10}});
    EXPECT_EQ(box->Paints, 0);
    // The refusal takes effect before the clip is set, and the pending rectangles are dropped, not
    // kept for another try.
    EXPECT_TRUE(Recorder(scene)->ClipSets.empty());
    EXPECT_EQ(scene->GetUpdateRectsCount(), 0);
}

TEST_F(SceneHostTest, PaintingIsNotReenteredFromInsideAPaint) {
    AttachWindow();
    TBox* box = AddBox(nullptr, 0, 0, 50, 50);
    int inner = 0;
    box->SetOnPaint([&](TObject*, TvxCanvas*, const TvxRect&) {
        scene->WMPaint(1, {{0, 0, 5, 5}});
        scene->UpdateBuffer();
        // Read after both nested calls, so a value of 1 proves that neither of them painted the
        // box again. Without the guard the handler would call itself endlessly.
        inner = box->Paints;
    });
    scene->WMPaint(1, {{0, 0, 10, 10}});
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(box->Paints, 1);
}

TEST_F(SceneHostTest, AfterLoadingTheWholeSceneIsPaintedOnceTheLoopRuns) {
    uint64_t now = 1000;
    SetTimerClock([&] { return now; });
    UseFlush();
    scene->SetLoading(true);
    scene->AddUpdateRect({0, 0, 10, 10}); // ignored while loading
    scene->Loaded();
    EXPECT_EQ(scene->GetUpdateRectsCount(), 0);

    now += 2;
    // Two steps are needed, in this order: the timer started by Loaded asks for the repaint, and
    // the queued call then carries it out.
    ProcessTimers();
    RunQueued();
    EXPECT_EQ(flushes, 1);
    ASSERT_EQ(Recorder(scene)->ClipSets.size(), 1u);
    EXPECT_EQ(Recorder(scene)->ClipSets[0], std::vector<TvxRect>{(TvxRect{0, 0, 65536, 65536})});

    now += 10; // the one-shot timer is gone
    ProcessTimers();
    RunQueued();
    EXPECT_EQ(flushes, 1);
    // The installed clock refers to the local variable "now", so it must not stay in use after the
    // test returns.
    SetTimerClock(nullptr);
}

// --- roots ----------------------------------------------------------------------------------------------

TEST_F(SceneHostTest, TheFirstRootFillsTheWindowAndAQuarterTurnedOneCoversItTurned) {
    struct Case {
        float angle;
        float scale;
        TvxRect bounds; // X, Y, Width, Height
    };
    // A quarter turn swaps the sides of the 400 x 300 scene and centres the result: X = (400 -
    // 300) / 2 = 50 and Y = (300 - 400) / 2 = -50. The size is divided by the scale, but the
    // position is not: at scale 2 it stays (50, -50) with 150 x 200. An angle of 45 is laid out as
    // if unturned.
    const Case cases[] = {
        {0, 1, {0, 0, 400, 300}},     {90, 1, {50, -50, 300, 400}},  {270, 1, {50, -50, 300, 400}},
        {-90, 1, {50, -50, 300, 400}}, {45, 1, {0, 0, 400, 300}},    {0, 2, {0, 0, 200, 150}},
        {90, 2, {50, -50, 150, 200}},
    };
    scene->SetBounds(0, 0, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " degrees at scale " << c.scale);
        TBox* root = AddBox(nullptr, 7, 7, 10, 10);
        TBox* second = AddBox(nullptr, 7, 7, 10, 10);
        root->SetRotateAngle(c.angle);
        root->Scale()->SetPoint({c.scale, c.scale});
        scene->RealignRoot();
        EXPECT_FLOAT_EQ(root->Position()->X(), c.bounds.Left);
        EXPECT_FLOAT_EQ(root->Position()->Y(), c.bounds.Top);
        EXPECT_FLOAT_EQ(root->Width(), c.bounds.Right);
        EXPECT_FLOAT_EQ(root->Height(), c.bounds.Bottom);
        // Only the first root is aligned.
        EXPECT_EQ(second->ParentedRect(), (TvxRect{7, 7, 17, 17}));
        // The roots must go before the next case, or its new box would not be the first root and
        // would not be aligned.
        scene->DeleteChildren();
    }
}

TEST_F(SceneHostTest, HitTestingStopsAtANonVisualRootAndSkipsHiddenRootsOutsideDesignMode) {
    TBox* bottom = AddBox(nullptr, 0, 0, 50, 50);
    TBox* hidden = AddBox(nullptr, 0, 0, 50, 50);
    hidden->SetVisible(false);
    // The search runs from the last root added to the first, so the hidden box is met first and
    // has to be passed over to reach the one beneath.
    EXPECT_EQ(scene->ObjectByPoint(10, 10), bottom);
    scene->SetDesignTime(true);
    EXPECT_EQ(scene->ObjectByPoint(10, 10), hidden);
    scene->SetDesignTime(false);

    // Added last, the non-visual root is met first. It ends the search with no result, although
    // "bottom" still lies under the point.
    scene->AddObject(Create<TvxObject>());
    EXPECT_EQ(scene->ObjectByPoint(10, 10), nullptr);
}

TEST_F(SceneHostTest, RootsJoinAndLeaveTheSceneAndFreedObjectsAreForgotten) {
    EXPECT_EQ(scene->GetRoot(), nullptr);
    TBox* first = AddBox(nullptr, 0, 0, 10, 10);
    TBox* second = AddBox(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(scene->GetRoot(), first);
    EXPECT_EQ(scene->Count(), 2);
    EXPECT_EQ(first->Scene(), scene);
    // An index past the end, here 5 with two roots, gives null and does not throw, unlike
    // GetUpdateRect.
    EXPECT_EQ(scene->Children(5), nullptr);

    // A root moved into another object leaves the root list.
    second->SetParent(first);
    EXPECT_EQ(scene->Count(), 1);
    EXPECT_EQ(second->Parent(), first);

    TBox* third = AddBox(nullptr, 0, 0, 10, 10);
    third->SetCanFocused(true);
    scene->SetFocused(third);
    scene->SetCaptured(third);
    EXPECT_TRUE(third->IsFocused());
    // Freeing a root that holds both focus and capture must clear both references and take it off
    // the root list, or the scene would keep pointers to a dead object.
    third->Free();
    EXPECT_EQ(scene->Focused(), nullptr);
    EXPECT_EQ(scene->Captured(), nullptr);
    EXPECT_EQ(scene->Count(), 1);

    scene->RemoveObject(first);
    EXPECT_EQ(first->Scene(), nullptr);
    EXPECT_EQ(scene->GetRoot(), nullptr);
    // RemoveObject only detaches the box and leaves it alive, so the test has to free it.
    first->Free();
}

TEST_F(SceneHostTest, StreamingWritesTheStoredRootsInOrder) {
    TBox* first = AddBox(nullptr, 0, 0, 10, 10);
    TBox* hidden = AddBox(nullptr, 0, 0, 10, 10);
    TBox* last = AddBox(nullptr, 0, 0, 10, 10);
    hidden->SetStored(false);
    std::vector<TComponent*> written;
    scene->GetChildren([&](TComponent* c) { written.push_back(c); }, nullptr);
    EXPECT_EQ(written, (std::vector<TComponent*>{first, last}));

    // Registers the scene classes, which the lookup by name below depends on.
    VxSceneHostInit();
    EXPECT_EQ(FindClass("TvxScene"), TvxScene::StaticClass());
    EXPECT_NE(GetPropInfo(TvxScene::StaticClass(), "Align"), nullptr);
    EXPECT_NE(GetPropInfo(TvxScene::StaticClass(), "OnSceneKeyDown"), nullptr);
    EXPECT_EQ(GetPropInfo(TvxCustomScene::StaticClass(), "Fill"), nullptr); // published by TvxScene only
}

// --- the scene interface --------------------------------------------------------------------------------

TEST_F(SceneHostTest, InterfaceAnswersFromTheScenesOwnState) {
    IvxScene* s = scene;
    AttachWindow();
    EXPECT_EQ(s->GetComponent(), scene);
    EXPECT_EQ(s->GetOwnerComponent(), nullptr);
    EXPECT_EQ(s->GetCanvas(), scene->Canvas());
    EXPECT_TRUE(s->GetAnimatedCaret());
    EXPECT_TRUE(s->GetAllowClosePopupsClick());
    EXPECT_FALSE(s->GetTransparency());
    EXPECT_FALSE(s->GetDesignTime());
    // Whole pixels on both sides of the conversion.
    EXPECT_EQ(s->LocalToScreen({10.7f, -3.5f}), (TvxPoint{310, 197}));
    // The fake window's origin is at (300, 200). Both directions truncate toward zero before the
    // offset is applied: -3.5 becomes -3 and gives 197, where rounding down would give 196. On the
    // way back 197.2 becomes 197 and gives -3.
    EXPECT_EQ(s->ScreenToLocal({310.9f, 197.2f}), (TvxPoint{10, -3}));
    EXPECT_THROW(s->GetUpdateRect(0), std::out_of_range);

    TBox* box = AddBox(nullptr, 0, 0, 10, 10);
    s->SetCaptured(box);
    // Capture in the scene is passed on to the window, and setting it to null releases the
    // window's capture too.
    EXPECT_TRUE(window.Captured);
    s->SetCaptured(nullptr);
    EXPECT_FALSE(window.Captured);
}

// --- lifetime -------------------------------------------------------------------------------------------

TEST(SceneHostLifetimeTest, TheLastSceneToGoFreesTheAnimationClock) {
    // Other scenes may already be alive in this process and would keep the clock going. The count
    // is therefore compared with its starting value, and the clock itself is checked only if there
    // were none.
    const int before = LiveSceneCount;
    auto* a = Create<TvxCustomScene>(nullptr);
    auto* b = Create<TvxScene>(nullptr);
    EXPECT_EQ(LiveSceneCount, before + 2);
    NeedAniThread();
    a->Free();
    if (before == 0) {
        EXPECT_NE(aniThread, nullptr);
    }
    b->Free();
    EXPECT_EQ(LiveSceneCount, before);
    if (before == 0) {
        EXPECT_EQ(aniThread, nullptr);
    }
    // The next animation start makes a new clock.
    EXPECT_NE(NeedAniThread(), nullptr);
    // This clock was requested after both scenes had gone, so neither of them can free it any
    // more.
    FreeAniThread();
}

} // namespace
} // namespace zf
