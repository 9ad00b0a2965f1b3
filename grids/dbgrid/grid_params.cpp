/*
 * Holds the behaviour of the data grid's settings objects: column defaults and the title,
 * indicator and footer parameters. A setter stores its value and, usually only when something
 * changed, asks the grid to repaint, or to lay itself out again where sizes depend on the value. A
 * getter for a value that was not set falls back to the grid's present colours or options, so
 * nothing has to be pushed here when those change. Fonts are the exception: they are copies,
 * refreshed from the grid while ParentFont holds and released from it by a user's change. The
 * grid's own accessors at the end expose these objects and assign into them.
 */
#include "grids/dbgrid/grid_params.h"

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "platform/rtl/scope.h"

namespace vd {

// --- Column defaults.

void TColumnTitleDefValuesVd::Assign(rtl::TPersistent* Source) {
  // The base copies what all caption defaults share. The image-and-text switch is taken only from
  // a source of this class; with another kind of source it keeps its present value.
  TAxisBarCaptionDefValuesVd::Assign(Source);
  if (auto* src = dynamic_cast<TColumnTitleDefValuesVd*>(Source)) SetShowImageAndText(src->ShowImageAndText());
}

void TColumnTitleDefValuesVd::SetShowImageAndText(bool Value) {
  if (FShowImageAndText == Value) return;
  FShowImageAndText = Value;
  // The new value is already stored at this point, so defaults without a grid still keep it and
  // merely have nothing to redraw.
  if (Grid() != nullptr) Grid()->Invalidate();
}

void TColumnDefValuesVd::Construct() {
  TCustomColumnDefValuesVd::Construct();
  FFooter.reset(rtl::Create<TColumnFooterDefValuesVd>());
}

void TColumnDefValuesVd::Assign(rtl::TPersistent* Source) {
  TCustomColumnDefValuesVd::Assign(Source);
  // The footer defaults are copied into this object's own footer, so the two column defaults never
  // share one. A source that is not of this class leaves the footer as it was.
  if (auto* src = dynamic_cast<TColumnDefValuesVd*>(Source)) FFooter->Assign(src->Footer());
}

// Title() casts the base's title object statically to TColumnTitleDefValuesVd, so this factory
// must return that class or a descendant of it.
TAxisBarCaptionDefValuesVd* TColumnDefValuesVd::CreateTitleDefValues() {
  return rtl::Create<TColumnTitleDefValuesVd>(this);
}

// --- Fonts that follow the grid.

void CopyGridFontQuietlyVd(gfx::TFont* Target, gfx::TFont* GridFont) {
  // The handler is saved before it is cleared and put back on scope exit, even if Assign throws;
  // otherwise the font would stop reporting later changes. Since FontChanged does not run for this
  // copy, neither the ParentFont flag nor the layout is touched, and a caller that needs the grid
  // redrawn must ask for it.
  const rtl::TNotifyEvent onChange = Target->OnChange();
  Target->SetOnChange(nullptr);
  rtl::ScopeExit restore([&] { Target->SetOnChange(onChange); });
  Target->Assign(GridFont);
}

namespace {

// Whether a change of a parameter font is the user's: not while the form loads, and not while
// the grid itself updates that font.
bool UserChangedFont(TCustomDBGridVd* Grid, bool GridUpdating) {
  // While the form loads, streamed font properties also raise the change event. Counting them as
  // the user's would clear ParentFont whatever the stream says about it. Grid must not be null
  // here; both callers test it first.
  return !Grid->ComponentState().Contains(rtl::csLoading) && !GridUpdating;
}

// Stores Value and tells whether it differed, so a setter can skip the redraw for an unchanged
// value. For example, a field of 10 given 10 yields false and given 12 becomes 12 and yields true.
// T is deduced from both arguments, so their types must match exactly.
template <class T>
bool Keep(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

// --- Title parameters.

void TDBGridTitleParamsVd::Construct() {
  rtl::TPersistent::Construct();
  // The font must exist before the copy, and the handler goes on last, so filling in the grid's
  // font during construction does not reach FontChanged.
  FFont.reset(rtl::Create<gfx::TFont>());
  if (FGrid != nullptr) CopyGridFontQuietlyVd(FFont.get(), FGrid->Font());
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TDBGridTitleParamsVd::FontChanged));
}

void TDBGridTitleParamsVd::Assign(rtl::TPersistent* Source) {
  // Only settings are copied: the target stays with its own grid. A null source or one of another
  // class goes to the base class before anything here has changed.
  auto* src = dynamic_cast<TDBGridTitleParamsVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetBorderInFillStyle(src->BorderInFillStyle());
  // A value is copied only if the source has one of its own. Otherwise the target is set back to
  // unstored and reads the default of its own grid, which may differ from what the source shows.
  // The other stored values below follow the same pattern.
  if (src->ColorStored())
    SetColor(src->Color());
  else
    SetColorStored(false);
  SetFillStyle(src->FillStyle());
  // The raw field is passed, not HorzLineColor(). The getter would turn clDefault into the source
  // grid's current dark line colour and fix that colour in the target, which would then no longer
  // follow its own grid.
  SetHorzLineColor(src->FHorzLineColor);
  if (src->HorzLinesStored())
    SetHorzLines(src->HorzLines());
  else
    SetHorzLinesStored(false);
  SetImages(src->Images());
  SetMultiTitle(src->MultiTitle());
  SetPopupMenu(src->PopupMenu());
  SetRowHeight(src->RowHeight());
  SetRowLines(src->RowLines());
  if (src->SecondColorStored())
    SetSecondColor(src->SecondColor());
  else
    SetSecondColorStored(false);
  if (src->SortMarkerStyleStored())
    SetSortMarkerStyle(src->SortMarkerStyle());
  else
    SetSortMarkerStyleStored(false);
  SetVertLineColor(src->FVertLineColor);
  if (src->VertLinesStored())
    SetVertLines(src->VertLines());
  else
    SetVertLinesStored(false);
  SetVTitleMargin(src->VTitleMargin());
  // A source that follows its grid passes on the following, not its font: the target then takes
  // the font of its own grid.
  if (src->ParentFont()) {
    SetParentFont(true);
  } else {
    // A changed font normally clears ParentFont through FontChanged, but not while the form loads
    // or the grid updates the font itself. The explicit call after it covers those cases and does
    // nothing if the flag is already off.
    SetFont(src->Font());
    SetParentFont(false);
  }
}

void TDBGridTitleParamsVd::Repaint() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

void TDBGridTitleParamsVd::Relayout() {
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

void TDBGridTitleParamsVd::LinesChanged() {
  if (FMultiTitle)
    Relayout();
  else
    Repaint();
}

// The defaults read from the grid dereference FGrid without a test, unlike Repaint and Relayout,
// so reading an unset value needs a grid.
gfx::TColor TDBGridTitleParamsVd::DefaultColor() const { return FGrid->FixedColor(); }

gfx::TColor TDBGridTitleParamsVd::DefaultSecondColor() { return FGrid->Color(); }

gfx::TColor TDBGridTitleParamsVd::DefaultHorzLineColor() { return FGrid->GridLineColors()->DarkColor(); }

gfx::TColor TDBGridTitleParamsVd::DefaultVertLineColor() { return FGrid->GridLineColors()->DarkColor(); }

// clDefault stands for "not set". With clDefault in the field the result is the grid's dark line
// colour at this moment; with clRed it is clRed. Setting clDefault again therefore returns to
// following. The default comes from a virtual method, so a descendant can replace it alone.
gfx::TColor TDBGridTitleParamsVd::GetHorzLineColor() {
  return FHorzLineColor != gfx::clDefault ? FHorzLineColor : DefaultHorzLineColor();
}

gfx::TColor TDBGridTitleParamsVd::GetVertLineColor() {
  return FVertLineColor != gfx::clDefault ? FVertLineColor : DefaultVertLineColor();
}

void TDBGridTitleParamsVd::SetBorderInFillStyle(bool Value) {
  if (Keep(FBorderInFillStyle, Value)) Relayout();
}

gfx::TColor TDBGridTitleParamsVd::Color() const {
  return FColor.Get([this] { return DefaultColor(); });
}

void TDBGridTitleParamsVd::SetColor(gfx::TColor Value) {
  if (FColor.Set(Value, [this] { return DefaultColor(); })) Repaint();
}

void TDBGridTitleParamsVd::SetColorStored(bool Value) {
  if (FColor.SetStored(Value, [this] { return DefaultColor(); })) Repaint();
}

void TDBGridTitleParamsVd::SetFillStyle(TGridCellFillStyleVd Value) {
  if (Keep(FFillStyle, Value)) Repaint();
}

void TDBGridTitleParamsVd::SetHorzLineColor(gfx::TColor Value) {
  if (Keep(FHorzLineColor, Value)) Repaint();
}

bool TDBGridTitleParamsVd::HorzLines() const {
  // Without a value of its own the switch mirrors the grid's option: with dgRowLines in Options it
  // reads true, and it turns false as soon as the option is removed.
  return FHorzLines.Get([this] { return FGrid->Options().Contains(dgRowLines); });
}

void TDBGridTitleParamsVd::SetHorzLines(bool Value) {
  if (FHorzLines.Set(Value, [] { return false; })) LinesChanged();
}

void TDBGridTitleParamsVd::SetHorzLinesStored(bool Value) {
  if (FHorzLines.SetStored(Value, [this] { return FGrid->Options().Contains(dgRowLines); })) LinesChanged();
}

// The grid's change link moves from the old list to the new one, so the grid repaints when
// the list's images change, whoever set the list.
void TDBGridTitleParamsVd::SetImages(gfx::TCustomImageList* Value) {
  gfx::TChangeLink* link = FGrid != nullptr ? FGrid->TitleImageChangeLink() : nullptr;
  // Giving the same list again skips this step, so the link is neither dropped nor registered a
  // second time.
  if (link != nullptr && FImages != Value) {
    if (FImages != nullptr) FImages->UnRegisterChanges(link);
    if (Value != nullptr) Value->RegisterChanges(link);
  }
  FImages = Value;
  // The list may go before the grid: the grid then takes it out of here.
  if (FImages != nullptr && FGrid != nullptr) FImages->FreeNotification(FGrid);
  // Unlike the setters that go through Keep, this one does not compare first: assigning the same
  // list again still lays the grid out.
  Relayout();
}

void TDBGridTitleParamsVd::SetMultiTitle(bool Value) {
  if (Keep(FMultiTitle, Value)) Relayout();
}

void TDBGridTitleParamsVd::SetParentFont(bool Value) {
  if (!Keep(FParentFont, Value)) return;
  // Switching on copies the grid's font at once; switching off copies nothing, so the last font
  // stays as a starting point. The copy is silent and FontChanged does not run, hence the explicit
  // repaint.
  RefreshDefaultFont();
  Repaint();
}

void TDBGridTitleParamsVd::SetPopupMenu(ui::TPopupMenu* Value) {
  if (!Keep(FPopupMenu, Value)) return;
  // With the notification the grid hears of the menu's destruction and can drop the pointer, which
  // this object does not own.
  if (FPopupMenu != nullptr && FGrid != nullptr) FPopupMenu->FreeNotification(FGrid);
}

// The group panel's boxes are as high as the titles allow.
void TDBGridTitleParamsVd::SetRowHeight(rtl::Integer Value) {
  // Keep stands first in the condition so that the height is stored even when there is no grid to
  // lay out.
  if (Keep(FRowHeight, Value) && FGrid != nullptr) FGrid->RelayoutGroupPanel();
}

void TDBGridTitleParamsVd::SetRowLines(rtl::Integer Value) {
  if (Keep(FRowLines, Value) && FGrid != nullptr) FGrid->RelayoutGroupPanel();
}

gfx::TColor TDBGridTitleParamsVd::SecondColor() {
  return FSecondColor.Get([this] { return DefaultSecondColor(); });
}

void TDBGridTitleParamsVd::SetSecondColor(gfx::TColor Value) {
  if (FSecondColor.Set(Value, [this] { return DefaultSecondColor(); })) Repaint();
}

void TDBGridTitleParamsVd::SetSecondColorStored(bool Value) {
  if (FSecondColor.SetStored(Value, [this] { return DefaultSecondColor(); })) Repaint();
}

TSortMarkerStyleVd TDBGridTitleParamsVd::SortMarkerStyle() const {
  return FSortMarkerStyle.Get([this] { return DefaultSortMarkerStyle(); });
}

void TDBGridTitleParamsVd::SetSortMarkerStyle(TSortMarkerStyleVd Value) {
  if (FSortMarkerStyle.Set(Value, [this] { return DefaultSortMarkerStyle(); })) Repaint();
}

void TDBGridTitleParamsVd::SetSortMarkerStyleStored(bool Value) {
  if (FSortMarkerStyle.SetStored(Value, [this] { return DefaultSortMarkerStyle(); })) Repaint();
}

void TDBGridTitleParamsVd::SetVertLineColor(gfx::TColor Value) {
  if (Keep(FVertLineColor, Value)) Repaint();
}

bool TDBGridTitleParamsVd::VertLines() const {
  return FVertLines.Get([this] { return FGrid->Options().Contains(dgColLines); });
}

void TDBGridTitleParamsVd::SetVertLines(bool Value) {
  if (FVertLines.Set(Value, [] { return false; })) LinesChanged();
}

void TDBGridTitleParamsVd::SetVertLinesStored(bool Value) {
  if (FVertLines.SetStored(Value, [this] { return FGrid->Options().Contains(dgColLines); })) LinesChanged();
}

void TDBGridTitleParamsVd::SetVTitleMargin(rtl::Integer Value) {
  if (Keep(FVTitleMargin, Value)) Relayout();
}

void TDBGridTitleParamsVd::RefreshDefaultFont() {
  // Once ParentFont is off this does nothing, so a change of the grid's font cannot overwrite a
  // font the user chose.
  if (FParentFont && FGrid != nullptr) CopyGridFontQuietlyVd(FFont.get(), FGrid->Font());
}

void TDBGridTitleParamsVd::FontChanged(rtl::TObject*) {
  if (FGrid == nullptr) return;
  // Example: the user enlarges the title font, the flag goes off, IsFontStored turns true and
  // later changes of the grid's font pass by. With FSelfChangingFont set, the flag stays on but
  // the layout below is still renewed.
  if (UserChangedFont(FGrid, FSelfChangingFont)) FParentFont = false;
  // Without a title row the font has no effect on the layout, so the work is skipped.
  if (FGrid->Options().Contains(dgTitles)) Relayout();
}

// --- Indicator parameters.

void TDBGridIndicatorParamsVd::Assign(rtl::TPersistent* Source) {
  // Works as the title's Assign does: stored values are copied, unstored ones are reset to follow
  // this object's grid, and line colours go over raw so that clDefault survives.
  auto* src = dynamic_cast<TDBGridIndicatorParamsVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  if (src->ColorStored())
    SetColor(src->Color());
  else
    SetColorStored(false);
  SetFillStyle(src->FillStyle());
  SetHorzLineColor(src->FHorzLineColor);
  if (src->HorzLinesStored())
    SetHorzLines(src->HorzLines());
  else
    SetHorzLinesStored(false);
  SetRecNoShowStep(src->RecNoShowStep());
  SetVertLineColor(src->FVertLineColor);
  if (src->VertLinesStored())
    SetVertLines(src->VertLines());
  else
    SetVertLinesStored(false);
}

void TDBGridIndicatorParamsVd::Repaint() {
  // Changes to the indicator parameters need no new layout, only this redraw; without a grid the
  // values are just kept.
  if (FGrid != nullptr) FGrid->Invalidate();
}

gfx::TColor TDBGridIndicatorParamsVd::DefaultHorzLineColor() { return FGrid->GridLineColors()->DarkColor(); }

gfx::TColor TDBGridIndicatorParamsVd::DefaultVertLineColor() { return FGrid->GridLineColors()->DarkColor(); }

gfx::TColor TDBGridIndicatorParamsVd::GetHorzLineColor() {
  return FHorzLineColor != gfx::clDefault ? FHorzLineColor : DefaultHorzLineColor();
}

gfx::TColor TDBGridIndicatorParamsVd::GetVertLineColor() {
  return FVertLineColor != gfx::clDefault ? FVertLineColor : DefaultVertLineColor();
}

gfx::TColor TDBGridIndicatorParamsVd::Color() const {
  return FColor.Get([this] { return FGrid->FixedColor(); });
}

void TDBGridIndicatorParamsVd::SetColor(gfx::TColor Value) {
  if (FColor.Set(Value, [this] { return FGrid->FixedColor(); })) Repaint();
}

void TDBGridIndicatorParamsVd::SetColorStored(bool Value) {
  if (FColor.SetStored(Value, [this] { return FGrid->FixedColor(); })) Repaint();
}

void TDBGridIndicatorParamsVd::SetFillStyle(TGridCellFillStyleVd Value) {
  if (Keep(FFillStyle, Value)) Repaint();
}

void TDBGridIndicatorParamsVd::SetHorzLineColor(gfx::TColor Value) {
  if (Keep(FHorzLineColor, Value)) Repaint();
}

bool TDBGridIndicatorParamsVd::HorzLines() const {
  return FHorzLines.Get([this] { return FGrid->Options().Contains(dgRowLines); });
}

void TDBGridIndicatorParamsVd::SetHorzLines(bool Value) {
  if (FHorzLines.Set(Value, [] { return false; })) Repaint();
}

void TDBGridIndicatorParamsVd::SetHorzLinesStored(bool Value) {
  if (FHorzLines.SetStored(Value, [this] { return FGrid->Options().Contains(dgRowLines); })) Repaint();
}

void TDBGridIndicatorParamsVd::SetRecNoShowStep(rtl::Integer Value) {
  if (Keep(FRecNoShowStep, Value)) Repaint();
}

void TDBGridIndicatorParamsVd::SetVertLineColor(gfx::TColor Value) {
  if (Keep(FVertLineColor, Value)) Repaint();
}

bool TDBGridIndicatorParamsVd::VertLines() const {
  return FVertLines.Get([this] { return FGrid->Options().Contains(dgColLines); });
}

void TDBGridIndicatorParamsVd::SetVertLines(bool Value) {
  if (FVertLines.Set(Value, [] { return false; })) Repaint();
}

void TDBGridIndicatorParamsVd::SetVertLinesStored(bool Value) {
  if (FVertLines.SetStored(Value, [this] { return FGrid->Options().Contains(dgColLines); })) Repaint();
}

// --- Footer parameters.

void TDBGridFooterParamsVd::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
  if (FGrid != nullptr) CopyGridFontQuietlyVd(FFont.get(), FGrid->Font());
  // Attached after the initial copy, as for the title font, so construction does not ask the grid
  // for a layout.
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TDBGridFooterParamsVd::FontChanged));
}

void TDBGridFooterParamsVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TDBGridFooterParamsVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // The raw field keeps clDefault as it is; Color() would hand over the source grid's resolved
  // colour instead.
  SetColor(src->FColor);
  SetFillStyle(src->FillStyle());
  SetHorzLineColor(src->FHorzLineColor);
  if (src->HorzLinesStored())
    SetHorzLines(src->HorzLines());
  else
    SetHorzLinesStored(false);
  // The configured height and line count are copied, but not the calculated row heights, which are
  // the grid's own measurements.
  SetRowHeight(src->RowHeight());
  SetRowLines(src->RowLines());
  SetVertLineColor(src->FVertLineColor);
  if (src->VertLinesStored())
    SetVertLines(src->VertLines());
  else
    SetVertLinesStored(false);
  if (src->ParentFont()) {
    SetParentFont(true);
  } else {
    SetFont(src->Font());
    SetParentFont(false);
  }
}

void TDBGridFooterParamsVd::Repaint() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

void TDBGridFooterParamsVd::Relayout() {
  if (FGrid != nullptr) FGrid->LayoutChanged();
}

gfx::TColor TDBGridFooterParamsVd::DefaultHorzLineColor() { return FGrid->GridLineColors()->DarkColor(); }

gfx::TColor TDBGridFooterParamsVd::DefaultVertLineColor() { return FGrid->GridLineColors()->DarkColor(); }

