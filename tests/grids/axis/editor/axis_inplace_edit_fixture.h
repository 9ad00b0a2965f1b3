#pragma once
// A shown form holding a grid over the many-kinds record, whose editor opens over a chosen
// bar: what the tests of the grid's editor gates and of the editor's contents share.

#include <vector>

#include "grids/axis/editor/axis_inplace_edit.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/axis/bars/axis_bar_value_fixture.h"

namespace vd_test {

// Records the list lock the editor sees while the grid reloads it.
class TGatesNotingEdit : public vd::TDBAxisGridInplaceEdit {
 public:
  using vd::TDBAxisGridInplaceEdit::TDBAxisGridInplaceEdit;
  void Hide() override {
    LockSeenOnHide.push_back(LockCloseList());
    vd::TDBAxisGridInplaceEdit::Hide();
  }
  std::vector<bool> LockSeenOnHide;
};

// As the data grid does, a modification asks the cell; its editor notes the list lock.
class TGatesGridVd : public TValueGridVd {
 public:
  using TValueGridVd::TValueGridVd;
  bool CanEditModify() override { return CanModifyCellData(); }
  // Where the focus really is, not the painting tests' switch.
  bool IsSelectionActive() override { return vd::TCustomDBAxisGridVd::IsSelectionActive(); }
  bool StoredSelectionActive() const { return vd::TCustomDBAxisGridVd::SelectionActive(); }
  vd::TInplaceEdit* CreateInplaceEdit() override { return rtl::Create<TGatesNotingEdit>(this); }
  vd::TSortMarkerStyleVd GetSortMarkerStyle() override { return SortMarkers; }
  vd::TSortMarkerStyleVd SortMarkers = vd::smstDefaultVd;
};

class AxisGridEditorGates : public AxisBarValues {
 public:
  AxisGridEditorGates() {
    rtl::Free(Grid);
    Grid = Gates = rtl::Create<TGatesGridVd>(nullptr);
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    Form->SetBounds(0, 0, 500, 300);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 200);
    vd::SetGridOptionsVd(Grid,
                         vd::GetGridOptionsVd(Grid) + vd::TGridOptionsVd{vd::goEditingVd, vd::goAlwaysShowEditorVd});
    Form->Show();
    H.Pump();
    // Showing built the dataset's default bars; each test adds its own.
    Grid->AxisBars()->Clear();
  }
  ~AxisGridEditorGates() override { Grid->SetParent(nullptr); }

  // Selects the bar and opens the editor over it, loaded afresh: the test grid does not
  // reload the editor when its bars change under the same cell, as the data grid does.
  void Edit(THookedAxisBarVd* Bar) {
    Grid->SetSelectedIndex(Bar->Index());
    Grid->ShowEditor();
    Grid->InvalidateEditor();
    H.Pump();
  }
  vd::TDBAxisGridInplaceEdit* Editor() const { return Grid->AxisInplaceEditor(); }

  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TGatesGridVd* Gates = nullptr;
};

}  // namespace vd_test
