// The FTP profile frame and the folder dialog in real windows: editing through the frame, the stored
// profile menu, the unsaved-changes question, and browsing a loopback FTP server for the upload folder.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "controls/popup_button.h"
#include "controls/unit_services.h"
#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/task_dialog_frame.h"
#include "platform/lcl/menus.h"
#include "rtl/exceptions.h"
#include "testkit/temp_dir.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/ftp/ftp_profile_frame.h"
#include "transfer/ftp/ftp_select_folder.h"
#include "transfer/net/tests/ftp_peer.h"
#include "transfer/ui/testing/frame_fixture.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using modaltest::On;
using modaltest::WithSteps;
using ::testing::ElementsAre;

// Starts each test with a profile whose port, user and passive setting differ from the start
// values (2121 for 21, "anna" for "Anonymous", off for on), so a control that was not filled from
// the profile shows up.
class FtpProfileFrame : public modaltest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Profile = MakeOwned<TFTPProfile>(nullptr);
        Profile->SetFTPHost("ftp.example.org");
        Profile->SetFTPPort(2121);
        Profile->SetFTPUser("anna");
        Profile->SetFTPPassword("alt-geheim");
        Profile->SetFTPTarget("/web/");
        Profile->SetFTPPassive(false);
    }
    // Every field: the published ones in the stored form (less the scrambled passwords, which differ at
    // every write), the passwords and the file name.
    static std::string Stored(TFTPProfile* p) {
        // Cuts each password entry up to its first closing brace, over line breaks too. The
        // readable passwords are added afterwards, so two profiles with equal passwords give equal
        // texts although their stored forms differ.
        static const std::regex scrambled("(FTPPw|ProxyPw) = \\{[^}]*\\}");
        return std::regex_replace(p->AsString(), scrambled, "") + "|" + p->FTPPassword() + "|" +
               p->FTPProxyPassword() + "|" + p->FileName();
    }

    Owned<TFTPProfile> Profile;
};

