/*
 * Collects the distinct texts of one dataset field by walking all its records, and keeps them
 * until something makes them obsolete. Events arriving through the data link, or a new field name
 * or source, only set a flag; the walk waits for the next call of Values. The link reads either a
 * data source given from outside or the list's own one, which serves a dataset set directly.
 */
#include "components/tools/data/field_value_list.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"

namespace vd {

void TDataLinkVd::DataEvent(db::TDataEvent Event, std::intptr_t Info) {
  db::TDataLink::DataEvent(Event, Info);
  if (FOnDataEvent) FOnDataEvent(Event, Info);
}

void TDatasetFieldValueListVd::Construct() {
  rtl::TInterfacedObject::Construct();
  FValues.reset(rtl::Create<rtl::TStringList>());
  FValues->SetSorted(true);
  // Duplicates are ignored only while the list is sorted, so the two settings belong together:
  // "b", "a", "b" ends up as "a", "b".
  FValues->SetDuplicates(rtl::dupIgnore);
  FDataSource.reset(rtl::Create<db::TDataSource>(nullptr));
  FDataLink.reset(rtl::Create<TDataLinkVd>());
  FDataLink->SetOnDataEvent(TDataEventVd(this, &TDatasetFieldValueListVd::DataEvent));
}

void TDatasetFieldValueListVd::Destroy() {
  FValues.reset();
  // The handler goes first, so that the detaching below can't call back into an object half taken
  // down. The link then lets go of the source before the source is freed.
  FDataLink->SetOnDataEvent(nullptr);
  FDataLink->SetDataSource(nullptr);
  FDataSource->SetDataSet(nullptr);
  FDataSource.reset();
  FDataLink.reset();
  rtl::TInterfacedObject::Destroy();
}

void TDatasetFieldValueListVd::SetFieldName(const rtl::String& Value) {
  if (FFieldName == Value) return;
  FFieldName = Value;
  FDataObsoleted = true;
}

void TDatasetFieldValueListVd::SetDataSource(db::TDataSource* Value) {
  if (FDataLink->DataSource() == Value) return;
  FDataObsoleted = true;
  FDataLink->SetDataSource(Value);
}

void TDatasetFieldValueListVd::SetDataSet(db::TDataSet* Value) {
  // An outside source is dropped first, so its dataset is never exchanged here; only the list's
  // own source is pointed at Value.
  if (FDataLink->DataSource() != FDataSource.get()) SetDataSource(nullptr);
  FDataLink->SetDataSource(FDataSource.get());
  if (FDataLink->DataSet() != Value) {
    FDataObsoleted = true;
    FDataSource->SetDataSet(Value);
  }
}

void TDatasetFieldValueListVd::DataEvent(db::TDataEvent Event, std::intptr_t Info) {
  (void)Info;
  if (Event == db::deDataSetChange || Event == db::dePropertyChange || Event == db::deFieldListChange)
    FDataObsoleted = true;
}

rtl::TStrings* TDatasetFieldValueListVd::Values() {
  if (FDataObsoleted) RebuildValues();
  return FValues.get();
}

void TDatasetFieldValueListVd::RebuildValues() {
  FValues->Clear();
  db::TDataSet* dataSet = FDataLink->DataSet();
  // Leaving early keeps the values marked obsolete, so the next question tries again and meanwhile
  // the list is empty.
  if (!FDataLink->Active() || dataSet == nullptr) return;
  db::TField* field = dataSet->FindField(FFieldName);
  if (field == nullptr) return;
  {
    dataSet->DisableControls();
    rtl::ScopeExit enable([dataSet] { dataSet->EnableControls(); });
    const db::TBookmark position = dataSet->Bookmark();
    // Scope exits run in reverse order, also when reading raises: the list ends its update, the
    // cursor returns to its record, and only then are the controls enabled, so they don't show the
    // walk.
    rtl::ScopeExit goBack([dataSet, &position] {
      if (!position.empty()) dataSet->GotoBookmark(position);
    });
    FValues->BeginUpdate();
    rtl::ScopeExit endUpdate([this] { FValues->EndUpdate(); });
    dataSet->First();
    while (!dataSet->Eof()) {
      FValues->Add(field->AsString());
      dataSet->Next();
    }
  }
  // Only now: enabling the controls again tells the link the data changed.
  FDataObsoleted = false;
}

}  // namespace vd
