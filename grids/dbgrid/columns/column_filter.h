#pragma once
// A data grid column's title filter: the text typed or picked under the title, its parsed
// expression, and what its drop-down list tracks while it is open.

#include <utility>
#include <vector>

#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/data/field_value_list.h"
#include "grids/dbgrid/filter/filter_expression.h"
#include "platform/db/data_source.h"
#include "platform/rtl/published.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

// What a title filter's drop-down list tracks while it is open: a press on a value and the
// item a drag from it has reached, one check flag per item of the list, whether a pick adds
// to the checked values instead of replacing them, and whether a change runs from inside
// the list, which must then stay open.
class TSTFilterListTrackingVd {
 public:
  // The item a press started on; -1 while no press is under way.
  [[nodiscard]] rtl::Integer PopupListboxDownIndex() const { return FPopupListboxDownIndex; }
  void SetPopupListboxDownIndex(rtl::Integer Value) { FPopupListboxDownIndex = Value; }
  // The item a drag from the press has reached.
  [[nodiscard]] rtl::Integer PopupListboxDragHoverIndex() const { return FPopupListboxDragHoverIndex; }
  void SetPopupListboxDragHoverIndex(rtl::Integer Value) { FPopupListboxDragHoverIndex = Value; }
  // A press on ItemIndex: pressed and reached at once.
  void Press(rtl::Integer ItemIndex) {
    FPopupListboxDownIndex = ItemIndex;
    FPopupListboxDragHoverIndex = ItemIndex;
  }
  [[nodiscard]] bool EnterNotClearData() const { return FEnterNotClearData; }
  void SetEnterNotClearData(bool Value) { FEnterNotClearData = Value; }
  [[nodiscard]] bool InFilterListBox() const { return FInFilterListBox; }
  void SetInFilterListBox(bool Value) { FInFilterListBox = Value; }
  // Inside the list for as long as the returned guard lives, then as before.
  [[nodiscard]] rtl::TemporaryChange<bool> StayInFilterListBox() { return {FInFilterListBox, true}; }
  // One flag per item of the list.
  [[nodiscard]] std::vector<bool>& ListValuesCheckingState() { return FListValuesCheckingState; }
  [[nodiscard]] const std::vector<bool>& ListValuesCheckingState() const { return FListValuesCheckingState; }

 private:
  rtl::Integer FPopupListboxDownIndex = -1;
  rtl::Integer FPopupListboxDragHoverIndex = -1;
  bool FEnterNotClearData = false;
  bool FInFilterListBox = false;
  std::vector<bool> FListValuesCheckingState;
};

// A column's title filter: the text typed or picked under the column's title, its parsed
// form, and the list that maps displayed values to key values (a list source, the column's
// lookup, or its key and pick lists).
class TSTColumnFilterVd : public rtl::TPersistent {
  RTL_CLASS(TSTColumnFilterVd, rtl::TPersistent)
  RTL_PUBLISHED(TSTColumnFilterVd, rtl::TPersistent, RTL_PROP(DataField), RTL_PROP(KeyField), RTL_PROP(ListField),
                RTL_PROP(ListSource), RTL_PROP(Visible).Default(true))
 public:
  explicit TSTColumnFilterVd(TColumnVd* Column) : FColumn(Column) {}
  void Construct() override;
  void Destroy() override;

  // The expression is not copied: it belongs to the column it was typed for.
  void Assign(rtl::TPersistent* Source) override;
  // KeyValues to Null, then the text to empty.
  void Clear();

