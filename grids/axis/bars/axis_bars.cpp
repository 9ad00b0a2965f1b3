/*
 * Keeps a grid's bars and tracks whether a newly added bar can be laid out without going through
 * the others. Changes to the list arrive through Notify, which drops the layout mark unless a bar
 * was added; LayoutDone sets the mark again, and CanLayOutAppended and BarFieldChanged read it.
 * With a grid, AddAllBars, Assign and LoadFromStream change the bars between BeginLayout and
 * EndLayout, with a scope guard so that an exception ends the layout too. Saving and loading lend
 * the collection to a short-lived TColumnsWrapper, and the file methods only open a stream around
 * the stream methods.
 */
#include "grids/axis/bars/axis_bars.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"

namespace vd {

TAxisBarVd* TGridAxisBarsVd::AxisBar(rtl::Integer Index) const { return static_cast<TAxisBarVd*>(Items(Index)); }

void TGridAxisBarsVd::SetAxisBar(rtl::Integer Index, TAxisBarVd* Value) { AxisBar(Index)->Assign(Value); }

TAxisBarVd* TGridAxisBarsVd::Add() { return static_cast<TAxisBarVd*>(rtl::TCollection::Add()); }

TAxisBarVd* TGridAxisBarsVd::AddDefaultBar() {
  TAxisBarVd* bar = Add();
  // State reads this mark on the first bar, so a set that starts with a bar made here counts as
  // csDefault.
  bar->MarkUnstored();
  return bar;
}

TDBGridBarsState TGridAxisBarsVd::State() const {
  // The first bar alone decides for the whole set; an empty collection is csDefault.
  return Count() > 0 && AxisBar(0)->Stored() ? csCustomized : csDefault;
}

void TGridAxisBarsVd::SetState(TDBGridBarsState Value) {
  if (State() == Value) return;
  // Without a dataset the rebuild only clears the bars, so the state then stays csDefault.
  if (Value == csCustomized)
    RebuildBars();
  else
    Clear();
}

bool TGridAxisBarsVd::KeepExistingBars() { return true; }

bool TGridAxisBarsVd::IsDefaultState() { return State() == csDefault; }

void TGridAxisBarsVd::ItemListChanged(rtl::TCollectionItem*, rtl::Integer) {}

void TGridAxisBarsVd::ActiveChanged() {
  for (rtl::Integer i = 0; i < Count(); ++i) AxisBar(i)->LookupParams()->UpdateLookupState();
}

void TGridAxisBarsVd::Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) {
  if (Action != rtl::cnAdded) ForgetLayout();
  // The grid is told before the inherited Notify and before ItemListChanged, whose code is 0 for
  // an added bar and 1 for an extracted one.
  if (Action == rtl::cnExtracting && FGrid != nullptr) FGrid->AxisBarRemoving(static_cast<TAxisBarVd*>(Item));
  rtl::TCollection::Notify(Item, Action);
  if (Action == rtl::cnAdded)
    ItemListChanged(Item, 0);
  else if (Action == rtl::cnExtracting)
    ItemListChanged(Item, 1);
}

rtl::TPersistent* TGridAxisBarsVd::GetOwner() const {
  if (FGrid == nullptr) return nullptr;
  if (FGrid->AxisBarOwner() != nullptr) return FGrid->AxisBarOwner();
  return FGrid;
}

bool TGridAxisBarsVd::CanLayOutAppended(TAxisBarVd* Bar, const TAxisBarsLayoutBasisVd& Basis) const {
  // Over an open dataset a link that is not active has a layout unbind the bars, and each
  // bar binds itself again when asked for its field: only a layout through every bar
  // unbinds them all again.
  const bool lookupsUndone = !Basis.Active && Basis.DataSetActive;
  // Exactly one bar may be new: with 5 laid out, a sixth gives 5 == 6 - 1 and passes, while two
  // more give 5 against 6 and fail. The test for a negative mark comes first because in an empty
  // collection -1 would equal Count() - 1.
  return FLayoutMark.LaidOut >= 0 && FLayoutMark.LaidOut == Count() - 1 && Bar != nullptr &&
         Items(Count() - 1) == Bar && Bar->Stored() && Bar->Visible() && Basis == FLayoutMark.Basis && !lookupsUndone;
}

void TGridAxisBarsVd::LayoutDone(const TAxisBarsLayoutBasisVd& Basis, bool MapInStep) {
  bool plain = true;
  for (rtl::Integer i = 0; i < Count() && plain; ++i) plain = AxisBar(i)->Stored() && AxisBar(i)->Visible();
  // An empty collection counts as plain and gives 0, so the first bar added to it can be laid out
  // alone.
  FLayoutMark.LaidOut = plain ? Count() : -1;
  FLayoutMark.MapInStep = MapInStep;
  FLayoutMark.Basis = Basis;
}

void TGridAxisBarsVd::ForgetLayout() {
  // Basis keeps its old value, which does no harm: CanLayOutAppended does not compare it while
  // LaidOut is negative.
  FLayoutMark.LaidOut = -1;
  FLayoutMark.MapInStep = false;
}

rtl::Integer TGridAxisBarsVd::IndexOfBar(const TAxisBarVd* Bar) const {
  if (Count() > 0 && Items(Count() - 1) == Bar) return Count() - 1;
  return Bar->Index();
}

