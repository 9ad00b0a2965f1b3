#pragma once
// The strip at the start of the data grid's horizontal scroll bar: the record count (with
// the number of selected rows), ten dataset buttons, the grid's search panel when it is
// placed here, and the sum, count, average, minimum and maximum of the selected cells. It
// lives in the grid's horizontal scroll-bar panel, so the grid is its parent's parent.

#include <array>
#include <vector>

#include "grids/dbgrid/scrollbars/navigator_buttons.h"
#include "platform/db/data_source.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "platform/ui/buttons.h"
#include "platform/ui/timer.h"

namespace vd {

class TCustomDBGridVd;
class TSearchPanelControlVd;
class TDBGridVdNavigatorPanel;


enum TGridSBItemVd { gsbiRecordsInfoVd, gsbiNavigator, gsbiSelAggregationInfoVd };
RTL_ENUM_INFO(TGridSBItemVd, gsbiRecordsInfoVd, gsbiNavigator, gsbiSelAggregationInfoVd)
using TGridSBItemsVd = rtl::Set<TGridSBItemVd>;
inline const TGridSBItemsVd AllGridSBItemsVd{gsbiRecordsInfoVd, gsbiNavigator, gsbiSelAggregationInfoVd};

using TNavClickVd = rtl::Event<void(rtl::TObject* Sender, TNavigateBtnVd Button)>;

// One value of the aggregation text and the pixels it covers.
struct TSelectionInfoPanelDataItemVd {
  rtl::String Text;
  rtl::Integer Start = 0;
  rtl::Integer Finish = 0;
};

enum TNavButtonStyleItem { nsAllowTimer };
using TNavButtonStyle = rtl::Set<TNavButtonStyleItem>;

// --- navigator.cpp: the strip's button. With nsAllowTimer a held button repeats its click,
// first after 400 ms and then every 100 ms, for as long as it stays down and holds the
// mouse.
class TNavButtonVd : public ui::TSpeedButton {
  RTL_CLASS(TNavButtonVd, ui::TSpeedButton)
 public:
  explicit TNavButtonVd(rtl::TComponent* AOwner);

  [[nodiscard]] gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value) { FImages = Value; }
  [[nodiscard]] gfx::TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(gfx::TCustomImageList* Value) { FDisabledImages = Value; }
  [[nodiscard]] rtl::Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(rtl::Integer Value);
  [[nodiscard]] TNavigateBtnVd Index() const { return FIndex; }
  void SetIndex(TNavigateBtnVd Value) { FIndex = Value; }
  [[nodiscard]] TNavButtonStyle NavStyle() const { return FNavStyle; }
  void SetNavStyle(TNavButtonStyle Value) { FNavStyle = Value; }
  // Replaces the button's own painting.
  [[nodiscard]] const rtl::TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(rtl::TNotifyEvent Value) { FOnPaint = std::move(Value); }
  // Nil until the button first repeats.
  [[nodiscard]] ui::TTimer* RepeatTimer() const { return FRepeatTimer; }

 protected:
  void Paint() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  void TimerExpired(rtl::TObject* Sender);
  void PaintFace();

  gfx::TCustomImageList* FImages = nullptr;
  gfx::TCustomImageList* FDisabledImages = nullptr;
  rtl::Integer FImageIndex = -1;
  TNavigateBtnVd FIndex = nbFirstVd;
  TNavButtonStyle FNavStyle;
  rtl::TNotifyEvent FOnPaint;
  ui::TTimer* FRepeatTimer = nullptr;
};

// --- navigator.cpp: what the strip hears of its dataset.
class TNavDataLinkVd : public db::TDataLink {
  RTL_CLASS(TNavDataLinkVd, db::TDataLink)
 public:
  explicit TNavDataLinkVd(TDBGridVdNavigatorPanel* ANav) : FNavigator(ANav) { SetVisualControl(true); }
  void Destroy() override;

 protected:
  void EditingChanged() override;
  void DataSetChanged() override;
  void ActiveChanged() override;

 private:
  TDBGridVdNavigatorPanel* FNavigator;
};

