/*
 * Keeps the portfolio tree in SQLite: models own galleries, galleries own nested collections, and
 * collections point at catalogued pictures by record GUID. Writers upsert by GUID, so saving the
 * same object again updates its row, and the creation date set by the first insert stays. Every
 * collection row carries its gallery's GUID as well as its parent's, which lets counts and lookups
 * reach a whole gallery without walking the tree. Storing a model or a collection tree runs inside
 * one transaction, which the single-row routines join by using the same store. Readers fill the
 * caller's objects or lists, and a photo count of -1 means that nobody asked for the count.
 */
#include "catalog/store/collection_rows.h"

#include "catalog/store/store_params.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_object.h"
#include "framework/notifier_public.h"
#include "helpers/guids.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/portfolio.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"

namespace zf {

namespace {

using namespace store_sql;

// Copies the whole buffer whatever the stream's current position is, so callers need not rewind
// first. A null stream and an empty one both give an empty string.
std::string BytesOf(TMemoryStream* image) {
    if (!image || image->Size() <= 0) return {};
    return std::string(static_cast<const char*>(image->Memory()), static_cast<size_t>(image->Size()));
}

// A stored picture column: NULL when there is none, so an empty stream never replaces nothing with bytes.
TSqlValue ImageValue(TMemoryStream* image) {
    // The upserts below assign cvImage from this value without a condition, so saving an object
    // whose picture is empty sets the stored picture to NULL. Load the picture before saving an
    // object that should keep it.
    const std::string bytes = BytesOf(image);
    return bytes.empty() ? TSqlValue() : TSqlValue::Blob(bytes);
}

// Expects a count(*) query with a :GUID parameter. Such a query yields a row even when nothing
// matches, so Int is a real 0 and not a missing value.
bool Exists(TCatalogStore& store, const char* sql, const std::string& guid) {
    return store.Scalar(sql, {PText("GUID", guid)}).Int > 0;
}

// The number of pictures under a set of collections, as a column.
const char* const cCollectionCount =
    "(select count(*) from cvCollectionItem i where i.CollectionGUID = c.GUID) as cvPhotoCount";
// Needs the outer query to call the gallery g. Collections at any depth are included because each
// stores the gallery's GUID, whereas the collection count above covers only the pictures directly
// in that one collection. A picture in two collections of the gallery counts twice.
const char* const cGalleryCount =
    "(select count(*) from cvCollectionItem i join cvImageCollection c on c.GUID = i.CollectionGUID "
    "where c.GalleryGUID = g.GUID) as cvPhotoCount";

// The password as the row keeps it: the hash form whatever the model holds.
std::string StoredPassword(const std::string& password) {
    // The hash test keeps a value that is already hashed from being hashed again when a loaded
    // model is saved. Empty stays empty, so having no password remains recognisable.
    if (password.empty() || portfolio_password::IsHash(password)) return password;
    return portfolio_password::MakeHash(password);
}

// Shared reader behind the three model lookups. The where text becomes part of the statement, so
// it must be fixed text using the alias m, with values passed only through params. Without a
// matching row it returns false and leaves the model untouched; with a null model it merely tells
// whether a row exists.
bool ReadModelRow(TCatalogStore& store, const std::string& where, const TRowValues& params, TImageModel* model,
                  bool withCount) {
    // The columns are read by position further down, from 0 for the GUID to 8 for the count.
    // Inserting or moving a column here means renumbering those reads.
    std::string sql = "select m.GUID, m.ModelName, m.cvPassword, m.LastUsedTemplate, m.LastUsedFTPDir, "
                      "m.LastUsedTargetDir, m.cvCreated, m.cvImage, ";
    // The count goes from picture to collection to gallery to model. The constant -1 fills the
    // same column otherwise, so index 8 exists either way and "not counted" differs from a model
    // with 0 pictures.
    sql += withCount ? "(select count(*) from cvCollectionItem i join cvImageCollection c on c.GUID = i.CollectionGUID "
                       "join cvImageGallery g on g.GUID = c.GalleryGUID where g.ModelGUID = m.GUID)"
                     : "-1";
    sql += " from cvImageModel m where " + where + " limit 1";
    TSQLite3Cursor cursor(store.Connection(), sql);
    cursor.BindAll(params);
    cursor.Execute();
    if (!cursor.Fetch()) return false;
    if (!model) return true;
    model->SetGUID(cursor.ColumnText(0));
    model->SetModelName(cursor.ColumnText(1));
    // A clear value from an older row is hashed as the model takes it.
    model->SetPassword(cursor.ColumnText(2));
    model->SetLastUsedTemplate(cursor.ColumnText(3));
    model->SetLastUsedFTPDir(cursor.ColumnText(4));
    model->SetLastUsedTargetDir(cursor.ColumnText(5));
    // A row without a creation date shows the current time. The store routine leaves cvCreated
    // alone on update, so saving the model does not write that substitute into an existing row.
    model->SetCreatedAt(cursor.ColumnIsNull(6) ? Now() : cursor.ColumnFloat(6));
    // Clearing comes first so that a reused model does not keep the previous row's picture when
    // this one has none. The position goes back to 0 because writing leaves it at the end, where a
    // reader would find nothing.
    if (TMemoryStream* image = model->Image()) {
        image->Clear();
        const std::string bytes = cursor.ColumnBlob(7);
        if (!bytes.empty()) image->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        image->SetPosition(0);
    }
    model->SetPhotoCount(static_cast<int32_t>(cursor.ColumnInt(8)));
    return true;
}

} // namespace

// --- models ------------------------------------------------------------------------------------------------

void StoreImageModelRow(TCatalogStore& store, TImageModel* model, bool withGalleries) {
    // The transaction covers the model and its galleries together: leaving before Commit, for
    // instance by an exception, rolls back both. The model's GUID must already be set, since none
    // is made here.
    if (!model) return;
    TStoreTransaction transaction(store);
    store.Exec("insert into cvImageModel (GUID, ModelName, cvPassword, LastUsedTemplate, LastUsedFTPDir, "
               "LastUsedTargetDir, cvCreated, cvImage) values (:GUID, :Name, :Password, :Template, :FTPDir, "
               ":TargetDir, :Created, :Image) on conflict(GUID) do update set ModelName = excluded.ModelName, "
               "cvPassword = excluded.cvPassword, LastUsedTemplate = excluded.LastUsedTemplate, "
               "LastUsedFTPDir = excluded.LastUsedFTPDir, LastUsedTargetDir = excluded.LastUsedTargetDir, "
               "cvImage = excluded.cvImage",
               {PText("GUID", model->GUID()), PText("Name", model->ModelName()),
                PText("Password", StoredPassword(model->Password())), PText("Template", model->LastUsedTemplate()),
                PText("FTPDir", model->LastUsedFTPDir()), PText("TargetDir", model->LastUsedTargetDir()),
                {"Created", TSqlValue::Real(model->CreatedAt() > 0 ? model->CreatedAt() : Now())},
                {"Image", ImageValue(model->Image())}});
    // Galleries are only added or updated. One that has left the model's list keeps its row, so
    // removing it takes a separate delete.
    if (withGalleries && model->Galleries())
        for (int i = 0; i < model->Galleries()->Count(); ++i) {
            TImageGallery* gallery = model->Galleries()->Items(i);
            // An upsert gives cvOrder only to new rows, so the update after it makes the stored
            // order follow the list. If A and B hold 0 and 1 and the list is now B, A, the upserts
            // change neither number, and the updates give B 0 and A 1. Gallery notifications are
            // switched off for this loop.
            StoreGalleryRow(store, model->GUID(), gallery, false);
            store.Exec("update cvImageGallery set cvOrder = :Order where GUID = :GUID",
                       {PInt("Order", i), PText("GUID", gallery->GUID())});
        }
    transaction.Commit();
}

bool LoadImageModelRow(TCatalogStore& store, const std::string& guid, TImageModel* model, bool withCount) {
    return ReadModelRow(store, "m.GUID = :GUID", {PText("GUID", guid)}, model, withCount);
}

bool FindModelRowByName(TCatalogStore& store, const std::string& name, TImageModel* model) {
    // SQLite's nocase folds only the ASCII letters, so names differing in the case of an accented
    // letter do not match. If several models share the name, which one is returned is not defined,
    // as the query has no order.
    return ReadModelRow(store, "m.ModelName = :Name collate nocase", {PText("Name", name)}, model, false);
}

bool LoadModelOfGallery(TCatalogStore& store, const std::string& galleryGUID, TImageModel* model) {
    // An unknown gallery makes the inner select NULL, which equals no GUID, so the result is
    // simply false.
    return ReadModelRow(store, "m.GUID = (select ModelGUID from cvImageGallery where GUID = :GUID)",
                        {PText("GUID", galleryGUID)}, model, false);
}

// --- galleries ---------------------------------------------------------------------------------------------

void StoreGalleryRow(TCatalogStore& store, const std::string& modelGUID, TImageGallery* gallery, bool notify) {
    if (!gallery) return;
    // Must be asked before the upsert, because afterwards the row exists in both cases and created
    // could no longer be told from updated.
    const bool exists = Exists(store, "select count(*) from cvImageGallery where GUID = :GUID", gallery->GUID());
    // A new gallery goes last: with three galleries in the model numbered 0 to 2, the count gives
    // it 3. On conflict cvOrder and cvCreated are left out, so an existing gallery keeps its place
    // and date, even when ModelGUID moves it to another model.
    store.Exec("insert into cvImageGallery (GUID, ModelGUID, GalleryName, LastUsedTemplate, LastUsedFTPDir, "
               "LastUsedTargetDir, LastOpenState, cvOrder, cvCreated, cvImage) values (:GUID, :Model, :Name, "
               ":Template, :FTPDir, :TargetDir, :Open, (select count(*) from cvImageGallery where ModelGUID = :Model), "
               ":Created, :Image) on conflict(GUID) do update set ModelGUID = excluded.ModelGUID, "
               "GalleryName = excluded.GalleryName, LastUsedTemplate = excluded.LastUsedTemplate, "
               "LastUsedFTPDir = excluded.LastUsedFTPDir, LastUsedTargetDir = excluded.LastUsedTargetDir, "
               "LastOpenState = excluded.LastOpenState, cvImage = excluded.cvImage",
               {PText("GUID", gallery->GUID()), PText("Model", modelGUID), PText("Name", gallery->GalleryName()),
                PText("Template", gallery->LastUsedTemplate()), PText("FTPDir", gallery->LastUsedFTPDir()),
                PText("TargetDir", gallery->LastUsedTargetDir()), PInt("Open", gallery->LastOpenState() ? 1 : 0),
                {"Created", TSqlValue::Real(gallery->TimeStamp() > 0 ? gallery->TimeStamp() : Now())},
                {"Image", ImageValue(gallery->Image())}});
    if (notify) Notify(exists ? "GalleryUpdated" : "GalleryCreated", gallery->GUID());
}

int LoadModelGalleryRows(TCatalogStore& store, const std::string& modelGUID, TDBXOMClass* list, bool withCount) {
    // The rowid settles equal cvOrder values by insertion, which keeps the listing stable. The
    // count is a subquery run for each gallery, so leave it off where the number is not shown.
    return store.LoadRows(std::string("select g.*, ") + (withCount ? cGalleryCount : "-1 as cvPhotoCount") +
                              " from cvImageGallery g where g.ModelGUID = :Model order by g.cvOrder, g.rowid",
                          {PText("Model", modelGUID)}, list);
}

bool LoadGalleryOfCollection(TCatalogStore& store, const std::string& collectionGUID, TDBXOMObject* gallery) {
    return store.LoadRow("select g.* from cvImageGallery g where g.GUID = "
                         "(select GalleryGUID from cvImageCollection where GUID = :GUID)",
                         {PText("GUID", collectionGUID)}, gallery);
}

// --- collections -------------------------------------------------------------------------------------------

namespace {

// The catalog record of a picture's file: the item, else the version; empty when it is not catalogued.
std::string RecordOfPicture(TCatalogStore& store, TImageItem* picture) {
    // The medium's type, name and serial go along with the path because the catalog keys files by
    // all of them; the same path on another medium is another file.
    TCatalogFileRef file;
    file.FileName = picture->FileName();
    file.MediumType = picture->MediumType();
    file.MediumName = picture->MediumName();
    file.MediumSerial = picture->MediumSerial();
    return FindRecordGUIDOfFile(store, file);
}

// State shared by all levels of one recursive store: Done runs on across the whole tree, and
// Cancel set at any depth stops every level. Store and Progress are references, so a walk must not
// outlive the call that made it. It is built by listing values, so the order of the first four
// fields matters.
struct TCollectionWalk {
    TCatalogStore& Store;
    const TCollectionStoreProgress& Progress;
    bool WithPictures;
    int Total;
    int Done = 0;
    bool Cancel = false;

