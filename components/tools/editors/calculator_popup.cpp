// TPopupCalculatorFormVd: one calculator in a drop-down form, opened at a screen point
// and reporting to a close callback.

#include "components/tools/editors/calculator_popup.h"

#include <exception>
#include <utility>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/rtl/scope.h"

namespace vd {

void TPopupCalculatorFormVd::Construct() {
  TCustomDropDownFormVd::Construct();
  SetFormElements({});
  SetBorderWidth(2);
  SetKeyPreview(true);
  SetFormStyle(ui::fsStayOnTop);
  FCalculator = rtl::Create<TCalculatorVd>(this);
  FCalculator->SetLeft(0);
  FCalculator->SetTop(0);
  FCalculator->SetParent(this);
  FCalculator->SetDisplayValue(0);
  FCalculator->SetOnProcessKey(ui::TKeyPressEvent(this, &TPopupCalculatorFormVd::CalculatorProcessKey));
  SetActiveControl(FCalculator);
}

void TPopupCalculatorFormVd::Destroy() {
  FreeOpening();
  TCustomDropDownFormVd::Destroy();
}

rtl::HRESULT TPopupCalculatorFormVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IPopupCalculatorVd) {
    *Obj = static_cast<IPopupCalculatorVd*>(this);
    return rtl::S_OK;
  }
  return TCustomDropDownFormVd::QueryInterface(IID, Obj);
}

// --- Value.

bool TPopupCalculatorFormVd::EnterCanClose() { return FCalculator->spEqual->Caption() == u"Ok"; }

rtl::Variant TPopupCalculatorFormVd::Value() {
  if (FCalculator->Status() != csErrorVd) {
    // A display left half typed ("-1E-") is no number either: the edit control keeps
    // its value instead of the close failing.
    try {
      return rtl::Variant(static_cast<double>(FCalculator->DisplayValue()));
    } catch (const rtl::EConvertError&) {
    }
  }
  return rtl::Variant::FromError(-1);
}

void TPopupCalculatorFormVd::SetValue(const rtl::Variant& Value) {
  FCalculator->DefaultProcessKey(u'C');
  FCalculator->SetDisplayValue(Value.AsFloat());
}

void TPopupCalculatorFormVd::SetTextHeight(const rtl::Variant& Value) {
  const int height = Value.AsInteger();
  if (height == FCalculator->TextHeight()) return;
  FCalculator->SetTextHeight(height);
  FCurFontHeight = height;
  UpdateSize();
}

// --- Size and border.

void TPopupCalculatorFormVd::UpdateSize() {
  if (FCalculator == nullptr || FUpdatingSize) return;
  rtl::TemporaryChange updating(FUpdatingSize, true);
  FCalculator->HandleNeeded();
  SetWidth(FCalculator->Width() + 2 * BorderWidth());
  SetHeight(FCalculator->Height() + 2 * BorderWidth());
  FCalculator->SetLeft(BorderWidth());
  FCalculator->SetTop(BorderWidth());
}

void TPopupCalculatorFormVd::AlignControls(ui::TControl* AControl, gfx::TRect& Rect) {
  TCustomDropDownFormVd::AlignControls(AControl, Rect);
  UpdateSize();
}

void TPopupCalculatorFormVd::DrawBorder(const gfx::TRect& Rect) {
  gfx::TCanvas* canvas = Canvas();
  gfx::FrameRect(canvas->Handle(), Rect, gfx::GetSysColorBrush(gfx::COLOR_3DDKSHADOW));
  gfx::TRect inner = Rect;
  gfx::InflateRect(inner, -1, -1);
  gfx::DrawEdge(canvas->Handle(), inner, gfx::BDR_RAISEDINNER, gfx::BF_RECT);
}

// --- Opening and closing.

void TPopupCalculatorFormVd::Show(ui::TPoint Pos, TCloseWinCallbackProcVd CloseCallback) {
  // An opening still under way ends as Hide ends one, before the new one's objects exist:
  // the drop-down base would otherwise end it inside ExecuteNomodal, through the close
  // handler that frees this popup's current objects.
  if (FOpeningDynParams != nullptr) Hide();
  FCloseCallback = std::move(CloseCallback);
  FOpeningDynParams = rtl::Create<TDynVarsVd>(this);
  FOpeningSysParams = rtl::Create<TEditControlDropDownFormSysParams>();
  rtl::ScopeExit rollback([this] {
    FreeOpening();
    FCloseCallback = nullptr;
  });
  ExecuteNomodal(gfx::TRect{Pos.X, Pos.Y, Pos.X, Pos.Y}, nullptr, daLeft, FOpeningDynParams, FOpeningSysParams,
                 TDropDownFormCallbackProcVd(this, &TPopupCalculatorFormVd::FormCloseHandler));
  rollback.Release();
}

void TPopupCalculatorFormVd::Hide() {
  if (FOpeningDynParams == nullptr) {
    ui::TCustomForm::Hide();
    return;
  }
  // The drop-down close forgets the opening's objects and callback; with FHiding set the
  // close handler frees them and stays silent.
  rtl::TemporaryChange hiding(FHiding, true);
  SetModalResult(ui::mrNone);
  Close();
  if (Visible()) ui::TCustomForm::Hide();
}

void TPopupCalculatorFormVd::FormCloseHandler(ui::TCustomForm* Form, bool Accept, TDynVarsVd* DynParams,
                                              TDropDownFormSysParams* SysParams) {
  (void)Form;
  (void)DynParams;
  (void)SysParams;
  FreeOpening();
  TCloseWinCallbackProcVd callback = std::exchange(FCloseCallback, nullptr);
  if (FHiding || !callback) return;
  callback(this, Accept);
}

void TPopupCalculatorFormVd::FreeOpening() {
  rtl::Free(std::exchange(FOpeningDynParams, nullptr));
  rtl::Free(std::exchange(FOpeningSysParams, nullptr));
}

void TPopupCalculatorFormVd::CalculatorProcessKey(rtl::TObject* Sender, char16_t& Key) {
  (void)Sender;
  if ((Key == u'\r' || Key == u'=') && EnterCanClose()) {
    SetModalResult(ui::mrOk);
    Close();
  } else if (Key == u'\x1b') {
    SetModalResult(ui::mrCancel);
    Close();
  }
}

}  // namespace vd
