/*
 * Sends HTTP requests through libcurl, one at a time per object, and leaves the answer in that
 * object. HTTPMethod sets up a handle from the public fields and performs it; meanwhile libcurl
 * calls back into Curl for headers, both bodies and progress, and these callbacks raise status
 * events and obey StopFlag. FHeaders and FDocument serve both directions: they hold the request
 * before the call and the answer after it, so Clear belongs between two requests. FCookies is
 * handed to the transport before a request and read back after it. The last two functions work on
 * URLs alone.
 */
#include "platform/net/http_send.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/net/curl_init.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(THTTPSend)

struct THTTPSend::Curl {
    // Kept after a request until the next one or the destructor frees it.
    CURL* handle = nullptr;
    THTTPSend* owner = nullptr;
    // Raw header lines of the latest answer, status line included.
    std::string answerHeaders;
    // Answer bytes that do not go to the caller's ResponseBody; HTTPMethod moves them to FDocument
    // at the end.
    std::string body;
    int64_t received = 0;
    // Set when writing to ResponseBody threw. An exception must not pass through libcurl's C code,
    // so the failure is noted here and turned into ErrorText later.
    bool sinkFailed = false;
    // The request body and why reading it failed, if it did.
    TStream* requestBody = nullptr;
    std::string bodyError;
    // The upload total already reported, from which OnProgress works out the next step.
    curl_off_t reportedUp = 0;
    // Cookies, connections, names and TLS sessions outlive the one handle of each request.
    CURLSH* share = nullptr;
    // The transport's cookie lines (tab-separated, with their domain and path) after the last request.
    std::vector<std::string> cookieLines;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        std::string line(data, size * count);
        // A new status line (after 100 Continue or an answer through a proxy tunnel) starts the headers anew.
        if (line.rfind("HTTP/", 0) == 0) c->answerHeaders.clear();
        c->answerHeaders += line;
        // An empty line ends a header block. The headers are parsed at this point, so a status
        // handler can look at them and set StopFlag before the body arrives; a 1xx answer is
        // interim and passed over.
        if (line == "\r\n" || line == "\n") {
            long code = 0;
            curl_easy_getinfo(c->handle, CURLINFO_RESPONSE_CODE, &code);
            if (code >= 200 || code == 0) {
                c->owner->TakeAnswerHeaders(c->answerHeaders);
                THTTPSend* o = c->owner;
                if (o->OnSockStatus) o->OnSockStatus(o, HR_CanRead, "");
                // Taking 0 of the bytes offered makes libcurl abort the transfer.
                if (o->StopFlag) return 0;
            }
        }
        return size * count;
    }
    // The request body, read from its stream as libcurl sends it; rewound when a request is sent again.
    static size_t OnRead(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        try {
            const int64_t got = c->requestBody->Read(data, static_cast<int64_t>(size * count));
            return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
        } catch (const std::exception& e) {
            c->bodyError = e.what();
        } catch (...) {
            c->bodyError = "The request body could not be read";
        }
        return CURL_READFUNC_ABORT;
    }
    // The body is sent from position 0 of its stream, so libcurl's offset is the stream position
    // itself. Without this callback a body already partly read could not be sent again, for
    // example when a reused connection turns out to be closed.
    static int OnSeek(void* stream, curl_off_t offset, int origin) {
        if (origin != SEEK_SET) return CURL_SEEKFUNC_CANTSEEK;
        try {
            static_cast<TStream*>(stream)->SetPosition(offset);
            return CURL_SEEKFUNC_OK;
        } catch (...) {
            return CURL_SEEKFUNC_FAIL;
        }
    }
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        THTTPSend* o = c->owner;
        const size_t bytes = size * count;
        c->received += static_cast<int64_t>(bytes);
        // Checked before the block is stored: with a limit of 1000 and 900 bytes received, a block
        // of 200 makes 1100 and is dropped whole. An answer of exactly 1000 passes, and a limit of
        // 0 means none.
        if (o->MaxResponseSize > 0 && c->received > o->MaxResponseSize) {
            o->ResponseTooLarge = true;
            return 0;
        }
        long code = 0;
        curl_easy_getinfo(c->handle, CURLINFO_RESPONSE_CODE, &code);
        // Only a 2xx answer goes to the caller's stream; the text of an error page stays in body
        // and ends up in FDocument.
        if (o->ResponseBody && code >= 200 && code < 300) {
            try {
                o->ResponseBody->WriteBuffer(data, static_cast<int64_t>(bytes));
            } catch (...) {
                c->sinkFailed = true;
                return 0;
            }
        } else {
            c->body.append(data, bytes);
        }
        if (o->OnSockStatus) o->OnSockStatus(o, HR_ReadCount, std::to_string(size * count));
        return o->StopFlag ? 0 : size * count;
    }
    // libcurl passes running totals, while the status event carries steps: totals of 65536 and
    // then 98304 report 65536 and 32768. It is also called while no data moves, so StopFlag works
    // on a stalled transfer; a result other than 0 aborts.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
        auto* c = static_cast<Curl*>(self);
        THTTPSend* o = c->owner;
        if (ulnow > c->reportedUp) {
            curl_off_t step = ulnow - c->reportedUp;
            c->reportedUp = ulnow;
            if (o->OnSockStatus) o->OnSockStatus(o, HR_WriteCount, std::to_string(step));
        }
        return o->StopFlag ? 1 : 0;
    }
};

