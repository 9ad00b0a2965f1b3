// The axis grid's default data hint: the cell's text when it does not fit the cell, or the
// hint of the in-cell edit button under the mouse.

#include "grids/axis/axis_grid_hints.h"

#include "components/tools/buttons/edit_buttons.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/pen_brush.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/forms.h"

namespace vd {

namespace {

// An index outside the list, such as -1 for a value that was not found, gives an empty text.
rtl::String HintPickListEntry(TAxisBarVd* Bar, rtl::Integer Index) {
  rtl::TStrings* list = Bar->PickList();
  return Index >= 0 && Index < list->Count() ? list->Strings(Index) : rtl::String();
}

}  // namespace

// Created on first use and kept by the grid. It is a separate copy, so changes made to it for a
// hint do not reach the bar's own font.
gfx::TFont* TCustomDBAxisGridVd::EnsureHintFont() {
  if (!FHintFont) FHintFont.reset(rtl::Create<gfx::TFont>());
  return FHintFont.get();
}

void TCustomDBAxisGridVd::DefaultFillDataHintShowInfo(const gfx::TPoint& CursorPos, const TGridCoord& Cell,
                                                      TAxisBarVd* Bar, TDBAxisGridDataHintParamsVd* Params) {
  gfx::TRect cr = Params->CursorRect;
  const TBarKindHintVd hint = BarKindOfVd(Bar).Hint;
  // A text taken from the pick list is offered without measuring whether it fits; only plain cell
  // text has to overflow first.
  const bool listed = hint != TBarKindHintVd::Text;
  rtl::String text;
  if (hint == TBarKindHintVd::PickOfKey) {
    db::TField* field = Bar->Field();
    // Keys and picks are paired by position: a field text found at index 2 of the key list shows
    // entry 2 of the pick list.
    text = HintPickListEntry(Bar, field != nullptr ? Bar->KeyList()->IndexOf(field->Text()) : -1);
  } else if (hint == TBarKindHintVd::PickOfCheckState) {
    text = HintPickListEntry(Bar, static_cast<rtl::Integer>(Bar->CheckboxState()));
  } else if (Bar->Field() != nullptr) {
    text = Bar->DisplayText();
  }

  // An in-cell edit button under the mouse has a hint of its own.
  rtl::TObject* control = GetInCellControlAtPos(Cell.X, Cell.Y, Bar, CursorPos.X - cr.Left, CursorPos.Y - cr.Top);
  if (auto* button = dynamic_cast<TEditButtonVd*>(control)) {
    TInCellPlaceBoxVd* box = GetCellPlaceBox(Cell.X, Cell.Y);
    TInCellPlaceBoxVd* child = box != nullptr ? box->FindChildBoxByControl(control) : nullptr;
    if (child != nullptr) {
      Params->HintStr = button->Hint();
      Params->CursorRect = child->CtrlClientRect();
      // The child's rectangle is moved by the cell's corner plus the box's margins. With the cell
      // at 100, a margin of 3 and a child at 5, the left edge becomes 108.
      gfx::OffsetRect(Params->CursorRect, cr.Left + box->Margins().Left, cr.Top + box->Margins().Top);
      Params->EditButtonControl = button;
      Params->HideTimeout = ui::Application()->HintHidePause();
      return;
    }
  }

  gfx::TRect tr = ExcludeGridLines(Cell.X, Cell.Y, cr);
  Bar->SetTextArea(tr);
  const int cellRight = tr.Right;
  if (Bar->AlwaysShowEditButton()) {
    cr.Right = cellRight;
    // Past the text area the mouse is over the button's side of the cell, so the cell text is
    // dropped.
    if (HitTest().X > cr.Right) text.clear();
  }
  cr.Left = tr.Left;

  rtl::TAlignment alignment = listed ? rtl::taLeftJustify : Bar->Alignment();
  const bool wordWrap = Bar->WordWrap() && Bar->CurLineWordWrap(tr.Height());

  EnsureHintFont()->Assign(Bar->Font());
  TAxisColCellParamsVd* p = GetColCellParamsVd();
  Bar->FillColCellParams(p);
  p->SetBackground(Canvas()->Brush()->Color());
  p->SetFont(FHintFont.get());
  p->SetState({});
  p->SetAlignment(alignment);
  p->SetText(text);
  p->SetCol(Cell.X);
  p->SetRow(Cell.Y);
  gfx::TColor background = p->Background();
  // The order gives the bar the last word: its defaults are filled in first, then the grid's
  // GetCellParams may change them, then the bar's GetColCellParams. Text and alignment are
  // therefore read back only afterwards.
  GetCellParams(Bar, p->Font(), background, p->State());
  p->SetBackground(background);
  Bar->GetColCellParams(false, p);
  p->Font()->SetColor(gfx::clWindowText);
  text = p->Text();
  alignment = p->Alignment();
  Canvas()->Font()->Assign(FHintFont.get());

  // Only measuring sets the width. A listed hint skips that and keeps 0, which its initial left
  // alignment does not use.
  rtl::Integer textWidth = 0;
  bool overflows = listed;
  if (!listed) {
    rtl::Integer textHeight = 0;
    overflows = CellTextOverflowsVd(0, Canvas(), 0, Bar->EndEllipsis(), alignment != rtl::taLeftJustify, textHeight,
                                    textWidth, !wordWrap, wordWrap, cr, text, FLook.Interlinear);
  }
  // A right-aligned text whose cell was cut short keeps its hint: its end is hidden.
  if (!overflows && !(alignment == rtl::taRightJustify && cr.Right < cellRight - 2)) {
    Params->HintStr.clear();
    return;
  }
  Params->HintStr = text;
  Params->CursorRect = cr;
  const int d = Flat() ? 2 : 1;
  Params->HintPos.Y = cr.Top - d;
  switch (alignment) {
    case rtl::taLeftJustify: Params->HintPos.X = cr.Left; break;
    // With the text area ending at 200 and a text 80 wide, the hint starts at 200 - 80 - 5 = 115.
    case rtl::taRightJustify: Params->HintPos.X = cellRight - textWidth - 5; break;
    case rtl::taCenter:
      // Centres the hint on the cell: for a cell from 100 to 200 and a text 150 wide it gives 200
      // - 150 + 75 - 48 - 4 = 73.
      Params->HintPos.X = cellRight - textWidth + textWidth / 2 - (cellRight - cr.Left - 4) / 2 - 4;
      break;
  }
  // Mirrors the position within the client area: 115 in a client width of 500 becomes 385.
  if (Bar->UseRightToLeftAlignment()) Params->HintPos.X = ClientWidth() - Params->HintPos.X;
  if (wordWrap) Params->HintMaxWidth = cr.Width() - 4;
}

}  // namespace vd
