// Real drags through the X server (xdotool) on the layered image in a window: a balloon moved by its frame,
// a rubber band over two layers, a layer turned by dragging beside its frame, and a mask stroke; each
// leaves the layers where the drag put them and one undo step.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>

#include "controls/unit_services.h"
#include "layers/balloon_layer.h"
#include "layers/balloon_shapes.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "controls/mac_text_box.h"
#include "controls/popup_menu.h"
#include "controls/mac_string_list_box.h"
#include "layers/mask_brush.h"
#include "rtl/enum_info.h"
#include "rtl/format.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bounds.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

void Xdo(const std::string& args) {
    gdk_display_flush(gdk_display_get_default());
    testkit::MustRunTool("xdotool " + args + " 2>&1");
    Pump(40);
}

class LayeredImageDrags : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxLayeredImage* image = nullptr;
    TvxBalloonLayer* balloon = nullptr;
    TvxLayer* left = nullptr;
    TvxLayer* right = nullptr;

    void SetUp() override {
        SetBrushAltKeyQuery([] { return false; });
        StartSceneGui();
        form = MakeForm(60, 60, 400, 300);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 400, 300);
        scene->SetParent(form);
        image = Create<TvxLayeredImage>(form);
        image->SetBounds(0, 0, 400, 300);
        scene->AddObject(image);
        auto picture = MakeOwned<TvxBitmap>(400, 300);
        picture->Clear(0xFF3070A0);
        image->SetBitmap(picture.get());
        image->SetAutoSelect(true);
        image->SetMultiSelect(true);

        balloon = Create<TvxBalloonLayer>(nullptr);
        balloon->BeginUpdate();
        balloon->Path()->SetData(kBuiltInBalloonPath);
        TvxBounds padding(kBuiltInBalloonPadding);
        balloon->SetTextPadding(&padding);
        balloon->SetBounds(20, 20, 120, 90);
        balloon->SetText("Hi!");
        balloon->EndUpdate();
        image->Layers()->Add(balloon);
        left = Block(60, 180, 60, 50, 0xFFE04040);
        right = Block(220, 180, 60, 50, 0xFF40E040);
        image->UndoStack()->Clear();
        Pump(300);
    }
    void TearDown() override {
        Xdo("mouseup 1");
        form->Free();
        Pump(20);
        SetBrushAltKeyQuery(nullptr);
    }

    TvxLayer* Block(float x, float y, int w, int h, TvxColor color) {
        TvxLayer* layer = image->Layers()->AddLayer();
        layer->SetBounds(x, y, float(w), float(h));
        layer->Bitmap()->SetSize(w, h);
        layer->Bitmap()->Clear(color);
        layer->SetBitmapRect({x, y, x + w, y + h});
        return layer;
    }
    void MoveTo(float x, float y) {
        const TvxPoint p = scene->LocalToScreen({x, y});
        Xdo("mousemove --sync " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)));
    }
    // Pressed at the first point, through the others in steps of a few pixels, released at the last.
    void Drag(std::initializer_list<TvxPoint> points) {
        const TvxPoint* p = points.begin();
        MoveTo(p->X, p->Y);
        Xdo("mousedown 1");
        for (const TvxPoint* q = p + 1; q != points.end(); ++q) {
            const TvxPoint from = *(q - 1);
            for (int i = 1; i <= 8; ++i)
                MoveTo(from.X + (q->X - from.X) * i / 8, from.Y + (q->Y - from.Y) * i / 8);
        }
        Xdo("mouseup 1");
        Pump(100);
    }
};

TEST_F(LayeredImageDrags, ABalloonDraggedByItsFrameMovesInOneUndoStep) {
    const TvxPoint start = balloon->Position()->Point();
    // The step before the drag: where the balloon stood.
    balloon->SetAction(vxLayerPosition);
    image->History()->RecordChange(balloon);
    Pump(900); // past the window in which like changes merge
    Drag({{80, 60}, {120, 90}});
    EXPECT_TRUE(balloon->IsSelected());
    EXPECT_FALSE(left->IsSelected());
    EXPECT_NEAR(balloon->Position()->X(), start.X + 40, 1.01);
    EXPECT_NEAR(balloon->Position()->Y(), start.Y + 30, 1.01);
    EXPECT_EQ(left->Position()->Point(), (TvxPoint{60, 180}));
    // The feedback tells where the balloon now stands.
    EXPECT_EQ(image->FeedbackLabel()->Text(), Format("X: %.1f, Y: %.1f", {double(balloon->Position()->X()),
                                                                       double(balloon->Position()->Y())}));
    std::string actions;
    for (int i = 0; i < image->UndoStack()->Count(); ++i)
        actions += GetEnumName(image->UndoStack()->Actions(i)) + " ";
    ASSERT_EQ(image->UndoStack()->Count(), 2) << actions;
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerPosition);
    image->Undo();
    ASSERT_EQ(image->Layers()->Count(), 3) << "undoing a move keeps the layer";
    EXPECT_EQ(image->Layers()->Items(0)->Position()->Point(), start);
}

