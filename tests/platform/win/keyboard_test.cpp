// The keyboard: key messages to the focus window with their key data, system keys with
// Alt, the key state table, translation to characters on the US layout and back.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/queue.h"
#include "tests/platform/win/input_fixture.h"

namespace {

using namespace win;
using win::headless::ksAlt;
using win::headless::ksCtrl;
using win::headless::ksShift;

using KeyboardTest = TInputFixture;

// A key state table with the given keys down (and Caps Lock toggled on when asked).
std::vector<BYTE> KeyState(int Shift, bool CapsLock = false) {
  // The table has one byte for each of the 256 virtual keys. Bit 0x80 says a key is down and bit
  // 0x01 that it is toggled on, so Caps Lock is latched here without being held, unlike the three
  // modifiers.
  std::vector<BYTE> State(256, 0);
  if (Shift & ksShift) State[VK_SHIFT] = 0x80;
  if (Shift & ksCtrl) State[VK_CONTROL] = 0x80;
  if (Shift & ksAlt) State[VK_MENU] = 0x80;
  if (CapsLock) State[VK_CAPITAL] = 0x01;
  return State;
}

// CharFromKey is called directly on tables from KeyState, so no window or queue takes part. An
// expected 0 means the key makes no character. Ctrl with a letter gives its place in the alphabet
// (C is 3, V is 22), Shift and Caps Lock together cancel out, and Alt alone leaves the letter
// while Ctrl+Alt makes nothing.
TEST(KeyTranslationTest, KeysMakeTheCharactersOfTheUSLayout) {
  struct TCase {
    WORD Key;
    int Shift;
    bool CapsLock;
    char16_t Expected;
  };
  const TCase Cases[] = {
      {'A', 0, false, u'a'},
      {'A', ksShift, false, u'A'},
      {'A', 0, true, u'A'},
      {'A', ksShift, true, u'a'},
      {'A', ksCtrl, false, 1},
      {'C', ksCtrl, false, 3},
      {'V', ksCtrl, false, 22},
      {'X', ksCtrl, false, 24},
      {'Z', ksCtrl | ksShift, false, 26},
      {'F', ksAlt, false, u'f'},
      {'F', ksCtrl | ksAlt, false, 0},
      {VK_BACK, 0, false, 8},
      {VK_TAB, 0, false, 9},
      {VK_TAB, ksShift, false, 9},
      {VK_RETURN, 0, false, 13},
      {VK_RETURN, ksCtrl, false, 10},
      {VK_ESCAPE, 0, false, 27},
      {VK_SPACE, 0, false, u' '},
      {'1', 0, false, u'1'},
      {'1', ksShift, false, u'!'},
      {'2', ksShift, false, u'@'},
      {'9', ksShift, false, u'('},
      {'0', ksShift, false, u')'},
      {'1', ksCtrl, false, 0},
      {VK_OEM_7, 0, false, u'\''},
      {VK_OEM_7, ksShift, false, u'"'},
      {VK_OEM_MINUS, ksShift, false, u'_'},
      {VK_OEM_2, ksShift, false, u'?'},
      {VK_OEM_4, ksCtrl, false, 27},
      {VK_NUMPAD0 + 5, 0, false, u'5'},
      {VK_MULTIPLY, 0, false, u'*'},
      {VK_F1, 0, false, 0},
      {VK_LEFT, 0, false, 0},
      {VK_SHIFT, ksShift, false, 0},
  };
  for (const TCase& C : Cases) {
    const std::vector<BYTE> State = KeyState(C.Shift, C.CapsLock);
    // Both sides are compared as int so that a mismatch on a control character shows as a readable
    // number.
    EXPECT_EQ(static_cast<int>(CharFromKey(C.Key, State.data())), static_cast<int>(C.Expected))
        << "key " << C.Key << " shift " << C.Shift << " caps " << C.CapsLock;
  }
}

// KeyFromChar splits a character into a key and modifiers, and CharFromKey must put the same
// character together again from the two. The loop runs over printable ASCII, 32 to 126.
TEST(KeyTranslationTest, EveryPrintableCharacterHasAKeyThatMakesItAgain) {
  for (char16_t Ch = 32; Ch < 127; ++Ch) {
    WORD Key = 0;
    // With -1 all modifier bits are set, so a call that succeeded without writing Shift would have
    // KeyState hold Shift, Ctrl and Alt together instead of passing unnoticed.
    int Shift = -1;
    ASSERT_TRUE(KeyFromChar(Ch, Key, Shift)) << static_cast<int>(Ch);
    EXPECT_EQ(CharFromKey(Key, KeyState(Shift).data()), Ch) << static_cast<int>(Ch);
  }
  struct TCase {
    char16_t Ch;
    WORD Key;
    int Shift;
  };
  // These are the exact answers where more than one would do. Both carriage return and line feed
  // give plain Return, so a line feed does not survive the round trip: plain Return makes 13, and
  // 10 needs Ctrl. Character 27 gives Escape although Ctrl with VK_OEM_4 makes it too.
  const TCase Cases[] = {{u'A', 'A', ksShift},  {u'a', 'A', 0},        {u'!', '1', ksShift},
                         {u'\r', VK_RETURN, 0}, {u'\n', VK_RETURN, 0}, {u'\t', VK_TAB, 0},
                         {u'\b', VK_BACK, 0},   {27, VK_ESCAPE, 0},    {1, 'A', ksCtrl}};
  for (const TCase& C : Cases) {
    WORD Key = 0;
    int Shift = -1;
    ASSERT_TRUE(KeyFromChar(C.Ch, Key, Shift)) << static_cast<int>(C.Ch);
    EXPECT_EQ(Key, C.Key) << static_cast<int>(C.Ch);
    EXPECT_EQ(Shift, C.Shift) << static_cast<int>(C.Ch);
  }
  WORD Key = 0;
  int Shift = 0;
  // A character the US layout cannot make is reported as a failure, so callers must check the
  // result before using Key and Shift.
  EXPECT_FALSE(KeyFromChar(u'Ж', Key, Shift));
  EXPECT_FALSE(KeyFromChar(u'é', Key, Shift));
}

// Focus is on a child, so the test also shows that the parent gets neither the key-down nor the
// character.
TEST_F(KeyboardTest, PressedKeysReachTheFocusWindowAsTheirCharacters) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Focused = Child(Top, {0, 0, 100, 20});
  SetFocus(Focused);
  struct TCase {
    WORD Key;
    int Shift;
    WPARAM Char;
  };
  const TCase Cases[] = {{'A', ksCtrl, 1},   {VK_BACK, 0, 8},     {VK_TAB, 0, 9}, {VK_RETURN, 0, 13},
                         {VK_ESCAPE, 0, 27}, {'1', ksShift, '!'}, {'Q', 0, 'q'},  {VK_RETURN, ksCtrl, 10}};
  for (const TCase& C : Cases) {
    // The record is emptied for each case, because the checks below count the messages of one
    // press.
    Seen.clear();
    H.Press(C.Key, C.Shift);
    // One character is expected even when a modifier is pressed along with the key, since Shift
    // and Ctrl make no character of their own.
    const auto Chars = Got(Focused, {WM_CHAR});
    ASSERT_EQ(Chars.size(), 1u) << C.Key;
    EXPECT_EQ(Chars[0].WParam, C.Char) << C.Key;
    EXPECT_TRUE(Got(Top, {WM_KEYDOWN, WM_CHAR}).empty());
  }
}

