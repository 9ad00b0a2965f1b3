// TCustomDBGridVd: the group panel above the titles, where every level with a column shows as
// a small title box. The boxes are measured in the grid font; the band sits inside the top
// indent, below the search panel when that stands in the grid.

#include <algorithm>

#include "components/base/language_consts.h"
#include "components/base/text_drawing.h"
#include "components/tools/button_painting.h"
#include "components/tools/color_math.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_style.h"
#include "grids/dbgrid/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/line_params.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// The grid font on the grid's canvas for the measuring; the canvas gets its font back.
template <class F>
auto WithGridFont(TCustomDBGridVd* Grid, F&& Measure) {
  gfx::TCanvas* canvas = Grid->Canvas();
  rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
  saved->Assign(canvas->Font());
  // Runs when the scope is left, after Measure has given its result, and also when Measure throws.
  rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
  canvas->Font()->Assign(Grid->Font());
  return Measure(canvas);
}

}  // namespace

// The centre may change the title's caption here. Layout and drawing both take the text from this
// method, so a box is measured for the text it shows.
rtl::String TCustomDBGridVd::GroupPanelBoxCaption(TColumnVd* Column) {
  rtl::String text = Column->Title()->Caption();
  if (TDBGridVdCenter* centre = CenterOrDefault()) centre->GetGroupPanelColumnText(this, Column, text);
  return text;
}

// Gap is cut to a whole number: a W of 7 gives 14 / 3 = 4. TitleLine is measured in the title
// font, the other sizes in the grid font.
TCustomDBGridVd::TGroupPanelMeasuresVd TCustomDBGridVd::GroupPanelMeasures() {
  return WithGridFont(this, [this](gfx::TCanvas* Canvas) {
    TGroupPanelMeasuresVd m;
    m.W = Canvas->TextWidth(u"o");
    m.Gap = m.W * 2 / 3;
    m.TextHeight = Canvas->TextHeight(u"Wg");
    m.TitleLine = GetFontTextHeightVd(Canvas, TitleParams()->Font(), true) + 7;
    return m;
  });
}

// Returns true only when the indent has changed. It reads the box rectangles as they were last
// laid out, so LayoutGroupPanelBoxes has to run first when levels, captions or fonts have changed.
bool TCustomDBGridVd::CalcTopIndent() {
  if (!HandleAllocated()) return false;
  TDBGridSearchPanelVd* search = SearchPanel();
  rtl::Integer value = search != nullptr && search->Visible() ? search->InGridVertCaptureSize() : 0;
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (groups != nullptr && groups->GroupPanelVisible()) {
    // Set before the band's own height is added: Top is where the band starts, and the box
    // rectangles count from it.
    groups->SetTop(value);
    const rtl::Integer n = groups->ActiveGroupLevelsCount();
    if (n > 0) {
      // The staircase puts the last box lowest, so its bottom gives the height. With a search
      // panel of 30 and a last bottom of 46 the indent is 30 + 46 + 5 = 81.
      value += groups->GetActiveGroupLevels(n - 1)->GroupPanelRect().Bottom + 5;
    } else {
      // Without levels there is no box to go by, so the band is made high enough for one line of
      // text, the hint that DrawOutBoundaryTop writes.
      const TGroupPanelMeasuresVd m = GroupPanelMeasures();
      value += m.Gap + m.TextHeight + Interlinear() + 8;
    }
  }
  if (value == OutBoundaryData()->TopIndent()) return false;
  OutBoundaryData()->SetTopIndent(value);
  return true;
}

