#include "json/pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "json/member_table.h"
#include "platform/rtl/strings.h"

namespace json::detail {

namespace {

// A small answer needs little, a large document grows its blocks up to this size, so no
// block is a large share of what the document holds.
constexpr std::size_t kPoolFirstBlock = 8192;
constexpr std::size_t kPoolLargestBlock = std::size_t{1} << 20;

// A document that will need a huge page or more gets its room in whole huge pages, sized
// from its text: a fresh process (or one whose heap the system has taken back) pays a
// page fault for every page it touches first, one per 4 KB in small pages and one per
// 2 MB in huge ones, and where the fault traps to a hypervisor that is most of the first
// parse. A text's guess is rounded up to whole huge pages and held to the size kept for
// reuse; the room a document does not reach is never touched.
constexpr std::size_t kSmallPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeHint = kHugePage / 2;

// The member hash's low bits follow the names' last characters only; a multiply spreads
// every bit of it over the slot number.
std::size_t NameSlot(rtl::Cardinal hash) { return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32); }

// Large blocks freed by one document and kept for the next: a program that parses large
// documents one after another would otherwise give the memory back to the system and
// fault every page of it in again for each document. A block beyond the largest size
// holds one long list's slots.
constexpr int kSpareBlocks = 16;
constexpr std::size_t kLargestSpare = std::size_t{16} << 20;
// What the spare blocks may hold together.
constexpr std::size_t kSpareBytes = std::size_t{32} << 20;

std::mutex g_pools_lock;
TJsonPool* g_pools = nullptr;
void* g_spare[kSpareBlocks];
std::size_t g_spare_size[kSpareBlocks];
int g_spare_count = 0;
std::size_t g_spare_bytes = 0;

void* TakeSpareBlock(std::size_t size) {
  const std::lock_guard<std::mutex> lock(g_pools_lock);
  for (int i = g_spare_count - 1; i >= 0; --i) {
    if (g_spare_size[i] != size) continue;
    void* block = g_spare[i];
    --g_spare_count;
    g_spare_bytes -= size;
    g_spare[i] = g_spare[g_spare_count];
    g_spare_size[i] = g_spare_size[g_spare_count];
    return block;
  }
  return nullptr;
}

bool KeepSpareBlock(void* block, std::size_t size) {
  if (size < kPoolLargestBlock || size > kLargestSpare) return false;
  const std::lock_guard<std::mutex> lock(g_pools_lock);
  if (g_spare_count == kSpareBlocks || g_spare_bytes + size > kSpareBytes) return false;
  g_spare[g_spare_count] = block;
  g_spare_size[g_spare_count] = size;
  ++g_spare_count;
  g_spare_bytes += size;
  return true;
}

// A block of size bytes, at least page-aligned; a size of whole huge pages is aligned to
// them and asks the system to back it with them (a hint it may not take).
void* AllocateBlock(std::size_t size) {
  if (size % kHugePage != 0) return std::aligned_alloc(kSmallPage, size);
  void* raw = std::aligned_alloc(kHugePage, size);
#if defined(MADV_HUGEPAGE)
  if (raw != nullptr) ::madvise(raw, size, MADV_HUGEPAGE);
#endif
  return raw;
}

}  // namespace

TJsonPool* TJsonPool::New(std::size_t size_hint) {
  std::size_t first = kPoolFirstBlock;
  if (size_hint >= kHugeHint)
    first = std::min((size_hint + kHugePage - 1) & ~(kHugePage - 1), kLargestSpare);
  else
    while (first < size_hint && first < kPoolLargestBlock) first *= 2;
  auto* pool = new TJsonPool(first);
  const std::lock_guard<std::mutex> lock(g_pools_lock);
  pool->FNextPool = g_pools;
  if (g_pools != nullptr) g_pools->FPrior = pool;
  g_pools = pool;
  return pool;
}

void TJsonPool::FreeSpareBlocks() {
  const std::lock_guard<std::mutex> lock(g_pools_lock);
  while (g_spare_count > 0) std::free(g_spare[--g_spare_count]);
  g_spare_bytes = 0;
}

