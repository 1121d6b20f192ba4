#pragma once
// TcvFTPFileService uploads files to FTP servers in the background: one queue per server, one handler per
// job with its own FTP client that connects, finds or makes the target folder, applies the overwrite rule,
// uploads, writes a checksum side file when the rule asks for it, reports progress and may delete the
// local file. Passwords travel in the job elements in memory only.

#include <memory>
#include <string>

#include "framework/service_worker.h"
#include "framework/thread_service.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/net/ftp_client.h"

namespace zf {

class TcvElement;
class TStringList;

struct TcvFTPFileItem {
    std::string HostName;
    int32_t HostPort = 21;
    std::string UserName;
    std::string Password;
    std::string ProxyHost;
    int32_t ProxyPort = 0;
    std::string ProxyUserName;
    std::string ProxyPassword;
    uint8_t ProxyType = fpmDirect;
    bool PassiveFTP = true;
    // The password may go without TLS (the profile's FTPPlainPassword).
    bool PlainPassword = false;
    // Certificates trusted besides the system's, for a server with a certificate of its own.
    std::string CertCAFile;
    std::string FileName;
    std::string TargetFolder;
    std::string TargetFileName;
    bool DeleteAfter = false;
    uint8_t TransferType = 0;  // 0 binary, 1 text
    TcvFTPFileItemOverwrite OverwriteType = fioAlways;
};

class TcvFTPFileService : public TxomThreadService {
    ZF_CLASS(TcvFTPFileService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
    void AfterConstruction() override;
    TObject* AcceptsObject(TObject* obj) override;
    // Item reset to its defaults, then filled from the profile when one is given.
    virtual void FillFileItem(TFTPProfile* profile, TcvFTPFileItem& item);
    // Checks and completes a copy of the item and queues it under the host's name; raises on an empty host
    // or a missing local file (nothing queued then).
    void QueueFile(const TcvFTPFileItem& item);
};

class TcvFTPFileHandler : public TxomThreadItemHandler {
    ZF_CLASS(TcvFTPFileHandler, TxomThreadItemHandler)
public:
    TcvFTPFileHandler();
    ~TcvFTPFileHandler() override;

    void Execute(TxomThreadDataObject* element) override;
    virtual void UploadChecksum(int transferType, const std::string& fileName, TcvFTPFileItemOverwrite overwrite,
                                const std::string& targetFileName, const std::string& targetFolder);
    virtual bool ChecksumUnchanged(TStream* stream, const std::string& targetFileName);
    virtual bool ConnectClient(TcvElement* element);
    virtual bool UploadStream(int transferType, TStream* stream, TcvFTPFileItemOverwrite overwrite,
                              const std::string& targetFileName, const std::string& targetFolder,
                              const std::string& fileName);
    virtual bool UploadFile(int transferType, const std::string& fileName, TcvFTPFileItemOverwrite overwrite,
                            const std::string& targetFileName, const std::string& targetFolder);

    void ChangeToFolder(std::string folder);
    bool FolderExists(std::string folder);
    bool RemoteFileExists(const std::string& name);
    bool CreateFolders(std::string folder);
    void SetCurrentFolder(const std::string& path);

    TcvFTPSend* Client() const { return FClient.get(); }
    const std::string& CurrentFolder() const { return FCurrentFolder; }
    bool TimedOut() const { return FTimedOut; }

private:
    void ClientWork(TFTPWorkMode mode, int32_t count);
    std::unique_ptr<TcvFTPSend> FClient;
    std::string FCurrentFolder;
    std::unique_ptr<TStringList> FFailedFolders;
    int32_t FSize = 0, FPosition = 0, FLastPercent = 0;
    std::string FUploadFileName;
    bool FTimedOut = false;
};

// The global service, made at start-up (its thread count from "FTP"/"FTPThreadCount") and freed at the end.
extern TcvFTPFileService* FTPFileService;
void InitFTPFileService();
void DoneFTPFileService();

} // namespace zf
