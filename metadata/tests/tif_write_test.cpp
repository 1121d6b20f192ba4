// Writing metadata back into files, checked with tools no one here wrote: the picture data of a JPEG stay
// (jpegtran), exiftool finds the new values and no fault, TIFF pixels stay (tiffcmp), large colour profiles
// survive, foreign files are not cut, and a write killed at any moment leaves the old file or the new one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/stream_classes.h"
#include "helpers/settings_access.h"
#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

std::string InQuotes(const std::string& path) { return "'" + path + "'"; }

// The metadata unit with settings of the test's choice, kept in a private settings file.
class TifWriting : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
        std::filesystem::create_directories(FConfig.Path() / "bin");
        InitRegistryService({FConfig.File("bin/zuffalo"), {}, FConfig.File("") + "/"});
        RegistryService()->SetRegistryFile(FConfig.File("settings.db"));
        InstallSettingsStore();
        InitTifUnit();
    }
    void TearDown() override {
        Settings(true, 0);
        DoneTifUnit();
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }
    static void Settings(bool additive, int limitMB) {
        WriteToRegistry("", "AllowAdditiveTIFWriting", Variant(additive));
        WriteToRegistry("", "AdditiveTIFWritingSwitchLimitMB", Variant(limitMB));
        ReadTifSettings();
    }
    Owned<TTif> Load(const std::string& path) {
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->Load(false, false);
        return tif;
    }
    static void SetArtist(TTif* tif, const std::string& artist) {
        TTifTag* tag = tif->FindTag(315, 1);
        if (!tag) {
            tag = tif->IFDs()->Items(0)->Tags()->Add();
            tag->SetOwnerIFD(tif->IFDs()->Items(0));
            tag->SetTagNumber(315);
            tag->SetDataFormat(tdfAsciiString);
        }
        tag->SetValue(Variant(artist));
    }
    static std::string Exiftool(const std::string& args, const std::string& path) {
        return Trim(testkit::RunTool("exiftool " + args + " " + InQuotes(path) + " 2>&1"));
    }
    std::string Made(const std::string& name, const std::string& command) {
        const std::string path = FDir.File(name);
        std::string line = command;
        for (size_t at = line.find("%s"); at != std::string::npos; at = line.find("%s", at))
            line.replace(at, 2, InQuotes(path));
        testkit::MustRunTool(line + " 2>&1");
        return path;
    }

    // tiffcmp answers 1 for picture differences (listed by scan line); changed tags only print.
    static void ExpectSamePixels(const std::string& a, const std::string& b) {
        int status = -1;
        const std::string out = testkit::RunTool("tiffcmp " + InQuotes(a) + " " + InQuotes(b) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("Scanline"), std::string::npos) << out;
    }

    testkit::TempDir FConfig;
    testkit::TempDir FDir;
};

const char* const kTags = "exiftool -q -overwrite_original -Make=Canon '-Model=Canon EOS 5D' -Artist=Old "
                          "-Orientation#=6 -ISO=400 -FNumber=5.6 -GPSLatitude=35.6586 -GPSLatitudeRef=N "
                          "-IPTC:Keywords=red -IPTC:Keywords=blue '-XMP-dc:Title=Title X' "
                          "'-Comment=a comment' %s";

TEST_F(TifWriting, AJpegKeepsItsPictureDataAndPassesExiftoolsValidation) {
    // The fixture passes exiftool's validation itself, so the write must not add a fault.
    const std::string path = Made("shot.jpg", std::string("convert -size 300x200 gradient:red-blue %s && ") + kTags +
                                                  " && exiftool -q -overwrite_original -ExifImageWidth=300 "
                                                  "-ExifImageHeight=200 -GPSVersionID=2.3.0.0 %s");
    ASSERT_EQ(Exiftool("-validate -warning -a -s3", path), "OK");
    const std::string before = testkit::RunTool("jpegtran -copy none " + InQuotes(path) + " | md5sum");
    auto tif = Load(path);
    SetArtist(tif.get(), "New Artist");
    tif->UpdateTags();

    EXPECT_EQ(testkit::RunTool("jpegtran -copy none " + InQuotes(path) + " | md5sum"), before);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "New Artist");
    EXPECT_EQ(Exiftool("-s3 -Keywords", path), "red, blue");
    EXPECT_EQ(Exiftool("-s3 -XMP-dc:Title", path), "Title X");
    EXPECT_EQ(Exiftool("-s3 -Comment", path), "a comment");
    EXPECT_EQ(Exiftool("-s3 -n -Orientation -ISO -FNumber -GPSLatitude", path), "6\n400\n5.6\n35.6586");
    EXPECT_EQ(Exiftool("-s3 -ExifVersion", path), "0221");
    EXPECT_NE(Exiftool("-s3 -Software", path).find(" Version "), std::string::npos);
    EXPECT_EQ(Exiftool("-validate -warning -a -s3", path), "OK");
    EXPECT_FALSE(std::filesystem::exists(path + ".~cvatemp~"));

    // A second write leaves one segment of each kind.
    tif->UpdateTags();
    const std::string segments = testkit::RunTool("exiftool -v3 " + InQuotes(path) + " | grep -c 'JPEG APP1\\|JPEG APP13\\|JPEG COM'");
    EXPECT_EQ(Trim(segments), "4") << "Exif, XMP, Photoshop and comment";
}

