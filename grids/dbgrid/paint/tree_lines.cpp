// The tree area of an in-memory table shown as a tree: at the left of the first visible
// column's cells, one 18-pixel slot per level of the row's node, with the lines of the
// ancestors that go on below and the node's own box or connector.

#include <algorithm>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/clip_region.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/gfx/dc.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

constexpr rtl::Integer kTreeSlotWidth = 18;

// The element codes of the tree painter: 0-4 an expanded node box, 5-9 a collapsed one,
// 10-14 connectors without a box.
constexpr rtl::Integer kTreeLineThrough = 13;

// The codes whose line goes on into the row below.
bool TreeCodeContinues(rtl::Integer Code) {
  return Code == 0 || Code == 2 || Code == 5 || Code == 7 || Code == 10 || Code == 12 || Code == 13;
}

// The row's own node, as the siblings and the expansion make it look with the lines shown.
rtl::Integer TreeNodeCode(IMemTableVd* Table, rtl::Integer Level) {
  const bool next = Table->TreeNodeHasNextSibling(Level);
  const bool prev = Table->TreeNodeHasPrevSibling(Level);
  if (Table->GetTreeNodeHasChildren()) {
    rtl::Integer code = 0;
    if (Level == 1)
      code = next && prev ? 0 : prev ? 1 : next ? 2 : 3;
    else
      code = next ? 0 : 1;
    return Table->GetTreeNodeExpanded() ? code : code + 5;
  }
  if (Level == 1) return next && prev ? 10 : prev ? 11 : next ? 12 : 14;
  return next ? 10 : 11;
}

// Without lines a node keeps only its box, and a connector shows nothing (-1).
rtl::Integer TreeCodeWithoutLines(rtl::Integer Code) {
  if (Code <= 3) return 4;
  if (Code >= 5 && Code <= 8) return 9;
  if (Code >= 10) return -1;
  return Code;
}

}  // namespace

bool TCustomDBGridVd::TPaintStepsVd::TreeViewShowing() const {
  IMemTableVd* table = G.GetIntMemTable();
  return table != nullptr && table->IsTreeViewActive();
}

rtl::Integer TCustomDBGridVd::GetCellTreeElmentsAreaWidth() {
  if (!TPaintStepsVd(*this).TreeViewShowing()) return 0;
  const rtl::Int64 width = rtl::Int64{IntMemTable()->GetTreeNodeLevel()} * kTreeSlotWidth;
  return static_cast<rtl::Integer>(std::clamp<rtl::Int64>(width, 0, rtl::Int64{1} << 30));
}

void TCustomDBGridVd::DrawTreeElement(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                      TTreeViewGlyphStyleVd GlyphStyle, bool DottedPhase, rtl::Integer Element) {
  // The element picks its own line and box colours: the pen holds the cell's fill.
  const auto draw = [&](const gfx::TRect& R) {
    DrawTreeElementVd(ACanvas, R, static_cast<int>(Element), DottedPhase, 1, 1, false, true, GlyphStyle);
  };
  // Only the grid's own canvas is mirrored, and only while it paints right to left.
  gfx::TRect device = ARect;
  if (ACanvas != Canvas() || !RestoreCanvasOrientationForRect(device)) {
    draw(ARect);
    return;
  }
  // The canvas is plain now and the rectangle where the screen shows it. The painter draws
  // its lines towards the right; under a right-to-left layout of the device they point to
  // the text, which lies left of the tree area.
  gfx::HDC dc = ACanvas->Handle();
  const gfx::DWORD oldLayout = gfx::SetLayout(dc, gfx::LAYOUT_RTL);
  rtl::ScopeExit restore([&] {
    gfx::SetLayout(dc, oldLayout);
    ReflectCanvas();
  });
  const rtl::Integer width = ClientWidth();
  draw(gfx::TRect{width - device.Right, device.Top, width - device.Left, device.Bottom});
}

