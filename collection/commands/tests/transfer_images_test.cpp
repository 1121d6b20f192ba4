// The transfer flow end to end: folder copies sorted by the rename mask, the preparation of single
// pictures, cancelling and clean-up of the private temporary folder, Facebook, FTP and e-mail on loopback
// peers, and the desktop mail program.
#include "collection/commands/transfer_images.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "collection/commands/collection_senders.h"
#include "collection/commands/transfer_support.h"
#include "framework/script_objects/custom_scripting.h"
#include "effects/overlays/watermark.h"
#include "effects/recipes/recipe.h"
#include "effects/resize_settings.h"
#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/tests/normal_priority_workers.h"
#include "helpers/colors.h"
#include "helpers/files/public_functions.h"
#include "layout/collage/image_caption.h"
#include "macros/tests/macro_fixture.h"
#include "model/html_resources.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/lcl_types.h"
#include "platform/lcl/screen.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/write_contract.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/ftp/ftp_service.h"
#include "transfer/mail/smtp_profile.h"
#include "transfer/mail/smtp_service.h"
#include "transfer/mail/tests/stand_in_mailer.h"
#include "transfer/net/tests/ftp_peer.h"
#include "transfer/net/tests/loopback_server.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/facebook/facebook_service.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"
#include "transfer/web/flickr/flickr_transfer.h"
#include "transfer/web/skyvessa/skyvessa_service.h"
#include "transfer/web/flickr/tests/flickr_fixture.h"

namespace zf {

// Plays the user in front of the progress items: closes the one whose text becomes CancelAt (when CancelIn
// is set, only in an item with that caption).
class TCancellingBox : public TxomProgressBoxReceiver {
    ZF_CLASS(TCancellingBox, TxomProgressBoxReceiver)
public:
    using TxomProgressBoxReceiver::TxomProgressBoxReceiver;
    // Both are compared exactly. An empty CancelAt never cancels, and an empty CancelIn accepts
    // any progress item, so a test that sets neither just records.
    std::string CancelAt, CancelIn;
    // The progress texts of all items in order of arrival. Nothing here clears the list, so a
    // check that it is empty covers the whole test up to that point.
    std::vector<std::string> Texts;
    // The latest caption by item id. An id whose caption has not arrived reads as an empty string,
    // so a set CancelIn does not match it yet: the caption has to come before the progress text
    // that should cancel.
    std::map<std::string, std::string> Captions;

protected:
    // There is nothing to draw in a test, so no progress item is created. The notifications below
    // work from the id alone and do not need one.
    TxomProgressItem* AddProgress(const TRequest&) override { return nullptr; }
    bool HasProgressItem(const std::string&) override { return false; }
    void ProgressChanged(const std::string&, float) override {}
    void TextChanged(const std::string& id, const std::string& text) override { Captions[id] = text; }
    void ProgressTextChanged(const std::string& id, const std::string& text) override {
        // The text is recorded before the cancel check, so the text that triggers the cancel is in
        // the list as well.
        Texts.push_back(text);
        if (!CancelAt.empty() && text == CancelAt && (CancelIn.empty() || Captions[id] == CancelIn))
            ProgressController()->RequestClose(id, false);
    }
    void VisibleChanged(const std::string&, bool) override {}
    void CanCloseChanged(const std::string&, bool) override {}
    void AutoCloseChanged(const std::string&, bool) override {}
    void CloseRequested(const std::string&) override {}
    void PauseRequested(const std::string&) override {}
    void ResumeRequested(const std::string&) override {}
};
ZF_IMPLEMENT_CLASS(TCancellingBox)

// Services that keep what is queued on them instead of sending it.
#define ZF_RECORDING_SERVICE(Name, Base)                                                                       \
    class Name : public Base {                                                                                 \
        ZF_CLASS(Name, Base)                                                                                   \
    public:                                                                                                    \
        using Base::Base;                                                                                      \
        using Base::AddItem;                                                                                   \
        void AddItem(TTransferItem* item, TClass handlerClass) override {                                      \
            auto copy = MakeOwned<TTransferItem>();                                                            \
            copy->LoadFromText(item->SaveToText());                                                            \
            Queued.push_back(std::move(copy));                                                                 \
            Handlers.push_back(handlerClass);                                                                  \
        }                                                                                                      \
        std::vector<Owned<TTransferItem>> Queued;                                                              \
        std::vector<TClass> Handlers;                                                                          \
    };                                                                                                         \
    ZF_IMPLEMENT_CLASS(Name)
ZF_RECORDING_SERVICE(TRecordingSkyvessa, TSkyvessaService)
ZF_RECORDING_SERVICE(TRecordingFacebook, TFacebookService)
#undef ZF_RECORDING_SERVICE

namespace {

namespace fs = std::filesystem;

// The regular files below folder as sorted relative paths. Folders are not listed, and a missing
// folder gives the same empty result as an empty one, so an empty result does not show that the
// folder exists.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).string());
    // Directory iteration has no defined order. Sorting lets the tests compare the result with a
    // fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

// The fixture holds one transfer's inputs (Items and Profile), the receiver of its progress (Box),
// and a record of what the user was told or asked. The default answers decline: a retry is
// cancelled and the folder dialog is closed without a choice. A question a test did not plan for
// therefore stops the transfer instead of letting it pass.
class TransferFlow : public TMacroTest {
protected:
    void SetUp() override {
        TMacroTest::SetUp();
        // Tmp has pointed TMPDIR at this folder since the fixture was constructed, but the folder
        // itself is created here and has to exist before a temporary file is made.
        fs::create_directories(FFiles.File("tmp"));
        // The global is a plain pointer to an object the fixture owns, so TearDown sets it back to
        // null before Options goes away. A change made through Options is at once what the
        // transfer code reads.
        PublicOptions = Options.get();
        // The questions are global and the handlers capture this fixture. ResetTransferQuestions
        // in TearDown removes them, otherwise a later transfer could call into a destroyed
        // fixture.
        TTransferQuestions& q = TransferQuestions();
        q.Tell = [this](const std::string& text) { Told.push_back(text); };
        q.AskRetry = [this](const std::string& text) {
            Asked.push_back(text);
            return mrCancel;
        };
        // Counts the request and chooses nothing, so a test can show that the stored folder was
        // used without a dialog.
        q.SelectFolder = [this](const std::string&, std::string&) {
            ++FolderDialogs;
            return false;
        };
        Box = MakeOwned<TCancellingBox>();
        // With resizing off a picture goes out as its own file or as a plain copy. Tests that need
        // it decoded and rendered switch resizing on themselves.
        Profile->ResizeOptions()->SetEnabled(false);
        Profile->SetAskAlbum(false);
    }
    void TearDown() override {
        Box.reset();
        // The list holds bare pointers and does not free the pictures, so this loop does. Whoever
        // takes a picture out of the list earlier has to free it, and whoever adds one gives up
        // its ownership.
        for (int i = 0; i < Items->Count(); ++i) static_cast<TImageItem*>(Items->Items(i))->Free();
        PublicOptions = nullptr;
        ResetTransferQuestions();
        TMacroTest::TearDown();
    }
    // A camera JPEG taken at date (exiftool's form), added to the pictures to send.
    TImageItem* Picture(const std::string& name, const std::string& date = "2013:05:01 12:00:00") {
        // The name may contain folders: "one/a.jpg" becomes in/one/a.jpg. The date is handed to
        // exiftool as a quoted option because it contains a space.
        const std::string file = CameraPicture("in/" + name, "'-AllDates=" + date + "'");
        // The picture belongs to Items from here on. The returned pointer is good until the
        // picture is removed from the list or TearDown frees it.
        auto* item = Create<TImageItem>();
        item->SetFileName(file);
        Items->Add(item);
        return item;
    }
    // Sets the profile up for sending to a folder. The target is created first, because the tests
    // rely on an existing folder being used without a dialog. It can be called again after the
    // target was removed or to switch to another one.
    void FolderProfile(const std::string& target, const std::string& mask) {
        fs::create_directories(target);
        Profile->SetMailMethod(tmFolder);
        Profile->SetRenameMask(mask);
        TcvElement* settings = Profile->AuthenticateSettings();
        settings->SetProp("Authenticated", Variant(true));
        // With this mail method AlbumID holds the path of the target folder. The same setting
        // holds an album's id for Facebook and the remote folder for FTP.
        settings->SetProp("AlbumID", Variant(target));
    }
    // The file is read through standard input so that md5sum prints no file name. With the name in
    // the output, equal contents under two paths would never compare equal.
    static std::string Md5(const std::string& file) { return testkit::MustRunTool("md5sum < '" + file + "'"); }
    // What a tool printed, without the line break at its end.
    static std::string Run(const std::string& command) { return Trim(testkit::MustRunTool(command)); }

