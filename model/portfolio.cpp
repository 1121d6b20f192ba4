/*
 * Holds a picture portfolio as a tree of model, galleries and collections, with a password lock on
 * top. Searches, counts and GUID changes start at the model and are handed down level by level;
 * the single-object searches return the first match. Load reads a file, resets the model if that
 * fails, and otherwise brings older content into the present form. The password is kept as a
 * salted hash, and an unlock is the same hash noted in the shared PasswordList under the model's
 * GUID. Changing either the GUID or the password therefore affects the lock.
 */
#include "model/portfolio.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "data/sqlite/dbxom_dataset.h"
#include "framework/notifier_public.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/base64.h"
#include "helpers/files/file_contents.h"
#include "helpers/guids.h"
#include "helpers/ui/message_dialogs.h"
#include "model/unit_routines.h"
#include "model/model_unit.h"
#include "model/period.h"
#include "platform/crypto/crypto_library.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

// --- the stored password ----------------------------------------------------------------------------------

namespace portfolio_password {

namespace {

// IsHash and Split both go by this prefix; with another one, hashes already stored would be taken
// for clear text.
constexpr const char* Prefix = "$pbkdf2-sha256$";
// Used for new hashes. A stored hash carries its own count, so another value here leaves existing
// ones valid.
constexpr int Rounds = 600000;
// Rounds outside these bounds are not taken from a file: too few are no protection, too many a stall.
constexpr long MinRounds = 1000;
constexpr long MaxRounds = 10000000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

// The same password, salt and rounds give the same bytes, which lets Matches check a password that
// is not itself stored.
std::string Derive(const std::string& password, const std::string& salt, int rounds) {
    StartCryptoLibrary();
    std::string hash(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), rounds,
                          EVP_sha256(), HashBytes, reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw Exception("The password could not be hashed");
    return hash;
}

// Splits "$pbkdf2-sha256$rounds$salt$hash"; false when it is not that form.
bool Split(const std::string& stored, long& rounds, std::string& salt, std::string& hash) {
    if (!stored.starts_with(Prefix)) return false;
    const std::string rest = stored.substr(std::string(Prefix).size());
    const size_t first = rest.find('$');
    const size_t second = first == std::string::npos ? first : rest.find('$', first + 1);
    // At most nine digits keep the number below 1,000,000,000, so std::stol cannot overflow even a
    // 32-bit long.
    if (second == std::string::npos || first == 0 || first > 9) return false;
    // std::stol would also take leading blanks and a sign, so the digits are checked first.
    for (size_t i = 0; i < first; ++i)
        if (rest[i] < '0' || rest[i] > '9') return false;
    rounds = std::stol(rest.substr(0, first));
    try {
        salt = Base64Decode(rest.substr(first + 1, second - first - 1));
        hash = Base64Decode(rest.substr(second + 1));
    } catch (const Exception&) {
        return false;
    }
    // Matches compares HashBytes bytes, so a hash of another length must be refused here. The
    // upper bound also lets rounds fit an int.
    return rounds >= MinRounds && rounds <= MaxRounds && !salt.empty() && hash.size() == HashBytes;
}

} // namespace

// Looks at the prefix alone; a damaged hash passes here, but Split refuses it and no password
// matches.
bool IsHash(const std::string& stored) { return stored.starts_with(Prefix); }

std::string MakeHash(const std::string& password) {
    // An empty password stays empty, the value that stands for no protection.
    if (password.empty()) return {};
    StartCryptoLibrary();
    // A fresh salt makes two hashes of the same password differ, so a password is checked with
    // Matches and not by comparing hashes.
    std::string salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
        throw Exception("No random salt could be made");
    return std::string(Prefix) + IntToStr(Rounds) + "$" + Base64Encode(salt) + "$" +
           Base64Encode(Derive(password, salt, Rounds));
}

bool Matches(const std::string& stored, const std::string& password) {
    long rounds = 0;
    std::string salt;
    std::string hash;
    if (!Split(stored, rounds, salt, hash)) return false;
    const std::string derived = Derive(password, salt, static_cast<int>(rounds));
    // Takes the same time wherever the first difference lies, which an ordinary comparison does
    // not.
    return CRYPTO_memcmp(derived.data(), hash.data(), HashBytes) == 0;
}

} // namespace portfolio_password

