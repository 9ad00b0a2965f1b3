// TCustomDBGridVd: where the search panel's window stands: a strip over the grid's top, a
// part of the navigator in the horizontal scroll bar's extra panel, or nowhere in the grid
// when the panel lives outside it.

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"

namespace vd {

namespace {

// The navigator strip that may host the window; nil while the grid is being made.
TDBGridVdNavigatorPanel* NavigatorOf(TCustomDBGridVd* Grid) {
  TDBGridVdScrollBarPanelControl* panel = Grid->HorzScrollBarPanelControl();
  return panel == nullptr ? nullptr : panel->ExtraPanel();
}

// Sets the bounds and answers whether they changed.
bool PlaceWindowAt(ui::TControl* Control, const gfx::TRect& R) {
  if (Control->Left() == R.Left && Control->Top() == R.Top && Control->Width() == R.Width() &&
      Control->Height() == R.Height())
    return false;
  Control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  return true;
}

bool ShowWindowAs(ui::TControl* Control, bool Value) {
  if (Control->Visible() == Value) return false;
  Control->SetVisible(Value);
  return true;
}

}  // namespace

void TCustomDBGridVd::UpdateSearchPanelPlacement() {
  TDBGridSearchPanelVd* settings = SearchPanel();
  TDBGridSearchPanelControlVd* control = SearchPanelControl();
  if (settings == nullptr || control == nullptr || ComponentState().Contains(rtl::csDestroying)) return;
  TDBGridVdNavigatorPanel* nav = NavigatorOf(this);

  // Hidden where it stands, the navigator giving back the room it took there.
  const auto hide = [&] {
    bool changed = PlaceWindowAt(control, gfx::TRect{});
    const bool hidden = ShowWindowAs(control, false);
    if (hidden && nav != nullptr && nav->SearchPanelControl() == control) HorzScrollBarPanelControl()->Resize();
    changed = CalcTopIndent() || hidden || changed;
    if (changed) LayoutChanged();
  };

  if (!settings->Visible()) {
    hide();
    return;
  }
  control->SetLocation(settings->Location());
  switch (settings->Location()) {
    case splGridTopVd: {
      bool changed = false;
      if (nav != nullptr && nav->SearchPanelControl() == control) {
        nav->SetSearchPanelControl(nullptr);
        changed = true;
      }
      if (control->Parent() != this) {
        control->SetParent(this);
        changed = true;
      }
      if (!HandleAllocated()) return;
      control->FindEditor()->Font()->Assign(Font());
      control->ResetVisibleControls();
      const rtl::Integer clientWidth = ClientWidth();
      const rtl::Integer rightIndent = OutBoundaryData()->RightIndent();
      gfx::TRect bounds{0, 0, clientWidth - rightIndent - VertScrollBarPanelControl()->Width(),
                        control->CalcAutoHeight()};
      if (UseRightToLeftAlignment()) {
        bounds.Left = clientWidth - HorzAxis()->GridClientStop();
        bounds.Right = clientWidth - rightIndent;
      }
      changed = PlaceWindowAt(control, bounds) || changed;
      changed = ShowWindowAs(control, true) || changed;
      changed = CalcTopIndent() || changed;
      if (changed) LayoutChanged();
      break;
    }
    case splHorzScrollBarExtraPanelVd: {
      // The navigator holds one search window; one it holds already stays.
      bool handedOver = false;
      if (nav != nullptr && nav->SearchPanelControl() == nullptr) {
        control->SetParent(nullptr);
        nav->SetSearchPanelControl(control);
        handedOver = true;
      }
      if (!HandleAllocated()) return;
      control->ResetVisibleControls();
      const bool shown = ShowWindowAs(control, true);
      // The panel's layout gives the navigator its new width and moves the bar after it.
      if ((handedOver || shown) && nav != nullptr && nav->SearchPanelControl() == control)
        HorzScrollBarPanelControl()->Resize();
      // The room the window had at the top goes back to the band and the rows, and what
      // stands on them (the filter row's editor) moves up with them.
      if (CalcTopIndent()) LayoutChanged();
      break;
    }
    case splExternal:
      if (HandleAllocated()) hide();
      break;
  }
}

void TCustomDBGridVd::LanguageChanged() {
  if (TDBGridSearchPanelControlVd* control = SearchPanelControl()) control->UpdateLanguageVars();
}

}  // namespace vd
