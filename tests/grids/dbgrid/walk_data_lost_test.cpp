// Walks over the grid's dataset (an export, a search, a filter, a paint) whose handlers
// close or free the dataset on the way: the export and the search stop with an error that
// names them, the dataset refuses to go from inside its own record filter, and a paint
// draws the grid as it now stands without an error for the user.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;

// A grid that runs a hook of the test after each cell text its search panel reads.
class TCellTextHookGridVd : public TCustomDBGridVd {
 public:
  explicit TCellTextHookGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void GetSearchPanelCellText(TColumnVd* Column, String& Text) override {
    // The text first: what the hook takes away is not read after it.
    TCustomDBGridVd::GetSearchPanelCellText(Column, Text);
    if (OnCellText) OnCellText();
  }
  std::function<void()> OnCellText;
};

enum TTakeAway { kClose, kFree };

class WalkDataLost : public TStdTest {
 protected:
  WalkDataLost() {
    Restore();
    Grid = Make<TCellTextHookGridVd>(0, 0, 300, 150);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
    H.Pump();
    ui::Application()->SetOnException(
        [this](rtl::TObject*, const rtl::Exception& E) { Reported.push_back(rtl::StringToUtf8(E.Message())); });
  }
  ~WalkDataLost() override {
    // The grid lets go of its data before the table goes.
    rtl::Free(Grid);
    rtl::Free(DataSet);
  }

  // The table open under the grid again, made anew when it was freed, on its first record.
  void Restore() {
    if (DataSet == nullptr) {
      DataSet = rtl::Create<db::TMemoryDataSet>(nullptr);
      DataSet->SetName(u"Visits");
      DataSet->FieldDefs()->Add(u"id", db::ftInteger);
      DataSet->FieldDefs()->Add(u"s", db::ftString, 20);
      for (int r = 0; r < 30; ++r)
        DataSet->AddRecordData({Variant(r), Variant(rtl::Utf8ToString("r" + std::to_string(r)))});
      Source->SetDataSet(DataSet);
    }
    DataSet->Open();
    DataSet->First();
    H.Pump();
  }
  // The grid's own columns instead of the dataset's defaults, which a close makes anew.
  void OwnColumns() {
    for (const char16_t* field : {u"id", u"s"}) Grid->Columns()->Add()->SetFieldName(field);
    H.Pump();
  }
  // A callback that takes the dataset away on its Nth call, once.
  std::function<void()> TakeAwayOnCall(int N, TTakeAway How) {
    return [this, N, How, calls = 0]() mutable {
      if (++calls != N || DataSet == nullptr) return;
      if (How == kClose) return DataSet->Close();
      // A free the dataset refuses leaves it in place.
      rtl::Free(DataSet);
      DataSet = nullptr;
    };
  }
  // The message of the EDatabaseError Action raises, "" without one.
  static std::string DatabaseError(const std::function<void()>& Action) {
    try {
      Action();
    } catch (const db::EDatabaseError& E) {
      return rtl::StringToUtf8(E.Message());
    }
    return {};
  }
  static std::string Lost(const char* Operation, TTakeAway How) {
    return std::string(How == kClose ? "Visits: " : "") + Operation + " stopped: its dataset was " +
           (How == kClose ? "closed" : "freed") + " while it ran";
  }
  static const char* Name(TTakeAway How) { return How == kClose ? "close" : "free"; }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  db::TMemoryDataSet* DataSet = nullptr;
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TCellTextHookGridVd* Grid = nullptr;
  std::vector<std::string> Reported;
};

// Each format's walk, with the cell's parameter event or the footer's taking the dataset
// away half way: the error names the export, nothing is read of the dataset after it, and
// the grid paints on without an error.
TEST_F(WalkDataLost, AnExportStopsWithAnErrorWhenAHandlerTakesItsDataSetAway) {
  struct Case {
    const rtl::TClass* Format;
    bool Footer;
    TTakeAway How;
  };
  const Case cases[] = {
      {TDBGridVdExportAsText::StaticClass(), false, kClose}, {TDBGridVdExportAsText::StaticClass(), false, kFree},
      {TDBGridVdExportAsRTF::StaticClass(), false, kClose},  {TDBGridVdExportAsRTF::StaticClass(), false, kFree},
      {TDBGridVdExportAsText::StaticClass(), true, kClose},  {TDBGridVdExportAsText::StaticClass(), true, kFree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Format->ClassName()) + (c.Footer ? " footer " : " cell ") + Name(c.How));
    // The last case's handlers go before anything paints again.
    Grid->SetOnGetCellParams(nullptr);
    Grid->SetOnGetFooterParams(nullptr);
    Restore();
    Grid->SetFooterRowCount(c.Footer ? 1 : 0);
    // The cell's event on the fifth record's first cell; the footer's on its first cell.
    std::function<void()> takeAway = TakeAwayOnCall(c.Footer ? 1 : 9, c.How);
    if (c.Footer)
      Grid->SetOnGetFooterParams([&](rtl::TObject*, rtl::Integer, rtl::Integer, TColumnVd*, gfx::TFont*, gfx::TColor&,
                                     rtl::TAlignment&, TGridDrawState, String&) { takeAway(); });
    else
      Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) { takeAway(); });
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    EXPECT_EQ(DatabaseError([&] { ExportGridToStream(c.Format, Grid, stream.get(), true); }), Lost("Export", c.How));
    if (DataSet != nullptr) {
      EXPECT_FALSE(DataSet->ControlsDisabled());
    }
    Grid->Invalidate();
    H.Pump();
    EXPECT_EQ(Reported, std::vector<std::string>{});
  }
  Grid->SetOnGetCellParams(nullptr);
  Grid->SetOnGetFooterParams(nullptr);
}

