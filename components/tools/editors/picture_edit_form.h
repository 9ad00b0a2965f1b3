#pragma once
// The picture editor: a modal dialog showing a picture in a data-aware image control,
// with load, save, clear, clipboard, zoom and reset buttons. One shared instance, made
// on the first call of the picture-edit hook from the dialog class variable.

#include "components/edit/image/db_image.h"
#include "components/tools/editors/picture_edit_form_hook.h"
#include "platform/rtl/set.h"
#include "platform/rtl/units.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace vd {

enum TDialogAllowedEditOperationVd {
  dealopCutVd,
  dealopCopyVd,
  dealopPasteVd,
  dealopLoadVd,
  dealopSaveVd,
  dealopClearVd,
  dealopZoomingVd,
  dealopShiftVd
};
using TDialogAllowedEditOperationsVd = rtl::Set<TDialogAllowedEditOperationVd>;

class TCustomPictureEditorDialog : public ui::TForm {
  RTL_CLASS(TCustomPictureEditorDialog, ui::TForm)
 public:
  explicit TCustomPictureEditorDialog(rtl::TComponent* AOwner) : ui::TForm(AOwner) {}
  void Destroy() override;
  // True when the user accepted; Picture then holds the edited picture.
  virtual bool Edit(gfx::TPicture* Picture, TDialogAllowedEditOperationsVd AllowsOperations);
};

class TPictureEditorDialog : public TCustomPictureEditorDialog {
  RTL_CLASS(TPictureEditorDialog, TCustomPictureEditorDialog)
 public:
  explicit TPictureEditorDialog(rtl::TComponent* AOwner) : TCustomPictureEditorDialog(AOwner) {}
  void Construct() override;
  void Dispatch(ui::TMessage& Message) override;
  bool Edit(gfx::TPicture* Picture, TDialogAllowedEditOperationsVd AllowsOperations) override;

  void FormCreate(rtl::TObject* Sender);
  void FormDestroy(rtl::TObject* Sender);
  // Raises the picture error for a file that holds no picture of a registered kind; the
  // previous picture stays.
  void LoadClick(rtl::TObject* Sender);
  void SaveClick(rtl::TObject* Sender);
  void ClearClick(rtl::TObject* Sender);
  void bCutClick(rtl::TObject* Sender);
  void bCopyClick(rtl::TObject* Sender);
  void bPasteClick(rtl::TObject* Sender);
  void bZoomInClick(rtl::TObject* Sender);
  void bZoomOutClick(rtl::TObject* Sender);
  void bResetClick(rtl::TObject* Sender);
  void ImagePaintBoxPaint(rtl::TObject* Sender);

  ui::TOpenPictureDialog* OpenDialog = nullptr;
  ui::TSavePictureDialog* SaveDialog = nullptr;
  ui::TButton* OKButton = nullptr;
  ui::TButton* CancelButton = nullptr;
  ui::TButton* Load = nullptr;
  ui::TButton* Save = nullptr;
  ui::TButton* Clear = nullptr;
  ui::TButton* bCut = nullptr;
  ui::TButton* bCopy = nullptr;
  ui::TButton* bPaste = nullptr;
  ui::TButton* bZoomIn = nullptr;
  ui::TButton* bZoomOut = nullptr;
  ui::TButton* bReset = nullptr;
  ui::TGroupBox* GroupBox1 = nullptr;
  ui::TShape* ImageShape = nullptr;
  TDBImageVd* Image = nullptr;

 protected:
  virtual void LoadCaptions();

 private:
  void CreateChildren();
};

// The class the picture-edit hook makes its shared dialog from.
extern const rtl::TClass* PictureEditorDialogClassVd;

// Sets the dialog class and fills the picture-edit hook.
void InitializePictureEditFormsVd();
void FinalizePictureEditFormsVd();
inline constexpr rtl::TUnit PictureEditFormsVdUnit{"PictureEditFormsVd", &InitializePictureEditFormsVd,
                                                   &FinalizePictureEditFormsVd};

}  // namespace vd
