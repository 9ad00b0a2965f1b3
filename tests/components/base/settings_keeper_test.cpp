/*
 * Checks a tree of named settings in which a node holds integers, texts and nested nodes under
 * string keys. Reading goes through one Try method per kind, which reports by its result whether
 * the value fits that kind. A node owns the nested nodes it has accepted, so freeing the root is
 * enough, while a node it refused stays with the caller. The last test covers the shared comparer
 * that sorts nested nodes by their ColIndex entry.
 */
#include "components/base/settings_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "tests/support/tracked_object.h"

namespace {

using rtl::String;
using vd::TSettingsKeeperVd;

// A nested node that counts its freeing.
class TTrackedNode : public TSettingsKeeperVd {
 public:
  explicit TTrackedNode(int& Freed) : FFreed(Freed) {}
  void Destroy() override {
    ++FFreed;
    TSettingsKeeperVd::Destroy();
  }

 private:
  // Refers to a counter in the test, so the count can still be read after the node is gone.
  int& FFreed;
};

TEST(SettingsKeeper, ReadsIntegersAndTextsByTheirKinds) {
  rtl::Owned<TSettingsKeeperVd> node(rtl::Create<TSettingsKeeperVd>());
  node->Add(u"Twelve", String(u"12"));
  node->Add(u"Mixed", String(u"12a"));
  node->Add(u"Hex", String(u"$1F"));
  node->Add(u"Number", 7);
  node->Add(u"Nested", rtl::Create<TSettingsKeeperVd>());
  struct Case {
    const char16_t* Key;
    bool IsInteger;
    int Integer;
    bool IsText;
  };
  // A text that parses as a number answers to both kinds: "12" gives 12, and "$1F" is hexadecimal,
  // 16 + 15 = 31. "12a" fails as a whole instead of giving its leading digits. An integer is not
  // offered as text.
  for (const Case& c : {Case{u"Twelve", true, 12, true}, Case{u"Mixed", false, 0, true}, Case{u"Hex", true, 31, true},
                        Case{u"Number", true, 7, false}, Case{u"Nested", false, 0, false},
                        Case{u"Missing", false, 0, false}}) {
    int value = -1;
    EXPECT_EQ(node->TryGetIntegerValue(c.Key, value), c.IsInteger) << rtl::StringToUtf8(c.Key);
    if (c.IsInteger) {
      EXPECT_EQ(value, c.Integer) << rtl::StringToUtf8(c.Key);
    }
    // The old content shows that a failed read empties the variable and does not just leave it
    // alone.
    String text = u"stale";
    EXPECT_EQ(node->TryGetStringValue(c.Key, text), c.IsText) << rtl::StringToUtf8(c.Key);
    if (!c.IsText) {
      EXPECT_EQ(text, u"") << rtl::StringToUtf8(c.Key);
    }
  }
  TSettingsKeeperVd* nested = nullptr;
  EXPECT_TRUE(node->TryGetSubsettingsValue(u"Nested", nested));
  EXPECT_NE(nested, nullptr);
  // A failed read also resets the pointer, so the node found by the call before can't be mistaken
  // for a result.
  EXPECT_FALSE(node->TryGetSubsettingsValue(u"Number", nested));
  EXPECT_EQ(nested, nullptr);
}

TEST(SettingsKeeper, KeysAreExactAndADuplicateLeavesTheNodeAlone) {
  rtl::Owned<TSettingsKeeperVd> node(rtl::Create<TSettingsKeeperVd>());
  node->Add(u"Width", 10);
  // Differs from the first key only in case and still counts as a second entry.
  node->Add(u"width", 20);
  EXPECT_EQ(node->ToArray().size(), 2u);
  // Caught by hand because the message is checked along with the type.
  try {
    node->Add(u"Width", String(u"x"));
    FAIL();
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(e.Message(), u"Duplicate key");
  }
  int value = 0;
  ASSERT_TRUE(node->TryGetIntegerValue(u"Width", value));
  // The refused Add left the first value in place; it neither replaced nor removed it.
  EXPECT_EQ(value, 10);
  // A nested node refused stays the caller's.
  int freed = 0;
  auto* refused = rtl::Create<TTrackedNode>(freed);
  EXPECT_THROW(node->Add(u"width", refused), rtl::EListError);
  EXPECT_EQ(freed, 0);
  // Add threw without taking the node over, so this is the one place that frees it.
  rtl::Free(refused);
}

TEST(SettingsKeeper, FreeingTheRootFreesEveryNestedNode) {
  int freed = 0;
  auto* root = rtl::Create<TSettingsKeeperVd>();
  auto* child = rtl::Create<TTrackedNode>(freed);
  child->Add(u"Grandchild", rtl::Create<TTrackedNode>(freed));
  root->Add(u"Child", child);
  root->Add(u"Other", rtl::Create<TTrackedNode>(freed));
  rtl::Free(root);
  // Child, grandchild and the other node; the root is a plain node and does not count itself.
  EXPECT_EQ(freed, 3);
}

TEST(SettingsKeeper, TheComparerOrdersByColumnIndex) {
  rtl::Owned<TSettingsKeeperVd> columns(rtl::Create<TSettingsKeeperVd>());
  auto column = [&](const char16_t* Key, int Index) {
    auto* node = rtl::Create<TSettingsKeeperVd>();
    // A negative index stands for a node without any ColIndex entry.
    if (Index >= 0) node->Add(u"ColIndex", Index);
    columns->Add(Key, node);
  };
  column(u"Two", 2);
  column(u"Zero", 0);
  column(u"None", -1);
  auto comparer = vd::TSettingsKeeperVdCollectionByIndexComparer::Ordinal();
  EXPECT_EQ(comparer, vd::TSettingsKeeperVdCollectionByIndexComparer::Ordinal());
  std::vector<vd::TSettingsKeeperPairVd> pairs = columns->ToArray();
  std::stable_sort(pairs.begin(), pairs.end(),
                   [&](const auto& A, const auto& B) { return comparer->Compare(A, B) < 0; });
  // Only the last place is checked. "Zero" and "None" compare as equal, since a missing index
  // counts as 0, so their order follows whatever ToArray returned.
  EXPECT_EQ(pairs.back().Key, u"Two");
  const auto byKey = [&](const char16_t* Key) {
    return *std::find_if(pairs.begin(), pairs.end(), [&](const auto& P) { return P.Key == Key; });
  };
  EXPECT_EQ(comparer->Compare(byKey(u"Zero"), byKey(u"None")), 0);
  EXPECT_TRUE(comparer->Equals(byKey(u"Zero"), byKey(u"None")));
  // The node has index 2 and still hashes to 0, so the hash is not taken from the index.
  EXPECT_EQ(comparer->GetHashCode(byKey(u"Two")), 0);

  // The comparer expects both values to be settings nodes. An integer entry is another kind of
  // object, and the cast throws instead of treating it as index 0.
  columns->Add(u"Plain", 5);
  rtl::TObject* plain = nullptr;
  columns->TryGetValue(u"Plain", plain);
  EXPECT_THROW(comparer->Compare(vd::TSettingsKeeperPairVd{u"Plain", plain}, byKey(u"Two")), rtl::EInvalidCast);
}

}  // namespace
