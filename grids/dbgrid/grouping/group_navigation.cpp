// TCustomDBGridVd: the current row of a grouped grid. While grouping works a row is a node of
// the group tree's visible list, not a dataset record: the grid keeps the node, moves over
// the list, and keeps the dataset on the node's record (a group's first one). The dataset's
// own moves come back as a node, except those the grid made itself.

#include <algorithm>

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant.h"

namespace vd {

namespace {

bool InEditingState(db::TDataSet* DataSet) {
  const db::TDataSetState state = DataSet->State();
  return state == db::dsEdit || state == db::dsInsert || state == db::dsSetKey;
}

// The node belongs to the tree's shown branches, whether its groups are open or not.
bool NodeInTree(TGridGroupDataTreeVd* Tree, TGroupDataTreeNodeVd* Node) {
  for (TGroupDataTreeNodeVd* n = Tree->GetFirst(); n != nullptr; n = Tree->GetNext(n))
    if (n == Node) return true;
  return false;
}

// The record a node stands for: a record its own, a group its first, a footer the last one
// above it. Nil for a group the tree left empty.
TGroupDataTreeNodeVd* NodeRecord(TGridGroupDataTreeVd* Tree, TGroupDataTreeNodeVd* Node) {
  while (Node != nullptr && Node->NodeType() != dntDataSetRecordVd) {
    if (Node->NodeType() == dntDataGroupFooterVd) {
      Node = Tree->GetPrevious(Node);
    } else {
      if (Node->Count() == 0) return nullptr;
      Node = Node->GetDataItem(0);
    }
  }
  return Node;
}

}  // namespace

// --- The current node.

bool TCustomDBGridVd::TGroupNavStepsVd::GroupingWorks(const TCustomDBGridVd& Grid) {
  TDBGridVdDataGroupsVd* grouping = Grid.DataGrouping();
  return grouping != nullptr && grouping->IsGroupingWorks();
}

// The tree rebuilds and deletes nodes without telling the grid, so the kept pointer is only
// compared, never followed, until the tree shows it still holds the node: first at the
// index it last had, then anywhere in the visible list, last anywhere in the tree.
TGroupDataTreeNodeVd* TCustomDBGridVd::CurGroupDataNode() const {
  TGroupDataTreeNodeVd* node = FGroupNav->CurNode;
  if (node == nullptr || !TGroupNavStepsVd::GroupingWorks(*this)) return nullptr;
  TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
  const rtl::Integer index = FGroupNav->CurFlatIndex;
  if (index >= 0 && index < tree->FlatVisibleCount() && tree->FlatVisibleItem(index) == node) return node;
  FGroupNav->CurFlatIndex = tree->IndexOfVisibleNode(node);
  if (FGroupNav->CurFlatIndex >= 0 || NodeInTree(tree, node)) return node;
  return nullptr;
}

bool TCustomDBGridVd::TGroupNavStepsVd::GroupOrFooterRowCurrent(const TCustomDBGridVd& Grid) {
  TGroupDataTreeNodeVd* node = Grid.CurGroupDataNode();
  return node != nullptr && node->NodeType() != dntDataSetRecordVd;
}

TGroupDataTreeNodeVd* TCustomDBGridVd::TGroupNavStepsVd::GroupDataNodeAtRow(rtl::Integer ARow) const {
  if (!GroupingWorks(G)) return nullptr;
  TGridGroupDataTreeVd* tree = G.DataGrouping()->GroupDataTree();
  const rtl::Integer index = ARow - G.TopDataOffset();
  return index >= 0 && index < tree->FlatVisibleCount() ? tree->FlatVisibleItem(index) : nullptr;
}

void TCustomDBGridVd::SetCurrentDataNode(TGroupDataTreeNodeVd* Node, bool MoveDataSet) {
  if (!TGroupNavStepsVd::GroupingWorks(*this)) return;
  TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
  // Nil keeps the node, and the row it stands on is not scrolled to.
  const bool keep = Node == nullptr;
  if (!keep && Node->Visible() && tree->GetPathVisible(Node, false)) {
    if (!tree->GetPathVisible(Node, true)) {
      {
        auto update = rtl::ScopedUpdate(*tree);
        tree->ExpandNodePathToView(Node);
      }
      tree->RebuildFlatVisibleList();
    }
    // The caller's node is one the tree holds, so its row is known without a search.
    FGroupNav->CurNode = Node;
    FGroupNav->CurFlatIndex = tree->FlatIndexOfNode(Node);
  }
  TGroupDataTreeNodeVd* current = CurGroupDataNode();
  rtl::Integer target = current != nullptr ? FGroupNav->CurFlatIndex : -1;
  target = target >= 0 ? target + TopDataOffset() : FixedRowCount();
  if (target >= RowCount()) target = FixedRowCount();
  const rtl::Integer oldTop = TopRow();
  const bool recordNode = current != nullptr && current->NodeType() == dntDataSetRecordVd;
  if (target != Row() && target < RowCount()) {
    TRowLayoutStepsVd steps(*this);
    steps.InvalidateCurrentRowLook(Row(), nullptr);
    if (!recordNode) HideEditor();
    const bool scroll = !keep && MoveDataSet && !FMouse->LockAutoShowCurCell;
    const bool scrollHorz = scroll && !RowPanelActive() && recordNode && !Options().Contains(dgRowSelect);
    MoveCurrent(Col(), target, scrollHorz, scroll);
    if (RowPanelActive() && scroll) ScrollToPanelColumn(SelectedIndex());
    InvalidateEditor();
    steps.InvalidateCurrentRowLook(target, nullptr);
    if (MoveDataSet) SyncDataSetToDataNode();
  }
  TDBGridColumnsVd* columns = Columns();
  const rtl::Integer selected = SelectedIndex();
  if (columns != nullptr && selected >= 0 && selected < columns->Count()) {
    if (!BarKindOfVd(columns->Columns(selected)).StepsInPlace && Options().Contains(dgAlwaysShowEditor) &&
        !FilterEditMode())
      ShowEditor();
  }
  if (IsInplaceEditorVisible()) {
    db::TField* field = SelectedField();
    if (field != nullptr && field->Text() != EditText()) InvalidateEditor();
  }
  if (HasHideDuplicatesColumns() && TopRow() != oldTop) {
    InvalidateRow(oldTop);
    InvalidateRow(TopRow());
  }
  // The scroll bar panels show counts and buttons that follow the dataset's own events, not
  // the node: a move between rows leaves them be.
}

void TCustomDBGridVd::SelectVisibleDataNode(TGroupDataTreeNodeVd* Node, bool MoveDataSet) {
  if (!TGroupNavStepsVd::GroupingWorks(*this)) return;
  if (Node == nullptr) {
    FGroupNav->CurNode = nullptr;
    FGroupNav->CurFlatIndex = -1;
    return;
  }
  TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
  while (Node->Parent() != nullptr && Node->Parent() != tree->Root() && !tree->GetPathVisible(Node, true))
    Node = Node->Parent();
  SetCurrentDataNode(Node, MoveDataSet);
}

void TCustomDBGridVd::SelectDataNodeByViewRecNo(rtl::Integer ViewRecNo, bool Expand) {
  if (!TGroupNavStepsVd::GroupingWorks(*this)) return;
  TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
  TGroupDataTreeNodeVd* found = nullptr;
  // The current node's own record needs no walk.
  TGroupDataTreeNodeVd* current = CurGroupDataNode();
  if (current != nullptr && current->NodeType() == dntDataSetRecordVd && current->DataSetRecordViewNo() == ViewRecNo) {
    found = current;
  } else {
    found = tree->VisibleRecordNode(ViewRecNo);
  }
  if (Expand)
    SetCurrentDataNode(found, true);
  else
    SelectVisibleDataNode(found, true);
}

void TCustomDBGridVd::SelectDataNodeByViewRecNo(rtl::Integer ViewRecNo) { SelectDataNodeByViewRecNo(ViewRecNo, true); }

// --- Moving.

rtl::Integer TCustomDBGridVd::GroupMoveBy(rtl::Integer Distance, bool Append) {
  FGroupNav->ListEof = false;
  if (!TGroupNavStepsVd::GroupingWorks(*this)) return 0;
  TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
  TGroupDataTreeNodeVd* current = CurGroupDataNode();
  const rtl::Integer index = current != nullptr ? FGroupNav->CurFlatIndex : -1;
  DataLink()->UpdateRecord();
  db::TDataSet* dataSet = DataLink()->DataSet();
  if (Distance != 0 && InEditingState(dataSet)) {
    if (dataSet->Modified())
      dataSet->Post();
    else
      dataSet->Cancel();
  }
  const rtl::Integer count = tree->FlatVisibleCount();
  if (count == 0) {
    FGroupNav->ListBof = true;
    FGroupNav->ListEof = true;
    return 0;
  }
  // Without a current node the move counts from the first row.
  const rtl::Integer from = std::max<rtl::Integer>(index, 0);
  if (Distance <= 0) {
    if (from + Distance < 0) {
      FGroupNav->ListBof = true;
      Distance = -from;
    }
  } else {
    FGroupNav->ListBof = false;
    if (from + Distance > count - 1) {
      FGroupNav->ListEof = true;
      if (current != nullptr && current->NodeType() == dntDataSetRecordVd && index == count - 1) {
        // The next record number of the last group: where a record added now belongs.
        rtl::Variant key = DataGrouping()->GetKeyValueForViewRecNo(current->DataSetRecordViewNo());
        if (rtl::VarIsArray(key)) {
          const rtl::Integer high = rtl::VarArrayHighBound(key, 1);
          key.SetElement(high, key.GetElement(high) + rtl::Variant(1));
        }
        DataGrouping()->SetInsertingKeyValue(key);
        if (Append) {
          IMemTableVd* table = IntMemTable();
          if (table->GetCurrentViewRecNo() == table->GetViewRecordCount() - 1) {
            DataAppend();
          } else {
            dataSet->Next();
            dataSet->Insert();
          }
        }
        return 0;
      }
      Distance = count - 1 - from;
    }
  }
  SetCurrentDataNode(tree->FlatVisibleItem(from + Distance), true);
  SyncDataSetToDataNode();
  return Distance;
}

void TCustomDBGridVd::SyncDataSetToDataNode() {
  if (!DataLink()->Active() || InternalUpdatingDatasetPos() || !TGroupNavStepsVd::GroupingWorks(*this)) return;
  TGroupDataTreeNodeVd* node = CurGroupDataNode();
  if (node == nullptr) return;
  // The tree drops empty groups; one met all the same leaves the dataset where it is.
  node = NodeRecord(DataGrouping()->GroupDataTree(), node);
  if (node == nullptr) return;
  SetInternalUpdatingDatasetPos(true);
  rtl::ScopeExit done([this] { SetInternalUpdatingDatasetPos(false); });
  db::TDataSet* dataSet = DataLink()->DataSet();
  const rtl::Integer viewRecNo = node->DataSetRecordViewNo();
  if (dataSet->RecNo() <= 0)
    dataSet->SetRecNo(viewRecNo + 1);
  else
    dataSet->MoveBy(viewRecNo - dataSet->RecNo() + 1);
}

void TCustomDBGridVd::GroupDataSetPosChanged() {
  if (InternalUpdatingDatasetPos() || !TGroupNavStepsVd::GroupingWorks(*this)) return;
  const rtl::Integer viewRecNo = IntMemTable()->GetCurrentViewRecNo();
  // A group or footer row stays current while the dataset stands on the record it put it on:
  // a relayout that follows the dataset must not move the row into a group opened under it.
  TGroupDataTreeNodeVd* current = CurGroupDataNode();
  TGroupDataTreeNodeVd* record = NodeRecord(DataGrouping()->GroupDataTree(), current);
  const bool stays = record != nullptr && record->DataSetRecordViewNo() == viewRecNo;
  SetInternalUpdatingDatasetPos(true);
  rtl::ScopeExit done([this] { SetInternalUpdatingDatasetPos(false); });
  if (stays)
    SelectVisibleDataNode(current, true);
  else
    SelectDataNodeByViewRecNo(viewRecNo, false);
}

// --- Adding records.

void TCustomDBGridVd::DataInsert() {
  if (TGroupNavStepsVd::GroupingWorks(*this))
    DataGrouping()->SetInsertingKeyValue(DataGrouping()->GetKeyValueForViewRecNo(IntMemTable()->GetCurrentViewRecNo()));
  DataLink()->DataSet()->Insert();
}

void TCustomDBGridVd::DataAppend() {
  DataLink()->DataSet()->Append();
}

// --- The mouse on group rows.

bool TCustomDBGridVd::TGroupNavStepsVd::GroupRowPress(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                                      const TGridCoord& Cell) {
  if (!GroupingWorks(G) || G.DataGrouping()->GroupDataTree()->FlatVisibleCount() == 0) return false;
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = G.GetCellAreaType(Cell.X, Cell.Y, areaRow, areaCol);
  if (area.HorzType != hctDataVd || area.VertType != vctDataVd) return false;
  TGroupDataTreeNodeVd* node = GroupDataNodeAtRow(Cell.Y);
  if (node == nullptr || node->NodeType() != dntDataGroupVd) return false;
  G.GroupRowMouseDown(Button, Shift, node, X, Y);
  TMouseStepsVd(G).FireMouseDown(Button, Shift, X, Y);
  return true;
}

bool TCustomDBGridVd::TGroupNavStepsVd::GroupIndicatorPress(const TGridCoord& Cell) {
  if (Cell.X >= G.IndicatorOffset() || G.DataGrouping() == nullptr || !G.DataGrouping()->IsGroupingWorksWithLevel())
    return false;
  TGroupDataTreeNodeVd* node = GroupDataNodeAtRow(Cell.Y);
  if (node == nullptr || node->NodeType() == dntDataSetRecordVd) return false;
  if (node->NodeType() == dntDataGroupVd) G.ToggleGroupRowSelection(node);
  return true;
}

bool TCustomDBGridVd::TGroupNavStepsVd::GroupRowRelease(int X, int Y) {
  if (!GroupingWorks(G) || G.DataGrouping()->GroupDataTree()->FlatVisibleCount() == 0) return false;
  const TDBGridVdState state = G.PressState().State;
  if (state == dgsRowMoving || state == dgsGroupPanelTitleMoving) return false;
  const TGridCoord cell = G.MouseCoord(X, Y);
  if (cell.X < 0 || cell.Y < 0) return false;
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = G.GetCellAreaType(cell.X, cell.Y, areaRow, areaCol);
  if (area.HorzType != hctDataVd || area.VertType != vctDataVd) return false;
  TGroupDataTreeNodeVd* node = GroupDataNodeAtRow(cell.Y);
  if (node == nullptr || node->NodeType() != dntDataGroupVd) return false;
  if (G.PressState().DataTracking) G.EndMouseTracking();
  return true;
}

// A detail panel open under the current row closes while the groups open or close, and
// opens again when the same row stays current.
void TCustomDBGridVd::GroupRowMouseDown(ui::TMouseButton, ui::TShiftState Shift, TGroupDataTreeNodeVd* Node, int X,
                                        int Y) {
  if (Node == nullptr) return;
  StopFilterEdit();
  const TGridCoord cell = MouseCoord(X, Y);
  const gfx::TRect r = GroupRowRect(cell.X, cell.Y);
  const rtl::Integer indent = 18 * (Node->Level() - 1);
  const bool rtl = UseRightToLeftAlignment();
  const bool inZone =
      rtl ? r.Right - indent - 18 <= X && X <= r.Right - indent : r.Left + indent <= X && X <= r.Left + indent + 18;
  if (inZone) {
    TRowDetailPanelVd* detail = RowDetailPanel();
    const bool detailOpen = detail != nullptr && detail->Visible();
    if (detailOpen) detail->SetVisible(false);
    TGroupDataTreeNodeVd* current = CurGroupDataNode();
    if (!Shift.Contains(ui::ssCtrl))
      Node->SetExpanded(!Node->Expanded());
    else
      TGroupNavStepsVd(*this).SetVisibleLevelExpanded(Node, !Node->Expanded());
    SelectVisibleDataNode(CurGroupDataNode(), false);
    if (detailOpen && CurGroupDataNode() == current) detail->SetVisible(true);
    return;
  }
  const bool pastIndent = rtl ? X < r.Right - indent - 18 : X > r.Left + indent + 18;
  if (pastIndent) SetCurrentDataNode(Node, true);
}

void TCustomDBGridVd::ToggleGroupRowSelection(TGroupDataTreeNodeVd* Node) {
  if (Node == nullptr || !IsSelectionAllowed(gstRecordBookmarks) || !TGroupNavStepsVd::GroupingWorks(*this)) return;
  IMemTableVd* table = IntMemTable();
  TBookmarkListVd* rows = SelectedRows();
  std::vector<TGroupDataTreeNodeVd*> records;
  std::vector<TGroupDataTreeNodeVd*> pending{Node};
  while (!pending.empty()) {
    TGroupDataTreeNodeVd* group = pending.back();
    pending.pop_back();
    // Children are pushed last first, so the records come in the tree's order.
    for (rtl::Integer i = group->Count() - 1; i >= 0; --i) {
      TGroupDataTreeNodeVd* child = group->GetDataItem(i);
      if (child->NodeType() == dntDataGroupVd)
        pending.push_back(child);
      else if (child->NodeType() == dntDataSetRecordVd)
        records.push_back(child);
    }
  }
  const auto selectedAt = [&](TGroupDataTreeNodeVd* Record) {
    table->BeginRecordReading(Record->DataSetRecordViewNo());
    rtl::ScopeExit end([table] { table->EndRecordReading(); });
    return rows->CurrentRowSelected();
  };
  bool anySelected = false;
  for (TGroupDataTreeNodeVd* record : records)
    if (selectedAt(record)) {
      anySelected = true;
      break;
    }
  rows->BeginUpdate();
  {
    rtl::ScopeExit endRows([rows] { rows->EndUpdate(); });
    for (TGroupDataTreeNodeVd* record : records) {
      table->BeginRecordReading(record->DataSetRecordViewNo());
      rtl::ScopeExit end([table] { table->EndRecordReading(); });
      rows->SetCurrentRowSelected(!anySelected);
    }
  }
  Invalidate();
}

// --- Searching and selecting.

void TCustomDBGridVd::TGroupNavStepsVd::SelectFoundDataNode() {
  if (GroupingWorks(G)) G.SelectDataNodeByViewRecNo(G.IntMemTable()->GetCurrentViewRecNo(), true);
}

}  // namespace vd
