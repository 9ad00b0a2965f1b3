#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"

#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

TDBGridLineParamsVd::TDBGridLineParamsVd(TCustomDBGridVd* AGrid) : TDBAxisGridLineParamsVd(AGrid) {}

TCustomDBGridVd* TDBGridLineParamsVd::DBGrid() const { return static_cast<TCustomDBGridVd*>(Grid()); }

bool TDBGridLineParamsVd::DefaultDataHorzLines() { return DBGrid()->Options().Contains(dgRowLines); }

bool TDBGridLineParamsVd::DefaultDataVertLines() { return DBGrid()->Options().Contains(dgColLines); }

TDBGridLinesColorSchemeVd TDBGridLineParamsVd::GetActualColorScheme() {
  if (ColorScheme() != glcsDefaultVd) return ColorScheme();
  // The base grid asks for line colours while it is being made, before the title
  // parameters exist: the titles cannot be themed yet then.
  TDBGridTitleParamsVd* title = DBGrid()->TitleParams();
  if (title != nullptr && title->GetActualFillStyle() == cfstThemedVd) return glcsThemedVd;
  if (StyleServicesEnabledVd() || DBGrid()->Flat()) return glcsFlatVd;
  return glcsClassicVd;
}

gfx::TColor TDBGridLineParamsVd::GetVertAreaContraVertColor() {
  if (VertAreaContraVertColorSet() != gfx::clDefault) return VertAreaContraVertColorSet();
  TDBGridFooterParamsVd* footer = DBGrid()->FooterParams();
  if (!DBGrid()->OptionsVd().Contains(dghFooter3D) && footer != nullptr && footer->GetColor() == gfx::clWindow)
    return GetBrightColor();
  return GetDarkColor();
}

void TDBGridLineParamsVd::SetGridBoundaries(bool Value) {
  if (GridBoundaries() == Value) return;
  TDBAxisGridLineParamsVd::SetGridBoundaries(Value);
  // The boundary lines are base grid options, which the grid derives from its own.
  DBGrid()->ApplyOptions(DBGrid()->Options());
}

void TDBGridLineParamsVd::SetHorzEmptySpaceStyle(TDBGridHorzEmptySpaceStyleVd Value) {
  if (FHorzEmptySpaceStyle == Value) return;
  FHorzEmptySpaceStyle = Value;
  DBGrid()->Invalidate();
}

// The grid's dghExtendVertLines and this style say the same thing twice: whether the column
// lines run on below the last row. The option's writer comes back here with the value already
// stored, so the two never chase each other.
void TDBGridLineParamsVd::SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value) {
  const TDrawEmptySpaceStyle old = VertEmptySpaceStyle();
  if (old == Value) return;
  TDBAxisGridLineParamsVd::SetVertEmptySpaceStyle(Value);
  TCustomDBGridVd* grid = DBGrid();
  TDBGridVdOptions options = grid->OptionsVd();
  if (old == dessNonVd)
    options.Include(dghExtendVertLines);
  else if (Value == dessNonVd)
    options.Exclude(dghExtendVertLines);
  grid->SetOptionsVd(options);
  TGridOptionsVd baseOptions = grid->TCustomGridVd::Options();
  if (grid->OptionsVd().Contains(dghExtendVertLines))
    baseOptions.Include(goExtendVertLinesVd);
  else
    baseOptions.Exclude(goExtendVertLinesVd);
  grid->TCustomGridVd::SetOptions(baseOptions);
  grid->Invalidate();
}

TGridLineColorsVd* TCustomDBGridVd::CreateGridLineColors() { return rtl::Create<TDBGridLineParamsVd>(this); }

TDBGridLineParamsVd* TCustomDBGridVd::GridLineParams() const {
  return static_cast<TDBGridLineParamsVd*>(GridLineColors());
}

void TCustomDBGridVd::SetGridLineParams(TDBGridLineParamsVd* Value) {
  SetGridLineColors(Value);
}

}  // namespace vd
