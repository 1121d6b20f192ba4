/*
 * Asks the update service for its reply, compares versions and downloads a package that is
 * accepted only if its digest matches. StartCheck runs CheckNow either directly or in a background
 * thread; CheckNow fetches the reply, asks the handlers and starts a download thread with its own
 * copies of address, limit, digest and proxy. Both stages fetch through HttpsGet, which enforces
 * https and a size limit. Events of a check pass through Sync to the main thread, and the download
 * thread reports with Synchronize. The destructor waits for a check but merely detaches a
 * download, which can outlive the component.
 */
#include "framework/forms/web_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/translation.h"
#include "helpers/app_identity.h"
#include "helpers/bit_routines.h"
#include "helpers/files/hashes_digests.h"
#include "helpers/files/windows_folders.h"
#include "helpers/processes.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// The first request is hop 0, so ten redirects are followed and an eleventh is an error.
constexpr int MaxRedirects = 10;

bool IsRedirect(int code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

std::string HeaderValue(TStrings* headers, std::string_view name) {
    for (int i = 0; i < headers->Count(); ++i) {
        const std::string line = headers->Strings(i);
        // The colon must stand right after the name: "Location: /a" matches "Location", but
        // "Location-X: /a" has a hyphen there and does not. The length test comes first and keeps
        // that index within the line.
        if (line.size() > name.size() && line[name.size()] == ':' && SameText(line.substr(0, name.size()), name))
            return Trim(line.substr(name.size() + 1));
    }
    return {};
}

// The items of a version text split at "."; false when one of the first four is no number.
bool VersionNumbers(const std::string& text, std::vector<int64_t>& numbers) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        items.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Short versions are padded: "2.5" becomes 2, 5, 0, 0. Items after the fourth are ignored.
    while (items.size() < 4)
        items.emplace_back("0");
    numbers.clear();
    for (size_t i = 0; i < 4; ++i) {
        const std::string item = Trim(items[i]);
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The whole item must be consumed, so "3b", an empty item as in "1..2" and a number too
        // large for 64 bits all fail.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return false;
        numbers.push_back(value);
    }
    return true;
}

// A missing element, a missing property and a null value all give an empty string, so callers need
// one test only.
std::string PropText(TcvElement* element, const std::string& name) {
    if (!element) return {};
    const Variant value = element->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : value.AsString();
}

// A folder of this user (mode 0700) below base, made here or already there with that owner and mode.
bool EnsurePrivateBase(const std::string& base) {
    if (base.empty()) return false;
    std::error_code ec;
    // An error here is ignored because mkdir then fails as well and reports it.
    std::filesystem::create_directories(std::filesystem::path(base).parent_path(), ec);
    // mkdir sets the mode while creating, leaving no moment with wider rights. An existing entry
    // is accepted here but still has to pass the ownership test below.
    if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsPrivateFolder(base);
}

} // namespace

bool IsPrivateFolder(const std::string& folder) {
    // lstat looks at the entry itself, so a symbolic link is refused even when it leads to a
    // suitable folder.
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Only writing by others is ruled out: mode 0755 passes for the owner, 0775 does not.
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Prefers the session's runtime folder and falls back to a product folder in the cache. When
// neither is private it throws, which DoExecute turns into a download error.
std::string MakePrivateUpdateFolder() {
    std::string base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsPrivateFolder(runtime))
        base = runtime;
    if (base.empty()) {
        base = WindowsCacheDir() + (xomProductBaseName.empty() ? std::string("Zuffalo") : xomProductBaseName);
        if (!EnsurePrivateBase(base)) base.clear();
    }
    if (base.empty()) throw EInOutError("No private folder for the update could be made");
    std::string pattern = base + "/webupdate-XXXXXX";
    // mkdtemp replaces the six X in place and makes the folder with mode 0700, so each download
    // gets one of its own that can be deleted whole.
    if (!mkdtemp(pattern.data()))
        throw EInOutError("The update folder could not be made below " + base + ": " + std::strerror(errno));
    return pattern;
}

