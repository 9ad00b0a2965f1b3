#pragma once

#include <utility>

#include "components/tools/dropdown/drop_down_form_intf.h"
#include "platform/ui/forms.h"

namespace vd_test {

// A drop-down form that shows nothing: it keeps its opening until told to finish it.
class TParamsStandInForm : public ui::TForm, public virtual vd::IDropDownFormVd {
 public:
  explicit TParamsStandInForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  bool Execute(ui::TControl*, ui::TControl*, vd::TDropDownAlign, vd::TDynVarsVd*) override { return false; }
  bool ReadOnly() override { return false; }
  void ExecuteNomodal(const gfx::TRect&, ui::TControl*, vd::TDropDownAlign, vd::TDynVarsVd* DynParams,
                      vd::TDropDownFormSysParams* SysParams, vd::TDropDownFormCallbackProcVd CallbackProc) override {
    FDynParams = DynParams;
    FSysParams = SysParams;
    FCallback = std::move(CallbackProc);
  }
  void Close() override {}
  void SetReadOnly(bool) override {}
  // The callback frees the opening's parameters; the form forgets them.
  void Finish(bool Accept) {
    vd::TDropDownFormCallbackProcVd callback = std::move(FCallback);
    vd::TDynVarsVd* dynParams = std::exchange(FDynParams, nullptr);
    vd::TDropDownFormSysParams* sysParams = std::exchange(FSysParams, nullptr);
    callback(this, Accept, dynParams, sysParams);
  }
  vd::TDropDownFormSysParams* SysParams() const { return FSysParams; }
  // What the opening passed; nullptr while the form is not open.
  vd::TDynVarsVd* DynParams() const { return FDynParams; }

 private:
  vd::TDynVarsVd* FDynParams = nullptr;
  vd::TDropDownFormSysParams* FSysParams = nullptr;
  vd::TDropDownFormCallbackProcVd FCallback;
};

}  // namespace vd_test
