// The inspector's "Edit..." button in a real window: it shows for brushes, gradients, bitmaps and path data
// and opens the kit's editor of each; a modal editor's OK writes the result back and reports the change,
// Cancel leaves the value, and moving the selection away opens nothing.
#include <gtest/gtest.h>

#include "platform/lcl/application.h"
#include "platform/lcl/screen.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/path_data_designer.h"
#include "vector/controls/dials.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/memo.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/core/brush.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

// Selects an object in the inspector, picks one of its properties and calls EditClick as the
// button would. A modal editor keeps EditClick from returning, so its user is queued with
// WhenModalForm beforehand and the property is checked afterwards. The designer for a whole brush
// is not modal and is reached through its global instead. The names reported by the inspector
// collect in changed, and comparing the whole vector also shows that nothing was reported twice.
class InspectorEditTest : public DesignersFixture {
protected:
    void SetUp() override {
        form = testing_scene::MakeForm(40, 40, 400, 400);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 400, 400);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, 400, 400);
        inspector = Create<TvxInspector>(root);
        root->AddObject(inspector);
        inspector->SetBounds(0, 0, 300, 380);
        inspector->SetOnChangeProperty([this](TObject*, const std::string& name) { changed.push_back(name); });
        Pump(100);
    }
    void TearDown() override {
        form->Free();
        DesignersFixture::TearDown();
    }
    // A parent narrows the search to the rows nested under it, as for "Gradient" below "Fill". A
    // name not found fails the test but does not stop it, and the caller then gets null.
    TvxTreeViewItem* Select(const std::string& name, TvxTreeViewItem* parent = nullptr) {
        TvxTreeViewItem* item = inspector->ItemOf(name, parent);
        EXPECT_NE(item, nullptr) << name;
        if (item) inspector->SetSelected(item);
        return item;
    }
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TvxInspector* inspector = nullptr;
    std::vector<std::string> changed;
};

TEST_F(InspectorEditTest, PathDataOpensThePathDesigner) {
    auto* path = Create<TvxPath>(root);
    root->AddObject(path);
    path->Data()->SetData("M 0 0 L 10 10");
    inspector->SetSelectedObject(path);
    Select("Data");
    // The button and the text box take turns: a property with an editor of its own shows the
    // button and hides the box.
    ASSERT_TRUE(inspector->EditButton()->Visible());
    EXPECT_EQ(inspector->EditButton()->Text(), "Edit...");
    EXPECT_FALSE(inspector->TextEditor()->Visible());

    WhenModalForm<TvxPathDataDesigner>([](TvxPathDataDesigner* d) {
        EXPECT_EQ(d->PathData()->Text(), "M 0,0 L 10,10 "); // the path data's own text form
        // The text is changed before Cancel so that the check means something: the new path would
        // count 4 commands, while the old one has 2.
        d->PathData()->SetText("M 0 0 L 40 0 L 40 40 Z");
        d->Button3Click(nullptr);
    });
    inspector->EditClick();
    EXPECT_EQ(path->Data()->Count(), 2) << "Cancel leaves the path";
    EXPECT_TRUE(changed.empty());

    WhenModalForm<TvxPathDataDesigner>([](TvxPathDataDesigner* d) {
        d->PathData()->SetText("M 0 0 L 40 0 L 40 40 Z");
        d->Button2Click(nullptr);
    });
    inspector->EditClick();
    EXPECT_FLOAT_EQ(path->Data()->GetBounds().Right, 40);
    // One entry for two runs: OK reported the change and Cancel did not.
    EXPECT_EQ(changed, (std::vector<std::string>{"Data"}));
    EXPECT_EQ(vxPathDataDesigner, nullptr);
}

TEST_F(InspectorEditTest, BitmapOpensTheBitmapEditor) {
    auto* image = Create<TvxImage>(root);
    root->AddObject(image);
    image->Bitmap()->SetSize(40, 30);
    image->Bitmap()->Clear(0xFFFF0000);
    inspector->SetSelectedObject(image);
    Select("Bitmap");
    ASSERT_TRUE(inspector->EditButton()->Visible());
    WhenModalForm<TvxBitmapEditor>([](TvxBitmapEditor* e) {
        EXPECT_EQ(e->WorkBitmap()->Width(), 40);
        // No crop area is set first, so the editor's initial one applies: 80 % of 40 x 30 is 32 x
        // 24, with one pixel allowed for rounding.
        e->cropButtonClick(nullptr);
        e->btnOkClick(nullptr);
    });
    inspector->EditClick();
    EXPECT_NEAR(image->Bitmap()->Width(), 32, 1) << "the middle 80 %";
    EXPECT_NEAR(image->Bitmap()->Height(), 24, 1);
    EXPECT_EQ(changed, (std::vector<std::string>{"Bitmap"}));
    EXPECT_EQ(vxBitmapEditor, nullptr);
}

TEST_F(InspectorEditTest, BrushOpensTheDesignerAndAGradientItsDialog) {
    auto* shape = Create<TvxRectangle>(root);
    root->AddObject(shape);
    // Made a gradient before the inspector takes the shape, since the second half of the test
    // edits the nested gradient.
    shape->Fill()->SetStyle(vxBrushGradient);
    inspector->SetSelectedObject(shape);
    TvxTreeViewItem* fill = Select("Fill");
    ASSERT_TRUE(inspector->EditButton()->Visible());
    // Nothing is queued here, because the call returns with the designer still open.
    inspector->EditClick();
    ASSERT_NE(vxBrushDesign, nullptr);
    // The same pointer, not an equal copy: the designer works directly on the shape's own fill.
    EXPECT_EQ(vxBrushDesign->Brush(), shape->Fill());
    EXPECT_EQ(vxBrushDesign->Comp(), shape);
    vxBrushDesign->Close();
    // The global is not relied on to be null straight after Close, so the main loop runs until it
    // is. The gradient dialog below is of the same class and should not meet the old form.
    EXPECT_TRUE(testing_scene::PumpUntil([] { return vxBrushDesign == nullptr; }));

    // The brush's nested gradient: the gradient dialog.
    fill->SetIsExpanded(true);
    Select("Gradient", fill);
    ASSERT_TRUE(inspector->EditButton()->Visible());
    WhenModalForm<TvxBrushDesign>([](TvxBrushDesign* d) {
        // At angle 0 the gradient runs from left to right, so X is 0 at the start and 1 at the
        // stop.
        d->gradAngle()->SetValue(0);
        d->btnOKClick(nullptr);
    });
    inspector->EditClick();
    EXPECT_FLOAT_EQ(shape->Fill()->Gradient()->StartPosition()->Point().X, 0);
    EXPECT_FLOAT_EQ(shape->Fill()->Gradient()->StopPosition()->Point().X, 1);
    // The report names the nested property and not "Fill", and opening and closing the brush
    // designer earlier added no entry.
    EXPECT_EQ(changed, (std::vector<std::string>{"Gradient"}));

    // Leaving the item opens nothing.
    Select("Opacity");
    EXPECT_FALSE(inspector->EditButton()->Visible());
    EXPECT_TRUE(inspector->TextEditor()->Visible());
    // Gives an editor that opens late, from the main loop, the time to appear before the global is
    // checked.
    Pump(50);
    EXPECT_EQ(vxBrushDesign, nullptr);
}

} // namespace
} // namespace zf
