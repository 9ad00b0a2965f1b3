// TCustomDBImageVd: painting, the selection's look, and the empty-data text.

#include "components/edit/image/db_image.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/images/graphic_providers.h"
#include "platform/gfx/style.h"
#include "platform/ui/forms.h"

namespace vd {

// Draws a database image control in layers: background, focus highlight, picture or bracketed
// label, focus frame, and last the empty-data box over everything. Paint asks here once which
// selection look applies and uses the answer for both the highlight under the picture and the
// frame above it. The default style resolves to the frame, and so does the themed one when style
// services are off. The empty-data object draws on the same canvas, taking its fallback font and
// colour from the control.
TSelectionDrawStyleVd TCustomDBImageVd::ActualSelectionDrawStyle() {
  if (FSelectionDrawStyle == sdsThemedVd && StyleServicesEnabledVd()) return sdsThemedVd;
  if (FSelectionDrawStyle == sdsDefaultVd || FSelectionDrawStyle == sdsThemedVd) return sdsFramedVd;
  return FSelectionDrawStyle;
}

void TCustomDBImageVd::Paint() {
  gfx::TCanvas* canvas = Canvas();
  const gfx::TRect client = ClientRect();
  const bool paintCopy = ControlState().Contains(ui::csPaintCopy);
  const TSelectionDrawStyleVd selection = ActualSelectionDrawStyle();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  if (Focused()) {
    if (selection == sdsThemedVd) {
      gfx::StyleServices()->DrawElement(canvas->Handle(),
                                        gfx::TCustomStyleServices::GetElementDetails(gfx::tlListItemSelected), client);
    } else if (selection == sdsClassicVd) {
      canvas->Brush()->SetColor(gfx::clHighlight);
      canvas->FillRect(client);
      canvas->Brush()->SetColor(Color());
    }
  }
  // A paint copy goes to PaintImage even when no picture is loaded, because there the picture is
  // read from the field and not from FPicture.
  if (FPictureLoaded || paintCopy) {
    PaintImage(canvas);
  } else {
    const db::TField* field = Field();
    const rtl::String text = u"(" + (field != nullptr ? field->DisplayLabel() : Name()) + u")";
    canvas->Font()->Assign(Font());
    const gfx::TSize size = canvas->TextExtent(text);
    // A clear brush keeps the text from painting over the highlight beneath it; the solid style is
    // put back for the drawing that follows.
    canvas->Brush()->SetStyle(gfx::bsClear);
    canvas->TextRect(client, (client.Right - size.cx) / 2, (client.Bottom - size.cy) / 2, text);
    canvas->Brush()->SetStyle(gfx::bsSolid);
  }
  if (selection == sdsFramedVd && !paintCopy && !ComponentState().Contains(rtl::csDesigning)) {
    ui::TCustomForm* form = ui::GetParentForm(this);
    // Tests the form's active control, not Focused(), so the frame can remain while another window
    // has the focus.
    if (form != nullptr && form->ActiveControl() == this) {
      canvas->Brush()->SetColor(gfx::clWindowFrame);
      canvas->FrameRect(client);
    }
  }
  if (FEmptyDataInfo->Showing()) FEmptyDataInfo->PaintEmptyDataInfo();
}

void TCustomDBImageVd::PaintImage(gfx::TCanvas* Canvas) {
  // Our surfaces have no palettes, so there is none to select for the drawing.
  const rtl::Owned<TPictureVd> picture(rtl::Create<TPictureVd>());
  if (ControlState().Contains(ui::csPaintCopy))
    LoadPictureFromFieldVd(Field(), picture.get());
  else
    picture->Assign(FPicture);
  if (picture->Graphic() == nullptr) return;
  gfx::TRect dest = ClientRect();
  TImagePlacementVd placement = FPicturePlacement;
  // The placement is resolved into a rectangle first and that is then scaled. The picture must
  // afterwards fit the scaled rectangle, since applying the original placement again would undo
  // the zoom.
  if (FZoom != 100) {
    dest = ScaleRect(picture->GetDestRect(dest, placement), FZoom);
    placement = ipFitVd;
  }
  dest.Left += FImagePos.X;
  dest.Right += FImagePos.X;
  dest.Top += FImagePos.Y;
  dest.Bottom += FImagePos.Y;
  picture->PaintTo(Canvas, dest, placement);
}

// --- TDBImageEmptyDataInfoVd.

TDBImageEmptyDataInfoVd::TDBImageEmptyDataInfoVd(TCustomDBImageVd* AImage)
    : TCustomControlEmptyDataInfoVd(AImage), FImage(AImage) {}

gfx::TFont* TDBImageEmptyDataInfoVd::GetDefaultFont() const { return FImage != nullptr ? FImage->Font() : Font(); }

gfx::TColor TDBImageEmptyDataInfoVd::DefaultColor() const {
  return FImage != nullptr ? FImage->Color() : gfx::clWindow;
}

bool TDBImageEmptyDataInfoVd::IsControlEmpty() const { return FImage != nullptr && FImage->IsEmpty(); }

// Needs a non-null FImage, which PaintEmptyDataInfo checks first. It also leaves Font() on the
// canvas. A text of 80 by 14 in a 200 by 100 client gives height 16 and the rectangle 60, 42, 140,
// 58.
gfx::TRect TDBImageEmptyDataInfoVd::GetEmptyDataTextRect() {
  gfx::TCanvas* canvas = FImage->Canvas();
  canvas->Font()->Assign(Font());
  const gfx::TSize size = canvas->TextExtent(Text());
  const int height = size.cy + 2;
  const gfx::TRect client = FImage->ClientRect();
  const int left = (client.Right - client.Left - size.cx) / 2;
  const int top = (client.Bottom - client.Top - height) / 2;
  return {left, top, left + size.cx, top + height};
}

void TDBImageEmptyDataInfoVd::PaintEmptyDataInfo() {
  if (FImage == nullptr) return;
  gfx::TCanvas* canvas = FImage->Canvas();
  gfx::TRect r = GetEmptyDataTextRect();
  r = {r.Left - 5, r.Top - 5, r.Right + 5, r.Bottom + 5};
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(ActualColor());
  WriteCellTextVd(canvas, r, true, 0, 0, Text(), rtl::taCenter, ui::tlCenter, false, false, 6, 6, false, true);
  // The border colour is mixed from the canvas font, so this has to follow the measuring call that
  // assigned it.
  canvas->Brush()->SetColor(MixColorsVd(canvas->Font()->Color(), FImage->Color(), 192));
  canvas->FrameRect({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
}

}  // namespace vd
