// TRecordFilter: the expression's usual tests read straight from the stored record.

#include "platform/db/record_filter.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/strings.h"

namespace db {

namespace {

using TNode = TFilterExpression::TNode;

enum class TOp : std::uint8_t { Eq, Ne, Lt, Gt, Le, Ge };

TOp OpOf(const String& Op) {
  if (Op == u"=") return TOp::Eq;
  if (Op == u"<>") return TOp::Ne;
  if (Op == u"<") return TOp::Lt;
  if (Op == u">") return TOp::Gt;
  if (Op == u"<=") return TOp::Le;
  return TOp::Ge;
}

template <class T>
rtl::TVariantRelationship Relate(T A, T B) {
  if (A < B) return rtl::vrLessThan;
  if (B < A) return rtl::vrGreaterThan;
  if (A == B) return rtl::vrEqual;
  return rtl::vrNotEqual;  // NaN
}

// As the expression answers a comparison: values that do not compare (NaN) differ only.
bool Answer(TOp Op, rtl::TVariantRelationship Relation) {
  if (Relation == rtl::vrNotEqual) return Op == TOp::Ne;
  switch (Op) {
    case TOp::Eq:
      return Relation == rtl::vrEqual;
    case TOp::Ne:
      return Relation != rtl::vrEqual;
    case TOp::Lt:
      return Relation == rtl::vrLessThan;
    case TOp::Gt:
      return Relation == rtl::vrGreaterThan;
    case TOp::Le:
      return Relation != rtl::vrGreaterThan;
    case TOp::Ge:
      return Relation != rtl::vrLessThan;
  }
  return false;
}

template <class T>
T LoadAt(const std::uint8_t* From) {
  T value;
  std::memcpy(&value, From, sizeof value);
  return value;
}

// Each character below U+0100 as AnsiUpperCase maps it, for texts kept a byte per
// character.
const std::array<char16_t, 256>& UpperOfByte() {
  static const std::array<char16_t, 256> table = [] {
    String all(256, u'\0');
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char16_t>(i);
    const String upper = rtl::AnsiUpperCase(all);
    std::array<char16_t, 256> result{};
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = upper[i];
    return result;
  }();
  return table;
}

// A like-pattern cut at its stars into literal parts ('_' still standing for any one
// character). The first part is anchored at the text's start unless the pattern starts
// with a star, the last at its end unless it ends with one; each part between is found
// leftmost after the one before, which leaves the most room to those after it.
struct TLikePattern {
  bool HasStar = false;
  bool Leading = false;
  bool Trailing = false;
  std::vector<String> Parts;
  // A part's characters as bytes, when it has no '_' and every character is below U+0100:
  // searched for as bytes in the texts kept a byte per character.
  std::vector<std::string> Bytes;
  std::vector<bool> Literal;

  explicit TLikePattern(const String& Pattern) {
    const auto isStar = [](char16_t c) { return c == u'*' || c == u'%'; };
    String part;
    for (char16_t c : Pattern) {
      if (!isStar(c)) {
        part += c;
        continue;
      }
      HasStar = true;
      if (!part.empty()) Parts.push_back(std::move(part));
      part.clear();
    }
    if (!HasStar || !part.empty()) Parts.push_back(std::move(part));
    Leading = HasStar && isStar(Pattern.front());
    Trailing = HasStar && isStar(Pattern.back());
    for (const String& p : Parts) {
      bool literal = true;
      std::string bytes;
      for (char16_t c : p) {
        literal = literal && c != u'_' && c < 0x100;
        bytes += static_cast<char>(c);
      }
      Bytes.push_back(literal ? std::move(bytes) : std::string());
      Literal.push_back(literal);
    }
  }

  template <class Unit, class Fold>
  static bool PartAt(const Unit* Text, const String& Part, Fold F) {
    for (std::size_t k = 0; k < Part.size(); ++k)
      if (Part[k] != u'_' && F(Text[k]) != Part[k]) return false;
    return true;
  }

  // Where part I first stands in Text[From, To); String::npos when nowhere.
  template <class Unit, class Fold>
  std::size_t Find(std::size_t I, const Unit* Text, std::size_t From, std::size_t To, Fold F, bool AsBytes) const {
    const String& part = Parts[I];
    if (part.size() > To - From) return String::npos;
    if constexpr (sizeof(Unit) == 1) {
      if (AsBytes && Literal[I]) {
        const void* at = ::memmem(Text + From, To - From, Bytes[I].data(), Bytes[I].size());
        return at == nullptr ? String::npos : static_cast<std::size_t>(static_cast<const Unit*>(at) - Text);
      }
    }
    for (std::size_t j = From; j + part.size() <= To; ++j)
      if (PartAt(Text + j, part, F)) return j;
    return String::npos;
  }

