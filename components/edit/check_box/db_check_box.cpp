// TCustomDBCheckBoxVd: the state read from and written to the data, the user's clicks and
// keys, the framework's notifications, filing and painting.

#include "components/edit/check_box/db_check_box.h"

#include <algorithm>
#include <utility>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/data/variant_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/field_lists.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// Between the box and the caption.
constexpr int kCheckBoxCaptionGap = 5;

// The canvas's font and brush go into the context first.
void CheckBoxDrawText(gfx::TCanvas* Canvas, const rtl::String& Text, ui::TRect& Rect, unsigned Flags) {
  Canvas->RequiredState({gfx::csHandleValid, gfx::csFontValid, gfx::csBrushValid});
  gfx::DrawText(Canvas->Handle(), Text, Rect, Flags);
}

rtl::String CheckBoxFirstValue(const rtl::String& List) {
  const std::vector<rtl::String> items = db::SplitFieldNames(List);
  return items.empty() ? rtl::String() : items.front();
}

}  // namespace

bool CheckBoxValueMatchesVd(const rtl::String& Text, const rtl::String& List) {
  if (Text.empty()) {
    const rtl::String list = rtl::Trim(List);
    return list.empty() || list.back() == u';';
  }
  for (const rtl::String& item : db::SplitFieldNames(List))
    if (rtl::AnsiCompareText(rtl::Trim(item), Text) == 0) return true;
  return false;
}

void TCustomDBCheckBoxVd::Construct() {
  ui::TCustomCheckBox::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Exclude(ui::csDoubleClicks);
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 97, 17);
  SetTabStop(true);
  FDataLink = rtl::Create<TFieldDataLinkVd>();
  FDataLink->SetControl(this);
  FDataLink->SetOnDataChange({this, &TCustomDBCheckBoxVd::DataChange});
  FDataLink->SetOnUpdateData({this, &TCustomDBCheckBoxVd::UpdateDataHandler});
  FDynProps = rtl::Create<TDynVarsVd>(this);
  FDataLink->DataIndependentValue = rtl::Variant(false);
}

void TCustomDBCheckBoxVd::Destroy() {
  FDestroying = true;
  SetDataSource(nullptr);
  FDataLink->SetControl(nullptr);
  rtl::Free(std::exchange(FDataLink, nullptr));
  rtl::Free(std::exchange(FDynProps, nullptr));
  ui::TCustomCheckBox::Destroy();
}

// --- Properties.

void TCustomDBCheckBoxVd::SetAlignment(ui::TAlignment Value) {
  const ui::TAlignment old = Alignment();
  ui::TCustomCheckBox::SetAlignment(Value);
  if (Alignment() != old && HandleAllocated()) RecreateWnd();
}

void TCustomDBCheckBoxVd::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomDBCheckBoxVd::SetAlwaysShowBorder(bool Value) {
  FAlwaysShowBorder = Value;
  Invalidate();
}

void TCustomDBCheckBoxVd::SetValueChecked(const rtl::String& Value) {
  FValueCheck = Value;
  DataChange(this);
}

void TCustomDBCheckBoxVd::SetValueUnchecked(const rtl::String& Value) {
  FValueUncheck = Value;
  DataChange(this);
}

void TCustomDBCheckBoxVd::SetDataSource(db::TDataSource* Value) {
  if (FDataLink->DataSourceFixed() && ComponentState().Contains(rtl::csLoading)) return;
  FDataLink->SetDataSource(Value);
  if (Value != nullptr) Value->FreeNotification(this);
}

void TCustomDBCheckBoxVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TCustomCheckBox::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && FDataLink != nullptr && AComponent != nullptr &&
      AComponent == FDataLink->DataSource())
    SetDataSource(nullptr);
}

bool TCustomDBCheckBoxVd::ExecuteAction(ui::TBasicAction* Action) {
  return ui::TCustomCheckBox::ExecuteAction(Action) || (FDataLink != nullptr && FDataLink->ExecuteAction(Action));
}

bool TCustomDBCheckBoxVd::UpdateAction(ui::TBasicAction* Action) {
  return ui::TCustomCheckBox::UpdateAction(Action) || (FDataLink != nullptr && FDataLink->UpdateAction(Action));
}

// --- State and data.

