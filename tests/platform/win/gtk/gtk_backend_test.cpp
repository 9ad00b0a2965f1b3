// The GTK back end on a real X server (Xvfb split into two monitors): windows of the
// window system appear, move and stack on the X screen with their pixels, and real X
// input (xdotool) reaches their window procedures.

#include "platform/win/gtk/gtk_backend.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdi_object.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/backend.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/monitor.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/support/x_session.h"

namespace {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::TPoint;
using win::TRect;
using win::UINT;
using win::WPARAM;

testing_x::TXSession& Session() {
  return testing_x::XSession({2560, 1024, {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}, false});
}

struct TSeen {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// Each test runs on a fresh window system over the GTK back end, with one class of
// windows that fill their client area with a colour of their own and record messages.
class GtkBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_x::TXSession& x = Session();
    ASSERT_TRUE(x.Ok()) << x.Error();
    std::string reason;
    ASSERT_TRUE(win::gtk::OpenDisplay(&reason)) << reason;
    win::InstallWindowSystem(win::gtk::MakeBackend());
    FProc = win::MakeWndProc([this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
      Seen.push_back({Wnd, Msg, WParam, LParam});
      if (Msg == ThrowOn) throw rtl::Exception(u"thrown by the window procedure");
      if (Msg == win::WM_PAINT) {
        win::PAINTSTRUCT ps;
        gfx::HDC dc = win::BeginPaint(Wnd, ps);
        TRect client;
        win::GetClientRect(Wnd, client);
        gfx::HBRUSH brush = gfx::CreateSolidBrush(Colors[Wnd]);
        gfx::FillRect(dc, client, brush);
        gfx::DeleteObject(brush);
        win::EndPaint(Wnd, ps);
        return 0;
      }
      if (Msg == win::WM_ERASEBKGND) return 1;
      return win::DefWindowProc(Wnd, Msg, WParam, LParam);
    });
    win::WNDCLASS cls;
    cls.lpfnWndProc = FProc;
    cls.lpszClassName = u"GtkTestWindow";
    win::RegisterClass(cls);
  }

  void TearDown() override {
    if (win::WindowSystemInstalled()) win::UninstallWindowSystem();
    if (FProc != nullptr) win::FreeWndProc(FProc);
    // The X server forgets the windows before the next test looks at the screen.
    win::gtk::ProcessEvents(0);
    gdk_display_sync(gdk_display_get_default());
  }

  // A frameless top-level window: its client area is its whole rectangle.
  HWND Make(const TRect& R, win::COLORREF Color, win::DWORD ExStyle = 0, win::DWORD Style = win::WS_POPUP) {
    HWND wnd = win::CreateWindowEx(ExStyle, u"GtkTestWindow", u"test", Style, R.Left, R.Top, R.Width(), R.Height(), 0);
    Colors[wnd] = Color;
    return wnd;
  }

