// The filter texts built from title filters: one condition byte for byte under each flag, the
// column and grid texts with their joins, and every grid text run by SQLite as the WHERE
// clause of a table with the grid's fields.

#include "grids/dbgrid/filter/filter_text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/dbgrid/filter_format.h"

using rtl::String;
using rtl::Variant;
using namespace vd;

namespace filter_text_test {

Variant List(std::initializer_list<Variant> Items) { return rtl::VarArrayOf(Items); }

using TTextFormat = filter_test::TFilterFormat;

struct TConditionCase {
  TSTFilterOperatorVd Operator;
  Variant Operand;
  const char16_t* Field;
  bool LikeAsKeyword;
  bool NullAsEqual;
  bool InAsList;
  const char16_t* Expected;
};

TEST(FilterConditionText, WritesEachOperatorFormByteForByte) {
  TTextFormat format(u'.', u"dd.mm.yyyy", u'.');
  const Variant a(u"a");
  const Variant b(u"b");
  const Variant null = Variant::Null();
  const TConditionCase cases[] = {
      {foGreaterThan, Variant(5.0), u"Price", true, false, true, u" [Price] > 5"},
      {foLessOrEqual, Variant(-1.25), u"Price", true, false, true, u" [Price] <= -1.25"},
      {foNotEqual, Variant(u"it's"), u"Name", true, false, true, u" [Name] <> 'it''s'"},
      {foNull, null, u"Price", true, false, true, u" [Price] IS NULL"},
      {foNotNull, null, u"Price", true, false, true, u" [Price] IS NOT NULL"},
      {foNull, null, u"Price", true, true, true, u" [Price] = NULL"},
      {foNotNull, null, u"Price", true, true, true, u" [Price] <> NULL"},
      {foLike, Variant(u"%ab%"), u"Name", true, false, true, u" [Name] Like '%ab%'"},
      {foNotLike, Variant(u"x"), u"F", true, false, true, u" Not ( [F] Like 'x')"},
      {foLike, Variant(u"x"), u"F", false, false, true, u" [F] = 'x'"},
      {foNotLike, Variant(u"x"), u"F", false, false, true, u" [F] <> 'x'"},
      // The list form: blank, comma, two blanks between items, a blank before the closing
      // bracket, Null as a condition of its own.
      {foIn, List({a, b, null}), u"Name", true, false, true, u" ([Name] In('a' ,  'b')  OR [Name] Is Null )"},
      {foIn, List({a, b}), u"Name", true, false, true, u" ([Name] In('a' ,  'b') )"},
      {foNotIn, List({a, b}), u"Name", true, false, true, u" ([Name] Not In('a' ,  'b') )"},
      {foIn, List({Variant(1.5), Variant(2.0)}), u"P", true, false, true, u" ([P] In(1.5 ,  2) )"},
      // A list of Nulls alone is the Null condition alone.
      {foIn, List({null}), u"F", true, false, true, u" ([F] Is Null )"},
      {foIn, List({null, null}), u"F", true, false, true, u" ([F] Is Null )"},
      // Naming Null in a "Not In" list keeps the empty values out as well.
      {foNotIn, List({a, null}), u"F", true, false, true, u" ([F] Not In('a')  AND [F] Is Not Null )"},
      {foNotIn, List({null}), u"F", true, false, true, u" ([F] Is Not Null )"},
      // One value is no list, and without the list form every item is a comparison.
      {foIn, Variant(u"v"), u"F", true, false, true, u" ([F] = 'v')"},
      {foIn, null, u"F", true, false, true, u" ([F] Is Null)"},
      {foNotIn, List({a, b}), u"Name", true, false, false, u" NOT ([Name] = 'a' OR [Name] = 'b')"},
      {foIn, List({a, null}), u"F", true, false, false, u" ([F] = 'a' OR [F] Is Null)"},
      // Several key fields: one bracketed comparison per key, its values by field position.
      {foEqual, List({Variant(1.0), Variant(2.0)}), u"a;b", true, false, true, u"(  [a] = 1 AND  [b] = 2 )"},
      {foNull, null, u"a; b", true, false, true, u"(  [a] IS NULL AND  [b] IS NULL )"},
      {foIn, List({Variant(1.0), Variant(2.0)}), u"a;b", true, false, true, u" ((  [a] = 1 AND  [b] = 2 ))"},
      {foIn, List({List({Variant(1.0), Variant(2.0)}), List({Variant(3.0), Variant(4.0)})}), u"a;b", true, false, true,
       u" ((  [a] = 1 AND  [b] = 2 ) OR (  [a] = 3 AND  [b] = 4 ))"},
      {foNotIn, List({List({Variant(1.0), Variant(2.0)})}), u"a;b", true, false, false,
       u" NOT ((  [a] = 1 AND  [b] = 2 ))"},
  };
  for (const TConditionCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Expected));
    EXPECT_EQ(
        DefaultFilterConditionText(c.Operator, c.Operand, c.Field, nullptr, c.LikeAsKeyword, c.NullAsEqual, c.InAsList),
        c.Expected);
  }
}

