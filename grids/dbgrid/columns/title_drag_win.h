#pragma once
// The windows of a column drag: a copy of the dragged title floating under the mouse, and
// under it the small arrow that marks where the column would land. The title flies in from
// its cell at the start and out to the column's new place at the drop, fading as it goes.
// One title window serves every grid.

#include "components/tools/windows/grid_drag_form.h"
#include "platform/gfx/color.h"
#include "platform/ui/control_types.h"

namespace vd {

class TColumnTitleVd;

class TDBGridMovePointVd : public TGridMoveLineVd {
  RTL_CLASS(TDBGridMovePointVd, TGridMoveLineVd)
 public:
  explicit TDBGridMovePointVd(rtl::TComponent* AOwner) : TGridMoveLineVd(AOwner) {}
  void Construct() override;

  [[nodiscard]] gfx::TColor ForePaintColor() const { return FForePaintColor; }
  void SetForePaintColor(gfx::TColor Value) { FForePaintColor = Value; }
  [[nodiscard]] gfx::TColor BackPaintColor() const { return FBackPaintColor; }
  void SetBackPaintColor(gfx::TColor Value) { FBackPaintColor = Value; }

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  // A downward arrow seven pixels wide with its line running down from the tip.
  void Paint() override;

 private:
  gfx::TColor FForePaintColor = gfx::clBlack;
  gfx::TColor FBackPaintColor = gfx::clWhite;
};

class TDBGridTitleDragWin : public TGridDragFormVd {
  RTL_CLASS(TDBGridTitleDragWin, TGridDragFormVd)
 public:
  explicit TDBGridTitleDragWin(rtl::TComponent* AOwner) : TGridDragFormVd(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;

  // The window every grid drags its titles in, owned by the application, made on first use.
  static TDBGridTitleDragWin* GetTitleDragWin();

  [[nodiscard]] TDBGridMovePointVd* MovePoint() const { return FMovePoint; }
  // The dragged column's title (a TColumnTitleVd), not owned.
  [[nodiscard]] rtl::TObject* DrawObject() const { return FDrawObject; }
  [[nodiscard]] int MovePointPos() const { return FMovePointPos; }
  [[nodiscard]] int MovePointSize() const { return FMovePointSize; }

  using TGridDragFormVd::StartShow;
  // MovePointPos: the screen x the arrow's tip points at; MoveSize: its line's length.
  void StartShow(rtl::TObject* DrawObject, ui::TPoint Pos, int AWidth, int AHeight, int AMovePointPos, int AMoveSize);
  // Both run on the calling thread for the grid style's animation time and dispatch no
  // messages meanwhile.
  void StartShowAnimated(rtl::TObject* ADrawObject, const ui::TRect& ASourceBounds, ui::TPoint APos, int AWidth,
                         int AHeight, int AMovePointPos, int AMoveSize);
  void HideAnimated(const ui::TRect& ATargetBounds);
  void SetBounds(int X, int Y, int AWidth, int AHeight, int AMovePointPos, int AMoveSize);
  // A title wider (or taller) than the monitor it is dragged on keeps to the part of the
  // monitor it covers: that is all of it anyone can see, and a window that size can be
  // painted.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void Paint() override;

 private:
  [[nodiscard]] TColumnTitleVd* Title() const;
  void PlaceMovePoint();
  void CMShowingChanged(ui::TMessage& Message);
  void DrawSelectedColumnsBadge(rtl::Integer Count);

  rtl::TObject* FDrawObject = nullptr;
  TDBGridMovePointVd* FMovePoint = nullptr;
  int FMovePointPos = 5;
  int FMovePointSize = 4;
};

}  // namespace vd
