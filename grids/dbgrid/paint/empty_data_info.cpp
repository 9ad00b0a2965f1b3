/*
 * Shows a centred notice over the data area of a grid whose dataset is open but has no current
 * record. Showing decides whether it applies, GetDrawRect measures and places it, and
 * PaintEmptyDataInfo fills the ground, writes the text and may add a frame. While ParentFont
 * holds, RefreshDefaultFont copies the grid's font into the notice's own; a direct change to that
 * font arrives at FontChanged and ends the link.
 */
#include "grids/dbgrid/paint/empty_data_info.h"

#include "components/base/language_consts.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// Between the edges of the data area and the largest the notice may grow.
constexpr rtl::Integer kAreaMargin = 10;
// Between the text and the edge of its ground.
constexpr rtl::Integer kGroundMargin = 5;
// How far the frame's colour moves from the font colour toward the grid's, out of 255.
constexpr rtl::Integer kFrameFade = 192;

// One string shared by every grid, constructed on first use because it is local to the function.
rtl::String& EmptyDataInfoTextRef() {
  static rtl::String text;
  return text;
}

}  // namespace

const rtl::String& EmptyDataInfoText() { return EmptyDataInfoTextRef(); }
void SetEmptyDataInfoText(const rtl::String& Value) { EmptyDataInfoTextRef() = Value; }

void TGridEmptyDataInfoVd::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(CreateFont());
  if (FGrid != nullptr) FFont->Assign(FGrid->Font());
  FFont->SetColor(gfx::clGray);
  // Attached last, so that copying the grid's font and setting the grey above do not reach
  // FontChanged and clear FParentFont.
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TGridEmptyDataInfoVd::FontChanged));
}

gfx::TFont* TGridEmptyDataInfoVd::CreateFont() { return rtl::Create<gfx::TFont>(); }

// The font first: taking it ends ParentFont, which the source's value then decides, so the
// colour and style come across either way.
void TGridEmptyDataInfoVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TGridEmptyDataInfoVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetActive(src->Active());
  SetFont(src->Font());
  SetParentFont(src->ParentFont());
  SetText(src->Text());
}

void TGridEmptyDataInfoVd::Repaint() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

void TGridEmptyDataInfoVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  Repaint();
}

void TGridEmptyDataInfoVd::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  // Turning the link on takes the grid's values at once; turning it off leaves the font as it
  // stands, since the refresh then returns early.
  RefreshDefaultFont();
  Repaint();
}

void TGridEmptyDataInfoVd::SetText(const rtl::String& Value) {
  if (FText == Value) return;
  FText = Value;
  Repaint();
}

void TGridEmptyDataInfoVd::FontChanged(rtl::TObject*) {
  FParentFont = false;
  Repaint();
}

void TGridEmptyDataInfoVd::RefreshDefaultFont() {
  if (!FParentFont || FGrid == nullptr) return;
  const rtl::TNotifyEvent onChange = FFont->OnChange();
  // With the handler still attached, the first change below would run FontChanged and end the very
  // link being served. Colour and style are not copied, so the notice keeps its own.
  FFont->SetOnChange(nullptr);
  rtl::ScopeExit restore([this, &onChange] { FFont->SetOnChange(onChange); });
  const gfx::TFont* gridFont = FGrid->Font();
  FFont->SetSize(gridFont->Size());
  FFont->SetName(gridFont->Name());
  FFont->SetCharset(gridFont->Charset());
}

rtl::String TGridEmptyDataInfoVd::DisplayText() const {
  // The notice's own text wins, then the shared one, then the language's default.
  if (!FText.empty()) return FText;
  if (!EmptyDataInfoText().empty()) return EmptyDataInfoText();
  return VoDidLanguageConsts()->NoDataVd();
}

// A dataset without a current record has its active buffer at or past the rows it holds.
bool TGridEmptyDataInfoVd::Showing() const {
  if (!FActive || FGrid == nullptr || DisplayText().empty()) return false;
  db::TDataSource* source = FGrid->DataSource();
  const db::TDataSet* dataSet = source != nullptr ? source->DataSet() : nullptr;
  // Active record 0 with 0 buffered rows shows the notice; record 2 with 5 rows does not.
  return dataSet != nullptr && dataSet->Active() && dataSet->ActiveRecord() >= dataSet->BufferedRecordCount();
}

// The measured height gets 2 pixels whether the text stays on one line or wraps.
void TGridEmptyDataInfoVd::GetDrawRect(gfx::TRect& ADrawRect) {
  gfx::TCanvas* canvas = FGrid->Canvas();
  const rtl::String text = DisplayText();
  canvas->Font()->Assign(FFont.get());
  gfx::TSize size = canvas->TextExtent(text);
  size.cy += 2;

  const TGridAxisDataVd* horz = FGrid->HorzAxis();
  const TGridAxisDataVd* vert = FGrid->VertAxis();
  // Taking the frozen length off the fixed boundary lets the area span frozen columns and rows
  // too.
  const gfx::TRect area{horz->FixedBoundary() - horz->FrozenLen() + kAreaMargin,
                        vert->FixedBoundary() - vert->FrozenLen() + kAreaMargin, horz->ContraStart() - kAreaMargin,
                        vert->ContraStart() - kAreaMargin};
  // DT_CALCRECT draws nothing and only sets the wrapped height. Text 500 wide in an area of 200
  // becomes 200 wide and as tall as its lines need.
  if (area.Width() < size.cx) {
    gfx::TRect wrapped{0, 0, area.Width(), 0};
    gfx::DrawText(canvas->Handle(), text, wrapped, gfx::DT_CALCRECT | gfx::DT_WORDBREAK);
    size.cx = area.Width();
    size.cy = wrapped.Height() + 2;
  }
  // An area starting at 30 and 300 wide puts text 100 wide at 30 + 200 / 2 = 130, ending at 230.
  ADrawRect.Left = area.Left + (area.Width() - size.cx) / 2;
  ADrawRect.Top = area.Top + (area.Height() - size.cy) / 2;
  ADrawRect.Right = ADrawRect.Left + size.cx;
  ADrawRect.Bottom = ADrawRect.Top + size.cy;
}

// Needs a grid, which Showing checks and this does not.
void TGridEmptyDataInfoVd::PaintEmptyDataInfo() {
  gfx::TRect r;
  GetDrawRect(r);
  gfx::InflateRect(r, kGroundMargin, kGroundMargin);
  gfx::TCanvas* canvas = FGrid->Canvas();
  canvas->Font()->Assign(FFont.get());
  canvas->Brush()->SetColor(FGrid->Color());
  WriteCellTextVd(canvas, r, true, 0, 0, DisplayText(), rtl::taCenter, ui::tlCenter, true, false, 0, 0, false, false);
  if (!FGrid->OptionsVd().Contains(dghExtendVertLines)) return;
  // One pixel further out, so the frame surrounds the ground instead of covering its edge.
  gfx::InflateRect(r, 1, 1);
  canvas->Brush()->SetColor(MixColorsVd(FFont->Color(), FGrid->Color(), kFrameFade));
  canvas->FrameRect(r);
}

TGridEmptyDataInfoVd* TCustomDBGridVd::EmptyDataInfo() const {
  return FEmptyData->EmptyDataInfo.get();
}

// Copies the values into the grid's existing object; Value itself is not kept.
void TCustomDBGridVd::SetEmptyDataInfo(TGridEmptyDataInfoVd* Value) {
  FEmptyData->EmptyDataInfo->Assign(Value);
}

}  // namespace vd
