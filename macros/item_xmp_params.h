#pragma once
// Macro expansion for one picture in the texts a packet and an image-details template carry, and in a text
// of the user's.
//
// These sit beside ParseMask rather than on the picture item or the template: the expander is built on the
// item, so model/ cannot reach it.

#include <string>

namespace zf {

class TImageDetail;
class TImageItem;
class TObject;
class TRenameSettings;
class TStrings;
class TXMP;

// Expands, for Item, the macros in the text values of every parameter of Xmp (custom parameters, array
// content and sub-parameters included). A packet's values come from a picture's file, so they are data: a
// "%code" ... "%/code" block and an "%exiftool:" macro in them stay as written and nothing they hold runs.
// Result is emptied and stays empty; nothing happens without a packet.
void ParseXMPParams(TImageItem* Item, TXMP* Xmp, TObject* Options, std::string& Result,
                    TObject* CustomScriptObjects = nullptr, TStrings* Cache = nullptr);

// Expands a text the user wrote for Item with the program's options, a fresh cache and default rename
// settings; a text without macros comes back as it is.
void ParseMacros(TImageItem* Item, const std::string& Text, TObject* Ignored, std::string& Result);

// Gives TImageDetail::SaveToXMP its expansion: the macros of every non-group value of the packet, expanded
// against the picture in one pass with the given context. Installed by the macro unit's start.
void InstallXMPTemplateExpander();

} // namespace zf
