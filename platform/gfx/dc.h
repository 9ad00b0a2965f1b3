#pragma once
// The device context: the drawing state (pen, brush, font, colours, modes, clip, mapping,
// world transform) over a surface, and the classic drawing calls. An HDC is a pointer to
// one; the free functions keep the classic call shapes (FillRect(DC, R, Brush)).
//
// One-pixel lines, rectangles, frames and edges are rasterised here on the pixel grid
// after the logical-to-device transform: rectangles by their corners (grid lines), lines
// and points by their pixel centres, so a mirrored or flipped mapping lands every pixel
// where the unmirrored one would have, reflected. cairo draws the rest through
// CairoContext(), which carries the same transform and clip.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"

typedef struct _cairo cairo_t;

namespace gfx {

struct TFontDescription;
using HFONT = const TFontDescription*;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Binary raster operations (pen against destination).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary raster operations (pattern, source, destination); any code works, these are
// the named ones.
using DWORD = std::uint32_t;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_ALTERNATE = 8;

// Brush styles and hatches.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

// Polygon fill modes: ALTERNATE and WINDING (region.h).

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Graphics modes and world transform changes.
constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;
constexpr int MWT_IDENTITY = 1;
constexpr int MWT_LEFTMULTIPLY = 2;
constexpr int MWT_RIGHTMULTIPLY = 3;

// Layouts.
constexpr DWORD LAYOUT_RTL = 0x00000001;
constexpr DWORD LAYOUT_BITMAPORIENTATIONPRESERVED = 0x00000008;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// GetClipRgn answers.
constexpr int CLIP_NONE = 0;
constexpr int CLIP_PRESENT = 1;

// Device capabilities.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int RC_PALETTE = 0x0100;

// DrawEdge edges and flags.
constexpr unsigned BDR_RAISEDOUTER = 0x0001;
constexpr unsigned BDR_SUNKENOUTER = 0x0002;
constexpr unsigned BDR_RAISEDINNER = 0x0004;
constexpr unsigned BDR_SUNKENINNER = 0x0008;
constexpr unsigned BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr unsigned BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
constexpr unsigned BDR_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned BDR_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr unsigned BF_LEFT = 0x0001;
constexpr unsigned BF_TOP = 0x0002;
constexpr unsigned BF_RIGHT = 0x0004;
constexpr unsigned BF_BOTTOM = 0x0008;
constexpr unsigned BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr unsigned BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr unsigned BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr unsigned BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_MIDDLE = 0x0800;
constexpr unsigned BF_SOFT = 0x1000;
constexpr unsigned BF_ADJUST = 0x2000;
constexpr unsigned BF_FLAT = 0x4000;
constexpr unsigned BF_MONO = 0x8000;

// AlphaBlend.
constexpr rtl::Byte AC_SRC_OVER = 0x00;
constexpr rtl::Byte AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  rtl::Byte BlendOp = AC_SRC_OVER;
  rtl::Byte BlendFlags = 0;
  rtl::Byte SourceConstantAlpha = 255;
  rtl::Byte AlphaFormat = 0;
};

// What a pen draws with. Colour is resolved (0x00BBGGRR).
struct TPenData {
  int Style = PS_SOLID;
  int Width = 1;
  COLORREF Color = 0;
  friend bool operator==(const TPenData&, const TPenData&) = default;
};

// What a brush fills with: a solid colour, nothing, a hatch in Color over the background,
// or a colour pattern image tiled from the brush origin.
struct TBrushData {
  int Style = BS_SOLID;
  COLORREF Color = 0xFFFFFF;
  int Hatch = HS_HORIZONTAL;
  std::shared_ptr<const TSurface> Pattern{};
  friend bool operator==(const TBrushData&, const TBrushData&) = default;
};

class TPenObject : public TGdiObject {
 public:
  explicit TPenObject(const TPenData& Data) : FData(Data) {}
  const TPenData& Data() const { return FData; }

 private:
  TPenData FData;
};

