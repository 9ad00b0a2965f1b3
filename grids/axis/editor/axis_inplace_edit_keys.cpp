// The axis grid's in-place editor at the keyboard: typing completed from the cell's pick
// list or lookup list, backspace over a list value, cut and clear of a limited value, and
// the inner edit's text rectangle.

#include <algorithm>
#include <optional>

#include "components/base/platform_helpers.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/text/mru_list.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_data_link.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/db/dataset_watch.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/control_types.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

bool KeysIsLookupStyle(TEditStyle Style) {
  return Style == esLookupDataList || Style == esAltLookupDataList || Style == esDataList || Style == esAltDataList;
}

std::size_t KeysAt(int Index) { return static_cast<std::size_t>(std::max(Index, 0)); }

}  // namespace

rtl::String TDBAxisGridInplaceEdit::GetTextWithoutSelection() const {
  const rtl::String text = Text();
  const std::size_t start = std::min(KeysAt(SelStart()), text.size());
  const std::size_t stop = std::min(start + KeysAt(SelLength()), text.size());
  return text.substr(0, start) + text.substr(stop);
}

bool TDBAxisGridInplaceEdit::FindListText(TAxisBarVd* Bar, db::TDataSet* List, const rtl::String& Text,
                                          rtl::String& Shown, rtl::Variant& Value) {
  if (List == nullptr || !List->Active()) return false;
  const rtl::String field = Bar->GetDropDownBoxListField();
  if (!List->Locate(field, rtl::Variant(Text), db::TLocateOptions{db::loPartialKey}) &&
      !(Bar->CaseInsensitiveTextSearch() &&
        List->Locate(field, rtl::Variant(Text), db::TLocateOptions{db::loPartialKey, db::loCaseInsensitive})))
    return false;
  // The program's code that a move runs may have closed the list.
  if (!List->Active()) return false;
  if (db::TField* listField = List->FindField(field)) Shown = listField->Text();
  Value = List->FieldValues(BarKindOfVd(Bar).ListIsBoxSource ? field : Bar->LookupParams()->LookupKeyFieldNames());
  return true;
}

void TDBAxisGridInplaceEdit::KeyPress(char16_t& Key) {
  // Either separator key types the one the locale writes numbers with.
  if (Key == u'.' || Key == u',') {
    TAxisBarVd* bar = GetAxisBar();
    if (bar != nullptr && bar->Field() != nullptr && bar->Field()->IsNumeric()) Key = rtl::FormatSettings().DecimalSeparator;
  }
  ProcessKeyChar(Key);
  if (Key == 0) return;
  // A single-line cell takes no line break from Ctrl+Enter.
  if (Key == u'\n' && !FWordWrap && ui::KeyboardStateToShiftState() == ui::TShiftState{ui::ssCtrl}) {
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
  // Backspace in an empty cell has nothing to change, so it offers every recent value.
  if (Key == u'\b' && MRUList() != nullptr && MRUList()->Active() && Visible() && !FDroppedDown && Text().empty())
    DropDownMRUList();
}

void TDBAxisGridInplaceEdit::KeyUp(ui::Word& Key, ui::TShiftState Shift) {
  TInplaceEdit::KeyUp(Key, Shift);
  // The list's grid ends a sort marking by Ctrl when Ctrl comes up.
  if (Key == win::VK_CONTROL && KeysIsLookupStyle(FEditStyle) && FListVisible && FDataList != nullptr)
    if (ui::TWinControl* inner = FDataList->InnerDataGrid()) inner->Perform(win::WM_KEYUP, Key, 0);
}

bool TDBAxisGridInplaceEdit::ListAutoFilters(TAxisBarVd* Bar) const {
  return FListVisible && Bar->DropDownBox()->ListSourceAutoFilter();
}

// After a deletion the open list shows the row of what is left.
void TDBAxisGridInplaceEdit::ListFollowsText() {
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) return;
  if (FDataList != nullptr)
    FDataList->SetKeyValue(grid->EditKeyValue());
  else if (FPickList != nullptr)
    FPickList->SetItemIndex(bar->LocatePickList(grid->EditText(), false));
}

void TDBAxisGridInplaceEdit::ProcessKeyChar(char16_t& Key) {
  const bool deleted = Key == u'\b' && FBackspaceDone;
  FBackspaceDone = false;
  FCharKeyStr = rtl::String(1, Key);
  // Both halves of a character outside the basic plane are one key press: completion
  // takes or drops them together.
  bool pair = false;
  const win::HWND wnd = EditCoreControl()->Handle();
  win::MSG next{};
  if (rtl::IsHighSurrogate(Key) && win::PeekMessage(next, wnd, win::WM_CHAR, win::WM_CHAR, win::PM_NOREMOVE) &&
      rtl::IsLowSurrogate(static_cast<char16_t>(next.wParam))) {
    FCharKeyStr += static_cast<char16_t>(next.wParam);
    pair = true;
  }
  ProcessCharKeyStr(FCharKeyStr);
  // Whatever the list made of it, the key-down has done this backspace's deletion.
  if (deleted) FCharKeyStr.clear();
  if (!FCharKeyStr.empty()) return;
  Key = 0;
  if (pair) RemovePendingMessageVd(wnd, win::WM_CHAR);
}

