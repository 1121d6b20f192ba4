// The image viewer with its bar and loupe, headless: the remembered bar items in a real settings file read
// back with sqlite3, the item bits, the zoom and options menus, the commands and keys, the loupe's zoom, the
// double click's delayed full screen, and what the box does for the viewer (gestures, light-table dimming,
// colour picking, the check mark).
#include <gtest/gtest.h>

#include "catalog/views/bookmark.h"
#include "catalog/views/color_label_item.h"
#include "catalog/views/rating.h"
#include "catalog/views/slide_rect.h"
#include "controls/mac_label.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "controls/tool_bar.h"
#include "data/registry/tests/registry_sqlite_fixture.h"
#include "framework/deferred_free.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/scene/scene_gesture.h"
#include "controls/text_edit_box.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "vector/controls/text_box.h"
#include "vector/scene/shapes.h"
#include "viewer/captioned_image.h"
#include "viewer/crop_layer.h"
#include "viewer/image32_viewer.h"
#include "viewer/image_areas.h"
#include "viewer/loupe.h"
#include "viewer/viewer_controls.h"

namespace zf {
namespace {

// A host of the viewer: it answers the two queries and records the hooks it is called through.
class TTestViewer : public TvxImage32Viewer {
public:
    using TvxImage32Viewer::TvxImage32Viewer;
    // The answers to IsFirst and IsLast, which a test can set to place the viewer at either end of
    // a series.
    bool First_ = false, Last_ = false;
    // Names of the hooks in the order they were called. A test clears the list to look at one step
    // alone.
    std::vector<std::string> Calls;
    bool IsFirst() override { return First_; }
    bool IsLast() override { return Last_; }
    void Next() override { Calls.push_back("Next"); }
    void Previous() override { Calls.push_back("Previous"); }
    void First() override { Calls.push_back("First"); }
    void Last() override { Calls.push_back("Last"); }
    void MoveBy(int Step) override { Calls.push_back("MoveBy " + std::to_string(Step)); }
    void EnterFullScreen(int) override { Calls.push_back("EnterFullScreen"); }
    void LeaveFullScreen() override { Calls.push_back("LeaveFullScreen"); }
    void LoadFullSize() override { Calls.push_back("LoadFullSize"); }
    void StartSlideShow() override { Calls.push_back("StartSlideShow"); }
    void DetectFaceAreas() override { Calls.push_back("DetectFaceAreas"); }
    // Areas as the hooks reported them. A removed one may be freed soon after, so these pointers
    // are for comparing and not for following.
    std::vector<TvxImage32Area*> Added, Removed;
    void AreaAdded(TvxImage32Area* Area) override { Added.push_back(Area); }
    void AreaRemoved(TvxImage32Area* Area) override { Removed.push_back(Area); }
};

// Runs the viewer against a settings file of its own in a temporary folder, so what one test
// stores cannot reach another.
class ImageViewerTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    // The thread's store and the registry service left by earlier tests are dropped first. Only
    // then is the service started on this test's file and set to SQLite, before any viewer reads
    // from it.
    void SetUp() override {
        ControlsTest::SetUp();
        InitXomNotifierGlobals();
        registrytest::DropThreadStore();
        DoneRegistryService();
        InitRegistryService({dir.File("bin/zuffalo"), {"-regFile", SettingsFile()}, dir.File("appdata") + "/"});
        RegistryService()->SetRegistryType(xrtSQLite);
        InstallSettingsStore();
        ReleaseSettingsStore();
        picture.SetSize(800, 600);
        picture.Clear(0xFF446688);
        // A catalog user who may write: the bar's marks follow the user's right.
        SetCurrentUser(Create<TcvUser>());
    }
    // The controls go first, because a dying viewer still writes its bar items and needs the
    // settings and the notifier for that.
    void TearDown() override {
        ControlsTest::TearDown();
        SetCurrentUser(nullptr);
        DonePublicGarbage(); // frees the loupes handed over
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        registrytest::DropThreadStore();
        DoneRegistryService();
        DoneXomNotifierGlobals();
    }
    std::string SettingsFile() const { return dir.File("settings.db"); }
    // Reads the file from outside the program's own settings code, so a value counts only once it
    // has really reached the file. The result is text, hence "1" and "0" in the checks.
    std::string Stored(const std::string& name) const {
        return testkit::Sqlite3(SettingsFile(), "select cvIntegerValue from cvValue where cvName = '" + name + "'");
    }
    // The root frees the viewer unless the test does. The bar reads its items from the settings
    // when it is made, so a test must store values before calling this.
    TTestViewer* MakeViewer(bool WithBar = true) {
        auto* viewer = Create<TTestViewer>(root);
        root->AddObject(viewer);
        viewer->SetBounds(0, 0, 400, 300);
        if (WithBar) viewer->SetOptions({ivoShowControls, ivoShowBackGround});
        viewer->SetBitmap(&picture);
        return viewer;
    }
    // The key and the character are copies here, so the caller cannot see whether the viewer used
    // the key up. The keyboard map test calls KeyDown itself for that.
    static void Press(TvxImage32Viewer* Viewer, uint16_t Key, TShiftState Shift = {}, char32_t Char = 0) {
        Viewer->KeyDown(Key, Char, Shift);
    }

