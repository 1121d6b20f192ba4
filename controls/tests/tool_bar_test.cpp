// Tool bars and tool buttons: gradient presets, exclusive groups, the toggle style, press-and-hold, and the
// glyph and caption colours that follow the pressed state.
#include <gtest/gtest.h>

#include "controls/tool_bar.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "platform/lcl/actions.h"
#include "vector/core/bitmap.h"
#include "vector/core/gradient.h"
#include "vector/scene/image_list.h"
#include "vector/scene/image_object.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

class ToolBarTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacToolBar* bar = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        bar = Add<TvxMacToolBar>(0, 0, 400, 60);
    }
    TvxMacToolButton* Button(const char* text, int group = 0) {
        auto* b = Create<TvxMacToolButton>(bar);
        bar->AddObject(b);
        b->SetText(text);
        b->SetGroup(group);
        b->SetWidth(50);
        b->ApplyResource();
        return b;
    }
    static std::string FirstStop(TvxBrush* brush) { return brush->Gradient()->Points()->Points(0)->Color(); }
};

TEST_F(ToolBarTest, PresetsFillTheBarGradient) {
    EXPECT_EQ(bar->ToolbarStyle(), tbsBlack);
    ASSERT_EQ(bar->Fill()->Gradient()->Points()->Count(), 4);
    EXPECT_EQ(FirstStop(bar->Fill()), "#FF2F2F2F");
    bar->SetToolbarStyle(tbsSilver);
    EXPECT_EQ(FirstStop(bar->Fill()), "#FF555555");
    bar->SetToolbarStyle(tbsBlue);
    EXPECT_EQ(bar->Fill()->Gradient()->Points()->Points(3)->Color(), "#FF6E84A1");
    bar->SetToolbarStyle(tbsCustom);
    EXPECT_EQ(bar->Fill()->Gradient()->Points()->Count(), 0);
}

