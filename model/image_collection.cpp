/*
 * Models a tree of picture folders, in which a collection holds its own items and a list of
 * sub-collections built the same way. Folder walks, file lists, database rows and single additions
 * fill it; look-ups, counts and upkeep handle the own items and, where they go deeper, call
 * themselves on the sub-collections. The explorer and catalog marks exclude each other, and the
 * folder walk chooses its way by such marks, so they have to be set before reading. The list's Add
 * hands the parent's marks to a new collection. In explorer mode a special entry leads up to the
 * parent folder and is left out of several counts and searches.
 */
#include "model/image_collection.h"

#include <dirent.h>
#include <sys/stat.h>

#include "data/sqlite/db_field.h"
#include "data/sqlite/dbxom_dataset.h"
#include "framework/local_file_paths.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "helpers/files/file_times.h"
#include "helpers/guids.h"
#include "helpers/text_search.h"
#include "model/model_unit.h"
#include "model/period.h"
#include "model/portfolio.h"
#include "model/volumes.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

ZF_PUBLISHED(TImageCollection) {
    using T = TImageCollection;
    c.Property("Items", &T::Items, &T::SetItems);
    c.Property("CollectionName", &T::CollectionName, &T::SetCollectionName).Kind(tkWString);
    c.Property("CollectionSource", &T::CollectionSource, &T::SetCollectionSource).Kind(tkWString);
    c.Property("CollectionDescription", &T::CollectionDescription, &T::SetCollectionDescription).Kind(tkWString);
    c.Property("_Sort", &T::_Sort, &T::Set_Sort);
    c.Property("FromExplorer", &T::FromExplorer, &T::SetFromExplorer);
    c.Property("ViewStyle", &T::ViewStyle, &T::SetViewStyle);
    c.Property("ParentOrder", &T::ParentOrder, &T::SetParentOrder);
    c.Property("LastUsedTemplate", &T::LastUsedTemplate, &T::SetLastUsedTemplate).Kind(tkWString);
    c.Property("LastUsedTargetDir", &T::LastUsedTargetDir, &T::SetLastUsedTargetDir).Kind(tkWString);
    c.Property("LastUsedFTPDir", &T::LastUsedFTPDir, &T::SetLastUsedFTPDir).Kind(tkWString);
    c.Property("FromCatalog", &T::FromCatalog, &T::SetFromCatalog);
    c.Property("IsStatic", &T::IsStatic, &T::SetIsStatic);
    c.Property("LastSort", &T::LastSort, &T::SetLastSort);
    c.Property("LastSortOrder", &T::LastSortOrder, &T::SetLastSortOrder);
    // UDF4 and UDF5 come first, as the stored form has them.
    static const int udfOrder[5] = {3, 4, 0, 1, 2};
    static const char* const udfNames[5] = {"UDF1", "UDF2", "UDF3", "UDF4", "UDF5"};
    // The order 3, 4, 0, 1, 2 publishes UDF4, UDF5, UDF1, UDF2, UDF3. The lambdas take i by value
    // because they are called after the loop has ended.
    for (int i : udfOrder)
        c.Property(
            udfNames[i], [i](const T& collection) { return collection.UDF(i); },
            [i](T& collection, const std::string& value) { collection.SetUDF(i, value); });
    c.Property("SubFolders", &T::SubFolders, &T::SetSubFolders);
    c.Property("UpToParentEntry", &T::UpToParentEntry, &T::SetUpToParentEntry);
    c.Property("Remark", &T::Remark, &T::SetRemark).Kind(tkWString);
    c.Property("Locked", &T::Locked, &T::SetLocked);
    c.Property("LastFilter", &T::LastFilter, &T::SetLastFilter);
    c.Property("LastFilterScript", &T::LastFilterScript, &T::SetLastFilterScript).Kind(tkWString);
    c.Property("Hierarchical", &T::Hierarchical, &T::SetHierarchical);
    // These last four have no setter: they are worked out from the present tree.
    c.Property("Images", &T::Images);
    c.Property("TotalImages", &T::TotalImages);
    c.Property("SubCollections", &T::SubCollections);
    c.Property("_UpToParentEntry", &T::_UpToParentEntry);
}

namespace {

std::string LastComponent(const std::string& folder) { return WideExtractFileName(folder); }

// The UNC-free folder without its trailing delimiter (the root keeps its one).
std::string CleanFolder(const std::string& folder) {
    // "/photos/2024/" ends as "/photos/2024", while "/" stays "/" because the loop leaves the last
    // remaining character alone.
    std::string result = UNCFileName(folder);
    while (result.size() > 1 && (result.back() == '/' || result.back() == '\\')) result.pop_back();
    return result;
}

bool SameFolder(const std::string& a, const std::string& b) {
    // Both sides get a trailing delimiter before the comparison, so "/photos" and "/photos/" are
    // the same folder. The comparison also ignores case.
    return AnsiSameText(WideIncludeTrailingPathDelimiter(a), WideIncludeTrailingPathDelimiter(b));
}

// The folder a search walks into once: device and inode.
bool FolderIdentity(const std::string& folder, std::pair<uint64_t, uint64_t>& identity) {
    struct stat info {};
    // stat follows links, so a link to a folder gives the same pair as the folder itself. That is
    // what lets the walk notice a loop.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return true;
}

} // namespace

