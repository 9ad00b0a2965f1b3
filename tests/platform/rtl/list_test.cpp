/*
 * Checks rtl::TList, a list of untyped pointers, and TObjectList, which can also own its items. A
 * recording subclass logs notifications, and tracked objects raise a counter when they are freed,
 * so the tests can see items enter, leave and be destroyed. Index and count errors are compared by
 * message text through ListErrorMessage. The sort tests fix the order of equal keys and check that
 * no item is lost when the comparison makes no sense.
 */
#include "platform/rtl/list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/support/tracked_object.h"

namespace {

using rtl::Integer;
using rtl::String;
using rtl::TList;
using rtl::TListNotification;
using rtl::TObjectList;

class TRecordingList : public TList {
 public:
  std::vector<std::pair<void*, TListNotification>> Log;

 protected:
  // Appending keeps the order of the calls, so a test can compare the whole sequence of entering
  // and leaving items at once.
  void Notify(void* Ptr, TListNotification Action) override { Log.emplace_back(Ptr, Action); }
};

// The marker text makes a missing exception fail the comparison with a readable result. Exceptions
// other than EListError pass through and fail the test.
String ListErrorMessage(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const rtl::EListError& e) {
    return e.Message();
  }
  return u"<no error>";
}

// Only the addresses of these matter; the tests do not read their values through the list.
int a, b, c;

TEST(List, GrowsWithNilHolesAndPackRemovesThem) {
  rtl::Owned<TList> list(rtl::Create<TList>());
  list->Add(&a);
  // Growing fills entries 1 to 3 with null. After the Put below the list is a, null, b, null, and
  // Pack closes the gaps without changing the order of a and b.
  list->SetCount(4);
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Items(0), &a);
  EXPECT_EQ(list->Items(3), nullptr);
  list->Put(2, &b);
  list->Pack();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->First(), &a);
  EXPECT_EQ(list->Last(), &b);
}

TEST(List, BadIndexesAndCountsRaiseWithTheIndexInTheText) {
  rtl::Owned<TList> list(rtl::Create<TList>());
  list->Add(&a);
  list->Add(&b);
  struct Case {
    std::function<void()> Action;
    // The list holds two items, so 2 is the first bad index for Items, Delete and the target of
    // Move. Exchange and Move take two indexes, and the message names the bad one. A capacity of 1
    // fails because it is below the count.
    String Expected;
  } cases[] = {
      {[&] { list->Items(-1); }, u"List index out of bounds (-1)"},
      {[&] { list->Items(2); }, u"List index out of bounds (2)"},
      {[&] { list->Put(5, &c); }, u"List index out of bounds (5)"},
      {[&] { list->Delete(2); }, u"List index out of bounds (2)"},
      {[&] { list->Insert(3, &c); }, u"List index out of bounds (3)"},
      {[&] { list->Exchange(0, 7); }, u"List index out of bounds (7)"},
      {[&] { list->Move(0, 2); }, u"List index out of bounds (2)"},
      {[&] { list->SetCount(-1); }, u"List count out of bounds (-1)"},
      {[&] { list->SetCapacity(1); }, u"List capacity out of bounds (1)"},
  };
  for (const auto& test : cases) EXPECT_EQ(ListErrorMessage(test.Action), test.Expected);
  EXPECT_EQ(list->Count(), 2);
  list->Clear();
  EXPECT_EQ(ListErrorMessage([&] { list->First(); }), u"List index out of bounds (0)");
  // Last asks for index Count - 1, which is -1 on an empty list.
  EXPECT_EQ(ListErrorMessage([&] { list->Last(); }), u"List index out of bounds (-1)");
}

TEST(List, NotifiesNonNilItemsThatEnterAndLeave) {
  rtl::Owned<TRecordingList> list(rtl::Create<TRecordingList>());
  list->Add(&a);
  list->Add(nullptr);
  list->Insert(0, &b);
  list->Put(0, &c);   // b deleted, c added
  list->Extract(&a);  // extracted only, not deleted
  list->SetCount(0);  // deletes from the end: the nil entry reports nothing
  using V = std::vector<std::pair<void*, TListNotification>>;
  EXPECT_EQ(list->Log, (V{{&a, rtl::lnAdded},
                          {&b, rtl::lnAdded},
                          {&b, rtl::lnDeleted},
                          {&c, rtl::lnAdded},
                          {&a, rtl::lnExtracted},
                          {&c, rtl::lnDeleted}}));
  // The item has already left, so Extract returns null instead of raising an error.
  EXPECT_EQ(list->Extract(&a), nullptr);
}

TEST(List, RemoveMoveAndExchangeKeepTheOtherItemsInOrder) {
  rtl::Owned<TList> list(rtl::Create<TList>());
  int items[5];
  for (int& item : items) list->Add(&item);
  list->Move(0, 3);                       // 1 2 3 0 4
  list->Exchange(0, 4);                   // 4 2 3 0 1
  // Remove returns the index at which the item stood, or -1 when it is not in the list.
  EXPECT_EQ(list->Remove(&items[3]), 2);  // 4 2 0 1
  EXPECT_EQ(list->Remove(&a), -1);
  std::vector<void*> expected{&items[4], &items[2], &items[0], &items[1]};
  EXPECT_EQ(list->List(), expected);
  EXPECT_EQ(list->IndexOf(&items[0]), 2);
}

