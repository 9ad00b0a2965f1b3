// The key pipeline: key events that zero the key stop the default handling, dialog keys
// the control does not want go up (CM_CHILDKEY, then CM_DIALOGKEY), characters the
// control does not want become CM_DIALOGCHAR, a KeyPreview form hears keys first; shift
// states and shortcut text.

#include "platform/win/keys.h"

#include <string>
#include <vector>

#include "platform/win/input.h"
#include "tests/platform/ui/control_fixture.h"

namespace control_test {
namespace {

using namespace ui;

// Records the key messages that reach the default handling, and the keys its events see.
class TKeyBox : public TBox {
 public:
  using TBox::TBox;
  // Notes the message before passing it on. Whatever an event zeroed or a parent took does not get
  // here, so a missing entry is as telling as a present one.
  void DefaultHandler(TMessage& Message) override {
    if (Message.Msg == win::WM_KEYDOWN) Seen.push_back("default key " + std::to_string(Message.WParam));
    if (Message.Msg == win::WM_CHAR) Seen.push_back("default char " + std::to_string(Message.WParam));
    TBox::DefaultHandler(Message);
  }
  // A key CM_WANTSPECIALKEY claims, 0 for none.
  Word WantSpecial = 0;
  // A key CM_CHILDKEY eats, 0 for none.
  Word EatChildKey = 0;
  // A character CM_DIALOGCHAR takes as this control's accelerator, 0 for none.
  char16_t Accelerator = 0;
  // One log for events, default handling and claimed messages, so the expectations can check their
  // order too.
  std::vector<std::string> Seen;

 protected:
  // A claimed message is answered with 1 and goes no further; all others take the usual way
  // through TBox. The test against 0 keeps an unset field from matching a message whose WParam is
  // 0. Claiming a special key leaves no entry in Seen, while the other two claims do.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == win::CM_WANTSPECIALKEY && WantSpecial != 0 && Message.WParam == WantSpecial) {
      Message.Result = 1;
      return;
    }
    if (Message.Msg == win::CM_CHILDKEY && EatChildKey != 0 && Message.WParam == EatChildKey) {
      Seen.push_back("child key " + std::to_string(Message.WParam));
      Message.Result = 1;
      return;
    }
    if (Message.Msg == win::CM_DIALOGCHAR && Accelerator != 0 && Message.WParam == Accelerator) {
      Seen.push_back("accelerator");
      Message.Result = 1;
      return;
    }
    TBox::Dispatch(Message);
  }
};

class TKeys : public TControlTest {
 protected:
  TKeys() {
    // The application's loop gives key messages to the focused control first.
    Application()->Handle();
  }
  // Logs the events next to the default handling, with keys and characters as numbers: the A key
  // is "down 65" and its character "press 97". It takes over both events, so a test with handlers
  // of its own does not call it.
  void Watch(TKeyBox* Box) {
    Box->SetOnKeyDown([Box](TObject*, Word& Key, TShiftState) { Box->Seen.push_back("down " + std::to_string(Key)); });
    Box->SetOnKeyPress([Box](TObject*, char16_t& Key) { Box->Seen.push_back("press " + std::to_string(Key)); });
  }
};

TEST_F(TKeys, AZeroedKeyNeverReachesTheDefaultHandling) {
  auto* host = MakeHost();
  auto* box = Make<TKeyBox>(host, 0, 0, 50, 50);
  // Key is passed by reference: zeroing it ends the handling of that key, and another value is
  // what the default handling then sees.
  box->SetOnKeyDown([](TObject*, Word& Key, TShiftState) {
    if (Key == 'A') Key = 0;
    if (Key == 'B') Key = 'C';
  });
  box->SetOnKeyPress([](TObject*, char16_t& Key) {
    if (Key == u'b') Key = 0;
  });
  box->SetFocus();
  H.Press('A');
  H.Press('B');
  // The characters were made from the keys as the user pressed them, before the events
  // changed anything: 'a' comes through, 'b' is zeroed by OnKeyPress. 'B' reached the
  // default as 'C'.
  EXPECT_EQ(box->Seen, (std::vector<std::string>{"default char 97", "default key 67"}));
}

