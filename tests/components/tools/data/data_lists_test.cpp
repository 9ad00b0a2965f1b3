// The forwarding data link and the distinct values of a field over an in-memory dataset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/tools/data/data_link_vd.h"
#include "components/tools/data/field_value_list.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace vd;

// Checks a data link that passes dataset events on to a handler, and a list that gathers the
// distinct texts of one field. The value list works on demand: it is given a dataset or data
// source and a field name, Values walks the records, and later events or switches only mark the
// result obsolete until the next read. The helper here copies a string list into a vector so that
// one comparison covers both content and order.
std::vector<rtl::String> Lines(rtl::TStrings* S) {
  std::vector<rtl::String> result;
  for (rtl::Integer i = 0; i < S->Count(); ++i) result.push_back(S->Strings(i));
  return result;
}

// Brings DataEvent into the public section, so a test can feed in events by hand.
class TProbeValueList : public TDatasetFieldValueListVd {
 public:
  using TDatasetFieldValueListVd::DataEvent;
};

class DataListsTest : public ::testing::Test {
 protected:
  // The names b and B are one value only when case is ignored: three distinct values without case,
  // four with it.
  DataListsTest() : Data(MakeData({u"b", u"a", u"B", u"a", u"c"})) {}
  // Touches no member, which lets the initializer of Data call it while the fixture is still being
  // built.
  rtl::Owned<db::TMemoryDataSet> MakeData(const std::vector<rtl::String>& Names) {
    rtl::Owned<db::TMemoryDataSet> data(rtl::Create<db::TMemoryDataSet>(nullptr));
    data->FieldDefs()->Add(u"Name", db::ftString, 10);
    for (const rtl::String& n : Names) data->AddRecordData({n});
    data->Open();
    return data;
  }
  rtl::Owned<db::TMemoryDataSet> Data;
};

TEST_F(DataListsTest, TheDataLinkForwardsEveryEventAfterItsOwnHandling) {
  rtl::Owned<db::TDataSource> source(rtl::Create<db::TDataSource>(nullptr));
  rtl::Owned<TDataLinkVd> link(rtl::Create<TDataLinkVd>());
  std::vector<std::pair<db::TDataEvent, bool>> heard;
  link->SetOnDataEvent([&](db::TDataEvent Event, std::intptr_t) { heard.emplace_back(Event, link->Active()); });
  link->SetDataSource(source.get());
  // Closed before it is attached, so that the link hears the opening itself as its first event.
  Data->Close();
  source->SetDataSet(Data.get());
  Data->Open();
  Data->Next();
  Data->Close();
  // The link was already active when it heard the opening, and no longer when it heard
  // the closing.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), std::make_pair(db::deUpdateState, true));
  EXPECT_NE(std::find(heard.begin(), heard.end(), std::make_pair(db::deDataSetScroll, true)), heard.end());
  EXPECT_EQ(heard.back(), std::make_pair(db::deUpdateState, false));
}

TEST_F(DataListsTest, ValuesAreTheSortedDistinctTextsOfTheField) {
  rtl::RefPtr<TDatasetFieldValueListVd> list(rtl::Create<TDatasetFieldValueListVd>());
  EXPECT_EQ(list->RefCount(), 1);
  list->SetDataSet(Data.get());
  list->SetFieldName(u"Name");
  EXPECT_EQ(Lines(list->Values()), (std::vector<rtl::String>{u"a", u"b", u"c"}));
  EXPECT_FALSE(list->DataObsoleted());
  list->SetFilter(u"Name = 'a'");
  EXPECT_EQ(list->Values()->Count(), 3);
  list->SetCaseSensitive(true);
  list->SetDataSet(nullptr);
  list->SetDataSet(Data.get());
  std::vector<rtl::String> values = Lines(list->Values());
  // Sorted here so that the check does not rest on the list's own order; by character code B comes
  // before a.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<rtl::String>{u"B", u"a", u"b", u"c"}));
}

TEST(DataListsRefCount, TheValueListStartsUncounted) {
  TDatasetFieldValueListVd* list = rtl::Create<TDatasetFieldValueListVd>();
  EXPECT_EQ(list->RefCount(), 0);
  rtl::RefPtr<IMemTableDataFieldValueListVd> intf(list);
  EXPECT_EQ(list->RefCount(), 1);
}

