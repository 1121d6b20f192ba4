/*
 * Checks how the layers in a viewer tie a collage page to what is shown and dragged. A typical
 * test adds slots to the page, has CreateLayers build layers for them, works those layers by
 * wheel, mouse or location, and then reads the slot's values or the rendered pixels. Slots hold
 * inches or fractions of the page, while layers work in viewer pixels, so many expected numbers
 * are one converted to the other at 50 pixels per inch. Slots are added before CreateLayers runs,
 * and SlotLayer finds a slot's layer only after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "layout/collage/collage_layers.h"
#include "layout/collage/collage_page.h"
#include "layout/bitmap/color32.h"
#include "layout/collage/page_rendering.h"
#include "layout/view/layout_viewer.h"

namespace zf {
namespace {

// A page of 4 x 3 inches at 50 pixels per inch (200 x 150 pixels) in a viewer showing it at 100 % from its
// top-left corner, so control and picture pixels agree.
class CollageLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = collage.AddPage(-1);
        // The margins are cleared because a margin cuts off what the slots draw inside it; tests
        // that need one set it themselves.
        page->SetMarginLeft(0);
        page->SetMarginTop(0);
        page->SetMarginRight(0);
        page->SetMarginBottom(0);
        picture.SetSize(40, 40);
        picture.Clear(Color32(0, 0, 255));
        viewer = MakeOwned<TcvImageViewer>();
        viewer->SetBounds(0, 0, 200 + 16, 150 + 16);
        viewer->SetCentered(false);
        viewer->SetScaleMode(smNormal);
        viewer->Picture()->SetSize(200, 150);
        viewer->Picture()->Clear(clWhite32);
    }
    TCollageSlot* AddSlot(float l, float t, float w, float h) {
        TCollageSlot* s = page->AddSlot();
        s->SetLeft(l);
        s->SetTop(t);
        s->SetWidth(w);
        s->SetHeight(h);
        return s;
    }
    // Finds the slot layer number i, counting from 0 and passing over layers of other types: n
    // only grows when the cast succeeds. With a page layer followed by two slot layers,
    // SlotLayer(1) returns the third layer. Null when there are too few.
    TcvCollageSlotLayer* SlotLayer(int i) {
        int n = 0;
        for (int k = 0; k < viewer->LayerCount(); ++k)
            if (auto* l = dynamic_cast<TcvCollageSlotLayer*>(viewer->Layers(k)); l && n++ == i) return l;
        return nullptr;
    }
    TCollage collage;
    TCollagePage* page = nullptr;
    TcvBitmap32 picture;
    // Members are destroyed in reverse order, so the viewer goes before the collage whose page and
    // slots its layers work on.
    Owned<TcvImageViewer> viewer;
};

// The plain step grows with the zoom: up from 1.0 it is 0.2, from 1.2 it is 0.3 and from 1.5 it is
// 0.5. Going down, 0.07 and 0.06 both land on 0.05. Alt moves by 0.01 and Shift by 0.1. At the
// ends, 0.01 and 40, a further step changes nothing.
TEST(SlotWheelZoom, StepsFollowTheZoomAndStayInWholePercent) {
    struct Case {
        float from;
        bool in, alt, shift;
        float to;
    } cases[] = {{1.0f, true, false, false, 1.2f},  {1.2f, true, false, false, 1.5f},
                 {1.5f, true, false, false, 2.0f},  {0.07f, false, false, false, 0.05f},
                 {0.06f, false, false, false, 0.05f}, {0.01f, false, false, false, 0.01f},
                 {40.0f, true, false, false, 40.0f}, {1.0f, true, true, false, 1.01f},
                 {1.0f, false, true, false, 0.99f},  {1.0f, true, false, true, 1.1f},
                 {1.0f, false, false, true, 0.9f},   {2.0f, false, false, false, 1.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NextSlotZoom(c.from, c.in, c.alt, c.shift), c.to)
            << c.from << (c.in ? " in" : " out") << (c.alt ? " alt" : "") << (c.shift ? " shift" : "");
}

TEST_F(CollageLayersTest, WheelOnTheSlotLayerZoomsItsPicture) {
    AddSlot(1, 1, 2, 1);
    page->CreateLayers(viewer.get(), 50, 4, 3);
    TcvCollageSlotLayer* layer = SlotLayer(0);
    ASSERT_NE(layer, nullptr);
    // Turning the wheel down enlarges the picture. The zoom is kept in the slot, so each turn
    // starts from the result of the one before.
    for (float z : {1.2f, 1.5f, 2.0f}) {
        EXPECT_TRUE(layer->WheelDown({}, {0, 0}));
        EXPECT_FLOAT_EQ(page->Slots()->Items(0)->ZoomFactor(), z);
    }
    lcl::TShiftState alt;
    alt.Include(lcl::ssAlt);
    EXPECT_TRUE(layer->WheelUp(alt, {0, 0}));
    EXPECT_FLOAT_EQ(page->Slots()->Items(0)->ZoomFactor(), 1.99f);
}

TEST_F(CollageLayersTest, CreateLayersReplacesThePageLayersAndKeepsOthers) {
    AddSlot(0, 0, 1, 1);
    AddSlot(1, 1, 2, 1)->SetRotateAngle(30);
    // This layer is in the viewer before CreateLayers runs, so the page layer has to be placed
    // beneath it, not just appended.
    auto* other = Create<TcvBitmapLayer>(viewer.get());
    int announced = 0;
    page->OnAfterNewSlotLayer = [&](TObject* s) { announced += dynamic_cast<TcvCollageSlotLayer*>(s) != nullptr; };
    page->CreateLayers(viewer.get(), 50, 4, 3);
    page->CreateLayers(viewer.get(), 50, 4, 3);
    // Two slots announced in each of two calls make 4, although only the second call's two slot
    // layers remain.
    EXPECT_EQ(announced, 4);
    int pages = 0, slots = 0;
    for (int i = 0; i < viewer->LayerCount(); ++i) {
        pages += dynamic_cast<TcvCollagePageLayer*>(viewer->Layers(i)) != nullptr;
        slots += dynamic_cast<TcvCollageSlotLayer*>(viewer->Layers(i)) != nullptr;
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(slots, 2);
    EXPECT_NE(dynamic_cast<TcvCollagePageLayer*>(viewer->Layers(0)), nullptr) << "the page lies below everything";
    EXPECT_GE(viewer->IndexOfLayer(other), 1);
    TcvCollageSlotLayer* second = SlotLayer(1);
    // The slot spans 1 to 3 inches across and 1 to 2 down, which at 50 pixels per inch gives 50,
    // 50, 150, 100. Its turn shows in HandleAngle, while Angle stays 0.
    EXPECT_EQ(second->Location(), (TViewFloatRect{50, 50, 150, 100}));
    EXPECT_DOUBLE_EQ(second->HandleAngle(), 30);
    EXPECT_DOUBLE_EQ(second->Angle(), 0);
    EXPECT_FLOAT_EQ(page->Slots()->Items(1)->RotateAngle(), 30);
}

TEST_F(CollageLayersTest, ContentRectFollowsTheMarginsOfTheWholePage) {
    viewer->Picture()->SetSize(1000, 500);
    page->SetMarginLeft(10);
    page->SetMarginBottom(20);
    page->CreateLayers(viewer.get(), 100, 10, 5);
    auto* layer = dynamic_cast<TcvCollagePageLayer*>(viewer->Layers(0));
    ASSERT_NE(layer, nullptr);
    // Margins are percentages of the page: 10 % of 1000 pixels moves the left edge to 100, and 20
    // % of 500 raises the bottom edge to 400.
    EXPECT_EQ(layer->ContentRect(), (TRect{100, 0, 1000, 400}));
}

// The print path (merged rendering) and the screen paint of the same page agree wherever the screen shows
// no frame or handle.
TEST_F(CollageLayersTest, OffScreenPageEqualsTheViewersPaint) {
    page->SetMarginLeft(10);
    page->SetPageColor(0xE0F0FF);
    TCollageSlot* a = AddSlot(1, 1, 2, 1);
    a->SetBitmap(&picture);
    TCollageSlot* b = AddSlot(0, 0, 1, 1); // across the left margin
    b->SetBitmap(&picture);
    b->SetFitMode(cfmStretch);
    b->SetOpacity(128);
    TcvBitmap32 printed;
    printed.SetSize(200, 150);
    // Both paths start from the same opaque page colour; otherwise pixels no slot covers would
    // differ for reasons unrelated to the slots.
    printed.Clear(ColorWithAlpha(page->PageColor(), 255));
    RenderCollagePage(page, &printed, 50, 4, 3);

    viewer->Picture()->Clear(ColorWithAlpha(page->PageColor(), 255));
    page->CreateLayers(viewer.get(), 50, 4, 3);
    TBitmap32 screen;
    viewer->Render(&screen);
    const TRect frames[] = {{20, 0, 200, 150}, {0, 0, 50, 50}, {50, 50, 150, 100}};
    // Masks what only the screen draws: a band of 4 pixels either side of each frame line, running
    // 5 past its ends, and a square of 5 around each centre. The point (52, 75) is skipped, being
    // 2 pixels from the last frame's left edge, while (60, 75) is compared.
    auto nearFrame = [&](int x, int y) {
        for (const TRect& f : frames) {
            const bool inX = x >= f.Left - 5 && x <= f.Right + 5, inY = y >= f.Top - 5 && y <= f.Bottom + 5;
            if ((inY && (std::abs(x - f.Left) <= 4 || std::abs(x - f.Right) <= 4)) ||
                (inX && (std::abs(y - f.Top) <= 4 || std::abs(y - f.Bottom) <= 4)))
                return true;
            if (std::abs(x - (f.Left + f.Right) / 2) <= 5 && std::abs(y - (f.Top + f.Bottom) / 2) <= 5) return true;
        }
        return false;
    };
    int compared = 0, differing = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            if (nearFrame(x, y)) continue;
            ++compared;
            differing += printed.Pixel(x, y) != screen.Pixel(x, y);
        }
    // Of 30000 pixels more than 20000 must be compared, so that a mask grown too wide cannot make
    // the zero below meaningless.
    EXPECT_GT(compared, 20000);
    EXPECT_EQ(differing, 0);
    // This is the centre of slot a, which the mask skips, so it is checked directly. The next
    // points lie in slot b on either side of the margin's edge at 20 pixels.
    EXPECT_EQ(printed.Pixel(100, 75), Color32(0, 0, 255));
    EXPECT_EQ(printed.Pixel(10, 25), ColorWithAlpha(page->PageColor(), 255)) << "the margin cuts the slot";
    EXPECT_NE(printed.Pixel(30, 25), ColorWithAlpha(page->PageColor(), 255));
    EXPECT_NE(printed.Pixel(30, 25), Color32(0, 0, 255)) << "half opacity blends with the page";
}

TEST_F(CollageLayersTest, MergedRenderingShowsNoFramesAndEmptySlotsLeaveThePageColour) {
    AddSlot(1, 1, 2, 1); // no picture
    page->CreateLayers(viewer.get(), 50, 4, 3);
    // Making the layer active gives the screen something extra to draw, which the merged bitmap
    // must still leave out.
    viewer->AddActiveLayer(SlotLayer(0));
    auto merged = Owned<TcvBitmap32>(viewer->GetMergedBitmap());
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(merged->Pixel(x, y), clWhite32) << x << "," << y;
    // On screen the empty slot shows its checkerboard.
    TBitmap32 screen;
    viewer->Render(&screen);
    EXPECT_EQ(screen.Pixel(92, 80), 0xFFB0B0B0u);
    EXPECT_EQ(screen.Pixel(100, 80), clWhite32);
    // The active slot reads its size in green along its top edge.
    int green = 0;
    // Only the slot's top sixteen rows are searched, and only for pure green, so blended edge
    // pixels of the text do not count.
    for (int y = 50; y < 66; ++y)
        for (int x = 50; x < 150; ++x) green += screen.Pixel(x, y) == Color32(0, 255, 0);
    EXPECT_GT(green, 5);
}

TEST_F(CollageLayersTest, MovingReusesTheDrawingAndResizingRedrawsIt) {
    TCollageSlot* slot = AddSlot(1, 1, 2, 1);
    int loads = 0;
    // Unloading takes the bitmap away again, so every fresh drawing has to ask for it and loads
    // counts the redraws.
    slot->OnLoadBitmap = [&](TObject*) {
        ++loads;
        slot->SetBitmap(&picture);
    };
    slot->OnUnloadBitmap = [&](TObject*) { slot->SetBitmap(nullptr); };
    page->CreateLayers(viewer.get(), 50, 4, 3);
    TcvCollageSlotLayer* layer = SlotLayer(0);
    TBitmap32 screen;
    viewer->Render(&screen);
    EXPECT_EQ(loads, 1);
    // The frame moves 10 pixels but stays 100 by 50, so the drawing still fits. Below, a single
    // pixel more in width is enough to load the picture again.
    layer->SetLocation({60, 50, 160, 100});
    viewer->Render(&screen);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(screen.Pixel(110, 75), Color32(0, 0, 255));
    layer->SetLocation({60, 50, 161, 100});
    viewer->Render(&screen);
    EXPECT_EQ(loads, 2);
}

TEST_F(CollageLayersTest, PanningMovesTheOtherWayInCropAndDoubleClickResets) {
    TCollageSlot* slot = AddSlot(1, 1, 2, 1);
    page->CreateLayers(viewer.get(), 50, 4, 3);
    TcvCollageSlotLayer* layer = SlotLayer(0);
    lcl::TShiftState shift;
    shift.Include(lcl::ssShift);
    // Drags 10 pixels to the right with Shift held, which at 50 pixels per inch is 0.2 inch. The
    // offset is cleared first so that one run does not add to the last.
    auto pan = [&] {
        slot->SetLeftOffset(0);
        layer->MouseDown(lcl::mbLeft, shift, 100, 75);
        EXPECT_TRUE(layer->Panning());
        layer->MouseMove(shift, 110, 75);
        layer->MouseUp(lcl::mbLeft, shift, 110, 75);
        EXPECT_FALSE(layer->Panning());
        return slot->LeftOffset();
    };
    slot->SetFitMode(cfmBestFit);
    EXPECT_FLOAT_EQ(pan(), -0.2f);
    slot->SetFitMode(cfmCrop);
    EXPECT_FLOAT_EQ(pan(), 0.2f);
    // Together with the 0.2 left by the crop drag, zoom, both offsets and angle are now all off
    // their reset values, so the double click has each of them to undo.
    slot->SetZoomFactor(3);
    slot->SetTopOffset(1);
    layer->SetAngle(45);
    EXPECT_FLOAT_EQ(slot->RotateAngle(), 45);
    layer->DblClick({}, 100, 75);
    EXPECT_FLOAT_EQ(slot->ZoomFactor(), 1);
    EXPECT_FLOAT_EQ(slot->LeftOffset(), 0);
    EXPECT_FLOAT_EQ(slot->TopOffset(), 0);
    EXPECT_FLOAT_EQ(slot->RotateAngle(), 0);
    EXPECT_DOUBLE_EQ(layer->HandleAngle(), 0);
}

TEST_F(CollageLayersTest, AMovedFrameWritesAbsoluteInchesAndKeepsRelativeSizes) {
    TCollageSlot* slot = AddSlot(0.25f, 0.5f, 0.5f, 0.25f);
    slot->SetRelativeSizes(true);
    page->CreateLayers(viewer.get(), 50, 4, 3);
    TcvCollageSlotLayer* layer = SlotLayer(0);
    const TViewFloatRect old = layer->Location();
    layer->SetLocation({25, 50, 125, 100});
    // Setting the location is followed by this call with the old rectangle, which writes the frame
    // back to the slot. Dividing 25, 50 and the size 100 by 50 by the 50 pixels per inch gives
    // 0.5, 1, 2 and 1, in inches even though RelativeSizes stays true.
    layer->DoLocationChanged(old);
    EXPECT_TRUE(slot->RelativeSizes());
    EXPECT_FLOAT_EQ(slot->Left(), 0.5f);
    EXPECT_FLOAT_EQ(slot->Top(), 1);
    EXPECT_FLOAT_EQ(slot->Width(), 2);
    EXPECT_FLOAT_EQ(slot->Height(), 1);
    EXPECT_DOUBLE_EQ(layer->LengthToUnits(100), 2);
    layer->SetDisplayUnit(cuMM);
    // 100 pixels are 2 inches or 50.8 mm, rounded to 51.
    EXPECT_DOUBLE_EQ(layer->LengthToUnits(100), 51) << "whole millimetres";
}

TEST_F(CollageLayersTest, RenderPreviewShowsBlackBlocksOnTheTopLeftInch) {
    page->SetPageColor(0xFFFFFF);
    TCollageSlot* slot = AddSlot(0.25f, 0.25f, 0.5f, 0.5f);
    slot->SetRelativeSizes(true);
    auto preview = Owned<TcvBitmap32>(page->RenderPreview(80, 60));
    ASSERT_EQ(preview->Width(), 80);
    // One point inside the block and one on either side of it, so a preview filled entirely black
    // or left blank fails.
    EXPECT_EQ(preview->Pixel(20, 20), 0xFF000000u);
    EXPECT_EQ(preview->Pixel(5, 5), clWhite32);
    EXPECT_EQ(preview->Pixel(50, 50), clWhite32);
    // The slot started without a bitmap, so finding one here would mean the black block had been
    // put into the page's own slot.
    EXPECT_EQ(slot->Bitmap(), nullptr) << "the page itself is untouched";
    EXPECT_EQ(slot->FitMode(), cfmBestFit);
}

} // namespace
} // namespace zf