// --- TImageGallery -------------------------------------------------------------------------------------

ZF_PUBLISHED(TImageGallery) {
    using T = TImageGallery;
    c.Property("Collections", &T::Collections, &T::SetCollections);
    c.Property("GalleryName", &T::GalleryName, &T::SetGalleryName).Kind(tkWString);
    c.Property("LastUsedTemplate", &T::LastUsedTemplate, &T::SetLastUsedTemplate).Kind(tkWString);
    c.Property("LastUsedFTPDir", &T::LastUsedFTPDir, &T::SetLastUsedFTPDir);
    c.Property("LastUsedTargetDir", &T::LastUsedTargetDir, &T::SetLastUsedTargetDir).Kind(tkWString);
    c.Property("LastOpenState", &T::LastOpenState, &T::SetLastOpenState);
}

TImageGallery::TImageGallery(TCollection* collection) : TCVAObject(collection) {}

// FCollections and FImage exist from here on; the setter and the searches use FCollections without
// a null test.
void TImageGallery::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FTimeStamp = Now();
    FCollections = Create<TImageCollections>(this, "Collections");
    FCollections->SetGallery(this);
    FGalleryName = TranslateText("(new gallery)");
    FLastOpenState = true;
    FImage = Create<TMemoryStream>();
}

void TImageGallery::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FCollections);
    FreeAndNil(FImage);
}

void TImageGallery::SetCollections(TImageCollections* value) {
    // Copies the contents into the gallery's own list, so pointers to that list stay valid and
    // value is not taken over.
    if (value && value != FCollections) FCollections->Assign(value);
}

void TImageGallery::FillFromDataSet(TDBXOMDataSet* dataSet) {
    TCVAObject::FillFromDataSet(dataSet);
    auto text = [dataSet](const char* name) { return VarToStr(dataSet->FieldValues(name)); };
    // The GUID is replaced only when the data set has that column; the other columns are read
    // without asking.
    if (dataSet->FindField("GUID")) SetGUID(text("GUID"));
    FGalleryName = text("GalleryName");
    FLastUsedTemplate = text("LastUsedTemplate");
    FLastUsedFTPDir = text("LastUsedFTPDir");
    FLastUsedTargetDir = text("LastUsedTargetDir");
    const Variant open = dataSet->FieldValues("LastOpenState");
    // Null and empty values are ruled out before the conversion and count as closed, as does any
    // number but 1.
    FLastOpenState = !VarIsNull(open) && !VarIsEmpty(open) && open.AsInteger() == 1;
    ReadCatalogPicture(dataSet, FTimeStamp, FImage, FPhotoCount);
}

void TImageGallery::BuildNewGUIDs() {
    SetGUID(NewGUID(false));
    FCollections->BuildNewGUIDs();
}

bool TImageGallery::ContainsGUID(const std::string& guid) {
    if (GUID() == guid) return true;
    for (int i = 0; i < FCollections->Count(); ++i)
        if (FCollections->Items(i)->ContainsGUID(guid)) return true;
    return false;
}

TImageCollection* TImageGallery::FindCollection(const std::string& guid) { return FCollections->FindCollection(guid); }

TImageCollection* TImageGallery::FindCollectionNamed(const std::string& name) { return FCollections->FindNamed(name); }

TImageItem* TImageGallery::FindFileName(const std::string& fileName, TMediumType mediumType,
                                        const std::string& mediumName, int32_t mediumSerial) {
    for (int i = 0; i < FCollections->Count(); ++i)
        if (TImageItem* item =
                FCollections->Items(i)->FindFileName(fileName, mediumType, mediumName, mediumSerial, true, true, false))
            return item;
    return nullptr;
}

