// The abstract canvas: a recording back end written here stands in for a real one, so the base's state,
// its own operations and its contract with the back end are seen call by call.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/object.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/font.h"
#include "vector/core/kit_start.h"
#include "vector/core/picture_filter.h"
#include "vector/core/scene_interface.h"

namespace zf {
namespace {

// One drawing call as the back end saw it; paths are kept as their text and the rectangle they got.
struct Call {
    // Name of the override that was called, such as "FillPath". Tests compare it to see which
    // primitive an operation of the base ended in.
    std::string Name;
    std::string Path;
    TvxRect Rect;
    // Stays 0 for the calls that have no opacity, such as the clip calls, so 0 in a test does not
    // by itself mean a transparent draw.
    float Opacity = 0;
    // The text as passed for FillText. For MeasureText the wrap and alignment flags are appended
    // as words, which lets one string comparison check the text and the layout together.
    std::string Text;
};

// A concrete canvas that draws nothing. Overrides for drawing, clipping and measuring append to
// Calls, while buffer events go to Log. The two are kept apart so that the ResizeBuffer at
// creation does not disturb the counts and indexes tests use on Calls.
class TRecordingCanvas : public TvxCanvas {
    ZF_CLASS(TRecordingCanvas, TvxCanvas)
public:
    // A buffered canvas whose buffer is a plain block.
    TRecordingCanvas(int AWidth, int AHeight) : TvxCanvas(AWidth, AHeight) { FBuffered = true; }
    // FBuffered is left alone here, so creation does not ask for a buffer and FBuffer stays empty.
    // SetPixel must not be used on such a canvas.
    explicit TRecordingCanvas(TvxBitmap* ABitmap) : TvxCanvas(ABitmap) { FBitmap = ABitmap; }

    // A static function cannot override, so this one hides the base's function of the same name.
    // It is reached through the class reference built by CanvasClassOf, while a direct call on
    // TvxCanvas still gets the base's own.
    static void* GetBitmapScanline(TvxBitmap* ABitmap, int Row) { return ABitmap->Scanline(Row); }

    std::vector<Call> Calls;
    std::vector<std::string> Log; // buffer and state events
    int FontChanges = 0;
    float CharWidth = 7;
    float LineHeight = 12;
    // Shared with the test: freed buffers are counted even after the canvas is gone.
    std::shared_ptr<int> FreedBuffers = std::make_shared<int>(0);

    // Row-major index without a range check: on a canvas 4 wide, pixel (3, 2) is entry 2 * 4 + 3 =
    // 11. The cast comes before the multiplication so that the product is computed in size_t.
    void SetPixel(int x, int y, TvxColor c) { FBuffer[static_cast<size_t>(y) * FWidth + x] = c; }

    void FlushBuffer(int, int, TvxHandle) override { Log.push_back("FlushBuffer"); }
    void FlushBufferRect(int, int, TvxHandle, const TvxRect&) override { Log.push_back("FlushBufferRect"); }
    // FBufferBits points into FBuffer, so both are dropped together; a pointer kept past the clear
    // would refer to dead elements.
    void FreeBuffer() override {
        ++*FreedBuffers;
        FBuffer.clear();
        FBufferBits = nullptr;
    }
    // The assign may move the vector's storage, so FBufferBits is read again after it. Old pixels
    // are not kept: the whole block starts at 0 in the new size.
    void ResizeBuffer(int AWidth, int AHeight) override {
        Log.push_back("ResizeBuffer " + std::to_string(AWidth) + "x" + std::to_string(AHeight));
        FWidth = AWidth;
        FHeight = AHeight;
        FBuffer.assign(static_cast<size_t>(AWidth) * AHeight, 0);
        FBufferBits = FBuffer.data();
        FResized = true;
    }
    void Clear(TvxColor) override { Log.push_back("Clear"); }
    void ClearRect(const TvxRect&, TvxColor) override { Log.push_back("ClearRect"); }

