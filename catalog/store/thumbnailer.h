#pragma once
// TThumbnailer: the thumbnail database of one thread, a SQLite file of its own keyed by picture GUID and a
// one-letter type ("T" thumbnail, "M" medium-size image).

#include <cstdint>
#include <string>

#include "data/sqlite/dbxom_connection.h"
#include "rtl/enum_info.h"
#include "rtl/object.h"

namespace zf {

class TStream;
class TStrings;

// The kinds of database a thumbnail store may name; only SQLite files are kept here.
enum TThumbDBType : uint8_t { tdtSQLite, tdtSQLServer, tdtPostgreSQL };
ZF_ENUM_NAMES(TThumbDBType, "tdtSQLite", "tdtSQLServer", "tdtPostgreSQL")

// The connection a new thumbnailer starts from. A server, user or password is only of use to a database
// server; a SQLite store named with any of them refuses to open.
extern TThumbDBType DefaultThumbsDBType;
extern std::string DefaultThumbsServer;
extern int32_t DefaultThumbsServerPort;
extern std::string DefaultThumbsDBName;
extern std::string DefaultThumbsDBUser;
extern std::string DefaultThumbsDBPwd;

class TThumbnailer : public TObject {
    ZF_CLASS(TThumbnailer, TObject)
public:
    TThumbnailer() = default;
    ~TThumbnailer() override;

    // Opens (creating when absent) the store file. Another kind than SQLite, or a password, raises
    // EDatabaseError before any file is touched.
    void Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return FConnection.Connected(); }
    // Opening again takes the last file name.
    void SetConnected(bool value);
    const std::string& DatabaseFileName() const { return FConnection.DatabaseName(); }
    TThumbDBType DBType() const { return FDBType; }
    void SetDBType(TThumbDBType value) { FDBType = value; }

    bool ImageTypeExists(const std::string& guid, const std::string& type);
    // False when there was nothing to delete.
    bool DeleteImageType(const std::string& guid, const std::string& type);
    // Each letter of types is one type.
    bool DeleteImageTypes(const std::string& guid, const std::string& types);
    bool DeleteImage(const std::string& guid);
    // Bytes; 0 when absent.
    int64_t SizeOfImageType(const std::string& guid, const std::string& type);
    // Appends the bytes to stream; false when absent.
    bool LoadImageType(const std::string& guid, const std::string& type, TStream* stream);
    // The whole stream; false when it is empty, or when the type exists and overwrite is off.
    bool StoreImageType(const std::string& guid, const std::string& type, bool overwrite, TStream* stream);
    // The bytes as a file of their own; false when absent.
    bool SaveImageTypeToFile(const std::string& guid, const std::string& type, const std::string& fileName);
    // The thumbnails of oldGUID take newGUID (replacing any it had); false when oldGUID had none.
    bool UpdateImageGUID(const std::string& oldGUID, const std::string& newGUID);
    void SwapGUIDs(const std::string& guid1, const std::string& guid2);
    // The GUIDs that have a thumbnail of one of the types, each once, appended to list.
    void EnumThumbnailsTypes(TStrings* list, const std::string& types);

    // Maintenance.
    void Compact();
    void EmptyDatabase();
    bool CheckIntegrity();
    // A copy of the whole store as a SQLite file; false when it cannot be written.
    bool BackupDataToFile(const std::string& fileName);
    // Replaces the thumbnails with those of a backup; false (and nothing changed) when it cannot be read.
    bool RestoreDataFromFile(const std::string& fileName);
    // One statement of the caller's; the rows it changed.
    int32_t RunSQL(const std::string& sql);
    void BeginTransaction();
    void EndTransaction();
    void Lock() { FConnection.Lock(); }
    void Unlock() { FConnection.Unlock(); }

private:
    void CheckOpen() const;

    TcvSqlite3Connection FConnection;
    TThumbDBType FDBType = DefaultThumbsDBType;
};

} // namespace zf
