/*
 * Implements a reference-counted JSON value: a kind tag beside shared storage whose meaning
 * depends on the kind, made on the heap or inside the pool of a parsed document. Conversions
 * switch on the tag and fall back to a default where nothing fits. A document can be freed in one
 * piece only while nobody has reached inside it, so operations that hand out or change inner parts
 * call Touch first. Releasing the last reference tears the value down and reports it to its pool
 * or to the live count. Member scans and the enumerator walk objects and arrays on top of this.
 */
#include "json/value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "json/pool.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace json {

namespace {

// Values made on the heap; those of parsed documents are counted by their pools.
std::atomic<rtl::Integer> g_live_count{0};

// The pool whose values are being torn down on this thread, and how many of them have
// died inside the first one: their pool learns of them in one step.
thread_local detail::TJsonPool* t_dying_pool = nullptr;
thread_local std::int64_t t_dying_count = 0;

// Doubles reach 64-bit integers only through here: NaN gives 0, values beyond the range
// the nearest end of it, so no conversion is undefined.
rtl::Int64 RoundToInt64(double x) {
  if (std::isnan(x)) return 0;
  // As a double, 9223372036854775807.0 is 2^63, so >= also catches the first value that does not
  // fit. nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
  // gives 4.
  if (x >= 9223372036854775807.0) return std::numeric_limits<rtl::Int64>::max();
  if (x <= -9223372036854775808.0) return std::numeric_limits<rtl::Int64>::min();
  return static_cast<rtl::Int64>(std::nearbyint(x));
}

std::mutex g_data_lock;
// Keyed by address, with an entry for each value whose FHasDataPtr is set. The destructor must
// remove it, or it would stay behind for memory that may be reused.
std::unordered_map<const TJsonObject*, void*> g_data_ptrs;

void ForgetDataPtr(const TJsonObject* v) {
  const std::lock_guard<std::mutex> lock(g_data_lock);
  g_data_ptrs.erase(v);
}

// The text of a pooled string value made empty.
constexpr std::uint32_t kNoPoolText[2] = {0, 0};

const rtl::TFormatSettings& DotSettings() {
  static const rtl::TFormatSettings settings{};
  return settings;
}

bool TextToDouble(const rtl::String& s, double& value) {
  return rtl::TryStrToFloat(s, value, DotSettings()) && std::isfinite(value);
}

}  // namespace

rtl::Integer JsonLiveCount() {
  return g_live_count.load(std::memory_order_relaxed) + static_cast<rtl::Integer>(detail::TJsonPool::LiveValues());
}

// ---- construction --------------------------------------------------------------------

TJsonObject::TJsonObject(TJsonType jt) : TJsonObject(jt, nullptr) {}

TJsonObject::TJsonObject(TJsonType jt, detail::TJsonPool* pool) : FDataType(jt), FPooled(pool != nullptr) {
  // Zeroes the shared storage, so boolean, integer, double and currency values start as false or 0
  // and need no case below.
  FO.Int = 0;
  if (pool == nullptr) g_live_count.fetch_add(1, std::memory_order_relaxed);
  switch (jt) {
    case stObject:
      FO.Obj = pool != nullptr ? pool->Make<TJsonTableString>() : rtl::Create<TJsonTableString>();
      break;
    case stArray:
      FO.Arr = pool != nullptr ? pool->Make<TJsonArray>() : rtl::Create<TJsonArray>();
      break;
    case stMethod:
      FO.Meth = new TJsonMethod();
      break;
    case stString:
      if (pool != nullptr) {
        FO.PoolText = kNoPoolText;
        FPoolText = true;
      } else {
        FO.Str = new rtl::String();
      }
      break;
    default:
      break;
  }
}

TJsonObject::~TJsonObject() {
  switch (FDataType) {
    case stObject:
      // Pooled parts only have their destructor run, because their storage belongs to the pool;
      // heap parts are freed outright.
      if (FPooled) {
        FO.Obj->Destroy();
        FO.Obj->~TJsonTableString();
      } else {
        rtl::Free(FO.Obj);
      }
      break;
    case stArray:
      if (FPooled)
        FO.Arr->~TJsonArray();
      else
        rtl::Free(FO.Arr);
      break;
    case stMethod:
      delete FO.Meth;
      break;
    case stString:
      // Text still in the pool is not owned here. Once OwnText has made a copy, the string is
      // deleted, whether the value is pooled or not.
      if (!FPoolText) delete FO.Str;
      break;
    default:
      break;
  }
  if (FHasDataPtr) ForgetDataPtr(this);
  if (!FPooled) g_live_count.fetch_sub(1, std::memory_order_relaxed);
}

