#pragma once
// The data grid's scroll-bar panels: the base panel with its bar, and a navigator strip
// that the horizontal panel shows at the start of the bar.

#include "components/grid/scrolling/grid_scroll_bar_panel.h"

namespace vd {

class TDBGridVdNavigatorPanel;

class TDBGridVdScrollBarPanelControl : public TGridScrollBarPanelControlVd {
  RTL_CLASS(TDBGridVdScrollBarPanelControl, TGridScrollBarPanelControlVd)
 public:
  TDBGridVdScrollBarPanelControl(rtl::TComponent* AOwner, ui::TScrollBarKind AKind)
      : TGridScrollBarPanelControlVd(AOwner, AKind) {}
  void Construct() override;

  // Owned by the panel; shown only by a horizontal one.
  [[nodiscard]] TDBGridVdNavigatorPanel* ExtraPanel() const { return FExtraPanel; }
  // The horizontal panel's navigator follows the selection; every panel lays out anew.
  void GridSelectionChanged();
  virtual void DataSetChanged();
  // The base panel's layout first, then the navigator before the bar (after it right to
  // left), the bar keeping the rest. The navigator and the grid ask for it too.
  void Resize() override;

 private:
  TDBGridVdNavigatorPanel* FExtraPanel = nullptr;
};

}  // namespace vd
