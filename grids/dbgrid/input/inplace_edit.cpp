// The data grid's cell editor: the grid's shortcuts while the editor has the focus, the mark
// of an empty required field, the focus leaving, the row panel's repainting, and the inner
// edit that keeps a double click from stepping the value.

#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/input/inplace_edit.h"

#include "components/grid/lists/popup_list_box.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/gfx/canvas.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

// The window and every window inside it hear CM_INVALIDATE through the window system.
void SendInvalidateToWindows(ui::TWinControl* Control) {
  if (!Control->HandleAllocated()) return;
  win::SendMessage(Control->Handle(), win::CM_INVALIDATE, 0, 0);
  for (int i = 0; i < Control->ControlCount(); ++i)
    if (auto* child = dynamic_cast<ui::TWinControl*>(Control->Controls(i))) SendInvalidateToWindows(child);
}

}  // namespace

TInplaceEditCoreControl* TDBGridInplaceEdit::CreateEditCoreControl() {
  return rtl::Create<TDBGridInplaceEditCoreControl>(this);
}

TCustomDBGridVd* TDBGridInplaceEdit::DBGrid() const { return dynamic_cast<TCustomDBGridVd*>(Grid()); }

TColumnVd* TDBGridInplaceEdit::EditColumn() const { return dynamic_cast<TColumnVd*>(GetAxisBar()); }

// --- Keys.

bool TDBGridInplaceEdit::MRUListShowing() const { return MRUListControl() != nullptr && MRUListControl()->Showing(); }

// The grid's own key handling, as if the key had been pressed on the grid.
void TDBGridInplaceEdit::GridKeyDown(ui::Word& Key, ui::TShiftState Shift) { Grid()->EditorKeyDown(Key, Shift); }

void TDBGridInplaceEdit::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
  TCustomDBGridVd* grid = DBGrid();
  if (grid == nullptr) {
    TDBAxisGridInplaceEdit::KeyDown(Key, Shift);
    return;
  }
  const TDBGridVdOptions options = grid->OptionsVd();
  const ui::TShortCut shortCut = ui::ShortCut(Key, Shift);
  if (Key == win::VK_RETURN && !MRUListShowing() && options.Contains(dghEnterAsTab)) {
    GridKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (shortCut == ui::scNone) {
    TDBAxisGridInplaceEdit::KeyDown(Key, Shift);
    return;
  }
  if (shortCut == SetValueFromPrevRecordShortCut) {
    GridKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (shortCut == IncSearchShortCut && options.Contains(dghIncSearch)) {
    if (grid->InplaceSearch().Searching && options.Contains(dghDialogFind) && FindDialogShortCut == IncSearchShortCut) {
      // The dialog starts from what the editor selects, read before the search hides it.
      const rtl::String text = SelText();
      grid->StopInplaceSearch();
      grid->ShowFindDialog(text, grid->IsFindDialogShowAsModal());
    } else {
      grid->StartInplaceSearch(rtl::String(), -1, ltdAllVd);
    }
    return;
  }
  if (shortCut == FindDialogShortCut && options.Contains(dghDialogFind)) {
    grid->ShowFindDialog(SelText(), grid->IsFindDialogShowAsModal());
    return;
  }
  if (TDBGridSearchPanelVd* panel = grid->SearchPanel();
      panel != nullptr && panel->Enabled() && shortCut == panel->ShortCut()) {
    grid->SetSearchEditorMode(true);
    return;
  }
  TDBAxisGridInplaceEdit::KeyDown(Key, Shift);
}

// --- Mouse and focus.

void TDBGridInplaceEdit::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TDBAxisGridInplaceEdit::MouseDown(Button, Shift, X, Y);
  TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TDBGridInplaceEdit::CoreControlKillFocus(win::HWND FocusedWnd) {
  TDBAxisGridInplaceEdit::CoreControlKillFocus(FocusedWnd);
  TCustomDBGridVd* grid = DBGrid();
  if (grid == nullptr || (grid->HandleAllocated() && FocusedWnd == grid->Handle())) return;
  grid->HideInTitleFilterListbox();
}

// --- Painting.

// The required mark follows the record's values, which the editor's text may not: a text
// written back unchanged gives the editor no other reason to repaint.
void TCustomDBGridVd::RecordChanged(db::TField* Field) {
  TCustomDBAxisGridVd::RecordChanged(Field);
  TInplaceEdit* editor = InplaceEditor();
  if (HandleAllocated() && editor != nullptr && editor->Visible()) {
    editor->Invalidate();
    editor->EditCoreControl()->Invalidate();
  }
}

void TDBGridInplaceEdit::Invalidate() {
  TCustomDBGridVd* grid = DBGrid();
  if (grid == nullptr || !grid->RowPanelActive()) {
    TDBAxisGridInplaceEdit::Invalidate();
    return;
  }
  SendInvalidateToWindows(this);
}

void TDBGridInplaceEdit::DrawRequiredState(gfx::TCanvas* Canvas) {
  TCustomDBGridVd* grid = DBGrid();
  TColumnVd* column = EditColumn();
  if (grid == nullptr || column == nullptr) return;
  db::TField* field = column->Field();
  const db::TDataSet* dataSet = grid->DataLink()->Active() ? grid->DataLink()->DataSet() : nullptr;
  bool missing = column->HighlightRequired() && dataSet != nullptr &&
                 (dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert) && field != nullptr &&
                 field->Required() && field->IsNull();
  grid->CallHandler(column->OnCheckDrawRequiredState(), this, Text(), missing);
  if (!missing) return;
  TInplaceEditCoreControl* edit = EditCoreControl();
  gfx::TRect r{};
  win::SendMessage(edit->Handle(), win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&r));
  const int y = edit->ClientHeight() - 1;
  gfx::TPen* pen = Canvas->Pen();
  pen->SetColor(gfx::clRed);
  pen->SetStyle(gfx::psDot);
  Canvas->MoveTo(r.Left + 2, y);
  Canvas->LineTo(r.Right - 3, y);
}

// --- The inner edit.

void TDBGridInplaceEditCoreControl::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TInplaceEditCoreControl::MouseDown(Button, Shift, X, Y);
}

void TDBGridInplaceEditCoreControl::PaintWindow(win::HDC DC) {
  TDBAxisGridnplaceEditCoreControl::PaintWindow(DC);
  gfx::TCanvas canvas;
  canvas.SetHandle(DC);
  FGridEdit->DrawRequiredState(&canvas);
  canvas.SetHandle(nullptr);
}

}  // namespace vd
