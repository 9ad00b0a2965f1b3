#include "grids/dbgrid/filter/filter_parser.h"

#include <cmath>
#include <vector>

#include "components/base/language_consts.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant.h"

namespace vd {

// Inner routines, in a namespace of their own so that no other file's helpers of the same
// name meet them when files are compiled together.
namespace filter_parser_impl {

// The keywords' translatable forms. A translation adds its upper-cased form beside the
// English keyword; an empty text adds none (LIKE has no word of its own by default).
constexpr const char16_t* kNotText = u"Not";
constexpr const char16_t* kAndText = u"AND";
constexpr const char16_t* kOrText = u"OR";
constexpr const char16_t* kLikeText = u"";
constexpr const char16_t* kInText = u"In";
constexpr const char16_t* kNullText = u"Null";

// What one token of the language is, before it is mapped onto an operator.
enum TFilterToken { ftNone, ftNot, ftAnd, ftOr, ftLike, ftIn, ftNull, ftBracket, ftOperator };

bool IsListOperator(TSTFilterOperatorVd Op) { return Op == foIn || Op == foNotIn; }

bool IsWordBreak(char32_t C) {
  if (C < 32) return true;
  switch (C) {
    case u' ':
    case u'!':
    case u'"':
    case u'&':
    case u'\'':
    case u'(':
    case u')':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'<':
    case u'=':
    case u'>':
    case u'|':
    case u'~':
      return true;
    default:
      return false;
  }
}

bool IsKeyword(const rtl::String& Upper, const char16_t* English, const char16_t* Translated) {
  if (Upper == English) return true;
  rtl::String Local(Translated);
  return !Local.empty() && Upper == rtl::AnsiUpperCase(Local);
}

TFilterToken STFilterKeywordToken(const rtl::String& Word) {
  if (Word.empty()) return ftNone;
  const rtl::String Upper = rtl::AnsiUpperCase(Word);
  if (IsKeyword(Upper, u"NOT", kNotText)) return ftNot;
  if (IsKeyword(Upper, u"AND", kAndText)) return ftAnd;
  if (IsKeyword(Upper, u"OR", kOrText)) return ftOr;
  if (IsKeyword(Upper, u"LIKE", kLikeText)) return ftLike;
  if (IsKeyword(Upper, u"IN", kInText)) return ftIn;
  if (IsKeyword(Upper, u"NULL", kNullText)) return ftNull;
  return ftNone;
}

rtl::String ReadWordAt(const rtl::String& Text, rtl::Integer Pos) {
  const auto Length = static_cast<rtl::Integer>(Text.size());
  rtl::Integer I = Pos;
  while (I <= Length) {
    const char32_t C = rtl::CodePointAt(Text, I);
    if (IsWordBreak(C)) break;
    I += C > 0xFFFF ? 2 : 1;
  }
  return Text.substr(Pos - 1, I - Pos);
}

// One parse of one trimmed text. Positions are 1-based UTF-16 indexes. A bare operand asks
// at each blank whether an operator follows, and that look-ahead may itself read a bare
// operand; its answers are kept per position, so a long text costs at most quadratic time
// instead of exponential.
class TFilterTextReader {
 public:
  explicit TFilterTextReader(const rtl::String& Text) : FText(Text), FLength(static_cast<rtl::Integer>(Text.size())) {
    FAhead[0].assign(Text.size() + 2, 0);
    FAhead[1].assign(Text.size() + 2, 0);
  }

  [[noreturn]] void Fail(const rtl::String& Message) const { throw rtl::Exception(Message + FText); }

  [[nodiscard]] rtl::Integer Length() const { return FLength; }
  [[nodiscard]] bool PastEnd(rtl::Integer Pos) const { return Pos > FLength; }
  [[nodiscard]] char16_t At(rtl::Integer Pos) const { return Pos >= 1 && Pos <= FLength ? FText[Pos - 1] : 0; }

