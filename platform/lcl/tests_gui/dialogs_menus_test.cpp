// The common dialogs and popup menus on the X server, driven by xdotool like a user would; the z-order of
// sibling controls and the monitor query.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "lcl_gui_fixture.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/monitors.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::testing_lcl {
namespace {

using DialogsTest = LclGui;
using MenusTest = LclGui;
using ZOrderTest = LclGui;

// Runs xdotool commands one after the other on a thread once the dialog is up (its loop is running by then),
// joined by the destructor. The commands look for the dialog among viewable windows only: focusing one that
// is not mapped yet is an X error. A dialog still up after 20 s is cancelled, so a failed drive cannot hang.
struct TDialogDriver {
    // xdotool waits for windows and sleeps, so it runs off the GTK thread, whose dialog loop has
    // to keep turning meanwhile. The thread writes Output and Status, so read them only after
    // Finish has joined it.
    std::thread Runner;
    std::string Output;
    // Stays -1 if no command ever ran, so a dialog that never came up also fails a check for 0.
    int Status = -1;
    // The id of the pending timeout; 0 means there is none to remove.
    guint Guard = 0;
    GtkWidget* Dialog = nullptr;
    void Start(GtkWidget* dialog, std::vector<std::string> commands) {
        Dialog = dialog;
        // The timeout holds a pointer to this driver, so the driver must stay in place until
        // Finish has removed it.
        Guard = g_timeout_add(20000, [](gpointer d) {
            auto* self = static_cast<TDialogDriver*>(d);
            // Returning G_SOURCE_REMOVE makes GLib drop the source itself. Clearing the id first
            // keeps Finish from removing a source that no longer exists.
            self->Guard = 0;
            gtk_dialog_response(GTK_DIALOG(self->Dialog), GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        }, this);
        // The commands are captured by copy, because the parameter is gone as soon as Start
        // returns while the thread still runs.
        Runner = std::thread([this, commands] {
            for (const std::string& args : commands) {
                Output += testkit::RunTool("xdotool " + args + " 2>&1", &Status);
                // Later commands rely on the focus and the text left by earlier ones, so the first
                // failure ends the run and its status is the one kept.
                if (Status != 0) break;
            }
        });
    }
    // Call it on the GTK thread once Execute has returned. A second call does nothing, as the
    // thread is no longer joinable and Guard is 0, so a test may call it and still leave the rest
    // to the destructor.
    void Finish() {
        if (Runner.joinable()) Runner.join();
        if (Guard) g_source_remove(Guard);
        Guard = 0;
    }
    // Covers a test left early by a fatal check: destroying a std::thread that is still joinable
    // would terminate the program.
    ~TDialogDriver() { Finish(); }
};

TEST_F(DialogsTest, OpenDialogTakesTheFileTypedIntoIt) {
    testkit::TempDir dir;
    const std::string file = dir.File("Picture one.png");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the dialog looks for it.
    std::ofstream(file) << "x";
    TOpenDialog* dialog = Create<TOpenDialog>(nullptr);
    dialog->SetTitle("Open picture");
    dialog->SetFilter("Pictures|*.png;*.jpg|All files|*");
    dialog->SetInitialDir(dir.Path().string());
    TDialogDriver driver;
    int shown = 0;
    dialog->OnShow = [&](TCommonDialog*, GtkWidget* d) {
        // The handler only starts the thread and returns; Execute enters the dialog's loop after
        // it. In the commands %1 is the window found by the search, and Ctrl+L opens the path
        // entry of the GTK chooser. xdotool's type takes the arguments after it as text, so Return
        // needs a command of its own.
        ++shown;
        driver.Start(d, {"search --sync --onlyvisible --name 'Open picture' windowfocus --sync %1 sleep 0.5 key ctrl+l sleep 0.3 "
                         "type --delay 15 '" + file + "'",
                         "sleep 0.3 key Return"});
    };
    const bool ok = dialog->Execute();
    // Joins the thread, which makes Output and Status complete for the checks below.
    driver.Finish();
    ASSERT_TRUE(ok) << "xdotool: " << driver.Output;
    EXPECT_EQ(driver.Status, 0) << driver.Output;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialog->FileName(), file);
    EXPECT_THAT(dialog->Files(), ::testing::ElementsAre(file));
    // The index counts from 1, so the untouched first entry, Pictures, is 1.
    EXPECT_EQ(dialog->FilterIndex(), 1);
    dialog->Free();
}

TEST_F(DialogsTest, ColourDialogKeepsItsColourOnOkAndIsCancelledByEscape) {
    TColorDialog* dialog = Create<TColorDialog>(nullptr);
    dialog->SetTitle("Pick a colour");
    // 0x00BBGGRR: red 0x20, green 0x80, blue 0xC0.
    dialog->SetColor(0xC08020);
    // The same dialog object runs twice, first cancelled and then accepted, so the second round
    // also shows that a cancelled dialog can be executed again.
    for (bool select : {false, true}) {
        SCOPED_TRACE(select ? "Select" : "Escape");
        TDialogDriver driver;
        // Replaced in each round, because it refers to a driver that lives only for that round.
        dialog->OnShow = [&](TCommonDialog*, GtkWidget* d) {
            std::string action = "key Escape";
            if (select) {
                // A click on the dialog's Select button.
                GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
                ASSERT_NE(button, nullptr);
                // The button has a usable position only once it is mapped, so events are pumped
                // here before its place is read.
                ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(button); }));
                Pump(100);
                GtkAllocation a;
                gtk_widget_get_allocation(button, &a);
                int x = 0, y = 0;
                // The allocation is relative to the GDK window the button is drawn in, so that
                // window's screen origin is added. With an origin of 100, a.x of 300 and a width
                // of 80, the click goes to x 440.
                gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
                action = "mousemove " + std::to_string(x + a.x + a.width / 2) + " " +
                         std::to_string(y + a.y + a.height / 2) + " sleep 0.1 click 1";
            }
            driver.Start(d, {"search --sync --onlyvisible --name 'Pick a colour' windowfocus --sync %1 sleep 0.5 " + action});
        };
        const bool ok = dialog->Execute();
        driver.Finish();
        EXPECT_EQ(driver.Status, 0) << driver.Output;
        EXPECT_EQ(ok, select);
        // The colour must survive both ways out: Escape must not clear it, and Select must return
        // it with its channels in the same order.
        EXPECT_EQ(dialog->Color(), 0xC08020u);
    }
    dialog->Free();
}

