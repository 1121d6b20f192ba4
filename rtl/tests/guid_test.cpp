#include <gtest/gtest.h>

#include <set>

#include "rtl/exceptions.h"
#include "rtl/guid.h"
#include "testkit/pascal_reference.h"

namespace zf {

TEST(Guid, TextFormMatchesTheRuntime) {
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
        EXPECT_EQ(g.D3 >> 12, 4);
        EXPECT_EQ(g.D4[0] >> 6, 2);
        seen.insert(GUIDToString(g));
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_TRUE(GUID_NULL.IsEmpty());
}

} // namespace zf