// An empty collectionGUID searches every collection. Otherwise it picks the top-level collections
// in which it is found, and the picture is sought through the whole of such a collection, not just
// in the one named.
TImageItem* TImageGallery::FindItem(const std::string& collectionGUID, const std::string& pictureGUID) {
    if (pictureGUID.empty()) return nullptr;
    for (int i = 0; i < FCollections->Count(); ++i) {
        TImageCollection* collection = FCollections->Items(i);
        if (!collectionGUID.empty() && !collection->FindCollection(collectionGUID)) continue;
        if (TImageItem* item = collection->FindItem(pictureGUID)) return item;
    }
    return nullptr;
}

int TImageGallery::FilledCollections() {
    int result = 0;
    for (int i = 0; i < FCollections->Count(); ++i)
        if (FCollections->Items(i)->Images() + FCollections->Items(i)->SubCollections() > 0) ++result;
    return result;
}

void TImageGallery::EnumAllImages(TImageCollection* target) {
    for (int i = 0; i < FCollections->Count(); ++i) FCollections->Items(i)->EnumAllImages(target);
}

// Does not stop at the first hit: each collection gets its turn with list, and the result tells
// whether any of them reported a match.
bool TImageGallery::SearchTitle(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod) {
    if (!list) return false;
    bool result = false;
    for (int i = 0; i < FCollections->Count(); ++i)
        if (FCollections->Items(i)->SearchTitle(text, list, period, usePeriod)) result = true;
    return result;
}

bool TImageGallery::SearchDescription(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod) {
    if (!list) return false;
    bool result = false;
    for (int i = 0; i < FCollections->Count(); ++i)
        if (FCollections->Items(i)->SearchDescription(text, list, period, usePeriod)) result = true;
    return result;
}

void TImageGallery::InvalidateGUID(const std::string& guid) {
    for (int i = 0; i < FCollections->Count(); ++i) FCollections->Items(i)->InvalidateGUID(guid);
}

// --- TImageGalleries -----------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TImageGalleries)

TImageGalleries::TImageGalleries(TPersistent* owner, const std::string& name)
    : TCVAClass(TImageGallery::StaticClass(), owner, name) {}

void TImageGalleries::AfterConstruction() {
    TCVAClass::AfterConstruction();
    InitMainGallery();
}

// Leaves exactly one new gallery. Clearing and adding can mark the model as changed, so its flag
// is noted before and put back after; otherwise a portfolio that was merely set up could count as
// edited.
void TImageGalleries::InitMainGallery() {
    auto* model = dynamic_cast<TOMModel*>(XOMModel());
    const bool modified = model && model->Modified();
    Clear();
    AddGallery()->SetGalleryName(TranslateText("Main Gallery"));
    if (model) model->SetModified(modified);
}

void TImageGalleries::BuildNewGUIDs() {
    for (int i = 0; i < Count(); ++i) Items(i)->BuildNewGUIDs();
}

TImageCollection* TImageGalleries::FindCollection(const std::string& guid) {
    for (int i = 0; i < Count(); ++i)
        if (TImageCollection* found = Items(i)->FindCollection(guid)) return found;
    return nullptr;
}

TImageItem* TImageGalleries::FindFileName(const std::string& fileName, TMediumType mediumType,
                                          const std::string& mediumName, int32_t mediumSerial) {
    for (int i = 0; i < Count(); ++i)
        if (TImageItem* found = Items(i)->FindFileName(fileName, mediumType, mediumName, mediumSerial)) return found;
    return nullptr;
}

// --- TImageModel ---------------------------------------------------------------------------------------