TEST_F(DialogsTest, AnAnswerPlaysTheUserWithoutShowingAnything) {
    int asked = 0;
    // While this function is set, Execute asks it instead of showing a dialog, and its result
    // becomes the result of Execute. It is shared by all common dialogs and refers to a local
    // here, so it has to be reset before the test ends.
    CommonDialogAnswer() = [&](TCommonDialog& d) {
        ++asked;
        // The function receives any common dialog, so the type is tested before files are set.
        if (auto* open = dynamic_cast<TOpenDialog*>(&d)) open->SetFiles({"/a.png", "/b.png"});
        return true;
    };
    TOpenDialog* dialog = Create<TOpenDialog>(nullptr);
    int closed = 0;
    dialog->OnClose = [&](TObject*) { ++closed; };
    dialog->OnShow = [&](TCommonDialog*, GtkWidget*) { ADD_FAILURE() << "nothing is shown"; };
    EXPECT_TRUE(dialog->Execute());
    CommonDialogAnswer() = nullptr;
    EXPECT_EQ(asked, 1);
    // OnClose fires even though OnShow does not, so code waiting for the end of a dialog behaves
    // the same with an answer.
    EXPECT_EQ(closed, 1);
    // With several files chosen, FileName is the first of them.
    EXPECT_EQ(dialog->FileName(), "/a.png");
    EXPECT_EQ(dialog->Files().size(), 2u);
    dialog->Free();
}

