#pragma once
// The filter language of TDataSet::Filter, kept small: comparisons (=, <>, <, >, <=, >=)
// of fields ([Name] or Name), texts ('...' with '' for a quote), numbers, Null, True and
// False; "like" with '*' or '%' for any run of characters and '_' for one; "is [not] null";
// and, or, not and parentheses. A text compared with = that ends in '*' matches by prefix
// unless foNoPartialCompare is set; foCaseInsensitive makes text tests ignore case.

#include <functional>
#include <memory>

#include "platform/db/dataset.h"

namespace db {

class TFilterExpression {
 public:
  // Answers the buffer slot of a field name; raises for a name it does not know.
  using TSlotResolver = std::function<Integer(const String& FieldName)>;

  // Raises EDatabaseError naming Text when it is not an expression of the language, and
  // whatever Resolve raises for an unknown field.
  static std::unique_ptr<TFilterExpression> Parse(const String& Text, const TSlotResolver& Resolve);

  ~TFilterExpression();
  TFilterExpression(const TFilterExpression&) = delete;
  TFilterExpression& operator=(const TFilterExpression&) = delete;

  // Whether the record in Buffer passes.
  bool Evaluate(const TRecordBuffer& Buffer, TFilterOptions Options) const;

  struct TNode;

 private:
  explicit TFilterExpression(std::unique_ptr<TNode> Root);
  std::unique_ptr<TNode> FRoot;
};

// Whether Text matches Pattern, with '*' or '%' standing for any run of characters and '_'
// for one; case-insensitively (Unicode case mapping) when asked.
bool MatchesLikePattern(const String& Text, const String& Pattern, bool CaseInsensitive);

}  // namespace db