// --- TImageCollection ----------------------------------------------------------------------------------

TImageCollection::TImageCollection(TCollection* collection) : TCVAObject(collection) {}

void TImageCollection::AfterConstruction() {
    TCVAObject::AfterConstruction();
    SetStateIndex(20);
    FTimeStamp = Now();
    FItems = Create<TImageItems>(this, "Items");
    FItems->SetCollection(this);
    // The callback holds a plain pointer to this collection, so it must not be called once the
    // collection is gone.
    F_Sort = [this] { SortItems(); };
    FSubFolders = Create<TImageCollections>(this);
    FSubFolders->SetParentCollection(this);
    // A collection can also be created with another kind of owner or with none; its sub-folders
    // then start without a gallery.
    if (auto* holder = dynamic_cast<TImageCollections*>(Collection())) FSubFolders->SetGallery(holder->Gallery());
    FImage = Create<TMemoryStream>();
}

void TImageCollection::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    // FreeAndNil leaves null behind, which Images, TotalImages and SubCollections test for, so
    // these counts can still be asked during destruction.
    FreeAndNil(FItems);
    FreeAndNil(FSubFolders);
    FreeAndNil(FImage);
}

void TImageCollection::BaseAssign(TOMObject* source, bool withObjects) {
    TCVAObject::BaseAssign(source, withObjects);
    if (auto* from = dynamic_cast<TImageCollection*>(source); from && from != this) {
        // The virtual, fast and temp marks have no published property, so they are carried over by
        // hand. A source of another class adds nothing to the base copy.
        FVirtualCollection = from->FVirtualCollection;
        FFastCollection = from->FFastCollection;
        FTempCollection = from->FTempCollection;
        FCollectionDescription = from->FCollectionDescription;
    }
}

void TImageCollection::FillFromDataSet(TDBXOMDataSet* dataSet) {
    TCVAObject::FillFromDataSet(dataSet);
    auto text = [dataSet](const char* name) { return VarToStr(dataSet->FieldValues(name)); };
    // The GUID column is optional: without it the collection keeps the GUID it has.
    if (dataSet->FindField("GUID")) SetGUID(text("GUID"));
    FCollectionName = text("CollectionName");
    FCollectionDescription = text("CollectionDescription");
    FRemark = text("Remark");
    static const char* const udfNames[5] = {"UDF1", "UDF2", "UDF3", "UDF4", "UDF5"};
    for (int i = 0; i < 5; ++i) FUDF[i] = text(udfNames[i]);
    FLastUsedTemplate = text("LastUsedTemplate");
    FLastUsedFTPDir = text("LastUsedFTPDir");
    FLastUsedTargetDir = text("LastUsedTargetDir");
    // Goes through the setter, unlike the plain texts above, so that a folder size measured for
    // the former source is forgotten.
    SetCollectionSource(text("CollectionSource"));
    const Variant locked = dataSet->FieldValues("Locked");
    // Only the value 1 locks; NULL, an empty value and any other number unlock. The setter passes
    // the result on to the sub-collections present.
    SetLocked(!VarIsNull(locked) && !VarIsEmpty(locked) && locked.AsInteger() == 1);
    const Variant order = dataSet->FieldValues("ParentOrder");
    FParentOrder = VarIsNull(order) || VarIsEmpty(order) ? 0 : order.AsInteger();
    FVirtualCollection = false;
    ReadCatalogPicture(dataSet, FTimeStamp, FImage, FPhotoCount);
}

// Reads the picture columns of the current row. A missing creation date becomes the present
// moment, and photoCount keeps its former value when its column is absent or NULL.
void ReadCatalogPicture(TDBXOMDataSet* dataSet, TDateTime& created, TMemoryStream* image, int32_t& photoCount) {
    const Variant stamp = dataSet->FieldValues("cvCreated");
    created = VarIsNull(stamp) || VarIsEmpty(stamp) ? Now() : stamp.AsDouble();
    // Cleared even when the row has no picture column, so the picture of an earlier row does not
    // remain.
    image->Clear();
    if (TField* field = dataSet->FindField("cvImage")) {
        dataSet->ReadBlobFieldToStream(field, image);
        // Loading leaves the position behind the data; the next reader expects to start at the
        // beginning.
        image->SetPosition(0);
    }
    if (dataSet->FindField("cvPhotoCount")) {
        const Variant count = dataSet->FieldValues("cvPhotoCount");
        if (!VarIsNull(count) && !VarIsEmpty(count)) photoCount = count.AsInteger();
    }
}

// --- filling --------------------------------------------------------------------------------------------

void TImageCollection::ReadFolder(const std::string& folder, bool recursive) {
    // A tree walk, not a flat one: no limit on images or levels (-1 for both), starting at level
    // 1, with an up entry in explorer mode and supported pictures only.
    ReadFromFolder(folder, recursive, false, -1, -1, 1, true, true);
}

