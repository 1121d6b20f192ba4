#include "data/registry/registry_service.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include "data/registry/registry_sqlite.h"
#include "framework/element_tree.h"
#include "framework/named_lock.h"
#include "framework/safe_file.h"
#include "framework/thread_vars.h"
#include "framework/wide_file.h"
#include "framework/xom_thread.h"
#include "helpers/app_folders.h"
#include "platform/win32/registry.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TxomRegistryService) {
    c.Property("ApplicationCode", &TxomRegistryService::ApplicationCode,
               &TxomRegistryService::SetApplicationCode);
    c.Property("Company", &TxomRegistryService::Company, &TxomRegistryService::SetCompany);
    c.Property("RegistryType", &TxomRegistryService::RegistryType, &TxomRegistryService::SetRegistryType);
    c.Property("FileName", &TxomRegistryService::FileName, &TxomRegistryService::SetFileName).Kind(tkWString);
}

namespace {

constexpr char kRegistryDat[] = ".registry.dat";

std::string ReadProcFile(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::mutex gNoticeLock;
std::string gNotice;

// Renames File to the first free "File.damaged", "File.damaged-2", ... (never over another file), with its
// SQLite journal beside it; the new name, or "" when it could not be renamed.
std::string SetAside(const std::string& File) {
    for (int n = 1; n < 100; ++n) {
        std::string aside = File + ".damaged";
        if (n > 1) aside += '-' + std::to_string(n);
        if (::renameat2(AT_FDCWD, File.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            ::renameat2(AT_FDCWD, (File + "-wal").c_str(), AT_FDCWD, (aside + "-wal").c_str(),
                        RENAME_NOREPLACE);
            ::unlink((File + "-shm").c_str());
            return aside;
        }
        if (errno != EEXIST) break;
    }
    return "";
}

// Sets File aside and keeps the notice; false when it could not be set aside.
bool SetDamagedFileAside(const std::string& File, const std::string& Reason) {
    const std::string aside = SetAside(File);
    if (aside.empty()) return false;
    std::lock_guard guard(gNoticeLock);
    gNotice = Reason + "\nIt was kept as \"" + aside + "\"; the program starts with its built-in settings.";
    return true;
}

} // namespace

std::string TakeSettingsNotice() {
    std::lock_guard guard(gNoticeLock);
    return std::exchange(gNotice, std::string());
}

TRegistryCommandLine TRegistryCommandLine::FromProcess() {
    TRegistryCommandLine result;
    std::string exe(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    result.ProgramFile = n > 0 ? exe.substr(0, static_cast<size_t>(n)) : std::string();
    std::string cmdline = ReadProcFile("/proc/self/cmdline");
    size_t start = cmdline.find('\0'); // the program name is no parameter
    while (start != std::string::npos && start + 1 < cmdline.size()) {
        size_t end = cmdline.find('\0', start + 1);
        if (end == std::string::npos) end = cmdline.size();
        result.Params.push_back(cmdline.substr(start + 1, end - start - 1));
        start = end;
    }
    // A bare -regFile name lands in the company's own folder (honouring -a and portable use).
    result.AppDataDir = DefaultAppDataDir(result.Params);
    return result;
}

void GetRegistryFileName(const TRegistryCommandLine& commandLine, uint8_t& mode, std::string& fileName) {
    mode = 0;
    fileName.clear();
    const std::vector<std::string>& params = commandLine.Params;
    const std::string& program = commandLine.ProgramFile;
    for (const std::string& param : params) {
        if (SameText(param, "-portable") || SameText(param, "-usb")) {
            mode = 1;
            std::string folder =
                WideIncludeTrailingPathDelimiter(WideExtractFilePath(program) + "USB_AppData");
            fileName = folder + "xomRegistry.dat";
            WideForceDirectories(folder);
            break;
        }
    }
    // Every -regFile counts, so a usable path after a later one replaces the earlier choice.
    for (size_t i = 0; i < params.size(); ++i) {
        if (!SameText(params[i], "-regFile")) continue;
        mode = 1;
        if (i + 1 < params.size()) {
            std::string path = Trim(params[i + 1]);
            if (!path.empty() && WideExtractFilePath(path).empty() && !commandLine.AppDataDir.empty()) {
                // The data folder --help names, made on first use as -portable makes its own.
                WideForceDirectories(commandLine.AppDataDir);
                path = commandLine.AppDataDir + path;
            }
            if (WideFileExists(path)) {
                fileName = path;
            } else if (WideDirectoryExists(WideExtractFilePath(path))) {
                fileName = !WideExtractFileName(path).empty()
                               ? path
                               : WideIncludeTrailingPathDelimiter(WideExtractFilePath(path)) +
                                     WideChangeFileExt(WideExtractFileName(program), kRegistryDat);
            }
        }
        if (Trim(fileName).empty()) fileName = WideChangeFileExt(program, kRegistryDat);
    }
}

TxomRegistryService::TxomRegistryService() : TxomRegistryService(TRegistryCommandLine::FromProcess()) {}

TxomRegistryService::TxomRegistryService(const TRegistryCommandLine& commandLine) {
    ReadCommandLine(commandLine);
}

TxomRegistryService::TxomRegistryService(TxomRegistryType registryType, const std::string& fileName) {
    // The command line is still read (it may make the USB_AppData folder), then overridden.
    ReadCommandLine(TRegistryCommandLine::FromProcess());
    FCommandLineMode = static_cast<uint8_t>(registryType);
    FCommandLineFile = fileName;
}

void TxomRegistryService::ReadCommandLine(const TRegistryCommandLine& commandLine) {
    FCriticalSection = Create<TxomCriticalSection>("RegistryService.Critical");
    GetRegistryFileName(commandLine, FCommandLineMode, FCommandLineFile);
}

TxomRegistryService::~TxomRegistryService() {
    FreeAndNil(FCriticalSection);
}

void TxomRegistryService::AfterConstruction() {
    inherited::AfterConstruction();
    SetRegistryType(static_cast<TxomRegistryType>(FCommandLineMode));
    FFileName = FCommandLineFile;
    if (FRegistryType == xrtElement) LoadFromFile();
}

void TxomRegistryService::BeforeDestruction() {
    FreeStore();
    inherited::BeforeDestruction();
}

void TxomRegistryService::SetRegistryType(TxomRegistryType value) {
    // Held directly: Lock does nothing once the kind is xrtSQLite, and the old store must not go while
    // another thread still works on it.
    FCriticalSection->Acquire();
    try {
        FRegistryType = value;
        CreateStore();
    } catch (...) {
        FCriticalSection->Release();
        throw;
    }
    FCriticalSection->Release();
}

void TxomRegistryService::SetRegistryFile(const std::string& value) {
    TxomRegistryLock lock(this);
    FRegistryFile = value;
    if (FRegistryType == xrtOperatingSystem) CreateStore();
}

void TxomRegistryService::CreateStore() {
    TxomRegistryLock lock(this);
    FreeStore();
    switch (FRegistryType) {
    case xrtOperatingSystem:
        try {
            FRegistry = new TRegistry(KEY_ALL_ACCESS, FRegistryFile);
        } catch (const ERegistryFileDamaged& e) {
            if (!SetDamagedFileAside(FRegistryFile.empty() ? DefaultRegistryFileName() : FRegistryFile,
                                     e.Message()))
                throw;
            FRegistry = new TRegistry(KEY_ALL_ACCESS, FRegistryFile);
        }
        break;
    case xrtElement:
        FElement = Create<TcvElement>();
        FElement->SetName("xomRegistry");
        break;
    case xrtSQLite:
        break; // stores are made per thread
    }
}

void TxomRegistryService::FreeStore() {
    TxomRegistryLock lock(this);
    delete FRegistry;
    FRegistry = nullptr;
    FreeAndNil(FElement);
}

void TxomRegistryService::Lock() {
    if (FRegistryType != xrtSQLite) FCriticalSection->Acquire();
}

void TxomRegistryService::Unlock() {
    if (FRegistryType != xrtSQLite) FCriticalSection->Release();
}

std::string TxomRegistryService::SQLiteFileName() const {
    return FFileName.empty() ? FCommandLineFile : FFileName;
}

TxomRegistrySQLite* TxomRegistryService::GetStore() {
    InitXomThreadGlobals();
    TxomThreadVars* vars = ThreadVars();
    if (TxomThreadVar* entry = vars->Find(GetCurrentThreadID(), cRegistryStoreThreadVar)) {
        auto* store = As<TxomRegistrySQLite>(entry->Value());
        if (!store->Connection()) { // a store made with Create registers itself before it connects
            if (store->FileName().empty()) store->SetFileName(SQLiteFileName());
            store->Connect();
        }
        return store;
    }
    // Only this thread adds its own entry, so the store may connect outside the list's lock (connecting
    // takes the global database lock, which a thread may hold while it asks for a setting).
    auto store = Owned<TxomRegistrySQLite>(TxomRegistrySQLite::CreateForThread(nullptr));
    store->SetFileName(SQLiteFileName());
    store->Connect();
    vars->SetVar(store.get(), cRegistryStoreThreadVar, true);
    return store.release();
}

TxomRegistrySQLite3Connection* TxomRegistryService::GetStoreConnection() {
    return GetStore()->Connection();
}

void TxomRegistryService::LoadFromFile() {
    if (FRegistryType != xrtElement || !WideFileExists(FFileName)) return;
    TxomRegistryLock lock(this);
    try {
        auto model = MakeOwned<TcvElementModel>();
        model->Load(FFileName, false);
        if (model->Elements()->Count() > 0) {
            TcvElement* root = model->Elements()->Items(0);
            root->SetCollection(nullptr);
            FreeAndNil(FElement);
            FElement = root;
        }
    } catch (const Exception& e) {
        // An unreadable file leaves the tree as it was, and is kept for the user instead of saved over.
        SetDamagedFileAside(FFileName, "The settings file \"" + FFileName + "\" is damaged: " + e.Message());
    }
}

void TxomRegistryService::SaveToFile() {
    if (FRegistryType != xrtElement) return;
    TxomRegistryLock lock(this);
    auto model = MakeOwned<TcvElementModel>();
    FElement->SetCollection(model->Elements());
    try {
        WideForceDirectories(WideExtractFilePath(FFileName));
        // The settings hold sign-in tokens and passwords.
        SaveOwnerOnly(FFileName, [&] { model->Save(FFileName, false); });
    } catch (...) {
        FElement->SetCollection(nullptr);
        throw;
    }
    FElement->SetCollection(nullptr);
}

TxomRegistryLock::TxomRegistryLock(TxomRegistryService* service)
    : FService(service), FLocked(service->RegistryType() != xrtSQLite) {
    if (FLocked) FService->CriticalSection()->Acquire();
}

TxomRegistryLock::~TxomRegistryLock() {
    if (FLocked) FService->CriticalSection()->Release();
}

// --- the global service -------------------------------------------------------------------------

namespace {

std::mutex gServiceLock;
TxomRegistryService* gService = nullptr;

} // namespace

void InitRegistryService() {
    std::lock_guard guard(gServiceLock);
    if (!gService) gService = Create<TxomRegistryService>();
}

void InitRegistryService(const TRegistryCommandLine& commandLine) {
    std::lock_guard guard(gServiceLock);
    if (!gService) gService = Create<TxomRegistryService>(commandLine);
}

void DoneRegistryService() {
    std::lock_guard guard(gServiceLock);
    FreeAndNil(gService);
}

TxomRegistryService* RegistryService() {
    {
        std::lock_guard guard(gServiceLock);
        if (gService) return gService;
    }
    InitRegistryService();
    std::lock_guard guard(gServiceLock);
    return gService;
}

} // namespace zf
