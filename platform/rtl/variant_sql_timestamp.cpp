// Time stamps with and without an offset: their fields, ISO text and variant kinds.

#include "platform/rtl/variant_sql_timestamp.h"

#include <memory>

#include "platform/rtl/civil_days.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant_internal.h"

namespace rtl {

namespace {

// Converts time stamps between field structs, ISO text, date-times and two custom variant kinds.
// Text is read by TStampReader and written by ClockText and OffsetText, which format without
// checking; the public functions check the fields first and raise if they are out of range. In the
// variant kinds, Read brings a foreign value in, ClockTo takes a stamp out to text or through a
// date-time, and Compare first turns text into a stamp. Both kinds depend on the two global type
// objects, so registration has to run before stamp variants are created or read.
constexpr Int64 StampMSecsPerDay = 86400000;
constexpr Int64 StampMSecsPerMinute = 60000;

// ---------------------------------------------------------------------------------------
// Fields

bool ValidClock(Word year, Word month, Word day, Word hour, Word minute, Word second, Word fractions) {
  // The order matters: year and month are checked before DaysInAMonth is called, so it only sees a
  // real month. A leap second (23:59:60) and 24:00:00 are refused.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month) &&
         hour < 24 && minute < 60 && second < 60 && fractions < 1000;
}

// Drops the offset without shifting the clock: 10:00+02:00 becomes 10:00, not 08:00.
TSQLTimeStamp ClockOf(const TSQLTimeStampOffset& v) {
  return TSQLTimeStamp{v.Year, v.Month, v.Day, v.Hour, v.Minute, v.Second, v.Fractions};
}

// Attaches the offset to the clock as it stands and checks nothing; the callers pass either zeros
// or an offset the reader has accepted.
TSQLTimeStampOffset WithOffset(const TSQLTimeStamp& v, SmallInt hours, SmallInt minutes) {
  return TSQLTimeStampOffset{v.Year, v.Month, v.Day, v.Hour, v.Minute, v.Second, v.Fractions, hours, minutes};
}

// Milliseconds since 1970-01-01 of the clock time as written.
Int64 ClockMSecs(const TSQLTimeStamp& v) {
  const Int64 days = civil::DaysFromCivil(v.Year, v.Month, v.Day);
  // For 03:04:05.250 this is ((3 * 60 + 4) * 60 + 5) * 1000 + 250 = 11045250.
  const Int64 ms = ((Int64{v.Hour} * 60 + v.Minute) * 60 + v.Second) * 1000 + v.Fractions;
  return days * StampMSecsPerDay + ms;
}

// Milliseconds since 1970-01-01 UTC of the instant named.
Int64 InstantMSecs(const TSQLTimeStampOffset& v) {
  // Local time minus the offset is UTC. Since both offset fields carry the sign, they can simply
  // be added: -03:30 is -180 - 30 = -210 minutes, and subtracting that moves the clock 210 minutes
  // forward.
  return ClockMSecs(ClockOf(v)) - (Int64{v.TimeZoneHour} * 60 + v.TimeZoneMinute) * StampMSecsPerMinute;
}

// ---------------------------------------------------------------------------------------
// Text

// The number with leading zeros up to the width, wider when it needs more digits.
void AppendNumber(String& text, unsigned value, int width) {
  char16_t digits[16];
  int count = 0;
  // Digits come out lowest first and are appended in reverse below. The loop body runs at least
  // once, so 0 still yields a digit: value 0 with width 2 gives "00".
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = count; i < width; ++i) text += u'0';
  while (count > 0) text += digits[--count];
}

// The fields as written, valid or not, so that an error can show them.
String ClockText(const TSQLTimeStamp& v) {
  String text;
  AppendNumber(text, v.Year, 4);
  text += u'-';
  AppendNumber(text, v.Month, 2);
  text += u'-';
  AppendNumber(text, v.Day, 2);
  text += u'T';
  AppendNumber(text, v.Hour, 2);
  text += u':';
  AppendNumber(text, v.Minute, 2);
  text += u':';
  AppendNumber(text, v.Second, 2);
  // The three-digit padding keeps the scale: 5 milliseconds is written ".005", which reads back as
  // 5, where ".5" would read back as 500.
  if (v.Fractions != 0) {
    text += u'.';
    AppendNumber(text, v.Fractions, 3);
  }
  return text;
}

String OffsetText(SmallInt hours, SmallInt minutes) {
  // Either field can supply the sign. With 0 hours and -30 minutes the hours alone would give
  // "+00:30".
  String text(1, hours < 0 || minutes < 0 ? u'-' : u'+');
  AppendNumber(text, static_cast<unsigned>(hours < 0 ? -hours : hours), 2);
  text += u':';
  AppendNumber(text, static_cast<unsigned>(minutes < 0 ? -minutes : minutes), 2);
  return text;
}

String OffsetStampText(const TSQLTimeStampOffset& v) {
  return ClockText(ClockOf(v)) + OffsetText(v.TimeZoneHour, v.TimeZoneMinute);
}

// Takes text already built by the unchecked formatters, so the message can show fields that are
// out of range.
[[noreturn]] void InvalidStamp(const String& fields) { throw EConvertError(u"Invalid SQL time stamp " + fields); }

[[noreturn]] void BadStampText(const String& text, const char16_t* what) {
  throw EConvertError(u"'" + text + u"' is not a valid " + what);
}

// Reads ISO text left to right; each step fails without moving on a mismatch.
class TStampReader {
 public:
  explicit TStampReader(const String& text) : FText(text) {}

