// The data grid utilities' unit: where it starts among the grids' units, the search hooks it
// installs and takes away, and its shut-down, which frees every registered features object
// once.

#include "grids/dbgrid/db_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "components/tools/text/text_search.h"
#include "grids/axis/dataset_features.h"
#include "grids/start/grid_units.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/units.h"

using rtl::String;

namespace {

// How often each tagged features object was freed.
std::map<std::string, int> g_freed;

class TCountedFeatures : public vd::TDatasetFeaturesVd {
 public:
  TCountedFeatures(const rtl::TClass* DataSetClass, std::string Tag)
      : vd::TDatasetFeaturesVd(DataSetClass), FTag(std::move(Tag)) {}
  void Destroy() override {
    ++g_freed[FTag];
    vd::TDatasetFeaturesVd::Destroy();
  }

 private:
  std::string FTag;
};

// One that takes itself out on its way, as an object may that tidies up after itself.
class TSelfUnregisteringFeatures : public TCountedFeatures {
 public:
  using TCountedFeatures::TCountedFeatures;
  void Destroy() override {
    vd::UnregisterDataSetFeatures(this);
    TCountedFeatures::Destroy();
  }
};

// Brings the unit back up whatever a test left, so later tests find it as the executable
// started it.
class DBUtilsUnit : public ::testing::Test {
 protected:
  ~DBUtilsUnit() override {
    vd::InitDBUtilsVd();
    vd::TextPrepareHookVd = nullptr;
  }
};

TEST_F(DBUtilsUnit, StartsAfterTheAxisGridAndBeforeTheDataGrid) {
  const std::vector<std::string> names = rtl::Units::InitializedNames();
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  ASSERT_LT(at("DBUtilsVd"), static_cast<long>(names.size()));
  EXPECT_LT(at("DBAxisGridsVd"), at("DBUtilsVd"));
  EXPECT_LT(at("DBUtilsVd"), at("DBGridVd"));
  // A second start-up starts nothing again.
  vd::InitializeGridUnits();
  EXPECT_EQ(rtl::Units::InitializedNames(), names);
}

TEST_F(DBUtilsUnit, ShutDownFreesEachRegisteredObjectOnceAndEmptiesTheHooks) {
  EXPECT_EQ(vd::TextSearchHookVd, &vd::DefaultTextSearchVd);
  EXPECT_EQ(vd::TextPosHookVd, &vd::DefaultTextPosVd);
  EXPECT_EQ(vd::TextCompareHookVd, &vd::DefaultTextCompareVd);
  EXPECT_EQ(vd::TextPrepareHookVd, nullptr);

  g_freed.clear();
  const rtl::TClass* memory = db::TMemoryDataSet::StaticClass();
  vd::RegisterDataSetFeatures(new TCountedFeatures(memory, "first"));
  vd::RegisterDataSetFeatures(new TSelfUnregisteringFeatures(memory, "tidy"));
  vd::RegisterDataSetFeatures(new TCountedFeatures(memory, "last"));
  // Entering start-up again keeps the registry and what it holds.
  vd::InitDBUtilsVd();
  ASSERT_NE(vd::FindDataSetClassFeatures(memory), nullptr);

  vd::FinalizeDBUtilsVd();
  EXPECT_EQ(g_freed, (std::map<std::string, int>{{"first", 1}, {"tidy", 1}, {"last", 1}}));
  EXPECT_EQ(vd::TextSearchHookVd, nullptr);
  EXPECT_EQ(vd::TextPosHookVd, nullptr);
  EXPECT_EQ(vd::TextCompareHookVd, nullptr);
  EXPECT_FALSE(vd::DataSetFeaturesRegistryExists());
  EXPECT_EQ(vd::FindDataSetClassFeatures(memory), nullptr);
  // Between shut-down and a new start nothing can be registered, and nothing is lost.
  TCountedFeatures late(memory, "late");
  EXPECT_THROW(vd::RegisterDataSetFeatures(&late), rtl::EInvalidOperation);
  vd::FinalizeDBUtilsVd();
  EXPECT_EQ(g_freed.count("late"), 0u);

  vd::InitDBUtilsVd();
  EXPECT_EQ(vd::TextSearchHookVd, &vd::DefaultTextSearchVd);
  EXPECT_TRUE(vd::DataSetFeaturesRegistryExists());
  EXPECT_EQ(vd::FindDataSetClassFeatures(memory), nullptr) << "a new start begins empty";
}

// Folds "ё" into "е", the kind of normaliser an application may put under every search.
String FoldYo(const String& S) {
  String result = S;
  std::replace(result.begin(), result.end(), u'ё', u'е');
  std::replace(result.begin(), result.end(), u'Ё', u'Е');
  return result;
}

TEST_F(DBUtilsUnit, TheStandardRoutinesSeeTheTextsThroughThePreparationHook) {
  struct TCase {
    bool Prepared;
    rtl::Integer Pos;
    rtl::Integer WordPos;
    bool CompareEqual;
    bool CaselessFound;
  };
  for (const TCase& c : {TCase{false, 0, 0, false, false}, TCase{true, 5, 5, true, true}}) {
    vd::TextPrepareHookVd = c.Prepared ? &FoldYo : nullptr;
    EXPECT_EQ(vd::TextPosHookVd(u"еж", u"ещё ёж", 1), c.Pos) << c.Prepared;
    EXPECT_EQ(vd::TextSearchHookVd(u"еж", u"ещё ёж", false, true, 1), c.WordPos) << c.Prepared;
    EXPECT_EQ(vd::TextCompareHookVd(u"ЁЖ", u"еж") == 0, c.CompareEqual) << c.Prepared;
    // The components' caseless whole-word search goes through the installed hook.
    std::vector<rtl::Integer> positions;
    EXPECT_EQ(vd::FindSubstringPositionsVd(u"ещё Ёж", u"еж", positions, true, true, false), c.CaselessFound)
        << c.Prepared;
  }
  // Without preparation the standard routines are the plain ones.
  vd::TextPrepareHookVd = nullptr;
  EXPECT_EQ(vd::TextPosHookVd(u"b", u"abcb", 3), 4);
  EXPECT_EQ(vd::TextSearchHookVd(u"AB", u"xab ab", true, true, 1), 5);
  EXPECT_LT(vd::TextCompareHookVd(u"apple", u"Banana"), 0);
  EXPECT_EQ(vd::TextCompareHookVd(u"Apple", u"apple"), 0);
}

}  // namespace