rtl::Integer TJsonObject::_AddRef() {
  // A second holder of a value inside a document can outlive its root.
  if (FPooled) {
    detail::TJsonPool* pool = Pool();
    if (!pool->IsRoot(this)) pool->Touch();
  }
  return TInterfacedObject::_AddRef();
}

rtl::Integer TJsonObject::_Release() {
  // The last holder needs no locked step: nobody else holds a reference to add one from.
  rtl::Integer count = 0;
  if (FRefCount.load(std::memory_order_acquire) == 1)
    FRefCount.store(0, std::memory_order_relaxed);
  else
    count = FRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (count != 0) return count;
  if (!FPooled) {
    rtl::Free(this);
    return 0;
  }
  detail::TJsonPool* pool = Pool();
  // On success the document is gone and this value with it, so no member may be used afterwards.
  if (pool->FreeWhole(this)) return 0;
  // The first value to die on this thread opens the count, and values of the same pool released by
  // its destructor only add to it. A root with three such children reports 4 in one Release. A
  // value from another pool reports its own single death right away.
  const bool first = t_dying_pool == nullptr;
  if (first) t_dying_pool = pool;
  BeforeDestruction();
  Destroy();
  this->~TJsonObject();
  if (first) {
    // pool was fetched before the destructor ran, because this value no longer exists here. The
    // thread's marks are reset before Release, so the next teardown starts from zero.
    const std::int64_t died = t_dying_count + 1;
    t_dying_pool = nullptr;
    t_dying_count = 0;
    pool->Release(died);
  } else if (t_dying_pool == pool) {
    ++t_dying_count;
  } else {
    pool->Release(1);
  }
  return 0;
}

IJsonObject TJsonObject::Create(TJsonType jt) { return IJsonObject(rtl::Create<TJsonObject>(jt)); }

IJsonObject TJsonObject::Create(bool b) {
  auto* o = rtl::Create<TJsonObject>(stBoolean);
  o->FO.Bool = b;
  return IJsonObject(o);
}

IJsonObject TJsonObject::Create(rtl::Int64 i) {
  auto* o = rtl::Create<TJsonObject>(stInt);
  o->FO.Int = i;
  return IJsonObject(o);
}

IJsonObject TJsonObject::Create(double d) {
  auto* o = rtl::Create<TJsonObject>(stDouble);
  o->FO.Dbl = d;
  return IJsonObject(o);
}

IJsonObject TJsonObject::CreateCurrency(rtl::Currency c) {
  auto* o = rtl::Create<TJsonObject>(stCurrency);
  o->FO.Curr = c.Raw();
  return IJsonObject(o);
}

IJsonObject TJsonObject::Create(const rtl::String& s) {
  auto* o = rtl::Create<TJsonObject>(stString);
  *o->FO.Str = s;
  return IJsonObject(o);
}

IJsonObject TJsonObject::Create(rtl::String&& s) {
  auto* o = rtl::Create<TJsonObject>(stString);
  *o->FO.Str = std::move(s);
  return IJsonObject(o);
}

IJsonObject TJsonObject::Create(const TJsonMethod& m) {
  auto* o = rtl::Create<TJsonObject>(stMethod);
  *o->FO.Meth = m;
  return IJsonObject(o);
}

void TJsonObject::Touch() const {
  if (FPooled) Pool()->Touch();
}

// A value's data pointer lives in a table aside, found by the value's address.
void* TJsonObject::DataPtr() const {
  // The flag spares values without a pointer the lock and the lookup; at() relies on the entry
  // being there whenever the flag is set.
  if (!FHasDataPtr) return nullptr;
  const std::lock_guard<std::mutex> lock(g_data_lock);
  return g_data_ptrs.at(this);
}

void TJsonObject::SetDataPtr(void* value) {
  // A document freed whole would not forget the pointer.
  Touch();
  const std::lock_guard<std::mutex> lock(g_data_lock);
  if (value == nullptr) {
    if (FHasDataPtr) g_data_ptrs.erase(this);
    FHasDataPtr = false;
  } else {
    g_data_ptrs[this] = value;
    FHasDataPtr = true;
  }
}

