// The shared check-list form of filter values: the search that narrows the rows (and stops
// for a key on its way), "(Select All)", clicks and drags over the check boxes, Space, Esc
// and OK, and the unit that hands the form to the grid layer.

#include "grids/addons/filter_drop_down_form.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "components/base/language_consts.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "grids/dbgrid/filter/title_filter_form.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/scope.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/components/grid/lists/list_box_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace filter_drop_down_form_test {

using gfx::TPoint;
using RowTexts = std::vector<rtl::String>;
using CheckFlags = std::vector<bool>;

// Drives the filter form with simulated mouse and key input, then reads back its rows and check
// flags. Open refills the value list, ticks values and shows the form; Search and ClickRow act on
// it, and ListRows and Flags read the outcome. Two numberings meet here: a list row counts
// "(Select All)" as row 0, while a flag belongs to a value, so without a search row r shows value
// r - 1. The application owns the form and it outlives a single test, so a test that sets state by
// hand puts it back at its end.
class FilterDropDownFormTest : public TStdTest {
 protected:
  vd::TFilterDropDownForm* F() { return vd::GetFilterDropDownForm(); }
  vd::TCustomListboxVd* List() { return F()->FilterList(); }

  // Shows the form under a point of the test's form with Values offered, Checked ticked.
  void Open(std::initializer_list<const char16_t*> Values, const std::vector<int>& Checked = {}) {
    F()->BaseList()->Clear();
    for (const char16_t* value : Values) F()->BaseList()->Add(value);
    // Has to come after the last Add and before the ticks: the loop below indexes the check vector
    // by value, so the elements must exist by then.
    F()->InitDataForBaseList();
    // Checked holds value indexes, not rows: {2} after "b", "", "a" ticks "a", which the list
    // shows in row 3.
    for (int index : Checked) F()->ListValuesCheckingState()[static_cast<size_t>(index)] = true;
    const TPoint at = At(Form, 10, 10);
    // The call returns while the form is still up, so the outcome arrives later through the
    // callback, which notes it in Closes.
    F()->ExecuteNomodal(
        gfx::TRect{at.X, at.Y, at.X + 100, at.Y + 20}, nullptr, vd::daLeft, nullptr, nullptr,
        vd::TDropDownFormCallbackProcVd([this](ui::TCustomForm*, bool Accept, vd::TDynVarsVd*,
                                               vd::TDropDownFormSysParams*) { Closes.push_back(Accept); }));
    H.Pump();
  }
  // Gives the stored texts, so an empty value is an empty string here even though its row displays
  // other words.
  RowTexts ListRows() {
    RowTexts rows;
    for (rtl::Integer i = 0; i < List()->Items()->Count(); ++i) rows.push_back(List()->Items()->Strings(i));
    return rows;
  }
  // Returns a copy with one flag per value in base list order, counting the values a search has
  // hidden.
  CheckFlags Flags() { return F()->ListValuesCheckingState(); }
  // The point is in the list's client coordinates, to go with its handle; a row from 20 to 40
  // gives Y 30.
  TPoint RowPoint(int Row) {
    const gfx::TRect r = List()->ItemRect(Row);
    return TPoint{r.Left + 30, (r.Top + r.Bottom) / 2};
  }
  void ClickRow(int Row) {
    H.Click(List()->Handle(), RowPoint(Row));
    // Apart in time, so that two clicks are never one double click.
    H.Advance(1000);
  }
  void Search(const rtl::String& Text) {
    F()->SearchEdit()->SetText(Text);
    H.Pump();
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  std::vector<bool> Closes;
  const rtl::String SelectAll = vd::VoDidLanguageConsts()->STFilterListItem_SelectAll();
};

TEST_F(FilterDropDownFormTest, TheUnitHandsTheSharedFormToTheGridLayer) {
  ASSERT_NE(vd::GetFilterDropDownFormProcVd, nullptr);
  vd::IFilterDropDownFormVd* form = vd::GetFilterDropDownFormProcVd();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Form(), F());
  EXPECT_EQ(F()->Owner(), ui::Application());
  EXPECT_EQ(vd::TCustomDropDownFormVd::GlobalRefOf(vd::TFilterDropDownForm::StaticClass()), F());
  EXPECT_EQ(F()->ClientWidth(), 273);
  EXPECT_EQ(F()->Panel1->Height(), 41);
  EXPECT_EQ(F()->bOk->Caption(), u"OK");
  EXPECT_EQ(F()->bCancel->Caption(), u"Cancel");
}

