#pragma once
// What a data grid's paint drew, for the benchmarks that paint one: the page's data cells
// as the grid places them with their fields' display texts, and how many of those texts
// one recorded paint of the grid drew. A figure taken while the cells are not painted
// says so beside it.

#include <set>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/rtl/strings.h"

namespace bench::dbgrid {

struct TVisibleCell {
  gfx::TRect Rect;
  rtl::String Text;
  bool Check;  // a boolean field, shown as a check box
};

// The data cells of the page's first Rows rows, every column, with their fields' display
// texts; the link's active record is put back.
inline std::vector<TVisibleCell> VisibleCells(vd::TCustomDBGridVd* Grid, int Rows) {
  db::TDataLink* link = Grid->DataLink();
  const rtl::Integer active = link->ActiveRecord();
  std::vector<TVisibleCell> cells;
  for (int r = 0; r < Rows; ++r) {
    link->SetActiveRecord(r);
    for (int c = 0; c < Grid->Columns()->Count(); ++c) {
      db::TField* field = Grid->Columns()->Columns(c)->GetField();
      if (field == nullptr) continue;
      cells.push_back({Grid->CellRect(Grid->DataColToGridCol(c), Grid->TopDataOffset() + r), field->DisplayText(),
                       field->DataType() == db::ftBoolean});
    }
  }
  link->SetActiveRecord(active);
  return cells;
}

// What one paint of the grid drew: its texts, the page's cell texts found among them and
// the cell texts looked for (check boxes draw no text and are not looked for).
struct TTextsDrawn {
  int Texts = 0;
  int Found = 0;
  int Wanted = 0;
};

inline TTextsDrawn TextsDrawn(vd::TCustomDBGridVd* Grid, int Rows) {
  rtl::Owned<gfx::TBitmap> image(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
  gfx::TDrawLog log;
  image->Canvas()->Handle()->SetRecorder(&log);
  Grid->PaintTo(image->Canvas(), 0, 0);
  image->Canvas()->Handle()->SetRecorder(nullptr);
  std::multiset<rtl::String> drawn;
  for (const gfx::TDrawRecord& record : log.OfKind(gfx::dkText)) drawn.insert(record.Text);
  TTextsDrawn result;
  result.Texts = static_cast<int>(drawn.size());
  for (const TVisibleCell& cell : VisibleCells(Grid, Rows)) {
    if (cell.Check) continue;
    ++result.Wanted;
    auto it = drawn.find(cell.Text);
    if (it == drawn.end()) continue;
    drawn.erase(it);
    ++result.Found;
  }
  return result;
}

}  // namespace bench::dbgrid
