/*
 * Takes lcms2's built-in sRGB profile, swaps its description for the caller's and saves it to
 * disk.
 */
#include "icc_test_profiles.h"

#include <lcms2.h>

#include <gtest/gtest.h>

namespace zf::testkit {

void WriteDescribedSRGBProfile(const std::string& fileName, const std::string& description) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    ASSERT_NE(profile, nullptr);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr); // drop lcms2's own description
    if (!description.empty()) {
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", description.c_str());
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        // cmsWriteTag stores its own copy of the text, so this one can be freed before saving.
        cmsMLUfree(text);
    }
    EXPECT_TRUE(cmsSaveProfileToFile(profile, fileName.c_str()));
    cmsCloseProfile(profile);
}

} // namespace zf::testkit
