/*
 * Keeps the filter of one grid column in step between the text the user sees, the parsed
 * expression with its two conditions, and the keys picked from a list. Text goes through
 * ParseExpressionStr, which parses a copy, swaps display texts for stored keys and then replaces
 * FExpression and FExpressionStr together. GetOperandAsString and SetCheckedValuesFromFilter go
 * the other way, from keys back to texts. The Current... methods settle which key, data and list
 * fields apply, taking the filter's own settings first, then a lookup field, then the column's
 * lookup settings. Picked keys live apart in FKeyValues, which parsing a text does not touch. The
 * end of the code supplies the column's cached list of values to choose from.
 */
#include "grids/dbgrid/columns/column_filter.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "components/grid/lists/list_box.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace column_filter_impl {

// A missing list counts as an empty one, so callers need no null test of their own.
bool Filled(rtl::TStrings* List) { return List != nullptr && List->Count() > 0; }

// Each item of a list operand, or the single operand, through Recode.
template <class Fn>
void RecodeOperand(rtl::Variant& Operand, Fn&& Recode) {
  // The bounds come from the array itself, so a list need not start at 0, and an array without
  // elements passes through unchanged.
  if (!rtl::VarIsArray(Operand)) {
    Operand = Recode(Operand);
    return;
  }
  const rtl::Integer High = rtl::VarArrayHighBound(Operand, 1);
  for (rtl::Integer I = rtl::VarArrayLowBound(Operand, 1); I <= High; ++I)
    Operand.SetElement(I, Recode(Operand.GetElement(I)));
}

// The items of a list operand, or the single operand; an Unassigned item ends the list.
template <class Fn>
void ForEachItem(const rtl::Variant& Operand, Fn&& Visit) {
  // A single operand is visited even when it is Unassigned; the early end applies to the items of
  // an array.
  if (!rtl::VarIsArray(Operand)) {
    Visit(Operand);
    return;
  }
  const rtl::Integer High = rtl::VarArrayHighBound(Operand, 1);
  for (rtl::Integer I = rtl::VarArrayLowBound(Operand, 1); I <= High; ++I) {
    const rtl::Variant Item = Operand.GetElement(I);
    if (rtl::VarIsEmpty(Item)) break;
    Visit(Item);
  }
}

// An item without an object of its own is a plain value.
bool IsDataItem(rtl::TStrings* Items, rtl::Integer Index) {
  // The cast gives null both for an item without an object and for an object of another class, and
  // both count as data. Only a list box item that says otherwise is left out of the filter.
  auto* Item = dynamic_cast<TCustomListboxItemVd*>(Items->Objects(Index));
  return Item == nullptr || Item->IsDataItem();
}

// Prepares a text to stand between single quotes in a filter expression: O'Neil becomes O''Neil,
// so the quote inside does not end the literal.
rtl::String DoubledQuotes(const rtl::String& Text) {
  rtl::String Result;
  Result.reserve(Text.size());
  for (const char16_t C : Text) {
    if (C == u'\'') Result += u'\'';
    Result += C;
  }
  return Result;
}

}  // namespace column_filter_impl

void TSTColumnFilterVd::Construct() {
  rtl::TPersistent::Construct();
  FKeys.reset(rtl::Create<rtl::TStringList>());
  FList.reset(rtl::Create<rtl::TStringList>());
  FPopupFilterItems.reset(rtl::Create<rtl::TStringList>());
  FListLink.reset(rtl::Create<db::TFieldDataLink>());
  // The handler is attached to a link that has no source yet; from here on, opening or closing the
  // list reaches ListLinkActiveChanged.
  FListLink->SetOnActiveChange(rtl::TNotifyEvent(this, &TSTColumnFilterVd::ListLinkActiveChanged));
  FDropDownFormParams.reset(rtl::Create<TDropDownFormCallParamsVd>());
}

