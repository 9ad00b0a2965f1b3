// The BCD variant kind and its locale-free text.

#include "platform/rtl/variant_fmt_bcd.h"

#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant_internal.h"

namespace rtl {

namespace {

// Default settings: "." before the decimals and nothing else that the BCD text uses.
const TFormatSettings& BcdTextSettings() {
  // Built on first use and shared by all BCD text functions, so reading and writing agree.
  static const TFormatSettings settings;
  return settings;
}

// The payload of a BCD variant. The amount is a Currency, so the kind has four decimals and
// Currency's range.
class TFMTBcdData : public TCustomVarData {
 public:
  explicit TFMTBcdData(Currency value) : Value(value) {}
  std::unique_ptr<TCustomVarData> Clone() const override { return std::make_unique<TFMTBcdData>(Value); }
  Currency Value;
};

class TFMTBcdVariantType : public TCustomVariantType {
 public:
  using TCustomVariantType::TCustomVariantType;

  String Name() const override { return u"FMTBcd"; }
  bool IsNumeric() const override { return true; }

  // The new payload is handed over to the variant, which owns it from then on.
  Variant Make(Currency value) const { return Variant::FromCustom(VarType(), std::make_unique<TFMTBcdData>(value)); }

  // The cast is unchecked, so v must be of this kind. Read and ComparableOf test the type code
  // first; the null test only catches a value without a payload.
  static Currency ValueOf(const Variant& v) {
    const auto* data = static_cast<const TFMTBcdData*>(v.CustomData());
    if (data == nullptr) VarInvalidOp();
    return data->Value;
  }

  // Text is written with the BCD settings; every other target goes through Currency and follows
  // its conversion rules.
  Variant CastTo(const Variant& source, TVarType varType) const override {
    const Currency value = ValueOf(source);
    switch (varType) {
      case varUString:
        return Variant(BcdToStr(value));
      case varOleStr:
        return TVariantAccess::MakeOleStr(BcdToStr(value));
      case varString:
        return Variant(StringToAnsi(BcdToStr(value)));
      case varCurrency:
        return Variant(value);
      case varSingle:
      case varDouble:
      case varDate:
      case varBoolean:
        break;
      default:
        if (!IsIntegerType(varType)) VarCastError(source.VarType(), varType);
    }
    try {
      return VarAsType(Variant(value), varType);
    } catch (const EVariantOverflowError&) {
      // The inner error would name varCurrency as the source, so it is raised again with this
      // kind's code.
      VarOverflowError(source.VarType(), varType);
    }
  }

  Variant Cast(const Variant& source) const override { return Make(Read(source)); }

  // Both sides are brought to Currency (text read as BCD text) and compared by the
  // platform's rules for it.
  TVariantRelationship Compare(const Variant& left, const Variant& right) const override {
    // Neither operand is of this kind any more, so the operators below do not come back to this
    // method.
    const Variant a = ComparableOf(left);
    const Variant b = ComparableOf(right);
    if (a == b) return vrEqual;
    if (a < b) return vrLessThan;
    if (a > b) return vrGreaterThan;
    // Reached when the other side is NaN, which fails all three tests.
    return vrNotEqual;
  }

  Currency Read(const Variant& source) const {
    const TVarType type = source.VarType();
    if (type == VarType()) return ValueOf(source);
    if (IsStringType(type)) {
      const String text = TextOf(source);
      Currency value;
      if (TryStrToBcd(text, value)) return value;
      Extended number = 0;
      // Text that is a number but does not fit, such as "1000000000000000", is an overflow;
      // anything else is bad text.
      if (TextToFloat(text, number, BcdTextSettings())) VarOverflowError(type, VarType());
      throw EConvertError(u"'" + text + u"' is not a valid BCD value");
    }
    // VarAsType would refuse these as well, but with varCurrency as the target in the error.
    if (type == varNull || type == varError || type == varDispatch || type == varUnknown || (type & varArray) != 0)
      VarCastError(type, VarType());
    try {
      return VarAsType(source, varCurrency).AsCurrency();
    } catch (const EVariantOverflowError&) {
      VarOverflowError(type, VarType());
    }
  }

 private:
  // Text has to be read here, because the operators would read it with the default settings
  // instead of the BCD ones. Other kinds stay as they are, so a Double is still compared as a
  // float.
  Variant ComparableOf(const Variant& v) const {
    if (v.VarType() == VarType()) return Variant(ValueOf(v));
    if (IsStringType(v.VarType())) return Variant(Read(v));
    return v;
  }
};

// Created by the rtl unit's start and destroyed by its end; the code outlives it so that a
// unit started again takes the same one.
TFMTBcdVariantType* g_fmtBcdType = nullptr;
// varEmpty means that no code has been assigned yet.
TVarType g_fmtBcdCode = varEmpty;

// Raises the bad type error while the kind is not registered; VarIsFMTBcd avoids this call so that
// it can answer false instead.
const TFMTBcdVariantType& BcdType() {
  if (g_fmtBcdType == nullptr) VarBadTypeError();
  return *g_fmtBcdType;
}

}  // namespace

String BcdToStr(Currency Value) { return CurrToStr(Value, BcdTextSettings()); }

bool TryStrToBcd(const String& S, Currency& Value) { return TryStrToCurr(S, Value, BcdTextSettings()); }

Currency StrToBcd(const String& S) {
  Currency value;
  // Here a number out of range also raises EConvertError, unlike in Read.
  if (!TryStrToBcd(S, value)) throw EConvertError(u"'" + S + u"' is not a valid BCD value");
  return value;
}

TVarType VarFMTBcd() { return BcdType().VarType(); }

bool VarIsFMTBcd(const Variant& V) { return g_fmtBcdType != nullptr && V.VarType() == g_fmtBcdType->VarType(); }

Variant VarFMTBcdCreate(Currency Value) { return BcdType().Make(Value); }

Currency VarToBcd(const Variant& V) { return BcdType().Read(V); }

void RegisterFMTBcdVariantType() {
  if (g_fmtBcdType != nullptr) return;
  // The first registration lets the base class choose a code; later ones pass the saved code back
  // in.
  g_fmtBcdType = g_fmtBcdCode == varEmpty ? new TFMTBcdVariantType() : new TFMTBcdVariantType(g_fmtBcdCode);
  g_fmtBcdCode = g_fmtBcdType->VarType();
}

void UnregisterFMTBcdVariantType() {
  delete g_fmtBcdType;
  // Cleared because registration and BcdType test this pointer; a second call then deletes null,
  // which does nothing.
  g_fmtBcdType = nullptr;
}

}  // namespace rtl
