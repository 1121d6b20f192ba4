// The picture item's file operations on a temporary tree: sidecars travel with the picture, a rename to
// another type converts the picture, deletes go to the Trash of a private data folder, and a move off the
// main thread never replaces a file unasked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/tests/model_fixture.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/variant.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/test_child.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// Drives the picture item's copy, move, rename, delete and read-only calls on files in a temporary
// folder and then looks at the folder itself: which names are there, what they contain and which
// modes they have. The fixture also listens to the program's broadcasts and keeps those about
// image files, so tests can check what was announced and in which order. Tests that use the Trash
// run their body twice: the parent process prepares the files and checks the outcome, while a
// child process with its own data folder makes the calls.
std::string Q(const std::string& path) { return "'" + path + "'"; }

// Looks at the owner's write bit and not at whether a write would succeed, so the answer is the
// same for a user whom modes do not stop. A missing file counts as not writable.
bool Writable(const std::string& name) {
    struct stat s {};
    return ::stat(name.c_str(), &s) == 0 && (s.st_mode & S_IWUSR) != 0;
}

// Runs call on another thread while this (the main) thread serves the main-thread queue, as the program's
// loop does: receivers of broadcasts run there.
void RunOffMainThread(const std::function<void()>& call) {
    // Atomic because the worker sets it while this thread polls it.
    std::atomic<bool> finished = false;
    // An exception leaving call would end the whole process, as nothing on the worker thread
    // catches it; calls passed in here must not throw.
    std::thread worker([&] {
        call();
        // Set before the signal, so that the main thread, once woken, finds the flag and leaves
        // its loop.
        finished = true;
        SignalMainThread();
    });
    while (!finished) CheckSynchronize(50);
    worker.join();
}

// Lists files and subfolders by bare name, one level deep. A set makes the comparison independent
// of directory order. With the error code, a folder that cannot be opened gives an empty set and
// no exception, so an empty result alone does not prove that the folder exists.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
    return names;
}

// Adds to the model fixture a receiver that logs broadcasts as text, for example "ImageFileCopied
// " followed by the new path. FHeard grows through the whole test unless the test clears it.
class ItemFileOps : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // The notifier's globals are set up before the receiver is created.
        InitXomNotifierGlobals();
        FReceiver = Create<TxomNotifyReceiver>();
        FReceiver->SetOnNotification([this](TObject*, const std::string& command, TcvElement* data) {
            // Keeps only commands that begin with ImageFile, so other broadcasts do not disturb
            // tests that compare the whole log.
            if (command.rfind("ImageFile", 0) != 0) return;
            TcvElement* name = data ? data->FindProp("FileName") : nullptr;
            // The file name is added only if the broadcast carries one; ImageFileSaved and
            // ImageFileDeleted are therefore expected as bare words.
            FHeard.push_back(command + (name ? " " + VarToStr(name->Value()) : std::string()));
        });
    }
    void TearDown() override {
        // The receiver's callback holds this fixture, so it goes first, before the base class
        // takes down the rest.
        FReceiver->Free();
        TModelTest::TearDown();
    }
    Owned<TImageItem> Item(const std::string& fileName) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(fileName);
        return item;
    }
    // Creates missing parents too and is content with a folder that exists already.
    std::string Folder(const std::string& name) {
        fs::create_directories(FDir.Path() / name);
        return FDir.File(name);
    }

    // Created in SetUp and released by hand in TearDown, as it is a plain pointer.
    TxomNotifyReceiver* FReceiver = nullptr;
    std::vector<std::string> FHeard;
};

