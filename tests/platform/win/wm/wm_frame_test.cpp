// Forms on an X display with a window manager (openbox): a form with a caption gets the
// window manager's frame with the buttons its border icons ask for, and a close from the
// window manager (its close button, the task bar, Alt+F4) is the form's own close, for an
// in-process form and for the example program, with a drop-down open too.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/position.h"
#include "platform/win/window.h"
#include "tests/app/display/display_x.h"
#include "tests/support/x_session.h"

namespace {

testing_x::TXSession& Session() {
  testing_x::TXSessionOptions options;
  options.Width = 1600;
  options.Height = 1000;
  options.WindowManager = true;
  return testing_x::XSession(options);
}

// The numbers of an X property as xprop prints it ("NAME(TYPE) = 1, 2, 0x3"); none when
// the window does not have it.
std::vector<unsigned long> PropertyNumbers(unsigned long Xid, const char* Name) {
  std::string out;
  std::vector<unsigned long> numbers;
  if (Session().Run({"xprop", "-id", std::to_string(Xid), Name}, &out) != 0) return numbers;
  const std::size_t eq = out.find(" = ");
  if (eq == std::string::npos) return numbers;
  std::istringstream items(out.substr(eq + 3));
  for (std::string item; std::getline(items, item, ',');) numbers.push_back(std::stoul(item, nullptr, 0));
  return numbers;
}

std::string PropertyText(unsigned long Xid, const char* Name) {
  std::string out;
  Session().Run({"xprop", "-id", std::to_string(Xid), Name}, &out);
  const std::size_t eq = out.find(" = ");
  return eq == std::string::npos ? std::string() : out.substr(eq + 3, out.find_last_not_of('\n') - eq - 2);
}

// The colour (0x00BBGGRR) the X screen shows at Screen.
gfx::COLORREF ScreenPixel(gfx::TPoint Screen) {
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), Screen.X, Screen.Y, 1, 1);
  if (pixel == nullptr) return 0xFFFFFFFF;
  const guchar* rgb = gdk_pixbuf_get_pixels(pixel);
  const gfx::COLORREF colour = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
  g_object_unref(pixel);
  return colour;
}

// GTK's and GLib's warnings and criticals while a test runs.
struct TGLibComplaints {
  TGLibComplaints() {
    FOld = g_log_set_default_handler(
        [](const gchar* Domain, GLogLevelFlags Level, const gchar* Message, gpointer Self) {
          if (Level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
            static_cast<TGLibComplaints*>(Self)->Said += std::string(Domain ? Domain : "") + ": " + Message + "\n";
        },
        this);
  }
  ~TGLibComplaints() { g_log_set_default_handler(FOld, nullptr); }
  TGLibComplaints(const TGLibComplaints&) = delete;
  TGLibComplaints& operator=(const TGLibComplaints&) = delete;
  std::string Said;

 private:
  GLogFunc FOld = nullptr;
};

class WmFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_x::TXSession& x = Session();
    ASSERT_TRUE(x.Ok()) << x.Error();
    std::string reason;
    ASSERT_TRUE(win::gtk::OpenDisplay(&reason)) << reason;
    win::InstallWindowSystem(win::gtk::MakeBackend());
    ui::Application()->Handle();
  }

  void TearDown() override {
    if (ui::TApplication* app = ui::Application())
      while (app->ComponentCount() > 0) rtl::Free(app->Components(app->ComponentCount() - 1));
    if (win::WindowSystemInstalled()) win::UninstallWindowSystem();
    win::gtk::ProcessEvents(0);
  }

  // Runs the program's loop until Condition holds or LimitMs passed; answers Condition.
  template <class F>
  static bool Until(F&& Condition, unsigned LimitMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
    while (!Condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return Condition();
      ui::Application()->ProcessMessages();
      win::Backend()->Wait(20);
    }
    return true;
  }

  static ui::TForm* ShowForm(const char16_t* Caption, ui::TFormBorderStyle Style, int Left) {
    auto* form = ui::Application()->CreateForm<ui::TForm>();
    form->SetCaption(Caption);
    form->SetBorderStyle(Style);
    form->SetBounds(Left, 120, 300, 200);
    form->Show();
    return form;
  }

  static unsigned long Xid(ui::TForm* Form) { return display_testing::XidOf(Form->Handle()); }

  // The frame's extents (left, right, top, bottom) once the window manager has framed the
  // form: an unframed window has them all 0.
  static std::vector<unsigned long> FrameExtents(ui::TForm* Form) {
    std::vector<unsigned long> extents;
    Until([&] { return (extents = PropertyNumbers(Xid(Form), "_NET_FRAME_EXTENTS")).size() == 4; });
    return extents;
  }
};

// The functions and decorations of the motif hints GDK writes (the bits of GdkWMFunction
// and GdkWMDecoration are the hints' own).
constexpr unsigned long kMove = GDK_FUNC_MOVE, kResize = GDK_FUNC_RESIZE, kMinimize = GDK_FUNC_MINIMIZE,
                        kMaximize = GDK_FUNC_MAXIMIZE, kClose = GDK_FUNC_CLOSE;

