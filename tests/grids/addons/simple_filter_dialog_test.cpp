// The custom filter dialog: its layout and texts, the operators each kind of column is
// offered, the text each operator writes and how it reads back, the column's values to pick
// from, the modal run (OK by Enter, a text that does not parse, Cancel), mirroring for
// right-to-left reading, and the unit that hands the grids the dialog.

#include "components/tools/windows/popup_menus.h"
#include "grids/addons/simple_filter_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/base/language_consts.h"
#include "components/edit/combo_box/combo_box.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_parser.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/edit.h"
#include "platform/ui/lists.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/filter_list_fixture.h"
#include "tests/support/test_values.h"

namespace {

using namespace vd;
using rtl::String;

// Collects the operator code of each item in list order, so a test can compare what a column is
// offered, and in which order, without depending on the displayed texts.
std::vector<int> Codes(ui::TComboBox* Box) {
  std::vector<int> codes;
  for (int i = 0; i < Box->Items()->Count(); ++i) codes.push_back(TDBGridVdSimpleFilterDialog::SignCode(Box, i));
  return codes;
}

// A grid over a text column s, a number column n, a date column d and a flag column b.
class SimpleFilterDialogTest : public TStdTest {
 protected:
  // The fields are defined before the record, whose values follow the field order; its date is
  // Null. The columns are added in the same order, so Column(0) to Column(3) stand for s, n, d and
  // b throughout the tests.
  SimpleFilterDialogTest() {
    DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"n", db::ftInteger);
    DataSet->FieldDefs()->Add(u"d", db::ftDate);
    DataSet->FieldDefs()->Add(u"b", db::ftBoolean);
    DataSet->AddRecordData({rtl::Variant(String(u"Ames")), rtl::Variant(1), rtl::Variant::Null(), rtl::Variant(true)});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TCustomDBGridVd>(0, 0, 300, 150);
    for (const char16_t* name : {u"s", u"n", u"d", u"b"}) Grid->Columns()->Add()->SetFieldName(name);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
  }
  // The destructor's body runs before the members are destroyed, so the grid goes while the data
  // source and data set it is bound to still exist. Grid may already be null here, as one test
  // frees it during the modal run.
  ~SimpleFilterDialogTest() override { rtl::Free(Grid); }

  TColumnVd* Column(int Index) const { return Grid->Columns()->Columns(Index); }
  TSTColumnFilterVd* Filter(int Index) const { return Column(Index)->STFilter(); }

  // A dialog of the test's own for Column, filled from its filter as each opening fills it.
  TDBGridVdSimpleFilterDialog* Dialog(TColumnVd* ForColumn) {
    // One dialog is created per test and reused, so pointers from successive calls are the same
    // object and an earlier one shows the latest column. It is handed to Owner and not freed here.
    // SetColumn comes before Init because Init fills the controls from the column.
    if (Dlg == nullptr) Dlg = rtl::Create<TDBGridVdSimpleFilterDialog>(Owner);
    Dlg->SetColumn(ForColumn);
    Dlg->Init();
    return Dlg;
  }
  // Selects by operator code instead of by index, because an item's index depends on which
  // operators the column is offered. If the code is not in the list, the selection stays as it was
  // and the test is marked failed but runs on.
  static void Choose(ui::TComboBox* Box, int Code) {
    for (int i = 0; i < Box->Items()->Count(); ++i)
      if (TDBGridVdSimpleFilterDialog::SignCode(Box, i) == Code) return Box->SetItemIndex(i);
    ADD_FAILURE() << "no operator " << Code;
  }
  // Translates the selected index back into an operator code, the counterpart of Choose.
  [[nodiscard]] int Chosen(ui::TComboBox* Box) const {
    return TDBGridVdSimpleFilterDialog::SignCode(Box, Box->ItemIndex());
  }
  // The first condition set to Code and Value, the second left empty, written.
  String Write(TColumnVd* ForColumn, int Code, const String& Value) {
    // Dialog loads the column's present filter first, so both rows are then overwritten; a second
    // condition left from that filter would otherwise be written along. The And and Or buttons
    // stay as loaded. A parse error is not caught here, which is why callers expecting success
    // wrap the call in ASSERT_NO_THROW.
    TDBGridVdSimpleFilterDialog* dlg = Dialog(ForColumn);
    Choose(dlg->ComboBox1, Code);
    dlg->DBComboBoxVd1->SetText(Value);
    dlg->ComboBox2->SetItemIndex(0);
    dlg->DBComboBoxVd2->SetText(u"");
    dlg->SetFilterFromDialog();
    return ForColumn->STFilter()->ExpressionStr();
  }

