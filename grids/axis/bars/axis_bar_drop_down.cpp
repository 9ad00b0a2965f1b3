// What opens from a bar's cell: the drop-down list box and its text filter, the edit
// buttons' sizes for the in-place editor, the edit-button box a bar places in a cell in
// place of an editor, and the hooks around drop-down forms.

#include <algorithm>
#include <climits>

#include "components/edit/edit_buttons_box.h"
#include "components/edit/edit_services.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/dataset_features.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

// The line of Box that holds Sender; -1 when none does.
int DropDownBoxLineOf(TEditButtonsBoxVd* Box, rtl::TObject* Sender) {
  // Accepts a null box, so the button handlers can pass on the result of DropDownBoxOfControl
  // without testing it first.
  if (Box == nullptr) return -1;
  for (int i = 0; i < Box->ButtonsCount(); ++i)
    if (Box->Line(i).EditButtonControl == Sender) return i;
  return -1;
}

}  // namespace

// --- The drop-down list box.

// Only the in-place editor drops a cell's list down; a bar without a shown editor has
// nothing to drop.
void TAxisBarVd::DropDown() {
  TCustomDBAxisGridVd* grid = Grid();
  if (grid == nullptr) return;
  TDBAxisGridInplaceEdit* editor = grid->AxisInplaceEditor();
  if (editor != nullptr && editor->Visible()) editor->DropDown();
}

void TAxisBarVd::DropDownSpecRowChanged(rtl::TObject*) {
  Changed(false);
  // The spec row is copied on to the list box only if the box already exists and has a row of its
  // own; otherwise the change stays in the bar's row.
  if (FDropDown.FDataListBox.get() != nullptr && FDropDown.FDataListBox->SpecRow() != nullptr) FDropDown.FDataListBox->SpecRow()->Assign(FDropDown.FDropDownSpecRow.get());
}

// The box's own list source wins over the lookup. The lookup's data set is used only when that
// source is missing or has no data set, and null means the bar has no list data at all.
db::TDataSet* TAxisBarVd::GetDropDownListDataSet() {
  if (FDropDown.FDropDownBox->ListSource() != nullptr && FDropDown.FDropDownBox->ListSource()->DataSet() != nullptr)
    return FDropDown.FDropDownBox->ListSource()->DataSet();
  if (FLists.FLookupParams->LookupIsSetUp()) return FLists.FLookupParams->LookupDataSet();
  return nullptr;
}

rtl::String TAxisBarVd::GetDropDownBoxListField() {
  // Kinds whose list does not come from the box's source show the lookup's display field; the
  // fallbacks below do not apply to them.
  if (!BarKindOfVd(this).ListIsBoxSource) return FLists.FLookupParams->LookupDisplayFieldName();
  rtl::String field = FDropDown.FDropDownBox->GetActualListField();
  if (!field.empty()) return field;
  db::TDataSource* source = FDropDown.FDropDownBox->ListSource();
  if (source == nullptr || source->DataSet() == nullptr) return rtl::String();
  db::TDataSet* data = source->DataSet();
  // With no list field set on the box, a field named like the bar's own is preferred, then the
  // first field. For a bar on City and a list with Id and Name, the answer is Id; with a City
  // field in the list it is City.
  if (data->FindField(FieldName()) != nullptr) return FieldName();
  if (data->FieldCount() > 0) return data->Fields()->Fields(0)->FieldName();
  return rtl::String();
}

void TAxisBarVd::DropDownBoxApplyTextFilter(db::TDataSet* DataSet, const rtl::String& FieldName,
                                            TLSAutoFilterTypeVd Operation, const rtl::String& FilterText) {
  DefaultDropDownBoxApplyTextFilter(DataSet, FieldName, Operation, FilterText);
}

