#pragma once
// A stand-in mail program ("xdg-email") for the tests: it writes each argument on a line of its own to its
// log and exits with the given code. Put Path on PATH to use it.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "testkit/temp_dir.h"

namespace zf::testing {

struct StandInMailer {
    testkit::TempDir dir;
    std::string log = dir.File("args.txt");
    std::string path;
    explicit StandInMailer(int exitCode = 0) {
        const std::string script = dir.File("xdg-email");
        testkit::WriteFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log +
                                            "'\nexit " + std::to_string(exitCode) + "\n");
        chmod(script.c_str(), 0755);
        path = dir.Path().string() + ":" + std::getenv("PATH");
    }
};

} // namespace zf::testing
