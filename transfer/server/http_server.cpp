#include "transfer/server/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <vector>

#include "framework/cache.h"
#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "framework/notifier_receiver.h"
#include "framework/thread_data_object.h"
#include "framework/xom_thread.h"
#include "helpers/app_folders.h"
#include "helpers/guids.h"
#include "helpers/system_info.h"
#include "rtl/int_text.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "transfer/server/http_document.h"
#include "transfer/server/http_hand_over.h"
#include "transfer/server/http_socket.h"

namespace zf {

namespace {

std::mutex gUnitLock;
TxomNotifier* gNotifier = nullptr;
TxomThreadService* gServerService = nullptr;
TxomThreadService* gClientService = nullptr;
// Guards the element values that the main thread and the workers both touch: one lock per element, from a
// fixed set, so that workers on elements of their own do not wait for each other at every connection.
std::mutex& ElementLock(const TcvElement* e) {
    static std::mutex locks[64];
    return locks[(reinterpret_cast<uintptr_t>(e) * 0x9E3779B97F4A7C15ull) >> 58];
}

void MakeUnit() {
    std::lock_guard<std::mutex> lock(gUnitLock);
    if (gNotifier) return;
    gNotifier = Create<TxomNotifier>(nullptr);
    gServerService = Create<TcvHTTPServerService>(nullptr);
    // Every running listener holds a worker: with the service's default of one, a second server would
    // wait for the first to stop.
    gServerService->SetMaxThreads(kHTTPMaxServers);
    gClientService = Create<TxomThreadService>(nullptr);
    gClientService->SetMaxThreads(100 * InstalledProcessors());
    // A finished connection needs nothing of the main thread; waiting for it there would cap the server
    // at the speed of the program's event loop.
    gClientService->SetSynchronized(false);
}

int64_t Identity(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

Variant Prop(TcvElement* e, const char* name) {
    std::lock_guard<std::mutex> lock(ElementLock(e));
    return e->GetProp(name);
}
void SetProp(TcvElement* e, const char* name, const Variant& v) {
    std::lock_guard<std::mutex> lock(ElementLock(e));
    e->SetProp(name, v);
}
bool Empty(const Variant& v) { return VarIsEmpty(v) || VarIsNull(v); }
int64_t IntProp(TcvElement* e, const char* name, int64_t fallback) {
    const Variant v = Prop(e, name);
    return Empty(v) ? fallback : v.AsInt64();
}
std::string TextProp(TcvElement* e, const char* name) {
    const Variant v = Prop(e, name);
    return Empty(v) ? "" : VarToStr(v);
}

void Broadcast(const std::string& command, TcvElement* element) {
    if (!HTTPServerTerminating()) HTTPServerNotifier()->Broadcast(nullptr, command, element);
}

// The time now in the form of RFC 822, in GMT.
std::string HttpDateNow() {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[t.tm_wday], t.tm_mday,
                  months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// "HTTP/1.0 <code> <reason>" and its line end.
std::string StatusLine(int status) {
    static const std::map<int, const char*> reasons = {
        {200, "OK"}, {201, "Created"}, {204, "No Content"}, {301, "Moved Permanently"}, {302, "Found"},
        {304, "Not Modified"}, {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {408, "Request Timeout"}, {413, "Payload Too Large"},
        {414, "URI Too Long"}, {431, "Request Header Fields Too Large"}, {500, "Internal Server Error"},
        {501, "Not Implemented"}, {503, "Service Unavailable"}};
    const auto it = reasons.find(status);
    const char* reason = it != reasons.end()             ? it->second
                         : status >= 200 && status < 300 ? "OK"
                         : status >= 300 && status < 400 ? "Redirection"
                         : status >= 400 && status < 500 ? "Client Error"
                                                         : "Server Error";
    return "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\n";
}

// A short answer to a request that broke the server's bounds; the connection closes after it.
void Refuse(TcvServerSocket* socket, int status, const std::string& text) {
    const std::string body = "<html><h2>HTTP Server: " + text + "</h2></html>\r\n";
    socket->SendString(StatusLine(status) + "Content-Type: text/html; charset=utf-8\r\n" +
                       "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

} // namespace

TxomNotifier* HTTPServerNotifier() {
    MakeUnit();
    return gNotifier;
}
TxomThreadService* HTTPServerService() {
    MakeUnit();
    return gServerService;
}
TxomThreadService* HTTPClientService() {
    MakeUnit();
    return gClientService;
}

void DoneHTTPServerUnit() {
    std::lock_guard<std::mutex> lock(gUnitLock);
    FreeAndNil(gClientService);
    FreeAndNil(gServerService);
    FreeAndNil(gNotifier);
}

bool HTTPServerTerminating() { return ApplicationTerminating(); }

void ReportServerLogText(TxomThreadDataObject* item, TcvServerSocket* socket, const std::string& text) {
    TcvElement* e = item ? item->DataElement() : nullptr;
    if (!e || !socket) return;
    SetProp(e, "ServerLogText",
            Variant(socket->RemoteIP() + ":" + std::to_string(socket->RemotePort()) + " " + text));
    Broadcast("ServerLogText", e);
}

ZF_IMPLEMENT_CLASS(TcvHTTPServerService)

// --- the server object ----------------------------------------------------------------------------

// Fires once on the main thread after its interval unless cancelled.
struct TcvHTTPBaseServer::Timer {
    std::mutex lock;
    std::condition_variable wake;
    bool cancelled = false;
    std::thread thread;
};

ZF_IMPLEMENT_CLASS(TcvHTTPBaseServer)

TcvHTTPBaseServer::TcvHTTPBaseServer()
    : AppID(NewGUID(true)), ClientRequestHandlerClass(TcvHTTPServerClientBaseRequestHandler::StaticClass()) {
    FReceiver = Create<TxomNotifyReceiver>(nullptr, HTTPServerNotifier());
    FReceiver->SetOnNotification(
        [this](TObject* sender, const std::string& command, TcvElement* data) {
            ServerNotification(sender, command, data);
        });
}

TcvHTTPBaseServer::~TcvHTTPBaseServer() {
    StopTimer();
    RemoveQueuedEvents(this);
    FreeAndNil(FReceiver);
}

void TcvHTTPBaseServer::BeforeDestruction() {
    if (FStarted && gServerService) StopServer();
    TObject::BeforeDestruction();
}

void TcvHTTPBaseServer::SetStarted(bool value) {
    if (value && !FStarted) StartServer();
    else if (!value && FStarted) StopServer();
}

void TcvHTTPBaseServer::GetSettings(TcvElement* e) {
    // The workers make the handler by its name.
    RegisterClass(ClientRequestHandlerClass);
    e->SetProp("ClientRequestHandlerClass", Variant(std::string(ClientRequestHandlerClass->ClassName)));
    e->SetProp("HTTPServerObject", Variant(Identity(this)));
    e->SetProp("AppID", Variant(AppID));
    e->SetProp("Agent", Variant(Agent));
    e->SetProp("Port", Variant(Port));
    e->SetProp("BindAddress", Variant(BindAddress));
    e->SetProp("Logging", Variant(static_cast<int32_t>(Logging)));
    e->SetProp("SSLPFXFile", Variant(SSLPFXFile));
    e->SetProp("SSLPFXFilePassword", Variant(SSLPFXFilePassword));
    e->SetProp("UseSessions", Variant(UseSessions));
    e->SetProp("SessionTimeout", Variant(static_cast<int64_t>(SessionTimeout)));
    e->SetProp("AnswerTimeout", Variant(static_cast<int64_t>(AnswerTimeout)));
    e->SetProp("MinAnswerRate", Variant(static_cast<int64_t>(MinAnswerRate)));
}

void TcvHTTPBaseServer::StartServerItem() { HTTPServerService()->StartElement(ServerItem, -1); }

void TcvHTTPBaseServer::DoTimeout() {
    if (OnTimeout) OnTimeout(this);
}
void TcvHTTPBaseServer::DoStarted() {
    if (OnStarted) OnStarted(this);
}
void TcvHTTPBaseServer::DoStopped() {
    if (OnStopped) OnStopped(this);
}
void TcvHTTPBaseServer::DoError() {
    if (OnError) OnError(this);
}
void TcvHTTPBaseServer::DoLogText() {
    if (OnLogText) OnLogText(this);
}

void TcvHTTPBaseServer::StartServer() {
    if (FStarted || FTimer) return;
    LastError = 0;
    LastErrorDesc.clear();
    auto* e = Create<TcvElement>(nullptr);
    GetSettings(e);
    ServerItem = HTTPServerService()->QueueElement(e, TcvHTTPServerServerHandler::StaticClass(), "server", false,
                                                   false, false);
    StartServerItem();
    StartTimer();
}

void TcvHTTPBaseServer::StopServer() {
    if (FStarted && ServerItem) SetProp(ServerItem->DataElement(), "CloseRequest", Variant(true));
}

void TcvHTTPBaseServer::StartTimer() {
    auto timer = std::make_shared<Timer>();
    FTimer = timer;
    const uint32_t interval = Timeout;
    timer->thread = std::thread([this, timer, interval] {
        std::unique_lock<std::mutex> lock(timer->lock);
        if (timer->wake.wait_for(lock, std::chrono::milliseconds(interval), [&] { return timer->cancelled; }))
            return;
        Queue(
            [this, timer] {
                if (FTimer != timer) return;
                StopTimer();
                DoTimeout();
            },
            this);
    });
}

void TcvHTTPBaseServer::StopTimer() {
    std::shared_ptr<Timer> timer = std::move(FTimer);
    FTimer.reset();
    if (!timer) return;
    {
        std::lock_guard<std::mutex> lock(timer->lock);
        timer->cancelled = true;
    }
    timer->wake.notify_all();
    if (timer->thread.joinable()) {
        if (timer->thread.get_id() == std::this_thread::get_id()) timer->thread.detach();
        else timer->thread.join();
    }
}

void TcvHTTPBaseServer::ServerNotification(TObject*, const std::string& command, TcvElement* element) {
    if (!element || IntProp(element, "HTTPServerObject", 0) != Identity(this)) return;
    StopTimer();
    if (SameText(command, "ServerStarted")) {
        FStarted = true;
        DoStarted();
    } else if (SameText(command, "ServerStopped")) {
        FStarted = false;
        DoStopped();
        ServerItem = nullptr;
    } else if (SameText(command, "ServerError")) {
        LastError = static_cast<int32_t>(IntProp(element, "ServerLastError", 0));
        LastErrorDesc = TextProp(element, "ServerLastErrorDesc");
        DoError();
    } else if (SameText(command, "ServerLogText")) {
        LastLogText = TextProp(element, "ServerLogText");
        DoLogText();
    }
}

ZF_IMPLEMENT_CLASS(TcvHTTPServer)

TcvHTTPServer::TcvHTTPServer() : RootFolder(DefaultResourceDir() + "WebServer/") {
    ClientRequestHandlerClass = TcvHTTPServerDocumentClientRequestHandler::StaticClass();
}

void TcvHTTPServer::GetSettings(TcvElement* e) {
    TcvHTTPBaseServer::GetSettings(e);
    e->SetProp("RootFolder", Variant(RootFolder));
    e->SetProp("DefaultDocuments", Variant(DefaultDocuments));
}

// --- the handlers ---------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvHTTPServerBaseHandler)

void TcvHTTPServerBaseHandler::ReportError(TxomThreadDataObject* item, int error, const std::string& text) {
    if (LogLevel < hllErrors) return;
    TcvElement* e = item ? item->DataElement() : nullptr;
    if (!e) return;
    SetProp(e, "ServerLastError", Variant(error));
    SetProp(e, "ServerLastErrorDesc", Variant(text));
    Broadcast("ServerError", e);
}

void TcvHTTPServerBaseHandler::CheckSocketError(TxomThreadDataObject* item, TcvServerSocket* socket) {
    if (socket && socket->LastError() != 0) ReportError(item, socket->LastError(), socket->LastErrorDesc());
}

void TcvHTTPServerBaseHandler::_LogText(TxomThreadDataObject* item, TcvServerSocket* socket,
                                        const std::string& text) {
    ReportServerLogText(item, socket, text);
}

void TcvHTTPServerBaseHandler::LogText(TxomThreadDataObject* item, TcvServerSocket* socket,
                                       const std::string& text) {
    if (LogLevel == hllAll) _LogText(item, socket, text);
}

void TcvHTTPServerBaseHandler::LogInfo(TxomThreadDataObject* item, TcvServerSocket* socket,
                                       const std::string& text) {
    if (LogLevel >= hllInfo) _LogText(item, socket, text);
}

ZF_IMPLEMENT_CLASS(TcvHTTPServerServerHandler)

TcvHTTPServerServerHandler::TcvHTTPServerServerHandler() : FSessions(Create<TCache>(nullptr, 0)) {}

TcvHTTPServerServerHandler::~TcvHTTPServerServerHandler() { FreeAndNil(FSessions); }

void TcvHTTPServerServerHandler::Execute(TxomThreadDataObject* element) {
    TcvHTTPServerBaseHandler::Execute(element);
    StartListener(element);
}

void TcvHTTPServerServerHandler::StartListener(TxomThreadDataObject* item) {
    TcvElement* e = item->DataElement();
    LogLevel = static_cast<TcvHTTPServerLoggingLevel>(IntProp(e, "Logging", 1));
    const int port = static_cast<int>(IntProp(e, "Port", 80));
    std::string address = TextProp(e, "BindAddress");
    if (address.empty()) address = "0.0.0.0";

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int error = fd < 0 ? errno : 0;
    if (!error) {
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Accepted connections take this over: answers go out without waiting for the client's ACKs.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) error = EADDRNOTAVAIL;
        else if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) error = errno;
        else if (::listen(fd, SOMAXCONN) != 0) error = errno;
        else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) error = errno;
    }
    if (error) {
        ReportError(item, error, std::strerror(error));
    } else {
        Broadcast("ServerStarted", e);
        // Accepted connections that have sent nothing yet, oldest first: they wait here rather than on
        // a worker, so idle clients never keep others from being served.
        struct TIdle {
            int Handle;
            std::chrono::steady_clock::time_point Since;
        };
        std::deque<TIdle> idle, still;
        std::vector<pollfd> polled;
        for (;;) {
            polled.assign(1, pollfd{fd, POLLIN, 0});
            for (const TIdle& c : idle) polled.push_back(pollfd{c.Handle, POLLIN, 0});
            if (::poll(polled.data(), polled.size(), 1000) > 0) {
                // Those that sent something (or hung up) go to a worker.
                still.clear();
                for (size_t i = 0; i < idle.size(); ++i)
                    if (polled[i + 1].revents) StartClientHandler(item, idle[i].Handle);
                    else still.push_back(idle[i]);
                idle.swap(still);
                // Every connection waiting now, not one per wake-up (the listener does not block here).
                if (polled[0].revents)
                    for (int client; (client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
                        idle.push_back({client, std::chrono::steady_clock::now()});
                        if (static_cast<int>(idle.size()) > kHTTPMaxIdleConnections) {
                            ResetHTTPConnection(idle.front().Handle);
                            idle.pop_front();
                        }
                    }
            }
            const auto expired = std::chrono::steady_clock::now() - std::chrono::milliseconds(kHTTPIdleTimeoutMs);
            while (!idle.empty() && idle.front().Since < expired) {
                ResetHTTPConnection(idle.front().Handle);
                idle.pop_front();
            }
            const Variant close = Prop(e, "CloseRequest");
            if ((!Empty(close) && close.AsBoolean()) || !Thread() || Thread()->Terminated()) break;
        }
        for (const TIdle& c : idle) ResetHTTPConnection(c.Handle);
        DropHTTPConnections(Identity(FSessions));
        Broadcast("ServerStopped", e);
    }
    if (fd >= 0) {
        // The listener's linger (on, no time) acts only at its close; set before, every accepted connection
        // would take it over and reset as it closes, dropping an answer still on its way.
        linger l{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd);
    }
}

void TcvHTTPServerServerHandler::StartClientHandler(TxomThreadDataObject* item, int handle) {
    TxomThreadService* clients = HTTPClientService();
    if (HTTPServerTerminating()) {
        ResetHTTPConnection(handle);
        return;
    }
    // A worker that has just finished a connection of this server takes it at once; only when none waits
    // does a new element (and so perhaps a new thread) start.
    if (OfferHTTPConnection(Identity(FSessions), handle)) return;
    if (clients->QueueSize() >= kHTTPMaxWaitingConnections) {
        ResetHTTPConnection(handle);
        return;
    }
    auto* e = Create<TcvElement>(nullptr);
    {
        std::lock_guard<std::mutex> lock(ElementLock(item->DataElement()));
        e->Assign(item->DataElement());
    }
    e->SetProp("Socket", Variant(static_cast<int32_t>(handle)));
    e->SetProp("SessionData", Variant(Identity(FSessions)));
    clients->QueueElement(e, TcvHTTPServerClientHandler::StaticClass(), "client", true, false, true);
}

ZF_IMPLEMENT_CLASS(TcvHTTPServerClientHandler)

void TcvHTTPServerClientHandler::Execute(TxomThreadDataObject* element) {
    TcvHTTPServerBaseHandler::Execute(element);
    TcvElement* e = element->DataElement();
    const int64_t server = IntProp(e, "SessionData", 0);
    FSessions = reinterpret_cast<TCache*>(static_cast<intptr_t>(server));
    int handle = static_cast<int>(IntProp(e, "Socket", -1));
    if (handle < 0) return;
    const auto stop = [this] { return HTTPServerTerminating() || !Thread() || Thread()->IsTerminated(); };
    FServing = true;
    FSettings.Of = nullptr;
    struct TForget {
        TcvHTTPServerClientHandler* Handler;
        ~TForget() {
            Handler->FServing = false;
            Handler->FSettings.Of = nullptr;
        }
    } forget{this};
    for (;;) {
        ServeConnection(element, handle);
        // While connections keep coming this worker serves them; it ends after a short idle spell.
        if (!TakeHTTPConnection(server, kHTTPWorkerLingerMs, stop, handle)) break;
        SetProp(e, "Socket", Variant(static_cast<int32_t>(handle)));
    }
}

const TcvHTTPServerClientHandler::TSettings& TcvHTTPServerClientHandler::SettingsOf(TcvElement* e) {
    if (FSettings.Of == e) return FSettings;
    FSettings.Of = e;
    FSettings.Logging = static_cast<TcvHTTPServerLoggingLevel>(IntProp(e, "Logging", 1));
    FSettings.RequestHandlerClass = GetClass(TextProp(e, "ClientRequestHandlerClass"));
    FSettings.Port = static_cast<uint16_t>(IntProp(e, "Port", 80));
    FSettings.UseSessions = IntProp(e, "UseSessions", 0) != 0;
    FSettings.AppID = TextProp(e, "AppID");
    FSettings.Agent = TextProp(e, "Agent");
    FSettings.SessionTimeout = IntProp(e, "SessionTimeout", 1200000);
    FSettings.AnswerTimeout = IntProp(e, "AnswerTimeout", kHTTPAnswerTimeoutMs);
    FSettings.MinAnswerRate = std::max<int64_t>(1, IntProp(e, "MinAnswerRate", kHTTPMinAnswerRate));
    return FSettings;
}

void TcvHTTPServerClientHandler::ServeConnection(TxomThreadDataObject* element, int handle) {
    const TSettings& settings = SettingsOf(element->DataElement());
    LogLevel = settings.Logging;
    TcvServerSocket socket(handle);
    // Log lines name the peer: asked now, a client that resets later does not take it out of them.
    if (LogLevel >= hllInfo) socket.LearnPeer();
    try {
        // The TLS ports of the old set-up have no certificate layer here: they are served in the clear.
        // Every connection's own port is the one the listener was bound to, unless the system chose it.
        const int local = settings.Port != 0 ? settings.Port : socket.LocalPort();
        if (local == 187 || local == 203 || local == 219)
            ReportError(element, 0, "SSL Server couldn't be started: TLS is not available (0)");
        HandleConnection(element, &socket);
    } catch (const std::exception& ex) {
        ReportError(element, 0, std::string("General ServerClient error: ") + ex.what());
    }
    socket.Close();
}

void TcvHTTPServerClientHandler::HandleConnection(TxomThreadDataObject* item, TcvServerSocket* socket) {
    TcvElement* e = item->DataElement();
    if (!FServing) FSettings.Of = nullptr;
    const TSettings& settings = SettingsOf(e);
    // The connection reaches a worker once its first bytes are there: from now on the whole request has
    // a fixed time, however slowly it trickles in.
    socket->SetDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(kHTTPRequestDeadlineMs));
    const std::string line = socket->RecvString(kHTTPReadTimeoutMs, kHTTPMaxLineLength);
    if (socket->LineTooLong()) {
        Refuse(socket, 414, "Request line too long");
        return;
    }
    if (line.empty()) {
        CheckSocketError(item, socket);
        return;
    }
    std::string method, uri, protocol;
    {
        size_t a = line.find(' ');
        method = line.substr(0, a);
        if (a != std::string::npos) {
            size_t b = line.find(' ', a + 1);
            uri = line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            if (b != std::string::npos) protocol = line.substr(b + 1);
        }
    }
    if (uri.empty()) uri = "/";

    TObject* made = nullptr;
    if (TClass cls = settings.RequestHandlerClass)
        made = CreateInstance(cls);
    std::unique_ptr<TcvHTTPServerClientBaseRequestHandler> handler(
        dynamic_cast<TcvHTTPServerClientBaseRequestHandler*>(made));
    if (!handler) {
        if (made) made->Free();
        handler = std::make_unique<TcvHTTPServerClientBaseRequestHandler>();
    }

    size_t headerBytes = 0;
    for (;;) {
        std::string header = socket->RecvString(kHTTPReadTimeoutMs, kHTTPMaxLineLength);
        headerBytes += header.size();
        if (socket->LineTooLong() || handler->RequestHeader()->Count() >= kHTTPMaxHeaderLines ||
            headerBytes > kHTTPMaxHeaderBytes) {
            Refuse(socket, 431, "Request header too large");
            return;
        }
        if (header.empty()) {
            if (socket->LastError() == ETIMEDOUT) {
                Refuse(socket, 408, "Request timed out");
                return;
            }
            break;
        }
        handler->RequestHeader()->Add(header);
    }
    CheckSocketError(item, socket);
    LogText(item, socket, "protocol=" + protocol + " method=" + method + " uri=" + uri);

    handler->LogLevel = LogLevel;
    handler->ServerItem = item;
    handler->Socket = socket;
    handler->Protocol = protocol;
    handler->Method = method;
    handler->URI = uri;
    handler->ParseURI();
    if (SameText(method, "POST")) {
        int64_t length = 0;
        const std::string text = handler->RequestHeader()->GetValue("Content-Length");
        if (TryStrToInt64(Trim(text), length) && length >= 0) {
            if (length > kHTTPMaxPostSize) {
                Refuse(socket, 413, "Request body too large");
                return;
            }
            auto* data = new TMemoryStream();
            handler->SetPostData(data);
            char block[65536];
            int64_t read = 0;
            while (read < length) {
                int64_t got = socket->RecvBuffer(block, std::min<int64_t>(sizeof block, length - read),
                                                 kHTTPReadTimeoutMs);
                if (got <= 0) break;
                data->WriteBuffer(block, got);
                read += got;
            }
            data->SetPosition(0);
            if (read < length && socket->LastError() == ETIMEDOUT) {
                Refuse(socket, 408, "Request timed out");
                return;
            }
            if (read == length) handler->ParsePostData();
            if (handler->TooManyPostFields()) {
                Refuse(socket, 413, "Too many posted fields");
                return;
            }
        }
    }

    if (settings.UseSessions && FSessions) {
        TCacheLock lock(FSessions);
        const std::string& app = settings.AppID;
        const std::string cookie = "cvHTTPServer_" + (app.empty() ? std::string("NOAPPID") : app) + "_SessionID";
        std::string id = handler->Cookies()->CookieValue(cookie);
        TCacheItem* session = id.empty() ? nullptr : FSessions->FindItem(id);
        if (session && session->IsExpired()) {
            session->Free();
            session = nullptr;
        }
        if (!session) {
            // A new session always gets a new id: an id the client names but the server no longer holds (expired,
            // trimmed, or made up) is never taken over.
            id = NewGUID(true);
            session = FSessions->AddItem(id);
            session->SetData(Create<TcvElement>(nullptr));
            session->SetOwnsData(true);
            session->SetTTLms(static_cast<int>(settings.SessionTimeout));
            LogInfo(item, socket, "new client session started " + id + " with call: " + uri);
        }
        session->Touch();
        FSessions->TrimDefault();
        handler->Session = FSessions->FindItem(id);
        handler->Cookies()->SetCookieValue(cookie, id);
    }

    TcvHTTPHeader* answer = handler->ResponseHeader();
    answer->Add("Content-Type: text/html; charset=utf-8");
    answer->Add("Content-Length: 0");
    answer->Add("Connection: close");
    answer->Add("Date: " + HttpDateNow());
    answer->Add("Server: " + (settings.Agent.empty() ? std::string("cvHTTPServer") : settings.Agent));

    std::unique_ptr<TStream> body = std::make_unique<TMemoryStream>();
    int status = 200;
    if (uri != "/__test__connect__/") {
        try {
            status = handler->HandleRequest(body);
        } catch (const std::exception& ex) {
            status = 500;
            body = std::make_unique<TMemoryStream>();
            const auto* rtl = dynamic_cast<const Exception*>(&ex);
            handler->WriteWideStringToStream(body.get(), std::string("Generic error: ") + ex.what() + " (" +
                                                             std::to_string(rtl ? rtl->HelpContext() : 0) + ")");
            ReportError(item, 0, ex.what());
        }
    }
    // A file stream asks the system for its size each time.
    const int64_t size = body ? body->Size() : 0;
    answer->ChangeValue("Content-Length", std::to_string(size));
    handler->AddCookiesToHeader(answer);
    std::string head = StatusLine(status);
    for (int i = 0; i < answer->Count(); ++i) head += answer->Strings(i) + "\r\n";
    head += "\r\n";
    const int64_t allowed = settings.AnswerTimeout + size / settings.MinAnswerRate * 1000;
    socket->SetSendDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(allowed));
    socket->SendAnswer(std::move(head), body.get(), size);
    CheckSocketError(item, socket);
}

} // namespace zf
