#pragma once
// A bar's buttons: the main edit button, whose visibility and style follow the bar's kind
// unless set; the extra edit buttons beside it; and the cell buttons drawn and pressed in
// the bar's cells without an editor. Drawing and pressing inside cells come with the
// grid's cell painting; here are the classes and their data.

#include "components/grid/grid_types.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/axis/place_boxes.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/types.h"
#include "platform/rtl/object.h"
#include "platform/ui/timer.h"

namespace vd {

class TAxisBarVd;
class TInCellPlaceBoxVd;
class TCustomDBAxisGridVd;
class TAxisColCellParamsVd;

enum TCellButtonStyleVd { cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown, cbsAltUpDown, cbsAltDropDown };
RTL_ENUM_INFO(TCellButtonStyleVd, cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown, cbsAltUpDown, cbsAltDropDown)

class TAxisBarEditButtonVd : public TEditButtonVd, public IInCellControlVd {
  RTL_CLASS(TAxisBarEditButtonVd, TEditButtonVd)
 public:
  // The collection's owner must be a bar.
  explicit TAxisBarEditButtonVd(rtl::TCollection* Collection);
  // A button of a control, without bar.
  explicit TAxisBarEditButtonVd(ui::TWinControl* EditControl) : TEditButtonVd(EditControl) {}
  // The main button of a bar, in no collection and of no control.
  explicit TAxisBarEditButtonVd(TAxisBarVd* AxisBar)
      : TEditButtonVd(static_cast<ui::TWinControl*>(nullptr)), FAxisBar(AxisBar) {}

  TAxisBarVd* AxisBar() const { return FAxisBar; }

  // What a control placed in a cell is asked. A press on an edit button drawn in a cell
  // opens the grid's editor, whose own button takes the press.
  bool InCellMouseDownOpensEditor() override { return true; }
  void DrawInCell(gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* AxisBar,
                  const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params, TInCellPlaceBoxVd* PlaceBox) override;
  void InCellMouseDown(rtl::Integer, rtl::Integer, int, int, ui::TShiftState, ui::TMouseButton,
                       TInCellPlaceBoxVd*) override {}
  void InCellMouseUp(rtl::Integer, rtl::Integer, int, int, ui::TShiftState, ui::TMouseButton,
                     TInCellPlaceBoxVd*) override {}
  void InCellMouseMove(rtl::Integer, rtl::Integer, int, int, ui::TShiftState, TInCellPlaceBoxVd*) override {}
  void InCellCancelMode(TInCellPlaceBoxVd*) override {}

 protected:
  // A bar's button opens its forms through the bar and the grid (axis_bar_drop_down_params.cpp).
  TDropDownFormCallParamsVd* CreateDropDownFormParams() override;

 private:
  TAxisBarVd* FAxisBar = nullptr;
};

class TAxisBarVisibleEditButtonVd : public TAxisBarEditButtonVd {
  RTL_CLASS(TAxisBarVisibleEditButtonVd, TAxisBarEditButtonVd)
 public:
  explicit TAxisBarVisibleEditButtonVd(rtl::TCollection* Collection);
};

class TAxisBarMainEditButtonVd : public TAxisBarEditButtonVd {
  RTL_CLASS(TAxisBarMainEditButtonVd, TAxisBarEditButtonVd)
  // Always written, and after Visible: reading Visible marks the value as the button's own,
  // and a False read here gives the button back to its bar's kind.
  RTL_PUBLISHED(TAxisBarMainEditButtonVd, TAxisBarEditButtonVd, RTL_PROP(VisibleStored))
 public:
  explicit TAxisBarMainEditButtonVd(TAxisBarVd* AxisBar) : TAxisBarEditButtonVd(AxisBar) {}

  virtual bool DefaultVisible();
  bool VisibleStored() const { return FVisibleStored; }
  void SetVisibleStored(bool Value);
  TCellButtonStyleVd AxisBarButtonStyle();
  void SetAxisBarButtonStyle(TCellButtonStyleVd Value);

 protected:
  bool GetVisible() const override;
  void SetVisibleValue(bool Value) override;
  TEditButtonDrawBackTimeVd DefaultDrawBackTime() const override;

