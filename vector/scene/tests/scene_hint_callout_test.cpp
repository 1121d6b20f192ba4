// The scene's hint balloon: made with every scene once the scene layer has started, and shown over the
// root for an object that asks for its hint as a balloon.

#include <gtest/gtest.h>

#include "rtl/main_queue.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/path_object.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

TEST(SceneHintCallout, EverySceneHasItsBalloonAndShowsItForBalloonHints) {
    VxSceneKitInit();
    VxScenePaintInit();
    TvxCustomScene* scene = testing::MakeRecordedScene(200, 100);
    auto* balloon = dynamic_cast<TvxPath*>(scene->HintCallout());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->Owner(), scene);
    EXPECT_EQ(balloon->Parent(), nullptr);
    EXPECT_FALSE(balloon->Stored());
    EXPECT_TRUE(balloon->Locked());
    EXPECT_EQ(balloon->Width(), 50);
    EXPECT_EQ(balloon->Height(), 150);
    EXPECT_EQ(balloon->Fill()->Style(), vxBrushSolid);
    EXPECT_EQ(balloon->Fill()->SolidColor(), 0xFFFFFFFFu);
    // A rounded outline: move, lines and curves, closed.
    EXPECT_GT(balloon->Data()->Count(), 10);

    // An object with a balloon hint shows the balloon over the root instead of a text hint; one without
    // gives its text.
    auto* box = Create<testing::TBox>();
    box->SetBounds(0, 0, 200, 100);
    scene->AddObject(box);
    box->SetHint("Opens a picture");
    box->SetShowHint(true);
    TvxRect cursor{};
    EXPECT_EQ(scene->CMHintShow({20, 20}, cursor), "Opens a picture");
    EXPECT_EQ(balloon->Parent(), nullptr);
    box->SetHintAsCallout(true);
    EXPECT_EQ(scene->CMHintShow({20, 20}, cursor), "");
    EXPECT_EQ(balloon->Parent(), scene->Root());
    EXPECT_TRUE(balloon->Visible());

    scene->Free();
    while (CheckSynchronize(0)) {
    }
}

} // namespace
} // namespace zf