    testkit::TempDir dir;
    TvxBitmap32 picture, empty; // outlive the viewers, which the root frees first
};

TEST_F(ImageViewerTest, BarItemsComeFromTheSettingsWithTheFixedOnesAlwaysOn) {
    WriteToRegistry("Defaults", "PreviewShowZoom", false);
    WriteToRegistry("Defaults", "PreviewShowRating", false);
    WriteToRegistry("Defaults", "PreviewControlsAutoHide", true);
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Items() & ItemBit(iciZoom)) << "the zoom button shows whatever was stored";
    // 0x1C05 is bits 0, 2, 10, 11 and 12, which must be on whatever the settings say.
    EXPECT_EQ(bar->Items() & 0x1C05u, 0x1C05u);
    EXPECT_FALSE(bar->Items() & ItemBit(iciRating));
    EXPECT_FALSE(bar->RatingControl()->Visible());
    EXPECT_TRUE(bar->Items() & ItemBit(iciDynaClick)) << "defaults apply to what was never stored";
    EXPECT_TRUE(bar->AutoHide());
    EXPECT_TRUE(viewer->Calls.empty()) << "the bar starts with every item: full size was never switched on";

    // The viewer's teardown writes the items back, one key per item.
    bar->SetItems((bar->Items() | ItemBit(iciGrid)) & ~ItemBit(iciRecipeIndicator) & ~ItemBit(iciBestFit));
    // Freed here and not in TearDown, because the writing happens as the viewer dies and the file
    // is read right afterwards.
    viewer->Free();
    EXPECT_EQ(Stored("PreviewShowGrid"), "1");
    EXPECT_EQ(Stored("PreviewShowZoom"), "1");
    EXPECT_EQ(Stored("PreviewShowRecipeInd"), "0");
    EXPECT_EQ(Stored("PreviewShowBestfit"), "0");
    EXPECT_EQ(Stored("PreviewShowRating"), "0");
    EXPECT_EQ(Stored("PreviewControlsAutoHide"), "1");
    EXPECT_EQ(testkit::Sqlite3(SettingsFile(), "select count(*) from cvValue where cvName in "
                                               "('PreviewBestFit', 'PreviewRecipeInd')"),
              "0")
        << "reading and writing use the same keys";
}

TEST_F(ImageViewerTest, ItemBitsDriveTheBarAndTheImage) {
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    bar->SetItems(ItemBit(iciEverything));
    // 0x71FFF is bits 0 to 12 together with 16, 17 and 18.
    EXPECT_EQ(bar->Items(), 0x71FFFu) << "bits 13, 14 and 15 stay clear";
    EXPECT_TRUE(viewer->ShowGrid());
    EXPECT_TRUE(viewer->ShowSharpened());
    EXPECT_EQ(viewer->Box()->MouseMode(), immDynaClick);
    EXPECT_FALSE(bar->Button(TvxImage32Controls::btDimLight)->Visible());
    EXPECT_FALSE(bar->Button(TvxImage32Controls::btExitFull)->Visible());
    // The value replaces the whole set, so the grid and the dynamic click go off because their
    // bits are missing.
    bar->SetItems(ItemBit(iciZoom) | ItemBit(iciSlideShow));
    EXPECT_FALSE(viewer->ShowGrid());
    EXPECT_EQ(viewer->Box()->MouseMode(), immStandard);
    EXPECT_TRUE(bar->Button(TvxImage32Controls::btExitFull)->Visible()) << "bit 10 clear shows Exit Full";
    EXPECT_FALSE(bar->RatingControl()->Visible());

    // Full size: called on the switch to on only.
    viewer->Calls.clear();
    // On, off and on again: two switches to on, so two calls, and none for the switch to off.
    bar->SetItems(bar->Items() | ItemBit(iciLoadFullSize));
    bar->SetItems(bar->Items() & ~ItemBit(iciLoadFullSize));
    bar->SetItems(bar->Items() | ItemBit(iciLoadFullSize));
    EXPECT_EQ(viewer->Calls, (std::vector<std::string>{"LoadFullSize", "LoadFullSize"}));

    // The info panel and histogram items reach the viewer's options.
    int optionChanges = 0;
    viewer->SetOnOptionsChanged([&](TObject*) { ++optionChanges; });
    Press(viewer, VK_A + ('I' - 'A'));
    EXPECT_TRUE(viewer->Options().Contains(ivoShowInfoPanel));
    EXPECT_TRUE(viewer->Options().Contains(ivoShowHistogram));
    EXPECT_EQ(optionChanges, 1);
    EXPECT_EQ(viewer->MessageLabel()->Text(), "100%");

    // The slide-show broadcasts hide the button even with its bit set, until it closes.
    bar->SetItems(ItemBit(iciEverything));
    PublicBroadcast(nullptr, "ImageSlideShowOpen", nullptr);
    EXPECT_FALSE(bar->Button(TvxImage32Controls::btSlideShow)->Visible());
    PublicBroadcast(nullptr, "ImageSlideShowClose", nullptr);
    EXPECT_TRUE(bar->Button(TvxImage32Controls::btSlideShow)->Visible());
}

TEST_F(ImageViewerTest, AutoHidingBarShowsWhileThePointerIsInItsZone) {
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    // Off first, so that switching it on is a real change whatever the stored default was.
    bar->SetAutoHide(false);
    bar->SetAutoHide(true);
    EXPECT_FALSE(bar->PinButton()->IsPressed()) << "the pin shows the bar staying";
    viewer->MouseMove({}, 200, 100, 0, 0);
    EXPECT_FALSE(bar->Visible()) << "far from the bottom edge";
    // The grid is changed on the viewer while the bar is hidden, so the bar has to take the state
    // over when it next appears.
    viewer->SetShowGrid(true);
    viewer->MouseMove({}, 200, 290, 0, 0);
    EXPECT_TRUE(bar->Visible());
    EXPECT_TRUE(bar->HasItem(iciGrid)) << "the menu states follow the image";
    // Lets the fade-in run to its end before the opacity is read.
    Advance(300);
    EXPECT_FLOAT_EQ(bar->Opacity(), 1);
    // The zone reaches 20 units above the bar (c = 400 / 1280 held at 0.5: bar 30 high, zone from 260).
    viewer->MouseMove({}, 200, 262, 0, 0);
    EXPECT_TRUE(bar->Visible());
    // The reach above the bar shrinks with the bar: 300 - 30 - 20 * 0.5 = 260, so y 262 is inside
    // the zone and y 255 is just above it.
    viewer->MouseMove({}, 200, 255, 0, 0);
    EXPECT_FALSE(bar->Visible());
    viewer->MouseMove({}, 200, 290, 0, 0);
    Advance(300);
    Click(bar->PinButton());
    EXPECT_FALSE(bar->AutoHide());
    EXPECT_TRUE(bar->PinButton()->IsPressed());
}