  // As the first member it is set up before the constructor's body makes the grid, and destroyed
  // after the data source and data set.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  // Declared before Source because members are destroyed in reverse order: the source goes first,
  // while the data set it points to is still there.
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
  // Null until the first call of Dialog. This is not the shared dialog that
  // DBGridVdSimpleFilterDialog() returns, so tests through Dialog never start a modal run.
  TDBGridVdSimpleFilterDialog* Dlg = nullptr;
};

TEST_F(SimpleFilterDialogTest, OpensModallyWithItsLayoutAndTextsAndIsSharedByEveryGrid) {
  TDBGridVdSimpleFilterDialog* seen = nullptr;
  // The step has to be queued before ExecuteSimpleFilterDialog, which returns only when the dialog
  // closes. It runs inside the modal loop and must end by closing the dialog, here with Cancel, or
  // the call below would not come back.
  H.OnIdle([&] {
    TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog();
    ASSERT_NE(dlg, nullptr);
    seen = dlg;
    EXPECT_TRUE(dlg->FormState().Contains(ui::fsModal));
    EXPECT_EQ(dlg->Caption(), u"Custom filter");
    EXPECT_EQ(dlg->Label1->Caption(), u"Show records where:");
    EXPECT_EQ(dlg->Label2->Caption(), u"Use \"_\" to represent any single character");
    EXPECT_EQ(dlg->Label3->Caption(), u"Use \"%\" to represent any series of characters");
    EXPECT_EQ(dlg->rbAnd->Caption(), u"&And");
    EXPECT_EQ(dlg->rbOr->Caption(), u"&Or");
    EXPECT_EQ(dlg->bOk->Caption(), u"OK");
    EXPECT_EQ(dlg->bCancel->Caption(), u"Cancel");
    EXPECT_EQ(dlg->ClientWidth(), 410);
    EXPECT_EQ(dlg->ClientHeight(), 218);
    EXPECT_EQ(dlg->BorderStyle(), ui::bsDialog);
    EXPECT_EQ(dlg->Font()->Name(), u"MS Sans Serif");
    EXPECT_EQ(dlg->ComboBox1->Style(), ui::csDropDownList);
    EXPECT_EQ(
        vd_test::Lines(dlg->ComboBox1->Items()),
        (std::vector<std::string>{"", "equals", "does not equal", "is greate than", "is greate than or equall to",
                                  "is less than", "is less than or equall to", "begins with", "does not begin with",
                                  "ends with", "does not end with", "contains", "does not contain", "like", "not like",
                                  "in list", "not in list", "is blank", "is not blank"}));
    // The drop-down is as long as the list, the empty item plus 18 operators, so a text column's
    // operators show without scrolling.
    EXPECT_EQ(dlg->ComboBox1->DropDownCount(), 19);
    EXPECT_EQ(vd_test::Lines(dlg->ComboBox2->Items()), vd_test::Lines(dlg->ComboBox1->Items()));
    // The value editors stand where their place-holders are; the place-holders stay hidden.
    EXPECT_TRUE(dlg->DBComboBoxVd1->Visible());
    EXPECT_FALSE(dlg->Edit1->Visible());
    EXPECT_EQ(dlg->DBComboBoxVd1->BoundsRect(), dlg->Edit1->BoundsRect());
    EXPECT_EQ(dlg->DBComboBoxVd2->BoundsRect(), dlg->Edit2->BoundsRect());
    EXPECT_EQ(dlg->DBComboBoxVd1->DropDownBox()->Rows(), 17);
    EXPECT_TRUE(dlg->DBComboBoxVd1->DropDownBox()->Sizable());
    EXPECT_TRUE(dlg->rbAnd->Checked());
    EXPECT_EQ(dlg->ActiveControl(), dlg->ComboBox1);
    // The button is 315 - 237 = 78 wide; the mirroring test computes with the same left edge and
    // width.
    EXPECT_EQ(dlg->bOk->BoundsRect(), (gfx::TRect{237, 188, 315, 210}));
    dlg->bCancel->Click();
  });
  EXPECT_FALSE(ExecuteSimpleFilterDialog(Column(0)));
  // A failed ASSERT inside the lambda leaves only the lambda, so the pointer is checked again
  // before it is used. The dialog object outlives its run, which is what allows reading it here.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Column(), nullptr) << "the dialog keeps no column after its run";

  // Another grid opens the same dialog.
  TCustomDBGridVd* other = Make<TCustomDBGridVd>(0, 160, 200, 100);
  other->Columns()->Add()->SetFieldName(u"s");
  other->SetDataSource(Source.get());
  H.OnIdle([&] {
    // The same pointer as in the first grid's run shows that the dialog is shared instead of made
    // for each grid.
    EXPECT_EQ(DBGridVdSimpleFilterDialog(), seen);
    DBGridVdSimpleFilterDialog()->bCancel->Click();
  });
  EXPECT_FALSE(ExecuteSimpleFilterDialog(other->Columns()->Columns(0)));
  rtl::Free(other);
}

