// What the edit shows and how the mouse works on it: the lines of the layout from the
// top line and the horizontal scroll, aligned in the formatting rectangle, the selection
// highlighted while focused (or always without HideSelection), password characters,
// grey text when disabled; the caret of the window system at the caret position; the
// window's scroll bars; and the mouse placing the caret, selecting by dragging (with the
// capture) and selecting a word by a double click.

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/ui/control_internal.h"
#include "platform/ui/edit.h"
#include "platform/ui/edit_common.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

String TCustomEdit::DisplayText(int Start, int End) {
  if (End <= Start) return String();
  // One password character for each unit keeps the positions of text and display the
  // same.
  if (FPasswordChar != 0) return String(static_cast<std::size_t>(End - Start), FPasswordChar);
  return FBuffer.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start));
}

void TCustomEdit::PaintWindow(win::HDC DC) {
  detail::PaintWithCanvas(FCanvas.get(), DC, [this] { PaintEdit(FCanvas.get()); });
}

void TCustomEdit::PaintEdit(gfx::TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Brush()->SetColor(FColor);
  Canvas->FillRect(ClientRect());
  const TRect R = FormatRect();
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  const int Height = LineHeight();
  const bool Focused = HandleAllocated() && win::GetFocus() == FHandle;
  const bool ShowSelection = FAnchor != FCaret && (Focused || !FHideSelection);
  const int SelFrom = std::min(FAnchor, FCaret);
  const int SelTo = std::max(FAnchor, FCaret);
  const TColor TextColor = FEnabled ? Font()->Color() : gfx::clGrayText;
  const auto& Lines = Layout();
  for (int I = FTopLine; I < static_cast<int>(Lines.size()); ++I) {
    const int Y = R.Top + (I - FTopLine) * Height;
    if (Y >= R.Bottom) break;
    const TEditLine& Line = Lines[I];
    const TRect Clip{R.Left, Y, R.Right, std::min(Y + Height, R.Bottom)};
    const int X = R.Left + LineOffset(Line) - FScrollX;
    Canvas->Font()->Assign(Font());
    Canvas->Font()->SetColor(TextColor);
    Canvas->Brush()->SetStyle(gfx::bsClear);
    if (Line.End > Line.Start) Canvas->TextRect(Clip, X, Y, DisplayText(Line.Start, Line.End));
    if (!ShowSelection) continue;
    const int From = std::max(SelFrom, Line.Start);
    const int To = std::min(SelTo, Line.End);
    if (From >= To) continue;
    const int Left = X + TextWidth(Line.Start, From);
    const int Right = X + TextWidth(Line.Start, To);
    const TRect Band{std::max(Left, R.Left), Clip.Top, std::min(Right, R.Right), Clip.Bottom};
    if (Band.Right <= Band.Left) continue;
    Canvas->Brush()->SetStyle(gfx::bsSolid);
    Canvas->Brush()->SetColor(gfx::clHighlight);
    Canvas->Font()->SetColor(gfx::clHighlightText);
    Canvas->TextRect(Band, Left, Y, DisplayText(From, To));
  }
}

// --- The caret.

void TCustomEdit::MakeCaret() {
  if (!HandleAllocated()) return;
  win::CreateCaret(FHandle, 0, 1, LineHeight());
  FHasCaret = true;
  UpdateCaret();
  win::ShowCaret(FHandle);
}

void TCustomEdit::UpdateCaret() {
  if (!FHasCaret || !HandleAllocated()) return;
  const TPoint P = PosFromChar(FCaret);
  win::SetCaretPos(P.X, P.Y);
}

// --- Scroll bars.

void TCustomEdit::UpdateScrollBars() {
  if (!ShowsMultiLine() || !HandleAllocated() || FUpdatingBars) return;
  FUpdatingBars = true;
  rtl::ScopeExit restore([&] { FUpdatingBars = false; });
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
    detail::SetEditScrollBar(FHandle, win::SB_VERT, std::max(static_cast<int>(Layout().size()) - 1, 0),
                             VisibleLineCount(), FTopLine);
  }
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
    detail::SetEditScrollBar(FHandle, win::SB_HORZ, MaxLineWidth(), std::max(FormatRect().Width(), 0), FScrollX);
  }
}

// --- The mouse.


}  // namespace ui
