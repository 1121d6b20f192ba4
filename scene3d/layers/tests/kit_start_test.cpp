// The kit's start and end: streaming finds the kit's classes by name, the designer's list holds the scene,
// resource and layer classes newest first (also those registered before the start), and the end frees it.
#include <gtest/gtest.h>

#include "scene3d/core/camera.h"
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
    EXPECT_EQ(order, (std::vector<std::string>{"Shapes:TdxBufferLayer", "Resources:TdxBitmapObject",
                                               "Scene:TdxProxyObject", "Scene:TdxDummy", "Scene:TdxLight",
                                               "Scene:TdxCamera", "GUI:TdxCustomLayer"}));
    for (const char* name : {"TdxMaterial", "TdxMeshData", "TdxCustomBufferLayer", "TdxBitmapList", "TdxProxyObject"})
        EXPECT_NE(GetClass(name), nullptr) << name;
    dxKitDone();
    EXPECT_EQ(SceneClassRegistry, nullptr);
}

} // namespace
} // namespace zf
