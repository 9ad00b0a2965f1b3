#pragma once
// The data grid's two scroll-bar settings, and the extra panel the horizontal one carries:
// the record count, the dataset navigator and the selection's aggregation, shown by the
// navigator strip of the grid's horizontal scroll-bar panel.

#include "components/grid/scrolling/grid_scroll_bar.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "platform/rtl/object.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomDBGridVd;
class THorzDBGridVdScrollBar;

// The panel's own switch lives here; what it shows lives in the navigator strip, so the
// strip and this setting never disagree. Before the grid made its panels the strip's
// defaults are read, and written values are dropped.
class TDBGridVdScrollBarPanel : public rtl::TPersistent {
  RTL_CLASS(TDBGridVdScrollBarPanel, rtl::TPersistent)
  RTL_PUBLISHED(TDBGridVdScrollBarPanel, rtl::TPersistent, RTL_PROP(Visible).Default(false), RTL_PROP(NavigatorButtons),
                RTL_PROP(VisibleItems))
 public:
  explicit TDBGridVdScrollBarPanel(THorzDBGridVdScrollBar* AScrollBar) : FScrollBar(AScrollBar) {}
  // Another extra panel gives its three settings.
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TCustomDBGridVd* Grid() const;
  [[nodiscard]] bool Visible() const { return FVisible; }
  // A new value lays the grid out again: the horizontal bar stays while the panel shows.
  void SetVisible(bool Value);
  [[nodiscard]] TNavButtonSetVd NavigatorButtons() const;
  void SetNavigatorButtons(TNavButtonSetVd Value);
  [[nodiscard]] TGridSBItemsVd VisibleItems() const;
  void SetVisibleItems(TGridSBItemsVd Value);

 private:
  // The strip of the grid's horizontal scroll-bar panel; nil before the grid made it.
  [[nodiscard]] TDBGridVdNavigatorPanel* Navigator() const;

  THorzDBGridVdScrollBar* FScrollBar;
  bool FVisible = false;
};

class THorzDBGridVdScrollBar : public TGridScrollBarVd {
  RTL_CLASS(THorzDBGridVdScrollBar, TGridScrollBarVd)
  RTL_PUBLISHED(THorzDBGridVdScrollBar, TGridScrollBarVd, RTL_PROP(ExtraPanel), RTL_PROP(Height).Default(0),
                RTL_PROP(SmoothStep).Default(true), RTL_PROP(VisibleMode).Default(sbAutoShowVd))
 public:
  THorzDBGridVdScrollBar(TCustomGridVd* AGrid, ui::TScrollBarKind AKind) : TGridScrollBarVd(AGrid, AKind) {}
  // Scrolls by pixels from the start, and makes its extra panel.
  void Construct() override;

  [[nodiscard]] TDBGridVdScrollBarPanel* ExtraPanel() const { return FExtraPanel.get(); }
  void SetExtraPanel(TDBGridVdScrollBarPanel* Value) { FExtraPanel->Assign(Value); }
  [[nodiscard]] rtl::Integer Height() const { return Size(); }
  void SetHeight(rtl::Integer Value) { SetSize(Value); }

  // The bar stays while the extra panel shows: it carries the panel.
  bool IsScrollBarNeeded() override;
  void SmoothStepChanged() override {}
  // A thinner vertical bar sets the corner's height, unless the panel keeps the full one.
  rtl::Integer ActualScrollBarBoxSize() override;
  // The extra panel with a vertical bar of the default size.
  bool IsKeepMaxSizeInDefault() override;
  bool ScrollBarPanel() override { return FExtraPanel->Visible(); }

 private:
  rtl::Owned<TDBGridVdScrollBarPanel> FExtraPanel;
};

class TVertDBGridVdScrollBar : public TGridScrollBarVd {
  RTL_CLASS(TVertDBGridVdScrollBar, TGridScrollBarVd)
  RTL_PUBLISHED(TVertDBGridVdScrollBar, TGridScrollBarVd, RTL_PROP(SmoothStep).Default(false),
                RTL_PROP(VisibleMode).Default(sbAutoShowVd), RTL_PROP(Width).Default(0))
 public:
  TVertDBGridVdScrollBar(TCustomGridVd* AGrid, ui::TScrollBarKind AKind)
      : TGridScrollBarVd(AGrid, AKind), FSystemScrollBar(true) {}

  [[nodiscard]] rtl::Integer Width() const { return Size(); }
  void SetWidth(rtl::Integer Value) { SetSize(Value); }
  // The bar has the system's look.
  [[nodiscard]] bool SystemScrollBar() const { return FSystemScrollBar; }
  void SmoothStepChanged() override {}
  // Showing itself when needed, the bar also stays while the grid keeps its record-number bar.
  bool IsScrollBarNeeded() override;

 private:
  bool FSystemScrollBar;
};

}  // namespace vd