void TCustomDBGridVd::DrawCellTreeArea(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool Continuation,
                                       rtl::Integer Flags) {
  IMemTableVd* table = IntMemTable();
  if (table == nullptr) return;
  const rtl::Integer level = table->GetTreeNodeLevel();
  if (level < 1) return;
  TDBGridLineParamsVd* lines = GridLineParams();
  TGridTreeViewParamsVd* params = TreeViewParams();
  const bool showLines = params->ShowTreeLines();
  const TTreeViewGlyphStyleVd glyphStyle = params->GetActualGlyphStyle();
  const bool rowLines = Options().Contains(dgRowLines);
  const bool bottomLine = (Flags & 1) != 0;
  // The grid's last line closes the last record: the tree does not cover it.
  const bool lastRowBoundary =
      lines->GridBoundaries() && table->GetCurrentViewRecNo() == table->GetViewRecordCount() - 1;
  const bool coverRowLine = rowLines && bottomLine && !lastRowBoundary;
  const bool phase = StdDefaultRowHeight() % 2 != 0 && TopRow() % 2 != 0;

  // The slots past a narrow cell are cut off at its edges; the row line under it is still
  // the cell's to cover.
  gfx::HRGN savedClip = nullptr;
  bool clipped = false;
  rtl::ScopeExit unclip([&] {
    if (clipped) RestoreCanvasClipRgnVd(ACanvas, savedClip);
  });
  gfx::TRect slot{ARect.Left, ARect.Top, ARect.Left + kTreeSlotWidth, ARect.Bottom};
  const auto clipToCell = [&] {
    if (clipped || slot.Right <= ARect.Right) return;
    savedClip = IntersectCanvasClipRectVd(ACanvas, gfx::TRect{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom + 1});
    clipped = true;
  };
  const auto coverLineUnder = [&] {
    ACanvas->FillRect(gfx::TRect{slot.Left, slot.Bottom, slot.Right, slot.Bottom + 1});
  };
  const auto drawSlot = [&](rtl::Integer Code) {
    ACanvas->FillRect(slot);
    if (Code < 0) return;
    DrawTreeElement(ACanvas, slot, glyphStyle, phase, Code);
    if (rowLines && TreeCodeContinues(Code)) {
      // The line runs on through the row line to the node below.
      const gfx::TRect under{slot.Left, slot.Bottom, slot.Right, slot.Bottom + 1};
      ACanvas->FillRect(under);
      DrawTreeElement(ACanvas, under, glyphStyle, phase, kTreeLineThrough);
    }
  };

  clipToCell();
  if (coverRowLine) coverLineUnder();
  const rtl::Integer nextLevel = coverRowLine ? table->GetTreeLinesStartLevel() : -1;
  for (rtl::Integer i = 1; i < level; ++i) {
    if (slot.Left >= ARect.Right) return;
    drawSlot(showLines && table->TreeNodeHasNextSibling(i) ? kTreeLineThrough : -1);
    gfx::OffsetRect(slot, kTreeSlotWidth, 0);
    clipToCell();
    // Under the slots where the next row's own tree begins, its row line shows again.
    if (coverRowLine && (nextLevel < 0 || i + 1 < nextLevel)) coverLineUnder();
  }
  if (slot.Left >= ARect.Right) return;

  const rtl::Integer code = TreeNodeCode(table, level);
  if (Continuation)
    drawSlot(showLines && (code == 0 || code == 5 || code == 10) ? kTreeLineThrough : -1);
  else
    drawSlot(showLines ? code : TreeCodeWithoutLines(code));

  if (bottomLine && lines->DataHorzLines()) {
    gfx::TPen* pen = ACanvas->Pen();
    const gfx::TColor oldColor = pen->Color();
    rtl::ScopeExit restorePen([&] { pen->SetColor(oldColor); });
    pen->SetColor(lines->GetDataHorzColor());
    ACanvas->MoveTo(slot.Right - 1, slot.Bottom);
    ACanvas->LineTo(slot.Right - 1, slot.Top - 2);
  }
}

rtl::Integer TCustomDBGridVd::DrawDataCellTreeArea(rtl::Integer DataCol, rtl::Integer DataRow,
                                                   const gfx::TRect& ARect, TGridDrawState State) {
  const rtl::Integer width = std::min<rtl::Integer>(GetCellTreeElmentsAreaWidth(), std::max(0, ARect.Width()));
  if (width <= 0) return 0;
  gfx::TCanvas* canvas = Canvas();
  gfx::TColor color = InternalColor();
  TDBGridVdSelection* selection = SelectionVd();
  if (TDBGridVdStyle* style = Style(); style != nullptr && selection != nullptr &&
                                       selection->SelectionType() != gstNon && DataLink()->DataSet() != nullptr &&
                                       DataCellSelected(DataCol, DataLink()->DataSet()->GetBookmark())) {
    TGridDrawState state = State;
    state.Include(gdSelected);
    style->HighlightDataCellColor(this, DataColToGridCol(DataCol), DataRow + TopDataOffset(), DataCol, DataRow,
                                  rtl::String(), state, true, color, canvas->Font());
  }
  gfx::TBrush* brush = canvas->Brush();
  gfx::TPen* pen = canvas->Pen();
  const gfx::TColor oldBrush = brush->Color();
  const gfx::TColor oldPen = pen->Color();
  rtl::ScopeExit restore([&] {
    brush->SetColor(oldBrush);
    pen->SetColor(oldPen);
  });
  brush->SetColor(color);
  pen->SetColor(color);
  // The whole area is handed over: its slots clip themselves to a narrower cell.
  DrawCellTreeArea(canvas, ARect, false, 1);
  return width;
}

}  // namespace vd
