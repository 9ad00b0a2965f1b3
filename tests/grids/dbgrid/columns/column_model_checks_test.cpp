// The column model's behaviour that needs the whole grid: selected rows taking over from a
// rectangle, the selected rows on screen under a filter row, and, over a dataset that hands
// the grid an in-memory table, the columns' lookup caches, the rows' heights fitted to their
// contents and the selection kept as the table's record references.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/tools/images/graphic_providers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// --- Selected rows over a rectangle, and on screen under a filter row.

class SelectionChecks : public ::testing::Test {
 protected:
  SelectionChecks() : f(3, true, 6) {
    SetOption(f.Grid, dgMultiSelect, true);
    Rows()->SetLinkActive(true);
    f.Grid->DataLink()->SetBufferCount(6);
    f.Grid->SetRowCount(7);
  }
  TBookmarkListVd* Rows() const { return f.Grid->SelectedRows(); }
  db::TDataSet* Data() const { return f.Table.DataSet.get(); }
  void GoTo(int Index) {
    Data()->First();
    Data()->MoveBy(Index);
  }
  TColumnsGridFixture f;
};

TEST_F(SelectionChecks, TheFirstBookmarkUnderARectangleMakesARowSelectionThatKeepsIt) {
  TDBGridVdSelection* selection = f.Grid->SelectionVd();
  GoTo(1);
  selection->Rect()->Select(0, Data()->Bookmark(), false);
  selection->Rect()->Select(2, Data()->Bookmark(), true);
  ASSERT_EQ(selection->SelectionType(), gstRectangle);
  std::vector<rtl::Integer> countsReported;
  f.Grid->SetOnSelectedRowsItemChanged(
      TDBGridSelectedRowsItemChangedVd([&](TCustomDBGridVd*, const db::TBookmark&, rtl::TListNotification) {
        countsReported.push_back(Rows()->Count());
      }));

  GoTo(3);
  Rows()->SetCurrentRowSelected(true);

  EXPECT_EQ(selection->SelectionType(), gstRecordBookmarks);
  ASSERT_EQ(Rows()->Count(), 1);
  EXPECT_TRUE(Rows()->CurrentRowSelected());
  EXPECT_EQ(selection->Rect()->Anchor().Col, -1) << "the rectangle went";
  EXPECT_EQ(countsReported, std::vector<rtl::Integer>{1});

  GoTo(4);
  Rows()->SetCurrentRowSelected(true);
  EXPECT_EQ(Rows()->Count(), 2);
  EXPECT_EQ(selection->SelectionType(), gstRecordBookmarks);
}

TEST_F(SelectionChecks, SelectedRowsOnScreenStartBelowTheFilterRow) {
  for (bool filterRow : {false, true}) {
    SCOPED_TRACE(filterRow ? "filter row" : "titles only");
    f.Grid->STFilter()->SetVisible(filterRow);
    ASSERT_EQ(f.Grid->TopDataOffset(), filterRow ? 2 : 1);
    f.Grid->SetRowCount(6 + f.Grid->TopDataOffset());
    Rows()->Clear();
    GoTo(1);
    Rows()->SetCurrentRowSelected(true);
    GoTo(3);
    Rows()->SetCurrentRowSelected(true);
    Data()->First();
    const TGridRect rect = f.Grid->SelectionVd()->SelectionToGridRect();
    EXPECT_EQ(rect.Top, 1 + f.Grid->TopDataOffset());
    EXPECT_EQ(rect.Bottom, 3 + f.Grid->TopDataOffset());
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(rect.Right, f.Grid->ColCount() - 1);
  }
}

// --- Over an in-memory table.

// A memory dataset that hands the grid the in-memory table double, answering also what the
// column model asks of it: the index of the record being read, whether a bookmark is one of
// its records, and each record's own reference.
class TRefTableDataSet : public TMemTableDataSet {
 public:
  explicit TRefTableDataSet(rtl::TComponent* AOwner) : TMemTableDataSet(AOwner) {}
  rtl::Integer GetCurrentRecordIndex() override { return IndexAnswer ? *IndexAnswer : RecNo() - 1; }
  bool IsBookmarkOfRecord(const db::TBookmark& Bookmark) override { return BookmarksOfRecords && !Bookmark.empty(); }
  rtl::TObject* GetCurrentRecordRef() override {
    const rtl::Integer index = RecNo() - 1;
    if (index == UnreadableRecord) throw rtl::Exception(u"The record cannot be read");
    return Refs.at(static_cast<size_t>(index)).get();
  }

