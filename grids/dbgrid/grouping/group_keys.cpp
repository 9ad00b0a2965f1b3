// TCustomDBGridVd: the keys of a grouped grid's own rows. A group row opens and closes with
// the keys of a tree and moves row by row; a group footer row moves from column to column
// like a record; both append into their group with Insert. A table shown as a tree opens and
// closes its current node with the numeric pad's *, + and -.

#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/input/key_steps.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

[[nodiscard]] bool NumPadNodeKey(rtl::Word Key) {
  return Key == win::VK_MULTIPLY || Key == win::VK_ADD || Key == win::VK_SUBTRACT;
}

// The vertical keys move over the visible rows alike from group and footer rows; whether Key
// was one of them.
bool MoveByRowKey(TCustomDBGridVd* Grid, rtl::Word Key) {
  switch (Key) {
    case win::VK_PRIOR: Grid->MoveBy(-Grid->VisibleDataRowCount()); return true;
    case win::VK_NEXT: Grid->MoveBy(Grid->VisibleDataRowCount()); return true;
    case win::VK_UP: Grid->MoveBy(-1); return true;
    case win::VK_DOWN: Grid->MoveBy(1); return true;
    default: return false;
  }
}

// The tab-stop column at one end of the row.
TColumnVd* EndTabColumn(TDBGridColumnsVd* Columns, bool First) {
  if (Columns == nullptr || Columns->Count() == 0) return nullptr;
  return First ? Columns->GetFirstTabColumn() : Columns->GetLastTabColumn();
}

}  // namespace

bool TCustomDBGridVd::TKeyStepsVd::GroupKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  if (TreeNodeKeyDown(Key, Shift)) return true;
  TGroupDataTreeNodeVd* node = G.CurGroupDataNode();
  if (node == nullptr) return false;
  if (node->NodeType() == dntDataGroupVd) {
    G.GroupRowKeyDown(Key, Shift);
    return true;
  }
  if (node->NodeType() == dntDataGroupFooterVd) {
    G.GroupFooterRowKeyDown(Key, Shift);
    return true;
  }
  return false;
}

bool TCustomDBGridVd::TKeyStepsVd::TreeNodeKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  IMemTableVd* table = G.IntMemTable();
  if (!NumPadNodeKey(Key) || Shift.Contains(ui::ssCtrl) || table == nullptr || !table->IsTreeViewActive()) return false;
  const bool expanded = table->GetTreeNodeExpanded();
  const bool children = table->GetTreeNodeHasChildren();
  bool toggle = false;
  if (Key == win::VK_MULTIPLY)
    toggle = expanded || children;
  else if (Key == win::VK_ADD)
    toggle = !expanded && children;
  else
    toggle = expanded;
  if (toggle) table->ToggleTreeNodeExpansion();
  Key = 0;
  return true;
}

bool TCustomDBGridVd::TKeyStepsVd::TreeNodeChar(char16_t Ch) const {
  IMemTableVd* table = G.IntMemTable();
  return (Ch == u'*' || Ch == u'+' || Ch == u'-') && table != nullptr && table->IsTreeViewActive();
}

// Only the levels' groups the visible list shows change: a group inside a closed one keeps
// its state, also when the whole level is asked.
void TCustomDBGridVd::TGroupNavStepsVd::SetVisibleLevelExpanded(TGroupDataTreeNodeVd* Node, bool Value) {
  if (Node == nullptr || !GroupingWorks(G)) return;
  TGridGroupDataTreeVd* tree = G.DataGrouping()->GroupDataTree();
  const rtl::Integer level = Node->Level();
  std::vector<TGroupDataTreeNodeVd*> nodes;
  for (rtl::Integer i = 0; i < tree->FlatVisibleCount(); ++i) {
    TGroupDataTreeNodeVd* n = tree->FlatVisibleItem(i);
    if (n->NodeType() == dntDataGroupVd && n->Level() == level && n->Expanded() != Value) nodes.push_back(n);
  }
  if (nodes.empty()) return;
  {
    auto update = rtl::ScopedUpdate(*tree);
    for (TGroupDataTreeNodeVd* n : nodes) n->SetExpanded(Value);
  }
  tree->RebuildFlatVisibleList();
}

void TCustomDBGridVd::TKeyStepsVd::GroupInsertKey(TGroupDataTreeNodeVd* Group) {
  if (Group == nullptr || !G.DataLink()->Active()) return;
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  if (!dataSet->CanModify() || G.ReadOnly() || !G.Options().Contains(dgEditing)) return;
  G.ClearSelectionIfNeeded();
  Group->AppendDataRec(G.IntMemTable(), dataSet);
}

