#pragma once
// The parts a data grid column owns beside the base column's: its footers, its title
// filter, its lookup with the per-record cache and its cell buttons. Footers and the title
// filter are declared here with their fields and defaults; the footers' sums and the
// filter's parsing come with the grid's footers and title filter row.

#include <vector>

#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/gfx/font.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/published.h"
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
  // The single footer, outside any collection.
  static TColumnFooterVd* CreateApart(TColumnVd* Column);

  void Assign(rtl::TPersistent* Source) override;
  // Keeps the footer's sum in line with its value type once the grid keeps sums; until then
  // there is nothing to keep.
  void EnsureSumValue() {}

  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  [[nodiscard]] TColumnFooterValues AssignedValues() const { return FAssignedValues; }
  [[nodiscard]] rtl::TAlignment Alignment() const;
  void SetAlignment(rtl::TAlignment Value);
  [[nodiscard]] gfx::TColor Color() const { return FAssignedValues.Contains(cvFooterColor) ? FColor : gfx::clWindow; }
  void SetColor(gfx::TColor Value);
  [[nodiscard]] const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  [[nodiscard]] bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool Value);
  [[nodiscard]] const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] bool ToolTips() const { return FAssignedValues.Contains(cvFooterToolTips) && FToolTips; }
  void SetToolTips(bool Value);
  [[nodiscard]] const rtl::String& Value() const { return FValue; }
  void SetValue(const rtl::String& Value);
  [[nodiscard]] TFooterValueType ValueType() const { return FValueType; }
  void SetValueType(TFooterValueType Value);
  [[nodiscard]] bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  [[nodiscard]] rtl::Variant SumValue() const { return rtl::Variant::Null(); }

  bool IsAlignmentStored() const { return FAssignedValues.Contains(cvFooterAlignment); }
  bool IsColorStored() const { return FAssignedValues.Contains(cvFooterColor) && FColor != gfx::clWindow; }
  bool IsToolTipsStored() const { return FAssignedValues.Contains(cvFooterToolTips) && FToolTips; }
  bool IsFontStored() const { return FAssignedValues.Contains(cvFooterFont); }

 private:
  void ColumnChanged(bool AllItems);
  void FontChanged(rtl::TObject* Sender);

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

// A column's title filter, as far as the column and the title read it.
class TSTColumnFilterVd : public rtl::TPersistent {
  RTL_CLASS(TSTColumnFilterVd, rtl::TPersistent)
  RTL_PUBLISHED(TSTColumnFilterVd, rtl::TPersistent, RTL_PROP(DataField), RTL_PROP(KeyField), RTL_PROP(ListField),
                RTL_PROP(Visible).Default(true))
 public:
  explicit TSTColumnFilterVd(TColumnVd* Column) : FColumn(Column) {}

  // The expression is not copied: it belongs to the column it was typed for.
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  [[nodiscard]] const rtl::String& DataField() const { return FDataField; }
  void SetDataField(const rtl::String& Value) { FDataField = Value; }
  [[nodiscard]] const rtl::String& KeyField() const { return FKeyField; }
  void SetKeyField(const rtl::String& Value) { FKeyField = Value; }
  [[nodiscard]] const rtl::String& ListField() const { return FListField; }
  void SetListField(const rtl::String& Value) { FListField = Value; }
  [[nodiscard]] bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  [[nodiscard]] rtl::Integer DropDownListRows() const { return FDropDownListRows; }
  void SetDropDownListRows(rtl::Integer Value) { FDropDownListRows = Value; }
  [[nodiscard]] rtl::Integer DropDownListWidth() const { return FDropDownListWidth; }
  void SetDropDownListWidth(rtl::Integer Value) { FDropDownListWidth = Value; }
  [[nodiscard]] const TSTFilterExpressionVd& Expression() const { return FExpression; }
  [[nodiscard]] const rtl::String& ExpressionStr() const { return FExpressionStr; }
  // Stored as given until the filter language lands to parse it.
  void SetExpressionStr(const rtl::String& Value) { FExpressionStr = Value; }
  [[nodiscard]] const rtl::Variant& KeyValues() const { return FKeyValues; }

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  TColumnVd* FColumn;
  rtl::String FDataField;
  rtl::Integer FDropDownListRows = 15;
  rtl::Integer FDropDownListWidth = 0;
  rtl::String FKeyField;
  rtl::Variant FKeyValues = rtl::Variant::Null();
  rtl::String FListField;
  bool FVisible = true;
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
