/*
 * Lays out, paints and drives with the mouse the band above the titles that shows a box for each
 * grouped column. LayoutBoxes stores each box's rectangle relative to the band's top;
 * CalcTopIndent sets that top and derives the band's height from the last box, so it relies on a
 * layout already made. Painting adds the top to the stored rectangles, while hit tests and
 * repaints go through BoxClientRect, which also mirrors them right to left. A press on a box opens
 * its filter button, starts a tracked title click or starts a drag. A drag ends in EndMoving,
 * which reorders a level or groups by a new column.
 */
#include "grids/dbgrid/parts/group_panel.h"

#include <algorithm>
#include <vector>

#include "components/base/language_consts.h"
#include "components/base/text_drawing.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The grid font on the grid's canvas for the measuring; the canvas gets its font back.
template <class F>
auto WithGridFont(TDBGridGroupPanelHostVd* Host, F&& Measure) {
  gfx::TCanvas* canvas = Host->Canvas();
  rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
  saved->Assign(canvas->Font());
  // The guard is declared after the saved font, so it runs before that font is destroyed, and it
  // runs too when the measuring throws.
  rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
  canvas->Font()->Assign(Host->Font());
  return Measure(canvas);
}

// Moves Level to place Index among the active levels, the levels without a column keeping
// their places among the others.
void MoveToActiveIndex(TDBGridVdDataGroupsVd* Groups, TGridDataGroupLevelVd* Level, rtl::Integer Index) {
  // Index counts places among the other active levels, while SetIndex takes a place in the whole
  // collection. With A at 0, a level without a column at 1, B at 2 and C at 3, moving A to place 1
  // aims at C's index 3, less one because taking A out shifts C down: A ends at 2, between B and
  // C.
  std::vector<TGridDataGroupLevelVd*> others;
  for (rtl::Integer i = 0; i < Groups->ActiveGroupLevelsCount(); ++i)
    if (Groups->GetActiveGroupLevels(i) != Level) others.push_back(Groups->GetActiveGroupLevels(i));
  // With no other active level there is nothing to be placed against, and Level stays where it is.
  if (others.empty()) return;
  const rtl::Integer from = Level->Index();
  rtl::Integer to = 0;
  if (Index >= static_cast<rtl::Integer>(others.size())) {
    to = others.back()->Index();
    // Coming from behind the last one, Level must land just after it; coming from before it, the
    // shift already makes the last one's index the right place.
    if (from > to) ++to;
  } else {
    to = others[static_cast<size_t>(Index)]->Index();
    if (from < to) --to;
  }
  if (to != from) Level->SetIndex(to);
}

}  // namespace

// --- Layout.

TDBGridGroupPanelMeasuresVd TDBGridGroupPanelVd::Measures() {
  return WithGridFont(FHost, [this](gfx::TCanvas* Canvas) {
    TDBGridGroupPanelMeasuresVd m;
    m.W = Canvas->TextWidth(u"o");
    m.Gap = m.W * 2 / 3;
    m.TextHeight = Canvas->TextHeight(u"Wg");
    m.TitleLine = GetFontTextHeightVd(Canvas, FHost->TitleFont(), true) + 7;
    return m;
  });
}

// True only when the indent changed, so a caller can tell whether anything below has to move.
bool TDBGridGroupPanelVd::CalcTopIndent() {
  if (!FHost->HandleAllocated()) return false;
  rtl::Integer value = FHost->SearchPanelHeight();
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  if (groups != nullptr && groups->GroupPanelVisible()) {
    // Boxes are stored relative to this top, so it moves with the search panel's height without a
    // new layout.
    groups->SetTop(value);
    const rtl::Integer n = groups->ActiveGroupLevelsCount();
    if (n > 0) {
      // The boxes step downwards, so the last one reaches lowest and decides the height.
      value += groups->GetActiveGroupLevels(n - 1)->GroupPanelRect().Bottom + 5;
    } else {
      const TDBGridGroupPanelMeasuresVd m = Measures();
      // An empty band is sized for its hint text: a gap of 4, a text height of 13 and an
      // interlinear of 4 give 4 + 13 + 4 + 8 = 29.
      value += m.Gap + m.TextHeight + FHost->Interlinear() + 8;
    }
  }
  if (value == FHost->TopIndent()) return false;
  FHost->SetTopIndent(value);
  return true;
}

