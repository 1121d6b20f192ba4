#pragma once
// The text styles of the set's caption box and of the composer's text layers, which share one meaning.

#include "rtl/enum_info.h"
#include "rtl/set.h"

namespace zf {

enum TvxMacFontStyleItem { mfsBold, mfsItalic, mfsUnderline, mfsStrikeout, mfsOutline };
ZF_ENUM_NAMES(TvxMacFontStyleItem, "mfsBold", "mfsItalic", "mfsUnderline", "mfsStrikeout", "mfsOutline")
using TvxMacFontStyle = Set<TvxMacFontStyleItem>;

} // namespace zf