// The list source may outlive the filter: the link, which goes with the filter's fields,
// must not call the filter back as it leaves the source.
void TSTColumnFilterVd::Destroy() {
  if (FListLink != nullptr) FListLink->SetOnActiveChange(rtl::TNotifyEvent());
  rtl::TPersistent::Destroy();
}

// Copies the settings but not the current filter: the expression, its text and the picked keys are
// not taken from the source.
void TSTColumnFilterVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TSTColumnFilterVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetDataField(src->DataField());
  SetVisible(src->Visible());
  SetKeyField(src->KeyField());
  SetListField(src->ListField());
  // The source goes last. If it is already open, the link's change handler needs the key and list
  // fields in place, since it returns early when either is empty.
  SetListSource(src->ListSource());
}

// Both parts have to be reset here, because setting the expression text leaves FKeyValues as it
// was, and GetOperand1 would go on returning the old keys.
void TSTColumnFilterVd::Clear() {
  FKeyValues = rtl::Variant::Null();
  SetExpressionStr(rtl::String());
}

TCustomDBGridVd* TSTColumnFilterVd::Grid() const { return FColumn != nullptr ? FColumn->Grid() : nullptr; }

void TSTColumnFilterVd::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (FColumn != nullptr) FColumn->Changed(false);
}

void TSTColumnFilterVd::SetListSource(db::TDataSource* Value) {
  // Sharing the grid's own data source is allowed; the warning for it belongs to design
  // time, which never happens here.
  FListLink->SetDataSource(Value);
}

// Runs when the list opens and also when it closes. The column's cached values are dropped in both
// cases, before the early return, because they were built from the earlier state of the source.
void TSTColumnFilterVd::ListLinkActiveChanged(rtl::TObject*) {
  if (FColumn != nullptr) FColumn->ResetFieldValueList();
  if (!FListLink->Active() || FListField.empty() || FKeyField.empty()) return;
  db::TDataSet* DataSet = FListLink->DataSet();
  DataSet->DisableControls();
  // Controls are switched back on even if moving through the records throws; otherwise the
  // controls bound to the list would stay frozen.
  const rtl::ScopeExit Enable([DataSet] { DataSet->EnableControls(); });
  // Walking the list once brings every record in before the first lookup.
  DataSet->First();
  while (!DataSet->Eof()) DataSet->Next();
  DataSet->First();
}

void TSTColumnFilterVd::InvalidateGridTitles() {
  // The titles show whether a column filters; repainting the grid repaints them.
  if (TCustomDBGridVd* grid = Grid()) grid->Invalidate();
}

// Takes an expression that is already built and derives the text from it, the reverse of
// SetExpressionStr. Nothing is parsed or recoded, so operands must already be in their stored
// form. A visible filter edit is not refreshed here.
void TSTColumnFilterVd::SetExpression(const TSTFilterExpressionVd& Value) {
  FExpression = Value;
  FExpressionStr = ExpressionAsText();
  InvalidateGridTitles();
}

void TSTColumnFilterVd::SetExpressionStr(const rtl::String& Value) {
  ParseExpressionStr(Value);
  if (TCustomDBGridVd* grid = Grid()) {
    grid->Invalidate();
    // A visible filter edit still holds the earlier text, so it is told to load the new one.
    if (grid->FilterEdit() != nullptr && grid->FilterEdit()->Visible()) grid->UpdateFilterEdit(true);
  }
}

// Finds the field by name in the grid's open dataset at each call, so no field pointer is kept
// that could go stale when the dataset closes. Gives null without a column, a grid or an active
// link; the callers then move on to the lookup settings.
db::TField* TSTColumnFilterVd::ColumnField() const {
  TCustomDBGridVd* grid = Grid();
  if (FColumn == nullptr || grid == nullptr || grid->DataLink() == nullptr || !grid->DataLink()->Active())
    return nullptr;
  db::TDataSet* DataSet = grid->DataLink()->DataSet();
  return DataSet != nullptr ? DataSet->FindField(FColumn->FieldName()) : nullptr;
}

