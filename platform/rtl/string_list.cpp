/*
 * Keeps lists of strings, each line optionally paired with an object. The base half builds
 * editing, copying, searching and filing from virtual primitives such as Get, Insert and Delete,
 * so it works over different storage; the second half holds the lines in a vector and edits them
 * directly. There an edit calls Changing before it touches the vector and Changed after it, and
 * both consult the count kept by BeginUpdate and EndUpdate, which must be paired. Sort and Find
 * share CompareStrings, so the binary search agrees with the order.
 */
#include "platform/rtl/string_list.h"

#include <charconv>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/quick_sort.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

constexpr Char kStringListIndexError[] = u"List index out of bounds (%d)";
constexpr Char kSortedListError[] = u"Operation not allowed on sorted list";
constexpr Char kDuplicateString[] = u"String list does not allow duplicates";

}  // namespace

// ---- TStrings ------------------------------------------------------------------------------

void TStrings::Error(const String& Msg, Integer Data) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Data);
  String text = Msg;
  // Only the first "%d" is replaced, so Data 5 turns the index message into "List index out of
  // bounds (5)"; a message without it is raised unchanged.
  if (auto at = text.find(u"%d"); at != String::npos) text.replace(at, 2, String(digits, end));
  throw EStringListError(text);
}

void TStrings::Error(const String& Msg) { throw EStringListError(Msg); }

Integer TStrings::Add(const String& S) {
  Integer result = GetCount();
  Insert(result, S);
  return result;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer result = Add(S);
  // The index Add returned is used, not the old count, since a descendant may place the line
  // elsewhere.
  PutObject(result, AObject);
  return result;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

// Replaces the text by removing the line and inserting it again, for lists with no in-place edit;
// the object is fetched first and handed back with the new line.
void TStrings::Put(Integer Index, const String& S) {
  TObject* object = GetObject(Index);
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  // Emptied first, so that a list owning its objects does not free this one.
  PutObject(Index, nullptr);
  Delete(Index);
  InsertObject(Index, S, object);
}

TObject* TStrings::GetObject(Integer) const { return nullptr; }

void TStrings::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  auto* ancestor = dynamic_cast<TStrings*>(Filer->Ancestor());
  // An empty list still counts as data when its ancestor has lines, while a difference in objects
  // alone does not, since Equals looks at text only.
  const bool hasData = ancestor != nullptr ? !Equals(ancestor) : Count() > 0;
  Filer->DefineProperty(u"Strings", TReaderProc(this, &TStrings::ReadData), TWriterProc(this, &TStrings::WriteData),
                        hasData);
}

void TStrings::ReadData(TReader* Reader) {
  // One change for the owner, however many lines come back.
  BeginUpdate();
  rtl::ScopeExit endUpdate([&] { EndUpdate(); });
  Clear();
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) Add(Reader->ReadString());
  Reader->ReadListEnd();
}

// Must keep the layout ReadData expects: list start, one string per line, list end. Objects are
// not written.
void TStrings::WriteData(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < Count(); ++i) Writer->WriteString(Get(i));
  Writer->WriteListEnd();
}

void TStrings::PutObject(Integer, TObject*) {}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  String s1 = Get(Index1);
  TObject* o1 = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s1);
  PutObject(Index2, o1);
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  String s = Get(CurIndex);
  TObject* object = GetObject(CurIndex);
  PutObject(CurIndex, nullptr);
  Delete(CurIndex);
  InsertObject(NewIndex, s, object);
}

