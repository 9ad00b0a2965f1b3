#pragma once
// The rich edit: TCustomRichEdit holds a TRichDocument (paragraphs of formatted runs) with
// the selection from an anchor to the caret and one level of undo, lays it out in its
// formatting rectangle (fonts, indents, alignment, bullets, word wrap) and answers the
// rich edit messages in its DefaultHandler, as the predefined rich edit window would:
// character and paragraph formats go through EM_SETCHARFORMAT / EM_SETPARAFORMAT (so a
// descendant intercepting them sees every change), the event mask through
// EM_SETEVENTMASK, lines through EM_EXLINEFROMCHAR / EM_LINEINDEX, and the window paints
// itself in its own WM_PAINT.
//
// Positions count one unit for each paragraph break; Text and Lines show the breaks as
// CR LF. OnChange fires after each change of the text or of formatting applied to text,
// programmatic ones included, but only while the event mask holds ENM_CHANGE;
// OnSelectionChange after each move of the selection while it holds ENM_SELCHANGE. The
// document lives in the control, so a re-created window keeps it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/string_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/edit.h"
#include "platform/ui/edit_base.h"
#include "platform/ui/prefix_sums.h"
#include "platform/ui/rich_document.h"

namespace ui {

// --- The rich edit messages and structures beyond those the window system declares.
constexpr UINT EM_EXGETSEL = win::WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = win::WM_USER + 53;
constexpr UINT EM_EXSETSEL = win::WM_USER + 55;
constexpr UINT EM_GETCHARFORMAT = win::WM_USER + 58;
constexpr UINT EM_GETPARAFORMAT = win::WM_USER + 61;
constexpr LPARAM ENM_SELCHANGE = 0x00080000;

// EM_SETCHARFORMAT / EM_GETCHARFORMAT: what WParam names.
constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_ALL = 0x0004;

constexpr win::DWORD CFM_BOLD = 0x00000001;
constexpr win::DWORD CFM_ITALIC = 0x00000002;
constexpr win::DWORD CFM_UNDERLINE = 0x00000004;
constexpr win::DWORD CFM_STRIKEOUT = 0x00000008;
constexpr win::DWORD CFM_CHARSET = 0x08000000;
constexpr win::DWORD CFM_FACE = 0x20000000;
constexpr win::DWORD CFM_COLOR = 0x40000000;
constexpr win::DWORD CFM_SIZE = 0x80000000;
constexpr win::DWORD CFM_ALL =
    CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
constexpr win::DWORD CFE_BOLD = 0x00000001;
constexpr win::DWORD CFE_ITALIC = 0x00000002;
constexpr win::DWORD CFE_UNDERLINE = 0x00000004;
constexpr win::DWORD CFE_STRIKEOUT = 0x00000008;
constexpr win::DWORD CFE_AUTOCOLOR = 0x40000000;

// Character attributes as the messages carry them: the height in twips; the colour
// ignored under CFE_AUTOCOLOR. EM_GETCHARFORMAT clears the mask bits of attributes that
// differ across the selection.
struct TCharFormat {
  win::DWORD dwMask = 0;
  win::DWORD dwEffects = 0;
  int yHeight = 0;
  TColor crTextColor = 0;
  rtl::Byte bCharSet = gfx::DEFAULT_CHARSET;
  String szFaceName;
};

constexpr win::DWORD PFM_STARTINDENT = 0x00000001;
constexpr win::DWORD PFM_RIGHTINDENT = 0x00000002;
constexpr win::DWORD PFM_OFFSET = 0x00000004;
constexpr win::DWORD PFM_ALIGNMENT = 0x00000008;
constexpr win::DWORD PFM_NUMBERING = 0x00000020;
constexpr win::DWORD PFM_ALL = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_NUMBERING;
constexpr Word PFN_BULLET = 1;
constexpr Word PFA_LEFT = 1;
constexpr Word PFA_RIGHT = 2;
constexpr Word PFA_CENTER = 3;

// Paragraph attributes as the messages carry them, in twips: the first line's indent,
// the other lines' offset from it, the right indent. EM_SETPARAFORMAT applies to the
// paragraphs the selection touches; EM_GETPARAFORMAT reads the first of them.
struct TParaFormat {
  win::DWORD dwMask = 0;
  Word wNumbering = 0;
  int dxStartIndent = 0;
  int dxRightIndent = 0;
  int dxOffset = 0;
  Word wAlignment = PFA_LEFT;
};

// EM_EXGETSEL / EM_EXSETSEL.
struct TCharRange {
  int cpMin = 0;
  int cpMax = 0;
};

class TCustomRichEdit;

enum TAttributeType { atSelected, atDefaultText };
enum TConsistentAttribute { caBold, caColor, caFace, caItalic, caSize, caStrikeOut, caUnderline, caCharset };
using TConsistentAttributes = rtl::Set<TConsistentAttribute>;

// The character attributes of the selection (SelAttributes) or of the control's default
// text (DefAttributes), read and written through the rich edit's messages. Writing the
// selection's with nothing selected sets what typing inserts next.
class TTextAttributes : public rtl::TPersistent {
  RTL_CLASS(TTextAttributes, rtl::TPersistent)
 public:
  TTextAttributes(TCustomRichEdit* AOwner, TAttributeType AType) : FRichEdit(AOwner), FType(AType) {}
  // From a TFont or another TTextAttributes.
  void Assign(rtl::TPersistent* Source) override;