TEST_F(TifWriting, ALargeColourProfileSurvivesByteForByte) {
    const std::string icc = FDir.File("big.icc");
    testkit::MustRunTool("linkicc -o " + InQuotes(icc) + " -n 25 '*sRGB' '*Lab' >/dev/null 2>&1");
    const std::string path =
        Made("icc.jpg", "convert -size 64x64 xc:white %s && exiftool -q -overwrite_original '-ICC_Profile<=" + icc +
                            "' -Artist=Old %s");
    auto tif = Load(path);
    SetArtist(tif.get(), "New");
    tif->UpdateTags();
    testkit::MustRunTool("exiftool -b -ICC_Profile " + InQuotes(path) + " > " + InQuotes(FDir.File("out.icc")));
    const std::string original = testkit::ReadFileBytes(icc);
    ASSERT_GT(original.size(), 65536u);
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("out.icc")), original);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "New");
}

TEST_F(TifWriting, TiffsKeepTheirPixelsRewrittenOrWrittenInPlace) {
    const std::string made = std::string("convert -size 64x48 gradient:red-blue -endian ENDIAN %s && ") + kTags;
    for (const char* endian : {"LSB", "MSB"}) {
        SCOPED_TRACE(endian);
        const std::string original = Made(std::string("orig") + endian + ".tif",
                                           std::string(made).replace(made.find("ENDIAN"), 6, endian));
        const std::string copy = FDir.File(std::string("copy") + endian + ".tif");

        Settings(false, 0);
        std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
        auto rewritten = Load(copy);
        SetArtist(rewritten.get(), "Rewritten");
        rewritten->UpdateTags();
        EXPECT_FALSE(rewritten->InPlaceWrite());
        ExpectSamePixels(original, copy);
        EXPECT_EQ(Exiftool("-s3 -Artist", copy), "Rewritten");
        EXPECT_EQ(Exiftool("-s3 -Keywords", copy), "red, blue");

        Settings(true, 0);
        std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
        auto inPlace = Load(copy);
        SetArtist(inPlace.get(), "In place");
        inPlace->UpdateTags();
        EXPECT_TRUE(inPlace->InPlaceWrite());
        const auto firstSize = std::filesystem::file_size(copy);
        EXPECT_GT(firstSize, std::filesystem::file_size(original));
        ExpectSamePixels(original, copy);
        EXPECT_EQ(Exiftool("-s3 -Artist", copy), "In place");
        // Again and again: the room of earlier blocks is reused, so the file stays within two blocks.
        const auto block = firstSize - std::filesystem::file_size(original);
        for (int again = 0; again < 6; ++again) {
            Load(copy)->UpdateTags();
            EXPECT_LE(std::filesystem::file_size(copy), firstSize + block + 64) << again;
        }
        EXPECT_EQ(Exiftool("-s3 -Artist", copy), "In place");
        ExpectSamePixels(original, copy);
    }
}

TEST_F(TifWriting, AForeignTiffEndingInTrailerLikeBytesIsNotCut) {
    // Image data first, the directory behind it, then eight bytes that read like a trailer recording a
    // length inside the image data.
    metatest::ByteWriter w(false);
    w.Text("II").U16(42).U32(16);
    w.U32(0x11223344).U32(0x55667788);
    w.U16(3).Entry(273, 4, 1, 8).Entry(279, 4, 1, 8).Entry(315, 2, 4, 0x00646C4F).U32(0);
    w.U32(0x24AC555B).U32(12);
    const std::string bytes(w.Get().begin(), w.Get().end());
    const std::string path = FDir.File("foreign.tif");
    testkit::WriteFileBytes(path, bytes);
    auto tif = Load(path);
    ASSERT_EQ(VarToStr(tif->FindTag(315)->Value()), "Old");
    SetArtist(tif.get(), "New");
    tif->UpdateTags();
    const std::string after = testkit::ReadFileBytes(path);
    ASSERT_GT(after.size(), bytes.size());
    EXPECT_EQ(after.substr(8, bytes.size() - 8), bytes.substr(8)) << "every old byte after the header stays";
    EXPECT_EQ(VarToStr(Load(path)->FindTag(315)->Value()), "New");
}

