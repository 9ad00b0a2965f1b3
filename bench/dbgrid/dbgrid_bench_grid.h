#pragma once
// What the data grid's benchmarks share: the table of the frame benchmark
// (bench/axis/frame_rows.h: ten columns computed from the row number, the values Qt's
// computed model shows too) in an in-memory dataset, and a data grid on a shown form over
// it, sized so that a given number of data rows show whole under the title row.
//
// The data grid does not paint its data cells yet: they are painted by the painting that
// stands (the base grid's).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/axis/frame_rows.h"
#include "bench/axis/frame_table.h"
#include "bench/grids_bench_main.h"
#include "bench/peers/qt_table_view_peer.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/font.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"

namespace bench::dbgrid {

namespace fr = bench::frame;

// The frame table's Rows records, open.
struct TBenchTable {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  int Rows;

  explicit TBenchTable(int ARows) : Rows(ARows) {
    fr::FillFrameTable(Data.get(), Rows);
    Data->Open();
  }
};

// A benchmark that cannot stand up what it measures stops the run with the reason.
[[noreturn]] inline void Abort(const std::string& Why) {
  std::fprintf(stderr, "%s\n", Why.c_str());
  std::abort();
}

// Record Top (from 0) at the top of a page of Buffer records seen through Link, and the
// cursor on the page's row RowInPage. The dataset puts a record it jumps to in the middle of
// the page; the cursor then moves within the page.
inline void PlaceCursor(db::TDataSet* Data, db::TDataLink* Link, int Buffer, int Top, int RowInPage) {
  Data->SetRecNo(Top + 1 + (Buffer - 1) / 2);
  Data->MoveBy(RowInPage - Link->ActiveRecord());
  if (Data->RecNo() != Top + RowInPage + 1 || Link->ActiveRecord() != RowInPage)
    Abort("the cursor is on record " + std::to_string(Data->RecNo() - 1) + ", row " +
          std::to_string(Link->ActiveRecord()) + " of the page, not on record " + std::to_string(Top + RowInPage) +
          ", row " + std::to_string(RowInPage));
}

// The data grid counting the cells it paints, so a run shows what each operation drew.
class TBenchDBGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TBenchDBGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, vd::TGridDrawState State) override {
    ++CellsDrawn;
    vd::TCustomDBGridVd::DrawCell(ACol, ARow, ARect, State);
  }
  // The incremental search's step, as a typed character reaches it.
  void SearchTyped(const rtl::String& Text, rtl::Integer TimeOut, vd::TLocateTextDirectionVd Direction) {
    StartInplaceSearch(Text, TimeOut, Direction);
  }
  long CellsDrawn = 0;
};

// A borderless shown form of the frame's width, the grid filling it over the table with a
// column per field and VisibleRows data rows shown whole; the cursor on the first record.
struct TBenchGridForm {
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TBenchDBGridVd* Grid = nullptr;
  TBenchTable* Table;
  int VisibleRows;

