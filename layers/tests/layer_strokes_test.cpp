// A layer's recorded brush strokes: erasing through the mask, Alt painting the mask white, paint strokes on
// the picture, clearing the mask, and strokes that survive the layer's component text and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/mask_brush.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "rtl/exceptions.h"
#include "testkit/allocation_limit.h"
#include "vector/controls/controls_start.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testkit::AlphaOf;

constexpr TvxColor kBlue = 0xFF2040C0;

class LayerStrokes : public testkit::LayersTest {
protected:
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        VxControlsKitInit();
    }
    void TearDown() override { SetBrushAltKeyQuery(nullptr); }

    // A 200 x 100 vector layer of one opaque blue, showing its mask.
    static Owned<TvxVectorLayer> BlueLayer() {
        Owned<TvxVectorLayer> layer = MakeOwned<TvxVectorLayer>();
        Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
        lines->SetText("<svg><g><path d='M0,0 H200 V100 H0 Z' fill='#2040C0'/></g></svg>");
        layer->BeginUpdate();
        layer->SetSVG(lines.get());
        layer->SetBounds(0, 0, 200, 100);
        layer->SetApplyMask(true);
        layer->EndUpdate();
        return layer;
    }

    // One stroke of a 10-pixel brush through the points, recorded as the layered image records it for a
    // layer, and added to the layer's strokes.
    static void Stroke(TvxLayer* layer, const std::vector<TvxPoint>& points, bool mask, TvxColor fill = 0xFF000000) {
        Owned<TvxLayerBrushTrace> trace = MakeOwned<TvxLayerBrushTrace>();
        trace->Brush()->SetRadius(10);
        trace->Brush()->Fill()->SetSolidColor(fill);
        trace->SetIsMask(mask);
        trace->Bitmap()->SetSize(layer->Bitmap()->Width(), layer->Bitmap()->Height());
        trace->UpdateRect()->SetRect(layer->BitmapRect());
        trace->BeginUpdate();
        for (const TvxPoint& p : points) trace->AddPoint(p);
        trace->EndUpdate();
        layer->BrushItems()->AddTrace(trace.get());
    }
    static std::vector<TvxPoint> Across(float y) {
        std::vector<TvxPoint> points;
        for (float x = 0; x <= 200; x += 4) points.push_back({x, y});
        return points;
    }
    static std::vector<TvxPoint> Down(float x) {
        std::vector<TvxPoint> points;
        for (float y = 0; y <= 100; y += 4) points.push_back({x, y});
        return points;
    }
};

TEST_F(LayerStrokes, EraseHidesAndAltBringsBack) {
    Owned<TvxVectorLayer> layer = BlueLayer();
    std::vector<TvxLayerAction> reported;
    layer->SetOnBrushChange([&](TObject*) { reported.push_back(layer->Action()); });

    Stroke(layer.get(), Across(50), true);
    TvxBitmap* b = layer->Bitmap();
    EXPECT_EQ(AlphaOf(b->Pixels(100, 50)), 0);
    EXPECT_EQ(b->Pixels(100, 20), kBlue);
    EXPECT_TRUE(layer->HasMask());

    // With Alt held the mask stroke paints white: the crossing shows again.
    SetBrushAltKeyQuery([] { return true; });
    Stroke(layer.get(), Down(100), true);
    SetBrushAltKeyQuery([] { return false; });
    EXPECT_EQ(b->Pixels(100, 50), kBlue);
    EXPECT_EQ(AlphaOf(b->Pixels(40, 50)), 0);
    EXPECT_EQ(reported, (std::vector<TvxLayerAction>{vxLayerMask, vxLayerMask}));
    EXPECT_EQ(layer->Action(), vxLayerNone);

    // Without ApplyMask the mask is kept but not shown.
    layer->SetApplyMask(false);
    layer->Refresh();
    EXPECT_EQ(b->Pixels(40, 50), kBlue);
}

