#include "grids/axis/dataset_features.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// Frees what is still registered when the program ends.
struct TDatasetFeaturesRegistry {
  std::vector<TDatasetFeaturesVd*> Items;
  ~TDatasetFeaturesRegistry() {
    while (!Items.empty()) {
      TDatasetFeaturesVd* first = Items.front();
      Items.erase(Items.begin());
      rtl::Free(first);
    }
  }
};

TDatasetFeaturesRegistry& DatasetFeaturesRegistry() {
  static TDatasetFeaturesRegistry registry;
  return registry;
}

// Parent steps from Class up to the class named Name, compared upper-cased; INT_MAX when
// no class of the chain has that name.
int DatasetFeaturesClassDistance(const rtl::TClass* Class, const rtl::String& Name) {
  const rtl::String wanted = rtl::UpperCase(Name);
  int distance = 0;
  for (const rtl::TClass* c = Class; c != nullptr; c = c->ClassParent(), ++distance)
    if (rtl::UpperCase(c->ClassName()) == wanted) return distance;
  return INT_MAX;
}

}  // namespace

bool TDatasetFeaturesVd::DescribeMemTableDataField(TMTDataStructVd*, db::TField*) { return false; }

bool TDatasetFeaturesVd::LocateText(TCustomDBGridVd*, const rtl::String&, const rtl::String&, TLocateTextOptionsVd,
                                    TLocateTextDirectionVd, TLocateTextMatchingVd, TLocateTextTreeFindRangeVd,
                                    bool& Found) {
  Found = false;
  return false;
}

bool TDatasetFeaturesVd::MoveRecords(TCustomDBGridVd*, TBMListVd*, rtl::Integer, rtl::Integer, bool, bool& Moved) {
  Moved = false;
  return false;
}

bool TDatasetFeaturesVd::ApplyFilter(TCustomDBGridVd*, db::TDataSet*, bool) { return false; }

rtl::TObject* TDatasetFeaturesVd::ForwardedDataSetQuery(db::TDataSet*, const rtl::Variant&, const rtl::Variant&, bool) {
  return nullptr;
}

bool TDatasetFeaturesVd::ApplySorting(TCustomDBGridVd*, db::TDataSet*, bool) { return false; }

bool TDatasetFeaturesVd::ExecuteFindDialog(TCustomDBGridVd*, const rtl::String&, const rtl::String&, bool) {
  return false;
}

void RegisterDataSetFeatures(TDatasetFeaturesVd* Features) {
  std::vector<TDatasetFeaturesVd*>& items = DatasetFeaturesRegistry().Items;
  if (std::find(items.begin(), items.end(), Features) != items.end())
    throw rtl::EListError(u"List does not allow duplicates");
  items.push_back(Features);
}

void UnregisterDataSetFeatures(TDatasetFeaturesVd* Features) {
  std::vector<TDatasetFeaturesVd*>& items = DatasetFeaturesRegistry().Items;
  const auto it = std::find(items.begin(), items.end(), Features);
  if (it == items.end()) return;
  items.erase(it);
  rtl::Free(Features);
}

TDatasetFeaturesVd* FindDataSetClassFeatures(const rtl::TClass* DataSetClass) {
  TDatasetFeaturesVd* best = nullptr;
  int bestDistance = INT_MAX;
  if (DataSetClass == nullptr) return nullptr;
  for (TDatasetFeaturesVd* features : DatasetFeaturesRegistry().Items) {
    const rtl::TClass* served = features->DataSetClass();
    if (served == nullptr || !DataSetClass->InheritsFrom(served)) continue;
    const int distance = DatasetFeaturesClassDistance(DataSetClass, served->ClassName());
    if (distance < bestDistance) {
      best = features;
      bestDistance = distance;
    }
  }
  return best;
}

TDatasetFeaturesVd* FindDataSetFeatures(db::TDataSet* DataSet) {
  return DataSet != nullptr ? FindDataSetClassFeatures(DataSet->ClassType()) : nullptr;
}

}  // namespace vd
