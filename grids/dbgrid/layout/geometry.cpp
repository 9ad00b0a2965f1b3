#include "grids/dbgrid/layout/geometry_types.h"

#include <algorithm>

#include "components/base/text_drawing.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/text.h"
#include "platform/rtl/int_range.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// Runs Measure on the grid's canvas, or without a window on the shared screen canvas; the
// canvas gets its font back whatever Measure does.
template <class F>
auto WithMeasuringCanvas(TCustomDBGridVd* Grid, F&& Measure) {
  gfx::TCanvas* canvas = Grid->HandleAllocated() ? Grid->Canvas() : ScreenDCCanvasVd();
  rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
  saved->Assign(canvas->Font());
  rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
  return Measure(canvas);
}

void SelectFont(gfx::TCanvas* Canvas, gfx::TFont* Font) {
  Canvas->Font()->Assign(Font);
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
}

rtl::Integer TextHeightOn(gfx::TCanvas* Canvas, gfx::TFont* Font, const rtl::String& Text) {
  SelectFont(Canvas, Font);
  return Canvas->TextHeight(Text);
}

}  // namespace

// --- Row heights asked for.

void TCustomDBGridVd::SetRowHeight(rtl::Integer Value) {
  Value = std::max<rtl::Integer>(Value, 0);
  if (Value == FGeometry->NewRowHeight) return;
  FGeometry->NewRowHeight = Value;
  // The rows below take the new standard height before the layout comes round to them.
  if (!ComponentState().Contains(rtl::csLoading)) TLayoutStepsVd(*this).UpdateStdDefaultRowHeight();
  LayoutChanged();
  UpdateAllDataRowHeights();
}

void TCustomDBGridVd::SetRowLines(rtl::Integer Value) {
  Value = std::max<rtl::Integer>(Value, 0);
  if (Value == FGeometry->RowLines) return;
  FGeometry->RowLines = Value;
  if (!ComponentState().Contains(rtl::csLoading)) TLayoutStepsVd(*this).UpdateStdDefaultRowHeight();
  LayoutChanged();
  UpdateAllDataRowHeights();
}

void TCustomDBGridVd::TLayoutStepsVd::UpdateStdDefaultRowHeight() { ApplyStdDefaultRowHeight(MeasureRowMetrics()); }

rtl::Integer TCustomDBGridVd::CalcTitleRowHeight() {
  return WithMeasuringCanvas(this, [this](gfx::TCanvas* Canvas) {
    TDBGridColumnsVd* columns = Columns();
    if (columns == nullptr || columns->Count() == 0)
      return TextHeightOn(Canvas, TitleParams()->Font(), u"Wg") + Interlinear();
    rtl::Integer height = 0;
    for (rtl::Integer i = 0; i < columns->Count(); ++i)
      height = std::max(height, TextHeightOn(Canvas, columns->Columns(i)->Title()->Font(), u"Wg") + Interlinear());
    return height;
  });
}

// A row panel's titles take the panel's cell height, which the layout gives them.
void TCustomDBGridVd::TLayoutStepsVd::UpdateTitleRowHeight() {
  if (!G.Options().Contains(dgTitles) || G.Columns() == nullptr) return;
  rtl::Integer height = G.CalcTitleRowHeight();
  if (G.TitleHeight() > 0 || G.TitleLines() > 0) {
    // The lines are as tall as those of the title font that needs the tallest row.
    const rtl::Integer line = WithMeasuringCanvas(&G, [this](gfx::TCanvas* Canvas) {
      gfx::TFont* tallest = G.TitleParams()->Font();
      TDBGridColumnsVd* columns = G.Columns();
      rtl::Integer best = -1;
      for (rtl::Integer i = 0; i < columns->Count(); ++i) {
        gfx::TFont* font = columns->Columns(i)->Title()->Font();
        const rtl::Integer h = TextHeightOn(Canvas, font, u"Wg") + G.Interlinear();
        if (h > best) {
          best = h;
          tallest = font;
        }
      }
      SelectFont(Canvas, tallest);
      return GetFontTextHeightVd(Canvas, Canvas->Font(), true);
    });
    const rtl::Int64 margins = (G.TitleLines() > 0 ? 2 : 0) + (G.Options().Contains(dgRowLines) ? 1 : 0);
    height = RowHeightOfLinesVd(rtl::Int64{G.TitleHeight()} + margins, std::max<rtl::Integer>(G.TitleLines(), 0), line);
    G.FCreate->TitleHeightFull = height;
  }
  TDBGridMultiTitleNodeVd* root = G.HeadTree() != nullptr ? G.HeadTree()->Root() : nullptr;
  if (G.IsUseMultiTitle() && root != nullptr && root->Count() > 0) {
    const bool rowLines = G.Options().Contains(dgRowLines);
    const bool horzLines = G.TitleParams()->HorzLines();
    height = root->Height - 1;
    if (!rowLines && horzLines) ++height;
    if (rowLines && !horzLines) --height;
    if (G.TitleParams()->BorderInFillStyle()) --height;
  }
  G.FRowLayout->TitleRowHeight = height;
}