  String Name() const;
  void SetName(const String& Value);
  // Points.
  int Size() const;
  void SetSize(int Value);
  // Pixels at the screen's resolution.
  int Height() const;
  void SetHeight(int Value);
  gfx::TFontStyles Style() const;
  void SetStyle(gfx::TFontStyles Value);
  TColor Color() const;
  void SetColor(TColor Value);
  gfx::TFontCharset Charset() const;
  void SetCharset(gfx::TFontCharset Value);
  // The attributes that are the same all over the selection.
  TConsistentAttributes ConsistentAttributes() const;

 protected:
  // Into a TFont.
  void AssignTo(rtl::TPersistent* Dest) override;

 private:
  TCharFormat Get() const;
  void Set(const TCharFormat& Format);

  TCustomRichEdit* FRichEdit;
  TAttributeType FType;
};

// The paragraph attributes of the paragraphs the selection touches, in points.
// FirstIndent is the first line's indent; LeftIndent the other lines' offset from it.
class TParaAttributes : public rtl::TPersistent {
  RTL_CLASS(TParaAttributes, rtl::TPersistent)
 public:
  explicit TParaAttributes(TCustomRichEdit* AOwner) : FRichEdit(AOwner) {}
  void Assign(rtl::TPersistent* Source) override;

  int FirstIndent() const;
  void SetFirstIndent(int Value);
  int LeftIndent() const;
  void SetLeftIndent(int Value);
  int RightIndent() const;
  void SetRightIndent(int Value);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment Value);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle Value);

 private:
  TParaFormat Get() const;
  void Set(const TParaFormat& Format);

  TCustomRichEdit* FRichEdit;
};

// The rich edit's Lines: its paragraphs. Streams and files load as RTF when they start as
// RTF does ("{\rtf", or "{\urtf") and PlainText is off, else as plain text; they save as
// RTF unless PlainText is on. A load the RTF reader refuses raises EOutOfResources
// "Failed to load stream" and leaves the text as it was.
class TRichEditStrings : public rtl::TStrings {
  RTL_CLASS(TRichEditStrings, rtl::TStrings)
 public:
  explicit TRichEditStrings(TCustomRichEdit* AOwner) : FRichEdit(AOwner) {}
  void Insert(rtl::Integer Index, const String& S) override;
  void Delete(rtl::Integer Index) override;
  void Clear() override;
  void LoadFromStream(rtl::TStream* Stream, rtl::TEncoding* AEncoding = nullptr) override;
  void SaveToStream(rtl::TStream* Stream, rtl::TEncoding* AEncoding = nullptr) const override;

 protected:
  String Get(rtl::Integer Index) const override;
  rtl::Integer GetCount() const override;
  void Put(rtl::Integer Index, const String& S) override;
  String GetTextStr() const override;
  void SetTextStr(const String& Value) override;
  void SetUpdateState(bool Updating) override;

 private:
  TCustomRichEdit* FRichEdit;
};

// Print(Caption) hands the document to the program's print handler; without one (the
// headless system, tests that install none) printing does nothing.
using TRichEditPrintHandler = std::function<void(const String& Caption, const TRichDocument& Document)>;
// Answers the previous handler.
TRichEditPrintHandler SetRichEditPrintHandler(TRichEditPrintHandler Handler);