    Owned<TOptions> Options = MakeOwned<TOptions>();
    // The folder comes from the base class, which is constructed before this member. The variable
    // stays set for the fixture's whole life, including the calls to TransferTempFolder in the
    // tests.
    testkit::TEnvScope Tmp{"TMPDIR", FFiles.File("tmp")};
    Owned<TList> Items = MakeOwned<TList>();
    Owned<TTransferProfile> Profile = MakeOwned<TTransferProfile>();
    Owned<TCancellingBox> Box;
    std::vector<std::string> Told, Asked;
    int FolderDialogs = 0;
};

TEST_F(TransferFlow, AFolderProfileSortsCopiesByYearAndNeverLeavesTheTarget) {
    TImageItem* a = Picture("a.jpg", "2011:06:01 10:00:00");
    Picture("b.jpg", "2012:07:01 10:00:00");
    Picture("c.jpg", "2012:08:01 10:00:00");
    // Taken before the transfer, so it can prove two things afterwards: the copy has the same
    // bytes, and the original was not rewritten.
    const std::string before = Md5(a->FileName());
    const std::string target = FFiles.File("out/target");
    // The backslash in the mask separates folders. For a.jpg, taken in 2011, the mask gives
    // 2011\a.jpg and the copy lands in 2011/a.jpg, while the two pictures of 2012 share one
    // folder.
    FolderProfile(target, "%yyyy\\%FileName.%FileExtension");

    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"2011/a.jpg", "2012/b.jpg", "2012/c.jpg"}));
    EXPECT_EQ(Md5(target + "/2011/a.jpg"), before);
    EXPECT_EQ(Md5(a->FileName()), before) << "the original stays as it was";
    EXPECT_EQ(FilesBelow(FFiles.File("in")).size(), 3u);
    EXPECT_TRUE(Told.empty());
    EXPECT_EQ(FolderDialogs, 0) << "the stored folder exists and the profile does not ask";

    // A mask value from the picture's metadata that climbs out of the folder stays inside it.
    a->SetUDF(1, "..\\..\\x");
    // Runs from the back because Delete moves the later entries forward: removing index 1 first
    // would put c.jpg there and leave index 2 empty. Each picture is freed before its entry goes,
    // and only a.jpg remains.
    for (int i = 2; i >= 1; --i) {
        static_cast<TImageItem*>(Items->Items(i))->Free();
        Items->Delete(i);
    }
    // Clears the copies of the first run so that the list below shows the second run alone.
    // FolderProfile creates the folder again.
    fs::remove_all(target);
    FolderProfile(target, "%ImageArtist\\%FileName.%FileExtension");
    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    // The artist value ..\..\x is split at its backslashes, each ".." becomes "_" and x stays,
    // which gives _/_/x below the target.
    EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"_/_/x/a.jpg"}));
    // Seen from out/target, climbing two levels would reach x beside out, and climbing one level
    // would reach out/x. Both places are checked.
    EXPECT_FALSE(fs::exists(FFiles.File("x")));
    EXPECT_FALSE(fs::exists(FFiles.File("out/x")));
}

TEST_F(TransferFlow, CancellingAfterTheFirstPictureSendsNothingAndLeavesNoCopy) {
    Picture("a.jpg");
    Picture("b.jpg");
    Picture("c.jpg");
    const std::string target = FFiles.File("out");
    // The prefix matters: with the picture's own name its own file would be sent, and there would
    // be no prepared copy whose removal could be checked.
    FolderProfile(target, "copy-%FileName.%FileExtension");
    // The picture's file name is the progress text while it is being prepared. The cancel
    // therefore comes at the second picture, when a copy of a.jpg has already been made.
    Box->CancelAt = "b.jpg";

    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_TRUE(FilesBelow(target).empty());
    EXPECT_EQ(Told, (std::vector<std::string>{"Cancelled"}));
    // The path depends on the profile and stays the same between calls, so the test can ask for it
    // after the transfer and find the folder that the transfer used.
    const std::string temp = TransferTempFolder(Profile.get());
    EXPECT_TRUE(FilesBelow(temp).empty()) << "the first prepared copy was deleted";
    // The private folders: below TMPDIR, only the user may enter them.
    struct stat st {};
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The temp path ends in a slash, so the first parent_path only removes that slash. The second
    // gives the enclosing private folder, and a third, used below, gives TMPDIR itself.
    ASSERT_EQ(stat(fs::path(temp).parent_path().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::path(temp).parent_path().parent_path().parent_path(), fs::path(FFiles.File("tmp")));

    // Without cancelling the copies arrive and the temporary folder is emptied again.
    Box->CancelAt.clear();
    // The message of the cancelled run is still in the list and would make the last check fail.
    Told.clear();
    EXPECT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"copy-a.jpg", "copy-b.jpg", "copy-c.jpg"}));
    EXPECT_TRUE(FilesBelow(temp).empty());
    EXPECT_TRUE(Told.empty());
}

// Two pictures of one name from two folders: each is sent, neither copy takes the other's place, and a
// picture that did not arrive makes the transfer fail.
TEST_F(TransferFlow, TwoPicturesOfOneNameAreBothSent) {
    // The different dates make the two files differ in their bytes, which the check on the sums
    // confirms. Without that difference a lost picture could be hidden by a copy of the other.
    TImageItem* first = Picture("one/a.jpg", "2011:01:01 10:00:00");
    TImageItem* second = Picture("two/a.jpg", "2012:02:02 10:00:00");
    std::vector<std::string> sums{Md5(first->FileName()), Md5(second->FileName())};
    std::sort(sums.begin(), sums.end());
    ASSERT_NE(sums[0], sums[1]);
    // Collects the sums of what arrived, sorted and without names. The comparison holds whichever
    // picture kept the plain name and whichever got another one.
    auto arrived = [&](const std::string& target) {
        std::vector<std::string> got;
        for (const std::string& f : FilesBelow(target)) got.push_back(Md5(target + "/" + f));
        std::sort(got.begin(), got.end());
        return got;
    };
    // The first mask makes prepared copies whose names clash in the temporary folder. The second
    // sends the pictures' own files, so there the clash comes in the target folder.
    for (const char* mask : {"copy-%FileName.%FileExtension", "%FileName.%FileExtension"}) {
        SCOPED_TRACE(mask);
        // The first character of the mask names the folder, giving out/c and out/%, so that
        // neither run finds the files of the other.
        const std::string target = FFiles.File(std::string("out/") + mask[0]);
        FolderProfile(target, mask);
        ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
        EXPECT_EQ(arrived(target), sums) << ::testing::PrintToString(FilesBelow(target));
        EXPECT_TRUE(FilesBelow(TransferTempFolder(Profile.get())).empty());
    }

    // Prepared one after the other, the second copy gets a name of its own.
    auto support = MakeOwned<TTransferSupport>();
    auto one = MakeOwned<TTransferItem>(), two = MakeOwned<TTransferItem>();
    Profile->SetRenameMask("copy-%FileName.%FileExtension");
    // The first copy is still on disk when the second picture is prepared, so its name is taken.
    ASSERT_TRUE(support->PrepareFile(Profile.get(), first, one.get()));
    ASSERT_TRUE(support->PrepareFile(Profile.get(), second, two.get()));
    EXPECT_NE(one->FileName(), two->FileName());
    EXPECT_EQ(Md5(one->FileName()), Md5(first->FileName()));
    EXPECT_EQ(Md5(two->FileName()), Md5(second->FileName()));
    // These copies did not go through a transfer that would clean them up, so the test removes
    // them. The transfers below then start without them.
    fs::remove(one->FileName());
    fs::remove(two->FileName());

    // A copy that cannot be written and is skipped by the user: the other arrives, but no success.
    const std::string target = FFiles.File("out/skipped");
    FolderProfile(target, "copy-%FileName.%FileExtension");
    // A folder that is not empty stands where the copy should be written, so the write fails.
    // FilesBelow does not list folders, so the count below sees only the picture that arrived.
    fs::create_directories(target + "/copy-a.jpg/inner");
    // Ignoring lets the transfer go on with the next picture. The fixture's default answer,
    // cancel, would not show that the other one still arrives.
    TransferQuestions().AskRetry = [this](const std::string& text) {
        Asked.push_back(text);
        return mrIgnore;
    };
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(FilesBelow(target).size(), 1u);

    // A picture that cannot be prepared while the others are sent: no success either.
    Asked.clear();
    // Also removes the blocking folder, so that this time the failure comes from the preparation
    // alone.
    fs::remove_all(target);
    FolderProfile(target, "copy-%FileName.%FileExtension");
    // Resizing forces the picture to be decoded. A plain copy would carry the broken bytes along
    // without noticing them.
    Profile->ResizeOptions()->SetEnabled(true);
    testkit::WriteFileBytes(second->FileName(), "not a jpeg");
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_EQ(FilesBelow(target).size(), 1u);
    // Told is not cleared anywhere in this test, so the count also shows that the transfers before
    // this one reported nothing through it.
    EXPECT_EQ(Told.size(), 1u);
}

