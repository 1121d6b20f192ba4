#pragma once
// Kit bitmaps from the program's PNG resources.

#include <string>

#include "rtl/object.h"

namespace zf {

class TvxBitmap;

// A new bitmap of BitmapClass (TvxBitmap when none) holding the PNG resource of that name; left empty when
// there is no such resource. The caller owns it.
TvxBitmap* vxBitmapFromResource(const std::string& Name, TClass BitmapClass = nullptr);

} // namespace zf
