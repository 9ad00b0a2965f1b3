// The axis grid's in-place editor: its box of edit buttons, laid out from the bar's main
// and extra buttons, and what presses, clicks and shortcuts of those buttons do.

#include <algorithm>

#include "components/edit/edit_services.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/db/field_lists.h"
#include "platform/ui/control_types.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

namespace vd {

namespace {

bool ButtonsIsLookupStyle(TEditStyle Style) {
  // The styles whose list is drawn from a dataset. ButtonShortCutKeyDown needs the distinction
  // because the special row's shortcut has a meaning only for such lists.
  return Style == esLookupDataList || Style == esAltLookupDataList || Style == esDataList || Style == esAltDataList;
}

bool ButtonsIsCalendarType(db::TFieldType Type) {
  return Type == db::ftDate || Type == db::ftTime || Type == db::ftDateTime || Type == db::ftTimeStamp;
}

// The lookup list may write only when every key field it names is there to be written.
bool ButtonsLookupKeysWritable(TAxisBarVd* Bar, db::TField* Field) {
  // Field is read without a test, so the caller must pass one; EditStyleOfButtons returns before
  // this call when the bar has no field.
  db::TDataSet* dataSet = Field->DataSet();
  const rtl::String names = Bar->LookupParams()->KeyFieldNames();
  // Without this test an empty list of names would skip the loop and count as writable, though
  // there is no key field to write.
  if (dataSet == nullptr || names.empty()) return false;
  // The position counts from 1 and is moved on by ExtractFieldName past the name it took. With
  // "A;B" it goes from 1 to 3 to 4, which is beyond the length of 3 and ends the loop.
  rtl::Integer pos = 1;
  while (pos <= static_cast<rtl::Integer>(names.size())) {
    db::TField* key = dataSet->FindField(db::ExtractFieldName(names, pos));
    if (key == nullptr || !key->CanModify()) return false;
  }
  return true;
}

}  // namespace

void TDBAxisGridInplaceEdit::Construct() {
  TInplaceEdit::Construct();
  FButtonsBox = rtl::Create<TEditButtonsBoxVd>(this);
  // Empty and hidden until UpdateEditButtons has loaded the bar's buttons and knows their width.
  FButtonsBox->SetBounds(0, 0, 0, 0);
  FButtonsBox->SetVisible(false);
  FButtonsBox->SetParent(this);
  FButtonsBox->SetOnDown(TButtonDownEventVd(this, &TDBAxisGridInplaceEdit::ButtonsBoxDown));
  FButtonsBox->SetOnClick(rtl::TNotifyEvent(this, &TDBAxisGridInplaceEdit::ButtonsBoxClick));
  FButtonsBox->SetOnMouseMove(ui::TMouseMoveEvent(this, &TDBAxisGridInplaceEdit::ButtonsBoxMouseMove));
  FButtonsBox->SetOnMouseUp(ui::TMouseEvent(this, &TDBAxisGridInplaceEdit::ButtonsBoxMouseUp));
  FButtonsBox->SetOnCreateEditButtonControl(
      TCreateEditButtonControlEvent(this, &TDBAxisGridInplaceEdit::CreateEditButtonControl));
}

void TDBAxisGridInplaceEdit::Destroy() {
  // Nothing may reach the box while it goes, nor the bar's buttons through it.
  TEditButtonsBoxVd* box = FButtonsBox;
  // Cleared before the box is freed, so that a method called during the teardown finds no box and
  // takes its null branch instead of using a dying one.
  FButtonsBox = nullptr;
  if (box != nullptr) {
    box->ForgetEditButtons();
    rtl::Free(box);
  }
  TInplaceEdit::Destroy();
}

ui::String TDBAxisGridInplaceEdit::GetText() {
  // Until the inner edit exists the text is held by the base class. SetTextInternal makes the same
  // choice, so reading and writing meet in the same place.
  return EditCoreControl() != nullptr ? Text() : TInplaceEdit::GetText();
}

void TDBAxisGridInplaceEdit::SetTextInternal(const ui::String& Value) {
  if (EditCoreControl() != nullptr)
    SetText(Value);
  else
    TInplaceEdit::SetTextInternal(Value);
}

void TDBAxisGridInplaceEdit::GetTextAsVariant(rtl::Variant& Value) { Value = rtl::Variant(GetText()); }

void TDBAxisGridInplaceEdit::SetTextFromVariant(const rtl::Variant& Value) {
  SetTextInternal(rtl::VarToStr(Value));
  // The bar gets the text read back from the editor, not Value itself, so both hold the same text.
  // A null Value arrives here as an empty text.
  if (TAxisBarVd* bar = GetAxisBar()) bar->SetValueAsText(GetText());
}

// --- Layout.

rtl::Integer TDBAxisGridInplaceEdit::ButtonsWidth() {
  // A hidden box takes no room, whatever width its last layout left behind.
  if (FButtonsBox == nullptr || !FButtonsBox->Visible()) return 0;
  return std::max(FButtonsBox->ButtonsWidth(), 0);
}

void TDBAxisGridInplaceEdit::UpdateCoreControlBounds() {
  // The buttons go first because ButtonsWidth depends on them; placing the inner edit before that
  // would use the width of the previous cell's buttons.
  UpdateEditButtons();
  UpdateButtonDefaultActions();
  TInplaceEdit::UpdateCoreControlBounds();
}

void TDBAxisGridInplaceEdit::UpdateEditButtons() {
  if (FButtonsBox == nullptr) return;
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr) {
    // With no bar the box is emptied, so that the buttons of an earlier cell do not stay on
    // screen.
    FButtonsBox->BeginLayout();
    FButtonsBox->SetButtonsCount(0);
    FButtonsBox->EndLayout();
  } else {
    bar->LoadEditButtonsBox(FButtonsBox, Height());
  }
  const int width = FButtonsBox->ButtonsWidth();
  if (width < 1) {
    FButtonsBox->SetVisible(false);
  } else {
    // The buttons stand at the end of the reading direction. In an editor 120 wide with 34 of
    // buttons the box starts at 86, or at 0 when the text runs right to left.
    FButtonsBox->SetBounds(UseRightToLeftAlignment() ? 0 : Width() - width, 0, width, Height());
    FButtonsBox->SetVisible(true);
  }
  // Last, because the edit style follows from the first visible button and that is known only
  // after the layout.
  UpdateEditStyle();
}

