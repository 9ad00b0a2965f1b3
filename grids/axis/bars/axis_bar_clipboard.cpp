// How a bar moves its value through the clipboard and picture files.

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/db/dataset.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/file_dialogs.h"

namespace vd {

void TAxisBarVd::CopyValueToClipboard() {
  if (BarKindOfVd(this).IsPicture) {
    // The picture belongs to this function and is freed on return. A missing picture or an empty
    // one leaves the clipboard as it was.
    rtl::Owned<gfx::TPicture> picture(GetPictureFromBlobField());
    if (picture != nullptr && picture->Graphic() != nullptr) ui::Clipboard()->Assign(picture.get());
    return;
  }
  ui::Clipboard()->SetAsText(EditText());
}

void TAxisBarVd::CutValueToClipboard() {
  // The copy must come first, since clearing empties the field it reads.
  CopyValueToClipboard();
  ClearValue();
}

void TAxisBarVd::PasteValueFromClipboard() {
  db::TField* field = GetField();
  if (field == nullptr) return;
  if (BarKindOfVd(this).IsPicture) {
    // The format is tested before Edit, so a clipboard without a bitmap does not put the dataset
    // into edit mode.
    if (!ui::Clipboard()->HasFormat(win::CF_BITMAP)) return;
    field->DataSet()->Edit();
    rtl::Owned<gfx::TPicture> picture(rtl::Create<gfx::TPicture>());
    picture->Assign(ui::Clipboard());
    field->Assign(picture->Graphic());
    return;
  }
  field->DataSet()->Edit();
  field->SetAsString(ui::Clipboard()->AsText());
}

void TAxisBarVd::ClearValue() {
  db::TField* field = GetField();
  if (field == nullptr) return;
  // A field can be written only while its dataset is in an edit state, so Edit comes before Clear.
  field->DataSet()->Edit();
  field->Clear();
}

void TAxisBarVd::LoadFromFileDialog() {
  db::TField* field = GetField();
  if (field == nullptr || !BarKindOfVd(this).IsPicture) return;
  rtl::Owned<ui::TOpenPictureDialog> dialog(rtl::Create<ui::TOpenPictureDialog>(nullptr));
  dialog->SetTitle(u"Load Picture");
  // Cancelling the dialog ends here, before the data is touched, and so does a data link that
  // refuses to edit.
  if (!dialog->Execute() || !Grid()->DataLink()->Edit()) return;
  rtl::Owned<gfx::TPicture> picture(rtl::Create<gfx::TPicture>());
  picture->LoadFromFile(dialog->FileName());
  field->Assign(picture->Graphic());
}

void TAxisBarVd::SaveToFileDialog() {}

gfx::TPicture* TAxisBarVd::GetPictureFromBlobField() {
  // The caller takes ownership of the picture and must expect nullptr, which is also the answer
  // for a bar without a grid.
  return Grid() != nullptr ? Grid()->LoadFieldPicture(this) : nullptr;
}

}  // namespace vd
