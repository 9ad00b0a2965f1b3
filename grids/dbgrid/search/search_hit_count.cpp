// TSearchHitCountPlanVd: the grid's search cell test, read off the grid once and then
// applied to stored values on any thread.

#include "grids/dbgrid/search/search_hit_count.h"

#include <charconv>
#include <typeinfo>

#include "components/tools/text/text_search.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// The field classes whose display text, without formats and handlers, is their stored text
// or their stored integer in decimal. Only these classes: a derived one may show otherwise.
bool PlainTextField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TStringField) || type == typeid(db::TWideStringField);
}

bool PlainIntegerField(const db::TField* Field) {
  const std::type_info& type = typeid(*Field);
  return type == typeid(db::TIntegerField) || type == typeid(db::TSmallintField) ||
         type == typeid(db::TShortintField) || type == typeid(db::TByteField) || type == typeid(db::TWordField) ||
         type == typeid(db::TLongWordField) || type == typeid(db::TAutoIncField) ||
         type == typeid(db::TLargeintField);
}

// The cell test is the grid's own only in the grid's own class: a derived one may replace
// any of its steps.
bool GridKeepsCellTest(const TCustomDBGridVd* Grid) { return typeid(*Grid) == typeid(TCustomDBGridVd); }

// Whether the grid's own test decides the cell of Column from the field's stored value,
// which FieldIndex then names; false when it needs the grid.
bool StoredValueDecides(TColumnVd* Column, rtl::Integer& FieldIndex) {
  FieldIndex = -1;
  // The grid's own column classes; a column derived further may make its text otherwise.
  if (typeid(*Column) != typeid(TDBGridColumnVd) && typeid(*Column) != typeid(TColumnVd)) return false;
  if (TDBLookupDataVd* lookup = Column->LookupParams(); lookup != nullptr && lookup->LookupActive()) return false;
  db::TField* field = Column->Field();
  // No text: the search never matches the cell.
  if (field == nullptr || !BarKindOfVd(Column).HasText) return true;
  if (Column->IsKeyListStored() || !Column->DisplayFormat().empty()) return false;
  if (field->FieldKind() != db::fkData || field->OnGetText() || field->FieldNo() < 1) return false;
  if (PlainIntegerField(field)) {
    if (!dynamic_cast<db::TNumericField*>(field)->DisplayFormat().empty()) return false;
  } else if (!PlainTextField(field)) {
    return false;
  }
  FieldIndex = field->FieldNo() - 1;
  return true;
}

bool IsAscii(std::u16string_view Text) {
  char16_t any = 0;
  for (char16_t c : Text) any |= c;
  return any < 0x80;
}

}  // namespace

std::unique_ptr<TSearchHitCountPlanVd> TSearchHitCountPlanVd::Make(TCustomDBGridVd* Grid) {
  if (Grid == nullptr || !GridKeepsCellTest(Grid) || !Grid->DataSetActive()) return nullptr;
  // The text search goes through the hooks only while they are the grid utilities' own.
  if (TextPrepareHookVd != nullptr || (TextPosHookVd != nullptr && TextPosHookVd != &DefaultTextPosVd) ||
      (TextSearchHookVd != nullptr && TextSearchHookVd != &DefaultTextSearchVd))
    return nullptr;
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  if (panel != nullptr && panel->OnCheckCellHitSearch()) return nullptr;
  std::unique_ptr<TSearchHitCountPlanVd> plan(new TSearchHitCountPlanVd());
  TDBGridColumnsVd* columns = Grid->Columns();
  plan->FAcceptAll = panel == nullptr || panel->SearchingText().empty();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (!column->Visible()) continue;
    TCell cell;
    if (!plan->FAcceptAll) {
      const bool inScope = panel->SearchScope() != gssCurrentColumnVd || column->Index() == Grid->SelectedIndex();
      if (inScope && !StoredValueDecides(column, cell.FieldIndex)) return nullptr;
    }
    plan->FCells.push_back(cell);
  }
  if (plan->FAcceptAll) return plan;
  plan->FCaseSensitive = panel->CaseSensitive();
  plan->FWholeWords = panel->WholeWords();
  plan->FBeginsWith = panel->CellBeginsWithMode();
  plan->FFolds = plan->FCaseSensitive ? 0 : plan->FWholeWords ? 2 : 1;
  plan->FWordDelimiters = WordDelimitersVd;
  plan->FSearched = panel->SearchingText();
  for (int i = 0; i < plan->FFolds; ++i) plan->FSearched = rtl::AnsiUpperCase(plan->FSearched);
  return plan;
}