void TStrings::AddStrings(TStrings* Strings) {
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  for (Integer i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Clear below would empty the source as well if a list were assigned to itself.
  if (source == this) return;
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  Clear();
  // The encoding is copied as a pointer, so both lists then refer to the same encoding object.
  FEncoding = source->FEncoding;
  FWriteBOM = source->FWriteBOM;
  FNameValueSeparator = source->FNameValueSeparator;
  FQuoteChar = source->FQuoteChar;
  FDelimiter = source->FDelimiter;
  FStrictDelimiter = source->FStrictDelimiter;
  // The lines arrive through AddObject, so a sorted target puts them in its own order and applies
  // its own duplicate rule.
  AddStrings(source);
}

bool TStrings::Equals(TStrings* Strings) const {
  Integer count = GetCount();
  if (count != Strings->GetCount()) return false;
  for (Integer i = 0; i < count; ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

Integer TStrings::IndexOf(const String& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    String s = Get(i);
    auto p = s.find(FNameValueSeparator);
    // A line "a=b=c" has the name "a"; a line without the separator is skipped, even when the
    // whole of it equals Name.
    if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

// Compares pointers, so nullptr finds the first line without an object.
Integer TStrings::IndexOfObject(TObject* AObject) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // The count drops first, so a handler run from SetUpdateState sees no open bracket and its own
  // edits notify at once.
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

// ---- TStringList ---------------------------------------------------------------------------

void TStringList::Destroy() {
  // The events go first so that nothing is notified during teardown.
  FOnChange.Clear();
  FOnChanging.Clear();
  // Each pointer is nulled before its object is freed, so if Free throws, the destructor does not
  // free the same object again.
  if (FOwnsObjects)
    for (auto& item : FList) Free(std::exchange(item.FObject, nullptr));
  FList.clear();
  TStrings::Destroy();
}

TStringList::~TStringList() {
  if (!FOwnsObjects) return;
  for (auto& item : FList) {
    try {
      Free(item.FObject);
    } catch (...) {
      // Nothing leaves a destructor; an object that refuses to go is left alone.
    }
  }
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(kStringListIndexError, Index);
}

void TStringList::Changed() {
  if (UpdateCount() == 0) {
    if (FOnChange) FOnChange(this);
  } else {
    FChangedInUpdate = true;
  }
}

void TStringList::Changing() {
  if (UpdateCount() == 0) {
    if (FOnChanging) FOnChanging(this);
  } else if (!FChangingReported) {
    FChangingReported = true;
    if (FOnChanging) FOnChanging(this);
  }
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) {
    FChangingReported = false;
    FChangedInUpdate = false;
  } else if (FChangedInUpdate) {
    FChangingReported = false;
    FChangedInUpdate = false;
    if (FOnChange) FOnChange(this);
  }
}

String TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return FList[static_cast<size_t>(Index)].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::Put(Integer Index, const String& S) {
  if (FSorted) Error(kSortedListError);
  CheckIndex(Index);
  Changing();
  FList[static_cast<size_t>(Index)].FString = S;
  Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  FList[static_cast<size_t>(Index)].FObject = AObject;
  Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer result;
  if (!FSorted) {
    result = GetCount();
  } else if (Find(S, result)) {
    switch (FDuplicates) {
      case dupIgnore:
        // AObject is not stored here, and the existing line keeps its own object.
        return result;
      case dupError:
        Error(kDuplicateString);
      case dupAccept:
        break;
    }
  }
  InsertItem(result, S, AObject);
  return result;
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
  if (FSorted) Error(kSortedListError);
  if (Index < 0 || Index > GetCount()) Error(kStringListIndexError, Index);
  InsertItem(Index, S, AObject);
}

// Checks nothing itself: callers pass an index from 0 to the count and, on a sorted list, the
// place Find gave.
void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  // The object is noted before the erase and freed after it, so code run by its destruction no
  // longer finds the line.
  TObject* object = FList[static_cast<size_t>(Index)].FObject;
  FList.erase(FList.begin() + Index);
  if (FOwnsObjects) Free(object);
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  // The lines move to a local vector first, so the list already reads as empty while the objects
  // are being freed.
  std::vector<TStringItem> items;
  items.swap(FList);
  if (FOwnsObjects)
    for (auto& item : items) Free(item.FObject);
  Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
  Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (FSorted) Error(kSortedListError);
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Changing();
  TStringItem item = std::move(FList[static_cast<size_t>(CurIndex)]);
  FList.erase(FList.begin() + CurIndex);
  // NewIndex applies to the shortened list: in A, B, C, moving 0 to 2 leaves B, C and then gives
  // B, C, A. It passed CheckIndex against the old count, so it is at most the new size.
  FList.insert(FList.begin() + NewIndex, std::move(item));
  Changed();
}

Integer TStringList::IndexOf(const String& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  Integer result;
  return Find(S, result) ? result : -1;
}

bool TStringList::Find(const String& S, Integer& Index) const {
  bool result = false;
  Integer l = 0;
  Integer h = GetCount() - 1;
  while (l <= h) {
    Integer i = (l + h) >> 1;
    Integer c = CompareStrings(FList[static_cast<size_t>(i)].FString, S);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        result = true;
        // Without dupAccept a hit ends the search, since l now exceeds h. With dupAccept it goes
        // on left to the first equal line: for a, b, b, b, c and S = b the probes are 2, 0 and 1,
        // giving index 1 instead of 2.
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  Index = l;
  return result;
}

// The original's index-based quick sort: the pivot is tracked by index and follows its line
// when a swap moves it. The scans stop at the bounds, which only matters for a comparison
// that is not a consistent order; a consistent one leaves the original's (unstable) order.
void TStringList::QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare) {
  QuickSortRange(
      L, R, [this, &Compare](Integer A, Integer B) { return Compare(this, A, B); },
      [this](Integer A, Integer B) { std::swap(FList[static_cast<size_t>(A)], FList[static_cast<size_t>(B)]); });
}

void TStringList::Sort() {
  CustomSort([](TStringList* List, Integer Index1, Integer Index2) {
    return List->CompareStrings(List->FList[static_cast<size_t>(Index1)].FString,
                                List->FList[static_cast<size_t>(Index2)].FString);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // A list marked sorted is left as it is, because another order would break Find.
  if (FSorted || GetCount() <= 1) return;
  Changing();
  QuickSort(0, GetCount() - 1, Compare);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sort must run while FSorted is still false, since CustomSort does nothing on a sorted list.
  // Equal lines already present are kept, whatever Duplicates says.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (FSorted) {
    // Sort does nothing to a list marked sorted, so the mark is taken off first.
    SetSorted(false);
    SetSorted(true);
  }
}

// Sort, Find and IndexOf all depend on this result, so whatever alters it must also rebuild a
// sorted list, as SetCaseSensitive does.
Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

}  // namespace rtl
