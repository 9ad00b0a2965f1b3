// The grid's find dialog: what "Find next" asks the grid's search for (options, direction,
// matching, column, tree range), the column box a grid fills, a grid without data, the
// keys that close it, the tree range over a table shown as a tree, and a dialog that
// outlives its grid.

#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/find_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/base/language_consts.h"
#include "components/edit/combo_box/combo_box.h"
#include "components/edit/check_box/db_check_box.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"
#include "tests/support/test_values.h"

namespace {

using namespace vd;
using rtl::String;

// What one "Find next" asked the grid's search for.
struct TSearchCall {
  // The two texts are kept as UTF-8, so checks can compare them with plain literals. FieldName is
  // empty when the search is not tied to one column.
  std::string FieldName, Text;
  TLocateTextOptionsVd Options;
  TLocateTextDirectionVd Direction;
  TLocateTextMatchingVd Matching;
  TLocateTextTreeFindRangeVd Range;
};

// The text grid with three text columns s0, s1, s2, whose centre notes each search and
// runs the grid's own.
class FindDialogTest : public vd_test::TTextGridTest {
 protected:
  // The handler is set before BuildTextGrid hands the centre to the grid. It notes the call and
  // then passes every argument on to DefaultLocateText, so the cursor really moves and the dialog
  // gets a true result. A handler that only noted calls would leave nothing to tell a hit from a
  // miss.
  FindDialogTest() {
    Centre->SetOnLocateText([this](rtl::TObject*, const String& FieldName, const String& Text,
                                   TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                   TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd Range,
                                   rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& Check) {
      Calls.push_back({rtl::StringToUtf8(FieldName), rtl::StringToUtf8(Text), Options, Direction, Matching, Range});
      return Centre->DefaultLocateText(Grid, FieldName, Text, Options, Direction, Matching, Range, TimeOut, Check);
    });
    // In s0 the text "ab" is part of rows 1 and 3, counted from 0, while "xab" stands in row 3
    // alone. The tests that follow the cursor rest on these positions, so a changed row changes
    // their expected numbers.
    BuildTextGrid(3, {{u"x", u"a", u"q"}, {u"ab", u"b", u"q"}, {u"x", u"c", u"q"}, {u"xab", u"d", u"q"}},
                  Centre.get());
  }
  // The grid is freed here because Centre is a member of this class and is destroyed before the
  // base fixture. Freed any later, the grid would outlive its centre. The null leaves the base no
  // pointer to a freed grid.
  ~FindDialogTest() override {
    rtl::Free(Grid);
    Grid = nullptr;
  }

  // Shows the dialog for the fixture's grid without column fields of its own, then pumps the
  // waiting messages so that focus and layout are settled when the caller looks.
  TDBGridVdFindDlg* Open(const String& Text = u"", bool Modal = false) {
    ShowDBGridVdFindDialog(Grid, Text, u"", {}, Modal);
    H.Pump();
    return DBGridVdFindDlg();
  }
  // "Find next" once, with Ctrl held when asked.
  void FindNext(bool Ctrl = false) {
    // Ctrl is held down around the click and released right after it, so that the next search of
    // the same test is not flipped too.
    if (Ctrl) H.KeyDown(win::VK_CONTROL);
    DBGridVdFindDlg()->bFind->Click();
    if (Ctrl) H.KeyUp(win::VK_CONTROL);
  }
  // Needs at least one noted search, because back() of an empty vector is undefined.
  [[nodiscard]] TLocateTextDirectionVd LastDirection() const { return Calls.back().Direction; }

