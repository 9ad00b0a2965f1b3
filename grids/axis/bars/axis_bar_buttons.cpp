/*
 * Decides what a bar's buttons show and answer before anything is painted. Until a value is set on
 * it, the main button's visibility is worked out afresh from the bar's lookup, list kind, field
 * type and drop-down form; once set, the stored value wins. The single button style is not stored:
 * it is read from and written to the visibility, its stored mark and the edit style. Cell buttons
 * add placement, draw and mouse parameters, an enabled state that a handler can override, and a
 * search by shortcut.
 */
#include "grids/axis/bars/axis_bar_buttons.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/win/keys.h"

namespace vd {

// The bar is reached through the collection's owner. Another kind of collection or owner leaves
// FAxisBar null, so code that uses AxisBar() here tests it first.
TAxisBarEditButtonVd::TAxisBarEditButtonVd(rtl::TCollection* Collection) : TEditButtonVd(Collection) {
  auto* buttons = dynamic_cast<TEditButtonsVd*>(Collection);
  FAxisBar = buttons != nullptr ? dynamic_cast<TAxisBarVd*>(buttons->Owner()) : nullptr;
}

TAxisBarVisibleEditButtonVd::TAxisBarVisibleEditButtonVd(rtl::TCollection* Collection)
    : TAxisBarEditButtonVd(Collection) {
  FVisible = true;
  FShortCut = ui::scAlt | win::VK_DOWN;
}

// --- The main button.

bool TAxisBarMainEditButtonVd::DefaultVisible() {
  TAxisBarVd* bar = AxisBar();
  if (bar == nullptr) return false;
  // The tests run from the strongest reason to the weakest, and the first that holds decides. An
  // active lookup shows the button even on a read-only bar.
  if (bar->LookupParams()->LookupActive()) return true;
  const TBarKindListVd list = BarKindOfVd(bar).List;
  // A pick list or a date field needs a writable bar, while a data list shows its button on a
  // read-only one too.
  if (list == TBarKindListVd::PickList && !bar->ReadOnly()) return true;
  if (list == TBarKindListVd::DataList) return true;
  if (db::TField* field = bar->Field()) {
    const db::TFieldType dataType = field->DataType();
    if ((dataType == db::ftDate || dataType == db::ftDateTime || dataType == db::ftTimeStamp) && !bar->ReadOnly())
      return true;
  }
  TDropDownFormCallParamsVd* params = DropDownFormParams();
  return params != nullptr && (params->DropDownForm() != nullptr || !params->DropDownFormClassName().empty());
}

bool TAxisBarMainEditButtonVd::GetVisible() const {
  // The cast is needed because DefaultVisible is not const. The default is not cached, so a change
  // of the field or of ReadOnly shows at the next read.
  return FVisibleStored ? FVisible : const_cast<TAxisBarMainEditButtonVd*>(this)->DefaultVisible();
}

void TAxisBarMainEditButtonVd::SetVisibleValue(bool Value) {
  // An equal value is skipped only when it is already stored. Setting True on a button that is
  // visible by default still has to mark it, or it would go on following the bar.
  if (FVisibleStored && FVisible == Value) return;
  FVisibleStored = true;
  FVisible = Value;
  EditButtonChanged();
}

void TAxisBarMainEditButtonVd::SetVisibleStored(bool Value) {
  if (FVisibleStored == Value) return;
  FVisibleStored = Value;
  // In both directions FVisible restarts from the default, so marking the value as stored this way
  // does not bring back an older one.
  FVisible = DefaultVisible();
}

TEditButtonDrawBackTimeVd TAxisBarMainEditButtonVd::DefaultDrawBackTime() const {
  TAxisBarVd* bar = AxisBar();
  if (bar != nullptr && bar->Grid() != nullptr) return bar->Grid()->AxisBarDefValues()->EditButtonDrawBackTime();
  return edbtAlwaysVd;
}

TCellButtonStyleVd TAxisBarMainEditButtonVd::AxisBarButtonStyle() {
  // The stored mark is tested before visibility: a button hidden by its default reads as cbsAuto,
  // and only one hidden explicitly reads as cbsNone.
  if (!FVisibleStored) return cbsAuto;
  if (!Visible()) return cbsNone;
  switch (Style()) {
    case ebsDropDownVd:
      return cbsDropDown;
    case ebsEllipsisVd:
      return cbsEllipsis;
    case ebsUpDownVd:
      return cbsUpDown;
    case ebsAltDropDownVd:
      return cbsAltDropDown;
    case ebsAltUpDownVd:
      return cbsAltUpDown;
    default:
      return cbsAuto;
  }
}

void TAxisBarMainEditButtonVd::SetAxisBarButtonStyle(TCellButtonStyleVd Value) {
  if (AxisBarButtonStyle() == Value) return;
  auto show = [this](TEditButtonStyleVd Style) {
    SetVisible(true);
    SetStyle(Style);
  };
  switch (Value) {
    case cbsAuto:
      SetVisibleStored(false);
      break;
    case cbsNone:
      // SetVisible marks the value as stored, which tells cbsNone from cbsAuto when the style is
      // read back.
      SetVisible(false);
      SetStyle(ebsDropDownVd);
      break;
    case cbsEllipsis:
      show(ebsEllipsisVd);
      break;
    case cbsUpDown:
      show(ebsUpDownVd);
      break;
    case cbsDropDown:
      show(ebsDropDownVd);
      break;
    case cbsAltUpDown:
      show(ebsAltUpDownVd);
      break;
    case cbsAltDropDown:
      show(ebsAltDropDownVd);
      break;
  }
}

// --- Cell buttons.

void TCellButtonVd::Construct() {
  // The inherited Construct runs first, so the values set below are the ones that last.
  TAxisBarVisibleEditButtonVd::Construct();
  FHorzPlacement = ebhpRightVd;
  FButtonDrawParams.reset(rtl::Create<TCellButtonDrawParamsVd>());
  FCellButtonMouseParams.reset(rtl::Create<TCellButtonMouseParamsVd>());
  FPressable = true;
}

void TCellButtonVd::Assign(rtl::TPersistent* Source) {
  TAxisBarVisibleEditButtonVd::Assign(Source);
  if (auto* src = dynamic_cast<TCellButtonVd*>(Source)) {
    FHorzPlacement = src->HorzPlacement();
    FPressable = src->Pressable();
    FOnGetEnabledState = src->OnGetEnabledState();
    FOnDraw = src->OnDraw();
    FOnMouseDown = src->OnMouseDown();
    FOnMouseClick = src->OnMouseClick();
  }
}

void TCellButtonVd::SetHorzPlacement(TEditButtonHorzPlacementVd Value) {
  if (FHorzPlacement == Value) return;
  FHorzPlacement = Value;
  EditButtonChanged();
}

bool TCellButtonVd::GetEnabledState() {
  TAxisBarVd* bar = AxisBar();
  TCustomDBAxisGridVd* grid = bar != nullptr ? bar->Grid() : nullptr;
  // Without a grid or an active data link the button starts disabled. The handler gets the flag by
  // reference and has the last word, so it can also enable it.
  bool enabled = grid != nullptr && grid->DataLink()->Active();
  CallGridHandler(grid, FOnGetEnabledState, grid, bar, this, enabled);
  return enabled;
}

TCellButtonVd* TCellButtonsVd::GetButtonByShortCut(ui::TShortCut ShortCut) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (GetCellButton(i)->ShortCut() == ShortCut) return GetCellButton(i);
  return nullptr;
}

}  // namespace vd