void TDBAxisGridInplaceEdit::ProcessCharKeyStr(rtl::String& S) {
  if (S.size() == 1 && S[0] < u' ' && S[0] != u'\b') return;
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr) return;
  const TAxisBarKindVd& kind = BarKindOfVd(bar);
  const bool backspace = S == u"\b";
  db::TDataSet* list = nullptr;
  const bool lookupMode = KeysIsLookupStyle(FEditStyle) && grid->CanModifyCellData() &&
                          grid->CanEditByAllowedOperations() && (list = bar->GetDropDownListDataSet()) != nullptr &&
                          list->Active();
  if (!lookupMode) {
    if (kind.CompletesFromPickList && grid->CanModifyCellData()) {
      if (!backspace)
        CompleteFromPickList(bar, S);
      else if (bar->LimitTextToListValues() || kind.ValueIsKey)
        S.clear();
    }
    return;
  }
  if (!backspace) {
    // The search and the filter going and coming back around the new text move the list
    // unseen: it is shown once, as it ends up.
    db::TDataSource* source = bar->DropDownBox()->ListSource();
    db::TDataSet* shown = ListAutoFilters(bar) && source != nullptr ? source->DataSet() : nullptr;
    std::optional<db::TControlsDisabled> disabled;
    if (shown != nullptr) disabled.emplace(shown);
    CompleteFromLookupList(bar, list, S);
    // Found or not, the editor has set the text itself.
    S.clear();
    return;
  }
  if (ListAutoFilters(bar)) ApplyListTextFilter(Text().substr(0, KeysAt(SelStart())));
  if (kind.TextIsListValue) S.clear();
}

// Answers whether the pick list had an item for the typed prefix.
bool TDBAxisGridInplaceEdit::CompleteFromPickList(TAxisBarVd* Bar, rtl::String& S) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  const rtl::String prefix = Text().substr(0, KeysAt(SelStart())) + S;
  const rtl::Integer index = Bar->LocatePickList(prefix, true);
  if (index < 0) {
    if (Bar->LimitTextToListValues()) S.clear();
    return false;
  }
  S.clear();
  if (grid->DataLink()->Edit() && grid->DataLink()->Editing()) grid->DataLink()->Modified();
  SetText(Bar->PickList()->Strings(index));
  const int end = static_cast<int>(Text().size());
  const int typed = std::min(static_cast<int>(prefix.size()), end);
  SetSel(typed, end - typed);
  grid->SetEditText(grid->Col(), grid->Row(), Text());
  if (Bar->KeyList()->Count() > 0) grid->SetEditKeyValue(rtl::Variant(Bar->KeyList()->Strings(index)));
  if (FPickList != nullptr && FPickList->Items()->Count() > index) FPickList->SetItemIndex(index);
  return true;
}

void TDBAxisGridInplaceEdit::CompleteFromLookupList(TAxisBarVd* Bar, db::TDataSet* List, const rtl::String& S) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  const rtl::String prefix = Text().substr(0, KeysAt(SelStart())) + S;
  rtl::String shown = prefix;
  rtl::Variant value = rtl::Variant::Null();
  const bool found = FindListText(Bar, List, prefix, shown, value);
  if (!found && Bar->LimitTextToListValues()) return;
  if (!grid->DataLink()->Edit() || !grid->DataLink()->Editing()) return;
  const bool filtered = ListAutoFilters(Bar);
  if (filtered) ApplyListTextFilter(rtl::String());
  grid->DataLink()->Modified();
  SetText(shown);
  const int end = static_cast<int>(shown.size());
  if (found) {
    // The part the list added is selected, so that the next character replaces it.
    const int typed = std::min(static_cast<int>(prefix.size()), end);
    SetSel(typed, end - typed);
  } else {
    SetSel(end, 0);
  }
  grid->SetEditKeyValue(value);
  grid->SetEditText(grid->Col(), grid->Row(), Text());
  if (FDataList != nullptr) FDataList->SetKeyValue(value);
  if (filtered) ApplyListTextFilter(Text().substr(0, KeysAt(SelStart())));
}

bool TDBAxisGridInplaceEdit::BackspaceListText() {
  FBackspaceDone = false;
  TCustomDBAxisGridVd* grid = AxisGrid();
  TAxisBarVd* bar = GetAxisBar();
  if (grid == nullptr || bar == nullptr || !BarKindOfVd(bar).TextIsListValue) return false;
  if (bar->LimitTextToListValues()) {
    // A list value is not edited by the character: the caret only steps back over it.
    SetSel(std::max(SelStart() - 1, 0), 0);
    FBackspaceDone = true;
    return true;
  }
  if (!BarKindOfVd(bar).BackspaceEditsValue || !bar->CanModify(true)) return true;
  grid->DataLink()->Edit();
  const int start = SelStart();
  rtl::String text = GetTextWithoutSelection();
  int from = start;
  if (from > 0) {
    --from;
    // Both halves of a pair go together.
    if (from > 0 && rtl::IsLowSurrogate(text[KeysAt(from)]) && rtl::IsHighSurrogate(text[KeysAt(from - 1)])) --from;
    text.erase(KeysAt(from), KeysAt(start - from));
  }
  SetText(text);
  SetSel(from, 0);
  UpdateEditValueFromText();
  ListFollowsText();
  FBackspaceDone = true;
  return true;
}

bool TDBAxisGridInplaceEdit::RefusesPartOfListValue() const {
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr || !bar->LimitTextToListValues()) return false;
  // A part of a list value is no value: only all of it may go.
  return !(SelStart() == 0 && SelLength() == static_cast<int>(Text().size()));
}

bool TDBAxisGridInplaceEdit::HandleCut(ui::TMessage& Message) {
  return RefusesPartOfListValue() || TInplaceEdit::HandleCut(Message);
}

bool TDBAxisGridInplaceEdit::HandleClear(ui::TMessage& Message) {
  return RefusesPartOfListValue() || TInplaceEdit::HandleClear(Message);
}

void TDBAxisGridnplaceEditCoreControl::Resize() {
  TInplaceEditCoreControl::Resize();
  if (!HandleAllocated()) return;
  gfx::TRect r = ClientRect();
  win::SendMessage(Handle(), win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&r));
}

}  // namespace vd