class TBrushObject : public TGdiObject {
 public:
  // With a system colour index the brush follows that colour as it changes.
  explicit TBrushObject(const TBrushData& Data, int SysColorIndex = -1) : FData(Data), FSysColorIndex(SysColorIndex) {}
  TBrushData Data() const;

 private:
  TBrushData FData;
  int FSysColorIndex = -1;
};

using HPEN = TPenObject*;
using HBRUSH = TBrushObject*;

class TDeviceContext {
 public:
  // A context over Surface (not owned), covering all of it; without one the context draws
  // on a 1 x 1 image of its own until SetSurface.
  explicit TDeviceContext(TSurface* Surface = nullptr);
  ~TDeviceContext();
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;

  TSurface* Surface() const { return FSurface; }
  void SetSurface(TSurface* Value);

  // --- Set by the window system: where this context's device (0, 0) lies on the surface
  // and how far it reaches (a child window's part of its top-level image), and the clip
  // the system imposes (the update region, in device coordinates). Neither shows in
  // GetClipRgn. An empty Bounds means the whole surface.
  TRect Bounds() const;
  void SetBounds(const TRect& Value);
  void SetSystemClip(const TRegion* Region);

  // --- Pen, brush, font, colours and modes.
  const TPenData& Pen() const { return FState.Pen; }
  void SetPen(const TPenData& Value) { FState.Pen = Value; }
  const TBrushData& Brush() const { return FState.Brush; }
  void SetBrush(const TBrushData& Value) { FState.Brush = Value; }
  // The selected font; null stands for the context's stock font (the screen font).
  HFONT Font() const { return FState.Font; }
  void SetFont(HFONT Value) { FState.Font = Value; }
  COLORREF TextColor() const { return FState.TextColor; }
  COLORREF SetTextColor(COLORREF Value);
  COLORREF BkColor() const { return FState.BkColor; }
  COLORREF SetBkColor(COLORREF Value);
  int BkMode() const { return FState.BkMode; }
  int SetBkMode(int Value);
  int ROP2() const { return FState.Rop2; }
  int SetROP2(int Value);
  unsigned TextAlign() const { return FState.TextAlign; }
  unsigned SetTextAlign(unsigned Value);
  int PolyFillMode() const { return FState.PolyFillMode; }
  int SetPolyFillMode(int Value);
  int StretchBltMode() const { return FState.StretchMode; }
  int SetStretchBltMode(int Value);
  TPoint BrushOrg() const { return FState.BrushOrg; }
  void SetBrushOrg(TPoint Value) { FState.BrushOrg = Value; }

  // The handles SelectObject put in, so it can answer the previous one.
  HPEN SelectedPen() const { return FState.PenHandle; }
  HBRUSH SelectedBrush() const { return FState.BrushHandle; }
  void SelectPen(HPEN Pen);
  void SelectBrush(HBRUSH Brush);

