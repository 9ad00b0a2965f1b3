#pragma once
// The state and the behaviour the plain and the rich edit share: the selection from an
// anchor to the caret, the limit, the window's read-only state, the modified flag and one
// level of undo, the formatting rectangle and margins, the top line, and the edit
// messages, keys, typing, mouse, focus and size both answer alike. Each edit gives its
// model and view through the operations declared here.

#include <functional>

#include "platform/ui/controls.h"

namespace ui {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TEditBase : public TWinControl {
  RTL_CLASS(TEditBase, TWinControl)
 public:
  using TWinControl::TWinControl;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  bool HideSelection() const { return FHideSelection; }
  // Stored as given; 0 or less means no limit.
  int MaxLength() const { return FMaxLength; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  // The window's read-only state (EM_SETREADONLY), which edits by the user respect.
  bool EditReadOnly() const { return FEditReadOnly; }

  // --- What each edit gives of its model and view.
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
  virtual int CharLeft(int Index) = 0;
  virtual int CharRight(int Index) = 0;
  virtual int VerticalMove(int Lines) = 0;
  virtual void SetSelection(int Anchor, int Caret) = 0;
  virtual void MoveCaret(int NewCaret, bool Extend) = 0;
  virtual void SelectWordAt(int Index) = 0;
  virtual bool InsertText(const String& Value) = 0;
  virtual bool DoUndo() = 0;
  // Backspace (Forward false) or Delete.
  virtual void DeleteKey(bool Forward) = 0;
  virtual void EditChar(char16_t Key) = 0;
  virtual void EditKeyDown(Word Key, TShiftState Shift) = 0;
  virtual void MakeCaret() = 0;
  virtual void KillCaret() = 0;

  // --- What both do alike (edit_base.cpp).
  // EM_SETSEL (or its extended form) from Start to Stop: -1 as the start deselects; any
  // other value outside the text means its end, so (0, -1) selects all and (MaxInt, -1)
  // leaves the caret at the end.
  void SetSel(int Start, int Stop, int Size);
  // The edit messages the two edits answer alike, over text of Size units; Text() gives
  // the text with a unit for each break. 0 for any other message.
  LRESULT CommonMessage(TMessage& Message, int Size, const std::function<const String&()>& Text);
  // Backspace (Forward false) or Delete as the user's edit: the selection goes, else the
  // character before or after the caret, by Delete(Start, Length); refused with a beep
  // where the window is read-only.
  void DeleteByKey(bool Forward, const std::function<void(int Start, int Length)>& Delete);
  // The navigation and editing keys that reached the default handling, over Text (a unit
  // for each break): the arrows, Home and End move the caret by character, word, line or
  // the whole text, extending the selection with Shift; Delete deletes (with Shift, cuts);
  // Insert copies or pastes. A single-line edit (MultiLine false) takes Up and Down for
  // Left and Right, and Home and End for the text's ends.
  void NavigationKey(Word Key, TShiftState Shift, const String& Text, bool MultiLine);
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
  TBorderStyle FBorderStyle = bsSingle;
  bool FHideSelection = true;
  bool FReadOnly = false;
  int FMaxLength = 0;
  TNotifyEvent FOnChange;
  rtl::Owned<TControlCanvas> FCanvas;
};

}  // namespace ui
