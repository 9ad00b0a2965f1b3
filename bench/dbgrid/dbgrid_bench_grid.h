#pragma once
// What the data grid's benchmarks share: the table of the frame benchmark
// (bench/axis/frame_rows.h: ten columns computed from the row number, the values Qt's
// computed model shows too) in an in-memory dataset, and a data grid on a shown form over
// it, sized so that a given number of data rows show whole under the title row.
//
// The data grid does not yet lay itself out when its window is made or resized, nor paint
// its data cells: the form pushes the column widths and recomputes the rows by hand, as
// the grid's own tests do, and the cells are painted by the painting that stands (the base
// grid's). Once the grid lays itself out these calls change nothing.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/axis/frame_rows.h"
#include "bench/grids_bench_main.h"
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

inline const char16_t* const kFieldNames[fr::kColumns] = {u"Id",   u"Code",    u"City",   u"Visit", u"Weight",
                                                          u"Paid", u"Patient", u"Doctor", u"Note",  u"Amount"};

// The frame table's Rows records, open.
struct TBenchTable {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  int Rows;

  explicit TBenchTable(int ARows) : Rows(ARows) {
    db::TFieldDefs* defs = Data->FieldDefs();
    defs->Add(kFieldNames[fr::colId], db::ftInteger);
    defs->Add(kFieldNames[fr::colCode], db::ftString, 16);
    defs->Add(kFieldNames[fr::colCity], db::ftString, 16);
    defs->Add(kFieldNames[fr::colDate], db::ftDate);
    defs->Add(kFieldNames[fr::colWeight], db::ftFloat);
    defs->Add(kFieldNames[fr::colPaid], db::ftBoolean);
    defs->Add(kFieldNames[fr::colPatient], db::ftString, 48);
    defs->Add(kFieldNames[fr::colDoctor], db::ftString, 48);
    defs->Add(kFieldNames[fr::colNote], db::ftString, 48);
    defs->Add(kFieldNames[fr::colAmount], db::ftCurrency);
    Data->ReserveRecords(static_cast<std::size_t>(Rows));
    for (int r = 0; r < Rows; ++r) {
      const fr::TCivilDate d = fr::Date(r);
      Data->AddRecordData(
          {static_cast<int>(fr::Id(r)), rtl::Utf8ToString(fr::Code(r)), rtl::Utf8ToString(fr::City(r)),
           rtl::Variant::FromDate(rtl::EncodeDate(static_cast<rtl::Word>(d.Year), static_cast<rtl::Word>(d.Month),
                                                  static_cast<rtl::Word>(d.Day))),
           fr::Weight(r), fr::Paid(r), rtl::Utf8ToString(fr::Patient(r)), rtl::Utf8ToString(fr::Doctor(r)),
           rtl::Utf8ToString(fr::Note(r)), static_cast<double>(fr::AmountCents(r)) / 100});
    }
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
      column->SetFieldName(kFieldNames[c]);
      column->SetWidth(fr::kColumnWidths[c]);
    }
    Grid->SetColCount(Grid->IndicatorOffset() + fr::kColumns);
    Grid->SetFixedColCount(Grid->IndicatorOffset());
    Grid->SetDataSource(Source.get());
    Form->Show();
    Pump();
    Grid->UpdateBarsMetrics();
    Grid->RecalcRowLayout();
    // The grid as tall as its fixed rows and VisibleRows data rows, nothing partly shown.
    const rtl::Integer pitch = Grid->RowHeights(Grid->TopDataOffset());
    rtl::Integer fixed = 0;
    for (rtl::Integer r = 0; r < Grid->TopDataOffset(); ++r) fixed += Grid->RowHeights(r);
    const rtl::Integer frame = Grid->Height() - Grid->GridClientHeight();
    Grid->SetHeight(frame + fixed + VisibleRows * pitch);
    Form->SetHeight(Grid->Height());
    Grid->RecalcRowLayout();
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

}  // namespace bench::dbgrid