    // The state slots as a back end keeps them: copies owned by the slot until restored.
    int SaveCanvas() override {
        // Index -1 marks a free slot, and the first free one wins. With slots 0 and 1 taken,
        // restoring 0 makes the next save return 0 again; the vector grows only when no slot is
        // free.
        size_t i = 0;
        while (i < FSaveStates.size() && FSaveStates[i].Index != -1) ++i;
        if (i == FSaveStates.size()) FSaveStates.emplace_back();
        // The reference is taken after emplace_back, because growing the vector may move its
        // elements and would leave an earlier reference dangling.
        TvxCanvasSaveState& s = FSaveStates[i];
        s.Index = static_cast<int32_t>(i);
        s.Matrix = FMatrix;
        // The slot gets brushes of its own, since the canvas goes on changing FStroke and FFill
        // after the save. The constructor arguments do not matter, as Assign replaces them at
        // once.
        s.Stroke = Create<TvxBrush>(vxBrushSolid, 0xFF000000u);
        s.Stroke->Assign(FStroke);
        s.Fill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFFu);
        s.Fill->Assign(FFill);
        s.StrokeThickness = FStrokeThickness;
        s.StrokeCap = FStrokeCap;
        s.StrokeJoin = FStrokeJoin;
        s.StrokeDash = FStrokeDash;
        // A solid stroke is saved with an empty pattern, whatever FStrokeDashArray holds at that
        // moment, so restoring it brings back style and pattern in agreement.
        s.StrokeDashArray = FStrokeDash == vxDashSolid ? std::vector<float>{} : FStrokeDashArray;
        s.StrokeDashOffset = FStrokeDashOffset;
        s.Font = Create<TvxFont>();
        s.Font->Assign(FFont);
        return static_cast<int>(i);
    }
    void RestoreCanvas(int Index) override {
        // The cast folds two checks into one: a negative index such as -1 turns into a huge
        // unsigned value and fails the same comparison as an index past the end.
        if (static_cast<unsigned>(Index) >= FSaveStates.size()) return;
        TvxCanvasSaveState& s = FSaveStates[static_cast<size_t>(Index)];
        // A slot already restored has null Stroke, Fill and Font, so a second restore must stop
        // here before it assigns from them.
        if (s.Index == -1) return;
        FStroke->Assign(s.Stroke);
        FFill->Assign(s.Fill);
        SetMatrix(s.Matrix);
        // The stroke fields are written directly. Going through SetStrokeDash would put the
        // style's standard pattern in place of the saved one and reset the offset.
        FStrokeThickness = s.StrokeThickness;
        FStrokeCap = s.StrokeCap;
        FStrokeJoin = s.StrokeJoin;
        FStrokeDash = s.StrokeDash;
        FStrokeDashArray = s.StrokeDashArray;
        FStrokeDashOffset = s.StrokeDashOffset;
        FFont->Assign(s.Font);
        // The copies belong to the slot and end here. The slot itself stays in the vector marked
        // -1, because erasing it would shift the indexes that callers still hold for later slots.
        FreeAndNil(s.Stroke);
        FreeAndNil(s.Fill);
        FreeAndNil(s.Font);
        s.Index = -1;
    }
    void SetClipRects(const std::vector<TvxRect>&) override { Record("SetClipRects"); }
    void IntersectClipRect(const TvxRect& r) override { Record("IntersectClipRect", nullptr, r); }
    void ExcludeClipRect(const TvxRect& r) override { Record("ExcludeClipRect", nullptr, r); }
    void ResetClipRect() override { Record("ResetClipRect"); }

