// The script tests' settings (the trust of script files, the scripts' own branch) go to a folder of the
// test run, never to the user's.
#include <cstdlib>

#include "testkit/temp_dir.h"

namespace zf {
namespace {

const testkit::TempDir& ConfigHome() {
    static testkit::TempDir dir;
    return dir;
}
[[maybe_unused]] const bool kConfigHomeSet = [] { return ::setenv("XDG_CONFIG_HOME", ConfigHome().Path().c_str(), 1) == 0; }();

} // namespace
} // namespace zf
