/*
 * Runs the shim against real ICC profiles installed on the system: opening and describing them,
 * reporting errors, and converting pixels in place. Each test opens its profiles through a small
 * owner that closes them at scope end. The error handler and error action are shared by the whole
 * process, so the error test sets them around the calls it checks and then resets them.
 */
#include "platform/lcms1/lcms1.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Debian's colord-data profiles.
const std::string kSRGB = "/usr/share/color/icc/colord/sRGB.icc";
const std::string kAdobeRGB = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
// Ghostscript's (libgs-common).
const std::string kGray = "/usr/share/color/icc/ghostscript/default_gray.icc";

// Owns one open profile. A failed open leaves the handle null, which the destructor may still pass
// on because the shim's close accepts null. A copy would close the same handle twice, so keep it a
// local.
struct Profile {
    std::string bytes;
    cmsHPROFILE handle = nullptr;
    explicit Profile(const std::string& file) : bytes(testkit::ReadFileBytes(file)) {
        handle = cmsOpenProfileFromMem(bytes.data(), DWORD(bytes.size()));
    }
    ~Profile() { cmsCloseProfile(handle); }
};

std::vector<std::string> Heard;
// Answering 1 marks the error as handled, which keeps it off standard error.
int Listen(int, const char* text) {
    Heard.emplace_back(text);
    return 1;
}

TEST(Lcms1Shim, OpensAndDescribesProfiles) {
    Profile srgb(kSRGB), adobe(kAdobeRGB);
    ASSERT_NE(srgb.handle, nullptr);
    ASSERT_NE(adobe.handle, nullptr);
    EXPECT_EQ(cmsGetColorSpace(srgb.handle), icSigRgbData);
    EXPECT_EQ(cmsGetDeviceClass(srgb.handle), icSigDisplayClass);
    EXPECT_EQ(cmsTakeProductDesc(srgb.handle), "sRGB");
    EXPECT_EQ(cmsTakeProductDesc(adobe.handle), "Compatible with Adobe RGB (1998)");
    EXPECT_FALSE(cmsCloseProfile(nullptr));
    EXPECT_EQ(cmsOpenProfileFromMem(nullptr, 0), nullptr);
}

TEST(Lcms1Shim, ErrorsReachTheHandler) {
    Heard.clear();
    // With the action set to ignore, the test also shows that the handler is called regardless of
    // it.
    int previous = cmsErrorAction(LCMS_ERROR_IGNORE);
    cmsSetErrorHandler(&Listen);
    // Longer than the 128-byte ICC header, so the content is at fault rather than the length.
    std::string junk(200, 'x');
    EXPECT_EQ(cmsOpenProfileFromMem(junk.data(), DWORD(junk.size())), nullptr);
    // Reset before the assertions, since a failing ASSERT leaves the test at once.
    cmsSetErrorHandler(nullptr);
    cmsErrorAction(previous);
    ASSERT_FALSE(Heard.empty());
    EXPECT_FALSE(Heard[0].empty());

    // A grey profile fed 8-bit BGRA pixels: version 1's words for the mismatch.
    Heard.clear();
    cmsSetErrorHandler(&Listen);
    Profile gray(kGray), srgb(kSRGB);
    ASSERT_NE(gray.handle, nullptr);
    EXPECT_EQ(cmsGetColorSpace(gray.handle), icSigGrayData);
    // TYPE_BGRA_8 declares RGB pixels while the input profile is grey, so the input side is the
    // one that fails.
    EXPECT_EQ(cmsCreateTransform(gray.handle, TYPE_BGRA_8, srgb.handle, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0), nullptr);
    cmsSetErrorHandler(nullptr);
    // Comparing the whole list also proves that opening the two profiles reported nothing.
    EXPECT_EQ(Heard, std::vector<std::string>{"Input profile is operating on wrong colorspace"});
}

TEST(Lcms1Shim, InPlaceBGRATransformKeepsTheExtraByte) {
    Profile srgb(kSRGB), adobe(kAdobeRGB);
    // Little-endian ARGB words: B, G, R, A in memory.
    std::vector<uint32_t> pixels = {0x80FF0000, 0x00FFFFFF, 0xFF00FF00, 0x12345678};
    std::vector<uint32_t> original = pixels;
    cmsHTRANSFORM t = cmsCreateTransform(srgb.handle, TYPE_BGRA_8, adobe.handle, TYPE_BGRA_8,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(t, nullptr);
    cmsDoTransform(t, pixels.data(), pixels.data(), unsigned(pixels.size()));
    cmsDeleteTransform(t);
    // The top byte is the extra one: 0x12345678 >> 24 gives 0x12. The four pixels carry different
    // values there, so a cleared or shifted byte would show.
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i] >> 24, original[i] >> 24) << i;
    // Pure sRGB red lies inside Adobe RGB: about 219, 2, 0 there (transicc -t1 says 218.9 1.8 0).
    EXPECT_NEAR(int((pixels[0] >> 16) & 0xFF), 219, 1);
    EXPECT_LE((pixels[0] >> 8) & 0xFF, 2u);
    EXPECT_EQ(pixels[0] & 0xFF, 0u);
    EXPECT_EQ(pixels[1] & 0xFFFFFF, 0xFFFFFFu); // white stays white

    std::vector<uint32_t> untouched = original;
    // A null transform skips the colour conversion, and with equal formats on both sides every
    // word must come back unchanged.
    t = cmsCreateTransform(srgb.handle, TYPE_BGRA_8, adobe.handle, TYPE_BGRA_8, INTENT_PERCEPTUAL,
                           cmsFLAGS_NULLTRANSFORM);
    ASSERT_NE(t, nullptr);
    cmsDoTransform(t, untouched.data(), untouched.data(), unsigned(untouched.size()));
    cmsDeleteTransform(t);
    EXPECT_EQ(untouched, original);
    EXPECT_EQ(cmsCreateTransform(nullptr, TYPE_BGRA_8, adobe.handle, TYPE_BGRA_8, 0, 0), nullptr);
}

} // namespace
} // namespace zf