void TDBAxisGridInplaceEdit::UpdateButtonDefaultActions() {
  if (FButtonsBox == nullptr) return;
  FButtonsBox->SetBorderActive(true);
  FButtonsBox->UpdateEditButtonControlsState();
  if (TAxisBarVd* bar = GetAxisBar()) bar->AssignEditButtonDefaultActions();
}

void TDBAxisGridInplaceEdit::CreateEditButtonControl(TEditButtonControlVd*& Control) {
  Control = CreateEditButtonControlVd(this);
  Control->SetParent(this);
}

// The result is a line number as ButtonOfLine understands it: 0 for the main button, from 1 for
// the extra ones. Lines without a control or with a hidden one are passed over, and -1 means that
// nothing shows.
int TDBAxisGridInplaceEdit::FirstVisibleButtonIndex() const {
  if (FButtonsBox == nullptr) return -1;
  const TEditButtonControlList& lines = FButtonsBox->BtnCtlList();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].EditButtonControl != nullptr && lines[i].EditButtonControl->Visible()) return static_cast<int>(i);
  return -1;
}

// Drop-down buttons offer a list only where the bar's field can take its value; the cases
// that fit no list get the plain editor rather than whatever the previous cell had.
TEditStyle TDBAxisGridInplaceEdit::EditStyleOfButtons() {
  // One button decides for the whole cell. If the main button is hidden and the first extra one is
  // an ellipsis, the cell gets the ellipsis style.
  const int index = FirstVisibleButtonIndex();
  if (index < 0) return esSimple;
  switch (FButtonsBox->BtnCtlList()[static_cast<std::size_t>(index)].EditButtonControl->Style()) {
    case ebsDropDownVd:
    case ebsAltDropDownVd: {
      TAxisBarVd* bar = GetAxisBar();
      db::TField* field = bar != nullptr ? bar->Field() : nullptr;
      if (field == nullptr) return esSimple;
      TCustomDBAxisGridVd* grid = AxisGrid();
      if (bar->LookupParams()->LookupIsSetUp()) {
        // For a lookup, read-only counts only when it was assigned on the bar itself. The pick
        // list and calendar cases below go by the bar's ReadOnly wherever it comes from.
        const bool ownReadOnly = bar->AssignedValues().Contains(cvReadOnly) && bar->ReadOnly();
        const bool writable = ButtonsLookupKeysWritable(bar, field) && !ownReadOnly && grid != nullptr &&
                              !grid->ReadOnly() && grid->DataLink()->Active() && !grid->DataLink()->ReadOnly();
        return writable ? esLookupDataList : esSimple;
      }
      // From here on the order decides: a date field with pick items gets the pick list, not the
      // calendar, and a field that has neither items nor a calendar type stays a plain editor.
      if (bar->ReadOnly()) return esSimple;
      if (bar->PickList()->Count() > 0) return esPickList;
      return ButtonsIsCalendarType(field->DataType()) ? esDateCalendar : esSimple;
    }
    case ebsEllipsisVd: return esEllipsis;
    case ebsUpDownVd: return esUpDown;
    case ebsAltUpDownVd: return esAltUpDown;
    default: return esSimple;
  }
}

