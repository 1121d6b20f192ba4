/*
 * Checks how TICSSettings picks the input profile for a picture, and how the standard profiles and
 * their folders are found at start-up. InputProfileFor is driven through ProfileFor, mostly with a
 * fake metadata container whose findings the test sets; two tests use real pictures made with
 * command-line tools. An embedded profile wins over the colour space tags, and the configured
 * source profile is the last resort. The fixture starts the picture formats, colour management and
 * metadata before each test, then replaces the standard profile paths with names that are easy to
 * tell apart.
 */
#include "imaging/formats/icc_settings.h"

#include <filesystem>
#include <set>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "framework/file_system.h"
#include "helpers/tests/settings_test_store.h"
#include "icc_test_profiles.h"
#include "metadata/tif_unit.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/icc_metadata.h"
#include "imaging/formats/icc_profiles.h"
#include "rtl/streams.h"
#include "testkit/temp_dir.h"

namespace zf {

// Stands for another program holding a file open on a system that forbids deleting such files.
class TLockingFileSystem : public TxomDiskFileSystem {
    ZF_CLASS(TLockingFileSystem, TxomDiskFileSystem)
public:
    using TxomDiskFileSystem::TxomDiskFileSystem;
    // Static, because AddFileSystem is handed the class and not an object; the test can fill the
    // set without reaching into the instance. It outlives a test, so whoever fills it has to clear
    // it.
    static inline std::set<std::string> Locked;
    // A locked name answers false without touching the disk. Names are compared as whole strings,
    // so the set must hold the exact path that the caller will try to delete.
    bool WideDeleteFile(const std::string& name) override {
        return !Locked.count(name) && TxomDiskFileSystem::WideDeleteFile(name);
    }
};
ZF_IMPLEMENT_CLASS(TLockingFileSystem)

namespace {

namespace fs = std::filesystem;
using testkit::AdobeRGBProfileFile;
using testkit::SRGBProfileFile;

// A metadata container whose findings the test sets; it records every Load.
struct TFakeFindings {
    // No value means that the file lacks the tag, which differs from a tag whose value isn't
    // recognised.
    std::optional<std::string> PreviewColorSpace;
    // Empty means that the picture has no embedded profile.
    std::string Profile;
    std::string CameraMake;
    std::string ColorSpace;        // after a load with the second option on
    std::string ColorSpaceFirstOff; // after a load with it off
    std::vector<std::string> Loads;
};

// Holds its findings by reference: a new fake is made on each call of the factory, so what the
// test sets and the list of loads have to live outside it.
class TFakeMetadata : public TICSMetadata {
public:
    explicit TFakeMetadata(TFakeFindings& findings) : F(findings) {}
    void Load(const std::string&, int ReadLimit, bool AllKinds, bool SecondOption,
              const std::vector<int>& Tags) override {
        std::string tags;
        for (int tag : Tags) tags += " " + std::to_string(tag);
        // Writes a load as read limit, the two switches and the tags asked for, such as "0 on off
        // tags 50833 50831 34675". Tests compare these strings exactly, so the wording and the
        // order of the tags matter.
        F.Loads.push_back(std::to_string(ReadLimit) + (AllKinds ? " on" : " off") + (SecondOption ? " on" : " off") +
                          (tags.empty() ? "" : " tags" + tags));
        // Kept because ColorSpace answers differently depending on how the latest load was made.
        FSecondOption = SecondOption;
        FTags = Tags;
    }
    std::optional<std::string> TagValue(int Tag) override {
        // Answers only for a tag that the latest load asked to keep, so code that forgets to
        // request 50970 gets nothing, even when the test has set a value.
        bool kept = std::find(FTags.begin(), FTags.end(), Tag) != FTags.end();
        return Tag == 50970 && kept ? F.PreviewColorSpace : std::nullopt;
    }
    bool HasEmbeddedColorProfile() override { return !F.Profile.empty(); }
    void ExtractEmbeddedColorProfile(TStream* Target) override {
        Target->WriteBuffer(F.Profile.data(), int64_t(F.Profile.size()));
    }
    std::string CameraMake() override { return F.CameraMake; }
    std::string ColorSpace() override { return FSecondOption ? F.ColorSpace : F.ColorSpaceFirstOff; }

private:
    TFakeFindings& F;
    bool FSecondOption = false;
    std::vector<int> FTags;
};

class ICSSettings : public settings_test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        if (!vxBitmapFormats) InitBitmapFormats();
        InitImageFormats();
        InitColorManagement();
        // The paths are set after InitColorManagement, so that start-up can't replace them. The
        // tests compare them as strings.
        InitTifUnit();
        // Standard profiles of our choosing, so the answers are told apart.
        AdobeRGBProfile = "/profiles/adobe.icc";
        sRGBProfile = "/profiles/srgb.icc";
    }
    void TearDown() override {
        // The factory goes first, since its lambda holds a pointer to this fixture; the rest is
        // shut down in the reverse order of SetUp.
        SetICSMetadataFactory({});
        DoneTifUnit();
        DoneColorManagement();
        SettingsFixture::TearDown();
    }
    void UseFake() {
        SetICSMetadataFactory([this] { return std::make_unique<TFakeMetadata>(FFindings); });
    }
    // The source profile is neither of the two standard ones, so the answer shows which rule
    // decided. The result starts as "unset": if InputProfileFor left it untouched, the comparison
    // would fail instead of passing by luck.
    std::string ProfileFor(const std::string& fileName, bool usePreview, bool autoInput = true) {
        Owned<TICSSettings> settings = MakeOwned<TICSSettings>();
        settings->SetSourceICSFile("/profiles/source.icc");
        settings->SetAutoInputProfile(autoInput);
        std::string profile = "unset";
        settings->InputProfileFor(fileName, usePreview, profile);
        return profile;
    }

