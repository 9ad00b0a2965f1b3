// The data grid's hints. The framework asks twice for the cell under the mouse: how long to
// wait, then what to show. Titles show their own hint; a title or footer whose text is cut
// shows its whole text at the place the text is painted, in the cell's font; a data cell
// shows a data hint its events and the axis grid's default fill make.

#include <algorithm>

#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/windows/hint_window.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"

namespace vd {

namespace {

// The gap between the text and the right edge a title keeps free, as its painting does.
rtl::Integer TitleRightMargin(TCustomDBGridVd* Grid, rtl::TAlignment Alignment) {
  if (Alignment == rtl::taCenter) return 0;
  if (!Grid->OptionsVd().Contains(dghFixed3D)) return 3;
  return Grid->TitleParams()->GetActualFillStyle() == cfstThemedVd ? 3 : 2;
}

gfx::TRect MirroredIn(const gfx::TRect& R, rtl::Integer Width) {
  return gfx::TRect{Width - R.Right, R.Top, Width - R.Left, R.Bottom};
}

}  // namespace

// The steps of the two hint queries.
class TCustomDBGridVd::THintStepsVd {
 public:
  explicit THintStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // The cell under the hit-test point as both hint queries read it. Column is the one under
  // the point (in a row panel, the sub-cell's), nil over none; PanelScroll is the row panel's
  // horizontal offset in the leftmost cell, else 0.
  struct THintCellVd {
    gfx::TPoint Pos;
    TGridCoord Cell;
    TCellAreaTypeVd Area;
    rtl::Integer AreaRow = 0;
    rtl::Integer AreaCol = 0;
    gfx::TRect CellRect;
    gfx::TPoint InCell;
    rtl::Integer PanelScroll = 0;
    TColumnVd* Column = nullptr;
  };
  // False, with Hit partly filled, when the point is off the cells or over the indicator.
  bool HintCellAtHitTest(THintCellVd& Hit);
  // Each fills Info for its kind of cell; Rect is the text rectangle in client coordinates.
  void FillTitleToolTip(ui::THintInfo& Info, TColumnVd* Column, gfx::TRect Rect, rtl::Integer Limit);
  void FillFooterToolTip(ui::THintInfo& Info, TColumnVd* Column, rtl::Integer DataCol, rtl::Integer FooterRow,
                         gfx::TRect Rect, rtl::Integer Limit);
  void FillDataHint(ui::THintInfo& Info, TColumnVd* Column, const TGridCoord& Cell, rtl::Integer DataRow,
                    const gfx::TRect& Rect, const gfx::TPoint& InCellPos);
  // Shows Text when it does not fit Rect (or a right-aligned text ends short of Limit), at
  // the text's own position.
  void PlaceToolTip(ui::THintInfo& Info, TColumnVd* Column, const rtl::String& Text, const gfx::TRect& Rect,
                    rtl::Integer Limit, rtl::TAlignment Alignment, bool WordWrap, bool Vertical);

