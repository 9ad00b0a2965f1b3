// What the axis grid's in-place editor takes from the current cell: its edit style from
// the bar's button style, type and field, and its look, text, mask, limit and read-only
// state after the cell-parameter hooks.

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "components/base/text_drawing.h"
#include "platform/rtl/format_settings.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "platform/ui/clipbrd.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"

using rtl::String;
using namespace vd;
using vd_test::AxisGridEditorGates;
using vd_test::THookedAxisBarVd;

namespace {

using AxisInplaceEdit = AxisGridEditorGates;

// Checks one table in two ways: EditButtonStyleForBarVd works the style out from the bar alone,
// then the live editor over the same bar must report the same style. A change to the rules has to
// keep both in step.
TEST_F(AxisInplaceEdit, TheEditStyleFollowsButtonStyleBarTypeAndField) {
  // t Time, d Date, s String, i Integer.
  rtl::Owned<db::TMemoryDataSet> cells{rtl::Create<db::TMemoryDataSet>(nullptr)};
  cells->FieldDefs()->Add(u"t", db::ftTime);
  cells->FieldDefs()->Add(u"d", db::ftDate);
  cells->FieldDefs()->Add(u"s", db::ftString, 10);
  cells->FieldDefs()->Add(u"i", db::ftInteger);
  // The time and date cells are null, so a calendar style in the table comes from the field's type
  // and not from a value in the cell.
  cells->AddRecordData({rtl::Variant::Null(), rtl::Variant::Null(), rtl::Variant(String(u"x")), rtl::Variant(1)});
  cells->Open();
  rtl::Owned<db::TDataSource> cellSource{rtl::Create<db::TDataSource>(nullptr)};
  cellSource->SetDataSet(cells.get());
  rtl::Owned<db::TDataSource> listSource{rtl::Create<db::TDataSource>(nullptr)};
  listSource->SetDataSet(Customers.DataSet.get());
  Grid->SetDataSource(cellSource.get());

  // What the bar is given besides its field. KeyPicks builds on Picks: it fills the same pick list
  // and then adds a key list to it.
  enum Kind { Plain, Picks, KeyPicks, Lookup, DataList, FormClass };
  struct Case {
    TCellButtonStyleVd Buttons;
    const char16_t* Field;
    Kind Of;
    bool ReadOnly;
    TEditStyle Style;
  };
  // Read-only matters differently by button style: a read-only pick list under cbsAuto falls back
  // to esSimple, while under cbsDropDown it keeps a button as esDropDown and loses only the list.
  // A time field is plain under cbsAuto but gets a calendar under cbsAltDropDown.
  const std::vector<Case> cases{
      {cbsAuto, u"s", Plain, false, esSimple},
      {cbsAuto, u"s", Picks, false, esPickList},
      {cbsAuto, u"s", Picks, true, esSimple},
      {cbsAuto, u"s", KeyPicks, false, esPickList},
      {cbsAuto, u"i", Lookup, false, esLookupDataList},
      {cbsAuto, u"s", DataList, false, esDataList},
      {cbsAuto, u"d", Plain, false, esDateCalendar},
      {cbsAuto, u"d", Plain, true, esSimple},
      {cbsAuto, u"t", Plain, false, esSimple},
      {cbsAuto, u"s", FormClass, false, esDropDown},
      {cbsEllipsis, u"s", Picks, false, esEllipsis},
      {cbsNone, u"s", Picks, false, esSimple},
      {cbsUpDown, u"i", Plain, false, esUpDown},
      {cbsAltUpDown, u"i", Plain, false, esAltUpDown},
      {cbsDropDown, u"s", Plain, false, esDropDown},
      {cbsDropDown, u"s", Picks, false, esPickList},
      {cbsDropDown, u"s", Picks, true, esDropDown},
      {cbsDropDown, u"i", Lookup, false, esLookupDataList},
      {cbsDropDown, u"s", DataList, false, esDataList},
      {cbsAltDropDown, u"t", Plain, false, esAltCalendar},
      {cbsAltDropDown, u"d", Plain, true, esAltCalendar},
      {cbsAltDropDown, u"s", Plain, false, esAltDropDown},
      {cbsAltDropDown, u"s", Picks, false, esAltPickList},
      {cbsAltDropDown, u"i", Lookup, false, esAltLookupDataList},
      {cbsAltDropDown, u"s", DataList, false, esAltDataList},
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    // A fresh bar for each row keeps the pick list, lookup or list source of one row from deciding
    // the style of the next.
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = Grid->Add(c.Field);
    bar->SetButtonStyle(c.Buttons);
    bar->SetReadOnly(c.ReadOnly);
    if (c.Of == Picks || c.Of == KeyPicks) SetLines(bar->PickList(), {u"x", u"y"});
    if (c.Of == KeyPicks) SetLines(bar->KeyList(), {u"1", u"2"});
    if (c.Of == Lookup) LookUpCustomers(bar);
    if (c.Of == DataList) bar->DropDownBox()->SetListSource(listSource.get());
    if (c.Of == FormClass) bar->DropDownFormParams()->SetDropDownFormClassName(u"TPickForm");
    EXPECT_EQ(EditButtonStyleForBarVd(bar), c.Style) << "case " << n;
    Edit(bar);
    // Fatal on purpose, since the next line dereferences the editor.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->EditStyle(), c.Style) << "the editor over case " << n;
  }
  // The grid goes back to the fixture's source while cellSource and cells still exist; both are
  // locals that are freed when the test returns.
  Grid->SetDataSource(Source.get());
}

TEST_F(AxisInplaceEdit, TheEditorTakesTheCellsLookAndTextAfterTheHooks) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  s->Font()->SetSize(17);
  s->SetColor(gfx::clYellow);
  Edit(s);
  EXPECT_EQ(Editor()->Font()->Size(), 17);
  EXPECT_EQ(Editor()->Color(), gfx::clYellow);
  EXPECT_EQ(Editor()->Text(), u"abc");
  EXPECT_EQ(Editor()->MaxLength(), 20) << "the field's size";
  // The mask has three letter places and the text has three letters, so "abc" must read the same
  // with the mask as without it.
  s->SetEditMask(u"aaa;0;_");
  Grid->InvalidateEditor();
  EXPECT_EQ(String(Editor()->EditMask()), u"aaa;0;_");
  EXPECT_EQ(Editor()->Text(), u"abc");

