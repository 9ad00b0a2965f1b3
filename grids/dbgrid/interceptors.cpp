/*
 * Carries column settings between property storage and live grid columns: a single column's width,
 * and the column order as comma text of field names. Each call casts the target anew; without a
 * fitting one, reads give zero or empty text and writes leave the grid alone. The order's writer
 * and reader share one text format, so they must change together.
 */
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/interceptors.h"

#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace vd {

// Null for a missing target as well as one of another class, so callers test the result.
TColumnVd* TColumnVdPropertyInterceptor::TargetColumn() const { return dynamic_cast<TColumnVd*>(Target()); }

rtl::Integer TColumnVdPropertyInterceptor::Width() const {
  TColumnVd* column = TargetColumn();
  return column != nullptr ? column->Width() : 0;
}

void TColumnVdPropertyInterceptor::SetWidth(rtl::Integer Value) {
  TColumnVd* column = TargetColumn();
  if (column == nullptr) return;
  TCustomDBGridVd* grid = column->Grid();
  // A column outside a grid takes the width directly.
  if (grid != nullptr && grid->AutoFitColWidths())
    column->SetInitWidth(Value);
  else
    column->SetWidth(Value);
}

TDBGridColumnsVd* TColumnsVdPropertyInterceptor::TargetColumns() const {
  return dynamic_cast<TDBGridColumnsVd*>(Target());
}

rtl::String TColumnsVdPropertyInterceptor::ColumnsIndex() const {
  TDBGridColumnsVd* columns = TargetColumns();
  if (columns == nullptr) return {};
  // Quoting keeps a name that holds a comma or space in one piece.
  rtl::String result;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    if (i > 0) result += u',';
    // Doubled inner quotes are what the comma text reading back undoes.
    result += rtl::AnsiQuotedStr(columns->Columns(i)->FieldName(), u'"');
  }
  return result;
}

void TColumnsVdPropertyInterceptor::SetColumnsIndex(const rtl::String& Value) {
  // Kept even when there are no columns to reorder.
  FColumnsIndex = Value;
  TDBGridColumnsVd* columns = TargetColumns();
  if (columns == nullptr) return;
  rtl::Owned<rtl::TStringList> names(rtl::Create<rtl::TStringList>());
  names->SetCommaText(Value);
  columns->BeginUpdate();
  rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
  // Ascending order keeps the places already filled: with A, B, C and the text "C","B", the first
  // pass gives C, A, B and the second C, B, A.
  for (rtl::Integer i = 0; i < names->Count(); ++i) {
    const rtl::String name = names->Strings(i);
    for (rtl::Integer c = 0; c < columns->Count(); ++c) {
      TColumnVd* column = columns->Columns(c);
      if (rtl::AnsiCompareStr(column->FieldName(), name) != 0) continue;
      // A layout stored before columns were taken away names more places than there are:
      // such a column goes last, behind the ones named before it.
      column->SetIndex(std::min(i, columns->Count() - 1));
      // The move has shifted the columns under c, so the walk can't go on.
      break;
    }
  }
}

}  // namespace vd
