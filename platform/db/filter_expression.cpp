// The filter language: a tokenizer, a recursive-descent parser into a small tree, and the
// evaluation of that tree over one record buffer.

#include "platform/db/filter_expression.h"

#include <utility>
#include <vector>

#include "platform/db/db_errors.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace db {

namespace {

using rtl::Char;

// Turns a filter text into a tree and tests records against it. TParser keeps one token of
// lookahead: each parse method starts on the first token of its piece and leaves the token after
// it current. Precedence follows the calls, from "or" through "and", "not" and comparison down to
// an operand, which goes back to "or" inside parentheses. Value walks the finished tree, reading
// fields by slot through TFilterFields, and Truth reduces the result to yes or no. Evaluate turns
// an rtl exception into a record that does not pass, while Holds lets it out.
constexpr const char16_t* SInvalidFilter = u"Invalid filter expression '%s'";

// How deep parentheses and "not" may nest. Parsing and evaluating recurse once per level,
// so a typed filter must not be able to reach the end of the stack; a flat chain of "and"
// or "or" is one level however long.
constexpr int kMaxNesting = 200;
// Each level of nesting adds at most an "or", an "and" and a "not" or comparison to the
// tree: the evaluator refuses a deeper one, whatever made it.
constexpr int kMaxTreeDepth = 3 * kMaxNesting + 3;

enum TTokenKind { tkEnd, tkName, tkField, tkText, tkNumber, tkOperator, tkOpen, tkClose };

// Text holds the content without its brackets or quotes. A default token is tkEnd, which Advance
// leaves in place when the input runs out.
struct TToken {
  TTokenKind Kind = tkEnd;
  String Text;
};

// Characters above 127 all count as letters, so names in other alphabets need no brackets.
bool IsNameStart(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c > 127; }
// A dot may follow the first character, so Orders.Id is a single name.
bool IsNameChar(Char c) { return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.'; }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

class TParser;

}  // namespace

namespace {

using TNode = TFilterExpression::TNode;

// Keeps references to the text and the resolver, so both must outlive the parser; Parse uses it
// only within its own call.
class TParser {
 public:
  TParser(const String& Text, const TFilterExpression::TSlotResolver& Resolve) : FText(Text), FResolve(Resolve) {
    Advance();
  }

  std::unique_ptr<TNode> ParseAll() {
    auto root = ParseOr();
    // Anything left after a complete expression is an error: "A = 1 B" stops at B and fails here.
    if (FToken.Kind != tkEnd) Fail();
    return root;
  }

 private:
  [[noreturn]] void Fail() const { DatabaseErrorFmt(SInvalidFilter, {FText}); }

  bool IsKeyword(const char16_t* Word) const { return FToken.Kind == tkName && rtl::SameText(FToken.Text, Word); }

