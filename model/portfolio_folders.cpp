// Portfolios, galleries and collections through folder trees ("Gall" + n, "Coll" + m, recursively), the
// bookkeeping of renamed and deleted files and folders, tidying and unique names.
#include <unistd.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "framework/local_file_paths.h"
#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "helpers/guids.h"
#include "model/model_unit.h"
#include "model/portfolio.h"
#include "model/volumes.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// The number is the zero-based position in the list, written without padding: Numbered("/x",
// "Coll", 0) gives "/x/Coll0". Export and import both build the path here, so a change of form
// makes existing trees unreadable to the import.
std::string Numbered(const std::string& folder, const char* prefix, int n) {
    return WideIncludeTrailingPathDelimiter(folder) + prefix + IntToStr(n);
}

// The file-name part of a picture of the exchange tree; empty when it could name anything but a file
// inside the folder.
std::string ExchangeName(const std::string& fileName) {
    // The extraction drops the directory part, so the result can be joined to an exchange folder.
    // Callers treat an empty result as "leave this picture out".
    const std::string name = WideExtractFileName(fileName);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return {};
    return name;
}

// Equal text, ignoring case, settles it without touching the disk. Otherwise the file system
// decides, which also recognises one file reached through a link or a differently written path. An
// error, such as a missing file, counts as "not the same".
bool SameFile(const std::string& a, const std::string& b) {
    if (AnsiSameText(a, b)) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Replaces target by a copy of source: the copy is made beside target and renamed over it once whole, so
// a failed copy leaves target as it was.
bool ReplaceByCopy(const std::string& source, const std::string& target) {
    // The temporary file lies in the target's own directory because rename cannot cross file
    // systems. The fresh GUID keeps it from meeting another import's leftover.
    const std::string temporary = WideExtractFilePath(target) + ".~import-" + NewGUID(true);
    bool copied = false;
    try {
        copied = WideCopyFile(source, temporary, true);
    } catch (const Exception&) {
    }
    // An exception was swallowed above and left copied false, so a throwing copy and a refused one
    // share this clean-up of a partly written file.
    if (!copied) {
        WideDeleteFile(temporary);
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        WideDeleteFile(temporary);
        return false;
    }
    return true;
}

// Makes a name fit for the file system and appends the count from 2 upwards: "Rome" with count 1
// stays "Rome", with count 3 it becomes "Rome3". With dotsToUnderscores, "a.b" and count 2 give
// "a_b2". The number is added after the clean-up, so it is not altered by it.
std::string UniqueName(const std::string& name, int count, const std::string& defaultName, bool dotsToUnderscores) {
    std::string base = name.empty() ? defaultName : name;
    if (dotsToUnderscores)
        for (char& c : base)
            if (c == '.') c = '_';
    const std::string valid = BuildValidFileName(base, true);
    return count == 1 ? valid : valid + IntToStr(count);
}

} // namespace

// --- collection ----------------------------------------------------------------------------------------

