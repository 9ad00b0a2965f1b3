/*
 * Keeps a vector of bookmarks in dataset order and tells whether, and where, a given bookmark sits
 * in it. Find is the centre: it searches by halves and, for an absent bookmark, gives the place
 * where it belongs, which AppendBookmark and SetCurrentRowSelected hand straight to InsertItem.
 * InsertItem, AddItem and SetItem do not check that order themselves, so a caller that picks its
 * own index must keep it or call Sort before the next search. Between BeginUpdate and EndUpdate
 * single changes hold back ListChanged.
 */
#include "components/tools/bookmark_list.h"

#include <algorithm>
#include <utility>

#include "components/base/platform_helpers.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/quick_sort.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {
constexpr const char16_t* kListIndexError = u"List index out of bounds (%d)";
}  // namespace

void TBMListVd::Destroy() {
  Clear();
  UpdateState();
  rtl::TObject::Destroy();
}

// --- Entries. Every change of the list empties the find cache, inside an update bracket
// too: a cached index or answer would otherwise describe a list that no longer exists.

void TBMListVd::SetItem(rtl::Integer Index, const db::TBookmark& Bookmark) {
  // Index must lie within 0..Count() - 1. ListChanged is not called for a replaced entry.
  FList[static_cast<std::size_t>(Index)] = Bookmark;
  EmptyCache();
}

void TBMListVd::InsertItem(rtl::Integer Index, const db::TBookmark& Bookmark) {
  if (Index < 0 || Index > Count()) throw rtl::CreateFmt<rtl::EListError>(kListIndexError, {Index});
  FList.insert(FList.begin() + Index, Bookmark);
  EmptyCache();
  if (!Updating()) ListChanged();
}

void TBMListVd::AddItem(const db::TBookmark& Bookmark) { InsertItem(Count(), Bookmark); }

void TBMListVd::DeleteItem(rtl::Integer Index) {
  if (Index < 0 || Index >= Count()) throw rtl::CreateFmt<rtl::EListError>(kListIndexError, {Index});
  FList.erase(FList.begin() + Index);
  EmptyCache();
  if (!Updating()) ListChanged();
}

void TBMListVd::Clear() {
  if (FList.empty()) return;
  {
    BeginUpdate();
    rtl::ScopeExit endUpdate([this] { EndUpdate(); });
    // Runs from the back, so each erase removes the last entry and moves none. It goes through the
    // virtual DeleteItem, so an override there meets every entry.
    for (rtl::Integer i = Count() - 1; i >= 0; --i) DeleteItem(i);
  }
  // Called inside an outer update bracket as well, where the inner EndUpdate stays silent.
  ListChanged();
  Invalidate();
}

void TBMListVd::EndUpdate() {
  --FUpdateCount;
  // Brackets nest; the outermost one alone reports.
  if (FUpdateCount == 0) ListChanged();
}

void TBMListVd::ListChanged() { EmptyCache(); }

void TBMListVd::RaiseError(const rtl::String& Msg) { throw rtl::Exception(Msg); }

// --- Searching.

bool TBMListVd::Find(const db::TBookmark& Bookmark, rtl::Integer& Index) {
  db::TDataSet* dataSet = GetDataSet();
  // A negative FCacheIndex marks an empty cache. Misses are cached too, with their insertion
  // place.
  if (FCacheIndex >= 0 && CompareBookmarksVd(dataSet, Bookmark, FCache) == 0) {
    Index = FCacheIndex;
    return FCacheFind;
  }
  bool found = false;
  rtl::Integer hi = Count() - 1;
  if (hi < 0 || CompareBookmarksVd(dataSet, FList.front(), Bookmark) > 0) {
    Index = 0;
  } else if (CompareBookmarksVd(dataSet, FList.back(), Bookmark) < 0) {
    Index = Count();
  } else {
    rtl::Integer lo = 0;
    while (lo <= hi) {
      const rtl::Integer mid = (lo + hi) / 2;
      const rtl::Integer c = CompareBookmarksVd(dataSet, FList[static_cast<std::size_t>(mid)], Bookmark);
      if (c < 0) {
        lo = mid + 1;
      } else {
        // A match sets lo to mid and hi to mid - 1, which ends the loop with the index in lo.
        // Seeking entry 1 of five: mid 2 is too high, mid 0 too low, mid 1 matches, and lo 1
        // passes hi 0.
        hi = mid - 1;
        if (c == 0) {
          lo = mid;
          found = true;
        }
      }
    }
    Index = lo;
  }
  FCache = Bookmark;
  FCacheIndex = Index;
  FCacheFind = found;
  return found;
}

rtl::Integer TBMListVd::IndexOf(const db::TBookmark& Bookmark) {
  rtl::Integer index = -1;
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
  // A bookmark already in the list is left alone, so no duplicate arises here.
  if (!Find(Bookmark, index)) InsertItem(index, Bookmark);
}

// --- The current row.

db::TBookmark TBMListVd::CurrentRow() {
  if (!FLinkActive || GetDataSet() == nullptr) RaiseError(db::SDataSetClosed);
  return GetDataSet()->Bookmark();
}

bool TBMListVd::CurrentRowSelected() {
  // An empty list answers before CurrentRow, which raises an error when the link is inactive or
  // there is no dataset.
  if (FList.empty()) return false;
  rtl::Integer index = -1;
  return Find(CurrentRow(), index);
}

void TBMListVd::SetCurrentRowSelected(bool Value) {
  const db::TBookmark current = CurrentRow();
  rtl::Integer index = -1;
  if (Find(current, index) == Value) return;
  if (Value)
    InsertItem(index, current);
  else
    DeleteItem(index);
}

void TBMListVd::SetLinkActive(bool Value) {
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
    // Backwards, so that an erase does not shift the entries still to come. An entry leaves the
    // list only after its record is deleted; if that throws, it stays.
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
  db::TDataSet* dataSet = GetDataSet();
  dataSet->DisableControls();
  rtl::ScopeExit enable([dataSet] { dataSet->EnableControls(); });
  BeginUpdate();
  rtl::ScopeExit endUpdate([this] { EndUpdate(); });
  const db::TBookmark position = dataSet->Bookmark();
  // Scope exits run in reverse: the position returns first, then the update bracket closes, then
  // the controls are enabled.
  rtl::ScopeExit goBack([dataSet, &position] {
    if (!position.empty()) dataSet->GotoBookmark(position);
  });
  dataSet->First();
  while (!dataSet->Eof()) {
    SetCurrentRowSelected(true);
    dataSet->Next();
  }
}

bool TBMListVd::Refresh(bool DeleteInvalid) {
  db::TDataSet* dataSet = GetDataSet();
  dataSet->CheckBrowseMode();
  const bool wasNonEmpty = !FList.empty();
  bool deleted = false;
  // Runs after the sort, and also when a step below throws.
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
  if (Count() <= 1) return;
  // Compare receives positions, not bookmarks, so it reads whatever the swaps have put there by
  // then.
  rtl::QuickSortRange(
      0, Count() - 1, [&Compare](rtl::Integer A, rtl::Integer B) { return Compare(A, B); },
      [this](rtl::Integer A, rtl::Integer B) {
        std::swap(FList[static_cast<std::size_t>(A)], FList[static_cast<std::size_t>(B)]);
      });
  EmptyCache();
}

}  // namespace vd