TEST_F(TKeys, DialogKeysGoUpUnlessTheControlWantsThem) {
  struct TCase {
    Word Key;
    win::LRESULT DlgCode;
    Word WantSpecial;
    bool ReachesControl;
  };
  // A control can claim a key in two ways: by the matching DLGC_ flag in its dialog code, or by
  // answering CM_WANTSPECIALKEY as the Escape case does. A flag claims its own keys only, so
  // Return still goes up when just arrows and Tab are wanted.
  const std::vector<TCase> cases = {
      {win::VK_TAB, 0, 0, false},
      {win::VK_TAB, win::DLGC_WANTTAB, 0, true},
      {win::VK_DOWN, 0, 0, false},
      {win::VK_DOWN, win::DLGC_WANTARROWS, 0, true},
      {win::VK_RETURN, 0, 0, false},
      {win::VK_RETURN, win::DLGC_WANTALLKEYS, 0, true},
      {win::VK_ESCAPE, 0, win::VK_ESCAPE, true},
      {win::VK_RETURN, win::DLGC_WANTARROWS | win::DLGC_WANTTAB, 0, false},
      // Other keys are no dialog keys.
      {win::VK_F2, 0, 0, true},
  };
  // A new host for each case, so that no events are carried over from the one before.
  for (const TCase& c : cases) {
    auto* host = MakeHost();
    auto* box = Make<TKeyBox>(host, 0, 0, 50, 50);
    box->DlgCode = c.DlgCode;
    box->WantSpecial = c.WantSpecial;
    Watch(box);
    box->SetFocus();
    H.Press(c.Key);
    const std::string down = "down " + std::to_string(c.Key);
    // The key has to be the very first thing the box hears.
    const bool reached = !box->Seen.empty() && box->Seen.front() == down;
    EXPECT_EQ(reached, c.ReachesControl) << "key " << c.Key << " code " << c.DlgCode;
    std::vector<std::string> dialogKeys;
    // The host logs other events too, so only entries that begin with "dialog key" are kept.
    for (const std::string& e : host->Events)
      if (e.rfind("dialog key", 0) == 0) dialogKeys.push_back(e);
    // A key goes one way or the other: what reaches the control leaves no dialog key at the host,
    // and what does not leaves exactly one.
    const std::vector<std::string> expected =
        c.ReachesControl ? std::vector<std::string>{} : std::vector<std::string>{"dialog key " + std::to_string(c.Key)};
    EXPECT_EQ(dialogKeys, expected) << "key " << c.Key;
    rtl::Free(host);
  }
}

TEST_F(TKeys, AParentCanTakeAChildsKeyBeforeTheDialogKeys) {
  auto* host = MakeHost();
  auto* panel = Make<TKeyBox>(host, 0, 0, 100, 100);
  auto* box = Make<TKeyBox>(panel, 0, 0, 50, 50);
  Watch(box);
  // Down (40) is eaten by the panel, so the host gets no dialog key for it. Up (38) is not, and
  // goes on to the host. The box asks for neither and hears nothing.
  panel->EatChildKey = win::VK_DOWN;
  box->SetFocus();
  H.Press(win::VK_DOWN);
  H.Press(win::VK_UP);
  EXPECT_EQ(panel->Seen, (std::vector<std::string>{"child key 40"}));
  EXPECT_TRUE(box->Seen.empty());
  EXPECT_EQ(host->Events, (std::vector<std::string>{"dialog key 38"}));
}

TEST_F(TKeys, CharactersTheControlDoesNotWantAreAccelerators) {
  auto* host = MakeHost();
  auto* box = Make<TKeyBox>(host, 0, 0, 50, 50);
  auto* other = Make<TKeyBox>(host, 60, 0, 50, 50);
  // The sibling's accelerator is tried although the focus is on box.
  other->Accelerator = u'x';
  Watch(box);
  box->SetFocus();
  H.Type(u"xy");
  EXPECT_EQ(other->Seen, (std::vector<std::string>{"accelerator"}));
  // The host sees both characters, also the "x" that its child then takes.
  EXPECT_EQ(host->Events, (std::vector<std::string>{"dialog char 120", "dialog char 121"}));
  // Letters are no dialog keys, so both key downs (88 and 89) arrive. Only the characters differ:
  // "x" (120) was used up as an accelerator, while "y" (121) found no taker and came back to the
  // box as an ordinary key press.
  EXPECT_EQ(box->Seen, (std::vector<std::string>{"down 88", "default key 88", "down 89", "default key 89", "press 121",
                                                 "default char 121"}));

  host->Events.clear();
  box->Seen.clear();
  // With DLGC_WANTCHARS the character goes straight to the box. The host is not asked, so the
  // accelerator for "x" gets no chance.
  box->DlgCode = win::DLGC_WANTCHARS;
  H.Type(u"x");
  EXPECT_TRUE(host->Events.empty());
  EXPECT_EQ(box->Seen, (std::vector<std::string>{"down 88", "default key 88", "press 120", "default char 120"}));
}

