#pragma once
// The edit controls: TCustomEdit holds the edit model our window system does not have
// (the text, the selection with its caret end, one level of undo, the formatting
// rectangle, margins and scrolling) and answers the classic edit messages (EM_*,
// WM_CUT / WM_COPY / WM_PASTE / WM_CLEAR / WM_UNDO, WM_SETTEXT / WM_GETTEXT) in its
// DefaultHandler, as a predefined edit window would. Typing reaches the model only after
// KeyDown / KeyPress had their say, so a descendant (the masked edit, the spin edit)
// shapes input by overriding those and the protected hooks below. TCustomMemo is the
// multi-line edit with its Lines, word wrap and scroll bars.
//
// Positions are UTF-16 units from 0. The selection runs from an anchor to the caret; a
// negative SelLength selects backwards, leaving the caret at the far (lower) end.
// OnChange fires on every change of the text, programmatic ones included; the parent
// hears WM_COMMAND EN_CHANGE only for the user's edits (typing, the editing keys and the
// editing commands WM_CUT / WM_PASTE / WM_CLEAR / WM_UNDO / EM_UNDO).

#include <memory>
#include <vector>

#include "platform/rtl/string_list.h"
#include "platform/ui/controls.h"
#include "platform/ui/edit_base.h"

namespace ui {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TEditBase {
  RTL_CLASS(TCustomEdit, TEditBase)
 public:
  explicit TCustomEdit(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  // --- Properties.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  void SetAutoSize(bool Value) override;
  TEditCharCase CharCase() const { return FCharCase; }
  // Converts the present text too (firing OnChange when that changes it).
  void SetCharCase(TEditCharCase Value);
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  // --- Selection (SetSelText forgets the undo and sends no EN_CHANGE).
  String SelText() override;

  // --- Operations.
  // Copies up to BufSize - 1 units of the selection and a terminator; answers the
  // count copied.
  int GetSelTextBuf(char16_t* Buffer, int BufSize);
  void SetSelTextBuf(const char16_t* Buffer);


 protected:
  // --- Hooks for descendants (and Change, which fires OnChange after every change of
  // the text).
  // Replaces the selection with Value as the user's edit: line breaks cut in a single
  // line edit, CharCase applied, cut to MaxLength; refused (a beep, false) when the
  // window is read-only or nothing fits. Typing and pasting go through it; it sends
  // EN_CHANGE and fires OnChange when the text changed.
  bool InsertText(const String& Value) override;
  // The text of the model, whatever the window.
  const String& EditBuffer() const { return FBuffer; }
  // Replaces [Start, Start + Length) with Value and leaves the caret after it: the one
  // primitive every edit goes through. UserEdit sends EN_CHANGE; CanUndo saves the
  // state before for Undo. Answers whether the text changed.
  bool ReplaceRange(int Start, int Length, const String& Value, bool UserEdit, bool CanUndo);
  // Sets the selection from an anchor to the caret, both clamped to the text.
  void SetSelection(int Anchor, int Caret) override;
  void CreateParams(TCreateParams& Params) override;
  // The window's style decides how the model shows the text: multi-line (ES_MULTILINE),
  // wrapped (multi-line without ES_AUTOHSCROLL) and the alignment (ES_RIGHT, ES_CENTER).
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(win::HDC DC) override;
  void DoEnter() override;
  String GetText() override;
  void SetTextInternal(const String& Value) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  // The edit window's own handling: the edit messages, the text, characters and keys
  // that reached the default handling, the mouse, focus and size.
  bool EditWndProc(TMessage& Message) override;
  const String& EditText() override { return FBuffer; }
  bool IsMultiLine() const override { return ShowsMultiLine(); }
  void BorderStyleChanged() override;
  void HideSelectionChanged() override;
  void ScrollBarsChanged() override;
  void WordWrapChanged() override;
  void SendLimit(int Value) override;
  void GetSel(int& Start, int& Stop) override;
  void SendSel(int Start, int Stop) override;
  // The height of a line of text in the font (the caret's height).
  int LineHeight();
  // The client rectangle inset by the margins: what EM_GETRECT answers until EM_SETRECT
  // (multi-line only) sets another.
  TRect DefaultFormatRect();
  TRect FormatRect() override;
  // Where the character at Index starts, in client coordinates (Index = the text's
  // length: just after the last character); and the character boundary nearest to a
  // client point.
  TPoint PosFromChar(int Index) override;
  int CharFromPos(TPoint P) override;

  // --- Multi-line state and layout (the memo sets these).
  // One line of the layout: [Start, End) is shown; Next starts the following line (after
  // the line break, or for a wrapped line after the blanks kept at its end).
  struct TEditLine {
    int Start = 0;
    int End = 0;
    int Next = 0;
  };
  bool FMultiLine = false;
  // Multi-line as shown: the window's style once there is a window, else FMultiLine.
  bool ShowsMultiLine() const;
  // The alignment the lines are shown with, right to left applied.
  TAlignment ShownAlignment() const;
  // The layout, made again after a change of text, width, font or wrapping.
  const std::vector<TEditLine>& Layout();
  int LineCount() override;
  TLineSpan LineSpan(int Line) override;
  void InvalidateLayout() override;
  int LineFromChar(int Index) override;
  // The width of the widest line of the layout.
  int MaxLineWidth();
  // Lines that fit in the formatting rectangle (at least 1).
  int VisibleLineCount() override;
  int TopLine() const { return FTopLine; }
  void SetTopLine(int Value) override;
  int ScrollX() const { return FScrollX; }
  void SetScrollX(int Value);
  // Scrolls so that the caret is in view.
  void ScrollCaret() override;
  void UpdateScrollBars() override;

 private:
  // State of the model.
  String FBuffer;
  String FUndoBuffer;
  int FScrollX = 0;
  std::vector<TEditLine> FLines;
  // What the window's style says, read when the window is made.
  struct {
    bool Known = false;
    bool MultiLine = false;
    bool Wraps = false;
    TAlignment Alignment = taLeftJustify;
  } FWindowStyle;
  void ReadWindowStyle();

  // Properties.
  bool FAutoSelect = true;
  TEditCharCase FCharCase = ecNormal;
  char16_t FPasswordChar = 0;
  TAlignment FAlignment = taLeftJustify;

  // edit_model.cpp
  String PrepareInsert(const String& Value, int Room);
  int RoomFor(int Replaced) const;
  // The text was edited: the edit is modified, the column kept for vertical moves is
  // forgotten, and the layout, scrolling, scroll bars, picture and caret follow.
  void TextEdited();
  void SetEditText(const String& Value);
  bool DeleteSelection(bool UserEdit);
  bool DoUndo() override;
  void SendNotify(Word Code);
  LRESULT EditMessage(TMessage& Message);
  bool WrapsLines();
  int TextWidth(int Start, int End);
  int LineOffset(const TEditLine& Line);
  // edit_keys.cpp
  void DeleteKey(bool Forward) override;
  int VerticalMove(int Lines) override;
  LRESULT DlgCode();
  // edit_paint.cpp
  void PaintEdit(gfx::TCanvas* Canvas);
  void UpdateCaret();
  void MakeCaret() override;
  String DisplayText(int Start, int End);
};

class TEdit : public TCustomEdit {
  RTL_CLASS(TEdit, TCustomEdit)
 public:
  using TCustomEdit::TCustomEdit;
};

class TCustomMemo;

// The memo's Lines: a view over its text split at line breaks (CR LF, CR or LF). Each
// change goes through the memo and fires its OnChange.
class TMemoStrings : public rtl::TStrings {
  RTL_CLASS(TMemoStrings, rtl::TStrings)
 public:
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}
  void Insert(rtl::Integer Index, const String& S) override;
  void Delete(rtl::Integer Index) override;
  void Clear() override;