  // The mask goes before the hook comes, because the six letters of "hooked" would not fit its
  // three places.
  s->SetEditMask(u"");
  // The hook is called for painting as well as for editing, with EditMode telling which. The early
  // return confines the new colour, text and image to the editor's parameters.
  s->Hook = [](bool EditMode, TAxisColCellParamsVd* P) {
    if (!EditMode) return;
    P->SetBackground(gfx::clAqua);
    P->SetText(u"hooked");
    P->SetImageIndex(4);
  };
  // Assigning Hook is a plain store that tells the grid nothing, so the editor has to be made to
  // read the cell again.
  Grid->InvalidateEditor();
  EXPECT_EQ(Editor()->Color(), gfx::clAqua);
  EXPECT_EQ(Editor()->Text(), u"hooked");
  EXPECT_EQ(Editor()->ImageIndex(), 4);
  EXPECT_EQ(Editor()->FixedDownButton(), -1);
}

TEST_F(AxisInplaceEdit, TheHooksHaveTheLastWordOnReadOnly) {
  struct Case {
    const char* Why;
    bool BarReadOnly;
    bool GridReadOnly;
    int HookSets;  // -1 leaves it, else the value
    bool ReadOnly;
  };
  // The read-only state starts from the bar and the grid, and the hook may overrule it in either
  // direction. The last row must stay last: the typing after the loop relies on the grid being
  // read-only and the cell writable.
  for (const Case& c : {Case{"a writable bar, hook unchanged", false, false, -1, false},
                        Case{"a read-only bar, hook unchanged", true, false, -1, true},
                        Case{"a hook makes a writable bar read-only", false, false, 1, true},
                        Case{"a hook makes a cell of a read-only grid writable", false, true, 0, false}}) {
    Data->Cancel();
    Grid->SetReadOnly(c.GridReadOnly);
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* s = Grid->Add(u"s");
    s->SetReadOnly(c.BarReadOnly);
    // Copied so that the hook holds the value itself. The last bar keeps its hook after the loop,
    // when the Case it came from is gone.
    const int sets = c.HookSets;
    s->Hook = [sets](bool EditMode, TAxisColCellParamsVd* P) {
      if (EditMode && sets >= 0) P->SetReadOnly(sets == 1);
    };
    Edit(s);
    // ReadOnlyStored is true in all four rows, whether the cell is writable or not; the outcome of
    // the hook shows in ReadOnly and in CanEditAcceptKey, which must be its opposite.
    EXPECT_TRUE(Editor()->ReadOnlyStored()) << c.Why;
    EXPECT_EQ(Editor()->ReadOnly(), c.ReadOnly) << c.Why;
    EXPECT_EQ(Grid->CanEditAcceptKey(u'x'), !c.ReadOnly) << c.Why;
  }
  // The one writable cell of the read-only grid takes typing into the record.
  Editor()->SetFocus();
  // Pumped once so the focus change is done before the key is sent, and again after typing so the
  // key is handled before the record's state is read.
  H.Pump();
  H.Type(u"x");
  H.Pump();
  EXPECT_EQ(Data->State(), db::dsEdit);
  EXPECT_EQ(Grid->DataLink()->IsModified(), true);
  Grid->SetReadOnly(false);
}

}  // namespace