 private:
  TCustomDBGridVd& G;
};

bool TCustomDBGridVd::THintStepsVd::HintCellAtHitTest(THintCellVd& Hit) {
  Hit.Pos = G.HitTest();
  Hit.Cell = G.MouseCoord(Hit.Pos.X, Hit.Pos.Y);
  if (Hit.Cell.X < 0 || Hit.Cell.Y < 0) return false;
  Hit.Area = G.GetCellAreaType(Hit.Cell.X, Hit.Cell.Y, Hit.AreaRow, Hit.AreaCol);
  if (Hit.Area.HorzType == hctIndicatorVd) return false;

  Hit.CellRect = G.CellRect(Hit.Cell.X, Hit.Cell.Y);
  Hit.InCell = gfx::TPoint{Hit.Pos.X - Hit.CellRect.Left, Hit.Pos.Y - Hit.CellRect.Top};
  if (G.RowPanelActive()) {
    Hit.PanelScroll = Hit.Cell.X == G.LeftCol() ? G.LeftColOffset() : 0;
    Hit.Column =
        G.GetColumnInRowPanelAtPos({Hit.InCell.X + Hit.PanelScroll, Hit.InCell.Y}, Hit.Area.VertType == vctTitleVd);
  } else if (Hit.AreaCol >= 0 && Hit.AreaCol < G.Columns()->Count()) {
    Hit.Column = G.Columns()->Columns(Hit.AreaCol);
  }
  return true;
}

void TCustomDBGridVd::HandleCmHintShowPause(ui::TMessage& Message) {
  auto* pause = reinterpret_cast<int*>(Message.LParam);
  if (pause == nullptr) return;
  THintStepsVd::THintCellVd hit;
  if (!THintStepsVd(*this).HintCellAtHitTest(hit) || hit.Column == nullptr) return;

  const int appPause = ui::Application()->HintPause();
  int hintPause = appPause;
  bool processed = false;
  if (FHints->OnHintShowPause)
    CallHandler(FHints->OnHintShowPause, this, hit.Pos, hit.Cell, hit.InCell, hit.Column, hintPause, processed);
  if (!processed && hit.Column->OnHintShowPause())
    CallHandler(hit.Column->OnHintShowPause(), this, hit.Pos, hit.Cell, hit.InCell, hit.Column, hintPause, processed);
  if (processed) {
    *pause = hintPause;
    return;
  }

  // An edit button in the cell has a hint of its own, which waits as long as any other.
  if (dynamic_cast<TEditButtonVd*>(
          GetInCellControlAtPos(hit.Cell.X, hit.Cell.Y, hit.Column, hit.InCell.X, hit.InCell.Y)) != nullptr) {
    *pause = appPause;
    return;
  }
  bool immediate = false;
  if (hit.Area.VertType == vctFooterVd) {
    immediate = hit.Column->UsedFooter(hit.AreaRow)->ToolTips();
  } else if (hit.Area.VertType == vctDataVd) {
    immediate = DataLink()->Active() && hit.Column->ToolTips();
  } else if (hit.Area.VertType == vctTitleVd && hit.AreaRow == 0 && Options().Contains(dgTitles)) {
    immediate = hit.Column->Title()->ToolTips() && hit.Column->Title()->Hint().empty();
  }
  *pause = immediate ? 0 : appPause;
}

void TCustomDBGridVd::PrepareHintInfo(ui::THintInfo*) {}

void TCustomDBGridVd::HandleCmHintShow(ui::TMessage& Message) {
  auto* info = reinterpret_cast<ui::THintInfo*>(Message.LParam);
  PrepareHintInfo(info);
  TCustomDBAxisGridVd::Dispatch(Message);
  if (Message.Result != 0 || info == nullptr) return;
  THintStepsVd steps(*this);
  THintStepsVd::THintCellVd hit;
  if (!steps.HintCellAtHitTest(hit)) return;
  const bool titleRow = hit.Area.VertType == vctTitleVd && hit.AreaRow == 0;
  // In a row panel the text sits in the column's sub-cell, its data part below the title.
  gfx::TRect rect = hit.CellRect;
  if (RowPanelActive() && hit.Column != nullptr) {
    const TColumnVdInRowPanelPlacement& p = hit.Column->RowPlacement();
    const bool data = hit.Area.VertType == vctDataVd;
    const rtl::Integer left = data ? p.DataCellLeft : p.Left;
    const rtl::Integer width = data ? p.DataCellWidth : p.Width;
    rect = gfx::TRect{left, p.Top, left + width, p.Top + p.Height};
    gfx::OffsetRect(rect, hit.CellRect.Left - hit.PanelScroll, hit.CellRect.Top);
  }

  // The title's own hint shows in the standard window after the usual pause.
  if (titleRow && hit.Column != nullptr && !hit.Column->Title()->Hint().empty()) {
    info->HintStr = ui::GetShortHint(hit.Column->Title()->Hint());
    info->CursorRect = hit.CellRect;
    return;
  }

  // A drag, or Ctrl held for sort marking, shows no hint at all.
  if (hit.Column == nullptr || win::GetCapture() != 0 || win::GetKeyState(win::VK_CONTROL) < 0) {
    info->HintStr.clear();
    return;
  }
  EnsureHintFont();
  if (hit.Column->UseRightToLeftAlignment()) rect = MirroredIn(rect, ClientWidth());
  const rtl::Integer limit = rect.Left + hit.Column->Width();

  info->HintStr.clear();
  if (titleRow && hit.Column->Title()->ToolTips()) {
    steps.FillTitleToolTip(*info, hit.Column, rect, limit);
  } else if (hit.Area.VertType == vctDataVd && DataLink()->Active()) {
    steps.FillDataHint(*info, hit.Column, hit.Cell, hit.AreaRow, rect, hit.InCell);
  } else if (hit.Area.VertType == vctFooterVd && FullFooterRowCount() > 0) {
    // The grid-wide group footers stand above the column footers: their text is the group
    // tree's total for the column, as their cells show it.
    const rtl::Integer groupFooters = GridGroupFooterRowCount(DataGrouping());
    if (hit.AreaRow >= groupFooters) {
      steps.FillFooterToolTip(*info, hit.Column, hit.AreaCol, hit.AreaRow - groupFooters, rect, limit);
    } else if (hit.AreaRow >= 0) {
      TDBGridVdDataGroupsVd* grouping = DataGrouping();
      TGridDataGroupFooterVd* footer = grouping->Footers()->VisibleItems(hit.AreaRow);
      const rtl::Integer index = footer->ColumnItems()->ItemIndexByColumn(hit.Column);
      TGroupDataTreeNodeVd* root = grouping->GroupDataTree()->Root();
      if (index >= 0 && root != nullptr && footer->Index() < root->FooterItemCount()) {
        TGridDataGroupFooterColumnItemVd* item = footer->ColumnItems()->Items(index);
        HintFont()->Assign(item->Font());
        const rtl::String text = item->ConvertToDisplayText(item->AggrValue(root->GetFooterItem(footer->Index())));
        steps.PlaceToolTip(*info, hit.Column, text, rect, limit, item->Alignment(), false, false);
      }
    }
  }
  info->HintWindowClass = THintWindowVd::StaticClass();
  info->HintData = HintFont();
}

void TCustomDBGridVd::THintStepsVd::FillTitleToolTip(ui::THintInfo& Info, TColumnVd* Column, gfx::TRect Rect,
                                                     rtl::Integer Limit) {
  TColumnTitleVd* title = Column->Title();
  const rtl::TAlignment alignment = title->Alignment();
  const rtl::Integer margin = TitleRightMargin(&G, alignment);
  Rect.Right -= margin;
  Limit -= margin;
  Rect.Left += title->ImageAreaWidth();
  const rtl::Integer marking = title->GetSortMarkingWidth();
  if (marking > 2) {
    Rect.Right -= marking - 2;
    Limit -= marking - 2;
  }
  const rtl::Integer filterButton = std::min(title->GetFilterButtonAreaWidth(), Rect.Width() / 2);
  if (filterButton > 0) {
    Rect.Right -= filterButton;
    Limit -= filterButton;
  }

  const bool multiTitle = G.IsUseMultiTitle();
  rtl::String caption;
  const rtl::Integer hitX = Column->UseRightToLeftAlignment() ? G.ClientWidth() - G.HitTest().X : G.HitTest().X;
  if (hitX <= Rect.Right) {
    TDBGridMultiTitleNodeVd* leaf = nullptr;
    if (multiTitle) {
      for (const TLeafFieldVd& entry : G.LeafFieldArr()) {
        if (entry.Column == Column) leaf = entry.Leaf;
      }
    }
    if (leaf != nullptr) {
      // The leaf is the lowest band of a multi-level header; the bands above it are the
      // super-titles', which have no tooltip.
      Rect.Top = Rect.Bottom - leaf->Height + 1;
      if (G.HitTest().Y >= Rect.Top) caption = leaf->Text();
    } else {
      caption = title->Caption();
    }
  }
  const bool wordWrap = multiTitle || G.TitleHeight() > 0 || G.TitleLines() > 0;
  G.HintFont()->Assign(title->Font());
  PlaceToolTip(Info, Column, caption, Rect, Limit, alignment, wordWrap, title->Orientation() == tohVertical);
}

void TCustomDBGridVd::THintStepsVd::FillFooterToolTip(ui::THintInfo& Info, TColumnVd* Column, rtl::Integer DataCol,
                                                      rtl::Integer FooterRow, gfx::TRect Rect, rtl::Integer Limit) {
  TColumnFooterVd* footer = Column->UsedFooter(FooterRow);
  if (!footer->ToolTips()) return;
  G.HintFont()->Assign(footer->Font());
  rtl::TAlignment alignment = footer->Alignment();
  rtl::String text = G.GetFooterValue(FooterRow, Column);
  gfx::TColor background = footer->Color();
  G.GetFooterParams(DataCol, FooterRow, Column, G.HintFont(), background, alignment, TGridDrawState{}, text);
  PlaceToolTip(Info, Column, text, Rect, Limit, alignment, footer->WordWrap(), false);
}

void TCustomDBGridVd::THintStepsVd::PlaceToolTip(ui::THintInfo& Info, TColumnVd* Column, const rtl::String& Text,
                                                 const gfx::TRect& Rect, rtl::Integer Limit, rtl::TAlignment Alignment,
                                                 bool WordWrap, bool Vertical) {
  if (Text.empty()) return;
  gfx::TRect measured = Rect;
  // A vertical title runs along the cell's height.
  if (Vertical) measured = gfx::TRect{Rect.Left, Rect.Top, Rect.Left + Rect.Height(), Rect.Top + Rect.Width()};
  const bool wrap = WordWrap && !Vertical;
  rtl::Integer textWidth = 0;
  rtl::Integer textHeight = 0;
  const bool overflows = WithFontCanvas(&G, G.HintFont(), [&](gfx::TCanvas* Canvas) {
    return CellTextOverflowsVd(0, Canvas, 0, false, Alignment != rtl::taLeftJustify, textHeight, textWidth, !wrap,
                               wrap, measured, Text, G.Interlinear());
  });
  // A right-aligned text whose room ends short of the column's edge lost its end.
  if (!overflows && !(Alignment == rtl::taRightJustify && Rect.Right < Limit - 2)) return;

  Info.HintStr = Text;
  // The rectangle was mirrored to measure in; the framework tests the pointer against it.
  Info.CursorRect = Column->UseRightToLeftAlignment() ? MirroredIn(Rect, G.ClientWidth()) : Rect;
  const rtl::Integer d = G.Flat() ? -2 : -1;
  gfx::TPoint at{Rect.Left - 1, Rect.Top + d};
  if (Alignment == rtl::taRightJustify) {
    at.X = Limit - textWidth - 6;
  } else if (Alignment == rtl::taCenter) {
    at.X = Limit + textWidth / 2 - textWidth - (Limit - Rect.Left - 4) / 2 - 5;
  }
  if (Column->UseRightToLeftAlignment()) at.X = G.ClientWidth() - at.X;
  Info.HintPos = G.ClientToScreen(at);
  if (wrap) Info.HintMaxWidth = Rect.Width() - 4;
}

void TCustomDBGridVd::THintStepsVd::FillDataHint(ui::THintInfo& Info, TColumnVd* Column, const TGridCoord& Cell,
                                                 rtl::Integer DataRow, const gfx::TRect& Rect,
                                                 const gfx::TPoint& InCellPos) {
  if (DataRow < 0 || DataRow >= G.InstantReadRecordCount()) return;
  // The open detail panel under the current row is no part of the cell's hint. Measured
  // before the row is read: measuring reads it too.
  gfx::TRect cursorRect = Rect;
  if (G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Visible() && Cell.Y == G.Row())
    cursorRect.Bottom = std::min(cursorRect.Bottom, cursorRect.Top + G.DataRowHeight(DataRow));
  auto reading = G.InstantRead(DataRow);
  if (TGroupDataTreeNodeVd* node = G.InstantReadCurDataNode();
      node != nullptr && node->NodeType() != dntDataSetRecordVd)
    return;

  rtl::Owned<TDBGridVdDataHintParams> params(rtl::Create<TDBGridVdDataHintParams>());
  params->HintPos = G.ScreenToClient(Info.HintPos);
  params->HintMaxWidth = Info.HintMaxWidth;
  params->HintColor = Info.HintColor;
  params->ReshowTimeout = Info.ReshowTimeout;
  params->HideTimeout = Info.HideTimeout;
  params->HintStr = G.Hint();
  params->CursorRect = cursorRect;
  G.HintFont()->Assign(ui::Screen()->HintFont());
  params->HintFont = G.HintFont();

  const gfx::TPoint pos = G.HitTest();
  bool processed = false;
  G.CallHandler(G.FHints->OnDataHintShow, &G, pos, Cell, InCellPos, Column, params.get(), processed);
  if (!processed && Column->OnDataHintShow())
    G.CallHandler(Column->OnDataHintShow(), &G, pos, Cell, InCellPos, Column, params.get(), processed);
  if (!processed && Column->ToolTips()) G.DefaultFillDataHintShowInfo(pos, Cell, Column, params.get());

  Info.HintPos = G.ClientToScreen(params->HintPos);
  Info.HintMaxWidth = params->HintMaxWidth;
  Info.HintColor = params->HintColor;
  Info.CursorRect =
      Column->UseRightToLeftAlignment() ? MirroredIn(params->CursorRect, G.ClientWidth()) : params->CursorRect;
  Info.ReshowTimeout = params->ReshowTimeout;
  Info.HideTimeout = params->HideTimeout;
  Info.HintStr = params->HintStr;
  // A handler may point the hint at a font of its own: the window shows the hint data's.
  if (params->HintFont != nullptr && params->HintFont != G.HintFont()) G.HintFont()->Assign(params->HintFont);
}

const TDBGridVdHintShowPauseEventVd& TCustomDBGridVd::OnHintShowPause() const {
  return FHints->OnHintShowPause;
}

void TCustomDBGridVd::SetOnHintShowPause(TDBGridVdHintShowPauseEventVd Value) {
  FHints->OnHintShowPause = std::move(Value);
}

const TDBGridVdDataHintShowEventVd& TCustomDBGridVd::OnDataHintShow() const {
  return FHints->OnDataHintShow;
}

void TCustomDBGridVd::SetOnDataHintShow(TDBGridVdDataHintShowEventVd Value) {
  FHints->OnDataHintShow = std::move(Value);
}

}  // namespace vd