  // Runs the window system's loop (messages, then GTK's events) until Done, for at
  // most Ms milliseconds of real time: generous, since a busy machine delays the X
  // server, GTK and xdotool alike, and a wait that succeeds ends at once.
  bool RunUntil(const std::function<bool()>& Done, int Ms = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    for (;;) {
      win::PumpPending();
      if (Done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      win::Backend()->Wait(20);
    }
  }

  const TSeen* Find(HWND Wnd, UINT Msg, size_t From = 0) const {
    for (size_t i = From; i < Seen.size(); ++i)
      if (Seen[i].Wnd == Wnd && Seen[i].Msg == Msg) return &Seen[i];
    return nullptr;
  }

  static ::Window Xid(HWND Wnd) {
    GtkWidget* widget = win::gtk::WindowWidget(Wnd);
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
  }

  struct TXState {
    TRect Rect{};
    bool Viewable = false;
    bool OverrideRedirect = false;
  };
  // What the X server has of the window now.
  static TXState XState(HWND Wnd) {
    TXState state;
    const ::Window xid = Xid(Wnd);
    if (xid == 0) return state;
    Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XSync(dpy, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, xid, &a)) return state;
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(dpy, xid, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    state.Rect = TRect{x, y, x + a.width, y + a.height};
    state.Viewable = a.map_state == IsViewable;
    state.OverrideRedirect = a.override_redirect != 0;
    return state;
  }

  // The colour on the X screen at P, 0x00BBGGRR.
  static win::COLORREF ScreenPixel(TPoint P) {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), P.X, P.Y, 1, 1);
    if (pixbuf == nullptr) return 0xFFFFFFFF;
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    const win::COLORREF c = p[0] | (p[1] << 8) | (p[2] << 16);
    g_object_unref(pixbuf);
    return c;
  }

  // Runs xdotool with Args while the loop runs, until it ended and Done holds.
  bool Input(const std::vector<std::string>& Args, const std::function<bool()>& Done) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), Args.begin(), Args.end());
    const pid_t pid = Session().Start(argv);
    if (pid <= 0) return false;
    int code = 0;
    const bool ended = RunUntil([&] { return testing_x::TXSession::Finished(pid, &code); });
    return ended && code == 0 && RunUntil(Done);
  }

  std::vector<TSeen> Seen;
  std::map<HWND, win::COLORREF> Colors;
  // A message the procedure answers by throwing.
  UINT ThrowOn = 0;

 private:
  win::WNDPROC FProc = nullptr;
};

constexpr win::COLORREF kRed = 0x0000FF;
constexpr win::COLORREF kBlue = 0xFF0000;
constexpr win::COLORREF kGreen = 0x00FF00;

TEST_F(GtkBackendTest, MonitorsComeFromRandRPrimaryFirst) {
  ASSERT_EQ(win::MonitorCount(), 2);
  win::MONITORINFO first, second;
  ASSERT_TRUE(win::GetMonitorInfo(win::MonitorHandle(0), first));
  ASSERT_TRUE(win::GetMonitorInfo(win::MonitorHandle(1), second));
  EXPECT_EQ(first.rcMonitor, (TRect{0, 0, 1280, 1024}));
  EXPECT_EQ(second.rcMonitor, (TRect{1280, 0, 2560, 1024}));
  // No window manager reserves anything: the work areas are the monitors.
  EXPECT_EQ(first.rcWork, first.rcMonitor);
  EXPECT_EQ(second.rcWork, second.rcMonitor);
  EXPECT_EQ(win::MonitorFromPoint({2000, 500}, 0), win::MonitorHandle(1));
}

TEST_F(GtkBackendTest, AWindowShowsOnTheScreenWhereTheWindowSystemPutsIt) {
  const HWND wnd = Make({100, 120, 400, 320}, kRed);
  ASSERT_NE(win::gtk::WindowWidget(wnd), nullptr);
  ASSERT_NE(win::gtk::WindowContainer(wnd), nullptr);
  EXPECT_TRUE(GTK_IS_FIXED(win::gtk::WindowContainer(wnd)));
  EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(win::gtk::WindowWidget(wnd))));
  // Created hidden: not on the screen until shown.
  RunUntil([] { return false; }, 100);
  EXPECT_FALSE(XState(wnd).Viewable);

  win::ShowWindow(wnd, win::SW_SHOW);
  ASSERT_TRUE(RunUntil([&] {
    return XState(wnd).Viewable && XState(wnd).Rect == TRect{100, 120, 400, 320};
  })) << XState(wnd).Rect.Left
      << "," << XState(wnd).Rect.Top << " " << XState(wnd).Rect.Width() << "x" << XState(wnd).Rect.Height();
  EXPECT_FALSE(XState(wnd).OverrideRedirect);
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({250, 220}) == kRed; })) << std::hex << ScreenPixel({250, 220});

  // Moved onto the second monitor and made smaller.
  win::SetWindowPos(wnd, 0, 1500, 50, 120, 80, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  EXPECT_TRUE(RunUntil([&] {
    return XState(wnd).Rect == TRect{1500, 50, 1620, 130};
  })) << XState(wnd).Rect.Left
      << "," << XState(wnd).Rect.Top << " " << XState(wnd).Rect.Width() << "x" << XState(wnd).Rect.Height();
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({1560, 90}) == kRed && ScreenPixel({250, 220}) != kRed; }));

  // Made bigger again: the new part is painted too.
  win::SetWindowPos(wnd, 0, 1500, 50, 300, 200, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({1790, 240}) == kRed; }));

  win::ShowWindow(wnd, win::SW_HIDE);
  EXPECT_TRUE(RunUntil([&] { return !XState(wnd).Viewable; }));
  win::ShowWindow(wnd, win::SW_SHOWNOACTIVATE);
  EXPECT_TRUE(RunUntil([&] { return XState(wnd).Viewable; }));
  // Without a window manager an icon has nowhere to show: off the screen, and back.
  win::ShowWindow(wnd, win::SW_MINIMIZE);
  EXPECT_TRUE(RunUntil([&] { return !XState(wnd).Viewable; }));
  win::ShowWindow(wnd, win::SW_RESTORE);
  EXPECT_TRUE(RunUntil([&] { return XState(wnd).Viewable && XState(wnd).Rect == TRect{1500, 50, 1800, 250}; }));

  win::SetWindowText(wnd, u"Расписание");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(win::gtk::WindowWidget(wnd))), "Расписание");

  win::DestroyWindow(wnd);
  EXPECT_EQ(win::gtk::WindowWidget(wnd), nullptr);
  EXPECT_EQ(win::gtk::WindowContainer(wnd), nullptr);
}

