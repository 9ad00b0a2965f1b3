/*
 * Shows a floating picture of a column title during a drag, with a small arrow window hanging
 * below it that marks a position. One shared title window is made on first use; it keeps the
 * dragged object, the arrow's x and the arrow's length, and both showing and painting read them.
 * The bounds the window takes pass through one override that limits oversized windows to the
 * monitor, after which the arrow is placed from the result. The animated calls run their own timed
 * loops and return only when the movement is over.
 */
#include "grids/dbgrid/columns/title_drag_win.h"

#include <algorithm>
#include <cmath>

#include "components/tools/buttons/button_painting.h"
#include "grids/axis/grid_centre.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/dc.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/scope.h"
#include "platform/sys/process.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace vd {

namespace {

// Does not own the window, which is created under the application object. Destroy clears it, so a
// later GetTitleDragWin makes a new window instead of answering a freed one.
TDBGridTitleDragWin* g_titleDragWin = nullptr;

// One edge of the animated rectangle: From moved toward To by the elapsed share K.
int TitleDragStep(int From, int To, double K) { return From + static_cast<int>(std::trunc((To - From) * K)); }

// The four edges move independently, so the size changes along with the place: with Left going
// from 100 to 300 and Right from 160 to 400, K = 0.5 gives 200 and 280, a width of 80 between 60
// and 100.
ui::TRect TitleDragFrame(const ui::TRect& From, const ui::TRect& To, double K) {
  return ui::TRect(TitleDragStep(From.Left, To.Left, K), TitleDragStep(From.Top, To.Top, K),
                   TitleDragStep(From.Right, To.Right, K), TitleDragStep(From.Bottom, To.Bottom, K));
}

// A result of 0 means no animation: the loops of the callers then end before their first frame.
rtl::Cardinal TitleDragAnimationTime(TCustomDBGridVd* Grid, bool Start) {
  if (Grid == nullptr || Grid->Style() == nullptr) return 0;
  return Start ? Grid->Style()->TitleStartColumnMovingAnimationTime()
               : Grid->Style()->TitleFinishColumnMovingAnimationTime();
}

// One side of the window kept to the monitor's span when it is longer than that span: the
// part on the monitor, or a monitor's length from its start when none of it is on it.
void KeepToMonitor(int& Start, int& Length, int MonitorStart, int MonitorLength) {
  // A side that fits is left alone, even where it hangs over the monitor's edge.
  if (Length <= MonitorLength) return;
  // Summed in 64 bits, since a start and a length near the int limit would overflow.
  const rtl::Int64 end = static_cast<rtl::Int64>(Start) + Length;
  const int start = std::max(Start, MonitorStart);
  const int stop = static_cast<int>(std::min<rtl::Int64>(end, static_cast<rtl::Int64>(MonitorStart) + MonitorLength));
  // On a monitor from 0 to 1920, a side at 100 of length 3000 keeps its start and gets length
  // 1820. At 2000 nothing is on the monitor, so the start stays 2000 and the length becomes 1920.
  if (start < stop) {
    Start = start;
    Length = stop - start;
  } else {
    Length = MonitorLength;
  }
}

}  // namespace

// --- The move point.

void TDBGridMovePointVd::Construct() {
  TGridMoveLineVd::Construct();
  SetAlphaBlendValue(255);
  // White is see-through: only the painted pixels show.
  SetTransparentColorValue(gfx::clWhite);
  SetTransparentColor(true);
}

void TDBGridMovePointVd::CreateParams(ui::TCreateParams& Params) {
  TGridMoveLineVd::CreateParams(Params);
  // Windows has this class style since 5.1; the title window sets it, the arrow goes without.
  if (sys::CheckWin32Version(5, 1)) Params.WindowClass.style &= ~win::CS_DROPSHADOW;
}

void TDBGridMovePointVd::Paint() {
  gfx::TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(FForePaintColor);
  // LineTo leaves out its end pixel, so the rows are 7, 5, 3 and 1 pixels wide: an arrowhead
  // pointing down with its tip at x = 3. The stem goes on from there, and PlaceMovePoint relies on
  // that 3.
  for (int i = 0; i < 4; ++i) {
    canvas->MoveTo(i, i);
    canvas->LineTo(7 - i, i);
  }
  canvas->MoveTo(3, 4);
  canvas->LineTo(3, ClientHeight());
}

// --- The title window.

TDBGridTitleDragWin* TDBGridTitleDragWin::GetTitleDragWin() {
  if (g_titleDragWin == nullptr) g_titleDragWin = rtl::Create<TDBGridTitleDragWin>(ui::Application());
  return g_titleDragWin;
}

