// The data grid's behaviour centre: what its hooks hand on to a dataset's features object
// or fall back to without one, the events that replace its defaults, its queries, the grids
// it registers, and grids that outlive it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/dataset_features.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/menus.h"
#include "platform/win/headless/headless.h"

using rtl::String;
using rtl::Variant;
using namespace vd;

namespace vd_test {

// A dataset class of the tests' own, so that a features object registered for it reaches
// no other test's dataset.
class TCentreTestDataSet : public db::TMemoryDataSet {
  RTL_CLASS(TCentreTestDataSet, db::TMemoryDataSet)
 public:
  explicit TCentreTestDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
};

// A field of any type, whatever class a dataset would make for it.
class TCentreTypedField : public db::TField {
  RTL_CLASS(TCentreTypedField, db::TField)
 public:
  explicit TCentreTypedField(rtl::TComponent* AOwner) : db::TField(AOwner) {}
  // Makes the inherited type setter public, so a test can put any data type on a plain field, or
  // step one field through many types while a column already holds it.
  void SetType(db::TFieldType Value) { SetDataType(Value); }
};

// A column whose field the test gives.
class TCentreColumn : public TColumnVd {
  RTL_CLASS(TCentreColumn, TColumnVd)
 public:
  explicit TCentreColumn(rtl::TCollection* Collection) : TColumnVd(Collection) {}
  // A given field wins over the inherited lookup. The fallback matters too: the lookup column in
  // the default-operator test has only a field name, so its field has to come from the base class.
  db::TField* GetField() override { return GivenField != nullptr ? GivenField : TColumnVd::GetField(); }
  // Borrowed: the column never frees it. Whoever passes the field in keeps ownership.
  db::TField* GivenField = nullptr;
};

// What a features object was handed.
struct TFeatureCall {
  std::string What;
  TCustomDBGridVd* Grid = nullptr;
  // Stays null for "locate", "move" and "find", because those hooks are not handed a dataset.
  db::TDataSet* DataSet = nullptr;
  // Holds whichever boolean the hook was given: CheckOnly for "move", IsReopen for "filter" and
  // "sort", Modal for "find", and the plain flag for "forward". "locate" has none and logs false.
  bool Flag = false;
};

// Each override logs its call and then claims to have handled it, without touching the grid or the
// dataset. A test can therefore tell this object's answer from the centre's fallback by the
// result, the log, or the unchanged data.
class TFakeFeatures : public TDatasetFeaturesVd {
 public:
  // The class handed to the base is the one this object serves, so it has to be the class of the
  // fixture's dataset. The log is borrowed and must outlive the registration.
  explicit TFakeFeatures(std::vector<TFeatureCall>* Log)
      : TDatasetFeaturesVd(TCentreTestDataSet::StaticClass()), FLog(Log) {}
  bool LocateText(TCustomDBGridVd* Grid, const String&, const String&, TLocateTextOptionsVd, TLocateTextDirectionVd,
                  TLocateTextMatchingVd, TLocateTextTreeFindRangeVd, bool& Found) override {
    FLog->push_back({"locate", Grid, nullptr, false});
    // Found is set whatever the text is, so a search for text that is in no record still succeeds.
    // That is how the locate test knows the answer came from here and not from the grid's own
    // search.
    Found = true;
    return true;
  }
  bool MoveRecords(TCustomDBGridVd* Grid, TBMListVd*, rtl::Integer, rtl::Integer, bool CheckOnly,
                   bool& Moved) override {
    FLog->push_back({"move", Grid, nullptr, CheckOnly});
    // Reports a move even when CheckOnly is set, and moves nothing; the caller's flag can be read
    // back from the log.
    Moved = true;
    return true;
  }
  bool ApplyFilter(TCustomDBGridVd* Grid, db::TDataSet* DataSet, bool IsReopen) override {
    FLog->push_back({"filter", Grid, DataSet, IsReopen});
    return true;
  }
  rtl::TObject* ForwardedDataSetQuery(db::TDataSet* DataSet, const Variant&, const Variant&, bool Flag) override {
    FLog->push_back({"forward", nullptr, DataSet, Flag});
    // Any non-null object would do, since the tests only tell it from the null they get with
    // nothing registered. The grid is logged as null because this hook receives none.
    return this;
  }
  bool ApplySorting(TCustomDBGridVd* Grid, db::TDataSet* DataSet, bool IsReopen) override {
    FLog->push_back({"sort", Grid, DataSet, IsReopen});
    return true;
  }
  bool ExecuteFindDialog(TCustomDBGridVd* Grid, const String&, const String&, bool Modal) override {
    FLog->push_back({"find", Grid, nullptr, Modal});
    return true;
  }