// Gives the text as a String that can be changed, moving pool text to the heap on first use. The
// copy is made before FPoolText drops, since that flag tells the destructor who owns the text.
// Touch is needed because a document freed whole would not delete the copy.
rtl::String& TJsonObject::OwnText() {
  if (FPoolText) {
    Touch();
    FO.Str = new rtl::String(TextView());
    FPoolText = false;
  }
  return *FO.Str;
}

rtl::HRESULT TJsonObject::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IJsonObject) {
    _AddRef();
    *Obj = this;
    return rtl::S_OK;
  }
  return TInterfacedObject::QueryInterface(IID, Obj);
}

// ---- conversions ---------------------------------------------------------------------

bool TJsonObject::AsBoolean() {
  switch (FDataType) {
    case stNull:
      return false;
    case stBoolean:
      return FO.Bool;
    case stDouble:
      return FO.Dbl != 0;
    // The raw currency amount shares storage with Int, so 0.0001, stored as 1, is true.
    case stCurrency:
    case stInt:
      return FO.Int != 0;
    case stString:
      // Text is true unless empty, so "false" and "0" count as true.
      return !TextView().empty();
    default:
      return true;
  }
}

rtl::Int64 TJsonObject::AsInteger() {
  switch (FDataType) {
    case stBoolean:
      return FO.Bool ? 1 : 0;
    case stDouble:
      return RoundToInt64(FO.Dbl);
    case stCurrency:
      return rtl::Currency::FromRaw(FO.Curr).RoundToUnits();
    case stInt:
      return FO.Int;
    case stString: {
      rtl::Int64 v = 0;
      // Even this reading goes through OwnText, so the first call copies pool text to the heap and
      // touches the document. Text that does not parse gives 0.
      return rtl::TryStrToInt64(OwnText(), v) ? v : 0;
    }
    default:
      return 0;
  }
}

double TJsonObject::AsDouble() {
  switch (FDataType) {
    case stBoolean:
      return FO.Bool ? 1 : 0;
    case stDouble:
      return FO.Dbl;
    case stCurrency:
      return rtl::Currency::FromRaw(FO.Curr).ToDouble();
    case stInt:
      // Beyond 2^53 in size, neighbouring integers can fall on the same double.
      return static_cast<double>(FO.Int);
    case stString: {
      double v = 0;
      return TextToDouble(OwnText(), v) ? v : 0;
    }
    default:
      return 0;
  }
}

rtl::Currency TJsonObject::AsCurrency() {
  switch (FDataType) {
    case stBoolean:
      return rtl::Currency::FromRaw(FO.Bool ? 10000 : 0);
    case stDouble:
      // Currency counts ten-thousandths: 12.34567 scales to 123456.7 and rounds to raw 123457,
      // thus 12.3457.
      return rtl::Currency::FromRaw(RoundToInt64(FO.Dbl * 10000));
    case stCurrency:
      return rtl::Currency::FromRaw(FO.Curr);
    case stInt: {
      rtl::Int64 raw = 0;
      // Whole amounts beyond 922337203685477 in size overflow when scaled and end at the limit of
      // the same sign.
      if (__builtin_mul_overflow(FO.Int, rtl::Int64{10000}, &raw))
        raw = FO.Int < 0 ? std::numeric_limits<rtl::Int64>::min() : std::numeric_limits<rtl::Int64>::max();
      return rtl::Currency::FromRaw(raw);
    }
    case stString: {
      // Read exactly when the amount fits; a larger number still gives its nearest end.
      rtl::Currency c;
      const rtl::String& text = OwnText();
      if (rtl::TryStrToCurr(text, c, DotSettings())) return c;
      double v = 0;
      return rtl::Currency::FromRaw(TextToDouble(text, v) ? RoundToInt64(v * 10000) : 0);
    }
    default:
      return rtl::Currency();
  }
}

rtl::String TJsonObject::AsString() {
  switch (FDataType) {
    case stNull:
      // Null gives empty text rather than the word null; kinds other than null and string give
      // their JSON text.
      return rtl::String();
    case stString:
      return rtl::String(TextView());
    default:
      return AsJSon(false, false);
  }
}

// The list or table handed out reaches the values inside a document: it is no longer
// freed whole.
TJsonArray* TJsonObject::AsArray() {
  if (FDataType != stArray) return nullptr;
  Touch();
  return FO.Arr;
}

