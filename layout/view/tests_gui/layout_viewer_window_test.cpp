/*
 * Tests the viewer in a real window: synthetic mouse and key input goes in, and the resulting
 * layer state, zoom, form size or screen pixels are checked. MakeViewerForm shows the form, and
 * Press must come before DragTo, which only moves the pointer and releases the button. Input and
 * painting take effect while messages are pumped, so the tests pump for a fixed time or until a
 * condition holds before they look. Screen contents are grabbed from the root window and compared
 * with what Render draws into a bitmap.
 */
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include "layout/view/layout_viewer.h"
#include "layout/view/selection_layers.h"
#include "layout/view/viewer_layers.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"

namespace zf {
namespace {

using testing_lcl::LclGui;

// Neighbouring pixels differ, so an image shifted by a single pixel is noticed. At (300, 10) the
// colour is (44, 10, 54), since each component wraps at 256.
void FillPattern(TBitmap32* B) {
    for (int y = 0; y < B->Height(); ++y)
        for (int x = 0; x < B->Width(); ++x) B->SetPixel(x, y, Color32(x % 256, y % 256, (x + y) % 256));
}

// The pixels of the screen under a control's client area that differ from Expected.
int DifferingPixels(TControl* C, const TBitmap32& Expected) {
    lcl::TPoint origin = C->ClientToScreen({0, 0});
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.X, origin.Y,
                                                 Expected.Width(), Expected.Height());
    // A failed grab gives -1, which can't be mistaken for a perfect match of 0.
    if (!shot) return -1;
    const guchar* px = gdk_pixbuf_read_pixels(shot);
    int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    int differing = 0;
    for (int y = 0; y < Expected.Height(); ++y)
        for (int x = 0; x < Expected.Width(); ++x) {
            // Rows may be padded and pixels may have three or four bytes, so the address is worked
            // out from the stride and channel count. Alpha is not compared.
            const guchar* p = px + y * stride + x * channels;
            TColor32 c = Expected.Pixel(x, y);
            if (p[0] != RedComponent(c) || p[1] != GreenComponent(c) || p[2] != BlueComponent(c)) ++differing;
        }
    g_object_unref(shot);
    return differing;
}

class ViewerWindow : public LclGui {
protected:
    // A 400 x 300 picture at 100 % from the top-left corner of a 416 x 316 viewer: control and picture
    // coordinates agree.
    TcvImageViewer* MakeViewerForm() {
        TForm* form = Create<TForm>(nullptr);
        FForms.push_back(form);
        form->SetBounds(60, 60, 416, 316);
        auto* v = Create<TcvImageViewer>(form);
        v->SetParent(form);
        v->SetBounds(0, 0, 416, 316);
        v->Picture()->SetSize(400, 300);
        FillPattern(v->Picture());
        v->SetCentered(false);
        v->SetScaleMode(smNormal);
        form->Show();
        Pump(200);
        v->SetFocus();
        Pump(50);
        return v;
    }

