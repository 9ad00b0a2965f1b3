#pragma once
// The one registry of dataset-feature objects: what a grid may ask of a dataset class it
// does not know (filtering, sorting, value lists). The application registers none, so
// every question answers nil there; the registry itself is still real so that a features
// object can be plugged in.

#include "platform/db/dataset.h"
#include "platform/rtl/string_list.h"

namespace vd {

class TMTDataStructVd;

class TDatasetFeaturesVd : public rtl::TObject {
  RTL_CLASS(TDatasetFeaturesVd, rtl::TObject)
 public:
  TDatasetFeaturesVd() = default;
  explicit TDatasetFeaturesVd(const rtl::TClass* DataSetClass) : FDataSetClass(DataSetClass) {}

  // The dataset class (and its descendants) this object serves.
  const rtl::TClass* DataSetClass() const { return FDataSetClass; }
  // Describes Field of the served dataset as a new descriptor of DataStruct, the in-memory
  // table's structure; false, as here, leaves the description to the structure itself.
  virtual bool DescribeMemTableDataField(TMTDataStructVd* DataStruct, db::TField* Field);
  // The wildcard a "like" filter of the dataset takes for any run of characters.
  virtual rtl::String GetLikeWildcardForSeveralCharacters(db::TDataSet*) { return u"*"; }
  // Adds the field's values, as texts, to Values (a most-recently-used list's own items).
  virtual void FillFieldUniqueValues(db::TField*, rtl::TStrings*) {}

 private:
  const rtl::TClass* FDataSetClass = nullptr;
};

// Adds Features to the registry, which owns it from then on; registering the same object
// twice raises, as the registry takes no duplicates.
void RegisterDataSetFeatures(TDatasetFeaturesVd* Features);
// Takes Features out of the registry and frees it; nothing when it is not registered.
void UnregisterDataSetFeatures(TDatasetFeaturesVd* Features);

// The features object registered for the class or its nearest registered ancestor (fewest
// parent steps; the first registered among equals); nullptr when none is.
TDatasetFeaturesVd* FindDataSetClassFeatures(const rtl::TClass* DataSetClass);
// FindDataSetClassFeatures for the dataset's own class; nullptr for no dataset.
TDatasetFeaturesVd* FindDataSetFeatures(db::TDataSet* DataSet);

}  // namespace vd
