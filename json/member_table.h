#pragma once
// The members of an object: an AVL tree keyed by a 32-bit hash of the name, ties broken
// by the name itself. Iteration runs by descending unsigned hash, equal hashes by
// ascending name; that order is the order in which members are written, so it is the
// order on the wire and must not change.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "json/value_fwd.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace json {

class TJsonAvlTree;
class TJsonAvlIterator;
struct AvlOps;
struct AvlLinks;
// Reads the tree's shape; tests define it to check balance.
struct TJsonAvlShape;
namespace detail {
struct TPooledValues;
}  // namespace detail

class TJsonAvlEntry : public rtl::TObject {
  RTL_CLASS(TJsonAvlEntry, rtl::TObject)
 public:
  // Obj is stored as is; a table of values hands over a reference it already holds.
  TJsonAvlEntry(const rtl::String& AName, void* Obj);
  ~TJsonAvlEntry() override;

  // h = h * 129 + c + 0x9E370001 over the UTF-16 units, wrapping at 32 bits.
  static rtl::Cardinal Hash(const rtl::Char* k, std::size_t n) {
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < n; ++i) h = (h << 7) + h + k[i] + 0x9E370001u;
    return h;
  }
  static rtl::Cardinal Hash(const rtl::String& k) { return Hash(k.data(), k.size()); }

  rtl::String Name() const { return rtl::String(FName, FNameLength); }
  // The name without a copy; valid while the entry lives.
  std::u16string_view NameView() const { return {FName, FNameLength}; }
  void* Ptr() const { return FPtr; }
  // The value of a member table entry, as a new reference.
  IJsonObject Value() const;
  // Stores v, releasing the value held before.
  void SetValue(const IJsonObject& v);
  rtl::Cardinal HashValue() const { return FHash; }

 private:
  friend class TJsonAvlTree;
  friend class TJsonAvlIterator;
  friend class TJsonTableString;
  friend struct AvlOps;
  friend struct AvlLinks;
  friend struct TJsonAvlShape;
  friend struct detail::TPooledValues;

  TJsonAvlEntry* FGt = nullptr;
  TJsonAvlEntry* FLt = nullptr;
  // A name made in a parse's pool, shared by the entries of that name.
  TJsonAvlEntry(const rtl::Char* AName, std::uint32_t ALength, rtl::Cardinal AHash, void* Obj);

  std::int16_t FBf = 0;
  // Made in a parse's pool: destroyed in place, its memory and name go with the pool.
  bool FPooled = false;
  // Made on the heap for a parsed table, its name still in the document's pool.
  bool FBorrowedName = false;
  rtl::Cardinal FHash;
  // NUL-terminated; the entry's own unless it is pooled.
  const rtl::Char* FName;
  std::uint32_t FNameLength;
  void* FPtr;
};

enum TJsonAvlSearchType { stEQual, stLess, stGreater };
using TJsonAvlSearchTypes = rtl::Set<TJsonAvlSearchType>;

// Iterators and insertions record at most this many levels; an AVL tree that high holds
// well over nine million members.
inline constexpr int MaxAvlHeight = 32;

class TJsonAvlTree : public rtl::TObject {
  RTL_CLASS(TJsonAvlTree, rtl::TObject)
 public:
  TJsonAvlTree() = default;
  void Destroy() override;
  ~TJsonAvlTree() override;

  bool IsEmpty() const { return FCount == 0; }
  rtl::Integer count() const { return FCount; }

  // Inserts h, or, when a member of that name exists, moves h's value into it, frees h
  // and answers the existing entry (which keeps its place).
  TJsonAvlEntry* Insert(TJsonAvlEntry* h);
  TJsonAvlEntry* Search(const rtl::String& k, TJsonAvlSearchTypes st = {stEQual}) const;
  // Removes the member and answers its value; nil for an absent name.
  IJsonObject Delete(const rtl::String& k);
  void Clear(bool all = false);
  // Removes the members holding nil; with all, packs every remaining value too.
  void Pack(bool all = false);
  // A new iterator, off the table until moved.
  rtl::Owned<TJsonAvlIterator> GetEnumerator() const;
  // Calls f with every entry in iteration order; f must not change the table.
  template <class F>
  void InOrder(F&& f) const {
    InOrderFrom(FRoot, f);
  }

  // The ordinal comparison of the names, stopping at the first NUL.
  virtual int CompareNodeNode(const TJsonAvlEntry* node1, const TJsonAvlEntry* node2) const;
  virtual int CompareKeyNode(const rtl::String& k, const TJsonAvlEntry* h) const;

 protected:
  virtual void doDeleteEntry(TJsonAvlEntry* entry, bool all);
  // Frees an entry wherever it was made.
  static void FreeEntry(TJsonAvlEntry* entry);

