#include "components/tools/button_painting.h"
#include "components/tools/color_math.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"
#include "platform/db/dataset.h"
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

// The style's fixed-cell background over FillRect in the canvas brush.
void DrawIndicatorBackground(TCustomDBGridVd* Grid, const gfx::TRect& FillRect, TGridDrawState AState,
                             TGridCellFillStyleVd FillStyle, gfx::TColor EndColor, bool Pressed, bool Selected,
                             bool Is3D) {
  gfx::TCanvas* canvas = Grid->Canvas();
  TDBGridVdStyle* style = Grid->Style();
  if (style == nullptr) {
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
  style->DrawFixedCellBackground(Grid, canvas, FillRect, true, inside, AState, fixed);
}

}  // namespace

rtl::Integer TCustomDBGridVd::IndicatorArrowAreaWidth() {
  if (!Options().Contains(dgIndicator)) return 0;
  return OptionsVd().Contains(dghShowRecNo) ? kArrowAreaWidthBesideRecNo : kArrowAreaWidth;
}

void TCustomDBGridVd::DrawIndicatorCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                        TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                        rtl::Integer AreaCol) {
  gfx::TCanvas* canvas = Canvas();
  TDBGridIndicatorParamsVd* params = IndicatorParams();
  canvas->Brush()->SetColor(params->Color());
  const bool is3D = CellHas3DLook(ACol, ARow, AState);
  const bool themed = IsCellDrawnByThemes(ACol, ARow, is3D, AreaType, AState, AreaCol, DataRow);
  const TGridCellFillStyleVd fillStyle = params->GetActualFillStyle();
  const gfx::TRect fillRect =
      is3D && !themed ? Cell3DFillRect(ARect, false, Flat() || fillStyle == cfstGradientVd) : ARect;
  const bool showRecNo = OptionsVd().Contains(dghShowRecNo);
  const rtl::Integer arrowWidth = IndicatorArrowAreaWidth();
  const bool checkBoxes = IndicatorOptions().Contains(gioShowRowselCheckboxesVd);
  const rtl::Integer checkBoxWidth = checkBoxes ? RowselCheckboxesWidth() : 0;
  // The small texts are one point below the grid font; the canvas gets its font back.
  const auto writeSmallText = [&](const gfx::TRect& Rect, const rtl::String& Text) {
    if (Text.empty()) return;
    if (FIndicatorPaint.SavedFont == nullptr) FIndicatorPaint.SavedFont.reset(rtl::Create<gfx::TFont>());
    gfx::TFont* saved = FIndicatorPaint.SavedFont.get();
    saved->Assign(canvas->Font());
    rtl::ScopeExit fontBack([&] { canvas->Font()->Assign(saved); });
    canvas->Font()->Assign(Font());
    canvas->Font()->SetSize(Font()->Size() - 1);
    WriteCellText(nullptr, canvas, Rect, false, 0, 0, Text, rtl::taCenter, ui::tlCenter, false, false, 0, 0);
  };

  if (AreaType.VertType == vctTitleVd) {
    canvas->Brush()->SetColor(IsCustomStyleActive() ? InternalFixedColor() : TitleParams()->Color());
    const bool selected = SelectionVd() != nullptr && SelectionVd()->SelectionType() == gstAll;
    if (selected) {
      gfx::TColor color = canvas->Brush()->Color();
      if (HighlightNonDataCellColor(ACol, ARow, canvas->Font(), color, true, AState, AreaType, AreaCol, DataRow))
        canvas->Brush()->SetColor(color);
    }
    const bool pressed = IndicatorTitle()->Down() && Pressed();
    DrawIndicatorBackground(this, fillRect, AState, themed ? cfstThemedVd : TitleParams()->GetActualFillStyle(),
                            TitleParams()->SecondColor(), pressed, selected, is3D);
    if (IndicatorTitle()->ShowDropDownSign()) {
      gfx::TRect sign{ARect.Right - kDropDownSignWidth, ARect.Top, ARect.Right, ARect.Bottom};
      if (pressed) gfx::OffsetRect(sign, 2, 2);
      // The light sign stands on the dark colours of a selected title.
      DrawDropDownSignGlyph(selected, sign);
    }
    return;
  }

  if (AreaType.VertType != vctDataVd || !DataLink()->Active()) {
    DrawIndicatorBackground(this, fillRect, AState, themed ? cfstThemedVd : fillStyle, gfx::clNone, false, false, is3D);
    // The record count goes to the first footer row: the horizontal scroll bar has no
    // records-info item to show it instead.
    if (AreaType.VertType == vctFooterVd && DataRow == 0 && showRecNo && DataLink()->Active()) {
      const rtl::Integer count = SumList()->RecordCount();
      const bool inserting = DataLink()->DataSet()->State() == db::dsInsert;
      if (count >= 1 && !inserting) writeSmallText(fillRect, rtl::IntToStr(count));
    }
    return;
  }

  db::TDataSet* dataSet = DataLink()->DataSet();
  const bool current = IsCurrentDataRow(DataRow);
  bool selected = false;
  rtl::Integer recNo = 0;
  // A group row is selected only with everything, shows no number, and its check boxes
  // tell how many of its children are selected.
  bool groupRow = false;
  ui::TCheckBoxState childSelection = ui::cbUnchecked;
  if (DataRow >= 0 && DataRow < InstantReadRecordCount()) {
    auto read = InstantRead(DataRow);
    TGroupDataTreeNodeVd* node = InstantReadCurDataNode();
    groupRow = node != nullptr && node->NodeType() == dntDataGroupVd;
    if (groupRow) {
      selected = SelectionVd() != nullptr && SelectionVd()->SelectionType() == gstAll;
      childSelection = node->ChildSelectionState();
    } else {
      selected = IsCellSelected(ACol, ARow, dataSet->Bookmark(), -1);
      recNo = SumList()->RecNo();
    }
  }
  if (current && StyleServicesEnabledVd())
    canvas->Brush()->SetColor(MixColorsByPercentVd(canvas->Brush()->Color(), gfx::clBlack, 10));
  if (selected) {
    gfx::TColor color = canvas->Brush()->Color();
    if (HighlightNonDataCellColor(ACol, ARow, canvas->Font(), color, true, AState, AreaType, AreaCol, DataRow))
      canvas->Brush()->SetColor(color);
  }
  DrawIndicatorBackground(this, fillRect, AState, themed ? cfstThemedVd : fillStyle, gfx::clNone, false, selected,
                          is3D);

  if (Options().Contains(dgIndicator) && current) {
    rtl::Integer mark = 0;
    switch (dataSet->State()) {
      case db::dsBrowse:
        mark = selected ? 1 : InplaceSearching() ? 4 : 0;
        break;
      case db::dsEdit:
        mark = 2;
        break;
      case db::dsInsert:
        mark = 3;
        break;
      default:
        break;
    }
    DrawIndicatorGlyph(mark, 0, 0, gfx::TRect{ARect.Right - arrowWidth, ARect.Top, ARect.Right, ARect.Bottom});
    SetSelRow(ARow);
  }

  if (checkBoxes && groupRow && childSelection != ui::cbUnchecked) {
    // Two boxes, one behind the other, read as "some of several".
    gfx::TRect box = ARect;
    CenterCheckBoxRect(box);
    gfx::TRect back = box;
    gfx::OffsetRect(back, 1, 1);
    DrawButtonControlVd(canvas, back, canvas->Brush()->Color(), bcsCheckboxVd, 0, Flat(), false, true,
                        ui::cbUnchecked);
    gfx::OffsetRect(box, -1, -1);
    DrawButtonControlVd(canvas, box, canvas->Brush()->Color(), bcsCheckboxVd, 0, Flat(), false, true, childSelection);
  } else if (checkBoxes) {
    const gfx::TRect box{ARect.Right - arrowWidth - checkBoxWidth, ARect.Top, ARect.Right - arrowWidth, ARect.Bottom};
    const TGridCoord hotCell = HotTrackCell();
    const bool hot = hotCell.X == ACol && hotCell.Y == ARow && HotTrackEditButton() == 1;
    DrawButtonControlVd(canvas, box, canvas->Brush()->Color(), bcsCheckboxVd, 0, Flat(), hot, true,
                        selected ? ui::cbChecked : ui::cbUnchecked);
  }

  if (showRecNo && recNo >= 1 && !(current && dataSet->State() == db::dsInsert)) {
    const bool always = current || recNo == SumList()->RecordCount();
    const gfx::TRect area{fillRect.Left, fillRect.Top, ARect.Right - arrowWidth - checkBoxWidth, fillRect.Bottom};
    writeSmallText(area, RecNoText(recNo, params->RecNoShowStep(), always));
  }
}

}  // namespace vd
