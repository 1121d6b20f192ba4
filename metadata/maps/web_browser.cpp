/*
 * Hosts a WebKitGTK view inside a windowed control. Navigation and scripts go down from the
 * control to its engine under one program-wide lock, while completions come up: a finished load or
 * a message from the page makes the engine broadcast, and the controls' receivers hear it
 * whichever engine sent it. The event control then empties the page's queue before it raises
 * OnDocumentComplete. Answers are awaited on a nested main loop, so callbacks can arrive in the
 * middle of a call. The engine owns the view, the container borrows it, and free notifications
 * clear pointers to freed objects.
 */
#include "metadata/maps/web_browser.h"

#include <webkit2/webkit2.h>

#include "framework/element_tree.h"
#include "framework/flag_scope.h"
#include "framework/named_lock.h"
#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "helpers/html_coding.h"
#include "helpers/number_texts.h"
#include "rtl/float_text.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomWebBrowserEngine)
ZF_IMPLEMENT_CLASS(TxomWebKitWebBrowserEngine)
ZF_IMPLEMENT_CLASS(TxomWebBrowserContainer)
ZF_IMPLEMENT_CLASS(TxomWebBrowser)
ZF_IMPLEMENT_CLASS(TxomEventWebBrowser)

namespace {

// One lock for every control's engine calls, and the notifier of the completions; both live as long as the
// program.
struct TUnitState {
    Owned<TxomCriticalSection> Lock = MakeOwned<TxomCriticalSection>("xomWebBrowserCritical");
    Owned<TxomNotifier> Notifier = MakeOwned<TxomNotifier>(nullptr);
};

TUnitState& UnitState() {
    static TUnitState state;
    return state;
}

TxomCriticalSection& BrowserLock() { return *UnitState().Lock; }

// Held through GetVariable's nested main loop, where a completion can make another control run a
// script on the same thread; the lock must therefore let its holder enter again.
class TBrowserLockScope {
public:
    TBrowserLockScope() { BrowserLock().Acquire(); }
    ~TBrowserLockScope() { BrowserLock().Release(); }
    TBrowserLockScope(const TBrowserLockScope&) = delete;
    TBrowserLockScope& operator=(const TBrowserLockScope&) = delete;
};

const char* const cEventHandlerName = "zfEvents";

// A script expression of text: the one literal every text takes into the page.
std::string TextExpression(const std::string& text) {
    // For a"b% the page gets the literal "a\"b%25", which reads as a"b%25, and decodeURIComponent
    // turns that back into a"b%.
    return "decodeURIComponent(\"" + ScriptText(text) + "\")";
}

// Lives on the heap because the script's callback may come after GetVariable has given up. Done
// and Abandoned settle who deletes it: GetVariable when the answer came in time, Evaluated when it
// did not.
struct TAnswer {
    bool Done = false;
    bool Abandoned = false;
    std::string Value;
};

} // namespace

TxomNotifier* WebBrowserNotifier() { return UnitState().Notifier.get(); }


// ---------------------------------------------------------------------------------------------------------
TxomWebBrowserEngine::TxomWebBrowserEngine(TComponent* owner) : TComponent(owner) {}

void TxomWebBrowserEngine::DocumentComplete(const std::string& url) {
    // The element is freed on return, so receivers have to read the URL during the broadcast.
    auto data = MakeOwned<TcvElement>(nullptr);
    data->SetProp("URL", url);
    WebBrowserNotifier()->Broadcast(this, "DocumentComplete", data.get());
}