  // AsBytes: the text's units compare as they are, so a literal part is searched for as
  // bytes.
  template <class Unit, class Fold>
  bool Matches(const Unit* Text, std::size_t Length, Fold F, bool AsBytes) const {
    if (!HasStar) return Length == Parts[0].size() && PartAt(Text, Parts[0], F);
    std::size_t from = 0, to = Length, first = 0, last = Parts.size();
    if (!Leading) {
      const String& part = Parts.front();
      if (part.size() > Length || !PartAt(Text, part, F)) return false;
      from = part.size();
      first = 1;
    }
    if (!Trailing) {
      // Without a leading star there are two parts at least: the first is not this one.
      const String& part = Parts.back();
      if (part.size() > to - from || !PartAt(Text + Length - part.size(), part, F)) return false;
      to = Length - part.size();
      --last;
    }
    for (std::size_t i = first; i < last; ++i) {
      const std::size_t at = Find(i, Text, from, to, F, AsBytes);
      if (at == String::npos) return false;
      from = at + Parts[i].size();
    }
    return true;
  }
};

}  // namespace

struct TRecordFilter::TStep {
  enum TKind { skAnd, skOr, skNot, skExpression, skIsNull, skTextEqual, skTextLike, skNumber };
  TKind Kind = skExpression;
  // The part of the expression the step stands for.
  const TNode* Node = nullptr;
  std::size_t Column = 0;
  bool Negate = false;
  std::vector<TStep> Items;
  TOp Op = TOp::Eq;
  // skTextEqual: the text (without the star of a prefix), and as bytes when it has only
  // characters below U+0100.
  String Text;
  std::string NarrowText;
  bool Narrow = false;
  bool Prefix = false;
  // skTextLike: the pattern, upper-cased for a filter that ignores case, as given and cut.
  String PatternText;
  std::unique_ptr<TLikePattern> Pattern;
  // skNumber: the constant, an integer or a float.
  bool IntConstant = false;
  rtl::Int64 Int = 0;
  rtl::Extended Float = 0;
};

namespace {

// The fields of a stored record, for the parts of the expression evaluated as it is.
class TStoredFields : public TFilterFields {
 public:
  TStoredFields(const TRecordLayout& Layout, const TStoredRecord& Record) : FLayout(Layout), FRecord(Record) {}
  rtl::Variant Field(Integer Slot) const override {
    if (Slot < 0 || static_cast<std::size_t>(Slot) >= FLayout.Width()) return rtl::Variant::Null();
    return FLayout.ReadColumn(FRecord, static_cast<std::size_t>(Slot));
  }

