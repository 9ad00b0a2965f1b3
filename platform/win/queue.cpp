// The UI thread's message queue: posting, peeking in the classic order (posted messages
// and input, then WM_QUIT, then due timers, then paints), waiting, and dispatching.

#include <algorithm>

#include "platform/rtl/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"

namespace win {

namespace {

// The bound on frames painted in one look for a paint, so a frame that stays dirty
// cannot hold PeekMessage for ever.
constexpr int MaxFramesPerPeek = 64;

bool OnUiThread(const TWindowSystem& S) { return sys::GetCurrentThreadId() == S.ThreadId; }

UINT KindOf(UINT Msg) {
  if (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) return QS_KEY;
  if (Msg == WM_MOUSEMOVE || Msg == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
  if ((Msg > WM_MOUSEFIRST && Msg <= WM_MOUSELAST) || (Msg > WM_NCMOUSEMOVE && Msg <= WM_NCMBUTTONDBLCLK))
    return QS_MOUSEBUTTON;
  return QS_POSTMESSAGE;
}

bool IsInput(UINT Msg) { return (KindOf(Msg) & QS_INPUT) != 0; }

bool InRange(UINT Msg, UINT Min, UINT Max) { return (Min == 0 && Max == 0) || (Msg >= Min && Msg <= Max); }

// The window filter takes exactly the window named, not its children: the framework asks
// "is message X queued for this control", and a child's message is not the answer.
bool WindowMatches(HWND MsgWnd, HWND Filter) {
  if (Filter == 0) return true;
  if (Filter == ThreadMessagesOnly) return MsgWnd == 0;
  return MsgWnd == Filter;
}

// Moves what other threads posted into the queue. Posts to windows destroyed meanwhile
// are dropped here: other threads cannot look at the window table, so they could not be
// refused when they were made.
void TakeIncoming(TWindowSystem& S) {
  TQueueState& Q = S.Queue;
  std::deque<MSG> incoming;
  {
    std::lock_guard<std::mutex> guard(Q.Lock);
    if (Q.Incoming.empty()) return;
    incoming.swap(Q.Incoming);
  }
  for (MSG& m : incoming) {
    if (m.hwnd != 0 && !FindWindowRecord(m.hwnd)) continue;
    m.pt = S.Input.CursorPos;
    Q.ChangedKinds |= KindOf(m.message);
    Q.Posted.push_back(m);
  }
}

void Took(TQueueState& Q, const MSG& Msg) {
  Q.LastTime = Msg.time;
  Q.LastPos = Msg.pt;
  Q.ChangedKinds = 0;
}

// A window that needs WM_PAINT and that the filter takes; its frame is painted first when
// it is dirty. 0 when none.
HWND FindPaint(HWND Filter) {
  for (int frames = 0; frames < MaxFramesPerPeek; ++frames) {
    HWND wnd = FindWindowToPaint(Filter);
    if (wnd == 0 || (Filter != 0 && wnd != Filter)) return 0;
    TWindowRecord* window = FindWindowRecord(wnd);
    if (!window) return 0;
    PaintFrameIfDirty(window);
    // WM_NCPAINT may have done anything, including destroying the window.
    window = FindWindowRecord(wnd);
    if (window && !window->Paint.Update.IsEmpty()) return wnd;
  }
  return 0;
}

bool Post(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowSystem* S = SystemOrNull();
  if (!S) return false;
  if (OnUiThread(*S)) {
    if (Wnd != 0 && !CheckWindow(Wnd)) return false;
    QueueMessage(Wnd, Msg, WParam, LParam);
    return true;
  }
  {
    std::lock_guard<std::mutex> guard(S->Queue.Lock);
    MSG m;
    m.hwnd = Wnd;
    m.message = Msg;
    m.wParam = WParam;
    m.lParam = LParam;
    m.time = rtl::GetTickCount();
    S->Queue.Incoming.push_back(m);
  }
  S->Backend->Wake();
  return true;
}

// Waits for a message the filter takes, a thread's Synchronize call, or an event of the
// back end; false when the back end answers that nothing can come.
bool WaitFiltered(HWND Wnd, UINT Min, UINT Max) {
  MSG probe;
  if (PeekMessage(probe, Wnd, Min, Max, PM_NOREMOVE)) return true;
  if (sys::CheckSynchronize(0)) return true;
  if (!System().Backend->Wait(MillisecondsToNextTimer())) return false;
  // What woke the wait may have been a Synchronize call: run it now rather than on the
  // next turn of the caller's loop.
  sys::CheckSynchronize(0);
  return true;
}

}  // namespace

void StartQueue() {
  TWindowSystem& S = System();
  TBackend* backend = S.Backend.get();
  S.Queue.PreviousWake = sys::SetWakeMainThread([backend] { backend->Wake(); });
}

void StopQueue() {
  TWindowSystem& S = System();
  sys::SetWakeMainThread(std::move(S.Queue.PreviousWake));
  S.Queue.PreviousWake = nullptr;
}

void QueueMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, DWORD Mark) {
  TWindowSystem& S = System();
  MSG m;
  m.hwnd = Wnd;
  m.message = Msg;
  m.wParam = WParam;
  m.lParam = LParam;
  m.time = rtl::GetTickCount();
  m.pt = S.Input.CursorPos;
  m.lPrivate = Mark;
  S.Queue.Posted.push_back(m);
  S.Queue.ChangedKinds |= KindOf(Msg);
}

void ForgetWindowQueue(HWND Wnd) {
  TWindowSystem& S = System();
  TQueueState& Q = S.Queue;
  std::erase_if(Q.Posted, [Wnd](const MSG& m) {
    if (m.hwnd != Wnd) return false;
    if (m.lPrivate != 0) ForgetQueuedPress(m.lPrivate);
    return true;
  });
  {
    std::lock_guard<std::mutex> guard(Q.Lock);
    std::erase_if(Q.Incoming, [Wnd](const MSG& m) { return m.hwnd == Wnd; });
  }
  ForgetWindowTimers(Wnd);
}

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) { return Post(Wnd, Msg, WParam, LParam); }

