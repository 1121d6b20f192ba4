/*
 * Runs the colour converter TcvLCMS on a small chart of known colours and on profile files with
 * chosen names and contents. The fixture lays the profiles out in a temporary folder, and
 * Converter builds a TcvLCMS over that folder, so tests can name profiles without a path. Accuracy
 * is judged against the external transicc tool; the other tests compare converted pixels with each
 * other or with the untouched chart. TransformBitmap's answer and TransformFailed are checked
 * separately, because a conversion can be tried and still fail. The error test replaces global
 * handlers and puts them back before it ends.
 */
#include "imaging/formats/icc_lcms.h"

#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "icc_test_profiles.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/icc_profiles.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/color.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testkit::AdobeRGBProfileFile;
using testkit::CMYKProfileFile;
using testkit::GrayProfileFile;
using testkit::SRGBProfileFile;

// A chart of known colours: primaries, secondaries, greys, skin, foliage and sky tones, near-blacks.
const std::vector<TvxColor> kChart = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF000000,
    0xFF808080, 0xFF404040, 0xFFC0C0C0, 0xFFE0A080, 0xFF6080C0, 0xFF30A050, 0xFF0A0A0A, 0xFF020304,
    0xFFF0E0D0, 0xFF102030, 0xFF8000FF, 0xFFFF8000, 0xFF735244, 0xFFC29682, 0xFF627A9D, 0xFF576C43,
};

// Lays the 24 colours out row by row in 6 columns and 4 rows: index i goes to column i % 6, row i
// / 6, so index 8 (mid grey) is at (2, 1). The tests read pixels back by the same formula, so a
// change to the width or to the chart's length has to be made there too.
Owned<TvxBitmap32> ChartBitmap() {
    Owned<TvxBitmap32> bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(6, 4);
    for (size_t i = 0; i < kChart.size(); ++i) bitmap->SetPixels(int(i % 6), int(i / 6), kChart[i]);
    return bitmap;
}

// The shift picks the channel: 16 for red, 8 for green, 0 for blue, so 0xFFE0A080 with shift 8
// gives 0xA0 = 160. The result is a signed int, which lets callers subtract channels without
// wrapping round.
int Channel(TvxColor c, int shift) {
    return int((c >> shift) & 0xFF);
}

// What transicc (liblcms2-utils) makes of each chart colour, in floating point: R, G, B per colour.
std::vector<double> TransiccChart(const std::string& input, const std::string& output, int intent) {
    // Writes one "R G B" line per colour and feeds the file to transicc as standard input, so the
    // answers come back in chart order. The intent goes into -t as a plain number, which means the
    // values of TICSIntent have to agree with the tool's numbering.
    testkit::TempDir dir;
    std::string values;
    for (TvxColor c : kChart)
        values += std::to_string(Channel(c, 16)) + " " + std::to_string(Channel(c, 8)) + " " +
                  std::to_string(Channel(c, 0)) + "\n";
    testkit::WriteFileBytes(dir.File("in.txt"), values);
    std::string out = testkit::MustRun("/usr/bin/transicc -n -t" + std::to_string(intent) + " -i '" + input +
                                       "' -o '" + output + "' < '" + dir.File("in.txt") + "'");
    // Its banner comes first (standard error is mixed in): only lines of three numbers count.
    std::istringstream lines(out);
    std::vector<double> result;
    std::string line;
    // A line counts when its first three words parse as numbers; text at the start fails the first
    // read and drops the line. Nothing here checks how many lines were kept, so the caller has to
    // compare the size with three values per colour.
    while (std::getline(lines, line)) {
        std::istringstream numbers(line);
        double r, g, b;
        if (numbers >> r >> g >> b) result.insert(result.end(), {r, g, b});
    }
    return result;
}

// Source and target given as (folder-less names are found in ProfileFolder).
Owned<TcvLCMS> Converter(const std::string& folder, const std::string& source, const std::string& target,
                         const std::string& proof = "", TICSSoftProofings softProofing = {}) {
    // The folder goes in before the file names, so that names without a path have something to be
    // resolved against. With the default arguments the proof name is empty and soft proofing is
    // off.
    Owned<TcvLCMS> lcms = MakeOwned<TcvLCMS>();
    lcms->SetProfileFolder(folder);
    lcms->SetSoftProofing(softProofing);
    lcms->SetSourceICSFile(source);
    lcms->SetTargetICSFile(target);
    lcms->SetProofICSFile(proof);
    return lcms;
}