TEST(FilterConditionText, MissingKeyValueOfSeveralFieldsRaises) {
  EXPECT_THROW(STFilterMultiFieldConditionText(u"a;b;c", foEqual, List({Variant(1.0), Variant(2.0)}), nullptr),
               rtl::Exception);
  EXPECT_THROW(STFilterMultiFieldConditionText(u"a;b", foEqual, Variant(1.0), nullptr), rtl::Exception);
}

TEST(FilterValueText, NumbersKeepTheLocaleSeparatorAndDatesTheirTime) {
  const rtl::TDateTime midnight = rtl::EncodeDate(2023, 2, 1);
  const rtl::TDateTime morning = midnight + rtl::EncodeTime(10, 5, 0, 0);
  {
    TTextFormat format(u',', u"dd.mm.yyyy", u'.');
    EXPECT_EQ(STFilterValueText(Variant(1.5), nullptr), u"1,5");
    EXPECT_EQ(STFilterValueText(Variant(1e20), nullptr), u"1E20");
    EXPECT_EQ(STFilterValueText(Variant::FromDate(midnight), nullptr), u"'01.02.2023'");
    EXPECT_EQ(STFilterValueText(Variant::FromDate(morning), nullptr), u"'01.02.2023 10:05:00'");
  }
  TTextFormat format(u'.', u"dd.mm.yyyy", u'.');
  EXPECT_EQ(STFilterValueText(Variant(1.5), nullptr), u"1.5");
  EXPECT_EQ(STFilterValueText(Variant(0.1 + 0.2), nullptr), u"0.3");
  // Only a Double is bare: other values are texts, quoted.
  EXPECT_EQ(STFilterValueText(Variant(7), nullptr), u"'7'");
  EXPECT_EQ(STFilterValueText(Variant(u"''"), nullptr), u"''''''");
  const STFilterDateValueTextProc iso = [](rtl::TDateTime Value) {
    return u"#" + rtl::FormatDateTime(u"yyyy-mm-dd", Value) + u"#";
  };
  EXPECT_EQ(STFilterValueText(Variant::FromDate(morning), iso), u"#2023-02-01#");
  EXPECT_EQ(DefaultFilterConditionText(foGreaterThan, Variant::FromDate(midnight), u"D", iso, true, false, true),
            u" [D] > #2023-02-01#");
}

TEST(FilterFieldTypes, EachFieldTypeTakesItsOperandKind) {
  const std::pair<db::TFieldType, TSTOperandTypeVd> cases[] = {
      {db::ftString, botString},      {db::ftWideMemo, botString},     {db::ftGuid, botString},
      {db::ftOraInterval, botString}, {db::ftSmallint, botNumber},     {db::ftFMTBcd, botNumber},
      {db::ftSingle, botNumber},      {db::ftDate, botDateTime},       {db::ftTimeStamp, botDateTime},
      {db::ftBoolean, botBoolean},    {db::ftUnknown, botNon},         {db::ftBlob, botNon},
      {db::ftOraTimeStamp, botNon},   {db::ftTimeStampOffset, botNon}, {db::ftObject, botNon},
  };
  for (const auto& [type, kind] : cases) EXPECT_EQ(STFldTypeMapVd[type], kind) << type;
}

// A grid with a column on each field of a table of names, cities, prices, quantities, dates
// and a key of two fields; the table is open and empty (the peer holds the rows).
class TFilterGridFixture {
 public:
  TFilterGridFixture() {
    for (const auto& [name, type] : kFields) DataSet->FieldDefs()->Add(name, type, type == db::ftString ? 20 : 0);
    Source->SetDataSet(DataSet.get());
    for (const auto& field : kFields) Grid->Columns()->Add()->SetFieldName(field.first);
    DataSet->Open();
    Grid->SetDataSource(Source.get());
  }
  ~TFilterGridFixture() { rtl::Free(Grid); }

