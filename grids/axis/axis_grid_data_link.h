#pragma once
// The axis grid's link to its data source: the field map (which dataset field each data
// position shows), the dataset's notifications turned into calls of the grid, the bookmark
// and state last seen, and whether the current record was modified through the grid.

#include <vector>

#include "grids/axis/data_steps.h"
#include "platform/db/data_source.h"
#include "platform/rtl/passkey.h"

namespace vd {

class TCustomDBAxisGridVd;

class TAxisGridDataLinkVd : public db::TDataLink {
  RTL_CLASS(TAxisGridDataLinkVd, db::TDataLink)
 public:
  // Positions the map holds at most.
  static constexpr rtl::Integer kMaxMapSize = 0x0FFFFFFF;

  // A control: while the dataset's controls are disabled it hears nothing, so a walk over
  // the records (a search, a width fitting) does not scroll and repaint it at every record.
  explicit TAxisGridDataLinkVd(TCustomDBAxisGridVd* AGrid) : FGrid(AGrid) { SetVisualControl(true); }
  void Destroy() override;

  // Raises EInvalidGridOperationVd once the map is full; a name that matches no field
  // maps to -1 with SparseMap, else raises the dataset's field-not-found error.
  bool AddMapping(const rtl::String& FieldName);
  // Maps position I of a sparse map, one already mapped, to the field of that name now, as
  // AddMapping would have; other positions are left alone.
  void RemapField(rtl::Integer I, const rtl::String& FieldName);
  void ClearMapping();
  db::TField* Fields(rtl::Integer I) const { return GetFields(I); }
  db::TField* GetFields(rtl::Integer I) const;
  rtl::Integer GetMappedFieldIndex(rtl::Integer I) const;
  bool IsFieldMapped(db::TField* Field) const;
  bool DefaultFields() const;
  rtl::Integer FieldCount() const { return FFieldCount; }
  TCustomDBAxisGridVd* Grid() const { return FGrid; }
  bool SparseMap() const { return FSparseMap; }
  void SetSparseMap(bool Value) { FSparseMap = Value; }
  bool InUpdateData() const { return FInUpdateData; }
  void SetInUpdateData(bool Value) { FInUpdateData = Value; }
  // The grid's own record of a modification; the framework's Modified query is another.
  void Modified() { FModified = true; }
  bool IsModified() const { return FModified; }
  // Reloads the modified record into the editor, or cancels the grid's editing.
  void Reset();
  const db::TBookmark& LastBookmark() const { return FLastBookmark; }
  // The grid asks for the layout the dataset would, when what it allows changes.
  void GridLayoutChanged(rtl::Passkey<TCustomDBAxisGridVd>) { LayoutChanged(); }
  db::TDataSetState LastDataSetState() const { return FLastDataSetState; }
  // The grid's steps over the data this link shows.
  [[nodiscard]] TDataStepsVd& Steps() { return FSteps; }
  // Repaints what a change of the current record as a whole (no field named) makes look
  // different, where the grid's rows tell it; false leaves the whole grid to repaint, as any
  // row may show the record.
  virtual bool InvalidateCurrentRecord() { return false; }

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void DataSetChanged() override;
  void DataSetScrolled(rtl::Integer Distance) override;
  void EditingChanged() override;
  void FocusControl(db::TField** Field) override;
  void LayoutChanged() override;
  void RecordChanged(db::TField* Field) override;
  void UpdateData() override;

  rtl::Integer FFieldCount = 0;
  std::vector<rtl::Integer> FFieldMap;
  rtl::Integer FFieldMapSize = 0;

 private:
  void RememberBookmark();

  TCustomDBAxisGridVd* FGrid;
  bool FInUpdateData = false;
  bool FSparseMap = false;
  bool FModified = false;
  db::TBookmark FLastBookmark;
  db::TDataSetState FLastDataSetState = db::dsInactive;
  TDataStepsVd FSteps{[this] { return std::uint64_t{DataSet() != nullptr ? DataSet()->CloseCount() : 0u}; }};
};

}  // namespace vd