void TDBGridTitleDragWin::Construct() {
  TGridDragFormVd::Construct();
  FMovePoint = rtl::Create<TDBGridMovePointVd>(this);
  // Starting values only; PlaceMovePoint sets the real bounds from the position and size given on
  // showing.
  FMovePoint->SetBounds(7, 4, FMovePoint->Width(), FMovePoint->Height());
  FMovePointPos = 5;
  FMovePointSize = 4;
  SetAlphaBlendValue(255);
  SetTransparentColorValue(gfx::clNone);
  SetDoubleBuffered(!AxisGridTitleDragNoDoubleBufferVd);
  // The style is read, changed and written back as a whole. Without csOpaque the window does not
  // claim to cover its whole area when it paints.
  ui::TControlStyle style = ControlStyle();
  style.Exclude(ui::csOpaque);
  SetControlStyle(style);
  SetColor(gfx::clWindow);
}

void TDBGridTitleDragWin::Destroy() {
  if (g_titleDragWin == this) g_titleDragWin = nullptr;
  // The move point goes first: hiding this window must not reach a half-freed point.
  TDBGridMovePointVd* point = FMovePoint;
  FMovePoint = nullptr;
  rtl::Free(point);
  TGridDragFormVd::Destroy();
}

void TDBGridTitleDragWin::CreateParams(ui::TCreateParams& Params) {
  TGridDragFormVd::CreateParams(Params);
  if (sys::CheckWin32Version(5, 1)) Params.WindowClass.style |= win::CS_DROPSHADOW;
}

// The handler passes the message on to the base Dispatch itself; calling this one from there would
// recurse without end.
void TDBGridTitleDragWin::Dispatch(ui::TMessage& Message) {
  if (Message.Msg == win::CM_SHOWINGCHANGED) return CMShowingChanged(Message);
  TGridDragFormVd::Dispatch(Message);
}

void TDBGridTitleDragWin::CMShowingChanged(ui::TMessage& Message) {
  TGridDragFormVd::Dispatch(Message);
  // The message can arrive while there is no arrow, as in the base part of Construct or after
  // Destroy has cleared the pointer.
  if (FMovePoint == nullptr) return;
  PlaceMovePoint();
  FMovePoint->SetForePaintColor(gfx::cl3DDkShadow);
  FMovePoint->SetLineColor(gfx::cl3DDkShadow);
  if (TColumnTitleVd* title = Title()) FMovePoint->SetBackPaintColor(title->Color());
}

// Nil when nothing is being dragged or the object is not a column title, so callers have to test
// it.
TColumnTitleVd* TDBGridTitleDragWin::Title() const { return dynamic_cast<TColumnTitleVd*>(FDrawObject); }

void TDBGridTitleDragWin::PlaceMovePoint() {
  if (FMovePoint == nullptr) return;
  // The x comes from FMovePointPos alone, less 3 so that the arrow's tip falls on it; only the y
  // follows the window. A size of 4 asks for a height of 9: four rows of arrowhead and five of
  // stem.
  FMovePoint->SetBounds(FMovePointPos - 3, Top() + Height(), FMovePoint->Width(), FMovePointSize + 5);
  FMovePoint->SetVisible(Visible());
}

void TDBGridTitleDragWin::StartShow(rtl::TObject* DrawObject, ui::TPoint Pos, int AWidth, int AHeight,
                                    int AMovePointPos, int AMoveSize) {
  // Stored before the base call, because showing the window leads to CMShowingChanged, which reads
  // all three. The object is kept as a plain pointer and must stay alive while the window paints
  // it.
  FMovePointPos = AMovePointPos;
  FMovePointSize = AMoveSize;
  FDrawObject = DrawObject;
  TGridDragFormVd::StartShow(Pos, AWidth, AHeight);
}

// The move point follows the bounds the window takes, so that it never trails a step behind
// the window it hangs under.
void TDBGridTitleDragWin::SetBounds(int X, int Y, int AWidth, int AHeight, int AMovePointPos, int AMoveSize) {
  FMovePointPos = AMovePointPos;
  FMovePointSize = AMoveSize;
  // Only a window that moved is painted anew: one kept to the monitor may stand still
  // while it is asked to go elsewhere.
  const gfx::TPoint before(Left(), Top());
  // Picks the four-argument override, which may change the bounds, so the arrow is placed and the
  // move is judged only afterwards.
  SetBounds(X, Y, AWidth, AHeight);
  PlaceMovePoint();
  if (Left() != before.X || Top() != before.Y) Invalidate();
}

