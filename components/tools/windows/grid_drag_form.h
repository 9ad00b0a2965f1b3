#pragma once
// The form-based floating windows a grid shows while columns or rows are dragged: a base
// that places and shows itself without activation, and the double-arrow line that marks
// where a moved column or row would land.

#include "components/base/custom_control.h"
#include "components/tools/windows/popup_inactive_form.h"

namespace vd {

class TGridDragFormVd : public TPopupInactiveFormVd {
  RTL_CLASS(TGridDragFormVd, TPopupInactiveFormVd)
 public:
  explicit TGridDragFormVd(rtl::TComponent* AOwner) : TPopupInactiveFormVd(AOwner) {}

  // Any value but 255 switches blending on; nothing here switches it off.
  rtl::Byte AlphaBlendValue() const { return TPopupInactiveFormVd::AlphaBlendValue(); }
  void SetAlphaBlendValue(rtl::Byte Value);

  virtual void MoveToFor(ui::TPoint NewPos);
  virtual void MoveToFor(ui::TPoint NewPos, int NewWidth, int NewHeight);
  virtual void StartShow(ui::TPoint Pos, int Width, int Height);
  // Keeps the current width.
  virtual void StartShow(ui::TPoint Pos, int Height);
  void TemporaryHide() {}
};

class TGridMoveLineVd : public TGridDragFormVd {
  RTL_CLASS(TGridMoveLineVd, TGridDragFormVd)
 public:
  explicit TGridMoveLineVd(rtl::TComponent* AOwner) : TGridDragFormVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  using TGridDragFormVd::MoveToFor;
  using TGridDragFormVd::StartShow;
  // Pos is the point the arrows meet at; the window reaches 3 pixels left and 4 above it.
  void MoveToFor(ui::TPoint NewPos) override;
  // Grid is the calling grid, which the line does not need.
  virtual void StartShow(ui::TPoint Pos, bool AIsVert, int ALength, TCustomControlVd* Grid);

  ui::TColor LineColor() const { return FLineColor; }
  void SetLineColor(ui::TColor Value) { FLineColor = Value; }
  bool IsVert() const { return FIsVert; }

 protected:
  void Paint() override;

 private:
  ui::TColor FLineColor = gfx::clRed;
  bool FIsVert = true;
};

// The process-wide move line, owned by the application and made on first use.
TGridMoveLineVd* GetGridMoveLine();

}  // namespace vd
