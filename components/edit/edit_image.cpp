// The edit's image, empty-data text and tooltip window.

#include "components/edit/edit_image.h"

#include "components/edit/db_edit/db_edit.h"
#include "platform/rtl/scope.h"

namespace vd {

// --- TEditImageVd.

void TEditImageVd::Assign(rtl::TPersistent* Source) {
  // A null source or one of another class fails the cast and is left to the inherited method. Each
  // setter that finds a difference notifies the edit by itself.
  if (auto* source = dynamic_cast<TEditImageVd*>(Source)) {
    SetImages(source->Images());
    SetImageIndex(source->ImageIndex());
    SetVisible(source->Visible());
    SetWidth(source->Width());
    return;
  }
  rtl::TPersistent::Assign(Source);
}

int TEditImageVd::DrawWidth() const {
  if (!FVisible || FImages == nullptr) return 0;
  // A width of 0 or less means the list's own. With 16-pixel images the room is 20, and with
  // FWidth 24 it is 28; the 4 is added in both cases.
  return (FWidth > 0 ? FWidth : static_cast<int>(FImages->Width())) + 4;
}

void TEditImageVd::Changed() {
  // Perform runs the edit's handler before it returns. The handler makes an existing window again,
  // and window creation reads DrawWidth anew for the text's place.
  if (FEditControl != nullptr) FEditControl->Perform(CM_EDITIMAGECHANGEDVd, 0, 0);
}

void TEditImageVd::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  // A repaint is enough here, because DrawWidth does not depend on the index and the text keeps
  // its place.
  if (FEditControl != nullptr) FEditControl->Invalidate();
}

void TEditImageVd::SetImages(gfx::TCustomImageList* Value) {
  if (Value == FImages) return;
  FImages = Value;
  // The list is not owned. The edit asks to be told when it is freed, since this pointer would
  // otherwise outlive it.
  if (FImages != nullptr && FEditControl != nullptr) FImages->FreeNotification(FEditControl);
  Changed();
}

void TEditImageVd::SetUseImageHeight(bool Value) {
  if (Value == FUseImageHeight) return;
  FUseImageHeight = Value;
  Changed();
}

void TEditImageVd::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TEditImageVd::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

// --- TCustomControlEmptyDataInfoVd.

void TCustomControlEmptyDataInfoVd::Construct() {
  rtl::TPersistent::Construct();
  FFont.reset(rtl::Create<gfx::TFont>());
  // GetDefaultFont is virtual and runs here, not in the constructor, where a derived class's
  // version could not be reached yet.
  if (gfx::TFont* font = GetDefaultFont()) FFont->Assign(font);
  FFont->SetColor(gfx::clSilver);
  gfx::TFontStyles style = FFont->Style();
  style.Include(gfx::fsItalic);
  FFont->SetStyle(style);
  // Attached only after the font is set up: the changes above would otherwise reach FontChanged
  // and clear FParentFont at the start.
  FFont->SetOnChange({this, &TCustomControlEmptyDataInfoVd::FontChanged});
  FAlignment = DefaultAlignment();
}

void TCustomControlEmptyDataInfoVd::ControlChanged() {
  if (FControl != nullptr) FControl->Invalidate();
}

void TCustomControlEmptyDataInfoVd::FontChanged(rtl::TObject*) {
  // A change made to the font directly ends its tie to the default font. RefreshDefaultFont avoids
  // this by taking the handler off first.
  FParentFont = false;
  ControlChanged();
}

void TCustomControlEmptyDataInfoVd::SetText(const rtl::String& Value) {
  if (Value == FText) return;
  FText = Value;
  ControlChanged();
}

void TCustomControlEmptyDataInfoVd::SetColor(gfx::TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  ControlChanged();
}

void TCustomControlEmptyDataInfoVd::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  // Does its work only when the value became true; switching to false leaves the font as it is.
  RefreshDefaultFont();
  ControlChanged();
}

void TCustomControlEmptyDataInfoVd::SetAlignment(rtl::TAlignment Value) {
  // Set even when the value is the same, so that the alignment stops following the default from
  // now on.
  FAlignmentIsStored = true;
  if (Value == FAlignment) return;
  FAlignment = Value;
  ControlChanged();
}

