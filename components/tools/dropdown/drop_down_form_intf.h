#pragma once
// What an edit control needs of a drop-down form: the interface it shows the form through,
// the per-opening parameters it hands over, and the procedure the form calls on closing.

#include "components/base/dyn_vars.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/persistent.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"

namespace vd {

class TEditButtonVd;

// One per opening, freed by the close callback together with the opening's variables.
class TDropDownFormSysParams : public rtl::TPersistent {
  RTL_CLASS(TDropDownFormSysParams, rtl::TPersistent)
 public:
  TDropDownFormSysParams() = default;
  // Whether the form was made for this opening and goes when it closes.
  bool FreeFormOnClose() const { return FFreeFormOnClose; }
  void SetFreeFormOnClose(bool Value) { FFreeFormOnClose = Value; }

 private:
  bool FFreeFormOnClose = false;
};

class TEditControlDropDownFormSysParams : public TDropDownFormSysParams {
  RTL_CLASS(TEditControlDropDownFormSysParams, TDropDownFormSysParams)
 public:
  TEditControlDropDownFormSysParams() = default;
  ui::TControl* FEditControl = nullptr;
  TEditButtonVd* FEditButton = nullptr;
  rtl::TObject* FEditButtonObj = nullptr;
};

using TDropDownFormCallbackProcVd = rtl::Event<void(ui::TCustomForm* DropDownForm, bool Accept, TDynVarsVd* DynParams,
                                                    TDropDownFormSysParams* SysParams)>;

// {A665F4AE-003C-465E-95E9-B1061E9EAEF4}
constexpr rtl::TGUID IID_IDropDownFormVd{
    0xA665F4AE, 0x003C, 0x465E, {0x95, 0xE9, 0xB1, 0x06, 0x1E, 0x9E, 0xAE, 0xF4}};

// Forms are owned by their owners, so implementations count no references.
class IDropDownFormVd : public virtual rtl::IInterface {
 public:
  // Shown under RelativePosControl, with its own message loop until it closes.
  virtual bool Execute(ui::TControl* RelativePosControl, ui::TControl* DownStateControl, TDropDownAlign Align,
                       TDynVarsVd* DynParams) = 0;
  virtual bool ReadOnly() = 0;
  // Shown under a screen rectangle; CallbackProc is called when the form closes.
  virtual void ExecuteNomodal(const gfx::TRect& RelativePosRect, ui::TControl* DownStateControl, TDropDownAlign Align,
                              TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams,
                              TDropDownFormCallbackProcVd CallbackProc) = 0;
  virtual void Close() = 0;
  virtual void SetReadOnly(bool Value) = 0;

 protected:
  ~IDropDownFormVd() = default;
};

}  // namespace vd
