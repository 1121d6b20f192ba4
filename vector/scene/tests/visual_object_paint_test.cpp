// Painting of the scene tree into a real bitmap: clipping, holes, opacity, culling, design mode, the effect
// passes with their cached images, and painting into another canvas.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vector/core/brush_links.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TBox;
using testing::TSilhouetteEffect;
using testing::TTestScene;

// Colours hold alpha, red, green and blue from the top byte down. All four are opaque, so they
// differ from 0, the value the tests expect where nothing was painted.
constexpr TvxColor Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;

// Pixels are compared as eight hex digits so that a failed check prints a readable colour instead
// of a decimal number. The buffer has room for the digits and the terminator.
std::string Argb(TvxColor p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", p);
    return text;
}

class PaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // The order of these members matters: the scene is built with the bitmap's raw pointer, so the
    // bitmap must come first. Destruction runs backwards, so the root goes before the scene and
    // the scene before its bitmap.
    Owned<TvxBitmap> bitmap = MakeOwned<TvxBitmap>(100, 100);
    TTestScene scene{bitmap.get()};
    Owned<TvxVisualObject> root = MakeOwned<TvxVisualObject>();

    void SetUp() override {
        // The root lies at (0, 0) and covers the whole bitmap, so scene coordinates and pixel
        // coordinates are the same numbers in the tests below.
        root->SetBounds(0, 0, 100, 100);
        scene.AddObject(root.get());
    }

    // The extra arguments go to the constructor of T; for a TBox that is its colour. The
    // coordinates are relative to the parent, so a test must add up the offsets of the ancestors
    // to know which pixel to look at.
    template <class T = TBox, class... Args>
    T* Add(TvxVisualObject* parent, float x, float y, float w, float h, Args&&... args) {
        T* child = Create<T>(std::forward<Args>(args)...);
        child->SetBounds(x, y, w, h);
        child->SetParent(parent);
        return child;
    }

    // One paint of the whole scene, as the host draws it, over a cleared bitmap.
    void PaintAll(TvxRect pending = {0, 0, 100, 100}) { testing::PaintScene(scene, &pending); }

    std::string At(int x, int y) { return Argb(bitmap->Pixels(x, y)); }
};

// --- clipping ----------------------------------------------------------------------------------------------

TEST_F(PaintTest, ClippingParentCutsItsChildrenButNotThoseThatCannotBeClipped) {
    // The clipping parent covers 10 to 50 on both axes and the green child 30 to 70. So (49, 49)
    // is the last green pixel on the diagonal, and (55, 40) stays empty although the child's own
    // bounds include it.
    TvxVisualObject* parent = Add<TvxVisualObject>(root.get(), 10, 10, 40, 40);
    parent->SetClipChildren(true);
    Add(parent, 20, 20, 40, 40, Green);            // reaches (70, 70) on the scene
    TBox* free = Add(parent, 30, 0, 30, 10, Blue); // (40, 10)-(70, 20), not clippable
    free->SetCanClipped(false);
    // Its left edge is at 10 + 45 = 55, past the clip edge at 50. The count of 0 below shows that
    // such a child is skipped altogether, not painted through an empty clip.
    TBox* outside = Add(parent, 45, 0, 20, 20, Red); // wholly right of the parent
    PaintAll();
    EXPECT_EQ(At(40, 40), Argb(Green));
    EXPECT_EQ(At(49, 49), Argb(Green));
    EXPECT_EQ(At(55, 40), Argb(0)) << "clipped to the parent";
    EXPECT_EQ(At(60, 15), Argb(Blue)) << "CanClipped false paints outside the parent";
    EXPECT_EQ(outside->Paints, 0);
}

TEST_F(PaintTest, ClipParentCutsAHoleOnlyIntoTheParentsOwnPainting) {
    // On the scene the red box is (10, 55)-(50, 95), the hole (15, 60)-(25, 70) and the blue
    // sibling (20, 60)-(30, 70). So x = 17 meets only the hole, and x = 22 the overlap of hole and
    // sibling.
    TBox* parent = Add(root.get(), 10, 55, 40, 40, Red);
    TBox* hole = Add(parent, 5, 5, 10, 10, 0);
    hole->SetClipParent(true);
    Add(parent, 10, 5, 10, 10, Blue); // a sibling over half of the hole
    PaintAll();
    EXPECT_EQ(At(40, 85), Argb(Red));
    EXPECT_EQ(At(17, 63), Argb(0)) << "the hole";
    EXPECT_EQ(At(22, 63), Argb(Blue)) << "the sibling is drawn over the hole";
    EXPECT_EQ(hole->Paints, 1) << "the grandchild itself is painted";
}