  std::optional<rtl::Integer> IndexAnswer;
  bool BookmarksOfRecords = true;
  rtl::Integer UnreadableRecord = -1;
  std::vector<rtl::Owned<rtl::TObject>> Refs;
};

// A picture format whose reading fails for another reason than its data.
class TFailingPicture : public gfx::TBitmap {
  RTL_CLASS(TFailingPicture, gfx::TBitmap)
 public:
  void LoadFromStream(rtl::TStream*) override { throw rtl::EReadError(u"The device is gone"); }
};

// Claims data beginning with "XX".
class TFailingProvider : public TGraphicProviderVd {
 public:
  struct TClassOps : TGraphicProviderVd::TClassOps {
    const rtl::TClass* GetImageClassForStream(const std::uint8_t* Start, std::size_t Count) const override {
      return Count >= 2 && Start[0] == 'X' && Start[1] == 'X' ? TFailingPicture::StaticClass() : nullptr;
    }
  };
  RTL_CLASS_WITH_OPS(TFailingProvider, TGraphicProviderVd, TClassOps)
};

// A grid on a shown form over four records (num 1 to 4, a text, a picture) read through the
// table, with the lookup of num in a list of names ready for its first column.
class MemTableChecks : public TStdTest {
 protected:
  MemTableChecks() {
    Data->FieldDefs()->Add(u"num", db::ftInteger);
    Data->FieldDefs()->Add(u"txt", db::ftString, 20);
    Data->FieldDefs()->Add(u"pic", db::ftGraphic);
    for (int r = 1; r <= 4; ++r) {
      Data->AddRecordData({rtl::Variant(r), rtl::Variant(rtl::String(u"ab ab ab")), rtl::Variant()});
      Data->Refs.emplace_back(rtl::Create<rtl::TObject>());
    }
    Source->SetDataSet(Data.get());
    Data->Open();
    Names->FieldDefs()->Add(u"id", db::ftInteger);
    Names->FieldDefs()->Add(u"name", db::ftString, 20);
    int id = 0;
    for (const char16_t* name : {u"one", u"two", u"three", u"four"})
      Names->AddRecordData({rtl::Variant(++id), rtl::Variant(rtl::String(name))});
    Names->Open();

    Grid = Make<TCustomDBGridVd>(0, 0, 300, 200);
    for (const char16_t* field : {u"num", u"txt", u"pic"}) Grid->Columns()->Add()->SetFieldName(field);
    Grid->SetColCount(Grid->IndicatorOffset() + 3);
    Grid->SetFixedColCount(1);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
  }
  TColumnVd* Col(int Index) const { return Grid->Columns()->Columns(Index); }
  void LookUpNames() {
    TDBLookupDataVd* lookup = Col(0)->LookupParams();
    lookup->SetKeyFieldNames(u"num");
    lookup->SetLookupDataSet(Names.get());
    lookup->SetLookupKeyFieldNames(u"id");
    lookup->SetLookupDisplayFieldName(u"name");
  }
  // The cache as texts, "-" for an entry not filled.
  std::vector<std::string> Cache() const {
    std::vector<std::string> texts;
    for (const rtl::Variant& v : Col(0)->LookupParams()->LookupValues())
      texts.push_back(rtl::VarIsEmpty(v) ? "-" : rtl::VarIsNull(v) ? "null" : rtl::StringToUtf8(rtl::VarToStr(v)));
    return texts;
  }
  std::string Shown() const { return rtl::StringToUtf8(Col(0)->DisplayText()); }
  void GoTo(int Index) {
    Data->First();
    Data->MoveBy(Index);
  }

  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  rtl::Owned<TRefTableDataSet> Data{rtl::Create<TRefTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> Names{rtl::Create<db::TMemoryDataSet>(nullptr)};
  TCustomDBGridVd* Grid = nullptr;
};

TEST_F(MemTableChecks, TheLookupCacheFillsPerRecordAndFollowsTheTablesRecords) {
  ASSERT_TRUE(Grid->HasIntMemTable());
  LookUpNames();
  ASSERT_TRUE(Col(0)->LookupParams()->LookupActive());
  Grid->RebuildColumnLookupCache(Col(0));
  EXPECT_EQ(Cache(), (std::vector<std::string>{"-", "-", "-", "-"}));

  for (int i = 0; i < 4; ++i) {
    GoTo(i);
    Shown();
  }
  EXPECT_EQ(Cache(), (std::vector<std::string>{"one", "two", "three", "four"}));

  // An index the cache does not hold shows nothing; -1 asks the lookup itself.
  Data->IndexAnswer = 7;
  EXPECT_EQ(Shown(), "");
  GoTo(1);
  Col(0)->LookupParams()->LookupValues()[1] = rtl::Variant(rtl::String(u"stale"));
  Data->IndexAnswer = -1;
  EXPECT_EQ(Shown(), "two");
  EXPECT_EQ(Cache()[1], "stale") << "a direct lookup leaves the cache alone";
  Data->IndexAnswer.reset();

  // The table's record events shift the entries: inserted (filled from the current record),
  // changed, deleted, and the whole table refreshed.
  GoTo(2);
  Grid->HandleMemTableEvent(1, 0, 0);
  EXPECT_EQ(Cache(), (std::vector<std::string>{"one", "three", "stale", "three", "four"}));
  Grid->HandleMemTableEvent(0, 2, 0);
  EXPECT_EQ(Cache(), (std::vector<std::string>{"three", "stale", "three", "four"}));
  GoTo(3);
  Grid->HandleMemTableEvent(1, 1, 0);
  EXPECT_EQ(Cache(), (std::vector<std::string>{"three", "four", "three", "four"}));
  Grid->HandleMemTableEvent(-1, 4, -1);
  EXPECT_EQ(Cache(), (std::vector<std::string>{"-", "-", "-", "-"}));
}

TEST_F(MemTableChecks, AChangedRecordRefreshesItsCacheEntryWhenTheBookmarkIsTheTables) {
  LookUpNames();
  Grid->RebuildColumnLookupCache(Col(0));
  GoTo(2);
  for (bool ofTable : {false, true}) {
    Data->BookmarksOfRecords = ofTable;
    Col(0)->LookupParams()->LookupValues()[2] = rtl::Variant(rtl::String(u"stale"));
    Col(0)->DataRecordChanged(nullptr);
    EXPECT_EQ(Cache()[2], ofTable ? "three" : "stale") << ofTable;
  }
  // Another field than the key or the column's own changes nothing.
  Col(0)->LookupParams()->LookupValues()[2] = rtl::Variant(rtl::String(u"stale"));
  Col(0)->DataRecordChanged(Data->FieldByName(u"txt"));
  EXPECT_EQ(Cache()[2], "stale");
  Col(0)->DataRecordChanged(Data->FieldByName(u"num"));
  EXPECT_EQ(Cache()[2], "three");
}

// The source goes first, as a form's components may: the lookup lets go of it instead of
// taking it up again while the source empties its list of links.
TEST_F(MemTableChecks, ADataSourceFreedBeforeTheGridLeavesTheLookupInactive) {
  LookUpNames();
  ASSERT_TRUE(Col(0)->LookupParams()->LookupActive());
  Source.reset();
  EXPECT_EQ(Grid->DataSource(), nullptr);
  EXPECT_FALSE(Col(0)->LookupParams()->LookupActive());
  EXPECT_EQ(Shown(), "");
}

std::vector<std::uint8_t> PictureBytes(int Width, int Height) {
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  bitmap->SetSize(Width, Height);
  rtl::TMemoryStream stream;
  bitmap->SaveToStream(&stream);
  const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
  return {data, data + stream.Size()};
}

TEST_F(MemTableChecks, RowsFitAPictureScaledToTheColumnOrTheStandardHeight) {
  Grid->SetDrawGraphicData(true);
  const auto store = [this](const std::vector<std::uint8_t>& Bytes) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    stream.SetPosition(0);
    Data->Edit();
    static_cast<db::TBlobField*>(Data->FieldByName(u"pic"))->LoadFromStream(&stream);
    Data->Post();
  };
  const rtl::Integer standard = Grid->StdDefaultRowHeight();
  // Non-flat with row lines of 1: the picture's height plus 1, 2 and the line.
  ASSERT_FALSE(Grid->Flat());
  ASSERT_EQ(Grid->GridLineWidth(), 1);
  TColumnVd* pic = Col(2);
  ASSERT_EQ(pic->GetBarType(), ctGraphicData);