    TFakeFindings FFindings;
    testkit::TempDir FDir;
};

TEST_F(ICSSettings, DefaultsAreTheStandardSRGBProfile) {
    Owned<TICSSettings> settings = MakeOwned<TICSSettings>();
    EXPECT_EQ(settings->SourceICSFile(), "/profiles/srgb.icc");
    EXPECT_EQ(settings->TargetICSFile(), "/profiles/srgb.icc");
    EXPECT_EQ(settings->ProofICSFile(), "/profiles/srgb.icc");
    EXPECT_TRUE(settings->WBCompensation());
    EXPECT_TRUE(settings->AutoInputProfile());
    EXPECT_FALSE(settings->NoTransForm());
    EXPECT_EQ(settings->Intent(), iiPerceptual);
    EXPECT_EQ(settings->ProofIntent(), iiAbsolute);
    EXPECT_EQ(settings->Precalculation(), pcNormal);
    EXPECT_TRUE(settings->SoftProofing().Empty());
    // Published for the settings streamers, with their defaults.
    TClass cls = TICSSettings::StaticClass();
    // The names are looked up as strings, so a property that is renamed or no longer published
    // fails here under its own name.
    for (const char* name : {"TargetICSFile", "SourceICSFile", "ProofICSFile", "NoTransForm", "WBCompensation",
                             "Intent", "ProofIntent", "Precalculation", "AutoInputProfile", "SoftProofing"})
        EXPECT_NE(GetPropInfo(cls, name), nullptr) << name;
}

TEST_F(ICSSettings, ExifColorSpaceChoosesTheStandardProfile) {
    UseFake();
    struct Case {
        std::string colorSpace;
        // Numbers and words are both accepted, but the words are case-sensitive: "sRGB" picks the
        // standard profile, while "srgb" falls through to the source profile, as do "3" and an
        // empty value.
        std::string expected;
    } cases[] = {{"65535", "/profiles/adobe.icc"}, {"1", "/profiles/srgb.icc"},     {"sRGB", "/profiles/srgb.icc"},
                 {"sBW", "/profiles/srgb.icc"},    {"0", "/profiles/srgb.icc"},     {"AdobeRGB", "/profiles/adobe.icc"},
                 {"2", "/profiles/adobe.icc"},     {"3", "/profiles/source.icc"},   {"", "/profiles/source.icc"},
                 {"srgb", "/profiles/source.icc"}};
    for (const Case& c : cases) {
        FFindings.ColorSpace = c.colorSpace;
        FFindings.Loads.clear();
        EXPECT_EQ(ProfileFor("/pictures/a.jpg", false), c.expected) << c.colorSpace;
        // Two readings per call, in this order: the first keeps three tags and has the second
        // option off, the second has a limit of 512 and both options on. Clearing the list before
        // each case keeps earlier loads out.
        EXPECT_EQ(FFindings.Loads, (std::vector<std::string>{"0 on off tags 50833 50831 34675", "512 on on"}));
    }
    // Nikon files are read again with the second option off, and that reading counts.
    FFindings.CameraMake = "nikon corporation";
    // The two readings disagree on purpose: "1" would give sRGB and "2" gives Adobe RGB, so the
    // Adobe answer proves that the third load decided.
    FFindings.ColorSpace = "1";
    FFindings.ColorSpaceFirstOff = "2";
    FFindings.Loads.clear();
    EXPECT_EQ(ProfileFor("/pictures/a.nef", false), "/profiles/adobe.icc");
    EXPECT_EQ(FFindings.Loads.size(), 3u);
    EXPECT_EQ(FFindings.Loads.back(), "512 on off");

    // With automatic choice off, or without a file name, the source profile stands, although the
    // findings still point to Adobe RGB.
    EXPECT_EQ(ProfileFor("/pictures/a.nef", false, false), "/profiles/source.icc");
    EXPECT_EQ(ProfileFor("", false), "/profiles/source.icc");
}

