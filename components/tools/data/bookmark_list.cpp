/*
 * Keeps a sorted list of dataset bookmarks that stands for the selected rows, with a counting hash
 * set beside it for quick membership tests. Positions come from a binary search that remembers its
 * last answer, and inserts use the position it returns, so the list must stay in the order of the
 * dataset's bookmark comparison. The set is built at the first membership question and then kept
 * in step by each insert, delete and replacement until it is dropped. Changes inside an update
 * bracket are announced once, when the outermost bracket closes.
 */
#include "components/tools/data/bookmark_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "components/base/platform_helpers.h"
#include "platform/db/dataset_watch.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/hash_mix.h"
#include "platform/rtl/quick_sort.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {
constexpr const char16_t* kListIndexError = u"List index out of bounds (%d)";
}  // namespace

// --- The hash of the bookmarks.

std::uint64_t TBookmarkSetVd::HashOf(const std::uint8_t* Bytes, std::size_t Size) {
  // A short bookmark is loaded into one integer with its unused bytes zero. The size is mixed in
  // because one zero byte and two zero bytes would otherwise give the same key. Keys 32 to 47
  // share the upper part 2 and differ in the low four bits, so they fill one group of sixteen
  // slots.
  if (Size <= kInlineSize) {
    std::uint64_t value = 0;
    if (Size > 0) std::memcpy(&value, Bytes, Size);
    // Record ids a few apart share a group of sixteen slots: a screen of consecutive rows
    // reads a few cache lines instead of one per row. The groups themselves are scattered.
    const std::uint64_t key = value + Size * 0x9E3779B97F4A7C15ULL;
    return rtl::MixHash64(key >> 4) ^ (key & 15);
  }
  return rtl::HashBytes64(Bytes, Size);
}

std::size_t TBookmarkSetVd::SlotOf(const db::TBookmark& Bookmark, std::uint64_t Hash) const {
  // Returns the slot holding the bookmark, or the free slot where it belongs. The table must not
  // be empty, its size must be a power of two for the mask to work, and it must have a free slot,
  // or the probe would not end; the callers see to this.
  const std::size_t mask = FSlots.size() - 1;
  std::uint64_t inlineBytes = 0;
  const bool isInline = Bookmark.size() <= kInlineSize;
  if (isInline && !Bookmark.empty()) std::memcpy(&inlineBytes, Bookmark.data(), Bookmark.size());
  for (std::size_t i = static_cast<std::size_t>(Hash) & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (slot.Count == 0) return i;
    if (slot.Size != Bookmark.size()) continue;
    if (isInline ? slot.Inline == inlineBytes : std::memcmp(slot.Heap, Bookmark.data(), Bookmark.size()) == 0) return i;
  }
}

bool TBookmarkSetVd::Contains(const db::TBookmark& Bookmark) const {
  return FUsed > 0 && FSlots[SlotOf(Bookmark, HashOf(Bookmark))].Count > 0;
}

void TBookmarkSetVd::Add(const db::TBookmark& Bookmark) {
  // At most half full, so that a probe stays short.
  if ((FUsed + 1) * 2 > FSlots.size()) Rehash(std::max<std::size_t>(16, FSlots.size() * 2));
  // Taken only after the growth above, which moves the slots. With 16 slots the ninth distinct
  // bookmark asks for 18 and doubles the table.
  TSlot& slot = FSlots[SlotOf(Bookmark, HashOf(Bookmark))];
  ++FCount;
  // A duplicate only raises the slot's count. FCount counts every addition, FUsed the occupied
  // slots.
  if (slot.Count++ > 0) return;
  slot.Size = static_cast<std::uint32_t>(Bookmark.size());
  if (Bookmark.size() <= kInlineSize) {
    // The unused bytes must be zero, because SlotOf compares the whole integer.
    slot.Inline = 0;
    if (!Bookmark.empty()) std::memcpy(&slot.Inline, Bookmark.data(), Bookmark.size());
  } else {
    slot.Heap = new std::uint8_t[Bookmark.size()];
    std::memcpy(slot.Heap, Bookmark.data(), Bookmark.size());
  }
  ++FUsed;
}

