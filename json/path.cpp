// Typed access by path and the operations built on the path walk: every one runs the
// parser over the path with this value as the starting point.

#include "json/parser.h"
#include "json/value.h"

namespace json {

namespace {

// Reads, writes, deletes and calls by path, with each operation handing its path to ParseString
// and this value as the place to start. The typed getters share GetO and turn a nil result into
// the default of their type, so a missing path is no error to them. The setters for plain kinds
// wrap their argument in a new value and pass it to PutO, which uses these options to create the
// path and store the value at its end.
const TJsonFindOptions kPutOptions{foCreatePath, foPutValue};

}  // namespace

IJsonObject TJsonObject::GetO(const rtl::String& path) { return ParseString(path, false, true, this); }

bool TJsonObject::GetB(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  return v ? v->AsBoolean() : false;
}

rtl::Int64 TJsonObject::GetI(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  return v ? v->AsInteger() : 0;
}

double TJsonObject::GetD(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  return v ? v->AsDouble() : 0.0;
}

rtl::Currency TJsonObject::GetC(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  return v ? v->AsCurrency() : rtl::Currency();
}

rtl::String TJsonObject::GetS(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  return v ? v->AsString() : rtl::String();
}

// Asks for the kind first: a value of another kind gives an empty method, just as a missing one
// does.
TJsonMethod TJsonObject::GetM(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  return v && v->IsType(stMethod) ? v->AsMethod() : TJsonMethod();
}

TJsonArray* TJsonObject::GetA(const rtl::String& path) {
  const IJsonObject v = GetO(path);
  // The list lives as long as its value; a value found inside this one stays alive after
  // the local reference goes.
  return v ? v->AsArray() : nullptr;
}

// Never yields nil. The null value made for a missing path is not put into the tree, so changing
// it leaves this value as it was.
IJsonObject TJsonObject::GetN(const rtl::String& path) {
  IJsonObject v = GetO(path);
  return v ? v : Create(stNull);
}

void TJsonObject::PutO(const rtl::String& path, const IJsonObject& Value) {
  ParseString(path, true, false, this, kPutOptions, Value);
}

void TJsonObject::PutB(const rtl::String& path, bool Value) { PutO(path, Create(Value)); }

void TJsonObject::PutI(const rtl::String& path, rtl::Int64 Value) { PutO(path, Create(Value)); }

void TJsonObject::PutD(const rtl::String& path, double Value) { PutO(path, Create(Value)); }

void TJsonObject::PutC(const rtl::String& path, rtl::Currency Value) { PutO(path, CreateCurrency(Value)); }

void TJsonObject::PutS(const rtl::String& path, const rtl::String& Value) { PutO(path, Create(Value)); }

void TJsonObject::PutM(const rtl::String& path, const TJsonMethod& Value) {
  ParseString(path, false, true, this, kPutOptions, Create(Value));
}

// A nil argument is stored as an explicit null value.
void TJsonObject::PutN(const rtl::String& path, const IJsonObject& Value) {
  ParseString(path, false, true, this, kPutOptions, Value ? Value : Create(stNull));
}

// Without foPutValue there is no value to store; dataType is handed over instead.
IJsonObject TJsonObject::ForcePath(const rtl::String& path, TJsonType dataType) {
  return ParseString(path, false, true, this, {foCreatePath}, nullptr, dataType);
}

IJsonObject TJsonObject::Delete(const rtl::String& path) {
  return ParseString(path, false, true, this, {foDelete}, nullptr, stNull);
}

IJsonObject TJsonObject::call(const rtl::String& path, const IJsonObject& param) {
  return ParseString(path, false, true, this, {foCallMethod}, param, stNull);
}

// The text is read as JSON and the result becomes the parameter; it is not wrapped as a string
// value.
IJsonObject TJsonObject::call(const rtl::String& path, const rtl::String& param) {
  return call(path, JsonFromText(param));
}

// With braces as separators and "Hi {name}!", begin is 3 and end is 8, so the four characters from
// 4 are the path and the search goes on at 9. Inserted text is not searched again, since the scan
// runs over str, and a path that finds nothing inserts nothing.
rtl::String TJsonObject::Format(const rtl::String& str, rtl::Char BeginSep, rtl::Char EndSep) {
  rtl::String result;
  std::size_t from = 0;
  for (;;) {
    const std::size_t begin = str.find(BeginSep, from);
    if (begin == rtl::String::npos) {
      result.append(str, from);
      break;
    }
    result.append(str, from, begin - from);
    // Starting behind the opening separator lets both separators be the same character.
    const std::size_t end = str.find(EndSep, begin + 1);
    // An unclosed placeholder ends the text in front of it.
    if (end == rtl::String::npos) break;
    result += GetS(str.substr(begin + 1, end - begin - 1));
    from = end + 1;
  }
  return result;
}

}  // namespace json
