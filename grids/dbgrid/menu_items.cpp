/*
 * Carries one menu item's settings over to another, property by property, and keeps the groups of
 * a menu under construction apart with separator lines.
 */
#include "grids/dbgrid/menu_items.h"

namespace vd {

void CopyMenuItemPropertiesVd(ui::TMenuItem* Dest, ui::TMenuItem* Source) {
  if (Dest == nullptr || Source == nullptr) return;
  Dest->SetAutoHotkeys(Source->AutoHotkeys());
  Dest->SetAutoLineReduction(Source->AutoLineReduction());
  Dest->SetBreak(Source->Break());
  Dest->SetOnDrawItem(Source->OnDrawItem());
  Dest->SetOnAdvancedDrawItem(Source->OnAdvancedDrawItem());
  Dest->SetOnMeasureItem(Source->OnMeasureItem());
  // Set ahead of the caption, checked, enabled, image and click values, so that the source's own
  // values, written later, stand over whatever taking the action fills in.
  Dest->SetAction(Source->Action());
  Dest->SetAutoCheck(Source->AutoCheck());
  if (Source->HasBitmap()) Dest->SetBitmap(Source->Bitmap());
  Dest->SetCaption(Source->Caption());
  Dest->SetChecked(Source->Checked());
  Dest->SetSubMenuImages(Source->SubMenuImages());
  Dest->SetDefault(Source->Default());
  Dest->SetEnabled(Source->Enabled());
  Dest->SetGroupIndex(Source->GroupIndex());
  Dest->SetHelpContext(Source->HelpContext());
  Dest->SetHint(Source->Hint());
  Dest->SetImageIndex(Source->ImageIndex());
  Dest->SetRadioItem(Source->RadioItem());
  Dest->SetShortCut(Source->ShortCut());
  Dest->SetVisible(Source->Visible());
  Dest->SetOnClick(Source->OnClick());
}

void AddMenuLineVd(ui::TPopupMenu* Menu) {
  ui::TMenuItem* items = Menu->Items();
  // The count test keeps an empty menu from being asked for item -1; such a menu gets a line as
  // its first item.
  if (items->Count() > 0 && items->Items(items->Count() - 1)->IsLine()) return;
  auto* line = rtl::Create<ui::TMenuItem>(Menu);
  line->SetCaption(ui::cLineCaption);
  items->Add(line);
}

}  // namespace vd