TEST_F(ImageViewerTest, BarLaysOutItsMarksByItsHeight) {
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    struct Case {
        float W, H, K;
    };
    // K is the scale of the marks: the height divided by 60, held at 1. A bar 30 high gives 0.5,
    // and one 120 high stays at 1.
    for (const Case& c : {Case{1280, 60, 1}, Case{800, 30, 0.5f}, Case{900, 120, 1}}) {
        SCOPED_TRACE(c.H);
        bar->SetBounds(0, 0, c.W, c.H);
        bar->Realign();
        const TvxVisualObject* rating = bar->RatingControl();
        EXPECT_FLOAT_EQ(rating->Width(), 200 * c.K);
        EXPECT_FLOAT_EQ(rating->Height(), 26 * c.K);
        EXPECT_FLOAT_EQ(rating->Position()->X() + rating->Width() / 2, c.W / 2) << "centred";
        EXPECT_FLOAT_EQ(rating->Position()->Y() + rating->Height() / 2, c.H / 2);
        // In the bar of 800 by 30 the rating covers x 350 to 450. The bookmark then starts at 350
        // - 15 - 5 = 330, the label chip at 455 and the chooser at 455 - 3.25 = 451.75.
        EXPECT_FLOAT_EQ(bar->BookmarkControl()->Position()->X() + 30 * c.K + 10 * c.K, rating->Position()->X());
        EXPECT_FLOAT_EQ(bar->ColorLabelChip()->Position()->X(), rating->Position()->X() + rating->Width() + 10 * c.K);
        EXPECT_FLOAT_EQ(bar->ColorLabelChooser()->Position()->X(), bar->ColorLabelChip()->Position()->X() - 6.5f * c.K);
        EXPECT_FLOAT_EQ(bar->PinButton()->Position()->X(), 5 * c.K);
        EXPECT_FLOAT_EQ(bar->PinButton()->Width(), 16 * c.K);
        // Hidden buttons are passed over; a visible one is at least as wide as the bar is high.
        for (int i = 0; i < TvxImage32Controls::ButtonCount; ++i) {
            TvxMacToolButton* button = bar->Button(TvxImage32Controls::TButton(i));
            if (button->Visible()) {
                EXPECT_GE(button->Width(), c.H) << button->Text();
            }
        }
    }
}

TEST_F(ImageViewerTest, ZoomMenuChecksTheCurrentPercentageAndChoosesAScale) {
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    // Reads the popup that is open now, so the button must be clicked first. The tests click it
    // again after each change of scale to get fresh checks.
    auto checked = [&] {
        std::vector<std::string> texts;
        TvxMacStringPopup* popup = bar->MenuPopup();
        for (int i = 0; i < popup->Count(); ++i)
            if (popup->Items(i)->IsChecked()) texts.push_back(popup->Items(i)->Text());
        return texts;
    };
    viewer->SetBitmapScale(0.37f);
    bar->ButtonClick(TvxImage32Controls::btZoom);
    EXPECT_TRUE(checked().empty()) << "37 % is no item";
    EXPECT_EQ(bar->MenuPopup()->Count(), 10);
    viewer->SetBitmapScale(1);
    bar->ButtonClick(TvxImage32Controls::btZoom);
    EXPECT_EQ(checked(), (std::vector<std::string>{"100% (Z)"}));
    int selects = 0;
    bar->SetOnZoomSelect([&](TObject*) { ++selects; });
    // The item's number is the scale in percent, so 25 gives 0.25, while -1 further down stands
    // for the best fit.
    bar->ChooseMenuItem(25);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 0.25f);
    bar->ButtonClick(TvxImage32Controls::btZoom);
    bar->ChooseMenuItem(-1);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), viewer->Box()->BestFitScale());
    EXPECT_TRUE(viewer->Box()->Fitted());
    EXPECT_EQ(selects, 2);

    // The options menu toggles an item bit through its check.
    bar->ButtonClick(TvxImage32Controls::btOptions);
    const bool grid = bar->HasItem(iciGrid);
    // The options menu is addressed by the item's number and not by its bit mask. Choosing it
    // flips the bit, and the image's grid follows.
    bar->ChooseMenuItem(iciGrid);
    EXPECT_NE(bar->HasItem(iciGrid), grid);
    EXPECT_EQ(viewer->ShowGrid(), !grid);
}