TEST_F(SimpleFilterDialogTest, ASettingsChangeReadsTheTextsAgain) {
  TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(0));
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  // The texts object is shared beyond this test, so the old caption is kept and put back straight
  // after the message. The check that follows still finds "Filter" because the dialog took the
  // text while handling the message.
  const String caption = texts->DBGridVdSimpleFilterDialog_Caption();
  texts->SetDBGridVdSimpleFilterDialog_Caption(u"Filter");
  dlg->Perform(win::WM_WININICHANGE, 0, 0);
  texts->SetDBGridVdSimpleFilterDialog_Caption(caption);
  EXPECT_EQ(dlg->Caption(), u"Filter");
}

TEST_F(SimpleFilterDialogTest, NumberDateAndFlagColumnsAreOfferedNoTextOperators) {
  const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  // Codes 7 to 14 are the ones that work on text patterns. Leaving them out moves the later ones
  // up: code 15 stands at index 15 for the text column but at index 7 here, so index and code must
  // not be mixed.
  const std::vector<int> noText{0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 18};
  for (int c : {0, 1, 2, 3}) {
    TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(c));
    const std::vector<int>& expected = c == 0 ? all : noText;
    EXPECT_EQ(Codes(dlg->ComboBox1), expected) << rtl::StringToUtf8(Column(c)->FieldName());
    EXPECT_EQ(Codes(dlg->ComboBox2), expected) << rtl::StringToUtf8(Column(c)->FieldName());
    // The drop-down length follows the shortened list: 19 rows for the text column, 11 for the
    // others.
    EXPECT_EQ(dlg->ComboBox1->DropDownCount(), static_cast<int>(expected.size()));
  }
}

