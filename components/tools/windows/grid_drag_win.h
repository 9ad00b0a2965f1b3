#pragma once
// The plain layered windows a grid floats while something is dragged: see-through by an
// alpha and a colour key, never activated, always in the top-most band; and the grey box
// that follows a dragged column title.

#include "platform/ui/controls.h"

namespace vd {

class TGridDragWinVd : public ui::TCustomControl {
  RTL_CLASS(TGridDragWinVd, ui::TCustomControl)
 public:
  explicit TGridDragWinVd(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  void Construct() override;

  // Read when the window is made: a later change waits for the window to be made again.
  rtl::Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(rtl::Byte Value) { FAlphaBlendValue = Value; }
  ui::TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(ui::TColor Value) { FTransparentColorValue = Value; }

  virtual void MoveToFor(ui::TPoint NewPos);
  virtual void MoveToFor(ui::TPoint NewPos, int NewWidth, int NewHeight);
  virtual void StartShow(ui::TPoint Pos, int Width, int Height);
  // Keeps the current width.
  virtual void StartShow(ui::TPoint Pos, int Height);
  // The window stays up with no size, so the next StartShow needs no new window.
  void TemporaryHide();
  // Raises: such a window is put up only by StartShow.
  void Show();

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  rtl::Byte FAlphaBlendValue = 200;
  ui::TColor FTransparentColorValue = 0;
};

class TGridDragBoxVd : public TGridDragWinVd {
  RTL_CLASS(TGridDragBoxVd, TGridDragWinVd)
 public:
  explicit TGridDragBoxVd(rtl::TComponent* AOwner) : TGridDragWinVd(AOwner) {}
  void Destroy() override;

 protected:
  void Paint() override;
};

// The process-wide drag box, owned by the application and made on first use, with no
// colour key.
TGridDragBoxVd* GetGridDragBox();

}  // namespace vd
