#pragma once
// The window the row detail panel opens under the current row: a child of the grid that the
// application fills with its own controls. Hidden and without size until the panel opens it.
// With VertSizing a bar below the client area, outside it, drags the panel's height.

#include <utility>

#include "platform/rtl/event.h"
#include "platform/ui/extctrls.h"

namespace vd {

class TCustomDBGridVd;

// The sizing bar dragged the window's bottom to Height.
using TRowDetailSizingBarDragEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::Integer Height)>;

class TRowDetailPanelControlVd : public ui::TCustomPanel {
  RTL_CLASS(TRowDetailPanelControlVd, ui::TCustomPanel)
  RTL_PUBLISHED(TRowDetailPanelControlVd, ui::TCustomPanel, RTL_PROP(Left), RTL_PROP(Top), RTL_PROP(Width),
                RTL_PROP(Height))
 public:
  explicit TRowDetailPanelControlVd(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(ui::TMessage& Message) override;

  // The grid that owns the window; nil for a window made on its own (by a reader).
  [[nodiscard]] TCustomDBGridVd* Grid() const;
  // Both recreate the window, whose frame they change.
  [[nodiscard]] bool VertSizing() const { return FVertSizing; }
  void SetVertSizing(bool Value);
  [[nodiscard]] rtl::Integer SizingBarHeight() const { return FSizingBarHeight; }
  void SetSizingBarHeight(rtl::Integer Value);
  // Two bevel lines on top of the sizing bar.
  [[nodiscard]] bool SizingBarBeveled() const { return FSizingBarBeveled; }
  void SetSizingBarBeveled(bool Value);
  // Off: a right click on the panel shows no menu of the grid's.
  [[nodiscard]] bool ParentPopupMenu() const { return FParentPopupMenu; }
  void SetParentPopupMenu(bool Value) { FParentPopupMenu = Value; }
  // What the last non-client hit test and press saw, in window and client coordinates.
  [[nodiscard]] gfx::TPoint LastHitTest() const { return FHitTest; }
  [[nodiscard]] bool SizeArea() const { return FSizeArea; }
  // The row detail part takes the height the bar drags to into the panel's settings.
  [[nodiscard]] const TRowDetailSizingBarDragEventVd& OnSizingBarDrag() const { return FOnSizingBarDrag; }
  void SetOnSizingBarDrag(TRowDetailSizingBarDragEventVd Value) { FOnSizingBarDrag = std::move(Value); }

 protected:
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;

 private:
  void WMNCCalcSize(ui::TMessage& Message);
  void WMNCHitTest(ui::TMessage& Message);
  void WMSetCursor(ui::TMessage& Message);
  void WMNCLButtonDown(ui::TMessage& Message);
  void WMNCLButtonUp(ui::TMessage& Message);
  void WMNCPaint(ui::TMessage& Message);
  void WMContextMenu(ui::TMessage& Message);
  void CMChildKey(ui::TMessage& Message);
  void CMDesignHitTest(ui::TMessage& Message);
  // Whether a point in window coordinates lies below the client area.
  [[nodiscard]] bool BelowClient(gfx::TPoint WindowPoint);
  void RecreateIfShown();

  gfx::TPoint FDownGlobPos{};
  gfx::TPoint FHitTest{};
  bool FParentPopupMenu = true;
  bool FSizeArea = false;
  bool FSizingBarBeveled = true;
  rtl::Integer FSizingBarHeight = 8;
  bool FVertSizing = false;
  rtl::Integer FYDelta = 0;
  TRowDetailSizingBarDragEventVd FOnSizingBarDrag;
};

}  // namespace vd
