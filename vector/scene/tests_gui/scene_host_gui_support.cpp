#include "vector/scene/tests_gui/scene_host_gui_support.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>

#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"

namespace zf::testing_scene {

void StartSceneGui() {
    static bool started = false;
    if (started) return;
    started = true;
    InitApplication();
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
    VxSceneHostInit();
    AddLoopTick([] { TimerTick(); }, [] { return NextTimerDue(); });
}

// A scene whose repaint takes longer than its animation's tick (a slow, loaded machine) always has an event
// pending, so neither pump waits without a bound for none left: Pump lets what was queued in its time finish
// for up to a second more, PumpUntil stops at its own time.
static void DispatchUntil(gint64 until) {
    while (g_main_context_pending(nullptr) && g_get_monotonic_time() < until)
        g_main_context_iteration(nullptr, FALSE);
}

void Pump(int ms) {
    const gint64 end = g_get_monotonic_time() + ms * 1000;
    // What came due while the process slept last is dispatched too: on a loaded machine that sleep may outlast
    // the pump's time.
    for (;;) {
        DispatchUntil(end + 1000000);
        if (g_get_monotonic_time() >= end) return;
        g_usleep(2000);
    }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const gint64 end = g_get_monotonic_time() + timeoutMs * 1000;
    while (!done() && g_get_monotonic_time() < end) {
        DispatchUntil(end);
        if (!done()) g_usleep(2000);
    }
    return done();
}

// A shown control not yet painted has no style, and the fades its style starts have not begun.
static bool StylesApplied(TvxObject* o) {
    if (o->IsVisual() && !o->Visual()->Visible()) return true;
    if (auto* control = dynamic_cast<TvxControl*>(o); control && control->StylePending()) return false;
    for (int i = 0; i < o->ChildrenCount(); ++i)
        if (!StylesApplied(o->Children(i))) return false;
    return true;
}

bool PumpUntilStill(TvxCustomScene* scene, int timeoutMs) {
    const bool still = PumpUntil(
        [&] {
            if (!scene->HandleAllocated()) return false;
            for (int i = 0; i < scene->Count(); ++i)
                if (!StylesApplied(scene->Children(i))) return false;
            return !aniThread || aniThread->AnimationCount() == 0;
        },
        timeoutMs);
    // The last step's repaint waits for the window's next frame.
    Pump(100);
    return still;
}

TForm* MakeForm(int left, int top, int width, int height) {
    TForm* form = Create<TForm>(nullptr);
    form->SetBounds(left, top, width, height);
    form->Show();
    return form;
}

TSceneWindow MakeSceneWindow(int left, int top, int width, int height) {
    TForm* form = MakeForm(left, top, width, height);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(0, 0, width, height);
    scene->SetParent(form);
    auto* root = Create<TvxBackground>(form);
    root->SetAlign(vaClient);
    scene->AddObject(root);
    return {form, scene, root};
}

TvxBitmap* GrabScreen(int left, int top, int width, int height) {
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), left, top, width, height);
    if (!pixbuf) return nullptr;
    auto* bitmap = Create<TvxBitmap>(width, height);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        TvxColor* row = bitmap->Scanline(y);
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            row[x] = 0xFF000000u | (TvxColor(p[0]) << 16) | (TvxColor(p[1]) << 8) | TvxColor(p[2]);
        }
    }
    g_object_unref(pixbuf);
    return bitmap;
}

TDifference CompareBitmaps(TvxBitmap* a, TvxBitmap* b) {
    TDifference diff;
    for (int y = 0; y < a->Height(); ++y) {
        const TvxColor* ra = a->Scanline(y);
        const TvxColor* rb = b->Scanline(y);
        for (int x = 0; x < a->Width(); ++x) {
            int pixel = 0;
            for (int shift : {0, 8, 16})
                pixel = std::max(pixel, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
            if (pixel > 2) ++diff.Pixels;
            if (pixel > diff.Value) {
                diff.Value = pixel;
                diff.X = x;
                diff.Y = y;
            }
        }
    }
    return diff;
}

} // namespace zf::testing_scene
