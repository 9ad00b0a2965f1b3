// TDBGridFilterDropDownForm: the grid's filter form with its menu, the menu's items and
// lines, and the unit that hands the form to the grid layer.

#include "grids/addons/dbgrid_filter_drop_down_form.h"

#include <array>
#include <utility>

#include "components/base/language_consts.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/ui/extctrls.h"

namespace vd {

namespace {

// One form for the whole program, made at the first request and owned by the application. Destroy
// resets the pointer, so a later request makes a new one.
TDBGridFilterDropDownForm* g_dbGridFilterDropDownForm = nullptr;
std::array<TDDFormListboxItemVdSort*, 2> g_gridFilterFormSortItems{};
std::array<TDDFormListboxItemVdSpec*, 3> g_gridFilterFormSpecItems{};
bool g_gridFilterFormUnitStarted = false;

IGridFilterDropDownFormVd* GetDBGridFilterDropDownFormIntf() { return GetDBGridFilterDropDownForm(); }

TDBGridFilterDropDownForm* GridFilterFormOf(TDDFormFilterPopupListboxItemVd* Item, TCustomListboxVd* Sender) {
  return dynamic_cast<TDBGridFilterDropDownForm*>(Item->GetDropDownForm(Sender));
}

TColumnVd* GridFilterFormColumnOf(TDDFormFilterPopupListboxItemVd* Item, TCustomListboxVd* Sender) {
  TDBGridFilterDropDownForm* form = GridFilterFormOf(Item, Sender);
  return form != nullptr ? form->Column() : nullptr;
}

}  // namespace

// --- The items.

void TDDFormListboxItemVdSort::Execute(TCustomListboxVd* Sender, rtl::Integer) {
  TColumnVd* column = GridFilterFormColumnOf(this, Sender);
  TCustomDBGridVd* grid = column != nullptr ? column->Grid() : nullptr;
  if (grid == nullptr) return;
  // Opened from a grouping level's box in the group panel, the form orders that level.
  if (TGridDataGroupLevelVd* level = grid->TitleFilterList().GroupLevel;
      level != nullptr && grid->TitleFilterList().Column == column) {
    level->SetSortOrder(FSortState == smUpVd ? soAscVd : soDescVd);
    return;
  }
  // The marker has to be in place before the grid is told, as a handler of the change may read the
  // markers to sort.
  column->Title()->SetSortMarker(FSortState);
  grid->SortMarkingChanged();
}

void TDDFormListboxItemVdSpec::Execute(TCustomListboxVd* Sender, rtl::Integer) {
  TColumnVd* column = GridFilterFormColumnOf(this, Sender);
  TCustomDBGridVd* grid = column != nullptr ? column->Grid() : nullptr;
  if (grid == nullptr) return;
  switch (FType) {
    case ptFilterSpecItemClearFilter:
      grid->ClearFilter();
      grid->InternalApplyFilter();
      break;
    case ptFilterSpecItemClearColumnFilter:
      // An empty expression removes this column's condition; the other columns' expressions are
      // not touched.
      column->STFilter()->SetExpressionStr(rtl::String());
      grid->InternalApplyFilter();
      break;
    case ptFilterSpecItemDialog: {
      // The dialog ends with the grid focused whatever the user chose.
      const bool accepted = ExecuteSimpleFilterDialog != nullptr && ExecuteSimpleFilterDialog(column);
      if (accepted && grid->STFilter()->InstantApply()) grid->InternalApplyFilter();
      if (grid->CanFocus()) grid->SetFocus();
      break;
    }
    case ptFilterApply:
      // The checked values become the column's filter; without a form of this class the column's
      // filter stays as it was and is simply applied.
      if (TDBGridFilterDropDownForm* form = GridFilterFormOf(this, Sender))
        column->STFilter()->SetFilterFromCheckedValues(form->BaseList(), form->ListValuesCheckingState());
      grid->InternalApplyFilter();
      break;
  }
}

TDDFormListboxItemVdSort* DDFormListboxItemSort(TSortMarkerVd SortState) {
  if (SortState == smUpVd) return g_gridFilterFormSortItems[0];
  if (SortState == smDownVd) return g_gridFilterFormSortItems[1];
  return nullptr;
}

TDDFormListboxItemVdSpec* DDFormListboxItemSpec(TDDFormListboxItemVdSpec::TPopupListboxItemVdSpecType Type) {
  // The type's numeric value is the array index, so the order in which
  // InitDBGridFilterDropDownFormVd fills the array must match the enumeration. A type beyond the
  // three slots gives null, and so does any type before the unit's start or after its end.
  const auto index = static_cast<std::size_t>(Type);
  return index < g_gridFilterFormSpecItems.size() ? g_gridFilterFormSpecItems[index] : nullptr;
}

// --- The menu line with a sort marker.

void TDBGridMenuButtonVd::Paint() {
  // The base paints the line first and the marker goes over it, in a square as wide as the line is
  // high, at the side where reading begins. A client area of 120 by 20 puts it at 0 to 20, or at
  // 100 to 120 for right-to-left alignment.
  TMenuButtonVd::Paint();
  if (FSortState == smNoneVd) return;
  const gfx::TRect rect = ClientRect();
  const int side = rect.Height();
  const bool rightToLeft = Parent() != nullptr && Parent()->UseRightToLeftAlignment();
  DrawSortMarker(rightToLeft ? gfx::TRect{rect.Right - side, rect.Top, rect.Right, rect.Bottom}
                             : gfx::TRect{rect.Left, rect.Top, rect.Left + side, rect.Bottom});
}

void TDBGridMenuButtonVd::DrawSortMarker(const gfx::TRect& Rect) {
  auto* form = dynamic_cast<TDBGridFilterDropDownForm*>(DropDownForm());
  DrawFilterListSortMarker(Canvas(), form != nullptr ? form->Column() : nullptr, FSortState, Rect);
}

// --- The form.

TCustomDropDownFormVd* TDBGridFilterDropDownForm::TClassOps::GetGlobalRef() const {
  return GetDBGridFilterDropDownForm();
}

TDBGridFilterDropDownForm* GetDBGridFilterDropDownForm() {
  if (g_dbGridFilterDropDownForm == nullptr)
    g_dbGridFilterDropDownForm = rtl::Create<TDBGridFilterDropDownForm>(ui::Application());
  return g_dbGridFilterDropDownForm;
}

void TDBGridFilterDropDownForm::Destroy() {
  // The application may free the form before the unit ends; clearing the pointer keeps
  // FinalizeDBGridFilterDropDownFormVd from freeing it again.
  if (g_dbGridFilterDropDownForm == this) g_dbGridFilterDropDownForm = nullptr;
  TFilterDropDownForm::Destroy();
}

TCustomDBGridVd* TDBGridFilterDropDownForm::Grid() const { return FColumn != nullptr ? FColumn->Grid() : nullptr; }

TDBGridMenuButtonVd* TDBGridFilterDropDownForm::AddMenuButton(const rtl::String& Caption,
                                                              TCustomListboxItemVd* ActionItem) {
  auto* button = rtl::Create<TDBGridMenuButtonVd>(this);
  button->SetParent(this);
  button->SetAnchors({ui::akLeft, ui::akTop, ui::akRight});
  button->SetCaption(Caption);
  button->SetCaptionMargin(LeftMargin());
  button->SetDropDownForm(this);
  button->SetActionItem(ActionItem);
  // Asked after the caption and the item are set, the two things in which the separators differ
  // from the commands. A separator is 5 high, disabled and without a click handler.
  if (button->IsLine()) {
    button->SetEnabled(false);
    button->SetHeight(5);
  } else {
    button->SetHeight(MenuItemHeight());
    button->SetOnClick(rtl::TNotifyEvent(this, &TDBGridFilterDropDownForm::MenuButtonClick));
  }
  return button;
}

void TDBGridFilterDropDownForm::CustomDropDownFormVdCreate(rtl::TObject* Sender) {
  TFilterDropDownForm::CustomDropDownFormVdCreate(Sender);
  using TSpec = TDDFormListboxItemVdSpec;
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  // The lines take the shared items now and keep them, so the unit must have started: a line made
  // earlier would hold a null item and ignore its clicks.
  FSortButton1 = AddMenuButton(texts->STFilterListItem_SortingByAscend(), DDFormListboxItemSort(smUpVd));
  FSortButton1->SetSortState(smUpVd);
  FSortButton2 = AddMenuButton(texts->STFilterListItem_SortingByDescend(), DDFormListboxItemSort(smDownVd));
  FSortButton2->SetSortState(smDownVd);
  FLineMenuButton1 = AddMenuButton(u"-", nullptr);
  FClearFilterButton =
      AddMenuButton(texts->STFilterListItem_ClearFilter(), DDFormListboxItemSpec(TSpec::ptFilterSpecItemClearFilter));
  FClearColumnFilterButton = AddMenuButton(texts->STFilterListItem_ClearFilterInColumn(),
                                           DDFormListboxItemSpec(TSpec::ptFilterSpecItemClearColumnFilter));
  FCustomFilterButton =
      AddMenuButton(texts->STFilterListItem_CustomFilter(), DDFormListboxItemSpec(TSpec::ptFilterSpecItemDialog));
  FLineMenuButton2 = AddMenuButton(u"-", nullptr);
}

void TDBGridFilterDropDownForm::MenuButtonClick(rtl::TObject* Sender) {
  auto* button = dynamic_cast<TMenuButtonVd*>(Sender);
  if (button == nullptr || button->ActionItem() == nullptr) return;
  // The item gets the filter list as its sender and finds this form, and so the column, through
  // it. A line without an item has returned above, leaving the form open.
  button->ActionItem()->Execute(FilterList(), -1);
  SetModalResult(ui::mrCancel);
  Close();
}

void TDBGridFilterDropDownForm::RealignControls() {
  TFilterDropDownForm::RealignControls();
  TCustomDBGridVd* grid = Grid();
  // The sorting lines are offered only in a grid with automatic sort marking and for a title that
  // is a button. A grid that is not null implies a column, since Grid() reaches it through
  // FColumn.
  const bool sorting =
      grid != nullptr && grid->OptionsVd().Contains(dghAutoSortMarking) && FColumn->Title()->TitleButton();
  // Stacked down from the top of the area inside the border, the full width of it.
  const gfx::TRect area = ControlClientRect();
  int top = area.Top;
  const auto stack = [&top, &area](TDBGridMenuButtonVd* Button) {
    Button->SetBounds(area.Left, top, area.Width(), Button->Height());
    top += Button->Height();
  };
  // Hidden sorting lines take no height, so the rest moves up. With commands 20 high, separators 5
  // and the area starting at 0, the value passed on below is 115 with sorting (45 + 65 + 5) and 70
  // without.
  for (TDBGridMenuButtonVd* button : {FSortButton1, FSortButton2, FLineMenuButton1}) {
    button->SetVisible(sorting);
    if (sorting) stack(button);
  }
  for (TDBGridMenuButtonVd* button :
       {FClearFilterButton, FClearColumnFilterButton, FCustomFilterButton, FLineMenuButton2})
    stack(button);
  PlaceSearchAndList(top + 5);
}

// --- The unit.

void InitDBGridFilterDropDownFormVd() {
  // A second start does nothing; otherwise new items would replace those that the form's lines
  // already point at.
  if (std::exchange(g_gridFilterFormUnitStarted, true)) return;
  using TSpec = TDDFormListboxItemVdSpec;
  g_gridFilterFormSortItems[0] = rtl::Create<TDDFormListboxItemVdSort>(smUpVd);
  g_gridFilterFormSortItems[1] = rtl::Create<TDDFormListboxItemVdSort>(smDownVd);
  g_gridFilterFormSpecItems[0] = rtl::Create<TSpec>(TSpec::ptFilterSpecItemClearFilter);
  g_gridFilterFormSpecItems[1] = rtl::Create<TSpec>(TSpec::ptFilterSpecItemClearColumnFilter);
  g_gridFilterFormSpecItems[2] = rtl::Create<TSpec>(TSpec::ptFilterSpecItemDialog);
  GetGridFilterDropDownFormProcVd = &GetDBGridFilterDropDownFormIntf;
}

void FinalizeDBGridFilterDropDownFormVd() {
  if (!std::exchange(g_gridFilterFormUnitStarted, false)) return;
  // Cleared only while it still points here, so a procedure installed by other code stays.
  if (GetGridFilterDropDownFormProcVd == &GetDBGridFilterDropDownFormIntf) GetGridFilterDropDownFormProcVd = nullptr;
  // The menu lines point at the shared items: the form goes first.
  rtl::Free(g_dbGridFilterDropDownForm);
  // Each slot is nulled before its item is freed, so the lookups return null afterwards and a new
  // start can fill the slots again.
  for (TDDFormListboxItemVdSpec*& item : g_gridFilterFormSpecItems) rtl::Free(std::exchange(item, nullptr));
  for (TDDFormListboxItemVdSort*& item : g_gridFilterFormSortItems) rtl::Free(std::exchange(item, nullptr));
}

}  // namespace vd
