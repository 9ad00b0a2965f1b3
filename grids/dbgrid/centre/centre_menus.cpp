/*
 * Fills the popup menu of the indicator title and the option items of the search panel, and
 * carries out the clicks made in them. The fixed items are made once, kept in shared slots and
 * moved from menu to menu, so a build takes an item out of its last menu and points it at the grid
 * at hand before adding it. Click handlers find their grid or column through the clicked item, not
 * through the centre. Column entries and copies of drop-down items are made anew for each build
 * and owned by the menu they go into.
 */
#include <array>
#include <cstddef>

#include "components/base/language_consts.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/centre/shared_menus.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/menu_items.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"

namespace vd {

namespace {

constexpr const char16_t* kIndicatorTitleMenuName = u"DBGridVdIndicatorTitlePopupMenu";

// The places of the search panel's shared option items.
enum TSearchPanelOptionsSlotVd : int {
  // The values run from 0 to 6 and index the seven-element slot array, so a further entry needs a
  // larger array as well.
  kSearchScopeSlot,
  kCurrentColumnSlot,
  kEntireGridSlot,
  kCaseSensitiveSlot,
  kWholeWordsSlot,
  kBeginsWithSlot,
  kCloseSlot
};

// A shared item, made the first time it is asked for; the screen owns it, so no menu that
// shows it ever frees it.
template <class T>
T* CentreSharedMenuItem(ui::TMenuItem*& Slot) {
  // The slot keeps only the base type, and the cast below is unchecked: a slot must be asked for
  // with the same T each time.
  if (Slot == nullptr) Slot = rtl::Create<T>(ui::Screen());
  return static_cast<T*>(Slot);
}

// Out of the menu it was shown in last, so another menu may take it.
void CentreDetachMenuItem(ui::TMenuItem* Item) {
  if (Item->Parent() != nullptr) Item->Parent()->Remove(Item);
}

// The column items of the last build. They belong to the menu they were made for, and that
// menu only detaches them from a shared item, so every popup would leave its list behind.
void CentreFreeSubItems(ui::TMenuItem* Item) {
  while (Item->Count() > 0) rtl::Free(Item->Items(Item->Count() - 1));
}

rtl::Integer CentreVisibleColumnCount(TCustomDBGridVd* Grid) {
  rtl::Integer count = 0;
  TDBGridColumnsVd* columns = Grid->Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) ++count;
  return count;
}

// Turns a multi-level title into one line: "Address|City" becomes "Address - City". Each bar is
// replaced by itself, so an empty level still leaves its dash.
rtl::String CentreMultiTitleCaption(rtl::String Caption) {
  rtl::String result;
  for (char16_t ch : Caption) {
    if (ch == u'|')
      result += u" - ";
    else
      result += ch;
  }
  return result;
}

// The five edit commands of the indicator title's menu.
void CentreIndicatorTitleItemClick(rtl::TObject* Sender) {
  // The cast gives null for a sender of another class, which the test below turns into a click
  // without effect.
  auto* item = dynamic_cast<TDBGridVdIndicatorTitleMenuItemVd*>(Sender);
  // A copy of the item made for another menu knows no grid: there is nothing to act on.
  if (item == nullptr || item->Grid() == nullptr) return;
  TCustomDBGridVd* grid = item->Grid();
  TGridClipboardProcVd command = nullptr;
  switch (item->TitleMenu()) {
    case itmCut:
      command = CutGridSelectionToClipboardProcVd;
      break;
    case itmCopy:
      command = CopyGridSelectionToClipboardProcVd;
      break;
    case itmPaste:
      command = PasteGridFromClipboardProcVd;
      break;
    case itmDelete:
      command = DeleteGridSelectionProcVd;
      break;
    case itmSelectAll:
      // Selecting needs no clipboard procedure, so it is done here and the call at the end is
      // skipped.
      grid->SelectionVd()->SelectAll();
      return;
    case itmVisibleColumnsVd:
      // This item only carries the submenu of columns; a click on it changes nothing.
      return;
  }
  // The clipboard commands work on the selection; unset, they leave the clipboard alone.
  if (command != nullptr) command(grid, false);
}

// Ties a menu item to the edit action the grid has to permit and to the letter of its Ctrl
// shortcut.
struct TCentreEditItemVd {
  TDBGridVdStyleIndicatorTitleMenuVd Kind;
  TGridEditActionVd Action;
  char16_t Key;
};

// The order of the rows is the order of the commands in the menu.
constexpr TCentreEditItemVd kCentreEditItems[] = {{itmCut, geaCutVd, u'X'},
                                                  {itmCopy, geaCopyVd, u'C'},
                                                  {itmPaste, geaPasteVd, u'V'},
                                                  {itmDelete, geaDeleteVd, u'D'},
                                                  {itmSelectAll, geaSelectAllVd, u'A'}};

rtl::String CentreEditItemCaption(TDBGridVdStyleIndicatorTitleMenuVd Kind) {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  switch (Kind) {
    case itmCut:
      return texts->Cut();
    case itmCopy:
      return texts->Copy();
    case itmPaste:
      return texts->Paste();
    case itmDelete:
      return texts->Delete();
    case itmSelectAll:
      return texts->SelectAll();
    case itmVisibleColumnsVd:
      break;
  }
  return texts->VisibleColumns();
}

// Asks the grid whether the command is possible at this moment. The answer is taken while the menu
// is built and is not refreshed while it is open.
bool CentreEditItemAllowed(TCustomDBGridVd* Grid, TDBGridVdStyleIndicatorTitleMenuVd Kind) {
  switch (Kind) {
    case itmCut:
      return Grid->CheckCutAction();
    case itmCopy:
      return Grid->CheckCopyAction();
    case itmPaste:
      return Grid->CheckPasteAction();
    case itmDelete:
      return Grid->CheckDeleteAction();
    case itmSelectAll:
      return Grid->CheckSelectAllAction();
    case itmVisibleColumnsVd:
      break;
  }
  return false;
}

// The shared indicator-title item of Kind, out of its last menu and ready for Grid.
TDBGridVdIndicatorTitleMenuItemVd* CentreTakeIndicatorTitleItem(TDBGridVdStyleIndicatorTitleMenuVd Kind,
                                                                TCustomDBGridVd* Grid) {
  // The number of the kind is the index of its slot, so the shared array must have a place for
  // each kind.
  auto* item = CentreSharedMenuItem<TDBGridVdIndicatorTitleMenuItemVd>(
      DBGridVdSharedMenus().IndicatorTitleMenuItems[static_cast<std::size_t>(Kind)]);
  CentreDetachMenuItem(item);
  // From here on a click acts on this grid, whichever grid showed the item before.
  item->SetGrid(Grid);
  item->SetTitleMenu(Kind);
  return item;
}

}  // namespace

