#pragma once
// The border a flat axis grid draws itself in its non-client area instead of the system's
// client edge: which sides, in which colour, and whether the grid draws it at all. A
// change that switches between the grid's own border and the system's recreates the
// window, because only window creation decides the frame styles.

#include "platform/gfx/color.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/ui/control_types.h"

namespace vd {

class TCustomDBAxisGridVd;

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
RTL_ENUM_INFO(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
using TEdgeBorders = rtl::Set<TEdgeBorder>;
inline const TEdgeBorders kAllEdgeBorders{ebLeft, ebTop, ebRight, ebBottom};

class TControlBorderVd : public rtl::TPersistent {
  RTL_CLASS(TControlBorderVd, rtl::TPersistent)
  RTL_PUBLISHED(TControlBorderVd, rtl::TPersistent, RTL_PROP(Color).Default(gfx::clDefault), RTL_PROP(EdgeBorders),
                RTL_PROP(ExtendedDraw).Stored(&TControlBorderVd::IsExtendedDrawStored),
                RTL_PROP(ExtendedDrawStored).Default(false))
 public:
  explicit TControlBorderVd(TCustomDBAxisGridVd* AGrid) : FGrid(AGrid) {}

  // Copies the four settings of another border through their setters; any other source
  // is refused as the framework refuses it.
  void Assign(rtl::TPersistent* Source) override;

  // Whether the grid would draw its own border with these settings: only a flat grid
  // does, and then when it is 3D, coloured or open on a side.
  bool DefaultExtendedDraw();
  void UpdateExtendedDraw();
  bool IsExtendedDrawStored() const { return FExtendedDrawStored; }

  gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value);
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders Value);
  bool ExtendedDraw() { return FExtendedDrawStored ? FExtendedDraw : DefaultExtendedDraw(); }
  void SetExtendedDraw(bool Value);
  bool ExtendedDrawStored() const { return FExtendedDrawStored; }
  void SetExtendedDrawStored(bool Value);
  bool Ctl3D() const;
  void SetCtl3D(bool Value);
  ui::TBorderStyle Style() const;
  void SetStyle(ui::TBorderStyle Value);
  TCustomDBAxisGridVd* Grid() const { return FGrid; }

 private:
  // Remembers whether the grid drew its own border before a change of a setting.
  void BeforeChange() { FOldExtendedDraw = DefaultExtendedDraw(); }
  void AfterChange();

  gfx::TColor FColor = gfx::clDefault;
  TEdgeBorders FEdgeBorders = kAllEdgeBorders;
  bool FExtendedDraw = false;
  bool FExtendedDrawStored = false;
  TCustomDBAxisGridVd* FGrid;
  bool FOldExtendedDraw = false;
};

}  // namespace vd
