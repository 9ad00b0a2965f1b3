/*
 * Keeps a device context in step with the canvas's own pen, brush and font, and forwards drawing
 * calls to it. FState records which of them the current context already holds: change handlers
 * clear a flag, and RequiredState selects what is missing and sets it again. A drawing method
 * calls Changing, then RequiredState with the parts it needs, then the context, then Changed.
 * Methods that only query or move the pen skip the two announcements.
 */
#include "platform/gfx/canvas.h"

#include "platform/gfx/font.h"
#include "platform/rtl/exceptions.h"

namespace gfx {

// The handlers make edits to the pen, brush or font objects themselves count, not only those made
// through the canvas's setters.
TCanvas::TCanvas() : FPen(rtl::MakeOwned<TPen>()), FBrush(rtl::MakeOwned<TBrush>()), FFont(rtl::MakeOwned<TFont>()) {
  FPen->SetOnChange(rtl::TNotifyEvent(this, &TCanvas::PenChanged));
  FBrush->SetOnChange(rtl::TNotifyEvent(this, &TCanvas::BrushChanged));
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TCanvas::FontChanged));
}

TCanvas::~TCanvas() = default;

// Only detaches the context, which the canvas does not own.
void TCanvas::Destroy() {
  SetHandle(nullptr);
  TPersistent::Destroy();
}

HDC TCanvas::Handle() {
  RequiredState({csHandleValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  // Setting the same context again keeps the flags, so objects already selected are not selected
  // again.
  if (FHandle == Value) return;
  FHandle = Value;
  // A new context holds none of our objects yet.
  FState = Value != nullptr ? TCanvasStates{csHandleValid} : TCanvasStates{};
}

// Value is assigned into the canvas's own font, which keeps its identity and its change handler.
void TCanvas::SetFont(TFont* Value) { FFont->Assign(Value); }

// Only the missing parts are applied: with the handle and brush valid, a request for handle, pen
// and brush selects just the pen. Callers include csHandleValid, because the later steps use
// FHandle without testing it.
void TCanvas::RequiredState(TCanvasStates State) {
  const TCanvasStates needed = State - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    // The base CreateHandle does nothing, so a plain canvas without a context ends in the
    // exception. An override supplies its context through SetHandle, which also sets
    // csHandleValid.
    CreateHandle();
    if (FHandle == nullptr) throw rtl::EInvalidOperation(u"Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) {
    FHandle->SetFont(FFont->Handle());
    // The text colour belongs to the font, so it shares the font's flag. ColorToRGB turns system
    // colours into plain RGB first.
    FHandle->SetTextColor(static_cast<COLORREF>(ColorToRGB(FFont->Color())));
    FState.Include(csFontValid);
  }
  if (needed.Contains(csPenValid)) {
    FHandle->SetPen(FPen->Data());
    // The drawing mode is part of the pen, so changing it has to clear csPenValid to take effect.
    FHandle->SetROP2(PenModeToROP2(FPen->Mode()));
    FState.Include(csPenValid);
  }
  if (needed.Contains(csBrushValid)) {
    const TBrushData brush = FBrush->Data();
    FHandle->SetBrush(brush);
    // As the framework's canvas does: a solid brush makes backgrounds opaque in its
    // colour, any other brush leaves them transparent.
    if (FBrush->Style() == bsSolid) {
      FHandle->SetBkColor(brush.Color);
      FHandle->SetBkMode(OPAQUE);
    } else {
      // The background colour becomes the inverse of the brush colour, cut to 24 bits: 0x0000FF
      // gives 0xFFFF00.
      FHandle->SetBkColor(~brush.Color & 0xFFFFFF);
      FHandle->SetBkMode(TRANSPARENT);
    }
    FState.Include(csBrushValid);
  }
}

// Clearing the flag is enough: the context keeps the old font until the next call that needs it,
// so several edits in a row cost one selection.
void TCanvas::FontChanged(rtl::TObject*) { FState.Exclude(csFontValid); }

void TCanvas::PenChanged(rtl::TObject*) { FState.Exclude(csPenValid); }

void TCanvas::BrushChanged(rtl::TObject*) { FState.Exclude(csBrushValid); }

// csHandleValid stays set, so the canvas goes on with the same context. This is needed after code
// has selected other objects into the context directly, which the flags cannot notice.
void TCanvas::Refresh() {
  FState.Exclude(csFontValid);
  FState.Exclude(csPenValid);
  FState.Exclude(csBrushValid);
}

void TCanvas::Changing() {
  if (FOnChanging) FOnChanging(this);
}

void TCanvas::Changed() {
  if (FOnChange) FOnChange(this);
}

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  return FHandle->PenPos();
}

// Reads only, so neither the drawing objects nor the change announcements are involved.
TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  return static_cast<TColor>(FHandle->GetPixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  FHandle->SetPixel(X, Y, static_cast<COLORREF>(ColorToRGB(Value)));
  Changed();
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  FHandle->GetClipBox(r);
  return r;
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  FHandle->MoveTo(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  // The brush is requested for a line too, because it carries the background colour and mode.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->LineTo(X, Y);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  FHandle->FillRect(R);
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // Passes the brush held by the context, which is the canvas's own only because RequiredState has
  // just run.
  FHandle->FrameRect(R, FHandle->Brush());
  Changed();
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->Rectangle(Left, Top, Right, Bottom);
  Changed();
}

void TCanvas::RoundRect(int Left, int Top, int Right, int Bottom, int Width, int Height) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->RoundRect(Left, Top, Right, Bottom, Width, Height);
  Changed();
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->Ellipse(Left, Top, Right, Bottom);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->Polygon(Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->Polyline(Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::PolyPolyline(const std::vector<TPoint>& Points, const std::vector<DWORD>& Counts) {
  // The check comes before Changing, so a refused call announces nothing. Counts of 2 and 3 need 5
  // points; with 4 the call throws.
  DWORD total = 0;
  for (DWORD c : Counts) total += c;
  // Counts that ask for more points than there are would read past the end.
  if (total > Points.size()) throw rtl::EInvalidOperation(u"Polyline point counts exceed the points given");
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  FHandle->PolyPolyline(Points.data(), Counts.data(), static_cast<int>(Counts.size()));
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  FHandle->DrawFocusRect(R);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // The source needs a valid context of its own and gets one made if it can. It is only read, so
  // its owner hears no change; Canvas must not be null.
  Canvas->RequiredState({csHandleValid, csBrushValid});
  FHandle->StretchBlt(Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
                      Source.Width(), Source.Height(), static_cast<DWORD>(FCopyMode));
  Changed();
}

void TCanvas::Lock() {
  // The count is altered only while the lock is held, so it goes up after locking and down before
  // unlocking.
  FLock.lock();
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}

// A successful try counts like Lock and needs its own Unlock on the same thread; a failed one
// needs none.
bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

void GradientFillCanvas(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& R,
                        TGradientDirection Direction) {
  // The colours go straight to the context, so only the handle is requested and the selected pen
  // and brush are left alone.
  Canvas->Changing();
  HDC dc = Canvas->Handle();
  dc->GradientFill(R, static_cast<COLORREF>(ColorToRGB(StartColor)), static_cast<COLORREF>(ColorToRGB(EndColor)),
                   Direction == gdVertical);
  Canvas->Changed();
}

}  // namespace gfx
