/*
 * Keeps a list of named files and folders, each with a bookmark stream, a last-used time and an
 * active flag, in order of use with the latest touched at the end. GrantAccess goes through
 * TouchBookmark, which finds or adds the entry and starts its access, while listing and trimming
 * walk back from the end so that recent entries come first. The methods that look up or change
 * entries by name take the list lock and call each other while holding it, so the lock has to be
 * re-enterable by its thread. SandboxAccess makes the shared list on first use.
 */
#include "framework/sandbox_access.h"

#include <mutex>

#include "framework/filer.h"
#include "framework/wide_file.h"
#include "framework/wildcard.h"
#include "rtl/date_time.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TSBAccessObject) {
    using T = TSBAccessObject;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("ObjectType", &T::ObjectType, &T::SetObjectType);
    c.Property("LastUsed", &T::LastUsed, &T::SetLastUsed).TypeName("TDateTime");
}

TSBAccessObject::TSBAccessObject(TCollection* collection) : TXOMObject(collection) {}

void TSBAccessObject::AfterConstruction() {
    FBookmarkData = Create<TMemoryStream>();
    FLastUsed = Now();
    TXOMObject::AfterConstruction();
}

void TSBAccessObject::BeforeDestruction() {
    StopAccess();
    TXOMObject::BeforeDestruction();
    // Freed last, so the stream still exists while the inherited clean-up runs.
    FreeAndNil(FBookmarkData);
}

bool TSBAccessObject::CreateBookmark() {
    FBookmarkData->Clear();
    return false;
}

void TSBAccessObject::StartAccess() {
    if (FActive) StopAccess();
    FLastUsed = Now();
    FActive = true;
}

void TSBAccessObject::StopAccess() { FActive = false; }

void TSBAccessObject::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TSBAccessObject*>(source)) {
        // Cleared first, as the copy would otherwise add to the old bookmark; the count of 0
        // copies the whole source.
        FBookmarkData->Clear();
        FBookmarkData->CopyFrom(other->FBookmarkData, 0);
    }
}

void TSBAccessObject::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    // The last argument leaves the property out of the output when there is no bookmark data.
    filer->DefineBinaryProperty(
        "BookmarkStream",
        [this](TStream* stream) {
            FBookmarkData->Clear();
            stream->SetPosition(0);
            FBookmarkData->CopyFrom(stream, 0);
        },
        [this](TStream* stream) { stream->CopyFrom(FBookmarkData, 0); }, FBookmarkData->Size() > 0);
}

ZF_IMPLEMENT_CLASS(TSBAccessClass)

TSBAccessClass::TSBAccessClass(TPersistent* owner) : TXOMClass(TSBAccessObject::StaticClass(), owner) {}

TSBAccessObject* TSBAccessClass::Items(int index) const {
    return static_cast<TSBAccessObject*>(TXOMClass::Items(index));
}

void TSBAccessClass::Changed() {
    if (FAutoSave) Save();
}

void TSBAccessClass::DoBeforeLoad() {
    if (OnBeforeLoad) OnBeforeLoad(this);
}
void TSBAccessClass::DoAfterLoad() {
    if (OnAfterLoad) OnAfterLoad(this);
}
void TSBAccessClass::DoBeforeSave() {
    if (OnBeforeSave) OnBeforeSave(this);
}
void TSBAccessClass::DoAfterSave() {
    if (OnAfterSave) OnAfterSave(this);
}
void TSBAccessClass::DoAdded(TSBAccessObject* entry) {
    if (OnAdded) OnAdded(entry);
}
void TSBAccessClass::DoRemoved(TSBAccessObject* entry) {
    if (OnRemoved) OnRemoved(entry);
}

bool TSBAccessClass::HasAccess(const std::string&, bool) { return true; }

bool TSBAccessClass::GrantAccess(const std::string& name) {
    // Held until Active is read, so that no other thread holding the same lock can free the entry
    // in between.
    TXOMListLock lock(this);
    TSBAccessObject* entry = TouchBookmark(name);
    return entry && entry->Active();
}

bool TSBAccessClass::FolderGranted(const std::string&) { return true; }

bool TSBAccessClass::GrantFolderAccess(const std::string& folder) {
    // The trailing delimiter gives "/a/b" and "/a/b/" the same entry.
    return GrantAccess(WideIncludeTrailingPathDelimiter(folder));
}

void TSBAccessClass::StartAccessOfKinds(TSBObjectTypes kinds) {
    // If starting entry 4 of 5 leaves only two in the list, 3 and 2 are skipped and the walk goes
    // on at 1.
    for (int i = Count() - 1; i >= 0; --i) {
        if (i >= Count()) continue; // an entry's start may have dropped others
        TSBAccessObject* entry = Items(i);
        if (!kinds.Contains(entry->ObjectType())) continue;
        try {
            entry->StartAccess();
        } catch (const std::exception&) {
            // one entry that cannot be started leaves the others
        }
    }
}

