// The fixed styled scene rendered off-screen matches its reviewed picture.
#include <gtest/gtest.h>

#include "testkit/reference_png.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests/styled_scene_fixture.h"

namespace zf {
namespace {

TEST(StyledSceneRender, MatchesTheReviewedPicture) {
    testing::StartPaintKit();
    auto shot = MakeOwned<TvxBitmap>(320, 240);
    testing::TTestScene scene(shot.get());
    Owned<TvxBackground> root(testing::MakeStyledScene());
    scene.AddObject(root.get());
    testing::PaintScene(scene);
    scene.RemoveObject(root.get());
    ASSERT_EQ(shot->Width(), 320);
    // Text edges may move by a level or two between font rasterisers of one family.
    EXPECT_TRUE(testkit::MatchesReferencePng(shot->Bits(), shot->Width(), shot->Height(), shot->Width() * 4,
                                             std::string(ZF_TEST_DATA) + "/styled_scene.png", 8));
    EXPECT_EQ(shot->Pixels(2, 2), 0xFFFFFFFFu);
    EXPECT_NE(shot->Pixels(95, 222), 0xFFFFFFFFu) << "the picture's shadow shows below it";
}

} // namespace
} // namespace zf
