// The memo: Lines as a view over the text whose changes fire OnChange, word wrap with the
// fixed-metrics engine (every character 7 pixels), Enter and Tab as text or dialog keys,
// moving the caret by lines and pages, CaretPos, and scrolling by the scroll bar, the
// wheel and the caret.

#include "platform/rtl/exceptions.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "tests/platform/ui/edit_fixture.h"

namespace edit_test {
namespace {

using namespace ui;
using win::headless::ksCtrl;
using win::headless::ksShift;

class TMemoTest : public TEditTest {
 protected:
  // A memo whose formatting rectangle is Columns characters wide and Rows lines high
  // (the client edge takes 2 pixels each side, the margins 1).
  TMemo* MakeMemo(int Columns = 10, int Rows = 4) { return MakeEdit<TMemo>(10, 10, Columns * 7 + 6, Rows * 13 + 4); }
  static int LineCount(TMemo* Memo) { return static_cast<int>(Memo->Perform(win::EM_GETLINECOUNT, 0, 0)); }
  static int LineIndex(TMemo* Memo, int Line) {
    return static_cast<int>(Memo->Perform(win::EM_LINEINDEX, static_cast<win::WPARAM>(Line), 0));
  }
  static int TopLine(TMemo* Memo) { return static_cast<int>(Memo->Perform(win::EM_GETFIRSTVISIBLELINE, 0, 0)); }
};

TEST_F(TMemoTest, LinesAreAViewOverTheTextAndEachChangeFiresOnChange) {
  TMemo* memo = MakeMemo(20);
  rtl::TStrings* lines = memo->Lines();
  EXPECT_EQ(lines->Count(), 0);
  lines->Add(u"one");
  // Lines added to a memo each bring their line break.
  EXPECT_EQ(memo->Text(), u"one\r\n");
  lines->Add(u"two");
  lines->Add(u"three");
  EXPECT_EQ(lines->Count(), 3);
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(lines->Strings(1), u"two");
  EXPECT_EQ(lines->Text(), u"one\r\ntwo\r\nthree\r\n");

  lines->Insert(0, u"zero");
  lines->Delete(2);
  lines->SetStrings(2, u"THREE");
  EXPECT_EQ(memo->Text(), u"zero\r\none\r\nTHREE\r\n");
  EXPECT_EQ(Changes, 6);

  // Text without a final break: Add puts one before the new line.
  memo->SetText(u"a\r\nb");
  EXPECT_EQ(lines->Count(), 2);
  lines->Add(u"c");
  EXPECT_EQ(memo->Text(), u"a\r\nb\r\nc");
  lines->Delete(2);
  EXPECT_EQ(memo->Text(), u"a\r\nb\r\n");
  // Any break reads as one; the text set through Lines gets CR LF.
  lines->SetText(u"x\ny\rz");
  EXPECT_EQ(memo->Text(), u"x\r\ny\r\nz");
  EXPECT_EQ(lines->Count(), 3);
  Changes = 0;
  lines->Clear();
  EXPECT_EQ(lines->Count(), 0);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 0);

  EXPECT_THROW(lines->Strings(0), rtl::EStringListError);
  EXPECT_THROW(lines->Delete(0), rtl::EStringListError);
  EXPECT_THROW(lines->Insert(1, u"x"), rtl::EStringListError);

  // Lines can be assigned; the memo's Lines take a copy.
  rtl::TStringList* other = rtl::Create<rtl::TStringList>();
  other->Add(u"p");
  other->Add(u"q");
  memo->SetLines(other);
  rtl::Free(other);
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Strings(1), u"q");
}

