#pragma once
// The drop-down settings an edit button keeps for the form it opens: which form, where it
// sits against the control, what it is handed and what it gives back; and the opening
// itself: the form shown under the control, the values packed for it, and on its close
// the values written back and the control told.

#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/published.h"
#include "platform/ui/forms.h"

namespace vd {

class TEditButtonVd;
class TEditButtonControlVd;
class TDynVarsVd;
class TDropDownFormSysParams;

enum TDropDownAlign { daLeft, daRight, daCenter };
RTL_ENUM_INFO(TDropDownAlign, daLeft, daRight, daCenter)

enum TDropDownPassParamsVd { pspByFieldNamesVd, pspFieldValueVd, pspRecordValuesVd, pspCustomValuesVd };
RTL_ENUM_INFO(TDropDownPassParamsVd, pspByFieldNamesVd, pspFieldValueVd, pspRecordValuesVd, pspCustomValuesVd)

using TCheckDataIsReadOnlyEventVd = rtl::Event<void(bool& ReadOnly)>;
using TEditControlShowDropDownFormEventVd = rtl::Event<void(
    ui::TControl* EditControl, TEditButtonVd* Button, ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams)>;
using TEditControlCloseDropDownFormEventVd = rtl::Event<void(
    ui::TControl* EditControl, TEditButtonVd* Button, bool Accept, ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams)>;
using TGetDropDownFormEventVd = rtl::Event<void(ui::TCustomForm*& DropDownForm, bool& FreeFormOnClose)>;
using TGetVarValueProcVd = rtl::Event<void(rtl::Variant& VarValue)>;
using TSetVarValueProcVd = rtl::Event<void(const rtl::Variant& VarValue)>;

class TDropDownFormCallParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDropDownFormCallParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(TDropDownFormCallParamsVd, rtl::TPersistent, RTL_PROP(Align).Default(daCenter),
                RTL_PROP(AssignBackFieldNames), RTL_PROP(DropDownForm), RTL_PROP(DropDownFormClassName),
                RTL_PROP(FormHeight).Default(-1), RTL_PROP(FormWidth).Default(-1), RTL_PROP(PassFieldNames),
                RTL_PROP(PassParams).Default(pspFieldValueVd), RTL_PROP(SaveFormSize).Default(true))
 public:
  TDropDownFormCallParamsVd() = default;

  TDropDownAlign Align() const { return FAlign; }
  void SetAlign(TDropDownAlign Value) { FAlign = Value; }
  const rtl::String& AssignBackFieldNames() const { return FAssignBackFieldNames; }
  void SetAssignBackFieldNames(const rtl::String& Value) { FAssignBackFieldNames = Value; }
  ui::TCustomForm* DropDownForm() const { return FDropDownForm; }
  void SetDropDownForm(ui::TCustomForm* Value);
  const rtl::String& DropDownFormClassName() const { return FDropDownFormClassName; }
  void SetDropDownFormClassName(const rtl::String& Value);
  rtl::Integer FormHeight() const { return FFormHeight; }
  void SetFormHeight(rtl::Integer Value) { FFormHeight = Value; }
  rtl::Integer FormWidth() const { return FFormWidth; }
  void SetFormWidth(rtl::Integer Value) { FFormWidth = Value; }
  const rtl::String& PassFieldNames() const { return FPassFieldNames; }
  void SetPassFieldNames(const rtl::String& Value) { FPassFieldNames = Value; }
  TDropDownPassParamsVd PassParams() const { return FPassParams; }
  void SetPassParams(TDropDownPassParamsVd Value) { FPassParams = Value; }
  bool SaveFormSize() const { return FSaveFormSize; }
  void SetSaveFormSize(bool Value) { FSaveFormSize = Value; }

  rtl::Integer OldFormWidth() const { return FOldFormWidth; }
  void SetOldFormWidth(rtl::Integer Value) { FOldFormWidth = Value; }
  rtl::Integer OldFormHeight() const { return FOldFormHeight; }
  void SetOldFormHeight(rtl::Integer Value) { FOldFormHeight = Value; }
  const rtl::TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(rtl::TNotifyEvent Value) { FOnChanged = std::move(Value); }
  const TCheckDataIsReadOnlyEventVd& OnCheckDataIsReadOnly() const { return FOnCheckDataIsReadOnly; }
  void SetOnCheckDataIsReadOnly(TCheckDataIsReadOnlyEventVd Value) { FOnCheckDataIsReadOnly = std::move(Value); }

