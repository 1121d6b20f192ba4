/*
 * Runs complete copy sessions over pictures on a make-believe card and checks where the copies
 * land, what is reported and whether the originals survive. A test builds card files with `Card`,
 * takes a profile for a duplicate rule from `Profile`, changes its settings and hands both to
 * `Run`. `Run` leaves the result in `Outcome`, which describes the latest run alone, so it has to
 * be read before the next one. The last two tests need no session: they check worker counts and
 * the cleaning of paths and macro values directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/rename_settings.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "import/copy_names.h"
#include "import/copy_session.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "import/profile_service.h"
#include "import/tests/copy_run_fixture.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/env_scope.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

class CopySessionTest : public TCopyRunTest {};

// Every row starts with a target that holds "old", so the content found afterwards tells whether
// the run left it alone or replaced it.
TEST_F(CopySessionTest, AnExistingTargetIsSkippedMadeUniqueOrReplacedOnlyByAWholeCopy) {
    const std::string source = Card("IMG_0001.JPG");
    const std::string picture = Read(source);
    const struct {
        const char* name;
        TDownloadDuplicate rule;
        bool sourceGone;
        std::string expectedTarget;
        const char* skipped;
        bool failed;
    } cases[] = {
        {"skip", ddSkip, false, "old", "Already exists", false},
        {"unique", ddMakeUnique, false, "old", nullptr, false},
        {"overwrite", ddOverwrite, false, picture, nullptr, false},
        // The card is pulled before the copy: the old target stays as it was.
        {"overwrite failing", ddOverwrite, true, "old", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing row gets a card file of its own, because that file is deleted before the run
        // and the other rows still copy from `source`.
        const std::string card = c.sourceGone ? Card("IMG_0009.JPG") : source;
        const std::string target = Target(fs::path(card).filename().string());
        Write(target, "old");
        // The path still goes to `Run` after the file is gone, so the copy fails inside the
        // session and the overwrite has to leave the old target in place.
        if (c.sourceGone) fs::remove(card);
        Owned<TDownloadProfile> profile = Profile(c.rule);
        Run(profile.get(), {card});
        EXPECT_EQ(Read(target), c.expectedTarget);
        // The count comes first because `operator[]` would add an empty entry for a card that was
        // not skipped. A null `skipped` in the table stands for that case and compares as "".
        EXPECT_EQ(Outcome.Skipped.count(card) ? Outcome.Skipped[card] : "", c.skipped ? c.skipped : "");
        EXPECT_EQ(Outcome.Failed.count(card) == 1, c.failed);
        if (c.rule == ddMakeUnique) {
            ASSERT_EQ(Outcome.Copies.size(), 1u);
            // The unique copy must take a new name in the same folder, with the picture's content,
            // while "old" stays under the first name.
            EXPECT_NE(Outcome.Copies[0], target);
            EXPECT_EQ(fs::path(Outcome.Copies[0]).parent_path(), fs::path(target).parent_path());
            EXPECT_EQ(Read(Outcome.Copies[0]), picture);
        }
        // Nothing is left beside the target: no set-aside file survives.
        int files = 0;
        for (const auto& entry : fs::directory_iterator(FFiles.File("pics"))) files += entry.is_regular_file();
        // Making unique leaves two files, the old target and the new copy. The other rows leave
        // one, so a temporary or set-aside file would raise the count.
        EXPECT_EQ(files, c.rule == ddMakeUnique ? 2 : 1);
        // The folder is emptied after the count; a unique copy left here would be counted again in
        // the next row.
        for (const auto& entry : fs::directory_iterator(FFiles.File("pics"))) fs::remove_all(entry.path());
    }
}

TEST_F(CopySessionTest, ACardModelThatClimbsOutStaysInsideTheTargetFolder) {
    const std::string card = Card("IMG_0002.JPG", "'-Model=../../x'");
    // Makes sure the climbing value really is in the picture. Without it the later checks would
    // pass with nothing to hold back.
    ASSERT_EQ(testkit::MustRunTool("exiftool -s3 -Model '" + card + "'"), "../../x\n");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    // Two values try to climb at once: the camera model through the naming mask, and the event
    // name through the subfolder mask.
    profile->TargetNamingRule()->SetMask("%exif:Model/%FileName.%FileExtension");
    profile->SetEventName("../..");
    profile->TargetSubfolderName()->SetMask("%EventName");
    Run(profile.get(), {card});
    ASSERT_EQ(Outcome.Copies.size(), 1u) << (Outcome.Failed.empty() ? "" : Outcome.Failed.begin()->second);
    // Both paths are resolved first, so that ".." parts or symbolic links cannot make an outside
    // path look like an inside one in the text comparison.
    const fs::path copy = fs::weakly_canonical(Outcome.Copies[0]);
    const fs::path pics = fs::weakly_canonical(FFiles.File("pics"));
    // `rfind` with position 0 matches at the start alone. The added slash keeps a sibling such as
    // "pics2" from counting as inside "pics".
    EXPECT_EQ(copy.string().rfind(pics.string() + "/", 0), 0u) << copy;
    EXPECT_EQ(copy.filename(), "IMG_0002.JPG");
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(FFiles.File("x")));
    // Where the model alone would lead: with the private folder at /tmp/a, "/tmp/a/pics/../../x"
    // is "/tmp/x".
    EXPECT_FALSE(fs::exists(FFiles.Path().parent_path() / "x" / "IMG_0002.JPG"));
}

// Deleting originals is switched on here, so the card file survives because the script skipped it
// and no copy exists to replace it.
TEST_F(CopySessionTest, AHandlerScriptThatSkipsLeavesTheFileAndItsOriginal) {
    const std::string card = Card("IMG_0003.JPG");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetApplyScripting(true);
    profile->SetRunHandlerScripts(true);
    profile->SetDeleteFromSource(true);
    auto* unchecked = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    unchecked->SetName("never");
    // An unchecked script must be passed over. Its `hrCancel` differs from the skip of the next
    // script, so running it would show in the outcome.
    unchecked->SetChecked(false);
    unchecked->Script()->SetText("HandlerResult := hrCancel;");
    auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    script->SetName("skip all");
    // The condition also shows that the session has worked out `TargetFile` before it calls the
    // script; with an empty name the script would not skip.
    script->Script()->SetText("if TargetFile <> '' then HandlerResult := hrSkip;");
    Run(profile.get(), {card});
    EXPECT_TRUE(Outcome.Copies.empty());
    EXPECT_FALSE(fs::exists(Target("IMG_0003.JPG")));
    EXPECT_EQ(Outcome.Skipped[card], "Script skipped");
    EXPECT_FALSE(Outcome.SkippedMarked[card]);
    EXPECT_TRUE(fs::exists(card));
}

// The script changes `TargetFile` and leaves `HandlerResult` alone, so the session still makes the
// copy itself, under the new name.
TEST_F(CopySessionTest, AHandlerScriptCanNameAnotherTarget) {
    const std::string card = Card("IMG_0004.JPG");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetApplyScripting(true);
    profile->SetRunHandlerScripts(true);
    auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    script->SetName("rename");
    script->Script()->SetText("TargetFile := TargetFile + '.renamed.jpg';");
    Run(profile.get(), {card});
    ASSERT_EQ(Outcome.Copies.size(), 1u);
    EXPECT_EQ(Outcome.Copies[0], Target("IMG_0004.JPG.renamed.jpg"));
    EXPECT_EQ(Read(Outcome.Copies[0]), Read(card));
}

// A profile's handler script runs only once the user allowed it, as a script file does.
TEST_F(CopySessionTest, AHandlerScriptTheUserRefusedDoesNotRun) {
    const std::string card = Card("IMG_0004.JPG");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    // The user is asked about the file a profile came from, so the profile needs a file name for
    // the question to carry.
    profile->SetFileName(FFiles.File("fetched.profile"));
    profile->SetApplyScripting(true);
    profile->SetRunHandlerScripts(true);
    auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    script->SetName("rename");
    script->Script()->SetText("TargetFile := TargetFile + '.renamed.jpg';");
    // Makes the answer to the trust question a refusal; it has to be set before `Run`, which is
    // when the question comes.
    TrustScripts = false;
    Run(profile.get(), {card});
    ASSERT_EQ(Outcome.Copies.size(), 1u);
    // A refusal drops the script and not the picture: the copy is still made, under the name the
    // profile's own mask gives.
    EXPECT_EQ(Outcome.Copies[0], Target("IMG_0004.JPG"));
    std::lock_guard<std::mutex> lock(TrustLock);
    // Comparing the whole list also proves that the user was asked once.
    EXPECT_EQ(AskedToTrust, std::vector<std::string>{FFiles.File("fetched.profile")});
}

TEST_F(CopySessionTest, AHandlerScriptReadsItsParametersExpandedForThePicture) {
    const std::string card = Card("IMG_0008.JPG");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetApplyScripting(true);
    profile->SetRunHandlerScripts(true);
    auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    script->SetName("parameters");
    // One parameter a line: a name with a macro, a line without a name, and the answer constants beside them.
    script->SetParameters("Stem=%Filename\nraw,jpg");
    // The name changes only if `HandlerResult` starts out as `hrDoDefault`, so the expected target
    // also proves the starting value of the answer.
    script->Script()->SetText("if HandlerResult = hrDoDefault then TargetFile := TargetFile + '.' + Stem + '.' + Param1 + '.jpg';");
    Run(profile.get(), {card});
    ASSERT_EQ(Outcome.Copies.size(), 1u);
    // Traced: "IMG_0008.JPG", then "." and Stem, which is the name without its extension, then "."
    // and Param1, then ".jpg". The line "raw,jpg" arrives whole; its comma does not split it.
    EXPECT_EQ(Outcome.Copies[0], Target("IMG_0008.JPG.IMG_0008.raw,jpg.jpg"));
}

TEST_F(CopySessionTest, OriginalsGoOnlyWhenTheirCopyComparesEqual) {
    const std::string plain = Card("IMG_0005.JPG");
    const std::string already = Card("IMG_0006.JPG");
    // Another picture already holds this target name, and under `ddSkip` the name alone decides,
    // whatever the content.
    Write(Target("IMG_0006.JPG"), "another picture");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetVerifyDownloadedImages(true);
    profile->SetDeleteFromSource(true);
    Run(profile.get(), {plain, already});
    EXPECT_FALSE(fs::exists(plain));
    // The original is gone by now, so the size of the copy is held against the seed picture
    // instead.
    EXPECT_EQ(Read(Target("IMG_0005.JPG")).size(), fs::file_size(testkit::SourcePath("fuzz/seeds/metadata_jpg/camera.jpg")));
    // Already there: no copy was made, so the original stays.
    EXPECT_TRUE(fs::exists(already));
    EXPECT_EQ(Outcome.Skipped[already], "Already exists");

    // A handler that points the copy at a different file: the comparison fails and the original stays.
    const std::string checked = Card("IMG_0007.JPG");
    Write(Target("elsewhere.jpg"), "not the picture");
    // The same profile goes on, so verifying and deleting from the source are still switched on
    // for the second run.
    profile->SetApplyScripting(true);
    profile->SetRunHandlerScripts(true);
    auto* script = static_cast<THandlerScript*>(profile->HandlerScripts()->Add());
    script->SetName("claims");
    // `hrHandled` tells the session that the script has dealt with the copy. The session then
    // makes none of its own but still compares the named file with the original.
    script->Script()->SetText("TargetFile := '" + Target("elsewhere.jpg") + "'; HandlerResult := hrHandled;");
    Run(profile.get(), {checked});
    EXPECT_TRUE(fs::exists(checked));
    ASSERT_EQ(Outcome.Failed.count(checked), 1u);
    EXPECT_NE(Outcome.Failed[checked].find("Binary compare for"), std::string::npos) << Outcome.Failed[checked];
    // A target that fails the comparison is reported as a failure and does not count as a copy.
    EXPECT_TRUE(Outcome.Copies.empty());
}

TEST_F(CopySessionTest, CopiesAreTurnedMirroredDatedAndMarkedReadOnly) {
    // The "#" makes exiftool take 6 as the raw EXIF number, which means the picture has to be
    // turned by 90 degrees to stand upright.
    const std::string card = Card("IMG_0008.JPG", "-Orientation#=6");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetAutoRotate(true);
    profile->SetMarkReadOnly(true);
    profile->SetExifDateTime(true);
    profile->SetMirrorFile(mfOriginal);
    profile->SetMirrorToFolder(FFiles.File("mirror"));
    Run(profile.get(), {card});
    ASSERT_EQ(Outcome.Copies.size(), 1u) << (Outcome.Failed.empty() ? "" : Outcome.Failed.begin()->second);
    const std::string copy = Outcome.Copies[0];
    // 1 is the upright orientation: once the picture itself is turned, the tag must be reset, or
    // viewers would turn it a second time.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s3 -n -Orientation '" + copy + "'"), "1\n");
    // `mfOriginal` mirrors the card file, so the mirror holds the bytes from before the turning.
    EXPECT_EQ(Read(FFiles.File("mirror/IMG_0008.JPG")), Read(card));
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
    // `date -r` prints the file's modification time, which `SetExifDateTime` takes from the
    // picture instead of the time of copying.
    EXPECT_EQ(testkit::MustRunTool("date -r '" + copy + "' '+%Y-%m-%d %H:%M:%S'"), "2013-05-01 12:00:00\n");
    // Gives the owner the write bit back, so that the test leaves no read-only file behind.
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(CopySessionTest, AFailedMirrorCopyKeepsTheOriginal) {
    const std::string card = Card("IMG_0010.JPG");
    // A regular file cannot hold a folder, so creating "blocker/mirror" must fail whatever rights
    // the test runs with.
    Write(FFiles.File("blocker"), "a file where the mirror folder would be");
    Owned<TDownloadProfile> profile = Profile(ddSkip);
    profile->SetDeleteFromSource(true);
    profile->SetMirrorFile(mfDownloaded);
    profile->SetMirrorToFolder(FFiles.File("blocker/mirror"));
    Run(profile.get(), {card});
    // The card file is both copied and failed: the main copy stands, while the mirror failure is
    // reported against its source and holds back the deletion.
    EXPECT_EQ(Outcome.Copies.size(), 1u);
    ASSERT_EQ(Outcome.Failed.count(card), 1u);
    EXPECT_NE(Outcome.Failed[card].find("Mirror copy for"), std::string::npos) << Outcome.Failed[card];
    EXPECT_TRUE(fs::exists(card));
}

TEST_F(CopySessionTest, AFolderMacroNamesAWholeFolderAndATargetThatIsNoAbsoluteFolderIsRefused) {
    const std::string config = FFiles.File("config");
    fs::create_directories(config);
    // The desktop's own file for user folders, looked up under `XDG_CONFIG_HOME`. The blank in "My
    // Pictures" shows that the folder name is taken whole.
    Write(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + FFiles.File("My Pictures") + "\"\n");
    // Has to be in place before the first `Run` expands the macro, and lasts to the end of the
    // test.
    testkit::TEnvScope configHome("XDG_CONFIG_HOME", config);
    const struct {
        const char* Folder;
        const char* Copy;  // relative to the private folder; none when refused
    } cases[] = {
        {"%WinDirMyPictures/Import", "My Pictures/Import/IMG_0001.JPG"},
        {"", nullptr},
        {"relative/folder", nullptr},
        {"%Blank", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        // The picture is made anew for each row, since a successful row deletes it from the card.
        const std::string card = Card("IMG_0001.JPG");
        Owned<TDownloadProfile> profile = Profile(ddSkip);
        profile->SetTargetFolderName(c.Folder);
        profile->SetDeleteFromSource(true);
        Run(profile.get(), {card});
        if (c.Copy) {
            ASSERT_EQ(Outcome.Copies.size(), 1u) << (Outcome.Failed.empty() ? "" : Outcome.Failed.begin()->second);
            EXPECT_EQ(Outcome.Copies[0], FFiles.File(c.Copy));
            EXPECT_FALSE(fs::exists(card));
        } else {
            EXPECT_TRUE(Outcome.Copies.empty());
            ASSERT_EQ(Outcome.Failed.count(card), 1u);
            EXPECT_NE(Outcome.Failed[card].find("is not an absolute path"), std::string::npos) << Outcome.Failed[card];
            // Deleting is switched on in the refused rows too, so this proves that a refused
            // target costs no original.
            EXPECT_TRUE(fs::exists(card));
        }
    }
    // Nothing landed beside the program.
    EXPECT_FALSE(fs::exists("relative"));
    // A relative target would be resolved against the working directory, so these names are looked
    // up there and not in the private folder.
    EXPECT_FALSE(fs::exists("Import"));
}

TEST_F(CopySessionTest, AMirrorNeverReplacesAFileItDidNotWriteAndTheLogSaysWhereTheCopyWent) {
    const std::string first = Card("IMG_0001.JPG", "-ImageUniqueID=first");
    // The same file name in another camera folder. The differing unique IDs make the bytes differ,
    // so the two can be told apart by content below.
    const std::string second = CameraPicture("card/DCIM/101CANON/IMG_0001.JPG", "-ImageUniqueID=second");
    const std::string same = Card("IMG_0002.JPG");
    fs::create_directories(FFiles.File("mirror"));
    Write(FFiles.File("mirror/IMG_0001.JPG"), "a backup of another day");
    // This backup equals the card file byte for byte, which is what lets the session see that the
    // picture is mirrored already.
    fs::copy_file(same, FFiles.File("mirror/IMG_0002.JPG"));
    // Two pictures are called IMG_0001.JPG, so under `ddSkip` the second would not be copied.
    Owned<TDownloadProfile> profile = Profile(ddMakeUnique);
    profile->SetMirrorFile(mfOriginal);
    profile->SetMirrorToFolder(FFiles.File("mirror"));
    Run(profile.get(), {first, second, same});
    EXPECT_TRUE(Outcome.Failed.empty()) << Outcome.Failed.begin()->second;
    // The old file stays; both pictures are mirrored beside it; the one mirrored before is not again.
    EXPECT_EQ(Read(FFiles.File("mirror/IMG_0001.JPG")), "a backup of another day");
    // Collects contents instead of names, because the names chosen beside a taken one are not
    // fixed here. A multiset keeps duplicates, so a second mirror of `same` would count as 2.
    std::multiset<std::string> mirrored;
    for (const auto& entry : fs::directory_iterator(FFiles.File("mirror"))) mirrored.insert(Read(entry.path().string()));
    EXPECT_EQ(mirrored.count(Read(first)), 1u);
    EXPECT_EQ(mirrored.count(Read(second)), 1u);
    EXPECT_EQ(mirrored.count(Read(same)), 1u);
    // Four files: the old backup, `first`, `second` and `same`.
    EXPECT_EQ(mirrored.size(), 4u);
    int told = 0;
    for (const std::string& line : Outcome.Log) told += line.find("is another file") != std::string::npos;
    // Two lines for the two pictures that found IMG_0001.JPG taken by other content; `same` met
    // its own copy and needs no such line.
    EXPECT_EQ(told, 2);
}

// The session count stays between 1 and 3 here: 0 gives 1, 2 stays 2 and 16 gives 3. A copy
// setting of 0 or below falls back to the session's count, while a positive one is used as it is,
// even above 3: 6 stays 6.
TEST(CopySessionWorkers, TheCopyStepTakesItsSettingOrTheSessionWorkers) {
    EXPECT_EQ(TCopySession::SessionWorkers(0), 1);
    EXPECT_EQ(TCopySession::SessionWorkers(2), 2);
    EXPECT_EQ(TCopySession::SessionWorkers(16), 3);
    EXPECT_EQ(TCopySession::CopyWorkers(-1, 3), 3);
    EXPECT_EQ(TCopySession::CopyWorkers(0, 2), 2);
    EXPECT_EQ(TCopySession::CopyWorkers(6, 3), 6);
}

// `CleanPath` works on a whole path: it trims blanks around folder names, turns backslashes into
// slashes, drops line ends and a closing slash, and joins repeated slashes except the leading pair
// of a server path. `SafePathValue` works on a single macro value and takes the separators out, so
// a value cannot add a folder level. A value of nothing but dots becomes empty, which callers have
// to expect.
TEST(CopyNames, PathsAreCleanedAndValuesCannotNameFolders) {
    const struct {
        const char* path;
        const char* expected;
    } paths[] = {
        {"/pics /2013/ x.jpg", "/pics/2013/x.jpg"},
        {"/pics\\2013\\x.jpg\r\n", "/pics/2013/x.jpg"},
        {"/pics//2013///x.jpg", "/pics/2013/x.jpg"},
        {"//server/share//x.jpg", "//server/share/x.jpg"},
        {"/pics/2013/", "/pics/2013"},
    };
    for (const auto& p : paths) EXPECT_EQ(CleanPath(p.path), p.expected) << p.path;
    const struct {
        const char* value;
        const char* expected;
    } values[] = {
        {"../../x", "x"}, {"a/b\\c", "abc"}, {"Canon EOS 5D", "Canon EOS 5D"}, {"tab\there", "tabhere"}, {"....", ""},
    };
    for (const auto& v : values) EXPECT_EQ(SafePathValue(v.value), v.expected) << v.value;
}

} // namespace
} // namespace zf