void TImageCollection::ReadFromFolder(const std::string& folder, bool recursive, bool flat, int maxImages,
                                      int maxLevel, int level, bool upEntry, bool supportedOnly) {
    // One set serves the whole walk and is passed down by reference, so a folder met in one branch
    // is also known in the others. Each new call starts with an empty set.
    TVisitedFolders visited;
    ReadFromFolderIn(folder, recursive, flat, maxImages, maxLevel, level, upEntry, supportedOnly, visited);
}

std::string TImageCollection::NameForFolder(const std::string& folder) {
    // "/photos/2024" gives "2024". A path with no last part, such as "/", takes the volume's
    // label, and the path itself when the label is missing or blank.
    std::string name = LastComponent(folder);
    if (name.empty()) {
        TVolumeInfo info;
        if (GetVolumeInfo(folder, info, false)) name = Trim(info.VolumeName);
    }
    if (name.empty()) name = folder;
    return name;
}

// Reads one folder into this collection in one of three ways. In explorer mode each directory
// becomes a sub-collection while the entries are read. In flat mode directories are queued and
// their files land in this same collection. Otherwise they are queued and get a sub-collection
// each, after this folder's own files.
void TImageCollection::ReadFromFolderIn(const std::string& folderIn, bool recursive, bool flat, int maxImages,
                                        int maxLevel, int level, bool upEntry, bool supportedOnly,
                                        TVisitedFolders& visited) {
    if (!FromGallery() && !flat) recursive = false;
    // For an explorer collection a positive maxLevel switches recursion on whatever the caller
    // passed. The preview read of sub-folders further down passes false and still goes deeper
    // because of this.
    if (!recursive && FFromExplorer && maxLevel > 0) recursive = true;
    if (folderIn.empty()) return;
    FTimeStamp = FolderStamp(folderIn);
    const std::string folder = CleanFolder(folderIn);
    const std::string prefix = WideIncludeTrailingPathDelimiter(folder);
    FCollectionDescription.clear();
    // Explorer mode replaces the name with that of the folder on each read; otherwise a name
    // already given is kept.
    if (FFromExplorer)
        FCollectionName = LastComponent(folder);
    else if (FCollectionName.empty())
        FCollectionName = NameForFolder(folder);
    SetCollectionSource(folder);

    // Medium name, serial and type are worked out once, from a made-up file name in the folder,
    // and then copied to each item, which saves asking for them per file.
    auto probe = MakeOwned<TImageItem>();
    probe->_FileName(prefix + "test.jpg");
    probe->UpdateFileInfoBase();
    const std::string mediumName = probe->MediumName();
    const int32_t mediumSerial = probe->MediumSerial();
    const TMediumType mediumType = probe->MediumType();
    // Freed here and not at the end of the method, so a deep recursion does not hold one probe per
    // level.
    probe.reset();

    // -1 means no limit. TotalImages includes the sub-collections, so the limit counts everything
    // below this collection and not only its own files.
    auto limitReached = [&] { return maxImages != -1 && TotalImages() >= maxImages; };
    // Name and source are already set at this point, so a folder that is refused below leaves a
    // named collection without images.
    std::pair<uint64_t, uint64_t> identity;
    // A folder already on the walk (a link that leads back) is not read again.
    if (!FolderIdentity(folder, identity) || !visited.insert(identity).second) return;

    std::vector<std::string> subFolders;
    bool stop = false;
    // A folder holds few extensions: each is looked up in the supported list once per folder.
    std::vector<std::pair<std::string, bool>> extensions;
    auto supported = [&extensions](const char* name) {
        // The look-up compares exactly, so ".JPG" and ".jpg" take two places. Past 16 remembered
        // extensions the answers stay right but are asked for each time.
        std::string extension = WideExtractFileExt(std::string(name));
        for (const auto& [known, answer] : extensions)
            if (known == extension) return answer;
        const bool answer = IsSupportedImageExtension(extension);
        if (extensions.size() < 16) extensions.emplace_back(std::move(extension), answer);
        return answer;
    };
    // Handles one directory for an explorer collection: queued in flat mode, else added as a
    // sub-collection and, if the level allows, read for a first picture.
    auto explorerDirectory = [&](const std::string& name, bool up) {
        std::string path;
        if (up) {
            // The parent of "/photos/2024" is "/photos".
            path = WideExtractFileDir(folder);
            if (path.empty() || path == folder) return; // the root has no parent
        } else {
            path = prefix + name;
        }
        if (flat) {
            if (!up) subFolders.push_back(path);
            return;
        }
        // A folder that already has an entry, here or deeper in the sub-collections, is not added
        // again when the same collection is read twice.
        if (FSubFolders->FindSource(path)) return;
        TImageCollection* sub = FSubFolders->AddCollection();
        if (up) {
            sub->FCollectionName = TranslateText("Up (..)");
            // ParentCollection finds the entry by this mark, while FindCollection, SubCollections
            // and CountRelevant pass over it.
            sub->FUpToParentEntry = true;
        } else {
            sub->FCollectionName = name;
        }
        sub->SetCollectionSource(path);
        sub->SetFromExplorer(true);
        // A preview with a limit of one image, so reading ends at the first picture found there.
        // With maxLevel 1 the directories of the starting folder are read (1 <= 1), but those one
        // level deeper are only listed (2 <= 1 fails). The up entry is not read at all, which
        // keeps the walk from climbing.
        if (!up && recursive && (maxLevel == -1 || level <= maxLevel))
            sub->ReadFromFolderIn(path, false, false, 1, maxLevel, level + 1, upEntry, supportedOnly, visited);
        if (maxImages != -1 && sub->TotalImages() >= maxImages) stop = true;
    };

    if (FFromExplorer && upEntry) explorerDirectory("..", true);
    // One read of the folder's entries; the entry's own type answers "folder?" except for links and file
    // systems that do not tell it, which take a stat.
    if (DIR* dir = opendir(folder.c_str())) {
        std::string path = prefix;
        while (!stop) {
            const dirent* entry = readdir(dir);
            if (!entry) break;
            const char* name = entry->d_name;
            // Passes over "." and ".." only; other names that begin with a dot, such as ".album",
            // are treated like the rest.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            // One string is reused for all entries: it is cut back to the folder part and the next
            // name is appended.
            path.resize(prefix.size());
            path += name;
            bool isDirectory = entry->d_type == DT_DIR;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                // A link counts as a folder when its target is one. If stat fails, as for a broken
                // link, the entry is treated as a file.
                isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            }
            if (FFromExplorer && isDirectory) {
                explorerDirectory(name, false);
                // Skips the limit check at the end of the loop, because explorerDirectory sets
                // stop by itself.
                continue;
            }
            if (isDirectory) {
                subFolders.push_back(path);
            } else if (!supportedOnly || supported(name)) {
                auto* item = static_cast<TImageItem*>(FItems->Add());
                item->_FileName(path);
                item->SetMediumName(mediumName);
                item->SetMediumSerial(mediumSerial);
                item->SetMediumType(mediumType);
            }
            if (limitReached()) stop = true;
        }
        // Queued directories are read after this, so outside explorer mode only one directory
        // handle is open at a time, however deep the tree goes.
        closedir(dir);
    }
    if (limitReached()) return;

    // maxLevel counts the starting folder as the first level: with maxLevel 2 its sub-folders are
    // read (1 < 2), but theirs are not (2 < 2 fails).
    if (recursive && !subFolders.empty() && (maxLevel == -1 || level < maxLevel)) {
        ++level;
        for (const std::string& sub : subFolders) {
            TImageCollection* target = this;
            if (!flat) {
                target = FSubFolders->AddCollection();
                // The marks have to be in place before the call below, which picks its way of
                // reading by them. In flat mode target remains this collection and needs none of
                // it.
                target->SetFromExplorer(FFromExplorer);
                target->SetFromCatalog(FFromCatalog);
                target->SetFromGallery(FromGallery());
            }
            target->ReadFromFolderIn(sub, recursive, flat, maxImages, maxLevel, level, upEntry, supportedOnly,
                                     visited);
            if (limitReached()) break;
            // Drops a branch that has no picture at any depth. Explorer entries are not queued
            // outside flat mode, so empty folders remain visible there.
            if (!flat && target->TotalImages() == 0) target->Free();
        }
    }
}