TEST_F(GtkBackendTest, RepaintsAndStackingReachTheScreen) {
  const HWND below = Make({200, 200, 500, 500}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  const HWND above = Make({300, 300, 600, 600}, kBlue, 0, win::WS_POPUP | win::WS_VISIBLE);
  const TPoint overlap{400, 400};
  ASSERT_TRUE(RunUntil([&] { return ScreenPixel(overlap) == kBlue && ScreenPixel({250, 250}) == kRed; }));

  win::SetWindowPos(below, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel(overlap) == kRed; }));

  // A new colour painted by the window system shows.
  Colors[above] = kGreen;
  win::InvalidateRect(above, nullptr, true);
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({550, 550}) == kGreen; }));

  // Menus, hints and drop-down lists never take activation: override-redirect popups,
  // kept above the ordinary windows.
  const HWND menu = Make({350, 350, 450, 450}, kBlue, win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW);
  win::ShowWindow(menu, win::SW_SHOWNOACTIVATE);
  EXPECT_TRUE(RunUntil([&] { return XState(menu).Viewable && ScreenPixel(overlap) == kBlue; }));
  EXPECT_TRUE(XState(menu).OverrideRedirect);
  EXPECT_EQ(win::GetActiveWindow(), above);
  win::SetWindowPos(above, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({420, 420}) == kBlue && ScreenPixel({460, 460}) == kGreen; }));

  // Activating an ordinary window leaves a stay-on-top window above it.
  const HWND onTop = Make({380, 100, 480, 260}, kGreen, win::WS_EX_TOPMOST, win::WS_POPUP | win::WS_VISIBLE);
  ASSERT_TRUE(RunUntil([&] { return ScreenPixel({430, 230}) == kGreen; }));
  win::SetActiveWindow(below);
  ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(GTK_WINDOW(win::gtk::WindowWidget(below))); }));
  RunUntil([] { return false; }, 100);
  EXPECT_EQ(ScreenPixel({430, 230}), kGreen);
  win::DestroyWindow(onTop);

  // The screen as a PNG file.
  char path[] = "/tmp/gtk_screen_XXXXXX.png";
  const int fd = mkstemps(path, 4);
  ASSERT_GE(fd, 0);
  close(fd);
  std::string error;
  ASSERT_TRUE(win::gtk::SaveScreenPng(path, &error)) << error;
  GdkPixbuf* shot = gdk_pixbuf_new_from_file(path, nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(shot), 2560);
  EXPECT_EQ(gdk_pixbuf_get_height(shot), 1024);
  const guchar* p =
      gdk_pixbuf_get_pixels(shot) + 250 * gdk_pixbuf_get_rowstride(shot) + 250 * gdk_pixbuf_get_n_channels(shot);
  EXPECT_EQ(p[0] | (p[1] << 8) | (p[2] << 16), static_cast<int>(kRed));
  g_object_unref(shot);
  std::remove(path);
  EXPECT_FALSE(win::gtk::SaveScreenPng("/nonexistent/dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent/dir/x.png"), std::string::npos);

  // The colours of an area of the screen, counted up to a limit: one inside the red
  // window, red and blue where the two windows meet, none off the screen.
  EXPECT_EQ(win::gtk::ScreenColours({240, 240, 260, 260}, 16), 1);
  EXPECT_EQ(win::gtk::ScreenColours({290, 290, 310, 310}, 16), 2);
  EXPECT_EQ(win::gtk::ScreenColours({0, 0, 2560, 1024}, 2), 2);
  EXPECT_EQ(win::gtk::ScreenColours({3000, 3000, 3100, 3100}, 16), 0);
}

