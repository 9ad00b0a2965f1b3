#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/paint/line_params.h"
#include "platform/gfx/color.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"

namespace vd {

namespace {

constexpr char16_t kFrozenColsTooLargeText[] = u"Frozen column count must be less than scrollable column count";
// A footer row is at least a line of text high: more than this many would not fit on the
// tallest screen.
constexpr rtl::Integer kMaxFooterRowCountVd = 1024;
constexpr char16_t kFooterRowCountTooLargeText[] = u"Footer row count must not exceed 1024";
// The arrow area of the indicator, and the least the record numbers take.
constexpr rtl::Integer kIndicatorMarkWidth = 11;
// Record counts beyond a googol are not counted to the last digit.
constexpr rtl::Integer kMaxRecNoExtraDigits = 101;

const TDBGridVdOptions kColumnResizePair{dghColumnResize, dghColumnMove};
// The options whose change the layout follows.
const TDBGridOptions kLayoutOptions{dgEditing,  dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                    dgColLines, dgRowLines,         dgRowSelect, dgAlwaysShowSelection};

template <class S>
S ChangedMembers(const S& A, const S& B) {
  return (A - B) + (B - A);
}

// Width of Text in the grid's font one point smaller, as the indicator's small texts are.
rtl::Integer SmallGridFontTextWidth(TCustomDBGridVd* Grid, const rtl::String& Text) {
  rtl::Owned<gfx::TFont> font(rtl::Create<gfx::TFont>());
  font->Assign(Grid->Font());
  font->SetSize(font->Size() - 1);
  return TextWidthInFontVd(Grid, font.get(), Text);
}

}  // namespace

// What the option writers share: the base grid's options one at a time, the selection an
// option change clears, and the legacy stream properties, read and never written.
class TCustomDBGridVd::TOptionStepsVd {
 public:
  explicit TOptionStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  [[nodiscard]] bool OptionsLoading() const { return G.ComponentState().Contains(rtl::csLoading); }
  void SetBaseGridOption(TGridOptionVd Option, bool On);
  // Empties the selected rows and the selection, as multi-select ends or the data changes.
  void ClearSelectionState();
  void ReadVTitleMargin(rtl::TReader* Reader) { G.SetVTitleMargin(Reader->ReadInteger()); }
  void ReadUseMultiTitle(rtl::TReader* Reader) { G.SetUseMultiTitle(Reader->ReadBoolean()); }
  void ReadTitleHeight(rtl::TReader* Reader) { G.SetTitleHeight(Reader->ReadInteger()); }
  void ReadTitleLines(rtl::TReader* Reader) { G.SetTitleLines(Reader->ReadInteger()); }
  void ReadFooterColor(rtl::TReader* Reader);