void TImageCollection::ReadFromFileList(TStrings* list) {
    if (!list) return;
    auto probe = MakeOwned<TImageItem>();
    // The first entry decides for the whole list: when it carries no object, the objects of later
    // entries are not looked at.
    const bool withObjects = list->Count() > 0 && list->Objects(0) != nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        // An exception ends only the entry at hand; the loop goes on with the next name.
        try {
            probe->_FileName(list->Strings(i));
            // The probe is used for all entries, so the type found for the previous file is reset
            // before the update.
            probe->SetMediumType(mtFixed);
            probe->UpdateFileInfo(true);
            auto* item = static_cast<TImageItem*>(FItems->Add());
            item->_FileName(probe->FileName());
            item->SetMediumName(probe->MediumName());
            item->SetMediumType(probe->MediumType());
            item->SetMediumSerial(probe->MediumSerial());
            item->SetFileSize(probe->FileSize());
            item->SetFileStamp(probe->FileStamp());
            auto* source = withObjects ? dynamic_cast<TImageItem*>(list->Objects(i)) : nullptr;
            if (!source) continue;
            // An item of a search collection only refers to the item it was found from and copies
            // none of its other values.
            if (FSearchCollection) {
                item->SetOriginal(source);
                continue;
            }
            // BaseAssign may replace these three with the source's values. They are put back
            // afterwards, so the new item keeps its own identity and file name.
            TOMObject* original = item->Original();
            const std::string fileName = item->FileName();
            const std::string guid = item->GUID();
            // Caught separately, so the restoring lines below also run when the copy stops
            // halfway.
            try {
                item->BaseAssign(source, false);
            } catch (const Exception&) {
            }
            item->SetOriginal(original);
            item->SetGUID(guid);
            item->_FileName(fileName);
        } catch (const Exception&) {
        }
    }
}

TImageItem* TImageCollection::AddImage(const std::string& fileName, bool flag) {
    return DefineImage(fileName, flag, -1, 85, false);
}

