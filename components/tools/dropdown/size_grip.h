#pragma once
// The triangular corner window with which the user resizes a drop-down window.

#include "components/base/custom_control.h"
#include "platform/gfx/region.h"
#include "platform/gfx/style.h"

namespace vd {

enum TSizeGripPosition { sgpTopLeft, sgpTopRight, sgpBottomRight, sgpBottomLeft };
enum TSizeGripChangePosition { sgcpToLeft, sgcpToRight, sgcpToTop, sgcpToBottom };

// What the corner grips of the library share per corner: the triangle their window
// answers to in a W x H window (winding fill), the sizing cursor, and the scroll bar's
// size-box element a themed style draws for them.
gfx::HRGN CreateSizeGripRegionVd(TSizeGripPosition Position, int W, int H);
ui::TCursor SizeGripCursorVd(TSizeGripPosition Position);
gfx::TThemedScrollBar SizeGripElementVd(TSizeGripPosition Position);

class TSizeGripVd : public TCustomControlVd {
  RTL_CLASS(TSizeGripVd, TCustomControlVd)
 public:
  explicit TSizeGripVd(rtl::TComponent* AOwner);

  void ChangePosition(TSizeGripChangePosition NewPosition);
  void UpdatePosition();
  void UpdateWindowRegion();

  ui::TWinControl* HostControl() const { return FHostControl != nullptr ? FHostControl : Parent(); }
  void SetHostControl(ui::TWinControl* Value);
  TSizeGripPosition Position() const { return FPosition; }
  void SetPosition(TSizeGripPosition Value);
  bool TriangleWindow() const { return FTriangleWindow; }
  void SetTriangleWindow(bool Value);
  // The grip's own window decides, since it lives outside its host's control list.
  bool Visible();
  void SetVisible(bool Value);
  const rtl::TNotifyEvent& OnParentResized() const { return FParentResized; }
  void SetOnParentResized(rtl::TNotifyEvent Value) { FParentResized = std::move(Value); }

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  void PaintRidges();

  gfx::TPoint FInitScreenMousePos;
  bool FInternalMove = false;
  gfx::TPoint FOldMouseMovePos;
  gfx::TRect FParentRect;
  rtl::TNotifyEvent FParentResized;
  TSizeGripPosition FPosition = sgpBottomRight;
  bool FTriangleWindow = true;
  ui::TWinControl* FHostControl = nullptr;
};

}  // namespace vd