// The text mixes plain keys, shifted keys and a tab with a final letter that the US layout lacks,
// and the characters must come back in the same order.
TEST_F(KeyboardTest, TypedTextArrivesAsCharactersAndTextNoKeyMakesComesBare) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(Top);
  Seen.clear();
  const rtl::String Text = u"Hi, \"Ann\"!\tЖ";
  H.Type(Text);
  rtl::String Typed;
  for (const TSeen& R : Got(Top, {WM_CHAR})) Typed += static_cast<char16_t>(R.WParam);
  EXPECT_EQ(Typed, Text);
  // The Cyrillic letter came without a key behind it.
  std::size_t Keys = 0;
  // Capitals, quotes and the exclamation mark bring Shift key-downs of their own, which are left
  // out of the count by adding 0 for them and 1 for other keys. The text has 12 characters, so 11
  // key-downs must remain.
  for (const TSeen& R : Got(Top, {WM_KEYDOWN})) Keys += R.WParam != VK_SHIFT;
  EXPECT_EQ(Keys, Text.size() - 1);
}

// U+1F600 is sent as two WM_CHAR messages, 0xD83D and then 0xDE00. A handler that gets the first
// half may look ahead for the second, so both must be in the queue by then.
TEST_F(KeyboardTest, BothHalvesOfACharacterOutsideTheBasicPlaneWaitBeforeTheFirstIsHandled) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(Top);
  std::vector<char16_t> Waiting;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) {
    if (Msg != WM_CHAR || WParam != 0xD83D) return false;
    MSG Next{};
    // PM_NOREMOVE leaves the second half in the queue. Taking it out here would lose it from the
    // recorded text, which is compared in full below.
    if (PeekMessage(Next, Wnd, WM_CHAR, WM_CHAR, PM_NOREMOVE)) Waiting.push_back(static_cast<char16_t>(Next.wParam));
    return false;
  };
  Seen.clear();
  H.Type(u"a\U0001F600b");
  rtl::String Typed;
  for (const TSeen& R : Got(Top, {WM_CHAR})) Typed += static_cast<char16_t>(R.WParam);
  EXPECT_EQ(Typed, u"a\U0001F600b");
  // A single entry shows that the message waiting next was the low half and not the letter b.
  EXPECT_EQ(Waiting, std::vector<char16_t>{0xDE00});
}

