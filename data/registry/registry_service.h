#pragma once
// TxomRegistryService: the one settings service of the process. It names the settings branch (Software,
// the company, the application code), knows which back end keeps the settings, holds the lock
// "RegistryService.Critical" and the back end's store: the registry accessor (TRegistry), the root of the
// element tree ("xomRegistry"), which it loads from and saves to its settings file, or for the SQLite
// settings file one store per thread (GetStore), which takes no lock.
//
// The back end is chosen from the command line when the service is made (GetRegistryFileName):
//   -portable, -usb       the element tree in USB_AppData/xomRegistry.dat beside the program
//   -regFile <path>       the element tree in that file (a later -regFile wins)
//   neither               the registry accessor (xrtOperatingSystem)
//
// Start-up calls InitRegistryService() explicitly (a static library drops self-registering objects), and
// DoneRegistryService() at the end; the first TxomRegistry makes the service itself when needed.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/enum_info.h"
#include "rtl/object.h"

namespace zf {

class TcvElement;
class TRegistry;
class TxomCriticalSection;
class TxomRegistrySQLite;
class TxomRegistrySQLite3Connection;

enum TxomRegistryType { xrtOperatingSystem, xrtElement, xrtSQLite };
ZF_ENUM_NAMES(TxomRegistryType, "xrtOperatingSystem", "xrtElement", "xrtSQLite")

// What the back-end choice reads of the program's start; tests pass their own.
struct TRegistryCommandLine {
    std::string ProgramFile;         // the program's full path
    std::vector<std::string> Params; // the parameters after the program name
    std::string AppDataDir;          // where a -regFile name without a folder goes (trailing "/")
    // This process: /proc/self/exe, /proc/self/cmdline and DefaultAppDataDir() of those parameters.
    static TRegistryCommandLine FromProcess();
};

// Mode 1 and the file when a switch asks for a settings file, else mode 0 and an empty name. Switches
// compare ignoring case; -portable/-usb makes the USB_AppData folder.
void GetRegistryFileName(const TRegistryCommandLine& commandLine, uint8_t& mode, std::string& fileName);

class TxomRegistryService : public TObject {
    ZF_CLASS(TxomRegistryService, TObject)
public:
    // Create: the back end from this process's command line, or from the one given.
    TxomRegistryService();
    explicit TxomRegistryService(const TRegistryCommandLine& commandLine);
    // CreateWithFile: the given kind and file override the command line's choice.
    TxomRegistryService(TxomRegistryType registryType, const std::string& fileName);
    ~TxomRegistryService() override;
    // Sets the kind from CommandLineMode, FileName from CommandLineFile and loads the element tree.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- published ---
    const std::string& ApplicationCode() const { return FApplicationCode; }
    void SetApplicationCode(const std::string& value) { FApplicationCode = value; }
    const std::string& Company() const { return FCompany; }
    void SetCompany(const std::string& value) { FCompany = value; }
    TxomRegistryType RegistryType() const { return FRegistryType; }
    // Drops the store and makes the one of the new kind (unsaved changes of the tree are lost). SQLite
    // stores already handed to threads stay with their threads.
    void SetRegistryType(TxomRegistryType value);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // The SQLite settings file: FileName, or CommandLineFile while that is empty.
    std::string SQLiteFileName() const;

    uint8_t CommandLineMode() const { return FCommandLineMode; }
    const std::string& CommandLineFile() const { return FCommandLineFile; }
    TxomCriticalSection* CriticalSection() const { return FCriticalSection; }
    // Only while the kind is xrtOperatingSystem, respectively xrtElement.
    TRegistry* Registry() const { return FRegistry; }
    TcvElement* Element() const { return FElement; }
    // The registry accessor's store file; empty (the default) is DefaultRegistryFileName(). A change makes
    // the accessor again.
    const std::string& RegistryFile() const { return FRegistryFile; }
    void SetRegistryFile(const std::string& value);

    virtual void CreateStore();
    virtual void FreeStore();
    // The lock; both do nothing for xrtSQLite, whose threads each have their own store.
    void Lock();
    void Unlock();
    // The calling thread's SQLite store, made and connected on SQLiteFileName() at the thread's first call
    // and kept in the thread-variable list (kind 300) as owned, so it dies with the thread's entries.
    // Connection errors pass on and leave no store.
    TxomRegistrySQLite* GetStore();
    // Its connection, on which the registry's SQLite operations run.
    TxomRegistrySQLite3Connection* GetStoreConnection();
    // Element back end only. A missing file leaves the tree as it is, an unreadable one is set aside;
    // save errors pass on.
    virtual void LoadFromFile();
    virtual void SaveToFile();

private:
    void ReadCommandLine(const TRegistryCommandLine& commandLine);

    std::string FApplicationCode = "XOMApplication";
    std::string FCompany = "Corvanta";
    TxomCriticalSection* FCriticalSection = nullptr;
    TxomRegistryType FRegistryType = xrtOperatingSystem;
    uint8_t FCommandLineMode = 0;
    std::string FCommandLineFile;
    TRegistry* FRegistry = nullptr;
    TcvElement* FElement = nullptr;
    std::string FFileName;
    std::string FRegistryFile;
};

// Holds the service's lock for a scope (none for xrtSQLite). It leaves the lock when it took it, also when
// the kind changed meanwhile.
class TxomRegistryLock {
public:
    explicit TxomRegistryLock(TxomRegistryService* service);
    ~TxomRegistryLock();
    TxomRegistryLock(const TxomRegistryLock&) = delete;
    TxomRegistryLock& operator=(const TxomRegistryLock&) = delete;

private:
    TxomRegistryService* FService;
    bool FLocked;
};

// A settings file that is no settings store (ERegistryFileDamaged, or an element file that does not read)
// is renamed to "NAME.damaged" (or "NAME.damaged-2", ...) and the service starts on built-in settings.
// The text that tells the user so, once: empty afterwards, and while nothing was set aside.
std::string TakeSettingsNotice();

// Makes the global service (from this process's command line, or the one given) unless it exists.
void InitRegistryService();
void InitRegistryService(const TRegistryCommandLine& commandLine);
// Frees the global service, if any.
void DoneRegistryService();
// The global service, made by InitRegistryService() when missing.
TxomRegistryService* RegistryService();

} // namespace zf
