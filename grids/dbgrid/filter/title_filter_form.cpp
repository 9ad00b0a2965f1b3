// TCustomDBGridVd: the filter buttons inside the title cells and the drop-down form they open.

#include "grids/dbgrid/filter/title_filter_form.h"

#include <algorithm>

#include "components/base/dyn_vars.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/title_header.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

TGetFilterDropDownFormProcVd GetFilterDropDownFormProcVd = nullptr;
TGetGridFilterDropDownFormProcVd GetGridFilterDropDownFormProcVd = nullptr;

bool TCustomDBGridVd::PointInTitleFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect,
                                               gfx::TRect& ButtonRect, TColumnVd*) {
  rtl::Integer width = Flat() ? DefaultEditButtonWidthVd() + (StyleServicesEnabledVd() ? 0 : 1)
                              : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  gfx::TRect r = CellRect;
  if (OptionsVd().Contains(dghFixed3D)) gfx::InflateRect(r, -1, -1);
  width = std::min<rtl::Integer>(width, r.Width() / 2);
  ButtonRect = r;
  if (UseRightToLeftAlignment())
    ButtonRect.Right = r.Left + width;
  else
    ButtonRect.Left = r.Right - width;
  // A cell taller than the editor's button gets a button of that height in its middle.
  const rtl::Integer height = InplaceEditorButtonHeight();
  if (height < r.Height()) {
    ButtonRect.Top = (r.Top + r.Bottom - height) / 2;
    ButtonRect.Bottom = ButtonRect.Top + height;
  }
  return gfx::PtInRect(ButtonRect, Pt);
}

void TCustomDBGridVd::DropDownTitleFilter(TColumnVd* Column) {
  if (Column == nullptr) return;
  gfx::TRect rect;
  if (RowPanelActive()) {
    const gfx::TRect cell = CellRect(IndicatorOffset(), 0);
    const TColumnVdInRowPanelPlacement& p = Column->RowPlacement();
    rect = gfx::TRect{p.Left, p.Top, p.Left + p.Width + TRowMeasuresVd(*this).ColLineWidth(),
                      p.Top + p.Height + TRowMeasuresVd(*this).RowLineWidth()};
    const auto dx = static_cast<rtl::Integer>(cell.Left - HorzRolStartVisPos());
    gfx::OffsetRect(rect, dx, cell.Top);
    rect.Left = std::max(rect.Left, cell.Left);
  } else {
    rect = CellRect(DataColToGridCol(Column->Index()), 0);
  }
  // A title's form sorts its column, not a group box's level.
  FFilterApply->TitleFilterList.GroupLevel = nullptr;
  ShowTitleFilterDropDown(Column, rect);
  InvalidateTitle();
}

void TCustomDBGridVd::ShowTitleFilterDropDown(TColumnVd* Column, const gfx::TRect& Rect) {
  if (Column == nullptr || !HandleAllocated()) return;
  // The click that closed the form must not open it again: the close left its mark behind
  // that click in the queue.
  win::MSG waiting{};
  if (win::PeekMessage(waiting, Handle(), win::WM_USER, win::WM_USER, win::PM_NOREMOVE) &&
      waiting.wParam == static_cast<win::WPARAM>(Handle()) && waiting.lParam == reinterpret_cast<win::LPARAM>(Column))
    return;
  IGridFilterDropDownFormVd* filterForm =
      GetGridFilterDropDownFormProcVd != nullptr ? GetGridFilterDropDownFormProcVd() : nullptr;
  if (filterForm == nullptr) return;
  ui::TCustomForm* form = filterForm->Form();
  IDropDownFormVd* dropDown = nullptr;
  if (form == nullptr || !rtl::Supports(form, dropDown)) return;

  const gfx::TPoint topLeft = ClientToScreen(gfx::TPoint{Rect.Left, Rect.Top});
  const gfx::TPoint bottomRight = ClientToScreen(gfx::TPoint{Rect.Right, Rect.Bottom});
  const gfx::TRect screenRect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  form->SetBiDiMode(BiDiMode());
  filterForm->SetColumn(Column);
  rtl::TStrings* items = filterForm->BaseList();
  items->Clear();
  FillSTFilterListValues(Column, items);
  filterForm->InitDataForBaseList();
  Column->STFilter()->SetCheckedValuesFromFilter(items, filterForm->ListValuesCheckingState());

  rtl::Owned<TDynVarsVd> dynParams(rtl::Create<TDynVarsVd>(this));
  dynParams->CreateDynVar(u"Column", Column);
  rtl::Owned<TEditControlDropDownFormSysParams> sysParams(rtl::Create<TEditControlDropDownFormSysParams>());
  sysParams->SetFreeFormOnClose(false);
  sysParams->FEditControl = this;
  sysParams->FEditButtonObj = Column;

  TDropDownFormCallParamsVd* params = Column->STFilter()->DropDownFormParams();
  if (params != nullptr && params->SaveFormSize()) {
    params->SetOldFormWidth(form->Width());
    params->SetOldFormHeight(form->Height());
    if (params->FormWidth() > 0) form->SetWidth(params->FormWidth());
    if (params->FormHeight() > 0) form->SetHeight(params->FormHeight());
  }

  FFilterApply->TitleFilterList.Column = Column;
  TDBGridTitleHeaderVd* header = FParts->TitleHeader.get();
  header->SetFilterForm(form);
  // A form that fails to show is not open.
  rtl::ScopeExit notShown([header] { header->SetFilterForm(nullptr); });
  dropDown->ExecuteNomodal(screenRect, nullptr, UseRightToLeftAlignment() ? daRight : daLeft, dynParams.get(),
                           sysParams.get(),
                           TDropDownFormCallbackProcVd(this, &TCustomDBGridVd::TitleFilterDropDownClosed));
  // From here the close callback owns them.
  dynParams.release();
  sysParams.release();
  notShown.Release();
}

