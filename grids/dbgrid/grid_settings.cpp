/*
 * Most painting setters here compare, store and then invalidate through the grid pointer, so an
 * equal value costs no repaint. Assign copies the properties from a source of its own type and
 * leaves other sources to the base class. The grid holds the tree view, indicator title and popup
 * menu objects in FSettings, and its Set methods copy into them without replacing them, so a
 * pointer from a getter stays good after a set. The background object cuts its picture area by the
 * grid's axes each time BoundRect is asked.
 */
#include "grids/dbgrid/grid_settings.h"

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_style.h"

namespace vd {

// --- Tree view.

void TGridTreeViewParamsVd::Assign(rtl::TPersistent* Source) {
  // A null Source fails the cast as well, so it too goes to the base class.
  auto* src = dynamic_cast<TGridTreeViewParamsVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // The setters are used so that this object's own grid repaints on a change; FGrid is not copied.
  SetGlyphStyle(src->GlyphStyle());
  SetShowTreeLines(src->ShowTreeLines());
}

void TGridTreeViewParamsVd::SetGlyphStyle(TTreeViewGlyphStyleVd Value) {
  if (FGlyphStyle == Value) return;
  FGlyphStyle = Value;
  FGrid->Invalidate();
}

void TGridTreeViewParamsVd::SetShowTreeLines(bool Value) {
  if (FShowTreeLines == Value) return;
  FShowTreeLines = Value;
  FGrid->Invalidate();
}

TTreeViewGlyphStyleVd TGridTreeViewParamsVd::GetActualGlyphStyle() const {
  if (FGlyphStyle != tvgsDefaultVd) return FGlyphStyle;
  // The answer is worked out on each call, so a changed grid style counts at once. A grid without
  // a style gets the classic glyphs.
  return FGrid->Style() != nullptr ? FGrid->Style()->GetActualTreeGlyphStyle() : tvgsClassicVd;
}

// --- Background.

TDBGridBackgroundDataVd::TDBGridBackgroundDataVd(TCustomDBGridVd* AGrid) : TGridBackgroundDataVd(AGrid) {}

// Field is a reference to one of the three flags, which lets their setters share the test and the
// repaint.
void TDBGridBackgroundDataVd::Exclusion(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  Grid()->Invalidate();
}

void TDBGridBackgroundDataVd::SetExcludeTitle(bool Value) { Exclusion(FExcludeTitle, Value); }
void TDBGridBackgroundDataVd::SetExcludeIndicator(bool Value) { Exclusion(FExcludeIndicator, Value); }
void TDBGridBackgroundDataVd::SetExcludeFooter(bool Value) { Exclusion(FExcludeFooter, Value); }

gfx::TRect TDBGridBackgroundDataVd::BoundRect() {
  gfx::TRect r = TGridBackgroundDataVd::BoundRect();
  TGridAxisDataVd* h = Grid()->HorzAxis();
  TGridAxisDataVd* v = Grid()->VertAxis();
  // The footer cut replaces the edge with an absolute position, while the other two move the base
  // edge by a length.
  if (FExcludeFooter) r.Bottom = v->ContraStart();
  // Frozen columns keep the picture: a fixed boundary of 120 with 100 frozen moves the left edge
  // by 20 only.
  if (FExcludeIndicator) r.Left += h->FixedBoundary() - h->FrozenLen();
  if (FExcludeTitle) r.Top += v->FixedBoundary();
  return r;
}

// --- Highlight requests.

void TGridHighlightTextParamsVd::Construct() {
  rtl::TObject::Construct();
  FColumnsList.reset(rtl::Create<TColumnsVdList>());
}

void TGridHighlightTextParamsVd::SetColumnsList(TColumnsVdList* Value) {
  FColumnsList->Clear();
  // Null leaves the list empty, not as it was.
  if (Value == nullptr) return;
  for (rtl::Integer i = 0; i < Value->Count(); ++i) FColumnsList->Add(Value->Column(i));
}

// --- Indicator title.

void TDBGridVdIndicatorTitle::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TDBGridVdIndicatorTitle*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Going through the setter also registers the menu's free notification with this grid. FDown is
  // left out, as it tells of a press on this grid's cell.
  SetDropdownMenu(src->DropdownMenu());
  SetShowDropDownSign(src->ShowDropDownSign());
  SetTitleButton(src->TitleButton());
  SetUseGlobalMenu(src->UseGlobalMenu());
}

void TDBGridVdIndicatorTitle::SetDropdownMenu(ui::TPopupMenu* Value) {
  if (FDropdownMenu == Value) return;
  FDropdownMenu = Value;
  // The grid hears when the menu goes and takes it out of here.
  if (FDropdownMenu != nullptr) FDropdownMenu->FreeNotification(FGrid);
}

void TDBGridVdIndicatorTitle::SetShowDropDownSign(bool Value) {
  if (FShowDropDownSign == Value) return;
  FShowDropDownSign = Value;
  // Only the corner cell shows the sign, so the rest of the grid is not repainted.
  FGrid->InvalidateCell(0, 0);
}

// --- Popup menu.

void TDBGridVdPopupMenuParams::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TDBGridVdPopupMenuParams*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Copied straight into the fields, as the setters of these flags only store and nothing needs a
  // repaint.
  FUseGlobalMenu = src->FUseGlobalMenu;
  FUseIndicatorMenu = src->FUseIndicatorMenu;
  FBuildMenuOnPopup = src->FBuildMenuOnPopup;
}

// --- The grid's side.

TGridBackgroundDataVd* TCustomDBGridVd::CreateBackgroundData() { return rtl::Create<TDBGridBackgroundDataVd>(this); }

TGridTreeViewParamsVd* TCustomDBGridVd::TreeViewParams() const {
  return FSettings->TreeViewParams.get();
}

void TCustomDBGridVd::SetTreeViewParams(TGridTreeViewParamsVd* Value) {
  FSettings->TreeViewParams->Assign(Value);
}

TDBGridVdIndicatorTitle* TCustomDBGridVd::IndicatorTitle() const {
  return FSettings->IndicatorTitle.get();
}

void TCustomDBGridVd::SetIndicatorTitle(TDBGridVdIndicatorTitle* Value) {
  FSettings->IndicatorTitle->Assign(Value);
}

TDBGridVdPopupMenuParams* TCustomDBGridVd::PopupMenuParams() const {
  return FSettings->PopupMenuParams.get();
}

void TCustomDBGridVd::SetPopupMenuParams(TDBGridVdPopupMenuParams* Value) {
  FSettings->PopupMenuParams->Assign(Value);
}

}  // namespace vd
