// Layout of a windowed control's children: alignment (top, bottom, left, right, client
// bars taken from the client rectangle in that order), anchors that keep distances to
// the parent's edges when it resizes, auto-sizing to the children, and scrolling them.

#include <algorithm>
#include <climits>

#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_internal.h"
#include "platform/win/paint.h"

namespace ui {

namespace {

TAnchors AnchorAlign(TAlign Align) {
  switch (Align) {
    case alTop:
      return TAnchors{akLeft, akTop, akRight};
    case alBottom:
      return TAnchors{akLeft, akRight, akBottom};
    case alLeft:
      return TAnchors{akLeft, akTop, akBottom};
    case alRight:
      return TAnchors{akRight, akTop, akBottom};
    case alClient:
      return TAnchors{akLeft, akTop, akRight, akBottom};
    default:
      return TAnchors{akLeft, akTop};
  }
}

// Order among controls of one alignment: the one nearer its edge goes first.
bool InsertBefore(TControl* C1, TControl* C2, TAlign Align) {
  switch (Align) {
    case alTop:
      return C1->Top() < C2->Top();
    case alBottom:
      return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
    case alLeft:
      return C1->Left() < C2->Left();
    case alRight:
      return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
    default:
      return false;
  }
}

// One axis of an anchored control whose parent was resized: anchored to both edges it
// stretches, to the far edge alone it keeps its distance from it, to neither it keeps
// its centre where it was in proportion.
void AnchorAxis(bool NearEdge, bool FarEdge, int ParentSize, int OriginalSize, int Origin, int& Pos, int& Size) {
  if (FarEdge) {
    if (NearEdge)
      Size = ParentSize - (OriginalSize - Origin);
    else
      Pos = ParentSize - (OriginalSize - Origin);
  } else if (!NearEdge) {
    Pos = rtl::MulDiv(Origin, ParentSize, OriginalSize) - Size / 2;
  }
}

}  // namespace

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (ComponentState().Contains(rtl::csDestroying)) return;
  if (FAlignLevel != 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  // Not EnableAlign: the request that brought us here is served.
  rtl::ScopeExit restore([this] {
    FControlState.Exclude(csAlignmentNeeded);
    --FAlignLevel;
  });
  TRect R = GetClientRect();
  AlignControls(AControl, R);
}

void TWinControl::AdjustClientRect(TRect& Rect) { (void)Rect; }

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  AdjustClientRect(Rect);
  FControlState.Include(csAligning);
  std::vector<TControl*> AlignList;

  // The layout's own move: it does not take the control's new place as the distances its
  // anchors keep.
  auto PlaceControl = [](TControl* Control, int Left, int Top, int Width, int Height) {
    Control->FAnchorMove = true;
    rtl::ScopeExit restore([&] { Control->FAnchorMove = false; });
    Control->SetBounds(Left, Top, Width, Height);
  };

  auto DoPosition = [&](TControl* Control, TAlign Align) {
    if (Align == alNone || Control->Anchors() != AnchorAlign(Align)) {
      if (Control->FOriginalParentSize.X != 0 && Control->FOriginalParentSize.Y != 0) {
        int NewLeft = Control->Left();
        int NewTop = Control->Top();
        int NewWidth = Control->Width();
        int NewHeight = Control->Height();
        const TRect Client = GetClientRect();
        const TPoint ParentSize{Client.Right, Client.Bottom};
        const TPoint Original = Control->FOriginalParentSize;
        const TPoint Rules = Control->FAnchorOrigin;
        const TAnchors Anchors = Control->Anchors();
        AnchorAxis(Anchors.Contains(akLeft), Anchors.Contains(akRight), ParentSize.X, Original.X, Rules.X, NewLeft,
                   NewWidth);
        AnchorAxis(Anchors.Contains(akTop), Anchors.Contains(akBottom), ParentSize.Y, Original.Y, Rules.Y, NewTop,
                   NewHeight);
        PlaceControl(Control, NewLeft, NewTop, NewWidth, NewHeight);
      }
      if (Align == alNone) return;
    }
    int NewWidth = Rect.Right - Rect.Left;
    if (NewWidth < 0 || Align == alLeft || Align == alRight || Align == alCustom) NewWidth = Control->Width();
    int NewHeight = Rect.Bottom - Rect.Top;
    if (NewHeight < 0 || Align == alTop || Align == alBottom || Align == alCustom) NewHeight = Control->Height();
    int NewLeft = Rect.Left;
    int NewTop = Rect.Top;
    switch (Align) {
      case alTop:
        Rect.Top += NewHeight;
        break;
      case alBottom:
        Rect.Bottom -= NewHeight;
        NewTop = Rect.Bottom;
        break;
      case alLeft:
        Rect.Left += NewWidth;
        break;
      case alRight:
        Rect.Right -= NewWidth;
        NewLeft = Rect.Right;
        break;
      case alCustom:
        NewLeft = Control->Left();
        NewTop = Control->Top();
        break;
      default:
        break;
    }
    PlaceControl(Control, NewLeft, NewTop, NewWidth, NewHeight);
    // A control that would not take the size (constraints) keeps its own; the space
    // left for the others follows what it took.
    if (Control->Width() != NewWidth || Control->Height() != NewHeight) {
      switch (Align) {
        case alTop:
          Rect.Top -= NewHeight - Control->Height();
          break;
        case alBottom:
          Rect.Bottom += NewHeight - Control->Height();
          break;
        case alLeft:
          Rect.Left -= NewWidth - Control->Width();
          break;
        case alRight:
          Rect.Right += NewWidth - Control->Width();
          break;
        case alClient:
          Rect.Right += NewWidth - Control->Width();
          Rect.Bottom += NewHeight - Control->Height();
          break;
        default:
          break;
      }
    }
  };