 private:
  bool FVisibleStored = false;
};

class TAxisBarEditButtonsVd : public TEditButtonsVd {
  RTL_CLASS(TAxisBarEditButtonsVd, TEditButtonsVd)
 public:
  TAxisBarEditButtonsVd(rtl::TPersistent* Owner, const rtl::TClass* EditButtonClass)
      : TEditButtonsVd(Owner, EditButtonClass) {}
  TAxisBarEditButtonVd* Add() { return static_cast<TAxisBarEditButtonVd*>(TEditButtonsVd::Add()); }
  TAxisBarEditButtonVd* EditButton(rtl::Integer Index) const {
    return static_cast<TAxisBarEditButtonVd*>(TEditButtonsVd::EditButton(Index));
  }
};

enum TEditButtonHorzPlacementVd { ebhpLeftVd, ebhpRightVd };
RTL_ENUM_INFO(TEditButtonHorzPlacementVd, ebhpLeftVd, ebhpRightVd)

class TCellButtonDrawParamsVd : public rtl::TObject {
  RTL_CLASS(TCellButtonDrawParamsVd, rtl::TObject)
 public:
  rtl::Integer DownButton = 0;
  rtl::Integer Transparency = 0;
  bool DrawButtonBack = false;
  bool HotTrack = false;
  bool Pressed = false;
  bool Enabled = true;
  gfx::TCustomImageList* ImageList = nullptr;
  rtl::Integer ImageIndex = -1;
  const gfx::TRect& MasterRect() const { return FMasterRect; }
  gfx::TRect FMasterRect;
};

class TCellButtonMouseParamsVd : public rtl::TObject {
  RTL_CLASS(TCellButtonMouseParamsVd, rtl::TObject)
 public:
  TGridCoord Cell;
  gfx::TRect CellRect;
  gfx::TRect ButtonRect;
  bool TopButton() const { return FTopButton; }
  bool AutoRepeat = false;
  bool FTopButton = true;
};

class TCellButtonVd;
using TCellButtonGetEnabledStateEventVd =
    rtl::Event<void(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, TCellButtonVd* CellButton, bool& ButtonEnabled)>;
using TDrawCellButtonEventVd =
    rtl::Event<void(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, TCellButtonVd* CellButton, gfx::TCanvas* Canvas,
                    const TGridCoord& Cell, const TGridCoord& AreaCell, const gfx::TRect& ARect,
                    TCellButtonDrawParamsVd* ButtonDrawParams, bool& Handled)>;
using TMouseCellButtonEventVd =
    rtl::Event<void(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, TCellButtonVd* CellButton,
                    ui::TMouseButton MouseButton, ui::TShiftState Shift, const gfx::TPoint& InButtonPos,
                    TCellButtonMouseParamsVd* ButtonMouseParams, bool& Handled)>;

class TCellButtonVd : public TAxisBarVisibleEditButtonVd {
  RTL_CLASS(TCellButtonVd, TAxisBarVisibleEditButtonVd)
  RTL_PUBLISHED(TCellButtonVd, TAxisBarVisibleEditButtonVd, RTL_PROP(HorzPlacement).Default(ebhpRightVd),
                RTL_PROP(Pressable).Default(true))
 public:
  explicit TCellButtonVd(rtl::TCollection* Collection) : TAxisBarVisibleEditButtonVd(Collection) {}
  void Construct() override;
  void Assign(rtl::TPersistent* Source) override;

  bool InCellMouseDownOpensEditor() override { return false; }
  // The grid gave up the press: an up/down button stops repeating with it.
  void InCellCancelMode(TInCellPlaceBoxVd*) override;
  void DrawInCell(gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* AxisBar,
                  const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params, TInCellPlaceBoxVd* PlaceBox) override;
  void InCellMouseDown(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                       ui::TMouseButton Button, TInCellPlaceBoxVd* PlaceBox) override;
  void InCellMouseUp(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                     ui::TMouseButton Button, TInCellPlaceBoxVd* PlaceBox) override;

