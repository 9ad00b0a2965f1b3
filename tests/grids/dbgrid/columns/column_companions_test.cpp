// The data grid column's companions: the lookup with its per-record cache, the title default
// that shows image and text, the title-cell record the grid paints titles with, and the cell
// buttons whose events a data grid handler receives with the data grid's own types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/cell_buttons.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/title_header.h"
#include "tests/grids/dbgrid/columns/column_fixture.h"

using rtl::String;
using rtl::Variant;

namespace vd_test {
namespace {

class ColumnCompanions : public ColumnGridFixture {
 protected:
  ColumnCompanions() { UseColumns({u"num", u"str"}); }
  vd::TColumnVd* Col(rtl::Integer Index) const { return Grid->Column(Index); }
};

// --- The lookup.

TEST_F(ColumnCompanions, RefreshingTheLookupReadsTheListAgainAndKeepsNoRecordCacheWithoutAnInMemoryTable) {
  rtl::Owned<db::TMemoryDataSet> names{rtl::Create<db::TMemoryDataSet>(nullptr)};
  names->FieldDefs()->Add(u"id", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  names->AddRecordData({Variant(1), Variant(String(u"first"))});
  names->Open();
  vd::TDBGridColumnLookupDataVd* lookup = Col(0)->LookupParams();
  lookup->SetKeyFieldNames(u"num");
  lookup->SetLookupDataSet(names.get());
  lookup->SetLookupKeyFieldNames(u"id");
  lookup->SetLookupDisplayFieldName(u"name");
  lookup->SetLookupCache(true);
  ASSERT_EQ(Col(0)->DisplayText(), u"first");

  names->Edit();
  names->FieldByName(u"name")->SetAsString(u"renamed");
  names->Post();
  EXPECT_EQ(Col(0)->DisplayText(), u"first") << "the list is cached";
  lookup->RefreshLookupData();
  EXPECT_EQ(Col(0)->DisplayText(), u"renamed");
  // This system's datasets offer no in-memory table, so no per-record values are kept.
  EXPECT_FALSE(lookup->LookupValuesCached());
  EXPECT_TRUE(lookup->LookupValues().empty());
  lookup->SetLookupDataSet(nullptr);
}

// --- The title default that shows image and text.

TEST_F(ColumnCompanions, ShowImageAndTextRepaintsTheGridOnlyWhenItChanges) {
  // Only a window on screen takes repaints.
  Form->Show();
  vd::TColumnTitleDefValuesVd* defaults = Grid->ColumnDefValues()->Title();
  struct TCase {
    bool Value;
    bool Repaints;
  };
  for (const TCase& c : {TCase{true, true}, TCase{true, false}, TCase{false, true}}) {
    H.ClearInvalidations();
    defaults->SetShowImageAndText(c.Value);
    EXPECT_EQ(defaults->ShowImageAndText(), c.Value);
    EXPECT_EQ(Col(1)->Title()->ShowImageAndText(), c.Value) << "an unset title follows";
    EXPECT_EQ(!H.Invalidations().empty(), c.Repaints) << c.Value;
  }
}

// --- The title-cell record.

TEST_F(ColumnCompanions, EachGridHasItsOwnTitleCellRecordWithItsOwnFont) {
  vd::TDBGridDrawTitleCellParamsVd* params = Grid->TitleHeaderPart()->CellParams();
  ASSERT_NE(params, nullptr);
  rtl::Owned<vd::TCustomDBGridVd> other{rtl::Create<vd::TCustomDBGridVd>(nullptr)};
  ASSERT_NE(other->TitleHeaderPart()->CellParams(), nullptr);
  EXPECT_NE(other->TitleHeaderPart()->CellParams(), params);
  EXPECT_NE(params->Font(), nullptr);
  EXPECT_NE(other->TitleHeaderPart()->CellParams()->Font(), params->Font());
  EXPECT_EQ(params->Column(), nullptr);
  EXPECT_FALSE(params->MultiTitle());
  EXPECT_EQ(params->SortMarker(), vd::smNoneVd);
  EXPECT_EQ(params->Orientation(), vd::tohHorizontal);
  EXPECT_TRUE(params->CellState().Empty());
}

TEST_F(ColumnCompanions, InitParamsTakesTheCellAndWhetherTheHeaderHasSeveralLevels) {
  // The multi-title tree's nodes come with that tree; only the pointer is handed on here.
  alignas(8) char nodeStorage[8] = {};
  auto* node = reinterpret_cast<vd::TDBGridMultiTitleNodeVd*>(nodeStorage);
  vd::TDBGridDrawTitleCellParamsVd* params = Grid->TitleHeaderPart()->CellParams();

  struct TCase {
    bool GridMultiTitle;
    vd::TColumnVd* Column;
    vd::TDBGridMultiTitleNodeVd* Node;
    bool MultiTitle;
  };
  for (const TCase& c : {TCase{false, Col(0), nullptr, false}, TCase{true, Col(1), node, true},
                         TCase{false, Col(1), node, false},  // the grid decides for a column
                         TCase{false, nullptr, node, true},  // a super title stands only in a multi-title header
                         TCase{true, nullptr, nullptr, false}}) {
    Grid->TitleParams()->SetMultiTitle(c.GridMultiTitle);
    // Switching the header re-measures its bands, which fills the same record: the values to
    // keep are set after it.
    params->SetText(u"kept");
    params->SetGridState(true, true, true);
    params->InitParams(c.Column, c.Node);
    EXPECT_EQ(params->Column(), c.Column);
    EXPECT_EQ(params->MultiTitleNode(), c.Node);
    EXPECT_EQ(params->MultiTitle(), c.MultiTitle) << c.GridMultiTitle << (c.Column != nullptr) << (c.Node != nullptr);
  }
  // The rest is the title painting's to fill.
  EXPECT_EQ(params->Text(), u"kept");
  EXPECT_TRUE(params->Down());
  EXPECT_TRUE(params->Highlight());
  EXPECT_TRUE(params->EndEllipsis());
}

// --- The cell buttons.

// What the typed handlers were given.
struct TButtonCall {
  std::string What;
  vd::TCustomDBGridVd* Grid;
  vd::TColumnVd* Column;
  vd::TDBGridCellButtonVd* Button;
};

class ColumnCellButtons : public ColumnCompanions {
 protected:
  // Each handler notes its call and marks it handled or enabled.
  void SetHandlers(vd::TDBGridCellButtonVd* Button, const std::string& Tag) {
    Button->SetOnDraw([this, Tag](vd::TCustomDBGridVd* G, vd::TColumnVd* C, vd::TDBGridCellButtonVd* B, gfx::TCanvas*,
                                  const vd::TGridCoord&, const vd::TGridCoord&, const gfx::TRect&,
                                  vd::TCellButtonDrawParamsVd*, bool& Handled) {
      Calls.push_back({Tag + " draw", G, C, B});
      Handled = true;
    });
    Button->SetOnGetEnabledState(
        [this, Tag](vd::TCustomDBGridVd* G, vd::TColumnVd* C, vd::TDBGridCellButtonVd* B, bool& Enabled) {
          Calls.push_back({Tag + " enabled", G, C, B});
          Enabled = !Enabled;
        });
    auto mouse = [this](std::string What) {
      return [this, What](vd::TCustomDBGridVd* G, vd::TColumnVd* C, vd::TDBGridCellButtonVd* B, ui::TMouseButton,
                          ui::TShiftState, const gfx::TPoint&, vd::TCellButtonMouseParamsVd*, bool& Handled) {
        Calls.push_back({What, G, C, B});
        Handled = true;
      };
    };
    Button->SetOnMouseDown(mouse(Tag + " down"));
    Button->SetOnMouseClick(mouse(Tag + " click"));
  }
  // Fires each event as the axis grid's button code does, through the base class.
  void FireAsTheBaseDoes(vd::TCellButtonVd* Button) {
    vd::TCustomDBAxisGridVd* grid = Grid;
    vd::TAxisBarVd* bar = Button->AxisBar();
    bool handled = false;
    if (Button->OnDraw()) {
      Button->OnDraw()(grid, bar, Button, nullptr, {1, 1}, {0, 0}, {}, Button->ButtonDrawParams(), handled);
    }
    Button->GetEnabledState();
    if (Button->OnMouseDown()) {
      Button->OnMouseDown()(grid, bar, Button, ui::mbLeft, {}, {1, 1}, Button->CellButtonMouseParams(), handled);
    }
    if (Button->OnMouseClick()) {
      Button->OnMouseClick()(grid, bar, Button, ui::mbLeft, {}, {1, 1}, Button->CellButtonMouseParams(), handled);
    }
  }

  std::vector<TButtonCall> Calls;
};

TEST_F(ColumnCellButtons, AddAndIndexingGiveTheDataGridsButtons) {
  vd::TDBGridCellButtonsVd* buttons = Col(0)->CellButtons();
  vd::TDBGridCellButtonVd* first = buttons->Add();
  vd::TDBGridCellButtonVd* second = buttons->Add();
  ASSERT_EQ(buttons->Count(), 2);
  EXPECT_EQ(buttons->CellButton(0), first);
  EXPECT_EQ(buttons->CellButton(1), second);
  second->SetHint(u"pick");
  second->SetHorzPlacement(vd::ebhpLeftVd);
  buttons->SetCellButton(0, second);
  EXPECT_EQ(buttons->CellButton(0), first) << "writing an index copies into the button there";
  EXPECT_EQ(first->Hint(), u"pick");
  EXPECT_EQ(first->HorzPlacement(), vd::ebhpLeftVd);
}

TEST_F(ColumnCellButtons, TheBaseButtonsEventsReachTheTypedHandlersWithGridColumnAndButton) {
  vd::TDBGridCellButtonVd* button = Col(1)->CellButtons()->Add();
  FireAsTheBaseDoes(button);
  EXPECT_TRUE(Calls.empty()) << "no handlers, nothing forwarded";

  SetHandlers(button, "b");
  FireAsTheBaseDoes(button);
  const std::vector<std::string> expected{"b draw", "b enabled", "b down", "b click"};
  ASSERT_EQ(Calls.size(), expected.size());
  for (std::size_t i = 0; i < Calls.size(); ++i) {
    EXPECT_EQ(Calls[i].What, expected[i]);
    EXPECT_EQ(Calls[i].Grid, Grid) << Calls[i].What;
    EXPECT_EQ(Calls[i].Column, Col(1)) << Calls[i].What;
    EXPECT_EQ(Calls[i].Button, button) << Calls[i].What;
  }
  // The handler's answer comes back: the grid's link is active, the handler turns it off.
  EXPECT_FALSE(button->GetEnabledState());

  // Clearing a typed handler takes the forwarding away too.
  button->SetOnDraw(nullptr);
  button->SetOnGetEnabledState(nullptr);
  button->SetOnMouseDown(nullptr);
  button->SetOnMouseClick(nullptr);
  const vd::TCellButtonVd* base = button;
  EXPECT_FALSE(base->OnDraw());
  EXPECT_FALSE(base->OnGetEnabledState());
  EXPECT_FALSE(base->OnMouseDown());
  EXPECT_FALSE(base->OnMouseClick());
  EXPECT_TRUE(button->GetEnabledState());
}

TEST_F(ColumnCellButtons, ACopyFiresTheHandlersItWasGivenAfterItsSourceIsGone) {
  vd::TDBGridCellButtonsVd* buttons = Col(0)->CellButtons();
  vd::TDBGridCellButtonVd* source = buttons->Add();
  vd::TDBGridCellButtonVd* copy = Col(1)->CellButtons()->Add();
  SetHandlers(source, "s");
  copy->Assign(source);
  rtl::Free(source);
  ASSERT_EQ(buttons->Count(), 0);

  FireAsTheBaseDoes(copy);
  ASSERT_EQ(Calls.size(), 4u);
  for (const TButtonCall& call : Calls) {
    EXPECT_EQ(call.Button, copy) << call.What;
    EXPECT_EQ(call.Column, Col(1)) << call.What;
  }
  EXPECT_TRUE(copy->OnDraw());
  EXPECT_TRUE(copy->OnMouseClick());
}

}  // namespace
}  // namespace vd_test
