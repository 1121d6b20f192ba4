// The album dialogs in real windows, reached through the clients' SelectAlbum against the stand-in services:
// the albums they list, choosing, creating (by OK and by Enter in the field), Cancel, a failed album fetch.
#include "transfer/web/dialogs/album_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "transfer/web/facebook/facebook_api.h"
#include "transfer/web/facebook/tests/facebook_fixture.h"
#include "transfer/web/google/google_api.h"
#include "transfer/web/google/tests/google_fixture.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_box.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// What the tests compare of an album node: its caption and the image index from its Tag. The
// defaulted equality lets a whole list be checked in one expectation.
struct NodeView {
    std::string Text;
    int Image;
    bool operator==(const NodeView&) const = default;
};
// Lets a failed comparison print captions and image indexes in readable form.
std::ostream& operator<<(std::ostream& os, const NodeView& n) {
    return os << n.Text << " [" << n.Image << "]";
}

// Base of the album dialog tests. It installs the dialogs for the length of a test and supplies
// Run, which works a dialog from inside its own modal loop, since the call that opens it does not
// return until it closes.
class AlbumDialogTest : public ::testing::Test {
protected:
    // Runs once per test suite, before the first SetUp, so the scene and the controls are ready
    // before a dialog is made.
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override { InstallAlbumDialogs(); }
    void TearDown() override {
        UninstallAlbumDialogs();
        // Lets calls that are still queued run now, not in the middle of the next test.
        Pump(20);
    }