// Turns the typed text into a filter expression on the list's data set. With % as the wildcard,
// field Name and text O'Neil, a contains search gives [Name] like '%O''Neil%', and the other
// operations give [Name] like 'O''Neil%'.
void TAxisBarVd::DefaultDropDownBoxApplyTextFilter(db::TDataSet* DataSet, const rtl::String& FieldName,
                                                   TLSAutoFilterTypeVd Operation, const rtl::String& FilterText) {
  const rtl::String wildcard = FDropDown.FDropDownBox->GetLikeWildcardForSeveralCharacters();
  const rtl::String prefix = Operation == lsftContainsVd ? wildcard : rtl::String();
  if (DataSet == nullptr) return;
  if (FilterText.empty()) {
    // Empty text clears just the expression; the filter options and the Filtered switch stay as
    // they were.
    DataSet->SetFilter(rtl::String());
    return;
  }
  // The present options are read and changed, not rebuilt, so flags other than case sensitivity
  // survive.
  db::TFilterOptions options = DataSet->FilterOptions();
  if (CaseInsensitiveTextSearch())
    options.Include(db::foCaseInsensitive);
  else
    options.Exclude(db::foCaseInsensitive);
  DataSet->SetFilterOptions(options);
  rtl::String quoted;
  for (char16_t ch : FilterText) {
    quoted += ch;
    // A quote inside the text is doubled; a single one would end the literal early and break the
    // expression.
    if (ch == u'\'') quoted += ch;
  }
  DataSet->SetFilter(u"[" + FieldName + u"] like '" + prefix + quoted + wildcard + u"'");
  // Switched on last, so a data set that was not filtered yet starts with the options and
  // expression already in place.
  DataSet->SetFiltered(true);
}

// The box's inner grid keeps these events; without a box (no factory) they read empty and
// writes go nowhere.
TDropDownBoxCheckButtonEventVd TAxisBarVd::GetOnDropDownBoxCheckButton() {
  TCustomPopupDataGridBoxVd* box = DataListBox();
  return box != nullptr ? box->OnCheckButton() : TDropDownBoxCheckButtonEventVd();
}

void TAxisBarVd::SetOnDropDownBoxCheckButton(TDropDownBoxCheckButtonEventVd Value) {
  if (TCustomPopupDataGridBoxVd* box = DataListBox()) box->SetOnCheckButton(std::move(Value));
}

TDropDownBoxDrawColumnCellEventVd TAxisBarVd::GetOnDropDownBoxDrawColumnCell() {
  TCustomPopupDataGridBoxVd* box = DataListBox();
  return box != nullptr ? box->OnDrawColumnCell() : TDropDownBoxDrawColumnCellEventVd();
}

void TAxisBarVd::SetOnDropDownBoxDrawColumnCell(TDropDownBoxDrawColumnCellEventVd Value) {
  if (TCustomPopupDataGridBoxVd* box = DataListBox()) box->SetOnDrawColumnCell(std::move(Value));
}

TDropDownBoxGetCellParamsEventVd TAxisBarVd::GetOnDropDownBoxGetCellParams() {
  TCustomPopupDataGridBoxVd* box = DataListBox();
  return box != nullptr ? box->OnGetCellParams() : TDropDownBoxGetCellParamsEventVd();
}

void TAxisBarVd::SetOnDropDownBoxGetCellParams(TDropDownBoxGetCellParamsEventVd Value) {
  if (TCustomPopupDataGridBoxVd* box = DataListBox()) box->SetOnGetCellParams(std::move(Value));
}

TDropDownBoxTitleBtnClickEventVd TAxisBarVd::GetOnDropDownBoxTitleBtnClick() {
  TCustomPopupDataGridBoxVd* box = DataListBox();
  return box != nullptr ? box->OnTitleBtnClick() : TDropDownBoxTitleBtnClickEventVd();
}

void TAxisBarVd::SetOnDropDownBoxTitleBtnClick(TDropDownBoxTitleBtnClickEventVd Value) {
  if (TCustomPopupDataGridBoxVd* box = DataListBox()) box->SetOnTitleBtnClick(std::move(Value));
}

