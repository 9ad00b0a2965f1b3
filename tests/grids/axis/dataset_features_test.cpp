// The dataset-feature registry: the nearest registered class wins, the earlier entry among
// equals; a features object that takes nothing leaves every caller to its fallback; one
// that takes a request is reached through the data grid centre's roads for it.

#include "grids/axis/dataset_features.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/win/headless/headless.h"

using rtl::String;
using namespace vd;

namespace vd_test {

// A small tree of dataset classes of this file's own, so that what is registered for them
// reaches no other test's dataset: base <- child <- grandchild, and one beside them.
class TFeatBaseDataSet : public db::TMemoryDataSet {
  RTL_CLASS(TFeatBaseDataSet, db::TMemoryDataSet)
 public:
  explicit TFeatBaseDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
};
class TFeatChildDataSet : public TFeatBaseDataSet {
  RTL_CLASS(TFeatChildDataSet, TFeatBaseDataSet)
 public:
  explicit TFeatChildDataSet(rtl::TComponent* AOwner) : TFeatBaseDataSet(AOwner) {}
};
class TFeatGrandChildDataSet : public TFeatChildDataSet {
  RTL_CLASS(TFeatGrandChildDataSet, TFeatChildDataSet)
 public:
  explicit TFeatGrandChildDataSet(rtl::TComponent* AOwner) : TFeatChildDataSet(AOwner) {}
};
class TFeatOtherDataSet : public db::TMemoryDataSet {
  RTL_CLASS(TFeatOtherDataSet, db::TMemoryDataSet)
 public:
  explicit TFeatOtherDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
};

// A features object known by its tag that takes the centre's three requests and says so.
class TTaggedFeatures : public TDatasetFeaturesVd {
 public:
  TTaggedFeatures(const rtl::TClass* DataSetClass, std::string Tag, std::vector<std::string>* Log)
      : TDatasetFeaturesVd(DataSetClass), FTag(std::move(Tag)), FLog(Log) {}
  bool MoveRecords(TCustomDBGridVd*, TBMListVd*, rtl::Integer ToRecNo, rtl::Integer, bool CheckOnly,
                   bool& Moved) override {
    FLog->push_back(FTag + " move " + std::to_string(ToRecNo) + (CheckOnly ? " check" : ""));
    Moved = true;
    return true;
  }
  bool ApplyFilter(TCustomDBGridVd*, db::TDataSet* DataSet, bool IsReopen) override {
    FLog->push_back(FTag + " filter " + rtl::StringToUtf8(DataSet->ClassType()->ClassName()) +
                    (IsReopen ? " active" : " closed"));
    return true;
  }
  bool ApplySorting(TCustomDBGridVd*, db::TDataSet* DataSet, bool IsReopen) override {
    FLog->push_back(FTag + " sort " + rtl::StringToUtf8(DataSet->ClassType()->ClassName()) +
                    (IsReopen ? " active" : " closed"));
    return true;
  }
  const std::string& Tag() const { return FTag; }

 private:
  std::string FTag;
  std::vector<std::string>* FLog;
};

}  // namespace vd_test

using namespace vd_test;

namespace {

// Registers tagged fakes and takes them out again, whatever the test left.
class DatasetFeaturesRegistry : public ::testing::Test {
 protected:
  ~DatasetFeaturesRegistry() override {
    for (TTaggedFeatures* features : Registered) UnregisterDataSetFeatures(features);
  }
  TTaggedFeatures* Register(const rtl::TClass* DataSetClass, const std::string& Tag) {
    auto* features = new TTaggedFeatures(DataSetClass, Tag, &Log);
    RegisterDataSetFeatures(features);
    Registered.push_back(features);
    return features;
  }
  static std::string TagOf(const rtl::TClass* DataSetClass) {
    auto* features = static_cast<TTaggedFeatures*>(FindDataSetClassFeatures(DataSetClass));
    return features != nullptr ? features->Tag() : "nil";
  }