bool TSTColumnFilterVd::LookupSettingsActive() const {
  return FColumn != nullptr && FColumn->LookupParams() != nullptr && FColumn->LookupParams()->LookupActive();
}

// The first source that applies wins: the filter's own KeyField, the key of a lookup field, then
// the column's lookup settings. An empty result means the column filters by its own values, which
// GetOperand1 and ListIsLookup rely on. Either fallback may name several fields separated by
// semicolons.
rtl::String TSTColumnFilterVd::CurrentKeyField() {
  if (!FKeyField.empty()) return FKeyField;
  db::TField* Field = ColumnField();
  if (Field != nullptr && Field->FieldKind() == db::fkLookup) return Field->LookupKeyFields();
  if (LookupSettingsActive()) return FColumn->LookupParams()->LookupKeyFieldNames();
  return rtl::String();
}

// Names the field of the grid's data that the filter compares, as opposed to the key field on the
// list's side. Unlike the key field it falls back to the column's own field, so a plain column
// still has something to filter by.
rtl::String TSTColumnFilterVd::CurrentDataField() {
  if (!FDataField.empty()) return FDataField;
  db::TField* Field = ColumnField();
  if (Field != nullptr && Field->FieldKind() == db::fkLookup) return Field->KeyFields();
  if (LookupSettingsActive()) return FColumn->LookupParams()->KeyFieldNames();
  return FColumn != nullptr ? FColumn->FieldName() : rtl::String();
}

// A list source set on the filter wins even when it has no dataset; the result is then null and
// the lookup field is not tried.
db::TDataSet* TSTColumnFilterVd::CurrentListDataSet() {
  if (ListSource() != nullptr) return ListSource()->DataSet();
  db::TField* Field = ColumnField();
  if (Field != nullptr && Field->FieldKind() == db::fkLookup) return Field->LookupDataSet();
  if (LookupSettingsActive()) return FColumn->LookupParams()->LookupDataSet();
  return nullptr;
}

rtl::String TSTColumnFilterVd::CurrentListField() {
  if (!FListField.empty()) return FListField;
  db::TField* Field = ColumnField();
  if (Field != nullptr && Field->FieldKind() == db::fkLookup) return Field->LookupResultField();
  if (LookupSettingsActive()) return FColumn->LookupParams()->LookupDisplayFieldName();
  return rtl::String();
}

bool TSTColumnFilterVd::ListIsLookup() {
  return !CurrentKeyField().empty() && CurrentListDataSet() != nullptr && !CurrentListField().empty();
}

// With a key field the comparison runs on the picked keys, while the expression's operand may hold
// no more than the joined display text that SetKeyListValues put there.
rtl::Variant TSTColumnFilterVd::GetOperand1() {
  if (!CurrentKeyField().empty()) return FKeyValues;
  return FExpression.Operand1;
}