rtl::TNotifyEvent TAxisBarVd::OnDropDownBoxSortMarkingChanged() {
  TCustomPopupDataGridBoxVd* box = DataListBox();
  return box != nullptr ? box->OnSortMarkingChanged() : rtl::TNotifyEvent();
}

void TAxisBarVd::SetOnDropDownBoxSortMarkingChanged(rtl::TNotifyEvent Value) {
  if (TCustomPopupDataGridBoxVd* box = DataListBox()) box->SetOnSortMarkingChanged(std::move(Value));
}

// --- The edit buttons' geometry.

rtl::Integer TAxisBarVd::EditButtonWidth(TEditButtonVd* EditButton) {
  // A width of 0 means the button has no width of its own. The default then depends on the grid: a
  // flat one uses DefaultEditButtonWidth, one pixel wider without style services, and otherwise
  // the button is as wide as a vertical scroll bar.
  if (EditButton->Width() != 0) return EditButton->Width();
  if (Grid() != nullptr && Grid()->Flat()) return DefaultEditButtonWidth + (StyleServicesEnabledVd() ? 0 : 1);
  return gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
}

rtl::Integer TAxisBarVd::MainEditButtonWidth() { return EditButtonWidth(FButtons.FEditButton.get()); }

// Sums the visible buttons. In a flat grid without style services each extra button adds one pixel
// for a separator, but the main button does not: a main button of 16 and one visible extra of 20
// give 16 + 21 = 37.
rtl::Integer TAxisBarVd::EditButtonsWidth() {
  rtl::Integer width = FButtons.FEditButton->Visible() ? EditButtonWidth(FButtons.FEditButton.get()) : 0;
  const bool separators = Grid() != nullptr && Grid()->Flat() && !StyleServicesEnabledVd();
  for (rtl::Integer i = 0; i < FButtons.FEditButtons->Count(); ++i) {
    TEditButtonVd* button = FButtons.FEditButtons->EditButton(i);
    if (!button->Visible()) continue;
    width += EditButtonWidth(button) + (separators ? 1 : 0);
  }
  return width;
}

// Takes one and a half times the narrowest button's width, never less than the grid's own button
// height and, above that, at most the default row height. Widths 20 and 12 give 30 and 18, so 18;
// with a grid button height of 17 and rows of 40 the result is 18, and with a grid button height
// of 20 it is 20. Hidden buttons count too.
rtl::Integer TAxisBarVd::InplaceEditorButtonHeight() {
  TCustomDBAxisGridVd* grid = Grid();
  const rtl::Integer gridHeight = grid != nullptr ? grid->InplaceEditorButtonHeight() : 0;
  bool allDefault = FButtons.FEditButton->Width() == 0;
  rtl::Integer height = rtl::Round(FButtons.FEditButton->Width() * 3.0L / 2.0L);
  for (rtl::Integer i = 0; i < FButtons.FEditButtons->Count(); ++i) {
    const int width = FButtons.FEditButtons->EditButton(i)->Width();
    allDefault = allDefault && width == 0;
    // One button without a width of its own pulls the minimum down to 0, so the grid's height is
    // then used just as if all were default.
    height = std::min<rtl::Integer>(height, rtl::Round(width * 3.0L / 2.0L));
  }
  if (allDefault || height < gridHeight) return gridHeight;
  return grid != nullptr ? std::min<rtl::Integer>(height, grid->DefaultRowHeight()) : height;
}

// Returns the height kept in the field; unlike InplaceEditorButtonHeight it computes nothing.
rtl::Integer TAxisBarVd::GetInplaceEditorButtonHeight() { return FButtons.FInplaceEditorButtonHeight; }

namespace {

// Width taken by the visible cell buttons on one side of the cell. The two margins below use it to
// leave room for them: visible left buttons of 16 and 20 make a left margin of 36 and add nothing
// to the right one.
rtl::Integer DropDownCellButtonsWidth(TAxisBarVd* Bar, TEditButtonHorzPlacementVd Placement) {
  rtl::Integer width = 0;
  for (rtl::Integer i = 0; i < Bar->CellButtons()->Count(); ++i) {
    TCellButtonVd* button = Bar->CellButtons()->GetCellButton(i);
    if (button->Visible() && button->HorzPlacement() == Placement) width += Bar->EditButtonWidth(button);
  }
  return width;
}

}  // namespace