  void Advance() {
    const Integer n = static_cast<Integer>(FText.size());
    while (FPos < n && FText[static_cast<std::size_t>(FPos)] <= u' ') ++FPos;
    FToken = TToken{};
    if (FPos >= n) return;
    const Char c = FText[static_cast<std::size_t>(FPos)];
    // Answers a zero character past the end, so looking one character ahead needs no check of its
    // own.
    auto at = [&](Integer i) -> Char { return i < n ? FText[static_cast<std::size_t>(i)] : u'\0'; };
    if (c == u'[') {
      const Integer start = ++FPos;
      while (FPos < n && at(FPos) != u']') ++FPos;
      if (FPos >= n) Fail();
      // A bracketed name may hold blanks, and since its kind is not tkName it is never taken for a
      // keyword: [Null] is a field.
      FToken = {tkField, FText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(FPos - start))};
      ++FPos;
    } else if (c == u'\'') {
      String value;
      ++FPos;
      for (;;) {
        if (FPos >= n) Fail();
        const Char ch = at(FPos++);
        if (ch == u'\'') {
          // A quote directly after a quote stands for one quote in the text: 'It''s' skips the
          // second and appends one, giving It's. A quote followed by anything else ends the text.
          if (at(FPos) != u'\'') break;
          ++FPos;
        }
        value += ch;
      }
      FToken = {tkText, value};
    } else if (IsDigit(c) || (c == u'.' && IsDigit(at(FPos + 1)))) {
      // The run takes in every dot it meets, so 1.2.3 is one token; whether it is a number is left
      // to NumberNode.
      const Integer start = FPos;
      while (FPos < n && (IsDigit(at(FPos)) || at(FPos) == u'.')) ++FPos;
      FToken = {tkNumber, FText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(FPos - start))};
    } else if (IsNameStart(c)) {
      const Integer start = FPos;
      while (FPos < n && IsNameChar(at(FPos))) ++FPos;
      FToken = {tkName, FText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(FPos - start))};
    } else if (c == u'(' || c == u')') {
      FToken = {c == u'(' ? tkOpen : tkClose, String(1, c)};
      ++FPos;
    } else if (c == u'=' || c == u'-') {
      FToken = {tkOperator, String(1, c)};
      ++FPos;
    } else if (c == u'<' || c == u'>') {
      String op(1, c);
      ++FPos;
      // Joins the pairs <=, >= and <>. The order matters: "=<" is read as two operators and does
      // not parse.
      if (at(FPos) == u'=' || (c == u'<' && at(FPos) == u'>')) op += at(FPos++);
      FToken = {tkOperator, op};
    } else {
      Fail();
    }
  }

  // One more level of nesting while it lives.
  class TNested {
   public:
    explicit TNested(TParser& Parser) : FParser(Parser) {
      // Raising here skips the destructor and leaves the count one up, which does no harm because
      // the exception ends the parse.
      if (++FParser.FNesting > kMaxNesting) FParser.Fail();
    }
    TNested(const TNested&) = delete;
    TNested& operator=(const TNested&) = delete;
    ~TNested() { --FParser.FNesting; }

   private:
    TParser& FParser;
  };

  // Operands joined by Word, or the single operand when there is no join.
  template <class Operand>
  std::unique_ptr<TNode> Chain(TNode::TKind Kind, const char16_t* Word, Operand ParseItem) {
    // "a or b or c" becomes one node with three Items instead of a nested pair, while a lone
    // operand is returned without a wrapping node.
    auto first = (this->*ParseItem)();
    if (!IsKeyword(Word)) return first;
    auto node = std::make_unique<TNode>(Kind);
    node->Items.push_back(std::move(first));
    while (IsKeyword(Word)) {
      Advance();
      node->Items.push_back((this->*ParseItem)());
    }
    return node;
  }

  std::unique_ptr<TNode> ParseOr() { return Chain(TNode::nkOr, u"or", &TParser::ParseAnd); }

  std::unique_ptr<TNode> ParseAnd() { return Chain(TNode::nkAnd, u"and", &TParser::ParseNot); }

  std::unique_ptr<TNode> ParseNot() {
    if (IsKeyword(u"not")) {
      // Every "not" in a row recurses, so each counts as a level. As the operand is a whole
      // comparison, "not A = 1" negates the comparison and not A.
      TNested nested(*this);
      Advance();
      auto node = std::make_unique<TNode>(TNode::nkNot);
      node->Left = ParseNot();
      return node;
    }
    return ParseComparison();
  }

  std::unique_ptr<TNode> ParseComparison() {
    auto left = ParseOperand();
    // A minus is no comparison, so "A - 1" leaves it unread and ParseAll refuses it. Comparisons
    // do not chain either: in "A = B = C" the second "=" is left over.
    if (FToken.Kind == tkOperator && FToken.Text != u"-") {
      auto node = std::make_unique<TNode>(TNode::nkCompare);
      node->Op = FToken.Text;
      Advance();
      node->Left = std::move(left);
      node->Right = ParseOperand();
      return node;
    }
    bool negate = false;
    // After an operand, "not" can only begin "not like"; a leading "not" has already been taken by
    // ParseNot.
    if (IsKeyword(u"not")) {
      Advance();
      if (!IsKeyword(u"like")) Fail();
      negate = true;
    }
    if (IsKeyword(u"like")) {
      Advance();
      auto node = std::make_unique<TNode>(TNode::nkLike);
      node->Negate = negate;
      node->Left = std::move(left);
      node->Right = ParseOperand();
      return node;
    }
    if (IsKeyword(u"is")) {
      Advance();
      auto node = std::make_unique<TNode>(TNode::nkIsNull);
      if (IsKeyword(u"not")) {
        node->Negate = true;
        Advance();
      }
      if (!IsKeyword(u"null")) Fail();
      Advance();
      node->Left = std::move(left);
      return node;
    }
    return left;
  }

  std::unique_ptr<TNode> ParseOperand() {
    switch (FToken.Kind) {
      case tkOpen: {
        // Lives until the closing parenthesis has been read, so everything inside counts as one
        // level deeper.
        TNested nested(*this);
        Advance();
        auto inner = ParseOr();
        if (FToken.Kind != tkClose) Fail();
        Advance();
        return inner;
      }
      case tkField:
        return FieldNode();
      case tkText: {
        auto node = std::make_unique<TNode>(TNode::nkConst);
        node->Value = FToken.Text;
        Advance();
        return node;
      }
      case tkNumber:
        return NumberNode(false);
      case tkOperator:
        if (FToken.Text == u"-") {
          Advance();
          // A minus is accepted only directly before a number, not before a field or a
          // parenthesis.
          if (FToken.Kind != tkNumber) Fail();
          return NumberNode(true);
        }
        Fail();
      case tkName: {
        if (IsKeyword(u"null") || IsKeyword(u"true") || IsKeyword(u"false")) {
          auto node = std::make_unique<TNode>(TNode::nkConst);
          // Both keyword tests must run before Advance replaces the token.
          node->Value = IsKeyword(u"null") ? rtl::Variant::Null() : rtl::Variant(IsKeyword(u"true"));
          Advance();
          return node;
        }
        // These words cannot be bare field names; a field with such a name has to be written in
        // brackets.
        if (IsKeyword(u"and") || IsKeyword(u"or") || IsKeyword(u"not") || IsKeyword(u"like") || IsKeyword(u"is"))
          Fail();
        return FieldNode();
      }
      default:
        Fail();
    }
  }

  std::unique_ptr<TNode> FieldNode() {
    auto node = std::make_unique<TNode>(TNode::nkField);
    // The name is resolved while parsing, so an unknown field raises from Parse and evaluation
    // deals only in slots. Trimming lets [ Name ] find Name.
    node->Slot = FResolve(rtl::Trim(FToken.Text));
    Advance();
    return node;
  }

  std::unique_ptr<TNode> NumberNode(bool Negative) {
    auto node = std::make_unique<TNode>(TNode::nkConst);
    // The sign joins the digits before conversion, so -9223372036854775808 still fits a 64-bit
    // integer although its positive counterpart does not.
    const String text = (Negative ? u"-" : u"") + FToken.Text;
    rtl::Int64 whole = 0;
    double real = 0;
    // Whole numbers are tried first: 10 stays an integer, while 1.5, or a whole number too large
    // for 64 bits, becomes a double. The default-constructed settings are used here, not the
    // current rtl::FormatSettings().
    if (rtl::TryStrToInt64(text, whole)) {
      node->Value = static_cast<long long>(whole);
    } else if (rtl::TryStrToFloat(text, real, rtl::TFormatSettings{})) {
      node->Value = real;
    } else {
      Fail();
    }
    Advance();
    return node;
  }

  const String& FText;
  const TFilterExpression::TSlotResolver& FResolve;
  Integer FPos = 0;
  TToken FToken;
  int FNesting = 0;
};

