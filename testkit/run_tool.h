#pragma once
// Runs a command line through the shell and captures what it writes, for tests that check our output with
// real tools (or make fixtures with them). The command says its own redirections: add 2>&1 to capture the
// tool's errors too, 2>/dev/null to drop them.

#include <string>

namespace zf::testkit {

// The command's standard output. `exitStatus` (when given) receives its exit status: -1 when it could not be
// started or did not exit normally (a signal).
std::string RunTool(const std::string& command, int* exitStatus = nullptr);

// RunTool for a command that must succeed: when it does not, the test fails (and goes on) with the command
// and its output as the message. Returns the output either way.
std::string MustRunTool(const std::string& command);

} // namespace zf::testkit