// Parses in three steps whose order matters: settle the operand type, parse the text, then turn
// display texts into keys. Starting from a copy of FExpression means that an exception in any step
// leaves the current filter and its text untouched.
void TSTColumnFilterVd::ParseExpressionStr(const rtl::String& Value) {
  TSTFilterExpressionVd Parsed = FExpression;
  // What the user types for a lookup column is the displayed text, so it is read as a string even
  // if the bound field holds a number.
  if (LookupSettingsActive()) {
    Parsed.ExpressionType = botString;
  } else if (FColumn != nullptr && FColumn->BoundField() != nullptr) {
    Parsed.ExpressionType = filter_parser_impl::OperandTypeOf(FColumn->BoundField()->DataType());
  }
  // With both lists filled the user types pick texts, so this overrides the type of the bound
  // field. A numeric column storing 1 and showing Open must accept Open as an operand.
  if (FColumn != nullptr && column_filter_impl::Filled(FColumn->KeyList()) &&
      column_filter_impl::Filled(FColumn->PickList()))
    Parsed.ExpressionType = botString;

  TSTFilterDefaultOperatorVd DefaultOperator = fdoAuto;
  if (TCustomDBGridVd* grid = Grid()) {
    if (TDBGridVdCenter* centre = grid->CenterOrDefault())
      DefaultOperator = centre->GetSTFilterDefaultOperator(grid, FColumn, Parsed);
  }
  // Into the copy: a text that fails must not leave the column filtering by half of it.
  ParseSTFilterExpression(Value, Parsed, DefaultOperator);
  // A list source set on the filter takes over the naming of values, so the column's pick list is
  // consulted only without one.
  if (ListSource() == nullptr) CheckRecodeKeyList(Parsed, true);
  if (ListIsLookup() || LookupSettingsActive()) RecodeToListKeys(Parsed);
  FExpression = std::move(Parsed);
  // Keeps the text as it was given. The operands may by now be keys, and the user should go on
  // seeing the words that were typed.
  FExpressionStr = Value;
  InvalidateGridTitles();
}

// Swaps operands between pick texts and keys by position. With picks Open, Closed and keys 1, 2,
// the operand Closed is found at index 1 and becomes 2; with DisplayToData false, 2 becomes Closed
// again. Nothing happens unless both lists have items.
void TSTColumnFilterVd::CheckRecodeKeyList(TSTFilterExpressionVd& Expression, bool DisplayToData) {
  if (FColumn == nullptr) return;
  rtl::TStrings* KeyList = FColumn->KeyList();
  rtl::TStrings* PickList = FColumn->PickList();
  if (!column_filter_impl::Filled(KeyList) || !column_filter_impl::Filled(PickList)) return;
  rtl::TStrings* From = DisplayToData ? PickList : KeyList;
  rtl::TStrings* To = DisplayToData ? KeyList : PickList;
  auto Recode = [From, To](const rtl::Variant& Item) -> rtl::Variant {
    // Null and Unassigned are not texts to look up; passing them on keeps their meaning as no
    // value and as the end of a list.
    if (rtl::VarIsNull(Item) || rtl::VarIsEmpty(Item)) return Item;
    const rtl::Integer Index = From->IndexOf(rtl::VarToStr(Item));
    // A text that is not in the list, or whose position has no partner in a shorter second list,
    // stays as it is, so the user can still filter by a value outside the list.
    if (Index < 0 || Index >= To->Count()) return Item;
    return rtl::Variant(To->Strings(Index));
  };
  // The range test depends on the order in which the operators are declared: an operator that
  // takes a recoded operand must lie between foEqual and foNotIn.
  if (Expression.Operator1 >= foEqual && Expression.Operator1 <= foNotIn)
    column_filter_impl::RecodeOperand(Expression.Operand1, Recode);
  if (Expression.Operator2 >= foEqual && Expression.Operator2 <= foNotIn)
    column_filter_impl::RecodeOperand(Expression.Operand2, Recode);
}

// Turns one displayed text into the key of its list record. The special row is tried first because
// its text and value belong to the column, not to a record of the list.
rtl::Variant TSTColumnFilterVd::RecodeItemToKey(const rtl::Variant& Item, db::TDataSet* ListDataSet) {
  TSpecRowVd* SpecRow = FColumn != nullptr ? FColumn->DropDownSpecRow() : nullptr;
  const rtl::String Text = rtl::VarToStr(Item);
  if (SpecRow != nullptr && SpecRow->Visible() && Text == SpecRow->CellsText()) return SpecRow->Value();
  rtl::Variant Key = ListDataSet->Lookup(CurrentListField(), Item, CurrentKeyField());
  // An empty text that finds no key stands for a missing value, so it becomes Null;
  // RecodeToListKeys can then turn an equality into a null test.
  if (rtl::VarIsEmpty(Key) && Text.empty()) return rtl::Variant::Null();
  return Key;
}

