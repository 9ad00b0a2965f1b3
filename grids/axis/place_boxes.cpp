#include "grids/axis/place_boxes.h"

#include <algorithm>
#include <utility>

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/axis_grid.h"
#include "platform/gfx/style.h"
#include "platform/win/queue.h"

namespace vd {

// --- One cell's box.

void TInCellPlaceBoxVd::Destroy() {
  ResetChildList();
  rtl::TPersistent::Destroy();
}

TInCellPlaceBoxVd* TInCellPlaceBoxVd::AddChild() {
  if (FChildItems == nullptr) FChildItems.reset(rtl::Create<TObjectListVd>(true));
  if (FCount < FChildItems->Count()) return static_cast<TInCellPlaceBoxVd*>(FChildItems->Items(FCount++));
  auto* child = rtl::Create<TInCellPlaceBoxVd>();
  FChildItems->Add(child);
  FCount = FChildItems->Count();
  return child;
}

void TInCellPlaceBoxVd::ClearChildList() {
  if (FChildItems != nullptr)
    for (rtl::Integer i = 0; i < FChildItems->Count(); ++i) {
      auto* child = static_cast<TInCellPlaceBoxVd*>(FChildItems->Items(i));
      child->ClearChildList();
      child->Clear();
    }
  FCount = 0;
}

void TInCellPlaceBoxVd::Clear() {
  ClearChildList();
  FControl = nullptr;
  FControlRect = gfx::TRect{};
  FCtrlClientRect = gfx::TRect{};
}

void TInCellPlaceBoxVd::ResetChildList() {
  if (FChildItems != nullptr) FChildItems->Clear();
  FCount = 0;
}

TInCellPlaceBoxVd* TInCellPlaceBoxVd::GetChildItem(rtl::Integer Index) const {
  return static_cast<TInCellPlaceBoxVd*>(FChildItems->Items(Index));
}

TInCellPlaceBoxVd* TInCellPlaceBoxVd::GetChildAtPos(int X, int Y) const {
  for (rtl::Integer i = 0; i < FCount; ++i) {
    TInCellPlaceBoxVd* child = GetChildItem(i);
    const gfx::TRect& r = child->CtrlClientRect();
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return child;
  }
  return nullptr;
}

TInCellPlaceBoxVd* TInCellPlaceBoxVd::FindChildBoxByControl(rtl::TObject* Control) const {
  for (rtl::Integer i = 0; i < FCount; ++i) {
    TInCellPlaceBoxVd* child = GetChildItem(i);
    if (child->Control() == Control) return child;
    if (TInCellPlaceBoxVd* inner = child->FindChildBoxByControl(Control)) return inner;
  }
  return nullptr;
}

void TInCellPlaceBoxVd::ReleasePressedControl() {
  if (auto* control = dynamic_cast<IInCellControlVd*>(FControl)) control->InCellCancelMode(this);
}

// --- The buffer of the visible cells.

void TCellPlaceBoxVisibleListVd::Destroy() {
  Reset();
  rtl::TPersistent::Destroy();
}

void TCellPlaceBoxVisibleListVd::Clear() {
  for (auto& column : FBuffer)
    for (TInCellPlaceBoxVd* box : column) box->Clear();
}

void TCellPlaceBoxVisibleListVd::Reset() {
  for (auto& column : FBuffer)
    for (TInCellPlaceBoxVd* box : column) rtl::Free(box);
  FBuffer.clear();
  FStamps.clear();
  FFilledCols = 0;
  FFilledRows = 0;
  Invalidate();
}

void TCellPlaceBoxVisibleListVd::ValidateBuffer() {
  if (!FBufferValid) UpdateData();
}

void TCellPlaceBoxVisibleListVd::SetColRowCount(rtl::Integer AColCount, rtl::Integer ARowCount) {
  // The buffer never shrinks: an area inside the one last filled has its boxes, and a paint
  // after each key need not look at every slot again.
  if (AColCount <= FFilledCols && ARowCount <= FFilledRows) return;
  if (static_cast<rtl::Integer>(FBuffer.size()) < AColCount) {
    FBuffer.resize(static_cast<std::size_t>(AColCount));
    FStamps.resize(static_cast<std::size_t>(AColCount));
  }
  for (rtl::Integer c = 0; c < AColCount; ++c) {
    auto& column = FBuffer[static_cast<std::size_t>(c)];
    if (static_cast<rtl::Integer>(column.size()) < ARowCount) {
      column.resize(static_cast<std::size_t>(ARowCount), nullptr);
      FStamps[static_cast<std::size_t>(c)].resize(static_cast<std::size_t>(ARowCount));
    }
    for (TInCellPlaceBoxVd*& box : column)
      if (box == nullptr) box = rtl::Create<TInCellPlaceBoxVd>();
  }
  FFilledCols = AColCount;
  FFilledRows = ARowCount;
}

TInCellPlaceBoxVd* TCellPlaceBoxVisibleListVd::GetPlaceBox(rtl::Integer ACol, rtl::Integer ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= static_cast<rtl::Integer>(FBuffer.size())) return nullptr;
  const auto& column = FBuffer[static_cast<std::size_t>(ACol)];
  if (ARow >= static_cast<rtl::Integer>(column.size())) return nullptr;
  return column[static_cast<std::size_t>(ARow)];
}

