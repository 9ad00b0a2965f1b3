#pragma once
// The fixture of the control core tests: a fresh headless window system, an owner that
// frees the test's controls before the window system goes, a top-level host control with
// no form (a popup window of its own), and small controls that record what they hear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/ui/app_fixture.h"

namespace control_test {

// A top-level control without a form: its own popup window, shown at once.
class THost : public ui::TCustomControl {
 public:
  explicit THost(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override {
    ui::TCustomControl::Construct();
    SetControlStyle(ControlStyle() + ui::TControlStyle{ui::csAcceptsControls});
  }
  void Open() {
    HandleNeeded();
    UpdateControlState();
  }
  std::vector<std::string> Events;

 protected:
  void CreateParams(ui::TCreateParams& Params) override {
    ui::TCustomControl::CreateParams(Params);
    Params.Style = (Params.Style & ~win::WS_CHILD) | win::WS_POPUP;
    Params.WndParent = 0;
  }
  void Dispatch(ui::TMessage& Message) override {
    // Like a form, the host uses up every dialog key.
    if (Message.Msg == win::CM_DIALOGKEY) {
      Events.push_back("dialog key " + std::to_string(Message.WParam));
      Message.Result = 1;
      return;
    }
    if (Message.Msg == win::CM_DIALOGCHAR) Events.push_back("dialog char " + std::to_string(Message.WParam));
    ui::TCustomControl::Dispatch(Message);
  }
};

// A windowed child that can take the focus and records its enter/exit and keys.
class TBox : public ::TBox {
 public:
  explicit TBox(rtl::TComponent* AOwner) : ::TBox(AOwner) {}
  // What WM_GETDLGCODE answers.
  win::LRESULT DlgCode = 0;
  std::vector<std::string>* Log = nullptr;

 protected:
  void Dispatch(ui::TMessage& Message) override {
    if (Message.Msg == win::WM_GETDLGCODE) {
      Message.Result = DlgCode;
      return;
    }
    if (Log != nullptr) {
      if (Message.Msg == win::CM_ENTER) Log->push_back(rtl::StringToUtf8(Name()) + " enter");
      if (Message.Msg == win::CM_EXIT) Log->push_back(rtl::StringToUtf8(Name()) + " exit");
      if (Message.Msg == win::CM_CHILDKEY) Log->push_back(rtl::StringToUtf8(Name()) + " child key");
    }
    ::TBox::Dispatch(Message);
  }
};

// A graphic child.
class TSpot : public ui::TGraphicControl {
 public:
  explicit TSpot(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {}
  int Paints = 0;
  gfx::TColor Fill = gfx::clRed;

 protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

class TControlTest : public ::testing::Test {
 protected:
  TControlTest() : Owner(rtl::Create<rtl::TComponent>(nullptr)) {}
  ~TControlTest() override { rtl::Free(Owner); }

  THost* MakeHost(int Left = 100, int Top = 100, int Width = 300, int Height = 200) {
    auto* host = rtl::Create<THost>(Owner);
    host->SetBounds(Left, Top, Width, Height);
    host->Open();
    return host;
  }

  template <class T>
  T* Make(ui::TWinControl* Parent, int Left, int Top, int Width, int Height, const char16_t* Name = nullptr) {
    T* control = rtl::Create<T>(Owner);
    if (Name != nullptr) control->SetName(Name);
    control->SetBounds(Left, Top, Width, Height);
    control->SetParent(Parent);
    return control;
  }

  win::headless::THeadless H;
  rtl::TComponent* Owner;
};

}  // namespace control_test
