// The colour map: its rendering and the colour at a point, the clicks it reports, and its markers (picked
// up, dragged, hit where they were drawn).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "colour/color_map.h"
#include "platform/lcl/dragdrop.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Each test builds its map with Make at the scene's origin, so scene positions and map positions
// are the same numbers. The scene is larger than the maps used here, which leaves room for the
// mouse to go outside one. Colours reported by OnClick collect in clicks.
class ColorMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    testing::TTestScene scene{600, 400};
    TvxMacColorMap* map = nullptr;
    std::vector<std::string> clicks;

    void Make(float w, float h) {
        map = Create<TvxMacColorMap>();
        scene.AddObject(map);
        map->SetBounds(0, 0, w, h);
        map->SetOnClick([this](TObject* sender, const std::string& color) {
            EXPECT_EQ(sender, map);
            clicks.push_back(color);
        });
    }
    void TearDown() override {
        if (!map) return;
        scene.RemoveObject(map);
        map->Free();
    }
    // Reads the rendered bitmap, whereas ColorAtPoint asks the map for a colour; comparing the two
    // shows that drawing and picking agree.
    TvxColor Pixel(int x, int y) { return map->Content()->Pixels(x, y); }
    // A marker of that colour, drawn.
    TvxColorMarker* AddMarker(TvxColor color) {
        TvxColorMarker* marker = map->Markers()->AddColor(color);
        map->RefreshContent();
        return marker;
    }
    static TvxPoint Centre(const TvxColorMarker* m) {
        return {(m->Rect().Left + m->Rect().Right) / 2, (m->Rect().Top + m->Rect().Bottom) / 2};
    }
};

TEST_F(ColorMapTest, RendersHueAcrossAndLightnessDown) {
    Make(260, 260);
    ASSERT_EQ(map->Content()->Width(), 260);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
    for (int x : {0, 77, 130, 259}) EXPECT_EQ(Pixel(x, 259), 0xFF000000u) << x;
    // Lightness 1 - 129/259, just above one half: a red lit a little towards white.
    const TvxColor red = Pixel(0, 129);
    EXPECT_EQ(vxRedComponent(red), 255);
    EXPECT_EQ(vxGreenComponent(red), vxBlueComponent(red));
    // At full saturation green and blue are (2 * 130/259 - 1) * 255, about 0.98, so a small value
    // above 0 is expected.
    EXPECT_GT(vxGreenComponent(red), 0);
    EXPECT_LT(vxGreenComponent(red), 5);
    EXPECT_EQ(map->ColorAtPoint(0, 129), red) << "the formula and the bitmap agree";
    EXPECT_EQ(map->ColorAtPoint(259, 129.5f), map->ColorAtPoint(0, 129.5f)) << "hue 1 meets hue 0";
    EXPECT_EQ(map->ColorAtPoint(-10, 500), 0xFF000000u) << "clamped to (0, 259)";
    EXPECT_EQ(map->ColorAtPoint(1000, -3), 0xFFFFFFFFu);
    // A third of the way across is green, two thirds blue, at full light in the middle row.
    EXPECT_EQ(map->ColorAtPoint(259.0f / 3, 129.5f), vxHSLtoRGB(1.0f / 3, 1, 0.5f));
}

TEST_F(ColorMapTest, SaturationZeroIsAGreyRampAndSameValueDoesNotRender) {
    Make(100, 50);
    int renders = 0;
    map->Content()->SetOnChange([&](TObject*) { ++renders; });
    map->SetSaturation(0);
    // The number of notifications in one rendering is left open; what counts is that there is at
    // least one here and, after the reset below, none for the same value.
    EXPECT_GT(renders, 0);
    for (int y : {0, 10, 25, 49}) {
        const TvxColor left = Pixel(0, y);
        EXPECT_EQ(vxRedComponent(left), vxGreenComponent(left));
        EXPECT_EQ(vxRedComponent(left), vxBlueComponent(left));
        EXPECT_EQ(Pixel(99, y), left) << "every pixel of a row is the same grey";
    }
    renders = 0;
    map->SetSaturation(0);
    EXPECT_EQ(renders, 0);
}

TEST_F(ColorMapTest, PressAndReleaseReportOneColour) {
    Make(260, 260);
    scene.MouseMoveTo(40, 40);
    scene.MouseDownAt(mbLeft, 40, 40);
    scene.MouseUpAt(mbLeft, 40, 40);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], vxColorToStr(map->ColorAtPoint(40, 40)));
    EXPECT_EQ(clicks[0].substr(0, 3), "#FF");
    EXPECT_EQ(scene.Captured, nullptr);

    // Moves while pressed report too, only with ChangeColorOnMouseMove; the capture keeps them coming from
    // outside the map.
    clicks.clear();
    scene.MouseDownAt(mbLeft, 40, 40);
    scene.MouseMoveTo(60, 80);
    // (400, 300) lies outside the 260 by 260 map but inside the scene, so the map hears of it
    // through its capture.
    scene.MouseMoveTo(400, 300);
    scene.MouseUpAt(mbLeft, 400, 300);
    EXPECT_EQ(clicks.size(), 1u);
    map->SetChangeColorOnMouseMove(true);
    clicks.clear();
    scene.MouseMoveTo(40, 40);
    scene.MouseDownAt(mbLeft, 40, 40);
    scene.MouseMoveTo(60, 80);
    scene.MouseMoveTo(400, 300);
    scene.MouseUpAt(mbLeft, 400, 300);
    // Four events, three reports: two moves and the release. The press adds none, for otherwise
    // clicks[1] would be the colour at (60, 80) rather than that of the clamped move to (400,
    // 300).
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[1], vxColorToStr(map->ColorAtPoint(259, 259)));
    EXPECT_EQ(clicks[2], "#FF000000");
}

