#include "platform/net/smtp_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>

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
    bool replyStarts = true;             // the next line read opens a reply
    std::vector<std::string> ehloLines;  // the last EHLO answer, codes dropped
    bool ehloTaken = false;
    bool authDone = false;
    int enhanced[3] = {0, 0, 0};

    void Command(const char* p, size_t n) {
        // A login's answers to the server's 334 challenges are no commands: the exchange is still AUTH.
        if (verb == "AUTH" && code == 334) return;
        std::string line(p, n);
        size_t end = line.find_first_of(" \r\n:");
        std::string v = line.substr(0, end);
        std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::toupper(c); });
        if (v == "QUIT") quitting = true;
        if (quitting) return;
        verb = v;
        if (v == "RCPT") ++receivers;
        if (v == "EHLO") {
            ehloLines.clear();
            ehloTaken = false;
        }
    }

    void Reply(const char* p, size_t n) {
        pendingIn.append(p, n);
        size_t nl;
        while ((nl = pendingIn.find('\n')) != std::string::npos) {
            std::string line = pendingIn.substr(0, nl);
            pendingIn.erase(0, nl + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            const bool opens = replyStarts;
            const bool last = line.size() == 3 || (line.size() > 3 && line[3] != '-');
            replyStarts = last;
            if (quitting) continue;
            if (verb == "EHLO" && line.starts_with("250") && !opens) ehloLines.push_back(line.substr(line.size() > 4 ? 4 : 3));
            if (line.size() < 3 || !last) continue;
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
            if (verb == "EHLO") ehloTaken = c == 250;
            if (verb == "AUTH" && c == 235) authDone = true;
            code = c;
            text = line;
            ReadEnhancedCode(line);
        }
    }

    // "250 2.1.5 Ok": class 2, subject 1, detail 5.
    void ReadEnhancedCode(const std::string& line) {
        enhanced[0] = enhanced[1] = enhanced[2] = 0;
        int parts[3] = {0, 0, 0};
        size_t i = 4;
        for (int part = 0; part < 3; ++part) {
            size_t digits = 0;
            while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && digits < 3) {
                parts[part] = parts[part] * 10 + (line[i++] - '0');
                ++digits;
            }
            if (digits == 0) return;
            const char next = i < line.size() ? line[i] : ' ';
            if (part < 2 ? next != '.' : next != ' ') return;
            ++i;
        }
        if (parts[0] < 2 || parts[0] > 5 || line[4] != static_cast<char>('0' + parts[0])) return;
        std::copy(parts, parts + 3, enhanced);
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

// The size a "SIZE n" extension announces; 0 when it names none.
int64_t AnnouncedSize(const std::string& extension) {
    int64_t size = 0;
    for (size_t i = 5; i < extension.size() && std::isdigit(static_cast<unsigned char>(extension[i])); ++i) {
        if (size > (INT64_MAX - 9) / 10) return 0;
        size = size * 10 + (extension[i] - '0');
    }
    return size;
}

} // namespace

bool ValidSystemName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    if (name.front() == '[')
        return name.size() > 2 && name.back() == ']' &&
               std::all_of(name.begin() + 1, name.end() - 1, [](unsigned char c) { return std::isxdigit(c) || c == '.' || c == ':'; });
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

bool TSMTPSession::Send(const std::string& from, const std::vector<std::string>& receivers,
                        const std::string& data) {
    CurlGlobalInit();
    FailedStep = ssDone;
    FailedReceiver = -1;
    ResultCode = 0;
    ResultText.clear();
    ESMTP = false;
    Capabilities.clear();
    SizeAnnounced = false;
    MaxSize = 0;
    AuthDone = false;
    std::fill(std::begin(EnhancedCode), std::end(EnhancedCode), 0);
    if (!SystemName.empty() && !ValidSystemName(SystemName)) {
        FailedStep = ssLogin;
        ResultText = "The system name is no host name: " + SystemName;
        return false;
    }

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

    // The transport names this system in EHLO by the URL's path.
    const std::string url = (FullSSL ? "smtps://" : "smtp://") + Host + ":" + std::to_string(Port) +
                            (SystemName.empty() ? "" : "/" + SystemName);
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
    ESMTP = ex.ehloTaken;
    if (ESMTP) Capabilities = ex.ehloLines;
    for (const std::string& extension : Capabilities)
        if (extension.size() >= 4 && strncasecmp(extension.c_str(), "SIZE", 4) == 0 &&
            (extension.size() == 4 || extension[4] == ' ')) {
            SizeAnnounced = true;
            MaxSize = AnnouncedSize(extension);
        }
    AuthDone = ex.authDone;
    std::copy(std::begin(ex.enhanced), std::end(ex.enhanced), EnhancedCode);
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
