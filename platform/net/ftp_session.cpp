/*
 * Runs each FTP operation as one libcurl transfer on a handle of its own, while the share object
 * made by Login carries the control connection from one to the next. An operation takes a handle
 * from Open, adds its own options and passes it to Run, which performs it, picks the reply out of
 * the collected server lines and frees the handle. Login has to come first: without the share the
 * operations return false at once. Open resets the session's result fields, so they describe the
 * latest operation that got that far.
 */
#include "platform/net/ftp_session.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "platform/net/curl_init.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// A control character in a command's text would end the command early: CR LF starts another one.
bool HasControlCharacters(const std::string& text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // count as below 0x20.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

} // namespace

// Leading slashes are dropped because the "%2F" already stands for them: "/pub/a b" becomes
// "%2Fpub/a%20b", and both "/" and an empty path become "%2F". Later slashes stay as separators.
std::string FTPUrlPath(const std::string& path) {
    // A leading "%2F" makes the path absolute rather than relative to the login folder.
    std::string out = "%2F";
    size_t i = 0;
    while (i < path.size() && path[i] == '/') ++i;
    for (; i < path.size(); ++i) {
        auto c = static_cast<unsigned char>(path[i]);
        if (c == '/' || Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing null; c is at most 0xFF, so
            // nothing is cut off.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// What the libcurl callbacks need, reached through their self pointer. The streams are borrowed:
// an operation sets in or out before Run and keeps the stream alive until Run returns.
struct TFTPSession::Curl {
    TFTPSession* owner = nullptr;
    CURLSH* share = nullptr;
    std::string replies;
    TStream* in = nullptr;
    TStream* out = nullptr;
    int64_t moved = 0;

    // For FTP, libcurl delivers the server's control replies here. Returning a count other than
    // the one offered would end the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        static_cast<Curl*>(self)->replies.append(data, size * count);
        return size * count;
    }
    static size_t OnRead(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        int64_t n = c->in->Read(data, static_cast<int64_t>(size * count));
        if (n > 0) {
            c->moved += n;
            if (c->owner->OnMonitor) c->owner->OnMonitor(true, c->moved);
        }
        // A read of 0 bytes tells libcurl that the upload is complete, so a failed read has to be
        // turned into an abort instead.
        return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
    }
    static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        int64_t n = c->out->Write(data, static_cast<int64_t>(size * count));
        c->moved += n;
        if (c->owner->OnMonitor) c->owner->OnMonitor(false, c->moved);
        // When the stream takes fewer bytes than offered, libcurl sees the difference and ends
        // with a write error, which Run reports as a transport failure.
        return static_cast<size_t>(n);
    }

    // The last complete reply ("NNN text") among the server's lines of one operation.
    void TakeLastReply() {
        // Walks the lines from the end and stops at the first that has a space after its code, so
        // continuation lines such as "230-Welcome" are passed over. With no such line ResultCode
        // keeps the 0 that Open gave it.
        size_t end = replies.size();
        while (end > 0) {
            // The search starts before the line's own '\n'. With "220 Hi\r\n230 OK\r\n" end is 16,
            // the search from 14 finds the break at 7, and the line starts at 8.
            size_t start = replies.rfind('\n', end >= 2 ? end - 2 : 0);
            start = start == std::string::npos ? 0 : start + 1;
            std::string line = replies.substr(start, end - start);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (line.size() >= 4 && isdigit(static_cast<unsigned char>(line[0])) && line[3] == ' ') {
                owner->ResultCode = std::stoi(line.substr(0, 3));
                owner->ResultText = line;
                return;
            }
            if (start == 0) break;
            end = start;
        }
    }

    // Whether one of the operation's replies (a last line) has that code.
    bool HasReply(const char* code) const {
        // The code counts only at the start of a line and with a space behind it, so neither
        // "220-" nor a 220 inside some text matches.
        for (size_t at = 0; at < replies.size();) {
            size_t end = replies.find('\n', at);
            if (end == std::string::npos) end = replies.size();
            if (end - at >= 4 && replies.compare(at, 3, code) == 0 && replies[at + 3] == ' ') return true;
            at = end + 1;
        }
        return false;
    }

    // Makes a handle with the settings common to all operations and clears the results of the
    // previous one. The caller has to pass the handle to Run, which frees it.
    CURL* Open(const std::string& urlPath) {
        CURL* h = curl_easy_init();
        if (!h) throw std::runtime_error("libcurl cannot make a request handle");
        TFTPSession& o = *owner;
        std::string url = "ftp://" + o.Host + ":" + std::to_string(o.Port) + "/" + urlPath;
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_SHARE, share);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_USERNAME, o.UserName.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, o.Password.c_str());
        // CURLUSESSL_ALL makes libcurl fail when TLS is refused; CURLUSESSL_TRY goes on without
        // it.
        curl_easy_setopt(h, CURLOPT_USE_SSL,
                         static_cast<long>(o.SendsSecret() && !o.PlainPassword ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!o.CertCAFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, o.CertCAFile.c_str());
        // Transfers name the whole path in their own command, so they do not change the
        // connection's folder.
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
        // "-" lets libcurl pick this machine's own address for the server to connect back to.
        if (!o.Passive) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, o.Binary ? 0L : 1L);
        if (o.TimeoutMs > 0) {
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.TimeoutMs));
            // This option takes whole seconds, so the time is rounded up: 1500 ms gives 2, and 1
            // ms gives 1 rather than 0.
            curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((o.TimeoutMs + 999) / 1000));
        }
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Curl::OnHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
        replies.clear();
        moved = 0;
        o.ResultCode = 0;
        o.ResultText.clear();
        o.ErrorCode = 0;
        o.ErrorText.clear();
        o.LoginDenied = false;
        return h;
    }

    // Performs and frees the handle; true only when libcurl reports success. A reused connection
    // brings no greeting, so FTLS then keeps its earlier value. A refused command leaves
    // FConnected as it was, while a denied login or a transport failure clears it.
    bool Run(CURL* h) {
        CURLcode rc = curl_easy_perform(h);
        TakeLastReply();
        TFTPSession& o = *owner;
        // A greeting means a new control connection: it is secure when the server took AUTH TLS (234).
        if (HasReply("220")) o.FTLS = HasReply("234");
        bool ok = rc == CURLE_OK;
        switch (rc) {
            case CURLE_OK:
                o.FConnected = true;
                break;
            case CURLE_LOGIN_DENIED:
                o.LoginDenied = true;
                o.FConnected = false;
                break;
            // Refusals of the server are replies, not transport failures.
            case CURLE_QUOTE_ERROR:
            case CURLE_REMOTE_ACCESS_DENIED:
            case CURLE_REMOTE_FILE_NOT_FOUND:
            case CURLE_UPLOAD_FAILED:
            case CURLE_FTP_COULDNT_RETR_FILE:
            case CURLE_FTP_COULDNT_USE_REST:
            case CURLE_RANGE_ERROR:
                break;
            default:
                o.ErrorCode = static_cast<int>(rc);
                o.ErrorText = rc == CURLE_USE_SSL_FAILED
                                  ? "The server offers no TLS: the password is not sent in the clear"
                                  : curl_easy_strerror(rc);
                o.FConnected = false;
                if (o.OnError) o.OnError(o.ErrorText);
        }
        // The control connection survives this, because it belongs to the share's cache and not to
        // the handle.
        curl_easy_cleanup(h);
        return ok;
    }
};