// Items are "<key><tag>"; the sort looks at the key only, so the tags show where equal
// keys end up. The original's quick sort is not stable and leaves exactly this order.
TEST(List, SortIsTheOriginalUnstableQuickSort) {
  std::vector<std::string> items{"3a", "1a", "2a", "1b", "3b", "2b", "1c", "2c"};
  rtl::Owned<TList> list(rtl::Create<TList>());
  for (auto& item : items) list->Add(&item);
  // Only the sign of the result matters, and items with the same digit give 0 whatever their tag.
  list->Sort([](void* x, void* y) -> Integer {
    return static_cast<std::string*>(x)->front() - static_cast<std::string*>(y)->front();
  });
  std::vector<std::string> sorted;
  for (void* p : list->List()) sorted.push_back(*static_cast<std::string*>(p));
  EXPECT_EQ(sorted, (std::vector<std::string>{"1b", "1c", "1a", "2b", "2c", "2a", "3a", "3b"}));
}

TEST(List, SortWithAnInconsistentComparisonStaysInsideTheList) {
  rtl::Owned<TList> list(rtl::Create<TList>());
  int items[9];
  for (int& item : items) list->Add(&item);
  // When every item claims to be smaller, or larger, than the pivot, no comparison stops the scan,
  // so a quick sort needs bounds of its own to stay inside the array. The resulting order means
  // nothing here; only the count and the presence of all nine items are checked.
  list->Sort([](void*, void*) -> Integer { return -1; });
  list->Sort([](void*, void*) -> Integer { return 1; });
  EXPECT_EQ(list->Count(), 9);
  for (int& item : items) EXPECT_GE(list->IndexOf(&item), 0);
}

TEST(ObjectList, DoesNotOwnItsItemsUnlessCreatedAsOwning) {
  int freed = 0;
  rtl::Owned<TTracked> kept(rtl::Create<TTracked>(freed));
  {
    // The item leaves in three ways, through Delete, through Clear and with the list itself, and
    // none of them may free it, since kept still owns it.
    rtl::Owned<TObjectList> list(rtl::Create<TObjectList>());
    EXPECT_FALSE(list->OwnsObjects());
    list->Add(kept.get());
    list->Delete(0);
    list->Add(kept.get());
    list->Clear();
    list->Add(kept.get());
  }
  EXPECT_EQ(freed, 0);
}

TEST(ObjectList, OwningListFreesWhatItDeletesReplacesClearsAndHoldsAtTheEnd) {
  int freed = 0;
  rtl::Owned<TObjectList> list(rtl::Create<TObjectList>(true));
  // Seven objects are made in all, six here and one in SetItems, which is why the counter ends at
  // 7.
  for (int i = 0; i < 6; ++i) list->Add(rtl::Create<TTracked>(freed));
  list->Delete(0);
  EXPECT_EQ(freed, 1);
  list->SetItems(0, rtl::Create<TTracked>(freed));
  EXPECT_EQ(freed, 2);
  list->Remove(list->Items(0));
  EXPECT_EQ(freed, 3);
  // Extract hands the object to the caller, so the counter stays at 3 and extracted has to free it
  // later.
  rtl::Owned<rtl::TObject> extracted(list->Extract(list->Items(0)));
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(list->Count(), 3);
  // Cutting the count from 3 to 2 frees one object, destroying the list frees the other two, and
  // the extracted one comes last: 4, 6, 7.
  list->SetCount(2);
  EXPECT_EQ(freed, 4);
  list.reset();
  EXPECT_EQ(freed, 6);
  extracted.reset();
  EXPECT_EQ(freed, 7);
}

TEST(ObjectList, OwningListDeletedWithoutFreeStillFreesItsItems) {
  int freed = 0;
  {
    // The list is a local object, so its destructor alone has to free the item, and the null entry
    // must not disturb that.
    TObjectList list(true);
    list.Add(rtl::Create<TTracked>(freed));
    list.Add(nullptr);
  }
  EXPECT_EQ(freed, 1);
}

TEST(ObjectList, TypedListReadsAndSortsItsClass) {
  struct TItem : rtl::TObject {
    explicit TItem(int v) : Value(v) {}
    int Value;
  };
  rtl::Owned<rtl::TObjectListOf<TItem>> list(rtl::Create<rtl::TObjectListOf<TItem>>(true));
  for (int v : {3, 1, 2}) list->Add(rtl::Create<TItem>(v));
  // The typed list passes TItem pointers to the comparison, so no casts are needed. Subtracting
  // cannot overflow with values from 1 to 3.
  list->Sort([](TItem* x, TItem* y) -> Integer { return x->Value - y->Value; });
  EXPECT_EQ(list->First()->Value, 1);
  EXPECT_EQ(list->Items(1)->Value, 2);
  EXPECT_EQ(list->Last()->Value, 3);
}

}  // namespace