rtl::Variant Value(const TNode& Node, const TFilterFields& Fields, TFilterOptions Options, int Depth);

// A missing value counts as false. Any other value is converted to a boolean, and a failed
// conversion raises to the caller.
bool Truth(const rtl::Variant& V) {
  if (rtl::VarIsNull(V) || rtl::VarIsEmpty(V)) return false;
  return V.AsBoolean();
}

bool Compare(const String& Op, const rtl::Variant& Left, const rtl::Variant& Right, TFilterOptions Options) {
  if (rtl::VarIsNull(Left) || rtl::VarIsEmpty(Left) || rtl::VarIsNull(Right) || rtl::VarIsEmpty(Right)) {
    // Null is equal to nothing, not even Null; "<> Null" holds for every value present.
    if (Op == u"<>")
      return !(rtl::VarIsNull(Left) || rtl::VarIsEmpty(Left)) || !(rtl::VarIsNull(Right) || rtl::VarIsEmpty(Right));
    return false;
  }
  int order = 0;
  if (rtl::VarIsStr(Left) || rtl::VarIsStr(Right)) {
    String a = rtl::VarToStr(Left);
    String b = rtl::VarToStr(Right);
    const bool ci = Options.Contains(foCaseInsensitive);
    // The star counts only at the end of the right operand and only for "=" and "<>". Between two
    // texts, 'Smith' = 'Sm*' cuts both sides to Sm and finds them equal; a lone '*' leaves an
    // empty prefix that every text present matches.
    const bool partial = !Options.Contains(foNoPartialCompare) && rtl::VarIsStr(Right) && !b.empty() &&
                         b.back() == u'*' && (Op == u"=" || Op == u"<>");
    if (partial) {
      b.pop_back();
      a = a.substr(0, b.size());
    }
    if (rtl::VarIsStr(Left) && rtl::VarIsStr(Right)) {
      order = ci ? rtl::AnsiCompareText(a, b) : (a == b ? 0 : rtl::AnsiCompareStr(a, b));
      // A locale comparison may rank different strings as equal. Plain string order then breaks
      // the tie, so without foCaseInsensitive "=" holds only for identical texts.
      if (order == 0 && !ci && a != b) order = a < b ? -1 : 1;
    } else {
      // A text meets a number or a date: compare as values, and a text that is no value of
      // that kind matches nothing.
      try {
        const rtl::TVariantRelationship r = rtl::VarCompareValue(Left, Right);
        order = r == rtl::vrEqual ? 0 : r == rtl::vrLessThan ? -1 : 1;
        // The values differ but have no order, so only "<>" holds; the order set just above is not
        // used.
        if (r == rtl::vrNotEqual) return Op == u"<>";
      } catch (const rtl::Exception&) {
        return Op == u"<>";
      }
    }
  } else {
    try {
      const rtl::TVariantRelationship r = rtl::VarCompareValue(Left, Right);
      if (r == rtl::vrNotEqual) return Op == u"<>";
      order = r == rtl::vrEqual ? 0 : r == rtl::vrLessThan ? -1 : 1;
    } catch (const rtl::Exception&) {
      return Op == u"<>";
    }
  }
  if (Op == u"=") return order == 0;
  if (Op == u"<>") return order != 0;
  if (Op == u"<") return order < 0;
  if (Op == u">") return order > 0;
  if (Op == u"<=") return order <= 0;
  // Only ">=" is left, since the tokenizer makes no other comparison operator.
  return order >= 0;
}

