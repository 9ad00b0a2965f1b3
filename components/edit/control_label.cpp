// The caption label of an edit control and the rules that place it.

#include "components/edit/control_label.h"

#include "components/edit/db_edit/db_edit_intf.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// Keeps a caption label in step with the edit control it belongs to, in text, parent, visibility
// and place. The label and its location object reach the edit only through IControlLabelOwnerVd,
// and skip the call when it is not supported. A change of label size or location setting is
// reported to the owner, which can then have PlaceControlLabelVd compute and apply the new
// position. The label has a parent only while it is wanted visible, has a FocusControl and is not
// loading.
IControlLabelOwnerVd* LabelOwnerOf(rtl::TObject* Object) {
  IControlLabelOwnerVd* owner = nullptr;
  rtl::Supports(Object, owner);
  return owner;
}

}  // namespace

void TControlLabelVd::Construct() {
  ui::TCustomLabel::Construct();
  SetName(u"SubLabel");
  SetSubComponent(true);
  AdjustBounds();
  // The inherited setter is called directly because the label's own SetVisible returns early when
  // FVisible is already false.
  ui::TControl::SetVisible(false);
  FVisible = false;
  UpdateCaption();
}

void TControlLabelVd::AdjustBounds() {
  // A new caption or font can change the size, and for positions above or to the left the corner
  // depends on that size, so the owner is asked to place the label again.
  ui::TCustomLabel::AdjustBounds();
  if (IControlLabelOwnerVd* owner = LabelOwnerOf(Owner())) owner->AdjustLabelBounds();
}

void TControlLabelVd::Loaded() {
  ui::TCustomLabel::Loaded();
  // UpdateParent refuses a parent during loading, so it is repeated here once loading is over.
  UpdateParent();
}

void TControlLabelVd::SetCaption(const rtl::String& Value) {
  if (Value.empty()) {
    FCaptionStored = false;
    UpdateCaption();
    return;
  }
  SetText(Value);
  FCaptionStored = true;
  Invalidate();
}

void TControlLabelVd::UpdateCaption() {
  // An assigned caption wins over the owner's default. Without a FocusControl there is no one to
  // ask and the text stays.
  if (FCaptionStored || FocusControl() == nullptr) return;
  if (IControlLabelOwnerVd* owner = LabelOwnerOf(FocusControl())) SetText(owner->GetLabelCaption());
}

void TControlLabelVd::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  // The parent comes first, so that the label already has a place to appear when its visibility is
  // applied.
  UpdateParent();
  UpdateVisibility();
  Invalidate();
}

void TControlLabelVd::UpdateVisibility() {
  ui::TControlStyle style = ControlStyle();
  if (FVisible)
    style.Exclude(ui::csNoDesignVisible);
  else
    style.Include(ui::csNoDesignVisible);
  SetControlStyle(style);
  // FVisible keeps the label's own wish, while the inherited flag holds the result: a hidden edit
  // hides its label without losing the wish.
  const bool effective = FVisible && FocusControl() != nullptr && FocusControl()->ui::TControl::Visible();
  if (ui::TControl::Visible() == effective)
    Perform(win::CM_VISIBLECHANGED, effective ? 1 : 0, 0);
  else
    ui::TControl::SetVisible(effective);
}

void TControlLabelVd::UpdateParent() {
  if (FVisible && FocusControl() != nullptr && !ComponentState().Contains(rtl::csLoading)) {
    SetParent(FocusControl()->Parent());
    // Placed beside its edit as soon as it has somewhere to be.
    if (IControlLabelOwnerVd* owner = LabelOwnerOf(Owner())) owner->AdjustLabelBounds();
  } else {
    SetParent(nullptr);
  }
}

// --- TControlLabelLocationVd.

void TControlLabelLocationVd::Assign(rtl::TPersistent* Source) {
  // Fields are copied directly so that the owner hears of one change, not four. FEditControl is
  // not copied: the location stays with its own edit.
  if (auto* source = dynamic_cast<TControlLabelLocationVd*>(Source)) {
    FSpacing = source->FSpacing;
    FOffset = source->FOffset;
    FPosition = source->FPosition;
    FLabelSpacingBound = source->FLabelSpacingBound;
    Changed();
    return;
  }
  rtl::TPersistent::Assign(Source);
}