TEST_F(ImageViewerTest, AreasButtonNeedsTheWriteRightAndAddsAtOnceWithTheCommandKey) {
    // A bar made for a reader, or with no catalog user at all, leaves the marks and the areas alone.
    for (const int level : {-1, 100}) {
        // -1 stands for no user at all and 100 for a reader. The round with a user comes last, so
        // there is a current user to raise to a writer after the loop.
        SetCurrentUser(level > 0 ? Create<TcvUser>() : nullptr);
        if (level > 0) CurrentUser()->Authorization()->Catalog()->SetLevel(level);
        TTestViewer* reader = MakeViewer();
        TvxImage32Controls* bar = reader->ImageControls();
        EXPECT_FALSE(bar->AllowWrite()) << level;
        EXPECT_FALSE(bar->RatingControl()->Enabled()) << level;
        EXPECT_FALSE(bar->ColorLabelChip()->Enabled()) << level;
        int commands = 0;
        bar->SetOnCommand([&](TObject*, int) { ++commands; });
        bar->Button(TvxImage32Controls::btAreas)->MouseDown(mbLeft, {ssCtrl}, 1, 1);
        bar->ButtonClick(TvxImage32Controls::btAreas);
        EXPECT_EQ(commands, 0) << level;
        // The viewer is freed before the next round replaces the user it was made for.
        reader->Free();
    }
    CurrentUser()->Authorization()->Catalog()->SetLevel(1000);
    TTestViewer* viewer = MakeViewer();
    EXPECT_TRUE(viewer->ImageControls()->AllowWrite());
    TvxImage32Controls* bar = viewer->ImageControls();
    std::vector<int> commands;
    bar->SetOnCommand([&](TObject*, int Command) { commands.push_back(Command); });
    TvxMacToolButton* areas = bar->Button(TvxImage32Controls::btAreas);
    // ButtonClick has no shift state of its own. The press before it tells the bar whether the
    // command key was held, so the two calls belong together.
    areas->MouseDown(mbLeft, {ssCtrl}, 1, 1);
    bar->ButtonClick(TvxImage32Controls::btAreas);
    EXPECT_EQ(commands, (std::vector<int>{13}));
    // A press without the key replaces the remembered state; otherwise the next click would add an
    // area again.
    areas->MouseDown(mbLeft, {}, 1, 1);
    bar->ButtonClick(TvxImage32Controls::btAreas);
    EXPECT_TRUE(bar->MenuPopup() && bar->MenuPopup()->Count() == 2) << "the areas menu opens instead";
    // Item 20 of the areas menu is sent on as command 14.
    bar->ChooseMenuItem(20);
    EXPECT_EQ(commands, (std::vector<int>{13, 14}));
    // The right can also be withdrawn from a finished bar. The marks are disabled at once and the
    // command list stays at two entries.
    bar->SetAllowWrite(false);
    EXPECT_FALSE(bar->RatingControl()->Enabled());
    EXPECT_FALSE(bar->BookmarkControl()->Enabled());
    EXPECT_FALSE(bar->ColorLabelChip()->Enabled());
    areas->MouseDown(mbLeft, {ssCtrl}, 1, 1);
    bar->ButtonClick(TvxImage32Controls::btAreas);
    EXPECT_EQ(commands.size(), 2u) << "without the write right the button does nothing";
}

// The bar's areas item switches the image's areas; command 13 adds one (editing it when the user may write),
// and a removal on the image reaches the viewer's hook.
TEST_F(ImageViewerTest, AreasItemCommandThirteenAndRemovalsReachTheImageAndTheHooks) {
    SetCurrentUser(Create<TcvUser>());
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    TvxCaptionedImage32* image = viewer->CaptionedImage();
    ASSERT_TRUE(bar->HasItem(iciAreas)) << "stored default: areas shown";
    ASSERT_NE(image->Areas(), nullptr);
    EXPECT_TRUE(viewer->ShowAreas());

    CurrentUser()->Authorization()->Catalog()->SetLevel(100); // a reader
    // Sent straight to the viewer, the command passes by the bar's check of the right: a reader's
    // area is added, but no editor opens.
    viewer->DoCommand(13);
    ASSERT_EQ(image->Areas()->Count(), 1);
    TvxImage32Area* first = image->Areas()->Items(0);
    EXPECT_EQ(viewer->Added, (std::vector<TvxImage32Area*>{first}));
    EXPECT_FALSE(first->EditorVisible()) << "a reader gets the area but no editor";
    const TvxRect frame = first->Selection()->ParentedRect();
    // A new area starts at 0.45 of the image's width, so a frame in the right place shows that the
    // layout has run without a further call.
    EXPECT_NEAR(frame.Left, image->Width() * 0.45f, 0.01) << "laid out on the image at once";
    EXPECT_TRUE(first->Label()->Visible());

    CurrentUser()->Authorization()->Catalog()->SetLevel(1000);
    bar->Button(TvxImage32Controls::btAreas)->MouseDown(mbLeft, {ssCtrl}, 1, 1);
    bar->ButtonClick(TvxImage32Controls::btAreas); // the bar's own way to command 13
    ASSERT_EQ(image->Areas()->Count(), 2);
    TvxImage32Area* second = image->Areas()->Items(1);
    EXPECT_EQ(viewer->Added.back(), second);
    EXPECT_TRUE(second->EditorVisible()) << "a writer edits the new area's caption at once";
    EXPECT_EQ(second->Editor()->Text(), second->Caption());

    // A direct broadcast, as the delete button would cause it later; the image drops the area and
    // the viewer's hook hears of it before the next line.
    PublicBroadcast(first, "RemoveArea", nullptr);
    EXPECT_EQ(image->Areas()->Count(), 1);
    EXPECT_EQ(viewer->Removed, (std::vector<TvxImage32Area*>{first}));

    // Switched off on the bar: the image frees its areas and nothing more can be added.
    bar->SetItems(bar->Items() & ~ItemBit(iciAreas));
    EXPECT_FALSE(viewer->ShowAreas());
    EXPECT_EQ(image->Areas(), nullptr);
    // Without a collection there is nowhere to put an area, so null comes back and the hook is not
    // called; the count of two below confirms it.
    EXPECT_EQ(viewer->AddArea(true), nullptr);
    viewer->DoCommand(13);
    EXPECT_EQ(viewer->Added.size(), 2u);
    bar->SetItems(bar->Items() | ItemBit(iciAreas));
    EXPECT_NE(image->Areas(), nullptr);
    EXPECT_EQ(image->Areas()->Count(), 0) << "a fresh, empty collection";
    viewer->Free();
    SetCurrentUser(nullptr);
}

