#pragma once
// How selections and the focus frame are drawn: a style shared by many grids, and each
// grid's own parameters, which fall back to the shared style.

#include "components/base/object_list.h"
#include "platform/rtl/component.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/rtl/units.h"

namespace vd {

class TCustomGridVd;

enum TGridSelectionDrawStyleVd { gsdsDefaultVd, gsdsClassicVd, gsdsGridThemedVd, gsdsListViewThemedVd };
RTL_ENUM_INFO(TGridSelectionDrawStyleVd, gsdsDefaultVd, gsdsClassicVd, gsdsGridThemedVd, gsdsListViewThemedVd)

class TGridDrawStyleVd : public rtl::TComponent {
  RTL_CLASS(TGridDrawStyleVd, rtl::TComponent)
  RTL_PUBLISHED(TGridDrawStyleVd, rtl::TComponent,
                RTL_PROP(DrawFocusFrame).Stored(&TGridDrawStyleVd::DrawFocusFrameStored),
                RTL_PROP(DrawFocusFrameStored).Default(false), RTL_PROP(SelectionStyle).Default(gsdsDefaultVd))
 public:
  explicit TGridDrawStyleVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  void Destroy() override;

  virtual bool DefaultDrawFocusFrame();
  virtual TGridSelectionDrawStyleVd GetDefaultActualSelectionStyle();

  void AddChangeNotification(TCustomGridVd* Grid);
  void RemoveChangeNotification(TCustomGridVd* Grid);
  bool GridInChangeNotification(TCustomGridVd* Grid) const;
  void Changed();
  TGridSelectionDrawStyleVd GetActualSelectionStyle();
  static bool IsCustomStyleActive();

  bool DrawFocusFrame();
  void SetDrawFocusFrame(bool Value);
  bool DrawFocusFrameStored() const { return FDrawFocusFrameStored; }
  void SetDrawFocusFrameStored(bool Value);
  TGridSelectionDrawStyleVd SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TGridSelectionDrawStyleVd Value);

 private:
  bool FDrawFocusFrame = false;
  bool FDrawFocusFrameStored = false;
  TObjectListVd FGrids;
  TGridSelectionDrawStyleVd FSelectionStyle = gsdsDefaultVd;
};

// The process-wide style of every grid without one of its own; null outside the grid
// unit's life, or after it was freed.
TGridDrawStyleVd* GetGridDefaultDrawStyle();
// The built-in rules a grid falls back to while it has no draw style at all.
TGridSelectionDrawStyleVd GridBuiltInSelectionStyle();
bool GridBuiltInDrawFocusFrame(TGridSelectionDrawStyleVd ActualStyle);

class TGridSelectionDrawParamsVd : public rtl::TPersistent {
  RTL_CLASS(TGridSelectionDrawParamsVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridSelectionDrawParamsVd, rtl::TPersistent, RTL_PROP(SelectionStyle).Default(gsdsDefaultVd),
                RTL_PROP(DrawFocusFrame).Stored(&TGridSelectionDrawParamsVd::DrawFocusFrameStored),
                RTL_PROP(DrawFocusFrameStored).Default(false))
 public:
  explicit TGridSelectionDrawParamsVd(TCustomGridVd* AGrid) : FGrid(AGrid) {}

  virtual bool DefaultDrawFocusFrame();
  TGridSelectionDrawStyleVd GetActualSelectionStyle();

  TCustomGridVd* Grid() const { return FGrid; }
  bool DrawFocusFrame();
  void SetDrawFocusFrame(bool Value);
  bool DrawFocusFrameStored() const { return FDrawFocusFrameStored; }
  void SetDrawFocusFrameStored(bool Value);
  TGridSelectionDrawStyleVd SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TGridSelectionDrawStyleVd Value);

 private:
  bool FDrawFocusFrame = false;
  bool FDrawFocusFrameStored = false;
  TCustomGridVd* FGrid;
  TGridSelectionDrawStyleVd FSelectionStyle = gsdsDefaultVd;
};

void InitGridVd();
void FinalizeGridVd();
inline constexpr rtl::TUnit GridVdUnit{"GridVd", &InitGridVd, &FinalizeGridVd};

}  // namespace vd