  bool AtEnd() const { return FPos == FText.size(); }

  bool Skip(char16_t c) {
    if (FPos >= FText.size() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }

  bool Number(int width, Word& value) {
    // FPos never passes the end of the text, because it moves only after a length check; the
    // unsigned subtraction therefore cannot wrap.
    if (FText.size() - FPos < static_cast<std::size_t>(width)) return false;
    unsigned result = 0;
    for (int i = 0; i < width; ++i) {
      const char16_t c = FText[FPos + i];
      if (c < u'0' || c > u'9') return false;
      result = result * 10 + (c - u'0');
    }
    // Moves only once all the digits have been read, so a failed call leaves the position where it
    // was. Callers ask for at most four digits, and 9999 fits a Word.
    FPos += width;
    value = static_cast<Word>(result);
    return true;
  }

  // YYYY-MM-DDThh:mm:ss[.f[f[f]]]
  bool Clock(TSQLTimeStamp& v) {
    // The && chain is the grammar: each part reads where the one before it stopped, so its order
    // must follow the text. A mismatch part-way leaves v and the position half advanced, so a
    // caller must give up both when this returns false.
    if (!(Number(4, v.Year) && Skip(u'-') && Number(2, v.Month) && Skip(u'-') && Number(2, v.Day) && Skip(u'T') &&
          Number(2, v.Hour) && Skip(u':') && Number(2, v.Minute) && Skip(u':') && Number(2, v.Second)))
      return false;
    v.Fractions = 0;
    if (Skip(u'.')) {
      int digits = 0;
      Word digit = 0;
      // Takes up to three digits, then pads to milliseconds: ".5" gives 5, then 50, then 500. A
      // fourth digit is left unread, and the callers then refuse the text because neither Offset
      // nor AtEnd accepts it.
      while (digits < 3 && Number(1, digit)) {
        v.Fractions = static_cast<Word>(v.Fractions * 10 + digit);
        ++digits;
      }
      // A "." with no digit after it is an error, not a zero fraction.
      if (digits == 0) return false;
      for (; digits < 3; ++digits) v.Fractions = static_cast<Word>(v.Fractions * 10);
    }
    // Well-formed text can still name no real date, such as 2023-02-30, so the ranges are checked
    // before the fields are accepted.
    return ValidClock(v.Year, v.Month, v.Day, v.Hour, v.Minute, v.Second, v.Fractions);
  }

  // Z, +hh:mm or -hh:mm; nothing at all is +00:00.
  bool Offset(SmallInt& hours, SmallInt& minutes) {
    hours = minutes = 0;
    // Testing for the end first also guards the read of FText[FPos] below.
    if (AtEnd() || Skip(u'Z')) return true;
    // The sign has to be noted before Skip moves past it.
    const bool negative = FText[FPos] == u'-';
    if (!Skip(u'+') && !Skip(u'-')) return false;
    Word h = 0, m = 0;
    if (!(Number(2, h) && Skip(u':') && Number(2, m)) || h > 23 || m > 59) return false;
    // The sign goes on both fields, so "-00:30" becomes 0 and -30. With the limits of 23 and 59
    // above, an accepted offset also meets IsValidSQLTimeStampOffset.
    hours = static_cast<SmallInt>(negative ? -h : h);
    minutes = static_cast<SmallInt>(negative ? -m : m);
    return true;
  }

 private:
  // Held by reference, so the text must outlive the reader.
  const String& FText;
  std::size_t FPos = 0;
};

// ---------------------------------------------------------------------------------------
// Variant kinds

class TSQLTimeStampData : public TCustomVarData {
 public:
  explicit TSQLTimeStampData(const TSQLTimeStamp& value) : Value(value) {}
  std::unique_ptr<TCustomVarData> Clone() const override { return std::make_unique<TSQLTimeStampData>(Value); }
  TSQLTimeStamp Value;
};

class TSQLTimeStampOffsetData : public TCustomVarData {
 public:
  explicit TSQLTimeStampOffsetData(const TSQLTimeStampOffset& value) : Value(value) {}
  std::unique_ptr<TCustomVarData> Clone() const override { return std::make_unique<TSQLTimeStampOffsetData>(Value); }
  TSQLTimeStampOffset Value;
};

// What the two kinds share: which kinds they take and give, and how a time stamp meets
// another kind in a comparison.
class TStampVariantTypeBase : public TCustomVariantType {
 public:
  using TCustomVariantType::TCustomVariantType;

