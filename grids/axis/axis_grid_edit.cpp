// The axis grid's side of cell editing: the text the editor hands back and its writing
// through the selected bar, the limit of the editor's text, the edit-button box that shows
// the current cell's buttons, and the edit buttons' default actions and the column's system
// menu, which the grid leaves to the centre.

#include "components/edit/edit_buttons_box.h"
#include "components/edit/edit_services.h"
#include "components/tools/data/field_text.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/grid_centre.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"

namespace vd {

// Only string fields give a limit, their Size. A bar with a key list gives 0 even over a string
// field, because its text is mapped to keys and is not what the field stores.
rtl::Integer TCustomDBAxisGridVd::GetEditLimit() {
  const rtl::Integer index = SelectedIndex();
  if (index >= 0 && index < FAxisBars->Count() && FAxisBars->AxisBar(index)->KeyList()->Count() > 0) return 0;
  db::TField* field = SelectedField();
  if (field == nullptr) return 0;
  if (field->DataType() == db::ftString || field->DataType() == db::ftWideString) return field->Size();
  return 0;
}

// Only holds the text; nothing reaches the dataset until UpdateData runs, whichever cell the call
// names.
void TCustomDBAxisGridVd::SetEditText(rtl::Integer, rtl::Integer, const rtl::String& Value) { FEditor.Text = Value; }

// Reached from the data link's UpdateData while the link is marked modified. A bar with an active
// lookup writes through its key fields and never reaches the field cases below; a bar with no
// field gets the text as its value too; the rest is chosen by the bar's kind.
void TCustomDBAxisGridVd::UpdateData() {
  db::TField* field = SelectedField();
  const rtl::Integer index = SelectedIndex();
  if (index < 0 || index >= FAxisBars->Count()) return;
  TAxisBarVd* bar = FAxisBars->AxisBar(index);
  TDBLookupDataVd* lookup = bar->LookupParams();
  if (lookup->LookupActive()) {
    db::TDataSet* list = bar->GetDropDownListDataSet();
    // Besides answering, a successful search leaves the list dataset on the matching row, which
    // the key is read from below.
    auto locatable = [&] {
      return list != nullptr &&
             list->Locate(lookup->LookupDisplayFieldName(), rtl::Variant(FEditor.Text), {db::loCaseInsensitive});
    };
    // The handler is asked only when no key is set, some text was typed and the list has no such
    // text. The search stands last, so the list is not moved when a cheaper test already decides.
    if (rtl::VarIsNull(FEditor.KeyValue) && !FEditor.Text.empty() && bar->OnNotInList() && !locatable()) {
      bool accepted = false;
      CallHandler(bar->OnNotInList(), bar, FEditor.Text, accepted);
      // Accepting is not enough: the list is searched again, so a row the handler added is found
      // and gives its key. If the text is still absent, the key stays null.
      if (accepted && locatable()) FEditor.KeyValue = list->FieldValues(lookup->LookupKeyFieldNames());
    }
    // When the key fields cannot be modified, the typed text is dropped without an error.
    // Otherwise the dataset must be in edit mode before the bar writes its values.
    if (FieldsArrCanModifyVd(lookup->KeyFields())) {
      FDataLink->DataSet()->Edit();
      bar->UpdateDataValues(FEditor.Text, FEditor.KeyValue, false);
    }
    return;
  }
  if (field == nullptr) {
    bar->UpdateDataValues(FEditor.Text, rtl::Variant(FEditor.Text), true);
    return;
  }
  switch (BarKindOfVd(bar).Write) {
    case TBarKindWriteVd::PickText:
      // Text outside the pick list is reported to the handler, but it is written below whatever
      // the handler answers.
      if (bar->OnNotInList() && bar->LocatePickList(FEditor.Text, false) == -1) {
        bool recheck = false;
        CallHandler(bar->OnNotInList(), bar, FEditor.Text, recheck);
      }
      bar->UpdateDataValues(FEditor.Text, rtl::Variant(FEditor.Text), true);
      break;
    case TBarKindWriteVd::Key:
      // The value written is the key the editor holds; the text only goes along with it.
      bar->UpdateDataValues(FEditor.Text, FEditor.KeyValue, false);
      break;
    case TBarKindWriteVd::Text:
      bar->UpdateDataValues(FEditor.Text, rtl::Variant(FEditor.Text), true);
      break;
  }
}

// --- The edit-button box of the current cell.

TEditButtonsBoxVd* TCustomDBAxisGridVd::GetEditButtonsBox() {
  // Made on first use, empty and hidden, so that nothing shows until a bar sets it up for a cell.
  // The grid is both its owner and its parent, and Destroy frees it ahead of the grid's other
  // components.
  if (FEditor.ButtonsBox == nullptr) {
    FEditor.ButtonsBox = rtl::Create<TEditButtonsBoxVd>(this);
    FEditor.ButtonsBox->SetBounds(0, 0, 0, 0);
    FEditor.ButtonsBox->SetVisible(false);
    FEditor.ButtonsBox->SetParent(this);
    FEditor.ButtonsBox->SetOnCreateEditButtonControl(
        TCreateEditButtonControlEvent(this, &TCustomDBAxisGridVd::CreateEditButtonControl));
  }
  return FEditor.ButtonsBox;
}

// Tests the pointer and not GetEditButtonsBox, since asking must not create the box.
bool TCustomDBAxisGridVd::IsEditButtonsBoxVisible() {
  return FEditor.ButtonsBox != nullptr && FEditor.ButtonsBox->Visible();
}

void TCustomDBAxisGridVd::CreateEditButtonControl(TEditButtonControlVd*& Control) {
  Control = CreateEditButtonControlVd(this);
  // The grid's own style, so that the control paints as part of the grid.
  ui::TControlStyle style = ControlStyle();
  // Added to a local copy, so the grid's own style is unchanged. It marks the control as one whose
  // image can be painted elsewhere through PaintTo.
  style.Include(ui::csReplicatable);
  Control->SetControlStyle(style);
}

void TCustomDBAxisGridVd::UpdateEditButtonsBox() {
  const rtl::Integer index = SelectedIndex();
  TAxisBarVd* bar = index >= 0 && index < FAxisBars->Count() ? FAxisBars->AxisBar(index) : nullptr;
  // Without a selected bar, or with one that shows no buttons in its cell, a box left from the
  // previous cell has to go.
  if (bar == nullptr || !bar->UseInCellEditButtons()) {
    HideEditButtonsBox();
    return;
  }
  // The rectangle comes from where the current cell lies now, so this has to run again after each
  // move or scroll.
  const gfx::TRect rect = bar->GetInCellControlsRect(CellRect(Col(), Row()));
  bar->SetupInCellEditButtons(GetEditButtonsBox(), rect);
}

void TCustomDBAxisGridVd::HideEditButtonsBox() {
  if (FEditor.ButtonsBox != nullptr && FEditor.ButtonsBox->Visible()) FEditor.ButtonsBox->SetVisible(false);
}

void TCustomDBAxisGridVd::CurrentCellMoved(const TGridCoord& OldCurrent) {
  TCustomGridVd::CurrentCellMoved(OldCurrent);
  // Runs for every move, even within one column, because the box must follow the row as well.
  UpdateEditButtonsBox();
}

void TCustomDBAxisGridVd::ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) {
  // The place boxes follow the cells that now show.
  InvalidatePlaceBoxes();
  TCustomGridVd::ScrollPositionChanged(OldHorzPos, OldVertPos);
  // The current cell stays the same in a scroll but its rectangle shifts, so the box is placed
  // anew once the base has handled the new position.
  UpdateEditButtonsBox();
}

// --- What the grid leaves to the centre.

void TCustomDBAxisGridVd::EditButtonDefaultAction(ui::TWinControl* EditControl, TInCellPlaceBoxVd* PlaceBox,
                                                  TEditButtonVd* EditButton, TEditButtonControlVd* EditButtonControl,
                                                  const gfx::TRect& EditControlScreenRect, TAxisBarVd* AxisBar,
                                                  bool IsMouseDown, bool& Handled) {
  // With no centre, Handled keeps the value the caller gave it.
  if (TDBAxisGridVdCenter* centre = GetAxisGridCenterVd())
    centre->EditButtonDefaultAction(this, AxisBar, EditControl, PlaceBox, EditButton, EditButtonControl,
                                    EditControlScreenRect, IsMouseDown, Handled);
}

void TCustomDBAxisGridVd::FormColumnSystemPopupMenu(TAxisBarVd* Bar, ui::TPopupMenu* Menu) {
  if (TDBAxisGridVdCenter* centre = GetAxisGridCenterVd()) centre->FormSystemPopupMenuForColumn(this, Bar, Menu);
}

}  // namespace vd
