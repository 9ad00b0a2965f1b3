#pragma once
// The multi-line text editor shared by the whole process: a modal dialog through the
// memo-edit hook, or a drop-down opened by an edit button that names its class.

#include "components/tools/dropdown/drop_down_form.h"
#include "components/tools/editors/memo_edit_form_hook.h"
#include "platform/rtl/units.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/extctrls.h"

namespace vd {

class TMemoEditWinVd : public TCustomDropDownFormVd {
 public:
  struct TClassOps : TCustomDropDownFormVd::TClassOps {
    TCustomDropDownFormVd* GetGlobalRef() const override;
  };
  RTL_CLASS_WITH_OPS(TMemoEditWinVd, TCustomDropDownFormVd, TClassOps)

 public:
  explicit TMemoEditWinVd(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // The shared instance, made on first use and owned by the application.
  static TMemoEditWinVd* GlobalRef();

  void CustomDropDownFormVdCreate(rtl::TObject* Sender);
  void CustomDropDownFormVdInitForm(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams);
  // Raises the collection's index error when the opening passed no variable.
  void CustomDropDownFormVdReturnParams(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams);
  void sbOkClick(rtl::TObject* Sender);
  void sbCancelClick(rtl::TObject* Sender);

  ui::TMemo* Memo1 = nullptr;
  ui::TPanel* Panel1 = nullptr;
  ui::TSpeedButton* sbOk = nullptr;
  ui::TSpeedButton* sbCancel = nullptr;
  ui::TBevel* Bevel1 = nullptr;

 private:
  void CreateChildren();
  void CloseWith(ui::TModalResult Result);
};

// Registers the editor's class (unless one of its name is there) and fills the hook.
void InitializeMemoEditFormsVd();
void FinalizeMemoEditFormsVd();
inline constexpr rtl::TUnit MemoEditFormsVdUnit{"MemoEditFormsVd", &InitializeMemoEditFormsVd,
                                                &FinalizeMemoEditFormsVd};

}  // namespace vd
