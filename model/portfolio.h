#pragma once
// Galleries and the portfolio: a portfolio (TImageModel) holds galleries, a gallery holds collections.
// Look-ups and enumerations through the whole tree, loading from the model file with the migration of the
// older single-list form, the password lock, and the exchange with folder trees (portfolio_folders.cpp).
//
// A portfolio's password is kept only as a salted PBKDF2-HMAC-SHA256 hash ("$pbkdf2-sha256$rounds$salt$hash",
// Base64), in its file and in its catalog row alike; a clear value read from an older file is turned into
// the hash as it is read. PasswordList holds, for each portfolio unlocked while the program runs, that hash
// under the portfolio's GUID, never the password.

#include <cstdint>
#include <string>

#include "framework/xom_model.h"
#include "model/image_collection.h"
#include "model/model_base.h"

namespace zf {

class TImageModel;
class TMemoryStream;
class TPeriod;

class TImageGallery : public TCVAObject {
    ZF_CLASS(TImageGallery, TCVAObject)
public:
    explicit TImageGallery(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

    void BuildNewGUIDs();
    bool ContainsGUID(const std::string& guid);
    TImageCollection* FindCollection(const std::string& guid);
    TImageCollection* FindCollectionNamed(const std::string& name);
    TImageItem* FindFileName(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                             int32_t mediumSerial);
    // None for an empty picture GUID; an empty collection GUID searches every collection.
    TImageItem* FindItem(const std::string& collectionGUID, const std::string& pictureGUID);
    // Collections with pictures or sub-collections.
    int FilledCollections();
    void EnumAllImages(TImageCollection* target);
    bool SearchTitle(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod);
    bool SearchDescription(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod);
    void InvalidateGUID(const std::string& guid);

    // --- files and folders (portfolio_folders.cpp) ---
    void DeleteFileName(const std::string& fileName);
    void UpdateFileName(TImageItem* item, const std::string& newFileName);
    void UpdateFolderName(const std::string& oldFolder, const std::string& newFolder);
    std::string UniqueCollectionName(TImageCollection* collection);
    void ExportToFolder(const std::string& folder, TImageGallery* target);
    void ImportFromFolder(const std::string& folder, TImageGallery* source);

    TImageCollections* Collections() const { return FCollections; }
    void SetCollections(TImageCollections* value);
    const std::string& GalleryName() const { return FGalleryName; }
    void SetGalleryName(const std::string& value) { FGalleryName = value; }
    const std::string& LastUsedTemplate() const { return FLastUsedTemplate; }
    void SetLastUsedTemplate(const std::string& value) { FLastUsedTemplate = value; }
    const std::string& LastUsedFTPDir() const { return FLastUsedFTPDir; }
    void SetLastUsedFTPDir(const std::string& value) { FLastUsedFTPDir = value; }
    const std::string& LastUsedTargetDir() const { return FLastUsedTargetDir; }
    void SetLastUsedTargetDir(const std::string& value) { FLastUsedTargetDir = value; }
    bool LastOpenState() const { return FLastOpenState; }
    void SetLastOpenState(bool value) { FLastOpenState = value; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    TMemoryStream* Image() const { return FImage; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    TDateTime TimeStamp() const { return FTimeStamp; }

private:
    TImageCollections* FCollections = nullptr;
    std::string FGalleryName;
    std::string FLastUsedTemplate;
    std::string FLastUsedFTPDir;
    std::string FLastUsedTargetDir;
    bool FLastOpenState = true;
    int32_t FPhotoCount = -1;
    TMemoryStream* FImage = nullptr;
    int32_t FTag = 0;
    TDateTime FTimeStamp = 0.0;
};

class TImageGalleries : public TCVAClass {
    ZF_CLASS(TImageGalleries, TCVAClass)
public:
    explicit TImageGalleries(TPersistent* owner = nullptr, const std::string& name = "");
    // The inherited set-up, then the main gallery.
    void AfterConstruction() override;

    using TCVAClass::Items;
    TImageGallery* Items(int index) { return static_cast<TImageGallery*>(TCVAClass::Items(index)); }
    TImageGallery* AddGallery() { return static_cast<TImageGallery*>(Add()); }

    // One gallery named "Main Gallery" (translated); the owning model's changed flag stays as it was.
    void InitMainGallery();
    void BuildNewGUIDs();
    TImageCollection* FindCollection(const std::string& guid);
    TImageItem* FindFileName(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                             int32_t mediumSerial);
};

// The stored form of a password and its check.
namespace portfolio_password {
// Whether a stored value is a hash made by MakeHash (anything else is an older clear value).
bool IsHash(const std::string& stored);
// A fresh salt and the configured rounds; an empty password gives an empty text.
std::string MakeHash(const std::string& password);
// Exact comparison (letter case counts), in constant time; false for a malformed hash.
bool Matches(const std::string& stored, const std::string& password);
} // namespace portfolio_password

class TImageModel : public TXOMModel {
    ZF_CLASS(TImageModel, TXOMModel)
public:
    explicit TImageModel(TComponent* owner = nullptr);
    ~TImageModel() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Files above this size are not read.
    static constexpr int64_t MaxFileSize = 256 * 1024 * 1024;
    using TXOMModel::Load;
    using TXOMModel::Save;
    // The model file; a missing name or GUID is repaired and the older single-list form moves into the
    // first gallery. A damaged or oversized file raises and leaves an empty portfolio with its main gallery.
    void Load(const std::string& fileName, bool compressed) override;
    void Save(const std::string& fileName, bool compressed) override;
    using TXOMModel::FromStream;
    // A portfolio file holds its galleries, collections and items in lists of their own classes: a stream with
    // child components (made by any class name the file gives) is refused before anything is made from it.
    // The root's class name is not checked (older files were written by other classes).
    void FromStream(TStream* stream) override;

    void BuildNewGUIDs();
    bool ContainsGUID(const std::string& guid);
    TImageGallery* FindGallery(const std::string& guid);
    TImageCollection* FindCollection(const std::string& guid);
    TImageItem* FindFileName(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                             int32_t mediumSerial);
    // An empty gallery GUID searches every gallery.
    TImageItem* FindItem(const std::string& galleryGUID, const std::string& collectionGUID,
                         const std::string& pictureGUID);
    int FilledGalleries();
    void EnumAllImages(TImageCollection* target);
    // A copy (without GUID) of every collection that holds the item's file, once per picture of that file.
    void EnumCollectionsForImage(TImageItem* item, TImageCollections* target);
    // The older top-level list only.
    void EnumImagesForPeriod(TPeriod* period, TImageCollection* target);
    void InvalidateGUID(const std::string& guid);

    // --- the password lock ---
    // A password is set and this process has not been unlocked with it.
    bool IsLocked();
    // True when not locked; otherwise, on the main thread only, the user is asked for the password: right,
    // the portfolio stays unlocked while the program runs and "ImageModelUnlocked" is broadcast; wrong, it
    // is said so. Off the main thread a locked portfolio answers false and nobody is asked.
    bool ValidatePassword();
    // Whether password (letter case counts) is the portfolio's; a portfolio without one takes any.
    bool CheckPassword(const std::string& password) const;
    // Locks an unlocked protected portfolio again and broadcasts "ImageModelLocked". (LockModel of the
    // framework is the lock around loading and saving.)
    void LockPortfolio();
    // The markup text that asks for a new password.
    std::string ProtectCaption() const;
    // The user's new password (empty removes the protection): stored as its hash, the portfolio stays
    // unlocked, "ImageModelUnlocked" is broadcast.
    void SetProtection(const std::string& password);

    // --- files and folders (portfolio_folders.cpp) ---
    void DeleteFileName(const std::string& fileName);
    void UpdateFileName(TImageItem* item, const std::string& newFileName);
    void UpdateFolderName(const std::string& oldFolder, const std::string& newFolder);
    std::string UniqueGalleryName(TImageGallery* gallery);
    void ExportToFolder(const std::string& folder, TImageModel* target);
    void ImportFromFolder(const std::string& folder, TImageModel* source);

    TImageCollections* Collections() const { return FCollections; }
    void SetCollections(TImageCollections* value);
    TImageGalleries* Galleries() const { return FGalleries; }
    void SetGalleries(TImageGalleries* value);
    const std::string& LastUsedTemplate() const { return FLastUsedTemplate; }
    void SetLastUsedTemplate(const std::string& value) { FLastUsedTemplate = value; }
    const std::string& LastUsedFTPDir() const { return FLastUsedFTPDir; }
    void SetLastUsedFTPDir(const std::string& value) { FLastUsedFTPDir = value; }
    const std::string& LastUsedTargetDir() const { return FLastUsedTargetDir; }
    void SetLastUsedTargetDir(const std::string& value) { FLastUsedTargetDir = value; }
    const std::string& FileName() const { return FFileName; }
    const std::string& GUID() const { return FGUID; }
    void SetGUID(const std::string& value) { FGUID = value; }
    const std::string& ModelName() const { return FModelName; }
    void SetModelName(const std::string& value) { FModelName = value; }
    TDateTime CreatedAt() const { return FCreatedAt; }
    void SetCreatedAt(TDateTime value) { FCreatedAt = value; }
    // The stored form (a hash); a clear value written here (an older file, an older catalog row) is hashed.
    const std::string& Password() const { return FPassword; }
    void SetPassword(const std::string& value);
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    TMemoryStream* Image() const { return FImage; }

private:
    TImageCollections* FCollections = nullptr;
    TImageGalleries* FGalleries = nullptr;
    std::string FLastUsedTemplate;
    std::string FLastUsedFTPDir;
    std::string FLastUsedTargetDir;
    std::string FFileName;
    std::string FGUID;
    std::string FModelName;
    TDateTime FCreatedAt = 0.0;
    std::string FPassword;
    bool FPasswordUpgraded = false;
    int32_t FPhotoCount = -1;
    TMemoryStream* FImage = nullptr;
};

} // namespace zf
