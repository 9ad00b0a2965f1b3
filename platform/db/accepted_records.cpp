// TAcceptedRecords: per-record filter answers and block counts over them.

#include "platform/db/accepted_records.h"

#include <algorithm>

namespace db {

// With FBefore empty, Count answers 0 until the next Refresh builds the answers again.
void TAcceptedRecords::Forget() {
  FKept = false;
  FAnswers.clear();
  FAnswers.shrink_to_fit();
  FBefore.clear();
  FValidBlocks = 0;
}

// Keeps the counts of the blocks that end at or before Position. A change at 130 leaves at most
// two valid blocks, since 130 / 64 is 2, so Refresh starts again at record 128.
void TAcceptedRecords::Stale(std::size_t Position) { FValidBlocks = std::min(FValidBlocks, Position / kBlock); }

void TAcceptedRecords::Inserted(std::size_t Position) {
  if (!FKept) return;
  // Later answers shift along with their records, so only the new one has to be asked for. A
  // Position past the end appends.
  FAnswers.insert(FAnswers.begin() + static_cast<std::ptrdiff_t>(std::min(Position, FAnswers.size())), kUnknown);
  Stale(Position);
}

void TAcceptedRecords::Erased(std::size_t Position) {
  if (!FKept || Position >= FAnswers.size()) return;
  FAnswers.erase(FAnswers.begin() + static_cast<std::ptrdiff_t>(Position));
  Stale(Position);
}

void TAcceptedRecords::Changed(std::size_t Position) {
  if (!FKept || Position >= FAnswers.size()) return;
  FAnswers[Position] = kUnknown;
  Stale(Position);
}

void TAcceptedRecords::Refresh(std::size_t Count, const TAcceptsFn& Accepts) {
  // A size that does not match means a change went by unseen: nothing kept can be trusted.
  if (FKept && FAnswers.size() != Count) Forget();
  if (!FKept) {
    FAnswers.assign(Count, kUnknown);
    FValidBlocks = 0;
    FKept = true;
  }
  const std::size_t blocks = (Count + kBlock - 1) / kBlock;
  // One entry more than there are blocks, so the last holds the total that Count reads.
  FBefore.resize(blocks + 1);
  FBefore[0] = 0;
  for (std::size_t b = FValidBlocks; b < blocks; ++b) {
    const std::size_t from = b * kBlock;
    const std::size_t to = std::min(from + kBlock, Count);
    std::uint8_t* answers = FAnswers.data();
    // A block may be stale only because its answers shifted; it is then summed again without
    // calling Accepts.
    if (std::find(answers + from, answers + to, kUnknown) != answers + to) {
      for (std::size_t i = from; i < to; ++i)
        if (answers[i] == kUnknown) answers[i] = Accepts(i) ? kAccepted : kRefused;
    }
    std::size_t accepted = 0;
    for (std::size_t i = from; i < to; ++i) accepted += answers[i];
    FBefore[b + 1] = FBefore[b] + accepted;
    // Moved on block by block, so when Accepts raises, the next Refresh resumes at the unfinished
    // block.
    FValidBlocks = b + 1;
  }
}

std::size_t TAcceptedRecords::CountBefore(std::size_t Position) const {
  Position = std::min(Position, FAnswers.size());
  const std::size_t block = Position / kBlock;
  std::size_t count = FBefore[block];
  for (std::size_t i = block * kBlock; i < Position; ++i) count += FAnswers[i];
  return count;
}

// With 10, 10 and 25 accepted records up to the ends of the first three blocks, Number 11 picks
// the third block and starts counting from 10.
std::ptrdiff_t TAcceptedRecords::PositionOf(std::size_t Number) const {
  const std::size_t total = Count();
  if (total == 0) return -1;
  Number = std::clamp<std::size_t>(Number, 1, total);
  // The first block whose end has Number records before it.
  const auto end = std::lower_bound(FBefore.begin() + 1, FBefore.end(), Number);
  const auto block = static_cast<std::size_t>(end - (FBefore.begin() + 1));
  std::size_t seen = FBefore[block];
  for (std::size_t i = block * kBlock; i < FAnswers.size(); ++i) {
    seen += FAnswers[i];
    if (seen == Number && FAnswers[i] == kAccepted) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace db