TImageItem* TImageCollection::DefineImage(const std::string& fileName, bool flag, int a, int b, bool c) {
    auto* item = static_cast<TImageItem*>(FItems->Add());
    // A value of a below 1 stands for the new item's own ThumbWidth, and b below 1 for 85.
    // AddImage passes -1 and 85 and so gets exactly these defaults.
    item->DefineImage(fileName, flag, a < 1 ? item->ThumbWidth() : a, b < 1 ? 85 : b, c, false, false, 0, 0,
                      nullptr);
    return item;
}

void TImageCollection::AddImages(TStrings* list, bool allowDuplicates, bool flag, bool mark) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        // Without duplicates a name listed twice is added once, because the second round finds the
        // item of the first. An item found this way is still marked or unmarked, so earlier marks
        // change too.
        TImageItem* item = allowDuplicates ? nullptr : FindFile(list->Strings(i));
        if (!item) item = AddImage(list->Strings(i), flag);
        if (mark)
            item->Mark();
        else
            item->UnMark();
    }
}

TImageCollection* TImageCollection::AddFolder(const std::string& folderIn) {
    TImageCollection* sub = FSubFolders->AddCollection();
    sub->BaseAssign(this, false);
    // GUID and source are set after the copy, so values taken over from this collection cannot
    // replace them. The new folder is not read here.
    sub->GetNewGUID();
    sub->SetCollectionSource(folderIn);
    const std::string folder = CleanFolder(folderIn);
    if (FFromExplorer)
        sub->FCollectionName = LastComponent(folder);
    else if (sub->FCollectionName.empty())
        sub->FCollectionName = NameForFolder(folder);
    return sub;
}

void TImageCollection::DeleteImage(TImageItem* item, bool fromDisk) {
    // Only an item held directly by this collection is accepted; one that belongs to a
    // sub-collection is ignored.
    if (!item || item->Collection() != FItems) return;
    if (fromDisk) item->DeleteFromDisk(false);
    item->Free();
}

void TImageCollection::Clear() {
    FItems->Clear();
    FSubFolders->Clear();
    // Forgets the measured size, so the next request measures the source folder again. The source
    // itself stays set.
    FSourceSize = -1;
}

// --- look-ups and counts --------------------------------------------------------------------------------

TImageItem* TImageCollection::FindFile(const std::string& fileName) { return FItems->FindFile(fileName); }

TImageItem* TImageCollection::FindFileName(const std::string& fileName, TMediumType mediumType,
                                           const std::string& mediumName, int32_t mediumSerial, bool byUID,
                                           bool recursive, bool inGroups) {
    if (TImageItem* item = FItems->FindFileName(fileName, mediumType, mediumName, mediumSerial, byUID, inGroups))
        return item;
    if (!recursive) return nullptr;
    for (int i = 0; i < FSubFolders->Count(); ++i)
        if (TImageItem* item = FSubFolders->Items(i)->FindFileName(fileName, mediumType, mediumName, mediumSerial,
                                                                   byUID, true, false))
            return item;
    return nullptr;
}

TImageItem* TImageCollection::FindImage(TImageItem* item) {
    if (!item) return nullptr;
    // The GUID is tried first. An item that came from elsewhere can still be matched by its file
    // name together with its medium.
    if (auto* found = static_cast<TImageItem*>(FItems->FindItem(item->GUID()))) return found;
    return FindFileName(item->FileName(), item->MediumType(), item->MediumName(), item->MediumSerial(), true,
                        false, false);
}

int TImageCollection::CountFileName(const std::string& fileName, TMediumType mediumType,
                                    const std::string& mediumName, int32_t mediumSerial, bool fullPath,
                                    bool recursive) {
    int result = 0;
    const std::string namePart = WideExtractFileName(fileName);
    for (int i = 0; i < FItems->Count(); ++i) {
        TImageItem* item = FItems->Items(i);
        // The same path can exist on several media, so type, serial and name of the medium must
        // all agree before file names are compared.
        if (item->MediumType() != mediumType || item->MediumSerial() != mediumSerial ||
            !AnsiSameText(item->MediumName(), mediumName))
            continue;
        // Without fullPath only the last part counts: "/a/x.jpg" and "/b/X.JPG" on the same medium
        // give 2.
        if (fullPath ? AnsiSameText(item->FileName(), fileName)
                     : AnsiSameText(WideExtractFileName(item->FileName()), namePart))
            ++result;
    }
    if (recursive)
        for (int i = 0; i < FSubFolders->Count(); ++i)
            result += FSubFolders->Items(i)->CountFileName(fileName, mediumType, mediumName, mediumSerial, fullPath,
                                                           true);
    return result;
}

TImageItem* TImageCollection::FindItem(const std::string& guid) {
    if (auto* found = static_cast<TImageItem*>(FItems->FindItem(guid))) return found;
    for (int i = 0; i < FSubFolders->Count(); ++i)
        if (TImageItem* found = FSubFolders->Items(i)->FindItem(guid)) return found;
    return nullptr;
}

TImageCollection* TImageCollection::FindCollection(const std::string& guid) {
    // An up entry stands for the parent folder and is not part of the tree below, so it and its
    // contents are left out.
    if (FUpToParentEntry) return nullptr;
    if (GUID() == guid) return this;
    return FSubFolders->FindCollection(guid);
}

