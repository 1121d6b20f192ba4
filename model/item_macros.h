#pragma once
// The macro expansion a picture item hands its texts to. The macro parser and the custom script objects lie
// above the picture model, so the layer that owns them installs the expander here at start-up.

#include <functional>
#include <string>

namespace zf {

class TImageItem;

// Expands mask for item with the program's options. withScriptObjects: the custom script objects are
// prepared first and handed to the parser (texts the user wrote); otherwise none. Never throws.
using TItemMacroExpander =
    std::function<std::string(TImageItem* item, const std::string& mask, bool withScriptObjects)>;
// Without an expander texts stay as they are written.
void SetItemMacroExpander(TItemMacroExpander expander);
const TItemMacroExpander& ItemMacroExpander();

} // namespace zf
