// The data grid's answers to window and framework messages: the wheel with an open list or an
// open filter editor, the focus leaving with a sort pending, a size that comes while updates
// are locked, the vertical bar's scroll codes, cancelled modes, the automatic drag held back
// around a press, the keys the dialog leaves to the grid, removal notices, and a font change.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/grid/lists/popup_list_box.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/ui/edit.h"
#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// A table whose records say nothing of their numbers.
class TUnnumberedRecordsDataSet : public db::TMemoryDataSet {
 public:
  explicit TUnnumberedRecordsDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  bool IsSequenced() const override { return false; }
};

// Counts what the messages set off, and stands in for the parts that come later: a title
// filter editor, a failing sort and a failing press.
class TMessagesGridVd : public TCustomDBGridVd {
  RTL_CLASS(TMessagesGridVd, TCustomDBGridVd)
 public:
  explicit TMessagesGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void SortMarkingChanged() override {
    ++Sorts;
    if (SortThrows) throw rtl::Exception(u"no sorting");
  }
  void RecalcRowLayout() override {
    ++RowLayouts;
    TCustomDBGridVd::RecalcRowLayout();
  }
  void LayoutChanged() override {
    if (LayoutLock() == 0 && UpdateLock() == 0) ++Layouts;
    TCustomDBGridVd::LayoutChanged();
  }
  void InternalLayout() override {
    if (LayoutThrows) throw rtl::Exception(u"no layout");
    TCustomDBGridVd::InternalLayout();
  }
  void HandleCmFontChanged() override {
    ++FontChanges;
    TCustomDBGridVd::HandleCmFontChanged();
  }
  void UpdateAllDataRowHeights() override {
    ++RowHeightUpdates;
    TCustomDBGridVd::UpdateAllDataRowHeights();
  }
  bool FilterEditMode() override { return FilterEditor != nullptr; }
  ui::TWinControl* TitleFilterEditor() override { return FilterEditor; }
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override {
    PressAutoDrag = PressState().AutoDrag;
    PressDragMode = DragMode();
    if (PressThrows) throw rtl::Exception(u"no press");
    TCustomDBGridVd::MouseDown(Button, Shift, X, Y);
  }

  int Sorts = 0;
  bool SortThrows = false;
  int RowLayouts = 0;
  int Layouts = 0;
  bool LayoutThrows = false;
  int FontChanges = 0;
  int RowHeightUpdates = 0;
  ui::TWinControl* FilterEditor = nullptr;
  bool PressThrows = false;
  bool PressAutoDrag = false;
  ui::TDragMode PressDragMode = ui::dmManual;
};

// A grid on a shown form over 30 records: "id" numbers them from 0, "s" is a text with a pick
// list of 30 entries.
class DBGridMessages : public TStdTest {
 protected:
  void Build(bool Numbered = true) {
    DataSet.reset(Numbered ? rtl::Create<db::TMemoryDataSet>(nullptr)
                           : rtl::Create<TUnnumberedRecordsDataSet>(nullptr));
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
    for (int r = 0; r < 30; ++r) DataSet->AddRecordData({rtl::Variant(r), rtl::Variant(u"v")});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    Grid = Make<TMessagesGridVd>(0, 0, 300, 150);
    Grid->Columns()->Add()->SetFieldName(u"id");
    TColumnVd* text = Grid->Columns()->Add();
    text->SetFieldName(u"s");
    for (int i = 0; i < 30; ++i) text->PickList()->Add(rtl::Utf8ToString("item " + std::to_string(i)));
    text->SetDropDownRows(5);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
  }
  ~DBGridMessages() override { rtl::Free(Grid); }

