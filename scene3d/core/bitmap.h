#pragma once
// TdxBitmap: the 3D kit's texture image, a block of 32-bit ARGB pixels (the 2D kit's layout, rows from the top)
// with a change event and the list of canvases that keep a device texture of it. TdxFilter: the abstract
// reader and writer of pictures for such bitmaps; dxDefaultFilterClass names the one the kit uses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/persistent.h"
#include "rtl/streams.h"
#include "scene3d/core/maths.h"

namespace zf {

class TdxBitmap;

// A holder of device textures made from bitmaps (the canvas): a bitmap tells it before its pixels are
// reallocated and when it is destroyed.
class IdxBitmapHandleOwner {
public:
    virtual void DestroyBitmapHandle(TdxBitmap* ABitmap) = 0;

protected:
    ~IdxBitmapHandleOwner() = default;
};

class TdxBitmap : public TPersistent {
    ZF_CLASS(TdxBitmap, TPersistent)
public:
    // A negative side counts as 0; every pixel starts transparent black.
    explicit TdxBitmap(int AWidth = 0, int AHeight = 0);
    ~TdxBitmap() override;
    // An empty bitmap that reads a picture from the stream through dxDefaultFilterClass.
    static TdxBitmap* CreateFromStream(TStream* AStream);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // nullptr when Width x Height is 0.
    uint32_t* Bits() { return FBits.get(); }
    const uint32_t* Bits() const { return FBits.get(); }
    // Nothing for the current size; else the canvases drop their textures and the pixels are all 0.
    void SetSize(int AWidth, int AHeight);

    bool NeedUpdate() const { return FNeedUpdate; }
    void SetNeedUpdate(bool Value) { FNeedUpdate = Value; }
    // False (and nullptr) without pixels. AWrite: the caller writes, so UnlockBitmapBits reports the change.
    bool LockBitmapBits(uint32_t*& ABits, bool AWrite);
    void UnlockBitmapBits();

    // The canvases holding a texture of this bitmap.
    const std::vector<IdxBitmapHandleOwner*>& NotifyList() const { return FNotifyList; }
    void AddNotify(IdxBitmapHandleOwner* AOwner);
    void RemoveNotify(IdxBitmapHandleOwner* AOwner);

    // From a TdxBitmap or a TvxBitmap (size and pixels), from a source that hands over its image with
    // CopyImageTo; each ends with NeedUpdate and OnChange. Other sources raise EConvertError.
    void Assign(TPersistent* Source) override;
    // Makes a new size and fills the pixels from ACopy (the canvas's image), then NeedUpdate and OnChange.
    void AssignImage(int AWidth, int AHeight, const std::function<void(uint32_t*)>& ACopy);

    // The binary property "PNG": a PNG picture when any pixel is not opaque, else a JPEG at quality 100.
    void LoadBmpFromStream(TStream* AStream);
    void SaveBmpToStream(TStream* AStream);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void AssignTo(TPersistent* Dest) override;
    void DefineProperties(TFiler* Filer) override;

private:
    void Changed();
    void Reallocate(int AWidth, int AHeight);
    void NotifyDestroyHandle();

    std::unique_ptr<uint32_t[]> FBits;
    int FWidth = 0, FHeight = 0;
    bool FNeedUpdate = false;
    bool FMapWrite = false;
    std::vector<IdxBitmapHandleOwner*> FNotifyList;
    TNotifyEvent FOnChange;
};

class TdxFilter : public TPersistent {
    ZF_CLASS(TdxFilter, TPersistent)
public:
    // File masks of the readable pictures; empty here.
    virtual std::string GetFileTypes();
    // (width, height, 0) of the picture; (0, 0, 0) here.
    virtual TdxPoint GetImageSize(const std::string& AFileName);
    virtual bool LoadFromFile(const std::string& AFileName, float ARotate, TdxBitmap& ABitmap) = 0;
    virtual bool LoadThumbnailFromFile(const std::string& AFileName, float AFitWidth, float AFitHeight,
                                       bool AUseEmbedded, TdxBitmap& ABitmap) = 0;
    virtual void SaveToFile(const std::string& AFileName, TdxBitmap& ABitmap, const std::string& AParams) = 0;
    virtual bool LoadFromStream(TStream* AStream, TdxBitmap& ABitmap) = 0;
    virtual void SaveToStream(TStream* AStream, TdxBitmap& ABitmap, const std::string& AFormat,
                              const std::string& AParams) = 0;
};

// The picture filter bitmaps stream through; nullptr until a back end sets it (then bitmaps read and write
// no pictures).
extern TClass dxDefaultFilterClass;

} // namespace zf
