#pragma once
// TvxCustomTransformation: the base of geometric picture transformations. A derived transformation maps
// the SrcRect part of a bitmap; a bitmap applying one sets SrcRect to its own bounds first.

#include "vector/core/notify_persistent.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;

class TvxCustomTransformation : public TvxNotifyPersistent {
    ZF_CLASS(TvxCustomTransformation, TvxNotifyPersistent)
public:
    // Replaces ABitmap by its transformed picture.
    virtual void ApplyToBitmap(TvxBitmap* ABitmap) = 0;

    const TvxRect& SrcRect() const { return FSrcRect; }
    // Stores the rectangle and reports the change (held back while an update is open).
    virtual void SetSrcRect(const TvxRect& Value);

private:
    TvxRect FSrcRect{0, 0, 0, 0};
};

} // namespace zf
