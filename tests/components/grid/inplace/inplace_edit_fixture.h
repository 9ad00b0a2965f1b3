#pragma once
// The editor tests' grid: it keeps a text for each cell, logs what the editor asks of it
// and writes back, and can refuse characters or the writing itself.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "components/grid/grid.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/rtl/utf.h"
#include "platform/win/queue.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

class TTextGridVd : public vd::TCustomGridVd {
 public:
  explicit TTextGridVd(rtl::TComponent* AOwner) : vd::TCustomGridVd(AOwner) {}

  std::map<std::pair<rtl::Integer, rtl::Integer>, rtl::String> Cells;
  std::vector<std::string> Log;
  rtl::Integer Limit = 0;
  rtl::String Mask;
  rtl::String RefusedKeys;
  bool RefuseText = false;

  rtl::String Cell(rtl::Integer ACol, rtl::Integer ARow) const {
    const auto it = Cells.find({ACol, ARow});
    return it == Cells.end() ? rtl::String() : it->second;
  }
  vd::TInplaceEdit* Editor() const { return InplaceEditor(); }
  vd::TInplaceEditCoreControl* Core() const { return InplaceEditor()->EditCoreControl(); }
  bool EditorShown() const { return InplaceEditor() != nullptr && InplaceEditor()->Visible(); }

  rtl::String GetEditText(rtl::Integer ACol, rtl::Integer ARow) override {
    Log.push_back("text " + Coord(ACol, ARow));
    return Cell(ACol, ARow);
  }
  rtl::String GetEditMask(rtl::Integer ACol, rtl::Integer ARow) override {
    Log.push_back("mask " + Coord(ACol, ARow));
    return Mask;
  }
  rtl::Integer GetEditLimit() override {
    Log.push_back("limit");
    return Limit;
  }
  void SetEditText(rtl::Integer ACol, rtl::Integer ARow, const rtl::String& Value) override {
    Log.push_back("set " + Coord(ACol, ARow) + " " + rtl::StringToUtf8(Value));
    if (RefuseText) throw rtl::Exception(u"the cell refuses the text");
    Cells[{ACol, ARow}] = Value;
  }
  bool CanEditAcceptKey(char16_t Key) override { return RefusedKeys.find(Key) == rtl::String::npos; }

 protected:
  // What the mouse code does on every press: the editor learns when the grid was clicked.
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override {
    vd::TCustomGridVd::MouseDown(Button, Shift, X, Y);
    if (InplaceEditor() != nullptr) InplaceEditor()->SetClickTime(win::GetMessageTime());
  }

 private:
  static std::string Coord(rtl::Integer ACol, rtl::Integer ARow) {
    return std::to_string(ACol) + ":" + std::to_string(ARow);
  }
};

// A shown form with a focused editing grid of 1 fixed and 5 scrolling cells each way,
// the current cell (1, 1).
class TEditGridTest : public TStdTest {
 protected:
  TEditGridTest() {
    Grid = Make<TTextGridVd>(0, 0, 360, 200);
    Grid->SetBorderStyle(ui::bsNone);
    Grid->HandleNeeded();
    Grid->MoveCurrent(1, 1, false, false);
    Grid->SetFocus();
    H.Pump();
  }
  // Shows the editor on the current cell with its text all selected, the focus in it.
  void ShowEditor() {
    Grid->ShowEditor();
    H.Pump();
    ASSERT_TRUE(Grid->EditorShown());
  }
  TTextGridVd* Grid = nullptr;
};

}  // namespace vd_test
