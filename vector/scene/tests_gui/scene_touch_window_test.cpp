// Touches on a scene's window become the scene's touch calls at client points, only when the scene takes
// touch input. The touch events are made here and given to the window as the platform gives them.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cmath>
#include <vector>

#include "rtl/object.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_gesture.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class TTouchScene : public TvxScene {
public:
    using TvxScene::TvxScene;
    std::vector<std::pair<char, lcl::TPoint>> Touches;
    void TouchDown(const lcl::TPoint& P) override { Touches.push_back({'d', P}); }
    void TouchMove(const lcl::TPoint& P) override { Touches.push_back({'m', P}); }
    void TouchUp(const lcl::TPoint& P) override { Touches.push_back({'u', P}); }
};

// A touch event of type at the widget's client point (x, y).
void SendTouch(GtkWidget* widget, GdkEventType type, int x, int y, uintptr_t finger = 1, uint32_t time = 0) {
    GdkWindow* window = gtk_widget_get_window(widget);
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    GdkEvent* event = gdk_event_new(type);
    event->touch.window = GDK_WINDOW(g_object_ref(window));
    event->touch.x = x;
    event->touch.y = y;
    event->touch.x_root = originX + x;
    event->touch.y_root = originY + y;
    event->touch.sequence = reinterpret_cast<GdkEventSequence*>(finger);
    event->touch.time = time;
    event->touch.emulating_pointer = FALSE;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_widget_event(widget, event);
    gdk_event_free(event);
}

TEST(SceneTouchWindow, TouchesReachTheSceneAtClientPoints) {
    StartSceneGui();
    TForm* form = MakeForm(50, 50, 240, 160);
    auto* scene = Create<TTouchScene>(form);
    scene->SetBounds(10, 10, 200, 120);
    scene->SetParent(form);
    ASSERT_TRUE(PumpUntil([&] { return scene->Window() && scene->Window()->WindowExists(); }));
    Pump(100);
    auto* window = dynamic_cast<TWinControl*>(scene->Window());
    ASSERT_NE(window, nullptr);
    GtkWidget* widget = window->Handle();
    ASSERT_TRUE(gtk_widget_get_realized(widget));

    SendTouch(widget, GDK_TOUCH_BEGIN, 20, 30);
    EXPECT_TRUE(scene->Touches.empty()) << "the scene does not take touch input by default";

    scene->SetEnableTouchInterface(true);
    SendTouch(widget, GDK_TOUCH_BEGIN, 20, 30);
    SendTouch(widget, GDK_TOUCH_UPDATE, 25, 40);
    SendTouch(widget, GDK_TOUCH_END, 25, 40);
    ASSERT_EQ(scene->Touches.size(), 3u);
    const char kinds[] = {'d', 'm', 'u'};
    const lcl::TPoint points[] = {{20, 30}, {25, 40}, {25, 40}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(scene->Touches[k].first, kinds[k]) << k;
        EXPECT_EQ(scene->Touches[k].second.X, points[k].X) << k;
        EXPECT_EQ(scene->Touches[k].second.Y, points[k].Y) << k;
    }
    form->Free();
    Pump(20);
}

