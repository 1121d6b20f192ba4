#pragma once
// The one door through which the program reads and writes its settings: each routine takes a relative key
// path (a section such as "Defaults", or sections joined by backslashes, "WebUpdate\Proxy") and a value
// name and forwards them unchanged to the shared settings store XOMReg, which places them under the
// company and the application code.
//
// The store (TxomRegistry) belongs to the settings registry, which sits above this library. It derives
// from TxomSettingsStore and hands this library a factory at start (SetSettingsStoreFactory); the store is
// created from it on first use. Until a factory is installed there is no store: reads give the caller's
// default (false, "" or an empty list), writes do nothing.
//
// The routines take no lock of their own; every store operation runs under the settings service's lock.
// Exceptions raised by the store reach the caller unchanged.

#include <functional>
#include <string>
#include <vector>

#include "rtl/component.h"
#include "rtl/variant.h"

namespace zf {

class TStream;
class TStrings;

// What the routines need of a settings store. Keys are relative to the application's own key; the
// company and the application code are the settings service's, shared by every store of the process.
class TxomSettingsStore : public TComponent {
    ZF_CLASS(TxomSettingsStore, TComponent)
public:
    using TComponent::TComponent;

    // defaultValue when the key or the value is missing or the value reads as empty.
    virtual Variant Read(const std::string& key, const std::string& name, const Variant& defaultValue) = 0;
    // Creates the key when it is missing.
    virtual void Write(const std::string& key, const std::string& name, const Variant& value) = 0;
    // True when a binary value was found and copied into stream.
    virtual bool ReadStream(const std::string& key, const std::string& name, TStream* stream) = 0;
    // Stores the stream's whole content as a binary value.
    virtual void WriteStream(const std::string& key, const std::string& name, TStream* stream) = 0;
    // The sub-key name of key when there is one, else the value name; nothing when neither exists.
    virtual void Delete(const std::string& key, const std::string& name) = 0;
    // Whether name exists under key as a sub-key or a value; false when key is missing.
    virtual bool KeyExists(const std::string& key, const std::string& name) = 0;
    virtual void EnumKeys(const std::string& key, TStrings* list) = 0;
    virtual void EnumValues(const std::string& key, TStrings* list) = 0;
    // An existing sub-key or value newName goes first; then the sub-key or value oldName takes its name.
    virtual void Rename(const std::string& key, const std::string& oldName, const std::string& newName) = 0;
    // All settings of the application to, respectively from, a file.
    virtual bool Backup(const std::string& fileName) = 0;
    virtual bool Restore(const std::string& fileName) = 0;
    // The full path of key and name (either may be empty) under the company and the application code.
    virtual std::string RegistryKey(const std::string& key, const std::string& name) const = 0;
    // Moves all settings of the application to newName's key and makes newName the company; a blank
    // newName does nothing.
    virtual void RenameCompany(const std::string& newName) = 0;

    virtual std::string Company() const = 0;
    virtual void SetCompany(const std::string& value) = 0;
    virtual std::string ApplicationCode() const = 0;
    virtual void SetApplicationCode(const std::string& value) = 0;

    // A run of reads of the calling thread that may share one look at the store (TSettingsReads): True
    // when the store took it, and EndReads then ends it. Stores without such a look take none.
    virtual bool BeginReads() { return false; }
    virtual void EndReads() {}
};

// While one lives, the settings reads of its thread see one state of the store and pay the store's
// look-up of the file once, where each read alone takes its own. Only reads may run inside; the other
// threads' settings calls wait for its end, so it spans a few reads, never a wait or a call out.
class TSettingsReads {
public:
    TSettingsReads();
    ~TSettingsReads();
    TSettingsReads(const TSettingsReads&) = delete;
    TSettingsReads& operator=(const TSettingsReads&) = delete;

private:
    TxomSettingsStore* FStore = nullptr;
};

// The shared store; scripts may put another store in its place, the routines then forward to that one.
extern TxomSettingsStore* XOMReg;
// Whether EnsureSettingsStore created the store (cleared by ReleaseSettingsStore).
extern bool SettingsStoreCreated;

// Makes a new store without owner; the settings registry installs one at start (its InstallSettingsStore).
// An empty factory removes it.
using TSettingsStoreFactory = std::function<TxomSettingsStore*()>;
void SetSettingsStoreFactory(TSettingsStoreFactory factory);

Variant ReadFromRegistry(const std::string& key, const std::string& name, const Variant& defaultValue);
void WriteToRegistry(const std::string& key, const std::string& name, const Variant& value);
void DeleteFromRegistry(const std::string& key, const std::string& name);
bool RegistryKeyExists(const std::string& key, const std::string& name);
// list receives the names of key's sub-keys, respectively values (cleared when there is no store; a nil
// list is left alone).
void EnumKeysFromRegistry(const std::string& key, TStrings* list);
void EnumValuesFromRegistry(const std::string& key, TStrings* list);
void RenameRegistryValue(const std::string& key, const std::string& oldName, const std::string& newName);
bool ReadStreamFromRegistry(const std::string& key, const std::string& name, TStream* stream);
void WriteStreamToRegistry(const std::string& key, const std::string& name, TStream* stream);
// These three never create the store: without one they give false, false and "".
bool BackupRegistry(const std::string& fileName);
bool RestoreRegistry(const std::string& fileName);
// The application's full key (company and application code, no section).
std::string RegistryKey();

// Creates the store when SettingsStoreCreated is clear: frees a store left over in XOMReg, makes a new
// one through the factory, hands it the company and the application code (filling the identity defaults
// when the company is still empty) and applies the stored user-interface language. Does nothing without
// a factory. Runs once at start-up and again on the first call after ReleaseSettingsStore.
void EnsureSettingsStore();
// Frees the store and clears XOMReg and SettingsStoreCreated; at shutdown.
void ReleaseSettingsStore();

// The user-interface language belongs to the translator above this library, which installs these at
// its start, before the store is created.
struct TLanguageHooks {
    std::function<std::string()> UILanguage;                      // the current code, "en" by default
    std::function<std::vector<std::string>()> AvailableLanguages; // the codes of the domain "default"
    std::function<void(const std::string& code)> SetUILanguage;
};
void SetLanguageHooks(TLanguageHooks hooks);
// Switches the user interface to the language stored under "Defaults", "Language" (the current one when
// none is stored); "en" when the stored code is empty or not among the available ones. Does nothing
// until the hooks are installed. EnsureSettingsStore calls it when it creates the store.
void ApplyStoredLanguage();
// The stored language when a catalogue exists for it (compared ignoring case), else "en".
std::string ChooseUILanguage(const std::string& stored, const std::vector<std::string>& available);

} // namespace zf