std::int64_t TJsonPool::LiveValues() {
  const std::lock_guard<std::mutex> lock(g_pools_lock);
  std::int64_t live = 0;
  for (const TJsonPool* p = g_pools; p != nullptr; p = p->FNextPool) {
    const std::int64_t count = p->FCount.load(std::memory_order_relaxed);
    live += p->FBuilding.load(std::memory_order_relaxed) ? p->FMade.load(std::memory_order_relaxed) - (kHold - count)
                                                          : count;
  }
  return live;
}

void TJsonPool::NewBlock(std::size_t size) {
  // Blocks start and end on page boundaries, so that value pages can be cut from their end.
  const std::size_t header = (sizeof(TBlock) + kAlign - 1) & ~(kAlign - 1);
  std::size_t block = FBlockSize;
  while (block < header + size) block *= 2;
  void* raw = block >= kPoolLargestBlock ? TakeSpareBlock(block) : nullptr;
  if (raw == nullptr) raw = AllocateBlock(block);
  if (raw == nullptr) throw std::bad_alloc();
  auto* b = static_cast<TBlock*>(raw);
  b->Next = FBlocks;
  b->Size = block;
  FBlocks = b;
  FNext = static_cast<char*>(raw) + header;
  FFree = block - header;
  if (FBlockSize < kPoolLargestBlock) FBlockSize *= 2;
}

void TJsonPool::NewValuePage() {
  if (FFree < kPage) NewBlock(kPage);
  // The free room ends on a page boundary: the block's end, or the last page cut.
  char* page = FNext + FFree - kPage;
  FFree -= kPage;
  *reinterpret_cast<TJsonPool**>(page) = this;
  FValueNext = page + kPageHeader;
  FValueEnd = page + kPageHeader + (kPage - kPageHeader) / sizeof(TJsonObject) * sizeof(TJsonObject);
}

TJsonPool::TName TJsonPool::Intern(std::u16string_view name) {
  const rtl::Cardinal hash = TJsonAvlEntry::Hash(name.data(), name.size());
  if (2 * (FNameCount + 1) > FNames.size()) GrowNames();
  const std::size_t mask = FNames.size() - 1;
  for (std::size_t i = NameSlot(hash) & mask;; i = (i + 1) & mask) {
    TName& slot = FNames[i];
    if (slot.Text == nullptr) {
      auto* record = static_cast<TJsonPackedName*>(
          Allocate(sizeof(TJsonPackedName) + (name.size() + 1) * sizeof(rtl::Char)));
      record->Hash = hash;
      record->Length = static_cast<std::uint32_t>(name.size());
      auto* text = const_cast<rtl::Char*>(record->Text());
      std::memcpy(text, name.data(), name.size() * sizeof(rtl::Char));
      text[name.size()] = 0;
      slot = TName{text, static_cast<std::uint32_t>(name.size()), hash, record};
      ++FNameCount;
      return slot;
    }
    if (slot.Hash == hash && std::u16string_view(slot.Text, slot.Length) == name) return slot;
  }
}

void TJsonPool::GrowNames() {
  std::vector<TName> old(FNames.empty() ? 64 : 2 * FNames.size(), TName{nullptr, 0, 0, nullptr});
  old.swap(FNames);
  const std::size_t mask = FNames.size() - 1;
  for (const TName& n : old) {
    if (n.Text == nullptr) continue;
    std::size_t i = NameSlot(n.Hash) & mask;
    while (FNames[i].Text != nullptr) i = (i + 1) & mask;
    FNames[i] = n;
  }
}

void TJsonPool::Dispose() {
  {
    const std::lock_guard<std::mutex> lock(g_pools_lock);
    (FPrior != nullptr ? FPrior->FNextPool : g_pools) = FNextPool;
    if (FNextPool != nullptr) FNextPool->FPrior = FPrior;
  }
  for (TBlock* b = FBlocks; b != nullptr;) {
    TBlock* next = b->Next;
    if (!KeepSpareBlock(b, b->Size)) std::free(b);
    b = next;
  }
  delete this;
}

// A value made here starts with the one reference the caller adopts; it skips the
// construction protocol of rtl::Create, which would take the count to 0 and back.
IJsonObject TPooledValues::Make(TJsonPool* pool, TJsonType jt) {
  if (pool == nullptr) return TJsonObject::Create(jt);
  auto* v = new (pool->AllocateValue()) TJsonObject(jt, pool);
  pool->Made();
  return IJsonObject::Adopt(v);
}