TEST_F(WmFrameTest, AFormWithACaptionGetsTheWindowManagersFrameWithItsBorderIconsAsButtons) {
  TGLibComplaints complaints;
  const struct {
    ui::TFormBorderStyle Style;
    const char16_t* Caption;
    bool Framed;
    unsigned long Functions;
  } cases[] = {
      {ui::bsSizeable, u"Sizeable", true, kMove | kResize | kMinimize | kMaximize | kClose},
      {ui::bsSingle, u"Single", true, kMove | kMinimize | kMaximize | kClose},
      {ui::bsDialog, u"Dialog", true, kMove | kClose},
      {ui::bsNone, u"None", false, 0},
  };
  std::vector<ui::TForm*> forms;
  int left = 40;
  for (const auto& c : cases) {
    forms.push_back(ShowForm(c.Caption, c.Style, left));
    forms.back()->SetColor(gfx::clTeal);
    left += 380;
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    ui::TForm* form = forms[i];
    SCOPED_TRACE(rtl::StringToUtf8(c.Caption));
    const std::vector<unsigned long> extents = FrameExtents(form);
    ASSERT_EQ(extents.size(), 4u) << "the window manager did not frame the window";
    const bool framed = extents[0] + extents[1] + extents[2] + extents[3] > 0;
    EXPECT_EQ(framed, c.Framed) << "extents " << ::testing::PrintToString(extents);
    if (c.Framed) {
      EXPECT_GT(extents[2], extents[3]) << "no title bar above the window";
      EXPECT_EQ(PropertyText(Xid(form), "_NET_WM_NAME"), "\"" + rtl::StringToUtf8(c.Caption) + "\"");
      // flags, functions, decorations, ...
      const std::vector<unsigned long> motif = PropertyNumbers(Xid(form), "_MOTIF_WM_HINTS");
      ASSERT_GE(motif.size(), 3u);
      EXPECT_EQ(motif[1], c.Functions);
      EXPECT_NE(motif[2], 0u) << "decorations off";
    }
    // The library paints no caption or border of its own: the whole window is client.
    EXPECT_EQ(form->ClientWidth(), form->Width());
    EXPECT_EQ(form->ClientHeight(), form->Height());
  }

  // The frame on the screen: the title bar above the sizeable form shows more than one
  // colour (its text), and the screen is kept for a look once the forms have painted.
  const gfx::TPoint origin = forms[0]->ClientToScreen({0, 0});
  const auto teal = static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clTeal));
  for (ui::TForm* form : forms)
    EXPECT_TRUE(Until([&] { return ScreenPixel(form->ClientToScreen({150, 100})) == teal; }))
        << "the form " << rtl::StringToUtf8(form->Caption()) << " did not show its colour";
  const std::vector<unsigned long> extents = FrameExtents(forms[0]);
  ASSERT_EQ(extents.size(), 4u);
  const auto top = static_cast<int>(extents[2]);
  EXPECT_GT(win::gtk::ScreenColours({origin.X, origin.Y - top, origin.X + forms[0]->Width(), origin.Y}, 8), 1);
  std::string error;
  EXPECT_TRUE(win::gtk::SaveScreenPng(WM_SCREENSHOT_DIR "/framed_forms.png", &error)) << error;
  EXPECT_EQ(complaints.Said, "");
}

TEST_F(WmFrameTest, ACloseFromTheWindowManagerRunsTheFormsCloseAndForTheMainFormEndsTheApplication) {
  TGLibComplaints complaints;
  ui::TForm* main = ShowForm(u"Main", ui::bsSizeable, 100);
  ui::TForm* second = ShowForm(u"Second", ui::bsSizeable, 600);
  ASSERT_EQ(ui::Application()->MainForm(), main);
  int queries = 0, closes = 0;
  bool allow = false;
  main->SetOnCloseQuery([&](rtl::TObject*, bool& CanClose) {
    ++queries;
    CanClose = allow;
  });
  main->SetOnClose([&](rtl::TObject*, ui::TCloseAction&) { ++closes; });
  ASSERT_EQ(FrameExtents(main).size(), 4u);
  ASSERT_EQ(FrameExtents(second).size(), 4u);
  const auto close = [](ui::TForm* Form) {
    return Session().Run({"wmctrl", "-i", "-c", std::to_string(Xid(Form))}) == 0;
  };

  // Another form closes as closing it any other way does: it hides.
  ASSERT_TRUE(close(second)) << "wmctrl failed (install the wmctrl package: scripts/deps.sh)";
  EXPECT_TRUE(Until([&] { return !second->Visible(); })) << "the second form did not close";
  EXPECT_FALSE(ui::Application()->Terminated());

  // A close the form refuses leaves it as it was, and the next close asks again.
  ASSERT_TRUE(close(main));
  ASSERT_TRUE(Until([&] { return queries == 1; })) << "the close query did not run";
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(ui::Application()->Terminated());
  EXPECT_TRUE(main->Visible());
  ASSERT_NE(Xid(main), 0u) << "the form's window is gone";
  allow = true;
  ASSERT_TRUE(close(main));
  EXPECT_TRUE(Until([&] { return ui::Application()->Terminated(); })) << "the application did not end";
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(complaints.Said, "");
}