 private:
  const TRecordLayout& FLayout;
  const TStoredRecord& FRecord;
};

bool ReadsOnlyStored(const TNode& Node, std::size_t Width) {
  if (Node.Kind == TNode::nkField && (Node.Slot < 0 || static_cast<std::size_t>(Node.Slot) >= Width)) return false;
  for (const TNode* operand : {Node.Left.get(), Node.Right.get()})
    if (operand != nullptr && !ReadsOnlyStored(*operand, Width)) return false;
  for (const auto& item : Node.Items)
    if (!ReadsOnlyStored(*item, Width)) return false;
  return true;
}

}  // namespace

TRecordFilter::TRecordFilter(const TRecordLayout& Layout, TFilterOptions Options)
    : FLayout(Layout), FOptions(Options) {}

TRecordFilter::~TRecordFilter() = default;

std::unique_ptr<TRecordFilter> TRecordFilter::Compile(const TFilterExpression& Expression, const TRecordLayout& Layout,
                                                      TFilterOptions Options) {
  if (!ReadsOnlyStored(Expression.Root(), Layout.Width())) return nullptr;
  const bool ignoreCase = Options.Contains(foCaseInsensitive);
  using TKind = TRecordLayout::TKind;
  struct TCompiler {
    const TRecordLayout& Layout;
    TFilterOptions Options;
    bool IgnoreCase;

    // The column of a field operand; nothing for any other operand.
    const TRecordLayout::TColumn* ColumnOf(const TNode* Operand) const {
      if (Operand == nullptr || Operand->Kind != TNode::nkField) return nullptr;
      return &Layout.FColumns[static_cast<std::size_t>(Operand->Slot)];
    }

    static bool IsNumber(TKind Kind) { return Kind != TKind::Boolean && Kind != TKind::Text && Kind != TKind::Whole; }

    TStep Make(const TNode& Node) const {
      TStep step;
      step.Node = &Node;
      switch (Node.Kind) {
        case TNode::nkAnd:
        case TNode::nkOr:
          step.Kind = Node.Kind == TNode::nkAnd ? TStep::skAnd : TStep::skOr;
          for (const auto& item : Node.Items) step.Items.push_back(Make(*item));
          return step;
        case TNode::nkNot:
          step.Kind = TStep::skNot;
          step.Items.push_back(Make(*Node.Left));
          return step;
        case TNode::nkIsNull:
          if (ColumnOf(Node.Left.get()) != nullptr) {
            step.Kind = TStep::skIsNull;
            step.Column = static_cast<std::size_t>(Node.Left->Slot);
            step.Negate = Node.Negate;
          }
          return step;
        case TNode::nkCompare:
          MakeComparison(Node, step);
          return step;
        case TNode::nkLike: {
          const TRecordLayout::TColumn* column = ColumnOf(Node.Left.get());
          if (column == nullptr || column->Kind != TKind::Text || Node.Right->Kind != TNode::nkConst ||
              !rtl::VarIsStr(Node.Right->Value))
            return step;
          step.Kind = TStep::skTextLike;
          step.Column = static_cast<std::size_t>(Node.Left->Slot);
          step.Negate = Node.Negate;
          step.PatternText = Node.Right->Value.AsString();
          step.Pattern =
              std::make_unique<TLikePattern>(IgnoreCase ? rtl::AnsiUpperCase(step.PatternText) : step.PatternText);
          return step;
        }
        default:
          return step;
      }
    }

    void MakeComparison(const TNode& Node, TStep& Step) const {
      const TRecordLayout::TColumn* column = ColumnOf(Node.Left.get());
      if (column == nullptr || Node.Right->Kind != TNode::nkConst) return;
      const rtl::Variant& constant = Node.Right->Value;
      const TOp op = OpOf(Node.Op);
      Step.Column = static_cast<std::size_t>(Node.Left->Slot);
      Step.Op = op;
      if (column->Kind == TKind::Text && rtl::VarIsStr(constant) && (op == TOp::Eq || op == TOp::Ne) && !IgnoreCase) {
        // Equal texts are equal unit by unit, whatever the collation.
        Step.Kind = TStep::skTextEqual;
        Step.Text = constant.AsString();
        Step.Prefix = !Options.Contains(foNoPartialCompare) && !Step.Text.empty() && Step.Text.back() == u'*';
        if (Step.Prefix) Step.Text.pop_back();
        Step.Narrow = true;
        for (char16_t c : Step.Text) {
          Step.Narrow = Step.Narrow && c < 0x100;
          Step.NarrowText += static_cast<char>(c);
        }
        return;
      }
      const rtl::TVarType type = constant.VarType();
      if (IsNumber(column->Kind) && (type == rtl::varInt64 || type == rtl::varDouble)) {
        Step.Kind = TStep::skNumber;
        Step.IntConstant = type == rtl::varInt64;
        if (Step.IntConstant)
          Step.Int = constant.AsInt64();
        else
          Step.Float = constant.AsFloat();
      }
    }
  };
  std::unique_ptr<TRecordFilter> filter(new TRecordFilter(Layout, Options));
  filter->FRoot = std::make_unique<TStep>(TCompiler{Layout, Options, ignoreCase}.Make(Expression.Root()));
  return filter;
}

bool TRecordFilter::Accepts(const TStoredRecord& Record) const {
  try {
    return Holds(*FRoot, Record);
  } catch (const rtl::Exception&) {
    // As over a record buffer: an expression that cannot be evaluated leaves the record out.
    return false;
  }
}

bool TRecordFilter::Holds(const TStep& Step, const TStoredRecord& Record) const {
  using TKind = TRecordLayout::TKind;
  switch (Step.Kind) {
    case TStep::skAnd:
      for (const TStep& item : Step.Items)
        if (!Holds(item, Record)) return false;
      return true;
    case TStep::skOr:
      for (const TStep& item : Step.Items)
        if (Holds(item, Record)) return true;
      return false;
    case TStep::skNot:
      return !Holds(Step.Items.front(), Record);
    case TStep::skExpression:
      return TFilterExpression::Holds(*Step.Node, TStoredFields(FLayout, Record), FOptions);
    default:
      break;
  }
  const std::uint8_t* data = Record.Data();
  const TRecordLayout::TState state = TRecordLayout::StateOf(data, Step.Column);
  // A value kept in another kind than the column's own is compared as the value it is.
  if (state == TRecordLayout::stWhole || state == TRecordLayout::stSecond)
    return TFilterExpression::Holds(*Step.Node, TStoredFields(FLayout, Record), FOptions);
  const bool null = state == TRecordLayout::stNull;
  switch (Step.Kind) {
    case TStep::skIsNull:
      return null != Step.Negate;
    case TStep::skTextEqual: {
      // Null equals nothing, and differs from every value present.
      if (null) return Step.Op == TOp::Ne;
      const TRecordLayout::TTextView text = FLayout.TextOf(data, Step.Column);
      const std::size_t length = Step.Text.size();
      bool equal = Step.Prefix ? text.Length >= length : text.Length == length;
      if (equal) {
        if (text.Wide)
          equal = std::memcmp(text.Chars, Step.Text.data(), length * sizeof(char16_t)) == 0;
        else
          equal = Step.Narrow && std::memcmp(text.Chars, Step.NarrowText.data(), length) == 0;
      }
      return equal == (Step.Op == TOp::Eq);
    }
    case TStep::skTextLike: {
      // A missing value matches no pattern.
      if (null) return Step.Negate;
      const TRecordLayout::TTextView text = FLayout.TextOf(data, Step.Column);
      const bool ignoreCase = FOptions.Contains(foCaseInsensitive);
      bool match = false;
      if (!text.Wide) {
        if (ignoreCase) {
          const std::array<char16_t, 256>& upper = UpperOfByte();
          match = Step.Pattern->Matches(
              text.Chars, text.Length, [&upper](std::uint8_t c) { return upper[c]; }, false);
        } else {
          match = Step.Pattern->Matches(
              text.Chars, text.Length, [](std::uint8_t c) { return static_cast<char16_t>(c); }, true);
        }
      } else if (!ignoreCase) {
        match = Step.Pattern->Matches(
            reinterpret_cast<const char16_t*>(text.Chars), text.Length, [](char16_t c) { return c; }, true);
      } else {
        // Upper-casing maps a pair of surrogates as one character: the text is mapped whole.
        match = MatchesLikePattern(String(reinterpret_cast<const char16_t*>(text.Chars), text.Length), Step.PatternText,
                                   true);
      }
      return match != Step.Negate;
    }
    case TStep::skNumber: {
      if (null) return Step.Op == TOp::Ne;
      const TRecordLayout::TColumn& column = FLayout.FColumns[Step.Column];
      const std::uint8_t* at = data + column.Offset;
      rtl::Int64 whole = 0;
      rtl::Extended real = 0;
      switch (column.Kind) {
        case TKind::ShortInt:
          whole = LoadAt<std::int8_t>(at);
          break;
        case TKind::Byte:
          whole = LoadAt<std::uint8_t>(at);
          break;
        case TKind::Smallint:
          whole = LoadAt<std::int16_t>(at);
          break;
        case TKind::Word:
          whole = LoadAt<std::uint16_t>(at);
          break;
        case TKind::Integer:
          whole = LoadAt<std::int32_t>(at);
          break;
        case TKind::LongWord:
          whole = LoadAt<std::uint32_t>(at);
          break;
        case TKind::Int64:
          whole = LoadAt<rtl::Int64>(at);
          break;
        case TKind::Single:
          return Answer(Step.Op,
                        Relate<rtl::Extended>(LoadAt<float>(at),
                                              Step.IntConstant ? static_cast<rtl::Extended>(Step.Int) : Step.Float));
        case TKind::Double:
        case TKind::Date:
          return Answer(Step.Op,
                        Relate<rtl::Extended>(LoadAt<double>(at),
                                              Step.IntConstant ? static_cast<rtl::Extended>(Step.Int) : Step.Float));
        case TKind::Currency: {
          const auto raw = LoadAt<rtl::Int64>(at);
          // Currency against an integer in ten-thousandths, against a float as a float.
          if (Step.IntConstant) return Answer(Step.Op, Relate<__int128>(raw, static_cast<__int128>(Step.Int) * 10000));
          real = rtl::Currency::FromRaw(raw).ToDouble();
          return Answer(Step.Op, Relate<rtl::Extended>(real, Step.Float));
        }
        default:
          return false;
      }
      if (Step.IntConstant) return Answer(Step.Op, Relate<rtl::Int64>(whole, Step.Int));
      return Answer(Step.Op, Relate<rtl::Extended>(static_cast<rtl::Extended>(whole), Step.Float));
    }
    default:
      return false;
  }
}

}  // namespace db
