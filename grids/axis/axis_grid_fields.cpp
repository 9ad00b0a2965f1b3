/*
 * Ties the axis grid to its data: it finds fields and bars, answers what the data link relays, and
 * lets go of components that are being removed. Lookups walk FAxisBars in order, and the selected
 * field is the one of the bar at the selected index. Opening or closing the link leads to a new
 * layout, while a changed record leads to repaints and, if the selected text differs, to a fresh
 * editor. Removing a field unbinds its bars inside a layout bracket, which ends in a layout now or
 * a posted one.
 */
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/ui/menus.h"
#include "platform/win/paint.h"

namespace vd {

db::TField* TCustomDBAxisGridVd::GetFields(rtl::Integer FieldIndex) const { return FDataLink->Fields(FieldIndex); }

bool TCustomDBAxisGridVd::ValidFieldIndex(rtl::Integer FieldIndex) const {
  return FDataLink->GetMappedFieldIndex(FieldIndex) >= 0;
}

db::TField* TCustomDBAxisGridVd::SelectedField() {
  const rtl::Integer index = GetSelectedIndex();
  // An index below zero or past the last bar, as in a grid without bars, gives null, so callers
  // must test the result.
  if (index < 0 || index >= FAxisBars->Count()) return nullptr;
  return FAxisBars->AxisBar(index)->Field();
}

// Null, or a field no bar shows, leaves the selection as it is. If several bars show the field,
// the first one is selected.
void TCustomDBAxisGridVd::SetSelectedField(db::TField* Value) {
  if (Value == nullptr) return;
  for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i)
    if (FAxisBars->AxisBar(i)->Field() == Value) {
      SetSelectedIndex(i);
      return;
    }
}

// The comparison ignores case and the first match wins; null means that no bar carries the name.
TAxisBarVd* TCustomDBAxisGridVd::FindFieldColumn(const rtl::String& FieldName) const {
  for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i)
    if (rtl::AnsiSameText(FAxisBars->AxisBar(i)->FieldName(), FieldName)) return FAxisBars->AxisBar(i);
  return nullptr;
}

// Reports a missing name through RaiseInvalidGridOperationVd; to merely test for a bar, use
// FindFieldColumn.
TAxisBarVd* TCustomDBAxisGridVd::GetFieldAxisBars(const rtl::String& FieldName) const {
  TAxisBarVd* bar = FindFieldColumn(FieldName);
  if (bar == nullptr) RaiseInvalidGridOperationVd(rtl::Format(FieldNameNotFound, {FieldName}));
  return bar;
}

bool TCustomDBAxisGridVd::DataSetActive() const {
  return FDataLink != nullptr && FDataLink->Active() && FDataLink->DataSet() != nullptr &&
         FDataLink->DataSet()->Active();
}

// Appends in dataset order and does not clear List first, so whatever the caller already put there
// stays.
void TCustomDBAxisGridVd::GetDataSetFieldList(std::vector<db::TField*>& List) {
  if (DataSource() == nullptr || DataSource()->DataSet() == nullptr) return;
  db::TDataSet* data = DataSource()->DataSet();
  for (rtl::Integer i = 0; i < data->FieldCount(); ++i) List.push_back(data->Fields()->Fields(i));
}

// The bar is ignored here: the answer is the current cell, whichever bar is passed.
void TCustomDBAxisGridVd::GetCellPosForBar(TAxisBarVd*, rtl::Integer& ACol, rtl::Integer& ARow) {
  ACol = Col();
  ARow = Row();
}

void TCustomDBAxisGridVd::InvalidateGridRect(const TGridRect& GridRect) {
  if (!HandleAllocated()) return;
  const gfx::TRect r = CellsRect(GridRect.Left, GridRect.Top, GridRect.Right, GridRect.Bottom);
  win::InvalidateRect(Handle(), &r, false);
}

void TCustomDBAxisGridVd::Invalidate() {
  if (IsDestroying()) return;
  InvalidatePlaceBoxes();
  TCustomGridVd::Invalidate();
}

void TCustomDBAxisGridVd::InvalidateRect(const TGridRect& ARect) {
  InvalidatePlaceBoxes();
  TCustomGridVd::InvalidateRect(ARect);
}

// --- What the data link relays.

void TCustomDBAxisGridVd::LinkActive(bool Value) {
  if (IsDestroying()) return;
  // The editor goes before the layout, which may unbind or remove the bar it stands on. On opening
  // it comes back only after the layout, when the bars have their fields.
  if (!Value) HideEditor();
  LayoutChanged();
  if (Value && CanEditAcceptFilterKey() && Options().Contains(goAlwaysShowEditorVd)) ShowEditor();
  if (!IsLoading()) FAxisBars->ActiveChanged();
}

void TCustomDBAxisGridVd::EditingChanged() {
  if (IsDestroying() || DataSource() == nullptr || DataSource()->DataSet() == nullptr) return;
  // Only the step from dsEdit back to dsBrowse counts, which is the end of an edit. Null names no
  // single field, so each bar is told about the record as a whole.
  if (DataSource()->DataSet()->State() == db::dsBrowse && FDataLink->LastDataSetState() == db::dsEdit)
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) FAxisBars->AxisBar(i)->DataRecordChanged(nullptr);
}

