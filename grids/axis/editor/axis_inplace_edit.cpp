// The axis grid's in-place editor: what it takes from the current cell, and the edit
// style the cell's bar asks for.

#include "grids/axis/editor/axis_inplace_edit.h"

#include <algorithm>

#include "components/base/text_drawing.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/clipboard.h"
#include "platform/ui/control_types.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// The data-list styles count as lookups too: for all four, an edited text is turned into a key by
// searching the list's dataset.
bool InplaceIsLookupStyle(TEditStyle Style) {
  return Style == esLookupDataList || Style == esAltLookupDataList || Style == esDataList || Style == esAltDataList;
}

// Plain times are left out; the alternate drop-down style, which wants them as well, tests for
// ftTime itself.
bool InplaceIsDateType(db::TFieldType Type) {
  return Type == db::ftDate || Type == db::ftDateTime || Type == db::ftTimeStamp;
}

// The list styles the drop-down button styles share; nullopt-free: false when none fits.
bool InplaceListStyle(TAxisBarVd* Bar, bool Alt, TEditStyle& Style) {
  // An active lookup wins over the list of the bar's kind, and being read-only rules out a pick
  // list but neither of the others. Style is left untouched when the answer is false. A read-only
  // pick-list bar without a lookup therefore gets false, and cbsDropDown turns that into
  // esDropDown.
  const TBarKindListVd list = BarKindOfVd(Bar).List;
  if (Bar->LookupParams()->LookupActive()) {
    Style = Alt ? esAltLookupDataList : esLookupDataList;
  } else if (list == TBarKindListVd::PickList && !Bar->ReadOnly()) {
    Style = Alt ? esAltPickList : esPickList;
  } else if (list == TBarKindListVd::DataList) {
    Style = Alt ? esAltDataList : esDataList;
  } else {
    return false;
  }
  return true;
}

}  // namespace

TEditStyle EditButtonStyleForBarVd(TAxisBarVd* Bar) {
  if (Bar == nullptr) return esSimple;
  db::TField* field = Bar->Field();
  TEditStyle style = esSimple;
  switch (Bar->ButtonStyle()) {
    case cbsAuto:
      // The order of these tests is the precedence: a date field with an active lookup drops down
      // its list and not the calendar, and a form is considered only when neither applies.
      if (InplaceListStyle(Bar, false, style)) return style;
      if (field != nullptr && InplaceIsDateType(field->DataType()) && !Bar->ReadOnly()) return esDateCalendar;
      if (TDropDownFormCallParamsVd* form = Bar->DropDownFormParams();
          form != nullptr && (form->DropDownForm() != nullptr || !form->DropDownFormClassName().empty()))
        return esDropDown;
      return esSimple;
    case cbsEllipsis: return esEllipsis;
    case cbsNone: return esSimple;
    case cbsUpDown: return esUpDown;
    case cbsDropDown: return InplaceListStyle(Bar, false, style) ? style : esDropDown;
    case cbsAltUpDown: return esAltUpDown;
    case cbsAltDropDown:
      if (InplaceListStyle(Bar, true, style)) return style;
      // The "Alt" drop-down offers the calendar for times too, and whether the bar may write.
      if (field != nullptr && (InplaceIsDateType(field->DataType()) || field->DataType() == db::ftTime))
        return esAltCalendar;
      return esAltDropDown;
  }
  return esSimple;
}

// Gives nullptr when there is no grid or it is of another kind, which is why the callers test the
// result before using it.
TCustomDBAxisGridVd* TDBAxisGridInplaceEdit::AxisGrid() const { return dynamic_cast<TCustomDBAxisGridVd*>(Grid()); }

void TDBAxisGridInplaceEdit::WMCommand(ui::TMessage& Message) {
  TInplaceEdit::Dispatch(Message);
  // The base class has handled the message already; the grid's window now gets the same command
  // with the same parameters. The test above keeps Handle from being asked for while the grid has
  // no window.
  if (Grid() != nullptr && Grid()->HandleAllocated())
    win::SendMessage(Grid()->Handle(), win::WM_COMMAND, Message.WParam, Message.LParam);
}

TAxisBarVd* TDBAxisGridInplaceEdit::GetAxisBar() const {
  TCustomDBAxisGridVd* grid = AxisGrid();
  if (grid == nullptr || grid->AxisBars() == nullptr) return nullptr;
  const rtl::Integer index = grid->SelectedIndex();
  // With no bars the count is 0, so no index passes and the answer is nullptr.
  return index >= 0 && index < grid->AxisBars()->Count() ? grid->AxisBars()->AxisBar(index) : nullptr;
}