  [[nodiscard]] int Current() const { return static_cast<int>(DataSet->FieldByName(u"id")->AsInteger()); }
  void GoTo(int Record) {
    DataSet->First();
    DataSet->MoveBy(Record);
  }
  [[nodiscard]] TDBAxisGridInplaceEdit* Editor() const { return Grid->AxisInplaceEditor(); }
  // The editor on the text column with its pick list open.
  void OpenList() {
    Grid->SetFocus();
    Grid->SetSelectedIndex(1);
    Grid->SetEditorMode(true);
    ASSERT_NE(Editor(), nullptr);
    Editor()->SetFocus();
    H.Pump();
    Editor()->DropDown();
    H.Pump();
    ASSERT_TRUE(Editor()->ListVisible());
  }
  win::LRESULT Wheel(int Delta) {
    return Grid->Perform(win::CM_MOUSEWHEEL, ui::PackWheel({}, Delta), win::PointToLParam(gfx::TPoint{20, 40}));
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  rtl::Owned<db::TMemoryDataSet> DataSet;
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TMessagesGridVd* Grid = nullptr;
};

// --- The wheel.

TEST_F(DBGridMessages, AWheelTurnWithAnOpenListScrollsOnlyTheList) {
  Build();
  GoTo(3);
  OpenList();
  const rtl::Integer top = Grid->TopRow();
  const rtl::Integer listTop = Editor()->PickList()->ListGrid()->GetTopIndex();
  H.Wheel(Grid->Handle(), -120);
  EXPECT_EQ(Current(), 3) << "the record stays";
  EXPECT_EQ(Grid->TopRow(), top);
  EXPECT_TRUE(Editor()->ListVisible());
  EXPECT_GT(Editor()->PickList()->ListGrid()->GetTopIndex(), listTop) << "the list scrolled";
  EXPECT_EQ(Wheel(-120), 1) << "the list answered";
  EXPECT_EQ(Current(), 3);

  // Closed, the same turn moves the record, as many rows as the wheel-lines metric answers.
  Editor()->CloseUp(false);
  H.Wheel(Grid->Handle(), -120);
  EXPECT_EQ(Current(), 3 + TCustomGridVd::WheelLines());
  H.Wheel(Grid->Handle(), 120);
  EXPECT_EQ(Current(), 3);
}

// The filter editor does not take the wheel and hands it back to the grid, its parent: the
// grid moves the record once, and the turn never goes round again, also after a handler of
// the editor failed.
TEST_F(DBGridMessages, AWheelTurnReachesAnOpenFilterEditorOnceAndComesBackOnce) {
  Build();
  GoTo(3);
  auto* filterEditor = Make<TBox>(0, 0, 40, 20, Grid);
  int heard = 0;
  filterEditor->SetOnMouseWheel([&](rtl::TObject*, ui::TShiftState, int, gfx::TPoint, bool&) { ++heard; });
  Grid->FilterEditor = filterEditor;
  const int lines = TCustomGridVd::WheelLines();
  Wheel(-120);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Current(), 3 + lines) << "moved once, by the grid";
  Wheel(-120);
  EXPECT_EQ(heard, 2) << "the guard is down again";
  EXPECT_EQ(Current(), 3 + 2 * lines);

  // A handler that fails leaves the guard down too.
  filterEditor->SetOnMouseWheel([&](rtl::TObject*, ui::TShiftState, int, gfx::TPoint, bool&) {
    ++heard;
    throw rtl::Exception(u"wheel");
  });
  EXPECT_THROW(Wheel(-120), rtl::Exception);
  EXPECT_EQ(heard, 3);
  filterEditor->SetOnMouseWheel({});
  Wheel(-120);
  EXPECT_EQ(Current(), 3 + 3 * lines) << "the editor's turn went back to the grid";
  Grid->FilterEditor = nullptr;
}

// --- Focus.

