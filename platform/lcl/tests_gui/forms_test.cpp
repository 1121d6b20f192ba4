// Forms: caption and place as the X server sees them, modal runs, closing with its queries and actions.
#include <gmock/gmock.h>

#include "lcl_gui_fixture.h"
#include "platform/lcl/timers.h"
#include "testkit/run_tool.h"

#include <gdk/gdkx.h>

namespace zf::testing_lcl {
namespace {

using FormsTest = LclGui;

// The id is printed in decimal, the form in which xdotool takes and prints window ids. The form
// must already have its X window, so call this only after the form has been shown.
std::string XidOf(TCustomForm* form) {
    return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(form->Handle())));
}

// A form that reports its own destruction.
class TWatchedForm : public TForm {
public:
    // The flag is written from the destructor, so the bool must outlive the form.
    explicit TWatchedForm(bool* freed) : TForm(nullptr), FFreed(freed) {}
    ~TWatchedForm() override { *FFreed = true; }

private:
    bool* FFreed;
};

// xdotool runs as a separate process, so what it reports comes from the X server and not from the
// form's own fields.
TEST_F(FormsTest, CaptionPlaceAndSizeAreTheWindows) {
    TProbe* probe = nullptr;
    TForm* form = MakeForm(140, 90, 333, 222, &probe);
    form->SetCaption("Fenêtre d'essai ✓");
    // Lets the new caption reach the X server before another process searches for it.
    Pump(100);
    // The name is a regular expression: the dot stands for the apostrophe, which would otherwise
    // end the shell's quoted argument.
    std::string found = testkit::MustRunTool("xdotool search --name 'Fenêtre d.essai' 2>&1");
    EXPECT_NE(found.find(XidOf(form)), std::string::npos) << found;
    std::string geometry = testkit::MustRunTool("xdotool getwindowgeometry " + XidOf(form) + " 2>&1");
    EXPECT_NE(geometry.find("Position: 140,90"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 333x222"), std::string::npos) << geometry;

    // Moved and sized by someone else (a window manager, here xdotool): the form learns it.
    Xdo("windowmove " + XidOf(form) + " 200 150 windowsize " + XidOf(form) + " 250 180");
    // Changes from outside arrive as events through the loop, so size, place and the probe's new
    // size are polled and not read at once.
    EXPECT_TRUE(PumpUntil([&] { return form->Width() == 250 && form->Height() == 180; }));
    EXPECT_TRUE(PumpUntil([&] { return form->Left() == 200 && form->Top() == 150; }))
        << form->Left() << "," << form->Top();
    EXPECT_TRUE(PumpUntil([&] { return probe->Width() == 250 && probe->Height() == 180; }));
}

// A form that packs a bar of its own above the client area, as a main window does with its menu bar.
class TBarredForm : public TForm {
public:
    TBarredForm() : TForm(nullptr) {}
    int Resizes = 0;

protected:
    // Puts a box between the window and its client widget: a bar 30 pixels high on top, the client
    // widget in what remains. The inherited call has to come first, because it creates the window
    // and the child that is moved here.
    void CreateWnd() override {
        TForm::CreateWnd();
        GtkWidget* window = Handle();
        GtkWidget* client = gtk_bin_get_child(GTK_BIN(window));
        // Removing the widget from the window drops the window's reference. This extra one keeps
        // the widget alive until the box holds it.
        g_object_ref(client);
        gtk_container_remove(GTK_CONTAINER(window), client);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        GtkWidget* bar = gtk_drawing_area_new();
        // A width of -1 sets no minimum, while the height is fixed at 30. Packed without
        // expanding, the bar keeps that height and the client widget takes up every further
        // change.
        gtk_widget_set_size_request(bar, -1, 30);
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), client, TRUE, TRUE, 0);
        g_object_unref(client);
        gtk_container_add(GTK_CONTAINER(window), box);
        gtk_widget_show_all(box);
    }
    void Resize() override {
        TForm::Resize();
        ++Resizes;
    }
};

