/*
 * Checks how tag values are looked up and put into a text, on one list that grows from step to
 * step.
 */
#include <gtest/gtest.h>

#include "collection/templates/web_template_values.h"

namespace zf {
namespace {

TEST(WebTemplateValuesTest, ParseToReplacesTagsIgnoringCase) {
    TWebTemplateValues values;
    values.AddTag("%name%", "World");
    std::string result;
    values.ParseTo("Hello %NAME%", result);
    EXPECT_EQ(result, "Hello World");
    // Were the empty "%" applied, the sign in "100%" would vanish and leave "100 of World".
    values.AddTag("%", "");
    values.ParseTo("100% of %Name%", result);
    EXPECT_EQ(result, "100% of World");
    values.ParseTo("   ", result);
    EXPECT_EQ(result, "   ");
    // Later values see the earlier replacements.
    values.AddTag("World", "Earth");
    values.ParseTo("Hello %name%", result);
    EXPECT_EQ(result, "Hello Earth");
    EXPECT_EQ(values.FindValue("%NAME%"), values.Items(0));
    EXPECT_EQ(values.FindValue("%nobody%"), nullptr);
}

} // namespace
} // namespace zf