void TCustomDBGridVd::SetRowSizingAllowed(bool Value) {
  if (Value == FOptions->RowSizingAllowed) return;
  FOptions->RowSizingAllowed = Value;
  TGridOptionsVd base = TCustomGridVd::Options();
  TCustomGridVd::SetOptions(Value ? base.Include(goRowSizingVd) : base.Exclude(goRowSizingVd));
}

// --- The line a stored length carries.

// A program may store any length, the ends of the int range included: the line is taken
// off or added without running past them.
rtl::Integer TCustomDBGridVd::CellWidthWithoutLine(rtl::Integer ACol) const {
  return rtl::SaturatingSub(ColWidths(ACol), TRowMeasuresVd(*this).ColLineWidth());
}

void TCustomDBGridVd::SetColWidthWithLine(rtl::Integer ACol, rtl::Integer W) {
  SetColWidths(ACol, rtl::SaturatingAdd(W, TRowMeasuresVd(*this).ColLineWidth()));
}

rtl::Integer TCustomDBGridVd::RowHeightWithoutLine(rtl::Integer ARow) const {
  return rtl::SaturatingSub(RowHeights(ARow), TRowMeasuresVd(*this).RowLineWidth());
}

void TCustomDBGridVd::SetRowHeightWithLine(rtl::Integer ARow, rtl::Integer H) {
  SetRowHeights(ARow, rtl::SaturatingAdd(H, TRowMeasuresVd(*this).RowLineWidth()));
}

// --- A sized row.

// The search starts at the first data row: the filter row under the titles has its own font
// and height and is never the row the user sized.
void TCustomDBGridVd::RowHeightsChanged() {
  if (!OptionsVd().Contains(dghAutoFitRowHeight) && !FRowHeights->OnGetRowHeight &&
      FGeometry->Press.DefaultRowChanged) {
    FGeometry->Press.DefaultRowChanged = false;
    for (rtl::Integer r = TopDataOffset(); r < RowCount(); ++r) {
      const rtl::Integer height = RowHeightWithoutLine(r);
      if (height == StdDefaultRowHeight()) continue;
      FGeometry->RowLines = 0;
      SetRowHeight(height);
      UpdateScrollBars();
      break;
    }
  }
  TCustomDBAxisGridVd::RowHeightsChanged();
  // The rows of the in-memory table's view are the bar's range, which a sized row changes.
  if (ViewScrolling()) UpdateScrollBars();
}

// --- Automatic column fitting.

bool TCustomDBGridVd::IsAutoFitColWidths() {
  return AutoFitColWidths() && !ComponentState().Contains(rtl::csDesigning);
}

void TCustomDBGridVd::SetAutoFitColWidths(bool Value) {
  if (Value == FColumnsState->AutoFitColWidths) return;
  FColumnsState->AutoFitColWidths = Value;
  if (ComponentState().Contains(rtl::csDesigning)) return;
  TDBGridColumnsVd* columns = Columns();
  if (!Value) {
    BeginLayout();
    rtl::ScopeExit end([this] { EndLayout(); });
    for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->SetWidth(columns->Columns(i)->InitWidth());
  } else if (!ComponentState().Contains(rtl::csLoading)) {
    for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->SetInitWidth(columns->Columns(i)->Width());
  }
  if (Value) SetLeftCol(FixedColCount());
  LayoutChanged();
}

// --- Title press.

void TCustomDBGridVd::EndMouseTracking() {
  if (!FGeometry->Press.Tracking) return;
  if (FGeometry->Press.State == dgsRowMoving) HideRowMoveMarker();
  StopTimer();
  FGeometry->Press.IndicatorPressed = false;
  TrackTitleButton(-1, -1);
  FGeometry->Press.Tracking = false;
  SetMouseCapture(false);
  FGeometry->Press.PressedCol = -1;
  FGeometry->Press.PressedDataCol = -1;
  FGeometry->Press.DataTracking = false;
  FGeometry->Press.State = dgsNormal;
  IndicatorTitle()->SetDown(false);
}