void TImageCollection::ExportToFolder(const std::string& folder, TImageCollection* target) {
    if (!target || !WideDirectoryExists(folder)) return;
    target->BaseAssign(this, false);
    // The export keeps the GUID, as its pictures do: importing it back finds this collection again.
    target->SetGUID(GUID());
    const std::string prefix = WideIncludeTrailingPathDelimiter(folder);
    // Holds the lower-case paths already given out in this collection, so "A.jpg" and "a.jpg"
    // count as one name, also on a file system that would keep them apart.
    std::set<std::string> taken;
    for (int i = 0; i < FItems->Count(); ++i) {
        TImageItem* picture = FItems->Items(i);
        auto* copy = static_cast<TImageItem*>(picture->CopyTo(target->Items(), false));
        if (!copy) continue;
        const std::string name = ExchangeName(picture->FileName());
        if (name.empty()) {
            copy->Free();
            continue;
        }
        std::string exported = prefix + name;
        // Two pictures of one name in a collection: the second gets a number rather than the first's file.
        for (int n = 2; taken.count(AnsiLowerCase(exported)) > 0; ++n)
            exported = prefix + WideChangeFileExt(name, "") + " (" + IntToStr(n) + ")" + WideExtractFileExt(name);
        // The path is reserved before the copy is tried, so it stays reserved even when the copy
        // fails.
        taken.insert(AnsiLowerCase(exported));
        copy->_FileName(exported);
        // The picture already lies in the export folder under this name. Its entry stays and the
        // file is not copied onto itself.
        if (AnsiSameText(exported, picture->FileName())) continue;
        bool copied = false;
        try {
            copied = WideCopyFile(picture->FileName(), exported, false);
        } catch (const Exception&) {
        }
        // The file details are refreshed only once the new file exists. Without a file the entry
        // is dropped, so target lists no picture that the tree lacks.
        if (copied)
            copy->UpdateFileInfo(false);
        else
            copy->Free();
    }
    for (int k = 0; k < FSubFolders->Count(); ++k) {
        // The folder number must equal the position of the entry added to target, because the
        // import finds the folder by that position. Target's list therefore has to be empty at the
        // start, and an entry is added for every k, even for an empty sub-collection.
        const std::string subFolder = Numbered(folder, "Coll", k);
        WideForceDirectories(subFolder);
        FSubFolders->Items(k)->ExportToFolder(subFolder, target->SubFolders()->AddCollection());
    }
}

// Merges source into this collection: entries are matched by GUID, known ones updated and the
// others added. The loops remove nothing, so a picture that source lacks stays here.
void TImageCollection::ImportFromFolder(const std::string& folder, TImageCollection* source) {
    if (!source || !WideDirectoryExists(folder)) return;
    const std::string guid = GUID();
    BaseAssign(source, false);
    // The assignment must not change this collection's identity, so its own GUID is put back. The
    // pictures below are treated the same way.
    SetGUID(guid);
    const std::string prefix = WideIncludeTrailingPathDelimiter(folder);
    TImageItems* sourceItems = source->Items();
    for (int i = 0; i < sourceItems->Count(); ++i) {
        TImageItem* from = sourceItems->Items(i);
        const std::string name = ExchangeName(from->FileName());
        if (name.empty()) continue;
        // Only the name part of the stored path is used and joined to the folder given now, so a
        // tree that was moved after the export can still be read.
        const std::string exported = prefix + name;
        auto* picture = static_cast<TImageItem*>(FItems->FindItem(from->GUID()));
        const bool known = picture != nullptr;
        if (!picture) picture = static_cast<TImageItem*>(FItems->Add());
        // A known picture keeps its present path, and its file may be replaced below. A new one
        // refers to the file in the exchange folder directly, so no copy is made for it and that
        // folder must stay in place.
        const std::string target = known ? picture->FileName() : exported;
        // Path and GUID are read before BaseAssign, which may overwrite both with the values from
        // source.
        const std::string pictureGUID = picture->GUID();
        picture->BaseAssign(from, false);
        picture->SetGUID(pictureGUID);
        picture->_FileName(target);
        picture->UpdateFileInfoBase();
        // The known file is replaced only if its medium is present, the exchange tree really has a
        // different file for it and the picture is not read-only. For a new picture target equals
        // exported, so SameFile ends the test. If the replacement fails, the old file stays and
        // its details are not refreshed.
        if (picture->MediumLoaded() && !SameFile(target, exported) && WideFileExists(exported) &&
            !picture->IsReadOnly()) {
            if (ReplaceByCopy(exported, target)) picture->UpdateFileInfo(false);
        }
    }
    TImageCollections* sourceSubs = source->SubFolders();
    for (int k = 0; k < sourceSubs->Count(); ++k) {
        TImageCollection* from = sourceSubs->Items(k);
        auto* sub = static_cast<TImageCollection*>(FSubFolders->FindItem(from->GUID()));
        if (!sub) sub = FSubFolders->AddCollection();
        // The number is the position in source, not in FSubFolders, where the matching entry may
        // stand elsewhere.
        sub->ImportFromFolder(Numbered(folder, "Coll", k), from);
    }
}

