#pragma once
// Shortcuts: a virtual key code (low 12 bits) with 8192 Shift, 16384 Ctrl, 32768 Alt and 4096 Meta.

#include <cstdint>
#include <string>

namespace zf {

// "Shift+Ctrl+Alt+Meta+" (those held) and the key's name: letters and digits as they are, "F1".."F24",
// "BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
// "Ins", "Del", keypad "Num 0".."Num 9" and "Num *", "Num +", "Num -", "Num .", "Num /", the punctuation keys
// as their character; "" for no key.
std::string ShortCutToText(uint16_t ShortCut);

} // namespace zf
