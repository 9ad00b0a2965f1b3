// TPictureEditorDialog: the shared picture editor, its children as its resource lays them
// out, its handlers, the picture-edit hook and the unit that installs them.

#include "components/tools/editors/picture_edit_form.h"

#include <utility>

#include "components/base/language_consts.h"
#include "platform/gfx/color.h"
#include "platform/win/messages.h"

namespace vd {

// Edits a picture in a modal dialog that works on its own copy: Edit assigns the caller's picture
// to the image control, the buttons act on that control, and only acceptance assigns the result
// back. The form is built in two steps, with CreateChildren making the buttons and a placeholder
// shape, and FormCreate laying the image control over that shape. EditPictureHookVd is the way in
// for other units; its first call makes one shared dialog, which later calls reuse.
TEditPictureHookVd EditPictureHookVd = nullptr;
// A replacement class has to be set after initialization, which assigns this variable, and before
// the first hook call, because an existing shared dialog is not remade.
const rtl::TClass* PictureEditorDialogClassVd = nullptr;

namespace {

// Held by its base type, since the class variable decides which dialog is made.
TCustomPictureEditorDialog* g_pictureEditorDialog = nullptr;
bool g_pictureEditFormsStarted = false;

// Descriptions and patterns alternate between the bars. This list stands only until SaveClick puts
// in the filter for the graphic at hand.
constexpr char16_t kPictureSaveFilter[] =
    u"All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    u"Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

bool PictureEditHook(gfx::TPicture* Picture) {
  // The class variable must name a descendant of TCustomPictureEditorDialog, because the cast
  // result is used directly. The application owns the dialog.
  if (g_pictureEditorDialog == nullptr) {
    g_pictureEditorDialog =
        dynamic_cast<TCustomPictureEditorDialog*>(PictureEditorDialogClassVd->CreateComponent(ui::Application()));
  }
  // The hook permits every operation; a caller that needs fewer has to call Edit itself with a
  // smaller set.
  return g_pictureEditorDialog->Edit(Picture, {dealopCutVd, dealopCopyVd, dealopPasteVd, dealopLoadVd, dealopSaveVd,
                                               dealopClearVd, dealopZoomingVd, dealopShiftVd});
}

}  // namespace

// --- TCustomPictureEditorDialog.

void TCustomPictureEditorDialog::Destroy() {
  // Done in the base class so that it also holds for a replacement dialog class; the next hook
  // call then makes a new dialog.
  if (g_pictureEditorDialog == this) g_pictureEditorDialog = nullptr;
  ui::TForm::Destroy();
}

// A descendant that does not override this reports no acceptance and leaves the picture untouched.
bool TCustomPictureEditorDialog::Edit(gfx::TPicture*, TDialogAllowedEditOperationsVd) { return false; }

// --- Making.

void TPictureEditorDialog::Construct() {
  TCustomPictureEditorDialog::Construct();
  CreateChildren();
}

void TPictureEditorDialog::CreateChildren() {
  // The compiled-in resource, written out.
  SetClientWidth(392);
  SetClientHeight(321);
  SetParentFont(true);
  SetBorderIcons({ui::biSystemMenu});
  SetPosition(ui::poScreenCenter);

  // When the form grows, the group box and image take up the space, the right-hand buttons follow
  // the right edge, and the file buttons follow the bottom of the group box.
  const ui::TAnchors topRight{ui::akTop, ui::akRight};
  const ui::TAnchors all{ui::akLeft, ui::akTop, ui::akRight, ui::akBottom};
  const ui::TAnchors bottomLeft{ui::akLeft, ui::akBottom};

  GroupBox1 = rtl::Create<ui::TGroupBox>(this);
  GroupBox1->SetName(u"GroupBox1");
  GroupBox1->SetParent(this);
  GroupBox1->SetBounds(10, 7, 289, 306);
  GroupBox1->SetAnchors(all);

  // Marks the place of the image control: FormCreate copies its parent, bounds and anchors.
  ImageShape = rtl::Create<ui::TShape>(this);
  ImageShape->SetName(u"ImageShape");
  ImageShape->SetParent(GroupBox1);
  ImageShape->SetBounds(8, 8, 274, 254);
  ImageShape->SetAnchors(all);

  // Left and Top count from Parent, so Load at 10 inside GroupBox1, itself at 10, stands 20 pixels
  // from the form's left edge.
  struct TButtonRow {
    ui::TButton** Field;
    const char16_t* Name;
    int Left, Top, Height;
    ui::TWinControl* Parent;
    ui::TAnchors Anchors;
    void (TPictureEditorDialog::*Click)(rtl::TObject*);
  };
  // GroupBox1 must exist before this table, which copies its pointer. With the common width of 75,
  // file buttons 80 apart leave gaps of 5 pixels.
  const TButtonRow rows[] = {
      {&OKButton, u"OKButton", 308, 12, 25, this, topRight, nullptr},
      {&CancelButton, u"CancelButton", 308, 41, 25, this, topRight, nullptr},
      {&Load, u"Load", 10, 270, 23, GroupBox1, bottomLeft, &TPictureEditorDialog::LoadClick},
      {&Save, u"Save", 90, 270, 23, GroupBox1, bottomLeft, &TPictureEditorDialog::SaveClick},
      {&Clear, u"Clear", 170, 270, 23, GroupBox1, bottomLeft, &TPictureEditorDialog::ClearClick},
      {&bCut, u"bCut", 308, 86, 23, this, topRight, &TPictureEditorDialog::bCutClick},
      {&bCopy, u"bCopy", 308, 113, 23, this, topRight, &TPictureEditorDialog::bCopyClick},
      {&bPaste, u"bPaste", 308, 140, 23, this, topRight, &TPictureEditorDialog::bPasteClick},
      {&bZoomIn, u"bZoomIn", 308, 182, 23, this, topRight, &TPictureEditorDialog::bZoomInClick},
      {&bZoomOut, u"bZoomOut", 308, 209, 23, this, topRight, &TPictureEditorDialog::bZoomOutClick},
      {&bReset, u"bReset", 308, 236, 23, this, topRight, &TPictureEditorDialog::bResetClick},
  };
  for (const TButtonRow& row : rows) {
    ui::TButton* button = rtl::Create<ui::TButton>(this);
    *row.Field = button;
    button->SetName(row.Name);
    button->SetParent(row.Parent);
    button->SetBounds(row.Left, row.Top, 75, row.Height);
    button->SetAnchors(row.Anchors);
    // OK and Cancel have no handler; their modal results, set below, close the dialog.
    if (row.Click != nullptr) button->SetOnClick(rtl::TNotifyEvent(this, row.Click));
  }
  OKButton->SetCaption(u"OK");
  OKButton->SetDefault(true);
  OKButton->SetModalResult(ui::mrOk);
  CancelButton->SetCaption(u"Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(ui::mrCancel);

  OpenDialog = rtl::Create<ui::TOpenPictureDialog>(this);
  OpenDialog->SetName(u"OpenDialog");
  SaveDialog = rtl::Create<ui::TSavePictureDialog>(this);
  SaveDialog->SetName(u"SaveDialog");
  SaveDialog->SetFilter(kPictureSaveFilter);
  // The options are changed in a local copy and written back, which adds the overwrite prompt and
  // keeps the options already set.
  ui::TOpenOptions options = SaveDialog->Options();
  options.Include(ui::ofOverwritePrompt);
  SaveDialog->SetOptions(options);

  SetOnCreate(rtl::TNotifyEvent(this, &TPictureEditorDialog::FormCreate));
  SetOnDestroy(rtl::TNotifyEvent(this, &TPictureEditorDialog::FormDestroy));
}

// OK and Cancel are left out and keep the fixed captions from CreateChildren.
void TPictureEditorDialog::LoadCaptions() {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  SetCaption(texts->PictureEditorDialog_Caption());
  Load->SetCaption(texts->PictureEditorDialog_Load());
  Save->SetCaption(texts->PictureEditorDialog_Save());
  Clear->SetCaption(texts->PictureEditorDialog_Clear());
  bCut->SetCaption(texts->PictureEditorDialog_Cut());
  bCopy->SetCaption(texts->PictureEditorDialog_Copy());
  bPaste->SetCaption(texts->PictureEditorDialog_Paste());
  bZoomIn->SetCaption(texts->PictureEditorDialog_ZoomIn());
  bZoomOut->SetCaption(texts->PictureEditorDialog_ZoomOut());
  bReset->SetCaption(texts->PictureEditorDialog_Reset());
}

void TPictureEditorDialog::Dispatch(ui::TMessage& Message) {
  TCustomPictureEditorDialog::Dispatch(Message);
  // Load is null until CreateChildren has made it, so a settings message handled earlier leaves
  // the captions alone. Later ones read the texts again.
  if (Message.Msg == win::WM_SETTINGCHANGE && Load != nullptr) LoadCaptions();
}

// --- Handlers.

void TPictureEditorDialog::FormCreate(rtl::TObject*) {
  Save->SetEnabled(false);
  // Image is made here and not in CreateChildren, so Edit and the button handlers depend on this
  // event having run.
  Image = rtl::Create<TDBImageVd>(this);
  Image->SetParent(ImageShape->Parent());
  Image->SetBoundsRect(ImageShape->BoundsRect());
  Image->SetAnchors(ImageShape->Anchors());
  Image->SetColor(gfx::clMoneyGreen);
  LoadCaptions();
}

void TPictureEditorDialog::FormDestroy(rtl::TObject*) {
  if (Image == nullptr) return;
  Image->SetParent(nullptr);
  // The member is cleared before the object is freed, so a second call finds null and returns.
  rtl::Free(std::exchange(Image, nullptr));
}

bool TPictureEditorDialog::Edit(gfx::TPicture* Picture, TDialogAllowedEditOperationsVd AllowsOperations) {
  // From here on the buttons work on the dialog's copy, and Picture stays unchanged unless the
  // user accepts.
  Image->Picture()->Assign(Picture);
  bCut->SetEnabled(AllowsOperations.Contains(dealopCutVd));
  bCopy->SetEnabled(AllowsOperations.Contains(dealopCopyVd));
  bPaste->SetEnabled(AllowsOperations.Contains(dealopPasteVd));
  Load->SetEnabled(AllowsOperations.Contains(dealopLoadVd));
  Save->SetEnabled(AllowsOperations.Contains(dealopSaveVd));
  Clear->SetEnabled(AllowsOperations.Contains(dealopClearVd));
  bZoomIn->SetEnabled(AllowsOperations.Contains(dealopZoomingVd));
  bZoomOut->SetEnabled(AllowsOperations.Contains(dealopZoomingVd));
  // Reset restores both zoom and position, so permission for either one enables it.
  bReset->SetEnabled(AllowsOperations.Contains(dealopZoomingVd) || AllowsOperations.Contains(dealopShiftVd));
  if (ShowModal() != ui::mrOk) return false;
  Picture->Assign(Image->Picture());
  return true;
}

void TPictureEditorDialog::LoadClick(rtl::TObject*) {
  if (OpenDialog->Execute()) Image->Picture()->LoadFromFile(OpenDialog->FileName());
  // The button states are worked out even when the file dialog was cancelled. A load that raises
  // skips this and leaves them as they were.
  const gfx::TGraphic* graphic = Image->Picture()->Graphic();
  const bool hasPicture = graphic != nullptr && !graphic->Empty();
  Save->SetEnabled(hasPicture);
  Clear->SetEnabled(hasPicture);
}

void TPictureEditorDialog::SaveClick(rtl::TObject*) {
  gfx::TGraphic* graphic = Image->Picture()->Graphic();
  // Edit enables Save by permission alone, so the button can be pressed with no graphic present.
  if (graphic == nullptr) return;
  // Extension and filter follow the class of the graphic held, so a bitmap is offered as a bitmap
  // file.
  SaveDialog->SetDefaultExt(gfx::GraphicExtension(graphic->ClassType()));
  SaveDialog->SetFilter(gfx::GraphicFilter(graphic->ClassType()));
  if (SaveDialog->Execute()) Image->Picture()->SaveToFile(SaveDialog->FileName());
}

void TPictureEditorDialog::ClearClick(rtl::TObject*) {
  // Empties only the dialog's copy; the caller's picture is emptied when the user then presses OK.
  Image->Picture()->SetGraphic(nullptr);
  Save->SetEnabled(false);
  Clear->SetEnabled(false);
}

void TPictureEditorDialog::bCutClick(rtl::TObject*) { Image->CutToClipboard(); }
void TPictureEditorDialog::bCopyClick(rtl::TObject*) { Image->CopyToClipboard(); }
void TPictureEditorDialog::bPasteClick(rtl::TObject*) { Image->PasteFromClipboard(); }
// Steps are relative to the current zoom: at 100 this asks for 110, and zooming out from there
// asks for 100 again.
void TPictureEditorDialog::bZoomInClick(rtl::TObject*) { Image->TemporaryZoomTo(Image->Zoom() + 10); }
void TPictureEditorDialog::bZoomOutClick(rtl::TObject*) { Image->TemporaryZoomTo(Image->Zoom() - 10); }

void TPictureEditorDialog::bResetClick(rtl::TObject*) {
  Image->ResetZoom();
  Image->ResetPos();
}

void TPictureEditorDialog::ImagePaintBoxPaint(rtl::TObject*) {}

// --- The unit.

void InitializePictureEditFormsVd() {
  // A repeated start returns here, so it does not overwrite a dialog class set in the meantime.
  if (std::exchange(g_pictureEditFormsStarted, true)) return;
  // Set before the hook, which needs the class to make its dialog; finalization clears them in the
  // opposite order.
  PictureEditorDialogClassVd = TPictureEditorDialog::StaticClass();
  EditPictureHookVd = &PictureEditHook;
}

void FinalizePictureEditFormsVd() {
  if (!std::exchange(g_pictureEditFormsStarted, false)) return;
  EditPictureHookVd = nullptr;
  PictureEditorDialogClassVd = nullptr;
}

}  // namespace vd
