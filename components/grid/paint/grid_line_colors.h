/*
 * Holds one stored colour for each kind of grid line and answers with it or with a derived one. An
 * unset area colour falls back to the bright or the dark base colour, and an unset base colour is
 * worked out from the active style and the grid. Setters write through Store, which repaints the
 * grid when the value really changes. Getters are virtual, so a descendant that overrides a base
 * colour also moves the area colours derived from it.
 */
#pragma once
// The colours of the grid's lines. Every colour left at clDefault is derived: from the two
// base colours, bright and dark, which follow the active style and the grid's colour.

#include "components/grid/grid_types.h"
#include "platform/gfx/color.h"
#include "platform/rtl/persistent.h"

namespace vd {

class TCustomGridVd;

// Stored and effective colours are kept apart: the getters resolve clDefault, while the methods
// ending in Set tell what was actually stored.
class TGridLineColorsVd : public rtl::TPersistent {
  RTL_CLASS(TGridLineColorsVd, rtl::TPersistent)
 public:
  explicit TGridLineColorsVd(TCustomGridVd* AGrid) : FGrid(AGrid) {}

  // Also accepts trailing cells, whose indices start at ColCount and RowCount.
  virtual gfx::TColor GetCellLineColor(rtl::Integer ACol, rtl::Integer ARow);
  virtual gfx::TColor GetDataHorzColor() { return Or(FDataHorzColor, GetBrightColor()); }
  virtual gfx::TColor GetDataVertColor() { return Or(FDataVertColor, GetBrightColor()); }
  virtual gfx::TColor GetRowFrozenBoundaryColor(rtl::Integer ARow);
  // The pattern of the fallbacks: borders between areas default to the dark colour, and lines
  // inside the frozen, data and trailing areas to the bright one.
  virtual gfx::TColor GetHorzAreaFrozenBorderColor() { return Or(FHorzAreaFrozenBorderColor, GetDarkColor()); }
  virtual gfx::TColor GetHorzAreaFrozenHorzColor() { return Or(FHorzAreaFrozenHorzColor, GetBrightColor()); }
  virtual gfx::TColor GetHorzAreaFrozenVertColor() { return Or(FHorzAreaFrozenVertColor, GetBrightColor()); }
  virtual gfx::TColor GetColContraBoundaryColor(rtl::Integer ACol);
  virtual gfx::TColor GetColFrozenBoundaryColor(rtl::Integer ACol);
  virtual gfx::TColor GetRowContraBoundaryColor(rtl::Integer ARow);
  virtual gfx::TColor GetVertAreaFrozenBorderColor() { return Or(FVertAreaFrozenBorderColor, GetDarkColor()); }
  virtual gfx::TColor GetVertAreaFrozenHorzColor() { return Or(FVertAreaFrozenHorzColor, GetBrightColor()); }
  virtual gfx::TColor GetVertAreaFrozenVertColor() { return Or(FVertAreaFrozenVertColor, GetBrightColor()); }
  // The two base getters end the fallback chain. An override must not call an area getter that
  // falls back to it, or the calls would recurse without end.
  virtual gfx::TColor GetDarkColor();
  virtual gfx::TColor GetBrightColor();
  // Lines inside the fixed area default to dark, unlike the inner lines of the other areas.
  virtual gfx::TColor GetFixedVertColor() { return Or(FFixedVertColor, GetDarkColor()); }
  virtual gfx::TColor GetFixedHorzColor() { return Or(FFixedHorzColor, GetDarkColor()); }
  virtual gfx::TColor GetVertAreaContraVertColor() { return Or(FVertAreaContraVertColor, GetBrightColor()); }
  virtual gfx::TColor GetVertAreaContraHorzColor() { return Or(FVertAreaContraHorzColor, GetBrightColor()); }
  virtual gfx::TColor GetHorzAreaContraVertColor() { return Or(FHorzAreaContraVertColor, GetBrightColor()); }
  virtual gfx::TColor GetHorzAreaContraHorzColor() { return Or(FHorzAreaContraHorzColor, GetBrightColor()); }
  virtual gfx::TColor GetVertAreaContraBorderColor() { return Or(FVertAreaContraBorderColor, GetDarkColor()); }
  virtual gfx::TColor GetHorzAreaContraBorderColor() { return Or(FHorzAreaContraBorderColor, GetDarkColor()); }

