#pragma once
// TAcceptedRecords: which records of a filtered dataset pass its filter, by position in
// record order, and the counts before each position. A grid asks a record's number and
// the record count for every row it paints; both are read here instead of running the
// filter over all records again.
//
// A record's answer is kept until the record changes, is inserted or deleted; the owner
// forgets everything when the filter or what it reads changes. Answers are asked for
// lazily, on the first count after a change, so an edit costs no filter run of its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {

class TAcceptedRecords {
 public:
  // Answers Position's record: whether it passes the filter.
  using TAcceptsFn = std::function<bool(std::size_t Position)>;

  // Whether answers are kept at all; nothing is until the first Refresh after Forget.
  bool Kept() const { return FKept; }
  // Drops every answer: the next count asks every record again.
  void Forget();

  // A record came in at Position, or went out from there, or changed in place.
  void Inserted(std::size_t Position);
  void Erased(std::size_t Position);
  void Changed(std::size_t Position);

  // Brings the answers and counts up to date for Count records, asking Accepts for each
  // record whose answer is not known. Should Accepts raise, the answers got so far stay.
  void Refresh(std::size_t Count, const TAcceptsFn& Accepts);

  // Valid after Refresh, until the next change.
  std::size_t Count() const { return FBefore.empty() ? 0 : FBefore.back(); }
  // The accepted records before Position.
  std::size_t CountBefore(std::size_t Position) const;
  // The position of the Number-th accepted record (1-based), or of the last one when there
  // are fewer; -1 when none is accepted.
  std::ptrdiff_t PositionOf(std::size_t Number) const;

 private:
  enum : std::uint8_t { kRefused = 0, kAccepted = 1, kUnknown = 2 };
  static constexpr std::size_t kBlock = 64;

  void Stale(std::size_t Position);

  bool FKept = false;
  // One answer per record position.
  std::vector<std::uint8_t> FAnswers;
  // FBefore[b]: accepted records before block b; valid for b <= FValidBlocks.
  std::vector<std::size_t> FBefore;
  std::size_t FValidBlocks = 0;
};

}  // namespace db
