// The title filter model: a column's filter text, parsed, written back and read again; its
// recoding through key and pick lists and through a list dataset; the check lists of the
// filter drop-down; and the grid-wide filter row settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/paint/grid_line_colors.h"
#include "components/grid/lists/list_box.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/dbgrid/filter_format.h"

using rtl::String;
using rtl::Variant;
using namespace vd;

namespace title_filter_test {

std::string U8(const String& S) { return rtl::StringToUtf8(S); }

using TFormat = filter_test::TFilterFormat;

// One operand as a test reads it: 'text', a number, D(date time), null, or [item, item].
std::string Describe(const Variant& V) {
  if (rtl::VarIsArray(V)) {
    std::string Out = "[";
    for (rtl::Integer I = rtl::VarArrayLowBound(V, 1); I <= rtl::VarArrayHighBound(V, 1); ++I) {
      if (I > rtl::VarArrayLowBound(V, 1)) Out += ", ";
      Out += Describe(V.GetElement(I));
    }
    return Out + "]";
  }
  if (rtl::VarIsNull(V)) return "null";
  if (rtl::VarIsEmpty(V)) return "empty";
  if (V.VarType() == rtl::varDouble) return U8(rtl::FloatToStr(V.AsFloat(), rtl::TFormatSettings()));
  if (V.VarType() == rtl::varDate) {
    rtl::Word Hour = 0, Min = 0, Sec = 0, MSec = 0;
    rtl::DecodeTime(V.AsDateTime(), Hour, Min, Sec, MSec);
    const String Picture = MSec == 0 ? u"dd.mm.yyyy hh:nn:ss" : u"dd.mm.yyyy hh:nn:ss.zzz";
    return "D(" + U8(rtl::FormatDateTime(Picture, V.AsDateTime(), rtl::TFormatSettings())) + ")";
  }
  return "'" + U8(rtl::VarToStr(V)) + "'";
}

TSTFilterExpressionVd Parse(const String& Text, TSTOperandTypeVd Type) {
  TSTFilterExpressionVd Expression;
  Expression.ExpressionType = Type;
  ParseSTFilterExpression(Text, Expression, fdoAuto);
  return Expression;
}

// --- Writing an expression and reading it again.

struct TRoundTripCase {
  const char16_t* Typed;
  TSTOperandTypeVd Type;
  char16_t Decimal;
  const char16_t* Written;
  const char* Operand1;  // as parsed from the written text
};

const TRoundTripCase kRoundTrips[] = {
    {u"> 5", botNumber, u'.', u"> 5", "5"},
    {u">1.5", botNumber, u'.', u"> 1.5", "1.5"},
    {u"> 1,5", botNumber, u',', u"> 1,5", "1.5"},
    {u"in (1.5, 2.5)", botNumber, u'.', u"In (1.5,2.5)", "[1.5, 2.5]"},
    // A decimal comma in a list item would split it: the item is quoted.
    {u"in ('1,5', '2,5')", botNumber, u',', u"In ('1,5','2,5')", "[1.5, 2.5]"},
    {u"in (3,Null)", botNumber, u',', u"In (3,Null)", "[3, null]"},
    {u"!in (-1e3, 0.25)", botNumber, u'.', u"!In (-1000,0.25)", "[-1000, 0.25]"},
    // A date at midnight is the date alone; any other time is kept.
    {u"> 01.02.2023", botDateTime, u'.', u"> 01.02.2023", "D(01.02.2023 00:00:00)"},
    {u"> 01.02.2023 10:00", botDateTime, u'.', u"> 01.02.2023 10:00:00", "D(01.02.2023 10:00:00)"},
    {u"in (01.02.2023, 02.02.2023 10:30)", botDateTime, u',', u"In (01.02.2023,02.02.2023 10:30:00)",
     "[D(01.02.2023 00:00:00), D(02.02.2023 10:30:00)]"},
    // A time with a fraction of a second keeps its milliseconds: cut to the second it read
    // back as midnight and was written as the date alone.
    {u"in (0:0:0.106202312)", botDateTime, u'.', u"In (30.12.1899 00:00:00.106)", "D(30.12.1899 00:00:00.106)"},
    {u"in (01.02.2023 10:00:00.5, 01.02.2023)", botDateTime, u',', u"In (01.02.2023 10:00:00.500,01.02.2023)",
     "[D(01.02.2023 10:00:00.500), D(01.02.2023 00:00:00)]"},
    {u"> NOW", botDateTime, u'.', u"> 'NOW'", "'NOW'"},
    // Texts are quoted, inner quotes doubled.
    {u"= it's", botString, u'.', u"= 'it''s'", "'it's'"},
    {u"'Tom AND Jerry'", botString, u'.', u"~ 'Tom AND Jerry'", "'Tom AND Jerry'"},
    {u"= 'Made in China'", botString, u'.', u"= 'Made in China'", "'Made in China'"},
    {u"<> 'a > b'", botString, u'.', u"<> 'a > b'", "'a > b'"},
    {u"= 'Null'", botString, u'.', u"= 'Null'", "'Null'"},
    {u"= ' a, b '", botString, u'.', u"= ' a, b '", "' a, b '"},
    {u"~abc%", botString, u'.', u"~ 'abc%'", "'abc%'"},
    {u"in ('a', 'b,c', Null)", botString, u'.', u"In ('a','b,c',Null)", "['a', 'b,c', null]"},
    {u"= Null", botString, u'.', u"=Null", "null"},
    {u"!= null", botNumber, u'.', u"<>Null", "null"},
    // Two conditions.
    {u"> 5 & < 10", botNumber, u',', u"> 5 AND < 10", "5"},
    {u"= a OR = b", botString, u'.', u"= 'a' OR = 'b'", "'a'"},
    {u"!in (x, y) | ~ 'z%'", botString, u'.', u"!In ('x','y') OR ~ 'z%'", "['x', 'y']"},
    {u"= Null OR > 01.02.2023 12:00", botDateTime, u'.', u"=Null OR > 01.02.2023 12:00:00", "null"},
    // A relation word where an operator belongs compares nothing; its empty operand is
    // quoted, since the word Null would make it a Null test that falls back to a pattern.
    {u"AND-", botDateTime, u'.', u"AND ''", "null"},
    {u"= 1 OR | x", botString, u'.', u"= '1' OR OR ''", "'1'"},
};

TEST(TitleFilterText, WrittenTextReadsBackToTheSameExpression) {
  for (const TRoundTripCase& C : kRoundTrips) {
    SCOPED_TRACE(U8(C.Typed));
    const TFormat Format(C.Decimal);
    const String Written = STFilterExpressionAsText(Parse(C.Typed, C.Type));
    EXPECT_EQ(U8(Written), U8(C.Written));
    const TSTFilterExpressionVd Again = Parse(Written, C.Type);
    EXPECT_EQ(Describe(Again.Operand1), C.Operand1);
    EXPECT_EQ(U8(STFilterExpressionAsText(Again)), U8(C.Written));
  }
}

// A number no Double holds would be written as no number at all: it is refused when read.
TEST(TitleFilterText, NumbersBeyondADoubleAreConversionErrors) {
  const TFormat Format(u'.');
  EXPECT_THROW(Parse(u"341e503", botNumber), rtl::EConvertError);
  EXPECT_THROW(Parse(u"in (1, -1e999)", botNumber), rtl::EConvertError);
  EXPECT_EQ(Describe(Parse(u"1e300", botNumber).Operand1), "1E300");
}

TEST(TitleFilterText, NothingToWriteWithoutTypeOrCondition) {
  TSTFilterExpressionVd Expression = Parse(u"> 5", botNumber);
  Expression.ExpressionType = botNon;
  EXPECT_EQ(STFilterExpressionAsText(Expression), u"");
  EXPECT_EQ(STFilterExpressionAsText(Parse(u"  ", botString)), u"");
}

// An item the filter dialog shows stays bare when it reads back as itself, and is quoted
// otherwise; either way it comes back as one value.
struct TItemCase {
  const char16_t* Item;
  bool InList;
  const char16_t* Shown;
};

const TItemCase kItems[] = {
    {u"New York", false, u"New York"},
    {u"it's", false, u"it's"},
    {u"abc%", false, u"abc%"},
    {u"a,b", false, u"a,b"},
    {u"India", false, u"India"},
    {u"Orange", false, u"Orange"},
    {u"Tom AND Jerry", false, u"'Tom AND Jerry'"},
    {u"Made in China", false, u"'Made in China'"},
    {u"a > b", false, u"'a > b'"},
    {u"Null", false, u"'Null'"},
    {u"null", true, u"'null'"},
    {u"OR", false, u"'OR'"},
    {u"and", false, u"'and'"},
    {u"Tom AND", false, u"'Tom AND'"},
    {u"bread or", false, u"'bread or'"},
    {u"Not me", false, u"'Not me'"},
    {u"In-house", false, u"'In-house'"},
    {u" lead", false, u"' lead'"},
    {u"trail ", false, u"'trail '"},
    {u"'quoted", false, u"'''quoted'"},
    {u"x 'y", false, u"'x ''y'"},
    {u"(x", false, u"'(x'"},
    {u"x)", false, u"'x)'"},
    {u"a,b", true, u"'a,b'"},
    {u">5", false, u"'>5'"},
    {u"=", false, u"'='"},
    {u"a ~b", false, u"'a ~b'"},
    {u"", false, u"''"},
};

TEST(TitleFilterText, OperandItemsReadBackAsOneValue) {
  for (const TItemCase& C : kItems) {
    SCOPED_TRACE(U8(C.Item));
    const String Shown = STFilterItemText(C.Item, C.InList);
    EXPECT_EQ(U8(Shown), U8(C.Shown));
    const TSTFilterExpressionVd Read = Parse(C.InList ? u"In (" + Shown + u")" : u"= " + Shown, botString);
    EXPECT_EQ(Read.Operator1, C.InList ? foIn : foEqual);
    EXPECT_EQ(Read.Relation, foNon);
    EXPECT_EQ(Describe(Read.Operand1), "'" + U8(C.Item) + "'");
  }
}

// --- A column's filter on a grid.

class TFilterGridVd : public TCustomDBGridVd {
 public:
  explicit TFilterGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  TColumnVd* AddColumn(const String& FieldName) {
    auto* column = static_cast<TColumnVd*>(AxisBars()->Add());
    column->SetFieldName(FieldName);
    return column;
  }
};

// A grid over a number, a text and a date-time field, plus a list table of codes and
// names for the columns that filter through a list.
class TitleFilter : public ::testing::Test {
 protected:
  TitleFilter() {
    DataSet->FieldDefs()->Add(u"num", db::ftInteger);
    DataSet->FieldDefs()->Add(u"str", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"dt", db::ftDateTime);
    DataSet->AddRecordData({Variant(1), Variant(String(u"A")), Variant::FromDate(45000)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    List->FieldDefs()->Add(u"code", db::ftString, 10);
    List->FieldDefs()->Add(u"name", db::ftString, 20);
    List->AddRecordData({Variant(String(u"A")), Variant(String(u"Alpha"))});
    List->AddRecordData({Variant(String(u"B")), Variant(String(u"Beta"))});
    ListSource->SetDataSet(List.get());
    List->Open();
    Form->SetBounds(0, 0, 500, 300);
    Grid = rtl::Create<TFilterGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    Grid->AxisBars()->Clear();
    Num = Grid->AddColumn(u"num");
    Str = Grid->AddColumn(u"str");
    Dt = Grid->AddColumn(u"dt");
    Grid->SetDataSource(Source.get());
  }
  // The column's filter maps names to codes through the list table.
  void FilterThroughList(TColumnVd* Column) {
    Column->STFilter()->SetKeyField(u"code");
    Column->STFilter()->SetListField(u"name");
    Column->STFilter()->SetListSource(ListSource.get());
  }

  TFormat Format{u'.'};
  win::headless::THeadless H;
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> List{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> ListSource{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TFilterGridVd* Grid = nullptr;
  TColumnVd* Num = nullptr;
  TColumnVd* Str = nullptr;
  TColumnVd* Dt = nullptr;
};

TEST_F(TitleFilter, TextIsParsedByTheColumnTypeAndKeptAsTyped) {
  TSTColumnFilterVd* Filter = Num->STFilter();
  Filter->SetExpressionStr(u"> 5 ");
  EXPECT_EQ(Filter->Expression().ExpressionType, botNumber);
  EXPECT_EQ(Filter->Expression().Operator1, foGreaterThan);
  EXPECT_EQ(Describe(Filter->Expression().Operand1), "5");
  EXPECT_EQ(Filter->ExpressionStr(), u"> 5 ");
  EXPECT_EQ(Filter->ExpressionAsText(), u"> 5");

  Str->STFilter()->SetExpressionStr(u"= it's");
  EXPECT_EQ(Str->STFilter()->ExpressionAsText(), u"= 'it''s'");
  Str->STFilter()->SetExpressionStr(Str->STFilter()->ExpressionAsText());
  EXPECT_EQ(Describe(Str->STFilter()->Expression().Operand1), "'it's'");

  // A bare text on a text column is a pattern, a bare date on a date column an equality.
  Str->STFilter()->SetExpressionStr(u"abc");
  EXPECT_EQ(Str->STFilter()->Expression().Operator1, foLike);
  Dt->STFilter()->SetExpressionStr(u"01.02.2023 10:00");
  EXPECT_EQ(Dt->STFilter()->Expression().Operator1, foEqual);
  EXPECT_EQ(Dt->STFilter()->ExpressionAsText(), u"= 01.02.2023 10:00:00");
}

// The filter dialog's value text: each item bare where it reads back, else quoted.
TEST_F(TitleFilter, OperandAsTheDialogShowsIt) {
  TSTColumnFilterVd* Filter = Str->STFilter();
  const Variant List = rtl::VarArrayOf(
      {Variant(String(u"Tom AND Jerry")), Variant(String(u"a,b")), Variant(String(u"x")), Variant(String(u"Null"))});
  EXPECT_EQ(U8(Filter->GetOperandAsString(foIn, List)), "'Tom AND Jerry','a,b',x,'Null'");
  EXPECT_EQ(U8(Filter->GetOperandAsString(foEqual, Variant(String(u"a,b")))), "a,b");
  EXPECT_EQ(U8(Filter->GetOperandAsString(foEqual, Variant(String(u"Made in China")))), "'Made in China'");
  Filter->SetExpressionStr(u"in (" + Filter->GetOperandAsString(foIn, List) + u")");
  EXPECT_EQ(Describe(Filter->Expression().Operand1), "['Tom AND Jerry', 'a,b', 'x', 'Null']");
}

TEST_F(TitleFilter, AFailedParseChangesNothing) {
  TSTColumnFilterVd* Filter = Num->STFilter();
  Filter->SetExpressionStr(u"in (1, 2)");
  const std::string Before = Describe(Filter->Expression().Operand1);
  for (const char16_t* Bad : {u"> 'abc", u"> abc", u"(x", u"> 5 AND"}) {
    SCOPED_TRACE(U8(Bad));
    EXPECT_THROW(Filter->SetExpressionStr(Bad), rtl::Exception);
    EXPECT_EQ(Filter->ExpressionStr(), u"in (1, 2)");
    EXPECT_EQ(Filter->Expression().Operator1, foIn);
    EXPECT_EQ(Filter->Expression().Relation, foNon);
    EXPECT_EQ(Describe(Filter->Expression().Operand1), Before);
  }
}

TEST_F(TitleFilter, SetExpressionWritesItsTextWithoutParsing) {
  TSTFilterExpressionVd Expression;
  Expression.ExpressionType = botString;
  Expression.Operator1 = foNotIn;
  Expression.Operand1 = rtl::VarArrayOf({Variant(String(u"a b")), Variant(String(u"c"))});
  Str->STFilter()->SetExpression(Expression);
  EXPECT_EQ(Str->STFilter()->ExpressionStr(), u"!In ('a b','c')");
  EXPECT_EQ(Str->STFilter()->Expression().Operator1, foNotIn);
}

TEST_F(TitleFilter, ClearAndAssign) {
  TSTColumnFilterVd* Filter = Str->STFilter();
  Filter->SetExpressionStr(u"= x");
  Filter->SetKeyListValues(u"'x'", Variant(String(u"k")));
  Filter->Clear();
  EXPECT_TRUE(rtl::VarIsNull(Filter->KeyValues()));
  EXPECT_EQ(Filter->ExpressionStr(), u"");
  EXPECT_EQ(Filter->Expression().Operator1, foNon);

  // The target keeps its own expression and takes the source's settings.
  Num->STFilter()->SetExpressionStr(u"> 1");
  Str->STFilter()->SetExpressionStr(u"= y");
  Str->STFilter()->SetDataField(u"other");
  Str->STFilter()->SetVisible(false);
  FilterThroughList(Str);
  Num->STFilter()->Assign(Str->STFilter());
  EXPECT_EQ(Num->STFilter()->ExpressionStr(), u"> 1");
  EXPECT_EQ(Num->STFilter()->Expression().Operator1, foGreaterThan);
  EXPECT_EQ(Num->STFilter()->DataField(), u"other");
  EXPECT_FALSE(Num->STFilter()->Visible());
  EXPECT_EQ(Num->STFilter()->KeyField(), u"code");
  EXPECT_EQ(Num->STFilter()->ListField(), u"name");
  EXPECT_EQ(Num->STFilter()->ListSource(), ListSource.get());
}

TEST_F(TitleFilter, KeyAndPickListsRecodeBothWays) {
  Num->KeyList()->SetCommaText(u"1,2");
  Num->PickList()->SetCommaText(u"One,Two");
  TSTColumnFilterVd* Filter = Num->STFilter();
  // Both lists filled: the column filters by text, typed as the pick list shows it.
  Filter->SetExpressionStr(u"in (One, Two, Three) OR = Two");
  TSTFilterExpressionVd Expression = Filter->Expression();
  EXPECT_EQ(Expression.ExpressionType, botString);
  EXPECT_EQ(Describe(Expression.Operand1), "['1', '2', 'Three']");
  EXPECT_EQ(Describe(Expression.Operand2), "'2'");

  Filter->CheckRecodeKeyList(Expression, false);
  EXPECT_EQ(Describe(Expression.Operand1), "['One', 'Two', 'Three']");
  EXPECT_EQ(Describe(Expression.Operand2), "'Two'");

  // Operators outside the compared ones are left alone; one list alone recodes nothing.
  Filter->SetExpressionStr(u"= Null");
  EXPECT_EQ(Filter->Expression().Operator1, foNull);
  Num->PickList()->Clear();
  Filter->SetExpressionStr(u"= 2");
  EXPECT_EQ(Describe(Filter->Expression().Operand1), "2");
}

TEST_F(TitleFilter, ListDatasetRecodesDisplayedValuesToKeys) {
  FilterThroughList(Str);
  TSTColumnFilterVd* Filter = Str->STFilter();
  EXPECT_TRUE(Filter->ListIsLookup());
  EXPECT_EQ(Filter->CurrentDataField(), u"str");
  EXPECT_EQ(Filter->CurrentListDataSet(), List.get());

  // A key field makes a bare text an equality.
  Filter->SetExpressionStr(u"Beta");
  EXPECT_EQ(Filter->Expression().Operator1, foEqual);
  EXPECT_EQ(Describe(Filter->Expression().Operand1), "'B'");
  Filter->SetExpressionStr(u"in (Alpha, Beta)");
  EXPECT_EQ(Describe(Filter->Expression().Operand1), "['A', 'B']");
  // With a list source the text is the picked values alone.
  EXPECT_EQ(Filter->ExpressionAsText(), u"'A','B'");

  // An empty text found nowhere is Null, and the equality becomes a Null test.
  Filter->SetExpressionStr(u"= ''");
  EXPECT_EQ(Filter->Expression().Operator1, foNull);
  EXPECT_TRUE(rtl::VarIsNull(Filter->Expression().Operand1));

  // The drop-down's special row stands for its value.
  Str->DropDownSpecRow()->SetCellsText(u"(none)");
  Str->DropDownSpecRow()->SetValue(Variant(String(u"Z")));
  Str->DropDownSpecRow()->SetVisible(true);
  Filter->SetExpressionStr(u"in ('(none)', Alpha)");
  EXPECT_EQ(Describe(Filter->Expression().Operand1), "['Z', 'A']");

  // The dialog shows keys as the list's names.
  EXPECT_EQ(Filter->GetOperandAsString(foIn, rtl::VarArrayOf({Variant(String(u"A")), Variant(String(u"B"))})),
            u"Alpha,Beta");
}

TEST_F(TitleFilter, KeysFromListValues) {
  EXPECT_EQ(Str->STFilter()->GetFieldValueList(), nullptr);
  FilterThroughList(Str);
  TSTColumnFilterVd* Filter = Str->STFilter();
  // The drop-down's values are the list's names.
  rtl::RefPtr<IMemTableDataFieldValueListVd> Values = Filter->GetFieldValueList();
  ASSERT_NE(Values, nullptr);
  EXPECT_EQ(Values->Values()->CommaText(), u"Alpha,Beta");
  Values = nullptr;
  rtl::Owned<rtl::TStringList> Names(rtl::Create<rtl::TStringList>());
  Names->Add(u"Beta");
  Names->Add(u"Alpha");
  Filter->SetKeysFromListValues(Names.get());
  EXPECT_EQ(Describe(Filter->KeyValues()), "['B', 'A']");
  EXPECT_EQ(Filter->ExpressionStr(), u"'Beta','Alpha'");
  EXPECT_EQ(Describe(Filter->GetOperand1()), "['B', 'A']");
  Names->Clear();
  Filter->SetKeysFromListValues(Names.get());
  EXPECT_TRUE(rtl::VarIsNull(Filter->KeyValues()));
}

// A list-box item that is no value, like the drop-down's "(Select All)".
class TCommandItem : public TCustomListboxItemVd {
 public:
  bool IsDataItem() override { return false; }
};

struct TCheckCase {
  const char* Name;
  bool NumberColumn;
  std::vector<bool> Checked;  // over the items below
  const char16_t* Text;
  TSTFilterOperatorVd Operator1;
};

// Items: "(Select All)" (a command), then the values.
const char16_t* const kTextItems[] = {u"(Select All)", u"a", u"it's", u"", u"b"};
const char16_t* const kNumberItems[] = {u"(Select All)", u"1", u"2", u"", u"3"};

const TCheckCase kChecks[] = {
    {"one value", false, {false, true, false, false, false}, u"='a'", foEqual},
    {"a quote", false, {false, false, true, false, false}, u"='it''s'", foEqual},
    {"several", false, {false, true, true, false, true}, u"in ('a','it''s','b')", foIn},
    {"none", false, {false, false, false, false, false}, u"", foNon},
    {"the command row only", false, {true, false, false, false, false}, u"", foNon},
    {"empty on text", false, {false, false, false, true, false}, u"=''", foEqual},
    {"empty on number", true, {false, false, false, true, false}, u"=Null", foNull},
    {"numbers and empty", true, {true, true, false, true, true}, u"in ('1',Null,'3')", foIn},
};

TEST_F(TitleFilter, CheckListsWriteAndReadTheFilter) {
  for (const TCheckCase& C : kChecks) {
    SCOPED_TRACE(C.Name);
    TColumnVd* Column = C.NumberColumn ? Num : Str;
    rtl::Owned<rtl::TStringList> Items(rtl::Create<rtl::TStringList>());
    TCommandItem Command;
    for (const char16_t* Item : C.NumberColumn ? kNumberItems : kTextItems) Items->Add(Item);
    Items->SetObjects(0, &Command);
    Column->STFilter()->SetFilterFromCheckedValues(Items.get(), C.Checked);
    EXPECT_EQ(U8(Column->STFilter()->ExpressionStr()), U8(C.Text));
    EXPECT_EQ(Column->STFilter()->Expression().Operator1, C.Operator1);

    std::vector<bool> Back(Items->Count(), false);
    Column->STFilter()->SetCheckedValuesFromFilter(Items.get(), Back);
    std::vector<bool> Expected = C.Checked;
    Expected[0] = false;
    EXPECT_EQ(Back, Expected);
  }
}

TEST_F(TitleFilter, CheckedValuesOfOtherForms) {
  rtl::Owned<rtl::TStringList> Items(rtl::Create<rtl::TStringList>());
  for (const char16_t* Item : kTextItems) Items->Add(Item);
  struct {
    const char16_t* Text;
    std::vector<bool> Checked;
  } const Cases[] = {
      {u"= a OR = b", {false, true, false, false, true}},   {u"= Null OR = b", {false, false, false, true, true}},
      {u"= a AND = b", {false, true, false, false, false}}, {u"> a", {false, false, false, false, false}},
      {u"in (b)", {false, false, false, false, true}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(U8(C.Text));
    Str->STFilter()->SetExpressionStr(C.Text);
    std::vector<bool> Flags(Items->Count(), false);
    Str->STFilter()->SetCheckedValuesFromFilter(Items.get(), Flags);
    EXPECT_EQ(Flags, C.Checked);
  }
  // Flags are only ever set.
  Str->STFilter()->SetExpressionStr(u"= b");
  std::vector<bool> Flags{true, true, false, false, false};
  Str->STFilter()->SetCheckedValuesFromFilter(Items.get(), Flags);
  EXPECT_EQ(Flags, (std::vector<bool>{true, true, false, false, true}));
}

TEST_F(TitleFilter, CheckedValuesThroughAListAndAPickList) {
  // Keys through the list table to the names the items show, and the special row.
  FilterThroughList(Str);
  Str->DropDownSpecRow()->SetCellsText(u"(none)");
  Str->DropDownSpecRow()->SetValue(Variant(String(u"Z")));
  Str->DropDownSpecRow()->SetVisible(true);
  Str->STFilter()->SetExpressionStr(u"in (Beta, '(none)')");
  rtl::Owned<rtl::TStringList> Names(rtl::Create<rtl::TStringList>());
  Names->SetCommaText(u"Alpha,Beta,(none)");
  std::vector<bool> Flags(3, false);
  Str->STFilter()->SetCheckedValuesFromFilter(Names.get(), Flags);
  EXPECT_EQ(Flags, (std::vector<bool>{false, true, true}));

  // A key-pick column compares the items' keys.
  Num->KeyList()->SetCommaText(u"1,2");
  Num->PickList()->SetCommaText(u"One,Two");
  ASSERT_EQ(Num->GetBarType(), ctKeyPickList);
  Num->STFilter()->SetExpressionStr(u"in (Two)");
  rtl::Owned<rtl::TStringList> Shown(rtl::Create<rtl::TStringList>());
  Shown->SetCommaText(u"One,Two");
  std::vector<bool> PickFlags(2, false);
  Num->STFilter()->SetCheckedValuesFromFilter(Shown.get(), PickFlags);
  EXPECT_EQ(PickFlags, (std::vector<bool>{false, true}));
}

// --- The grid's filter row settings.

TEST_F(TitleFilter, GridFilterColours) {
  TSTDBGridVdFilter* Filter = Grid->STFilter();
  Grid->SetFixedColor(gfx::clBlack);
  // The window's white moved 8/255 toward black.
  EXPECT_EQ(gfx::ColorToRGB(Filter->GetColor()), gfx::ColorToRGB(0xF7F7F7));
  Filter->SetColor(gfx::clRed);
  EXPECT_EQ(Filter->GetColor(), gfx::clRed);

  Grid->GridLineColors()->SetDarkColor(gfx::clGreen);
  EXPECT_EQ(Filter->GetHorzLineColor(), gfx::clGreen);
  EXPECT_EQ(Filter->GetVertLineColor(), gfx::clGreen);
  Filter->SetHorzLineColor(gfx::clNavy);
  Filter->SetVertLineColor(gfx::clMaroon);
  EXPECT_EQ(Filter->GetHorzLineColor(), gfx::clNavy);
  EXPECT_EQ(Filter->GetVertLineColor(), gfx::clMaroon);
}

TEST_F(TitleFilter, GridFilterRowAndButtonHeights) {
  TSTDBGridVdFilter* Filter = Grid->STFilter();
  // The font follows the grid's, in blue, until the user changes it.
  EXPECT_TRUE(Filter->ParentFont());
  EXPECT_EQ(Filter->Font()->Size(), Grid->Font()->Size());
  EXPECT_EQ(Filter->Font()->Color(), gfx::clBlue);
  EXPECT_EQ(Filter->RowFullRowHeight(), Grid->StdDefaultRowHeight());
  const rtl::Integer GridSize = Grid->Font()->Size();
  Grid->Font()->SetSize(GridSize + 2);
  EXPECT_EQ(Filter->Font()->Size(), GridSize + 2);
  EXPECT_EQ(Filter->Font()->Color(), gfx::clBlue);
  Grid->Font()->SetSize(GridSize);

  const rtl::Integer Line = TextHeightInFontVd(Grid, Filter->Font(), u"Wg");
  Filter->SetRowLines(2);
  EXPECT_EQ(Filter->RowFullRowHeight(), 2 * Line);
  Filter->SetRowHeight(7);
  EXPECT_EQ(Filter->RowFullRowHeight(), 7 + 2 * Line);
  Filter->SetRowLines(0);
  Filter->SetRowHeight(0);

  Filter->Font()->SetSize(Grid->Font()->Size() + 10);
  EXPECT_FALSE(Filter->ParentFont());
  EXPECT_EQ(Filter->RowFullRowHeight(), TextHeightInFontVd(Grid, Filter->Font(), u"Wg") + Grid->Interlinear());
  Filter->SetParentFont(true);
  EXPECT_EQ(Filter->Font()->Size(), Grid->Font()->Size());

  // A row up to one and a half button widths gives the button the row's height; a taller
  // row keeps the button at its standard height. The grid sizes its button with its window.
  Grid->HandleNeeded();
  const rtl::Integer Width = Grid->InplaceEditorButtonWidth();
  ASSERT_GT(Width, 0);
  Filter->SetRowHeight(Width * 3 / 2);
  Filter->UpdateInplaceEditorButtonHeight();
  EXPECT_EQ(Filter->InplaceEditorButtonHeight(), Width * 3 / 2);
  Filter->SetRowHeight(Width * 3);
  Filter->UpdateInplaceEditorButtonHeight();
  EXPECT_EQ(Filter->InplaceEditorButtonHeight(), DefaultButtonHeightVd(Width, Grid->Flat()));
}

TEST_F(TitleFilter, GridFilterStoredDefaults) {
  TSTDBGridVdFilter* Filter = Grid->STFilter();
  // InstantApply follows Local until set.
  EXPECT_FALSE(Filter->InstantApply());
  Filter->SetLocal(true);
  EXPECT_TRUE(Filter->InstantApply());
  EXPECT_FALSE(Filter->IsInstantApplyStored());
  Filter->SetInstantApply(false);
  EXPECT_FALSE(Filter->InstantApply());
  EXPECT_TRUE(Filter->IsInstantApplyStored());

  // The button's back follows the column defaults until set, and again once unstored.
  Grid->ColumnDefValues()->SetEditButtonDrawBackTime(edbtWhenHotVd);
  EXPECT_EQ(Filter->FilterButtonDrawBackTime(), edbtWhenHotVd);
  Filter->SetFilterButtonDrawBackTime(edbtNeverVd);
  EXPECT_TRUE(Filter->FilterButtonDrawBackTimeStored());
  Grid->ColumnDefValues()->SetEditButtonDrawBackTime(edbtAlwaysVd);
  EXPECT_EQ(Filter->FilterButtonDrawBackTime(), edbtNeverVd);
  Filter->SetFilterButtonDrawBackTimeStored(false);
  EXPECT_EQ(Filter->FilterButtonDrawBackTime(), edbtAlwaysVd);
  // Storing the flag keeps the default of that moment.
  Filter->SetFilterButtonDrawBackTimeStored(true);
  Grid->ColumnDefValues()->SetEditButtonDrawBackTime(edbtWhenHotVd);
  EXPECT_EQ(Filter->FilterButtonDrawBackTime(), edbtAlwaysVd);

  // Assign copies Visible and Local only.
  TSTDBGridVdFilter* Other = rtl::Create<TSTDBGridVdFilter>(nullptr);
  Other->SetVisible(true);
  Other->SetColor(gfx::clRed);
  Filter->SetLocal(false);
  Other->SetLocal(true);
  Filter->Assign(Other);
  EXPECT_TRUE(Filter->Visible());
  EXPECT_TRUE(Filter->Local());
  EXPECT_NE(Filter->Color(), gfx::clRed);
  rtl::Free(Other);
}

}  // namespace title_filter_test