void TImageCollection::UpdateFileName(TImageItem* item, const std::string& newFileName) {
    if (!item) return;
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->UpdateFileName(item, newFileName);
    // A throwaway item works out the medium of the new path once, and its values are then given to
    // each matching picture.
    auto probe = MakeOwned<TImageItem>();
    probe->_FileName(newFileName);
    probe->UpdateFileInfoBase();
    // These are copies because item may itself be in FItems and be rewritten during the loop; the
    // pictures after it must still be compared with the old values.
    const std::string old = UNCFileName(item->FileName());
    const TMediumType type = item->MediumType();
    const std::string medium = item->MediumName();
    const int32_t serial = item->MediumSerial();
    for (int i = 0; i < FItems->Count(); ++i) {
        TImageItem* picture = FItems->Items(i);
        // The path alone does not identify a file: two removable media can hold the same path, so
        // type, serial and name of the medium must agree as well.
        if (picture->MediumType() != type || picture->MediumSerial() != serial || picture->MediumName() != medium ||
            !AnsiSameText(UNCFileName(picture->FileName()), old))
            continue;
        picture->_FileName(UNCFileName(newFileName));
        picture->SetMediumType(probe->MediumType());
        picture->SetMediumName(probe->MediumName());
        picture->SetMediumSerial(probe->MediumSerial());
        picture->SetHintText("");
    }
}

void TImageCollection::UpdateFolderName(const std::string& oldFolderIn, const std::string& newFolderIn) {
    const std::string oldFolder = WideExcludeTrailingPathDelimiter(oldFolderIn);
    const std::string newFolder = WideExcludeTrailingPathDelimiter(newFolderIn);
    // Each path begins with an empty text, so going on would put newFolder in front of all of
    // them.
    if (oldFolder.empty()) return;
    auto probe = MakeOwned<TImageItem>();
    // The name stands for any file in the new folder; one probe gives the medium for all pictures
    // moved there.
    probe->_FileName(WideIncludeTrailingPathDelimiter(newFolder) + "test.jpg");
    probe->UpdateFileInfoBase();
    auto beginsWith = [](const std::string& text, const std::string& start) {
        return text.size() >= start.size() && AnsiSameText(text.substr(0, start.size()), start);
    };
    if (FFromExplorer && beginsWith(FCollectionSource, oldFolder)) {
        // Must be tested before the source changes. With source "/p/Rome" renamed to "/p/Roma", a
        // collection called "Rome" becomes "Roma", while one called "Holiday" keeps its name.
        const bool namedAfterFolder = AnsiSameText(FCollectionName, WideExtractFileName(FCollectionSource));
        FCollectionSource = newFolder + FCollectionSource.substr(oldFolder.size());
        if (namedAfterFolder) FCollectionName = WideExtractFileName(FCollectionSource);
    }
    const std::string newPrefix = WideIncludeTrailingPathDelimiter(newFolder);
    for (int i = 0; i < FItems->Count(); ++i) {
        TImageItem* picture = FItems->Items(i);
        const std::string& name = picture->FileName();
        // A path already under the new folder is left alone. When "/p/a" becomes "/p/ab", the path
        // "/p/ab/x.jpg" also begins with "/p/a" and would otherwise turn into "/p/abb/x.jpg".
        if (!beginsWith(name, oldFolder) || beginsWith(name, newPrefix)) continue;
        picture->_FileName(newFolder + name.substr(oldFolder.size()));
        picture->SetMediumType(probe->MediumType());
        picture->SetMediumName(probe->MediumName());
        picture->SetMediumSerial(probe->MediumSerial());
        picture->_Rating(-1);
    }
    if (FFromExplorer)
        for (int i = 0; i < FSubFolders->Count(); ++i) {
            TImageCollection* sub = FSubFolders->Items(i);
            const std::string name = WideExtractFileName(WideExcludeTrailingPathDelimiter(sub->CollectionSource()));
            sub->UpdateFolderName(WideIncludeTrailingPathDelimiter(oldFolder) + name,
                                  WideIncludeTrailingPathDelimiter(newFolder) + name);
        }
}

