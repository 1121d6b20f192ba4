#pragma once
// What a control paints on its own canvas, without a window: its local coordinates are the pixels.

#include "rtl/object.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/scene/object.h"

namespace zf::testkit {

inline Owned<TvxBitmap> ControlShot(TvxVisualObject* Control) {
    auto shot = MakeOwned<TvxBitmap>(int(Control->Width()), int(Control->Height()));
    TvxCanvas* canvas = shot->Canvas();
    canvas->BeginScene();
    Control->SetTempCanvas(canvas);
    Control->Paint();
    Control->SetTempCanvas(nullptr);
    canvas->EndScene();
    return shot;
}

} // namespace zf::testkit