void TDBAxisGridInplaceEdit::SetListButtonDown(bool Down) {
  // This is the button that gave the cell its style, which need not be the main one. DropDown
  // holds it down while the list is open and CloseUp lets it go.
  const int index = FirstVisibleButtonIndex();
  if (index >= 0) FButtonsBox->BtnCtlList()[static_cast<std::size_t>(index)].EditButtonControl->SetAlwaysDown(Down);
}

// --- Finding buttons.

TEditButtonVd* TDBAxisGridInplaceEdit::ButtonOfLine(int Line) const {
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr || Line < 0) return nullptr;
  if (Line == 0) return bar->EditButton();
  return Line <= bar->EditButtons()->Count() ? bar->EditButtons()->EditButton(Line - 1) : nullptr;
}

int TDBAxisGridInplaceEdit::LineOfControl(rtl::TObject* Control) const {
  // The -1 for an unknown sender can go straight into ButtonOfLine, which answers nullptr for it.
  if (FButtonsBox == nullptr || Control == nullptr) return -1;
  const TEditButtonControlList& lines = FButtonsBox->BtnCtlList();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].EditButtonControl == Control) return static_cast<int>(i);
  return -1;
}

TEditButtonControlVd* TDBAxisGridInplaceEdit::MainButtonControl() const {
  if (FButtonsBox == nullptr || FButtonsBox->ButtonsCount() == 0) return nullptr;
  return FButtonsBox->BtnCtlList().front().EditButtonControl;
}

TEditButtonVd* TDBAxisGridInplaceEdit::FindEditButtonByShortCut(ui::TShortCut ShortCut) const {
  TAxisBarVd* bar = GetAxisBar();
  // A shortcut of 0 means none; searching for it would hit the first extra button that has no
  // shortcut. The main button is not searched, and of two buttons with the same shortcut the
  // earlier one wins.
  if (bar == nullptr || ShortCut == 0) return nullptr;
  for (rtl::Integer i = 0; i < bar->EditButtons()->Count(); ++i)
    if (bar->EditButtons()->EditButton(i)->ShortCut() == ShortCut) return bar->EditButtons()->EditButton(i);
  return nullptr;
}

bool TDBAxisGridInplaceEdit::EditButtonPressed() const {
  TEditButtonControlVd* control = MainButtonControl();
  return control != nullptr && control->AlwaysDown();
}

void TDBAxisGridInplaceEdit::SetEditButtonPressed(bool Value) {
  if (TEditButtonControlVd* control = MainButtonControl()) control->SetAlwaysDown(Value);
}

// --- Presses and clicks.

bool TDBAxisGridInplaceEdit::DropDownFormClosePending(TEditButtonControlVd* MainButtonControl,
                                                      TEditButtonVd* EditButton) {
  // Held down, the form is still open: no notice of its closing can be waiting.
  if (MainButtonControl != nullptr && MainButtonControl->AlwaysDown()) return false;
  return DropDownFormCloseQueuedVd(this, EditButton);
}

void TDBAxisGridInplaceEdit::ShowButtonDropDownForm(TEditButtonVd* EditButton, TEditButtonControlVd* ButtonControl,
                                                    bool& Handled) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  TDropDownFormCallParamsVd* params = EditButton->DropDownFormParams();
  // Handled is left as it came, so the caller goes on to its next step when the button has no form
  // to show.
  if (grid == nullptr || bar == nullptr || params == nullptr) return;
  // The parameters belong to the button and outlive the call, so what depends on the cell is
  // filled in anew before each showing.
  params->FEditButtonControl = ButtonControl;
  params->FDataLink = grid->DataLink();
  params->FField = bar->Field();
  params->FEditControl = this;
  params->FEditControlScreenRect = gfx::TRect{};
  params->FOnGetActualDropDownFormProc = nullptr;
  // A form last opened from a cell's place box must not report its closing there.
  if (auto* barParams = dynamic_cast<TAxisBarDropDownFormCallParamsVd*>(params)) barParams->FPlaceBox = nullptr;
  params->CheckShowDropDownForm(Handled);
}

