/*
 * Holds the state that the data grid's classes share across the process, and builds and frees most
 * of it. MakeDBGridVdSharedObjects creates the sort font, sets keys and colours to their defaults,
 * then fills the image lists and creates the cell parameters; FreeDBGridVdSharedObjects releases
 * the objects and leaves their pointers null. Callers reach the objects through plain getters, so
 * a pointer kept past the end dangles. The helpers for filter text, section names, the wait cursor
 * and rectangles need none of these objects.
 */
#include "grids/dbgrid/dbgrid_unit.h"

#include "grids/dbgrid/paint/col_cell_params.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

TDBGridVdCenter* g_defaultCenter = nullptr;
gfx::TFont* g_sortIndexFont = nullptr;
TColCellParamsVd* g_rowHeightCellParams = nullptr;
TColCellParamsVd* g_textValueCellParams = nullptr;
gfx::TCustomImageList* g_indicatorImages = nullptr;
gfx::TCustomImageList* g_sortMarkerImages = nullptr;

// The search arrow is added with teal as its mask colour, so it must never hold teal: on
// a teal search colour it takes this near neighbour instead.
constexpr gfx::TColor kIncSearchTealStandIn = 0x7F7F00;
constexpr rtl::Word kQuoteKey = 222;

// The wait cursor: its nesting and the cursor shown before the outermost start.
rtl::Integer g_waitCursorCount = 0;
ui::TCursor g_waitSavedCursor = ui::crDefault;
constexpr ui::TCursor kWaitCursor = ui::crHourGlass;

}  // namespace

TFindDialogProcVd FindDialogProcVd = nullptr;
TGridClipboardProcVd CutGridSelectionToClipboardProcVd = nullptr;
TGridClipboardProcVd CopyGridSelectionToClipboardProcVd = nullptr;
TGridClipboardProcVd PasteGridFromClipboardProcVd = nullptr;
TGridClipboardProcVd DeleteGridSelectionProcVd = nullptr;
TExecuteSimpleFilterDialogProcVd ExecuteSimpleFilterDialog = nullptr;

// Values assigned before MakeDBGridVdSharedObjects runs are overwritten by its defaults, and
// freeing the shared objects does not reset them.
ui::TShortCut IncSearchShortCut = ui::scNone;
ui::TShortCut IncSearchNextShortCut = ui::scNone;
ui::TShortCut IncSearchPrevShortCut = ui::scNone;
ui::TShortCut SetValueFromPrevRecordShortCut = ui::scNone;
ui::TShortCut FindDialogShortCut = ui::scNone;
ui::TShortCut ShowTitleFilterListShortCut = ui::scNone;
rtl::Integer FirstIncSearchTimeOut = 0;
gfx::TColor IncSearchColor = gfx::clYellow;
gfx::TColor IncSearchFontColor = gfx::clBlack;

TDBGridVdCenter* DefaultDBGridVdCenter() { return g_defaultCenter; }
// Only stores the pointer: the centre replaced is not freed here, so FinalizeDBGridVd takes it out
// first and frees it itself.
void SetDefaultDBGridVdCenter(TDBGridVdCenter* Value) { g_defaultCenter = Value; }

gfx::TFont* SortIndexFont() { return g_sortIndexFont; }
TColCellParamsVd* RowHeightCellParams() { return g_rowHeightCellParams; }
TColCellParamsVd* TextValueCellParams() { return g_textValueCellParams; }
gfx::TCustomImageList* IndicatorImages() { return g_indicatorImages; }
gfx::TCustomImageList* SortMarkerImages() { return g_sortMarkerImages; }

rtl::String GetOperandListTextVd(const rtl::Variant& Value) {
  if (!rtl::VarIsArray(Value)) return rtl::VarToStr(Value);
  rtl::String result;
  const rtl::Integer high = rtl::VarArrayHighBound(Value, 1);
  for (rtl::Integer i = rtl::VarArrayLowBound(Value, 1); i <= high; ++i) {
    // Each element adds at least its two quotes, so a non-empty result means one has gone before,
    // even if that one was an empty text. An array of 1 and 2 gives '1','2'; an array without
    // elements gives an empty text.
    if (!result.empty()) result += u',';
    result += u'\'' + rtl::VarToStr(Value.GetElement(i)) + u'\'';
  }
  return result;
}

rtl::String GetComponentSectionNameVd(rtl::TComponent* Component) {
  if (Component == nullptr) return {};
  if (dynamic_cast<ui::TCustomForm*>(Component) != nullptr) return Component->ClassType()->ClassName();
  rtl::String result = Component->Name();
  rtl::TComponent* owner = Component->Owner();
  // Stops at the nearest form. Grid1 owned by Frame1 on a form of class TForm1 gives
  // "Frame1.Grid1", then "TForm1Frame1.Grid1"; with no form in the chain the class name is left
  // off.
  while (owner != nullptr && dynamic_cast<ui::TCustomForm*>(owner) == nullptr) {
    result = owner->Name() + u"." + result;
    owner = owner->Owner();
  }
  if (owner != nullptr) result = owner->ClassType()->ClassName() + result;
  return result;
}

void StartWaitCursorVd() {
  // Only the outermost start saves the cursor; a nested one would save the wait cursor itself and
  // the last stop would restore that.
  if (g_waitCursorCount == 0) {
    g_waitSavedCursor = ui::Screen()->Cursor();
    ui::Screen()->SetCursor(kWaitCursor);
  }
  ++g_waitCursorCount;
}

void StopWaitCursorVd() {
  // Keeps the count from going below zero, where the next start would not see 0 and would show no
  // wait cursor.
  if (g_waitCursorCount <= 0) return;
  --g_waitCursorCount;
  if (g_waitCursorCount == 0) ui::Screen()->SetCursor(g_waitSavedCursor);
}

