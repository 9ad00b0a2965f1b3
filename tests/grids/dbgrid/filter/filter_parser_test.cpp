// The title filter's text language: what each text parses to under a column type and a
// default operator, the errors with their exact messages, and the number and date forms
// under both decimal separators.

#include "grids/dbgrid/filter/filter_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "components/base/language_consts.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "tests/grids/dbgrid/filter_format.h"

using rtl::String;
using rtl::Variant;
using namespace vd;

namespace {

// One operand as the table writes it: 'text', a number in %g form, D(dd.mm.yyyy hh:nn),
// null, empty, or [item, item] for a list.
std::string Describe(const Variant& V) {
  // The array test has to come before the switch: an array's VarType is not one of the plain codes
  // below, so a list would end up in the default branch. Items go through this same function,
  // which is how a Null inside a list shows up, as in [1, null].
  if (rtl::VarIsArray(V)) {
    std::string Out = "[";
    // Both bounds are read from the variant, so the loop does not depend on the list starting at 0
    // or 1, and a list without items comes out as [].
    for (rtl::Integer I = rtl::VarArrayLowBound(V, 1); I <= rtl::VarArrayHighBound(V, 1); ++I) {
      if (I > rtl::VarArrayLowBound(V, 1)) Out += ", ";
      Out += Describe(V.GetElement(I));
    }
    return Out + "]";
  }
  // Each type has its own notation, so a right value of the wrong type still fails: the number 5
  // prints as 5, the string as '5', and an integer variant as "type" with its code, because
  // numeric operands are expected as doubles.
  switch (V.VarType()) {
    case rtl::varEmpty:
      return "empty";
    case rtl::varNull:
      return "null";
    case rtl::varDouble: {
      char Buffer[64];
      // %g drops trailing zeros, so 5.0 matches "5" in the table. It keeps six significant digits,
      // and differences beyond those go unnoticed.
      std::snprintf(Buffer, sizeof Buffer, "%g", V.AsFloat());
      return Buffer;
    }
    case rtl::varDate: {
      rtl::TFormatSettings Settings;
      // Seconds are not written, so two times within the same minute look equal to the tests.
      return "D(" + rtl::StringToUtf8(rtl::FormatDateTime(u"dd.mm.yyyy hh:nn", V.AsDateTime(), Settings)) + ")";
    }
    case rtl::varUString:
      // Inner quotes are not doubled here. The text 'it''s' parses to the operand it's, which the
      // table therefore writes as 'it's'.
      return "'" + rtl::StringToUtf8(V.AsString()) + "'";
    default:
      return "type " + std::to_string(V.VarType());
  }
}

using filter_test::TFilterFormat;

struct TParseCase {
  const char16_t* Text;
  TSTOperandTypeVd Type;
  TSTFilterDefaultOperatorVd Default;
  TSTFilterOperatorVd Operator1;
  const char* Operand1;
  // The defaults from here on describe a text with one condition, so such a row can stop after
  // Operand1. A row that needs another Decimal must spell out foNon, foNon and "null" first, since
  // the initializers are positional.
  TSTFilterOperatorVd Relation = foNon;
  TSTFilterOperatorVd Operator2 = foNon;
  // This is Describe's word for a Null variant. An operand left Empty would print as "empty" and
  // fail.
  const char* Operand2 = "null";
  char16_t Decimal = u'.';
};

// Default operators of the begins, ends and contains kind add % only to a text without one: under
// fdoContains abc becomes %abc%, while %abc stays as typed. A list of one item yields the plain
// value, not an array. An unclosed list is treated differently by position: "in (1,2" alone turns
// into a pattern, but after "= 5 OR" it is read as the list [1, 2].
const TParseCase kParseCases[] = {
    // Nothing to filter by.
    {u"", botString, fdoAuto, foNon, "null"},
    {u"   ", botString, fdoAuto, foNon, "null"},
    // A bare operand takes the default operator, or the column type's under fdoAuto.
    {u"abc", botString, fdoAuto, foLike, "'abc'"},
    {u"5", botNumber, fdoAuto, foEqual, "5"},
    {u"New York", botString, fdoAuto, foLike, "'New York'"},
    {u"abc", botString, fdoContains, foLike, "'%abc%'"},
    {u"abc", botString, fdoDoesntBeginWith, foNotLike, "'abc%'"},
    {u"abc", botString, fdoEndsWith, foLike, "'%abc'"},
    {u"abc", botString, fdoDoesntContain, foNotLike, "'%abc%'"},
    {u"%abc", botString, fdoBeginsWith, foLike, "'%abc'"},
    {u"%abc", botString, fdoContains, foLike, "'%abc'"},
    {u"5", botNumber, fdoGreaterOrEqual, foGreaterOrEqual, "5"},
    {u"'it''s'", botString, fdoAuto, foLike, "'it's'"},
    {u"''", botString, fdoAuto, foLike, "''"},
    {u"'a''''b'", botString, fdoAuto, foLike, "'a''b'"},
    // Comparison operators and their spellings.
    {u"= New York", botString, fdoAuto, foEqual, "'New York'"},
    {u"<>x", botString, fdoAuto, foNotEqual, "'x'"},
    {u"!= x", botString, fdoAuto, foNotEqual, "'x'"},
    {u">= 2", botNumber, fdoAuto, foGreaterOrEqual, "2"},
    {u"<=2", botNumber, fdoAuto, foLessOrEqual, "2"},
    {u"> 5 xyz", botString, fdoAuto, foGreaterThan, "'5 xyz'"},
    {u"~abc%", botString, fdoAuto, foLike, "'abc%'"},
    {u"like 'a b%'", botString, fdoAuto, foLike, "'a b%'"},
    {u"!~abc", botString, fdoAuto, foNotLike, "'abc'"},
    {u"NOT LIKE abc", botString, fdoAuto, foNotLike, "'abc'"},
    {u"! like abc", botString, fdoAuto, foNotLike, "'abc'"},
    // Null forms.
    {u"= Null", botString, fdoAuto, foNull, "null"},
    {u"!= null", botNumber, fdoAuto, foNotNull, "null"},
    {u"<> NULL", botDateTime, fdoAuto, foNotNull, "null"},
    // Lists; blanks after a comma never make a quoted item bare.
    {u"in (1,2,3)", botNumber, fdoAuto, foIn, "[1, 2, 3]"},
    {u"in (1)", botNumber, fdoAuto, foIn, "1"},
    {u"IN(1, Null)", botNumber, fdoAuto, foIn, "[1, null]"},
    {u"in (Null)", botNumber, fdoAuto, foIn, "null"},
    {u"!in ('a','b')", botString, fdoAuto, foNotIn, "['a', 'b']"},
    {u"NOT IN (1,2)", botNumber, fdoAuto, foNotIn, "[1, 2]"},
    {u"in ('a', 'b')", botString, fdoAuto, foIn, "['a', 'b']"},
    {u"in (x,   y)", botString, fdoAuto, foIn, "['x', 'y']"},
    {u"in (New York, San Jose)", botString, fdoAuto, foIn, "['New York', 'San Jose']"},
    {u"in ('a,b','c')", botString, fdoAuto, foIn, "['a,b', 'c']"},
    // Two conditions; the second never takes the default operator; a third is ignored.
    {u"> 5 AND < 10", botNumber, fdoAuto, foGreaterThan, "5", foAND, foLessThan, "10"},
    {u"> 5 | < 10", botNumber, fdoAuto, foGreaterThan, "5", foOR, foLessThan, "10"},
    {u"> 5 & ~x", botString, fdoAuto, foGreaterThan, "'5'", foAND, foLike, "'x'"},
    {u"=1 AND =2 AND =3", botNumber, fdoAuto, foEqual, "1", foAND, foEqual, "2"},
    {u"<> 'x' AND > 'a'", botString, fdoAuto, foNotEqual, "'x'", foAND, foGreaterThan, "'a'"},
    {u"> a or b", botString, fdoContains, foGreaterThan, "'a'", foOR, foLike, "'b'"},
    {u"> 1 or 5", botNumber, fdoAuto, foGreaterThan, "1", foOR, foEqual, "5"},
    {u"= 5 OR = Null", botNumber, fdoAuto, foEqual, "5", foOR, foNull, "null"},
    {u"= 5 OR <> Null", botNumber, fdoAuto, foEqual, "5", foOR, foNotNull, "null"},
    {u"= 5 OR in (1, 2", botNumber, fdoAuto, foEqual, "5", foOR, foIn, "[1, 2]"},
    {u"in (1,2) or not in (3,4)", botNumber, fdoAuto, foIn, "[1, 2]", foOR, foNotIn, "[3, 4]"},
    // The whole text becomes a pattern.
    {u"in ('a'", botString, fdoAuto, foLike, "'in ('a''"},
    {u"in (1,2", botNumber, fdoAuto, foLike, "'in (1,2'"},
    {u"> Null", botNumber, fdoAuto, foLike, "'> Null'"},
    {u"= 5 (x", botNumber, fdoAuto, foLike, "'= 5 (x'"},
    // Dates: NOW stays a word; a time of day is kept.
    {u"> NOW", botDateTime, fdoAuto, foGreaterThan, "'NOW'"},
    {u"> 01.02.2023", botDateTime, fdoAuto, foGreaterThan, "D(01.02.2023 00:00)"},
    {u"> 01.02.2023 10:00", botDateTime, fdoAuto, foGreaterThan, "D(01.02.2023 10:00)"},
    {u"in (01.02.2023, now)", botDateTime, fdoAuto, foIn, "[D(01.02.2023 00:00), 'now']"},
    // Booleans are not converted.
    {u"= True", botBoolean, fdoAuto, foEqual, "'True'"},
    // A decimal comma: a bare number reads, list items need quotes.
    {u"> 1,5", botNumber, fdoAuto, foGreaterThan, "1.5", foNon, foNon, "null", u','},
    {u"1,5", botNumber, fdoAuto, foEqual, "1.5", foNon, foNon, "null", u','},
    {u"in ('1,5','2,5')", botNumber, fdoAuto, foIn, "[1.5, 2.5]", foNon, foNon, "null", u','},
    {u"in (1,5)", botNumber, fdoAuto, foIn, "[1, 5]", foNon, foNon, "null", u','},
    {u"> 1,5 AND < '2,5'", botNumber, fdoAuto, foGreaterThan, "1.5", foAND, foLessThan, "2.5", u','},
};

TEST(FilterParser, ParsesEachForm) {
  for (const TParseCase& Case : kParseCases) {
    SCOPED_TRACE(rtl::StringToUtf8(Case.Text));
    TFilterFormat Format(Case.Decimal);
    // A filled record shows that the parse clears what it does not set, and keeps the type.
    TSTFilterExpressionVd Expression;
    Expression.ExpressionType = Case.Type;
    // No row expects foOR as its first operator or "old" as an operand, so a value left over from
    // this filling cannot pass for a parsed one.
    Expression.Operator1 = foOR;
    Expression.Operand1 = Variant(String(u"old"));
    Expression.Relation = foAND;
    Expression.Operator2 = foLike;
    Expression.Operand2 = Variant(String(u"old"));
    try {
      ParseSTFilterExpression(Case.Text, Expression, Case.Default);
    } catch (const rtl::Exception& E) {
      // An exception is recorded against its own text and the loop goes on, so one failing row
      // does not hide the rows after it. The checks below are skipped because the parse did not
      // finish.
      ADD_FAILURE() << E.what();
      continue;
    }
    EXPECT_EQ(Expression.ExpressionType, Case.Type);
    EXPECT_EQ(Expression.Operator1, Case.Operator1);
    // Describe returns a std::string, which makes this a comparison of contents. Two char pointers
    // would be compared by address.
    EXPECT_EQ(Describe(Expression.Operand1), Case.Operand1);
    EXPECT_EQ(Expression.Relation, Case.Relation);
    EXPECT_EQ(Expression.Operator2, Case.Operator2);
    EXPECT_EQ(Describe(Expression.Operand2), Case.Operand2);
  }
}

// Message holds the whole expected message: the fixed wording followed by the input without its
// outer blanks, so "  IN 1 " must end in "IN 1".
struct TErrorCase {
  const char16_t* Text;
  TSTOperandTypeVd Type;
  const char16_t* Message;
};

// Some rows fail for a reason that is easy to miss. In "= 'a''" the doubled quote counts as a
// quote character, so the string is still open at the end. In "=Made in China" the word "in" is
// taken as the list operator, which demands a bracket. "> Null" is a pattern when it stands alone,
// but an error as the second condition.
const TErrorCase kErrorCases[] = {
    {u"'abc", botString, u"Quote is absent: 'abc"},
    {u"= 'a''", botString, u"Quote is absent: = 'a''"},
    {u"=Made in China", botString, u"'(' expected: =Made in China"},
    {u"  IN 1 ", botNumber, u"'(' expected: IN 1"},
    {u"(abc", botString, u"Error in expression: (abc"},
    {u"> 5 AND", botNumber, u"Error in expression: > 5 AND"},
    {u"> 5 OR (", botNumber, u"Error in expression: > 5 OR ("},
    {u"Null", botString, u"Unexpected expression after operator: Null"},
    {u"!Null", botString, u"Unexpected expression after operator: !Null"},
    {u"NOT NULL", botString, u"Unexpected expression after operator: NOT NULL"},
    {u"=", botNumber, u"Unexpected expression after operator: ="},
    {u"> 5 AND >", botNumber, u"Unexpected expression after operator: > 5 AND >"},
    {u"'a' 'b'", botString, u"Unexpected AND or OR: 'a' 'b'"},
    {u"  = 5 )  ", botNumber, u"Unexpected AND or OR: = 5 )"},
    {u"> 5 = 6", botNumber, u"Unexpected AND or OR: > 5 = 6"},
    {u"> 5 AND ( x", botNumber, u"Incorrect expression: > 5 AND ( x"},
    {u"> 5 AND > Null", botNumber, u"Unexpected expression before Null: > 5 AND > Null"},
};

TEST(FilterParser, RaisesEachErrorWithTheTrimmedText) {
  TFilterFormat Format(u'.');
  for (const TErrorCase& Case : kErrorCases) {
    SCOPED_TRACE(rtl::StringToUtf8(Case.Text));
    // The record is made anew for every case, so nothing a failed parse wrote can reach the next
    // one.
    TSTFilterExpressionVd Expression;
    Expression.ExpressionType = Case.Type;
    try {
      ParseSTFilterExpression(Case.Text, Expression, fdoAuto);
      ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError& E) {
      // This handler must stand before the general one, because the first matching handler wins
      // and EConvertError is itself an rtl::Exception. A failed conversion is thus reported as
      // such, not as a wrong message.
      ADD_FAILURE() << "conversion error: " << E.what();
    } catch (const rtl::Exception& E) {
      EXPECT_EQ(rtl::StringToUtf8(E.Message()), rtl::StringToUtf8(Case.Message));
    }
  }
}

TEST(FilterParser, MessagesFollowTheLanguageTable) {
  TVoDidLanguageConsts* Texts = VoDidLanguageConsts();
  // The copy is taken before the change because the table is shared: the parser reads the same
  // object that this test alters.
  const String Saved = Texts->ErrorInExpressionVd();
  Texts->SetErrorInExpressionVd(u"Fehler im Ausdruck: ");
  TSTFilterExpressionVd Expression;
  try {
    ParseSTFilterExpression(u"(abc", Expression, fdoAuto);
    // ADD_FAILURE records the failure and carries on, so the restore at the end is still reached.
    // A fatal assertion would return here and leave the German wording to later tests.
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& E) {
    // The colon and blank belong to the table's entry; the parser only appends the text.
    EXPECT_EQ(rtl::StringToUtf8(E.Message()), "Fehler im Ausdruck: (abc");
  }
  Texts->SetErrorInExpressionVd(Saved);
}

TEST(FilterParser, ConversionErrorsPassThrough) {
  struct TCase {
    const char16_t* Text;
    TSTOperandTypeVd Type;
    char16_t Decimal;
  };
  // The separator decides two of these: 1.5 fails under a comma and 2,5 under a point. The bad
  // value also sits in different places, as a lone operand, a list item or the second condition,
  // and none of them may fall back to a pattern.
  const TCase Cases[] = {
      {u"> abc", botDateTime, u'.'},       {u"x", botNumber, u'.'},
      {u"in (1,x)", botNumber, u'.'},      {u"= 1.5", botNumber, u','},
      {u"> 1 AND < 2,5", botNumber, u'.'},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(rtl::StringToUtf8(Case.Text));
    TFilterFormat Format(Case.Decimal);
    TSTFilterExpressionVd Expression;
    Expression.ExpressionType = Case.Type;
    // A plain rtl::Exception does not satisfy this check; the type must be EConvertError or
    // derived from it.
    EXPECT_THROW(ParseSTFilterExpression(Case.Text, Expression, fdoAuto), rtl::EConvertError);
  }
}

// A bare operand looks ahead at every blank; a long run of negations before values must
// not make that look-ahead repeat itself exponentially.
TEST(FilterParser, LongTextsParseInReasonableWork) {
  String Text = u"x";
  // Every round adds four characters, two of them blanks, giving 1601 characters and 800 blanks.
  // If each "!" doubled the look-ahead, the work would grow towards 2 to the power of 400. The
  // test measures no time, so such a regression shows as a run that does not end.
  for (int I = 0; I < 400; ++I) Text += u" ! a";
  TSTFilterExpressionVd Expression;
  Expression.ExpressionType = botString;
  ParseSTFilterExpression(Text, Expression, fdoAuto);
  // A "!" followed by a plain word forms no operator, so the whole text remains one bare operand
  // and takes the string column's foLike.
  EXPECT_EQ(Expression.Operator1, foLike);
  // The operand must equal the input exactly, which also proves that looking ahead consumed none
  // of the blanks or signs.
  EXPECT_EQ(Expression.Operand1.AsString(), Text);
}

}  // namespace
