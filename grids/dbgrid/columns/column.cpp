#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"

#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"

namespace vd {

// The footers and the title filter are made before the base's construction, whose layout
// of the grid may already read them.
void TColumnVd::Construct() {
  FFooter.reset(CreateFooter());
  FFooters.reset(CreateFooters());
  FSTFilter.reset(CreateSTFilter());
  TBaseColumnVd::Construct();
  FAutoFitColWidth = true;
  FInitWidth = Width();
}

// The parts go with the members, after the base has let go of the collection. Leaving the
// collection makes it forget the column as its up/down base and as an end of a visible area,
// and makes the grid forget it wherever the grid keeps it (AxisBarRemoving).
void TColumnVd::Destroy() { TBaseColumnVd::Destroy(); }

TCellButtonsVd* TColumnVd::CreateCellButtons() {
  return rtl::Create<TDBGridCellButtonsVd>(this, TDBGridCellButtonVd::StaticClass(), this);
}

TDBLookupDataVd* TColumnVd::CreateLookupParams() { return rtl::Create<TDBGridColumnLookupDataVd>(this); }

TAxisBarTitleVd* TColumnVd::CreateTitle() { return rtl::Create<TColumnTitleVd>(this); }

TColumnFooterVd* TColumnVd::CreateFooter() { return TColumnFooterVd::CreateApart(this); }

TColumnFootersVd* TColumnVd::CreateFooters() {
  return rtl::Create<TColumnFootersVd>(this, TColumnFooterVd::StaticClass());
}

TSTColumnFilterVd* TColumnVd::CreateSTFilter() { return rtl::Create<TSTColumnFilterVd>(this); }

TCustomDBGridVd* TColumnVd::Grid() const { return dynamic_cast<TCustomDBGridVd*>(TBaseColumnVd::Grid()); }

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
  FFooter->Assign(src->Footer());
  FFooters->Assign(src->Footers());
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

void TColumnVd::FootersEnsureSumValue() {
  if (FFooter != nullptr) FFooter->EnsureSumValue();
  if (FFooters == nullptr) return;
  for (rtl::Integer i = 0; i < FFooters->Count(); ++i) FFooters->GetFooter(i)->EnsureSumValue();
}

TColumnFooterVd* TColumnVd::UsedFooter(rtl::Integer Index) const {
  if (Index >= 0 && Index < FFooters->Count()) return FFooters->GetFooter(Index);
  return FFooter.get();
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

// A title filter with a list source of its own offers that source's values; any other
// column offers the values of its field in the grid's in-memory table. The list is kept
// until the filter's list source changes or the grid's link opens or closes.
rtl::RefPtr<IMemTableDataFieldValueListVd> TColumnVd::GetCurrentFieldValueList() {
  if (FFieldValueList == nullptr) {
    TCustomDBGridVd* grid = Grid();
    if (FSTFilter != nullptr && FSTFilter->ListSource() != nullptr)
      FFieldValueList = FSTFilter->GetFieldValueList();
    else if (grid != nullptr && grid->IntMemTable() != nullptr)
      FFieldValueList = grid->IntMemTable()->GetFieldValueList(FieldName());
  }
  return FFieldValueList;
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