// Every operator each column offers writes its text, which parses, and reads back into
// the dialog as the operator and value written.
TEST_F(SimpleFilterDialogTest, EveryOperatorWritesItsTextWhichReadsBack) {
  // What is read back has its own fields because it can differ from what was chosen: "abc" without
  // an operator reads back as code 13, and the value given with "is blank" is dropped.
  struct TCase {
    int ColumnIndex, Code;
    const char16_t *Value, *Text;
    int ReadCode;
    const char16_t* ReadValue;
  };
  // The pattern operators differ only in where they put the wildcard: 7 appends %, 9 prepends it,
  // 11 does both. Reading takes the position of % as the choice of operator and strips it again,
  // so ~'ab%' returns as code 7 with ab. Quotes inside a value are doubled, and the outer quotes
  // keep "x AND y" from being split into two conditions.
  const TCase cases[] = {
      {0, 0, u"abc", u"abc", 13, u"abc"},  // a bare value takes the default operator: like
      {0, 1, u"abc", u"='abc'", 1, u"abc"},
      {0, 2, u"abc", u"<>'abc'", 2, u"abc"},
      {0, 3, u"a", u">'a'", 3, u"a"},
      {0, 4, u"a", u">='a'", 4, u"a"},
      {0, 5, u"m", u"<'m'", 5, u"m"},
      {0, 6, u"m", u"<='m'", 6, u"m"},
      {0, 7, u"ab", u"~'ab%'", 7, u"ab"},
      {0, 8, u"x", u"!~'x%'", 8, u"x"},
      {0, 9, u"ab", u"~'%ab'", 9, u"ab"},
      {0, 10, u"ab", u"!~'%ab'", 10, u"ab"},
      {0, 11, u"ab", u"~'%ab%'", 11, u"ab"},
      {0, 12, u"ab", u"!~'%ab%'", 12, u"ab"},
      {0, 13, u"a_c", u"~'a_c'", 13, u"a_c"},
      {0, 14, u"a_c", u"!~'a_c'", 14, u"a_c"},
      {0, 15, u"a,b", u"in(a,b)", 15, u"a,b"},
      {0, 16, u"a,b", u"!in(a,b)", 16, u"a,b"},
      {0, 17, u"ignored", u"=Null", 17, u""},
      {0, 18, u"", u"<>Null", 18, u""},
      {0, 1, u"", u"=''", 1, u""},  // an empty text compared
      {0, 1, u"x AND y", u"='x AND y'", 1, u"x AND y"},
      {0, 1, u"'q'", u"='''q'''", 1, u"'q'"},
      {1, 0, u"5", u"5", 1, u"5"},  // a bare number is compared for equality
      {1, 1, u"5", u"=5", 1, u"5"},
      {1, 2, u"5", u"<>5", 2, u"5"},
      {1, 3, u"5", u">5", 3, u"5"},
      {1, 4, u"5", u">=5", 4, u"5"},
      {1, 5, u"5", u"<5", 5, u"5"},
      {1, 6, u"5", u"<=5", 6, u"5"},
      {1, 15, u"1,2", u"in(1,2)", 15, u"1,2"},
      {1, 16, u"1,2", u"!in(1,2)", 16, u"1,2"},
      {1, 17, u"", u"=Null", 17, u""},
      {1, 18, u"", u"<>Null", 18, u""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text));
    TColumnVd* column = Column(c.ColumnIndex);
    ASSERT_NO_THROW(EXPECT_EQ(Write(column, c.Code, c.Value), c.Text));
    // Matching text alone is not enough: an unparsed filter could hold the same string, so the
    // parsed expression is checked as well.
    EXPECT_NE(column->STFilter()->Expression().Operator1, foNon) << "the text did not parse";
    // Calling Dialog again fills the controls from the filter, replacing what Write put there;
    // otherwise the checks would only see the test's own input.
    TDBGridVdSimpleFilterDialog* dlg = Dialog(column);
    EXPECT_EQ(Chosen(dlg->ComboBox1), c.ReadCode);
    EXPECT_EQ(dlg->DBComboBoxVd1->Text(), c.ReadValue);
    EXPECT_EQ(dlg->ComboBox2->ItemIndex(), 0);
    EXPECT_EQ(dlg->DBComboBoxVd2->Text(), u"");
  }
}

TEST_F(SimpleFilterDialogTest, TheFirstUseOnATextColumnQuotesTheValue) {
  // Quoting for a filter that has no parsed expression yet is a separate case, so the test first
  // makes sure it really starts from that state.
  ASSERT_EQ(Filter(0)->Expression().ExpressionType, botNon) << "the filter was never parsed";
  EXPECT_EQ(Write(Column(0), 1, u"O'Brien"), u"='O''Brien'");
  EXPECT_EQ(Filter(0)->Expression().Operator1, foEqual);
  EXPECT_EQ(rtl::VarToStr(Filter(0)->Expression().Operand1), u"O'Brien");

  // The same on a fresh grid, for values that unquoted would read as something else.
  struct TCase {
    const char16_t *Value, *Text;
  };
  // Each value gets a new column, because the first successful write leaves a parsed expression
  // behind and a reused column would no longer be in the first-use state.
  for (const TCase& c : {TCase{u"a OR b", u"='a OR b'"}, TCase{u"(x", u"='(x'"}, TCase{u"'x", u"='''x'"}}) {
    TColumnVd* fresh = Grid->Columns()->Add();
    fresh->SetFieldName(u"s");
    ASSERT_EQ(fresh->STFilter()->Expression().ExpressionType, botNon);
    ASSERT_NO_THROW(EXPECT_EQ(Write(fresh, 1, c.Value), c.Text));
    const TSTFilterExpressionVd parsed = fresh->STFilter()->Expression();
    EXPECT_EQ(parsed.Operator1, foEqual) << rtl::StringToUtf8(c.Text);
    // No relation means that the OR inside the quotes stayed part of the value and did not start a
    // second condition.
    EXPECT_EQ(parsed.Relation, foNon) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(rtl::VarToStr(parsed.Operand1), c.Value);
  }
  // A number column is never quoted, parsed or not.
  EXPECT_EQ(Write(Column(1), 3, u"5"), u">5");
}

