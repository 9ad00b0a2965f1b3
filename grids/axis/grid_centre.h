#pragma once
// The one object every axis grid asks what an edit button does when its owner supplies no
// handler and which items a column's system menu offers; replacing it changes every grid
// at once. Also the grid unit's process-wide state: the centre, the three cursors of the
// data grids and the shared cell parameters.

#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/windows/popup_menus.h"
#include "platform/gfx/types.h"
#include "platform/rtl/persistent.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"

namespace vd {

class TAxisBarVd;
class TCustomDBAxisGridVd;
class TEditButtonVd;
class TInCellPlaceBoxVd;

// A system-menu item and the bar it acts on.
class TAxisBarVdMenuItem : public TMenuItemVd {
  RTL_CLASS(TAxisBarVdMenuItem, TMenuItemVd)
 public:
  explicit TAxisBarVdMenuItem(rtl::TComponent* AOwner) : TMenuItemVd(AOwner) {}
  TAxisBarVd* AxisBar = nullptr;
};

class TDBAxisGridVdCenter : public rtl::TPersistent {
  RTL_CLASS(TDBAxisGridVdCenter, rtl::TPersistent)
 public:
  TDBAxisGridVdCenter() = default;

  virtual void Changed() {}
  // EditControl is the grid's in-place editor when the button is its own, else nullptr;
  // IsMouseDown tells the press from the click; Handled says the action took place.
  virtual void EditButtonDefaultAction(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar, ui::TWinControl* EditControl,
                                       TInCellPlaceBoxVd* PlaceBox, TEditButtonVd* EditButton,
                                       TEditButtonControlVd* EditButtonControl,
                                       const gfx::TRect& EditControlScreenRect, bool IsMouseDown, bool& Handled);
  virtual void EditButtonDefaultActionForImage(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                               ui::TWinControl* EditControl, TEditButtonVd* EditButton,
                                               TEditButtonControlVd* EditButtonControl, bool IsMouseDown,
                                               bool& Handled);
  virtual void EditButtonDefaultActionText(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                           ui::TWinControl* EditControl, TInCellPlaceBoxVd* PlaceBox,
                                           TEditButtonVd* EditButton, TEditButtonControlVd* EditButtonControl,
                                           const gfx::TRect& EditControlScreenRect, bool IsMouseDown, bool& Handled);
  virtual void FormSystemPopupMenuForColumn(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                            ui::TPopupMenu* APopupMenu);
  // Sender is a TAxisBarVdMenuItem.
  virtual void MenuItemCopy(rtl::TObject* Sender);
  virtual void MenuItemCut(rtl::TObject* Sender);
  virtual void MenuItemPaste(rtl::TObject* Sender);
  virtual void MenuItemDelete(rtl::TObject* Sender);
  virtual void MenuItemLoad(rtl::TObject* Sender);
  virtual void MenuItemSave(rtl::TObject* Sender);
};

// The centre; nullptr outside the unit's life.
TDBAxisGridVdCenter* GetAxisGridCenterVd();
// Puts another centre in place (the data grid's, a test's) and answers the previous one,
// which the caller then owns.
TDBAxisGridVdCenter* SetAxisGridCenterVd(TDBAxisGridVdCenter* Center);

// The screen-cursor slots of "DOWNCURVD", "RIGHTCURVD" and "LEFTCURVD"; 0 outside the
// unit's life and while no window system is installed.
int AxisGridDownCursorVd();
int AxisGridRightCursorVd();
int AxisGridLeftCursorVd();
// When set, the data grid's title drag window is not double-buffered.
extern bool AxisGridTitleDragNoDoubleBufferVd;

// The unit's start and end; each runs once however often it is called.
void InitGridCentreVd();
void FinalizeGridCentreVd();

}  // namespace vd