TEST_F(FilterDropDownFormTest, OpeningListsEveryValueUnderSelectAllWithTheirChecks) {
  Open({u"b", u"", u"a"}, {2});
  EXPECT_TRUE(F()->Visible());
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll, u"b", u"", u"a"}));
  // Maps each row to its value; -1 marks "(Select All)", which stands for no single value.
  EXPECT_EQ(F()->ListRefCheckingState(), (std::vector<rtl::Integer>{-1, 0, 1, 2}));
  EXPECT_EQ(F()->SelectAllState(), ui::cbGrayed);
  EXPECT_EQ(F()->ActiveControl(), List());
  // The empty value reads "(Empty)" in the row, and stays empty in the values.
  rtl::String shown;
  List()->GetItemDisplayText(2, shown);
  EXPECT_EQ(shown, u"(Empty)");
  EXPECT_EQ(F()->BaseList()->Strings(1), u"");
  // Every value carries the shared data item, "(Select All)" its own.
  EXPECT_EQ(F()->BaseList()->Objects(0), vd::DDFormListboxItemData());
  EXPECT_EQ(List()->Items()->Objects(0), vd::DDFormListboxItemSelectAll());
}

TEST_F(FilterDropDownFormTest, SearchShowsTheCaseInsensitiveMatchesAndSelectAllChecksOnlyThem) {
  // Values 0 to 2 contain "ab" in some case, and 4 and 6 contain the Cyrillic pair. Value 5 has
  // the same two Cyrillic letters in reverse order, so it must not match.
  Open({u"abc", u"xABy", u"cab", u"xyz", u"\u0410\u0411\u0412", u"\u0432\u0431\u0430", u"\u0430\u0431"});
  EXPECT_FALSE(F()->SearchEdit()->EditButtons()->EditButton(0)->Enabled());
  Search(u"ab");
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll, u"abc", u"xABy", u"cab"}));
  EXPECT_TRUE(F()->SearchEdit()->EditButtons()->EditButton(0)->Enabled());
  // Cyrillic capitals match small letters too.
  Search(u"\u0430\u0431");
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll, u"\u0410\u0411\u0412", u"\u0430\u0431"}));

  Search(u"ab");
  ClickRow(0);
  // The state is worked out from the rows shown: all three matches are ticked, so it is checked
  // although values 3 to 6 are not.
  EXPECT_EQ(F()->SelectAllState(), ui::cbChecked);
  EXPECT_EQ(Flags(), (CheckFlags{true, true, true, false, false, false, false}));
  // The hidden rows kept their checks: all values together are partly checked.
  H.Click(F()->SearchEdit()->Handle(), TPoint{F()->SearchEdit()->Width() - 5, F()->SearchEdit()->Height() / 2});
  // The click 5 pixels inside the right edge lands on the edit's button, which empties the text.
  EXPECT_EQ(F()->SearchEdit()->Text(), u"");
  EXPECT_EQ(ListRows().size(), 8u);
  EXPECT_EQ(F()->SelectAllState(), ui::cbGrayed);
  // From partly checked, "(Select All)" unchecks every row.
  ClickRow(0);
  EXPECT_EQ(Flags(), CheckFlags(7, false));
  EXPECT_EQ(F()->SelectAllState(), ui::cbUnchecked);
}

TEST_F(FilterDropDownFormTest, TypedSearchTextHighlightsTheRowsItPaints) {
  Open({u"alpha", u"beta"});
  // Typed characters go to the focused control, and opening leaves the focus on the list.
  F()->SearchEdit()->SetFocus();
  H.Type(u"ph");
  EXPECT_EQ(F()->SearchEdit()->Text(), u"ph");
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll, u"alpha"}));
  // The list paints the match over its own colour without failing.
  List()->Invalidate();
  H.Pump();
  EXPECT_TRUE(F()->Visible());
}

TEST_F(FilterDropDownFormTest, AClickTogglesOneRowAndLeavesTheOthers) {
  Open({u"a", u"b", u"c"}, {1});
  ClickRow(1);
  // Row 1 is value 0, so "a" turns on while "b", ticked by Open, stays as it was.
  EXPECT_EQ(Flags(), (CheckFlags{true, true, false}));
  ClickRow(1);
  EXPECT_EQ(Flags(), (CheckFlags{false, true, false}));
  EXPECT_EQ(List()->ItemIndex(), 1);
  EXPECT_EQ(F()->PopupListboxDownIndex(), -1);
  // Run by anyone that does not ask to add, a row becomes the only one checked.
  F()->SetEnterNotClearData(false);
  vd::DDFormListboxItemData()->Execute(List(), 3);
  EXPECT_EQ(Flags(), (CheckFlags{false, false, true}));
  EXPECT_EQ(F()->SelectAllState(), ui::cbGrayed);
}