void TDBGridGroupPanelVd::LayoutBoxes() {
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  if (groups == nullptr || !FHost->HandleAllocated()) return;
  const TDBGridGroupPanelMeasuresVd m = Measures();
  const rtl::Integer h = std::min<rtl::Integer>(FHost->TitleRowHeight(), m.TitleLine);
  WithGridFont(FHost, [&](gfx::TCanvas* Canvas) {
    gfx::TRect box{static_cast<int>(m.W), static_cast<int>(m.Gap), 0, 0};
    for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i) {
      TDBGridVdDataGroupLevelVd* level = groups->ActiveGroupLevel(i);
      TColumnVd* column = level->Column();
      // A level without a column takes no room: the next box stands where this one would have.
      if (column == nullptr) continue;
      TColumnTitleVd* title = column->Title();
      // With a gap of 4 and h of 20 the boxes run from 4 to 26, 14 to 36 and 24 to 46, and
      // CalcTopIndent then makes the band 51 high.
      box.Bottom = static_cast<int>(box.Top + h + 2);
      // Measured with the text BoxCaption returns, the same one FillBoxParams draws, so a caption
      // changed by the host still gets a box of its own width.
      box.Right = static_cast<int>(box.Left + Canvas->TextWidth(BoxCaption(column)) + title->ImageAreaWidth() +
                                   FHost->Interlinear() + 7 + 16 + title->GetFilterButtonAreaWidth());
      level->SetGroupPanelRect(box);
      // The next box a gap to the right and half a box lower: a staircase.
      box.Left = static_cast<int>(box.Right + m.Gap);
      box.Top = static_cast<int>(box.Top + h / 2);
    }
    return 0;
  });
}

// For the mouse and for invalidating only: painting adds the top itself and leaves the mirroring
// to the canvas.
gfx::TRect TDBGridGroupPanelVd::BoxClientRect(TDBGridVdDataGroupLevelVd* Level) {
  gfx::TRect r = Level->GroupPanelRect();
  const int top = static_cast<int>(FHost->DataGrouping()->Top());
  r.Top += top;
  r.Bottom += top;
  if (FHost->RightToLeft()) {
    const int width = FHost->ClientWidth();
    // Both new edges come from the old ones, so the left is worked out before Right is
    // overwritten. In a client width of 400, a box from 10 to 90 becomes 310 to 390.
    const int left = width - r.Right;
    r.Right = width - r.Left;
    r.Left = left;
  }
  return r;
}

rtl::String TDBGridGroupPanelVd::BoxCaption(TColumnVd* Column) {
  rtl::String text = Column->Title()->Caption();
  FHost->GetGroupPanelColumnText(Column, text);
  return text;
}

// --- Painting.

bool TDBGridGroupPanelVd::DrawBand(const gfx::TRect& ARect) {
  // False tells the caller that there is no band and nothing was painted.
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  if (groups == nullptr || !groups->GroupPanelVisible()) return false;
  // The search panel's window covers what lies above the band.
  gfx::TRect band = ARect;
  band.Top = std::max<int>(ARect.Top, static_cast<int>(groups->Top()));
  if (band.Top > ARect.Top) FHost->DrawOutBoundaryAbove(gfx::TRect{ARect.Left, ARect.Top, ARect.Right, band.Top});
  const TDBGridGroupPanelLookVd look = FHost->GroupPanelLook();
  gfx::TCanvas* canvas = FHost->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(groups->GroupPanel()->Color());
  canvas->FillRect(band);
  canvas->Pen()->SetColor(look.HorzLineColor);
  // The rectangle's bottom is exclusive, so the line lies on the band's last row of pixels.
  canvas->MoveTo(band.Left, band.Bottom - 1);
  canvas->LineTo(band.Right, band.Bottom - 1);
  if (groups->ActiveGroupLevelsCount() == 0)
    DrawEmptyBandHint(band, look);
  else
    DrawBoxes(groups, look);
  return true;
}