// In caption mode a click places a caption that the viewer reports; the viewer's keys and the bar's zone
// stand aside while the image takes the presses.
TEST_F(ImageViewerTest, CaptionModeReportsTheSelectedCaptionAndSilencesKeysAndTheBar) {
    TTestViewer* viewer = MakeViewer();
    TvxImage32Controls* bar = viewer->ImageControls();
    // With hiding on, the bar's visibility depends on the pointer's zone, which is what this test
    // looks at.
    bar->SetAutoHide(true);
    std::vector<TObject*> selected;
    viewer->SetOnCaptionSelect([&](TObject* Sender) { selected.push_back(Sender); });
    viewer->FitImage();
    const float fitted = viewer->BitmapScale();
    TvxCaptionedImage32* image = viewer->CaptionedImage();
    viewer->Box()->SetCaptionMode(true);

    // The point is given on the image and turned into scene coordinates, since the fitted image
    // does not fill the viewer from its corner.
    const TvxPoint at = image->LocalToAbsolute({60, 80});
    scene.MouseMoveTo(at.X, at.Y);
    scene.MouseDownAt(mbLeft, at.X, at.Y);
    scene.MouseUpAt(mbLeft, at.X, at.Y);
    ASSERT_EQ(image->Captions()->Count(), 1);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], image->Captions()->Items(0));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), fitted) << "the press placed a caption, no zoom";

    // The same key sets the scale to 1 once the overlays are freed, so the unchanged scale is due
    // to caption mode.
    Press(viewer, VK_A + ('Z' - 'A'));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), fitted) << "Z is typed into the caption, not a zoom";
    viewer->MouseMove({}, 200, 270, 0, 0); // in the zone with or without scroll bars
    EXPECT_FALSE(bar->Visible()) << "the bar's zone is not the bar's in caption mode";

    viewer->FreeOverlays();
    EXPECT_FALSE(image->CaptionMode());
    Press(viewer, VK_A + ('Z' - 'A'));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1);
    viewer->MouseMove({}, 200, 270, 0, 0); // in the zone with or without scroll bars
    EXPECT_TRUE(bar->Visible());
}

// While the viewer runs an overlay edit the image's recipe badge stays hidden and leaving does not fade it.
TEST_F(ImageViewerTest, RecipeBadgeStaysHiddenInOverlayMode) {
    TTestViewer* viewer = MakeViewer(false);
    TvxCaptionedImage32* image = viewer->CaptionedImage();
    TvxRectangle* badge = image->RecipeBadge();
    // Entered before the badge is asked for, so the request itself has to be held back.
    viewer->EnterOverlayMode();
    image->SetShowRecipeBadge(true);
    EXPECT_FALSE(badge->Visible());
    image->MouseEnter();
    // Gives a fade the time to run, so that one started by mistake would be visible in the check.
    Advance(300);
    EXPECT_FALSE(badge->Visible()) << "entering does not fade it in either";

    viewer->FreeOverlays();
    // Asked for again, because the request made in overlay mode did not show the badge.
    image->SetShowRecipeBadge(true);
    EXPECT_TRUE(badge->Visible());
    EXPECT_FLOAT_EQ(badge->Opacity(), 0.9f);
    viewer->EnterOverlayMode();
    image->MouseLeave();
    Advance(400);
    EXPECT_FLOAT_EQ(badge->Opacity(), 0.9f) << "no fade on leaving in overlay mode";
    viewer->FreeOverlays();
    // The same call and the same wait as before, now outside overlay mode, to show that the fade
    // does work there.
    image->MouseLeave();
    Advance(400);
    EXPECT_FLOAT_EQ(badge->Opacity(), 0) << "out of overlay mode leaving fades it";
}

TEST_F(ImageViewerTest, MarksAreTheBarsAndAViewerWithoutABarIgnoresThem) {
    TTestViewer* plain = MakeViewer(false);
    // The marks live in the bar. Without one the setters have nowhere to store a value, and the
    // getters return the defaults.
    plain->SetRating(4);
    plain->SetIsBookmarked(true);
    plain->SetColorLabel(clcRed);
    plain->SetAssignments(3);
    plain->SetIsSynced(true);
    EXPECT_EQ(plain->Rating(), 0);
    EXPECT_FALSE(plain->IsBookmarked());
    EXPECT_EQ(plain->ColorLabel(), clcNone);
    EXPECT_EQ(plain->Assignments(), 0);
    EXPECT_FALSE(plain->IsSynced());

    TTestViewer* viewer = MakeViewer();
    std::vector<std::string> events;
    viewer->SetOnRatingChanged([&](TObject*) { events.push_back("rating"); });
    viewer->SetOnBookmarkChanged([&](TObject*) { events.push_back("bookmark"); });
    viewer->SetOnColorLabelChanged([&](TObject*) { events.push_back("label"); });
    TvxImage32Controls* bar = viewer->ImageControls();
    // Stars count from 0, so clicking star 2 gives a rating of 3.
    bar->RatingControl()->Star(2)->Click();
    bar->BookmarkControl()->Click();
    // The chip only opens the chooser; the label changes, and is reported, when one of the
    // chooser's chips is clicked.
    bar->ColorLabelChip()->Click();
    EXPECT_TRUE(bar->ColorLabelChooser()->Visible());
    bar->ColorLabelChooser()->Chip(clcGreen)->Click();
    EXPECT_EQ(viewer->Rating(), 3);
    EXPECT_TRUE(viewer->IsBookmarked());
    EXPECT_EQ(viewer->ColorLabel(), clcGreen);
    EXPECT_EQ(events, (std::vector<std::string>{"rating", "bookmark", "label"}));
}

