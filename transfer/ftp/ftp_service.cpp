#include "transfer/ftp/ftp_service.h"

#include <cstring>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/hashes.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

TcvFTPFileService* FTPFileService = nullptr;

namespace {

std::string Slashes(const std::string& s) { return StringReplace(s, "\\", "/", TReplaceFlags{rfReplaceAll}); }

// A folder without its trailing "/" (the root stays "/").
std::string Normalised(const std::string& folder) {
    std::string f = Slashes(folder);
    if (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}

std::string ChecksumSideName(const std::string& name) { return WideChangeFileExt(name, ".cvchecksum"); }

// The side file's content: the checksum and a line break.
void WriteChecksumText(TStream* source, TStream* target) {
    TStringList lines;
    lines.SetText(ChecksumForStream(source));
    const std::string text = lines.Text();
    target->Write(text.data(), static_cast<int64_t>(text.size()));
    target->Seek(0, soBeginning);
}

std::string TextProp(TcvElement* e, const char* name) { return VarToStr(e->GetProp(name)); }
int32_t IntProp(TcvElement* e, const char* name) {
    const Variant v = e->GetProp(name);
    return VarIsEmpty(v) || VarIsNull(v) ? 0 : v.AsInteger();
}
bool BoolProp(TcvElement* e, const char* name) {
    const Variant v = e->GetProp(name);
    return VarIsEmpty(v) || VarIsNull(v) ? false : v.AsBoolean();
}

} // namespace

// --- the service ----------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvFTPFileService)

void TcvFTPFileService::AfterConstruction() {
    TxomThreadService::AfterConstruction();
    SetTitle(TranslateText("FTP Transfer Service"));
    SetMaxThreads(InstalledProcessors());
    SetListenToRequests(true);
}

TObject* TcvFTPFileService::AcceptsObject(TObject* obj) {
    return dynamic_cast<TcvFTPFileHandler*>(obj) ? obj : nullptr;
}

void TcvFTPFileService::FillFileItem(TFTPProfile* profile, TcvFTPFileItem& item) {
    Lock();
    item = TcvFTPFileItem{};
    if (profile) {
        item.HostName = profile->FTPHost();
        item.HostPort = profile->FTPPort();
        item.UserName = profile->FTPUser();
        item.Password = profile->FTPPassword();
        item.ProxyHost = profile->FTPProxyHost();
        item.ProxyPort = profile->FTPProxyPort();
        item.ProxyUserName = profile->FTPProxyUserName();
        item.ProxyPassword = profile->FTPProxyPassword();
        item.ProxyType = profile->FTPProxyHost().empty() ? fpmDirect : fpmOpen;
        item.PassiveFTP = profile->FTPPassive();
        item.PlainPassword = profile->FTPPlainPassword();
        item.OverwriteType = profile->FTPOverwriteType();
        item.TargetFolder = profile->FTPTarget();
    }
    Unlock();
}

void TcvFTPFileService::QueueFile(const TcvFTPFileItem& source) {
    TcvFTPFileItem item = source;
    if (item.HostName.empty()) throw Exception(TranslateText("No host name specified for the FTP service"));
    if (!WideFileExists(item.FileName))
        throw Exception(Format(TranslateText("File %s does not exist"), {item.FileName}));
    item.TargetFolder = Slashes(item.TargetFolder);
    if (item.TargetFolder.empty() || item.TargetFolder.back() != '/') item.TargetFolder += '/';
    if (Trim(item.UserName).empty()) item.UserName = "anonymous";
    if (Trim(item.TargetFileName).empty()) item.TargetFileName = WideExtractFileName(item.FileName);

    auto* data = Create<TcvElement>(nullptr);
    data->SetProp("HostName", Variant(item.HostName));
    data->SetProp("HostPort", Variant(item.HostPort));
    data->SetProp("UserName", Variant(item.UserName));
    data->SetProp("Password", Variant(item.Password));
    data->SetProp("ProxyType", Variant(static_cast<int32_t>(item.ProxyType)));
    data->SetProp("ProxyHost", Variant(item.ProxyHost));
    data->SetProp("ProxyPort", Variant(item.ProxyPort));
    data->SetProp("ProxyUserName", Variant(item.ProxyUserName));
    data->SetProp("ProxyPassword", Variant(item.ProxyPassword));
    data->SetProp("TransferType", Variant(static_cast<int32_t>(item.TransferType)));
    data->SetProp("OverwriteType", Variant(static_cast<int32_t>(item.OverwriteType)));
    data->SetProp("PassiveFTP", Variant(item.PassiveFTP));
    data->SetProp("PlainPassword", Variant(item.PlainPassword));
    data->SetProp("CertCAFile", Variant(item.CertCAFile));
    data->SetProp("FileName", Variant(item.FileName));
    data->SetProp("TargetFolder", Variant(item.TargetFolder));
    data->SetProp("TargetFileName", Variant(item.TargetFileName));
    data->SetProp("DeleteAfter", Variant(item.DeleteAfter));
    QueueElement(data, TcvFTPFileHandler::StaticClass(), item.HostName, true, false, true);
}

void InitFTPFileService() {
    if (FTPFileService) return;
    FTPFileService = Create<TcvFTPFileService>(nullptr);
    const Variant count = ReadFromRegistry("FTP", "FTPThreadCount", Variant(FTPFileService->ThreadCount()));
    FTPFileService->SetMaxThreads(count.AsInteger());
}

void DoneFTPFileService() { FreeAndNil(FTPFileService); }

// --- the handler ----------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvFTPFileHandler)

TcvFTPFileHandler::TcvFTPFileHandler()
    : FClient(std::make_unique<TcvFTPSend>()), FFailedFolders(std::make_unique<TStringList>()) {
    FClient->SetTimeout(1500);
    FClient->OnStatus = [](TObject*, TFTPStatus, const std::string&) {};
    FClient->OnWork = [this](TObject*, TFTPWorkMode mode, int32_t count) { ClientWork(mode, count); };
    FFailedFolders->SetCaseSensitive(false);
}

TcvFTPFileHandler::~TcvFTPFileHandler() = default;

void TcvFTPFileHandler::ClientWork(TFTPWorkMode mode, int32_t count) {
    if (mode != fwmWrite) return;
    FPosition = count;
    if (!Thread() || !Thread()->Item()) return;
    const int32_t percent =
        FSize == 0 ? -1 : static_cast<int32_t>((static_cast<int64_t>(count) * 100 + FSize / 2) / FSize);
    if (percent != FLastPercent) {
        Thread()->Item()->UpdatePosition(static_cast<float>(percent));
        FLastPercent = percent;
    }
}

void TcvFTPFileHandler::SetCurrentFolder(const std::string& path) {
    std::string p = Slashes(path);
    if (p.empty() || p.back() != '/') p += '/';
    FCurrentFolder = StringReplace(p, "//", "/", TReplaceFlags{rfReplaceAll});
}

void TcvFTPFileHandler::ChangeToFolder(std::string folder) {
    folder = Normalised(folder);
    if (SameText(folder + "/", FCurrentFolder)) return;
    FClient->ChangeDir(folder);
    FClient->SetTransferType(ftASCII);
    SetCurrentFolder(FClient->RetrieveCurrentDir());
}

bool TcvFTPFileHandler::FolderExists(std::string folder) {
    folder = Normalised(folder);
    if (SameText(folder + "/", FCurrentFolder)) return true;
    bool exists = false;
    try {
        exists = FClient->ChangeDir(folder);
    } catch (...) {
        FClient->ChangeDir(FCurrentFolder);
        throw;
    }
    FClient->ChangeDir(FCurrentFolder);
    return exists;
}

bool TcvFTPFileHandler::RemoteFileExists(const std::string& name) {
    TStringList list;
    try {
        FClient->ListDir(&list, name, false);
    } catch (...) {
    }
    return list.Count() > 0;
}

bool TcvFTPFileHandler::CreateFolders(std::string folder) {
    folder = Slashes(folder);
    const std::string start = FCurrentFolder;
    bool ok = true;
    try {
        // Below the current folder the walk starts there.
        if (!FCurrentFolder.empty() && UpperCase(folder).rfind(UpperCase(FCurrentFolder), 0) == 0)
            folder = folder.substr(FCurrentFolder.size());
        TStringList parts;
        size_t from = 0;
        for (;;) {
            size_t slash = folder.find('/', from);
            parts.Add(folder.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        for (int i = 0; i + 1 < parts.Count(); ++i) {
            std::string part = parts.Strings(i);
            if (part.empty() && i == 0) part = "/";
            if (part.empty()) continue;
            if (FolderExists(part)) {
                ChangeToFolder(part);
                continue;
            }
            if (FFailedFolders->IndexOf(part) < 0) {
                try {
                    FClient->MakeDir(part);
                } catch (...) {
                    FFailedFolders->Add(part);
                }
            }
            const std::string before = FCurrentFolder;
            ChangeToFolder(part);
            if (SameText(before, FCurrentFolder)) break;  // the new folder could not be entered
        }
    } catch (...) {
        ok = false;
    }
    ChangeToFolder(start);
    return ok;
}

bool TcvFTPFileHandler::ConnectClient(TcvElement* e) {
    TFTPProxySettings* proxy = FClient->ProxySettings();
    const bool same = FClient->Connected() && SameText(FClient->UserName(), TextProp(e, "UserName")) &&
                      SameText(FClient->Password(), TextProp(e, "Password")) &&
                      SameText(FClient->Host(), TextProp(e, "HostName")) &&
                      FClient->Port() == IntProp(e, "HostPort") &&
                      static_cast<int32_t>(proxy->ProxyType()) == IntProp(e, "ProxyType") &&
                      SameText(proxy->Host(), TextProp(e, "ProxyHost")) &&
                      SameText(proxy->UserName(), TextProp(e, "ProxyUserName")) &&
                      SameText(proxy->Password(), TextProp(e, "ProxyPassword")) &&
                      proxy->Port() == IntProp(e, "ProxyPort") && FClient->Passive() == BoolProp(e, "PassiveFTP") &&
                      FClient->PlainPassword() == BoolProp(e, "PlainPassword") &&
                      FClient->CertCAFile() == TextProp(e, "CertCAFile");
    if (!same) {
        if (FClient->Connected()) FClient->Disconnect();
        FClient->SetUserName(TextProp(e, "UserName"));
        FClient->SetPassword(TextProp(e, "Password"));
        FClient->SetHost(TextProp(e, "HostName"));
        FClient->SetPort(IntProp(e, "HostPort"));
        proxy->SetProxyType(static_cast<TFTPProxyMode>(IntProp(e, "ProxyType")));
        proxy->SetHost(TextProp(e, "ProxyHost"));
        proxy->SetUserName(TextProp(e, "ProxyUserName"));
        proxy->SetPassword(TextProp(e, "ProxyPassword"));
        proxy->SetPort(IntProp(e, "ProxyPort"));
        FClient->SetPassive(BoolProp(e, "PassiveFTP"));
        FClient->SetPlainPassword(BoolProp(e, "PlainPassword"));
        FClient->CertCAFile() = TextProp(e, "CertCAFile");
        FClient->Connect(-1);
    }
    const bool connected = FClient->Connected();
    if (connected) SetCurrentFolder(FClient->RetrieveCurrentDir());
    return connected;
}

bool TcvFTPFileHandler::UploadStream(int transferType, TStream* stream, TcvFTPFileItemOverwrite overwrite,
                                     const std::string& targetFileName, const std::string& targetFolder,
                                     const std::string& fileName) {
    FUploadFileName = fileName;
    FTimedOut = false;
    const std::string remembered = FCurrentFolder;
    FSize = static_cast<int32_t>(stream->Size());
    FPosition = 0;
    FLastPercent = 0;
    bool result = false;
    bool normalEnd = false;
    struct Finally {
        TcvFTPFileHandler* h;
        const std::string& folder;
        bool& normal;
        ~Finally() {
            try {
                if (h->FTimedOut)
                    h->FClient->Disconnect();
                else
                    h->ChangeToFolder(folder);
                if (normal && h->Thread() && h->Thread()->Item()) h->Thread()->Item()->UpdatePosition(0);
            } catch (...) {
            }
        }
    } finally{this, remembered, normalEnd};

    if (!FolderExists(targetFolder)) CreateFolders(targetFolder);
    ChangeToFolder(targetFolder);
    if (overwrite == fioChecksum && ChecksumUnchanged(stream, targetFileName)) return false;
    if (overwrite == fioNever && RemoteFileExists(targetFileName)) return false;
    if (transferType == 0) FClient->SetTransferType(ftBinary);
    if (transferType == 1) FClient->SetTransferType(ftASCII);
    try {
        FClient->PutStream(stream, targetFileName, overwrite == fioAppend);
        result = true;
    } catch (const Exception& e) {
        if (!SameText(e.Message(), "Read Timeout")) throw;
        FTimedOut = true;
        result = true;
    }
    normalEnd = true;
    return result;
}

bool TcvFTPFileHandler::UploadFile(int transferType, const std::string& fileName, TcvFTPFileItemOverwrite overwrite,
                                   const std::string& targetFileName, const std::string& targetFolder) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    return UploadStream(transferType, &file, overwrite, targetFileName, targetFolder, fileName);
}

bool TcvFTPFileHandler::ChecksumUnchanged(TStream* stream, const std::string& targetFileName) {
    try {
        const std::string side = ChecksumSideName(targetFileName);
        if (!RemoteFileExists(side) || !RemoteFileExists(targetFileName)) return false;
        TMemoryStream local, remote;
        stream->Seek(0, soBeginning);
        WriteChecksumText(stream, &local);
        stream->Seek(0, soBeginning);
        if (!FClient->GetStream(side, &remote, false)) return false;
        return local.Size() > 0 && local.Size() == remote.Size() &&
               std::memcmp(local.Memory(), remote.Memory(), static_cast<size_t>(local.Size())) == 0;
    } catch (...) {
        return false;
    }
}

void TcvFTPFileHandler::UploadChecksum(int transferType, const std::string& fileName,
                                       TcvFTPFileItemOverwrite /*overwrite*/, const std::string& targetFileName,
                                       const std::string& targetFolder) {
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        TMemoryStream text;
        WriteChecksumText(&file, &text);
        UploadStream(transferType, &text, fioAlways, ChecksumSideName(targetFileName), targetFolder,
                     ChecksumSideName(fileName));
    } catch (...) {
    }
}

void TcvFTPFileHandler::Execute(TxomThreadDataObject* element) {
    TxomThreadItemHandler::Execute(element);
    FTimedOut = false;
    TcvElement* e = element ? element->DataElement() : nullptr;
    if (!e) return;
    const std::string fileName = TextProp(e, "FileName");
    const std::string targetFolder = TextProp(e, "TargetFolder");
    const std::string targetFileName = TextProp(e, "TargetFileName");
    const int transferType = IntProp(e, "TransferType");
    const auto overwrite = static_cast<TcvFTPFileItemOverwrite>(IntProp(e, "OverwriteType"));
    if (!WideFileExists(fileName) || !ConnectClient(e) ||
        !UploadFile(transferType, fileName, overwrite, targetFileName, targetFolder))
        return;
    if (overwrite == fioChecksum && ConnectClient(e))
        UploadChecksum(transferType, fileName, overwrite, targetFileName, targetFolder);
    if (BoolProp(e, "DeleteAfter")) WideDeleteFile(fileName);
}

} // namespace zf
