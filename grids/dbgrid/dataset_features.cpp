/*
 * Answers each dataset-features lookup with null.
 */
#include "grids/dbgrid/dataset_features.h"

namespace vd {

// The argument is never read, so it may be null.
TDatasetFeaturesVd* FindDataSetFeatures(db::TDataSet*) { return nullptr; }

}  // namespace vd