// A value of the kind with its payload set; made as Create would make it without a pool.
template <class Fill>
IJsonObject TPooledValues::Filled(TJsonPool* pool, TJsonType jt, Fill fill) {
  IJsonObject v = Make(pool, jt);
  fill(v->FO);
  return v;
}

IJsonObject TPooledValues::Make(TJsonPool* pool, bool b) {
  return Filled(pool, stBoolean, [b](auto& o) { o.Bool = b; });
}

IJsonObject TPooledValues::Make(TJsonPool* pool, rtl::Int64 i) {
  return Filled(pool, stInt, [i](auto& o) { o.Int = i; });
}

IJsonObject TPooledValues::Make(TJsonPool* pool, double d) {
  return Filled(pool, stDouble, [d](auto& o) { o.Dbl = d; });
}

IJsonObject TPooledValues::Make(TJsonPool* pool, rtl::Currency c) {
  return Filled(pool, stCurrency, [c](auto& o) { o.Curr = c.Raw(); });
}

IJsonObject TPooledValues::Make(TJsonPool* pool, rtl::String&& s) {
  if (pool == nullptr) return TJsonObject::Create(std::move(s));
  IJsonObject v = Make(pool, stString);
  v->OwnText() = std::move(s);
  return v;
}

IJsonObject TPooledValues::MakeText(TJsonPool* pool, const std::uint32_t* text) {
  IJsonObject v = Make(pool, stString);
  v->FO.PoolText = text;
  return v;
}

void TPooledValues::PutMember(TJsonPool* pool, TJsonTableString* table, std::u16string_view name,
                              IJsonObject&& value) {
  if (pool == nullptr) {
    table->PutO(rtl::String(name), std::move(value));
    return;
  }
  PutMember(pool, table, pool->Intern(name), std::move(value));
}

void TPooledValues::PutMember(TJsonPool* pool, TJsonTableString* table, const TJsonPool::TName& name,
                              IJsonObject&& value) {
  auto* entry = new (pool->Allocate(sizeof(TJsonAvlEntry)))
      TJsonAvlEntry(name.Text, name.Length, name.Hash, static_cast<void*>(value.Detach()));
  table->Insert(entry);
}

namespace {

// Member order: descending hash, then the names' ordinal order; the same name by place.
int MemberOrder(const TPooledValues::TWaitingMember& a, const TPooledValues::TWaitingMember& b) {
  if (a.Hash != b.Hash) return a.Hash > b.Hash ? -1 : 1;
  if (a.Name == b.Name) return 0;
  return static_cast<int>(rtl::StrComp(a.Name->Text(), b.Name->Text()));
}

}  // namespace

void TPooledValues::SetMembers(TJsonPool* pool, TJsonTableString* table, TWaitingMember* members,
                               rtl::Integer count) {
  if (count == 0) return;
  const auto before = [](const TWaitingMember& a, const TWaitingMember& b) {
    const int c = MemberOrder(a, b);
    return c != 0 ? c < 0 : a.Place < b.Place;
  };
  // Objects are mostly small: an insertion sort is quickest for them.
  if (count <= 16) {
    for (rtl::Integer i = 1; i < count; ++i) {
      const TWaitingMember m = members[i];
      rtl::Integer j = i;
      for (; j > 0 && before(m, members[j - 1]); --j) members[j] = members[j - 1];
      members[j] = m;
    }
  } else {
    std::sort(members, members + count, before);
  }
  auto* run = static_cast<TJsonPackedMember*>(pool->Allocate(static_cast<std::size_t>(count) * sizeof(TJsonPackedMember)));
  rtl::Integer n = 0;
  for (rtl::Integer i = 0; i < count; ++i) {
    // The same member as the tree finds it: the hash and the names' ordinal order agree.
    if (n > 0 && MemberOrder(members[i - 1], members[i]) == 0) {
      IJsonObject::Adopt(static_cast<TJsonObject*>(run[n - 1].Value));
      run[n - 1].Value = members[i].Value;
      continue;
    }
    run[n++] = TJsonPackedMember{members[i].Name, members[i].Value};
  }
  table->FCount = n;
  table->FPacked.store(run, std::memory_order_release);
}

}  // namespace json::detail
