/*
 * Carries a cell's value between a bar and the drop-down form opened from one of its buttons.
 * Reads and writes go to the in-place editor first, then to the text of another edit control, and
 * rely on the bar alone only when there is no edit control. Around the form's life the code hands
 * over the place the form was opened from, presses the cell button, raises the bar's open and
 * close handlers, and releases the buttons on closing. The later steps recognise the object made
 * by CreateSysParams with a cast and skip their grid-specific work when it has another type.
 */
#include "grids/axis/bars/axis_bar_drop_down_params.h"

#include "components/edit/edit_buttons_box.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "platform/win/queue.h"

namespace vd {

// Looked up through the button at each call; null when the parameters were made without a button,
// so callers test it.
TAxisBarVd* TAxisBarDropDownFormCallParamsVd::AxisBar() const {
  return FEditButton != nullptr ? FEditButton->AxisBar() : nullptr;
}

TEditButtonVd* TAxisBarDropDownFormCallParamsVd::GetEditButton() { return FEditButton; }

// The in-place editor knows how its text becomes a value and back; any other window
// control a caller opened the form over passes its plain text.
rtl::Variant TAxisBarDropDownFormCallParamsVd::GetVarValue() {
  rtl::Variant value;
  // A cast of a null pointer gives null, so having no edit control falls through to the cases
  // below.
  if (auto* inplace = dynamic_cast<TDBAxisGridInplaceEdit*>(GetEditControl())) {
    inplace->GetTextAsVariant(value);
    return value;
  }
  if (ui::TWinControl* editor = GetEditControl()) return rtl::Variant(editor->Text());
  TAxisBarVd* bar = AxisBar();
  // With neither a control nor a bound field the variant is returned as constructed.
  if (bar != nullptr && bar->Field() != nullptr) value = bar->Field()->AsVariant();
  return value;
}

void TAxisBarDropDownFormCallParamsVd::SetVarValue(const rtl::Variant& Value) {
  if (auto* inplace = dynamic_cast<TDBAxisGridInplaceEdit*>(GetEditControl())) {
    inplace->SetTextFromVariant(Value);
    return;
  }
  TAxisBarVd* bar = AxisBar();
  if (ui::TWinControl* editor = GetEditControl()) {
    // Through the editor's text, so that its mask and filtering apply to the form's value.
    editor->SetText(rtl::VarToStr(Value));
    // The text is read back because the editor may have altered what was just set; without a bar
    // only the editor changes.
    if (bar != nullptr) bar->SetValueAsText(editor->Text());
    return;
  }
  // With no edit control the value keeps its variant type instead of passing through text.
  if (bar != nullptr) bar->SetValueAsVariant(Value);
}

TDropDownFormSysParams* TAxisBarDropDownFormCallParamsVd::CreateSysParams() {
  return rtl::Create<TAxisGridDropDownFormSysParams>();
}

void TAxisBarDropDownFormCallParamsVd::FillSysParams(TDropDownFormSysParams* SysParams) {
  auto* params = dynamic_cast<TAxisGridDropDownFormSysParams*>(SysParams);
  if (params == nullptr) return;
  params->FAxisBar = AxisBar();
  params->FEditButton = FEditButton;
  params->FEditorScreenRect = GetEditControlScreenRect();
  params->FPlaceBox = FPlaceBox;
}

void TAxisBarDropDownFormCallParamsVd::PrepareDropDownForm(ui::TCustomForm* Form, TDynVarsVd* DynParams,
                                                           TDropDownFormSysParams* SysParams) {
  TDropDownFormCallParamsVd::PrepareDropDownForm(Form, DynParams, SysParams);
  auto* params = dynamic_cast<TAxisGridDropDownFormSysParams*>(SysParams);
  if (params == nullptr || params->FPlaceBox == nullptr) return;
  // Drawn pressed while its form is open.
  if (auto* cellButton = dynamic_cast<TCellButtonVd*>(params->FEditButton)) cellButton->SetPersistentDown(true);
}

void TAxisBarDropDownFormCallParamsVd::DoOpenDropDownForm(ui::TCustomForm*& Form, TDynVarsVd* DynParams,
                                                          TDropDownFormSysParams* SysParams) {
  // Form is a reference to the caller's pointer, so the base call runs first and the handler sees
  // whatever form it left there.
  TDropDownFormCallParamsVd::DoOpenDropDownForm(Form, DynParams, SysParams);
  TAxisBarVd* bar = AxisBar();
  if (bar != nullptr)
    CallGridHandler(bar->Grid(), bar->OnOpenDropDownForm(), bar->Grid(), bar, FEditButton, Form, DynParams);
}

void TAxisBarDropDownFormCallParamsVd::DropDownFormClosed(bool Accept, ui::TCustomForm* Form, TDynVarsVd* DynParams,
                                                          TDropDownFormSysParams* SysParams) {
  TDropDownFormCallParamsVd::DropDownFormClosed(Accept, Form, DynParams, SysParams);
  if (ui::TWinControl* editor = GetEditControl()) {
    // Releases each button in the editor's button boxes, not just the one that opened the form.
    for (int i = 0; i < editor->ControlCount(); ++i) {
      auto* box = dynamic_cast<TEditButtonsBoxVd*>(editor->Controls(i));
      if (box == nullptr) continue;
      for (const TEditButtonControlLineRec& line : box->BtnCtlList())
        if (line.EditButtonControl != nullptr) line.EditButtonControl->SetAlwaysDown(false);
    }
  }
  TAxisBarVd* bar = AxisBar();
  TCustomDBAxisGridVd* grid = bar != nullptr ? bar->Grid() : nullptr;
  auto* params = dynamic_cast<TAxisGridDropDownFormSysParams*>(SysParams);
  // A form opened from an editor's button has no place box and skips this block.
  if (params != nullptr && params->FPlaceBox != nullptr && grid != nullptr) {
    if (dynamic_cast<TCellButtonVd*>(params->FEditButton) != nullptr) {
      if (auto* own = dynamic_cast<TCellButtonVd*>(FEditButton)) own->SetPersistentDown(false);
    }
    grid->Invalidate();
    // The grid tells by it the click that closed the form from a new press in the cell.
    win::PostMessage(grid->Handle(), win::WM_USER, static_cast<win::WPARAM>(grid->Handle()),
                     reinterpret_cast<win::LPARAM>(params->FPlaceBox));
  }
  // Raised last, when the buttons are already released, and for a rejected form too, with Accept
  // false.
  if (bar != nullptr)
    CallGridHandler(grid, bar->OnCloseDropDownForm(), grid, bar, FEditButton, Accept, Form, DynParams);
}

}  // namespace vd

namespace vd {

TDropDownFormCallParamsVd* TAxisBarEditButtonVd::CreateDropDownFormParams() {
  return rtl::Create<TAxisBarDropDownFormCallParamsVd>(this);
}

}  // namespace vd
