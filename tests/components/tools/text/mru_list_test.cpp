// The most-recently-used list: adding and trimming, a negative limit, filtering with a
// key press waiting, the two sources of items and the copy.

#include "components/tools/text/mru_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;

// Copies the strings into a vector, so that content and order are compared in one step.
std::vector<rtl::String> LinesOf(rtl::TStrings* S) {
  std::vector<rtl::String> result;
  for (rtl::Integer i = 0; i < S->Count(); ++i) result.push_back(S->Strings(i));
  return result;
}

rtl::String Nth(int N) { return u"t" + rtl::Utf8ToString(std::to_string(N)); }

// The base fixture supplies Form, whose window receives the key presses posted below. Each test
// starts with a new list and an empty target.
class MRUListTest : public TStdTest {
 protected:
  MRUListTest() : List(rtl::Create<TMRUListVd>(nullptr)), Filtered(rtl::Create<rtl::TStringList>()) {}
  rtl::Owned<TMRUListVd> List;
  rtl::Owned<rtl::TStringList> Filtered;
};

TEST_F(MRUListTest, AddMovesEqualEntriesToTheEndAndKeepsTheNewest) {
  struct TCase {
    const char* Name;
    bool CaseSensitive;
    std::vector<rtl::String> Added;
    std::vector<rtl::String> Expected;
  };
  // An equal entry keeps its first spelling when it moves: adding "A" after "a" puts "a" at the
  // end. Blank text is dropped, but other text is stored with its spaces.
  const std::vector<TCase> cases{
      {"repeat", false, {u"a", u"b", u"a"}, {u"b", u"a"}},
      {"blanks", false, {u"", u"  \t"}, {}},
      {"other case, not sensitive", false, {u"a", u"b", u"A"}, {u"b", u"a"}},
      {"other case, sensitive", true, {u"a", u"b", u"A"}, {u"a", u"b", u"A"}},
      {"Cyrillic, not sensitive", false, {u"ёж", u"кот", u"Ёж"}, {u"кот", u"ёж"}},
      {"untrimmed text kept", false, {u" x "}, {u" x "}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // All cases share one list, so the entries of the case before must go first.
    List->Items()->Clear();
    List->SetCaseSensitive(c.CaseSensitive);
    for (const rtl::String& s : c.Added) List->Add(s);
    EXPECT_EQ(LinesOf(List->Items()), c.Expected);
  }
  List->Items()->Clear();
  // 101 entries against a default limit of 100: the oldest, "t0", falls out at the front.
  for (int i = 0; i <= 100; ++i) List->Add(Nth(i));
  EXPECT_EQ(List->Items()->Count(), 100);
  EXPECT_EQ(List->Items()->Strings(0), u"t1");
  // Lowering the limit trims at once, without waiting for the next Add.
  List->SetLimit(3);
  EXPECT_EQ(LinesOf(List->Items()), (std::vector<rtl::String>{u"t98", u"t99", u"t100"}));
}

TEST_F(MRUListTest, ANegativeLimitKeepsNothingAndRaisesNothing) {
  List->Add(u"a");
  List->Add(u"b");
  EXPECT_NO_THROW(List->SetLimit(-1));
  // The negative value is stored as given, not raised to zero; it just leaves room for no entry.
  EXPECT_EQ(List->Limit(), -1);
  EXPECT_EQ(List->Items()->Count(), 0);
  EXPECT_NO_THROW(List->Add(u"c"));
  EXPECT_EQ(List->Items()->Count(), 0);
}

TEST_F(MRUListTest, FilterKeepsTheItemsThatBeginWithTheMask) {
  for (const char16_t* s : {u"abc", u"xab", u"AB"}) List->Items()->Add(s);
  // True means that the filter ran to its end. The target is refilled on each call, so results do
  // not pile up.
  EXPECT_TRUE(List->FilterItemsTo(Filtered.get(), u"ab"));
  EXPECT_EQ(LinesOf(Filtered.get()), (std::vector<rtl::String>{u"abc", u"AB"}));
  List->SetCaseSensitive(true);
  EXPECT_TRUE(List->FilterItemsTo(Filtered.get(), u"ab"));
  EXPECT_EQ(LinesOf(Filtered.get()), (std::vector<rtl::String>{u"abc"}));
  // The handler has the last word.
  List->SetCaseSensitive(false);
  // The handler receives the mask's verdict in Accept and is asked about rejected items too, so
  // turning it round leaves just the item that does not begin with "ab".
  List->SetOnFilterItem([](rtl::TObject*, bool& Accept) { Accept = !Accept; });
  EXPECT_TRUE(List->FilterItemsTo(Filtered.get(), u"ab"));
  EXPECT_EQ(LinesOf(Filtered.get()), (std::vector<rtl::String>{u"xab"}));
}

TEST_F(MRUListTest, AKeyPressWaitingStopsTheFilterAtEveryHundredthItem) {
  for (int i = 0; i < 250; ++i) List->Items()->Add(Nth(i));
  List->SetLimit(1000);
  int seen = 0;
  int postAt = -1;
  // Posts the key while the item numbered postAt is being filtered; -1 posts nothing.
  List->SetOnFilterItem([&](rtl::TObject*, bool&) {
    if (seen++ == postAt) win::PostMessage(Form->Handle(), win::WM_KEYDOWN, 'A', 0);
  });
  // Starts the count anew and afterwards removes waiting key presses, since one left in the queue
  // would stop the next run too.
  auto run = [&](int PostAt) {
    seen = 0;
    postAt = PostAt;
    const bool result = List->FilterItemsTo(Filtered.get(), u"t");
    win::MSG msg{};
    while (win::PeekMessage(msg, 0, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_REMOVE)) {
    }
    return result;
  };
  // The queue is looked at after items 0, 100, 200 are handled. A key posted at item 0 is seen at
  // once, leaving 1 item; one posted at item 50 is seen only at item 100, leaving 101.
  EXPECT_FALSE(run(0));
  EXPECT_EQ(Filtered->Count(), 1);
  EXPECT_FALSE(run(50));
  EXPECT_EQ(Filtered->Count(), 101);
  // With the check switched off, the same key press no longer stops the run and all 250 items
  // arrive.
  List->SetCancelIfKeyInQueue(false);
  EXPECT_TRUE(run(0));
  EXPECT_EQ(Filtered->Count(), 250);
}

TEST_F(MRUListTest, ActiveItemsComeFromTheSourceKind) {
  List->Add(u"own");
  int fills = 0;
  List->SetOnFillAutogenItems([&](rtl::TObject* Sender, rtl::TStrings* Items) {
    EXPECT_EQ(Sender, List.get());
    ++fills;
    Items->Add(u"generated");
  });
  // The list's own items are the default source, so the fill handler must stay unused until the
  // kind is switched.
  List->PrepareActiveItems();
  EXPECT_EQ(fills, 0);
  EXPECT_EQ(LinesOf(List->ActiveItems()), std::vector<rtl::String>{u"own"});
  List->SetListSourceKind(lskDataSetFieldValuesVd);
  List->PrepareActiveItems();
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(LinesOf(List->ActiveItems()), std::vector<rtl::String>{u"generated"});
}

TEST_F(MRUListTest, AssignCopiesActiveItemsLimitRowsAndCase) {
  rtl::Owned<TMRUListVd> source(rtl::Create<TMRUListVd>(nullptr));
  source->Add(u"a");
  source->Add(u"b");
  source->SetActive(true);
  source->SetLimit(5);
  source->SetRows(12);
  source->SetCaseSensitive(true);
  source->SetAutoAdd(false);
  source->SetListSourceKind(lskDataSetFieldValuesVd);
  int activeChanges = 0;
  // Attached to the target, which starts inactive, so taking over Active must raise the event
  // exactly once.
  List->SetOnActiveChanged([&](rtl::TObject*) { ++activeChanges; });
  List->Assign(source.get());
  EXPECT_TRUE(List->Active());
  EXPECT_EQ(activeChanges, 1);
  EXPECT_EQ(LinesOf(List->Items()), (std::vector<rtl::String>{u"a", u"b"}));
  EXPECT_EQ(List->Limit(), 5);
  EXPECT_EQ(List->Rows(), 12);
  EXPECT_TRUE(List->CaseSensitive());
  // AutoAdd and the source kind were changed in the source but are not taken over: the target
  // keeps its defaults.
  EXPECT_TRUE(List->AutoAdd());
  EXPECT_EQ(List->ListSourceKind(), lskMRUListItemsVd);
}

}  // namespace