int64_t ContentLengthOf(TStrings* headers) {
    for (int i = 0; i < headers->Count(); ++i) {
        const std::string line = headers->Strings(i);
        // 15 is the length of "Content-Length:". The first such header decides, even if its value
        // turns out to be unusable.
        if (line.size() < 15 || !SameText(line.substr(0, 15), "Content-Length:")) continue;
        std::string value = Trim(line.substr(15));
        // Text after a semicolon is cut off: "1200; x" gives 1200.
        if (const size_t semicolon = value.find(';'); semicolon != std::string::npos)
            value = Trim(value.substr(0, semicolon));
        int64_t length = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || length < 0) return -1;
        return length;
    }
    // -1 stands for an unknown length; it exceeds no limit, so such an answer is judged by the
    // bytes counted as they arrive.
    return -1;
}

// Returns true for any complete answer, a 404 included; callers must check ResultCode themselves.
// On false the reason is in error.
bool HttpsGet(THTTPSend& http, const std::string& url, int64_t maxBytes, std::string& error,
              const std::function<void(THookSocketReason, const std::string&)>& also) {
    error.clear();
    std::string address = url;
    int64_t received = 0;
    bool tooLarge = false;
    http.OnSockStatus = [&](TObject*, THookSocketReason reason, const std::string& value) {
        if (reason == HR_CanRead) {
            received = 0;
            // An announced length over the limit stops the transfer without waiting for the bytes.
            // The length of a redirect's own body is left out of this test.
            if (!IsRedirect(http.ResultCode) && ContentLengthOf(http.Headers()) > maxBytes) tooLarge = true;
        } else if (reason == HR_ReadCount) {
            received += std::atoll(value.c_str());
            // The limit itself is allowed: with 1000, the 1000th byte passes and the 1001st stops
            // the request.
            if (received > maxBytes) tooLarge = true;
        }
        if (tooLarge) http.StopFlag = true;
        // Called after the size test, so the caller's hook also sees the event that exceeded the
        // limit.
        if (also) also(reason, value);
    };
    bool answered = false;
    for (int hop = 0;; ++hop) {
        // Inside the loop, so a redirect to a plain http address is refused just like a first
        // address of that kind.
        if (!StartsText("https://", address)) {
            error = "Not a secure (https) address: " + address;
            break;
        }
        http.Clear();
        answered = http.HTTPMethod("GET", address);
        if (!answered) {
            // A stop caused by the limit looks like a failed request, so tooLarge selects the
            // message that tells the real reason.
            error = tooLarge ? "The answer is larger than " + std::to_string(maxBytes) + " bytes" : http.ErrorText;
            break;
        }
        const std::string location = HeaderValue(http.Headers(), "Location");
        // A redirect without a Location cannot be followed and counts as the final answer.
        if (!IsRedirect(http.ResultCode) || location.empty()) break;
        if (hop == MaxRedirects) {
            error = "Too many redirects";
            answered = false;
            break;
        }
        // Location may be relative, so it is resolved against the address that sent it.
        address = ResolveURL(address, location);
    }
    // The hook refers to local variables and must be gone before they are.
    http.OnSockStatus = nullptr;
    return answered && error.empty();
}

// --- TxomUpdrift ---

ZF_IMPLEMENT_CLASS(TxomUpdrift)

TxomUpdrift::TxomUpdrift(TComponent* owner) : TComponent(owner), FHTTP(Create<THTTPSend>()) {
    FReply = Create<TcvElement>();
    FReply->SetName("WebUpdate");
}

TxomUpdrift::~TxomUpdrift() {
    if (FCheckThread) {
        // A check still running ends at once and reports to no one.
        FClosing = true;
        // FClosing is set before the wait: from then on Sync drops the events, and the check does
        // not wait for a main thread that is itself waiting in WaitFor. The thread uses FHTTP and
        // FReply, so they are freed only after it has ended.
        FHTTP->StopFlag = true;
        FCheckThread->Terminate();
        FCheckThread->WaitFor();
        FCheckThread->Free();
        FCheckThread = nullptr;
    }
    if (FDownloadThread) {
        // The download ends on its own and frees itself; it must not report to this object any more.
        FDownloadThread->Updater = nullptr;
        FDownloadThread->Cancelled = true;
        FDownloadThread = nullptr;
    }
    FReply->Free();
    FHTTP->Free();
}

