/*
 * Turns a right click or the keyboard's menu request into a menu for one grid cell and handles the
 * choice made in the group footer's part of it. DoContextPopup works out cell, area, column and
 * group node once and hands them down unchanged, first through the grid's centre, which can answer
 * for the grid, while the Internal methods hold the grid's own choice. That choice is either a
 * menu already assigned somewhere along the column and grid, or one shared menu emptied and
 * refilled at each popup. The aggregate items carry their target in their tags, so the click needs
 * nothing else to find it. The last part passes group footer values to event handlers, the
 * column's before the grid's.
 */
#include "components/tools/windows/popup_menus.h"

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/menu_items.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

constexpr const char16_t* kGlobalPopupMenuName = u"DBGridVdGlobalPopupMenu";

// The menu every grid builds its cell menus in when they are built on popup; made at the
// first such popup and freed by the unit's end.
ui::TPopupMenu* GlobalCellPopupMenu() {
  TDBGridVdSharedMenus& shared = DBGridVdSharedMenus();
  if (shared.GlobalCellPopupMenu == nullptr) {
    // The screen is the owner rather than a grid, so the menu outlives the grid whose popup
    // happened to create it.
    auto* menu = rtl::Create<TPopupMenuVd>(ui::Screen());
    menu->SetName(kGlobalPopupMenuName);
    shared.GlobalCellPopupMenu = menu;
  }
  return shared.GlobalCellPopupMenu;
}

// Copies Source's sub-items under Dest, at the same positions, each as an item of its own
// class owned by Owner. The framework's items refuse Assign, and so may others: those are
// copied property by property.
void CopyMenuItems(ui::TMenuItem* Dest, ui::TMenuItem* Source, rtl::TComponent* Owner) {
  for (int i = 0; i < Source->Count(); ++i) {
    ui::TMenuItem* source = Source->Items(i);
    auto* copy = static_cast<ui::TMenuItem*>(source->ClassType()->CreateComponent(Owner));
    // In the menu from here on, so that a copy that fails is freed with the menu's items.
    Dest->Add(copy);
    // The test is for the exact class, not for a descendant: a derived item gets the chance to
    // copy its own extra properties through Assign before the property copy steps in.
    if (source->ClassType() == ui::TMenuItem::StaticClass()) {
      CopyMenuItemPropertiesVd(copy, source);
    } else {
      try {
        copy->Assign(source);
      } catch (const rtl::EConvertError&) {
        CopyMenuItemPropertiesVd(copy, source);
      }
    }
    // The recursion carries submenus of any depth; Owner stays the same at each level, while Dest
    // becomes the item just copied.
    CopyMenuItems(copy, source, Owner);
  }
}

// The item of Footer that serves Column; nil when none does.
TGridDataGroupFooterColumnItemVd* FooterItemForColumn(TGridDataGroupFooterVd* Footer, TColumnVd* Column) {
  // Accepting null here lets callers pass on a footer they did not find without testing it first.
  if (Footer == nullptr || Column == nullptr) return nullptr;
  TGridDataGroupFooterColumnItemsVd* items = Footer->ColumnItems();
  for (rtl::Integer i = 0; i < items->Count(); ++i)
    if (items->Items(i)->Column() == Column) return items->Items(i);
  return nullptr;
}

// The item of the group footer shown in the cell that serves AColumn, when the user may
// change what it aggregates; nil otherwise.
TGridDataGroupFooterColumnItemVd* CustomizableGroupFooterItem(TCustomDBGridVd* Grid,
                                                              const TCellAreaTypeVd& CellAreaType,
                                                              const TGridCoord& InAreaCell, TColumnVd* AColumn,
                                                              TGroupDataTreeNodeVd* AGroupDataNode) {
  if (AColumn == nullptr) return nullptr;
  TGridDataGroupFooterVd* footer = nullptr;
  // A given node decides alone: when it is not a group footer the answer is null, and the
  // grid-wide footers below are not tried.
  if (AGroupDataNode != nullptr) {
    if (AGroupDataNode->NodeType() == dntDataGroupFooterVd) footer = AGroupDataNode->DataGroupFooter();
  } else if (CellAreaType.VertType == vctFooterVd) {
    // The grid-wide group footers stand above the column footers while grouping works.
    TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
    // InAreaCell.Y counts rows from the top of the footer area. With two visible group footers,
    // rows 0 and 1 are theirs, while row 2 is a column footer and leaves footer null.
    if (grouping != nullptr && grouping->IsGroupingWorks() && InAreaCell.Y >= 0 &&
        InAreaCell.Y < grouping->Footers()->VisibleItemsCount())
      footer = grouping->Footers()->VisibleItems(InAreaCell.Y);
  }
  TGridDataGroupFooterColumnItemVd* item = FooterItemForColumn(footer, AColumn);
  return item != nullptr && item->RunTimeCustomizable() ? item : nullptr;
}