bool TImageCollection::ContainsGUID(const std::string& guid) {
    // FindItem already covers the items of the whole tree; the loop below adds the GUIDs of the
    // sub-collections. Unlike FindCollection, this does not leave out up entries.
    if (GUID() == guid || FindItem(guid)) return true;
    for (int i = 0; i < FSubFolders->Count(); ++i)
        if (FSubFolders->Items(i)->ContainsGUID(guid)) return true;
    return false;
}

TImageCollection* TImageCollection::FindCollectionSource(const std::string& folder) {
    if (FUpToParentEntry) return nullptr;
    if (SameFolder(folder, FCollectionSource)) return this;
    return FSubFolders->FindSource(folder);
}

bool TImageCollection::HasImages(bool recursive) {
    if (Images() > 0) return true;
    if (!recursive) return false;
    for (int i = 0; i < FSubFolders->Count(); ++i)
        if (FSubFolders->Items(i)->HasImages(true)) return true;
    return false;
}

TImageCollection* TImageCollection::ParentCollection() const {
    // In explorer mode the parent is the up entry, which lies in this collection's own
    // sub-folders. Without one the owner of the list that holds this collection is taken.
    if (FFromExplorer)
        for (int i = 0; i < FSubFolders->CountAll(); ++i) {
            auto* sub = static_cast<TImageCollection*>(FSubFolders->AllCleanItems(i));
            if (sub && sub->FUpToParentEntry) return sub;
        }
    if (auto* holder = dynamic_cast<TImageCollections*>(Collection())) return holder->ParentCollection();
    return nullptr;
}

TImageCollection* TImageCollection::TopCollection() const {
    std::set<const TImageCollection*> seen{this};
    const TImageCollection* current = this;
    while (TImageCollection* parent = current->ParentCollection()) {
        // An up entry is a child of the collection it leads up from, so its own parent is that
        // collection again. From A the way goes to its up entry, then back to A, which is already
        // in the set; the loop ends and the up entry is the result.
        if (!seen.insert(parent).second) break;
        current = parent;
    }
    return const_cast<TImageCollection*>(current);
}

int64_t TImageCollection::CollectionSourceSize() {
    // A negative value means not measured yet; SetCollectionSource and Clear set it back to -1.
    if (FSourceSize >= 0) return FSourceSize;
    // This 0 is not remembered, so a call after the assignment can still measure. A missing
    // folder, in contrast, is remembered as 0.
    if (FCollectionSource.empty() || InAssign()) return 0;
    FSourceSize = WideDirectoryExists(FCollectionSource) ? SizeOfFolder(FCollectionSource) : 0;
    return FSourceSize;
}

void TImageCollection::EnumAllImages(TImageCollection* target) {
    if (!target) return;
    // The images of the whole tree are copied into one flat list. target should lie outside this
    // tree, because Count is read anew in each round.
    for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->CopyTo(target->Items(), false);
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->EnumAllImages(target);
}

void TImageCollection::EnumImagesForPeriod(TPeriod* period, TImageCollection* target) {
    if (!period || !target) return;
    // Looks at this collection's own items only and goes by the file's time stamp, while the text
    // searches go by the photo date.
    for (int i = 0; i < FItems->Count(); ++i)
        if (period->ContainsMoment(FItems->Items(i)->FileStamp())) FItems->Items(i)->CopyTo(target->Items(), false);
}

bool TImageCollection::SearchTitle(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod) {
    if (!list) return false;
    const bool testDates = period && usePeriod;
    // A period of one midnight means that whole day: from and to both 5 March 00:00 become 5 March
    // to 6 March 00:00. This changes the caller's object, even when usePeriod is false.
    if (period && period->FromMoment() == period->ToMoment() && TimeOf(period->FromMoment()) == 0.0)
        period->SetToMoment(IncDay(period->ToMoment()));
    return SearchIn(text, list, period, testDates, false);
}

bool TImageCollection::SearchDescription(const std::string& text, TStrings* list, TPeriod* period,
                                         bool usePeriod) {
    if (!list) return false;
    const bool testDates = period && usePeriod;
    // The same widening as in SearchTitle. A period widened there has two different ends, so it
    // does not grow by another day here.
    if (period && period->FromMoment() == period->ToMoment() && TimeOf(period->FromMoment()) == 0.0)
        period->SetToMoment(IncDay(period->ToMoment()));
    return SearchIn(text, list, period, testDates, true);
}

// Does the work for both searches through the whole tree. The period is widened by the callers, so
// the recursion uses it as it is.
bool TImageCollection::SearchIn(const std::string& text, TStrings* list, TPeriod* period, bool testDates,
                                bool description) {
    bool result = false;
    for (int i = 0; i < FItems->Count(); ++i) {
        TImageItem* item = FItems->Items(i);
        const std::string value = description ? item->ImageDescription() : item->GetImageName();
        if (WideTextPos(text, value) == 0) continue;
        if (testDates && !period->ContainsMoment(item->GetPhotoDate())) continue;
        // The list gets the item itself beside its file name, a form ReadFromFileList can read.
        // These entries are valid only as long as the items live.
        list->AddObject(item->FileName(), item);
        result = true;
    }
    for (int i = 0; i < FSubFolders->Count(); ++i)
        if (FSubFolders->Items(i)->SearchIn(text, list, period, testDates, description)) result = true;
    return result;
}