class TCustomRichEdit : public TEditBase {
  RTL_CLASS(TCustomRichEdit, TEditBase)
 public:
  explicit TCustomRichEdit(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // --- Properties.
  rtl::TStrings* Lines() const { return FLines.get(); }
  void SetLines(rtl::TStrings* Value);
  TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
  void SetSelAttributes(TTextAttributes* Value);
  TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
  void SetDefAttributes(TTextAttributes* Value);
  TParaAttributes* Paragraph() const { return FParagraph.get(); }
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool Value) { FPlainText = Value; }
  using TEditBase::ScrollBars;
  // Only the vertical bar scrolls; a horizontal one is shown but has nothing to scroll.
  using TEditBase::SetScrollBars;
  using TEditBase::WantTabs;
  using TEditBase::SetWantTabs;
  using TEditBase::WantReturns;
  using TEditBase::SetWantReturns;
  using TEditBase::WordWrap;
  using TEditBase::SetWordWrap;

  // --- Selection (SetSelText gives the text the typing attributes).
  String SelText() override;
  // X: the column, Y: the line of the caret (lines as shown).
  TPoint CaretPos();

  // --- Operations.
  void Print(const String& Caption);

  // The document as it stands.
  const TRichDocument& Document() const { return FDocument; }

  const TNotifyEvent& OnSelectionChange() const { return FOnSelectionChange; }
  void SetOnSelectionChange(TNotifyEvent Value) { FOnSelectionChange = std::move(Value); }

 protected:
  // Change runs after each change while the event mask holds ENM_CHANGE.
  // Fires OnSelectionChange; runs after each move of the selection while the event mask
  // holds ENM_SELCHANGE.
  virtual void SelectionChange();
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(win::HDC DC) override;
  String GetText() override;
  void SetTextInternal(const String& Value) override;
  // The rich edit window's own handling: the messages above, the text, characters and
  // keys that reached the default handling, the mouse, focus, size, scrolling and
  // painting.
  bool EditWndProc(TMessage& Message) override;
  const String& EditText() override { return DocText(); }
  bool IsMultiLine() const override { return true; }
  void BorderStyleChanged() override;
  void HideSelectionChanged() override;
  void ScrollBarsChanged() override {}
  void WordWrapChanged() override { InvalidateLayout(); }
  void SendLimit(int Value) override;
  void GetSel(int& Start, int& Stop) override;
  void SendSel(int Start, int Stop) override;

 private:
  friend class TRichEditStrings;
  friend class TTextAttributes;
  friend class TParaAttributes;

  // One line as shown: the document range [Start, End) of paragraph Para, Next where the
  // following line starts; its top (from the document's top), height and ascent; X the
  // left of its text in the formatting rectangle.
  struct TRichLine {
    int Para = 0;
    int ParaStart = 0;
    int Start = 0;
    int End = 0;
    int Next = 0;
    int Top = 0;
    int Height = 0;
    int Ascent = 0;
    int X = 0;
    bool First = false;
  };
  // A paragraph's measure: the left of each position from the paragraph's start (one
  // more than its length), and each position's run.
  struct TParaMeasure {
    std::vector<int> X;
    std::vector<int> Run;
  };
  // A paragraph as laid out: its lines with their ranges from the paragraph's start and
  // their tops from the paragraph's top, so that an edit elsewhere leaves them as they are.
  struct TParaLayout {
    TParaMeasure Measure;
    std::vector<TRichLine> Lines;
    int Height = 0;
  };
  // What undoing puts back: the paragraphs a change replaced, now Count paragraphs from
  // First.
  struct TUndoStep {
    int First = 0;
    int Count = 0;
    std::vector<TRichParagraph> Paragraphs;
  };

  // --- The model (rich_edit.cpp).
  TRichDocument FDocument;
  // What typing inserts; set by SelAttributes with nothing selected, forgotten when the
  // caret moves.
  TRichCharFormat FTypingFormat;
  bool FTypingFormatSet = false;
  TRichCharFormat FDefaultFormat;
  TUndoStep FUndo;
  LPARAM FEventMask = win::ENM_CHANGE | ENM_SELCHANGE;
  int FNotifiedAnchor = 0;
  int FNotifiedCaret = 0;
  String FTextCache;
  bool FTextCacheValid = false;

  // --- Properties.
  rtl::Owned<TRichEditStrings> FLines;
  rtl::Owned<TTextAttributes> FSelAttributes;
  rtl::Owned<TTextAttributes> FDefAttributes;
  rtl::Owned<TParaAttributes> FParagraph;
  bool FPlainText = false;
  TNotifyEvent FOnSelectionChange;

  // --- The view (rich_edit_view.cpp).
  std::vector<TParaLayout> FParas;
  detail::TPrefixSums FLineCounts;
  detail::TPrefixSums FHeights;
  int FLayoutWidth = 0;
  int FCaretHeight = 0;