ZF_PUBLISHED(TImageModel) {
    using T = TImageModel;
    c.Property("Collections", &T::Collections, &T::SetCollections);
    c.Property("Galleries", &T::Galleries, &T::SetGalleries);
    c.Property("LastUsedTemplate", &T::LastUsedTemplate, &T::SetLastUsedTemplate).Kind(tkWString);
    c.Property("LastUsedFTPDir", &T::LastUsedFTPDir, &T::SetLastUsedFTPDir);
    c.Property("LastUsedTargetDir", &T::LastUsedTargetDir, &T::SetLastUsedTargetDir).Kind(tkWString);
    c.Property("FileName", &T::FileName).Kind(tkWString);
    c.Property("GUID", &T::GUID, &T::SetGUID);
    c.Property("ModelName", &T::ModelName, &T::SetModelName).Kind(tkWString);
    c.Property("CreatedAt", &T::CreatedAt, &T::SetCreatedAt).TypeName("TDateTime");
    c.Property("Password", &T::Password, &T::SetPassword).Kind(tkWString);
}

TImageModel::TImageModel(TComponent* owner) : TXOMModel(owner) {
    FCollections = Create<TImageCollections>(this, "Colls");
    FGalleries = Create<TImageGalleries>(this, "Galls");
    FImage = Create<TMemoryStream>();
}

TImageModel::~TImageModel() {
    FreeAndNil(FCollections);
    FreeAndNil(FGalleries);
    FreeAndNil(FImage);
}

void TImageModel::AfterConstruction() {
    TXOMModel::AfterConstruction();
    SetStateIndex(44);
    FGUID = NewGUID(false);
    FCreatedAt = Now();
}

void TImageModel::BeforeDestruction() { TXOMModel::BeforeDestruction(); }

void TImageModel::SetCollections(TImageCollections* value) {
    if (value && value != FCollections) FCollections->Assign(value);
}

void TImageModel::SetGalleries(TImageGalleries* value) {
    if (value && value != FGalleries) FGalleries->Assign(value);
}

// A missing file is no error: the method returns and the model keeps what it holds. The repairs
// after the read depend on the values it brought, and FFileName changes only once the read has
// succeeded.
void TImageModel::Load(const std::string& fileName, bool compressed) {
    if (!WideFileExists(fileName)) return;
    const int64_t size = SizeOfFile(fileName);
    try {
        if (size < 0 || size > MaxFileSize) throw Exception(Format("The portfolio file %s is too large", {fileName}));
        // SetPassword raises this flag when the file yields a clear password, so it is lowered
        // first to speak for this load alone.
        FPasswordUpgraded = false;
        TXOMModel::Load(fileName, compressed);
    } catch (const Exception&) {
        // Nothing of a file that cannot be read stays: an empty portfolio, locked by nothing it read.
        FCollections->Clear();
        FGalleries->InitMainGallery();
        FPassword.clear();
        FModelName.clear();
        FGUID = NewGUID(false);
        // Passed on after the reset, so the caller learns of the failure and still has a usable
        // model.
        throw;
    }
    FFileName = fileName;
    // A file trips.dat without a stored name gives the model name trips.
    if (FModelName.empty()) FModelName = WideChangeFileExt(WideExtractFileName(fileName), "");
    // The lock needs a GUID as its key in PasswordList. Marking the change lets the new one be
    // saved, so it stays the same from load to load.
    if (FGUID.empty()) {
        FGUID = NewGUID(false);
        SetModified(true);
    }
    // The older form kept its albums in one list.
    if (FCollections->Count() > 0) {
        if (FGalleries->Count() == 0) FGalleries->AddGallery();
        TImageGallery* first = FGalleries->Items(0);
        // Albums and name are both read from the old list, so it is cleared last. Emptied, it does
        // not trigger this step again after the next save and load.
        first->Collections()->Assign(FCollections);
        first->SetGalleryName(FCollections->GalleryName());
        FCollections->Clear();
    }
    // A clear password read from an older file goes back as its hash.
    if (FPasswordUpgraded) SetModified(true);
}

void TImageModel::Save(const std::string& fileName, bool compressed) { TXOMModel::Save(fileName, compressed); }