  rtl::Owned<TDBGridVdCenter> Centre{rtl::Create<TDBGridVdCenter>()};
  // In the order asked, the newest last.
  std::vector<TSearchCall> Calls;
};

TEST_F(FindDialogTest, ShowsTheTextsAndTheDesignedDefaults) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->Visible());
  EXPECT_EQ(dlg->Caption(), u"Find text");
  EXPECT_EQ(dlg->Label1->Caption(), u"Fi&nd What:");
  EXPECT_EQ(dlg->Label2->Caption(), u"Find &in:");
  EXPECT_EQ(dlg->cbMatchType->Caption(), u"Matc&h:");
  EXPECT_EQ(dlg->Label3->Caption(), u"Sea&rch:");
  EXPECT_EQ(dlg->Label4->Caption(), u"Find in Tree:");
  EXPECT_EQ(dlg->bFind->Caption(), u"&Find next");
  EXPECT_EQ(dlg->bCancel->Caption(), u"Close");
  EXPECT_EQ(dlg->cbCharCase->Caption(), u"Match &Case");
  EXPECT_EQ(dlg->cbUseFormat->Caption(), u"Match F&ormat");
  EXPECT_EQ(vd_test::Lines(dlg->cbMatchinType->Items()),
            (std::vector<std::string>{"From any part of field", "Whole field", "From beging of field"}));
  EXPECT_EQ(vd_test::Lines(dlg->cbFindDirection->Items()), (std::vector<std::string>{"Up", "Down", "All"}));
  EXPECT_EQ(vd_test::Lines(dlg->dbcTreeFindRange->Items()),
            (std::vector<std::string>{"In all nodes", "In expanded nodes", "In current level", "In current node"}));
  EXPECT_EQ(dlg->cbText->Text(), u"ab");
  // The untouched choices are any part of the field, All, case ignored and format matched. The
  // tests below that leave a control alone count on these defaults.
  EXPECT_EQ(dlg->cbMatchinType->ItemIndex(), 0);
  EXPECT_EQ(dlg->cbFindDirection->Text(), u"All");
  EXPECT_FALSE(dlg->cbCharCase->Checked());
  EXPECT_TRUE(dlg->cbUseFormat->Checked());
  EXPECT_EQ(dlg->ClientWidth(), 505);
  EXPECT_EQ(dlg->Font()->Name(), u"MS Sans Serif");
  // With the focus in the text box, a test can press keys straight after opening.
  EXPECT_EQ(dlg->ActiveControl(), dlg->cbText);
  EXPECT_EQ(dlg->FormStyle(), ui::fsStayOnTop);
  // One dialog serves every grid.
  EXPECT_EQ(Open(u"b"), dlg);
}

TEST_F(FindDialogTest, ASettingsChangeReadsTheTextsAgainAndKeepsTheChoices) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  dlg->cbFindDirection->SetItemIndex(1);
  dlg->cbMatchinType->SetItemIndex(2);
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  // The texts belong to a shared object, so the old ones are kept and put back right after the
  // message. The checks come after that, which shows that the dialog holds the texts it read while
  // handling the message.
  const String down = texts->DBGridVdFindDlg_Direction_Down(), caption = texts->DBGridVdFindDlg_Caption();
  texts->SetDBGridVdFindDlg_Direction_Down(u"Downwards");
  texts->SetDBGridVdFindDlg_Caption(u"Search");
  dlg->Perform(win::WM_WININICHANGE, 0, 0);
  texts->SetDBGridVdFindDlg_Direction_Down(down);
  texts->SetDBGridVdFindDlg_Caption(caption);
  EXPECT_EQ(dlg->Caption(), u"Search");
  EXPECT_EQ(vd_test::Lines(dlg->cbFindDirection->Items()), (std::vector<std::string>{"Up", "Downwards", "All"}));
  // Refilling a box could lose its selection. Here index 1 has to survive, and its text turns from
  // "Down" into "Downwards".
  EXPECT_EQ(dlg->cbFindDirection->ItemIndex(), 1);
  EXPECT_EQ(dlg->cbFindDirection->Text(), u"Downwards");
  EXPECT_EQ(dlg->cbMatchinType->ItemIndex(), 2);
}

