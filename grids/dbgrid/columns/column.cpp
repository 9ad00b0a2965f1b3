#include <typeinfo>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"

#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"

namespace vd {

// The parts go with the members, after the base has let go of the collection. Leaving the
// collection makes it forget the column as its up/down base and as an end of a visible area,
// and makes the grid forget it wherever the grid keeps it (AxisBarRemoving).
void TColumnVd::Destroy() { TBaseColumnVd::Destroy(); }

TCellButtonsVd* TColumnVd::CreateCellButtons() {
  return rtl::Create<TDBGridCellButtonsVd>(this, TDBGridCellButtonVd::StaticClass(), this);
}

TDBLookupDataVd* TColumnVd::CreateLookupParams() { return rtl::Create<TDBGridColumnLookupDataVd>(this); }

TCustomDBGridVd* TColumnVd::Grid() const {
  // Asked for every cell a grid shows or exports: the grid's own class is known at once,
  // and only a class derived from it needs the search of the hierarchy.
  TCustomDBAxisGridVd* grid = TBaseColumnVd::Grid();
  if (grid != nullptr && typeid(*grid) == typeid(TCustomDBGridVd)) return static_cast<TCustomDBGridVd*>(grid);
  return dynamic_cast<TCustomDBGridVd*>(grid);
}

void TColumnVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TColumnVd*>(Source);
  if (src == nullptr) {
    TBaseColumnVd::Assign(Source);
    return;
  }
  rtl::TCollection* columns = Collection();
  if (columns != nullptr) columns->BeginUpdate();
  rtl::ScopeExit endUpdate([columns] {
    if (columns != nullptr) columns->EndUpdate();
  });
  RestoreDefaults();
  TBaseColumnVd::Assign(Source);
  if (src->AssignedValues().Contains(cvWidth)) SetWidth(src->Width());
  FInitWidth = src->InitWidth();
  SetAutoFitColWidth(src->AutoFitColWidth());
  SetFooter(src->Footer());
  SetFooters(src->Footers());
  SetMinWidth(src->MinWidth());
  SetMaxWidth(src->MaxWidth());
  SetOnGetCellParams(src->OnGetCellParams());
  SetOnHintShowPause(src->OnHintShowPause());
  SetOnDataHintShow(src->OnDataHintShow());
  SetOnAdvDrawDataCell(src->OnAdvDrawDataCell());
  SetHideDuplicates(src->HideDuplicates());
  SetOnGetHideDuplicatesValue(src->OnGetHideDuplicatesValue());
  SetOnCheckDrawRequiredState(src->OnCheckDrawRequiredState());
}

db::TField* TColumnVd::GetField() {
  const bool unbound = BoundField() == nullptr;
  db::TField* field = TBaseColumnVd::GetField();
  if (unbound && field != nullptr) FootersEnsureSumValue();
  return field;
}

void TColumnVd::SetField(db::TField* Value) {
  if (BoundField() == Value) return;
  TBaseColumnVd::SetField(Value);
  if (!Stored()) FInitWidth = Width();
  FootersEnsureSumValue();
}

bool TColumnVd::CanApplyAggregateFunction(TGroupFooterValueTypeVd FooterValueType) {
  db::TField* field = Field();
  if (field == nullptr) return false;
  const bool numeric = dynamic_cast<db::TNumericField*>(field) != nullptr;
  switch (FooterValueType) {
    case gfvSumVd:
      return numeric || dynamic_cast<db::TBooleanField*>(field) != nullptr;
    case gfvAvgVd:
      return numeric;
    case gfvCountVd:
    case gfvMaxVd:
    case gfvMinVd:
    case gfvStaticTextVd:
    case gfvCustomVd:
      return true;
    case gfvNonVd:
      return false;
  }
  return false;
}

void TColumnVd::SetHideDuplicates(bool Value) {
  if (FHideDuplicates == Value) return;
  FHideDuplicates = Value;
  Changed(false);
}

void TColumnVd::SetOnGetCellParams(TColumnGetCellParamsEventVd Value) {
  if (FOnGetCellParams == Value) return;
  FOnGetCellParams = std::move(Value);
  if (Grid() != nullptr) Grid()->Invalidate();
}

// --- The place in a row panel, streamed apart so that the usual values take no room.

void TColumnVd::SetInRowLinePos(rtl::Integer Value) {
  if (Value < 0) Value = 0;
  if (FRowLine == Value) return;
  FRowLine = Value;
  Changed(true);
}

void TColumnVd::SetInRowLineHeight(rtl::Integer Value) {
  if (Value < 1) Value = 1;
  if (FHeight == Value) return;
  FHeight = Value;
  Changed(true);
}

void TColumnVd::DefineProperties(rtl::TFiler* Filer) {
  TBaseColumnVd::DefineProperties(Filer);
  Filer->DefineProperty(u"InRowLinePos", rtl::TReaderProc(this, &TColumnVd::ReadInRowLinePos),
                        rtl::TWriterProc(this, &TColumnVd::WriteInRowLinePos), FRowLine != 0);
  Filer->DefineProperty(u"InRowLineHeight", rtl::TReaderProc(this, &TColumnVd::ReadInRowLineHeight),
                        rtl::TWriterProc(this, &TColumnVd::WriteInRowLineHeight), FHeight != 1);
}

void TColumnVd::ReadInRowLinePos(rtl::TReader* Reader) { SetInRowLinePos(Reader->ReadInteger()); }

void TColumnVd::WriteInRowLinePos(rtl::TWriter* Writer) { Writer->WriteInteger(FRowLine); }

void TColumnVd::ReadInRowLineHeight(rtl::TReader* Reader) { SetInRowLineHeight(Reader->ReadInteger()); }

void TColumnVd::WriteInRowLineHeight(rtl::TWriter* Writer) { Writer->WriteInteger(FHeight); }

// --- The column list.

TColumnVd* TColumnsVdList::Column(rtl::Integer Index) const { return static_cast<TColumnVd*>(AxisBar(Index)); }

void TColumnsVdList::SetColumn(rtl::Integer Index, TColumnVd* Value) { SetAxisBar(Index, Value); }

}  // namespace vd
