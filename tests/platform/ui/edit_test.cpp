// The edit model and TEdit's properties: OnChange on every change against EN_CHANGE for
// the user's edits only, the selection and its backwards form, the selection messages,
// MaxLength, CharCase, the read-only state of property and window, undo, Modified, the
// clipboard, positions of characters, the formatting rectangle and margins, scrolling,
// the window's styles, the caret and the highlighted selection.

#include <climits>

#include "platform/rtl/exceptions.h"
#include "platform/win/cursor.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "tests/platform/ui/edit_fixture.h"

namespace edit_test {
namespace {

using namespace ui;

TEST_F(TEditTest, TheHeightComesFromTheFontAndTheBorderFromBorderStyle) {
  TEdit* edit = MakeEdit(10, 10, 121, 40);
  // The fixed engine's default font has a 13-pixel cell; the border takes 8.
  EXPECT_EQ(edit->Height(), 21);
  EXPECT_NE(ExStyle(edit) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_TRUE(edit->TabStop());
  EXPECT_TRUE(edit->AutoSelect());
  EXPECT_TRUE(edit->HideSelection());

  edit->Font()->SetHeight(-20);
  EXPECT_EQ(edit->Height(), 22 + 8);

  edit->SetBorderStyle(bsNone);
  EXPECT_EQ(ExStyle(edit) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(Style(edit) & win::WS_BORDER, 0u);
  // Without a border the height is free.
  edit->SetHeight(50);
  EXPECT_EQ(edit->Height(), 50);

  edit->SetBorderStyle(bsSingle);
  edit->SetCtl3D(false);
  EXPECT_EQ(ExStyle(edit) & win::WS_EX_CLIENTEDGE, 0u);
  EXPECT_NE(Style(edit) & win::WS_BORDER, 0u);
}

TEST_F(TEditTest, SettingTextFiresOnChangeButTellsTheParentNothing) {
  TEdit* edit = MakeEdit();
  edit->HandleNeeded();
  edit->SetText(u"Hello");
  EXPECT_EQ(edit->Text(), u"Hello");
  EXPECT_EQ(Changes, 1);
  // The same text again is no change.
  edit->SetText(u"Hello");
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(edit->Modified());
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 0);

  // The window's text is the model's, both ways.
  EXPECT_EQ(win::GetWindowText(edit->Handle()), u"Hello");
  win::SetWindowText(edit->Handle(), u"World");
  EXPECT_EQ(edit->Text(), u"World");
  EXPECT_EQ(Changes, 2);

  edit->SetSelStart(5);
  edit->SetSelText(u"!");
  EXPECT_EQ(edit->Text(), u"World!");
  EXPECT_EQ(Changes, 3);
  edit->Clear();
  EXPECT_EQ(edit->Text(), u"");
  EXPECT_EQ(Changes, 4);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 0);
}

TEST_F(TEditTest, TextSetBeforeTheWindowExistsIsKept) {
  TEdit* edit = rtl::Create<TEdit>(Form);
  edit->SetOnChange([this](TObject*) { ++Changes; });
  edit->SetText(u"early");
  edit->SetSelStart(2);
  edit->SetSelLength(2);
  EXPECT_EQ(Changes, 1);
  edit->SetParent(Form);
  EXPECT_EQ(win::GetWindowText(edit->Handle()), u"early");
  EXPECT_EQ(edit->SelText(), u"rl");
  // Making the window is no change.
  EXPECT_EQ(Changes, 1);

  edit->SetModified(true);
  edit->SetReadOnly(true);
  edit->SetAlignment(taCenter);
  EXPECT_EQ(edit->Text(), u"early");
  EXPECT_EQ(edit->SelText(), u"rl");
  EXPECT_TRUE(edit->Modified());
  EXPECT_NE(Style(edit) & win::ES_READONLY, 0u);
  EXPECT_NE(Style(edit) & win::ES_CENTER, 0u);
}

TEST_F(TEditTest, ANegativeSelLengthSelectsBackwardsWithTheCaretAtTheFarEnd) {
  struct TCase {
    int Start;
    int Length;
    int SelStart;
    int SelLength;
    int Caret;
  };
  const TCase cases[] = {
      {5, -3, 2, 3, 2},
      {5, 3, 5, 3, 8},
      {5, -5, 0, 5, 0},
      // Further back than the text's start: to the start.
      {2, -9, 0, 2, 0},
      // Further than the end: to the end.
      {8, 20, 8, 3, 11},
      {4, 0, 4, 0, 4},
  };
  TEdit* edit = MakeEdit();
  edit->SetText(u"Hello world");
  edit->SetFocus();
  for (const TCase& c : cases) {
    edit->SetSelStart(c.Start);
    edit->SetSelLength(c.Length);
    EXPECT_EQ(edit->SelStart(), c.SelStart) << c.Start << " " << c.Length;
    EXPECT_EQ(edit->SelLength(), c.SelLength) << c.Start << " " << c.Length;
    EXPECT_EQ(edit->CaretPosition(), c.Caret) << c.Start << " " << c.Length;
  }

  // Shift+Right moves the caret end: a backwards selection shrinks from its start.
  edit->SetSelStart(5);
  edit->SetSelLength(-3);
  H.Press(win::VK_RIGHT, win::headless::ksShift);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_EQ(edit->SelText(), u"lo");
}

TEST_F(TEditTest, SetSelReadsOutOfRangeValuesAsTheEnd) {
  struct TCase {
    int Start;
    int Stop;
    std::pair<int, int> Sel;
    int Caret;
  };
  const TCase cases[] = {
      {0, -1, {0, 11}, 11},         // select all
      {INT_MAX, -1, {11, 11}, 11},  // deselect, caret at the end
      {7, 2, {2, 7}, 2},            // backwards
      {3, 100, {3, 11}, 11},       {-5, 4, {4, 11}, 4},
  };
  TEdit* edit = MakeEdit();
  edit->SetText(u"Hello world");
  for (const TCase& c : cases) {
    edit->Perform(win::EM_SETSEL, static_cast<win::WPARAM>(c.Start), c.Stop);
    EXPECT_EQ(Sel(edit), c.Sel) << c.Start << " " << c.Stop;
    EXPECT_EQ(edit->CaretPosition(), c.Caret) << c.Start << " " << c.Stop;
  }
  // -1 as the start deselects and keeps the caret where it is.
  edit->Perform(win::EM_SETSEL, 6, 9);
  edit->Perform(win::EM_SETSEL, static_cast<win::WPARAM>(-1), 0);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{9, 9}));

