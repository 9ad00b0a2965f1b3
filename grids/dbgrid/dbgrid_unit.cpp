#include "grids/dbgrid/dbgrid_unit.h"

#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/interceptors.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/style.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/win/keys.h"

namespace vd {

namespace {

TDBGridVdStyle* g_defaultStyle = nullptr;
TDBGridVdCenter* g_defaultCenter = nullptr;
gfx::TFont* g_sortIndexFont = nullptr;
TColCellParamsVd* g_rowHeightCellParams = nullptr;
TColCellParamsVd* g_textValueCellParams = nullptr;
gfx::TCustomImageList* g_indicatorImages = nullptr;
gfx::TCustomImageList* g_sortMarkerImages = nullptr;
TDBGridVdSharedMenus g_sharedMenus;

// The search arrow is added with teal as its mask colour, so it must never hold teal: on
// a teal search colour it takes this near neighbour instead.
constexpr gfx::TColor kIncSearchTealStandIn = 0x7F7F00;
constexpr rtl::Word kQuoteKey = 222;

rtl::String& EmptyDataInfoTextRef() {
  static rtl::String text;
  return text;
}

// The wait cursor: its nesting and the cursor shown before the outermost start.
rtl::Integer g_waitCursorCount = 0;
ui::TCursor g_waitSavedCursor = ui::crDefault;
constexpr ui::TCursor kWaitCursor = ui::crHourGlass;

bool g_dbGridUnitStarted = false;

}  // namespace

TFindDialogProcVd FindDialogProcVd = nullptr;
TGridClipboardProcVd CutGridSelectionToClipboardProcVd = nullptr;
TGridClipboardProcVd CopyGridSelectionToClipboardProcVd = nullptr;
TGridClipboardProcVd PasteGridFromClipboardProcVd = nullptr;
TGridClipboardProcVd DeleteGridSelectionProcVd = nullptr;
TExecuteSimpleFilterDialogProcVd ExecuteSimpleFilterDialog = nullptr;

ui::TShortCut IncSearchShortCut = ui::scNone;
ui::TShortCut IncSearchNextShortCut = ui::scNone;
ui::TShortCut IncSearchPrevShortCut = ui::scNone;
ui::TShortCut SetValueFromPrevRecordShortCut = ui::scNone;
ui::TShortCut FindDialogShortCut = ui::scNone;
ui::TShortCut ShowTitleFilterListShortCut = ui::scNone;
rtl::Integer FirstIncSearchTimeOut = 0;
gfx::TColor IncSearchColor = gfx::clYellow;
gfx::TColor IncSearchFontColor = gfx::clBlack;

TDBGridVdStyle* DefaultDBGridVdStyle() { return g_defaultStyle; }
TDBGridVdCenter* DefaultDBGridVdCenter() { return g_defaultCenter; }
void SetDefaultDBGridVdStyle(TDBGridVdStyle* Value) { g_defaultStyle = Value; }
void SetDefaultDBGridVdCenter(TDBGridVdCenter* Value) { g_defaultCenter = Value; }

gfx::TFont* SortIndexFont() { return g_sortIndexFont; }
TColCellParamsVd* RowHeightCellParams() { return g_rowHeightCellParams; }
TColCellParamsVd* TextValueCellParams() { return g_textValueCellParams; }
gfx::TCustomImageList* IndicatorImages() { return g_indicatorImages; }
gfx::TCustomImageList* SortMarkerImages() { return g_sortMarkerImages; }
TDBGridVdSharedMenus& DBGridVdSharedMenus() { return g_sharedMenus; }
const rtl::String& EmptyDataInfoText() { return EmptyDataInfoTextRef(); }
void SetEmptyDataInfoText(const rtl::String& Value) { EmptyDataInfoTextRef() = Value; }

rtl::String GetOperandListTextVd(const rtl::Variant& Value) {
  if (!rtl::VarIsArray(Value)) return rtl::VarToStr(Value);
  rtl::String result;
  const rtl::Integer high = rtl::VarArrayHighBound(Value, 1);
  for (rtl::Integer i = rtl::VarArrayLowBound(Value, 1); i <= high; ++i) {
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
  while (owner != nullptr && dynamic_cast<ui::TCustomForm*>(owner) == nullptr) {
    result = owner->Name() + u"." + result;
    owner = owner->Owner();
  }
  if (owner != nullptr) result = owner->ClassType()->ClassName() + result;
  return result;
}

void StartWaitCursorVd() {
  if (g_waitCursorCount == 0) {
    g_waitSavedCursor = ui::Screen()->Cursor();
    ui::Screen()->SetCursor(kWaitCursor);
  }
  ++g_waitCursorCount;
}

void StopWaitCursorVd() {
  if (g_waitCursorCount <= 0) return;
  --g_waitCursorCount;
  if (g_waitCursorCount == 0) ui::Screen()->SetCursor(g_waitSavedCursor);
}

void TransposeRectVd(gfx::TRect& R) {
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
  for (const char16_t* name : {u"DBGARROWVD", u"DBEDITVD", u"DBINSERTVD", u"DBMULTIDOTVD", u"DBMULTIARROWVD"})
    AddNamedBitmap(g_indicatorImages, name, gfx::clWhite);
  AddNamedBitmap(g_indicatorImages, u"DBGARROWVDW", gfx::clTeal);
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

void FreeSharedMenus() {
  for (ui::TMenuItem*& item : g_sharedMenus.IndicatorTitleMenuItems) FreeShared(item);
  FreeShared(g_sharedMenus.IndicatorTitleMenu);
  FreeShared(g_sharedMenus.GlobalCellPopupMenu);
  for (ui::TMenuItem*& item : g_sharedMenus.SearchPanelOptionsMenuItems) FreeShared(item);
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
  if (g_indicatorImages->Count() == 7) g_indicatorImages->Delete(6);
  g_indicatorImages->AddMasked(arrow.get(), gfx::clTeal);
}

void InitDBGridVd() {
  if (g_dbGridUnitStarted) return;
  g_dbGridUnitStarted = true;

  // A styled look paints the detail window's frame and bar as it paints a scroll box's.
  gfx::TStyleManager::RegisterStyleHook(TRowDetailPanelControlVd::StaticClass(),
                                        gfx::TScrollBoxStyleHook::StaticClass());
  AddPropertyInterceptorClassVd(TColumnVd::StaticClass(), TColumnVdPropertyInterceptor::StaticClass());
  AddPropertyInterceptorClassVd(TDBGridColumnsVd::StaticClass(), TColumnsVdPropertyInterceptor::StaticClass());

  SetDefaultDBGridVdStyle(rtl::Create<TDBGridVdStyle>(nullptr));
  SetDefaultDBGridVdCenter(rtl::Create<TDBGridVdCenter>());

  g_sortIndexFont = rtl::Create<gfx::TFont>();
  {
    // The digits stand one pixel lower than the down marker is high.
    rtl::Owned<gfx::TBitmap> marker(rtl::Create<gfx::TBitmap>());
    gfx::LoadBitmapFromResourceNameVd(marker.get(), u"DBSMDOWNVD");
    g_sortIndexFont->SetHeight(1 - marker->Height());
  }
  g_sortIndexFont->SetName(u"Arial");

  IncSearchShortCut = ui::ShortCut(u'F', {ui::ssCtrl});
  IncSearchNextShortCut = ui::ShortCut(win::VK_RETURN, {ui::ssCtrl});
  IncSearchPrevShortCut = ui::ShortCut(win::VK_RETURN, {ui::ssCtrl, ui::ssShift});
  SetValueFromPrevRecordShortCut = ui::ShortCut(kQuoteKey, {ui::ssCtrl});
  FindDialogShortCut = ui::ShortCut(u'F', {ui::ssCtrl});
  ShowTitleFilterListShortCut = ui::ShortCut(u'T', {ui::ssCtrl});
  FirstIncSearchTimeOut = 1500;
  IncSearchColor = gfx::clYellow;
  IncSearchFontColor = gfx::clBlack;

  BuildImageLists();

  g_rowHeightCellParams = rtl::Create<TColCellParamsVd>();
  // Streams name the grid's child by its class.
  rtl::RegisterClass(TRowDetailPanelControlVd::StaticClass());
  CreateFilterListItemsVd();
  g_textValueCellParams = rtl::Create<TColCellParamsVd>();
}

void FinalizeDBGridVd() {
  if (!g_dbGridUnitStarted) return;
  g_dbGridUnitStarted = false;

  FreeShared(g_indicatorImages);
  FreeShared(g_sortMarkerImages);
  FreeShared(g_sortIndexFont);
  // The style takes itself out of the default when freed; cleared first all the same, so
  // nothing reaches a style half gone.
  TDBGridVdStyle* style = std::exchange(g_defaultStyle, nullptr);
  rtl::Free(style);
  TDBGridVdCenter* center = std::exchange(g_defaultCenter, nullptr);
  rtl::Free(center);
  FreeShared(g_rowHeightCellParams);
  FreeSharedMenus();
  FreeFilterListItemsVd();
  FreeShared(g_textValueCellParams);
  gfx::TStyleManager::UnRegisterStyleHook(TRowDetailPanelControlVd::StaticClass(),
                                          gfx::TScrollBoxStyleHook::StaticClass());
  EmptyDataInfoTextRef().clear();
}

}  // namespace vd