std::string TxomUpdrift::ProxyHost() const {
    return FHTTP->ProxyHost;
}
void TxomUpdrift::SetProxyHost(const std::string& value) {
    FHTTP->ProxyHost = value;
}
int TxomUpdrift::ProxyPort() const {
    return std::atoi(FHTTP->ProxyPort.c_str());
}
void TxomUpdrift::SetProxyPort(int value) {
    FHTTP->ProxyPort = std::to_string(value);
}
std::string TxomUpdrift::ProxyUserID() const {
    return FHTTP->ProxyUser;
}
void TxomUpdrift::SetProxyUserID(const std::string& value) {
    FHTTP->ProxyUser = value;
}
std::string TxomUpdrift::ProxyPassword() const {
    return FHTTP->ProxyPass;
}
void TxomUpdrift::SetProxyPassword(const std::string& value) {
    FHTTP->ProxyPass = value;
}

// Callers pass lambdas that capture locals by reference and read the results at once, so the call
// must be finished when this returns. While closing, it is dropped.
void TxomUpdrift::Sync(const std::function<void()>& call) {
    if (!FClosing) RunOnMainThread(call);
}

void TxomUpdrift::RunNotify(const TNotifyEvent& event) {
    Sync([&] {
        if (event) event(this);
    });
}

void TxomUpdrift::RunText(const TxomNotifyTextEvent& event, const std::string& text) {
    Sync([&] {
        if (event) event(this, text);
    });
}

bool TxomUpdrift::RunCancel(const TxomNotifyCancelEvent& event) {
    // Starts as true while closing, because Sync then skips the handler and the answer must still
    // be to stop. Without a handler the operation goes ahead.
    bool cancel = FClosing;
    Sync([&] {
        if (event) event(this, cancel);
    });
    return !cancel;
}

void TxomUpdrift::DoNoInternet() {
    RunNotify(OnNoInternet);
}
void TxomUpdrift::DoEnd() {
    RunNotify(OnEnd);
}
void TxomUpdrift::DoConnectFailed() {
    RunNotify(OnConnectFailed);
}
void TxomUpdrift::DoTryLater() {
    RunNotify(OnTryLater);
}
void TxomUpdrift::DoNoNewUpdate() {
    RunNotify(OnNoNewUpdate);
}
bool TxomUpdrift::DoStart() {
    return RunCancel(OnStart);
}
bool TxomUpdrift::DoNewUpdate() {
    return RunCancel(OnNewUpdate);
}
void TxomUpdrift::DoDownloadStarted(const std::string& text) {
    RunText(OnDownloadStarted, text);
}
void TxomUpdrift::DoDownloadFinished(const std::string& text) {
    RunText(OnDownloadFinished, text);
}
void TxomUpdrift::DoDownloadCancelled(const std::string& text) {
    RunText(OnDownloadCancelled, text);
}
void TxomUpdrift::DoDownloadError(const std::string& text) {
    RunText(OnDownloadError, text);
}

void TxomUpdrift::DownloadStarted() {
    if (FDownloadThread) DoDownloadStarted(FDownloadThread->TargetFile);
}

void TxomUpdrift::DownloadDone() {
    if (!FDownloadThread) return;
    if (FDownloadThread->Cancelled)
        DoDownloadCancelled(TranslateText("Download was cancelled"));
    else
        DoDownloadFinished(FDownloadThread->TargetFile);
}

bool TxomUpdrift::GetUpdateInfo() {
    FConnectError.clear();
    FHTTP->CertCAFile = CertCAFile;
    std::string error;
    // An unreachable service and a status outside 200 to 299 both end in OnConnectFailed; an
    // answer that cannot be read as XML ends in OnTryLater.
    if (!HttpsGet(*FHTTP, UpdateURL, MaxUpdateReplySize, error))
        FConnectError = error;
    else if (FHTTP->ResultCode / 100 != 2)
        FConnectError = "Webupdate Error: " + std::to_string(FHTTP->ResultCode) + "\r\n\r\n" + FHTTP->ResultString;
    if (!FConnectError.empty()) {
        DoConnectFailed();
        return false;
    }
    try {
        FReply->Clear();
        // The stream has just been filled, so reading must go back to its start.
        FHTTP->Document()->SetPosition(0);
        FReply->LoadFromXMLStream(FHTTP->Document());
        FReply->SetName("WebUpdate");
    } catch (const std::exception&) {
        // Removes a half-loaded reply, so the getters do not return parts of it.
        FReply->Clear();
        FReply->SetName("WebUpdate");
        DoTryLater();
        return false;
    }
    return true;
}