TEST_F(TifWriting, PhotoshopDocumentsChangeOnlyTheirResources) {
    const std::string path = Made("doc.psd", std::string("convert -size 32x24 gradient:red-blue %s && ") + kTags);
    const std::string before = testkit::RunTool("convert " + InQuotes(path) + "[0] rgb:- | md5sum");
    auto tif = Load(path);
    SetArtist(tif.get(), "Painter");
    tif->UpdateTags();
    EXPECT_EQ(testkit::RunTool("convert " + InQuotes(path) + "[0] rgb:- | md5sum"), before);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "Painter");
    EXPECT_EQ(Exiftool("-s3 -Keywords", path), "red, blue");
    EXPECT_EQ(Exiftool("-s3 -XMP-dc:Title", path), "Title X");
}

TEST_F(TifWriting, RefusedKindsAndReadOnlyFilesAreNotWritten) {
    const std::string jpeg = Made("ro.jpg", "convert -size 8x8 xc:white %s");
    std::filesystem::copy_file(jpeg, FDir.File("raw.crw"));
    for (const std::string& path : {jpeg, FDir.File("raw.crw")}) {
        const std::string before = testkit::ReadFileBytes(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        auto tif = Load(path);
        tif->UpdateTags();
        EXPECT_EQ(testkit::ReadFileBytes(path), before) << path;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    WriteToRegistry("", "AllowTIFWriting", Variant(false));
    ReadTifSettings();
    auto off = Load(jpeg);
    off->CreateExif();
    SetArtist(off.get(), "never");
    off->Save();
    EXPECT_EQ(Exiftool("-s3 -Artist", jpeg), "") << "writing switched off";
    EXPECT_FALSE(off->CanWriteTags(true));
    WriteToRegistry("", "AllowTIFWriting", Variant(true));
    ReadTifSettings();

    auto crw = MakeOwned<TTif>();
    crw->SetFileName(FDir.File("raw.crw"));
    crw->UpdateTags();
    EXPECT_EQ(crw->ExifIFD()->FindTag(36864), nullptr) << "nothing is prepared for a refused kind";
}

TEST_F(TifWriting, ACanonMakerNoteIsRebuiltWhereItLands) {
    const std::string path = Made("canon.jpg", "convert -size 64x48 xc:gray %s && exiftool -q -overwrite_original "
                                               "-Make=Canon '-Model=Canon EOS 5D' %s");
    const std::string model = "Canon EOS Test Model Name";
    {
        auto tif = Load(path);
        tif->MakerNotes()->SetCameraMake("Canon");
        tif->MakerNotes()->AddTag(6, tdfAsciiString)->SetValue(Variant(model));
        tif->MakerNotes()->AddTag(12, tdfUnsignedLong)->SetValue(Variant(4242));
        tif->ExifIFD()->AddTag(37500, tdfUndefined)->SetValue(Variant(std::string(8, '\0')));
        tif->UpdateTags();
    }
    EXPECT_EQ(Exiftool("-n -s3 -Canon:CanonImageType -Canon:SerialNumber", path), model + "\n4242");
    // Written again from its own reading, moved by a longer Artist: the values are found where they land.
    auto again = Load(path);
    EXPECT_EQ(VarToStr(again->MakerNotes()->FindTag(6)->Value()), model);
    SetArtist(again.get(), std::string(300, 'a'));
    again->UpdateTags();
    EXPECT_EQ(Exiftool("-n -s3 -Canon:CanonImageType -Canon:SerialNumber", path), model + "\n4242");
    EXPECT_EQ(Exiftool("-validate -warning -a -s3", path).find("MakerNote"), std::string::npos);
}

// Runs writes in child processes killed at random moments: the file is always the old or the new one.
TEST_F(TifWriting, AKilledWriteLeavesTheOldFileOrTheNewOne) {
    const std::string path = Made("kill.jpg", std::string("convert -size 800x600 plasma:fractal %s && ") + kTags);
    const std::string oldBytes = testkit::ReadFileBytes(path);
    auto write = [&] {
        auto tif = Load(path);
        SetArtist(tif.get(), "Killed or not");
        tif->UpdateTags();
    };
    write();
    const std::string newBytes = testkit::ReadFileBytes(path);
    ASSERT_NE(newBytes, oldBytes);

    testkit::WriteFileBytes(path, oldBytes);
    const auto started = std::chrono::steady_clock::now();
    write();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    std::mt19937 random(25);
    std::uniform_int_distribution<int64_t> moment(0, std::max<int64_t>(took.count(), 1000));
    int oldSeen = 0, newSeen = 0;
    for (int run = 0; run < 50; ++run) {
        testkit::WriteFileBytes(path, oldBytes);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            write();
            _exit(0);
        }
        usleep(static_cast<useconds_t>(moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = testkit::ReadFileBytes(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ": " << now.size() << " bytes";
        (now == oldBytes ? oldSeen : newSeen)++;
        std::filesystem::remove(path + ".~cvatemp~");
    }
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
}

} // namespace
} // namespace zf