  std::vector<TTaggedFeatures*> Registered;
  std::vector<std::string> Log;
};

TEST_F(DatasetFeaturesRegistry, TheNearestRegisteredClassWinsAndTheEarlierEntryAmongEquals) {
  const rtl::TClass* base = TFeatBaseDataSet::StaticClass();
  const rtl::TClass* child = TFeatChildDataSet::StaticClass();
  const rtl::TClass* grandChild = TFeatGrandChildDataSet::StaticClass();
  const rtl::TClass* other = TFeatOtherDataSet::StaticClass();

  ASSERT_TRUE(DataSetFeaturesRegistryExists());
  for (const rtl::TClass* cls : {base, child, grandChild, other}) {
    EXPECT_EQ(TagOf(cls), "nil") << "an empty registry";
  }

  // The base's entry first, so only the distance can make the child's win.
  Register(base, "base");
  Register(child, "child");
  Register(child, "child again");
  struct TCase {
    const rtl::TClass* Class;
    std::string Expected;
  };
  for (const TCase& c : {TCase{grandChild, "child"},  // distance 1 against 2
                         TCase{child, "child"},       // the earlier of two at distance 0
                         TCase{base, "base"}, TCase{other, "nil"}, TCase{db::TMemoryDataSet::StaticClass(), "nil"},
                         TCase{nullptr, "nil"}}) {
    EXPECT_EQ(TagOf(c.Class), c.Expected) << (c.Class != nullptr ? rtl::StringToUtf8(c.Class->ClassName()) : "nil");
  }
  rtl::Owned<TFeatGrandChildDataSet> data(rtl::Create<TFeatGrandChildDataSet>(nullptr));
  EXPECT_EQ(FindDataSetFeatures(data.get()), Registered[1]);
  EXPECT_EQ(FindDataSetFeatures(nullptr), nullptr);

  // Taking the earlier child entry out leaves the later one in front.
  UnregisterDataSetFeatures(Registered[1]);
  Registered.erase(Registered.begin() + 1);
  EXPECT_EQ(TagOf(grandChild), "child again");
}

TEST_F(DatasetFeaturesRegistry, BadRegistrationsRaiseAndTheCallerKeepsWhatItGave) {
  TTaggedFeatures* features = Register(TFeatBaseDataSet::StaticClass(), "base");
  EXPECT_THROW(RegisterDataSetFeatures(features), rtl::EListError);
  EXPECT_THROW(RegisterDataSetFeatures(nullptr), rtl::EArgumentException);
  EXPECT_EQ(TagOf(TFeatBaseDataSet::StaticClass()), "base") << "still registered once";
  // An object never registered is not the registry's to free.
  TTaggedFeatures stranger(TFeatBaseDataSet::StaticClass(), "stranger", &Log);
  UnregisterDataSetFeatures(&stranger);
  EXPECT_EQ(TagOf(TFeatBaseDataSet::StaticClass()), "base");
}

TEST(DatasetFeaturesBase, EverySlotTakesNothingSoEachCallerKeepsItsFallback) {
  TDatasetFeaturesVd features(db::TMemoryDataSet::StaticClass());
  rtl::TStringList items;
  items.Add(u"kept");
  bool out = true;
  auto resetOut = [&out] {
    out = true;
    return false;
  };
  // Each entry answers whether the slot took the request.
  const std::vector<std::pair<int, std::function<bool()>>> slots = {
      {1, [&] { return features.DescribeMemTableDataField(nullptr, nullptr); }},
      {2, [&] { return features.GetLikeWildcardForSeveralCharacters(nullptr) != u"*"; }},
      {3,
       [&] {
         return resetOut() ||
                features.LocateText(nullptr, u"", u"x", {}, ltdAllVd, ltmAnyPartVd, lttInAllNodesVd, out) || out;
       }},
      {4, [&] { return resetOut() || features.MoveRecords(nullptr, nullptr, 1, 0, false, out) || out; }},
      {5, [&] { return features.ReservedOperation(); }},
      {6, [&] { return features.ApplyFilter(nullptr, nullptr, true); }},
      {7, [&] { return features.ForwardedDataSetQuery(nullptr, rtl::Variant(1), rtl::Variant(2), true) != nullptr; }},
      {8, [&] { return features.ApplySorting(nullptr, nullptr, true); }},
      {9, [&] { return features.ExecuteFindDialog(nullptr, u"x", u"", true); }},
      {10, [&] { return features.FillSTFilterListDataValues(nullptr, nullptr, &items) || items.Count() != 1; }},
      {11, [&] { return features.FillSTFilterListCommandValues(nullptr, nullptr, &items) || items.Count() != 1; }},
      {12,
       [&] {
         features.FillFieldUniqueValues(nullptr, &items);
         return items.Count() != 1;
       }},
  };
  for (const auto& [order, takes] : slots) {
    EXPECT_FALSE(takes()) << "slot " << order;
  }
}

// A grid over a dataset of the grandchild class, with base and child features registered.
class DatasetFeaturesThroughTheCentre : public DatasetFeaturesRegistry {
 protected:
  DatasetFeaturesThroughTheCentre() {
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->AddRecordData({rtl::Variant(1)});
    Data->Open();
    Source->SetDataSet(Data.get());
    Grid->SetDataSource(Source.get());
  }
  ~DatasetFeaturesThroughTheCentre() override { Grid->SetDataSource(nullptr); }

  win::headless::THeadless Headless;
  rtl::Owned<TFeatGrandChildDataSet> Data{rtl::Create<TFeatGrandChildDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<TCustomDBGridVd> Grid{rtl::Create<TCustomDBGridVd>(nullptr)};
};

TEST_F(DatasetFeaturesThroughTheCentre, FilterSortAndMoveReachTheNearestFeaturesObject) {
  TDBGridVdCenter* centre = Grid->CenterOrDefault();
  ASSERT_NE(centre, nullptr);
  // Nothing registered: nothing happens and nothing moves.
  centre->ApplyFilter(Grid.get());
  centre->ApplySorting(Grid.get());
  EXPECT_FALSE(centre->MoveRecords(Grid.get(), nullptr, 3, 0, false));
  EXPECT_TRUE(Log.empty());

  Register(TFeatBaseDataSet::StaticClass(), "base");
  Register(TFeatChildDataSet::StaticClass(), "child");
  centre->ApplyFilter(Grid.get());
  centre->ApplySorting(Grid.get());
  EXPECT_TRUE(centre->MoveRecords(Grid.get(), nullptr, 3, 0, true));
  Data->Close();
  centre->ApplyFilter(Grid.get());
  EXPECT_EQ(Log, (std::vector<std::string>{"child filter TFeatGrandChildDataSet active",
                                           "child sort TFeatGrandChildDataSet active", "child move 3 check",
                                           "child filter TFeatGrandChildDataSet closed"}));
}

}  // namespace