void TDBGridGroupPanelVd::DrawEmptyBandHint(const gfx::TRect& Band, const TDBGridGroupPanelLookVd& Look) {
  gfx::TCanvas* canvas = FHost->Canvas();
  const int h = Band.Height();
  canvas->Font()->Assign(FHost->Font());
  canvas->Font()->SetColor(MixColorsVd(Look.DarkColor, FHost->Font()->Color(), 128));
  // A clear brush keeps the text from painting a background box over the band; the solid style is
  // put back for whatever is drawn next.
  canvas->Brush()->SetStyle(gfx::bsClear);
  // The inset follows the band's height: a band of 30 puts the text 5 in and 5 down.
  canvas->TextOut(h / 6, Band.Top + h / 6, VoDidLanguageConsts()->GroupingPanelText());
  canvas->Brush()->SetStyle(gfx::bsSolid);
}

void TDBGridGroupPanelVd::DrawBoxes(const TDBGridVdDataGroupsVd* Groups, const TDBGridGroupPanelLookVd& Look) {
  // Right to left the paint's canvas is mirrored already: the band is drawn as laid out.
  gfx::TCanvas* canvas = FHost->Canvas();
  // The connectors need the same W and Gap the layout used, or they would miss the next box.
  const TDBGridGroupPanelMeasuresVd m = Measures();
  const int top = static_cast<int>(Groups->Top());
  const rtl::Integer n = Groups->ActiveGroupLevelsCount();
  for (rtl::Integer i = 0; i < n; ++i) {
    TDBGridVdDataGroupLevelVd* level = Groups->ActiveGroupLevel(i);
    if (level->Column() == nullptr) continue;
    gfx::TRect r = level->GroupPanelRect();
    r.Top += top;
    r.Bottom += top;
    FHost->DrawGroupPanelBox(r, level);
    if (i == n - 1) continue;
    // The connector down from this box and across to the next one.
    const int x = static_cast<int>(r.Right - m.W);
    // With W 6, Gap 4 and a box ending at 100 across and 26 down, the line runs from (94, 26) to
    // (94, 30) and on to 104, which is the next box's left edge.
    const int y = static_cast<int>(r.Bottom + m.Gap);
    canvas->Pen()->SetColor(Look.DarkColor);
    canvas->MoveTo(x, r.Bottom);
    canvas->LineTo(x, y);
    canvas->LineTo(static_cast<int>(r.Right + m.Gap), y);
  }
}

void TDBGridGroupPanelVd::DrawBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level) {
  if (Level->Column() == nullptr) return;
  gfx::TCanvas* canvas = FHost->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  const TDBGridGroupPanelLookVd look = FHost->GroupPanelLook();
  canvas->Brush()->SetColor(look.DarkColor);
  canvas->FrameRect(Rect);
  gfx::TRect inner = Rect;
  // The frame takes one pixel on each side, and the title is drawn only inside it.
  gfx::InflateRect(inner, -1, -1);
  TDBGridDrawTitleCellParamsVd* params = FHost->TitleCellParams();
  FillBoxParams(params, Level, inner, look);
  FHost->DrawTitleCell(inner, params);
}