  edit->SelectAll();
  EXPECT_EQ(edit->SelText(), u"Hello world");
  // The answer packs start and stop in its words.
  EXPECT_EQ(edit->Perform(win::EM_GETSEL, 0, 0), win::MAKELPARAM(0, 11));
}

TEST_F(TEditTest, MaxLengthLimitsTheUserAndIsStoredAsGiven) {
  TEdit* edit = MakeEdit();
  edit->SetMaxLength(-1);
  EXPECT_EQ(edit->MaxLength(), -1);
  TypeInto(edit, u"abcdefgh");
  EXPECT_EQ(edit->Text(), u"abcdefgh");

  edit->SetMaxLength(3);
  edit->SetText(u"");
  const int beeps = win::BeepCount();
  TypeInto(edit, u"abcde");
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(win::BeepCount() - beeps, 2);
  EXPECT_EQ(Form->Heard(win::EN_MAXTEXT), 2);
  // A paste is cut to what fits in place of the selection.
  SetClipboardText(u"XYZ");
  edit->SetSelStart(1);
  edit->SetSelLength(1);
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), u"aXc");
  // The program may set a longer text.
  edit->SetText(u"abcdef");
  EXPECT_EQ(edit->Text(), u"abcdef");
  EXPECT_EQ(edit->Perform(win::EM_GETLIMITTEXT, 0, 0), 3);
  edit->SetMaxLength(0);
  EXPECT_GT(edit->Perform(win::EM_GETLIMITTEXT, 0, 0), 1000000);
}

