#pragma once
// The search strips' small pictures: the buttons' glyphs at 10 x 10 and 12 x 12, each with a
// greyed list for the disabled look, drawn in code when the search-panel unit starts. One
// instance lives for that unit's life.

#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/component.h"

namespace vd {

// Where each glyph stands in every list; 0 to 9 stay blank (a button made with index 9 shows
// nothing until its state gives it one of these).
inline constexpr rtl::Integer SearchPanelResCancelFilter = 10;
inline constexpr rtl::Integer SearchPanelResFindNext = 11;
inline constexpr rtl::Integer SearchPanelResFindPrev = 12;
inline constexpr rtl::Integer SearchPanelResOptions = 13;
inline constexpr rtl::Integer SearchPanelResApplyFilter = 14;

class TSearchPanelRes : public rtl::TComponent {
  RTL_CLASS(TSearchPanelRes, rtl::TComponent)
 public:
  explicit TSearchPanelRes(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  void Construct() override;

  [[nodiscard]] gfx::TImageList* IMList10() const { return FIMList10.get(); }
  [[nodiscard]] gfx::TImageList* IMList10D() const { return FIMList10D.get(); }
  [[nodiscard]] gfx::TImageList* IMList12() const { return FIMList12.get(); }
  [[nodiscard]] gfx::TImageList* IMList12_D() const { return FIMList12_D.get(); }
  [[nodiscard]] gfx::TImageList* IMList10Bmp() const { return FIMList10Bmp.get(); }
  [[nodiscard]] gfx::TImageList* IMList10DBmp() const { return FIMList10DBmp.get(); }

  // The themed lists while style services are enabled, the classic ones otherwise.
  [[nodiscard]] gfx::TCustomImageList* GetIMList10() const;
  [[nodiscard]] gfx::TCustomImageList* GetIMList10Disabled() const;

 private:
  rtl::Owned<gfx::TImageList> FIMList10;
  rtl::Owned<gfx::TImageList> FIMList10D;
  rtl::Owned<gfx::TImageList> FIMList12;
  rtl::Owned<gfx::TImageList> FIMList12_D;
  rtl::Owned<gfx::TImageList> FIMList10Bmp;
  rtl::Owned<gfx::TImageList> FIMList10DBmp;
};

// Nil outside the search-panel unit's life.
TSearchPanelRes* SearchPanelRes();
void MakeSearchPanelRes();
void FreeSearchPanelRes();

// The tool windows' clearing cross, a Size x Size glyph with its top left at (X, Y); the grid
// resources draw their clear-search cross with it too.
void DrawToolCrossGlyphVd(gfx::TCanvas* Canvas, int X, int Y, int Size, gfx::TColor Colour);

}  // namespace vd