void TCustomDBAxisGridVd::RecordChanged(db::TField* Field) {
  if (!HandleAllocated()) return;
  // A named field is passed to each bar, but only a bar showing it repaints the current row. Null
  // means the whole record: the link is asked first, and the grid is repainted in full only if it
  // answers false.
  if (Field != nullptr) {
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
      TAxisBarVd* bar = FAxisBars->AxisBar(i);
      bar->DataRecordChanged(Field);
      if (bar->Field() == Field) InvalidateRow(Row());
    }
  } else if (!FDataLink->InvalidateCurrentRecord()) {
    Invalidate();
  }
  db::TField* selected = SelectedField();
  // From here on only the editor matters, so a change to a field other than the selected one ends
  // here; null goes on.
  if (selected == nullptr || (Field != nullptr && Field != selected)) return;
  rtl::String text;
  const db::TFieldType type = selected->DataType();
  const TAxisBarVd* bar = nullptr;
  const rtl::Integer index = GetSelectedIndex();
  if (index >= 0 && index < FAxisBars->Count()) bar = FAxisBars->AxisBar(index);
  if ((type == db::ftMemo || type == db::ftOraClob || type == db::ftWideMemo) && FLook.DrawMemoText)
    text = rtl::AdjustLineBreaks(selected->AsString());
  else if (bar != nullptr && BarKindOfVd(const_cast<TAxisBarVd*>(bar)).EditorShowsPickText)
    text = const_cast<TAxisBarVd*>(bar)->DisplayText();
  else
    text = selected->Text();
  // The text was built by the kind of field and bar so that it can be compared with the editor's.
  // If the field now holds just what the editor shows, the editor is left alone.
  if (text != FEditor.Text) InvalidateEditor();
}

void TCustomDBAxisGridVd::SetDataSource(db::TDataSource* Value) {
  if (Value == FDataLink->DataSource()) return;
  FDataLink->SetDataSource(Value);
  // Asks to be told when the source is destroyed; Notification then sets the data source back to
  // null.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TCustomDBAxisGridVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomGridVd::Notification(AComponent, Operation);
  // Notifications can arrive while the grid has no bars, so the pointer is tested before any
  // branch walks them.
  if (Operation != rtl::opRemove || FAxisBars == nullptr) return;
  if (auto* menu = dynamic_cast<ui::TPopupMenu*>(AComponent)) {
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
      TAxisBarVd* bar = FAxisBars->AxisBar(i);
      if (bar->PopupMenu() == menu) bar->SetPopupMenu(nullptr);
      if (bar->Title()->PopupMenu() == menu) bar->Title()->SetPopupMenu(nullptr);
    }
  } else if (auto* images = dynamic_cast<gfx::TCustomImageList*>(AComponent)) {
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i)
      if (FAxisBars->AxisBar(i)->ImageList() == images) FAxisBars->AxisBar(i)->SetImageList(nullptr);
  } else if (auto* source = dynamic_cast<db::TDataSource*>(AComponent)) {
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i)
      if (FAxisBars->AxisBar(i)->DropDownBox()->ListSource() == source)
        FAxisBars->AxisBar(i)->DropDownBox()->SetListSource(nullptr);
    // The same source may feed both a bar's list and the grid, so the grid's own link is checked
    // after the bars.
    if (FDataLink != nullptr && source == DataSource()) SetDataSource(nullptr);
  } else if (auto* data = dynamic_cast<db::TDataSet*>(AComponent)) {
    // A bar's lookup dataset: the bar would go on reading it when its list drops down.
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i)
      FAxisBars->AxisBar(i)->LookupParams()->ForgetLookupDataSet(data);
  } else if (auto* field = dynamic_cast<db::TField*>(AComponent); field != nullptr && FDataLink != nullptr) {
    // A field that no bar is bound to must not cost a layout, so this is settled before the
    // bracket opens.
    bool bound = false;
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) bound = bound || FAxisBars->AxisBar(i)->BoundField() == field;
    if (!bound) return;
    // While the dataset's controls are disabled the bars only forget the field, and the
    // layout waits for the message queue.
    auto enabled = [this] {
      db::TDataSet* data = FDataLink->DataSet();
      return data != nullptr && data->DisableCount() == 0;
    };
    BeginLayout();
    // Both ways give back the level BeginLayout took: EndLayout by laying out now, DeferLayout by
    // cancelling it and posting a message. The dataset is asked again at this point, not when the
    // bracket opened.
    rtl::ScopeExit end([this, enabled] {
      if (enabled())
        EndLayout();
      else
        DeferLayout();
    });
    // Without a dataset this is false although enabled() is false too: the bars then get
    // SetField(nullptr), yet the layout is still deferred. With a dataset whose DisableCount is 1
    // they only forget the field.
    const bool silently = FDataLink->DataSet() != nullptr && !enabled();
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
      TAxisBarVd* bar = FAxisBars->AxisBar(i);
      if (bar->BoundField() != field) continue;
      if (silently)
        bar->ForgetField();
      else
        bar->SetField(nullptr);
    }
  }
}

// --- The properties that change the layout.

void TCustomDBAxisGridVd::SetAxisBars(TGridAxisBarsVd* Value) { FAxisBars->Assign(Value); }

void TCustomDBAxisGridVd::SetDrawMemoText(bool Value) {
  if (FLook.DrawMemoText == Value) return;
  FLook.DrawMemoText = Value;
  LayoutChanged();
}

void TCustomDBAxisGridVd::SetDrawGraphicData(bool Value) {
  if (FLook.DrawGraphicData == Value) return;
  FLook.DrawGraphicData = Value;
  LayoutChanged();
}

void TCustomDBAxisGridVd::SetAllowedOperations(TDBGridVdAllowedOperations Value) {
  if (FEditRights.AllowedOperations == Value) return;
  FEditRights.AllowedOperations = Value;
  // The link is told instead of calling LayoutChanged directly, and not at all while the grid is
  // being destroyed.
  if (!IsDestroying()) FDataLink->GridLayoutChanged({});
}

}  // namespace vd