void TransposeRectVd(gfx::TRect& R) {
  // Both sizes are read before either edge moves. Left 10, Top 20, Right 110, Bottom 40 is 100 by
  // 20 and becomes Right 30, Bottom 120.
  const rtl::Integer width = R.Width();
  const rtl::Integer height = R.Height();
  R.Right = R.Left + height;
  R.Bottom = R.Top + width;
}

namespace {

// Adds a named bitmap to List with MaskColor transparent.
void AddNamedBitmap(gfx::TCustomImageList* List, const char16_t* Name, gfx::TColor MaskColor) {
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  gfx::LoadBitmapFromResourceNameVd(bitmap.get(), Name);
  List->AddMasked(bitmap.get(), MaskColor);
}

void BuildImageLists() {
  // Each list takes the size of the first bitmap put in it.
  g_indicatorImages = rtl::Create<gfx::TImageList>(nullptr);
  // The order of adding fixes the image indexes callers use: these five take 0 to 4, the light
  // arrow 5 and the search arrow 6.
  for (const char16_t* name : {u"DBGARROWVD", u"DBEDITVD", u"DBINSERTVD", u"DBMULTIDOTVD", u"DBMULTIARROWVD"})
    AddNamedBitmap(g_indicatorImages, name, gfx::clWhite);
  AddNamedBitmap(g_indicatorImages, u"DBGARROWVDW", gfx::clTeal);
  // Has to follow the other six images, since it takes its size from the list and appends its
  // arrow at the end.
  BuildIncSearchIndicatorImage();

  g_sortMarkerImages = rtl::Create<gfx::TImageList>(nullptr);
  AddNamedBitmap(g_sortMarkerImages, u"DBSMDOWNVD", gfx::clFuchsia);
  AddNamedBitmap(g_sortMarkerImages, u"DBSMUPVD", gfx::clFuchsia);
  AddNamedBitmap(g_sortMarkerImages, u"DROPDOWNVD", gfx::clWhite);
  AddNamedBitmap(g_sortMarkerImages, u"DBSMDOWNVD_1", gfx::clFuchsia);
  AddNamedBitmap(g_sortMarkerImages, u"DBSMUPVD_1", gfx::clFuchsia);
}

template <class T>
void FreeShared(T*& Object) {
  if (Object != nullptr) rtl::FreeAndNil(Object);
}

}  // namespace

void BuildIncSearchIndicatorImage() {
  if (g_indicatorImages == nullptr) return;
  const rtl::Integer width = g_indicatorImages->Width();
  const rtl::Integer height = g_indicatorImages->Height();
  rtl::Owned<gfx::TImageList> drawing(rtl::Create<gfx::TImageList>(nullptr, width, height));
  AddNamedBitmap(drawing.get(), u"DBGARROWVDW", gfx::clWhite);
  // The arrow's white body shows the colour it is drawn over.
  const gfx::TColor back = gfx::ColorToRGB(IncSearchColor);
  drawing->SetBkColor(back == gfx::clTeal ? kIncSearchTealStandIn : back);
  rtl::Owned<gfx::TBitmap> arrow(rtl::Create<gfx::TBitmap>());
  drawing->GetBitmap(0, arrow.get());
  // Seven images mean an earlier search arrow is at 6; deleting it lets the new one, added at the
  // end, take 6 again. On the first build the count is 6 and nothing is deleted.
  if (g_indicatorImages->Count() == 7) g_indicatorImages->Delete(6);
  g_indicatorImages->AddMasked(arrow.get(), gfx::clTeal);
}

void MakeDBGridVdSharedObjects() {
  g_sortIndexFont = rtl::Create<gfx::TFont>();
  {
    // The digits stand one pixel lower than the down marker is high.
    rtl::Owned<gfx::TBitmap> marker(rtl::Create<gfx::TBitmap>());
    gfx::LoadBitmapFromResourceNameVd(marker.get(), u"DBSMDOWNVD");
    // A negative font height measures the characters without the internal leading: a marker 10
    // pixels high would give -9.
    g_sortIndexFont->SetHeight(1 - marker->Height());
  }
  g_sortIndexFont->SetName(u"Arial");

  IncSearchShortCut = ui::ShortCut(u'F', {ui::ssCtrl});
  IncSearchNextShortCut = ui::ShortCut(win::VK_RETURN, {ui::ssCtrl});
  IncSearchPrevShortCut = ui::ShortCut(win::VK_RETURN, {ui::ssCtrl, ui::ssShift});
  SetValueFromPrevRecordShortCut = ui::ShortCut(kQuoteKey, {ui::ssCtrl});
  // The same default as IncSearchShortCut, so the key alone does not tell the two commands apart.
  FindDialogShortCut = ui::ShortCut(u'F', {ui::ssCtrl});
  ShowTitleFilterListShortCut = ui::ShortCut(u'T', {ui::ssCtrl});
  FirstIncSearchTimeOut = 1500;
  IncSearchColor = gfx::clYellow;
  IncSearchFontColor = gfx::clBlack;

  // Runs after IncSearchColor is set, because the search arrow is drawn with that colour.
  BuildImageLists();

  g_rowHeightCellParams = rtl::Create<TColCellParamsVd>();
  g_textValueCellParams = rtl::Create<TColCellParamsVd>();
}

void FreeDBGridVdSharedObjects() {
  FreeShared(g_indicatorImages);
  FreeShared(g_sortMarkerImages);
  FreeShared(g_sortIndexFont);
  FreeShared(g_rowHeightCellParams);
  FreeShared(g_textValueCellParams);
}

}  // namespace vd
