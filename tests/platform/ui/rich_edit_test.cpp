// The rich edit: typing and attributes by injected input, the selection's and the
// default attributes and the paragraph through their messages, OnChange under the
// ENM_CHANGE mask and OnSelectionChange, lines and columns of wrapped text, Lines in
// streams and files as RTF or plain text, the clipboard in both forms, one level of undo,
// read-only and limits, layout by fonts, indents, alignment and bullets, vertical
// scrolling, re-creation of the window and printing.

#include "platform/ui/rich_edit.h"

#include <functional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "tests/platform/ui/edit_fixture.h"
#include "tests/support/temp_dir.h"

namespace edit_test {
namespace {

using namespace ui;
using gfx::fsBold;
using gfx::fsItalic;
using gfx::fsUnderline;
using win::headless::ksCtrl;
using win::headless::ksShift;

class TRichEditTest : public TEditTest {
 protected:
  // A rich edit whose formatting rectangle is Columns characters of the default font
  // wide (the client edge takes 2 pixels each side, the margins 1) and Rows lines high.
  TRichEdit* MakeRich(int Columns = 20, int Rows = 6) {
    TRichEdit* rich = MakeEdit<TRichEdit>(10, 10, Columns * 7 + 6, Rows * 13 + 4);
    rich->SetOnSelectionChange([this](rtl::TObject*) { ++SelectionChanges; });
    return rich;
  }

  static std::string Rtf(TRichEdit* Rich) {
    rtl::TStringStream* stream = rtl::Create<rtl::TStringStream>();
    Rich->Lines()->SaveToStream(stream);
    const rtl::TBytes& bytes = stream->Bytes();
    std::string S(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(stream->Size()));
    rtl::Free(stream);
    return S;
  }

  static void Load(TRichEdit* Rich, const std::string& Data) {
    rtl::TBytesStream* stream = rtl::Create<rtl::TBytesStream>(rtl::TBytes(Data.begin(), Data.end()));
    try {
      Rich->Lines()->LoadFromStream(stream);
    } catch (...) {
      rtl::Free(stream);
      throw;
    }
    rtl::Free(stream);
  }

  static int Perform(TRichEdit* Rich, win::UINT Msg, win::WPARAM W, win::LPARAM L) {
    return static_cast<int>(Rich->Perform(Msg, W, L));
  }

  static void Select(TRichEdit* Rich, int Start, int Length) {
    Rich->SetSelStart(Start);
    Rich->SetSelLength(Length);
  }

