#pragma once
// JSON values. Every datum is a TJsonObject of one of nine kinds, reached through the
// counted pointer IJsonObject. A value owns its payload: a member table for objects, an
// element list for arrays, a text for strings.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "json/member_table.h"
#include "json/schema.h"
#include "json/value_fwd.h"
#include "json/writers.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/guid.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

namespace json {

// {4B86A9E3-E094-4E5A-954A-69048B7B6327}
inline constexpr rtl::TGUID IID_IJsonObject{
    0x4B86A9E3, 0xE094, 0x4E5A, {0x95, 0x4A, 0x69, 0x04, 0x8B, 0x7B, 0x63, 0x27}};

class TJsonEnumerator;

namespace detail {
class TJsonPool;
struct TPooledValues;
struct TValueWriter;
}  // namespace detail

class TJsonObject : public rtl::TInterfacedObject {
  RTL_CLASS(TJsonObject, rtl::TInterfacedObject)
 public:
  // The payload is the kind's empty value: an empty table, list or text, else zero. Values
  // are made with the Create functions below, which hand out the first reference.
  explicit TJsonObject(TJsonType jt);
  ~TJsonObject() override;

  static IJsonObject Create(TJsonType jt);
  static IJsonObject Create(bool b);
  static IJsonObject Create(int i) { return Create(static_cast<rtl::Int64>(i)); }
  static IJsonObject Create(rtl::Int64 i);
  static IJsonObject Create(double d);
  static IJsonObject CreateCurrency(rtl::Currency c);
  static IJsonObject Create(const rtl::String& s);
  static IJsonObject Create(rtl::String&& s);
  static IJsonObject Create(const rtl::Char* s) { return Create(rtl::String(s)); }
  static IJsonObject Create(std::nullptr_t) = delete;
  static IJsonObject Create(const TJsonMethod& m);

  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  // A second holder of a value inside a parsed document makes the document die value by
  // value instead of whole.
  rtl::Integer _AddRef() override;
  // A value that came from a parse goes back to its document's pool, not to the heap.
  rtl::Integer _Release() override;

  TJsonEnumerator GetEnumerator();
  TJsonType DataType() const { return FDataType; }
  TJsonType GetDataType() const { return FDataType; }
  bool Processing() const { return FProcessing; }
  void SetProcessing(bool value) { FProcessing = value; }
  bool GetProcessing() const { return FProcessing; }

  // Path access: a plain member name, or a path such as a.b[2].c. Getters answer nil,
  // false, 0 or the empty text when nothing is found; putters create what is missing.
  IJsonObject ForcePath(const rtl::String& path, TJsonType dataType = stObject);
  rtl::String Format(const rtl::String& str, rtl::Char BeginSep = u'%', rtl::Char EndSep = u'%');
  IJsonObject GetO(const rtl::String& path);
  void PutO(const rtl::String& path, const IJsonObject& Value);
  bool GetB(const rtl::String& path);
  void PutB(const rtl::String& path, bool Value);
  rtl::Int64 GetI(const rtl::String& path);
  void PutI(const rtl::String& path, rtl::Int64 Value);
  double GetD(const rtl::String& path);
  void PutC(const rtl::String& path, rtl::Currency Value);
  rtl::Currency GetC(const rtl::String& path);
  void PutD(const rtl::String& path, double Value);
  rtl::String GetS(const rtl::String& path);
  void PutS(const rtl::String& path, const rtl::String& Value);
  TJsonMethod GetM(const rtl::String& path);
  void PutM(const rtl::String& path, const TJsonMethod& Value);
  TJsonArray* GetA(const rtl::String& path);
  IJsonObject GetN(const rtl::String& path);
  void PutN(const rtl::String& path, const IJsonObject& Value);

  // Writes the value as JSON; level is the indent depth. A negative result is failure.
  virtual rtl::Integer WriteTo(TJsonWriter* writer, bool indent, bool escape, rtl::Integer level);
  // Escaped text goes out as 8-bit (pure ASCII), unescaped as UTF-16 after a byte order
  // mark. Answers the stream's size, or 0 (and an emptied stream) on failure.
  rtl::Integer SaveTo(rtl::TStream* stream, bool indent = false, bool escape = true);
  rtl::Integer SaveTo(const rtl::String& FileName, bool indent = false, bool escape = true);
  // Sends UTF-8 to a connected socket; answers the bytes sent, 0 on failure.
  rtl::Integer SaveTo(int socket, bool indent = false, bool escape = true);
  // The number of UTF-16 units AsJSon would give.
  rtl::Integer CalcSize(bool indent = false, bool escape = true);