void TSTColumnFilterVd::RecodeToListKeys(TSTFilterExpressionVd& Expression) {
  db::TDataSet* ListDataSet = CurrentListDataSet();
  // Without an open list there is nothing to look the texts up in, so the operands stay as typed.
  if (ListDataSet == nullptr || !ListDataSet->Active()) return;
  auto Recode = [this, ListDataSet](const rtl::Variant& Item) { return RecodeItemToKey(Item, ListDataSet); };
  auto RecodeCondition = [&](TSTFilterOperatorVd& Operator, rtl::Variant& Operand) {
    // These operators have no operand to recode; looking up a leftover one would search the list
    // for nothing.
    if (Operator == foNon || Operator == foNull || Operator == foNotNull) return;
    column_filter_impl::RecodeOperand(Operand, Recode);
    // Being equal to Null has to become the null test, since a comparison with Null does not match
    // in the usual database sense. A list operand keeps its operator.
    if (Operator == foEqual && !rtl::VarIsArray(Operand) && rtl::VarIsNull(Operand)) Operator = foNull;
  };
  RecodeCondition(Expression.Operator1, Expression.Operand1);
  RecodeCondition(Expression.Operator2, Expression.Operand2);
}

rtl::String TSTColumnFilterVd::ExpressionAsText() {
  if (FExpression.ExpressionType == botNon || FExpression.Operator1 == foNon) return rtl::String();
  if (ListSource() == nullptr) return STFilterExpressionAsText(FExpression);
  // A list source shows what was picked from it, without an operator.
  rtl::String Result;
  // Items of a list are quoted so that a comma inside one is not read as a separator. A single
  // operand is shown bare, which also lets the ready-joined text from SetKeyListValues through
  // without a second round of quoting.
  const bool List = rtl::VarIsArray(FExpression.Operand1);
  column_filter_impl::ForEachItem(FExpression.Operand1, [&](const rtl::Variant& Item) {
    if (!Result.empty()) Result += u',';
    Result += List ? QuotedSTFilterItem(rtl::VarToStr(Item)) : rtl::VarToStr(Item);
  });
  return Result;
}

// Gives an operand as text, turning keys back into the list's display texts when the column
// filters through a list. If that list is closed, the keys themselves are written out.
rtl::String TSTColumnFilterVd::GetOperandAsString(TSTFilterOperatorVd Operator, const rtl::Variant& Value) {
  const bool InList = Operator == foIn || Operator == foNotIn;
  const bool Lookup = ListIsLookup();
  db::TDataSet* ListDataSet = Lookup ? CurrentListDataSet() : nullptr;
  const rtl::String KeyField = Lookup ? CurrentKeyField() : rtl::String();
  const bool SeveralKeys = KeyField.find(u';') != rtl::String::npos;
  auto ItemText = [&](rtl::Variant Item) {
    if (ListDataSet != nullptr && ListDataSet->Active()) {
      rtl::Variant Key = Item;
      if (rtl::VarIsNull(Item) && SeveralKeys) {
        // One semicolon fewer than there are fields: for A;B;C the count is 2, the bounds are 0 to
        // 2 and the key gets three Nulls. A lookup on several fields needs one value for each, so
        // a lone Null would not fit.
        const auto Count = static_cast<rtl::Integer>(std::count(KeyField.begin(), KeyField.end(), u';'));
        Key = rtl::VarArrayCreate({0, Count}, rtl::varVariant);
        for (rtl::Integer I = 0; I <= Count; ++I) Key.SetElement(I, rtl::Variant::Null());
      }
      Item = ListDataSet->Lookup(KeyField, Key, CurrentListField());
    }
    return STFilterItemText(rtl::VarToStr(Item), InList);
  };
  // On a key of several fields one key is itself an array: a list is an array of those.
  const bool IsList = rtl::VarIsArray(Value) && (!(Lookup && SeveralKeys) ||
                                                 (rtl::VarArrayHighBound(Value, 1) >= rtl::VarArrayLowBound(Value, 1) &&
                                                  rtl::VarIsArray(Value.GetElement(rtl::VarArrayLowBound(Value, 1)))));
  // With key fields A;B the array [1, 2] is one key and goes to the lookup whole, while [[1, 2],
  // [3, 4]] is a list of two keys. With one key field, an array is a list.
  if (!IsList) return ItemText(Value);
  rtl::String Result;
  column_filter_impl::ForEachItem(Value, [&](const rtl::Variant& Item) {
    if (!Result.empty()) Result += u',';
    Result += ItemText(Item);
  });
  return Result;
}