  int SelectionChanges = 0;
};

TEST_F(TRichEditTest, TypingGoesIntoParagraphsInTheTypingAttributes) {
  TRichEdit* rich = MakeRich();
  TypeInto(rich, u"Hello\rworld");
  EXPECT_EQ(rich->Text(), u"Hello\r\nworld");
  EXPECT_EQ(Perform(rich, win::WM_GETTEXTLENGTH, 0, 0), 12);
  EXPECT_EQ(rich->Lines()->Count(), 2);
  EXPECT_EQ(rich->Lines()->Strings(1), u"world");
  // One unit for each break.
  EXPECT_EQ(rich->SelStart(), 11);
  EXPECT_EQ(Changes, 11);
  EXPECT_TRUE(rich->Modified());

  // Attributes set with nothing selected are what typing inserts next.
  rich->SelAttributes()->SetStyle({fsBold});
  rich->SelAttributes()->SetSize(12);
  EXPECT_EQ(rich->SelAttributes()->Size(), 12);
  H.Type(u"!!");
  const TRichParagraph& second = rich->Document().Paragraph(1);
  ASSERT_EQ(second.Runs.size(), 2u);
  EXPECT_EQ(second.Runs[1].Text, u"!!");
  EXPECT_EQ(second.Runs[1].Format.Style, gfx::TFontStyles{fsBold});
  EXPECT_EQ(second.Runs[1].Format.HalfPoints, 24);
  // Moving the caret forgets them: typing takes the character before the caret.
  H.Press(win::VK_HOME);
  H.Type(u">");
  EXPECT_EQ(rich->Document().Paragraph(1).Runs[0].Text, u">world");
  EXPECT_TRUE(rich->Document().Paragraph(1).Runs[0].Format.Style.Empty());

  // A selection takes attributes at once, as an edit: OnChange, Modified, undo.
  rich->SetModified(false);
  H.Press(win::VK_HOME, ksCtrl);
  H.Press(win::VK_END, ksShift);
  Changes = 0;
  rich->SelAttributes()->SetStyle({fsItalic, fsUnderline});
  rich->SelAttributes()->SetColor(0x0000FF);
  rich->SelAttributes()->SetName(u"Courier New");
  EXPECT_EQ(Changes, 3);
  EXPECT_TRUE(rich->Modified());
  EXPECT_EQ(rich->Document().CharFormatAt(2).Style, (gfx::TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(rich->Document().CharFormatAt(2).Color, gfx::TColor(0x0000FF));
  EXPECT_EQ(rich->SelAttributes()->Name(), u"Courier New");
  H.Press('Z', ksCtrl);
  EXPECT_EQ(rich->Document().CharFormatAt(2).Name, rich->Font()->Name());

  // A negative length selects backwards, the caret at the far end.
  Select(rich, 5, -3);
  EXPECT_EQ(rich->SelStart(), 2);
  EXPECT_EQ(rich->SelLength(), 3);
  EXPECT_EQ(rich->CaretPosition(), 2);
  EXPECT_EQ(rich->SelText(), u"llo");

  // Typing over a selection replaces it in its first character's attributes.
  Select(rich, 0, 3);
  rich->SelAttributes()->SetStyle({fsBold});
  H.Type(u"J");
  EXPECT_EQ(rich->Lines()->Strings(0), u"Jlo");
  EXPECT_EQ(rich->Document().CharFormatAt(0).Style, gfx::TFontStyles{fsBold});
}

TEST_F(TRichEditTest, SelAttributesTellWhichAttributesAreTheSameAllOverTheSelection) {
  TRichEdit* rich = MakeRich();
  rich->SetText(u"plain bold");
  Select(rich, 6, 4);
  rich->SelAttributes()->SetStyle({fsBold});
  rich->SelectAll();
  const TConsistentAttributes mixed = rich->SelAttributes()->ConsistentAttributes();
  EXPECT_FALSE(mixed.Contains(caBold));
  EXPECT_TRUE(mixed.Contains(caFace));
  EXPECT_TRUE(mixed.Contains(caSize));
  EXPECT_TRUE(mixed.Contains(caItalic));
  Select(rich, 6, 4);
  EXPECT_TRUE(rich->SelAttributes()->ConsistentAttributes().Contains(caBold));
  EXPECT_EQ(rich->SelAttributes()->Style(), gfx::TFontStyles{fsBold});

  // SelAttributes and TFont assign both ways.
  rtl::Owned<gfx::TFont> font = rtl::MakeOwned<gfx::TFont>();
  font->Assign(rich->SelAttributes());
  EXPECT_EQ(font->Style(), gfx::TFontStyles{fsBold});
  EXPECT_EQ(font->Size(), 8);
  font->SetSize(14);
  font->SetStyle({fsItalic});
  rich->SelAttributes()->Assign(font.get());
  EXPECT_EQ(rich->Document().CharFormatAt(7).HalfPoints, 28);
  EXPECT_EQ(rich->Document().CharFormatAt(7).Style, gfx::TFontStyles{fsItalic});
}

TEST_F(TRichEditTest, DefAttributesFollowTheFontAndGiveNewTextItsAttributes) {
  TRichEdit* rich = MakeRich();
  rich->Font()->SetName(u"Courier New");
  rich->Font()->SetSize(10);
  EXPECT_EQ(rich->DefAttributes()->Name(), u"Courier New");
  EXPECT_EQ(rich->DefAttributes()->Size(), 10);
  rich->DefAttributes()->SetStyle({fsItalic});
  // An empty control types in the default attributes; text set in code takes them.
  TypeInto(rich, u"a");
  EXPECT_EQ(rich->Document().CharFormatAt(0).Name, u"Courier New");
  EXPECT_EQ(rich->Document().CharFormatAt(0).Style, gfx::TFontStyles{fsItalic});
  rich->Lines()->SetText(u"x\ny");
  EXPECT_EQ(rich->Document().CharFormatAt(2).HalfPoints, 20);
}

TEST_F(TRichEditTest, ParagraphAttributesApplyToTheParagraphsTheSelectionTouches) {
  TRichEdit* rich = MakeRich();
  rich->SetText(u"one\r\ntwo\r\nthree");
  Changes = 0;
  // From inside "one" to the start of "three": the third paragraph is left out.
  Select(rich, 1, 7);
  rich->Paragraph()->SetAlignment(taCenter);
  rich->Paragraph()->SetFirstIndent(15);
  rich->Paragraph()->SetLeftIndent(-5);
  rich->Paragraph()->SetRightIndent(3);
  rich->Paragraph()->SetNumbering(nsBullet);
  EXPECT_EQ(Changes, 5);
  for (int I = 0; I < 2; ++I) {
    const TRichParaFormat& F = rich->Document().Paragraph(I).Format;
    EXPECT_EQ(F.Alignment, taCenter);
    EXPECT_EQ(F.FirstIndent, 300);
    EXPECT_EQ(F.LeftIndent, -100);
    EXPECT_EQ(F.RightIndent, 60);
    EXPECT_EQ(F.Numbering, nsBullet);
  }
  EXPECT_EQ(rich->Document().Paragraph(2).Format, TRichParaFormat{});
  EXPECT_EQ(rich->Paragraph()->FirstIndent(), 15);
  EXPECT_EQ(rich->Paragraph()->LeftIndent(), -5);
  EXPECT_EQ(rich->Paragraph()->Numbering(), nsBullet);
  rich->SetSelStart(12);
  EXPECT_EQ(rich->Paragraph()->Alignment(), taLeftJustify);
  // Enter splits a paragraph into two of its format.
  rich->SetSelStart(2);
  rich->SetFocus();
  H.Press(win::VK_RETURN);
  EXPECT_EQ(rich->Lines()->Count(), 4);
  EXPECT_EQ(rich->Document().Paragraph(1).Format.Numbering, nsBullet);
}

TEST_F(TRichEditTest, TheChangeMaskSwitchesOnChangeOffAndSelectionChangesAreHeard) {
  TRichEdit* rich = MakeRich();
  EXPECT_EQ(Perform(rich, win::EM_GETEVENTMASK, 0, 0) & win::ENM_CHANGE, win::ENM_CHANGE);
  TypeInto(rich, u"ab");
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(SelectionChanges, 2);

  // What a descendant does around a mouse press: the mask without ENM_CHANGE.
  const int mask = Perform(rich, win::EM_GETEVENTMASK, 0, 0);
  EXPECT_EQ(Perform(rich, win::EM_SETEVENTMASK, 0, mask & ~win::ENM_CHANGE), mask);
  H.Type(u"cd");
  rich->SetText(u"code");
  rich->SelectAll();
  rich->SelAttributes()->SetStyle({fsBold});
  EXPECT_EQ(Changes, 2);
  Perform(rich, win::EM_SETEVENTMASK, 0, mask);
  H.Type(u"e");
  EXPECT_EQ(Changes, 3);

  // Clicking moves the caret: a selection change, no change of the text.
  EXPECT_EQ(rich->Text(), u"e");
  SelectionChanges = 0;
  H.Click(rich->Handle(), gfx::TPoint{3, 4});
  EXPECT_EQ(rich->SelStart(), 0);
  EXPECT_EQ(SelectionChanges, 1);
  EXPECT_EQ(Changes, 3);
  Perform(rich, win::EM_SETEVENTMASK, 0, win::ENM_CHANGE);
  H.Press(win::VK_RIGHT);
  EXPECT_EQ(SelectionChanges, 1);
}

TEST_F(TRichEditTest, LineFromCharAndLineIndexGiveLineAndColumnOfWrappedText) {
  TRichEdit* rich = MakeRich(10, 6);
  rich->SetText(u"aaaa bbbb cccc\r\n\r\nshort");
  // "aaaa bbbb " wraps after its blank; the empty paragraph is a line of its own.
  EXPECT_EQ(Perform(rich, win::EM_GETLINECOUNT, 0, 0), 4);
  struct TCase {
    int Pos;
    int Line;
    int Column;
  };
  const TCase cases[] = {{0, 0, 0}, {9, 0, 9}, {10, 1, 0}, {14, 1, 4}, {15, 2, 0}, {16, 3, 0}, {21, 3, 5}};
  for (const TCase& c : cases) {
    const int line = Perform(rich, win::EM_EXLINEFROMCHAR, 0, c.Pos);
    EXPECT_EQ(line, c.Line) << c.Pos;
    EXPECT_EQ(c.Pos - Perform(rich, win::EM_LINEINDEX, static_cast<win::WPARAM>(line), 0), c.Column) << c.Pos;
  }
  rich->SetSelStart(12);
  EXPECT_EQ(rich->CaretPos(), (gfx::TPoint{2, 1}));

  // The formatting rectangle: margins of the memo, a rectangle set by EM_SETRECT(NP).
  EXPECT_EQ(Perform(rich, win::EM_GETMARGINS, 0, 0), win::MAKELPARAM(1, 1));
  gfx::TRect r{0, 0, 7 * 5, 100};
  Perform(rich, win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&r));
  gfx::TRect back{};
  Perform(rich, win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&back));
  EXPECT_EQ(back, r);
  EXPECT_EQ(Perform(rich, win::EM_EXLINEFROMCHAR, 0, 5), 1);
  rich->SetWordWrap(false);
  EXPECT_EQ(Perform(rich, win::EM_GETLINECOUNT, 0, 0), 3);
}

// What the view shows of every position: its line, its point from the document's top,
// and each line's start and length.
struct TLayoutSnapshot {
  std::vector<int> Lines;
  std::vector<std::pair<int, int>> Points;
  std::vector<std::pair<int, int>> Spans;
  friend bool operator==(const TLayoutSnapshot&, const TLayoutSnapshot&) = default;
};

TEST_F(TRichEditTest, AfterEditsTheKeptLayoutEqualsOneMadeAfresh) {
  TRichEdit* rich = MakeRich(12, 6);
  Load(rich,
       R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs16 one two three four five six\par\pard\qc middle\par)"
       R"(\pard{\pntext\'b7\tab}{\*\pn\pnlvlblt}\fs30 big bullet text that wraps\par\pard\li300 indented\par last})");
  TRichEdit* fresh = MakeRich(12, 6);
  auto Snapshot = [&](TRichEdit* Rich) {
    TLayoutSnapshot S;
    const int Size = Rich->Document().Length();
    const int TopY = static_cast<short>((Perform(Rich, win::EM_POSFROMCHAR, 0, 0) >> 16) & 0xFFFF);
    for (int I = 0; I <= Size; ++I) {
      S.Lines.push_back(Perform(Rich, win::EM_EXLINEFROMCHAR, 0, I));
      const int P = Perform(Rich, win::EM_POSFROMCHAR, static_cast<win::WPARAM>(I), 0);
      S.Points.emplace_back(static_cast<short>(P & 0xFFFF), static_cast<short>((P >> 16) & 0xFFFF) - TopY);
    }
    const int Count = Perform(Rich, win::EM_GETLINECOUNT, 0, 0);
    for (int L = 0; L < Count; ++L) {
      const int Start = Perform(Rich, win::EM_LINEINDEX, static_cast<win::WPARAM>(L), 0);
      S.Spans.emplace_back(Start, Perform(Rich, win::EM_LINELENGTH, static_cast<win::WPARAM>(Start), 0));
    }
    return S;
  };
  auto Check = [&](const char* Step) {
    Load(fresh, Rtf(rich));
    ASSERT_EQ(fresh->Document(), rich->Document()) << Step;
    EXPECT_TRUE(Snapshot(rich) == Snapshot(fresh)) << Step;
  };
  rich->SetFocus();
  const struct {
    const char* Name;
    std::function<void()> Edit;
  } Steps[] = {
      {"typing that wraps a line anew",
       [&] {
         rich->SetSelStart(4);
         H.Type(u"xxxxxxxx ");
       }},
      {"a break in the middle",
       [&] {
         rich->SetSelStart(20);
         H.Type(u"\r");
       }},
      {"a break at the end",
       [&] {
         rich->SetSelStart(rich->Document().Length());
         H.Type(u"\rnew");
       }},
      {"backspace joining paragraphs",
       [&] {
         rich->SetSelStart(rich->Document().Length() - 3);
         H.Type(u"\b");
       }},
      {"delete across several paragraphs",
       [&] {
         Select(rich, 10, 40);
         H.Press(win::VK_DELETE);
       }},
      {"typing over a selection with breaks",
       [&] {
         Select(rich, 2, 5);
         H.Type(u"a\rb\rc");
       }},
      {"undo of the typing", [&] { rich->Undo(); }},
      {"redo", [&] { rich->Undo(); }},
      {"a size on a range",
       [&] {
         Select(rich, 3, 9);
         rich->SelAttributes()->SetSize(20);
       }},
      {"undo of the format", [&] { rich->Undo(); }},
      {"the last paragraph joined",
       [&] {
         rich->SetSelStart(rich->Document().Length());
         H.Type(u"\b\b\b\b");
       }},
      {"everything deleted",
       [&] {
         rich->SelectAll();
         H.Press(win::VK_DELETE);
       }},
      {"typing into nothing", [&] { H.Type(u"a\r\rb"); }},
  };
  Check("loaded");
  for (const auto& Step : Steps) {
    Step.Edit();
    Check(Step.Name);
  }
}

TEST_F(TRichEditTest, BackspaceAndDeleteTakeOneCharacterOrOneBreak) {
  TRichEdit* rich = MakeRich();
  const struct {
    int Caret;
    bool Forward;
    const char* Left;  // UTF-8, paragraphs joined by "/"
  } cases[] = {
      {3, false, "a/b"},   // a surrogate pair before the caret
      {1, true, "a/b"},    // and after it
      {4, false, "a😀b"},   // the break before the caret
      {3, true, "a😀b"},    // the break after it
      {0, false, "a😀/b"},  // nothing before the start
      {5, true, "a😀/b"},   // nothing after the end
  };
  for (const auto& c : cases) {
    rich->SetText(rtl::U("a😀\r\nb"));
    rich->SetFocus();
    rich->SetSelStart(c.Caret);
    if (c.Forward)
      H.Press(win::VK_DELETE);
    else
      H.Type(u"\b");
    EXPECT_EQ(rich->Document().Text(u"/"), rtl::U(c.Left)) << c.Caret << (c.Forward ? " delete" : " backspace");
  }
}

TEST_F(TRichEditTest, LayoutFollowsFontsIndentsAlignmentAndBullets) {
  TRichEdit* rich = MakeRich(20, 6);
  rich->SetText(u"big\r\nsmall\r\nright\r\ncentre\r\nindent\r\nbullet");
  Select(rich, 0, 3);
  rich->SelAttributes()->SetSize(24);
  auto Pos = [&](int Index) {
    const int P = Perform(rich, win::EM_POSFROMCHAR, static_cast<win::WPARAM>(Index), 0);
    return gfx::TPoint{static_cast<short>(P & 0xFFFF), static_cast<short>((P >> 16) & 0xFFFF)};
  };
  // The fixed engine: a cell is the em plus 2 pixels, every character 7 wide; the
  // formatting rectangle starts at (1, 0) in the client area and is 140 wide.
  EXPECT_EQ(Pos(4), (gfx::TPoint{1, 34}));
  EXPECT_EQ(Pos(10), (gfx::TPoint{1, 47}));
  const int right = 10;
  const int centre = 16;
  const int indent = 23;
  const int bullet = 30;
  rich->SetSelStart(right);
  rich->Paragraph()->SetAlignment(taRightJustify);
  EXPECT_EQ(Pos(right).X, 1 + 140 - 5 * 7 - 1);
  rich->SetSelStart(centre);
  rich->Paragraph()->SetAlignment(taCenter);
  EXPECT_EQ(Pos(centre).X, 1 + (140 - 6 * 7) / 2);
  // 15 points are 20 pixels.
  rich->SetSelStart(indent);
  rich->Paragraph()->SetFirstIndent(15);
  EXPECT_EQ(Pos(indent).X, 1 + 20);
  // A bullet and a blank stand before the text.
  rich->SetSelStart(bullet);
  rich->Paragraph()->SetNumbering(nsBullet);
  EXPECT_EQ(Pos(bullet).X, 1 + 14);
  // Painting draws every line without complaint.
  rich->Repaint();
  H.Pump();
}

TEST_F(TRichEditTest, TheViewPaintsRunsBulletsAndTheSelection) {
  TRichEdit* rich = MakeRich();
  TRichEdit* other = MakeRich();
  other->SetTop(120);
  rich->SetText(u"abcdef\r\nbullet");
  rich->SetSelStart(8);
  rich->Paragraph()->SetNumbering(nsBullet);
  rich->SetFocus();
  Select(rich, 1, 2);
  // The fixed engine draws a glyph as a box inside its cell, whose left column and top
  // rows are background.
  auto pixelAt = [&](int X, int Y) {
    H.Pump();
    auto image = H.Snapshot(Form->Handle());
    gfx::TPoint p{X, Y};
    win::ClientToScreen(rich->Handle(), p);
    const gfx::TRect frame = WindowRect(Form);
    return static_cast<rtl::Integer>(image->Pixel(p.X - frame.Left, p.Y - frame.Top));
  };
  const rtl::Integer highlight = gfx::ColorToRGB(gfx::clHighlight);
  const rtl::Integer ink = gfx::ColorToRGB(gfx::clWindowText);
  EXPECT_EQ(pixelAt(1 + 7 * 1, 6), highlight);
  EXPECT_NE(pixelAt(1 + 7 * 0, 6), highlight);
  EXPECT_EQ(pixelAt(1 + 7 * 0 + 3, 6), ink);
  // The bullet's box in the second line, then the text after a blank.
  EXPECT_EQ(pixelAt(1 + 3, 13 + 6), ink);
  EXPECT_NE(pixelAt(1 + 7 + 3, 13 + 6), ink);
  EXPECT_EQ(pixelAt(1 + 14 + 3, 13 + 6), ink);
  // Unfocused, the selection shows only without HideSelection.
  other->SetFocus();
  EXPECT_NE(pixelAt(1 + 7 * 1, 6), highlight);
  rich->SetHideSelection(false);
  EXPECT_EQ(pixelAt(1 + 7 * 1, 6), highlight);
}

TEST_F(TRichEditTest, AVerticalBarScrollsTheLinesAndTheCaretStaysInView) {
  TRichEdit* rich = MakeRich(20, 4);
  rich->SetScrollBars(ssVertical);
  EXPECT_NE(Style(rich) & win::WS_VSCROLL, 0u);
  TypeInto(rich, u"1\r2\r3\r4\r5\r6\r7\r8");
  EXPECT_EQ(Perform(rich, win::EM_GETFIRSTVISIBLELINE, 0, 0), 4);
  win::SCROLLINFO info;
  info.fMask = win::SIF_ALL;
  win::GetScrollInfo(rich->Handle(), win::SB_VERT, info);
  EXPECT_EQ(info.nMax, 7);
  EXPECT_EQ(info.nPage, 4u);
  EXPECT_EQ(info.nPos, 4);
  rich->Perform(win::WM_VSCROLL, win::SB_TOP, 0);
  EXPECT_EQ(Perform(rich, win::EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  H.Wheel(rich->Handle(), -120);
  EXPECT_EQ(Perform(rich, win::EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  H.Press(win::VK_HOME, ksCtrl);
  EXPECT_EQ(Perform(rich, win::EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(TRichEditTest, LinesLoadRtfOrPlainTextByTheLeadingTextAndSaveRtf) {
  TRichEdit* rich = MakeRich();
  Load(rich, R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\f0\fs20\b \'c4\'e0\b0  plain\par second})");
  EXPECT_EQ(rich->Text(), rtl::U("Да plain\r\nsecond"));
  EXPECT_EQ(rich->Document().CharFormatAt(0).Style, gfx::TFontStyles{fsBold});
  EXPECT_FALSE(rich->Modified());
  Load(rich, R"({\urtf1 written that way})");
  EXPECT_EQ(rich->Text(), u"written that way");
  Load(rich, "plain {\\rtf1 text");
  EXPECT_EQ(rich->Text(), u"plain {\\rtf1 text");

  // Saved as RTF and read back the same.
  rich->SetText(u"alpha\r\nbeta");
  Select(rich, 0, 5);
  rich->SelAttributes()->SetStyle({fsBold});
  const TRichDocument before = rich->Document();
  const std::string rtf = Rtf(rich);
  EXPECT_TRUE(IsRtf(rtf));
  rich->Clear();
  Load(rich, rtf);
  EXPECT_TRUE(rich->Document() == before);

  // PlainText: the text in and out as it is.
  rich->SetPlainText(true);
  EXPECT_EQ(Rtf(rich), "alpha\r\nbeta");
  Load(rich, R"({\rtf1 kept as text})");
  EXPECT_EQ(rich->Text(), u"{\\rtf1 kept as text}");
  rich->SetPlainText(false);

  // Data the reader refuses: the rich edit's "out of resources", the text as it was.
  Changes = 0;
  EXPECT_THROW(Load(rich, "{\\rtf1 {\\bin999 short}}"), rtl::EOutOfResources);
  EXPECT_EQ(rich->Text(), u"{\\rtf1 kept as text}");
  EXPECT_EQ(Changes, 0);

  // Files go the same way.
  TempDir dir;
  rich->SetText(u"file");
  rich->Lines()->SaveToFile(dir.File("a.rtf"));
  EXPECT_TRUE(dir.Read("a.rtf").starts_with("{\\rtf1"));
  dir.Write("b.txt", "\xEF\xBB\xBFplain \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB");
  rich->Lines()->LoadFromFile(dir.File("b.txt"));
  EXPECT_EQ(rich->Text(), rtl::U("plain файл"));
  rich->Lines()->LoadFromFile(dir.File("a.rtf"));
  EXPECT_EQ(rich->Text(), u"file");
}

TEST_F(TRichEditTest, LinesAreTheParagraphsAndEachChangeFiresOnChange) {
  TRichEdit* rich = MakeRich();
  rtl::TStrings* lines = rich->Lines();
  lines->Add(u"one");
  lines->Add(u"two");
  EXPECT_EQ(rich->Text(), u"one\r\ntwo\r\n");
  EXPECT_EQ(lines->Count(), 2);
  lines->Insert(0, u"zero");
  lines->SetStrings(2, u"TWO");
  lines->Delete(1);
  EXPECT_EQ(lines->Text(), u"zero\r\nTWO\r\n");
  EXPECT_EQ(Changes, 5);
  EXPECT_THROW(lines->Strings(2), rtl::EStringListError);
  lines->Clear();
  EXPECT_EQ(lines->Count(), 0);
}

TEST_F(TRichEditTest, TheClipboardCarriesTextAndRtf) {
  TRichEdit* rich = MakeRich();
  rich->SetText(u"plain bold");
  Select(rich, 6, 4);
  rich->SelAttributes()->SetStyle({fsBold});
  rich->SetSelStart(0);
  rich->SetSelLength(10);
  rich->CopyToClipboard();
  EXPECT_EQ(ClipboardText(), u"plain bold");
  EXPECT_TRUE(win::IsClipboardFormatAvailable(win::RegisterClipboardFormat(u"Rich Text Format")));

  TRichEdit* other = MakeRich();
  other->SetText(u"[]");
  other->SetSelStart(1);
  other->PasteFromClipboard();
  EXPECT_EQ(other->Text(), u"[plain bold]");
  EXPECT_EQ(other->Document().CharFormatAt(7).Style, gfx::TFontStyles{fsBold});
  EXPECT_TRUE(other->Document().CharFormatAt(1).Style.Empty());

  // Text alone comes in the typing attributes.
  SetClipboardText(u"a\r\nb");
  other->SelAttributes()->SetStyle({fsItalic});
  other->PasteFromClipboard();
  EXPECT_EQ(other->Lines()->Count(), 2);
  EXPECT_EQ(other->Document().CharFormatAt(11).Style, gfx::TFontStyles{fsItalic});

  // Cut takes the selection away; the keyboard's commands do the same.
  other->SetFocus();
  H.Press(win::VK_HOME, ksCtrl);
  H.Press(win::VK_RIGHT, ksShift);
  H.Press('X', ksCtrl);
  EXPECT_EQ(ClipboardText(), u"[");
  H.Press(win::VK_END, ksCtrl);
  H.Press('V', ksCtrl);
  EXPECT_EQ(other->Text(), u"plain bolda\r\nb][");

  // A read-only window refuses cut and paste but copies.
  other->SetReadOnly(true);
  const rtl::String text = other->Text();
  other->SelectAll();
  other->CutToClipboard();
  other->PasteFromClipboard();
  EXPECT_EQ(other->Text(), text);
  EXPECT_EQ(ClipboardText(), u"[");
  other->CopyToClipboard();
  EXPECT_EQ(ClipboardText(), text);
}

TEST_F(TRichEditTest, UndoTakesBackTheLastEditAndAgainRedoesIt) {
  TRichEdit* rich = MakeRich();
  TypeInto(rich, u"abc");
  EXPECT_TRUE(rich->CanUndo());
  Perform(rich, win::EM_UNDO, 0, 0);
  EXPECT_EQ(rich->Text(), u"");
  Perform(rich, win::EM_UNDO, 0, 0);
  EXPECT_EQ(rich->Text(), u"abc");
  rich->SelectAll();
  rich->Paragraph()->SetAlignment(taRightJustify);
  rich->Undo();
  EXPECT_EQ(rich->Paragraph()->Alignment(), taLeftJustify);
  EXPECT_EQ(rich->Text(), u"abc");
  // Text set in code cannot be undone.
  rich->SetText(u"new");
  EXPECT_FALSE(rich->CanUndo());
  EXPECT_EQ(Perform(rich, win::EM_UNDO, 0, 0), 0);
}

TEST_F(TRichEditTest, ReadOnlyLimitsTabsAndReturns) {
  TRichEdit* rich = MakeRich();
  rich->SetReadOnly(true);
  TypeInto(rich, u"x");
  EXPECT_EQ(rich->Text(), u"");
  // The window's state apart from the property.
  Perform(rich, win::EM_SETREADONLY, 0, 0);
  EXPECT_TRUE(rich->ReadOnly());
  H.Type(u"x");
  EXPECT_EQ(rich->Text(), u"x");
  rich->SetReadOnly(false);

  rich->SetMaxLength(4);
  H.Type(u"yz\r12");
  EXPECT_EQ(rich->Text(), u"xyz\r\n");
  rich->SetMaxLength(0);

  // Tab moves the focus unless WantTabs; Enter is text unless WantReturns is off.
  TRichEdit* next = MakeRich();
  rich->SetFocus();
  H.Press(win::VK_TAB);
  EXPECT_TRUE(next->Focused());
  next->SetWantTabs(true);
  next->SetWantReturns(false);
  H.Press(win::VK_TAB);
  H.Press(win::VK_RETURN);
  EXPECT_TRUE(next->Focused());
  EXPECT_EQ(next->Text(), u"\t");
}

TEST_F(TRichEditTest, ANewWindowKeepsTheDocument) {
  TRichEdit* rich = MakeRich();
  Load(rich, R"({\rtf1{\fonttbl{\f0 Arial;}}\pard\qc\f0\fs24\b centred bold\par\pard\i italic})");
  rich->SetSelStart(3);
  rich->SetHideSelection(false);
  const std::string before = Rtf(rich);
  const win::HWND old = rich->Handle();
  rich->RecreateWnd();
  H.Pump();
  EXPECT_NE(rich->Handle(), old);
  EXPECT_EQ(Rtf(rich), before);
  EXPECT_EQ(rich->SelStart(), 3);
  EXPECT_EQ(rich->Paragraph()->Alignment(), taCenter);
}

TEST_F(TRichEditTest, PrintHandsTheDocumentToTheHandler) {
  TRichEdit* rich = MakeRich();
  rich->SetText(u"page");
  // Without a handler printing does nothing.
  rich->Print(u"nothing");
  rtl::String caption;
  rtl::String text;
  TRichEditPrintHandler previous =
      SetRichEditPrintHandler([&](const rtl::String& Caption, const TRichDocument& Document) {
        caption = Caption;
        text = Document.Text();
      });
  rich->Print(u"Title");
  SetRichEditPrintHandler(std::move(previous));
  EXPECT_EQ(caption, u"Title");
  EXPECT_EQ(text, u"page");
}

}  // namespace
}  // namespace edit_test