// Without unique names a file of the same name in the folder is the user's: replaced only when they agree,
// with its mode and owner, and a read-only one never.
TEST_F(TransferFlow, AFolderTransferAsksBeforeItReplacesAndNeverReplacesAReadOnlyFile) {
    // The two pictures differ in their camera model, so reading the model from the target tells
    // which of them is there.
    const std::string source = CameraPicture("in/picture.jpg", "-Model=New");
    const std::string target = FFiles.File("out/picture.jpg");
    const std::string old = CameraPicture("old/picture.jpg", "-Model=Old");
    fs::create_directories(FFiles.File("out"));
    // Answers are used up from the front. When none is left the handler says no, so a question too
    // many cannot replace a file, and the count of questions gives it away.
    std::vector<int> answers;
    TransferQuestions().AskReplace = [&](const std::string& text) {
        Asked.push_back(text);
        const int answer = answers.empty() ? mrNo : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    };
    // Builds a new item list for each call, so no case sees the state that an earlier transfer
    // left in the items.
    auto send = [&] {
        auto items = MakeOwned<TTransferItems>();
        items->AddFile(source, false);
        return SendImagesToFolder(items.get(), FFiles.File("out"), nullptr, false, false, false);
    };
    // The read-only case offers a yes on purpose: the file has to stay even though the user would
    // agree. The handlers for replacing and for retrying both write to Asked, so Questions counts
    // the two together.
    const struct {
        const char* Case;
        unsigned Mode;
        int Answer;
        bool Replaced;
        size_t Questions; // replace questions and refusals
    } cases[] = {
        {"the user says no", 0644, mrNo, false, 1},
        {"the user cancels", 0644, mrCancel, false, 1},
        {"read-only", 0444, mrYes, false, 1},
        {"the user agrees", 0640, mrYes, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        fs::copy_file(old, target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms(c.Mode));
        Asked.clear();
        answers = {c.Answer};
        EXPECT_EQ(send(), c.Replaced);
        EXPECT_EQ(Asked.size(), c.Questions) << ::testing::PrintToString(Asked);
        EXPECT_EQ(Run("exiftool -s3 -Model '" + target + "'"), c.Replaced ? "New" : "Old");
        // Both sides are octal text: 0640 is printed as "640", the form stat uses. In the last
        // case this shows that the new file took over the old one's mode.
        EXPECT_EQ(Run("stat -c %a '" + target + "'"), (std::stringstream() << std::oct << c.Mode).str());
        // The list also shows that no working file and no copy under another name is left beside
        // the target.
        EXPECT_EQ(FilesBelow(FFiles.File("out")), (std::vector<std::string>{"picture.jpg"}));
    }
    fs::permissions(target, fs::perms(0644));

    // The folder writer keeps the promises of every writer of a user's file.
    testkit::TWriterUnderTest writer;
    writer.Name = "SendImagesToFolder";
    // This has to be the source's own file name. Write passes on only the folder of the path it is
    // given, and the name of the written file comes from the item.
    writer.TargetName = "picture.jpg";
    writer.MakeOld = [&](const std::string& path) { fs::copy_file(old, path); };
    writer.Write = [&](const std::string& file) {
        auto items = MakeOwned<TTransferItems>();
        items->AddFile(source, false);
        // Agreeing to the replacement lets the writer get as far as writing. Ignoring a failure
        // lets SendImagesToFolder return its result instead of trying again.
        TransferQuestions().AskReplace = [](const std::string&) { return mrYes; };
        TransferQuestions().AskRetry = [](const std::string&) { return mrIgnore; };
        return SendImagesToFolder(items.get(), fs::path(file).parent_path().string(), nullptr, false, false, false);
    };
    // Reports by text: empty when the file has exactly the source's bytes, otherwise a
    // description. cmp returns 0 only for identical files, so a missing or cut file is reported
    // too.
    writer.ReadBack = [&](const std::string& file) {
        int status = 0;
        testkit::RunTool("cmp '" + source + "' '" + file + "' 2>&1", &status);
        return status == 0 ? "" : "not the picture sent";
    };
    testkit::ExpectWriteContract(writer);
}

TEST_F(TransferFlow, ThePicturesOwnFileIsSentAsItIsAndNeverDeleted) {
    TImageItem* a = Picture("a.jpg");
    auto support = MakeOwned<TTransferSupport>();
    // The spaces around the mask and its lower-case macros make no difference: it still means the
    // picture's own name, so no copy is made.
    Profile->SetRenameMask(" %filename.%fileextension ");
    auto item = MakeOwned<TTransferItem>();
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    EXPECT_EQ(item->FileName(), a->FileName());
    EXPECT_FALSE(item->DeleteFileAfterTransfer());
    // A mask that gives the picture's own name sends its own file too.
    Profile->SetRenameMask("%FileName.jpg");
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    EXPECT_EQ(item->FileName(), a->FileName());

    // The picture's own file is what gets sent here, so a mode that deletes files after sending
    // would take the user's original. None of the three may do so.
    for (int mode : {0, 1, 2}) {
        // A folder for each mode, so that a file from an earlier pass cannot make a later one look
        // successful.
        const std::string target = FFiles.File("out" + std::to_string(mode));
        FolderProfile(target, " %filename.%fileextension ");
        ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), mode)) << mode;
        EXPECT_TRUE(fs::exists(a->FileName())) << "mode " << mode;
        EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"a.jpg"})) << mode;
    }
}

TEST_F(TransferFlow, PreparedNamesTypesAndColourSettings) {
    TImageItem* a = Picture("a.jpg");
    auto support = MakeOwned<TTransferSupport>();
    auto item = MakeOwned<TTransferItem>();
    // The path ends in a separator, so the expected names are simply appended to it.
    const std::string temp = TransferTempFolder(Profile.get());

    // Another picture type converts.
    Profile->SetRenameMask("%FileName.tif");
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    EXPECT_EQ(item->FileName(), temp + "a.tif");
    // tiffinfo has to recognise the file, which shows that it was really converted and not just
    // given another extension.
    EXPECT_NE(testkit::MustRunTool("tiffinfo '" + item->FileName() + "' 2>&1").find("Image Width: "), std::string::npos);
    EXPECT_EQ(Run("exiftool -s3 -Model '" + item->FileName() + "'"), "Canon EOS 5D")
        << "the metadata came along";

    // No picture type: the picture's own extension.
    Profile->SetRenameMask("x-%FileName.txt");
    // The mask asks for x-a.txt and the result is x-a.jpg. The equal sums below show that the
    // bytes were copied and not compressed again.
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    EXPECT_EQ(item->FileName(), temp + "x-a.jpg");
    EXPECT_EQ(Md5(item->FileName()), Md5(a->FileName()));

    // A name that is there and cannot be removed (here a folder that is not empty) gets a unique one.
    Profile->SetRenameMask("y-%FileName.%FileExtension");
    fs::create_directories(temp + "y-a.jpg/inner");
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    // The number goes between the name and the extension, so the file keeps its type.
    EXPECT_EQ(item->FileName(), temp + "y-a(001).jpg");
    EXPECT_TRUE(fs::is_regular_file(item->FileName()));

    // KeepExif with UseICM: the copy loses its ICC profile and says sRGB.
    const std::string icc = CameraPicture("in/icc.jpg");
    testkit::MustRunTool("convert '" + icc + "' -profile /usr/share/color/icc/colord/sRGB.icc '" + icc + "'");
    // The # makes exiftool take the value as a number. In EXIF 65535 means uncalibrated and 1
    // means sRGB, so the 1 found in the copy below must have been written by the preparation.
    testkit::MustRunTool("exiftool -q -overwrite_original -ColorSpace#=65535 '" + icc + "'");
    // Makes sure the profile is really embedded. Otherwise the check that the copy has none would
    // pass without proving anything.
    ASSERT_NE(Run("exiftool -s3 -ICC_Profile:ProfileDescription '" + icc + "'"), "");
    auto iccItem = Item(icc);
    Profile->SetRenameMask("z-%FileName.%FileExtension");
    Profile->SetKeepExif(true);
    Profile->SetUseICM(true);
    ASSERT_TRUE(support->PrepareFile(Profile.get(), iccItem.get(), item.get()));
    EXPECT_EQ(Run("exiftool -s3 -n -ColorSpace '" + item->FileName() + "'"), "1");
    EXPECT_EQ(Run("exiftool -s3 -ICC_Profile:all '" + item->FileName() + "'"), "");
    EXPECT_EQ(Run("exiftool -s3 -n -ColorSpace '" + icc + "'"), "65535") << "the original stays";
}