// ---------------------------------------------------------------------------------------------------------
struct TxomWebKitWebBrowserEngine::TGlue {
    static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        // WebKit reports several stages of a load. The last one also follows a failed load, so a
        // completion does not prove that the page is there.
        if (event != WEBKIT_LOAD_FINISHED) return;
        const char* uri = webkit_web_view_get_uri(view);
        static_cast<TxomWebKitWebBrowserEngine*>(self)->DocumentComplete(uri ? uri : "");
    }

    static void EventMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self) {
        static_cast<TxomWebKitWebBrowserEngine*>(self)->PostDocumentComplete();
    }

    static gboolean IdleComplete(gpointer self) {
        auto* engine = static_cast<TxomWebKitWebBrowserEngine*>(self);
        // Cleared before the broadcast, which may run a nested main loop: a message arriving there
        // can then schedule its own completion, and the destructor will not remove a source that
        // is already ending.
        engine->FPendingIdle = 0;
        const char* uri = engine->FView ? webkit_web_view_get_uri(engine->FView) : nullptr;
        engine->DocumentComplete(uri ? uri : "");
        return G_SOURCE_REMOVE;
    }

    // The page stays where it was sent: links, form posts and scripted moves elsewhere open nothing, and
    // neither do new windows.
    static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) {
        auto* engine = static_cast<TxomWebKitWebBrowserEngine*>(self);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // FALSE hands the decision to WebKit's default, TRUE says it was settled here. Decisions
        // about responses are left to the default.
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        const std::string target = uri ? uri : "";
        // Before the first Navigate the address is empty and no navigation passes. Afterwards,
        // with page.html as the address, page.html#top passes while other.html is ignored.
        if (!engine->FPageAddress.empty() && SamePage(target, engine->FPageAddress)) return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    // The fragment may differ: a jump inside the page.
    static bool SamePage(const std::string& a, const std::string& b) {
        return a.substr(0, a.find('#')) == b.substr(0, b.find('#'));
    }

    static void Evaluated(GObject* view, GAsyncResult* result, gpointer data) {
        auto* answer = static_cast<TAnswer*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value) {
            if (!answer->Abandoned && !jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
                char* text = jsc_value_to_string(value);
                answer->Value = text ? text : "";
                g_free(text);
            }
            g_object_unref(value);
        }
        if (error) g_error_free(error);
        // Set after a failed script too, or GetVariable would wait out its whole time limit.
        answer->Done = true;
        if (answer->Abandoned) delete answer;
    }

    static gboolean TimedOut(gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
    }
};

TxomWebKitWebBrowserEngine::TxomWebKitWebBrowserEngine(TComponent* owner) : TxomWebBrowserEngine(owner) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content, cEventHandlerName);
    g_signal_connect(content, (std::string("script-message-received::") + cEventHandlerName).c_str(),
                     G_CALLBACK(TGlue::EventMessage), this);
    FView = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
    g_object_unref(content); // the view holds it
    // Turns the new widget's floating reference into the engine's own; without it, taking the view
    // out of a container could destroy it.
    g_object_ref_sink(FView);
    WebKitSettings* settings = webkit_web_view_get_settings(FView);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    g_signal_connect(FView, "load-changed", G_CALLBACK(TGlue::LoadChanged), this);
    g_signal_connect(FView, "decide-policy", G_CALLBACK(TGlue::DecidePolicy), this);
}

