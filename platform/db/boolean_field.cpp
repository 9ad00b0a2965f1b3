// TBooleanField: values shown and read through DisplayValues.

#include <algorithm>
#include <typeinfo>

#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace db {

TBooleanField::TBooleanField(rtl::TComponent* AOwner) : TField(AOwner) { SetDataType(ftBoolean); }

// Splits the pair once and keeps both texts, so reading a value needs no parsing.
void TBooleanField::SetDisplayValues(const String& Value) {
  if (Value == FDisplayValues) return;
  FDisplayValues = Value;
  if (Value.empty()) {
    FTrueText = u"True";
    FFalseText = u"False";
  } else {
    // "Yes;No": the true text, then the false one; without ";" the false text is empty.
    const std::size_t p = Value.find(u';');
    // Without a ";" p is npos and the whole string becomes the true text. Only the first ";"
    // divides: "Yes;No;Maybe" gives "No;Maybe" as the false text.
    FTrueText = Value.substr(0, p);
    FFalseText = p == String::npos ? String() : Value.substr(p + 1);
  }
  PropertyChanged(false);
}

// Null reads as false here and as 0 in AsInteger; only IsNull or the empty AsString tells it from
// a stored false.
bool TBooleanField::AsBoolean() const {
  const Variant data = GetData();
  return !rtl::VarIsNull(data) && data.AsBoolean();
}

void TBooleanField::SetAsBoolean(bool Value) { SetData(Variant(Value)); }

Integer TBooleanField::AsInteger() const { return AsBoolean() ? 1 : 0; }
void TBooleanField::SetAsInteger(Integer Value) { SetAsBoolean(Value != 0); }

String TBooleanField::AsString() const {
  if (IsNull()) return String();
  return AsBoolean() ? FTrueText : FFalseText;
}

void TBooleanField::SetAsString(const String& Value) {
  if (Value.empty()) {
    Clear();
    return;
  }
  // The text may be cut short: "Y" reads as "Yes". The false text is tried first.
  const std::size_t length = Value.size();
  // Compares as many characters as were typed, ignoring case. With "On;Off" the text "o" fits both
  // and reads as false, "on" reads as true, and "only" fits neither and raises.
  if (rtl::AnsiSameText(Value, FFalseText.substr(0, std::min(length, FFalseText.size()))) &&
      length <= FFalseText.size())
    SetAsBoolean(false);
  else if (rtl::AnsiSameText(Value, FTrueText.substr(0, std::min(length, FTrueText.size()))) &&
           length <= FTrueText.size())
    SetAsBoolean(true);
  else
    DatabaseErrorFmt(SInvalidBoolValue, {Value, DisplayName()});
}

void TBooleanField::SetVarValue(const Variant& V) { SetAsBoolean(V.AsBoolean()); }

Variant TBooleanField::GetAsVariant() const { return Variant(AsBoolean()); }

void TBooleanField::GetText(String& Text, bool) const { Text = AsString(); }

bool TBooleanField::HeldTextClass() const { return typeid(*this) == typeid(TBooleanField); }

// Gives the same text as AsString, but for the Data passed in. The view points at the field's own
// strings, so it holds only until SetDisplayValues changes them.
void TBooleanField::HeldText(const Variant& Data, String&, std::u16string_view& Text) const {
  if (rtl::VarIsNull(Data))
    Text = {};
  else
    Text = Data.AsBoolean() ? FTrueText : FFalseText;
}

// Wide enough for either text: "Yes;No" gives 3.
Integer TBooleanField::GetDefaultWidth() const {
  return static_cast<Integer>(std::max(FTrueText.size(), FFalseText.size()));
}

}  // namespace db
