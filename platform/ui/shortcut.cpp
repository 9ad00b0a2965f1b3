// Shift states from key data, mouse key flags and the key state table; shortcuts as
// numbers (key | scShift | scCtrl | scAlt) and as menu text ("Ctrl+X", "Shift+Ctrl+Enter").

#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/control_types.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

// Turns key, mouse and modifier information into TShiftState sets, and converts shortcuts between
// a number and menu text. A shortcut number keeps the key code in its low byte and the modifiers
// as flag bits above it, so packing and unpacking are plain bit work. Both text directions rest on
// KeyName: one looks a name up by code, the other searches the codes for a matching name. A key
// that has no name there has no menu text and cannot be read back from text.
TShiftState KeysToShiftState(Word Keys) {
  TShiftState Result;
  if ((Keys & win::MK_SHIFT) != 0) Result.Include(ssShift);
  if ((Keys & win::MK_CONTROL) != 0) Result.Include(ssCtrl);
  if ((Keys & win::MK_LBUTTON) != 0) Result.Include(ssLeft);
  if ((Keys & win::MK_RBUTTON) != 0) Result.Include(ssRight);
  if ((Keys & win::MK_MBUTTON) != 0) Result.Include(ssMiddle);
  // The mouse key flags have no bit for Alt, so it is read from the key state, where a negative
  // result means the key is down.
  if (win::GetKeyState(win::VK_MENU) < 0) Result.Include(ssAlt);
  return Result;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState Result;
  if (win::GetKeyState(win::VK_SHIFT) < 0) Result.Include(ssShift);
  if (win::GetKeyState(win::VK_CONTROL) < 0) Result.Include(ssCtrl);
  // Alt comes from the key data's context bit, not from the key state.
  if ((KeyData & win::KF_ALTDOWN_BIT) != 0) Result.Include(ssAlt);
  return Result;
}

TShiftState KeyboardStateToShiftState() {
  win::BYTE State[256] = {};
  TShiftState Result;
  // A failed read gives the empty set, the same answer as when nothing is held.
  if (!win::GetKeyboardState(State)) return Result;
  // The high bit of an entry says the key is down; the low bit is only the toggle state, so the
  // mask leaves it out.
  if ((State[win::VK_SHIFT] & 0x80) != 0) Result.Include(ssShift);
  if ((State[win::VK_CONTROL] & 0x80) != 0) Result.Include(ssCtrl);
  if ((State[win::VK_MENU] & 0x80) != 0) Result.Include(ssAlt);
  if ((State[win::VK_LBUTTON] & 0x80) != 0) Result.Include(ssLeft);
  if ((State[win::VK_RBUTTON] & 0x80) != 0) Result.Include(ssRight);
  if ((State[win::VK_MBUTTON] & 0x80) != 0) Result.Include(ssMiddle);
  return Result;
}

TShortCut ShortCut(Word Key, TShiftState Shift) {
  // A code above 0xFF would run into the bits kept for the modifiers, so it is refused rather than
  // cut down.
  if ((Key & 0xFF00) != 0) return scNone;
  TShortCut Result = Key;
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  return Result;
}

// The reverse of ShortCut. Both outputs are overwritten, so nothing Shift held before survives.
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = TShiftState{};
  if ((ShortCut & scShift) != 0) Shift.Include(ssShift);
  if ((ShortCut & scCtrl) != 0) Shift.Include(ssCtrl);
  if ((ShortCut & scAlt) != 0) Shift.Include(ssAlt);
}