  [[nodiscard]] rtl::Integer SkipSTFilterBlanks(rtl::Integer Pos) const {
    rtl::Integer I = Pos;
    while (I <= FLength && FText[I - 1] == u' ') ++I;
    return I > FLength ? Pos : I;
  }

  [[nodiscard]] rtl::String ReadSTFilterWord(rtl::Integer Pos) const { return ReadWordAt(FText, Pos); }

  rtl::Variant ReadSTFilterValue(rtl::Integer& Pos, bool Comma) {
    if (PastEnd(Pos)) return rtl::Variant::Unassigned();
    if (At(Pos) == u'\'') return ReadQuoted(Pos);
    for (rtl::Integer I = Pos; I <= FLength; ++I) {
      const char16_t C = FText[I - 1];
      const bool Ends = C == u'(' || C == u')' || (C == u',' && Comma) ||
                        (C == u' ' && IsSTFilterOperatorAhead(SkipSTFilterBlanks(I), Comma));
      if (Ends) {
        rtl::String Value = FText.substr(Pos - 1, I - Pos);
        Pos = I;
        if (rtl::AnsiUpperCase(Value) == u"NULL") return rtl::Variant::Null();
        return rtl::Variant(std::move(Value));
      }
    }
    rtl::String Value = FText.substr(Pos - 1);
    Pos = FLength + 1;
    return rtl::Variant(std::move(Value));
  }

  rtl::Variant ReadSTFilterValueList(rtl::Integer& Pos, bool Comma) {
    rtl::Variant List = rtl::VarArrayCreate({0, 0}, rtl::varVariant);
    rtl::Integer Count = 0;
    for (;;) {
      const rtl::Variant Value = ReadSTFilterValue(Pos, Comma);
      List.SetElement(Count, Value);
      ++Count;
      if (rtl::VarIsEmpty(Value) || !Comma || At(Pos) != u',') break;
      // Blanks after a comma belong to the layout, not to the next item, so a quoted item
      // there is still read as quoted.
      Pos = SkipSTFilterBlanks(Pos + 1);
      rtl::VarArrayRedim(List, Count);
    }
    if (Count == 1) return List.GetElement(0);
    return List;
  }

  bool IsSTFilterOperatorAhead(rtl::Integer Pos, bool Comma) {
    std::vector<signed char>& Known = FAhead[Comma ? 1 : 0];
    const auto Slot = static_cast<std::size_t>(Pos);
    if (Slot < Known.size() && Known[Slot] != 0) return Known[Slot] > 0;
    rtl::Integer Scratch = Pos;
    TSTFilterOperatorVd State = foNon;
    rtl::Variant Value;
    ReadSTFilterToken(Scratch, State, Value, false, Comma);
    const bool Result = State >= foEqual && State <= foOR;
    if (Slot < Known.size()) Known[Slot] = Result ? 1 : -1;
    return Result;
  }

  void ReadSTFilterToken(rtl::Integer& Pos, TSTFilterOperatorVd& State, rtl::Variant& Value, bool ValueAllowed,
                         bool Comma) {
    if (!IsListOperator(State)) State = foNon;
    Value = rtl::Variant(rtl::String());
    if (PastEnd(Pos)) return;
    if (At(Pos) == u'\'' || IsListOperator(State)) {
      Value = ReadSTFilterValueList(Pos, Comma);
      State = rtl::VarIsArray(Value) ? foIn : foValue;
      return;
    }

    TSTFilterOperatorVd Op = foNon;
    const TFilterToken Token = ReadSTFilterSymbol(Pos, Op);
    if (Token == ftNone && ValueAllowed) {
      Value = ReadSTFilterValueList(Pos, Comma);
      if (rtl::VarIsNull(Value))
        State = foNon;
      else
        State = rtl::VarIsArray(Value) ? foIn : foValue;
      return;
    }

    Pos = SkipSTFilterBlanks(Pos);
    State = STFilterTokenState(Token, Op, Pos, Comma);
  }

