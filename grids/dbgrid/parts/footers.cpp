#include <algorithm>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/db/fields.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace vd {

// The list's recalculations reach the grid's events with the list as their sender.
void TCustomDBGridVd::TFootersStateVd::MakeSumList(TCustomDBGridVd& Grid) {
  SumList.reset(rtl::Create<TDBGridVdSumList>(&Grid));
  SumList->SumListChanged = rtl::TNotifyEvent(&Grid, &TCustomDBGridVd::SumListChanged);
  SumList->OnRecalcAll =
      rtl::TNotifyEvent([this, &Grid](rtl::TObject*) { Grid.CallHandler(OnSumListRecalcAll, SumList.get()); });
  SumList->OnAfterRecalcAll =
      rtl::TNotifyEvent([this, &Grid](rtl::TObject*) { Grid.CallHandler(OnSumListAfterRecalcAll, SumList.get()); });
}

void TCustomDBGridVd::TFootersStateVd::SumListFollowDataSource(TCustomDBGridVd& Grid) {
  db::TDataSet* dataSet = Grid.DataSource() != nullptr ? Grid.DataSource()->DataSet() : nullptr;
  // Taken up, the list recalculates at once, and the program's sum handlers may free the
  // dataset: the grid asks to hear of that before, not after.
  if (dataSet != nullptr) dataSet->FreeNotification(&Grid);
  SumList->SetDataSet(dataSet);
}

// Assigning replaces every sum, the footers' own among them: they take new ones.
void TCustomDBGridVd::SetSumList(TDBGridVdSumList* Value) {
  FFooters->SumList->Assign(Value);
  for (rtl::Integer i = 0; i < Columns()->Count(); ++i) {
    TColumnVd* column = Columns()->Columns(i);
    column->Footer()->EnsureSumValue();
    for (rtl::Integer j = 0; j < column->Footers()->Count(); ++j) column->Footers()->GetFooter(j)->EnsureSumValue();
  }
}

// The footer rows are the grid's last rows: the grouping's grid-wide footers and the column
// footers under them alike.
void TCustomDBGridVd::InvalidateFooter() {
  const rtl::Integer last = FullRowCount() - 1;
  const rtl::Integer count = std::min(FullFooterRowCount(), FullRowCount());
  for (rtl::Integer i = 0; i < count; ++i) InvalidateRow(last - i);
}

void TCustomDBGridVd::InvalidateTitle() {
  const rtl::Integer count = std::min(TopDataOffset(), FullRowCount());
  for (rtl::Integer row = 0; row < count; ++row) InvalidateRow(row);
}

void TCustomDBGridVd::SumListChanged(rtl::TObject*) {
  if (ComponentState().Contains(rtl::csDestroying)) return;
  if (DataLink()->Active() && DataLink()->DataSet() != nullptr && !DataLink()->DataSet()->ControlsDisabled())
    UpdateScrollBars();
  InvalidateFooter();
}

namespace footers_impl {

// The float format and the format string an aggregate of Field is shown in. Single and
// extended fields count with the integers: only their display format applies.
void AggregateFormat(db::TField* Field, const rtl::String& FooterFormat, rtl::String& Format,
                     rtl::TFloatFormat& FloatFormat, rtl::Integer& Digits) {
  FloatFormat = rtl::ffGeneral;
  Digits = 0;
  Format.clear();
  const rtl::String& own = FooterFormat;
  if (dynamic_cast<db::TSingleField*>(Field) != nullptr || dynamic_cast<db::TExtendedField*>(Field) != nullptr ||
      dynamic_cast<db::TIntegerField*>(Field) != nullptr) {
    Format = !own.empty() ? own : static_cast<db::TNumericField*>(Field)->DisplayFormat();
    return;
  }
  bool currency = false;
  if (auto* floatField = dynamic_cast<db::TFloatField*>(Field)) {
    Format = !own.empty() ? own : floatField->DisplayFormat();
    currency = floatField->Currency();
  } else if (auto* bcdField = dynamic_cast<db::TBCDField*>(Field)) {
    Format = !own.empty() ? own : bcdField->DisplayFormat();
    currency = bcdField->Currency();
  } else {
    return;
  }
  if (Format.empty() && currency) {
    FloatFormat = rtl::ffCurrency;
    Digits = rtl::FormatSettings().CurrencyDecimals;
  }
}

// The text of an aggregate footer, in its field's format; "0" without the field or its sum.
rtl::String AggregateFooterText(TCustomDBGridVd* Grid, TColumnFooterVd* Footer, TColumnVd* Column) {
  db::TDataSet* dataSet = Grid->DataSource() != nullptr ? Grid->DataSource()->DataSet() : nullptr;
  if (dataSet == nullptr) return u"0";
  db::TField* field = dataSet->FindField(!Footer->FieldName().empty() ? Footer->FieldName() : Column->FieldName());
  if (field == nullptr) return u"0";
  const TGroupOperation operation = Footer->ValueType() == fvtAvg ? goAvg : goSum;
  // A footer's sum is made whenever its type or field changes; a sum list assigned over the
  // grid's without one still leaves the cell a number.
  TDBSum* sum = Grid->SumList()->SumCollection()->GetSumByOpAndFName(operation, field->FieldName());
  if (sum == nullptr) return u"0";
  // A total past what an amount holds shows why, never a wrong amount.
  if (!sum->Error.empty()) return sum->Error;
  rtl::String format;
  rtl::TFloatFormat floatFormat = rtl::ffGeneral;
  rtl::Integer digits = 0;
  AggregateFormat(field, Footer->DisplayFormat(), format, floatFormat, digits);
  if (!format.empty()) return rtl::FormatCurr(format, sum->SumValue);
  return rtl::CurrToStrF(sum->SumValue, floatFormat, digits);
}

}  // namespace footers_impl

