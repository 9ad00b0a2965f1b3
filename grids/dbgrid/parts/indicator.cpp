#include "grids/dbgrid/parts/indicator.h"

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The mark at the cell's right edge; beside record numbers it gives them two pixels.
constexpr rtl::Integer kArrowAreaWidth = 11;
constexpr rtl::Integer kArrowAreaWidthBesideRecNo = 9;
// The indicator title's drop-down sign, at the cell's right edge.
constexpr rtl::Integer kDropDownSignWidth = 12;
constexpr char16_t kMiddleDot = u'\u00B7';

// What a row with record number RecNo shows under the step: the number on every Step-th
// record, on the first and wherever Always asks for it; between them a dash half-way along an
// even step, else a dot.
rtl::String RecNoText(rtl::Integer RecNo, rtl::Integer Step, bool Always) {
  // The setter keeps any step; one below 1 would divide by zero or count backwards here, so
  // the painting numbers every row then and leaves the stored value alone.
  if (Step < 1) Step = 1;
  if (Always || RecNo == 1 || RecNo % Step == 0) return rtl::IntToStr(RecNo);
  if (Step % 2 == 0 && RecNo % Step == Step / 2) return u"-";
  return rtl::String(1, kMiddleDot);
}

rtl::Integer ArrowAreaWidthOf(const TDBGridIndicatorLookVd& Look) {
  if (!Look.ShowMark) return 0;
  return Look.ShowRecNo ? kArrowAreaWidthBesideRecNo : kArrowAreaWidth;
}