// One aggregate the menu can offer: the text shown and the value type that ends up in the item's
// tag.
struct TAggregateChoiceVd {
  const char16_t* Caption;
  TGroupFooterValueTypeVd ValueType;
};

// Fixed texts: the aggregate names are the same in every language the grid shows.
constexpr TAggregateChoiceVd kAggregateChoices[] = {
    {u"Sum", gfvSumVd}, {u"Max", gfvMaxVd}, {u"Min", gfvMinVd}, {u"Count", gfvCountVd}, {u"Average", gfvAvgVd}};
// Stands for gfvNonVd. It is kept out of the table because it is offered without asking the column
// whether it can apply it.
constexpr const char16_t* kNoAggregateCaption = u"(Empty)";

}  // namespace

// Shows the menu of the cell at MousePos, which is in client coordinates, and sets Handled once a
// menu has been shown. A cell without a menu leaves Handled as the base class set it.
void TCustomDBGridVd::DoContextPopup(gfx::TPoint MousePos, bool& Handled) {
  // (-1, -1) comes from the keyboard, which asks for the current cell's menu.
  const bool fromKeyboard = MousePos.X == -1 && MousePos.Y == -1;
  gfx::TPoint point = MousePos;
  TGridCoord cell{Col(), Row()};
  if (fromKeyboard) {
    const gfx::TRect rect = CellRect(cell.X, cell.Y);
    // The menu opens at the middle of the current cell: a cell from 100 to 180 across gives 140.
    point = gfx::TPoint{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  } else {
    cell = MouseCoord(point.X, point.Y);
  }
  // These defaults stand for "no cell". They are what the menu search receives when the point lies
  // outside the cells, together with a null column and node.
  gfx::TPoint inCell{-1, -1};
  TCellAreaTypeVd area;
  TGridCoord areaCell{-1, -1};
  TColumnVd* column = nullptr;
  TGroupDataTreeNodeVd* node = nullptr;
  if (cell.X >= 0 && cell.Y >= 0) {
    const gfx::TRect rect = CellRect(cell.X, cell.Y);
    inCell = gfx::TPoint{point.X - rect.Left, point.Y - rect.Top};
    area = GetCellAreaType(cell.X, cell.Y, areaCell.Y, areaCell.X);
    // A row panel is one grid column: the column is the sub-cell's, under the point or
    // current.
    if (area.HorzType == hctDataVd && RowPanelActive() && !fromKeyboard) {
      column = TRowPanelHitVd(*this).RowPanelColumnAt(point.X, point.Y, cell.Y, area.VertType == vctTitleVd);
    } else if (area.HorzType == hctDataVd) {
      // From the keyboard there is no point to test, so a row panel gives its current column.
      // Without a panel each column has its own grid column and areaCell.X is already its index.
      const rtl::Integer dataCol = RowPanelActive() ? FParts->RowPanel->CurrentColumn() : areaCell.X;
      if (dataCol >= 0 && dataCol < Columns()->Count()) column = Columns()->Columns(dataCol);
    }
    if (area.VertType == vctDataVd && GroupRowsShowing(DataGrouping())) {
      // The node must be fetched while read is alive, since it belongs to the row being read and
      // not to the current record.
      auto read = InstantRead(areaCell.Y);
      node = InstantReadCurDataNode();
    }
  }
  // The menu is looked up before the base class runs, so with menus built on popup the shared menu
  // is refilled even if a handler then sets Handled and nothing is shown.
  ui::TPopupMenu* menu = GetCellPopupMenu(point, cell, inCell, area, areaCell, false, column, node);
  TCustomDBAxisGridVd::DoContextPopup(MousePos, Handled);
  if (Handled || menu == nullptr || !menu->AutoPopup()) return;
  // Ends a mouse capture or a drag in progress, which would otherwise still be pending while the
  // menu runs its own message loop.
  Perform(win::WM_CANCELMODE, 0, 0);
  // Handlers of a shared menu can learn only from this which grid it was opened for, so it is set
  // at each popup.
  menu->SetPopupComponent(this);
  const gfx::TPoint at = ClientToScreen(point);
  menu->Popup(at.X, at.Y);
  Handled = true;
}

ui::TPopupMenu* TCustomDBGridVd::GetCellPopupMenu(const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                                  const gfx::TPoint& InCellMousePos,
                                                  const TCellAreaTypeVd& CellAreaType, const TGridCoord& InAreaCell,
                                                  bool InplaceEditorVisible, TColumnVd* AColumn,
                                                  TGroupDataTreeNodeVd* AGroupDataNode) {
  // The search goes through the centre so that one object can decide for its grids; without a
  // centre there is no menu at all.
  TDBGridVdCenter* centre = CenterOrDefault();
  if (centre == nullptr) return nullptr;
  return centre->GetCellPopupMenu(this, MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell, InplaceEditorVisible,
                                  AColumn, AGroupDataNode);
}

ui::TPopupMenu* TCustomDBGridVd::InternalGetCellPopupMenu(const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                                          const gfx::TPoint& InCellMousePos,
                                                          const TCellAreaTypeVd& CellAreaType,
                                                          const TGridCoord& InAreaCell, bool InplaceEditorVisible,
                                                          TColumnVd* AColumn, TGroupDataTreeNodeVd* AGroupDataNode) {
  TDBGridVdPopupMenuParams* params = PopupMenuParams();
  const bool buildOnPopup = params->BuildMenuOnPopup();
  if (!buildOnPopup) {
    // The aggregate menu takes precedence over every assigned menu here. When menus are built on
    // popup its items are added to the others instead, in InternalBuildCellPopupMenu.
    if (TGridDataGroupFooterColumnItemVd* item =
            CustomizableGroupFooterItem(this, CellAreaType, InAreaCell, AColumn, AGroupDataNode)) {
      // Null asks the builder for the grid's own aggregate menu, which it returns through this
      // variable.
      ui::TPopupMenu* menu = nullptr;
      BuildGroupFooterAggregateMenu(item, menu);
      return menu;
    }
  }
  // The nearest menu wins: for a title cell the order is the column title, the grid's title
  // settings, the column, the grid. Other cells start at the column, and cells without a column go
  // straight to the grid.
  ui::TPopupMenu* found = nullptr;
  if (AColumn != nullptr) {
    if (CellAreaType.VertType == vctTitleVd) {
      found = AColumn->Title()->PopupMenu();
      if (found == nullptr) found = TitleParams()->PopupMenu();
    }
    if (found == nullptr) found = AColumn->PopupMenu();
  }
  if (found == nullptr) found = PopupMenu();
  if (!buildOnPopup) {
    // The indicator menu is only a fallback here: any menu found above hides it.
    if (found == nullptr && params->UseIndicatorMenu()) BuildIndicatorTitleMenu(found);
    return found;
  }
  ui::TPopupMenu* global = GlobalCellPopupMenu();
  // Items of the last build that the menu owns go; shared items are only taken out.
  global->Items()->Clear();
  // The shared menu may itself be assigned to a column or grid. It has just been emptied, so there
  // is nothing to copy and no separator to add.
  if (found != nullptr && found != global) {
    // Copies are used because an item can sit in one menu only: moving the originals would empty
    // the assigned menu. The shared menu owns the copies, so the next Clear removes them.
    CopyMenuItems(global->Items(), found->Items(), global);
    AddMenuLineVd(global);
  }
  BuildCellPopupMenu(global, MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell, InplaceEditorVisible, AColumn,
                     AGroupDataNode);
  return global;
}

void TCustomDBGridVd::BuildCellPopupMenu(ui::TPopupMenu* PopupMenu, const gfx::TPoint& MousePos, const TGridCoord& Cell,
                                         const gfx::TPoint& InCellMousePos, const TCellAreaTypeVd& CellAreaType,
                                         const TGridCoord& InAreaCell, bool InplaceEditorVisible, TColumnVd* AColumn,
                                         TGroupDataTreeNodeVd* AGroupDataNode) {
  if (TDBGridVdCenter* centre = CenterOrDefault())
    centre->BuildCellPopupMenu(this, PopupMenu, MousePos, Cell, InCellMousePos, CellAreaType, InAreaCell,
                               InplaceEditorVisible, AColumn, AGroupDataNode);
}

void TCustomDBGridVd::InternalBuildCellPopupMenu(ui::TPopupMenu* PopupMenu, const gfx::TPoint&, const TGridCoord&,
                                                 const gfx::TPoint&, const TCellAreaTypeVd& CellAreaType,
                                                 const TGridCoord& InAreaCell, bool, TColumnVd* AColumn,
                                                 TGroupDataTreeNodeVd* AGroupDataNode) {
  // Both blocks below may add to the same menu, so a customizable group footer cell can show the
  // aggregates followed by the indicator items.
  if (PopupMenu == nullptr) return;
  if (TGridDataGroupFooterColumnItemVd* item =
          CustomizableGroupFooterItem(this, CellAreaType, InAreaCell, AColumn, AGroupDataNode)) {
    // The builder takes its menu by reference. A non-null one makes it append, keeping the items
    // copied from the assigned menu.
    ui::TPopupMenu* menu = PopupMenu;
    BuildGroupFooterAggregateMenu(item, menu);
  }
  if (PopupMenuParams()->UseIndicatorMenu()) {
    ui::TPopupMenu* menu = PopupMenu;
    BuildIndicatorTitleMenu(menu);
  }
}

void TCustomDBGridVd::BuildGroupFooterAggregateMenu(TGridDataGroupFooterColumnItemVd* FooterColumnItem,
                                                    ui::TPopupMenu*& PopupMenu) {
  // Null selects the grid's own menu, created at first use and emptied at each call so that
  // choices for an earlier footer item do not pile up. A given menu keeps its items and gets a
  // separator, but only if it has any.
  if (PopupMenu == nullptr) {
    if (FPopupMenus->GroupFooterPopupMenu == nullptr)
      FPopupMenus->GroupFooterPopupMenu.reset(rtl::Create<ui::TPopupMenu>(nullptr));
    PopupMenu = FPopupMenus->GroupFooterPopupMenu.get();
    PopupMenu->Items()->Clear();
  } else if (PopupMenu->Items()->Count() > 0) {
    AddMenuLineVd(PopupMenu);
  }
  // If there is no such column, no aggregate passes the test below and the menu offers just the
  // empty choice.
  auto* column = FooterColumnItem != nullptr ? dynamic_cast<TColumnVd*>(FooterColumnItem->Column()) : nullptr;
  auto addItem = [&](const char16_t* Caption, TGroupFooterValueTypeVd ValueType) {
    auto* item = rtl::Create<TDBGridVdIndicatorTitleMenuItemVd>(PopupMenu);
    item->SetCaption(Caption);
    item->SetGrid(this);
    // The tag object and the tag are all that GroupFooterAggregateMenuClick reads: which footer
    // item to change and to what.
    item->SetTagObject(FooterColumnItem);
    item->SetTag(ValueType);
    item->SetOnClick([this](rtl::TObject* Sender) { GroupFooterAggregateMenuClick(Sender); });
    PopupMenu->Items()->Add(item);
  };
  for (const TAggregateChoiceVd& choice : kAggregateChoices)
    if (column != nullptr && column->CanApplyAggregateFunction(choice.ValueType))
      addItem(choice.Caption, choice.ValueType);
  addItem(kNoAggregateCaption, gfvNonVd);
}

void TCustomDBGridVd::GroupFooterAggregateMenuClick(rtl::TObject* Sender) {
  auto* item = dynamic_cast<TDBGridVdIndicatorTitleMenuItemVd*>(Sender);
  if (item == nullptr) return;
  auto* footerItem = dynamic_cast<TGridDataGroupFooterColumnItemVd*>(item->TagObject());
  // A copy of the item keeps its click but not the footer column item it was made for.
  if (footerItem == nullptr) return;
  const std::intptr_t tag = item->Tag();
  // The tag is a plain integer, so it is checked before the cast. A value type added after
  // gfvMinVd would be ignored here until this bound moves with it.
  if (tag < gfvNonVd || tag > gfvMinVd) return;
  footerItem->SetValueType(static_cast<TGroupFooterValueTypeVd>(tag));
}

// The three Do methods follow one scheme: the column's handler runs first, and the grid's runs
// only if the column has none or left processed false. The result tells whether either of them
// claimed the value.
bool TCustomDBGridVd::DoDataGroupFooterAggregateValue(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer,
                                                      rtl::Variant& AValue, TGroupDataTreeNodeVd* Node,
                                                      TGridDataGroupFooterColumnItemVd* Item) {
  // Handlers stay silent while the grid is loading, when the objects they refer to may not have
  // been read yet.
  if (IsLoading()) return false;
  // A bar that is not a TColumnVd has no handler of its own, and the grid's handler then receives
  // a null column.
  auto* column = dynamic_cast<TColumnVd*>(Column);
  bool processed = false;
  if (column != nullptr && column->OnDataGroupFooterAggregateValue())
    CallHandler(column->OnDataGroupFooterAggregateValue(), this, column, Footer, Item, AValue, Node, processed);
  if (!processed && FPopupMenus->OnDataGroupFooterAggregateValue)
    CallHandler(FPopupMenus->OnDataGroupFooterAggregateValue, this, column, Footer, Item, AValue, Node, processed);
  return processed;
}

bool TCustomDBGridVd::DoDataGroupFooterFinalizeValue(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer,
                                                     rtl::Variant& AValue, TGridDataGroupFooterColumnItemVd* Item) {
  if (IsLoading()) return false;
  auto* column = dynamic_cast<TColumnVd*>(Column);
  bool processed = false;
  if (column != nullptr && column->OnDataGroupFooterFinalizeValue())
    CallHandler(column->OnDataGroupFooterFinalizeValue(), this, column, Footer, Item, AValue, processed);
  if (!processed && FPopupMenus->OnDataGroupFooterFinalizeValue)
    CallHandler(FPopupMenus->OnDataGroupFooterFinalizeValue, this, column, Footer, Item, AValue, processed);
  return processed;
}

// Here AValue is only read; the handler's answer goes to DisplayValue.
bool TCustomDBGridVd::DoDataGroupFooterToDisplayText(TAxisBarVd* Column, TGridDataGroupFooterVd* Footer,
                                                     const rtl::Variant& AValue, rtl::String& DisplayValue,
                                                     TGridDataGroupFooterColumnItemVd* Item) {
  if (IsLoading()) return false;
  auto* column = dynamic_cast<TColumnVd*>(Column);
  bool processed = false;
  if (column != nullptr && column->OnDataGroupFooterToDisplayText())
    CallHandler(column->OnDataGroupFooterToDisplayText(), this, column, Footer, Item, AValue, DisplayValue, processed);
  if (!processed && FPopupMenus->OnDataGroupFooterToDisplayText)
    CallHandler(FPopupMenus->OnDataGroupFooterToDisplayText, this, column, Footer, Item, AValue, DisplayValue,
                processed);
  return processed;
}

const TGridDataGroupFooterItemAggregateValueEvent& TCustomDBGridVd::OnDataGroupFooterAggregateValue() const {
  return FPopupMenus->OnDataGroupFooterAggregateValue;
}

// Assigning an empty handler switches the event off, because the Do methods test it before each
// call.
void TCustomDBGridVd::SetOnDataGroupFooterAggregateValue(TGridDataGroupFooterItemAggregateValueEvent Value) {
  FPopupMenus->OnDataGroupFooterAggregateValue = std::move(Value);
}

const TGridDataGroupFooterItemFinalizeValueEvent& TCustomDBGridVd::OnDataGroupFooterFinalizeValue() const {
  return FPopupMenus->OnDataGroupFooterFinalizeValue;
}

void TCustomDBGridVd::SetOnDataGroupFooterFinalizeValue(TGridDataGroupFooterItemFinalizeValueEvent Value) {
  FPopupMenus->OnDataGroupFooterFinalizeValue = std::move(Value);
}

const TGridDataGroupFooterItemToDisplayTextEvent& TCustomDBGridVd::OnDataGroupFooterToDisplayText() const {
  return FPopupMenus->OnDataGroupFooterToDisplayText;
}

void TCustomDBGridVd::SetOnDataGroupFooterToDisplayText(TGridDataGroupFooterItemToDisplayTextEvent Value) {
  FPopupMenus->OnDataGroupFooterToDisplayText = std::move(Value);
}

}  // namespace vd
