#pragma once
// TvxImageControl holds a picture and shows a copy of it scaled to its style's "image" part; pictures can be
// dropped on it (picture files, or a bitmap or image object dragged inside the scene).

#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/scene/control.h"

namespace zf {

class TvxImage;

class TvxImageControl : public TvxControl {
    ZF_CLASS(TvxImageControl, TvxControl)
public:
    explicit TvxImageControl(TComponent* AOwner = nullptr);
    ~TvxImageControl() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    // With EnableOpenDialog, asks for a picture file to load.
    void Click() override;
    void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) override;
    void DragDrop(const TvxDragObject& Data, const TvxPoint& Point) override;
    Variant GetData() override;
    // Null empties the picture; an object copies into it; a text is a file name to load.
    void SetData(const Variant& Value) override;
    virtual void BitmapChanged();
    virtual void BitmapPaddingChanged();
    // Reads a picture file through the kit's codec; false (and the picture unchanged) when nothing was read.
    bool LoadFromFile(const std::string& FileName);

    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value) { FBitmap->Assign(Value); }
    TvxBounds* BitmapPadding() const { return FBitmapPadding; }
    void SetBitmapPadding(TvxBounds* Value) { FBitmapPadding->Assign(Value); }
    bool DisableInterpolation() const { return FDisableInterpolation; }
    void SetDisableInterpolation(bool Value);
    bool EnableOpenDialog() const { return FEnableOpenDialog; }
    void SetEnableOpenDialog(bool Value) { FEnableOpenDialog = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    TvxImage* ImagePart() const { return FImage; }

private:
    TvxBitmap* FBitmap = nullptr;        // owned
    TvxBounds* FBitmapPadding = nullptr; // owned
    bool FDisableInterpolation = true;
    bool FEnableOpenDialog = true;
    TNotifyEvent FOnChange;
    TvxImage* FImage = nullptr;
};

} // namespace zf