TEST_F(FindDialogTest, TheOptionsAreExactlyCaseInsensitiveAndMatchFormatPlusAllFieldsWithAll) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  dlg->cbFindIn->SetItemIndex(0);
  FindNext();
  // The box lists s0, s1 and s2 and then "<All>", so index 3 is the entry for all columns.
  dlg->cbFindIn->SetItemIndex(3);
  ASSERT_EQ(dlg->cbFindIn->Text(), u"<All>");
  FindNext();
  // Checking the case box takes ltoCaseInsensitiveVd away and clearing the format box takes
  // ltoMatchFormatVd away. With "<All>" still chosen, only ltoAllFieldsVd is left for the third
  // search.
  dlg->cbCharCase->SetChecked(true);
  dlg->cbUseFormat->SetChecked(false);
  dlg->cbMatchinType->SetItemIndex(2);
  FindNext();
  // Stops the test here if a search is absent, since the lines below index Calls.
  ASSERT_EQ(Calls.size(), 3u);
  EXPECT_EQ(Calls[0].Options, (TLocateTextOptionsVd{ltoCaseInsensitiveVd, ltoMatchFormatVd}));
  EXPECT_EQ(Calls[0].FieldName, "s0");
  EXPECT_EQ(Calls[0].Text, "ab");
  EXPECT_EQ(Calls[0].Matching, ltmAnyPartVd);
  EXPECT_EQ(Calls[1].Options, (TLocateTextOptionsVd{ltoCaseInsensitiveVd, ltoMatchFormatVd, ltoAllFieldsVd}));
  // With "<All>" the choice travels in the options, and the field name is left empty.
  EXPECT_EQ(Calls[1].FieldName, "");
  EXPECT_EQ(Calls[2].Options, (TLocateTextOptionsVd{ltoAllFieldsVd}));
  EXPECT_EQ(Calls[2].Matching, ltmFromBegingVd);
}

TEST_F(FindDialogTest, CtrlFlipsTheDirectionOfOneSearch) {
  TDBGridVdFindDlg* dlg = Open(u"zz");  // no hit: every search is a first try
  struct TCase {
    int Item;
    bool Ctrl;
    TLocateTextDirectionVd Expected;
  };
  // Items 0, 1 and 2 are Up, Down and All. Ctrl turns Up into Down, and both Down and All into Up.
  // Item 1 without Ctrl comes again right after item 1 with Ctrl, to show that the flip does not
  // last.
  for (const TCase& c : {TCase{0, false, ltdUpVd}, TCase{0, true, ltdDownVd}, TCase{1, false, ltdDownVd},
                         TCase{1, true, ltdUpVd}, TCase{1, false, ltdDownVd}, TCase{2, false, ltdAllVd},
                         TCase{2, true, ltdUpVd}}) {
    dlg->cbFindDirection->SetItemIndex(c.Item);
    FindNext(c.Ctrl);
    EXPECT_EQ(LastDirection(), c.Expected) << "item " << c.Item << (c.Ctrl ? " with Ctrl" : "");
  }
}