TEST_F(ICSSettings, DNGPreviewColorSpace) {
    UseFake();
    // The EXIF value is sRGB in every row, so a row that passes over the preview tag ends at sRGB,
    // and "3" with the preview asked for is the one way to Adobe RGB.
    FFindings.ColorSpace = "1";
    struct Case {
        std::optional<std::string> value;
        bool usePreview;
        std::string expected;
    } cases[] = {{"3", true, "/profiles/adobe.icc"},  {"0", true, "/profiles/srgb.icc"},
                 {"2", true, "/profiles/srgb.icc"},   {"4", true, "/profiles/srgb.icc"},
                 {"3", false, "/profiles/srgb.icc"},  // not asked for: the EXIF colour space decides
                 {"7", true, "/profiles/srgb.icc"},   // unknown: passed over
                 {std::nullopt, true, "/profiles/srgb.icc"}};
    for (const Case& c : cases) {
        FFindings.PreviewColorSpace = c.value;
        EXPECT_EQ(ProfileFor("/pictures/a.dng", c.usePreview), c.expected) << c.value.value_or("none");
    }
}

TEST_F(ICSSettings, EmbeddedProfileGoesToThePrivateFolder) {
    UseFake();
    FFindings.Profile = "profile bytes";
    // On its own this would choose the sRGB profile, so getting the extracted file's path shows
    // that an embedded profile takes precedence.
    FFindings.ColorSpace = "1";
    std::string folder = EmbeddedProfileFolder();
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask leaves only the permission bits: the owner may read, write and enter the folder,
    // and nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The folder's name ends with a separator, so the file name can be appended directly.
    std::string first = folder + "Corvanta Embedded Profile.icm";
    EXPECT_EQ(ProfileFor("/pictures/a.jpg", true), first);
    EXPECT_EQ(testkit::ReadFileBytes(first), "profile bytes");
    // Replaced on the next call.
    FFindings.Profile = "other";
    EXPECT_EQ(ProfileFor("/pictures/b.jpg", true), first);
    EXPECT_EQ(testkit::ReadFileBytes(first), "other");

    // Held by someone else: the next free name.
    auto* locking = FileSystems()->AddFileSystem(TLockingFileSystem::StaticClass(), "Locking");
    // Index 0 puts this file system at the front, so that deletions reach it ahead of the ordinary
    // disk one.
    locking->SetIndex(0);
    // The plain name and number 1 can't be deleted, so the search has to go on to number 2. The
    // first file must also keep its contents: a name that can't be freed may not be written over.
    TLockingFileSystem::Locked = {first, folder + "Corvanta Embedded Profile1.icm"};
    testkit::WriteFileBytes(folder + "Corvanta Embedded Profile1.icm", "held");
    EXPECT_EQ(ProfileFor("/pictures/c.jpg", true), folder + "Corvanta Embedded Profile2.icm");
    EXPECT_EQ(testkit::ReadFileBytes(first), "other");
    TLockingFileSystem::Locked.clear();
    locking->Free();

    // Shutting down removes the private folder with all that was extracted into it. TearDown calls
    // this again, so a second call has to be harmless.
    DoneColorManagement();
    EXPECT_FALSE(fs::exists(folder));
}

// The metadata container finds the profiles of JPEG and TIFF files, the picture plug-ins those of the others.
TEST_F(ICSSettings, PicturesOwnReaderFindsEmbeddedProfiles) {
    std::string adobe = testkit::ReadFileBytes(AdobeRGBProfileFile);
    for (const char* extension : {"jpg", "tif", "png"}) {
        std::string picture = FDir.File(std::string("tagged.") + extension);
        // The image has no profile of its own, so -profile only attaches the file; the extracted
        // bytes can then be compared with the original byte for byte.
        testkit::MustRun(testkit::Convert + " -size 4x3 xc:'#336699' -profile '" + AdobeRGBProfileFile + "' '" +
                         picture + "'");
        std::string profile = ProfileFor(picture, false);
        EXPECT_EQ(profile, EmbeddedProfileFolder() + "Corvanta Embedded Profile.icm") << extension;
        EXPECT_EQ(testkit::ReadFileBytes(profile), adobe) << extension;
    }
    std::string plain = FDir.File("plain.jpg");
    testkit::MustRun(testkit::Convert + " -size 4x3 xc:'#336699' -strip '" + plain + "'");
    // A picture without a profile or EXIF colour space, a missing file and a name that isn't a
    // picture's all end quietly at the source profile.
    EXPECT_EQ(ProfileFor(plain, false), "/profiles/source.icc");
    EXPECT_EQ(ProfileFor(FDir.File("missing.jpg"), false), "/profiles/source.icc");
    EXPECT_EQ(ProfileFor(FDir.File("notes.txt"), false), "/profiles/source.icc");
}

