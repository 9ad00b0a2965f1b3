#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/filter/filter_text.h"

#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_lists.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace vd {

// Inner routines, in a namespace of their own so that no other file's helpers of the same
// name meet them when files are compiled together.
namespace filter_text_impl {

// Every list below ends its items with a separator; dropping it from a text that never got
// an item must not fail.
void RemoveLastChars(rtl::String& Text, std::size_t Count) {
  Text.resize(Text.size() > Count ? Text.size() - Count : 0);
}

rtl::String BracketedField(const rtl::String& FieldName) {
  return STFilterFieldLeftBracket + FieldName + STFilterFieldRightBracket;
}

bool IsNullOperator(TSTFilterOperatorVd Operator) {
  return Operator == foNull || Operator == foNotNull || Operator == foEqualToNull || Operator == foNotEqualToNull;
}

bool IsMultiField(const rtl::String& FieldName) { return FieldName.find(u';') != rtl::String::npos; }

// The key value for the field at Index of a several-field key. A single value serves a key of
// one field; a missing value raises the variant's own index error.
rtl::Variant KeyValueAt(const rtl::Variant& Operand, rtl::Integer Index) {
  if (!rtl::VarIsArray(Operand) && Index == 0) return Operand;
  return Operand.GetElement(rtl::VarArrayLowBound(Operand, 1) + Index);
}

// The values an In condition lists. Under a several-field key one key is itself an array of
// one value per field, so only an array of such arrays is a list of keys.
std::vector<rtl::Variant> InItems(const rtl::Variant& Operand, bool MultiField) {
  std::vector<rtl::Variant> items;
  bool isList = rtl::VarIsArray(Operand);
  if (isList && MultiField) {
    isList = rtl::VarArrayHighBound(Operand, 1) >= rtl::VarArrayLowBound(Operand, 1) &&
             rtl::VarIsArray(Operand.GetElement(rtl::VarArrayLowBound(Operand, 1)));
  }
  if (!isList) {
    items.push_back(Operand);
    return items;
  }
  for (rtl::Integer i = rtl::VarArrayLowBound(Operand, 1); i <= rtl::VarArrayHighBound(Operand, 1); ++i)
    items.push_back(Operand.GetElement(i));
  return items;
}

rtl::String InConditionText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand, const rtl::String& FieldName,
                            const STFilterDateValueTextProc& DateValueToStr, bool InAsList) {
  const bool multiField = IsMultiField(FieldName);
  // A list of several-field keys has no In form: each key is a comparison of its own.
  const bool asList = InAsList && rtl::VarIsArray(Operand) && !multiField;
  const rtl::String field = BracketedField(FieldName);
  rtl::String text = u" (";
  if (asList)
    text += field + (Operator == foIn ? u" In(" : u" Not In(");
  else if (Operator == foNotIn)
    text = u" NOT" + text;
  bool nullNoted = false;
  bool listed = false;
  for (const rtl::Variant& item : InItems(Operand, multiField)) {
    if (multiField) {
      text += STFilterMultiFieldConditionText(FieldName, foEqual, item, DateValueToStr) + u" OR ";
    } else if (asList) {
      // Null has no place in an SQL list; it becomes a condition of its own after the list.
      if (rtl::VarIsNull(item)) {
        nullNoted = true;
      } else {
        text += STFilterValueText(item, DateValueToStr) + u" ,  ";
        listed = true;
      }
    } else if (rtl::VarIsNull(item)) {
      text += field + u" Is Null OR ";
    } else {
      text += field + u" = " + STFilterValueText(item, DateValueToStr) + u" OR ";
    }
  }
  if (asList) {
    // A "Not In" list that names Null excludes the empty values too, so its Null condition
    // joins with AND.
    const rtl::String nullCondition = field + (Operator == foIn ? u" Is Null " : u" Is Not Null ");
    if (!listed) return u" (" + nullCondition + u")";
    RemoveLastChars(text, 4);
    text += u") ";
    if (nullNoted) text += (Operator == foIn ? u" OR " : u" AND ") + nullCondition;
  } else {
    RemoveLastChars(text, 4);
  }
  return text + u")";
}

}  // namespace filter_text_impl

using namespace filter_text_impl;

rtl::String STFilterValueText(const rtl::Variant& Value, const STFilterDateValueTextProc& DateValueToStr) {
  switch (Value.VarType()) {
    case rtl::varDouble:
      return rtl::FloatToStr(Value.AsFloat());
    case rtl::varDate:
      if (DateValueToStr) return DateValueToStr(Value.AsDateTime());
      return rtl::QuotedStr(rtl::DateTimeToStr(Value.AsDateTime()));
    default:
      return rtl::QuotedStr(rtl::VarToStr(Value));
  }
}

