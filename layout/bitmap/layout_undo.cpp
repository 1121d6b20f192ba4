/*
 * Keeps stored pictures in a collection, oldest first, with FCurrent marking the state that the
 * next undo restores. Items up to FCurrent serve undo and those after it serve redo; when FCurrent
 * is nil, every item is a redo state. Adding drops the redo states, trims and appends. Undo and
 * redo store the live picture in the slot of the state they restore, then free that state. Pixels
 * go to an item's bitmap or to a file the item deletes when it is destroyed.
 */
#include "layout/bitmap/layout_undo.h"

#include <unistd.h>

#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "helpers/guids.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvBitmapUndoItem)
ZF_IMPLEMENT_CLASS(TcvBitmapUndoList)

TcvBitmapUndoItem::TcvBitmapUndoItem(TCollection* collection)
    : TCollectionItem(collection), FId(NewGUID(true)), FBitmap(MakeOwned<TcvBitmap32>()) {}

TcvBitmapUndoItem::~TcvBitmapUndoItem() {
    if (!FFileName.empty()) ::unlink(FFileName.c_str());
}

TcvBitmapUndoList::TcvBitmapUndoList() : TCollection(TcvBitmapUndoItem::StaticClass()) {
    // Remembered apart from FStorageFolder, so the destructor removes this folder even after
    // SetStorageFolder has chosen another.
    FPrivateFolder = MakePrivateTempFolder("zf-layout-undo-");
    FStorageFolder = WideIncludeTrailingPathDelimiter(FPrivateFolder);
}

TcvBitmapUndoList::~TcvBitmapUndoList() {
    // The items go first because their destructors delete the files, and rmdir removes only an
    // empty folder. The base Clear is called so that OnChange does not fire during destruction.
    TCollection::Clear();
    // Only an empty folder goes: files others put there are not ours.
    if (!FPrivateFolder.empty()) ::rmdir(FPrivateFolder.c_str());
}

TcvBitmapUndoItem* TcvBitmapUndoList::Items(int index) const {
    return static_cast<TcvBitmapUndoItem*>(TCollection::Items(index));
}

void TcvBitmapUndoList::SetStorageFolder(const std::string& Folder) {
    // Affects only states stored from now on; earlier items keep their full file names.
    FStorageFolder = WideIncludeTrailingPathDelimiter(Folder);
}

void TcvBitmapUndoList::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    TCollection::Notify(Item, Action);
    // Whichever way the current item leaves the list, FCurrent must not go on pointing at it.
    if (Action != cnAdded && Item == FCurrent) FCurrent = nullptr;
}

void TcvBitmapUndoList::DoUndone() {
    if (OnUndo) OnUndo(this);
}

void TcvBitmapUndoList::DoRedone() {
    if (OnRedo) OnRedo(this);
}

void TcvBitmapUndoList::DoChange() {
    if (OnChange) OnChange(this);
}

void TcvBitmapUndoList::StoreState(TcvBitmap32* Bitmap, TcvBitmapUndoItem* Item) {
    if (FStorageMode == cvUndoStoreMemory) {
        Item->Bitmap()->Assign(Bitmap);
    } else if (FStorageMode == cvUndoStoreFile) {
        // The name is set before the file is written, so the item also deletes a file whose
        // writing failed halfway.
        Item->SetFileName(FStorageFolder + "tmp" + Item->Id() + FExtension);
        Bitmap->SavePixelsToFile(Item->FileName(), false);
    }
}

void TcvBitmapUndoList::RestoreState(TcvBitmap32* Bitmap, TcvBitmapUndoItem* Item) {
    if (FStorageMode == cvUndoStoreMemory)
        Bitmap->Assign(Item->Bitmap());
    else if (FStorageMode == cvUndoStoreFile && WideFileExists(Item->FileName()))
        Bitmap->LoadPixelsFromFile(Item->FileName(), false);
}

TcvBitmapUndoItem* TcvBitmapUndoList::NewState(TcvBitmap32* Bitmap, const std::string& Hint) {
    auto* item = static_cast<TcvBitmapUndoItem*>(TCollection::Add());
    item->SetHint(Hint);
    StoreState(Bitmap, item);
    return item;
}