class ICCTransform : public ::testing::Test {
protected:
    // Needs a file system that tells upper from lower case: Case.icc and CASE.ICC must exist side
    // by side, and copy_file throws when its target is already there.
    void SetUp() override {
        // Profiles with chosen descriptions, and the colord ones under names of our own.
        testkit::WriteDescribedSRGBProfile(FDir.File("nikon.icc"), "NIKON sRGB 4.0.0.3000");
        testkit::WriteDescribedSRGBProfile(FDir.File("iec.icc"), "sRGB IEC61966-2.1");
        testkit::WriteDescribedSRGBProfile(FDir.File("adobe-named.icc"), "Adobe RGB (1998)");
        // An empty description leaves the tag out altogether, which is how the tests reach the
        // fallback to the file name.
        testkit::WriteDescribedSRGBProfile(FDir.File("plain.icc"), "");
        fs::copy_file(SRGBProfileFile, FDir.File("Same.icc"));
        fs::copy_file(SRGBProfileFile, FDir.File("SAME.ICC"));
        // One name in two cases for two different colour spaces: only the names say "same".
        fs::copy_file(SRGBProfileFile, FDir.File("Case.icc"));
        fs::copy_file(AdobeRGBProfileFile, FDir.File("CASE.ICC"));
        fs::copy_file(SRGBProfileFile, FDir.File("srgb-copy.icc"));
        fs::copy_file(AdobeRGBProfileFile, FDir.File("adobe.icc"));
        fs::copy_file(CMYKProfileFile, FDir.File("cmyk.icc"));
        fs::copy_file(GrayProfileFile, FDir.File("gray.icc"));
    }
    std::string Folder() const { return FDir.Path().string(); }

    testkit::TempDir FDir;
};

// Without precalculation the library computes each pixel through the profiles: within one level of
// transicc's floating-point answer. With its 8-bit precalculation (the default) channels just above black on
// the target's gamma-2.2 curve come out up to three levels low (sRGB magenta's green: 0 for 2.55).
TEST_F(ICCTransform, ChartToAdobeRGBMatchesTransicc) {
    struct Case {
        TICSIntent intent;
        TICSPrecalculation precalculation;
        double tolerance;
    } cases[] = {{iiPerceptual, pcNone, 1.0}, {iiRelative, pcNone, 1.0}, {iiAbsolute, pcNone, 1.0},
                 {iiPerceptual, pcNormal, 3.0}, {iiRelative, pcHighRes, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "intent " << c.intent << " precalculation " << c.precalculation);
        std::vector<double> reference = TransiccChart(SRGBProfileFile, AdobeRGBProfileFile, int(c.intent));
        // 24 colours give 72 values. The loop below indexes up to reference[71], so a short answer
        // from the tool has to stop the test here instead of being read past its end.
        ASSERT_EQ(reference.size(), kChart.size() * 3);

        Owned<TvxBitmap32> bitmap = ChartBitmap();
        Owned<TcvLCMS> lcms = Converter(Folder(), SRGBProfileFile, AdobeRGBProfileFile);
        lcms->SetIntent(c.intent);
        lcms->SetPrecalculation(c.precalculation);
        ASSERT_TRUE(lcms->NeedsTransform());
        // True means that a conversion was attempted; whether it worked is known only from
        // TransformFailed, hence the second check.
        EXPECT_TRUE(lcms->TransformBitmap(bitmap.get()));
        EXPECT_FALSE(lcms->TransformFailed());
        for (size_t i = 0; i < kChart.size(); ++i) {
            TvxColor p = bitmap->Pixels(int(i % 6), int(i / 6));
            SCOPED_TRACE(testing::Message() << "colour " << std::hex << kChart[i] << " became " << p);
            EXPECT_NEAR(Channel(p, 16), reference[i * 3], c.tolerance);
            EXPECT_NEAR(Channel(p, 8), reference[i * 3 + 1], c.tolerance);
            EXPECT_NEAR(Channel(p, 0), reference[i * 3 + 2], c.tolerance);
            EXPECT_EQ(p >> 24, 0xFFu);
        }
    }
}