TEST_F(ItemFileOps, CopyCarriesEverySidecarAndRefusesItself) {
    const std::string src = Folder("src"), dst = Folder("dst");
    const std::string raw = src + "/shot.CR2";
    // Without raw support for this extension the checks below would say little about pictures, so
    // the test stops here.
    ASSERT_TRUE(IsSupportedImageFile(raw));
    WriteFileBytes(raw, "raw bytes");
    WriteFileBytes(src + "/shot.XMP", "xmp");
    WriteFileBytes(src + "/shot.THM", "thumb");
    fs::create_directories(src + "/CaptureOne/Settings");
    // This settings file keeps the picture's full name, extension included, so it has to become
    // copy.CR2.cos, while the other sidecars swap only their own extension.
    WriteFileBytes(src + "/CaptureOne/Settings/shot.CR2.cos", "settings");
    // Shares the folder and the extension but not the base name, so it must be missing from the
    // exact list of copied names.
    WriteFileBytes(src + "/other.THM", "not ours");
    auto item = Item(raw);

    // The same name in other case is the picture itself for this operation.
    EXPECT_FALSE(item->CopyFile(src + "/SHOT.cr2", true, false, true, false));
    EXPECT_FALSE(item->CopyFile(src + "/SHOT.cr2", true, true, true, false));
    // The refusal must not leave a second file behind on a file system that tells the two
    // spellings apart.
    EXPECT_FALSE(fs::exists(src + "/SHOT.cr2"));
    EXPECT_TRUE(FHeard.empty());

    // Both ways of copying must give the same files and the same last broadcast, so each round
    // starts with an empty target folder and an empty log.
    for (bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "through the desktop's copy" : "plain copy");
        fs::remove_all(dst);
        fs::create_directories(dst);
        FHeard.clear();
        ASSERT_TRUE(item->CopyFile(dst + "/copy.CR2", true, shell, true, true));
        EXPECT_EQ(ReadFileBytes(dst + "/copy.CR2"), "raw bytes");
        EXPECT_EQ(ReadFileBytes(dst + "/copy.XMP"), "xmp");
        EXPECT_EQ(ReadFileBytes(dst + "/copy.THM"), "thumb");
        EXPECT_EQ(ReadFileBytes(dst + "/CaptureOne/Settings/copy.CR2.cos"), "settings");
        EXPECT_EQ(Names(dst), (std::set<std::string>{"copy.CR2", "copy.XMP", "copy.THM", "CaptureOne"}));
        ASSERT_FALSE(FHeard.empty());
        EXPECT_EQ(FHeard.back(), "ImageFileCopied " + dst + "/copy.CR2");
    }
    EXPECT_TRUE(fs::exists(raw));

    // Without sidecars only the picture goes; a copy that fails under verification raises.
    fs::remove_all(dst);
    fs::create_directories(dst);
    EXPECT_TRUE(item->CopyFile(dst + "/lone.CR2", true, false, false, false));
    EXPECT_EQ(Names(dst), (std::set<std::string>{"lone.CR2"}));
    // The folder none does not exist, so the copy has to fail. The last argument decides how this
    // is reported: false gives a plain false, true raises.
    EXPECT_FALSE(item->CopyFile(FDir.File("none/x.CR2"), true, false, true, false));
    EXPECT_THROW(item->CopyFile(FDir.File("none/x.CR2"), true, false, true, true), Exception);
}

TEST_F(ItemFileOps, RenameMovesSidecarsAndConvertsToAnotherType) {
    InitTifUnit();
    // A destructor does the clean-up because a failed ASSERT returns from the test at once and
    // would skip a call placed at its end.
    struct TTifUnitEnd {
        ~TTifUnitEnd() { DoneTifUnit(); }
    } tifUnitEnd;
    const std::string folder = Folder("pics");
    const std::string jpeg = folder + "/a.jpg";
    testkit::MustRunTool("convert -size 64x48 plasma:red-blue -quality 95 " + Q(jpeg));
    testkit::MustRunTool("exiftool -q -overwrite_original -Make=Maker -Artist='Ann Lee' -XMP-dc:Title='Sea ride' " +
                         Q(jpeg));
    WriteFileBytes(folder + "/a.WAV", "sound");
    auto item = Item(jpeg);

    // Renaming to the present name counts as done but announces nothing.
    EXPECT_TRUE(item->RenameFile(jpeg, true));
    EXPECT_TRUE(FHeard.empty());
    // The new extension stands for no type to convert to, so the rename raises, and it does so
    // before the original is touched.
    EXPECT_THROW(item->RenameFile(folder + "/a.unknownext", true), Exception);
    EXPECT_TRUE(fs::exists(jpeg));

    ASSERT_TRUE(item->RenameFile(folder + "/a.tif", true));
    EXPECT_FALSE(fs::exists(jpeg));
    const std::string tiff = folder + "/a.tif";
    const std::string info = testkit::MustRunTool("tiffinfo " + Q(tiff) + " 2>&1");
    EXPECT_NE(info.find("Image Width: 64 Image Length: 48"), std::string::npos) << info;
    // The tags come from EXIF and XMP and must have crossed into the new format along with the
    // pixels.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -Artist -XMP-dc:Title " + Q(tiff)),
              "Maker\nAnn Lee\nSea ride\n");
    EXPECT_EQ(ReadFileBytes(folder + "/a.WAV"), "sound");
    // The conversion wrote a new picture before the rename was announced.
    EXPECT_EQ(FHeard, (std::vector<std::string>{"ImageFileSaved", "ImageFileRenamed " + tiff}));

    // A plain rename takes the sidecars along; an existing file of the new name is never replaced.
    auto converted = Item(tiff);
    ASSERT_TRUE(converted->RenameFile(folder + "/b.tif", true));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"b.tif", "b.WAV"}));
    WriteFileBytes(folder + "/c.jpg", "keep");
    auto renamed = Item(folder + "/b.tif");
    // The target has another type, so this would be a conversion as well; the existing c.jpg stops
    // it and b.tif stays in place.
    EXPECT_FALSE(renamed->RenameFile(folder + "/c.jpg", true));
    EXPECT_EQ(ReadFileBytes(folder + "/c.jpg"), "keep");
    EXPECT_TRUE(fs::exists(folder + "/b.tif"));
}