TEST(SaveDialogExtension, ANameWithoutOneGetsTheDefault) {
    // The default extension may come with or without its dot. A name that has an extension keeps
    // it, while a dot in a folder name or at the start of the file name does not count as one. An
    // empty default or an empty name changes nothing.
    struct Case {
        const char* Ext;
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"png", "/tmp/out", "/tmp/out.png"},     {".png", "/tmp/out", "/tmp/out.png"},
        {"png", "/tmp/out.jpeg", "/tmp/out.jpeg"}, {"png", "/tmp/v1.2/out", "/tmp/v1.2/out.png"},
        {"png", "/tmp/.hidden", "/tmp/.hidden.png"}, {"", "/tmp/out", "/tmp/out"},
        {"png", "", ""},
    };
    TSaveDialog* dialog = Create<TSaveDialog>(nullptr);
    for (const Case& c : cases) {
        dialog->SetDefaultExt(c.Ext);
        EXPECT_EQ(dialog->WithDefaultExt(c.Name), c.Expected) << c.Ext << " " << c.Name;
    }
    dialog->Free();
}

TEST_F(DialogsTest, SaveDialogAsksToSaveUnderTheProposedName) {
    TSaveDialog* dialog = Create<TSaveDialog>(nullptr);
    dialog->SetFilter("Styles|*.vxstyle");
    dialog->SetDefaultExt("vxstyle");
    // A full path goes in, but the chooser's name field is to show only the last part, without the
    // folder.
    dialog->SetFileName("/tmp/proposed.vxstyle");
    bool checked = false;
    dialog->OnShow = [&](TCommonDialog*, GtkWidget* d) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
        EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
        EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        EXPECT_STREQ(name, "proposed.vxstyle");
        // GTK hands over a newly allocated string here, so the caller frees it.
        g_free(name);
        checked = true;
        // Answered from inside the dialog's own loop, which starts after OnShow.
        g_idle_add(
            [](gpointer w) -> gboolean {
                gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL);
                return G_SOURCE_REMOVE;
            },
            d);
    };
    EXPECT_FALSE(dialog->Execute());
    // Catches the case where the handler, and with it every check inside it, never ran.
    EXPECT_TRUE(checked);
    // An answer that gives a bare name gets the extension.
    CommonDialogAnswer() = [](TCommonDialog& d) {
        // An unchecked cast, valid only while the dialog run under this answer really is a
        // TOpenDialog.
        static_cast<TOpenDialog&>(d).SetFiles({"/tmp/styles"});
        return true;
    };
    EXPECT_TRUE(dialog->Execute());
    CommonDialogAnswer() = nullptr;
    // The extension is also added to a name that comes from an answer, not only to one typed by a
    // user: /tmp/styles becomes /tmp/styles.vxstyle.
    EXPECT_EQ(dialog->FileName(), "/tmp/styles.vxstyle");
    dialog->Free();
}

TEST_F(DialogsTest, FontDialogShowsTheFontAndGivesBackTheChoice) {
    TFontDialog* dialog = Create<TFontDialog>(nullptr);
    dialog->SetFontName("Serif");
    dialog->SetFontSize(14);
    // The style is a set of bits: 1 bold, 2 italic, 4 underline.
    dialog->SetFontStyle(1 | 4); // bold, underline
    std::string shown;
    dialog->OnShow = [&](TCommonDialog*, GtkWidget* d) {
        gchar* font = gtk_font_chooser_get_font(GTK_FONT_CHOOSER(d));
        // GTK may return null when no font is set, and std::string must not be built from null.
        // g_free accepts null.
        shown = font ? font : "";
        g_free(font);
        // Italic chosen in the dialog, then OK, from inside the dialog's own loop.
        PangoFontDescription* desc = pango_font_description_from_string("Serif Bold Italic 14");
        gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(d), desc);
        // The chooser keeps its own copy of the description, so this one is freed at once.
        pango_font_description_free(desc);
        g_idle_add(
            [](gpointer w) -> gboolean {
                gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_OK);
                return G_SOURCE_REMOVE;
            },
            d);
    };
    EXPECT_TRUE(dialog->Execute());
    // A Pango font description has no underline, so the dialog is given only bold and the size.
    EXPECT_EQ(shown, "Serif Bold 14");
    EXPECT_EQ(dialog->FontName(), "Serif");
    EXPECT_FLOAT_EQ(dialog->FontSize(), 14);
    // Bold and italic come back from the chooser, and underline is carried over from the style set
    // before: 1 | 2 | 4.
    EXPECT_EQ(dialog->FontStyle(), 1 | 2 | 4) << "underline is kept";
    dialog->Free();
}

