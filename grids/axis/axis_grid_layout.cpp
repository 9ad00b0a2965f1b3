/*
 * Fits the grid's bars to the fields of its dataset and decides when that work is done. Two nested
 * counters guard it: UpdateLock holds layouts back and notes that one was asked for, and Lock
 * brackets a layout itself. LayoutChanged opens and closes such a bracket, and the outermost
 * EndLayout runs InternalLayout, which rebuilds the link's field map and then binds customized
 * bars or rebuilds default ones. A layout that cannot run now is posted to the grid's window as a
 * message. Each begin call needs its matching end.
 */
#include "components/base/platform_helpers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "platform/rtl/scope.h"
#include "platform/win/queue.h"

namespace vd {

void TCustomDBAxisGridVd::BeginUpdate() {
  // Only the outermost level clears the flag; an inner one would lose a request made earlier in
  // the same bracket.
  if (FLayout.UpdateLock == 0) FLayout.ChangedInUpdateLock = false;
  ++FLayout.UpdateLock;
}

void TCustomDBAxisGridVd::EndUpdate() {
  if (FLayout.UpdateLock > 0) --FLayout.UpdateLock;
  if (FLayout.UpdateLock != 0 || IsDestroying()) return;
  if (FLayout.ChangedInUpdateLock) {
    // The counter is 0 here, so this layout can start. Its own BeginUpdate clears the flag, which
    // keeps the EndUpdate inside it from laying out a second time.
    LayoutChanged();
    FLayout.ChangedInUpdateLock = false;
  }
  UpdatesUnlocked();
}

void TCustomDBAxisGridVd::UpdatesUnlocked() {}

void TCustomDBAxisGridVd::BeginLayout() {
  // The update level is taken first, so a layout requested while the bars begin their update is
  // only noted.
  BeginUpdate();
  if (FLayout.Lock == 0) FAxisBars->BeginUpdate();
  ++FLayout.Lock;
}

bool TCustomDBAxisGridVd::TryBeginLayout() {
  if (FLayout.UpdateLock != 0 || FLayout.Lock != 0) return false;
  BeginLayout();
  return true;
}

void TCustomDBAxisGridVd::EndLayout() {
  if (FLayout.Lock == 0) return;
  // The bars' update, the layout level and the update level are given back whatever the
  // layout does.
  rtl::ScopeExit release([this] {
    // Lock is still 1 while the bars end their update, so a layout they ask for is only noted. The
    // note is then erased, because the layout that has just run covers it.
    if (FLayout.Lock == 1) {
      FAxisBars->EndUpdate();
      FLayout.ChangedInUpdateLock = false;
    }
    if (FLayout.Lock > 0) --FLayout.Lock;
    EndUpdate();
    if (!IsDestroying()) UpdateBoundaries();
  });
  // Inner levels only count down: with Lock at 2 nothing is laid out until the outer EndLayout.
  if (FLayout.Lock == 1) InternalLayout();
}

void TCustomDBAxisGridVd::CancelLayout() {
  if (FLayout.Lock == 0) return;
  // Whatever the bars went through meanwhile waits for a layout through all of them.
  FAxisBars->ForgetLayout();
  if (FLayout.Lock == 1) FAxisBars->EndUpdate();
  --FLayout.Lock;
  // Unlike EndLayout, this leaves ChangedInUpdateLock set, so a layout requested meanwhile still
  // runs once the last update level is gone.
  EndUpdate();
}

// Inside a bracket requests merge: three calls between BeginUpdate and EndUpdate lead to one
// layout at the end.
void TCustomDBAxisGridVd::LayoutChanged() {
  if (TryBeginLayout())
    EndLayout();
  else if (FLayout.UpdateLock != 0)
    FLayout.ChangedInUpdateLock = true;
}

void TCustomDBAxisGridVd::DeferLayout() {
  FAxisBars->ForgetLayout();
  if (HandleAllocated()) {
    win::MSG msg;
    // The queue is looked at without removing anything, so repeated calls leave a single message
    // waiting.
    if (!win::PeekMessage(msg, Handle(), WM_DEFERLAYOUTVD, WM_DEFERLAYOUTVD, win::PM_NOREMOVE))
      win::PostMessage(Handle(), WM_DEFERLAYOUTVD, GetDeferLayoutWParam(), 0);
  }
  CancelLayout();
  EndUpdate();
}

// WParam names the open list the layout was posted from, if any.
void TCustomDBAxisGridVd::WMDeferLayout(ui::TMessage& Message) { RunDeferredLayout(Message.WParam != 0); }

void TCustomDBAxisGridVd::RunDeferredLayout(bool) {
  if (TryBeginLayout())
    EndLayout();
  else
    DeferLayout();
}

void TCustomDBAxisGridVd::Loaded() {
  TCustomGridVd::Loaded();
  // This must follow the inherited call, which ends the loading state; InternalLayout returns
  // early while the grid is loading.
  LayoutChanged();
  DeferLayout();
}

// Unstored bars go only if a stored one comes after an unstored one. Unstored, stored, unstored
// leaves just the stored bar, while stored, unstored keeps both.
void TCustomDBAxisGridVd::DeleteUnstoredBars() {
  bool unstoredSeen = false;
  for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
    if (!FAxisBars->AxisBar(i)->Stored()) {
      unstoredSeen = true;
    } else if (unstoredSeen) {
      for (rtl::Integer j = FAxisBars->Count() - 1; j >= 0; --j)
        if (!FAxisBars->AxisBar(j)->Stored()) FAxisBars->Delete(j);
      return;
    }
  }
}

