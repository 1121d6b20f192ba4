#pragma once
// TcvHTTPSend: the program's HTTP client. GET, POST and PUT with text or stream answers, a redirect loop
// for GET, custom request headers, a proxy kept as a persistent object, multipart and url-encoded posts,
// and work-progress events. One object serves one request at a time; each thread uses its own.
// Network and protocol failures are not raised: the requests return False and ResultCode/ResultString
// (and ErrorText) say what came back.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_send.h"
#include "rtl/persistent.h"
#include "rtl/string_list.h"

namespace zf {

enum THTTPProxyMode {
    hpmDirect,
    hpmSite,
    hpmUser,
    hpmTransparent,
    hpmOpen,
    hpmUserNoLogin,
    hpmUserEMail,
    hpmUserEMailID,
    hpmUserEmailHost
};
ZF_ENUM_NAMES(THTTPProxyMode, "hpmDirect", "hpmSite", "hpmUser", "hpmTransparent", "hpmOpen", "hpmUserNoLogin",
              "hpmUserEMail", "hpmUserEMailID", "hpmUserEmailHost")

class THTTPProxySettings : public TPersistent {
    ZF_CLASS(THTTPProxySettings, TPersistent)
public:
    void Assign(TPersistent* source) override;

    const std::string& Host() const { return FHost; }
    void SetHost(const std::string& v) { FHost = v; }
    const std::string& Password() const { return FPassword; }
    void SetPassword(const std::string& v) { FPassword = v; }
    int Port() const { return FPort; }
    void SetPort(int v) { FPort = v; }
    THTTPProxyMode ProxyType() const { return FProxyType; }
    void SetProxyType(THTTPProxyMode v) { FProxyType = v; }
    const std::string& UserName() const { return FUserName; }
    void SetUserName(const std::string& v) { FUserName = v; }

private:
    std::string FHost, FPassword, FUserName;
    int FPort = 80;
    THTTPProxyMode FProxyType = hpmDirect;
};

enum THTTPWorkMode { hwmRead, hwmWrite };
ZF_ENUM_NAMES(THTTPWorkMode, "hwmRead", "hwmWrite")

using THTTPWorkEvent = std::function<void(TObject* Sender, THTTPWorkMode AWorkMode, int32_t AWorkCount)>;

class TcvHTTPSend : public THTTPSend {
    ZF_CLASS(TcvHTTPSend, THTTPSend)
public:
    TcvHTTPSend();
    ~TcvHTTPSend() override;

    void Clear() override;
    virtual void DoWorkBegin(THTTPWorkMode AWorkMode, int32_t AWorkCount);
    virtual void DoWorkEnd(THTTPWorkMode AWorkMode, int32_t AWorkCount);

    virtual std::string EncodeURL(const std::string& url);
    virtual std::string DecodeURL(const std::string& url);
    virtual std::string GetURL(const std::string& url);
    virtual bool GetURLStream(const std::string& url, TStream* stream);
    virtual std::string PutURL(const std::string& url, TStream* data);
    virtual std::string PostURL(const std::string& url, TStream* data);

    // Answer texts stay empty when nothing was received.
    virtual void Get(const std::string& url, std::string& answer);
    // Follows 302 answers (HandleRedirects) up to MaxRedirectLevels, and never more than RedirectCeiling
    // (MaxRedirectLevels 0 among them); only the final answer's body is written.
    virtual bool Get(const std::string& url, TStream* response);
    virtual bool Post(const std::string& url, TStream* data, TStream* response);
    virtual void Post(const std::string& url, TStrings* fields, std::string& answer);
    virtual void Post(const std::string& url, TStream* data, std::string& answer);
    virtual bool Post(const std::string& url, TStrings* fields, TStream* response);
    virtual void Put(const std::string& url, TStream* data, std::string& answer);
    virtual void Put(const std::string& url, TStream* data, TStream* response);

    std::string GetHeaderValue(const std::string& name);
    // Fields (name=value lines) as a url-encoded post, or with a data stream as a multipart post. True when
    // the server answered (ResultCode tells how), False when no request was made.
    bool PostMultiFields(const std::string& url, TStrings* fields, TStream* dataStream, const std::string& dataName,
                         const std::string& dataContentType, TStream* responseStream);

    const std::string& ContentType() const { return MimeType; }
    void SetContentType(const std::string& v) { MimeType = v; }

    TStringList* CustomHeaders() { return FCustomHeaders.get(); }
    bool CustomHeadersApplied = false;
    bool HandleRedirects = true;
    uint16_t MaxRedirectLevels = 10;
    // A server that keeps redirecting holds no caller longer than this many redirects.
    static constexpr int RedirectCeiling = 50;
    THookSocketStatus OnStatus;
    THTTPWorkEvent OnWork;
    THTTPWorkEvent OnWorkBegin;
    THTTPWorkEvent OnWorkEnd;
    THTTPProxySettings* ProxySettings() { return FProxySettings.get(); }
    int32_t Tag = 0;
    float TagFloat = 0;

private:
    void ApplyCustomHeaders();
    void SockStatus(THookSocketReason reason, const std::string& value);

    std::unique_ptr<TStringList> FCustomHeaders;
    std::unique_ptr<THTTPProxySettings> FProxySettings;
};

} // namespace zf
