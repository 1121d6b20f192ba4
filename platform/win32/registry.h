#pragma once
// TRegistry: the Windows registry accessor, kept in an SQLite file of our own. Keys form trees below the
// root keys (HKEY_CURRENT_USER, ...); each key holds named values of a registry data type. Key and value
// names compare ignoring case, as the Windows registry compares them; a backslash separates key levels.
//
//   TRegistry reg(KEY_WRITE);                 // the default store under the XDG config folder
//   reg.OpenKey("\\Software\\Corvanta\\CVZFL", true);
//   reg.WriteInteger("Width", 640);
//
// Every change is one SQLite transaction, so a crash never leaves half of it in the file; the file is in
// WAL mode with a busy timeout, so several accessors, threads and processes may write at once and lose
// nothing. One TRegistry object is used by one thread at a time (the settings service serialises it).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rtl/currency.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"

struct sqlite3;

namespace zf {

class TStrings;

using HKEY = uint64_t;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr HKEY HKEY_USERS = 0x80000003;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;
constexpr HKEY HKEY_DYN_DATA = 0x80000006;

constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_NOTIFY = 0x0010;
constexpr uint32_t KEY_CREATE_LINK = 0x0020;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_EXECUTE = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType {
    rdUnknown,
    rdString,
    rdExpandString,
    rdBinary,
    rdInteger,
    rdIntegerBigEndian,
    rdLink,
    rdMultiString,
    rdResourceList,
    rdFullResourceDescriptor,
    rdResourceRequirementList,
    rdInt64
};

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

// 'Invalid registry data type: "x"', 'Failed to create key: "x"', 'Failed to set data for value "x"',
// 'Failed to get data for value "x"'; opening the store file: 'Unable to open registry file "x": reason'.
ZF_DECLARE_EXCEPTION(ERegistryException, Exception)
// The store file is no settings store: not a database, damaged, or holding another program's tables.
ZF_DECLARE_EXCEPTION(ERegistryFileDamaged, ERegistryException)

// The store of this user: $XDG_CONFIG_HOME (or ~/.config), the folder RegistryFolderName(),
// "registry.sqlite".
std::string DefaultRegistryFileName();
// The folder below the config folder; "zuffalo" unless set (before the first accessor is made).
std::string RegistryFolderName();
void SetRegistryFolderName(const std::string& name);

class TRegistry {
public:
    // An empty fileName takes DefaultRegistryFileName(); the file and its folder are made when missing.
    // Raises ERegistryException when the file cannot be opened as a store, ERegistryFileDamaged when it is
    // none.
    explicit TRegistry(uint32_t access = KEY_ALL_ACCESS, const std::string& fileName = "");
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    const std::string& FileName() const { return FFileName; }
    // Setting the root key closes the current key.
    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY value);
    // The access mask a key is opened with; writing needs KEY_SET_VALUE, creating KEY_CREATE_SUB_KEY.
    uint32_t Access() const { return FAccess; }
    void SetAccess(uint32_t value) { FAccess = value; }
    // Kept for callers that switch it; every change reaches the file at once either way.
    bool LazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool value) { FLazyWrite = value; }
    // 0 while no key is open.
    HKEY CurrentKey() const { return FCurrentKey; }
    const std::string& CurrentPath() const { return FCurrentPath; }
    // String sizes (GetDataSize) count the terminating zero, as Windows counts it.
    bool StringSizeIncludesNull() const { return true; }

    // --- keys; a path starting with "\" starts at the root key, any other at the current key ---
    // Opens the key (creating its missing levels with canCreate); false when it does not exist.
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    // True for a key that exists already; raises 'Failed to create key' when it cannot be made.
    bool CreateKey(const std::string& key);
    // Deletes the key with all its sub-keys and values; false when it does not exist.
    bool DeleteKey(const std::string& key);
    bool KeyExists(const std::string& key);
    bool HasSubKeys();
    // Clear the list, then add the names of the current key's sub-keys, respectively values.
    void GetKeyNames(TStrings* strings);
    void GetValueNames(TStrings* strings);
    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();
    // Copies the sub-key oldName of the current key with its content to newName (made relative to the
    // current key as well), then deletes the source when del is set. Nothing happens when oldName does
    // not exist, newName exists already or lies inside oldName.
    void MoveKey(const std::string& oldName, const std::string& newName, bool del);
    // Writes the key with all its content to the file, replacing it; RestoreKey replaces the key's content
    // by the file's (the key is made when missing). False when the key, respectively a valid file, is
    // missing; a failed restore changes nothing.
    bool SaveKey(const std::string& key, const std::string& fileName);
    bool RestoreKey(const std::string& key, const std::string& fileName);

    // --- values of the current key (of the root key while none is open) ---
    bool ValueExists(const std::string& name);
    // False (and rdUnknown, size 0) for a missing value.
    bool GetDataInfo(const std::string& name, TRegDataInfo& info);
    TRegDataType GetDataType(const std::string& name);
    // Bytes of the data; a string counts its UTF-8 bytes and the terminating zero. -1 for a missing value.
    int GetDataSize(const std::string& name);
    bool DeleteValue(const std::string& name);
    // The value gets the new name (replacing a value of that name); nothing when oldName is missing.
    void RenameValue(const std::string& oldName, const std::string& newName);

    // Reads of a missing value raise 'Failed to get data for value', reads of another type 'Invalid
    // registry data type' (ReadString of a missing value gives ""). ReadBinaryData copies at most bufSize
    // bytes and raises 'Failed to get data' when the value holds more; the float, date and currency
    // reads are 8-byte binary reads (a shorter value fills only the first bytes of a zero result).
    int32_t ReadInteger(const std::string& name);
    int64_t ReadInt64(const std::string& name);
    bool ReadBool(const std::string& name);
    double ReadFloat(const std::string& name);
    TDateTime ReadDateTime(const std::string& name);
    TDateTime ReadDate(const std::string& name);
    TDateTime ReadTime(const std::string& name);
    Currency ReadCurrency(const std::string& name);
    std::string ReadString(const std::string& name);
    int ReadBinaryData(const std::string& name, void* buffer, int bufSize);
    // The whole binary (or any) data of a value.
    std::string ReadBinaryBytes(const std::string& name);
    // A value's type and bytes in one look-up; false (rdUnknown, no bytes) for a missing value.
    bool ReadData(const std::string& name, TRegDataType& type, std::string& data);
    // ReadInteger and ReadFloat of a value's type and bytes as ReadData gave them, raising as those do.
    static int32_t IntegerOf(const std::string& name, TRegDataType type, const std::string& data);
    static double FloatOf(const std::string& name, const std::string& data);

    void WriteInteger(const std::string& name, int32_t value);
    void WriteInt64(const std::string& name, int64_t value);
    void WriteBool(const std::string& name, bool value);
    void WriteFloat(const std::string& name, double value);
    void WriteDateTime(const std::string& name, TDateTime value);
    void WriteDate(const std::string& name, TDateTime value);
    void WriteTime(const std::string& name, TDateTime value);
    void WriteCurrency(const std::string& name, Currency value);
    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    void WriteBinaryData(const std::string& name, const void* buffer, int bufSize);

    // While one lives, the reads of its registry see one state of the store and take the file's locks
    // once, where each statement alone takes and gives them back. Only reads may run inside, from one
    // thread at a time (the settings store holds its lock around them); an inner one leaves the work to
    // the outer.
    class TReading {
    public:
        explicit TReading(TRegistry* reg);
        ~TReading();
        TReading(const TReading&) = delete;
        TReading& operator=(const TReading&) = delete;

    private:
        TRegistry* FReg;
        bool FBegun;
    };