TEST_F(TEditTest, CharCaseConvertsTypedAndSetTextAndTheTextThere) {
  TEdit* edit = MakeEdit();
  edit->SetFocus();
  edit->SetText(u"Mixed Тест");
  Changes = 0;
  edit->SetCharCase(ecUpperCase);
  EXPECT_EQ(edit->Text(), u"MIXED ТЕСТ");
  EXPECT_EQ(Changes, 1);
  EXPECT_NE(Style(edit) & win::ES_UPPERCASE, 0u);
  edit->SetSelStart(10);
  H.Type(u"ab");
  EXPECT_EQ(edit->Text(), u"MIXED ТЕСТAB");
  edit->SetText(u"new");
  EXPECT_EQ(edit->Text(), u"NEW");
  edit->SetCharCase(ecLowerCase);
  EXPECT_EQ(edit->Text(), u"new");
  // Back to normal changes nothing.
  Changes = 0;
  edit->SetCharCase(ecNormal);
  EXPECT_EQ(edit->Text(), u"new");
  EXPECT_EQ(Changes, 0);
}

TEST_F(TEditTest, TheWindowsReadOnlyStateIsApartFromTheProperty) {
  TEdit* edit = MakeEdit();
  edit->SetText(u"fixed");
  edit->SetReadOnly(true);
  EXPECT_NE(Style(edit) & win::ES_READONLY, 0u);
  const int beeps = win::BeepCount();
  edit->SetSelStart(5);
  TypeInto(edit, u"x");
  H.Press(win::VK_BACK);
  H.Press(win::VK_DELETE);
  EXPECT_EQ(edit->Text(), u"fixed");
  EXPECT_EQ(win::BeepCount() - beeps, 3);
  // Cut, paste and clear do nothing; copy still works; the program still sets text.
  edit->SelectAll();
  SetClipboardText(u"pasted");
  edit->CutToClipboard();
  edit->PasteFromClipboard();
  edit->ClearSelection();
  EXPECT_EQ(edit->Text(), u"fixed");
  edit->CopyToClipboard();
  EXPECT_EQ(ClipboardText(), u"fixed");
  edit->SetSelText(u"set");
  EXPECT_EQ(edit->Text(), u"set");

  // A descendant can open the window for editing while the property stays.
  edit->Perform(win::EM_SETREADONLY, 0, 0);
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_EQ(Style(edit) & win::ES_READONLY, 0u);
  edit->SetSelStart(3);
  H.Type(u"!");
  EXPECT_EQ(edit->Text(), u"set!");
  // A new window is read-only as the property says.
  edit->SetCharCase(ecUpperCase);
  EXPECT_NE(Style(edit) & win::ES_READONLY, 0u);
}

TEST_F(TEditTest, UndoRestoresTheTextBeforeTheLastEditAndAgainRedoes) {
  TEdit* edit = MakeEdit();
  edit->SetFocus();
  edit->SetText(u"one ");
  EXPECT_FALSE(edit->CanUndo());
  edit->SetSelStart(4);
  H.Type(u"two");
  EXPECT_TRUE(edit->CanUndo());
  const int heard = Form->Heard(win::EN_CHANGE);
  Changes = 0;
  // The typing in a row is one step.
  edit->Undo();
  EXPECT_EQ(edit->Text(), u"one ");
  EXPECT_EQ(edit->CaretPosition(), 4);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), heard + 1);
  edit->Perform(win::WM_UNDO, 0, 0);
  EXPECT_EQ(edit->Text(), u"one two");
  // A move of the caret ends the typing step.
  H.Press(win::VK_HOME);
  H.Type(u">");
  H.Press(win::VK_END);
  H.Type(u"<");
  H.Press('Z', win::headless::ksCtrl);
  EXPECT_EQ(edit->Text(), u">one two");
  // Setting the text forgets the undo.
  edit->SetText(u"reset");
  EXPECT_FALSE(edit->CanUndo());
  EXPECT_EQ(edit->Perform(win::EM_UNDO, 0, 0), 0);
  EXPECT_EQ(edit->Text(), u"reset");
  // A replacement said not undoable forgets it too.
  edit->SetSelStart(5);
  H.Type(u"s");
  edit->SetSelText(u"!");
  EXPECT_FALSE(edit->CanUndo());
}