// --- sorting, thumbnails, GUIDs -------------------------------------------------------------------------

void TImageCollection::SortItems() { FItems->SortByImageName(); }

void TImageCollection::ReSort() {
    const char* key = nullptr;
    switch (FLastSort) {
    case csImageName: key = "ImageName"; break;
    case csDate: key = "FileStamp"; break;
    case csSize: key = "FileSize"; break;
    case csImageSize: key = "ImageSize"; break;
    case csLocation: key = "FileNamePath"; break;
    case csPhotoDate: key = "PhotoDate"; break;
    case csRating: key = "__Rating"; break;
    case csLabel: key = "__Label"; break;
    case csFileExtension: key = "FileNameExtension"; break;
    case csFileName: key = "FileNameOnly"; break;
    case csAssignments: key = "__PropCount"; break;
    case csSimilarity: key = "_SimilarityCode"; break;
    default: break;
    }
    // A sort kind without a case above leaves key null, and the items keep their present order.
    if (key) FItems->Sort({key}, FLastSortOrder);
}

void TImageCollection::RebuildThumbs(bool recursive, const TImageItemProgressEvent& progress) {
    // Runs backwards because items may be freed on the way; the indexes still to come are not
    // shifted by that.
    for (int i = FItems->Count() - 1; i >= 0; --i) {
        // One file that cannot be read does not stop the rebuilding of the others.
        try {
            TImageItem* item = FItems->Items(i);
            if (WideFileExists(item->FileName())) {
                if (progress) progress(item);
                item->DefineThumb(true, item->ThumbWidth(), 85, false, false, false, 0, 0, nullptr);
            } else if (item->MediumLoaded()) {
                // A file on an unplugged medium is not gone: its item stays.
                item->Free();
            }
        } catch (const Exception&) {
        }
    }
    if (recursive)
        for (int i = FSubFolders->Count() - 1; i >= 0; --i) FSubFolders->Items(i)->RebuildThumbs(true, progress);
}

void TImageCollection::ClearThumbs(bool force) {
    for (int i = 0; i < FItems->Count(); ++i) {
        TImageItem* item = FItems->Items(i);
        // The thumbnail of an item on an unplugged medium is normally kept, since its file cannot
        // be reached to make a new one. Explorer mode and force override this.
        if ((FFromExplorer || force || item->MediumLoaded()) && item->ThumbStream()) item->ThumbStream()->Clear();
    }
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->ClearThumbs(false);
}

void TImageCollection::ResetHints() {
    for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->SetHintText("");
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->ResetHints();
}

void TImageCollection::EnumerateAll() {
    if (FItems->DataSets() && FItems->DataSets()->Count() > 0) FItems->LoadAllRows();
    if (FSubFolders->DataSets() && FSubFolders->DataSets()->Count() > 0) {
        // The rows are loaded before the loop, so Count covers the sub-collections that come from
        // the database as well. A list without data sets is not descended into.
        FSubFolders->LoadAllRows();
        for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->EnumerateAll();
    }
}

void TImageCollection::AutoRotateOnExif(bool unused, int quality) {
    (void)unused;
    for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->AutoRotateOnExif(true, quality, true, true, false);
}

void TImageCollection::InvalidateGUID(const std::string& guid) {
    // Does not end at the first hit: the walk continues so that items with the same GUID in other
    // branches are invalidated too.
    if (auto* item = static_cast<TImageItem*>(FItems->FindGUIDAll(guid))) item->Invalidate();
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->InvalidateGUID(guid);
}

void TImageCollection::BuildNewGUIDs() {
    // Works in turns with the list's BuildNewGUIDs, which calls this method for each collection it
    // holds, down to the last level. The GUIDs of the items are not changed here.
    SetGUID(NewGUID(false));
    FSubFolders->BuildNewGUIDs();
}

// --- computed and written -------------------------------------------------------------------------------

int TImageCollection::Images() const { return FItems ? FItems->Count() : 0; }

int TImageCollection::TotalImages() const {
    // 3 own images and two sub-collections with 2 and 4 give 9. The list may be missing during
    // construction and destruction, and single entries may be null.
    int result = Images();
    if (FSubFolders)
        for (int i = 0; i < FSubFolders->CountAll(); ++i)
            if (auto* sub = static_cast<TImageCollection*>(FSubFolders->AllCleanItems(i))) result += sub->TotalImages();
    return result;
}

int TImageCollection::SubCollections() const {
    // Counts the direct sub-collections only: three folders and an up entry give 3.
    int result = 0;
    if (FSubFolders)
        for (int i = 0; i < FSubFolders->CountAll(); ++i)
            if (auto* sub = static_cast<TImageCollection*>(FSubFolders->AllCleanItems(i)); sub && !sub->FUpToParentEntry)
                ++result;
    return result;
}

void TImageCollection::SetFromGallery(bool value) {
    // Turning the gallery mark off means explorer mode, which rules out the catalog mark. Turning
    // it on leaves the catalog mark alone.
    FFromExplorer = !value;
    if (!value) FFromCatalog = false;
}

