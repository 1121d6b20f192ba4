// What Paint draws reaches the screen; invalidation asks for paints of the right area.
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "lcl_gui_fixture.h"

namespace zf::testing_lcl {
namespace {

using PaintTest = LclGui;

// Channels are ints rather than bytes, which leaves room for -1 to mark a capture that failed: no
// real pixel, with 0 to 255 in each channel, can equal it.
struct Rgb {
    int R, G, B;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << c.R << "," << c.G << "," << c.B << ")";
}

// The pixel the X server shows at a point of a window.
Rgb PixelOf(GdkWindow* window, int x, int y) {
    // Waits until the X server has handled the requests sent so far, so that drawing still on its
    // way is in the window before the pixel is read.
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, x, y, 1, 1);
    if (!pixbuf) return {-1, -1, -1};
    const guchar* p = gdk_pixbuf_read_pixels(pixbuf);
    // Only one pixel was captured, so its channels are the first bytes and the row stride does not
    // matter.
    Rgb c{p[0], p[1], p[2]};
    g_object_unref(pixbuf);
    return c;
}

// At a client point of a control.
Rgb ScreenPixel(TWinControl* control, int x, int y) {
    return PixelOf(gtk_widget_get_window(control->Handle()), x, y);
}

// At a point of the whole screen.
Rgb RootPixel(int x, int y) {
    // The root window shows the screen as a whole, so this tells which control ends up where and
    // what lies over it, in screen coordinates.
    return PixelOf(gdk_get_default_root_window(), x, y);
}

TEST_F(PaintTest, WhatPaintDrawsIsOnTheScreen) {
    TProbe* probe = nullptr;
    MakeForm(60, 60, 200, 120, &probe);
    probe->PaintProc = [probe](cairo_t* cr, const lcl::TRect&) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, probe->Width() / 2, probe->Height());
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, probe->Width() / 2, 0, probe->Width() - probe->Width() / 2, probe->Height());
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_rectangle(cr, 10, 100, 1, 1); // one pixel: the origin is the client's top left
        cairo_fill(cr);
    };
    // MakeForm has already waited for a first paint, made without PaintProc, so a new one has to
    // be asked for and counted from here.
    probe->Invalidate();
    size_t paints = probe->PaintRects.size();
    ASSERT_TRUE(PumpUntil([&] { return probe->PaintRects.size() > paints; }));
    Pump(50);
    EXPECT_EQ(probe->Width(), 200);
    EXPECT_EQ(probe->Height(), 120);
    EXPECT_EQ(ScreenPixel(probe, 5, 5), (Rgb{255, 0, 0}));
    // The width is 200, so the halves meet at 200 / 2 = 100: column 99 is the last red one and
    // column 100 the first blue.
    EXPECT_EQ(ScreenPixel(probe, 99, 60), (Rgb{255, 0, 0}));
    EXPECT_EQ(ScreenPixel(probe, 100, 60), (Rgb{0, 0, 255}));
    EXPECT_EQ(ScreenPixel(probe, 199, 119), (Rgb{0, 0, 255}));
    EXPECT_EQ(ScreenPixel(probe, 10, 100), (Rgb{0, 255, 0}));
    EXPECT_EQ(ScreenPixel(probe, 11, 100), (Rgb{255, 0, 0}));
}

TEST_F(PaintTest, AControlInAPanelIsPlacedInsideIt) {
    TProbe* background = nullptr;
    TForm* form = MakeForm(60, 60, 200, 120, &background);
    background->PaintProc = [](cairo_t* cr, const lcl::TRect&) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    };
    background->SetAlign(alNone);
    background->SetBounds(0, 0, 200, 120);
    auto* panel = Create<TWinControl>(form);
    panel->SetParent(form);
    panel->SetBounds(20, 30, 150, 80);
    auto* inner = Create<TProbe>(form);
    inner->PaintProc = [](cairo_t* cr, const lcl::TRect&) {
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_paint(cr);
    };
    inner->SetParent(panel);
    inner->SetBounds(10, 5, 50, 40);
    ASSERT_TRUE(PumpUntil([&] { return !inner->PaintRects.empty(); }));
    Pump(100);
    // The offsets add up: 20 + 10 = 30 across and 30 + 5 = 35 down from the form's origin at (60,
    // 60). The inner control covers columns 90 to 139 and rows 95 to 134, and the pixels below
    // test both sides of those edges.
    EXPECT_EQ(inner->ClientToScreen({0, 0}), (lcl::TPoint{60 + 30, 60 + 35}));
    EXPECT_EQ(RootPixel(90, 95), (Rgb{0, 0, 255}));
    EXPECT_EQ(RootPixel(139, 134), (Rgb{0, 0, 255}));
    EXPECT_EQ(RootPixel(140, 134), (Rgb{255, 255, 255})) << "the panel itself draws nothing over the form";
    EXPECT_EQ(RootPixel(89, 95), (Rgb{255, 255, 255}));
    // Moving the panel moves what it holds.
    panel->SetLeft(40);
    Pump(150);
    EXPECT_EQ(inner->ClientToScreen({0, 0}), (lcl::TPoint{60 + 50, 60 + 35}));
    EXPECT_EQ(RootPixel(110, 95), (Rgb{0, 0, 255}));
}

TEST_F(PaintTest, InvalidateRectPaintsThatRectangle) {
    TProbe* probe = nullptr;
    MakeForm(60, 60, 200, 120, &probe);
    Pump(100);
    // Drops the paints that came from showing the form, so that the front entry below is the one
    // InvalidateRect caused.
    probe->PaintRects.clear();
    probe->InvalidateRect({10, 20, 40, 50});
    ASSERT_TRUE(PumpUntil([&] { return !probe->PaintRects.empty(); }));
    EXPECT_EQ(probe->PaintRects.front(), (lcl::TRect{10, 20, 40, 50}));
    // An empty rectangle asks for nothing.
    probe->PaintRects.clear();
    // Left and right are both 10, so the width is zero although the height is 30.
    probe->InvalidateRect({10, 20, 10, 50});
    Pump(100);
    EXPECT_TRUE(probe->PaintRects.empty());
}

TEST_F(PaintTest, AClientAlignedControlFollowsTheFormsSize) {
    TProbe* probe = nullptr;
    TForm* form = MakeForm(60, 60, 200, 120, &probe);
    form->SetBounds(60, 60, 260, 150);
    ASSERT_TRUE(PumpUntil([&] { return probe->Width() == 260 && probe->Height() == 150; }))
        << probe->Width() << "x" << probe->Height();
    // The control's bounds and the GTK widget's allocation are separate values, and the second may
    // settle in a later pass of the loop, so each is waited for.
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_allocated_width(probe->Handle()) == 260; }));
    EXPECT_EQ(gtk_widget_get_allocated_height(probe->Handle()), 150);
    // Smaller again: the control does not hold the window at its old size.
    form->SetBounds(60, 60, 120, 90);
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_allocated_width(probe->Handle()) == 120; }));
    EXPECT_EQ(probe->Width(), 120);
    EXPECT_EQ(probe->Height(), 90);
}

} // namespace
} // namespace zf::testing_lcl
