#pragma once
// The parts a data grid column owns beside the base column's: its footers, its title filter
// and its lookup with the per-record cache (its cell buttons: cell_buttons.h). A footer's
// aggregate is an item of the grid's sum list (sum_list.h).

#include <utility>
#include <vector>

#include "components/tools/drop_down_call_params.h"
#include "components/tools/field_value_list.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/grouping/footer_sums.h"
#include "platform/db/data_source.h"
#include "platform/gfx/font.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/published.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

enum TFooterValueType { fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };
RTL_ENUM_INFO(TFooterValueType, fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText)

enum TColumnFooterVdValue { cvFooterAlignment, cvFooterFont, cvFooterColor, cvFooterToolTips };
using TColumnFooterValues = rtl::Set<TColumnFooterVdValue>;

class TColumnFooterVd : public rtl::TCollectionItem {
  RTL_CLASS(TColumnFooterVd, rtl::TCollectionItem)
  RTL_PUBLISHED(TColumnFooterVd, rtl::TCollectionItem, RTL_PROP(Alignment).Stored(&TColumnFooterVd::IsAlignmentStored),
                RTL_PROP(Color).Stored(&TColumnFooterVd::IsColorStored), RTL_PROP(DisplayFormat),
                RTL_PROP(EndEllipsis).Default(false), RTL_PROP(FieldName),
                RTL_PROP(Font).Stored(&TColumnFooterVd::IsFontStored),
                RTL_PROP(ToolTips).Stored(&TColumnFooterVd::IsToolTipsStored), RTL_PROP(Value),
                RTL_PROP(ValueType).Default(fvtNon), RTL_PROP(WordWrap).Default(false))
 public:
  // In a footer collection, whose column it takes.
  explicit TColumnFooterVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  void Construct() override;
  void Destroy() override;
  // The single footer, outside any collection.
  static TColumnFooterVd* CreateApart(TColumnVd* Column);

  void Assign(rtl::TPersistent* Source) override;
  // Keeps the footer's sum in the grid's sum list in line with its value type: one for an
  // aggregate, none otherwise. Nothing without a column in a grid.
  void EnsureSumValue();
  // Every value follows its default again.
  void RestoreDefaults();

  [[nodiscard]] virtual rtl::TAlignment DefaultAlignment() const;
  [[nodiscard]] virtual gfx::TColor DefaultColor() const;
  // The grid's footer font, else the column's; nil while the column has neither.
  [[nodiscard]] virtual gfx::TFont* DefaultFont() const;
  [[nodiscard]] virtual bool DefaultToolTips() const;

  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  [[nodiscard]] TColumnFooterValues AssignedValues() const { return FAssignedValues; }
  [[nodiscard]] rtl::TAlignment Alignment() const;
  void SetAlignment(rtl::TAlignment Value);
  [[nodiscard]] gfx::TColor Color() const;
  void SetColor(gfx::TColor Value);
  [[nodiscard]] const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  [[nodiscard]] bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool Value);
  [[nodiscard]] const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  // Without a font of its own it reads as the default at the moment of reading.
  [[nodiscard]] gfx::TFont* Font() const;
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool ToolTips() const;
  void SetToolTips(bool Value);
  [[nodiscard]] const rtl::String& Value() const { return FValue; }
  void SetValue(const rtl::String& Value);
  [[nodiscard]] TFooterValueType ValueType() const { return FValueType; }
  void SetValueType(TFooterValueType Value);
  [[nodiscard]] bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The aggregate as a currency value; Null for a footer that keeps none.
  [[nodiscard]] rtl::Variant SumValue() const;
  // The footer's own item of the grid's sum list; nil for a footer that keeps none.
  [[nodiscard]] TDBSum* DBSum() const;

  bool IsAlignmentStored() const {
    return FAssignedValues.Contains(cvFooterAlignment) && FAlignment != DefaultAlignment();
  }
  bool IsColorStored() const { return FAssignedValues.Contains(cvFooterColor) && FColor != DefaultColor(); }
  bool IsToolTipsStored() const { return FAssignedValues.Contains(cvFooterToolTips) && FToolTips; }
  bool IsFontStored() const { return FAssignedValues.Contains(cvFooterFont); }

 private:
  void ColumnChanged(bool AllItems);
  void FontChanged(rtl::TObject* Sender);
  // The default font copied in without counting as the user's font.
  void RefreshDefaultFont() const;
  void InvalidateGridFooter() const;
  // The grid's sum collection, nil without a column in a grid.
  [[nodiscard]] TDBSumCollection* SumCollection() const;
  void SetUpSum(TDBSum* Sum) const;
  // The value type or the field changed: every footer of the column reviews its sum.
  void ColumnFootersEnsureSumValue();

  TColumnVd* FColumn = nullptr;
  TColumnFooterValues FAssignedValues;
  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  gfx::TColor FColor = gfx::clWindow;
  rtl::String FDisplayFormat;
  bool FEndEllipsis = false;
  rtl::String FFieldName;
  rtl::Owned<gfx::TFont> FFont;
  bool FToolTips = false;
  rtl::String FValue;
  TFooterValueType FValueType = fvtNon;
  bool FWordWrap = false;
  // An item of the grid's sum collection, freed with the footer; the collection may drop it
  // first (a sum list assigned over), which DBSum notices. The collection is kept beside it
  // because the column has left the grid by the time its footers are freed.
  TDBSum* FDBSum = nullptr;
  TDBSumCollection* FSumOwner = nullptr;
};

