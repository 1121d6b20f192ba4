// Writing metadata back into files, checked with tools no one here wrote: the picture data of a JPEG stay
// (jpegtran), exiftool finds the new values and no fault, TIFF pixels stay (tiffcmp, decoded by ImageMagick),
// large colour profiles survive, foreign files are not cut, nothing the file held is lost (raw sub-images,
// other programs' blocks and segments, maker notes, comments), files that cannot be written whole keep their
// bytes, and a write killed at any moment or stopped by a file-size limit leaves the old file or the new one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <random>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/file_system.h"
#include "framework/stream_classes.h"
#include "helpers/settings_access.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

// Quotes a path for the shell. The path itself must not contain a single quote, which holds for
// the temporary folders and fixed names used here.
std::string InQuotes(const std::string& path) { return "'" + path + "'"; }

// The metadata unit with settings of the test's choice, kept in a private settings file.
class TifWriting : public ::testing::Test {
protected:
    // The order matters: the registry service comes first, then its file and the settings store,
    // and the metadata unit last, because it reads its settings through them.
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
        std::filesystem::create_directories(FConfig.Path() / "bin");
        InitRegistryService({FConfig.File("bin/zuffalo"), {}, FConfig.File("") + "/"});
        RegistryService()->SetRegistryFile(FConfig.File("settings.db"));
        InstallSettingsStore();
        InitTifUnit();
    }
    void TearDown() override {
        // The settings outlive the fixture, since they belong to the process. They are set back
        // while the store can still be written, and then everything ends in the reverse order of
        // SetUp.
        Settings(true, 0);
        DoneTifUnit();
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }
    // Writing the registry alone changes nothing for the unit, which works from the values read by
    // ReadTifSettings. With additive true and a limit of 0 TIFFs are written in place; with false
    // they are rewritten whole.
    static void Settings(bool additive, int limitMB) {
        WriteToRegistry("", "AllowAdditiveTIFWriting", Variant(additive));
        WriteToRegistry("", "AdditiveTIFWritingSwitchLimitMB", Variant(limitMB));
        ReadTifSettings();
    }
    // Reads the file as it is on disk now, so loading again after a write checks what was really
    // stored. The caller owns the container.
    Owned<TTif> Load(const std::string& path) {
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->Load(false, false);
        return tif;
    }
    // Changes the existing Artist (315) or adds one to the first directory. The container must
    // therefore have a directory already; a picture without metadata needs CreateExif first.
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
    // Error output is merged in, so a warning from exiftool makes a comparison fail and shows up
    // in the message. Trim drops the line end.
    static std::string Exiftool(const std::string& args, const std::string& path) {
        return Trim(testkit::RunTool("exiftool " + args + " " + InQuotes(path) + " 2>&1"));
    }
    // Makes a fixture by a shell command in which every %s stands for the quoted path, so several
    // tools can be chained on one file. The path must not contain %s itself, or the replacing loop
    // would find it again and never end.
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
        // Both signs are checked, the exit status and the scan line reports, because tag
        // differences also print text and are expected after a write.
        int status = -1;
        const std::string out = testkit::RunTool("tiffcmp " + InQuotes(a) + " " + InQuotes(b) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("Scanline"), std::string::npos) << out;
    }

    // The rewrite's temporaries ("~" names beside the file) in the test's folder; a killed write leaves one.
    int Temporaries() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(FDir.Path()))
            count += entry.path().filename().string().starts_with(".~");
        return count;
    }
    // A killed process cannot remove its temporary, so this clears the folder between runs and
    // keeps one run's leftovers out of the next.
    void RemoveTemporaries() {
        for (const auto& entry : std::filesystem::directory_iterator(FDir.Path()))
            if (entry.path().filename().string().starts_with(".~")) std::filesystem::remove(entry.path());
    }

    // Settings live in a folder of their own, so tests that count the entries of FDir or expect it
    // to be empty see only pictures and what the writes leave there.
    testkit::TempDir FConfig;
    testkit::TempDir FDir;
};

// Meant to follow a convert command, with Made filling in the path. It puts Exif, GPS, IPTC, XMP
// and a JPEG comment into one file. The Artist starts as Old, the value the tests replace;
// -overwrite_original keeps exiftool from leaving a backup in the folder.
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
    // With -copy none jpegtran drops the metadata segments, so the checksum depends on the picture
    // data alone and must be the same after the write.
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
    // Neither ExifVersion nor Software is among the values given to exiftool above or changed by
    // SetArtist; UpdateTags sets them itself.
    EXPECT_EQ(Exiftool("-s3 -ExifVersion", path), "0221");
    EXPECT_NE(Exiftool("-s3 -Software", path).find(" Version "), std::string::npos);
    EXPECT_EQ(Exiftool("-validate -warning -a -s3", path), "OK");
    EXPECT_EQ(Temporaries(), 0);

    // A second write leaves one segment of each kind.
    tif->UpdateTags();
    // Counts the segment lines of exiftool's listing: two APP1 (Exif and XMP), one APP13 and one
    // comment make 4. A write that added segments without removing the old ones would give more.
    const std::string segments = testkit::RunTool("exiftool -v3 " + InQuotes(path) + " | grep -c 'JPEG APP1\\|JPEG APP13\\|JPEG COM'");
    EXPECT_EQ(Trim(segments), "4") << "Exif, XMP, Photoshop and comment";
}

// Other subsystems reach a file's metadata through the file system, which the unit's start equips.
TEST_F(TifWriting, TheFileSystemCarriesAFilesMetadataInAStreamWhileTheUnitRuns) {
    const std::string path = Made("carried.jpg", std::string("convert -size 64x48 xc:gray %s && ") + kTags);
    ASSERT_TRUE(FileMetadataAvailable());
    TMemoryStream loaded;
    ActiveFileSystem()->WideLoadMetadataToStream(path, &loaded);
    // Loading leaves the position behind the data, so the stream is rewound before the container
    // reads from it.
    loaded.SetPosition(0);
    auto tif = MakeOwned<TTif>();
    tif->LoadFromStream(&loaded);
    ASSERT_NE(tif->FindTag(315, 1), nullptr);
    EXPECT_EQ(tif->FindTag(315, 1)->Value().AsString(), "Old");

    SetArtist(tif.get(), "Carried");
    TMemoryStream changed;
    tif->SaveToStream(&changed);
    // The stream is handed over as SaveToStream left it, without a rewind. Only the Artist was
    // changed, so the keywords, orientation and ISO checked below must come through the round trip
    // untouched.
    ActiveFileSystem()->WideSaveMetadataFromStream(path, &changed);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "Carried");
    EXPECT_EQ(Exiftool("-s3 -Keywords", path), "red, blue");
    EXPECT_EQ(Exiftool("-s3 -n -Orientation -ISO", path), "6\n400");

    // Ending the unit takes its hooks out of the file system again: the query answers false and a
    // load throws instead of returning an empty stream.
    DoneTifUnit();
    EXPECT_FALSE(FileMetadataAvailable());
    TMemoryStream none;
    EXPECT_THROW(ActiveFileSystem()->WideLoadMetadataToStream(path, &none), Exception);
    // TearDown ends the unit once more, so it is started again here to keep starts and ends in
    // pairs.
    InitTifUnit();
}