void TDBAxisGridInplaceEdit::SetEditButtonStyle(TEditStyle Value) {
  // This is the style asked for; FEditStyle holds the one in force, which the key and list
  // handling test.
  FEditButtonStyle = Value;
  UpdateEditStyle();
  Invalidate();
}

// A bar that asks for no style leaves it to its first visible button.
void TDBAxisGridInplaceEdit::UpdateEditStyle() {
  const TEditStyle style = FEditButtonStyle != esSimple ? FEditButtonStyle : EditStyleOfButtons();
  if (style != FEditStyle) {
    FEditStyle = style;
    Invalidate();
  }
  // Runs even when the style did not change, since two bars can share a style and still have
  // different lists.
  SelectActiveList();
}

gfx::TRect TDBAxisGridInplaceEdit::CalcCoreControlRect() {
  TCustomDBAxisGridVd* grid = AxisGrid();
  if (grid == nullptr) return TInplaceEdit::GetCoreControlRect();
  TAxisBarVd* bar = GetAxisBar();
  const bool flat = grid->Flat();
  gfx::TRect r{grid->GetEditorTextLeftMargin(bar), flat ? 1 : 2, Width() - 2, flat ? Height() - 1 : Height()};
  // A row barely taller than the text would clip it: give the edit a pixel more each way.
  const int fh = GetFontTextHeightVd(grid->Canvas(), Font(), false);
  // In a flat editor 20 high the rectangle runs from 1 to 19, a height of 18. A text height of 19
  // moves the top to 0, which is enough; a text height of 20 also moves the bottom to 20, the edge
  // of the editor.
  if (fh - 1 >= r.Height()) r.Top -= 1;
  if (r.Height() < fh && r.Bottom < Height()) r.Bottom += 1;
  const bool rightToLeft = UseRightToLeftAlignment();
  // The buttons and the image take opposite ends, and right-to-left alignment swaps them. Reading
  // left to right, buttons 16 wide and an image 16 wide take 16 from the right and 21 from the
  // left.
  if (rightToLeft)
    r.Left += ButtonsWidth();
  else
    r.Right -= ButtonsWidth();
  if (bar != nullptr && bar->ImageList() != nullptr && bar->ShowImageAndText()) {
    const int image = bar->ImageList()->Width() + 5;
    if (rightToLeft)
      r.Right -= image;
    else
      r.Left += image;
  }
  return r;
}

void TDBAxisGridInplaceEdit::UpdateContents() {
  FFixedDownButton = -1;
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) {
    TInplaceEdit::UpdateContents();
    return;
  }
  SetEditButtonStyle(EditButtonStyleForBarVd(bar));
  SetFont(bar->Font());

  const bool readOnlyByBar = !bar->CanModify(false);
  TAxisColCellParamsVd* params = grid->GetColCellParamsVd();
  // The bar's own settings go in first, so that the focused cell's font, state and text replace
  // them. The background is kept in a local variable and copied into the params only after
  // GetCellParams has seen it.
  bar->FillColCellParams(params);
  gfx::TColor background = bar->Color();
  params->SetFont(Font());
  params->SetState(TGridDrawState{gdFocused});
  bar->GetEditText();
  params->SetText(grid->EditText());
  params->SetReadOnly(readOnlyByBar);
  grid->GetCellParams(bar, Font(), background, TGridDrawState{gdFocused});
  params->SetBackground(background);
  // Skipped while the grid is still being loaded; the params then keep what the steps above put
  // in.
  if (!grid->ComponentState().Contains(rtl::csLoading)) bar->GetColCellParams(true, params);
  SetColor(params->Background());
  FImageIndex = params->ImageIndex();
  // The hooks have the last word on read-only, whichever way they turned it.
  StoreReadOnly(params->ReadOnly());

  SetWordWrap(bar->CurLineWordWrap(bar->GetCellHeight(grid->Row())));

  // Emptied before the mask changes, so that the previous cell's text never meets the new cell's
  // mask. The new text goes in once its mask is in place.
  SetText(u"");
  SetEditMask(bar->GetEditMask());
  SetText(params->Text());
  SetMaxLength(grid->GetEditLimit());
  SetEditButtonPressed(false);
}

TInplaceEditCoreControl* TDBAxisGridInplaceEdit::CreateEditCoreControl() {
  return rtl::Create<TDBAxisGridnplaceEditCoreControl>(this);
}

