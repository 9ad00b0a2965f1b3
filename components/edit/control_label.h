#pragma once
// The caption label an edit control owns and places beside itself by the rules of its
// label location. Hidden until its own Visible is set; its caption defaults to what the
// owner offers (the bound field's display name, or the owner's name).

#include "platform/rtl/published.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"

namespace vd {

enum TLabelPositionVd {
  lpAboveLeftVd,
  lpAboveCenterVd,
  lpAboveRightVd,
  lpBelowLeftVd,
  lpBelowCenterVd,
  lpBelowRightVd,
  lpLeftTopVd,
  lpLeftTextBaselineVd,
  lpLeftCenterVd,
  lpLeftBottomVd,
  lpRightTopVd,
  lpRightTextBaselineVd,
  lpRightCenterVd,
  lpRightBottomVd
};
RTL_ENUM_INFO(TLabelPositionVd, lpAboveLeftVd, lpAboveCenterVd, lpAboveRightVd, lpBelowLeftVd, lpBelowCenterVd,
              lpBelowRightVd, lpLeftTopVd, lpLeftTextBaselineVd, lpLeftCenterVd, lpLeftBottomVd, lpRightTopVd,
              lpRightTextBaselineVd, lpRightCenterVd, lpRightBottomVd)

enum TSpacingBoundVd { sbNearBoundVd, sbFarBoundVd };
RTL_ENUM_INFO(TSpacingBoundVd, sbNearBoundVd, sbFarBoundVd)

class TControlLabelVd : public ui::TCustomLabel {
  RTL_CLASS(TControlLabelVd, ui::TCustomLabel)
  // Left and Top are the label location's to compute, so they are shown but never filed.
  // The defaults are the framework's starting values, so a new label files nothing.
  RTL_PUBLISHED(TControlLabelVd, ui::TCustomLabel, RTL_PROP(Caption).Stored(&TControlLabelVd::CaptionStored),
                RTL_PROP(Visible).Default(false),
                RTL_PROP_AS(Width, &TControlLabelVd::LabelWidth, &TControlLabelVd::SetLabelWidth)
                    .Stored(&TControlLabelVd::IsSizeStored),
                RTL_PROP_AS(Height, &TControlLabelVd::LabelHeight, &TControlLabelVd::SetLabelHeight)
                    .Stored(&TControlLabelVd::IsSizeStored),
                RTL_PROP_READONLY(Left), RTL_PROP_READONLY(Top), RTL_PROP(Layout).Default(ui::tlTop),
                RTL_PROP(ShowAccelChar).Default(true), RTL_PROP(WordWrap).Default(false),
                RTL_PROP(Transparent).Default(false), RTL_PROP(Color).Stored(&TControlLabelVd::IsColorStored),
                RTL_PROP(Font).Stored(&TControlLabelVd::IsFontStored), RTL_PROP(ParentColor).Default(true),
                RTL_PROP(ParentFont).Default(true), RTL_PROP(ParentShowHint).Default(true),
                RTL_PROP(ShowHint).Stored(&TControlLabelVd::IsShowHintStored), RTL_PROP(PopupMenu),
                RTL_PROP(BiDiMode).Stored(&TControlLabelVd::IsBiDiModeStored), RTL_PROP(ParentBiDiMode).Default(true),
                RTL_PROP(DragMode).Default(ui::dmManual))
 public:
  explicit TControlLabelVd(rtl::TComponent* AOwner) : ui::TCustomLabel(AOwner) {}
  void Construct() override;

  rtl::String Caption() { return GetText(); }
  // An empty caption returns to the owner's default.
  void SetCaption(const rtl::String& Value);
  bool CaptionStored() const { return FCaptionStored; }
  // The label's own visibility; it shows only while its edit shows too.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int LabelWidth() const { return Width(); }
  int LabelHeight() const { return Height(); }
  void SetLabelWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetLabelHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  // A hidden label's size is the owner's to choose again when it shows.
  bool IsSizeStored() const { return FVisible; }
  // Taken from the parent, the hint setting is the parent's to file.
  bool IsShowHintStored() const { return !ParentShowHint(); }
  // Taken from the parent, the reading direction is the parent's to file; set on the label,
  // it is filed whatever it is.
  bool IsBiDiModeStored() const { return !ParentBiDiMode(); }

  virtual void UpdateVisibility();
  virtual void UpdateCaption();
  void UpdateParent();

 protected:
  void AdjustBounds() override;
  void Loaded() override;

 private:
  bool FCaptionStored = false;
  bool FVisible = false;
};

class TControlLabelLocationVd : public rtl::TPersistent {
  RTL_CLASS(TControlLabelLocationVd, rtl::TPersistent)
  RTL_PUBLISHED(TControlLabelLocationVd, rtl::TPersistent, RTL_PROP(Spacing).Default(3), RTL_PROP(Offset).Default(0),
                RTL_PROP(Position).Default(lpAboveLeftVd), RTL_PROP(LabelSpacingBound).Default(sbNearBoundVd))
 public:
  explicit TControlLabelLocationVd(ui::TControl* AEditControl) : FEditControl(AEditControl) {}
  void Assign(rtl::TPersistent* Source) override;

  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  int Offset() const { return FOffset; }
  void SetOffset(int Value);
  TLabelPositionVd Position() const { return FPosition; }
  void SetPosition(TLabelPositionVd Value);
  TSpacingBoundVd LabelSpacingBound() const { return FLabelSpacingBound; }
  void SetLabelSpacingBound(TSpacingBoundVd Value);

  // Where a label of that size goes beside the edit control.
  void CalcLabelPosForControl(int LabelWidth, int LabelHeight, ui::TPoint& LabelPos);

 private:
  void Changed();

  int FSpacing = 3;
  int FOffset = 0;
  TLabelPositionVd FPosition = lpAboveLeftVd;
  ui::TControl* FEditControl;
  TSpacingBoundVd FLabelSpacingBound = sbNearBoundVd;
};

// Places Label beside its edit control as Location says; nothing without either.
void PlaceControlLabelVd(TControlLabelVd* Label, TControlLabelLocationVd* Location);

}  // namespace vd