// From and To are rows, while Checked and the positions in Expected are values: a drag from row 3
// to row 5 covers values 2 to 4.
struct FormDragCase {
  int From;
  int To;
  std::vector<int> Checked;
  CheckFlags Expected;
};

TEST_F(FilterDropDownFormTest, ADragGivesTheRangeThePressedRowsInvertedCheck) {
  // The pressed row alone decides the new check. In the third case value 2 is ticked, so values 2
  // to 4 are all cleared, whatever each had, and value 5 outside the range keeps its tick. The
  // second case runs upwards and still covers the same three values.
  const FormDragCase cases[] = {
      {3, 5, {}, {false, false, true, true, true, false}},
      {5, 3, {0}, {true, false, true, true, true, false}},
      {3, 5, {2, 3, 5}, {false, false, false, false, false, true}},
      // Begun on "(Select All)": the first value's check decides, and it is in the range.
      {0, 2, {}, {true, true, false, false, false, false}},
      {0, 2, {0, 5}, {false, false, false, false, false, true}},
  };
  for (const FormDragCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " to " << c.To);
    Open({u"a", u"b", u"c", u"d", u"e", u"f"}, c.Checked);
    H.Drag(List()->Handle(), RowPoint(c.From), RowPoint(c.To));
    EXPECT_EQ(Flags(), c.Expected);
    EXPECT_EQ(F()->PopupListboxDownIndex(), -1);
    H.Advance(1000);
  }
}

TEST_F(FilterDropDownFormTest, TheRowsDrawTheirCheckBoxesFromTheFormsChecksMouseAndDrag) {
  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
  // The active style is global, so it is reset however the test ends.
  rtl::ScopeExit plainStyle([] { gfx::TStyleManager::SetActiveStyle(nullptr); });
  Open({u"a", u"b", u"c", u"d"}, {0});
  H.MoveTo(List()->Handle(), RowPoint(2));
  // A press on "c" dragged down to "d", not yet released.
  F()->SetPopupListboxDownIndex(3);
  F()->SetPopupListboxDragHoverIndex(4);
  std::vector<rtl::String> boxes;
  // A rfind from position 0 that returns 0 means the name starts with the prefix; other drawn
  // elements are passed over.
  for (const gfx::TDrawRecord& r : vd_test::PaintRecords(List()))
    if (r.Kind == gfx::dkElement && r.Name.rfind(u"tbCheckBox", 0) == 0) boxes.push_back(r.Name);
  // From the top: one value of four ticked gives the mixed box, "a" is ticked, "b" lies under the
  // pointer, and rows 3 and 4 are the dragged range. The pressed boxes still show the present
  // check, since nothing changes before the release.
  EXPECT_EQ(boxes,
            (std::vector<rtl::String>{u"tbCheckBoxMixedNormal", u"tbCheckBoxCheckedNormal", u"tbCheckBoxUncheckedHot",
                                      u"tbCheckBoxUncheckedPressed", u"tbCheckBoxUncheckedPressed"}));
  // Ends the made-up press, or the form would carry a drag into the next test.
  F()->SetPopupListboxDownIndex(-1);
}

TEST_F(FilterDropDownFormTest, AReleaseWithoutAPressInTheListChangesNothing) {
  Open({u"a", u"b"}, {0});
  // Sets a hover row as a drag would, but with no press, so the releases below have no range to
  // act on.
  F()->SetPopupListboxDragHoverIndex(0);
  H.MouseUp(At(List(), RowPoint(2).X, RowPoint(2).Y));
  H.MouseUp(At(List(), RowPoint(0).X, RowPoint(0).Y));
  EXPECT_EQ(Flags(), (CheckFlags{true, false}));
  EXPECT_EQ(F()->SelectAllState(), ui::cbGrayed);
  EXPECT_TRUE(F()->Visible());
}

TEST_F(FilterDropDownFormTest, NarrowingAndThenClearingTheSearchKeepsEveryRowsValue) {
  Open({u"a1", u"a2", u"a3", u"a4", u"a5", u"b1", u"a6", u"b2"});
  Search(u"b");
  EXPECT_EQ(F()->ListRefCheckingState(), (std::vector<rtl::Integer>{-1, 5, 7}));
  Search(u"");
  // Eight values and "(Select All)" make nine rows. The assertion stops the test before back()
  // could run on an empty vector.
  ASSERT_EQ(F()->ListRefCheckingState().size(), 9u);
  EXPECT_EQ(F()->ListRefCheckingState().back(), 7);
  // Row 8 must reach value 7 and row 1 value 0; references left from the narrowed list would tick
  // other values.
  ClickRow(8);
  ClickRow(1);
  EXPECT_EQ(Flags(), (CheckFlags{true, false, false, false, false, false, false, true}));
}

