#include "platform/lcl/frames.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCustomFrame)
ZF_IMPLEMENT_CLASS(TFrame)

TCustomFrame::TCustomFrame(TComponent* AOwner) : TWinControl(AOwner) {
    // The size a new frame has on the form that takes it.
    TControl::SetBounds(0, 0, 320, 240);
}

} // namespace zf
