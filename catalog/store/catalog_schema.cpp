/*
 * Brings a catalog database from the version it records up to the current one by running the
 * missing steps in order. Each step is a script and, where rows have to change as well, a function
 * that runs directly after its script. The steps and the new version number share one transaction,
 * so a failure leaves the file at its old version with its old tables. A new file records version
 * 0 and therefore runs through all the steps, which is why a released step has to stay as it is
 * and changes go into a further one.
 */
#include "catalog/store/catalog_schema.h"

#include <iterator>
#include <utility>
#include <vector>

#include "catalog/store/catalog_store.h"
#include "data/sqlite/sqlite3_connection.h"

namespace zf {

namespace {

// Dates are TDateTime numbers (days since 30 December 1899) in REAL columns. Folder rows are keyed by the
// GUID derived from medium and path, so one folder never has two rows.
const char* const cSchemaV1 = R"sql(
create table cvFilePath (
  GUID text primary key, FilePath text not null, MediumType integer default 0,
  MediumName text default '', MediumSerial integer default 0, RootName text,
  AlternateName text, RootGUID text, PathState integer default 0, cvSignatureDate real,
  cvIgnored integer default 0);
create table cvCatalogItem (
  GUID text primary key, MainGUID text, cvCreated real, LastUpdate real,
  PathGUID text not null references cvFilePath(GUID), FileName text not null, FileType text,
  FileNameLength integer, DateTimeStamp real, Rating integer, cvLabel text, UserGUID text, FileSize integer,
  FileStamp real, ImageName text, ImageDescription text, UDF1 text, UDF2 text, UDF3 text, UDF4 text,
  UDF5 text, cvInSync integer default 0, cvBookmark integer default 0, GroupGUID text,
  GroupOrder integer, cvSignature text, cvSimilarityCode text, cvGPSLat real, cvGPSLon real, cvGPSAlt real,
  cvHasRecipe integer default 0, SyncCommand integer default 0);
create index cvCatalogItem_File on cvCatalogItem (PathGUID, FileName collate nocase);
create table cvImageVersion (
  GUID text primary key, MainImageGUID text not null, cvCreated real, LastUpdate real,
  PathGUID text not null references cvFilePath(GUID), FileName text not null, FileType text,
  DateCreated real, VersionName text, FileSize integer, FileStamp real, Rating integer, cvLabel text,
  PlaceHolderType integer, cvInSync integer default 0, cvBookmark integer default 0,
  GroupGUID text, GroupOrder integer, cvSignature text, cvSimilarityCode text, cvGPSLat real, cvGPSLon real,
  cvGPSAlt real, cvHasRecipe integer default 0, SyncCommand integer default 0);
create index cvImageVersion_File on cvImageVersion (PathGUID, FileName collate nocase);
create index cvImageVersion_Main on cvImageVersion (MainImageGUID);
create table cvPropCategory (
  GUID text primary key, CategoryName text not null, IsPrivate integer default 0,
  cvUseColor integer default 0, cvColor integer, cvFontColor integer, cvOrder integer, cvImage blob);
create table cvProp (
  GUID text primary key, ParentGUID text not null, CategoryGUID text, PropName text not null,
  PropValue text, cvDescription text, PropXMPLink text, Quick integer default 0, cvCreated real,
  cvLastAccess real, ParentAssign integer default 0, MutualExclusive integer default 0,
  ParentXMPLinkAssign integer default 0, cvSynonyms text, cvGPSGeoTag integer default 0,
  cvGPSGeoTagIfExist integer default 0, cvGPSLon real, cvGPSLat real, cvGPSAlt real,
  cvGPSRadius real, cvShortcut integer, ApplyProps integer default 0, cvImage blob, cvDetails blob,
  cvProps blob);
create index cvProp_Parent on cvProp (ParentGUID, PropName collate nocase);
create table cvPropRelation (
  GUID text primary key, ParentGUID text not null, ChildGUID text not null, ParentRule text, ChildRule text);
create table cvPropAssignment (
  ImageGUID text not null, PropGUID text not null, cvAssigned real,
  primary key (ImageGUID, PropGUID));
create index cvPropAssignment_Prop on cvPropAssignment (PropGUID);
create table cvImageArea (
  GUID text primary key, ImageGUID text not null, PropGUID text, cvIsFace integer, cvCaption text,
  cvPosDescription text, cvPosLeft real, cvPosTop real, cvPosRight real, cvPosBottom real,
  cvDimensionX integer, cvDimensionY integer, cvColor integer, cvIsFaceDetected integer default 0,
  cvIsFaceRecognized integer default 0, cvHasFaceFeatures integer default 0,
  cvHasFaceTemplate integer default 0, cvFaceTemplate blob);
create index cvImageArea_Image on cvImageArea (ImageGUID);
create table cvImageData (
  GUID text primary key, cvCreated real, ImageGUID text not null, DataName text not null, Extension text,
  TagString text, cvMarked integer default 0, cvHashKey text, cvUpdated real, cvData blob,
  unique (ImageGUID, DataName));
create table cvPlaceHolder (
  GUID text primary key, PlaceHolder text, cvOrder integer, PlaceHolderType integer,
  cvVisible integer default 1, cvImage blob);
create table cvVersionPlaceHolder (
  MainImageGUID text not null, PlaceHolderGUID text not null, VersionGUID text not null,
  primary key (MainImageGUID, PlaceHolderGUID));
create virtual table cvSearchData using fts5 (
  GUID unindexed, RelatedGUID unindexed, ContentType unindexed, ContentGroup unindexed, ContentValue);
create virtual table cvSearchTerms using fts5vocab (cvSearchData, instance);

create view v_CatalogItem as
  select i.*, p.FilePath || '/' || i.FileName as FullFileName, p.MediumType, p.MediumName, p.MediumSerial,
    (select count(*) from cvImageVersion v where v.MainImageGUID = i.GUID) as cvVersionCount,
    0 as cvMainVersion,
    (select count(*) from cvPropAssignment a where a.ImageGUID = i.GUID) as cvPropCount
  from cvCatalogItem i join cvFilePath p on p.GUID = i.PathGUID;
create view v_ImageVersion as
  select v.*, v.MainImageGUID as MainGUID, p.FilePath || '/' || v.FileName as FullFileName, p.MediumType,
    p.MediumName, p.MediumSerial, 0 as cvVersionCount, 1 as cvMainVersion,
    (select count(*) from cvPropAssignment a where a.ImageGUID = v.GUID) as cvPropCount
  from cvImageVersion v join cvFilePath p on p.GUID = v.PathGUID;
create view v_Prop as
  select p.*, coalesce(c.IsPrivate, 0) as cvCatIsPrivate,
    (select count(*) from cvPropAssignment a where a.PropGUID = p.GUID) as cvPhotoCount
  from cvProp p left join cvPropCategory c on c.GUID = p.CategoryGUID;
)sql";

// Portfolios: a model holds galleries, a gallery collections (nested through ParentGUID, empty at the top),
// a collection its pictures. A model's cvPassword holds only the salted hash form, never a clear password.
const char* const cSchemaV2 = R"sql(
create table cvImageModel (
  GUID text primary key, ModelName text not null, cvPassword text default '', LastUsedTemplate text,
  LastUsedFTPDir text, LastUsedTargetDir text, cvCreated real, cvImage blob);
create table cvImageGallery (
  GUID text primary key, ModelGUID text not null, GalleryName text not null, LastUsedTemplate text,
  LastUsedFTPDir text, LastUsedTargetDir text, LastOpenState integer default 1, cvOrder integer,
  cvCreated real, cvImage blob);
create index cvImageGallery_Model on cvImageGallery (ModelGUID);
create table cvImageCollection (
  GUID text primary key, GalleryGUID text not null, ParentGUID text not null default '',
  CollectionName text not null, CollectionDescription text, Remark text, UDF1 text, UDF2 text, UDF3 text,
  UDF4 text, UDF5 text, LastUsedTemplate text, LastUsedFTPDir text, LastUsedTargetDir text,
  CollectionSource text, Locked integer default 0, ParentOrder integer default 0, cvCreated real, cvImage blob);
create index cvImageCollection_Parent on cvImageCollection (GalleryGUID, ParentGUID, CollectionName collate nocase);
create table cvCollectionItem (
  CollectionGUID text not null, ImageGUID text not null, cvOrder integer, cvAssigned real,
  primary key (CollectionGUID, ImageGUID));
create index cvCollectionItem_Image on cvCollectionItem (ImageGUID);
)sql";

