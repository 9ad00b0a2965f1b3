// The axis grid's destruction: however a grid goes, it is marked as being destroyed before
// it lets go of its parts, so nothing of a live grid (layout, editor, data) runs meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"

using namespace vd;
using vd_test::THookedAxisBarVd;

namespace {

using TTrace = std::vector<std::string>;

// Notes, from the start of its destruction on, each step that only a live grid takes.
template <class TBase>
class TDestructionWatchVd : public TBase {
 public:
  TDestructionWatchVd(rtl::TComponent* AOwner, TTrace* Trace) : TBase(AOwner), FTrace(Trace) {}
  void Destroy() override {
    FWatching = true;
    TBase::Destroy();
  }
  void LayoutChanged() override {
    Note("layout");
    TBase::LayoutChanged();
  }
  void DefineFieldMap() override {
    Note("field map");
    TBase::DefineFieldMap();
  }
  void BindBarFields() override {
    Note("bind fields");
    TBase::BindBarFields();
  }
  void ShowEditor() override {
    Note("show editor");
    TBase::ShowEditor();
  }
  void HideEditor() override {
    Note("hide editor");
    TBase::HideEditor();
  }
  void InvalidateEditor() override {
    Note("editor reload");
    TBase::InvalidateEditor();
  }
  void UpdateSelectionActive() override {
    Note("selection");
    TBase::UpdateSelectionActive();
  }

 protected:
  void Note(const char* Step) {
    if (FWatching) FTrace->push_back(Step);
  }

 private:
  TTrace* FTrace;
  bool FWatching = false;
};

using TWatchedGridVd = TDestructionWatchVd<vd_test::TGatesGridVd>;

// Binds itself to an open dataset and then fails to construct: the failed construction
// destroys it without anyone having marked it first.
class TFailingGridVd : public TDestructionWatchVd<vd_test::TValueGridVd> {
 public:
  TFailingGridVd(rtl::TComponent* AOwner, TTrace* Trace, db::TDataSource* Source)
      : TDestructionWatchVd(AOwner, Trace), FSource(Source) {}
  void Construct() override {
    TDestructionWatchVd::Construct();
    SetDataSource(FSource);
    throw rtl::Exception(u"construction failed");
  }

 private:
  db::TDataSource* FSource;
};

class AxisGridDestruction : public vd_test::AxisBarValues {
 protected:
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  TTrace Trace;
};

TEST_F(AxisGridDestruction, AGridFreedAloneWithItsEditorAndListOpenTakesNoLivePath) {
  rtl::Free(Grid);
  auto* grid = rtl::Create<TWatchedGridVd>(nullptr, &Trace);
  Grid = grid;
  grid->SetDataSource(Source.get());
  Form->SetBounds(0, 0, 500, 300);
  grid->SetParent(Form.get());
  grid->SetBounds(0, 0, 400, 200);
  SetGridOptionsVd(grid, GetGridOptionsVd(grid) + TGridOptionsVd{goEditingVd, goAlwaysShowEditorVd});
  Form->Show();
  H.Pump();
  grid->AxisBars()->Clear();
  THookedAxisBarVd* bar = grid->Add(u"s");
  SetLines(bar->PickList(), {u"abc", u"def"});
  grid->SetSelectedIndex(bar->Index());
  grid->ShowEditor();
  grid->InvalidateEditor();
  H.Pump();
  TDBAxisGridInplaceEdit* editor = grid->AxisInplaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetFocus();
  H.Pump();
  editor->DropDown();
  H.Pump();
  ASSERT_TRUE(editor->ListVisible());

  Grid = nullptr;
  rtl::Free(grid);
  EXPECT_EQ(Trace, TTrace{});
  EXPECT_TRUE(Data->Active()) << "the dataset stays as it was";
}

TEST_F(AxisGridDestruction, AGridThatFailsToConstructTakesNoLivePathWhileItGoes) {
  EXPECT_EQ(vd_test::AxisErrorText([&] { rtl::Create<TFailingGridVd>(nullptr, &Trace, Source.get()); }),
            "construction failed");
  EXPECT_EQ(Trace, TTrace{});
  EXPECT_EQ(Source->DataSet(), Data.get());
  EXPECT_TRUE(Data->Active());
}

}  // namespace