TEST_F(ItemFileOps, ASidecarWithItsExtensionInOtherCaseGoesAlong) {
    // Other programs write ".xmp" in lower case; the names differ in case only on this file system.
    const std::string folder = Folder("case");
    WriteFileBytes(folder + "/a.jpg", "picture");
    WriteFileBytes(folder + "/a.xmp", "sidecar");
    auto item = Item(folder + "/a.jpg");
    // The copy comes first because it leaves a.jpg and a.xmp in place for the move, which then
    // uses them up. Four names remain, each sidecar still in lower case.
    ASSERT_TRUE(item->CopyFile(folder + "/b.jpg", true, false, true, false));
    ASSERT_TRUE(item->MoveFile(folder + "/c.jpg", true, false, true));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"b.jpg", "b.xmp", "c.jpg", "c.xmp"}));
    EXPECT_EQ(ReadFileBytes(folder + "/c.xmp"), "sidecar");
    auto moved = Item(folder + "/c.jpg");
    // Only the pair of c goes; the pair of b shows that the sidecar is matched by base name.
    ASSERT_TRUE(moved->DeleteFile(false, false, true));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"b.jpg", "b.xmp"}));
}

// A sidecar of the target's name that is there already belongs to another picture (b.CR2's b.xmp): no
// operation on a.jpg replaces it. Where the user agreed to replace the picture, its read-only sidecar still
// stays, and a replaced one keeps its mode (stat reads the modes).
TEST_F(ItemFileOps, AnotherPicturesSidecarAndReadOnlySidecarsAreNeverReplaced) {
    const std::string folder = Folder("pics");
    // Prints the mode in octal followed by a line break, hence expected values such as "444\n".
    auto mode = [](const std::string& name) { return testkit::MustRunTool("stat -c %a " + Q(name)); };
    WriteFileBytes(folder + "/a.jpg", "picture a");
    WriteFileBytes(folder + "/a.xmp", "sidecar a");
    WriteFileBytes(folder + "/b.CR2", "raw b");
    WriteFileBytes(folder + "/b.xmp", "sidecar b");
    ::chmod((folder + "/b.xmp").c_str(), 0444);
    auto item = Item(folder + "/a.jpg");
    // There is no b.jpg, only b.CR2 with its sidecar. The target name itself is free, so the
    // refusal can come from b.xmp alone.
    EXPECT_FALSE(item->RenameFile(folder + "/b.jpg", true));
    EXPECT_FALSE(item->MoveFile(folder + "/b.jpg", false, false, true));
    EXPECT_FALSE(item->MoveFile(folder + "/b.jpg", false, true, true));
    for (bool shell : {false, true}) EXPECT_FALSE(item->CopyFile(folder + "/b.jpg", true, shell, true, false));
    // A refused operation must be refused as a whole: no b.jpg appears, and a.jpg does not lose
    // its sidecar.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"a.jpg", "a.xmp", "b.CR2", "b.xmp"}));
    EXPECT_EQ(ReadFileBytes(folder + "/a.xmp"), "sidecar a");
    EXPECT_EQ(ReadFileBytes(folder + "/b.xmp"), "sidecar b");
    EXPECT_EQ(mode(folder + "/b.xmp"), "444\n");
    // A writable sidecar of another picture stays too.
    ::chmod((folder + "/b.xmp").c_str(), 0644);
    // Repeated with a writable b.xmp, to show that the refusal does not hang on the read-only
    // mode.
    EXPECT_FALSE(item->RenameFile(folder + "/b.jpg", true));
    EXPECT_EQ(ReadFileBytes(folder + "/b.xmp"), "sidecar b");
    EXPECT_TRUE(fs::exists(folder + "/a.jpg"));

    // Replacing pictures c.jpg and d.jpg, whose sidecars are read-only and private.
    WriteFileBytes(folder + "/c.jpg", "picture c");
    WriteFileBytes(folder + "/c.xmp", "sidecar c");
    WriteFileBytes(folder + "/d.jpg", "picture d");
    WriteFileBytes(folder + "/d.xmp", "sidecar d");
    ::chmod((folder + "/c.xmp").c_str(), 0444);
    ::chmod((folder + "/d.xmp").c_str(), 0600);
    ::chmod((folder + "/a.xmp").c_str(), 0644);
    // Unlike b.jpg above, c.jpg exists and is being replaced. The call succeeds and the picture
    // changes, while its read-only sidecar keeps both text and mode.
    ASSERT_TRUE(item->CopyFile(folder + "/c.jpg", true, true, true, false));
    EXPECT_EQ(ReadFileBytes(folder + "/c.jpg"), "picture a");
    EXPECT_EQ(ReadFileBytes(folder + "/c.xmp"), "sidecar c");
    EXPECT_EQ(mode(folder + "/c.xmp"), "444\n");
    ASSERT_TRUE(item->CopyFile(folder + "/d.jpg", true, true, true, false));
    // Here the sidecar is writable by its owner, so it takes the new text. Its mode stays 600 and
    // does not become the 644 of a.xmp.
    EXPECT_EQ(ReadFileBytes(folder + "/d.xmp"), "sidecar a");
    EXPECT_EQ(mode(folder + "/d.xmp"), "600\n");
}

