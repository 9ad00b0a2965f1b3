#pragma once
// A bar's buttons: the main edit button, whose visibility and style follow the bar's kind
// unless set; the extra edit buttons beside it; and the cell buttons drawn and pressed in
// the bar's cells without an editor. Drawing and pressing inside cells come with the
// grid's cell painting; here are the classes and their data.

#include "components/grid/grid_types.h"
#include "components/tools/edit_buttons.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/types.h"
#include "platform/ui/timer.h"

namespace vd {

class TAxisBarVd;
class TInCellPlaceBoxVd;
class TCustomDBAxisGridVd;

enum TCellButtonStyleVd { cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown, cbsAltUpDown, cbsAltDropDown };
RTL_ENUM_INFO(TCellButtonStyleVd, cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown, cbsAltUpDown, cbsAltDropDown)

class TAxisBarEditButtonVd : public TEditButtonVd {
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

  // What a control placed in a cell is asked; drawing and the mouse come with cell painting.
  virtual bool InCellMouseDownOpensEditor() { return true; }
  virtual void InCellCancelMode(TInCellPlaceBoxVd*) {}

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

class TCellButtonVd : public TAxisBarVisibleEditButtonVd {
  RTL_CLASS(TCellButtonVd, TAxisBarVisibleEditButtonVd)
  RTL_PUBLISHED(TCellButtonVd, TAxisBarVisibleEditButtonVd, RTL_PROP(HorzPlacement).Default(ebhpRightVd),
                RTL_PROP(Pressable).Default(true))
 public:
  explicit TCellButtonVd(rtl::TCollection* Collection) : TAxisBarVisibleEditButtonVd(Collection) {}
  void Construct() override;
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  bool InCellMouseDownOpensEditor() override { return false; }
  void InCellCancelMode(TInCellPlaceBoxVd*) override { FUpDownButtonNum = 0; }

  virtual bool GetEnabledState();

  TEditButtonHorzPlacementVd HorzPlacement() const { return FHorzPlacement; }
  void SetHorzPlacement(TEditButtonHorzPlacementVd Value);
  bool PersistentDown() const { return FPersistentDown; }
  void SetPersistentDown(bool Value) { FPersistentDown = Value; }
  bool Pressable() const { return FPressable; }
  void SetPressable(bool Value) { FPressable = Value; }
  const TCellButtonGetEnabledStateEventVd& OnGetEnabledState() const { return FOnGetEnabledState; }
  void SetOnGetEnabledState(TCellButtonGetEnabledStateEventVd Value) { FOnGetEnabledState = std::move(Value); }
  TCellButtonDrawParamsVd* ButtonDrawParams() const { return FButtonDrawParams; }
  TCellButtonMouseParamsVd* CellButtonMouseParams() const { return FCellButtonMouseParams; }
  rtl::Integer UpDownButtonNum() const { return FUpDownButtonNum; }

 private:
  TEditButtonHorzPlacementVd FHorzPlacement = ebhpRightVd;
  bool FPersistentDown = false;
  ui::TTimer* FTimer = nullptr;
  rtl::Integer FUpDownButtonNum = 0;
  bool FWaitingForRepress = false;
  TInCellPlaceBoxVd* FPressedPlaceBox = nullptr;
  TCellButtonGetEnabledStateEventVd FOnGetEnabledState;
  TCellButtonDrawParamsVd* FButtonDrawParams = nullptr;
  TCellButtonMouseParamsVd* FCellButtonMouseParams = nullptr;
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