// The footer marks an unset colour with clDefault instead of a stored flag, and falls back to the
// grid's Color, where the title and indicator fall back to its FixedColor.
gfx::TColor TDBGridFooterParamsVd::GetColor() { return FColor != gfx::clDefault ? FColor : FGrid->Color(); }

gfx::TColor TDBGridFooterParamsVd::GetHorzLineColor() {
  return FHorzLineColor != gfx::clDefault ? FHorzLineColor : DefaultHorzLineColor();
}

gfx::TColor TDBGridFooterParamsVd::GetVertLineColor() {
  return FVertLineColor != gfx::clDefault ? FVertLineColor : DefaultVertLineColor();
}

void TDBGridFooterParamsVd::SetColor(gfx::TColor Value) {
  if (Keep(FColor, Value)) Repaint();
}

void TDBGridFooterParamsVd::SetFillStyle(TGridCellFillStyleVd Value) {
  if (Keep(FFillStyle, Value)) Repaint();
}

void TDBGridFooterParamsVd::SetHorzLineColor(gfx::TColor Value) {
  if (Keep(FHorzLineColor, Value)) Repaint();
}

bool TDBGridFooterParamsVd::HorzLines() const {
  return FHorzLines.Get([this] { return FGrid->Options().Contains(dgRowLines); });
}

