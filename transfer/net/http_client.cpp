#include "transfer/net/http_client.h"

#include "helpers/html_coding.h"
#include "rtl/int_text.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/net/multipart_form_data.h"
#include "transfer/net/multipart_upload_body.h"

namespace zf {

ZF_PUBLISHED(THTTPProxySettings) {
    c.Property("Host", &THTTPProxySettings::Host, &THTTPProxySettings::SetHost);
    c.Property("Password", &THTTPProxySettings::Password, &THTTPProxySettings::SetPassword);
    c.Property("Port", &THTTPProxySettings::Port, &THTTPProxySettings::SetPort).Default(80);
    c.Property("ProxyType", &THTTPProxySettings::ProxyType, &THTTPProxySettings::SetProxyType).Default(hpmDirect);
    c.Property("UserName", &THTTPProxySettings::UserName, &THTTPProxySettings::SetUserName);
}

ZF_IMPLEMENT_CLASS(TcvHTTPSend)

void THTTPProxySettings::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<THTTPProxySettings*>(source)) {
        FHost = other->FHost;
        FPassword = other->FPassword;
        FPort = other->FPort;
        FProxyType = other->FProxyType;
        FUserName = other->FUserName;
        return;
    }
    TPersistent::Assign(source);
}

namespace {

void AppendDocument(TMemoryStream* document, TStream* response) {
    if (document->Size() > 0) response->WriteBuffer(document->Memory(), document->Size());
}

int32_t SizeOf(TStream* s) { return s ? static_cast<int32_t>(s->Size()) : 0; }

} // namespace

TcvHTTPSend::TcvHTTPSend()
    : FCustomHeaders(std::make_unique<TStringList>()), FProxySettings(std::make_unique<THTTPProxySettings>()) {
    FCustomHeaders->SetOnChange([this](TObject*) { CustomHeadersApplied = false; });
    OnSockStatus = [this](TObject*, THookSocketReason reason, const std::string& value) { SockStatus(reason, value); };
}

TcvHTTPSend::~TcvHTTPSend() = default;

void TcvHTTPSend::Clear() {
    THTTPSend::Clear();
    CustomHeadersApplied = false;
}

void TcvHTTPSend::DoWorkBegin(THTTPWorkMode AWorkMode, int32_t AWorkCount) {
    // A direct setting leaves an earlier proxy in force.
    if (FProxySettings->ProxyType() != hpmDirect) {
        ProxyHost = FProxySettings->Host();
        ProxyPort = IntToStr(FProxySettings->Port());
        ProxyUser = FProxySettings->UserName();
        ProxyPass = FProxySettings->Password();
    }
    const std::string kept = ContentType();
    try {
        Clear();
        if (!CustomHeadersApplied) {
            ApplyCustomHeaders();
            CustomHeadersApplied = true;
        }
    } catch (...) {
        SetContentType(kept);
        throw;
    }
    SetContentType(kept);
    if (OnWorkBegin) OnWorkBegin(this, AWorkMode, AWorkCount);
}

void TcvHTTPSend::DoWorkEnd(THTTPWorkMode AWorkMode, int32_t AWorkCount) {
    if (OnWorkEnd) OnWorkEnd(this, AWorkMode, AWorkCount);
}

void TcvHTTPSend::ApplyCustomHeaders() {
    for (int i = 0; i < FCustomHeaders->Count(); ++i) {
        std::string line = FCustomHeaders->Names(i) + ": " + FCustomHeaders->ValueFromIndex(i);
        if (Headers()->IndexOf(line) < 0) Headers()->AddObject(line, FCustomHeaders->Objects(i));
    }
}

void TcvHTTPSend::SockStatus(THookSocketReason reason, const std::string& value) {
    if (reason == HR_ReadCount) {
        if (OnWork) OnWork(this, hwmRead, StrToInt(value));
    } else if (reason == HR_WriteCount) {
        if (OnWork) OnWork(this, hwmWrite, StrToInt(value));
    } else if (OnStatus) {
        OnStatus(this, reason, value);
    }
}

std::string TcvHTTPSend::EncodeURL(const std::string& url) { return URLEncode(url); }

std::string TcvHTTPSend::DecodeURL(const std::string& url) { return URLDecode(url); }

std::string TcvHTTPSend::GetURL(const std::string& url) {
    std::string answer;
    Get(url, answer);
    return answer;
}

bool TcvHTTPSend::GetURLStream(const std::string& url, TStream* stream) { return Get(url, stream); }

std::string TcvHTTPSend::PutURL(const std::string& url, TStream* data) {
    std::string answer;
    Put(url, data, answer);
    return answer;
}

std::string TcvHTTPSend::PostURL(const std::string& url, TStream* data) {
    std::string answer;
    Post(url, data, answer);
    return answer;
}

void TcvHTTPSend::Get(const std::string& url, std::string& answer) {
    answer.clear();
    TStringStream response;
    if (Get(url, &response)) answer = response.DataString();
}

