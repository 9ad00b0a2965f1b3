/*
 * Carries the look and content of one grid cell from the code that works them out to the code that
 * uses them. It is a plain store: the setters assign and do nothing else, with no check, repaint
 * or notice, so a later write replaces an earlier one and the order of the writers decides the
 * result. The in-place editor takes that path in UpdateContents: the bar fills the object, the
 * editor adds its font, state and text, the bar's GetColCellParams may change them, and the editor
 * reads the outcome back.
 */
#pragma once
// What one cell being painted or measured is: the grid fills one of these per cell, a bar
// fills it from its settings and the owner's events may change it.

#include "components/grid/grid_types.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/types.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/object.h"
#include "platform/ui/control_types.h"

namespace vd {

// Nothing here resets the object, so one used again for another cell keeps whatever the previous
// cell left in the fields that are not set again. The starting values below hold only for a newly
// made object.
class TAxisColCellParamsVd : public rtl::TObject {
  RTL_CLASS(TAxisColCellParamsVd, rtl::TObject)
 public:
  bool ImageIsLink() const { return FImageIsLink; }
  void SetImageIsLink(bool Value) { FImageIsLink = Value; }
  bool TextIsLink() const { return FTextIsLink; }
  void SetTextIsLink(bool Value) { FTextIsLink = Value; }
  rtl::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(rtl::TAlignment Value) { FAlignment = Value; }
  gfx::TColor Background() const { return FBackground; }
  void SetBackground(gfx::TColor Value) { FBackground = Value; }
  bool BlankCell() const { return FBlankCell; }
  void SetBlankCell(bool Value) { FBlankCell = Value; }
  bool CellBackgroundDrawnByThemed() const { return FCellBackgroundDrawnByThemed; }
  void SetCellBackgroundDrawnByThemed(bool Value) { FCellBackgroundDrawnByThemed = Value; }
  const gfx::TRect& CellRect() const { return FCellRect; }
  ui::TCheckBoxState CheckboxState() const { return FCheckboxState; }
  void SetCheckboxState(ui::TCheckBoxState Value) { FCheckboxState = Value; }
  rtl::Integer Col() const { return FCol; }
  void SetCol(rtl::Integer Value) { FCol = Value; }
  bool DrawCellByThemes() const { return FDrawCellByThemes; }
  void SetDrawCellByThemes(bool Value) { FDrawCellByThemes = Value; }
  // Borrowed, never owned.
  gfx::TFont* Font() const { return FFont; }
  // Stores the pointer alone, so the font must outlive the last read of these params, and a later
  // change to that font shows here too.
  void SetFont(gfx::TFont* Value) { FFont = Value; }
  bool Highlight() const { return FHighlight; }
  void SetHighlight(bool Value) { FHighlight = Value; }
  rtl::Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(rtl::Integer Value) { FImageIndex = Value; }
  bool IsCellFilled() const { return FIsCellFilled; }
  void SetIsCellFilled(bool Value) { FIsCellFilled = Value; }
  bool ReadOnly() const { return FReadOnly; }
  // The in-place editor seeds this from the bar and reads it back after the hooks, so a hook can
  // lock or unlock the cell either way.
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  rtl::Integer Row() const { return FRow; }
  void SetRow(rtl::Integer Value) { FRow = Value; }
  TGridDrawState State() const { return FState; }
  void SetState(TGridDrawState Value) { FState = Value; }
  bool SuppressActiveCellColor() const { return FSuppressActiveCellColor; }
  void SetSuppressActiveCellColor(bool Value) { FSuppressActiveCellColor = Value; }
  const rtl::String& Text() const { return FText; }
  void SetText(const rtl::String& Value) { FText = Value; }
  bool TextEditing() const { return FTextEditing; }
  void SetTextEditing(bool Value) { FTextEditing = Value; }
  bool The3DRect() const { return FThe3DRect; }
  rtl::Integer XFrameOffs() const { return FXFrameOffs; }
  rtl::Integer YFrameOffs() const { return FYFrameOffs; }
  rtl::Integer AxisBarIndex() const { return FAxisBarIndex; }

  // The painter sets what the public properties only read.
  gfx::TRect FCellRect;
  bool FThe3DRect = false;
  rtl::Integer FXFrameOffs = 0;
  rtl::Integer FYFrameOffs = 0;
  // Bar indexes start at 0, so -1 cannot be mistaken for a bar.
  rtl::Integer FAxisBarIndex = -1;

 private:
  bool FImageIsLink = false;
  bool FTextIsLink = false;
  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  gfx::TColor FBackground = 0;
  bool FBlankCell = false;
  bool FCellBackgroundDrawnByThemed = false;
  ui::TCheckBoxState FCheckboxState = ui::cbUnchecked;
  rtl::Integer FCol = 0;
  bool FDrawCellByThemes = false;
  gfx::TFont* FFont = nullptr;
  bool FHighlight = false;
  // Here -1 means that no image is chosen; 0 is already the first image.
  rtl::Integer FImageIndex = -1;
  bool FIsCellFilled = false;
  bool FReadOnly = false;
  rtl::Integer FRow = 0;
  TGridDrawState FState;
  bool FSuppressActiveCellColor = false;
  rtl::String FText;
  bool FTextEditing = false;
};

}  // namespace vd