    // The dialog on the screen.
    template <class T> static T* Shown() {
        // Only a modal form counts, so nullptr also tells a test that the dialog has closed.
        for (TCustomForm* form : ScreenForms())
            if (auto* dialog = dynamic_cast<T*>(form); dialog && dialog->IsModal()) return dialog;
        return nullptr;
    }
    // Runs the steps one after the other from the dialog's modal loop, each in its own pass; then Show,
    // which opens the dialog. Steps never ran make the test fail.
    template <class Result> Result Run(std::vector<std::function<void()>> steps, std::function<Result()> show) {
        // The counter and the chain are shared, because the queued lambdas hold copies of them
        // beyond the call that queued them.
        auto ran = std::make_shared<size_t>(0);
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [steps, next, ran](size_t i) {
            // Reached after the last step, or at once when there are no steps. From here
            // CloseLeftOpen watches that the dialog closes.
            if (i >= steps.size()) {
                CloseLeftOpen(10);
                return;
            }
            // A step is queued only when the one before it has finished, so the modal loop can
            // handle a key press or click in between. With two steps, step 0 sets ran to 1 and
            // queues step 1, which sets it to 2 and starts the watch.
            ForceQueue([steps, next, ran, i] {
                // A failed ASSERT inside a step leaves just that step; the chain still goes on, so
                // the dialog is still brought to an end.
                steps[i]();
                *ran = i + 1;
                (*next)(i + 1);
            });
        };
        (*next)(0);
        // The steps hold their chain: break it on every way out.
        struct Unchain {
            // The function stored in Next captures the pointer to itself, a cycle that would never
            // be freed. Emptying it in a destructor breaks the cycle also when show throws, as in
            // the expired sign-in test.
            std::shared_ptr<std::function<void(size_t)>> Next;
            ~Unchain() { *Next = nullptr; }
        } unchain{next};
        // Blocks in the modal loop until the dialog closes; the queued steps run during this call.
        Result result = show();
        Pump(20);
        EXPECT_EQ(*ran, steps.size()) << "the dialog closed before all steps ran";
        return result;
    }
    // A dialog still open some passes after the last step would hang the test: close it and say so.
    static void CloseLeftOpen(int passes) {
        // Looks once per pass and queues itself again with one pass fewer. Starting from 10 it
        // looks up to eleven times, and a dialog still without a modal result at 0 is reported and
        // aborted. One that already has a result is closing and is left alone.
        ForceQueue([passes] {
            for (TCustomForm* form : ScreenForms())
                if (auto* dialog = dynamic_cast<TdlgSelectAlbum*>(form);
                    dialog && dialog->IsModal() && dialog->ModalResult() == mrNone) {
                    if (passes > 0) return CloseLeftOpen(passes - 1);
                    ADD_FAILURE() << "the dialog stayed open";
                    dialog->SetModalResult(mrAbort);
                }
        });
    }
    // The direct children of the root in tree order, or an empty list when the tree has no root.
    static std::vector<NodeView> Albums(TdlgSelectAlbum* dialog) {
        std::vector<NodeView> nodes;
        TvxTreeViewItem* root = dialog->RootNode();
        for (int i = 0; root && i < root->Count(); ++i)
            nodes.push_back({root->Items(i)->Text(), static_cast<int>(root->Items(i)->Tag())});
        return nodes;
    }
    // KeyDown takes the key by reference and a handler may set it to 0 to consume it, so the key
    // is set again before KeyUp.
    static void Press(TdlgSelectAlbum* dialog, uint16_t key) {
        uint16_t k = key;
        dialog->Scene()->KeyDown(k, {});
        k = key;
        dialog->Scene()->KeyUp(k, {});
    }
    // Enter and Escape count only 300 ms after the dialog showed: a clock of the test's own, moved on.
    uint64_t Tick = 1000;
    // The source reads Tick through this fixture, so it must be removed before the fixture goes;
    // FacebookAlbumDialog does that in TearDown.
    void UseTestClock() {
        TvxFrameForm::SetTickSource([this] { return Tick; });
    }
    // Moves the clock 1000 ms past the showing, well over the 300 ms: a dialog shown at 1000 gets
    // its keys at 2000.
    void PassKeyGuard(TdlgSelectAlbum* dialog) { Tick = dialog->ShownTime() + 1000; }
    // The focus comes first, as a user would have it, so that Enter pressed next belongs to the
    // field.
    static void TypeName(TdlgSelectAlbum* dialog, const std::string& name) {
        dialog->NewAlbumField()->SetFocus();
        dialog->NewAlbumField()->SetText(name);
    }
    // Calls the modal button's handler directly, with no mouse position involved.
    static void ClickOK(TdlgSelectAlbum* dialog) {
        dialog->ModalButtonClick(dialog->OKButton());
    }
    static void ClickCancel(TdlgSelectAlbum* dialog) {
        TvxRectangle* bar = dialog->ModalPanel();
        for (int i = 0; i < bar->ChildrenCount(); ++i)
            if (bar->Children(i)->Tag() == static_cast<int>(mbCancel)) return dialog->ModalButtonClick(bar->Children(i));
        ADD_FAILURE() << "no Cancel button";
    }
};

// Drives the Facebook dialog through the client's own SelectAlbum. The client starts with a token
// and a user already set, so no sign-in comes before the album list.
class FacebookAlbumDialog : public AlbumDialogTest {
protected:
    void SetUp() override {
        AlbumDialogTest::SetUp();
        Facebook = Create<TFacebook>(nullptr);
        Facebook->AccessToken = "TOKEN-1";
        Facebook->UserID = "4242";
        Facebook->UserName = "Anna";
    }
    void TearDown() override {
        Facebook->Free();
        // The test clock captures this fixture and would dangle in later tests. Resetting it does
        // no harm in tests that never set it.
        TvxFrameForm::SetTickSource(nullptr);
        AlbumDialogTest::TearDown();
    }
    bool Select(std::vector<std::function<void()>> steps) {
        return Run<bool>(std::move(steps), [this] { return Facebook->SelectAlbum(); });
    }
    TdlgSelectFacebookAlbum* Dialog() { return Shown<TdlgSelectFacebookAlbum>(); }

    // As a member, World exists before SetUp creates the client and is destroyed after TearDown
    // has freed it.
    fbtest::FacebookWorld World;
    TFacebook* Facebook = nullptr;
};

