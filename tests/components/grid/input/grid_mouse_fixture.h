#pragma once
// The mouse tests' grid and form: a 360 x 200 grid without a border (one fixed column
// and row, five scrolling ones of 50 x 20), mouse input at its client points, what it
// invalidated, its grid timer, and a record of the operations the mouse reaches.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "platform/ui/timer.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

class TMouseGridVd : public vd::TCustomGridVd {
 public:
  explicit TMouseGridVd(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}

  std::vector<std::string> Calls;
  std::vector<std::string> HotPainted;
  std::function<bool(rtl::Integer, rtl::Integer)> HotTrack;
  std::function<bool(const vd::TGridCoord&)> DblClickAllowed;
  bool SizeFixed = false;
  bool FailSizing = false;

  bool CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow) override {
    return HotTrack ? HotTrack(ACol, ARow) : vd::TCustomGridVd::CanHotTrackCell(ACol, ARow);
  }
  bool CanCellDblClick(const vd::TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                       const gfx::TPoint& MousePos, const gfx::TPoint& InCellPos) override {
    if (DblClickAllowed) return DblClickAllowed(Cell);
    return vd::TCustomGridVd::CanCellDblClick(Cell, Button, Shift, MousePos, InCellPos);
  }
  bool CanSizeFixedCols() override { return SizeFixed; }
  void SetColWidths(rtl::Integer Index, rtl::Integer Value) override {
    if (FailSizing) throw rtl::Exception(u"no room");
    vd::TCustomGridVd::SetColWidths(Index, Value);
  }
  void ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex) override {
    Calls.push_back("column " + std::to_string(FromIndex) + " to " + std::to_string(ToIndex));
    vd::TCustomGridVd::ColumnMoved(FromIndex, ToIndex);
  }
  void RowMoved(rtl::Integer FromIndex, rtl::Integer ToIndex) override {
    Calls.push_back("row " + std::to_string(FromIndex) + " to " + std::to_string(ToIndex));
    vd::TCustomGridVd::RowMoved(FromIndex, ToIndex);
  }
  void DefaultCellMouseDown(const vd::TGridCoord& Cell, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                            const gfx::TPoint&, const gfx::TPoint&) override {
    Calls.push_back("default down " + Name(Cell));
  }
  void DefaultCellMouseClick(const vd::TGridCoord& Cell, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                             const gfx::TPoint&, const gfx::TPoint&) override {
    Calls.push_back("default click " + Name(Cell));
  }
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override {
    Calls.push_back(Shift.Contains(ui::ssDouble) ? "double press" : "press");
    vd::TCustomGridVd::MouseDown(Button, Shift, X, Y);
  }
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, vd::TGridDrawState State) override {
    if (State.Contains(vd::gdHotTrack)) HotPainted.push_back(Name({ACol, ARow}));
    vd::TCustomGridVd::DrawCell(ACol, ARow, ARect, State);
  }
  void DblClick() override {
    Calls.push_back("double click");
    vd::TCustomGridVd::DblClick();
  }
  // Each handled press: its point, and the last operation it reached before.
  std::vector<std::string> Presses;
  void MousePressHandled(const gfx::TPoint& Pt, rtl::Integer Time) override {
    Presses.push_back(std::to_string(Pt.X) + "," + std::to_string(Pt.Y) + " after " +
                      (Calls.empty() ? std::string("nothing") : Calls.back()));
    vd::TCustomGridVd::MousePressHandled(Pt, Time);
  }

  // The grid timer: the one timer the grid owns.
  ui::TTimer* Timer() const {
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* t = dynamic_cast<ui::TTimer*>(Components(i))) return t;
    return nullptr;
  }
  static std::string Name(const vd::TGridCoord& Cell) {
    return std::to_string(Cell.X) + ":" + std::to_string(Cell.Y);
  }
};

class GridMouseTest : public TStdTest {
 protected:
  GridMouseTest() { Renew(); }
  // A fresh grid in place of the last one.
  void Renew() {
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = Make<TMouseGridVd>(0, 0, 360, 200);
    Grid->SetBorderStyle(ui::bsNone);
    Grid->HandleNeeded();
    H.Pump();
  }
  // Input at a client point of the grid.
  void Press(int X, int Y, int Shift = 0) { H.MouseDown(At(Grid, X, Y), win::mkLeft, Shift); }
  void MoveTo(int X, int Y) { H.MoveTo(At(Grid, X, Y)); }
  void Release(int X, int Y) { H.MouseUp(At(Grid, X, Y)); }
  void ClickAt(int X, int Y) { H.Click(At(Grid, X, Y)); }
  // Time enough that the next press is no double click.
  void Pause() { H.Advance(win::GetDoubleClickTime() + 1); }
  // The rectangles of the grid's window that Action invalidated, in order.
  std::vector<gfx::TRect> InvalidatedBy(const std::function<void()>& Action) {
    H.ClearInvalidations();
    Action();
    std::vector<gfx::TRect> rects;
    for (const auto& i : H.Invalidations())
      if (i.Wnd == Grid->Handle()) rects.push_back(i.Rect);
    return rects;
  }
  static bool Has(const std::vector<gfx::TRect>& Rects, const gfx::TRect& R) {
    for (const gfx::TRect& r : Rects)
      if (r == R) return true;
    return false;
  }
  TMouseGridVd* Grid = nullptr;
};

}  // namespace vd_test