  // --- Drawing.
  TPoint PenPos() const { return FState.PenPos; }
  void MoveTo(int X, int Y);
  // A line from the pen position to (X, Y), without the end point.
  void LineTo(int X, int Y);
  // Each segment's end point is left out; so is the last point of the whole line.
  void Polyline(const TPoint* Points, int Count);
  void PolyPolyline(const TPoint* Points, const DWORD* Counts, int Lines);
  void Polygon(const TPoint* Points, int Count);
  // [Left, Right) x [Top, Bottom) with the current brush, or with the brush given.
  void FillRect(const TRect& R);
  void FillRect(const TRect& R, const TBrushData& Brush);
  // A one-pixel frame inside R with the brush.
  void FrameRect(const TRect& R, const TBrushData& Brush);
  // The pen's outline inside R and the brush inside that. With no pen the fill covers
  // [Left, Right - 1) x [Top, Bottom - 1), as classic code expects.
  void Rectangle(int Left, int Top, int Right, int Bottom);
  void RoundRect(int Left, int Top, int Right, int Bottom, int Width, int Height);
  void Ellipse(int Left, int Top, int Right, int Bottom);
  // Inverts every other pixel of a one-pixel frame inside R; drawing it twice undoes it.
  void DrawFocusRect(const TRect& R);
  COLORREF GetPixel(int X, int Y) const;
  COLORREF SetPixel(int X, int Y, COLORREF Color);
  // Rect adjusted to what is left inside the edges when BF_ADJUST is set.
  bool DrawEdge(TRect& R, unsigned Edge, unsigned Flags);
  // Colours run from Start to End, one row (Vertical) or one column at a time; the first
  // row has Start and the last End.
  void GradientFill(const TRect& R, COLORREF Start, COLORREF End, bool Vertical);
  // Pattern (the brush) against destination: PATCOPY, PATINVERT, DSTINVERT, BLACKNESS...
  void PatBlt(int X, int Y, int Width, int Height, DWORD Rop);
  void BitBlt(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc, DWORD Rop);
  // The source rectangle stretched (nearest pixel) onto the destination; mirrored
  // mappings and negative extents flip it (a negative extent counts back from X, X
  // included: StretchBlt(X + W - 1, Y, -W, ...) flips into [X, X + W)).
  void StretchBlt(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc, int WidthSrc,
                  int HeightSrc, DWORD Rop);
  // Blends the stretched source over the destination: constant alpha, and with
  // AC_SRC_ALPHA the source's own premultiplied alpha as well.
  void AlphaBlend(int X, int Y, int Width, int Height, const TDeviceContext* Source, int XSrc, int YSrc, int WidthSrc,
                  int HeightSrc, BLENDFUNCTION Blend);

  // --- Clipping. Regions given and answered are in device coordinates.
  // A copy of Region becomes the clip; null removes it.
  int SelectClipRgn(const TRegion* Region);
  int ExtSelectClipRgn(const TRegion* Region, int Mode);
  // CLIP_NONE when there is no clip (Region untouched), else CLIP_PRESENT with Region
  // set to it.
  int GetClipRgn(TRegion& Region) const;
  bool HasClip() const { return FState.Clip.has_value(); }
  int IntersectClipRect(int Left, int Top, int Right, int Bottom);
  int ExcludeClipRect(int Left, int Top, int Right, int Bottom);
  int OffsetClipRgn(int dx, int dy);
  // Whether any of the logical rectangle can be drawn.
  bool RectVisible(const TRect& R) const;
  bool PtVisible(int X, int Y) const;
  // The logical bounds of what can be drawn.
  int GetClipBox(TRect& R) const;

  // --- Saved states. SaveDC answers the new depth; RestoreDC takes a depth, or a
  // negative count of states back.
  int SaveDC();
  bool RestoreDC(int Saved);

  // --- Mapping.
  int MapMode() const { return FState.MapMode; }
  int SetMapMode(int Mode);
  TPoint WindowOrg() const { return FState.WindowOrg; }
  TSize WindowExt() const { return FState.WindowExt; }
  TPoint ViewportOrg() const { return FState.ViewportOrg; }
  TSize ViewportExt() const { return FState.ViewportExt; }
  void SetWindowOrg(TPoint Value);
  // Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; zero extents are refused.
  bool SetWindowExt(TSize Value);
  void SetViewportOrg(TPoint Value);
  bool SetViewportExt(TSize Value);
  DWORD Layout() const { return FState.Layout; }
  DWORD SetLayout(DWORD Value);
  int GraphicsMode() const { return FState.GraphicsMode; }
  int SetGraphicsMode(int Mode);
  const XFORM& WorldTransform() const { return FState.World; }
  bool SetWorldTransform(const XFORM& Value);
  bool ModifyWorldTransform(const XFORM* Value, int Mode);
  // Whether the world transform is other than the identity.
  bool HasWorldTransform() const;
  TPoint LPtoDP(TPoint P) const;
  TPoint DPtoLP(TPoint P) const;