// Find Next of the search panel reads each cell through the grid's text hook: one that takes
// the dataset away ends the search with its error, the grid is left usable.
TEST_F(WalkDataLost, ASearchStopsWithAnErrorWhenTheCellTextTakesItsDataSetAway) {
  for (TTakeAway how : {kClose, kFree}) {
    SCOPED_TRACE(Name(how));
    Restore();
    TDBGridSearchPanelVd* panel = Grid->SearchPanel();
    panel->SetEnabled(true);
    panel->SetSearchingText(u"r25");
    Grid->OnCellText = TakeAwayOnCall(6, how);
    EXPECT_EQ(DatabaseError([&] { panel->FindNext(); }), Lost("Search", how));
    Grid->OnCellText = nullptr;
    if (DataSet != nullptr) {
      EXPECT_FALSE(DataSet->ControlsDisabled());
    }
    Grid->Invalidate();
    H.Pump();
    EXPECT_EQ(Reported, std::vector<std::string>{});
    // Searched again over the table back in place, the search finds its record.
    Restore();
    EXPECT_TRUE(panel->FindNext());
    EXPECT_EQ(DataSet->FieldByName(u"id")->AsInteger(), 25);
  }
}

// The search panel's filter runs inside the dataset's record filter: there the dataset
// refuses to close or go, the error reaches the caller, and the table stays whole.
TEST_F(WalkDataLost, TheSearchFilterCannotCloseOrFreeTheDataSetFromInsideItsRecordFilter) {
  for (TTakeAway how : {kClose, kFree}) {
    SCOPED_TRACE(Name(how));
    Restore();
    TDBGridSearchPanelVd* panel = Grid->SearchPanel();
    panel->SetEnabled(true);
    panel->SetSearchingText(u"r2");
    Grid->OnCellText = TakeAwayOnCall(3, how);
    const std::string error = DatabaseError([&] { panel->ApplySearchFilter(); });
    Grid->OnCellText = nullptr;
    EXPECT_EQ(error, std::string("Visits: Cannot ") + Name(how) + " a dataset from its own record filter or calculated fields");
    ASSERT_NE(DataSet, nullptr);
    EXPECT_TRUE(DataSet->Active());
    Grid->Invalidate();
    H.Pump();
    EXPECT_EQ(Reported, std::vector<std::string>{});
    panel->CancelSearchFilter();
    DataSet->Last();
    EXPECT_EQ(DataSet->RecNo(), 30);
  }
}

// A paint-time handler (a cell's parameters, a footer's, a title's, a title button's, a
// title's own drawing) that closes or frees the dataset in the middle of a paint, over the
// dataset's own columns (which a close makes anew) and over the grid's: no error reaches
// the user, nothing reads a column or record that went with the data, and the grid is drawn
// as it now stands.
TEST_F(WalkDataLost, APaintThatLosesItsDataSetDrawsTheEmptyGridWithoutAnError) {
  enum THandler { kCell, kFooter, kTitle, kTitleButton, kTitleDrawing };
  static const char* const kNames[] = {"cell", "footer", "title", "title button", "title drawing"};
  for (THandler handler : {kCell, kFooter, kTitle, kTitleButton, kTitleDrawing})
    for (bool own : {false, true})
      for (TTakeAway how : {kClose, kFree}) {
        SCOPED_TRACE(std::string(kNames[handler]) + (own ? " own columns " : " default columns ") + Name(how));
        Restore();
        if (!own) Grid->Columns()->SetState(csDefault);
        if (own && Grid->Columns()->State() != csCustomized) OwnColumns();
        Grid->SetFooterRowCount(handler == kFooter ? 1 : 0);
        H.Pump();
        std::function<void()> takeAway = TakeAwayOnCall(handler == kCell ? 5 : 1, how);
        int calls = 0;
        const auto call = [&] {
          ++calls;
          takeAway();
        };
        switch (handler) {
          case kCell:
            // The space past the last column asks too, without a column.
            Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd* Column, gfx::TFont*, gfx::TColor&, TGridDrawState) {
              if (Column != nullptr) call();
            });
            break;
          case kFooter:
            Grid->SetOnGetFooterParams([&](rtl::TObject*, rtl::Integer, rtl::Integer, TColumnVd*, gfx::TFont*,
                                           gfx::TColor&, rtl::TAlignment&, TGridDrawState, String&) { call(); });
            break;
          case kTitle:
            Grid->SetOnGetTitleParams([&](TCustomDBGridVd*, TDBGridDrawTitleCellParamsVd*) { call(); });
            break;
          case kTitleButton:
            Grid->SetOnGetBtnParams(
                [&](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TSortMarkerVd&, bool) { call(); });
            break;
          case kTitleDrawing:
            Grid->SetOnDrawTitleCell([&](TCustomDBGridVd*, gfx::TCanvas*, const gfx::TRect&,
                                         TDBGridDrawTitleCellParamsVd*, bool&) { call(); });
            break;
        }
        Grid->Invalidate();
        H.Pump();
        EXPECT_EQ(Reported, std::vector<std::string>{});
        // Titles and footers show without data too, and the grid's second pass asks again.
        if (handler == kCell)
          EXPECT_EQ(calls, 5) << "no record cell painted after the data went";
        else
          EXPECT_GE(calls, 1) << "the handler never ran";
        EXPECT_FALSE(Grid->DataLink()->Active());
        Grid->SetOnGetCellParams(nullptr);
        Grid->SetOnGetFooterParams(nullptr);
        Grid->SetOnGetTitleParams(nullptr);
        Grid->SetOnGetBtnParams(nullptr);
        Grid->SetOnDrawTitleCell(nullptr);
      }
  Grid->SetFooterRowCount(0);
}

}  // namespace