// Fingers on the window make the gestures that reach the object under them: taps (from the touches), a pan
// with its swipe (GTK's drag) and a zoom (GTK's zoom).
TEST(SceneTouchWindow, GesturesOfTheFingersReachTheObjectUnderThem) {
    StartSceneGui();
    TForm* form = MakeForm(50, 50, 240, 160);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(10, 10, 200, 120);
    scene->SetParent(form);
    auto* root = Create<TvxVisualObject>();
    root->SetHitTest(false);
    scene->AddObject(root); // the root fills the scene
    auto* target = Create<TvxVisualObject>();
    target->SetBounds(20, 20, 150, 80);
    target->SetEnableGestures(true);
    target->SetParent(root);
    ASSERT_TRUE(PumpUntil([&] { return scene->Window() && scene->Window()->WindowExists(); }));
    Pump(100);
    GtkWidget* widget = dynamic_cast<TWinControl*>(scene->Window())->Handle();
    std::vector<std::pair<int, TvxPoint>> got;
    std::vector<float> zooms;
    const TvxGestureDelivery saved = VxGestureDelivery();
    VxGestureDelivery() = [&](TvxVisualObject* obj, int kind, const TvxPoint& p, float value, const TvxPoint& second) {
        EXPECT_EQ(obj, target) << kind << " at " << p.X << "," << p.Y;
        got.push_back({kind, second});
        if (kind == vxGestureZoom) zooms.push_back(value);
    };
    // Two fingers together, then a finger tapping beside one that rests.
    SendTouch(widget, GDK_TOUCH_BEGIN, 40, 40, 11, 1000);
    SendTouch(widget, GDK_TOUCH_BEGIN, 70, 80, 12, 1030);
    SendTouch(widget, GDK_TOUCH_END, 40, 40, 11, 1150);
    SendTouch(widget, GDK_TOUCH_END, 70, 80, 12, 1160);
    SendTouch(widget, GDK_TOUCH_BEGIN, 40, 40, 13, 3000);
    SendTouch(widget, GDK_TOUCH_BEGIN, 100, 40, 14, 3500);
    SendTouch(widget, GDK_TOUCH_END, 100, 40, 14, 3600);
    SendTouch(widget, GDK_TOUCH_END, 40, 40, 13, 3700);
    // Over nothing: no object gets anything.
    SendTouch(widget, GDK_TOUCH_BEGIN, 185, 110, 15, 5000);
    SendTouch(widget, GDK_TOUCH_BEGIN, 195, 110, 16, 5010);
    SendTouch(widget, GDK_TOUCH_END, 185, 110, 15, 5100);
    SendTouch(widget, GDK_TOUCH_END, 195, 110, 16, 5110);
    // A quick drag of one finger to the right pans and swipes; two fingers moving apart zoom.
    SendTouch(widget, GDK_TOUCH_BEGIN, 40, 50, 17, 7000);
    SendTouch(widget, GDK_TOUCH_UPDATE, 100, 52, 17, 7050);
    SendTouch(widget, GDK_TOUCH_UPDATE, 160, 55, 17, 7100);
    SendTouch(widget, GDK_TOUCH_END, 160, 55, 17, 7150);
    SendTouch(widget, GDK_TOUCH_BEGIN, 80, 60, 18, 9000);
    SendTouch(widget, GDK_TOUCH_BEGIN, 120, 60, 19, 9010);
    SendTouch(widget, GDK_TOUCH_UPDATE, 60, 60, 18, 9050);
    SendTouch(widget, GDK_TOUCH_UPDATE, 140, 60, 19, 9060);
    SendTouch(widget, GDK_TOUCH_END, 60, 60, 18, 9100);
    SendTouch(widget, GDK_TOUCH_END, 140, 60, 19, 9110);
    // Two fingers 40 apart turning a quarter turn about their midpoint.
    std::vector<float> turns;
    const TvxGestureDelivery kept = VxGestureDelivery();
    VxGestureDelivery() = [&](TvxVisualObject* obj, int kind, const TvxPoint&, float value, const TvxPoint&) {
        EXPECT_EQ(obj, target);
        turns.push_back(kind == vxGestureRotate ? value : -100.0f * kind);
    };
    SendTouch(widget, GDK_TOUCH_BEGIN, 80, 60, 20, 11000);
    SendTouch(widget, GDK_TOUCH_BEGIN, 120, 60, 21, 11010);
    SendTouch(widget, GDK_TOUCH_UPDATE, 86, 46, 20, 11050); // 45 degrees
    SendTouch(widget, GDK_TOUCH_UPDATE, 114, 74, 21, 11060);
    SendTouch(widget, GDK_TOUCH_UPDATE, 100, 40, 20, 11100); // 90 degrees
    SendTouch(widget, GDK_TOUCH_UPDATE, 100, 80, 21, 11110);
    SendTouch(widget, GDK_TOUCH_END, 100, 40, 20, 11150);
    SendTouch(widget, GDK_TOUCH_END, 100, 80, 21, 11160);
    VxGestureDelivery() = kept;
    ASSERT_GE(turns.size(), 4u);
    EXPECT_EQ(turns.front(), 0.0f) << "the begin";
    EXPECT_EQ(turns.back(), -100.0f) << "the end";
    double total = 0;
    for (size_t k = 1; k + 1 < turns.size(); ++k) total += turns[k];
    // The first turn after the begin counts from the encoded zero, a full turn below it.
    EXPECT_NEAR(std::fmod(std::abs(total), 2 * 3.14159265), 3.14159265 / 2, 0.05) << total;
    VxGestureDelivery() = saved;
    std::vector<int> kinds;
    for (auto& [kind, second] : got) kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<int>{vxGestureBegin, vxGestureTwoFingerTap, vxGestureEnd, vxGestureBegin,
                                       vxGesturePressAndTap, vxGestureEnd, vxGestureBegin, vxGesturePan,
                                       vxGesturePan, vxGestureSwipeRight, vxGestureEnd, vxGestureBegin,
                                       vxGestureZoom, vxGestureZoom, vxGestureEnd}));
    if (got.size() == 15) {
        EXPECT_FLOAT_EQ(got[7].second.X, 60) << "the pan's step";
        EXPECT_FLOAT_EQ(got[1].second.X, 50) << "the distance between the fingers";
        EXPECT_FLOAT_EQ(got[4].second.X, 60);
    }
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_NEAR(zooms[0] * zooms[1], 2.0f, 1e-3f) << "from 40 apart to 80";
    form->Free();
    Pump(20);
}

} // namespace
} // namespace zf