  // --- For the text layer: a cairo context over the surface with the clip applied and
  // the logical-to-surface transform as its matrix. Owned by this context and valid until
  // the next call or a change of surface; leave its state as found (save/restore).
  cairo_t* CairoContext();
  // The logical rectangle's place on the surface (its bounding box after the transform).
  TRect LogicalToSurface(const TRect& R) const;
  // Whether the mapping reverses the x axis (mirrored layout or a negative extent).
  bool MirroredX() const;

  // --- Recording: the context's own recorder, else its surface's.
  TDrawRecorder* Recorder() const;
  void SetRecorder(TDrawRecorder* Value) { FRecorder = Value; }
  void Record(const TDrawRecord& Record) const;
  // What a line record tells of the pen beside its colour: its style and the mix mode.
  [[nodiscard]] rtl::Integer LineFlags() const { return FState.Pen.Style | FState.Rop2 << 16; }

  int GetDeviceCaps(int Index) const;

 private:
  struct TMatrix {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
  };
  struct TState {
    TPenData Pen;
    TBrushData Brush;
    HPEN PenHandle = nullptr;
    HBRUSH BrushHandle = nullptr;
    HFONT Font = nullptr;
    COLORREF TextColor = 0;
    COLORREF BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    unsigned TextAlign = 0;
    int PolyFillMode = ALTERNATE;
    int StretchMode = BLACKONWHITE;
    TPoint BrushOrg;
    TPoint PenPos;
    std::optional<TRegion> Clip;
    int MapMode = MM_TEXT;
    TPoint WindowOrg;
    TSize WindowExt{1, 1};
    TPoint ViewportOrg;
    TSize ViewportExt{1, 1};
    DWORD Layout = 0;
    int GraphicsMode = GM_COMPATIBLE;
    XFORM World;
  };

  friend class TRaster;

  TMatrix Matrix() const;         // logical to device
  TMatrix SurfaceMatrix() const;  // logical to surface
  TRect SurfaceBounds() const;
  // The surface pixel that logical pixel (X, Y) lands on.
  TPoint PixelOf(int X, int Y) const;
  // What the clips and bounds let through, in surface coordinates; the screen's context
  // reaches past its small image, so measuring sees the whole screen.
  TRegion VisibleRegion() const;
  // The same cut to the surface: where drawing lands.
  const TRegion& EffectiveClip() const;
  void ClipChanged() { FClipValid = FVisibleValid = false; }
  const TRegion& CachedVisibleRegion() const;
  void LinePath(const TPoint* Points, int Count, bool Closed);
  void FillLogicalRect(const TRect& R, COLORREF Color);

  TSurface* FSurface = nullptr;
  std::unique_ptr<TSurface> FOwnSurface;
  TRect FBounds;
  std::optional<TRegion> FSystemClip;
  TState FState;
  std::vector<TState> FSaved;
  TDrawRecorder* FRecorder = nullptr;
  mutable TRegion FClipCache;
  mutable TRegion FVisibleCache;  // VisibleRegion() while FVisibleValid and the size holds
  mutable bool FVisibleValid = false;
  mutable TSize FVisibleSurfaceSize;
  mutable bool FClipValid = false;
  mutable TSize FClipSurfaceSize;
  cairo_t* FCairo = nullptr;
};

using HDC = TDeviceContext*;

// Lines of a one-pixel solid pen along a row or a column fill the clip's spans whole; a
// test switches that off to hold the result against the pixel-by-pixel walk.
void SetLineSpansForTests(bool On);

// --- The classic call shapes.
HDC CreateCompatibleDC(HDC DC);
bool DeleteDC(HDC DC);
// The screen's context, for measuring where there is no window; release it after use.
HDC GetDC(std::nullptr_t);
int ReleaseDC(std::nullptr_t, HDC DC);