// Without an embedded profile the EXIF colour space and a DNG's preview colour space choose.
TEST_F(ICSSettings, ExifAndDngColourSpacesChooseTheStandardProfiles) {
    const struct {
        const char* Name;
        // The # makes exiftool write the raw number in place of its printed name, so 65535 reaches
        // the file as it stands.
        const char* Tags;
        bool Preview;
        const char* Expected;
    } rows[] = {
        {"adobe.jpg", "-ColorSpace#=2", false, "/profiles/adobe.icc"},
        {"srgb.jpg", "-ColorSpace#=1", false, "/profiles/srgb.icc"},
        {"uncalibrated.jpg", "-ColorSpace#=65535", false, "/profiles/adobe.icc"},
        {"none.jpg", "-Artist=x", false, "/profiles/source.icc"},
    };
    for (const auto& r : rows) {
        const std::string picture = FDir.File(r.Name);
        // Stripping comes first, so no embedded profile can take precedence over the tag that
        // exiftool then writes.
        testkit::MustRun(testkit::Convert + " -size 4x3 xc:'#336699' -strip '" + picture +
                         "' && exiftool -q -overwrite_original " + r.Tags + " '" + picture + "'");
        EXPECT_EQ(ProfileFor(picture, r.Preview), r.Expected) << r.Name;
    }
}

TEST_F(ICSSettings, StandardProfilesFromSettingsAndFolders) {
    InstallStore();
    testkit::TempDir own, user, system;
    // The three folders need their trailing slash. They start out empty, so the first search must
    // clear both paths that the fixture set, not leave the old values.
    ProfilesFolder = own.Path().string() + "/";
    UserColorFolder = user.Path().string() + "/";
    SystemColorFolder = system.Path().string() + "/";
    LocateStandardProfiles();
    EXPECT_EQ(AdobeRGBProfile, "");
    EXPECT_EQ(sRGBProfile, "");

    fs::copy_file(AdobeRGBProfileFile, system.File("AdobeRGB1998.icc"));
    fs::copy_file(SRGBProfileFile, user.File("sRGB Color Space Profile.icm"));
    LocateStandardProfiles();
    EXPECT_EQ(AdobeRGBProfile, system.File("AdobeRGB1998.icc"));
    EXPECT_EQ(sRGBProfile, user.File("sRGB Color Space Profile.icm"));

    // The system folder still has its copy, so the changed answer shows that the program's own
    // folder is searched before it.
    fs::copy_file(AdobeRGBProfileFile, own.File("AdobeRGB1998.icc"));
    LocateStandardProfiles();
    EXPECT_EQ(AdobeRGBProfile, own.File("AdobeRGB1998.icc"));

    // A setting names the file; one that names a missing file leaves none.
    WriteToRegistry("ICM", "sRGBFileName", SRGBProfileFile);
    // The missing file isn't replaced by a search: AdobeRGB1998.icc is still in two of the
    // folders, yet the path comes out empty.
    WriteToRegistry("ICM", "AdobeFileName", own.File("gone.icc"));
    LocateStandardProfiles();
    EXPECT_EQ(sRGBProfile, SRGBProfileFile);
    EXPECT_EQ(AdobeRGBProfile, "");

    // Debian's packaged profiles in the system folder.
    DeleteFromRegistry("ICM", "AdobeFileName");
    DeleteFromRegistry("ICM", "sRGBFileName");
    ProfilesFolder = UserColorFolder = own.Path().string() + "/nothing/";
    SystemColorFolder = "/usr/share/color/icc/";
    LocateStandardProfiles();
    EXPECT_EQ(AdobeRGBProfile, "/usr/share/color/icc/colord/AdobeRGB1998.icc");
    EXPECT_EQ(sRGBProfile, "/usr/share/color/icc/colord/sRGB.icc");
}

TEST_F(ICSSettings, StartUpSetsTheFolders) {
    // These are the values InitColorManagement sets in SetUp. Another test changes the same
    // globals, so this one relies on start-up setting them afresh.
    EXPECT_EQ(SystemColorFolder, "/usr/share/color/icc/");
    EXPECT_EQ(UserColorFolder, UserDataHome() + "icc/");
    EXPECT_EQ(ProfilesFolder, DefaultResourceDir() + "colorspaces/");
    EXPECT_TRUE(fs::is_directory(ProfilesFolder));
    Owned<TcvLCMS> lcms = MakeOwned<TcvLCMS>();
    // A new converter begins with the system folder, so names without a path are looked up there
    // until SetProfileFolder is called.
    EXPECT_EQ(lcms->ProfileFolder(), "/usr/share/color/icc/");
}

} // namespace
} // namespace zf
