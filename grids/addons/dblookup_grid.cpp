// The lookup grid's construction, its properties, the binding to the edited dataset and to
// the list, the key and the item it selects, the data-link reactions and the messages.
#include "grids/addons/dblookup_grid.h"

#include <algorithm>

#include "components/tools/data/variant_helpers.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "platform/db/db_errors.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"
#include "platform/ui/hint_window.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

namespace vd {

// Ties one grid to two datasets: the inherited link (ListLink) supplies the rows on show, while
// FDataLink follows the record being edited. A change in the edited record runs from
// DataLinkRecordChanged through SetKeyValue to KeyValueChanged, which moves the list with
// LocateKey and refreshes the selected text. A pick by the user runs the other way, from
// SelectCurrent or SelectSpecial to SelectKeyValue, which writes the master fields or, without
// any, sets the key directly. UpdateDataFields must settle lookup mode before the list is bound,
// because UpdateListFields reads its result field from FDataFields. FLockPosition and the equality
// tests on the key keep the two directions from chasing each other.
std::uint32_t SearchTickCount = 0;

// --- Construction.

void TDBLookupGridVd::Construct() {
  // No design-time controller watches a lookup list: it says so before its parts are made.
  SetNoDesigntControler(true);
  // FDataLink is still null during this call, so DataSource answers null and SetReadOnly does
  // nothing until the parts below exist.
  TCustomDBGridVd::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
  SetParentColor(false);
  FLookupSource.reset(rtl::Create<db::TDataSource>(nullptr));
  FDataLink.reset(rtl::Create<TLookupGridDataLinkVd>(this));
  FListFields.reset(new TFieldListVd());
  FKeyValue = rtl::Variant::Null();
  FSpecRow.reset(rtl::Create<TSpecRowVd>(this));
  FSpecRow->SetOnChanged(rtl::TNotifyEvent(this, &TDBLookupGridVd::SpecRowChanged));
  // The qualified call reaches the data grid's option set. dgRowSelect here and dghTraceColSizing
  // below have no counterpart in SetOptions, so later option changes leave them as set here.
  TCustomDBGridVd::SetOptions(TDBGridOptions{dgColLines, dgRowSelect});
  TDBGridVdOptions optionsVd = OptionsVd();
  optionsVd.Include(dghTraceColSizing);
  SetOptionsVd(optionsVd);
  // Stored directly, without SetOptions, because dgColLines was already switched on above; the two
  // sets must start out in agreement.
  FOptions = TDBLookupGridVdOptions{dlgColLinesVd};
  TCustomGridVd::HorzScrollBar()->SetTracking(true);
  TCustomGridVd::VertScrollBar()->SetTracking(true);
  SetFlat(true);
  SetDrawMemoText(true);
  SetVTitleMargin(5);
  FHighlightTextParams.reset(rtl::Create<TGridHighlightTextParamsVd>());
  SetTabStop(false);
  // Has to come after FDataLink is made, since the flag lives in that link.
  SetReadOnly(false);
  FLGAutoFitColWidths = false;
}

void TDBLookupGridVd::Destroy() {
  if (FHighlightTextParams != nullptr && HighlightTextParamsCount() > 0)
    RemoveHighlightTextParams(FHighlightTextParams.get());
  FSpecRow.reset();
  FListFields.reset();
  if (FDataLink != nullptr) {
    // The back pointer goes first, so that taking the source away cannot call back into a grid
    // whose special row and field list are already freed.
    FDataLink->SetDBLookupGrid(nullptr);
    FDataLink->SetDataSource(nullptr);
  }
  FDataLink.reset();
  FHighlightTextParams.reset();
  // From here on SetDataSource reaches the list's source, as the data grid's teardown means.
  TCustomDBGridVd::Destroy();
  // Freed after the base teardown because in lookup mode the list's link is still attached to this
  // source until then.
  FLookupSource.reset();
}

// --- Properties.

db::TDataSource* TDBLookupGridVd::DataSource() const {
  return FDataLink != nullptr ? FDataLink->DataSource() : nullptr;
}

// Sets the edited dataset's source. FreeNotification makes the source report its removal, on which
// Notification detaches it.
void TDBLookupGridVd::SetDataSource(db::TDataSource* Value) {
  // Before construction and after destruction of the edited link the base grids' own calls
  // mean the list's source.
  if (FDataLink == nullptr) {
    TCustomDBGridVd::SetDataSource(Value);
    return;
  }
  FDataLink->SetDataSource(Value);
  if (Value != nullptr) Value->FreeNotification(this);
}

void TDBLookupGridVd::SetDataField(const rtl::String& Value) {
  if (FDataFieldName == Value) return;
  FDataFieldName = Value;
  UpdateDataFields();
}

db::TField* TDBLookupGridVd::Field() const { return FDataFields.empty() ? nullptr : FDataFields.front(); }

rtl::String TDBLookupGridVd::KeyField() const { return FLookupMode ? rtl::String() : FKeyFieldName; }

// The check runs before the comparison, so even assigning the current name raises an error in
// lookup mode or with a fixed source.
void TDBLookupGridVd::SetKeyField(const rtl::String& Value) {
  CheckNotFixed();
  if (FKeyFieldName == Value) return;
  FKeyFieldName = Value;
  UpdateListFields();
  ListLayoutChanged();
}

// The equality test ends the round trip: a key written to the master fields comes back through
// DataLinkRecordChanged, and a repeat of the same value stops here instead of searching the list
// again.
void TDBLookupGridVd::SetKeyValue(const rtl::Variant& Value) {
  if (VarEqualsVd(FKeyValue, Value)) return;
  FKeyValue = Value;
  KeyValueChanged();
}

db::TDataSource* TDBLookupGridVd::ListSource() const {
  return FLookupMode ? nullptr : TCustomDBAxisGridVd::DataSource();
}

void TDBLookupGridVd::SetListSource(db::TDataSource* Value) {
  CheckNotFixed();
  TCustomDBGridVd::SetDataSource(Value);
}

void TDBLookupGridVd::SetListField(const rtl::String& Value) {
  if (FListFieldName == Value) return;
  FListFieldName = Value;
  UpdateListFields();
  ListLayoutChanged();
}

bool TDBLookupGridVd::ReadOnly() const { return FDataLink != nullptr && FDataLink->ReadOnly(); }

void TDBLookupGridVd::SetReadOnly(bool Value) {
  if (FDataLink != nullptr) FDataLink->SetReadOnly(Value);
}

void TDBLookupGridVd::SetSpecRow(TSpecRowVd* Value) { FSpecRow->Assign(Value); }

// Keeps the lookup options in FOptions and mirrors the six that have a data grid equivalent into
// the grid's two option sets. Both sets are read, changed and written back, so flags outside the
// mapping survive.
void TDBLookupGridVd::SetOptions(TDBLookupGridVdOptions Value) {
  if (FOptions == Value) return;
  FOptions = Value;
  TDBGridOptions options = TCustomDBGridVd::Options();
  auto apply = [&Value](auto& Set, TDBLookupGridVdOption Own, auto Member) {
    if (Value.Contains(Own))
      Set.Include(Member);
    else
      Set.Exclude(Member);
  };
  apply(options, dlgColumnResizeVd, dgColumnResize);
  apply(options, dlgColLinesVd, dgColLines);
  apply(options, dlgRowLinesVd, dgRowLines);
  TCustomDBGridVd::SetOptions(options);
  TDBGridVdOptions optionsVd = OptionsVd();
  apply(optionsVd, dlgAutoSortMarkingVd, dghAutoSortMarking);
  apply(optionsVd, dlgMultiSortMarkingVd, dghMultiSortMarking);
  apply(optionsVd, dlgAutoFitRowHeightVd, dghAutoFitRowHeight);
  SetOptionsVd(optionsVd);
}

// --- Checks.

bool TDBLookupGridVd::CanModifyKey() {
  if (!FListActive || ReadOnly()) return false;
  if (DataSource() == nullptr) return true;
  // all_of answers true for an empty list, so an edited source without master fields has to be
  // refused before it.
  if (FMasterFields.empty()) return false;
  return std::all_of(FMasterFields.begin(), FMasterFields.end(), [](db::TField* F) { return F->CanModify(); });
}

// Guards LocateKey against a value whose shape does not fit the key: one key field takes a plain
// value, several take an array with one element per field.
bool TDBLookupGridVd::CanLocateKeyValue(const TFieldsArrVd& KeyFields, const rtl::Variant& KeyValue) {
  // A value the key fields cannot hold is no key: several fields want as many values.
  if (KeyFields.size() <= 1) return !rtl::VarIsArray(KeyValue);
  if (!rtl::VarIsArray(KeyValue)) return false;
  // Bounds are inclusive: an array from 0 to 1 gives 1 - 0 + 1 = 2 values, which fits two key
  // fields and no other number.
  const rtl::Integer count = rtl::VarArrayHighBound(KeyValue, 1) - rtl::VarArrayLowBound(KeyValue, 1) + 1;
  return count == static_cast<rtl::Integer>(KeyFields.size());
}

// A list that itself depends on the edited source would move whenever the edited record does, and
// its key would feed back into that record. The test needs an active list link, so it is repeated
// each time the data fields or the list fields are bound.
void TDBLookupGridVd::CheckNotCircular() {
  db::TDataSet* list = ListLink()->DataSet();
  if (ListLink()->Active() && list != nullptr && DataSource() != nullptr && list->IsLinkedTo(DataSource()))
    db::DatabaseError(db::SCircularDataLink);
}

void TDBLookupGridVd::CheckNotFixed() {
  // In lookup mode the key field and the list come from the lookup field's definition, so setting
  // them by hand is refused.
  if (FLookupMode) db::DatabaseError(db::SPropDefByLookup);
  if (FDataLink->DataSourceFixed()) db::DatabaseError(db::SDataSourceFixed);
}

// --- The edited dataset.

void TDBLookupGridVd::UpdateDataFields() {
  // Emptied before anything can raise, so a failed binding does not leave pointers to fields of
  // the earlier dataset.
  FMasterFieldNames.clear();
  FDataFields.clear();
  FMasterFields.clear();
  if (FDataLink->Active() && !FDataFieldName.empty()) {
    CheckNotCircular();
    db::TDataSet* edited = FDataLink->DataSet();
    FieldNamesToFieldsArrVd(edited, this, FDataFieldName, FDataFields);
    // The master fields are the ones actually written. For a lookup field they are its key fields:
    // a lookup field Customer keyed on CustNo gives the single master name CustNo. Otherwise they
    // are the data fields themselves, and two of them, A and B, are joined as A;B.
    if (FDataFields.size() == 1 && FDataFields.front()->FieldKind() == db::fkLookup)
      FieldNamesToFieldsArrVd(edited, this, FDataFields.front()->KeyFields(), FMasterFields);
    else
      FMasterFields = FDataFields;
    for (db::TField* field : FMasterFields) {
      if (!FMasterFieldNames.empty()) FMasterFieldNames += u';';
      FMasterFieldNames += field->FieldName();
    }
  }
  // Follows the field lists because SetLookupMode reads FDataFields. With no data fields the
  // condition is false and the grid leaves lookup mode.
  SetLookupMode(FDataFields.size() == 1 && FDataFields.front()->FieldKind() == db::fkLookup);
  // A null field stands for the whole record, so the key is read afresh for the new binding.
  DataLinkRecordChanged(nullptr);
}

// Switches the list between the source the user assigned and the grid's own FLookupSource.
// Entering and leaving use opposite orders, because attaching a source can make the list active
// and run UpdateListFields at once.
void TDBLookupGridVd::SetLookupMode(bool Value) {
  if (FLookupMode == Value) return;
  if (Value) {
    db::TField* field = FDataFields.front();
    FMasterFields.clear();
    FieldNamesToFieldsArrVd(field->DataSet(), this, field->KeyFields(), FMasterFields);
    FLookupSource->SetDataSet(field->LookupDataSet());
    FKeyFieldName = field->LookupKeyFields();
    FLookupMode = true;
    // Last on entry: by now the dataset, the key names and the mode flag are in place for a list
    // that becomes active during this call.
    TCustomDBGridVd::SetDataSource(FLookupSource.get());
  } else {
    // First on exit, so the list is detached before its key name goes. FDataFields may be empty by
    // now, and UpdateListFields reads its first element when the list link is active and the mode
    // flag still set.
    TCustomDBGridVd::SetDataSource(nullptr);
    FLookupMode = false;
    FKeyFieldName.clear();
    FLookupSource->SetDataSet(nullptr);
    FMasterFields = FDataFields;
  }
}

void TDBLookupGridVd::DataLinkRecordChanged(db::TField* Field) {
  // Changes to fields outside the key are ignored, which spares a list search for every other edit
  // in the record.
  if (Field != nullptr && std::find(FMasterFields.begin(), FMasterFields.end(), Field) == FMasterFields.end()) return;
  if (FMasterFields.empty() || FDataLink->DataSet() == nullptr)
    SetKeyValue(rtl::Variant::Null());
  else
    SetKeyValue(FDataLink->DataSet()->FieldValues(FMasterFieldNames));
}

// --- The list.

void TDBLookupGridVd::UpdateListFields() {
  // Shared by the success and failure paths. With a bound list the key is located again; otherwise
  // the row counters fall back to zero.
  auto finish = [this] {
    if (FListActive)
      KeyValueChanged();
    else
      ListLinkDataChanged();
  };
  // Everything is reset first, so an inactive list, an empty key name or an error leaves the grid
  // plainly unbound.
  FListActive = false;
  FListField = nullptr;
  FListFields->Clear();
  FKeyFields.clear();
  try {
    db::TDataSet* list = ListLink()->DataSet();
    if (ListLink()->Active() && list != nullptr && !FKeyFieldName.empty()) {
      CheckNotCircular();
      FieldNamesToFieldsArrVd(list, this, FKeyFieldName, FKeyFields);
      // In lookup mode the result field named by the lookup field is the one shown, and
      // FListFieldName is not consulted.
      if (FLookupMode) {
        db::TField* result = list->FieldByName(FDataFields.front()->LookupResultField());
        if (FListFields->IndexOf(result) < 0) FListFields->Insert(0, result);
        FListField = result;
      } else {
        std::vector<db::TField*> fields;
        try {
          list->GetFieldList(fields, FListFieldName);
        } catch (const db::EDatabaseError&) {
          // Replaces the dataset's own error with one that quotes the whole list field setting.
          db::DatabaseErrorFmt(db::SFieldNotFound, {FListFieldName});
        }
        // Without a list field setting the key fields themselves are shown.
        if (fields.empty()) fields = FKeyFields;
        for (db::TField* field : fields) FListFields->Add(field);
        // An index outside the list falls back to the first field: with two fields, 1 picks the
        // second, while 2 or -1 picks the first. FListFieldIndex itself is left as it was.
        const rtl::Integer index =
            FListFieldIndex >= 0 && FListFieldIndex < FListFields->Count() ? FListFieldIndex : 0;
        FListField = FListFields->Items(index);
      }
      // Set once all fields are resolved; an exception on the way leaves it false, which finish
      // relies on.
      FListActive = true;
    }
  } catch (...) {
    // The key and the list's position follow even a binding that failed; that reaction may
    // raise itself, so it cannot run from a scope guard's destructor.
    finish();
    throw;
  }
  finish();
}

// Brings the special row, the list's position and the selected text in line with FKeyValue. The
// special row is decided first because its selection determines whether a key missing from the
// list sends the list to its first record.
void TDBLookupGridVd::KeyValueChanged() {
  bool located = false;
  bool found = false;
  if (FSpecRow->Visible()) {
    FSpecRow->SetSelected(VarEqualsVd(FKeyValue, FSpecRow->Value()));
    // With ShowIfNotInKeyList the special row also stands for keys the list lacks, which takes a
    // search to find out. That search is remembered in located and found.
    if (!FLockPosition && !FSpecRow->Selected() && FSpecRow->ShowIfNotInKeyList()) {
      located = true;
      found = LocateKey();
      if (found)
        ListLinkDataChanged();
      else
        FSpecRow->SetSelected(true);
    }
  } else {
    FSpecRow->SetSelected(false);
  }
  {
    BeginListDataChange();
    auto end = rtl::ScopeExit([this] { EndListDataChange(); });
    // While FLockPosition is set the key came from the list's current record or the special row,
    // so the list must stay where it is. Otherwise a key that is neither found nor held by the
    // special row sends the list to its first record.
    if (FListActive && !FLockPosition) {
      // A key just located stands where a second locate would put it: the list is not
      // searched twice for one key.
      if ((located ? found : LocateKey()) || FSpecRow->Selected())
        ListLinkDataChanged();
      else
        ListLink()->DataSet()->First();
    }
  }
  // The selected text depends on whether the current record really carries the key, not on a
  // search having run. That way it is also right under FLockPosition, where no search is made.
  db::TDataSet* list = ListLink()->DataSet();
  rtl::Variant current;
  if (list != nullptr && list->Active()) GetFieldsArrValueVd(FKeyFields, current);
  if (list != nullptr && list->Active() && !FKeyFields.empty() && VarEqualsVd(current, FKeyValue))
    UpdateSelectedItem(true);
  else
    UpdateSelectedItem(found);
}

// Searches the list for FKeyValue and refreshes the selected text whatever the outcome. The checks
// before Locate rule out a null key, a closed list and a value of the wrong shape.
bool TDBLookupGridVd::LocateKey() {
  BeginListDataChange();
  auto end = rtl::ScopeExit([this] { EndListDataChange(); });
  bool result = false;
  const rtl::Variant remembered = FKeyValue;
  try {
    db::TDataSet* list = ListLink()->DataSet();
    if (!rtl::VarIsNull(FKeyValue) && list != nullptr && list->Active() && CanLocateKeyValue(FKeyFields, FKeyValue) &&
        list->Locate(FKeyFieldName, FKeyValue, db::TLocateOptions{})) {
      result = true;
      // Moving the list can set off reactions that change the key. The sought value is put back
      // directly, not through SetKeyValue, which would start KeyValueChanged again.
      FKeyValue = remembered;
      if (IsExtendedScrolling()) {
        // The located record stands in the middle of the fully visible rows.
        const rtl::Integer rows = VisibleDataRowCount();
        // With Row() at 20 and 9 visible rows the top row becomes 20 - 4 = 16. With Row() at 3 and
        // the data starting at row 1, the result -1 is raised to 1. This class answers false to
        // IsExtendedScrolling, so the step applies to descendants that override it.
        SetTopRow(std::max(TopDataOffset(), Row() - rows / 2));
      }
    }
  } catch (const std::exception&) {
    result = false;
  }
  UpdateSelectedItem(result);
  return result;
}

// Sets the text of the selected item. A selected special row wins over the list's record, and
// without a list field or a found key the text is empty.
void TDBLookupGridVd::UpdateSelectedItem(bool Found) {
  if (FListField == nullptr) {
    FSelectedItem.clear();
  } else if (FSpecRow->Visible() && FSpecRow->Selected()) {
    FSelectedItem = FSpecRow->GetCellText(FListFieldIndex);
  } else if (Found && DrawMemoText() &&
             (FListField->DataType() == db::ftMemo || FListField->DataType() == db::ftOraClob ||
              FListField->DataType() == db::ftWideMemo)) {
    // When memo text is drawn, memo fields give their content instead of their display text.
    FSelectedItem = FListField->AsString();
  } else if (Found) {
    FSelectedItem = FListField->DisplayText();
  } else {
    FSelectedItem.clear();
  }
}

// When the edited dataset refuses Edit, nothing is written and the key stays, but the cell sync,
// the repaint and Click still follow.
void TDBLookupGridVd::SelectKeyValue(const rtl::Variant& Value) {
  if (FMasterFields.empty())
    SetKeyValue(Value);
  else if (FDataLink->Edit())
    FDataLink->DataSet()->SetFieldValues(FMasterFieldNames, Value);
  SyncCurrentCellToRecord();
  Repaint();
  Click();
}

void TDBLookupGridVd::SelectCurrent() {
  // KeyValueChanged runs inside SelectKeyValue; the lock stops it from searching for the record
  // the list already stands on.
  auto lock = rtl::TemporaryChange<bool>(FLockPosition, true);
  rtl::Variant current;
  GetFieldsArrValueVd(FKeyFields, current);
  // Choosing the record that already holds the key writes nothing and fires no Click.
  if (!VarEqualsVd(current, FKeyValue)) SelectKeyValue(current);
}

void TDBLookupGridVd::SelectSpecial() {
  {
    auto lock = rtl::TemporaryChange<bool>(FLockPosition, true);
    if (!VarEqualsVd(FSpecRow->Value(), FKeyValue)) SelectKeyValue(FSpecRow->Value());
  }
  // Done outside the test above, so the special row is marked even when its value already was the
  // key.
  FSpecRow->SetSelected(true);
}

void TDBLookupGridVd::ListLinkDataChanged() {
  db::TDataSet* list = ListLink()->DataSet();
  if (FListActive && list != nullptr) {
    if (IsExtendedScrolling()) {
      // Record numbers start at 1 and the index at 0, so record 1 becomes index 0.
      FRecordIndex = list->RecNo() - 1;
      FRecordCount = list->RecordCount();
    } else {
      FRecordIndex = ListLink()->ActiveRecord();
      FRecordCount = ListLink()->RecordCount();
    }
    // Also true with a null key once the list has left its beginning.
    FKeySelected = !rtl::VarIsNull(FKeyValue) || !list->Bof();
  } else {
    FRecordIndex = 0;
    FRecordCount = 0;
    FKeySelected = false;
  }
  // Without a window there is nothing to scroll or lay out; the counters above are kept up to date
  // all the same.
  if (HandleAllocated()) {
    UpdateScrollBars();
    LayoutChanged();
  }
}

void TDBLookupGridVd::SpecRowChanged(rtl::TObject* /*Sender*/) {
  if (ComponentState().Contains(rtl::csDestroying)) return;
  // The special row's strip comes or goes above the data rows.
  SetRowCount(FRowCount);
  KeyValueChanged();
  Invalidate();
}

// A depth counter and not a flag: LocateKey opens its bracket inside the one of KeyValueChanged,
// and the inner end must not close the outer.
bool TDBLookupGridVd::InrenalListDataChanging() { return FInrenalListDataChanging > 0; }

// --- Data-link reactions.

TGridAxisBarsVd* TDBLookupGridVd::CreateAxisBars() {
  return rtl::Create<TDBGridColumnsVd>(this, TDBLookupGridColumnVd::StaticClass());
}

TAxisBarDefValuesVd* TDBLookupGridVd::CreateAxisBarDefValues() {
  return rtl::Create<TDBLookupGridColumnDefValuesVd>(this);
}

void TDBLookupGridVd::LinkActive(bool Value) {
  if (ComponentState().Contains(rtl::csDestroying)) {
    TCustomDBGridVd::LinkActive(Value);
    return;
  }
  // Rebinds before the inherited reaction, so that a field map built there through DefineFieldMap
  // finds the new FListFields and not the old ones.
  UpdateListFields();
  TCustomDBGridVd::LinkActive(Value);
  ListLayoutChanged();
}

void TDBLookupGridVd::DataChanged() {
  TCustomDBGridVd::DataChanged();
  ListLinkDataChanged();
}

void TDBLookupGridVd::HandleDataScroll(rtl::Integer Distance) {
  // The inherited scroll and ListLinkDataChanged can both ask for a layout; LayoutChanged turns
  // such requests away while updates are held.
  BeginUpdate();
  auto end = rtl::ScopeExit([this] { EndUpdate(); });
  TCustomDBGridVd::HandleDataScroll(Distance);
  ListLinkDataChanged();
}

void TDBLookupGridVd::LayoutChanged() {
  // A layout asked for while one is open or updates are held waits for that one.
  if (UpdateLock() != 0 || LayoutLock() != 0) return;
  TCustomDBGridVd::LayoutChanged();
}

// Customised columns map their own field names in column order. Otherwise the map follows
// FListFields, so the grid shows the list fields and not the whole dataset.
void TDBLookupGridVd::DefineFieldMap() {
  TAxisGridDataLinkVd* link = ListLink();
  if (AxisBars()->State() == csCustomized) {
    link->SetSparseMap(true);
    for (rtl::Integer i = 0; i < AxisBars()->Count(); ++i) link->AddMapping(AxisBars()->AxisBar(i)->FieldName());
  } else {
    link->SetSparseMap(false);
    for (rtl::Integer i = 0; i < FListFields->Count(); ++i) link->AddMapping(FListFields->Items(i)->FieldName());
  }
}

void TDBLookupGridVd::GetDataSetFieldList(std::vector<db::TField*>& List) {
  for (rtl::Integer i = 0; i < FListFields->Count(); ++i) List.push_back(FListFields->Items(i));
}

// The list moves through the link's buffered rows: record numbers of an in-memory table's
// view are not what this grid scrolls by.
bool TDBLookupGridVd::IsExtendedScrolling() { return false; }

bool TDBLookupGridVd::IsDrawFocusFrame() { return FKeyRowVisible; }

// --- Messages.

void TDBLookupGridVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  // The list's source going away is the data grid's to forget; it would otherwise reach the
  // edited source through SetDataSource. The list's link is not there yet while the data
  // grid is being made, nor any more while its last parts go; the grid's own removal from
  // its owner comes then.
  if (Operation == rtl::opRemove && AComponent != nullptr && ListLink() != nullptr &&
      AComponent == TCustomDBAxisGridVd::DataSource() && AComponent != DataSource())
    TCustomDBGridVd::SetDataSource(nullptr);
  TCustomDBGridVd::Notification(AComponent, Operation);
  // The link test covers removals reported while the base grid is being built or torn down, when
  // FDataLink does not exist.
  if (Operation == rtl::opRemove && FDataLink != nullptr && AComponent != nullptr && AComponent == DataSource())
    SetDataSource(nullptr);
}

