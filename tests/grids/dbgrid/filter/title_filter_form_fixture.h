#pragma once
// A double of the form a title's filter button drops down, which keeps each opening until the
// test closes it, and a grid whose columns list the values 0 to 3 as the dataset would.

#include <utility>
#include <vector>

#include "components/base/dyn_vars.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/title_filter_form.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/forms.h"

namespace vd_test {

// Shows nothing: it keeps each opening until the test closes it.
class TFilterFormDouble : public ui::TForm, public virtual vd::IDropDownFormVd, public vd::IGridFilterDropDownFormVd {
 public:
  explicit TFilterFormDouble(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  bool Execute(ui::TControl*, ui::TControl*, vd::TDropDownAlign, vd::TDynVarsVd*) override { return false; }
  bool ReadOnly() override { return false; }
  void ExecuteNomodal(const gfx::TRect& Rect, ui::TControl*, vd::TDropDownAlign, vd::TDynVarsVd* DynParams,
                      vd::TDropDownFormSysParams* SysParams, vd::TDropDownFormCallbackProcVd CallbackProc) override {
    ++Shown;
    ShownAt = Rect;
    ChecksWhenShown = FChecks;
    FDynParams = DynParams;
    FSysParams = SysParams;
    FCallback = std::move(CallbackProc);
  }
  // Closing from outside is a close without accepting.
  void Close() override {
    if (FCallback) Finish(false);
  }
  void SetReadOnly(bool) override {}

  ui::TCustomForm* Form() override { return this; }
  void SetColumn(vd::TColumnVd* Column) override { FColumn = Column; }
  rtl::TStrings* BaseList() override { return FList.get(); }
  std::vector<bool>& ListValuesCheckingState() override { return FChecks; }
  void InitDataForBaseList() override { FChecks.assign(static_cast<size_t>(FList->Count()), false); }

  void Finish(bool Accept) {
    vd::TDropDownFormCallbackProcVd callback = std::move(FCallback);
    FCallback = nullptr;
    callback(this, Accept, std::exchange(FDynParams, nullptr), std::exchange(FSysParams, nullptr));
  }
  void Check(const rtl::String& Value) { FChecks[static_cast<size_t>(FList->IndexOf(Value))] = true; }

  int Shown = 0;
  gfx::TRect ShownAt;
  std::vector<bool> ChecksWhenShown;
  vd::TColumnVd* FColumn = nullptr;
  vd::TDynVarsVd* FDynParams = nullptr;
  vd::TDropDownFormSysParams* FSysParams = nullptr;

 private:
  rtl::Owned<rtl::TStringList> FList{rtl::Create<rtl::TStringList>()};
  std::vector<bool> FChecks;
  vd::TDropDownFormCallbackProcVd FCallback;
};

// The values of the column as the dataset's feature object would list them.
class TFormGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TFormGridVd, vd::TCustomDBGridVd)
 public:
  explicit TFormGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void DefaultFillSTFilterListValues(vd::TColumnVd* Column, rtl::TStrings* Items) override {
    vd::TCustomDBGridVd::DefaultFillSTFilterListValues(Column, Items);
    for (const char16_t* value : {u"0", u"1", u"2", u"3"}) Items->Add(value);
  }
};

inline TFilterFormDouble* TheDouble = nullptr;
inline vd::IGridFilterDropDownFormVd* GetDouble() { return TheDouble; }

}  // namespace vd_test
