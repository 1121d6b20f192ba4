// The bitmap's canvas link: made through DefaultCanvasClass, freed with the pixel block, and used by
// DrawBitmap, AssignSettings and PutBitmap of an unblended bitmap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"

namespace zf {
namespace {

// One recorded DrawBitmap call. The bitmap pointer is not owned; the tests only compare its
// address.
struct TDrawCall {
    TvxBitmap* Bitmap;
    TvxRect Src, Dst;
    float Opacity;
    bool HighSpeed;
};

// Records the bitmap draws and scene brackets; everything else draws nothing.
class TBitmapRecordingCanvas : public TvxCanvas {
    ZF_CLASS(TBitmapRecordingCanvas, TvxCanvas)
public:
    TBitmapRecordingCanvas(int AWidth, int AHeight) : TvxCanvas(AWidth, AHeight) {}
    // FBitmap is what the canvas answers from Bitmap(), and MadeOnceAndFreedWithThePixelBlock
    // checks it against the bitmap that asked for the canvas.
    explicit TBitmapRecordingCanvas(TvxBitmap* ABitmap) : TvxCanvas(ABitmap) { FBitmap = ABitmap; }
    static void* GetBitmapScanline(TvxBitmap* ABitmap, int Row) { return ABitmap->Scanline(Row); }

    // The records are static because the canvases are made inside the bitmap through
    // DefaultCanvasClass, so a test has no recorder object of its own to ask. They outlive each
    // canvas and each test, which is why SetUp has to clear them.
    static inline std::vector<std::string> Log;
    static inline std::vector<TDrawCall> Draws;
    static inline int Made = 0;
    static inline int Freed = 0;
    // Counting in this hook and in BeforeDestruction covers both constructors without repeating
    // the counter in each.
    void AfterConstruction() override {
        TvxCanvas::AfterConstruction();
        ++Made;
    }
    void BeforeDestruction() override {
        ++Freed;
        TvxCanvas::BeforeDestruction();
    }

    // Answers true so that the caller takes the scene as open and goes on to draw.
    bool BeginScene() override {
        Log.push_back("BeginScene");
        return true;
    }
    void EndScene() override { Log.push_back("EndScene"); }
    // The log entry gives the place of the draw among the scene brackets, and the Draws entry
    // gives its arguments. The last parameter is not recorded.
    void DrawBitmap(TvxBitmap* ABitmap, const TvxRect& SrcRect, const TvxRect& DstRect, float AOpacity,
                    bool HighSpeed, uint32_t) override {
        Log.push_back("DrawBitmap");
        Draws.push_back({ABitmap, SrcRect, DstRect, AOpacity, HighSpeed});
    }