TxomWebKitWebBrowserEngine::~TxomWebKitWebBrowserEngine() {
    // The idle source and the signal handlers hold this object as a plain pointer, so they are cut
    // off before the view is taken apart.
    if (FPendingIdle) g_source_remove(FPendingIdle);
    if (FView) {
        g_signal_handlers_disconnect_matched(FView, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
        WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(FView);
        g_signal_handlers_disconnect_matched(content, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
        webkit_user_content_manager_unregister_script_message_handler(content, cEventHandlerName);
        GtkWidget* widget = GTK_WIDGET(FView);
        FView = nullptr;
        if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
        gtk_widget_destroy(widget);
        g_object_unref(widget);
    }
}

void TxomWebKitWebBrowserEngine::PostDocumentComplete() {
    // Several messages before the idle call runs give one completion, which is enough because
    // ProcessEvents reads until the queue is empty.
    if (!FPendingIdle) FPendingIdle = g_idle_add(TGlue::IdleComplete, this);
}

GtkWidget* TxomWebKitWebBrowserEngine::Widget() { return FView ? GTK_WIDGET(FView) : nullptr; }

void TxomWebKitWebBrowserEngine::Navigate(const std::string& url) {
    if (!FView) return;
    FPageAddress = url;
    webkit_web_view_load_uri(FView, url.c_str());
}

void TxomWebKitWebBrowserEngine::ExecScript(const std::string& code) {
    if (!FView) return;
    webkit_web_view_evaluate_javascript(FView, code.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void TxomWebKitWebBrowserEngine::GetVariable(const std::string& name, std::string& value) {
    value.clear();
    if (!FView) return;
    // The name goes in as an argument through TextExpression, not as code. A page without a form,
    // or a form without the field, answers with an empty string.
    const std::string code = "(function(n){var f=document.forms[0];if(!f)return '';"
                             "var e=f.elements.namedItem(n);return e&&e.value!=null?String(e.value):'';})(" +
                             TextExpression(name) + ")";
    auto* answer = new TAnswer;
    webkit_web_view_evaluate_javascript(FView, code.c_str(), -1, nullptr, nullptr, nullptr, TGlue::Evaluated,
                                        answer);
    bool timedOut = false;
    // The timer also wakes the blocking loop, so a silent page cannot hold it for ever. Its flag
    // is a local, hence the timer is removed below unless it has fired, in which case it has
    // already removed itself.
    const guint timer = g_timeout_add(cAnswerTimeout, TGlue::TimedOut, &timedOut);
    while (!answer->Done && !timedOut) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(timer);
    // Done is tested rather than timedOut, so an answer that arrives together with the timeout is
    // still used.
    if (answer->Done) {
        value = answer->Value;
        delete answer;
    } else {
        answer->Abandoned = true; // freed by its late callback
    }
}

void TxomWebKitWebBrowserEngine::SetVariable(const std::string& name, const std::string& value) {
    if (!FView) return;
    ExecScript("(function(n,v){var f=document.forms[0];var e=f&&f.elements.namedItem(n);if(e)e.value=v;})(" +
               TextExpression(name) + "," + TextExpression(value) + ")");
}

// ---------------------------------------------------------------------------------------------------------
TxomWebBrowserContainer::TxomWebBrowserContainer(TComponent* owner) : TWinControl(owner) {}

TxomWebBrowserContainer::~TxomWebBrowserContainer() = default;

void TxomWebBrowserContainer::BeforeDestruction() {
    // The view leaves first: GTK destroys the children of a destroyed container, and this child
    // belongs to the engine.
    Unembed();
    if (FServer) FServer->RemoveFreeNotification(this);
    FServer = nullptr;
    TWinControl::BeforeDestruction();
}

GtkWidget* TxomWebBrowserContainer::CreateWidget() { return gtk_event_box_new(); }

// The new widget is not placed here; Activate does that, and CreateBrowser calls it when the
// control has a parent.
void TxomWebBrowserContainer::SetServer(TxomWebBrowserEngine* engine) {
    if (FServer == engine) return;
    Unembed();
    if (FServer) FServer->RemoveFreeNotification(this);
    FServer = engine;
    if (FServer) FServer->FreeNotification(this);
}

void TxomWebBrowserContainer::Activate() {
    HandleNeeded();
    Embed();
}

void TxomWebBrowserContainer::Deactivate() { Unembed(); }

void TxomWebBrowserContainer::Embed() {
    GtkWidget* widget = FServer ? FServer->Widget() : nullptr;
    if (!Handle() || !widget || FEmbedded == widget) return;
    Unembed();
    // A GTK widget has one parent at a time; the engine's reference keeps the view alive between
    // the removal and the adding.
    if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
    gtk_container_add(GTK_CONTAINER(Handle()), widget);
    gtk_widget_show(widget);
    FEmbedded = widget;
    // The engine may destroy its view before the container hears of the engine's removal.
    g_object_add_weak_pointer(G_OBJECT(FEmbedded), reinterpret_cast<gpointer*>(&FEmbedded));
}

void TxomWebBrowserContainer::Unembed() {
    if (!FEmbedded) return;
    // The engine owns the view: the container only lends it a place.
    GtkWidget* widget = FEmbedded;
    // Done while FEmbedded still points at the widget. If the view died earlier, the weak pointer
    // has already become null and the method returned above.
    g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&FEmbedded));
    FEmbedded = nullptr;
    if (Handle() && gtk_widget_get_parent(widget) == Handle()) gtk_container_remove(GTK_CONTAINER(Handle()), widget);
}

void TxomWebBrowserContainer::DestroyWnd() {
    Unembed();
    TWinControl::DestroyWnd();
}

void TxomWebBrowserContainer::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == FServer) {
        Unembed();
        FServer = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------------
TxomWebBrowser::TxomWebBrowser(TComponent* owner)
    : TWinControl(owner), FEngineClass(TxomWebKitWebBrowserEngine::StaticClass()) {}

TxomWebBrowser::~TxomWebBrowser() = default;

void TxomWebBrowser::AfterConstruction() {
    TWinControl::AfterConstruction();
    // Done here and not in the constructor, where a call to the virtual CreateBrowser would not
    // reach a derived class's override.
    CreateBrowser();
    FReceiver = Create<TxomNotifyReceiver>(nullptr, WebBrowserNotifier());
    FReceiver->SetOnNotification(
        [this](TObject* sender, const std::string& command, TcvElement* data) { ReceiveNotification(sender, command, data); });
}

void TxomWebBrowser::BeforeDestruction() {
    // The receiver's callback captures this control, so it goes first: no completion may reach a
    // control whose engine is being freed.
    FreeAndNil(FReceiver);
    FreeBrowser();
    TWinControl::BeforeDestruction();
}

void TxomWebBrowser::FreeBrowser() {
    // The container goes before the engine so that it can take the view out while the engine still
    // exists. Each pointer is emptied before its Free, and the free notification is withdrawn.
    if (FContainer) {
        FContainer->RemoveFreeNotification(this);
        TxomWebBrowserContainer* container = std::exchange(FContainer, nullptr);
        if (FOwnsContainer) container->Free();
    }
    FOwnsContainer = false;
    if (FEngine) {
        FEngine->RemoveFreeNotification(this);
        std::exchange(FEngine, nullptr)->Free();
    }
}

void TxomWebBrowser::CreateBrowser() {
    FreeBrowser();
    // Engine and container belong to the control's owner, which may free them before the control;
    // Notification then clears the pointers.
    FEngine = static_cast<TxomWebBrowserEngine*>(CreateInstance(FEngineClass, Owner()));
    FEngine->FreeNotification(this);
    FContainer = Create<TxomWebBrowserContainer>(Owner());
    FContainer->FreeNotification(this);
    FOwnsContainer = true;
    FContainer->SetAlign(alClient);
    FContainer->SetParent(this);
    FContainer->SetServer(FEngine);
    if (Parent()) FContainer->Activate();
}

void TxomWebBrowser::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FEngine) FEngine = nullptr;
    if (component == FContainer) {
        FContainer = nullptr;
        FOwnsContainer = false;
    }
}

