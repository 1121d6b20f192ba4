#pragma once
// The SQLite back end of the settings registry: the whole settings tree in the table cvValue of one file,
// one row per level of a key path (Software, the company, the application code, the key, the value name),
// each row pointing at its parent by GUID. The top level's ParentGUID is empty text.
//
// Every thread gets its own TxomRegistrySQLite store with its own connection (the settings service hands
// it out, registry_service.h); every statement runs through a TDBXOMClientDataSet with the names and
// GUIDs bound as parameters.
//
//   TxomRegistrySQLite3Connection* c = RegistryService()->GetStoreConnection();
//   c->WriteValue({"Software", "Corvanta", "CVZFL", "Window", "Width"}, 640);

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/sqlite/dbxom_connection.h"
#include "rtl/component.h"
#include "rtl/variant.h"

namespace zf {

class TDBXOMClientDataSet;
class TDBXOMSQLTransaction;
class TStream;
class TStrings;

// The thread-variable kind under which a thread's settings store is kept.
inline constexpr int cRegistryStoreThreadVar = 300;
// CopyStream moves at most this many bytes at a time.
inline constexpr int64_t cRegistryCopyBlockSize = 10485760;

// The path levels of a setting, from "Software" down.
using TRegistryLevels = std::vector<std::string>;

// One transaction of a settings connection under the global database lock, for a scope: no other thread
// of the process runs a statement meanwhile, and the scope's changes reach the file together or not at all.
// Rolled back at the end of the scope unless committed; scopes nest.
class TRegistryStoreTransaction {
public:
    explicit TRegistryStoreTransaction(TSQLite3Connection* connection);
    ~TRegistryStoreTransaction();
    TRegistryStoreTransaction(const TRegistryStoreTransaction&) = delete;
    TRegistryStoreTransaction& operator=(const TRegistryStoreTransaction&) = delete;
    void Commit();

private:
    TSQLite3Connection* FConnection;
    int FDepth;
    bool FCommitted = false;
};

class TxomRegistrySQLite3Connection : public TcvSqlite3Connection {
protected:
    // Set up as the settings file: the system's temporary folder and synchronous FULL, no settings read.
    bool IsSettingsFileConnection() const override { return true; }

public:
    TxomRegistrySQLite3Connection() = default;

    // The GUID of the last level's row; empty when a level is missing and create is false. With create the
    // missing rows are made, all in one transaction.
    std::string FindKey(const TRegistryLevels& levels, bool create);
    bool KeyExists(const TRegistryLevels& levels);
    // Deletes the last level's row with every row below it, in one transaction; whether a row went.
    bool DeleteEntry(const TRegistryLevels& levels);
    // The last level's row gets newName as its cvName (its rows below move with it); whether it exists.
    bool RenameEntry(const TRegistryLevels& levels, const std::string& newName);
    // Add the cvName of the key rows (no type: keys and streams), respectively the value rows, below the
    // last level; nothing for a missing key.
    void EnumKeys(const TRegistryLevels& levels, TStrings* strings);
    void EnumValues(const TRegistryLevels& levels, TStrings* strings);
    // Stores the value in the column its variant type selects, creating the path.
    void WriteValue(const TRegistryLevels& levels, const Variant& value);
    // Null when the path is missing.
    void ReadValue(const TRegistryLevels& levels, Variant& value);
    // The whole stream into cvRawValue, creating the path; the row's type stays as it was.
    void WriteStream(const TRegistryLevels& levels, TStream* stream);
    // Copies the stored bytes into stream and positions it at 0.
    void ReadStream(const TRegistryLevels& levels, TStream* stream);

    virtual void CreateTables();
    // CreateTables unless the table is there.
    void EnsureTables();
    bool TableExists();

    // The value columns of the dataset's current row (in edit or insert state for StoreValue).
    void StoreValue(TDBXOMClientDataSet* dataSet, const Variant& value);
    void LoadValue(TDBXOMClientDataSet* dataSet, Variant& value);
    void WriteRawValue(TDBXOMClientDataSet* dataSet, TStream* stream);
    void ReadRawValue(TDBXOMClientDataSet* dataSet, TStream* stream);

    // Copies count bytes (count 0: all of source, from position 0) in blocks of at most
    // cRegistryCopyBlockSize; answers the bytes copied.
    static int64_t CopyStream(TStream* source, TStream* dest, int64_t count);
    // The text as an SQL string literal: single quotes doubled, enclosed in single quotes.
    static std::string QuoteText(const std::string& text);
    // A new dataset on this connection with lock type optimistic; the caller frees it.
    TDBXOMClientDataSet* NewQuery();

private:
    // The row's dataset selected by GUID, open.
    TDBXOMClientDataSet* SelectRow(const std::string& guid);
    // Makes the path when missing and changes its row, in one transaction.
    void ChangeRow(const TRegistryLevels& levels, const std::function<void(TDBXOMClientDataSet*)>& change);
    void EnumNames(const TRegistryLevels& levels, TStrings* strings, bool keys);
};

class TxomRegistrySQLite : public TComponent {
    ZF_CLASS(TxomRegistrySQLite, TComponent)
public:
    // Create: registers itself for the calling thread (kind 300, not owned).
    explicit TxomRegistrySQLite(TComponent* owner = nullptr) : TxomRegistrySQLite(owner, false) {}
    TxomRegistrySQLite(TComponent* owner, bool threadBound) : TComponent(owner), FThreadBound(threadBound) {}
    // CreateForThread: the settings service registers it itself, owned by the thread's entry.
    static TxomRegistrySQLite* CreateForThread(TComponent* owner = nullptr);
    void AfterConstruction() override;
    // Disconnects; a store that is not thread-bound leaves the thread-variable list.
    void BeforeDestruction() override;

    bool ThreadBound() const { return FThreadBound; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // Both none while disconnected.
    TxomRegistrySQLite3Connection* Connection() const { return FConnection; }
    TDBXOMSQLTransaction* Transaction() const { return FTransaction; }

    // Makes the connection and its transaction on FileName and opens it.
    void Connect();
    // Opens the connection, makes the table when missing and sets the handle up again.
    virtual void Open();
    void Disconnect();

private:
    bool FThreadBound;
    std::string FFileName;
    TxomRegistrySQLite3Connection* FConnection = nullptr;
    TDBXOMSQLTransaction* FTransaction = nullptr;
};

} // namespace zf