    // Writes the collection first, then its pictures, then its sub-collections, so a parent's row
    // exists before anything refers to it.
    void Store1(const std::string& galleryGUID, const std::string& parentGUID, TImageCollection* collection,
                int order, int depth) {
        if (Cancel || !collection) return;
        // The new GUID is put into the caller's object, not just the row. It has to be there
        // before the insert, since the pictures and sub-collections below use it as their key, and
        // a later save then updates this row.
        if (collection->GUID().empty()) collection->SetGUID(NewGUID(false));
        // Gallery, parent and order are all updated on conflict, so storing an existing collection
        // under another parent moves it, and the recursion takes its sub-collections along.
        Store.Exec("insert into cvImageCollection (GUID, GalleryGUID, ParentGUID, CollectionName, "
                   "CollectionDescription, Remark, UDF1, UDF2, UDF3, UDF4, UDF5, LastUsedTemplate, LastUsedFTPDir, "
                   "LastUsedTargetDir, CollectionSource, Locked, ParentOrder, cvCreated, cvImage) values (:GUID, "
                   ":Gallery, :Parent, :Name, :Description, :Remark, :UDF1, :UDF2, :UDF3, :UDF4, :UDF5, :Template, "
                   ":FTPDir, :TargetDir, :Source, :Locked, :Order, :Created, :Image) on conflict(GUID) do update set "
                   "GalleryGUID = excluded.GalleryGUID, ParentGUID = excluded.ParentGUID, "
                   "CollectionName = excluded.CollectionName, CollectionDescription = excluded.CollectionDescription, "
                   "Remark = excluded.Remark, UDF1 = excluded.UDF1, UDF2 = excluded.UDF2, UDF3 = excluded.UDF3, "
                   "UDF4 = excluded.UDF4, UDF5 = excluded.UDF5, LastUsedTemplate = excluded.LastUsedTemplate, "
                   "LastUsedFTPDir = excluded.LastUsedFTPDir, LastUsedTargetDir = excluded.LastUsedTargetDir, "
                   "CollectionSource = excluded.CollectionSource, Locked = excluded.Locked, "
                   "ParentOrder = excluded.ParentOrder, cvImage = excluded.cvImage",
                   {PText("GUID", collection->GUID()), PText("Gallery", galleryGUID), PText("Parent", parentGUID),
                    PText("Name", collection->CollectionName()),
                    PText("Description", collection->CollectionDescription()), PText("Remark", collection->Remark()),
                    PText("UDF1", collection->UDF(0)), PText("UDF2", collection->UDF(1)),
                    PText("UDF3", collection->UDF(2)), PText("UDF4", collection->UDF(3)),
                    PText("UDF5", collection->UDF(4)), PText("Template", collection->LastUsedTemplate()),
                    PText("FTPDir", collection->LastUsedFTPDir()), PText("TargetDir", collection->LastUsedTargetDir()),
                    PText("Source", collection->CollectionSource()), PInt("Locked", collection->Locked() ? 1 : 0),
                    PInt("Order", order), {"Created", TSqlValue::Real(Now())},
                    {"Image", ImageValue(collection->Image())}});
        // Pictures are only added; one that has left the list keeps its assignment row.
        if (WithPictures && collection->Items())
            for (int i = 0; i < collection->Items()->Count() && !Cancel; ++i) {
                // Progress is reported before the picture is stored, counting from 1, and the
                // callback may set Cancel. The check right after it keeps the picture just
                // announced from being stored.
                if (Progress) Progress(Total, Cancel, ++Done, collection->CollectionName());
                if (Cancel) break;
                // A picture whose file is not catalogued has no GUID to assign and is skipped,
                // though it has already counted towards Done, so Done still keeps pace with Total.
                const std::string record = RecordOfPicture(Store, collection->Items()->Items(i));
                if (!record.empty()) StoreCollectionItem(Store, collection->GUID(), record);
            }
        // Sub-collection lists of a damaged tree could run deep; 64 levels is far beyond any portfolio.
        if (depth >= 64 || !collection->SubFolders()) return;
        // A sub-collection's order is its index in the list, so a rearranged list is renumbered
        // here. The top collection is at depth 0, and one at depth 64 is still stored with its
        // pictures, but nothing beneath it is.
        for (int i = 0; i < collection->SubFolders()->Count() && !Cancel; ++i)
            Store1(galleryGUID, collection->GUID(), collection->SubFolders()->Items(i), i, depth + 1);
    }
};

} // namespace

// Returns false for a null collection or a cancelled walk. The total for the progress display is
// worked out only when pictures are stored and is 0 otherwise.
bool StoreCollectionRow(TCatalogStore& store, const std::string& galleryGUID, const std::string& parentGUID,
                        const TCollectionStoreProgress& progress, bool withPictures, TImageCollection* collection) {
    if (!collection) return false;
    TCollectionWalk walk{store, progress, withPictures, withPictures ? collection->TotalImages() : 0};
    // Read before the walk writes the row. A stored collection keeps its ParentOrder, while a new
    // one goes behind its siblings: with four of them, numbered 0 to 3, it gets 4. Only the top
    // collection needs this, as the walk numbers those below it.
    const int order = static_cast<int>(
        store.Scalar("select coalesce((select ParentOrder from cvImageCollection where GUID = :GUID), "
                     "(select count(*) from cvImageCollection where GalleryGUID = :Gallery and ParentGUID = :Parent))",
                     {PText("GUID", collection->GUID()), PText("Gallery", galleryGUID), PText("Parent", parentGUID)})
            .Int);
    TStoreTransaction transaction(store);
    walk.Store1(galleryGUID, parentGUID, collection, order, 0);
    // Reached after a cancel as well, so the collections and pictures stored up to that point
    // stay; the false result is the caller's only sign that the tree is incomplete.
    transaction.Commit();
    return !walk.Cancel;
}

bool LoadCollectionInfo(TCatalogStore& store, TImageCollection* collection) {
    if (!collection) return false;
    // The collection supplies the key and receives the row, so its GUID must be set beforehand.
    // The photo count leaves out the pictures of sub-collections.
    return store.LoadRow(std::string("select c.*, ") + cCollectionCount + " from cvImageCollection c where c.GUID = :GUID",
                         {PText("GUID", collection->GUID())}, collection);
}

std::string LoadCollectionParentGUID(TCatalogStore& store, const std::string& collectionGUID) {
    const TSqlValue v =
        store.Scalar("select ParentGUID from cvImageCollection where GUID = :GUID", {PText("GUID", collectionGUID)});
    // Empty both for a top-level collection and for an unknown GUID, so the result alone does not
    // tell the two apart.
    return v.Kind == TSqlValueKind::Text ? v.Bytes : std::string();
}

bool LoadCollectionParentRow(TCatalogStore& store, const std::string& collectionGUID, TDBXOMObject* parent) {
    // A top-level collection has an empty ParentGUID that matches no row, so it yields false just
    // as an unknown one does.
    return store.LoadRow("select p.* from cvImageCollection p where p.GUID = "
                         "(select ParentGUID from cvImageCollection where GUID = :GUID)",
                         {PText("GUID", collectionGUID)}, parent);
}

int LoadCollectionAncestorRows(TCatalogStore& store, const std::string& collectionGUID, TDBXOMClass* list) {
    // Lists the ancestors from the topmost down, without the collection itself. For C inside B
    // inside A the climb gives B at depth 1, A at 2 and an empty GUID at 3; the final join drops
    // the empty one, and the descending depth puts A before B. The limit of 64 is what ends the
    // climb if parent links form a loop, because union all does not discard repeats.
    return store.LoadRows(
        "with recursive up(GUID, Depth) as (select ParentGUID, 1 from cvImageCollection where GUID = :GUID "
        "union all select c.ParentGUID, up.Depth + 1 from cvImageCollection c join up on c.GUID = up.GUID "
        "where up.Depth < 64) "
        "select c.* from up join cvImageCollection c on c.GUID = up.GUID order by up.Depth desc",
        {PText("GUID", collectionGUID)}, list);
}

int LoadGalleryCollectionRows(TCatalogStore& store, const std::string& galleryGUID, TDBXOMClass* list,
                              bool withCount) {
    // Only top-level collections, recognised by the empty ParentGUID, are listed; deeper ones
    // share the GalleryGUID and would otherwise appear too. Names decide between equal order
    // numbers.
    return store.LoadRows(std::string("select c.*, ") + (withCount ? cCollectionCount : "-1 as cvPhotoCount") +
                              " from cvImageCollection c where c.GalleryGUID = :Gallery and c.ParentGUID = '' "
                              "order by c.ParentOrder, c.CollectionName",
                          {PText("Gallery", galleryGUID)}, list);
}

bool FindCollectionRowByName(TCatalogStore& store, const std::string& parentGUID, const std::string& name,
                             TDBXOMObject* collection) {
    // The parent may be a collection or a gallery, with one parameter serving both: a collection
    // GUID matches through ParentGUID, a gallery GUID through its top-level collections. Only
    // direct children are searched, and among equal names the lowest ParentOrder wins.
    return store.LoadRow("select * from cvImageCollection where CollectionName = :Name collate nocase and "
                         "(ParentGUID = :Parent or (ParentGUID = '' and GalleryGUID = :Parent)) "
                         "order by ParentOrder limit 1",
                         {PText("Parent", parentGUID), PText("Name", name)}, collection);
}

// --- pictures of collections -------------------------------------------------------------------------------

bool LoadCollectionItemRow(TCatalogStore& store, const std::string& collectionGUID, const std::string& imageGUID) {
    // Loads nothing, only tells whether the picture is assigned to the collection.
    return store.Scalar("select count(*) from cvCollectionItem where CollectionGUID = :Collection and ImageGUID = :Image",
                        {PText("Collection", collectionGUID), PText("Image", imageGUID)}).Int > 0;
}

// True means that the picture is in the collection afterwards, whether or not this call put it
// there; only an empty GUID gives false.
bool StoreCollectionItem(TCatalogStore& store, const std::string& collectionGUID, const std::string& imageGUID) {
    if (collectionGUID.empty() || imageGUID.empty()) return false;
    // The count places the picture at the end, so in a collection holding two pictures it gets
    // order 2. An ignored insert changes no row, which keeps the earlier order and date and leaves
    // added false.
    const bool added =
        store.Exec("insert or ignore into cvCollectionItem (CollectionGUID, ImageGUID, cvOrder, cvAssigned) values "
                   "(:Collection, :Image, (select count(*) from cvCollectionItem where CollectionGUID = :Collection), "
                   ":Now)",
                   {PText("Collection", collectionGUID), PText("Image", imageGUID),
                    {"Now", TSqlValue::Real(Now())}}) > 0;
    // Sent only for a new row, so storing an unchanged collection again raises no such event.
    // During a tree store it goes out while the transaction is still open.
    if (added) Notify("CollAssignmentsAdded", collectionGUID);
    return true;
}

bool CopyCollectionItems(TCatalogStore& store, const std::string& fromGUID, const std::string& toGUID) {
    if (fromGUID.empty() || toGUID.empty()) return false;
    std::vector<std::string> collections;
    {
        // The GUIDs are gathered first and the cursor is closed by this block, because the loop
        // after it inserts into the very table being read, and SQLite does not define whether a
        // running select sees such rows.
        TSQLite3Cursor cursor(store.Connection(), "select CollectionGUID from cvCollectionItem where ImageGUID = :From");
        cursor.BindAll({PText("From", fromGUID)});
        cursor.Execute();
        while (cursor.Fetch()) collections.push_back(cursor.ColumnText(0));
    }
    // The target goes to the end of each collection, not next to the source, and the source keeps
    // its own assignments. No transaction is opened here, so a caller wanting all or nothing must
    // hold one.
    for (const auto& collection : collections) StoreCollectionItem(store, collection, toGUID);
    // Tells whether the source was in a collection at all, so it is true even when the target
    // already belonged to each of them.
    return !collections.empty();
}

int LoadCollectionsOfItem(TCatalogStore& store, const std::string& imageGUID, TDBXOMClass* list) {
    // The join selects the collections holding this picture, while the count is a separate
    // subquery and still covers all pictures directly in each one.
    return store.LoadRows(std::string("select c.*, ") + cCollectionCount +
                              " from cvImageCollection c join cvCollectionItem i on i.CollectionGUID = c.GUID "
                              "where i.ImageGUID = :Image order by c.CollectionName",
                          {PText("Image", imageGUID)}, list);
}

} // namespace zf