namespace {

// The expected rectangles are left, top, right, bottom in the editor's own coordinates, written
// relative to its width and height so that they hold for any column width.
TEST_F(AxisInplaceEdit, TheInnerEditLiesInsideTheFrameClearOfTheImage) {
  THookedAxisBarVd* s = Grid->Add(u"s");
  // Tall enough to leave room around the text, so the plain frame margins show here; the tight
  // cell at the end of the test gets different ones.
  Grid->SetDefaultRowHeight(30);
  Edit(s);
  const int w = Editor()->Width();
  const int h = Editor()->Height();
  EXPECT_EQ(Editor()->CalcCoreControlRect(), (gfx::TRect{3, 2, w - 2, h})) << "raised frame";
  Grid->SetFlat(true);
  Grid->InvalidateEditor();
  EXPECT_EQ(Editor()->CalcCoreControlRect(), (gfx::TRect{3, 1, w - 2, h - 1})) << "flat";
  // CalcCoreControlRect only computes; this checks that the inner edit was really moved there.
  EXPECT_EQ(Editor()->EditCoreControl()->BoundsRect(), Editor()->CalcCoreControlRect());

  rtl::Owned<gfx::TImageList> images{rtl::Create<gfx::TImageList>(nullptr)};
  images->SetWidth(16);
  s->SetImageList(images.get());
  s->SetShowImageAndText(true);
  // The image is 16 wide and the gap 5, which makes 21, so the left edge moves from 3 to 24 while
  // the right edge stays.
  EXPECT_EQ(Editor()->CalcCoreControlRect(), (gfx::TRect{3 + 21, 1, w - 2, h - 1})) << "the image and 5 pixels";
  Editor()->SetBiDiMode(ui::bdRightToLeft);
  // Mirrored, the left edge returns to 3 and the right edge gives up the 21 pixels instead.
  EXPECT_EQ(Editor()->CalcCoreControlRect(), (gfx::TRect{3, 1, w - 2 - 21, h - 1})) << "right to left";
  Editor()->SetBiDiMode(ui::bdLeftToRight);
  // Detached so that the remaining rectangles are measured without an image.
  s->SetImageList(nullptr);

  // A cell hardly taller than the text: the edit grows a pixel up, then one down.
  const int fh = GetFontTextHeightVd(Grid->Canvas(), Editor()->Font(), false);
  // With a height of fh the flat margins of 1 and 1 would leave fh - 2 for the text. One pixel up
  // and one down bring the edit back to the full fh.
  Editor()->SetBounds(Editor()->Left(), Editor()->Top(), w, fh);
  EXPECT_EQ(Editor()->CalcCoreControlRect(), (gfx::TRect{3, 0, w - 2, fh})) << "flat";
  // The raised frame starts at 2 and already ends at the bottom edge, so only the upward pixel can
  // be gained: from 1 to fh, one short of the text height.
  Grid->SetFlat(false);
  EXPECT_EQ(Editor()->CalcCoreControlRect(), (gfx::TRect{3, 1, w - 2, fh})) << "raised: up only, the bottom is the edge";
}

}  // namespace