 protected:
  // Whether a value is a time stamp of either kind, and its clock time as written.
  static bool IsStamp(const Variant& v);
  // Defined further down, after the two type objects it needs. The variant must already be known
  // to be a time stamp, which the callers establish with IsStamp.
  static TSQLTimeStamp ClockOfVariant(const Variant& v);

  // A built-in kind the time stamp converts into through its date-time.
  static bool IsDateLikeTarget(TVarType type) {
    return type == varDate || type == varSingle || type == varDouble || type == varCurrency || IsIntegerType(type);
  }

  // The caller passes the text ready-made because only it knows whether an offset belongs in it.
  // Targets other than text see just the clock time, through a date-time.
  Variant ClockTo(const Variant& source, const TSQLTimeStamp& clock, const String& text, TVarType varType) const {
    switch (varType) {
      case varUString:
        return Variant(text);
      case varOleStr:
        return TVariantAccess::MakeOleStr(text);
      case varString:
        return Variant(StringToAnsi(text));
      default:
        break;
    }
    if (!IsDateLikeTarget(varType)) VarCastError(source.VarType(), varType);
    const Variant date = Variant::FromDate(SQLTimeStampToDateTime(clock));
    if (varType == varDate) return date;
    try {
      return VarAsType(date, varType);
    } catch (const EVariantOverflowError&) {
      // VarAsType was given a date, so its own error would concern a date; raising it again names
      // the time stamp kind as the source.
      VarOverflowError(source.VarType(), varType);
    }
  }

  // The clock time of a source of a kind other than this one that is not text.
  TSQLTimeStamp ClockFromOther(const Variant& source) const {
    const TVarType type = source.VarType();
    // The other time stamp kind hands over its clock fields directly, with no trip through a
    // date-time; an offset is dropped, not applied.
    if (IsStamp(source)) return ClockOfVariant(source);
    // These kinds are refused before VarAsType is tried, so the error names this time stamp kind
    // as the destination and not varDate. The varArray bit catches arrays of every element type.
    if (type == varNull || type == varBoolean || type == varError || type == varDispatch || type == varUnknown ||
        (type & varArray) != 0)
      VarCastError(type, VarType());
    // An empty variant counts as date-time 0 and is not refused as Null is.
    const TDateTime value = type == varEmpty ? 0 : VarAsType(source, varDate).AsDateTime();
    TSQLTimeStamp clock;
    DecodeDateTime(value, clock.Year, clock.Month, clock.Day, clock.Hour, clock.Minute, clock.Second, clock.Fractions);
    // Year 0 is not in the calendar and is taken here as the mark of a date-time that has no
    // calendar fields.
    if (clock.Year == 0) VarOverflowError(type, VarType());
    return clock;
  }

  // Against a kind other than a time stamp (text aside, which the kind reads itself), a
  // time stamp stands for its date-time.
  static TVariantRelationship CompareAsDates(const Variant& left, const Variant& right) {
    // Only a time stamp side is converted; the other operand goes to the variant operators as it
    // is. Offsets play no part, so 10:00+02:00 equals a date-time of 10:00.
    const Variant a = IsStamp(left) ? Variant::FromDate(SQLTimeStampToDateTime(ClockOfVariant(left))) : left;
    const Variant b = IsStamp(right) ? Variant::FromDate(SQLTimeStampToDateTime(ClockOfVariant(right))) : right;
    if (a == b) return vrEqual;
    if (a < b) return vrLessThan;
    if (a > b) return vrGreaterThan;
    // Reached when none of the three tests holds, meaning the values have no order between them.
    return vrNotEqual;
  }