TEST_F(KeyboardTest, KeysGoToTheActiveWindowWhenNothingHasFocus) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(0);
  // Clearing the focus must leave the window active, otherwise the key press below would have no
  // window to go to.
  ASSERT_EQ(GetActiveWindow(), Top);
  Seen.clear();
  H.Press('K');
  EXPECT_EQ(Messages(Top, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
}

TEST_F(KeyboardTest, KeyDataCarriesScanCodeRepeatAndUpBits) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(Top);
  Seen.clear();
  // Two key-downs without a key-up between them stand for a key held until it repeats.
  H.KeyDown('X');
  H.KeyDown('X');
  H.KeyUp('X');
  const auto Keys = Got(Top, {WM_KEYDOWN, WM_KEYUP});
  ASSERT_EQ(Keys.size(), 3u);
  // The low word is the repeat count, 1, and the scan code starts at bit 16. The scan code equals
  // the virtual key code here: X is 0x58, so Base is 0x580001. The second key-down adds the repeat
  // bit because the key was already down, and the key-up carries that bit and the up bit.
  const LPARAM Base = 1 | (LPARAM{'X'} << 16);
  EXPECT_EQ(Keys[0].LParam, Base);
  EXPECT_EQ(Keys[1].LParam, Base | KF_REPEAT_BIT);
  EXPECT_EQ(Keys[2].Msg, WM_KEYUP);
  EXPECT_EQ(Keys[2].LParam, Base | KF_REPEAT_BIT | KF_UP_BIT);
  for (const auto& K : Keys) EXPECT_EQ(K.WParam, WPARAM{'X'});
}

TEST_F(KeyboardTest, AltMakesSystemKeysUnlessCtrlIsHeldToo) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(Top);
  struct TCase {
    WORD Key;
    int Shift;
    UINT Down;
    bool AltBit;
  };
  // The message kind and the Alt bit are checked apart because they can differ. Ctrl+Alt+F is an
  // ordinary key-down with the Alt bit set, and F10 is a system key with the bit clear.
  const TCase Cases[] = {{'F', ksAlt, WM_SYSKEYDOWN, true},
                         {'F', ksAlt | ksCtrl, WM_KEYDOWN, true},
                         {'F', 0, WM_KEYDOWN, false},
                         {VK_F10, 0, WM_SYSKEYDOWN, false}};
  for (const TCase& C : Cases) {
    Seen.clear();
    H.Press(C.Key, C.Shift);
    std::vector<TSeen> Down;
    // Pressing with modifiers records their key-downs as well, so the list is narrowed to the key
    // under test.
    for (const TSeen& R : Got(Top, {WM_KEYDOWN, WM_SYSKEYDOWN}))
      if (R.WParam == C.Key) Down.push_back(R);
    ASSERT_EQ(Down.size(), 1u) << C.Key << " " << C.Shift;
    EXPECT_EQ(Down[0].Msg, C.Down) << C.Key << " " << C.Shift;
    EXPECT_EQ((Down[0].LParam & KF_ALTDOWN_BIT) != 0, C.AltBit) << C.Key << " " << C.Shift;
  }

  // Alt itself is a system key, and Alt+letter makes the letter as a system character.
  Seen.clear();
  H.Press('F', ksAlt);
  // Alt goes down before the letter, so the first system key-down is its own.
  EXPECT_EQ(Got(Top, {WM_SYSKEYDOWN})[0].WParam, WPARAM{VK_MENU});
  const auto SysChars = Got(Top, {WM_SYSCHAR});
  ASSERT_EQ(SysChars.size(), 1u);
  EXPECT_EQ(SysChars[0].WParam, WPARAM{u'f'});
}