bool TBookmarkSetVd::Remove(const db::TBookmark& Bookmark) {
  if (FUsed == 0) return false;
  std::size_t i = SlotOf(Bookmark, HashOf(Bookmark));
  if (FSlots[i].Count == 0) return false;
  --FCount;
  // While duplicates remain the slot stays occupied.
  if (--FSlots[i].Count > 0) return true;
  if (FSlots[i].Size > kInlineSize) delete[] FSlots[i].Heap;
  --FUsed;
  // Backward shift: a later slot of the same probe run moves into the hole unless its home
  // lies cyclically in (hole, slot], so that no search stops early at the hole.
  const std::size_t mask = FSlots.size() - 1;
  // With entries in slots 3, 4 and 5 whose homes are 3, 3 and 5, removing the first moves the
  // second into slot 3 and makes 4 the hole; the third is at home and stays. The second branch of
  // the test covers runs that wrap past the table's end.
  for (std::size_t j = (i + 1) & mask; FSlots[j].Count > 0; j = (j + 1) & mask) {
    const std::size_t home = static_cast<std::size_t>(HashOf(FSlots[j].Bytes(), FSlots[j].Size)) & mask;
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    FSlots[i] = FSlots[j];
    i = j;
  }
  // Only forgotten, not freed: a heap block that was here has been deleted above or now belongs to
  // the slot it moved to.
  FSlots[i] = TSlot();
  return true;
}

void TBookmarkSetVd::Reserve(std::size_t Count) {
  // Finds the power of two that keeps the table at most half full: 20 entries need 40 slots and
  // get 64. The table never shrinks here.
  std::size_t capacity = 16;
  while (capacity < Count * 2) capacity *= 2;
  if (capacity > FSlots.size()) Rehash(capacity);
}