TEST_F(FormsTest, TheClientAreaIsWhatABarAboveItLeaves) {
    auto* form = Create<TBarredForm>();
    FForms.push_back(form);
    form->SetBounds(100, 80, 300, 200);
    auto* probe = Create<TProbe>(form);
    probe->SetParent(form);
    probe->SetAlign(alClient);
    form->Show();
    // The form is 200 high and the bar takes 30, which leaves 170 for the probe aligned to the
    // client area. Height() still reports the whole 200.
    EXPECT_TRUE(PumpUntil([&] { return probe->Height() == 170; })) << probe->Height();
    EXPECT_EQ(form->ClientHeight(), 170);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->Height(), 200);
    EXPECT_GT(form->Resizes, 0) << "the form never heard of its client size";

    // Resized from outside: the client area follows, still below the bar.
    Xdo("windowsize " + XidOf(form) + " 260 240");
    // 240 less the bar's 30 gives 210; the width is not affected by the bar.
    EXPECT_TRUE(PumpUntil([&] { return probe->Width() == 260 && probe->Height() == 210; }))
        << probe->Width() << "x" << probe->Height();
    // The opposite direction: asking for a client height of 100 must make the form 130 high, so
    // the bar is added back.
    form->SetClientHeight(100);
    EXPECT_TRUE(PumpUntil([&] { return form->Height() == 130 && probe->Height() == 100; }))
        << form->Height() << " " << probe->Height();
}

// The probe fills the client area, so its size tells when the window has really grown to the
// monitor's size and, after wsNormal, gone back to the 200 pixels it had before.
TEST_F(FormsTest, FullScreenCoversTheScreen) {
    TProbe* probe = nullptr;
    TForm* form = MakeForm(140, 90, 200, 100, &probe);
    form->SetWindowState(wsFullScreen);
    GdkRectangle monitor{};
    gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &monitor);
    EXPECT_TRUE(PumpUntil([&] {
        return probe->Width() == monitor.width && probe->Height() == monitor.height;
    })) << probe->Width()
        << "x" << probe->Height();
    form->SetWindowState(wsNormal);
    EXPECT_TRUE(PumpUntil([&] { return probe->Width() == 200; })) << probe->Width();
}

