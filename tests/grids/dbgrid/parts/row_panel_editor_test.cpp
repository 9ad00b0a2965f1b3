// The cell editor of a row panel: placed on the current column's data sub-cell of the
// current master cell, reloaded when the column or the row changes, and writing its text
// back to the sub-cell it was loaded for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using gfx::TRect;

// Records where the editor's text goes back to.
class TEditorPanelGridVd : public TRowPanelGridVd {
  RTL_CLASS(TEditorPanelGridVd, TRowPanelGridVd)
 public:
  explicit TEditorPanelGridVd(rtl::TComponent* AOwner) : TRowPanelGridVd(AOwner) {}
  void SetEditText(rtl::Integer ACol, rtl::Integer ARow, const rtl::String& Value) override {
    Written.push_back({ACol, ARow, Value});
    TRowPanelGridVd::SetEditText(ACol, ARow, Value);
  }
  struct TWrite {
    rtl::Integer Col, Row;
    rtl::String Text;
    bool operator==(const TWrite&) const = default;
  };
  std::vector<TWrite> Written;
};

class DBGridRowPanelEditor : public TRowPanelTest<TEditorPanelGridVd> {
 protected:
  // Three columns: two on the first line, one under them; the editor always shown.
  void SetUp() override {
    Grid = MakePanel({{0, 1, 60}, {0, 1, 80}, {1, 1, 50}});
    vd::TDBGridOptions options = Grid->Options();
    options.Include(vd::dgEditing);
    options.Include(vd::dgAlwaysShowEditor);
    Grid->SetOptions(options);
  }
  // The data sub-cell of DataCol in the current master cell, in client coordinates.
  TRect SubCell(int DataCol) {
    const vd::TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(DataCol)->RowPlacement();
    const gfx::TPoint o = Grid->RowPanelCellOrigin(Grid->Row());
    return TRect{o.X + p.DataCellLeft, o.Y + p.Top, o.X + p.DataCellLeft + p.DataCellWidth, o.Y + p.Top + p.Height};
  }
  vd::TInplaceEdit* Editor() { return Grid->InplaceEditor(); }

  TEditorPanelGridVd* Grid = nullptr;
};

TEST_F(DBGridRowPanelEditor, TheEditorSitsOnTheCurrentColumnsDataSubCell) {
  Grid->SetInRowPanelCol(1);
  Grid->ShowEditor();
  ASSERT_NE(Editor(), nullptr);
  ASSERT_TRUE(Editor()->Visible());
  EXPECT_EQ(Editor()->BoundsRect(), SubCell(1));
  EXPECT_EQ(Editor()->Text(), u"0");

  // The column under it, then the next record: the editor follows each time.
  Grid->SetInRowPanelCol(2);
  EXPECT_EQ(Editor()->BoundsRect(), SubCell(2));
  Grid->DataLink()->DataSet()->Next();
  ASSERT_EQ(Grid->Row(), Grid->TopDataOffset() + 1);
  EXPECT_TRUE(Editor()->Visible());
  EXPECT_EQ(Editor()->BoundsRect(), SubCell(2));
  EXPECT_EQ(Editor()->Text(), u"1");
}

TEST_F(DBGridRowPanelEditor, TheTextGoesBackToTheSubCellItWasTypedIn) {
  Grid->SetInRowPanelCol(0);
  Grid->ShowEditor();
  ASSERT_TRUE(Editor()->Visible());
  const rtl::Integer row = Grid->Row();
  // Typing writes through at once, as outside a row panel.
  Grid->Written.clear();
  Editor()->SetText(u"42");
  ASSERT_EQ(Grid->Written.size(), 1u);
  EXPECT_EQ(Grid->Written[0], (TEditorPanelGridVd::TWrite{0, row, u"42"}));
  Grid->Written.clear();
  // Moving to another column stores the text for the column it was typed in, once.
  Grid->SetInRowPanelCol(1);
  ASSERT_FALSE(Grid->Written.empty());
  EXPECT_EQ(Grid->Written.front(), (TEditorPanelGridVd::TWrite{0, row, u"42"}));
  EXPECT_EQ(Editor()->Text(), u"0");

  // Hiding writes the second column's text and forgets the sub-cell: nothing is written
  // again afterwards.
  Editor()->SetText(u"7");
  Grid->Written.clear();
  Grid->HideEditor();
  ASSERT_EQ(Grid->Written.size(), 1u);
  EXPECT_EQ(Grid->Written[0], (TEditorPanelGridVd::TWrite{1, row, u"7"}));
  Grid->Written.clear();
  Grid->UpdateText();
  EXPECT_TRUE(Grid->Written.empty());
}

TEST_F(DBGridRowPanelEditor, ALockedEditorStaysWhereItIs) {
  Grid->SetInRowPanelCol(0);
  Grid->ShowEditor();
  const TRect before = Editor()->BoundsRect();
  Grid->LockEditor();
  Grid->SetInRowPanelCol(2);
  EXPECT_EQ(Editor()->BoundsRect(), before);
  Grid->UnlockEditor();
  Grid->UpdateEdit();
  EXPECT_EQ(Editor()->BoundsRect(), SubCell(2));
}

}  // namespace
}  // namespace vd_test
