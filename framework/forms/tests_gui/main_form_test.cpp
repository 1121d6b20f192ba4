/*
 * Runs a real main window under GTK and checks its data folder, full-screen switching and shortcut
 * routing. Each test builds its window through MakeMainForm, acts on the form or sends keys with
 * Xdo, then pumps the event loop until the probe shows the result. The fixture redirects
 * AppDataDirCache and resets the shared access list and shortcut modules, so the tests start from
 * the same state.
 */
#include <gtest/gtest.h>

#include "framework/forms/main_form.h"

#include <filesystem>

#include "framework/forms/shortcuts.h"
#include "framework/sandbox_access.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "testkit/temp_dir.h"

namespace zf::testing_lcl {
namespace {

class MainFormTest : public LclGui {
protected:
    // The access list is reset after the path changes, so the first window of a test names it
    // below the temporary folder.
    void SetUp() override {
        LclGui::SetUp();
        FSavedDataDir = AppDataDirCache;
        AppDataDirCache = FDir.File("appdata") + "/";
        DoneSandboxAccess();
    }
    // The path is restored last, so DoneSandboxAccess still runs with the temporary folder in
    // place.
    void TearDown() override {
        LclGui::TearDown();
        DoneSandboxAccess();
        DoneShortcuts();
        AppDataDirCache = FSavedDataDir;
    }
    // A shown main window with a probe filling it.
    TxomSandboxMainForm* MakeMainForm(int left, int top, int width, int height, TProbe** probe) {
        auto* form = Create<TxomSandboxMainForm>(nullptr);
        FForms.push_back(form);
        form->SetBounds(left, top, width, height);
        TProbe* p = Create<TProbe>(form);
        p->SetParent(form);
        p->SetAlign(alClient);
        form->Show();
        // Showing a window is asynchronous; the first paint of the probe proves that it is really
        // on screen.
        EXPECT_TRUE(PumpUntil([&] { return !p->PaintRects.empty(); }));
        Pump(50);
        *probe = p;
        return form;
    }

    testkit::TempDir FDir;
    std::string FSavedDataDir;
};

TEST_F(MainFormTest, TheFirstWindowNamesTheAccessListAndAClosingWindowMakesItsFolder) {
    TProbe* probe = nullptr;
    TxomSandboxMainForm* form = MakeMainForm(100, 80, 200, 120, &probe);
    const std::string listFile = FDir.File("appdata") + "/" + GetApplicationCode() + "_Application._fileBookmarks";
    EXPECT_EQ(SandboxAccess()->FileName(), listFile);
    EXPECT_TRUE(SandboxAccess()->AutoSave());
    // Naming the file must not create its folder; that waits for an accepted close.
    EXPECT_FALSE(std::filesystem::exists(FDir.File("appdata")));

    // A later window finds the list named and leaves it alone.
    AppDataDirCache = FDir.File("elsewhere") + "/";
    TProbe* other = nullptr;
    MakeMainForm(320, 80, 100, 60, &other);
    EXPECT_EQ(SandboxAccess()->FileName(), listFile);

    bool refuse = true;
    // The handler captures refuse by reference, so changing the variable switches its answer
    // without a new handler.
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = !refuse; };
    EXPECT_FALSE(form->CloseQuery());
    EXPECT_FALSE(std::filesystem::exists(FDir.File("appdata"))) << "a refused close saves nothing";
    refuse = false;
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_TRUE(std::filesystem::is_directory(FDir.File("appdata")));
}

TEST_F(MainFormTest, FullScreenTwiceGoesBackToTheExactBoundsAndBorder) {
    TProbe* probe = nullptr;
    TxomSandboxMainForm* form = MakeMainForm(140, 90, 300, 200, &probe);
    form->SetBorderStyle(bsSingle);
    const lcl::TRect before = form->BoundsRect();
    GdkRectangle monitor{};
    gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &monitor);

    form->ToggleFullScreen();
    EXPECT_TRUE(form->FullScreen());
    EXPECT_EQ(form->BorderStyle(), bsNone);
    // The probe fills the client area, so it matches the monitor exactly only once the border is
    // gone.
    EXPECT_TRUE(PumpUntil([&] { return probe->Width() == monitor.width && probe->Height() == monitor.height; }))
        << probe->Width() << "x" << probe->Height();
    EXPECT_EQ(form->Left(), monitor.x);
    EXPECT_EQ(form->Top(), monitor.y);

    form->ToggleFullScreen();
    EXPECT_FALSE(form->FullScreen());
    EXPECT_EQ(form->BorderStyle(), bsSingle);
    EXPECT_TRUE(PumpUntil([&] { return probe->Width() == 300 && probe->Height() == 200; }));
    EXPECT_TRUE(PumpUntil([&] { return form->BoundsRect() == before; }))
        << form->Left() << "," << form->Top() << " " << form->Width() << "x" << form->Height();
}

TEST_F(MainFormTest, AShortcutKeyRunsItsActionAndNeverReachesTheFocusedControl) {
    TProbe* probe = nullptr;
    MakeMainForm(100, 80, 240, 160, &probe);
    int saves = 0;
    TxomShortcutModule* module = ShortcutModules()->AddModule("Main");
    module->AddAction(ShortCut('S', {lcl::ssCtrl}), "Save", [&](TObject*) { ++saves; });
    probe->SetFocus();
    // Both the control's own focus flag and GTK's must be set, or the keys sent below could miss
    // the probe.
    ASSERT_TRUE(PumpUntil([&] { return probe->Focused() && gtk_widget_has_focus(probe->Handle()); }));
    // Drops earlier events, so the searches below see just the keys sent from here on.
    probe->Events.clear();

    Xdo("key ctrl+s");
    EXPECT_TRUE(PumpUntil([&] { return saves == 1; }));
    Xdo("key ctrl+q");
    // 81 and 83 are the codes of Q and S. Waiting for the later Ctrl+Q also gives a leaked Ctrl+S
    // time to show up before its absence is checked.
    EXPECT_TRUE(PumpUntil([&] { return !probe->EventsStartingWith("keydown 81").empty(); }))
        << "an unbound key goes on to the control";
    EXPECT_TRUE(probe->EventsStartingWith("keydown 83").empty()) << "the bound key was handled first";

    // A disabled module lets the key through.
    module->SetEnabled(false);
    Xdo("key ctrl+s");
    EXPECT_TRUE(PumpUntil([&] { return !probe->EventsStartingWith("keydown 83").empty(); }));
    EXPECT_EQ(saves, 1);
}

} // namespace
} // namespace zf::testing_lcl