  // The operator or keyword at Pos, stepped over; a comparison leaves its operator in Op.
  // A word that is no keyword is ftNone, and Pos stays on it.
  TFilterToken ReadSTFilterSymbol(rtl::Integer& Pos, TSTFilterOperatorVd& Op) {
    TFilterToken Token = ftOperator;
    const char16_t C = At(Pos);
    const char16_t Next = At(Pos + 1);
    switch (C) {
      case u'!':
        if (Next == u'=') {
          Op = foNotEqual;
          Pos += 2;
        } else {
          Token = ftNot;
          ++Pos;
        }
        break;
      case u'&':
        Token = ftAnd;
        ++Pos;
        break;
      case u'(':
        Token = ftBracket;
        ++Pos;
        break;
      case u'<':
        if (Next == u'=') {
          Op = foLessOrEqual;
          Pos += 2;
        } else if (Next == u'>') {
          Op = foNotEqual;
          Pos += 2;
        } else {
          Op = foLessThan;
          ++Pos;
        }
        break;
      case u'=':
        Op = foEqual;
        ++Pos;
        break;
      case u'>':
        if (Next == u'=') {
          Op = foGreaterOrEqual;
          Pos += 2;
        } else {
          Op = foGreaterThan;
          ++Pos;
        }
        break;
      case u'|':
        Token = ftOr;
        ++Pos;
        break;
      case u'~':
        Token = ftLike;
        ++Pos;
        break;
      default: {
        const rtl::String Word = ReadSTFilterWord(Pos);
        Token = STFilterKeywordToken(Word);
        if (Token != ftNone) Pos += static_cast<rtl::Integer>(Word.size());
        break;
      }
    }
    return Token;
  }

  // What a token read stands for in the expression; NOT and IN read on from Pos.
  TSTFilterOperatorVd STFilterTokenState(TFilterToken Token, TSTFilterOperatorVd Op, rtl::Integer& Pos, bool Comma) {
    switch (Token) {
      case ftNot: {
        TSTFilterOperatorVd Negated = foNon;
        rtl::Variant Scratch;
        ReadSTFilterToken(Pos, Negated, Scratch, true, Comma);
        return Negated == foLike ? foNotLike : Negated == foIn ? foNotIn : Negated == foNull ? foNotNull : foNon;
      }
      case ftIn:
        if (At(Pos) != u'(') Fail(VoDidLanguageConsts()->LeftBracketExpectedVd());
        ++Pos;
        return foIn;
      case ftAnd:
        return foAND;
      case ftOr:
        return foOR;
      case ftLike:
        return foLike;
      case ftNull:
        return foNull;
      case ftOperator:
        return Op;
      case ftNone:
      case ftBracket:
        return foNon;
    }
    return foNon;
  }

 private:
  rtl::Variant ReadQuoted(rtl::Integer& Pos) {
    rtl::String Result;
    rtl::Integer Open = Pos;
    rtl::Integer I = Pos + 1;
    for (;;) {
      if (I > FLength) Fail(VoDidLanguageConsts()->QuoteIsAbsentVd());
      if (FText[I - 1] == u'\'') {
        Result.append(FText, Open, I - Open - 1);
        if (At(I + 1) == u'\'') {
          // The doubled quote stands for one: the next piece starts with its second half.
          Open = I;
          I += 2;
          continue;
        }
        Pos = I + 1;
        return rtl::Variant(std::move(Result));
      }
      ++I;
    }
  }