// PopupMenu works both ways: a null one comes back as the shared menu, emptied and refilled, while
// a given menu keeps its items and gets the new ones below them.
void TDBGridVdCenter::DefaultBuildIndicatorTitleMenu(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu) {
  if (Grid == nullptr) return;
  TDBGridVdSharedMenus& shared = DBGridVdSharedMenus();
  if (PopupMenu == nullptr) {
    if (shared.IndicatorTitleMenu == nullptr) {
      // Owned by the screen, the menu outlives the grid that first asked for it, and the grid's
      // mouse handler, which frees menus without an owner, leaves it alone.
      auto* menu = rtl::Create<TPopupMenuVd>(ui::Screen());
      menu->SetName(kIndicatorTitleMenuName);
      shared.IndicatorTitleMenu = menu;
    }
    // Frees what the last build made for it and lets the shared items go.
    shared.IndicatorTitleMenu->Items()->Clear();
    PopupMenu = shared.IndicatorTitleMenu;
  } else if (PopupMenu->Items()->Count() > 0) {
    AddMenuLineVd(PopupMenu);
  }

  TDBGridVdIndicatorTitle* title = Grid->IndicatorTitle();
  const TDBGridVdStyleIndicatorTitleMenusVd kinds = IndicatorTitleMenus();
  // With the global menu switched off, the column list and edit commands are left out and just the
  // title's own drop-down items can follow.
  if (title->UseGlobalMenu()) {
    if (kinds.Contains(itmVisibleColumnsVd)) {
      TDBGridVdIndicatorTitleMenuItemVd* item = CentreTakeIndicatorTitleItem(itmVisibleColumnsVd, Grid);
      item->SetCaption(VoDidLanguageConsts()->VisibleColumns());
      CentreFreeSubItems(item);
      PopupMenu->Items()->Add(item);
      const bool multiTitle = Grid->TitleParams()->MultiTitle();
      TDBGridColumnsVd* columns = Grid->Columns();
      for (rtl::Integer i = 0; i < columns->Count(); ++i) {
        TColumnVd* column = columns->Columns(i);
        const rtl::String caption = column->Title()->Caption();
        // A column without a caption would give a blank entry, so it is not offered.
        if (caption.empty()) continue;
        auto* columnItem = rtl::Create<TColumnVdMenuItem>(PopupMenu);
        columnItem->SetColumnVd(column);
        columnItem->SetCaption(multiTitle ? CentreMultiTitleCaption(caption) : caption);
        columnItem->SetChecked(column->Visible());
        columnItem->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdCenter::MenuVisibleColumnClick));
        // The menu stays open after a click, so several columns can be shown or hidden in one go.
        columnItem->SetCloseMenuOnClick(false);
        item->Add(columnItem);
      }
    }
    for (const TCentreEditItemVd& edit : kCentreEditItems) {
      if (!kinds.Contains(edit.Kind)) continue;
      TDBGridVdIndicatorTitleMenuItemVd* item = CentreTakeIndicatorTitleItem(edit.Kind, Grid);
      item->SetCaption(CentreEditItemCaption(edit.Kind));
      item->SetShortCut(ui::ShortCut(edit.Key, {ui::ssCtrl}));
      // Both must agree: the grid can do it now, and its edit actions include it. A command that
      // fails either test is shown greyed rather than left out.
      item->SetEnabled(CentreEditItemAllowed(Grid, edit.Kind) && Grid->EditActions().Contains(edit.Action));
      item->SetOnClick(rtl::TNotifyEvent(&CentreIndicatorTitleItemClick));
      PopupMenu->Items()->Add(item);
    }
  }

  // The drop-down items are copied, not moved, so the title's own menu keeps its items for the
  // next build.
  if (ui::TPopupMenu* dropdown = title->DropdownMenu()) {
    if (PopupMenu->Items()->Count() > 0) AddMenuLineVd(PopupMenu);
    ui::TMenuItem* sources = dropdown->Items();
    // Counted first: the menu given may be the drop-down menu itself.
    const int count = sources->Count();
    for (int i = 0; i < count; ++i) {
      ui::TMenuItem* source = sources->Items(i);
      auto* copy = rtl::Create<ui::TMenuItem>(PopupMenu);
      CopyMenuItemPropertiesVd(copy, source);
      copy->SetTag(source->Tag());
      PopupMenu->Items()->Add(copy);
    }
    // The image list comes along with the copies and replaces the one the menu had.
    PopupMenu->SetImages(dropdown->Images());
  }
}