TEST_F(TMemoTest, WordWrapBreaksAtBlanksAndLongWordsAtTheEdge) {
  TMemo* memo = MakeMemo(10);
  EXPECT_TRUE(memo->WordWrap());
  struct TCase {
    const char16_t* Text;
    std::vector<int> Starts;
  };
  const TCase cases[] = {
      // The blank at the wrap stays on the upper line.
      {u"hello world again", {0, 6, 12}},
      {u"abcdefghijklmnopqrstuvw", {0, 10, 20}},
      {u"short\r\nhello world again", {0, 7, 13, 19}},
      {u"tenletters next", {0, 11}},
      {u"", {0}},
      {u"one\r\n", {0, 5}},
  };
  for (const TCase& c : cases) {
    memo->SetText(c.Text);
    std::vector<int> starts;
    for (int i = 0; i < LineCount(memo); ++i) starts.push_back(LineIndex(memo, i));
    EXPECT_EQ(starts, c.Starts) << rtl::StringToUtf8(c.Text);
  }
  // The wrap does not change the text or Lines.
  memo->SetText(u"hello world again");
  EXPECT_EQ(memo->Lines()->Count(), 1);
  EXPECT_EQ(memo->Perform(win::EM_LINEFROMCHAR, 13, 0), 2);
  EXPECT_EQ(memo->Perform(win::EM_LINELENGTH, 13, 0), 5);

  memo->SetWordWrap(false);
  EXPECT_EQ(LineCount(memo), 1);
  EXPECT_NE(Style(memo) & win::ES_AUTOHSCROLL, 0u);
  memo->SetWordWrap(true);
  EXPECT_EQ(LineCount(memo), 3);
  // A horizontal scroll bar means no wrapping.
  memo->SetScrollBars(ssHorizontal);
  EXPECT_EQ(LineCount(memo), 1);
  memo->SetScrollBars(ssNone);
  // A wider memo wraps later.
  memo->SetWidth(16 * 7 + 6);
  EXPECT_EQ(LineCount(memo), 2);
}

TEST_F(TMemoTest, EnterAndTabAreTextOnlyWhenWanted) {
  TMemo* memo = MakeMemo(20);
  TEdit* next = MakeEdit(10, 200);
  TypeInto(memo, u"a");
  H.Press(win::VK_RETURN);
  H.Type(u"b");
  EXPECT_EQ(memo->Text(), u"a\r\nb");
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(Form->Heard(win::EN_CHANGE), 3);
  // Tab moves on unless wanted.
  H.Press(win::VK_TAB);
  EXPECT_EQ(win::GetFocus(), next->Handle());
  memo->SetWantTabs(true);
  memo->SetFocus();
  H.Press(win::VK_TAB);
  EXPECT_EQ(win::GetFocus(), memo->Handle());
  EXPECT_EQ(memo->Text(), u"a\r\nb\t");

  // Without WantReturns Enter is the form's; Ctrl+Enter still breaks the line.
  memo->SetWantReturns(false);
  H.Press(win::VK_RETURN);
  EXPECT_EQ(memo->Text(), u"a\r\nb\t");
  H.Press(win::VK_RETURN, ksCtrl);
  EXPECT_EQ(memo->Text(), u"a\r\nb\t\r\n");
  // A memo does not select all on entering.
  next->SetFocus();
  H.Press(win::VK_TAB, ksShift);
  EXPECT_EQ(win::GetFocus(), memo->Handle());
  EXPECT_EQ(memo->SelLength(), 0);
}

TEST_F(TMemoTest, UpDownAndPagesMoveByLinesKeepingTheColumn) {
  TMemo* memo = MakeMemo(20, 3);
  memo->SetWordWrap(false);
  memo->SetText(u"first line\r\nab\r\nthird line\r\n4\r\n5\r\n6\r\n7");
  memo->SetFocus();
  memo->SetCaretPos({6, 0});
  EXPECT_EQ(memo->CaretPos(), (TPoint{6, 0}));
  H.Press(win::VK_DOWN);
  // A short line takes the caret to its end, the next line back to the column.
  EXPECT_EQ(memo->CaretPos(), (TPoint{2, 1}));
  H.Press(win::VK_DOWN);
  EXPECT_EQ(memo->CaretPos(), (TPoint{6, 2}));
  H.Press(win::VK_UP, ksShift);
  EXPECT_EQ(memo->SelText(), u"\r\nthird ");
  H.Press(win::VK_HOME);
  EXPECT_EQ(memo->CaretPos(), (TPoint{0, 1}));
  H.Press(win::VK_END);
  EXPECT_EQ(memo->CaretPos(), (TPoint{2, 1}));
  H.Press(win::VK_END, ksCtrl);
  EXPECT_EQ(memo->CaretPos(), (TPoint{1, 6}));
  // The view followed the caret.
  EXPECT_EQ(TopLine(memo), 4);
  H.Press(win::VK_HOME, ksCtrl);
  EXPECT_EQ(TopLine(memo), 0);
  H.Press(win::VK_NEXT);
  EXPECT_EQ(memo->CaretPos().Y, 2);
  EXPECT_EQ(TopLine(memo), 2);
  H.Press(win::VK_PRIOR);
  EXPECT_EQ(memo->CaretPos().Y, 0);
  EXPECT_EQ(TopLine(memo), 0);
  // Left at a line's start goes over the whole break.
  memo->SetCaretPos({0, 1});
  H.Press(win::VK_LEFT);
  EXPECT_EQ(memo->CaretPos(), (TPoint{10, 0}));
  H.Press(win::VK_DELETE);
  EXPECT_EQ(memo->Lines()->Strings(0), u"first lineab");
}

