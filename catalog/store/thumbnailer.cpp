/*
 * Keeps thumbnail images as blobs in one SQLite table, cvThumb, with one row for each pair of GUID
 * and image type. Open has to come first: it refuses other database kinds and passwords, then
 * creates the table if needed. Methods that read or change the data call CheckOpen, so a closed
 * store raises EDatabaseError. GUIDs, types and image bytes reach SQL as bound parameters, while
 * RunSQL takes the caller's statement as it is. Swapping GUIDs and restoring a backup each run in
 * a transaction, so a failure leaves the old rows.
 */
#include "catalog/store/thumbnailer.h"

#include <cstdio>
#include <fstream>
#include <set>

#include "rtl/streams.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TThumbnailer)

TThumbDBType DefaultThumbsDBType = tdtSQLite;
std::string DefaultThumbsServer;
int32_t DefaultThumbsServerPort = 0;
std::string DefaultThumbsDBName;
std::string DefaultThumbsDBUser;
// Read at each Open, so a change also affects stores that already exist; the default kind is
// copied once, at construction.
std::string DefaultThumbsDBPwd;

namespace {

// The names have to match the :GUID and :Type placeholders of the statements. Note that the column
// for the second is called ImageType.
std::vector<TSqlParam> Key(const std::string& guid, const std::string& type) {
    return {{"GUID", TSqlValue::Text(guid)}, {"Type", TSqlValue::Text(type)}};
}

} // namespace

TThumbnailer::~TThumbnailer() { FConnection.Close(); }

void TThumbnailer::Open(const std::string& fileName) {
    if (FDBType != tdtSQLite) {
        // A value without a name gives an empty text, and the message then shows its number.
        const std::string kind = GetEnumName(FDBType);
        throw EDatabaseError("Thumbnail databases of the kind " + (kind.empty() ? std::to_string(FDBType) : kind) +
                             " are not supported: only SQLite files are");
    }
    if (!DefaultThumbsDBPwd.empty())
        throw EDatabaseError("Thumbnail databases with a password are not supported");
    FConnection.SetDatabaseName(fileName);
    FConnection.Open();
    // An existing store keeps its rows. The primary key is what lets "insert or replace" and
    // "update or replace" below find the row to replace.
    FConnection.ExecSQL("create table if not exists cvThumb (GUID text not null, ImageType text not null, "
                        "cvData blob not null, primary key (GUID, ImageType))");
}

void TThumbnailer::Close() { FConnection.Close(); }

void TThumbnailer::SetConnected(bool value) {
    // Setting the present state again does nothing, so an open connection is not reopened.
    if (value == IsOpen()) return;
    if (value)
        Open(FConnection.DatabaseName());
    else
        Close();
}

void TThumbnailer::CheckOpen() const {
    if (!IsOpen()) throw EDatabaseError("The thumbnail database is not open");
}

// Judges by size, so an empty blob would count as absent. StoreImageType keeps to this by refusing
// empty streams.
bool TThumbnailer::ImageTypeExists(const std::string& guid, const std::string& type) {
    return SizeOfImageType(guid, type) > 0;
}

bool TThumbnailer::DeleteImageType(const std::string& guid, const std::string& type) {
    CheckOpen();
    return FConnection.Execute("delete from cvThumb where GUID = :GUID and ImageType = :Type", Key(guid, type)) > 0;
}

bool TThumbnailer::DeleteImageTypes(const std::string& guid, const std::string& types) {
    bool deleted = false;
    // The deletion stands left of "||" so that it runs for each letter; the other way round, the
    // loop would delete nothing more after its first success.
    for (char type : types) deleted = DeleteImageType(guid, std::string(1, type)) || deleted;
    return deleted;
}

bool TThumbnailer::DeleteImage(const std::string& guid) {
    CheckOpen();
    return FConnection.Execute("delete from cvThumb where GUID = :GUID", {{"GUID", TSqlValue::Text(guid)}}) > 0;
}