// The mark of the current row in the dataset's state.
rtl::Integer RowMarkIndex(db::TDataSetState State, bool Selected, bool Searching) {
  switch (State) {
    case db::dsBrowse:
      return Selected ? 1 : Searching ? 4 : 0;
    case db::dsEdit:
      return 2;
    case db::dsInsert:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

rtl::Integer TDBGridIndicatorVd::ArrowAreaWidth() { return ArrowAreaWidthOf(FHost->IndicatorLook()); }

void TDBGridIndicatorVd::DrawCell(const TDBGridPartCellVd& Cell) {
  TCellPaintVd paint{Cell, FHost->IndicatorLook()};
  FHost->Canvas()->Brush()->SetColor(paint.Look.Color);
  paint.Is3D = FHost->CellHas3DLook(Cell, Cell.State);
  paint.Themed = FHost->IsCellDrawnByThemes(Cell, Cell.State, paint.Is3D);
  paint.FillRect = paint.Is3D && !paint.Themed
                       ? FHost->Cell3DFillRect(Cell.Rect, false, FHost->Flat() || paint.Look.FillStyle == cfstGradientVd)
                       : Cell.Rect;
  paint.ArrowWidth = ArrowAreaWidthOf(paint.Look);
  if (Cell.AreaType.VertType == vctTitleVd) {
    DrawTitleCell(paint);
    return;
  }
  const TDBGridIndicatorDataVd data = FHost->IndicatorData();
  if (Cell.AreaType.VertType != vctDataVd || !data.Active)
    DrawOtherCell(paint, data);
  else
    DrawDataRowCell(paint, data);
}

void TDBGridIndicatorVd::DrawTitleCell(const TCellPaintVd& Paint) {
  const TDBGridPartCellVd& cell = Paint.Cell;
  gfx::TCanvas* canvas = FHost->Canvas();
  const TDBGridIndicatorTitleLookVd title = FHost->IndicatorTitleLook();
  canvas->Brush()->SetColor(title.Color);
  if (title.Selected) {
    gfx::TColor color = canvas->Brush()->Color();
    if (FHost->HighlightNonDataCellColor(cell, cell.State, color)) canvas->Brush()->SetColor(color);
  }
  DrawBackground(Paint.FillRect, cell.State, Paint.Themed ? cfstThemedVd : title.FillStyle, title.SecondColor,
                 title.Pressed, title.Selected, Paint.Is3D);
  if (!title.ShowDropDownSign) return;
  gfx::TRect sign{cell.Rect.Right - kDropDownSignWidth, cell.Rect.Top, cell.Rect.Right, cell.Rect.Bottom};
  if (title.Pressed) gfx::OffsetRect(sign, 2, 2);
  // The light sign stands on the dark colours of a selected title.
  FHost->DrawDropDownSignGlyph(title.Selected, sign);
}

void TDBGridIndicatorVd::DrawOtherCell(const TCellPaintVd& Paint, const TDBGridIndicatorDataVd& Data) {
  const TDBGridPartCellVd& cell = Paint.Cell;
  DrawBackground(Paint.FillRect, cell.State, Paint.Themed ? cfstThemedVd : Paint.Look.FillStyle, gfx::clNone, false,
                 false, Paint.Is3D);
  // The record count goes to the first footer row: the horizontal scroll bar has no
  // records-info item to show it instead.
  if (cell.AreaType.VertType != vctFooterVd || cell.AreaRow != 0 || !Paint.Look.ShowRecNo) return;
  if (!Data.Active) return;
  const rtl::Integer count = FHost->RecordCount();
  if (count >= 1 && Data.State != db::dsInsert) WriteSmallText(Paint.FillRect, rtl::IntToStr(count));
}

void TDBGridIndicatorVd::DrawDataRowCell(const TCellPaintVd& Paint, const TDBGridIndicatorDataVd& Data) {
  const TDBGridPartCellVd& cell = Paint.Cell;
  gfx::TCanvas* canvas = FHost->Canvas();
  const TDBGridIndicatorRowVd row = FHost->IndicatorRow(cell);
  if (row.Current && StyleServicesEnabledVd())
    canvas->Brush()->SetColor(MixColorsByPercentVd(canvas->Brush()->Color(), gfx::clBlack, 10));
  if (row.Selected) {
    gfx::TColor color = canvas->Brush()->Color();
    if (FHost->HighlightNonDataCellColor(cell, cell.State, color)) canvas->Brush()->SetColor(color);
  }
  DrawBackground(Paint.FillRect, cell.State, Paint.Themed ? cfstThemedVd : Paint.Look.FillStyle, gfx::clNone, false,
                 row.Selected, Paint.Is3D);
  if (Paint.Look.ShowMark && row.Current) DrawRowMark(Paint, row, Data.State, Data.Searching);
  if (Paint.Look.ShowCheckBoxes) DrawRowCheckBoxes(Paint, row);
  if (Paint.Look.ShowRecNo && row.RecNo >= 1 && !(row.Current && Data.State == db::dsInsert)) {
    const bool always = row.Current || row.RecNo == FHost->RecordCount();
    const gfx::TRect area{Paint.FillRect.Left, Paint.FillRect.Top,
                          cell.Rect.Right - Paint.ArrowWidth - Paint.Look.CheckBoxWidth, Paint.FillRect.Bottom};
    WriteSmallText(area, RecNoText(row.RecNo, Paint.Look.RecNoShowStep, always));
  }
}

void TDBGridIndicatorVd::DrawRowMark(const TCellPaintVd& Paint, const TDBGridIndicatorRowVd& Row,
                                     db::TDataSetState State, bool Searching) {
  const gfx::TRect& r = Paint.Cell.Rect;
  FHost->DrawIndicatorGlyph(RowMarkIndex(State, Row.Selected, Searching),
                            gfx::TRect{r.Right - Paint.ArrowWidth, r.Top, r.Right, r.Bottom});
  FSelRow = Paint.Cell.ARow;
}

void TDBGridIndicatorVd::DrawRowCheckBoxes(const TCellPaintVd& Paint, const TDBGridIndicatorRowVd& Row) {
  gfx::TCanvas* canvas = FHost->Canvas();
  const gfx::TRect& r = Paint.Cell.Rect;
  if (Row.GroupRow && Row.ChildSelection != ui::cbUnchecked) {
    // Two boxes, one behind the other, read as "some of several".
    gfx::TRect box = r;
    FHost->CenterCheckBoxRect(box);
    gfx::TRect back = box;
    gfx::OffsetRect(back, 1, 1);
    DrawButtonControlVd(canvas, back, canvas->Brush()->Color(), bcsCheckboxVd, 0, FHost->Flat(), false, true,
                        ui::cbUnchecked);
    gfx::OffsetRect(box, -1, -1);
    DrawButtonControlVd(canvas, box, canvas->Brush()->Color(), bcsCheckboxVd, 0, FHost->Flat(), false, true,
                        Row.ChildSelection);
    return;
  }
  const rtl::Integer right = r.Right - Paint.ArrowWidth;
  const gfx::TRect box{right - Paint.Look.CheckBoxWidth, r.Top, right, r.Bottom};
  DrawButtonControlVd(canvas, box, canvas->Brush()->Color(), bcsCheckboxVd, 0, FHost->Flat(), Row.CheckBoxHot, true,
                      Row.Selected ? ui::cbChecked : ui::cbUnchecked);
}

// The style's fixed-cell background over FillRect in the canvas brush.
void TDBGridIndicatorVd::DrawBackground(const gfx::TRect& FillRect, TGridDrawState State,
                                        TGridCellFillStyleVd FillStyle, gfx::TColor EndColor, bool Pressed,
                                        bool Selected, bool Is3D) {
  gfx::TCanvas* canvas = FHost->Canvas();
  if (!FHost->Styled()) {
    canvas->FillRect(FillRect);
    return;
  }
  TDBGridDrawFixedStateVd fixed;
  fixed.FillColor = canvas->Brush()->Color();
  fixed.EndGradientColor = EndColor;
  fixed.FillStyle = FillStyle;
  fixed.FontColor = canvas->Font()->Color();
  fixed.Pressed = Pressed;
  fixed.Selected = Selected;
  fixed.The3DRect = Is3D;
  gfx::TRect inside = FillRect;
  FHost->DrawFixedCellBackground(FillRect, inside, State, fixed);
}

void TDBGridIndicatorVd::WriteSmallText(const gfx::TRect& Rect, const rtl::String& Text) {
  if (Text.empty()) return;
  gfx::TCanvas* canvas = FHost->Canvas();
  if (FSavedFont == nullptr) FSavedFont.reset(rtl::Create<gfx::TFont>());
  gfx::TFont* saved = FSavedFont.get();
  saved->Assign(canvas->Font());
  rtl::ScopeExit fontBack([&] { canvas->Font()->Assign(saved); });
  canvas->Font()->Assign(FHost->Font());
  canvas->Font()->SetSize(FHost->Font()->Size() - 1);
  FHost->WriteCellText(nullptr, Rect, 0, 0, Text, rtl::taCenter, ui::tlCenter, false, false);
}

}  // namespace vd