// Stores a choice made in a list: Text is what the title shows, KeyValues what GetOperand1 returns
// when there is a key field. The old expression is cleared first, so Null keys simply leave the
// column with the empty text.
void TSTColumnFilterVd::SetKeyListValues(const rtl::String& Text, const rtl::Variant& KeyValues) {
  SetExpressionStr(rtl::String());
  if (rtl::VarIsNull(KeyValues)) {
    FKeyValues = rtl::Variant::Null();
    return;
  }
  TSTFilterExpressionVd Expression = FExpression;
  Expression.ExpressionType = botString;
  Expression.Operator1 = foIn;
  // The operand is the whole joined text as one string, not an array, although the operator is
  // foIn; ExpressionAsText relies on this when it repeats the text as it is.
  Expression.Operand1 = rtl::Variant(Text);
  SetExpression(Expression);
  FKeyValues = KeyValues;
}

// Looks up the key of each chosen text and hands texts and keys on together, in the same order. No
// strings, or a null list, gives Null keys and so clears the filter. With the list closed the call
// leaves the filter alone.
void TSTColumnFilterVd::SetKeysFromListValues(rtl::TStrings* Strings) {
  if (!FListLink->Active() || FListField.empty()) return;
  db::TDataSet* DataSet = FListLink->DataSet();
  // Without a key field the list field serves as its own key, so the stored values are the texts
  // found.
  const rtl::String ResultField = FKeyField.empty() ? FListField : FKeyField;
  rtl::Variant Keys = rtl::Variant::Null();
  rtl::String Text;
  const rtl::Integer Count = Strings != nullptr ? Strings->Count() : 0;
  if (Count > 0) Keys = rtl::VarArrayCreate({0, Count - 1}, rtl::varVariant);
  for (rtl::Integer I = 0; I < Count; ++I) {
    const rtl::String& Item = Strings->Strings(I);
    Keys.SetElement(I, rtl::Variant(rtl::VarToStr(DataSet->Lookup(FListField, rtl::Variant(Item), ResultField))));
    if (I > 0) Text += u',';
    Text += QuotedSTFilterItem(Item);
  }
  SetKeyListValues(Text, Keys);
}

rtl::RefPtr<IMemTableDataFieldValueListVd> TSTColumnFilterVd::GetFieldValueList() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || grid->DataLink() == nullptr || !grid->DataLink()->Active()) return nullptr;
  db::TDataSource* Source = ListSource();
  if (Source == nullptr || Source->DataSet() == nullptr || !Source->DataSet()->Active()) return nullptr;
  // FColumn needs no test here: Grid() returns null without a column, and that case has already
  // returned.
  const rtl::String FieldName = !FListField.empty() ? FListField : FColumn->FieldName();
  if (Source->DataSet()->FindField(FieldName) == nullptr) return nullptr;
  auto* List = rtl::Create<TDatasetFieldValueListVd>();
  // The counted reference is taken before the setters run, so the new list is released if one of
  // them throws.
  rtl::RefPtr<IMemTableDataFieldValueListVd> Result(List);
  List->SetDataSource(Source);
  List->SetFieldName(FieldName);
  return Result;
}