void TCustomDBGridVd::TitleFilterDropDownClosed(ui::TCustomForm* Form, bool Accept, TDynVarsVd* DynParams,
                                                TDropDownFormSysParams* SysParams) {
  rtl::ScopeExit freeParams([&] {
    rtl::Free(DynParams);
    rtl::Free(SysParams);
  });
  auto* editParams = dynamic_cast<TEditControlDropDownFormSysParams*>(SysParams);
  rtl::TObject* buttonObj = editParams != nullptr ? editParams->FEditButtonObj : nullptr;
  // The form dropped down for a column the grid may have let go of since (a column added by
  // code takes the place of the dataset's own): only a column still the grid's is asked.
  bool stillShown = false;
  for (rtl::Integer i = 0; i < Columns()->Count() && !stillShown; ++i)
    stillShown = static_cast<rtl::TObject*>(Columns()->Columns(i)) == buttonObj;
  if (!stillShown) buttonObj = nullptr;
  if (buttonObj != nullptr && HandleAllocated())
    win::PostMessage(Handle(), win::WM_USER, static_cast<win::WPARAM>(Handle()),
                     reinterpret_cast<win::LPARAM>(buttonObj));
  auto* column = dynamic_cast<TColumnVd*>(buttonObj);
  FParts->TitleHeader->SetFilterForm(nullptr);
  // The level was the closed form's: the lists opened next are a title's, or another box's.
  FFilterApply->TitleFilterList.GroupLevel = nullptr;
  rtl::ScopeExit repaint([this] { Invalidate(); });
  if (!Accept || column == nullptr) return;
  IGridFilterDropDownFormVd* filterForm = dynamic_cast<IGridFilterDropDownFormVd*>(Form);
  if (filterForm == nullptr) return;
  column->STFilter()->SetFilterFromCheckedValues(filterForm->BaseList(), filterForm->ListValuesCheckingState());
  InternalApplyFilter();
}

// Closed unaccepted, unless the focus went into the form itself: the cell editor that
// loses the focus asks, and the form takes the focus when it opens over the editor.
// A grid whose making stopped before its title header has no form open.
void TCustomDBGridVd::HideInTitleFilterListbox() {
  ui::TCustomForm* form = FParts->TitleHeader != nullptr ? FParts->TitleHeader->FilterForm() : nullptr;
  if (form == nullptr) return;
  if (form->HandleAllocated() && !ComponentState().Contains(rtl::csDestroying)) {
    const win::HWND focus = win::GetFocus();
    if (win::GetActiveWindow() == form->Handle() || focus == form->Handle() || win::IsChild(form->Handle(), focus))
      return;
  }
  IDropDownFormVd* dropDown = nullptr;
  if (rtl::Supports(form, dropDown)) dropDown->Close();
}

TDBGridTitleFilterListVd& TCustomDBGridVd::TitleFilterList() { return FFilterApply->TitleFilterList; }

}  // namespace vd