namespace {

TEST_F(AxisInplaceEdit, TheImageComesFromTheNumberOrThePickListElseTheNotInListImage) {
  rtl::Owned<gfx::TImageList> images{rtl::Create<gfx::TImageList>(nullptr)};
  THookedAxisBarVd* i = Grid->Add(u"i");
  THookedAxisBarVd* s = Grid->Add(u"s");
  for (THookedAxisBarVd* bar : {i, s}) {
    // Images beside the text keep the cells editable.
    bar->SetShowImageAndText(true);
    // Three different numbers tell the sources apart: 3 is the cell's own image from the hook, 7
    // the image for a value not found, and anything else was derived from the value.
    bar->SetNotInKeyListIndex(7);
    bar->Hook = [](bool EditMode, TAxisColCellParamsVd* P) {
      if (EditMode) P->SetImageIndex(3);
    };
  }
  // Edit loads the cell afresh, which brings back the hook's image 3. A null Text keeps the loaded
  // text. UserTextChanged is called by hand to stand in for typing, as this is the step after
  // which the image is checked.
  auto imageAfterTyping = [&](THookedAxisBarVd* Bar, const char16_t* Text) {
    Edit(Bar);
    if (Text != nullptr) Editor()->SetText(Text);
    Editor()->UserTextChanged();
    return Editor()->ImageIndex();
  };
  EXPECT_EQ(imageAfterTyping(i, nullptr), 3) << "no image list: the cell's image stays";
  i->SetImageList(images.get());
  s->SetImageList(images.get());
  EXPECT_EQ(imageAfterTyping(i, nullptr), 5) << "a number picks its image";
  EXPECT_EQ(imageAfterTyping(s, nullptr), 3) << "a text without a pick list keeps the cell's image";
  // The index counts from 0, so "abc" in second place gives image 1.
  SetLines(s->PickList(), {u"x", u"abc"});
  EXPECT_EQ(imageAfterTyping(s, u"abc"), 1) << "the pick list's index of the text";
  EXPECT_EQ(imageAfterTyping(s, u"zz"), 7) << "a text not in the list";
  // Null leaves no number to use as an index, so the cell falls to the same image 7 as a text
  // missing from the list.
  Put(u"i", rtl::Variant::Null());
  EXPECT_EQ(imageAfterTyping(i, nullptr), 7) << "a number that is not there";
}

}  // namespace

