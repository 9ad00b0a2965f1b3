// Files dropped on a window and touch gestures: both reach the window as a queued
// message carrying a handle to what happened, which the window reads and then frees.

#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"

namespace win {
namespace {

bool AcceptsFiles(const TWindowRecord* R) { return R->Input.AcceptFiles || (R->ExStyle & WS_EX_ACCEPTFILES); }

}  // namespace

void DragAcceptFiles(HWND Wnd, bool Accept) {
  if (TWindowRecord* R = CheckWindow(Wnd)) R->Input.AcceptFiles = Accept;
}

HWND FilesDropTarget(TPoint Screen) {
  // The window under the point takes the files when it accepts them, else the nearest
  // ancestor that does; a disabled window takes none.
  TWindowRecord* R = FindWindowRecord(WindowFromPoint(Screen));
  while (R && !AcceptsFiles(R)) R = FindWindowRecord(R->Parent);
  return R && IsEnabledChain(R) ? R->Handle : 0;
}

void DeliverDropFiles(TPoint Screen, const std::vector<rtl::String>& Files) {
  TWindowRecord* R = FindWindowRecord(FilesDropTarget(Screen));
  if (!R) return;

  TInputState& In = Input();
  const TRect Client = ScreenClientRect(R);
  TDropRecord Drop;
  Drop.Point = {Screen.X - Client.Left, Screen.Y - Client.Top};
  Drop.InClient =
      Screen.X >= Client.Left && Screen.X < Client.Right && Screen.Y >= Client.Top && Screen.Y < Client.Bottom;
  Drop.Files = Files;
  const HDROP Handle = In.NextInputHandle++;
  In.Drops.emplace(Handle, std::move(Drop));
  QueueMessage(R->Handle, WM_DROPFILES, Handle, 0);
}

UINT DragQueryFile(HDROP Drop, UINT Index, rtl::String* Name) {
  TInputState& In = Input();
  const auto It = In.Drops.find(Drop);
  if (It == In.Drops.end()) {
    if (Name) Name->clear();
    return 0;
  }
  const std::vector<rtl::String>& Files = It->second.Files;
  if (Index == 0xFFFFFFFFu) return static_cast<UINT>(Files.size());
  if (Index >= Files.size()) {
    if (Name) Name->clear();
    return 0;
  }
  if (Name) *Name = Files[Index];
  return static_cast<UINT>(Files[Index].size());
}

bool DragQueryPoint(HDROP Drop, TPoint& P) {
  TInputState& In = Input();
  const auto It = In.Drops.find(Drop);
  if (It == In.Drops.end()) {
    P = {};
    return false;
  }
  P = It->second.Point;
  return It->second.InClient;
}

void DragFinish(HDROP Drop) { Input().Drops.erase(Drop); }

void DeliverGesture(DWORD Id, DWORD Flags, TPoint Screen) {
  TInputState& In = Input();
  // A gesture under way keeps going to the window where it began.
  const bool Begins = (Flags & GF_BEGIN) || Id == GID_BEGIN;
  HWND Target = 0;
  if (!Begins && FindWindowRecord(In.GestureTarget)) Target = In.GestureTarget;
  if (Target == 0) {
    Target = WindowFromPoint(Screen);
    ++In.GestureInstance;
    In.GestureSequence = 0;
  }
  const TWindowRecord* R = FindWindowRecord(Target);
  if (!R || !IsEnabledChain(R)) {
    In.GestureTarget = 0;
    return;
  }
  const bool Ends = (Flags & GF_END) || Id == GID_END;
  In.GestureTarget = Ends ? 0 : Target;

  GESTUREINFO Info;
  Info.dwFlags = Flags;
  Info.dwID = Id;
  Info.hwndTarget = Target;
  Info.ptsLocation = Screen;
  Info.dwInstanceID = In.GestureInstance;
  Info.dwSequenceID = ++In.GestureSequence;
  const HGESTUREINFO Handle = In.NextInputHandle++;
  In.Gestures.emplace(Handle, Info);
  QueueMessage(Target, WM_GESTURE, Id, static_cast<LPARAM>(Handle));
}

bool GetGestureInfo(HGESTUREINFO Info, GESTUREINFO& Out) {
  TInputState& In = Input();
  const auto It = In.Gestures.find(Info);
  if (It == In.Gestures.end()) return false;
  Out = It->second;
  return true;
}

bool CloseGestureInfoHandle(HGESTUREINFO Info) { return Input().Gestures.erase(Info) != 0; }

}  // namespace win
