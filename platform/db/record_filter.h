#pragma once
// A filter expression made ready once for records as the in-memory dataset stores them:
// each field's column found, each constant brought to its column's kind, each like-pattern
// cut into its literal parts. The usual tests (a text equal to a value or like a pattern, a
// number compared, Null or not) then read the record's bytes in place; the rest of the
// expression, and a value kept in another kind than its column's own, are evaluated as
// the expression itself would evaluate them, from that one value. Either way a record
// passes exactly when the expression says it does.

#include <memory>

#include "platform/db/dataset.h"
#include "platform/db/filter_expression.h"
#include "platform/db/record_store.h"

namespace db {

class TRecordFilter {
 public:
  // Nothing when the expression reads a field the records do not hold (a calculated or
  // lookup field): such a filter is evaluated over record buffers. Expression and Layout
  // must outlive the result.
  static std::unique_ptr<TRecordFilter> Compile(const TFilterExpression& Expression, const TRecordLayout& Layout,
                                                TFilterOptions Options);

  ~TRecordFilter();
  TRecordFilter(const TRecordFilter&) = delete;
  TRecordFilter& operator=(const TRecordFilter&) = delete;

  bool Accepts(const TStoredRecord& Record) const;

  struct TStep;

 private:
  TRecordFilter(const TRecordLayout& Layout, TFilterOptions Options);
  bool Holds(const TStep& Step, const TStoredRecord& Record) const;

  const TRecordLayout& FLayout;
  TFilterOptions FOptions;
  std::unique_ptr<TStep> FRoot;
};

}  // namespace db
