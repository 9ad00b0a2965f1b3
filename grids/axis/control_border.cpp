/*
 * Applies a border's settings to the grid that owns it. The colour and edge setters wrap their
 * assignment in BeforeChange and AfterChange: the first notes the derived drawing mode, the second
 * refreshes the frame and recreates the window only if that mode flipped. An explicit ExtendedDraw
 * replaces the derived mode until its stored flag is cleared.
 */
#include "grids/axis/control_border.h"

#include "components/base/platform_helpers.h"
#include "grids/axis/axis_grid.h"

namespace vd {

void TControlBorderVd::Assign(rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TControlBorderVd*>(Source);
  if (source == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetColor(source->Color());
  SetEdgeBorders(source->EdgeBorders());
  // Comes last, because clearing the flag derives the mode from the colour and edges just copied.
  if (source->ExtendedDrawStored())
    SetExtendedDraw(source->FExtendedDraw);
  else
    SetExtendedDrawStored(false);
}

bool TControlBorderVd::DefaultExtendedDraw() {
  if (!FGrid->Flat()) return false;
  // A flat grid without 3D, in the default colour and with all edges, gives false; removing ebTop
  // alone gives true.
  return FGrid->Ctl3D() || FColor != gfx::clDefault || FEdgeBorders != kAllEdgeBorders;
}

void TControlBorderVd::UpdateExtendedDraw() {
  if (DefaultExtendedDraw() != FOldExtendedDraw) RecreateWndVd(FGrid);
}

void TControlBorderVd::SetExtendedDraw(bool Value) {
  if (FExtendedDrawStored && FExtendedDraw == Value) return;
  FExtendedDrawStored = true;
  FExtendedDraw = Value;
  RecreateWndVd(FGrid);
}

void TControlBorderVd::SetExtendedDrawStored(bool Value) {
  if (FExtendedDrawStored == Value) return;
  FExtendedDrawStored = Value;
  FExtendedDraw = DefaultExtendedDraw();
  FGrid->Invalidate();
}

void TControlBorderVd::SetColor(gfx::TColor Value) {
  if (FColor == Value) return;
  BeforeChange();
  FColor = Value;
  AfterChange();
}

void TControlBorderVd::SetEdgeBorders(TEdgeBorders Value) {
  if (FEdgeBorders == Value) return;
  BeforeChange();
  FEdgeBorders = Value;
  AfterChange();
}

void TControlBorderVd::AfterChange() {
  FGrid->UpdateFrame();
  UpdateExtendedDraw();
}

bool TControlBorderVd::Ctl3D() const { return FGrid->Ctl3D(); }
void TControlBorderVd::SetCtl3D(bool Value) { FGrid->SetCtl3D(Value); }
ui::TBorderStyle TControlBorderVd::Style() const { return FGrid->BorderStyle(); }
void TControlBorderVd::SetStyle(ui::TBorderStyle Value) { FGrid->SetBorderStyle(Value); }

}  // namespace vd