TEST_F(FormsTest, ShowModalRunsUntilModalResultIsSet) {
    TForm* dialog = Create<TForm>(nullptr);
    FForms.push_back(dialog);
    // ShowModal does not return until the dialog is answered, so the answer has to come from a
    // timer that fires while the modal loop runs.
    Owned<TTimer> answer(Create<TTimer>(nullptr));
    answer->SetInterval(50);
    bool wasShowing = false, wasModal = false;
    answer->SetOnTimer([&](TObject*) {
        // Switched off first, so that the timer answers only once.
        answer->SetEnabled(false);
        // Both states are sampled while the dialog runs, since they are expected to be false again
        // once ShowModal has returned.
        wasShowing = dialog->Showing();
        wasModal = gtk_window_get_modal(GTK_WINDOW(dialog->Handle()));
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(wasShowing);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog->Showing());
    EXPECT_FALSE(dialog->Modal());
    // Showing a visible form modally is refused.
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

// Nothing here sets ModalResult: the mrCancel that ends ShowModal comes from closing the window
// alone.
TEST_F(FormsTest, ClosingAModalFormAnswersCancel) {
    TForm* dialog = Create<TForm>(nullptr);
    FForms.push_back(dialog);
    Owned<TTimer> closer(Create<TTimer>(nullptr));
    closer->SetInterval(50);
    closer->SetOnTimer([&](TObject*) {
        closer->SetEnabled(false);
        // What a window manager's close button does.
        gtk_window_close(GTK_WINDOW(dialog->Handle()));
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(FormsTest, CloseAsksOnCloseQueryThenDoesWhatOnCloseChooses) {
    TForm* form = MakeForm(140, 90, 200, 100);
    std::vector<std::string> log;
    bool allow = false;
    // What OnClose will answer; the test changes it, together with allow, between the attempts to
    // close.
    TCloseAction chosen = caHide;
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        log.push_back("query");
        canClose = allow;
    };
    form->OnClose = [&](TObject*, TCloseAction& action) {
        // The action is logged as it comes in, before it is overwritten. The log therefore shows
        // that caHide is what the form proposes, even in the round where the handler answers
        // caNone.
        log.push_back(action == caHide ? "close caHide" : "close other");
        action = chosen;
    };
    gtk_window_close(GTK_WINDOW(form->Handle()));
    // gtk_window_close only queues the request, so the loop must run before the query is asked.
    // Close() further down is checked at once, with no pumping.
    Pump(50);
    EXPECT_TRUE(form->Showing()) << "refused by OnCloseQuery";
    allow = true;
    chosen = caNone;
    form->Close();
    EXPECT_TRUE(form->Showing()) << "caNone keeps it";
    chosen = caHide;
    form->Close();
    EXPECT_FALSE(form->Showing());
    // Three attempts make three queries but only two closes: the refused one stops before OnClose.
    EXPECT_THAT(log, ::testing::ElementsAre("query", "query", "close caHide", "query", "close caHide"));
}

TEST_F(FormsTest, CaFreeFreesTheFormFromTheLoop) {
    bool freed = false;
    // Kept out of FForms on purpose: the form is freed through caFree, and TearDown would free it
    // a second time.
    auto* form = Create<TWatchedForm>(&freed);
    form->Show();
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->Close();
    EXPECT_FALSE(freed) << "not inside Close: its caller may still use it";
    EXPECT_TRUE(PumpUntil([&] { return freed; }));
}

TEST_F(FormsTest, FreeingAFormFreesItsControls) {
    TProbe* probe = nullptr;
    TForm* form = MakeForm(140, 90, 200, 100, &probe);
    // Set when the watcher is told that a component is being removed. The watcher has no owner and
    // asks only the probe for notice, so the flag stands for the probe's end.
    bool childFreed = false;
    struct TWatcher : TComponent {
        bool* Freed;
        explicit TWatcher(bool* f) : TComponent(nullptr), Freed(f) {}
        void Notification(TComponent* c, TOperation op) override {
            TComponent::Notification(c, op);
            if (op == opRemove && c) *Freed = true;
        }
    };
    Owned<TWatcher> watcher(Create<TWatcher>(&childFreed));
    probe->FreeNotification(watcher.get());
    GtkWidget* widget = probe->Handle();
    // Our own reference keeps the widget's memory valid after the form is gone, so that its parent
    // can still be asked for.
    g_object_ref(widget);
    // Taken off the list before Free, or TearDown would free the form again.
    std::erase(FForms, form);
    form->Free();
    EXPECT_TRUE(childFreed);
    EXPECT_EQ(gtk_widget_get_parent(widget), nullptr);
    g_object_unref(widget);
}

// A control whose window is asked for before its form has one (a popup's scene given the focus before its
// window is shown) lives in the form's window and gets the pointer's clicks there.
TEST_F(FormsTest, AChildWindowMadeBeforeItsFormsLivesInsideIt) {
    Owned<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(140, 90, 200, 100);
    auto* probe = Create<TProbe>(form.get());
    probe->SetParent(form.get());
    probe->SetAlign(alClient);
    // Asks for the child's window while the form has none and is not shown. The form must then
    // create its own first, as the checks below confirm.
    probe->HandleNeeded();
    ASSERT_NE(probe->Handle(), nullptr);
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_EQ(gtk_widget_get_toplevel(probe->Handle()), form->Handle());
    form->Show();
    // A first paint shows that the window is on the screen; before that a click could miss it.
    ASSERT_TRUE(PumpUntil([&] { return !probe->PaintRects.empty(); }));
    MoveTo(probe, 50, 40);
    Xdo("click 1");
    EXPECT_TRUE(PumpUntil([&] { return !probe->EventsStartingWith("down").empty(); }));
}

} // namespace
} // namespace zf::testing_lcl
