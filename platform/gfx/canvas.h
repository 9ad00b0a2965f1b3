#pragma once
// The framework's canvas over a device context: it owns a pen, a brush and a font, puts
// them into the context before it draws when they changed, and offers the classic
// drawing methods. A canvas may point at a context it does not own for a while
// (SetHandle); descendants that make their own context override CreateHandle.

#include <mutex>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/types.h"
#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"

namespace gfx {

class TFont;
class TGraphic;

enum TCanvasState { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasStates = rtl::Set<TCanvasState>;

using TCopyMode = rtl::Integer;
constexpr TCopyMode cmBlackness = static_cast<TCopyMode>(BLACKNESS);
constexpr TCopyMode cmDstInvert = static_cast<TCopyMode>(DSTINVERT);
constexpr TCopyMode cmMergeCopy = static_cast<TCopyMode>(MERGECOPY);
constexpr TCopyMode cmMergePaint = static_cast<TCopyMode>(MERGEPAINT);
constexpr TCopyMode cmNotSrcCopy = static_cast<TCopyMode>(NOTSRCCOPY);
constexpr TCopyMode cmNotSrcErase = static_cast<TCopyMode>(NOTSRCERASE);
constexpr TCopyMode cmPatCopy = static_cast<TCopyMode>(PATCOPY);
constexpr TCopyMode cmPatInvert = static_cast<TCopyMode>(PATINVERT);
constexpr TCopyMode cmPatPaint = static_cast<TCopyMode>(PATPAINT);
constexpr TCopyMode cmSrcAnd = static_cast<TCopyMode>(SRCAND);
constexpr TCopyMode cmSrcCopy = static_cast<TCopyMode>(SRCCOPY);
constexpr TCopyMode cmSrcErase = static_cast<TCopyMode>(SRCERASE);
constexpr TCopyMode cmSrcInvert = static_cast<TCopyMode>(SRCINVERT);
constexpr TCopyMode cmSrcPaint = static_cast<TCopyMode>(SRCPAINT);
constexpr TCopyMode cmWhiteness = static_cast<TCopyMode>(WHITENESS);

enum TGradientDirection { gdHorizontal, gdVertical };

// The surface a control paints on: the font, pen and brush it draws with, and the text, lines,
// shapes and pictures it draws. A cell-paint handler draws through the grid's Canvas().
class TCanvas : public rtl::TPersistent {
  RTL_CLASS(TCanvas, rtl::TPersistent)
 public:
  TCanvas();
  ~TCanvas() override;
  void Destroy() override;

  // The context, made by CreateHandle when there is none.
  HDC Handle();
  // Points the canvas at DC (not owned); null detaches it.
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  // ETO_* flags the text layer adds to its output (ETO_RTLREADING...).
  rtl::Integer TextFlags() const { return FTextFlags; }
  void SetTextFlags(rtl::Integer Value) { FTextFlags = Value; }

  TPoint PenPos();
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);
  // The logical bounds of what can be drawn.
  TRect ClipRect();

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void Rectangle(int Left, int Top, int Right, int Bottom);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int Left, int Top, int Right, int Bottom, int Width, int Height);
  void RoundRect(const TRect& R, int Width, int Height) { RoundRect(R.Left, R.Top, R.Right, R.Bottom, Width, Height); }
  void Ellipse(int Left, int Top, int Right, int Bottom);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void Polygon(const std::vector<TPoint>& Points);
  void Polyline(const std::vector<TPoint>& Points);
  // Points holds the lines one after another; Counts says how many points each has.
  void PolyPolyline(const std::vector<TPoint>& Points, const std::vector<DWORD>& Counts);
  void DrawFocusRect(const TRect& R);
  // Source's rectangle stretched onto Dest with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // Text and graphics output, defined by the text and bitmap layer.
  void TextOut(int X, int Y, const rtl::String& Text);
  void TextRect(const TRect& Rect, int X, int Y, const rtl::String& Text);
  rtl::Integer TextWidth(const rtl::String& Text);
  rtl::Integer TextHeight(const rtl::String& Text);
  TSize TextExtent(const rtl::String& Text);
  void Draw(int X, int Y, TGraphic* Graphic);
  void Draw(int X, int Y, TGraphic* Graphic, rtl::Byte Opacity);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);

  // Serialises drawing from several threads on one canvas; nests.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }

  // Drops the selected objects, so the next drawing selects them anew.
  void Refresh();

  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }
  const rtl::TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(const rtl::TNotifyEvent& Value) { FOnChanging = Value; }

  // Puts the parts of State that are not valid into the context: the handle (made by
  // CreateHandle; raises EInvalidOperation "Canvas does not allow drawing" when it makes
  // none), the font, the pen and the brush. The text layer calls it before drawing.
  void RequiredState(TCanvasStates State);
  // Announce a drawing call, so owners (a bitmap) learn that the picture changed.
  virtual void Changing();
  virtual void Changed();

 protected:
  virtual void CreateHandle() {}
  TCanvasStates State() const { return FState; }

 private:
  void FontChanged(rtl::TObject* Sender);
  void PenChanged(rtl::TObject* Sender);
  void BrushChanged(rtl::TObject* Sender);

  HDC FHandle = nullptr;
  TCanvasStates FState;
  rtl::Owned<TPen> FPen;
  rtl::Owned<TBrush> FBrush;
  rtl::Owned<TFont> FFont;
  TCopyMode FCopyMode = cmSrcCopy;
  rtl::Integer FTextFlags = 0;
  std::recursive_mutex FLock;
  int FLockCount = 0;
  rtl::TNotifyEvent FOnChange;
  rtl::TNotifyEvent FOnChanging;
};

// A vertical or horizontal gradient over R, one row or column at a time.
void GradientFillCanvas(TCanvas* Canvas, TColor StartColor, TColor EndColor, const TRect& R,
                        TGradientDirection Direction);

}  // namespace gfx