TEST_F(TifWriting, ALargeColourProfileSurvivesByteForByteInChunkOrder) {
    const std::string icc = FDir.File("big.icc");
    // The link profile with a 25-point grid is larger than one JPEG segment can hold, so it must
    // be split over several APP2 segments.
    testkit::MustRunTool("linkicc -o " + InQuotes(icc) + " -n 25 '*sRGB' '*Lab' >/dev/null 2>&1");
    const std::string path =
        Made("icc.jpg", "convert -size 64x64 xc:white %s && exiftool -q -overwrite_original '-ICC_Profile<=" + icc +
                            "' -Artist=Old %s");
    auto tif = Load(path);
    SetArtist(tif.get(), "New");
    tif->UpdateTags();
    testkit::MustRunTool("exiftool -b -ICC_Profile " + InQuotes(path) + " > " + InQuotes(FDir.File("out.icc")));
    const std::string original = testkit::ReadFileBytes(icc);
    // Guards the fixture: a profile that fits into one segment would let the order checks below
    // pass without testing anything.
    ASSERT_GT(original.size(), 65536u);
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("out.icc")), original);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "New");
    // The chunks stand in sequence order, which exiv2 needs to read the profile at all.
    const std::string bytes = testkit::ReadFileBytes(path);
    // The marker text is built with an explicit length of 12 so that its closing zero byte is part
    // of the search. The byte right behind it is the chunk number, which counts from 1.
    std::vector<int> sequence;
    for (size_t at = bytes.find(std::string("ICC_PROFILE\0", 12)); at != std::string::npos;
         at = bytes.find(std::string("ICC_PROFILE\0", 12), at + 1))
        sequence.push_back(static_cast<uint8_t>(bytes[at + 12]));
    ASSERT_GE(sequence.size(), 2u);
    for (size_t i = 0; i < sequence.size(); ++i) EXPECT_EQ(sequence[i], static_cast<int>(i + 1));
    // exiv2 writes the profile it extracts beside the picture as icc.icc, which gives a second
    // reader's view of the same bytes.
    testkit::MustRunTool("cd " + InQuotes(FDir.File("")) + " && exiv2 -q -eC extract icc.jpg");
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("icc.icc")), original);
}

TEST_F(TifWriting, TiffsKeepTheirPixelsRewrittenOrWrittenInPlace) {
    const std::string made = std::string("convert -size 64x48 gradient:red-blue -endian ENDIAN %s && ") + kTags;
    for (const char* endian : {"LSB", "MSB"}) {
        SCOPED_TRACE(endian);
        // The endian word is replaced in a copy of the command, so the pattern is still there for
        // the second byte order.
        const std::string original = Made(std::string("orig") + endian + ".tif",
                                           std::string(made).replace(made.find("ENDIAN"), 6, endian));
        const std::string copy = FDir.File(std::string("copy") + endian + ".tif");

        Settings(false, 0);
        // Each way of writing starts from a fresh copy of the original, so the in-place case does
        // not build on the rewritten file.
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
        // An in-place write leaves the old bytes where they are and appends its directories, so
        // the first one must make the file longer.
        EXPECT_GT(firstSize, std::filesystem::file_size(original));
        ExpectSamePixels(original, copy);
        EXPECT_EQ(Exiftool("-s3 -Artist", copy), "In place");
        // Again and again: the room of earlier blocks is reused, so the file never holds more than three.
        const auto block = firstSize - std::filesystem::file_size(original);
        for (int again = 0; again < 6; ++again) {
            // Nothing is changed between load and write, so each round writes a block of about the
            // same size. If old blocks were not reused, the file would pass the bound after a few
            // rounds.
            Load(copy)->UpdateTags();
            EXPECT_LE(std::filesystem::file_size(copy), firstSize + 2 * block + 64) << again;
        }
        EXPECT_EQ(Exiftool("-s3 -Artist", copy), "In place");
        ExpectSamePixels(original, copy);
    }
}

TEST_F(TifWriting, AForeignTiffEndingInTrailerLikeBytesIsNotCut) {
    // Image data first, the directory behind it, then eight bytes that read like a trailer recording a
    // length inside the image data.
    metatest::ByteWriter w(false);
    // The layout is fixed by hand: 8 header bytes, 8 bytes of image data at 8, the directory at
    // 16. With three entries it takes 2 + 36 + 4 = 42 bytes and ends at 58.
    w.Text("II").U16(42).U32(16);
    w.U32(0x11223344).U32(0x55667788);
    w.U16(3).Entry(273, 4, 1, 8).Entry(279, 4, 1, 8).Entry(315, 2, 4, 0x00646C4F).U32(0);
    // The last eight bytes take the place of a trailer whose recorded length is 12. Believing it
    // would cut the file back to 12 bytes, in the middle of the image data at 8 to 15.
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
    // Only the first eight bytes may differ, since the header has to point at the new directory;
    // everything else must still be at its old place.
    EXPECT_EQ(after.substr(8, bytes.size() - 8), bytes.substr(8)) << "every old byte after the header stays";
    EXPECT_EQ(VarToStr(Load(path)->FindTag(315)->Value()), "New");
}