TEST_F(WmFrameTest, MovingAndSizingByTheFrameMoveAndSizeTheForm) {
  ui::TForm* form = ShowForm(u"Moved", ui::bsSizeable, 100);
  ASSERT_EQ(FrameExtents(form).size(), 4u);
  const std::string id = std::to_string(Xid(form));
  // As the window manager does it: the X window goes, the form follows.
  ASSERT_EQ(Session().Run({"xdotool", "windowmove", id, "400", "300"}), 0);
  EXPECT_TRUE(Until([&] { return form->Left() != 100; }));
  ASSERT_EQ(Session().Run({"xdotool", "windowsize", id, "500", "260"}), 0);
  EXPECT_TRUE(Until([&] { return form->Width() == 500 && form->Height() == 260; }))
      << form->Width() << "x" << form->Height();
  // And the program's own size and place reach the X window again.
  form->SetBounds(150, 160, 300, 200);
  const win::TRect wanted{150, 160, 450, 360};
  // The X server can have the new bounds before GTK has told the form of the last step on
  // the way (a move reported with the old size): wait until both agree.
  EXPECT_TRUE(Until([&] {
    return display_testing::XWindowOf(form->Handle()).Bounds == wanted && form->BoundsRect() == wanted;
  })) << ::testing::PrintToString(display_testing::XWindowOf(form->Handle()).Bounds);
  EXPECT_EQ(form->BoundsRect(), wanted);
}

// The example program, closed with Alt+F4 as a user would, with a drop-down open and
// without.
class ExampleCloseTest : public ::testing::TestWithParam<bool> {};

std::string Slurp(const std::string& Path) {
  std::ifstream in(Path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_P(ExampleCloseTest, AltF4EndsTheExampleWithExitCodeZero) {
  const bool dropDown = GetParam();
  testing_x::TXSession& x = Session();
  ASSERT_TRUE(x.Ok()) << x.Error();
  const std::string errors = WM_SCREENSHOT_DIR "/visits_form_stderr.txt";
  const pid_t pid = x.Start({VISITS_FORM_EXE}, errors);
  ASSERT_GT(pid, 0);
  int code = -1;
  bool ended = false;
  // The program goes whatever the test's outcome.
  struct TReap {
    pid_t Pid;
    bool& Ended;
    ~TReap() {
      if (Ended) return;
      ::kill(Pid, SIGKILL);
      for (int i = 0; i < 500 && !testing_x::TXSession::Finished(Pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  } reap{pid, ended};
  const auto until = [&](auto Condition) {
    for (int i = 0; i < 600; ++i) {
      if (Condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Condition();
  };
  const auto visible = [&] {
    std::string out;
    // The program's shown windows: GTK names their class after the program (the window
    // manager's frames have none).
    x.Run({"xdotool", "search", "--onlyvisible", "--classname", "^visits_form$"}, &out);
    std::vector<std::string> ids;
    std::istringstream words(out);
    for (std::string id; words >> id;) ids.push_back(id);
    return ids;
  };
  std::string window;
  ASSERT_TRUE(until([&] {
    std::string out;
    x.Run({"xdotool", "search", "--onlyvisible", "--name", "^Visits$"}, &out);
    std::istringstream(out) >> window;
    return !window.empty() && PropertyNumbers(std::stoul(window), "_NET_FRAME_EXTENTS").size() == 4;
  })) << "the example's form did not show framed";
  const std::size_t shown = visible().size();
  // A click into the combo box (at 360, 300 in the form) takes the focus there, as a user's
  // would; Alt+Down drops its list down.
  ASSERT_EQ(x.Run({"xdotool", "mousemove", "--window", window, "380", "312", "click", "1"}), 0);
  ASSERT_TRUE(until([&] {
    std::string active;
    x.Run({"xdotool", "getactivewindow"}, &active);
    return active.substr(0, active.find('\n')) == window;
  })) << "the example's form did not take the keyboard";
  if (dropDown) {
    ASSERT_EQ(x.Run({"xdotool", "key", "alt+Down"}), 0);
    ASSERT_TRUE(until([&] { return visible().size() > shown; })) << "the combo box's list did not drop down";
  }
  ASSERT_EQ(x.Run({"xdotool", "key", "alt+F4"}), 0);
  EXPECT_TRUE(until([&] { return ended = testing_x::TXSession::Finished(pid, &code); }))
      << "the example still runs";
  EXPECT_EQ(code, 0);
  const std::string said = Slurp(errors);
  // GLib's and GTK's complaints ("Gtk-CRITICAL **: ...", "Gtk-WARNING **: ...").
  EXPECT_EQ(said.find("CRITICAL **"), std::string::npos) << said;
  EXPECT_EQ(said.find("WARNING **"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(DropDown, ExampleCloseTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return Info.param ? "WithADropDownOpen" : "WithNothingOpen";
                         });

}  // namespace