    void FlushBuffer(int, int, TvxHandle) override {}
    void FlushBufferRect(int, int, TvxHandle, const TvxRect&) override {}
    void FreeBuffer() override {}
    void ResizeBuffer(int, int) override {}
    void Clear(TvxColor) override {}
    void ClearRect(const TvxRect&, TvxColor) override {}
    // No state is kept, so the answer is a fixed number and RestoreCanvas ignores what it is
    // given.
    int SaveCanvas() override { return -1; }
    void RestoreCanvas(int) override {}
    void SetClipRects(const std::vector<TvxRect>&) override {}
    void IntersectClipRect(const TvxRect&) override {}
    void ExcludeClipRect(const TvxRect&) override {}
    void ResetClipRect() override {}
    void DrawLine(const TvxPoint&, const TvxPoint&, float) override {}
    void FillRect(const TvxRect&, float, float, TvxCorners, float, TvxCornerType) override {}
    void DrawRect(const TvxRect&, float, float, TvxCorners, float, TvxCornerType) override {}
    void FillEllipse(const TvxRect&, float) override {}
    void DrawEllipse(const TvxRect&, float) override {}
    bool PtInPath(const TvxPoint&, const TvxRect&, TvxPathData*) override { return false; }
    void FillPath(TvxPathData*, const TvxRect&, float) override {}
    void DrawPath(TvxPathData*, const TvxRect&, float) override {}
    void DrawThumbnail(TvxBitmap*, float, float) override {}
    void FillText(const TvxRect&, const TvxRect&, const std::string&, bool, float, TvxTextAlign,
                  TvxTextAlign) override {}
    void MeasureText(TvxRect&, const TvxRect&, const std::string&, bool, TvxTextAlign, TvxTextAlign) override {}
    bool TextToPath(TvxPathData*, const TvxRect&, const std::string&, bool, TvxTextAlign, TvxTextAlign) override {
        return false;
    }
};
ZF_IMPLEMENT_CLASS(TBitmapRecordingCanvas)

class BitmapCanvas : public ::testing::Test {
protected:
    // DefaultCanvasClass is global: it is saved before the recorder takes its place. It must be
    // set before a test first calls Canvas(), as the bitmap makes its canvas then and keeps it.
    void SetUp() override {
        FSaved = DefaultCanvasClass;
        DefaultCanvasClass = CanvasClassOf<TBitmapRecordingCanvas>();
        TBitmapRecordingCanvas::Log.clear();
        TBitmapRecordingCanvas::Draws.clear();
        TBitmapRecordingCanvas::Made = TBitmapRecordingCanvas::Freed = 0;
    }
    // Runs after a failed ASSERT too, so later tests in the same process get back the class they
    // had.
    void TearDown() override { DefaultCanvasClass = FSaved; }
    TvxCanvasClass FSaved = nullptr;
};

// Follows two canvases through one bitmap. The first is made by Canvas() and freed by SetSize; the
// second is made by the next Canvas() and freed with the bitmap, which ends at Made 2 and Freed 2.
TEST_F(BitmapCanvas, MadeOnceAndFreedWithThePixelBlock) {
    auto b = MakeOwned<TvxBitmap>(2, 2);
    TvxCanvas* canvas = b->Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(b->Canvas(), canvas);
    EXPECT_EQ(canvas->Bitmap(), b.get());
    EXPECT_EQ(canvas->Matrix(), IdentityMatrix);
    EXPECT_EQ(TBitmapRecordingCanvas::Made, 1);
    // The new size replaces the pixel block and frees the canvas bound to it. The local pointer
    // dangles from here on and must not be used again.
    b->SetSize(3, 3);
    EXPECT_EQ(TBitmapRecordingCanvas::Freed, 1);
    b->Canvas();
    b.reset();
    EXPECT_EQ(TBitmapRecordingCanvas::Made, 2);
    EXPECT_EQ(TBitmapRecordingCanvas::Freed, 2);
}

// With no canvas class, Canvas() answers null and the draw has to return quietly. The draw has no
// expectation of its own: it passes by not crashing.
TEST_F(BitmapCanvas, NoBackEndNoCanvas) {
    DefaultCanvasClass = nullptr;
    auto b = MakeOwned<TvxBitmap>(2, 2);
    EXPECT_EQ(b->Canvas(), nullptr);
    b->DrawBitmap(b.get(), b->BoundsRect(), b->BoundsRect(), 1.0f, false); // nothing to draw with
}

TEST_F(BitmapCanvas, DrawBitmapInSceneBracket) {
    auto target = MakeOwned<TvxBitmap>(4, 4);
    auto source = MakeOwned<TvxBitmap>(2, 2);
    target->DrawBitmap(source.get(), {0, 0, 2, 2}, {1, 1, 3, 3}, 0.5f, true);
    // Comparing the whole log also proves that there was one scene and one draw, with nothing
    // before, between or after them.
    EXPECT_EQ(TBitmapRecordingCanvas::Log, (std::vector<std::string>{"BeginScene", "DrawBitmap", "EndScene"}));
    ASSERT_EQ(TBitmapRecordingCanvas::Draws.size(), 1u);
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Bitmap, source.get());
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Dst, (TvxRect{1, 1, 3, 3}));
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Opacity, 0.5f);
    EXPECT_TRUE(TBitmapRecordingCanvas::Draws[0].HighSpeed);
}

// The draw must carry the opacity of the call, 0.5, and not the product with the layer's own blend
// opacity, 0.5 * 0.25 = 0.125. No source rectangle is passed, so the whole layer, 0,0 to 2,2, is
// expected as Src.
TEST_F(BitmapCanvas, PutBitmapWithoutBlendModeDrawsThroughTargetCanvas) {
    auto target = MakeOwned<TvxBitmap>(4, 4);
    auto layer = MakeOwned<TvxBitmap>(2, 2);
    layer->SetBlendOpacity(0.25f); // not used by a canvas draw
    layer->PutBitmapRect(target.get(), {2, 2, 4, 4}, 0.5f, false);
    ASSERT_EQ(TBitmapRecordingCanvas::Draws.size(), 1u);
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Bitmap, layer.get());
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Src, (TvxRect{0, 0, 2, 2}));
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Dst, (TvxRect{2, 2, 4, 4}));
    EXPECT_EQ(TBitmapRecordingCanvas::Draws[0].Opacity, 0.5f);
}

TEST_F(BitmapCanvas, AssignSettingsCopiesCanvasBrushesOnlyWhenSourceHasACanvas) {
    auto source = MakeOwned<TvxBitmap>(1, 1);
    auto target = MakeOwned<TvxBitmap>(1, 1);
    target->AssignSettings(source.get());
    // Copying the settings must not create a canvas on either side just to look at it.
    EXPECT_EQ(TBitmapRecordingCanvas::Made, 0);

    source->Canvas()->Fill()->SetSolidColor(0xFF112233);
    source->Canvas()->Stroke()->SetSolidColor(0xFF445566);
    source->Canvas()->SetStrokeThickness(3);
    target->AssignSettings(source.get());
    // Canvas() makes a canvas on demand, so this line alone does not show a copy; the brush
    // colours and the thickness below do.
    ASSERT_NE(target->Canvas(), nullptr);
    EXPECT_EQ(target->Canvas()->Fill()->SolidColor(), 0xFF112233u);
    EXPECT_EQ(target->Canvas()->Stroke()->SolidColor(), 0xFF445566u);
    EXPECT_EQ(target->Canvas()->StrokeThickness(), 3.0f);
    EXPECT_EQ(target->Width(), 1);
}

} // namespace
} // namespace zf
