#pragma once
// TcvFTPSend: the program's FTP client. Connect and disconnect with a time-out, a login that raises on
// failure, explicit TLS whenever the server offers it (required for a password unless PlainPassword),
// uploads by STOR or APPE with restart, downloads with resume, directory operations and raw listings, and
// status and byte-count events. Protocol refusals are results (False, with ResultCode/ResultText); login
// and socket failures raise. One object, one thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/ftp_session.h"
#include "transfer/net/ftp_list.h"
#include "rtl/persistent.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"

namespace zf {

enum TFTPProxyMode {
    fpmDirect,
    fpmSite,
    fpmUser,
    fpmTransparent,
    fpmOpen,
    fpmUserNoLogin,
    fpmUserEMail,
    fpmUserEMailID,
    fpmUserEmailHost
};
ZF_ENUM_NAMES(TFTPProxyMode, "fpmDirect", "fpmSite", "fpmUser", "fpmTransparent", "fpmOpen", "fpmUserNoLogin",
              "fpmUserEMail", "fpmUserEMailID", "fpmUserEmailHost")

enum TFTPTransferType { ftASCII, ftBinary };
ZF_ENUM_NAMES(TFTPTransferType, "ftASCII", "ftBinary")

enum TFTPStatus {
    fsResolvingBegin,
    fsResolvingEnd,
    fsSocketCreate,
    fsSocketClose,
    fsBind,
    fsConnect,
    fsCanRead,
    fsCanWrite,
    fsListen,
    fsAccept,
    fsReadCount,
    fsWriteCount,
    fsWait,
    fsError
};
ZF_ENUM_NAMES(TFTPStatus, "fsResolvingBegin", "fsResolvingEnd", "fsSocketCreate", "fsSocketClose", "fsBind",
              "fsConnect", "fsCanRead", "fsCanWrite", "fsListen", "fsAccept", "fsReadCount", "fsWriteCount",
              "fsWait", "fsError")

enum TFTPWorkMode { fwmRead, fwmWrite };
ZF_ENUM_NAMES(TFTPWorkMode, "fwmRead", "fwmWrite")

using TFTPStatusEvent = std::function<void(TObject* Sender, TFTPStatus AStatus, const std::string& AStatusText)>;
using TFTPWorkEvent = std::function<void(TObject* Sender, TFTPWorkMode AWorkMode, int32_t AWorkCount)>;

ZF_DECLARE_EXCEPTION(EFTPError, Exception)

class TFTPProxySettings : public TPersistent {
    ZF_CLASS(TFTPProxySettings, TPersistent)
public:
    void Assign(TPersistent* source) override;

    const std::string& Host() const { return FHost; }
    void SetHost(const std::string& v) { FHost = v; }
    const std::string& Password() const { return FPassword; }
    void SetPassword(const std::string& v) { FPassword = v; }
    int Port() const { return FPort; }
    void SetPort(int v) { FPort = v; }
    TFTPProxyMode ProxyType() const { return FProxyType; }
    void SetProxyType(TFTPProxyMode v) { FProxyType = v; }
    const std::string& UserName() const { return FUserName; }
    void SetUserName(const std::string& v) { FUserName = v; }

private:
    std::string FHost, FPassword, FUserName;
    int FPort = 21;
    TFTPProxyMode FProxyType = fpmDirect;
};

class TcvFTPSend : public TPersistent {
    ZF_CLASS(TcvFTPSend, TPersistent)
public:
    TcvFTPSend();
    ~TcvFTPSend() override;

    virtual bool Login();
    // Upload core: Command ("STOR name"/"APPE name") sends Stream from Restart on.
    virtual bool StoreStream(const std::string& Command, TStream* Stream, int32_t Restart);
    virtual bool RetrieveStream(const std::string& FileName, TStream* Stream, bool Resume);
    virtual void DoStatus(TFTPStatus Status, const std::string& Text);
    virtual void DoWork(TFTPWorkMode Mode, int32_t Count);
    // Raises "FTP Error: <n>" CR LF "<description>" after a failure of the connection.
    virtual void CheckSocketError();
    virtual bool ChangeDir(const std::string& Directory);
    virtual std::string RetrieveCurrentDir();
    virtual void MakeDir(const std::string& Directory);
    // TimeOut in ms, -1 for 300000.
    virtual bool Connect(int TimeOut = -1);
    virtual bool Disconnect();

    void PutStream(TStream* Stream, const std::string& RemoteName, bool Append);
    bool GetStream(const std::string& RemoteName, TStream* Stream, bool Resume);
    bool ListDir(TStrings* Target, const std::string& Directory, bool Full);

    bool Connected() const { return FSession.Connected(); }
    bool Passive() const { return FSession.Passive; }
    void SetPassive(bool v) { FSession.Passive = v; }
    const std::string& Host() const { return FSession.Host; }
    void SetHost(const std::string& v) { FSession.Host = v; }
    int Port() const { return FSession.Port; }
    void SetPort(int v) { FSession.Port = v; }
    TFTPTransferType TransferType() const { return FSession.Binary ? ftBinary : ftASCII; }
    void SetTransferType(TFTPTransferType v) { FSession.Binary = v == ftBinary; }
    TFTPProxySettings* ProxySettings() { return FProxySettings.get(); }
    const std::string& UserName() const { return FSession.UserName; }
    void SetUserName(const std::string& v) { FSession.UserName = v; }
    const std::string& Password() const { return FSession.Password; }
    void SetPassword(const std::string& v) { FSession.Password = v; }
    int Timeout() const { return FSession.TimeoutMs; }
    void SetTimeout(int v) { FSession.TimeoutMs = v; }
    // Whether the server takes REST before a transfer (assumed until a REST is refused).
    bool CanResume = true;
    // Trust for servers with certificates of their own once they switch to TLS.
    std::string& CertCAFile() { return FSession.CertCAFile; }
    // Off: a login with a password fails on a server without TLS, before the password is sent.
    bool PlainPassword() const { return FSession.PlainPassword; }
    void SetPlainPassword(bool v) { FSession.PlainPassword = v; }
    // Whether the control connection runs over TLS.
    bool IsTLS() const { return FSession.IsTLS(); }
    // The last ListDir's lines and entries (emptied when it fails).
    TFTPList* FtpList() const { return FFtpList.get(); }
    int ResultCode() const { return FSession.ResultCode; }
    const std::string& ResultText() const { return FSession.ResultText; }

    int32_t Tag = 0;
    int32_t GetTag() const { return Tag; }
    void SetTag(int32_t v) { Tag = v; }
    TFTPStatusEvent OnStatus;
    TFTPWorkEvent OnWork;

private:
    // Absolute server path of a name given relative to the current folder.
    std::string AbsolutePath(const std::string& name) const;
    TFTPSession FSession;
    std::unique_ptr<TFTPProxySettings> FProxySettings;
    std::unique_ptr<TFTPList> FFtpList = std::make_unique<TFTPList>();
    std::string FCurrentDir = "/";
};

} // namespace zf