ui::TCheckBoxState TCustomDBCheckBoxVd::GetFieldState() {
  if (IsDataIndependent()) {
    const rtl::Variant& value = FDataLink->DataIndependentValue;
    if (VarEqualsVd(value, rtl::Variant(true))) return ui::cbChecked;
    if (VarEqualsVd(value, rtl::Variant(false))) return ui::cbUnchecked;
    return ui::cbGrayed;
  }
  db::TField* field = Field();
  if (field == nullptr) return ui::cbUnchecked;
  // A Boolean field is read as it is written, through its value, whatever the lists say:
  // read through its text it would not match lists of other words after a write.
  if (field->DataType() == db::ftBoolean) {
    if (field->IsNull()) return ui::cbGrayed;
    return field->AsBoolean() ? ui::cbChecked : ui::cbUnchecked;
  }
  const rtl::String text = field->Text();
  if (CheckBoxValueMatchesVd(text, FValueCheck)) return ui::cbChecked;
  if (CheckBoxValueMatchesVd(text, FValueUncheck)) return ui::cbUnchecked;
  return ui::cbGrayed;
}

void TCustomDBCheckBoxVd::InternalUpdatePostData() {
  if (IsDataIndependent()) {
    FDataLink->SetValue(FState == ui::cbGrayed ? rtl::Variant::Null() : rtl::Variant(FState == ui::cbChecked));
    return;
  }
  db::TField* field = Field();
  if (field == nullptr) return;
  if (FState == ui::cbGrayed)
    field->Clear();
  else if (field->DataType() == db::ftBoolean)
    field->SetAsBoolean(FState == ui::cbChecked);
  else
    field->SetText(CheckBoxFirstValue(FState == ui::cbChecked ? FValueCheck : FValueUncheck));
}

void TCustomDBCheckBoxVd::UpdateData() {
  bool handled = false;
  if (FOnUpdateData) {
    rtl::TemporaryChange<bool> posting(FDataPosting, true);
    FOnUpdateData(this, handled);
  }
  if (!handled) InternalUpdatePostData();
}

void TCustomDBCheckBoxVd::UpdateDataHandler(rtl::TObject*) { UpdateData(); }

void TCustomDBCheckBoxVd::DataChange(rtl::TObject*) {
  if (FDestroying) return;
  InternalSetState(GetFieldState());
  FModified = false;
}

void TCustomDBCheckBoxVd::InternalSetState(ui::TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  // The framework's own state follows, so what it answers and paints agrees.
  Perform(win::BM_SETCHECK, static_cast<win::WPARAM>(Value), 0);
  if (!ClicksDisabled()) ui::TCustomCheckBox::Click();
  Invalidate();
  FModified = true;
}

void TCustomDBCheckBoxVd::SetState(ui::TCheckBoxState Value) {
  if (ComponentState().Contains(rtl::csDesigning) && !IsDataIndependent()) return;
  if (!IsDataIndependent()) {
    db::TDataSource* source = DataSource();
    if (source != nullptr && source->DataSet() != nullptr) source->DataSet()->Edit();
  }
  InternalSetState(Value);
  if (FDataPosting) return;
  FDataLink->UpdateOrReset([this] { UpdateData(); });
}

void TCustomDBCheckBoxVd::SetChecked(bool Value) { SetState(Value ? ui::cbChecked : ui::cbUnchecked); }

void TCustomDBCheckBoxVd::Toggle() {
  if (!FDataLink->Edit()) return;
  switch (FState) {
    case ui::cbUnchecked:
      SetState(AllowGrayed() ? ui::cbGrayed : ui::cbChecked);
      break;
    case ui::cbChecked:
      SetState(ui::cbUnchecked);
      break;
    case ui::cbGrayed:
      SetState(ui::cbChecked);
      break;
  }
  FDataLink->Modified();
  Invalidate();
}

void TCustomDBCheckBoxVd::Click() {
  Toggle();
  Changed();
}

bool TCustomDBCheckBoxVd::IsStateStored() const { return IsDataIndependent() && FState != ui::cbUnchecked; }

