// The GTK theme the GUI suites draw with (testkit/display, given by cmake/ZfRunSuite.sh): GTK takes every
// rule of it, and a window on screen shows what a user of the stock theme sees: dark text on a light
// background.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "testkit/source_path.h"

namespace zf::testing_lcl {
namespace {

void PumpFor(int ms) {
    const gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
    while (g_get_monotonic_time() < end) {
        while (g_get_monotonic_time() < end && g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        g_usleep(2000);
    }
}

TEST(TestDisplayTheme, GtkTakesEveryRule) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    GtkCssProvider* provider = gtk_css_provider_new();
    std::string errors;
    g_signal_connect(provider, "parsing-error",
                     G_CALLBACK(+[](GtkCssProvider*, GtkCssSection* section, GError* error, gpointer text) {
                         *static_cast<std::string*>(text) +=
                             "line " + std::to_string(gtk_css_section_get_start_line(section) + 1) + ": " +
                             error->message + "\n";
                     }),
                     &errors);
    GError* error = nullptr;
    gtk_css_provider_load_from_path(
        provider, testkit::SourcePath("testkit/display/themes/ZfTestPlain/gtk-3.0/gtk.css"), &error);
    EXPECT_EQ(error, nullptr) << (error ? error->message : "");
    EXPECT_EQ(errors, "");
    if (error) g_error_free(error);
    g_object_unref(provider);
}

TEST(TestDisplayTheme, AWindowShowsDarkTextOnALightBackground) {
    const char* theme = std::getenv("GTK_THEME");
    if (!theme) GTEST_SKIP() << "run outside the suite runner, which names the theme";
    ASSERT_STREQ(theme, "ZfTestPlain");
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window), 40, 40);
    gtk_window_set_default_size(GTK_WINDOW(window), 240, 120);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    GtkWidget* label = gtk_label_new("Mmmm Wwww");
    GtkWidget* button = gtk_button_new_with_label("Button");
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show_all(window);
    PumpFor(500);
    gdk_display_sync(gdk_display_get_default());

    // The tree's theme is the one in effect: GTK falls back to its stock theme without a word when a named
    // one is not found, and the stock theme paints buttons with a gradient over no colour.
    GdkRGBA* fill = nullptr;
    gtk_style_context_get(gtk_widget_get_style_context(button), GTK_STATE_FLAG_NORMAL, "background-color",
                          &fill, nullptr);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->alpha, 1.0) << "the stock theme is in effect";
    gdk_rgba_free(fill);

    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(window), 0, 0, 240, 120);
    ASSERT_NE(shot, nullptr);
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* pixels = gdk_pixbuf_read_pixels(shot);
    auto grey = [&](int x, int y) {
        const guchar* p = pixels + y * stride + x * channels;
        return (p[0] + p[1] + p[2]) / 3;
    };
    GtkAllocation at;
    gtk_widget_get_allocation(label, &at);
    int darkest = 255, lightest = 0;
    for (int y = at.y; y < at.y + at.height; ++y)
        for (int x = at.x; x < at.x + at.width; ++x) {
            darkest = std::min(darkest, grey(x, y));
            lightest = std::max(lightest, grey(x, y));
        }
    EXPECT_LT(darkest, 90) << "the label's text";
    EXPECT_GT(lightest, 230) << "the window's background behind the label";
    EXPECT_GT(grey(239, 119), 230) << "the window's background in its corner";
    g_object_unref(shot);
    gtk_widget_destroy(window);
    PumpFor(20);
}

} // namespace
} // namespace zf::testing_lcl