  TBenchGridForm(TBenchTable* ATable, int AVisibleRows) : Table(ATable), VisibleRows(AVisibleRows) {
    Table->Data->First();
    Source->SetDataSet(Table->Data.get());
    Form->SetBorderStyle(ui::bsNone);
    Form->SetBounds(0, 0, fr::kWidth, fr::kHeight);
    Grid = rtl::Create<TBenchDBGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, fr::kWidth, fr::kHeight);
    Grid->Font()->SetName(u"Sans Serif");
    Grid->Font()->SetSize(9);
    for (int c = 0; c < fr::kColumns; ++c) {
      vd::TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(fr::kFieldNames[c]);
      column->SetWidth(fr::kColumnWidths[c]);
    }
    Grid->SetDataSource(Source.get());
    Form->Show();
    Pump();
    // The grid as tall as its fixed rows and VisibleRows data rows, nothing partly shown.
    const rtl::Integer pitch = Grid->RowHeights(Grid->TopDataOffset());
    rtl::Integer fixed = 0;
    for (rtl::Integer r = 0; r < Grid->TopDataOffset(); ++r) fixed += Grid->RowHeights(r);
    const rtl::Integer frame = Grid->Height() - Grid->GridClientHeight();
    Grid->SetHeight(frame + fixed + VisibleRows * pitch);
    Form->SetHeight(Grid->Height());
    Pump();
    if (Grid->DataLink()->BufferCount() != VisibleRows || Grid->VisibleRowCount() != VisibleRows)
      Abort("the data grid shows " + std::to_string(Grid->DataLink()->BufferCount()) + " buffered and " +
            std::to_string(Grid->VisibleRowCount()) + " visible rows, not " + std::to_string(VisibleRows));
    FullPaint();
  }
  ~TBenchGridForm() {
    Form.reset();
    Source.reset();
  }

  // The row pitch and the title row's height, for a peer that must show the same rows.
  [[nodiscard]] int RowPitch() const { return Grid->RowHeights(Grid->TopDataOffset()); }

  static void Pump() {
    gGridBenchHeadless->Pump();
    gGridBenchHeadless->ClearInvalidations();
  }
  void FullPaint() {
    Grid->Invalidate();
    Grid->Update();
    Pump();
  }

  // Record Top (from 0) at the top of the page and the cursor on the page's row
  // RowInPage, everything painted.
  void Place(int Top, int RowInPage) {
    PlaceCursor(Table->Data.get(), Grid->DataLink(), VisibleRows, Top, RowInPage);
    FullPaint();
  }
  // The record at the top of the page and the cursor's row in it.
  [[nodiscard]] int TopRecord() const { return Table->Data->RecNo() - 1 - Grid->DataLink()->ActiveRecord(); }
  [[nodiscard]] int CursorRow() const { return Grid->DataLink()->ActiveRecord(); }
};

// The sides of one table size: our grid, a reader of the data layer alone (TReader, made
// over the table) and Qt's view, each made when first asked for. One reader of the dataset
// at a time: the grid and the reader would see each other's moves. Qt's view takes the
// grid's row pitch, so the grid is made first.
template <class TReader>
class TBenchSides {
 public:
  explicit TBenchSides(int AVisibleRows) : FVisibleRows(AVisibleRows) {}

  TBenchGridForm& Ours(int Rows) {
    UseSize(Rows);
    FReader.reset();
    if (!FGrid) {
      FGrid = std::make_unique<TBenchGridForm>(FTable.get(), FVisibleRows);
      FPitch = FGrid->RowPitch();
    }
    return *FGrid;
  }
  TReader& Reader(int Rows) {
    UseSize(Rows);
    FGrid.reset();
    if (!FReader) FReader = std::make_unique<TReader>(FTable.get());
    return *FReader;
  }
  bench::qt_peer::TQtTableFrame& Qt(int Rows) {
    UseSize(Rows);
    if (FPitch == 0) Ours(Rows);
    if (!FQt) {
      FQt = std::make_unique<bench::qt_peer::TQtTableFrame>(Rows);
      FQt->SetShape(FVisibleRows, FPitch);
      FQt->Show();
      if (FQt->PageRows() != FVisibleRows) Abort("Qt's view shows " + std::to_string(FQt->PageRows()) + " rows");
    }
    return *FQt;
  }
  [[nodiscard]] TBenchTable* Table() const { return FTable.get(); }
  // Everything of the size in use goes, the table last.
  void Free() {
    FGrid.reset();
    FReader.reset();
    FQt.reset();
    FTable.reset();
    FSize = 0;
  }

 private:
  void UseSize(int Rows) {
    if (FSize == Rows) return;
    Free();
    FTable = std::make_unique<TBenchTable>(Rows);
    FSize = Rows;
  }

  int FVisibleRows;
  int FSize = 0;
  int FPitch = 0;
  std::unique_ptr<TBenchTable> FTable;
  std::unique_ptr<TBenchGridForm> FGrid;
  std::unique_ptr<TReader> FReader;
  std::unique_ptr<bench::qt_peer::TQtTableFrame> FQt;
};

}  // namespace bench::dbgrid
