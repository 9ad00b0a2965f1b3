#pragma once
// The faces of the library's small buttons: drop-down, ellipsis, up/down, plus and minus,
// the drawn arrows and the check boxes of cells. Each painter draws the active style's
// element while styles are enabled, else the classic frame-control and edge look.

#include <utility>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/ui/control_types.h"

namespace vd {

enum TDrawButtonControlStyleVd : rtl::Byte {
  bcsDropDownVd,
  bcsEllipsisVd,
  bcsUpDownVd,
  bcsCheckboxVd,
  bcsPlusVd,
  bcsMinusVd,
  bcsAltDropDownVd,
  bcsAltUpDownVd
};

// --- The theme queries the library asks before painting.
bool StyleServicesEnabledVd();
// Themed, on a system of version 6.0 or later.
bool VistaStyleEnabledVd();
// A style with colours of its own rather than the system's look.
bool CustomStyleActiveVd();

// --- Lines whose colour runs from the first to the last line.
using TGradientLineVd = std::pair<gfx::TPoint, gfx::TPoint>;
// Each line is a one-pixel polyline from its first point to its second (the end point not
// painted), relative to Origin. While the shared alpha bitmap is captured the lines go
// into it instead, as horizontal lines.
void DrawGradientLinesVd(gfx::TCanvas* Canvas, gfx::TPoint Origin, const std::vector<TGradientLineVd>& Lines,
                         gfx::TColor FirstColor, gfx::TColor LastColor);

// --- Painters.
// DownButton: 0 none pressed, 1 the upper half (or the whole face), 2 the lower half.
void DrawButtonControlVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, gfx::TColor FillColor,
                         TDrawButtonControlStyleVd Style, int DownButton, bool Flat, bool Active, bool Enabled,
                         ui::TCheckBoxState CheckState, bool DrawBack = true);
// One face, or one half of an up/down pair, of any style but the check box.
void DrawButtonControlStyleVd(gfx::TCanvas* Canvas, TDrawButtonControlStyleVd Style, const gfx::TRect& Rect,
                              bool Enabled, bool Flat, bool Active, bool Pressed, bool DownDirect, bool DrawBack);
void DrawCheckBoxVd(gfx::HDC DC, const gfx::TRect& Rect, ui::TCheckBoxState CheckState, bool Enabled, bool Flat,
                    bool Pressed, bool Active);
// Only the background and frame of a button (grid cells with images).
void DrawButtonFrameVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, gfx::TColor FillColor, bool Enabled,
                       bool Active, bool Flat, bool Pressed);
// The same background, clipped for the flat look.
void DrawFramedButtonBackVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, gfx::TColor FillColor, bool Pressed,
                            bool Flat, bool Active, bool Enabled);
// One check-box cell inside Rect, aligned as asked.
gfx::TRect GetCheckBoxRectVd(const gfx::TRect& Rect, rtl::TAlignment HorzAlignment,
                             ui::TVerticalAlignment VertAlignment);
gfx::TPoint RectSizeVd(const gfx::TRect& Rect);

// --- The check-box cell metrics, measured at the tool unit's start.
void MeasureCheckBoxMetricsVd();
gfx::TSize CheckBoxCellSizeVd();

}  // namespace vd