TEST_F(FacebookAlbumDialog, ListsTheAccountsAlbumsAndGivesTheChosenOne) {
    const bool chosen = Select({[&] {
        TdlgSelectFacebookAlbum* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), "Select Facebook Album");
        TvxTreeViewItem* root = dialog->RootNode();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Text(), "Anna");
        EXPECT_EQ(root->Tag(), 0);
        // The root stands for the account: it carries the client itself and image 0, while the
        // albums below carry image 1.
        EXPECT_EQ(root->TagObject(), Facebook);
        EXPECT_EQ(dialog->Tree()->Selected(), root);
        // The root alone, no name typed: nothing to say OK to.
        EXPECT_FALSE(dialog->OKButton()->Enabled());
        EXPECT_FALSE(dialog->CreateButton()->Enabled());
        root->SetIsExpanded(true);
        EXPECT_EQ(Albums(dialog), (std::vector<NodeView>{{"Trip (3 photos)", 1}, {"Home (0 photos)", 1}}));
        dialog->Tree()->SetSelected(root->Items(1));
        EXPECT_TRUE(dialog->OKButton()->Enabled());
        ClickOK(dialog);
    }});
    ASSERT_TRUE(chosen);
    ASSERT_NE(Facebook->SelectedAlbum, nullptr);
    // Items(1) was selected, the second album listed, so this is the id of "Home".
    EXPECT_EQ(VarToStr(Facebook->SelectedAlbum->GetProp("aid")), "12");
    // One request in all: selecting and confirming an album do not fetch the list again.
    EXPECT_EQ(World.Requests("/method/photos.getAlbums").size(), 1u);
    EXPECT_TRUE(World.Requests("/method/photos.createAlbum").empty());
}

// One click on OK both creates the album and closes the dialog with it. The typed "  Summer 2026 "
// has to reach the service without its outer spaces.
TEST_F(FacebookAlbumDialog, OKWithANewNameCreatesTheAlbumAndGivesIt) {
    const bool chosen = Select({[&] {
        TdlgSelectFacebookAlbum* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        TypeName(dialog, "  Summer 2026 ");
        EXPECT_TRUE(dialog->CreateButton()->Enabled());
        EXPECT_TRUE(dialog->OKButton()->Enabled());
        ClickOK(dialog);
    }});
    ASSERT_TRUE(chosen);
    ASSERT_NE(Facebook->SelectedAlbum, nullptr);
    EXPECT_EQ(VarToStr(Facebook->SelectedAlbum->GetProp("aid")), "99");
    const auto posts = World.Requests("/method/photos.createAlbum");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["query"]["name"], "Summer 2026");
    // The created album stays in the client's list.
    EXPECT_EQ(Facebook->Albums()->Count(), 3);
}

