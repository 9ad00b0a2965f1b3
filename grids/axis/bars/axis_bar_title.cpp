/*
 * Resolves a title's flagged settings on each read: the bar's AssignedValues decides between the
 * title's own field and a default, which comes from the grid where there is one. A flagged setter
 * normally stores the value, raises the flag and, except for the tool tips, tells the bar. The
 * font works the other way round: its change event raises the flag, so copying a default font into
 * it must silence that event. RestoreDefaults drops the flags, and reads then fall back to the
 * defaults.
 */
#include "grids/axis/bars/axis_bar_title.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "platform/rtl/scope.h"

namespace vd {

void TAxisBarTitleVd::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
  // Copied before the handler is attached: with FontChanged already listening, this copy would
  // raise cvTitleFont and the title would start out with a font of its own.
  FFont->Assign(DefaultFont());
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TAxisBarTitleVd::FontChanged));
  FTitleButton = false;
  SetImageIndex(-1);
}

rtl::TPersistent* TAxisBarTitleVd::GetOwner() const { return FAxisBar; }

bool TAxisBarTitleVd::Assigned(int Value) const {
  return FAxisBar->AssignedValues().Contains(static_cast<TAxisBarVdValue>(Value));
}

void TAxisBarTitleVd::Include(int Value) { FAxisBar->IncludeAssignedValue(static_cast<TAxisBarVdValue>(Value), {}); }

// Null without a grid, so the Default methods that use it test the result first. Nothing is
// cached, so a change in the grid's defaults shows on the next read.
TAxisBarCaptionDefValuesVd* TAxisBarTitleVd::Defaults() const {
  TCustomDBAxisGridVd* grid = FAxisBar->Grid();
  return grid != nullptr ? grid->AxisBarDefValues()->Title() : nullptr;
}

// --- Defaults: the grid's title defaults, or the fixed ones without grid.

rtl::TAlignment TAxisBarTitleVd::DefaultAlignment() {
  return Defaults() != nullptr ? Defaults()->Alignment() : rtl::taLeftJustify;
}

gfx::TColor TAxisBarTitleVd::DefaultColor() { return Defaults() != nullptr ? Defaults()->Color() : gfx::clBtnFace; }

bool TAxisBarTitleVd::DefaultEndEllipsis() { return Defaults() != nullptr && Defaults()->EndEllipsis(); }

bool TAxisBarTitleVd::DefaultTitleButton() { return Defaults() != nullptr && Defaults()->TitleButton(); }

bool TAxisBarTitleVd::DefaultToolTips() { return Defaults() != nullptr && Defaults()->ToolTips(); }

TTextOrientationVd TAxisBarTitleVd::DefaultOrientation() {
  return Defaults() != nullptr ? Defaults()->Orientation() : tohHorizontal;
}

// The result is borrowed from the grid or the bar; the code here only compares it with FFont or
// copies from it.
gfx::TFont* TAxisBarTitleVd::DefaultFont() {
  TCustomDBAxisGridVd* grid = FAxisBar->Grid();
  return grid != nullptr ? grid->TitleFont() : FAxisBar->Font();
}

// Works without a grid: the bar's field names the title, and the bare field name stands in until a
// field is found.
rtl::String TAxisBarTitleVd::DefaultCaption() {
  db::TField* field = FAxisBar->Field();
  return field != nullptr ? field->DisplayName() : FAxisBar->FieldName();
}

// --- Reads and writes.

rtl::TAlignment TAxisBarTitleVd::Alignment() { return Assigned(cvTitleAlignment) ? FAlignment : DefaultAlignment(); }

void TAxisBarTitleVd::SetAlignment(rtl::TAlignment Value) {
  // Both tests are needed, since an equal value may still be unassigned. With a centred grid
  // default, FAlignment starts as taLeftJustify; setting taLeftJustify must still raise the flag,
  // or Alignment() would go on returning taCenter. The other flagged setters follow the same rule.
  if (Assigned(cvTitleAlignment) && FAlignment == Value) return;
  FAlignment = Value;
  Include(cvTitleAlignment);
  FAxisBar->Changed(false);
}