// X shows no window see-through without a compositor: a colour key cuts its pixels out of
// the window's shape, following what the window paints.
TEST_F(GtkBackendTest, AColourKeyedWindowLetsTheWindowBelowShowThroughItsKeyPixels) {
  Make({200, 200, 500, 500}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  const HWND keyed = Make({300, 300, 400, 400}, kBlue, win::WS_EX_LAYERED | win::WS_EX_TOOLWINDOW);
  ASSERT_TRUE(win::SetLayeredWindowAttributes(keyed, kBlue, 255, win::LWA_COLORKEY));
  win::ShowWindow(keyed, win::SW_SHOWNOACTIVATE);
  ASSERT_TRUE(RunUntil([&] { return XState(keyed).Viewable; }));
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({350, 350}) == kRed; })) << "the key colour covers the window below";

  Colors[keyed] = kGreen;
  win::InvalidateRect(keyed, nullptr, true);
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({350, 350}) == kGreen; })) << "a colour off the key does not show";
  // Another key, and the window's own colour goes again.
  ASSERT_TRUE(win::SetLayeredWindowAttributes(keyed, kGreen, 255, win::LWA_COLORKEY));
  EXPECT_TRUE(RunUntil([&] { return ScreenPixel({350, 350}) == kRed; })) << "a new key lets nothing through";
}

