#pragma once
// The scroll-bar settings of one grid axis: whether its bar shows, how thick it is, and
// whether the axis scrolls by pixels or by whole cells.

#include "components/grid/grid_types.h"
#include "platform/rtl/persistent.h"
#include "platform/ui/stdctrls.h"

namespace vd {

class TCustomGridVd;

class TGridScrollBarVd : public rtl::TPersistent {
  RTL_CLASS(TGridScrollBarVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridScrollBarVd, rtl::TPersistent, RTL_PROP(Tracking).Default(true), RTL_PROP(Visible).Default(true))
 public:
  TGridScrollBarVd(TCustomGridVd* AGrid, ui::TScrollBarKind AKind) : FGrid(AGrid), FKind(AKind) {}

  void Assign(rtl::TPersistent* Source) override;
  virtual bool IsScrollBarNeeded();
  virtual void UpdateScrollBar();
  virtual void SmoothStepChanged() {}
  virtual rtl::Integer ActualScrollBarBoxSize();
  virtual rtl::Integer ActualSize();
  virtual bool IsKeepMaxSizeInDefault() { return false; }
  virtual bool IsScrollBarShowing() { return IsScrollBarNeeded(); }
  virtual bool ScrollBarPanel() { return true; }

  TCustomGridVd* Grid() const { return FGrid; }
  ui::TScrollBarKind Kind() const { return FKind; }
  bool CheckHideScrollBar() { return !IsScrollBarShowing(); }
  // The position, range and page of the real bar in the grid's panel for this axis.
  void GetScrollBarParams(int& APosition, int& AMin, int& AMax, int& APageSize);
  void SetScrollBarParams(int APosition, int AMin, int AMax, int APageSize);

  bool Tracking() const { return FTracking; }
  void SetTracking(bool Value) { FTracking = Value; }
  bool Visible() const { return FVisibleMode != sbNeverShowVd; }
  void SetVisible(bool Value) { SetVisibleMode(Value ? sbAutoShowVd : sbNeverShowVd); }
  rtl::Integer Size() const { return FSize; }
  void SetSize(rtl::Integer Value);
  bool SmoothStep() const { return FSmoothStep; }
  void SetSmoothStep(bool Value);
  TScrollBarVisibleModeVd VisibleMode() const { return FVisibleMode; }
  void SetVisibleMode(TScrollBarVisibleModeVd Value);

 private:
  TCustomGridVd* FGrid;
  ui::TScrollBarKind FKind;
  rtl::Integer FSize = 0;
  bool FSmoothStep = false;
  bool FTracking = true;
  TScrollBarVisibleModeVd FVisibleMode = sbAutoShowVd;
};

}  // namespace vd
