#pragma once
// Inside the parser: one call of the machine over a piece of text. The plain states live
// in parser.cpp, the path-walk states in parser_path.cpp. Not for use outside json/.

#include "json/parser.h"
#include "json/value.h"
#include "platform/rtl/types.h"

namespace json::detail {

// What a state did with the character it was given.
enum TStepResult {
  srRedo,     // the state changed; run the new state on the same character
  srConsume,  // the character is used up
  srStop      // the machine stops here (finished, or tok.err says why)
};

// Code units below 128 that end a name or an unquoted word.
inline bool IsReserved(rtl::Char c) {
  switch (c) {
    case 0:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case u' ':
    case u'"':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u':':
    case u'[':
    case u']':
    case u'{':
    case u'}':
      return true;
    default:
      return false;
  }
}

inline bool IsWhite(rtl::Char c) { return c == 32 || (c >= 8 && c <= 13 && c != 11); }

// The value of a number token of n characters. is_double: it has a point or an exponent;
// floatcount: the digits after the point when there are at most 4 and no exponent, else -1.
IJsonObject NumberFromToken(TJsonPool* pool, const char* b, std::size_t n, bool is_double, rtl::Integer floatcount);

// The whole-text parse of well-formed JSON in one recursive pass, from UTF-8 or UTF-16
// units. It answers false, having built nothing that lives on, when the text holds
// anything it leaves to the state machine (comments, single quotes, words, unquoted
// names, numbers outside JSON's grammar, depth beyond the limit, malformed text); else
// result is what the machine would answer for the text. Values are made in pool (not nil).
bool ParseDirect(const char* b, const char* e, bool partial, TJsonPool* pool, IJsonObject& result);
bool ParseDirect(const rtl::Char* b, const rtl::Char* e, bool partial, TJsonPool* pool, IJsonObject& result);

class TParseRun {
 public:
  TParseRun(TJsonTokenizer& tok, const rtl::Char* str, rtl::Integer len, bool strict, TJsonObject* that,
            TJsonFindOptions options, const IJsonObject& put, TJsonType dt);
  IJsonObject Run();

 private:
  TStepResult Step(rtl::Char c);
  TStepResult Fail(TJsonTokenizerError e) {
    tok.err = e;
    return srStop;
  }
  // The level's value is complete: the level waits for what follows it.
  TStepResult Give(IJsonObject v) {
    cur->current = std::move(v);
    cur->saved_state = tsFinish;
    cur->state = tsEatws;
    return srRedo;
  }
  void Push();
  // line and col over the first end units of the text.
  void CountLines(rtl::Integer end);
  // Takes the run of units from char_offset that pred accepts (the first is accepted
  // already) into the token buffer; leaves char_offset on the last of them.
  template <class Pred>
  TStepResult BufferRun(Pred pred);

  TStepResult Keyword(rtl::Char c, const char16_t* word, rtl::Integer size, TJsonType kind, bool truth);
  TStepResult Identifier(rtl::Char c);
  TStepResult NumberEnd();
  IJsonObject NumberValue();
  TStepResult HexDigit(rtl::Char c, rtl::Integer digits);

  // Path walk (parser_path.cpp).
  TStepResult PathName(rtl::Char c);
  TStepResult PathObject(rtl::Char c);
  TStepResult PathArray(rtl::Char c);
  TStepResult PathMethod(rtl::Char c);
  // The index waiting in `index` applied to arr at the end of a path (or of step c).
  TStepResult PathIndex(rtl::Char c, TJsonArray* arr, const IJsonObject& index, bool atEnd);
  // Into `next` for '.', '[' or '('; store(v) keeps a container created on the way.
  template <class Store>
  TStepResult PathFollow(rtl::Char c, IJsonObject next, Store store);
  TStepResult EvalArray(rtl::Char c);
  TStepResult EvalMethod(rtl::Char c);
  TStepResult ParamPut(rtl::Char c);
  TStepResult MethodPut(rtl::Char c);
  bool EvalHere() const { return tok.depth == 0; }

  TJsonTokenizer& tok;
  const rtl::Char* str;
  rtl::Integer len;
  rtl::Integer limit;
  bool strict;
  TJsonObject* that;
  TJsonFindOptions options;
  const IJsonObject& put;
  TJsonType dt;
  TJsonTokenerSrec* cur;
  // The pool values are made in; nil on a path walk, whose values join other documents.
  TJsonPool* pool;
  // The value a level above has just finished, for the level below to take.
  IJsonObject finished;
};

template <class Pred>
TStepResult TParseRun::BufferRun(Pred pred) {
  const rtl::Integer b = tok.char_offset;
  rtl::Integer e = b + 1;
  // A NUL is taken alone: nothing after the end of the text may be read.
  while (str[b] != 0 && e < limit && pred(str[e])) ++e;
  tok.pb.Append(str + b, e - b);
  tok.char_offset = e - 1;
  return srConsume;
}

}  // namespace json::detail