THTTPSend::THTTPSend()
    : FCurl(std::make_unique<Curl>()), FHeaders(std::make_unique<TStringList>()),
      FCookies(std::make_unique<TStringList>()), FDocument(std::make_unique<TMemoryStream>()) {
    // Has to come before the first libcurl call, which is the one that makes the share.
    CurlGlobalInit();
    FCurl->share = curl_share_init();
    if (!FCurl->share) throw std::runtime_error("libcurl cannot make a request handle");
    // The share gets no lock functions, so one object must not be used by two threads at a time.
    for (curl_lock_data d : {CURL_LOCK_DATA_COOKIE, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION,
                             CURL_LOCK_DATA_CONNECT})
        curl_share_setopt(FCurl->share, CURLSHOPT_SHARE, d);
    FCurl->owner = this;
}

// The handle goes first, because libcurl refuses to free a share that a handle still uses.
THTTPSend::~THTTPSend() {
    if (FCurl->handle) curl_easy_cleanup(FCurl->handle);
    curl_share_cleanup(FCurl->share);
}

// Without this, the next request would send the previous answer's headers and document as its own.
// Cookies, credentials, range and proxy are kept.
void THTTPSend::Clear() {
    FHeaders->Clear();
    FDocument->Clear();
    MimeType = "text/html";
}

namespace {

// The host and port a URL names, the port filled in from the scheme; both empty when it does not parse.
void SplitTarget(const std::string& url, std::string& host, std::string& port) {
    host.clear();
    port.clear();
    CURLU* u = curl_url();
    if (!u) return;
    char *h = nullptr, *p = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &p, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        host = h;
        port = p;
    }
    // curl_free accepts null, so a parse that stopped halfway needs no case of its own.
    curl_free(h);
    curl_free(p);
    curl_url_cleanup(u);
}

// "name=value" of a cookie line of the transport (domain, subdomains, path, secure, expiry, name, value).
std::string CookieNameValue(const std::string& line) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    // A line whose fields end in "id" and "7" gives "id=7"; one without exactly seven fields gives
    // an empty string, which CookiesFromTransport skips.
    return fields.size() == 7 ? fields[5] + "=" + fields[6] : std::string();
}