// Compares number by number from the left: 1.10 is newer than 1.9 because 10 exceeds 9, which a
// text comparison would get wrong. Equal or unreadable versions count as not newer.
bool TxomUpdrift::IsNewerVersion() {
    std::vector<int64_t> running, offered;
    if (!VersionNumbers(ProductVersion, running) || !VersionNumbers(GetNewVersion(), offered)) return false;
    for (size_t i = 0; i < 4; ++i)
        if (offered[i] != running[i]) return offered[i] > running[i];
    return false;
}

bool TxomUpdrift::CheckInternet() {
    const bool connected = InternetConnected();
    if (!connected) DoNoInternet();
    return connected;
}

std::string TxomUpdrift::GetDownloadURL() {
    // Looks first for an address meant for the running version: "3.2.1" gives the key
    // "DownloadURL3_2_1". The general "DownloadURL" is used if that is absent or empty.
    std::string key = "DownloadURL" + ProductVersion;
    for (char& c : key)
        if (c == '.') c = '_';
    std::string url = PropText(FReply, key);
    if (url.empty()) url = PropText(FReply, "DownloadURL");
    return url;
}

std::string TxomUpdrift::GetNewVersion() {
    const Variant value = FReply->GetProp("NewVersion");
    return VarIsEmpty(value) || VarIsNull(value) ? std::string("0.0.0.0") : value.AsString();
}

std::string TxomUpdrift::LanguageText(const std::string& name) {
    // English replaces a language that is missing altogether; a language entry that lacks just
    // this text gives an empty string.
    TcvElement* language = FReply->FindProp(UILanguage());
    if (!language) language = FReply->FindProp("en");
    return PropText(language, name);
}

std::string TxomUpdrift::GetDescription() {
    return LanguageText("Description");
}
std::string TxomUpdrift::GetShortInfoText() {
    return LanguageText("ShortInfoText");
}
std::string TxomUpdrift::GetFullInfoText() {
    return LanguageText("FullInfoText");
}

std::string TxomUpdrift::GetPackageDigest() {
    const std::string digest = LowerCase(Trim(PropText(FReply, "SHA256")));
    // A SHA-256 digest is 64 hex digits. Anything else counts as no digest, and Download refuses
    // to work without one.
    if (digest.size() != 64) return {};
    for (char c : digest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
    return digest;
}

// The service can lower the limit but not raise it: a missing, malformed, zero or oversized value
// gives MaxUpdatePackageSize.
int64_t TxomUpdrift::GetPackageSizeLimit() {
    const std::string text = Trim(PropText(FReply, "Size"));
    int64_t size = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || size < 1 ||
        size > MaxUpdatePackageSize)
        return MaxUpdatePackageSize;
    return size;
}

// Just raises the flag; the download notices it at its next socket event. False means that no
// download is running.
bool TxomUpdrift::CancelDownload() {
    if (!FDownloadThread) return false;
    FDownloadThread->Cancelled = true;
    return true;
}

namespace {

// Runs one check of its updater in the background.
class TxomWebUpdateCheckThread : public TxomThread {
    ZF_CLASS(TxomWebUpdateCheckThread, TxomThread)
public:
    explicit TxomWebUpdateCheckThread(TxomUpdrift* updater = nullptr) : TxomThread(true), FUpdater(updater) {}
    void DoExecute() override {
        if (FUpdater) FUpdater->CheckNow();
    }

private:
    TxomUpdrift* FUpdater;
};
ZF_IMPLEMENT_CLASS(TxomWebUpdateCheckThread)

} // namespace

