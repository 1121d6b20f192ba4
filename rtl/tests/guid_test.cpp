/*
 * Checks parsing, printing and creation of GUIDs. The text form is compared with the output of a
 * small Pascal program, while malformed input and the bit layout have fixed expectations. The last
 * test makes GUIDs in several threads and then on both sides of a fork, and requires that none
 * repeat.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "rtl/exceptions.h"
#include "rtl/guid.h"
#include "testkit/pascal_reference.h"

namespace zf {

TEST(Guid, TextFormMatchesTheRuntime) {
    // The first input mixes upper and lower case, so the comparison also settles which case is
    // printed. All lines go into one program, so Pascal runs only once.
    const char* inputs[] = {"{0123ABCD-4567-89ef-0011-223344556677}", "{00000000-0000-0000-0000-000000000000}",
                            "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"};
    std::string program;
    std::string ours;
    for (const char* text : inputs) {
        program += std::string("  writeln(GUIDToString(StringToGUID('") + text + "')));\n";
        ours += GUIDToString(StringToGUID(text)) + "\n";
    }
    EXPECT_EQ(ours, testkit::RunPascal(testkit::PascalProgram(program)));
}

TEST(Guid, RejectsMalformedText) {
    // Each entry breaks one rule: missing braces, a last group one digit short, a letter that is
    // not hexadecimal, or a plus in place of a dash.
    for (const char* bad : {"", "{}", "0123ABCD-4567-89EF-0011-223344556677", "{0123ABCD-4567-89EF-0011-22334455667}",
                            "{0123ABCD-4567-89EF-0011-22334455667G}", "{0123ABCD+4567-89EF-0011-223344556677}"}) {
        TGUID g;
        EXPECT_FALSE(TryStringToGUID(bad, g)) << bad;
    }
    try {
        StringToGUID("nope");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"nope\" is not a valid GUID value");
    }
}

TEST(Guid, NewGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        TGUID g = CreateGUID();
        // The top four bits of D3 hold the version, 4. The top two bits of D4[0] hold the variant,
        // binary 10: for example 0xB1 >> 6 is 2.
        EXPECT_EQ(g.D3 >> 12, 4);
        EXPECT_EQ(g.D4[0] >> 6, 2);
        seen.insert(GUIDToString(g));
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_TRUE(GUID_NULL.IsEmpty());
}

// Random bytes are read ahead per thread: threads, and a child after a fork, must still make other GUIDs.
TEST(Guid, ThreadsAndForkedChildrenMakeOtherGuids) {
    // Each thread fills only its own set, so no lock is needed, and the sets are merged after the
    // joins. A repeated GUID would leave fewer than 4 * 500 = 2000.
    std::vector<std::set<std::string>> made(4);
    std::vector<std::thread> threads;
    for (auto& set : made)
        threads.emplace_back([&set] {
            for (int i = 0; i < 500; ++i) set.insert(GUIDToString(CreateGUID()));
        });
    for (auto& t : threads) t.join();
    std::set<std::string> all;
    for (auto& set : made) all.insert(set.begin(), set.end());
    EXPECT_EQ(all.size(), 2000u);

    CreateGUID(); // the pool of this thread holds unread bytes now
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The child starts with a copy of this thread's memory, unread random bytes included. If it
    // used them as they are, it would make the same GUID as the parent.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string text = GUIDToString(CreateGUID());
        ssize_t written = write(fds[1], text.data(), text.size());
        // _exit ends the child at once, without running exit handlers or the rest of the test run
        // a second time.
        _exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    std::string parent = GUIDToString(CreateGUID());
    // 32 hex digits, 4 dashes and 2 braces make 38 characters. So short a write reaches the pipe
    // in one piece, and one read is enough.
    char buffer[38];
    ASSERT_EQ(read(fds[0], buffer, sizeof buffer), ssize_t(sizeof buffer));
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_NE(std::string(buffer, sizeof buffer), parent);
}

} // namespace zf
