#include "transfer/net/ftp_client.h"

#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TFTPProxySettings) {
    c.Property("Host", &TFTPProxySettings::Host, &TFTPProxySettings::SetHost);
    c.Property("Password", &TFTPProxySettings::Password, &TFTPProxySettings::SetPassword);
    c.Property("Port", &TFTPProxySettings::Port, &TFTPProxySettings::SetPort).Default(21);
    c.Property("ProxyType", &TFTPProxySettings::ProxyType, &TFTPProxySettings::SetProxyType).Default(fpmDirect);
    c.Property("UserName", &TFTPProxySettings::UserName, &TFTPProxySettings::SetUserName);
}

ZF_PUBLISHED(TcvFTPSend) {
    using T = TcvFTPSend;
    c.Property("Passive", &T::Passive, &T::SetPassive);
    c.Property("Host", &T::Host, &T::SetHost);
    c.Property("Port", &T::Port, &T::SetPort);
    c.Property("TransferType", &T::TransferType, &T::SetTransferType);
    c.Property("Tag", &T::GetTag, &T::SetTag).Default(0);
}

void TFTPProxySettings::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TFTPProxySettings*>(source)) {
        FHost = other->FHost;
        FPassword = other->FPassword;
        FPort = other->FPort;
        FProxyType = other->FProxyType;
        FUserName = other->FUserName;
        return;
    }
    TPersistent::Assign(source);
}

TcvFTPSend::TcvFTPSend() : FProxySettings(std::make_unique<TFTPProxySettings>()) {
    FSession.OnMonitor = [this](bool writing, int64_t count) {
        DoWork(writing ? fwmWrite : fwmRead, static_cast<int32_t>(count));
    };
    FSession.OnError = [this](const std::string& text) { DoStatus(fsError, text); };
}

TcvFTPSend::~TcvFTPSend() = default;

void TcvFTPSend::CheckSocketError() {
    if (FSession.ErrorCode != 0)
        throw EFTPError("FTP Error: " + std::to_string(FSession.ErrorCode) + "\r\n" + FSession.ErrorText);
}

bool TcvFTPSend::Login() {
    // The transport has no firewall login sequences: going direct would silently bypass the proxy the
    // user asked for, so a proxy fails the login instead.
    if (FProxySettings->ProxyType() != fpmDirect)
        throw EFTPError("FTP Error: 0\r\nFTP proxy logins are not supported");
    bool ok = FSession.Login();
    CheckSocketError();
    if (!ok) throw EFTPError("FTP Login failed. Please verify your username and password");
    CanResume = true;
    FSession.Folder.clear();
    FCurrentDir = RetrieveCurrentDir();
    FSession.Folder = FCurrentDir;
    DoStatus(fsConnect, Host());
    return ok;
}

bool TcvFTPSend::Connect(int TimeOut) {
    SetTimeout(TimeOut == -1 ? 300000 : TimeOut);
    return Login();
}

bool TcvFTPSend::Disconnect() {
    bool was = Connected();
    FSession.Logout();
    DoStatus(fsSocketClose, "");
    return was;
}

void TcvFTPSend::DoStatus(TFTPStatus Status, const std::string& Text) {
    if (OnStatus) OnStatus(this, Status, Text);
}

void TcvFTPSend::DoWork(TFTPWorkMode Mode, int32_t Count) {
    if (OnWork) OnWork(this, Mode, Count);
}

std::string TcvFTPSend::AbsolutePath(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    std::string dir = FCurrentDir;
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + name;
}

bool TcvFTPSend::ChangeDir(const std::string& Directory) {
    if (!FSession.Command("CWD " + Directory)) return false;
    // The server names the folder it entered (".." and links resolved).
    FSession.Folder = AbsolutePath(Directory);
    FCurrentDir = RetrieveCurrentDir();
    FSession.Folder = FCurrentDir;
    return true;
}

std::string TcvFTPSend::RetrieveCurrentDir() {
    // 257 "<dir>" text; doubled quotes inside stand for one.
    if (!FSession.Command("PWD")) return FCurrentDir;
    const std::string& t = FSession.ResultText;
    size_t open = t.find('"');
    if (open == std::string::npos) return FCurrentDir;
    std::string dir;
    for (size_t i = open + 1; i < t.size(); ++i) {
        if (t[i] == '"') {
            if (i + 1 < t.size() && t[i + 1] == '"') {
                dir += '"';
                ++i;
                continue;
            }
            return dir;
        }
        dir += t[i];
    }
    return FCurrentDir;
}

void TcvFTPSend::MakeDir(const std::string& Directory) { FSession.Command("MKD " + Directory); }

bool TcvFTPSend::StoreStream(const std::string& Command, TStream* Stream, int32_t Restart) {
    size_t space = Command.find(' ');
    std::string verb = Command.substr(0, space);
    std::string name = space == std::string::npos ? "" : Command.substr(space + 1);
    int64_t size = Stream->Size();
    if (!CanResume) Restart = 0;
    if (size > 0 && Restart == size) return true;  // the remote copy is already complete
    if (Restart > size || Restart < 0) Restart = 0;
    Stream->Seek(Restart, soBeginning);
    // A restart continues the remote file where it ends, which the transport does by appending.
    bool append = SameText(verb, "APPE") || Restart > 0;
    bool ok = FSession.Store(AbsolutePath(name), Stream, append, "ALLO " + std::to_string(size - Restart));
    CheckSocketError();
    return ok;
}

bool TcvFTPSend::RetrieveStream(const std::string& FileName, TStream* Stream, bool Resume) {
    if (FileName.empty()) return false;
    Resume = Resume && CanResume;
    int64_t offset = 0;
    if (Resume) {
        offset = Stream->Size();
        Stream->Seek(0, soEnd);
    } else if (Stream->Size() > 0) {
        Stream->SetSize(0);
        Stream->Seek(0, soBeginning);
    }
    bool ok = FSession.Retrieve(AbsolutePath(FileName), Stream, offset);
    if (!ok && FSession.ResultCode >= 500 && offset > 0) CanResume = false;
    CheckSocketError();
    if (ok) Stream->Seek(0, soBeginning);
    return ok;
}

void TcvFTPSend::PutStream(TStream* Stream, const std::string& RemoteName, bool Append) {
    StoreStream((Append ? "APPE " : "STOR ") + RemoteName, Stream, 0);
}

bool TcvFTPSend::GetStream(const std::string& RemoteName, TStream* Stream, bool Resume) {
    return RetrieveStream(RemoteName, Stream, Resume);
}

bool TcvFTPSend::ListDir(TStrings* Target, const std::string& Directory, bool Full) {
    std::string listing;
    bool ok = FSession.List(Directory, Full, listing);
    FFtpList->Clear();
    if (!ok) return false;
    FFtpList->Lines()->SetText(listing);
    FFtpList->ParseLines(Full);
    if (Target)
        for (int i = 0; i < FFtpList->Lines()->Count(); ++i) Target->Add(FFtpList->Lines()->Strings(i));
    return true;
}

} // namespace zf
