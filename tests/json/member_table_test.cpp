/*
 * Exercises the JSON member table: an AVL tree keyed by a 32-bit hash of the name, walked from the
 * highest hash to the lowest. Tests fill a table through the typed putters, read it back through
 * getters, searches and iterators, and compare the order of names with a fixed list or with a
 * second table. After inserts and deletes the raw tree is also walked to check its balance
 * factors. The last test compares tables made by the parser with tables filled by hand, including
 * when several threads ask for one at once.
 */
#include "json/member_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "json/value.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

using namespace json;

namespace {

// Lists the names in iteration order. A new iterator stands before the first entry, so MoveNext
// has to run before GetIter is read; an empty table gives an empty list.
std::vector<rtl::String> Names(const TJsonTableString& t) {
  std::vector<rtl::String> names;
  TJsonAvlIterator it(&t);
  while (it.MoveNext()) names.push_back(it.GetIter()->Name());
  return names;
}

}  // namespace

namespace json {

// Checks the AVL shape: every factor equals the height difference and lies within -1..1,
// and the later side holds only later keys.
struct TJsonAvlShape {
  static const TJsonAvlEntry* Root(const TJsonAvlTree& t) { return t.FRoot; }
  // Returns the height of the subtree, 0 for an empty one. The flag is cleared on a mismatch and
  // not set again, so the caller must start it as true.
  static int Height(const TJsonAvlEntry* e, bool& ok) {
    if (e == nullptr) return 0;
    const int lt = Height(e->FLt, ok);
    const int gt = Height(e->FGt, ok);
    if (e->FBf != gt - lt || e->FBf < -1 || e->FBf > 1) ok = false;
    // The FLt side comes earlier in iteration, so its hash must not be smaller. Equal hashes pass
    // on either side, because the name then decides the order.
    if (e->FLt != nullptr && e->FLt->FHash < e->FHash) ok = false;
    if (e->FGt != nullptr && e->FGt->FHash > e->FHash) ok = false;
    return 1 + std::max(lt, gt);
  }
};

}  // namespace json

namespace {

int CheckedHeight(const TJsonAvlEntry* e, bool& ok) { return TJsonAvlShape::Height(e, ok); }
const TJsonAvlEntry* RootOf(const TJsonAvlTree& t) { return TJsonAvlShape::Root(t); }

}  // namespace

TEST(JsonMemberTable, HashOfGivenNames) {
  EXPECT_EQ(TJsonAvlEntry::Hash(u"a"), 0x9E370062u);
  EXPECT_EQ(TJsonAvlEntry::Hash(u"b"), 0x9E370063u);
  EXPECT_EQ(TJsonAvlEntry::Hash(u""), 0u);
  // Two units: ((0 * 129 + 'a' + k) * 129 + 'b' + k) mod 2^32, with k = 0x9E370001.
  const std::uint32_t k = 0x9E370001u;
  // The arithmetic is unsigned 32-bit and wraps, which gives the mod 2^32 of the formula.
  EXPECT_EQ(TJsonAvlEntry::Hash(u"ab"), (u'a' + k) * 129u + u'b' + k);
}

TEST(JsonMemberTable, IterationFollowsDescendingHash) {
  struct Case {
    std::vector<rtl::String> inserted;
    std::vector<rtl::String> expected;
  };
  // The same names appear in different insertion orders with one expected result, so the order
  // must come from the hashes alone. For example, "b" hashes to 0x9E370063 and "a" to 0x9E370062,
  // so "b" comes first either way.
  const Case cases[] = {
      {{u"a", u"b"}, {u"b", u"a"}},
      {{u"b", u"a"}, {u"b", u"a"}},
      {{u"jsonrpc", u"id", u"params", u"method"}, {u"method", u"params", u"id", u"jsonrpc"}},
      {{u"id", u"method", u"jsonrpc", u"params"}, {u"method", u"params", u"id", u"jsonrpc"}},
      {{u"workerId", u"clinicId", u"departmentId", u"specialityId", u"specialityName", u"doctorFio", u"status",
        u"workerName"},
       {u"specialityId", u"status", u"workerName", u"clinicId", u"departmentId", u"specialityName", u"doctorFio",
        u"workerId"}},
      // The empty name hashes to 0 and so comes last.
      {{u"", u"z", u"a"}, {u"z", u"a", u""}},
  };
  for (const Case& c : cases) {
    TJsonTableString t;
    for (const rtl::String& n : c.inserted) t.PutI(n, 1);
    EXPECT_EQ(Names(t), c.expected);
    EXPECT_EQ(t.count(), static_cast<rtl::Integer>(c.expected.size()));
  }
}