// The transport's upload buffer for a body: the body's size up to a ceiling, never below the transport's
// default. Each fill is one read of the body and one write to the socket: a 1 MB picture goes out in four
// writes rather than sixteen, each of which woke the receiver. Past 256 KB the sender only waits longer
// for the receiver to drain one large write, and the writes cost no less.
long UploadBufferSize(int64_t bodySize) {
    // A body of 10 bytes gets 65536, one of 100000 gets 100000, and one of 1000000 gets 262144.
    constexpr int64_t kDefault = 64 * 1024, kCeiling = 256 * 1024;
    return static_cast<long>(std::clamp(bodySize, kDefault, kCeiling));
}

} // namespace

// Compares the caller's list with what the transport last held and touches the transport only if
// they differ, order included. Entries without '=' are ignored.
void THTTPSend::CookiesToTransport(void* handle) {
    std::vector<std::string> had;
    for (const std::string& line : FCurl->cookieLines) had.push_back(CookieNameValue(line));
    std::vector<std::string> wanted;
    for (int i = 0; i < FCookies->Count(); ++i)
        if (FCookies->Strings(i).find('=') != std::string::npos) wanted.push_back(FCookies->Strings(i));
    if (wanted == had) return;
    // The caller changed the list: the transport takes it anew, a cookie it had keeping its own scope.
    CURL* h = static_cast<CURL*>(handle);
    // "ALL" erases the cookies held so far, so one that the caller removed from the list is really
    // gone.
    curl_easy_setopt(h, CURLOPT_COOKIELIST, "ALL");
    for (const std::string& nameValue : wanted) {
        auto it = std::find(had.begin(), had.end(), nameValue);
        std::string line;
        if (it != had.end()) {
            line = FCurl->cookieLines[size_t(it - had.begin())];
            // A matched entry is used up: if "id=7" is there twice with different paths, the
            // second one finds the second line and not the first again.
            it->clear();
        } else {
            // Without a host the new cookie would have no scope, so it is left out.
            if (TargetHost.empty()) continue;
            const size_t eq = nameValue.find('=');
            // Host-only, every path, not only over TLS, for the session.
            line = TargetHost + "\tFALSE\t/\tFALSE\t0\t" + Trim(nameValue.substr(0, eq)) + "\t" +
                   nameValue.substr(eq + 1);
        }
        // A cookie line has to stay a single line, so one with a line break inside is not handed
        // over.
        if (line.find_first_of("\r\n") == std::string::npos) curl_easy_setopt(h, CURLOPT_COOKIELIST, line.c_str());
    }
}

