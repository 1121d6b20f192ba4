#pragma once
// What the effect processor asks of the picture catalog. The catalog is built on the effects, so it cannot be
// named here: the object registered as the thread's catalog answers these steps by implementing this
// interface, and the processor finds it by casting what GetThreadCatalog gives.

#include <functional>
#include <string>
#include <vector>

namespace zf {

class TImageItem;
class TObject;
class TOptions;
class TStream;
class TXMP;

// One marked area of a picture (a face or another region): its edges as fractions of the picture's width
// and height, and its caption.
struct TEffectArea {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::string Caption;
};

class TEffectCatalog {
public:
    virtual ~TEffectCatalog() = default;

    // Whether the picture's file has a record in the catalog.
    virtual bool HasPictureRecord(TImageItem* picture) = 0;
    // The thumbnail and, when not empty, the medium-size picture stored for the picture's record; false, with
    // nothing stored, when the file has no record.
    virtual bool StorePictureThumbs(TImageItem* picture, TStream* thumb, TStream* medium) = 0;
    // Reports that the picture's file (its FileName still the old name) now has newFileName; the picture takes
    // the updated record. False when the catalog did not follow.
    virtual bool PictureRenamed(TImageItem* picture, const std::string& newFileName) = 0;
    // Each version of the picture's record other than the picture's own file, as a short-lived picture item.
    virtual void ForEachVersion(TImageItem* picture, const std::function<void(TImageItem*)>& action) = 0;
    // The picture's record, added when missing and its medium is there (the record then takes the picture's
    // GUID); the picture carries the record's GUID. False when there is none.
    virtual bool AttachPicture(TImageItem* picture) = 0;
    // The packet of the picture's record with rating and label in step with the catalog.
    virtual void SyncRatingLabel(TImageItem* picture, TXMP* xmp, bool useCached) = 0;
    // The picture's packet through its record (added when missing), rating and label in step.
    virtual void LoadPicturePacket(TImageItem* picture, TXMP* xmp, bool useCached) = 0;
    // Writes packet as the picture's XMP for file (unless useCached), catalog copy and search data; the record
    // takes the packet's rating and label. False (nothing written) when the picture has no record.
    virtual bool StorePicturePacket(TImageItem* picture, TXMP* packet, bool useCached) = 0;
    // The catalog's part of writing an image-details set: details holds what the dialog set (with edit
    // states), packet the merged result. Rating, label, places, the packet, search data, keywords (when
    // syncKeywords) and the version group by the options' cascade style. Nothing without a record.
    virtual void StorePictureProperties(TImageItem* picture, TXMP* details, TXMP* packet, bool syncKeywords,
                                        TOptions* options) = 0;

    // --- the batch's steps; a catalog that does not take part answers false or empty ---
    // Whether the catalog has a version placeholder of that GUID.
    virtual bool HasPlaceHolder(const std::string& guid) {
        (void)guid;
        return false;
    }
    // The record of the picture's file: when found the picture takes its GUID; else, with addWhenMissing, the
    // file is added as a new record (the picture keeps its own GUID). The record's GUID, or empty.
    virtual std::string BatchPictureRecord(TImageItem* picture, bool addWhenMissing) {
        (void)picture;
        (void)addWhenMissing;
        return {};
    }
    // The version of recordGUID's main record filed under the placeholder, copied into picture (no
    // thumbnail). False when there is none.
    virtual bool LoadPlaceHolderVersion(const std::string& recordGUID, const std::string& placeHolderGUID,
                                        TImageItem* picture) {
        (void)recordGUID;
        (void)placeHolderGUID;
        (void)picture;
        return false;
    }
    // Registers versionFile as a version of the picture's record, filed under the placeholder when one is named.
    virtual bool AddPictureVersion(TImageItem* picture, const std::string& versionFile,
                                   const std::string& placeHolderGUID) {
        (void)picture;
        (void)versionFile;
        (void)placeHolderGUID;
        return false;
    }
    // Removes the item or version record of a file taken off the disk.
    virtual bool RemoveFileRecord(const std::string& fileName) {
        (void)fileName;
        return false;
    }
    // The record of recordGUID takes the picture's sync state, photo date and file stamp, and is stored.
    virtual bool StoreRedatedRecord(const std::string& recordGUID, TImageItem* picture) {
        (void)recordGUID;
        (void)picture;
        return false;
    }
    // A result file of a batch without a record, or without XMP in the catalog: added (a version file is not),
    // then its XMP is read and written to the file (or its sidecar, as the options choose) and the catalog.
    // False when nothing was added.
    virtual bool ImportOutputFile(TImageItem* picture) {
        (void)picture;
        return false;
    }

    // --- the areas step ---
    // The areas the catalog holds for the picture's file, in the catalog's order; empty without a record.
    virtual std::vector<TEffectArea> PictureAreas(TImageItem* picture) {
        (void)picture;
        return {};
    }
};

// The catalog's side of the processor's steps, or nullptr (no catalog, or one that does not answer them).
TEffectCatalog* AsEffectCatalog(TObject* catalog);

} // namespace zf
