#pragma once
// The screen: the monitors as the window system reports them (read afresh on every
// call, so a change of monitors shows at once), the desktop's size, the forms and which
// one is active, the cursor and its table of shapes, and the fonts.

#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/rtl/component.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/control_types.h"
#include "platform/win/types.h"

namespace ui {

class TCustomForm;
class TForm;
class TWinControl;

enum TMonitorDefaultTo { mdNearest, mdNull, mdPrimary };

// One monitor, by its place in the window system's list (primary first). Its geometry is
// read from the window system each time; a monitor whose place is gone reads as empty.
class TMonitor : public rtl::TObject {
  RTL_CLASS(TMonitor, rtl::TObject)
 public:
  explicit TMonitor(int MonitorNum) : FMonitorNum(MonitorNum) {}
  win::HMONITOR Handle() const;
  int MonitorNum() const { return FMonitorNum; }
  TRect BoundsRect() const;
  TRect WorkareaRect() const;
  int Left() const { return BoundsRect().Left; }
  int Top() const { return BoundsRect().Top; }
  int Width() const { return BoundsRect().Width(); }
  int Height() const { return BoundsRect().Height(); }
  bool Primary() const;

 private:
  int FMonitorNum;
};

class TScreen : public rtl::TComponent {
  RTL_CLASS(TScreen, rtl::TComponent)
 public:
  explicit TScreen(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  // --- Forms, most recently active first.
  int CustomFormCount() const { return static_cast<int>(FCustomForms.size()); }
  TCustomForm* CustomForms(int Index) const;
  int FormCount() const;
  TForm* Forms(int Index) const;
  TCustomForm* ActiveCustomForm() const { return FActiveCustomForm; }
  TForm* ActiveForm() const;
  TWinControl* ActiveControl() const { return FActiveControl; }
  const TNotifyEvent& OnActiveFormChange() const { return FOnActiveFormChange; }
  void SetOnActiveFormChange(TNotifyEvent Value) { FOnActiveFormChange = std::move(Value); }
  const TNotifyEvent& OnActiveControlChange() const { return FOnActiveControlChange; }
  void SetOnActiveControlChange(TNotifyEvent Value) { FOnActiveControlChange = std::move(Value); }

  // --- Cursor. Setting it shows the shape at once; crDefault gives the shape back to
  // the window under the pointer. Saving and restoring around work is the caller's.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // The shape of a cursor id: the built-in ones (negative, and crDefault the arrow), the
  // program's own in slots 1 and up; an empty slot answers the default shape.
  win::HCURSOR Cursors(int Index) const;
  // Puts a shape in a slot (0 empties it); the screen destroys the shapes of its slots.
  void SetCursors(int Index, win::HCURSOR Handle);

  // --- Monitors. Monitors(i) raises EListError "List index out of bounds (i)" past the
  // count.
  int MonitorCount() const;
  TMonitor* Monitors(int Index) const;
  TMonitor* PrimaryMonitor() const;
  TMonitor* MonitorFromWindow(HWND Handle, TMonitorDefaultTo Default = mdNearest) const;
  TMonitor* MonitorFromRect(const TRect& R, TMonitorDefaultTo Default = mdNearest) const;
  TMonitor* MonitorFromPoint(TPoint P, TMonitorDefaultTo Default = mdNearest) const;

  // --- The desktop: Width / Height are the primary monitor's, the Desktop* values span
  // every monitor, the work area is the primary's.
  int Width() const;
  int Height() const;
  TRect DesktopRect() const;
  int DesktopLeft() const { return DesktopRect().Left; }
  int DesktopTop() const { return DesktopRect().Top; }
  int DesktopWidth() const { return DesktopRect().Width(); }
  int DesktopHeight() const { return DesktopRect().Height(); }
  TRect WorkAreaRect() const;
  int WorkAreaLeft() const { return WorkAreaRect().Left; }
  int WorkAreaTop() const { return WorkAreaRect().Top; }
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  int PixelsPerInch() const { return gfx::ScreenPixelsPerInch; }

  // --- Fonts.
  gfx::TFont* HintFont() const { return FHintFont.get(); }
  void SetHintFont(gfx::TFont* Value);
  // The font families there are, sorted; read once.
  rtl::TStrings* Fonts();
  // There is no input method editor: the default one has no name.
  String DefaultIme() const { return {}; }

  // --- For forms.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  // The form holding the focus became Form (null: none), with Control focused in it.
  void SetFocusedForm(TCustomForm* Form, TWinControl* Control);
  // The form the focus is in as far as forms know (the last that took it).
  TCustomForm* FocusedForm() const { return FFocusedForm; }
  void SetFocusedFormOnly(TCustomForm* Form) { FFocusedForm = Form; }

 private:
  TMonitor* MonitorOfHandle(win::HMONITOR Handle) const;

  std::vector<TCustomForm*> FCustomForms;
  TCustomForm* FActiveCustomForm = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  std::map<int, win::HCURSOR> FCursors;
  mutable std::vector<std::unique_ptr<TMonitor>> FMonitors;
  rtl::Owned<gfx::TFont> FHintFont;
  rtl::Owned<rtl::TStringList> FFonts;
  TNotifyEvent FOnActiveFormChange;
  TNotifyEvent FOnActiveControlChange;
};

// The one screen object; null before the framework's unit starts it.
TScreen* Screen();

}  // namespace ui
