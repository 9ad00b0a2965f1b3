#pragma once
// The row panel (several columns laid out on lines inside one row cell), as far as the grid's
// column model asks it: its switch and navigation kinds.

#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomDBGridVd;

enum TGridRowPanelNavKeysNavigationTypeVd { rpntRowToRowVd, rpntCellToCellVd };
RTL_ENUM_INFO(TGridRowPanelNavKeysNavigationTypeVd, rpntRowToRowVd, rpntCellToCellVd)

enum TGridRowPanelTabNavigationTypeVd { rpntUpToDownPriorityVd, rpntLeftToRightPriorityVd };
RTL_ENUM_INFO(TGridRowPanelTabNavigationTypeVd, rpntUpToDownPriorityVd, rpntLeftToRightPriorityVd)

// The switch of the grid's row panel mode and how the keys move inside a panel.
class TGridRowPanelVd : public rtl::TPersistent {
  RTL_CLASS(TGridRowPanelVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridRowPanelVd, rtl::TPersistent, RTL_PROP(Active).Default(false),
                RTL_PROP(NavKeysNavigationType).Default(rpntRowToRowVd),
                RTL_PROP(TabNavigationType).Default(rpntUpToDownPriorityVd))
 public:
  explicit TGridRowPanelVd(TCustomDBGridVd* AGrid) : FGrid(AGrid) {}
  // Another row panel gives its Active only; anything else cannot be assigned.
  void Assign(rtl::TPersistent* Source) override;
  [[nodiscard]] bool Active() const { return FActive; }
  // Switching on first makes the panel's grid column current; either way the grid lays out
  // its columns again.
  void SetActive(bool Value);
  [[nodiscard]] TGridRowPanelNavKeysNavigationTypeVd NavKeysNavigationType() const { return FNavKeysNavigationType; }
  void SetNavKeysNavigationType(TGridRowPanelNavKeysNavigationTypeVd Value) { FNavKeysNavigationType = Value; }
  [[nodiscard]] TGridRowPanelTabNavigationTypeVd TabNavigationType() const { return FTabNavigationType; }
  void SetTabNavigationType(TGridRowPanelTabNavigationTypeVd Value) { FTabNavigationType = Value; }
  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }

 private:
  bool FActive = false;
  TCustomDBGridVd* FGrid;
  TGridRowPanelNavKeysNavigationTypeVd FNavKeysNavigationType = rpntRowToRowVd;
  TGridRowPanelTabNavigationTypeVd FTabNavigationType = rpntUpToDownPriorityVd;
};

}  // namespace vd