TEST_F(DataListsTest, OnlyDataPropertyAndFieldListChangesMakeTheValuesObsolete) {
  rtl::RefPtr<TProbeValueList> list(rtl::Create<TProbeValueList>());
  list->SetDataSet(Data.get());
  list->SetFieldName(u"Name");
  for (int e = db::deFieldChange; e <= db::deDisabledStateChange; ++e) {
    // Reading the values clears the mark before each event; otherwise one left by an earlier event
    // would count for the next.
    list->Values();
    list->DataEvent(static_cast<db::TDataEvent>(e), 0);
    const bool obsolete = e == db::deDataSetChange || e == db::dePropertyChange || e == db::deFieldListChange;
    EXPECT_EQ(list->DataObsoleted(), obsolete) << e;
  }
  list->Values();
  Data->Refresh();
  EXPECT_TRUE(list->DataObsoleted());
}

TEST_F(DataListsTest, TheRebuildGoesBackAndEnablesTheControlsAlsoWhenItFails) {
  rtl::RefPtr<TDatasetFieldValueListVd> list(rtl::Create<TDatasetFieldValueListVd>());
  list->SetDataSet(Data.get());
  list->SetFieldName(u"Name");
  Data->SetRecNo(3);
  list->Values();
  EXPECT_EQ(Data->RecNo(), 3);
  EXPECT_FALSE(Data->ControlsDisabled());

  int scrolls = 0;
  Data->SetAfterScroll([&](db::TDataSet*) {
    // Equality, not at least three: a single scroll fails, and the move back to record 3
    // afterwards can complete.
    if (++scrolls == 3) throw rtl::Exception(u"walk failed");
  });
  // Changing the name away and back marks the values obsolete, so the next read walks the records
  // again.
  list->SetFieldName(u"");
  list->SetFieldName(u"Name");
  EXPECT_THROW(list->Values(), rtl::Exception);
  // The handler refers to the local counter, which the dataset outlives.
  Data->SetAfterScroll(nullptr);
  EXPECT_EQ(Data->RecNo(), 3);
  EXPECT_FALSE(Data->ControlsDisabled());
  EXPECT_TRUE(list->DataObsoleted());
}

TEST_F(DataListsTest, AnInactiveLinkOrAnUnknownFieldGivesNoValues) {
  rtl::RefPtr<TDatasetFieldValueListVd> list(rtl::Create<TDatasetFieldValueListVd>());
  list->SetDataSet(Data.get());
  list->SetFieldName(u"Nope");
  EXPECT_EQ(list->Values()->Count(), 0);
  // The empty result stays obsolete, so a later read tries again: at the end, opening the dataset
  // is enough to get three values.
  EXPECT_TRUE(list->DataObsoleted());
  list->SetFieldName(u"Name");
  Data->Close();
  EXPECT_EQ(list->Values()->Count(), 0);
  EXPECT_TRUE(list->DataObsoleted());
  Data->Open();
  EXPECT_EQ(list->Values()->Count(), 3);
}

TEST_F(DataListsTest, DataSetAndDataSourceSwitch) {
  rtl::Owned<db::TMemoryDataSet> other = MakeData({u"x"});
  rtl::Owned<db::TDataSource> outside(rtl::Create<db::TDataSource>(nullptr));
  outside->SetDataSet(other.get());
  // Declared last, hence released first, while the source and dataset it is attached to still
  // exist.
  rtl::RefPtr<TDatasetFieldValueListVd> list(rtl::Create<TDatasetFieldValueListVd>());
  list->SetFieldName(u"Name");
  list->SetDataSet(Data.get());
  db::TDataSource* own = list->DataSource();
  EXPECT_EQ(list->DataSet(), Data.get());
  EXPECT_EQ(list->Values()->Count(), 3);
  list->SetDataSource(outside.get());
  EXPECT_EQ(list->DataSource(), outside.get());
  EXPECT_TRUE(list->DataObsoleted());
  EXPECT_EQ(Lines(list->Values()), std::vector<rtl::String>{u"x"});
  // The outside source already shows this dataset, yet SetDataSet goes back to the list's own
  // source.
  list->SetDataSet(other.get());
  EXPECT_EQ(list->DataSource(), own);
  EXPECT_EQ(list->DataSet(), other.get());
  EXPECT_EQ(Lines(list->Values()), std::vector<rtl::String>{u"x"});
}

}  // namespace