void TImageModel::FromStream(TStream* stream) {
    CheckModelStream(stream, "");
    TXOMModel::FromStream(stream);
}

// An unlock is filed in PasswordList under the old GUID, so a protected portfolio counts as locked
// after this.
void TImageModel::BuildNewGUIDs() {
    FGUID = NewGUID(false);
    FGalleries->BuildNewGUIDs();
}

bool TImageModel::ContainsGUID(const std::string& guid) {
    if (FGUID == guid) return true;
    for (int i = 0; i < FGalleries->Count(); ++i)
        if (FGalleries->Items(i)->ContainsGUID(guid)) return true;
    return false;
}

TImageGallery* TImageModel::FindGallery(const std::string& guid) {
    // The cast relies on the list creating its items as TImageGallery, which its constructor sets.
    return static_cast<TImageGallery*>(FGalleries->FindItem(guid));
}

TImageCollection* TImageModel::FindCollection(const std::string& guid) { return FGalleries->FindCollection(guid); }

TImageItem* TImageModel::FindFileName(const std::string& fileName, TMediumType mediumType,
                                      const std::string& mediumName, int32_t mediumSerial) {
    return FGalleries->FindFileName(fileName, mediumType, mediumName, mediumSerial);
}

// An empty galleryGUID searches all galleries. The gallery's own FindItem applies the rules for
// collectionGUID and returns nothing for an empty pictureGUID.
TImageItem* TImageModel::FindItem(const std::string& galleryGUID, const std::string& collectionGUID,
                                  const std::string& pictureGUID) {
    for (int i = 0; i < FGalleries->Count(); ++i) {
        TImageGallery* gallery = FGalleries->Items(i);
        if (!galleryGUID.empty() && gallery->GUID() != galleryGUID) continue;
        if (TImageItem* item = gallery->FindItem(collectionGUID, pictureGUID)) return item;
    }
    return nullptr;
}

int TImageModel::FilledGalleries() {
    int result = 0;
    // A gallery whose collections are all empty is not counted.
    for (int i = 0; i < FGalleries->Count(); ++i)
        if (FGalleries->Items(i)->FilledCollections() > 0) ++result;
    return result;
}

void TImageModel::EnumAllImages(TImageCollection* target) {
    for (int i = 0; i < FGalleries->Count(); ++i) FGalleries->Items(i)->EnumAllImages(target);
}

namespace {

// Adds one copy of the collection for each item with that file name, so a collection holding it
// twice appears twice in target, and then descends into the subfolders.
void CollectionsForFile(TImageCollection* collection, const std::string& fileName, TImageCollections* target) {
    TImageItems* items = collection->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (!AnsiSameText(items->Items(i)->FileName(), fileName)) continue;
        TImageCollection* copy = target->AddCollection();
        // The copy's own GUID is saved and set again, because assigning can bring over that of the
        // source and two collections would then share one.
        const std::string guid = copy->GUID();
        copy->BaseAssign(collection, false);
        copy->SetGUID(guid);
    }
    for (int i = 0; i < collection->SubFolders()->Count(); ++i)
        CollectionsForFile(collection->SubFolders()->Items(i), fileName, target);
}

} // namespace

// Goes by the file name of item, not its GUID, so collections holding another item of that name
// are found too.
void TImageModel::EnumCollectionsForImage(TImageItem* item, TImageCollections* target) {
    if (!item || !target) return;
    for (int i = 0; i < FGalleries->Count(); ++i) {
        TImageCollections* collections = FGalleries->Items(i)->Collections();
        for (int j = 0; j < collections->Count(); ++j)
            CollectionsForFile(collections->Items(j), item->FileName(), target);
    }
}

void TImageModel::EnumImagesForPeriod(TPeriod* period, TImageCollection* target) {
    if (period && target) FCollections->EnumImagesForPeriod(period, target);
}