bool PostThreadMessage(DWORD ThreadId, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowSystem* S = SystemOrNull();
  // Only the UI thread has a queue.
  if (!S || ThreadId != S->ThreadId) return false;
  return Post(0, Msg, WParam, LParam);
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return CallProcedure(Wnd, Msg, WParam, LParam, true);
}

void SendMessageToDescendants(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!FindWindowRecord(Wnd)) return;
  SendMessage(Wnd, Msg, WParam, LParam);
  // A copy: a handler may create or destroy children while we walk them.
  TWindowRecord* window = FindWindowRecord(Wnd);
  if (!window) return;
  const std::vector<HWND> children = window->Children;
  for (HWND child : children) SendMessageToDescendants(child, Msg, WParam, LParam);
}

void PostQuitMessage(int ExitCode) {
  TQueueState& Q = System().Queue;
  Q.QuitPosted = true;
  Q.QuitCode = ExitCode;
}

bool PeekMessage(MSG& Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveFlags) {
  TWindowSystem& S = System();
  TQueueState& Q = S.Queue;
  const bool remove = (RemoveFlags & PM_REMOVE) != 0;
  TakeIncoming(S);

  for (auto it = Q.Posted.begin(); it != Q.Posted.end();) {
    // Messages of a window that is gone are never answered.
    if (it->hwnd != 0 && !FindWindowRecord(it->hwnd)) {
      if (it->lPrivate != 0) ForgetQueuedPress(it->lPrivate);
      it = Q.Posted.erase(it);
      continue;
    }
    if (WindowMatches(it->hwnd, Wnd) && InRange(it->message, FilterMin, FilterMax)) {
      if (it->lPrivate != 0) {
        // A press reached: its activation runs now, and may change the queue.
        const DWORD mark = it->lPrivate;
        const bool delivered = TakeQueuedPress(mark);
        it = std::find_if(Q.Posted.begin(), Q.Posted.end(), [mark](const MSG& m) { return m.lPrivate == mark; });
        if (it == Q.Posted.end()) {
          it = Q.Posted.begin();
          continue;
        }
        if (!delivered) {
          Q.Posted.erase(it);
          it = Q.Posted.begin();
          continue;
        }
        it->lPrivate = 0;
      }
      Msg = *it;
      if (remove) {
        Q.Posted.erase(it);
        Took(Q, Msg);
      }
      return true;
    }
    ++it;
  }

  const std::uint64_t now = rtl::GetTickCount64();
  // The quit request passes every filter, as the classic one does: a loop that peeks
  // for one kind of message must still see that the program is ending.
  if (Q.QuitPosted) {
    Msg = MSG{};
    Msg.message = WM_QUIT;
    Msg.wParam = static_cast<WPARAM>(static_cast<std::intptr_t>(Q.QuitCode));
    Msg.time = static_cast<DWORD>(now);
    Msg.pt = S.Input.CursorPos;
    if (remove) {
      Q.QuitPosted = false;
      Took(Q, Msg);
    }
    return true;
  }

  if (Wnd != ThreadMessagesOnly && InRange(WM_PAINT, FilterMin, FilterMax)) {
    if (HWND paint = FindPaint(Wnd)) {
      // The paint stays until the window is validated, so removing it takes nothing off.
      Msg = MSG{};
      Msg.hwnd = paint;
      Msg.message = WM_PAINT;
      Msg.time = static_cast<DWORD>(now);
      Msg.pt = S.Input.CursorPos;
      if (remove) Took(Q, Msg);
      return true;
    }
  }
  // A timer is made whenever nothing else waits: a timer whose handler outlasts its
  // interval is due again at every look, and the input and display events only a turn of
  // the back end brings in would wait for ever behind it. They get that turn first.
  if (MSG due; InRange(WM_TIMER, FilterMin, FilterMax) && TakeTimerMessage(Wnd, false, now, due)) {
    const std::size_t waiting = Q.Posted.size();
    S.Backend->Poll();
    TakeIncoming(S);
    if (Q.Posted.size() != waiting) return PeekMessage(Msg, Wnd, FilterMin, FilterMax, RemoveFlags);
  }
  if (InRange(WM_TIMER, FilterMin, FilterMax) && TakeTimerMessage(Wnd, remove, now, Msg)) {
    if (remove) Took(Q, Msg);
    return true;
  }

  return false;
}