  store(PictureBytes(100, 91));
  SetOptionVd(Grid, dghAutoFitRowHeight, false);
  pic->SetWidth(60);
  EXPECT_EQ(pic->CalcRowHeight(), standard) << "rows keep the standard height unless they fit";
  SetOptionVd(Grid, dghAutoFitRowHeight, true);
  // 91 / (100 / 60) = 54.6: rounded, not cut.
  EXPECT_EQ(pic->CalcRowHeight(), 55 + 4);
  pic->SetWidth(200);
  EXPECT_EQ(pic->CalcRowHeight(), 91 + 4) << "a wide column shows the picture as it is";
  pic->SetWidth(0);
  EXPECT_EQ(pic->CalcRowHeight(), standard) << "a column of no width";
  pic->SetWidth(60);

  store({'x', 'y', 'z', 'q', 'w', 'e', 'r', 't', 'y'});
  EXPECT_EQ(pic->CalcRowHeight(), standard) << "bytes that are no picture";

  std::vector<std::uint8_t> cut = PictureBytes(100, 91);
  cut.resize(30);
  store(cut);
  EXPECT_EQ(pic->CalcRowHeight(), standard) << "a picture cut short";

  // A picture that fails otherwise than as a picture: the failure reaches the caller.
  RegisterGraphicProviderVd(TFailingProvider::StaticClass());
  rtl::ScopeExit providers([] {
    FreeGraphicProvidersVd();
    CreateGraphicProvidersVd();
    RegisterGraphicProviderVd(TBMPGraphicProviderVd::StaticClass());
  });
  store({'X', 'X', 'X', 'X'});
  EXPECT_THROW(pic->CalcRowHeight(), rtl::EReadError);
}