TEST_F(TEditTest, ModifiedFollowsTheEditsAndIsClearedByNewText) {
  TEdit* edit = MakeEdit();
  edit->SetText(u"abc");
  EXPECT_FALSE(edit->Modified());
  TypeInto(edit, u"x");
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(edit->Perform(win::EM_GETMODIFY, 0, 0), 1);
  edit->SetModified(false);
  EXPECT_FALSE(edit->Modified());
  edit->SetSelText(u"y");
  EXPECT_TRUE(edit->Modified());
  edit->SetText(u"other");
  EXPECT_FALSE(edit->Modified());
}

TEST_F(TEditTest, TheClipboardRoundTripsAndEachEditTellsTheParent) {
  TEdit* edit = MakeEdit();
  edit->SetText(u"Hello world");
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  edit->CopyToClipboard();
  EXPECT_EQ(ClipboardText(), u"world");
  EXPECT_EQ(edit->Text(), u"Hello world");
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 0);

  edit->SetSelStart(0);
  edit->SetSelLength(6);
  edit->CutToClipboard();
  EXPECT_EQ(ClipboardText(), u"Hello ");
  EXPECT_EQ(edit->Text(), u"world");
  edit->SetSelStart(5);
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), u"worldHello ");
  EXPECT_EQ(edit->CaretPosition(), 11);
  edit->SetSelStart(0);
  edit->SetSelLength(5);
  edit->ClearSelection();
  EXPECT_EQ(edit->Text(), u"Hello ");
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 3);
  EXPECT_EQ(Changes, 4);

  // A single-line edit takes a pasted text up to its first line break.
  SetClipboardText(u"first\r\nsecond");
  edit->SelectAll();
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), u"first");
  // Text put on the clipboard as 8-bit text pastes too.
  const char ansi[] = "Gr\xC3\xBC\xC3\x9F";
  SetClipboard(win::CF_TEXT, ansi, sizeof ansi);
  edit->SelectAll();
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), u"Grüß");
}

TEST_F(TEditTest, APasswordIsShownHiddenAndNeverCopied) {
  TEdit* edit = MakeEdit();
  edit->SetPasswordChar(u'*');
  edit->SetText(u"secret");
  EXPECT_EQ(edit->Perform(win::EM_GETPASSWORDCHAR, 0, 0), u'*');
  SetClipboardText(u"before");
  edit->SelectAll();
  edit->CopyToClipboard();
  edit->CutToClipboard();
  EXPECT_EQ(ClipboardText(), u"before");
  EXPECT_EQ(edit->Text(), u"secret");
  // The text is there for the program.
  EXPECT_EQ(edit->SelText(), u"secret");
}

TEST_F(TEditTest, CharactersAndPointsMapBothWays) {
  TEdit* edit = MakeEdit(10, 10, 121, 21);
  edit->SetText(u"abcdef");
  // Client rectangle 117 x 17 inside the client edge; a margin pixel on each side;
  // each character 7 pixels wide.
  EXPECT_EQ(edit->Perform(win::EM_GETMARGINS, 0, 0), win::MAKELPARAM(1, 1));
  for (int i = 0; i <= 6; ++i) {
    const win::LRESULT pos = edit->Perform(win::EM_POSFROMCHAR, static_cast<win::WPARAM>(i), 0);
    EXPECT_EQ(win::LOWORD(pos), 1 + 7 * i) << i;
    EXPECT_EQ(win::HIWORD(pos), 0) << i;
    // A point just inside a character's left half is before it, past its middle after.
    EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_CHARFROMPOS, 0, win::MAKELPARAM(1 + 7 * i + 2, 5))), i) << i;
    if (i < 6) {
      EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_CHARFROMPOS, 0, win::MAKELPARAM(1 + 7 * i + 5, 5))), i + 1) << i;
    }
  }
  EXPECT_EQ(edit->Perform(win::EM_POSFROMCHAR, 7, 0), -1);
  EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_CHARFROMPOS, 0, win::MAKELPARAM(110, 5))), 6);

  struct TCase {
    TAlignment Alignment;
    TBiDiMode BiDi;
    int FirstX;
  };
  // 42 pixels of text in the 115 of the formatting rectangle from x = 1.
  const TCase cases[] = {
      {taLeftJustify, bdLeftToRight, 1},
      {taRightJustify, bdLeftToRight, 1 + 115 - 42 - 1},
      {taCenter, bdLeftToRight, 1 + (115 - 42) / 2},
      {taLeftJustify, bdRightToLeft, 1 + 115 - 42 - 1},
      {taRightJustify, bdRightToLeft, 1},
  };
  for (const TCase& c : cases) {
    edit->SetAlignment(c.Alignment);
    edit->SetBiDiMode(c.BiDi);
    EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_POSFROMCHAR, 0, 0)), c.FirstX) << c.Alignment << " " << c.BiDi;
    EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_CHARFROMPOS, 0, win::MAKELPARAM(c.FirstX + 7 * 3 + 1, 5))), 3);
  }
}