namespace {

rtl::Integer PlaceBoxAxisCoord(TGridAxisDataVd* Axis, rtl::Integer Coord) {
  if (Coord < Axis->FixedCelCount()) return Coord;
  if (Coord < Axis->CelCount()) return Coord - Axis->RolStartVisCel();
  return Axis->RolLastVisCel() + Coord + Axis->FixedCelCount() - Axis->RolStartVisCel() - Axis->CelCount() + 1;
}

}  // namespace

gfx::TPoint TCellPlaceBoxVisibleListVd::GridToPlaceBoxArrayCoord(const TGridCoord& GridCoord) const {
  return gfx::TPoint{PlaceBoxAxisCoord(FGrid->HorzAxis(), GridCoord.X), PlaceBoxAxisCoord(FGrid->VertAxis(), GridCoord.Y)};
}

void TCellPlaceBoxVisibleListVd::BuildSlot(rtl::Integer BufCol, rtl::Integer BufRow, const TGridCoord& Cell) {
  FGrid->UpdatePlaceBoxListForCell(Cell.X, Cell.Y, GetPlaceBox(BufCol, BufRow));
  FStamps[static_cast<std::size_t>(BufCol)][static_cast<std::size_t>(BufRow)] = TSlotStampVd{Cell, FGeneration};
}

void TCellPlaceBoxVisibleListVd::UpdateCellsBlock(rtl::Integer BufCol, rtl::Integer BufRow, rtl::Integer ColCount,
                                                  rtl::Integer RowCount, rtl::Integer GridCol, rtl::Integer GridRow) {
  for (rtl::Integer i = 0; i < ColCount; ++i)
    for (rtl::Integer j = 0; j < RowCount; ++j) BuildSlot(BufCol + i, BufRow + j, TGridCoord{GridCol + i, GridRow + j});
}

namespace {

// Per axis: the fixed, visible scrolling and trailing counts, and the grid index of the first
// visible scrolling cell.
struct TPlaceBoxAxisSpanVd {
  rtl::Integer Fixed = 0;
  rtl::Integer Scrolling = 0;
  rtl::Integer Trailing = 0;
  rtl::Integer ScrollStart = 0;
  rtl::Integer TrailStart = 0;

