#pragma once
// Text output and measurement on a device context, in the classic call shapes. Every call
// measures and draws through the current text engine with the context's selected font
// (the screen font when none is selected), text colour, background mode and colour, clip
// and transform, and reports what it drew to the context's recorder.

#include <functional>

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text_engine.h"
#include "platform/gfx/types.h"
#include "platform/rtl/types.h"

namespace gfx {

// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 0x0002;
constexpr unsigned ETO_CLIPPED = 0x0004;
constexpr unsigned ETO_RTLREADING = 0x0080;

// Text alignment of TextOut/ExtTextOut (SetTextAlign): which point of the text (X, Y) is.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned TA_RTLREADING = 256;
unsigned SetTextAlign(HDC DC, unsigned Align);
unsigned GetTextAlign(HDC DC);

// DrawText formats.
constexpr unsigned DT_TOP = 0x00000000;
constexpr unsigned DT_LEFT = 0x00000000;
constexpr unsigned DT_CENTER = 0x00000001;
constexpr unsigned DT_RIGHT = 0x00000002;
constexpr unsigned DT_VCENTER = 0x00000004;
constexpr unsigned DT_BOTTOM = 0x00000008;
constexpr unsigned DT_WORDBREAK = 0x00000010;
constexpr unsigned DT_SINGLELINE = 0x00000020;
constexpr unsigned DT_EXPANDTABS = 0x00000040;
constexpr unsigned DT_TABSTOP = 0x00000080;
constexpr unsigned DT_NOCLIP = 0x00000100;
constexpr unsigned DT_EXTERNALLEADING = 0x00000200;
constexpr unsigned DT_CALCRECT = 0x00000400;
constexpr unsigned DT_NOPREFIX = 0x00000800;
constexpr unsigned DT_INTERNAL = 0x00001000;
constexpr unsigned DT_EDITCONTROL = 0x00002000;
constexpr unsigned DT_PATH_ELLIPSIS = 0x00004000;
constexpr unsigned DT_END_ELLIPSIS = 0x00008000;
constexpr unsigned DT_MODIFYSTRING = 0x00010000;
constexpr unsigned DT_RTLREADING = 0x00020000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x00040000;
constexpr unsigned DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr unsigned DT_HIDEPREFIX = 0x00100000;
constexpr unsigned DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
  rtl::Cardinal cbSize = 20;
  rtl::Integer iTabLength = 0;
  rtl::Integer iLeftMargin = 0;
  rtl::Integer iRightMargin = 0;
  rtl::Cardinal uiLengthDrawn = 0;
};
using TDrawTextParams = DRAWTEXTPARAMS;

// Counts of -1 mean "up to the terminating zero".
bool TextOut(HDC DC, int X, int Y, const rtl::Char* Str, int Count);
bool TextOut(HDC DC, int X, int Y, const rtl::String& S);
// Rect (logical, may be null) is filled with the background colour under ETO_OPAQUE and
// clips the text under ETO_CLIPPED; Dx, when given, holds each character's advance.
bool ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const rtl::Char* Str, int Count,
                const int* Dx);
bool ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const rtl::String& S,
                const int* Dx = nullptr);

bool GetTextMetrics(HDC DC, TTextMetric& Metric);
bool GetTextExtentPoint32(HDC DC, const rtl::Char* Str, int Count, TSize& Size);
// How many characters fit in MaxExtent (Fit, when not null) and the extent after each of
// the Count characters (Dx, when not null; Count entries), besides the whole extent.
bool GetTextExtentExPoint(HDC DC, const rtl::Char* Str, int Count, int MaxExtent, int* Fit, int* Dx, TSize& Size);
TSize TextExtent(HDC DC, const rtl::String& S);
int TextWidth(HDC DC, const rtl::String& S);
int TextHeight(HDC DC, const rtl::String& S);

// Lays out and draws text in Rect. Answers the height of the text, or with DT_VCENTER or
// DT_BOTTOM the offset from Rect.Top to the bottom of the text; 0 on failure. With
// DT_CALCRECT nothing is drawn and Rect's right and bottom are moved to bound the text.
int DrawText(HDC DC, const rtl::Char* Str, int Count, TRect& Rect, unsigned Format);
int DrawText(HDC DC, const rtl::String& S, TRect& Rect, unsigned Format);
int DrawTextEx(HDC DC, const rtl::Char* Str, int Count, TRect& Rect, unsigned Format, DRAWTEXTPARAMS* Params);

// The fonts the screen offers: Proc is called once per family with its description and
// metrics until it answers 0; answers Proc's last answer. With Face, only that family.
struct TLogFont {
  rtl::Integer lfHeight = 0;
  rtl::Integer lfWidth = 0;
  rtl::Integer lfEscapement = 0;
  rtl::Integer lfOrientation = 0;
  rtl::Integer lfWeight = 400;
  rtl::Byte lfItalic = 0;
  rtl::Byte lfUnderline = 0;
  rtl::Byte lfStrikeOut = 0;
  rtl::Byte lfCharSet = DEFAULT_CHARSET;
  rtl::Byte lfOutPrecision = 0;
  rtl::Byte lfClipPrecision = 0;
  rtl::Byte lfQuality = 0;
  rtl::Byte lfPitchAndFamily = 0;
  rtl::String lfFaceName;
};
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
using TFontEnumProc = std::function<int(const TLogFont& LogFont, const TTextMetric& Metric, DWORD FontType)>;
int EnumFonts(HDC DC, const rtl::Char* Face, const TFontEnumProc& Proc);

}  // namespace gfx