  // Filled by the edit control or grid before each opening; never stored.
  db::TDataLink* FDataLink = nullptr;
  TEditButtonVd* FEditButton = nullptr;
  TEditButtonControlVd* FEditButtonControl = nullptr;
  ui::TWinControl* FEditControl = nullptr;
  gfx::TRect FEditControlScreenRect{};
  db::TField* FField = nullptr;
  TEditControlCloseDropDownFormEventVd FOnCloseDropDownFormProc;
  TGetDropDownFormEventVd FOnGetActualDropDownFormProc;
  TGetVarValueProcVd FOnGetVarValueProc;
  TEditControlShowDropDownFormEventVd FOnOpenDropDownFormProc;
  TSetVarValueProcVd FOnSetVarValueProc;

  virtual ui::TWinControl* GetEditControl() { return FEditControl; }
  virtual TEditButtonVd* GetEditButton() { return FEditButton; }
  virtual TEditButtonControlVd* GetEditButtonControl() { return FEditButtonControl; }
  // The form to show: the one the edit control's callback picks, else the fixed instance,
  // else the registered class's shared instance or a new one (then FreeFormOnClose).
  // An unregistered class name raises "Class '<name>' is not registered".
  virtual ui::TCustomForm* GetActualDropDownForm(bool& FreeFormOnClose);
  virtual TEditControlShowDropDownFormEventVd GetOnOpenDropDownFormProc() { return FOnOpenDropDownFormProc; }
  virtual TEditControlCloseDropDownFormEventVd GetOnCloseDropDownFormProc() { return FOnCloseDropDownFormProc; }
  virtual TSetVarValueProcVd GetOnSetVarValueProc() { return FOnSetVarValueProc; }
  virtual TGetVarValueProcVd GetOnGetVarValueProc() { return FOnGetVarValueProc; }
  virtual db::TDataLink* GetDataLink() { return FDataLink; }
  virtual db::TField* GetField() { return FField; }
  // Null offered to the edit control's value callback; unassigned without one.
  virtual rtl::Variant GetVarValue();
  virtual bool CheckDataIsReadOnly();
  virtual gfx::TRect GetEditControlScreenRect();
  virtual TDropDownFormSysParams* CreateSysParams();
  virtual void DropDownFormClosed(bool Accept, ui::TCustomForm* Form, TDynVarsVd* DynParams,
                                  TDropDownFormSysParams* SysParams);
  virtual void PrepareDropDownForm(ui::TCustomForm* Form, TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams);
  virtual void Changed();
  // Called by the form when it closes; frees DynParams and SysParams whatever happens.
  virtual void DropDownFormCallbackProc(ui::TCustomForm* Form, bool Accept, TDynVarsVd* DynParams,
                                        TDropDownFormSysParams* SysParams);
  virtual void FillPassParams(TDynVarsVd* DynParams);
  virtual void AssignBackParams(TDynVarsVd* DynParams);
  virtual void DoOpenDropDownForm(ui::TCustomForm*& Form, TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams);
  virtual void FillSysParams(TDropDownFormSysParams* SysParams);
  virtual void SetVarValue(const rtl::Variant& Value);
  // Shows the form for the edit control; Handled becomes true when one was shown and is
  // left alone otherwise.
  virtual void CheckShowDropDownForm(bool& Handled);

 private:
  TDropDownAlign FAlign = daCenter;
  rtl::String FAssignBackFieldNames;
  ui::TCustomForm* FDropDownForm = nullptr;
  rtl::String FDropDownFormClassName;
  rtl::Integer FFormHeight = -1;
  rtl::Integer FFormWidth = -1;
  rtl::Integer FOldFormHeight = 0;
  rtl::Integer FOldFormWidth = 0;
  rtl::String FPassFieldNames;
  TDropDownPassParamsVd FPassParams = pspFieldValueVd;
  bool FSaveFormSize = true;
  rtl::TNotifyEvent FOnChanged;
  TCheckDataIsReadOnlyEventVd FOnCheckDataIsReadOnly;
};

}  // namespace vd