    // The end points are not recorded, so a test can see that a line was drawn and how opaque, but
    // not where.
    void DrawLine(const TvxPoint&, const TvxPoint&, float o) override { Record("DrawLine", nullptr, {}, o); }
    void FillRect(const TvxRect& r, float, float, TvxCorners, float o, TvxCornerType) override {
        Record("FillRect", nullptr, r, o);
    }
    void DrawRect(const TvxRect& r, float, float, TvxCorners, float o, TvxCornerType) override {
        Record("DrawRect", nullptr, r, o);
    }
    void FillEllipse(const TvxRect& r, float o) override { Record("FillEllipse", nullptr, r, o); }
    void DrawEllipse(const TvxRect& r, float o) override { Record("DrawEllipse", nullptr, r, o); }
    // Always answers false; a test can check which path and rectangle were asked about, not a hit.
    bool PtInPath(const TvxPoint&, const TvxRect& r, TvxPathData* p) override {
        Record("PtInPath", p, r);
        return false;
    }
    void FillPath(TvxPathData* p, const TvxRect& r, float o) override { Record("FillPath", p, r, o); }
    void DrawPath(TvxPathData* p, const TvxRect& r, float o) override { Record("DrawPath", p, r, o); }
    // Of the two rectangles the destination is the one kept.
    void DrawBitmap(TvxBitmap*, const TvxRect&, const TvxRect& dst, float o, bool, uint32_t) override {
        Record("DrawBitmap", nullptr, dst, o);
    }
    void DrawThumbnail(TvxBitmap*, float, float) override { Record("DrawThumbnail"); }
    void FillText(const TvxRect& r, const TvxRect&, const std::string& text, bool, float o, TvxTextAlign,
                  TvxTextAlign) override {
        Record("FillText", nullptr, r, o, text);
    }
    // Every character is CharWidth wide, every line LineHeight high; no wrapping.
    void MeasureText(TvxRect& r, const TvxRect&, const std::string& text, bool wrap, TvxTextAlign h,
                     TvxTextAlign v) override {
        // Recorded before r is changed below, so Calls holds the layout box that the base passed
        // in and not the measured result.
        Record("MeasureText", nullptr, r, 0,
               text + (wrap ? " wrap" : "") + (h == vxTextAlignNear ? " near" : "") +
                   (v == vxTextAlignCenter ? " center" : ""));
        // Counting starts at one line, so empty text measures 0 wide and one LineHeight high. Two
        // lines such as "one\ntwo" give 2 * 12 = 24.
        size_t lines = 1, longest = 0, current = 0;
        // Decoding first makes the width count characters and not bytes. A carriage return is
        // counted like any other character; only the line feed ends a line.
        for (char32_t ch : Utf8ToUtf32(text)) {
            if (ch == '\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        // The top left corner stays and the box shrinks or grows from there; alignment has no
        // influence on the result.
        r.Right = r.Left + CharWidth * static_cast<float>(longest);
        r.Bottom = r.Top + LineHeight * static_cast<float>(lines);
    }
    bool TextToPath(TvxPathData*, const TvxRect&, const std::string&, bool, TvxTextAlign, TvxTextAlign) override {
        return false;
    }

protected:
    // Counts notifications from the canvas's font. Creating the canvas adds none, as the font test
    // expects exactly 2 after two changes.
    void FontChanged() override { ++FontChanges; }

private:
    // Keeps the path as text because a path built by the base for one call need not outlive it; a
    // stored pointer could dangle by the time a test looks. A null path is recorded as empty text.
    void Record(std::string name, TvxPathData* path = nullptr, TvxRect r = {}, float opacity = 0,
                std::string text = {}) {
        Calls.push_back({std::move(name), path ? path->Data() : "", r, opacity, std::move(text)});
    }

    std::vector<TvxColor> FBuffer;
};

} // namespace

ZF_IMPLEMENT_CLASS(TRecordingCanvas)

namespace {

using CanvasPtr = Owned<TRecordingCanvas>;
// The canvas is owned by the returned pointer. The small default of 4 by 3 suits tests that do not
// look at pixels.
CanvasPtr MakeCanvas(int w = 4, int h = 3) { return CanvasPtr(Create<TRecordingCanvas>(w, h)); }

TEST(Canvas, CreationMakesTheStateThenSizesTheBuffer) {
    auto canvas = MakeCanvas(40, 30);
    // This entry shows that sizing happens after the constructors have run: a virtual call made in
    // the base constructor would not reach the override, and FBuffered would not be set yet.
    EXPECT_EQ(canvas->Log, std::vector<std::string>{"ResizeBuffer 40x30"});
    EXPECT_TRUE(canvas->Buffered());
    EXPECT_EQ(canvas->Width(), 40);
    EXPECT_EQ(canvas->Height(), 30);
    EXPECT_EQ(canvas->Fill()->Style(), vxBrushSolid);
    EXPECT_EQ(canvas->Fill()->SolidColor(), 0xFFFFFFFFu);
    EXPECT_EQ(canvas->Stroke()->Style(), vxBrushSolid);
    EXPECT_EQ(canvas->Stroke()->SolidColor(), 0xFF000000u);
    EXPECT_EQ(canvas->StrokeThickness(), 0);
    EXPECT_EQ(canvas->StrokeDash(), vxDashSolid);
    EXPECT_TRUE(canvas->StrokeDashArray().empty());
    ASSERT_NE(canvas->Font(), nullptr);
    EXPECT_TRUE(canvas->BeginScene());
    EXPECT_TRUE(canvas->SaveStates().empty());
}

TEST(Canvas, BitmapCanvasTakesTheBitmapSizeWithoutABuffer) {
    auto bitmap = MakeOwned<TvxBitmap>(5, 7);
    Owned<TRecordingCanvas> canvas(Create<TRecordingCanvas>(bitmap.get()));
    EXPECT_TRUE(canvas->Log.empty()); // no ResizeBuffer
    EXPECT_FALSE(canvas->Buffered());
    EXPECT_EQ(canvas->Width(), 5);
    EXPECT_EQ(canvas->Height(), 7);
    EXPECT_EQ(canvas->Bitmap(), bitmap.get());
    EXPECT_EQ(canvas->Fill()->SolidColor(), 0xFFFFFFFFu);
}

TEST(Canvas, FontChangesReachTheBackEnd) {
    auto canvas = MakeCanvas();
    canvas->Font()->SetSize(20);
    canvas->Font()->SetFamily("Serif");
    EXPECT_EQ(canvas->FontChanges, 2);
}

TEST(Canvas, SetMatrixStoresMultyMatrixDoesNot) {
    auto canvas = MakeCanvas();
    EXPECT_EQ(canvas->Matrix(), (TvxMatrix{0, 0, 0, 0, 0, 0, 0, 0, 0})); // nothing set yet
    TvxMatrix m;
    m.m31 = 5;
    canvas->SetMatrix(m);
    EXPECT_EQ(canvas->Matrix(), m);
    TvxMatrix other;
    // The factor 3 makes a product differ from m, so an unchanged matrix below shows that the base
    // stored nothing.
    other.m11 = 3;
    canvas->MultyMatrix(other);
    EXPECT_EQ(canvas->Matrix(), m);
}

TEST(Canvas, StrokeDashPatterns) {
    struct Case {
        TvxStrokeDash dash;
        std::vector<float> pattern;
    };
    // The order matters. A new canvas is already solid and setting the current style does nothing,
    // so solid as the first case would leave the offset at 2 and fail; it comes last, after a
    // dashed style.
    const Case cases[] = {{vxDashDash, {3, 1}},
                          {vxDashDot, {1, 1}},
                          {vxDashDashDot, {3, 1, 1, 1}},
                          {vxDashDashDotDot, {3, 1, 1, 1, 1, 1}},
                          {vxDashSolid, {}}};
    auto canvas = MakeCanvas();
    for (const Case& c : cases) {
        // A value other than 0, so that the 0 expected below must come from the style change.
        canvas->SetStrokeDashOffset(2);
        canvas->SetStrokeDash(c.dash);
        EXPECT_EQ(canvas->StrokeDashArray(), c.pattern) << c.dash;
        EXPECT_EQ(canvas->StrokeDashOffset(), 0) << c.dash;
    }
    // Custom after dot keeps the dot pattern and the offset.
    canvas->SetStrokeDash(vxDashDot);
    // Set after choosing dot, since that choice itself resets the offset to 0.
    canvas->SetStrokeDashOffset(0.5f);
    canvas->SetStrokeDash(vxDashCustom);
    EXPECT_EQ(canvas->StrokeDashArray(), (std::vector<float>{1, 1}));
    EXPECT_EQ(canvas->StrokeDashOffset(), 0.5f);
    // The current style again changes nothing, not even a custom pattern.
    canvas->SetStrokeDashArray({4, 2});
    canvas->SetStrokeDash(vxDashCustom);
    EXPECT_EQ(canvas->StrokeDashArray(), (std::vector<float>{4, 2}));
    canvas->SetStrokeDash(vxDashDot);
    // {9} differs from the standard dot pattern {1, 1}, so its survival shows that the repeated
    // style returned early.
    canvas->SetStrokeDashArray({9});
    canvas->SetStrokeDash(vxDashDot);
    EXPECT_EQ(canvas->StrokeDashArray(), (std::vector<float>{9}));
    // A value outside the styles is solid. 7 is the largest the enumeration holds (its values need three
    // bits): a cast of anything larger is undefined.
    canvas->SetStrokeDash(static_cast<TvxStrokeDash>(7));
    EXPECT_TRUE(canvas->StrokeDashArray().empty());
}

TEST(Canvas, SavedStateComesBackAndUnrestoredSlotsAreFreedWithTheCanvas) {
    auto canvas = MakeCanvas();
    TvxMatrix m;
    m.m31 = 7;
    canvas->SetMatrix(m);
    canvas->Fill()->SetSolidColor(0xFF112233u);
    canvas->SetStrokeThickness(3);
    canvas->SetStrokeDash(vxDashDash);
    canvas->Font()->SetSize(30);
    const int slot = canvas->SaveCanvas();
    EXPECT_EQ(slot, 0);

    // Each piece of state set before the save now gets another value, and the stroke brush too, so
    // the checks after the restore cannot pass on values that merely stayed.
    canvas->SetMatrix(IdentityMatrix);
    canvas->Fill()->SetSolidColor(0xFF445566u);
    canvas->Stroke()->SetStyle(vxBrushNone);
    canvas->SetStrokeThickness(1);
    canvas->SetStrokeDash(vxDashSolid);
    canvas->Font()->SetSize(8);
    // Slot 0 is still in use at this point, so the second save has to open slot 1.
    EXPECT_EQ(canvas->SaveCanvas(), 1); // left unrestored: freed with the canvas (leak check)
    canvas->RestoreCanvas(slot);

    EXPECT_EQ(canvas->Matrix(), m);
    EXPECT_EQ(canvas->Fill()->SolidColor(), 0xFF112233u);
    EXPECT_EQ(canvas->Stroke()->Style(), vxBrushSolid);
    EXPECT_EQ(canvas->StrokeThickness(), 3);
    EXPECT_EQ(canvas->StrokeDash(), vxDashDash);
    EXPECT_EQ(canvas->StrokeDashArray(), (std::vector<float>{3, 1}));
    EXPECT_EQ(canvas->Font()->Size(), 30);
    EXPECT_EQ(canvas->SaveStates()[0].Index, -1);
    EXPECT_EQ(canvas->SaveCanvas(), 0); // the freed slot is reused

    // The shared counter is copied out first, because the canvas and its member are gone after the
    // reset.
    auto freed = canvas->FreedBuffers;
    canvas.reset();
    EXPECT_EQ(*freed, 1); // Free ends with the back end's FreeBuffer
}

TEST(Canvas, ArcsArePathsDrawnWhereTheyAre) {
    auto canvas = MakeCanvas();
    canvas->FillArc({10, 10}, {5, 5}, 0, 90, 0.5f);
    canvas->DrawArc({10, 10}, {5, 5}, 0, 90, 0.25f);
    ASSERT_EQ(canvas->Calls.size(), 2u);
    auto path = MakeOwned<TvxPathData>();
    path->AddArc({10, 10}, {5, 5}, 0, 90);
    EXPECT_EQ(canvas->Calls[0].Name, "FillPath");
    EXPECT_EQ(canvas->Calls[0].Path, path->Data());
    // The rectangle passed equals the path's own bounds, so a back end that fits the path into it
    // neither moves nor scales the arc.
    EXPECT_EQ(canvas->Calls[0].Rect, path->GetBounds());
    EXPECT_EQ(canvas->Calls[0].Opacity, 0.5f);
    EXPECT_EQ(canvas->Calls[1].Name, "DrawPath");
    EXPECT_EQ(canvas->Calls[1].Opacity, 0.25f);
}

TEST(Canvas, Polygons) {
    struct Case {
        const char* name;
        TvxPolygon points;
        const char* fillPath;
        const char* drawPath;
    };
    const TvxPolygon triangle{{0, 0}, {10, 0}, {5, 8}};
    const Case cases[] = {
        // Without the marker the last corner becomes the close of FillPolygon: nothing visible.
        {"triangle", triangle, "M 0,0 L 10,0 Z ", "M 0,0 L 10,0 L 5,8 "},
        {"first corner repeated", {{0, 0}, {10, 0}, {5, 8}, {0, 0}}, "M 0,0 L 10,0 L 5,8 Z ",
         "M 0,0 L 10,0 L 5,8 L 0,0 "},
        {"marked figures", {{0, 0}, {10, 0}, {5, 8}, ClosePolygon, {20, 20}, {30, 20}, {25, 28}, ClosePolygon},
         "M 0,0 L 10,0 L 5,8 Z M 20,20 L 30,20 L 25,28 Z ", "M 0,0 L 10,0 L 5,8 Z M 20,20 L 30,20 L 25,28 Z "},
        {"empty", {}, "", ""},
    };
    for (const Case& c : cases) {
        auto canvas = MakeCanvas();
        // Filling turns the last entry of the list into the close: (0,0), (10,0), (5,8) becomes "M
        // 0,0 L 10,0 Z" and the third corner is lost. Repeating the first corner, or ending with
        // the marker, gives the close an entry it can use up. Drawing keeps each point and closes
        // only at a marker, after which the next point starts a new figure.
        canvas->FillPolygon(c.points, 1);
        canvas->DrawPolygon(c.points, 0.5f);
        // An empty polygon still reaches the back end, with an empty path.
        ASSERT_EQ(canvas->Calls.size(), 2u) << c.name;
        EXPECT_EQ(canvas->Calls[0].Name, "FillPath");
        EXPECT_EQ(canvas->Calls[0].Path, c.fillPath) << c.name;
        EXPECT_EQ(canvas->Calls[1].Name, "DrawPath");
        EXPECT_EQ(canvas->Calls[1].Path, c.drawPath) << c.name;
        auto own = MakeOwned<TvxPathData>();
        own->SetData(c.drawPath);
        EXPECT_EQ(canvas->Calls[1].Rect, own->GetBounds()) << c.name;
    }
}

TEST(Canvas, RectangleSides) {
    struct Case {
        const char* name;
        TvxSides sides;
        TvxCorners corners;
        const char* path;
    };
    // The path runs clockwise from the top left, and a side left out becomes a move. A corner not
    // in the set is two steps through the corner point, one belonging to each neighbouring side:
    // with the top alone, the top right corner is "L 10,0" for the top, then "M 10,0" for the
    // right. A bevelled corner of radius 2 is one line, as from 8,0 to 10,2, and is drawn even
    // when both its sides are missing.
    const Case cases[] = {
        {"all sides, no corners", AllSides, {},
         "M 0,0 L 0,0 L 0,0 L 10,0 L 10,0 L 10,0 L 10,20 L 10,20 L 10,20 L 0,20 L 0,20 L 0,20 L 0,0 "},
        {"top only", {vxSideTop}, {},
         "M 0,0 M 0,0 L 0,0 L 10,0 L 10,0 M 10,0 M 10,20 M 10,20 M 10,20 M 0,20 M 0,20 M 0,20 "},
        {"left and bottom, bevelled corners", {vxSideLeft, vxSideBottom}, AllCorners,
         "M 0,2 L 2,0 M 8,0 L 10,2 M 10,18 L 8,20 L 2,20 L 0,18 L 0,2 "},
    };
    for (const Case& c : cases) {
        auto canvas = MakeCanvas();
        // The empty corner set goes with radius 0, which puts the corner steps on the rectangle's
        // own corners.
        const float radius = c.corners.Contains(vxCornerTopLeft) ? 2 : 0;
        canvas->DrawRectSides({0, 0, 10, 20}, radius, radius, c.corners, 0.75f, c.sides, vxCornerBevel);
        ASSERT_EQ(canvas->Calls.size(), 1u);
        EXPECT_EQ(canvas->Calls[0].Name, "DrawPath");
        EXPECT_EQ(canvas->Calls[0].Path, c.path) << c.name;
        EXPECT_EQ(canvas->Calls[0].Rect, (TvxRect{0, 0, 10, 20}));
        EXPECT_EQ(canvas->Calls[0].Opacity, 0.75f);
    }
}

TEST(Canvas, TextWidthMeasuresTheLongestLineWithAnX) {
    auto canvas = MakeCanvas();
    EXPECT_EQ(canvas->TextWidth(""), 7); // the width of "x"
    // The added "x" is part of the result: four characters of 7 make 28, not 21.
    EXPECT_EQ(canvas->TextWidth("abc"), 28);
    EXPECT_EQ(canvas->Calls.back().Text, "abcx near center");
    EXPECT_EQ(canvas->Calls.back().Rect, (TvxRect{0, 0, 10000, 20}));
    canvas->TextWidth("ab\r\ncd\nxy");
    EXPECT_EQ(canvas->Calls.back().Text, "abx near center"); // the first of equal lines
    // In text that has a line feed, the carriage return separates lines as well. The longest piece
    // is "longer", and with the "x" it measures 7 * 7 = 49.
    EXPECT_EQ(canvas->TextWidth("ab\rlonger\nxyz"), 49);
    EXPECT_EQ(canvas->Calls.back().Text, "longerx near center");
    canvas->TextWidth("\xC3\xA9\xC3\xA9\xC3\xA9\nabcd"); // three characters in six bytes lose to four
    EXPECT_EQ(canvas->Calls.back().Text, "abcdx near center");
    // A carriage return alone does not split.
    canvas->TextWidth("ab\rc");
    EXPECT_EQ(canvas->Calls.back().Text, "ab\rcx near center");

    // The height is measured on the whole text without an added "x", in a box 10000 high where the
    // width used 20.
    EXPECT_EQ(canvas->TextHeight("one\ntwo"), 24);
    EXPECT_EQ(canvas->Calls.back().Text, "one\ntwo near center");
    EXPECT_EQ(canvas->Calls.back().Rect, (TvxRect{0, 0, 10000, 10000}));
}

TEST(Canvas, CopiesOfTheBuffer) {
    auto canvas = MakeCanvas(4, 3);
    // The low byte holds the row in its first hex digit and the column in its second, so 0x23 is
    // row 2, column 3. A swapped or shifted copy shows up in the value.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) canvas->SetPixel(x, y, 0xFF000000u | static_cast<TvxColor>(y * 16 + x));

    auto whole = MakeOwned<TvxBitmap>();
    canvas->SaveToBitmap(whole.get());
    ASSERT_EQ(whole->Width(), 4);
    ASSERT_EQ(whole->Height(), 3);
    EXPECT_EQ(whole->Pixels(3, 2), 0xFF000023u);
    EXPECT_EQ(whole->Pixels(0, 1), 0xFF000010u);
    // A null target has to be accepted without failing; the same goes for the rectangle version
    // below.
    canvas->SaveToBitmap(nullptr);

    // 10.2 wide -> 11 pixels: ceiling of the width, from column trunc(Left).
    auto wide = MakeCanvas(12, 2);
    auto part = MakeOwned<TvxBitmap>();
    wide->SaveRectToBitmap({0.5f, 0, 10.7f, 1}, part.get());
    EXPECT_EQ(part->Width(), 11);
    EXPECT_EQ(part->Height(), 1);

    auto piece = MakeOwned<TvxBitmap>();
    // Left 1.5 and top 1.25 are cut to column 1 and row 1, and the size 2 by 1 comes from the
    // differences. The first pixel is therefore 0x11 and its neighbour 0x12.
    canvas->SaveRectToBitmap({1.5f, 1.25f, 3.5f, 2.25f}, piece.get());
    ASSERT_EQ(piece->Width(), 2);
    ASSERT_EQ(piece->Height(), 1);
    EXPECT_EQ(piece->Pixels(0, 0), 0xFF000011u);
    EXPECT_EQ(piece->Pixels(1, 0), 0xFF000012u);
    canvas->SaveRectToBitmap({0, 0, 1, 1}, nullptr);

    // Exactly 4 * 3 entries: the rows are copied without padding, so the last entry is row 2,
    // column 3.
    std::vector<TvxColor> bits(12);
    canvas->SaveToBits(bits.data());
    EXPECT_EQ(bits[11], 0xFF000023u);

    // Streams go through the kit's picture codec, which its start chooses; this test's canvas class stays.
    const TvxCanvasClass savedCanvas = DefaultCanvasClass;
    const TClass savedFilter = DefaultFilterClass;
    VxKitInit();
    VxKitInitGdiPlus();
    TMemoryStream png;
    canvas->SaveToStream(&png);
    // Writing leaves the position at the end of the stream, so it is set back before the picture
    // is read.
    png.SetPosition(0);
    Owned<TvxBitmap> back(TvxBitmap::CreateFromStream(&png));
    // Put back before the checks that follow, because a failing ASSERT leaves the test at once and
    // later tests would then run with the kit's classes.
    DefaultCanvasClass = savedCanvas;
    DefaultFilterClass = savedFilter;
    ASSERT_EQ(back->Width(), 4);
    EXPECT_EQ(back->Pixels(2, 1), 0xFF000012u);

    // Assigning into anything but a bitmap is refused.
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0u);
    EXPECT_THROW(brush->Assign(canvas.get()), EConvertError);
}

TEST(Canvas, AnUnbufferedCanvasSizesBitmapsButCopiesNoPixel) {
    auto source = MakeOwned<TvxBitmap>(3, 2);
    source->SetPixels(0, 0, 0xFFFFFFFFu);
    Owned<TRecordingCanvas> canvas(Create<TRecordingCanvas>(source.get()));
    auto target = MakeOwned<TvxBitmap>(1, 1);
    target->SetPixels(0, 0, 0xFF0000FFu);
    canvas->SaveToBitmap(target.get());
    EXPECT_EQ(target->Width(), 3);
    // The old pixel is gone because the bitmap was resized, and the source's white did not arrive:
    // the size is taken over, the content is not.
    EXPECT_EQ(target->Pixels(0, 0), 0u);
    // The width 2.5 is rounded up to 3, the same rule as for a buffered canvas.
    canvas->SaveRectToBitmap({0, 0, 2.5f, 1}, target.get());
    EXPECT_EQ(target->Width(), 3);
    // The filler 0xAB shows whether anything is written; it must still be there after the call.
    std::vector<TvxColor> bits(6, 0xABu);
    canvas->SaveToBits(bits.data());
    EXPECT_EQ(bits[0], 0xABu);
    TMemoryStream png;
    canvas->SaveToStream(&png);
    EXPECT_EQ(png.Size(), 0);
}

// --- class references -----------------------------------------------------------------------------

class TOtherCanvas : public TRecordingCanvas {
    // Adds no behaviour. It exists to have a class reference different from that of
    // TRecordingCanvas, so a test can tell which of the two was kept.
    ZF_CLASS(TOtherCanvas, TRecordingCanvas)
public:
    using TRecordingCanvas::TRecordingCanvas;
};

} // namespace

ZF_IMPLEMENT_CLASS(TOtherCanvas)

namespace {

class TTestFilter : public TvxFilter {
    // A filter without behaviour: the test compares its class reference and never creates one.
    ZF_CLASS(TTestFilter, TvxFilter)
};

} // namespace

ZF_IMPLEMENT_CLASS(TTestFilter)

namespace {

TEST(Canvas, DefaultClassesKeepACanvasClassSetBeforeTheKitStart) {
    // The defaults are shared by the whole program, so they are saved here and put back at the
    // end. The checks in between are EXPECT, which go on after a failure and so still reach the
    // restoring lines.
    const TvxCanvasClass savedCanvas = DefaultCanvasClass;
    const TClass savedFilter = DefaultFilterClass;

    DefaultCanvasClass = nullptr;
    vxChooseDefaultClasses(CanvasClassOf<TRecordingCanvas>(), TTestFilter::StaticClass());
    EXPECT_EQ(DefaultCanvasClass, CanvasClassOf<TRecordingCanvas>());
    EXPECT_EQ(DefaultFilterClass, TTestFilter::StaticClass());

    // A canvas class set before stays; the codec is always the kit's.
    DefaultCanvasClass = CanvasClassOf<TOtherCanvas>();
    DefaultFilterClass = nullptr;
    vxChooseDefaultClasses(CanvasClassOf<TRecordingCanvas>(), TTestFilter::StaticClass());
    EXPECT_EQ(DefaultCanvasClass, CanvasClassOf<TOtherCanvas>());
    EXPECT_EQ(DefaultFilterClass, TTestFilter::StaticClass());

    // Canvases and rows are reached through the class reference.
    Owned<TvxCanvas> canvas(DefaultCanvasClass->Create(6, 5));
    EXPECT_EQ(canvas->ClassName(), "TOtherCanvas");
    EXPECT_EQ(canvas->Width(), 6);
    auto bitmap = MakeOwned<TvxBitmap>(2, 2);
    Owned<TvxCanvas> onBitmap(DefaultCanvasClass->CreateFromBitmap(bitmap.get()));
    EXPECT_EQ(onBitmap->Bitmap(), bitmap.get());
    // The reference leads to the function TOtherCanvas inherits from TRecordingCanvas, which
    // returns the bitmap's real row. Called on TvxCanvas directly, the base's function answers
    // null for the same bitmap.
    EXPECT_EQ(DefaultCanvasClass->GetBitmapScanline(bitmap.get(), 1), bitmap->Scanline(1));
    EXPECT_EQ(TvxCanvas::GetBitmapScanline(bitmap.get(), 1), nullptr);

    DefaultCanvasClass = savedCanvas;
    DefaultFilterClass = savedFilter;
}

TEST(Canvas, SceneAndWindowFieldsAreOnlyKept) {
    auto canvas = MakeCanvas();
    EXPECT_EQ(canvas->Scene(), nullptr);
    auto* scene = reinterpret_cast<IvxScene*>(0x1000); // never called by the canvas
    canvas->SetScene(scene);
    canvas->SetParent(42);
    // Parent and handle are arbitrary numbers that name no real window; the test reads them back
    // and does nothing else with them.
    canvas->SetHandle(7);
    EXPECT_EQ(canvas->Scene(), scene);
    EXPECT_EQ(canvas->Parent(), 42u);
    EXPECT_EQ(canvas->Handle(), 7u);
}

} // namespace
} // namespace zf