rtl::Variant Value(const TNode& Node, const TFilterFields& Fields, TFilterOptions Options, int Depth) {
  // Depth is passed by value, so it measures the path from the root and not the number of nodes
  // visited; siblings do not add up.
  if (++Depth > kMaxTreeDepth) DatabaseError(u"Filter expression nested too deeply");
  const auto value = [&](const TNode& Operand) { return Value(Operand, Fields, Options, Depth); };
  switch (Node.Kind) {
    case TNode::nkField:
      return Fields.Field(Node.Slot);
    case TNode::nkConst:
      return Node.Value;
    case TNode::nkCompare:
      return Compare(Node.Op, value(*Node.Left), value(*Node.Right), Options);
    case TNode::nkLike: {
      const rtl::Variant text = value(*Node.Left);
      const rtl::Variant pattern = value(*Node.Right);
      // A missing value matches no pattern, so "not like" holds for it.
      if (rtl::VarIsNull(text) || rtl::VarIsEmpty(text) || rtl::VarIsNull(pattern) || rtl::VarIsEmpty(pattern))
        return Node.Negate;
      const bool match =
          MatchesLikePattern(rtl::VarToStr(text), rtl::VarToStr(pattern), Options.Contains(foCaseInsensitive));
      return match != Node.Negate;
    }
    case TNode::nkIsNull: {
      const rtl::Variant v = value(*Node.Left);
      return (rtl::VarIsNull(v) || rtl::VarIsEmpty(v)) != Node.Negate;
    }
    case TNode::nkAnd:
      // Stops at the first operand that is not true, so later ones are not evaluated and cannot
      // raise. "or" stops in the same way at the first true one.
      for (const auto& item : Node.Items)
        if (!Truth(value(*item))) return false;
      return true;
    case TNode::nkOr:
      for (const auto& item : Node.Items)
        if (Truth(value(*item))) return true;
      return false;
    case TNode::nkNot:
      // As Truth takes a missing value as false, "not" of a Null field is true.
      return !Truth(value(*Node.Left));
  }
  return false;
}

}  // namespace