// The hourglass shows while the pictures are prepared and the copies cleaned up, and the cursor before it
// comes back, also when a preparation raises.
TEST_F(TransferFlow, TheHourglassShowsWhileThePicturesArePrepared) {
    Picture("a.jpg");
    Picture("b.jpg");
    FolderProfile(FFiles.File("out"), "copy-%FileName.%FileExtension");
    // Filled by the script handler, so it holds the cursor as it was during each preparation and
    // not before or after.
    std::vector<TCursor> seen;
    bool raise = false;
    // Preparing a renamed copy offers the script objects to the script host: the test stands in for it.
    CustomScriptHandler = [&](TCustomScriptObjects*, TCustomScriptMethods*) {
        // The cursor is noted before the exception is thrown, so a failing preparation is recorded
        // as well.
        seen.push_back(ScreenCursor());
        if (raise) throw Exception("script failed");
    };
    // Neither the hourglass nor the default cursor, so putting the old cursor back can be told
    // apart from a plain reset.
    SetScreenCursor(lcl::crHandPoint);
    EXPECT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    // One entry for each of the two pictures. The mask renames them, which is what brings the
    // script handler into play.
    EXPECT_EQ(seen, (std::vector<TCursor>{lcl::crHourGlass, lcl::crHourGlass}));
    EXPECT_EQ(ScreenCursor(), lcl::crHandPoint);
    raise = true;
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_EQ(ScreenCursor(), lcl::crHandPoint);
    // The handler refers to local variables of this test, so it has to go before they do.
    CustomScriptHandler = nullptr;
    SetScreenCursor(lcl::crDefault);
}

TEST_F(TransferFlow, OutsideTextNeverBecomesAPath) {
    struct Case {
        const char* In;
        const char* Out;
    };
    // Separators and control characters become one underscore each, so a, newline, b, DEL gives
    // a_b_. The names "." and ".." are replaced as a whole by a single underscore, outer spaces
    // are cut, and an empty text stays empty.
    for (const Case& c : {Case{"a/b", "a_b"}, Case{"..", "_"}, Case{".", "_"}, Case{" x ", "x"},
                          Case{"a\\b", "a_b"}, Case{"a\nb\x7f", "a_b_"}, Case{"", ""}})
        EXPECT_EQ(SafeNameComponent(c.In), c.Out) << c.In;
    // 255 bytes is the usual limit for one file name on Linux file systems. It counts bytes, not
    // letters, which is why the next check uses two-byte letters.
    const std::string longName = SafeNameComponent(std::string(300, 'a'));
    EXPECT_EQ(longName.size(), 255u);
    // Never a cut character: 200 two-byte letters are 400 bytes, 127 of them fit.
    std::string umlauts;
    for (int i = 0; i < 200; ++i) umlauts += "\xc3\xa4";
    EXPECT_EQ(SafeNameComponent(umlauts).size(), 254u);

    // A rename mask cannot put the prepared copy outside the temporary folder.
    TImageItem* a = Picture("a.jpg");
    auto support = MakeOwned<TTransferSupport>();
    auto item = MakeOwned<TTransferItem>();
    // Only the last part of the expanded mask names the prepared copy, so ../../a-up.jpg becomes
    // a-up.jpg. This differs from the folder transfer, which keeps the mask's folders below its
    // target.
    Profile->SetRenameMask("../../%FileName-up.%FileExtension");
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    EXPECT_EQ(item->FileName(), TransferTempFolder(Profile.get()) + "a-up.jpg");
    // A very long expanded name keeps its extension and leaves room for a unique number.
    Profile->SetRenameMask(std::string(300, 'n') + ".%FileExtension");
    ASSERT_TRUE(support->PrepareFile(Profile.get(), a, item.get()));
    const std::string name = fs::path(item->FileName()).filename().string();
    // 196 letters and the four characters of .jpg make 200, which leaves 55 of the 255 bytes of a
    // file name for a number such as (001).
    EXPECT_EQ(name, std::string(196, 'n') + ".jpg");
}

TEST_F(TransferFlow, ExternalAndNoOptionsDoNothing) {
    Picture("a.jpg");
    Profile->SetMailMethod(tmExternal);
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_NE(Told[0].find("not available"), std::string::npos);
    // Emptied so that the last check speaks for the second run alone, which has to end without a
    // message.
    Told.clear();
    // Stands for a program whose options are not loaded. The folder profile below is complete, so
    // the missing options are the one reason left for the transfer to do nothing.
    PublicOptions = nullptr;
    FolderProfile(FFiles.File("out"), "%FileName.%FileExtension");
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    EXPECT_TRUE(FilesBelow(FFiles.File("out")).empty());
    // The texts were not cleared between the two runs, so this holds for the external profile as
    // well.
    EXPECT_TRUE(Box->Texts.empty()) << "no progress item";
    EXPECT_TRUE(Told.empty());
}

TEST_F(TransferFlow, APreparationErrorIsShown) {
    // A resized copy of a picture that cannot be read.
    const std::string bad = FFiles.File("in/a.jpg");
    fs::create_directories(FFiles.File("in"));
    testkit::MustRunTool("printf 'not a jpeg' > '" + bad + "'");
    auto* item = Create<TImageItem>();
    item->SetFileName(bad);
    Items->Add(item);
    FolderProfile(FFiles.File("out"), "%FileName.%FileExtension");
    // Without resizing the file would be copied unread and the transfer would not notice that it
    // is no picture.
    Profile->ResizeOptions()->SetEnabled(true);
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    ASSERT_EQ(Told.size(), 1u);
    // The message starts with the full path of the picture, so the user can tell which one failed.
    // The reason after the colon is left open.
    EXPECT_NE(Told[0].find("Error " + bad + ": "), std::string::npos) << Told[0];
    EXPECT_TRUE(FilesBelow(TransferTempFolder(Profile.get())).empty());
}