// The element held since the press shows pressed only while the mouse is over it: a group
// panel box its own rectangle, a title filter button the button's hit area in the pressed
// title cell, a title its own cell on the title row. A row panel's title row is one master
// cell holding every column's title and filter button, so there the column under the mouse
// must be the pressed one too; under a multi-level header the super-titles above a column are
// not its own. The title row is repainted only when the look changes.
void TCustomDBGridVd::TrackTitleButton(rtl::Integer X, rtl::Integer Y) {
  const TDBGridVdState state = FGeometry->Press.State;
  if (state == dgsGroupPanelTitleDown) {
    FParts->GroupPanel->TrackBox(static_cast<int>(X), static_cast<int>(Y));
    return;
  }
  const TGridCoord cell = MouseCoord(X, Y);
  const gfx::TPoint point{X, Y};
  const bool panel = RowPanelActive();
  TColumnVd* column = nullptr;
  if (cell.Y == 0 && cell.X >= IndicatorOffset()) {
    if (panel) {
      column = TRowPanelHitVd(*this).RowPanelColumnAt(static_cast<int>(X), static_cast<int>(Y), cell.Y, true);
    } else {
      const rtl::Integer dataCol = GridColToDataCol(cell.X);
      if (dataCol >= 0 && dataCol < Columns()->Count()) column = Columns()->Columns(dataCol);
    }
  }
  bool pressed = false;
  if (state == dgsTitleFilterButtonDown) {
    gfx::TRect button;
    pressed = column != nullptr && cell.X == FGeometry->Press.PressedCol &&
              (!panel || column->Index() == FGeometry->Press.PressedDataCol) &&
              TitleFilterButtonHitTest(cell.X, cell.Y, point, button, column, CellRect(cell.X, cell.Y)) != 0;
  } else {
    pressed = gfx::PtInRect(ClientRect(), point) && cell.X == FGeometry->Press.PressedCol && cell.Y == 0;
    if (pressed && panel) {
      pressed = column != nullptr && column->Index() == FGeometry->Press.PressedDataCol;
    } else if (pressed && IsUseMultiTitle() && column != nullptr) {
      const std::vector<TLeafFieldVd>& leaves = LeafFieldArr();
      const auto index = static_cast<size_t>(column->Index());
      if (index < leaves.size() && leaves[index].Leaf) {
        const gfx::TRect rect = CellRect(cell.X, cell.Y);
        pressed = Y >= rect.Bottom - leaves[index].Leaf->Height + 1;
      }
    }
  }
  if (pressed == FGeometry->Press.Pressed) return;
  FGeometry->Press.Pressed = pressed;
  InvalidateRow(0);
}

void TCustomDBGridVd::TitleButtonClick(rtl::Integer ACol, TColumnVd* Column) {
  CallHandler(FGeometry->OnTitleBtnClick, this, ACol, Column);
}

void TCustomDBGridVd::CheckTitleButton(rtl::Integer ACol, bool& Enabled) {
  if (ACol < 0 || ACol >= Columns()->Count()) {
    Enabled = false;
    return;
  }
  if (FGeometry->OnCheckButton) CallHandler(FGeometry->OnCheckButton, this, ACol, Columns()->Columns(ACol), Enabled);
}

rtl::Integer TCustomDBGridVd::RowHeight() const {
  return FGeometry->NewRowHeight;
}

rtl::Integer TCustomDBGridVd::RowLines() const {
  return FGeometry->RowLines;
}

rtl::Integer TCustomDBGridVd::StdDefaultTextHeight() const {
  return FGeometry->StdDefaultTextHeight;
}

TDBGridPressStateVd& TCustomDBGridVd::PressState() { return FGeometry->Press; }

bool TCustomDBGridVd::Tracking() const { return FGeometry->Press.Tracking; }

void TCustomDBGridVd::SetTracking(bool Value) { FGeometry->Press.Tracking = Value; }

bool TCustomDBGridVd::Pressed() const { return FGeometry->Press.Pressed; }

void TCustomDBGridVd::SetPressed(bool Value) { FGeometry->Press.Pressed = Value; }

const TDBGridVdTitleBtnClickEvent& TCustomDBGridVd::OnTitleBtnClick() const {
  return FGeometry->OnTitleBtnClick;
}

void TCustomDBGridVd::SetOnTitleBtnClick(TDBGridVdTitleBtnClickEvent Value) {
  FGeometry->OnTitleBtnClick = std::move(Value);
}

const TDBGridVdCheckTitleBtnEvent& TCustomDBGridVd::OnCheckButton() const {
  return FGeometry->OnCheckButton;
}

void TCustomDBGridVd::SetOnCheckButton(TDBGridVdCheckTitleBtnEvent Value) {
  FGeometry->OnCheckButton = std::move(Value);
}

}  // namespace vd