TEST(OpenDialogFilter, SplitsNamesAndPatterns) {
    using F = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // The text alternates names and patterns between bars. An empty filter gives an empty list,
    // not one blank entry.
    EXPECT_EQ(TOpenDialog::ParseFilter(""), F{});
    // Without a bar the whole text serves as both the name and the patterns.
    EXPECT_EQ(TOpenDialog::ParseFilter("*.bmp;*.png"), (F{{"*.bmp;*.png", {"*.bmp", "*.png"}}}));
    // The blank after the semicolon is trimmed from the pattern.
    EXPECT_EQ(TOpenDialog::ParseFilter("Pictures|*.png; *.jpg|All|*.*"),
              (F{{"Pictures", {"*.png", "*.jpg"}}, {"All", {"*.*"}}}));
    // A last name without patterns is dropped, and the pairs before it stay.
    EXPECT_EQ(TOpenDialog::ParseFilter("Pictures|*.png|Dangling"), (F{{"Pictures", {"*.png"}}}));
}

// --- menus ----------------------------------------------------------------------------------------------

struct TMenuFixture {
    // Owns the items made by Add, so the one Free in the destructor ends them all and tests must
    // not use an item afterwards.
    TPopupMenu* Menu = Create<TPopupMenu>(nullptr);
    std::vector<std::string> Clicks;
    TMenuItem* Add(TMenuItem* parent, const std::string& caption, bool enabled = true, bool checked = false) {
        TMenuItem* item = Create<TMenuItem>(Menu);
        item->SetCaption(caption);
        item->SetEnabled(enabled);
        item->SetChecked(checked);
        // The caption is captured by copy, so the log shows the name an item was made with even if
        // its caption changes later.
        item->OnClick = [this, caption](TObject*) { Clicks.push_back(caption); };
        parent->Add(item);
        return item;
    }
    ~TMenuFixture() { Menu->Free(); }
};

// The centre of a shown menu item, in screen pixels.
lcl::TPoint CentreOf(GtkWidget* item) {
    // Works only for an item that is shown, since it needs the item's GDK window. An origin of
    // 200,150 and an allocation at 0,30 of 120 by 20 give 260,190.
    GtkAllocation a;
    gtk_widget_get_allocation(item, &a);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(item), &x, &y);
    return {x + a.x + a.width / 2, y + a.y + a.height / 2};
}

