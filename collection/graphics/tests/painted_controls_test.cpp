#include <gtest/gtest.h>

#include "collection/graphics/painted_controls.h"
#include "collection/layoutbitmap/layout_bitmap.h"

namespace zf {
namespace {

// A painted control that fills itself with one colour and counts its paintings.
template <class Base>
class TFilled : public Base {
public:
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
    c->Redraw(true);
    EXPECT_EQ(c->Paintings, 1);
    int changes = 0;
    c->OnChange = [&](TObject*) { ++changes; };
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
    EXPECT_EQ(parent->Buffer().Pixel(7, 7), 0xFF00FF00u);
    EXPECT_EQ(parent->Buffer().Pixel(20, 20), 0xFF0000FFu);
    // A change of the child rebuilds the parent.
    child->SetAlphaBlend(true);
    child->SetAlphaBlendValue(128);
    EXPECT_TRUE(parent->NeedsRebuild());
    parent->Redraw(true);
    const TColor32 mixed = parent->Buffer().Pixel(7, 7);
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
    EXPECT_EQ(top->Buffer().Pixel(10, 10), 0xFF0000FFu); // the parent
    EXPECT_EQ(top->Buffer().Pixel(2, 2), 0xFFFFFF00u);   // the sibling below
    // Half opacity over the parent.
    top->SetTransparent(false);
    top->Fill = 0xFFFF0000;
    top->SetAlphaBlend(true);
    top->SetAlphaBlendValue(128);
    top->InvalidateAll();
    top->Redraw(true);
    const TColor32 p = top->Buffer().Pixel(10, 10);
    EXPECT_NEAR(RedComponent(p), 128, 2);
    EXPECT_NEAR(BlueComponent(p), 127, 2);
    below->SetParent(nullptr);
    top->SetParent(nullptr);
}

} // namespace
} // namespace zf
