// The classic style's elements: the frame controls, edges and solid fills of the
// unthemed look, in the current system colours.

#include "platform/gfx/frame_control.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_elements.h"
#include "platform/gfx/style_paint.h"

namespace gfx {

using namespace elements;

namespace {

// The frame-control state flags of a normal/hot/pressed/disabled state.
unsigned ButtonFlags(int State) {
  // States outside these three, such as tbPushButtonDefaulted (5), add no flag, so they draw like
  // the normal state.
  switch (State) {
    case kHot:
      return DFCS_HOT;
    case kPressed:
      return DFCS_PUSHED;
    case kDisabled:
      return DFCS_INACTIVE;
    default:
      return 0;
  }
}

void Fill(HDC DC, const TRect& R, int SysColor) { paint::FillSolid(DC, R, GetSysColor(SysColor)); }

// A fixed (header-like) cell: face with a thin raised edge, or sunken while pressed.
void DrawFixedCell(HDC DC, const TRect& R, int State) {
  // R is const, so the edge call works on a copy and the caller's rectangle stays as it was.
  TRect r = R;
  DC->DrawEdge(r, State == kPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
}

bool DrawGrid(HDC DC, const TThemedElementDetails& D, const TRect& R) {
  switch (D.Part) {
    case GP_CELL:
    case GP_CLASSICCELL:
    case GP_GRADIENTCELL:
      // These three parts number their states 1 normal and 2 selected, so 2 means selected here
      // and not kHot.
      Fill(DC, R, D.State == 2 ? COLOR_HIGHLIGHT : COLOR_WINDOW);
      return true;
    case GP_GRADIENTFIXEDCELL: {
      DC->GradientFill(R, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE), true);
      TRect r = R;
      // BF_MIDDLE is left out, unlike in DrawFixedCell, because filling the middle would cover the
      // gradient just drawn.
      DC->DrawEdge(r, D.State == kPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      return true;
    }
    default:
      DrawFixedCell(DC, R, D.State);
      return true;
  }
}

}  // namespace

// Picks the drawing by class, then by part and state. Parts and states are not validated: an
// unlisted one takes the last branch of its class, and false from the end of the function means
// the class itself has no case.
bool TClassicStyleServices::DoDrawElement(HDC DC, const TThemedElementDetails& D, const TRect& R) {
  TRect r = R;
  switch (D.Element) {
    case teButton: {
      if (D.Part == BP_PUSHBUTTON) return DrawFrameControl(DC, r, DFC_BUTTON, DFCS_BUTTONPUSH | ButtonFlags(D.State));
      // The box at its own size, centred.
      const int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
      // Half the spare room goes on each side: with cx 13 in a width of 21, the box starts 4
      // pixels in. A smaller R gives a negative offset, and the box overhangs it.
      TRect box = Bounds(R.Left + (R.Width() - cx) / 2, R.Top + (R.Height() - cy) / 2, cx, cy);
      // Indexed by unchecked, checked, mixed. State 11 gives CheckState 10 / 4 = 2, mixed, and
      // CheckSubState 10 % 4 + 1 = 3, pressed.
      static constexpr unsigned kChecks[] = {0, DFCS_CHECKED, DFCS_CHECKED | DFCS_BUTTON3STATE};
      return DrawFrameControl(DC, box, DFC_BUTTON,
                              DFCS_BUTTONCHECK | kChecks[CheckState(D.State)] | ButtonFlags(CheckSubState(D.State)));
    }
    case teComboBox:
      return DrawFrameControl(DC, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | ButtonFlags(D.State));
    case teSpin:
      return DrawFrameControl(DC, r, DFC_SCROLL,
                              (D.Part == SPNP_UP ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | ButtonFlags(D.State));
    case teScrollBar:
      // The two flags select left and top: SZB_TOPRIGHTALIGN passes false, true, and
      // SZB_RIGHTALIGN passes false for both.
      DrawSizeGrip(DC, R, D.State == SZB_LEFTALIGN || D.State == SZB_TOPLEFTALIGN,
                   D.State == SZB_TOPRIGHTALIGN || D.State == SZB_TOPLEFTALIGN);
      return true;
    case teToolBar:
      if (D.Part == TP_SEPARATOR) {
        // An etched edge is two pixels thick, so a two-pixel strip with only its left edge drawn
        // gives one groove down the middle.
        TRect line = Bounds(R.Left + (R.Width() - 2) / 2, R.Top, 2, R.Height());
        DC->DrawEdge(line, EDGE_ETCHED, BF_LEFT);
        return true;
      }
      // Normal and disabled buttons draw nothing, and neither edge fills its middle, so what is
      // already behind the button stays visible.
      if (D.State == kHot)
        DC->DrawEdge(r, BDR_RAISEDINNER, BF_RECT);
      else if (D.State == kPressed)
        DC->DrawEdge(r, BDR_SUNKENOUTER, BF_RECT);
      return true;
    case teWindow:
      switch (D.Part) {
        case WP_SMALLCAPTION:
          Fill(DC, R, COLOR_ACTIVECAPTION);
          return true;
        case WP_SMALLCLOSEBUTTON:
          return DrawFrameControl(DC, r, DFC_CAPTION, DFCS_CAPTIONCLOSE | (D.State == kPressed ? DFCS_PUSHED : 0));
        default:
          Fill(DC, R, COLOR_ACTIVEBORDER);
          return true;
      }
    case teToolTip:
      return DrawFrameControl(DC, r, DFC_CAPTION,
                              DFCS_CAPTIONCLOSE | DFCS_FLAT | (D.State == kPressed ? DFCS_PUSHED : 0));
    case teTreeview: {
      // A nine-pixel box with a minus, and for a closed node a plus.
      TRect box = Bounds(R.Left + (R.Width() - 9) / 2, R.Top + (R.Height() - 9) / 2, 9, 9);
      paint::FrameSolid(DC, box, GetSysColor(COLOR_BTNSHADOW));
      // The box is now the 7 by 7 interior, and the offsets below count from it: the minus covers
      // row 3, columns 1 to 5, and the plus adds column 3, rows 1 to 5.
      InflateRect(box, -1, -1);
      Fill(DC, box, COLOR_WINDOW);
      Fill(DC, {box.Left + 1, box.Top + 3, box.Right - 1, box.Top + 4}, COLOR_WINDOWTEXT);
      if (D.State == GLPS_CLOSED) Fill(DC, {box.Left + 3, box.Top + 1, box.Left + 4, box.Bottom - 1}, COLOR_WINDOWTEXT);
      return true;
    }
    case teHeader:
      if (D.Part == HP_HEADERSORTARROW) {
        paint::DrawArrow(DC, R, D.State == HSAS_SORTEDUP ? paint::adUp : paint::adDown, 4,
                         GetSysColor(COLOR_BTNSHADOW));
        return true;
      }
      if (D.State == HIS_PRESSED)
        DC->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_MIDDLE);
      else
        DC->DrawEdge(r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
      return true;
    case teGrid:
      return DrawGrid(DC, D, R);
    case teListView:
      // The || binds tighter than ?:, so a list item in any state or a focused selected group
      // header is highlighted; LVGH_CLOSESELECTEDNOTFOCUSED gets the button face.
      Fill(DC, R, D.Part == LVP_LISTITEM || D.State == LVGH_CLOSESELECTED ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
      return true;
    case teMonthCal:
      // Today and hot cells get only a frame and keep their interior; selected and selected-hot
      // cells fall through to the solid highlight.
      if (D.Part == MC_BACKGROUND)
        Fill(DC, R, COLOR_WINDOW);
      else if (D.State == MCGCB_TODAY)
        paint::FrameSolid(DC, R, static_cast<COLORREF>(clMaroon));
      else if (D.State == MCGCB_HOT)
        paint::FrameSolid(DC, R, GetSysColor(COLOR_HOTLIGHT));
      else
        Fill(DC, R, COLOR_HIGHLIGHT);
      return true;
  }
  return false;
}

}  // namespace gfx
