// Touches on a scene's window become the scene's touch calls at client points, only when the scene takes
// touch input. The touch events are made here and given to the window as the platform gives them.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <vector>

#include "rtl/object.h"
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
void SendTouch(GtkWidget* widget, GdkEventType type, int x, int y) {
    GdkWindow* window = gtk_widget_get_window(widget);
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    GdkEvent* event = gdk_event_new(type);
    event->touch.window = GDK_WINDOW(g_object_ref(window));
    event->touch.x = x;
    event->touch.y = y;
    event->touch.x_root = originX + x;
    event->touch.y_root = originY + y;
    event->touch.sequence = reinterpret_cast<GdkEventSequence*>(1);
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

} // namespace
} // namespace zf
