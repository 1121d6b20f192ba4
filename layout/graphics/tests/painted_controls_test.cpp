/*
 * Checks painted controls through their buffers: a control is built by Make, told to Redraw, and
 * then single pixels of Buffer() and the NeedsRebuild and NeedsRedraw flags are compared with
 * worked-out values. TFilled stands in for real painting and counts DoPaint calls, so that reuse
 * of a finished buffer can be told from a new painting. The other cases cover hot frames, children
 * composed into parents, the choice between the own and the shared popup menu, and styles that are
 * freed while in use. The last case checks the blending routine alone against a cairo surface.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/graphics/painted_controls.h"
#include "platform/lcl/menus.h"

#include <cairo.h>

namespace zf {
namespace {

// A painted control that fills itself with one colour and counts its paintings.
template <class Base>
class TFilled : public Base {
public:
    // Zero means no fill: DoPaint then leaves the image as it received it, which lets a test see
    // the background, the frame or the parent.
    TColor32 Fill = 0;
    int Paintings = 0;
    bool DoPaint(TBitmap32* Image) override {
        ++Paintings;
        if (Fill) Image->FillRectS(Image->BoundsRect(), Fill);
        return true;
    }
};
using TFilledControl = TFilled<TGRCustomControl>;
using TFilledGraphic = TFilled<TGRGraphicControl>;

// The bounds are set before the parent, so a child joins its parent at its final place. The caller
// owns the control even when it has a parent.
template <class T>
Owned<T> Make(int w, int h, TWinControl* parent = nullptr, int x = 0, int y = 0) {
    auto c = MakeOwned<T>();
    c->SetBounds(x, y, w, h);
    if (parent) c->SetParent(parent);
    return c;
}

TEST(PaintedControls, TheFirstPaintBuildsEverythingAndLaterOnesReuseIt) {
    auto c = Make<TFilledControl>(20, 10);
    c->Fill = 0xFFFF0000;
    EXPECT_TRUE(c->NeedsRebuild());
    c->Redraw(true);
    EXPECT_FALSE(c->NeedsRebuild());
    EXPECT_FALSE(c->NeedsRedraw());
    EXPECT_EQ(c->Buffer().Pixel(5, 5), 0xFFFF0000u);
    // Nothing was invalidated since the first Redraw, so this one must not reach DoPaint and the
    // count stays at 1.
    c->Redraw(true);
    EXPECT_EQ(c->Paintings, 1);
    int changes = 0;
    c->OnChange = [&](TObject*) { ++changes; };
    // Between BeginUpdate and EndUpdate an invalidation stays silent. EndUpdate and the next
    // InvalidateAll together must give exactly one notice.
    c->BeginUpdate();
    c->InvalidateAll();
    EXPECT_EQ(changes, 0);
    c->EndUpdate();
    c->InvalidateAll();
    EXPECT_EQ(changes, 1);
}

TEST(PaintedControls, HoverSwitchesToTheHotFrameOnlyWhenThereIsOne) {
    auto c = Make<TFilledControl>(20, 20);
    c->Redraw(true);
    int enters = 0;
    c->OnMouseEnter = [&](TObject*) { ++enters; };
    c->MouseEnter();
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(c->NeedsRebuild()); // no hot look: nothing to rebuild
    c->MouseLeave();
    // From here both frames are on, black for normal and red for hot (0x0000FF, red in the low
    // byte). Fill is 0, so pixel (0, 10) on the left edge shows the frame and not a fill.
    c->Frame()->SetEnabled(true);
    c->Frame()->SetColor(0x000000);
    c->HotFrame()->SetEnabled(true);
    c->HotFrame()->SetColor(0x0000FF);
    c->Redraw(true);
    const TColor32 normal = c->Buffer().Pixel(0, 10);
    c->MouseEnter();
    EXPECT_TRUE(c->NeedsRebuild());
    c->Redraw(true);
    const TColor32 hot = c->Buffer().Pixel(0, 10);
    EXPECT_NE(normal, hot);
    EXPECT_GT(RedComponent(hot), RedComponent(normal));
    c->MouseLeave();
    c->Redraw(true);
    EXPECT_EQ(c->Buffer().Pixel(0, 10), normal);
}

TEST(PaintedControls, AWindowlessChildIsComposedIntoItsParent) {
    auto parent = Make<TFilledControl>(40, 40);
    parent->Fill = 0xFF0000FF;
    auto child = Make<TFilledGraphic>(10, 10, parent.get(), 5, 5);
    child->Fill = 0xFF00FF00;
    parent->Redraw(true);
    // The child covers columns and rows 5 to 14 of the parent, so (7, 7) is the child's and (20,
    // 20) the parent's own.
    EXPECT_EQ(parent->Buffer().Pixel(7, 7), 0xFF00FF00u);
    EXPECT_EQ(parent->Buffer().Pixel(20, 20), 0xFF0000FFu);
    // A change of the child rebuilds the parent.
    child->SetAlphaBlend(true);
    child->SetAlphaBlendValue(128);
    EXPECT_TRUE(parent->NeedsRebuild());
    parent->Redraw(true);
    const TColor32 mixed = parent->Buffer().Pixel(7, 7);
    // Green at 128 over opaque blue leaves 255 * 128 / 255 = 128 of green and 255 * 127 / 255 =
    // 127 of blue; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(GreenComponent(mixed), 128, 2);
    EXPECT_NEAR(BlueComponent(mixed), 127, 2);
    child->SetParent(nullptr);
}

TEST(PaintedControls, TransparentAndBlendedControlsShowTheirPaintedParent) {
    auto parent = Make<TFilledControl>(40, 40);
    parent->Fill = 0xFF0000FF;
    auto below = Make<TFilledControl>(10, 40, parent.get(), 0, 0);
    below->Fill = 0xFFFFFF00;
    auto top = Make<TFilledControl>(20, 20, parent.get(), 5, 5);
    top->SetTransparent(true);
    top->SetColor(clNone);
    top->Redraw(true);
    // The buffer counts from the control's own corner at (5, 5): its (10, 10) is the parent's (15,
    // 15), right of the sibling that ends at column 9, while its (2, 2) is the parent's (7, 7)
    // under that sibling.
    EXPECT_EQ(top->Buffer().Pixel(10, 10), 0xFF0000FFu); // the parent
    EXPECT_EQ(top->Buffer().Pixel(2, 2), 0xFFFFFF00u);   // the sibling below
    // Half opacity over the parent.
    top->SetTransparent(false);
    top->Fill = 0xFFFF0000;
    top->SetAlphaBlend(true);
    top->SetAlphaBlendValue(128);
    // Fill is a plain field whose change notifies nobody, so the buffer is invalidated by hand.
    top->InvalidateAll();
    top->Redraw(true);
    const TColor32 p = top->Buffer().Pixel(10, 10);
    EXPECT_NEAR(RedComponent(p), 128, 2);
    EXPECT_NEAR(BlueComponent(p), 127, 2);
    below->SetParent(nullptr);
    top->SetParent(nullptr);
}

// A control that offers one entry in the shared context menu.
class TMenuControl : public TFilledControl {
public:
    bool Offer = true;
    void FillPopupMenu(TPopupMenu* Menu) override {
        if (!Offer) return;
        auto* item = Create<TMenuItem>(Menu);
        item->SetCaption("Offered");
        Menu->Items()->Add(item);
    }
};

TEST(PaintedControls, TheContextMenuIsTheOwnOneElseTheSharedOneWhenFilled) {
    auto plain = Make<TFilledControl>(20, 20);
    EXPECT_EQ(plain->GetPopupMenu(), nullptr) << "nothing offered, no menu";
    auto offering = Make<TMenuControl>(20, 20);
    TPopupMenu* shared = offering->GetPopupMenu();
    ASSERT_EQ(shared, PaintedControlsMenu());
    ASSERT_EQ(shared->Items()->Count(), 1);
    // A second request goes through FillPopupMenu again; without clearing, the shared menu would
    // hold two entries.
    EXPECT_EQ(offering->GetPopupMenu()->Items()->Count(), 1) << "cleared before it is filled again";
    offering->Offer = false;
    EXPECT_EQ(offering->GetPopupMenu(), nullptr);

    // The own menu wins, and a freed one is forgotten.
    auto* own = Create<TPopupMenu>(nullptr);
    offering->SetPopupMenu(own);
    EXPECT_EQ(offering->GetPopupMenu(), own);
    // The menu is freed while the control still refers to it, so the control has to drop its
    // pointer by itself.
    own->Free();
    EXPECT_EQ(offering->PopupMenu(), nullptr);

    // A right-button release pops the menu up; other buttons do not.
    offering->Offer = true;
    int shown = 0;
    PopupMenuAnswer() = [&](TPopupMenu& Menu, int, int) {
        EXPECT_EQ(Menu.Items()->Items(0)->Caption(), "Offered");
        ++shown;
    };
    offering->MouseUp(lcl::mbLeft, {}, 5, 5);
    offering->MouseUp(lcl::mbRight, {}, 5, 5);
    // The handler captures shown by reference and outlives this test unless it is taken out, so a
    // later popup would write to a dead local.
    PopupMenuAnswer() = nullptr;
    EXPECT_EQ(shown, 1);
}

TEST(PaintedControls, AStyleGivesColourAndFrameAndIsForgottenWhenFreed) {
    auto c = Make<TFilledControl>(10, 10);
    auto* style = Create<TGRStyle>(nullptr);
    style->Normal()->SetColor(0x0000FF); // red, as blue-green-red
    c->SetStyle(style);
    c->Redraw(false);
    EXPECT_EQ(c->Buffer().Pixel(5, 5), ColorWithAlpha(c->Color(), 255)) << "a disabled entry is not used";
    style->Normal()->SetEnabled(true);
    c->InvalidateAll();
    c->Redraw(false);
    EXPECT_EQ(c->Buffer().Pixel(5, 5), 0xFFFF0000u);
    // The hot entry while the mouse is over the control and its frame is enabled.
    style->Hot()->SetEnabled(true);
    style->Hot()->SetColor(0x00FF00);
    c->MouseEnter();
    EXPECT_EQ(c->GetStyleEntry(), style->Normal()) << "the hot entry's frame is off";
    style->Hot()->Frame()->SetEnabled(true);
    EXPECT_EQ(c->GetStyleEntry(), style->Hot());
    EXPECT_EQ(c->GetFrame(), style->Hot()->Frame());
    c->MouseLeave();
    // The style goes first and the control lives on; both the style and the entry looked up
    // through it must then be null.
    style->Free();
    EXPECT_EQ(c->Style(), nullptr);
    EXPECT_EQ(c->GetStyleEntry(), nullptr);
}

// The blending routine draws the source rectangle stretched over the target rectangle at the master alpha.
TEST(PaintedControls, BlendBitmapToDCStretchesAtTheMasterAlpha) {
    TBitmap32 source;
    source.SetSize(2, 1);
    source.SetPixel(0, 0, 0xFF000000);
    source.SetPixel(1, 0, 0xFF0000FF);
    source.SetMasterAlpha(128);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 4);
    cairo_t* cr = cairo_create(target);
    // An opaque white ground makes the blend easy to work out: black at alpha 128 leaves 255 * 127
    // / 255 = 127.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Only the black pixel, stretched over the left half.
    BlendBitmapToDC()(cr, 0, 0, 4, 4, source, 0, 0, 1, 1);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(target);
    auto pixel = [&](int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(target);
        return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(target) + x * 4);
    };
    const uint32_t grey = pixel(0, 0);
    EXPECT_NEAR(int(grey & 0xFF), 127, 1);
    // The far corner of the target equals the near one, so the blue source pixel beside the chosen
    // one does not bleed in while stretching.
    EXPECT_EQ(pixel(3, 3), grey);
    EXPECT_EQ(pixel(4, 0), 0xFFFFFFFFu) << "outside the target rectangle";
    cairo_surface_destroy(target);
}

} // namespace
} // namespace zf