TJsonTableString* TJsonObject::AsObject() {
  if (FDataType != stObject) return nullptr;
  Touch();
  FO.Obj->Unpack();
  return FO.Obj;
}

TJsonMethod TJsonObject::AsMethod() { return FDataType == stMethod ? *FO.Meth : TJsonMethod(); }

// ---- clear and pack ------------------------------------------------------------------

void TJsonObject::Clear(bool all) {
  Touch();
  // A value that contains itself would recurse without end; the flag makes the inner call return
  // at once. Done resets it on every way out, exceptions included.
  if (FProcessing) return;
  FProcessing = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FProcessing};
  switch (FDataType) {
    case stBoolean:
      FO.Bool = false;
      break;
    case stDouble:
      FO.Dbl = 0;
      break;
    case stCurrency:
    case stInt:
      FO.Int = 0;
      break;
    case stString:
      OwnText().clear();
      break;
    case stMethod:
      *FO.Meth = nullptr;
      break;
    case stObject:
      FO.Obj->Unpack();
      FO.Obj->Clear(all);
      break;
    case stArray:
      FO.Arr->Clear(all);
      break;
    default:
      break;
  }
}

void TJsonObject::Pack(bool all) {
  Touch();
  if (FProcessing) return;
  FProcessing = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FProcessing};
  // Kinds without parts are left as they are. For an object, AsObject also unpacks the table
  // before Pack works on its members.
  if (FDataType == stObject)
    AsObject()->Pack(all);
  else if (FDataType == stArray)
    FO.Arr->Pack(all);
}

// ---- kinds ---------------------------------------------------------------------------

bool ValueIsKind(const IJsonObject& value, TJsonType kind) { return ValueKindOf(value) == kind; }

TJsonType ValueKindOf(const IJsonObject& value) { return value ? value->DataType() : stNull; }

// ---- member scan and enumerator ------------------------------------------------------

bool MemberScanFirst(const IJsonObject& obj, TJsonObjectIter& iter) {
  // The order of use is First, Next until it returns false, then Close. When an object has no
  // members Ite is left empty, so a Next that follows simply returns false.
  if (!obj || !obj->IsType(stObject)) return false;
  iter.Ite = obj->AsObject()->GetEnumerator();
  iter.Ite->First();
  if (TJsonAvlEntry* e = iter.Ite->GetIter()) {
    iter.key = e->Name();
    iter.val = e->Value();
    return true;
  }
  iter.Ite.reset();
  return false;
}

bool MemberScanNext(TJsonObjectIter& iter) {
  if (!iter.Ite) return false;
  iter.Ite->Next();
  if (TJsonAvlEntry* e = iter.Ite->GetIter()) {
    iter.key = e->Name();
    iter.val = e->Value();
    return true;
  }
  // At the end, key and val keep the last member until MemberScanClose drops the value.
  return false;
}

void MemberScanClose(TJsonObjectIter& iter) {
  iter.Ite.reset();
  iter.val = nullptr;
}

// The enumerator holds its own reference, so the value lives through the loop even when the caller
// keeps no other.
TJsonEnumerator TJsonObject::GetEnumerator() { return TJsonEnumerator(IJsonObject(this)); }

TJsonEnumerator::TJsonEnumerator(IJsonObject obj) : FObj(std::move(obj)) {
  if (FObj && FObj->IsType(stObject)) FObjEnum = FObj->AsObject()->GetEnumerator();
}

bool TJsonEnumerator::MoveNext() {
  if (!FObj) return false;
  switch (FObj->DataType()) {
    case stObject:
      return FObjEnum->MoveNext();
    case stArray:
      // The index moves before the test, and the length is read afresh each time, so elements
      // appended during the loop are visited too.
      ++FCount;
      return FCount < FObj->AsArray()->Length();
    default:
      return false;
  }
}

IJsonObject TJsonEnumerator::GetCurrent() const {
  if (!FObj) return nullptr;
  switch (FObj->DataType()) {
    case stObject: {
      TJsonAvlEntry* e = FObjEnum->GetIter();
      return e == nullptr ? nullptr : e->Value();
    }
    case stArray:
      return FObj->AsArray()->GetO(FCount);
    // A scalar answers with itself, although MoveNext is false for it from the start.
    default:
      return FObj;
  }
}

}  // namespace json