void TDBGridFooterParamsVd::SetHorzLines(bool Value) {
  if (FHorzLines.Set(Value, [] { return false; })) Repaint();
}

void TDBGridFooterParamsVd::SetHorzLinesStored(bool Value) {
  if (FHorzLines.SetStored(Value, [this] { return FGrid->Options().Contains(dgRowLines); })) Repaint();
}

void TDBGridFooterParamsVd::SetParentFont(bool Value) {
  if (!Keep(FParentFont, Value)) return;
  RefreshDefaultFont();
  Repaint();
}

void TDBGridFooterParamsVd::SetRowHeight(rtl::Integer Value) {
  // The footer's height and line count go into a full layout, whereas the title's setters for the
  // same values only lay out the group panel.
  if (Keep(FRowHeight, Value)) Relayout();
}

void TDBGridFooterParamsVd::SetRowLines(rtl::Integer Value) {
  if (Keep(FRowLines, Value)) Relayout();
}

void TDBGridFooterParamsVd::SetVertLineColor(gfx::TColor Value) {
  if (Keep(FVertLineColor, Value)) Repaint();
}

bool TDBGridFooterParamsVd::VertLines() const {
  return FVertLines.Get([this] { return FGrid->Options().Contains(dgColLines); });
}

void TDBGridFooterParamsVd::SetVertLines(bool Value) {
  if (FVertLines.Set(Value, [] { return false; })) Repaint();
}

