/*
 * Keeps one process-wide list of feature objects and finds the one that fits a dataset's class
 * most closely. The base operations decline, so a derived object needs to override only what it
 * supports. Registering requires the list to have been created; a lookup without it simply finds
 * nothing. While the list exists it owns its objects, and both ways out of it, unregistering and
 * the final shut-down, free them.
 */
#include "grids/axis/dataset_features.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

// Made by the data grid utilities' start-up and freed by their shut-down; nil outside.
std::vector<TDatasetFeaturesVd*>* g_datasetFeatures = nullptr;

// Parent steps from Class up to the class named Name, compared upper-cased; INT_MAX when
// no class of the chain has that name.
int DatasetFeaturesClassDistance(const rtl::TClass* Class, const rtl::String& Name) {
  // The class itself gives 0, its parent 1 and its grandparent 2.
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
  // Cleared even though the request is declined, so a caller that reads Found without looking at
  // the result still gets a definite answer.
  Found = false;
  return false;
}

bool TDatasetFeaturesVd::MoveRecords(TCustomDBGridVd*, TBMListVd*, rtl::Integer, rtl::Integer, bool, bool& Moved) {
  Moved = false;
  return false;
}

bool TDatasetFeaturesVd::ReservedOperation() { return false; }

bool TDatasetFeaturesVd::ApplyFilter(TCustomDBGridVd*, db::TDataSet*, bool) { return false; }

rtl::TObject* TDatasetFeaturesVd::ForwardedDataSetQuery(db::TDataSet*, const rtl::Variant&, const rtl::Variant&, bool) {
  return nullptr;
}

bool TDatasetFeaturesVd::ApplySorting(TCustomDBGridVd*, db::TDataSet*, bool) { return false; }

bool TDatasetFeaturesVd::ExecuteFindDialog(TCustomDBGridVd*, const rtl::String&, const rtl::String&, bool) {
  return false;
}

bool TDatasetFeaturesVd::FillSTFilterListDataValues(TCustomDBGridVd*, TColumnVd*, rtl::TStrings*) { return false; }

bool TDatasetFeaturesVd::FillSTFilterListCommandValues(TCustomDBGridVd*, TColumnVd*, rtl::TStrings*) { return false; }

void CreateDataSetFeaturesRegistry() {
  // A second call keeps the existing list and everything registered in it.
  if (g_datasetFeatures == nullptr) g_datasetFeatures = new std::vector<TDatasetFeaturesVd*>();
}

void FreeDataSetFeaturesRegistry() {
  if (g_datasetFeatures == nullptr) return;
  // Each object leaves the list before it is freed, so one that looks itself up, or
  // unregisters itself, on its way out finds nothing to free twice.
  while (!g_datasetFeatures->empty()) {
    TDatasetFeaturesVd* first = g_datasetFeatures->front();
    g_datasetFeatures->erase(g_datasetFeatures->begin());
    rtl::Free(first);
  }
  // The global is set to nil before the vector is deleted, so later calls take their no-registry
  // path.
  delete std::exchange(g_datasetFeatures, nullptr);
}

bool DataSetFeaturesRegistryExists() { return g_datasetFeatures != nullptr; }

void RegisterDataSetFeatures(TDatasetFeaturesVd* Features) {
  if (Features == nullptr) throw rtl::EArgumentException(u"No dataset features object to register");
  if (g_datasetFeatures == nullptr)
    throw rtl::EInvalidOperation(u"Dataset features cannot be registered before the data grid utilities start");
  // An object listed twice would be freed twice at shut-down.
  if (std::find(g_datasetFeatures->begin(), g_datasetFeatures->end(), Features) != g_datasetFeatures->end())
    throw rtl::EListError(u"List does not allow duplicates");
  g_datasetFeatures->push_back(Features);
}

void UnregisterDataSetFeatures(TDatasetFeaturesVd* Features) {
  if (g_datasetFeatures == nullptr) return;
  const auto it = std::find(g_datasetFeatures->begin(), g_datasetFeatures->end(), Features);
  if (it == g_datasetFeatures->end()) return;
  // Removed first and freed second: a destructor that unregisters its own object then finds no
  // entry and returns.
  g_datasetFeatures->erase(it);
  rtl::Free(Features);
}

TDatasetFeaturesVd* FindDataSetClassFeatures(const rtl::TClass* DataSetClass) {
  TDatasetFeaturesVd* best = nullptr;
  int bestDistance = INT_MAX;
  if (DataSetClass == nullptr || g_datasetFeatures == nullptr) return nullptr;
  for (TDatasetFeaturesVd* features : *g_datasetFeatures) {
    const rtl::TClass* served = features->DataSetClass();
    // An object without a class serves nothing, and one whose class is not in the dataset's
    // ancestry is skipped.
    if (served == nullptr || !DataSetClass->InheritsFrom(served)) continue;
    const int distance = DatasetFeaturesClassDistance(DataSetClass, served->ClassName());
    // The strict comparison lets the earlier object win a tie: with distances 2, 1 and 1 in list
    // order, the second object is returned. A distance of INT_MAX is never less than the starting
    // value, so a class whose name is not found cannot be chosen.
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