TEST_F(GtkBackendTest, RealPointerInputReachesTheWindowAtItsClientPoint) {
  const HWND wnd = Make({100, 100, 500, 400}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  ASSERT_TRUE(RunUntil([&] { return XState(wnd).Viewable && ScreenPixel({150, 130}) == kRed; }));

  ASSERT_TRUE(
      Input({"mousemove", "150", "130", "click", "1"}, [&] { return Find(wnd, win::WM_LBUTTONUP) != nullptr; }));
  const TSeen* down = Find(wnd, win::WM_LBUTTONDOWN);
  const TSeen* up = Find(wnd, win::WM_LBUTTONUP);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(win::GET_X_LPARAM(down->LParam), 50);
  EXPECT_EQ(win::GET_Y_LPARAM(down->LParam), 30);
  EXPECT_EQ(win::GET_X_LPARAM(up->LParam), 50);
  EXPECT_NE(Find(wnd, win::WM_MOUSEMOVE), nullptr);

  // A right click elsewhere in the window.
  ASSERT_TRUE(
      Input({"mousemove", "400", "300", "click", "3"}, [&] { return Find(wnd, win::WM_RBUTTONUP) != nullptr; }));
  EXPECT_EQ(win::GET_X_LPARAM(Find(wnd, win::WM_RBUTTONDOWN)->LParam), 300);
  EXPECT_EQ(win::GET_Y_LPARAM(Find(wnd, win::WM_RBUTTONDOWN)->LParam), 200);

  // The wheel goes to the focus window: up is +120, down -120.
  const size_t from = Seen.size();
  ASSERT_TRUE(Input({"click", "4", "click", "5"}, [&] {
    const TSeen* first = Find(wnd, win::WM_MOUSEWHEEL, from);
    return first != nullptr && Find(wnd, win::WM_MOUSEWHEEL, first - Seen.data() + 1) != nullptr;
  }));
  const TSeen* first = Find(wnd, win::WM_MOUSEWHEEL, from);
  const TSeen* second = Find(wnd, win::WM_MOUSEWHEEL, first - Seen.data() + 1);
  EXPECT_EQ(static_cast<short>(win::HIWORD(first->WParam)), 120);
  EXPECT_EQ(static_cast<short>(win::HIWORD(second->WParam)), -120);

  // No double click from GTK: two quick clicks are judged by the window system (this
  // class takes none, so two plain presses).
  const size_t before = Seen.size();
  ASSERT_TRUE(Input({"click", "--repeat", "2", "--delay", "30", "1"}, [&] {
    const TSeen* a = Find(wnd, win::WM_LBUTTONUP, before);
    return a != nullptr && Find(wnd, win::WM_LBUTTONUP, a - Seen.data() + 1) != nullptr;
  }));
  EXPECT_EQ(Find(wnd, win::WM_LBUTTONDBLCLK, before), nullptr);
}

TEST_F(GtkBackendTest, RealInputReachesAProgramWhoseTimerOutlastsItsInterval) {
  const HWND wnd = Make({100, 100, 500, 400}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  ASSERT_TRUE(RunUntil([&] { return XState(wnd).Viewable && ScreenPixel({150, 130}) == kRed; }));
  // Work slower than the timer's interval: the timer is due again whenever the queue is
  // looked at, so a loop that waits only for an empty queue never waits.
  int ticks = 0;
  win::SetTimer(wnd, 1, 5, [&ticks](HWND, UINT, win::UINT_PTR, win::DWORD) {
    ++ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  });
  const auto busyUntil = [](const std::function<bool()>& Done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      win::MSG msg;
      if (win::PeekMessage(msg, 0, 0, 0, win::PM_REMOVE)) {
        win::TranslateMessage(msg);
        win::DispatchMessage(msg);
      } else {
        win::Backend()->Wait(20);
      }
    }
    return true;
  };
  // The click is sent once the timer has been due twice, so it comes to a loop that is
  // already behind (on a fast machine it could otherwise come before the second tick).
  ASSERT_TRUE(busyUntil([&] { return ticks > 1; })) << "the timer never came twice";
  const pid_t pid = Session().Start({"xdotool", "mousemove", "150", "130", "click", "1"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(busyUntil([&] { return Find(wnd, win::WM_LBUTTONUP) != nullptr; })) << "the click never came";
  win::KillTimer(wnd, 1);
  RunUntil([&] { return testing_x::TXSession::Finished(pid); });
}

TEST_F(GtkBackendTest, AnExceptionFromAProcedureCalledDuringInputLeavesTheWait) {
  const HWND wnd = Make({100, 100, 300, 300}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  ASSERT_TRUE(RunUntil([&] { return XState(wnd).Viewable; }));
  // The window system asks for the cursor while the GTK event is being delivered.
  ThrowOn = win::WM_SETCURSOR;
  const pid_t pid = Session().Start({"xdotool", "mousemove", "200", "200"});
  std::string what;
  try {
    RunUntil([&] { return false; }, 3000);
  } catch (const rtl::Exception& e) {
    what = e.what();
  }
  ThrowOn = 0;
  EXPECT_EQ(what, "thrown by the window procedure");
  RunUntil([&] { return testing_x::TXSession::Finished(pid); });
}

TEST_F(GtkBackendTest, TheCursorShowsOnTheWindows) {
  const HWND wnd = Make({100, 100, 300, 300}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  ASSERT_TRUE(RunUntil([&] { return XState(wnd).Viewable; }));
  GdkWindow* window = gtk_widget_get_window(win::gtk::WindowWidget(wnd));
  win::SetCursor(win::LoadCursor(0, win::IDC_IBEAM));
  GdkCursor* ibeam = gdk_window_get_cursor(window);
  ASSERT_NE(ibeam, nullptr);
  win::SetCursor(win::LoadCursor(0, win::IDC_HAND));
  EXPECT_NE(gdk_window_get_cursor(window), nullptr);
  EXPECT_NE(gdk_window_get_cursor(window), ibeam);
  win::SetCursor(0);
  ASSERT_NE(gdk_window_get_cursor(window), nullptr);
  EXPECT_EQ(gdk_cursor_get_cursor_type(gdk_window_get_cursor(window)), GDK_BLANK_CURSOR);
}

TEST_F(GtkBackendTest, APopupHoldingTheCaptureHearsClicksAnywhereOnTheScreen) {
  const HWND owner = Make({100, 100, 500, 400}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  const HWND list = Make({150, 150, 300, 300}, kBlue, win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST);
  win::ShowWindow(list, win::SW_SHOWNOACTIVATE);
  ASSERT_TRUE(RunUntil([&] { return XState(list).Viewable; }));
  win::SetCapture(list);
  // Far from every window of ours.
  ASSERT_TRUE(
      Input({"mousemove", "2000", "900", "click", "1"}, [&] { return Find(list, win::WM_LBUTTONUP) != nullptr; }));
  const TSeen* down = Find(list, win::WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(win::GET_X_LPARAM(down->LParam), 2000 - 150);
  EXPECT_EQ(win::GET_Y_LPARAM(down->LParam), 900 - 150);

  // Without the capture, a click there reaches nobody, and our own windows get theirs.
  win::ReleaseCapture();
  const size_t from = Seen.size();
  ASSERT_TRUE(Input({"click", "1", "mousemove", "400", "350", "click", "1"},
                    [&] { return Find(owner, win::WM_LBUTTONUP, from) != nullptr; }));
  EXPECT_EQ(Find(list, win::WM_LBUTTONDOWN, from), nullptr);
}

struct TKeyCase {
  const char* Keys;  // xdotool key names
  win::WORD Key;     // the first WM_KEYDOWN expected (0: none)
  char16_t Char;     // the WM_CHAR expected (0: none)
};

TEST_F(GtkBackendTest, RealKeysReachTheFocusWindowAsClassicKeysAndCharacters) {
  const HWND wnd = Make({100, 100, 400, 300}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  ASSERT_EQ(win::GetFocus(), wnd);
  // The active window holds the X keyboard focus.
  ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(GTK_WINDOW(win::gtk::WindowWidget(wnd))); }));

  const TKeyCase cases[] = {
      {"a", 'A', u'a'},
      {"shift+a", win::VK_SHIFT, u'A'},
      {"shift+1", win::VK_SHIFT, u'!'},
      {"Return", win::VK_RETURN, u'\r'},
      {"F5", win::VK_F5, 0},
      {"Left", win::VK_LEFT, 0},
      {"KP_Add", win::VK_ADD, u'+'},
      {"ctrl+c", win::VK_CONTROL, 3},
      {"comma", win::VK_OEM_COMMA, u','},
      {"Cyrillic_zhe", 0, u'ж'},
  };
  // A keysym of no default key is given a key of its own first, as a keyboard with that
  // layout has it, and GDK has heard of the change before anything is typed.
  ASSERT_TRUE(Session().MapKeysym("Cyrillic_zhe", "Cyrillic_ZHE"));
  ASSERT_TRUE(RunUntil([] {
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    const bool mapped = gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                                          GDK_KEY_Cyrillic_zhe, &keys, &count) != FALSE;
    g_free(keys);
    return mapped && count > 0;
  }));
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    const size_t from = Seen.size();
    // The events are read only once xdotool has ended, as on a busy machine where this
    // process runs late: what a key gives must not depend on when it is read. Done when
    // the last key of the chord came up and the character expected came.
    const pid_t pid = Session().Start({"xdotool", "key", c.Keys});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(RunUntil([&] {
      return (c.Key == 0 || Find(wnd, win::WM_KEYUP, from) != nullptr) &&
             (c.Char == 0 || Find(wnd, win::WM_CHAR, from) != nullptr);
    }));
    RunUntil([] { return false; }, 50);
    const TSeen* down = Find(wnd, win::WM_KEYDOWN, from);
    if (c.Key != 0) {
      ASSERT_NE(down, nullptr);
      EXPECT_EQ(down->WParam, c.Key);
    } else {
      EXPECT_EQ(down, nullptr);
    }
    const TSeen* ch = Find(wnd, win::WM_CHAR, from);
    if (c.Char != 0) {
      ASSERT_NE(ch, nullptr);
      EXPECT_EQ(ch->WParam, static_cast<WPARAM>(c.Char));
    } else {
      EXPECT_EQ(ch, nullptr);
    }
  }
  // Every key is up again afterwards.
  EXPECT_GE(win::GetKeyState(win::VK_SHIFT), 0);
  EXPECT_GE(win::GetKeyState(win::VK_CONTROL), 0);
}

TEST_F(GtkBackendTest, KeyboardFocusGoingToAnotherProgramMakesTheApplicationInactive) {
  const HWND wnd = Make({100, 100, 400, 300}, kRed, 0, win::WS_POPUP | win::WS_VISIBLE);
  GtkWindow* window = GTK_WINDOW(win::gtk::WindowWidget(wnd));
  ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(window); }));
  ASSERT_EQ(win::GetActiveWindow(), wnd);

  // Another program's window takes the keyboard.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const ::Window foreign = XCreateSimpleWindow(other, DefaultRootWindow(other), 600, 600, 100, 100, 0, 0, 0);
  XMapWindow(other, foreign);
  XSync(other, False);
  XSetInputFocus(other, foreign, RevertToParent, CurrentTime);
  XSync(other, False);
  const size_t from = Seen.size();
  EXPECT_TRUE(RunUntil([&] { return win::GetActiveWindow() == 0; }));
  const TSeen* app = Find(wnd, win::WM_ACTIVATEAPP, from);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->WParam, 0u);

  // And gives it back to our window: the window system activates it again.
  XSetInputFocus(other, Xid(wnd), RevertToParent, CurrentTime);
  XSync(other, False);
  EXPECT_TRUE(RunUntil([&] { return win::GetActiveWindow() == wnd && win::GetFocus() == wnd; }));
  XDestroyWindow(other, foreign);
  XCloseDisplay(other);
}