// Builds a filter text from the ticked items and parses it as if it had been typed, so the
// recoding to keys is the same. Ticking Oak and O'Neil gives in ('Oak','O''Neil'); ticking Oak
// alone gives ='Oak'; ticking nothing gives an empty text.
void TSTColumnFilterVd::SetFilterFromCheckedValues(rtl::TStrings* Items, const std::vector<bool>& CheckingState) {
  db::TField* Field = FColumn != nullptr ? FColumn->BoundField() : nullptr;
  const TSTOperandTypeVd Type = Field != nullptr && !LookupSettingsActive()
                                    ? filter_parser_impl::OperandTypeOf(Field->DataType())
                                    : botString;
  // For these types an empty string is no valid operand, so an empty item is written as the bare
  // word Null. In a string column it stays a quoted empty text.
  const bool EmptyIsNull = Type == botNumber || Type == botDateTime || Type == botBoolean;
  rtl::String Values;
  rtl::Integer Count = 0;
  // The shorter of the two lengths bounds the loop, as the items and their ticks come in
  // separately and may differ in number.
  const rtl::Integer Last = std::min<rtl::Integer>(Items->Count(), static_cast<rtl::Integer>(CheckingState.size()));
  for (rtl::Integer I = 0; I < Last; ++I) {
    if (!CheckingState[static_cast<std::size_t>(I)] || !column_filter_impl::IsDataItem(Items, I)) continue;
    const rtl::String& Text = Items->Strings(I);
    if (Count > 0) Values += u',';
    if (Text.empty() && EmptyIsNull) {
      Values += u"Null";
    } else {
      Values += u'\'';
      Values += column_filter_impl::DoubledQuotes(Text);
      Values += u'\'';
    }
    ++Count;
  }
  rtl::String Text;
  if (Count == 1)
    Text = u"=" + Values;
  else if (Count > 1)
    Text = u"in (" + Values + u")";
  ParseExpressionStr(Text);
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return;
  grid->Invalidate();
  // The edit gets the text directly, because ParseExpressionStr, unlike SetExpressionStr, does not
  // refresh it.
  if (TInplaceFilterEditVd* edit = grid->FilterEdit(); edit != nullptr && edit->Visible()) edit->SetText(Text);
  if (grid->STFilter()->InstantApply()) grid->ApplyFilter();
}