void TDBAxisGridInplaceEdit::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  // Wrapping is a style of the edit's window, fixed when the window is made.
  if (EditCoreControl() != nullptr && EditCoreControl()->HandleAllocated()) EditCoreControl()->RecreateWnd();
}

bool TDBAxisGridInplaceEdit::KeepsLineKey(ui::Word Key) const {
  if (!FWordWrap || (Key != win::VK_UP && Key != win::VK_DOWN)) return false;
  TCustomDBAxisGridVd* grid = AxisGrid();
  if (grid == nullptr || !grid->Options().Contains(goAlwaysShowEditorVd)) return true;
  // With the editor always shown, the grid has no other way to leave the cell: the edge
  // lines and a whole selection hand the key to it.
  TInplaceEditCoreControl* edit = EditCoreControl();
  const int length = static_cast<int>(edit->EditText().size());
  // An empty text passes this test as well, with start and length both 0, so an empty cell hands
  // the key to the grid.
  if (edit->SelStart() == 0 && edit->SelLength() == length) return false;
  const win::HWND wnd = edit->Handle();
  const win::LRESULT caretLine =
      win::SendMessage(wnd, win::EM_LINEFROMCHAR, static_cast<win::WPARAM>(edit->SelStart() + edit->SelLength()), 0);
  if (Key == win::VK_UP) return caretLine > 0;
  return caretLine < win::SendMessage(wnd, win::EM_GETLINECOUNT, 0, 0) - 1;
}

void TDBAxisGridInplaceEdit::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
  FBackspaceDone = false;
  if ((FEditStyle == esEllipsis || FEditStyle == esDropDown) && Key == win::VK_RETURN &&
      Shift == ui::TShiftState{ui::ssCtrl}) {
    // The line feed Ctrl+Enter has already queued is the button's, not the text's.
    win::MSG pending{};
    win::PeekMessage(pending, EditCoreControl()->Handle(), win::WM_CHAR, win::WM_CHAR, win::PM_REMOVE);
    if (TCustomDBAxisGridVd* grid = AxisGrid()) grid->EditButtonClick();
    Key = 0;
    return;
  }
  if (Key == win::VK_DELETE && Shift.Empty() && DeleteListText()) {
    Key = 0;
    return;
  }
  if (Key == win::VK_BACK && BackspaceListText()) return;
  TInplaceEdit::KeyDown(Key, Shift);
}

// Delete in a cell whose text is a list's value: all of it clears the value, a part of it
// only by the bar's leave (OnNotInList). Answers whether the key was used up.
bool TDBAxisGridInplaceEdit::DeleteListText() {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) return false;
  const TAxisBarKindVd& kind = BarKindOfVd(bar);
  // Only cells whose text stands for a list value are handled here. For others, and for a bar that
  // cannot be modified, false sends Delete on to the ordinary key handling.
  if (!(kind.ValueIsKey || (kind.CompletesFromPickList && bar->LimitTextToListValues())) || !bar->CanModify(false))
    return false;
  const int start = SelStart();
  const int length = SelLength();
  const rtl::String text = Text();
  if (start == 0 && length == static_cast<int>(text.size()) && bar->CanModify(true)) {
    if (InplaceIsLookupStyle(FEditStyle)) {
      // A lookup may write several key fields, so one that cannot be modified stops the whole
      // clearing. The key still counts as used up; otherwise the edit would delete the text while
      // the value stayed.
      for (db::TField* key : bar->LookupParams()->KeyFields())
        if (!key->CanModify()) return true;
      grid->DataLink()->Edit();
      grid->DataLink()->Modified();
      // The key value and the shown text are cleared together, so that the cell does not show one
      // value and hold another.
      grid->SetEditKeyValue(rtl::Variant::Null());
      grid->SetEditText(grid->Col(), grid->Row(), u"");
      SetText(u"");
      ListFollowsText();
      if (ListAutoFilters(bar)) ApplyListTextFilter(u"");
      return true;
    }
    if ((FEditStyle == esPickList || FEditStyle == esAltPickList) && kind.Write == TBarKindWriteVd::Key) {
      SetText(u"");
      grid->SetEditText(grid->Col(), grid->Row(), Text());
      grid->SetEditKeyValue(rtl::Variant::Null());
      return true;
    }
    // No key has to be cleared in this case, so the ordinary edit deletes the text.
    return false;
  }
  if (bar->OnNotInList()) {
    if (bar->CanModify(true)) {
      // With "abcdef", start 2 and length 3, the text becomes "abf" and the caret stands at 2.
      SetText(text.substr(0, static_cast<std::size_t>(start)) + text.substr(static_cast<std::size_t>(start + length)));
      SetSel(start, 0);
    }
    UpdateEditValueFromText();
    ListFollowsText();
  }
  // Without an OnNotInList handler the key is swallowed, so a partial delete cannot leave a text
  // that the list does not contain.
  return true;
}

