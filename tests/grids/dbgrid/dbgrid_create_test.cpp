/*
 * Builds data grids in a headless window environment and checks what a new grid holds, what it
 * answers its grouping through the host interface, and what it leaves behind when it is freed or
 * its construction throws. Each test makes the environment first, so it outlasts the grids, tables
 * and forms made after it. Two descendants help: one opens up protected members and counts timer
 * ticks, the other breaks a chosen construction step. The default style and centre are shared
 * between tests and keep lists of grids to notify, so a test that swaps the default centre has to
 * put the old one back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/input/inplace_edit.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/image_list.h"
#include "platform/win/headless/headless.h"

namespace {

using namespace vd;

// The set as the bits of its members, as a stored form writes it.
template <class E>
unsigned Bits(const rtl::Set<E>& Set, int Count) {
  // Member number i becomes bit i: {gstRecordBookmarks, gstAll}, members 0 and 3, gives 0b1001.
  // Count must not exceed the width of unsigned, since a larger shift is undefined, and members
  // numbered Count or above are left out silently.
  unsigned bits = 0;
  for (int i = 0; i < Count; ++i) {
    if (Set.Contains(static_cast<E>(i))) bits |= 1u << i;
  }
  return bits;
}

// Counts the ticks that reach the grid and shows what only a descendant sees.
class TProbeGrid : public TCustomDBGridVd {
  RTL_CLASS(TProbeGrid, TCustomDBGridVd)
 public:
  explicit TProbeGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  TProbeGrid(rtl::TComponent* AOwner, rtl::Integer Dummy) : TCustomDBGridVd(AOwner, Dummy) {}
  void InplaceSearchTimerEvent(rtl::TObject* Sender) override {
    // Counted first and then passed on, so the grid's own handling of the tick still runs and its
    // effect can be checked as well.
    ++Ticks;
    TCustomDBGridVd::InplaceSearchTimerEvent(Sender);
  }
  using TCustomDBAxisGridVd::NoDesigntControler;
  using TCustomGridVd::DesignOptionsBoost;
  int Ticks = 0;
};

// OptionsVd is sampled by one member that is in and one that is out. The other two sets are
// compared whole, so any change to those defaults fails here.
TEST(DBGridCreate, AFreshGridHasTheDefaultOptionSets) {
  win::headless::THeadless h;
  TCustomDBGridVd* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  EXPECT_EQ(grid->Options(), DefaultDBGridOptions);
  EXPECT_TRUE(grid->OptionsVd().Contains(dghColumnMove));
  EXPECT_FALSE(grid->OptionsVd().Contains(dghHotTrack));
  EXPECT_EQ(grid->IndicatorOptions(), TDBGridVdIndicatorOptions{gioShowRowIndicatorVd});
  rtl::Free(grid);
}

TEST(DBGridCreate, ANewGrid) {
  win::headless::THeadless h;
  TProbeGrid* grid = rtl::Create<TProbeGrid>(nullptr);
  // On the grid itself Options() answers the data grid's set, so the base grid's set of the same
  // name is read through a base pointer.
  TCustomGridVd* base = grid;
  EXPECT_EQ(grid->IndicatorOffset(), 1);
  EXPECT_EQ(grid->OldActiveRecord(), -1);
  EXPECT_EQ(grid->PressState().PressedCol, -1);
  EXPECT_EQ(grid->PressState().PressedDataCol, -1);
  // 15 is bits 0 to 3, so four of the five kinds are allowed from the start and bit 4 stays clear.
  EXPECT_EQ(Bits(grid->AllowedSelections(), 5), 15u);
  EXPECT_EQ(Bits(base->Options(), 18), 0x1E740u);
  EXPECT_EQ(Bits(grid->DesignOptionsBoost(), 18), 0x40u);
  EXPECT_TRUE(grid->UpdateFields());
  EXPECT_TRUE(grid->TryUseMemTableInt());
  EXPECT_FALSE(grid->NoDesigntControler());

  EXPECT_EQ(grid->LoadingOverlay().Text, u"Loading...");
  EXPECT_FALSE(grid->LoadingOverlay().Showing);
  EXPECT_EQ(grid->LoadingOverlay().CallCount, 0);

  ui::TTimer* timer = grid->InplaceSearch().Timer.get();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Owner(), grid);
  EXPECT_FALSE(timer->Enabled());
  ASSERT_TRUE(static_cast<bool>(timer->OnTimer()));
  // The handler is called by hand because the timer is disabled. This checks the wiring from timer
  // to grid without moving the clock.
  timer->OnTimer()(timer);
  EXPECT_EQ(grid->Ticks, 1) << "the tick reaches the grid";
  EXPECT_FALSE(grid->InplaceSearch().Searching);

  struct Child {
    const char* What;
    ui::TControl* Control;
    const char16_t* Name;
  };
  // Both child controls exist from the start, but hidden and with empty bounds. The grid is their
  // parent as well as their owner, so it both shows them and frees them.
  for (const Child& c : {Child{"row detail", grid->RowDetailControl(), u"RowDetailData"},
                         Child{"search panel", grid->SearchPanelControl(), u"FSearchPanelControl"}}) {
    SCOPED_TRACE(c.What);
    ASSERT_NE(c.Control, nullptr);
    EXPECT_EQ(c.Control->Name(), c.Name);
    EXPECT_EQ(c.Control->Parent(), grid);
    EXPECT_EQ(c.Control->Owner(), grid);
    EXPECT_FALSE(c.Control->Visible());
    EXPECT_EQ(c.Control->BoundsRect(), gfx::TRect(0, 0, 0, 0));
  }
  ASSERT_NE(grid->SearchPanel(), nullptr);
  EXPECT_EQ(grid->SearchPanel()->Name(), u"SearchPanel");
  EXPECT_EQ(grid->SearchPanel()->Grid(), grid);
  EXPECT_TRUE(grid->SearchPanel()->ComponentStyle().Contains(rtl::csSubComponent));
  EXPECT_FALSE(grid->SearchPanel()->Enabled());
  EXPECT_FALSE(grid->SearchPanel()->Visible());
  EXPECT_FALSE(grid->SearchEditorMode());

  ASSERT_NE(DefaultDBGridVdStyle(), nullptr);
  ASSERT_NE(DefaultDBGridVdCenter(), nullptr);
  EXPECT_EQ(grid->Style(), DefaultDBGridVdStyle());
  EXPECT_EQ(grid->Center(), DefaultDBGridVdCenter());
  // Using a style or centre also means being on its notification list. The destruction tests
  // depend on this, because a grid that stays on such a list would be called after it was freed.
  EXPECT_TRUE(DefaultDBGridVdStyle()->GridInChangeNotification(grid));
  EXPECT_TRUE(DefaultDBGridVdCenter()->GridInChangeNotification(grid));

  ASSERT_NE(grid->DataGrouping(), nullptr);
  // The host is one base class of the grid, and its address may differ from the grid's own. The
  // cast makes the comparison use the address of that base.
  EXPECT_EQ(grid->DataGrouping()->Grid(), static_cast<TGridDataGroupsHostVd*>(grid));
  EXPECT_NE(grid->GroupRowParams(), nullptr);
  EXPECT_NE(grid->GroupFooterParams(), nullptr);
  EXPECT_NE(grid->TitleImageChangeLink(), nullptr);
  EXPECT_FALSE(grid->RowDetailPanel()->Active());
  rtl::Free(grid);
}

TEST(DBGridCreate, CreateNewMakesAGridWithoutDesignController) {
  win::headless::THeadless h;
  TCustomDBGridVd* plain = TCustomDBGridVd::CreateNew(nullptr, 0);
  // CreateNew returns a plain grid, whose flag cannot be read from here. The probe therefore goes
  // through the two-argument constructor to show it, while the plain grid shows that the other
  // parts are still made.
  TProbeGrid* probe = rtl::Create<TProbeGrid>(nullptr, 0);
  EXPECT_TRUE(probe->NoDesigntControler());
  EXPECT_EQ(plain->IndicatorOffset(), 1) << "the rest of the grid is made as always";
  EXPECT_NE(plain->SearchPanel(), nullptr);
  rtl::Free(probe);
  rtl::Free(plain);
}

TEST(DBGridCreate, TheCellEditorIsTheDataGridsOwn) {
  win::headless::THeadless h;
  TCustomDBGridVd* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  TInplaceEdit* editor = grid->CreateInplaceEdit();
  EXPECT_NE(dynamic_cast<TDBGridInplaceEdit*>(editor), nullptr);
  EXPECT_EQ(editor->Owner(), grid);
  // The editor is freed by hand although the grid owns it, and it goes first, while its owner
  // still exists.
  rtl::Free(editor);
  rtl::Free(grid);
}

TEST(DBGridCreate, NarrowingTheAllowedSelectionsClearsOnlyAKindNoLongerAllowed) {
  win::headless::THeadless h;
  TCustomDBGridVd* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  TDBGridVdSelection* selection = grid->SelectionVd();
  // The kind is set directly, without choosing cells, so no dataset is needed. The first narrowing
  // drops only columns and leaves the rectangle; the second drops the rectangle too, and the
  // selection falls back to gstNon.
  selection->SetSelectionType(gstRectangle);
  grid->SetAllowedSelections({gstRecordBookmarks, gstRectangle, gstAll});
  EXPECT_EQ(selection->SelectionType(), gstRectangle) << "columns went, the rectangle stays";
  grid->SetAllowedSelections({gstRecordBookmarks, gstAll});
  EXPECT_EQ(selection->SelectionType(), gstNon);
  EXPECT_EQ(Bits(grid->AllowedSelections(), 5), 0b1001u);
  rtl::Free(grid);
}

// ---- the grid as its grouping's host ----

class TGroupingTable {
 public:
  // The members below are created before this body runs, although they are declared after it. The
  // field is defined before records are added, and the three records hold Qty 0, 1 and 2.
  TGroupingTable() {
    DataSet->FieldDefs()->Add(u"Qty", db::ftInteger);
    for (int r = 0; r < 3; ++r) DataSet->AddRecordData({r});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
  }
  // Members are destroyed in reverse order, so the source goes first, while the dataset it points
  // to still exists.
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

TEST(DBGridGroupingHost, AnswersWhatTheGridHasNow) {
  win::headless::THeadless h;
  TGroupingTable table;
  TCustomDBGridVd* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  grid->SetName(u"Orders");
  grid->Columns()->Add()->SetFieldName(u"Qty");
  grid->SetDataSource(table.Source.get());
  TGridDataGroupsHostVd* host = grid;

  EXPECT_EQ(host->Color(), std::as_const(*grid).Color());
  EXPECT_EQ(host->Font(), std::as_const(*grid).Font());
  EXPECT_EQ(host->Columns(), static_cast<rtl::TCollection*>(grid->Columns()));
  EXPECT_EQ(host->GridName(), u"Orders");
  EXPECT_FALSE(host->IsLoading());
  // The loading state is switched on and off by hand to show that the host reads it at each call
  // and keeps no copy.
  grid->IncludeState(rtl::csLoading);
  EXPECT_TRUE(host->IsLoading());
  grid->ExcludeState(rtl::csLoading);
  EXPECT_FALSE(host->HasIntMemTable()) << "the memory dataset offers no in-memory table";
  EXPECT_EQ(host->IntMemTable(), nullptr);
  EXPECT_EQ(host->DataSource(), table.Source.get());
  EXPECT_EQ(host->CalcGroupNodeRowHeight(nullptr), 0) << "no window to measure a group row in";
  EXPECT_EQ(host->DataRowHeight(), grid->CalcCurrentRowHeight());

  EXPECT_FALSE(host->InternalUpdatingDatasetPos());
  host->SetInternalUpdatingDatasetPos(true);
  EXPECT_TRUE(host->InternalUpdatingDatasetPos());
  host->SetInternalUpdatingDatasetPos(false);

  grid->SetOptions(grid->Options() + TDBGridOptions{dgMultiSelect});
  grid->SelectedRows()->SetLinkActive(true);
  EXPECT_FALSE(host->CurrentRowSelected());
  // Selects the first record only. After Next the dataset stands on the second, which is not
  // selected, so the same question now answers false.
  grid->SelectedRows()->SetCurrentRowSelected(true);
  EXPECT_TRUE(host->CurrentRowSelected());
  table.DataSet->Next();
  EXPECT_FALSE(host->CurrentRowSelected()) << "it asks for the dataset's current row";

  rtl::Variant value = 7;
  rtl::String text = u"x";
  // No footer event is set on this grid, so each call answers false. The value and text passed in
  // are checked afterwards because the calls could have changed them.
  EXPECT_FALSE(host->DoDataGroupFooterAggregateValue(nullptr, nullptr, value, nullptr, nullptr));
  EXPECT_FALSE(host->DoDataGroupFooterFinalizeValue(nullptr, nullptr, value, nullptr));
  EXPECT_FALSE(host->DoDataGroupFooterToDisplayText(nullptr, nullptr, value, text, nullptr));
  EXPECT_EQ(value, rtl::Variant(7));
  EXPECT_EQ(text, u"x");

  // Switched on, grouping still does not work: the grid holds no in-memory table.
  grid->DataGrouping()->SetActive(true);
  EXPECT_TRUE(grid->DataGrouping()->Active());
  EXPECT_FALSE(grid->DataGrouping()->IsGroupingWorks());
  host->FlatListChanged();
  host->RefreshFlatRowHeight(0);
  // The dataset stands on record 2 since the Next above, so asking for 1 would make any move
  // visible in RecNo.
  host->SelectDataNodeByViewRecNo(1);
  EXPECT_EQ(table.DataSet->RecNo(), 2) << "selecting a node moves nothing yet";
  rtl::Free(grid);
}

TEST(DBGridGroupingHost, RepaintsAndLayoutsReachTheGrid) {
  win::headless::THeadless h;
  TCustomDBGridVd* grid = rtl::Create<TCustomDBGridVd>(nullptr);
  TGridDataGroupsHostVd* host = grid;
  // Inside an update bracket a layout request is only noted, so the flag has to be read before
  // EndUpdate. Each call gets a bracket of its own.
  grid->BeginUpdate();
  host->LayoutChanged();
  EXPECT_TRUE(grid->LayoutChangedInUpdateLock()) << "a layout asked for through the host";
  grid->EndUpdate();
  grid->BeginUpdate();
  host->RelayoutGroupPanel();
  EXPECT_TRUE(grid->LayoutChangedInUpdateLock()) << "the group panel lays out the grid";
  grid->EndUpdate();
  rtl::Free(grid);
}

// ---- destruction ----

// Every grid event that must stay quiet while the grid goes.
struct TEventTally {
  int Fired = 0;
  std::string Last;
  // The returned event keeps a pointer to this tally and to the name, so the tally must outlive
  // every grid that holds the event, and the name should be a literal.
  rtl::TNotifyEvent Notify(const char* Name) {
    return rtl::TNotifyEvent([this, Name](rtl::TObject*) {
      ++Fired;
      Last = Name;
    });
  }
};

// Switches on as many parts of the grid as the test can reach, frees it, then stirs everything
// that outlives it. The style, centre and table are declared before the grid is made and are still
// alive when it goes.
TEST(DBGridDestroy, AFullyLoadedGridGoesCleanly) {
  win::headless::THeadless h;
  TGroupingTable table;
  rtl::Owned<TDBGridVdStyle> style{rtl::Create<TDBGridVdStyle>()};
  rtl::Owned<TDBGridVdCenter> centre{rtl::Create<TDBGridVdCenter>()};
  TProbeGrid* grid = rtl::Create<TProbeGrid>(nullptr);
  grid->SetStyle(style.get());
  grid->SetCenter(centre.get());
  grid->SetOptions(grid->Options() + TDBGridOptions{dgMultiSelect});
  grid->SetOptionsVd(grid->OptionsVd() + TDBGridVdOptions{dghMultiSortMarking});
  grid->Columns()->BeginUpdate();
  for (int i = 0; i < 2; ++i) {
    TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(u"Qty");
    // Both columns show the same field, since the table has only one. Sort indexes 1 and 2 make
    // them two separate sort columns, and the sum footers give the sum list something to add up.
    column->Title()->SetSortIndex(i + 1);
    column->Title()->SetSortMarker(smDownVd);
    column->Footer()->SetValueType(fvtSum);
  }
  grid->Columns()->EndUpdate();
  grid->SetAutoFitColWidths(true);
  grid->SetDataSource(table.Source.get());
  grid->SumList()->SetActive(true);
  grid->SelectedRows()->SetLinkActive(true);
  grid->SelectedRows()->SetCurrentRowSelected(true);
  table.DataSet->Next();
  grid->SelectedRows()->SetCurrentRowSelected(true);
  ASSERT_EQ(grid->SelectedRows()->Count(), 2);
  grid->InplaceSearch().Timer.get()->SetInterval(1000);
  grid->InplaceSearch().Timer.get()->SetEnabled(true);
  // These are preconditions: if a part were not really running, its silence during destruction
  // would prove nothing.
  ASSERT_EQ(grid->SortMarkedColumns()->Count(), 2);
  ASSERT_TRUE(grid->AutoFitColWidths());
  ASSERT_TRUE(grid->SumList()->Active());
  ASSERT_TRUE(grid->InplaceSearch().Timer.get()->Enabled());
  ASSERT_TRUE(style->GridInChangeNotification(grid));
  ASSERT_TRUE(centre->GridInChangeNotification(grid));

  TEventTally tally;
  // The handlers are attached only now, after the setup, so the tally starts at 0 and counts
  // nothing but what destruction fires.
  grid->SetOnColEnter(tally.Notify("OnColEnter"));
  grid->SetOnColExit(tally.Notify("OnColExit"));
  grid->SetOnSelectionChanged(tally.Notify("OnSelectionChanged"));
  grid->SetOnSumListRecalcAll(tally.Notify("OnSumListRecalcAll"));
  grid->SetOnSumListAfterRecalcAll(tally.Notify("OnSumListAfterRecalcAll"));
  grid->SetOnColWidthsChanged(tally.Notify("OnColWidthsChanged"));
  grid->SetOnColumnMoved(TMovedEvent([&tally](rtl::TObject*, rtl::Integer, rtl::Integer) {
    ++tally.Fired;
    tally.Last = "OnColumnMoved";
  }));
  grid->SetOnSelectedRowsItemChanged([&tally](TCustomDBGridVd*, const db::TBookmark&, rtl::TListNotification) {
    ++tally.Fired;
    tally.Last = "OnSelectedRowsItemChanged";
  });

  rtl::Free(grid);
  EXPECT_EQ(tally.Fired, 0) << tally.Last;
  // The pointer dangles from here on and serves only as a key for the lookups; it must not be
  // dereferenced.
  EXPECT_FALSE(style->GridInChangeNotification(grid));
  EXPECT_FALSE(centre->GridInChangeNotification(grid));
  // A new grid starts out on the defaults, before SetStyle and SetCenter, so their lists are
  // checked as well.
  EXPECT_FALSE(DefaultDBGridVdStyle()->GridInChangeNotification(grid));
  EXPECT_FALSE(DefaultDBGridVdCenter()->GridInChangeNotification(grid));

  // Whatever still stands calls nothing of the grid: the sanitizers watch these.
  style->Changed();
  // Edit, post, move and close make the dataset notify through the source, which would reach any
  // data link the freed grid had left there.
  table.DataSet->Edit();
  table.DataSet->FieldByName(u"Qty")->SetAsInteger(9);
  table.DataSet->Post();
  table.DataSet->First();
  table.DataSet->Close();
  // The search timer was running: its ticks must not reach the freed grid.
  h.Advance(3000);
}

// The grid's title image link leaves a list the grid itself owns before the grid's
// components go; an image list of the form's, which outlives the grid, loses the link too.
TEST(DBGridDestroy, TitleImageListsOfTheGridAndOfItsFormLetGoOfIt) {
  win::headless::THeadless h;
  rtl::Owned<rtl::TComponent> form{rtl::Create<rtl::TComponent>(nullptr)};
  auto* formImages = rtl::Create<gfx::TImageList>(form.get());
  for (bool ownImages : {true, false}) {
    SCOPED_TRACE(ownImages ? "the grid's list" : "the form's list");
    TCustomDBGridVd* grid = rtl::Create<TCustomDBGridVd>(form.get());
    // The owner decides which object goes first: a list owned by the grid is destroyed along with
    // it, while the form's list is still alive after rtl::Free.
    gfx::TCustomImageList* images = ownImages ? rtl::Create<gfx::TImageList>(grid) : formImages;
    grid->TitleParams()->SetImages(images);
    rtl::Free(grid);
    // A link left behind would be called here after the grid freed it.
    if (!ownImages) formImages->SetBkColor(gfx::clRed);
  }
}

// A grid whose part Failing throws while it is made.
class TFailingGrid : public TCustomDBGridVd {
  RTL_CLASS(TFailingGrid, TCustomDBGridVd)
 public:
  // Static because it must be set before the grid exists: the factories are called while it is
  // being made. An empty string matches no part, so nothing fails.
  static inline std::string Failing;
  explicit TFailingGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // A base class constructor does not reach a descendant's overrides in C++, so this factory has
  // to be called later in the making of the grid. Like the others, it fails before the inherited
  // call: the named part is never created, and only what was made earlier has to be released.
  TGridAxisBarsVd* CreateAxisBars() override {
    Fail("axis bars");
    return TCustomDBGridVd::CreateAxisBars();
  }
  TAxisGridDataLinkVd* CreateDataLink() override {
    Fail("data link");
    return TCustomDBGridVd::CreateDataLink();
  }
  TAxisColCellParamsVd* CreateColCellParams() override {
    Fail("cell params");
    return TCustomDBGridVd::CreateColCellParams();
  }
  TDBGridSearchPanelVd* CreateSearchPanel() override {
    Fail("search panel");
    return TCustomDBGridVd::CreateSearchPanel();
  }

 private:
  static void Fail(const char* Part) {
    if (Failing == Part) throw std::runtime_error(Part);
  }
};

TEST(DBGridDestroy, AConstructionThatFailsPartWayLeavesNothingBehind) {
  win::headless::THeadless h;
  // A centre of the test's own, which calls every grid still registered when it goes.
  TDBGridVdCenter* previousCentre = DefaultDBGridVdCenter();
  TDBGridVdCenter* centre = rtl::Create<TDBGridVdCenter>();
  SetDefaultDBGridVdCenter(centre);
  rtl::Owned<rtl::TComponent> form{rtl::Create<rtl::TComponent>(nullptr)};
  for (const char* part : {"axis bars", "data link", "cell params", "search panel"}) {
    SCOPED_TRACE(part);
    TFailingGrid::Failing = part;
    // The form is the owner, so a half-made grid must also take itself off the form's component
    // list, which the count of 0 confirms.
    EXPECT_THROW(rtl::Create<TFailingGrid>(form.get()), std::runtime_error);
    EXPECT_EQ(form->ComponentCount(), 0);
    // A grid left registered would be called here after it was freed.
    DefaultDBGridVdStyle()->Changed();
  }
  // With no part failing, the same class builds normally. This shows that the failures came from
  // the named parts, and that a finished grid does register with the test's centre.
  TFailingGrid::Failing.clear();
  TFailingGrid* grid = rtl::Create<TFailingGrid>(form.get());
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_TRUE(centre->GridInChangeNotification(grid));
  rtl::Free(grid);
  // Freeing the centre is a check in itself, as it calls any grid still on its list. By now the
  // four failed grids and the finished one must all be off it.
  if (DefaultDBGridVdCenter() == centre) rtl::Free(centre);
  SetDefaultDBGridVdCenter(previousCentre);
}

}  // namespace
