#pragma once

#include <utility>

#include "components/tools/drop_down_form_intf.h"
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
  void Finish(bool Accept) {
    vd::TDropDownFormCallbackProcVd callback = std::move(FCallback);
    callback(this, Accept, FDynParams, FSysParams);
  }
  vd::TDropDownFormSysParams* SysParams() const { return FSysParams; }

 private:
  vd::TDynVarsVd* FDynParams = nullptr;
  vd::TDropDownFormSysParams* FSysParams = nullptr;
  vd::TDropDownFormCallbackProcVd FCallback;
};

}  // namespace vd_test