void TcvBitmapUndoList::Trim(int Room, TcvBitmapUndoItem* Keep) {
    if (FMaxCount <= 0) return;
    while (Count() > Room) {
        int oldest = 0;
        // When the oldest item is Keep, the one after it goes instead; if Keep is the only item
        // left, the loop ends.
        if (Items(oldest) == Keep) ++oldest;
        if (oldest >= Count()) return;
        Delete(oldest);
    }
}

TcvBitmapUndoItem* TcvBitmapUndoList::AddState(TcvBitmap32* Bitmap, const std::string& Hint, bool DropRedo) {
    if (!FEnabled) return nullptr;
    if (DropRedo) {
        // With five items and FCurrent at index 2, items 4 and 3 go; with FCurrent nil, all go.
        // Counting down keeps the remaining indexes valid.
        const int first = FCurrent ? FCurrent->Index() + 1 : 0;
        for (int i = Count() - 1; i >= first; --i) Delete(i);
    }
    // Leaves one place free, so the list holds at most MaxCount items once the new state is in.
    // Without a limit, Trim returns at once.
    Trim(FMaxCount - 1, nullptr);
    TcvBitmapUndoItem* item = NewState(Bitmap, Hint);
    FCurrent = item;
    DoChange();
    return item;
}

bool TcvBitmapUndoList::CanUndo() const {
    return FEnabled && FCurrent;
}

bool TcvBitmapUndoList::CanRedo() const {
    return FEnabled && Count() > 0 && (!FCurrent || FCurrent->Index() < Count() - 1);
}

void TcvBitmapUndoList::GetHints(TStrings* List) const {
    const int last = FCurrent ? FCurrent->Index() : Count() - 1;
    for (int i = 0; i <= last; ++i) List->Add(Items(i)->Hint());
}

TcvBitmapUndoItem* TcvBitmapUndoList::Add(TcvBitmap32* Bitmap, const std::string& Hint) {
    return AddState(Bitmap, Hint, true);
}

void TcvBitmapUndoList::Undo(TcvBitmap32* Bitmap, const std::string& Hint) {
    if (!CanUndo()) return;
    TcvBitmapUndoItem* restored = FCurrent;
    const int at = restored->Index();
    // With A B C and C current, the live picture L is appended and moved to index 2, giving A B L
    // C. B becomes current, C is restored and freed, and A B L remains, with L next for redo.
    TcvBitmapUndoItem* previous = at > 0 ? Items(at - 1) : nullptr;
    // The live picture takes the restored state's place; the list neither grows nor is trimmed until the
    // swap is done, so the state being restored cannot be lost.
    TcvBitmapUndoItem* live = NewState(Bitmap, Hint.empty() ? restored->Hint() : Hint);
    live->SetIndex(at);
    // Moved before restored is freed, since Notify would otherwise set it to nil.
    FCurrent = previous;
    RestoreState(Bitmap, restored);
    restored->Free();
    Trim(FMaxCount, live);
    DoChange();
    DoUndone();
}

void TcvBitmapUndoList::UndoSteps(TcvBitmap32* Bitmap, int N) {
    // N is the index of the state to return to, not a number of steps: with five items, the last
    // one current and N = 3, two undos restore item 4 and then item 3. The number is fixed before
    // the loop.
    for (int i = 0, steps = Count() - N; i < steps; ++i) Undo(Bitmap, "");
}

void TcvBitmapUndoList::Redo(TcvBitmap32* Bitmap, const std::string& Hint) {
    if (!CanRedo()) return;
    // Continuing with A B L and B current, L is restored and the new live state takes index 2 and
    // becomes current, so the next undo brings it back.
    TcvBitmapUndoItem* restored = FCurrent ? Items(FCurrent->Index() + 1) : Items(0);
    const int at = restored->Index();
    TcvBitmapUndoItem* live = NewState(Bitmap, Hint.empty() ? restored->Hint() : Hint);
    live->SetIndex(at);
    FCurrent = live;
    RestoreState(Bitmap, restored);
    restored->Free();
    Trim(FMaxCount, live);
    DoChange();
    DoRedone();
}

void TcvBitmapUndoList::Clear() {
    TCollection::Clear();
    FCurrent = nullptr;
    DoChange();
}

} // namespace zf
