#pragma once
// The drop-down window of the date-time edit controls: one calendar picker in a drop-down
// form, sized to the picker, reporting once per opening whether the user confirmed. The
// edit controls reach it only through IPopupDateTimePickerVd.

#include "components/calendar/calendar_picker.h"
#include "components/tools/editors/calculator_popup.h"
#include "components/tools/dropdown/drop_down_form.h"

namespace vd {

// {07821174-A309-4F9E-8F10-AA3F5818F167}
constexpr rtl::TGUID IID_IPopupDateTimePickerVd{
    0x07821174, 0xA309, 0x4F9E, {0x8F, 0x10, 0xAA, 0x3F, 0x58, 0x18, 0xF1, 0x67}};

// Forms are owned by their owners, so implementations count no references.
class IPopupDateTimePickerVd : public virtual rtl::IInterface {
 public:
  virtual rtl::TDateTime GetDateTime() = 0;
  virtual TCalendarDateTimeUnitsVd GetTimeUnits() = 0;
  // Two queries nobody asks; they keep their places in the interface and answer true.
  virtual bool Query3() = 0;
  virtual bool Query4() = 0;
  virtual void CancelPopup() = 0;
  virtual void SetTimeUnits(TCalendarDateTimeUnitsVd Value) = 0;
  // The picker takes Font and derives its calendar font from it, then fits its size.
  virtual void SetPickerFont(gfx::TFont* Font) = 0;
  // Shows the form at Pos and returns at once; CloseCallback hears how the opening ended.
  virtual void ShowPopupAt(gfx::TPoint Pos, TCloseWinCallbackProcVd CloseCallback, rtl::TDateTime ADateTime) = 0;
  virtual void UpdateSize() = 0;

 protected:
  ~IPopupDateTimePickerVd() = default;
};

class TPopupDateTimeCalendarFormVd : public TCustomDropDownFormVd, public IPopupDateTimePickerVd {
  RTL_CLASS(TPopupDateTimeCalendarFormVd, TCustomDropDownFormVd)
 public:
  // Built without a form resource.
  explicit TPopupDateTimeCalendarFormVd(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner, 0) {}
  void Construct() override;
  void Destroy() override;
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;

  TDateTimeCalendarPickerVd* Calendar = nullptr;

  rtl::TDateTime DateTime() const { return Calendar->DateTime(); }
  void SetDateTime(rtl::TDateTime Value) { Calendar->SetDateTime(Value); }
  TCalendarDateTimeUnitsVd TimeUnits() const { return Calendar->TimeUnits(); }

  // IPopupDateTimePickerVd
  rtl::TDateTime GetDateTime() override { return Calendar->DateTime(); }
  TCalendarDateTimeUnitsVd GetTimeUnits() override { return Calendar->TimeUnits(); }
  bool Query3() override { return true; }
  bool Query4() override { return true; }
  void CancelPopup() override;
  void SetTimeUnits(TCalendarDateTimeUnitsVd Value) override { Calendar->SetTimeUnits(Value); }
  void SetPickerFont(gfx::TFont* Font) override;
  void ShowPopupAt(gfx::TPoint Pos, TCloseWinCallbackProcVd CloseCallback, rtl::TDateTime ADateTime) override;
  void UpdateSize() override;

 protected:
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;

 private:
  void CalendarDateTimeSelected(rtl::TObject* Sender);
  void PopupClosed(ui::TCustomForm* DropDownForm, bool Accept, TDynVarsVd* DynParams,
                   TDropDownFormSysParams* SysParams);

  TCloseWinCallbackProcVd FCloseCallback;
};

}  // namespace vd
