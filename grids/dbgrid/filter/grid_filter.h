#pragma once
// The title filter's grid-wide settings: whether and where the filter row shows, its
// colours, font and height, and whether a changed filter applies at once.

#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/stored_default.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomDBGridVd;

enum TSTFilterLocationVd { stflUnderTitleFilterVd, stflInTitleFilterVd };
RTL_ENUM_INFO(TSTFilterLocationVd, stflUnderTitleFilterVd, stflInTitleFilterVd)

enum TDBGridFilterButtonDrawTimeVd { fbdtAlwaysVd, fbdtWhenRowHotVd, fbdtWhenCellHotVd };
RTL_ENUM_INFO(TDBGridFilterButtonDrawTimeVd, fbdtAlwaysVd, fbdtWhenRowHotVd, fbdtWhenCellHotVd)

// The grid's title filters (STFilter()): whether the filter row shows, where, and how it looks.
class TSTDBGridVdFilter : public rtl::TPersistent {
  RTL_CLASS(TSTDBGridVdFilter, rtl::TPersistent)
  RTL_PUBLISHED(TSTDBGridVdFilter, rtl::TPersistent, RTL_PROP(Color).Default(gfx::clDefault),
                RTL_PROP(FilterButtonDrawBackTime).Stored(&TSTDBGridVdFilter::FilterButtonDrawBackTimeStored),
                RTL_PROP(FilterButtonDrawBackTimeStored).Default(false),
                RTL_PROP(FilterButtonDrawTime).Default(fbdtAlwaysVd),
                RTL_PROP(Font).Stored(&TSTDBGridVdFilter::IsFontStored),
                RTL_PROP(HorzLineColor).Default(gfx::clDefault),
                RTL_PROP(InstantApply).Stored(&TSTDBGridVdFilter::IsInstantApplyStored), RTL_PROP(Local).Default(false),
                RTL_PROP(Location).Default(stflUnderTitleFilterVd), RTL_PROP(ParentFont).Default(true),
                RTL_PROP(RowHeight).Default(0), RTL_PROP(RowLines).Default(0),
                RTL_PROP(VertLineColor).Default(gfx::clDefault), RTL_PROP(Visible).Default(false))
 public:
  explicit TSTDBGridVdFilter(TCustomDBGridVd* Grid) : FGrid(Grid) {}
  void Construct() override;

  // Visible and Local only: the rest is the look of one grid.
  void Assign(rtl::TPersistent* Source) override;
  // While above zero the grid neither moves nor hides the filter editor.
  void BeginUpdate() { ++FUpateCount; }
  void EndUpdate() {
    if (FUpateCount > 0) --FUpateCount;
  }
  [[nodiscard]] rtl::Integer UpdateCount() const { return FUpateCount; }

  [[nodiscard]] virtual gfx::TFont* DefaultFont();
  // Color, else the window colour moved 8/255 toward the grid's fixed colour.
  [[nodiscard]] virtual gfx::TColor GetColor();
  // The stored colours, else the grid lines' dark colour.
  [[nodiscard]] virtual gfx::TColor GetHorzLineColor();
  [[nodiscard]] virtual gfx::TColor GetVertLineColor();
  // The filter row's height in the grid, line excluded.
  [[nodiscard]] rtl::Integer RowFullRowHeight();
  // The editor button's height for the filter row; a row well above the button's width
  // keeps the button at its standard height.
  void UpdateInplaceEditorButtonHeight();
  [[nodiscard]] rtl::Integer InplaceEditorButtonHeight() const { return FInplaceEditorButtonHeight; }

  [[nodiscard]] TCustomDBGridVd* Grid() const { return FGrid; }
  [[nodiscard]] gfx::TColor Color() const { return FColor; }
  void SetColor(gfx::TColor Value);
  [[nodiscard]] TEditButtonDrawBackTimeVd FilterButtonDrawBackTime() const;
  void SetFilterButtonDrawBackTime(TEditButtonDrawBackTimeVd Value);
  [[nodiscard]] bool FilterButtonDrawBackTimeStored() const { return FFilterButtonDrawBackTime.Stored(); }
  void SetFilterButtonDrawBackTimeStored(bool Value);
  [[nodiscard]] TDBGridFilterButtonDrawTimeVd FilterButtonDrawTime() const { return FFilterButtonDrawTime; }
  void SetFilterButtonDrawTime(TDBGridFilterButtonDrawTimeVd Value);
  [[nodiscard]] gfx::TFont* Font() const { return FFont.get(); }
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  [[nodiscard]] gfx::TColor HorzLineColor() const { return FHorzLineColor; }
  void SetHorzLineColor(gfx::TColor Value);
  // The stored value once set, else Local.
  [[nodiscard]] bool InstantApply() const;
  void SetInstantApply(bool Value);
  [[nodiscard]] bool Local() const { return FLocal; }
  void SetLocal(bool Value) { FLocal = Value; }
  [[nodiscard]] TSTFilterLocationVd Location() const { return FLocation; }
  void SetLocation(TSTFilterLocationVd Value);
  [[nodiscard]] bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  [[nodiscard]] rtl::Integer RowHeight() const { return FRowHeight; }
  void SetRowHeight(rtl::Integer Value);
  [[nodiscard]] rtl::Integer RowLines() const { return FRowLines; }
  void SetRowLines(rtl::Integer Value);
  [[nodiscard]] gfx::TColor VertLineColor() const { return FVertLineColor; }
  void SetVertLineColor(gfx::TColor Value);
  [[nodiscard]] bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  // The grid calls this when its own font changed.
  void RefreshDefaultFont();
  [[nodiscard]] bool IsFontStored() const { return !FParentFont; }
  [[nodiscard]] bool IsInstantApplyStored() const { return FInstantApply.Stored(); }

 private:
  void FontChanged(rtl::TObject* Sender);
  void LayoutChanged();
  void Invalidate();
  [[nodiscard]] TEditButtonDrawBackTimeVd DefaultFilterButtonDrawBackTime() const;

  gfx::TColor FColor = gfx::clDefault;
  TStoredDefaultVd<TEditButtonDrawBackTimeVd> FFilterButtonDrawBackTime{edbtAlwaysVd};
  TDBGridFilterButtonDrawTimeVd FFilterButtonDrawTime = fbdtAlwaysVd;
  rtl::Owned<gfx::TFont> FFont;
  TCustomDBGridVd* FGrid;
  gfx::TColor FHorzLineColor = gfx::clDefault;
  rtl::Integer FInplaceEditorButtonHeight = 0;
  TStoredDefaultVd<bool> FInstantApply{false};
  bool FLocal = false;
  TSTFilterLocationVd FLocation = stflUnderTitleFilterVd;
  bool FParentFont = true;
  rtl::Integer FRowHeight = 0;
  rtl::Integer FRowLines = 0;
  rtl::Integer FUpateCount = 0;
  gfx::TColor FVertLineColor = gfx::clDefault;
  bool FVisible = false;
  // Set while the filter copies the grid's font, which is no choice of the user's.
  bool FCopyingFont = false;
};

}  // namespace vd