TEST_F(LayerStrokes, StrokesReadBackFromTextPaintAsTheyWereRecorded) {
    Owned<TvxVectorLayer> layer = BlueLayer();
    Stroke(layer.get(), Across(50), true);
    SetBrushAltKeyQuery([] { return true; });
    Stroke(layer.get(), Down(100), true);
    SetBrushAltKeyQuery(nullptr);
    Stroke(layer.get(), Down(30), false, 0xFFFF0000);
    const std::string text = layer->AsString();

    // Read back with Alt up, and again with Alt down: the keyboard at reading time has no say.
    for (bool altDown : {false, true}) {
        SCOPED_TRACE(altDown ? "Alt down" : "Alt up");
        SetBrushAltKeyQuery([altDown] { return altDown; });
        Owned<TvxVectorLayer> copy = MakeOwned<TvxVectorLayer>();
        copy->FromString(text);
        ASSERT_EQ(copy->BrushItems()->Count(), 3);
        TvxBitmap* b = copy->Bitmap();
        EXPECT_EQ(AlphaOf(b->Pixels(60, 50)), 0);
        EXPECT_EQ(b->Pixels(100, 50), kBlue);
        EXPECT_EQ(b->Pixels(30, 80), 0xFFFF0000u);
        EXPECT_EQ(b->Pixels(60, 80), kBlue);
    }

    // A copy takes the strokes with their pixels.
    Owned<TvxVectorLayer> copy = MakeOwned<TvxVectorLayer>();
    copy->Assign(layer.get());
    ASSERT_EQ(copy->BrushItems()->Count(), 3);
    EXPECT_EQ(AlphaOf(copy->Bitmap()->Pixels(60, 50)), 0);
    EXPECT_EQ(copy->Bitmap()->Pixels(30, 80), 0xFFFF0000u);
}

TEST_F(LayerStrokes, ClearMaskDropsMaskStrokesAndKeepsPaint) {
    Owned<TvxVectorLayer> layer = BlueLayer();
    Stroke(layer.get(), Across(50), true);
    Stroke(layer.get(), Down(30), false, 0xFFFF0000);
    Stroke(layer.get(), Across(80), true);
    ASSERT_EQ(AlphaOf(layer->Bitmap()->Pixels(100, 80)), 0);

    layer->ClearMask(0xFFFFFFFF);
    ASSERT_EQ(layer->BrushItems()->Count(), 1);
    EXPECT_FALSE(layer->BrushItems()->Items(0)->Trace()->IsMask());
    EXPECT_FALSE(layer->HasMask());
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 50), kBlue);
    EXPECT_EQ(layer->Bitmap()->Pixels(100, 80), kBlue);
    EXPECT_EQ(layer->Bitmap()->Pixels(30, 20), 0xFFFF0000u);
}

// A mask cleared to black shows only what white mask strokes bring back; the fill travels in the text,
// and a text written before it did still reads as the white fill.
TEST_F(LayerStrokes, TheMaskFillTravelsInTheLayerText) {
    Owned<TvxVectorLayer> layer = BlueLayer();
    layer->ClearMask(0xFF000000);
    SetBrushAltKeyQuery([] { return true; });
    Stroke(layer.get(), Across(50), true);
    SetBrushAltKeyQuery(nullptr);
    ASSERT_EQ(layer->Bitmap()->Pixels(100, 50), kBlue);
    ASSERT_EQ(AlphaOf(layer->Bitmap()->Pixels(100, 80)), 0);
    const std::string text = layer->AsString();
    EXPECT_NE(text.find("\n  MaskFill = -16777216\r\n"), std::string::npos) << text;

    Owned<TvxVectorLayer> copy = MakeOwned<TvxVectorLayer>();
    copy->FromString(text);
    EXPECT_EQ(copy->MaskFill(), 0xFF000000u);
    EXPECT_EQ(copy->Bitmap()->Pixels(100, 50), kBlue);
    EXPECT_EQ(AlphaOf(copy->Bitmap()->Pixels(100, 80)), 0);
    Owned<TvxVectorLayer> assigned = MakeOwned<TvxVectorLayer>();
    assigned->Assign(copy.get());
    EXPECT_EQ(AlphaOf(assigned->Bitmap()->Pixels(100, 80)), 0);

    const size_t line = text.find("  MaskFill = ");
    std::string older = text;
    older.erase(line, text.find('\n', line) + 1 - line);
    Owned<TvxVectorLayer> old = MakeOwned<TvxVectorLayer>();
    old->FromString(older);
    EXPECT_EQ(old->MaskFill(), 0xFFFFFFFFu);
    EXPECT_EQ(old->Bitmap()->Pixels(100, 80), kBlue);
    EXPECT_EQ(BlueLayer()->AsString().find("MaskFill"), std::string::npos) << "the white fill is not written";
}

TEST_F(LayerStrokes, StrokesFollowTheLayersRotation) {
    Owned<TvxVectorLayer> layer = BlueLayer();
    Stroke(layer.get(), Across(50), true);
    Stroke(layer.get(), Down(30), false);
    layer->SetRotateAngle(30);
    TvxPosition centre(TvxPoint{0.25f, 1});
    layer->SetRotateCenter(&centre);
    for (int i = 0; i < 2; ++i) {
        TvxLayerBrushTrace* trace = layer->BrushItems()->Items(i)->Trace();
        EXPECT_EQ(trace->RotateAngle(), 30);
        EXPECT_EQ(trace->RotateCenter()->Point(), (TvxPoint{0.25f, 1}));
    }
}