void TImageCollection::DeleteFileName(const std::string& fileName) {
    for (int i = 0; i < FSubFolders->Count(); ++i) FSubFolders->Items(i)->DeleteFileName(fileName);
    // Runs backwards because freeing an item takes it out of the list and moves the later ones
    // down. Every match goes, not just the first.
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (AnsiSameText(FItems->Items(i)->FileName(), fileName)) FItems->Items(i)->Free();
}

// Removes the entries that lead to the parent folder, at every level. A freed entry is not
// descended into, since it no longer exists.
void TImageCollection::CleanUpParentEntries() {
    for (int i = FSubFolders->Count() - 1; i >= 0; --i) {
        TImageCollection* sub = FSubFolders->Items(i);
        if (sub->UpToParentEntry())
            sub->Free();
        else
            sub->CleanUpParentEntries();
    }
}

void TImageCollection::CleanUpEmptyFolders() {
    for (int i = FSubFolders->Count() - 1; i >= 0; --i) {
        TImageCollection* sub = FSubFolders->Items(i);
        // The children are tidied first, so a folder that held nothing but empty folders is judged
        // after those are gone and goes too. The collection on which the call is made stays, even
        // when empty.
        sub->CleanUpEmptyFolders();
        if (sub->TotalImages() == 0) sub->Free();
    }
}

// Moves the pictures of all sub-collections into one list and removes the sub-collections. Without
// a target that list is this collection's own. With one, this collection's own pictures are not
// moved here: the calling level does that after the recursion. Deeper pictures come first, so with
// B containing C, those of C precede those of B.
void TImageCollection::Flatten(TImageItems* target) {
    if (!target) target = FItems;
    for (int i = 0; i < FSubFolders->Count(); ++i) {
        TImageCollection* sub = FSubFolders->Items(i);
        sub->Flatten(target);
        sub->Items()->MoveTo(target);
    }
    // Only now, after every MoveTo: clearing earlier would destroy the pictures together with
    // their collections.
    FSubFolders->Clear();
}

// Counts equal names, ignoring case, up to and including the collection itself. Of three
// collections called "Rome" the first gives "Rome" and the third "Rome3". The result depends on
// the position in the list and changes when the list is reordered. An unnamed collection counts
// under defaultName; one that is not in this list gives an empty text.
std::string TImageCollections::UniqueCollectionName(TImageCollection* collection, const std::string& defaultName) {
    if (!collection) return {};
    const std::string name = collection->CollectionName().empty() ? defaultName : collection->CollectionName();
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        TImageCollection* other = Items(i);
        const std::string otherName = other->CollectionName().empty() ? defaultName : other->CollectionName();
        if (AnsiSameText(otherName, name)) ++count;
        if (other == collection) return UniqueName(name, count, defaultName, true);
    }
    return {};
}

// --- gallery -------------------------------------------------------------------------------------------

void TImageGallery::ExportToFolder(const std::string& folder, TImageGallery* target) {
    if (!target || !WideDirectoryExists(folder)) return;
    target->BaseAssign(this, false);
    target->SetGUID(GUID());
    for (int m = 0; m < FCollections->Count(); ++m) {
        const std::string sub = Numbered(folder, "Coll", m);
        WideForceDirectories(sub);
        // As with sub-collections, position m in target has to match folder number m, so target
        // should start without collections.
        FCollections->Items(m)->ExportToFolder(sub, target->Collections()->AddCollection());
    }
}

// Works like the collection's import one level up: the gallery takes the properties of source,
// keeps its own GUID and leaves collections that source does not mention.
void TImageGallery::ImportFromFolder(const std::string& folder, TImageGallery* source) {
    if (!source || !WideDirectoryExists(folder)) return;
    const std::string guid = GUID();
    BaseAssign(source, false);
    SetGUID(guid);
    TImageCollections* sourceCollections = source->Collections();
    for (int m = 0; m < sourceCollections->Count(); ++m) {
        TImageCollection* from = sourceCollections->Items(m);
        auto* collection = static_cast<TImageCollection*>(FCollections->FindItem(from->GUID()));
        if (!collection) collection = FCollections->AddCollection();
        collection->ImportFromFolder(Numbered(folder, "Coll", m), from);
    }
}

