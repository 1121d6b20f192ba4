#pragma once
// The hosted web view. The control speaks to the page only through an exchangeable engine and only in
// texts: commands (script run in the page), answers (the value of a field of the page's first form, stored
// there by a command) and events (JSON texts the page queues and the control takes one by one). The engine
// here is WebKitGTK's web view.

#include <string>

#include "platform/lcl/controls.h"

typedef struct _WebKitWebView WebKitWebView;

namespace zf {

class TcvElement;
class TxomNotifier;
class TxomNotifyReceiver;

// Text for a double-quoted script literal: backslash and double quote escaped, then percent-escaped (control
// characters, "%", every byte from 128, so also the line separators U+2028/9); the page decodes it. No text
// can end the literal or the line.
std::string ScriptText(const std::string& s);

class TxomWebBrowserEngine : public TComponent {
    ZF_CLASS(TxomWebBrowserEngine, TComponent)
public:
    explicit TxomWebBrowserEngine(TComponent* owner = nullptr);

    // Tells every browser control of the program, through WebBrowserNotifier, that url finished loading.
    virtual void DocumentComplete(const std::string& url);
    virtual bool IsAvailable() { return false; }
    virtual void Navigate(const std::string& url) { (void)url; }
    virtual void ExecScript(const std::string& code) { (void)code; }
    virtual void GetVariable(const std::string& name, std::string& value) {
        (void)name;
        value.clear();
    }
    virtual void SetVariable(const std::string& name, const std::string& value) {
        (void)name;
        (void)value;
    }
    // The widget that shows the page; none for an engine without a view.
    virtual GtkWidget* Widget() { return nullptr; }
};
using TxomWebBrowserEngineClass = TClass;

// WebKitGTK behind the six operations. Answers wait for the script's result on a nested main-loop run of at
// most two seconds. The view may not reach other files or hosts from a file page, and never follows the page
// away from the address it was sent to.
class TxomWebKitWebBrowserEngine : public TxomWebBrowserEngine {
    ZF_CLASS(TxomWebKitWebBrowserEngine, TxomWebBrowserEngine)
public:
    explicit TxomWebKitWebBrowserEngine(TComponent* owner = nullptr);
    ~TxomWebKitWebBrowserEngine() override;

    bool IsAvailable() override { return FView != nullptr; }
    void Navigate(const std::string& url) override;
    void ExecScript(const std::string& code) override;
    void GetVariable(const std::string& name, std::string& value) override;
    void SetVariable(const std::string& name, const std::string& value) override;
    GtkWidget* Widget() override;

    WebKitWebView* View() const { return FView; }
    // The address last sent to Navigate; the only one the view may load.
    const std::string& PageAddress() const { return FPageAddress; }
    // Milliseconds GetVariable waits for its answer.
    static constexpr int cAnswerTimeout = 2000;

private:
    struct TGlue;
    // A completion from the page's event message comes through the main loop, outside WebKit's signal.
    void PostDocumentComplete();

    WebKitWebView* FView = nullptr;
    std::string FPageAddress;
    unsigned FPendingIdle = 0;
};

// The place the engine's widget is shown in: fills the browser control.
class TxomWebBrowserContainer : public TWinControl {
    ZF_CLASS(TxomWebBrowserContainer, TWinControl)
public:
    explicit TxomWebBrowserContainer(TComponent* owner = nullptr);
    ~TxomWebBrowserContainer() override;
    void BeforeDestruction() override;
    TxomWebBrowserEngine* Server() const { return FServer; }
    // Shows the engine's widget once the container has its own.
    void SetServer(TxomWebBrowserEngine* engine);
    void Activate();
    void Deactivate();

protected:
    GtkWidget* CreateWidget() override;
    void DestroyWnd() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Embed();
    void Unembed();
    TxomWebBrowserEngine* FServer = nullptr;
    GtkWidget* FEmbedded = nullptr;
};

using TDocumentCompleteEvent = std::function<void(TObject* sender, const std::string& url)>;

class TxomWebBrowser : public TWinControl {
    ZF_CLASS(TxomWebBrowser, TWinControl)
public:
    explicit TxomWebBrowser(TComponent* owner = nullptr);
    ~TxomWebBrowser() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The class made by CreateBrowser; TxomWebKitWebBrowserEngine at set-up.
    TxomWebBrowserEngineClass EngineClass() const { return FEngineClass; }
    void SetEngineClass(TxomWebBrowserEngineClass value) { FEngineClass = value; }
    TxomWebBrowserEngine* Engine() const { return FEngine; }
    TxomWebBrowserContainer* Container() const { return FContainer; }

    // Frees the engine and container and makes new ones.
    virtual void CreateBrowser();
    virtual void DocumentComplete(const std::string& url);
    virtual void ExecScript(const std::string& code);
    std::string GetVariable(const std::string& name);
    void Navigate(const std::string& url);
    bool HasEngine() const;

    static std::string ScriptText(const std::string& s) { return zf::ScriptText(s); }
    static std::string BoolText(bool b) { return b ? "true" : "false"; }
    // Up to 15 significant digits with a full stop, whatever the locale.
    static std::string FloatText(double x);

    TDocumentCompleteEvent OnDocumentComplete;

    void SetParent(TWinControl* AParent) override;
    void SetVisible(bool Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FreeBrowser();
    void ReceiveNotification(TObject* sender, const std::string& command, TcvElement* data);

    TxomWebBrowserEngineClass FEngineClass;
    TxomWebBrowserContainer* FContainer = nullptr;
    bool FOwnsContainer = false;
    TxomNotifyReceiver* FReceiver = nullptr;
    TxomWebBrowserEngine* FEngine = nullptr;
};

// Takes the events the page queues, each time a completion arrives.
class TxomEventWebBrowser : public TxomWebBrowser {
    ZF_CLASS(TxomEventWebBrowser, TxomWebBrowser)
public:
    explicit TxomEventWebBrowser(TComponent* owner = nullptr);
    ~TxomEventWebBrowser() override;

    TcvElement* CurrentEvent() const { return FCurrentEvent; }

    virtual void LogEvent(const std::string& text) { (void)text; }
    // The page's next event into CurrentEvent; false when its queue is empty.
    virtual bool PollEvent();
    virtual void HandleEvent();
    // Nothing while the queue is being read already.
    virtual void ProcessEvents();
    void DocumentComplete(const std::string& url) override;
    bool InEvents() const { return FInEvents; }

protected:
    bool FInEvents = false;

private:
    TcvElement* FCurrentEvent;
};

// The notifier every engine announces its completions on.
TxomNotifier* WebBrowserNotifier();

} // namespace zf
