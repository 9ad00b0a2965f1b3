#include "grids/dbgrid/dbgrid_unit.h"

#include "grids/dbgrid/col_cell_params.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/dbgrid_style.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/glyphs.h"
#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace vd {

namespace {

TDBGridVdStyle* g_defaultStyle = nullptr;
TDBGridVdCenter* g_defaultCenter = nullptr;
gfx::TFont* g_sortIndexFont = nullptr;
TColCellParamsVd* g_rowHeightCellParams = nullptr;
TColCellParamsVd* g_textValueCellParams = nullptr;

// The wait cursor: its nesting and the cursor shown before the outermost start.
rtl::Integer g_waitCursorCount = 0;
ui::TCursor g_waitSavedCursor = ui::crDefault;
constexpr ui::TCursor kWaitCursor = ui::crHourGlass;

bool g_dbGridUnitStarted = false;

}  // namespace

TFindDialogProcVd FindDialogProcVd = nullptr;

TDBGridVdStyle* DefaultDBGridVdStyle() { return g_defaultStyle; }
TDBGridVdCenter* DefaultDBGridVdCenter() { return g_defaultCenter; }
void SetDefaultDBGridVdStyle(TDBGridVdStyle* Value) { g_defaultStyle = Value; }
void SetDefaultDBGridVdCenter(TDBGridVdCenter* Value) { g_defaultCenter = Value; }

gfx::TFont* SortIndexFont() { return g_sortIndexFont; }
TColCellParamsVd* RowHeightCellParams() { return g_rowHeightCellParams; }
TColCellParamsVd* TextValueCellParams() { return g_textValueCellParams; }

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

void InitDBGridVd() {
  if (g_dbGridUnitStarted) return;
  g_dbGridUnitStarted = true;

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
  MakeDBGridVdRes();
  g_rowHeightCellParams = rtl::Create<TColCellParamsVd>();
  g_textValueCellParams = rtl::Create<TColCellParamsVd>();
}

void FinalizeDBGridVd() {
  if (!g_dbGridUnitStarted) return;
  g_dbGridUnitStarted = false;

  rtl::FreeAndNil(g_textValueCellParams);
  rtl::FreeAndNil(g_rowHeightCellParams);
  rtl::FreeAndNil(g_sortIndexFont);
  FreeDBGridVdRes();
  // The style takes itself out of the default when freed; cleared first all the same, so
  // nothing reaches a style half gone.
  TDBGridVdStyle* style = std::exchange(g_defaultStyle, nullptr);
  rtl::Free(style);
  TDBGridVdCenter* center = std::exchange(g_defaultCenter, nullptr);
  rtl::Free(center);
}

}  // namespace vd