  auto DoAlign = [&](TAlign Align) {
    AlignList.clear();
    if (AControl != nullptr && AControl->Parent() == this && (Align == alNone || AControl->Visible()) &&
        AControl->Align() == Align)
      AlignList.push_back(AControl);
    for (int I = 0; I < ControlCount(); ++I) {
      TControl* Control = Controls(I);
      if (Control == AControl || Control->Align() != Align) continue;
      if (Align != alNone && !Control->Visible()) continue;
      size_t J = 0;
      while (J < AlignList.size() && !InsertBefore(Control, AlignList[J], Align)) ++J;
      AlignList.insert(AlignList.begin() + static_cast<std::ptrdiff_t>(J), Control);
    }
    // A copy: positioning runs handlers that may change the children.
    const std::vector<TControl*> Work = AlignList;
    for (TControl* Control : Work)
      if (Control->Parent() == this) DoPosition(Control, Align);
  };

  {
    rtl::ScopeExit restore([&] { FControlState.Exclude(csAligning); });
    if (ControlCount() > 0) {
      DoAlign(alTop);
      DoAlign(alBottom);
      DoAlign(alLeft);
      DoAlign(alRight);
      DoAlign(alClient);
      DoAlign(alCustom);
      DoAlign(alNone);
    }
  }
  if (FAutoSize) AdjustSize();
}

bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (ControlCount() == 0) return true;
  TRect Extents{INT_MAX, INT_MAX, 0, 0};
  bool Any = false;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (!C->Visible()) continue;
    Any = true;
    Extents.Left = std::min(Extents.Left, C->Left());
    Extents.Top = std::min(Extents.Top, C->Top());
    Extents.Right = std::max(Extents.Right, C->Left() + C->Width());
    Extents.Bottom = std::max(Extents.Bottom, C->Top() + C->Height());
  }
  if (!Any) return true;
  TRect Client = GetClientRect();
  TRect Adjusted = Client;
  AdjustClientRect(Adjusted);
  // The frame and the insets stay; the client part fits the children.
  const int FrameWidth = FWidth - Client.Width() + (Client.Right - Adjusted.Right);
  const int FrameHeight = FHeight - Client.Height() + (Client.Bottom - Adjusted.Bottom);
  if (FAlign != alTop && FAlign != alBottom && FAlign != alClient) NewWidth = FrameWidth + Extents.Right;
  if (FAlign != alLeft && FAlign != alRight && FAlign != alClient) NewHeight = FrameHeight + Extents.Bottom;
  return true;
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (FHandle != 0 && FShowing) {
    win::ScrollWindowEx(FHandle, DeltaX, DeltaY, nullptr, nullptr, nullptr, nullptr,
                        win::SW_INVALIDATE | win::SW_ERASE | win::SW_SCROLLCHILDREN);
    for (TWinControl* Child : FWinControls) Child->UpdateBounds();
  } else {
    for (TWinControl* Child : FWinControls) {
      Child->FLeft += DeltaX;
      Child->FTop += DeltaY;
    }
  }
  for (TControl* Child : FControls) {
    Child->FLeft += DeltaX;
    Child->FTop += DeltaY;
  }
  Invalidate();
}

}  // namespace ui
