// Monitors through GdkMonitor.
#include "platform/lcl/monitors.h"

#include <gtk/gtk.h>

#include <climits>

#include "platform/lcl/controls.h"

namespace zf {

namespace {

// Turns position and size into edges, with right and bottom just past the last pixel: x 1920 and
// width 1920 give Left 1920 and Right 3840.
void Fill(GdkMonitor* m, TMonitor& out) {
    GdkRectangle g, w;
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &w);
    out.BoundsRect = {g.x, g.y, g.x + g.width, g.y + g.height};
    out.WorkareaRect = {w.x, w.y, w.x + w.width, w.y + w.height};
    out.Primary = gdk_monitor_is_primary(m);
}

// Squared distance from a point to a rectangle (0 inside).
long long DistanceTo(const GdkRectangle& r, int x, int y) {
    // The last pixel inside is r.x + r.width - 1. For r.x 0 and width 100, x 99 gives 0, x 100
    // gives 1 and x -1 gives 1. The squares need long long: 50000 squared already overflows a
    // 32-bit int.
    long long dx = x < r.x ? r.x - x : (x >= r.x + r.width ? x - (r.x + r.width - 1) : 0);
    long long dy = y < r.y ? r.y - y : (y >= r.y + r.height ? y - (r.y + r.height - 1) : 0);
    return dx * dx + dy * dy;
}

} // namespace

int MonitorCount() {
    GdkDisplay* display = gdk_display_get_default();
    return display ? gdk_display_get_n_monitors(display) : 0;
}

bool MonitorFromPoint(lcl::TPoint P, TMonitor& Monitor) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    GdkMonitor* best = nullptr;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        GdkRectangle g;
        gdk_monitor_get_geometry(m, &g);
        long long d = DistanceTo(g, P.X, P.Y);
        // The strict comparison keeps the first monitor when two are equally near, as with
        // mirrored ones.
        if (d < bestDistance) {
            bestDistance = d;
            best = m;
        }
    }
    // Reached with nothing found when the display lists no monitors; Monitor is then left
    // unchanged.
    if (!best) return false;
    Fill(best, Monitor);
    return true;
}

bool MonitorFromWindow(const TWinControl* Control, TMonitor& Monitor) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !Control || !Control->Handle()) return false;
    GtkWidget* top = gtk_widget_get_toplevel(Control->Handle());
    // A toplevel that isn't realized yet has no GdkWindow, and the call then answers false.
    GdkWindow* window = top ? gtk_widget_get_window(top) : nullptr;
    if (!window) return false;
    GdkMonitor* m = gdk_display_get_monitor_at_window(display, window);
    if (!m) return false;
    Fill(m, Monitor);
    return true;
}

} // namespace zf