TEST_F(FtpProfileFrame, OkTakesOverExactlyTheTypedFields) {
    bool asked = false;
    // The steps serve the windows while Edit is still running: first the frame, then the question
    // whether to save. "No" only declines to store the profile under a name; Edit still takes over
    // the typed values and returns true.
    bool ok = WithSteps({On<TfraFTPProfile>([](TfraFTPProfile* f) {
                             EXPECT_EQ(f->dfFTPHost->Text(), "ftp.example.org");
                             EXPECT_EQ(f->seFTPPort->Value(), 2121);
                             EXPECT_TRUE(f->dfFTPPassword->Password());
                             EXPECT_FALSE(f->cbFTPPassive->IsChecked());
                             EXPECT_FALSE(f->cbFTPPlainPassword->IsChecked());
                             EXPECT_FALSE(f->Modified()); // filling the controls is no edit
                             // Unlike the filling before it, a text set from here on counts as an
                             // edit, and so Finalize(mrOk) brings up the question.
                             f->dfFTPHost->SetText("upload.example.net");
                             f->dfFTPPassword->SetText("neu-€-geheim");
                             f->cbFTPPlainPassword->SetIsChecked(true);
                             f->Finalize(mrOk);
                         }),
                         Answer(mrNo, &asked)},
                        [&] { return Profile->Edit(true); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(asked);
    auto expected = MakeOwned<TFTPProfile>(nullptr);
    expected->Assign(Profile.get());
    expected->SetFTPHost("upload.example.net");
    expected->SetFTPPassword("neu-€-geheim");
    expected->SetFTPPlainPassword(true);
    EXPECT_EQ(Stored(Profile.get()), Stored(expected.get()));
    EXPECT_EQ(Profile->FTPUser(), "anna");
    EXPECT_EQ(Profile->FTPTarget(), "/web/");
}

TEST_F(FtpProfileFrame, CancelChangesNothing) {
    // Taken before the frame opens, so the comparison at the end covers the stored fields, both
    // passwords and the file name, and not just the fields touched below.
    const std::string before = Stored(Profile.get());
    // There is no step for a question here: Cancel drops the edits without asking.
    bool ok = WithSteps({On<TfraFTPProfile>([](TfraFTPProfile* f) {
                            f->dfFTPHost->SetText("other");
                            f->dfFTPUser->SetText("bob");
                            f->dfFTPPassword->SetText("x");
                            f->seFTPPort->SetText("99");
                            f->cbFTPPassive->SetIsChecked(true);
                            f->cbFTPPlainPassword->SetIsChecked(true);
                            f->miNever->Click();
                            f->Finalize(mrCancel);
                        })},
                        [&] { return Profile->Edit(true); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Stored(Profile.get()), before);
}

TEST_F(FtpProfileFrame, ARuleFromItsMenuClosesWithoutTheQuestion) {
    bool asked = false;
    // The Answer step is there only to notice the question if it comes up after all; asked must
    // stay false. A rule picked from the menu does not call for the question as typed text does,
    // yet mrOk still writes it to the profile.
    bool ok = WithSteps({On<TfraFTPProfile>([](TfraFTPProfile* f) {
                             f->miChecksum->Click();
                             EXPECT_EQ(f->cmbFTPOverwriteType->Text(), "checksum changed");
                             EXPECT_FALSE(f->lblFolder->Visible()); // Edit(false) hides the folder row
                             f->Finalize(mrOk);
                         }),
                         Answer(mrNo, &asked)},
                        [&] { return Profile->Edit(false); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(asked);
    EXPECT_EQ(Profile->FTPOverwriteType(), fioChecksum);
}

TEST_F(FtpProfileFrame, SavingUnderANameAndChoosingAStoredProfile) {
    // "Yes" to the question saves under the name given; the frame closes only then.
    bool ok = WithSteps({On<TfraFTPProfile>([](TfraFTPProfile* f) {
                             f->dfFTPUser->SetText("carla");
                             f->Finalize(mrOk);
                         }),
                         Answer(mrYes), Name("../Server A")},
                        [&] { return Profile->Edit(true); });
    ASSERT_TRUE(ok);
    // The folder part of the typed name is dropped: "../Server A" becomes "Server A.ftp" inside
    // the profiles folder, so a name cannot lead out of it. FTPProfilesFolder has to end with a
    // separator, as the file name is simply joined on.
    const std::string file = FTPProfilesFolder() + "Server A.ftp";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(Data.File("Server A.ftp")));
    EXPECT_EQ(Profile->FileName(), file);
    EXPECT_EQ(Profile->FTPUser(), "carla");

    auto other = MakeOwned<TFTPProfile>(nullptr);
    other->SetFTPHost("b.example.org");
    // Saved after "Server A" but expected before it in the menu, which goes by name and not by the
    // order of saving.
    other->SaveToFile(FTPProfilesFolder() + "Backup.ftp");

    bool overwriteAsked = false;
    WithSteps({On<TfraFTPProfile>([&](TfraFTPProfile* f) {
                   EXPECT_EQ(f->Caption(), "FTP Profile - Server A");
                   EXPECT_EQ(f->cmbProfiles->Text(), "Server A");
                   // Called directly instead of opening the menu. It has to run before the items
                   // are read, and again below once another profile has been loaded.
                   f->pmProfilesPopup();
                   TMenuItem* items = f->pmProfiles->Items();
                   std::vector<std::string> captions;
                   for (int i = 0; i < items->Count(); ++i) captions.push_back(items->Items(i)->Caption());
                   EXPECT_THAT(captions, ElementsAre("Backup", "Server A", "-", "Save as a Profile..."));
                   EXPECT_FALSE(items->Items(0)->Checked());
                   EXPECT_TRUE(items->Items(1)->Checked());
                   items->Items(0)->Click(); // loads the stored profile into the frame
                   EXPECT_EQ(f->dfFTPHost->Text(), "b.example.org");
                   EXPECT_EQ(f->Caption(), "FTP Profile - Backup");
                   // Loading a stored profile puts new texts into the controls but counts as no
                   // edit, just like the first filling. The text set next turns Modified on again.
                   EXPECT_FALSE(f->Modified());
                   f->dfFTPHost->SetText("changed");
                   f->pmProfilesPopup();
                   // Index 3 is "Save as a Profile...", after two profiles (0 and 1) and the
                   // separator (2). The click brings up the name dialog and then the overwrite
                   // question, served by the Name and Answer steps below. With "No" nothing is
                   // saved, so the edit stays open and Modified stays true.
                   f->pmProfiles->Items()->Items(3)->Click(); // save as: an existing name, not overwritten
                   EXPECT_TRUE(f->Modified());
                   f->Finalize(mrCancel);
               }),
               Name("Backup"), Answer(mrNo, &overwriteAsked)},
              [&] { return Profile->Edit(true); });
    EXPECT_TRUE(overwriteAsked);
    // Read through a new object, so the check sees the file itself: it must still hold
    // "b.example.org" and not "changed".
    auto reread = MakeOwned<TFTPProfile>(nullptr);
    reread->LoadFromFile(FTPProfilesFolder() + "Backup.ftp");
    EXPECT_EQ(reread->FTPHost(), "b.example.org");
    EXPECT_EQ(Profile->FTPUser(), "carla"); // cancelled
}

// Adds a server with folders to browse and points the profile at it. The inherited SetUp has to
// run first, as it makes the Profile that is changed here.
class FtpFolderDialog : public FtpProfileFrame {
protected:
    void SetUp() override {
        FtpProfileFrame::SetUp();
        for (const char* folder : {"alpha/deeper", "beta", "gamma"}) fs::create_directories(Root.Path() / folder);
        // Files beside the folders give the tree something to leave out: neither name may turn up
        // among its nodes.
        for (const char* file : {"one.jpg", "two.jpg"}) std::ofstream(Root.Path() / file) << "x";
        Profile->SetFTPHost("127.0.0.1");
        Profile->SetFTPPort(Server.Port());
        Profile->SetFTPUser("user");
        Profile->SetFTPPassword("secret");
        Profile->SetFTPPassive(true);
        // The dialog connects as it opens, before a test could trust a certificate: a plain server, which
        // the profile allows.
        Profile->SetFTPPlainPassword(true);
    }
    // Keeps the order of the nodes, so the ElementsAre checks cover the sequence as well as the
    // names.
    static std::vector<std::string> Texts(const std::vector<TvxTreeViewItem*>& nodes) {
        std::vector<std::string> texts;
        for (TvxTreeViewItem* n : nodes) texts.push_back(n->Text());
        return texts;
    }
    // Without TLS. It must stay declared above Root, which refers to a member of it.
    testing::FtpPeer Server{false};
    testkit::TempDir& Root = Server.Root;
};

TEST_F(FtpFolderDialog, BrowsesTheServerAndReturnsTheChosenFolder) {
    ::testing::internal::CaptureStderr();
    // The click opens the folder dialog and waits for it, so the dialog's step runs inside this
    // one. The frame is taken up again by a later step of its own.
    bool ok = WithSteps({On<TfraFTPProfile>([](TfraFTPProfile* f) { f->pbSelectFTPTargetClick(); }),
                         On<TdlgFTPSelectFolder>([](TdlgFTPSelectFolder* d) {
                             // An ASSERT inside a step leaves only that step, not the test. The OK
                             // click at its end is then skipped.
                             ASSERT_EQ(d->tvFTPFolders->Count(), 1);
                             TvxTreeViewItem* top = d->tvFTPFolders->ItemByIndex(0);
                             EXPECT_EQ(top->Text(), "/");
                             EXPECT_FALSE(top->IsExpanded());
                             // The subfolders are already there while the top node is closed. Each
                             // text ends with a slash, which NodePath relies on.
                             EXPECT_THAT(Texts(TdlgFTPSelectFolder::FolderNodes(top)),
                                         ElementsAre("alpha/", "beta/", "gamma/"));
                             top->SetIsExpanded(true); // read again on opening
                             // Opening the node has read the folder again, so the nodes have to be
                             // fetched anew and not kept from before.
                             std::vector<TvxTreeViewItem*> folders = TdlgFTPSelectFolder::FolderNodes(top);
                             EXPECT_THAT(Texts(folders), ElementsAre("alpha/", "beta/", "gamma/"));
                             // A folder that has not been read yet counts as expandable, even beta
                             // and gamma, which have nothing below them. Only reading shows that
                             // there is nothing to open.
                             for (TvxTreeViewItem* n : folders) EXPECT_TRUE(TdlgFTPSelectFolder::IsExpandable(n));
                             folders[0]->SetIsExpanded(true);
                             std::vector<TvxTreeViewItem*> inner = TdlgFTPSelectFolder::FolderNodes(folders[0]);
                             ASSERT_THAT(Texts(inner), ElementsAre("deeper/"));
                             // The path is made of the node texts from the top down: "/" and
                             // "alpha/" and "deeper/" give "/alpha/deeper/".
                             EXPECT_EQ(d->NodePath(inner[0]), "/alpha/deeper/");
                             // A folder without folders below it is not expandable once read.
                             inner[0]->SetIsExpanded(true);
                             EXPECT_FALSE(TdlgFTPSelectFolder::IsExpandable(inner[0]));
                             d->tvFTPFolders->SetSelected(inner[0]);
                             EXPECT_EQ(d->lblInfo->Text(), "/alpha/deeper/");
                             d->OKBtn->Click();
                         }),
                         On<TfraFTPProfile, TdlgFTPSelectFolder>([](TfraFTPProfile* f) {
                             // The chosen folder lands in the frame's text box first and counts as
                             // an edit, so mrOk brings up the question here too.
                             EXPECT_EQ(f->dfFTPTarget->Text(), "/alpha/deeper/");
                             EXPECT_TRUE(f->Modified());
                             f->Finalize(mrOk);
                         }),
                         Answer(mrNo)},
                        [&] { return Profile->Edit(true); });
    // Holds what was written to stderr while the dialog talked to the server; the password must
    // not turn up in it.
    std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_EQ(Profile->FTPTarget(), "/alpha/deeper/");
    EXPECT_EQ(output.find("secret"), std::string::npos) << output;
}

TEST_F(FtpFolderDialog, OkWithoutSelectionGivesTheStartFolderAndCancelKeepsTheTarget) {
    // SelectFolder is called on the profile itself, without the frame. With no node selected, OK
    // gives the folder the session starts in, so "/web/" is replaced by "/".
    bool ok = WithSteps({On<TdlgFTPSelectFolder>([](TdlgFTPSelectFolder* d) { d->OKBtn->Click(); })},
                        [&] { return Profile->SelectFolder(); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Profile->FTPTarget(), "/");
    Profile->SetFTPTarget("/web/");
    ok = WithSteps({On<TdlgFTPSelectFolder>([](TdlgFTPSelectFolder* d) { d->CancelBtn->Click(); })},
                   [&] { return Profile->SelectFolder(); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Profile->FTPTarget(), "/web/");
}

TEST_F(FtpFolderDialog, AnUnreachableServerOrAWrongPasswordRaisesAndChoosesNothing) {
    struct Case {
        std::function<void(TFTPProfile*)> Change;
        std::string Message;
    };
    // The profile is not reset between the cases, so the changes add up: the second still has the
    // wrong password, and the third has plain passwords off as well. The order matters, because
    // each change makes the attempt fail at an earlier point than the one before: at the login,
    // then before the password is sent, then at connecting. In another order an earlier failure
    // would hide the message a later case expects.
    for (const Case& c : std::vector<Case>{
             {[](TFTPProfile* p) { p->SetFTPPassword("wrong"); }, "FTP Login failed"},
             {[](TFTPProfile* p) { p->SetFTPPlainPassword(false); }, "FTP Error: 64"},
             {[](TFTPProfile* p) { p->SetFTPPort(1); }, "Couldn't connect"}}) {
        Profile->SetFTPTarget("/web/");
        c.Change(Profile.get());
        try {
            // No steps are given for a dialog: the exception has to leave SelectFolder before any
            // window waits for input.
            Profile->SelectFolder();
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.Message));
        }
        // A failed attempt must leave the target as it was, neither emptied nor set to the start
        // folder.
        EXPECT_EQ(Profile->FTPTarget(), "/web/");
    }
}

TEST(FtpListing, FoldersOfUnixAndDosListings) {
    // Both listing styles may be mixed. "My Pictures" keeps its space and loses the carriage
    // return at its end, and "Old Stuff" counts as a folder because of its <DIR> mark. The entries
    // "." and "..", the link, the two files, the "total" line and the empty line give nothing. The
    // names come without the slash that the tree shows.
    EXPECT_THAT(FTPListingFolders({"drwxr-xr-x   2 user group   4096 Dec 14 12:00 My Pictures\r",
                                   "-rw-r--r--   1 user group     12 Dec 14 12:00 file.jpg",
                                   "drwxr-xr-x   2 user group   4096 Dec 14 12:00 .",
                                   "drwxr-xr-x   2 user group   4096 Dec 14 12:00 ..",
                                   "lrwxrwxrwx   1 user group      4 Dec 14 12:00 link -> x",
                                   "12-14-26  12:00PM       <DIR>          Old Stuff",
                                   "12-14-26  12:00PM                 345 a.txt", "total 8", ""}),
                ElementsAre("My Pictures", "Old Stuff"));
}

} // namespace
} // namespace zf
