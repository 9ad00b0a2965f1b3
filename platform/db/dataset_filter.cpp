// TDataSet: the filter text, its options and handler, and the test of one record.

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/db/filter_expression.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace db {

namespace {

// Decides which records a dataset lets through, first by a parsed filter text and then by a
// handler. Field names become slot numbers during parsing, so an expression fits only the binding
// it was parsed under. Changing a filter in force on an open dataset goes through CheckBrowseMode,
// stores the new value, then calls FilterChanged and First to fill the window again from the
// start.
std::unique_ptr<TFilterExpression> ParseFilter(const TDataSet& DataSet, const String& Text,
                                               const std::function<Integer(const TField*)>& SlotOf) {
  if (rtl::Trim(Text).empty()) return nullptr;
  return TFilterExpression::Parse(Text, [&](const String& Name) {
    const Integer slot = SlotOf(DataSet.FieldByName(Name));
    if (slot < 0) DatabaseErrorFmt(SFieldNotFound, {Name}, &DataSet);
    return slot;
  });
}

}  // namespace

void TDataSet::RebuildFilter() {
  FFilterExpr.reset();
  if (!FFiltered) return;
  // OpenCursor calls this after BindFields(true), since FieldSlot gives -1 for a field not yet
  // bound and the parse would then raise.
  FFilterExpr = ParseFilter(*this, FFilterText, [this](const TField* Field) { return FieldSlot(Field); });
}

void TDataSet::SetFilter(const String& Value) {
  if (Active() && FFiltered) {
    CheckBrowseMode();
    // Parsed before anything changes, so a text in error leaves the filter as it was.
    auto expr = ParseFilter(*this, Value, [this](const TField* Field) { return FieldSlot(Field); });
    FFilterText = Value;
    FFilterExpr = std::move(expr);
    FilterChanged();
    First();
    return;
  }
  // Kept unparsed while closed or unfiltered, so a text in error raises only at the next open with
  // the filter on, or when SetFiltered turns it on.
  FFilterText = Value;
}

void TDataSet::SetFiltered(bool Value) {
  if (Value == FFiltered) return;
  if (!Active()) {
    FFiltered = Value;
    return;
  }
  CheckBrowseMode();
  std::unique_ptr<TFilterExpression> expr;
  // A parse error leaves here with FFiltered still false; turning the filter off leaves expr null,
  // which drops the old expression below.
  if (Value) expr = ParseFilter(*this, FFilterText, [this](const TField* Field) { return FieldSlot(Field); });
  FFiltered = Value;
  FFilterExpr = std::move(expr);
  FilterChanged();
  First();
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
  if (Value == FFilterOptions) return;
  if (Active() && FFiltered) CheckBrowseMode();
  FFilterOptions = Value;
  if (Active() && FFiltered) {
    FilterChanged();
    First();
  }
}

void TDataSet::SetOnFilterRecord(const TFilterRecordEvent& Value) {
  if (Value == FOnFilterRecord) return;
  if (Active() && FFiltered) CheckBrowseMode();
  FOnFilterRecord = Value;
  if (Active() && FFiltered) {
    FilterChanged();
    First();
  }
}

bool TDataSet::RecordAccepted(TRecordBuffer& Buffer) {
  if (!FilterActive()) return true;
  // A blank text has no expression and rejects nothing; the handler is asked only about records
  // the expression passed.
  if (FFilterExpr != nullptr && !FFilterExpr->Evaluate(Buffer, FFilterOptions)) return false;
  return HandlerAccepts(Buffer);
}

bool TDataSet::HandlerAccepts(TRecordBuffer& Buffer) {
  if (!FilterActive() || !FOnFilterRecord) return true;
  // A handler that leaves accept alone keeps the record.
  bool accept = true;
  const TDataSetState savedState = SetTempState(dsFilter);
  rtl::ScopeExit restore([&] { RestoreState(savedState); });
  // In dsFilter, ActiveBuffer returns FTempBuffer, so fields read by the handler give this
  // record's values, not the active row's.
  rtl::TemporaryChange<TRecordBuffer*> buffer(FTempBuffer, &Buffer);
  FOnFilterRecord(this, accept);
  return accept;
}

void TDataSet::ReadFieldsFrom(TRecordBuffer& Buffer, const std::vector<TField*>& Fields,
                              std::vector<rtl::Variant>& Values) {
  Values.clear();
  const TDataSetState savedState = SetTempState(dsFilter);
  rtl::ScopeExit restore([&] { RestoreState(savedState); });
  rtl::TemporaryChange<TRecordBuffer*> buffer(FTempBuffer, &Buffer);
  for (TField* field : Fields) Values.push_back(field->Value());
}

}  // namespace db