TEST_F(KeyboardTest, KeyStateHasTheHighBitWhileDownAndTheLowBitTogglesPerPress) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(Top);
  // The state is read inside the handler because Shift is released again before Press returns.
  // GetKeyState is negative when its high bit is set, that is, while the key is down.
  std::vector<bool> ShiftDownInHandler;
  Handler = [&](HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) {
    if (Msg == WM_KEYDOWN && WParam == 'A') ShiftDownInHandler.push_back(GetKeyState(VK_SHIFT) < 0);
    return false;
  };
  H.Press('A', ksShift);
  H.Press('A');
  EXPECT_EQ(ShiftDownInHandler, (std::vector<bool>{true, false}));

  // The low bit flips on the way down, so it is already 1 while the key is held and stays 1 after
  // the release. The second press flips it back, which leaves the whole state at 0.
  H.KeyDown(VK_CAPITAL);
  EXPECT_LT(GetKeyState(VK_CAPITAL), 0);
  EXPECT_LT(GetAsyncKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  H.KeyDown(VK_CAPITAL);  // held: the repeat does not toggle
  H.KeyUp(VK_CAPITAL);
  EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  H.Press(VK_CAPITAL);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(KeyboardTest, EitherSideKeyHoldsTheCommonOne) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetFocus(Top);
  Seen.clear();
  H.KeyDown(VK_LSHIFT);
  H.KeyDown(VK_RSHIFT);
  // Right Shift is still held at this point, so the common VK_SHIFT must stay down until the
  // second release.
  H.KeyUp(VK_LSHIFT);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  H.KeyUp(VK_RSHIFT);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // Messages name the common key and not the side that was pressed.
  for (const TSeen& R : Got(Top, {WM_KEYDOWN, WM_KEYUP})) EXPECT_EQ(R.WParam, WPARAM{VK_SHIFT});

  H.KeyDown(VK_RCONTROL);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  // Right Ctrl arrives as VK_CONTROL too, and the extended bit is what tells it from the left one.
  // The last key-down in the record is the one just made.
  EXPECT_NE(Got(Top, {WM_KEYDOWN}).back().LParam & KF_EXTENDED_BIT, 0);
  H.KeyUp(VK_RCONTROL);
}

TEST_F(KeyboardTest, KeyboardStateIsReadAndWrittenWhole) {
  std::vector<BYTE> State(256, 0);
  // 0x81 is the down bit and the toggle bit together, so both halves of the state are checked with
  // one key.
  State['Q'] = 0x81;
  ASSERT_TRUE(SetKeyboardState(State.data()));
  EXPECT_LT(GetKeyState('Q'), 0);
  EXPECT_EQ(GetKeyState('Q') & 1, 1);
  // The buffer starts full of 0xFF, so a byte that GetKeyboardState did not write would differ
  // from State.
  std::vector<BYTE> Read(256, 0xFF);
  ASSERT_TRUE(GetKeyboardState(Read.data()));
  EXPECT_EQ(Read, State);
  // Mode 0 turns a key into its scan code, the same number here as in the key data of messages.
  // Mode 2 turns it into its unshifted character.
  EXPECT_EQ(MapVirtualKey('Q', 0), UINT{'Q'});
  EXPECT_EQ(MapVirtualKey('Q', 2), UINT{'Q'});
  EXPECT_EQ(MapVirtualKey(VK_OEM_2, 2), UINT{'/'});
}

TEST_F(KeyboardTest, MessageBeepIsCountedAndReachesTheBackEnd) {
  // Two calls must show as two in both counters, so none is merged or lost between the window
  // system and the back end.
  MessageBeep(0);
  MessageBeep(0);
  EXPECT_EQ(BeepCount(), 2);
  EXPECT_EQ(H.Backend().Beeps(), 2);
  EXPECT_FALSE(ImmIsIME());
}

}  // namespace
