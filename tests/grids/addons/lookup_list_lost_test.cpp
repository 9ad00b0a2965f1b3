// A lookup cell's list taken away while it is dropped down, by any code: its dataset freed
// or closed, or the column's own list source freed. The editor closes the list at once and
// from then on behaves as a cell without a list; nothing reads the freed list and no error
// reaches the user. And a handler of the box that closes the grid's own dataset while the
// box paints: the box ends its paint and closes without an error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/addons/popup_data_grid_box.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/window.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd_test::Shown;

// How the list goes.
enum TListLoss { kListFreed, kFieldListFreed, kListClosed, kListSourceFreed };
// What the user does next.
enum TNextStep { kTypeKey, kClickInList, kCloseUp, kHideEditor };

// The grid over Visits: i 2, s "abc" and the lookup field who (i in Names by id, showing
// the name). Names (id, name) holds (1, Ann), (2, Bob), (3, Cy).
class LookupListLost : public vd_test::AxisGridEditorGates {
 public:
  LookupListLost() {
    Restore();
    ui::Application()->SetOnException(
        [this](rtl::TObject*, const rtl::Exception& E) { Errors.push_back(rtl::StringToUtf8(E.Message())); });
  }
  ~LookupListLost() override {
    ui::Application()->SetOnException(nullptr);
    if (Editor() != nullptr) Editor()->CloseUp(false);
    Grid->AxisBars()->Clear();
    Source->SetDataSet(nullptr);
    rtl::Free(Visits);
    rtl::Free(NamesSource);
    rtl::Free(Names);
  }

  // The tables and the names' source made anew, whatever went of them.
  void Restore() {
    Source->SetDataSet(nullptr);
    rtl::FreeAndNil(Visits);
    rtl::FreeAndNil(NamesSource);
    rtl::FreeAndNil(Names);
    Names = rtl::Create<db::TMemoryDataSet>(nullptr);
    Names->FieldDefs()->Add(u"id", db::ftInteger);
    Names->FieldDefs()->Add(u"name", db::ftString, 20);
    for (auto [id, name] : {std::pair{1, u"Ann"}, std::pair{2, u"Bob"}, std::pair{3, u"Cy"}})
      Names->AddRecordData({Variant(id), Variant(String(name))});
    Names->Open();
    NamesSource = rtl::Create<db::TDataSource>(nullptr);
    NamesSource->SetDataSet(Names);

    Visits = rtl::Create<db::TMemoryDataSet>(nullptr);
    AddField<db::TIntegerField>(u"i");
    AddField<db::TStringField>(u"s")->SetSize(20);
    auto* who = AddField<db::TStringField>(u"who");
    who->SetSize(20);
    who->SetFieldKind(db::fkLookup);
    who->SetLookupDataSet(Names);
    who->SetKeyFields(u"i");
    who->SetLookupKeyFields(u"id");
    who->SetLookupResultField(u"name");
    Visits->Open();
    Visits->AppendRecord({Variant(2), Variant(String(u"abc"))});
    Source->SetDataSet(Visits);
    Grid->AxisBars()->Clear();
  }
  template <class T>
  T* AddField(const char16_t* Name) {
    T* field = rtl::Create<T>(Visits);
    field->SetFieldName(Name);
    field->SetDataSet(Visits);
    return field;
  }
  String Value(const char16_t* Name) const { return Visits->FieldByName(Name)->AsString(); }

  // The cell's list: the bar's own lookup of i, the lookup field's, or the names listed
  // for the text cell s through the column's own source.
  vd_test::THookedAxisBarVd* ListBar(TListLoss Loss) {
    if (Loss == kFieldListFreed) return Grid->Add(u"who");
    if (Loss == kListSourceFreed) {
      vd_test::THookedAxisBarVd* bar = Grid->Add(u"s");
      bar->DropDownBox()->SetListSource(NamesSource);
      bar->DropDownBox()->SetListFieldNames(u"name");
      return bar;
    }
    vd_test::THookedAxisBarVd* bar = Grid->Add(u"i");
    TDBLookupDataVd* params = bar->LookupParams();
    params->SetKeyFieldNames(u"i");
    params->SetLookupKeyFieldNames(u"id");
    params->SetLookupDisplayFieldName(u"name");
    params->SetLookupDataSet(Names);
    return bar;
  }
  void Open(vd_test::THookedAxisBarVd* Bar) {
    Edit(Bar);
    Editor()->SetFocus();
    H.Pump();
    Editor()->DropDown();
    H.Pump();
  }
  TPopupDataGridBoxVd* Box() const { return dynamic_cast<TPopupDataGridBoxVd*>(Editor()->DataList()); }
  // A data row of the open box on the screen.
  gfx::TPoint BoxRow(rtl::Integer Row) const {
    TPopupInnerDataGridVd* inner = Box()->InnerGrid();
    const gfx::TRect cell = inner->CellRect(inner->IndicatorOffset(), inner->TopDataOffset() + Row);
    return inner->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  }
  void Lose(TListLoss Loss) {
    switch (Loss) {
      case kListFreed:
      case kFieldListFreed: rtl::FreeAndNil(Names); break;
      case kListClosed: Names->Close(); break;
      case kListSourceFreed: rtl::FreeAndNil(NamesSource); break;
    }
    H.Pump();
  }