// Ticks the items that the current filter selects. It sets ticks but never clears one, so the
// caller should pass states that start out false.
void TSTColumnFilterVd::SetCheckedValuesFromFilter(rtl::TStrings* Items, std::vector<bool>& CheckingState) {
  std::vector<rtl::Variant> Values;
  auto Collect = [&Values](const rtl::Variant& Operand) {
    column_filter_impl::ForEachItem(Operand, [&Values](const rtl::Variant& Item) { Values.push_back(Item); });
  };
  // A second condition adds a value only as an alternative: =1 or =2 ticks both items, whereas
  // with AND there is no second value to tick.
  const bool SecondEqual = FExpression.Relation == foOR && FExpression.Operator2 == foEqual;
  switch (FExpression.Operator1) {
    case foIn:
      Collect(FExpression.Operand1);
      break;
    case foEqual:
      Values.push_back(FExpression.Operand1);
      if (SecondEqual) Values.push_back(FExpression.Operand2);
      break;
    case foNull:
      Values.push_back(rtl::Variant::Null());
      if (SecondEqual) Values.push_back(FExpression.Operand2);
      break;
    default:
      // Ranges, patterns and negated conditions cannot be shown as a set of ticked values, so the
      // states stay as they came.
      return;
  }

  // Through a list the values are keys; the items show the list's texts.
  if (!CurrentKeyField().empty() && CurrentListDataSet() != nullptr && !CurrentListField().empty()) {
    db::TDataSet* ListDataSet = CurrentListDataSet();
    TSpecRowVd* SpecRow = FColumn != nullptr ? FColumn->DropDownSpecRow() : nullptr;
    const rtl::String KeyField = CurrentKeyField();
    const rtl::String ListField = CurrentListField();
    for (rtl::Variant& Value : Values) {
      // The special row's value is tested before the lookup because it need not be the key of a
      // record in the list.
      if (SpecRow != nullptr && SpecRow->Visible() && rtl::VarToStr(Value) == rtl::VarToStr(SpecRow->Value()))
        Value = rtl::Variant(SpecRow->CellsText());
      else if (ListDataSet->Active())
        Value = ListDataSet->Lookup(KeyField, Value, ListField);
    }
  }

  // One hashed set of the wanted texts, then one pass over the items: the cost follows the
  // items plus the values, not their product.
  std::unordered_set<rtl::String> Wanted;
  Wanted.reserve(Values.size());
  for (const rtl::Variant& Value : Values) Wanted.insert(rtl::VarToStr(Value));

  rtl::TStrings* PickList = nullptr;
  rtl::TStrings* KeyList = nullptr;
  if (FColumn != nullptr) {
    // For such column kinds the filter holds keys while the items show pick texts, so each item's
    // text is translated to its key before comparing. For other kinds both lists stay null and
    // items are compared as they are.
    if (BarKindOfVd(FColumn).FilterListNamesKeysByPick) {
      PickList = FColumn->PickList();
      KeyList = FColumn->KeyList();
    }
  }
  // The pick list's index by text, built once.
  std::unordered_map<rtl::String, rtl::Integer> PickIndex;
  if (PickList != nullptr && KeyList != nullptr) {
    PickIndex.reserve(static_cast<std::size_t>(PickList->Count()));
    // Going backwards lets the lowest index overwrite later duplicates: with picks A, B, A the
    // entry for A ends at 0, the first match a forward search would find.
    for (rtl::Integer I = PickList->Count() - 1; I >= 0; --I) PickIndex[PickList->Strings(I)] = I;
  }

  const rtl::Integer Last = std::min<rtl::Integer>(Items->Count(), static_cast<rtl::Integer>(CheckingState.size()));
  for (rtl::Integer I = 0; I < Last; ++I) {
    if (!column_filter_impl::IsDataItem(Items, I)) continue;
    rtl::String Text = Items->Strings(I);
    if (!PickIndex.empty()) {
      auto Found = PickIndex.find(Text);
      // A pick text beyond the end of a shorter key list keeps its own text, as CheckRecodeKeyList
      // does in the other direction.
      if (Found != PickIndex.end() && Found->second < KeyList->Count()) Text = KeyList->Strings(Found->second);
    }
    if (Wanted.count(Text) != 0) CheckingState[static_cast<std::size_t>(I)] = true;
  }
}

rtl::TPersistent* TSTColumnFilterVd::GetOwner() const { return FColumn; }

// A title filter with a list source of its own offers that source's values; any other
// column offers the values of its field in the grid's in-memory table. The list is kept
// until the filter's list source changes or the grid's link opens or closes.
rtl::RefPtr<IMemTableDataFieldValueListVd> TColumnVd::GetCurrentFieldValueList() {
  // A null result is not remembered, so a list that could not be built while the data was closed
  // is tried again at the next call. If the filter has a list source but yields no list, the
  // in-memory table is not used instead.
  if (FFieldValueList == nullptr) {
    TCustomDBGridVd* grid = Grid();
    if (FSTFilter != nullptr && FSTFilter->ListSource() != nullptr)
      FFieldValueList = FSTFilter->GetFieldValueList();
    else if (grid != nullptr && grid->IntMemTable() != nullptr)
      FFieldValueList = grid->IntMemTable()->GetFieldValueList(FieldName());
  }
  return FFieldValueList;
}

}  // namespace vd