int64_t TThumbnailer::SizeOfImageType(const std::string& guid, const std::string& type) {
    CheckOpen();
    TSQLite3Cursor cursor(FConnection, "select length(cvData) from cvThumb where GUID = :GUID and ImageType = :Type");
    cursor.BindAll(Key(guid, type));
    cursor.Execute();
    return cursor.Fetch() ? cursor.ColumnInt(0) : 0;
}

bool TThumbnailer::LoadImageType(const std::string& guid, const std::string& type, TStream* stream) {
    CheckOpen();
    TSQLite3Cursor cursor(FConnection, "select cvData from cvThumb where GUID = :GUID and ImageType = :Type");
    cursor.BindAll(Key(guid, type));
    cursor.Execute();
    // A null stream gives false even when the row exists.
    if (!cursor.Fetch() || !stream) return false;
    // The view points into the cursor's current row, so the bytes are written out before the
    // cursor moves or goes away.
    const std::string_view bytes = cursor.ColumnBlobView(0);
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
}

bool TThumbnailer::StoreImageType(const std::string& guid, const std::string& type, bool overwrite, TStream* stream) {
    CheckOpen();
    if (!stream || stream->Size() == 0) return false;
    if (!overwrite && ImageTypeExists(guid, type)) return false;
    std::string bytes(static_cast<size_t>(stream->Size()), '\0');
    // Rewinds first, so the whole stream is stored wherever the caller left its position.
    // Afterwards the position is at the end.
    stream->SetPosition(0);
    stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    auto params = Key(guid, type);
    params.push_back({"Data", TSqlValue::Blob(std::move(bytes))});
    FConnection.Execute("insert or replace into cvThumb (GUID, ImageType, cvData) values (:GUID, :Type, :Data)", params);
    return true;
}

bool TThumbnailer::SaveImageTypeToFile(const std::string& guid, const std::string& type, const std::string& fileName) {
    CheckOpen();
    TSQLite3Cursor cursor(FConnection, "select cvData from cvThumb where GUID = :GUID and ImageType = :Type");
    cursor.BindAll(Key(guid, type));
    cursor.Execute();
    // Leaves before the file is opened, so a missing thumbnail neither creates a file nor empties
    // an existing one.
    if (!cursor.Fetch()) return false;
    const std::string_view bytes = cursor.ColumnBlobView(0);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushes before testing the stream, since a full disk may show only when the buffered bytes
    // are written.
    return static_cast<bool>(out.flush());
}

bool TThumbnailer::UpdateImageGUID(const std::string& oldGUID, const std::string& newGUID) {
    CheckOpen();
    // Only rows of the same type are replaced. If {a} has T and {b} has T and M, renaming {a} to
    // {b} leaves the T of {a} and the M of {b}.
    return FConnection.Execute("update or replace cvThumb set GUID = :New where GUID = :Old",
                               {{"New", TSqlValue::Text(newGUID)}, {"Old", TSqlValue::Text(oldGUID)}}) > 0;
}

void TThumbnailer::SwapGUIDs(const std::string& guid1, const std::string& guid2) {
    CheckOpen();
    // Without the transaction, a failure between the steps would leave thumbnails under the parked
    // name.
    FConnection.BeginTransaction();
    try {
        // Through a third name: the key is checked row by row.
        const std::string parked = "~" + guid1;
        // For {a} and {b}: {a} becomes ~{a}, {b} becomes {a}, and ~{a} becomes {b}. A GUID without
        // rows is no error; the other's rows simply move.
        FConnection.Execute("update cvThumb set GUID = :To where GUID = :From",
                            {{"To", TSqlValue::Text(parked)}, {"From", TSqlValue::Text(guid1)}});
        FConnection.Execute("update cvThumb set GUID = :To where GUID = :From",
                            {{"To", TSqlValue::Text(guid1)}, {"From", TSqlValue::Text(guid2)}});
        FConnection.Execute("update cvThumb set GUID = :To where GUID = :From",
                            {{"To", TSqlValue::Text(guid2)}, {"From", TSqlValue::Text(parked)}});
        FConnection.CommitTransaction();
    } catch (...) {
        FConnection.RollbackTransaction();
        throw;
    }
}

