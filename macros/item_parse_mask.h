#pragma once
// The expansion of a file-name or text mask for one picture, as renaming, copying, captions and scripts use
// it: the picture macro parser with the rename rule's numbering and letter case, and "%code" blocks expanded
// first with every value made safe inside script strings.
//
// It lives beside the parser rather than on the picture item: the parser is built on the item, so the item
// cannot reach back to it.

#include <string>

#include "xmp/params/macro_values.h"

namespace zf {

class TcvElement;
class TImageItem;
class TRenameSettings;
class TStrings;

// Expands Mask for Item into Result. OnValue filters each expanded value, Hook is handed to the parser
// unchanged (both may be empty); CustomScriptObjects, Cache (remembered "%user:" answers) and RenameSets
// (numbering and case; default settings when none) may be none; ExtraValues' properties (such as
// "PreviewParsing") join the parser's values. Never throws: an error's message becomes Result. A text without
// "%" and "#system:" comes back as it is.
void ParseMask(TImageItem* Item, const std::string& Mask, TObject* Options, std::string& Result,
               const TMacroParseHook& OnValue = nullptr, const TMacroParseHook& Hook = nullptr,
               TObject* CustomScriptObjects = nullptr, TStrings* Cache = nullptr,
               TRenameSettings* RenameSets = nullptr, TcvElement* ExtraValues = nullptr);

// The counter a mask's "%ImageNumber" shows for Item under the rename settings (see ParseMask).
std::string MaskCounter(TImageItem* Item, const TRenameSettings& RenameSets);

} // namespace zf
