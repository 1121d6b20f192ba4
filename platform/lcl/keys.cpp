#include "platform/lcl/keys.h"

#include <gdk/gdk.h>

namespace zf {

namespace {

struct KeyvalEntry {
    uint32_t Keyval;
    uint16_t Key;
};

// Keys whose virtual code is not their character.
constexpr KeyvalEntry KeyvalTable[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Clear, VK_CLEAR},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_ISO_Enter, VK_RETURN},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_ISO_Level3_Shift, VK_MENU},
    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_KP_Space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_KP_Begin, VK_CLEAR},
    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, VK_APPS},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Separator, VK_SEPARATOR},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_colon, VK_OEM_1},
    {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_plus, VK_OEM_PLUS},
    {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_less, VK_OEM_COMMA},
    {GDK_KEY_minus, VK_OEM_MINUS},
    {GDK_KEY_underscore, VK_OEM_MINUS},
    {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_greater, VK_OEM_PERIOD},
    {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_question, VK_OEM_2},
    {GDK_KEY_grave, VK_OEM_3},
    {GDK_KEY_asciitilde, VK_OEM_3},
    {GDK_KEY_bracketleft, VK_OEM_4},
    {GDK_KEY_braceleft, VK_OEM_4},
    {GDK_KEY_backslash, VK_OEM_5},
    {GDK_KEY_bar, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6},
    {GDK_KEY_braceright, VK_OEM_6},
    {GDK_KEY_apostrophe, VK_OEM_7},
    {GDK_KEY_quotedbl, VK_OEM_7},
};

} // namespace

uint16_t VirtualKeyFromKeyval(uint32_t keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<uint16_t>(VK_A + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<uint16_t>(VK_A + (keyval - GDK_KEY_A));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<uint16_t>(VK_0 + (keyval - GDK_KEY_0));
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return static_cast<uint16_t>(VK_NUMPAD0 + (keyval - GDK_KEY_KP_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return static_cast<uint16_t>(VK_F1 + (keyval - GDK_KEY_F1));
    if (keyval >= GDK_KEY_KP_F1 && keyval <= GDK_KEY_KP_F4)
        return static_cast<uint16_t>(VK_F1 + (keyval - GDK_KEY_KP_F1));
    for (const KeyvalEntry& e : KeyvalTable)
        if (e.Keyval == keyval) return e.Key;
    return 0;
}

lcl::TShiftState ShiftStateFromModifiers(uint32_t modifiers) {
    using namespace lcl;
    TShiftState s;
    if (modifiers & GDK_SHIFT_MASK) s.Include(ssShift);
    if (modifiers & GDK_CONTROL_MASK) s.Include(ssCtrl);
    if (modifiers & GDK_MOD1_MASK) s.Include(ssAlt);
    if (modifiers & GDK_BUTTON1_MASK) s.Include(ssLeft);
    if (modifiers & GDK_BUTTON2_MASK) s.Include(ssMiddle);
    if (modifiers & GDK_BUTTON3_MASK) s.Include(ssRight);
    if (modifiers & GDK_BUTTON4_MASK) s.Include(ssExtra1);
    if (modifiers & GDK_BUTTON5_MASK) s.Include(ssExtra2);
    if (modifiers & GDK_SUPER_MASK) s.Include(ssSuper);
    if (modifiers & GDK_META_MASK) s.Include(ssMeta);
    return s;
}

char32_t ControlCharFromKey(uint16_t virtualKey, lcl::TShiftState shift) {
    using namespace lcl;
    if (shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && virtualKey >= VK_A && virtualKey <= VK_Z)
        return static_cast<char32_t>(virtualKey - VK_A + 1);
    switch (virtualKey) {
    case VK_RETURN:
        return 13;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

} // namespace zf
