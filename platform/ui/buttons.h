#pragma once
// Buttons with pictures: the bit button (a push button with a glyph and a kind that
// gives it its caption and modal result) and the speed button (a graphic control that
// can stay down, alone or as one of a group).
//
// A glyph holds NumGlyphs pictures side by side: up, disabled, clicked, down. The
// colour of its bottom-left pixel is transparent. A one-picture glyph is drawn embossed
// when the button is disabled.

#include "platform/gfx/bitmap.h"
#include "platform/ui/stdctrls.h"

namespace ui {

// The speed button's face.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using TNumGlyphs = int;

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
  RTL_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(rtl::TComponent* AOwner);

  // bkClose closes the parent form instead of firing OnClick.
  void Click() override;

  // A kind other than bkCustom sets the caption, the modal result and whether the
  // button is the default (OK, Yes) or the cancel (Cancel, No) one. Changing one of
  // those (or the glyph) afterwards makes the button bkCustom again.
  TBitBtnKind Kind() const;
  void SetKind(TBitBtnKind Value);
  gfx::TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(gfx::TBitmap* Value);
  // 1..4 pictures in the glyph.
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // -1: glyph and caption centred together.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // -1: the free room shared out.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

 protected:
  void DrawContent(const TRect& Content, bool IsPressed) override;

 private:
  void GlyphChanged(TObject* Sender);

  TBitBtnKind FKind = bkCustom;
  bool FModifiedGlyph = false;
  rtl::Owned<gfx::TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};

// A graphic button. A left press shows it down (bsDown, or bsExclusive when it is down
// in a group); while the press lasts it shows down only with the pointer over it; a
// release over it clicks it, unless its state has left bsDown meanwhile. A button of a
// group (GroupIndex > 0) stays down after its click and lets the group's other buttons
// up; AllowAllUp lets a click bring the down one up again.
class TSpeedButton : public TGraphicControl {
  RTL_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(rtl::TComponent* AOwner);
  void Construct() override;
  void Dispatch(TMessage& Message) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

  TButtonState State() const { return FState; }
  bool Down() const { return FDown; }
  // Only a button of a group can be down; a down one comes up only with AllowAllUp.
  void SetDown(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  // Shared by the whole group.
  void SetAllowAllUp(bool Value);
  // No frame until the pointer is over the button.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // Whether the pointer is over the button (it hears CM_MOUSEENTER / CM_MOUSELEAVE).
  bool MouseInControl() const { return FMouseInControl; }
  gfx::TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(gfx::TBitmap* Value);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

 protected:
  void Paint() override;
  void Loaded() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TButtonState FState = bsUp;
  // A press of the button is under way.
  bool FDragging = false;
  bool FMouseInControl = false;

 private:
  void UpdateExclusive();
  void UpdateTracking();
  void GlyphChanged(TObject* Sender);
  void CMButtonPressed(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  bool FDown = false;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FFlat = false;
  bool FTransparent = true;
  rtl::Owned<gfx::TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
};

}  // namespace ui
