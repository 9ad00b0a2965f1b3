/*
 * Exercises the hash dictionary with text keys: lookup, duplicates, removal, enumeration, a custom
 * comparer and ownership of stored objects. The ownership tests give each TTracked object a shared
 * counter and follow that counter through the dictionary's calls, so a leak or a double free shows
 * as a wrong number. The other tests store plain integers and check what remains reachable.
 */
#include "platform/rtl/dictionary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/support/tracked_object.h"

namespace {

using rtl::Integer;
using rtl::String;

using TOwningDictionary = rtl::TObjectDictionary<String, TTracked*>;

// Ownership covers the values alone; the keys are strings and need no freeing by the dictionary.
rtl::Owned<TOwningDictionary> MakeOwning() {
  return rtl::Owned<TOwningDictionary>(rtl::Create<TOwningDictionary>(rtl::TDictionaryOwnerships{rtl::doOwnsValues}));
}

TEST(Dictionary, KeysCompareExactlyByDefault) {
  rtl::Owned<rtl::TDictionary<String, Integer>> dict(rtl::Create<rtl::TDictionary<String, Integer>>());
  dict->Add(u"Width", 1);
  dict->Add(u"width", 2);
  EXPECT_EQ(dict->Count(), 2);
  Integer value = -1;
  EXPECT_TRUE(dict->TryGetValue(u"width", value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(dict->TryGetValue(u"WIDTH", value));
  // A miss overwrites the output with the default value, so the 2 from the earlier hit is gone.
  // Callers must not expect their old value to survive a failed lookup.
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(dict->ContainsKey(u"Width"));
  try {
    dict->Items(u"missing");
    FAIL() << "a missing key was read";
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), u"Item not found");
  }
}

TEST(Dictionary, DuplicateKeyRaisesAndLeavesTheEntryAsItWas) {
  // Declared before the dictionary, so the counter is still alive when the remaining objects are
  // freed at the end of the test.
  int freed = 0;
  auto dict = MakeOwning();
  TTracked* first = rtl::Create<TTracked>(freed);
  dict->Add(u"k", first);
  // Held by its own owner because the refused Add must not take it over. If the dictionary kept or
  // freed it, the object would be freed twice.
  rtl::Owned<TTracked> second(rtl::Create<TTracked>(freed));
  try {
    dict->Add(u"k", second.get());
    FAIL() << "a duplicate key was accepted";
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), u"Duplicate key");
  }
  EXPECT_EQ(dict->Count(), 1);
  EXPECT_EQ(dict->Items(u"k"), first);
  EXPECT_EQ(freed, 0);
}

TEST(Dictionary, OwnedValuesAreFreedWhenRemovedReplacedClearedOrTheDictionaryGoes) {
  int freed = 0;
  auto dict = MakeOwning();
  for (const char16_t* key : {u"a", u"b", u"c", u"d"}) dict->Add(key, rtl::Create<TTracked>(freed));
  dict->Remove(u"a");
  EXPECT_EQ(freed, 1);
  dict->Remove(u"absent");
  EXPECT_EQ(freed, 1);
  dict->AddOrSetValue(u"b", rtl::Create<TTracked>(freed));
  EXPECT_EQ(freed, 2);
  // Setting the value a key already holds must not free it.
  dict->SetItems(u"b", dict->Items(u"b"));
  EXPECT_EQ(freed, 2);
  // Three values are left, the new one under "b" and those under "c" and "d", which takes the
  // count from 2 to 5.
  dict->Clear();
  EXPECT_EQ(freed, 5);
  dict->Add(u"e", rtl::Create<TTracked>(freed));
  dict.reset();
  EXPECT_EQ(freed, 6);
  {
    // This one is a local object, so its destructor alone, without a call to Free, has to release
    // the value.
    TOwningDictionary deleted_without_free(rtl::TDictionaryOwnerships{rtl::doOwnsValues});
    deleted_without_free.Add(u"f", rtl::Create<TTracked>(freed));
  }
  EXPECT_EQ(freed, 7);
}

// Text keys collide in the table, so removals must move later entries of a probe run back.
TEST(Dictionary, EveryKeyStaysReachableAfterManyRemovals) {
  auto key = [](Integer i) {
    std::string s = "key" + std::to_string(i);
    return String(s.begin(), s.end());
  };
  rtl::Owned<rtl::TDictionary<String, Integer>> dict(rtl::Create<rtl::TDictionary<String, Integer>>());
  for (Integer i = 0; i < 1000; ++i) dict->Add(key(i), i * 2);
  // Removes 0, 3, 6 up to 999, which is 334 keys, and leaves 666. The loop below also checks that
  // the removed keys are really gone.
  for (Integer i = 0; i < 1000; i += 3) dict->Remove(key(i));
  EXPECT_EQ(dict->Count(), 666);
  for (Integer i = 0; i < 1000; ++i) {
    Integer value = 0;
    EXPECT_EQ(dict->TryGetValue(key(i), value), i % 3 != 0) << i;
    if (i % 3 != 0) {
      EXPECT_EQ(value, i * 2);
    }
  }
}

TEST(Dictionary, EnumerationVisitsEachPairOnceInTheSameOrderForTheSameAdditions) {
  auto fill = [] {
    rtl::Owned<rtl::TDictionary<String, Integer>> dict(rtl::Create<rtl::TDictionary<String, Integer>>());
    // The last character runs through 50 consecutive codes from "A", so no two keys are equal.
    for (Integer i = 0; i < 50; ++i) dict->Add(u"key" + rtl::String(1, static_cast<rtl::Char>(u'A' + i)), i);
    return dict;
  };
  auto one = fill(), two = fill();
  std::vector<String> order_one, order_two;
  std::set<Integer> values;
  // One dictionary is walked by iterator and the other through ToArray, so the two ways of listing
  // must agree on the order as well.
  for (const auto& pair : *one) {
    order_one.push_back(pair.Key);
    values.insert(pair.Value);
  }
  for (const auto& pair : two->ToArray()) order_two.push_back(pair.Key);
  EXPECT_EQ(order_one, order_two);
  // The values were 0 to 49, so 50 distinct ones mean that no pair was skipped.
  EXPECT_EQ(values.size(), 50u);
}

class TCaseInsensitive : public rtl::TInterfacedObject, public rtl::IEqualityComparer<String> {
 public:
  bool Equals(const String& Left, const String& Right) override { return rtl::SameText(Left, Right); }
  // Keys that Equals treats as the same must hash the same, or a lookup would search the wrong
  // place. Hashing the upper-case form gives "Host" and "HOST" one hash. The length is passed in
  // bytes, not characters.
  Integer GetHashCode(const String& Value) override {
    String upper = rtl::UpperCase(Value);
    return rtl::detail::HashBytes(upper.data(), upper.size() * sizeof(rtl::Char));
  }
};

TEST(Dictionary, ComparerDecidesWhichKeysAreEqual) {
  rtl::RefPtr<rtl::IEqualityComparer<String>> comparer(rtl::Create<TCaseInsensitive>());
  rtl::Owned<rtl::TDictionary<String, Integer>> dict(rtl::Create<rtl::TDictionary<String, Integer>>(comparer));
  dict->Add(u"Host", 1);
  EXPECT_THROW(dict->Add(u"HOST", 2), rtl::EListError);
  // "host" finds the entry stored as "Host" and replaces its value, so the count stays at 1.
  dict->AddOrSetValue(u"host", 3);
  EXPECT_EQ(dict->Count(), 1);
  EXPECT_EQ(dict->Items(u"HoSt"), 3);
}

}  // namespace