  TColumnVd* Column(const String& FieldName) const {
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i) {
      if (Grid->Columns()->Columns(i)->FieldName() == FieldName) return Grid->Columns()->Columns(i);
    }
    ADD_FAILURE() << "no column " << rtl::StringToUtf8(FieldName);
    return nullptr;
  }
  static void SetExpression(TColumnVd* Column, const TSTFilterExpressionVd& Expression) {
    Column->STFilter()->SetExpression(Expression);
  }
  // Parsed as typed into the column's filter cell.
  void SetFilter(const String& FieldName, const String& Text) const {
    Column(FieldName)->STFilter()->SetExpressionStr(Text);
  }
  void ClearFilters() const {
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i) SetExpression(Grid->Columns()->Columns(i), {});
  }
  // As the drop-down of a title filter asks for the other columns' conditions.
  [[nodiscard]] String GridText(bool UseFieldOrigin = false) const {
    return BuildGridFilterText(Grid, &DefaultFilterConditionText, nullptr, UseFieldOrigin, true, false, true);
  }

  static constexpr std::pair<const char16_t*, db::TFieldType> kFields[] = {
      {u"id", db::ftInteger},  {u"name", db::ftString},   {u"city", db::ftString}, {u"price", db::ftFloat},
      {u"qty", db::ftInteger}, {u"born", db::ftDateTime}, {u"k1", db::ftInteger},  {u"k2", db::ftInteger}};

  win::headless::THeadless Headless;
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = rtl::Create<TCustomDBGridVd>(nullptr);
};

TEST(FilterGridText, JoinsTheColumnsWithAndAndEndsWithOneBlank) {
  TTextFormat format(u'.', u"dd.mm.yyyy", u'.');
  TFilterGridFixture f;
  EXPECT_EQ(f.GridText(), u"");
  f.SetFilter(u"price", u"> 5");
  f.SetFilter(u"name", u"~A%");
  EXPECT_EQ(f.GridText(), u" [name] Like 'A%' AND  [price] > 5 ");
  // A hidden column filters as well.
  f.Column(u"name")->SetVisible(false);
  EXPECT_EQ(f.GridText(), u" [name] Like 'A%' AND  [price] > 5 ");
  f.ClearFilters();
  f.SetFilter(u"price", u"> 5 AND < 10");
  EXPECT_EQ(f.GridText(), u" [price] > 5 AND [price] < 10 ");
  // OR is bracketed, and a second In condition never takes the list form.
  f.ClearFilters();
  f.SetFilter(u"name", u"= x OR in (a, b)");
  EXPECT_EQ(f.GridText(), u"( [name] = 'x' OR ([name] = 'a' OR [name] = 'b')) ");
  f.SetFilter(u"name", u"in (a, b) OR = x");
  EXPECT_EQ(f.GridText(), u"( ([name] In('a' ,  'b') ) OR [name] = 'x') ");
}

TEST(FilterGridText, WithoutDataSetOrTypeOrFieldThereIsNoText) {
  TFilterGridFixture f;
  f.SetFilter(u"qty", u"= 1");
  EXPECT_EQ(f.GridText(), u" [qty] = 1 ");
  // No operand kind: nothing to filter by.
  TSTFilterExpressionVd untyped = f.Column(u"qty")->STFilter()->Expression();
  untyped.ExpressionType = botNon;
  TFilterGridFixture::SetExpression(f.Column(u"qty"), untyped);
  EXPECT_EQ(f.GridText(), u"");
  f.SetFilter(u"qty", u"= 1");
  f.Column(u"qty")->SetFieldName(u"nosuchfield");
  EXPECT_EQ(f.GridText(), u"");
  rtl::Owned<db::TDataSource> empty{rtl::Create<db::TDataSource>(nullptr)};
  f.Grid->SetDataSource(empty.get());
  EXPECT_EQ(f.GridText(), u"");
  f.Grid->SetDataSource(nullptr);
  EXPECT_EQ(f.GridText(), u"");
}

TEST(FilterGridText, FieldOriginAndFilterDataFieldNameTheField) {
  TFilterGridFixture f;
  f.DataSet->FieldByName(u"qty")->SetOrigin(u"T.QTY");
  f.SetFilter(u"qty", u"> 5");
  EXPECT_EQ(f.GridText(true), u" [T.QTY] > 5 ");
  EXPECT_EQ(f.GridText(false), u" [qty] > 5 ");
  // The filter's own data field wins over the origin.
  f.Column(u"qty")->STFilter()->SetDataField(u"k1;k2");
  TSTFilterExpressionVd key = f.Column(u"qty")->STFilter()->Expression();
  key.Operand1 = List({Variant(1.0), Variant(2.0)});
  TFilterGridFixture::SetExpression(f.Column(u"qty"), key);
  EXPECT_EQ(f.GridText(true), u"(  [k1] > 1 AND  [k2] > 2 ) ");
}