rtl::Integer TAxisBarVd::GetCellEditorLeftMargin() { return DropDownCellButtonsWidth(this, ebhpLeftVd); }
rtl::Integer TAxisBarVd::GetCellEditorRightMargin() { return DropDownCellButtonsWidth(this, ebhpRightVd); }
// Both arguments are ignored, so the bar gives the same answer for every cell.
bool TAxisBarVd::IsAlwaysShowEditButton(rtl::Integer, rtl::Integer) { return AlwaysShowEditButton(); }
TEditButtonDrawBackTimeVd TAxisBarVd::GetEditButtonsDrawBackTime() { return GetDefaultDrawBackTime(); }

// --- The in-cell edit-button box.

bool TAxisBarVd::UseInCellEditButtons() { return BarKindOfVd(this).IsPicture && !TextEditing(); }

gfx::TRect TAxisBarVd::GetInCellControlsRect(const gfx::TRect& Rect) { return Rect; }

void TAxisBarVd::SetupInCellEditButtons(TEditButtonsBoxVd* Box, const gfx::TRect& Rect) {
  // For a bar that does not use in-cell buttons the box is left untouched, its visibility
  // included.
  if (!UseInCellEditButtons()) return;
  Box->SetOnDown(TButtonDownEventVd(this, &TAxisBarVd::InCellEditButtonDown));
  Box->SetOnClick(rtl::TNotifyEvent(this, &TAxisBarVd::InCellEditButtonClick));
  Box->SetOnMouseMove(ui::TMouseMoveEvent(this, &TAxisBarVd::InCellEditButtonMouseMove));
  Box->SetOnMouseUp(ui::TMouseEvent(this, &TAxisBarVd::InCellEditButtonMouseUp));
  // The layout loads the bar's buttons into the box's lines, so it has to come before the update
  // of their states and default actions.
  LayoutInCellEditButtons(Box, Rect);
  UpdateInCellEditButtonActions(Box);
}

void TAxisBarVd::LayoutInCellEditButtons(TEditButtonsBoxVd* Box, const gfx::TRect& Rect) {
  // Loading comes first because the width tested and used below is that of the buttons just
  // loaded.
  LoadEditButtonsBox(Box, Rect.Bottom - Rect.Top);
  if (Box->ButtonsWidth() <= 0) {
    Box->SetVisible(false);
    return;
  }
  // The box sits against the right edge at full cell height: with a right edge of 200 and buttons
  // 34 wide, it starts at 166.
  Box->SetBounds(Rect.Right - Box->ButtonsWidth(), Rect.Top, Box->ButtonsWidth(), Rect.Bottom - Rect.Top);
  Box->SetVisible(true);
}

void TAxisBarVd::LoadEditButtonsBox(TEditButtonsBoxVd* Box, rtl::Integer MaxButtonHeight) {
  Box->BeginLayout();
  // Closes the layout on every way out, an exception included, so the box is not left in the
  // middle of one. It also means the layout has ended when the caller asks for the width.
  rtl::ScopeExit endLayout([Box] { Box->EndLayout(); });
  Box->SetButtonsCount(FButtons.FEditButtons->Count() + 1);
  Box->SetFlat(Grid() != nullptr && Grid()->Flat());
  Box->SetMaxButtonHeight(MaxButtonHeight);
  Box->Line(0).EditButton = FButtons.FEditButton.get();
  for (rtl::Integer i = 0; i < FButtons.FEditButtons->Count(); ++i) Box->Line(i + 1).EditButton = FButtons.FEditButtons->EditButton(i);
}

void TAxisBarVd::UpdateInCellEditButtonActions(TEditButtonsBoxVd* Box) {
  Box->SetBorderActive(true);
  Box->UpdateEditButtonControlsState();
  AssignEditButtonDefaultActions();
}