TEST_F(DBGridMessages, LosingTheFocusAppliesAPendingSortOnce) {
  Build();
  auto* other = Make<ui::TEdit>(310, 0, 60, 20);
  Grid->SetFocus();
  Grid->PressState().SortMarking = true;
  other->SetFocus();
  EXPECT_EQ(Grid->Sorts, 1);
  EXPECT_FALSE(Grid->PressState().SortMarking);
  Grid->SetFocus();
  other->SetFocus();
  EXPECT_EQ(Grid->Sorts, 1) << "nothing pending, nothing sorted";

  // Into the grid's own cell editor the marking goes on.
  Grid->SetFocus();
  Grid->SetSelectedIndex(1);
  Grid->SetEditorMode(true);
  ASSERT_NE(Editor(), nullptr);
  Grid->PressState().SortMarking = true;
  Editor()->SetFocus();
  EXPECT_EQ(Grid->Sorts, 1);
  EXPECT_TRUE(Grid->PressState().SortMarking);
  Grid->HideEditor();
  Grid->SetFocus();
  ASSERT_TRUE(Grid->Focused());
  other->SetFocus();
  EXPECT_EQ(Grid->Sorts, 2);
}

// The focus is gone even when the sort fails: the grid no longer shows its selection as
// active, and the marking has ended.
TEST_F(DBGridMessages, AFailingSortStillLetsTheFocusGo) {
  Build();
  auto* other = Make<ui::TEdit>(310, 0, 60, 20);
  std::vector<rtl::String> shown;
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { shown.push_back(E.Message()); });
  Grid->SetFocus();
  ASSERT_TRUE(Grid->SelectionActive());
  Grid->PressState().SortMarking = true;
  Grid->SortThrows = true;
  other->SetFocus();
  EXPECT_EQ(shown, std::vector<rtl::String>{u"no sorting"});
  EXPECT_EQ(Grid->Sorts, 1);
  EXPECT_FALSE(Grid->PressState().SortMarking);
  EXPECT_FALSE(Grid->SelectionActive());
  EXPECT_TRUE(other->Focused());
}

// In the search editor mode the keyboard belongs to the search panel: the grid hands the focus
// on to the panel's find editor while the panel shows, and keeps it otherwise.
TEST_F(DBGridMessages, InTheSearchEditorModeTheFocusGoesToTheShownSearchPanel) {
  Build();
  auto* other = Make<ui::TEdit>(310, 0, 60, 20);
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  TSearchPanelTextEditVd* finder = Grid->SearchPanelControl()->FindEditor();
  panel->SetEnabled(true);
  ASSERT_TRUE(Grid->SearchPanelControl()->Visible());

  Grid->SetSearchEditorMode(true);
  other->SetFocus();
  ASSERT_TRUE(Grid->SearchEditorMode());
  Grid->SetFocus();
  EXPECT_TRUE(finder->Focused());
  EXPECT_FALSE(Grid->Focused());

  // Outside the mode the grid takes the focus itself.
  Grid->SetSearchEditorMode(false);
  other->SetFocus();
  Grid->SetFocus();
  EXPECT_TRUE(Grid->Focused());

  // A panel placed outside the grid shows no window in it: the grid keeps the focus.
  panel->SetLocation(splExternal);
  Grid->SetSearchEditorMode(true);
  ASSERT_FALSE(Grid->SearchPanelControl()->Visible());
  other->SetFocus();
  Grid->SetFocus();
  EXPECT_TRUE(Grid->Focused());
  EXPECT_FALSE(finder->Focused());
}

// --- Size.

TEST_F(DBGridMessages, ASizeDuringAnUpdateLockIsAppliedOnceWhenTheLockEnds) {
  Build();
  const rtl::Integer buffered = Grid->DataLink()->RecordCount();
  Grid->RowLayouts = 0;
  Grid->BeginUpdate();
  Grid->BeginUpdate();
  Grid->SetBounds(0, 0, 300, 260);
  Grid->SetBounds(0, 0, 300, 300);
  Grid->EndUpdate();
  EXPECT_EQ(Grid->RowLayouts, 0) << "held back";
  Grid->EndUpdate();
  EXPECT_EQ(Grid->RowLayouts, 1);
  EXPECT_GT(Grid->DataLink()->RecordCount(), buffered);
  Grid->BeginUpdate();
  Grid->EndUpdate();
  EXPECT_EQ(Grid->RowLayouts, 1) << "applied once only";

  // Fitted columns lay the grid out once instead.
  Grid->SetAutoFitColWidths(true);
  Grid->Layouts = 0;
  // Wider: the columns fitted to the old width bring no scroll bar that would lay them out
  // again.
  Grid->BeginUpdate();
  Grid->SetBounds(0, 0, 320, 300);
  Grid->SetBounds(0, 0, 330, 300);
  EXPECT_EQ(Grid->Layouts, 0);
  Grid->EndUpdate();
  EXPECT_EQ(Grid->Layouts, 1);
}

