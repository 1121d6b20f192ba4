// The screen objects in a windowless scene, drawn through the recording canvas: the image's wrap modes, the
// plane, the text layer, the selection frame's grips, and the canvas layers painted with Cairo.
#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "scene3d/core/scene_classes.h"
#include "scene3d/layers/gui_objects.h"
#include "test_scene.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using Quads = std::vector<std::vector<float>>;

// Gives each test a fresh scene tied to a 400 x 300 canvas without a window, whose recorded calls
// stand in for pixels.
class DxGUIObjects : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.CreateFromWindow(nullptr, 400, 300, false, dxLowQuality);
        scene.CanvasObject = &canvas;
    }
    // Detaches the canvas while both members still exist, ahead of their destructors.
    void TearDown() override { scene.CanvasObject = nullptr; }
    // Centre and size of each quad the last drawing filled.
    Quads Drawn(TdxVisualObject* o) {
        // Calls pile up across drawings, so the list is emptied to keep only this one. BeforePaint
        // runs ahead of Render, because layers prepare their buffer there.
        canvas.Calls.clear();
        o->BeforePaint();
        o->Render();
        Quads quads;
        for (const auto& c : canvas.Calls)
            if (c.What == "FillMesh") quads.push_back({c.A.X, c.A.Y, c.B.X, c.B.Y});
        return quads;
    }

    // Declared before the scene and therefore destroyed after it.
    TdxRecordingCanvas canvas;
    TdxTestScene scene;
};

TEST_F(DxGUIObjects, ImagesArePlacedByTheirWrapMode) {
    auto* image = new TdxGUIImage(&scene);
    scene.AddRoot(image);
    EXPECT_EQ(image->Projection(), dxProjectionScreen);
    EXPECT_FALSE(image->ZWrite());
    EXPECT_FALSE(image->HitTest());
    EXPECT_EQ(Drawn(image), (Quads{{0, 0, 256, 256}})); // the 1 x 1 bitmap stretched
    image->SetWidth(100);
    image->SetHeight(100);
    TdxBitmap bitmap(64, 64);
    image->SetBitmap(&bitmap);
    image->SetWrapMode(vxImageTile);
    // 100 / 64 gives one whole repeat, plus one for the edge: 2 columns by 2 rows.
    EXPECT_EQ(Drawn(image).size(), 4u);
    image->SetWidth(128);
    image->SetHeight(128);
    // An exact fit still gets the edge repeat: 128 / 64 = 2, plus 1, makes 3 each way. The image
    // spans -64 to 64, so the third tile covers 64 to 128 and its centre is 96.
    const Quads tiles = Drawn(image);
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles.back(), (std::vector<float>{96, 96, 64, 64})); // wholly outside the 128 x 128 image
    image->SetWidth(100);
    image->SetHeight(100);

    // 1e9 / 64 would ask for millions of columns; the cap leaves 257, while the height of 100
    // still gives 2 rows.
    image->SetWidth(1e9f);
    EXPECT_EQ(Drawn(image).size(), 257u * 2u) << "at most 256 repeats each way, plus the edge";
    image->SetWidth(100);

    image->SetWrapMode(vxImageFit);
    TdxBitmap wide(400, 100), small(50, 20);
    // Fit does not enlarge: a 50 x 20 bitmap keeps its size inside 100 x 100.
    image->SetBitmap(&small);
    EXPECT_EQ(Drawn(image), (Quads{{0, 0, 50, 20}}));
    // 400 x 100 must shrink by 4 to fit the width, which gives 100 x 25.
    image->SetBitmap(&wide);
    EXPECT_EQ(Drawn(image), (Quads{{0, 0, 100, 25}}));

    // An odd size puts the centre on a half pixel: the image's left edge is at -50, and -50 + 31 /
    // 2 = -34.5.
    TdxBitmap odd(31, 31);
    image->SetBitmap(&odd);
    image->SetWrapMode(vxImageOriginal);
    EXPECT_EQ(Drawn(image), (Quads{{-34, -34, 31, 31}})); // nearest(-34.5), halves to even
    EXPECT_EQ(canvas.Material()->Texture(), nullptr);      // the texture goes after drawing

    TdxBitmap empty(0, 0);
    image->SetBitmap(&empty);
    EXPECT_TRUE(Drawn(image).empty());
}