// Gives the parent-defined default action to at most one button: the main one if it is visible and
// has no click or down handler, otherwise the first extra button without handlers. If the main
// button has a click handler, the first extra a down handler and the next two none, just the
// second extra gets it.
void TAxisBarVd::AssignEditButtonDefaultActions() {
  const bool mainCarries = FButtons.FEditButton->Visible() && !OnEditButtonClick() && !OnEditButtonDown();
  FButtons.FEditButton->SetParentDefinedDefaultAction(mainCarries);
  bool carried = mainCarries;
  for (rtl::Integer i = 0; i < FButtons.FEditButtons->Count(); ++i) {
    TEditButtonVd* button = FButtons.FEditButtons->EditButton(i);
    const bool carries = !carried && !button->OnClick() && !button->OnDown();
    // Set for each button, also to false, so a mark left from an earlier call goes away once
    // handlers change.
    button->SetParentDefinedDefaultAction(carries);
    carried = carried || carries;
  }
}

namespace {

// The in-cell box is a child of the grid; its controls sit in it.
TEditButtonsBoxVd* DropDownBoxOfControl(rtl::TObject* Sender) {
  // Gives null for a null sender, one that is no control, or one whose direct parent is not such a
  // box.
  auto* control = dynamic_cast<ui::TControl*>(Sender);
  return control != nullptr ? dynamic_cast<TEditButtonsBoxVd*>(control->Parent()) : nullptr;
}

}  // namespace

// Handles a click on a button in the cell's box: the button's own handler runs first, and the
// grid's default action follows only if that handler left the click unhandled and the button has a
// default action.
void TAxisBarVd::InCellEditButtonClick(rtl::TObject* Sender) {
  TCustomDBAxisGridVd* grid = Grid();
  TEditButtonsBoxVd* box = DropDownBoxOfControl(Sender);
  const int line = DropDownBoxLineOf(box, Sender);
  // A line of 0 or more proves that Sender is a control held by the box, which the unchecked cast
  // below relies on.
  if (line < 0 || grid == nullptr) return;
  auto* control = static_cast<TEditButtonControlVd*>(Sender);
  const TCellButtonStyleVd style = ButtonStyle();
  // For these three styles the grid's own click routine runs before the bar's handler, whatever
  // that handler later reports as handled.
  if ((style == cbsEllipsis || style == cbsDropDown || style == cbsAltDropDown) && line == 0) grid->EditButtonClick();
  bool handled = false;
  if (line == 0) {
    grid->CallHandler(OnEditButtonClick(), Sender, handled);
    // The main button's event belongs to the bar, while each extra button carries its own. The
    // false near the end of the call marks a click; the down handler passes true there.
    if (!handled && FButtons.FEditButton->DefaultAction())
      grid->EditButtonDefaultAction(nullptr, nullptr, FButtons.FEditButton.get(), control, gfx::TRect{}, this, false, handled);
    return;
  }
  TEditButtonVd* button = FButtons.FEditButtons->EditButton(line - 1);
  button->Click(Sender, handled);
  // This click does not go through the grid's CallHandler as the main button's does; the check
  // stands between the handler and the default action, which goes on to use the button and the
  // grid.
  grid->DataSteps().Check();
  if (!handled && button->DefaultAction())
    grid->EditButtonDefaultAction(nullptr, nullptr, button, control, gfx::TRect{}, this, false, handled);
}

