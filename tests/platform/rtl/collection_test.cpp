/*
 * Checks how a collection creates, orders, moves, copies and frees its items, and which callbacks
 * it makes on the way. TBars turns each Update and Notify call into a line of text, so a test can
 * compare the exact sequence of calls with what it expects. Items appear in that log by ID, which
 * stays with the item, and not by index, which shifts as others come and go. Tests clear the log
 * after their setup so that only the step under test is compared.
 */
#include "platform/rtl/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"

namespace {

class TBar : public rtl::TCollectionItem {
  RTL_CLASS(TBar, rtl::TCollectionItem)
 public:
  explicit TBar(rtl::TCollection* Collection) : TCollectionItem(Collection) {}
  int Width = 0;
  // Changed(false) reports a change to this item alone, so outside an update block the
  // collection's Update receives the item and not null.
  void SetWidth(int Value) {
    Width = Value;
    Changed(false);
  }
  // Collection Assign copies items through this method. A source that is not a TBar is left to the
  // base class.
  void Assign(rtl::TPersistent* Source) override {
    if (auto* bar = dynamic_cast<TBar*>(Source)) {
      Width = bar->Width;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};

class TWideBar : public TBar {
  RTL_CLASS(TWideBar, TBar)
 public:
  using TBar::TBar;
  rtl::String GetDisplayName() const override { return u"wide"; }
};

// Records Update and Notify calls as text.
class TBars : public rtl::TOwnedCollection {
 public:
  explicit TBars(rtl::TPersistent* AOwner, const rtl::TClass* AItemClass = TBar::StaticClass())
      : TOwnedCollection(AOwner, AItemClass) {}
  std::vector<std::string> Log;

 protected:
  // A null item means the collection changed as a whole.
  void Update(rtl::TCollectionItem* Item) override {
    Log.push_back(Item == nullptr ? "update all" : "update " + std::to_string(Item->ID()));
  }
  void Notify(rtl::TCollectionItem* Item, rtl::TCollectionNotification Action) override {
    // Indexed by the enumerator's value, so the order of these words must match the order of
    // TCollectionNotification.
    static const char* names[] = {"added", "extracting", "deleting"};
    Log.push_back(std::string(names[Action]) + " " + std::to_string(Item->ID()));
  }
};

using Log = std::vector<std::string>;

rtl::Owned<TBars> Bars(rtl::TPersistent* AOwner, const rtl::TClass* AItemClass = TBar::StaticClass()) {
  return rtl::MakeOwned<TBars>(AOwner, AItemClass);
}

// Widens each char to one UTF-16 unit, which is right only for ASCII text.
rtl::String Ascii(const std::string& s) { return rtl::String(s.begin(), s.end()); }

TEST(Collection, AddMakesItemsOfTheItemClassAndNotifies) {
  auto bars = Bars(nullptr, TWideBar::StaticClass());
  rtl::TCollectionItem* item = bars->Add();
  EXPECT_NE(dynamic_cast<TWideBar*>(item), nullptr);
  EXPECT_EQ(item->Collection(), bars.get());
  EXPECT_EQ(item->DisplayName(), u"wide");
  // IDs start at 0, and the item's notification comes before the update.
  EXPECT_EQ(bars->Log, (Log{"added 0", "update all"}));
  bars->Add();
  EXPECT_EQ(bars->Items(1)->ID(), 1);
  EXPECT_EQ(bars->FindItemID(1), bars->Items(1));
  EXPECT_EQ(bars->FindItemID(5), nullptr);
}

TEST(Collection, UpdateRunsOnceAtTheOutermostEndUpdate) {
  auto bars = Bars(nullptr);
  bars->BeginUpdate();
  bars->BeginUpdate();
  auto* bar = static_cast<TBar*>(bars->Add());
  bar->SetWidth(3);
  // The inner EndUpdate only lowers the count from 2 to 1. Notify is not held back by the block,
  // so "added 0" is already logged, while the updates from Add and SetWidth wait and merge into
  // one "update all".
  bars->EndUpdate();
  EXPECT_EQ(bars->UpdateCount(), 1);
  EXPECT_EQ(bars->Log, Log{"added 0"});
  bars->EndUpdate();
  EXPECT_EQ(bars->Log, (Log{"added 0", "update all"}));
  bars->Log.clear();
  bar->SetWidth(4);
  EXPECT_EQ(bars->Log, Log{"update 0"});
}

TEST(Collection, DeleteNotifiesDeletingThenExtractingAndClearFreesInOneUpdate) {
  auto bars = Bars(nullptr);
  bars->Add();
  bars->Add();
  bars->Add();
  bars->Log.clear();
  // Removing the middle item leaves IDs 0 and 2, so the item now at index 1 still has ID 2.
  bars->Delete(1);
  EXPECT_EQ(bars->Log, (Log{"deleting 1", "extracting 1", "update all"}));
  EXPECT_EQ(bars->Count(), 2);
  EXPECT_EQ(bars->Items(1)->ID(), 2);
  bars->Log.clear();
  bars->Clear();
  // Clear takes items from the end and sends no "deleting" notice, unlike Delete.
  EXPECT_EQ(bars->Log, (Log{"extracting 2", "extracting 0", "update all"}));
  EXPECT_EQ(bars->Count(), 0);
}

TEST(Collection, BadIndexRaisesListError) {
  auto bars = Bars(nullptr);
  bars->Add();
  // With one item, these are the indexes just outside each end of the valid range.
  for (int index : {-1, 1}) {
    try {
      bars->Items(index);
      FAIL() << index;
    } catch (const rtl::EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + Ascii(std::to_string(index)) + u")");
    }
  }
  EXPECT_THROW(bars->Delete(3), rtl::EListError);
  EXPECT_THROW(bars->Items(0)->SetIndex(4), rtl::EListError);
}

TEST(Collection, IndexAndCollectionAreWritable) {
  auto first = Bars(nullptr), second = Bars(nullptr);
  auto* a = first->Add();
  auto* b = first->Add();
  // The order is now c, a, b.
  auto* c = first->Insert(0);
  EXPECT_EQ(c->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  first->Log.clear();
  // The order becomes b, c, a. A move within the collection is a single update, with no item added
  // or extracted.
  b->SetIndex(0);
  EXPECT_EQ(first->Items(0), b);
  EXPECT_EQ(first->Log, Log{"update all"});
  b->SetCollection(second.get());
  EXPECT_EQ(first->Count(), 2);
  EXPECT_EQ(second->Items(0), b);
  EXPECT_EQ(b->Collection(), second.get());
  auto wide = Bars(nullptr, TWideBar::StaticClass());
  // This collection holds TWideBar items and b is a plain TBar, so the move is refused and b must
  // stay where it was.
  EXPECT_THROW(b->SetCollection(wide.get()), rtl::EListError);
  EXPECT_EQ(b->Collection(), second.get());
}

TEST(Collection, AssignClearsThenCopiesEachItemInOneUpdate) {
  auto source = Bars(nullptr), dest = Bars(nullptr);
  static_cast<TBar*>(source->Add())->Width = 10;
  static_cast<TBar*>(source->Add())->Width = 20;
  dest->Add();
  dest->Log.clear();
  dest->Assign(source.get());
  ASSERT_EQ(dest->Count(), 2);
  EXPECT_EQ(static_cast<TBar*>(dest->Items(0))->Width, 10);
  EXPECT_EQ(static_cast<TBar*>(dest->Items(1))->Width, 20);
  // The cleared item had ID 0 and the copies get 1 and 2, so IDs are not reused after clearing.
  EXPECT_EQ(dest->Log, (Log{"extracting 0", "added 1", "added 2", "update all"}));
  rtl::Owned<rtl::TComponent> not_a_collection(rtl::Create<rtl::TComponent>(nullptr));
  EXPECT_THROW(dest->Assign(not_a_collection.get()), rtl::EConvertError);
}

TEST(Collection, NamePathsGoThroughTheOwner) {
  rtl::Owned<rtl::TComponent> grid(rtl::Create<rtl::TComponent>(nullptr));
  grid->SetName(u"Grid1");
  auto bars = Bars(grid.get());
  auto* bar = bars->Add();
  // Without a property name the path falls back to the class name. Once one is set, the path is
  // the owner's name, a dot and the property name, and an item adds its index in brackets.
  EXPECT_EQ(bars->GetNamePath(), u"TBars");
  bars->SetPropName(u"AxisBars");
  EXPECT_EQ(bars->GetNamePath(), u"Grid1.AxisBars");
  EXPECT_EQ(bar->GetNamePath(), u"Grid1.AxisBars[0]");
  EXPECT_EQ(bars->Owner(), grid.get());
  EXPECT_EQ(bar->DisplayName(), u"TBar");
}

TEST(Collection, FreeingAnItemTakesItOut) {
  auto bars = Bars(nullptr);
  bars->Add();
  auto* second = bars->Add();
  // Freeing the item directly must also remove it from the list, or the collection would keep a
  // dangling pointer.
  rtl::Free(second);
  EXPECT_EQ(bars->Count(), 1);
  // An item may exist without a collection. It then has index -1, and its path is just its class
  // name.
  rtl::Owned<rtl::TCollectionItem> loose(rtl::Create<TBar>(nullptr));
  EXPECT_EQ(loose->Index(), -1);
  EXPECT_EQ(loose->GetNamePath(), u"TBar");
}

}  // namespace