TEST_F(SimpleFilterDialogTest, FiltersReadIntoTheControlsAndWriteBackTheSame) {
  struct TCase {
    int ColumnIndex;
    const char16_t* Filter;
    int Code1;
    const char16_t* Value1;
    bool Or;
    int Code2;
    const char16_t* Value2;
  };
  // Only a single wildcard at an end is turned into an operator. '%%ab' stays "like" with its
  // whole pattern, as stripping one % would hide the other in the value. In lists, the quotes
  // around 'a,b' are kept, since without them the item would read as two, while the blank in (1,
  // 2) is dropped.
  const TCase cases[] = {
      {0, u"~ '%ab%'", 11, u"ab", false, 0, u""},
      {0, u"~ '%%ab'", 13, u"%%ab", false, 0, u""},  // a doubled wildcard is the user's
      {0, u"~ '%'", 13, u"%", false, 0, u""},        // a lone wildcard keeps its one character
      {0, u"~ '%%'", 13, u"%%", false, 0, u""},
      {0, u"~ 'a%'", 7, u"a", false, 0, u""},
      {0, u"!~ '%a'", 10, u"a", false, 0, u""},
      {0, u"!~ '%a%'", 12, u"a", false, 0, u""},
      {0, u"> 'a' OR < 'm'", 3, u"a", true, 5, u"m"},
      {0, u"= 'x'", 1, u"x", false, 0, u""},  // after an OR, one condition checks AND again
      {0, u"in ('a,b',c)", 15, u"'a,b',c", false, 0, u""},
      {0, u"= 'it''s' AND <> ''", 1, u"it's", false, 2, u""},
      {0, u"= Null", 17, u"", false, 0, u""},
      {1, u"> 5 AND < 10", 3, u"5", false, 5, u"10"},
      {1, u"!in (1, 2)", 16, u"1,2", false, 0, u""},
      {1, u"<> Null", 18, u"", false, 0, u""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Filter));
    TSTColumnFilterVd* filter = Filter(c.ColumnIndex);
    ASSERT_NO_THROW(filter->SetExpressionStr(c.Filter));
    // The comparison uses the text made from the parsed expression, because the raw strings differ
    // in spacing: "~ '%ab%'" is written back as "~'%ab%'".
    const String before = STFilterExpressionAsText(filter->Expression());
    TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(c.ColumnIndex));
    EXPECT_EQ(Chosen(dlg->ComboBox1), c.Code1);
    EXPECT_EQ(dlg->DBComboBoxVd1->Text(), c.Value1);
    EXPECT_EQ(dlg->rbOr->Checked(), c.Or);
    EXPECT_EQ(dlg->rbAnd->Checked(), !c.Or);
    EXPECT_EQ(Chosen(dlg->ComboBox2), c.Code2);
    EXPECT_EQ(dlg->DBComboBoxVd2->Text(), c.Value2);
    // Accepted unchanged, the dialog gives the filter it read.
    ASSERT_NO_THROW(dlg->SetFilterFromDialog());
    EXPECT_EQ(STFilterExpressionAsText(filter->Expression()), before) << rtl::StringToUtf8(filter->ExpressionStr());
  }

  // Dates in the format of the day, with and without a time.
  const String day = rtl::DateToStr(rtl::EncodeDate(2023, 2, 1));
  // Adding 0.5 to a date is half a day, so this is noon. Both texts are made with the current
  // format settings, so the test does not rely on a particular date format.
  const String moment = rtl::DateTimeToStr(rtl::EncodeDate(2023, 2, 1) + 0.5);
  for (const String& text : {u">= " + day, u"< " + moment + u" OR = Null"}) {
    SCOPED_TRACE(rtl::StringToUtf8(text));
    ASSERT_NO_THROW(Filter(2)->SetExpressionStr(text));
    const TSTFilterExpressionVd parsed = Filter(2)->Expression();
    TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(2));
    EXPECT_EQ(dlg->DBComboBoxVd1->Text(), parsed.Operator1 == foGreaterOrEqual ? day : moment);
    ASSERT_NO_THROW(dlg->SetFilterFromDialog());
    const TSTFilterExpressionVd again = Filter(2)->Expression();
    EXPECT_EQ(again.Operator1, parsed.Operator1);
    // The operands are compared as values, so a date that lost its time on the way through the
    // editor would be noticed.
    EXPECT_EQ(again.Operand1, parsed.Operand1);
    EXPECT_EQ(again.Relation, parsed.Relation);
    EXPECT_EQ(again.Operator2, parsed.Operator2);
  }
}