 private:
  std::vector<TFeatureCall>* FLog;
};

// A centre whose two do-nothing defaults say when they are reached.
class TCountingCenter : public TDBGridVdCenter {
 public:
  // Counting replaces the base behaviour, so a test can see whether a click went past the event
  // handler. The counters add up until the test resets them.
  void DefaultCellMouseClick(TCustomDBGridVd*, TGridCoord, ui::TMouseButton, ui::TShiftState, rtl::Integer,
                             rtl::Integer) override {
    ++DefaultClicks;
  }
  void DefaultIndicatorTitleMouseDown(TCustomDBGridVd*, TGridCoord, ui::TMouseButton, ui::TShiftState, rtl::Integer,
                                      rtl::Integer) override {
    ++DefaultTitleDowns;
  }
  int DefaultClicks = 0;
  int DefaultTitleDowns = 0;
};

// A centre that leaves its mark on the text of every cell it is shown, and says what it
// was shown.
class TMarkingCenter : public TDBGridVdCenter {
 public:
  // Appends to the text instead of replacing it, so the final string shows who ran and in which
  // order. With the mark "+default" and a column event adding "+column", the text "b" ends as
  // "b+default+column".
  void GetColCellParams(TCustomDBGridVd* Grid, TColumnVd* Column, bool EditMode, TColCellParamsVd* Params) override {
    SeenGrid = Grid;
    SeenColumn = Column;
    SeenEditMode = EditMode;
    Params->SetText(Params->Text() + Mark);
  }
  String Mark;
  TCustomDBGridVd* SeenGrid = nullptr;
  TColumnVd* SeenColumn = nullptr;
  bool SeenEditMode = false;
};

// A grid that tells what its centre handed back to it.
class TForwardedGrid : public TCustomDBGridVd {
  // Each override writes its arguments to Log and gives back a recognisable value. A test compares
  // whole strings, so an argument that was swapped or dropped on the way through the centre shows
  // up as a different line.
  RTL_CLASS(TForwardedGrid, TCustomDBGridVd)
 public:
  explicit TForwardedGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  ui::TPopupMenu* InternalGetCellPopupMenu(const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                           const gfx::TPoint& InCellMousePos, const TCellAreaTypeVd& CellAreaType,
                                           const TGridCoord& InAreaCell, bool InplaceEditorVisible, TColumnVd* AColumn,
                                           TGroupDataTreeNodeVd* AGroupDataNode) override {
    Log.push_back("get " + Describe(MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell, InplaceEditorVisible,
                                    AColumn, AGroupDataNode));
    return Menu;
  }
  void InternalBuildCellPopupMenu(ui::TPopupMenu* PopupMenu, const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                  const gfx::TPoint& InCellMousePos, const TCellAreaTypeVd& CellAreaType,
                                  const TGridCoord& InAreaCell, bool InplaceEditorVisible, TColumnVd* AColumn,
                                  TGroupDataTreeNodeVd* AGroupDataNode) override {
    // Compares the menu by identity, so the log tells whether the caller's own menu object arrived
    // and not just some menu.
    Log.push_back(std::string(PopupMenu == Menu ? "build into menu " : "build elsewhere ") +
                  Describe(MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell, InplaceEditorVisible, AColumn,
                           AGroupDataNode));
  }
  // Differs from the 11 that the plain grid answers in the forwarding test, so a result of 23 can
  // only have come through this override.
  rtl::Integer DefaultCalcIndicatorRowNumAreaWidth() override { return 23; }
  void DefaultIndicatorTitleMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState, rtl::Integer X,
                                      rtl::Integer Y) override {
    // Cell and mouse coordinates are written without separators: cell 1,2 with the left button at
    // 3,4 gives "title down 12 0 34". Keep test coordinates to one digit, or different calls could
    // log the same text.
    Log.push_back("title down " + std::to_string(Cell.X) + std::to_string(Cell.Y) + " " +
                  std::to_string(static_cast<int>(Button)) + " " + std::to_string(X) + std::to_string(Y));
  }
  void DefaultFillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items) override {
    // The item count shows that the caller's list came through: a list holding one string logs
    // "fill column 1". Nothing is added to it.
    Log.push_back(std::string("fill ") + (Column == LogColumn ? "column" : "other") + " " +
                  std::to_string(Items->Count()));
  }

  std::string Describe(const gfx::TPoint& MousePos, const TGridCoord& Cell, const gfx::TPoint& InCellMousePos,
                       const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell, bool InplaceEditorVisible,
                       TColumnVd* AColumn, TGroupDataTreeNodeVd* AGroupDataNode) const {
    // Order of the parts: mouse position, cell, position in the cell, the two area types as
    // adjoining digits, cell in the area, editor, column, node. A data cell in the footer area
    // thus reads "10,20 3,4 5,6 14 1,2 editor column no-node".
    return std::to_string(MousePos.X) + "," + std::to_string(MousePos.Y) + " " + std::to_string(Cell.X) + "," +
           std::to_string(Cell.Y) + " " + std::to_string(InCellMousePos.X) + "," + std::to_string(InCellMousePos.Y) +
           " " + std::to_string(CellAreaType.HorzType) + std::to_string(CellAreaType.VertType) + " " +
           std::to_string(InAreaCell.X) + "," + std::to_string(InAreaCell.Y) + " " +
           (InplaceEditorVisible ? "editor" : "no-editor") + " " + (AColumn == LogColumn ? "column" : "other") + " " +
           (AGroupDataNode == nullptr ? "no-node" : "node");
  }

  // Public so that a test's own handlers can write to it as well; the order of handlers and
  // defaults can then be read from one list.
  std::vector<std::string> Log;
  ui::TPopupMenu* Menu = nullptr;
  // The column the log calls "column"; a different one is logged as "other". Set it before the
  // call under test.
  TColumnVd* LogColumn = nullptr;
};

// What the find dialog's procedure was last called with.
struct TFindDialogCall {
  int Count = 0;
  TCustomDBGridVd* Grid = nullptr;
  String Text;
  // This and the 99 below are values the test does not expect from a call. A procedure that was
  // never reached cannot pass for one that was handed an empty field name and no columns.
  String FieldName = u"unset";
  std::size_t ColumnCount = 99;
  bool Modal = false;
};
// The dialog procedure is a free function with no object to write to, so its record is global. It
// outlives a test, which is why the test that reads it resets it first.
TFindDialogCall g_findDialogCall;

void FakeFindDialog(TCustomDBGridVd* AGrid, const String& Text, const String& ColumnFieldName,
                    const TColumnFieldsArrVd& ColumnFields, bool Modal) {
  // The old count is read while the new record is built, so Count runs on across calls while the
  // other members describe the latest call only.
  g_findDialogCall = {g_findDialogCall.Count + 1, AGrid, Text, ColumnFieldName, ColumnFields.size(), Modal};
}

}  // namespace vd_test

