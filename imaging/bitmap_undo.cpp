/*
 * Keeps earlier states of a bitmap in one list, oldest first, with FActiveItem marking the state
 * the next Undo restores; the items after it are for Redo. Undo and Redo swap: the current picture
 * is stored in the slot of the state being restored, and that state is then freed. New states
 * enter through AddKeeping, which also drops redo states and enforces the limit. Pixels live in
 * the item or in a file the item deletes, depending on FStoreType, so a state must be restored
 * under the type it was stored with.
 */
#include "imaging/bitmap_undo.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "framework/named_lock.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBitmapUndoItem)
ZF_IMPLEMENT_CLASS(TvxBitmapUndoList)

namespace {

} // namespace

// --- item ---

TvxBitmapUndoItem::TvxBitmapUndoItem(TCollection* collection)
    : TCollectionItem(collection), FGUID(NewGUID(true)), FBitmap(Create<TvxBitmap>(0, 0)) {}

TvxBitmapUndoItem::~TvxBitmapUndoItem() {
    // The item owns its file, so dropping, trimming or freeing a state removes its pixels from
    // disk too.
    if (!FFileName.empty()) {
        try {
            if (WideFileExists(FFileName)) WideDeleteFile(FFileName);
        } catch (...) {
            // A file that cannot be deleted only costs disk space; the state is gone either way.
        }
    }
    FreeAndNil(FBitmap);
}

void TvxBitmapUndoItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TvxBitmapUndoItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (other == this) return;
    // Only title and pixels are copied. GUID and file name stay the item's own; with a shared
    // name, freeing one item would delete the other's file.
    FTitle = other->FTitle;
    FBitmap->Assign(other->FBitmap);
}

void TvxBitmapUndoItem::SetBitmap(TvxBitmap* value) {
    FBitmap->Assign(value);
}

// --- list ---

TvxBitmapUndoList::TvxBitmapUndoList() : TCollection(TvxBitmapUndoItem::StaticClass()) {
    FPrivateFolder = MakePrivateTempFolder("zf-undo-"); // first: when it fails, nothing else has been made
    FStorageFolder = FPrivateFolder;
    FLock = Create<TxomCriticalSection>("vxBitmapUndoList.Lock");
}

TvxBitmapUndoList::~TvxBitmapUndoList() {
    // Clear frees the items and with them their files, which has to happen before rmdir because
    // that call removes only an empty folder.
    FActiveItem = nullptr;
    Clear();
    FreeAndNil(FLock);
    // Only an empty folder goes: files others put there are not ours to delete.
    if (!FPrivateFolder.empty()) ::rmdir(FPrivateFolder.c_str());
}

TvxBitmapUndoItem* TvxBitmapUndoList::Items(int index) const {
    return static_cast<TvxBitmapUndoItem*>(TCollection::Items(index));
}

void TvxBitmapUndoList::SetItems(int index, TvxBitmapUndoItem* value) {
    TCollection::SetItems(index, value);
}

void TvxBitmapUndoList::SetStorageFolder(const std::string& value) {
    // UndoFileName joins the parts without a separator, so the folder must end in one. Files
    // already written are still found, because each item keeps its full name.
    FStorageFolder = WideIncludeTrailingPathDelimiter(value);
}

void TvxBitmapUndoList::Notify(TCollectionItem* item, TCollectionNotification action) {
    TCollection::Notify(item, action);
    // The active item never dangles, whoever frees it.
    if (action != cnAdded && item == FActiveItem) FActiveItem = nullptr;
}

std::string TvxBitmapUndoList::UndoFileName(const TvxBitmapUndoItem* Item) const {
    // The item's GUID keeps the names of different states apart within a folder. FExtension is
    // appended as it stands, so it must bring its own dot.
    return FStorageFolder + "tmp" + Item->GUID() + FExtension;
}

void TvxBitmapUndoList::DoUndo() {
    if (FOnUndo) FOnUndo(this);
}

void TvxBitmapUndoList::DoRedo() {
    if (FOnRedo) FOnRedo(this);
}

void TvxBitmapUndoList::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxBitmapUndoList::Store(TvxBitmap32* Bitmap, TvxBitmapUndoItem* Item) {
    if (FStoreType == vxUndoStoreMemory) {
        Item->SetBitmap(Bitmap);
    } else if (FStoreType == vxUndoStoreFile) {
        // The name is recorded before saving, so the item also cleans up a file that was only
        // partly written.
        Item->SetFileName(UndoFileName(Item));
        Bitmap->SavePixelsToFile(Item->FileName());
    }
}

void TvxBitmapUndoList::Restore(TvxBitmap32* Bitmap, TvxBitmapUndoItem* Item) {
    if (FStoreType == vxUndoStoreMemory) {
        Bitmap->Assign(Item->Bitmap());
    } else if (FStoreType == vxUndoStoreFile) {
        // When the file is gone, the bitmap simply keeps its present pixels.
        if (WideFileExists(Item->FileName())) Bitmap->LoadPixelsFromFile(Item->FileName());
    }
}

TvxBitmapUndoItem* TvxBitmapUndoList::Add(TvxBitmap32* Bitmap, const std::string& Hint, bool DropRedo) {
    return AddKeeping(Bitmap, Hint, DropRedo, nullptr, nullptr);
}