  // The text of the current expression: the operand alone when a list source maps it.
  [[nodiscard]] virtual rtl::String ExpressionAsText();
  // The filter cell always has room for its drop-down button.
  [[nodiscard]] virtual bool HasDropDownButton() { return true; }
  // Parses into a copy: a text that fails leaves the expression and its text as they were.
  virtual void ParseExpressionStr(const rtl::String& Value);
  [[nodiscard]] virtual rtl::String GetFilterFieldName() { return CurrentDataField(); }
  [[nodiscard]] virtual rtl::Variant GetOperand1();
  [[nodiscard]] virtual rtl::Variant GetOperand2() { return FExpression.Operand2; }
  // Through the column's key and pick lists, both filled: display to data or back.
  virtual void CheckRecodeKeyList(TSTFilterExpressionVd& Expression, bool DisplayToData);

  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  [[nodiscard]] TCustomDBGridVd* Grid() const;
  [[nodiscard]] const rtl::String& DataField() const { return FDataField; }
  void SetDataField(const rtl::String& Value) { FDataField = Value; }
  [[nodiscard]] const rtl::String& KeyField() const { return FKeyField; }
  void SetKeyField(const rtl::String& Value) { FKeyField = Value; }
  [[nodiscard]] const rtl::String& ListField() const { return FListField; }
  void SetListField(const rtl::String& Value) { FListField = Value; }
  [[nodiscard]] db::TDataSource* ListSource() const { return FListLink->DataSource(); }
  void SetListSource(db::TDataSource* Value);
  [[nodiscard]] bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  [[nodiscard]] rtl::Integer DropDownListRows() const { return FDropDownListRows; }
  void SetDropDownListRows(rtl::Integer Value) { FDropDownListRows = Value; }
  [[nodiscard]] rtl::Integer DropDownListWidth() const { return FDropDownListWidth; }
  void SetDropDownListWidth(rtl::Integer Value) { FDropDownListWidth = Value; }
  // Stored only: nothing here reads it.
  [[nodiscard]] const rtl::String& KeyCommaText() const { return FKeyCommaText; }
  void SetKeyCommaText(const rtl::String& Value) { FKeyCommaText = Value; }
  [[nodiscard]] TSTFilterExpressionVd Expression() const { return FExpression; }
  // Takes the record as it is and writes its text, without parsing it again.
  void SetExpression(const TSTFilterExpressionVd& Value);
  // The condition left out of the grid's filter text while the guard lives: the first
  // operator and the relation read as none, and come back as they were (the text untouched)
  // when it goes, also on an exception.
  [[nodiscard]] auto ConditionSwitchedOff() {
    const TSTFilterOperatorVd operator1 = std::exchange(FExpression.Operator1, foNon);
    const TSTFilterOperatorVd relation = std::exchange(FExpression.Relation, foNon);
    return rtl::ScopeExit([this, operator1, relation] {
      FExpression.Operator1 = operator1;
      FExpression.Relation = relation;
    });
  }
  [[nodiscard]] const rtl::String& ExpressionStr() const { return FExpressionStr; }
  void SetExpressionStr(const rtl::String& Value);
  [[nodiscard]] const rtl::Variant& KeyValues() const { return FKeyValues; }
  [[nodiscard]] rtl::TStrings* Keys() const { return FKeys.get(); }
  [[nodiscard]] rtl::TStrings* List() const { return FList.get(); }
  [[nodiscard]] rtl::TStrings* PopupFilterItems() const { return FPopupFilterItems.get(); }
  [[nodiscard]] TDropDownFormCallParamsVd* DropDownFormParams() const { return FDropDownFormParams.get(); }

  // Where the filter's fields come from: its own settings first, then the column's lookup
  // field, then the column's lookup settings.
  [[nodiscard]] rtl::String CurrentKeyField();
  [[nodiscard]] rtl::String CurrentDataField();
  [[nodiscard]] db::TDataSet* CurrentListDataSet();
  [[nodiscard]] rtl::String CurrentListField();
  [[nodiscard]] bool ListIsLookup();
  // The distinct values of the list source's field, or nil.
  rtl::RefPtr<IMemTableDataFieldValueListVd> GetFieldValueList();
  // The operand as the filter dialog's value editor shows it: items that would not read back
  // as themselves are quoted.
  rtl::String GetOperandAsString(TSTFilterOperatorVd Operator, const rtl::Variant& Value);
  void SetKeyListValues(const rtl::String& Text, const rtl::Variant& KeyValues);
  void SetKeysFromListValues(rtl::TStrings* Strings);

  // The drop-down's check list: Items' objects are list-box items, and only data items
  // count; CheckingState holds one flag per item. Both run in time linear in the items plus
  // the values.
  void SetFilterFromCheckedValues(rtl::TStrings* Items, const std::vector<bool>& CheckingState);
  // Sets (never clears) the flags of the items the current expression selects.
  void SetCheckedValuesFromFilter(rtl::TStrings* Items, std::vector<bool>& CheckingState);

  // What the drop-down list tracks while it is open, for the grid's filter row and its list.
  [[nodiscard]] TSTFilterListTrackingVd& ListTracking() { return FListTracking; }
  [[nodiscard]] const TSTFilterListTrackingVd& ListTracking() const { return FListTracking; }

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  void ListLinkActiveChanged(rtl::TObject* Sender);
  // The expression's operands from displayed values to the list's key values.
  void RecodeToListKeys(TSTFilterExpressionVd& Expression);
  rtl::Variant RecodeItemToKey(const rtl::Variant& Item, db::TDataSet* ListDataSet);
  [[nodiscard]] bool LookupSettingsActive() const;
  [[nodiscard]] db::TField* ColumnField() const;
  void InvalidateGridTitles();

  TColumnVd* FColumn;
  rtl::String FDataField;
  rtl::Integer FDropDownListRows = 15;
  rtl::Integer FDropDownListWidth = 0;
  rtl::String FKeyCommaText;
  rtl::String FKeyField;
  rtl::Owned<rtl::TStringList> FKeys;
  rtl::Owned<rtl::TStringList> FList;
  rtl::Variant FKeyValues = rtl::Variant::Null();
  rtl::String FListField;
  rtl::Owned<db::TFieldDataLink> FListLink;
  rtl::Owned<rtl::TStringList> FPopupFilterItems;
  bool FVisible = true;
  rtl::Owned<TDropDownFormCallParamsVd> FDropDownFormParams;
  TSTFilterExpressionVd FExpression;
  rtl::String FExpressionStr;
  TSTFilterListTrackingVd FListTracking;
};

}  // namespace vd