// A check that is not silent runs in the calling thread and returns when it is done, while a
// silent one returns at once.
void TxomUpdrift::StartCheck(bool silent) {
    if (!silent) {
        CheckNow();
        return;
    }
    if (FCheckThread) {
        // One background check at a time. A finished thread does not free itself, so it is joined
        // and freed here before the next one replaces it.
        if (!FCheckThread->Finished()) return;
        FCheckThread->WaitFor();
        FCheckThread->Free();
    }
    FCheckThread = Create<TxomWebUpdateCheckThread>(this);
    FCheckThread->SetPriority(tpIdle);
    FCheckThread->Start();
}

// OnEnd follows once OnStart has let the check through; without internet or after a cancelled
// start it does not fire. It marks the end of the check, and a download started here may still be
// running.
void TxomUpdrift::CheckNow() {
    if (!CheckInternet()) return;
    if (!DoStart()) return;
    if (GetUpdateInfo() && !FClosing) {
        if (IsNewerVersion()) {
            if (DoNewUpdate()) {
                const std::string url = GetDownloadURL();
                // Goes through Sync because the events of the download use FDownloadThread on the
                // main thread. An empty address ends the check without a download.
                if (!url.empty()) Sync([&] { StartDownload(url); });
            }
        } else {
            DoNoNewUpdate();
        }
    }
    DoEnd();
}

// Everything the thread needs is copied, since a later check may replace the reply and the
// component may be gone before the download ends.
void TxomUpdrift::StartDownload(const std::string& url) {
    if (FDownloadThread) return;
    auto* thread = Create<TxomUpdriftThread>(this);
    thread->URL = url;
    thread->ExpectedDigest = GetPackageDigest();
    thread->SizeLimit = GetPackageSizeLimit();
    thread->CertCAFile = CertCAFile;
    // Just a file name at this point; Download turns it into a full path.
    thread->TargetFile = PackageName;
    // The package comes the way the reply came.
    thread->HTTP()->ProxyHost = FHTTP->ProxyHost;
    thread->HTTP()->ProxyPort = FHTTP->ProxyPort;
    thread->HTTP()->ProxyUser = FHTTP->ProxyUser;
    thread->HTTP()->ProxyPass = FHTTP->ProxyPass;
    // Set before Start, because the thread's first report looks the target file up through this
    // pointer.
    FDownloadThread = thread;
    thread->SetOnTerminate([this, thread](TObject*) {
        // Updater is null once the component has been destroyed; its field must then not be
        // touched.
        if (thread->Updater == this) FDownloadThread = nullptr;
    });
    thread->SetFreeOnTerminate(true);
    thread->Start();
}

// --- TxomUpdriftThread ---

ZF_IMPLEMENT_CLASS(TxomUpdriftThread)

TxomUpdriftThread::TxomUpdriftThread(TxomUpdrift* updater)
    : TxomThread(true), Updater(updater), FHTTP(Create<THTTPSend>()) {}

TxomUpdriftThread::~TxomUpdriftThread() {
    FHTTP->Free();
}

void TxomUpdriftThread::DownloadStarted() {
    // Runs on the main thread through Synchronize, so the pointer is tested where the reports are
    // delivered.
    if (Updater) Updater->DownloadStarted();
}

void TxomUpdriftThread::Finished() {
    if (!Updater) return;
    if (Error)
        Updater->DoDownloadError(TranslateText("An error occured while trying to download your update") +
                                 "\r\n\r\n" + ErrorText);
    else
        Updater->DownloadDone();
}

// Turns each outcome into one final report. Exceptions from the steps inside become ErrorText, and
// the clean-up comes before the report, so handlers of a failed or cancelled download find no
// folder.
void TxomUpdriftThread::DoExecute() {
    Error = false;
    ErrorText.clear();
    bool done = false;
    try {
        FProgress = Create<TxomProgress>();
        FProgress->SetMax(0);
        FProgress->SetPos(0);
        FProgress->SetCanCancel(true);
        FProgress->SetCaption(TranslateText("Web Update"));
        FProgress->SetProgressText(TranslateText("downloading update"));
        done = Download();
    } catch (const std::exception& e) {
        ErrorText = e.what();
    }
    if (FProgress) FProgress->Free();
    FProgress = nullptr;
    // A cancelled download also returns false but is not an error; it gets its own event.
    if (!done && !Cancelled) Error = true;
    if (Error || Cancelled) {
        // Nothing unverified stays behind.
        std::error_code ec;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, ec);
    }
    Synchronize([this] { Finished(); });
}