gfx::TColor TAxisBarTitleVd::Color() { return Assigned(cvTitleColor) ? FColor : DefaultColor(); }

void TAxisBarTitleVd::SetColor(gfx::TColor Value) {
  if (Assigned(cvTitleColor) && FColor == Value) return;
  FColor = Value;
  Include(cvTitleColor);
  FAxisBar->Changed(false);
}

bool TAxisBarTitleVd::EndEllipsis() { return Assigned(cvTitleEndEllipsis) ? FEndEllipsis : DefaultEndEllipsis(); }

void TAxisBarTitleVd::SetEndEllipsis(bool Value) {
  if (Assigned(cvTitleEndEllipsis) && FEndEllipsis == Value) return;
  FEndEllipsis = Value;
  Include(cvTitleEndEllipsis);
  FAxisBar->Changed(false);
}

bool TAxisBarTitleVd::TitleButton() { return Assigned(cvTitleButton) ? FTitleButton : DefaultTitleButton(); }

void TAxisBarTitleVd::SetTitleButton(bool Value) {
  if (Assigned(cvTitleButton) && FTitleButton == Value) return;
  FTitleButton = Value;
  Include(cvTitleButton);
  FAxisBar->Changed(false);
}

bool TAxisBarTitleVd::ToolTips() { return Assigned(cvTitleToolTips) ? FToolTips : DefaultToolTips(); }

void TAxisBarTitleVd::SetToolTips(bool Value) {
  if (Assigned(cvTitleToolTips) && FToolTips == Value) return;
  FToolTips = Value;
  Include(cvTitleToolTips);
}

TTextOrientationVd TAxisBarTitleVd::Orientation() {
  return Assigned(cvTitleOrientation) ? FOrientation : DefaultOrientation();
}

void TAxisBarTitleVd::SetOrientation(TTextOrientationVd Value) {
  if (Assigned(cvTitleOrientation) && FOrientation == Value) return;
  FOrientation = Value;
  Include(cvTitleOrientation);
  FAxisBar->Changed(false);
}

rtl::String TAxisBarTitleVd::Caption() { return Assigned(cvTitleCaption) ? FCaption : DefaultCaption(); }

void TAxisBarTitleVd::SetCaption(const rtl::String& Value) {
  if (FAxisBar->IsDefaultBar()) {
    // Nothing bar-specific is kept for a bar made from the fields: the field takes it.
    TCustomDBAxisGridVd* grid = FAxisBar->Grid();
    // The label is written only while the data link is active and the bar has a field; otherwise
    // the value is dropped.
    if (grid != nullptr && grid->DataLink()->Active() && FAxisBar->Field() != nullptr)
      FAxisBar->Field()->SetDisplayLabel(Value);
    // Leaves before cvTitleCaption is raised, so this path does not stop Caption() from following
    // the field.
    return;
  }
  if (Assigned(cvTitleCaption) && FCaption == Value) return;
  FCaption = Value;
  Include(cvTitleCaption);
  FAxisBar->Changed(false);
}

gfx::TFont* TAxisBarTitleVd::Font() {
  if (!Assigned(cvTitleFont)) {
    gfx::TFont* def = DefaultFont();
    // The default font can change without notice to the title, so it is compared at each read.
    // Colour is tested separately because a font handle does not carry it.
    if (def != FFont.get() && (def->Handle() != FFont->Handle() || def->Color() != FFont->Color())) RefreshDefaultFont();
  }
  return FFont.get();
}

void TAxisBarTitleVd::RefreshDefaultFont() {
  // An own font must not be overwritten; RestoreDefaults therefore clears the flag before it calls
  // this.
  if (Assigned(cvTitleFont)) return;
  gfx::TFont* def = DefaultFont();
  if (def == FFont.get()) return;
  // With the handler attached, the copy would run FontChanged and turn the default into an own
  // font. The scope guard puts the handler back even if Assign throws.
  const rtl::TNotifyEvent handler = FFont->OnChange();
  FFont->SetOnChange(rtl::TNotifyEvent());
  rtl::ScopeExit reattach([this, &handler] { FFont->SetOnChange(handler); });
  FFont->Assign(def);
}