  const rtl::String& FText;
  rtl::Integer FLength;
  // Look-ahead answers per position, without and with commas ending a value: 0 unknown.
  std::vector<signed char> FAhead[2];
};

TSTFilterOperatorVd DefaultOperatorMap(TSTFilterDefaultOperatorVd Default) {
  switch (Default) {
    case fdoAuto:
      return foNon;
    case fdoEqual:
      return foEqual;
    case fdoNotEqual:
      return foNotEqual;
    case fdoGreaterThan:
      return foGreaterThan;
    case fdoLessThan:
      return foLessThan;
    case fdoGreaterOrEqual:
      return foGreaterOrEqual;
    case fdoLessOrEqual:
      return foLessOrEqual;
    case fdoLike:
      return foLike;
    case fdoNotLike:
      return foNotLike;
    case fdoIn:
      return foIn;
    case fdoNotIn:
      return foNotIn;
    case fdoBeginsWith:
    case fdoEndsWith:
    case fdoContains:
      return foLike;
    case fdoDoesntBeginWith:
    case fdoDoesntEndWith:
    case fdoDoesntContain:
      return foNotLike;
  }
  return foNon;
}

rtl::Variant STFilterDateTimeOperand(const rtl::String& Text) {
  if (rtl::AnsiUpperCase(Text) == u"NOW") return rtl::Variant(Text);
  return rtl::Variant::FromDate(rtl::StrToDateTime(Text));
}

rtl::Variant ConvertOneOperand(const rtl::Variant& Value, TSTOperandTypeVd Type) {
  const rtl::String Text = Value.AsString();
  if (Type == botNumber) {
    // The run time reads wider than a Double holds; a number beyond it would turn infinite,
    // which no variant reads back, so it is refused like any other unreadable number.
    const auto Value = static_cast<double>(rtl::StrToFloat(Text));
    if (!std::isfinite(Value)) throw rtl::EConvertError(u"'" + Text + u"' is not a valid floating point value");
    return rtl::Variant(Value);
  }
  return STFilterDateTimeOperand(Text);
}

void ConvertSTFilterOperand(rtl::Variant& Operand, TSTOperandTypeVd Type) {
  if (rtl::VarIsNull(Operand) || (Type != botNumber && Type != botDateTime)) return;
  if (!rtl::VarIsArray(Operand)) {
    Operand = ConvertOneOperand(Operand, Type);
    return;
  }
  const rtl::Integer High = rtl::VarArrayHighBound(Operand, 1);
  for (rtl::Integer I = rtl::VarArrayLowBound(Operand, 1); I <= High; ++I) {
    const rtl::Variant Item = Operand.GetElement(I);
    if (rtl::VarIsNull(Item)) continue;
    if (rtl::AnsiUpperCase(Item.AsString()) == u"NULL")
      Operand.SetElement(I, rtl::Variant::Null());
    else
      Operand.SetElement(I, ConvertOneOperand(Item, Type));
  }
}

bool NeedsConversion(TSTFilterOperatorVd Op) { return Op >= foEqual && Op <= foNotIn; }

// The operand of a bare first condition under a default operator other than fdoAuto:
// the begins/ends/contains forms become patterns unless the user already gave one.
void ApplyDefaultWildcards(rtl::Variant& Operand, TSTFilterDefaultOperatorVd Default) {
  if (Default == fdoBeginsWith || Default == fdoDoesntBeginWith || Default == fdoContains ||
      Default == fdoDoesntContain) {
    rtl::String Text = Operand.AsString();
    if (Text.empty() || Text[0] != u'%') Text += u'%';
    Operand = rtl::Variant(std::move(Text));
  }
  if (Default == fdoEndsWith || Default == fdoDoesntEndWith || Default == fdoContains || Default == fdoDoesntContain) {
    rtl::String Text = Operand.AsString();
    if (Text.empty() || Text[0] != u'%') Text.insert(Text.begin(), u'%');
    Operand = rtl::Variant(std::move(Text));
  }
}

void ClearExpression(TSTFilterExpressionVd& Expression) {
  Expression.Operator1 = foNon;
  Expression.Operand1 = rtl::Variant::Null();
  Expression.Relation = foNon;
  Expression.Operator2 = foNon;
  Expression.Operand2 = rtl::Variant::Null();
}

// The operator of a bare value where none is given: a list is looked for in, a text is
// matched as a pattern, anything else compared for equality.
TSTFilterOperatorVd AutoOperator(const rtl::Variant& Operand, TSTOperandTypeVd Type) {
  if (rtl::VarIsArray(Operand)) return foIn;
  return Type == botString ? foLike : foEqual;
}

// The first condition's operator Op and its operand, read from Pos on. False where the text
// is better taken whole as a pattern: a Null after an operator that cannot compare with it,
// or a list without its closing bracket.
bool ReadFirstOperatorCondition(TFilterTextReader& Reader, rtl::Integer& Pos, TSTFilterOperatorVd Op,
                                TSTFilterExpressionVd& Expression) {
  const bool ListState = IsListOperator(Op);
  Pos = Reader.SkipSTFilterBlanks(Pos);
  Expression.Operator1 = Op;
  TSTFilterOperatorVd OperandToken = Op;
  rtl::Variant Value;
  Reader.ReadSTFilterToken(Pos, OperandToken, Value, true, ListState);
  if (OperandToken == foNull) {
    if (Op == foEqual)
      Expression.Operator1 = foNull;
    else if (Op == foNotEqual)
      Expression.Operator1 = foNotNull;
    else if (!IsListOperator(Op))
      return false;
    Expression.Operand1 = rtl::Variant::Null();
  } else if (OperandToken != foValue && OperandToken != foIn) {
    Reader.Fail(VoDidLanguageConsts()->UnexpectedExpressionAfterOperatorVd());
  } else {
    Expression.Operand1 = Value;
  }
  if (IsListOperator(Op)) {
    Pos = Reader.SkipSTFilterBlanks(Pos);
    if (Reader.At(Pos) != u')') return false;
    ++Pos;
  }
  return true;
}

// The first condition: a bare value under the default operator, or an operator and its
// operand. False where the text is better taken whole as a pattern.
bool ReadFirstCondition(TFilterTextReader& Reader, rtl::Integer& Pos, TSTFilterExpressionVd& Expression,
                        TSTFilterDefaultOperatorVd DefaultOperator) {
  TSTFilterOperatorVd Token = foNon;
  rtl::Variant Value;
  Reader.ReadSTFilterToken(Pos, Token, Value, true, false);
  if (Token != foValue) {
    if (Token == foNon) Reader.Fail(VoDidLanguageConsts()->ErrorInExpressionVd());
    return ReadFirstOperatorCondition(Reader, Pos, Token, Expression);
  }
  if (DefaultOperator == fdoAuto) {
    Expression.Operator1 = AutoOperator(Value, Expression.ExpressionType);
  } else {
    Expression.Operator1 = DefaultOperatorMap(DefaultOperator);
    ApplyDefaultWildcards(Value, DefaultOperator);
  }
  Expression.Operand1 = Value;
  return true;
}

// The second condition's operator Op and its operand, read from Pos on. Whatever follows
// the operand, a closing bracket or a third condition, is not read.
void ReadSecondOperatorCondition(TFilterTextReader& Reader, rtl::Integer& Pos, TSTFilterOperatorVd Op,
                                 TSTFilterExpressionVd& Expression) {
  const bool ListState = IsListOperator(Op);
  Pos = Reader.SkipSTFilterBlanks(Pos);
  TSTFilterOperatorVd OperandToken = Op;
  rtl::Variant Value;
  Reader.ReadSTFilterToken(Pos, OperandToken, Value, true, ListState);
  Expression.Operator2 = Op;
  if (OperandToken == foNull) {
    if (Op == foEqual)
      Expression.Operator2 = foNull;
    else if (Op == foNotEqual)
      Expression.Operator2 = foNotNull;
    else
      Reader.Fail(VoDidLanguageConsts()->UnexpectedExpressionBeforeNullVd());
  } else if (OperandToken != foValue && OperandToken != foIn) {
    Reader.Fail(VoDidLanguageConsts()->UnexpectedExpressionAfterOperatorVd());
  }
  Expression.Operand2 = Value;
}

// The relation and the second condition after the first, if any. False where something else
// follows the first condition, and the text is better taken whole as a pattern.
bool ReadSecondCondition(TFilterTextReader& Reader, rtl::Integer& Pos, TSTFilterExpressionVd& Expression) {
  Pos = Reader.SkipSTFilterBlanks(Pos);
  TSTFilterOperatorVd Token = foNon;
  rtl::Variant Value;
  Reader.ReadSTFilterToken(Pos, Token, Value, true, false);
  if (Token == foNon) return Reader.PastEnd(Pos);
  if (Token != foAND && Token != foOR) Reader.Fail(VoDidLanguageConsts()->UnexpectedANDorORVd());
  Expression.Relation = Token;
  Pos = Reader.SkipSTFilterBlanks(Pos);
  Token = foNon;
  Reader.ReadSTFilterToken(Pos, Token, Value, true, false);
  if (Token == foNon) {
    if (!Reader.PastEnd(Pos)) Reader.Fail(VoDidLanguageConsts()->IncorrectExpressionVd());
  } else if (Token == foValue) {
    // The default operator is the first condition's only.
    Expression.Operator2 = AutoOperator(Value, Expression.ExpressionType);
    Expression.Operand2 = Value;
  } else {
    ReadSecondOperatorCondition(Reader, Pos, Token, Expression);
  }
  return true;
}

// The operands in the expression's type; an operator that compares with nothing keeps none.
void ConvertExpressionOperands(TSTFilterExpressionVd& Expression) {
  if (NeedsConversion(Expression.Operator1))
    ConvertSTFilterOperand(Expression.Operand1, Expression.ExpressionType);
  else
    Expression.Operand1 = rtl::Variant::Null();
  if (NeedsConversion(Expression.Operator2))
    ConvertSTFilterOperand(Expression.Operand2, Expression.ExpressionType);
  else
    Expression.Operand2 = rtl::Variant::Null();
}

void ParseExpression(const rtl::String& Text, TSTFilterExpressionVd& Expression,
                     TSTFilterDefaultOperatorVd DefaultOperator) {
  ClearExpression(Expression);
  const rtl::String Trimmed = rtl::Trim(Text);
  if (Trimmed.empty()) return;
  TFilterTextReader Reader(Trimmed);
  rtl::Integer Pos = Reader.SkipSTFilterBlanks(1);
  if (!ReadFirstCondition(Reader, Pos, Expression, DefaultOperator) || !ReadSecondCondition(Reader, Pos, Expression)) {
    // Not an expression of the language: the whole text is a pattern to match.
    ClearExpression(Expression);
    Expression.Operator1 = foLike;
    Expression.Operand1 = rtl::Variant(Trimmed);
    return;
  }
  if ((Expression.Relation == foAND || Expression.Relation == foOR) && Expression.Operator2 == foNon)
    Reader.Fail(VoDidLanguageConsts()->ErrorInExpressionVd());
  ConvertExpressionOperands(Expression);
}

// What the parser takes for an operator where a bare value starts or goes on after a blank:
// the reading of such a value stops there (or fails), so the item must be quoted.
bool StartsToken(const rtl::String& Text, std::size_t At) {
  switch (Text[At]) {
    case u'!':
    case u'&':
    case u'<':
    case u'=':
    case u'>':
    case u'|':
    case u'~':
    case u'\'':
    case u'(':
      return true;
    default:
      break;
  }
  return STFilterKeywordToken(ReadWordAt(Text, static_cast<rtl::Integer>(At) + 1)) != ftNone;
}

bool ItemNeedsQuotes(const rtl::String& Text, bool InList) {
  if (Text.empty()) return true;
  if (Text.front() <= u' ' || Text.back() <= u' ' || Text.front() == u'\'') return true;
  if (rtl::AnsiUpperCase(Text) == u"NULL") return true;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char16_t C = Text[I];
    if (C == u'(' || C == u')' || (InList && C == u',')) return true;
    if ((I == 0 || (Text[I - 1] == u' ' && C != u' ')) && StartsToken(Text, I)) return true;
  }
  return false;
}

}  // namespace filter_parser_impl

