#pragma once
// The data grid's cell editor: the axis grid's editor, which already asks the grid's columns
// for everything it shows, plus the grid's own shortcuts while the editor has the focus, the
// mark of an empty required field under the text, and the row panel's repainting.

#include "grids/axis/editor/axis_inplace_edit.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;

class TDBGridInplaceEdit : public TDBAxisGridInplaceEdit {
  RTL_CLASS(TDBGridInplaceEdit, TDBAxisGridInplaceEdit)
 public:
  explicit TDBGridInplaceEdit(rtl::TComponent* AOwner) : TDBAxisGridInplaceEdit(AOwner) {}
  // The inner edit never steps a value on a double click, and draws the required mark.
  TInplaceEditCoreControl* CreateEditCoreControl() override;
  // In a row panel the editor's windows, the inner edit with the required mark among them,
  // are each invalidated through the window system; elsewhere as the axis editor does.
  void Invalidate() override;
  // After the axis editor: a focus that leaves for another window than the grid takes the
  // grid's in-title filter list down.
  void CoreControlKillFocus(win::HWND FocusedWnd) override;
  // The red dotted line under the text of an empty required field while the record is
  // edited or inserted; the column's OnCheckDrawRequiredState has the last word. Canvas is
  // the inner edit's.
  virtual void DrawRequiredState(gfx::TCanvas* Canvas);

  [[nodiscard]] TCustomDBGridVd* DBGrid() const;
  // The column of the cell being edited; nil without one.
  [[nodiscard]] TColumnVd* EditColumn() const;

 protected:
  // The grid's shortcuts go before the axis editor's keys: Enter as Tab, the previous
  // record's value, the incremental search, the find dialog and the search panel.
  void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
  // The axis editor's focusing of the text, then the framework's OnMouseDown.
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  [[nodiscard]] bool MRUListShowing() const;
  void GridKeyDown(ui::Word& Key, ui::TShiftState Shift);
};

// The data grid editor's inner edit: the axis grid's, whose double click on a bar with
// DblClickNextVal steps the value; in the data grid a double click is the grid's alone.
class TDBGridInplaceEditCoreControl : public TDBAxisGridnplaceEditCoreControl {
  RTL_CLASS(TDBGridInplaceEditCoreControl, TDBAxisGridnplaceEditCoreControl)
 public:
  explicit TDBGridInplaceEditCoreControl(TDBGridInplaceEdit* AOwner)
      : TDBAxisGridnplaceEditCoreControl(AOwner), FGridEdit(AOwner) {}

 protected:
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  // The text shows here, so the required mark is drawn here, over the painted text.
  void PaintWindow(win::HDC DC) override;

 private:
  TDBGridInplaceEdit* FGridEdit;
};

}  // namespace vd
