#pragma once
// TcvBitmapUndoList: earlier states of one live layout bitmap, for undo and redo. A state lives in memory (a
// copy) or, by default, in a file (".~cva_undoitem", the uncompressed pixel stream) in the list's private
// temporary folder. Undo and redo swap the live picture with one stored state, so the list keeps one state
// per step and never grows during them.

#include <mutex>
#include <string>

#include "layout/bitmap/layout_bitmap.h"
#include "rtl/collection.h"

namespace zf {

class TStrings;

class TcvBitmapUndoItem : public TCollectionItem {
    ZF_CLASS(TcvBitmapUndoItem, TCollectionItem)
public:
    explicit TcvBitmapUndoItem(TCollection* collection = nullptr);
    // Deletes the state file (a failure is ignored).
    ~TcvBitmapUndoItem() override;

    // 32 lower-case hexadecimal digits.
    const std::string& Id() const { return FId; }
    TcvBitmap32* Bitmap() const { return FBitmap.get(); }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }

private:
    std::string FId;
    Owned<TcvBitmap32> FBitmap;
    std::string FHint;
    std::string FFileName;
};

enum : uint8_t { cvUndoStoreMemory = 0, cvUndoStoreFile = 1 };

class TcvBitmapUndoList : public TCollection {
    ZF_CLASS(TcvBitmapUndoList, TCollection)
public:
    TcvBitmapUndoList();
    // Frees the items with their files, then the private folder when it is empty.
    ~TcvBitmapUndoList() override;

    TcvBitmapUndoItem* Items(int index) const;
    const std::string& Extension() const { return FExtension; }
    TcvBitmapUndoItem* Current() const { return FCurrent; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    // 0: no limit.
    int MaxCount() const { return FMaxCount; }
    void SetMaxCount(int Value) { FMaxCount = Value; }
    const std::string& StorageFolder() const { return FStorageFolder; }
    // Kept with a trailing "/".
    void SetStorageFolder(const std::string& Folder);
    // cvUndoStoreMemory or cvUndoStoreFile; any other value stores and restores nothing.
    uint8_t StorageMode() const { return FStorageMode; }
    void SetStorageMode(uint8_t Value) { FStorageMode = Value; }
    TNotifyEvent OnChange;
    TNotifyEvent OnRedo;
    TNotifyEvent OnUndo;

    virtual void DoUndone();
    virtual void DoRedone();
    virtual void DoChange();
    virtual void StoreState(TcvBitmap32* Bitmap, TcvBitmapUndoItem* Item);
    // A missing state file leaves Bitmap as it is.
    virtual void RestoreState(TcvBitmap32* Bitmap, TcvBitmapUndoItem* Item);
    // Stores Bitmap in a new last item that becomes Current (nil when not Enabled); DropRedo first frees the
    // items after Current; with MaxCount the oldest go so that MaxCount remain.
    virtual TcvBitmapUndoItem* AddState(TcvBitmap32* Bitmap, const std::string& Hint, bool DropRedo);
    // For callers that share the list between threads; the list's operations never take it.
    virtual void Lock() { FLock.lock(); }
    virtual void Unlock() { FLock.unlock(); }
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    // The hints of the items up to Current (all when Current is nil).
    virtual void GetHints(TStrings* List) const;
    using TCollection::Add;
    virtual TcvBitmapUndoItem* Add(TcvBitmap32* Bitmap, const std::string& Hint);
    // Swap the live picture with the state before (Undo) or after (Redo) Current. The limit is applied
    // after the state is restored and never to the items just swapped.
    virtual void Undo(TcvBitmap32* Bitmap, const std::string& Hint = "");
    virtual void UndoSteps(TcvBitmap32* Bitmap, int N);
    virtual void Redo(TcvBitmap32* Bitmap, const std::string& Hint = "");
    // Frees every item with its file; Current nil; DoChange.
    void Clear() override;

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TcvBitmapUndoItem* NewState(TcvBitmap32* Bitmap, const std::string& Hint);
    // Frees the oldest items beyond MaxCount, sparing Keep.
    void Trim(int Room, TcvBitmapUndoItem* Keep);

    std::string FExtension = ".~cva_undoitem";
    std::recursive_mutex FLock;
    TcvBitmapUndoItem* FCurrent = nullptr;
    bool FEnabled = true;
    int FMaxCount = 0;
    std::string FPrivateFolder;
    std::string FStorageFolder;
    uint8_t FStorageMode = cvUndoStoreFile;
};

} // namespace zf
