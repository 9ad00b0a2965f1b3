#pragma once
// The row detail panel's settings as its part reads and writes them: whether the panel is
// active and open, its size and bounds, the frame its window takes and the control that takes
// the focus. The settings object (TRowDetailPanelVd) answers it; the part, which places the
// window and draws the sign, needs nothing more of it.

#include "platform/gfx/color.h"
#include "platform/ui/control_types.h"
#include "platform/ui/extctrls.h"

namespace vd {

class TRowDetailPanelSettingsVd {
 public:
  [[nodiscard]] virtual bool Active() const = 0;
  [[nodiscard]] virtual bool Visible() const = 0;
  virtual void SetVisible(bool Value) = 0;
  [[nodiscard]] virtual rtl::Integer Width() const = 0;
  [[nodiscard]] virtual rtl::Integer Height() const = 0;
  virtual void SetHeight(rtl::Integer Value) = 0;
  [[nodiscard]] virtual rtl::Integer MinHeight() const = 0;
  [[nodiscard]] virtual rtl::Integer MaxHeight() const = 0;
  [[nodiscard]] virtual bool VertSizing() const = 0;
  [[nodiscard]] virtual rtl::Integer SizingBarHeight() const = 0;
  [[nodiscard]] virtual bool SizingBarBeveled() const = 0;
  [[nodiscard]] virtual ui::TWinControl* ActiveControl() const = 0;
  [[nodiscard]] virtual ui::TBevelEdges BevelEdges() const = 0;
  [[nodiscard]] virtual ui::TBevelCut BevelInner() const = 0;
  [[nodiscard]] virtual ui::TBevelCut BevelOuter() const = 0;
  [[nodiscard]] virtual ui::TBevelKind BevelKind() const = 0;
  [[nodiscard]] virtual rtl::Integer BevelWidth() const = 0;
  [[nodiscard]] virtual ui::TBorderStyle BorderStyle() const = 0;
  [[nodiscard]] virtual gfx::TColor Color() const = 0;
  [[nodiscard]] virtual bool ParentColor() const = 0;

 protected:
  TRowDetailPanelSettingsVd() = default;
  TRowDetailPanelSettingsVd(const TRowDetailPanelSettingsVd&) = default;
  TRowDetailPanelSettingsVd& operator=(const TRowDetailPanelSettingsVd&) = default;
  // Never freed through this view: the grid owns the settings.
  ~TRowDetailPanelSettingsVd() = default;
};

}  // namespace vd