// Fills cookieLines and FCookies side by side, so entry i of one belongs to entry i of the other;
// CookiesToTransport relies on that to see whether the caller changed something.
void THTTPSend::CookiesFromTransport(void* handle) {
    curl_slist* list = nullptr;
    FCurl->cookieLines.clear();
    FCookies->Clear();
    if (curl_easy_getinfo(static_cast<CURL*>(handle), CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
    for (curl_slist* item = list; item; item = item->next) {
        const std::string nameValue = CookieNameValue(item->data);
        if (nameValue.empty()) continue;
        FCurl->cookieLines.push_back(item->data);
        FCookies->Add(nameValue);
    }
    curl_slist_free_all(list);
}

// True means that an answer arrived, whatever its status: a 404 returns true with ResultCode 404.
// False means that the transfer failed, with the reason in ErrorText. Throws only before sending,
// when no handle can be made.
bool THTTPSend::HTTPMethod(const std::string& method, const std::string& url) {
    // A fresh handle per request: options never leak from one request into the next.
    if (FCurl->handle) curl_easy_cleanup(FCurl->handle);
    // Stored before the check, so after a failure the pointer is null and the destructor does not
    // free the old handle again.
    FCurl->handle = curl_easy_init();
    if (!FCurl->handle) throw std::runtime_error("libcurl cannot make a request handle");
    CURL* h = FCurl->handle;
    FCurl->answerHeaders.clear();
    FCurl->body.clear();
    FCurl->received = 0;
    FCurl->sinkFailed = false;
    FCurl->bodyError.clear();
    FCurl->reportedUp = 0;
    StopFlag = false;
    ResponseTooLarge = false;
    ResultCode = 0;
    ResultString.clear();
    ErrorText.clear();
    DownloadSize = UploadSize = 0;
    SplitTarget(url, TargetHost, TargetPort);

    // RequestBody takes precedence over FDocument, is only borrowed, and is sent from its start
    // wherever it stood.
    TStream* body = RequestBody ? RequestBody : FDocument.get();
    FCurl->requestBody = body;
    const int64_t bodySize = body->Size();
    body->SetPosition(0);

    curl_slist* list = nullptr;
    for (int i = 0; i < FHeaders->Count(); ++i) list = curl_slist_append(list, FHeaders->Strings(i).c_str());
    // POST and PUT count as having a body even when it is empty, so they announce a length of 0.
    const bool sendsBody = bodySize > 0 || SameText(method, "POST") || SameText(method, "PUT");
    if (sendsBody && !MimeType.empty()) list = curl_slist_append(list, ("Content-Type: " + MimeType).c_str());
    // A bare "Expect:" removes the header that libcurl adds by itself for larger bodies, and with
    // it the wait for a 100 answer.
    list = curl_slist_append(list, Status100 && sendsBody ? "Expect: 100-continue" : "Expect:");
    if (KeepAlive && KeepAliveTimeout > 0 && (Protocol == "1.0" || Protocol == "1.1"))
        list = curl_slist_append(list, ("Keep-Alive: " + std::to_string(KeepAliveTimeout)).c_str());

    // A local buffer that the handle points to; since the handle outlives this call, the pointer
    // is taken back after the transfer.
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_SHARE, FCurl->share);
    // Setting this option turns on the handle's cookie engine, ahead of the cookies handed over
    // next.
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    CookiesToTransport(h);
    // A redirect comes back as an ordinary 3xx answer, and following it is left to the caller.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CertCAFile.empty()) {
        // The file takes the place of libcurl's default bundle; the folder set next keeps the
        // system's certificates usable beside it.
        curl_easy_setopt(h, CURLOPT_CAINFO, CertCAFile.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(h, CURLOPT_USERAGENT, UserAgent.c_str());
    if (Protocol == "1.0")
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    else if (Protocol == "1.1")
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (!KeepAlive) curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    // Start 500 with end 0 gives "500-", start 0 with end 99 gives "0-99", and both 0 ask for the
    // whole. An end of 0 means open, so the first byte alone cannot be requested.
    const std::string range = RangeStart > 0 || RangeEnd > 0
                                  ? std::to_string(RangeStart) + "-" + (RangeEnd > 0 ? std::to_string(RangeEnd) : "")
                                  : std::string();
    if (!range.empty()) curl_easy_setopt(h, CURLOPT_RANGE, range.c_str());
    // "host!": an address of this machine, never taken as the name of an interface.
    const std::string local = "host!" + IPInterface;
    if (!IPInterface.empty()) curl_easy_setopt(h, CURLOPT_INTERFACE, local.c_str());
    // Limits connecting and stalling, not the whole transfer: it fails after staying below 1 byte
    // per second for the given time. The seconds are rounded up, so 2500 ms gives 3.
    if (Timeout > 0) {
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Timeout));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>((Timeout + 999) / 1000));
    }
    if (!UserName.empty()) {
        // With Basic as the only method, libcurl sends the credentials in the first request
        // instead of waiting for a 401.
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_USERNAME, UserName.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, Password.c_str());
    }
    if (!ProxyHost.empty()) {
        // Without a port libcurl uses its proxy default, 1080.
        std::string proxy = ProxyHost + (ProxyPort.empty() ? "" : ":" + ProxyPort);
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
        // The proxy the user gave is used for every host.
        curl_easy_setopt(h, CURLOPT_NOPROXY, "");
        if (!ProxyUser.empty()) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, ProxyUser.c_str());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, ProxyPass.c_str());
        }
    }
    if (SameText(method, "GET")) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (SameText(method, "HEAD")) {
        // Sent merely as a custom method name, HEAD would leave libcurl waiting for the body that
        // Content-Length announces.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        // Replaces only the method's name, so a PUT still goes out as PUT after CURLOPT_POST
        // switches on the sending of a body.
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (sendsBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // A known size is sent as Content-Length, so HTTP/1.1 needs no chunked upload; this form
        // of the option also takes sizes above 2 GB.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize));
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &Curl::OnRead);
        curl_easy_setopt(h, CURLOPT_READDATA, FCurl.get());
        curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, &Curl::OnSeek);
        curl_easy_setopt(h, CURLOPT_SEEKDATA, body);
        curl_easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, UploadBufferSize(bodySize));
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Curl::OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, FCurl.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Curl::OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, FCurl.get());
    // OnProgress is not called unless this is 0.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Curl::OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, FCurl.get());

    CURLcode rc = curl_easy_perform(h);
    // The handle only points to the list, so it has to live until the transfer is over.
    curl_slist_free_all(list);
    // Done before the result is checked, so cookies received in a transfer that failed later are
    // kept too.
    CookiesFromTransport(h);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_off_t down = 0, up = 0;
    curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &up);
    DownloadSize = down;
    UploadSize = up;

    // Not possible earlier, as this document may have been the request body.
    FDocument->Clear();
    if (rc != CURLE_OK) {
        FHeaders->Clear();
        FCurl->body.clear();
        // The causes noted by the callbacks come first: libcurl itself knows only that a callback
        // refused data or aborted. Its detailed message is next, and the general text for the code
        // is the last resort.
        ErrorText = ResponseTooLarge    ? "The answer is larger than " + std::to_string(MaxResponseSize) + " bytes"
                    : FCurl->sinkFailed ? std::string("The answer could not be written")
                    : !FCurl->bodyError.empty() ? FCurl->bodyError
                    : error[0]          ? std::string(error)
                                        : std::string(curl_easy_strerror(rc));
        if (OnSockStatus) OnSockStatus(this, HR_Error, ErrorText);
        return false;
    }
    long code = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    ResultCode = static_cast<int>(code);
    // Parsed again from the full text, which by now also holds header lines that came after a
    // chunked body.
    TakeAnswerHeaders(FCurl->answerHeaders);
    if (!FCurl->body.empty()) FDocument->WriteBuffer(FCurl->body.data(), static_cast<int64_t>(FCurl->body.size()));
    // Lets the caller read the answer from its first byte. After a 2xx answer written to
    // ResponseBody the document is empty.
    FDocument->SetPosition(0);
    FCurl->body.clear();
    return true;
}

// Replaces the previous result completely, so HTTPMethod can call it again after OnHeader did.
void THTTPSend::TakeAnswerHeaders(const std::string& all) {
    // Header lines without their line ends; the status line gives the reason text and is not kept.
    FHeaders->Clear();
    ResultString.clear();
    size_t at = 0;
    bool first = true;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end + 1;
        if (first) {
            first = false;
            size_t sp = line.find(' ');
            // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason is "Not
            // Found". Without a second space it stays empty.
            size_t sp2 = sp == std::string::npos ? sp : line.find(' ', sp + 1);
            if (sp2 != std::string::npos) ResultString = line.substr(sp2 + 1);
            continue;
        }
        if (!line.empty()) FHeaders->Add(line);
    }
}

std::string ResolveURL(const std::string& base, const std::string& location) {
    CURLU* u = curl_url();
    if (!u) return location;
    std::string result = location;
    char* full = nullptr;
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK)
        result = full;
    curl_free(full);
    curl_url_cleanup(u);
    return result;
}

std::string URLOrigin(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return {};
    std::string result;
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
        result = LowerCase(scheme) + "://" + LowerCase(host) + ":" + port;
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return result;
}

} // namespace zf