bool TSearchHitCountPlanVd::MakeText(const db::TPlainValue& Value) {
  FText.clear();
  switch (Value.Kind) {
    case db::TPlainValue::pvNull: return true;
    case db::TPlainValue::pvText:
      if (Value.Wide)
        FText.assign(reinterpret_cast<const char16_t*>(Value.Chars), Value.Length);
      else
        FText.assign(Value.Chars, Value.Chars + Value.Length);
      return true;
    case db::TPlainValue::pvInteger: {
      char digits[24];
      const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, Value.Integer);
      FText.assign(digits, end.ptr);
      return true;
    }
    case db::TPlainValue::pvOther: return false;
  }
  return false;
}

bool TSearchHitCountPlanVd::Fold() {
  if (FFolds == 0) return true;
  if (IsAscii(FText)) {
    for (char16_t& c : FText)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
    return true;
  }
  for (int i = 0; i < FFolds; ++i) FText = rtl::AnsiUpperCase(FText);
  return true;
}

// The grid's word search: the first match with a delimiter, or either end, on both sides.
// After a match that fails, the search goes on from the previous start moved on by the
// searched text's length, as the grid's does.
rtl::Integer TSearchHitCountPlanVd::FindWholeWord(std::u16string_view Text) const {
  const std::u16string_view sub = FSearched;
  const std::size_t len = Text.size();
  auto boundary = [this](char16_t C) { return C == 0 || FWordDelimiters.find(C) != std::u16string::npos; };
  for (std::size_t start = 1;; start += sub.size()) {
    if (start > len) return 0;
    const std::size_t at = Text.find(sub, start - 1);
    if (at == std::u16string_view::npos) return 0;
    const std::size_t pos = at + 1;
    const char16_t before = pos > 1 ? Text[pos - 2] : 0;
    const std::size_t afterIndex = pos + sub.size();
    const char16_t after = afterIndex <= len ? Text[afterIndex - 1] : 0;
    if (boundary(before) && boundary(after)) return static_cast<rtl::Integer>(pos);
    if (after == 0) return 0;
  }
}

bool TSearchHitCountPlanVd::TextMatches(std::u16string_view Text) {
  if (FAcceptAll) return true;
  if (Text.data() != FText.data()) FText.assign(Text);
  Fold();
  const std::u16string_view cell = FText;
  if (FSearched.empty() && cell.empty()) return true;
  rtl::Integer pos = 0;
  if (FWholeWords) {
    pos = FindWholeWord(cell);
  } else if (!FSearched.empty() && !cell.empty()) {
    const std::size_t at = cell.find(FSearched);
    pos = at == std::u16string_view::npos ? 0 : static_cast<rtl::Integer>(at + 1);
  }
  return FBeginsWith ? pos == 1 : pos > 0;
}

rtl::Integer TSearchHitCountPlanVd::CountRecord(const TMemTableFrozenViewVd& View, rtl::Integer ViewRecNo) {
  if (FAcceptAll) return static_cast<rtl::Integer>(FCells.size());
  rtl::Integer found = 0;
  for (const TCell& cell : FCells) {
    if (cell.FieldIndex < 0) continue;
    if (!MakeText(View.Value(ViewRecNo, cell.FieldIndex))) return -1;
    if (TextMatches(FText)) ++found;
  }
  return found;
}

}  // namespace vd
