#pragma once
// What a stored grid layout holds and may give back: the choices of a settings-keeper tree
// and of a restore from the registry or an INI file. The stores themselves are only named
// here; the grid's own sections say how each is written and read.

#include "platform/rtl/published.h"
#include "platform/rtl/set.h"

namespace sys {
class TCustomIniFile;
class TRegIniFile;
}  // namespace sys

namespace vd {

class TSettingsKeeperVd;

// What the settings keeper stores of a grid.
enum TDBGridVdSettingsKeeperOption {
  gskoRowHeightVd,
  gskoSearchPanelScopesVd,
  gskoSearchPanelCaseSensitiveVd,
  gskoSearchPanelWholeWordsVd,
  gskoSearchPanelBeginsWithVd
};
RTL_ENUM_INFO(TDBGridVdSettingsKeeperOption, gskoRowHeightVd, gskoSearchPanelScopesVd, gskoSearchPanelCaseSensitiveVd,
              gskoSearchPanelWholeWordsVd, gskoSearchPanelBeginsWithVd)
using TDBGridVdSettingsKeeperOptions = rtl::Set<TDBGridVdSettingsKeeperOption>;

// What the settings keeper stores of each column.
enum TColumnVdSettingsKeeperOption {
  cskoColIndexVd,
  cskoColWidthsVd,
  cskoSortMarkerVd,
  cskoColVisibleVd,
  cskoDropDownRowsVd,
  cskoDropDownWidthVd,
  cskoRowPanelColPlacementVd,
  cskoColSTFilterVd
};
RTL_ENUM_INFO(TColumnVdSettingsKeeperOption, cskoColIndexVd, cskoColWidthsVd, cskoSortMarkerVd, cskoColVisibleVd,
              cskoDropDownRowsVd, cskoDropDownWidthVd, cskoRowPanelColPlacementVd, cskoColSTFilterVd)
using TColumnVdSettingsKeeperOptions = rtl::Set<TColumnVdSettingsKeeperOption>;

enum TColumnVdRestoreParam {
  crpColIndexVd,
  crpColWidthsVd,
  crpSortMarkerVd,
  crpColVisibleVd,
  crpDropDownRowsVd,
  crpDropDownWidthVd,
  crpRowPanelColPlacementVd
};
RTL_ENUM_INFO(TColumnVdRestoreParam, crpColIndexVd, crpColWidthsVd, crpSortMarkerVd, crpColVisibleVd,
              crpDropDownRowsVd, crpDropDownWidthVd, crpRowPanelColPlacementVd)
using TColumnVdRestoreParams = rtl::Set<TColumnVdRestoreParam>;

// The column members by name, and the grid value (grpRowHeightVd) beside them.
enum TDBGridVdRestoreParam {
  grpColIndexVd,
  grpColWidthsVd,
  grpSortMarkerVd,
  grpColVisibleVd,
  grpRowHeightVd,
  grpDropDownRowsVd,
  grpDropDownWidthVd,
  grpRowPanelColPlacementVd
};
RTL_ENUM_INFO(TDBGridVdRestoreParam, grpColIndexVd, grpColWidthsVd, grpSortMarkerVd, grpColVisibleVd, grpRowHeightVd,
              grpDropDownRowsVd, grpDropDownWidthVd, grpRowPanelColPlacementVd)
using TDBGridVdRestoreParams = rtl::Set<TDBGridVdRestoreParam>;

// Every member of the set, for the callers that restore all there is.
inline constexpr TColumnVdRestoreParams kAllColumnRestoreParamsVd{
    crpColIndexVd,      crpColWidthsVd,     crpSortMarkerVd,          crpColVisibleVd,
    crpDropDownRowsVd,  crpDropDownWidthVd, crpRowPanelColPlacementVd};
inline constexpr TDBGridVdRestoreParams kAllGridRestoreParamsVd{
    grpColIndexVd,     grpColWidthsVd,     grpSortMarkerVd,          grpColVisibleVd, grpRowHeightVd,
    grpDropDownRowsVd, grpDropDownWidthVd, grpRowPanelColPlacementVd};

}  // namespace vd