TEST_F(SimpleFilterDialogTest, AnEmptyFirstConditionLeavesTheSecondAlone) {
  // Neither relation may appear in the result, as it would have nothing on its left. In the second
  // pass the filter is already "=5" and loads into the first row, so that row has to be emptied
  // explicitly.
  for (bool useOr : {false, true}) {
    TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(1));
    dlg->ComboBox1->SetItemIndex(0);
    dlg->DBComboBoxVd1->SetText(u"");
    (useOr ? dlg->rbOr : dlg->rbAnd)->SetChecked(true);
    Choose(dlg->ComboBox2, 1);
    dlg->DBComboBoxVd2->SetText(u"5");
    ASSERT_NO_THROW(dlg->SetFilterFromDialog());
    EXPECT_EQ(Filter(1)->ExpressionStr(), u"=5");
    // The lone second condition is stored as the first one of the expression.
    EXPECT_EQ(Filter(1)->Expression().Operator1, foEqual);
  }
  // No selection counts as the empty item, and two empty rows clear the filter.
  Filter(1)->SetExpressionStr(u"> 1");
  TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(1));
  dlg->ComboBox1->SetItemIndex(-1);
  dlg->DBComboBoxVd1->SetText(u"");
  dlg->SetFilterFromDialog();
  // Writing the filter also turns the missing selection into the empty item, so the box itself
  // changes from -1 to 0.
  EXPECT_EQ(dlg->ComboBox1->ItemIndex(), 0);
  EXPECT_EQ(Filter(1)->ExpressionStr(), u"");
  EXPECT_EQ(Filter(1)->Expression().Operator1, foNon);
}

