// TCustomDBEditVd: the geometry of image, text and buttons, the border, painting, the
// required-value underline, the image index and the text tooltip.

#include <algorithm>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_drawing.h"
#include "platform/db/dataset.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

namespace {

// Swaps left and right for right-to-left reading; centred text stays centred.
rtl::TAlignment DBEditPaintMirrored(rtl::TAlignment Value, bool RightToLeft) {
  if (!RightToLeft || Value == rtl::taCenter) return Value;
  return Value == rtl::taLeftJustify ? rtl::taRightJustify : rtl::taLeftJustify;
}

// For any other type, such as a string or Null, UpdateImageIndex keeps the default index.
bool DBEditPaintIsRoundable(const rtl::Variant& V) {
  switch (V.VarType()) {
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varSingle:
    case rtl::varDouble:
    case rtl::varCurrency:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- Geometry.

ui::TRect TCustomDBEditVd::GetImageRect() {
  ui::TRect r{0, 0, FImageWidth, ClientHeight()};
  // The image changes sides: in a client width of 200, an image 20 wide covers 180 to 200.
  if (UseRightToLeftAlignment()) {
    r.Left = ClientWidth() - FImageWidth;
    r.Right = ClientWidth();
  }
  return r;
}

// With a client width of 200, buttons of 17 and an image of 20, the borderless area runs from 20
// to 182. Right to left it shifts by 17 - 20 + 1 = -2, to 18 and 180, clear of the buttons on the
// left and the image on the right.
ui::TRect TCustomDBEditVd::GetTextAreaRect() {
  const int buttons = FButtonsBox->ButtonsWidth();
  ui::TRect r = ui::NewStyleControls && !Ctl3D() && BorderStyle() == ui::bsSingle
                    ? ui::TRect{FImageWidth + 1, 1, ClientWidth() - buttons - 2, ClientHeight() - 1}
                    : ui::TRect{FImageWidth, 0, ClientWidth() - buttons - 1, ClientHeight()};
  if (UseRightToLeftAlignment()) {
    r.Left += buttons - FImageWidth + 1;
    r.Right += buttons - FImageWidth + 1;
  }
  return r;
}

// Rect is purely a result; what the caller passes in is overwritten. The MRU list is placed by it
// and the tooltip test measures against it.
void TCustomDBEditVd::GetEditRectForText(ui::TRect& Rect) {
  const int buttons = FButtonsBox->ButtonsWidth();
  const bool rightToLeft = UseRightToLeftAlignment();
  Rect = rightToLeft ? ui::TRect{buttons, 0, ClientWidth(), ClientHeight()}
                     : ui::TRect{0, 0, ClientWidth() - buttons, ClientHeight()};
  if (FEditImage->Visible() && FEditImage->Images() != nullptr) {
    if (rightToLeft)
      Rect.Right -= FImageWidth;
    else
      Rect.Left += FImageWidth;
  }
  // The native margins come packed, left in the low word and right in the high one. A margin of 1
  // changes nothing; a margin of 3 takes 2 pixels off that side.
  if (StyleServicesEnabledVd() && !Ctl3D() && BorderStyle() == ui::bsSingle) {
    const win::LRESULT margins = Perform(win::EM_GETMARGINS, 0, 0);
    Rect.Left += win::LOWORD(margins) - 1;
    Rect.Right += 1 - win::HIWORD(margins);
  }
}

TEditTextMarginsVd TCustomDBEditVd::GetEditTextMargins() {
  TEditTextMarginsVd m;
  if (ui::NewStyleControls) {
    // The native edit reports where it formats its text, so text drawn by PaintWindow lines up
    // with the edit's own. With an image of 20 and a format rectangle starting at 22, X is 2.
    ui::TRect format{};
    Perform(win::EM_GETRECT, 0, reinterpret_cast<win::LPARAM>(&format));
    m.X = UseRightToLeftAlignment() ? ClientWidth() - format.Right - FImageWidth : format.Left - FImageWidth;
    m.Y = BorderStyle() == ui::bsNone ? 0 : Ctl3D() ? 1 : 2;
  } else if (BorderStyle() != ui::bsNone) {
    gfx::TFont systemFont;
    const int systemHeight = gfx::CurrentTextEngine().Metrics(systemFont.Description()).tmHeight;
    const int fontHeight = gfx::CurrentTextEngine().Metrics(Font()->Description()).tmHeight;
    // A quarter of the smaller height: 16 and 13 give 3.
    m.X = m.Y = std::min(systemHeight, fontHeight) / 4;
  }
  return m;
}

// No arrow over the text here, so WMSetCursor shows one only over the buttons and the image.
bool TCustomDBEditVd::ArrowOverText() { return false; }

void TCustomDBEditVd::WMSetCursor(ui::TMessage& Message) {
  if (ArrowOverText()) {
    win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));
    Message.Result = 1;
    return;
  }
  if (HandleAllocated()) {
    // The message does not carry the pointer's position, so it is asked for and converted to
    // client coordinates.
    ui::TPoint p{};
    win::GetCursorPos(p);
    win::ScreenToClient(Handle(), p);
    if (gfx::PtInRect(GetEditButtonsRect(), p) || gfx::PtInRect(GetImageRect(), p)) {
      win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));
      Message.Result = 1;
      return;
    }
  }
  ui::TCustomMaskEdit::Dispatch(Message);
}

