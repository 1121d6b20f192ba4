// cvHTTPSend: the HTTP client for scripts: GET into a text or a stream (following redirects), PUT and POST
// of streams, form posts with an optional stream part, URL coding and work events.
#include "scripting/libraries/net_library_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "transfer/net/http_client.h"

namespace zf {

namespace cv_http_send_library {

using namespace script_bind;

struct TatcvHTTPSendDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatcvHTTPSendDispatcher";
};

void Init(TatLibrary& lib) {
    TatClass* proxy = lib.BindClass("THTTPProxySettings", nullptr, THTTPProxySettings::StaticClass());
    net_bind::LifecycleHooks(proxy, false);
    Method(proxy, "Assign", [](THTTPProxySettings* self, THTTPProxySettings* source) {
        if (source) self->Assign(source);
    });

    TatClass* http = lib.BindClass("TcvHTTPSend", nullptr, TcvHTTPSend::StaticClass());
    Constructor<TcvHTTPSend>(http);
    net_bind::LifecycleHooks(http);
    Method(http, "Clear", [](TcvHTTPSend* self) { self->Clear(); });
    Method<&TcvHTTPSend::EncodeURL>(http, "EncodeURL");
    Method<&TcvHTTPSend::DecodeURL>(http, "DecodeURL");
    Method<&TcvHTTPSend::GetURL>(http, "GetURL");
    Method<&TcvHTTPSend::GetURLStream>(http, "GetURLStream");
    Method<&TcvHTTPSend::PutURL>(http, "PutURL");
    Method<&TcvHTTPSend::PostURL>(http, "PostURL");
    Method<&TcvHTTPSend::PostMultiFields>(http, "PostMultiFields");
    Property<&TcvHTTPSend::ContentType, &TcvHTTPSend::SetContentType>(http, "ContentType");

    // The client's settings and answer, as published on the client and the transport beneath it.
    Property<&TcvHTTPSend::CustomHeaders>(http, "CustomHeaders");
    Property<&TcvHTTPSend::ProxySettings>(http, "ProxySettings");
    Property<&THTTPSend::Headers>(http, "Headers");
    Property<&THTTPSend::Document>(http, "Document");
    Field<&TcvHTTPSend::Tag>(http, "Tag");
    Field<&TcvHTTPSend::TagFloat>(http, "TagFloat");
    Field<&TcvHTTPSend::HandleRedirects>(http, "HandleRedirects");
    Field<&TcvHTTPSend::MaxRedirectLevels>(http, "MaxRedirectLevels");
    Field<&THTTPSend::ResultCode>(http, "ResultCode", false);
    Field<&THTTPSend::ResultString>(http, "ResultString", false);
    Field<&THTTPSend::MimeType>(http, "MimeType");
    Field<&THTTPSend::UserAgent>(http, "UserAgent");
    Field<&THTTPSend::Timeout>(http, "Timeout");
    Field<&THTTPSend::UserName>(http, "UserName");
    Field<&THTTPSend::Password>(http, "Password");
    Field<&THTTPSend::ProxyHost>(http, "ProxyHost");
    Field<&THTTPSend::ProxyPort>(http, "ProxyPort");
    Field<&THTTPSend::ProxyUser>(http, "ProxyUser");
    Field<&THTTPSend::ProxyPass>(http, "ProxyPass");
    Field<&THTTPSend::Protocol>(http, "Protocol");
    Field<&THTTPSend::KeepAlive>(http, "KeepAlive");
    Field<&THTTPSend::KeepAliveTimeout>(http, "KeepAliveTimeout");
    Field<&THTTPSend::Status100>(http, "Status100");
    // The client's cookie lines: those the servers set, and what the script adds for the next request.
    Property<&THTTPSend::Cookies>(http, "Cookies");
    Field<&THTTPSend::RangeStart>(http, "RangeStart");
    Field<&THTTPSend::RangeEnd>(http, "RangeEnd");
    Field<&THTTPSend::IPInterface>(http, "IPInterface");
    // Of the last request, as the transport found them.
    Field<&THTTPSend::TargetHost>(http, "TargetHost", false);
    Field<&THTTPSend::TargetPort>(http, "TargetPort", false);
    Field<&THTTPSend::DownloadSize>(http, "DownloadSize", false);
    Field<&THTTPSend::UploadSize>(http, "UploadSize", false);
    script_gui::BindEvent<TatcvHTTPSendDispatcher>(http, "OnWork", &TcvHTTPSend::OnWork);
    script_gui::BindEvent<TatcvHTTPSendDispatcher>(http, "OnWorkBegin", &TcvHTTPSend::OnWorkBegin);
    script_gui::BindEvent<TatcvHTTPSendDispatcher>(http, "OnWorkEnd", &TcvHTTPSend::OnWorkEnd);
    BindEventType<THTTPWorkEvent, TatcvHTTPSendDispatcher>(lib, "THTTPWorkEvent");

    EnumConstants(lib, {"hwmRead", "hwmWrite"});
    EnumConstants(lib, {"hpmDirect", "hpmSite", "hpmUser", "hpmTransparent", "hpmOpen", "hpmUserNoLogin", "hpmUserEMail",
                        "hpmUserEMailID", "hpmUserEmailHost"});
}

} // namespace cv_http_send_library

void RegisterCvHTTPSendLibrary() {
    RegisterBindingLibrary("cvHTTPSend", cv_http_send_library::Init);
}

} // namespace zf