// File and folder names are compared exactly: on Linux pic.jpg and Pic.jpg are two pictures, /pics/A and
// /pics/a two folders. The name indexes lose their folding, and each folder row takes the GUID its exact
// path gives; the items and versions follow their folder.
const char* const cSchemaV3 = R"sql(
drop index cvCatalogItem_File;
create index cvCatalogItem_File on cvCatalogItem (PathGUID, FileName);
drop index cvImageVersion_File;
create index cvImageVersion_File on cvImageVersion (PathGUID, FileName);
)sql";

// Gives each folder row the GUID that FolderGUID now makes from its medium and exact path, and
// moves what refers to the folder along with it. It works in two passes: the reading pass collects
// pairs of old and new key, the second pass writes them, so no row is changed while the table is
// still being read.
void RekeyFolderRows(TSQLite3Connection& connection) {
    std::vector<std::pair<std::string, std::string>> moves;
    {
        // The column order here is the order of the numbers used below: 0 is the old key, 1 to 3
        // the medium, 4 the path.
        TSQLite3Cursor rows(connection, "select GUID, MediumType, MediumName, MediumSerial, FilePath from cvFilePath");
        rows.Execute();
        while (rows.Fetch()) {
            const std::string guid = FolderGUID(static_cast<TMediumType>(rows.ColumnInt(1)), rows.ColumnText(2),
                                                static_cast<int32_t>(rows.ColumnInt(3)), rows.ColumnText(4));
            // Rows whose key is already right are left out, so running this over converted rows
            // changes nothing.
            if (guid != rows.ColumnText(0)) moves.emplace_back(rows.ColumnText(0), guid);
        }
    }
    // This is also the way out for a new file, whose folder table is still empty.
    if (moves.empty()) return;
    // The children point at the old key until they are moved too.
    connection.ExecSQL("pragma defer_foreign_keys = on");
    // The folder row itself comes first, then the places that hold its key: the root links, the
    // items and the versions. A further table that stores a folder's GUID in an upgraded file
    // would have to be listed here, or its rows would keep pointing at a key that is gone.
    for (const char* sql : {"update cvFilePath set GUID = :New where GUID = :Old",
                            "update cvFilePath set RootGUID = :New where RootGUID = :Old",
                            "update cvCatalogItem set PathGUID = :New where PathGUID = :Old",
                            "update cvImageVersion set PathGUID = :New where PathGUID = :Old"}) {
        // Prepared once for each table and run for each pair, instead of being parsed again for
        // each folder.
        TSQLite3Cursor update(connection, sql);
        for (const auto& [from, to] : moves) {
            // Both names are bound anew in each round, so no value from the pair before is left in
            // the statement.
            update.BindAll({{"Old", TSqlValue::Text(from)}, {"New", TSqlValue::Text(to)}});
            update.Execute();
        }
    }
}