TEST_F(LayeredImageDrags, ARubberBandOverTwoLayersSelectsBoth) {
    Drag({{30, 150}, {200, 200}, {300, 290}});
    EXPECT_TRUE(left->IsSelected());
    EXPECT_TRUE(right->IsSelected());
    EXPECT_FALSE(balloon->IsSelected());
    EXPECT_EQ(image->Selection()->Count(), 2);
    // Nothing moved and nothing was recorded.
    EXPECT_EQ(left->Position()->Point(), (TvxPoint{60, 180}));
    EXPECT_EQ(image->UndoStack()->Count(), 0);
}

TEST_F(LayeredImageDrags, DraggingBesideTheFrameTurnsTheLayer) {
    MoveTo(90, 205);
    Xdo("click 1");
    Pump(100);
    ASSERT_TRUE(left->IsSelected());
    const TvxPoint c = left->RotateCenterPoint(); // (90, 205)
    // 15 beyond the right edge lies in the rotation zone; a quarter turn round the centre to below it.
    MoveTo(c.X + 44, c.Y); // a pointer already in place would never report the move
    Pump(50);
    EXPECT_NE(image->Cursor(), 0);
    Drag({{c.X + 45, c.Y}, {c.X + 32, c.Y + 32}, {c.X, c.Y + 45}});
    EXPECT_NEAR(left->RotateAngle(), 90, 3);
    EXPECT_EQ(image->FeedbackLabel()->Text(), Format("Angle: %.1f°", {double(left->RotateAngle())}));
    EXPECT_EQ(left->Position()->Point(), (TvxPoint{60, 180}));
    ASSERT_EQ(image->UndoStack()->Count(), 1);
    EXPECT_EQ(image->UndoStack()->Actions(0), vxLayerRotateAngle);
}

TEST_F(LayeredImageDrags, AMaskStrokeHidesPartOfTheSelectedLayer) {
    right->SetShowSizeGrip(true);
    image->Tools()->Brush()->SetRadius(8);
    image->Tools()->SetSelected(vxToolErase);
    Pump(50);
    Drag({{225, 205}, {275, 205}});
    ASSERT_EQ(right->BrushItems()->Count(), 1);
    EXPECT_TRUE(right->BrushItems()->Items(0)->Trace()->IsMask());
    EXPECT_TRUE(right->HasMask());
    EXPECT_EQ(left->BrushItems()->Count(), 0);
    // Masked along the stroke, whole away from it.
    ASSERT_FALSE(right->Mask()->IsEmpty());
    EXPECT_NE(right->Mask()->Pixels(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(right->Mask()->Pixels(25, 2), 0xFFFFFFFFu);
    EXPECT_GE(image->UndoStack()->Count(), 1);
}

// A right click on a layer opens the layer's own popup menu: on a layer not yet selected (the click selects
// it and hands the press to its new frame) and on the selected layer's frame; a click beside every layer
// opens nothing.
TEST_F(LayeredImageDrags, ARightClickOnALayerOpensItsPopupMenu) {
    VxControlsKitInit();
    ControlSetInit();
    auto* menu = Create<TvxMacPopupMenu>(image);
    std::vector<std::string> chosen;
    auto choose = [&](TObject* s) { chosen.push_back(static_cast<TvxMacMenuItem*>(s)->Caption()); };
    menu->MenuItems()->AddItem("Bring to Front", choose);
    menu->MenuItems()->AddSeparator();
    menu->MenuItems()->AddItem("Delete", choose);
    right->SetPopup(menu);
    // Right-clicks at (x, y) and, once the menu's modal run is under way, picks the entry (-1: ends the run
    // without a choice). Answers whether the menu opened; waits at most a few seconds for it.
    auto rightClick = [&](float x, float y, int entry) {
        bool open = false, done = false;
        int ticks = 0;
        auto* timer = Create<TvxTimer>(nullptr);
        timer->SetInterval(100);
        timer->SetOnTimer([&, timer, entry](TObject*) {
            if (!menu->IsOpen() && ++ticks < 40) return;
            timer->SetEnabled(false);
            done = true;
            if (!(open = menu->IsOpen())) return;
            EXPECT_TRUE(right->IsSelected());
            if (entry >= 0 && menu->Count() > entry)
                menu->Items(entry)->Click();
            else
                menu->SetModalResult(2);
        });
        timer->SetEnabled(true);
        MoveTo(x, y);
        Xdo("click 3");
        for (int i = 0; i < 100 && !done; ++i) Pump(50);
        timer->Free();
        EXPECT_FALSE(menu->IsOpen());
        return open;
    };
    ASSERT_FALSE(right->IsSelected());
    EXPECT_TRUE(rightClick(250, 205, 2));
    EXPECT_EQ(chosen, std::vector<std::string>{"Delete"});
    EXPECT_FALSE(left->IsSelected());
    EXPECT_TRUE(rightClick(240, 215, 0));
    EXPECT_EQ(chosen, (std::vector<std::string>{"Delete", "Bring to Front"}));
    EXPECT_FALSE(rightClick(180, 150, -1));
    EXPECT_EQ(chosen.size(), 2u);
}

} // namespace
} // namespace zf