TEST(JsonMemberTable, EqualHashesOrderByName) {
  // "b" + x and "a" + y collide when 129 * ('b' - 'a') = y - x: "b\0" against "a\x81".
  const rtl::String hi{u'b', u'\0'};
  // Both sums agree before the constants are added: 98 * 129 + 0 = 12642 and 97 * 129 + 129 =
  // 12642.
  const rtl::String lo{u'a', u'\x81'};
  ASSERT_EQ(TJsonAvlEntry::Hash(hi), TJsonAvlEntry::Hash(lo));
  TJsonTableString t;
  t.PutI(hi, 1);
  t.PutI(lo, 2);
  // The name with the lower first unit comes first although it was put second, and both stay: an
  // equal hash alone must not count as the same name.
  EXPECT_EQ(Names(t), (std::vector<rtl::String>{lo, hi}));
  EXPECT_EQ(t.GetI(hi), 1);
  EXPECT_EQ(t.GetI(lo), 2);
}

TEST(JsonMemberTable, PutOfExistingNameReplacesInPlaceAndReleasesOld) {
  TJsonTableString t;
  for (const char16_t* n : {u"workerId", u"status", u"clinicId"}) t.PutI(n, 1);
  const auto before = Names(t);
  IJsonObject old = t.GetO(u"status");
  TJsonAvlEntry* node = t.Search(u"status");
  // One reference is held by the table and one by the local variable; after the replacement only
  // the local one is left.
  ASSERT_EQ(old->RefCount(), 2);
  t.PutS(u"status", u"new");
  EXPECT_EQ(old->RefCount(), 1);
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(Names(t), before);
  // The entry itself is kept and just its value is swapped, so a pointer to the entry survives a
  // put of the same name.
  EXPECT_EQ(t.Search(u"status"), node);
  EXPECT_EQ(t.GetS(u"status"), u"new");
}

TEST(JsonMemberTable, TypedGettersAndPutters) {
  TJsonTableString t;
  t.PutS(u"s", u"42");
  t.PutI(u"i", 7);
  t.PutD(u"d", 2.5);
  t.PutC(u"c", rtl::Currency::FromRaw(15000));
  t.PutB(u"b", true);
  t.PutN(u"n", nullptr);
  t.PutN(u"v", TJsonObject::Create(3));
  t.PutO(u"nil", nullptr);
  EXPECT_EQ(t.GetI(u"s"), 42);
  EXPECT_EQ(t.GetS(u"i"), u"7");
  EXPECT_EQ(t.GetD(u"d"), 2.5);
  EXPECT_EQ(t.GetC(u"c").Raw(), 15000);
  EXPECT_TRUE(t.GetB(u"b"));
  // PutN turns a null pointer into a null value object, while PutO below stores the null pointer
  // itself. The name then exists with no object behind it, and GetN answers with a null value in
  // its place.
  EXPECT_TRUE(ValueIsKind(t.GetO(u"n"), stNull));
  EXPECT_TRUE(t.GetO(u"n") != nullptr);
  EXPECT_EQ(t.GetI(u"v"), 3);
  EXPECT_TRUE(t.Exists(u"nil"));
  EXPECT_TRUE(t.GetO(u"nil") == nullptr);
  EXPECT_TRUE(ValueIsKind(t.GetN(u"nil"), stNull));
  // Absent names give the defaults.
  EXPECT_EQ(t.GetI(u"x"), 0);
  EXPECT_EQ(t.GetS(u"x"), u"");
  EXPECT_FALSE(t.GetB(u"x"));
  EXPECT_FALSE(t.Exists(u"x"));
  EXPECT_FALSE(t.GetM(u"x"));
  IJsonObject found;
  EXPECT_FALSE(t.Find(u"x", found));
  EXPECT_TRUE(t.Find(u"i", found));
  EXPECT_EQ(found->AsInteger(), 7);
}

TEST(JsonMemberTable, NamesAndValuesInIterationOrder) {
  TJsonTableString t;
  t.PutI(u"a", 1);
  t.PutO(u"b", nullptr);
  IJsonObject names = t.GetNames();
  IJsonObject values = t.GetValues();
  EXPECT_EQ(names->AsJSon(), u"[\"b\",\"a\"]");
  // A nil member keeps its slot in the values, so names and values match by index: 0 is "b" with
  // nil, 1 is "a" with 1.
  ASSERT_EQ(values->AsArray()->Length(), 2);
  EXPECT_TRUE(values->AsArray()->GetO(0) == nullptr);
  EXPECT_EQ(values->AsArray()->GetI(1), 1);
}