namespace {

// A row tall enough for two lines makes a wrapping bar's editor multi-line.
class AxisInplaceEditLines : public AxisInplaceEdit {
 public:
  // Leaves the editor open and focused with the row already tall, so tests can press keys at once.
  // Wrap is only the starting state; the returned bar lets a test switch it later.
  THookedAxisBarVd* WrappedBar(bool Wrap) {
    THookedAxisBarVd* s = Grid->Add(u"s");
    s->SetWordWrap(Wrap);
    Grid->SetDefaultRowHeight(60);
    Edit(s);
    Editor()->SetFocus();
    H.Pump();
    return s;
  }
  // Asks the native edit which line holds the start of the selection, counting from 0. It is the
  // caret's line only when nothing is selected.
  int CaretLine() {
    TInplaceEditCoreControl* edit = Editor()->EditCoreControl();
    return static_cast<int>(win::SendMessage(edit->Handle(), win::EM_LINEFROMCHAR, edit->SelStart(), 0));
  }
};

// Windows fixes sideways scrolling when an edit control is created, so a change of wrapping needs
// a new window. ES_MULTILINE is there even without wrapping; ES_AUTOHSCROLL is what tells the two
// states apart.
TEST_F(AxisInplaceEditLines, AWordWrapChangeMakesTheEditsWindowAgainWithTheWrappingStyle) {
  THookedAxisBarVd* s = WrappedBar(false);
  TInplaceEditCoreControl* edit = Editor()->EditCoreControl();
  // Fetches the handle on every call, so it reads the new window once the old one has been
  // replaced. The control object behind edit stays the same throughout.
  const auto style = [&] { return win::GetWindowLong(edit->Handle(), win::GWL_STYLE); };
  EXPECT_FALSE(Editor()->WordWrap());
  EXPECT_NE(style() & win::ES_MULTILINE, 0);
  EXPECT_NE(style() & win::ES_AUTOVSCROLL, 0);
  EXPECT_NE(style() & win::ES_AUTOHSCROLL, 0) << "a single line scrolls sideways";
  const win::HWND before = edit->Handle();
  s->SetWordWrap(true);
  Grid->InvalidateEditor();
  H.Pump();
  EXPECT_TRUE(Editor()->WordWrap());
  EXPECT_NE(edit->Handle(), before) << "a new window";
  EXPECT_EQ(style() & win::ES_AUTOHSCROLL, 0) << "wrapped lines do not scroll sideways";
  EXPECT_EQ(Editor()->Text(), u"abc") << "the text survives the new window";
  s->SetWordWrap(false);
  Grid->InvalidateEditor();
  EXPECT_FALSE(Editor()->WordWrap());
  EXPECT_NE(style() & win::ES_AUTOHSCROLL, 0) << "and back";
}

TEST_F(AxisInplaceEditLines, CtrlEnterBreaksOnlyAWrappedLineAndIsTheButtonsInAnEllipsisCell) {
  THookedAxisBarVd* s = WrappedBar(false);
  int clicks = 0;
  Grid->SetOnEditButtonClick([&](rtl::TObject*) { ++clicks; });
  // The arguments are start and length, so this puts the caret after "abc" with nothing selected.
  Editor()->SetSel(3, 0);
  H.Press(win::VK_RETURN, win::headless::ksCtrl);
  EXPECT_EQ(Editor()->Text(), u"abc") << "no line break in a single-line cell";

  s->SetButtonStyle(cbsEllipsis);
  Grid->InvalidateEditor();
  ASSERT_EQ(Editor()->EditStyle(), esEllipsis);
  // Wrapping is turned on while the button is still there, so a missing line break below is due to
  // the button and not to a single-line cell.
  s->SetWordWrap(true);
  Grid->InvalidateEditor();
  Editor()->SetSel(3, 0);
  H.Press(win::VK_RETURN, win::headless::ksCtrl);
  EXPECT_EQ(clicks, 1) << "the grid's button click";
  EXPECT_EQ(Editor()->Text(), u"abc") << "the queued line feed went with the click";

  // The same wrapped cell without its button: the key now breaks the line, and the click count
  // stays at 1.
  s->SetButtonStyle(cbsNone);
  Grid->InvalidateEditor();
  Editor()->SetSel(3, 0);
  H.Press(win::VK_RETURN, win::headless::ksCtrl);
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(Editor()->Text().find(u'\n'), String::npos) << "a wrapped cell takes the line break";
}

TEST_F(AxisInplaceEditLines, UpAndDownMoveBetweenLinesUnlessTheEditorAlwaysShowsAndTheCaretIsAtTheEdge) {
  THookedAxisBarVd* s = WrappedBar(true);
  int gridKeys = 0;
  // Counts the keys that reach the grid, which is how a row tells a key handed on from one the
  // edit used itself.
  Grid->SetOnKeyDown([&](rtl::TObject*, rtl::Word&, ui::TShiftState) { ++gridKeys; });
  struct Case {
    const char* Why;
    bool AlwaysShow;
    int Start, Length;
    rtl::Word Key;
    int Line;  // the caret's line after the key; -1: the key went to the grid
  };
  // Lines: "aa" 0..2, "bb" 4..6, "cc" 8..10.
  for (const Case& c : {Case{"down inside", true, 4, 0, win::VK_DOWN, 2}, Case{"up inside", true, 4, 0, win::VK_UP, 0},
                        Case{"up on the first line", true, 1, 0, win::VK_UP, -1},
                        Case{"down on the last line", true, 9, 0, win::VK_DOWN, -1},
                        Case{"all selected", true, 0, 10, win::VK_DOWN, -1},
                        Case{"up on the first line, editor not always shown", false, 1, 0, win::VK_UP, 0},
                        Case{"all selected, editor not always shown: up from the caret at the end", false, 0, 10, win::VK_UP, 1}}) {
    TGridOptionsVd options = GetGridOptionsVd(Grid);
    if (c.AlwaysShow)
      options += TGridOptionsVd{goAlwaysShowEditorVd};
    else
      options -= TGridOptionsVd{goAlwaysShowEditorVd};
    SetGridOptionsVd(Grid, options);
    Edit(s);
    Editor()->SetFocus();
    Editor()->SetText(u"aa\r\nbb\r\ncc");
    Editor()->SetSel(c.Start, c.Length);
    H.Pump();
    // Reset after the setup, so only the key under test is counted.
    gridKeys = 0;
    H.Press(c.Key);
    if (c.Line < 0) {
      EXPECT_EQ(gridKeys, 1) << c.Why;
    } else {
      EXPECT_EQ(gridKeys, 0) << c.Why;
      EXPECT_EQ(CaretLine(), c.Line) << c.Why;
    }
  }
}

}  // namespace