// Adds to the menu given and, unlike the indicator title's builder, never makes one: without a
// menu or a search panel it does nothing.
void TDBGridVdCenter::BuildSearchPanelOptionsPopupMenu(TCustomDBGridVd* Grid, ui::TPopupMenu*& PopupMenu) {
  if (Grid == nullptr || PopupMenu == nullptr || Grid->SearchPanel() == nullptr) return;
  TDBGridSearchPanelVd* panel = Grid->SearchPanel();
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  std::array<ui::TMenuItem*, 7>& slots = DBGridVdSharedMenus().SearchPanelOptionsMenuItems;
  // Sets every property the items use, because a shared item still carries the caption, grid and
  // tick of its last showing.
  auto take = [&](TSearchPanelOptionsSlotVd Slot, const rtl::String& Caption, bool Checked) {
    auto* item = CentreSharedMenuItem<TDBGridVdMenuItem>(slots[Slot]);
    CentreDetachMenuItem(item);
    item->SetCaption(Caption);
    item->SetGrid(Grid);
    item->SetEnabled(true);
    item->SetChecked(Checked);
    item->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdCenter::MenuSearchPanelOptionsClick));
    item->SetCloseMenuOnClick(false);
    return item;
  };

  const TDBGridSearchPanelOptionsMenuItemsVd offered = panel->OptionsPopupMenuItems();
  ui::TMenuItem* root = PopupMenu->Items();
  if (offered.Contains(gsmuSearchScopesVd)) {
    TDBGridVdMenuItem* scope = take(kSearchScopeSlot, texts->SearchScopeVd(), false);
    // The submenu may still hold the two scope choices of the last build; they are added again
    // below with fresh ticks.
    scope->Clear();
    root->Add(scope);
    scope->Add(take(kCurrentColumnSlot, texts->CurrentColumnVd(), panel->SearchScope() == gssCurrentColumnVd));
    scope->Add(take(kEntireGridSlot, texts->TheEntireGridVd(), panel->SearchScope() == gssEntireGridVd));
  }
  if (offered.Contains(gsmuCaseSensitiveVd))
    root->Add(take(kCaseSensitiveSlot, texts->CaseSensitiveVd(), panel->CaseSensitive()));
  if (offered.Contains(gsmuWholeWordsVd)) root->Add(take(kWholeWordsSlot, texts->WholeWordsVd(), panel->WholeWords()));
  if (offered.Contains(gsmuBeginsWithVd))
    root->Add(take(kBeginsWithSlot, texts->BeginsWithVd(), panel->CellBeginsWithMode()));
  // Items the menu already held count too, so the closing entry also appears when no option is
  // offered but the menu was not empty.
  if (root->Count() > 0) {
    TDBGridVdMenuItem* close = take(kCloseSlot, texts->CloseInBracketsVd(), false);
    // Undoes the setting made by take: this entry closes the menu, and the click handler has no
    // branch for it.
    close->SetCloseMenuOnClick(true);
    root->Add(close);
  }
}