TEST_F(FindDialogTest, AllBecomesDownAfterAHitAndAllAgainAfterAnyChange) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  dlg->cbFindIn->SetItemIndex(0);
  // The cursor starts on row 3, which holds a hit itself. Landing on row 1 therefore proves that
  // the search began at the top and not at the cursor.
  DataSet->Last();
  FindNext();
  EXPECT_EQ(LastDirection(), ltdAllVd);
  EXPECT_EQ(Current(), 1) << "All starts at the top";
  EXPECT_FALSE(dlg->IsFirstTry());
  // After a hit the same choice is sent as Down, so the search goes on from row 1 to row 3. Sent
  // as All again, it would find row 1 for ever.
  FindNext();
  EXPECT_EQ(LastDirection(), ltdDownVd);
  EXPECT_EQ(Current(), 3);

  dlg->cbText->SetText(u"xab");
  FindNext();
  EXPECT_EQ(LastDirection(), ltdAllVd) << "after a new text";
  FindNext();
  EXPECT_EQ(LastDirection(), ltdDownVd);
  dlg->cbFindIn->SetItemIndex(3);
  FindNext();
  EXPECT_EQ(LastDirection(), ltdAllVd) << "after another column";
  // Choosing Down and then All again ends on the same item as before, yet it still counts as a
  // change and makes the next search a first try.
  dlg->cbFindDirection->SetItemIndex(1);
  dlg->cbFindDirection->SetItemIndex(2);
  EXPECT_TRUE(dlg->IsFirstTry()) << "after another direction";

  // Each turn puts the controls back and makes a search that hits, so IsFirstTry is false before
  // the single change under test. Without the reset, a control could already hold the new value
  // and the change would change nothing.
  for (auto change : std::initializer_list<void (*)(TDBGridVdFindDlg*)>{
           [](TDBGridVdFindDlg* D) { D->cbMatchinType->SetItemIndex(1); },
           [](TDBGridVdFindDlg* D) { D->cbCharCase->SetChecked(true); },
           [](TDBGridVdFindDlg* D) { D->cbUseFormat->SetChecked(false); },
           [](TDBGridVdFindDlg* D) { D->dbcTreeFindRange->SetItemIndex(2); }}) {
    dlg->cbMatchinType->SetItemIndex(0);
    dlg->cbCharCase->SetChecked(false);
    dlg->cbUseFormat->SetChecked(true);
    dlg->dbcTreeFindRange->SetItemIndex(0);
    dlg->cbText->SetText(u"ab");
    FindNext();
    ASSERT_FALSE(dlg->IsFirstTry());
    change(dlg);
    EXPECT_TRUE(dlg->IsFirstTry()) << "after change " << Calls.size();
  }

  dlg->cbText->SetText(u"none");
  FindNext();
  // The second search would go Down if the first had counted as a hit.
  FindNext();
  EXPECT_EQ(LastDirection(), ltdAllVd) << "a search without a hit stays a first try";
}

TEST_F(FindDialogTest, TheColumnIsPreselectedByItsTitleCaptionAndHiddenColumnsAreNotOffered) {
  Grid->Columns()->Columns(1)->Title()->SetCaption(u"Name");
  Grid->Columns()->Columns(2)->SetVisible(false);
  Grid->SetSelectedIndex(1);
  TDBGridVdFindDlg* dlg = Open();
  // The hidden third column drops out, which moves "<All>" from index 3 to index 2. The second
  // column is offered under its title and not under its field name.
  EXPECT_EQ(vd_test::Lines(dlg->cbFindIn->Items()), (std::vector<std::string>{"s0", "Name", "<All>"}));
  EXPECT_EQ(vd_test::Lines(dlg->cbFindIn->KeyItems()), vd_test::Lines(dlg->cbFindIn->Items()));
  EXPECT_EQ(dlg->cbFindIn->ItemIndex(), 1);
  EXPECT_EQ(dlg->cbFindIn->Items()->Objects(1), Grid->Columns()->Columns(1));
  // "<All>" carries no column, so code that reads the objects of this box has to expect null.
  EXPECT_EQ(dlg->cbFindIn->Items()->Objects(2), nullptr);
  ASSERT_EQ(dlg->FindColumnsList()->Count(), 1);
  EXPECT_EQ(dlg->FindColumnsList()->Column(0), Grid->Columns()->Columns(1));

  dlg->cbFindIn->SetItemIndex(2);
  EXPECT_EQ(dlg->FindColumnsList()->Count(), 2) << "<All> lists every offered column";
}