void TCustomDBCheckBoxVd::DefineProperties(rtl::TFiler* Filer) {
  ui::TCustomCheckBox::DefineProperties(Filer);
  Filer->DefineProperty(u"ValueChecked", {this, &TCustomDBCheckBoxVd::ReadValueChecked},
                        {this, &TCustomDBCheckBoxVd::WriteValueChecked}, FValueCheck != SCheckBoxTrueVd);
  Filer->DefineProperty(u"ValueUnchecked", {this, &TCustomDBCheckBoxVd::ReadValueUnchecked},
                        {this, &TCustomDBCheckBoxVd::WriteValueUnchecked}, FValueUncheck != SCheckBoxFalseVd);
}

void TCustomDBCheckBoxVd::ReadValueChecked(rtl::TReader* Reader) { SetValueChecked(Reader->ReadString()); }

void TCustomDBCheckBoxVd::WriteValueChecked(rtl::TWriter* Writer) { Writer->WriteString(FValueCheck); }

void TCustomDBCheckBoxVd::ReadValueUnchecked(rtl::TReader* Reader) { SetValueUnchecked(Reader->ReadString()); }

void TCustomDBCheckBoxVd::WriteValueUnchecked(rtl::TWriter* Writer) { Writer->WriteString(FValueUncheck); }

// --- Window, messages, keys and mouse.

void TCustomDBCheckBoxVd::CreateWnd() {
  ui::TCustomCheckBox::CreateWnd();
  Perform(win::BM_SETCHECK, static_cast<win::WPARAM>(FState), 0);
}

void TCustomDBCheckBoxVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_GETDATALINK:
      Message.Result = reinterpret_cast<win::LRESULT>(static_cast<db::TDataLink*>(FDataLink));
      return;
    case win::CM_WANTSPECIALKEY:
      ui::TCustomCheckBox::Dispatch(Message);
      if (Message.WParam == win::VK_ESCAPE && FModified) Message.Result = 1;
      return;
    case win::CM_CTL3DCHANGED:
      ui::TCustomCheckBox::Dispatch(Message);
      if (HandleAllocated()) RecreateWnd();
      return;
    case win::CM_ENABLEDCHANGED:
    case win::CM_TEXTCHANGED:
      ui::TCustomCheckBox::Dispatch(Message);
      Invalidate();
      return;
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE:
      ui::TCustomCheckBox::Dispatch(Message);
      FMouseAboveControl = Message.Msg == win::CM_MOUSEENTER;
      Invalidate();
      return;
    case win::WM_CANCELMODE:
      WMCancelMode(Message);
      return;
    default:
      ui::TCustomCheckBox::Dispatch(Message);
      return;
  }
}

void TCustomDBCheckBoxVd::DoExit() {
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    // The user stays with the value the record refused.
    SetFocus();
    throw;
  }
  ui::TCustomCheckBox::DoExit();
}

void TCustomDBCheckBoxVd::WMCancelMode(ui::TMessage& Message) {
  const bool clicked = ControlState().Contains(ui::csClicked);
  ui::TCustomCheckBox::Dispatch(Message);
  if (!ControlStyle().Contains(ui::csCaptureMouse) || !MouseCapture()) return;
  SetMouseCapture(false);
  if (clicked) Perform(win::WM_LBUTTONUP, 0, win::MAKELPARAM(-1, -1));
}

void TCustomDBCheckBoxVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  ui::TCustomCheckBox::KeyDown(Key, Shift);
  if (Key == win::VK_SPACE && !FToggleKeyDown) {
    FToggleKeyDown = true;
    Invalidate();
  }
}

void TCustomDBCheckBoxVd::KeyUp(win::WORD& Key, ui::TShiftState Shift) {
  if (Key == win::VK_SPACE && FToggleKeyDown) {
    FToggleKeyDown = false;
    Invalidate();
  }
  ui::TCustomCheckBox::KeyUp(Key, Shift);
}

void TCustomDBCheckBoxVd::KeyPress(char16_t& Key) {
  ui::TCustomCheckBox::KeyPress(Key);
  if (Key == 8 || Key == u' ')
    FDataLink->Edit();
  else if (Key == 27)
    FDataLink->Reset();
}

void TCustomDBCheckBoxVd::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  ui::TCustomCheckBox::WindowFocusChanged(Focused, OtherWindow);
  Invalidate();
}

void TCustomDBCheckBoxVd::WindowResized() {
  ui::TCustomCheckBox::WindowResized();
  Invalidate();
}

void TCustomDBCheckBoxVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TCustomCheckBox::MouseDown(Button, Shift, X, Y);
  Invalidate();
}

void TCustomDBCheckBoxVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TCustomCheckBox::MouseUp(Button, Shift, X, Y);
  Invalidate();
}

// --- Painting.

void TCustomDBCheckBoxVd::Paint() {
  if (ControlState().Contains(ui::csPaintCopy)) {
    DrawState(GetFieldState(), false, false, false);
    return;
  }
  const bool pressed =
      (FMouseAboveControl && (ControlState().Contains(ui::csClicked) || Pressed())) || FToggleKeyDown;
  DrawState(FState, Focused(), pressed, FMouseAboveControl);
}

void TCustomDBCheckBoxVd::DrawState(ui::TCheckBoxState State, bool Focused, bool Pressed, bool Hot) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  const ui::TRect client = ClientRect();
  const bool rightToLeft = UseRightToLeftAlignment();
  const bool captionLeft = (!rightToLeft && Alignment() == rtl::taLeftJustify) ||
                           (rightToLeft && Alignment() == rtl::taRightJustify);
  const ui::TRect box =
      GetCheckBoxRectVd(client, captionLeft ? rtl::taRightJustify : rtl::taLeftJustify, ui::taVerticalCenter);
  const ui::TRect caption = captionLeft ? ui::TRect{0, 0, box.Left - kCheckBoxCaptionGap, ClientHeight()}
                                        : ui::TRect{box.Right + kCheckBoxCaptionGap, 0, client.Right, ClientHeight()};
  DrawCaption(caption, Focused);
  DrawCheckBox(box, State, Focused, Pressed, Hot);
}

void TCustomDBCheckBoxVd::DrawCaption(const ui::TRect& Rect, bool Focused) {
  gfx::TCanvas* canvas = Canvas();
  const gfx::TCustomStyleServices* style = gfx::StyleServices();
  canvas->SetFont(Font());
  canvas->Font()->SetColor(style->GetSystemColor(Font()->Color()));
  canvas->Brush()->SetColor(style->GetSystemColor(Color()));
  canvas->Brush()->SetStyle(gfx::bsClear);

  unsigned flags = WordWrap() ? gfx::DT_WORDBREAK : gfx::DT_SINGLELINE;
  const bool fromRight = UseRightToLeftReading() && Alignment() == rtl::taRightJustify;
  if (fromRight) flags |= gfx::DT_RIGHT | gfx::DT_RTLREADING;
  ui::TRect measured = Rect;
  CheckBoxDrawText(canvas, Caption(), measured, flags | gfx::DT_CALCRECT);
  const int width = std::min(measured.Width(), Rect.Width());
  const int top = (ClientHeight() - measured.Height()) / 2;
  ui::TRect text = fromRight ? ui::TRect{Rect.Right - width, top, Rect.Right, top + measured.Height()}
                             : ui::TRect{Rect.Left, top, Rect.Left + width, top + measured.Height()};

  if (Enabled() || ComponentState().Contains(rtl::csDesigning)) {
    CheckBoxDrawText(canvas, Caption(), text, flags);
  } else {
    ui::TRect shadow = text;
    gfx::OffsetRect(shadow, 1, 1);
    canvas->Font()->SetColor(gfx::clHighlightText);
    CheckBoxDrawText(canvas, Caption(), shadow, flags);
    canvas->Font()->SetColor(gfx::clGrayText);
    CheckBoxDrawText(canvas, Caption(), text, flags);
  }

  ui::TRect focus = text;
  gfx::InflateRect(focus, 1, 1);
  ++focus.Bottom;
  gfx::IntersectRect(focus, focus, ClientRect());
  if (Focused) {
    canvas->Brush()->SetStyle(gfx::bsSolid);
    canvas->DrawFocusRect(focus);
  }
}

void TCustomDBCheckBoxVd::DrawCheckBox(const ui::TRect& Rect, ui::TCheckBoxState State, bool Focused, bool Pressed,
                                       bool Hot) {
  const bool enabled = Enabled() || ComponentState().Contains(rtl::csDesigning);
  const bool active = Focused || Hot || (FAlwaysShowBorder && !StyleServicesEnabledVd());
  DrawButtonControlVd(Canvas(), Rect, Color(), bcsCheckboxVd, Pressed ? 1 : 0, FFlat, active, enabled, State);
}

}  // namespace vd