    // Leaves the button down; a DragTo or an explicit mouseup has to follow.
    void Press(TcvImageViewer* v, int x, int y) {
        MoveTo(v, x, y);
        Xdo("mousedown 1");
    }
    // Moves in a few steps with the button held, then releases.
    void DragTo(TcvImageViewer* v, int x, int y) {
        // The path starts where the pointer really is, in screen coordinates, and only the target
        // is converted from the viewer's.
        lcl::TPoint from = GetCursorPos(), to = v->ClientToScreen({x, y});
        for (int i = 1; i <= 4; ++i) {
            // Multiplying before dividing makes the last step land exactly on the target. A drag
            // from x 150 to 90 passes 135, 120 and 105 on the way.
            Xdo("mousemove " + std::to_string(from.X + (to.X - from.X) * i / 4) + " " +
                std::to_string(from.Y + (to.Y - from.Y) * i / 4));
            Pump(30);
        }
        Xdo("mouseup 1");
        Pump(50);
    }
};

TEST_F(ViewerWindow, DrawingUpAndLeftGivesAZeroSizeSelection) {
    TcvImageViewer* v = MakeViewerForm();
    v->ShowSelection();
    // The existing selection lies well away from the press at (150, 120), so the press starts a
    // new one instead of moving or resizing this one.
    v->SelectionLayer()->SetLocation({300, 250, 350, 280});
    int created = 0;
    v->SelectionLayer()->OnSelectionCreated = [&](TObject*) { ++created; };
    Press(v, 150, 120);
    DragTo(v, 90, 60);
    // The pointer ends left of and above the start, and both sizes stop at zero: the rectangle
    // stays at the point of the press.
    EXPECT_EQ(v->SelectionLayer()->Location(), (TViewFloatRect{150, 120, 150, 120}));
    EXPECT_EQ(created, 1);
    Press(v, 100, 100);
    DragTo(v, 180, 140);
    EXPECT_EQ(v->SelectionLayer()->Location(), (TViewFloatRect{100, 100, 180, 140}));
    // The window followed on its own.
    Pump(100);
    TBitmap32 expected;
    v->Render(&expected);
    EXPECT_EQ(DifferingPixels(v, expected), 0);
}

TEST_F(ViewerWindow, CornerDragKeepsTheRatioAndCtrlInvertsIt) {
    TcvImageViewer* v = MakeViewerForm();
    v->ShowSelection();
    TcvSelectionLayer* s = v->SelectionLayer();
    s->KeepAspectRatio = true;
    s->SetLocation({50, 50, 100, 100});
    Press(v, 100, 100);
    // The new width, 150 - 50 = 100, sets the height as well, so the bottom lands at 150 although
    // the pointer is at 120.
    DragTo(v, 150, 120);
    EXPECT_EQ(s->Location(), (TViewFloatRect{50, 50, 150, 150})) << "1 : 1 keeps a square";
    s->AspectWidth = 3;
    s->AspectHeight = 2;
    Press(v, 150, 150);
    // Ctrl goes down after the press and comes up after the release, so it is held for the whole
    // drag. The width is 110 - 50 = 60; 3 : 2 turned round is 2 : 3, which gives a height of 90
    // and a bottom of 140.
    Xdo("keydown ctrl");
    DragTo(v, 110, 100);
    Xdo("keyup ctrl");
    EXPECT_EQ(s->Location(), (TViewFloatRect{50, 50, 110, 140})) << "Ctrl: 60 wide, 90 high";
}

TEST_F(ViewerWindow, MovingAgainstTheRightEdgeKeepsTheWidth) {
    TcvImageViewer* v = MakeViewerForm();
    v->ShowSelection();
    TcvSelectionLayer* s = v->SelectionLayer();
    s->SetLocation({300, 100, 360, 150});
    Press(v, 330, 125);
    // The pointer moves by (82, 5). That would put the right edge at 442, past the picture's 400,
    // so the rectangle stops at 340 to 400 and keeps its width of 60, while the vertical move of 5
    // goes through in full.
    DragTo(v, 412, 130);
    EXPECT_EQ(s->Location(), (TViewFloatRect{340, 105, 400, 155}));
}

TEST_F(ViewerWindow, WheelZoomsAtThePointerAndAHeldPressLooksAt100Percent) {
    TcvImageViewer* v = MakeViewerForm();
    v->Picture()->SetSize(1000, 750); // fitted at 40 %
    FillPattern(v->Picture());
    v->SetCentered(true);
    v->SetScaleMode(smOptimal);
    Pump(50);
    EXPECT_FLOAT_EQ(v->GetZoom(), 0.4f);
    MoveTo(v, 100, 100);
    // Taken before the wheel turns, to check that the same picture point stays under the pointer.
    TFloatPoint under = v->ControlToBitmapF({100, 100});
    Xdo("click 5"); // towards the user: in
    EXPECT_TRUE(PumpUntil([&] { return v->ScaleMode() == smScale; }, 5000));
    EXPECT_FLOAT_EQ(v->Scale(), 0.5f);
    TFloatPoint now = v->ControlToBitmapF({100, 100});
    // The tolerance is one screen pixel at 40 %, which covers 1 / 0.4 = 2.5 picture pixels.
    EXPECT_NEAR(now.X, under.X, 2.5);
    EXPECT_NEAR(now.Y, under.Y, 2.5);
    Xdo("click 4");
    EXPECT_TRUE(PumpUntil([&] { return v->Scale() < 0.45f; }, 5000));
    EXPECT_FLOAT_EQ(v->Scale(), 0.4f);

    // The wheel has left the mode at smScale, which is also what the wait after the press looks
    // for. Without this fit first, that wait would end at once and prove nothing.
    v->ZoomToFit();
    Press(v, 200, 150);
    EXPECT_TRUE(PumpUntil([&] { return v->ScaleMode() == smScale; }, 5000));
    EXPECT_FLOAT_EQ(v->GetZoom(), 1.0f);
    Xdo("mouseup 1");
    EXPECT_TRUE(PumpUntil([&] { return v->ScaleMode() == smOptimal; }, 5000));
}

TEST_F(ViewerWindow, AlwaysOnTopLayerReturnsToTheTop) {
    TcvImageViewer* v = MakeViewerForm();
    auto* top = Create<TcvCustomLayer>(v);
    top->SetAlwaysOnTop(true);
    auto* other = Create<TcvBitmapLayer>(v);
    EXPECT_EQ(top->Index(), v->LayerCount() - 2) << "a newer layer goes above it";
    // A request for a low index still ends at the top, here and for index 1 below.
    top->SetIndex(0);
    EXPECT_EQ(top->Index(), v->LayerCount() - 1);
    // The flag does not hold other layers down: another one can be brought above, until the
    // flagged layer is moved again.
    other->BringToFront();
    EXPECT_EQ(other->Index(), v->LayerCount() - 1);
    top->SetIndex(1);
    EXPECT_EQ(top->Index(), v->LayerCount() - 1);
}

// Pixels of the screen in the viewer's bottom-right square between the scroll bars that are not the bars'
// plain track.
int GripPixels(TcvImageViewer* v) {
    const int size = TcvImageViewer::ScrollBarSize;
    const lcl::TPoint corner = v->ClientToScreen({v->ClientWidth() - size, v->ClientHeight() - size});
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), corner.X, corner.Y, size, size);
    // With -1, both the checks for 0 and those for more than 0 fail or keep waiting, so a failed
    // grab never passes.
    if (!shot) return -1;
    const guchar* px = gdk_pixbuf_read_pixels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    // Only the first channel, red, is compared with the track's value.
    int marked = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            marked += px[y * stride + x * channels] != 0xE4;
    g_object_unref(shot);
    return marked;
}

