/*
 * Holds the drop-down settings in two groups: published properties that go to the form file, and
 * public fields and unpublished properties that serve a single opening. Changing the form or its
 * class name calls Changed, which fires OnChanged; the other setters just store their value. The
 * defaults in the published list repeat the member initialisers, and the two must stay in step for
 * streaming to restore what was saved.
 */
#pragma once
// The drop-down settings an edit button keeps for the form it opens: which form, where it
// sits against the control, what it is handed and what it gives back. The showing and the
// write-back come with the drop-down forms; this is what a form file stores of a button.

#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/published.h"
#include "platform/ui/forms.h"

namespace vd {

// Declared only, as this header needs nothing but pointers to them.
class TEditButtonVd;
class TEditButtonControlVd;

enum TDropDownAlign { daLeft, daRight, daCenter };
// Gives the streaming the names of the values, so the list must match the enum in names and order.
RTL_ENUM_INFO(TDropDownAlign, daLeft, daRight, daCenter)

enum TDropDownPassParamsVd { pspByFieldNamesVd, pspFieldValueVd, pspRecordValuesVd, pspCustomValuesVd };
RTL_ENUM_INFO(TDropDownPassParamsVd, pspByFieldNamesVd, pspFieldValueVd, pspRecordValuesVd, pspCustomValuesVd)

using TCheckDataIsReadOnlyEventVd = rtl::Event<void(bool& ReadOnly)>;

// A persistent object rather than a component, so that it can be stored as part of the button that
// holds it.
class TDropDownFormCallParamsVd : public rtl::TPersistent {
  RTL_CLASS(TDropDownFormCallParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(TDropDownFormCallParamsVd, rtl::TPersistent, RTL_PROP(Align).Default(daCenter),
                RTL_PROP(AssignBackFieldNames), RTL_PROP(DropDownForm), RTL_PROP(DropDownFormClassName),
                RTL_PROP(FormHeight).Default(-1), RTL_PROP(FormWidth).Default(-1), RTL_PROP(PassFieldNames),
                RTL_PROP(PassParams).Default(pspFieldValueVd), RTL_PROP(SaveFormSize).Default(true))
 public:
  TDropDownFormCallParamsVd() = default;

  TDropDownAlign Align() const { return FAlign; }
  // Does not call Changed, so a listener hears nothing of a new alignment.
  void SetAlign(TDropDownAlign Value) { FAlign = Value; }
  const rtl::String& AssignBackFieldNames() const { return FAssignBackFieldNames; }
  void SetAssignBackFieldNames(const rtl::String& Value) { FAssignBackFieldNames = Value; }
  ui::TCustomForm* DropDownForm() const { return FDropDownForm; }
  // Accepts null, which clears the form. The pointer is stored without taking ownership.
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

  // The old sizes are not published, so they never reach the form file.
  rtl::Integer OldFormWidth() const { return FOldFormWidth; }
  void SetOldFormWidth(rtl::Integer Value) { FOldFormWidth = Value; }
  rtl::Integer OldFormHeight() const { return FOldFormHeight; }
  void SetOldFormHeight(rtl::Integer Value) { FOldFormHeight = Value; }
  const rtl::TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(rtl::TNotifyEvent Value) { FOnChanged = std::move(Value); }
  // The handler receives the answer by reference and may change it.
  const TCheckDataIsReadOnlyEventVd& OnCheckDataIsReadOnly() const { return FOnCheckDataIsReadOnly; }
  void SetOnCheckDataIsReadOnly(TCheckDataIsReadOnlyEventVd Value) { FOnCheckDataIsReadOnly = std::move(Value); }

  // Filled by the edit control or grid before each opening; never stored.
  db::TDataLink* FDataLink = nullptr;
  TEditButtonVd* FEditButton = nullptr;
  TEditButtonControlVd* FEditButtonControl = nullptr;
  ui::TWinControl* FEditControl = nullptr;
  // In screen coordinates, unlike a control's own bounds, which are relative to its parent.
  gfx::TRect FEditControlScreenRect{};
  db::TField* FField = nullptr;

 protected:
  // Virtual, so a descendant can react to a change; an override that does not call this one
  // silences OnChanged.
  virtual void Changed();

 private:
  TDropDownAlign FAlign = daCenter;
  rtl::String FAssignBackFieldNames;
  ui::TCustomForm* FDropDownForm = nullptr;
  rtl::String FDropDownFormClassName;
  // Minus one stands for no size set and equals the published default, so an untouched height or
  // width is not written to the form file.
  rtl::Integer FFormHeight = -1;
  rtl::Integer FFormWidth = -1;
  rtl::Integer FOldFormHeight = 0;
  rtl::Integer FOldFormWidth = 0;
  rtl::String FPassFieldNames;
  // Must equal the default in the published list: streaming leaves out a value equal to that
  // default, and loading then relies on this initialiser.
  TDropDownPassParamsVd FPassParams = pspFieldValueVd;
  bool FSaveFormSize = true;
  rtl::TNotifyEvent FOnChanged;
  TCheckDataIsReadOnlyEventVd FOnCheckDataIsReadOnly;
};

}  // namespace vd
