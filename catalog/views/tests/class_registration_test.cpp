// The catalog browsing controls are found by name, as component streams find a stored control, and sit in
// the designer's palette under the control set's category.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalog/views/class_registration.h"
#include "rtl/object.h"
#include "vector/scene/kit_registry.h"

namespace zf {
namespace {

TEST(CatalogViewClasses, AreFoundByNameAndListedOnceUnderTheControlSetsCategory) {
    RegisterCatalogViewClasses();
    RegisterCatalogViewClasses(); // a second start adds nothing
    for (const char* name : {"TvxImageDisplay", "TvxSlideRect", "TvxBookmark", "TvxColorLabelItem", "TvxRating",
                             "TvxMacTimeline", "TvxSlideShow", "TvxTimeTextBox"}) {
        TClass cls = FindClass(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->ClassName, std::string(name));
        const auto& listed = VXObjectClasses();
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                                [&](const auto& entry) { return entry.second == cls && entry.first == "Corvanta"; }),
                  1)
            << name;
    }
}

} // namespace
} // namespace zf