// --- Colours.

gfx::TColor TCustomDBEditVd::GetBackgroundColor() {
  if (CustomStyleActiveVd()) return gfx::StyleServices()->GetStyleColor(Enabled() ? gfx::scEdit : gfx::scEditDisabled);
  return gfx::StyleServices()->GetSystemColor(Color());
}

gfx::TColor TCustomDBEditVd::GetFontColor() {
  // Under a custom style the font's own colour is ignored; otherwise it shows only while the edit
  // is enabled.
  if (CustomStyleActiveVd())
    return gfx::StyleServices()->GetStyleFontColor(Enabled() ? gfx::sfEditBoxTextNormal : gfx::sfEditBoxTextDisabled);
  return gfx::StyleServices()->GetSystemColor(Enabled() ? Font()->Color() : gfx::clGrayText);
}

// Created once and reused. PaintWindow lends it a device context for the length of one paint.
ui::TControlCanvas* TCustomDBEditVd::GetCanvas() {
  if (FCanvas == nullptr) {
    FCanvas = rtl::Create<ui::TControlCanvas>();
    FCanvas->SetControl(this);
  }
  return FCanvas;
}

// --- Border.

namespace {

bool DBEditPaintsFlatBorder(TCustomDBEditVd* Edit) {
  return ui::NewStyleControls && Edit->Ctl3D() && Edit->BorderStyle() == ui::bsSingle && Edit->Flat() &&
         !StyleServicesEnabledVd();
}

}  // namespace

// Call this after anything that may change focus, hover or FAlwaysShowBorder. It repaints only
// when the active state really changes, and WMNCPaint later draws from the stored state.
void TCustomDBEditVd::UpdateBorderActive() {
  if (ComponentState().Contains(rtl::csLoading) || FDestroying) return;
  const bool active = ComponentState().Contains(rtl::csDesigning) || Focused() || FMouseAboveControl ||
                      FAlwaysShowBorder;
  if (active == FBorderActive) return;
  FBorderActive = active;
  if (DBEditPaintsFlatBorder(this)) PaintFlatBorder(0, FBorderActive);
  UpdateEditButtonsState();
}

// A true answer would make WMNCPaint leave the frame alone altogether.
bool TCustomDBEditVd::PaintsOwnFrame() { return false; }

void TCustomDBEditVd::WMNCPaint(ui::TMessage& Message) {
  if (PaintsOwnFrame()) return;
  if (DBEditPaintsFlatBorder(this)) {
    PaintFlatBorder(0, FBorderActive);
    Message.Result = 1;
    return;
  }
  ui::TCustomMaskEdit::Dispatch(Message);
}

// A DC of 0 means the window's own, fetched and released here; a DC passed in stays the caller's
// to release.
void TCustomDBEditVd::PaintFlatBorder(win::HDC DC, bool Active) {
  if (!ui::NewStyleControls || !Ctl3D() || BorderStyle() != ui::bsSingle || !HandleAllocated()) return;
  const bool ownDC = DC == 0;
  if (ownDC) DC = win::GetWindowDC(Handle());
  rtl::ScopeExit release([&] {
    if (ownDC) win::ReleaseDC(Handle(), DC);
  });
  ui::TRect r{};
  win::GetWindowRect(Handle(), r);
  // A window DC has its origin at the window's corner, so the screen rectangle is reduced to its
  // size.
  r = {0, 0, r.Width(), r.Height()};
  const gfx::HBRUSH face = gfx::GetSysColorBrush(gfx::COLOR_BTNFACE);
  // Only the outer ring shows the state: sunken when active, button face when not. The ring inside
  // it is always button face.
  if (Active)
    gfx::DrawEdge(DC, r, gfx::BDR_SUNKENOUTER, gfx::BF_RECT);
  else
    gfx::FrameRect(DC, r, face);
  gfx::InflateRect(r, -1, -1);
  gfx::FrameRect(DC, r, face);
}

