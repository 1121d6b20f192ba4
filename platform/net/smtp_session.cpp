#include "platform/net/smtp_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/net/curl_init.h"

namespace zf {

namespace {

struct Exchange {
    const std::string* data = nullptr;
    size_t sent = 0;
    std::string verb;        // the last command sent (QUIT aside)
    int receivers = 0;       // RCPT commands sent
    bool dataAccepted = false;
    bool finalSeen = false;  // the reply to the end of the data
    int code = 0;
    std::string text;
    std::string pendingIn;
    bool quitting = false;

    void Command(const char* p, size_t n) {
        std::string line(p, n);
        size_t end = line.find_first_of(" \r\n:");
        std::string v = line.substr(0, end);
        std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::toupper(c); });
        if (v == "QUIT") quitting = true;
        if (quitting) return;
        verb = v;
        if (v == "RCPT") ++receivers;
    }

    void Reply(const char* p, size_t n) {
        pendingIn.append(p, n);
        size_t nl;
        while ((nl = pendingIn.find('\n')) != std::string::npos) {
            std::string line = pendingIn.substr(0, nl);
            pendingIn.erase(0, nl + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            if (line.size() < 3 || (line.size() > 3 && line[3] == '-')) continue;  // not a last line
            if (quitting) continue;
            int c = 0;
            for (int i = 0; i < 3; ++i) {
                if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
                    c = -1;
                    break;
                }
                c = c * 10 + (line[i] - '0');
            }
            if (c < 0) continue;
            if (verb == "DATA") {
                if (dataAccepted) finalSeen = true;
                else if (c == 354) dataAccepted = true;
            }
            code = c;
            text = line;
        }
    }

    static int OnDebug(CURL*, curl_infotype type, char* p, size_t n, void* self) {
        auto* e = static_cast<Exchange*>(self);
        if (type == CURLINFO_HEADER_OUT) e->Command(p, n);
        else if (type == CURLINFO_HEADER_IN) e->Reply(p, n);
        return 0;
    }

    static size_t OnRead(char* buffer, size_t size, size_t count, void* self) {
        auto* e = static_cast<Exchange*>(self);
        size_t n = std::min(size * count, e->data->size() - e->sent);
        std::memcpy(buffer, e->data->data() + e->sent, n);
        e->sent += n;
        return n;
    }
};

std::string Bracketed(const std::string& address) { return "<" + address + ">"; }

} // namespace

bool TSMTPSession::Send(const std::string& from, const std::vector<std::string>& receivers,
                        const std::string& data) {
    CurlGlobalInit();
    FailedStep = ssDone;
    FailedReceiver = -1;
    ResultCode = 0;
    ResultText.clear();

    Exchange ex;
    ex.data = &data;
    CURL* h = curl_easy_init();
    if (!h) {
        FailedStep = ssLogin;
        ResultText = "libcurl cannot start";
        return false;
    }
    curl_slist* rcpt = nullptr;
    for (const std::string& r : receivers) rcpt = curl_slist_append(rcpt, Bracketed(r).c_str());

    const std::string url = (FullSSL ? "smtps://" : "smtp://") + Host + ":" + std::to_string(Port);
    const std::string fromAddress = Bracketed(from);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    if (!UserName.empty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, UserName.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, Password.c_str());
    }
    // A server that does not offer STARTTLS (or a peer that strips the offer) ends the exchange before
    // the password is sent.
    const bool requireTLS = !FullSSL && !UserName.empty() && !PlainPassword;
    curl_easy_setopt(h, CURLOPT_USE_SSL,
                     static_cast<long>(requireTLS ? CURLUSESSL_ALL : AutoTLS ? CURLUSESSL_TRY : CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CertCAFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, CertCAFile.c_str());
    if (TimeoutMs > 0) {
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeoutMs));
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((TimeoutMs + 999) / 1000));
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, fromAddress.c_str());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &Exchange::OnRead);
    curl_easy_setopt(h, CURLOPT_READDATA, &ex);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Exchange::OnDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &ex);

    const CURLcode rc = curl_easy_perform(h);
    ResultCode = ex.code;
    ResultText = ex.text;
    bool ok = rc == CURLE_OK;
    if (!ok) {
        if (ex.verb == "MAIL") {
            FailedStep = ssSender;
        } else if (ex.verb == "RCPT") {
            FailedStep = ssReceiver;
            FailedReceiver = ex.receivers - 1;
        } else if (ex.verb == "DATA") {
            FailedStep = !ex.dataAccepted ? ssPrepare : ex.finalSeen ? ssDone : ssData;
        } else {
            FailedStep = ssLogin;
        }
        // Without a refusal from the server, the transport's own words.
        if (ex.code < 400 || FailedStep == ssData) ResultText = curl_easy_strerror(rc);
    }
    curl_easy_cleanup(h);
    curl_slist_free_all(rcpt);
    return ok;
}

} // namespace zf