void TDBAxisGridInplaceEdit::UpdateEditValueFromText() {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr || !bar->CanModify(true)) return;
  grid->SetEditText(grid->Col(), grid->Row(), Text());
  if (!InplaceIsLookupStyle(FEditStyle)) return;
  TDBLookupDataVd* lookup = bar->LookupParams();
  db::TDataSet* list = bar->GetDropDownListDataSet();
  // Locate compares the whole display text, ignoring case, and moves the list to the row it finds;
  // the key is then read from that row. A text with no match gets a null key, so the key of the
  // previous text does not stay behind.
  if (list != nullptr && !lookup->LookupDisplayFieldName().empty() &&
      list->Locate(lookup->LookupDisplayFieldName(), rtl::Variant(Text()), db::TLocateOptions{db::loCaseInsensitive}))
    grid->SetEditKeyValue(list->FieldValues(lookup->LookupKeyFieldNames()));
  else
    grid->SetEditKeyValue(rtl::Variant::Null());
}

void TDBAxisGridnplaceEditCoreControl::CreateParams(ui::TCreateParams& Params) {
  TInplaceEditCoreControl::CreateParams(Params);
  // A multi-line edit wraps its text only when it lacks ES_AUTOHSCROLL, so that flag alone
  // separates the two modes. The edit is multi-line in both.
  Params.Style |= win::ES_MULTILINE | win::ES_AUTOVSCROLL | win::WS_CLIPCHILDREN;
  if (FAxisEdit->WordWrap())
    Params.Style &= ~win::ES_AUTOHSCROLL;
  else
    Params.Style |= win::ES_AUTOHSCROLL;
}

// The key is offered in turn to the wrapped text, to the buttons' shortcuts and to the inherited
// handling, and the first to take it ends the search.
void TDBAxisGridnplaceEditCoreControl::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
  if (FAxisEdit->KeepsLineKey(Key)) {
    // The edit moves the caret itself; the grid must not see the key as navigation.
    ui::TCustomMaskEdit::KeyDown(Key, Shift);
    return;
  }
  // Before grid navigation: Alt shortcuts arrive here as system keys too.
  if (FAxisEdit->ButtonShortCutKeyDown(Key, Shift)) {
    Key = 0;
    return;
  }
  TInplaceEditCoreControl::KeyDown(Key, Shift);
}

// A press that reaches the editor itself and not its inner edit only moves the focus.
void TDBAxisGridInplaceEdit::MouseDown(ui::TMouseButton, ui::TShiftState, int, int) { SetFocus(); }

void TDBAxisGridnplaceEditCoreControl::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TInplaceEditCoreControl::MouseDown(Button, Shift, X, Y);
  // Only the press that completes a double click carries ssDouble. It steps the bar's value
  // forward by 1, or back by 1 with Shift held.
  if (!Shift.Contains(ui::ssDouble)) return;
  if (TAxisBarVd* bar = AxisBar(); bar != nullptr && bar->DblClickNextVal())
    bar->SetNextFieldValue(Shift.Contains(ui::ssShift) ? -1 : 1);
}