TImageGallery* TImageCollection::Gallery() const {
    // Not stored here but asked from the list that holds the collection, so moving to another list
    // changes the answer.
    auto* holder = dynamic_cast<TImageCollections*>(Collection());
    return holder ? holder->Gallery() : nullptr;
}

void TImageCollection::SetGallery(TImageGallery* value) {
    // Moves the collection into the list of the other gallery. Null is ignored, so this cannot be
    // used to detach it.
    if (value && value != Gallery()) SetCollection(value->Collections());
}

void TImageCollection::SetItems(TImageItems* value) {
    // The content is assigned to the existing list; the pointer is not taken over, so value stays
    // with the caller.
    if (value && value != FItems) FItems->Assign(value);
}

void TImageCollection::SetSubFolders(TImageCollections* value) {
    if (value && value != FSubFolders) FSubFolders->Assign(value);
}

void TImageCollection::SetCollectionSource(const std::string& value) {
    FCollectionSource = value;
    // The remembered size belonged to the former folder.
    FSourceSize = -1;
}

void TImageCollection::SetFromExplorer(bool value) {
    FFromExplorer = value;
    // Turning one mark on turns the other off; turning it off leaves both off, which is a valid
    // state.
    if (value) FFromCatalog = false;
}

void TImageCollection::SetFromCatalog(bool value) {
    FFromCatalog = value;
    if (value) FFromExplorer = false;
}

void TImageCollection::SetLocked(bool value) {
    FLocked = value;
    // Reaches all loaded levels below, for unlocking as well as for locking.
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->SetLocked(value);
}

// --- TImageCollections ---------------------------------------------------------------------------------

ZF_PUBLISHED(TImageCollections) {
    using T = TImageCollections;
    c.Property("GalleryName", &T::GalleryName, &T::SetGalleryName).Kind(tkWString);
}

TImageCollections::TImageCollections(TPersistent* owner, const std::string& name)
    : TCVAClass(TImageCollection::StaticClass(), owner, name) {}

void TImageCollections::AfterConstruction() {
    TCVAClass::AfterConstruction();
    SetStateIndex(45);
}

TImageGallery* TImageCollections::Gallery() const {
    return FGallery.Get();
}

void TImageCollections::SetGallery(TImageGallery* value) {
    FGallery = value;
}

TDBXOMObject* TImageCollections::Add() {
    TDBXOMObject* object = TCVAClass::Add();
    auto* collection = static_cast<TImageCollection*>(object);
    // A new sub-collection works in the same mode as its parent. In a list without a parent
    // collection it keeps its defaults.
    if (TImageCollection* parent = ParentCollection()) {
        collection->SetFromExplorer(parent->FromExplorer());
        if (parent->FromCatalog()) collection->SetFromCatalog(true);
        collection->SetIsStatic(parent->IsStatic());
        collection->SetSearchCollection(parent->SearchCollection());
        collection->SetVirtualCollection(parent->VirtualCollection());
        collection->SetFastCollection(parent->FastCollection());
        collection->SetTempCollection(parent->TempCollection());
    }
    return object;
}

int TImageCollections::CountFilled(const std::string& guid) {
    int result = 0;
    for (int i = 0; i < Count(); ++i) {
        TImageCollection* collection = Items(i);
        // Leaves out the collection with this GUID, so a caller can ask about the others. An empty
        // GUID leaves out none.
        if (!guid.empty() && collection->GUID() == guid) continue;
        // The test goes through all levels, so a collection whose pictures lie only in deeper
        // folders counts as filled.
        if (collection->HasImages(true)) ++result;
    }
    return result;
}

int TImageCollections::CountRelevant() {
    int result = 0;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->UpToParentEntry()) ++result;
    return result;
}

TImageCollection* TImageCollections::FindSource(const std::string& folder) {
    for (int i = 0; i < Count(); ++i) {
        TImageCollection* collection = Items(i);
        // Searches depth first: a collection and everything below it come before its next
        // neighbour, and the first match wins.
        if (SameFolder(collection->CollectionSource(), folder)) return collection;
        if (collection->SubFolders()->Count() > 0)
            if (TImageCollection* found = collection->SubFolders()->FindSource(folder)) return found;
    }
    return nullptr;
}

TImageCollection* TImageCollections::FindNamed(const std::string& name) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->CollectionName(), name)) return Items(i);
    return nullptr;
}

TImageCollection* TImageCollections::FindCollection(const std::string& guid) {
    // An empty GUID would otherwise match a collection that has none.
    if (guid.empty()) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (TImageCollection* found = Items(i)->FindCollection(guid)) return found;
    return nullptr;
}

bool TImageCollections::HasUpFolder() {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->UpToParentEntry()) return true;
    return false;
}

void TImageCollections::EnumImagesForPeriod(TPeriod* period, TImageCollection* target) {
    if (!period || !target) return;
    // Takes in only the collections held directly, since the called method does not go into
    // sub-folders.
    for (int i = 0; i < Count(); ++i) Items(i)->EnumImagesForPeriod(period, target);
}

void TImageCollections::BuildNewGUIDs() {
    for (int i = 0; i < Count(); ++i) Items(i)->BuildNewGUIDs();
}

} // namespace zf
