#pragma once
// A borderless stay-on-top window shown without taking the activation from the window the
// user works in: the base of the grids' drag windows and of the data-aware controls'
// list popups.

#include "platform/ui/forms.h"

namespace vd {

class TPopupInactiveFormVd : public ui::TForm {
  RTL_CLASS(TPopupInactiveFormVd, ui::TForm)
 public:
  explicit TPopupInactiveFormVd(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  void Construct() override;
  ui::TRect GetClientRect() override;

  // Shows at the form's place without activating it.
  void Show();
  bool Visible() const { return ui::TForm::Visible(); }
  void SetVisible(bool Value);

  bool DropShadow() const { return FDropShadow; }
  void SetDropShadow(bool Value) { FDropShadow = Value; }
  ui::TWinControl* MasterActionsControl() const { return FMasterActionsControl; }
  void SetMasterActionsControl(ui::TWinControl* Value);
  ui::TWinControl* MasterFocusControl() const { return FMasterFocusControl; }
  void SetMasterFocusControl(ui::TWinControl* Value);
  int BorderWidth() const { return BorderStyle() != ui::bsNone ? 2 : 0; }

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void WndProc(ui::TMessage& Message) override;
  void Dispatch(ui::TMessage& Message) override;
  // The form is about to show or hide (CM_SHOWINGCHANGED), before the window changes.
  virtual void ShowingChanging();
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void Paint() override;

 private:
  void CMShowingChanged(ui::TMessage& Message);

  bool FDropShadow = true;
  ui::TWinControl* FMasterActionsControl = nullptr;
  ui::TWinControl* FMasterFocusControl = nullptr;
};

}  // namespace vd
