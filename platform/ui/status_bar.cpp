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
constexpr int TextMargin = 2;

}  // namespace

// --- TStatusPanel.

void TStatusPanel::Assign(rtl::TPersistent* Source) {
  if (auto* Other = dynamic_cast<TStatusPanel*>(Source)) {
    FText = Other->FText;
    FWidth = Other->FWidth;
    FAlignment = Other->FAlignment;
    FBevel = Other->FBevel;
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
  Value = std::max(Value, 0);
  if (FWidth == Value) return;
  FWidth = Value;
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
  if (FStatusBar != nullptr) FStatusBar->Invalidate();
}

rtl::TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }

// --- TStatusBar.

TStatusBar::TStatusBar(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TStatusBar::Construct() {
  TCustomControl::Construct();
  FPanels.reset(rtl::Create<TStatusPanels>(this));
  FPanels->SetPropName(u"Panels");
  FControlStyle.Exclude(csSetCaption);
  SetColor(gfx::clBtnFace);
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

void TStatusBar::Destroy() {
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
  if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (FSizeGrip == Value) return;
  FSizeGrip = Value;
  Invalidate();
}

bool TStatusBar::ShowsSizeGrip() {
  if (!FSizeGrip) return false;
  TCustomForm* Form = GetParentForm(this);
  if (Form == nullptr) return false;
  const TFormBorderStyle Border = Form->BorderStyle();
  return (Border == bsSizeable || Border == bsSizeToolWin) && Form->WindowState() != wsMaximized;
}

TRect TStatusBar::SizeGripRect() {
  if (!ShowsSizeGrip()) return TRect{};
  const TRect Client = ClientRect();
  const int Side = std::min(Client.Height(), Client.Width());
  return TRect{Client.Right - Side, Client.Bottom - Side, Client.Right, Client.Bottom};
}

TRect TStatusBar::PanelRect(int Index) {
  const TRect Client = ClientRect();
  const int Count = FPanels->Count();
  if (Index < 0 || Index >= Count) return TRect{};
  int Left = Client.Left;
  for (int I = 0; I < Index; ++I) Left += FPanels->Items(I)->Width();
  int Right = Index == Count - 1 ? Client.Right : Left + FPanels->Items(Index)->Width();
  const TRect Grip = SizeGripRect();
  if (!gfx::IsRectEmpty(Grip)) Right = std::min(Right, std::max(Left, static_cast<int>(Grip.Left)));
  Left = std::min(Left, Client.Right);
  Right = std::min(std::max(Right, Left), static_cast<int>(Client.Right));
  return TRect{Left, Client.Top, Right, Client.Bottom};
}

void TStatusBar::DrawPanelText(const TRect& R, const String& Text, TAlignment Alignment, TStatusPanelBevel Bevel) {
  gfx::TCanvas* C = Canvas();
  TRect Inner = R;
  if (Bevel != pbNone)
    gfx::DrawEdge(C->Handle(), Inner, Bevel == pbLowered ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER,
                  gfx::BF_RECT | gfx::BF_ADJUST);
  gfx::InflateRect(Inner, -TextMargin, 0);
  unsigned Flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS;
  if (Alignment == taCenter) Flags |= gfx::DT_CENTER;
  if (Alignment == taRightJustify) Flags |= gfx::DT_RIGHT;
  if (UseRightToLeftReading()) Flags |= gfx::DT_RTLREADING;
  C->Brush()->SetStyle(gfx::bsClear);
  detail::CanvasDrawText(C, Text, Inner, Flags);
  C->Brush()->SetStyle(gfx::bsSolid);
}

void TStatusBar::Paint() {
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  C->Brush()->SetStyle(gfx::bsSolid);
  C->Brush()->SetColor(Color());
  const TRect Client = ClientRect();
  C->FillRect(Client);
  if (FSimplePanel) {
    TRect R = Client;
    const TRect Grip = SizeGripRect();
    if (!gfx::IsRectEmpty(Grip)) R.Right = Grip.Left;
    DrawPanelText(R, FSimpleText, taLeftJustify, pbNone);
  } else {
    for (int I = 0; I < FPanels->Count(); ++I) {
      const TStatusPanel* P = FPanels->Items(I);
      const TRect R = PanelRect(I);
      if (gfx::IsRectEmpty(R)) continue;
      DrawPanelText(R, P->Text(), P->Alignment(), P->Bevel());
    }
  }
  const TRect Grip = SizeGripRect();
  if (!gfx::IsRectEmpty(Grip)) gfx::DrawFrameControl(C->Handle(), Grip, gfx::DFC_SCROLL, gfx::DFCS_SCROLLSIZEGRIP);
}

}  // namespace ui