void TBookmarkSetVd::Rehash(std::size_t Capacity) {
  // Capacity must be a power of two. Slots are copied with their heap pointers, so ownership moves
  // to the new table and the old one is dropped without deleting. Entries are already distinct, so
  // a free slot is all that is searched for.
  std::vector<TSlot> old(Capacity);
  old.swap(FSlots);
  const std::size_t mask = Capacity - 1;
  for (const TSlot& slot : old) {
    if (slot.Count == 0) continue;
    std::size_t i = static_cast<std::size_t>(HashOf(slot.Bytes(), slot.Size)) & mask;
    while (FSlots[i].Count > 0) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

void TBookmarkSetVd::Clear() {
  for (const TSlot& slot : FSlots)
    if (slot.Count > 0 && slot.Size > kInlineSize) delete[] slot.Heap;
  // Swapping with an empty vector gives the memory back, which clearing it would not.
  std::vector<TSlot>().swap(FSlots);
  FUsed = 0;
  FCount = 0;
}

// --- The list.

void TBMListVd::Destroy() {
  Clear();
  UpdateState();
  rtl::TObject::Destroy();
}

// --- Entries. Every change of the list empties the find cache, inside an update bracket
// too: a cached index or answer would otherwise describe a list that no longer exists.

void TBMListVd::SetItem(rtl::Integer Index, const db::TBookmark& Bookmark) {
  // Index must be a valid position. The old entry leaves the set before it is overwritten, since
  // the set finds it by its bytes. The order is not checked, so the caller has to keep it for
  // Find.
  db::TBookmark& item = FList[static_cast<std::size_t>(Index)];
  if (FHashed) {
    FHash.Remove(item);
    FHash.Add(Bookmark);
  }
  item = Bookmark;
  EmptyCache();
}

void TBMListVd::InsertItem(rtl::Integer Index, const db::TBookmark& Bookmark) {
  // Index may equal Count, which appends.
  if (Index < 0 || Index > Count()) throw rtl::CreateFmt<rtl::EListError>(kListIndexError, {Index});
  FList.insert(FList.begin() + Index, Bookmark);
  // The list's own copy: Bookmark may have been an entry the insert moved.
  if (FHashed) FHash.Add(FList[static_cast<std::size_t>(Index)]);
  EmptyCache();
  if (!Updating()) ListChanged();
}

void TBMListVd::AddItem(const db::TBookmark& Bookmark) { InsertItem(Count(), Bookmark); }

void TBMListVd::DeleteItem(rtl::Integer Index) {
  if (Index < 0 || Index >= Count()) throw rtl::CreateFmt<rtl::EListError>(kListIndexError, {Index});
  // Must come before the erase, which destroys the bytes the set searches by.
  if (FHashed) FHash.Remove(FList[static_cast<std::size_t>(Index)]);
  FList.erase(FList.begin() + Index);
  EmptyCache();
  if (!Updating()) ListChanged();
}

void TBMListVd::Clear() {
  // Dropping the set first spares it an update for every deletion below.
  DropHash();
  if (FList.empty()) return;
  {
    BeginUpdate();
    rtl::ScopeExit endUpdate([this] { EndUpdate(); });
    // Each deletion tells the program, whose handler may empty the list itself (taking the
    // dataset away clears the selection): the count is asked again every time.
    while (!FList.empty()) DeleteItem(Count() - 1);
  }
  ListChanged();
  Invalidate();
}

void TBMListVd::EndUpdate() {
  // Brackets nest; only the outermost one announces the change.
  --FUpdateCount;
  if (FUpdateCount == 0) ListChanged();
}

void TBMListVd::ListChanged() { EmptyCache(); }

void TBMListVd::RaiseError(const rtl::String& Msg) { throw rtl::Exception(Msg); }

// --- Searching.

bool TBMListVd::Find(const db::TBookmark& Bookmark, rtl::Integer& Index) {
  // Needs the list sorted by CompareBookmarksVd. Index receives the position of the bookmark or,
  // when it is missing, the place to insert it. A negative FCacheIndex means that nothing is
  // cached.
  db::TDataSet* dataSet = GetDataSet();
  if (FCacheIndex >= 0 && CompareBookmarksVd(dataSet, Bookmark, FCache) == 0) {
    Index = FCacheIndex;
    return FCacheFind;
  }
  bool found = false;
  rtl::Integer hi = Count() - 1;
  // Both ends are tested first, so a bookmark beyond the last entry is placed without a search, as
  // when rows are added in ascending order.
  if (hi < 0 || CompareBookmarksVd(dataSet, FList.front(), Bookmark) > 0) {
    Index = 0;
  } else if (CompareBookmarksVd(dataSet, FList.back(), Bookmark) < 0) {
    Index = Count();
  } else {
    rtl::Integer lo = 0;
    // Searching 25 in 10, 20, 30 looks at 20, then at 30, and ends with lo at 2, the insert
    // position. On a match lo becomes mid and hi falls below it, which ends the loop.
    while (lo <= hi) {
      const rtl::Integer mid = (lo + hi) / 2;
      const rtl::Integer c = CompareBookmarksVd(dataSet, FList[static_cast<std::size_t>(mid)], Bookmark);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) {
          lo = mid;
          found = true;
        }
      }
    }
    Index = lo;
  }
  // Misses are remembered too, so a failed search followed by a question about the same row costs
  // one comparison.
  FCache = Bookmark;
  FCacheIndex = Index;
  FCacheFind = found;
  return found;
}

bool TBMListVd::Contains(const db::TBookmark& Bookmark) {
  // The set is built at the first question after it was dropped. It compares bytes, while Find
  // uses the dataset's comparison.
  if (!FHashed) {
    FHash.Reserve(FList.size());
    for (const db::TBookmark& item : FList) FHash.Add(item);
    FHashed = true;
  }
  return FHash.Contains(Bookmark);
}

void TBMListVd::DropHash() {
  FHash.Clear();
  FHashed = false;
}

rtl::Integer TBMListVd::IndexOf(const db::TBookmark& Bookmark) {
  rtl::Integer index = -1;
  // Find leaves an insert position in index on a miss, so that must be turned into -1.
  return Find(Bookmark, index) ? index : -1;
}

bool TBMListVd::DeleteBookmark(const db::TBookmark& Bookmark) {
  rtl::Integer index = -1;
  if (!Find(Bookmark, index)) return false;
  DeleteItem(index);
  return true;
}

void TBMListVd::AppendBookmark(const db::TBookmark& Bookmark) {
  rtl::Integer index = -1;
  // A bookmark already listed is not added again.
  if (!Find(Bookmark, index)) InsertItem(index, Bookmark);
}

// --- The current row.

db::TBookmark TBMListVd::CurrentRow() {
  // RaiseError throws, so the dataset is not touched when it is null.
  if (!FLinkActive || GetDataSet() == nullptr) RaiseError(db::SDataSetClosed);
  return GetDataSet()->Bookmark();
}

