#pragma once
// TvxBrushBitmap: the pattern part of a brush, an owned bitmap and how it is repeated. Changes inside the
// bitmap's pixels are not reported.

#include "rtl/persistent.h"

namespace zf {

class TvxBitmap;

enum TvxWrapMode { vxWrapTile, vxWrapTileOriginal, vxWrapTileStretch };
ZF_ENUM_NAMES(TvxWrapMode, "vxWrapTile", "vxWrapTileOriginal", "vxWrapTileStretch")

class TvxBrushBitmap : public TPersistent {
    ZF_CLASS(TvxBrushBitmap, TPersistent)
public:
    // An empty 0 x 0 bitmap, tiled.
    TvxBrushBitmap();
    ~TvxBrushBitmap() override;

    TvxBitmap* Bitmap() const { return FBitmap; }
    // The owned bitmap copies value.
    void SetBitmap(TvxBitmap* value);
    TvxWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TvxWrapMode value);

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(TNotifyEvent value) { FOnChanged = std::move(value); }

    void Assign(TPersistent* source) override;

private:
    void Changed();

    TNotifyEvent FOnChanged;
    TvxBitmap* FBitmap;
    TvxWrapMode FWrapMode = vxWrapTile;
};

} // namespace zf
