// Value blocks carved from a layout's arena: rooms in eight-byte steps that are their own,
// freed rooms taken again first, the regions given back with the last room; and the blocks
// that live there, which move to the heap while they hold more than a room and back at Fit.

#include "grids/memtable/mem_table_values_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grids/memtable/mem_table_values.h"

using namespace vd;

namespace {

TEST(MemTableValuesArenaTest, RoomClassesStepByTwoBytesUpToTheLargestRoom) {
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 4}, {1, 4}, {8, 4}, {9, 5}, {10, 5}, {141, 71}, {TMTValuesArenaVd::kMaxRoom, TMTValuesArenaVd::kMaxClass},
      {TMTValuesArenaVd::kMaxRoom + 1, 0}};
  for (const auto& [bytes, roomClass] : cases) EXPECT_EQ(TMTValuesArenaVd::ClassOf(bytes), roomClass) << bytes;
}

TEST(MemTableValuesArenaTest, RoomsAreTheirOwnAndComeBackWithTheLastOne) {
  TMTValuesArenaVd arena;
  struct TRoom {
    std::uint8_t* At;
    std::size_t Class;
  };
  std::vector<TRoom> rooms;
  std::set<std::uintptr_t> seen;
  for (std::size_t i = 0; i < 3000; ++i) {
    const std::size_t roomClass =
        TMTValuesArenaVd::kMinClass + (i * 7) % (TMTValuesArenaVd::kMaxClass - TMTValuesArenaVd::kMinClass + 1);
    auto* at = static_cast<std::uint8_t*>(arena.Allocate(roomClass));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % TMTValuesArenaVd::kGranule, 0u);
    std::memset(at, static_cast<int>(i & 0xFF), roomClass * TMTValuesArenaVd::kGranule);
    seen.insert(reinterpret_cast<std::uintptr_t>(at));
    rooms.push_back({at, roomClass});
  }
  ASSERT_EQ(seen.size(), rooms.size());
  EXPECT_EQ(arena.Live(), rooms.size());
  // Each room kept what was written into all of it, so none overlaps another.
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const std::size_t bytes = rooms[i].Class * TMTValuesArenaVd::kGranule;
    ASSERT_EQ(rooms[i].At[0], static_cast<std::uint8_t>(i & 0xFF));
    ASSERT_EQ(rooms[i].At[bytes - 1], static_cast<std::uint8_t>(i & 0xFF));
  }

  // Every other room freed: the regions stay, and a room of a freed one's size is that one.
  const std::size_t regions = arena.Regions();
  for (std::size_t i = 0; i < rooms.size(); i += 2) arena.Release(rooms[i].At, rooms[i].Class);
  EXPECT_EQ(arena.Regions(), regions);
  for (std::size_t i = rooms.size() - (rooms.size() % 2 == 0 ? 2 : 1);; i -= 2) {
    EXPECT_EQ(arena.Allocate(rooms[i].Class), rooms[i].At);
    if (i < 2) break;
  }
  EXPECT_EQ(arena.Regions(), regions);

  for (const TRoom& room : rooms) arena.Release(room.At, room.Class);
  EXPECT_EQ(arena.Live(), 0u);
  EXPECT_EQ(arena.Regions(), 0u);
  // And an arena emptied serves again.
  void* again = arena.Allocate(TMTValuesArenaVd::kMinClass);
  EXPECT_EQ(arena.Regions(), 1u);
  arena.Release(again, TMTValuesArenaVd::kMinClass);
}

// Only the room carved last changes its size where it lies: a fill settles each block so.
TEST(MemTableValuesArenaTest, TheRoomCarvedLastGrowsAndShrinksInPlace) {
  TMTValuesArenaVd arena;
  auto* first = static_cast<std::uint8_t*>(arena.Allocate(6));
  auto* last = static_cast<std::uint8_t*>(arena.Allocate(6));
  EXPECT_FALSE(arena.Resize(first, 6, 8));
  std::memset(last, 0x5A, 6 * TMTValuesArenaVd::kGranule);
  ASSERT_TRUE(arena.Resize(last, 6, 11));
  std::memset(last, 0x5B, 11 * TMTValuesArenaVd::kGranule);
  ASSERT_TRUE(arena.Resize(last, 11, 5));
  EXPECT_EQ(last[5 * TMTValuesArenaVd::kGranule - 1], 0x5B);
  // The next room begins where the shrunk one ends.
  auto* next = static_cast<std::uint8_t*>(arena.Allocate(TMTValuesArenaVd::kMinClass));
  EXPECT_EQ(next, last + 5 * TMTValuesArenaVd::kGranule);
  EXPECT_FALSE(arena.Resize(last, 5, 7));
  for (auto [at, roomClass] :
       {std::pair<void*, std::size_t>{first, 6}, {last, 5}, {next, TMTValuesArenaVd::kMinClass}})
    arena.Release(at, roomClass);
  EXPECT_EQ(arena.Regions(), 0u);
}