// --- Painting.

rtl::String TCustomDBEditVd::GetDisplayTextForPaintCopy() {
  if (ComponentState().Contains(rtl::csDesigning) && !FDataLink->Active()) return Name();
  // A paint copy takes the field's text, with the edit's letter case applied, rather than the text
  // held by the edit.
  if (ControlState().Contains(ui::csPaintCopy) && Field() != nullptr) {
    return CharCased(Field()->DisplayText());
  }
  return EditText();
}

rtl::String TCustomDBEditVd::CharCased(const rtl::String& S) const {
  if (CharCase() == ui::ecUpperCase) return rtl::AnsiUpperCase(S);
  if (CharCase() == ui::ecLowerCase) return rtl::AnsiLowerCase(S);
  return S;
}

// There are two ways through. The native edit paints left-aligned, focused or word-wrapped text;
// the rest, with paint copies and inactive designs, is drawn here. In both, the required mark and
// the empty-data text come last, on top.
void TCustomDBEditVd::PaintWindow(win::HDC DC) {
  if (FDestroying) {
    ui::TCustomMaskEdit::PaintWindow(DC);
    return;
  }
  if (FEditImage->Showing()) {
    ui::TRect r = GetImageRect();
    gfx::InflateRect(r, -2, -1);
    gfx::TCanvas imageCanvas;
    imageCanvas.SetHandle(DC);
    DrawImageInRectVd(FEditImage->Images(), nullptr, &imageCanvas, r, FEditImage->ImageIndex(), 0, 0, rtl::taCenter, r,
                      1.0, Enabled());
    // The context belongs to the caller, so it is taken off the canvas before the canvas is
    // destroyed.
    imageCanvas.SetHandle(0);
  }
  // Mirrored first, so right-aligned text in a right-to-left edit counts as left here.
  const rtl::TAlignment alignment = DBEditPaintMirrored(Alignment(), UseRightToLeftAlignment());
  ui::TControlCanvas* canvas = GetCanvas();
  // The canvas outlives this call but the context need not, so it is detached on every way out.
  rtl::ScopeExit detach([&] { canvas->SetHandle(0); });
  const bool paintCopy = ControlState().Contains(ui::csPaintCopy);
  const bool designedInactive = ComponentState().Contains(rtl::csDesigning) && !FDataLink->Active();
  if ((alignment == rtl::taLeftJustify || Focused() || FWordWrap) && !paintCopy && !designedInactive) {
    // The edit's own painting fills its whole client area: the mark goes over it, not under.
    ui::TCustomMaskEdit::PaintWindow(DC);
    canvas->SetHandle(DC);
    DrawRequiredState(canvas);
    if (FEmptyDataInfo->Showing()) FEmptyDataInfo->PaintEmptyDataInfo();
    return;
  }
  // A single-line edit cannot show its text from the right or the middle: it is drawn here.
  canvas->SetHandle(DC);
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(GetFontColor());
  ui::TRect r = ClientRect();
  if ((!ui::NewStyleControls || !Ctl3D()) && BorderStyle() == ui::bsSingle) {
    canvas->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::clWindowFrame));
    canvas->FrameRect(r);
    gfx::InflateRect(r, -1, -1);
  }
  r = GetTextAreaRect();
  canvas->Brush()->SetColor(GetBackgroundColor());
  rtl::String s = GetDisplayTextForPaintCopy();
  // One password character for each character of the text, so the real text is never drawn.
  if (PasswordChar() != 0) s = rtl::String(s.size(), PasswordChar());
  const TEditTextMarginsVd m = GetEditTextMargins();
  int x = m.X;
  // Measured back from the right edge: an edge at 182, a text 50 wide and a margin of 2 start it
  // at 130.
  if (alignment == rtl::taRightJustify) x = r.Right - canvas->TextWidth(s) - m.X;
  if (alignment == rtl::taCenter) x = (r.Right - canvas->TextWidth(s)) / 2;
  canvas->TextRect(r, x, m.Y, s);
  DrawRequiredState(canvas);
  if (FEmptyDataInfo->Showing()) FEmptyDataInfo->PaintEmptyDataInfo();
}