void TGridAxisBarsVd::BarFieldChanged(TAxisBarVd* Bar) {
  // A running layout maps and binds the bars itself.
  if (FGrid == nullptr || FGrid->DataLink() == nullptr || FGrid->LayoutLock() != 0) return;
  // The map has its own flag because ForgetAppend ends the append path but leaves MapInStep set,
  // and the names must still be followed then.
  if (FLayoutMark.MapInStep) FGrid->DataLink()->RemapField(IndexOfBar(Bar), Bar->FieldName());
  if (FLayoutMark.LaidOut >= 0 && Bar->BoundField() != FGrid->LayoutFieldOf(Bar)) ForgetAppend();
}

void TGridAxisBarsVd::AddAllBars(bool DeleteExisting) {
  if (FGrid == nullptr) return;
  // Without a dataset there are no fields to add, but DeleteExisting is still honoured.
  if (FGrid->DataSource() == nullptr || FGrid->DataSource()->DataSet() == nullptr) {
    if (DeleteExisting) Clear();
    return;
  }
  FGrid->BeginLayout();
  rtl::ScopeExit endLayout([this] { FGrid->EndLayout(); });
  if (DeleteExisting) Clear();
  std::vector<db::TField*> fields;
  FGrid->GetDataSetFieldList(fields);
  // These bars are not marked unstored as in AddDefaultBar, so a set rebuilt from fields reads as
  // csCustomized. Without DeleteExisting a field gets a new bar even if another bar already shows
  // it.
  for (db::TField* field : fields) Add()->SetFieldName(field->FieldName());
}

void TGridAxisBarsVd::RestoreDefaults() {
  BeginUpdate();
  rtl::ScopeExit endUpdate([this] { EndUpdate(); });
  for (rtl::Integer i = 0; i < Count(); ++i) AxisBar(i)->RestoreDefaults();
}

void TGridAxisBarsVd::Assign(rtl::TPersistent* Source) {
  if (FGrid == nullptr) {
    rtl::TCollection::Assign(Source);
    return;
  }
  FGrid->BeginLayout();
  rtl::ScopeExit endLayout([this] { FGrid->EndLayout(); });
  rtl::TCollection::Assign(Source);
}

TAxisBarVd* TGridAxisBarsVd::FindBarByName(const rtl::String& ColumnName) const {
  // The first of several bars with the same name wins.
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (AxisBar(i)->Name() == ColumnName) return AxisBar(i);
  return nullptr;
}

void TGridAxisBarsVd::GetBarNames(rtl::TStrings* List) const {
  for (rtl::Integer i = 0; i < Count(); ++i) List->Add(AxisBar(i)->Name());
}

bool TGridAxisBarsVd::CheckItemInList(TAxisBarVd* AxisBar) const {
  // Only addresses are compared, so AxisBar is not read through. The parameter hides the method of
  // the same name, hence Items.
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (Items(i) == AxisBar) return true;
  return false;
}

void TGridAxisBarsVd::SaveToStream(rtl::TStream* S) {
  rtl::Owned<TColumnsWrapper> wrapper{rtl::Create<TColumnsWrapper>(nullptr)};
  // The wrapper holds a plain pointer, so destroying it leaves the bars alone.
  wrapper->SetAxisBars(this);
  rtl::WriteComponent(S, wrapper.get());
}

void TGridAxisBarsVd::LoadFromStream(rtl::TStream* S) {
  // Without a grid the scratch collection takes this one's ItemClass, so the bars read are of the
  // class this collection holds.
  rtl::Owned<TGridAxisBarsVd> scratch{FGrid != nullptr ? FGrid->CreateAxisBars()
                                                       : rtl::Create<TGridAxisBarsVd>(nullptr, ItemClass())};
  {
    rtl::Owned<TColumnsWrapper> wrapper{rtl::Create<TColumnsWrapper>(nullptr)};
    wrapper->SetAxisBars(scratch.get());
    rtl::ReadComponent(S, wrapper.get());
  }
  // The bars read are taken over whole: a copy through Assign would lose the settings it
  // leaves out.
  if (FGrid != nullptr) FGrid->BeginLayout();
  rtl::ScopeExit endLayout([this] {
    if (FGrid != nullptr) FGrid->EndLayout();
  });
  BeginUpdate();
  // Guards run in reverse order: EndUpdate comes first and EndLayout last, when the new bars are
  // all in place.
  rtl::ScopeExit endUpdate([this] { EndUpdate(); });
  // The old bars go before the new ones come in. Each SetCollection takes item 0 out of scratch,
  // so its count falls to zero and bars A, B, C arrive in that order.
  Clear();
  while (scratch->Count() > 0) scratch->Items(0)->SetCollection(this);
}

void TGridAxisBarsVd::SaveToFile(const rtl::String& FileName) {
  rtl::TFileStream stream(FileName, rtl::fmCreate);
  SaveToStream(&stream);
}

TBaseColumnVd* TBaseColumnsVd::Column(rtl::Integer Index) const { return static_cast<TBaseColumnVd*>(Items(Index)); }

void TBaseColumnsVd::SetColumn(rtl::Integer Index, TBaseColumnVd* Value) { Column(Index)->Assign(Value); }

void TGridAxisBarsVd::LoadFromFile(const rtl::String& FileName) {
  rtl::TFileStream stream(FileName, rtl::fmOpenRead);
  LoadFromStream(&stream);
}

}  // namespace vd