namespace {

using namespace vd_test;

// A grid over a two-record table (n Integer, s String) of the tests' dataset class, with a
// default centre of the test's own in place for the grid to attach to.
class DBGridCentre : public ::testing::Test {
 protected:
  DBGridCentre() {
    DataSet->FieldDefs()->Add(u"n", db::ftInteger);
    DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
    // The records go in with n descending, so the dataset's own order reads "21". Had something
    // sorted them by n, the order would show it.
    DataSet->AddRecordData({Variant(2), Variant(String(u"b"))});
    DataSet->AddRecordData({Variant(1), Variant(String(u"a"))});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
    // Has to come before the grid is created, because a grid attaches to the default centre of
    // that moment. A grid created with no default in place has a null centre.
    SetDefaultDBGridVdCenter(Default);
    Grid = rtl::Create<TCustomDBGridVd>(nullptr);
    Grid->SetDataSource(Source.get());
  }
  ~DBGridCentre() override {
    // The registration is not tied to the fixture, while the fake writes to the fixture's Calls.
    // It has to go before that log is destroyed.
    if (Features != nullptr) UnregisterDataSetFeatures(Features);
    // The grid goes before the centre, so that it can leave the list of a centre that still
    // exists.
    rtl::Free(Grid);
    // Some tests free Default themselves. A freed default centre clears the global pointer, so
    // this comparison then fails and the centre is not freed twice.
    if (DefaultDBGridVdCenter() == Default) rtl::Free(Default);
    SetDefaultDBGridVdCenter(PreviousDefault);
    // The procedure pointer is global as well; left set, it would carry the fake dialog into later
    // tests.
    FindDialogProcVd = nullptr;
  }

