#pragma once
// A small HTTP/1.0 server that scripts start to serve pages or answer their own requests. Starting a
// server queues a listener on the server service; every accepted connection is queued on the client
// service and handled on a worker once it has sent its first bytes: one request read (its line, header and
// body bounded in size and by a deadline), one request
// handler object asked for the answer, the answer written, the connection closed. What the workers learn
// (started, stopped, errors, log lines) reaches the server object as notifications on the main thread.
// Servers listen on 127.0.0.1 unless BindAddress says otherwise.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/service_worker.h"
#include "framework/thread_service.h"
#include "transfer/server/http_request.h"

namespace zf {

class TCache;
class TxomNotifier;
class TxomNotifyReceiver;

// Bounds of what a client may send.
constexpr size_t kHTTPMaxLineLength = 8192;
constexpr int kHTTPMaxHeaderLines = 100;
constexpr size_t kHTTPMaxHeaderBytes = 65536;
constexpr int64_t kHTTPMaxPostSize = 64ll << 20;
// Connections waiting for a worker beyond this are closed at once.
constexpr int kHTTPMaxWaitingConnections = 1024;
constexpr int kHTTPReadTimeoutMs = 120000;
// A request (line, header and body) must have come in whole this long after its first byte.
constexpr int kHTTPRequestDeadlineMs = 120000;
// Connections that have sent nothing yet wait at the listener, not on a worker: at most this many, the
// oldest closed first, and each for at most kHTTPIdleTimeoutMs.
constexpr int kHTTPMaxIdleConnections = 1000;
constexpr int kHTTPIdleTimeoutMs = 30000;
// Servers that can listen at the same time.
constexpr int kHTTPMaxServers = 32;
// An answer must have gone out within this time plus its size at this rate: a client that reads slowly
// holds a worker no longer.
constexpr uint32_t kHTTPAnswerTimeoutMs = 60000;
constexpr uint32_t kHTTPMinAnswerRate = 256 * 1024;

// The unit's notifier, server service and client service, made on first use; the end frees them.
TxomNotifier* HTTPServerNotifier();
TxomThreadService* HTTPServerService();
TxomThreadService* HTTPClientService();
void DoneHTTPServerUnit();
bool HTTPServerTerminating();
// Stores "<ip>:<port> <text>" as "ServerLogText" in the item's element and broadcasts "ServerLogText".
void ReportServerLogText(TxomThreadDataObject* item, TcvServerSocket* socket, const std::string& text);

class TcvHTTPServerService : public TxomThreadService {
    ZF_CLASS(TcvHTTPServerService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
};

class TcvHTTPBaseServer : public TObject {
    ZF_CLASS(TcvHTTPBaseServer, TObject)
public:
    TcvHTTPBaseServer();
    ~TcvHTTPBaseServer() override;
    void BeforeDestruction() override;

    virtual void GetSettings(TcvElement* element);
    virtual void StartServerItem();
    virtual void DoTimeout();
    virtual void DoStarted();
    virtual void DoStopped();
    virtual void DoError();
    virtual void DoLogText();
    virtual void StartServer();
    virtual void StopServer();
    void ServerNotification(TObject* sender, const std::string& command, TcvElement* element);

    std::string Agent = "cvHTTPServer 0.1";
    std::string AppID;
    TClass ClientRequestHandlerClass;
    TcvHTTPServerLoggingLevel Logging = hllErrors;
    uint32_t SessionTimeout = 1200000;
    std::string SSLPFXFile, SSLPFXFilePassword;
    int32_t LastError = 0;
    std::string LastErrorDesc, LastLogText;
    TNotifyEvent OnError, OnStarted, OnStopped, OnTimeout, OnLogText;
    int32_t Port = 80;
    std::string BindAddress = "127.0.0.1";
    TxomThreadDataObject* ServerItem = nullptr;
    uint32_t Timeout = 10000;
    bool UseSessions = false;
    uint32_t AnswerTimeout = kHTTPAnswerTimeoutMs;
    uint32_t MinAnswerRate = kHTTPMinAnswerRate;  // bytes a second

    bool Started() const { return FStarted; }
    void SetStarted(bool value);
    bool StartTimerRunning() const { return FTimer != nullptr; }

private:
    void StartTimer();
    void StopTimer();
    bool FStarted = false;
    TxomNotifyReceiver* FReceiver = nullptr;
    struct Timer;
    std::shared_ptr<Timer> FTimer;
};

class TcvHTTPServer : public TcvHTTPBaseServer {
    ZF_CLASS(TcvHTTPServer, TcvHTTPBaseServer)
public:
    TcvHTTPServer();
    void GetSettings(TcvElement* element) override;
    std::string DefaultDocuments = "index.htm,index.html";
    std::string RootFolder;
};

class TcvHTTPServerBaseHandler : public TxomThreadItemHandler {
    ZF_CLASS(TcvHTTPServerBaseHandler, TxomThreadItemHandler)
public:
    virtual void ReportError(TxomThreadDataObject* item, int error, const std::string& text);
    virtual void CheckSocketError(TxomThreadDataObject* item, TcvServerSocket* socket);
    virtual void _LogText(TxomThreadDataObject* item, TcvServerSocket* socket, const std::string& text);
    virtual void LogText(TxomThreadDataObject* item, TcvServerSocket* socket, const std::string& text);
    virtual void LogInfo(TxomThreadDataObject* item, TcvServerSocket* socket, const std::string& text);
    TcvHTTPServerLoggingLevel LogLevel = hllErrors;
};

class TcvHTTPServerServerHandler : public TcvHTTPServerBaseHandler {
    ZF_CLASS(TcvHTTPServerServerHandler, TcvHTTPServerBaseHandler)
public:
    TcvHTTPServerServerHandler();
    ~TcvHTTPServerServerHandler() override;
    void Execute(TxomThreadDataObject* element) override;
    virtual void StartListener(TxomThreadDataObject* item);
    virtual void StartClientHandler(TxomThreadDataObject* item, int handle);
    TCache* Sessions() const { return FSessions; }

private:
    TCache* FSessions = nullptr;
};

class TcvHTTPServerClientHandler : public TcvHTTPServerBaseHandler {
    ZF_CLASS(TcvHTTPServerClientHandler, TcvHTTPServerBaseHandler)
public:
    void Execute(TxomThreadDataObject* element) override;
    virtual void HandleConnection(TxomThreadDataObject* item, TcvServerSocket* socket);

private:
    // The server's settings as the element holds them: a worker's element is a copy that no one changes
    // after it was queued, so while Execute serves it they are read once rather than once per connection.
    // The handler outlives its elements (the service keeps it for the next), so Execute forgets them at its
    // end, and a call from elsewhere reads them anew.
    struct TSettings {
        const TcvElement* Of = nullptr;
        TcvHTTPServerLoggingLevel Logging = hllErrors;
        TClass RequestHandlerClass = nullptr;
        bool UseSessions = false;
        // The port the listener bound (0: the system chose one).
        int Port = 0;
        std::string AppID, Agent;
        int64_t SessionTimeout = 0, AnswerTimeout = 0, MinAnswerRate = 0;
    };
    const TSettings& SettingsOf(TcvElement* element);
    // One accepted connection, start to close.
    void ServeConnection(TxomThreadDataObject* element, int handle);
    TCache* FSessions = nullptr;
    TSettings FSettings;
    bool FServing = false;
};

} // namespace zf