namespace {

TEST_F(AxisInplaceEdit, APasteIsCutToTheLimitOrMatchedAgainstTheList) {
  struct Case {
    const char* Why;
    int Picks;  // 0 free text, 1 pick list, 2 key pick list
    bool Limit, ReadOnly;
    const char16_t* Before;
    int Start, Length;
    const char16_t* Clip;
    const char16_t* After;
    int Caret;
    rtl::Variant Key;
  };
  const rtl::Variant none = rtl::Variant::Null();
  // In the first row, two of six characters are replaced, four remain, and a limit of 8 leaves
  // room for "1234"; the caret ends at 2 + 4 = 6. In the fourth, "BAN" matches "banana" regardless
  // of case, and its second place in the list gives the key "2".
  const std::vector<Case> cases{
      {"the middle two of six replaced, cut to eight", 0, false, false, u"abcdef", 2, 2, u"12345", u"ab1234ef", 6, none},
      {"a text already past the limit takes nothing", 0, false, false, u"abcdefghij", 0, 0, u"xy", u"abcdefghij", 0,
       none},
      {"a cell that cannot be modified refuses", 0, false, true, u"abc", 3, 0, u"x", u"abc", -1, none},
      {"a pick list completes the text and gives the key", 2, true, false, u"", 0, 0, u"BAN", u"banana", -1,
       rtl::Variant(String(u"2"))},
      {"not in a limited list: dropped", 1, true, false, u"", 0, 0, u"cherry", u"", -1, none},
      {"not in an open list: taken as it is", 1, false, false, u"", 0, 0, u"cherry", u"cherry", -1, none},
  };
  for (const Case& c : cases) {
    Data->Cancel();
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* s = Grid->Add(u"s");
    s->SetReadOnly(c.ReadOnly);
    if (c.Picks > 0) SetLines(s->PickList(), {u"apple", u"banana"});
    if (c.Picks > 1) SetLines(s->KeyList(), {u"1", u"2"});
    s->SetLimitTextToListValues(c.Limit);
    Put(u"s", rtl::Variant(String(c.Before)));
    // In edit mode already: entering it would load the cell afresh, limit and all.
    Data->Edit();
    Edit(s);
    // Set after Edit, because loading the cell sets the limit from the field.
    Editor()->SetMaxLength(8);
    Editor()->SetSel(c.Start, c.Length);
    // Starts from no key, so a key found afterwards can only have come from the paste.
    Grid->SetEditKeyValue(none);
    ui::Clipboard()->SetAsText(c.Clip);
    win::SendMessage(Editor()->EditCoreControl()->Handle(), win::WM_PASTE, 0, 0);
    H.Pump();
    EXPECT_EQ(Editor()->Text(), c.After) << c.Why;
    // A Caret of -1 means the row does not check it.
    if (c.Caret >= 0) {
      EXPECT_EQ(Editor()->SelStart(), c.Caret) << c.Why;
    }
    // Wrapped in a String to compare the characters and not two pointers. Rows whose text stays as
    // it was skip the checks on the grid's edit text and modified flag.
    if (String(c.After) != c.Before) {
      EXPECT_EQ(Grid->EditText(), c.After) << c.Why;
      EXPECT_TRUE(Grid->DataLink()->IsModified()) << c.Why;
    }
    EXPECT_EQ(rtl::VarIsNull(Grid->EditKeyValue()), rtl::VarIsNull(c.Key)) << c.Why;
    if (!rtl::VarIsNull(c.Key)) {
      EXPECT_EQ(Grid->EditKeyValue().AsString(), c.Key.AsString()) << c.Why;
    }
  }
  Data->Cancel();
}

}  // namespace

