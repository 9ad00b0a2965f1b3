#pragma once
// The layout of the small controls a cell holds besides its data: each visible cell is a
// tree of rectangles, one child for the data area and one per button, in which the
// controls are drawn, hit-tested and pressed. The boxes of all visible cells sit in a
// buffer whose cells are rebuilt lazily after anything moved: a paint rebuilds the rows it
// paints, a hit test the cell it tests, so a key that repaints two cells rebuilds two rows'
// boxes, not the page's. Boxes are reused across rebuilds so a scroll allocates nothing.

#include <cstdint>
#include <vector>

#include "components/base/object_list.h"
#include "components/grid/grid_types.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/types.h"
#include "platform/rtl/object.h"
#include "platform/ui/control_types.h"

namespace vd {

class TAxisBarVd;
class TAxisColCellParamsVd;
class TCustomDBAxisGridVd;
class TInCellPlaceBoxVd;

// What the grid asks of a control placed in a cell.
class IInCellControlVd {
 public:
  // Whether a press on the control opens the grid's in-place editor.
  virtual bool InCellMouseDownOpensEditor() = 0;
  // The grid lost its mouse capture while this control was pressed.
  virtual void InCellCancelMode(TInCellPlaceBoxVd* PlaceBox) = 0;
  virtual void DrawInCell(gfx::TCanvas* Canvas, const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* AxisBar,
                          const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params, TInCellPlaceBoxVd* PlaceBox) = 0;
  // X and Y are relative to the control.
  virtual void InCellMouseDown(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                               ui::TMouseButton Button, TInCellPlaceBoxVd* PlaceBox) = 0;
  virtual void InCellMouseUp(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                             ui::TMouseButton Button, TInCellPlaceBoxVd* PlaceBox) = 0;
  virtual void InCellMouseMove(rtl::Integer Col, rtl::Integer Row, int X, int Y, ui::TShiftState Shift,
                               TInCellPlaceBoxVd* PlaceBox) = 0;

 protected:
  ~IInCellControlVd() = default;
};

class TInCellPlaceBoxVd : public rtl::TPersistent {
  RTL_CLASS(TInCellPlaceBoxVd, rtl::TPersistent)
 public:
  void Destroy() override;

  TInCellPlaceBoxVd* AddChild();
  // Empties the box; its child objects stay allocated for the next layout.
  void Clear();
  void ClearChildList();
  // Frees the child objects.
  void ResetChildList();
  TInCellPlaceBoxVd* GetChildItem(rtl::Integer Index) const;
  // The first child whose control rectangle holds the point (right and bottom excluded).
  TInCellPlaceBoxVd* GetChildAtPos(int X, int Y) const;
  TInCellPlaceBoxVd* FindChildBoxByControl(rtl::TObject* Control) const;
  void ReleasePressedControl();

  rtl::Integer ChildCount() const { return FCount; }
  rtl::TObject* Control() const { return FControl; }
  void SetControl(rtl::TObject* Value) { FControl = Value; }
  const gfx::TRect& CtrlClientRect() const { return FCtrlClientRect; }
  void SetCtrlClientRect(const gfx::TRect& Value) { FCtrlClientRect = Value; }
  const gfx::TRect& AreaRect() const { return FAreaRect; }
  void SetAreaRect(const gfx::TRect& Value) { FAreaRect = Value; }
  // The box's margins: all four are 0, as the platform has no margins object to own.
  const gfx::TRect& Margins() const { return FMargins; }
  // The objects allocated for children, in use or kept for reuse.
  rtl::Integer AllocatedChildCount() const { return FChildItems != nullptr ? FChildItems->Count() : 0; }

 private:
  rtl::Integer FCount = 0;
  rtl::Owned<TObjectListVd> FChildItems;
  rtl::TObject* FControl = nullptr;
  gfx::TRect FControlRect{};
  gfx::TRect FCtrlClientRect{};
  gfx::TRect FAreaRect{};
  gfx::TRect FMargins{};
};

// Indexed [column][row] in buffer coordinates.
using TInCellPlaceBoxArrayVd = std::vector<std::vector<TInCellPlaceBoxVd*>>;

class TCellPlaceBoxVisibleListVd : public rtl::TPersistent {
  RTL_CLASS(TCellPlaceBoxVisibleListVd, rtl::TPersistent)
 public:
  explicit TCellPlaceBoxVisibleListVd(TCustomDBAxisGridVd* AGrid) : FGrid(AGrid) {}
  void Destroy() override;

  void Clear();
  // Frees every box.
  void Reset();
  // Every box is out of date: each is rebuilt when next painted or asked for.
  void Invalidate() {
    FBufferValid = false;
    ++FGeneration;
  }
  void ValidateBuffer();
  void UpdateData();
  // The box of the grid cell, rebuilt first when out of date; nil outside the buffer.
  TInCellPlaceBoxVd* ValidCellBox(const TGridCoord& Cell);
  // Rebuilds the out-of-date boxes of the visible cells that reach into Clip (client
  // pixels): the cells a paint of that rectangle draws.
  void ValidateRect(const gfx::TRect& Clip);
  // Grows the buffer, never shrinks it: the largest visible area bounds its size.
  void SetColRowCount(rtl::Integer AColCount, rtl::Integer ARowCount);
  TInCellPlaceBoxVd* GetPlaceBox(rtl::Integer ACol, rtl::Integer ARow) const;
  // Defined for visible cells only: a scrolled-away cell maps to another cell's slot or
  // outside the buffer.
  gfx::TPoint GridToPlaceBoxArrayCoord(const TGridCoord& GridCoord) const;
  void UpdateCellsBlock(rtl::Integer BufCol, rtl::Integer BufRow, rtl::Integer ColCount, rtl::Integer RowCount,
                        rtl::Integer GridCol, rtl::Integer GridRow);

  bool BufferValid() const { return FBufferValid; }
  TCustomDBAxisGridVd* Grid() const { return FGrid; }
  rtl::Integer BufferColCount() const { return static_cast<rtl::Integer>(FBuffer.size()); }

 private:
  // The cell a slot's box was built for, and when: a box is current while both match.
  struct TSlotStampVd {
    TGridCoord Cell{-1, -1};
    std::uint64_t Generation = 0;
  };
  // The buffer grown to hold the cells visible now (it never shrinks, so this is cheap).
  void FitToVisibleCells();
  void BuildSlot(rtl::Integer BufCol, rtl::Integer BufRow, const TGridCoord& Cell);
  // Calls Step(BufCol, BufRow, GridCol, GridRow) for every visible cell, in the nine blocks
  // of fixed, scrolling and trailing columns and rows.
  template <class TStep>
  void ForEachVisibleCell(TStep Step);

  TInCellPlaceBoxArrayVd FBuffer;
  std::vector<std::vector<TSlotStampVd>> FStamps;
  // Which buffer rows and columns the last validated rectangle reached, by area (fixed,
  // scrolling, trailing), kept for their room.
  std::vector<rtl::Integer> FRowInBand[3];
  std::vector<rtl::Integer> FColInBand[3];
  // Every column below FFilledCols holds boxes for at least FFilledRows rows.
  rtl::Integer FFilledCols = 0;
  rtl::Integer FFilledRows = 0;
  bool FBufferValid = false;
  std::uint64_t FGeneration = 1;
  TCustomDBAxisGridVd* FGrid = nullptr;
};

}  // namespace vd
