#pragma once
// The row detail panel's settings: whether rows may open a panel under the current record,
// whether it is open, its size and the look its window takes. Every change places the window
// again through the grid.

#include "grids/dbgrid/parts/row_detail_events.h"
#include "grids/dbgrid/parts/row_detail_settings.h"
#include "platform/gfx/color.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/ui/extctrls.h"

namespace vd {

class TCustomDBGridVd;

class TRowDetailPanelVd : public rtl::TPersistent, public TRowDetailPanelSettingsVd {
  RTL_CLASS(TRowDetailPanelVd, rtl::TPersistent)
  RTL_PUBLISHED(TRowDetailPanelVd, rtl::TPersistent, RTL_PROP(Active).Default(false),
                RTL_PROP(ActiveControl),
                RTL_PROP(BevelEdges).Default(ui::TBevelEdges{ui::beLeft, ui::beTop, ui::beRight, ui::beBottom}),
                RTL_PROP(BevelInner).Default(ui::bvRaised), RTL_PROP(BevelOuter).Default(ui::bvLowered),
                RTL_PROP(BevelKind).Default(ui::bkNone), RTL_PROP(BevelWidth).Default(1),
                RTL_PROP(BorderStyle).Default(ui::bsSingle),
                RTL_PROP(Color).Stored(&TRowDetailPanelVd::IsColorStored), RTL_PROP(Height).Default(120),
                RTL_PROP(MaxHeight).Default(0), RTL_PROP(MinHeight).Default(1),
                RTL_PROP(ParentColor).Default(false), RTL_PROP(ParentPopupMenu).Default(true),
                RTL_PROP(SizingBarBeveled).Default(true), RTL_PROP(SizingBarHeight).Default(8),
                RTL_PROP(VertSizing).Default(false), RTL_PROP(Width).Default(0))
 public:
  explicit TRowDetailPanelVd(TCustomDBGridVd* AGrid);
  // Another panel's settings give their Active only; anything else cannot be assigned.
  void Assign(rtl::TPersistent* Source) override;

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] bool Active() const override { return FActive; }
  // Switching off closes the panel; at design time switching on opens it.
  void SetActive(bool Value);
  // Open under the current row. Opening needs an active link on a record; the grid's centre
  // and its events may refuse either way.
  [[nodiscard]] bool Visible() const override { return FVisible; }
  void SetVisible(bool Value) override;
  // 0: up to the right edge of the scrolling area.
  [[nodiscard]] rtl::Integer Width() const override { return FWidth; }
  void SetWidth(rtl::Integer Value);
  // Raised to MinHeight, then lowered to MaxHeight when that is set.
  [[nodiscard]] rtl::Integer Height() const override { return FHeight; }
  void SetHeight(rtl::Integer Value) override;
  [[nodiscard]] rtl::Integer MinHeight() const override { return FMinHeight; }
  void SetMinHeight(rtl::Integer Value);
  // 0: no maximum. The current height stays as it is until it or VertSizing is written.
  [[nodiscard]] rtl::Integer MaxHeight() const override { return FMaxHeight; }
  void SetMaxHeight(rtl::Integer Value);
  [[nodiscard]] bool VertSizing() const override { return FVertSizing; }
  void SetVertSizing(bool Value);
  [[nodiscard]] rtl::Integer SizingBarHeight() const override { return FSizingBarHeight; }
  void SetSizingBarHeight(rtl::Integer Value);
  [[nodiscard]] bool SizingBarBeveled() const override { return FSizingBarBeveled; }
  void SetSizingBarBeveled(bool Value);
  // The control of the panel that takes the focus when the keys move into it. The grid
  // hears of its going.
  [[nodiscard]] ui::TWinControl* ActiveControl() const override { return FActiveControl; }
  void SetActiveControl(ui::TWinControl* Value);
  [[nodiscard]] ui::TBevelEdges BevelEdges() const override { return FBevelEdges; }
  void SetBevelEdges(ui::TBevelEdges Value);
  [[nodiscard]] ui::TBevelCut BevelInner() const override { return FBevelInner; }
  void SetBevelInner(ui::TBevelCut Value);
  [[nodiscard]] ui::TBevelCut BevelOuter() const override { return FBevelOuter; }
  void SetBevelOuter(ui::TBevelCut Value);
  [[nodiscard]] ui::TBevelKind BevelKind() const override { return FBevelKind; }
  void SetBevelKind(ui::TBevelKind Value);
  [[nodiscard]] rtl::Integer BevelWidth() const override { return FBevelWidth; }
  void SetBevelWidth(rtl::Integer Value);
  [[nodiscard]] ui::TBorderStyle BorderStyle() const override { return FBorderStyle; }
  void SetBorderStyle(ui::TBorderStyle Value);
  // The grid's colour while ParentColor is on.
  [[nodiscard]] gfx::TColor Color() const override;
  // Also switches ParentColor off.
  void SetColor(gfx::TColor Value);
  [[nodiscard]] bool ParentColor() const override { return FParentColor; }
  void SetParentColor(bool Value);
  // Kept by the window, which answers the context-menu message by it.
  [[nodiscard]] bool ParentPopupMenu() const;
  void SetParentPopupMenu(bool Value);
  [[nodiscard]] bool IsColorStored() const;

 private:
  void Changed();

  TCustomDBGridVd* FGrid;
  bool FActive = false;
  bool FVisible = false;
  rtl::Integer FWidth = 0;
  rtl::Integer FHeight = 120;
  rtl::Integer FMinHeight = 1;
  rtl::Integer FMaxHeight = 0;
  bool FVertSizing = false;
  rtl::Integer FSizingBarHeight = 8;
  bool FSizingBarBeveled = true;
  ui::TWinControl* FActiveControl = nullptr;
  ui::TBevelEdges FBevelEdges{ui::beLeft, ui::beTop, ui::beRight, ui::beBottom};
  ui::TBevelCut FBevelInner = ui::bvRaised;
  ui::TBevelCut FBevelOuter = ui::bvLowered;
  ui::TBevelKind FBevelKind = ui::bkNone;
  rtl::Integer FBevelWidth = 1;
  ui::TBorderStyle FBorderStyle = ui::bsSingle;
  gfx::TColor FColor;
  bool FParentColor = false;
};

}  // namespace vd
