#pragma once
// TvxBitmapUndoList: successive states of one bitmap, for stepping back and forth through its edits. The
// caller hands it the bitmap before each edit (AddUndoBitmap) and the bitmap to overwrite on Undo and Redo.
// A state lives in memory or, by default, in a raw pixel file "tmp<32 hex digits>.~cva_undoitem" in the
// list's own folder (mode 0700) under the temporary folder, so no other user can read or plant one.
//
// Items up to and including ActiveItem are undo states, oldest first; the items after it are redo states.
// Undo and Redo swap states by moving items: each step writes one state and reads one.

#include <string>

#include "imaging/bitmap32.h"
#include "rtl/collection.h"

namespace zf {

class TStrings;
class TxomCriticalSection;

// StoreType values.
inline constexpr int vxUndoStoreMemory = 0;
inline constexpr int vxUndoStoreFile = 1;

class TvxBitmapUndoItem : public TCollectionItem {
    ZF_CLASS(TvxBitmapUndoItem, TCollectionItem)
public:
    // A new GUID, an empty 0 x 0 bitmap.
    explicit TvxBitmapUndoItem(TCollection* collection = nullptr);
    // Deletes the undo file (a failure is ignored) and frees the bitmap.
    ~TvxBitmapUndoItem() override;
    // Another item's title and a copy of its bitmap; the GUID and the state file stay this item's own, since
    // each item deletes its file when it goes.
    void Assign(TPersistent* Source) override;

    // 32 lower-case hexadecimal digits.
    const std::string& GUID() const { return FGUID; }
    // The state in memory mode.
    TvxBitmap* Bitmap() const { return FBitmap; }
    // Copies value (Assign).
    void SetBitmap(TvxBitmap* value);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    // The state's file in file mode; empty otherwise.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }

private:
    std::string FGUID;
    TvxBitmap* FBitmap = nullptr;
    std::string FTitle;
    std::string FFileName;
};

class TvxBitmapUndoList : public TCollection {
    ZF_CLASS(TvxBitmapUndoList, TCollection)
public:
    // Enabled, no limit, file mode in a new private folder under WindowsTempDir().
    TvxBitmapUndoList();
    // Frees the items (and their files), then removes the private folder when it is empty.
    ~TvxBitmapUndoList() override;

    virtual TvxBitmapUndoItem* Items(int index) const;
    virtual void SetItems(int index, TvxBitmapUndoItem* value);

    const std::string& Extension() const { return FExtension; }
    TvxBitmapUndoItem* ActiveItem() const { return FActiveItem; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // 0: no limit.
    int MaxUndoCount() const { return FMaxUndoCount; }
    void SetMaxUndoCount(int value) { FMaxUndoCount = value; }
    // With a trailing "/"; the setter adds a missing one.
    const std::string& StorageFolder() const { return FStorageFolder; }
    void SetStorageFolder(const std::string& value);
    // vxUndoStoreMemory or vxUndoStoreFile; any other value stores nothing.
    int StoreType() const { return FStoreType; }
    void SetStoreType(int value) { FStoreType = value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    const TNotifyEvent& OnRedo() const { return FOnRedo; }
    void SetOnRedo(TNotifyEvent value) { FOnRedo = std::move(value); }
    const TNotifyEvent& OnUndo() const { return FOnUndo; }
    void SetOnUndo(TNotifyEvent value) { FOnUndo = std::move(value); }

    // Saves Bitmap into Item: a copy in memory mode, the undo file in file mode.
    virtual void Store(TvxBitmap32* Bitmap, TvxBitmapUndoItem* Item);
    // The state of Item into Bitmap; a missing undo file leaves Bitmap unchanged.
    virtual void Restore(TvxBitmap32* Bitmap, TvxBitmapUndoItem* Item);
    // The new active item holding Bitmap's state, after dropping the redo states (DropRedo) and the oldest
    // states beyond MaxUndoCount; nullptr when not Enabled.
    using TCollection::Add;
    virtual TvxBitmapUndoItem* Add(TvxBitmap32* Bitmap, const std::string& Hint, bool DropRedo);
    virtual void LockList();
    virtual void UnLockList();
    virtual bool CanUndo();
    virtual bool CanRedo();
    // The titles of the undo states, oldest first (of every item when there is no active item).
    virtual void EnumUndoSteps(TStrings* Strings);
    // Add(Bitmap, Hint, true): call it with the bitmap as it is before an edit.
    virtual TvxBitmapUndoItem* AddUndoBitmap(TvxBitmap32* Bitmap, const std::string& Hint);
    // Saves Bitmap's state as the first redo state (titled Hint, or the restored item's title when empty)
    // and restores the active state into Bitmap.
    virtual void Undo(TvxBitmap32* Bitmap, const std::string& Hint);
    // Undo Count - Step times.
    virtual void UndoToStep(TvxBitmap32* Bitmap, int Step);
    // Saves Bitmap's state as the new active item and restores the first redo state into Bitmap.
    virtual void Redo(TvxBitmap32* Bitmap, const std::string& Hint);

    // Frees every item and its file, then DoChange.
    void Reset();
    std::string UndoHint();
    std::string RedoHint();

protected:
    virtual void DoUndo();
    virtual void DoRedo();
    virtual void DoChange();
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    // Add for Undo and Redo: keep1 is the state they restore and free afterwards, keep2 the one they make
    // active. Trimming to MaxUndoCount counts keep1 as gone already and stops before keep1 and keep2.
    TvxBitmapUndoItem* AddKeeping(TvxBitmap32* Bitmap, const std::string& Hint, bool DropRedo,
                                  TvxBitmapUndoItem* keep1, TvxBitmapUndoItem* keep2);
    std::string UndoFileName(const TvxBitmapUndoItem* Item) const;

    std::string FExtension = ".~cva_undoitem";
    TxomCriticalSection* FLock = nullptr;
    TvxBitmapUndoItem* FActiveItem = nullptr;
    TNotifyEvent FOnChange;
    bool FEnabled = true;
    int FMaxUndoCount = 0;
    std::string FStorageFolder;
    int FStoreType = vxUndoStoreFile;
    TNotifyEvent FOnRedo;
    TNotifyEvent FOnUndo;
    // The folder this list made for itself, removed with the list.
    std::string FPrivateFolder;
};

} // namespace zf
