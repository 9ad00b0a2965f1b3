#pragma once
// The one registry of dataset-feature objects: what a grid may ask of a dataset class it
// does not know (filtering, sorting, value lists). The application registers none, so
// every question answers nil there; the registry itself is still real so that a features
// object can be plugged in. It lives from the data grid utilities' start-up to their
// shut-down (db_utils.h), which frees what is still registered.

#include "grids/axis/locate_text.h"
#include "platform/db/dataset.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

namespace vd {

class TBMListVd;
class TColumnVd;
class TCustomDBGridVd;
class TMTDataStructVd;

// Filtering, sorting and searching for a dataset class the grids do not know: a program
// derives one, overrides what its datasets can do and registers it (RegisterDataSetFeatures).
class TDatasetFeaturesVd : public rtl::TObject {
  RTL_CLASS(TDatasetFeaturesVd, rtl::TObject)
 public:
  TDatasetFeaturesVd() = default;
  explicit TDatasetFeaturesVd(const rtl::TClass* DataSetClass) : FDataSetClass(DataSetClass) {}

  // The operations below stand in the one order every features object is written against.
  // Here each takes nothing, so every caller goes on as without a features object: the
  // answers are false (not taken), nil, the caller's own wildcard, or no values at all.

  // The dataset class (and its descendants) this object serves.
  const rtl::TClass* DataSetClass() const { return FDataSetClass; }
  // Describes Field of the served dataset as a new descriptor of DataStruct, the in-memory
  // table's structure; false, as here, leaves the description to the structure itself.
  virtual bool DescribeMemTableDataField(TMTDataStructVd* DataStruct, db::TField* Field);
  // The wildcard a "like" filter of the dataset takes for any run of characters.
  virtual rtl::String GetLikeWildcardForSeveralCharacters(db::TDataSet*) { return u"*"; }

  // What the data grid's centre hands on.
  // Searches Text in the grid's cells and moves there; Found tells whether it did.
  virtual bool LocateText(TCustomDBGridVd* Grid, const rtl::String& FieldName, const rtl::String& Text,
                          TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                          TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange, bool& Found);
  // Moves the bookmarked records to ToRecNo (under TreeLevel in a tree), or with CheckOnly
  // only tells whether it could; Moved is that answer.
  virtual bool MoveRecords(TCustomDBGridVd* Grid, TBMListVd* BookmarkList, rtl::Integer ToRecNo, rtl::Integer TreeLevel,
                           bool CheckOnly, bool& Moved);
  // Keeps its place in the order for features objects that answer it; nothing here asks.
  virtual bool ReservedOperation();
  // Brings the grid's title filters to DataSet (vd::BuildGridFilterText words them as the
  // dataset's filter); IsReopen is the dataset's Active flag. Answers true when it applied
  // them and false, as here, when it took nothing: the grid repaints the same either way.
  virtual bool ApplyFilter(TCustomDBGridVd* Grid, db::TDataSet* DataSet, bool IsReopen);
  // A query of the centre's own about DataSet, whose arguments only the two sides know;
  // nullptr takes nothing.
  virtual rtl::TObject* ForwardedDataSetQuery(db::TDataSet* DataSet, const rtl::Variant& A, const rtl::Variant& B,
                                              bool Flag);
  // Brings the grid's sort markers to DataSet (SortMarkedColumns lists the marked columns in
  // their order); IsReopen is the dataset's Active flag. Answers true when it sorted and
  // false, as here, when it took nothing: the grid goes on the same either way.
  virtual bool ApplySorting(TCustomDBGridVd* Grid, db::TDataSet* DataSet, bool IsReopen);
  // Shows a find dialog of the dataset's own for the grid, filled with Text.
  virtual bool ExecuteFindDialog(TCustomDBGridVd* Grid, const rtl::String& Text, const rtl::String& FieldName,
                                 bool Modal);
  // Fills Items with the values Column's title-filter drop-down offers.
  virtual bool FillSTFilterListDataValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items);
  // Fills Items with the commands of that drop-down (sorting, clearing, applying, the
  // special values).
  virtual bool FillSTFilterListCommandValues(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items);
  // Adds the field's values, as texts, to Values (a most-recently-used list's own items).
  virtual void FillFieldUniqueValues(db::TField*, rtl::TStrings*) {}

 private:
  const rtl::TClass* FDataSetClass = nullptr;
};

// Adds Features to the registry, which owns it from then on. Registering the same object
// twice, nil, or outside the registry's life raises, and the caller keeps what it gave.
void RegisterDataSetFeatures(TDatasetFeaturesVd* Features);
// Takes Features out of the registry and frees it; nothing when it is not registered.
void UnregisterDataSetFeatures(TDatasetFeaturesVd* Features);

// The features object registered for the class or its nearest registered ancestor (fewest
// parent steps; the first registered among equals); nullptr when none is.
TDatasetFeaturesVd* FindDataSetClassFeatures(const rtl::TClass* DataSetClass);
// FindDataSetClassFeatures for the dataset's own class; nullptr for no dataset.
TDatasetFeaturesVd* FindDataSetFeatures(db::TDataSet* DataSet);

// The registry's life, run by the data grid utilities' unit: an empty registry made at
// start-up; at shut-down every object still registered is taken out and freed, the
// earliest first. Outside its life the registry finds nothing.
void CreateDataSetFeaturesRegistry();
void FreeDataSetFeaturesRegistry();
[[nodiscard]] bool DataSetFeaturesRegistryExists();

}  // namespace vd