 protected:
  String Get(rtl::Integer Index) const override;
  rtl::Integer GetCount() const override;
  void Put(rtl::Integer Index, const String& S) override;
  String GetTextStr() const override;
  void SetTextStr(const String& Value) override;
  void SetUpdateState(bool Updating) override;

 private:
  TCustomMemo* FMemo;
};

class TCustomMemo : public TCustomEdit {
  RTL_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;

  rtl::TStrings* Lines() const { return FLines.get(); }
  void SetLines(rtl::TStrings* Value);
  using TEditBase::WordWrap;
  using TEditBase::SetWordWrap;
  using TEditBase::ScrollBars;
  using TEditBase::SetScrollBars;
  using TEditBase::WantReturns;
  using TEditBase::SetWantReturns;
  using TEditBase::WantTabs;
  using TEditBase::SetWantTabs;
  // X: the column, Y: the line of the caret (lines as shown).
  TPoint CaretPos();
  void SetCaretPos(TPoint Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WMVScroll(TMessage& Message);
  void WMHScroll(TMessage& Message);

 private:
  rtl::Owned<TMemoStrings> FLines;
  friend class TMemoStrings;
};

class TMemo : public TCustomMemo {
  RTL_CLASS(TMemo, TCustomMemo)
 public:
  using TCustomMemo::TCustomMemo;
};

}  // namespace ui
