// Pictures made with ImageMagick come from the build folder's cache once made, and only for the same inputs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::testkit {
namespace {

TEST(FixtureCache, AMadePictureIsCopiedForTheSameLineAndInputsOnly) {
    TempDir first, second;
    const std::string line = "convert -size 31x17 gradient:red-blue -rotate 90 '";
    MustRunTool(line + first.File("made.png") + "'");
    {
        // Without ImageMagick on the path, only the cache can answer.
        TEnvScope noTools("PATH", "/nonexistent");
        int status = -1;
        RunTool(line + second.File("made.png") + "'", &status);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(ReadFileBytes(first.File("made.png")), ReadFileBytes(second.File("made.png")));
    EXPECT_EQ(MustRunTool("identify -format %wx%h '" + second.File("made.png") + "'"), "17x31");

    // The same line on an input that changed makes the picture anew.
    const std::string input = first.File("in.png");
    const std::string negate = "convert '" + input + "' -negate '";
    MustRunTool("convert -size 4x4 xc:white '" + input + "'");
    MustRunTool(negate + first.File("out.png") + "'");
    MustRunTool("convert -size 4x4 xc:black '" + input + "'");
    MustRunTool(negate + second.File("out.png") + "'");
    EXPECT_EQ(MustRunTool("convert '" + first.File("out.png") + "' -format '%[pixel:p{0,0}]' info:"), "gray(0)");
    EXPECT_EQ(MustRunTool("convert '" + second.File("out.png") + "' -format '%[pixel:p{0,0}]' info:"), "gray(255)");

    // A line that failed is not kept: it fails again.
    int status = 0;
    RunTool("convert -size 4x4 xc:nosuchcolour '" + first.File("bad.png") + "'", &status);
    EXPECT_NE(status, 0);
    RunTool("convert -size 4x4 xc:nosuchcolour '" + second.File("bad.png") + "'", &status);
    EXPECT_NE(status, 0);
}

} // namespace
} // namespace zf::testkit
