#pragma once
// Panels, bevels and shapes: the decorations the forms are built from.
//
// A panel draws its outer and inner bevels (BevelOuter, BevelInner, each BevelWidth
// wide) inside its client area, with its caption centred between them, and keeps its
// child controls inside the bevels (AdjustClientRect). BorderWidth (the control's own)
// and BorderStyle bsSingle take room outside the client area, and so does BevelKind:
// an etched edge of two pixels on each side in BevelEdges, plain (bkTile), soft (bkSoft)
// or flat (bkFlat).

#include "platform/ui/controls.h"

namespace ui {

// How a bevel is cut.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
RTL_ENUM_INFO(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
using TPanelBevel = TBevelCut;
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
RTL_ENUM_INFO(TBevelEdge, beLeft, beTop, beRight, beBottom)
using TBevelEdges = rtl::Set<TBevelEdge>;
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
RTL_ENUM_INFO(TBevelKind, bkNone, bkTile, bkSoft, bkFlat)

// Draws Width one-pixel frames inside Rect, top and left in TopColor, bottom and right
// in BottomColor, and leaves Rect as what is inside them.
void Frame3D(gfx::TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

class TCustomPanel : public TCustomControl {
  RTL_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;
  // The client area inside the bevels.
  void AdjustClientRect(TRect& Rect) override;

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  // At least 1.
  void SetBevelWidth(int Value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind Value);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges Value);
  // bsSingle: a client edge (a thin border without Ctl3D).
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Where the caption stands across the panel; it is always centred vertically.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Off: the caption is drawn without looking for '&'.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  // The non-client room of BevelKind on each side (0 when bkNone or not in BevelEdges).
  TRect BevelKindInsets() const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

 private:
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void FrameChanged();

  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  TBevelKind FBevelKind = bkNone;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
  RTL_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(rtl::TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// --- Bevel.

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  RTL_CLASS(TBevel, TGraphicControl)
 public:
  explicit TBevel(rtl::TComponent* AOwner);
  void Construct() override;

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle Value);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// --- Shape.

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
  RTL_CLASS(TShape, TGraphicControl)
 public:
  explicit TShape(rtl::TComponent* AOwner);
  void Construct() override;

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  // The outline and the fill; changing either repaints.
  gfx::TPen* Pen() const { return FPen.get(); }
  void SetPen(gfx::TPen* Value) { FPen->Assign(Value); }
  gfx::TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(gfx::TBrush* Value) { FBrush->Assign(Value); }

 protected:
  void Paint() override;

 private:
  void StyleChanged(TObject* Sender);

  TShapeType FShape = stRectangle;
  rtl::Owned<gfx::TPen> FPen;
  rtl::Owned<gfx::TBrush> FBrush;
};

}  // namespace ui