TEST_F(TKeys, AKeyPreviewFormHearsKeysFirstAndCanEatThem) {
  auto* form = rtl::Create<TForm>(Owner);
  form->SetBounds(100, 100, 300, 200);
  auto* box = Make<TKeyBox>(form, 0, 0, 50, 50);
  Watch(box);
  std::vector<std::string> formSeen;
  // The handlers hold formSeen by reference, so the form must be gone before the vector is. The
  // Free at the end of the test sees to that.
  form->SetOnKeyDown([&](TObject*, Word& Key, TShiftState) {
    formSeen.push_back("form down " + std::to_string(Key));
    if (Key == win::VK_F3) Key = 0;
  });
  form->SetOnKeyPress([&](TObject*, char16_t& Key) { formSeen.push_back("form press " + std::to_string(Key)); });
  form->Show();
  box->SetFocus();
  H.Press(win::VK_F2);
  // KeyPreview is off until it is set below, and so the first F2 goes to the box alone.
  EXPECT_TRUE(formSeen.empty());
  form->SetKeyPreview(true);
  H.Press(win::VK_F2);
  H.Press(win::VK_F3);
  H.Type(u"a");
  EXPECT_EQ(formSeen, (std::vector<std::string>{"form down 113", "form down 114", "form down 65", "form press 97"}));
  // F2 (113) is there twice, once from before the preview and once after it. F3 (114) is missing
  // altogether, as the form zeroed it before the box's turn.
  EXPECT_EQ(box->Seen, (std::vector<std::string>{"down 113", "default key 113", "down 113", "default key 113",
                                                 "down 65", "default key 65", "press 97", "default char 97"}));
  rtl::Free(form);
}

TEST_F(TKeys, ShiftStatesComeFromTheKeyStateAndAltFromTheKeyData) {
  EXPECT_TRUE(KeyDataToShiftState(0).Empty());
  // Alt is read from the key data passed in, so it is reported here with no key held down.
  EXPECT_EQ(KeyDataToShiftState(win::KF_ALTDOWN_BIT), TShiftState{ssAlt});
  H.KeyDown(win::VK_SHIFT);
  H.KeyDown(win::VK_CONTROL);
  EXPECT_EQ(KeyDataToShiftState(0), (TShiftState{ssShift, ssCtrl}));
  EXPECT_EQ(KeyboardStateToShiftState(), (TShiftState{ssShift, ssCtrl}));
  // Only the MK_ flags given count: Ctrl is still held at this point and yet is not in the result.
  EXPECT_EQ(KeysToShiftState(win::MK_LBUTTON | win::MK_SHIFT), (TShiftState{ssLeft, ssShift}));
  // Both keys are let go again, so no shift state stays behind in the simulated keyboard.
  H.KeyUp(win::VK_CONTROL);
  H.KeyUp(win::VK_SHIFT);
  EXPECT_TRUE(KeyboardStateToShiftState().Empty());
}

TEST(TShortCutText, ShortcutsReadAndWriteAsMenuText) {
  struct TCase {
    TShortCut Cut;
    String Text;
  };
  // Every pair is checked in both directions. When writing, Shift comes before Ctrl, whatever the
  // order in the set.
  const std::vector<TCase> cases = {
      {ShortCut('X', TShiftState{ssCtrl}), u"Ctrl+X"},
      {ShortCut(win::VK_RETURN, TShiftState{ssCtrl, ssShift}), u"Shift+Ctrl+Enter"},
      {ShortCut(win::VK_DOWN, TShiftState{ssAlt}), u"Alt+Down"},
      {ShortCut(win::VK_DELETE, TShiftState{ssAlt}), u"Alt+Del"},
      {ShortCut(win::VK_OEM_7, TShiftState{ssCtrl}), u"Ctrl+'"},
      {ShortCut(win::VK_F2, TShiftState{}), u"F2"},
      {ShortCut(win::VK_ADD, TShiftState{}), u"Num +"},
      {ShortCut('5', TShiftState{ssShift}), u"Shift+5"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ShortCutToText(c.Cut), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.Cut) << rtl::StringToUtf8(c.Text);
  }
  // The key code is in the low byte and the shift keys are in the high bits: Alt 0x8000 and Down
  // 0x28 make 0x8028. Likewise Shift and Ctrl together are 0x6000, and with "F" (0x46) they make
  // 0x6046.
  EXPECT_EQ(ShortCut(win::VK_DOWN, TShiftState{ssAlt}), 0x8028);
  EXPECT_EQ(ShortCut('F', TShiftState{ssCtrl, ssShift}), 0x6046);
  // Reading ignores case. A text with an unknown key name, or with none after the plus, gives
  // scNone and not a shortcut of the shift keys alone.
  EXPECT_EQ(TextToShortCut(u"ctrl+x"), ShortCut('X', TShiftState{ssCtrl}));
  EXPECT_EQ(TextToShortCut(u"Ctrl+Nothing"), scNone);
  EXPECT_EQ(TextToShortCut(u"Ctrl+"), scNone);
  // A key code without a name gives an empty text, not a bare "Ctrl+".
  EXPECT_EQ(ShortCutToText(0x4000 | 0x07), u"");
  Word key = 0;
  TShiftState shift;
  // The way back from the packed value: 0x6046 comes apart into the key and its shift keys.
  ShortCutToKey(0x6046, key, shift);
  EXPECT_EQ(key, 'F');
  EXPECT_EQ(shift, (TShiftState{ssCtrl, ssShift}));
}

}  // namespace
}  // namespace control_test