  // rich_edit.cpp
  TRichCharFormat InsertFormat() const;
  void ReplaceDocument(const TRichDocument& Document);
  void ForgetUndo();
  // Makes the undo step cover the paragraphs First to Last before a change to them: a new
  // step, or, in a typing run, the step so far grown by the paragraphs still untouched.
  void KeepForUndo(int First, int Last, bool NewStep);
  // The one primitive every change of the text goes through: replaces [Start, Start +
  // Length) with Piece, or with Text in Format (null: what typing would insert), and
  // leaves the caret after it. Answers whether the document changed.
  bool ReplaceRange(int Start, int Length, const TRichDocument* Piece, const String& Text,
                    const TRichCharFormat* Format, bool CanUndo);
  // The text with one CR for each break, kept until the next change.
  const String& DocText();
  bool InsertText(const String& Value) override;
  bool DeleteSelection();
  bool DoUndo() override;
  void SetSelection(int Anchor, int Caret) override;
  // After the Count paragraphs from First were replaced by NewCount paragraphs; a
  // negative Count: anything may have changed.
  void DocumentChanged(int First = 0, int Count = -1, int NewCount = 0);
  void NotifySelection();
  int RoomFor(int Replaced) const;
  // Value with every break one CR, cut to Room units (all when Room is negative) without
  // splitting a surrogate pair.
  static String FitText(const String& Value, int Room);
  // rich_edit_format.cpp
  static TRichCharFormat FormatFromFont(const gfx::TFont* Font);
  LRESULT CharFormatMessage(TMessage& Message);
  LRESULT ParaFormatMessage(TMessage& Message);
  TCharFormat GetCharFormat(bool Selection) const;
  bool SetCharFormat(WPARAM Which, const TCharFormat& Format);
  TParaFormat GetParaFormat() const;
  bool SetParaFormat(const TParaFormat& Format);
  void SelectionParagraphs(int& First, int& Last) const;
  // A change of formats as an edit: undone back to Before, the paragraphs from First as
  // they were, the edit modified; nothing where the formats did not change. EndTypingRun
  // makes the next typing its own undo step.
  void FormatEdited(int First, std::vector<TRichParagraph> Before, bool EndTypingRun);
  std::vector<TRichParagraph> ParagraphsOf(int First, int Last) const;
  // rich_edit_input.cpp
  LRESULT EditMessage(TMessage& Message);
  void DeleteKey(bool Forward) override;
  // From the paragraph at hand, so a key after an edit builds no text of the whole.
  int CharLeft(int Index) override;
  int CharRight(int Index) override;
  int VerticalMove(int Lines) override;
  void CopySelection();
  void PasteClipboard();
  // rich_edit_view.cpp
  TRect FormatRect() override;
  void InvalidateLayout() override;
  // Lays the text out when the layout is not valid or the width changed; after a change
  // of some paragraphs lays out only those (RelayOut).
  void EnsureLayout();
  void RelayOut(int First, int Count, int NewCount);
  // Line Index with its positions and top in the document.
  TRichLine Line(int Index);
  const TParaMeasure& MeasureOf(int Para) const { return FParas[static_cast<std::size_t>(Para)].Measure; }
  // Hands Visit the lines from line From on, downwards or (Down false) upwards, until it
  // answers false: each step costs no more than the line it reaches.
  void ForLines(int From, bool Down, const std::function<bool(const TRichLine&)>& Visit);
  // The line at Y from the document's top (the last line below the end).
  int LineAtY(int Y);
  int LineCount() override;
  TLineSpan LineSpan(int Line) override;
  TParaLayout LayOutParagraph(int Para, int Width);
  int MaxTopLine();
  TParaMeasure MeasureParagraph(int Para);
  int LineFromChar(int Index) override;
  int VisibleLineCount() override;
  void SetTopLine(int Value) override;
  void ScrollCaret() override;
  void UpdateScrollBars() override;
  TPoint PosFromChar(int Index) override;
  int CharFromPos(TPoint P) override;
  void PaintRich(gfx::TCanvas* Canvas);
  void MakeCaret() override;
  void UpdateCaret();
  void WMVScroll(TMessage& Message);
};

class TRichEdit : public TCustomRichEdit {
  RTL_CLASS(TRichEdit, TCustomRichEdit)
 public:
  using TCustomRichEdit::TCustomRichEdit;
};

}  // namespace ui
