#pragma once
// Pictures the tests make with ImageMagick ("convert -size 64x48 xc:red out.jpg"), made once per build folder:
// the same command line on the same inputs copies the picture made the first time (kept in the build folder's
// "fixture-cache") instead of running ImageMagick again in every case that sets it up.

#include <functional>
#include <optional>
#include <string>

namespace zf::testkit {

// Runs a "convert" command line through the cache: a picture made before is copied into place (exit status 0),
// else `run` makes it and, when it succeeded, the picture is kept. Nothing when the line is not one the cache
// answers: its last word must be the picture written, with no shell syntax but quotes.
using TToolRun = std::function<std::string(int* exitStatus)>;
std::optional<std::string> RunThroughFixtureCache(const std::string& command, const TToolRun& run, int* exitStatus);

} // namespace zf::testkit