  db::TMemoryDataSet* Visits = nullptr;
  db::TMemoryDataSet* Names = nullptr;
  db::TDataSource* NamesSource = nullptr;
  std::vector<std::string> Errors;
};

TEST_F(LookupListLost, TheEditorClosesTheListAndGoesOnWithoutIt) {
  const char* losses[] = {"list freed", "the field's list freed", "list closed", "list source freed"};
  const char* steps[] = {"a key typed", "a click in the list", "closing up", "the editor hidden"};
  for (TListLoss loss : {kListFreed, kFieldListFreed, kListClosed, kListSourceFreed}) {
    for (TNextStep step : {kTypeKey, kClickInList, kCloseUp, kHideEditor}) {
      const std::string why = std::string(losses[loss]) + ", then " + steps[step];
      SCOPED_TRACE(why);
      vd_test::THookedAxisBarVd* bar = ListBar(loss);
      Open(bar);
      ASSERT_TRUE(Editor()->ListVisible());
      TPopupDataGridBoxVd* box = Box();
      ASSERT_NE(box, nullptr);
      // Cy's row, where a click would choose key 3.
      const gfx::TPoint row = BoxRow(2);

      Lose(loss);
      EXPECT_FALSE(Editor()->ListVisible()) << "the list closes as it goes";
      EXPECT_FALSE(Editor()->DroppedDown());
      EXPECT_FALSE(box->HandleAllocated() && win::IsWindowVisible(box->Handle()));
      EXPECT_EQ(box->ListSource(), nullptr);

      switch (step) {
        case kTypeKey: H.Type(u"C"); break;
        case kClickInList: H.Click(row); break;
        case kCloseUp: Editor()->CloseUp(true); break;
        case kHideEditor: Grid->HideEditor(); break;
      }
      H.Pump();
      // Cy is what the list would have chosen, by the key or by the click.
      EXPECT_NE(Editor()->Text(), u"Cy");
      EXPECT_NE(Shown(Grid->EditKeyValue()), "3");
      EXPECT_EQ(Value(u"i"), u"2");
      EXPECT_EQ(Value(u"s"), u"abc");
      EXPECT_TRUE(Errors.empty()) << Errors.front();
      if (Editor()->Visible()) {
        Editor()->DropDown();
        EXPECT_FALSE(Editor()->ListVisible()) << "nothing to drop down";
      }

      Errors.clear();
      Editor()->CloseUp(false);
      Restore();
    }
  }
}

// A refresh closes the list and opens it again before the user does anything: the list
// stays open and goes on completing.
TEST_F(LookupListLost, AListClosedAndOpenedAgainStaysOpen) {
  vd_test::THookedAxisBarVd* bar = ListBar(kListClosed);
  Open(bar);
  ASSERT_TRUE(Editor()->ListVisible());
  Names->Close();
  Names->Open();
  H.Pump();
  EXPECT_TRUE(Editor()->ListVisible());
  EXPECT_NE(Box()->ListSource(), nullptr);
  H.Type(u"C");
  EXPECT_EQ(Editor()->Text(), u"Cy");
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "3");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// The program's handler of a box event closes or frees the grid's dataset while the box
// paints its first rows: the editor goes with the data, and the box with it, quietly. The
// box's paint is a step of its own grid, not of the grid it drops down for, which rebuilds
// its columns at once.
TEST_F(LookupListLost, ABoxHandlerTakingTheGridsDataEndsThePaintWithoutAnError) {
  enum TBoxEvent { kDrawColumnCell, kGetCellParams };
  for (const bool freed : {false, true})
  for (TBoxEvent event : {kDrawColumnCell, kGetCellParams}) {
    SCOPED_TRACE(event == kDrawColumnCell ? "OnDropDownBoxDrawColumnCell" : "OnDropDownBoxGetCellParams");
    SCOPED_TRACE(freed ? "freed" : "closed");
    vd_test::THookedAxisBarVd* bar = ListBar(kListFreed);
    int calls = 0;
    auto close = [&] {
      if (++calls != 1) return;
      if (freed)
        rtl::FreeAndNil(Visits);
      else
        Visits->Close();
    };
    if (event == kDrawColumnCell)
      bar->SetOnDropDownBoxDrawColumnCell([&](rtl::TObject*, const gfx::TRect&, rtl::Integer, TAxisBarVd*,
                                               TGridDrawState) { close(); });
    else
      bar->SetOnDropDownBoxGetCellParams(
          [&](rtl::TObject*, TAxisBarVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) { close(); });
    Open(bar);
    TPopupDataGridBoxVd* box = dynamic_cast<TPopupDataGridBoxVd*>(bar->DataListBox());
    ASSERT_NE(box, nullptr);
    EXPECT_GE(calls, 1) << "the box painted";
    EXPECT_TRUE(Visits == nullptr || !Visits->Active());
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_TRUE(Editor() == nullptr || !Editor()->ListVisible());
    EXPECT_FALSE(box->HandleAllocated() && win::IsWindowVisible(box->Handle()));
    H.Pump();
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_GT(calls, 1) << "the paint went on to its last cell";
    EXPECT_EQ(box->ListSource(), nullptr) << "the list went once the paint had ended";

    Errors.clear();
    Restore();
  }
}

}  // namespace
