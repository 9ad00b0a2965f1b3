// The status bar: its panels, the simple text, and the size grip.

#include <algorithm>

#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/text.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_internal.h"
#include "platform/win/messages.h"

namespace ui {

namespace {

// Room between a panel's bevel and its text.
constexpr int kTextMargin = 2;

}  // namespace

// --- TStatusPanel.

void TStatusPanel::Assign(rtl::TPersistent* Source) {
  // Copies the fields directly instead of through the setters, so four new values raise one change
  // notice. A null Source fails the cast too and goes on to the inherited Assign.
  if (auto* other = dynamic_cast<TStatusPanel*>(Source)) {
    FText = other->FText;
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    FBevel = other->FBevel;
    Changed(false);
    return;
  }
  rtl::TCollectionItem::Assign(Source);
}

String TStatusPanel::GetDisplayName() const { return FText.empty() ? rtl::TCollectionItem::GetDisplayName() : FText; }

void TStatusPanel::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  Changed(false);
}

void TStatusPanel::SetWidth(int Value) {
  // Clamped before the comparison, so -5 on a panel of width 0 changes nothing. PanelRect adds
  // these widths up and relies on none being negative.
  Value = std::max(Value, 0);
  if (FWidth == Value) return;
  FWidth = Value;
  // A width passes true because it also moves the panels to the right; the other setters touch
  // this panel alone and pass false.
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (FBevel == Value) return;
  FBevel = Value;
  Changed(false);
}

// --- TStatusPanels.

TStatusPanels::TStatusPanels(TStatusBar* StatusBar)
    : rtl::TCollection(TStatusPanel::StaticClass()), FStatusBar(StatusBar) {}

void TStatusPanels::Update(rtl::TCollectionItem* Item) {
  (void)Item;
  // Both kinds of change end here: whichever item changed, the whole bar is repainted.
  if (FStatusBar != nullptr) FStatusBar->Invalidate();
}

rtl::TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }

// --- TStatusBar.

TStatusBar::TStatusBar(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TStatusBar::Construct() {
  TCustomControl::Construct();
  // Created before the size and alignment are set, because PanelRect and Paint use FPanels without
  // a null check.
  FPanels.reset(rtl::Create<TStatusPanels>(this));
  FPanels->SetPropName(u"Panels");
  FControlStyle.Exclude(csSetCaption);
  SetColor(gfx::clBtnFace);
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

void TStatusBar::Destroy() {
  // The panels hold a plain pointer back to the bar, so they go before the inherited teardown.
  FPanels.reset();
  TCustomControl::Destroy();
}

void TStatusBar::Resize() {
  TCustomControl::Resize();
  // The last panel and the grip follow the right edge.
  Invalidate();
}

void TStatusBar::SetSimplePanel(bool Value) {
  if (FSimplePanel == Value) return;
  FSimplePanel = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const String& Value) {
  if (FSimpleText == Value) return;
  FSimpleText = Value;
  // Text that is not showing needs no repaint; SetSimplePanel repaints when it comes into view.
  if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (FSizeGrip == Value) return;
  FSizeGrip = Value;
  Invalidate();
}

bool TStatusBar::ShowsSizeGrip() {
  if (!FSizeGrip) return false;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  const TFormBorderStyle border = form->BorderStyle();
  // Worked out on every call, so the grip follows the form's current border and window state
  // without being stored.
  return (border == bsSizeable || border == bsSizeToolWin) && form->WindowState() != wsMaximized;
}

TRect TStatusBar::SizeGripRect() {
  if (!ShowsSizeGrip()) return TRect{};
  const TRect client = ClientRect();
  // A square on the shorter side: a client area of 150 by 19 gives a grip from 131 to 150 across
  // and 0 to 19 down.
  const int side = std::min(client.Height(), client.Width());
  return TRect{client.Right - side, client.Bottom - side, client.Right, client.Bottom};
}

TRect TStatusBar::PanelRect(int Index) {
  const TRect client = ClientRect();
  const int count = FPanels->Count();
  if (Index < 0 || Index >= count) return TRect{};
  int left = client.Left;
  for (int i = 0; i < Index; ++i) left += FPanels->Items(i)->Width();
  // The last panel ignores its own Width and runs to the right edge.
  int right = Index == count - 1 ? client.Right : left + FPanels->Items(Index)->Width();
  const TRect grip = SizeGripRect();
  // With the grip starting at 131, a last panel from 50 to 150 ends at 131. The inner max keeps a
  // panel that starts past the grip from ending before its own left edge: one starting at 140 ends
  // at 140 and is empty.
  if (!gfx::IsRectEmpty(grip)) right = std::min(right, std::max(left, static_cast<int>(grip.Left)));
  // A panel that starts beyond the client area collapses onto its right edge: with a client width
  // of 100, a left of 120 gives 100 to 100, which Paint skips.
  left = std::min(left, client.Right);
  right = std::min(std::max(right, left), static_cast<int>(client.Right));
  return TRect{left, client.Top, right, client.Bottom};
}

void TStatusBar::DrawPanelText(const TRect& R, const String& Text, TAlignment Alignment, TStatusPanelBevel Bevel) {
  gfx::TCanvas* c = Canvas();
  // DrawEdge with BF_ADJUST shrinks this copy to the inside of the bevel, so the text below is
  // laid out clear of it.
  TRect inner = R;
  if (Bevel != pbNone)
    gfx::DrawEdge(c->Handle(), inner, Bevel == pbLowered ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER,
                  gfx::BF_RECT | gfx::BF_ADJUST);
  gfx::InflateRect(inner, -kTextMargin, 0);
  // DT_VCENTER takes effect only together with DT_SINGLELINE. DT_NOPREFIX shows '&' as it is, and
  // text too long for the panel ends in an ellipsis.
  unsigned flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS;
  if (Alignment == taCenter) flags |= gfx::DT_CENTER;
  if (Alignment == taRightJustify) flags |= gfx::DT_RIGHT;
  if (UseRightToLeftReading()) flags |= gfx::DT_RTLREADING;
  // A clear brush leaves the background under the letters as Paint filled it; the solid style is
  // put back afterwards for later fills.
  c->Brush()->SetStyle(gfx::bsClear);
  detail::CanvasDrawText(c, Text, inner, flags);
  c->Brush()->SetStyle(gfx::bsSolid);
}

void TStatusBar::Paint() {
  gfx::TCanvas* c = Canvas();
  c->SetFont(Font());
  c->Brush()->SetStyle(gfx::bsSolid);
  c->Brush()->SetColor(Color());
  const TRect client = ClientRect();
  c->FillRect(client);
  if (FSimplePanel) {
    TRect r = client;
    const TRect grip = SizeGripRect();
    // PanelRect already keeps panels off the grip; the simple text does not go through it and is
    // cut here.
    if (!gfx::IsRectEmpty(grip)) r.Right = grip.Left;
    DrawPanelText(r, FSimpleText, taLeftJustify, pbNone);
  } else {
    for (int i = 0; i < FPanels->Count(); ++i) {
      const TStatusPanel* p = FPanels->Items(i);
      const TRect r = PanelRect(i);
      if (gfx::IsRectEmpty(r)) continue;
      DrawPanelText(r, p->Text(), p->Alignment(), p->Bevel());
    }
  }
  const TRect grip = SizeGripRect();
  if (!gfx::IsRectEmpty(grip)) gfx::DrawFrameControl(c->Handle(), grip, gfx::DFC_SCROLL, gfx::DFCS_SCROLLSIZEGRIP);
}

}  // namespace ui
