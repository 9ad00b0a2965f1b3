#pragma once
// The memory of one group tree's nodes: a grouped table of a million records makes a
// million nodes, and taking each from the heap costs more than building it. A tree carves
// its nodes from blocks of its own and takes freed slots again first; the blocks go back to
// the heap with the tree, or with the last of its nodes when one outlives it. Every slot
// starts with a header naming its pool, so that a node is freed the same way wherever it
// came from; a node made outside a tree's making comes from the heap with an empty header.
// Under the address sanitizer free slots are poisoned, so a use of a freed node still shows.

#include <cstddef>
#include <vector>

namespace vd {

class TGroupNodePoolVd {
 public:
  explicit TGroupNodePoolVd(std::size_t NodeSize);
  TGroupNodePoolVd(const TGroupNodePoolVd&) = delete;
  TGroupNodePoolVd& operator=(const TGroupNodePoolVd&) = delete;

  // Memory for a node of Size bytes: from the pool making nodes on this thread when Size is
  // its node's, else from the heap.
  static void* Allocate(std::size_t Size);
  static void Release(void* Node);

  // While a making scope stands, the nodes made on this thread come from Pool.
  class TMaking {
   public:
    explicit TMaking(TGroupNodePoolVd* Pool);
    ~TMaking();
    TMaking(const TMaking&) = delete;
    TMaking& operator=(const TMaking&) = delete;

   private:
    TGroupNodePoolVd* FSaved;
  };

  // The tree lets go: the pool goes now, or with the last node still out.
  void Abandon();
  [[nodiscard]] std::size_t LiveNodes() const { return FLive; }

 private:
  // A slot in use names its pool, a free one the next free slot.
  union THeader {
    TGroupNodePoolVd* Pool;
    THeader* NextFree;
  };
  static constexpr std::size_t kHeaderSize = sizeof(THeader);
  // Blocks double from the first, small for the few nodes of a small table, up to the size
  // of a huge page, which the kernel is asked to back as one.
  static constexpr std::size_t kFirstBlockBytes = 16 * 1024;
  static constexpr std::size_t kLargestBlockBytes = 2 * 1024 * 1024;
  struct TBlock {
    unsigned char* Bytes;
    std::size_t Size;
  };

  ~TGroupNodePoolVd();
  void* Take();
  void Give(THeader* Slot);
  void NewBlock();
  void FreeBlocks();

  std::size_t FNodeSize;
  std::size_t FSlotSize;
  std::vector<TBlock> FBlocks;
  // Bytes of the last block carved so far.
  std::size_t FUsedInBlock = 0;
  THeader* FFree = nullptr;
  std::size_t FLive = 0;
  bool FAbandoned = false;
};

}  // namespace vd
