// The axis grid's defaults for the operations it introduces, which the data grid overrides.
// The three that only a grid with titles and a selection can answer (the title font, setting
// it, and setting the selected index) throw, so that a class that forgets one is told at once.

#include "components/tools/painting/color_math.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "platform/gfx/style.h"

namespace vd {

namespace {

// Being noreturn, it lets GetTitleFont end without a return value.
[[noreturn]] void VirtualsMustBeRealized(const char16_t* Text) { throw rtl::Exception(Text); }

}  // namespace

bool TCustomDBAxisGridVd::CellEditorCanModify() { return true; }

// The press position is kept in client coordinates and handed out in screen ones. The time can be
// fetched only once: it is zeroed here, so a second call gets 0 until another press is recorded,
// while the position stays.
void TCustomDBAxisGridVd::FetchDownMouseMessage(gfx::TPoint& Pos, rtl::Integer& Time) {
  Pos = ClientToScreen(FPress.DownMousePos);
  Time = FPress.DownMouseMessageTime;
  FPress.DownMouseMessageTime = 0;
}

// The key arrives by reference, so an override can change it for the caller; these defaults leave
// it as it came.
void TCustomDBAxisGridVd::CellEditorKeyDown(rtl::Word&, ui::TShiftState) {}
void TCustomDBAxisGridVd::CellEditorKeyPress(rtl::Char&) {}
void TCustomDBAxisGridVd::CellEditorKeyUp(rtl::Word&, ui::TShiftState) {}
void TCustomDBAxisGridVd::CellEditorWndProc(ui::TMessage&) {}

// Decides from the dataset's state and the allowed operations alone; read-only fields or bars play
// no part here.
bool TCustomDBAxisGridVd::CanEditByAllowedOperations() {
  // Comes first because the tests below rely on an open dataset and its current record.
  if (!FDataLink->Active()) return false;
  db::TDataSet* data = FDataLink->DataSet();
  // Without the update right, only a record that is just being inserted may be edited.
  if (!FEditRights.AllowedOperations.Contains(alopUpdateVd) && data->State() != db::dsInsert) return false;
  // An active record at or past the count means there is no existing row to edit, as with 0 and 0
  // in an empty dataset. Typing there would need a new record, so either the insert or the append
  // right is enough.
  if (FDataLink->ActiveRecord() >= FDataLink->RecordCount() && !FEditRights.AllowedOperations.Contains(alopInsertVd) &&
      !FEditRights.AllowedOperations.Contains(alopAppendVd))
    return false;
  return true;
}

// DefineProperties gives the filer this name for the stored bars, for reading as well as writing,
// so an override must keep returning the same name or bars already stored will not be found.
rtl::String TCustomDBAxisGridVd::GetBarsPropertyName() { return u"<Define property Name>"; }
bool TCustomDBAxisGridVd::CanEditColumnData(rtl::Integer) { return false; }
bool TCustomDBAxisGridVd::CanEditAcceptFilterKey() { return false; }

// Only fixed cells get the raised look by default; the column and row are not consulted.
bool TCustomDBAxisGridVd::CellHas3DLook(rtl::Integer, rtl::Integer, TGridDrawState State) {
  return State.Contains(gdFixed);
}

rtl::TAlignment TCustomDBAxisGridVd::GetDefaultTitleAlignment() { return rtl::taLeftJustify; }
// Read from the grid at each call, so titles follow a later change of the fixed colour.
gfx::TColor TCustomDBAxisGridVd::GetDefaultTitleColor() { return FixedColor(); }
// Callers must be ready for null, which is the answer for every position here.
TAxisBarVd* TCustomDBAxisGridVd::GetAxisBarAtPos(int, int) { return nullptr; }
// The grid keeps ownership; the caller only borrows the pointer and must not delete it.
TAxisColCellParamsVd* TCustomDBAxisGridVd::GetColCellParamsVd() { return FColCellParamsVd.get(); }
rtl::Integer TCustomDBAxisGridVd::GetEditorTextLeftMargin(TAxisBarVd*) { return 3; }

rtl::Integer TCustomDBAxisGridVd::GetCellButtonTransparency(rtl::Integer, rtl::Integer, TAxisBarVd*,
                                                            TAxisColCellParamsVd*, TEditButtonVd*) {
  return 0;
}

win::WPARAM TCustomDBAxisGridVd::GetDeferLayoutWParam() { return 0; }
// Reading the index is harmless in a grid without a selection and gives -1, while setting it
// throws.
rtl::Integer TCustomDBAxisGridVd::GetSelectedIndex() { return -1; }
gfx::TColor TCustomDBAxisGridVd::GetGrayHighlightColor() { return ColorToGrayVd(gfx::clHighlight); }
TSortMarkerStyleVd TCustomDBAxisGridVd::GetSortMarkerStyle() { return smstDefaultVd; }

gfx::TFont* TCustomDBAxisGridVd::GetTitleFont() {
  VirtualsMustBeRealized(u"Write TCustomDBAxisGridVd.GetTitleFont in the inherited class");
}

bool TCustomDBAxisGridVd::IsCustomStyleActive() { return gfx::TStyleManager::IsCustomStyleActive(); }
bool TCustomDBAxisGridVd::BlankCellHas3DLook() { return true; }
bool TCustomDBAxisGridVd::IsMemTableSupported() { return HasIntMemTable(); }
void TCustomDBAxisGridVd::AxisBarRemoving(TAxisBarVd*) {}
void TCustomDBAxisGridVd::DataChanged() {}

void TCustomDBAxisGridVd::EditButtonClick() { CallHandler(FEvents.OnEditButtonClick, this); }

// Font and background come in already set and may be changed in place; this default accepts them
// unchanged.
void TCustomDBAxisGridVd::GetCellParams(TAxisBarVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {}

// Grows the caller's rectangle in place, each side on its own: with only Right set, a right edge
// of 50 becomes 52 and the bottom stays.
void TCustomDBAxisGridVd::ExtendThemedCellRect(gfx::TRect& ARect, bool Right, bool Bottom) {
  if (Right) ARect.Right += 2;
  if (Bottom) ARect.Bottom += 2;
}

void TCustomDBAxisGridVd::AxisBarLookupDataChanged(TAxisBarVd*) {}
void TCustomDBAxisGridVd::HandleDataScroll(rtl::Integer) {}

void TCustomDBAxisGridVd::UpdateBarsMetrics() {}

void TCustomDBAxisGridVd::SetSelectedIndex(rtl::Integer) {
  VirtualsMustBeRealized(u" TCustomDBAxisGridVd.SetSelectedIndex must be realized in the inherited class.");
}

void TCustomDBAxisGridVd::SetTitleFont(gfx::TFont*) {
  VirtualsMustBeRealized(u"Write TCustomDBAxisGridVd.SetTitleFont in the inherited class");
}

void TCustomDBAxisGridVd::SyncCurrentCellToRecord() {}

rtl::Integer TCustomDBAxisGridVd::GetCellTreeElmentsAreaWidth() { return 0; }

void TCustomDBAxisGridVd::CancelEditing() {}

gfx::TRect TCustomDBAxisGridVd::GetEditRect(rtl::Integer ACol, rtl::Integer ARow) {
  return TCustomGridVd::GetEditRect(ACol, ARow);
}

// The data grid answers these for its cells.
rtl::String TCustomDBAxisGridVd::GetEditMask(rtl::Integer, rtl::Integer) {
  // Unlike the title font, a missing override does not throw here: the caller receives this
  // sentence as the mask, and GetEditText does the same for the text.
  return u"Must be rewrited in the inherited class";
}

rtl::String TCustomDBAxisGridVd::GetEditText(rtl::Integer, rtl::Integer) {
  return u"Must be rewrited in the inherited class";
}

}  // namespace vd
