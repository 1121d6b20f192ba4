// The kit's start and end: streaming finds the kit's classes by name, the designer's list holds the scene,
// resource, layer and animation classes newest first (also those registered before the start), and the end
// frees it and forgets the back ends chosen beside the start.
#include <gtest/gtest.h>

#include "scene3d/core/camera.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/physics.h"
#include "scene3d/core/scene_classes.h"
#include "scene3d/layers/kit_start.h"
#include "scene3d/layers/layers.h"
#include "scene3d/layers/proxy.h"

namespace zf {
namespace {

TEST(DxKitStart, RegistersForStreamingAndTheDesigner) {
    RegisterSceneClasses("GUI", {TdxCustomLayer::StaticClass()}); // a unit that starts earlier
    dxKitStart();
    ASSERT_NE(SceneClassRegistry, nullptr);
    std::vector<std::string> order;
    for (const auto& [category, cls] : *SceneClassRegistry) order.push_back(category + ":" + cls->ClassName);
    EXPECT_EQ(order, (std::vector<std::string>{"Animations:TdxColorAnimation", "Animations:TdxFloatAnimation",
                                               "Shapes:TdxBufferLayer", "Resources:TdxBitmapObject",
                                               "Scene:TdxProxyObject", "Scene:TdxDummy", "Scene:TdxLight",
                                               "Scene:TdxCamera", "GUI:TdxCustomLayer"}));
    for (const char* name : {"TdxMaterial", "TdxMeshData", "TdxCustomBufferLayer", "TdxBitmapList",
                             "TdxProxyObject", "TdxFloatAnimation", "TdxColorAnimation"})
        EXPECT_NE(GetClass(name), nullptr) << name;
    dxDefaultCanvasClass = TdxCanvas::StaticClass();
    DefaultPhysicsClass = TdxPhysics::StaticClass();
    dxKitDone();
    EXPECT_EQ(SceneClassRegistry, nullptr);
    EXPECT_EQ(dxDefaultCanvasClass, nullptr);
    EXPECT_EQ(DefaultPhysicsClass, nullptr);
}

} // namespace
} // namespace zf