  void RegisterFake() {
    // The member is what the destructor unregisters, so call this at most once per test: a second
    // call would lose track of the first object.
    Features = new TFakeFeatures(&Calls);
    RegisterDataSetFeatures(Features);
  }
  // The n values in the dataset's order, and whether it is filtered.
  std::string Rows() {
    // The prefix makes a filter visible even if it hides no record. With the fixture's records and
    // no filter the result is "21".
    std::string rows = DataSet->Filtered() || !DataSet->Filter().empty() ? "filtered:" : "";
    // Walks the dataset's real cursor and leaves it at the end. A test that needs a current record
    // afterwards has to position the dataset itself.
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      rows += std::to_string(DataSet->FieldByName(u"n")->AsInteger());
    return rows;
  }
  TCentreColumn* AddColumn(db::TField* Field = nullptr) {
    // The cast holds because Columns was created with TCentreColumn as its item class. These
    // columns belong to the fixture's separate collection, not to the grid's own columns.
    auto* column = static_cast<TCentreColumn*>(Columns->Add());
    column->GivenField = Field;
    return column;
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  win::headless::THeadless Headless;
  std::vector<TFeatureCall> Calls;
  TFakeFeatures* Features = nullptr;
  rtl::Owned<TCentreTestDataSet> DataSet{rtl::Create<TCentreTestDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  // Read while the members are initialised, before the constructor body installs Default, so it
  // still holds the centre to be restored.
  TDBGridVdCenter* PreviousDefault = DefaultDBGridVdCenter();
  // A raw pointer and not an owned one, because some tests free the default centre part-way to see
  // what its grids do.
  TMarkingCenter* Default = rtl::Create<TMarkingCenter>();
  TCustomDBGridVd* Grid = nullptr;
  rtl::Owned<TGridAxisBarsVd> Columns{rtl::Create<TGridAxisBarsVd>(nullptr, TCentreColumn::StaticClass())};
};

TEST_F(DBGridCentre, ANewCentreHasItsDefaults) {
  EXPECT_EQ(Default->ColWidthsOptimizationMaxWaitingTime(), 2000);
  EXPECT_FALSE(Default->FilterEditCloseUpApplyFilter());
  EXPECT_EQ(Default->IndicatorTitleMenus(), (TDBGridVdStyleIndicatorTitleMenusVd{itmVisibleColumnsVd, itmCut, itmCopy,
                                                                                 itmPaste, itmDelete, itmSelectAll}));
  EXPECT_FALSE(Default->PreferEditFormatForNumberFields());
  for (TSTFilterDefaultOperatorVd op :
       {Default->STFilterDefaultBooleanOperator(), Default->STFilterDefaultDateTimeOperator(),
        Default->STFilterDefaultNumberOperator(), Default->STFilterDefaultStringOperator()}) {
    EXPECT_EQ(op, fdoAuto);
  }
  EXPECT_TRUE(Default->UseExtendedScrollingForMemTable());
  EXPECT_TRUE(Default->TryUseViewScroll());
}

TEST_F(DBGridCentre, WithNothingRegisteredFilterAndSortLeaveTheDatasetAndRecordsDoNotMove) {
  // One string covers both the record order and the presence of a filter, so a single comparison
  // after the two calls rules out either change.
  const std::string before = Rows();
  Default->ApplyFilter(Grid);
  Default->ApplySorting(Grid);
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(Default->MoveRecords(Grid, nullptr, 1, 0, false));
  EXPECT_EQ(Default->ForwardToDataSetFeatures(Grid, Variant(1), Variant(2), true), nullptr);
  // Without a data source nothing is asked at all.
  Grid->SetDataSource(nullptr);
  // Registered only after the data source is gone. The empty log below then shows that the missing
  // dataset stopped the calls, since an object was there to receive them.
  RegisterFake();
  Default->ApplyFilter(Grid);
  Default->ApplySorting(Grid);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(DBGridCentre, EachHookReachesARegisteredFeaturesObjectWithTheGridTheDatasetAndTheFlag) {
  RegisterFake();
  Default->ApplyFilter(Grid);
  Default->ApplySorting(Grid);
  EXPECT_TRUE(Default->MoveRecords(Grid, nullptr, 1, 0, true));
  EXPECT_NE(Default->ForwardToDataSetFeatures(Grid, Variant(1), Variant(2), true), nullptr);
  // The last two calls run on a closed dataset. The reopen flag follows its state: filter and sort
  // log true while it is open and false once it is closed.
  DataSet->Close();
  Default->ApplyFilter(Grid);
  Default->ApplySorting(Grid);

  struct TCase {
    std::string What;
    bool HasDataSet;
    bool Flag;
  };
  const std::vector<TCase> expected{{"filter", true, true},  {"sort", true, true},    {"move", false, true},
                                    {"forward", true, true}, {"filter", true, false}, {"sort", true, false}};
  ASSERT_EQ(Calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].What + " #" + std::to_string(i));
    EXPECT_EQ(Calls[i].What, expected[i].What);
    // The forwarding hook gets no grid, so its entry holds null and cannot be compared.
    if (expected[i].What != "forward") {
      EXPECT_EQ(Calls[i].Grid, Grid);
    }
    EXPECT_EQ(Calls[i].DataSet, expected[i].HasDataSet ? DataSet.get() : nullptr);
    EXPECT_EQ(Calls[i].Flag, expected[i].Flag);
  }
}

TEST_F(DBGridCentre, TheCentresEventsReplaceTheFeaturesObject) {
  RegisterFake();
  std::vector<rtl::TObject*> senders;
  Default->SetOnApplyFilter([&](rtl::TObject* Sender) { senders.push_back(Sender); });
  Default->SetOnApplySorting([&](rtl::TObject* Sender) { senders.push_back(Sender); });
  Default->ApplyFilter(Grid);
  Default->ApplySorting(Grid);
  // One entry for the filter and one for the sort, both with the grid as sender and not the
  // centre.
  EXPECT_EQ(senders, (std::vector<rtl::TObject*>{Grid, Grid}));
  EXPECT_TRUE(Calls.empty());
}

TEST_F(DBGridCentre, LocateTextUsesTheEventElseTheFeaturesObjectElseTheGridsOwnSearch) {
  // The grid's own search: "a" is in the second record, "z" in none; so each answer below
  // tells its source apart.
  EXPECT_TRUE(Default->LocateText(Grid, u"s", u"a", {}, ltdDownVd, ltmAnyPartVd, lttInAllNodesVd, 0, {}));
  // A successful search also moves the dataset: it now stands on the second record, whose n is 1.
  EXPECT_EQ(DataSet->FieldByName(u"n")->AsInteger(), 1);
  EXPECT_FALSE(Default->LocateText(Grid, u"s", u"z", {}, ltdDownVd, ltmAnyPartVd, lttInAllNodesVd, 0, {}));
  RegisterFake();
  // The grid's own search has just failed on this same text, so true can only be the features
  // object's answer.
  EXPECT_TRUE(Default->LocateText(Grid, u"s", u"z", {}, ltdDownVd, ltmAnyPartVd, lttInAllNodesVd, 0, {}));
  EXPECT_EQ(Calls.size(), 1u);

  std::string seen;
  Default->SetOnLocateText([&](rtl::TObject* Sender, const String& FieldName, const String& Text,
                               TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                               TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                               rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent) {
    seen = (Sender == Grid ? "grid " : "other ") + rtl::StringToUtf8(FieldName + u" " + Text) +
           (Options.Contains(ltoWholeWordsVd) ? " whole-words" : "") + " " + std::to_string(Direction) +
           std::to_string(Matching) + std::to_string(TreeFindRange) + " " + std::to_string(TimeOut) +
           (CheckValueEvent ? " check" : "");
    // The text searched for below, "b", does exist, and the fake is still registered. Both of
    // those would answer true, so false proves that the event's result is the one returned.
    return false;
  });
  EXPECT_FALSE(Default->LocateText(Grid, u"s", u"b", {ltoWholeWordsVd}, ltdUpVd, ltmWholeVd, lttInCurrentNodeVd, 25,
                                   [](TColumnVd*, bool&) {}));
  // The digits 013 are direction, matching and tree range run together. The trailing "check" shows
  // that the value-checking callback arrived assigned.
  EXPECT_EQ(seen, "grid s b whole-words 013 25 check");
  EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(DBGridCentre, TheFindDialogOpensOnTheTextWithNoFieldAndNoColumnsUnlessTheFeaturesObjectShowsOne) {
  Default->ExecuteFindDialog(Grid, u"abc", u"s", true);  // no procedure: nothing happens
  FindDialogProcVd = &FakeFindDialog;
  // Assigning a fresh record brings back the "unset" and 99 markers and starts the count at zero.
  g_findDialogCall = {};
  for (bool modal : {true, false}) {
    Default->ExecuteFindDialog(Grid, u"abc", u"s", modal);
    EXPECT_EQ(g_findDialogCall.Grid, Grid);
    EXPECT_EQ(g_findDialogCall.Text, u"abc");
    // The call passed "s", yet the procedure gets an empty field name: the centre does not hand
    // the field on to the dialog.
    EXPECT_EQ(g_findDialogCall.FieldName, u"");
    EXPECT_EQ(g_findDialogCall.ColumnCount, 0u);
    EXPECT_EQ(g_findDialogCall.Modal, modal);
  }
  EXPECT_EQ(g_findDialogCall.Count, 2);
  RegisterFake();
  Default->ExecuteFindDialog(Grid, u"abc", u"s", true);
  // The count stays at 2, so the features object's dialog took the place of the procedure and did
  // not merely run before it.
  EXPECT_EQ(g_findDialogCall.Count, 2);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].What, "find");
}

TEST_F(DBGridCentre, ClicksStopAtAHandlerThatSetsProcessed) {
  // A local centre that is never made the grid's own. The grid is only an argument to its methods,
  // so no registration is involved.
  TCountingCenter center;
  struct TCase {
    bool Assigned;
    bool Processes;
    int DefaultCalls;
  };
  // The members are assigned, processes, and expected default calls. A handler that leaves
  // Processed false still lets the default run; only the third case, which sets it, brings the
  // count to 0.
  for (TCase c : {TCase{false, false, 1}, TCase{true, false, 1}, TCase{true, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.Assigned) + std::to_string(c.Processes));
    center.DefaultClicks = center.DefaultTitleDowns = 0;
    int handled = 0;
    // Assigning this null handler also takes away the one left by the case before.
    TGridVdCellMouseEvent handler = nullptr;
    if (c.Assigned)
      handler = [&](TCustomGridVd* Sender, TGridCoord Cell, ui::TMouseButton, ui::TShiftState, int X, int,
                    bool& Processed) {
        EXPECT_EQ(Sender, Grid);
        EXPECT_EQ(Cell.X, 2);
        EXPECT_EQ(X, 7);
        ++handled;
        Processed = c.Processes;
      };
    center.SetOnCellMouseClick(handler);
    center.SetOnIndicatorTitleMouseDown(handler);
    center.CellMouseClick(Grid, TGridCoord{2, 3}, ui::mbLeft, {}, 7, 8);
    center.IndicatorTitleMouseDown(Grid, TGridCoord{2, 3}, ui::mbLeft, {}, 7, 8);
    // One handler serves both events, so an assigned case counts two calls, one for the cell click
    // and one for the title press.
    EXPECT_EQ(handled, c.Assigned ? 2 : 0);
    EXPECT_EQ(center.DefaultClicks, c.DefaultCalls);
    EXPECT_EQ(center.DefaultTitleDowns, c.DefaultCalls);
  }
}

TEST_F(DBGridCentre, TheFirstSortMarkerIsUpForTextAndMemoFieldsAndDownOtherwise) {
  struct TCase {
    db::TFieldType Type;
    bool OfItsClass;  // the field class a dataset makes for the type, else a plain field
    TSortMarkerVd Expected;
  };
  const TCase cases[] = {
      {db::ftString, true, smUpVd},     {db::ftWideString, true, smUpVd}, {db::ftFixedChar, true, smUpVd},
      {db::ftMemo, false, smUpVd},      {db::ftFmtMemo, false, smUpVd},   {db::ftWideMemo, false, smUpVd},
      {db::ftInteger, false, smDownVd}, {db::ftFloat, true, smDownVd},    {db::ftDateTime, false, smDownVd},
      {db::ftBlob, false, smDownVd},    {db::ftBoolean, true, smDownVd},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    db::TField* field = nullptr;
    // With OfItsClass set, the field is of the class made for its type. Otherwise a plain field
    // carries nothing but the data type, so the memo rows must be recognised by type alone.
    if (c.OfItsClass) {
      field = db::CreateFieldOfClass(db::DefaultFieldClass(c.Type), nullptr);
    } else {
      auto* typed = rtl::Create<TCentreTypedField>(nullptr);
      typed->SetType(c.Type);
      field = typed;
    }
    // The column only borrows the field, so ownership stays here and ends with this pass of the
    // loop.
    rtl::Owned<db::TField> owned(field);
    EXPECT_EQ(Default->GetFirstSortMarkerState(Grid, AddColumn(field)), c.Expected);
  }
  // A column without a field gets the same answer as a field that is not text.
  EXPECT_EQ(Default->GetFirstSortMarkerState(Grid, AddColumn()), smDownVd);
}

TEST_F(DBGridCentre, SortMarkersMapToOrdersAndNoneHasNoOrder) {
  // The column may be null, as the order is worked out from the marker alone.
  EXPECT_EQ(Default->GetSortOrderForSortMarker(Grid, nullptr, smDownVd), soDescVd);
  EXPECT_EQ(Default->GetSortOrderForSortMarker(Grid, nullptr, smUpVd), soAscVd);
  try {
    Default->GetSortOrderForSortMarker(Grid, nullptr, smNoneVd);
    // Reached only if no exception was thrown; without it, a centre that quietly returned some
    // order would pass.
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& E) {
    EXPECT_EQ(E.Message(), u"SortOrder for SortMarker None is not defined.");
  }
}

TEST_F(DBGridCentre, BothTypeChecksRefuseOnlyBinaryObjectAndReferenceKinds) {
  const db::TFieldTypes refused{
      db::ftUnknown,  db::ftBytes,           db::ftVarBytes,  db::ftBlob,      db::ftGraphic,    db::ftParadoxOle,
      db::ftDBaseOle, db::ftTypedBinary,     db::ftCursor,    db::ftArray,     db::ftReference,  db::ftDataSet,
      db::ftOraBlob,  db::ftOraClob,         db::ftInterface, db::ftIDispatch, db::ftConnection, db::ftParams,
      db::ftStream,   db::ftTimeStampOffset, db::ftObject};
  rtl::Owned<TCentreTypedField> field{rtl::Create<TCentreTypedField>(nullptr)};
  TCentreColumn* column = AddColumn(field.get());
  // Goes through the enumeration by number, so each type in the range is checked in both
  // directions: those in the set must be refused and the rest accepted. A change to either side of
  // the rule fails here.
  for (int t = db::ftUnknown; t <= db::ftSingle; ++t) {
    const auto type = static_cast<db::TFieldType>(t);
    SCOPED_TRACE(t);
    // The type changes on a field the column already holds, so the two checks must read it afresh
    // at each call.
    field->SetType(type);
    EXPECT_EQ(Default->CanColumnValueReadAsText(Grid, column), !refused.Contains(type));
    EXPECT_EQ(Default->ColumnValueTypeIsComparable(Grid, column), !refused.Contains(type));
  }
  TCentreColumn* fieldless = AddColumn();
  // Having no field is not the same as having one of unknown type: a fieldless column is accepted,
  // while ftUnknown is refused.
  EXPECT_TRUE(Default->CanColumnValueReadAsText(Grid, fieldless));
  EXPECT_TRUE(Default->ColumnValueTypeIsComparable(Grid, fieldless));
}

TEST_F(DBGridCentre, TheKeeperOptionsFollowTheGridsOptions) {
  Grid->SetOptions({});
  Grid->SetOptionsVd({});
  EXPECT_EQ(Default->GetGridSettingsKeeperOptions(Grid), TDBGridVdSettingsKeeperOptions{});
  // With both option sets empty, visibility is still kept. It is the base to which each case below
  // adds.
  EXPECT_EQ(Default->GetColumnSettingsKeeperOptions(Grid), TColumnVdSettingsKeeperOptions{cskoColVisibleVd});

  Grid->SetRowSizingAllowed(true);
  EXPECT_EQ(Default->GetGridSettingsKeeperOptions(Grid), TDBGridVdSettingsKeeperOptions{gskoRowHeightVd});

  struct TCase {
    TDBGridOptions Options;
    TDBGridVdOptions OptionsVd;
    TColumnVdSettingsKeeperOptions Expected;
  };
  const TCase cases[] = {
      {{}, {dghColumnResize}, {cskoColVisibleVd, cskoColWidthsVd}},
      {{}, {dghColumnMove}, {cskoColVisibleVd, cskoColIndexVd}},
      {{}, {dghAutoSortMarking}, {cskoColVisibleVd, cskoSortMarkerVd}},
      {{dgEditing}, {}, {cskoColVisibleVd, cskoDropDownRowsVd, cskoDropDownWidthVd}},
      {DefaultDBGridOptions,
       DefaultDBGridVdOptions,
       {cskoColVisibleVd, cskoColWidthsVd, cskoColIndexVd, cskoDropDownRowsVd, cskoDropDownWidthVd}},
  };
  // Both option sets are replaced in each pass, so nothing carries over between cases. The last
  // row shows the default options keeping widths, positions and drop-down sizes, but not sort
  // markers.
  for (const TCase& c : cases) {
    Grid->SetOptions(c.Options);
    Grid->SetOptionsVd(c.OptionsVd);
    EXPECT_EQ(Default->GetColumnSettingsKeeperOptions(Grid), c.Expected);
  }

  // An active row panel keeps the placements, a visible filter row the title filters.
  Grid->SetOptions({});
  Grid->SetOptionsVd({});
  Grid->RowPanel()->SetActive(true);
  EXPECT_EQ(Default->GetColumnSettingsKeeperOptions(Grid),
            (TColumnVdSettingsKeeperOptions{cskoColVisibleVd, cskoRowPanelColPlacementVd}));
  // Switched off before the filter row is shown, so that each expected set names one addition
  // only.
  Grid->RowPanel()->SetActive(false);
  Grid->STFilter()->SetVisible(true);
  EXPECT_EQ(Default->GetColumnSettingsKeeperOptions(Grid),
            (TColumnVdSettingsKeeperOptions{cskoColVisibleVd, cskoColSTFilterVd}));
  Grid->STFilter()->SetVisible(false);
}

TEST_F(DBGridCentre, TheDefaultOperatorFollowsTheOperandTypeAndIsEqualForALookup) {
  // Four different operators, so each answer shows which of the four settings it was taken from.
  Default->SetSTFilterDefaultNumberOperator(fdoGreaterThan);
  Default->SetSTFilterDefaultDateTimeOperator(fdoLessThan);
  Default->SetSTFilterDefaultBooleanOperator(fdoNotEqual);
  Default->SetSTFilterDefaultStringOperator(fdoContains);
  TCentreColumn* column = AddColumn();
  // An expression with no operand type, botNon, shares the string setting, so it expects
  // fdoContains as botString does.
  const std::pair<TSTOperandTypeVd, TSTFilterDefaultOperatorVd> cases[] = {{botNumber, fdoGreaterThan},
                                                                           {botDateTime, fdoLessThan},
                                                                           {botBoolean, fdoNotEqual},
                                                                           {botString, fdoContains},
                                                                           {botNon, fdoContains}};
  auto parsed = [](TSTOperandTypeVd Type) {
    TSTFilterExpressionVd expression;
    // Only the operand type is filled in; the choice of a default operator is tested on that
    // alone.
    expression.ExpressionType = Type;
    return expression;
  };
  for (auto [type, expected] : cases) {
    EXPECT_EQ(Default->GetSTFilterDefaultOperator(Grid, column, parsed(type)), expected);
  }

  // A title filter with a key field of its own compares keys.
  column->STFilter()->SetKeyField(u"id");
  for (auto [type, expected] : cases) {
    // The operand type no longer counts: a number, which gave fdoGreaterThan above, now gives
    // fdoEqual like the others.
    EXPECT_EQ(Default->GetSTFilterDefaultOperator(Grid, column, parsed(type)), fdoEqual);
  }
  // Cleared so that the column no longer has a key field of its own.
  column->STFilter()->SetKeyField(u"");

  // A lookup from n to a list of names.
  rtl::Owned<db::TMemoryDataSet> names{rtl::Create<db::TMemoryDataSet>(nullptr)};
  names->FieldDefs()->Add(u"id", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  names->AddRecordData({Variant(1), Variant(String(u"one"))});
  names->Open();
  // Created with the grid, unlike the fixture's Columns, because the lookup's key field n comes
  // from the grid's dataset. Declared after names, so the columns are destroyed before the dataset
  // they refer to.
  rtl::Owned<TGridAxisBarsVd> gridColumns{rtl::Create<TGridAxisBarsVd>(Grid, TCentreColumn::StaticClass())};
  auto* lookup = static_cast<TCentreColumn*>(gridColumns->Add());
  lookup->SetFieldName(u"n");
  lookup->LookupParams()->SetKeyFieldNames(u"n");
  lookup->LookupParams()->SetLookupKeyFieldNames(u"id");
  lookup->LookupParams()->SetLookupDisplayFieldName(u"name");
  lookup->LookupParams()->SetLookupDataSet(names.get());
  // Stops the test if the lookup was not set up properly; the loop below would otherwise be
  // testing an ordinary column.
  ASSERT_TRUE(lookup->LookupParams()->LookupActive());
  for (auto [type, expected] : cases) {
    EXPECT_EQ(Default->GetSTFilterDefaultOperator(Grid, lookup, parsed(type)), fdoEqual);
  }
}

TEST_F(DBGridCentre, RegistrationAddsOnceAndFollowsTheGridsCentre) {
  EXPECT_EQ(Grid->Center(), Default);
  EXPECT_TRUE(Default->GridInChangeNotification(Grid));

  TDBGridVdCenter* other = rtl::Create<TDBGridVdCenter>();
  Grid->SetCenter(other);
  // Setting a centre moves the registration: the grid leaves the old list and joins the new one in
  // the same call.
  EXPECT_FALSE(Default->GridInChangeNotification(Grid));
  EXPECT_TRUE(other->GridInChangeNotification(Grid));

  // A second registration is not kept: one removal takes the grid out.
  other->AddChangeNotification(Grid);
  other->RemoveChangeNotification(Grid);
  EXPECT_FALSE(other->GridInChangeNotification(Grid));
  // The grid lets go of the centre before it is freed, so this test does not depend on what
  // happens to grids still attached to a freed centre.
  Grid->SetCenter(nullptr);
  rtl::Free(other);

  // A grid being freed leaves its centre's list.
  TCustomDBGridVd* second = rtl::Create<TCustomDBGridVd>(nullptr);
  EXPECT_TRUE(Default->GridInChangeNotification(second));
  rtl::Free(second);
  EXPECT_FALSE(Default->GridInChangeNotification(second));
}

TEST_F(DBGridCentre, GridsOfAFreedCentreGoOnWithTheDefaultCentreAndThenWithNone) {
  TCustomDBGridVd* second = rtl::Create<TCustomDBGridVd>(nullptr);
  TDBGridVdCenter* application = rtl::Create<TDBGridVdCenter>();
  Grid->SetCenter(application);
  second->SetCenter(application);
  // Freed while two grids still point to it, so it has to release both and not just one of them.
  rtl::Free(application);

  int defaultFilters = 0;
  Default->SetOnApplyFilter([&](rtl::TObject*) { ++defaultFilters; });
  for (TCustomDBGridVd* grid : {Grid, second}) {
    // The grids are not re-attached: their own centre is null, and the default is found through
    // CenterOrDefault each time it is asked for.
    EXPECT_EQ(grid->Center(), nullptr);
    ASSERT_EQ(grid->CenterOrDefault(), Default);
    grid->CenterOrDefault()->ApplyFilter(grid);
  }
  // One call from each grid, which shows that the fallback centre works and is not merely
  // returned.
  EXPECT_EQ(defaultFilters, 2);

  // The default centre takes itself out as it goes, and leaves no grid pointing at it.
  second->SetCenter(Default);
  // By now second is attached to Default explicitly while Grid only falls back to it. Both must
  // end up with no centre at all.
  rtl::Free(Default);
  EXPECT_EQ(DefaultDBGridVdCenter(), nullptr);
  for (TCustomDBGridVd* grid : {Grid, second}) {
    EXPECT_EQ(grid->Center(), nullptr);
    EXPECT_EQ(grid->CenterOrDefault(), nullptr);
  }
  rtl::Free(second);
  // A grid created while there is no default must start without a centre and must also be freed
  // without one.
  TCustomDBGridVd* late = rtl::Create<TCustomDBGridVd>(nullptr);
  EXPECT_EQ(late->Center(), nullptr);
  rtl::Free(late);
}

TEST_F(DBGridCentre, ThePlainForwardsHandTheirArgumentsBackToTheGrid) {
  rtl::Owned<TForwardedGrid> grid{rtl::Create<TForwardedGrid>(nullptr)};
  rtl::Owned<ui::TPopupMenu> menu{rtl::Create<ui::TPopupMenu>(nullptr)};
  rtl::Owned<rtl::TStringList> items{rtl::Create<rtl::TStringList>()};
  // One string, so that the count logged by the grid, and checked again further down, is not the
  // zero of an empty list.
  items->Add(u"kept");
  grid->Menu = menu.get();
  TColumnVd* column = grid->Columns()->Add();
  grid->LogColumn = column;
  // The two area types print as 1 and 4, which is the "14" in the expected log lines.
  const TCellAreaTypeVd area{hctDataVd, vctFooterVd};

  EXPECT_EQ(Default->GetCellPopupMenu(grid.get(), {10, 20}, {3, 4}, {5, 6}, area, {1, 2}, true, column, nullptr),
            menu.get());
  // The editor flag is false here and true in the call above, so the two log lines also show that
  // the flag is passed through and not fixed.
  Default->BuildCellPopupMenu(grid.get(), menu.get(), {10, 20}, {3, 4}, {5, 6}, area, {1, 2}, false, column, nullptr);
  EXPECT_EQ(Default->CalcIndicatorRowNumAreaWidth(grid.get()), 23);
  Default->DefaultFillSTFilterListValues(grid.get(), column, items.get());
  // Neither the centre nor the grid has a handler for this press, so it runs through to the grid's
  // default, which logs "title down 00 1 78".
  Default->IndicatorTitleMouseDown(grid.get(), {0, 0}, ui::mbRight, {}, 7, 8);
  EXPECT_EQ(grid->Log, (std::vector<std::string>{"get 10,20 3,4 5,6 14 1,2 editor column no-node",
                                                 "build into menu 10,20 3,4 5,6 14 1,2 no-editor column no-node",
                                                 "fill column 1", "title down 00 1 78"}));

  // What the grid answers by itself until its menus and title filters are built (the
  // record numbers take their least width), and what the centre answers with no grid at all.
  EXPECT_EQ(Default->GetCellPopupMenu(Grid, {}, {}, {}, area, {}, false, nullptr, nullptr), nullptr);
  EXPECT_EQ(Default->CalcIndicatorRowNumAreaWidth(Grid), 11);
  Default->DefaultFillSTFilterListValues(Grid, nullptr, items.get());
  // The plain grid adds nothing to the list and removes nothing, so the string put in at the start
  // is still the only one.
  EXPECT_EQ(items->Count(), 1);
  EXPECT_EQ(Default->GetCellPopupMenu(nullptr, {}, {}, {}, area, {}, false, nullptr, nullptr), nullptr);
  EXPECT_EQ(Default->CalcIndicatorRowNumAreaWidth(nullptr), 0);
  // Has no result to compare: the call passes if it returns without failing on the null grid.
  Default->IndicatorTitleMouseDown(nullptr, {0, 0}, ui::mbLeft, {}, 0, 0);

  // The grouping panel names a column by its title.
  column->Title()->SetCaption(u"Patient");
  // Starts with other text, so the check shows that the caption replaces the value and is not
  // added to it.
  String text = u"before";
  Default->GetGroupPanelColumnText(grid.get(), column, text);
  EXPECT_EQ(text, u"Patient");
}

TEST_F(DBGridCentre, AnIndicatorTitlePressPassesTheCentresHandlerThenTheGridsBeforeTheGridsDefault) {
  rtl::Owned<TForwardedGrid> grid{rtl::Create<TForwardedGrid>(nullptr)};
  struct TCase {
    bool CentreProcesses;
    bool GridAssigned;
    bool GridProcesses;
    std::vector<std::string> Expected;
  };
  // The second row is the one that fixes the order: the grid has a handler, yet it is not called
  // once the centre's has processed the press. The third shows that handlers which decline let the
  // press go on to the default.
  const TCase cases[] = {
      {false, false, false, {"centre", "title down 12 0 34"}},
      {true, true, false, {"centre"}},
      {false, true, false, {"centre", "grid", "title down 12 0 34"}},
      {false, true, true, {"centre", "grid"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.CentreProcesses) + std::to_string(c.GridAssigned) + std::to_string(c.GridProcesses));
    grid->Log.clear();
    Default->SetOnIndicatorTitleMouseDown(
        [&](TCustomGridVd*, TGridCoord, ui::TMouseButton, ui::TShiftState, int, int, bool& Processed) {
          // Writes to the grid's own log, so that the centre, the grid's handler and the default
          // appear in the order they ran.
          grid->Log.push_back("centre");
          Processed = c.CentreProcesses;
        });
    TGridVdCellMouseEvent handler = nullptr;
    if (c.GridAssigned)
      handler = [&](TCustomGridVd* Sender, TGridCoord Cell, ui::TMouseButton, ui::TShiftState, int X, int,
                    bool& Processed) {
        EXPECT_EQ(Sender, grid.get());
        EXPECT_EQ(Cell.Y, 2);
        EXPECT_EQ(X, 3);
        grid->Log.push_back("grid");
        Processed = c.GridProcesses;
      };
    grid->SetOnIndicatorTitleMouseDown(handler);
    Default->IndicatorTitleMouseDown(grid.get(), TGridCoord{1, 2}, ui::mbLeft, {}, 3, 4);
    EXPECT_EQ(grid->Log, c.Expected);
  }
}

TEST_F(DBGridCentre, CellParametersPassTheCentreBeforeTheColumnsEventAndAFreedCentreFallsBackToTheDefault) {
  // Puts the dataset on the record whose s is "b", the text that the expected strings below start
  // with.
  DataSet->First();
  TColumnVd* column = Grid->Columns()->Add();
  column->SetFieldName(u"s");
  column->SetOnGetCellParams(
      [](rtl::TObject*, bool, TColCellParamsVd* Params) { Params->SetText(Params->Text() + u"+column"); });
  Default->Mark = u"+default";
  // The centre's mark comes before the column's, so the column's event sees the text as the centre
  // left it and has the last word.
  EXPECT_EQ(column->GetTextValue(true), u"b+default+column");

  // The grid creates the parameters object, but the caller owns it and has to free it.
  rtl::Owned<TAxisColCellParamsVd> params(Grid->CreateColCellParams());
  column->GetColCellParams(true, params.get());
  EXPECT_EQ(Default->SeenGrid, Grid);
  EXPECT_EQ(Default->SeenColumn, column);
  EXPECT_TRUE(Default->SeenEditMode);

  auto* application = rtl::Create<TMarkingCenter>();
  application->Mark = u"+application";
  Grid->SetCenter(application);
  // Only the grid's own centre marks the text; the default centre is a replacement for a missing
  // one and does not run in addition.
  EXPECT_EQ(column->GetTextValue(true), u"b+application+column");
  rtl::Free(application);
  EXPECT_EQ(Grid->Center(), nullptr);
  // The same column follows the change without being set up again, so the centre is looked up at
  // each request for text and not remembered by the column.
  EXPECT_EQ(column->GetTextValue(true), u"b+default+column");
  // At shut-down, with the default gone too, the column's own event still runs.
  rtl::Free(Default);
  EXPECT_EQ(column->GetTextValue(true), u"b+column");
}

}  // namespace
