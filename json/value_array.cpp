/*
 * Holds the element list behind an array value: indexed reads and writes, insertion, removal,
 * packing and sorting over one block of counted pointers. The sign of FSize tells who owns that
 * block, positive for the heap and negative for a parse's pool, and a pool block is left behind at
 * the first PutO, Add or Insert that stores. Typed putters wrap their argument in a new value and
 * go through PutO, while typed getters look at the slot and convert without taking a reference.
 * Slots past FLength must stay nil, because a write beyond the end exposes the ones in between as
 * nil elements.
 */
#include <memory>
#include <new>
#include <utility>

#include "json/value.h"

namespace json {

namespace {
constexpr rtl::Integer kFirstSlots = 4;
}  // namespace

// Slots are made on the first write and grow from a few: most arrays of a parsed document
// are short or empty, and a block of 32 slots for each was most of a parse's memory.
TJsonArray::TJsonArray() : FArray(nullptr), FSize(0) {}

TJsonArray::~TJsonArray() { FreeSlots(); }

// Both branches release the references the slots hold; only a heap block is also given back, as
// pool memory belongs to the document.
void TJsonArray::FreeSlots() {
  if (FSize >= 0)
    delete[] FArray;
  else
    std::destroy_n(FArray, -FSize);
}

void TJsonArray::GrowFor(rtl::Integer index) {
  // With 4 slots, index 4 gives 8 and index 20 gives 21; a pool block of 3 (FSize -3) moves to 4
  // heap slots.
  const rtl::Integer had = FSize < 0 ? -FSize : FSize;
  rtl::Integer size = had < kFirstSlots ? kFirstSlots : had * 2;
  if (size < index + 1) size = index + 1;
  auto* slots = new IJsonObject[static_cast<std::size_t>(size)];
  for (rtl::Integer i = 0; i < FLength; ++i) slots[i] = std::move(FArray[i]);
  FreeSlots();
  FArray = slots;
  FSize = size;
}

// Expects a list with no block yet, since FArray is overwritten without being freed. Adopt takes
// over the reference each item already carries, so no count changes.
void TJsonArray::TakeItems(TJsonObject* const* items, rtl::Integer count, void* room) {
  if (count == 0) return;
  auto* slots = static_cast<IJsonObject*>(room);
  for (rtl::Integer i = 0; i < count; ++i) new (slots + i) IJsonObject(IJsonObject::Adopt(items[i]));
  FArray = slots;
  FLength = count;
  // Being negative, this makes every index test against FSize in the writers fail, which forces
  // the move to the heap.
  FSize = -count;
}

void TJsonArray::PutO(rtl::Integer index, const IJsonObject& Value) {
  if (index < 0) return;
  if (index >= FSize) GrowFor(index);
  FArray[index] = Value;
  // Writing index 5 of a list of length 2 makes the length 6, with elements 2 to 4 nil.
  if (index >= FLength) FLength = index + 1;
}

rtl::Integer TJsonArray::Add(const IJsonObject& Data) {
  const rtl::Integer index = FLength;
  PutO(index, Data);
  return index;
}

// Same as the copying Add, but the caller's reference moves into the slot.
rtl::Integer TJsonArray::Add(IJsonObject&& Data) {
  const rtl::Integer index = FLength;
  if (index >= FSize) GrowFor(index);
  FArray[index] = std::move(Data);
  FLength = index + 1;
  return index;
}

rtl::Integer TJsonArray::Add(rtl::Int64 Data) { return Add(TJsonObject::Create(Data)); }
rtl::Integer TJsonArray::Add(const rtl::String& Data) { return Add(TJsonObject::Create(Data)); }
rtl::Integer TJsonArray::Add(bool Data) { return Add(TJsonObject::Create(Data)); }
rtl::Integer TJsonArray::Add(double Data) { return Add(TJsonObject::Create(Data)); }
rtl::Integer TJsonArray::AddC(rtl::Currency Data) { return Add(TJsonObject::CreateCurrency(Data)); }

IJsonObject TJsonArray::Delete(rtl::Integer index) {
  if (index < 0 || index >= FLength) return nullptr;
  IJsonObject result = std::move(FArray[index]);
  for (rtl::Integer i = index; i < FLength - 1; ++i) FArray[i] = std::move(FArray[i + 1]);
  // Keeps the slot that falls off the end nil: deleting index 0 of a, b, c leaves b, c, nil with
  // length 2.
  FArray[FLength - 1] = nullptr;
  --FLength;
  return result;
}

void TJsonArray::Insert(rtl::Integer index, const IJsonObject& value) {
  if (index < 0) return;
  if (index >= FLength) {
    PutO(index, value);
    return;
  }
  if (FLength >= FSize) GrowFor(FLength);
  // Runs from the end down so that no element is overwritten before it has moved.
  for (rtl::Integer i = FLength; i > index; --i) FArray[i] = std::move(FArray[i - 1]);
  FArray[index] = value;
  ++FLength;
}

void TJsonArray::Clear(bool all) {
  for (rtl::Integer i = 0; i < FLength; ++i) {
    if (!FArray[i]) continue;
    // The slot gives up its reference before the value is cleared; the block itself stays for
    // reuse.
    IJsonObject v = std::move(FArray[i]);
    if (all) v->Clear(true);
  }
  FLength = 0;
}

// Closes the gaps left by nil elements, keeping the order: a, nil, b becomes a, b.
void TJsonArray::Pack(bool all) {
  rtl::Integer kept = 0;
  for (rtl::Integer i = 0; i < FLength; ++i) {
    if (!FArray[i]) continue;
    if (kept != i) FArray[kept] = std::move(FArray[i]);
    ++kept;
  }
  for (rtl::Integer i = kept; i < FLength; ++i) FArray[i] = nullptr;
  FLength = kept;
  if (all)
    for (rtl::Integer i = 0; i < FLength; ++i) FArray[i]->Pack(true);
}

// Comparison must be a consistent order, as the scans have no bounds check and rely on it to stop.
// Equal elements may change places.
void TJsonArray::QuickSort(rtl::Integer l, rtl::Integer r, const TJsonComparison& Comparison) {
  while (l < r) {
    rtl::Integer i = l;
    rtl::Integer j = r;
    // A counted copy, because the swaps may move another element into the pivot's slot.
    const IJsonObject pivot = FArray[l + (r - l) / 2];
    do {
      while (Comparison(FArray[i], pivot) < 0) ++i;
      while (Comparison(FArray[j], pivot) > 0) --j;
      if (i <= j) {
        if (i != j) FArray[i].swap(FArray[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) QuickSort(l, j, Comparison);
    // The right part is handled by the loop, so only the left one recurses.
    l = i;
  }
}

void TJsonArray::Sort(const TJsonComparison& Comparison) {
  if (FLength > 1) QuickSort(0, FLength - 1, Comparison);
}

IJsonObject TJsonArray::GetO(rtl::Integer index) const {
  return index >= 0 && index < FLength ? FArray[index] : nullptr;
}

bool TJsonArray::GetB(rtl::Integer index) const {
  TJsonObject* v = index >= 0 && index < FLength ? FArray[index].get() : nullptr;
  return v != nullptr && v->AsBoolean();
}

rtl::Int64 TJsonArray::GetI(rtl::Integer index) const {
  TJsonObject* v = index >= 0 && index < FLength ? FArray[index].get() : nullptr;
  return v == nullptr ? 0 : v->AsInteger();
}

double TJsonArray::GetD(rtl::Integer index) const {
  TJsonObject* v = index >= 0 && index < FLength ? FArray[index].get() : nullptr;
  return v == nullptr ? 0 : v->AsDouble();
}

rtl::Currency TJsonArray::GetC(rtl::Integer index) const {
  TJsonObject* v = index >= 0 && index < FLength ? FArray[index].get() : nullptr;
  return v == nullptr ? rtl::Currency() : v->AsCurrency();
}

rtl::String TJsonArray::GetS(rtl::Integer index) const {
  TJsonObject* v = index >= 0 && index < FLength ? FArray[index].get() : nullptr;
  return v == nullptr ? rtl::String() : v->AsString();
}

TJsonMethod TJsonArray::GetM(rtl::Integer index) const {
  TJsonObject* v = index >= 0 && index < FLength ? FArray[index].get() : nullptr;
  return v == nullptr ? TJsonMethod() : v->AsMethod();
}

// The stNull value made for a nil or missing element is not stored in the list.
IJsonObject TJsonArray::GetN(rtl::Integer index) const {
  IJsonObject v = GetO(index);
  return v ? v : TJsonObject::Create(stNull);
}

void TJsonArray::PutB(rtl::Integer index, bool Value) { PutO(index, TJsonObject::Create(Value)); }
void TJsonArray::PutI(rtl::Integer index, rtl::Int64 Value) { PutO(index, TJsonObject::Create(Value)); }
void TJsonArray::PutD(rtl::Integer index, double Value) { PutO(index, TJsonObject::Create(Value)); }
void TJsonArray::PutC(rtl::Integer index, rtl::Currency Value) { PutO(index, TJsonObject::CreateCurrency(Value)); }
void TJsonArray::PutS(rtl::Integer index, const rtl::String& Value) { PutO(index, TJsonObject::Create(Value)); }
void TJsonArray::PutM(rtl::Integer index, const TJsonMethod& Value) { PutO(index, TJsonObject::Create(Value)); }

void TJsonArray::PutN(rtl::Integer index, const IJsonObject& Value) {
  PutO(index, Value ? Value : TJsonObject::Create(stNull));
}

}  // namespace json
