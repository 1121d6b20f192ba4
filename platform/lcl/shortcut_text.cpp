/*
 * Turns a packed shortcut into display text. ShortCutToText splits off the key code, has KeyName
 * look it up, and puts the modifier names in front in a fixed order. For example, 16384 + 0x43
 * gives "Ctrl+C".
 */
#include "platform/lcl/shortcut_text.h"

namespace zf {

namespace {

// Digit and letter codes equal their ASCII characters. The two ranges count from their first code:
// 0x70 is F1 and 0x87 is 23 further, F24. Codes not listed give an empty name.
std::string KeyName(uint16_t key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
    if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
    if (key >= 0x60 && key <= 0x69) return "Num " + std::to_string(key - 0x60);
    switch (key) {
    case 0x08: return "BkSp";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "PgUp";
    case 0x22: return "PgDn";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x2D: return "Ins";
    case 0x2E: return "Del";
    case 0x6A: return "Num *";
    case 0x6B: return "Num +";
    case 0x6D: return "Num -";
    case 0x6E: return "Num .";
    case 0x6F: return "Num /";
    case 0xBA: return ";";
    case 0xBB: return "=";
    case 0xBC: return ",";
    case 0xBD: return "-";
    case 0xBE: return ".";
    case 0xBF: return "/";
    case 0xC0: return "`";
    case 0xDB: return "[";
    case 0xDC: return "\\";
    case 0xDD: return "]";
    case 0xDE: return "'";
    default: return "";
    }
}

} // namespace

std::string ShortCutToText(uint16_t ShortCut) {
    std::string name = KeyName(ShortCut & 0x0FFF);
    // Modifiers alone, or with an unnamed key, yield no text instead of a dangling "Ctrl+".
    if (name.empty()) return "";
    std::string text;
    if (ShortCut & 8192) text += "Shift+";
    if (ShortCut & 16384) text += "Ctrl+";
    if (ShortCut & 32768) text += "Alt+";
    if (ShortCut & 4096) text += "Meta+";
    return text + name;
}

} // namespace zf
