/*
 * Spawns this same program with a filter for the current case and a rebuilt environment, then
 * waits for its exit status. The ZF_TEST_CHILD entry is what lets the test, on its second run, see
 * through InTestChild that it should do the work and not spawn again.
 */
#include "testkit/test_child.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace zf::testkit {

bool InTestChild() { return std::getenv("ZF_TEST_CHILD") != nullptr; }

int RunCurrentTestInChild(const std::vector<std::pair<std::string, std::string>>& environment) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return -1;
    std::vector<std::string> texts;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // A sharded parent's shard would filter the child's one case out, and an empty run passes.
        bool replaced = entry.rfind("ZF_TEST_CHILD=", 0) == 0 || entry.rfind("GTEST_SHARD_INDEX=", 0) == 0 ||
                        entry.rfind("GTEST_TOTAL_SHARDS=", 0) == 0 || entry.rfind("GTEST_SHARD_STATUS_FILE=", 0) == 0;
        // Comparing with the "=" included drops an inherited FOO but keeps FOOBAR, and leaves one
        // value per replaced name.
        for (const auto& [name, value] : environment) replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced) texts.push_back(entry);
    }
    for (const auto& [name, value] : environment) texts.push_back(name + "=" + value);
    texts.push_back("ZF_TEST_CHILD=1");
    std::vector<char*> envp;
    // envp points into the strings of texts, so it is filled only once texts has stopped growing.
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace zf::testkit