// --- opacity
// -------------------------------------------------------------------------------------------------

TEST_F(PaintTest, OpacityMultipliesDownTheTreeAndDisabledObjectsFade) {
    TvxVisualObject* parent = Add<TvxVisualObject>(root.get(), 0, 0, 50, 50);
    parent->SetOpacity(0.5f);
    TBox* child = Add(parent, 0, 0, 20, 20, 0xFFFFFFFF);
    child->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(child->AbsoluteOpacity(), 0.25f);
    PaintAll();
    // A quarter of the full alpha is 255 * 0.25 = 63.75; the tolerance of 2 leaves room for
    // rounding at each blending step.
    EXPECT_NEAR(static_cast<int>(bitmap->Pixels(10, 10) >> 24), 64, 2);

    // The root's children never fade; deeper disabled levels do.
    parent->SetEnabled(false);
    EXPECT_FLOAT_EQ(parent->AbsoluteOpacity(), 0.5f);
    // Only the parent was disabled, but the state reaches the levels below it, and each of them
    // multiplies by 0.8 once more: the child gets 0.5 * 0.5 * 0.8 = 0.2, the grandchild 0.2 * 0.8
    // = 0.16. Enabling the parent again must refresh the whole branch, not just the parent.
    EXPECT_FLOAT_EQ(child->AbsoluteOpacity(), 0.2f);
    TBox* grandchild = Add(child, 0, 0, 5, 5);
    EXPECT_FLOAT_EQ(grandchild->AbsoluteOpacity(), 0.2f * 0.8f);
    parent->SetEnabled(true);
    EXPECT_FLOAT_EQ(grandchild->AbsoluteOpacity(), 0.25f);

    // Opacity is limited to 1 when it is written, so the getter never shows the 1.5.
    child->SetOpacity(1.5f);
    EXPECT_EQ(child->Opacity(), 1.0f);
}

// --- culling, update requests, design mode
// ----------------------------------------------------------------------

TEST_F(PaintTest, ChildOutsideThePendingAreaIsCulledButStillGetsOnAfterPaint) {
    TBox* inside = Add(root.get(), 10, 10, 20, 20);
    TBox* outside = Add(root.get(), 60, 60, 20, 20);
    int afterPaints = 0;
    outside->SetOnAfterPaint([&](TObject*, TvxCanvas*, const TvxRect&) { ++afterPaints; });
    // The pending area ends at 50 and the second box starts at 60. Its OnAfterPaint handler still
    // runs, so a handler cannot take the call as proof that the object was painted.
    PaintAll({0, 0, 50, 50});
    EXPECT_EQ(inside->Paints, 1);
    EXPECT_EQ(outside->Paints, 0);
    EXPECT_EQ(afterPaints, 1);
}

TEST_F(PaintTest, PaintEventsFireInOrderWithTheObjectsMatrix) {
    TBox* box = Add(root.get(), 30, 20, 10, 10);
    std::vector<std::string> order;
    auto record = [&](const char* name) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // when the handler runs. The box and the order list outlive the paint and may be captured
        // by reference.
        return [&, name](TObject* sender, TvxCanvas* canvas, const TvxRect& r) {
            EXPECT_EQ(sender, box);
            // m31 is the horizontal shift of the matrix: the box lies at x = 30 on the scene,
            // while the rectangle handed to the handler stays in the box's own coordinates and
            // starts at 0.
            EXPECT_EQ(canvas->Matrix().m31, 30);
            EXPECT_EQ(r, (TvxRect{0, 0, 10, 10}));
            order.push_back(name);
        };
    };
    box->SetOnBeforePaint(record("before"));
    box->SetOnPaint(record("paint"));
    box->SetOnAfterPaint(record("after"));
    PaintAll();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "paint", "after"}));
}