// Layer text from the clipboard is outside input in its sizes too: a layer's, its effects', its strokes' and
// their brushes'. A size beyond the picture size limit fails the reading before anything is allocated for
// it, and a list that read a good layer before it is left as it was.
TEST_F(LayerStrokes, SizesInLayerTextBeyondThePictureLimitFailTheReadingCleanly) {
    Owned<TvxVectorLayer> layer = BlueLayer();
    layer->LayerFX()->SetShowShadow(true);
    Stroke(layer.get(), Down(30), false, 0xFFFF0000);
    const std::string text = layer->AsString();
    const std::string good = BlueLayer()->AsString();
    const struct {
        const char* Find;
        const char* Put; // in place of Find
    } cases[] = {
        {"  Width =  2.0000000000000000E+0002", "  Width = 1000000000"},
        {"  Height =  1.0000000000000000E+0002", "  Height = 1E30"},
        {"  Width =  2.0000000000000000E+0002", "  Scale = 1E9\n  Width = 200"},
        {"  Width =  2.0000000000000000E+0002", "  LayerFX.ShadowSettings.Size = 1E9\n  Width = 200"},
        {"  Width =  2.0000000000000000E+0002", "  LayerFX.GlowSettings.Size = 3E38\n  Width = 200"},
        {"Trace.UpdateRect.Rect = '(0,0,200,100)'", "Trace.UpdateRect.Rect = '(0,0,2000000000,100)'"},
        {"Trace.UpdateRect.Rect = '(0,0,200,100)'", "Trace.Scale = 1E-30\n      Trace.UpdateRect.Rect = '(0,0,200,100)'"},
        {"Trace.Brush.Radius = ", "Trace.Brush.Scale = 1E-7\n      Trace.Brush.Radius = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Put);
        std::string hostile = text;
        const size_t at = hostile.find(c.Find);
        ASSERT_NE(at, std::string::npos);
        hostile.replace(at, std::string(c.Find).size(), c.Put);
        const std::string failure = testkit::RunWithAllocationLimit(
            [&] {
                TvxLayers list;
                try {
                    list.ReadFromString(good + hostile, false);
                } catch (const Exception&) {
                    return list.Count() == 0;
                }
                return false;
            },
            int64_t(64) << 20);
        EXPECT_EQ(failure, "");
    }
    // The text as it was written reads within the same limit.
    EXPECT_EQ(testkit::RunWithAllocationLimit(
                  [&] {
                      TvxLayers list;
                      list.ReadFromString(good + text, false);
                      return list.Count() == 2 && list.Items(1)->BrushItems()->Count() == 1;
                  },
                  int64_t(64) << 20),
              "");
}

// Each layer of a text may be as large as one picture, but not all of them together: a group whose
// sub-layers add up past the limit fails before any of them is rendered, and a list that read layers before
// it is left as it was.
TEST_F(LayerStrokes, TheLayersOfOneTextStayWithinOnePicturesPixelsTogether) {
    TvxLayers source;
    TvxGroupLayer* group = source.AddGroupLayer("g");
    for (int i = 0; i < 3; ++i) group->SubLayers()->AddTextLayer("sub");
    const std::string small = group->AsString();
    // The sub-layers' sizes (their lines are indented deeper than the group's own) set to side.
    auto sized = [&](const std::string& text, const std::string& side) {
        std::string out;
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = text.substr(at, end + 1 - at);
            const size_t indent = line.find_first_not_of(' ');
            if (indent >= 4 && (line.compare(indent, 7, "Width =") == 0 || line.compare(indent, 8, "Height =") == 0))
                line = line.substr(0, line.find('=') + 1) + " " + side + "\r\n";
            out += line;
        }
        return out + text.substr(at);
    };
    const std::string beyond = sized(small, "10000"); // 3 x 100 million pixels, each within the limit
    ASSERT_NE(beyond, small);
    for (const std::string& text : {beyond, small + beyond}) {
        const std::string failure = testkit::RunWithAllocationLimit(
            [&] {
                TvxLayers list;
                try {
                    list.ReadFromString(text, false);
                } catch (const Exception& e) {
                    return list.Count() == 0 && e.Message().find("pixels in all") != std::string::npos;
                }
                return false;
            },
            int64_t(256) << 20);
        EXPECT_EQ(failure, "") << text.size();
    }
    EXPECT_LT(beyond.size(), 4096u) << "a short text";
    // The group as it was written reads.
    TvxLayers list;
    list.ReadFromString(small, false);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(dynamic_cast<TvxGroupLayer*>(list.Items(0))->SubLayers()->Count(), 3);
}

} // namespace
} // namespace zf