// Runs on a change made through SetFont or directly on the font that Font() returns, so either way
// the font becomes the title's own.
void TAxisBarTitleVd::FontChanged(rtl::TObject*) {
  Include(cvTitleFont);
  FAxisBar->Changed(true);
}

void TAxisBarTitleVd::SetImageIndex(rtl::Integer Value) {
  FImageIndex = Value;
  TGridAxisBarsVd* bars = FAxisBar->AxisBars();
  // There is no assigned flag for the image. The layout is recalculated at once only outside a
  // batch update of the bars; during one, this call is skipped.
  if (FAxisBar->Grid() != nullptr && bars != nullptr && bars->UpdateCount() == 0) FAxisBar->Grid()->LayoutChanged();
}

void TAxisBarTitleVd::SetPopupMenu(ui::TPopupMenu* Value) {
  FPopupMenu = Value;
  // The title is not a component and cannot be notified itself, so the grid is registered to hear
  // when the menu is destroyed.
  if (Value != nullptr && FAxisBar->Grid() != nullptr) Value->FreeNotification(FAxisBar->Grid());
}

// An own value equal to the current default is not stored: own taLeftJustify over a taLeftJustify
// default gives false, over taCenter true. The cast is there because the Default methods are not
// const.
bool TAxisBarTitleVd::IsAlignmentStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleAlignment) && FAlignment != self->DefaultAlignment();
}
bool TAxisBarTitleVd::IsCaptionStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleCaption) && FCaption != self->DefaultCaption();
}
bool TAxisBarTitleVd::IsColorStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleColor) && FColor != self->DefaultColor();
}
bool TAxisBarTitleVd::IsEndEllipsisStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleEndEllipsis) && FEndEllipsis != self->DefaultEndEllipsis();
}
// Only the flag counts here; an own font is stored even if it looks like the default one.
bool TAxisBarTitleVd::IsFontStored() const { return Assigned(cvTitleFont); }
bool TAxisBarTitleVd::IsTitleButtonStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleButton) && FTitleButton != self->DefaultTitleButton();
}
bool TAxisBarTitleVd::IsToolTipsStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleToolTips) && FToolTips != self->DefaultToolTips();
}
bool TAxisBarTitleVd::IsOrientationStored() const {
  auto* self = const_cast<TAxisBarTitleVd*>(this);
  return Assigned(cvTitleOrientation) && FOrientation != self->DefaultOrientation();
}

void TAxisBarTitleVd::RestoreDefaults() {
  // Read before the loop clears the flag, since Changed below must still know whether an own font
  // was dropped.
  const bool fontAssigned = Assigned(cvTitleFont);
  for (TAxisBarVdValue flag : {cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont, cvTitleButton,
                               cvTitleEndEllipsis, cvTitleToolTips, cvTitleOrientation})
    FAxisBar->ExcludeAssignedValue(flag, {});
  FCaption.clear();
  // FFont still holds the old own font at this point; the copy works only because cvTitleFont is
  // already cleared.
  RefreshDefaultFont();
  FAxisBar->Changed(fontAssigned);
}

void TAxisBarTitleVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TAxisBarTitleVd*>(Source);
  if (src == nullptr) {
    // Any other kind of source is left to the base class, before anything in this title has been
    // touched.
    rtl::TPersistent::Assign(Source);
    return;
  }
  // These four are copied only where the source has its own value; otherwise this title keeps what
  // it had, be it own or default.
  if (src->Assigned(cvTitleAlignment)) SetAlignment(src->Alignment());
  if (src->Assigned(cvTitleColor)) SetColor(src->Color());
  if (src->Assigned(cvTitleCaption)) SetCaption(src->Caption());
  if (src->Assigned(cvTitleFont)) SetFont(src->Font());
  SetHint(src->Hint());
  SetOrientation(src->Orientation());
  SetPopupMenu(src->PopupMenu());
  SetImageIndex(src->ImageIndex());
  SetTitleButton(src->TitleButton());
  SetEndEllipsis(src->EndEllipsis());
  SetToolTips(src->ToolTips());
}

}  // namespace vd