TFTPSession::TFTPSession() : FCurl(std::make_unique<Curl>()) {
    CurlGlobalInit();
    FCurl->owner = this;
}

TFTPSession::~TFTPSession() { Logout(); }

bool TFTPSession::SendsSecret() const {
    // The anonymous login's password is a mail address by custom, not a secret.
    return !Password.empty() && !SameText(UserName, "anonymous") && !SameText(UserName, "ftp");
}

// Drops the old connection first, so the new login cannot run on one opened with other
// credentials. NOBODY limits the transfer to connecting and logging in.
bool TFTPSession::Login() {
    Logout();
    FTLS = false;
    if (Refused(UserName) || Refused(Password)) return false; // they go out as USER and PASS
    FCurl->share = curl_share_init();
    if (!FCurl->share) throw std::runtime_error("libcurl cannot make a request handle");
    // Sharing the connection cache is what lets the next operation's handle find this control
    // connection again.
    curl_share_setopt(FCurl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(FCurl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    CURL* h = FCurl->Open("");
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    return FCurl->Run(h);
}

// Can be called repeatedly, as the share is set to null. No handle may still use the share here;
// Run has freed each one by then.
void TFTPSession::Logout() {
    // Freeing the connection cache closes the control connection (with QUIT).
    if (FCurl->share) curl_share_cleanup(FCurl->share);
    FCurl->share = nullptr;
    FConnected = false;
    FTLS = false;
}

// Fills the result fields as a failed operation would, since Open, which normally resets them, is
// not reached.
bool TFTPSession::Refused(const std::string& text) {
    if (!HasControlCharacters(text) && !HasControlCharacters(Folder)) return false;
    ResultCode = 0;
    ResultText.clear();
    ErrorCode = CURLE_BAD_FUNCTION_ARGUMENT;
    ErrorText = "An FTP command cannot hold control characters";
    if (OnError) OnError(ErrorText);
    return true;
}

// With Folder "/pub" and "DELE a.txt" the server gets "CWD /pub" and then "DELE a.txt"; a refused
// CWD ends the list, so the command cannot run in the wrong folder.
bool TFTPSession::Command(const std::string& command) {
    if (!FCurl->share || Refused(command)) return false;
    CURL* h = FCurl->Open("");
    curl_slist* list = Folder.empty() ? nullptr : curl_slist_append(nullptr, ("CWD " + Folder).c_str());
    list = curl_slist_append(list, command.c_str());
    curl_easy_setopt(h, CURLOPT_QUOTE, list);
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    FCurl->Run(h);
    // libcurl keeps only a pointer to the list, so it may be freed only after Run.
    curl_slist_free_all(list);
    // The last reply decides, not Run's result; 0 means that no reply came and counts as failure.
    return ResultCode > 0 && ResultCode < 400;
}

// Replaces libcurl's own listing command: full with path "docs" sends "LIST docs", and an empty
// path leaves the bare word. What arrived before a failure is still returned in listing.
bool TFTPSession::List(const std::string& path, bool full, std::string& listing) {
    listing.clear();
    if (!FCurl->share || Refused(path)) return false;
    // No path in the URL: the command alone carries the name, relative to the server's folder.
    CURL* h = FCurl->Open("");
    std::string command = std::string(full ? "LIST" : "NLST") + (path.empty() ? "" : " " + path);
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, command.c_str());
    curl_slist* list = Folder.empty() ? nullptr : curl_slist_append(nullptr, ("CWD " + Folder).c_str());
    if (list) curl_easy_setopt(h, CURLOPT_QUOTE, list);
    TStringStream sink;
    FCurl->out = &sink;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Curl::OnWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, FCurl.get());
    bool ok = FCurl->Run(h);
    curl_slist_free_all(list);
    listing = sink.DataString();
    return ok;
}

