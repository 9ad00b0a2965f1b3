// Cells painted the program's own way, and a grid that follows its form's size: a colour
// chosen per cell before the grid paints it, a bar drawn over what the grid painted, the
// current cell left in the grid's own colours, and anchors that keep the grid's distances to
// the form's edges when the window is maximised.
//
//   cell_paint                                a window on the X display (DISPLAY), until closed
//   cell_paint --headless --snapshot first.png saves the first paint, then checks the painted
//                                             cells, maximises the form and restores it

#include <algorithm>
#include <string>
#include <utility>

#include "example_main.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/column_title.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/grids/dbgrid/paint/cell_draw_events.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/fields.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/gfx/canvas.h"
#include "vd/platform/gfx/color.h"
#include "vd/platform/gfx/font.h"

namespace {

using rtl::String;
using rtl::Variant;

// The background of a fee above the limit, and the colour of the paid share's bar.
constexpr gfx::TColor kHighFee = gfx::RGB(0xFF, 0xD8, 0xD8);
constexpr gfx::TColor kPaidBar = gfx::RGB(0x2E, 0x8B, 0x57);
constexpr double kFeeLimit = 3000.0;

db::TMemoryDataSet* MakeVisits(rtl::TComponent* Owner) {
  auto* visits = rtl::Create<db::TMemoryDataSet>(Owner);
  visits->FieldDefs()->Add(u"Patient", db::ftString, 40);
  visits->FieldDefs()->Add(u"Fee", db::ftFloat);
  visits->FieldDefs()->Add(u"Paid", db::ftFloat);
  const struct {
    const char16_t* Patient;
    double Fee;
    double Paid;
  } rows[] = {{u"Ivanova Anna", 1500.0, 1500.0}, {u"Petrov Oleg", 4200.75, 1000.0},
              {u"Sidorova Maria", 980.25, 0.0},  {u"Kuznetsov Ilya", 3100.0, 3100.0},
              {u"Orlova Elena", 2350.5, 1175.25}};
  for (const auto& row : rows)
    visits->AddRecordData({Variant(String(row.Patient)), Variant(row.Fee), Variant(row.Paid)});
  return visits;
}

ui::TForm* MakeForm() {
  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits: cells of one's own");
  form->SetBounds(80, 60, 520, 260);

  db::TMemoryDataSet* visits = MakeVisits(form);
  auto* source = rtl::Create<db::TDataSource>(form);
  source->SetDataSet(visits);
  visits->Open();

  auto* grid = rtl::Create<vd::TCustomDBGridVd>(form);
  grid->SetParent(form);
  grid->SetDataSource(source);
  for (const auto& [field, width] : {std::pair{u"Patient", 160}, {u"Fee", 100}, {u"Paid", 100}}) {
    vd::TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(field);
    column->SetWidth(width);
  }

  // [anchors]
  // Anchored to all four edges, the grid keeps its distances to them: it grows with the
  // window when the form is maximised and shrinks back when it is restored. Bounds first,
  // anchors after, so the distances are those of the bounds.
  grid->SetBounds(10, 10, form->ClientWidth() - 20, form->ClientHeight() - 20);
  grid->SetAnchors({ui::akLeft, ui::akTop, ui::akRight, ui::akBottom});
  // [end]

  // [cell-params]
  // Before a data cell paints, its font and background may change. The grid reads the row
  // being painted into the dataset's current record, so the fields hold that row's values.
  // The current cell is left alone (gdCurrent): the grid paints it, and the selected cells,
  // in its highlight colours over any background, and the font stays the grid's too.
  grid->SetOnGetCellParams([](rtl::TObject*, vd::TColumnVd* Column, gfx::TFont* Font, gfx::TColor& Background,
                              vd::TGridDrawState State) {
    if (State.Contains(vd::gdCurrent)) return;
    if (Column->FieldName() != u"Fee" || Column->Field() == nullptr) return;
    if (Column->Field()->AsFloat() > kFeeLimit) {
      Background = kHighFee;
      Font->SetStyle(Font->Style() + gfx::fsBold);
    }
  });
  // [end]

  // [draw-cell]
  // After the grid painted a cell, the program may paint over it on the grid's canvas,
  // inside Rect: here a bar under the paid amount, as long as the share of the fee paid.
  grid->SetOnDrawColumnCell([grid](rtl::TObject*, const gfx::TRect& Rect, rtl::Integer /*DataCol*/,
                                   vd::TColumnVd* Column, vd::TGridDrawState State) {
    if (State.Contains(vd::gdCurrent) || Column->FieldName() != u"Paid") return;
    db::TDataSet* data = grid->DataSource()->DataSet();
    const double fee = data->FieldByName(u"Fee")->AsFloat();
    if (fee <= 0) return;
    const double share = std::min(1.0, data->FieldByName(u"Paid")->AsFloat() / fee);
    gfx::TCanvas* canvas = grid->Canvas();
    canvas->Brush()->SetColor(kPaidBar);
    canvas->FillRect({Rect.Left + 2, Rect.Bottom - 4, Rect.Left + 2 + static_cast<int>(share * (Rect.Width() - 4)),
                      Rect.Bottom - 1});
  });
  // [end]
  return form;
}

// The colour the screen shows at a point of the grid's client area.
gfx::TColor ColourAt(vd::TCustomDBGridVd* Grid, gfx::TPoint Client) {
  ui::Application()->ProcessMessages();
  win::RedrawWindow(Grid->Handle(), nullptr, 0, win::RDW_INVALIDATE | win::RDW_UPDATENOW);
  const gfx::TPoint screen = Grid->ClientToScreen(Client);
  std::unique_ptr<gfx::TSurface> image = win::ComposeScreen({screen.X, screen.Y, screen.X + 1, screen.Y + 1});
  return image ? static_cast<gfx::TColor>(image->Pixel(0, 0)) : gfx::clNone;
}

bool TakeSteps(ui::TForm* Form, const std::string& /*Folder*/) {
  auto* grid = dynamic_cast<vd::TCustomDBGridVd*>(Form->Controls(0));
  const rtl::Integer firstRow = grid->TopDataOffset();
  const auto feeCell = [grid, firstRow](rtl::Integer Record) {
    const gfx::TRect cell = grid->CellRect(grid->DataColToGridCol(1), firstRow + Record);
    return ColourAt(grid, {cell.Left + 3, cell.Top + 3});
  };
  // Petrov Oleg's fee (the second record) is past the limit, Sidorova Maria's (the third)
  // within it.
  if (feeCell(1) != kHighFee) return example::Fail("the fee past the limit does not show the handler's background");
  if (feeCell(2) == kHighFee) return example::Fail("a fee within the limit shows the handler's background");
  // Kuznetsov Ilya's fee is past the limit too, but as the current cell it shows the grid's
  // highlight.
  grid->SetFocus();
  grid->SetSelectedIndex(1);
  grid->DataSource()->DataSet()->MoveBy(3);
  if (feeCell(3) == kHighFee) return example::Fail("the current cell took the handler's background");
  grid->DataSource()->DataSet()->First();
  // Petrov Oleg paid a quarter: the bar starts at the cell's left and stops before its middle.
  const gfx::TRect paid = grid->CellRect(grid->DataColToGridCol(2), firstRow + 1);
  if (ColourAt(grid, {paid.Left + 4, paid.Bottom - 3}) != kPaidBar ||
      ColourAt(grid, {(paid.Left + paid.Right) / 2 + 5, paid.Bottom - 3}) == kPaidBar)
    return example::Fail("the bar of the paid share is not where a quarter of the cell is");

  // Maximised, the grid keeps its 10 pixels to every edge; restored, it is as it was.
  const gfx::TRect before = grid->BoundsRect();
  Form->SetWindowState(ui::wsMaximized);
  ui::Application()->ProcessMessages();
  if (Form->ClientWidth() <= 520 || grid->Width() != Form->ClientWidth() - 20 ||
      grid->Height() != Form->ClientHeight() - 20)
    return example::Fail("the anchored grid did not follow the maximised form");
  Form->SetWindowState(ui::wsNormal);
  ui::Application()->ProcessMessages();
  if (grid->BoundsRect() != before) return example::Fail("the grid did not come back with the restored form");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return example::Run(argc, argv, MakeForm, TakeSteps); }