TEST_F(ItemFileOps, MoveOntoAnExistingFileOffTheMainThreadKeepsIt) {
    const std::string folder = Folder("move");
    WriteFileBytes(folder + "/a.jpg", "picture");
    WriteFileBytes(folder + "/a.XMP", "sidecar");
    WriteFileBytes(folder + "/b.jpg", "existing");
    auto item = Item(folder + "/a.jpg");
    // Starts as true, so the false expected below has to come from the call.
    bool moved = true;
    // The second argument is the permission to overwrite. Without it, a move away from the main
    // thread must leave both files as they are.
    RunOffMainThread([&] { moved = item->MoveFile(folder + "/b.jpg", false, false, true); });
    EXPECT_FALSE(moved);
    EXPECT_EQ(ReadFileBytes(folder + "/b.jpg"), "existing");
    EXPECT_EQ(ReadFileBytes(folder + "/a.jpg"), "picture");

    // An explicit overwrite replaces it, from any thread, and the sidecar follows.
    RunOffMainThread([&] { moved = item->MoveFile(folder + "/b.jpg", true, false, true); });
    EXPECT_TRUE(moved);
    // The sidecar changes its base name with the picture, from a.XMP to b.XMP, and nothing of a is
    // left.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"b.jpg", "b.XMP"}));
    EXPECT_EQ(ReadFileBytes(folder + "/b.jpg"), "picture");
    EXPECT_EQ(ReadFileBytes(folder + "/b.XMP"), "sidecar");

    // Through the desktop's move, into another folder.
    auto moving = Item(folder + "/b.jpg");
    const std::string other = Folder("other");
    EXPECT_TRUE(moving->MoveFile(other + "/b.jpg", true, true, true));
    EXPECT_EQ(Names(other), (std::set<std::string>{"b.jpg", "b.XMP"}));
    // A move must not leave the sidecar behind in the old folder.
    EXPECT_TRUE(Names(folder).empty());
    EXPECT_FALSE(FHeard.empty());
    EXPECT_EQ(FHeard.back(), "ImageFileMoved " + other + "/b.jpg");
}

