#pragma once
// The direction of a gradient fill, apart from the transforms so that settings classes can name it without
// the transforms' colour alias.

#include "rtl/enum_info.h"

namespace zf {

enum TGradientDirection { gdVertical, gdHorizontal, gdRadial };
ZF_ENUM_NAMES(TGradientDirection, "gdVertical", "gdHorizontal", "gdRadial")

} // namespace zf
