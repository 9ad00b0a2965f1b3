#pragma once
// The grid library's units, in the one order they start, after the component library's.

#include "components/component_units.h"
#include "grids/addons/dbgrid_clipboard.h"
#include "grids/addons/dbgrid_filter_drop_down_form.h"
#include "grids/addons/filter_drop_down_form.h"
#include "grids/addons/simple_filter_dialog.h"
#include "grids/addons/popup_data_grid_box_unit.h"
#include "grids/addons/xml_spreadsheet_format.h"
#include "grids/addons/zip_file_provider.h"
#include "grids/axis/axis_grid_unit.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/search/find_dialog.h"
#include "grids/dbgrid/search/search_panel_control.h"
#include "grids/memtable/mem_table_unit.h"
#include "platform/rtl/units.h"

namespace vd {

// Starts the component library's units first, so a start-up list may name only these. The
// data grid utilities come up before the data grid, so that the dataset-feature registry and
// the search hooks stand for everything that starts after them, and go down after it. The
// search strips' pictures are there before the first grid makes its strip.
inline void InitializeGridUnits() {
  InitializeComponentUnits();
  rtl::Units::Initialize({DBAxisGridsVdUnit, DBUtilsVdUnit, SearchPanelsVdUnit, DBGridVdUnit, DBGridVdToolCtrlsUnit,
                          MemTableDataVdUnit, DBGridVdFindDlgsUnit, DBGridVdImpExpUnit, XMLSpreadsheetFormatVdUnit,
                          ZipFileProviderVdUnit, DBGridVdSimpleFilterDialogsUnit, FilterDropDownFormVdUnit,
                          DBGridFilterDropDownFormVdUnit, DBLookupGridsVdUnit});
}

}  // namespace vd
