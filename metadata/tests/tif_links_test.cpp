// Metadata written into a picture reached through a symbolic link: the link stays a link and the picture
// at its end takes the change, its mode and its pixels as they were.

#include <gtest/gtest.h>

#include <filesystem>

#include "metadata/tests/tiff_builder.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using namespace metatest;
namespace fs = std::filesystem;

using TifLinks = TifFileTest;

TEST_F(TifLinks, AWriteThroughALinkReplacesThePictureItNames) {
    auto q = [](const std::string& path) { return "'" + path + "'"; };
    const std::string folder = FDir.File("pictures");
    fs::create_directories(folder);
    for (const char* kind : {"jpg", "tif"}) {
        const std::string picture = folder + "/shot." + kind;
        testkit::MustRunTool("convert -size 40x30 gradient:red-blue " + q(picture));
        testkit::MustRunTool("exiftool -q -overwrite_original -Artist=old " + q(picture));
        fs::permissions(picture, fs::perms(0640));
        const std::string pixels = testkit::MustRunTool("convert " + q(picture) + " rgba:- | md5sum");
        const std::string link = FDir.File(std::string("link.") + kind);
        fs::create_symlink(picture, link);

        auto tif = Load(link);
        ASSERT_NE(tif->FindTag(315, 1), nullptr) << kind;
        tif->FindTag(315, 1)->SetValue(Variant(std::string("new")));
        tif->UpdateTags();

        EXPECT_TRUE(fs::is_symlink(link)) << kind;
        EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Artist " + q(picture)), "new\n") << kind;
        EXPECT_EQ(fs::status(picture).permissions() & fs::perms::all, fs::perms(0640)) << kind;
        EXPECT_EQ(testkit::MustRunTool("convert " + q(picture) + " rgba:- | md5sum"), pixels) << kind;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << kind;
        fs::remove(picture);
        fs::remove(link);
    }
}

} // namespace
} // namespace zf