void TCustomDBEditVd::DrawRequiredState(gfx::TCanvas* Canvas) {
  bool draw;
  // A data-independent edit has no field to ask, so its own value or text decides. Otherwise the
  // mark needs a required field that is null in a dataset being edited or inserted into; merely
  // browsing shows none.
  if (IsDataIndependent()) {
    draw = FHighlightRequired && FDataLink->Active() && (rtl::VarIsNull(Value()) || Text().empty());
  } else {
    db::TDataSet* dataset = FDataLink->DataSet();
    const db::TField* field = Field();
    draw = FHighlightRequired && FDataLink->Active() && dataset != nullptr &&
           (dataset->State() == db::dsEdit || dataset->State() == db::dsInsert) && field != nullptr &&
           field->Required() && field->IsNull();
  }
  // The handler has the last word and may also switch on a mark the rules above refused.
  if (FOnCheckDrawRequiredState) FOnCheckDrawRequiredState(this, draw);
  if (!draw) return;
  const ui::TRect r = GetTextAreaRect();
  Canvas->Pen()->SetColor(gfx::clRed);
  Canvas->Pen()->SetStyle(gfx::psDot);
  // The line runs along the last pixel row of the client area; a text area from 20 to 182 gives 22
  // to 179.
  Canvas->MoveTo(r.Left + 2, ClientHeight() - 1);
  Canvas->LineTo(r.Right - 3, ClientHeight() - 1);
}

void TCustomDBEditVd::UpdateImageIndex() {
  if (FEditImage == nullptr || !FEditImage->Visible() || FEditImage->Images() == nullptr) return;
  // The default index yields to a rounded numeric value, 2.9 giving 3, and the handler may replace
  // either.
  int index = DefaultImageIndex();
  const rtl::Variant value = Value();
  if (DBEditPaintIsRoundable(value)) index = static_cast<int>(rtl::Round(value.AsFloat()));
  if (FOnGetImageIndex) FOnGetImageIndex(this, index);
  FEditImage->SetImageIndex(index);
}

// --- Tooltips.

bool TCustomDBEditVd::TextExceedsEditRect() {
  ui::TRect r;
  GetEditRectForText(r);
  // Measuring starts at the available width. With word wrap the text grows downwards, without it
  // sideways, and the return tests both. The width is at least 1 even when buttons and image leave
  // no room.
  ui::TRect measured{0, 0, std::max(r.Width(), 1), 0};
  unsigned flags = gfx::DT_CALCRECT | gfx::DT_NOPREFIX;
  if (UseRightToLeftReading()) flags |= gfx::DT_RTLREADING;
  if (FWordWrap) flags |= gfx::DT_WORDBREAK;
  gfx::TCanvas canvas;
  // A memory context is enough for measuring, so the edit needs no window for this.
  canvas.SetHandle(gfx::CreateCompatibleDC(0));
  canvas.Font()->Assign(Font());
  gfx::DrawText(canvas.Handle(), Text(), measured, flags);
  // The handle is saved and taken off the canvas before it is deleted, so the canvas never holds a
  // dead context.
  const win::HDC dc = canvas.Handle();
  canvas.SetHandle(0);
  gfx::DeleteDC(dc);
  // Two pixels are kept in reserve: in a width of 100, a text of 99 already counts as too long.
  return r.Width() - 2 < measured.Width() || r.Height() < measured.Height();
}

void TCustomDBEditVd::CMHintShow(ui::TMessage& Message) {
  auto* info = reinterpret_cast<ui::THintInfo*>(Message.LParam);
  // Comes before the FShowHint test, so cut-off text gets its tooltip even when ordinary hints are
  // off.
  if (FTooltips && TextExceedsEditRect()) {
    info->HintStr = Text();
    info->HintPos = ClientToScreen({0, Height()});
    info->HintWindowClass = TToolTipsWindow::StaticClass();
    info->HintData = Font();
    Message.Result = 0;
    return;
  }
  if (!FShowHint) {
    // A Result of 1 suppresses the hint; 0 lets it show.
    Message.Result = 1;
    return;
  }
  ui::TCustomMaskEdit::Dispatch(Message);
}

}  // namespace vd
