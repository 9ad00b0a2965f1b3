#include "tests/components/gtk/desktop_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

std::string TDesktopTest::ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TDesktopTest::OutputFile() {
  return (std::filesystem::temp_directory_path() /
          ("vd_desktop_" + std::to_string(::getpid()) + "_" + std::to_string(++FOutputs)))
      .string();
}

void TDesktopTest::Reap(pid_t Pid) {
  if (testing_x::TXSession::Finished(Pid)) return;
  ::kill(Pid, SIGTERM);
  ::waitpid(Pid, nullptr, 0);
}

void TDesktopTest::RemoveFile(const std::string& Path) {
  std::error_code ignored;
  std::filesystem::remove(Path, ignored);
}

namespace {

gboolean CancelDialogs(gpointer Fired) {
  *static_cast<bool*>(Fired) = true;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next)
    if (GTK_IS_DIALOG(w->data)) gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
  g_list_free(windows);
  return G_SOURCE_REMOVE;
}

}  // namespace

::testing::AssertionResult TDesktopTest::Drive(const std::string& Script, const std::function<void()>& Call,
                                               unsigned LimitMs) {
  const std::string log = OutputFile();
  const pid_t pid = X().Start({"/bin/sh", "-xc", "{ " + Script + "; } > '" + log + "' 2>&1"});
  bool fired = false;
  const guint watchdog = g_timeout_add(LimitMs, CancelDialogs, &fired);
  Call();
  if (!fired) g_source_remove(watchdog);
  int code = -1;
  // The driver ends by itself once the dialog it works is gone; how long that takes on
  // a busy machine is not ours to guess, so only a driver that hangs is stopped.
  const bool ended = Until([&] { return testing_x::TXSession::Finished(pid, &code); }, LimitMs);
  if (!ended) Reap(pid);
  const std::string said = ReadFile(log);
  RemoveFile(log);
  if (fired) return ::testing::AssertionFailure() << "the dialog was still open after " << LimitMs << " ms:\n" << said;
  if (!ended) return ::testing::AssertionFailure() << "the driver did not end after the dialog closed:\n" << said;
  if (code != 0) return ::testing::AssertionFailure() << "the driver failed with " << code << ":\n" << said;
  return ::testing::AssertionSuccess();
}

std::string TDesktopTest::FocusDialog(const std::string& Title) {
  // A dialog can be found between being mapped and being viewable, where focusing it fails
  // with BadMatch; and xdotool's own wait for the focus never ends if the window goes
  // meanwhile. So the focus is asked for and then looked at, again until it is there.
  const std::string find = "xdotool search --sync --onlyvisible --name '^" + Title + "$' | head -n 1";
  return "until w=$(" + find +
         ") && xdotool windowfocus \"$w\" 2>/dev/null && [ \"$(xdotool getwindowfocus -f 2>/dev/null)\" = \"$w\" ]; "
         "do sleep 0.1; done";
}

std::string TDesktopTest::TypeAndAccept(const std::string& Title, const std::string& Text) {
  return "xdotool type '" + Text + "' && " + Accept(Title);
}

std::string TDesktopTest::Accept(const std::string& Title, const std::string& Key) {
  const std::string find = "xdotool search --onlyvisible --name '^" + Title + "$'";
  // After each press the dialog gets a while to go before the key is pressed again: a
  // press that reaches it as it closes would land in whatever takes the focus next.
  return "w=$(" + find + " | head -n 1) && while " + find + " >/dev/null; do xdotool key --window \"$w\" " + Key +
         "; i=0; while [ $i -lt 10 ] && " + find + " >/dev/null; do sleep 0.2; i=$((i + 1)); done; done";
}

std::string TDesktopTest::Drag(const std::vector<std::string>& Uris, const std::vector<TDragStop>& Stops) {
  const std::string log = OutputFile();
  std::string source = "'" DRAG_SOURCE_EXE "' 700 150";
  for (const std::string& uri : Uris) source += " '" + uri + "'";
  // Every step waits for the state it needs: the window shown, the drag begun, the
  // target's latest answer (each move over the target asks again).
  std::string script = "log='" + log + "'; said() { grep -q \"^$1\" \"$log\"; }; " +
                       "answer() { grep '^status' \"$log\" | tail -n 1; }; " + source +
                       " > \"$log\" & src=$!; trap 'kill $src 2>/dev/null' EXIT; trap 'exit 143' TERM; "
                       "until said ready; do sleep 0.05; done; "
                       "xdotool mousemove 760 210 mousedown 1; "
                       "until said began; do sleep 0.05; done; ";
  // Over to the first stop in steps (XDND looks at the window under the pointer at each
  // motion), from one stop to the next straight.
  std::string steps = "680 600 520 440 ";
  for (const TDragStop& stop : Stops) {
    const std::string x = std::to_string(stop.At.X), y = std::to_string(stop.At.Y);
    script += "for x in " + std::exchange(steps, "") + x + "; do xdotool mousemove $x " + y + "; done; " +
              "until [ \"$(answer)\" = 'status " + stop.Answer + "' ]; do xdotool mousemove " +
              std::to_string(stop.At.X + 1) + " " + y + "; xdotool mousemove " + x + " " + y + "; sleep 0.05; done; ";
  }
  script += "xdotool mouseup 1; until said end; do sleep 0.05; done";
  const pid_t pid = Background({"/bin/sh", "-c", script});
  int code = -1;
  const bool ended = Until([&] { return testing_x::TXSession::Finished(pid, &code); }, 60000);
  std::string said = ReadFile(log);
  RemoveFile(log);
  EXPECT_TRUE(ended && code == 0) << "the drag did not come to an end:\n" << said;
  return said;
}

unsigned long TDesktopTest::ClipboardOwner() {
  GdkDisplay* display = gdk_display_get_default();
  return XGetSelectionOwner(GDK_DISPLAY_XDISPLAY(display), gdk_x11_get_xatom_by_name_for_display(display, "CLIPBOARD"));
}

void TDesktopTest::OfferFromXclip(const std::string& Bytes, const std::string& Target) {
  const std::string file = OutputFile();
  {
    std::ofstream out(file, std::ios::binary);
    out << Bytes;
  }
  const unsigned long before = ClipboardOwner();
  ASSERT_EQ(X().Run({"xclip", "-selection", "clipboard", "-t", Target, "-i", file}), 0);
  RemoveFile(file);
  // xclip leaves a child behind that takes the selection and serves it.
  ASSERT_TRUE(ServerUntil([before] { return ClipboardOwner() != before && ClipboardOwner() != 0; }));
}
