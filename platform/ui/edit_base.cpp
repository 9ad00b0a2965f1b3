// The behaviour the plain and the rich edit share, over the model and view each gives.

#include "platform/ui/edit_base.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/ui/edit_common.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace ui {

using namespace detail;

void TEditBase::SetSel(int Start, int Stop, int Size) {
  if (Start == -1)
    SetSelection(FCaret, FCaret);
  else
    SetSelection(EditSelBound(Start, Size), EditSelBound(Stop, Size));
}

LRESULT TEditBase::CommonMessage(TMessage& Message, int Size, const std::function<const String&()>& Text) {
  switch (Message.Msg) {
    case win::EM_GETSEL:
      return EditGetSel(Message, FAnchor, FCaret);
    case win::EM_GETRECT:
      if (Message.LParam != 0) *reinterpret_cast<TRect*>(Message.LParam) = FormatRect();
      return 0;
    case win::EM_SETRECT:
    case win::EM_SETRECTNP:
      if (Message.LParam == 0) {
        FRectSet = false;
      } else {
        FRect = *reinterpret_cast<const TRect*>(Message.LParam);
        FRectSet = true;
      }
      InvalidateLayout();
      ScrollCaret();
      if (Message.Msg == win::EM_SETRECT) Invalidate();
      return 0;
    case win::EM_SETMARGINS:
      if (Message.WParam & win::EC_LEFTMARGIN) FLeftMargin = Message.LParamLo();
      if (Message.WParam & win::EC_RIGHTMARGIN) FRightMargin = Message.LParamHi();
      InvalidateLayout();
      ScrollCaret();
      Invalidate();
      return 0;
    case win::EM_GETMARGINS:
      return win::MAKELPARAM(FLeftMargin, FRightMargin);
    case win::EM_LIMITTEXT:
      FLimit = std::max(WParamInt(Message.WParam), 0);
      return 0;
    case win::EM_GETLIMITTEXT:
      return FLimit > 0 ? FLimit : kEditNoLimit;
    case win::EM_SETREADONLY:
      FEditReadOnly = Message.WParam != 0;
      if (HandleAllocated()) SetReadOnlyStyle(FHandle, FEditReadOnly);
      Invalidate();
      return 1;
    case win::EM_GETMODIFY:
      return FModified ? 1 : 0;
    case win::EM_SETMODIFY:
      FModified = Message.WParam != 0;
      return 0;
    case win::EM_CANUNDO:
      return FCanUndo ? 1 : 0;
    case win::EM_UNDO:
      return FEditReadOnly ? 0 : (DoUndo() ? 1 : 0);
    case win::EM_SCROLLCARET:
      ScrollCaret();
      return 1;
    case win::EM_GETLINECOUNT:
      return LineCount();
    case win::EM_LINEINDEX: {
      int Line = WParamInt(Message.WParam);
      if (Line == -1) Line = LineFromChar(FCaret);
      if (Line < 0 || Line >= LineCount()) return -1;
      return LineSpan(Line).Start;
    }
    case win::EM_LINEFROMCHAR:
    case win::EM_EXLINEFROMCHAR: {
      const int Index =
          Message.Msg == win::EM_EXLINEFROMCHAR ? static_cast<int>(Message.LParam) : WParamInt(Message.WParam);
      return LineFromChar(Index < 0 ? std::min(FAnchor, FCaret) : Index);
    }
    case win::EM_GETLINE: {
      const int Line = WParamInt(Message.WParam);
      auto* Buffer = reinterpret_cast<char16_t*>(Message.LParam);
      if (Buffer == nullptr || Line < 0 || Line >= LineCount()) return 0;
      // The first word of the buffer holds its capacity; the line is copied without a
      // terminator.
      const int Capacity = static_cast<int>(static_cast<Word>(Buffer[0]));
      const TLineSpan L = LineSpan(Line);
      const int Count = std::min(L.End - L.Start, Capacity);
      std::copy_n(Text().data() + L.Start, Count, Buffer);
      return Count;
    }
    case win::EM_GETFIRSTVISIBLELINE:
      return FTopLine;
    case win::EM_SCROLL: {
      const int Old = FTopLine;
      const auto Target = LineScrollTarget(Message.WParamLo(), FTopLine, VisibleLineCount());
      if (!Target) return 0;
      SetTopLine(*Target);
      return win::MAKELPARAM(FTopLine - Old, 1);
    }
    case win::EM_POSFROMCHAR: {
      const int Index = WParamInt(Message.WParam);
      // The end of the text has a position too: where the next character would go.
      if (Index < 0 || Index > Size) return -1;
      const TPoint P = PosFromChar(Index);
      return win::MAKELPARAM(P.X, P.Y);
    }
    case win::EM_CHARFROMPOS: {
      const TPoint P = win::LParamToPoint(Message.LParam);
      const int Index = CharFromPos(P);
      return win::MAKELPARAM(std::min(Index, 0xFFFF), std::min(LineFromChar(Index), 0xFFFF));
    }
    default:
      return 0;
  }
}

void TEditBase::DeleteByKey(bool Forward, const std::function<void(int Start, int Length)>& Delete) {
  if (FEditReadOnly) {
    win::MessageBeep(0);
    return;
  }
  int Start = std::min(FAnchor, FCaret);
  int Stop = std::max(FAnchor, FCaret);
  if (Start == Stop) {
    if (Forward)
      Stop = CharRight(Stop);
    else
      Start = CharLeft(Start);
  }
  if (Stop > Start) Delete(Start, Stop - Start);
}