// A profile that resizes sends a rendered copy: at the size it asks for, with the metadata it keeps,
// sharpened at its level, with its captions, and in sRGB without the embedded profile; the original stays.
TEST_F(TransferFlow, ARenderedCopyKeepsTheOrientationThatShowsItUpright) {
    const std::string file = FFiles.File("in/turned.jpg");
    fs::create_directories(FFiles.File("in"));
    // The stored pixels lie on their side, 64 wide and 48 high. With the orientation 6 set below a
    // viewer turns them by 90 degrees and shows 48 by 64.
    testkit::MustRunTool("convert -size 64x48 xc:gray -quality 95 '" + file + "'");
    testkit::MustRunTool("exiftool -q -overwrite_original -Orientation#=6 -Model=TestCam '" + file + "'");
    auto picture = Item(file);
    auto support = MakeOwned<TTransferSupport>();
    auto item = MakeOwned<TTransferItem>();
    TResizeSettings* r = Profile->ResizeOptions();
    r->SetEnabled(true);
    r->SetProportional(true);
    r->SetPixelUnit(puPixel);
    r->SetProportionalSetting(rsAuto);
    r->SetWidth(32);
    r->SetHeight(32);
    Profile->SetRenameMask("%FileName.%FileExtension");
    Profile->SetKeepExif(true);
    // Unturned, 64 x 48 fitted into 32 x 32 gives 32 x 24 and the tag must stay 6. Turned on
    // loading, 48 x 64 gives 24 x 32 and the tag must become 1, or a viewer would turn the upright
    // copy once more.
    for (bool autoRotate : {false, true}) {
        SCOPED_TRACE(autoRotate ? "turned on loading" : "stored pixels");
        // The fixture's options are the ones the global points to, so the next preparation already
        // follows the change.
        Options->SetAutoRotate(autoRotate);
        ASSERT_TRUE(support->PrepareFile(Profile.get(), picture.get(), item.get()));
        EXPECT_EQ(Run("exiftool -s3 -n -Orientation '" + file + "'"), "6") << "the original stays";
        EXPECT_EQ(Run("identify -format '%wx%h' '" + item->FileName() + "'"), autoRotate ? "24x32" : "32x24");
        EXPECT_EQ(Run("exiftool -s3 -n -Orientation '" + item->FileName() + "'"), autoRotate ? "1" : "6");
    }
}

TEST_F(TransferFlow, AResizingProfileRendersTheCopy) {
    // Dark on the left, light on the right: sharpening shows at the edge.
    const std::string file = FFiles.File("in/big.jpg");
    fs::create_directories(FFiles.File("in"));
    testkit::MustRunTool("convert -size 640x480 xc:'gray(60)' -fill 'gray(190)' -draw 'rectangle 320,0 639,479' "
                         "-quality 95 '" + file + "'");
    testkit::MustRunTool("exiftool -q -overwrite_original -Model=TestCam -Artist=Ann '" + file + "'");
    const std::string before = Md5(file);
    auto picture = Item(file);
    auto support = MakeOwned<TTransferSupport>();
    auto item = MakeOwned<TTransferItem>();
    const std::string temp = TransferTempFolder(Profile.get());
    TResizeSettings* r = Profile->ResizeOptions();
    r->SetEnabled(true);
    r->SetProportional(true);
    r->SetPixelUnit(puPixel);
    // With the automatic setting and equal limits the longer side decides: 640 x 480 in a box of
    // 320 x 320 becomes 320 x 240.
    r->SetProportionalSetting(rsAuto);
    r->SetWidth(320);
    r->SetHeight(320);
    Profile->SetRenameMask("%FileName.%FileExtension");
    Profile->SetKeepExif(true);
    // The smallest red value, from 0 to 255, in the single pixel row at height 120, the middle of
    // the 320 x 240 copy. That row crosses the edge between dark and light at x = 160.
    auto darkest = [&](const std::string& f) {
        return std::stoi(Run("convert '" + f + "' -crop 320x1+0+120 +repage -format '%[fx:int(255*minima.r)]' info:"));
    };

    ASSERT_TRUE(support->PrepareFile(Profile.get(), picture.get(), item.get()));
    EXPECT_EQ(item->FileName(), temp + "big.jpg");
    EXPECT_EQ(Run("identify -format '%wx%h' '" + item->FileName() + "'"), "320x240");
    EXPECT_EQ(Run("exiftool -s3 -Model '" + item->FileName() + "'"), "TestCam");
    EXPECT_EQ(Md5(file), before);
    // Kept as the reference for the sharpened copy below. The tolerance of 8 around 60 allows for
    // what resizing and JPEG compression do at the edge.
    const int plain = darkest(item->FileName());
    EXPECT_NEAR(plain, 60, 8) << Run("convert '" + item->FileName() + "' -crop 8x1+156+120 +repage txt:-");

    // Without KeepExif the metadata stays behind.
    Profile->SetKeepExif(false);
    ASSERT_TRUE(support->PrepareFile(Profile.get(), picture.get(), item.get()));
    EXPECT_EQ(Run("exiftool -s3 -Model '" + item->FileName() + "'"), "");

    // Sharpening deepens the dark side of the edge.
    Profile->SetSharpeningLevel(100);
    ASSERT_TRUE(support->PrepareFile(Profile.get(), picture.get(), item.get()));
    // Measured against the unsharpened copy and not against 60, so the loss from resizing and
    // compression cancels out. The margin of 5 keeps small JPEG differences from passing as
    // sharpening.
    EXPECT_LT(darkest(item->FileName()), plain - 5) << plain;
    // Off again, so that the caption checks below see a copy without it.
    Profile->SetSharpeningLevel(0);

    // A caption file from the captions folder (by its name alone) draws its red box at the upper right.
    const std::string saved = CaptionsFolder;
    // A global that is put back further down. The slash at the end is needed because file names
    // are appended to it directly.
    CaptionsFolder = FFiles.File("captions") + "/";
    fs::create_directories(CaptionsFolder);
    {
        auto caption = MakeOwned<TImageCaption>();
        caption->CaptionText()->SetText("Hello");
        caption->SetWithBackground(true);
        caption->SetCaptionsColor(RGBToColor(255, 0, 0));
        caption->SetOpacity(255);
        caption->SaveToFile(CaptionsFolder + "red.cvcaption");
    }
    Profile->SetUseCaption(true);
    // The folder in this path does not exist. The caption is still found, because only the file
    // name is used and looked up in the captions folder.
    Profile->SetCaptionFileName("/elsewhere/red.cvcaption");
    // A second caption whose file is missing is left out, and the preparation still succeeds.
    Profile->SetCaption2FileName("missing.cvcaption");
    ASSERT_TRUE(support->PrepareFile(Profile.get(), picture.get(), item.get()));
    // The share of red pixels in a crop of the copy: whatever is not close to red turns black, the
    // rest turns white, and the mean is the share of white. In a crop of 160 x 120, or 19200
    // pixels, 0.01 stands for 192 pixels.
    auto redShare = [&](const std::string& crop) {
        return std::stod(Run("convert '" + item->FileName() + "' -crop " + crop +
                             " +repage -fuzz 20% -fill black +opaque red -fill white -opaque red -format '%[fx:mean]' info:"));
    };
    // The copy is 320 x 240, so this crop is its upper right quarter and the next one is its lower
    // left quarter, where no red may appear.
    EXPECT_GT(redShare("160x120+160+0"), 0.01);
    EXPECT_EQ(redShare("160x120+0+120"), 0);
    Profile->SetUseCaption(false);
    CaptionsFolder = saved;

    // KeepExif with UseICM: the rendered copy is sRGB and carries no embedded profile.
    const std::string icc = FFiles.File("in/icc.jpg");
    testkit::MustRunTool("convert '" + file + "' -profile /usr/share/color/icc/colord/AdobeRGB1998.icc '" + icc + "'");
    // Confirms that there is a profile to remove before the copy is checked for having none.
    ASSERT_NE(Run("exiftool -s3 -ICC_Profile:ProfileDescription '" + icc + "'"), "");
    auto iccPicture = Item(icc);
    // The metadata setting was switched off earlier in this test, and the colour handling checked
    // here needs both settings on.
    Profile->SetKeepExif(true);
    Profile->SetUseICM(true);
    ASSERT_TRUE(support->PrepareFile(Profile.get(), iccPicture.get(), item.get()));
    EXPECT_EQ(Run("identify -format '%wx%h' '" + item->FileName() + "'"), "320x240");
    EXPECT_EQ(Run("exiftool -s3 -ICC_Profile:all '" + item->FileName() + "'"), "");
}