void TDBGridFooterParamsVd::SetVertLinesStored(bool Value) {
  if (FVertLines.SetStored(Value, [this] { return FGrid->Options().Contains(dgColLines); })) Repaint();
}

void TDBGridFooterParamsVd::RefreshDefaultFont() {
  if (FParentFont && FGrid != nullptr) CopyGridFontQuietlyVd(FFont.get(), FGrid->Font());
}

void TDBGridFooterParamsVd::FontChanged(rtl::TObject*) {
  if (FGrid == nullptr) return;
  if (UserChangedFont(FGrid, FSelfChangingFont)) FParentFont = false;
  // Runs for the grid's own updates too, and without the title's test of an option. Only the
  // silent copy in RefreshDefaultFont bypasses it.
  Relayout();
}

// --- The grid's side.

rtl::TAlignment TCustomDBGridVd::GetDefaultTitleAlignment() {
  // Titles are centred only in multi-title mode. The null test covers calls made before the title
  // parameters exist, which then get left alignment.
  return TitleParams() != nullptr && TitleParams()->MultiTitle() ? rtl::taCenter : rtl::taLeftJustify;
}

// The axis grid asks while it is made, before the title parameters are.
gfx::TColor TCustomDBGridVd::GetDefaultTitleColor() {
  return TitleParams() != nullptr ? TitleParams()->Color() : FixedColor();
}

rtl::String TCustomDBGridVd::GetBarsPropertyName() { return u"Columns"; }

TDBGridIndicatorParamsVd* TCustomDBGridVd::IndicatorParams() const {
  return FParams->IndicatorParams.get();
}

void TCustomDBGridVd::SetIndicatorParams(TDBGridIndicatorParamsVd* Value) {
  // Copies the values into the grid's existing object, so the caller keeps its own and pointers
  // obtained from IndicatorParams() stay valid.
  FParams->IndicatorParams->Assign(Value);
}

TDBGridFooterParamsVd* TCustomDBGridVd::FooterParams() const {
  return FParams->FooterParams.get();
}

void TCustomDBGridVd::SetFooterParams(TDBGridFooterParamsVd* Value) {
  // Also a copy by value: the footer object stays in place, and its setters trigger whatever
  // repaint or layout the changes need.
  FParams->FooterParams->Assign(Value);
}

}  // namespace vd
