// The program's "focused object" questions in a 3D scene: with the 3D kit started, the scene the user clicked
// into answers the focused object of the object layer it has focused; otherwise, and without the kit, none.
#include <gtest/gtest.h>

#include <gdk/gdk.h>

#include "controls/unit_services.h"
#include "helpers/ui/scene_helpers.h"
#include "platform/lcl/controls.h"
#include "scene3d/core/scene.h"
#include "scene3d/layers/kit_start.h"
#include "scene3d/layers/object_layer.h"
#include "recording_canvas.h"
#include "testkit/run_tool.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/scene/object.h"

namespace zf {
namespace {

using namespace testing_scene;

class DxFocusedLayerObject : public designertest::DesignersFixture {
protected:
    static void SetUpTestSuite() {
        DesignersFixture::SetUpTestSuite();
        dxDefaultCanvasClass = TdxRecordingCanvas::StaticClass();
    }
    void SetUp() override {
        dxKitStart();
        Form = MakeForm(60, 60, 320, 240);
        View = Create<TdxScene>(Form);
        View->SetBounds(0, 0, 320, 240);
        View->SetParent(Form);
        Layer = new TdxObjectLayer(View);
        View->AddObject(Layer);
        Field = Create<TvxVisualObject>(nullptr);
        Field->SetCanFocused(true);
        Layer->AddObject(Field);
        ASSERT_TRUE(PumpUntil([&] { return View->HandleAllocated() && Form->Showing() && View->Canvas(); }));
    }
    void TearDown() override {
        if (Form) Form->Free();
        dxKitDone();
        DesignersFixture::TearDown();
    }

    // The user clicks into the layer's content in the 3D scene's window.
    void ClickIntoTheLayer() {
        const lcl::TPoint p = View->ClientToScreen({160, 120});
        Xdo("mousemove --sync " + std::to_string(p.X) + " " + std::to_string(p.Y));
        Xdo("click 1");
        ASSERT_TRUE(PumpUntil([&] { return View->Focused() && Form->Active() && View->FocusedObject() == Layer; }));
    }
    static void Xdo(const std::string& args) {
        gdk_display_flush(gdk_display_get_default());
        testkit::MustRunTool("xdotool " + args + " 2>&1");
        Pump(30);
    }

    TForm* Form = nullptr;
    TdxScene* View = nullptr;
    TdxObjectLayer* Layer = nullptr;
    TvxVisualObject* Field = nullptr;
};

TEST_F(DxFocusedLayerObject, TheFocusedObjectOfTheFocusedLayer) {
    EXPECT_EQ(vxActiveObject(), nullptr);
    EXPECT_EQ(FocusedVXVisualObject(), nullptr);
    // The click focuses the scene window and the layer in it; the layer's 2D object has the 2D focus.
    ClickIntoTheLayer();
    EXPECT_EQ(Layer->GetFocused(), Field);
    EXPECT_EQ(vxActiveObject(), Field);
    EXPECT_EQ(FocusedVXVisualObject(), Field);

    // Another 3D object focused: the layer's own focus no longer counts.
    auto* other = new TdxObjectLayer(View);
    View->AddObject(other);
    View->SetFocusedObject(other);
    EXPECT_EQ(vxActiveObject(), nullptr);
    EXPECT_EQ(FocusedVXVisualObject(), nullptr);

    // Without the kit's answer a 3D scene has no focused 2D object.
    ClickIntoTheLayer();
    dxKitDone();
    EXPECT_EQ(vxActiveObject(), nullptr);
    EXPECT_EQ(FocusedVXVisualObject(), nullptr);
    dxKitStart();
    EXPECT_EQ(vxActiveObject(), Field);
}

} // namespace
} // namespace zf
