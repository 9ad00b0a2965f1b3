// GDK key values to the classic virtual keys of the US layout. A shifted symbol names
// the key it is on ('!' is the key of '1'), so presses and releases agree whatever the
// shift state when the key comes up.

#include <gdk/gdkkeysyms.h>

#include "platform/win/gtk/gtk_internal.h"
#include "platform/win/keys.h"

namespace win::gtk {

namespace {

// Turns a GDK key value into a virtual key in two stages: keys whose values run in unbroken order
// are computed by offset, and the rest are looked up in a table of pairs. The result depends on
// the key value alone, with no modifier state and nothing remembered between calls. Several key
// values may share one virtual key, so the translation can't be reversed.
struct TKeyPair {
  guint Keyval;
  // A VK_ constant, or for the digit keys the character itself, since their virtual keys equal '0'
  // to '9'.
  WORD Key;
};

// Holds only what the range tests in VirtualKeyFromKeyval don't cover; an entry inside one of
// those ranges would never be reached. Keep each key value to one entry, because the first match
// wins. Shift+Tab arrives as ISO_Left_Tab and AltGr as ISO_Level3_Shift, hence their rows.
constexpr TKeyPair kKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Clear, VK_CLEAR},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Prior, VK_PRIOR},
    {GDK_KEY_Next, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Select, VK_SELECT},
    {GDK_KEY_Print, VK_SNAPSHOT},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_Help, VK_HELP},
    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, VK_APPS},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_Shift_L, VK_LSHIFT},
    {GDK_KEY_Shift_R, VK_RSHIFT},
    {GDK_KEY_Control_L, VK_LCONTROL},
    {GDK_KEY_Control_R, VK_RCONTROL},
    {GDK_KEY_Alt_L, VK_LMENU},
    {GDK_KEY_Meta_L, VK_LMENU},
    {GDK_KEY_Alt_R, VK_RMENU},
    {GDK_KEY_Meta_R, VK_RMENU},
    {GDK_KEY_ISO_Level3_Shift, VK_RMENU},
    // The keypad: digits with Num Lock on, the editing keys it doubles as without.
    {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Separator, VK_SEPARATOR},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_KP_Space, VK_SPACE},
    {GDK_KEY_KP_Tab, VK_TAB},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_KP_Prior, VK_PRIOR},
    {GDK_KEY_KP_Next, VK_NEXT},
    {GDK_KEY_KP_Begin, VK_CLEAR},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_KP_Equal, VK_OEM_PLUS},
    // US punctuation, plain and shifted.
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
    // Shifted digits.
    {GDK_KEY_parenright, '0'},
    {GDK_KEY_exclam, '1'},
    {GDK_KEY_at, '2'},
    {GDK_KEY_numbersign, '3'},
    {GDK_KEY_dollar, '4'},
    {GDK_KEY_percent, '5'},
    {GDK_KEY_asciicircum, '6'},
    {GDK_KEY_ampersand, '7'},
    {GDK_KEY_asterisk, '8'},
    {GDK_KEY_parenleft, '9'},
};

}  // namespace

WORD VirtualKeyFromKeyval(guint Keyval) {
  // Letter keys use the capital's code in either case: GDK_KEY_c is 2 past GDK_KEY_a, giving 'A' +
  // 2 = 'C'. The lower bound is tested first, so the unsigned subtraction can't wrap.
  if (Keyval >= GDK_KEY_a && Keyval <= GDK_KEY_z) return static_cast<WORD>('A' + (Keyval - GDK_KEY_a));
  if (Keyval >= GDK_KEY_A && Keyval <= GDK_KEY_Z) return static_cast<WORD>('A' + (Keyval - GDK_KEY_A));
  if (Keyval >= GDK_KEY_0 && Keyval <= GDK_KEY_9) return static_cast<WORD>('0' + (Keyval - GDK_KEY_0));
  // Both sides number F1 to F24 consecutively, so F5 gives VK_F1 + 4. F25 and above fall through
  // to 0.
  if (Keyval >= GDK_KEY_F1 && Keyval <= GDK_KEY_F24) return static_cast<WORD>(VK_F1 + (Keyval - GDK_KEY_F1));
  // Keypad digits stay distinct from the top row: KP_7 gives VK_NUMPAD0 + 7, not '7'. Without Num
  // Lock the same key arrives as KP_Home and is found in the table.
  if (Keyval >= GDK_KEY_KP_0 && Keyval <= GDK_KEY_KP_9) return static_cast<WORD>(VK_NUMPAD0 + (Keyval - GDK_KEY_KP_0));
  for (const TKeyPair& pair : kKeys)
    if (pair.Keyval == Keyval) return pair.Key;
  // Reached by values such as GDK_KEY_eacute, which is in no range and no table row.
  return 0;
}

}  // namespace win::gtk