// One step from a version to the next. The script runs first, so the function sees the tables and
// indexes as the script leaves them.
struct TSchemaStep {
    const char* Script;
    // Null for a step that needs no more than its script.
    void (*Data)(TSQLite3Connection&);
};

// The position is the version a step starts from: cSteps[0] turns version 0 into 1, cSteps[2]
// turns 2 into 3. New steps go to the end, since a file remembers only how many it has had.
const TSchemaStep cSteps[] = {{cSchemaV1, nullptr}, {cSchemaV2, nullptr}, {cSchemaV3, RekeyFolderRows}};
// Adding a step without raising the version, or the reverse, stops the build. Otherwise the loop
// below would leave out the step or read past the array.
static_assert(std::size(cSteps) == cCatalogSchemaVersion);

} // namespace

int CatalogSchemaVersion(TSQLite3Connection& connection) {
    // SQLite keeps this number in the database file's header for the program's own use, and it is
    // 0 until it is set.
    TSQLite3Cursor cursor(connection, "pragma user_version");
    cursor.Execute();
    return cursor.Fetch() ? static_cast<int>(cursor.ColumnInt(0)) : 0;
}

void ApplyCatalogSchema(TSQLite3Connection& connection) {
    const int version = CatalogSchemaVersion(connection);
    // The check comes before any write, so a newer file is refused without being changed.
    if (version > cCatalogSchemaVersion)
        throw EDatabaseError("The catalog was written by a newer version (schema " + std::to_string(version) + ")");
    // The usual case for an existing catalog: no transaction is opened and nothing is written.
    if (version == cCatalogSchemaVersion) return;
    // SQLite can roll back changes to tables and indexes like changes to rows, so the whole
    // upgrade fits into one transaction.
    connection.BeginTransaction();
    try {
        // A file at version 1 runs cSteps[1] and cSteps[2]; a new file starts at cSteps[0].
        for (int v = version; v < cCatalogSchemaVersion; ++v) {
            connection.ExecSQL(cSteps[v].Script);
            if (cSteps[v].Data) cSteps[v].Data(connection);
        }
        connection.ExecSQL("pragma user_version = " + std::to_string(cCatalogSchemaVersion));
        connection.CommitTransaction();
    } catch (...) {
        connection.RollbackTransaction();
        // The caller has to learn of the failure: the file is back at its old version, and the
        // statements of this program expect the new tables.
        throw;
    }
}

} // namespace zf