TEST_F(FindDialogTest, WithNoVisibleColumnsOnlyAllIsOfferedAndChosen) {
  for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i) Grid->Columns()->Columns(i)->SetVisible(false);
  TDBGridVdFindDlg* dlg = Open(u"ab");
  EXPECT_EQ(vd_test::Lines(dlg->cbFindIn->Items()), (std::vector<std::string>{"<All>"}));
  EXPECT_EQ(dlg->cbFindIn->ItemIndex(), 0);
  // The column list is empty, but the search is still asked, with ltoAllFieldsVd.
  EXPECT_EQ(dlg->FindColumnsList()->Count(), 0);
  FindNext();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_TRUE(Calls[0].Options.Contains(ltoAllFieldsVd));
}

TEST_F(FindDialogTest, GivenColumnFieldsAreOfferedInPlaceOfTheGridsColumns) {
  TColumnVd* column = Grid->Columns()->Columns(2);
  // Calls the function directly, since Open passes no column fields. The caption "Third" serves
  // for display only: the search gets "s2", the field name of the column behind it.
  ShowDBGridVdFindDialog(Grid, u"q", u"", {{u"Third", column}}, false);
  TDBGridVdFindDlg* dlg = DBGridVdFindDlg();
  EXPECT_EQ(vd_test::Lines(dlg->cbFindIn->Items()), (std::vector<std::string>{"Third", "<All>"}));
  dlg->cbFindIn->SetItemIndex(0);
  FindNext();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].FieldName, "s2");
}

TEST_F(FindDialogTest, WithoutAnActiveDatasetOnlyTheHistoryGrows) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  // Closed after the dialog is shown, so the dialog has to look at the dataset at each click and
  // not just on opening.
  DataSet->Close();
  FindNext();
  dlg->cbText->SetText(u"cd");
  FindNext();
  // Repeats "cd" to show that a text already in the history is not added twice.
  FindNext();
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(vd_test::Lines(dlg->cbText->Items()), (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(FindDialogTest, TheChosenMatchingAndTreeRangeReachTheSearch) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  for (int i = 0; i < 4; ++i) {
    // There are three kinds of matching and four ranges, so the fourth turn pairs matching 0 with
    // range 3. The casts below tie the order of the box items to the order of the enums:
    // reordering either one breaks the search.
    dlg->cbMatchinType->SetItemIndex(i % 3);
    dlg->dbcTreeFindRange->SetItemIndex(i);
    FindNext();
    EXPECT_EQ(Calls.back().Matching, static_cast<TLocateTextMatchingVd>(i % 3));
    EXPECT_EQ(Calls.back().Range, static_cast<TLocateTextTreeFindRangeVd>(i));
  }
}

TEST_F(FindDialogTest, EscapeClosesTheModelessDialogAndEnterFindsNext) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  ASSERT_TRUE(dlg->Visible());
  H.Press(win::VK_RETURN);
  ASSERT_EQ(Calls.size(), 1u) << "Enter is Find next";
  EXPECT_FALSE(dlg->cbText->Modified());
  EXPECT_TRUE(dlg->Visible());
  // Escape hides the dialog without freeing it, so it can still be asked whether it is visible.
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(dlg->Visible());
}

TEST_F(FindDialogTest, EscapeClosesTheModalDialogThroughTheCloseButton) {
  bool shownModal = false;
  // Has to be set before the dialog is shown, because the modal call returns only once the dialog
  // has closed. The callback runs inside that call and closes it.
  H.OnIdle([&] {
    shownModal = DBGridVdFindDlg()->FormState().Contains(ui::fsModal);
    H.Press(win::VK_ESCAPE);
  });
  ShowDBGridVdFindDialog(Grid, u"ab", u"", {}, true);
  TDBGridVdFindDlg* dlg = DBGridVdFindDlg();
  EXPECT_TRUE(shownModal);
  // A modal dialog drops the stay-on-top style that the modeless one has.
  EXPECT_EQ(dlg->FormStyle(), ui::fsNormal);
  EXPECT_EQ(dlg->ModalResult(), ui::mrCancel);
  EXPECT_FALSE(dlg->Visible());
}