// Stores each box relative to the band's top and laid out left to right; GroupPanelBoxClientRect
// turns it into client coordinates. With W 7, Gap 4 and h 20 the first box starts at 7, 4 and ends
// at 26, and the second has its top at 14.
void TCustomDBGridVd::LayoutGroupPanelBoxes() {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (groups == nullptr || !HandleAllocated()) return;
  const TGroupPanelMeasuresVd m = GroupPanelMeasures();
  // Tall title rows do not make the boxes taller than one line of the title font.
  const rtl::Integer h = std::min<rtl::Integer>(TitleRowHeight(), m.TitleLine);
  WithGridFont(this, [&](gfx::TCanvas* Canvas) {
    gfx::TRect box{static_cast<int>(m.W), static_cast<int>(m.Gap), 0, 0};
    for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i) {
      TDBGridVdDataGroupLevelVd* level = groups->ActiveGroupLevel(i);
      TColumnVd* column = level->Column();
      // A level without a column takes no step of the staircase, and its stored rectangle is not
      // touched.
      if (column == nullptr) continue;
      TColumnTitleVd* title = column->Title();
      box.Bottom = static_cast<int>(box.Top + h + 2);
      // The image and filter button areas are added to the caption's width, because the box is
      // drawn as a title cell with the same parts.
      box.Right =
          static_cast<int>(box.Left + Canvas->TextWidth(GroupPanelBoxCaption(column)) + title->ImageAreaWidth() +
                           Interlinear() + 7 + 16 + title->GetFilterButtonAreaWidth());
      level->SetGroupPanelRect(box);
      // The next box a gap to the right and half a box lower: a staircase.
      box.Left = static_cast<int>(box.Right + m.Gap);
      box.Top = static_cast<int>(box.Top + h / 2);
    }
    return 0;
  });
}

// Gives the box where the user sees it, for comparing with mouse points and for invalidating.
// Right to left it is mirrored: in a client width of 500 a box from 10 to 110 comes out from 390
// to 490.
gfx::TRect TCustomDBGridVd::GroupPanelBoxClientRect(TDBGridVdDataGroupLevelVd* Level) {
  gfx::TRect r = Level->GroupPanelRect();
  const int top = static_cast<int>(DataGrouping()->Top());
  r.Top += top;
  r.Bottom += top;
  if (UseRightToLeftAlignment()) {
    const int width = ClientWidth();
    // Held in a local because the new right edge still needs the old r.Left.
    const int left = width - r.Right;
    r.Right = width - r.Left;
    r.Left = left;
  }
  return r;
}

void TCustomDBGridVd::DrawOutBoundaryTop(const gfx::TRect& ARect) {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (groups == nullptr || !groups->GroupPanelVisible()) {
    TCustomDBAxisGridVd::DrawOutBoundaryTop(ARect);
    return;
  }
  // The search panel's window covers what lies above the band.
  gfx::TRect band = ARect;
  band.Top = std::max<int>(ARect.Top, static_cast<int>(groups->Top()));
  if (band.Top > ARect.Top)
    TCustomDBAxisGridVd::DrawOutBoundaryTop(gfx::TRect{ARect.Left, ARect.Top, ARect.Right, band.Top});
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(groups->GroupPanel()->Color());
  canvas->FillRect(band);
  canvas->Pen()->SetColor(TitleParams()->HorzLineColor());
  // The bottom of a rectangle lies just outside it, so the band's last row of pixels is Bottom -
  // 1.
  canvas->MoveTo(band.Left, band.Bottom - 1);
  canvas->LineTo(band.Right, band.Bottom - 1);

  const rtl::Integer n = groups->ActiveGroupLevelsCount();
  if (n == 0) {
    // The hint is set in by a sixth of the band's height from the left and from the top: 5 pixels
    // in a band of 30.
    const int h = band.Height();
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(MixColorsVd(GridLineParams()->DarkColor(), Font()->Color(), 128));
    // A clear brush keeps the text from filling its own background over the band; the solid style
    // is put back for later drawing.
    canvas->Brush()->SetStyle(gfx::bsClear);
    canvas->TextOut(h / 6, band.Top + h / 6, VoDidLanguageConsts()->GroupingPanelText());
    canvas->Brush()->SetStyle(gfx::bsSolid);
    return;
  }
  // Right to left the paint's canvas is mirrored already: the band is drawn as laid out.
  const TGroupPanelMeasuresVd m = GroupPanelMeasures();
  const int top = static_cast<int>(groups->Top());
  for (rtl::Integer i = 0; i < n; ++i) {
    TDBGridVdDataGroupLevelVd* level = groups->ActiveGroupLevel(i);
    if (level->Column() == nullptr) continue;
    // Only the shift down is applied. GroupPanelBoxClientRect would mirror the box a second time
    // here.
    gfx::TRect r = level->GroupPanelRect();
    r.Top += top;
    r.Bottom += top;
    DrawGroupPanelBox(r, level);
    if (i == n - 1) continue;
    // The connector down from this box and across to the next one.
    const int x = static_cast<int>(r.Right - m.W);
    // The line ends at the next box's left edge, which the layout put at Right + Gap. With h 20
    // and Gap 4 it runs 26 below this box's top, while the next box spans 10 to 32, so it meets
    // that box's side.
    const int y = static_cast<int>(r.Bottom + m.Gap);
    canvas->Pen()->SetColor(GridLineParams()->DarkColor());
    canvas->MoveTo(x, r.Bottom);
    canvas->LineTo(x, y);
    canvas->LineTo(static_cast<int>(r.Right + m.Gap), y);
  }
}