void TAxisBarVd::InCellEditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
  // Cleared before the early exits, so a sender that is not found reports the press as unhandled
  // and not whatever the caller passed in.
  Handled = false;
  TCustomDBAxisGridVd* grid = Grid();
  TEditButtonsBoxVd* box = DropDownBoxOfControl(Sender);
  const int line = DropDownBoxLineOf(box, Sender);
  if (line < 0 || grid == nullptr) return;
  // Focus moves to the box's parent before any handler, menu or default action runs, even if the
  // press is then handled elsewhere.
  if (ui::TWinControl* parent = box->Parent()) parent->SetFocus();
  auto* control = static_cast<TEditButtonControlVd*>(Sender);
  if (line == 0) {
    grid->CallHandler(OnEditButtonDown(), Sender, TopButton, AutoRepeat, Handled);
    if (!Handled && FButtons.FEditButton->DefaultAction())
      grid->EditButtonDefaultAction(nullptr, nullptr, FButtons.FEditButton.get(), control, gfx::TRect{}, this, true, Handled);
    return;
  }
  TEditButtonVd* button = FButtons.FEditButtons->EditButton(line - 1);
  grid->CallHandler(button->OnDown(), Sender, TopButton, AutoRepeat, Handled);
  // An extra button has three chances in a fixed order: its down handler, its popup menu, then the
  // default action, each tried only while the press is unhandled. The main button has no menu
  // step.
  if (!Handled) Handled = PopupEditButtonMenuVd(grid, button, control);
  if (!Handled && button->DefaultAction())
    grid->EditButtonDefaultAction(nullptr, nullptr, button, control, gfx::TRect{}, this, true, Handled);
}

// SetupInCellEditButtons connects this and the next method to the box; a bar does nothing on a
// move or a release.
void TAxisBarVd::InCellEditButtonMouseMove(rtl::TObject*, ui::TShiftState, int, int) {}
void TAxisBarVd::InCellEditButtonMouseUp(rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {}

// --- Drop-down forms.

void TAxisBarVd::GetDefaultDropDownForm(ui::TCustomForm*& DropDownForm, bool& Flag) {
  // The form is always reset, but Flag changes only when a form is found. For picture kinds, or
  // with no memo form class set, the caller gets null and its own Flag back.
  DropDownForm = nullptr;
  if (BarKindOfVd(this).IsPicture || MemoEditFormClassVd == nullptr) return;
  DropDownForm = TCustomDropDownFormVd::GlobalRefOf(MemoEditFormClassVd);
  if (DropDownForm != nullptr) Flag = false;
}

void TAxisBarVd::DoOpenDropDownForm(TEditButtonVd* Button, ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams) {
  CallGridHandler(Grid(), FDropDown.FOnOpenDropDownForm, Grid(), this, Button, DropDownForm, DynParams);
}

void TAxisBarVd::DoCloseDropDownForm(TEditButtonVd* Button, bool Accept, ui::TCustomForm* DropDownForm,
                                     TDynVarsVd* DynParams) {
  // The handler runs before the form's parameters are read below, so the form must still exist
  // when it returns.
  CallGridHandler(Grid(), FDropDown.FOnCloseDropDownForm, Grid(), this, Button, Accept, DropDownForm, DynParams);
  auto* form = dynamic_cast<TCustomDropDownFormVd*>(DropDownForm);
  auto* params = form != nullptr ? dynamic_cast<TAxisGridDropDownFormSysParams*>(form->SysParams()) : nullptr;
  // Only a form opened with the grid's own parameters and a place box needs the message; any other
  // form is finished once the handler has run.
  if (params == nullptr || params->FPlaceBox == nullptr || Grid() == nullptr) return;
  const win::HWND wnd = Grid()->Handle();
  // Posted, not sent: the call returns at once and the grid gets the message later from its queue.
  // The message carries the bare address of the place box, which does not keep the box alive.
  win::PostMessage(wnd, win::WM_USER, static_cast<win::WPARAM>(wnd), reinterpret_cast<win::LPARAM>(params->FPlaceBox));
}

void TAxisBarVd::FillMRUListValues(rtl::TObject*, rtl::TStrings* AutogenItems) {
  db::TField* field = Field();
  // Values are gathered from an active data set only; with none, or when no features object is
  // found for it, AutogenItems stays as it was passed in.
  if (field == nullptr || field->DataSet() == nullptr || !field->DataSet()->Active()) return;
  if (TDatasetFeaturesVd* features = FindDataSetFeatures(field->DataSet()))
    features->FillFieldUniqueValues(field, AutogenItems);
}

}  // namespace vd