// Undo and Redo pass the states they still need as keep1 and keep2; a plain Add passes none. The
// result is null only when the list is disabled, which CanUndo and CanRedo have already ruled out
// for those two.
TvxBitmapUndoItem* TvxBitmapUndoList::AddKeeping(TvxBitmap32* Bitmap, const std::string& Hint, bool DropRedo,
                                                 TvxBitmapUndoItem* keep1, TvxBitmapUndoItem* keep2) {
    if (!FEnabled) return nullptr;
    if (DropRedo) {
        // With five states and index 2 active, items 4 and 3 go. Without an active item everything
        // is a redo state, so the whole list goes.
        const int first = FActiveItem ? FActiveItem->Index() + 1 : 0;
        for (int k = Count() - 1; k >= first; --k)
            Delete(k);
    }
    // An Undo or Redo frees the state it restores right after: counting that one, the list stays within
    // the limit. The oldest states go, but never one that step still needs, nor any after it.
    const int freedAfter = keep1 ? 1 : 0;
    // With a limit of 3 and three states, a plain Add gives 4 and drops one. An Undo counts 3 + 1
    // - 1 = 3 and drops none; the list holds four only until the restored state is freed.
    if (FMaxUndoCount > 0 && Count() + 1 - freedAfter > FMaxUndoCount) {
        const int drop = Count() + 1 - freedAfter - FMaxUndoCount;
        int stop = 0;
        // The index stays in range: the limit is at least 1 here, so drop is never more than
        // Count().
        while (stop < drop && Items(stop) != keep1 && Items(stop) != keep2)
            ++stop;
        for (int k = stop - 1; k >= 0; --k)
            Delete(k);
    }
    auto* item = static_cast<TvxBitmapUndoItem*>(TCollection::Add());
    item->SetTitle(Hint);
    Store(Bitmap, item);
    // The new state becomes the active one. Redo leaves it so, while Undo moves the mark back to
    // the state before.
    FActiveItem = item;
    DoChange();
    return item;
}

// The list's methods here do not take this lock themselves, so code sharing the list between
// threads holds it around its calls.
void TvxBitmapUndoList::LockList() {
    FLock->Acquire();
}

void TvxBitmapUndoList::UnLockList() {
    FLock->Release();
}

bool TvxBitmapUndoList::CanUndo() {
    return FEnabled && FActiveItem;
}

bool TvxBitmapUndoList::CanRedo() {
    // States without an active item mean that everything has been undone, so the first one can be
    // redone.
    return FEnabled && Count() > 0 && (!FActiveItem || FActiveItem->Index() < Count() - 1);
}

void TvxBitmapUndoList::EnumUndoSteps(TStrings* Strings) {
    const int last = FActiveItem ? FActiveItem->Index() : Count() - 1;
    // Titles are appended oldest first; what Strings already holds is kept.
    for (int k = 0; k <= last; ++k)
        Strings->Add(Items(k)->Title());
}

TvxBitmapUndoItem* TvxBitmapUndoList::AddUndoBitmap(TvxBitmap32* Bitmap, const std::string& Hint) {
    return Add(Bitmap, Hint, true);
}

// With states A, B, C, C active and picture X, X is added and moved to C's slot, giving A, B, X,
// C. Then C is restored and freed, leaving A, B, X with B active. A following Redo finds X right
// after B.
void TvxBitmapUndoList::Undo(TvxBitmap32* Bitmap, const std::string& Hint) {
    if (!CanUndo()) return;
    TvxBitmapUndoItem* active = FActiveItem;
    // Fetched before AddKeeping, which may trim the list and shift the indexes. Pointers stay
    // valid because both states are passed as kept.
    TvxBitmapUndoItem* previous = active->Index() > 0 ? Items(active->Index() - 1) : nullptr;
    TvxBitmapUndoItem* current =
        AddKeeping(Bitmap, Hint.empty() ? active->Title() : Hint, false, active, previous);
    current->SetIndex(active->Index());
    // AddKeeping made the new state active, so the mark is moved back. Null after the oldest state
    // makes CanUndo false.
    FActiveItem = previous;
    Restore(Bitmap, active);
    active->Free();
    DoChange();
    DoUndo();
}

void TvxBitmapUndoList::UndoToStep(TvxBitmap32* Bitmap, int Step) {
    // Taken once before the loop. With five states, the newest active, and Step 3, two undos
    // follow. Undo returns at once when nothing is left, so surplus rounds do nothing.
    const int steps = Count() - Step;
    for (int k = 0; k < steps; ++k)
        Undo(Bitmap, "");
}

void TvxBitmapUndoList::Redo(TvxBitmap32* Bitmap, const std::string& Hint) {
    if (!CanRedo()) return;
    // The state after the active one, or the first when everything was undone; RedoHint picks the
    // same way.
    TvxBitmapUndoItem* redo = Items(FActiveItem ? FActiveItem->Index() + 1 : 0);
    TvxBitmapUndoItem* current =
        AddKeeping(Bitmap, Hint.empty() ? redo->Title() : Hint, false, redo, nullptr);
    // Takes the slot of the redone state and pushes that one up by one, so later redo states still
    // follow in order once it is freed.
    current->SetIndex(redo->Index());
    Restore(Bitmap, redo);
    redo->Free();
    DoChange();
    DoRedo();
}

void TvxBitmapUndoList::Reset() {
    FActiveItem = nullptr;
    Clear();
    DoChange();
}

std::string TvxBitmapUndoList::UndoHint() {
    return CanUndo() ? FActiveItem->Title() : std::string();
}

std::string TvxBitmapUndoList::RedoHint() {
    if (!CanRedo()) return std::string();
    return Items(FActiveItem ? FActiveItem->Index() + 1 : 0)->Title();
}

} // namespace zf