void TDBGridVdCenter::MenuVisibleColumnClick(rtl::TObject* Sender) {
  auto* item = dynamic_cast<TColumnVdMenuItem*>(Sender);
  // A copy made for another menu knows no column.
  if (item == nullptr || item->ColumnVd() == nullptr) return;
  TColumnVd* column = item->ColumnVd();
  TCustomDBGridVd* grid = column->Grid();
  if (grid == nullptr) return;
  // The last visible column cannot be hidden: with two visible the count is 2 and the click goes
  // on, with one it ends here and the tick stays. Showing a hidden column is not limited.
  if (column->Visible() && CentreVisibleColumnCount(grid) < 2) return;
  if (grid->EditorMode()) {
    // The editor sits over a column that may move: it is placed anew.
    grid->HideEditor();
    column->SetVisible(!column->Visible());
    grid->ShowEditor();
  } else {
    // The filter row's editor would stay over a column that moved away.
    grid->StopFilterEdit();
    column->SetVisible(!column->Visible());
  }
  // The menu is still open and is not rebuilt, so the tick is turned here to follow the column.
  item->SetChecked(!item->Checked());
}

void TDBGridVdCenter::MenuSearchPanelOptionsClick(rtl::TObject* Sender) {
  auto* item = dynamic_cast<TDBGridVdMenuItem*>(Sender);
  // A copy made for another menu knows no grid.
  if (item == nullptr || item->Grid() == nullptr || item->Grid()->SearchPanel() == nullptr) return;
  TDBGridSearchPanelVd* panel = item->Grid()->SearchPanel();
  std::array<ui::TMenuItem*, 7>& slots = DBGridVdSharedMenus().SearchPanelOptionsMenuItems;
  // Items are told apart by their address in the shared slots, not by caption. A slot is null
  // until its item has first been built.
  ui::TMenuItem* current = slots[kCurrentColumnSlot];
  ui::TMenuItem* entire = slots[kEntireGridSlot];
  if (item == current || item == entire) {
    // The two scopes work as a pair in which one is ticked. With the current column ticked, a
    // click on it clears it, ticks the entire grid and makes entireChecked true, so the panel
    // searches the entire grid: clicking the ticked one switches to the other.
    item->SetChecked(!item->Checked());
    ui::TMenuItem* other = item == current ? entire : current;
    if (other != nullptr) other->SetChecked(!item->Checked());
    const bool entireChecked = item == entire ? item->Checked() : !item->Checked();
    panel->SetSearchScope(entireChecked ? gssEntireGridVd : gssCurrentColumnVd);
  } else if (item == slots[kCaseSensitiveSlot]) {
    // The tick is turned first and then read back as the new value, so item and panel agree; the
    // two options below do the same.
    item->SetChecked(!item->Checked());
    panel->SetCaseSensitive(item->Checked());
  } else if (item == slots[kWholeWordsSlot]) {
    item->SetChecked(!item->Checked());
    panel->SetWholeWords(item->Checked());
  } else if (item == slots[kBeginsWithSlot]) {
    item->SetChecked(!item->Checked());
    panel->SetCellBeginsWithMode(item->Checked());
  }
}

}  // namespace vd