namespace {

TEST_F(AxisInplaceEdit, DeleteClearsAListValueWholeAndAPartOnlyByTheBarsLeave) {
  struct Case {
    const char* Why;
    bool Lookup, NotInList;
    int Start, Length;
    const char16_t* After;
    bool KeyCleared;
  };
  // Positions count from 0: deleting two characters at 1 from "Apple" leaves "Ale". A Length of -1
  // selects the whole text, and a null After expects the text unchanged; the lookup rows use these
  // because their text comes from the customers' data.
  for (const Case& c : {Case{"all of a key pick-list text", false, false, 0, 5, u"", true},
                        Case{"a part of it", false, false, 1, 2, u"Apple", false},
                        Case{"a part of it with OnNotInList: the text, the key left to the bar's check", false, true, 1, 2, u"Ale",
                             false},
                        Case{"all of a lookup text", true, false, 0, -1, u"", true},
                        Case{"a part of a lookup text", true, false, 1, 1, nullptr, false}}) {
    Data->Cancel();
    Grid->AxisBars()->Clear();
    THookedAxisBarVd* bar = Grid->Add(c.Lookup ? u"i" : u"s");
    if (c.Lookup) {
      Put(u"i", rtl::Variant(2));
      LookUpCustomers(bar);
    } else {
      SetLines(bar->PickList(), {u"Apple", u"Banana"});
      // The record's "abc" is the key of "Apple", so the editor opens on "Apple" and not on the
      // stored value.
      SetLines(bar->KeyList(), {u"abc", u"x"});
    }
    // The handler does nothing; having one assigned is enough to let a part of the text be
    // deleted.
    if (c.NotInList) bar->SetOnNotInList([](rtl::TObject*, const String&, bool&) {});
    Edit(bar);
    Editor()->SetFocus();
    H.Pump();
    const String before = Editor()->Text();
    ASSERT_FALSE(before.empty()) << c.Why;
    // A key that is not null, so that clearing it can be told from never having had one.
    Grid->SetEditKeyValue(rtl::Variant(1));
    Editor()->SetSel(c.Start, c.Length < 0 ? static_cast<int>(before.size()) : c.Length);
    H.Press(win::VK_DELETE);
    EXPECT_EQ(Editor()->Text(), c.After != nullptr ? String(c.After) : before) << c.Why;
    EXPECT_EQ(rtl::VarIsNull(Grid->EditKeyValue()), c.KeyCleared) << c.Why;
    if (c.KeyCleared) {
      EXPECT_EQ(Grid->EditText(), Editor()->Text()) << c.Why;
    }
    // Clearing a lookup also has to put the record into edit state and mark it modified.
    if (c.Lookup && c.KeyCleared) {
      EXPECT_EQ(Data->State(), db::dsEdit) << c.Why;
      EXPECT_TRUE(Grid->DataLink()->IsModified()) << c.Why;
    }
  }
  Data->Cancel();
}

}  // namespace

namespace {

TEST_F(AxisInplaceEdit, ANumericCellTypesEitherSeparatorAsTheLocales) {
  THookedAxisBarVd* f = Grid->Add(u"f");
  THookedAxisBarVd* s = Grid->Add(u"s");
  // The separator is global to the program, so it is restored at the end. The checks in between
  // are non-fatal, which lets a failed one still reach that line; an ASSERT here would skip it.
  const rtl::Char saved = rtl::FormatSettings().DecimalSeparator;
  rtl::FormatSettings().DecimalSeparator = u',';
  Put(u"f", rtl::Variant(2));
  // With a comma as separator, both keys give "2," in the numeric cell, while the text cell keeps
  // the point as typed.
  for (auto [bar, typed, after] : {std::tuple{f, u".", u"2,"}, std::tuple{f, u",", u"2,"}, std::tuple{s, u".", u"abc."}}) {
    // Drops what the round before typed, so the second numeric row starts from "2" again and not
    // from "2,".
    Data->Cancel();
    Edit(bar);
    Editor()->SetFocus();
    H.Pump();
    Editor()->SetSel(static_cast<int>(Editor()->Text().size()), 0);
    H.Type(typed);
    EXPECT_EQ(Editor()->Text(), after) << (typed[0] == u'.' ? "typed a point" : "typed a comma");
  }
  Data->Cancel();
  rtl::FormatSettings().DecimalSeparator = saved;
}

}  // namespace
