#pragma once
// A host for one grid part with no grid behind it: a recorded bitmap canvas, the cell look
// a test sets, and the texts and fixed backgrounds the part asked for, kept in order.

#include <vector>

#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/parts/grid_part.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"

namespace vd_test {

struct TWrittenText {
  gfx::TRect Rect;
  rtl::Integer DX = 0;
  rtl::Integer DY = 0;
  rtl::String Text;
  rtl::TAlignment Alignment = rtl::taLeftJustify;
  bool WordWrap = false;
  bool EndEllipsis = false;
  // The canvas font's size while the text was written.
  rtl::Integer FontSize = 0;
};

struct TFixedBackground {
  gfx::TRect FillRect;
  vd::TGridDrawState State;
  vd::TDBGridDrawFixedStateVd Fixed;
};

// THost is the part's own host interface; the test answers the part's own queries.
template <class THost>
class TFakePartHostVd : public THost {
 public:
  TFakePartHostVd() {
    FBitmap->Canvas()->Handle()->SetRecorder(&Log);
    FFont->SetSize(10);
  }
  ~TFakePartHostVd() override { FBitmap->Canvas()->Handle()->SetRecorder(nullptr); }

  gfx::TCanvas* Canvas() override { return FBitmap->Canvas(); }
  gfx::TFont* Font() override { return FFont.get(); }
  bool Flat() override { return IsFlat; }
  rtl::TObject* EventSender() override { return nullptr; }
  bool CellHas3DLook(const vd::TDBGridPartCellVd&, vd::TGridDrawState) override { return Is3D; }
  bool IsCellDrawnByThemes(const vd::TDBGridPartCellVd&, vd::TGridDrawState State, bool) override {
    ThemesAskedWith = State;
    return Themed;
  }
  // The fill stops one pixel short of a raised cell's edges.
  gfx::TRect Cell3DFillRect(const gfx::TRect& ARect, bool, bool) override {
    return gfx::TRect{ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1};
  }
  bool HighlightNonDataCellColor(const vd::TDBGridPartCellVd&, vd::TGridDrawState, gfx::TColor& Color) override {
    if (HighlightColor == gfx::clNone) return false;
    Color = HighlightColor;
    return true;
  }
  bool Styled() override { return IsStyled; }
  // What is left inside is one pixel in from each side.
  void DrawFixedCellBackground(const gfx::TRect& FillRect, gfx::TRect& Inside, vd::TGridDrawState State,
                               vd::TDBGridDrawFixedStateVd& Fixed) override {
    Backgrounds.push_back({FillRect, State, Fixed});
    Inside = gfx::TRect{FillRect.Left + 1, FillRect.Top + 1, FillRect.Right - 1, FillRect.Bottom - 1};
  }
  void WriteCellText(vd::TColumnVd*, const gfx::TRect& Rect, rtl::Integer DX, rtl::Integer DY, const rtl::String& Text,
                     rtl::TAlignment Alignment, ui::TTextLayout, bool WordWrap, bool EndEllipsis) override {
    Texts.push_back({Rect, DX, DY, Text, Alignment, WordWrap, EndEllipsis, Canvas()->Font()->Size()});
  }

  // The colours the canvas filled rectangles with, as the log records them.
  [[nodiscard]] std::vector<gfx::TDrawRecord> Fills() const { return Log.OfKind(gfx::dkFill); }

  bool IsFlat = false;
  bool Is3D = false;
  bool Themed = false;
  bool IsStyled = false;
  gfx::TColor HighlightColor = gfx::clNone;
  vd::TGridDrawState ThemesAskedWith;
  gfx::TDrawLog Log;
  std::vector<TWrittenText> Texts;
  std::vector<TFixedBackground> Backgrounds;

 private:
  rtl::Owned<gfx::TBitmap> FBitmap{rtl::Create<gfx::TBitmap>(200, 100)};
  rtl::Owned<gfx::TFont> FFont{rtl::Create<gfx::TFont>()};
};

}  // namespace vd_test
