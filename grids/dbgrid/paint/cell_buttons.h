#pragma once
// The data grid column's cell buttons: the axis grid's cell buttons, whose events a data grid
// handler receives with the data grid, its column and this button's own class, so that a
// handler need not cast what it is given.

#include "grids/axis/bars/axis_bar_buttons.h"
#include "platform/rtl/event.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TDBGridCellButtonVd;

using TDrawDBGridCellButtonEventVd =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, TDBGridCellButtonVd* CellButton, gfx::TCanvas* Canvas,
                    const TGridCoord& Cell, const TGridCoord& AreaCell, const gfx::TRect& ARect,
                    TCellButtonDrawParamsVd* ButtonDrawParams, bool& Handled)>;
using TDBGridCellButtonGetEnabledStateEventVd =
    rtl::Event<void(TCustomDBGridVd* Grid, TColumnVd* Column, TDBGridCellButtonVd* CellButton, bool& ButtonEnabled)>;
using TMouseDBGridCellButtonEventVd = rtl::Event<void(
    TCustomDBGridVd* Grid, TColumnVd* Column, TDBGridCellButtonVd* CellButton, ui::TMouseButton MouseButton,
    ui::TShiftState Shift, const gfx::TPoint& InButtonPos, TCellButtonMouseParamsVd* ButtonMouseParams, bool& Handled)>;

class TDBGridCellButtonVd : public TCellButtonVd {
  RTL_CLASS(TDBGridCellButtonVd, TCellButtonVd)
 public:
  explicit TDBGridCellButtonVd(rtl::TCollection* Collection) : TCellButtonVd(Collection) {}
  // Takes the source's data grid handlers as well; a plain cell button's handlers come over
  // as the base class takes them.
  void Assign(rtl::TPersistent* Source) override;

  // The base button fires these through its own events, which forward here while a handler
  // is set. A grid that is not a data grid, or a bar that is not a column, arrives as nil.
  [[nodiscard]] const TDrawDBGridCellButtonEventVd& OnDraw() const { return FGridEvents.OnDraw; }
  void SetOnDraw(TDrawDBGridCellButtonEventVd Value);
  [[nodiscard]] const TDBGridCellButtonGetEnabledStateEventVd& OnGetEnabledState() const {
    return FGridEvents.OnGetEnabledState;
  }
  void SetOnGetEnabledState(TDBGridCellButtonGetEnabledStateEventVd Value);
  [[nodiscard]] const TMouseDBGridCellButtonEventVd& OnMouseClick() const { return FGridEvents.OnMouseClick; }
  void SetOnMouseClick(TMouseDBGridCellButtonEventVd Value);
  [[nodiscard]] const TMouseDBGridCellButtonEventVd& OnMouseDown() const { return FGridEvents.OnMouseDown; }
  void SetOnMouseDown(TMouseDBGridCellButtonEventVd Value);

 private:
  struct TGridEventsVd {
    TDrawDBGridCellButtonEventVd OnDraw;
    TDBGridCellButtonGetEnabledStateEventVd OnGetEnabledState;
    TMouseDBGridCellButtonEventVd OnMouseClick;
    TMouseDBGridCellButtonEventVd OnMouseDown;
  };
  TGridEventsVd FGridEvents;
};

class TDBGridCellButtonsVd : public TCellButtonsVd {
  RTL_CLASS(TDBGridCellButtonsVd, TCellButtonsVd)
 public:
  // Column is the column that owns the buttons, the one their typed handlers receive; nil
  // for buttons of any other bar.
  TDBGridCellButtonsVd(rtl::TPersistent* Owner, const rtl::TClass* CellButtonClass, TColumnVd* Column = nullptr)
      : TCellButtonsVd(Owner, CellButtonClass), FColumn(Column) {}
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  TDBGridCellButtonVd* Add() { return static_cast<TDBGridCellButtonVd*>(TCellButtonsVd::Add()); }
  [[nodiscard]] TDBGridCellButtonVd* CellButton(rtl::Integer Index) const {
    return static_cast<TDBGridCellButtonVd*>(GetCellButton(Index));
  }
  void SetCellButton(rtl::Integer Index, TDBGridCellButtonVd* Value) { CellButton(Index)->Assign(Value); }

 private:
  TColumnVd* FColumn;
};

}  // namespace vd