TEST_F(SimpleFilterDialogTest, TheValueEditorsOfferTheColumnsValuesOrWhatItsLookupShows) {
  vd_test::TRecordingValueList* list = nullptr;
  Column(0)->SetFieldValueList(vd_test::TRecordingValueList::Make({u"Ames", u"", u"Cole"}, list));
  TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(0));
  EXPECT_EQ(vd_test::Lines(dlg->DBComboBoxVd1->Items()), (std::vector<std::string>{"Ames", "", "Cole"}));
  EXPECT_EQ(vd_test::Lines(dlg->DBComboBoxVd2->Items()), (std::vector<std::string>{"Ames", "", "Cole"}));
  // The dialog holds the very list object assigned to the column, not another list with equal
  // values.
  EXPECT_EQ(dlg->FieldValueList().get(), static_cast<IMemTableDataFieldValueListVd*>(list));

  // The lookup's display texts for the keys it holds; an empty key of a number field is
  // Null, and a Null key the lookup does not hold gives an empty item.
  rtl::Owned<db::TMemoryDataSet> names(rtl::Create<db::TMemoryDataSet>(nullptr));
  names->FieldDefs()->Add(u"id", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  names->AddRecordData({rtl::Variant(1), rtl::Variant(String(u"first"))});
  names->AddRecordData({rtl::Variant(2), rtl::Variant::Null()});
  names->Open();
  TColumnVd* column = Column(1);
  column->LookupParams()->SetKeyFieldNames(u"n");
  column->LookupParams()->SetLookupDataSet(names.get());
  column->LookupParams()->SetLookupKeyFieldNames(u"id");
  column->LookupParams()->SetLookupDisplayFieldName(u"name");
  ASSERT_TRUE(column->LookupParams()->LookupActive());
  // Key 1 gives "first"; 3 is not in the lookup and is left out; the empty key is Null and gives
  // an empty item; 2 is found, but its name is Null, so it gives an empty text. Four keys thus
  // make three items.
  column->SetFieldValueList(vd_test::TRecordingValueList::Make({u"1", u"3", u"", u"2"}, list));
  // Moving to the second record gives the later RecNo check a position that a search from the
  // start would disturb.
  names->Last();
  dlg = Dialog(column);
  EXPECT_EQ(vd_test::Lines(dlg->DBComboBoxVd1->Items()), (std::vector<std::string>{"first", "", ""}));
  EXPECT_EQ(names->RecNo(), 2) << "looking the values up leaves the lookup's record alone";

  // Picked and accepted, the display text filters by its key and shows again as itself.
  Choose(dlg->ComboBox1, 1);
  dlg->DBComboBoxVd1->SetText(u"first");
  dlg->SetFilterFromDialog();
  // Never parsed, the filter is not quoted: the column's field holds numbers.
  EXPECT_EQ(column->STFilter()->ExpressionStr(), u"=first");
  // The filter's text keeps the display text, while the parsed operand holds the key 1 that the
  // lookup has for it.
  EXPECT_EQ(column->STFilter()->Expression().Operand1, rtl::Variant(1));
  dlg = Dialog(column);
  EXPECT_EQ(Chosen(dlg->ComboBox1), 1);
  EXPECT_EQ(dlg->DBComboBoxVd1->Text(), u"first");
  // The lookup data set is local to this test and is destroyed before the fixture frees the grid,
  // so the column must let go of it first.
  column->LookupParams()->SetLookupDataSet(nullptr);
}

TEST_F(SimpleFilterDialogTest, EnterInTheValueEditorAcceptsAndWritesTheFilter) {
  Filter(0)->SetExpressionStr(u"= 'old'");
  H.OnIdle([&] {
    TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog();
    Choose(dlg->ComboBox1, 11);
    dlg->DBComboBoxVd1->SetFocus();
    // The editor opens with "old" from the filter; selecting it all makes the typed text replace
    // it instead of being added to it.
    dlg->DBComboBoxVd1->SelectAll();
    H.Type(u"Bak");
    H.Press(win::VK_RETURN);
  });
  EXPECT_TRUE(ExecuteSimpleFilterDialog(Column(0)));
  EXPECT_EQ(Filter(0)->ExpressionStr(), u"~'%Bak%'");
  // Closing only hides the shared dialog; it still exists and can be asked after the run.
  EXPECT_FALSE(DBGridVdSimpleFilterDialog()->Visible());
}

TEST_F(SimpleFilterDialogTest, ATextThatDoesNotParseKeepsTheDialogOpenAndCancelLeavesTheFilter) {
  Filter(1)->SetExpressionStr(u"> 1");
  std::vector<String> errors;
  // The parse error raised by the OK click surfaces inside the modal loop and goes to the
  // application's handler, not out of ExecuteSimpleFilterDialog, so it is collected here.
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { errors.push_back(E.Message()); });
  H.OnIdle([&] {
    TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog();
    Choose(dlg->ComboBox1, 1);
    dlg->DBComboBoxVd1->SetText(u"abc");
    dlg->bOk->Click();
  });
  // This second step can run only if the modal loop is still going after the failed OK, so its
  // running is itself part of the proof. The check at the end that no idle steps are left makes
  // sure it did run.
  H.OnIdle([&] {
    TDBGridVdSimpleFilterDialog* dlg = DBGridVdSimpleFilterDialog();
    EXPECT_TRUE(dlg->Visible());
    EXPECT_TRUE(dlg->FormState().Contains(ui::fsModal));
    EXPECT_EQ(dlg->DBComboBoxVd1->Text(), u"abc");
    EXPECT_EQ(Chosen(dlg->ComboBox1), 1);
    // A second condition that does parse changes nothing but the text.
    Choose(dlg->ComboBox2, 5);
    dlg->DBComboBoxVd2->SetText(u"9");
    dlg->bCancel->Click();
  });
  EXPECT_FALSE(ExecuteSimpleFilterDialog(Column(1)));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(u"abc"), String::npos) << rtl::StringToUtf8(errors[0]);
  // Both the text and the parsed expression must be the old ones, since a failed attempt could
  // restore one and leave the other changed.
  EXPECT_EQ(Filter(1)->ExpressionStr(), u"> 1");
  EXPECT_EQ(Filter(1)->Expression().Operator1, foGreaterThan);
  EXPECT_EQ(Filter(1)->Expression().Operand1, rtl::Variant(1.0));
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