class TDBGridVdNavigatorPanel : public ui::TCustomControl {
  RTL_CLASS(TDBGridVdNavigatorPanel, ui::TCustomControl)
 public:
  // --- navigator.cpp: making the strip and its fields, and the properties.
  explicit TDBGridVdNavigatorPanel(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;

  // The grid the strip belongs to: its parent's parent; nil outside a grid.
  [[nodiscard]] TCustomDBGridVd* Grid() const;
  [[nodiscard]] db::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(db::TDataSource* Value);
  [[nodiscard]] TNavButtonSetVd VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TNavButtonSetVd Value);
  [[nodiscard]] TGridSBItemsVd VisibleItems() const { return FVisibleItems; }
  void SetVisibleItems(TGridSBItemsVd Value);
  [[nodiscard]] bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  [[nodiscard]] gfx::TCustomImageList* Images() const { return FImages; }
  void SetImages(gfx::TCustomImageList* Value);
  [[nodiscard]] gfx::TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(gfx::TCustomImageList* Value);
  [[nodiscard]] gfx::TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(gfx::TColor Value);
  // The user's hints, one line per button; empty lines keep the default.
  [[nodiscard]] rtl::TStrings* Hints() const { return FHints.get(); }
  // A list equal to the defaults clears the user's.
  void SetHints(rtl::TStrings* Value);
  [[nodiscard]] rtl::TStrings* DefHints() const { return FDefHints.get(); }
  [[nodiscard]] TSearchPanelControlVd* SearchPanelControl() const { return FSearchPanelControl; }
  void SetSearchPanelControl(TSearchPanelControlVd* Value);
  [[nodiscard]] const TNavClickVd& BeforeAction() const { return FBeforeAction; }
  void SetBeforeAction(TNavClickVd Value) { FBeforeAction = std::move(Value); }
  [[nodiscard]] const TNavClickVd& OnNavClick() const { return FOnNavClick; }
  void SetOnNavClick(TNavClickVd Value) { FOnNavClick = std::move(Value); }
  // The holder lays the navigator out again when the fields' widths may have changed: the
  // scroll bar panel that makes the navigator sets it.
  void SetOnWidthChange(rtl::TNotifyEvent Value) { FOnWidthChange = std::move(Value); }

  [[nodiscard]] rtl::Integer ButtonWidth() const { return FButtonWidth; }
  [[nodiscard]] gfx::TPoint MinBtnSize() const { return FMinBtnSize; }
  [[nodiscard]] TNavigateBtnVd FocusedButton() const { return FFocusedButton; }
  [[nodiscard]] TNavButtonVd* NavButtons(TNavigateBtnVd Index) const { return FNavButtons[Index]; }
  [[nodiscard]] TNavButtonVd* RecordsInfoPanel() const { return FRecordsInfoPanel; }
  [[nodiscard]] TNavButtonVd* NavButtonsDivider() const { return FNavButtonsDivider; }
  [[nodiscard]] TNavButtonVd* FindEditDivider() const { return FFindEditDivider; }
  [[nodiscard]] TNavButtonVd* SelectionInfoDivider() const { return FSelectionInfoDivider; }
  [[nodiscard]] TNavButtonVd* SelectionInfoPanel() const { return FSelectionInfoPanel; }
  [[nodiscard]] const rtl::String& SelectionInfoPanelText() const { return FSelectionInfoPanelText; }
  [[nodiscard]] const std::vector<TSelectionInfoPanelDataItemVd>& SelectionInfoPanelDataVd() const {
    return FSelectionInfoPanelDataVd;
  }
  [[nodiscard]] bool CheckConfirmDelete() const;
  [[nodiscard]] virtual rtl::Integer DividerWidth() { return 7; }

  // --- navigator_actions.cpp: the buttons' states and clicks, and the keys.
  // Enables each button for the dataset's state and what the grid allows; then the info.
  void RefreshButtonStates();
  virtual void NavBtnClick(TNavigateBtnVd Index);