TEST_F(ImageViewerTest, CommandsReachTheBoxTheLoupeAndTheHooks) {
    TTestViewer* viewer = MakeViewer();
    viewer->SetBitmapScale(1);
    // Command 1 goes one zoom step up, 2 one step down and 3 fits the picture. Starting from 1,
    // the step up is 1.5 and the step down leads back to 1.
    viewer->DoCommand(1);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1.5f);
    viewer->DoCommand(2);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1);
    viewer->DoCommand(3);
    EXPECT_TRUE(viewer->Box()->Fitted());
    // 400 / 800 and 300 / 600 are both 0.5, so a smaller scale means that the fit keeps a margin
    // around the picture.
    EXPECT_LT(viewer->BitmapScale(), 0.5f) << "800 x 600 fitted into 400 x 300";
    int dims = 0;
    viewer->SetOnDimLight([&](TObject*) { ++dims; });
    viewer->DoCommand(9);
    EXPECT_FALSE(viewer->Box()->Enabled());
    viewer->DoCommand(9);
    EXPECT_TRUE(viewer->Box()->Enabled());
    EXPECT_EQ(dims, 1) << "only dimming raises the event";
    // Commands 5, 6, 7 and 14 each reach one hook, in this order, and the unknown 99 is passed
    // over in silence.
    viewer->DoCommand(5);
    viewer->DoCommand(6);
    viewer->DoCommand(7);
    viewer->DoCommand(14);
    viewer->DoCommand(99);
    EXPECT_EQ(viewer->Calls, (std::vector<std::string>{"StartSlideShow", "EnterFullScreen",
                                                       "LeaveFullScreen", "DetectFaceAreas"}));
}

TEST_F(ImageViewerTest, LoupeBlocksZoomingAndFollowsTheViewersScale) {
    TTestViewer* viewer = MakeViewer();
    // Set before the loupe opens, because the viewer refuses a new scale while it is shown.
    viewer->SetBitmapScale(0.25f);
    viewer->DoCommand(4);
    ASSERT_TRUE(viewer->ShowLoupe());
    TvxLoupe* loupe = viewer->Loupe();
    ASSERT_NE(loupe, nullptr);
    // The lens makes up for the reduction: 100 / 0.25 = 400 percent.
    EXPECT_EQ(loupe->ZoomScale(), 400) << "at 25 % the lens shows real pixels";
    EXPECT_TRUE(viewer->ImageControls()->Button(TvxImage32Controls::btLoupe)->IsPressed());
    viewer->SetBitmapScale(0.5f);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 0.25f) << "no zooming while the loupe is open";

    struct Case {
        int Set, Expected;
    };
    // The zoom is held between 100 and 10000 percent: 50 is raised to 100 and 20000 is lowered to
    // 10000.
    for (const Case& c : {Case{50, 100}, Case{20000, 10000}, Case{250, 250}}) {
        loupe->SetZoomScale(c.Set);
        EXPECT_EQ(loupe->ZoomScale(), c.Expected);
    }
    EXPECT_EQ(loupe->ZoomMessage()->Text(), "2.5x");
    // A step goes to the next full hundred, so 250 becomes 300 upwards and 200 downwards, and at
    // 100 a step down changes nothing.
    loupe->ZoomIn();
    EXPECT_EQ(loupe->ZoomScale(), 300);
    loupe->SetZoomScale(250);
    loupe->ZoomOut();
    EXPECT_EQ(loupe->ZoomScale(), 200);
    EXPECT_EQ(loupe->ZoomMessage()->Text(), "2x");
    loupe->SetZoomScale(100);
    loupe->ZoomOut();
    EXPECT_EQ(loupe->ZoomScale(), 100);
    bool handled = false;
    loupe->SetZoomScale(500);
    loupe->MouseWheel({}, 120, handled);
    EXPECT_EQ(loupe->ZoomScale(), 400) << "a turn away from the user lowers the zoom";
    EXPECT_TRUE(handled);

    // The double click picks the real-pixel zoom from the viewer's scale.
    viewer->Box()->SetScalingAllowed(true);
    for (const Case& c : {Case{25, 400}, Case{100, 200}, Case{200, 100}}) {
        // Uses the box's setter, since the viewer's refuses while the loupe is open. Scaling had
        // to be allowed on the box for this.
        viewer->Box()->SetBitmapScale(float(c.Set) / 100);
        loupe->DblClick();
        EXPECT_EQ(loupe->ZoomScale(), c.Expected) << c.Set << " %";
    }

    // Writing the picture closes the loupe and zooming comes back.
    viewer->SetBitmap(&picture);
    EXPECT_FALSE(viewer->ShowLoupe());
    EXPECT_EQ(viewer->Loupe(), nullptr);
    viewer->SetBitmapScale(0.5f);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 0.5f);
}

