// The parser's path walk. With a starting value, a name no longer becomes a string: each
// reserved character after it looks the name up in the container reached so far, and the
// options decide what happens at the end of the path (find, create, store, delete).

#include <limits>

#include "json/parser_run.h"

namespace json::detail {

namespace {

bool Continues(rtl::Char c) { return c == u'.' || c == u'[' || c == u'('; }

}  // namespace

TStepResult TParseRun::PathName(rtl::Char c) {
  if (c < 256 && IsReserved(c)) {
    cur->gparent = std::move(cur->parent);
    cur->parent = cur->current ? cur->current : IJsonObject(that);
    switch (cur->parent->DataType()) {
      case stObject:
        return PathObject(c);
      case stArray:
        return PathArray(c);
      case stMethod:
        return PathMethod(c);
      default:
        // Nothing to look a name up in: the path runs on to the end without a result.
        return srConsume;
    }
  }
  if (c == u'\\') {
    cur->saved_state = cur->state;
    cur->state = tsStringEscape;
    return srConsume;
  }
  return BufferRun([](rtl::Char x) { return x >= 256 || !(IsReserved(x) || x == u'\\'); });
}

template <class Store>
TStepResult TParseRun::PathFollow(rtl::Char c, IJsonObject next, Store store) {
  const bool create = options.Contains(foCreatePath);
  switch (c) {
    case u'.':
      if (!next && create) {
        next = TJsonObject::Create(stObject);
        store(next);
      }
      if (!next || !next->IsType(stObject)) return Fail(teEvalObject);
      cur->current = std::move(next);
      tok.pb.Reset();
      return srConsume;
    case u'[':
      if (!next && create) {
        next = TJsonObject::Create(stArray);
        store(next);
      }
      if (!next || !next->IsType(stArray)) return Fail(teEvalArray);
      cur->current = std::move(next);
      cur->saved_state = tsEvalArray;
      cur->state = tsEatws;
      return srConsume;
    default:
      if (!next || !next->IsType(stMethod)) return Fail(teEvalMethod);
      cur->current = std::move(next);
      cur->saved_state = tsEvalMethod;
      cur->state = tsEatws;
      return srConsume;
  }
}

TStepResult TParseRun::PathObject(rtl::Char c) {
  TJsonTableString* table = cur->parent->AsObject();
  rtl::String name = tok.pb.GetString();
  IJsonObject member = table->GetO(name);
  if (Continues(c)) return PathFollow(c, std::move(member), [&](const IJsonObject& v) { table->PutO(name, v); });
  if (options.Contains(foPutValue) && EvalHere()) {
    table->PutO(std::move(name), put);
    return Give(put);
  }
  if (options.Contains(foDelete) && EvalHere()) return Give(table->Delete(name));
  if (!member && options.Contains(foCreatePath)) {
    member = TJsonObject::Create(dt);
    table->PutO(std::move(name), member);
  }
  return Give(std::move(member));
}

TStepResult TParseRun::PathArray(rtl::Char c) {
  TJsonArray* arr = cur->parent->AsArray();
  if (cur->obj) {
    IJsonObject index = std::move(cur->obj);
    cur->obj = nullptr;
    return PathIndex(c, arr, index, !Continues(c));
  }
  // No index: the last element, or a new one appended when storing.
  const bool putting = options.Contains(foPutValue);
  IJsonObject last = arr->GetO(arr->Length() - 1);
  switch (c) {
    case u'(':
      if (putting) return Fail(teEvalMethod);
      return PathFollow(c, std::move(last), [](const IJsonObject&) {});
    case u'.':
    case u'[':
      if (putting) {
        last = TJsonObject::Create(c == u'.' ? stObject : stArray);
        arr->Add(last);
      }
      return PathFollow(c, std::move(last), [](const IJsonObject&) {});
    default:
      if (putting && EvalHere()) {
        arr->Add(put);
        return Give(put);
      }
      if (tok.pb.Position() == 0) return Give(std::move(last));
      return Give(cur->current);
  }
}

TStepResult TParseRun::PathIndex(rtl::Char c, TJsonArray* arr, const IJsonObject& index, bool atEnd) {
  if (!index || !index->IsType(stInt)) return Fail(teEvalInt);
  const rtl::Int64 wide = index->AsInteger();
  // An index past the 32-bit range would wrap onto another element.
  if (wide < 0 || wide > std::numeric_limits<rtl::Integer>::max()) return Fail(teEvalInt);
  const auto i = static_cast<rtl::Integer>(wide);
  IJsonObject element = arr->GetO(i);
  if (!atEnd) return PathFollow(c, std::move(element), [arr, i](const IJsonObject& v) { arr->PutO(i, v); });
  if (options.Contains(foPutValue) && EvalHere()) {
    arr->PutO(i, put);
    return Give(put);
  }
  if (options.Contains(foDelete) && EvalHere()) return Give(arr->Delete(i));
  return Give(std::move(element));
}

TStepResult TParseRun::PathMethod(rtl::Char c) {
  if (!Continues(c) && options.Contains(foPutValue) && EvalHere()) return Fail(teEvalMethod);
  const TJsonMethod m = cur->parent->AsMethod();
  IJsonObject result;
  cur->current = nullptr;
  if (m) m(cur->gparent, cur->obj, result);
  cur->obj = nullptr;
  if (Continues(c)) {
    // The result is where the walk goes on; it has no place to keep a new container.
    const bool create = options.Contains(foCreatePath);
    options -= TJsonFindOptions{foCreatePath};
    const TStepResult r = PathFollow(c, std::move(result), [](const IJsonObject&) {});
    if (create) options += TJsonFindOptions{foCreatePath};
    return r;
  }
  return Give(std::move(result));
}

TStepResult TParseRun::EvalArray(rtl::Char c) {
  if (c == u']') {
    cur->obj = nullptr;
    cur->state = tsEvalProperty;
    tok.pb.Reset();
    return srConsume;
  }
  if (tok.depth > JsonMaxDepth - 2) return Fail(teDepth);
  cur->state = tsParamValue;
  Push();
  return srRedo;
}

TStepResult TParseRun::ParamPut(rtl::Char c) {
  if (c != u']') return Fail(teEvalArray);
  cur->state = tsEvalProperty;
  tok.pb.Reset();
  return srConsume;
}

TStepResult TParseRun::EvalMethod(rtl::Char c) {
  cur->obj = TJsonObject::Create(stArray);
  if (c == u')') {
    cur->state = tsEvalProperty;
    tok.pb.Reset();
    return srConsume;
  }
  if (tok.depth > JsonMaxDepth - 2) return Fail(teDepth);
  cur->state = tsMethodValue;
  Push();
  return srRedo;
}

TStepResult TParseRun::MethodPut(rtl::Char c) {
  if (c == u',') {
    if (tok.depth > JsonMaxDepth - 2) return Fail(teDepth);
    cur->state = tsMethodValue;
    Push();
    return srConsume;
  }
  if (c != u')') return Fail(teEvalMethod);
  // One parameter is passed as itself, not as a list.
  TJsonArray* list = cur->obj->AsArray();
  if (list->Length() == 1) cur->obj = list->GetO(0);
  cur->state = tsEvalProperty;
  tok.pb.Reset();
  return srConsume;
}

}  // namespace json::detail