bool TDBAxisGridInplaceEdit::HandlePaste(ui::TMessage& Message) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) return TInplaceEdit::HandlePaste(Message);
  // True reports the paste as dealt with, so a cell that may not be edited swallows it and the
  // inherited paste never runs.
  if (!grid->CanEditByAllowedOperations() || !bar->CanModify(false)) return true;
  ui::TClipboard* clipboard = ui::Clipboard();
  const TAxisBarKindVd& kind = BarKindOfVd(bar);
  const bool limited = bar->LimitTextToListValues();
  const rtl::String text = Text();
  const int start = SelStart();
  const int length = SelLength();
  const bool listBar = kind.ValueIsKey || (kind.TextIsListValue && limited);
  if (!listBar) {
    if (!EditCanModify() || !(clipboard->HasFormat(win::CF_TEXT) || clipboard->HasFormat(win::CF_OEMTEXT) ||
                              clipboard->HasFormat(win::CF_UNICODETEXT)))
      return TInplaceEdit::HandlePaste(Message);
    rtl::String acceptable = bar->GetAcceptableEditText(clipboard->AsText());
    // The selected characters are about to be replaced, so their length counts as free room. With
    // a limit of 10, a text of 8 and 3 selected, 5 characters fit and a longer paste is cut to 5.
    if (const int limit = MaxLength(); limit > 0) {
      // A text already past the limit takes nothing rather than a negative cut.
      const int room = std::max(0, limit - static_cast<int>(text.size()) + length);
      if (static_cast<int>(acceptable.size()) > room) acceptable.resize(static_cast<std::size_t>(room));
    }
    const rtl::String pasted = text.substr(0, static_cast<std::size_t>(start)) + acceptable +
                               text.substr(static_cast<std::size_t>(start + length));
    if (grid->DataLink()->Edit()) {
      grid->DataLink()->Modified();
      SetText(pasted);
      SetSel(start + static_cast<int>(acceptable.size()), 0);
      grid->SetEditText(grid->Col(), grid->Row(), pasted);
      win::SendMessage(EditCoreControl()->Handle(), win::EM_SCROLLCARET, 0, 0);
    }
    return true;
  }
  if (!clipboard->HasFormat(win::CF_TEXT)) return true;
  // The list is searched for the text the cell would have after the paste, not for the clipboard's
  // part alone. Pasting "rl" over the "xx" of "Bexxin" looks for "Berlin".
  const rtl::String wanted = text.substr(0, static_cast<std::size_t>(start)) + clipboard->AsText() +
                             text.substr(static_cast<std::size_t>(start + length));
  db::TDataSet* list = bar->GetDropDownListDataSet();
  if (kind.ListIsDataSet && list != nullptr && list->Active()) {
    rtl::String shown = wanted;
    rtl::Variant value = rtl::Variant::Null();
    const bool found = FindListText(bar, list, wanted, shown, value);
    // A bar limited to its list refuses an unknown text before the record is put into edit mode,
    // so nothing changes.
    if (!found && limited) return true;
    if (grid->DataLink()->Edit()) {
      grid->DataLink()->Modified();
      SetText(shown);
      // A completed text shows what the list added to the pasted part as selected.
      const int end = static_cast<int>(shown.size());
      // If "Ber" is completed to "Berlin", the selection starts at 3 and covers 3 characters, so
      // further typing replaces the added part. The minimum keeps the start inside a shown text
      // that is shorter than the pasted one.
      if (found)
        SetSel(std::min(static_cast<int>(wanted.size()), end), end - std::min(static_cast<int>(wanted.size()), end));
      else
        SetSel(end, 0);
      grid->SetEditKeyValue(value);
      grid->SetEditText(grid->Col(), grid->Row(), Text());
    }
    return true;
  }
  const rtl::Integer index = bar->LocatePickList(wanted, true);
  // A text found in the list counts as a match only while the grid lets the cell's data change; a
  // limited bar otherwise refuses it like an unknown one.
  const bool matched = index >= 0 && grid->CanModifyCellData();
  if (!matched && limited) return true;
  if (grid->DataLink()->Edit()) {
    if (grid->DataLink()->Editing()) grid->DataLink()->Modified();
    SetText(matched ? bar->PickList()->Strings(index) : wanted);
    grid->SetEditText(grid->Col(), grid->Row(), Text());
    // The keys run parallel to the pick list, so the index of the text also finds its key. With no
    // keys only the text is written.
    if (matched && bar->KeyList()->Count() > 0) grid->SetEditKeyValue(rtl::Variant(bar->KeyList()->Strings(index)));
  }
  return true;
}

void TDBAxisGridInplaceEdit::UpdateImageIndex() {
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr || bar->ImageList() == nullptr) return;
  rtl::Integer index = FImageIndex;
  if (bar->PickList()->Count() == 0) {
    db::TField* field = bar->Field();
    // Without a pick list a numeric field's value is itself the image index: 3 shows image 3, and
    // null gives -1, which is replaced below by the bar's NotInKeyListIndex. With a pick list the
    // text's position in it is the index, and a text not found ends the same way.
    if (field != nullptr && field->IsNumeric()) index = field->IsNull() ? -1 : field->AsInteger();
  } else {
    index = bar->PickList()->IndexOf(Text());
  }
  if (index == -1) index = bar->NotInKeyListIndex();
  if (index == FImageIndex) return;
  FImageIndex = index;
  Invalidate();
}

}  // namespace vd