void TCustomControlEmptyDataInfoVd::SetAlignmentIsStored(bool Value) {
  if (Value == FAlignmentIsStored) return;
  // Switching storage on freezes the default of this moment. Switching it off needs no new value,
  // as Alignment() then asks for the default again.
  if (Value) FAlignment = DefaultAlignment();
  FAlignmentIsStored = Value;
  ControlChanged();
}

bool TCustomControlEmptyDataInfoVd::Showing() const {
  return (!FText.empty() || FColor != gfx::clDefault) && IsControlEmpty();
}

void TCustomControlEmptyDataInfoVd::RefreshDefaultFont() {
  gfx::TFont* source = GetDefaultFont();
  if (!FParentFont || source == nullptr) return;
  const rtl::TNotifyEvent onChange = FFont->OnChange();
  // With the handler attached, the first setter would clear FParentFont and later refreshes would
  // do nothing. The scope exit puts it back even if a setter throws. Colour and style are not
  // copied, so the placeholder keeps its own.
  FFont->SetOnChange(nullptr);
  rtl::ScopeExit restore([&] { FFont->SetOnChange(onChange); });
  FFont->SetSize(source->Size());
  FFont->SetName(source->Name());
  FFont->SetCharset(source->Charset());
}

// --- TControlEmptyDataInfoVd.

TControlEmptyDataInfoVd::TControlEmptyDataInfoVd(TCustomDBEditVd* AEdit)
    : TCustomControlEmptyDataInfoVd(AEdit), FEdit(AEdit) {}

rtl::TAlignment TControlEmptyDataInfoVd::DefaultAlignment() const {
  return FEdit != nullptr ? FEdit->Alignment() : rtl::taLeftJustify;
}

gfx::TFont* TControlEmptyDataInfoVd::GetDefaultFont() const {
  return FEdit != nullptr ? FEdit->Font() : Font();
}

bool TControlEmptyDataInfoVd::IsControlEmpty() const { return FEdit != nullptr && FEdit->IsEmpty(); }

void TControlEmptyDataInfoVd::PaintEmptyDataInfo() {
  if (FEdit == nullptr) return;
  ui::TControlCanvas* canvas = FEdit->GetCanvas();
  canvas->Font()->Assign(Font());
  ui::TRect r = FEdit->ClientRect();
  r.Left += FEdit->ImageWidth();
  r.Right -= FEdit->ButtonsBox()->ButtonsWidth();
  // The window's own painting may have left the context clipped to its text; the
  // placeholder covers the whole room beside the image and the buttons.
  canvas->Handle()->SelectClipRgn(nullptr);
  const TEditTextMarginsVd m = FEdit->GetEditTextMargins();
  rtl::TAlignment alignment = Alignment();
  // Left and right swap for a right-to-left edit; centre needs no mirroring.
  if (FEdit->UseRightToLeftAlignment() && alignment != rtl::taCenter)
    alignment = alignment == rtl::taLeftJustify ? rtl::taRightJustify : rtl::taLeftJustify;
  const int textWidth = canvas->TextWidth(Text());
  int x = FEdit->ImageWidth() + m.X;
  if (alignment == rtl::taRightJustify) x = r.Right - textWidth - m.X;
  // Centred between image and buttons, not in the whole client area. With a client width of 200,
  // image 20 and buttons 17, r runs from 20 to 183, and a text 63 wide starts at 70.
  if (alignment == rtl::taCenter) x = (r.Right + r.Left - textWidth) / 2;
  canvas->Brush()->SetColor(Color() != gfx::clDefault ? Color() : FEdit->GetBackgroundColor());
  canvas->TextRect(r, x, m.Y, Text());
}

// --- TToolTipsWindow.

ui::TRect TToolTipsWindow::CalcHintRect(int MaxWidth, const rtl::String& Hint, void* Data) {
  // The font must be on the canvas before the inherited method measures the text. Without data the
  // canvas keeps the font it has.
  if (Data != nullptr) Canvas()->Font()->Assign(static_cast<gfx::TFont*>(Data));
  return ui::THintWindow::CalcHintRect(MaxWidth, Hint, Data);
}

}  // namespace vd
