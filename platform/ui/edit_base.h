#pragma once
// The state and the behaviour the plain and the rich edit share: the selection from an
// anchor to the caret, the limit, the window's read-only state, the modified flag and one
// level of undo, the formatting rectangle and margins, the top line; the properties both
// publish (border, HideSelection, MaxLength, ReadOnly, Modified, the selection, and for
// the multi-line edits ScrollBars, WordWrap, WantTabs and WantReturns) with the
// operations that go through the edit messages; and the edit messages, keys, typing,
// mouse, wheel, focus and size both answer alike. Each edit gives its model, its view and
// what differs in its window through the operations declared here.

#include <functional>

#include "platform/ui/controls.h"

namespace ui {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TEditBase : public TWinControl {
  RTL_CLASS(TEditBase, TWinControl)
 public:
  explicit TEditBase(rtl::TComponent* AOwner);
  void Destroy() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  // --- Properties.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // Stored as given; 0 or less means no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  bool Modified();
  void SetModified(bool Value);
  // The property; the window's own read-only state (EM_SETREADONLY) follows it when it
  // is set but may be changed apart from it by a descendant.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Whether the user can undo the last edit.
  bool CanUndo() const { return FCanUndo; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // --- Selection. SelStart is the lower end; SelLength is never negative when read.
  virtual int SelStart();
  virtual void SetSelStart(int Value);
  virtual int SelLength();
  // From SelStart: a negative Value selects backwards (caret at SelStart + Value, never
  // before the text's start).
  virtual void SetSelLength(int Value);
  virtual String SelText() = 0;
  // Replaces the selection (EM_REPLACESEL).
  virtual void SetSelText(const String& Value);
  void SelectAll();
  // The caret end of the selection.
  int CaretPosition() const { return FCaret; }

  // --- Operations, through the edit messages so that a descendant intercepting a
  // message sees the operation too.
  void Clear();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  void ClearUndo();

 protected:
  // The window's read-only state (EM_SETREADONLY), which edits by the user respect.
  bool EditReadOnly() const { return FEditReadOnly; }

  // Fires OnChange; runs after every change of the text the edit reports.
  virtual void Change();
  void CreateWnd() override;
  void DestroyWnd() override;

  // Characters the control refuses as the user types them (a beep); the base refuses
  // none. Asked after KeyPress, for characters that would be inserted.
  virtual bool IsValidChar(char16_t Key);
  // Without WantReturns, Enter is no text in a multi-line edit.
  void KeyPress(char16_t& Key) override;
  // A multi-line edit takes Tab and Enter only as WantTabs and WantReturns say.
  LRESULT WantedKeys() override;
  // A notch of the wheel its events leave alone scrolls a multi-line edit three lines.
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  // The properties of the multi-line edits, published by those that have them.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  // --- What each edit gives of its model and view.
  // The window's own handling of Message (what the predefined window does); answers
  // whether it took Message. DefaultHandler calls it.
  virtual bool EditWndProc(TMessage& Message) = 0;
  // The text with one unit for each break, as the positions count it.
  virtual const String& EditText() = 0;
  virtual bool IsMultiLine() const = 0;
  // What a change of the border or of HideSelection does to the window.
  virtual void BorderStyleChanged() = 0;
  virtual void HideSelectionChanged() = 0;
  // What a change of ScrollBars does beyond a new window and layout, and what a change
  // of WordWrap does before the caret is scrolled into view.
  virtual void ScrollBarsChanged() = 0;
  virtual void WordWrapChanged() = 0;
  // Sends the limit in the edit's own message (EM_LIMITTEXT or its extended form).
  virtual void SendLimit(int Value) = 0;
  // Reads and sets the selection through the edit's own messages.
  virtual void GetSel(int& Start, int& Stop) = 0;
  virtual void SendSel(int Start, int Stop) = 0;
  virtual void UpdateScrollBars() = 0;
  // One line as shown: [Start, End) of the text.
  struct TLineSpan {
    int Start = 0;
    int End = 0;
  };
  virtual int LineCount() = 0;
  virtual TLineSpan LineSpan(int Line) = 0;
  virtual int LineFromChar(int Index) = 0;
  virtual int VisibleLineCount() = 0;
  virtual void SetTopLine(int Value) = 0;
  virtual TRect FormatRect() = 0;
  virtual void InvalidateLayout() = 0;
  virtual void ScrollCaret() = 0;
  virtual TPoint PosFromChar(int Index) = 0;
  virtual int CharFromPos(TPoint P) = 0;
  virtual int VerticalMove(int Lines) = 0;
  virtual void SetSelection(int Anchor, int Caret) = 0;
  virtual bool InsertText(const String& Value) = 0;
  virtual bool DoUndo() = 0;
  // Backspace (Forward false) or Delete.
  virtual void DeleteKey(bool Forward) = 0;
  virtual void MakeCaret() = 0;

  // --- What both do alike (edit_base.cpp).
  // The positions one character before and after Index (a CR LF pair and a surrogate pair
  // are one); a model that keeps no whole text answers them from what it keeps.
  virtual int CharLeft(int Index);
  virtual int CharRight(int Index);
  void MoveCaret(int NewCaret, bool Extend);
  // Selects the word (or run of blanks) a double click at Index selects.
  void SelectWordAt(int Index);
  void KillCaret();
  // A character that reached the default handling (after KeyPress): the control
  // characters are the clipboard and undo commands and Backspace, a line break is
  // inserted (a single-line edit refuses it), others are typed.
  void EditChar(char16_t Key);
  // The styles of a multi-line edit window: multi-line, scrolling down with the caret,
  // and the scroll bars ScrollBars names.
  void AddMultiLineStyles(TCreateParams& Params);
  // EM_SETSEL (or its extended form) from Start to Stop: -1 as the start deselects; any
  // other value outside the text means its end, so (0, -1) selects all and (MaxInt, -1)
  // leaves the caret at the end.
  void SetSel(int Start, int Stop);
  // The edit messages the two edits answer alike; 0 for any other message.
  LRESULT CommonMessage(TMessage& Message);
  // Backspace (Forward false) or Delete as the user's edit: the selection goes, else the
  // character before or after the caret, by Delete(Start, Length); refused with a beep
  // where the window is read-only.
  void DeleteByKey(bool Forward, const std::function<void(int Start, int Length)>& Delete);
  // The navigation and editing keys that reached the default handling: the arrows, Home
  // and End move the caret by character, word, line or the whole text, extending the
  // selection with Shift; Delete deletes (with Shift, cuts); Insert copies or pastes. A
  // single-line edit takes Up and Down for Left and Right, and Home and End for the
  // text's ends.
  void EditKeyDown(Word Key, TShiftState Shift);
  // The styles both edit windows take from their properties: read-only, the selection
  // kept without the focus, the border, and the I-beam cursor.
  void AddWindowStyles(TCreateParams& Params);
  // Types Text as the user's edit; typing in a row is one undo step.
  void TypeText(const String& Text);
  // The mouse on an edit: a press places the caret (with Shift, extends the selection)
  // and starts selecting with the capture, a drag extends, a release or the loss of the
  // capture ends it, and a double click selects a word.
  void EditMouse(TMessage& Message);
  // The window messages the two edits handle alike: typing, the keys, undo, focus, size
  // and the mouse; answers whether the edit took Message (false for any other).
  bool CommonWindowMessage(TMessage& Message);

  // --- The shared state.
  int FAnchor = 0;
  int FCaret = 0;
  bool FModified = false;
  bool FCanUndo = false;
  int FUndoAnchor = 0;
  int FUndoCaret = 0;
  // Typing in a row is one undo step.
  bool FTypingRun = false;
  bool FTyping = false;
  int FLimit = 0;
  bool FEditReadOnly = false;
  // A pixel on each side keeps the caret off the border.
  int FLeftMargin = 1;
  int FRightMargin = 1;
  bool FRectSet = false;
  TRect FRect{};
  int FTopLine = 0;
  // The caret's remembered x for vertical moves.
  int FGoalX = -1;
  bool FMouseSelecting = false;
  bool FHasCaret = false;
  bool FUpdatingBars = false;
  bool FLayoutValid = false;
  TScrollStyle FScrollBars = ssNone;
  bool FWantTabs = false;
  bool FWantReturns = false;
  bool FWordWrap = false;
  TBorderStyle FBorderStyle = bsSingle;
  bool FHideSelection = true;
  bool FReadOnly = false;
  int FMaxLength = 0;
  TNotifyEvent FOnChange;
  rtl::Owned<TControlCanvas> FCanvas;
};

}  // namespace ui