TEST_F(TransferFlow, AResizingProfileAppliesItsRecipeAndWatermarkFiles) {
    // Plain gray 60: a negative recipe makes it 195; a red 40 x 20 logo sits at the lower right.
    const std::string file = FFiles.File("in/plain.jpg");
    fs::create_directories(FFiles.File("in"));
    testkit::MustRunTool("convert -size 640x480 xc:'gray(60)' -quality 95 '" + file + "'");
    const std::string before = Md5(file);
    auto picture = Item(file);
    TResizeSettings* r = Profile->ResizeOptions();
    r->SetEnabled(true);
    r->SetProportional(true);
    r->SetPixelUnit(puPixel);
    r->SetProportionalSetting(rsAuto);
    r->SetWidth(320);
    r->SetHeight(320);
    Profile->SetRenameMask("%FileName.%FileExtension");

    fs::create_directories(RecipesFolder());
    {
        auto recipe = MakeOwned<TRecipe>();
        // The recipe has a single step that inverts the picture: 255 - 60 gives the 195 that the
        // cases below expect.
        TRecipeItem* step = recipe->Add();
        step->SetAttr("Name", Variant("Filter"));
        step->SetProp("Negative", Variant(1));
        recipe->SaveToFile(RecipesFolder() + "negative.cvrcp");
    }
    // Has the right extension but no usable content, so the file is found and then fails to load.
    testkit::WriteFileBytes(RecipesFolder() + "broken.cvrcp", "not a recipe");
    fs::create_directories(WatermarksFolder);
    {
        const std::string logo = FFiles.File("logo.png");
        testkit::MustRunTool("convert -size 40x20 xc:'#FF0000' '" + logo + "'");
        auto mark = MakeOwned<TImageWatermark>();
        ASSERT_TRUE(mark->Resource()->Load(logo));
        mark->SetCaptionsPosition(olLowerRight);
        mark->SetCaptionOffsetX(10);
        // Offsets are measured from the corner chosen above, here from the right and lower edges.
        mark->SetCaptionOffsetY(10);
        mark->SaveToFile(WatermarksFolder + "logo.cvwatermark");
    }
    testkit::WriteFileBytes(WatermarksFolder + "broken.cvwatermark", "not a watermark");

    auto support = MakeOwned<TTransferSupport>();
    auto item = MakeOwned<TTransferItem>();
    // The mean gray of a crop, from 0 to 255. The crop used below is the upper left 200 x 150,
    // which ends well before the logo begins at 275,215.
    auto gray = [&](const std::string& crop) {
        return std::stoi(Run("convert '" + item->FileName() + "' -crop " + crop +
                             " +repage -colorspace gray -format '%[fx:int(255*mean)]' info:"));
    };
    // Works like a share of red but multiplies the mean by the crop's width and height, which
    // gives the number of red pixels.
    auto redPixels = [&](const std::string& crop) {
        return std::stod(Run("convert '" + item->FileName() + "' -crop " + crop +
                             " +repage -fuzz 20% -fill black +opaque red -fill white -opaque red "
                             "-format '%[fx:mean*w*h]' info:"));
    };
    struct Case {
        const char* Name;
        bool UseRecipe;
        const char* Recipe;
        bool UseWatermark;
        const char* Watermark;
        int Gray;     // of the picture away from the logo
        bool Logo;    // the red logo at the lower right
    };
    // Each case sets all four settings, so none depends on the one before it. The first names
    // existing files with both switches off, which shows that a file name alone has no effect.
    const Case cases[] = {
        {"nothing asked", false, "negative.cvrcp", false, "logo.cvwatermark", 60, false},
        {"recipe by its name alone", true, "/elsewhere/negative.cvrcp", false, "", 195, false},
        {"watermark", false, "", true, "logo.cvwatermark", 60, true},
        // The logo keeps its red: it is drawn after the recipe, at its own size after the resize.
        {"both", true, "negative.cvrcp", true, "logo.cvwatermark", 195, true},
        {"unreadable files are left out", true, "broken.cvrcp", true, "broken.cvwatermark", 60, false},
        {"missing files are left out", true, "none.cvrcp", true, "none.cvwatermark", 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Profile->SetUseRecipe(c.UseRecipe);
        Profile->SetRecipeFileName(c.Recipe);
        Profile->SetUseWatermark(c.UseWatermark);
        Profile->SetWatermarkFileName(c.Watermark);
        ASSERT_TRUE(support->PrepareFile(Profile.get(), picture.get(), item.get()));
        ASSERT_EQ(Run("identify -format '%wx%h' '" + item->FileName() + "'"), "320x240");
        EXPECT_NEAR(gray("200x150+0+0"), c.Gray, 4);
        // The expected position follows from the copy's size: 320 - 40 - 5 = 275 from the left and
        // 240 - 20 - 5 = 215 from the top. The offset is 5 because 10 x 320 / 640 = 5.
        if (c.Logo) {
            // At its own 40 x 20 pixels; the offsets of 10 count on the 640-pixel reference screen, so 5 here.
            EXPECT_EQ(Run("convert '" + item->FileName() + "' -fuzz 20% -fill black +opaque red -format '%@' info:"),
                      "40x20+275+215");
            // The logo covers 40 x 20 = 800 pixels. The tolerance of 60 allows for edge pixels
            // that JPEG compression moves out of the red range.
            EXPECT_NEAR(redPixels("320x240+0+0"), 800, 60);
        } else {
            EXPECT_EQ(redPixels("320x240+0+0"), 0);
        }
    }
    // One check after the loop is enough, since a change made in any of the cases would still
    // show.
    EXPECT_EQ(Md5(file), before);
}

TEST_F(TransferFlow, QueuedItemsCarryTheirPictureAndOnlySkyvessaTheAlbum) {
    TImageItem* a = Picture("a.jpg");
    a->SetMediumName("Disk");
    a->SetMediumSerial(42);
    auto items = MakeOwned<TTransferItems>();
    items->AddFile(a->FileName(), a, true);
    // This file does not exist. The recording services only copy the queued item and do not open
    // its file, so an item without a picture can be tested this way.
    items->AddFile(FFiles.File("in/loose.jpg"), false);
    Profile->AuthenticateSettings()->SetProp("AlbumName", Variant(std::string("Summer")));
    Profile->SetRemoveGPS(true);

    // These take the place of the global services while the items are queued. They have no owner
    // and are freed by hand at the end.
    auto* skyvessa = Create<TRecordingSkyvessa>(nullptr);
    auto* facebook = Create<TRecordingFacebook>(nullptr);
    TSkyvessaService* savedSkyvessa = SkyvessaService;
    TFacebookService* savedFacebook = FacebookService;
    SkyvessaService = skyvessa;
    FacebookService = facebook;
    Profile->SetMailMethod(tmSkyvessa);
    // The same list is queued on both services. Each keeps a copy made from the item's saved text,
    // so what is checked below is what survives saving and not the live item.
    EXPECT_TRUE(QueueImagesOnService(Profile.get(), items.get()));
    Profile->SetMailMethod(tmFacebook);
    EXPECT_TRUE(QueueImagesOnService(Profile.get(), items.get()));
    // Put back before the first assertion that can leave the test, so a failure below does not
    // leave the globals pointing at the recording services.
    SkyvessaService = savedSkyvessa;
    FacebookService = savedFacebook;

    ASSERT_EQ(skyvessa->Queued.size(), 2u);
    ASSERT_EQ(facebook->Queued.size(), 2u);
    EXPECT_EQ(skyvessa->Handlers[0], TSkyvessaFileHandlerPlus::StaticClass());
    EXPECT_EQ(facebook->Handlers[1], TFacebookFileHandlerPlus::StaticClass());
    TTransferItem* withPicture = skyvessa->Queued[0].get();
    TcvElement* settings = withPicture->Settings();
    EXPECT_EQ(withPicture->FileName(), a->FileName());
    EXPECT_TRUE(withPicture->DeleteFileAfterTransfer());
    // The fallback here and in the next lines is the opposite of the expected value, so a setting
    // that was not written fails the check instead of passing by its default.
    EXPECT_TRUE(TransferSettingBool(settings, "Prepared", false));
    EXPECT_FALSE(TransferSettingBool(settings, "WithGPS", true));
    EXPECT_EQ(TransferSettingText(settings, "ImageGUID"), a->GUID());
    EXPECT_EQ(TransferSettingText(settings, "OriginalFileName"), a->FileName());
    EXPECT_EQ(TransferSettingText(settings, "OriginalMediumName"), "Disk");
    EXPECT_EQ(TransferSettingNumber(settings, "OriginalMediumSerial", -1), 42);
    EXPECT_EQ(TransferSettingText(settings, "AlbumName"), "Summer");
    TcvElement* loose = skyvessa->Queued[1]->Settings();
    // The fallback "x" tells an empty setting from a missing one: the item without a picture must
    // carry an empty ImageGUID, and the numbers below must be stored as 0.
    EXPECT_EQ(TransferSettingText(loose, "ImageGUID", "x"), "");
    EXPECT_EQ(TransferSettingNumber(loose, "OriginalMediumType", -1), 0);
    EXPECT_EQ(TransferSettingNumber(loose, "OriginalMediumSerial", -1), 0);
    // Looks for the property itself, because reading its text could not tell a missing album name
    // from an empty one.
    EXPECT_EQ(facebook->Queued[0]->Settings()->FindProp("AlbumName"), nullptr);
    skyvessa->Free();
    facebook->Free();
}

// --- the services on loopback peers ---

class TransferPeers : public TransferFlow {
protected:
    // The Flickr service with one worker and the stand-in's application keys, for the scope.
    struct TFlickrOnOneThread {
        TFlickrOnOneThread() {
            // The thread count and the keys are written before the service is started, so that
            // they are in place when it needs them.
            WriteToRegistry("MailPrefs", "TransferThreads", Variant(1));
            WriteToRegistry("Flickr", "AppAPIKey", Variant(flickrtest::kApiKey));
            WriteToRegistry("Flickr", "AppSharedSecret", Variant(flickrtest::kSecret));
            InitFlickrFileService();
            threadtest::AtNormalPriority(FlickrFileService);
        }
        // Stops the service however the test ends, also when an assertion returns early.
        ~TFlickrOnOneThread() { DoneFlickrFileService(); }
        // A copy would stop the service a second time from its own destructor.
        TFlickrOnOneThread(const TFlickrOnOneThread&) = delete;
        TFlickrOnOneThread& operator=(const TFlickrOnOneThread&) = delete;
    };
    // The profile's settings signed in to Flickr with the stand-in's token.
    TcvElement* SignedInToFlickr() {
        // The settings belong to the profile, so the returned pointer is good only as long as the
        // profile is.
        TcvElement* settings = Profile->AuthenticateSettings();
        settings->SetProp("Authenticated", Variant(true));
        settings->SetProp("Token", Variant(flickrtest::kToken));
        settings->SetProp("LoginAuthorization", Variant(2));
        return settings;
    }
    // Waits for the service to finish while running the calls its workers hand to the main thread.
    // Without that pumping a worker waiting for the main thread would not get on. The result is
    // false when the wait runs out.
    bool Idle(TxomThreadService* service) {
        return threadtest::WaitUntil(
            [&] {
                // An empty queue is not enough, because a worker may still be busy with the last
                // item it took. Pending work and live threads have to be gone too.
                return service->QueueSize() == 0 && service->PendingCount() == 0 && service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
};

TEST_F(TransferPeers, FacebookUploadsThePreparedJpegDeletesItAndKeepsTheRenewedToken) {
    fbtest::FacebookWorld world;
    WriteToRegistry("MailPrefs", "TransferThreads", Variant(1));
    InitFacebookService();
    threadtest::AtNormalPriority(FacebookService);
    // The profile already has its album, so nobody should be asked for one. If the chooser is
    // called all the same it reports a failure, which would spoil the transfer.
    SetFacebookAlbumChooser([](TFacebook*, bool& failed) -> TcvElement* {
        failed = true;
        return nullptr;
    });
    struct TDone {
        // Runs before world is destroyed, because it is declared later. The service is therefore
        // stopped while its peer still exists, also after a failed assertion.
        ~TDone() {
            SetFacebookAlbumChooser(nullptr);
            DoneFacebookService();
        }
    } done;
    const std::string png = FFiles.File("in/PhotoZuff_beach.png");
    fs::create_directories(FFiles.File("in"));
    testkit::MustRunTool("convert -size 960x720 gradient:red-blue '" + png + "'");
    // Ownership passes to the list, and TearDown frees the picture.
    Items->Add(Item(png).release());
    // The stored profile has its album but no token yet: the browser stand-in signs in.
    const std::string profileFile = FFiles.File("fb.profile");
    {
        auto stored = MakeOwned<TTransferProfile>();
        stored->SetMailMethod(tmFacebook);
        TcvElement* settings = stored->AuthenticateSettings();
        settings->SetProp("Authenticated", Variant(true));
        // The empty token forces a sign-in, which takes the code from world.Answers. The renewed
        // token can then be looked for in the file.
        settings->SetProp("AccessToken", Variant(std::string()));
        settings->SetProp("UserID", Variant(std::string("4242")));
        settings->SetProp("AlbumID", Variant(std::string("123")));
        stored->StoreProfile(profileFile);
    }
    Profile->LoadProfile(profileFile);
    // The picture is a PNG, so this mask makes the preparation convert it. That gives a copy in
    // the temporary folder whose upload and deletion can be followed.
    Profile->SetRenameMask("%FileName.jpg");
    Profile->SetAskAlbum(false);
    Profile->ResizeOptions()->SetEnabled(false);
    world.Answers = {"good-code"};

    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 1));
    TFacebookService* service = FacebookService;
    // TransferImages returns once the item is queued and the upload runs on a worker. The requests
    // and the temporary folder may only be looked at after the service is idle.
    ASSERT_TRUE(Idle(service));
    const auto uploads = world.Requests("/method/photos.upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["fields"]["aid"], "123");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["filename"], "PhotoZuff_beach.jpg");
    EXPECT_EQ(uploads[0]["fields"]["@file"]["type"], "image/jpeg");
    EXPECT_TRUE(FilesBelow(TransferTempFolder(Profile.get())).empty()) << "the uploaded JPEG was deleted";
    EXPECT_TRUE(fs::exists(png)) << "the picture itself stays";
    EXPECT_TRUE(world.Messages.empty());
    // A fresh profile read from the file shows what was stored. The one in memory would have the
    // token even if it had not been saved.
    auto reread = MakeOwned<TTransferProfile>();
    reread->LoadProfile(profileFile);
    EXPECT_FALSE(reread->AuthenticateSettings()->GetProp("AccessToken").AsString().empty())
        << "the renewed token went into the profile file";

    // A refused upload shows its error.
    Profile->AuthenticateSettings()->SetProp("AlbumID", Variant(std::string("bad")));
    // Still true, because queueing succeeds. The refusal comes later on the worker and shows up as
    // a message.
    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 1));
    ASSERT_TRUE(Idle(service));
    ASSERT_FALSE(world.Messages.empty());
    EXPECT_NE(world.Messages[0].find("Missing or invalid image file"), std::string::npos) << world.Messages[0];
}

TEST_F(TransferPeers, FlickrUploadsEveryPictureWithItsTextsAndKeepsTheOriginals) {
    flickrtest::FlickrWorld world;
    // Declared after world so that it is destroyed first: the service stops before the peer it
    // talks to goes away.
    TFlickrOnOneThread flickr;
    Picture("a.jpg");
    Picture("b.jpg");
    Profile->SetMailMethod(tmFlickr);
    Profile->SetRenameMask("%FileName.%FileExtension");
    SignedInToFlickr();

    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 1));
    ASSERT_TRUE(Idle(FlickrFileService));
    EXPECT_EQ(world.Requests("/services/upload/").size(), 2u);
    // The text after the macro is evaluated only when the check fails, so Messages[0] is not read
    // from an empty list.
    EXPECT_TRUE(world.Messages.empty()) << world.Messages[0];
    EXPECT_EQ(FilesBelow(FFiles.File("in")).size(), 2u) << "deletion mode 1 never takes the pictures' own files";
}

