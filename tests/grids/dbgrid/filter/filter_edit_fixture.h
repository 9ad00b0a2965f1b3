#pragma once
// A title-filter editor over a bound grid, owned by the grid and bound to its first column,
// with the grid's handlers as its close-up and key-press events, focused; and list entries
// that record their runs in place of the filter list's own items.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace vd_test {

// A grid that can read right to left, and that tells of its repaints (a filter set asks
// for one).
class TFilterEditGrid : public vd::TCustomDBGridVd {
 public:
  using vd::TCustomDBGridVd::TCustomDBGridVd;
  bool UseRightToLeftAlignment() const override { return RightToLeft; }
  void Invalidate() override {
    if (OnInvalidate) OnInvalidate();
    vd::TCustomDBGridVd::Invalidate();
  }
  bool RightToLeft = false;
  std::function<void()> OnInvalidate;
};

class TTestFilterEdit : public vd::TInplaceFilterEditVd {
 public:
  using vd::TInplaceFilterEditVd::GetEditRectForText;
  using vd::TInplaceFilterEditVd::TInplaceFilterEditVd;
  ui::TRect ComboEditRect() {
    ui::TRect r{};
    vd::TDBComboBoxVd::GetEditRectForText(r);
    return r;
  }
};

// A list entry that stands for a value or for a command: it records each run with the
// "keep the other checks" mode its column had then, and may act on the column's filter.
class TRecordingFilterItem : public vd::TPopupListboxItemVd {
 public:
  TRecordingFilterItem(bool AData, std::vector<std::string>* ALog) : Data(AData), Log(ALog) {}
  bool IsDataItem() override { return Data; }
  bool CloseOnExecute(vd::TCustomListboxVd*, rtl::Integer) override { return !Data; }
  void Execute(vd::TCustomListboxVd*, rtl::Integer Index) override {
    Log->push_back(std::to_string(Index) + (Column->STFilter()->ListTracking().EnterNotClearData() ? "+" : ""));
    if (Action) Action();
  }
  bool Data;
  std::vector<std::string>* Log;
  vd::TColumnVd* Column = nullptr;
  std::function<void()> Action;
};

class FilterEditTest : public TBoundGridTest<TFilterEditGrid> {
 protected:
  FilterEditTest() {
    Column = Grid->Columns()->Columns(0);
    Filter = Column->STFilter();
    Edit = rtl::Create<TTestFilterEdit>(Grid);
    Edit->SetParent(Grid);
    Edit->SetBounds(20, 2, 90, 18);
    Edit->SetColumn(Column);
    Edit->SetOnClosingUp({Grid, &vd::TCustomDBGridVd::FilterEditClosingUp});
    Edit->SetOnCloseUp({Grid, &vd::TCustomDBGridVd::FilterEditCloseUp});
    Edit->SetOnKeyPress({Grid, &vd::TCustomDBGridVd::FilterEditKeyPress});
    Edit->SetFocus();
    H.Pump();
  }
  ~FilterEditTest() override {
    rtl::Free(Edit);
    for (TRecordingFilterItem* item : Owned) delete item;
  }

  // Entries: a text of its own is a plain value, "v:" a value item, "c:" a command item.
  void Fill(std::initializer_list<const char16_t*> Entries) {
    Edit->Items()->Clear();
    for (const char16_t* entry : Entries) {
      const rtl::String text(entry);
      TRecordingFilterItem* item = nullptr;
      if (text.size() > 2 && text[1] == u':') {
        item = new TRecordingFilterItem(text[0] == u'v', &Runs);
        item->Column = Column;
        Owned.push_back(item);
      }
      Edit->Items()->AddObject(item != nullptr ? text.substr(2) : text, item);
    }
  }
  TRecordingFilterItem* ItemAt(rtl::Integer Index) {
    return static_cast<TRecordingFilterItem*>(Edit->Items()->Objects(Index));
  }
  vd::TPopupListboxFormVd* List() { return Edit->PopupListbox(); }
  // Drops the list down and chooses entry Index in it with the keyboard.
  void ChooseWithKeys(rtl::Integer Index) {
    if (!Edit->ListVisible()) H.Press(win::VK_DOWN, win::headless::ksAlt);
    ASSERT_TRUE(Edit->ListVisible());
    for (rtl::Integer i = List()->ItemIndex(); i < Index; ++i) H.Press(win::VK_DOWN);
    ASSERT_EQ(List()->ItemIndex(), Index);
  }

  vd::TColumnVd* Column = nullptr;
  vd::TSTColumnFilterVd* Filter = nullptr;
  TTestFilterEdit* Edit = nullptr;
  std::vector<std::string> Runs;
  std::vector<TRecordingFilterItem*> Owned;
};

}  // namespace vd_test
