// cvFTPSend: the FTP client for scripts: log in, change, make and query remote folders, read the client's
// last listing, and follow its status and work through events. Transfers are not offered to scripts.
#include "scripting/libraries/net_library_kit.h"
#include "scripting/libraries/program_libraries.h"
#include "transfer/net/ftp_client.h"

namespace zf {

namespace cv_ftp_send_library {

using namespace script_bind;

struct TatcvFTPSendDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatcvFTPSendDispatcher";
};

// A port as text or number; anything outside 1..65535 fails the script.
int PortOf(const Variant& v) {
    const int32_t port = ValueAsInteger(v);
    if (port < 1 || port > 65535) RaiseScriptError("Not a port: '" + VarToStr(v) + "'");
    return port;
}

// The client's last listing, read-only: its lines, and entries by index.
void BindListing(TatLibrary& lib) {
    TatClass* rec = lib.BindClass("TFTPListRec", nullptr, TFTPListRec::StaticClass());
    Field<&TFTPListRec::FileName>(rec, "FileName", false);
    Field<&TFTPListRec::Directory>(rec, "Directory", false);
    Field<&TFTPListRec::Readable>(rec, "Readable", false);
    Field<&TFTPListRec::FileSize>(rec, "FileSize", false);
    Field<&TFTPListRec::Permission>(rec, "Permission", false);
    Field<&TFTPListRec::OriginalLine>(rec, "OriginalLine", false);
    rec->BindProperty("FileTime", [](TObject* o) { return VarFromDateTime(static_cast<TFTPListRec*>(o)->FileTime); }, nullptr);

    TatClass* list = lib.BindClass("TFTPList", nullptr, TFTPList::StaticClass());
    Property<&TFTPList::Lines>(list, "Lines");
    Property<&TFTPList::Count>(list, "Count");
    list->BindIndexedProperty(
        "Items", 1,
        [](TObject* o, const Variant* ix) {
            const int index = ValueAsInteger(ix[0]);
            TFTPListRec* item = static_cast<TFTPList*>(o)->Items(index);
            if (!item) RaiseScriptError("List index out of bounds (" + std::to_string(index) + ")");
            return VarFromObject(item);
        },
        nullptr, true);
}

void Init(TatLibrary& lib) {
    BindListing(lib);
    TatClass* proxy = lib.BindClass("TFTPProxySettings", nullptr, TFTPProxySettings::StaticClass());
    net_bind::LifecycleHooks(proxy, false);
    Method(proxy, "Assign", [](TFTPProxySettings* self, TFTPProxySettings* source) {
        if (source) self->Assign(source);
    });

    TatClass* ftp = lib.BindClass("TcvFTPSend", nullptr, TcvFTPSend::StaticClass());
    // Made by the script, which frees it.
    Constructor<TcvFTPSend>(ftp);
    net_bind::LifecycleHooks(ftp);
    Method<&TcvFTPSend::ChangeDir>(ftp, "ChangeDir");
    Method<&TcvFTPSend::RetrieveCurrentDir>(ftp, "RetrieveCurrentDir");
    Method<&TcvFTPSend::MakeDir>(ftp, "MakeDir");
    Method<&TcvFTPSend::Login>(ftp, "Login");
    // The first argument has no effect; -1 stands for 300000 ms.
    Method(ftp, "Connect", [](TcvFTPSend* self, bool, int32_t timeout) { return self->Connect(timeout); });
    Method(ftp, "Disconnect", [](TcvFTPSend* self) { self->Disconnect(); });
    Property<&TcvFTPSend::Connected>(ftp, "Connected");
    Property<&TcvFTPSend::ProxySettings>(ftp, "ProxySettings");
    Property<&TcvFTPSend::UserName, &TcvFTPSend::SetUserName>(ftp, "UserName");
    Property<&TcvFTPSend::Password, &TcvFTPSend::SetPassword>(ftp, "Password");
    Property<&TcvFTPSend::Timeout, &TcvFTPSend::SetTimeout>(ftp, "Timeout");
    // Off by default: a password goes only over TLS unless the script says the server is a plain one.
    Property<&TcvFTPSend::PlainPassword, &TcvFTPSend::SetPlainPassword>(ftp, "PlainPassword");
    Property<&TcvFTPSend::ResultCode>(ftp, "ResultCode");
    Property<&TcvFTPSend::ResultText>(ftp, "ResultString");
    Field<&TcvFTPSend::CanResume>(ftp, "CanResume", false);
    Property<&TcvFTPSend::IsTLS>(ftp, "IsTLS");
    Property<&TcvFTPSend::FtpList>(ftp, "FtpList");
    // The transport's names of the same settings: the server, its port as text, passive data connections
    // and binary transfers.
    Property<&TcvFTPSend::Host, &TcvFTPSend::SetHost>(ftp, "TargetHost");
    ftp->BindProperty("TargetPort", [](TObject* o) { return Variant(std::to_string(static_cast<TcvFTPSend*>(o)->Port())); },
                      [](TObject* o, const Variant& v) { static_cast<TcvFTPSend*>(o)->SetPort(PortOf(v)); });
    Property<&TcvFTPSend::Passive, &TcvFTPSend::SetPassive>(ftp, "PassiveMode");
    ftp->BindProperty("BinaryMode", [](TObject* o) { return Variant(static_cast<TcvFTPSend*>(o)->TransferType() == ftBinary); },
                      [](TObject* o, const Variant& v) {
                          static_cast<TcvFTPSend*>(o)->SetTransferType(v.AsBoolean() ? ftBinary : ftASCII);
                      });
    script_gui::BindEvent<TatcvFTPSendDispatcher>(ftp, "OnStatus", &TcvFTPSend::OnStatus);
    script_gui::BindEvent<TatcvFTPSendDispatcher>(ftp, "OnWork", &TcvFTPSend::OnWork);
    BindEventType<TFTPStatusEvent, TatcvFTPSendDispatcher>(lib, "TFTPStatusEvent");
    BindEventType<TFTPWorkEvent, TatcvFTPSendDispatcher>(lib, "TFTPWorkEvent");

    EnumConstants(lib, {"ftASCII", "ftBinary"});
    EnumConstants(lib, {"fpmDirect", "fpmSite", "fpmUser", "fpmTransparent", "fpmOpen", "fpmUserNoLogin", "fpmUserEMail",
                        "fpmUserEMailID", "fpmUserEmailHost"});
    EnumConstants(lib, {"fsResolvingBegin", "fsResolvingEnd", "fsSocketCreate", "fsSocketClose", "fsBind", "fsConnect",
                        "fsCanRead", "fsCanWrite", "fsListen", "fsAccept", "fsReadCount", "fsWriteCount", "fsWait",
                        "fsError"});
    EnumConstants(lib, {"fwmRead", "fwmWrite"});
}

} // namespace cv_ftp_send_library

void RegisterCvFTPSendLibrary() {
    RegisterBindingLibrary("cvFTPSend", cv_ftp_send_library::Init);
}

} // namespace zf