void TSBAccessClass::StartAllAccess() { StartAccessOfKinds({sotFile, sotDir}); }
void TSBAccessClass::StartFolderAccess() { StartAccessOfKinds({sotDir}); }
void TSBAccessClass::StartFileAccess() { StartAccessOfKinds({sotFile}); }

// Compares without regard to case, so names that differ only in case share one entry; null when
// none matches.
TSBAccessObject* TSBAccessClass::FindBookmark(const std::string& name) {
    TXOMListLock lock(this);
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->FileName(), name)) return Items(i);
    return nullptr;
}

TSBAccessObject* TSBAccessClass::TouchBookmark(const std::string& name) {
    TXOMListLock lock(this);
    TSBAccessObject* entry = FindBookmark(name);
    const bool isNew = entry == nullptr;
    if (entry) {
        // Marks the entry as the latest used: touching A in A, B, C gives B, C, A.
        entry->SetIndex(Count() - 1);
    } else {
        entry = static_cast<TSBAccessObject*>(AddUnchecked());
        entry->SetFileName(name);
        // Whatever is not an existing file counts as a folder, also a path that does not exist.
        entry->SetObjectType(WideFileExists(name) ? sotFile : sotDir);
        DoAdded(entry);
    }
    entry->StartAccess();
    if (!entry->Active()) {
        entry->Free();
        return nullptr;
    }
    if (isNew) Changed();
    return entry;
}

bool TSBAccessClass::RemoveBookmark(const std::string& name) {
    TXOMListLock lock(this);
    TSBAccessObject* entry = FindBookmark(name);
    if (!entry) return false;
    // Taken off the list before the handler runs, which thus gets a live entry that the list no
    // longer holds; it is freed only afterwards.
    entry->SetCollection(nullptr);
    DoRemoved(entry);
    entry->Free();
    Changed();
    return true;
}

void TSBAccessClass::Save() {
    TXOMListLock lock(this);
    if (FFileName.empty()) return;
    // The folder is tested without its trailing slashes, but a lone "/" stays: "/a/b/x" gives
    // "/a/b", and "/x" gives "/".
    std::string folder = WideExtractFilePath(FFileName);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!WideDirectoryExists(folder) && !WideForceDirectories(folder)) return;
    DoBeforeSave();
    DoAfterSave();
}

void TSBAccessClass::Load() {
    TXOMListLock lock(this);
    if (FFileName.empty() || !WideFileExists(FFileName)) return;
    DoBeforeLoad();
    DoAfterLoad();
}

// Lists the latest used first and stops at maxCount matches. The objects put into list are the
// entries themselves, so they are valid only as long as those stay in this list.
void TSBAccessClass::ListBookmarks(TStrings* list, const std::string& mask, int maxCount, TSBObjectTypes kinds) {
    int added = 0;
    for (int i = Count() - 1; i >= 0 && added < maxCount; --i) {
        TSBAccessObject* entry = Items(i);
        if (!kinds.Contains(entry->ObjectType()) || !WideMatchesMask(entry->FileName(), mask)) continue;
        list->AddObject(entry->FileName(), entry);
        ++added;
    }
}

void TSBAccessClass::ListFileBookmarks(TStrings* list, const std::string& mask, int maxCount) {
    ListBookmarks(list, mask, maxCount, {sotFile});
}

// Keeps the last entries of the given kinds and frees the older ones; other kinds are neither
// counted nor touched. With files at 0, 1, 3 and 4, a folder at 2 and keep 2, files 4 and 3 stay
// and 1 and 0 go. Walking downwards, a removal does not shift the indexes still to be visited.
void TSBAccessClass::TrimBookmarks(TSBObjectTypes kinds, int keep) {
    int counted = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        TSBAccessObject* entry = Items(i);
        if (!kinds.Contains(entry->ObjectType())) continue;
        if (++counted <= keep) continue;
        entry->StopAccess();
        entry->Free();
    }
}

void TSBAccessClass::TrimFileBookmarks(int keep) { TrimBookmarks({sotFile}, keep); }

namespace {
TSBAccessClass* gSandboxAccess = nullptr;
std::mutex gSandboxAccessMade;
} // namespace

TSBAccessClass* SandboxAccess() {
    // Without the lock, two threads calling for the first time could each make a list.
    std::lock_guard<std::mutex> guard(gSandboxAccessMade);
    if (!gSandboxAccess) {
        gSandboxAccess = Create<TSBAccessClass>(nullptr);
        gSandboxAccess->SetAutoSave(true);
    }
    return gSandboxAccess;
}

void DoneSandboxAccess() {
    std::lock_guard<std::mutex> guard(gSandboxAccessMade);
    // Pointers handed out earlier are invalid from here on; the variable is null again, so a later
    // SandboxAccess makes a new, empty list.
    FreeAndNil(gSandboxAccess);
}

} // namespace zf