void TCustomDBGridVd::GroupRowKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  TGroupDataTreeNodeVd* node = CurGroupDataNode();
  if (node == nullptr) return;
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  const bool shift = Shift.Contains(ui::ssShift);
  const bool alt = Shift.Contains(ui::ssAlt);
  // The current node stays the current row wherever the expansion moved it.
  const auto expansionChanged = [this] { SelectVisibleDataNode(CurGroupDataNode(), false); };
  const auto setExpanded = [&](bool Value) {
    if (node->Expanded() == Value) return;
    node->SetExpanded(Value);
    expansionChanged();
  };
  if (ctrl && NumPadNodeKey(Key)) {
    bool expand = Key == win::VK_ADD;
    if (Key == win::VK_MULTIPLY) expand = !node->Expanded();
    TGroupNavStepsVd(*this).SetVisibleLevelExpanded(node, expand);
    expansionChanged();
    Key = 0;
    return;
  }
  switch (Key) {
    case win::VK_TAB: {
      // Ctrl+Tab belongs to the form; Shift with it goes back all the same.
      if (alt || (ctrl && !shift)) return;
      ClearSelectionIfNeeded();
      BeginUpdate();
      rtl::ScopeExit endUpdate([this] { EndUpdate(); });
      MoveBy(shift ? -1 : 1);
      TGroupDataTreeNodeVd* now = CurGroupDataNode();
      if (now == nullptr || now->NodeType() != dntDataGroupVd)
        if (TColumnVd* column = EndTabColumn(Columns(), !shift)) SelectDataColumn(column->Index(), 0, false);
      break;
    }
    case win::VK_ESCAPE:
      TKeyStepsVd(*this).EscapeKeyDown();
      break;
    case win::VK_LEFT:
      if (node->Expanded())
        setExpanded(false);
      else
        HorzScrollBarScroll(ui::scLineUp, 0);
      break;
    case win::VK_RIGHT:
      if (!node->Expanded())
        setExpanded(true);
      else
        HorzScrollBarScroll(ui::scLineDown, 0);
      break;
    case win::VK_INSERT:
      // Only a group of records takes one: an outer group's children are groups.
      if (node->CanAppendDataRec()) TKeyStepsVd(*this).GroupInsertKey(node);
      break;
    case win::VK_MULTIPLY:
      setExpanded(!node->Expanded());
      break;
    case win::VK_ADD:
      setExpanded(true);
      break;
    case win::VK_SUBTRACT:
      setExpanded(false);
      break;
    default:
      if (!MoveByRowKey(this, Key)) return;
  }
  Key = 0;
}

void TCustomDBGridVd::GroupFooterRowKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  TGroupDataTreeNodeVd* node = CurGroupDataNode();
  if (node == nullptr) return;
  const bool shift = Shift.Contains(ui::ssShift);
  const bool rowSelect = Options().Contains(dgRowSelect);
  TDBGridColumnsVd* columns = Columns();
  const rtl::Integer selected = SelectedIndex();
  TColumnVd* column =
      columns != nullptr && selected >= 0 && selected < columns->Count() ? columns->Columns(selected) : nullptr;
  switch (Key) {
    case win::VK_TAB: {
      if (Shift.Contains(ui::ssAlt) || column == nullptr) return;
      TColumnVd* next = columns->GetNextTabColumn(column, !shift);
      if (next == column) {
        MoveBy(shift ? -1 : 1);
        next = EndTabColumn(columns, !shift);
      }
      if (next != nullptr) SelectDataColumn(next->Index(), 0, false);
      break;
    }
    case win::VK_END:
      if (columns != nullptr) SelectDataColumn(columns->Count() - 1, -1, false);
      break;
    case win::VK_HOME:
      SelectDataColumn(0, 1, false);
      break;
    case win::VK_LEFT:
    case win::VK_RIGHT: {
      if (rowSelect) return;
      const bool forward = Key == win::VK_RIGHT;
      ClearSelectionIfNeeded();
      if (RowPanelActive() && RowPanel()->NavKeysNavigationType() == rpntCellToCellVd) {
        if (column != nullptr)
          SelectDataColumn(columns->GetNextHorzColumn(column, forward, true, false)->Index(), 0, false);
      } else if (selected + (forward ? 1 : -1) >= 0) {
        SelectDataColumn(selected + (forward ? 1 : -1), forward ? 1 : -1, false);
      }
      break;
    }
    case win::VK_INSERT:
      // The first footer of a group of records stands for its group.
      if (node->CanAppendDataRec()) TKeyStepsVd(*this).GroupInsertKey(node->Parent());
      break;
    default:
      if (!MoveByRowKey(this, Key)) return;
  }
  Key = 0;
}

}  // namespace vd
