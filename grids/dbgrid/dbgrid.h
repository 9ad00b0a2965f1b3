#pragma once
// The data grid: the axis grid with columns of its own, a shared style and a shared centre,
// titles that sort, footers, selection of records, filters, search and row panels. One class
// over several files, each section below named by the file that implements it.

#include "grids/axis/axis_grid.h"
#include "grids/dbgrid/columns_list.h"
#include "grids/dbgrid/dbgrid_options.h"
#include "grids/dbgrid/grid_params.h"

namespace vd {

class TDBGridVdStyle;
class TDBGridVdCenter;

class TCustomDBGridVd : public TCustomDBAxisGridVd {
  RTL_CLASS(TCustomDBGridVd, TCustomDBAxisGridVd)
 public:
  // --- dbgrid_create.cpp: creation and destruction.
  explicit TCustomDBGridVd(rtl::TComponent* AOwner) : TCustomDBAxisGridVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // --- style_link.cpp: the shared style the grid registers with; a nil style attaches the
  // default one.
  [[nodiscard]] TDBGridVdStyle* Style() const { return FStyle; }
  void SetStyle(TDBGridVdStyle* Value);
  // Made at creation and let go at destruction.
  void AttachStyle();
  void DetachStyle();

  // --- centre_link.cpp: the shared centre the grid registers with. A nil centre stays nil,
  // and the grid then asks the default centre (CenterOrDefault).
  [[nodiscard]] TDBGridVdCenter* Center() const { return FCenter; }
  void SetCenter(TDBGridVdCenter* Value);
  // The centre the grid calls: its own, else the default one; nil only when both are gone.
  [[nodiscard]] TDBGridVdCenter* CenterOrDefault() const;
  void AttachCenter();
  void DetachCenter();

  // --- dbgrid_options.h: the option sets, stored only until their setters land.
  [[nodiscard]] TDBGridOptions Options() const { return FOptions.Options; }
  void SetOptions(TDBGridOptions Value) { FOptions.Options = Value; }
  [[nodiscard]] TDBGridVdOptions OptionsVd() const { return FOptions.OptionsVd; }
  void SetOptionsVd(TDBGridVdOptions Value) { FOptions.OptionsVd = Value; }
  [[nodiscard]] TDBGridVdIndicatorOptions IndicatorOptions() const { return FOptions.IndicatorOptions; }
  void SetIndicatorOptions(TDBGridVdIndicatorOptions Value) { FOptions.IndicatorOptions = Value; }
  [[nodiscard]] bool RowSizingAllowed() const { return FOptions.RowSizingAllowed; }
  void SetRowSizingAllowed(bool Value) { FOptions.RowSizingAllowed = Value; }

  // --- sort_marking.cpp: the columns that carry a sort index, each at position SortIndex - 1;
  // positions no column claims hold nil.
  [[nodiscard]] TColumnsVdList* SortMarkedColumns() const { return FColumnParts.SortMarkedColumns.get(); }
  // Rebuilds the list from the titles' indexes as they stand, without renumbering them.
  void SetSortMarkedColumns();

  // --- column_support.cpp: the grid's parts its columns read, and the axis grid's operations
  // the data grid answers for them.
  TAxisBarDefValuesVd* CreateAxisBarDefValues() override;
  TAxisColCellParamsVd* CreateColCellParams() override;
  gfx::TFont* GetTitleFont() override;
  void SetTitleFont(gfx::TFont* Value) override;
  // The mouse-sensitive text bounds are measured by the painting; until a cell has been
  // painted with them there are none to keep.
  void UpdateCellTextBoundsAtPos(rtl::Integer ACol, rtl::Integer ARow) override;
  [[nodiscard]] TColumnDefValuesVd* ColumnDefValues() const {
    return static_cast<TColumnDefValuesVd*>(AxisBarDefValues());
  }
  void SetColumnDefValues(TColumnDefValuesVd* Value) { SetAxisBarDefValues(Value); }
  [[nodiscard]] TDBGridTitleParamsVd* TitleParams() const { return FColumnParts.TitleParams.get(); }
  void SetTitleParams(TDBGridTitleParamsVd* Value) { FColumnParts.TitleParams->Assign(Value); }
  [[nodiscard]] TSTDBGridVdFilter* STFilter() const { return FColumnParts.STFilter.get(); }
  void SetSTFilter(TSTDBGridVdFilter* Value) { FColumnParts.STFilter->Assign(Value); }
  // Whether resizing a column made from a field writes the field's display width.
  [[nodiscard]] bool UpdateFields() const { return FColumnParts.UpdateFields; }
  void SetUpdateFields(bool Value) { FColumnParts.UpdateFields = Value; }
  // The in-memory table the grid reads through, for its columns' caches; nil while none.
  [[nodiscard]] IMemTableVd* IntMemTable() const { return GetIntMemTable(); }
  // Made at creation before any column, freed at destruction after the columns.
  void CreateColumnParts();
  void FreeColumnParts();

 private:
  // The option sets and the values kept beside them.
  struct TOptionsStateVd {
    TDBGridOptions Options = DefaultDBGridOptions;
    TDBGridVdOptions OptionsVd = DefaultDBGridVdOptions;
    TDBGridVdIndicatorOptions IndicatorOptions = DefaultDBGridVdIndicatorOptions;
    bool RowSizingAllowed = false;
  };

  TOptionsStateVd FOptions;
  TDBGridVdStyle* FStyle = nullptr;
  TDBGridVdCenter* FCenter = nullptr;

  // --- column_support.cpp: what the columns read of the grid, and the sort-marked list.
  struct TColumnPartsVd {
    rtl::Owned<TColumnsVdList> SortMarkedColumns;
    rtl::Owned<TDBGridTitleParamsVd> TitleParams;
    rtl::Owned<TSTDBGridVdFilter> STFilter;
    bool UpdateFields = true;
  };
  TColumnPartsVd FColumnParts;
};

}  // namespace vd