bool STFilterItemNeedsQuotes(const rtl::String& Text, bool InList) {
  return filter_parser_impl::ItemNeedsQuotes(Text, InList);
}

rtl::String QuotedSTFilterItem(const rtl::String& Text) {
  rtl::String Result;
  Result.reserve(Text.size() + 2);
  Result += u'\'';
  for (const char16_t C : Text) {
    if (C == u'\'') Result += u'\'';
    Result += C;
  }
  Result += u'\'';
  return Result;
}

rtl::String STFilterItemText(const rtl::String& Text, bool InList) {
  return STFilterItemNeedsQuotes(Text, InList) ? QuotedSTFilterItem(Text) : Text;
}

namespace filter_parser_impl {

// DateTimeToStr's text, down to the millisecond when the value has one: the long time
// format stops at the second, and a time cut there would read back as another value,
// written as another text again.
rtl::String DateTimeItemText(rtl::TDateTime Value) {
  rtl::Word hour = 0, min = 0, sec = 0, msec = 0;
  rtl::DecodeTime(Value, hour, min, sec, msec);
  if (msec == 0) return rtl::DateTimeToStr(Value);
  return rtl::DateToStr(Value) + u" " + rtl::FormatDateTime(u"hh:nn:ss.zzz", Value);
}

rtl::String OperandItemAsText(const rtl::Variant& Item, bool InList) {
  // A Null in a list is the word; elsewhere it is the operand of an operator that compares
  // nothing ("AND" where an operator belongs), and the word would read as a Null test.
  if (rtl::VarIsNull(Item)) return InList ? u"Null" : u"''";
  switch (Item.VarType()) {
    case rtl::varDouble:
    case rtl::varSingle:
    case rtl::varCurrency:
      return STFilterItemText(rtl::FloatToStr(Item.AsFloat()), InList);
    case rtl::varDate:
      return STFilterItemText(DateTimeItemText(Item.AsDateTime()), InList);
    default:
      return QuotedSTFilterItem(rtl::VarToStr(Item));
  }
}

}  // namespace filter_parser_impl

