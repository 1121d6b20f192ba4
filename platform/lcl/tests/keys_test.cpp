/*
 * Checks the lookups between GDK's keyboard and cursor world and the control library's own codes.
 * A key press is covered in three separate steps: the keyval becomes a virtual key, the modifier
 * bits become a shift state, and those two together may give a control character. Cursor numbers
 * are then looked up as theme names. The functions are called directly with constants, so no
 * window is needed.
 */
#include "platform/lcl/keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/lcl/cursors.h"

namespace zf {
namespace {

using namespace lcl;

// One row of the table: a GDK keyval and the virtual key it must give, or 0 where there is none.
struct KeyCase {
    uint32_t Keyval;
    uint16_t Key;
};

// Several keyvals may share a key: both cases of a letter, the keypad's Home and the main one, and
// ISO_Left_Tab, which X sends for Shift+Tab. The literal 67 for c is the character code of a
// capital C.
TEST(LclKeys, KeyvalsMapToTheVirtualKeysTheHandlersExpect) {
    const KeyCase cases[] = {
        {GDK_KEY_Left, VK_LEFT},
        {GDK_KEY_Right, VK_RIGHT},
        {GDK_KEY_Up, VK_UP},
        {GDK_KEY_Down, VK_DOWN},
        {GDK_KEY_Tab, VK_TAB},
        {GDK_KEY_ISO_Left_Tab, VK_TAB},
        {GDK_KEY_Return, VK_RETURN},
        {GDK_KEY_KP_Enter, VK_RETURN},
        {GDK_KEY_Escape, VK_ESCAPE},
        {GDK_KEY_Delete, VK_DELETE},
        {GDK_KEY_Home, VK_HOME},
        {GDK_KEY_End, VK_END},
        {GDK_KEY_Page_Up, VK_PRIOR},
        {GDK_KEY_Page_Down, VK_NEXT},
        {GDK_KEY_BackSpace, VK_BACK},
        {GDK_KEY_F1, VK_F1},
        {GDK_KEY_F12, VK_F12},
        {GDK_KEY_F24, VK_F24},
        {GDK_KEY_a, VK_A},
        {GDK_KEY_A, VK_A},
        {GDK_KEY_z, VK_Z},
        {GDK_KEY_c, 67},
        {GDK_KEY_0, VK_0},
        {GDK_KEY_9, VK_9},
        {GDK_KEY_KP_0, VK_NUMPAD0},
        {GDK_KEY_KP_9, VK_NUMPAD9},
        {GDK_KEY_KP_Add, VK_ADD},
        {GDK_KEY_KP_Subtract, VK_SUBTRACT},
        {GDK_KEY_KP_Home, VK_HOME},
        {GDK_KEY_KP_Left, VK_LEFT},
        {GDK_KEY_Shift_L, VK_SHIFT},
        {GDK_KEY_Control_R, VK_CONTROL},
        {GDK_KEY_Alt_L, VK_MENU},
        {GDK_KEY_Menu, VK_APPS},
        {GDK_KEY_space, VK_SPACE},
        {GDK_KEY_minus, VK_OEM_MINUS},
        {GDK_KEY_eacute, 0},
        {GDK_KEY_dead_acute, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromKeyval(c.Keyval), c.Key) << std::hex << c.Keyval;
}

TEST(LclKeys, ModifierBitsGiveTheShiftState) {
    // GdkModifierType: Shift 1, Control 4, Mod1 8, Button1 256, Button2 512, Button3 1024.
    EXPECT_EQ(ShiftStateFromModifiers(0), TShiftState{});
    EXPECT_EQ(ShiftStateFromModifiers(1 | 4 | 8), (TShiftState{ssShift, ssCtrl, ssAlt}));
    // X numbers the middle button 2 and the right one 3, hence this order.
    EXPECT_EQ(ShiftStateFromModifiers(256 | 512 | 1024), (TShiftState{ssLeft, ssMiddle, ssRight}));
    // Caps Lock (2) and Num Lock (Mod2, 16) are not shift keys.
    EXPECT_EQ(ShiftStateFromModifiers(2 | 16), TShiftState{});
}

TEST(LclKeys, KeysWithoutTextGiveTheirControlCharacters) {
    EXPECT_EQ(ControlCharFromKey(VK_RETURN, {}), U'\r');
    EXPECT_EQ(ControlCharFromKey(VK_BACK, {}), U'\b');
    EXPECT_EQ(ControlCharFromKey(VK_TAB, {ssShift}), U'\t');
    EXPECT_EQ(ControlCharFromKey(VK_ESCAPE, {}), char32_t(27));
    // A letter's control character is its place in the alphabet: VK_A + 2 is C and gives 3, VK_A +
    // 25 is Z and gives 26. Shift makes no difference.
    EXPECT_EQ(ControlCharFromKey(VK_A + 2, {ssCtrl}), char32_t(3)); // Ctrl+C
    EXPECT_EQ(ControlCharFromKey(VK_A + 25, {ssCtrl, ssShift}), char32_t(26));
    // AltGr arrives as Ctrl+Alt on some keyboards: no control character then.
    EXPECT_EQ(ControlCharFromKey(VK_A + 2, {ssCtrl, ssAlt}), char32_t(0));
    EXPECT_EQ(ControlCharFromKey(VK_A + 2, {}), char32_t(0));
    EXPECT_EQ(ControlCharFromKey(VK_LEFT, {}), char32_t(0));
}

TEST(LclCursors, CursorsHaveThemedNames) {
    EXPECT_EQ(CursorName(crDefault), nullptr);
    EXPECT_STREQ(CursorName(crHandPoint), "pointer");
    EXPECT_STREQ(CursorName(crSizeNWSE), "nwse-resize");
    EXPECT_STREQ(CursorName(crIBeam), "text");
    EXPECT_STREQ(CursorName(crNone), "none");
    // An unknown number gives null, just as crDefault does, so callers have to be ready for null.
    EXPECT_EQ(CursorName(-200), nullptr);
    for (TCursor c :
         {crArrow, crCross, crSize, crSizeNESW, crSizeNS, crSizeWE, crUpArrow, crHourGlass, crDrag, crNoDrop,
          crHSplit, crVSplit, crMultiDrag, crSQLWait, crNo, crAppStart, crHelp, crSizeAll})
        EXPECT_NE(CursorName(c), nullptr) << c;
}

} // namespace
} // namespace zf