void TDBGridGroupPanelVd::FillBoxParams(TDBGridDrawTitleCellParamsVd* Params, TDBGridVdDataGroupLevelVd* Level,
                                        const gfx::TRect& Inner, const TDBGridGroupPanelLookVd& Look) {
  TColumnVd* column = Level->Column();
  // The record is set up for the column first; the setters below then replace what a box shows
  // differently from a title.
  Params->InitParams(column, nullptr);
  // A box looks pressed only while its own level is the tracked one and the mouse is still over
  // it, which TrackBox keeps in Pressed. The index is the level's place in the collection, not
  // among the active levels.
  const bool down = FHost->DBGridVdState() == dgsGroupPanelTitleDown &&
                    FHost->PressedDataGroupLevelIdx() == Level->Index() && FHost->Pressed();
  Params->SetGridState(down, false, false);
  Params->SetWordWrap(false);
  Params->SetCellMultiSelected(false);
  Params->SetDrawSortIndex(false);
  Params->SetVertBorderInFillStyle(false);
  Params->SetHorzBorderInFillStyle(false);
  Params->SetOrientation(tohHorizontal);
  Params->SetDraw3DBorder(Look.Fixed3D);
  Params->SetDrawByThemes(Look.Themed);
  Params->SetDrawByThemesOverLines(Look.Themed && Look.ThemedOverLines);
  Params->SetText(BoxCaption(column));
  Params->SetColor(column->Title()->Color());
  Params->SetSecondColor(Look.TitleSecondColor);
  Params->SetDrawFilterButton(Look.FilterButtonInTitle);
  Params->SetSortMarker(Level->SortOrder() == soAscVd ? smUpVd : smDownVd);
  Params->Font()->Assign(FHost->Font());
  Params->SetAlignment(rtl::taLeftJustify);
  Params->SetLayout(ui::tlCenter);
  TGridDrawState state{gdFixed};
  // The mouse is in client coordinates, where the box is mirrored right to left.
  gfx::TRect hot = BoxClientRect(Level);
  gfx::InflateRect(hot, -1, -1);
  gfx::TPoint cursor;
  // Without a cursor position the box is simply not hot.
  if (FHost->CursorClientPos(cursor) && gfx::PtInRect(hot, cursor)) state.Include(gdHotTrack);
  Params->SetCellState(state);
  Params->SetForeXDataOffset(1);
  Params->SetForeYDataOffset(1);
  Params->SetForeInsideRect(Inner);
}

void TDBGridGroupPanelVd::InvalidateBox(TDBGridVdDataGroupLevelVd* Level) {
  FHost->InvalidateClientRect(BoxClientRect(Level));
}

// --- The mouse.

void TDBGridGroupPanelVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // The order of the tests matters: the filter button lies inside the box and must get the press
  // before the title click or the drag does.
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  if (Button != ui::mbLeft || groups == nullptr || !groups->GroupPanelVisible()) return;
  const gfx::TPoint point{X, Y};
  for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i) {
    TDBGridVdDataGroupLevelVd* level = groups->ActiveGroupLevel(i);
    TColumnVd* column = level->Column();
    if (column == nullptr) continue;
    // The one-pixel frame does not react to a press, just as it does not make the box hot.
    gfx::TRect inner = BoxClientRect(level);
    gfx::InflateRect(inner, -1, -1);
    if (!gfx::PtInRect(inner, point)) continue;
    if (PressFilterButton(level, point, inner)) return;
    bool enabled = column->Title()->TitleButton();
    FHost->CheckTitleButton(column->Index(), enabled);
    // A title that does not act as a button can only be dragged, and so can every box in the
    // designer.
    if (!enabled || FHost->Designing()) {
      // This is the place among the active levels, as DropBox expects; the tracking below passes
      // the level's index in the collection instead.
      FMovingIndex = i;
      FHost->StartGroupPanelMoving(Shift, X, Y);
      return;
    }
    // The click is tracked only while the grid holds the mouse; otherwise the press ends here.
    if (FHost->MouseCapture()) FHost->StartBoxTracking(column->Index(), level->Index(), X, Y);
    return;
  }
}

bool TDBGridGroupPanelVd::PressFilterButton(TDBGridVdDataGroupLevelVd* Level, const gfx::TPoint& Point,
                                            const gfx::TRect& Inner) {
  if (!FHost->GroupPanelLook().FilterButtonInTitle) return false;
  gfx::TRect button;
  // False lets MouseDown go on with the same press as a title click or a drag, which is what
  // happens in the designer.
  if (!FHost->PointInTitleFilterButton(Point, Inner, button, Level->Column()) || FHost->Designing()) return false;
  FHost->PressBoxFilterButton(Level, Inner, button);
  FHost->InvalidateClientRect(Inner);
  return true;
}