TEST_F(ImageViewerTest, LensShowsThePicturesPixelsUnderItsCentre) {
    // Left half red, right half blue; at 100 % with the lens centre on the border both colours show.
    picture.SetSize(400, 300);
    picture.Clear(0xFFFF0000);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x) picture.SetPixels(x, y, 0xFF0000FF);
    TTestViewer* viewer = MakeViewer(false);
    viewer->SetBitmapScale(1);
    viewer->SetShowLoupe(true);
    TvxLoupe* loupe = viewer->Loupe();
    const TvxRect lens = loupe->LensRect();
    // The lens rectangle is measured inside the loupe, so its centre is subtracted from the target
    // to bring that centre to (200, 150).
    loupe->Position()->SetPoint({200 - (lens.Left + lens.Right) / 2, 150 - (lens.Top + lens.Bottom) / 2});
    loupe->SetZoomScale(200);
    TvxRect source, dest;
    ASSERT_TRUE(loupe->LensSource(source, dest));
    EXPECT_NEAR((source.Left + source.Right) / 2, 200, 0.5);
    EXPECT_NEAR(vxRectWidth(source), vxRectWidth(lens) / 2, 0.5) << "twice as large: half the lens's width of pixels";
    // Moved past the picture's left edge, the lens keeps the background where the picture ends.
    loupe->Position()->SetPoint({-(lens.Left + lens.Right) / 2, 150 - (lens.Top + lens.Bottom) / 2});
    ASSERT_TRUE(loupe->LensSource(source, dest));
    // The lens's centre is now on the picture's left edge. The source is cut off at 0, and the
    // drawn part begins half a lens to the right, leaving the left half without picture.
    EXPECT_FLOAT_EQ(source.Left, 0);
    EXPECT_NEAR(dest.Left, loupe->ZoomMessage() ? vxRectWidth(lens) / 2 : 0, 1);
    viewer->SetShowLoupe(false);
}

TEST_F(ImageViewerTest, KeysFollowTheKeyboardMap) {
    TTestViewer* viewer = MakeViewer();
    struct Case {
        uint16_t Key;
        TShiftState Shift;
        const char* Call;
    } cases[] = {{VK_RIGHT, {}, "Next"},        {VK_LEFT, {}, "Previous"},         {VK_RIGHT, {ssCtrl}, "Last"},
                 {VK_LEFT, {ssCtrl}, "First"},  {VK_HOME, {}, "First"},            {VK_END, {}, "Last"},
                 {VK_NEXT, {}, "MoveBy 5"},     {VK_PRIOR, {}, "MoveBy -5"},       {VK_NEXT, {ssCtrl}, "Next"},
                 {VK_RETURN, {}, "EnterFullScreen"}, {VK_A + ('N' - 'A'), {ssAlt}, "Next"},
                 {VK_A + ('P' - 'A'), {ssAlt}, "Previous"}, {VK_A + ('F' - 'A'), {}, "DetectFaceAreas"}};
    for (const Case& c : cases) {
        viewer->Calls.clear();
        // KeyDown takes both by reference, and a used key comes back as 0, so fresh variables are
        // needed for each case.
        uint16_t key = c.Key;
        char32_t ch = 0;
        viewer->KeyDown(key, ch, c.Shift);
        EXPECT_EQ(viewer->Calls, (std::vector<std::string>{c.Call})) << c.Key;
        EXPECT_EQ(key, 0) << "handled keys are consumed";
    }
    viewer->SetBitmapScale(0.3f);
    Press(viewer, VK_A + ('Z' - 'A'));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1);
    Press(viewer, VK_OEM_PLUS);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1.5f);
    Press(viewer, VK_SUBTRACT);
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1);
    // Here the plus comes as a character with no key code. With Ctrl it takes a finer step, from 1
    // to 1.1, where the plus key went to 1.5.
    Press(viewer, 0, {ssCtrl}, U'+');
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 1.1f);
    Press(viewer, VK_A);
    EXPECT_TRUE(viewer->Box()->Fitted()) << "A fits without a crop layer";
    Press(viewer, VK_A + ('C' - 'A'));
    ASSERT_NE(viewer->Box()->CropLayer(), nullptr);
    Press(viewer, VK_A + ('G' - 'A'), {ssCtrl});
    EXPECT_TRUE(viewer->ShowGrid());
    Press(viewer, VK_A + ('L' - 'A'));
    EXPECT_TRUE(viewer->ShowLoupe());
    Press(viewer, VK_A + ('L' - 'A'));
    EXPECT_FALSE(viewer->ShowLoupe());

    // With the check mark the space bar checks; the light table ignores the keyboard.
    int checks = 0;
    viewer->SetOnCheckChanged([&](TObject*) { ++checks; });
    // Adds the check mark to the options in force, so that the bar stays as it was.
    viewer->SetOptions(viewer->Options() + TvxImage32ViewerOptions{ivoShowCheck});
    Press(viewer, VK_SPACE);
    EXPECT_TRUE(viewer->IsChecked());
    EXPECT_EQ(checks, 1);
    viewer->SetViewMode(ivvLightTable);
    viewer->Calls.clear();
    Press(viewer, VK_RIGHT);
    Press(viewer, VK_SPACE);
    // The arrow reaches no hook, and the space bar would have cleared the mark had the light table
    // listened to it.
    EXPECT_TRUE(viewer->Calls.empty());
    EXPECT_TRUE(viewer->IsChecked());
}

TEST_F(ImageViewerTest, DoubleClickTogglesFullScreenAfterItsTimer) {
    TTestViewer* viewer = MakeViewer(false);
    // The double click only starts a timer, so no hook has been called yet when it returns.
    viewer->DblClick();
    EXPECT_TRUE(viewer->Calls.empty());
    Advance(120);
    EXPECT_EQ(viewer->Calls, (std::vector<std::string>{"EnterFullScreen"}));
    // The recording hook does not change the mode, so the test sets it the way a host would.
    viewer->SetViewMode(ivvFullScreen);
    viewer->DblClick();
    Advance(120);
    // Waits longer than the timer needs, so a timer that kept running would add a further call.
    Advance(200);
    EXPECT_EQ(viewer->Calls, (std::vector<std::string>{"EnterFullScreen", "LeaveFullScreen"})) << "once per double click";
}