TEST(JsonMemberTable, PackRemovesExactlyTheNilMembers) {
  TJsonTableString t;
  const std::vector<rtl::String> all{u"workerId",       u"clinicId",  u"departmentId", u"specialityId",
                                     u"specialityName", u"doctorFio", u"status",       u"workerName"};
  // Indexes 0, 3 and 6 become nil: workerId, specialityId and status. In iteration order these are
  // the last, first and second entries, so removal happens at both ends and on neighbours.
  for (size_t i = 0; i < all.size(); ++i) {
    if (i % 3 == 0)
      t.PutO(all[i], nullptr);
    else
      t.PutI(all[i], static_cast<rtl::Int64>(i));
  }
  std::vector<rtl::String> expected;
  // The expected list must be taken before Pack, while the nil members can still be told from the
  // others.
  for (const rtl::String& n : Names(t))
    if (t.GetO(n) != nullptr) expected.push_back(n);
  t.Pack();
  EXPECT_EQ(Names(t), expected);
  EXPECT_EQ(t.count(), static_cast<rtl::Integer>(expected.size()));
}

TEST(JsonMemberTable, DeleteEveryMemberInAnyOrderKeepsAValidTree) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 20; ++round) {
    TJsonTableString t;
    std::vector<rtl::String> names;
    // Gives 200 distinct names, such as "mB1" for i = 27. The last unit varies by at most 7, less
    // than the factor 129, so no two hashes are equal and the strict comparison below holds.
    for (int i = 0; i < 200; ++i)
      names.push_back(u"m" + rtl::String(1, static_cast<rtl::Char>(u'A' + i % 26)) +
                      rtl::String(1, static_cast<rtl::Char>(u'0' + i / 26)));
    std::shuffle(names.begin(), names.end(), rng);
    for (size_t i = 0; i < names.size(); ++i) t.PutI(names[i], static_cast<rtl::Int64>(i));
    std::shuffle(names.begin(), names.end(), rng);
    for (size_t i = 0; i < names.size(); ++i) {
      IJsonObject removed = t.Delete(names[i]);
      ASSERT_TRUE(removed != nullptr);
      // Every stored value is an integer object, so a null result can only mean that the name is
      // absent. The shape check that follows also covers this second, fruitless delete.
      EXPECT_TRUE(t.Delete(names[i]) == nullptr);
      bool ok = true;
      CheckedHeight(RootOf(t), ok);
      ASSERT_TRUE(ok) << "after deleting " << i + 1;
      ASSERT_EQ(t.count(), static_cast<rtl::Integer>(names.size() - i - 1));
      // The rest still iterates in strictly descending hash order.
      const auto rest = Names(t);
      ASSERT_EQ(rest.size(), names.size() - i - 1);
      for (size_t j = 1; j < rest.size(); ++j)
        ASSERT_GT(TJsonAvlEntry::Hash(rest[j - 1]), TJsonAvlEntry::Hash(rest[j]));
    }
    EXPECT_TRUE(t.IsEmpty());
  }
}

TEST(JsonMemberTable, InsertKeepsBalance) {
  TJsonTableString t;
  for (int i = 0; i < 1000; ++i) {
    // The first unit is fixed and the second rises by one, so each hash is one above the last and
    // each new entry goes to the front. Without rebalancing the tree would become a chain of 1000
    // entries.
    t.PutI(u"k" + rtl::String(1, static_cast<rtl::Char>(0x400 + i)), i);
    bool ok = true;
    CheckedHeight(RootOf(t), ok);
    ASSERT_TRUE(ok) << "after inserting " << i + 1;
  }
  bool ok = true;
  // An AVL tree of height 14 needs at least 986 entries and one of height 15 at least 1596, so
  // 1000 entries cannot stand higher than 14.
  EXPECT_LE(CheckedHeight(RootOf(t), ok), 14);
}

TEST(JsonMemberTable, IteratorWalksBothWaysAndSearches) {
  TJsonTableString t;
  for (const char16_t* n : {u"method", u"params", u"id", u"jsonrpc"}) t.PutI(n, 1);
  TJsonAvlIterator it(&t);
  it.Last();
  std::vector<rtl::String> backwards;
  // Stepping back from the first entry leaves the iterator on null, which ends the loop.
  for (; it.GetIter() != nullptr; it.Prior()) backwards.push_back(it.GetIter()->Name());
  EXPECT_EQ(backwards, (std::vector<rtl::String>{u"jsonrpc", u"id", u"params", u"method"}));

  it.Search(u"params");
  ASSERT_NE(it.GetIter(), nullptr);
  it.Next();
  EXPECT_EQ(it.GetIter()->Name(), u"id");
  // Nearest before and after a present name, and past the ends.
  it.Search(u"params", {stLess});
  // Less and greater refer to the iteration order, not to the hash: "method" has the higher hash
  // yet counts as less than "params".
  EXPECT_EQ(it.GetIter()->Name(), u"method");
  it.Search(u"params", {stGreater});
  EXPECT_EQ(it.GetIter()->Name(), u"id");
  it.Search(u"method", {stLess});
  EXPECT_EQ(it.GetIter(), nullptr);
  EXPECT_EQ(t.Search(u"jsonrpc", {stGreater}), nullptr);
  EXPECT_EQ(t.Search(u"absent"), nullptr);

  // After the last entry MoveNext starts over at the first.
  TJsonAvlIterator cycle(&t);
  int steps = 0;
  while (cycle.MoveNext()) ++steps;
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(cycle.MoveNext());
  EXPECT_EQ(cycle.GetIter()->Name(), u"method");
}