  // --- navigator_layout.cpp: the fields' visibility and widths, and their placement.
  void UpdateVisibility();
  // The records field's width and the aggregation text as the grid stands now.
  void UpdateInfo();
  [[nodiscard]] rtl::Integer OptimalWidth();
  void ResetWidth();
  // The records field: N, and the selected rows' count in parentheses when there are any.
  [[nodiscard]] rtl::String RecordsInfoText() const;

  // --- navigator_aggregation.cpp: the sum, count, average, minimum and maximum of the
  // selected cells, read through the dataset's in-memory table.
  // Fills Sum, Count, Average, Min and Max; Count starts at 0, the others at Null.
  void GetGridAggrInfo(rtl::Variant (&ResultArr)[5]);
  // Empty without a selection or an in-memory table; else each value not Null with its
  // label, the values' pixel extents recorded.
  rtl::String GetSelectionInfoPanelText();

 protected:
  // --- navigator.cpp: the framework's steps.
  void Loaded() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  ui::LRESULT WantedKeys() override;
  void WindowFocusChanged(bool Focused, ui::HWND OtherWindow) override;

  // --- navigator_actions.cpp: the grid's own answer to a button, before the strip acts;
  // the keys.
  virtual void GridNavigatorButtonClick(TNavigateBtnVd AButton, bool& Processed);
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;

 private:
  // --- navigator.cpp: the fields, the hints, the painters and the owner's layout.
  TNavButtonVd* MakeField(rtl::TNotifyEvent Painter);
  void InitHints();
  void HintsChanged(rtl::TObject* Sender);
  void PaintDivider(rtl::TObject* Sender);
  void PaintInfo(rtl::TObject* Sender);
  void PaintBorder();
  void ParentFontChangedStep();
  void ResizeOwner();

  // --- navigator_actions.cpp: the press on a button, its click and the focused button.
  void BtnMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void ClickHandler(rtl::TObject* Sender);
  void SetFocusedButton(TNavigateBtnVd Value);

  // --- navigator_layout.cpp: the fields' widths and their placement.
  [[nodiscard]] rtl::Integer RecordsInfoWidth();
  [[nodiscard]] rtl::Integer SelectionInfoWidth();
  [[nodiscard]] rtl::Integer HostedSearchPanelWidth(rtl::Integer AHeight) const;
  // Places the fields for the size; answers the width they take.
  rtl::Integer LayoutFields(int AWidth, int AHeight);

  // --- navigator_aggregation.cpp: a release on a value offers its copy.
  void SelectionInfoMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);

  rtl::Owned<TNavDataLinkVd> FDataLink;
  TNavButtonSetVd FVisibleButtons = AllNavButtonsVd;
  rtl::Owned<rtl::TStringList> FHints;
  rtl::Owned<rtl::TStringList> FDefHints;
  rtl::Integer FButtonWidth = 0;
  gfx::TPoint FMinBtnSize{10, 10};
  TNavClickVd FOnNavClick;
  TNavClickVd FBeforeAction;
  rtl::TNotifyEvent FOnWidthChange;
  TNavigateBtnVd FFocusedButton = nbFirstVd;
  bool FFlat = false;
  gfx::TCustomImageList* FImages = nullptr;
  gfx::TCustomImageList* FDisabledImages = nullptr;
  gfx::TColor FBorderColor = gfx::clBtnShadow;
  rtl::String FSelectionInfoPanelText;
  TGridSBItemsVd FVisibleItems = AllGridSBItemsVd;
  TSearchPanelControlVd* FSearchPanelControl = nullptr;
  TNavButtonVd* FRecordsInfoPanel = nullptr;
  TNavButtonVd* FNavButtonsDivider = nullptr;
  TNavButtonVd* FFindEditDivider = nullptr;
  TNavButtonVd* FSelectionInfoDivider = nullptr;
  TNavButtonVd* FSelectionInfoPanel = nullptr;
  std::array<TNavButtonVd*, kNavigateBtnCountVd> FNavButtons{};
  std::vector<TSelectionInfoPanelDataItemVd> FSelectionInfoPanelDataVd;
  // The info is being worked out: a dataset moved by the reading does not start it again.
  bool FUpdatingInfo = false;
  bool FDestroying = false;
};

}  // namespace vd
