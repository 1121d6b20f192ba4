// A scene shown in a window: what reaches the screen is the scene's own off-screen render, after the first
// paint and after a partial repaint.

#include <gtest/gtest.h>

#include <memory>

#include "rtl/object.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// A filled rectangle or ellipse of one colour at the object's absolute opacity.
class TShape : public TvxVisualObject {
public:
    TShape(TvxColor AColor, bool AEllipse) : TvxVisualObject(nullptr), Color(AColor), Ellipse(AEllipse) {}

    TvxColor Color;
    bool Ellipse;
    int Paints = 0;

    void Paint() override {
        ++Paints;
        TvxCanvas* canvas = Canvas();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(Color);
        if (Ellipse)
            canvas->FillEllipse(LocalRect(), AbsoluteOpacity());
        else
            canvas->FillRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
};

struct TBitmapFree {
    void operator()(TvxBitmap* b) const {
        if (b) b->Free();
    }
};
using BitmapPtr = std::unique_ptr<TvxBitmap, TBitmapFree>;

class SceneWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSceneGui(); }

    void SetUp() override {
        form = MakeForm(40, 40, 320, 240);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 240);
        scene->SetParent(form);
        root = Add(nullptr, 0xFFFFFFFF, false, 0, 0, 1, 1); // sized to the scene
        Add(root, 0xFFE02020, false, 20, 20, 100, 60);
        Add(root, 0xFF2040E0, true, 150, 40, 120, 90);
        TShape* turned = Add(root, 0xFF20A040, false, 40, 140, 80, 50);
        turned->SetRotateAngle(30);
        TShape* glass = Add(root, 0xFFF0C000, true, 200, 120, 90, 90);
        glass->SetOpacity(0.5f);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    TShape* Add(TvxObject* parent, TvxColor color, bool ellipse, float x, float y, float w, float h) {
        auto* shape = Create<TShape>(color, ellipse);
        shape->SetBounds(x, y, w, h);
        if (parent)
            parent->AddObject(shape);
        else
            scene->AddObject(shape);
        return shape;
    }
    // The scene's pixels on the screen, once a paint has happened since Paints was `since`.
    BitmapPtr ScreenAfterPaint(int since) {
        EXPECT_TRUE(PumpUntil([&] { return root->Paints > since; })) << "the scene was never painted";
        Pump(100);
        const TvxPoint origin = scene->LocalToScreen({0, 0});
        return BitmapPtr(GrabScreen(int(origin.X), int(origin.Y), scene->Width(), scene->Height()));
    }

    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TShape* root = nullptr;
};

TEST_F(SceneWindowTest, TheWindowShowsTheScenesOffScreenRender) {
    ASSERT_TRUE(scene->HandleAllocated());
    EXPECT_EQ(root->Width(), 320);
    EXPECT_EQ(root->Height(), 240);
    BitmapPtr shown = ScreenAfterPaint(0);
    ASSERT_TRUE(shown);
    BitmapPtr rendered(root->MakeScreenshot());
    ASSERT_EQ(rendered->Width(), shown->Width());
    ASSERT_EQ(rendered->Height(), shown->Height());
    // A paint of the whole scene is the same picture to the last level or two.
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_EQ(diff.Pixels, 0) << diff;
    // The picture is not trivially blank: the red rectangle and the blue ellipse are there.
    EXPECT_EQ(shown->Pixels(60, 50), 0xFFE02020u);
    EXPECT_EQ(shown->Pixels(210, 85), 0xFF2040E0u);
}

TEST_F(SceneWindowTest, AMovedShapeIsRepaintedWhereItWasAndWhereItIs) {
    ScreenAfterPaint(0);
    auto* red = static_cast<TShape*>(root->Children(0));
    const int paints = root->Paints;
    red->Position()->SetPoint({60, 150});
    BitmapPtr shown = ScreenAfterPaint(paints);
    ASSERT_TRUE(shown);
    BitmapPtr rendered(root->MakeScreenshot());
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
    EXPECT_EQ(shown->Pixels(30, 30), 0xFFFFFFFFu); // the old place is background again
    EXPECT_EQ(shown->Pixels(70, 200), 0xFFE02020u);
}

TEST_F(SceneWindowTest, TheSceneFollowsItsParentWhenAlignedToTheClient) {
    ScreenAfterPaint(0);
    scene->SetAlign(alClient);
    form->SetBounds(40, 40, 400, 300);
    ASSERT_TRUE(PumpUntil([&] { return scene->Width() == 400 && scene->Height() == 300; }))
        << scene->Width() << " x " << scene->Height();
    EXPECT_EQ(root->Width(), 400);
    EXPECT_EQ(scene->Canvas()->Width(), 400);
    const int paints = root->Paints;
    BitmapPtr shown = ScreenAfterPaint(paints);
    ASSERT_TRUE(shown);
    BitmapPtr rendered(root->MakeScreenshot());
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
}

// The window asks the scene for hints: the object under the pointer gives its own, over its rectangle; the
// scene's window finds the form it lives in.
TEST_F(SceneWindowTest, HintsComeFromTheObjectUnderThePointer) {
    ScreenAfterPaint(0);
    auto* window = dynamic_cast<TControl*>(scene->Window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(vxParentForm(window), form);
    EXPECT_EQ(vxParentForm(nullptr), nullptr);
    EXPECT_TRUE(window->WantsHints());

    TShape* red = dynamic_cast<TShape*>(root->Children(0));
    ASSERT_NE(red, nullptr);
    red->SetHint("Red block");
    red->SetShowHint(true);
    std::string text;
    lcl::TRect area{};
    ASSERT_TRUE(window->HintShow({30, 30}, text, area));
    EXPECT_EQ(text, "Red block");
    EXPECT_EQ(area.Left, 20);
    EXPECT_EQ(area.Right, 120);
    EXPECT_FALSE(window->HintShow({300, 10}, text, area)) << "the white root shows no hint";
}

} // namespace
} // namespace zf