TEST_F(ItemFileOps, ReadOnlyLeavesXmpSidecarsAlone) {
    const std::string folder = Folder("ro");
    // Each file holds its own name as content.
    for (const char* name : {"a.jpg", "a.XMP", "a.WAV"}) WriteFileBytes(folder + "/" + name, name);
    auto item = Item(folder + "/a.jpg");
    // The second argument brings in the sidecars: the WAV turns read-only together with the
    // picture, the XMP does not.
    ASSERT_TRUE(item->FileReadOnly(true, true));
    EXPECT_FALSE(Writable(folder + "/a.jpg"));
    EXPECT_FALSE(Writable(folder + "/a.WAV"));
    EXPECT_TRUE(Writable(folder + "/a.XMP"));
    ::chmod((folder + "/a.XMP").c_str(), 0444);
    // The exception works both ways. The XMP was made read-only by hand just before, and clearing
    // the state on the picture must not clear it there.
    ASSERT_TRUE(item->FileReadOnly(false, true));
    EXPECT_TRUE(Writable(folder + "/a.jpg"));
    EXPECT_TRUE(Writable(folder + "/a.WAV"));
    EXPECT_FALSE(Writable(folder + "/a.XMP"));
    EXPECT_FALSE(Item(folder + "/missing.jpg")->FileReadOnly(true, true));
}

// The conversion runs in a child whose GLib reads XDG_DATA_HOME from the test, so the Trash is the test's.
TEST_F(ItemFileOps, ARenameToAKindWithoutMetadataKeepsItBesideAndTheOriginalInTheTrash) {
    // The same test body serves both processes. The child does the renames and returns; the parent
    // skips this block, prepares the files, starts the child and checks what it left.
    if (testkit::InTestChild()) {
        testkit::TEnvScope dataHome("XDG_DATA_HOME", std::string(std::getenv("ZF_DATA")));
        // The tags reach the packet through the XMP catalogue and the tag mappings, as in the program.
        auto catalogue = MakeOwned<TMacroParamModel>();
        // The catalogue is filled before the mappings are made, and only then are the two globals
        // pointed at them.
        InitializeXMPModel(catalogue.get(), false);
        auto mappings = MakeOwned<TImageMetaMappingModel>();
        XMPModel = catalogue.get();
        MetaMappingModel = mappings.get();
        InitTifUnit();
        // Declared after catalogue and mappings and therefore destroyed before them, so the
        // globals are null again before the objects they point to are freed.
        struct TUnitsEnd {
            ~TUnitsEnd() {
                DoneTifUnit();
                MetaMappingModel = nullptr;
                XMPModel = nullptr;
            }
        } unitsEnd;
        const std::string folder = std::getenv("ZF_PICS");
        EXPECT_TRUE(Item(folder + "/a.jpg")->RenameFile(folder + "/a.png", true));
        // Another file's sidecar is never written over: the rename is refused and nothing changes.
        EXPECT_THROW(Item(folder + "/b.jpg")->RenameFile(folder + "/c.png", true), Exception);
        // Keeps the child from running the parent's part and starting a child of its own.
        return;
    }
    testkit::TempDir dir;
    const fs::path pics = dir.Path() / "pics", data = dir.Path() / "data";
    fs::create_directories(pics);
    fs::create_directories(data);
    const std::string jpeg = (pics / "a.jpg").string(), other = (pics / "b.jpg").string();
    testkit::MustRunTool("convert -size 64x48 plasma:red-blue -quality 95 " + Q(jpeg));
    // Draws on EXIF, GPS, IPTC and XMP at once, as the sidecar has to bring all of them together
    // for a type that cannot hold them itself.
    testkit::MustRunTool("exiftool -q -overwrite_original -Make=Maker -Model=M1 '-DateTimeOriginal=2021:06:07 08:09:10' "
                         "-GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=9.25 -GPSLongitudeRef=E "
                         "-IPTC:City=Ulm -XMP-dc:Title='Sea ride' -XMP-dc:Subject=boat -XMP-dc:Subject=sea " + Q(jpeg));
    // b.jpg is an exact copy of a.jpg, so one saved string can check both the file in the Trash
    // and the one whose rename was refused.
    testkit::MustRunTool("cp " + Q(jpeg) + " " + Q(other));
    const std::string original = ReadFileBytes(jpeg);
    WriteFileBytes((pics / "c.xmp").string(), "another picture's sidecar");
    // The child gets its folders through the environment. Zero means that its own expectations
    // held; if not, the checks below would have nothing to go by.
    ASSERT_EQ(testkit::RunCurrentTestInChild(
                  {{"XDG_DATA_HOME", data.string()}, {"ZF_DATA", data.string()}, {"ZF_PICS", pics.string()}}),
              0);

    const std::string png = (pics / "a.png").string(), sidecar = (pics / "a.xmp").string();
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' " + Q(png)), "PNG 64x48");
    ASSERT_TRUE(fs::exists(sidecar));
    // xmllint prints only complaints, so empty output means well-formed XML.
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + Q(sidecar) + " 2>&1"), "");
    // The -n gives the latitude as the plain number 48.5 and not in degrees and minutes; -sep
    // joins the two subjects as "boat,sea".
    EXPECT_EQ(testkit::MustRunTool("exiftool -n -s -s -s -sep , -XMP-dc:Title -XMP-dc:Subject -XMP-tiff:Make "
                                   "-XMP-tiff:Model -XMP-exif:GPSLatitude -XMP-photoshop:City " + Q(sidecar)),
              "Sea ride\nboat,sea\nMaker\nM1\n48.5\nUlm\n");
    const std::string taken = testkit::MustRunTool("exiftool -s -s -s -XMP-exif:DateTimeOriginal " + Q(sidecar));
    // Compares only the beginning, as a zone offset may follow the seconds.
    EXPECT_EQ(taken.rfind("2021:06:07 08:09:10", 0), 0u) << taken;
    // The original is in the Trash, byte for byte.
    EXPECT_FALSE(fs::exists(jpeg));
    EXPECT_EQ(ReadFileBytes((data / "Trash" / "files" / "a.jpg").string()), original);
    EXPECT_EQ(ReadFileBytes((pics / "c.xmp").string()), "another picture's sidecar");
    // The exact list also shows that no c.png and no temporary file was left by either rename.
    EXPECT_EQ(Names(pics), (std::set<std::string>{"a.png", "a.xmp", "b.jpg", "c.xmp"}));
    EXPECT_EQ(ReadFileBytes(other), original);
}