bool TFTPSession::Store(const std::string& path, TStream* stream, bool append, const std::string& before) {
    if (!FCurl->share || Refused(before)) return false;
    CURL* h = FCurl->Open(FTPUrlPath(path));
    // The leading "*" tells libcurl to carry on when the server refuses this command.
    curl_slist* list = before.empty() ? nullptr : curl_slist_append(nullptr, ("*" + before).c_str());
    if (list) curl_easy_setopt(h, CURLOPT_PREQUOTE, list);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_APPEND, append ? 1L : 0L);
    // Only the rest of the stream is announced: size 1000 at position 400 gives 600. A position
    // past the end gives 0.
    int64_t left = stream->Size() - stream->Position();
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(left < 0 ? 0 : left));
    FCurl->in = stream;
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &Curl::OnRead);
    curl_easy_setopt(h, CURLOPT_READDATA, FCurl.get());
    bool ok = FCurl->Run(h);
    curl_slist_free_all(list);
    return ok;
}

// The stream is written from where it stands and is not moved to offset here; a caller that
// resumes has to position it first.
bool TFTPSession::Retrieve(const std::string& path, TStream* stream, int64_t offset) {
    if (!FCurl->share) return false;
    CURL* h = FCurl->Open(FTPUrlPath(path));
    if (offset > 0) curl_easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
    FCurl->out = stream;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Curl::OnWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, FCurl.get());
    return FCurl->Run(h);
}

} // namespace zf