rtl::String STFilterOperandAsText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand) {
  const bool InList = filter_parser_impl::IsListOperator(Operator);
  if (!rtl::VarIsArray(Operand)) return filter_parser_impl::OperandItemAsText(Operand, InList);
  rtl::String Result;
  const rtl::Integer High = rtl::VarArrayHighBound(Operand, 1);
  for (rtl::Integer I = rtl::VarArrayLowBound(Operand, 1); I <= High; ++I) {
    const rtl::Variant Item = Operand.GetElement(I);
    if (rtl::VarIsEmpty(Item)) break;
    if (!Result.empty()) Result += u',';
    Result += filter_parser_impl::OperandItemAsText(Item, InList);
  }
  return Result;
}

rtl::String STFilterConditionAsText(TSTFilterOperatorVd Operator, const rtl::Variant& Operand) {
  if (Operator == foNull) return u"=Null";
  if (Operator == foNotNull) return u"<>Null";
  rtl::String Result(STFilterOperatorsStrMap[Operator]);
  if (filter_parser_impl::IsListOperator(Operator))
    return Result + u" (" + STFilterOperandAsText(Operator, Operand) + u")";
  return Result + u" " + STFilterOperandAsText(Operator, Operand);
}

rtl::String STFilterExpressionAsText(const TSTFilterExpressionVd& Expression) {
  if (Expression.ExpressionType == botNon || Expression.Operator1 == foNon) return rtl::String();
  rtl::String Result = STFilterConditionAsText(Expression.Operator1, Expression.Operand1);
  if (Expression.Relation == foAND || Expression.Relation == foOR) {
    Result += u" ";
    Result += STFilterOperatorsStrMap[Expression.Relation];
    Result += u" ";
    Result += STFilterConditionAsText(Expression.Operator2, Expression.Operand2);
  }
  return Result;
}

void ClearSTFilterExpression(TSTFilterExpressionVd& Expression) { filter_parser_impl::ClearExpression(Expression); }

void ParseSTFilterExpression(const rtl::String& Text, TSTFilterExpressionVd& Expression,
                             TSTFilterDefaultOperatorVd DefaultOperator) {
  filter_parser_impl::ParseExpression(Text, Expression, DefaultOperator);
}

}  // namespace vd