TEST_F(PaintTest, RepaintRequestsFollowVisibilityUpdatesAndDisablePaint) {
    TBox* box = Add(root.get(), 10, 10, 20, 20);
    // The list is emptied before each step, so that requests from building the box or from the
    // step before, such as EndUpdate, are not counted.
    scene.UpdateRects.clear();
    box->Repaint();
    ASSERT_EQ(scene.UpdateRects.size(), 1u);
    EXPECT_EQ(scene.UpdateRects[0], (TvxRect{10, 10, 30, 30}));

    scene.UpdateRects.clear();
    box->BeginUpdate();
    box->Repaint();
    EXPECT_TRUE(scene.UpdateRects.empty()) << "Repaint during BeginUpdate";
    box->EndUpdate();

    scene.UpdateRects.clear();
    box->InvalidateRect({0, 0, 5, 5});
    ASSERT_EQ(scene.UpdateRects.size(), 1u);
    EXPECT_EQ(scene.UpdateRects[0], (TvxRect{10, 10, 15, 15})) << "local rectangle in scene coordinates";

    box->SetDisablePaint(true);
    PaintAll();
    EXPECT_EQ(box->Paints, 0);
    scene.UpdateRects.clear();
    box->SetDisablePaint(false);
    ASSERT_EQ(scene.UpdateRects.size(), 1u);
    // This area is one unit larger on each side than the (10, 10, 30, 30) that Repaint asked for
    // above.
    EXPECT_EQ(scene.UpdateRects[0], (TvxRect{9, 9, 31, 31}))
        << "clearing DisablePaint invalidates the object";
}

TEST_F(PaintTest, DesignModePaintsInvisibleObjectsUnlessLocked) {
    scene.DesignTime = true;
    TBox* hidden = Add(root.get(), 10, 10, 20, 20);
    hidden->SetVisible(false);
    TBox* locked = Add(root.get(), 40, 10, 20, 20);
    locked->SetVisible(false);
    locked->SetLocked(true);
    TBox* designHidden = Add(root.get(), 70, 10, 20, 20);
    // DesignHide works the other way round from the two boxes above: this object is visible, and
    // it is left out only while DesignTime is set.
    designHidden->SetDesignHide(true);
    PaintAll();
    EXPECT_EQ(hidden->Paints, 1);
    EXPECT_EQ(locked->Paints, 0);
    EXPECT_EQ(designHidden->Paints, 0);

    // The paint counts run on across both paints: the hidden box must stay at 1, and the
    // DesignHide box goes from 0 to 1.
    scene.DesignTime = false;
    PaintAll();
    EXPECT_EQ(hidden->Paints, 1) << "outside design mode invisible objects are not painted";
    EXPECT_EQ(designHidden->Paints, 1);
}

// --- effects
// -------------------------------------------------------------------------------------------------

class EffectPaintTest : public PaintTest {
protected:
    TBox* box = nullptr;
    // The base SetUp has to run first, because the box needs a root that is already in the scene.
    // The box covers 20 to 40 on both axes, and the pixel positions in the effect tests follow
    // from that.
    void SetUp() override {
        PaintTest::SetUp();
        box = Add(root.get(), 20, 20, 20, 20, Green);
    }
    // The effect becomes a child of the box and paints the box's silhouette in the given colour,
    // moved by (dx, dy) in the box's local units.
    TSilhouetteEffect* AddEffect(float dx, float dy, TvxColor color) {
        auto* effect = Create<TSilhouetteEffect>(dx, dy, color);
        effect->SetParent(box);
        return effect;
    }
};

TEST_F(EffectPaintTest, AnAddedEffectWidensTheRepaintArea) {
    TBox* holder = Add(root.get(), 0, 0, 45, 45, Green);
    TBox* inner = Add(holder, 10, 10, 20, 20, Red);
    // These two reads fill the cached rectangles before the effect exists. Without them the later
    // values would be computed fresh, and a cache left stale in the object or in its parent would
    // go unnoticed.
    EXPECT_EQ(inner->UpdateRect().Right, 30); // computed and cached
    EXPECT_EQ(holder->UpdateRect().Right, 45);
    auto* effect = Create<TSilhouetteEffect>(30.0f, 0.0f, Blue);
    effect->SetParent(inner);
    // The inner box ends at 10 + 20 = 30, and its silhouette lies 30 further right, so it ends at
    // 60. That also passes the holder's own edge at 45.
    EXPECT_EQ(inner->UpdateRect().Right, 60) << "the effect's picture lies within what is repainted";
    EXPECT_EQ(holder->UpdateRect().Right, 60) << "and so within its parent's";
}