TEST_F(FilterDropDownFormTest, AKeyWaitingForTheSearchBoxStopsTheRebuildAndItsChangeRebuildsAll) {
  Open({u"ab", u"bc", u"cd"});
  // Posted rather than sent, so the key is still in the queue when the rebuild looks for one.
  win::PostMessage(F()->SearchEdit()->Handle(), win::WM_KEYDOWN, 'B', 0);
  F()->UpdateFilterList();
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll}));
  // The key arrives: its character changes the search, and that rebuild goes to the end.
  H.Pump();
  EXPECT_EQ(F()->SearchEdit()->Text(), u"b");
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll, u"ab", u"bc"}));
}

TEST_F(FilterDropDownFormTest, SpaceAddsTheSelectedRowToTheChecks) {
  Open({u"a", u"b", u"c"}, {0});
  // Row 3 is value 2; Space must tick it without clearing value 0.
  List()->SetItemIndex(3);
  H.Press(win::VK_SPACE);
  EXPECT_EQ(Flags(), (CheckFlags{true, false, true}));
  EXPECT_EQ(List()->ItemIndex(), 3);
}

TEST_F(FilterDropDownFormTest, EscCancelsAndOkAccepts) {
  Open({u"a"});
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(Closes, (std::vector<bool>{false}));
  EXPECT_FALSE(F()->Visible());
  Open({u"a"});
  H.Click(F()->bOk->Handle());
  EXPECT_EQ(Closes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(F()->Visible());
}

TEST_F(FilterDropDownFormTest, ANewOpeningStartsWithAnEmptySearchAndEveryValue) {
  Open({u"ab", u"cd"});
  Search(u"c");
  // Closes with "c" still in the search box, so the next opening has something to reset.
  H.Click(F()->bCancel->Handle());
  Open({u"ab", u"cd", u"ef"});
  EXPECT_EQ(F()->SearchEdit()->Text(), u"");
  EXPECT_EQ(ListRows(), (RowTexts{SelectAll, u"ab", u"cd", u"ef"}));
  EXPECT_FALSE(F()->SearchEdit()->EditButtons()->EditButton(0)->Enabled());
}

TEST_F(FilterDropDownFormTest, RightToLeftReadingMirrorsTheButtonsOnceAndMovesTheSearchBox) {
  Open({u"a"});
  const int margin = F()->LeftMargin();
  EXPECT_EQ(F()->SearchEdit()->Left(), margin);
  EXPECT_EQ(F()->FilterList()->Left(), margin);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    F()->SetBiDiMode(ui::bdRightToLeft);
    F()->RealignControls();
    // The repeated call must change nothing: mirroring an already mirrored button would send it
    // back to the left-to-right place.
    F()->RealignControls();
    // Mirrored left is panel width less old left less button width: in a panel 273 wide, 273 - 101
    // - 75 = 97.
    EXPECT_EQ(F()->bOk->Left(), F()->Panel1->ClientWidth() - 101 - 75);
    EXPECT_EQ(F()->bCancel->Left(), F()->Panel1->ClientWidth() - 182 - 75);
    EXPECT_TRUE(F()->bOk->Anchors().Contains(ui::akLeft));
    EXPECT_EQ(F()->SearchEdit()->Left(), 5);
    // The margin moves to the right side and 5 pixels remain on the left, so the width gives up
    // both.
    EXPECT_EQ(F()->SearchEdit()->Width(), F()->ClientWidth() - margin - 5);
    EXPECT_EQ(F()->FilterList()->Left(), 5);
    // Going back makes the second round start from the same layout, and leaves the form left to
    // right for later tests.
    F()->SetBiDiMode(ui::bdLeftToRight);
    F()->RealignControls();
    EXPECT_EQ(F()->bOk->Left(), 101);
    EXPECT_EQ(F()->bCancel->Left(), 182);
    EXPECT_TRUE(F()->bCancel->Anchors().Contains(ui::akRight));
    EXPECT_EQ(F()->SearchEdit()->Left(), margin);
  }
}

}  // namespace filter_drop_down_form_test