// A dialog left open while the grid's form closes and frees itself with the grid.
TEST_F(FindDialogTest, AModelessDialogLetsGoOfTheGridWhoseFormClosed) {
  auto* gridForm = MakeForm(50, 50, 320, 200);
  // The form owns this grid, so freeing the form frees the grid as well.
  auto* grid = rtl::Create<TCustomDBGridVd>(gridForm);
  grid->SetParent(gridForm);
  grid->SetBounds(0, 0, 300, 150);
  for (int c = 0; c < 3; ++c) grid->Columns()->Add()->SetFieldName(FieldName(c));
  grid->SetDataSource(Source.get());
  gridForm->SetOnClose([](rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; });
  gridForm->Show();
  ShowDBGridVdFindDialog(grid, u"ab", u"", {}, false);
  TDBGridVdFindDlg* dlg = DBGridVdFindDlg();
  ASSERT_EQ(dlg->Grid(), grid);
  // Chooses a column first, so that the column list has something to lose when the grid goes.
  dlg->cbFindIn->SetItemIndex(0);

  gridForm->Close();
  // Lets everything the close has queued run before the dialog is examined.
  H.Pump();
  EXPECT_EQ(dlg->Grid(), nullptr);
  EXPECT_FALSE(dlg->Visible());
  EXPECT_EQ(dlg->cbFindIn->Items()->Count(), 0);
  EXPECT_EQ(dlg->FindColumnsList()->Count(), 0);

  dlg->cbText->SetText(u"after");
  FindNext();
  EXPECT_TRUE(Calls.empty());
  // The history holds "after" alone, as "ab" was shown but never searched for.
  EXPECT_EQ(vd_test::Lines(dlg->cbText->Items()), (std::vector<std::string>{"after"}));
}

// A column the program removes while the dialog is open is no longer searched by name.
TEST_F(FindDialogTest, AColumnRemovedWhileTheDialogIsOpenCountsAsNone) {
  TDBGridVdFindDlg* dlg = Open(u"ab");
  dlg->cbFindIn->SetItemIndex(1);
  // The box was filled before this, so its chosen entry stood for a column that is now gone. The
  // search is still asked, but without a field name.
  Grid->Columns()->Delete(1);
  FindNext();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].FieldName, "");
}

// --- The tree range, over the in-memory table double.

class FindDialogTreeTest : public vd_test::TMemTableGridTest<> {
 protected:
  // The dialog decides about the tree range when it is shown, so the test opens it again after
  // each change to the table.
  TDBGridVdFindDlg* Open() {
    ShowDBGridVdFindDialog(Grid, u"", u"", {}, false);
    H.Pump();
    return DBGridVdFindDlg();
  }
};

TEST_F(FindDialogTreeTest, TheTreeRangeShowsOnlyOverATableInTreeMode) {
  TDBGridVdFindDlg* dlg = Open();
  EXPECT_FALSE(dlg->dbcTreeFindRange->Visible()) << "a flat table";
  EXPECT_FALSE(dlg->Label4->Visible());
  // Over a flat table the client area ends where the range box would begin, so the hidden row
  // leaves no gap.
  EXPECT_EQ(dlg->ClientHeight(), dlg->dbcTreeFindRange->Top());
  const int flatHeight = dlg->Height();

  std::vector<int> levels(20, 1);
  // Records 1 and 2 sit one level deeper than record 0 before them, which makes them its children.
  levels[1] = levels[2] = 2;
  Table()->SetTree(levels);
  dlg = Open();
  EXPECT_TRUE(dlg->dbcTreeFindRange->Visible());
  EXPECT_TRUE(dlg->Label4->Visible());
  EXPECT_GT(dlg->Height(), flatHeight);
  EXPECT_GE(dlg->ClientHeight(), dlg->dbcTreeFindRange->Top() + dlg->dbcTreeFindRange->Height());

  Data->Close();
  dlg = Open();
  EXPECT_FALSE(dlg->dbcTreeFindRange->Visible()) << "a closed table";
}

}  // namespace