// --- The vertical scroll bar.

TEST_F(DBGridMessages, ScrollCodesMoveTheRecordAsTheirTableSays) {
  struct Case {
    const char* Name;
    win::WORD Code;
    int Pos;
    bool Numbered, Tracking;
    int Start;
    // Where the record goes: At plus Pages pages of visible rows.
    int At, Pages;
  };
  const Case cases[] = {
      {"line up leaves the buffer upwards", win::SB_LINEUP, 0, true, true, 29, 29, -1},
      {"line down leaves it downwards", win::SB_LINEDOWN, 0, true, true, 0, 0, 1},
      {"page up", win::SB_PAGEUP, 0, true, true, 20, 20, -1},
      {"page down", win::SB_PAGEDOWN, 0, true, true, 10, 10, 1},
      // Numbered, the thumb's travel spreads the records from its start to its end (the
      // range counts the records, so the thumb is the visible share of them).
      {"thumb at the travel's start: the first", win::SB_THUMBPOSITION, 1, true, true, 20, 0, 0},
      {"thumb at the travel's end: the last", win::SB_THUMBPOSITION, 30, true, true, 10, 29, 0},
      {"unnumbered thumb 0: the first", win::SB_THUMBPOSITION, 0, false, true, 10, 0, 0},
      {"unnumbered thumb 1: a page up", win::SB_THUMBPOSITION, 1, false, true, 10, 10, -1},
      {"unnumbered thumb 2: nothing", win::SB_THUMBPOSITION, 2, false, true, 10, 10, 0},
      {"unnumbered thumb 3: a page down", win::SB_THUMBPOSITION, 3, false, true, 10, 10, 1},
      {"unnumbered thumb 4: the last", win::SB_THUMBPOSITION, 4, false, true, 10, 29, 0},
      {"tracking follows the thumb to the start", win::SB_THUMBTRACK, 1, true, true, 10, 0, 0},
      {"tracking follows the thumb to the end", win::SB_THUMBTRACK, 30, true, true, 10, 29, 0},
      {"no tracking, no move", win::SB_THUMBTRACK, 1, true, false, 10, 10, 0},
      {"top", win::SB_TOP, 0, true, true, 10, 0, 0},
      {"bottom", win::SB_BOTTOM, 0, true, true, 10, 29, 0},
      {"end of a scroll", win::SB_ENDSCROLL, 0, true, true, 10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(c.Numbered);
    const int page = static_cast<int>(Grid->VisibleRowCount());
    ASSERT_GT(page, 2);
    ASSERT_EQ(Grid->DataLink()->RecordCount(), page) << "the buffer holds the visible rows";
    Grid->VertScrollBar()->SetTracking(c.Tracking);
    GoTo(c.Start);
    Grid->VertScrollBarScroll(c.Code, c.Pos);
    EXPECT_EQ(Current(), c.At + c.Pages * page);
    rtl::Free(std::exchange(Grid, nullptr));
    DataSet.reset();
  }
}

// --- Cancelled modes.

TEST_F(DBGridMessages, CancelModeReturnsEveryStateToNormalAndLetsTheMouseGo) {
  Build();
  auto* other = Make<ui::TEdit>(310, 0, 60, 20);
  for (const win::UINT message : {win::WM_CANCELMODE, win::CM_CANCELMODE}) {
    SCOPED_TRACE(message);
    Grid->PressState().State = dgsRowSelecting;
    Grid->SetTracking(true);
    Grid->PressState().PressedCol = 2;
    Grid->SetMouseCapture(true);
    Grid->ResetTimer(60);
    ASSERT_TRUE(Grid->MouseCapture());
    // CM_CANCELMODE comes from the control that takes the mouse.
    Grid->Perform(message, 0, message == win::CM_CANCELMODE ? reinterpret_cast<win::LPARAM>(other) : 0);
    EXPECT_EQ(Grid->PressState().State, dgsNormal);
    EXPECT_FALSE(Grid->Tracking());
    EXPECT_EQ(Grid->PressState().PressedCol, -1);
    EXPECT_FALSE(Grid->MouseCapture());
    EXPECT_EQ(win::GetCapture(), win::HWND{0});
    EXPECT_FALSE(Grid->TimerActive());
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
  }
}

// --- The window procedure.

TEST_F(DBGridMessages, TheAutomaticDragComesBackAlsoWhenThePressFails) {
  Build();
  Grid->SetDragMode(ui::dmAutomatic);
  for (const bool fails : {false, true}) {
    Grid->PressThrows = fails;
    const win::LPARAM at = win::PointToLParam(gfx::TPoint{20, 40});
    if (fails) {
      EXPECT_THROW(Grid->Perform(win::WM_LBUTTONDOWN, win::MK_LBUTTON, at), rtl::Exception);
    } else {
      Grid->Perform(win::WM_LBUTTONDOWN, win::MK_LBUTTON, at);
      Grid->Perform(win::WM_LBUTTONUP, 0, at);
    }
    EXPECT_TRUE(Grid->PressAutoDrag) << "the press knows";
    EXPECT_EQ(Grid->PressDragMode, ui::dmManual) << "and the framework starts no drag";
    EXPECT_FALSE(Grid->PressState().AutoDrag);
    EXPECT_EQ(Grid->DragMode(), ui::dmAutomatic);
    EXPECT_FALSE(Grid->Dragging());
  }
  // A grid that drags by hand dispatches its presses as they come.
  Grid->SetDragMode(ui::dmManual);
  Grid->PressThrows = false;
  Grid->Perform(win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(gfx::TPoint{20, 40}));
  EXPECT_FALSE(Grid->PressAutoDrag);
}

// --- Keys, commands and removal notices.

TEST_F(DBGridMessages, TypedCharactersComeToTheGridWhenItPrefersIncrementalSearch) {
  Build();
  struct Case {
    bool RowSelect, PreferIncSearch, Chars;
  };
  const Case cases[] = {{true, false, false}, {true, true, true}, {false, true, true}};
  for (const Case& c : cases) {
    TDBGridOptions options = Grid->Options();
    if (c.RowSelect) {
      options.Include(dgRowSelect);
    } else {
      options.Exclude(dgRowSelect);
      options.Exclude(dgEditing);
    }
    Grid->SetOptions(options);
    TDBGridVdOptions optionsVd = Grid->OptionsVd();
    if (c.PreferIncSearch) {
      optionsVd.Include(dghPreferIncSearch);
    } else {
      optionsVd.Exclude(dghPreferIncSearch);
    }
    Grid->SetOptionsVd(optionsVd);
    const win::LRESULT code = Grid->Perform(win::WM_GETDLGCODE, 0, 0);
    EXPECT_EQ((code & win::DLGC_WANTCHARS) != 0, c.Chars) << c.RowSelect << c.PreferIncSearch;
    EXPECT_NE(code & win::DLGC_WANTARROWS, 0);
  }
}

// A child's command comes back to it once, as the framework reflects it.
TEST_F(DBGridMessages, AChildsChangeNoticeIsReflectedOnce) {
  Build();
  auto* child = Make<ui::TEdit>(0, 0, 40, 20, Grid);
  int reflected = 0;
  const win::TWndMethod old = child->WindowProc();
  child->SetWindowProc([&, old](ui::TMessage& Message) {
    if (Message.Msg == win::CN_COMMAND) ++reflected;
    old(Message);
  });
  Grid->Perform(win::WM_COMMAND, win::MAKEWPARAM(1, win::EN_CHANGE), static_cast<win::LPARAM>(child->Handle()));
  EXPECT_EQ(reflected, 1);
  child->SetWindowProc(old);
}

TEST_F(DBGridMessages, RemovedTitleImagesAndIndicatorMenuAreForgotten) {
  Build();
  auto* images = rtl::Create<gfx::TImageList>(Owner);
  auto* menu = rtl::Create<ui::TPopupMenu>(Owner);
  Grid->SetTitleImages(images);
  Grid->IndicatorTitle()->SetDropdownMenu(menu);
  ASSERT_EQ(Grid->TitleImages(), images);
  ASSERT_EQ(Grid->IndicatorTitle()->DropdownMenu(), menu);
  rtl::Free(images);
  rtl::Free(menu);
  EXPECT_EQ(Grid->TitleImages(), nullptr);
  EXPECT_EQ(Grid->IndicatorTitle()->DropdownMenu(), nullptr);
}

// --- The font.

TEST_F(DBGridMessages, AFontChangeMeasuresTheRowsOnceAndAlsoWhenALayoutFails) {
  Build();
  Grid->FontChanges = 0;
  Grid->Font()->SetSize(Grid->Font()->Size() + 4);
  EXPECT_EQ(Grid->FontChanges, 1) << "one answer to one change";
  EXPECT_EQ(Grid->StdDefaultRowHeight(), Grid->CalcStdDefaultRowHeight());

  Grid->RowHeightUpdates = 0;
  Grid->LayoutThrows = true;
  EXPECT_THROW(Grid->Font()->SetSize(Grid->Font()->Size() + 6), rtl::Exception);
  Grid->LayoutThrows = false;
  EXPECT_EQ(Grid->RowHeightUpdates, 1);
  EXPECT_EQ(Grid->StdDefaultRowHeight(), Grid->CalcStdDefaultRowHeight()) << "measured from the new font";
  EXPECT_EQ(Grid->LayoutLock(), 0);
  EXPECT_EQ(Grid->UpdateLock(), 0);
}

// --- The look.

TEST_F(DBGridMessages, AFlatLookMeasuresTheRowsAgain) {
  Build();
  const rtl::Integer raised = Grid->StdDefaultRowHeight();
  Grid->RowHeightUpdates = 0;
  Grid->SetFlat(true);
  EXPECT_EQ(Grid->Interlinear(), 2);
  EXPECT_NE(Grid->StdDefaultRowHeight(), raised);
  EXPECT_EQ(Grid->StdDefaultRowHeight(), Grid->CalcStdDefaultRowHeight());
  EXPECT_GE(Grid->RowHeightUpdates, 1);
  Grid->SetFlat(false);
  EXPECT_EQ(Grid->StdDefaultRowHeight(), raised);
}

TEST_F(DBGridMessages, GridLinesFollowTheirOptionsOrTheBoundaries) {
  Build();
  struct Case {
    bool RowLines, ColLines, Boundaries;
    bool Horizontal, Vertical;
  };
  const Case cases[] = {{true, true, false, true, true},
                        {false, true, false, false, true},
                        {true, false, false, true, false},
                        {false, false, false, false, false},
                        {false, false, true, true, true}};
  for (const Case& c : cases) {
    TDBGridOptions options = Grid->Options();
    if (c.RowLines) {
      options.Include(dgRowLines);
    } else {
      options.Exclude(dgRowLines);
    }
    if (c.ColLines) {
      options.Include(dgColLines);
    } else {
      options.Exclude(dgColLines);
    }
    Grid->SetOptions(options);
    Grid->GridLineParams()->SetGridBoundaries(c.Boundaries);
    EXPECT_EQ(Grid->IsGridLinesDrawn(true), c.Horizontal) << c.RowLines << c.ColLines << c.Boundaries;
    EXPECT_EQ(Grid->IsGridLinesDrawn(false), c.Vertical) << c.RowLines << c.ColLines << c.Boundaries;
  }
}

}  // namespace
}  // namespace vd_test
