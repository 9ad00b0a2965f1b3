#pragma once
// The filter language of TDataSet::Filter, kept small: comparisons (=, <>, <, >, <=, >=)
// of fields ([Name] or Name), texts ('...' with '' for a quote), numbers, Null, True and
// False; "like" with '*' or '%' for any run of characters and '_' for one; "is [not] null";
// and, or, not and parentheses. A text compared with = that ends in '*' matches by prefix
// unless foNoPartialCompare is set; foCaseInsensitive makes text tests ignore case.

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/dataset.h"

namespace db {

// Where an expression reads its fields' values: a record buffer, or a record as stored.
class TFilterFields {
 public:
  virtual ~TFilterFields() = default;
  // The value of the field in buffer slot Slot; Null when there is none.
  virtual rtl::Variant Field(Integer Slot) const = 0;
};

class TFilterExpression {
 public:
  // The parsed expression: a small tree.
  struct TNode {
    enum TKind { nkField, nkConst, nkCompare, nkLike, nkIsNull, nkAnd, nkOr, nkNot };
    TKind Kind;
    Integer Slot = -1;
    rtl::Variant Value;
    String Op;
    bool Negate = false;
    std::unique_ptr<TNode> Left, Right;
    // The operands of "and" and "or", kept side by side so that a long chain stays shallow.
    std::vector<std::unique_ptr<TNode>> Items;

    explicit TNode(TKind AKind) : Kind(AKind) {}
  };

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

  const TNode& Root() const { return *FRoot; }
  // Whether the part of the expression at Node holds for the record Fields reads. Raises
  // where the expression cannot be evaluated (a bare field that is no boolean, say), which
  // leaves the whole record out.
  static bool Holds(const TNode& Node, const TFilterFields& Fields, TFilterOptions Options);

 private:
  explicit TFilterExpression(std::unique_ptr<TNode> Root);
  std::unique_ptr<TNode> FRoot;
};

// Whether Text matches Pattern, with '*' or '%' standing for any run of characters and '_'
// for one; case-insensitively (Unicode case mapping) when asked.
bool MatchesLikePattern(const String& Text, const String& Pattern, bool CaseInsensitive);

}  // namespace db