// An edit whose window alone asks for centred lines that wrap.
class TCentredWrappingEdit : public TEdit {
 public:
  using TEdit::TEdit;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TEdit::CreateParams(Params);
    Params.Style = (Params.Style & ~win::ES_AUTOHSCROLL) | win::ES_MULTILINE | win::ES_CENTER;
  }
};

TEST_F(TEditTest, TheWindowStyleDecidesLinesWrappingAndAlignment) {
  auto* edit = MakeEdit<TCentredWrappingEdit>(10, 10, 121, 60);
  // Left-aligned by its property, the window shows centred lines.
  ASSERT_EQ(edit->Alignment(), taLeftJustify);
  edit->SetText(u"aaaa bbbb cccc dddd");
  auto x = [&](int i) { return static_cast<int16_t>(win::LOWORD(edit->Perform(win::EM_POSFROMCHAR, i, 0))); };
  // 7 pixels a character in the 115 of the formatting rectangle from x = 1; the blank at
  // the wrap stays on the upper line.
  EXPECT_EQ(edit->Perform(win::EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(x(0), 1 + (115 - 15 * 7) / 2);
  EXPECT_EQ(x(15), 1 + (115 - 4 * 7) / 2);
  EXPECT_EQ(win::HIWORD(edit->Perform(win::EM_POSFROMCHAR, 15, 0)), 13);

  // A wider formatting rectangle lays the text out again at once.
  TRect wide{0, 0, 200, 40};
  edit->Perform(win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&wide));
  EXPECT_EQ(edit->Perform(win::EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(x(0), (200 - 19 * 7) / 2);
}

TEST_F(TEditTest, TheFormattingRectangleHoldsForSingleAndMultiLineEdits) {
  TEdit* edit = MakeEdit(10, 10, 121, 21);
  edit->Perform(win::EM_SETMARGINS, win::EC_LEFTMARGIN | win::EC_RIGHTMARGIN, win::MAKELPARAM(4, 6));
  TRect r{};
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r, (TRect{4, 0, 117 - 6, 17}));
  // A single-line edit takes one too, so room beside its text can be kept free: the
  // text starts at its left and scrolls within its width.
  TRect other{20, 2, 60, 15};
  edit->Perform(win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&other));
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r, other);
  edit->SetText(u"0123456789");
  EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_POSFROMCHAR, 1, 0)), 27);
  EXPECT_EQ(win::HIWORD(edit->Perform(win::EM_POSFROMCHAR, 1, 0)), 2);
  edit->SetFocus();
  edit->SetSelStart(10);
  const int endX = static_cast<int16_t>(win::LOWORD(edit->Perform(win::EM_POSFROMCHAR, 9, 0))) + 7;
  EXPECT_GT(endX, 20);
  EXPECT_LE(endX, 60);

  TMemo* memo = MakeEdit<TMemo>(10, 50, 185, 89);
  memo->Perform(win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&other));
  memo->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r, other);
  memo->SetText(u"ab");
  EXPECT_EQ(win::LOWORD(memo->Perform(win::EM_POSFROMCHAR, 1, 0)), 27);
  EXPECT_EQ(win::HIWORD(memo->Perform(win::EM_POSFROMCHAR, 1, 0)), 2);
  // No rectangle: back to the default.
  memo->Perform(win::EM_SETRECT, 0, 0);
  memo->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r, (TRect{1, 0, 181 - 1, 85}));
  edit->Perform(win::EM_SETRECT, 0, 0);
  edit->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(r, (TRect{4, 0, 111, 17}));
}

