// The screen: monitors and the desktop read from the window system, the forms and the
// active one, the cursor and its table.

#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/ui/forms.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/monitor.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// Keeps the application's screen state and turns questions about monitors, cursors and the desktop
// into window system calls. Monitor queries end in a place number in the system's list, from which
// a cached TMonitor is handed out that looks up its geometry again on each call. Forms enter
// through AddForm, move to the front through SetFocusedForm and must leave through RemoveForm,
// since the list holds plain pointers. Construct registers the first screen in GScreen, which
// Screen() returns, and Destroy clears it again.
TScreen* GScreen = nullptr;

// The built-in cursor ids and the system shapes they show.
win::UINT_PTR SystemCursorId(int Index) {
  // Several ids share one shape, so the splitter cursors look like the sizing ones. An id without
  // a case falls back to the arrow.
  switch (Index) {
    case crDefault:
    case crArrow:
      return win::IDC_ARROW;
    case crCross:
      return win::IDC_CROSS;
    case crIBeam:
      return win::IDC_IBEAM;
    case crSizeNESW:
      return win::IDC_SIZENESW;
    case crSizeNS:
    case crVSplit:
      return win::IDC_SIZENS;
    case crSizeNWSE:
      return win::IDC_SIZENWSE;
    case crSizeWE:
    case crHSplit:
      return win::IDC_SIZEWE;
    case crUpArrow:
      return win::IDC_UPARROW;
    case crHourGlass:
    case crSQLWait:
      return win::IDC_WAIT;
    case crDrag:
    case crMultiDrag:
      return win::IDC_ARROW;
    case crNoDrop:
    case crNo:
      return win::IDC_NO;
    case crAppStart:
      return win::IDC_APPSTARTING;
    case crHelp:
      return win::IDC_HELP;
    case crHandPoint:
      return win::IDC_HAND;
    case crSizeAll:
      return win::IDC_SIZEALL;
    default:
      return win::IDC_ARROW;
  }
}

}  // namespace

TScreen* Screen() { return GScreen; }

// --- TMonitor.

win::HMONITOR TMonitor::Handle() const {
  // The number was fixed at construction while the count is read now, so a monitor that has since
  // gone yields 0 instead of an index past the list.
  if (FMonitorNum >= win::MonitorCount()) return 0;
  return win::MonitorHandle(FMonitorNum);
}

TRect TMonitor::BoundsRect() const {
  win::MONITORINFO info;
  if (!win::GetMonitorInfo(Handle(), info)) return {};
  return info.rcMonitor;
}

TRect TMonitor::WorkareaRect() const {
  win::MONITORINFO info;
  if (!win::GetMonitorInfo(Handle(), info)) return {};
  return info.rcWork;
}

bool TMonitor::Primary() const {
  win::MONITORINFO info;
  if (!win::GetMonitorInfo(Handle(), info)) return false;
  return (info.dwFlags & win::MONITORINFOF_PRIMARY) != 0;
}

// --- TScreen.

