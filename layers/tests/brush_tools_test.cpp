// The tool state of the layered image: strokes recorded relative to the drawn picture, executed when they
// end or when the tool changes under them, and the trace set up for each tool.
#include <gtest/gtest.h>

#include "layers/brush_tools.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

class TPictureArea : public IvxLayeredImageTarget {
public:
    // The left and top edges are not zero, so a missing offset would show up in the recorded
    // points. The width is 200.7, which lets the test see that the trace bitmap takes whole
    // pixels: 200 by 150.
    TvxRect Rect{20, 10, 220.7f, 160};
    TvxRect BitmapRect() override { return Rect; }
};

// The tools work on the picture area through a plain pointer. The area is declared before them and
// is therefore destroyed after them.
class BrushToolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    void SetUp() override {
        tools->SetImage(&area);
        // The handler copies the tool and the number of points while it runs, because the trace is
        // emptied once the stroke has been executed and could not be examined afterwards.
        tools->SetOnExecute([this](TObject*) {
            ++executed;
            executedTool = tools->Selected();
            executedPoints = tools->Trace()->Points()->Count();
        });
    }

    TPictureArea area;
    Owned<TvxLayeredImageTools> tools = MakeOwned<TvxLayeredImageTools>();
    int executed = 0;
    TvxLayeredImageTool executedTool = vxToolNone;
    int executedPoints = 0;
};

TEST_F(BrushToolsTest, AStrokeIsRecordedOverThePictureAndExecutedAtItsEnd) {
    tools->SetSelected(vxToolBrush);
    tools->Brush()->SetRadius(10);
    // The trace gets its bitmap and update rectangle here, at the start of the stroke, from the
    // picture's rectangle at that moment.
    tools->BeginUpdate();
    EXPECT_EQ(tools->Trace()->Bitmap()->Width(), 200);
    EXPECT_EQ(tools->Trace()->Bitmap()->Height(), 150);
    EXPECT_EQ(tools->Trace()->UpdateRect()->Rect(), area.Rect);
    // Points are stored relative to the picture's top-left corner: (70, 60) less (20, 10) gives
    // (50, 50). The dab of radius 10 covers that pixel fully, hence the opaque black.
    tools->ApplyAt(70, 60);
    EXPECT_EQ(tools->Trace()->Points()->Points(0)->Point(), (TvxPoint{50, 50}));
    EXPECT_EQ(tools->Trace()->Bitmap()->Pixels(50, 50), 0xFF000000u) << "freehand dabs paint at once";
    tools->ApplyAt(90, 60);
    tools->EndUpdate();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(executedPoints, 2) << "the trace is whole while OnExecute runs";
    EXPECT_EQ(tools->Trace()->Points()->Count(), 0);
    EXPECT_TRUE(tools->Trace()->Bitmap()->IsEmpty());
    tools->EndUpdate(); // outside a stroke: nothing runs
    EXPECT_EQ(executed, 1);
    tools->BeginUpdate();
    tools->BeginUpdate(); // nested: only the outermost end executes
    tools->EndUpdate();
    EXPECT_EQ(executed, 1);
    tools->EndUpdate();
    EXPECT_EQ(executed, 2);
}

TEST_F(BrushToolsTest, ChangingTheToolMidStrokeExecutesWithTheNewTool) {
    tools->SetSelected(vxToolErase);
    tools->BeginUpdate();
    tools->ApplyAt(50, 50);
    // The open stroke is closed by the change of tool, without an EndUpdate. The new tool is
    // already selected when the handler runs, so a handler that needs the tool that drew the
    // stroke cannot get it from Selected().
    tools->SetSelected(vxToolMask);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(executedTool, vxToolMask);
    EXPECT_FALSE(tools->IsUpdating());
    EXPECT_EQ(tools->Trace()->Points()->Count(), 0);

    tools->BeginUpdate();
    tools->ApplyAt(50, 50);
    // Switching to no tool still empties the trace, but the handler is not called, so the count
    // stays at 1.
    tools->SetSelected(vxToolNone);
    EXPECT_EQ(executed, 1) << "no tool: the stroke is dropped";
    EXPECT_EQ(tools->Trace()->Points()->Count(), 0);

    tools->SetSelected(vxToolShape);
    tools->BeginUpdate();
    tools->ApplyAt(50, 50);
    // A change of shape ends a stroke just as a change of tool does, and the trace then carries
    // the new shape.
    tools->SetShape(vxShapeEllipse);
    EXPECT_EQ(executed, 2);
    EXPECT_EQ(tools->Trace()->Shape(), vxShapeEllipse);
}

TEST_F(BrushToolsTest, EachToolSetsUpTheTrace) {
    int selections = 0;
    tools->SetOnSelectTool([&](TObject*) { ++selections; });
    struct Case {
        TvxLayeredImageTool tool;
        TvxLayeredImageShape shape;
        bool mask;
    };
    // In this order: the shape tool keeps the mask flag the erase tool left.
    for (const Case& c : {Case{vxToolBrush, vxShapeNone, false}, Case{vxToolErase, vxShapeNone, true},
                          Case{vxToolShape, vxShapeLine, true}, Case{vxToolMask, vxShapeNone, true},
                          Case{vxToolDodge, vxShapeNone, false}, Case{vxToolBurn, vxShapeNone, false}}) {
        // Selecting is enough to set the trace's shape and mask flag; no stroke has to be open.
        tools->SetSelected(c.tool);
        EXPECT_EQ(tools->Trace()->Shape(), c.shape) << int(c.tool);
        EXPECT_EQ(tools->Trace()->IsMask(), c.mask) << int(c.tool);
    }
    // Six selections that each differ from the one before give six reports. Selecting burn again,
    // below, adds none.
    EXPECT_EQ(selections, 6);
    tools->SetSelected(vxToolBurn); // unchanged
    EXPECT_EQ(selections, 6);
}

TEST_F(BrushToolsTest, TheBrushRectangleFollowsToolAndTip) {
    tools->Brush()->SetRadius(25);
    // With no tool selected the rectangle is empty, although the brush has a radius.
    EXPECT_EQ(tools->BrushRect(), (TvxRect{}));
    tools->SetSelected(vxToolMask);
    EXPECT_EQ(tools->BrushRect(), (TvxRect{-25, -25, 25, 25}));
    tools->SetSelected(vxToolShape);
    // The shape tool ignores the radius of 25 and uses a fixed rectangle reaching 3 to each side.
    EXPECT_EQ(tools->BrushRect(), (TvxRect{-3, -3, 3, 3}));
}

} // namespace
} // namespace zf