// What a condition callback of a dataset-feature object is handed.
struct TConditionCall {
  TSTFilterOperatorVd Operator;
  String FieldName;
  bool LikeAsKeyword;
  bool NullAsEqual;
  bool InAsList;
};
// The calls of the test that runs, in its own list.
std::vector<TConditionCall>* ConditionCalls = nullptr;

String RecordingConditionText(TSTFilterOperatorVd Operator, const Variant&, const String& FieldName,
                              const STFilterDateValueTextProc&, bool LikeAsKeyword, bool NullAsEqual, bool InAsList) {
  ConditionCalls->push_back({Operator, FieldName, LikeAsKeyword, NullAsEqual, InAsList});
  return u" c" + rtl::Utf8ToString(std::to_string(ConditionCalls->size()));
}

TEST(FilterGridText, TheCallbackWritesEachConditionWithTheGridsFlags) {
  TFilterGridFixture f;
  f.SetFilter(u"qty", u"in (1, 2) AND in (3, 4)");
  f.SetFilter(u"city", u"= Null");
  std::vector<TConditionCall> calls;
  {
    rtl::TemporaryChange recording(ConditionCalls, &calls);
    EXPECT_EQ(BuildGridFilterText(f.Grid, &RecordingConditionText, nullptr, false, false, true, true),
              u" c1 AND  c2 AND c3 ");
  }
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Operator, foNull);
  EXPECT_EQ(calls[0].FieldName, u"city");
  EXPECT_EQ(calls[1].Operator, foIn);
  EXPECT_EQ(calls[1].FieldName, u"qty");
  for (const TConditionCall& call : calls) {
    EXPECT_FALSE(call.LikeAsKeyword);
    EXPECT_TRUE(call.NullAsEqual);
  }
  EXPECT_TRUE(calls[1].InAsList);
  EXPECT_FALSE(calls[2].InAsList);
}

// The peer: one in-memory SQLite database for the test run, with the grid's fields and rows
// of names, cities, prices, quantities, dates (ISO text, SQLite's own date form, compared as
// text) and a two-field key.
class FilterTextPeer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(sqlite3_open(":memory:", &FDatabase), SQLITE_OK);
    const char* script =
        "CREATE TABLE t (id INTEGER, name TEXT, city TEXT, price REAL, qty INTEGER, born TEXT, k1 INTEGER,"
        " k2 INTEGER);"
        "INSERT INTO t VALUES (1, 'Anna', 'New York', 10.5, 3, '2023-02-01', 1, 1);"
        "INSERT INTO t VALUES (2, 'Bob', 'Boston', 20, NULL, '2023-02-01 10:00:00', 1, 2);"
        "INSERT INTO t VALUES (3, 'it''s', NULL, 5, 7, '2023-03-15', 2, 1);"
        "INSERT INTO t VALUES (4, 'Anne', 'Boston', NULL, 0, NULL, 2, 2);"
        "INSERT INTO t VALUES (5, 'Carl_1', 'Paris', 99.99, 12, '2022-12-31', 3, 1);"
        "INSERT INTO t VALUES (6, NULL, 'Boston', 0.5, 3, '2023-02-02', 3, 2);";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(FDatabase, script, nullptr, nullptr, &error), SQLITE_OK) << error;
  }
  static void TearDownTestSuite() {
    sqlite3_close(FDatabase);
    FDatabase = nullptr;
  }

  // The ids of the rows the text selects, in order; a text SQLite cannot read fails the case.
  static std::vector<int> Select(const String& Where) {
    const std::string sql = "SELECT id FROM t WHERE " + rtl::StringToUtf8(Where) + " ORDER BY id";
    sqlite3_stmt* statement = nullptr;
    std::vector<int> ids;
    if (sqlite3_prepare_v2(FDatabase, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(FDatabase) << " in: " << sql;
      return ids;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) ids.push_back(sqlite3_column_int(statement, 0));
    EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(FDatabase) << " in: " << sql;
    sqlite3_finalize(statement);
    return ids;
  }

  static inline sqlite3* FDatabase = nullptr;
  TTextFormat FFormat{u'.', u"yyyy-mm-dd", u'-'};
  TFilterGridFixture FGrid;
};

struct TPeerCase {
  std::vector<std::pair<const char16_t*, const char16_t*>> Filters;  // field, typed text
  std::vector<int> Ids;
};