void TThumbnailer::EnumThumbnailsTypes(TStrings* list, const std::string& types) {
    CheckOpen();
    if (!list) return;
    // Shared by all the types, so a GUID is added at its first type only. The list follows the
    // letters and is sorted only within each: {b} with "T" comes before {a} with "M" for "TM".
    std::set<std::string> seen;
    for (char type : types) {
        TSQLite3Cursor cursor(FConnection, "select GUID from cvThumb where ImageType = :Type order by GUID");
        cursor.Bind("Type", TSqlValue::Text(std::string(1, type)));
        cursor.Execute();
        while (cursor.Fetch())
            if (std::string guid = cursor.ColumnText(0); seen.insert(guid).second) list->Add(guid);
    }
}

void TThumbnailer::Compact() {
    CheckOpen();
    // SQLite refuses to vacuum inside a transaction, so this must not be called between
    // BeginTransaction and EndTransaction.
    FConnection.ExecuteSQLiteDirect("vacuum");
}

void TThumbnailer::EmptyDatabase() {
    CheckOpen();
    FConnection.Execute("delete from cvThumb");
}

bool TThumbnailer::CheckIntegrity() {
    CheckOpen();
    TSQLite3Cursor cursor(FConnection, "pragma integrity_check");
    cursor.Execute();
    // SQLite answers a single row "ok" for a sound file; otherwise the first row describes a
    // problem.
    return cursor.Fetch() && cursor.ColumnText(0) == "ok";
}

bool TThumbnailer::BackupDataToFile(const std::string& fileName) {
    CheckOpen();
    // VACUUM INTO will not write over a file: a complete copy beside it replaces an older backup.
    const std::string part = fileName + ".part";
    // A leftover from an interrupted backup would make the copy fail.
    std::remove(part.c_str());
    try {
        FConnection.ExecuteSQLiteDirect("vacuum into :File", {{"File", TSqlValue::Text(part)}});
    } catch (const EDatabaseError&) {
        std::remove(part.c_str());
        return false;
    }
    // The older backup is replaced only now, when the copy is complete; a failed copy leaves it as
    // it was.
    return std::rename(part.c_str(), fileName.c_str()) == 0;
}

bool TThumbnailer::RestoreDataFromFile(const std::string& fileName) {
    CheckOpen();
    // Checked first because attaching a missing file can make SQLite create an empty database
    // there.
    if (!std::ifstream(fileName)) return false;
    try {
        FConnection.ExecuteSQLiteDirect("attach database :File as backup", {{"File", TSqlValue::Text(fileName)}});
    } catch (const EDatabaseError&) {
        return false;
    }
    bool restored = true;
    // Deleting and copying belong together: if the backup has no cvThumb or cannot be read, the
    // rollback brings the old thumbnails back.
    FConnection.BeginTransaction();
    try {
        FConnection.Execute("delete from cvThumb");
        FConnection.Execute("insert into cvThumb (GUID, ImageType, cvData) select GUID, ImageType, cvData from backup.cvThumb");
        FConnection.CommitTransaction();
    } catch (const EDatabaseError&) {
        FConnection.RollbackTransaction();
        restored = false;
    }
    // Runs after success and failure alike, once the transaction is over, so that the name
    // "backup" is free for the next restore.
    FConnection.ExecSQL("detach database backup");
    return restored;
}

int32_t TThumbnailer::RunSQL(const std::string& sql) {
    CheckOpen();
    return static_cast<int32_t>(FConnection.Execute(sql));
}

void TThumbnailer::BeginTransaction() {
    CheckOpen();
    FConnection.BeginTransaction();
}

void TThumbnailer::EndTransaction() {
    CheckOpen();
    FConnection.CommitTransaction();
}

} // namespace zf
