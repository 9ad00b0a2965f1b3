// The keyboard: the key state table kept from the keys the back end delivers, key
// messages queued to the focus window, and the US layout that turns keys into
// characters (for TranslateMessage) and characters into keys (for typing in tests).

#include <cstring>

#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"
#include "platform/win/queue.h"

namespace win {
namespace {

constexpr BYTE KeyDownBit = 0x80;
constexpr BYTE KeyToggleBit = 0x01;

// The main keyboard's punctuation keys: the character without and with Shift.
struct TPunctuationKey {
  WORD Key;
  char16_t Plain;
  char16_t Shifted;
};
constexpr TPunctuationKey PunctuationKeys[] = {
    {VK_OEM_1, u';', u':'},      {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'},
    {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},    {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},
    {VK_OEM_5, u'\\', u'|'},     {VK_OEM_6, u']', u'}'},    {VK_OEM_7, u'\'', u'"'},
};
constexpr char16_t ShiftedDigits[] = u")!@#$%^&*(";

bool IsDown(const BYTE* State, WORD Key) { return (State[Key] & KeyDownBit) != 0; }

// The generic key a left or right one stands for (VK_LSHIFT → VK_SHIFT...); 0 for others.
WORD GenericKey(WORD Key) {
  switch (Key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return 0;
  }
}

void SetKey(TInputState& In, WORD Key, bool Down) {
  if (Down) {
    if (!(In.Keys[Key] & KeyDownBit)) In.Keys[Key] ^= KeyToggleBit;
    In.Keys[Key] |= KeyDownBit;
    In.AsyncKeys[Key] |= KeyDownBit;
  } else {
    In.Keys[Key] &= static_cast<BYTE>(~KeyDownBit);
    In.AsyncKeys[Key] &= static_cast<BYTE>(~KeyDownBit);
  }
}

// The generic key follows its two sides: down while either is.
void UpdateGeneric(TInputState& In, WORD Generic, WORD Left, WORD Right) {
  const bool Down = ((In.AsyncKeys[Left] | In.AsyncKeys[Right]) & KeyDownBit) != 0;
  if (Down != IsDown(In.Keys, Generic)) SetKey(In, Generic, Down);
}

HWND KeyboardTarget(const TInputState& In) { return In.Focus != 0 ? In.Focus : In.Active; }

}  // namespace

void DeliverKey(WORD VirtualKey, bool Down) {
  TInputState& In = System().Input;
  const WORD Key = VirtualKey & 0xFF;
  const WORD Generic = GenericKey(Key);
  const WORD Reported = Generic ? Generic : Key;
  const bool WasDown = IsDown(In.Keys, Key);

  SetKey(In, Key, Down);
  if (Generic == VK_SHIFT) UpdateGeneric(In, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  if (Generic == VK_CONTROL) UpdateGeneric(In, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  if (Generic == VK_MENU) UpdateGeneric(In, VK_MENU, VK_LMENU, VK_RMENU);

  const HWND Target = KeyboardTarget(In);
  if (Target == 0) return;
  const bool Alt = IsDown(In.Keys, VK_MENU);
  const bool Ctrl = IsDown(In.Keys, VK_CONTROL);
  const bool System = (Alt && !Ctrl) || Reported == VK_MENU || Reported == VK_F10;
  const UINT Msg = Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM Data = 1 | (static_cast<LPARAM>(Reported) << 16);
  if (Key == VK_RCONTROL || Key == VK_RMENU) Data |= KF_EXTENDED_BIT;
  if (Alt) Data |= KF_ALTDOWN_BIT;
  if (WasDown) Data |= KF_REPEAT_BIT;
  if (!Down) Data |= KF_UP_BIT;
  QueueMessage(Target, Msg, Reported, Data);
}

void DeliverChar(char16_t Ch) {
  const HWND Target = KeyboardTarget(System().Input);
  if (Target != 0) QueueMessage(Target, WM_CHAR, Ch, 1);
}

std::int16_t GetKeyState(int VirtualKey) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return 0;
  const BYTE State = S->Input.Keys[VirtualKey & 0xFF];
  return static_cast<std::int16_t>(((State & KeyDownBit) ? 0x8000 : 0) | (State & KeyToggleBit));
}

std::int16_t GetAsyncKeyState(int VirtualKey) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return 0;
  return static_cast<std::int16_t>((S->Input.AsyncKeys[VirtualKey & 0xFF] & KeyDownBit) ? 0x8000 : 0);
}

bool GetKeyboardState(BYTE* State256) {
  if (!State256) return false;
  std::memcpy(State256, System().Input.Keys, 256);
  return true;
}

bool SetKeyboardState(const BYTE* State256) {
  if (!State256) return false;
  std::memcpy(System().Input.Keys, State256, 256);
  return true;
}

char16_t CharFromKey(WORD VirtualKey, const BYTE* State256) {
  static const BYTE NoKeys[256]{};
  const BYTE* State = State256 ? State256 : NoKeys;
  const WORD Key = VirtualKey & 0xFF;
  const bool Shift = IsDown(State, VK_SHIFT) || IsDown(State, VK_LSHIFT) || IsDown(State, VK_RSHIFT);
  const bool Ctrl = IsDown(State, VK_CONTROL) || IsDown(State, VK_LCONTROL) || IsDown(State, VK_RCONTROL);
  const bool Alt = IsDown(State, VK_MENU) || IsDown(State, VK_LMENU) || IsDown(State, VK_RMENU);
  const bool Caps = (State[VK_CAPITAL] & KeyToggleBit) != 0;

  // Ctrl with Alt is the right Alt of other layouts; the US layout has nothing there.
  if (Ctrl && Alt) return 0;

  if (Key >= 'A' && Key <= 'Z') {
    if (Ctrl) return static_cast<char16_t>(Key - 'A' + 1);
    return static_cast<char16_t>((Shift != Caps) ? Key : Key - 'A' + 'a');
  }
  switch (Key) {
    case VK_BACK:
      return Ctrl ? 127 : 8;
    case VK_TAB:
      return Ctrl ? 0 : 9;
    case VK_RETURN:
      return Ctrl ? 10 : 13;
    case VK_ESCAPE:
      return 27;
    case VK_SPACE:
      return u' ';
    default:
      break;
  }
  if (Key >= '0' && Key <= '9') {
    if (Ctrl) {
      // Ctrl+^ and Ctrl+@ on the digit row; only the first is a character.
      return (Shift && Key == '6') ? 30 : 0;
    }
    return Shift ? ShiftedDigits[Key - '0'] : static_cast<char16_t>(Key);
  }
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return Ctrl ? 0 : static_cast<char16_t>('0' + Key - VK_NUMPAD0);
  switch (Key) {
    case VK_MULTIPLY:
      return Ctrl ? 0 : u'*';
    case VK_ADD:
      return Ctrl ? 0 : u'+';
    case VK_SUBTRACT:
      return Ctrl ? 0 : u'-';
    case VK_DECIMAL:
      return Ctrl ? 0 : u'.';
    case VK_DIVIDE:
      return Ctrl ? 0 : u'/';
    default:
      break;
  }
  for (const TPunctuationKey& P : PunctuationKeys) {
    if (P.Key != Key) continue;
    if (Ctrl) {
      // The control characters of the bracket keys, and Ctrl+_ on the minus key.
      if (!Shift && P.Plain == u'[') return 27;
      if (!Shift && P.Plain == u'\\') return 28;
      if (!Shift && P.Plain == u']') return 29;
      if (Shift && P.Plain == u'-') return 31;
      return 0;
    }
    return Shift ? P.Shifted : P.Plain;
  }
  return 0;
}

bool KeyFromChar(char16_t Ch, WORD& VirtualKey, int& ShiftState) {
  if (Ch == u'\n') {
    VirtualKey = VK_RETURN;
    ShiftState = 0;
    return true;
  }
  if (Ch == 0 || Ch >= 0x80) return false;
  // The main keyboard first: the number pad makes only characters the main keys also
  // make, so it is left out of the search.
  BYTE State[256]{};
  for (int ShiftBit = 0; ShiftBit <= 1; ++ShiftBit) {
    State[VK_SHIFT] = ShiftBit ? KeyDownBit : 0;
    for (WORD Key = 1; Key < 256; ++Key) {
      if (Key >= VK_NUMPAD0 && Key <= VK_DIVIDE) continue;
      if (CharFromKey(Key, State) == Ch) {
        VirtualKey = Key;
        ShiftState = ShiftBit;
        return true;
      }
    }
  }
  if (Ch >= 1 && Ch <= 26) {
    VirtualKey = static_cast<WORD>('A' + Ch - 1);
    ShiftState = 2;
    return true;
  }
  return false;
}

UINT MapVirtualKey(UINT Code, UINT MapType) {
  constexpr UINT MAPVK_VK_TO_CHAR = 2;
  if (MapType == MAPVK_VK_TO_CHAR) {
    const WORD Key = Code & 0xFF;
    if (Key >= 'A' && Key <= 'Z') return Key;
    return CharFromKey(Key, nullptr);
  }
  return Code & 0xFF;
}

// A refused key beeps; without a window system there is nobody to hear it.
void MessageBeep(UINT Type) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return;
  ++S->Input.Beeps;
  if (S->Backend) S->Backend->Beep(Type);
}

int BeepCount() {
  TWindowSystem* S = SystemOrNull();
  return S ? S->Input.Beeps : 0;
}

bool ImmIsIME() { return false; }

}  // namespace win