  template <class T>
  static TVariantRelationship RelationOfValues(const T& a, const T& b) {
    return a < b ? vrLessThan : (b < a ? vrGreaterThan : vrEqual);
  }
};

class TSQLTimeStampVariantType : public TStampVariantTypeBase {
 public:
  using TStampVariantTypeBase::TStampVariantTypeBase;

  String Name() const override { return u"SQLTimeStamp"; }

  // Does not check the fields: VarSQLTimeStampCreate checks them beforehand, and Read gets them
  // from the text reader, a decoded date-time or an existing stamp.
  Variant Make(const TSQLTimeStamp& value) const {
    return Variant::FromCustom(VarType(), std::make_unique<TSQLTimeStampData>(value));
  }

  // The cast is unchecked, so the caller must already know that the variant is of this kind. The
  // reference points into the variant's data and must not outlive it.
  static const TSQLTimeStamp& ValueOf(const Variant& v) {
    const auto* data = static_cast<const TSQLTimeStampData*>(v.CustomData());
    if (data == nullptr) VarInvalidOp();
    return data->Value;
  }

  Variant CastTo(const Variant& source, TVarType varType) const override {
    const TSQLTimeStamp& value = ValueOf(source);
    return ClockTo(source, value, SQLTimeStampToStr(value), varType);
  }

  Variant Cast(const Variant& source) const override { return Make(Read(source)); }

  TVariantRelationship Compare(const Variant& left, const Variant& right) const override {
    // Text is cast to this kind and the comparison starts over; neither side is text by then, so
    // it recurses only once. Text that is no time stamp makes the comparison raise EConvertError.
    if (IsStringType(left.VarType()) || IsStringType(right.VarType()))
      return Compare(IsStringType(left.VarType()) ? Cast(left) : left,
                     IsStringType(right.VarType()) ? Cast(right) : right);
    if (left.VarType() == VarType() && right.VarType() == VarType())
      return RelationOfValues(ClockMSecs(ValueOf(left)), ClockMSecs(ValueOf(right)));
    // A stamp with an offset also lands here when it meets a plain one, so the two compare by
    // clock time.
    return CompareAsDates(left, right);
  }

  TSQLTimeStamp Read(const Variant& source) const {
    if (source.VarType() == VarType()) return ValueOf(source);
    // Text has to be caught here so that it follows the ISO rules; ClockFromOther would pass it to
    // the general date conversion.
    if (IsStringType(source.VarType())) {
      const String text = TextOf(source);
      TSQLTimeStamp value;
      if (!TryStrToSQLTimeStamp(text, value)) BadStampText(text, u"SQL time stamp");
      return value;
    }
    return ClockFromOther(source);
  }
};

class TSQLTimeStampOffsetVariantType : public TStampVariantTypeBase {
 public:
  using TStampVariantTypeBase::TStampVariantTypeBase;

  String Name() const override { return u"SQLTimeStampOffset"; }

  Variant Make(const TSQLTimeStampOffset& value) const {
    return Variant::FromCustom(VarType(), std::make_unique<TSQLTimeStampOffsetData>(value));
  }

  static const TSQLTimeStampOffset& ValueOf(const Variant& v) {
    const auto* data = static_cast<const TSQLTimeStampOffsetData*>(v.CustomData());
    if (data == nullptr) VarInvalidOp();
    return data->Value;
  }

  Variant CastTo(const Variant& source, TVarType varType) const override {
    const TSQLTimeStampOffset& value = ValueOf(source);
    // The date and numeric targets get the clock without its offset, while the text targets keep
    // it.
    return ClockTo(source, ClockOf(value), SQLTimeStampOffsetToStr(value), varType);
  }

  Variant Cast(const Variant& source) const override { return Make(Read(source)); }

  TVariantRelationship Compare(const Variant& left, const Variant& right) const override {
    if (IsStringType(left.VarType()) || IsStringType(right.VarType()))
      return Compare(IsStringType(left.VarType()) ? Cast(left) : left,
                     IsStringType(right.VarType()) ? Cast(right) : right);
    // The instant can fall on another day than the clock shows: 2023-01-01T00:30+01:00 is 23:30
    // UTC on 2022-12-31, so it sorts before 2023-01-01T00:00+00:00.
    if (left.VarType() == VarType() && right.VarType() == VarType())
      return RelationOfValues(InstantMSecs(ValueOf(left)), InstantMSecs(ValueOf(right)));
    return CompareAsDates(left, right);
  }

