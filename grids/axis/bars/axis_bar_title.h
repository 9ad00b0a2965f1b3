/*
 * Declares an object that belongs to one bar and reaches the grid through it. The value fields
 * hold a meaningful setting only while the matching flag is raised in the bar, so reads should go
 * through the accessors and not the fields. Hint, image index and popup menu have no flag and are
 * returned as they are. Construct must run before the font is used, because the constructor only
 * stores the bar.
 */
#pragma once
// What a bar's title cell shows. The flags of its own values live in the bar's
// AssignedValues; without them it follows the grid's title defaults.

#include "grids/axis/bars/axis_bar_def_values.h"
#include "platform/gfx/font.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"
#include "platform/ui/menus.h"

namespace vd {

class TAxisBarVd;

// A column's title: its caption, font, colour, alignment, image and hint; the data grid's titles
// are TColumnTitleVd.
class TAxisBarTitleVd : public rtl::TPersistent {
  RTL_CLASS(TAxisBarTitleVd, rtl::TPersistent)
  RTL_PUBLISHED(TAxisBarTitleVd, rtl::TPersistent, RTL_PROP(Alignment).Stored(&TAxisBarTitleVd::IsAlignmentStored),
                RTL_PROP(Caption).Stored(&TAxisBarTitleVd::IsCaptionStored),
                RTL_PROP(Color).Stored(&TAxisBarTitleVd::IsColorStored),
                RTL_PROP(EndEllipsis).Stored(&TAxisBarTitleVd::IsEndEllipsisStored),
                RTL_PROP(Font).Stored(&TAxisBarTitleVd::IsFontStored), RTL_PROP(Hint), RTL_PROP(ImageIndex).Default(-1),
                RTL_PROP(TitleButton).Stored(&TAxisBarTitleVd::IsTitleButtonStored),
                RTL_PROP(ToolTips).Stored(&TAxisBarTitleVd::IsToolTipsStored))
 public:
  explicit TAxisBarTitleVd(TAxisBarVd* AxisBar) : FAxisBar(AxisBar) {}
  // Without a grid the default font comes from the bar, so the bar's own font must exist by then.
  void Construct() override;

  void Assign(rtl::TPersistent* Source) override;
  virtual void SetCaption(const rtl::String& Value);
  virtual void RestoreDefaults();
  // Copies the default font into the own one while none is assigned.
  void RefreshDefaultFont();

  // The Default methods give the value that applies while the flag is down, whether or not it is
  // raised now.
  rtl::TAlignment DefaultAlignment();
  rtl::String DefaultCaption();
  gfx::TColor DefaultColor();
  bool DefaultEndEllipsis();
  gfx::TFont* DefaultFont();
  bool DefaultTitleButton();
  bool DefaultToolTips();
  TTextOrientationVd DefaultOrientation();

  TAxisBarVd* AxisBar() const { return FAxisBar; }
  rtl::TAlignment Alignment();
  void SetAlignment(rtl::TAlignment Value);
  rtl::String Caption();
  gfx::TColor Color();
  void SetColor(gfx::TColor Value);
  bool EndEllipsis();
  void SetEndEllipsis(bool Value);
  // May first refresh the own copy from the default, so a read can alter FFont. The title keeps
  // ownership of the result.
  gfx::TFont* Font();
  // Raises no flag itself; that is left to the change event of FFont.
  void SetFont(gfx::TFont* Value) { FFont->Assign(Value); }
  const rtl::String& Hint() const { return FHint; }
  void SetHint(const rtl::String& Value) { FHint = Value; }
  rtl::Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(rtl::Integer Value);
  TTextOrientationVd Orientation();
  void SetOrientation(TTextOrientationVd Value);
  ui::TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(ui::TPopupMenu* Value);
  bool ToolTips();
  void SetToolTips(bool Value);
  bool TitleButton();
  void SetTitleButton(bool Value);

  bool IsAlignmentStored() const;
  bool IsCaptionStored() const;
  bool IsColorStored() const;
  bool IsEndEllipsisStored() const;
  bool IsFontStored() const;
  bool IsTitleButtonStored() const;
  bool IsToolTipsStored() const;
  bool IsOrientationStored() const;

 protected:
  rtl::TPersistent* GetOwner() const override;

 private:
  void FontChanged(rtl::TObject* Sender);
  bool Assigned(int Value) const;
  void Include(int Value);
  TAxisBarCaptionDefValuesVd* Defaults() const;

  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  // Not owned, and used without a null check, so the bar must be there for as long as the title is
  // in use.
  TAxisBarVd* FAxisBar;
  rtl::String FCaption;
  gfx::TColor FColor = gfx::clBtnFace;
  bool FEndEllipsis = false;
  rtl::Owned<gfx::TFont> FFont;
  rtl::String FHint;
  // Keep equal to the published Default(-1): a value equal to the default is not streamed, so a
  // loaded title relies on construction to set it.
  rtl::Integer FImageIndex = -1;
  TTextOrientationVd FOrientation = tohHorizontal;
  // Not owned; the title only points to the menu.
  ui::TPopupMenu* FPopupMenu = nullptr;
  bool FToolTips = false;
  bool FTitleButton = false;
};

}  // namespace vd
