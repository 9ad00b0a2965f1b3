// A form found through the drop-down interface, and the parameters an opening hands it.

#include "components/tools/dropdown/drop_down_form_intf.h"

#include <gtest/gtest.h>

#include "platform/win/headless/headless.h"

namespace {

using namespace vd;

// Checks that a form can be found through its drop-down interface and that an opening passes the
// caller's own objects to the callback. The probe implements the interface by plain inheritance,
// and its ExecuteNomodal calls back at once without showing a window. A plain form serves as the
// case where the lookup must fail.
class TProbeDropDownForm : public ui::TForm, public IDropDownFormVd {
 public:
  explicit TProbeDropDownForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  rtl::HRESULT QueryInterface(const rtl::TGUID&, void** Obj) override {
    *Obj = nullptr;
    // Refuses every GUID, so a lookup that succeeds in the test cannot have come through this
    // call.
    return rtl::E_NOINTERFACE;
  }
  // The constant -1 means that no references are counted; the form lives as long as its rtl::Owned
  // holds it.
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  bool Execute(ui::TControl*, ui::TControl*, TDropDownAlign, TDynVarsVd*) override { return false; }
  bool ReadOnly() override { return FReadOnly; }
  void ExecuteNomodal(const gfx::TRect&, ui::TControl*, TDropDownAlign, TDynVarsVd* DynParams,
                      TDropDownFormSysParams* SysParams, TDropDownFormCallbackProcVd CallbackProc) override {
    // Runs before ExecuteNomodal returns, so the test can read what the lambda captured right
    // after the call.
    CallbackProc(this, true, DynParams, SysParams);
  }
  void Close() override {}
  void SetReadOnly(bool Value) override { FReadOnly = Value; }
  bool FReadOnly = false;
};

TEST(DropDownFormIntf, AFormIsFoundThroughTheInterfaceAndCallsBackWithTheOpeningsObjects) {
  win::headless::THeadless H;
  rtl::Owned<ui::TCustomForm> form(rtl::Create<TProbeDropDownForm>(nullptr));
  rtl::Owned<ui::TCustomForm> plain(rtl::Create<ui::TForm>(nullptr));
  IDropDownFormVd* intf = nullptr;
  EXPECT_FALSE(rtl::Supports(plain.get(), intf));
  ASSERT_TRUE(rtl::Supports(form.get(), intf));

  rtl::Owned<TDynVarsVd> vars(rtl::Create<TDynVarsVd>(nullptr));
  rtl::Owned<TEditControlDropDownFormSysParams> sys(rtl::Create<TEditControlDropDownFormSysParams>());
  sys->SetFreeFormOnClose(true);
  TDropDownFormSysParams* heard = nullptr;
  ui::TCustomForm* sender = nullptr;
  intf->ExecuteNomodal(gfx::TRect(), nullptr, daLeft, vars.get(), sys.get(),
                       [&](ui::TCustomForm* Form, bool, TDynVarsVd*, TDropDownFormSysParams* SysParams) {
                         sender = Form;
                         heard = SysParams;
                       });
  EXPECT_EQ(sender, form.get());
  // The callback's parameter has the base type, so the cast shows that the derived object itself
  // came through.
  ASSERT_NE(dynamic_cast<TEditControlDropDownFormSysParams*>(heard), nullptr);
  EXPECT_TRUE(heard->FreeFormOnClose());
}

}  // namespace