TEST_F(TifWriting, PhotoshopDocumentsChangeOnlyTheirResources) {
    const std::string path = Made("doc.psd", std::string("convert -size 32x24 gradient:red-blue %s && ") + kTags);
    // The index [0] picks the document's merged picture. Its checksum shows that the write stayed
    // within the resources and left the image data alone.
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
    // A JPEG under a .crw name: the kind is refused by the file name, whatever the content is.
    std::filesystem::copy_file(jpeg, FDir.File("raw.crw"));
    for (const std::string& path : {jpeg, FDir.File("raw.crw")}) {
        const std::string before = testkit::ReadFileBytes(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        auto tif = Load(path);
        tif->UpdateTags();
        EXPECT_EQ(testkit::ReadFileBytes(path), before) << path;
        // The rights are given back because both files are used again below, where something other
        // than the file mode must stop the write.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    WriteToRegistry("", "AllowTIFWriting", Variant(false));
    ReadTifSettings();
    auto off = Load(jpeg);
    // The plain picture has no directory yet, and SetArtist needs one to put its tag in.
    off->CreateExif();
    SetArtist(off.get(), "never");
    off->Save();
    EXPECT_EQ(Exiftool("-s3 -Artist", jpeg), "") << "writing switched off";
    EXPECT_FALSE(off->CanWriteTags(true));
    // Settings() in TearDown does not touch this switch, so it is turned on again here. The next
    // check also needs it on, so that the refusal comes from the file's kind alone.
    WriteToRegistry("", "AllowTIFWriting", Variant(true));
    ReadTifSettings();

    auto crw = MakeOwned<TTif>();
    crw->SetFileName(FDir.File("raw.crw"));
    crw->UpdateTags();
    // Preparing a write would have added an ExifVersion (36864). Its absence shows that UpdateTags
    // gave up before changing the container.
    EXPECT_EQ(crw->ExifIFD()->FindTag(36864), nullptr) << "nothing is prepared for a refused kind";
}

TEST_F(TifWriting, ACanonMakerNoteIsRebuiltWhereItLands) {
    const std::string path = Made("canon.jpg", "convert -size 64x48 xc:gray %s && exiftool -q -overwrite_original "
                                               "-Make=Canon '-Model=Canon EOS 5D' %s");
    const std::string model = "Canon EOS Test Model Name";
    {
        auto tif = Load(path);
        // The picture has no maker note to read the make from, so it is set by hand and the tags
        // added next are taken as Canon's.
        tif->MakerNotes()->SetCameraMake("Canon");
        tif->MakerNotes()->AddTag(6, tdfAsciiString)->SetValue(Variant(model));
        tif->MakerNotes()->AddTag(12, tdfUnsignedLong)->SetValue(Variant(4242));
        // The raw block is only a placeholder of eight zero bytes. UpdateTags builds the real one
        // from the MakerNotes directory, as exiftool's reading below confirms.
        tif->ExifIFD()->AddTag(37500, tdfUndefined)->SetValue(Variant(std::string(8, '\0')));
        tif->UpdateTags();
    }
    EXPECT_EQ(Exiftool("-n -s3 -Canon:CanonImageType -Canon:SerialNumber", path), model + "\n4242");
    // Written again from its own reading, moved by a longer Artist: the values are found where they land.
    auto again = Load(path);
    EXPECT_EQ(VarToStr(again->MakerNotes()->FindTag(6)->Value()), model);
    // Canon's maker note stores offsets counted from the TIFF header, so a copy moved by 300 extra
    // bytes reads correctly only if they are recalculated for the new place.
    SetArtist(again.get(), std::string(300, 'a'));
    again->UpdateTags();
    EXPECT_EQ(Exiftool("-n -s3 -Canon:CanonImageType -Canon:SerialNumber", path), model + "\n4242");
    // Only complaints about the maker note count here; the fixture was not made to pass the whole
    // validation.
    EXPECT_EQ(Exiftool("-validate -warning -a -s3", path).find("MakerNote"), std::string::npos);
}

// Runs writes in child processes killed at random moments: the file is always the old or the new one.
TEST_F(TifWriting, AKilledWriteLeavesTheOldFileOrTheNewOne) {
    const std::string path = Made("kill.jpg", std::string("convert -size 800x600 plasma:fractal %s && ") + kTags);
    const std::string oldBytes = testkit::ReadFileBytes(path);
    // The child processes run exactly this write too, so the bytes it leaves are the only new
    // state a killed run may show.
    auto write = [&] {
        auto tif = Load(path);
        SetArtist(tif.get(), "Killed or not");
        tif->UpdateTags();
    };
    // The result serves as the reference for every later run. This needs a write that is
    // repeatable: the same old bytes and the same Artist must give the same file each time.
    write();
    const std::string newBytes = testkit::ReadFileBytes(path);
    ASSERT_NE(newBytes, oldBytes);

    // The old bytes are put back first, so the timed write does the same work as the killed ones.
    testkit::WriteFileBytes(path, oldBytes);
    const auto started = std::chrono::steady_clock::now();
    write();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    // The fixed seed repeats the same series of delays in every test run. They are spread over the
    // measured time of a whole write, but at least 1000 microseconds, so a very fast write still
    // gets a range.
    std::mt19937 random(25);
    std::uniform_int_distribution<int64_t> moment(0, std::max<int64_t>(took.count(), 1000));
    int oldSeen = 0, newSeen = 0;
    for (int run = 0; run < 50; ++run) {
        testkit::WriteFileBytes(path, oldBytes);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            write();
            // _exit skips destructors and exit handlers. The child holds copies of the parent's
            // fixture, and a normal exit could remove the parent's temporary folders or close its
            // settings.
            _exit(0);
        }
        usleep(static_cast<useconds_t>(moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is read; this also collects its entry from the
        // process table. The status is not checked, as both a kill and a normal end are fine.
        waitpid(child, &status, 0);
        const std::string now = testkit::ReadFileBytes(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ": " << now.size() << " bytes";
        (now == oldBytes ? oldSeen : newSeen)++;
        RemoveTemporaries();
    }
    // The counts are reported and not asserted, because the timing decides how many runs ended
    // before the new file was in place.
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
}

// --- data that writes must not lose ------------------------------------------------------------------

// Pixels as decoded by ImageMagick (the first picture of a TIFF, whatever the file is named).
std::string DecodedTiff(const std::string& path) {
    return testkit::RunTool("convert " + InQuotes("tiff:" + path + "[0]") + " rgba:- | md5sum");
}

std::string ToText(const metatest::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A little-endian TIFF of an 8×4 grey picture in two strips (LONG offsets, SHORT counts: legal TIFF),
// Artist "Old". stripAt moves the second strip (past the end for a damaged file).
std::string MixedStripTiff(uint32_t secondStripAt = 0) {
    metatest::ByteWriter w(false);
    // Offsets used below: header to 8, entry count to 10, ten entries to 130, the next-directory
    // pointer to 134, the array of two strip offsets to 142. Each strip is 8 pixels by 2 rows, 16
    // bytes, so they start at 142 and 158 and the file ends at 174.
    w.Text("II").U16(42).U32(8);
    w.U16(10);
    w.Entry(256, 3, 1, 8).Entry(257, 3, 1, 4).Entry(258, 3, 1, 8).Entry(259, 3, 1, 1).Entry(262, 3, 1, 1);
    w.Entry(273, 4, 2, 134).Entry(277, 3, 1, 1).Entry(278, 3, 1, 2);
    w.EntryBytes(279, 3, 2, {16, 0, 16, 0}).EntryBytes(315, 2, 4, {'O', 'l', 'd', 0});
    w.U32(0);
    // 0 selects the real place, 158. Any other value goes into the file as given, so 5000 points
    // far behind the 174 bytes.
    w.U32(142).U32(secondStripAt ? secondStripAt : 158);
    for (int i = 0; i < 32; ++i) w.U8(static_cast<uint32_t>(i * 8));
    return ToText(w.Get());
}

// The same with a second directory whose entry count runs far past the end: it cannot be read whole.
std::string BrokenChain() {
    std::string bytes = MixedStripTiff();
    const uint32_t next = static_cast<uint32_t>(bytes.size());
    // The four bytes at 130 are the next-directory pointer. They get the old file size, 174,
    // little-endian, which is where the two bytes FF FF are appended: a directory claiming 65535
    // entries with nothing behind it.
    for (int k = 0; k < 4; ++k) bytes[130 + k] = static_cast<char>(next >> (8 * k));
    return bytes + "\xFF\xFF";
}

// A DNG-like TIFF: IFD0 a 4×4 preview (NewSubfileType 1), its SubIFDs entry pointing at the 8×8 raw image.
const std::string RawPattern = [] {
    std::string bytes;
    // The values run from 1 to 190 in steps of 3, so all 64 bytes differ and a shifted or partly
    // overwritten strip cannot match by chance.
    for (int i = 0; i < 64; ++i) bytes += static_cast<char>(i * 3 + 1);
    return bytes;
}();
std::string RawTiff() {
    metatest::ByteWriter w(false);
    // Offsets used below: 14 entries end at 178 and the next-directory pointer at 182, where the
    // 16 preview bytes start. The sub-directory follows at 198; with ten entries it takes 126
    // bytes, so the raw strip is at 324 and the file ends at 388. Adding or removing an entry
    // means recalculating 182, 198 and 324.
    w.Text("II").U16(42).U32(8);
    w.U16(14);
    w.Entry(254, 4, 1, 1).Entry(256, 3, 1, 4).Entry(257, 3, 1, 4).Entry(258, 3, 1, 8).Entry(259, 3, 1, 1);
    w.Entry(262, 3, 1, 1).EntryBytes(271, 2, 4, {'C', 'a', 'm', 0}).Entry(273, 4, 1, 182).Entry(277, 3, 1, 1);
    w.Entry(278, 3, 1, 4).Entry(279, 4, 1, 16).EntryBytes(315, 2, 4, {'O', 'l', 'd', 0}).Entry(330, 4, 1, 198);
    w.EntryBytes(50706, 1, 4, {1, 4, 0, 0});
    w.U32(0);
    for (int i = 0; i < 16; ++i) w.U8(static_cast<uint32_t>(255 - i * 16));
    w.U16(10);
    w.Entry(254, 4, 1, 0).Entry(256, 3, 1, 8).Entry(257, 3, 1, 8).Entry(258, 3, 1, 8).Entry(259, 3, 1, 1);
    w.Entry(262, 3, 1, 1).Entry(273, 4, 1, 324).Entry(277, 3, 1, 1).Entry(278, 3, 1, 8).Entry(279, 4, 1, 64);
    w.U32(0);
    w.Text(RawPattern);
    return ToText(w.Get());
}

TEST_F(TifWriting, ARawSubImageSurvivesInPlaceAndRewrittenWrites) {
    // Named .dng the file is written in place, named .tif it is rewritten whole.
    for (const char* name : {"raw.dng", "raw.tif"}) {
        SCOPED_TRACE(name);
        // Rewriting is asked for in both cases. The .dng is written in place all the same, so for
        // this kind the setting does not decide.
        Settings(false, 0);
        const std::string path = FDir.File(name);
        testkit::WriteFileBytes(path, RawTiff());
        const std::string preview = DecodedTiff(path);
        auto tif = Load(path);
        // The sub-directory has to be found on reading, since a write can only carry over what the
        // container knows of.
        ASSERT_EQ(tif->IFDs()->Items(0)->SubIFDs()->Count(), 1);
        SetArtist(tif.get(), "New");
        tif->UpdateTags();
        EXPECT_EQ(tif->InPlaceWrite(), std::string(name) == "raw.dng");

        int status = -1;
        const std::string info = testkit::RunTool("tiffinfo " + InQuotes(path) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << info;
        EXPECT_NE(info.find("SubIFD"), std::string::npos) << info;
        // The values come in the order asked: 8 by 8 and subfile type 0 for the raw image, and
        // type 1 for the preview in the first directory. A swapped pair of directories would show
        // here.
        EXPECT_EQ(Exiftool("-s3 -n -SubIFD:ImageWidth -SubIFD:ImageHeight -SubIFD:SubfileType -IFD0:SubfileType",
                           path),
                  "8\n8\n0\n1");
        // A rewrite may move the strip, so its offset is read from the written file and the 64
        // bytes are compared at that place.
        const std::string at = Exiftool("-s3 -n -SubIFD:StripOffsets", path);
        ASSERT_FALSE(at.empty());
        EXPECT_EQ(testkit::ReadFileBytes(path).substr(std::stoul(at), 64), RawPattern) << "the raw image's bytes";
        EXPECT_EQ(DecodedTiff(path), preview);
        EXPECT_EQ(Exiftool("-s3 -Artist", path), "New");
        // A second write finds the sub-directory again.
        auto again = Load(path);
        ASSERT_EQ(again->IFDs()->Items(0)->SubIFDs()->Count(), 1);
        SetArtist(again.get(), "Newer");
        again->UpdateTags();
        EXPECT_EQ(Exiftool("-s3 -n -SubIFD:ImageWidth -Artist", path), "8\nNewer");
    }
}

TEST_F(TifWriting, ImageDataIsCarriedByContentAndIncompleteFilesAreNotRewritten) {
    Settings(false, 0);
    const std::string gradient = Made("gradient.tif", "convert -size 40x30 gradient:red-blue %s");
    const std::string bigTiff = FDir.File("big.tif");
    // The option -8 makes tiffcp write BigTIFF, whose 64-bit offsets differ from the classic
    // layout. Such a file must be refused under both names.
    testkit::MustRunTool("tiffcp -8 " + InQuotes(gradient) + " " + InQuotes(bigTiff));
    const struct {
        const char* Name;
        std::string Bytes;
        bool Written;
    } cases[] = {
        {"mixed.tif", MixedStripTiff(), true},
        {"tiff-named.jpg", testkit::ReadFileBytes(gradient), true},
        {"damaged.tif", MixedStripTiff(5000), false},
        {"badchain.dng", BrokenChain(), false},
        {"bigtiff.tif", testkit::ReadFileBytes(bigTiff), false},
        {"bigtiff.dng", testkit::ReadFileBytes(bigTiff), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = FDir.File(c.Name);
        testkit::WriteFileBytes(path, c.Bytes);
        // Taken before the write as the reference. The decoder is told the format, so the TIFF
        // with a .jpg name is read by its content too.
        const std::string pixels = DecodedTiff(path);
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->Load(true, false);
        // A file that could not be read may have no directory, and SetArtist needs one. UpdateTags
        // must throw for such a file even without a change.
        if (tif->HasExif()) SetArtist(tif.get(), "New");
        if (c.Written) {
            tif->UpdateTags();
            EXPECT_EQ(DecodedTiff(path), pixels);
            EXPECT_EQ(Exiftool("-s3 -Artist", path), "New");
            int status = -1;
            // With -D tiffinfo also reads the image data, so strips with wrong offsets or lengths
            // make it fail, not just a broken directory.
            testkit::RunTool("tiffinfo -D " + InQuotes(path) + " >/dev/null 2>&1", &status);
            EXPECT_EQ(status, 0);
        } else {
            // A refusal has to be loud and leave no trace: an exception, the old bytes and no
            // temporary beside the file.
            EXPECT_THROW(tif->UpdateTags(), Exception);
            EXPECT_EQ(testkit::ReadFileBytes(path), c.Bytes) << "left byte for byte";
            EXPECT_EQ(Temporaries(), 0);
        }
    }
}

TEST_F(TifWriting, PhotoshopBlocksOfOtherSignaturesStayByteForByte) {
    const std::string path = Made("doc.psd", std::string("convert -size 32x24 gradient:red-blue %s && ") + kTags);
    std::string bytes = testkit::ReadFileBytes(path);
    // Reads a big-endian number from the document's current bytes. The casts to uint8_t keep bytes
    // of 0x80 and above from being extended as negative numbers.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
               (static_cast<uint8_t>(bytes[at + 1]) << 16) | (static_cast<uint8_t>(bytes[at + 2]) << 8) |
               static_cast<uint8_t>(bytes[at + 3]);
    };
    // The document header takes 26 bytes. The colour mode section follows with its own four-byte
    // length, and behind it stands the length of the resource section.
    const size_t sectionAt = 26 + 4 + be32(26);
    const uint32_t length = be32(sectionAt);
    // A block signed "MeSa" and a resource behind it, at the end of the resource section.
    const std::string foreign = std::string("MeSa\x0F\xA0\0\0\0\0\0\x06" "abcdef", 18) +
                                std::string("8BIM\x27\x10\0\0\0\0\0\x04" "wxyz", 16);
    // The two blocks go in right behind the last existing resource: 18 bytes for the foreign one
    // (signature 4, number 2, empty name 2, length 4, data 6) and 16 for the other. The literals
    // above are split after \x06 because the letters a to f would otherwise be read as more hex
    // digits.
    bytes.insert(sectionAt + 4 + length, foreign);
    // The section's length has to grow by the same 34 bytes, written big-endian, or readers would
    // look for the next section in the middle of the new blocks.
    const uint32_t grown = length + static_cast<uint32_t>(foreign.size());
    for (int k = 0; k < 4; ++k) bytes[sectionAt + k] = static_cast<char>(grown >> (24 - 8 * k));
    testkit::WriteFileBytes(path, bytes);
    const std::string pixels = testkit::RunTool("convert " + InQuotes(path) + "[0] rgba:- | md5sum");

    auto tif = Load(path);
    SetArtist(tif.get(), "Painter");
    tif->UpdateTags();
    const std::string after = testkit::ReadFileBytes(path);
    // The two blocks are searched as one string, so they must keep their bytes and also stay next
    // to each other in the same order.
    EXPECT_NE(after.find(foreign), std::string::npos) << "the unread blocks stay in the section";
    EXPECT_EQ(testkit::RunTool("convert " + InQuotes(path) + "[0] rgba:- | md5sum"), pixels);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "Painter");
    EXPECT_EQ(Exiftool("-s3 -Keywords", path), "red, blue");
}

TEST_F(TifWriting, SegmentsOfTheFullLengthAreKept) {
    // exiftool splits a large XMP packet: the extended part goes into segments of length 65535.
    const std::string text(150000, 'w');
    testkit::WriteFileBytes(FDir.File("description.txt"), text);
    const std::string path = Made("xmp.jpg", "convert -size 16x16 xc:white %s && exiftool -q -overwrite_original "
                                             "-Artist=Old '-XMP-dc:Description<=" + FDir.File("description.txt") +
                                                 "' %s");
    // A segment's length counts its own two bytes, so 65535 there means 65533 bytes of data; the
    // pattern accepts either form of listing. The same command runs before and after the write.
    const std::string segments = "exiftool -v3 " + InQuotes(path) + " | grep -c 'APP1, length 65535\\|65533 bytes'";
    const std::string full = Trim(testkit::RunTool(segments));
    // Guards the fixture: without at least one segment of full length the comparison below would
    // prove nothing.
    ASSERT_NE(full, "0");
    auto tif = Load(path);
    SetArtist(tif.get(), "New");
    tif->UpdateTags();
    EXPECT_EQ(Trim(testkit::RunTool(segments)), full);
    // The description is spread over several segments, so getting all 150000 characters back shows
    // that the parts still fit together.
    EXPECT_EQ(Exiftool("-s3 -XMP-dc:Description", path), text);
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "New");
}

// A Sony maker note in a big-endian EXIF block: its directory's offsets count from the TIFF header.
metatest::Bytes SonyExif(const std::string& artist) {
    metatest::TiffBuilder b(true);
    metatest::ByteWriter note(true);
    // Twelve bytes of maker header stand before the directory, so every position inside the note
    // is counted from here plus 12.
    note.Text(std::string("SONY DSC \0\0\0", 12));
    // Placed by the builder behind the EXIF directory's entries; patched below once its offset is known.
    note.U16(2).Entry(0xB001, 3, 1, 0x01230000).Entry(0xB020, 2, 10, 0).U32(0).Text(std::string("Landscape\0", 10));
    // The first directory holds the Artist in front of the Exif directory with the note, so a
    // longer Artist pushes the note to a new offset.
    b.Dir({b.Ascii(271, "SONY"), b.Ascii(272, "DSC-TEST"), b.Ascii(315, artist), b.Pointer(34665, 1)}, true);
    b.Dir({b.Undefined(36864, {'0', '2', '3', '0'}), b.Undefined(37500, note.Get())}, false);
    metatest::Bytes tiff = b.Build();
    const std::string view(tiff.begin(), tiff.end());
    const size_t noteAt = view.find("SONY DSC ");
    // The text starts behind the header (12), the entry count (2), two entries (24) and the next
    // pointer (4), so 42 bytes into the note. A position in this buffer is at the same time an
    // offset from the TIFF header, because the buffer starts with it.
    const uint32_t value = static_cast<uint32_t>(noteAt + 12 + 2 + 24 + 4);
    // Skips the header, the count and the first entry, then the 8 bytes of number, type and count
    // in the second entry, which ends at its value field, 34 bytes into the note.
    const size_t field = noteAt + 12 + 2 + 12 + 8;
    // Written highest byte first, in the byte order of the whole block.
    for (int k = 0; k < 4; ++k) tiff[field + k] = static_cast<uint8_t>(value >> (24 - 8 * k));
    return tiff;
}

TEST_F(TifWriting, AMovedMakerNoteKeepsItsOffsetsAndByteOrder) {
    metatest::Bytes segment = metatest::BytesOf(std::string("Exif\0\0", 6));
    const metatest::Bytes tiff = SonyExif("Old");
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const std::string path = FDir.File("sony.jpg");
    testkit::MustRunTool("convert -size 16x16 xc:gray " + InQuotes(path));
    std::string jpeg = testkit::ReadFileBytes(path);
    std::string app1 = "\xFF\xE1";
    // The segment length is big-endian and includes its own two bytes, but not the marker FF E1.
    app1 += static_cast<char>((segment.size() + 2) >> 8);
    app1 += static_cast<char>((segment.size() + 2) & 0xFF);
    // Position 2 is right behind the start-of-image marker, so the Exif segment becomes the first
    // one in the file.
    jpeg.insert(2, app1 + ToText(segment));
    testkit::WriteFileBytes(path, jpeg);
    // Both readers must find the text before the write; otherwise a failure afterwards could be
    // the fixture's and not the write's.
    ASSERT_EQ(Exiftool("-s3 -Sony:CreativeStyle", path), "Landscape");
    ASSERT_EQ(Trim(testkit::RunTool("exiv2 -q -Pt -K Exif.Sony1.ColorReproduction " + InQuotes(path) + " 2>&1")),
              "Landscape");

    auto tif = Load(path);
    SetArtist(tif.get(), std::string(300, 'a')); // everything behind IFD0 moves
    tif->UpdateTags();
    // Changing the byte order would also require turning every number inside the maker note, so
    // the block must stay big-endian.
    EXPECT_EQ(Exiftool("-s3 -ExifByteOrder", path), "Big-endian (Motorola, MM)");
    EXPECT_EQ(Exiftool("-s3 -Sony:CreativeStyle", path), "Landscape");
    EXPECT_EQ(Trim(testkit::RunTool("exiv2 -q -Pt -K Exif.Sony1.ColorReproduction " + InQuotes(path) + " 2>&1")),
              "Landscape");
    EXPECT_EQ(Exiftool("-validate -warning -a -s3", path).find("MakerNote"), std::string::npos);
}

TEST_F(TifWriting, UserCommentsKeepKindAndTextAndIptcItsRecordVersions) {
    // The accented letters, given as UTF-8 bytes, do not fit into ASCII, so the comment has to be
    // stored in the Unicode form. Its 16-bit characters depend on the byte order, which is why
    // both orders are tried.
    const std::string comment = "Caf\xC3\xA9 \xC3\xBC";
    for (const char* order : {"MM", "II"}) {
        SCOPED_TRACE(order);
        const std::string path =
            Made(std::string("uc") + order + ".jpg",
                 "convert -size 16x16 xc:white %s && exiftool -q -overwrite_original -ExifByteOrder=" +
                     std::string(order) + " -Artist=Old '-UserComment=" + comment + "' -IPTC:Keywords=k %s");
        auto tif = Load(path);
        // The reader returns the text as UTF-8 without the eight bytes that name the character set
        // in front of it.
        EXPECT_EQ(tif->TagValue(37510), comment);
        SetArtist(tif.get(), "New");
        tif->UpdateTags();
        EXPECT_EQ(Exiftool("-s3 -UserComment", path), comment);
        const std::string exiv2 = testkit::RunTool("exiv2 -q -pv -K Exif.Photo.UserComment " + InQuotes(path));
        // The field must keep the type Undefined; stored as plain ASCII the text might still be
        // printed, but the kind would be lost.
        EXPECT_NE(exiv2.find("Undefined"), std::string::npos) << exiv2;
        EXPECT_NE(exiv2.find(comment), std::string::npos) << exiv2;
        // The version of the application record has to survive next to the keywords; a write that
        // rebuilt the record from the keywords alone would drop it.
        EXPECT_EQ(Exiftool("-s3 -ApplicationRecordVersion -Keywords", path), "4\nk");
    }
    // The counterpart: a picture without a user comment must not gain an empty one from the write.
    const std::string bare = Made("bare.jpg", "convert -size 16x16 xc:white %s && exiftool -q -overwrite_original "
                                              "-Artist=Old %s");
    auto tif = Load(bare);
    SetArtist(tif.get(), "New");
    tif->UpdateTags();
    EXPECT_EQ(Exiftool("-s3 -UserComment", bare), "") << "none is added";
}

TEST_F(TifWriting, AWriteGoesThroughALinkAndKeepsTheMode) {
    const std::string target = Made("target.jpg", "convert -size 16x16 xc:white %s && exiftool -q "
                                                  "-overwrite_original -Artist=Old %s");
    // The mode is 0640, chosen so that a new file with the usual default rights would differ from
    // it.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    const std::string link = FDir.File("link.jpg");
    std::filesystem::create_symlink(target, link);
    auto tif = Load(link);
    SetArtist(tif.get(), "New");
    tif->UpdateTags();
    // Replacing the file at the given path would turn the link into a plain file and leave the
    // target old. So the link must still be one, and the new Artist must be in the target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Exiftool("-s3 -Artist", target), "New");
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(Temporaries(), 0);
}

// --- the write contract ------------------------------------------------------------------------------

TEST_F(TifWriting, TheMetadataRewriteKeepsTheWriteContract) {
    // Rewritten whole (JPEG, classic TIFF) and written in place (a TIFF over the switch limit). The in-place
    // write appends its directories and points the header at them last: cut short it leaves the old
    // directories readable but not the old bytes (InterruptedWrites checks it), so the cut cases pass it over.
    const struct {
        const char* Name;
        const char* Make;
        bool InPlace;
    } cases[] = {
        {"picture.jpg", "convert -size 300x200 plasma:fractal -seed 2 %s", false},
        {"picture.tif", "convert -size 300x200 plasma:fractal -seed 2 -compress none %s", false},
        {"in-place.tif", "convert -size 300x200 plasma:fractal -seed 2 -compress none %s", true},
    };
    for (const auto& c : cases) {
        // The limit is 0 in each case, so the additive flag alone decides whether the TIFF is
        // rewritten or written in place.
        Settings(c.InPlace, 0);
        testkit::TWriterUnderTest writer;
        writer.Name = std::string("TTif::UpdateTags into ") + c.Name;
        writer.TargetName = c.Name;
        // Called with the path the contract check chooses, so the picture is made by the same kind
        // of %s replacement as in Made, but outside this fixture's folder naming. The fixed plasma
        // seed gives the same picture each time.
        writer.MakeOld = [&](const std::string& path) {
            std::string line = std::string(c.Make) + " && exiftool -q -overwrite_original -Artist=Old %s";
            for (size_t at = line.find("%s"); at != std::string::npos; at = line.find("%s", at))
                line.replace(at, 2, InQuotes(path));
            testkit::MustRunTool(line + " 2>&1");
        };
        // Hands back the result of UpdateTags, so the check learns from the writer itself whether
        // it claims success.
        writer.Write = [&](const std::string& target) {
            auto tif = Load(target);
            SetArtist(tif.get(), "New");
            return tif->UpdateTags();
        };
        // An empty answer means the file reads well; any other text is the complaint. Three
        // readers have to agree on the new Artist, beginning with our own, so that a file only we
        // can read does not pass.
        writer.ReadBack = [&](const std::string& file) -> std::string {
            if (Load(file)->FindTag(315, 1) == nullptr) return "our reader finds no Artist";
            const std::string exiv2 = testkit::RunTool("exiv2 -q -K Exif.Image.Artist -Pv " + InQuotes(file) + " 2>&1");
            if (Trim(exiv2) != "New") return "exiv2 reads " + exiv2;
            return Exiftool("-s3 -Artist", file) == "New" ? "" : "exiftool reads " + Exiftool("-s3 -Artist", file);
        };
        std::vector<testkit::TWriteCase> skip;
        if (c.InPlace) skip = {testkit::TWriteCase::FailsPartWay, testkit::TWriteCase::KilledPartWay};
        testkit::ExpectWriteContract(writer, skip);
    }
}

TEST_F(TifWriting, ALinkPlantedWhereTheTemporaryWentIsNeverFollowed) {
    // The rewrite's temporary once had a fixed name beside the picture: a link planted there made the write
    // go into the link's file, and the rename put the link in the picture's place.
    const std::string path = Made("shot.jpg", "convert -size 64x64 xc:white %s && exiftool -q -overwrite_original "
                                              "-Artist=Old %s");
    const std::string victim = FDir.File("victim.txt");
    testkit::WriteFileBytes(victim, "someone else's file\n");
    // The link has the picture's name with .~cvatemp~ behind it and points at the victim, so a
    // write through that name would change the victim's bytes.
    std::filesystem::create_symlink(victim, path + ".~cvatemp~");
    auto tif = Load(path);
    SetArtist(tif.get(), "New");
    EXPECT_TRUE(tif->UpdateTags());
    EXPECT_EQ(testkit::ReadFileBytes(victim), "someone else's file\n");
    // If the link had been renamed over the picture, the picture's path would now be a link, even
    // though reading it might still work.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Exiftool("-s3 -Artist", path), "New");
    // Three entries mean that the write left no temporary and did not remove the planted link
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir.Path()), std::filesystem::directory_iterator()),
              3) << "the picture, the planted link and its file";
}

TEST_F(TifWriting, AClassicTiffThatWouldPass4GiBIsNotWritten) {
    // A classic TIFF whose one strip ends at the last byte 4 GiB allow (a sparse file): any metadata added puts
    // something past what 32-bit offsets reach. Rewritten or written in place, the file keeps its bytes.
    const uint32_t stripAt = 0x80, stripBytes = 0xFFFFFFFFu - stripAt;
    // The 128 bytes hold the header, the count and nine entries up to 118, then the next-directory
    // pointer to 122, which stays zero and so ends the chain.
    std::string head(stripAt, '\0');
    auto put16 = [&](size_t at, uint16_t v) { head[at] = char(v & 0xFF), head[at + 1] = char(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) head[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    head[0] = head[1] = 'I';
    put16(2, 42);
    put32(4, 8);
    const std::vector<std::array<uint32_t, 3>> entries = {
        {256, 4, 0x10000}, {257, 4, 0xFFFF}, {258, 3, 8},      {259, 3, 1},           {262, 3, 1},
        {273, 4, stripAt}, {277, 3, 1},      {278, 4, 0xFFFF}, {279, 4, stripBytes}};
    put16(8, uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 10 + 12 * i;
        put16(at, uint16_t(entries[i][0]));
        put16(at + 2, uint16_t(entries[i][1]));
        put32(at + 4, 1);
        // A 16-bit value stands in the first two bytes of the four-byte field, while a 32-bit
        // value fills it; the rest stays zero from the start.
        if (entries[i][1] == 3) put16(at + 8, uint16_t(entries[i][2]));
        else put32(at + 8, entries[i][2]);
    }
    for (bool inPlace : {false, true}) {
        Settings(inPlace, 0);
        const std::string path = FDir.File(inPlace ? "in-place.tif" : "rewritten.tif");
        testkit::WriteFileBytes(path, head);
        // Growing the file this way fills it with zeros without writing them, so on a file system
        // with sparse files it takes almost no space.
        std::filesystem::resize_file(path, uint64_t(stripAt) + stripBytes);
        auto tif = Load(path);
        // The file must be read as a good TIFF with one directory; otherwise the exception below
        // could have another cause than the size.
        ASSERT_EQ(tif->IFDs()->Count(), 1) << path;
        SetArtist(tif.get(), "New");
        EXPECT_THROW(tif->UpdateTags(), Exception) << path;
        EXPECT_EQ(std::filesystem::file_size(path), uint64_t(stripAt) + stripBytes) << path;
        // Only the first 128 bytes are compared, as they hold everything but zeros. Together with
        // the unchanged size this avoids reading 4 GiB.
        std::ifstream in(path, std::ios::binary);
        std::string start(stripAt, '\0');
        in.read(start.data(), stripAt);
        EXPECT_EQ(start, head) << path;
        // The picture goes first, so that whatever is left in the folder must come from the write.
        // It also frees the folder for the second round.
        std::filesystem::remove(path);
        EXPECT_TRUE(std::filesystem::is_empty(FDir.Path())) << "no temporary is left";
    }
}

// --- interrupted writes ------------------------------------------------------------------------------

// Writes in a child process: killed at random moments, or failing at a file-size limit. tiffinfo and
// exiftool must always read the old file or the new one, with the same picture.
class InterruptedWrites : public TifWriting {
protected:
    // Judges the file after one interrupted run: it must be readable, have one of the two Artists
    // and show the same picture. The assertions leave only this method, so the caller's loop goes
    // on to its next run. The temporaries are removed last, and only when all checks passed.
    void Check(const std::string& path, const std::string& pixels, bool tiff, const char* what) {
        if (tiff) {
            int status = -1;
            const std::string info = testkit::RunTool("tiffinfo " + InQuotes(path) + " 2>&1", &status);
            ASSERT_EQ(status, 0) << what << ": " << info;
        }
        const std::string artist = Exiftool("-s3 -Artist", path);
        ASSERT_TRUE(artist == "Old" || artist == "New") << what << ": " << artist;
        (artist == "Old" ? FOld : FNew)++;
        ASSERT_EQ(tiff ? DecodedTiff(path) : testkit::RunTool("djpeg " + InQuotes(path) + " | md5sum"), pixels)
            << what;
        RemoveTemporaries();
    }
    // Runs both in the test process and in the children. An exception leaves it uncaught here, so
    // a child that may fail has to catch it itself.
    void Write(const std::string& path) {
        auto tif = Load(path);
        SetArtist(tif.get(), "New");
        tif->UpdateTags();
    }
    // start: the file's bytes before each run (Artist "Old").
    void Run(const std::string& path, const std::string& start, bool tiff) {
        testkit::WriteFileBytes(path, start);
        // The reference is decoded from the start bytes before anything is written; each later
        // state of the file must give the same checksum.
        const std::string pixels = tiff ? DecodedTiff(path) : testkit::RunTool("djpeg " + InQuotes(path) + " | md5sum");
        const auto began = std::chrono::steady_clock::now();
        Write(path);
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
        // An undisturbed write has to succeed first, or the runs below would only ever show the
        // old file and still pass.
        ASSERT_EQ(Exiftool("-s3 -Artist", path), "New");

        std::mt19937 random(43);
        // The kill may come at any moment of the measured time, which includes loading the file,
        // so some runs end before the writing has begun.
        std::uniform_int_distribution<int64_t> moment(0, std::max<int64_t>(took.count(), 1000));
        for (int run = 0; run < 50; ++run) {
            testkit::WriteFileBytes(path, start);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Write(path);
                // Leaves without destructors, which would otherwise act on the parent's folders
                // and settings from within the child.
                _exit(0);
            }
            usleep(static_cast<useconds_t>(moment(random)));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            Check(path, pixels, tiff, ("killed run " + std::to_string(run)).c_str());
        }
        // A file-size limit stops the write where the file would grow (with the signal ignored the write
        // fails; with it, the process ends).
        for (const bool ignoreSignal : {true, false})
            for (const int64_t more : {0, 100, 2000, 1 << 20}) {
                testkit::WriteFileBytes(path, start);
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    // Ignoring the signal makes the write call return an error, which tests the
                    // failure path of the code. Left at its default, the signal ends the process
                    // on the spot, like a kill at that exact size.
                    if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
                    // The limit counts from the size of the start file: with 0 the file cannot
                    // grow at all, 100 or 2000 bytes may stop the write part way, and a further 1
                    // MiB leaves generous room.
                    const rlim_t limit = static_cast<rlim_t>(start.size() + more);
                    const rlimit bound{limit, limit};
                    // Set after the fork, so it binds the child alone; the parent must still be
                    // able to restore the file and run the tools.
                    setrlimit(RLIMIT_FSIZE, &bound);
                    try {
                        Write(path);
                    } catch (...) {
                        // A failed write is an allowed outcome here, and the exit code is not
                        // looked at. What counts is the state of the file, which Check examines.
                        _exit(3);
                    }
                    _exit(0);
                }
                int status = 0;
                waitpid(child, &status, 0);
                Check(path, pixels, tiff, ("limit +" + std::to_string(more)).c_str());
            }
        RecordProperty("old", FOld);
        RecordProperty("new", FNew);
    }
    // The counts add up over all calls of Run within one test, so with two files the properties
    // recorded last cover both.
    int FOld = 0, FNew = 0;
};

TEST_F(InterruptedWrites, InPlaceTiffAndRawWrites) {
    // The second start holds a block of an earlier write, whose room the next write reuses (and then cuts).
    // The raw file gets its first block appended; the TIFF start holds two blocks of earlier writes, so its
    // next write goes into the room of the older one and then cuts the file.
    testkit::WriteFileBytes(FDir.File("kill.dng"), RawTiff());
    // No setting is needed before this call, because a .dng is written in place in any case.
    Run(FDir.File("kill.dng"), RawTiff(), true);
    Settings(true, 0);
    const std::string path = Made("kill.tif", "convert -size 300x200 plasma:fractal %s && exiftool -q "
                                              "-overwrite_original -Artist=Old -Make=Cam %s");
    // The first write stores New and the next one Old again. This leaves two blocks in the file
    // and the Artist that Run expects of its start bytes.
    Write(path);
    auto back = Load(path);
    SetArtist(back.get(), "Old");
    back->UpdateTags();
    // The bytes are read before Run begins to change the file, so each run starts from this state
    // with two blocks.
    Run(path, testkit::ReadFileBytes(path), true);
}

TEST_F(InterruptedWrites, RewrittenJpegFiles) {
    // JPEG files are always replaced as a whole, so an interrupted write may leave a temporary,
    // which Check removes, but must not touch the picture itself.
    Settings(false, 0);
    const std::string jpeg = Made("kill.jpg", std::string("convert -size 400x300 plasma:fractal %s && ") + kTags);
    Run(jpeg, testkit::ReadFileBytes(jpeg), false);
}

} // namespace
} // namespace zf