void TxomWebBrowser::SetParent(TWinControl* AParent) {
    // Deactivated while the old parent is still set, and activated only after the new one is,
    // because Activate asks for the container's handle.
    if (Parent() && !AParent && FContainer) FContainer->Deactivate();
    TWinControl::SetParent(AParent);
    if (Parent() && FContainer) FContainer->Activate();
}

void TxomWebBrowser::SetVisible(bool Value) {
    TWinControl::SetVisible(Value);
    if (FContainer) FContainer->SetVisible(Value);
}

void TxomWebBrowser::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TxomWebBrowser::ReceiveNotification(TObject*, const std::string& command, TcvElement* data) {
    if (command != "DocumentComplete") return;
    std::string url;
    if (data) {
        if (TcvElement* prop = data->FindProp("URL")) url = VarToStr(prop->Value());
    }
    DocumentComplete(url);
}

void TxomWebBrowser::DocumentComplete(const std::string& url) {
    if (OnDocumentComplete) OnDocumentComplete(this, url);
}

bool TxomWebBrowser::HasEngine() const { return FEngine && FEngine->IsAvailable(); }

void TxomWebBrowser::ExecScript(const std::string& code) {
    if (!HasEngine()) return;
    TBrowserLockScope lock;
    FEngine->ExecScript(code);
}

std::string TxomWebBrowser::GetVariable(const std::string& name) {
    std::string result;
    if (!HasEngine()) return result;
    TBrowserLockScope lock;
    FEngine->GetVariable(name, result);
    return result;
}

void TxomWebBrowser::Navigate(const std::string& url) {
    if (!HasEngine()) return;
    TBrowserLockScope lock;
    FEngine->Navigate(url);
}

std::string ScriptText(const std::string& s) {
    std::string quoted;
    quoted.reserve(s.size());
    for (char c : s) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return Escape(quoted);
}

std::string TxomWebBrowser::FloatText(double x) {
    // The ISO settings fix the decimal point, and 15 digits hide binary rounding: 0.1 + 0.2 gives
    // "0.3".
    return FloatToStrF(x, ffGeneral, 15, 0, ISOFormatSettings());
}

// ---------------------------------------------------------------------------------------------------------
TxomEventWebBrowser::TxomEventWebBrowser(TComponent* owner)
    : TxomWebBrowser(owner), FCurrentEvent(Create<TcvElement>(nullptr)) {}

TxomEventWebBrowser::~TxomEventWebBrowser() { FreeAndNil(FCurrentEvent); }

// Works in two steps: the script moves the next event into the field, then the field is read. The
// page must write an empty text once its queue is empty, or ProcessEvents would not stop; a
// missing engine or a timeout also reads as an empty queue.
bool TxomEventWebBrowser::PollEvent() {
    ExecScript("EventQueue.get()");
    const std::string answer = GetVariable("ReturnValue");
    if (answer.empty()) return false;
    FCurrentEvent->WideLoadFromJSON(answer);
    return true;
}

void TxomEventWebBrowser::HandleEvent() {
    LogEvent("Map event: " + VarToStr(FCurrentEvent->GetProp("name")));
}

void TxomEventWebBrowser::ProcessEvents() {
    // An answer waits on the main loop, where the next completion may arrive: the outer loop takes its events,
    // so they stay in order.
    if (FInEvents) return;
    // Set before the first poll, which can bring DocumentComplete back here. Three queued events
    // take four polls and three HandleEvent calls.
    TFlagScope inEvents(FInEvents, true);
    while (PollEvent()) HandleEvent();
}

void TxomEventWebBrowser::DocumentComplete(const std::string& url) {
    // Queued events are handled before OnDocumentComplete. A completion that arrives while the
    // queue is being read leaves the queue alone but still raises OnDocumentComplete at once.
    ProcessEvents();
    TxomWebBrowser::DocumentComplete(url);
}

} // namespace zf
