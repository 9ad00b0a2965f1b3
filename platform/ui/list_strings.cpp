// The lines of the list controls: text, object and the control's state per line, kept
// together so that a selection or a check mark stays on its line whatever is inserted,
// deleted or sorted around it.

#include <algorithm>

#include "platform/ui/lists.h"

namespace ui {

void TListStrings::CheckIndex(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FItems.size())) Error(u"List index out of bounds (%d)", Index);
}

TListStrings::TItem& TListStrings::Item(int Index) {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

const TListStrings::TItem& TListStrings::Item(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

String TListStrings::Get(rtl::Integer Index) const { return Item(Index).Text; }

TObject* TListStrings::GetObject(rtl::Integer Index) const { return Item(Index).Object; }

void TListStrings::PutObject(rtl::Integer Index, TObject* AObject) {
  Item(Index).Object = AObject;
  Refresh();
}

void TListStrings::Put(rtl::Integer Index, const String& S) {
  TItem& Line = Item(Index);
  Line.Text = S;
  // A variable-height line is measured again with its new text.
  Line.Height = 0;
  Refresh();
}

rtl::Integer TListStrings::AddObject(const String& S, TObject* AObject) {
  int Index = static_cast<int>(FItems.size());
  if (FClient->ItemsSorted()) {
    // After the equal lines already there, so lines that compare equal keep the order
    // they were added in.
    auto At = std::upper_bound(FItems.begin(), FItems.end(), S, [this](const String& Value, const TItem& Line) {
      return CompareStrings(Value, Line.Text) < 0;
    });
    Index = static_cast<int>(At - FItems.begin());
  }
  InsertObject(Index, S, AObject);
  return Index;
}

void TListStrings::InsertObject(rtl::Integer Index, const String& S, TObject* AObject) {
  if (Index < 0 || Index > static_cast<int>(FItems.size())) Error(u"List index out of bounds (%d)", Index);
  TItem Line;
  Line.Text = S;
  Line.Object = AObject;
  FItems.insert(FItems.begin() + Index, std::move(Line));
  FClient->ItemInserted(Index);
  Refresh();
}

void TListStrings::Delete(rtl::Integer Index) {
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
  FClient->ItemDeleted(Index);
  Refresh();
}

void TListStrings::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  FClient->ItemsCleared();
  Refresh();
}

void TListStrings::Exchange(rtl::Integer Index1, rtl::Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  if (Index1 == Index2) return;
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  FClient->ItemsReordered();
  Refresh();
}

void TListStrings::Move(rtl::Integer CurIndex, rtl::Integer NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  TItem Line = std::move(FItems[static_cast<size_t>(CurIndex)]);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, std::move(Line));
  FClient->ItemsReordered();
  Refresh();
}

void TListStrings::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const TItem& A, const TItem& B) { return CompareStrings(A.Text, B.Text) < 0; });
  FClient->ItemsReordered();
  Refresh();
}

void TListStrings::SetUpdateState(bool Updating) {
  FUpdating = Updating;
  if (!Updating) FClient->ItemsRefresh();
}

void TListStrings::Refresh() {
  if (!FUpdating) FClient->ItemsRefresh();
}

}  // namespace ui
