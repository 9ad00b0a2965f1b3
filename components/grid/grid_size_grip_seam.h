#pragma once
// The corner and extra size-grip panels of the grid, behind one seam.
//
// SEAM: the size-grip panel that resizes the grid's form is built in the tool controls
// (TSizeGripPanelVd) and is not in this tree yet. Until it is, the grid places this
// stand-in, which keeps the settings the grid's layout writes and nothing else. When the
// real panel lands, this header includes it and TGridSizeGripPanel names it; no grid
// code changes.

#include "components/tools/size_grip.h"
#include "platform/ui/extctrls.h"

namespace vd {

class TGridSizeGripPanelStandInVd : public ui::TCustomPanel {
  RTL_CLASS(TGridSizeGripPanelStandInVd, ui::TCustomPanel)
 public:
  enum TGripActiveStatus { gasNeverVd, gasAutoVd, gasAlwaysVd };

  explicit TGridSizeGripPanelStandInVd(rtl::TComponent* AOwner) : ui::TCustomPanel(AOwner) {}

  bool TriangleWindow() const { return FTriangleWindow; }
  void SetTriangleWindow(bool Value) { FTriangleWindow = Value; }
  TGripActiveStatus GripActiveStatus() const { return FGripActiveStatus; }
  void SetGripActiveStatus(TGripActiveStatus Value) { FGripActiveStatus = Value; }
  TSizeGripPosition Position() const { return FPosition; }
  void SetPosition(TSizeGripPosition Value) { FPosition = Value; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    ui::TCustomPanel::SetBounds(ALeft, ATop, AWidth < 0 ? 0 : AWidth, AHeight < 0 ? 0 : AHeight);
  }

 private:
  bool FTriangleWindow = false;
  TGripActiveStatus FGripActiveStatus = gasNeverVd;
  TSizeGripPosition FPosition = sgpBottomRight;
};

using TGridSizeGripPanel = TGridSizeGripPanelStandInVd;
using TGridGripActiveStatus = TGridSizeGripPanelStandInVd::TGripActiveStatus;
constexpr TGridGripActiveStatus kGridGripNever = TGridSizeGripPanelStandInVd::gasNeverVd;
constexpr TGridGripActiveStatus kGridGripAuto = TGridSizeGripPanelStandInVd::gasAutoVd;
constexpr TGridGripActiveStatus kGridGripAlways = TGridSizeGripPanelStandInVd::gasAlwaysVd;

}  // namespace vd