TFilterExpression::TFilterExpression(std::unique_ptr<TNode> Root) : FRoot(std::move(Root)) {}

TFilterExpression::~TFilterExpression() = default;

std::unique_ptr<TFilterExpression> TFilterExpression::Parse(const String& Text, const TSlotResolver& Resolve) {
  TParser parser(Text, Resolve);
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<TFilterExpression>(new TFilterExpression(parser.ParseAll()));
}

namespace {

class TBufferFields : public TFilterFields {
 public:
  explicit TBufferFields(const TRecordBuffer& Buffer) : FBuffer(Buffer) {}
  rtl::Variant Field(Integer Slot) const override {
    // A slot outside the buffer, including a node's default of -1, reads as Null instead of
    // running past Values.
    if (Slot >= 0 && static_cast<std::size_t>(Slot) < FBuffer.Values.size())
      return FBuffer.Values[static_cast<std::size_t>(Slot)];
    return rtl::Variant::Null();
  }

 private:
  const TRecordBuffer& FBuffer;
};

}  // namespace

bool TFilterExpression::Evaluate(const TRecordBuffer& Buffer, TFilterOptions Options) const {
  try {
    // An exception drops the record whatever surrounds its cause: if Name holds text that is no
    // boolean, "not Name" is false too, because the error leaves the whole walk before "not" is
    // applied.
    return Truth(Value(*FRoot, TBufferFields(Buffer), Options, 0));
  } catch (const rtl::Exception&) {
    // A bare field that is no boolean, say: the record does not pass.
    return false;
  }
}

bool TFilterExpression::Holds(const TNode& Node, const TFilterFields& Fields, TFilterOptions Options) {
  return Truth(Value(Node, Fields, Options, 0));
}

bool MatchesLikePattern(const String& Text, const String& Pattern, bool CaseInsensitive) {
  const String t = CaseInsensitive ? rtl::AnsiUpperCase(Text) : Text;
  const String p = CaseInsensitive ? rtl::AnsiUpperCase(Pattern) : Pattern;
  // Greedy matching with one backtrack point per star: linear in practice, never
  // exponential, whatever the pattern.
  std::size_t ti = 0, pi = 0, star = String::npos, mark = 0;
  while (ti < t.size()) {
    // A star or percent sign in the pattern is excluded here, so it is never matched as a literal,
    // even against the same character in the text.
    if (pi < p.size() && (p[pi] == u'_' || (p[pi] != u'*' && p[pi] != u'%' && p[pi] == t[ti]))) {
      ++ti;
      ++pi;
    } else if (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) {
      // Remembers the latest star and tries an empty run first; mark is where the text after that
      // run begins.
      star = pi++;
      mark = ti;
    } else if (star != String::npos) {
      pi = star + 1;
      // On a mismatch the star takes one more character and the rest of the pattern starts again.
      // For abb against *b, the run grows to "a", matches the first b, finds text left over, grows
      // to "ab" and matches the last b. Only the latest star needs retrying.
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) ++pi;
  // The text is used up, so only stars may remain in the pattern: an empty text matches '%' but
  // not '_'.
  return pi == p.size();
}

}  // namespace db
