#pragma once
// TxomRegistry: the settings store of the program. A setting is a variant stored under a key path (relative
// to Software\<company>\<application code>, levels separated by "\") and a value name. Every instance works
// on the one global settings service (registry_service.h), under its lock, in the back end it holds:
//   xrtOperatingSystem  the registry accessor (TRegistry) below HKEY_CURRENT_USER; wide texts are kept as
//                       "~hex~" and the UTF-8 bytes in hexadecimal, floats and dates as 8 binary bytes
//   xrtElement          the service's element tree; a blank in a key or value name makes a level of its own
//                       ("My Key" is the level My holding the level Key); saved after each change (AutoSave)
//   xrtSQLite           the table cvValue of the settings file (registry_sqlite.h), through the calling
//                       thread's own connection and without the lock; a key or value name is always one
//                       level, whatever it holds ("A\B" too)
//
// Reads never fail for a missing key or value: they give the default.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/registry/registry_service.h"
#include "helpers/settings_access.h"
#include "platform/win32/registry.h"
#include "rtl/component.h"
#include "rtl/variant.h"

namespace zf {

class TStream;
class TStrings;
class TxomRegistrySQLite3Connection;

// What a binary value reads as where a variant is asked for.
inline constexpr char cBinaryID[] = "<binary>";

class TxomRegistry : public TxomSettingsStore {
    ZF_CLASS(TxomRegistry, TxomSettingsStore)
public:
    // Takes the global service, making it first when needed.
    explicit TxomRegistry(TComponent* owner = nullptr);
    // Over a service of the caller's (not owned; it must outlive the store).
    TxomRegistry(TComponent* owner, TxomRegistryService* service);

    TxomRegistryService* Service() const { return FService; }
    // --- published; all but AutoSave are the service's ---
    TxomRegistryType RegistryType() const;
    void SetRegistryType(TxomRegistryType value);
    std::string Company() const override;
    void SetCompany(const std::string& value) override;
    std::string ApplicationCode() const override;
    void SetApplicationCode(const std::string& value) override;
    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool value) { FAutoSave = value; }
    std::string FileName() const;
    void SetFileName(const std::string& value);
    int32_t UpdateCount() const { return FUpdateCount; }

    // The full path of a key or value in the current back end; both empty give the application's branch.
    std::string RegistryKey(const std::string& key, const std::string& name) const override;
    // Default for a missing key or value (and whenever nothing could be read).
    Variant Read(const std::string& key, const std::string& name, const Variant& defaultValue) override;
    void Write(const std::string& key, const std::string& name, const Variant& value) override;
    // The whole stream from position 0 as one binary value.
    void WriteStream(const std::string& key, const std::string& name, TStream* stream) override;
    // Appends the stored binary data to stream; whether any was found.
    bool ReadStream(const std::string& key, const std::string& name, TStream* stream) override;
    // Removes the sub-key (with its content) or the value name of key.
    void Delete(const std::string& key, const std::string& name) override;
    // Whether name is a sub-key or value of key; an empty name asks for key itself.
    bool KeyExists(const std::string& key, const std::string& name) override;
    // Add the names of key's sub-keys, respectively values (the accessor back end clears the list first).
    void EnumKeys(const std::string& key, TStrings* strings) override;
    void EnumValues(const std::string& key, TStrings* strings) override;
    // "name=text" for each value (in the element back end each child), replacing pairs of the same name.
    void EnumKeyValues(const std::string& key, TStrings* strings);
    // Replaces newName by oldName; nothing unless both are non-blank.
    void Rename(const std::string& key, const std::string& oldName, const std::string& newName) override;
    // Moves the company's branch, then sets Company; nothing for a blank name.
    void RenameCompany(const std::string& newCompany) override;
    // The application's branch to and from a file of the back end's own form (registry_backup.cpp): the
    // accessor's key save (written as ".reg", then moved to the name asked for), the branch element's XML,
    // or a copy of the whole SQLite settings file made by SQLite's online backup. False when nothing was
    // written or read back; a backup onto the SQLite settings file's own name (in any letter case) too.
    bool Backup(const std::string& fileName) override;
    bool Restore(const std::string& fileName) override;
    // The operating system's registry: the service's lock is held and one read transaction spans the run.
    bool BeginReads() override;
    void EndReads() override;

    virtual void SaveToFile();
    virtual void LoadFromFile();
    // Between them the element tree is saved once, at the outermost EndUpdate.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    void Loaded() override;

private:
    std::vector<std::string> Levels(const std::string& key, const std::string& name) const;
    TcvElement* FindElement(const std::string& key, const std::string& name, bool create);
    TRegistry* Accessor(uint32_t access) const;
    void Changed();
    // Runs a change under the service's lock on the store in use: the operating system's registry writes
    // through; the element tree is saved afterwards, outside the lock (Changed). The SQLite store takes none
    // and works on the calling thread's connection.
    void Change(const std::function<void()>& inRegistry, const std::function<void()>& inElement,
                const std::function<void(TxomRegistrySQLite3Connection*)>& inSQLite);
    // The names of the subkeys (keys) or of the values of key, added to strings.
    void EnumNames(const std::string& key, TStrings* strings, bool keys);

    TxomRegistryService* FService;
    bool FAutoSave = true;
    int32_t FUpdateCount = 0;
    // The outermost run of reads' transaction and the runs open; the holder of the service's lock's alone.
    std::unique_ptr<TRegistry::TReading> FReading;
    int FReadsDepth = 0;
};

// Reads any value as text through its own look-up below the accessor's root key.
// Makes TxomRegistry the store behind the settings-access routines (ReadFromRegistry and kin).
void InstallSettingsStore();

class TWideStringRegistry : public TRegistry {
public:
    using TRegistry::TRegistry;
    // Empty for a missing key or value.
    std::string ReadWideString(const std::string& key, const std::string& name);
};

} // namespace zf