// An item queued unprepared names a context on the service: its profile prepares the item on the worker, the
// prepared copy is sent and then deleted. An item whose context the service does not know goes as queued.
TEST_F(TransferPeers, AnUnpreparedFlickrItemIsPreparedByTheProfileOfItsContext) {
    flickrtest::FlickrWorld world;
    TFlickrOnOneThread flickr;
    fs::create_directories(FFiles.File("in"));
    const std::string sunset = FFiles.File("in/sunset.png"), dawn = FFiles.File("in/dawn.png");
    testkit::MustRunTool("convert -size 64x48 xc:orange '" + sunset + "'");
    testkit::MustRunTool("convert -size 64x48 xc:navy '" + dawn + "'");
    Profile->SetMailMethod(tmFlickr);
    Profile->SetRenameMask("%FileName_web.jpg");
    Profile->ResizeOptions()->SetEnabled(false);
    TcvElement* settings = SignedInToFlickr();
    settings->SetProp("AskAlbum", Variant(false));
    // The items are put on the service directly and not through TransferImages, so the test has to
    // sign the service in itself.
    ASSERT_TRUE(FlickrFileService->AuthenticateWithGeo(settings, false));
    // The service looks the profile up by this name when a worker prepares an item, so the profile
    // has to stay alive and registered until the queue is done.
    FlickrFileService->RegisterContext("run-1", Profile.get());
    auto queue = [&](const std::string& file, const std::string& contextID) {
        auto job = MakeOwned<TTransferItem>();
        job->SetFileName(file);
        job->Settings()->SetProp("Prepared", Variant(false));
        job->Settings()->SetProp("ContextID", Variant(contextID));
        // The item's file and its original are the same here, since nothing has been prepared yet.
        job->Settings()->SetProp("OriginalFileName", Variant(file));
        FlickrFileService->AddItem(job.get(), TFlickrFileHandlerPlus::StaticClass());
    };
    queue(sunset, "run-1");
    // No context of this name is registered, so dawn.png is sent under its own name although the
    // mask would have made it dawn_web.jpg.
    queue(dawn, "run-2");
    ASSERT_TRUE(Idle(FlickrFileService));
    // Only after the service is idle. Taken away earlier, the context might be missing when the
    // worker comes to prepare the item.
    FlickrFileService->UnregisterContext("run-1");
    EXPECT_EQ(FlickrFileService->FindContext("run-1"), nullptr);

    std::vector<std::string> sent;
    for (const auto& upload : world.Requests("/services/upload/"))
        sent.push_back(upload["file"]["filename"]);
    // The names are sorted because the order of the uploads is not what this test is about.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"dawn.png", "sunset_web.jpg"}));
    EXPECT_TRUE(world.Messages.empty()) << world.Messages[0];
    EXPECT_TRUE(FilesBelow(TransferTempFolder(Profile.get())).empty()) << "the prepared copy was deleted";
    EXPECT_TRUE(fs::exists(sunset) && fs::exists(dawn)) << "the pictures themselves stay";
}