rtl::String TCustomDBGridVd::GetFooterValue(rtl::Integer Row, TColumnVd* Column) {
  TColumnFooterVd* footer = Column->UsedFooter(Row);
  switch (footer->ValueType()) {
    case fvtSum:
    case fvtAvg:
      return footers_impl::AggregateFooterText(this, footer, Column);
    case fvtCount: {
      TDBSum* sum = SumList()->SumCollection()->GetSumByOpAndFName(goCount, rtl::String());
      if (sum == nullptr) return u"0";
      const rtl::Extended value = sum->SumValue.ToDouble();
      return !footer->DisplayFormat().empty() ? rtl::FormatFloat(footer->DisplayFormat(), value)
                                              : rtl::FloatToStr(value);
    }
    case fvtFieldValue: {
      db::TDataSet* dataSet = DataSource() != nullptr ? DataSource()->DataSet() : nullptr;
      if (dataSet == nullptr || !dataSet->Active() || footer->FieldName().empty()) return rtl::String();
      return FormatFieldTextVd(dataSet->FieldByName(footer->FieldName()), footer->DisplayFormat());
    }
    case fvtStaticText:
      return footer->Value();
    case fvtNon:
      break;
  }
  return rtl::String();
}

void TCustomDBGridVd::GetFooterParams(rtl::Integer DataCol, rtl::Integer Row, TColumnVd* Column, gfx::TFont* AFont,
                                      gfx::TColor& Background, rtl::TAlignment& Alignment, TGridDrawState State,
                                      rtl::String& Text) {
  // A handler that closed or freed the dataset took the default columns with it, Column
  // among them: the paint ends right after it.
  CallHandler(FFooters->OnGetFooterParams, this, DataCol, Row, Column, AFont, Background, Alignment, State, Text);
}

// The layout measures whether the standard row height leaves room for a second line of text;
// a footer wraps only where it does.
bool TCustomDBGridVd::AllowWordWrap() { return GetAllowWordWrap(); }

// Alignment, wrapping and the ellipsis are the column's Footer's even for the rows its other
// footers serve: stored grids align every footer row through that one footer.
void TCustomDBGridVd::DefaultDrawFooterCell(const gfx::TRect& Rect, rtl::Integer DataCol, rtl::Integer Row,
                                            TColumnVd* Column, TGridDrawState State) {
  gfx::TRect rect = Rect;
  rtl::Integer margin = 2;
  if (OptionsVd().Contains(dghFooter3D)) {
    rect = gfx::TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    margin = 1;
  }
  const rtl::Integer vertMargin = Flat() ? margin - 1 : margin;
  rtl::String text = GetFooterValue(Row, Column);
  gfx::TColor background = Canvas()->Brush()->Color();
  rtl::TAlignment alignment = Column->Footer()->Alignment();
  GetFooterParams(DataCol, Row, Column, Canvas()->Font(), background, alignment, State, text);
  Canvas()->Brush()->SetColor(background);
  const bool wrap = Column->Footer()->WordWrap() && AllowWordWrap();
  WriteCellText(Column, Canvas(), rect, true, margin, vertMargin, text, alignment, Column->Layout(), wrap,
                Column->Footer()->EndEllipsis(), 0, 0);
}

TDBGridVdSumList* TCustomDBGridVd::SumList() const {
  return FFooters->SumList.get();
}

const TDBGridVdFooterParamsEvent& TCustomDBGridVd::OnGetFooterParams() const {
  return FFooters->OnGetFooterParams;
}

void TCustomDBGridVd::SetOnGetFooterParams(TDBGridVdFooterParamsEvent Value) {
  FFooters->OnGetFooterParams = std::move(Value);
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnSumListRecalcAll() const {
  return FFooters->OnSumListRecalcAll;
}

void TCustomDBGridVd::SetOnSumListRecalcAll(rtl::TNotifyEvent Value) {
  FFooters->OnSumListRecalcAll = std::move(Value);
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnSumListAfterRecalcAll() const {
  return FFooters->OnSumListAfterRecalcAll;
}

void TCustomDBGridVd::SetOnSumListAfterRecalcAll(rtl::TNotifyEvent Value) {
  FFooters->OnSumListAfterRecalcAll = std::move(Value);
}

}  // namespace vd