bool TxomUpdriftThread::Download() {
    // Checked before any network traffic, as a package without a digest could not be accepted
    // anyway.
    if (ExpectedDigest.empty()) {
        ErrorText = "The update service gave no digest of the package.";
        return false;
    }
    if (!StartsText("https://", URL)) {
        ErrorText = "Not a secure (https) address: " + URL;
        return false;
    }
    Folder = MakePrivateUpdateFolder();
    // Keeps only the last part of the name, so "a/b.pkg" becomes "b.pkg" and the file stays inside
    // the new folder.
    TargetFile = Folder + "/" + std::filesystem::path(TargetFile.empty() ? "update.pkg" : TargetFile)
                                    .filename()
                                    .string();
    // Comes after TargetFile is complete, because the event passes that path on.
    Synchronize([this] { DownloadStarted(); });
    FHTTP->CertCAFile = CertCAFile;
    std::string error;
    const bool answered =
        HttpsGet(*FHTTP, URL, SizeLimit, error, [this](THookSocketReason reason, const std::string& value) {
            // The cancel button and CancelDownload meet in one flag, which then stops the
            // transfer.
            if (FProgress && FProgress->Cancel()) Cancelled = true;
            if (Cancelled) FHTTP->StopFlag = true;
            if (!FProgress) return;
            // A maximum of 0 means the length is not known yet. It is taken from the headers once,
            // and until then the position stays put.
            if (reason == HR_CanRead && FProgress->Max() == 0) {
                const int64_t length = ContentLengthOf(FHTTP->Headers());
                if (length > 0 && length <= MaxUpdatePackageSize) FProgress->SetMax(static_cast<int>(length));
            } else if (reason == HR_ReadCount && FProgress->Max() != 0) {
                FProgress->SetPos(FProgress->Pos() + std::atoi(value.c_str()));
            }
        });
    // Tested before the answer, since the stop makes the request fail and would otherwise be
    // reported as an error.
    if (Cancelled) return false;
    if (!answered) {
        ErrorText = error;
        return false;
    }
    if (FHTTP->ResultCode / 100 != 2) {
        ErrorText = "The server answered " + std::to_string(FHTTP->ResultCode) + " " + FHTTP->ResultString;
        return false;
    }
    TMemoryStream* body = FHTTP->Document();
    body->SetPosition(0);
    // The digest is taken from the body in memory, so nothing reaches the disk before it matches.
    const std::string digest = LowerCase(StrToHex(SHA256HashFromStream(body)));
    if (digest != ExpectedDigest) {
        ErrorText = "The downloaded package is damaged: its SHA-256 digest is " + digest + ", expected " +
                    ExpectedDigest + ".";
        return false;
    }
    // O_EXCL and O_NOFOLLOW refuse an existing file or link of that name, and mode 0600 keeps the
    // package to this user. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = open(TargetFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ErrorText = TargetFile + ": " + std::strerror(errno);
        return false;
    }
    const char* data = static_cast<const char*>(body->Memory());
    int64_t left = body->Size();
    bool written = true;
    while (left > 0 && written) {
        // write may take less than asked: of 10000 bytes it may store 4096, and the loop goes on
        // with the remaining 5904. An interrupted call is repeated; any other failure ends the
        // loop.
        const ssize_t n = write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) {
            data += n;
            left -= n;
        }
    }
    // Forces the data to the disk, so a late write error shows up before the package is reported
    // as finished.
    written = written && fsync(fd) == 0;
    // Closed on failure too, and an error from close itself also counts as a failed write.
    if (close(fd) != 0) written = false;
    if (!written) ErrorText = TargetFile + ": " + std::strerror(errno);
    return written;
}

} // namespace zf
