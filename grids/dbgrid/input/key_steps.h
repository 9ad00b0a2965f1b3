#pragma once
// The steps of the data grid's key down, kept out of the grid's public header: the key
// handling (keyboard.cpp) and the keys of group rows and tree nodes (group_keys.cpp) call
// each other's steps, and nothing outside the grid calls any of them. Only the grid's own
// files include this header.

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

// Each step that answers a bool answers whether it took the key.
class TCustomDBGridVd::TKeyStepsVd {
 public:
  explicit TKeyStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // Defined in keyboard.cpp.
  bool FilterRowKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  bool ShortCutKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  bool IncSearchKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  // The commands of keys that are no moves: editing, the clipboard, Esc, F2, Enter as Tab,
  // the row detail panel's number keys, and Delete on a check box or key image.
  bool CommandKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  bool CtrlCommandKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  bool PlainCommandKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  void EscapeKeyDown();
  void AddClipboardToInplaceSearch();

  // Defined in group_keys.cpp: the keys of group rows and group footer rows, and the tree's
  // node keys.
  bool GroupKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  // Num *, + and - open and close the current node of a table shown as a tree.
  bool TreeNodeKeyDown(rtl::Word& Key, ui::TShiftState Shift);
  // The characters of those keys, which then open no editor.
  [[nodiscard]] bool TreeNodeChar(char16_t Ch) const;
  // Appends a record into the group, where the grid may add one.
  void GroupInsertKey(TGroupDataTreeNodeVd* Group);

  // Defined in inc_search.cpp: what Backspace does to a running search: the last character
  // goes (a pair of surrogates as one), the current row shows the rest, and the time-out
  // starts again.
  void RemoveLastInplaceSearchChar();

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
