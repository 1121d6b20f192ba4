// The application object and the loop's own event source: queued main-thread calls and loop ticks.
#include "platform/lcl/application.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <vector>

#include "platform/lcl/forms.h"
#include "platform/lcl/lcl_glue.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"

namespace zf {

TApplication* Application = nullptr;

ZF_PUBLISHED(TApplication) {}

namespace {

struct LoopTick {
    int Id;
    TLoopTickProc Tick;
    TLoopDueFunc NextDue;
};

std::vector<LoopTick>& LoopTicks() {
    static std::vector<LoopTick> ticks;
    return ticks;
}

// Set by any thread that queues a main-thread call; cleared when the loop drains the queue.
std::atomic<bool> QueueWaiting{false};

// The earliest due time of the ticks in milliseconds, -1 when none is pending.
int64_t EarliestTickDue() {
    int64_t earliest = -1;
    for (const LoopTick& t : LoopTicks()) {
        int64_t due = t.NextDue ? t.NextDue() : -1;
        if (due >= 0 && (earliest < 0 || due < earliest)) earliest = due;
    }
    return earliest;
}

gboolean LoopPrepare(GSource*, gint* timeout) {
    if (QueueWaiting.load()) {
        *timeout = 0;
        return TRUE;
    }
    int64_t due = EarliestTickDue();
    if (due == 0) {
        *timeout = 0;
        return TRUE;
    }
    *timeout = due < 0 ? -1 : static_cast<gint>(std::min<int64_t>(due, G_MAXINT));
    return FALSE;
}

gboolean LoopCheck(GSource*) {
    return QueueWaiting.load() || EarliestTickDue() == 0;
}

gboolean LoopDispatch(GSource*, GSourceFunc, gpointer) {
    try {
        // Copy the ids first: a tick may add or remove ticks.
        std::vector<int> ids;
        for (const LoopTick& t : LoopTicks())
            ids.push_back(t.Id);
        for (int id : ids) {
            for (const LoopTick& t : LoopTicks()) {
                if (t.Id != id) continue;
                if (t.NextDue && t.NextDue() == 0) {
                    TLoopTickProc tick = t.Tick;
                    tick();
                }
                break;
            }
        }
        QueueWaiting.store(false);
        CheckSynchronize(0);
    } catch (...) {
        if (Application) Application->HandleException(Application);
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs LoopFuncs = {LoopPrepare, LoopCheck, LoopDispatch, nullptr, nullptr, nullptr};

// Attaches the loop's source to the default context once; GLib alone suffices, GTK need not be started.
void EnsureLoopSource() {
    static GSource* source = nullptr;
    if (source) return;
    source = g_source_new(&LoopFuncs, sizeof(GSource));
    g_source_set_name(source, "zf main-thread queue and loop ticks");
    // A queued call or a tick may run a modal loop (a question asked for a worker thread, a message box
    // from a timer); that loop's own queued calls and timers must still run, or it never ends.
    g_source_set_can_recurse(source, TRUE);
    g_source_attach(source, nullptr);
    SetWakeMainThread([] {
        QueueWaiting.store(true);
        g_main_context_wakeup(nullptr);
    });
}

} // namespace

int AddLoopTick(TLoopTickProc tick, TLoopDueFunc nextDue) {
    static int lastId = 0;
    EnsureLoopSource();
    LoopTicks().push_back({++lastId, std::move(tick), std::move(nextDue)});
    g_main_context_wakeup(nullptr);
    return lastId;
}

void RemoveLoopTick(int id) {
    std::erase_if(LoopTicks(), [id](const LoopTick& t) { return t.Id == id; });
}

// --- TApplication -------------------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    static bool started = false;
    if (!started) {
        if (!gtk_init_check(nullptr, nullptr)) throw EInvalidOperation("Cannot open display");
        started = true;
    }
    EnsureLoopSource();
    // Calls queued before the loop existed wait in the queue; let the first pass run them.
    QueueWaiting.store(true);
}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
    g_set_application_name(Value.c_str());
}

void TApplication::FormCreated(TCustomForm* form) {
    if (!FMainForm && form) {
        FMainForm = form;
        FreeNotification(form);
    }
}

void TApplication::FormDestroying(TCustomForm* form) {
    if (form == FMainForm) FMainForm = nullptr;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

void TApplication::Terminate() {
    FTerminated = true;
    g_main_context_wakeup(nullptr);
}

void TApplication::HandleMessage() {
    bool done = true;
    if (!g_main_context_pending(nullptr)) {
        try {
            UpdateActions();
            if (OnIdle) OnIdle(this, done);
        } catch (...) {
            HandleException(this);
        }
    }
    g_main_context_iteration(nullptr, done ? TRUE : FALSE);
}

namespace {

void InitiateActions(TControl* control) {
    if (!control->Visible()) return;
    control->InitiateAction();
    if (auto* win = dynamic_cast<TWinControl*>(control))
        for (int i = 0; i < win->ControlCount(); ++i) InitiateActions(win->Controls(i));
}

} // namespace

void TApplication::UpdateActions() {
    GList* windows = gtk_window_list_toplevels();
    std::vector<TCustomForm*> forms;
    for (GList* w = windows; w; w = w->next)
        if (auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(GTK_WIDGET(w->data))))
            if (gtk_widget_get_visible(GTK_WIDGET(w->data))) forms.push_back(form);
    g_list_free(windows);
    for (TCustomForm* form : forms) InitiateActions(form);
}

void TApplication::ProcessMessages() {
    // Bounded: a source that is always ready (a tick due at once) must not hold the caller here.
    for (int i = 0; i < 10000 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        if (OnException) {
            OnException(Sender, e);
        } else {
            std::fprintf(stderr, "%s\n", e.what());
        }
    } catch (...) {
        std::fprintf(stderr, "Unknown exception\n");
    }
}

TApplication* InitApplication() {
    if (!Application) Application = Create<TApplication>(nullptr);
    Application->Initialize();
    return Application;
}

void DoneApplication() {
    TApplication* app = Application;
    Application = nullptr;
    if (app) app->Free();
}

} // namespace zf