void TEditBase::NavigationKey(Word Key, TShiftState Shift, const String& Text, bool MultiLine) {
  const bool Extend = Shift.Contains(ssShift);
  const bool Ctrl = Shift.Contains(ssCtrl);
  if (!MultiLine && Key == win::VK_UP) Key = win::VK_LEFT;
  if (!MultiLine && Key == win::VK_DOWN) Key = win::VK_RIGHT;
  const bool Vertical = Key == win::VK_UP || Key == win::VK_DOWN || Key == win::VK_PRIOR || Key == win::VK_NEXT;
  switch (Key) {
    case win::VK_LEFT:
    case win::VK_RIGHT:
      MoveCaret(EditArrowTarget(Text, FAnchor, FCaret, Key == win::VK_RIGHT, Ctrl, Extend), Extend);
      break;
    case win::VK_HOME:
      if (!MultiLine || Ctrl)
        MoveCaret(0, Extend);
      else
        MoveCaret(LineSpan(LineFromChar(FCaret)).Start, Extend);
      break;
    case win::VK_END:
      if (!MultiLine || Ctrl)
        MoveCaret(static_cast<int>(Text.size()), Extend);
      else
        MoveCaret(LineSpan(LineFromChar(FCaret)).End, Extend);
      break;
    case win::VK_UP:
    case win::VK_DOWN:
    case win::VK_PRIOR:
    case win::VK_NEXT: {
      if (!MultiLine) return;
      // The caret goes to the line the key names, at the column it keeps across a run
      // of vertical moves; a page move scrolls the view with it.
      const int Lines = VerticalKeyLines(Key, VisibleLineCount());
      const int Target = VerticalMove(Lines);
      if (Key == win::VK_PRIOR || Key == win::VK_NEXT) SetTopLine(FTopLine + Lines);
      MoveCaret(Target, Extend);
      break;
    }
    case win::VK_DELETE:
      if (Extend) {
        Perform(win::WM_CUT, 0, 0);
        return;
      }
      DeleteKey(true);
      return;
    case win::VK_INSERT:
      if (const UINT Command = InsertKeyCommand(Extend, Ctrl)) Perform(Command, 0, 0);
      return;
    default:
      return;
  }
  // Only vertical moves keep the column they aim at.
  if (!Vertical) FGoalX = -1;
}

void TEditBase::AddWindowStyles(TCreateParams& Params) {
  if (FReadOnly) Params.Style |= win::ES_READONLY;
  if (!FHideSelection) Params.Style |= win::ES_NOHIDESEL;
  if (FBorderStyle == bsSingle) AddSingleBorder(Params, FCtl3D);
  Params.WindowClass.hCursor = win::LoadCursor(0, win::IDC_IBEAM);
}

void TEditBase::TypeText(const String& Text) {
  FTyping = true;
  rtl::ScopeExit restore([&] { FTyping = false; });
  InsertText(Text);
}

void TEditBase::EditMouse(TMessage& Message) {
  const TPoint P = win::LParamToPoint(Message.LParam);
  switch (Message.Msg) {
    case win::WM_LBUTTONDOWN: {
      if (win::GetFocus() != FHandle) win::SetFocus(FHandle);
      FGoalX = -1;
      const int Index = CharFromPos(P);
      if (Message.WParam & win::MK_SHIFT)
        SetSelection(FAnchor, Index);
      else
        SetSelection(Index, Index);
      FMouseSelecting = true;
      win::SetCapture(FHandle);
      break;
    }
    case win::WM_LBUTTONDBLCLK:
      if (win::GetFocus() != FHandle) win::SetFocus(FHandle);
      FGoalX = -1;
      SelectWordAt(CharFromPos(P));
      break;
    case win::WM_MOUSEMOVE:
      if (FMouseSelecting && win::GetCapture() == FHandle)
        SetSelection(FAnchor, CharFromPos(P));
      break;
    case win::WM_LBUTTONUP:
    case win::WM_CANCELMODE:
      if (FMouseSelecting) {
        FMouseSelecting = false;
        if (win::GetCapture() == FHandle) win::ReleaseCapture();
      }
      break;
    case win::WM_CAPTURECHANGED:
      FMouseSelecting = false;
      break;
    default:
      break;
  }
}

bool TEditBase::CommonWindowMessage(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_CHAR:
      EditChar(static_cast<char16_t>(Message.WParam));
      Message.Result = 0;
      return true;
    case win::WM_KEYDOWN:
      EditKeyDown(static_cast<Word>(Message.WParam), KeyboardStateToShiftState());
      Message.Result = 0;
      return true;
    case win::WM_UNDO:
      Message.Result = FEditReadOnly ? 0 : (DoUndo() ? 1 : 0);
      return true;
    case win::WM_SETFOCUS:
      MakeCaret();
      if (FAnchor != FCaret) Invalidate();
      return true;
    case win::WM_KILLFOCUS:
      KillCaret();
      FMouseSelecting = false;
      if (FAnchor != FCaret) Invalidate();
      return true;
    case win::WM_SIZE:
      InvalidateLayout();
      if (HandleAllocated()) {
        ScrollCaret();
        Invalidate();
      }
      return false;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_LBUTTONUP:
    case win::WM_MOUSEMOVE:
    case win::WM_CAPTURECHANGED:
    case win::WM_CANCELMODE:
      EditMouse(Message);
      return Message.Msg != win::WM_MOUSEMOVE && Message.Msg != win::WM_CANCELMODE;
    default:
      return false;
  }
}

}  // namespace ui