HPEN CreatePen(int Style, int Width, COLORREF Color);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
HBRUSH CreatePatternBrush(std::shared_ptr<const TSurface> Pattern);
// An 8 x 8 checkerboard of the two colours: the classic dither of pressed button faces.
std::shared_ptr<const TSurface> CreateDitherPattern(COLORREF Color1, COLORREF Color2);
// A stock brush of the current value of system colour Index.
HBRUSH GetSysColorBrush(int Index);
HGDIOBJ GetStockObject(int Index);
// Pens and brushes become current and the previous one is answered (the stock black pen
// and white brush at first); a region becomes the clip (a copy) and null is answered.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object);
HFONT SelectObject(HDC DC, HFONT Font);

int FillRect(HDC DC, const TRect& R, HBRUSH Brush);
int FrameRect(HDC DC, const TRect& R, HBRUSH Brush);
bool Rectangle(HDC DC, int Left, int Top, int Right, int Bottom);
bool RoundRect(HDC DC, int Left, int Top, int Right, int Bottom, int Width, int Height);
bool Ellipse(HDC DC, int Left, int Top, int Right, int Bottom);
bool Polygon(HDC DC, const TPoint* Points, int Count);
bool Polyline(HDC DC, const TPoint* Points, int Count);
bool PolyPolyline(HDC DC, const TPoint* Points, const DWORD* Counts, int Lines);
bool MoveToEx(HDC DC, int X, int Y, TPoint* Previous);
bool LineTo(HDC DC, int X, int Y);
bool DrawFocusRect(HDC DC, const TRect& R);
bool DrawEdge(HDC DC, TRect& R, unsigned Edge, unsigned Flags);
COLORREF GetPixel(HDC DC, int X, int Y);
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color);
bool PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop);
bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, DWORD Rop);
bool StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, DWORD Rop);
bool AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int XSrc, int YSrc, int WidthSrc,
                int HeightSrc, BLENDFUNCTION Blend);

int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
int SetROP2(HDC DC, int Mode);
int GetROP2(HDC DC);
int SetPolyFillMode(HDC DC, int Mode);
int SetStretchBltMode(HDC DC, int Mode);
bool SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Previous);
COLORREF GetNearestColor(HDC DC, COLORREF Color);
int GetDeviceCaps(HDC DC, int Index);

int SelectClipRgn(HDC DC, HRGN Region);
int ExtSelectClipRgn(HDC DC, HRGN Region, int Mode);
// 0 when there is no clip, 1 when Region now holds it, -1 on error.
int GetClipRgn(HDC DC, HRGN Region);
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int OffsetClipRgn(HDC DC, int dx, int dy);
bool RectVisible(HDC DC, const TRect& R);
bool PtVisible(HDC DC, int X, int Y);
int GetClipBox(HDC DC, TRect& R);

int SaveDC(HDC DC);
bool RestoreDC(HDC DC, int Saved);

int SetMapMode(HDC DC, int Mode);
int GetMapMode(HDC DC);
bool SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Previous);
bool SetWindowExtEx(HDC DC, int X, int Y, TSize* Previous);
bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Previous);
bool SetViewportExtEx(HDC DC, int X, int Y, TSize* Previous);
bool OffsetWindowOrgEx(HDC DC, int X, int Y, TPoint* Previous);
bool OffsetViewportOrgEx(HDC DC, int X, int Y, TPoint* Previous);
bool GetWindowOrgEx(HDC DC, TPoint* Point);
bool GetWindowExtEx(HDC DC, TSize* Size);
bool GetViewportOrgEx(HDC DC, TPoint* Point);
bool GetViewportExtEx(HDC DC, TSize* Size);
bool LPtoDP(HDC DC, TPoint* Points, int Count);
bool DPtoLP(HDC DC, TPoint* Points, int Count);
DWORD SetLayout(HDC DC, DWORD Layout);
DWORD GetLayout(HDC DC);
int SetGraphicsMode(HDC DC, int Mode);
int GetGraphicsMode(HDC DC);
bool SetWorldTransform(HDC DC, const XFORM* Transform);
bool ModifyWorldTransform(HDC DC, const XFORM* Transform, int Mode);
bool GetWorldTransform(HDC DC, XFORM* Transform);

}  // namespace gfx
