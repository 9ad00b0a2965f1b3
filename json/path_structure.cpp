// Whole-value operations: deep copy, merge of one value into another, and comparison.

#include <cmath>

#include "json/member_table.h"
#include "json/pool.h"
#include "json/value.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace json {

namespace {

// Copies, merges and compares whole values by switching on their kind. Clone and Merge recurse
// through members and elements: Merge updates a pair of the same kind in place and otherwise puts
// in their value, shared or copied through CloneOrNil. Compare changes nothing; it sorts the two
// kinds into numbers, texts and the rest, with booleans counted among the numbers.
bool IsNumeric(TJsonType t) { return t == stBoolean || t == stDouble || t == stCurrency || t == stInt; }

bool IsExactInteger(TJsonType t) { return t == stBoolean || t == stInt; }

// Equality is tested and not assumed as the remaining case, because all three tests are false for
// a NaN.
template <class T>
TJsonCompareResult Order(T x, T y) {
  if (x < y) return cpLess;
  if (x > y) return cpGreat;
  if (x == y) return cpEqu;
  return cpError;  // not a number on one side
}

double NumberOf(TJsonObject& v) { return v.IsType(stBoolean) ? (v.AsBoolean() ? 1.0 : 0.0) : v.AsDouble(); }

IJsonObject CloneOrNil(const IJsonObject& v) { return v ? v->Clone() : nullptr; }

}  // namespace

IJsonObject TJsonObject::Clone() {
  switch (FDataType) {
    case stNull:
      return Create(stNull);
    case stBoolean:
      return Create(FO.Bool);
    case stDouble:
      return Create(FO.Dbl);
    case stCurrency:
      return CreateCurrency(rtl::Currency::FromRaw(FO.Curr));
    case stInt:
      return Create(FO.Int);
    case stString:
      return Create(rtl::String(TextView()));
    case stMethod:
      return Create(*FO.Meth);
    case stObject:
    case stArray:
      break;
  }
  // A value that contains itself is copied once; the inner occurrence stays nil, as the
  // writers leave it out, instead of recursing without end.
  if (FProcessing) return nullptr;
  IJsonObject copy = Create(FDataType);
  // Set while the members are copied and put back on return. A value found inside itself therefore
  // meets the flag, while one held twice side by side is copied twice.
  rtl::TemporaryChange<bool> processing(FProcessing, true);
  if (FDataType == stObject) {
    TJsonTableString* target = copy->AsObject();
    FO.Obj->Unpack();
    const auto it = FO.Obj->GetEnumerator();
    while (it->MoveNext()) {
      const TJsonAvlEntry* entry = it->GetIter();
      target->PutO(entry->Name(), CloneOrNil(entry->Value()));
    }
  } else {
    TJsonArray* target = copy->AsArray();
    for (rtl::Integer i = 0; i < FO.Arr->Length(); ++i) target->Add(CloneOrNil(FO.Arr->GetO(i)));
  }
  return copy;
}

// A nil or a value of another kind changes nothing. Members and elements that obj lacks stay:
// {"a":1,"b":{"x":1}} merged with {"b":{"y":2},"c":3} gives {"a":1,"b":{"x":1,"y":2},"c":3}.
void TJsonObject::Merge(const IJsonObject& obj, bool reference) {
  if (!obj || obj->DataType() != FDataType) return;
  Touch();
  switch (FDataType) {
    case stNull:
      break;
    case stBoolean:
      FO.Bool = obj->AsBoolean();
      break;
    case stDouble:
      FO.Dbl = obj->AsDouble();
      break;
    case stCurrency:
      FO.Curr = obj->AsCurrency().Raw();
      break;
    case stInt:
      FO.Int = obj->AsInteger();
      break;
    case stString:
      OwnText() = obj->AsString();
      break;
    case stMethod:
      *FO.Meth = obj->AsMethod();
      break;
    case stObject: {
      FO.Obj->Unpack();
      const auto it = obj->AsObject()->GetEnumerator();
      while (it->MoveNext()) {
        const TJsonAvlEntry* entry = it->GetIter();
        const IJsonObject theirs = entry->Value();
        const IJsonObject mine = FO.Obj->GetO(entry->Name());
        // A pair of one kind is merged into the existing value, so references to it see the
        // change. That inner merge passes false, which means reference decides only about values
        // put in at this level.
        if (mine && theirs && mine->DataType() == theirs->DataType())
          mine->Merge(theirs, false);
        else
          FO.Obj->PutO(entry->Name(), reference ? theirs : CloneOrNil(theirs));
      }
      break;
    }
    case stArray: {
      TJsonArray* other = obj->AsArray();
      for (rtl::Integer i = 0; i < other->Length(); ++i) {
        const IJsonObject theirs = other->GetO(i);
        // Elements are paired by index, not by content: [1,2,3] merged with [9] becomes [9,2,3].
        const IJsonObject mine = FO.Arr->GetO(i);
        if (mine && theirs && mine->DataType() == theirs->DataType())
          mine->Merge(theirs, false);
        else
          FO.Arr->PutO(i, reference ? theirs : CloneOrNil(theirs));
      }
      break;
    }
  }
}

// The parsed tree serves this merge alone, so its values can be shared instead of cloned.
void TJsonObject::Merge(const rtl::String& str) { Merge(JsonFromText(str), true); }

// The result tells how this value stands to obj: cpLess means this one is smaller. Nulls, objects,
// arrays and methods have no order and give cpError, even against their own kind.
TJsonCompareResult TJsonObject::Compare(const IJsonObject& obj) {
  const TJsonType a = FDataType;
  const TJsonType b = ValueKindOf(obj);
  if (IsNumeric(a) && IsNumeric(b)) {
    // Exact between integers and booleans: a difference could overflow, an order cannot.
    if (IsExactInteger(a) && IsExactInteger(b)) {
      const rtl::Int64 x = a == stBoolean ? (FO.Bool ? 1 : 0) : FO.Int;
      const rtl::Int64 y = b == stBoolean ? (obj->AsBoolean() ? 1 : 0) : obj->AsInteger();
      return Order(x, y);
    }
    // Reached when a double or a currency takes part; both sides are then compared as doubles.
    return Order(NumberOf(*this), NumberOf(*obj));
  }
  // One string is enough to make this a comparison of texts. The integer 10 against the string "9"
  // gives cpLess, since the character 1 comes before 9.
  if ((IsNumeric(a) || a == stString) && (IsNumeric(b) || b == stString) && (a == stString || b == stString)) {
    const int d = rtl::StrComp(AsString().c_str(), obj->AsString().c_str());
    return d < 0 ? cpLess : d > 0 ? cpGreat : cpEqu;
  }
  return cpError;
}

TJsonCompareResult TJsonObject::Compare(const rtl::String& str) { return Compare(JsonFromText(str)); }

}  // namespace json