rtl::String STFilterMultiFieldConditionText(const rtl::String& FieldNames, TSTFilterOperatorVd Operator,
                                            const rtl::Variant& Operand,
                                            const STFilterDateValueTextProc& DateValueToStr) {
  rtl::String text = u"( ";
  rtl::Integer pos = 1;
  for (rtl::Integer index = 0; pos <= static_cast<rtl::Integer>(FieldNames.size()); ++index) {
    const rtl::String name = db::ExtractFieldName(FieldNames, pos);
    if (index > 0) text += u" AND ";
    text += u" " + BracketedField(name) + u" " + STFilterOperatorsSQLStrMap[Operator];
    if (!IsNullOperator(Operator)) text += u" " + STFilterValueText(KeyValueAt(Operand, index), DateValueToStr);
  }
  return text + u" )";
}

rtl::String DefaultFilterConditionText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand,
                                       const rtl::String& FieldName, const STFilterDateValueTextProc& DateValueToStr,
                                       bool LikeAsKeyword, bool NullAsEqual, bool InAsList) {
  if (NullAsEqual && Operator == foNull) Operator = foEqualToNull;
  if (NullAsEqual && Operator == foNotNull) Operator = foNotEqualToNull;
  switch (Operator) {
    case foIn:
    case foNotIn:
      return InConditionText(Operator, Operand, FieldName, DateValueToStr, InAsList);
    case foLike:
    case foNotLike: {
      rtl::String text = u" " + (STFilterFieldLeftBracket + FieldName);
      const rtl::String value = STFilterValueText(Operand, DateValueToStr);
      if (!LikeAsKeyword) return text + STFilterFieldRightBracket + (Operator == foLike ? u" = " : u" <> ") + value;
      text += STFilterFieldRightBracket + (u" Like " + value);
      return Operator == foLike ? text : u" Not (" + text + u")";
    }
    default:
      break;
  }
  if (IsMultiField(FieldName)) return STFilterMultiFieldConditionText(FieldName, Operator, Operand, DateValueToStr);
  rtl::String text = u" " + BracketedField(FieldName) + u" " + STFilterOperatorsSQLStrMap[Operator];
  if (!IsNullOperator(Operator)) text += u" " + STFilterValueText(Operand, DateValueToStr);
  return text;
}

rtl::String BuildColumnFilterText(TColumnVd* Column, STFilterConditionTextProc ConditionTextProc,
                                  const STFilterDateValueTextProc& DateValueToStr, bool UseFieldOrigin,
                                  bool LikeAsKeyword, bool NullAsEqual, bool InAsList) {
  TSTColumnFilterVd* filter = Column->STFilter();
  db::TField* columnField = Column->Field();
  TDBGridColumnLookupDataVd* lookup = Column->LookupParams();
  db::TField* field =
      lookup->LookupActive() && !lookup->KeyFields().empty() ? lookup->KeyFields().front() : columnField;
  const TSTFilterExpressionVd& expression = filter->Expression();
  if (expression.ExpressionType == botNon || field == nullptr || expression.Operator1 == foNon) return {};
  const rtl::String fieldName = UseFieldOrigin && !field->Origin().empty() && filter->DataField().empty()
                                    ? field->Origin()
                                    : filter->GetFilterFieldName();
  const rtl::Variant operand1 = filter->GetOperand1();
  rtl::String text = ConditionTextProc(expression.Operator1, operand1, fieldName, DateValueToStr, LikeAsKeyword,
                                       NullAsEqual, InAsList);
  if (expression.Relation != foNon) {
    text += u" " + rtl::String(STFilterOperatorsSQLStrMap[expression.Relation]);
    text += ConditionTextProc(expression.Operator2, filter->GetOperand2(), fieldName, DateValueToStr, LikeAsKeyword,
                              NullAsEqual, false);
  }
  if (expression.Relation == foOR) text = u"(" + text + u")";
  return text;
}

rtl::String BuildGridFilterText(TCustomDBGridVd* Grid, STFilterConditionTextProc ConditionTextProc,
                                const STFilterDateValueTextProc& DateValueToStr, bool UseFieldOrigin,
                                bool LikeAsKeyword, bool NullAsEqual, bool InAsList) {
  if (Grid->DataSource() == nullptr || Grid->DataSource()->DataSet() == nullptr) return {};
  rtl::String text;
  TDBGridColumnsVd* columns = Grid->Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    const rtl::String columnText = BuildColumnFilterText(columns->Columns(i), ConditionTextProc, DateValueToStr,
                                                         UseFieldOrigin, LikeAsKeyword, NullAsEqual, InAsList);
    if (!columnText.empty()) text += columnText + u" AND ";
  }
  RemoveLastChars(text, 4);
  return text;
}

}  // namespace vd