namespace {

// An empty result means the key has no name, and both callers test for it. Names must stay
// distinct, because the search in TextToShortCut stops at the lowest code that matches.
String KeyName(Word Key) {
  switch (Key) {
    case win::VK_BACK:
      return u"BkSp";
    case win::VK_TAB:
      return u"Tab";
    case win::VK_RETURN:
      return u"Enter";
    case win::VK_ESCAPE:
      return u"Esc";
    case win::VK_SPACE:
      return u"Space";
    case win::VK_PRIOR:
      return u"PgUp";
    case win::VK_NEXT:
      return u"PgDn";
    case win::VK_END:
      return u"End";
    case win::VK_HOME:
      return u"Home";
    case win::VK_LEFT:
      return u"Left";
    case win::VK_UP:
      return u"Up";
    case win::VK_RIGHT:
      return u"Right";
    case win::VK_DOWN:
      return u"Down";
    case win::VK_INSERT:
      return u"Ins";
    case win::VK_DELETE:
      return u"Del";
    case win::VK_MULTIPLY:
      return u"Num *";
    case win::VK_ADD:
      return u"Num +";
    case win::VK_SUBTRACT:
      return u"Num -";
    case win::VK_DECIMAL:
      return u"Num .";
    case win::VK_DIVIDE:
      return u"Num /";
    case win::VK_OEM_1:
      return u";";
    case win::VK_OEM_PLUS:
      return u"=";
    case win::VK_OEM_COMMA:
      return u",";
    case win::VK_OEM_MINUS:
      return u"-";
    case win::VK_OEM_PERIOD:
      return u".";
    case win::VK_OEM_2:
      return u"/";
    case win::VK_OEM_3:
      return u"`";
    case win::VK_OEM_4:
      return u"[";
    case win::VK_OEM_5:
      return u"\\";
    case win::VK_OEM_6:
      return u"]";
    case win::VK_OEM_7:
      return u"'";
    default:
      break;
  }
  // Digit and letter keys have the code of their own character, so 0x58 gives "X".
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, static_cast<char16_t>(Key));
  if (Key >= win::VK_NUMPAD0 && Key <= win::VK_NUMPAD9)
    return u"Num " + String(1, static_cast<char16_t>(u'0' + (Key - win::VK_NUMPAD0)));
  // Covers F1 to F24: F5 has code 0x74, and 0x74 - 0x70 + 1 gives 5.
  if (Key >= win::VK_F1 && Key <= win::VK_F1 + 23) return u"F" + rtl::IntToStr(Key - win::VK_F1 + 1);
  return {};
}

// Takes Prefix off the front of S when it is there (case-insensitive).
bool TakePrefix(String& S, const String& Prefix) {
  if (S.size() < Prefix.size() || !rtl::SameText(S.substr(0, Prefix.size()), Prefix)) return false;
  S.erase(0, Prefix.size());
  return true;
}

}  // namespace

String ShortCutToText(TShortCut ShortCut) {
  const String Name = KeyName(ShortCut & 0xFF);
  // Without a key name the modifiers are dropped too, so a bare "Ctrl+" is not produced.
  if (Name.empty()) return {};
  String Result;
  if ((ShortCut & scShift) != 0) Result += u"Shift+";
  if ((ShortCut & scCtrl) != 0) Result += u"Ctrl+";
  if ((ShortCut & scAlt) != 0) Result += u"Alt+";
  return Result + Name;
}

// Modifiers are taken off the front in whatever order they come, and a repeated one changes
// nothing. For "ctrl+shift+f5" the loop sets scCtrl and scShift and leaves "f5", which matches
// code 0x74; ShortCutToText writes the result back as "Shift+Ctrl+F5".
TShortCut TextToShortCut(const String& Text) {
  String S = Text;
  TShortCut Shift = 0;
  for (;;) {
    if (TakePrefix(S, u"Shift+"))
      Shift |= scShift;
    else if (TakePrefix(S, u"Ctrl+"))
      Shift |= scCtrl;
    else if (TakePrefix(S, u"Alt+"))
      Shift |= scAlt;
    else
      break;
  }
  if (S.empty()) return scNone;
  for (Word Key = 1; Key <= 0xFF; ++Key) {
    const String Name = KeyName(Key);
    if (!Name.empty() && rtl::SameText(Name, S)) return static_cast<TShortCut>(Key | Shift);
  }
  return scNone;
}

}  // namespace ui