// Draws the frame, then the column's title cell inside it with settings fit for the band. Rect is
// in the paint's coordinates; the hot test below works the box out again in client coordinates.
void TCustomDBGridVd::DrawGroupPanelBox(const gfx::TRect& Rect, TDBGridVdDataGroupLevelVd* Level) {
  TColumnVd* column = Level->Column();
  if (column == nullptr) return;
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(GridLineParams()->DarkColor());
  canvas->FrameRect(Rect);
  gfx::TRect inner = Rect;
  gfx::InflateRect(inner, -1, -1);

  TDBGridDrawTitleCellParamsVd* params = TitleCellDrawState();
  params->InitParams(column, nullptr);
  // Pressed() goes false while the mouse is held outside the box, so the box then shows as up. The
  // pressed index counts among all levels, hence the comparison with Level->Index().
  const bool down =
      DBGridVdState() == dgsGroupPanelTitleDown && PressedDataGroupLevelIdx() == Level->Index() && Pressed();
  params->SetGridState(down, false, false);
  params->SetWordWrap(false);
  params->SetCellMultiSelected(false);
  params->SetDrawSortIndex(false);
  params->SetVertBorderInFillStyle(false);
  params->SetHorzBorderInFillStyle(false);
  params->SetOrientation(tohHorizontal);
  params->SetDraw3DBorder(OptionsVd().Contains(dghFixed3D));
  const bool themed = StyleServicesEnabledVd() && TitleParams()->GetActualFillStyle() == cfstThemedVd;
  params->SetDrawByThemes(themed);
  params->SetDrawByThemesOverLines(themed && Style() != nullptr &&
                                   Style()->ThemeTitleFillElement() == gtfeSplitButtonVd);
  params->SetText(GroupPanelBoxCaption(column));
  params->SetColor(column->Title()->Color());
  params->SetSecondColor(TitleParams()->SecondColor());
  params->SetDrawFilterButton(STFilter()->Visible() && STFilter()->Location() == stflInTitleFilterVd);
  // The arrow shows the level's own sort order, which a click on the box flips.
  params->SetSortMarker(Level->SortOrder() == soAscVd ? smUpVd : smDownVd);
  // The boxes were measured in the grid font, so they are drawn in it too.
  params->Font()->Assign(Font());
  params->SetAlignment(rtl::taLeftJustify);
  params->SetLayout(ui::tlCenter);
  TGridDrawState state{gdFixed};
  // The mouse is in client coordinates, where the box is mirrored right to left.
  gfx::TRect hot = GroupPanelBoxClientRect(Level);
  gfx::InflateRect(hot, -1, -1);
  gfx::TPoint cursor;
  // A paint brings no mouse position, so the cursor is asked for. It comes in screen coordinates
  // and is converted before the test; if the call fails the box is drawn without the hot state.
  if (HandleAllocated() && win::GetCursorPos(cursor) && gfx::PtInRect(hot, ScreenToClient(cursor)))
    state.Include(gdHotTrack);
  params->SetCellState(state);
  params->SetForeXDataOffset(1);
  params->SetForeYDataOffset(1);
  params->SetForeInsideRect(inner);
  DefaultDrawTitleCell(canvas, inner, params);
}