void TDBGridTitleDragWin::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ui::TScreen* screen = ui::Screen();
  // Negative sizes count as 0 for finding the monitor. Without a screen or a monitor the bounds go
  // to the base as they came.
  const gfx::TRect wanted = gfx::Bounds(ALeft, ATop, std::max(AWidth, 0), std::max(AHeight, 0));
  if (ui::TMonitor* monitor = screen != nullptr ? screen->MonitorFromRect(wanted) : nullptr) {
    const gfx::TRect bounds = monitor->BoundsRect();
    KeepToMonitor(ALeft, AWidth, bounds.Left, bounds.Width());
    KeepToMonitor(ATop, AHeight, bounds.Top, bounds.Height());
  }
  TGridDragFormVd::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TDBGridTitleDragWin::StartShowAnimated(rtl::TObject* ADrawObject, const ui::TRect& ASourceBounds,
                                            ui::TPoint APos, int AWidth, int AHeight, int AMovePointPos,
                                            int AMoveSize) {
  FMovePointPos = AMovePointPos;
  FMovePointSize = AMoveSize;
  FDrawObject = ADrawObject;
  TColumnTitleVd* title = Title();
  TCustomDBGridVd* grid = title != nullptr ? title->Column()->Grid() : nullptr;
  const rtl::UInt64 start = rtl::GetTickCount64();
  const rtl::Cardinal time = TitleDragAnimationTime(grid, true);
  // The base call shows the window at its final place, so it starts fully see-through; otherwise
  // it would flash there before flying in from the source.
  SetAlphaBlendValue(0);
  TGridDragFormVd::StartShow(APos, AWidth, AHeight);
  Repaint();
  const ui::TRect target(APos.X, APos.Y, APos.X + AWidth, APos.Y + AHeight);
  // The time is above 0 whenever the body runs, so the division is defined, and k stays below 1.
  // At 50 of 200 ms k is 0.25 and the alpha value 63.
  for (rtl::UInt64 tick = rtl::GetTickCount64(); tick < start + time; tick = rtl::GetTickCount64()) {
    const double k = static_cast<double>(tick - start) / time;
    const ui::TRect frame = TitleDragFrame(ASourceBounds, target, k);
    SetBounds(frame.Left, frame.Top, frame.Width(), frame.Height(), FMovePointPos, FMovePointSize);
    SetAlphaBlendValue(static_cast<rtl::Byte>(std::trunc(255 * k)));
    // Paints at once: the loop handles no messages, so a mere Invalidate would not show the single
    // frames.
    Repaint();
  }
  // The last frame falls short of k = 1, and with no animation time there was none, so the final
  // bounds and full opacity are set here.
  SetBounds(APos.X, APos.Y, AWidth, AHeight, FMovePointPos, FMovePointSize);
  SetAlphaBlendValue(255);
  Repaint();
}

void TDBGridTitleDragWin::HideAnimated(const ui::TRect& ATargetBounds) {
  TColumnTitleVd* title = Title();
  TCustomDBGridVd* grid = title != nullptr ? title->Column()->Grid() : nullptr;
  const rtl::UInt64 start = rtl::GetTickCount64();
  const rtl::Cardinal time = TitleDragAnimationTime(grid, false);
  // Taken once before the first move; reading it inside the loop would measure each step from the
  // previous frame.
  const ui::TRect source = BoundsRect();
  SetAlphaBlendValue(0);
  for (rtl::UInt64 tick = rtl::GetTickCount64(); tick < start + time; tick = rtl::GetTickCount64()) {
    const double k = static_cast<double>(tick - start) / time;
    const ui::TRect frame = TitleDragFrame(source, ATargetBounds, k);
    SetBounds(frame.Left, frame.Top, frame.Width(), frame.Height(), FMovePointPos, FMovePointSize);
    SetAlphaBlendValue(static_cast<rtl::Byte>(std::trunc((1 - k) * 255)));
    Repaint();
  }
  // Hidden first, then made opaque again for the next showing; the other way round the faded
  // window would flash up.
  SetVisible(false);
  SetAlphaBlendValue(255);
}

// --- Painting.