// Sends equal copies of one bitmap through TransformBitmap and TransformBitmap32 with the same
// converter and expects identical pixels, not merely close ones.
TEST_F(ICCTransform, RowByRowMatchesWholeBitmapAndKeepsAlpha) {
    Owned<TvxBitmap32> whole = ChartBitmap();
    // Red equals the alpha, 0x80, so the straight colour is full red, 0xFF0000. Treating the
    // stored value as an opaque colour would convert a dark red instead.
    whole->SetPixels(0, 0, 0x80800000); // half-transparent red, premultiplied
    Owned<TvxBitmap32> rows = MakeOwned<TvxBitmap32>();
    rows->Assign(whole.get());
    Owned<TcvLCMS> lcms = Converter(Folder(), "srgb-copy.icc", "adobe.icc");
    EXPECT_TRUE(lcms->TransformBitmap(whole.get()));
    EXPECT_TRUE(lcms->TransformBitmap32(rows.get()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(rows->Pixels(x, y), whole->Pixels(x, y)) << x << "," << y;
    EXPECT_EQ(whole->Pixels(0, 0) >> 24, 0x80u);
    // The comparison above would also hold if neither call had changed anything; this shows that
    // the translucent pixel really was converted.
    EXPECT_NE(whole->Pixels(0, 0), 0x80800000u);
}

// Half-transparent pixels take the colour their opaque twins take: greys stay grey, no channel outgrows the
// alpha, and the alpha stays.
TEST_F(ICCTransform, HalfTransparentPixelsKeepTheirColour) {
    for (uint32_t alpha : {0x80u, 0x40u, 0xC0u}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        Owned<TvxBitmap32> opaque = ChartBitmap();
        Owned<TvxBitmap32> partial = ChartBitmap();
        // The opaque twin holds the colour the half-transparent pixel really has (near-blacks lose levels).
        for (size_t i = 0; i < kChart.size(); ++i) {
            // Premultiplying scales each channel by alpha / 255: 0xE0 (224) at alpha 0x40 (64)
            // becomes about 56. A dark channel of 2 becomes 0.5, which no whole level can hold, so
            // the twin is built from the rounded pixel and not from the chart colour.
            TvxColor p = vxPremultyAlpha((kChart[i] & 0xFFFFFF) | (alpha << 24));
            partial->SetPixels(int(i % 6), int(i / 6), p);
            opaque->SetPixels(int(i % 6), int(i / 6), vxStraightColor(p) | 0xFF000000);
        }
        // Each bitmap gets a converter of its own, so no state is carried from one twin to the
        // other.
        for (auto* bitmap : {opaque.get(), partial.get()})
            EXPECT_TRUE(Converter(Folder(), SRGBProfileFile, AdobeRGBProfileFile)->TransformBitmap(bitmap));
        for (size_t i = 0; i < kChart.size(); ++i) {
            TvxColor want = opaque->Pixels(int(i % 6), int(i / 6));
            TvxColor got = partial->Pixels(int(i % 6), int(i / 6));
            TvxColor straight = vxStraightColor(got);
            SCOPED_TRACE(testing::Message() << "colour " << std::hex << kChart[i] << " became " << got);
            EXPECT_EQ(got >> 24, alpha);
            for (int shift : {16, 8, 0}) {
                // A premultiplied channel can't exceed its alpha; if it did, the straight colour
                // would lie above 255.
                EXPECT_LE(uint32_t(Channel(got, shift)), alpha);
                // One stored level is worth about 256 / alpha straight levels, so the tolerance
                // grows as alpha falls: 3 at 0x80, 5 at 0x40 and about 2.3 at 0xC0.
                EXPECT_NEAR(Channel(straight, shift), Channel(want, shift), 256.0 / alpha + 1);
            }
            // Greys are held to exact equality: a tint of a single level would pass the tolerance
            // above but fails here.
            if (Channel(kChart[i], 16) == Channel(kChart[i], 8) && Channel(kChart[i], 8) == Channel(kChart[i], 0)) {
                EXPECT_EQ(Channel(got, 16), Channel(got, 8));
                EXPECT_EQ(Channel(got, 8), Channel(got, 0));
            }
        }
    }
}

TEST_F(ICCTransform, NothingToDoLeavesTheBitmap) {
    Owned<TvxBitmap32> bitmap = ChartBitmap();
    Owned<TcvLCMS> lcms = Converter(Folder(), SRGBProfileFile, AdobeRGBProfileFile);
    // Switched off, both entry points answer false even though the two profiles differ and would
    // call for a conversion.
    lcms->SetEnabled(false);
    EXPECT_FALSE(lcms->TransformBitmap(bitmap.get()));
    EXPECT_FALSE(lcms->TransformBitmap32(bitmap.get()));
    lcms->SetEnabled(true);
    // The converter is enabled again first, so the false answer comes from the bitmap having no
    // pixels.
    Owned<TvxBitmap32> empty = MakeOwned<TvxBitmap32>();
    EXPECT_FALSE(lcms->TransformBitmap(empty.get()));

    // A null transform is made and run: the call answers true, the pixels stay.
    lcms->SetNoTransForm(true);
    EXPECT_TRUE(lcms->TransformBitmap(bitmap.get()));
    // The same bitmap has been through the disabled calls as well, so this one comparison shows
    // that those left it alone too.
    for (size_t i = 0; i < kChart.size(); ++i) EXPECT_EQ(bitmap->Pixels(int(i % 6), int(i / 6)), kChart[i]);

    // A source file that doesn't exist raises nothing: the input profile is null and the transform
    // answers false.
    Owned<TcvLCMS> missing = Converter(Folder(), "no-such.icc", "adobe.icc");
    EXPECT_EQ(missing->InputProfile(), nullptr);
    EXPECT_FALSE(missing->TransformBitmap(bitmap.get()));
}

TEST_F(ICCTransform, FailedTransformIsReportedAndLeavesThePixels) {
    std::vector<std::string> shown;
    // The callback writes to the local vector shown, so it has to be removed before the vector
    // goes out of scope; the last line of the test does that.
    SetColorManagementMessage([&](const std::string& text) { shown.push_back(text); });
    int previous = cmsErrorAction(LCMS_ERROR_IGNORE);
    cmsSetErrorHandler(&ColorManagementErrorHandler);

    // A grey output profile cannot take 8-bit RGB pixels.
    Owned<TvxBitmap32> bitmap = ChartBitmap();
    Owned<TcvLCMS> lcms = Converter(Folder(), SRGBProfileFile, "gray.icc");
    // The grey profile opens and a conversion is called for, so the failure below comes from
    // making the transform and not from a missing profile.
    ASSERT_NE(lcms->OutputProfile(), nullptr);
    ASSERT_TRUE(lcms->NeedsTransform());
    EXPECT_TRUE(lcms->TransformBitmap(bitmap.get()));
    EXPECT_TRUE(lcms->TransformFailed());
    for (size_t i = 0; i < kChart.size(); ++i) EXPECT_EQ(bitmap->Pixels(int(i % 6), int(i / 6)), kChart[i]);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Color management found errors in one or more of your existing color profiles.\n"
                        "Output profile is operating on wrong colorspace");

    // The input-side mismatch passes in silence; off the main thread nothing is shown.
    shown.clear();
    // The handler answers 1 even for a message that it doesn't show.
    EXPECT_EQ(ColorManagementErrorHandler(0, "Input profile is operating on wrong colorspace"), 1);
    std::thread worker([] { ColorManagementErrorHandler(0, "Corrupted memory profile"); });
    // Joining first makes the check of shown free of a race: whatever the worker might have added
    // is visible by then.
    worker.join();
    EXPECT_TRUE(shown.empty());

    // A failure doesn't stick to the converter: with a target that takes RGB the same object
    // converts and TransformFailed goes back to false.
    lcms->SetTargetICSFile("adobe.icc");
    EXPECT_TRUE(lcms->TransformBitmap(bitmap.get()));
    EXPECT_FALSE(lcms->TransformFailed());

    cmsSetErrorHandler(nullptr);
    cmsErrorAction(previous);
    SetColorManagementMessage({});
}

TEST_F(ICCTransform, SoftProofingThroughCMYKChangesOnlyOutOfGamutColours) {
    Owned<TvxBitmap32> bitmap = ChartBitmap();
    // Source and target are the same sRGB profile under two names, so without proofing nothing
    // would need converting, and a change in the pixels has to come from the CMYK profile.
    Owned<TcvLCMS> lcms = Converter(Folder(), "Same.icc", "srgb-copy.icc", "cmyk.icc", {spSoftProofing});
    // Relative colorimetric maps white to paper white, which keeps the paper's tint out of the mid
    // grey checked below.
    lcms->SetProofIntent(iiRelative);
    ASSERT_TRUE(lcms->NeedsTransform());
    EXPECT_TRUE(lcms->TransformBitmap(bitmap.get()));
    EXPECT_FALSE(lcms->TransformFailed());
    // Saturated sRGB blue is far outside print; a mid grey is not.
    TvxColor blue = bitmap->Pixels(2, 0), grey = bitmap->Pixels(2, 1);
    // Blue starts with red and green both 0, so a sum above 40 shows that it was pulled into the
    // print gamut. The grey may move by 12 levels at most, from 128 to between 116 and 140.
    EXPECT_GT(Channel(blue, 16) + Channel(blue, 8), 40);
    EXPECT_NEAR(Channel(grey, 16), 0x80, 12);
    EXPECT_NEAR(Channel(grey, 8), 0x80, 12);
}

// Each setting contributes its own bits, so the expected values can be written as sums. One
// converter is used throughout, and settings carry over from one check to the next.
TEST(ICCFlags, FromTheSettings) {
    Owned<TcvLCMS> lcms = MakeOwned<TcvLCMS>();
    EXPECT_EQ(lcms->GetFlags(), 0u);
    struct Case {
        TICSPrecalculation precalculation;
        DWORD flag;
    } cases[] = {{pcNone, 0x100}, {pcNormal, 0}, {pcHighRes, 0x400}, {pcLowRes, 0x800}};
    for (const Case& c : cases) {
        lcms->SetPrecalculation(c.precalculation);
        EXPECT_EQ(lcms->GetFlags(), c.flag);
    }
    // The last table row left pcLowRes set, which is why 0x800 is in both sums below. Compensation
    // and the two proofing options add three more bits, 0x7800 in all; once they are cleared,
    // NoTransForm adds 0x200 and gives 0xA00.
    lcms->SetWBCompensation(true);
    lcms->SetSoftProofing({spSoftProofing, spGamutWarning});
    EXPECT_EQ(lcms->GetFlags(), 0x2000u + 0x800u + 0x4000u + 0x1000u);
    lcms->SetNoTransForm(true);
    lcms->SetSoftProofing({});
    lcms->SetWBCompensation(false);
    EXPECT_EQ(lcms->GetFlags(), 0x200u + 0x800u);
}

// Whether a conversion is needed, by the rules in order.
TEST_F(ICCTransform, NeedsTransformTable) {
    struct Case {
        const char* why;
        std::string source, target, proof;
        TICSSoftProofings softProofing;
        bool expected;
    };
    // The rows pin down which rule wins. Equal file names settle the matter before the contents
    // are looked at, so Case.icc to CASE.ICC needs nothing although one is sRGB and the other
    // Adobe RGB. The NIKON rule works in one direction only. Proofing or a gamut warning without a
    // usable proof profile stops the conversion, even from sRGB to Adobe RGB, while a proof
    // profile without either option is ignored.
    const Case cases[] = {
        {"same file, names differing in case", "Case.icc", "CASE.ICC", "", {}, false},
        {"the same two profiles under different names", "Case.icc", "adobe.icc", "", {}, true},
        {"sRGB to Adobe RGB", "Same.icc", "adobe.icc", "", {}, true},
        {"NIKON sRGB counts as sRGB", "nikon.icc", "iec.icc", "", {}, false},
        {"sRGB does not count as NIKON sRGB", "iec.icc", "nikon.icc", "", {}, true},
        {"Adobe RGB (1998) to sRGB IEC61966-2.1", "adobe-named.icc", "iec.icc", "", {}, true},
        {"two files of one description", "Same.icc", "srgb-copy.icc", "", {}, false},
        {"undescribed profiles go by file name", "plain.icc", "Same.icc", "", {}, true},
        {"CMYK source is closed", "cmyk.icc", "Same.icc", "", {}, false},
        {"missing source", "absent.icc", "Same.icc", "", {}, false},
        {"missing target", "Same.icc", "absent.icc", "", {}, false},
        {"grey target has no name", "Same.icc", "gray.icc", "", {}, true},
        {"source, target and proof alike", "Case.icc", "CASE.ICC", "Case.icc", {spSoftProofing}, false},
        {"proofing from one file to itself", "Case.icc", "CASE.ICC", "cmyk.icc", {spSoftProofing}, true},
        {"proofing asked, proof profile missing", "Same.icc", "adobe.icc", "absent.icc", {spSoftProofing}, false},
        {"gamut warning, proof profile missing", "Same.icc", "adobe.icc", "", {spGamutWarning}, false},
        {"proofing through CMYK", "Same.icc", "srgb-copy.icc", "cmyk.icc", {spSoftProofing}, true},
        {"gamut warning through CMYK", "Same.icc", "srgb-copy.icc", "cmyk.icc", {spGamutWarning}, true},
        {"proof profile without proofing", "Same.icc", "srgb-copy.icc", "cmyk.icc", {}, false},
        {"proof profile, sRGB to Adobe RGB", "Same.icc", "adobe.icc", "cmyk.icc", {}, true},
    };
    for (const Case& c : cases) {
        // A new converter per row keeps one row's profiles and options out of the next, and a row
        // that fails doesn't stop the rest.
        Owned<TcvLCMS> lcms = Converter(Folder(), c.source, c.target, c.proof, c.softProofing);
        EXPECT_EQ(lcms->NeedsTransform(), c.expected) << c.why;
    }
}

TEST_F(ICCTransform, ProfileNamesAndOpening) {
    Owned<TcvLCMS> lcms = Converter(Folder(), "", "", "");
    EXPECT_EQ(lcms->GetProfileName("nikon.icc"), "NIKON sRGB 4.0.0.3000");
    // A path into a different folder still gets the description of the adobe.icc in the profile
    // folder.
    EXPECT_EQ(lcms->GetProfileName("/elsewhere/adobe.icc"), "Compatible with Adobe RGB (1998)");
    EXPECT_EQ(lcms->GetProfileName(FDir.File("plain.icc")), "plain.icc");
    // Three outcomes are kept apart: the file name for a profile without a description, an empty
    // string for the grey profile and for a missing file, and "error in name" for a file that is
    // there but can't be used.
    EXPECT_EQ(lcms->GetProfileName("gray.icc"), "");
    EXPECT_EQ(lcms->GetProfileName("absent.icc"), "");
    // 300 bytes is more than the 128-byte ICC header, so the file is refused for its contents and
    // not for being too short to hold one.
    testkit::WriteFileBytes(FDir.File("junk.icc"), std::string(300, 'j'));
    EXPECT_EQ(lcms->GetProfileName("junk.icc"), "error in name");
    {
        // Held by another writer that shares it with nobody: it cannot be opened, which is no exception.
        TFileStream held(FDir.File("nikon.icc"), fmOpenReadWrite | fmShareExclusive);
        EXPECT_EQ(lcms->GetProfileName("nikon.icc"), "error in name");
    }

    // A folder-less name is kept with the folder; the CMYK input is closed, as target it stays open.
    lcms->SetSourceICSFile("cmyk.icc");
    EXPECT_EQ(lcms->SourceICSFile(), FDir.File("cmyk.icc"));
    EXPECT_EQ(lcms->InputProfile(), nullptr);
    lcms->SetTargetICSFile("cmyk.icc");
    EXPECT_NE(lcms->OutputProfile(), nullptr);
    // An empty name closes the target profile and leaves it null.
    lcms->SetTargetICSFile("");
    EXPECT_EQ(lcms->OutputProfile(), nullptr);

    // From a memory stream as it is, from any other stream through a copy that keeps its position.
    TMemoryStream memory;
    memory.LoadFromFile(AdobeRGBProfileFile);
    // The position is moved off the start on purpose: reading from byte 17 would miss the header,
    // so opening must not depend on where the stream stands.
    memory.SetPosition(17);
    cmsHPROFILE profile = lcms->OpenProfileFromStream(&memory);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(lcms->ProfileDescription(profile), "Compatible with Adobe RGB (1998)");
    // CloseProfile takes the handle by reference and sets it to null, so a closed profile can't be
    // used again by mistake.
    lcms->CloseProfile(profile);
    EXPECT_EQ(profile, nullptr);
    TFileStream file(FDir.File("iec.icc"), fmOpenRead);
    file.SetPosition(5);
    profile = lcms->OpenProfileFromStream(&file);
    // The position is back at 5 after the whole profile has been read, so a caller in the middle
    // of a file can go on from where it was.
    EXPECT_EQ(file.Position(), 5);
    EXPECT_EQ(lcms->ProfileDescription(profile), "sRGB IEC61966-2.1");
    lcms->CloseProfile(profile);
}

} // namespace
} // namespace zf
