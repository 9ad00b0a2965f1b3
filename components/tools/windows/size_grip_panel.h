#pragma once
// The corner panel of a grid, between its two scroll bars: a grip with which the user
// resizes the grid's top-level form, shown active only where resizing makes sense.

#include "components/tools/dropdown/size_grip.h"
#include "platform/ui/extctrls.h"

namespace vd {

enum TGripActiveStatusVd { gasNeverVd, gasAutoVd, gasAlwaysVd };

class TSizeGripPanelVd : public ui::TCustomPanel {
  RTL_CLASS(TSizeGripPanelVd, ui::TCustomPanel)
 public:
  explicit TSizeGripPanelVd(rtl::TComponent* AOwner) : ui::TCustomPanel(AOwner) {}
  void Construct() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // Whether the grip takes the mouse now: never, always, or (auto) only while the panel
  // sits in the client corner of a sizable form.
  bool Active();

  bool TriangleWindow() const { return FTriangleWindow; }
  void SetTriangleWindow(bool Value);
  TGripActiveStatusVd GripActiveStatus() const { return FGripActiveStatus; }
  void SetGripActiveStatus(TGripActiveStatusVd Value);
  TSizeGripPosition Position() const { return FPosition; }
  void SetPosition(TSizeGripPosition Value);

 protected:
  void CreateWnd() override;
  void Dispatch(ui::TMessage& Message) override;
  void Resize() override;
  void Paint() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  // The top-level form the panel lives in, when it can be resized (not minimized or
  // maximized); null otherwise.
  ui::TWinControl* FormToResize();
  bool AtFormCorner();
  void UpdateCursor();
  void UpdateWindowRegion();
  void PaintGrip(gfx::HDC DC, const ui::TRect& R);

  bool FTriangleWindow = false;
  TGripActiveStatusVd FGripActiveStatus = gasNeverVd;
  TSizeGripPosition FPosition = sgpBottomRight;
  ui::TPoint FInitFormSize;
  ui::TPoint FInitFormPos;
  ui::TPoint FMouseMousePos{-1, -1};
};

}  // namespace vd
