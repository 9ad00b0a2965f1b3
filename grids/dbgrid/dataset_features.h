#pragma once
// The one registry of dataset-feature objects: what a grid may ask of a dataset class it
// does not know (filtering, sorting, value lists). Nothing registers one yet, so every
// question answers nil.

#include "platform/db/dataset.h"
#include "platform/rtl/string_list.h"

namespace vd {

class TDatasetFeaturesVd : public rtl::TObject {
  RTL_CLASS(TDatasetFeaturesVd, rtl::TObject)
 public:
  // The wildcard a "like" filter of the dataset takes for any run of characters.
  virtual rtl::String GetLikeWildcardForSeveralCharacters(db::TDataSet*) { return u"*"; }
  // Adds the field's values, as texts, to Values (a most-recently-used list's own items).
  virtual void FillFieldUniqueValues(db::TField*, rtl::TStrings*) {}
};

// The features object registered for the dataset's class or its nearest ancestor; nullptr
// when none is.
TDatasetFeaturesVd* FindDataSetFeatures(db::TDataSet* DataSet);

}  // namespace vd