bool WaitMessage() { return WaitFiltered(0, 0, 0); }

bool GetMessage(MSG& Msg, HWND Wnd, UINT FilterMin, UINT FilterMax) {
  for (;;) {
    if (PeekMessage(Msg, Wnd, FilterMin, FilterMax, PM_REMOVE)) return Msg.message != WM_QUIT;
    if (!WaitFiltered(Wnd, FilterMin, FilterMax)) {
      MSG probe;
      if (!PeekMessage(probe, Wnd, FilterMin, FilterMax, PM_NOREMOVE))
        throw EWindowSystem(u"The message loop waits for a message that can never come");
    }
  }
}

bool TranslateMessage(const MSG& Msg) {
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return false;
  TWindowSystem& S = System();
  const char16_t ch = CharFromKey(static_cast<WORD>(Msg.wParam), S.Input.Keys);
  if (ch == 0) return false;
  MSG m = Msg;
  m.message = Msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  m.wParam = ch;
  // The character comes before any input queued after its key, as it would from a
  // keyboard: key down, its character, then the key up.
  TQueueState& Q = S.Queue;
  auto at = std::find_if(Q.Posted.begin(), Q.Posted.end(), [](const MSG& q) { return IsInput(q.message); });
  Q.Posted.insert(at, m);
  Q.ChangedKinds |= QS_KEY;
  return true;
}

LRESULT DispatchMessage(const MSG& Msg) {
  TQueueState& Q = System().Queue;
  ++Q.DispatchDepth;
  struct TLeave {
    TQueueState& Q;
    ~TLeave() { --Q.DispatchDepth; }
  } leave{Q};
  if (CallTimerProc(Msg)) return 0;
  if (Msg.message != WM_PAINT) return CallProcedure(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam, false);

  TWindowRecord* window = FindWindowRecord(Msg.hwnd);
  std::optional<gfx::TRegion> before;
  if (window) before = window->Paint.Update;
  const LRESULT result = CallProcedure(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam, false);
  // A handler that neither painted nor passed the message on left the update region as
  // it was; the paint would come straight back and the loop would spin, so the window
  // is validated here as the default handling would have done.
  window = FindWindowRecord(Msg.hwnd);
  if (window && before && !window->Paint.Update.IsEmpty() && window->Paint.Update == *before)
    ValidateRect(Msg.hwnd, nullptr);
  return result;
}

DWORD GetMessageTime() { return System().Queue.LastTime; }

DWORD GetMessagePos() {
  const TPoint& p = System().Queue.LastPos;
  return static_cast<DWORD>(MAKELPARAM(p.X, p.Y));
}

bool GetInputState() {
  TWindowSystem& S = System();
  TakeIncoming(S);
  return std::any_of(S.Queue.Posted.begin(), S.Queue.Posted.end(),
                     [](const MSG& m) { return (KindOf(m.message) & (QS_KEY | QS_MOUSEBUTTON)) != 0; });
}

DWORD GetQueueStatus(UINT Flags) {
  TWindowSystem& S = System();
  TQueueState& Q = S.Queue;
  TakeIncoming(S);
  UINT current = 0;
  for (const MSG& m : Q.Posted) current |= KindOf(m.message);
  if (Q.QuitPosted) current |= QS_POSTMESSAGE;
  if (MarkDueTimers(rtl::GetTickCount64())) current |= QS_TIMER;
  if (FindWindowToPaint(0) != 0) {
    current |= QS_PAINT;
    if (!Q.PaintSeen) Q.ChangedKinds |= QS_PAINT;
    Q.PaintSeen = true;
  } else {
    Q.PaintSeen = false;
  }
  const UINT changed = Q.ChangedKinds & current & Flags;
  Q.ChangedKinds &= ~Flags;
  return (static_cast<DWORD>(changed) << 16) | (current & Flags);
}

}  // namespace win