 private:
  friend class TJsonAvlIterator;
  friend class TJsonTableString;
  friend struct TJsonAvlShape;
  friend struct detail::TPooledValues;
  static int StrComp(const rtl::Char* a, const rtl::Char* b);
  // Where a key lies against a node: below 0 earlier, 0 the same member, above 0 later.
  int KeyOrder(rtl::Cardinal hk, const rtl::String& k, const TJsonAvlEntry* node) const;
  bool RemoveFrom(TJsonAvlEntry*& p, rtl::Cardinal hk, const rtl::String& k, TJsonAvlEntry*& found);
  void FreeSubtree(TJsonAvlEntry* p, bool all);
  template <class F>
  static void InOrderFrom(const TJsonAvlEntry* p, F& f) {
    while (p != nullptr) {
      InOrderFrom(p->FLt, f);
      f(p);
      p = p->FGt;
    }
  }

  TJsonAvlEntry* FRoot = nullptr;
  rtl::Integer FCount = 0;
};

class TJsonAvlIterator : public rtl::TObject {
  RTL_CLASS(TJsonAvlIterator, rtl::TObject)
 public:
  explicit TJsonAvlIterator(const TJsonAvlTree* tree) : FTree(tree) {}

  void Search(const rtl::String& k, TJsonAvlSearchTypes st = {stEQual});
  void First();
  void Last();
  TJsonAvlEntry* GetIter() const { return FDepth < 0 ? nullptr : FPath[FDepth]; }
  TJsonAvlEntry* Current() const { return GetIter(); }
  void Next();
  void Prior();
  bool MoveNext();

 private:
  void DownTo(TJsonAvlEntry* node, bool gt);

  const TJsonAvlTree* FTree;
  std::uint32_t FBranch = 0;
  rtl::Integer FDepth = -1;
  // FPath[0] is the root, FPath[FDepth] the current entry; bit i of FBranch tells that
  // the step from FPath[i] to FPath[i + 1] went to the later side.
  TJsonAvlEntry* FPath[MaxAvlHeight + 1] = {};
};

// A member name of a parsed document, kept once in its pool: the name's units follow.
struct TJsonPackedName {
  rtl::Cardinal Hash;
  std::uint32_t Length;
  const rtl::Char* Text() const { return reinterpret_cast<const rtl::Char*>(this + 1); }
};

// A member of a parsed table: it holds one reference to its value (never nil).
struct TJsonPackedMember {
  const TJsonPackedName* Name;
  void* Value;
};

// The member table of an object value. Entries own one reference to their value (nil
// allowed). The operations take a member name, never a path.
//
// A table read by a parse starts packed: its members lie in member order in one run in
// the document's pool, two words each. The tree is built from them the first time the
// table is handed out (Unpack, which any thread may call); writing and freeing a table
// read nothing else.
class TJsonTableString : public TJsonAvlTree {
  RTL_CLASS(TJsonTableString, TJsonAvlTree)
 public:
  TJsonTableString() = default;
  // Releases the values also when the table was not freed through Destroy.
  ~TJsonTableString() override;
  void Destroy() override;

  // Builds the tree of a packed table; nothing for a table that is a tree already.
  void Unpack() {
    if (FPacked.load(std::memory_order_acquire) != nullptr) UnpackNow();
  }
  // Calls f(name, value) for every member in member order, value as stored (void*).
  template <class F>
  void ForEachMember(F&& f) const {
    if (const TJsonPackedMember* packed = FPacked.load(std::memory_order_acquire)) {
      for (rtl::Integer i = 0; i < FCount; ++i)
        f(std::u16string_view(packed[i].Name->Text(), packed[i].Name->Length), packed[i].Value);
      return;
    }
    InOrder([&f](const TJsonAvlEntry* e) { f(e->NameView(), e->Ptr()); });
  }

  bool Find(const rtl::String& k, IJsonObject& value) const;
  bool Exists(const rtl::String& k) const { return Search(k) != nullptr; }

  IJsonObject GetO(const rtl::String& k) const;
  void PutO(rtl::String k, IJsonObject value);
  rtl::String GetS(const rtl::String& k) const;
  void PutS(rtl::String k, const rtl::String& value);
  rtl::Int64 GetI(const rtl::String& k) const;
  void PutI(rtl::String k, rtl::Int64 value);
  double GetD(const rtl::String& k) const;
  void PutD(rtl::String k, double value);
  rtl::Currency GetC(const rtl::String& k) const;
  void PutC(rtl::String k, rtl::Currency value);
  bool GetB(const rtl::String& k) const;
  void PutB(rtl::String k, bool value);
  TJsonMethod GetM(const rtl::String& k) const;
  void PutM(rtl::String k, const TJsonMethod& value);
  // The value, or a new null value when absent or nil.
  IJsonObject GetN(const rtl::String& k) const;
  // Stores value, or a new null value when value is nil.
  void PutN(rtl::String k, const IJsonObject& value);

  // Arrays of the member names (as strings) and of the values, in iteration order.
  IJsonObject GetNames() const;
  IJsonObject GetValues() const;

 protected:
  void doDeleteEntry(TJsonAvlEntry* entry, bool all) override;

 private:
  friend struct detail::TPooledValues;
  void UnpackNow();
  // Releases the values of a packed table and leaves it empty.
  void ReleasePacked();
  std::atomic<const TJsonPackedMember*> FPacked{nullptr};
};

}  // namespace json