TEST_F(EffectPaintTest, EachEffectKeepsItsOwnCachedImage) {
    // The red picture covers (50, 20)-(70, 40) and the blue one (20, 50)-(40, 70). They do not
    // overlap, so an image shared by mistake would show as a wrong colour or an empty spot.
    TSilhouetteEffect* right = AddEffect(30, 0, Red);
    TSilhouetteEffect* below = AddEffect(0, 30, Blue);
    EXPECT_TRUE(box->HasEffects());

    PaintAll();
    EXPECT_EQ(At(30, 30), Argb(Green));
    EXPECT_EQ(At(60, 30), Argb(Red));
    EXPECT_EQ(At(30, 60), Argb(Blue));
    EXPECT_EQ(At(60, 60), Argb(0));

    // From the cache: each effect draws its own picture again, nothing is processed anew.
    PaintAll();
    EXPECT_EQ(At(60, 30), Argb(Red));
    EXPECT_EQ(At(30, 60), Argb(Blue));
    EXPECT_EQ(right->Processed, 1);
    EXPECT_EQ(below->Processed, 1);
    ASSERT_NE(right->CacheBitmap(), nullptr);
    EXPECT_NE(right->CacheBitmap(), below->CacheBitmap());

    // Moving the object makes the images stale.
    box->Position()->SetX(25);
    // The position was changed through its point object, not by a call on the box itself. Such a
    // change must reach the box too, or the next paint would reuse the old images.
    PaintAll();
    EXPECT_EQ(right->Processed, 2);
    EXPECT_EQ(below->Processed, 2);
    EXPECT_EQ(At(68, 30), Argb(Red));
}

TEST_F(EffectPaintTest, ImagesFollowTheObjectsScale) {
    TSilhouetteEffect* effect = AddEffect(30, 0, Red);
    box->Scale()->SetPoint({2, 1});
    PaintAll();
    ASSERT_NE(effect->CacheBitmap(), nullptr);
    // The image is made at the size the object has on the scene: 20 local units times the scale
    // (2, 1) give 40 by 20 pixels.
    EXPECT_EQ(effect->CacheBitmap()->Width(), 40);
    EXPECT_EQ(effect->CacheBitmap()->Height(), 20);
    EXPECT_EQ(At(85, 30), Argb(Red)) << "(30, 0) local is (80, 20) on the scene";
}

TEST_F(EffectPaintTest, DisablePaintShowsOnlyTheEffectImage) {
    TBox* child = Add(box, 0, 0, 10, 10, Yellow);
    TSilhouetteEffect* effect = AddEffect(0, 0, Blue);
    effect->SetDisablePaint(true);
    // The flag was set when the effect was already attached, so the box is told to look at its
    // effects again before the paint.
    box->UpdateEffects();
    PaintAll();
    EXPECT_EQ(At(30, 30), Argb(Blue));
    EXPECT_EQ(At(22, 22), Argb(Blue)) << "the subtree is not painted over the image";
    EXPECT_EQ(child->Paints, 1) << "painted once, into the image";
}

TEST_F(EffectPaintTest, PaintOverIsDrawnAfterTheObjectAndItsChildren) {
    Add(box, 0, 0, 10, 10, Yellow);
    TSilhouetteEffect* effect = AddEffect(0, 0, Red);
    effect->SetPaintOver(true);
    box->UpdateEffects();
    PaintAll();
    // The first pixel lies on the yellow child and the second only on the green box. Red on both
    // shows that the effect came after the object and after its children.
    EXPECT_EQ(At(22, 22), Argb(Red));
    EXPECT_EQ(At(35, 35), Argb(Red));
}