TEST_F(ColorMapTest, MarkersOnlyTakePartWithAMarkerClickHandler) {
    Make(260, 260);
    TvxColorMarker* marker = AddMarker(0xFFFF0000);  // hue 0, lightness 1/2: x 0, y trunc(129.5)
    // A square of side 25 centred on (0, 129): 129 - 12.5 = 116.5 and 129 + 12.5 = 141.5. Its left
    // half hangs outside the map.
    EXPECT_EQ(marker->Rect(), (TvxRect{-12.5f, 116.5f, 12.5f, 141.5f}));
    const TvxPoint on{3, 130};
    scene.MouseMoveTo(on.X, on.Y);
    scene.MouseDownAt(mbLeft, on.X, on.Y);
    scene.MouseUpAt(mbLeft, on.X, on.Y);
    EXPECT_EQ(clicks.size(), 1u) << "without OnMarkerClick a marker is map like the rest";

    clicks.clear();
    std::vector<TObject*> markerClicks;
    int changes = 0;
    map->SetOnMarkerClick([&](TObject* sender) { markerClicks.push_back(sender); });
    map->SetOnMarkerChanged([&](TObject* sender) {
        EXPECT_EQ(sender, marker);
        ++changes;
    });
    // Press and release without a move count as a click on the marker: one marker report, no map
    // colour and no recolouring.
    scene.MouseDownAt(mbLeft, on.X, on.Y);
    EXPECT_EQ(scene.Captured, nullptr) << "a press on a marker does not capture";
    scene.MouseUpAt(mbLeft, on.X, on.Y);
    EXPECT_EQ(markerClicks, (std::vector<TObject*>{marker}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(changes, 0);

    // Dragging past the threshold picks it up once, then every move and the release recolour it.
    markerClicks.clear();
    // Two pixels beyond the threshold, so that a single move starts the drag. That move reports
    // the marker but does not yet recolour it.
    const float step = static_cast<float>(DragThreshold()) + 2;
    scene.MouseDownAt(mbLeft, on.X, on.Y);
    scene.MouseMoveTo(on.X + step, on.Y);
    EXPECT_EQ(markerClicks.size(), 1u);
    EXPECT_EQ(changes, 0);
    scene.MouseMoveTo(130, 60);
    scene.MouseMoveTo(130, 50);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(marker->Color(), map->ColorAtPoint(130, 50));
    // The release comes at a height no move visited, so the third change and the final colour can
    // come only from the release itself.
    scene.MouseUpAt(mbLeft, 130, 40);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(marker->Color(), map->ColorAtPoint(130, 40));
    EXPECT_EQ(markerClicks.size(), 1u);
    EXPECT_TRUE(clicks.empty());
    // Redrawn where its new colour lies.
    EXPECT_TRUE(map->Markers()->PointOverMarker({130, 40}));
    EXPECT_FALSE(map->Markers()->PointOverMarker(on));
}

TEST_F(ColorMapTest, MarkerRingAndSize) {
    Make(100, 100);
    TvxColorMarker* grey = AddMarker(0xFF808080);  // lightness 128/255, just above a half
    EXPECT_FLOAT_EQ(grey->Rect().Right - grey->Rect().Left, 12.5f);
    map->Markers()->Clear();
    TvxColorMarker* white = AddMarker(0xFFFFFFFF);
    TvxColorMarker* mid = AddMarker(vxHSLtoRGB(0.5f, 1, 0.5f));
    (void)white;
    // The ring of a lightness-1/2 marker is grey 128 (255 - trunc(127.5)); a white marker's ring is black.
    const TvxPoint c = Centre(mid);
    // The right edge at half height lies on the ring; the tolerance of 12 leaves room for the ring
    // blending with its surroundings.
    const TvxColor ring = Pixel(static_cast<int>(mid->Rect().Right), static_cast<int>(c.Y));
    EXPECT_NEAR(vxRedComponent(ring), 128, 12);
    EXPECT_NEAR(vxGreenComponent(ring), 128, 12);
    EXPECT_EQ(Pixel(static_cast<int>(c.X), static_cast<int>(c.Y)), mid->Color()) << "filled with its colour";
    // White has lightness 1 and sits on the top row, so the upper half of its marker is cut off
    // and the ring is looked for at the bottom edge.
    const TvxColor top = Pixel(static_cast<int>(Centre(white).X), static_cast<int>(white->Rect().Bottom));
    EXPECT_LT(vxRedComponent(top), 60) << "the white marker's ring is dark";

    // Make overwrites map and TearDown frees just the one it holds, so the first map has to be
    // removed and freed here.
    scene.RemoveObject(map);
    map->Free();
    Make(400, 300);
    TvxColorMarker* capped = AddMarker(0xFF00FF00);
    // On the larger map the side stops at 25, the same as on the 260 by 260 map above.
    EXPECT_FLOAT_EQ(capped->Rect().Right - capped->Rect().Left, 25);
}

} // namespace
} // namespace zf
