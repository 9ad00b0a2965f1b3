#pragma once
// The sorted bookmarks of a grid's selected rows: a binary search through the dataset's
// bookmark order, and a one-entry cache for the question a grid asks again and again
// about the same record.

#include <functional>
#include <vector>

#include "platform/db/dataset.h"

namespace vd {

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

  db::TBookmark FCache;
  bool FCacheFind = false;
  rtl::Integer FCacheIndex = -1;
  bool FLinkActive = false;
  rtl::Integer FUpdateCount = 0;
  std::vector<db::TBookmark> FList;
};

}  // namespace vd