// Two Enters with different meanings: the first is taken by the field and creates the album, the
// second confirms the dialog. They sit in separate steps so that a dialog closed by the first one
// would be noticed at the start of the second.
TEST_F(FacebookAlbumDialog, EnterInTheFieldCreatesTheAlbumAndKeepsTheDialogOpen) {
    UseTestClock();
    const bool chosen = Select({
        [&] {
            TdlgSelectFacebookAlbum* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            PassKeyGuard(dialog);
            TypeName(dialog, "Party");
            EXPECT_TRUE(dialog->CreateIsDefault());
            Press(dialog, VK_RETURN);
        },
        [&] {
            TdlgSelectFacebookAlbum* dialog = Dialog();
            ASSERT_NE(dialog, nullptr) << "Enter in the field closed the dialog";
            EXPECT_EQ(World.Requests("/method/photos.createAlbum").size(), 1u);
            EXPECT_EQ(dialog->NewAlbumField()->Text(), "");
            EXPECT_FALSE(dialog->CreateIsDefault());
            // The new album is listed after the others and selected.
            EXPECT_EQ(Albums(dialog), (std::vector<NodeView>{
                                          {"Trip (3 photos)", 1}, {"Home (0 photos)", 1}, {"Party (0 photos)", 1}}));
            ASSERT_NE(dialog->Tree()->Selected(), nullptr);
            EXPECT_EQ(dialog->Tree()->Selected()->Text(), "Party (0 photos)");
            // Now Enter is the dialog's OK.
            Press(dialog, VK_RETURN);
        },
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(VarToStr(Facebook->SelectedAlbum->GetProp("name")), "Party");
    // Still one request: the second Enter chose the album already made, as the field was empty by
    // then.
    EXPECT_EQ(World.Requests("/method/photos.createAlbum").size(), 1u);
}

// First Enter is tried with nothing to confirm. Then both an album and a name are in place, so
// that OK would have had something to do, and Cancel must use neither.
TEST_F(FacebookAlbumDialog, CancelChangesNothing) {
    UseTestClock();
    const bool chosen = Select({
        [&] {
            TdlgSelectFacebookAlbum* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            PassKeyGuard(dialog);
            // Neither an album nor a name: Enter cannot say OK.
            dialog->Tree()->SetFocus();
            Press(dialog, VK_RETURN);
        },
        [&] {
            TdlgSelectFacebookAlbum* dialog = Dialog();
            ASSERT_NE(dialog, nullptr) << "Enter closed the dialog without an album";
            dialog->RootNode()->SetIsExpanded(true);
            dialog->Tree()->SetSelected(dialog->RootNode()->Items(0));
            dialog->NewAlbumField()->SetText("Never made");
            ClickCancel(dialog);
        },
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(Facebook->SelectedAlbum, nullptr);
    EXPECT_TRUE(World.Requests("/method/photos.createAlbum").empty());
}

// No steps are needed, as the dialog is expected to close by itself when the album list cannot be
// fetched. The error must then come out of SelectAlbum to its caller.
TEST_F(FacebookAlbumDialog, AnExpiredSignInClosesTheDialogAndRaisesTheConnectionError) {
    Facebook->AccessToken = "stale";
    try {
        Run<bool>({}, [this] { return Facebook->SelectAlbum(); });
        // Reached when SelectAlbum returns normally, which would mean the failure was swallowed.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error occured with Facebook connection");
    }
    // The error must not leave a modal form on the screen.
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Facebook->SelectedAlbum, nullptr);
}

// Drives the Google+ album dialog through the Picasa client. Unlike the Facebook fixture it signs
// in during SetUp, and that also brings the album list.
class PicasaAlbumDialog : public AlbumDialogTest {
protected:
    void SetUp() override {
        AlbumDialogTest::SetUp();
        Picasa = Create<TPicasaWebAPI>(nullptr);
        // The tokens are dated now with a lifetime of 3600 seconds, so Authenticate finds them
        // still valid.
        World.StoreTokens(Picasa, Now(), "3600");
        ASSERT_TRUE(Picasa->Authenticate());
    }
    // No clock to reset here, as these tests click the buttons and send no keys.
    void TearDown() override {
        Picasa->Free();
        AlbumDialogTest::TearDown();
    }
    bool Select(std::vector<std::function<void()>> steps) {
        return Run<bool>(std::move(steps), [this] { return Picasa->SelectAlbum(); });
    }
    TdlgSelectPicasaAlbum* Dialog() { return Shown<TdlgSelectPicasaAlbum>(); }

    gtest_google::GoogleWorld World;
    TPicasaWebAPI* Picasa = nullptr;
};

TEST_F(PicasaAlbumDialog, ListsTheAlbumsWithTheirCountsAndAccess) {
    // An album without a title, as the feed may hold one.
    TcvElement* untitled = Picasa->Albums()->Elements()->Add();
    // The element gets a name but no title, counts or access, so the dialog has to fill in for all
    // of them: "no title", 0/0 and image 2.
    untitled->SetName("entry");
    // Taken after the sign-in, so that the comparison at the end counts just what the dialog
    // itself asks for.
    const size_t requestsBefore = World.Log().size();
    const bool chosen = Select({[&] {
        TdlgSelectPicasaAlbum* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), "Select Google+ Album...");
        EXPECT_EQ(dialog->RootNode()->Text(), "108840");
        dialog->RootNode()->SetIsExpanded(true);
        EXPECT_EQ(Albums(dialog), (std::vector<NodeView>{
                                      {"Holidays (12/1000 photos)", 1}, {"Garden (0/0 photos)", 2}, {"no title (0/0 photos)", 2}}));
        // Visibility and description only count for a new album.
        EXPECT_FALSE(dialog->Summary()->Enabled());
        dialog->Tree()->SetSelected(dialog->RootNode()->Items(0));
        ClickOK(dialog);
    }});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(VarToStr(Picasa->SelectedAlbum->GetProp("gphoto:id")), "5001");
    // The albums came from the sign-in: the dialog asked for nothing.
    EXPECT_EQ(World.Log().size(), requestsBefore);
}

// Runs the dialog twice, to show that a visibility left unset becomes public and that the value
// used is offered the next time.
TEST_F(PicasaAlbumDialog, ANewAlbumWithoutAVisibilityIsPublicAndTheChoiceIsKept) {
    const bool chosen = Select({[&] {
        TdlgSelectPicasaAlbum* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        // -1 means that no button is chosen, which is how the dialog starts when nothing has been
        // remembered.
        EXPECT_EQ(dialog->Visibility(), -1);
        TypeName(dialog, "Snow");
        // Typing a name is what switches on the description and the visibility buttons.
        EXPECT_TRUE(dialog->Summary()->Enabled());
        EXPECT_TRUE(dialog->VisibilityButton(2)->Enabled());
        dialog->Summary()->SetText("white days");
        ClickOK(dialog);
    }});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(VarToStr(Picasa->SelectedAlbum->GetProp("title")), "Snow");
    const auto posts = World.Requests("/data/feed/api/user/108840");
    ASSERT_EQ(posts.size(), 1u);
    const std::string body = posts[0]["body"];
    EXPECT_NE(body.find("<gphoto:access>public</gphoto:access>"), std::string::npos) << body;
    EXPECT_NE(body.find("white days"), std::string::npos) << body;
    // The default of -1 tells a missing entry from the stored 0, which stands for public.
    EXPECT_EQ(ReadFromRegistry("Picasa", "Visibility", Variant(-1)).AsInteger(), 0);

    // The next dialog starts with the kept choice; a new one made "sign-in required" is kept as 2.
    const bool again = Select({[&] {
        TdlgSelectPicasaAlbum* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Visibility(), 0);
        TypeName(dialog, "Family");
        dialog->SetVisibility(2);
        ClickOK(dialog);
    }});
    ASSERT_TRUE(again);
    // The log now holds two creation requests, and back() takes the one for "Family"; the first
    // was for "Snow".
    const std::string second = World.Requests("/data/feed/api/user/108840").back()["body"];
    EXPECT_NE(second.find("<gphoto:access>protected</gphoto:access>"), std::string::npos) << second;
    EXPECT_EQ(ReadFromRegistry("Picasa", "Visibility", Variant(-1)).AsInteger(), 2);
}

// Starts from a remembered 1, picks 2 and cancels. The entry must still read 1, and the typed name
// must not lead to a request.
TEST_F(PicasaAlbumDialog, CancelChangesNothing) {
    WriteToRegistry("Picasa", "Visibility", Variant(1));
    const bool chosen = Select({[&] {
        TdlgSelectPicasaAlbum* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Visibility(), 1);
        TypeName(dialog, "Never made");
        dialog->SetVisibility(2);
        ClickCancel(dialog);
    }});
    EXPECT_FALSE(chosen);
    EXPECT_EQ(Picasa->SelectedAlbum, nullptr);
    EXPECT_TRUE(World.Requests("/data/feed/api/user/108840").empty());
    EXPECT_EQ(ReadFromRegistry("Picasa", "Visibility", Variant(-1)).AsInteger(), 1);
}

} // namespace
} // namespace zf
