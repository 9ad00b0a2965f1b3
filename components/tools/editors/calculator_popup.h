#pragma once
// The drop-down form that hosts one calculator under a number edit control or a grid
// cell, and the interface the edit controls drive it through.

#include "components/tools/editors/calculator.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "platform/rtl/variant.h"

namespace vd {

using TCloseWinCallbackProcVd = rtl::Event<void(ui::TWinControl* Control, bool Accept)>;

// {697F81AD-0E0F-4A4A-A016-A713620660DE}
constexpr rtl::TGUID IID_IPopupCalculatorVd{
    0x697F81AD, 0x0E0F, 0x4A4A, {0xA0, 0x16, 0xA7, 0x13, 0x62, 0x06, 0x60, 0xDE}};

// Forms are owned by their owners, so implementations count no references.
class IPopupCalculatorVd : public virtual rtl::IInterface {
 public:
  virtual bool EnterCanClose() = 0;
  virtual bool Flat() = 0;
  virtual rtl::Variant Value() = 0;
  // Answers true: the popup is there to be shown.
  virtual bool Available() = 0;
  virtual void SetFlat(bool Value) = 0;
  virtual void SetValue(const rtl::Variant& Value) = 0;
  // The pixel line height of the edit control's font.
  virtual void SetTextHeight(const rtl::Variant& Value) = 0;
  // Opens with the top-left at (Pos.X, Pos.Y + 1), or ending at Pos.Y when it fits
  // better above; CloseCallback hears how it closed.
  virtual void Show(ui::TPoint Pos, TCloseWinCallbackProcVd CloseCallback) = 0;
  // Ends the opening without the close callback.
  virtual void Hide() = 0;

 protected:
  ~IPopupCalculatorVd() = default;
};

class TPopupCalculatorFormVd : public TCustomDropDownFormVd, public IPopupCalculatorVd {
  RTL_CLASS(TPopupCalculatorFormVd, TCustomDropDownFormVd)
 public:
  // Built without a form resource.
  explicit TPopupCalculatorFormVd(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner, 0) {}
  void Construct() override;
  void Destroy() override;
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;

  TCalculatorVd* Calculator() const { return FCalculator; }
  int CurFontHeight() const { return FCurFontHeight; }
  const TCloseWinCallbackProcVd& OnCloseCallback() const { return FCloseCallback; }
  void SetOnCloseCallback(TCloseWinCallbackProcVd Value) { FCloseCallback = std::move(Value); }

  // IPopupCalculatorVd
  bool EnterCanClose() override;
  bool Flat() override { return FCalculator->Flat(); }
  // An error variant (code -1) when the display shows no number.
  rtl::Variant Value() override;
  bool Available() override { return true; }
  void SetFlat(bool Value) override { FCalculator->SetFlat(Value); }
  // Clears the calculator first.
  void SetValue(const rtl::Variant& Value) override;
  void SetTextHeight(const rtl::Variant& Value) override;
  using TCustomDropDownFormVd::Show;
  void Show(ui::TPoint Pos, TCloseWinCallbackProcVd CloseCallback) override;
  void Hide() override;

  void UpdateSize() override;
  void DrawBorder(const gfx::TRect& Rect) override;
  // The form follows the calculator's size after every alignment.
  void AlignControls(ui::TControl* AControl, gfx::TRect& Rect) override;

 private:
  void CalculatorProcessKey(rtl::TObject* Sender, char16_t& Key);
  void FormCloseHandler(ui::TCustomForm* Form, bool Accept, TDynVarsVd* DynParams, TDropDownFormSysParams* SysParams);
  void FreeOpening();

  TCloseWinCallbackProcVd FCloseCallback;
  TCalculatorVd* FCalculator = nullptr;
  int FCurFontHeight = 0;
  // What the current opening made; freed when it ends.
  TDynVarsVd* FOpeningDynParams = nullptr;
  TDropDownFormSysParams* FOpeningSysParams = nullptr;
  bool FHiding = false;
  bool FUpdatingSize = false;
};

}  // namespace vd
