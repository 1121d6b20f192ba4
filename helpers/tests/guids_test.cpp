#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "helpers/guids.h"
#include "rtl/guid.h"

namespace zf {
namespace {

TEST(Guids, CompactAndBracedForms) {
    const std::regex compact("[0-9a-f]{32}");
    const std::regex braced("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(std::regex_match(NewGUID(true), compact));
        EXPECT_TRUE(std::regex_match(CreateGUIDString(true), compact));
        const std::string text = NewGUID(false);
        EXPECT_EQ(text.size(), 38u);
        EXPECT_TRUE(std::regex_match(text, braced)) << text;
        // The braced form is the runtime's GUID text in lower case: the fields come in the standard order.
        TGUID guid;
        ASSERT_TRUE(TryStringToGUID(text, guid));
        std::string runtimeText = GUIDToString(guid);
        for (char& c : runtimeText)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(runtimeText, text);
    }
}

TEST(Guids, EveryCallGivesANewOne) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(NewGUID(true));
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace zf