void TDBGridGroupPanelVd::TrackBox(int X, int Y) {
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  const rtl::Integer index = FHost->PressedDataGroupLevelIdx();
  // The levels can change while the button is held, so the remembered index is checked again
  // before it is used.
  if (groups == nullptr || index < 0 || index >= groups->GroupLevels()->Count()) return;
  const gfx::TRect box = BoxClientRect(groups->GroupLevel(index));
  const bool pressed = gfx::PtInRect(box, gfx::TPoint{X, Y});
  // Moves that do not cross the box's edge cause no repaint.
  if (pressed == FHost->Pressed()) return;
  FHost->SetPressed(pressed);
  FHost->InvalidateClientRect(box);
}

void TDBGridGroupPanelVd::TitleClickRelease() {
  // Both are read before the tracking ends, since they belong to it and need not outlast it.
  const bool pressed = FHost->Pressed();
  const rtl::Integer index = FHost->PressedDataGroupLevelIdx();
  FHost->EndMouseTracking();
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  if (groups == nullptr || index < 0 || index >= groups->GroupLevels()->Count()) return;
  TDBGridVdDataGroupLevelVd* level = groups->GroupLevel(index);
  // Repainted even when the click does not count, so the pressed look goes away.
  InvalidateBox(level);
  TColumnVd* column = level->Column();
  // Released outside the box, the click is dropped and the order stays.
  if (!pressed || column == nullptr) return;
  FHost->TitleButtonClick(column);
  // Ascending turns descending, and any other order turns ascending.
  level->SetSortOrder(level->SortOrder() == soAscVd ? soDescVd : soAscVd);
  FHost->KeepCurrentNodeVisible();
}

// --- Dragging.

void TDBGridGroupPanelVd::DropPoint(int X, gfx::TPoint& Point, rtl::Integer& Height, rtl::Integer& Index) {
  // The grouping must exist here; EndMoving tests for it before calling.
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  const TDBGridGroupPanelMeasuresVd m = Measures();
  const bool rtl = FHost->RightToLeft();
  // The mouse is mirrored rather than the boxes, so the stored rectangles can be compared as they
  // are; the resulting point is mirrored back at the end.
  const int x = rtl ? FHost->ClientWidth() - X : X;
  const int top = static_cast<int>(groups->Top());
  Point = {static_cast<int>(m.W - m.W / 2), static_cast<int>(m.Gap + top)};
  Height = m.TextHeight + FHost->Interlinear() + 3;
  Index = 0;
  const rtl::Integer n = groups->ActiveGroupLevelsCount();
  for (rtl::Integer i = 0; i < n; ++i) {
    const gfx::TRect r = groups->GetActiveGroupLevels(i)->GroupPanelRect();
    // A box is passed once the mouse is beyond its middle. With boxes at 10 to 50 and 60 to 100
    // and W 6, an x of 70 passes the first (middle 30) but not the second (middle 80): Index is 1
    // and the line stands at 57.
    if (x < r.Left + r.Width() / 2) break;
    if (i + 1 < n) {
      const gfx::TRect next = groups->GetActiveGroupLevels(i + 1)->GroupPanelRect();
      Point = {static_cast<int>(next.Left - m.W / 2), next.Top + top};
    } else {
      Point = {static_cast<int>(r.Right + m.W / 2), r.Top + top};
    }
    // Index therefore runs from 0 to the number of active levels, and still counts a box that is
    // itself being dragged.
    Index = i + 1;
  }
  if (rtl) Point.X = FHost->ClientWidth() - Point.X;
}

void TDBGridGroupPanelVd::StartMoving(int X) {
  // A column move of the titles gives way to the band's own drag, with the mouse kept.
  FHost->CancelGridMode();
  gfx::TPoint point;
  rtl::Integer height = 0;
  rtl::Integer index = 0;
  DropPoint(X, point, height, index);
  // The line gets its height here; Moving only shifts it afterwards.
  FHost->ShowMoveLine(point, height);
  FHost->SetDBGridVdState(dgsGroupPanelTitleMoving);
}

