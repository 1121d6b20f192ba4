#pragma once
// Virtual key codes (the values of the design's key handlers) and their mapping from GDK key values.
// A control's KeyDown/KeyUp receive these codes; typed characters arrive separately (controls.h).

#include <cstdint>

#include "platform/lcl/lcl_types.h"

struct _GdkEventKey;

namespace zf {

inline constexpr uint16_t VK_BACK = 8;
inline constexpr uint16_t VK_TAB = 9;
inline constexpr uint16_t VK_CLEAR = 12;
inline constexpr uint16_t VK_RETURN = 13;
inline constexpr uint16_t VK_SHIFT = 16;
inline constexpr uint16_t VK_CONTROL = 17;
inline constexpr uint16_t VK_MENU = 18; // Alt
inline constexpr uint16_t VK_PAUSE = 19;
inline constexpr uint16_t VK_CAPITAL = 20;
inline constexpr uint16_t VK_ESCAPE = 27;
inline constexpr uint16_t VK_SPACE = 32;
inline constexpr uint16_t VK_PRIOR = 33; // Page Up
inline constexpr uint16_t VK_NEXT = 34;  // Page Down
inline constexpr uint16_t VK_END = 35;
inline constexpr uint16_t VK_HOME = 36;
inline constexpr uint16_t VK_LEFT = 37;
inline constexpr uint16_t VK_UP = 38;
inline constexpr uint16_t VK_RIGHT = 39;
inline constexpr uint16_t VK_DOWN = 40;
inline constexpr uint16_t VK_INSERT = 45;
inline constexpr uint16_t VK_DELETE = 46;
// VK_0..VK_9 are '0'..'9' (48..57), VK_A..VK_Z are 'A'..'Z' (65..90).
inline constexpr uint16_t VK_0 = 48;
inline constexpr uint16_t VK_9 = 57;
inline constexpr uint16_t VK_A = 65;
inline constexpr uint16_t VK_Z = 90;
inline constexpr uint16_t VK_LWIN = 91;
inline constexpr uint16_t VK_RWIN = 92;
inline constexpr uint16_t VK_APPS = 93; // the context-menu key
inline constexpr uint16_t VK_NUMPAD0 = 96;
inline constexpr uint16_t VK_NUMPAD9 = 105;
inline constexpr uint16_t VK_MULTIPLY = 106;
inline constexpr uint16_t VK_ADD = 107;
inline constexpr uint16_t VK_SEPARATOR = 108;
inline constexpr uint16_t VK_SUBTRACT = 109;
inline constexpr uint16_t VK_DECIMAL = 110;
inline constexpr uint16_t VK_DIVIDE = 111;
inline constexpr uint16_t VK_F1 = 112; // VK_F1..VK_F24 are 112..135
inline constexpr uint16_t VK_F12 = 123;
inline constexpr uint16_t VK_F24 = 135;
inline constexpr uint16_t VK_NUMLOCK = 144;
inline constexpr uint16_t VK_SCROLL = 145;
inline constexpr uint16_t VK_OEM_1 = 186;      // ;:
inline constexpr uint16_t VK_OEM_PLUS = 187;   // =+
inline constexpr uint16_t VK_OEM_COMMA = 188;  // ,<
inline constexpr uint16_t VK_OEM_MINUS = 189;  // -_
inline constexpr uint16_t VK_OEM_PERIOD = 190; // .>
inline constexpr uint16_t VK_OEM_2 = 191;      // /?
inline constexpr uint16_t VK_OEM_3 = 192;      // `~
inline constexpr uint16_t VK_OEM_4 = 219;      // [{
inline constexpr uint16_t VK_OEM_5 = 220;      // \|
inline constexpr uint16_t VK_OEM_6 = 221;      // ]}
inline constexpr uint16_t VK_OEM_7 = 222;      // '"

// The virtual key of a GDK key value (an X keysym); 0 for keys without one. Letters map to their capital
// (both 'a' and 'A' give VK_A); keypad keys give VK_NUMPAD0.. and VK_ADD.. whatever the Num Lock state,
// except keypad navigation keys (KP_Home, KP_Left ...) which give the navigation codes.
uint16_t VirtualKeyFromKeyval(uint32_t keyval);

// The virtual key of a key event: from the key's unshifted meaning (so Shift+1 is VK_1 and Shift+Tab is
// VK_TAB), keeping Num Lock so that the keypad gives digits or navigation as the user set it.
uint16_t KeyOfEvent(const _GdkEventKey* ev);

// The shift state of GDK modifier bits (GdkModifierType: Shift 1, Control 4, Mod1/Alt 8, Button1..5
// 256..4096, Super 1<<26, Meta 1<<28).
lcl::TShiftState ShiftStateFromModifiers(uint32_t modifiers);

// The control character a key-down gives when the input method commits nothing: Enter 13, Backspace 8, Tab 9,
// Escape 27, and Ctrl+letter 1..26 (Ctrl+C = 3). 0 when the key gives none.
char32_t ControlCharFromKey(uint16_t virtualKey, lcl::TShiftState shift);

} // namespace zf