bool TBMListVd::CurrentRowSelected() {
  // Answered before CurrentRow, which would raise on a closed dataset.
  if (FList.empty()) return false;
  return Contains(CurrentRow());
}

void TBMListVd::SetCurrentRowSelected(bool Value) {
  const db::TBookmark current = CurrentRow();
  rtl::Integer index = -1;
  // Equality means the row is already in the wanted state. Otherwise index is the insert position
  // or the entry to delete, whichever applies.
  if (Find(current, index) == Value) return;
  if (Value)
    InsertItem(index, current);
  else
    DeleteItem(index);
}

void TBMListVd::SetLinkActive(bool Value) {
  // Cleared even when Value is unchanged, and before the flag changes, so whatever Clear triggers
  // still sees the old state.
  Clear();
  UpdateState();
  FLinkActive = Value;
}

// --- Whole-list work.

void TBMListVd::Delete() {
  db::TDataSet* dataSet = GetDataSet();
  {
    dataSet->DisableControls();
    rtl::ScopeExit enable([dataSet] { dataSet->EnableControls(); });
    // Going backwards keeps the positions still to be visited valid. The row is deleted before its
    // entry, so a row whose deletion raises stays selected.
    for (rtl::Integer i = Count() - 1; i >= 0; --i) {
      dataSet->GotoBookmark(GetItem(i));
      dataSet->Delete();
      DeleteItem(i);
    }
  }
  UpdateState();
}

void TBMListVd::SelectAll() {
  if (!FLinkActive) return;
  // Hashing the whole list once at the next question is cheaper than a million updates.
  DropHash();
  db::TDataSet* dataSet = GetDataSet();
  // Each row selected tells the program, whose handler may take the dataset away.
  const db::TControlsDisabled controls(dataSet);
  BeginUpdate();
  rtl::ScopeExit endUpdate([this] { EndUpdate(); });
  const db::TBookmark position = dataSet->Bookmark();
  // Scope exits run in reverse order: the position is restored first, then the update bracket
  // closes, and the controls are released last.
  rtl::ScopeExit goBack([&] {
    if (!position.empty() && !controls.Watch().Lost()) dataSet->GotoBookmark(position);
  });
  dataSet->First();
  while (!dataSet->Eof()) {
    SetCurrentRowSelected(true);
    controls.Watch().Check(u"Select all");
    dataSet->Next();
  }
}

bool TBMListVd::Refresh(bool DeleteInvalid) {
  db::TDataSet* dataSet = GetDataSet();
  dataSet->CheckBrowseMode();
  const bool wasNonEmpty = !FList.empty();
  bool deleted = false;
  // Runs on an exception as well, so the state and the cursor are brought up to date even if the
  // check or the sort fails.
  rtl::ScopeExit finish([&] {
    UpdateState();
    dataSet->UpdateCursorPos();
    if (wasNonEmpty && deleted) ListChanged();
    if (deleted) Invalidate();
  });
  if (DeleteInvalid)
    for (rtl::Integer i = Count() - 1; i >= 0; --i)
      if (!BookmarkValidVd(dataSet, GetItem(i))) {
        DeleteItem(i);
        deleted = true;
      }
  // Sorted even when nothing was deleted, because Find depends on the order.
  Sort();
  return deleted;
}

void TBMListVd::Sort() {
  db::TDataSet* dataSet = GetDataSet();
  CustomSort(dataSet, [this, dataSet](rtl::Integer Index1, rtl::Integer Index2) {
    return CompareBookmarksVd(dataSet, GetItem(Index1), GetItem(Index2));
  });
}

void TBMListVd::CustomSort(db::TDataSet* DataSet, const TBookmarkCompare& Compare) {
  (void)DataSet;
  // The set is left alone because it knows no positions. After a Compare that orders differently
  // from CompareBookmarksVd, Find is unusable until Sort has run.
  if (Count() <= 1) return;
  rtl::QuickSortRange(
      0, Count() - 1, [&Compare](rtl::Integer A, rtl::Integer B) { return Compare(A, B); },
      [this](rtl::Integer A, rtl::Integer B) {
        std::swap(FList[static_cast<std::size_t>(A)], FList[static_cast<std::size_t>(B)]);
      });
  EmptyCache();
}

}  // namespace vd