private:
    int64_t BaseKey(const std::string& key) const;
    // The key's row id below base, or 0; with create the missing levels are made.
    int64_t FindKey(int64_t base, const std::string& key, bool create);
    // FindKey without creation; inside a read transaction a path found before is taken from FKnownKeys
    // while the file's data version stays the same.
    int64_t KnownKey(int64_t base, const std::vector<std::string>& levels);
    int64_t ValueKey() const {
        return FCurrentKey ? static_cast<int64_t>(FCurrentKey) : static_cast<int64_t>(FRootKey);
    }
    void PutData(const std::string& name, TRegDataType type, const void* data, int size);
    void CheckWrite(uint32_t right, const std::string& name, const char* message) const;

    sqlite3* FDb = nullptr;
    std::string FFileName;
    HKEY FRootKey = HKEY_CURRENT_USER;
    HKEY FCurrentKey = 0;
    std::string FCurrentPath;
    uint32_t FAccess;
    uint32_t FKeyAccess = 0; // the access the current key was opened with
    bool FLazyWrite = true;
    // Key ids by base and folded path, found at data version FKnownVersion.
    std::map<std::string, int64_t> FKnownKeys;
    unsigned FKnownVersion = 0;
    static constexpr size_t kKnownKeysKept = 256;
};

} // namespace zf
