// The fixed styled scene shown in a window under the X server: what ImageMagick's import reads from the
// screen is the scene's off-screen render.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "rtl/file_stream.h"
#include "testkit/temp_dir.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/styled_scene_fixture.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

TEST(StyledSceneWindow, ImportedScreenMatchesTheOffScreenRender) {
    StartSceneGui();
    TForm* form = MakeForm(60, 60, 320, 240);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(0, 0, 320, 240);
    scene->SetParent(form);
    TvxBackground* root = testing::MakeStyledScene();
    scene->AddObject(root);
    Pump(400);
    // The crop offset is asked from the scene after the pump, so the comparison follows the place
    // where the window really ended up, not the 60, 60 given to MakeForm.
    const TvxPoint origin = scene->LocalToScreen({0, 0});
    const testkit::TempDir dir;
    const std::string file = dir.File("import.png");
    // With an origin of (60, 60) the crop is 320x240+60+60. The +repage drops that offset from the
    // picture, and png32 keeps the file in 8-bit RGBA whatever the colours are.
    const std::string command = "import -window root -crop 320x240+" + std::to_string(int(origin.X)) + "+" +
                                std::to_string(int(origin.Y)) + " +repage png32:" + file;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto shown = MakeOwned<TvxBitmap>();
    {
        // The inner scope closes the file before the pictures are compared.
        TFileStream in(file, fmOpenRead);
        shown->LoadBmpFromStream(&in);
    }
    ASSERT_EQ(shown->Width(), 320);
    ASSERT_EQ(shown->Height(), 240);
    // Rendered before the form is freed, because root was handed to the form's scene.
    Owned<TvxBitmap> rendered(root->MakeScreenshot());
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
    form->Free();
    Pump(20);
}

} // namespace
} // namespace zf