TEST_F(GtkBackendTest, AWakeFromAnotherThreadEndsAWaitWithoutLimit) {
  // A wake that came before the wait is not lost.
  win::Backend()->Wake();
  EXPECT_TRUE(win::Backend()->Wait(std::nullopt));

  std::atomic<bool> woken{false};
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    woken = true;
    win::Backend()->Wake();
  });
  EXPECT_TRUE(win::Backend()->Wait(std::nullopt));
  EXPECT_TRUE(woken.load());
  waker.join();

  // A zero timeout never blocks.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(win::Backend()->Wait(0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(GtkBackendTest, TimersAndThreadPostsEndGetMessage) {
  const HWND wnd = Make({0, 0, 100, 100}, kRed);
  win::SetTimer(wnd, 7, 50);
  // A thread's post arrives too; it comes later than the timer.
  std::thread poster([wnd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    win::PostMessage(wnd, win::WM_USER + 1, 0, 0);
  });
  bool timer = false, posted = false;
  win::MSG msg;
  while (!(timer && posted) && win::GetMessage(msg, 0, 0, 0)) {
    if (msg.message == win::WM_TIMER && msg.wParam == 7) timer = true;
    if (msg.message == win::WM_USER + 1) posted = true;
    win::DispatchMessage(msg);
  }
  poster.join();
  EXPECT_TRUE(timer);
  EXPECT_TRUE(posted);
}

}  // namespace
