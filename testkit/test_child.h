#pragma once
// Runs the current test again, alone, in a child process of the same test program with more environment
// variables: for settings a library reads once per process (GLib keeps XDG_DATA_HOME from its first use).
// The child sees ZF_TEST_CHILD set; the test does its work there and checks the results in the parent.

#include <string>
#include <utility>
#include <vector>

namespace zf::testkit {

// Whether this process is such a child.
bool InTestChild();
// The child's exit status (0 when its test passed), -1 when it could not run.
int RunCurrentTestInChild(const std::vector<std::pair<std::string, std::string>>& environment);

} // namespace zf::testkit