TEST_F(TEditTest, ALongLineScrollsToKeepTheCaretInView) {
  TEdit* edit = MakeEdit(10, 10, 60, 21);  // formatting rectangle 54 pixels: under 8 characters
  edit->SetText(u"0123456789abcdefghij");
  TypeInto(edit, u"");
  H.Press(win::VK_END);
  auto x = [&](int i) { return static_cast<int16_t>(win::LOWORD(edit->Perform(win::EM_POSFROMCHAR, i, 0))); };
  const int right = edit->ClientWidth() - 1;
  EXPECT_GE(x(20), 1);
  EXPECT_LT(x(20), right);
  EXPECT_LT(x(0), 0);
  EXPECT_EQ(win::LOWORD(edit->Perform(win::EM_CHARFROMPOS, 0, win::MAKELPARAM(x(15) + 1, 5))), 15);
  H.Press(win::VK_HOME);
  EXPECT_EQ(x(0), 1);
  // Deleting the end leaves no empty room after the text.
  H.Press(win::VK_END);
  EXPECT_LT(x(0), 0);
  edit->SetSelStart(2);
  edit->SetSelLength(18);
  edit->ClearSelection();
  EXPECT_EQ(edit->Text(), u"01");
  EXPECT_EQ(x(0), 1);
}

TEST_F(TEditTest, TheCaretFollowsTheFocusAndTheCaretPosition) {
  TEdit* edit = MakeEdit();
  TEdit* other = MakeEdit(10, 40);
  edit->SetText(u"abcdef");
  edit->SetFocus();
  edit->SetSelStart(2);
  win::TCaretState caret = win::CaretState();
  EXPECT_EQ(caret.Owner, edit->Handle());
  EXPECT_TRUE(caret.Visible);
  EXPECT_EQ(caret.Rect.Left, 1 + 2 * 7);
  EXPECT_EQ(caret.Rect.Height(), 13);
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(win::CaretState().Rect.Left, 1 + 3 * 7);
  other->SetFocus();
  EXPECT_EQ(win::CaretState().Owner, other->Handle());
  edit->SetSelStart(0);
  EXPECT_EQ(win::CaretState().Owner, other->Handle());
}

TEST_F(TEditTest, TheSelectionIsHighlightedWhileFocusedUnlessHideSelectionIsOff) {
  TEdit* edit = MakeEdit(10, 10, 121, 21);
  TEdit* other = MakeEdit(10, 40);
  edit->SetText(u"abcdef");
  edit->SetFocus();
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  // The left pixel column of a character's cell is background, the glyph box is
  // inside it.
  auto backgroundAt = [&](int i) {
    H.Pump();
    auto image = H.Snapshot(Form->Handle());
    gfx::TPoint p{1 + 7 * i, 6};
    win::ClientToScreen(edit->Handle(), p);
    const gfx::TRect frame = WindowRect(Form);
    return static_cast<rtl::Integer>(image->Pixel(p.X - frame.Left, p.Y - frame.Top));
  };
  const rtl::Integer highlight = gfx::ColorToRGB(gfx::clHighlight);
  EXPECT_EQ(backgroundAt(1), highlight);
  EXPECT_NE(backgroundAt(0), highlight);
  other->SetFocus();
  EXPECT_NE(backgroundAt(1), highlight);
  edit->SetHideSelection(false);
  EXPECT_EQ(backgroundAt(1), highlight);
  EXPECT_NE(Style(edit) & win::ES_NOHIDESEL, 0u);
}

}  // namespace
}  // namespace edit_test
