/*
 * Keeps resource blocks in one process-wide list. Registering, removing and finding share one
 * linear search, which keeps each type and name pair unique. A stream looks its block up once, at
 * construction, and then reads the bytes where they lie.
 */
#include "platform/rtl/resources.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace rtl {
namespace {

std::vector<TResourceBlock>& Blocks() {
  // Built on first call, so a registration made during static initialization already finds a list.
  static std::vector<TResourceBlock> blocks;
  return blocks;
}

std::vector<TResourceBlock>::iterator Find(TResourceType Type, const String& Name) {
  auto& blocks = Blocks();
  return std::find_if(blocks.begin(), blocks.end(),
                      [&](const TResourceBlock& b) { return b.Type == Type && SameText(b.Name, Name); });
}

}  // namespace

void RegisterResource(TResourceType Type, const String& Name, const TBytes& Data) {
  auto it = Find(Type, Name);
  if (it != Blocks().end()) {
    // Overwriting keeps the block's place: registering A, B, then A again still lists A, B.
    it->Data = Data;
    return;
  }
  Blocks().push_back(TResourceBlock{Type, Name, Data});
}

void UnregisterResource(TResourceType Type, const String& Name) {
  auto it = Find(Type, Name);
  if (it != Blocks().end()) Blocks().erase(it);
}

const TResourceBlock* FindResource(TResourceType Type, const String& Name) {
  auto it = Find(Type, Name);
  return it != Blocks().end() ? &*it : nullptr;
}

std::vector<String> EnumResourceNames(TResourceType Type) {
  std::vector<String> names;
  for (const TResourceBlock& b : Blocks())
    if (b.Type == Type) names.push_back(b.Name);
  return names;
}

TResourceStream::TResourceStream(const String& ResName, TResourceType ResType) {
  const TResourceBlock* block = FindResource(ResType, ResName);
  if (block == nullptr) throw EResNotFound(u"Resource " + ResName + u" not found");
  // The cast only suits SetPointer's parameter; Write below throws instead of changing the block.
  SetPointer(const_cast<Byte*>(block->Data.data()), static_cast<Int64>(block->Data.size()));
}

Integer TResourceStream::Write(const void*, Integer) {
  throw EStreamError(u"Can't write to a read-only resource stream");
}

}  // namespace rtl
