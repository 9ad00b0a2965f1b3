#pragma once
// The drawing log tests read: a device context reports every call it draws to the
// recorder attached to it (or to its surface), with positions in logical coordinates as
// the caller gave them. The text layer reports texts and the style services elements.

#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/types.h"
#include "platform/rtl/types.h"

namespace gfx {

enum TDrawKind {
  dkFill,        // FillRect, gradients' rows excluded: Rect, Color
  dkFrame,       // FrameRect: Rect, Color
  dkRectangle,   // Rectangle and RoundRect: Rect, Color (pen), BackColor (brush)
  dkEllipse,     // Rect
  dkLine,        // LineTo, Polyline, PolyPolyline: Points, Color, Flags = pen style | ROP2 << 16
  dkPolygon,     // Points
  dkPixel,       // SetPixel: Points[0], Color
  dkEdge,        // DrawEdge: Rect, Flags = edge | flags << 16
  dkFocusRect,   // Rect
  dkGradient,    // Rect, Color (start), BackColor (end), Flags (1 = vertical)
  dkBlit,        // BitBlt/StretchBlt/StretchDraw: Rect (destination), Flags (raster op)
  dkAlphaBlend,  // Rect (destination), Flags (constant alpha)
  dkText,        // Rect, Points[0] (origin), Text, Color
  dkElement,     // Rect, Name (the element), Flags (element-specific)
};

struct TDrawRecord {
  TDrawKind Kind = dkFill;
  TRect Rect{};
  std::vector<TPoint> Points{};
  COLORREF Color = 0;
  COLORREF BackColor = 0;
  rtl::Integer Flags = 0;
  rtl::String Text{};
  rtl::String Name{};
};

class TDrawRecorder {
 public:
  virtual ~TDrawRecorder() = default;
  virtual void Record(const TDrawRecord& Record) = 0;
};

// A recorder that keeps everything, in order.
class TDrawLog : public TDrawRecorder {
 public:
  void Record(const TDrawRecord& Record) override { FRecords.push_back(Record); }
  const std::vector<TDrawRecord>& Records() const { return FRecords; }
  void Clear() { FRecords.clear(); }
  // The records of one kind, in order.
  std::vector<TDrawRecord> OfKind(TDrawKind Kind) const {
    std::vector<TDrawRecord> result;
    for (const TDrawRecord& r : FRecords)
      if (r.Kind == Kind) result.push_back(r);
    return result;
  }

 private:
  std::vector<TDrawRecord> FRecords;
};

}  // namespace gfx