void TDBGridGroupPanelVd::Moving(ui::TShiftState, int X, int Y) {
  if (Y <= FHost->TopIndent()) {
    gfx::TPoint point;
    rtl::Integer height = 0;
    rtl::Integer index = 0;
    DropPoint(X, point, height, index);
    FHost->MoveMoveLine(point);
    return;
  }
  // Below the band the drag goes on as a column move. A column taken from the titles moves
  // among them again; a box's column, hidden while it groups, is placed back among the
  // titles where it is dropped, and its level goes then.
  const rtl::Integer movingIndex = FMovingIndex;
  // The column is looked up before EndMoving, which clears FMovingColumn.
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  TColumnVd* column = FMovingColumn;
  if (movingIndex >= 0)
    column = groups != nullptr && movingIndex < groups->ActiveGroupLevelsCount()
                 ? static_cast<TColumnVd*>(groups->ActiveGroupColumns(movingIndex))
                 : nullptr;
  // Without a drop this takes down the line and the drag state and leaves the grouping as it is.
  EndMoving(X, false);
  if (column == nullptr) return;
  // Kept for a return to the band.
  FMovingColumn = column;
  FHost->ContinueAsColumnMove(column, X, Y);
}

void TDBGridGroupPanelVd::EndMoving(int X, bool Drop) {
  gfx::TPoint point;
  rtl::Integer height = 0;
  rtl::Integer index = 0;
  // The place is worked out from the layout as it stands, before a drop changes the levels.
  if (FHost->DataGrouping() != nullptr) DropPoint(X, point, height, index);
  FHost->HideMoveLine();
  FHost->SetDBGridVdState(dgsNormal);
  TColumnVd* column = FMovingColumn;
  FMovingColumn = nullptr;
  TDBGridVdDataGroupsVd* groups = FHost->DataGrouping();
  if (!Drop || groups == nullptr) return;
  const rtl::Integer movingIndex = FMovingIndex;
  // A dragged box takes precedence over a remembered column, so an existing level is moved rather
  // than a new one made.
  if (movingIndex >= 0)
    DropBox(groups, movingIndex, index);
  else if (column != nullptr)
    DropColumn(groups, column, index);
}

void TDBGridGroupPanelVd::DropBox(TDBGridVdDataGroupsVd* Groups, rtl::Integer MovingIndex, rtl::Integer Index) {
  // The level may have gone during the drag; then there is nothing to move.
  if (MovingIndex >= Groups->ActiveGroupLevelsCount()) return;
  // Index still counts the dragged box. Box 0 of three dropped before the last gives 2, which is
  // place 1 among the other two; dropped on either side of itself, a box stays put.
  if (MovingIndex < Index) --Index;
  if (MovingIndex == Index) return;
  FHost->HideRowDetailPanel();
  MoveToActiveIndex(Groups, Groups->GetActiveGroupLevels(MovingIndex), Index);
}

void TDBGridGroupPanelVd::DropColumn(TDBGridVdDataGroupsVd* Groups, TColumnVd* Column, rtl::Integer Index) {
  for (rtl::Integer i = 0; i < Groups->ActiveGroupLevelsCount(); ++i) {
    // A column that already groups has its level moved instead of getting a second one.
    if (Groups->ActiveGroupColumns(i) != Column) continue;
    if (i < Index) --Index;
    if (i != Index) MoveToActiveIndex(Groups, Groups->GetActiveGroupLevels(i), Index);
    return;
  }
  // Refused before anything is changed, so the exception leaves levels and columns as they were.
  if (!FHost->ColumnGroupable(Column))
    throw rtl::Exception(VoDidLanguageConsts()->GroupingByThisColumnIsNotPossibleVd());
  FHost->HideRowDetailPanel();
  auto* level = static_cast<TDBGridVdDataGroupLevelVd*>(Groups->GroupLevels()->Add());
  // The new level is put in place while it has no column yet, so Index needs no correction for it.
  // As the first level it stays where Add put it.
  MoveToActiveIndex(Groups, level, Index);
  level->SetColumn(Column);
  // The only visible column stays: a grid without one would show nothing to drag back.
  if (FHost->VisibleColumnCount() > 1) Column->SetVisible(false);
}

}  // namespace vd