TEST_F(TransferPeers, ThreeFilesQueuedByFtpArriveInTheRemoteFolder) {
    testing::FtpPeer peer(false);
    WriteToRegistry("FTP", "FTPThreadCount", Variant(1));
    InitFTPFileService();
    threadtest::AtNormalPriority(FTPFileService);
    struct TDone {
        ~TDone() { DoneFTPFileService(); }
    } done;
    Picture("a.jpg");
    Picture("b.jpg");
    Picture("c.jpg");
    auto account = MakeOwned<TFTPProfile>();
    account->SetFTPHost("127.0.0.1");
    account->SetFTPPort(peer.Port());
    account->SetFTPUser("user");
    account->SetFTPPassword("secret");
    account->SetFTPPlainPassword(true);
    Profile->SetMailMethod(tmFTP);
    Profile->SetSidecars(false);
    TcvElement* settings = Profile->AuthenticateSettings();
    settings->SetProp("Authenticated", Variant(true));
    // The account goes into the settings as text. A later change to the account object has no
    // effect until the text is stored again.
    settings->SetProp("FTPProfile", Variant(account->AsString()));
    // For FTP this is the remote folder, so a.jpg arrives as up/a.jpg.
    settings->SetProp("AlbumID", Variant(std::string("up")));

    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    ASSERT_TRUE(Idle(FTPFileService));
    EXPECT_EQ(FilesBelow(peer.Root.Path().string()), (std::vector<std::string>{"up/a.jpg", "up/b.jpg", "up/c.jpg"}));
    EXPECT_EQ(Md5(peer.Root.File("up/b.jpg")), Md5(FFiles.File("in/b.jpg")));
    EXPECT_EQ(FilesBelow(FFiles.File("in")).size(), 3u) << "the pictures' own files were sent and stay";
}

TEST_F(TransferPeers, MailTakesEveryPictureOrOneMessageEachUntilCancelled) {
    // Declared before the server that writes into it, so the folder is removed only after the
    // server has gone.
    testkit::TempDir sinkFolder;
    testing::LoopbackServer sink{sinkFolder.Path().string(), "ok", ZF_SMTP_SINK};
    InitSMTPService();
    threadtest::AtNormalPriority(SMTPService);
    struct TDone {
        ~TDone() { DoneSMTPService(); }
    } done;
    Picture("a.jpg");
    Picture("b.jpg");
    Picture("c.jpg");
    auto account = MakeOwned<TcvSMTPProfile>();
    account->SetHostName("127.0.0.1");
    account->SetHostPort(sink.Port());
    account->SetPlainPassword(true);
    account->SetSenderEMail("me@here.test");
    account->SetContentType(sctText);
    Profile->SetMailMethod(tmSMTP);
    TcvElement* settings = Profile->AuthenticateSettings();
    settings->SetProp("Authenticated", Variant(true));
    settings->SetProp("SMTPProfile", Variant(account->AsString()));
    int edits = 0;
    // Stands in for the window where the user edits the message: it adds the receiver the account
    // does not supply and returns true to have the message sent.
    TransferQuestions().EditMessage = [&](TcvSMTPMessage* message, TcvSMTPProfile*) {
        ++edits;
        message->AddReceiver("you@there.test", "");
        return true;
    };

    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    ASSERT_TRUE(Idle(SMTPService));
    // All three pictures go into one message, so the user is asked to edit once.
    EXPECT_EQ(edits, 1);
    // The server numbers the messages as they arrive. With 1.eml there and 2.eml missing, exactly
    // one was sent.
    ASSERT_TRUE(fs::exists(sinkFolder.File("1.eml")));
    EXPECT_FALSE(fs::exists(sinkFolder.File("2.eml")));
    const std::string mail = testkit::ReadFileBytes(sinkFolder.File("1.eml"));
    EXPECT_NE(mail.find("I'm sending you these attached 3 images."), std::string::npos);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_NE(mail.find(std::string("filename=\"") + name), std::string::npos) << name;

    // One message each, cancelled after the second.
    account->SetSendType(sstOneByOne);
    // The settings still hold the account's earlier text, so the new send type has to be stored
    // again.
    settings->SetProp("SMTPProfile", Variant(account->AsString()));
    Box->CancelAt = "c.jpg";
    // The file names also appear as progress texts during the preparation. Without this caption
    // the cancel would come there, before a message was sent.
    Box->CancelIn = "Sending SMTP Email";
    EXPECT_FALSE(TransferImages(Items.get(), Profile.get(), 0));
    ASSERT_TRUE(Idle(SMTPService));
    // 1.eml is from the first transfer, so 2.eml and 3.eml are the messages for a.jpg and b.jpg.
    // Messages sent before the cancel stay sent, although the transfer returns false.
    EXPECT_TRUE(fs::exists(sinkFolder.File("3.eml")));
    EXPECT_FALSE(fs::exists(sinkFolder.File("4.eml"))) << "exactly two more messages";
    EXPECT_EQ(FilesBelow(FFiles.File("in")).size(), 3u);
}

TEST_F(TransferPeers, AMailProgramProfileHandsEveryFileToTheDesktopMailer) {
    testing::StandInMailer mailer;
    testkit::TEnvScope path{"PATH", mailer.path};
    Picture("a.jpg");
    Picture("b.jpg");
    Picture("c.jpg");
    Profile->SetMailMethod(tmMAPI);
    ASSERT_TRUE(TransferImages(Items.get(), Profile.get(), 0));
    // The log holds one argument per line, so an attachment is the line --attach followed by a
    // line with the full path of the picture's own file.
    const std::string args = testkit::ReadFileBytes(mailer.log);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_NE(args.find("--attach\n" + FFiles.File(std::string("in/") + name) + "\n"), std::string::npos)
            << args;
    // The loop above shows that the three files are there. The count adds that nothing else is
    // attached and no file twice.
    size_t count = 0;
    for (size_t at = args.find("--attach"); at != std::string::npos; at = args.find("--attach", at + 1)) ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(FilesBelow(FFiles.File("in")).size(), 3u);
}

} // namespace
} // namespace zf