  TCustomGridVd* Grid() const { return FGrid; }
  // Returns the effective colour, not the stored one. Writing this answer back through
  // SetBrightColor would therefore freeze a derived colour, which then no longer follows the
  // style.
  gfx::TColor BrightColor() { return GetBrightColor(); }
  // Passing clDefault here returns the colour to being derived. The same holds for the other
  // setters.
  void SetBrightColor(gfx::TColor Value) { Store(FBrightColor, Value); }
  gfx::TColor DarkColor() { return GetDarkColor(); }
  void SetDarkColor(gfx::TColor Value) { Store(FDarkColor, Value); }
  // Whether a base colour was set rather than left to be derived, for descendants that
  // derive it their own way.
  bool BrightColorSet() const { return FBrightColor != gfx::clDefault; }
  bool DarkColorSet() const { return FDarkColor != gfx::clDefault; }
  // The footer area's vertical line colour as set, clDefault while it is derived.
  gfx::TColor VertAreaContraVertColorSet() const { return FVertAreaContraVertColor; }
  // The data line colours as set, clDefault while they are derived.
  gfx::TColor DataHorzColorSet() const { return FDataHorzColor; }
  gfx::TColor DataVertColorSet() const { return FDataVertColor; }
  void SetDataHorzColor(gfx::TColor Value) { Store(FDataHorzColor, Value); }
  void SetDataVertColor(gfx::TColor Value) { Store(FDataVertColor, Value); }
  void SetFixedHorzColor(gfx::TColor Value) { Store(FFixedHorzColor, Value); }
  void SetFixedVertColor(gfx::TColor Value) { Store(FFixedVertColor, Value); }
  void SetHorzAreaContraBorderColor(gfx::TColor Value) { Store(FHorzAreaContraBorderColor, Value); }
  void SetHorzAreaContraHorzColor(gfx::TColor Value) { Store(FHorzAreaContraHorzColor, Value); }
  void SetHorzAreaContraVertColor(gfx::TColor Value) { Store(FHorzAreaContraVertColor, Value); }
  void SetHorzAreaFrozenBorderColor(gfx::TColor Value) { Store(FHorzAreaFrozenBorderColor, Value); }
  void SetHorzAreaFrozenHorzColor(gfx::TColor Value) { Store(FHorzAreaFrozenHorzColor, Value); }
  void SetHorzAreaFrozenVertColor(gfx::TColor Value) { Store(FHorzAreaFrozenVertColor, Value); }
  void SetVertAreaContraBorderColor(gfx::TColor Value) { Store(FVertAreaContraBorderColor, Value); }
  void SetVertAreaContraHorzColor(gfx::TColor Value) { Store(FVertAreaContraHorzColor, Value); }
  void SetVertAreaContraVertColor(gfx::TColor Value) { Store(FVertAreaContraVertColor, Value); }
  void SetVertAreaFrozenBorderColor(gfx::TColor Value) { Store(FVertAreaFrozenBorderColor, Value); }
  void SetVertAreaFrozenHorzColor(gfx::TColor Value) { Store(FVertAreaFrozenHorzColor, Value); }
  void SetVertAreaFrozenVertColor(gfx::TColor Value) { Store(FVertAreaFrozenVertColor, Value); }

 private:
  // Derived is an argument, so it is evaluated even when Stored wins. The base getters passed in
  // must therefore have no side effects and stay cheap.
  static gfx::TColor Or(gfx::TColor Stored, gfx::TColor Derived) { return Stored != gfx::clDefault ? Stored : Derived; }
  // Compares before writing, so assigning the same colour again causes no repaint.
  void Store(gfx::TColor& Field, gfx::TColor Value);
  // The themed grid element whose border gives both base colours under a custom style.
  gfx::TColor ThemedBorderColor();

  // In all the colour fields clDefault means not set, so it cannot be stored as a colour in its
  // own right.
  gfx::TColor FBrightColor = gfx::clDefault;
  gfx::TColor FDarkColor = gfx::clDefault;
  gfx::TColor FDataHorzColor = gfx::clDefault;
  gfx::TColor FDataVertColor = gfx::clDefault;
  gfx::TColor FFixedHorzColor = gfx::clDefault;
  gfx::TColor FFixedVertColor = gfx::clDefault;
  // A plain back pointer, not owned. Store and the base getters use it without a null test, so the
  // grid must outlive this object.
  TCustomGridVd* FGrid;
  gfx::TColor FHorzAreaContraBorderColor = gfx::clDefault;
  gfx::TColor FHorzAreaContraHorzColor = gfx::clDefault;
  gfx::TColor FHorzAreaContraVertColor = gfx::clDefault;
  gfx::TColor FHorzAreaFrozenBorderColor = gfx::clDefault;
  gfx::TColor FHorzAreaFrozenHorzColor = gfx::clDefault;
  gfx::TColor FHorzAreaFrozenVertColor = gfx::clDefault;
  gfx::TColor FVertAreaContraBorderColor = gfx::clDefault;
  gfx::TColor FVertAreaContraHorzColor = gfx::clDefault;
  gfx::TColor FVertAreaContraVertColor = gfx::clDefault;
  gfx::TColor FVertAreaFrozenBorderColor = gfx::clDefault;
  gfx::TColor FVertAreaFrozenHorzColor = gfx::clDefault;
  gfx::TColor FVertAreaFrozenVertColor = gfx::clDefault;
};

}  // namespace vd
