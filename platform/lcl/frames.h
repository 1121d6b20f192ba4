#pragma once
// TFrame: a container of controls built once and placed on forms (or on other frames) as a part of them; a
// dialog that stacks its pages shows one frame inside another.

#include "platform/lcl/controls.h"

namespace zf {

class TCustomFrame : public TWinControl {
    ZF_CLASS(TCustomFrame, TWinControl)
public:
    explicit TCustomFrame(TComponent* AOwner = nullptr);
};

class TFrame : public TCustomFrame {
    ZF_CLASS(TFrame, TCustomFrame)
public:
    explicit TFrame(TComponent* AOwner = nullptr) : TCustomFrame(AOwner) {}
};

} // namespace zf