  virtual bool AsBoolean();
  virtual rtl::Int64 AsInteger();
  virtual double AsDouble();
  virtual rtl::Currency AsCurrency();
  virtual rtl::String AsString();
  virtual TJsonArray* AsArray();
  virtual TJsonTableString* AsObject();
  virtual TJsonMethod AsMethod();
  rtl::String AsJSon(bool indent = false, bool escape = true);
  // AsJSon's text as UTF-8, encoded as it is written.
  std::string AsUtf8(bool indent = false, bool escape = true);

  virtual void Clear(bool all = false);
  virtual void Pack(bool all = false);

  IJsonObject call(const rtl::String& path, const IJsonObject& param = nullptr);
  IJsonObject call(const rtl::String& path, const rtl::String& param);
  IJsonObject Clone();
  IJsonObject Delete(const rtl::String& path);
  void Merge(const IJsonObject& obj, bool reference = false);
  void Merge(const rtl::String& str);
  TJsonCompareResult Compare(const IJsonObject& obj);
  TJsonCompareResult Compare(const rtl::String& str);

  // Checks this value against rules (and named rules in defs); true when nothing was
  // violated. The text form parses both first.
  bool Validate(const rtl::String& rules, const rtl::String& defs = u"", const TJsonOnValidateError& callback = nullptr,
                void* sender = nullptr);
  bool Validate(const IJsonObject& rules, const IJsonObject& defs, const TJsonOnValidateError& callback = nullptr,
                void* sender = nullptr);

  bool IsType(TJsonType AType) const { return FDataType == AType; }
  void* DataPtr() const;
  void SetDataPtr(void* value);

  // The parser. With `that` set the text is a path walked from that value.
  static IJsonObject ParseString(const rtl::String& s, bool strict, bool partial = true, TJsonObject* that = nullptr,
                                 TJsonFindOptions options = {}, const IJsonObject& put = nullptr,
                                 TJsonType dt = stNull);
  // ParseString of the decoded text, decoding as it goes instead of decoding the whole
  // text first.
  static IJsonObject ParseUtf8(std::string_view s, bool strict, bool partial = true);
  static IJsonObject ParseStream(rtl::TStream* stream, bool strict, bool partial = true, bool utf8 = true);
  static IJsonObject ParseFile(const rtl::String& FileName, bool strict, bool partial = true, bool utf8 = true);

 private:
  friend class TJsonArray;
  friend class TJsonTableString;
  friend struct detail::TPooledValues;
  friend struct detail::TValueWriter;

  TJsonObject(TJsonType jt, detail::TJsonPool* pool);
  // A number or truth value made in a parse's pool, its payload's bits given: nothing else
  // to build, so the parse makes it without a call.
  inline TJsonObject(detail::TJsonPool* pool, TJsonType jt, std::uint64_t bits);

  // Payload for the kinds that need no text. Owned pointers belong to the value.
  union TPayload {
    bool Bool;
    double Dbl;
    rtl::Int64 Curr;  // ten-thousandths
    rtl::Int64 Int;
    TJsonTableString* Obj;
    TJsonArray* Arr;
    TJsonMethod* Meth;
    // Apart from the value, so that the other kinds stay small.
    rtl::String* Str;
    // A parsed text in its document's pool: the length, then the units.
    const std::uint32_t* PoolText;
  };

  // The text of a string value, wherever it is kept.
  std::u16string_view TextView() const {
    if (FPoolText) return {reinterpret_cast<const rtl::Char*>(FO.PoolText + 1), *FO.PoolText};
    return *FO.Str;
  }
  // The text as a string of the value's own, which a change may write to.
  rtl::String& OwnText();

  // The pool the value, its table or list and their entries came from; nil for the heap.
  detail::TJsonPool* Pool() const;
  // Anything inside a parsed document reached from outside: it dies value by value.
  void Touch() const;

  // Four bytes beside the reference count and the payload make a value of four words.
  bool FProcessing = false;
  TJsonType FDataType : 8;
  // The text is PoolText, fixed for the document's life, not Str.
  bool FPoolText : 1 = false;
  // Made in a parse's pool, on one of its value pages.
  bool FPooled : 1 = false;
  // A data pointer was set: rare, so it is kept in a table aside.
  bool FHasDataPtr : 1 = false;
  TPayload FO;
};

using TJsonComparison = std::function<rtl::Integer(const IJsonObject& a, const IJsonObject& b)>;

// The elements of an array value. Slots beyond Length() are nil; the list holds one
// reference to each stored value.
class TJsonArray : public rtl::TObject {
  RTL_CLASS(TJsonArray, rtl::TObject)
 public:
  TJsonArray();
  ~TJsonArray() override;

