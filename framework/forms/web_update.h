#pragma once
// The web-update component. TxomUpdrift asks the update service whether a newer version exists, downloads
// an accepted package over HTTPS into a private folder and verifies it (its size and its SHA-256 digest
// against the service's reply) before anyone may hand it on. It builds no texts and shows nothing: every
// step is an event, run on the main thread.
//
// The reply is element-tree XML: NewVersion, DownloadURL (or DownloadURL1_2_3_4 for the running version
// 1.2.3.4), SHA256 (the package's digest, 64 hexadecimal digits), Size (its byte count, optional), and one
// child per language code holding Description, ShortInfoText and FullInfoText.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/xom_thread.h"
#include "platform/net/http_send.h"
#include "rtl/component.h"

namespace zf {

class TcvElement;
class TStrings;
class TxomProgress;
class TxomUpdriftThread;

using TxomNotifyCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
using TxomNotifyTextEvent = std::function<void(TObject* Sender, const std::string& Text)>;

// The largest package taken, whatever the reply says, and the largest reply read.
inline constexpr int64_t MaxUpdatePackageSize = int64_t{1} << 30;
inline constexpr int64_t MaxUpdateReplySize = int64_t{1} << 20;

// A private folder of this user for one download: a new folder (mode 0700, made exclusively) below
// $XDG_RUNTIME_DIR when that is a folder of this user that nobody else may write, else below
// <cache folder>/<product>/. Raises EInOutError when none can be made.
std::string MakePrivateUpdateFolder();

// Whether the folder is owned by this user and neither its group nor others may write it.
bool IsPrivateFolder(const std::string& folder);

// GET with redirects (up to 10), https only: a plain http address, also as a redirect target, is refused.
// Reads at most maxBytes of the body (more fails the request). True when an answer arrived; the answer's
// code is in http.ResultCode, a failure text in error.
// also (when set) sees every status report after the size check.
bool HttpsGet(THTTPSend& http, const std::string& url, int64_t maxBytes, std::string& error,
              const std::function<void(THookSocketReason, const std::string&)>& also = {});

class TxomUpdrift : public TComponent {
    ZF_CLASS(TxomUpdrift, TComponent)
public:
    explicit TxomUpdrift(TComponent* owner = nullptr);
    ~TxomUpdrift() override;

    std::string ProductVersion;
    bool UseProxy = false;
    // The full check address.
    std::string UpdateURL;
    // Certificates trusted besides the system's (a PEM file), for a service with a certificate of its own.
    std::string CertCAFile;
    // The package's name inside the private download folder.
    std::string PackageName = "update.pkg";

    std::string ProxyHost() const;
    void SetProxyHost(const std::string& value);
    int ProxyPort() const;
    void SetProxyPort(int value);
    std::string ProxyUserID() const;
    void SetProxyUserID(const std::string& value);
    std::string ProxyPassword() const;
    void SetProxyPassword(const std::string& value);

    TNotifyEvent OnConnectFailed, OnTryLater, OnNoNewUpdate, OnEnd, OnNoInternet;
    TxomNotifyCancelEvent OnStart, OnNewUpdate;
    TxomNotifyTextEvent OnDownloadStarted, OnDownloadFinished, OnDownloadCancelled, OnDownloadError;

    // The last answer of the service, named "WebUpdate".
    TcvElement* Reply() const { return FReply; }
    // Why the last check could not reach the service.
    const std::string& ConnectError() const { return FConnectError; }
    // The running download; none when idle.
    TxomUpdriftThread* DownloadThread() const { return FDownloadThread; }

    void DoNoInternet();
    void DoEnd();
    void DoConnectFailed();
    void DoTryLater();
    void DoNoNewUpdate();
    bool DoStart();
    bool DoNewUpdate();
    void DoDownloadStarted(const std::string& text);
    void DoDownloadFinished(const std::string& text);
    void DoDownloadCancelled(const std::string& text);
    void DoDownloadError(const std::string& text);

    void DownloadStarted();
    void DownloadDone();

    // Fetches the reply: false (after ConnectFailed, or TryLater for a reply that is no element tree) when
    // there is none.
    virtual bool GetUpdateInfo();
    // Whether NewVersion is above the running version in its first four numbers; a version with an item
    // that is no number is never newer.
    virtual bool IsNewerVersion();
    virtual bool CheckInternet();
    std::string GetDownloadURL();
    std::string GetNewVersion();
    std::string GetDescription();
    std::string GetShortInfoText();
    std::string GetFullInfoText();
    // SHA256 of the reply in lower case; "" unless it is 64 hexadecimal digits.
    std::string GetPackageDigest();
    // Size of the reply when it is a number from 1 to MaxUpdatePackageSize, else MaxUpdatePackageSize.
    int64_t GetPackageSizeLimit();

    // Asks the running download to stop; false when there is none.
    bool CancelDownload();
    bool IsBusy() const { return FDownloadThread != nullptr; }
    // Silent: the check runs in a thread of its own (nothing happens while one runs); else at once on the
    // calling thread.
    void StartCheck(bool silent);
    // The check itself (on whichever thread runs it).
    void CheckNow();
    // Starts the download of url into a new private folder.
    void StartDownload(const std::string& url);

private:
    void Sync(const std::function<void()>& call);
    void RunNotify(const TNotifyEvent& event);
    void RunText(const TxomNotifyTextEvent& event, const std::string& text);
    bool RunCancel(const TxomNotifyCancelEvent& event);
    std::string LanguageText(const std::string& name);

    THTTPSend* FHTTP;
    TcvElement* FReply;
    std::string FConnectError;
    TxomUpdriftThread* FDownloadThread = nullptr;
    // The running or last automatic check; waited for at destruction.
    TxomThread* FCheckThread = nullptr;
    // Set at destruction: a check still running reports nothing and starts nothing.
    std::atomic<bool> FClosing = false;
};

// One download. It runs in a thread of its own; Finished runs on the main thread at its end, and the
// object frees itself afterwards. A package that failed (transport, answer code, size, digest) or was
// cancelled is deleted with its folder.
class TxomUpdriftThread : public TxomThread {
    ZF_CLASS(TxomUpdriftThread, TxomThread)
public:
    explicit TxomUpdriftThread(TxomUpdrift* updater = nullptr);
    ~TxomUpdriftThread() override;

    TxomUpdrift* Updater;
    std::string URL;
    // The package's path, in Folder.
    std::string TargetFile;
    std::string Folder;
    std::string ExpectedDigest;
    int64_t SizeLimit = MaxUpdatePackageSize;
    std::string CertCAFile;
    std::atomic<bool> Cancelled = false;
    bool Error = false;
    std::string ErrorText;
    THTTPSend* HTTP() const { return FHTTP; }
    TxomProgress* Progress() const { return FProgress; }

    virtual void DownloadStarted();
    virtual void Finished();
    void DoExecute() override;

private:
    // The transfer and the checks; ErrorText says what failed.
    bool Download();
    THTTPSend* FHTTP;
    TxomProgress* FProgress = nullptr;
};

// The value of the first header line that starts with "Content-Length:" (any case), trimmed and cut before
// a ";"; -1 when there is none or it is no number.
int64_t ContentLengthOf(TStrings* headers);

} // namespace zf
