#pragma once
// THTTPSend: one HTTP/1.x request per call on libcurl. Request headers and body go in Headers and
// Document, the answer comes back in the same members with ResultCode and ResultString. Redirects are
// not followed here (the callers decide), certificates of https servers are verified, and a proxy given
// in ProxyHost wins over the environment's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

// HR_CanRead: the answer's headers are in Headers and its body is about to be read.
enum THookSocketReason { HR_CanRead, HR_ReadCount, HR_WriteCount, HR_Error };

// Sender, reason, value text (a byte count for the counts, the failure text for errors).
using THookSocketStatus = std::function<void(TObject* Sender, THookSocketReason Reason, const std::string& Value)>;

class THTTPSend : public TObject {
    ZF_CLASS(THTTPSend, TObject)
public:
    THTTPSend();
    ~THTTPSend() override;

    // Request and answer bodies and headers emptied, MIME type "text/html".
    virtual void Clear();
    // Sends one request; True when an answer was read, whatever its code.
    bool HTTPMethod(const std::string& method, const std::string& url);

    TStringList* Headers() { return FHeaders.get(); }
    // The cookies of this object as "name=value" lines: after a request those the servers set so far,
    // before one what the caller changed. A cookie a server set goes only where that server's rules
    // allow; one the caller adds goes to the host of the next request.
    TStringList* Cookies() { return FCookies.get(); }
    TMemoryStream* Document() { return FDocument.get(); }
    // When set, the next requests send this stream's whole content as their body in place of Document's,
    // read while the request runs (no copy is made); not owned, the caller clears it afterwards.
    TStream* RequestBody = nullptr;
    // When set, the body of an answer in the 200s is written to this stream as it arrives and never held in
    // memory (Document stays empty); other answers (redirects, errors) still come in Document. Not owned.
    TStream* ResponseBody = nullptr;
    // Bytes of answer body taken at most (0: no bound); a longer answer fails while it arrives, with
    // ResponseTooLarge set, so that it never has to fit in memory first.
    int64_t MaxResponseSize = 0;
    bool ResponseTooLarge = false;
    int ResultCode = 0;
    std::string ResultString;
    std::string MimeType = "text/html";
    std::string UserAgent = "Mozilla/4.0 (compatible; Synapse)";
    int Timeout = 90000;  // milliseconds without progress
    std::string UserName, Password;
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    // Certificates trusted besides the system's (a PEM file), for servers with certificates of their own.
    std::string CertCAFile;
    // The transport's failure text of the last request; empty after an answer.
    std::string ErrorText;
    // The HTTP version asked for: "1.0" or "1.1"; anything else leaves the choice to the transport.
    std::string Protocol = "1.1";
    // False: the connection closes after each request rather than serving the next one.
    bool KeepAlive = true;
    // Seconds an HTTP/1.x server is asked to keep the idle connection open (a Keep-Alive header, sent while
    // KeepAlive is on); 0 sends none.
    int KeepAliveTimeout = 300;
    // A request with a body first asks the server whether it takes it (Expect: 100-continue), so a refused
    // upload is not sent; off, the body goes at once (a server that never answers 100 stalls each upload).
    bool Status100 = false;
    // Asks for the bytes RangeStart to RangeEnd of the answer (RangeEnd 0: to its end); no range while both
    // are 0.
    int64_t RangeStart = 0, RangeEnd = 0;
    // The local address the requests leave from; empty for the system's choice.
    std::string IPInterface;
    // Of the last request: the host and port its URL names, and the bytes of body received and sent.
    std::string TargetHost, TargetPort;
    int64_t DownloadSize = 0, UploadSize = 0;

    THookSocketStatus OnSockStatus;
    // Set (from a status or work handler) to abandon the running request, which then fails; cleared when
    // the next request starts.
    bool StopFlag = false;

private:
    struct Curl;
    void TakeAnswerHeaders(const std::string& all);
    void CookiesToTransport(void* handle);
    void CookiesFromTransport(void* handle);
    std::unique_ptr<Curl> FCurl;
    std::unique_ptr<TStringList> FHeaders;
    std::unique_ptr<TStringList> FCookies;
    std::unique_ptr<TMemoryStream> FDocument;
};

// A location (absolute, or relative as redirects may give it) made absolute against the URL it came from;
// unchanged when the two do not combine.
std::string ResolveURL(const std::string& base, const std::string& location);

// "scheme://host:port" of an absolute URL, the port filled in from the scheme; empty when it does not parse.
// Two URLs of one origin may share what only one server should see.
std::string URLOrigin(const std::string& url);

} // namespace zf