  explicit TPlaceBoxAxisSpanVd(TGridAxisDataVd* Axis)
      : Fixed(Axis->FixedCelCount()),
        Scrolling(std::max<rtl::Integer>(0, Axis->RolLastVisCel() - Axis->RolStartVisCel() + 1)),
        Trailing(Axis->ContraCelCount()),
        ScrollStart(Axis->FixedCelCount() + Axis->RolStartVisCel()),
        TrailStart(Axis->CelCount()) {}
  [[nodiscard]] rtl::Integer Count() const { return Fixed + Scrolling + Trailing; }
  // The grid index of buffer index I.
  [[nodiscard]] rtl::Integer GridIndex(rtl::Integer I) const {
    if (I < Fixed) return I;
    if (I < Fixed + Scrolling) return ScrollStart + I - Fixed;
    return TrailStart + I - Fixed - Scrolling;
  }
};

// The blocks (column kind, row kind) in the order the grid's rebuild has always taken:
// fixed, then scrolling columns of the fixed and the scrolling rows, then the trailing
// column and the trailing row.
constexpr int kPlaceBoxBlocks[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

}  // namespace

void TCellPlaceBoxVisibleListVd::FitToVisibleCells() {
  FGrid->CheckUpdateAxises();
  SetColRowCount(TPlaceBoxAxisSpanVd(FGrid->HorzAxis()).Count(), TPlaceBoxAxisSpanVd(FGrid->VertAxis()).Count());
}

template <class TStep>
void TCellPlaceBoxVisibleListVd::ForEachVisibleCell(TStep Step) {
  FGrid->CheckUpdateAxises();
  const TPlaceBoxAxisSpanVd h(FGrid->HorzAxis());
  const TPlaceBoxAxisSpanVd v(FGrid->VertAxis());
  SetColRowCount(h.Count(), v.Count());
  const rtl::Integer hStarts[] = {0, h.Fixed, h.Fixed + h.Scrolling, h.Count()};
  const rtl::Integer vStarts[] = {0, v.Fixed, v.Fixed + v.Scrolling, v.Count()};
  for (const auto& [bh, bv] : kPlaceBoxBlocks)
    for (rtl::Integer i = hStarts[bh]; i < hStarts[bh + 1]; ++i)
      for (rtl::Integer j = vStarts[bv]; j < vStarts[bv + 1]; ++j) Step(i, j, h.GridIndex(i), v.GridIndex(j));
}

void TCellPlaceBoxVisibleListVd::UpdateData() {
  ForEachVisibleCell([this](rtl::Integer BufCol, rtl::Integer BufRow, rtl::Integer GridCol, rtl::Integer GridRow) {
    BuildSlot(BufCol, BufRow, TGridCoord{GridCol, GridRow});
  });
  FBufferValid = true;
}

TInCellPlaceBoxVd* TCellPlaceBoxVisibleListVd::ValidCellBox(const TGridCoord& Cell) {
  FitToVisibleCells();
  const gfx::TPoint at = GridToPlaceBoxArrayCoord(Cell);
  TInCellPlaceBoxVd* box = GetPlaceBox(at.X, at.Y);
  if (box == nullptr || FBufferValid) return box;
  const TSlotStampVd& stamp = FStamps[static_cast<std::size_t>(at.X)][static_cast<std::size_t>(at.Y)];
  if (stamp.Generation != FGeneration || stamp.Cell != Cell) BuildSlot(at.X, at.Y, Cell);
  return box;
}

namespace {

// The client span a cell takes on one axis, as the grid's cell rectangle gives it (unclipped
// by the fixed area, each edge clamped, a fixed cell's end by the trailing area's start).
struct TPlaceBoxCellSpanVd {
  rtl::Integer Lo = 0;
  rtl::Integer Hi = 0;
};

// Calls Step(BufIndex, Span) for every visible cell of the axis, walking its lengths once
// from the starts of the three areas: a paint of two cells asks for every span, and a cell
// rectangle apiece summed the fixed lengths and looked the scrolling start up anew.
template <class TStep>
void ForEachAxisSpan(TGridAxisDataVd* Axis, const TPlaceBoxAxisSpanVd& S, TStep Step) {
  auto step = [&](rtl::Integer I, rtl::Int64 Lo, rtl::Int64 Hi) {
    Step(I, TPlaceBoxCellSpanVd{GridClampRectEdge(Lo), GridClampRectEdge(Hi)});
  };
  rtl::Int64 pos = Axis->GridClientStart();
  const rtl::Int64 contra = Axis->ContraStart();
  for (rtl::Integer i = 0; i < S.Fixed; ++i) {
    const rtl::Int64 stop = pos + Axis->GetFixedCelLens(i);
    step(i, pos, std::min(stop, contra));
    pos = stop;
  }
  if (S.Scrolling > 0) {
    const rtl::Integer first = S.ScrollStart - S.Fixed;
    pos = Axis->FixedBoundary() + (Axis->GetRolLocCelPosArr(first) - Axis->RolStartVisPos());
    for (rtl::Integer k = 0; k < S.Scrolling; ++k) {
      const rtl::Int64 stop = pos + Axis->GetRolCelLens(first + k);
      step(S.Fixed + k, pos, stop);
      pos = stop;
    }
  }
  pos = contra;
  for (rtl::Integer j = 0; j < S.Trailing; ++j) {
    const rtl::Int64 stop = pos + Axis->GetContraCelLens(j);
    step(S.Fixed + S.Scrolling + j, pos, stop);
    pos = stop;
  }
}

// The buffer indices of an axis whose cells reach into From..To, each list by area (fixed,
// scrolling, trailing). A cell without a span is counted in all the same, as the painter may
// still ask for it. False when some cell lies wholly outside. Mirror turns the spans about
// the client, as a right-to-left grid's unmirrored canvas sees them.
bool MarkInBand(std::vector<rtl::Integer> (&InBand)[3], TGridAxisDataVd* Axis, const TPlaceBoxAxisSpanVd& s, int From,
                int To, bool Mirror) {
  for (auto& area : InBand) area.clear();
  bool all = true;
  ForEachAxisSpan(Axis, s, [&](rtl::Integer I, TPlaceBoxCellSpanVd Span) {
    if (Mirror && Span.Hi >= Span.Lo) Axis->SwapRightToLeftPoses(Span.Lo, Span.Hi);
    if (Span.Hi > Span.Lo && (Span.Hi <= From || Span.Lo >= To)) {
      all = false;
      return;
    }
    InBand[I < s.Fixed ? 0 : I < s.Fixed + s.Scrolling ? 1 : 2].push_back(I);
  });
  return all;
}

// Every visible cell's buffer index of an axis, by area.
void MarkAll(std::vector<rtl::Integer> (&InBand)[3], const TPlaceBoxAxisSpanVd& s) {
  const rtl::Integer starts[] = {0, s.Fixed, s.Fixed + s.Scrolling, s.Count()};
  for (int a = 0; a < 3; ++a) {
    InBand[a].clear();
    for (rtl::Integer i = starts[a]; i < starts[a + 1]; ++i) InBand[a].push_back(i);
  }
}

}  // namespace

void TCellPlaceBoxVisibleListVd::ValidateRect(const gfx::TRect& Clip) {
  if (FBufferValid) return;
  // Both axes laid out first: laying out one (rows made lower) can show or hide a scroll bar
  // and so change the other's visible cells. One span per axis then serves the fitting, the
  // marking and the walk, so no index reaches past the buffer.
  FGrid->CheckUpdateAxises();
  const TPlaceBoxAxisSpanVd h(FGrid->HorzAxis());
  const TPlaceBoxAxisSpanVd v(FGrid->VertAxis());
  SetColRowCount(h.Count(), v.Count());
  // A key that moves the current cell repaints a few cells: their boxes are rebuilt, the
  // rest of their rows' wait for a paint or a question that reaches them.
  bool all = true;
  if (FGrid->FullColCount() > 0)
    all = MarkInBand(FRowInBand, FGrid->VertAxis(), v, Clip.Top, Clip.Bottom, false);
  else
    MarkAll(FRowInBand, v);
  if (FGrid->FullRowCount() > 0) {
    const bool mirror = FGrid->UseRightToLeftAlignment() && !FGrid->CanvasRightToLeftReflected();
    all = MarkInBand(FColInBand, FGrid->HorzAxis(), h, Clip.Left, Clip.Right, mirror) && all;
  } else {
    MarkAll(FColInBand, h);
  }
  for (const auto& [bh, bv] : kPlaceBoxBlocks)
    for (const rtl::Integer i : FColInBand[bh])
      for (const rtl::Integer j : FRowInBand[bv]) {
        const TGridCoord cell{h.GridIndex(i), v.GridIndex(j)};
        const TSlotStampVd& stamp = FStamps[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        if (stamp.Generation != FGeneration || stamp.Cell != cell) BuildSlot(i, j, cell);
      }
  if (all) FBufferValid = true;
}

// --- The grid's side.

TInCellPlaceBoxVd* TCustomDBAxisGridVd::GetCellPlaceBox(rtl::Integer ACol, rtl::Integer ARow) {
  if (FCellPlaceBoxVisibleList == nullptr) return nullptr;
  return FCellPlaceBoxVisibleList->ValidCellBox(TGridCoord{ACol, ARow});
}

rtl::TObject* TCustomDBAxisGridVd::GetInCellControlAtPos(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd*, int X,
                                                        int Y) {
  TInCellPlaceBoxVd* box = GetCellPlaceBox(ACol, ARow);
  if (box == nullptr) return nullptr;
  TInCellPlaceBoxVd* child = box->GetChildAtPos(X, Y);
  return child != nullptr ? child->Control() : nullptr;
}

void TCustomDBAxisGridVd::UpdateCellPlaceBox(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar,
                                             TInCellPlaceBoxVd* Box) {
  const gfx::TRect r = ExcludeGridLines(
      ACol, ARow, gfx::TRect{0, 0, GridClampRectEdge(ColWidths(ACol)), GridClampRectEdge(RowHeights(ARow))});
  BuildCellPlaceBox(ACol, ARow, r, Bar, Box);
}

namespace {

// A button's width in a cell: the editor's button width when it has none of its own.
rtl::Integer PlaceBoxButtonWidth(TEditButtonVd* Button, rtl::Integer EditorButtonWidth, rtl::Integer Extra) {
  return Button->Width() < 1 ? EditorButtonWidth + Extra : Button->Width() + 2 * Extra;
}

}  // namespace

void TCustomDBAxisGridVd::BuildCellPlaceBox(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& CellRect,
                                            TAxisBarVd* Bar, TInCellPlaceBoxVd* Box) {
  Box->Clear();
  if (Bar == nullptr) return;
  gfx::TRect r = CellRect;
  if (CellHas3DLook(ACol, ARow, TGridDrawState{})) gfx::InflateRect(r, -1, -1);
  const rtl::Integer extra = Flat() && !gfx::StyleServicesEnabled() ? 1 : 0;

  TInCellPlaceBoxVd* data = Box->AddChild();
  std::vector<std::pair<TInCellPlaceBoxVd*, rtl::Integer>> controls;
  auto addControl = [&](TEditButtonVd* Button, rtl::Integer Width) {
    TInCellPlaceBoxVd* child = Box->AddChild();
    child->SetControl(Button);
    controls.emplace_back(child, Width);
  };
  if (Bar->IsAlwaysShowEditButton(ACol, ARow)) {
    if (Bar->EditButton()->Visible()) addControl(Bar->EditButton(), Bar->MainEditButtonWidth());
    for (rtl::Integer i = 0; i < Bar->EditButtons()->Count(); ++i) {
      TEditButtonVd* button = Bar->EditButtons()->EditButton(i);
      if (button->Visible()) addControl(button, PlaceBoxButtonWidth(button, FEditor.ButtonWidth, extra));
    }
  }
  for (rtl::Integer i = 0; i < Bar->CellButtons()->Count(); ++i) {
    TCellButtonVd* button = Bar->CellButtons()->GetCellButton(i);
    if (button->Visible()) addControl(button, PlaceBoxButtonWidth(button, FEditor.ButtonWidth, extra));
  }

  rtl::Integer controlsWidth = 0;
  const int buttonHeight = std::min<int>(Bar->GetInplaceEditorButtonHeight(), r.Bottom);
  for (auto& [child, width] : controls) {
    child->SetCtrlClientRect(gfx::TRect{0, 0, width, buttonHeight});
    child->SetAreaRect(gfx::TRect{0, 0, width, r.Bottom});
    controlsWidth += width;
  }
  gfx::TRect dataRect = r;
  dataRect.Right = std::max<int>(dataRect.Left, dataRect.Right - controlsWidth);
  data->SetCtrlClientRect(dataRect);
  data->SetAreaRect(dataRect);

  // Left cell buttons, the data, the edit buttons, then the right cell buttons. The left
  // buttons start where the cell's inner area does, as the right ones end where it ends: the
  // inset of a raised frame is not theirs to cover.
  int p = r.Left;
  auto place = [&p](TInCellPlaceBoxVd* Child) {
    gfx::TRect client = Child->CtrlClientRect();
    gfx::TRect area = Child->AreaRect();
    gfx::OffsetRect(client, p, 0);
    gfx::OffsetRect(area, p, 0);
    Child->SetCtrlClientRect(client);
    Child->SetAreaRect(area);
    p += area.Right - area.Left;
  };
  auto isCellButton = [](TInCellPlaceBoxVd* Child) { return dynamic_cast<TCellButtonVd*>(Child->Control()) != nullptr; };
  for (auto& [child, width] : controls)
    if (isCellButton(child) && static_cast<TCellButtonVd*>(child->Control())->HorzPlacement() == ebhpLeftVd)
      place(child);
  gfx::TRect moved = data->CtrlClientRect();
  gfx::OffsetRect(moved, p - r.Left, 0);
  data->SetCtrlClientRect(moved);
  data->SetAreaRect(moved);
  p = moved.Right;
  for (auto& [child, width] : controls)
    if (!isCellButton(child)) place(child);
  for (auto& [child, width] : controls)
    if (isCellButton(child) && static_cast<TCellButtonVd*>(child->Control())->HorzPlacement() == ebhpRightVd)
      place(child);
}

void TCustomDBAxisGridVd::UpdatePlaceBoxListForCell(rtl::Integer, rtl::Integer, TInCellPlaceBoxVd*) {
  throw rtl::Exception(u"Realize TCustomDBAxisGridVd.UpdatePlaceBoxListForCell in an inherited class");
}

void TCustomDBAxisGridVd::DrawPlaceBoxControls(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                               const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params) {
  TInCellPlaceBoxVd* box = GetCellPlaceBox(Cell.X, Cell.Y);
  // A cell outside the buffer has no box: nothing of it is drawn rather than another's.
  if (box == nullptr) return;
  for (rtl::Integer i = 0; i < box->ChildCount(); ++i) {
    TInCellPlaceBoxVd* child = box->GetChildItem(i);
    if (auto* control = dynamic_cast<IInCellControlVd*>(child->Control()))
      control->DrawInCell(Canvas(), Cell, AreaCell, Bar, AreaRect, Params, child);
    else if (child->Control() == nullptr)
      DrawDataCellContent(Cell, AreaCell, Bar, AreaRect, Params, child->CtrlClientRect());
  }
}

void TCustomDBAxisGridVd::InvalidatePlaceBoxes() {
  if (FCellPlaceBoxVisibleList != nullptr) FCellPlaceBoxVisibleList->Invalidate();
}

// A press on a cell's control ends with the grid's mode: the control is released unpressed.
void TCustomDBAxisGridVd::CancelMode() {
  TCustomGridVd::CancelMode();
  if (FPress.MouseDownInCellPlaceBox != nullptr) {
    FPress.MouseDownInCellPlaceBox->ReleasePressedControl();
    FPress.MouseDownInCellPlaceBox = nullptr;
  }
}

bool TCustomDBAxisGridVd::OpenCellDropDownForm(TInCellPlaceBoxVd* Box, TCellButtonVd* CellButton, TAxisBarVd* Bar,
                                               const gfx::TRect& ARect, bool& Handled) {
  auto* params = dynamic_cast<TAxisBarDropDownFormCallParamsVd*>(CellButton->DropDownFormParams());
  if (params == nullptr) return Handled;
  params->FEditButtonControl = nullptr;
  params->FDataLink = FDataLink.get();
  params->FField = Bar->Field();
  params->FOnGetActualDropDownFormProc = nullptr;
  params->FPlaceBox = Box;
  params->FEditControl = nullptr;
  params->FEditControlScreenRect = ARect;
  params->CheckShowDropDownForm(Handled);
  return Handled;
}

bool TCustomDBAxisGridVd::IsDropDownCloseQueued(TInCellPlaceBoxVd* Box) {
  if (!HandleAllocated()) return false;
  win::MSG msg{};
  if (!win::PeekMessage(msg, Handle(), win::WM_USER, win::WM_USER, win::PM_NOREMOVE)) return false;
  return msg.wParam == reinterpret_cast<win::WPARAM>(Handle()) && msg.lParam == reinterpret_cast<win::LPARAM>(Box);
}

}  // namespace vd