TEST_F(TMemoTest, TheScrollBarsAndTheWheelScrollTheLines) {
  TMemo* memo = MakeMemo(10, 3);
  memo->SetScrollBars(ssVertical);
  memo->SetFocus();
  EXPECT_NE(Style(memo) & win::WS_VSCROLL, 0u);
  for (int i = 0; i < 10; ++i) memo->Lines()->Add(u"line");
  // Each line added moved the caret after it, and the view with it.
  EXPECT_EQ(TopLine(memo), 8);
  memo->Perform(win::WM_VSCROLL, win::SB_TOP, 0);
  EXPECT_EQ(TopLine(memo), 0);
  win::SCROLLINFO info;
  info.fMask = win::SIF_ALL;
  ASSERT_TRUE(win::GetScrollInfo(memo->Handle(), win::SB_VERT, info));
  // Ten lines and the empty one after the last break; three in view.
  EXPECT_EQ(info.nMax, 10);
  EXPECT_EQ(info.nPage, 3u);
  memo->Perform(win::WM_VSCROLL, win::SB_LINEDOWN, 0);
  EXPECT_EQ(TopLine(memo), 1);
  memo->Perform(win::WM_VSCROLL, win::SB_PAGEDOWN, 0);
  EXPECT_EQ(TopLine(memo), 4);
  memo->Perform(win::WM_VSCROLL, win::MAKEWPARAM(win::SB_THUMBPOSITION, 7), 0);
  EXPECT_EQ(TopLine(memo), 7);
  memo->Perform(win::WM_VSCROLL, win::SB_BOTTOM, 0);
  EXPECT_EQ(TopLine(memo), 8);
  ASSERT_TRUE(win::GetScrollInfo(memo->Handle(), win::SB_VERT, info));
  EXPECT_EQ(info.nPos, 8);
  memo->Perform(win::WM_VSCROLL, win::SB_TOP, 0);
  EXPECT_EQ(TopLine(memo), 0);

  H.Wheel(memo->Handle(), -win::WHEEL_DELTA);
  EXPECT_EQ(TopLine(memo), 3);
  H.Wheel(memo->Handle(), win::WHEEL_DELTA);
  EXPECT_EQ(TopLine(memo), 0);
  // The line shown at the top is where the clicks land.
  memo->Perform(win::EM_LINESCROLL, 0, 5);
  EXPECT_EQ(TopLine(memo), 5);
  H.Click(memo->Handle(), gfx::TPoint{1 + 7 * 2 + 1, 13 + 6});
  EXPECT_EQ(memo->CaretPos(), (TPoint{2, 6}));
}

TEST_F(TMemoTest, TheHorizontalBarScrollsUnwrappedLines) {
  TMemo* memo = MakeMemo(10, 3);
  memo->SetScrollBars(ssBoth);
  memo->SetText(u"a line of twenty chr\r\nshort");
  win::SCROLLINFO info;
  info.fMask = win::SIF_ALL;
  ASSERT_TRUE(win::GetScrollInfo(memo->Handle(), win::SB_HORZ, info));
  EXPECT_EQ(info.nMax, 140);
  memo->Perform(win::WM_HSCROLL, win::SB_LINERIGHT, 0);
  EXPECT_EQ(static_cast<int16_t>(win::LOWORD(memo->Perform(win::EM_POSFROMCHAR, 0, 0))), 1 - 7);
  memo->Perform(win::WM_HSCROLL, win::SB_RIGHT, 0);
  // The end of the longest line meets the formatting rectangle's right edge.
  TRect r{};
  memo->Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  EXPECT_EQ(static_cast<int16_t>(win::LOWORD(memo->Perform(win::EM_POSFROMCHAR, 20, 0))), r.Right - 1);
  memo->Perform(win::WM_HSCROLL, win::SB_LEFT, 0);
  EXPECT_EQ(win::LOWORD(memo->Perform(win::EM_POSFROMCHAR, 0, 0)), 1);
}

}  // namespace
}  // namespace edit_test