bool TcvHTTPSend::Get(const std::string& firstUrl, TStream* response) {
    if (!response) return false;
    std::string url = firstUrl;
    TStringList savedHeaders, savedCustom;
    int redirects = 0;
    if (HandleRedirects) {
        savedHeaders.Assign(Headers());
        savedCustom.Assign(FCustomHeaders.get());
    }
    // Headers held back from another origin are the caller's again for the next request.
    struct TRestore {
        TcvHTTPSend* Http;
        TStringList& Custom;
        bool Dropped = false;
        ~TRestore() {
            if (Dropped) Http->FCustomHeaders->Assign(&Custom);
        }
    } restore{this, savedCustom};
    const std::string origin = URLOrigin(Trim(firstUrl));
    for (;;) {
        DoWorkBegin(hwmRead, -1);
        bool answered;
        try {
            answered = HTTPMethod("GET", url);
            // Only the answer that ends the chain is kept: the bodies of followed redirects would corrupt
            // the download.
            if (answered && (!HandleRedirects || ResultCode != 302)) AppendDocument(Document(), response);
        } catch (...) {
            DoWorkEnd(hwmRead, SizeOf(response));
            throw;
        }
        DoWorkEnd(hwmRead, SizeOf(response));
        if (!answered) return false;
        if (!HandleRedirects || ResultCode != 302) return true;
        ++redirects;
        if ((MaxRedirectLevels > 0 && redirects > MaxRedirectLevels) || redirects > RedirectCeiling) return false;
        const std::string oldUrl = url;
        url = GetHeaderValue("Location");
        if (Trim(url).empty()) return false;
        if (AnsiSameText(Trim(url), Trim(oldUrl))) return false;
        // A relative location names a place on the server that sent it.
        url = ResolveURL(Trim(oldUrl), Trim(url));
        Headers()->Assign(&savedHeaders);
        // A token or key among the custom headers is for the server it was given for: another scheme, host
        // or port gets none of them, nor does the rest of a chain that went there.
        if (!restore.Dropped && !origin.empty() && URLOrigin(url) == origin) {
            FCustomHeaders->Assign(&savedCustom);
        } else {
            FCustomHeaders->Clear();
            restore.Dropped = true;
        }
        CustomHeadersApplied = false;
        ResultCode = 0;
    }
}

bool TcvHTTPSend::Post(const std::string& url, TStream* data, TStream* response) {
    bool result = false;
    DoWorkBegin(hwmWrite, SizeOf(data));
    try {
        if (auto* body = dynamic_cast<TMsMultiPartFormDataStream*>(data)) SetContentType(body->RequestContentType());
        if (auto* body = dynamic_cast<TMultipartUploadBody*>(data)) SetContentType(body->RequestContentType());
        if (ContentType().empty() || SameText(ContentType(), "text/html"))
            SetContentType("application/x-www-form-urlencoded");
        Document()->Clear();
        // The body goes out straight from the caller's stream.
        RequestBody = data;
        result = HTTPMethod("POST", url);
        RequestBody = nullptr;
        if (result && response) AppendDocument(Document(), response);
    } catch (...) {
        RequestBody = nullptr;
        DoWorkEnd(hwmWrite, SizeOf(response));
        throw;
    }
    DoWorkEnd(hwmWrite, SizeOf(response));
    return result;
}

void TcvHTTPSend::Put(const std::string& url, TStream* data, TStream* response) {
    DoWorkBegin(hwmWrite, SizeOf(data));
    try {
        Document()->Clear();
        RequestBody = data;
        const bool answered = HTTPMethod("PUT", url);
        RequestBody = nullptr;
        if (answered && response) AppendDocument(Document(), response);
    } catch (...) {
        RequestBody = nullptr;
        DoWorkEnd(hwmWrite, SizeOf(response));
        throw;
    }
    DoWorkEnd(hwmWrite, SizeOf(response));
}

bool TcvHTTPSend::Post(const std::string& url, TStrings* fields, TStream* response) {
    TMemoryStream lines;
    if (fields) {
        for (int i = 0; i < fields->Count(); ++i) {
            std::string line = fields->Strings(i) + "\r\n";
            lines.WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
        }
    }
    lines.SetPosition(0);
    return Post(url, &lines, response);
}

void TcvHTTPSend::Post(const std::string& url, TStrings* fields, std::string& answer) {
    answer.clear();
    TStringStream response;
    Post(url, fields, &response);
    answer = response.DataString();
}

void TcvHTTPSend::Post(const std::string& url, TStream* data, std::string& answer) {
    answer.clear();
    TStringStream response;
    Post(url, data, &response);
    answer = response.DataString();
}

void TcvHTTPSend::Put(const std::string& url, TStream* data, std::string& answer) {
    answer.clear();
    TStringStream response;
    Put(url, data, &response);
    answer = response.DataString();
}

std::string TcvHTTPSend::GetHeaderValue(const std::string& name) {
    const std::string prefix = UpperCase(name) + ":";
    for (int i = 0; i < Headers()->Count(); ++i) {
        const std::string line = Headers()->Strings(i);
        if (UpperCase(line).rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(line.find(':') + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        return value;
    }
    return {};
}

bool TcvHTTPSend::PostMultiFields(const std::string& url, TStrings* fields, TStream* dataStream,
                                  const std::string& dataName, const std::string& dataContentType,
                                  TStream* responseStream) {
    TMsMultiPartFormDataStream body;
    TMemoryStream ownResponse;
    TStream* response = responseStream ? responseStream : &ownResponse;
    if (!dataStream) body.SetMultiContentType("application/x-www-form-urlencoded");
    SetContentType(body.RequestContentType());
    if (fields) {
        for (int i = 0; i < fields->Count(); ++i) {
            std::string name = Trim(fields->Names(i));
            if (name.empty()) name = "Field" + IntToStr(i);
            body.AddFormField(name, fields->ValueFromIndex(i));
        }
    }
    if (dataStream) body.AddFilePart(dataName.empty() ? "StreamData0" : dataName, "", dataContentType, dataStream);
    body.PrepareStreamForDispatch();
    body.SetPosition(0);
    return Post(url, &body, response);
}

} // namespace zf