TEST_F(EffectPaintTest, DisabledEffectPaintsNothingUntilEnabled) {
    auto* effect = Create<TSilhouetteEffect>(30, 0, Red);
    effect->SetEnabled(false);
    effect->SetParent(box);
    PaintAll();
    EXPECT_EQ(At(60, 30), Argb(0));
    EXPECT_EQ(At(30, 30), Argb(Green));

    scene.UpdateRects.clear();
    effect->SetEnabled(true);
    ASSERT_FALSE(scene.UpdateRects.empty());
    bool covers = false;
    // One single rectangle has to span the box, which starts at 20, and the silhouette, which ends
    // at 40 + 30 = 70. Separate requests for the two parts would not pass.
    for (const TvxRect& r : scene.UpdateRects)
        covers = covers || (r.Right >= 70 && r.Left <= 20);
    EXPECT_TRUE(covers) << "the repaint takes in the effect's area";
    PaintAll();
    EXPECT_EQ(At(60, 30), Argb(Red));

    // Freed effects leave the object plain.
    effect->Free();
    EXPECT_FALSE(box->HasEffects());
    PaintAll();
    EXPECT_EQ(At(60, 30), Argb(0));
}

TEST_F(EffectPaintTest, EmptyEffectRectangleDrawsNoEffect) {
    TSilhouetteEffect* effect = AddEffect(0, 0, Red);
    effect->Empty = true;
    PaintAll();
    // The count shows that no image was processed for the empty rectangle, and the green pixel
    // that the object itself is painted as usual.
    EXPECT_EQ(effect->Processed, 0);
    EXPECT_EQ(At(30, 30), Argb(Green));
}

TEST(EffectTriggerTest, LastConditionOnAnExistingBooleanPropertyDecides) {
    auto instance = MakeOwned<TvxVisualObject>();
    instance->SetHitTest(false); // Visible true, HitTest false
    // The name is the property reported as changed, and before is the Enabled state ahead of the
    // call. Rows that reach a decision start from the opposite state, so a call that does nothing
    // fails them; the rows that must change nothing have both values equal.
    struct Case {
        const char* trigger;
        const char* name;
        bool before;
        bool after;
    } cases[] = {
        {"Visible=true", "visible", false, true},
        {"Visible=false", "Visible", true, false},
        {"HitTest=false", "HitTest", false, true},
        {"Visible=true;HitTest=true", "Visible", true, false}, // no chain of ands: the last decides
        {"HitTest=true;Visible=true", "Visible", false, true},
        {"Visible=true;NoSuchProp=false", "Visible", false, true},
        {"Width=true", "Width", true, false},          // not a Boolean property: the result stays false
        {"Visible=true", "IsMouseOver", false, false}, // trigger does not mention the name: unchanged
        {"", "Visible", true, true},
    };
    for (const Case& c : cases) {
        auto effect = MakeOwned<TvxEffect>();
        effect->SetEnabled(c.before);
        effect->SetTrigger(c.trigger);
        // The values are read from the instance. For "Visible=true;HitTest=true" the first
        // condition holds, but HitTest is false on the instance, so the second one turns the
        // result to false. The name is matched without regard to case, as the first row shows.
        effect->ApplyTrigger(instance.get(), c.name);
        EXPECT_EQ(effect->Enabled(), c.after) << c.trigger << " / " << c.name;
    }
}

// --- painting elsewhere
// ---------------------------------------------------------------------------------------

TEST_F(PaintTest, ScreenshotOfARotatedObjectIsUnrotatedAndLeavesTheObjectAsItWas) {
    TBox* box = Add(root.get(), 20, 30, 30, 20, Green);
    Add(box, 0, 0, 10, 10, Red);
    box->SetRotateAngle(45);
    const TvxMatrix before = box->AbsoluteMatrix();
    scene.UpdateRects.clear();
    // The caller owns the returned bitmap. Its size is the object's own 30 by 20, not the larger
    // box that the rotated shape fills on the scene.
    Owned<TvxBitmap> shot(box->MakeScreenshot());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 30);
    EXPECT_EQ(shot->Height(), 20);
    EXPECT_EQ(Argb(shot->Pixels(28, 18)), Argb(Green));
    EXPECT_EQ(Argb(shot->Pixels(1, 1)), Argb(Red)) << "children come along";
    // The red child ends at 10, so this pixel just past its corner shows that the child was
    // neither scaled nor shifted.
    EXPECT_EQ(Argb(shot->Pixels(12, 12)), Argb(Green));
    EXPECT_TRUE(scene.UpdateRects.empty()) << "painting elsewhere asks for no repaint";
    EXPECT_EQ(box->RotateAngle(), 45);
    EXPECT_EQ(box->Position()->Point(), (TvxPoint{20, 30}));
    EXPECT_EQ(box->Scale()->Point(), (TvxPoint{1, 1}));
    EXPECT_EQ(box->Parent(), root.get());
    EXPECT_EQ(box->AbsoluteMatrix(), before);
    EXPECT_EQ(box->TempCanvas(), nullptr);
}