TScreen::TScreen(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TScreen::Construct() {
  rtl::TComponent::Construct();
  FHintFont = rtl::MakeOwned<gfx::TFont>();
  // The first screen constructed stays the global one; a later one works but is not returned by
  // Screen().
  if (GScreen == nullptr) GScreen = this;
}

void TScreen::Destroy() {
  if (GScreen == this) GScreen = nullptr;
  // The program's cursor shapes belong to a window system that may be gone by now.
  if (win::WindowSystemInstalled()) {
    // A shape that fails to be destroyed with a standard exception is skipped, so the remaining
    // ones are still released and the teardown goes on.
    for (auto& [index, handle] : FCursors) {
      try {
        win::DestroyCursor(handle);
      } catch (const std::exception&) {
      }
    }
  }
  FCursors.clear();
  FCustomForms.clear();
  rtl::TComponent::Destroy();
}

// --- Forms.

TCustomForm* TScreen::CustomForms(int Index) const {
  if (Index < 0 || Index >= CustomFormCount())
    rtl::RaiseFmt<rtl::EListError>(u"List index out of bounds (%d)", {Index});
  return FCustomForms[static_cast<std::size_t>(Index)];
}

int TScreen::FormCount() const {
  return static_cast<int>(std::count_if(FCustomForms.begin(), FCustomForms.end(),
                                        [](TCustomForm* F) { return dynamic_cast<TForm*>(F) != nullptr; }));
}

TForm* TScreen::Forms(int Index) const {
  // Index counts TForm entries only: with a plain custom form first, then A and B, index 1 gives
  // B. A negative index matches nothing and ends in the same error as one too large.
  int n = 0;
  for (TCustomForm* form : FCustomForms) {
    auto* f = dynamic_cast<TForm*>(form);
    if (f == nullptr) continue;
    if (n == Index) return f;
    ++n;
  }
  rtl::RaiseFmt<rtl::EListError>(u"List index out of bounds (%d)", {Index});
}

TForm* TScreen::ActiveForm() const { return dynamic_cast<TForm*>(FActiveCustomForm); }

void TScreen::AddForm(TCustomForm* Form) {
  // A form new to the list goes to the end, behind those already activated; adding it twice
  // changes nothing.
  if (std::find(FCustomForms.begin(), FCustomForms.end(), Form) == FCustomForms.end()) FCustomForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(FCustomForms, Form);
  if (FFocusedForm == Form) FFocusedForm = nullptr;
  if (FActiveCustomForm == Form) {
    // Both pointers are cleared before the event, so a handler asking for the active form gets
    // null and not the one leaving.
    FActiveCustomForm = nullptr;
    FActiveControl = nullptr;
    if (FOnActiveFormChange) FOnActiveFormChange(this);
  }
}

void TScreen::SetFocusedForm(TCustomForm* Form, TWinControl* Control) {
  // The comparisons have to come before the assignments, and the events after the reordering, so
  // that handlers see the new state. A null Form leaves the order as it was.
  const bool formChanged = FActiveCustomForm != Form;
  const bool controlChanged = FActiveControl != Control;
  FActiveCustomForm = Form;
  FActiveControl = Control;
  if (Form != nullptr) {
    // Most recently active first, as the classic list keeps them.
    std::erase(FCustomForms, Form);
    // With A, B, C in the list, activating C gives C, A, B. A form not yet in the list is added
    // here as well.
    FCustomForms.insert(FCustomForms.begin(), Form);
  }
  if (formChanged && FOnActiveFormChange) FOnActiveFormChange(this);
  if (controlChanged && FOnActiveControlChange) FOnActiveControlChange(this);
}

// --- Cursor.

void TScreen::SetCursor(TCursor Value) {
  // The value is remembered even without a window system, though nothing is shown then.
  FCursor = Value;
  if (!win::WindowSystemInstalled()) return;
  if (Value != crDefault) {
    win::SetCursor(Cursors(Value));
    return;
  }
  // Back to the default: the window under the pointer chooses its own shape again.
  TPoint p{};
  win::GetCursorPos(p);
  const HWND under = win::WindowFromPoint(p);
  if (under != 0) {
    // The window is asked which of its parts lies under the pointer, and that answer is packed
    // with a mouse move into WM_SETCURSOR, just as a real move would deliver it.
    const LRESULT hit = win::SendMessage(under, win::WM_NCHITTEST, 0, win::PointToLParam(p));
    win::SendMessage(under, win::WM_SETCURSOR, under, win::MAKELPARAM(static_cast<int>(hit), win::WM_MOUSEMOVE));
  } else {
    win::SetCursor(Cursors(crDefault));
  }
}

win::HCURSOR TScreen::Cursors(int Index) const {
  // No handle means no pointer is drawn, unlike an empty slot, which gives the arrow.
  if (Index == crNone) return 0;
  if (Index > 0) {
    auto it = FCursors.find(Index);
    if (it != FCursors.end()) return it->second;
    return win::LoadCursor(0, win::IDC_ARROW);
  }
  return win::LoadCursor(0, SystemCursorId(Index));
}

void TScreen::SetCursors(int Index, win::HCURSOR Handle) {
  // The built-in shapes are not the program's to replace.
  if (Index <= 0) return;
  auto it = FCursors.find(Index);
  if (it != FCursors.end()) {
    // Setting the same handle again must not destroy it, because it goes back into the slot below.
    if (it->second != Handle && win::WindowSystemInstalled()) win::DestroyCursor(it->second);
    FCursors.erase(it);
  }
  if (Handle != 0) FCursors[Index] = Handle;
}

// --- Monitors.

int TScreen::MonitorCount() const { return win::MonitorCount(); }

TMonitor* TScreen::Monitors(int Index) const {
  // The cache is filled up to Index, so asking for 2 first creates 0, 1 and 2 and each object's
  // place matches its number. Growing the vector moves only the owning pointers, not the monitors.
  const int count = MonitorCount();
  if (Index < 0 || Index >= count) rtl::RaiseFmt<rtl::EListError>(u"List index out of bounds (%d)", {Index});
  // The objects stay for the screen's life, so a pointer handed out never dangles; a
  // place past the present count reads as an empty monitor.
  while (static_cast<int>(FMonitors.size()) <= Index)
    FMonitors.push_back(std::make_unique<TMonitor>(static_cast<int>(FMonitors.size())));
  return FMonitors[static_cast<std::size_t>(Index)].get();
}

TMonitor* TScreen::PrimaryMonitor() const {
  const int count = MonitorCount();
  for (int i = 0; i < count; ++i)
    if (Monitors(i)->Primary()) return Monitors(i);
  // If none reports itself as primary, the first one stands in; null means there are no monitors.
  return count > 0 ? Monitors(0) : nullptr;
}

TMonitor* TScreen::MonitorOfHandle(win::HMONITOR Handle) const {
  // With mdNull the system answers 0 when no monitor matches, which becomes null here.
  if (Handle == 0) return nullptr;
  const int count = MonitorCount();
  for (int i = 0; i < count; ++i)
    if (win::MonitorHandle(i) == Handle) return Monitors(i);
  return nullptr;
}

namespace {

win::DWORD MonitorFlags(TMonitorDefaultTo Default) {
  switch (Default) {
    case mdNull:
      return win::MONITOR_DEFAULTTONULL;
    case mdPrimary:
      return win::MONITOR_DEFAULTTOPRIMARY;
    default:
      return win::MONITOR_DEFAULTTONEAREST;
  }
}

}  // namespace

TMonitor* TScreen::MonitorFromWindow(HWND Handle, TMonitorDefaultTo Default) const {
  return MonitorOfHandle(win::MonitorFromWindow(Handle, MonitorFlags(Default)));
}

TMonitor* TScreen::MonitorFromRect(const TRect& R, TMonitorDefaultTo Default) const {
  return MonitorOfHandle(win::MonitorFromRect(R, MonitorFlags(Default)));
}

TMonitor* TScreen::MonitorFromPoint(TPoint P, TMonitorDefaultTo Default) const {
  return MonitorOfHandle(win::MonitorFromPoint(P, MonitorFlags(Default)));
}

// --- The desktop.

int TScreen::Width() const {
  TMonitor* primary = PrimaryMonitor();
  return primary != nullptr ? primary->Width() : 0;
}

int TScreen::Height() const {
  TMonitor* primary = PrimaryMonitor();
  return primary != nullptr ? primary->Height() : 0;
}

TRect TScreen::DesktopRect() const {
  TRect all{};
  bool first = true;
  win::EnumDisplayMonitors([&](win::HMONITOR, const TRect& R) {
    // The first rectangle seeds the union, as starting from the empty one would always pull in the
    // origin. Monitors spanning 0 to 1920 and -1280 to 0 across give -1280 to 1920.
    if (first) {
      all = R;
      first = false;
    } else {
      all.Left = std::min(all.Left, R.Left);
      all.Top = std::min(all.Top, R.Top);
      all.Right = std::max(all.Right, R.Right);
      all.Bottom = std::max(all.Bottom, R.Bottom);
    }
    return true;
  });
  return all;
}

TRect TScreen::WorkAreaRect() const {
  TRect r{};
  win::SystemParametersInfo(win::SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// --- Fonts.

void TScreen::SetHintFont(gfx::TFont* Value) { FHintFont->Assign(Value); }

rtl::TStrings* TScreen::Fonts() {
  // The list is built on first use and then kept, so families added later do not appear in it.
  if (!FFonts) {
    FFonts = rtl::MakeOwned<rtl::TStringList>();
    for (const String& family : gfx::FontFamilies()) FFonts->Add(family);
  }
  return FFonts.get();
}

}  // namespace ui