// Routes five messages to virtual handlers that descendants can replace. Handlers that pass a
// message on call the data grid's Dispatch by its qualified name; an unqualified call would come
// straight back here.
void TDBLookupGridVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_GETDLGCODE: return WMGetDlgCode(Message);
    case win::WM_SETFOCUS: return WMSetFocus(Message);
    case win::WM_KILLFOCUS: return WMKillFocus(Message);
    case win::WM_SIZE: return WMSize(Message);
    case win::CM_RECREATEWND: return CMRecreateWnd(Message);
    default: TCustomDBGridVd::Dispatch(Message);
  }
}

// Claims arrow keys and characters for moving and searching. Tab and Enter are not claimed, so a
// dialog keeps them for itself.
void TDBLookupGridVd::WMGetDlgCode(ui::TMessage& Message) { Message.Result = win::DLGC_WANTARROWS | win::DLGC_WANTCHARS; }

void TDBLookupGridVd::WMSetFocus(ui::TMessage& Message) {
  // A search typed before the grid lost the focus is not continued when it returns.
  FSearchText.clear();
  FHasFocus = true;
  TCustomDBGridVd::Dispatch(Message);
  Invalidate();
}

void TDBLookupGridVd::WMKillFocus(ui::TMessage& Message) {
  FHasFocus = false;
  TCustomDBGridVd::Dispatch(Message);
  Invalidate();
}

bool TDBLookupGridVd::KeepsCursor() {
  if (!FSpecRow->Visible()) return false;
  gfx::TPoint screen;
  win::GetCursorPos(screen);
  const gfx::TPoint pt = ScreenToClient(screen);
  // The special row lies directly above the data: with data starting at grid row 2 it is row 1.
  return MouseCoord(pt.X, pt.Y).Y == TopDataOffset() - 1;
}

void TDBLookupGridVd::CMRecreateWnd(ui::TMessage& Message) {
  // While the grid sets its own width, a request to recreate the window is dropped without
  // reaching the data grid.
  if (FInternalWidthSetting) return;
  TCustomDBGridVd::Dispatch(Message);
}

void TDBLookupGridVd::PrepareHintInfo(ui::THintInfo* Info) {
  if (Info != nullptr) Info->HintStr = Hint();
}

}  // namespace vd
