#pragma once
// The sorted bookmarks of a grid's selected rows: a binary search through the dataset's
// bookmark order, a one-entry cache for the question a grid asks again and again about the
// same record, and a hash of the bookmarks for "is this row selected?" at any count.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/db/dataset.h"

namespace vd {

// Bookmarks counted by their bytes: a bookmark names its record, so two bookmarks of one
// dataset compare equal exactly when their bytes are equal, and the bytes can stand for the
// dataset's comparison. Open addressing with the bytes of a short bookmark (a record id)
// kept in the slot, so that a question reads one slot.
class TBookmarkSetVd {
 public:
  TBookmarkSetVd() = default;
  TBookmarkSetVd(const TBookmarkSetVd&) = delete;
  TBookmarkSetVd& operator=(const TBookmarkSetVd&) = delete;
  ~TBookmarkSetVd() { Clear(); }

  // Occurrences held, a bookmark added twice counting twice.
  std::size_t Count() const { return FCount; }
  bool Contains(const db::TBookmark& Bookmark) const;
  void Add(const db::TBookmark& Bookmark);
  // Takes one occurrence away; false when none was held.
  bool Remove(const db::TBookmark& Bookmark);
  void Reserve(std::size_t Count);
  void Clear();

 private:
  static constexpr std::size_t kInlineSize = sizeof(std::uint64_t);
  // Sixteen bytes, four to a cache line; the hash is worked out again from the bytes when
  // a slot moves.
  struct TSlot {
    // The bytes themselves up to kInlineSize, else a copy the set owns.
    union {
      std::uint64_t Inline = 0;
      std::uint8_t* Heap;
    };
    std::uint32_t Size = 0;
    std::uint32_t Count = 0;  // 0: free
    const std::uint8_t* Bytes() const {
      return Size <= kInlineSize ? reinterpret_cast<const std::uint8_t*>(&Inline) : Heap;
    }
  };

  static std::uint64_t HashOf(const std::uint8_t* Bytes, std::size_t Size);
  static std::uint64_t HashOf(const db::TBookmark& Bookmark) { return HashOf(Bookmark.data(), Bookmark.size()); }
  // The slot holding the bookmark, or the free slot where it would go.
  std::size_t SlotOf(const db::TBookmark& Bookmark, std::uint64_t Hash) const;
  void Rehash(std::size_t Capacity);

  std::vector<TSlot> FSlots;
  std::size_t FUsed = 0;
  std::size_t FCount = 0;
};

class TBMListVd : public rtl::TObject {
  RTL_CLASS(TBMListVd, rtl::TObject)
 public:
  using TBookmarkCompare = std::function<rtl::Integer(rtl::Integer Index1, rtl::Integer Index2)>;

  TBMListVd() = default;
  void Destroy() override;

  rtl::Integer Count() const { return static_cast<rtl::Integer>(FList.size()); }
  // Direct access without sorting; callers keep Index within 0..Count - 1.
  const db::TBookmark& GetItem(rtl::Integer Index) const { return FList[static_cast<std::size_t>(Index)]; }
  void SetItem(rtl::Integer Index, const db::TBookmark& Bookmark);
  bool Find(const db::TBookmark& Bookmark, rtl::Integer& Index);
  // Whether the bookmark is listed, at the same cost whatever the count: the question a
  // grid asks of every row it paints. The first question hashes the list; changes keep the
  // hash up to date from then on.
  bool Contains(const db::TBookmark& Bookmark);
  rtl::Integer IndexOf(const db::TBookmark& Bookmark);
  bool CurrentRowSelected();
  bool Refresh(bool DeleteInvalid);
  void Delete();
  void SelectAll();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }
  bool LinkActive() const { return FLinkActive; }
  void SetLinkActive(bool Value);

  virtual db::TDataSet* GetDataSet() const { return nullptr; }
  db::TDataSet* DataSet() const { return GetDataSet(); }
  virtual void AddItem(const db::TBookmark& Bookmark);
  virtual void CustomSort(db::TDataSet* DataSet, const TBookmarkCompare& Compare);
  virtual void InsertItem(rtl::Integer Index, const db::TBookmark& Bookmark);
  virtual void Invalidate() {}
  virtual void ListChanged();
  [[noreturn]] virtual void RaiseError(const rtl::String& Msg);
  virtual void Sort();
  virtual void SetCurrentRowSelected(bool Value);
  virtual void UpdateState() {}
  virtual bool DeleteBookmark(const db::TBookmark& Bookmark);
  virtual void AppendBookmark(const db::TBookmark& Bookmark);
  virtual void Clear();
  virtual void DeleteItem(rtl::Integer Index);

 private:
  db::TBookmark CurrentRow();
  void EmptyCache() { FCacheIndex = -1; }
  // Forgets the hash, for a change of most of the list; the next Contains hashes it anew.
  void DropHash();

  db::TBookmark FCache;
  bool FCacheFind = false;
  rtl::Integer FCacheIndex = -1;
  bool FLinkActive = false;
  rtl::Integer FUpdateCount = 0;
  std::vector<db::TBookmark> FList;
  TBookmarkSetVd FHash;
  bool FHashed = false;
};

}  // namespace vd
