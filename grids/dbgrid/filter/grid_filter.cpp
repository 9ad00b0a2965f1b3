/*
 * Holds the settings of the grid's filter row: font, colours, height, buttons, place and
 * visibility. Colour setters drop an unchanged value, store a new one and ask for a repaint;
 * setters that alter the row's geometry ask the grid for a new layout instead. Values left at
 * their default are worked out from the grid when read, while the font is a real copy that has to
 * be refreshed. The object also works without a grid: setters then just store, and getters fall
 * back to fixed values.
 */
#include "grids/dbgrid/filter/grid_filter.h"

#include <cmath>

#include "components/grid/paint/grid_line_colors.h"
#include "components/grid/inplace/inplace_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"

namespace vd {

// FFont has to exist before RefreshDefaultFont, which writes into it. With no grid yet there is no
// font to copy, and the new one stays as created.
void TSTDBGridVdFilter::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TSTDBGridVdFilter::FontChanged));
  RefreshDefaultFont();
}

// Copies visibility and the Local setting only; font, colours, heights and button settings stay
// those of the target. SetVisible can throw while closing an editor, and Local is then not copied.
void TSTDBGridVdFilter::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TSTDBGridVdFilter*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetVisible(src->Visible());
  SetLocal(src->Local());
}

void TSTDBGridVdFilter::LayoutChanged() {
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

void TSTDBGridVdFilter::Invalidate() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

// --- Font.

gfx::TFont* TSTDBGridVdFilter::DefaultFont() { return FGrid != nullptr ? FGrid->Font() : nullptr; }

void TSTDBGridVdFilter::RefreshDefaultFont() {
  if (!FParentFont) return;
  gfx::TFont* Source = DefaultFont();
  if (Source == nullptr) return;
  // With its handler detached, the font can take the copy and the colour below without reaching
  // FontChanged, which would clear FParentFont and lay the grid out. On exit the handler comes
  // back first, while the flag is still up.
  const rtl::TemporaryChange<bool> Copying(FCopyingFont, true);
  const rtl::TNotifyEvent Saved = FFont->OnChange();
  FFont->SetOnChange(rtl::TNotifyEvent());
  const rtl::ScopeExit Restore([this, &Saved] { FFont->SetOnChange(Saved); });
  FFont->Assign(Source);
  // The filter row's text stands apart from the data in blue, unless a style paints it.
  if (!CustomStyleActiveVd()) FFont->SetColor(gfx::clBlue);
}

// A change from outside makes the font the row's own, so later refreshes leave it alone. While the
// grid is loading, FParentFont keeps its value.
void TSTDBGridVdFilter::FontChanged(rtl::TObject*) {
  if (!FCopyingFont && (FGrid == nullptr || !FGrid->ComponentState().Contains(rtl::csLoading))) FParentFont = false;
  LayoutChanged();
}

// There is no test for an equal value: setting true again copies the grid's font afresh, and false
// keeps the font as it is.
void TSTDBGridVdFilter::SetParentFont(bool Value) {
  FParentFont = Value;
  RefreshDefaultFont();
  Invalidate();
}

// --- Colours.

gfx::TColor TSTDBGridVdFilter::GetColor() {
  if (FColor != gfx::clDefault) return FColor;
  const gfx::TColor Fixed = FGrid != nullptr ? FGrid->FixedColor() : gfx::clBtnFace;
  return MixColorsVd(gfx::clWindow, Fixed, 8);
}

gfx::TColor TSTDBGridVdFilter::GetHorzLineColor() {
  // Without a grid an unset colour comes back as clDefault itself.
  if (FHorzLineColor != gfx::clDefault || FGrid == nullptr) return FHorzLineColor;
  return FGrid->GridLineColors()->GetDarkColor();
}

gfx::TColor TSTDBGridVdFilter::GetVertLineColor() {
  if (FVertLineColor != gfx::clDefault || FGrid == nullptr) return FVertLineColor;
  return FGrid->GridLineColors()->GetDarkColor();
}

void TSTDBGridVdFilter::SetColor(gfx::TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Invalidate();
}

void TSTDBGridVdFilter::SetHorzLineColor(gfx::TColor Value) {
  if (FHorzLineColor == Value) return;
  FHorzLineColor = Value;
  Invalidate();
}

void TSTDBGridVdFilter::SetVertLineColor(gfx::TColor Value) {
  if (FVertLineColor == Value) return;
  FVertLineColor = Value;
  Invalidate();
}

// --- Height.

rtl::Integer TSTDBGridVdFilter::RowFullRowHeight() {
  // Pixels and lines add up: FRowHeight 4 and FRowLines 2 with text 16 high give 4 + 2 * 16 = 36.
  if (FGrid == nullptr) return 0;
  // Sized like a footer row: explicit lines and pixels first, then the grid's standard row
  // for a font of the grid's size, then the font's own line.
  if (FRowLines > 0 || FRowHeight > 0) return FRowHeight + FRowLines * TextHeightInFontVd(FGrid, FFont.get(), u"Wg");
  gfx::TFont* Default = DefaultFont();
  // Only the size is compared, so another typeface of the same size still gets the grid's standard
  // height.
  if (Default != nullptr && FFont->Size() == Default->Size()) return FGrid->StdDefaultRowHeight();
  return TextHeightInFontVd(FGrid, FFont.get(), u"Wg") + FGrid->Interlinear();
}

// The result is kept in a field, so this must run again after the row height or the grid's button
// width changes.
void TSTDBGridVdFilter::UpdateInplaceEditorButtonHeight() {
  const rtl::Integer Height = RowFullRowHeight();
  if (FGrid == nullptr) {
    FInplaceEditorButtonHeight = Height;
    return;
  }
  const rtl::Integer Width = FGrid->InplaceEditorButtonWidth();
  // Rounded half to even, as the run time rounds.
  const auto Limit = static_cast<rtl::Integer>(std::nearbyint(1.5 * Width));
  // A width of 17 gives 25.5, rounded to 26: a row of 26 gets a button of its full height, a row
  // of 27 the default one.
  FInplaceEditorButtonHeight = Height > Limit ? DefaultButtonHeightVd(Width, FGrid->Flat()) : Height;
}

void TSTDBGridVdFilter::SetRowHeight(rtl::Integer Value) {
  if (FRowHeight == Value) return;
  FRowHeight = Value;
  LayoutChanged();
}

void TSTDBGridVdFilter::SetRowLines(rtl::Integer Value) {
  if (FRowLines == Value) return;
  FRowLines = Value;
  LayoutChanged();
}

// --- Behaviour.

bool TSTDBGridVdFilter::InstantApply() const {
  // The default is passed as a callable, so it reads FLocal when run, not a value stored earlier.
  return FInstantApply.Get([this] { return FLocal; });
}

void TSTDBGridVdFilter::SetInstantApply(bool Value) {
  FInstantApply.Set(Value, [this] { return FLocal; });
}

TEditButtonDrawBackTimeVd TSTDBGridVdFilter::DefaultFilterButtonDrawBackTime() const {
  if (FGrid == nullptr || FGrid->ColumnDefValues() == nullptr) return edbtAlwaysVd;
  return FGrid->ColumnDefValues()->EditButtonDrawBackTime();
}

TEditButtonDrawBackTimeVd TSTDBGridVdFilter::FilterButtonDrawBackTime() const {
  return FFilterButtonDrawBackTime.Get([this] { return DefaultFilterButtonDrawBackTime(); });
}

void TSTDBGridVdFilter::SetFilterButtonDrawBackTime(TEditButtonDrawBackTimeVd Value) {
  if (FFilterButtonDrawBackTime.Set(Value, [this] { return DefaultFilterButtonDrawBackTime(); })) Invalidate();
}

void TSTDBGridVdFilter::SetFilterButtonDrawBackTimeStored(bool Value) {
  if (FFilterButtonDrawBackTime.SetStored(Value, [this] { return DefaultFilterButtonDrawBackTime(); })) Invalidate();
}

void TSTDBGridVdFilter::SetFilterButtonDrawTime(TDBGridFilterButtonDrawTimeVd Value) {
  if (FFilterButtonDrawTime == Value) return;
  FFilterButtonDrawTime = Value;
  Invalidate();
}

void TSTDBGridVdFilter::SetLocation(TSTFilterLocationVd Value) {
  if (FLocation == Value) return;
  FLocation = Value;
  LayoutChanged();
}

void TSTDBGridVdFilter::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // A hidden row has no cell to edit. The editor's text may fail to parse as it goes: the
  // row is gone all the same, and the grid lays its rows out without it before the error
  // goes on.
  if (!Value && FGrid != nullptr) {
    try {
      // FVisible is already false here, so code run by the closing editor finds the row hidden.
      FGrid->StopFilterEdit();
    } catch (const rtl::Exception&) {
      LayoutChanged();
      throw;
    }
  }
  LayoutChanged();
  // An editor can still be open here, for example when the row is being shown, and it is asked to
  // repaint separately from the grid.
  if (FGrid != nullptr && FGrid->InplaceEditor() != nullptr && FGrid->EditorMode())
    FGrid->InplaceEditor()->Invalidate();
}

}  // namespace vd