TEST(JsonMemberTable, ClearAllClearsTheValuesToo) {
  IJsonObject inner = TJsonObject::Create(stObject);
  inner->AsObject()->PutI(u"x", 1);
  {
    TJsonTableString t;
    t.PutO(u"inner", inner);
    // The table shares the object instead of copying it, so clearing with true empties it for the
    // outside holder as well. The checks after the block show one remaining reference to a now
    // empty object.
    t.Clear(true);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.count(), 0);
  }
  EXPECT_EQ(inner->RefCount(), 1);
  EXPECT_TRUE(inner->AsObject()->IsEmpty());
}

// A parsed object's table is built from its members when it is first handed out: the
// same members in the same order as a table filled one member at a time, a name met twice
// keeping its first place and its last value, a valid tree, on one thread or several.
TEST(JsonMemberTable, ParsedTablesMatchTablesFilledByHand) {
  std::mt19937 rng(3);
  for (const int count : {0, 1, 2, 5, 16, 17, 40, 300}) {
    std::string text = "{";
    IJsonObject byHand = TJsonObject::Create(stObject);
    for (int i = 0; i < count; ++i) {
      // Names repeat now and then.
      const int id = static_cast<int>(rng() % static_cast<unsigned>(count * 3 / 4 + 1));
      // Ids divisible by 7 share two names: 7 gives "same1" and 14 gives "same0". The ids are also
      // drawn from a range smaller than the count once it reaches 5, so repeats are then certain.
      const std::string name = id % 7 == 0 ? "same" + std::to_string(id % 2) : "m" + std::to_string(id);
      // The value is the member's position, so the result shows which of several equal names won.
      text += (i ? "," : "") + std::string("\"") + name + "\":" + std::to_string(i);
      byHand->AsObject()->PutI(rtl::U(name), i);
    }
    text += "}";
    const rtl::String expected = byHand->AsJSon();
    // Written while packed, then handed out and written again.
    IJsonObject parsed = JsonFromUtf8(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->AsJSon(), expected) << count;
    // AsObject hands out the table here, so the write before it must stay first to cover the
    // packed form, and the one after the shape check covers the built table.
    EXPECT_EQ(Names(*parsed->AsObject()), Names(*byHand->AsObject())) << count;
    EXPECT_EQ(parsed->AsObject()->count(), byHand->AsObject()->count());
    bool ok = true;
    CheckedHeight(RootOf(*parsed->AsObject()), ok);
    EXPECT_TRUE(ok) << count;
    EXPECT_EQ(parsed->AsJSon(), expected) << count;
    // Several threads ask for one packed table at once while one writes it (a value is
    // written by one thread at a time: it marks itself while it is written).
    IJsonObject shared = JsonFromUtf8(text);
    std::vector<std::thread> threads;
    // Sized before the threads start: each one writes its own element and the vector never grows,
    // so no lock is needed. The results are read after all threads have been joined.
    std::vector<rtl::String> seen(4);
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] { seen[t] = t == 1 ? shared->AsJSon() : rtl::IntToStr(shared->AsObject()->count()); });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(seen[1], expected);
    for (const int t : {0, 2, 3}) EXPECT_EQ(seen[t], rtl::IntToStr(byHand->AsObject()->count()));
  }
  // Equal hashes: the names' order decides, as in a table filled by hand.
  IJsonObject byHand = TJsonObject::Create(stObject);
  const rtl::String b{u'b', u'\0'};
  const rtl::String a{u'a', u'\x81'};
  ASSERT_EQ(TJsonAvlEntry::Hash(a), TJsonAvlEntry::Hash(b));
  byHand->AsObject()->PutI(b, 1);
  byHand->AsObject()->PutI(a, 2);
  // The zero unit is written as an escape, so the text itself holds no NUL that could end the
  // parse early.
  IJsonObject parsed = JsonFromUtf8(R"({"b\u0000":1,"a\u0081":2})");
  EXPECT_EQ(parsed->AsJSon(), byHand->AsJSon());
  EXPECT_EQ(Names(*parsed->AsObject()), Names(*byHand->AsObject()));
}
