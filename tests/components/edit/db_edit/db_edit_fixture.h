#pragma once
// The fixture of the data-aware edit tests: a shown form, the one-row table, and an edit
// that writes down the overridable steps it takes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "tests/components/edit/edit_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd::testing {

class TProbeEdit : public TCustomDBEditVd {
 public:
  using TCustomDBEditVd::TCustomDBEditVd;
  using TCustomDBEditVd::FNoClickCloseUp;
  using TCustomDBEditVd::SetDroppedDownState;
  std::vector<std::string>* Log = nullptr;
  int DataChanges = 0;
  // A drop-down the default down action opens, as the date and list editors do.
  bool OpensDropDown = false;
  // Shown from the right, as on a middle-east system.
  bool RightToLeft = false;

  bool UseRightToLeftAlignment() const override { return RightToLeft; }
  using TCustomDBEditVd::IsTextStored;
  using TCustomDBEditVd::PaintWindow;

  void ValidateEdit() override {
    Note("ValidateEdit");
    TCustomDBEditVd::ValidateEdit();
  }
  void CloseUp(bool Accept) override {
    Note(Accept ? "CloseUp(true)" : "CloseUp(false)");
    ResetDroppedDownState();
  }

 protected:
  void DataChanged() override {
    ++DataChanges;
    TCustomDBEditVd::DataChanged();
  }
  void SetFocused(bool Value) override {
    if (!Value) Note("SetFocused(false)");
    TCustomDBEditVd::SetFocused(Value);
  }
  void EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool TopButton,
                                   bool& AutoRepeat, bool& Handled) override {
    if (!OpensDropDown) {
      TCustomDBEditVd::EditButtonDefaultDownAction(Button, Control, TopButton, AutoRepeat, Handled);
      return;
    }
    Handled = true;
    // Pressed again while open, it stays open: the click decides.
    if (DroppedDown()) return;
    Note("DropDown");
    SetDroppedDownState(Button, Control);
  }

 private:
  void Note(const char* What) {
    if (Log != nullptr) Log->push_back(What);
  }
};

class DBEditTest : public TStdTest, public TTableFixture {
 protected:
  TProbeEdit* MakeEdit(int Left = 10, int Top = 40, int Width = 121, int Height = 21) {
    auto* edit = Make<TProbeEdit>(Left, Top, Width, Height);
    edit->Log = &Events;
    return edit;
  }
  TProbeEdit* MakeBound(const char16_t* FieldName) {
    TProbeEdit* edit = MakeEdit();
    edit->SetDataSource(Source.get());
    edit->SetDataField(FieldName);
    return edit;
  }
  // Another focusable control to leave the edit for.
  TBox* Other() {
    if (FOther == nullptr) FOther = AddBox(Form, 300);
    return FOther;
  }
  ~DBEditTest() override {
    // The controls go before the table they may be bound to.
    rtl::Free(Form);
    Form = nullptr;
  }

 private:
  TBox* FOther = nullptr;
};

}  // namespace vd::testing