// A left press on a box does one of three things: it works the filter button, starts a drag of the
// level, or begins a click that sorts on release. The filter button is tried first, so a press on
// it neither drags nor sorts.
void TCustomDBGridVd::GroupPanelMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (Button != ui::mbLeft || groups == nullptr || !groups->GroupPanelVisible()) return;
  const gfx::TPoint point{X, Y};
  for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i) {
    TDBGridVdDataGroupLevelVd* level = groups->ActiveGroupLevel(i);
    TColumnVd* column = level->Column();
    if (column == nullptr) continue;
    gfx::TRect inner = GroupPanelBoxClientRect(level);
    // The one pixel frame does not count as a hit.
    gfx::InflateRect(inner, -1, -1);
    if (!gfx::PtInRect(inner, point)) continue;
    if (STFilter()->Visible() && STFilter()->Location() == stflInTitleFilterVd) {
      gfx::TRect button;
      if (PointInTitleFilterButton(point, inner, button, column) && !Designing()) {
        FMouse.TrackingStateRect = button;
        // With a list already showing, the press opens nothing and the level set for that list
        // stays.
        if (!InTitleFilterListboxVisible()) {
          // Set before the list is shown, so that the level is known while it opens.
          SetInTitleFilterListboxGroupLevel(level);
          ShowTitleFilterDropDown(column, inner);
          // A form that did not open (the click that closed it, or none to show) leaves no
          // level behind for the next list to sort.
          if (!InTitleFilterListboxVisible()) SetInTitleFilterListboxGroupLevel(nullptr);
        }
        InvalidateGroupPanelRect(inner);
        return;
      }
    }
    bool enabled = column->Title()->TitleButton();
    CheckTitleButton(column->Index(), enabled);
    // A title that does not work as a button has no click to wait for, so the drag starts at once;
    // at design time this holds for every box.
    if (!enabled || Designing()) {
      // This is the place among the active levels, which the drag code expects. The press below
      // stores level->Index() instead, the place among all levels; the two differ when an inactive
      // level comes before this one.
      FMouse.GroupDataMovingIndex = i;
      StartGroupPanelMoving(Shift, X, Y);
      return;
    }
    // Without the capture a release outside the window could be missed, so no press is begun.
    if (MouseCapture()) {
      SetTracking(true);
      // The pressed column, level and state are in place before the first tracking call, as
      // drawing and tracking of the box read them.
      SetPressedDataCol(column->Index());
      SetPressedDataGroupLevelIdx(level->Index());
      SetDBGridVdState(dgsGroupPanelTitleDown);
      TrackTitleButton(X, Y);
    }
    return;
  }
}

// Follows the mouse during a press and repaints only when it crosses the box's edge. The release
// sorts only if Pressed() is still true, so moving off the box before letting go cancels the
// click.
void TCustomDBGridVd::TrackGroupPanelBox(int X, int Y) {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  const rtl::Integer index = PressedDataGroupLevelIdx();
  // The index was stored at the press, and it is checked against the levels as they are now before
  // it is used.
  if (groups == nullptr || index < 0 || index >= groups->GroupLevels()->Count()) return;
  const gfx::TRect box = GroupPanelBoxClientRect(groups->GroupLevel(index));
  const bool pressed = gfx::PtInRect(box, gfx::TPoint{X, Y});
  if (pressed == Pressed()) return;
  SetPressed(pressed);
  InvalidateGroupPanelRect(box);
}

void TCustomDBGridVd::InvalidateGroupPanelRect(const gfx::TRect& Rect) {
  // The false leaves the background unerased, as the band and boxes are painted over in full,
  // which avoids flicker.
  if (HandleAllocated()) win::InvalidateRect(Handle(), &Rect, false);
}

}  // namespace vd