 private:
  TCustomDBGridVd& G;
};

void TCustomDBGridVd::TOptionStepsVd::SetBaseGridOption(TGridOptionVd Option, bool On) {
  TGridOptionsVd base = G.TCustomGridVd::Options();
  if (On)
    base.Include(Option);
  else
    base.Exclude(Option);
  G.TCustomGridVd::SetOptions(base);
}

// Repaints only when there was something selected to take away.
void TCustomDBGridVd::TOptionStepsVd::ClearSelectionState() {
  TBookmarkListVd* rows = G.SelectedRows();
  TDBGridVdSelection* selection = G.SelectionVd();
  const bool hadSelection =
      (rows != nullptr && rows->Count() > 0) || (selection != nullptr && selection->SelectionType() != gstNon);
  if (rows != nullptr) rows->Clear();
  if (selection != nullptr) selection->Clear();
  if (hadSelection) G.Invalidate();
}

void TCustomDBGridVd::TOptionStepsVd::ReadFooterColor(rtl::TReader* Reader) {
  gfx::TColor color = gfx::clDefault;
  if (Reader->NextValue() == rtl::vaIdent) {
    if (!gfx::IdentToColor(Reader->ReadIdent(), color)) throw rtl::EReadError(u"Invalid property value");
  } else {
    color = static_cast<gfx::TColor>(Reader->ReadInteger());
  }
  G.FooterParams()->SetColor(color);
}

// --- The option sets.

void TCustomDBGridVd::SetOptions(TDBGridOptions Value) {
  if (Value == FOptions->Options) return;
  ApplyOptions(Value);
}

void TCustomDBGridVd::ApplyOptions(TDBGridOptions Value) {
  const TDBGridOptions old = FOptions->Options;
  const TDBAxisGridLineParamsVd* lines = GridLineParams();
  const bool boundaries = lines != nullptr && lines->GridBoundaries();
  TGridOptionsVd base{goThumbTrackingVd};
  if (Value.Contains(dgRowLines) || boundaries) base.Include(goContraHorzBoundaryLineVd);
  if (Value.Contains(dgColLines) || boundaries) base.Include(goContraVertBoundaryLineVd);
  if (RowSizingAllowed()) base.Include(goRowSizingVd);
  if (OptionsVd().Contains(dghExtendVertLines)) base.Include(goExtendVertLinesVd);
  if (Value.Contains(dgTabs)) base.Include(goTabsVd);
  if (Value.Contains(dgRowSelect)) {
    base.Include(goRowSelectVd);
    Value.Exclude(dgEditing);
    Value.Exclude(dgAlwaysShowEditor);
  }
  if (Value.Contains(dgEditing)) base.Include(goEditingVd);
  if (Value.Contains(dgAlwaysShowEditor)) base.Include(goAlwaysShowEditorVd);
  // Sizing and moving are left out here: the reconciliation below puts them back.
  TCustomGridVd::SetOptions(base);

  // The selected rows go while multi-select is still on, so their list still knows them.
  if (old.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) TOptionStepsVd(*this).ClearSelectionState();
  if (!TOptionStepsVd(*this).OptionsLoading()) SyncColumnResizeOptions(Value, FOptions->OptionsVd);

  FOptions->Options = Value;
  if (Value.Contains(dgIndicator))
    FOptions->IndicatorOptions.Include(gioShowRowIndicatorVd);
  else
    FOptions->IndicatorOptions.Exclude(gioShowRowIndicatorVd);

  const TDBGridOptions changed = ChangedMembers(old, Value);
  const rtl::Integer selected = SelectedIndex();
  if (!(changed * kLayoutOptions).Empty()) {
    LayoutChanged();
    if (SelectedIndex() != selected) SetSelectedIndex(selected);
  }
  if (changed.Contains(dgRowLines)) UpdateAllDataRowHeights();
  if (EditorMode()) InvalidateEditor();
}

void TCustomDBGridVd::SyncColumnResizeOptions(TDBGridOptions AOptions, TDBGridVdOptions AOptionsVd) {
  TDBGridOptions& stored = FOptions->Options;
  TDBGridVdOptions& storedVd = FOptions->OptionsVd;
  // Applying Options passes the stored set itself: what the first steps change in it is
  // what the base grid must get.
  const bool passedStoredVd = AOptionsVd == storedVd;
  const bool resizeAsked = AOptions.Contains(dgColumnResize);
  if (resizeAsked && !stored.Contains(dgColumnResize)) {
    storedVd += kColumnResizePair;
  } else if (!resizeAsked && stored.Contains(dgColumnResize)) {
    storedVd -= kColumnResizePair;
  } else if (kColumnResizePair.SubsetOf(AOptionsVd) && !kColumnResizePair.SubsetOf(storedVd)) {
    stored.Include(dgColumnResize);
  } else if (!kColumnResizePair.SubsetOf(AOptionsVd) && kColumnResizePair.SubsetOf(storedVd)) {
    stored.Exclude(dgColumnResize);
  }
  if (passedStoredVd) AOptionsVd = storedVd;
  // The grid's own values, as at the end of loading: a stream may set either side alone,
  // and the classic option decides for the pair, so the sides agree whichever was read.
  if (AOptions == stored && AOptionsVd == storedVd) {
    if (stored.Contains(dgColumnResize)) {
      storedVd += kColumnResizePair;
      AOptionsVd += kColumnResizePair;
    } else if (kColumnResizePair.SubsetOf(storedVd)) {
      storedVd -= kColumnResizePair;
      AOptionsVd -= kColumnResizePair;
    }
  }
  TOptionStepsVd steps(*this);
  steps.SetBaseGridOption(goColSizingVd, AOptionsVd.Contains(dghColumnResize));
  steps.SetBaseGridOption(goColMovingVd, AOptionsVd.Contains(dghColumnMove));
}

void TCustomDBGridVd::SetOptionsVd(TDBGridVdOptions Value) {
  if (Value == FOptions->OptionsVd) return;
  const TDBGridVdOptions old = FOptions->OptionsVd;
  // Before the new value is stored: the titles still renumber as under multi-column marking.
  if (old.Contains(dghMultiSortMarking) && !Value.Contains(dghMultiSortMarking))
    FColumnParts->ClearSecondarySortMarkers();
  if (!TOptionStepsVd(*this).OptionsLoading()) SyncColumnResizeOptions(FOptions->Options, Value);
  FOptions->OptionsVd = Value;
  if (Value.Contains(dghShowRecNo))
    FOptions->IndicatorOptions.Include(gioShowRecNoVd);
  else
    FOptions->IndicatorOptions.Exclude(gioShowRecNoVd);

  const TDBGridVdOptions changed = ChangedMembers(old, Value);
  if (changed.Contains(dghExtendVertLines)) {
    const bool extend = Value.Contains(dghExtendVertLines);
    // The line parameters' writer switches this option back; the value is stored by then,
    // so its call finds nothing to change.
    if (TDBAxisGridLineParamsVd* lines = GridLineParams()) {
      const TDrawEmptySpaceStyle style = lines->VertEmptySpaceStyle();
      if (!TOptionStepsVd(*this).OptionsLoading()) {
        if (extend && style == dessNonVd)
          lines->SetVertEmptySpaceStyle(dessGradiendVd);
        else if (!extend && style != dessNonVd)
          lines->SetVertEmptySpaceStyle(dessNonVd);
      } else if (!extend && style == dessGradiendVd) {
        lines->SetVertEmptySpaceStyle(dessNonVd);
      }
    }
    // The base grid would otherwise learn of it only at the next write of Options.
    TOptionStepsVd(*this).SetBaseGridOption(goExtendVertLinesVd, FOptions->OptionsVd.Contains(dghExtendVertLines));
  }
  if (changed.Contains(dghAutoFitRowHeight)) UpdateAllDataRowHeights();
  LayoutChanged();
}

void TCustomDBGridVd::SetIndicatorOptions(TDBGridVdIndicatorOptions Value) {
  if (Value == FOptions->IndicatorOptions) return;
  const TDBGridOptions oldOptions = FOptions->Options;
  FOptions->IndicatorOptions = Value;
  if (Value.Contains(gioShowRowIndicatorVd))
    FOptions->Options.Include(dgIndicator);
  else
    FOptions->Options.Exclude(dgIndicator);
  if (Value.Contains(gioShowRecNoVd))
    FOptions->OptionsVd.Include(dghShowRecNo);
  else
    FOptions->OptionsVd.Exclude(dghShowRecNo);
  CheckIndicatorColWidthChanged();
  LayoutChanged();
  if (FOptions->Options != oldOptions) IndicatorColumnToggled(oldOptions);
}

void TCustomDBGridVd::IndicatorColumnToggled(TDBGridOptions OldOptions) {
  const bool had = OldOptions.Contains(dgIndicator);
  const bool has = Options().Contains(dgIndicator);
  if (!had && has) {
    if (Col() < ColCount() - ContraColCount() - 1) SetCol(Col() + 1);
  } else if (had && !has) {
    if (Col() > FixedColCount()) SetCol(Col() - 1);
  }
}

// --- The indicator column's width.

rtl::Integer TCustomDBGridVd::CalcIndicatorColWidth() {
  rtl::Integer width = Options().Contains(dgIndicator) ? kIndicatorMarkWidth : 0;
  if (OptionsVd().Contains(dghShowRecNo) && DataLink()->DataSet() != nullptr) {
    TDBGridVdCenter* center = CenterOrDefault();
    width += center != nullptr ? center->CalcIndicatorRowNumAreaWidth(this) : DefaultCalcIndicatorRowNumAreaWidth();
  }
  FOptions->RowselCheckboxesWidth = 0;
  if (IndicatorOptions().Contains(gioShowRowselCheckboxesVd) && HandleAllocated()) {
    FOptions->RowselCheckboxesWidth = SmallGridFontTextWidth(this, u"0") + CheckBoxCellSizeVd().cx;
    width += FOptions->RowselCheckboxesWidth;
  }
  return width;
}

rtl::Integer TCustomDBGridVd::DefaultCalcIndicatorRowNumAreaWidth() {
  rtl::Integer records = 0;
  db::TDataSet* dataSet = DataLink()->DataSet();
  if (DataLink()->Active() && dataSet != nullptr && dataSet->Active()) records = dataSet->RecordCount();
  rtl::String sample(u"0");
  for (rtl::Integer rest = records / 10, extra = 0; rest > 0 && extra < kMaxRecNoExtraDigits; rest /= 10, ++extra)
    sample += u'0';
  rtl::Integer width = SmallGridFontTextWidth(this, sample) + 2;
  if (!Options().Contains(dgIndicator)) width += 2;
  return std::max(width, kIndicatorMarkWidth);
}

bool TCustomDBGridVd::CheckIndicatorColWidthChanged() {
  const rtl::Integer width = CalcIndicatorColWidth();
  if (width == FOptions->RecNoTextWidth) return false;
  FOptions->RecNoTextWidth = width;
  return true;
}

// --- The simple properties.

// Every footer row costs a height and a cell per column, measured and painted each layout:
// a count no screen could show is refused before it costs them.
void TCustomDBGridVd::SetFooterRowCount(rtl::Integer Value) {
  if (Value == FOptions->FooterRowCount || Value < 0) return;
  if (Value > kMaxFooterRowCountVd) throw EInvalidGridOperationVd(kFooterRowCountTooLargeText);
  FOptions->FooterRowCount = Value;
  // The grouping's footer rows stand with the column footers: both are measured afresh.
  UpdateIntMemTable();
  if (DataGrouping() != nullptr && DataGrouping()->Active()) UpdateGroupFooterRowHeights();
  LayoutChanged();
}

void TCustomDBGridVd::SetFrozenCols(rtl::Integer Value) {
  if (Value == FOptions->FrozenCols || Value < 0) return;
  // While loading, and while neither data nor stored columns fix how many columns there
  // will be, the count is taken as it comes.
  const bool unchecked = TOptionStepsVd(*this).OptionsLoading() ||
                         (!DataLink()->Active() && (Columns() == nullptr || Columns()->State() != csCustomized));
  if (!unchecked && Value >= ColCount() - IndicatorOffset()) throw EInvalidGridOperationVd(kFrozenColsTooLargeText);
  FOptions->FrozenCols = Value;
  LayoutChanged();
}

void TCustomDBGridVd::SetMinAutoFitWidth(rtl::Integer Value) {
  FOptions->MinAutoFitWidth = Value;
  LayoutChanged();
}

rtl::Integer TCustomDBGridVd::TitleHeight() const { return TitleParams()->RowHeight(); }

void TCustomDBGridVd::SetTitleHeight(rtl::Integer Value) { TitleParams()->SetRowHeight(Value); }

rtl::Integer TCustomDBGridVd::TitleLines() const { return TitleParams()->RowLines(); }

void TCustomDBGridVd::SetTitleLines(rtl::Integer Value) { TitleParams()->SetRowLines(Value); }

rtl::Integer TCustomDBGridVd::VTitleMargin() const { return TitleParams()->VTitleMargin(); }

void TCustomDBGridVd::SetVTitleMargin(rtl::Integer Value) { TitleParams()->SetVTitleMargin(Value); }

bool TCustomDBGridVd::UseMultiTitle() const { return TitleParams() != nullptr && TitleParams()->MultiTitle(); }

void TCustomDBGridVd::SetUseMultiTitle(bool Value) {
  if (TitleParams() != nullptr) TitleParams()->SetMultiTitle(Value);
}

void TCustomDBGridVd::SetColumns(TDBGridColumnsVd* Value) { SetAxisBars(Value); }

void TCustomDBGridVd::SetDataSource(db::TDataSource* Value) {
  if (Value == DataSource()) return;
  TOptionStepsVd(*this).ClearSelectionState();
  TCustomDBAxisGridVd::SetDataSource(Value);
  FFooters->SumListFollowDataSource(*this);
  BroadcastDesignChange();
}

void TCustomDBGridVd::DrawStyleChanged() {
  // The base grid's own draw style may call while the grid is still being made, before
  // there is anything to lay out.
  if (AxisBars() == nullptr) {
    TCustomDBAxisGridVd::DrawStyleChanged();
    return;
  }
  LayoutChanged();
}

// --- Streams.

void TCustomDBGridVd::DefineProperties(rtl::TFiler* Filer) {
  TCustomDBAxisGridVd::DefineProperties(Filer);
  // Older streams carry these on the grid itself. They are read through today's
  // properties, which keep them elsewhere, and are never written again.
  const rtl::TWriterProc noWriter;
  auto reader = [this](void (TOptionStepsVd::*Read)(rtl::TReader*)) {
    return rtl::TReaderProc([this, Read](rtl::TReader* R) { (TOptionStepsVd(*this).*Read)(R); });
  };
  Filer->DefineProperty(u"VTitleMargin", reader(&TOptionStepsVd::ReadVTitleMargin), noWriter, false);
  Filer->DefineProperty(u"UseMultiTitle", reader(&TOptionStepsVd::ReadUseMultiTitle), noWriter, false);
  Filer->DefineProperty(u"TitleHeight", reader(&TOptionStepsVd::ReadTitleHeight), noWriter, false);
  Filer->DefineProperty(u"TitleLines", reader(&TOptionStepsVd::ReadTitleLines), noWriter, false);
  Filer->DefineProperty(u"FooterColor", reader(&TOptionStepsVd::ReadFooterColor), noWriter, false);
}

TDBGridOptions TCustomDBGridVd::Options() const {
  return FOptions->Options;
}

TDBGridVdOptions TCustomDBGridVd::OptionsVd() const {
  return FOptions->OptionsVd;
}

TDBGridVdIndicatorOptions TCustomDBGridVd::IndicatorOptions() const {
  return FOptions->IndicatorOptions;
}

bool TCustomDBGridVd::RowSizingAllowed() const {
  return FOptions->RowSizingAllowed;
}

rtl::Integer TCustomDBGridVd::RecNoTextWidth() const {
  return FOptions->RecNoTextWidth;
}

rtl::Integer TCustomDBGridVd::RowselCheckboxesWidth() const {
  return FOptions->RowselCheckboxesWidth;
}

rtl::Integer TCustomDBGridVd::FooterRowCount() const {
  return FOptions->FooterRowCount;
}

rtl::Integer TCustomDBGridVd::FrozenCols() const {
  return FOptions->FrozenCols;
}

rtl::Integer TCustomDBGridVd::MinAutoFitWidth() const {
  return FOptions->MinAutoFitWidth;
}

}  // namespace vd