void TDBAxisGridInplaceEdit::ButtonsBoxDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  SetFocus();
  // The steps below form a chain: the button's own handler, its drop-down form, its menu, the
  // editor's default action, then the grid's. Each runs only while Handled is still false.
  Handled = false;
  auto* control = dynamic_cast<TEditButtonControlVd*>(Sender);
  TEditButtonVd* button = ButtonOfLine(LineOfControl(Sender));
  TCustomDBAxisGridVd* grid = AxisGrid();
  if (control == nullptr || button == nullptr || grid == nullptr) return;
  grid->CallHandler(button->OnDown(), Sender, TopButton, AutoRepeat, Handled);
  // The bar's forms report their closing for the editor, whichever button opened them.
  if (!Handled && !DropDownFormClosePending(MainButtonControl(), nullptr))
    ShowButtonDropDownForm(button, control, Handled);
  if (!Handled && PopupEditButtonMenuVd(this, button, control)) Handled = true;
  // The argument is turned round: this method is told of the top half, ButtonDefaultAction of the
  // bottom one.
  if (!Handled && button->DefaultAction()) ButtonDefaultAction(!TopButton, Handled);
  // The pressed button carries the default action, so it, not the main button, is what
  // the grid acts for.
  if (!Handled && EditStyle() != esEllipsis && button->DefaultAction() &&
      !DropDownFormClosePending(MainButtonControl(), nullptr))
    grid->EditButtonDefaultAction(this, nullptr, button, control, gfx::TRect{}, GetAxisBar(), true, Handled);
}

void TDBAxisGridInplaceEdit::ButtonDefaultAction(bool BottomHalf, bool& Handled) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) return;
  if (EditStyle() == esUpDown || EditStyle() == esAltUpDown) {
    if (bar->CanModify(true)) {
      // What was typed is written before the value steps from it.
      const rtl::Variant key = grid->EditKeyValue();
      bar->GetEditText();
      // Must be compared before SetEditText passes the editor's text on, after which a difference
      // could no longer be seen. Without a difference nothing is written before the step.
      const bool typed = grid->EditText() != Text();
      grid->SetEditKeyValue(key);
      bar->SetEditText(Text());
      if (typed) grid->UpdateData();
    }
    // A list bar counts only exactly 1 as a step forward, whatever its increment, and
    // its upper half steps backward through the list.
    if (BarKindOfVd(bar).EditorStepsByIncrement)
      bar->SetNextFieldValue(BottomHalf ? -bar->Increment() : bar->Increment());
    else
      bar->SetNextFieldValue(BottomHalf ? 1.0L : -1.0L);
    Handled = true;
    return;
  }
  // An open list is not closed here. FNoClickCloseUp stays down, so the click that follows this
  // press closes it in ButtonsBoxClick.
  if (DroppedDown()) return;
  DropDown();
  // DropDown may open nothing, for instance when the list's dataset is closed; the press then
  // stays unhandled and the grid may still act on it.
  Handled = DroppedDown();
  // The click that ends this press must leave the new list open.
  FNoClickCloseUp = true;
}

void TDBAxisGridInplaceEdit::ButtonsBoxClick(rtl::TObject* Sender) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  const int line = LineOfControl(Sender);
  TEditButtonVd* button = ButtonOfLine(line);
  bool handled = false;
  if (grid != nullptr && button != nullptr) {
    const TEditStyle style = EditStyle();
    // The grid's own click notice belongs to the main button alone; a click on an extra button
    // goes only to that button and its default action.
    if ((style == esEllipsis || style == esDropDown || style == esAltDropDown) && line == 0) grid->EditButtonClick();
    button->Click(Sender, handled);
    if (!handled && button->DefaultAction())
      grid->EditButtonDefaultAction(this, nullptr, button, dynamic_cast<TEditButtonControlVd*>(Sender), gfx::TRect{},
                                    GetAxisBar(), false, handled);
  }
  // A later click on the button that opened the list closes it.
  if (!handled && DroppedDown() && !FNoClickCloseUp && line >= 0 && (line == 0 || line == FirstVisibleButtonIndex()))
    CloseUp(false);
  // The flag lasts for one press. The first press opens the list and raises it, the first click
  // spares the list and clears it; the second press leaves it down, so the second click closes the
  // list.
  FNoClickCloseUp = false;
}

