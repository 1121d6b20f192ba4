#pragma once
// TvxImageListBox: a list box of pictures. Files are not read when added: an item starts one loading thread
// (TvxImageThread) the first time its style is applied, that is, when it is about to be painted, and the
// thread hands the bitmap to the main thread. Freeing an item or the list while a thread still loads is
// safe: the thread holds a revocable link to its image, cut on the main thread when the image goes.

#include <atomic>
#include <memory>
#include <string>

#include "rtl/thread.h"
#include "vector/controls/list_box.h"

namespace zf {

class TvxBitmap;
class TvxImage;

// The loading thread's way to its image: cleared on the main thread when the image is freed, read there by
// the hand-over.
struct TvxImageLink {
    TvxImage* Image = nullptr;
};

class TvxImageListBoxItem : public TvxListBoxItem {
    ZF_CLASS(TvxImageListBoxItem, TvxListBoxItem)
public:
    explicit TvxImageListBoxItem(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
    // The "text" part of the applied style.
    TvxObject* TextObject();
};

class TvxImageListBox : public TvxListBox {
    ZF_CLASS(TvxImageListBox, TvxListBox)
public:
    explicit TvxImageListBox(TComponent* AOwner = nullptr);
    void Clear() override;
    void BeginAutoDrag() override;

    // Adds a picture file whose loading waits until the item is painted; unknown extensions are skipped.
    void AddFile(const std::string& FileName);
    // Every file of the folder, in the order the file system lists them.
    void AddFolder(const std::string& Path);
    // A picture from a bitmap the caller keeps.
    void AddBitmap(const std::string& FileName, TvxBitmap* Bitmap);
    TvxImage* Images(int Index);
    std::string SelectedFileName();
    TvxImage* SelectedImage();

    bool ShowFileName() const { return FShowFileName; }
    void SetShowFileName(bool Value) { FShowFileName = Value; }
    bool UseThumbnails() const { return FUseThumbnails; }
    void SetUseThumbnails(bool Value) { FUseThumbnails = Value; }
    float ImageItemHeight() const { return FImageItemHeight; }
    void SetImageItemHeight(float Value);

protected:
    TvxImageListBoxItem* MakeItem(const std::string& FileName);
    void StartLoad(TvxImageListBoxItem* Item);

    bool FShowFileName = false;
    bool FUseThumbnails = true;
    float FImageItemHeight = 100;
};

class TvxHorzImageListBox : public TvxImageListBox {
    ZF_CLASS(TvxHorzImageListBox, TvxImageListBox)
public:
    explicit TvxHorzImageListBox(TComponent* AOwner = nullptr);
};

class TvxHudImageListBox : public TvxImageListBox {
    ZF_CLASS(TvxHudImageListBox, TvxImageListBox)
public:
    explicit TvxHudImageListBox(TComponent* AOwner = nullptr);
};

class TvxHudHorzImageListBox : public TvxHorzImageListBox {
    ZF_CLASS(TvxHudHorzImageListBox, TvxHorzImageListBox)
public:
    explicit TvxHudHorzImageListBox(TComponent* AOwner = nullptr);
};

class TvxImageThread : public TThread {
    ZF_CLASS(TvxImageThread, TThread)
public:
    // Suspended, idle, freeing itself; the caller starts it. The image's size is read here, on the main
    // thread, so the worker never touches the image.
    TvxImageThread(TvxImage* AImage, bool AUseThumbnail, const std::string& AFileName);
    ~TvxImageThread() override;
    // Threads made and not yet freed, across the program.
    static int Alive() { return FAlive.load(); }
    // Threads started since the program began.
    static int Started() { return FStarted.load(); }

protected:
    void Execute() override;

private:
    std::shared_ptr<TvxImageLink> FLink;
    TvxBitmap* FBitmap = nullptr; // owned until the hand-over
    std::string FFileName;
    bool FUseThumbnail = true;
    float FWidth = 0, FHeight = 0;
    static inline std::atomic<int> FAlive{0};
    static inline std::atomic<int> FStarted{0};
};

} // namespace zf
