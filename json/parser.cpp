// The parser's state machine: white space and comments, literals, strings and escapes,
// numbers, arrays and objects. The path-walk states are in parser_path.cpp.

#include "json/parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "json/parser_run.h"

namespace json {

// Turns text into values one character at a time, keeping all progress in the tokenizer so that a
// later call can go on where a piece of text ran out. Run feeds each character to Step, which acts
// on the state of the current level and consumes it, asks for it again under a new state, or
// stops. A container sets the state that will take its child, pushes a level for it, and receives
// the child through finished when that level is popped. Between tokens a level rests in tsEatws,
// with the state to go on with in saved_state.
void TJsonTokenizer::ResetLevel(rtl::Integer adepth) {
  TJsonTokenerSrec& s = stack[adepth];
  s.state = tsEatws;
  s.saved_state = tsStart;
  s.obj = nullptr;
  s.current = nullptr;
  s.field_name.clear();
  s.parent = nullptr;
  s.gparent = nullptr;
}

// Only the levels in use need clearing: tsFinish resets a level as it leaves it, and Push resets
// the one it enters. line and col are left alone, so they go on counting across a Reset.
void TJsonTokenizer::Reset() {
  for (rtl::Integer i = depth; i >= 0; --i) ResetLevel(i);
  depth = 0;
  err = teSuccess;
}

// A new text after a finished value needs a Reset first. Level 0 still stands at its finish and
// holds the old value, so the run would stop early and return that value again.
IJsonObject ParseEx(TJsonTokenizer& tok, const rtl::Char* str, rtl::Integer len, bool strict, TJsonObject* that,
                    TJsonFindOptions options, const IJsonObject& put, TJsonType dt) {
  return detail::TParseRun(tok, str, len, strict, that, options, put, dt).Run();
}

namespace detail {

namespace {

bool IsDigit(rtl::Char c) { return c >= u'0' && c <= u'9'; }

// Accepts more than a number's grammar allows, so "1-2" and "1.2.3" are each gathered as one
// token. NumberFromToken then reads only the leading part: 1 and 1.2.
bool IsNumberChar(rtl::Char c) { return IsDigit(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'; }

// Digits are absent, so "true1" ends the keyword at the 1, while "true_" goes on as a plain word.
bool IsWordContinuation(rtl::Char c) {
  return c == u'.' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

int HexValue(rtl::Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The leading integer of text; false when it does not fit 64 bits. Text that does not
// start with an integer reads as 0. whole tells whether the integer was all of the text.
bool ReadInt64(const char* b, const char* e, rtl::Int64& v, bool* whole = nullptr) {
  v = 0;
  const auto r = std::from_chars(b, e, v);
  // This return leaves whole unwritten, so a caller may look at whole only after a true result.
  if (r.ec == std::errc::result_out_of_range) return false;
  if (r.ec != std::errc()) v = 0;
  if (whole != nullptr) *whole = r.ec == std::errc() && r.ptr == e;
  return true;
}

// The leading decimal float of text, 0 when there is none. Beyond the range of a double
// the result is an infinity, below it zero, as decimal readers conventionally give.
double ReadDouble(const char* b, const char* e) {
  double v = 0;
  const auto r = std::from_chars(b, e, v);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars gives no value when out of range, so the sign of the exponent decides between the
    // two ends: "1e-400" becomes 0 and "-1e400" negative infinity.
    const char* x = b;
    while (x != e && *x != 'e' && *x != 'E') ++x;
    const bool tiny = x != e && x + 1 != e && x[1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (*b == '-') v = -v;
  } else if (r.ec != std::errc()) {
    v = 0;
  }
  return v;
}

}  // namespace

// With len -1 the limit is the largest integer, so the look-ahead scans need no second form and
// end on the text itself. During a path walk pool is nil, and new values then come from the heap.
TParseRun::TParseRun(TJsonTokenizer& tok, const rtl::Char* str, rtl::Integer len, bool strict, TJsonObject* that,
                     TJsonFindOptions options, const IJsonObject& put, TJsonType dt)
    : tok(tok),
      str(str),
      len(len),
      limit(len < 0 ? std::numeric_limits<rtl::Integer>::max() : len),
      strict(strict),
      that(that),
      options(options),
      put(put),
      dt(dt),
      cur(&tok.stack[tok.depth]),
      pool(that == nullptr ? tok.pool.Get() : nullptr) {}

// There is no bound check here. The stack has 32 levels, so the caller must refuse to push from
// depth 31 first, as tsArray and tsObjectValue do. cur points into the stack and has to follow
// depth.
void TParseRun::Push() {
  ++tok.depth;
  tok.ResetLevel(tok.depth);
  cur = &tok.stack[tok.depth];
}

IJsonObject TParseRun::Run() {
  // The offset counts within this piece only, while the levels, the token buffer and the counters
  // of a half-read token carry over from the previous call.
  tok.char_offset = 0;
  tok.err = teSuccess;
  cur = &tok.stack[tok.depth];
  // Every character the machine looked at counts towards line and col, the one it
  // stopped on too; they are counted in one pass at the end, not in the states.
  rtl::Integer seen = 0;
  for (;;) {
    // A len of -1 never matches, so such a text runs to its NUL. Running out is success only once
    // the outermost value is closed: a quoted "a" with len 3 is complete, but 12 with len 2 is
    // still in tsNumber and gives teContinue, as more digits may follow.
    if (tok.char_offset == len) {
      const bool done = tok.depth == 0 && cur->state == tsEatws && cur->saved_state == tsFinish;
      tok.err = done ? teSuccess : teContinue;
      seen = tok.char_offset;
      break;
    }
    const rtl::Char c = str[tok.char_offset];
    TStepResult r;
    // A state that ends on a character it doesn't own asks for a redo, so one character can pass
    // through several states: the ] in [1] ends the number, pops its level, adds the element and
    // closes the array.
    do {
      r = Step(c);
    } while (r == srRedo);
    if (r == srStop) {
      // char_offset stays on the character that stopped the machine, which was not consumed; only
      // the line count includes it.
      seen = tok.char_offset + 1;
      break;
    }
    ++tok.char_offset;
    if (c == 0) {
      // saved_state matters because a line comment after a complete value is still in tsCommentEol
      // when the NUL comes, and that is a good end. A value still open at the NUL is an error.
      if (cur->state != tsFinish && cur->saved_state != tsFinish) tok.err = teParseEof;
      seen = tok.char_offset;
      break;
    }
  }
  CountLines(seen);
  finished = nullptr;
  if (tok.err != teSuccess) return nullptr;
  TJsonTokenerSrec& level = tok.stack[tok.depth];
  // A method reached by the walk is called with its parent and put, and its result replaces the
  // method as the answer. An empty method gives nil while err stays teSuccess.
  if (options.Contains(foCallMethod) && level.current && level.current->IsType(stMethod)) {
    const TJsonMethod m = level.current->AsMethod();
    IJsonObject result;
    if (m) m(level.parent, put, result);
    return result;
  }
  return level.current;
}

// st_pos counts the letters matched so far and lives in the tokenizer, so a keyword may be split
// between two pieces. The value is made only on the character after the last letter, because
// "null" may still grow into "nulls". The letters are kept in pb for that case.
TStepResult TParseRun::Keyword(rtl::Char c, const char16_t* word, rtl::Integer size, TJsonType kind, bool truth) {
  if (tok.st_pos < size) {
    if (c != word[tok.st_pos]) {
      // Not the keyword after all: what was read so far starts a word.
      cur->state = tsIdentifier;
      return srRedo;
    }
    tok.pb.Append(c);
    ++tok.st_pos;
    return srConsume;
  }
  if (c < 256 && !IsWordContinuation(c))
    return Give(kind == stBoolean ? TPooledValues::Make(pool, truth) : TPooledValues::Make(pool, kind));
  tok.pb.Append(c);
  cur->state = tsIdentifier;
  return srConsume;
}

TStepResult TParseRun::Identifier(rtl::Char c) {
  if (that != nullptr) return PathName(c);
  if (c < 256) {
    bool ends = c == 0;
    if (!ends && tok.depth > 0) {
      // The level below tells which container holds this word, since it set its add state before
      // pushing. In an array a } is therefore part of the word, and at depth 0 only the NUL ends
      // it, so "a, b" is one text there.
      const TJsonTokenerState below = tok.stack[tok.depth - 1].state;
      ends =
          (below == tsArrayAdd && (c == u',' || c == u']')) || (below == tsObjectValueAdd && (c == u',' || c == u'}'));
    }
    if (ends) {
      if (strict) return Fail(teParseString);
      // White space inside a word is kept, but what stands between the word and its separator is
      // not part of it.
      tok.pb.TrimRight();
      return Give(TPooledValues::Make(pool, tok.pb.GetString()));
    }
    if (c == u'\\') {
      cur->saved_state = tsIdentifier;
      cur->state = tsStringEscape;
      return srConsume;
    }
  }
  // The scan stops at every possible separator without knowing the container; the checks above
  // then decide whether that character ends the word.
  return BufferRun(
      [](rtl::Char x) { return x >= 256 || !(x == 0 || x == u',' || x == u']' || x == u'}' || x == u'\\'); });
}

// Line feeds counted over the whole piece, columns only after the last of them: two
// branch-free loops the compiler vectorises.
void TParseRun::CountLines(rtl::Integer end) {
  rtl::Integer feeds = 0;
  for (rtl::Integer i = 0; i < end; ++i) feeds += str[i] == u'\n';
  rtl::Integer from = 0;
  // Without a line feed col grows from its old value, so a line split over pieces is still
  // measured whole. For "a", line feed, tab, "b", from becomes 2, line grows by 1 and col is 4 + 1
  // = 5. The backward search cannot pass the start, because a feed was counted.
  if (feeds > 0) {
    from = end;
    while (str[from - 1] != u'\n') --from;
    tok.line += feeds;
    tok.col = 0;
  }
  rtl::Integer col = 0;
  for (rtl::Integer i = from; i < end; ++i) col += str[i] == u'\t' ? 4 : 1;
  tok.col += col;
}

// Picks the type from the token's form: up to four counted decimals give a currency, other
// decimals or an exponent a double, and the rest a 64-bit integer. A floatcount of 0 or more must
// not exceed 4, as it indexes kScale.
IJsonObject NumberFromToken(TJsonPool* pool, const char* b, std::size_t n, bool is_double, rtl::Integer floatcount) {
  const char* e = b + n;
  if (is_double && floatcount < 0) return TPooledValues::Make(pool, ReadDouble(b, e));
  if (is_double) {
    // A fixed amount: the point goes and its digits count ten-thousandths. A token that
    // is no plain decimal (a second point, a sign inside) is read as far as a float goes.
    const std::string_view text(b, n);
    const std::size_t point = text.find('.');
    char scaled[64];
    // The length test comes before the copies because scaled is a fixed buffer.
    if (point != std::string_view::npos && point == text.rfind('.') && n <= sizeof scaled) {
      std::memcpy(scaled, b, point);
      std::memcpy(scaled + point, b + point + 1, n - point - 1);
      static constexpr rtl::Int64 kScale[] = {10000, 1000, 100, 10, 1};
      rtl::Int64 v = 0;
      rtl::Int64 raw = 0;
      bool whole = false;
      // "12.5" has floatcount 1, becomes the digits 125, and 125 * 1000 gives raw 125000. If the
      // digits or the product overflow, or a sign or exponent is left inside, the token is read as
      // a double below.
      if (ReadInt64(scaled, scaled + n - 1, v, &whole) && whole && !__builtin_mul_overflow(v, kScale[floatcount], &raw))
        return TPooledValues::Make(pool, rtl::Currency::FromRaw(raw));
    }
    return TPooledValues::Make(pool, ReadDouble(b, e));
  }
  rtl::Int64 v = 0;
  bool whole = false;
  if (ReadInt64(b, e, v, &whole)) {
    // "-0" is the one integer whose sign an integer would drop: it is a negative zero.
    if (whole && v == 0 && *b == '-') return TPooledValues::Make(pool, -0.0);
    return TPooledValues::Make(pool, v);
  }
  // Reached only by integers beyond 64 bits: 9223372036854775808 becomes a double rather than an
  // error.
  return TPooledValues::Make(pool, ReadDouble(b, e));
}

IJsonObject TParseRun::NumberValue() {
  const rtl::Char* d = tok.pb.Data();
  const rtl::Integer n = tok.pb.Position();
  // Number tokens are short; a long one (digits without end) goes to the heap.
  char local[64];
  std::string heap;
  char* digits = local;
  if (n > static_cast<rtl::Integer>(sizeof local)) {
    heap.resize(static_cast<std::size_t>(n));
    digits = heap.data();
  }
  // Narrowing loses nothing, since tsNumber lets only digits, point, signs and e or E into the
  // buffer.
  for (rtl::Integer i = 0; i < n; ++i) digits[i] = static_cast<char>(d[i]);
  return NumberFromToken(pool, digits, static_cast<std::size_t>(n), tok.is_double == 1, tok.floatcount);
}

TStepResult TParseRun::NumberEnd() {
  IJsonObject v = NumberValue();
  // On an array a bare number at the outermost level is an index into it, not a value. Deeper
  // numbers, such as those inside brackets, are ordinary values.
  if (that != nullptr && tok.depth == 0 && that->IsType(stArray)) return PathIndex(0, that->AsArray(), v, true);
  return Give(std::move(v));
}

TStepResult TParseRun::HexDigit(rtl::Char c, rtl::Integer digits) {
  const int v = c < 256 ? HexValue(c) : -1;
  if (v < 0) return Fail(teParseString);
  tok.ucs_char = static_cast<rtl::Word>(tok.ucs_char | (v << (4 * (digits - 1 - tok.st_pos))));
  if (++tok.st_pos == digits) {
    tok.pb.Append(static_cast<rtl::Char>(tok.ucs_char));
    cur->state = cur->saved_state;
  }
  return srConsume;
}

TStepResult TParseRun::Step(rtl::Char c) {
  switch (cur->state) {
    case tsEatws:
      if (IsWhite(c)) {
        rtl::Integer e = tok.char_offset + 1;
        while (e < limit && IsWhite(str[e])) ++e;
        // Left on the last white character, because Run adds one after a consumed step. The
        // comment states below do the same.
        tok.char_offset = e - 1;
        return srConsume;
      }
      if (c == u'/') {
        cur->state = tsCommentStart;
        return srConsume;
      }
      cur->state = cur->saved_state;
      return srRedo;

    case tsCommentStart:
      if (c == u'*') {
        cur->state = tsComment;
      } else if (c == u'/') {
        cur->state = tsCommentEol;
      } else {
        return Fail(teParseComment);
      }
      return srConsume;

    case tsComment:
    case tsCommentEnd:
      // A block comment never ends with the text: running into the end is an error.
      if (c == 0) return Fail(teParseEof);
      if (c == u'*') {
        cur->state = tsCommentEnd;
      } else if (c == u'/' && cur->state == tsCommentEnd) {
        // saved_state is untouched by comments, so the level goes on with whatever it was waiting
        // for.
        cur->state = tsEatws;
      } else {
        cur->state = tsComment;
        rtl::Integer e = tok.char_offset + 1;
        while (e < limit && str[e] != u'*' && str[e] != 0) ++e;
        tok.char_offset = e - 1;
      }
      return srConsume;

    case tsCommentEol:
      // The end of the text ends a line comment as a line feed does.
      if (c == u'\n') {
        cur->state = tsEatws;
      } else if (c != 0) {
        rtl::Integer e = tok.char_offset + 1;
        while (e < limit && str[e] != u'\n' && str[e] != 0) ++e;
        tok.char_offset = e - 1;
      }
      return srConsume;

    case tsStart:
      if (that != nullptr) cur->parent = that;
      switch (c) {
        case u'"':
        case u'\'':
          cur->state = tsString;
          tok.pb.Reset();
          tok.quote_char = c;
          return srConsume;
        case u'0':
        case u'1':
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7':
        case u'8':
        case u'9':
          // A path on anything but an array starts with a name, digits or not.
          if (that != nullptr && tok.depth == 0 && !that->IsType(stArray)) {
            cur->state = tsIdentifier;
            tok.pb.Reset();
            return srRedo;
          }
          [[fallthrough]];
        case u'-':
          cur->state = tsNumber;
          tok.pb.Reset();
          tok.is_double = 0;
          tok.floatcount = -1;
          return srRedo;
        case u'T':
        case u't':
        case u'F':
        case u'f':
          cur->state = tsBoolean;
          tok.pb.Reset();
          tok.st_pos = 0;
          return srRedo;
        case u'N':
        case u'n':
          cur->state = tsNull;
          tok.pb.Reset();
          tok.st_pos = 0;
          return srRedo;
        case u'[':
          cur->current = TPooledValues::Make(pool, stArray);
          // The brackets and braces get their value at once, and it stays in current while the
          // same level collects the children.
          cur->saved_state = tsArray;
          cur->state = tsEatws;
          return srConsume;
        case u'{':
          cur->current = TPooledValues::Make(pool, stObject);
          cur->saved_state = tsObjectFieldStart;
          cur->state = tsEatws;
          return srConsume;
        case u'(':
          if (that != nullptr && tok.depth == 0 && that->IsType(stMethod)) {
            cur->saved_state = tsEvalMethod;
            cur->state = tsEatws;
          }
          return srConsume;
        default:
          cur->state = tsIdentifier;
          tok.pb.Reset();
          return srRedo;
      }

    case tsFinish:
      if (tok.depth == 0) return srStop;
      // The popped level must be reset after its value is moved out and before depth changes. The
      // parent's add state then runs on the same character, so the handover never straddles two
      // pieces of text.
      finished = std::move(cur->current);
      tok.ResetLevel(tok.depth);
      --tok.depth;
      cur = &tok.stack[tok.depth];
      return srRedo;

    case tsNull:
      return Keyword(c, u"null", 4, stNull, false);

    case tsBoolean: {
      // On the first step nothing is in pb yet, so c itself is the first letter; later it is read
      // back from pb. Only lower-case words are keywords: "True" falls through to a plain word.
      const rtl::Char first = tok.st_pos == 0 ? c : tok.pb.Data()[0];
      if (first == u't') return Keyword(c, u"true", 4, stBoolean, true);
      if (first == u'f') return Keyword(c, u"false", 5, stBoolean, false);
      cur->state = tsIdentifier;
      return srRedo;
    }

    case tsString:
      if (c == tok.quote_char) {
        cur->current = TPooledValues::Make(pool, tok.pb.GetString());
        cur->saved_state = tsFinish;
        cur->state = tsEatws;
        return srConsume;
      }
      if (c == u'\\') {
        // saved_state is the way back: strings, both kinds of member names and plain words share
        // the escape states, and each records itself before entering them.
        cur->saved_state = tsString;
        cur->state = tsStringEscape;
        return srConsume;
      }
      // Stopping before a NUL lets Run see it and report the unclosed string.
      return BufferRun([q = tok.quote_char](rtl::Char x) { return x != q && x != u'\\' && x != 0; });

    case tsStringEscape:
      switch (c) {
        case u'b':
          tok.pb.Append(u'\b');
          break;
        case u'f':
          tok.pb.Append(u'\f');
          break;
        case u'n':
          tok.pb.Append(u'\n');
          break;
        case u'r':
          tok.pb.Append(u'\r');
          break;
        case u't':
          tok.pb.Append(u'\t');
          break;
        case u'u':
        case u'x':
          tok.ucs_char = 0;
          tok.st_pos = 0;
          cur->state = c == u'u' ? tsEscapeUnicode : tsEscapeHexadecimal;
          return srConsume;
        default:
          tok.pb.Append(c);
          break;
      }
      cur->state = cur->saved_state;
      return srConsume;

    case tsEscapeUnicode:
      return HexDigit(c, 4);

    case tsEscapeHexadecimal:
      return HexDigit(c, 2);

    case tsIdentifier:
    case tsEvalProperty:
      return Identifier(c);

    case tsNumber:
      if (!IsNumberChar(c)) return NumberEnd();
      // Digits need no counting before the point, after an exponent or once there are too many
      // decimals, so they go in one run. Otherwise they are taken singly to keep floatcount right.
      if (IsDigit(c) && (tok.is_double == 0 || tok.floatcount < 0))
        return BufferRun([](rtl::Char x) { return IsDigit(x); });
      if (c == u'.') {
        tok.is_double = 1;
        tok.floatcount = 0;
      } else if (c == u'e' || c == u'E') {
        tok.is_double = 1;
        tok.floatcount = -1;
      } else if (IsDigit(c) && ++tok.floatcount > 4) {
        tok.floatcount = -1;
      }
      tok.pb.Append(c);
      return srConsume;

    case tsArray:
      // tsArraySep comes back here after a comma, which is how the trailing comma in [1,] is
      // accepted.
      if (c == u']') {
        cur->saved_state = tsFinish;
        cur->state = tsEatws;
        return srConsume;
      }
      // Depth 30 may still push, to the last level 31; from depth 31 a push would leave the stack.
      // An empty container is fine there, as it needs no further level.
      if (tok.depth > JsonMaxDepth - 2) return Fail(teDepth);
      // Set before Push, which moves cur to the child's level. The child's Identifier also reads
      // this state to know its separators.
      cur->state = tsArrayAdd;
      Push();
      return srRedo;

    case tsArrayAdd:
      cur->current->AsArray()->Add(std::move(finished));
      finished = nullptr;
      cur->saved_state = tsArraySep;
      cur->state = tsEatws;
      // The character that ended the element has not been used yet; after white space it is the
      // separator itself.
      return srRedo;

    case tsArraySep:
      if (c == u']') {
        cur->saved_state = tsFinish;
      } else if (c == u',') {
        cur->saved_state = tsArray;
      } else {
        return Fail(teParseArray);
      }
      cur->state = tsEatws;
      return srConsume;

    case tsObjectFieldStart:
      if (c == u'}') {
        cur->saved_state = tsFinish;
        cur->state = tsEatws;
        return srConsume;
      }
      if (c == u'"' || c == u'\'') {
        // The opening quote is remembered so that the other kind can stand inside the name
        // unescaped.
        tok.quote_char = c;
        tok.pb.Reset();
        cur->state = tsObjectField;
        return srConsume;
      }
      if (c < 256 && (strict || IsReserved(c))) return Fail(teParseObjectKeyName);
      cur->state = tsObjectUnquotedField;
      tok.pb.Reset();
      return srRedo;

    case tsObjectField:
      if (c == tok.quote_char) {
        // The name is kept on the level and not in pb, because reading the value reuses pb, and
        // nested objects have names of their own.
        cur->field_name = tok.pb.GetString();
        cur->saved_state = tsObjectFieldEnd;
        cur->state = tsEatws;
        return srConsume;
      }
      if (c == u'\\') {
        cur->saved_state = tsObjectField;
        cur->state = tsStringEscape;
        return srConsume;
      }
      return BufferRun([q = tok.quote_char](rtl::Char x) { return x != q && x != u'\\' && x != 0; });

    case tsObjectUnquotedField:
      if (c == 0 || c == u':') {
        cur->field_name = tok.pb.GetString();
        cur->saved_state = tsObjectFieldEnd;
        cur->state = tsEatws;
        // The colon is not consumed here, so tsObjectFieldEnd can check it in the same way as
        // after a quoted name.
        return srRedo;
      }
      if (c == u'\\') {
        cur->saved_state = tsObjectUnquotedField;
        cur->state = tsStringEscape;
        return srConsume;
      }
      return BufferRun([](rtl::Char x) { return x != 0 && x != u':' && x != u'\\'; });

    case tsObjectFieldEnd:
      if (c != u':') return Fail(teParseObjectKeySep);
      cur->saved_state = tsObjectValue;
      cur->state = tsEatws;
      return srConsume;

    case tsObjectValue:
      // The same limit as for array elements, checked before the push for the member's value.
      if (tok.depth > JsonMaxDepth - 2) return Fail(teDepth);
      cur->state = tsObjectValueAdd;
      Push();
      return srRedo;

    case tsObjectValueAdd:
      TPooledValues::PutMember(pool, cur->current->AsObject(), cur->field_name, std::move(finished));
      cur->field_name.clear();
      finished = nullptr;
      cur->saved_state = tsObjectSep;
      cur->state = tsEatws;
      return srRedo;

    case tsObjectSep:
      if (c == u'}') {
        cur->saved_state = tsFinish;
      } else if (c == u',') {
        // Going back to the start of a member lets a closing brace follow the comma, so {"a":1,}
        // is accepted.
        cur->saved_state = tsObjectFieldStart;
      } else {
        return Fail(teParseObjectValueSep);
      }
      cur->state = tsEatws;
      return srConsume;

    case tsEvalArray:
      return EvalArray(c);

    case tsParamValue:
      // The value to be put waits in obj while white space and comments are skipped; finished has
      // to be free again for the next value.
      cur->obj = std::move(finished);
      finished = nullptr;
      cur->saved_state = tsParamPut;
      cur->state = tsEatws;
      return srRedo;

    case tsParamPut:
      return ParamPut(c);

    case tsEvalMethod:
      return EvalMethod(c);

    case tsMethodValue:
      // obj must already hold the array of arguments here; each finished argument is appended in
      // the order of the text.
      cur->obj->AsArray()->Add(std::move(finished));
      finished = nullptr;
      cur->saved_state = tsMethodPut;
      cur->state = tsEatws;
      return srRedo;

    case tsMethodPut:
      return MethodPut(c);
  }
  // Every state above returns by itself, so this is reached only for a state value outside the
  // enumeration.
  return Fail(teParseEof);
}

}  // namespace detail

}  // namespace json