// The delete runs in a child whose GLib reads XDG_DATA_HOME from the test.
TEST_F(ItemFileOps, DeleteSendsPictureAndSidecarsToTheTrash) {
    if (testkit::InTestChild()) {
        // The fixture chose a data folder of its own; the Trash is to be in the test's.
        testkit::TEnvScope dataHome("XDG_DATA_HOME", std::string(std::getenv("ZF_DATA")));
        const std::string folder = std::getenv("ZF_PICS");
        auto item = Item(folder + "/a.jpg");
        EXPECT_TRUE(item->DeleteFile(false, true, true));
        EXPECT_EQ(item->Remark(), "");
        // Three files go, but only one deletion is announced.
        EXPECT_EQ(FHeard, (std::vector<std::string>{"ImageFileDeleted"}));
        // The picture is gone by now, so a second delete reports failure.
        EXPECT_FALSE(item->DeleteFile(false, true, true));
        auto device = Item(folder + "/b.jpg");
        // A picture on this kind of medium is not deleted here, even though a file lies at its
        // path; the parent later finds b.jpg still in place.
        device->SetMediumType(mtMTP);
        EXPECT_FALSE(device->DeleteFile(false, true, true));
        return;
    }
    testkit::TempDir dir;
    const fs::path pics = dir.Path() / "pics", data = dir.Path() / "data";
    fs::create_directories(pics);
    fs::create_directories(data);
    for (const char* name : {"a.jpg", "a.XMP", "a.WAV", "b.jpg"}) WriteFileBytes((pics / name).string(), name);
    ASSERT_EQ(testkit::RunCurrentTestInChild(
                  {{"XDG_DATA_HOME", data.string()}, {"ZF_DATA", data.string()}, {"ZF_PICS", pics.string()}}),
              0);
    EXPECT_EQ(Names(pics), (std::set<std::string>{"b.jpg"}));
    // Files in the Trash lie under Trash/files in the data folder. All three keep their names
    // there, so picture and sidecars can be found together.
    EXPECT_EQ(Names(data / "Trash" / "files"), (std::set<std::string>{"a.jpg", "a.XMP", "a.WAV"}));
    // The gio tool may be absent or print nothing, so its failure is swallowed and the check on
    // the original path is made only if there is a listing.
    const std::string listed =
        testkit::MustRunTool("XDG_DATA_HOME=" + Q(data.string()) + " gio trash --list 2>/dev/null || true");
    if (!listed.empty()) {
        EXPECT_NE(listed.find((pics / "a.jpg").string()), std::string::npos) << listed;
    }
}

} // namespace
} // namespace zf