TEST_F(SimpleFilterDialogTest, AGridFreedWhileTheDialogRunsClosesIt) {
  H.OnIdle([&] {
    // The column being filtered goes with its grid, so the dialog has to drop its pointer and end
    // the run without a click. Setting Grid to null keeps the fixture's destructor from freeing it
    // twice.
    rtl::FreeAndNil(Grid);
    EXPECT_EQ(DBGridVdSimpleFilterDialog()->Column(), nullptr);
  });
  EXPECT_FALSE(ExecuteSimpleFilterDialog(Column(0)));
  EXPECT_FALSE(DBGridVdSimpleFilterDialog()->Visible());
}

TEST_F(SimpleFilterDialogTest, RightToLeftReadingMirrorsTheControlsOnceAndBack) {
  TDBGridVdSimpleFilterDialog* dlg = Dialog(Column(0));
  ASSERT_FALSE(dlg->ChildrenRightToLeft());
  dlg->SetBiDiMode(ui::bdRightToLeft);
  EXPECT_TRUE(dlg->ChildrenRightToLeft());
  // A mirrored left edge is the client width minus the old left edge and the control's width: 410
  // - 8 - 191 = 211.
  EXPECT_EQ(dlg->ComboBox1->Left(), 410 - 8 - 191);
  EXPECT_EQ(dlg->bOk->Left(), 410 - 237 - 78);
  // The mode changes but the direction does not. Mirroring again would give 410 - 211 - 191 = 8,
  // the unmirrored place.
  dlg->SetBiDiMode(ui::bdRightToLeftReadingOnly);
  EXPECT_EQ(dlg->ComboBox1->Left(), 410 - 8 - 191) << "still right to left: no second mirroring";
  dlg->Init();
  EXPECT_EQ(dlg->DBComboBoxVd1->Left(), 410 - 207 - 191) << "the value editor follows its place-holder";
  dlg->SetBiDiMode(ui::bdLeftToRight);
  EXPECT_FALSE(dlg->ChildrenRightToLeft());
  EXPECT_EQ(dlg->ComboBox1->Left(), 8);
  EXPECT_EQ(dlg->Edit1->Left(), 207);
  // The value editor returns with the other controls, without another call of Init.
  EXPECT_EQ(dlg->DBComboBoxVd1->Left(), 207);
}

TEST_F(SimpleFilterDialogTest, TheUnitHandsTheGridsTheDialogAndTakesItBack) {
  // ExecuteSimpleFilterDialog is a function pointer, which the unit sets to its own function.
  ASSERT_EQ(ExecuteSimpleFilterDialog, &ExecuteDBGridVdSimpleFilterDialog);
  H.OnIdle([] { DBGridVdSimpleFilterDialog()->bCancel->Click(); });
  // A run makes sure that the shared dialog exists, so that the later null check shows it was
  // freed and not merely never created.
  ExecuteSimpleFilterDialog(Column(0));
  ASSERT_NE(DBGridVdSimpleFilterDialog(), nullptr);
  FinalizeDBGridVdSimpleFilterDialogs();
  EXPECT_EQ(ExecuteSimpleFilterDialog, nullptr);
  EXPECT_EQ(DBGridVdSimpleFilterDialog(), nullptr) << "the shared dialog is freed";
  // The function pointer is shared by the whole program, so it has to be set again, or later tests
  // calling through it would call null.
  InitializeDBGridVdSimpleFilterDialogs();
  EXPECT_EQ(ExecuteSimpleFilterDialog, &ExecuteDBGridVdSimpleFilterDialog);
  // No idle step is queued here, so nothing would close a dialog: without a column the call has to
  // return false at once.
  EXPECT_FALSE(ExecuteDBGridVdSimpleFilterDialog(nullptr));
}

}  // namespace