void TDBAxisGridInplaceEdit::ButtonsBoxMouseMove(rtl::TObject* Sender, ui::TShiftState, int X, int Y) {
  if (LineOfControl(Sender) == 0) ForwardMouseToList(static_cast<TEditButtonControlVd*>(Sender), X, Y);
}

// A press on the button dragged into the list it opened becomes a press in the list, so
// that one gesture opens the list and picks from it.
void TDBAxisGridInplaceEdit::ForwardMouseToList(TEditButtonControlVd* Control, int X, int Y) {
  ui::TWinControl* list = ActiveList();
  // The mouse capture shows that the button is still held; a mere move across it must not press
  // anything in the list.
  if (!ListVisible() || list == nullptr || !list->HandleAllocated() || !Control->MouseCapture()) return;
  const gfx::TPoint point = list->ScreenToClient(Control->ClientToScreen(gfx::TPoint{X, Y}));
  const gfx::TRect data = ListDataRect();
  // Until the pointer is over the rows the button keeps the press, so passing over titles or the
  // frame picks nothing.
  if (!gfx::PtInRect(data, point)) return;
  // Ends the button's capture first; otherwise the following moves and the release would still go
  // to the button instead of the list.
  Control->Perform(win::WM_CANCELMODE, 0, 0);
  // A list made of a frame around its rows takes the press in the window under the point.
  win::HWND target = list->Handle();
  win::TPoint at = point;
  for (win::HWND child = win::ChildWindowFromPoint(target, at); child != 0 && child != target;
       child = win::ChildWindowFromPoint(target, at)) {
    // The point is relative to the window being searched, so it is converted at each step down. A
    // point at 10,40 in the list becomes 8,20 in a child placed at 2,20.
    win::MapWindowPoints(target, child, &at, 1);
    target = child;
  }
  win::SendMessage(target, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(at));
}

void TDBAxisGridInplaceEdit::ButtonsBoxMouseUp(rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int X,
                                               int Y) {
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  if (control == nullptr) return;
  // Released off the button: the press was taken back, so its click closes nothing.
  if (X < 0 || X > control->ClientWidth() - 1 || Y < 0 || Y > control->ClientHeight()) FNoClickCloseUp = false;
}

// --- Shortcuts.

bool TDBAxisGridInplaceEdit::ButtonShortCutKeyDown(ui::Word Key, ui::TShiftState Shift) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) return false;
  const ui::TShortCut shortCut = ui::ShortCut(Key, Shift);
  TSpecRowVd* specRow = bar->DropDownSpecRow();
  // The special row is asked before the buttons, so it wins when an extra button has the same
  // shortcut.
  if (specRow->Visible() && ButtonsIsLookupStyle(EditStyle()) && shortCut == specRow->ShortCut() &&
      bar->CanModify(false)) {
    if (bar->CanModify(true)) {
      // The editor's text, the grid's text, the key and the list are all moved to the special
      // row's value; leaving one out would let an old value come back from it.
      SetText(specRow->GetCellText(0));
      grid->SetEditText(grid->Col(), grid->Row(), Text());
      grid->SetEditKeyValue(specRow->Value());
      if (FDataList != nullptr) FDataList->SetKeyValue(specRow->Value());
      SelectAll();
    }
    // The key counts as used even when the change was refused, so it is not passed on as typing.
    return true;
  }
  TEditButtonVd* button = FindEditButtonByShortCut(shortCut);
  if (button == nullptr || !button->Enabled() || FButtonsBox == nullptr) return false;
  for (int line = 1; line < FButtonsBox->ButtonsCount(); ++line) {
    if (ButtonOfLine(line) != button) continue;
    TEditButtonControlVd* control = FButtonsBox->BtnCtlList()[static_cast<std::size_t>(line)].EditButtonControl;
    if (control == nullptr) return false;
    bool autoRepeat = false;
    bool handled = false;
    // The shortcut plays a whole press and click on the upper half. A list opened by the press
    // survives the click because of FNoClickCloseUp, and AutoRepeat is dropped since no button is
    // held.
    ButtonsBoxDown(control, true, autoRepeat, handled);
    ButtonsBoxClick(control);
    return true;
  }
  return false;
}

}  // namespace vd