void TDBGridTitleDragWin::Paint() {
  TColumnTitleVd* title = Title();
  TColumnVd* column = title != nullptr ? title->Column() : nullptr;
  TCustomDBGridVd* grid = column != nullptr ? column->Grid() : nullptr;
  if (grid == nullptr) return;
  const bool themed = StyleServicesEnabledVd() && grid->TitleParams()->GetActualFillStyle() == cfstThemedVd;
  gfx::TCanvas* canvas = Canvas();
  gfx::TRect rect = ClientRect();
  canvas->Brush()->SetColor(grid->GridLineParams()->DarkColor());
  canvas->FrameRect(rect);
  canvas->Brush()->SetColor(Color());
  // Keeps the title cell inside the one-pixel frame.
  gfx::InflateRect(rect, -1, -1);

  rtl::Owned<TDBGridDrawTitleCellParamsVd> params(rtl::Create<TDBGridDrawTitleCellParamsVd>());
  // Comes before the setters, so that the values chosen for the drag picture stand.
  params->InitParams(column, nullptr);
  params->SetWordWrap(false);
  params->SetOrientation(tohHorizontal);
  params->SetDraw3DBorder(grid->OptionsVd().Contains(dghFixed3D));
  params->SetDrawByThemes(themed);
  params->SetDrawByThemesOverLines(themed && grid->Style() != nullptr &&
                                   grid->Style()->ThemeTitleFillElement() == gtfeSplitButtonVd);
  params->SetColor(title->Color());
  params->SetSecondColor(grid->TitleParams()->SecondColor());
  params->SetDrawFilterButton(grid->STFilter()->Visible() && grid->STFilter()->Location() == stflInTitleFilterVd);
  params->SetCellMultiSelected(false);
  params->SetSortMarker(title->SortMarker());
  params->SetDrawSortIndex(false);
  params->Font()->Assign(Font());
  params->SetVertBorderInFillStyle(false);
  params->SetHorzBorderInFillStyle(false);
  params->SetLayout(ui::tlCenter);
  TDBGridMultiTitleNodeVd* leaf = nullptr;
  // The leaf array can be shorter than the column list, so the index is checked against it. With a
  // multi-level title the leaf holds just the last part: a caption "Order|Date" is dragged as
  // "Date".
  if (grid->UseMultiTitle() && column->Index() >= 0 &&
      static_cast<size_t>(column->Index()) < grid->LeafFieldArr().size())
    leaf = grid->LeafFieldArr()[static_cast<size_t>(column->Index())].Leaf;
  params->SetText(leaf != nullptr ? leaf->Text() : title->Caption());
  params->SetCellState(TGridDrawState{gdFixed});

  if (grid->UseRightToLeftAlignment()) {
    gfx::HDC dc = canvas->Handle();
    // The mirroring must end with this block, also on an exception, as the frame and the badge
    // below are drawn in normal coordinates.
    const int saved = gfx::SaveDC(dc);
    rtl::ScopeExit restore([&] { gfx::RestoreDC(dc, saved); });
    const int width = ClientWidth();
    const int height = ClientHeight();
    // Mirrors the cell: x becomes width - x, so in a window 100 wide x = 10 lands on 90. The mode
    // is set first, because GDI ignores the extents in a mode with fixed ones.
    gfx::SetMapMode(dc, gfx::MM_ANISOTROPIC);
    gfx::SetViewportExtEx(dc, width, height, nullptr);
    gfx::SetWindowOrgEx(dc, width, 0, nullptr);
    gfx::SetWindowExtEx(dc, -width, height, nullptr);
    grid->DefaultDrawTitleCell(canvas, rect, params.get());
  } else {
    grid->DefaultDrawTitleCell(canvas, rect, params.get());
  }
  // Drawn again over the whole client area, replacing the first frame and whatever the cell
  // painted on it.
  canvas->Brush()->SetColor(gfx::cl3DDkShadow);
  canvas->FrameRect(ClientRect());
  params.reset();

  if (TDBGridVdSelection* selection = grid->SelectionVd(); selection != nullptr && selection->Columns()->Count() > 0)
    DrawSelectedColumnsBadge(selection->Columns()->Count());
}

void TDBGridTitleDragWin::DrawSelectedColumnsBadge(rtl::Integer Count) {
  gfx::TCanvas* canvas = Canvas();
  // Set before measuring, since the box is sized from the text in this font.
  canvas->Font()->SetSize(6);
  const rtl::String text = rtl::IntToStr(Count);
  const int textWidth = canvas->TextWidth(text);
  const int textHeight = canvas->TextHeight(text);
  // Leaves two pixels free at the right: with a client width of 100 and a text width of 8, the box
  // runs from 86 to 98 and the text starts at 88, after one pixel of border and one of padding.
  const int left = ClientWidth() - textWidth - 6;
  gfx::TRect box(left, 2, left + textWidth + 4, 2 + textHeight + 2);
  canvas->Brush()->SetColor(gfx::cl3DDkShadow);
  canvas->FrameRect(box);
  gfx::InflateRect(box, -1, -1);
  canvas->Brush()->SetColor(gfx::clWindow);
  canvas->FillRect(box);
  // Keeps TextOut from filling a background behind the digits.
  canvas->Brush()->SetStyle(gfx::bsClear);
  canvas->TextOut(left + 2, 3, text);
}

}  // namespace vd
