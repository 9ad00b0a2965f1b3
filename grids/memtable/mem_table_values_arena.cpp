#include "grids/memtable/mem_table_values_arena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VD_MT_ARENA_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VD_MT_ARENA_POISON 1
#endif

#ifdef VD_MT_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace vd {

namespace {

// The first region is small, so a table of a few records takes little; each next one is
// twice the last up to 32 KiB. The heap serves that from its free memory, and a region
// freed does not make it give its top back to the system, which at 64 KiB it does: a table
// filled again would fault every page in afresh.
constexpr std::size_t kFirstRegion = std::size_t{4} << 10;
constexpr std::size_t kLastRegion = std::size_t{32} << 10;
static_assert(TMTValuesArenaVd::kMaxRoom <= kFirstRegion, "any room fits in a fresh region");

// The sanitizer's heap sees rooms as parts of a region: the bytes of a room not handed out
// are marked unreadable, so a block used after it was freed is still caught, except for the
// link at its start that the free list keeps there.
void Hide(void* At, std::size_t Bytes) {
#ifdef VD_MT_ARENA_POISON
  ASAN_POISON_MEMORY_REGION(At, Bytes);
#else
  static_cast<void>(At);
  static_cast<void>(Bytes);
#endif
}

void Show(void* At, std::size_t Bytes) {
#ifdef VD_MT_ARENA_POISON
  ASAN_UNPOISON_MEMORY_REGION(At, Bytes);
#else
  static_cast<void>(At);
  static_cast<void>(Bytes);
#endif
}

}  // namespace

TMTValuesArenaVd::~TMTValuesArenaVd() { FreeRegions(); }

// The size of the I-th region taken since the arena was last empty.
std::size_t TMTValuesArenaVd::RegionBytes(std::size_t I) {
  return std::min(kFirstRegion << std::min<std::size_t>(I, 4), kLastRegion);
}

void TMTValuesArenaVd::FreeRegions() noexcept {
  for (std::size_t i = 0; i < FRegions.size(); ++i) {
    Show(FRegions[i], RegionBytes(i));
    std::free(FRegions[i]);
  }
  FRegions.clear();
  std::memset(FFree, 0, sizeof FFree);
  FFresh = FFreshEnd = nullptr;
}

void TMTValuesArenaVd::Push(void* At, std::size_t Class) noexcept {
  Show(At, sizeof(void*));
  std::memcpy(At, &FFree[Class], sizeof(void*));
  Hide(static_cast<std::uint8_t*>(At) + sizeof(void*), Class * kGranule - sizeof(void*));
  FFree[Class] = At;
}

void TMTValuesArenaVd::NewRegion() {
  const std::size_t size = RegionBytes(FRegions.size());
  FRegions.reserve(FRegions.size() + 1);
  void* region = std::malloc(size);
  if (region == nullptr) throw std::bad_alloc();
  Hide(region, size);
  if (const auto left = static_cast<std::size_t>(FFreshEnd - FFresh); left >= kMinRoom)
    Push(FFresh, left / kGranule);
  FRegions.push_back(region);
  FFresh = static_cast<std::uint8_t*>(region);
  FFreshEnd = FFresh + size;
}

void* TMTValuesArenaVd::Allocate(std::size_t Class) {
  const std::size_t bytes = Class * kGranule;
  void* room = FFree[Class];
  if (room != nullptr) {
    std::memcpy(&FFree[Class], room, sizeof(void*));
  } else {
    if (static_cast<std::size_t>(FFreshEnd - FFresh) < bytes) NewRegion();
    room = FFresh;
    FFresh += bytes;
  }
  Show(room, bytes);
  ++FLive;
  return room;
}

void TMTValuesArenaVd::Release(void* At, std::size_t Class) noexcept {
  if (At == nullptr) return;
  if (--FLive == 0) {
    FreeRegions();
    return;
  }
  Push(At, Class);
}

bool TMTValuesArenaVd::Resize(void* At, std::size_t Class, std::size_t NewClass) noexcept {
  auto* at = static_cast<std::uint8_t*>(At);
  if (at + Class * kGranule != FFresh || NewClass * kGranule > static_cast<std::size_t>(FFreshEnd - at)) return false;
  FFresh = at + NewClass * kGranule;
  if (NewClass > Class)
    Show(at + Class * kGranule, (NewClass - Class) * kGranule);
  else
    Hide(FFresh, (Class - NewClass) * kGranule);
  return true;
}

}  // namespace vd
