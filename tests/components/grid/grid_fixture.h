#pragma once
// The grid tests' grid: it writes the operations the axes and the layout call into a log,
// outermost calls only, so a test reads what one change asked of the grid.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

class TProbeGridVd : public vd::TCustomGridVd {
 public:
  explicit TProbeGridVd(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}

  std::vector<std::string> Log;
  bool Recording = false;
  bool FocusAnswer = true;
  int TrySetFocusCalls = 0;
  // Every call, nested ones too.
  int PanelsLaidOut = 0;
  std::vector<std::string> ScrollMessages;

  void CelCountChanged() override {
    Guard g(this, "CelCountChanged");
    vd::TCustomGridVd::CelCountChanged();
  }
  void UpdateBoundaries() override {
    Guard g(this, "UpdateBoundaries");
    vd::TCustomGridVd::UpdateBoundaries();
  }
  void AxisCelLenChanged(vd::TGridAxisDataVd* Axis, rtl::Integer Index) override {
    Guard g(this, "AxisCelLenChanged " + AxisName(Axis) + " " + std::to_string(Index));
    vd::TCustomGridVd::AxisCelLenChanged(Axis, Index);
  }
  void AxisCelMoved(vd::TGridAxisDataVd* Axis, rtl::Integer FromIndex, rtl::Integer ToIndex) override {
    Guard g(this, "AxisCelMoved " + AxisName(Axis) + " " + std::to_string(FromIndex) + " " + std::to_string(ToIndex));
    vd::TCustomGridVd::AxisCelMoved(Axis, FromIndex, ToIndex);
  }
  void RolCelPosArrChanged() override {
    Guard g(this, "RolCelPosArrChanged");
    vd::TCustomGridVd::RolCelPosArrChanged();
  }
  void ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) override {
    Guard g(this, "ScrollPositionChanged " + std::to_string(OldHorzPos) + " " + std::to_string(OldVertPos));
    vd::TCustomGridVd::ScrollPositionChanged(OldHorzPos, OldVertPos);
  }
  void ScrollBarPanelsLaidOut() override {
    ++PanelsLaidOut;
    Guard g(this, "ScrollBarPanelsLaidOut");
    vd::TCustomGridVd::ScrollBarPanelsLaidOut();
  }
  bool TrySetFocus() override {
    ++TrySetFocusCalls;
    if (!FocusAnswer) return false;
    return vd::TCustomGridVd::TrySetFocus();
  }
  void ScrollBarMessage(bool Vertical, rtl::Integer ScrollCode, bool MirrorRightToLeft, rtl::Integer Pos) override {
    ScrollMessages.push_back(std::string(Vertical ? "V" : "H") + " " + std::to_string(ScrollCode) + " " +
                             (MirrorRightToLeft ? "mirror " : "") + std::to_string(Pos));
  }

  // Starts a fresh log.
  void Record() {
    Log.clear();
    Recording = true;
  }

 private:
  struct Guard {
    Guard(TProbeGridVd* G, const std::string& Call) : Grid(G) {
      if (Grid->Recording && Grid->FDepth == 0) Grid->Log.push_back(Call);
      ++Grid->FDepth;
    }
    ~Guard() { --Grid->FDepth; }
    TProbeGridVd* Grid;
  };
  std::string AxisName(vd::TGridAxisDataVd* Axis) const { return Axis == HorzAxis() ? "H" : "V"; }
  int FDepth = 0;
};

// The message of the error Action raises, or "no error".
inline std::string ErrorText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const rtl::Exception& E) {
    return rtl::StringToUtf8(E.Message());
  }
  return "no error";
}

// Sets the lengths of the scrolling cells (Lens) and where the scrolling area starts and
// ends, for tests of an axis alone.
inline void ShapeAxis(vd::TGridAxisDataVd* Axis, const std::vector<rtl::Integer>& Lens, rtl::Integer FixedBoundary,
                      rtl::Integer ContraStart) {
  Axis->SetRolCelCount(static_cast<rtl::Integer>(Lens.size()));
  for (std::size_t i = 0; i < Lens.size(); ++i) Axis->SetRolCelLens(static_cast<rtl::Integer>(i), Lens[i]);
  Axis->SetFixedBoundary(FixedBoundary);
  Axis->SetContraStart(ContraStart);
  Axis->CheckUpdateRolCelPosArr();
  Axis->UpdateVisCells();
}

}  // namespace vd_test