  TSQLTimeStampOffset Read(const Variant& source) const {
    if (source.VarType() == VarType()) return ValueOf(source);
    if (IsStringType(source.VarType())) {
      const String text = TextOf(source);
      TSQLTimeStampOffset value;
      if (!TryStrToSQLTimeStampOffset(text, value)) BadStampText(text, u"SQL time stamp with offset");
      return value;
    }
    // A source without an offset gets +00:00 with its clock unchanged; no local time zone is
    // consulted.
    return WithOffset(ClockFromOther(source), 0, 0);
  }
};

// Created by the rtl unit's start and destroyed by its end; the codes outlive them so that
// a unit started again takes the same ones.
TSQLTimeStampVariantType* g_sqlTimeStampType = nullptr;
TSQLTimeStampOffsetVariantType* g_sqlTimeStampOffsetType = nullptr;
// varEmpty means that no code has been taken yet; RegisterStampType tests for it.
TVarType g_sqlTimeStampCode = varEmpty;
TVarType g_sqlTimeStampOffsetCode = varEmpty;

// On the first start the type picks its own code, which is stored through the reference; a later
// start passes the stored code back in. The caller owns the returned object.
template <class T>
T* RegisterStampType(TVarType& code) {
  T* type = code == varEmpty ? new T() : new T(code);
  code = type->VarType();
  return type;
}

// Creating, reading and asking for the code all pass through here, so before registration they
// raise and do not follow a null pointer.
const TSQLTimeStampVariantType& StampType() {
  if (g_sqlTimeStampType == nullptr) VarBadTypeError();
  return *g_sqlTimeStampType;
}

const TSQLTimeStampOffsetVariantType& StampOffsetType() {
  if (g_sqlTimeStampOffsetType == nullptr) VarBadTypeError();
  return *g_sqlTimeStampOffsetType;
}

// Tests the pointers itself and does not call StampType, so with nothing registered it answers
// false and does not raise.
bool TStampVariantTypeBase::IsStamp(const Variant& v) {
  return (g_sqlTimeStampType != nullptr && v.VarType() == g_sqlTimeStampType->VarType()) ||
         (g_sqlTimeStampOffsetType != nullptr && v.VarType() == g_sqlTimeStampOffsetType->VarType());
}

TSQLTimeStamp TStampVariantTypeBase::ClockOfVariant(const Variant& v) {
  if (v.VarType() == StampType().VarType()) return TSQLTimeStampVariantType::ValueOf(v);
  // Whatever is not the plain kind is taken to be the offset kind, without a further check.
  return ClockOf(TSQLTimeStampOffsetVariantType::ValueOf(v));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Fields

bool IsValidSQLTimeStamp(const TSQLTimeStamp& Value) {
  return ValidClock(Value.Year, Value.Month, Value.Day, Value.Hour, Value.Minute, Value.Second, Value.Fractions);
}

bool IsValidSQLTimeStampOffset(const TSQLTimeStampOffset& Value) {
  const SmallInt h = Value.TimeZoneHour;
  const SmallInt m = Value.TimeZoneMinute;
  // Hours and minutes must not have opposite signs: -3 with 30 is refused, while 0 goes with
  // either sign, so 0 with -30 is valid.
  return IsValidSQLTimeStamp(ClockOf(Value)) && h >= -23 && h <= 23 && m >= -59 && m <= 59 &&
         !((h < 0 && m > 0) || (h > 0 && m < 0));
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& Value) {
  if (!IsValidSQLTimeStamp(Value)) InvalidStamp(ClockText(Value));
  return EncodeDateTime(Value.Year, Value.Month, Value.Day, Value.Hour, Value.Minute, Value.Second, Value.Fractions);
}

TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& Value) {
  // The whole value is checked here first, so a bad offset raises too, although the result ignores
  // the offset, and the message shows all the fields.
  if (!IsValidSQLTimeStampOffset(Value)) InvalidStamp(OffsetStampText(Value));
  return SQLTimeStampToDateTime(ClockOf(Value));
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime Value) {
  TSQLTimeStamp v;
  DecodeDateTime(Value, v.Year, v.Month, v.Day, v.Hour, v.Minute, v.Second, v.Fractions);
  // The same year 0 test as in ClockFromOther, but a direct call raises EConvertError where a
  // variant conversion raises an overflow.
  if (v.Year == 0) throw EConvertError(u"Date and time value is outside the calendar");
  return v;
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime Value) {
  return WithOffset(DateTimeToSQLTimeStamp(Value), 0, 0);
}

// ---------------------------------------------------------------------------------------
// Text

String SQLTimeStampToStr(const TSQLTimeStamp& Value) {
  if (!IsValidSQLTimeStamp(Value)) InvalidStamp(ClockText(Value));
  return ClockText(Value);
}

String SQLTimeStampOffsetToStr(const TSQLTimeStampOffset& Value) {
  if (!IsValidSQLTimeStampOffset(Value)) InvalidStamp(OffsetStampText(Value));
  return OffsetStampText(Value);
}

bool TryStrToSQLTimeStamp(const String& S, TSQLTimeStamp& Value) {
  TStampReader reader(S);
  TSQLTimeStamp v;
  // Anything left after the seconds or fraction fails, a trailing "Z" included. Value is written
  // only on success, so the caller's stamp survives a failed read.
  if (!reader.Clock(v) || !reader.AtEnd()) return false;
  Value = v;
  return true;
}

bool TryStrToSQLTimeStampOffset(const String& S, TSQLTimeStampOffset& Value) {
  TStampReader reader(S);
  TSQLTimeStamp clock;
  SmallInt hours = 0, minutes = 0;
  // The offset follows the clock in the text, so the calls must keep this order. AtEnd comes last
  // because Offset stops after what it recognises: "Zx" passes Offset and fails here.
  if (!reader.Clock(clock) || !reader.Offset(hours, minutes) || !reader.AtEnd()) return false;
  Value = WithOffset(clock, hours, minutes);
  return true;
}

TSQLTimeStamp StrToSQLTimeStamp(const String& S) {
  TSQLTimeStamp v;
  if (!TryStrToSQLTimeStamp(S, v)) BadStampText(S, u"SQL time stamp");
  return v;
}

TSQLTimeStampOffset StrToSQLTimeStampOffset(const String& S) {
  TSQLTimeStampOffset v;
  if (!TryStrToSQLTimeStampOffset(S, v)) BadStampText(S, u"SQL time stamp with offset");
  return v;
}

// ---------------------------------------------------------------------------------------
// Variants

TVarType VarSQLTimeStamp() { return StampType().VarType(); }

TVarType VarSQLTimeStampOffset() { return StampOffsetType().VarType(); }

// Before registration this answers false, where VarSQLTimeStamp would raise.
bool VarIsSQLTimeStamp(const Variant& V) {
  return g_sqlTimeStampType != nullptr && V.VarType() == g_sqlTimeStampType->VarType();
}

bool VarIsSQLTimeStampOffset(const Variant& V) {
  return g_sqlTimeStampOffsetType != nullptr && V.VarType() == g_sqlTimeStampOffsetType->VarType();
}

Variant VarSQLTimeStampCreate(const TSQLTimeStamp& Value) {
  // Checked before StampType is reached, so an invalid stamp raises EConvertError whether or not
  // the kind is registered.
  if (!IsValidSQLTimeStamp(Value)) InvalidStamp(ClockText(Value));
  return StampType().Make(Value);
}

Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& Value) {
  if (!IsValidSQLTimeStampOffset(Value)) InvalidStamp(OffsetStampText(Value));
  return StampOffsetType().Make(Value);
}

TSQLTimeStamp VarToSQLTimeStamp(const Variant& V) { return StampType().Read(V); }

TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& V) { return StampOffsetType().Read(V); }

void RegisterSQLTimeStampVariantTypes() {
  // Each kind is tested separately, so calling this again creates no second object and fills in
  // only what is missing.
  if (g_sqlTimeStampType == nullptr)
    g_sqlTimeStampType = RegisterStampType<TSQLTimeStampVariantType>(g_sqlTimeStampCode);
  if (g_sqlTimeStampOffsetType == nullptr)
    g_sqlTimeStampOffsetType = RegisterStampType<TSQLTimeStampOffsetVariantType>(g_sqlTimeStampOffsetCode);
}

void UnregisterSQLTimeStampVariantTypes() {
  // The pointers are cleared so that later calls raise or answer false and do not touch a deleted
  // object. The codes are left alone for the next registration to reuse.
  delete g_sqlTimeStampOffsetType;
  g_sqlTimeStampOffsetType = nullptr;
  delete g_sqlTimeStampType;
  g_sqlTimeStampType = nullptr;
}

}  // namespace rtl