  virtual bool GetEnabledState();
  // Steps on a press of an up/down button: Y tells the half (relative to the button).
  virtual void UpDownClick(int Y, int ButtonHeight, bool& Handled);
  virtual void TimerEvent(rtl::TObject* Sender);
  virtual void StartTimer(rtl::Integer Interval);
  // The up/down repeat ends (the repress guard keeps its own timer running).
  void StopRepeat();
  [[nodiscard]] bool GridHoldsPress();
  virtual void StepValue();
  // What StepValue hands the bar: ±Increment for numbers, ±1 on bars that step through a
  // list, which count only exactly 1 as forward.
  long double StepIncrement();
  virtual void StartRepressGuard(TInCellPlaceBoxVd* PlaceBox);
  virtual void RepressGuardTimer(rtl::TObject* Sender);
  virtual void DefaultDrawEditButton(gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord& AreaCell,
                                     const gfx::TRect& ARect, TCellButtonDrawParamsVd* Params);
  // A press and release at the grid's current cell, as the button's shortcut does.
  void DoDownUpAction();

  TEditButtonHorzPlacementVd HorzPlacement() const { return FHorzPlacement; }
  void SetHorzPlacement(TEditButtonHorzPlacementVd Value);
  bool PersistentDown() const { return FPersistentDown; }
  void SetPersistentDown(bool Value) { FPersistentDown = Value; }
  bool Pressable() const { return FPressable; }
  void SetPressable(bool Value) { FPressable = Value; }
  const TCellButtonGetEnabledStateEventVd& OnGetEnabledState() const { return FOnGetEnabledState; }
  void SetOnGetEnabledState(TCellButtonGetEnabledStateEventVd Value) { FOnGetEnabledState = std::move(Value); }
  const TDrawCellButtonEventVd& OnDraw() const { return FOnDraw; }
  void SetOnDraw(TDrawCellButtonEventVd Value) { FOnDraw = std::move(Value); }
  const TMouseCellButtonEventVd& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseCellButtonEventVd Value) { FOnMouseDown = std::move(Value); }
  const TMouseCellButtonEventVd& OnMouseClick() const { return FOnMouseClick; }
  void SetOnMouseClick(TMouseCellButtonEventVd Value) { FOnMouseClick = std::move(Value); }
  bool WaitingForRepress() const { return FWaitingForRepress; }
  ui::TTimer* Timer() const { return FTimer.get(); }
  TCellButtonDrawParamsVd* ButtonDrawParams() const { return FButtonDrawParams.get(); }
  TCellButtonMouseParamsVd* CellButtonMouseParams() const { return FCellButtonMouseParams.get(); }
  rtl::Integer UpDownButtonNum() const { return FUpDownButtonNum; }

 private:
  TEditButtonHorzPlacementVd FHorzPlacement = ebhpRightVd;
  bool FPersistentDown = false;
  // Made on the first press that repeats or guards against a second press.
  rtl::Owned<ui::TTimer> FTimer;
  rtl::Integer FUpDownButtonNum = 0;
  bool FWaitingForRepress = false;
  TInCellPlaceBoxVd* FPressedPlaceBox = nullptr;
  TCellButtonGetEnabledStateEventVd FOnGetEnabledState;
  TDrawCellButtonEventVd FOnDraw;
  rtl::Owned<TCellButtonDrawParamsVd> FButtonDrawParams;
  rtl::Owned<TCellButtonMouseParamsVd> FCellButtonMouseParams;
  TMouseCellButtonEventVd FOnMouseDown;
  TMouseCellButtonEventVd FOnMouseClick;
  bool FPressable = true;
};

class TCellButtonsVd : public TEditButtonsVd {
  RTL_CLASS(TCellButtonsVd, TEditButtonsVd)
 public:
  TCellButtonsVd(rtl::TPersistent* Owner, const rtl::TClass* CellButtonClass)
      : TEditButtonsVd(Owner, CellButtonClass) {}
  TCellButtonVd* Add() { return static_cast<TCellButtonVd*>(TEditButtonsVd::Add()); }
  TCellButtonVd* GetCellButton(rtl::Integer Index) const { return static_cast<TCellButtonVd*>(EditButton(Index)); }
  void SetCellButton(rtl::Integer Index, TCellButtonVd* Value) { GetCellButton(Index)->Assign(Value); }
  // The first button with that shortcut, else nullptr.
  TCellButtonVd* GetButtonByShortCut(ui::TShortCut ShortCut) const;
};

}  // namespace vd
