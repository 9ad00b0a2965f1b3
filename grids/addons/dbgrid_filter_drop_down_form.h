#pragma once
// The check-list form a data grid drops down from a column title's filter button: the
// plain filter form with a menu above its search box (sort ascending and descending, clear
// the whole filter, clear this column's filter, the custom filter dialog). The menu lines
// run shared items, one per command, which find the column through the form.

#include "grids/addons/filter_drop_down_form.h"
#include "grids/dbgrid/columns/sort_marker.h"
#include "grids/dbgrid/filter/title_filter_form.h"
#include "platform/rtl/units.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TDBGridFilterDropDownForm;

// Marks the column's title with a sort direction and hands the change to the grid.
// Both kinds work on the column of the grid's form owning the list they are run for.
class TDDFormListboxItemVdSort : public TDDFormFilterPopupListboxItemVd {
  RTL_CLASS(TDDFormListboxItemVdSort, TDDFormFilterPopupListboxItemVd)
 public:
  explicit TDDFormListboxItemVdSort(TSortMarkerVd SortState) : FSortState(SortState) {}
  [[nodiscard]] TSortMarkerVd SortState() const { return FSortState; }
  bool IsDataItem() override { return false; }
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;

 private:
  TSortMarkerVd FSortState;
};

// Clears the whole filter or the column's, opens the custom filter dialog, or applies the
// checked values.
class TDDFormListboxItemVdSpec : public TDDFormFilterPopupListboxItemVd {
  RTL_CLASS(TDDFormListboxItemVdSpec, TDDFormFilterPopupListboxItemVd)
 public:
  // The grid layer has a type of this name with other commands; this form's are these.
  enum TPopupListboxItemVdSpecType {
    ptFilterSpecItemClearFilter,
    ptFilterSpecItemClearColumnFilter,
    ptFilterSpecItemDialog,
    ptFilterApply
  };
  explicit TDDFormListboxItemVdSpec(TPopupListboxItemVdSpecType Type) : FType(Type) {}
  [[nodiscard]] TPopupListboxItemVdSpecType Type() const { return FType; }
  bool IsDataItem() override { return false; }
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;

 private:
  TPopupListboxItemVdSpecType FType;
};

// A menu line that may show a sort marker in a square at its start.
class TDBGridMenuButtonVd : public TMenuButtonVd {
  RTL_CLASS(TDBGridMenuButtonVd, TMenuButtonVd)
 public:
  explicit TDBGridMenuButtonVd(rtl::TComponent* AOwner) : TMenuButtonVd(AOwner) {}
  [[nodiscard]] TSortMarkerVd SortState() const { return FSortState; }
  void SetSortState(TSortMarkerVd Value) { FSortState = Value; }
  // The marker of the grid's title style, centred in Rect.
  virtual void DrawSortMarker(const gfx::TRect& Rect);

 protected:
  void Paint() override;

 private:
  TSortMarkerVd FSortState = smNoneVd;
};

class TDBGridFilterDropDownForm : public TFilterDropDownForm, public virtual IGridFilterDropDownFormVd {
 public:
  struct TClassOps : TFilterDropDownForm::TClassOps {
    TCustomDropDownFormVd* GetGlobalRef() const override;
  };
  RTL_CLASS_WITH_OPS(TDBGridFilterDropDownForm, TFilterDropDownForm, TClassOps)

 public:
  explicit TDBGridFilterDropDownForm(rtl::TComponent* AOwner) : TFilterDropDownForm(AOwner) {}
  void Destroy() override;

  void SetColumn(TColumnVd* Column) override { FColumn = Column; }
  [[nodiscard]] TColumnVd* Column() const { return FColumn; }
  [[nodiscard]] TCustomDBGridVd* Grid() const;

  // The menu line's item runs for the form's list; the form then closes without applying
  // the checks.
  virtual void MenuButtonClick(rtl::TObject* Sender);
  // The sort lines only where the grid sorts by its titles and this title is a button.
  void RealignControls() override;
  // The plain form's making, then the menu.
  void CustomDropDownFormVdCreate(rtl::TObject* Sender) override;

  TDBGridMenuButtonVd* FSortButton1 = nullptr;
  TDBGridMenuButtonVd* FSortButton2 = nullptr;
  TDBGridMenuButtonVd* FLineMenuButton1 = nullptr;
  TDBGridMenuButtonVd* FClearFilterButton = nullptr;
  TDBGridMenuButtonVd* FClearColumnFilterButton = nullptr;
  TDBGridMenuButtonVd* FCustomFilterButton = nullptr;
  TDBGridMenuButtonVd* FLineMenuButton2 = nullptr;
  TDBGridMenuButtonVd* FLineMenuButton3 = nullptr;
  TDBGridMenuButtonVd* FLineMenuButton4 = nullptr;

 private:
  TDBGridMenuButtonVd* AddMenuButton(const rtl::String& Caption, TCustomListboxItemVd* ActionItem);

  TColumnVd* FColumn = nullptr;
};

// The shared form, made on first use with the application as owner.
TDBGridFilterDropDownForm* GetDBGridFilterDropDownForm();

// The shared items, made by the unit's start and freed by its end; nil outside its life.
TDDFormListboxItemVdSort* DDFormListboxItemSort(TSortMarkerVd SortState);
TDDFormListboxItemVdSpec* DDFormListboxItemSpec(TDDFormListboxItemVdSpec::TPopupListboxItemVdSpecType Type);

// Makes the shared items and gives the grid layer the form; the end undoes both and frees
// the form.
void InitDBGridFilterDropDownFormVd();
void FinalizeDBGridFilterDropDownFormVd();
inline constexpr rtl::TUnit DBGridFilterDropDownFormVdUnit{
    "DBGridFilterDropDownFormVd", &InitDBGridFilterDropDownFormVd, &FinalizeDBGridFilterDropDownFormVd};

}  // namespace vd