TEST_F(MenusTest, ClickedItemFiresOnceAndDisabledItemsStayQuiet) {
    TMenuFixture f;
    TMenuItem* open = f.Add(f.Menu->Items(), "Open");
    // A caption of a single dash makes a separator line.
    f.Add(f.Menu->Items(), "-");
    TMenuItem* locked = f.Add(f.Menu->Items(), "Locked", false);
    TMenuItem* grid = f.Add(f.Menu->Items(), "Grid", true, true);
    TMenuItem* hidden = f.Add(f.Menu->Items(), "Hidden");
    hidden->SetVisible(false);
    int popups = 0, closes = 0;
    f.Menu->OnPopup = [&](TObject*) {
        ++popups;
        open->SetCaption("Open…"); // set while opening: shown
    };
    f.Menu->OnClose = [&](TObject*) { ++closes; };

    f.Menu->Popup(200, 150);
    // The items get their GTK widgets when the menu opens, so Showing is tested first and Handle
    // is used only after it. Positions are read later, hence the wait for the mapping.
    ASSERT_TRUE(PumpUntil([&] { return f.Menu->Showing() && gtk_widget_get_mapped(open->Handle()); }));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(f.Menu->PopupPointX(), 200);
    EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(open->Handle())), "Open…");
    EXPECT_TRUE(GTK_IS_CHECK_MENU_ITEM(grid->Handle()));
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(grid->Handle())));
    EXPECT_FALSE(gtk_widget_get_sensitive(locked->Handle()));
    // An invisible item gets no widget at all, not a hidden one.
    EXPECT_EQ(hidden->Handle(), nullptr);
    GList* children = gtk_container_get_children(GTK_CONTAINER(f.Menu->Handle()));
    // Open, the line, Locked and Grid; Hidden is left out.
    EXPECT_EQ(g_list_length(children), 4u) << "four visible entries, the line included";
    EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(g_list_nth_data(children, 1)));
    // Frees only the list; the widgets still belong to the menu.
    g_list_free(children);
    // The menu's top-left corner is at the point.
    lcl::TPoint openAt = CentreOf(open->Handle());
    // The width depends on the font, so x is checked only loosely (0 to 400); y must lie within 40
    // pixels below the popup point, as for a first row.
    EXPECT_NEAR(openAt.X, 200, 200);
    EXPECT_GT(openAt.Y, 150);
    EXPECT_LT(openAt.Y, 190);

    // A click on the disabled item does nothing and leaves the menu up.
    lcl::TPoint lockedAt = CentreOf(locked->Handle());
    Xdo("mousemove " + std::to_string(lockedAt.X) + " " + std::to_string(lockedAt.Y) + " sleep 0.1 click 1");
    Pump(100);
    EXPECT_TRUE(f.Clicks.empty());

    // Uses the position measured before, which holds only because the click on Locked left the
    // menu open.
    Xdo("mousemove " + std::to_string(openAt.X) + " " + std::to_string(openAt.Y) + " sleep 0.1 click 1");
    ASSERT_TRUE(PumpUntil([&] { return !f.Clicks.empty() && !f.Menu->Showing(); }));
    // Leaves time for a second click or close event to arrive, so that the counts below really
    // mean once.
    Pump(100);
    EXPECT_THAT(f.Clicks, ::testing::ElementsAre("Open"));
    EXPECT_EQ(closes, 1);
    // The widgets go away with the closed menu. A handle is therefore not to be kept from one
    // popup to the next.
    EXPECT_EQ(open->Handle(), nullptr);
}

TEST_F(MenusTest, EscapeClosesWithoutAClickAndSubMenusOpen) {
    TMenuFixture f;
    TMenuItem* more = f.Add(f.Menu->Items(), "More");
    TMenuItem* deep = f.Add(more, "Deep");
    int closes = 0;
    f.Menu->OnClose = [&](TObject*) { ++closes; };
    f.Menu->Popup(300, 200);
    ASSERT_TRUE(PumpUntil([&] { return f.Menu->Showing() && gtk_widget_get_mapped(more->Handle()); }));
    // The submenu and its items are built together with the menu, before the user opens them.
    EXPECT_NE(gtk_menu_item_get_submenu(GTK_MENU_ITEM(more->Handle())), nullptr);
    EXPECT_NE(deep->Handle(), nullptr);
    Xdo("key Escape");
    ASSERT_TRUE(PumpUntil([&] { return !f.Menu->Showing(); }));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(f.Clicks.empty());
}

TEST_F(MenusTest, EmptyMenusShowNothingAndFreedMenusGoAway) {
    TMenuFixture f;
    f.Add(f.Menu->Items(), "Gone")->SetVisible(false);
    int popups = 0;
    f.Menu->OnPopup = [&](TObject*) { ++popups; };
    f.Menu->Popup(10, 10);
    // OnPopup runs even when there is nothing to show; only the GTK menu is not made.
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(f.Menu->Handle(), nullptr);

    // Freed while shown: the GTK menu goes with it; freeing a shown item leaves the menu without it.
    TPopupMenu* menu = Create<TPopupMenu>(nullptr);
    TMenuItem* a = Create<TMenuItem>(menu);
    a->SetCaption("A");
    menu->Items()->Add(a);
    TMenuItem* b = Create<TMenuItem>(menu);
    b->SetCaption("B");
    menu->Items()->Add(b);
    TComponent* client = Create<TComponent>(nullptr);
    menu->SetPopupComponent(client);
    menu->Popup(50, 50);
    ASSERT_TRUE(PumpUntil([&] { return menu->Showing(); }));
    // Freeing an item takes it out of its parent's list, even while the menu is on the screen.
    b->Free();
    EXPECT_EQ(menu->Items()->Count(), 1);
    client->Free();
    // The menu is told when its popup component is freed and forgets it, so no dangling pointer is
    // left.
    EXPECT_EQ(menu->PopupComponent(), nullptr);
    menu->Free();
    // Lets events still queued for the destroyed widgets run, so that a late use of them would
    // show up in this test.
    Pump(50);
}