void TImageGallery::DeleteFileName(const std::string& fileName) {
    for (int i = 0; i < FCollections->Count(); ++i) FCollections->Items(i)->DeleteFileName(fileName);
}

void TImageGallery::UpdateFileName(TImageItem* item, const std::string& newFileName) {
    for (int i = 0; i < FCollections->Count(); ++i) FCollections->Items(i)->UpdateFileName(item, newFileName);
}

void TImageGallery::UpdateFolderName(const std::string& oldFolder, const std::string& newFolder) {
    for (int i = 0; i < FCollections->Count(); ++i) FCollections->Items(i)->UpdateFolderName(oldFolder, newFolder);
}

std::string TImageGallery::UniqueCollectionName(TImageCollection* collection) {
    return FCollections->UniqueCollectionName(collection, "Coll");
}

// --- portfolio -----------------------------------------------------------------------------------------

void TImageModel::ExportToFolder(const std::string& folder, TImageModel* target) {
    if (!target || !WideDirectoryExists(folder)) return;
    target->SetGUID(FGUID);
    target->SetModelName(FModelName);
    for (int n = 0; n < FGalleries->Count(); ++n) {
        const std::string sub = Numbered(folder, "Gall", n);
        WideForceDirectories(sub);
        FGalleries->Items(n)->ExportToFolder(sub, target->Galleries()->AddGallery());
    }
}

void TImageModel::ImportFromFolder(const std::string& folder, TImageModel* source) {
    if (!source || !WideDirectoryExists(folder)) return;
    FModelName = source->ModelName();
    // A tree from another portfolio gets fresh GUIDs before any look-up, so its galleries are
    // added as new instead of overwriting entries here that share a GUID. This changes source
    // itself. With equal GUIDs the look-ups below match and update.
    if (source->GUID() != FGUID) source->BuildNewGUIDs();
    TImageGalleries* sourceGalleries = source->Galleries();
    for (int n = 0; n < sourceGalleries->Count(); ++n) {
        TImageGallery* from = sourceGalleries->Items(n);
        auto* gallery = static_cast<TImageGallery*>(FGalleries->FindItem(from->GUID()));
        if (!gallery) gallery = FGalleries->AddGallery();
        gallery->ImportFromFolder(Numbered(folder, "Gall", n), from);
    }
}

void TImageModel::DeleteFileName(const std::string& fileName) {
    for (int i = 0; i < FGalleries->Count(); ++i) FGalleries->Items(i)->DeleteFileName(fileName);
}

void TImageModel::UpdateFileName(TImageItem* item, const std::string& newFileName) {
    for (int i = 0; i < FGalleries->Count(); ++i) FGalleries->Items(i)->UpdateFileName(item, newFileName);
}

void TImageModel::UpdateFolderName(const std::string& oldFolder, const std::string& newFolder) {
    for (int i = 0; i < FGalleries->Count(); ++i) FGalleries->Items(i)->UpdateFolderName(oldFolder, newFolder);
}

// Same counting as for collections, with "Gall" for an unnamed gallery, but dots in the name are
// not turned into underscores.
std::string TImageModel::UniqueGalleryName(TImageGallery* gallery) {
    if (!gallery) return {};
    const std::string name = gallery->GalleryName().empty() ? "Gall" : gallery->GalleryName();
    int count = 0;
    for (int i = 0; i < FGalleries->Count(); ++i) {
        TImageGallery* other = FGalleries->Items(i);
        const std::string otherName = other->GalleryName().empty() ? "Gall" : other->GalleryName();
        if (AnsiSameText(otherName, name)) ++count;
        if (other == gallery) return UniqueName(name, count, "Gall", false);
    }
    return {};
}

} // namespace zf