TEST_F(DxGUIObjects, PlanesAndTextLayersStartOnTheScreen) {
    auto* plane = new TdxGUIPlane(&scene);
    scene.AddRoot(plane);
    // The top byte is alpha, so the plane starts opaque.
    EXPECT_EQ(plane->Material()->DiffuseColor() >> 24, 0xFFu);
    EXPECT_EQ(Drawn(plane), (Quads{{0, 0, 256, 256}}));
    EXPECT_EQ(canvas.Calls.back().Diffuse, plane->Material()->DiffuseColor());

    auto* text = new TdxGUIText(&scene);
    scene.AddRoot(text);
    EXPECT_EQ(text->BufferWidth(), 256);
    EXPECT_EQ(text->BufferHeight(), 256);
    EXPECT_FALSE(text->DesignInteractive());
    text->SetText("Hello");
    EXPECT_EQ(text->Text(), "Hello");
    EXPECT_EQ(text->Root(), static_cast<TvxObject*>(text->TextObject()));
    EXPECT_FALSE(text->TextObject()->Stored());
}

TEST_F(DxGUIObjects, TheSelectionFramesGripsMoveAndResizeIt) {
    auto* frame = new TdxGUISelection(&scene);
    scene.AddRoot(frame);
    // Position is the frame's centre, while the mouse calls below take coordinates from its top
    // left corner.
    frame->Position()->SetPoint({200, 150, 0});
    const auto placed = [&] {
        return std::vector<float>{frame->Position()->X(), frame->Position()->Y(), frame->Width(), frame->Height()};
    };
    // The right-bottom grip, in layer coordinates (0, 0 at the frame's top left).
    frame->LayerMouseDown(mbLeft, {}, 100, 100);
    EXPECT_TRUE(frame->Moving());
    frame->LayerMouseMove({}, 110, 105);
    frame->LayerMouseUp(mbLeft, {}, 110, 105);
    // The drag of (10, 5) grows 100 x 100 to 110 x 105. The top left corner stays put, so the
    // centre moves by half of that, from (200, 150) to (205, 152.5).
    EXPECT_EQ(placed(), (std::vector<float>{205, 152.5f, 110, 105}));
    EXPECT_FALSE(frame->Moving());

    // The left-top grip may not make the frame narrower than MinSize.
    frame->LayerMouseDown(mbLeft, {}, 0, 0);
    frame->LayerMouseMove({}, 100, 0);
    frame->LayerMouseUp(mbLeft, {}, 100, 0);
    // Dragging 100 to the right would leave a width of 10. The step is refused as a whole, not
    // clamped to MinSize, so position and size both stay.
    EXPECT_EQ(placed(), (std::vector<float>{205, 152.5f, 110, 105}));
    // Inside the frame: a plain move.
    frame->LayerMouseDown(mbLeft, {}, 50, 50);
    frame->LayerMouseMove({}, 60, 40);
    frame->LayerMouseUp(mbLeft, {}, 60, 40);
    // The move of (10, -10) goes to the centre in full, and the size is untouched.
    EXPECT_EQ(placed(), (std::vector<float>{215, 142.5f, 110, 105}));
    // The right button starts nothing.
    int downs = 0;
    frame->OnLayerMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    // The point lies on the left-top grip, where the left button would start a resize; the event
    // still fires.
    frame->LayerMouseDown(mbRight, {}, 0, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(frame->Moving());

    // Raising the minimum enlarges a smaller frame at once, from 110 x 105 to 150 x 150 about an
    // unchanged centre.
    frame->SetMinSize(150);
    EXPECT_EQ(placed(), (std::vector<float>{215, 142.5f, 150, 150}));
    // Grips light up under the pointer and go dark when it leaves.
    frame->LayerMouseMove({}, 1, 1);
    EXPECT_TRUE(frame->GripHot(0));
    canvas.Calls.clear();
    frame->Render();
    ASSERT_FALSE(canvas.Calls.empty());
    // Grip 0 is the hot one: the first call is a cube in opaque red, while the third call stays
    // white.
    EXPECT_EQ(canvas.Calls[0].What, "FillCube");
    EXPECT_EQ(canvas.Calls[0].Diffuse, 0xFFFF0000u);
    EXPECT_EQ(canvas.Calls[2].Diffuse, 0xFFFFFFFFu);
    frame->MouseLeave();
    EXPECT_FALSE(frame->GripHot(0));
    // The frame is picked with the overhang of its grips.
    TdxVector hit;
    // Rays are given relative to the frame's centre. Half of 150 is 75, so x = -76 hits only
    // through the overhang, and x = -80 is already past it.
    EXPECT_TRUE(frame->RayCastIntersect({-76, 0, -100, 1}, {0, 0, 1, 0}, hit));
    EXPECT_FALSE(frame->RayCastIntersect({-80, 0, -100, 1}, {0, 0, 1, 0}, hit));
}

TEST_F(DxGUIObjects, CanvasLayersArePaintedBeforeEachDrawing) {
    auto* layer = new TdxGUICanvasLayer(&scene);
    scene.AddRoot(layer);
    EXPECT_EQ(layer->BufferWidth(), 256);
    EXPECT_EQ(layer->BufferHeight(), 256);
    int paints = 0;
    layer->OnLayerPaint = [&](TObject*, cairo_t* cr, const lcl::TRect& r, bool&) {
        ++paints;
        EXPECT_EQ(r.Right, 256);
        // With alpha 1, Cairo's premultiplied colour equals the plain one, so the pixel can be
        // compared with 0xFFFF0000 directly.
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_rectangle(cr, 10, 10, 20, 20);
        cairo_fill(cr);
    };
    // Cleared first, so the last check proves that BeforePaint itself marks the buffer as changed.
    layer->Buffer()->SetNeedUpdate(false);
    layer->BeforePaint();
    EXPECT_EQ(paints, 1);
    // Pixels are indexed as row * 256 + column. (15, 15) lies inside the square from 10 to 30, and
    // pixel 0 outside it stays fully transparent.
    EXPECT_EQ(layer->Buffer()->Bits()[15 * 256 + 15], 0xFFFF0000u);
    EXPECT_EQ(layer->Buffer()->Bits()[0], 0u);
    EXPECT_TRUE(layer->Buffer()->NeedUpdate());
}

TEST_F(DxGUIObjects, TheStartOffersTheObjectsToTheDesigner) {
    dxGUIObjectsStart();
    std::vector<std::string> gui;
    // The list is shared by all categories, so only the GUI entries are compared, in their
    // registry order.
    for (const auto& [category, cls] : *SceneClassRegistry)
        if (category == "GUI") gui.push_back(cls->ClassName);
    EXPECT_EQ(gui, (std::vector<std::string>{"TdxGUICanvasLayer", "TdxGUISelection", "TdxGUIText", "TdxGUIPlane",
                                             "TdxGUIImage", "TdxGUILayout"}));
    // These two names are missing from the designer's list above, yet looking a class up by name
    // must still find them.
    EXPECT_NE(GetClass("TdxScreenImage"), nullptr);
    EXPECT_NE(GetClass("TdxScreenDummy"), nullptr);
    // The registry is global and would otherwise carry these entries into later tests.
    dxFreeSceneClassRegistry();
}

} // namespace
} // namespace zf
