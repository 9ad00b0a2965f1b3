#pragma once
// The drop-down form parameters of a bar's edit button or cell button: the value goes to
// the form through the in-place editor when one is open, else through the bar; a cell
// button stays pressed while its form is open, and the form is told which bar, button,
// editor rectangle and in-cell place box it was opened from.

#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "platform/gfx/types.h"

namespace vd {

class TAxisBarVd;
class TAxisBarEditButtonVd;
class TInCellPlaceBoxVd;

class TAxisGridDropDownFormSysParams : public TDropDownFormSysParams {
  RTL_CLASS(TAxisGridDropDownFormSysParams, TDropDownFormSysParams)
 public:
  TAxisGridDropDownFormSysParams() = default;
  TAxisBarVd* FAxisBar = nullptr;
  TAxisBarEditButtonVd* FEditButton = nullptr;
  gfx::TRect FEditorScreenRect{};
  // Not filled by the parameters; the in-place editor sets it.
  gfx::TRect FEditorRect{};
  TInCellPlaceBoxVd* FPlaceBox = nullptr;
};

class TAxisBarDropDownFormCallParamsVd : public TDropDownFormCallParamsVd {
  RTL_CLASS(TAxisBarDropDownFormCallParamsVd, TDropDownFormCallParamsVd)
 public:
  explicit TAxisBarDropDownFormCallParamsVd(TAxisBarEditButtonVd* AEditButton) : FEditButton(AEditButton) {}

  TAxisBarEditButtonVd* EditButton() const { return FEditButton; }
  // The in-cell place box the form opens from; nullptr for an editor's button.
  TInCellPlaceBoxVd* FPlaceBox = nullptr;

  TEditButtonVd* GetEditButton() override;
  rtl::Variant GetVarValue() override;
  void SetVarValue(const rtl::Variant& Value) override;
  TDropDownFormSysParams* CreateSysParams() override;
  void FillSysParams(TDropDownFormSysParams* SysParams) override;
  void PrepareDropDownForm(ui::TCustomForm* Form, TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams) override;
  void DoOpenDropDownForm(ui::TCustomForm*& Form, TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams) override;
  void DropDownFormClosed(bool Accept, ui::TCustomForm* Form, TDynVarsVd* DynParams,
                          TDropDownFormSysParams* SysParams) override;

 private:
  TAxisBarVd* AxisBar() const;

  TAxisBarEditButtonVd* FEditButton;
};

}  // namespace vd