TMTLayoutRefVd ArenaLayoutOf(const std::vector<rtl::TVarType>& Kinds, bool Shared = true) {
  return TMTLayoutRefVd(new TMTRecordLayoutVd(Kinds, Shared));
}

// A block of a shared layout takes a room of its arena, with no word of the heap's before
// it; one that outgrows the largest room moves to the heap, keeping its values, and comes
// back when Fit finds it small again. A layout made for one block leaves it to the heap.
TEST(MemTableValuesArenaTest, BlocksLiveInTheirLayoutsArenaWhileTheyFitARoom) {
  TMTLayoutRefVd layout = ArenaLayoutOf({rtl::varInteger, rtl::varUString, rtl::varString});
  TMTRecordLayoutVd* shared = layout.get();
  const std::vector<rtl::Variant> values = {rtl::Variant(7), rtl::Variant(u"Kazan"), rtl::Variant("AB-1234")};
  TMTValuesPtrVd block = TMTValuesVd::Make(shared, values.data(), values.size());
  EXPECT_EQ(shared->Arena()->Live(), 1u);
  EXPECT_EQ(block->Footprint() % TMTValuesArenaVd::kGranule, 0u);
  EXPECT_LT(block->Footprint(), block->Bytes() + TMTValuesArenaVd::kGranule);

  const rtl::String longText(TMTValuesArenaVd::kMaxRoom, u'x');
  TMTValuesVd::Set(block, 1, rtl::Variant(longText));
  EXPECT_EQ(shared->Arena()->Live(), 0u);
  EXPECT_EQ(block->Get(1), rtl::Variant(longText));
  EXPECT_EQ(block->Get(2), values[2]);
  TMTValuesVd::Set(block, 1, rtl::Variant(u"Tver"));
  TMTValuesVd::Fit(block);
  EXPECT_EQ(shared->Arena()->Live(), 1u);
  EXPECT_EQ(block->Get(0), values[0]);
  EXPECT_EQ(block->Get(1), rtl::Variant(u"Tver"));
  EXPECT_EQ(block->Get(2), values[2]);

  // A copy takes a room of its own; the last block gone, the arena holds nothing.
  TMTValuesPtrVd copy = block->Clone();
  EXPECT_EQ(shared->Arena()->Live(), 2u);
  block.reset();
  EXPECT_EQ(copy->Get(1), rtl::Variant(u"Tver"));
  copy.reset();
  EXPECT_EQ(shared->Arena()->Regions(), 0u);

  TMTLayoutRefVd single = ArenaLayoutOf({rtl::varInteger}, false);
  EXPECT_EQ(single.get()->Arena(), nullptr);
  TMTValuesPtrVd alone = TMTValuesVd::Make(single.get(), values.data(), 1);
  EXPECT_EQ(alone->Get(0), values[0]);
}

// The largest room holds a block that fills it to the byte, with its size and class in the
// head's top bits at their largest; a byte more goes to the heap, and Fit brings it back.
TEST(MemTableValuesArenaTest, ABlockFillingTheLargestRoomStaysInTheArena) {
  TMTLayoutRefVd layout = ArenaLayoutOf({rtl::varInteger, rtl::varString});
  TMTRecordLayoutVd* shared = layout.get();
  const std::vector<rtl::Variant> empty = {rtl::Variant(-5), rtl::Variant(std::string())};
  TMTValuesPtrVd block = TMTValuesVd::Make(shared, empty.data(), empty.size());
  // A text of 64 bytes or more has a head of two.
  const std::size_t length = TMTValuesArenaVd::kMaxRoom - block->Bytes() - 1;
  const auto textOf = [](std::size_t Length) { return rtl::Variant(std::string(Length, 'q')); };
  for (const std::size_t size : {length, length + 1, length}) {
    SCOPED_TRACE(size);
    TMTValuesVd::Set(block, 1, textOf(size));
    TMTValuesVd::Fit(block);
    const bool fits = size == length;
    EXPECT_EQ(block->Bytes(), TMTValuesArenaVd::kMaxRoom + (fits ? 0 : 1 + sizeof(std::uint32_t)));
    EXPECT_EQ(shared->Arena()->Live(), fits ? 1u : 0u);
    if (fits) {
      EXPECT_EQ(block->Footprint(), TMTValuesArenaVd::kMaxRoom);
    }
    EXPECT_EQ(block->Get(0), empty[0]);
    EXPECT_EQ(block->Get(1), textOf(size));
  }
}

}  // namespace