  rtl::Integer Add(const IJsonObject& Data);
  rtl::Integer Add(IJsonObject&& Data);
  // A nil element (without this, nullptr would pick the text overload).
  rtl::Integer Add(std::nullptr_t) { return Add(IJsonObject()); }
  rtl::Integer Add(rtl::Int64 Data);
  rtl::Integer Add(int Data) { return Add(static_cast<rtl::Int64>(Data)); }
  rtl::Integer Add(const rtl::String& Data);
  rtl::Integer Add(const rtl::Char* Data) { return Add(rtl::String(Data)); }
  rtl::Integer Add(bool Data);
  rtl::Integer Add(double Data);
  rtl::Integer AddC(rtl::Currency Data);
  IJsonObject Delete(rtl::Integer index);
  void Insert(rtl::Integer index, const IJsonObject& value);
  void Clear(bool all = false);
  void Pack(bool all = false);
  void Sort(const TJsonComparison& Comparison);

  IJsonObject GetO(rtl::Integer index) const;
  void PutO(rtl::Integer index, const IJsonObject& Value);
  bool GetB(rtl::Integer index) const;
  void PutB(rtl::Integer index, bool Value);
  rtl::Int64 GetI(rtl::Integer index) const;
  void PutI(rtl::Integer index, rtl::Int64 Value);
  double GetD(rtl::Integer index) const;
  void PutD(rtl::Integer index, double Value);
  rtl::Currency GetC(rtl::Integer index) const;
  void PutC(rtl::Integer index, rtl::Currency Value);
  rtl::String GetS(rtl::Integer index) const;
  void PutS(rtl::Integer index, const rtl::String& Value);
  TJsonMethod GetM(rtl::Integer index) const;
  void PutM(rtl::Integer index, const TJsonMethod& Value);
  IJsonObject GetN(rtl::Integer index) const;
  void PutN(rtl::Integer index, const IJsonObject& Value);

  rtl::Integer Length() const { return FLength; }
  // The slot, without adding a reference; for walks that only look.
  TJsonObject* Item(rtl::Integer index) const { return FArray[index].get(); }

 private:
  friend struct detail::TPooledValues;
  // Room for a write at index: twice the old, or index + 1 when that is larger. Slots of
  // a parsed document's pool move to the heap on the first write, which may need more.
  void GrowFor(rtl::Integer index);
  void FreeSlots();
  // The elements of an empty list, whose references items hold, in room for exactly
  // count slots that the document's pool holds.
  void TakeItems(TJsonObject* const* items, rtl::Integer count, void* room);
  void QuickSort(rtl::Integer l, rtl::Integer r, const TJsonComparison& Comparison);

  IJsonObject* FArray;
  rtl::Integer FLength = 0;
  // The number of slots; negative for slots in a pool, which the list does not free.
  rtl::Integer FSize;
};

// A member scan: the application's way to walk an object's members in table order.
struct TJsonObjectIter {
  rtl::String key;
  IJsonObject val;
  rtl::Owned<TJsonAvlIterator> Ite;
};

bool MemberScanFirst(const IJsonObject& obj, TJsonObjectIter& iter);
bool MemberScanNext(TJsonObjectIter& iter);
void MemberScanClose(TJsonObjectIter& iter);

// A for-each cursor over an object's member values, an array's elements, or the value
// itself for other kinds.
class TJsonEnumerator {
 public:
  explicit TJsonEnumerator(IJsonObject obj);
  bool MoveNext();
  IJsonObject GetCurrent() const;
  IJsonObject Current() const { return GetCurrent(); }

 private:
  IJsonObject FObj;
  rtl::Owned<TJsonAvlIterator> FObjEnum;
  rtl::Integer FCount = -1;
};

// ParseString(text, strict = false, partial = true): the value, or nil.
IJsonObject JsonFromText(const rtl::String& text);
// JsonFromText of UTF-8 text, without a decoded copy of the whole of it.
IJsonObject JsonFromUtf8(std::string_view text);
// Empty and null give nil; raises for kinds JSON cannot hold.
IJsonObject JsonFromVariant(const rtl::Variant& v);
// A nil value counts as stNull.
bool ValueIsKind(const IJsonObject& value, TJsonType kind);
TJsonType ValueKindOf(const IJsonObject& value);

// How many values are alive in the process.
rtl::Integer JsonLiveCount();

}  // namespace json