TEST_F(ToolBarTest, ButtonsOfOneGroupExcludeEachOther) {
    TvxMacToolButton* a = Button("A", 1);
    TvxMacToolButton* b = Button("B", 1);
    TvxMacToolButton* loose = Button("C", 0);
    Click(a);
    EXPECT_TRUE(a->IsPressed());
    Click(loose);
    EXPECT_TRUE(a->IsPressed());
    EXPECT_TRUE(loose->IsPressed());
    Click(b);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_FALSE(a->IsPressed());
    EXPECT_TRUE(loose->IsPressed());
    // The pressed glyph is blue, the released one grey; the caption takes the pressed colour.
    EXPECT_EQ(FirstStop(b->PathFill()), "#FF10C0F7");
    EXPECT_EQ(FirstStop(a->PathFill()), "#FF777777");
    b->FontFillPressed()->SetColor("#FFFF0000");
    auto* text = dynamic_cast<TvxText*>(b->FindResource("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Fill()->SolidColor(), 0xFFFF0000u);

    // The same group off the bar couples nothing.
    auto* x = Add<TvxMacToolButton>(0, 100, 50, 50);
    auto* y = Add<TvxMacToolButton>(60, 100, 50, 50);
    x->SetGroup(1);
    y->SetGroup(1);
    Click(x);
    Click(y);
    EXPECT_TRUE(x->IsPressed());
    EXPECT_TRUE(y->IsPressed());
}

TEST_F(ToolBarTest, ToggleStyleKeepsAPressedButtonPressed) {
    TvxMacToolButton* a = Button("A", 1);
    TvxMacToolButton* b = Button("B", 1);
    bar->SetToggleStyle(true);
    int clicks = 0;
    a->SetOnClick([&](TObject*) { ++clicks; });
    Click(a);
    EXPECT_EQ(clicks, 1);
    Click(a);
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(clicks, 1);
    Click(b);
    EXPECT_FALSE(a->IsPressed());
    // Without the toggle style a second click releases.
    bar->SetToggleStyle(false);
    Click(b);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(ToolBarTest, HoldingFiresTheHoldEventInsteadOfTheClick) {
    TvxMacToolButton* a = Button("A");
    int clicks = 0, holds = 0;
    a->SetOnClick([&](TObject*) { ++clicks; });
    a->SetOnHoldClick([&](TObject* Sender) {
        EXPECT_EQ(Sender, a);
        ++holds;
    });
    const TvxPoint p = Centre(a);
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(499);
    EXPECT_EQ(holds, 0);
    Advance(2);
    EXPECT_EQ(holds, 1);
    Advance(600);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(clicks, 0);

    // Released after 300 ms: a click only.
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(300);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    Advance(400);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(holds, 1);

    // Leaving while holding cancels the hold (the pressed button holds the mouse, so the leave is told
    // directly, as the scene tells it when the capture ends elsewhere).
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(100);
    a->MouseLeave();
    Advance(600);
    EXPECT_EQ(holds, 1);
}

TEST_F(ToolBarTest, LooksFollowHoverAndPath) {
    TvxMacToolButton* a = Button("A");
    EXPECT_EQ(a->Resource(), "toolbuttonstyle");
    const TvxPoint p = Centre(a);
    scene.MouseMoveTo(p.X, p.Y);
    EXPECT_EQ(a->Resource(), "bitmapbuttonstyle");
    scene.MouseMoveTo(390, 5);
    EXPECT_EQ(a->Resource(), "toolbuttonstyle");
    Owned<TvxPathData> path(Create<TvxPathData>());
    path->SetData("M 0,0 L 10,0 L 10,10 Z");
    a->SetPath(path.get());
    EXPECT_EQ(a->Resource(), "toolpathbuttonstyle");
    a->SetBitmapOpacity(1.5f);
    EXPECT_FLOAT_EQ(a->BitmapOpacity(), 1);
    a->SetBitmapOpacity(-0.2f);
    EXPECT_FLOAT_EQ(a->BitmapOpacity(), 0);
}

// A button without a picture takes its action's image at the image list's size and shows it in the style's
// picture part; a button with a picture of its own, or an action whose index lies outside the list, keeps
// what it has.
TEST_F(ToolBarTest, AButtonTakesItsPictureFromTheActionsImageList) {
    Owned<TvxImageList> images = testing::SolidImageList(24, {0xFFFF0000u, 0xFF0000FFu});
    Owned<TActionList> list(Create<TActionList>(nullptr));
    list->SetImages(images.get());
    struct Case {
        const char* Name;
        int Index;
        bool OwnPicture;
        int Width;
        float Size;
        TvxColor Pixel;
    } cases[] = {
        {"second image", 1, false, 24, 24, 0xFF0000FF},
        {"own picture", 1, true, 4, 32, 0xFF00FF00},
        {"index past the end", 2, false, 1, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TvxMacToolButton* b = Button("Open");
        if (c.OwnPicture) {
            TvxBitmap own(4, 4);
            own.Clear(0xFF00FF00);
            b->SetBitmap(&own);
        }
        Owned<TAction> action(Create<TAction>(nullptr));
        action->SetActionList(list.get());
        action->SetImageIndex(c.Index);
        b->SetAction(action.get());
        EXPECT_EQ(b->Bitmap()->Width(), c.Width);
        EXPECT_FLOAT_EQ(b->BitmapSize(), c.Size);
        if (c.Pixel) {
            EXPECT_EQ(b->Bitmap()->Pixels(3, 3), c.Pixel);
            auto* part = dynamic_cast<TvxImage*>(b->FindResource("image"));
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->Bitmap()->Pixels(3, 3), c.Pixel);
            EXPECT_FLOAT_EQ(part->Width(), c.Size);
        }
        b->SetAction(nullptr);
        b->Free();
    }
}

TEST_F(ToolBarTest, DividerDrawsADashedVerticalLineThroughItsMiddle) {
    auto* divider = Create<TvxMacToolDivider>(bar);
    bar->AddObject(divider);
    EXPECT_FLOAT_EQ(divider->Width(), 12);
    EXPECT_FLOAT_EQ(divider->Opacity(), 0.3f);
    EXPECT_EQ(divider->StrokeDash(), vxDashDash);
    EXPECT_EQ(divider->Align(), vaLeft);
    EXPECT_EQ(divider->LineType(), vxLineVertical);
}

} // namespace
} // namespace zf