// A step of the grid may still hold the bars a rebuild takes away (a paint whose handler
// closed the dataset): they leave the grid now and are freed when the outermost step ends.
void TCustomDBAxisGridVd::RemoveDefaultBar(TAxisBarVd* Bar) {
  TDataStepsVd& steps = FDataLink->Steps();
  if (!steps.InStep()) return rtl::Free(Bar);
  // The bar must leave the collection at once even if its memory is kept, since the loops in
  // RebuildDefaultBars run until Count reaches 0.
  Bar->SetCollection(nullptr);
  steps.FreeAfterSteps([Bar] { rtl::Free(Bar); });
}

void TCustomDBAxisGridVd::RebuildDefaultBars() {
  if (FDataLink->Active() || !FDataLink->DefaultFields()) {
    // Bars whose field is still mapped survive and keep their settings. The walk goes backwards
    // because a removal shifts the bars behind it.
    for (rtl::Integer i = FAxisBars->Count() - 1; i >= 0; --i) {
      db::TField* field = FAxisBars->AxisBar(i)->Field();
      if (field == nullptr || !FDataLink->IsFieldMapped(field)) RemoveDefaultBar(FAxisBars->AxisBar(i));
    }
  } else {
    FAxisBars->BeginUpdate();
    rtl::ScopeExit update([this] { FAxisBars->EndUpdate(); });
    while (FAxisBars->Count() > 0) RemoveDefaultBar(FAxisBars->AxisBar(FAxisBars->Count() - 1));
  }
  if (FAxisBars->IsDefaultState()) {
    rtl::Integer n = FDataLink->FieldCount();
    // With neither fields nor bars one pass still runs, so the grid ends up with a bar.
    if (n == 0 && FAxisBars->Count() == 0) n = 1;
    for (rtl::Integer i = 0; i < n; ++i) {
      db::TField* field = FDataLink->Fields(i);
      TAxisBarVd* bar = nullptr;
      if (field != nullptr) {
        // Bars before i are already in place, so the search starts at i. With fields A, B, C and
        // bars A, C, the pass for B adds a bar and moves it to index 1, and C is then found at 2.
        for (rtl::Integer j = i; j < FAxisBars->Count() && bar == nullptr; ++j)
          if (FAxisBars->AxisBar(j)->Field() == field) bar = FAxisBars->AxisBar(j);
        if (bar == nullptr) {
          bar = FAxisBars->AddDefaultBar();
          bar->SetField(field);
        }
      } else {
        bar = FAxisBars->AddDefaultBar();
      }
      bar->SetIndex(i);
    }
  } else if (FAxisBars->KeepExistingBars()) {
    if (FAxisBars->Count() == 0) FAxisBars->AddDefaultBar();
  } else {
    FAxisBars->BeginUpdate();
    rtl::ScopeExit update([this] { FAxisBars->EndUpdate(); });
    while (FAxisBars->Count() > 0) RemoveDefaultBar(FAxisBars->AxisBar(FAxisBars->Count() - 1));
    for (rtl::Integer i = 0; i < FDataLink->FieldCount(); ++i)
      FAxisBars->AddDefaultBar()->SetField(FDataLink->Fields(i));
  }
}