// The size grip: none by default, so a drag in the corner changes nothing; shown, a drag there resizes the
// form by the pointer's move; on its own it shows only where the viewer fills the form's corner.
TEST_F(ViewerWindow, TheSizeGripResizesTheFormWhereItShows) {
    TcvImageViewer* v = MakeViewerForm();
    TCustomForm* form = GetParentForm(v);
    const int width = form->Width(), height = form->Height();
    // The middle of the square between the scroll bars, for the form's starting size of 416 x 316.
    // The helper below relies on that size, so it is used only until the form has been resized.
    const int corner = 416 - TcvImageViewer::ScrollBarSize / 2;
    auto dragCorner = [&](int dx, int dy) {
        Press(v, corner, 316 - TcvImageViewer::ScrollBarSize / 2);
        Pump(30);
        DragTo(v, corner + dx, 316 - TcvImageViewer::ScrollBarSize / 2 + dy);
    };
    EXPECT_EQ(v->SizeGrip(), sgNone);
    EXPECT_EQ(GripPixels(v), 0);
    dragCorner(40, 20);
    Pump(100);
    EXPECT_EQ(form->Width(), width);
    EXPECT_EQ(form->Height(), height);

    v->SetSizeGrip(sgAlways);
    // The grip has to be on screen before the drag starts.
    ASSERT_TRUE(PumpUntil([&] { return GripPixels(v) > 0; }));
    dragCorner(40, 20);
    ASSERT_TRUE(PumpUntil([&] { return form->Width() == width + 40 && form->Height() == height + 20; }))
        << form->Width() << "x" << form->Height();

    // On its own: shown while the viewer reaches the form's bottom-right corner, not when it stops short.
    v->SetSizeGrip(sgAuto);
    // The form has just grown by 40 x 20, so the viewer is stretched over the new client area to
    // reach the corner again.
    v->SetBounds(0, 0, form->ClientWidth(), form->ClientHeight());
    Pump(100);
    EXPECT_TRUE(v->SizeGripVisible());
    EXPECT_GT(GripPixels(v), 0);
    v->SetBounds(0, 0, 300, 200);
    ASSERT_TRUE(PumpUntil([&] { return GripPixels(v) == 0; }));
    EXPECT_FALSE(v->SizeGripVisible());
    form->SetBorderStyle(bsSingle);
    // The viewer fills the corner once more, which leaves the border style as the only reason for
    // the grip to be missing.
    v->SetBounds(0, 0, form->ClientWidth(), form->ClientHeight());
    Pump(100);
    EXPECT_FALSE(v->SizeGripVisible()) << "a form of fixed size has no grip";
}

TEST_F(ViewerWindow, WindowPixelsEqualTheHeadlessRender) {
    TcvImageViewer* v = MakeViewerForm();
    // At 150 % the picture measures 600 x 450, larger than the viewer, so there is room to scroll
    // to (40, 30).
    v->SetZoomPercent(150);
    v->SetScrollPositions(40, 30);
    auto* layer = Create<TcvBitmapLayer>(v);
    layer->Bitmap()->SetSize(60, 40);
    // Partly transparent, so the comparison covers blending as well as plain copying.
    layer->Bitmap()->Clear(Color32(255, 255, 0, 120));
    layer->SetLocation({100, 80, 160, 120});
    v->ShowSelection();
    v->SelectionLayer()->SetLocation({120, 90, 220, 170});
    v->Invalidate();
    // Gives the window time to paint before the screen is grabbed.
    Pump(200);

    // The second viewer is never put on a form. It must repeat each setting of the first, since
    // any difference in zoom, scroll position or layers would show up as differing pixels.
    auto headless = MakeOwned<TcvImageViewer>();
    headless->SetBounds(0, 0, 416, 316);
    headless->Picture()->SetSize(400, 300);
    FillPattern(headless->Picture());
    headless->SetCentered(false);
    headless->SetZoomPercent(150);
    headless->SetScrollPositions(40, 30);
    auto* copy = Create<TcvBitmapLayer>(headless.get());
    copy->Bitmap()->Assign(layer->Bitmap());
    copy->SetLocation({100, 80, 160, 120});
    headless->ShowSelection();
    headless->SelectionLayer()->SetLocation({120, 90, 220, 170});
    TBitmap32 expected;
    headless->Render(&expected);

    EXPECT_EQ(DifferingPixels(v, expected), 0);
}

} // namespace
} // namespace zf
