#pragma once
// The parser: one character-driven state machine that turns text into values. It is
// tolerant (comments, single quotes, trailing commas, \x escapes and, unless strict,
// unquoted names and words), may stop after the first complete value, and keeps its
// state between calls so that a text can be fed in chunks. Given a starting value it
// walks paths instead of building values (the typed get and put operations).

#include "json/pool.h"
#include "json/value.h"
#include "json/value_fwd.h"
#include "json/writers.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace json {

enum TJsonTokenerState {
  tsEatws,
  tsStart,
  tsFinish,
  tsNull,
  tsCommentStart,
  tsComment,
  tsCommentEol,
  tsCommentEnd,
  tsString,
  tsStringEscape,
  tsIdentifier,
  tsEscapeUnicode,
  tsEscapeHexadecimal,
  tsBoolean,
  tsNumber,
  tsArray,
  tsArrayAdd,
  tsArraySep,
  tsObjectFieldStart,
  tsObjectField,
  tsObjectUnquotedField,
  tsObjectFieldEnd,
  tsObjectValue,
  tsObjectValueAdd,
  tsObjectSep,
  tsEvalProperty,
  tsEvalArray,
  tsEvalMethod,
  tsParamValue,
  tsParamPut,
  tsMethodValue,
  tsMethodPut
};

// teParseUnexpected to teParseNumber keep their places but are never reported.
enum TJsonTokenizerError {
  teSuccess,
  teContinue,
  teDepth,
  teParseEof,
  teParseUnexpected,
  teParseNull,
  teParseBoolean,
  teParseNumber,
  teParseArray,
  teParseObjectKeyName,
  teParseObjectKeySep,
  teParseObjectValueSep,
  teParseString,
  teParseComment,
  teEvalObject,
  teEvalArray,
  teEvalMethod,
  teEvalInt
};

// One nesting level. obj, parent and gparent serve the path walk only.
struct TJsonTokenerSrec {
  TJsonTokenerState state = tsEatws;
  TJsonTokenerState saved_state = tsStart;
  IJsonObject obj;
  IJsonObject current;
  rtl::String field_name;
  IJsonObject parent;
  IJsonObject gparent;
};

// Levels of the stack: a value may sit inside at most JsonMaxDepth - 1 containers.
inline constexpr int JsonMaxDepth = 32;

class TJsonTokenizer : public rtl::TObject {
  RTL_CLASS(TJsonTokenizer, rtl::TObject)
 public:
  TJsonTokenizer() { Reset(); }

  // Every level from depth down to 0 back to its start, depth 0, no error.
  void Reset();
  void ResetLevel(rtl::Integer adepth);

  TJsonWriterString pb;  // the token being read
  rtl::Integer depth = 0;
  rtl::Integer is_double = 0;
  // Digits after the point; -1 when not counted (none yet, more than 4, or an exponent).
  rtl::Integer floatcount = -1;
  rtl::Integer st_pos = 0;
  rtl::Integer char_offset = 0;
  TJsonTokenizerError err = teSuccess;
  rtl::Word ucs_char = 0;
  rtl::Char quote_char = 0;
  TJsonTokenerSrec stack[JsonMaxDepth];
  // line from 1, col from 0; a tab counts 4 columns.
  rtl::Integer line = 1;
  rtl::Integer col = 0;
  // Where the values of a whole-text parse are made; without one they come from the heap.
  detail::TJsonPoolHold pool;
};

// Runs the machine over at most len units of str (len -1: up to and including the
// terminating NUL), continuing from tok's saved state. The value, or nil when tok.err is
// not teSuccess afterwards.
IJsonObject ParseEx(TJsonTokenizer& tok, const rtl::Char* str, rtl::Integer len, bool strict,
                    TJsonObject* that = nullptr, TJsonFindOptions options = {}, const IJsonObject& put = nullptr,
                    TJsonType dt = stNull);

}  // namespace json