void TCustomDBAxisGridVd::InternalLayout() {
  TAxisBarVd* appended = FAxisBars->AppendedBar();
  // Cleared before the early return, so a bar noted for this layout cannot be taken for a new one
  // by a later layout.
  FAxisBars->SetAppendedBar(nullptr);
  if (IsLoading() || IsDestroying()) return;
  // This layout does the work of one still waiting in the queue, so the posted message is
  // withdrawn.
  if (HandleAllocated()) RemovePendingMessageVd(Handle(), WM_DEFERLAYOUTVD);
  auto paintLock = rtl::ScopedPaintLock(*this);
  const TAxisBarsLayoutBasisVd basis = LayoutBasis();
  // A layout asked for while the bar was made may concern any bar.
  if (!FLayout.ChangedInUpdateLock && FAxisBars->CanLayOutAppended(appended, basis)) {
    // The short way: only the new bar is mapped and bound, and the other bars keep what the last
    // full layout gave them.
    FAxisBars->ForgetAppend();
    LayOutAppendedBar(appended);
    FVisibleAxisBars->Clear();
    FAxisBars->AppendLaidOut();
    return;
  }
  // Until the layout is through, the bars have none that stands.
  FAxisBars->ForgetLayout();
  DeleteUnstoredBars();
  // The old map is emptied before the new one is defined, and both come before the bars, because
  // RebuildDefaultBars reads the mapped fields.
  FDataLink->ClearMapping();
  if (FDataLink->Active()) DefineFieldMap();
  if (FAxisBars->State() == csCustomized)
    BindBarFields();
  else
    RebuildDefaultBars();
  // The list may still name bars that the rebuild has just removed.
  FVisibleAxisBars->Clear();
  FAxisBars->LayoutDone(basis, FAxisBars->State() == csCustomized && FDataLink->SparseMap());
}

TAxisBarsLayoutBasisVd TCustomDBAxisGridVd::LayoutBasis() const {
  TAxisBarsLayoutBasisVd basis;
  basis.Active = FDataLink->Active();
  basis.DataSet = FDataLink->DataSet();
  if (basis.DataSet != nullptr) {
    basis.DataSetActive = basis.DataSet->Active();
    basis.DataSetDefaultFields = basis.DataSet->DefaultFields();
    basis.DataSetFieldCount = basis.DataSet->FieldCount();
  }
  return basis;
}

// The bar appended is mapped and bound as the layout through every bar maps and binds the
// last one: the bars are customized (every one is stored), so the map is sparse.
void TCustomDBAxisGridVd::LayOutAppendedBar(TAxisBarVd* Bar) {
  if (FDataLink->Active()) FDataLink->AddMapping(Bar->FieldName());
  if (BindsBarFields())
    Bar->BindField();
  else
    Bar->SetField(nullptr);
}

// Fields that are not default ones exist while the dataset is closed, so bars can be bound to them
// without an active link.
bool TCustomDBAxisGridVd::BindsBarFields() const { return FDataLink->Active() || !FDataLink->DefaultFields(); }

// Looks the field up by name without touching the bar; an empty or unknown name gives null.
db::TField* TCustomDBAxisGridVd::LayoutFieldOf(TAxisBarVd* Bar) const {
  db::TDataSet* data = FDataLink->DataSet();
  if (!BindsBarFields() || data == nullptr || IsLoading() || Bar->FieldName().empty()) return nullptr;
  return data->FindField(Bar->FieldName());
}

// A customized grid maps one name per bar, in bar order. Otherwise the dataset leads, and its
// visible fields are mapped in their own order. This needs an active link, since the dataset
// pointer is used untested.
void TCustomDBAxisGridVd::DefineFieldMap() {
  if (FAxisBars->State() == csCustomized) {
    FDataLink->SetSparseMap(true);
    for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) FDataLink->AddMapping(FAxisBars->AxisBar(i)->FieldName());
  } else {
    FDataLink->SetSparseMap(false);
    db::TDataSet* data = FDataLink->DataSet();
    for (rtl::Integer i = 0; i < data->FieldCount(); ++i) {
      db::TField* field = data->Fields()->Fields(i);
      if (field->Visible()) FDataLink->AddMapping(field->FieldName());
    }
  }
}

void TCustomDBAxisGridVd::BindBarFields() {
  const bool bind = BindsBarFields();
  for (rtl::Integer i = 0; i < FAxisBars->Count(); ++i) {
    TAxisBarVd* bar = FAxisBars->AxisBar(i);
    if (bind)
      bar->BindField();
    else
      bar->SetField(nullptr);
  }
}

}  // namespace vd