TEST_F(MemTableChecks, AWrappedTextAddsTheCellsLinesToItsHeight) {
  SetOptionVd(Grid, dghAutoFitRowHeight, true);
  TColumnVd* txt = Col(1);
  txt->SetWordWrap(true);
  // "ab" fits the text width, "ab ab" does not: three lines.
  txt->SetWidth(3 + 25);
  const rtl::Integer line = Grid->Canvas()->TextHeight(u"Wg");
  ASSERT_GT(3 * line, Grid->StdDefaultRowHeight());
  struct TCase {
    bool Flat, RowLines;
    rtl::Integer Extra;
  } cases[] = {{false, true, 1 + 2 + 1}, {true, true, 1 + 1}, {false, false, 1 + 2}, {true, false, 1}};
  for (const TCase& c : cases) {
    Grid->SetFlat(c.Flat);
    SetOption(Grid, dgRowLines, c.RowLines);
    EXPECT_EQ(txt->CalcRowHeight(), 3 * line + c.Extra) << "flat " << c.Flat << ", row lines " << c.RowLines;
  }
  txt->SetWidth(400);
  EXPECT_EQ(txt->CalcRowHeight(), Grid->StdDefaultRowHeight()) << "one line fits the standard row";
}

// Scrolling through the table's view, the grid's data rows are the view records, read
// through the table: the rectangle follows them, below the filter row.
TEST_F(MemTableChecks, SelectedRowsOnScreenAreTheTablesViewRecordsBelowTheFilterRow) {
  ASSERT_TRUE(Grid->IsExtendedScrolling());
  Grid->STFilter()->SetVisible(true);
  ASSERT_EQ(Grid->TopDataOffset(), 2);
  // A footer row below the four records.
  Grid->SetRowCount(4 + Grid->TopDataOffset() + 1);
  Grid->SetFixedRowCount(Grid->TopDataOffset());
  TBookmarkListVd* rows = Grid->SelectedRows();
  rows->SetLinkActive(true);
  for (int i : {1, 3}) {
    GoTo(i);
    rows->SetCurrentRowSelected(true);
  }
  GoTo(0);
  const TGridRect rect = Grid->SelectionVd()->SelectionToGridRect();
  EXPECT_EQ(rect.Top, 1 + 2);
  EXPECT_EQ(rect.Bottom, 3 + 2);
  EXPECT_EQ(Data->RecNo(), 1) << "the reading put the current record back";
}

TEST_F(MemTableChecks, TheSelectionIsKeptAsTheTablesReferencesOfTheSelectedRecords) {
  TBookmarkListVd* rows = Grid->SelectedRows();
  rows->SetLinkActive(true);
  for (int i : {1, 3}) {
    GoTo(i);
    rows->SetCurrentRowSelected(true);
  }
  GoTo(2);
  rtl::Owned<TBookmarkListVd> kept{rtl::Create<TBookmarkListVd>(Grid)};
  kept->AssignAsBaseRef(rows);
  ASSERT_EQ(kept->RowsRef()->Count(), 2);
  EXPECT_EQ(kept->RowsRef()->Items(0), Data->Refs[1].get());
  EXPECT_EQ(kept->RowsRef()->Items(1), Data->Refs[3].get());
  EXPECT_EQ(Data->RecNo(), 3) << "the current record stays";

  // A read that fails ends its reading: the record comes back and the table reads nothing.
  Data->UnreadableRecord = 3;
  EXPECT_THROW(kept->AssignAsBaseRef(rows), rtl::Exception);
  EXPECT_EQ(Data->RecNo(), 3);
  EXPECT_EQ(kept->RowsRef()->Count(), 1) << "what was read before the failure";
}

}  // namespace
}  // namespace vd_test