// --- z-order and monitors -------------------------------------------------------------------------------

TEST_F(ZOrderTest, BringToFrontTakesTheClicksWhereSiblingsOverlap) {
    TForm* form = MakeForm(60, 60, 200, 120);
    auto* lower = Create<TProbe>(form);
    auto* upper = Create<TProbe>(form);
    // lower covers x 10 to 109 and upper 60 to 159, both y 10 to 89. They share x 60 to 109, where
    // the click at 80,40 falls.
    lower->SetBounds(10, 10, 100, 80);
    upper->SetBounds(60, 10, 100, 80);
    // The order of SetParent sets the z-order: the control added last lies on top.
    lower->SetParent(form);
    upper->SetParent(form);
    Pump(100);
    auto clickOverlap = [&] {
        // Both logs are emptied before each click, so the checks see only the press just sent.
        lower->Events.clear();
        upper->Events.clear();
        Xdo("mousemove " + std::to_string(form->Left() + 80) + " " + std::to_string(form->Top() + 40) +
            " sleep 0.05 click 1");
        Pump(50);
    };
    clickOverlap();
    EXPECT_FALSE(upper->EventsStartingWith("down").empty()) << "the later sibling lies on top";
    EXPECT_TRUE(lower->EventsStartingWith("down").empty());

    lower->BringToFront();
    // The list runs from back to front: the last index is the top control and 0 the bottom one.
    EXPECT_EQ(form->Controls(form->ControlCount() - 1), lower);
    // The new order has to reach the X server before the next click, which the server itself
    // assigns to a window.
    Pump(50);
    clickOverlap();
    EXPECT_FALSE(lower->EventsStartingWith("down").empty()) << "brought to the front";
    EXPECT_TRUE(upper->EventsStartingWith("down").empty());

    lower->SendToBack();
    EXPECT_EQ(form->Controls(0), lower);
    Pump(50);
    clickOverlap();
    EXPECT_FALSE(upper->EventsStartingWith("down").empty()) << "sent to the back";
}

TEST_F(ZOrderTest, MonitorsAnswerTheScreenOfXvfb) {
    ASSERT_GE(MonitorCount(), 1);
    GdkScreen* screen = gdk_screen_get_default();
    // The X screen's own size, as the server reports it, is the reference (GTK 3 keeps it, deprecated).
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const int w = gdk_screen_get_width(screen), h = gdk_screen_get_height(screen);
    G_GNUC_END_IGNORE_DEPRECATIONS
    TMonitor m;
    // The comparison with the whole screen assumes a display with one monitor, as the widths must
    // be equal.
    ASSERT_TRUE(MonitorFromPoint({5, 5}, m));
    EXPECT_EQ(m.BoundsRect.Right - m.BoundsRect.Left, w);
    EXPECT_EQ(m.BoundsRect.Bottom - m.BoundsRect.Top, h);
    // Panels may take space from the work area, so it only has to lie within the bounds.
    EXPECT_GE(m.WorkareaRect.Left, m.BoundsRect.Left);
    EXPECT_LE(m.WorkareaRect.Right, m.BoundsRect.Right);
    // A point off every monitor answers the nearest one.
    TMonitor far;
    // Far to the right of the screen and above it, so the point is outside in both directions.
    ASSERT_TRUE(MonitorFromPoint({w + 5000, -300}, far));
    EXPECT_EQ(far.BoundsRect.Right, m.BoundsRect.Right);
    TForm* form = MakeForm(30, 30, 100, 60);
    TMonitor of;
    ASSERT_TRUE(MonitorFromWindow(form, of));
    EXPECT_EQ(of.BoundsRect.Right, m.BoundsRect.Right);
    TForm* hidden = Create<TForm>(nullptr);
    // The monitor is found through the form's window, and a form that was never shown has none;
    // the answer is then false.
    EXPECT_FALSE(MonitorFromWindow(hidden, of)) << "no window yet";
    hidden->Free();
}

} // namespace
} // namespace zf::testing_lcl
