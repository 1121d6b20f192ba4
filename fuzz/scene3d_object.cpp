// A stored 3D object (the text a user saves from the scene designer and opens again, meshes with their
// binary vertex and index data included): read into a scene and drawn once on a canvas that records its
// calls, so that stored sizes, counts and indices reach the drawing code as a file gives them.
#include "fuzz/fuzz_support.h"
#include "scene3d/core/tests/recording_canvas.h"
#include "scene3d/core/scene.h"
#include "scene3d/core/visual_object.h"
#include "scene3d/layers/kit_start.h"
#include "scene3d/shapes/extruded.h"
#include "scene3d/shapes/text_box.h"
#include "scene3d/core/tests/test_scene.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

using namespace zf;

namespace {

void Draw(TdxVisualObject* object, TdxCanvas* canvas) {
    canvas->SetMatrix(object->GetAbsoluteMatrix());
    object->BeforePaint();
    object->Render();
    object->RenderChildren();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VxKitInit();
    VxKitInitGdiPlus();
    dxKitStart();
    dxShapesStart();
    dxTextBoxStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TdxRecordingCanvas> canvas(As<TdxRecordingCanvas>(
            dxNewCanvasFromWindow(TdxRecordingCanvas::StaticClass(), nullptr, 64, 64, false, dxLowQuality)));
        canvas->ResetScene();
        TdxTestScene scene;
        scene.CanvasObject = canvas.get();
        Owned<TMemoryStream> stream = fuzz::StreamOf(data, size);
        TdxObject* made = dxCreateObjectFromStream(&scene, stream.get());
        if (!made) return;
        scene.AddRoot(made);
        if (auto* visual = dynamic_cast<TdxVisualObject*>(made)) Draw(visual, canvas.get());
    });
    return 0;
}