TEST_F(PaintTest, PaintToRestoresEverythingWhenPaintingFails) {
    TBox* box = Add(root.get(), 20, 30, 30, 20, Green);
    box->SetOpacity(0.5f);
    // The box now throws while it is being painted, at a point where PaintTo has already changed
    // the object and the scene for the other canvas. All of that has to be undone on the way out
    // of the exception.
    box->Throw = true;
    auto target = MakeOwned<TvxBitmap>(60, 40);
    EXPECT_THROW(box->PaintTo(target->Canvas(), {0, 0, 60, 40}), std::runtime_error);
    EXPECT_FALSE(scene.DisableUpdate);
    EXPECT_EQ(box->Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(box->AbsoluteOpacity(), 0.5f);
    EXPECT_EQ(box->Position()->Point(), (TvxPoint{20, 30}));
    EXPECT_EQ(box->Scale()->Point(), (TvxPoint{1, 1}));
    EXPECT_EQ(box->Parent(), root.get());
    EXPECT_EQ(box->TempCanvas(), nullptr);
    EXPECT_TRUE(target->Canvas()->SaveStates().empty() || target->Canvas()->SaveStates().back().Index < 0)
        << "the target canvas's state was restored";
    scene.UpdateRects.clear();
    box->Repaint();
    EXPECT_EQ(scene.UpdateRects.size(), 1u) << "repaints work again";
}

TEST_F(PaintTest, PaintToScalesTheObjectIntoTheRectangleAtTheGivenOpacity) {
    TBox* box = Add(root.get(), 20, 30, 10, 10, 0xFFFFFFFF);
    auto target = MakeOwned<TvxBitmap>(40, 40);
    target->Canvas()->BeginScene();
    // The 10 by 10 box is stretched to 20 by 10, so it fills x from 10 to 30 and y from 10 to 20.
    // Pixel (28, 18) is near its far corner, and (28, 22) lies just below it.
    box->PaintTo(target->Canvas(), {10, 10, 30, 20}, nullptr, 0.5f);
    target->Canvas()->EndScene();
    EXPECT_EQ(target->Pixels(5, 15), 0u);
    EXPECT_NEAR(static_cast<int>(target->Pixels(28, 18) >> 24), 128, 2);
    EXPECT_EQ(target->Pixels(28, 22), 0u);
    EXPECT_EQ(box->Opacity(), 1.0f);
}

TEST_F(PaintTest, VisualBrushPaintsItsObjectAtTheBrushOpacity) {
    TBox* source = Add(root.get(), 30, 30, 10, 10, Green);
    auto target = MakeOwned<TvxBitmap>(20, 20);
    TvxCanvas* canvas = target->Canvas();
    canvas->Fill()->SetStyle(vxBrushVisual);
    canvas->Fill()->Visual()->SetVisualObject(source);
    scene.UpdateRects.clear();
    canvas->BeginScene();
    canvas->FillRect({0, 0, 20, 20}, 0, 0, AllCorners, 0.5f, vxCornerRound);
    canvas->EndScene();
    // The source is only 10 units wide and lies at (30, 30), so a painted pixel at (15, 15) shows
    // that it was moved and stretched to fill the 20 by 20 rectangle.
    const TvxColor p = target->Pixels(15, 15); // green at half opacity, premultiplied
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2) << Argb(p);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 2) << Argb(p);
    // The mask keeps the red and blue bytes, which must both be 0 for pure green.
    EXPECT_EQ(p & 0x00FF00FF, 0u) << Argb(p);
    EXPECT_EQ(source->Opacity(), 1.0f);
    EXPECT_EQ(source->Position()->Point(), (TvxPoint{30, 30}));
    EXPECT_TRUE(scene.UpdateRects.empty());
}

} // namespace
} // namespace zf
