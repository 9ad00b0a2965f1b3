#pragma once
// Text in cells: one aligned line, the general writer (fill, alignment with margins,
// vertical layout, wrapping, end ellipsis, reading order, turned text), measuring and
// wrapping, and the highlighting of search matches.

#include "platform/gfx/canvas.h"
#include "platform/rtl/alignment.h"
#include "platform/ui/stdctrls.h"

namespace vd {

void WriteAlignedTextVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, int DX, int DY, const rtl::String& Text,
                        rtl::TAlignment Alignment);
void WriteCellTextVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, bool FillRect, int DX, int DY,
                     const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                     bool EndEllipsis, int LeftMargin, int RightMargin, bool RightToLeftReading, bool SingleLine);
// Turned by 90 degrees, reading from bottom to top; the context comes back as it was,
// also when drawing raises.
void WriteRotatedCellTextVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, bool FillRect, int DX, int DY,
                            const rtl::String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout,
                            bool MultiLine, bool EndEllipsis);
// Text, or its head followed by "..." that fits MaxWidth; "..." when nothing does.
rtl::String EllipsisTextVd(const rtl::String& Text, gfx::TCanvas* Canvas, int MaxWidth);
int TextWidthByDrawTextVd(gfx::TCanvas* Canvas, const rtl::String& Text);
// The widest line and the lines' height; without WordWrap one line.
void GetWrappedTextExtentVd(gfx::TCanvas* Canvas, int MaxWidth, const rtl::String& Text, gfx::TSize& Size,
                            bool WordWrap);
// Paints the matches of SearchText in Text as the cell shows it, over HighlightColor;
// answers how many matches start right of the cell or below it.
int HighlightTextMatchesVd(gfx::TCanvas* Canvas, const gfx::TRect& Rect, int DX, int DY, bool VerticalCenter,
                           const rtl::String& Text, const rtl::String& SearchText, bool WholeWords, bool FirstOnly,
                           bool IgnoreCase, gfx::TColor HighlightColor, rtl::TAlignment Alignment, bool WordWrap);

}  // namespace vd