TEST_F(ImageViewerTest, BoxServesTheViewerGesturesDimmingAndPicking) {
    TTestViewer* viewer = MakeViewer(false);
    TvxImage32Box* box = viewer->Box();
    box->Gesture(vxGestureSwipeLeft, {10, 10}, 0, {});
    box->Gesture(vxGestureSwipeRight, {10, 10}, 0, {});
    viewer->SetBitmapScale(0.5f);
    // The gesture's value multiplies the current scale: 0.5 * 1.5 = 0.75.
    box->Gesture(vxGestureZoom, {10, 10}, 1.5f, {});
    EXPECT_EQ(viewer->Calls, (std::vector<std::string>{"Next", "Previous"}));
    EXPECT_FLOAT_EQ(viewer->BitmapScale(), 0.75f);

    box->SetEnabled(false);
    EXPECT_FLOAT_EQ(box->Opacity(), 1) << "dimming by opacity is the light table's";
    viewer->SetViewMode(ivvLightTable);
    // Enabled first, so that disabling it is a real change made in the light table, where the
    // opacity drops to 0.3.
    box->SetEnabled(true);
    box->SetEnabled(false);
    EXPECT_FLOAT_EQ(box->Opacity(), 0.3f);
    box->SetEnabled(true);
    EXPECT_FLOAT_EQ(box->Opacity(), 1);

    // Picking: no dynamic zoom; the release reports the pixel under the pointer.
    for (int y = 0; y < 600; ++y) picture.SetPixels(10, y, 0x80402010); // premultiplied half-opaque
    viewer->SetBitmapScale(0.5f);
    box->Realign();
    std::vector<uint32_t> picked;
    box->SetOnWBPointSelect([&](TObject*, uint32_t Color) { picked.push_back(Color); });
    box->SetPickMode(2);
    box->SetPicking(true);
    EXPECT_EQ(ScreenCursor(), crToolColorPickerG);
    // At half scale x 5.2 is 10.4 in the picture, which is column 10, the half-opaque one; y 40
    // falls on row 80.
    const TvxPoint at = box->AbsoluteToLocal(box->Image()->LocalToAbsolute({5.2f, 40}));
    const TvxPoint opaque = box->AbsoluteToLocal(box->Image()->LocalToAbsolute({100, 40}));
    for (const TvxPoint& p : {at, opaque}) {
        // The press and the release are sent to the box itself, hence the points in its own
        // coordinates. The colour is reported on release.
        box->MouseDown(mbLeft, {ssLeft}, p.X, p.Y);
        EXPECT_FLOAT_EQ(box->BitmapScale(), 0.5f) << "a pick does not zoom";
        box->MouseUp(mbLeft, {}, p.X, p.Y);
    }
    // The picked colour is given without the premultiplied alpha: with alpha 128 the stored 64, 32
    // and 16 become about 128, 64 and 32. The opaque pixel comes through as it is.
    EXPECT_EQ(picked, (std::vector<uint32_t>{0x80804020u, 0xFF446688u}));
    // Ends picking as well and takes the picker cursor away, so no separate call is needed.
    box->FreeOverlays();
    EXPECT_FALSE(box->Picking());
    EXPECT_NE(ScreenCursor(), crToolColorPickerG);
    viewer->SetBitmap(&empty);
    box->SetPicking(true);
    EXPECT_FALSE(box->Picking()) << "nothing to pick from";
}

TEST_F(ImageViewerTest, CheckMarkIsPaintedAtTheImagesTopRightAndToggledByAPress) {
    // This scene draws into a bitmap that can be read back, which the colour check at the end
    // needs.
    testing::TShotScene shot(400, 300);
    auto* viewer = shot.Add<TTestViewer>(0, 0, 400, 300);
    viewer->SetBitmap(&picture);
    viewer->SetOptions({ivoShowCheck});
    viewer->FitImage();
    shot.Paint();
    const TvxRect check = viewer->CheckRect();
    ASSERT_GT(vxRectWidth(check), 0);
    const TvxRect image = viewer->AbsoluteRectToLocal(viewer->Image()->AbsoluteRect());
    // f is the share of the viewer's height that the visible picture takes up. The mark's distance
    // of 25 units from the picture's edges shrinks by the same factor.
    const float f = (std::min(image.Bottom, 300.0f) - std::max(image.Top, 0.0f)) / 300;
    EXPECT_LT(f, 1) << "the fitted picture is lower than the viewer";
    EXPECT_NEAR(check.Right, std::min(image.Right, 400.0f) - 25 * f, 0.01);
    EXPECT_NEAR(check.Top, std::max(image.Top, 0.0f) + 25 * f, 0.01);
    // Pressed in the middle of the mark, in the viewer's own coordinates.
    viewer->MouseDown(mbLeft, {ssLeft}, (check.Left + check.Right) / 2, (check.Top + check.Bottom) / 2);
    EXPECT_TRUE(viewer->IsChecked());
    shot.Paint();
    // The checked mark is green: somewhere inside its square a pixel is green over the grey picture.
    bool green = false;
    for (int y = int(check.Top); y < int(check.Bottom) && !green; ++y)
        for (int x = int(check.Left); x < int(check.Right) && !green; ++x) {
            // Pixels are ARGB, so the shifts by 16 and 8 give red and green. The bare picture
            // fails the test, since its green of 102 is above its red of 68 but below its blue of
            // 136.
            const uint32_t p = shot.Shot.Pixels(x, y);
            green = ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 20 && ((p >> 8) & 0xFF) > (p & 0xFF);
        }
    EXPECT_TRUE(green);
}

} // namespace
} // namespace zf