class TColumnFootersVd : public rtl::TCollection {
  RTL_CLASS(TColumnFootersVd, rtl::TCollection)
 public:
  TColumnFootersVd(TColumnVd* Column, const rtl::TClass* FooterClass)
      : rtl::TCollection(FooterClass), FColumn(Column) {}
  TColumnFooterVd* Add() { return static_cast<TColumnFooterVd*>(rtl::TCollection::Add()); }
  [[nodiscard]] TColumnFooterVd* GetFooter(rtl::Integer Index) const {
    return static_cast<TColumnFooterVd*>(Items(Index));
  }
  void SetFooter(rtl::Integer Index, TColumnFooterVd* Value) { GetFooter(Index)->Assign(Value); }
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  TColumnVd* FColumn;
};

// The title filter's parsed condition: at most two, joined by a relation.
enum TSTFilterOperatorVd {
  foNon,
  foEqual,
  foNotEqual,
  foGreaterThan,
  foLessThan,
  foGreaterOrEqual,
  foLessOrEqual,
  foLike,
  foNotLike,
  foIn,
  foNotIn,
  foNull,
  foNotNull,
  foAND,
  foOR,
  foValue,
  foEqualToNull,
  foNotEqualToNull
};

// The operator a title-filter text without one of its own takes.
enum TSTFilterDefaultOperatorVd {
  fdoAuto,
  fdoEqual,
  fdoNotEqual,
  fdoGreaterThan,
  fdoLessThan,
  fdoGreaterOrEqual,
  fdoLessOrEqual,
  fdoLike,
  fdoNotLike,
  fdoIn,
  fdoNotIn,
  fdoBeginsWith,
  fdoDoesntBeginWith,
  fdoEndsWith,
  fdoDoesntEndWith,
  fdoContains,
  fdoDoesntContain
};
RTL_ENUM_INFO(TSTFilterDefaultOperatorVd, fdoAuto, fdoEqual, fdoNotEqual, fdoGreaterThan, fdoLessThan,
              fdoGreaterOrEqual, fdoLessOrEqual, fdoLike, fdoNotLike, fdoIn, fdoNotIn, fdoBeginsWith,
              fdoDoesntBeginWith, fdoEndsWith, fdoDoesntEndWith, fdoContains, fdoDoesntContain)

enum TSTOperandTypeVd { botNon, botString, botNumber, botDateTime, botBoolean };
RTL_ENUM_INFO(TSTOperandTypeVd, botNon, botString, botNumber, botDateTime, botBoolean)

struct TSTFilterExpressionVd {
  TSTOperandTypeVd ExpressionType = botNon;
  TSTFilterOperatorVd Operator1 = foNon;
  rtl::Variant Operand1 = rtl::Variant::Null();
  TSTFilterOperatorVd Relation = foNon;
  TSTFilterOperatorVd Operator2 = foNon;
  rtl::Variant Operand2 = rtl::Variant::Null();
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

  // The drop-down's tracking state, kept here for the grid's filter row and its list.
  rtl::Integer FPopupListboxDownIndex = -1;
  rtl::Integer FPopupListboxDragHoverIndex = -1;
  rtl::Owned<rtl::TObject> FPopupListboxItemData;
  bool FEnterNotClearData = false;
  bool FInFilterListBox = false;
  std::vector<bool> FListValuesCheckingState;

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
};

// The column's lookup with a cache of display values, one entry per record of the grid's
// in-memory table.
class TDBGridColumnLookupDataVd : public TDBLookupDataVd {
  RTL_CLASS(TDBGridColumnLookupDataVd, TDBLookupDataVd)
 public:
  explicit TDBGridColumnLookupDataVd(TAxisBarVd* AColumn) : TDBLookupDataVd(AColumn) {}
  // Unassigned entries are not filled yet.
  [[nodiscard]] std::vector<rtl::Variant>& LookupValues() { return FLookupValues; }
  // Whether the grid reads through an in-memory table, the only case that fills the cache.
  [[nodiscard]] bool LookupValuesCached() const;
  void RefreshLookupData();

 private:
  std::vector<rtl::Variant> FLookupValues;
};

}  // namespace vd