void TImageModel::InvalidateGUID(const std::string& guid) {
    for (int i = 0; i < FGalleries->Count(); ++i) FGalleries->Items(i)->InvalidateGUID(guid);
}

// --- the password lock ---------------------------------------------------------------------------------

void TImageModel::SetPassword(const std::string& value) {
    // Also the setter of the published Password property, so values from a file arrive here: empty
    // for no password, a hash to keep as it is, or clear text. Hashing a hash again would shut out
    // the right password.
    if (value.empty() || portfolio_password::IsHash(value)) {
        FPassword = value;
        return;
    }
    FPassword = portfolio_password::MakeHash(value);
    // Load looks at this flag and marks the model as modified, so that the next save writes the
    // hash in place of the clear text.
    FPasswordUpgraded = true;
}

bool TImageModel::IsLocked() {
    if (FPassword.empty()) return false;
    // Unlocked means that PasswordList holds the present hash under this GUID. An entry from
    // before a password change no longer matches, and without a PasswordList a protected portfolio
    // stays locked.
    return !PasswordList || PasswordList->Values(FGUID) != FPassword;
}

// A pure test that records no unlock. Without a password, anything is accepted.
bool TImageModel::CheckPassword(const std::string& password) const {
    return FPassword.empty() || portfolio_password::Matches(FPassword, password);
}

bool TImageModel::ValidatePassword() {
    if (!IsLocked()) return true;
    // The prompt is a dialog and needs the main thread; elsewhere a locked portfolio is refused
    // without asking.
    if (!IsMainThread()) return false;
    const std::string prompt = Format(
        TranslateText("The portfolio <br><b>%s</b> <br>is password protected. <br><br>Please enter the correct "
                      "password to gain access."),
        {FModelName});
    std::string typed;
    bool keep = false;
    bool right = false;
    if (AskPassword(prompt, "", typed, keep)) {
        // The typed text is only checked; what is noted below is the stored hash, the value
        // IsLocked looks for. A cancelled prompt skips this and leaves right false.
        right = CheckPassword(typed);
        if (!right) ShowMessageDlg(TranslateText("Incorrect password"));
        // Kept, it stays unlocked until the program ends; else the next use asks again.
        else if (keep && PasswordList) PasswordList->SetValues(FGUID, FPassword);
    }
    PublicBroadcastObject(this, "ImageModelUnlocked", this, nullptr, nullptr);
    return right;
}

void TImageModel::LockPortfolio() {
    // Past this line PasswordList is not null: with a password but no list, IsLocked is true and
    // the method has returned.
    if (FPassword.empty() || IsLocked()) return;
    // An empty entry cannot equal the hash, so IsLocked is true from here on.
    PasswordList->SetValues(FGUID, "");
    PublicBroadcastObject(this, "ImageModelLocked", this, nullptr, nullptr);
}

std::string TImageModel::ProtectCaption() const {
    std::string caption =
        Format(TranslateText("You can protect your portfolio <br><b>%s</b> <br>with a password now."), {FModelName});
    // The hint on removal appears only when there is a password to remove.
    if (!FPassword.empty())
        caption += "<br><br><font size=\"7\"><i>" +
                   TranslateText("Enter an empty password to remove an existing password.") + "</i></font>";
    return caption;
}

void TImageModel::SetProtection(const std::string& password) {
    // Unlike SetPassword, this hashes whatever is given, even text that looks like a hash. An
    // empty password comes back empty from MakeHash and so removes the protection.
    FPassword = portfolio_password::MakeHash(password);
    SetModified(true);
    if (PasswordList) {
        // The new hash replaces the old entry, so the portfolio stays open for whoever has just
        // set the password.
        const int line = PasswordList->IndexOfName(FGUID);
        if (line >= 0) PasswordList->Delete(line);
        PasswordList->SetValues(FGUID, FPassword);
    }
    PublicBroadcastObject(this, "ImageModelUnlocked", this, nullptr, nullptr);
}

} // namespace zf