void TControlLabelLocationVd::Changed() {
  if (IControlLabelOwnerVd* owner = LabelOwnerOf(FEditControl)) owner->LabelLocationChanged();
}

void TControlLabelLocationVd::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Changed();
}

void TControlLabelLocationVd::SetOffset(int Value) {
  if (Value == FOffset) return;
  FOffset = Value;
  Changed();
}

void TControlLabelLocationVd::SetPosition(TLabelPositionVd Value) {
  if (Value == FPosition) return;
  FPosition = Value;
  Changed();
}

void TControlLabelLocationVd::SetLabelSpacingBound(TSpacingBoundVd Value) {
  if (Value == FLabelSpacingBound) return;
  FLabelSpacingBound = Value;
  Changed();
}

// Gives the label's top left corner in the coordinates of the edit's parent. FSpacing is the gap
// between label and edit, FOffset a shift along the edit's side.
void TControlLabelLocationVd::CalcLabelPosForControl(int LabelWidth, int LabelHeight, ui::TPoint& LabelPos) {
  const ui::TRect e = FEditControl->BoundsRect();
  const int w = LabelWidth;
  const int h = LabelHeight;
  const int s = FSpacing;
  const int o = FOffset;
  // Relies on the enum order: the above and below positions come first, ending with
  // lpBelowRightVd.
  const bool vertical = FPosition <= lpBelowRightVd;
  const int a = FLabelSpacingBound == sbNearBoundVd ? 0 : vertical ? h : w;
  int baseline = 0;
  if (FPosition == lpLeftTextBaselineVd || FPosition == lpRightTextBaselineVd)
    if (IControlLabelOwnerVd* owner = LabelOwnerOf(FEditControl)) baseline = owner->GetTextBaseline();
  // With the near bound, an edit at 100, 50 sized 120 by 20, a label of 40 by 13 and spacing 3:
  // above is 34, below 73, left 57 and right 223.
  const int above = a + e.Top - h - s;
  const int below = a + e.Top + e.Height() + s;
  const int left = a + e.Left - w - s;
  const int right = a + e.Left + e.Width() + s;
  switch (FPosition) {
    case lpAboveLeftVd: LabelPos = {e.Left + o, above}; break;
    // For the same sizes and no offset, centering gives 100 + (120 - 40) / 2 = 140.
    case lpAboveCenterVd: LabelPos = {e.Left + (e.Width() - w) / 2 + o, above}; break;
    case lpAboveRightVd: LabelPos = {e.Left + e.Width() - w + o, above}; break;
    case lpBelowLeftVd: LabelPos = {e.Left + o, below}; break;
    case lpBelowCenterVd: LabelPos = {e.Left + (e.Width() - w) / 2 + o, below}; break;
    case lpBelowRightVd: LabelPos = {e.Left + e.Width() - w + o, below}; break;
    case lpLeftTopVd: LabelPos = {left, e.Top + o}; break;
    // Puts the label's bottom edge on the edit's text baseline: a baseline of 15 gives 15 + 50 -
    // 13 = 52.
    case lpLeftTextBaselineVd: LabelPos = {left, baseline + e.Top - h + o}; break;
    case lpLeftCenterVd: LabelPos = {left, e.Top + (e.Height() - h) / 2 + o}; break;
    case lpLeftBottomVd: LabelPos = {left, e.Top + e.Height() - h + o}; break;
    case lpRightTopVd: LabelPos = {right, e.Top + o}; break;
    case lpRightTextBaselineVd: LabelPos = {right, baseline + e.Top - h + o}; break;
    case lpRightCenterVd: LabelPos = {right, e.Top + (e.Height() - h) / 2 + o}; break;
    case lpRightBottomVd: LabelPos = {right, e.Top + e.Height() - h + o}; break;
  }
}

void PlaceControlLabelVd(TControlLabelVd* Label, TControlLabelLocationVd* Location) {
  if (Label == nullptr || Location == nullptr) return;
  ui::TPoint pos{};
  Location->CalcLabelPosForControl(Label->Width(), Label->Height(), pos);
  Label->SetBounds(pos.X, pos.Y, Label->Width(), Label->Height());
}

}  // namespace vd
