#pragma once
// Installs the picture item's macro expander (model/item_macros.h): masks expanded by the picture macro
// parser, the custom script objects offered to the script host first for texts the user wrote.

namespace zf {

void InstallItemMacroExpander();
void UninstallItemMacroExpander();

} // namespace zf
