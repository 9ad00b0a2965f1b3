/*
 * Lets every column climb from its leaf towards the root of the title tree, noting the nodes of
 * all columns before each step. Only the columns with the least height climb in a pass, so the
 * taller captions wait and repeat on the levels they span.
 */
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/title_levels.h"

#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

std::vector<TTitleLevelVd> BuildTitleLevels(TCustomDBGridVd* Grid, TColumnsVdList* Columns) {
  struct TClimber {
    rtl::Integer Height;
    TDBGridMultiTitleNodeVd* Node;
  };
  std::vector<TClimber> columns;
  const std::vector<TLeafFieldVd>& leaves = Grid->LeafFieldArr();
  for (rtl::Integer i = 0; i < Columns->Count(); ++i) {
    const rtl::Integer index = Columns->Column(i)->Index();
    TDBGridMultiTitleNodeVd* leaf =
        index >= 0 && index < static_cast<rtl::Integer>(leaves.size()) ? leaves[index].Leaf : nullptr;
    columns.push_back({leaf != nullptr ? leaf->Height : 0, leaf});
  }
  std::vector<TTitleLevelVd> levels;
  if (columns.empty()) return levels;
  for (bool first = true;; first = false) {
    rtl::Integer lowest = columns.front().Height;
    for (const TClimber& c : columns) lowest = std::min(lowest, c.Height);
    TTitleLevelVd level;
    level.reserve(columns.size());
    for (const TClimber& c : columns) level.push_back(c.Node);
    bool climbed = false;
    // With leaf A of height 40 under the root, and leaf B of 20 under P of 20, the first pass
    // notes A, B and lifts B to 40; the second notes A, P and lifts both to the root.
    for (TClimber& c : columns)
      if (c.Height == lowest && c.Node != nullptr && c.Node->Parent() != nullptr) {
        c.Node = c.Node->Parent();
        c.Height += c.Node->Height;
        climbed = true;
      }
    // Every caption climbs to the root at last; the pass that finds them all there holds
    // the root's row, which is no title.
    if (first || climbed) levels.push_back(std::move(level));
    if (!climbed) break;
  }
  return levels;
}

}  // namespace vd