TEST_F(FilterTextPeer, EachGridTextSelectsTheRowsItsFiltersName) {
  const TPeerCase cases[] = {
      // Each comparison; Null never compares.
      {{{u"name", u"= 'Bob'"}}, {2}},
      {{{u"name", u"<> Bob"}}, {1, 3, 4, 5}},
      {{{u"price", u"> 10"}}, {1, 2, 5}},
      {{{u"price", u"< 10"}}, {3, 6}},
      {{{u"price", u">= 20"}}, {2, 5}},
      {{{u"price", u"<= 5"}}, {3, 6}},
      {{{u"qty", u"3"}}, {1, 6}},
      {{{u"price", u"< 1E20"}}, {1, 2, 3, 5, 6}},
      {{{u"name", u"= 'it''s'"}}, {3}},
      // Like with both wildcards, its negation, and a bare text.
      {{{u"name", u"~An%"}}, {1, 4}},
      {{{u"name", u"~%n_"}}, {1, 4}},
      {{{u"name", u"!~A%"}}, {2, 3, 5}},
      {{{u"city", u"Boston"}}, {2, 4, 6}},
      {{{u"city", u"~New York"}}, {1}},
      // Lists, with blanks after the commas, with Null, and Null alone.
      {{{u"name", u"in ('Anna', 'Bob')"}}, {1, 2}},
      {{{u"name", u"!in (Anna,Bob)"}}, {3, 4, 5}},
      {{{u"price", u"in (10.5, 20, 0.5)"}}, {1, 2, 6}},
      {{{u"city", u"in (Boston, Null)"}}, {2, 3, 4, 6}},
      {{{u"city", u"!in (Boston, Null)"}}, {1, 5}},
      {{{u"city", u"in (Null)"}}, {3}},
      {{{u"city", u"in (Null, Null)"}}, {3}},
      {{{u"city", u"= Null"}}, {3}},
      {{{u"city", u"!= null"}}, {1, 2, 4, 5, 6}},
      // Dates at midnight and with their time.
      {{{u"born", u"> 2023-02-01"}}, {2, 3, 6}},
      {{{u"born", u"= '2023-02-01 10:00'"}}, {2}},
      {{{u"born", u"<= 2023-02-01"}}, {1, 5}},
      // Two conditions, the second one a list.
      {{{u"price", u"> 5 AND < 20"}}, {1}},
      {{{u"price", u"< 1 OR > 50"}}, {5, 6}},
      {{{u"name", u"= Carl_1 OR in (Anna, Bob)"}}, {1, 2, 5}},
      {{{u"name", u"in (Anna, Bob) OR = Carl_1"}}, {1, 2, 5}},
      // Several columns.
      {{{u"name", u"~A%"}, {u"price", u"> 10"}}, {1}},
      {{{u"city", u"Boston"}, {u"qty", u"> 0"}, {u"price", u"< 20"}}, {6}},
      {{{u"born", u"!= Null"}, {u"city", u"!in (Paris)"}, {u"price", u"in (10.5, 20) OR = Null"}}, {1, 2}},
  };
  for (const TPeerCase& c : cases) {
    FGrid.ClearFilters();
    std::string trace;
    for (const auto& [field, text] : c.Filters) {
      FGrid.SetFilter(field, text);
      trace += rtl::StringToUtf8(field) + ": " + rtl::StringToUtf8(text) + "; ";
    }
    const String where = FGrid.GridText();
    SCOPED_TRACE(trace + "-> " + rtl::StringToUtf8(where));
    EXPECT_EQ(Select(where), c.Ids);
  }
}

TEST_F(FilterTextPeer, SeveralFieldKeysSelectTheirRows) {
  TColumnVd* column = FGrid.Column(u"k1");
  TSTColumnFilterVd* filter = column->STFilter();
  filter->SetDataField(u"k1;k2");
  // Keys of several fields reach the filter as the values chosen through a key list.
  filter->SetKeyField(u"k1;k2");
  const Variant key12 = List({Variant(1.0), Variant(2.0)});
  const Variant key31 = List({Variant(3.0), Variant(1.0)});
  const struct {
    TSTFilterOperatorVd Operator;
    Variant Operand;
    std::vector<int> Ids;
  } cases[] = {
      {foEqual, List({Variant(2.0), Variant(1.0)}), {3}},
      {foIn, key12, {2}},
      {foIn, List({key12, key31}), {2, 5}},
      {foNotIn, List({key12, key31}), {1, 3, 4, 6}},
  };
  for (const auto& c : cases) {
    filter->SetKeyListValues(u"chosen", c.Operand);
    TSTFilterExpressionVd expression = filter->Expression();
    expression.Operator1 = c.Operator;
    filter->SetExpression(expression);
    const String where = FGrid.GridText();
    SCOPED_TRACE(rtl::StringToUtf8(where));
    EXPECT_EQ(Select(where), c.Ids);
  }
}

}  // namespace filter_text_test
