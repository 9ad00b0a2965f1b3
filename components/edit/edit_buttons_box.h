#pragma once
// The child window that holds an edit's button controls in a row, each followed by a
// one-pixel separator, and passes their mouse events on to the edit. Line 0 is the main
// button, line i + 1 the collection's item i.

#include <vector>

#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/buttons/edit_buttons.h"
#include "platform/ui/controls.h"
#include "platform/ui/extctrls.h"

namespace vd {

struct TEditButtonControlLineRec {
  ui::TShape* ButtonLine = nullptr;
  TEditButtonControlVd* EditButtonControl = nullptr;
  // The edit's button; not owned.
  TEditButtonVd* EditButton = nullptr;
};
using TEditButtonControlList = std::vector<TEditButtonControlLineRec>;

using TCreateEditButtonControlEvent = rtl::Event<void(TEditButtonControlVd*& EditButtonControl)>;

class TEditButtonsBoxVd : public ui::TWinControl {
  RTL_CLASS(TEditButtonsBoxVd, ui::TWinControl)
 public:
  explicit TEditButtonsBoxVd(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  void BeginLayout() { ++FLayoutCount; }
  void EndLayout();
  void LayoutChanged() { UpdateEditButtonControlList(); }
  void UpdateEditButtonControlList();
  void UpdateEditButtonControlsState();

  int ButtonsCount() const { return static_cast<int>(FBtnCtlList.size()); }
  void SetButtonsCount(int Value);
  const TEditButtonControlList& BtnCtlList() const { return FBtnCtlList; }
  TEditButtonControlLineRec& Line(int Index) { return FBtnCtlList[static_cast<std::size_t>(Index)]; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value) { FFlat = Value; }
  int ButtonsWidth() const { return FButtonsWidth; }
  int ButtonHeight() const { return FButtonHeight; }
  int MaxButtonHeight() const { return FMaxButtonHeight; }
  void SetMaxButtonHeight(int Value) { FMaxButtonHeight = Value; }
  bool BorderActive() const { return FBorderActive; }
  void SetBorderActive(bool Value);
  // Forgets the lines' buttons, so that nothing freed before the box is touched.
  void ForgetEditButtons();

  void SetOnDown(TButtonDownEventVd Value) { FOnDown = std::move(Value); }
  void SetOnClick(rtl::TNotifyEvent Value) { FOnClick = std::move(Value); }
  void SetOnMouseMove(ui::TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  void SetOnMouseUp(ui::TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  void SetOnCreateEditButtonControl(TCreateEditButtonControlEvent Value) {
    FOnCreateEditButtonControl = std::move(Value);
  }

  // Sizes a line's control from its button's settings and lowers MinHeight to the
  // button's height; a line without a separator (ButtonLine nullptr) is allowed.
  static void UpdateButtonLine(TEditButtonControlLineRec& Line, bool Flat, int& MinHeight, int MaxHeight);

 private:
  int FLayoutCount = 0;
  TEditButtonControlList FBtnCtlList;
  TButtonDownEventVd FOnDown;
  rtl::TNotifyEvent FOnClick;
  ui::TMouseMoveEvent FOnMouseMove;
  ui::TMouseEvent FOnMouseUp;
  bool FFlat = false;
  int FButtonsWidth = 0;
  int FButtonHeight = 0;
  int FMaxButtonHeight = 0;
  bool FBorderActive = false;
  TCreateEditButtonControlEvent FOnCreateEditButtonControl;
};

}  // namespace vd
