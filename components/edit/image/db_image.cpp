// TCustomDBImageVd: life cycle, properties, the picture's road to and from the field,
// the clipboard, files, keys and the mouse.

#include "components/edit/image/db_image.h"

#include <utility>

#include "components/tools/images/graphic_providers.h"
#include "platform/db/dataset.h"
#include "platform/rtl/streams.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// The field takes the graphic in its own file form; no graphic clears it.
void DBImageWriteGraphic(db::TField* Field, gfx::TGraphic* Graphic) {
  auto* blob = dynamic_cast<db::TBlobField*>(Field);
  if (blob == nullptr || Graphic == nullptr || Graphic->Empty()) {
    Field->Clear();
    return;
  }
  rtl::TMemoryStream stream;
  Graphic->SaveToStream(&stream);
  // Saving leaves the position at the end; the blob has to read from the first byte.
  stream.SetPosition(0);
  blob->LoadFromStream(&stream);
}

}  // namespace

// --- Making and freeing.

void TCustomDBImageVd::Construct() {
  TCustomControlVd::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csCaptureMouse);
  style.Include(ui::csOpaque);
  // Allows the control to be painted as a copy for other records, the csPaintCopy case that
  // IsEmpty handles.
  style.Include(ui::csReplicatable);
  style.Include(ui::csNeedsBorderPaint);
  if (!ui::NewStyleControls) style.Include(ui::csFramed);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 100, 100);
  SetTabStop(true);
  SetParentColor(false);
  FPicture = rtl::Create<TPictureVd>();
  FPicture->SetOnChange({this, &TCustomDBImageVd::PictureChanged});
  FDataLink = rtl::Create<TFieldDataLinkVd>();
  FDataLink->SetControl(this);
  FDataLink->SetOnDataChange({this, &TCustomDBImageVd::DataChange});
  FDataLink->SetOnUpdateData({this, &TCustomDBImageVd::UpdateDataHandler});
  FDynProps = rtl::Create<TDynVarsVd>(this);
  SetDoubleBuffered(true);
  FEditButton = CreateEditButton();
  FEditButton->SetOnChanged({this, &TCustomDBImageVd::EditButtonChanged});
  FEditButton->SetOnRefComponentChanged({this, &TCustomDBImageVd::EditButtonRefComponentChanged});
  CreateEditButtonControl(FEditButtonControl);
  FEditButtonControl->SetParent(this);
  EditButtonControlLineRec.EditButton = FEditButton;
  EditButtonControlLineRec.EditButtonControl = FEditButtonControl;
  FControlLabel = rtl::Create<TControlLabelVd>(this);
  // If someone else frees the label, Notification hears of it and clears FControlLabel.
  FControlLabel->FreeNotification(this);
  FControlLabel->SetFocusControl(this);
  FControlLabelLocation = rtl::Create<TControlLabelLocationVd>(this);
  FEmptyDataInfo = rtl::Create<TDBImageEmptyDataInfoVd>(this);
}

void TCustomDBImageVd::Destroy() {
  // Set before anything is freed: from here Dispatch hands messages straight to the base class,
  // and Notification leaves the edit button alone.
  FDestroying = true;
  // Detaching can bring a last DataChange, which uses the picture and the label, so it must come
  // before they are freed.
  SetDataSource(nullptr);
  // The record holds the same two pointers that are freed next.
  EditButtonControlLineRec = {};
  rtl::Free(std::exchange(FEditButtonControl, nullptr));
  rtl::Free(std::exchange(FEditButton, nullptr));
  FDataLink->SetControl(nullptr);
  rtl::Free(std::exchange(FDataLink, nullptr));
  // PictureChanged uses FDataLink, which is already gone, so the picture must not report its own
  // clearing. The exchange calls null each member before its object is freed, so code running
  // during the free finds nullptr.
  FPicture->SetOnChange(nullptr);
  rtl::Free(std::exchange(FPicture, nullptr));
  rtl::Free(std::exchange(FDynProps, nullptr));
  rtl::Free(std::exchange(FControlLabel, nullptr));
  rtl::Free(std::exchange(FControlLabelLocation, nullptr));
  rtl::Free(std::exchange(FEmptyDataInfo, nullptr));
  TCustomControlVd::Destroy();
}

rtl::HRESULT TCustomDBImageVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IControlLabelOwnerVd) {
    *Obj = static_cast<IControlLabelOwnerVd*>(this);
    return rtl::S_OK;
  }
  return TCustomControlVd::QueryInterface(IID, Obj);
}

TEditButtonVd* TCustomDBImageVd::CreateEditButton() { return rtl::Create<TEditButtonVd>(this); }

void TCustomDBImageVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomControlVd::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  // Removal notices can also arrive before Construct has made the link or after Destroy has freed
  // it, hence the null test.
  if (FDataLink != nullptr && AComponent != nullptr && AComponent == FDataLink->DataSource()) SetDataSource(nullptr);
  if (AComponent == FControlLabel) FControlLabel = nullptr;
  if (AComponent == FSystemPopupMenu) FSystemPopupMenu = nullptr;
  if (FEditButton == nullptr || FDestroying) return;
  // The button refers to a menu and four image lists owned elsewhere; each reference is dropped
  // when its component goes.
  if (FEditButton->DropdownMenu() == AComponent) FEditButton->SetDropdownMenu(nullptr);
  TEditButtonImagesVd* images = FEditButton->Images();
  if (images->NormalImages() == AComponent) images->SetNormalImages(nullptr);
  if (images->HotImages() == AComponent) images->SetHotImages(nullptr);
  if (images->PressedImages() == AComponent) images->SetPressedImages(nullptr);
  if (images->DisabledImages() == AComponent) images->SetDisabledImages(nullptr);
}

void TCustomDBImageVd::CreateParams(ui::TCreateParams& Params) {
  TCustomControlVd::CreateParams(Params);
  if (FBorderStyle == ui::bsSingle) {
    if (ui::NewStyleControls && Ctl3D())
      Params.ExStyle |= win::WS_EX_CLIENTEDGE;
    else
      Params.Style |= win::WS_BORDER;
  }
  // Without these class styles Windows doesn't repaint the whole client area on a resize;
  // WindowResized invalidates it instead.
  Params.WindowClass.style &= ~(win::CS_HREDRAW | win::CS_VREDRAW);
}

void TCustomDBImageVd::CreateWnd() {
  TCustomControlVd::CreateWnd();
  // Needed for each new window, including the one RecreateWnd makes after a border change.
  UpdateEditButtonControl();
}

void TCustomDBImageVd::SetName(const rtl::String& Value) {
  TCustomControlVd::SetName(Value);
  // With no field the label shows the control's name, so renaming has to refresh it.
  if (FControlLabel != nullptr) FControlLabel->UpdateCaption();
  AdjustLabelBounds();
}

void TCustomDBImageVd::SetParent(ui::TWinControl* AParent) {
  TCustomControlVd::SetParent(AParent);
  // The label is missing early in Construct and once Destroy has freed it.
  if (FControlLabel == nullptr) return;
  FControlLabel->UpdateParent();
  FControlLabel->UpdateVisibility();
  FControlLabel->UpdateCaption();
}

void TCustomDBImageVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControlVd::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The label is a separate control placed relative to this one, so each move or resize has to
  // place it again.
  AdjustLabelBounds();
}

bool TCustomDBImageVd::ExecuteAction(ui::TBasicAction* Action) {
  return TCustomControlVd::ExecuteAction(Action) || (FDataLink != nullptr && FDataLink->ExecuteAction(Action));
}

bool TCustomDBImageVd::UpdateAction(ui::TBasicAction* Action) {
  return TCustomControlVd::UpdateAction(Action) || (FDataLink != nullptr && FDataLink->UpdateAction(Action));
}

// --- Properties.

void TCustomDBImageVd::SetDataSource(db::TDataSource* Value) {
  if (FDataLink == nullptr || Value == FDataLink->DataSource()) return;
  if (!FDataLink->DataSourceFixed()) FDataLink->SetDataSource(Value);
  // Has the source announce its removal, on which Notification unbinds the link.
  if (Value != nullptr) Value->FreeNotification(this);
}

bool TCustomDBImageVd::CanModify() const { return !ReadOnly() && FDataLink->CanModify(); }

void TCustomDBImageVd::SetAutoDisplay(bool Value) {
  if (Value == FAutoDisplay) return;
  FAutoDisplay = Value;
  // Switching on loads the current record at once. Switching off keeps what is shown; the next
  // DataChange then leaves the picture unloaded.
  if (Value) LoadPicture();
}

void TCustomDBImageVd::SetBorderStyle(ui::TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The border is part of the window styles set in CreateParams, so it takes a new window.
  RecreateWnd();
}

void TCustomDBImageVd::SetPicturePlacement(TImagePlacementVd Value) {
  if (Value == FPicturePlacement) return;
  FPicturePlacement = Value;
  Invalidate();
}

void TCustomDBImageVd::SetSelectionDrawStyle(TSelectionDrawStyleVd Value) {
  if (Value == FSelectionDrawStyle) return;
  FSelectionDrawStyle = Value;
  Invalidate();
}

void TCustomDBImageVd::SetZoom(int Value) {
  // Clamped before the comparison, so zooming out again at 0 causes no repaint.
  if (Value < 0) Value = 0;
  if (Value == FZoom) return;
  FZoom = Value;
  Invalidate();
}

void TCustomDBImageVd::TemporaryZoomTo(int Percent) {
  SetZoom(Percent);
  FZoomIsTemporary = true;
}

void TCustomDBImageVd::TemporaryMoveImageTo(ui::TPoint Pos) {
  FImagePos = Pos;
  Invalidate();
}

void TCustomDBImageVd::ResetPos() { TemporaryMoveImageTo({0, 0}); }

// Only the size is scaled, with integer division that drops fractions: {10, 20, 110, 70} at 50
// gives {10, 20, 60, 45}, and a width of 33 becomes 16.
gfx::TRect TCustomDBImageVd::ScaleRect(const gfx::TRect& Rect, int Percent) {
  // Scaled from its own corner: the factor must not depend on where the picture sits.
  return {Rect.Left, Rect.Top, Rect.Left + (Rect.Right - Rect.Left) * Percent / 100,
          Rect.Top + (Rect.Bottom - Rect.Top) * Percent / 100};
}

// --- Data.

void TCustomDBImageVd::LoadPicture() {
  // Loads at most once per record: PictureChanged sets the flag when the picture arrives, and
  // DataChange clears it. As the flag is still false during the load, the loaded picture isn't
  // marked as an edit.
  if (FPictureLoaded) return;
  db::TField* field = Field();
  if (field == nullptr || !field->IsBlob()) return;
  LoadPictureFromFieldVd(field, FPicture);
  ResetZoom();
  ResetPos();
}

void TCustomDBImageVd::DataChange(rtl::TObject*) {
  FPicture->SetGraphic(nullptr);
  // Must follow SetGraphic, whose change notice may run PictureChanged and set the flag to true.
  // Any Modified call made there is undone by the link's RecordChanged, which clears its flag
  // after this handler.
  FPictureLoaded = false;
  // With automatic display off the picture stays empty until Enter or a double click calls
  // LoadPicture.
  if (FAutoDisplay) LoadPicture();
  if (FControlLabel != nullptr) FControlLabel->UpdateCaption();
}

void TCustomDBImageVd::PictureChanged(rtl::TObject*) {
  // The first change after DataChange counts as the load; later ones count as edits and make the
  // link write the picture at its next update.
  if (FPictureLoaded) FDataLink->Modified();
  FPictureLoaded = true;
  Invalidate();
}

void TCustomDBImageVd::UpdateDataHandler(rtl::TObject*) { UpdateData(); }

void TCustomDBImageVd::UpdateData() {
  // An unbound control keeps its picture only in FPicture.
  if (FDataLink->DataIndepended() || Field() == nullptr) return;
  DBImageWriteGraphic(Field(), FPicture->Graphic());
}

bool TCustomDBImageVd::IsEmpty() {
  if (ControlState().Contains(ui::csPaintCopy)) {
    // A painted copy stands for another record than the one FPicture holds, so the graphic is read
    // afresh from the field and freed on return.
    const rtl::Owned<gfx::TGraphic> graphic = LoadGraphicFromFieldVd(Field());
    return graphic == nullptr || graphic->Empty();
  }
  return FPicture->Graphic() == nullptr || FPicture->Graphic()->Empty();
}

// --- Clipboard and files.

void TCustomDBImageVd::CopyToClipboard() {
  if (FPicture->Graphic() != nullptr) ui::Clipboard()->Assign(FPicture);
}

void TCustomDBImageVd::CutToClipboard() {
  // Editing is asked for first: if it is refused, neither the clipboard nor the picture changes.
  if (FPicture->Graphic() == nullptr || !FDataLink->Edit()) return;
  CopyToClipboard();
  FPicture->SetGraphic(nullptr);
}

void TCustomDBImageVd::PasteFromClipboard() {
  // The format is tested before Edit, so pasting text, say, doesn't put the dataset into edit
  // mode.
  if (!ui::Clipboard()->HasFormat(win::CF_BITMAP) || !FDataLink->Edit()) return;
  FPicture->Bitmap()->Assign(ui::Clipboard());
}

void TCustomDBImageVd::MenuItemCopy(rtl::TObject*) { CopyToClipboard(); }
void TCustomDBImageVd::MenuItemCut(rtl::TObject*) { CutToClipboard(); }
void TCustomDBImageVd::MenuItemPaste(rtl::TObject*) { PasteFromClipboard(); }

void TCustomDBImageVd::MenuItemDefaultZoom(rtl::TObject*) {
  ResetZoom();
  ResetPos();
}

void TCustomDBImageVd::MenuItemDelete(rtl::TObject*) {
  // Unlike a cut, this leaves the clipboard as it was.
  if (FDataLink->Edit()) FPicture->SetGraphic(nullptr);
}

void TCustomDBImageVd::MenuItemLoad(rtl::TObject*) {
  const rtl::Owned<ui::TOpenPictureDialog> dialog(rtl::Create<ui::TOpenPictureDialog>(nullptr));
  dialog->SetTitle(u"Load Picture");
  // Edit comes after the dialog, so cancelling leaves the dataset's state alone.
  if (!dialog->Execute() || !FDataLink->Edit()) return;
  FPicture->LoadFromFile(dialog->FileName());
  // Writes to the field at once instead of waiting for the link's next update.
  UpdateData();
}

void TCustomDBImageVd::MenuItemSave(rtl::TObject*) {
  gfx::TGraphic* graphic = FPicture->Graphic();
  if (graphic == nullptr) return;
  const rtl::Owned<ui::TSavePictureDialog> dialog(rtl::Create<ui::TSavePictureDialog>(nullptr));
  dialog->SetTitle(u"Save Picture As");
  // Extension and filter come from the graphic's class, so the dialog offers the format the
  // picture already has.
  dialog->SetDefaultExt(gfx::GraphicExtension(graphic->ClassType()));
  dialog->SetFilter(gfx::GraphicFilter(graphic->ClassType()));
  if (dialog->Execute()) FPicture->SaveToFile(dialog->FileName());
}

// --- Messages, keys and the mouse.

void TCustomDBImageVd::Dispatch(ui::TMessage& Message) {
  // The handlers below use members that Destroy is freeing.
  if (FDestroying) {
    TCustomControlVd::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case win::WM_CUT:
      CutToClipboard();
      return;
    case win::WM_COPY:
      CopyToClipboard();
      return;
    case win::WM_PASTE:
      PasteFromClipboard();
      return;
    case win::WM_LBUTTONDOWN:
      if (TabStop() && CanFocus() && !Focused()) {
        SetFocus();
        // The focus can be refused, for instance when the control being left pulls it back; the
        // click is then dropped and starts no drag.
        if (!Focused()) return;
      }
      TCustomControlVd::Dispatch(Message);
      return;
    case win::CM_TEXTCHANGED:
      TCustomControlVd::Dispatch(Message);
      if (!FPictureLoaded) Invalidate();
      return;
    case win::CM_GETDATALINK:
      // Cast to the base class before it becomes an integer, so a receiver that turns the result
      // back into a TDataLink* gets the right address.
      Message.Result = reinterpret_cast<win::LRESULT>(static_cast<db::TDataLink*>(FDataLink));
      return;
    case win::CM_VISIBLECHANGED:
      // The base class goes first, so the label reads the new visibility.
      TCustomControlVd::Dispatch(Message);
      if (FControlLabel != nullptr) FControlLabel->UpdateVisibility();
      return;
    case win::CM_BIDIMODECHANGED:
      TCustomControlVd::Dispatch(Message);
      if (FControlLabel != nullptr) FControlLabel->SetBiDiMode(BiDiMode());
      return;
    default:
      TCustomControlVd::Dispatch(Message);
      return;
  }
}

void TCustomDBImageVd::DoEnter() {
  Invalidate();
  TCustomControlVd::DoEnter();
}

void TCustomDBImageVd::DoExit() {
  db::TDataSet* dataset = FDataLink->DataSet();
  // Outside edit and insert there is nothing to write. Otherwise UpdateRecord makes the link call
  // UpdateData if the picture was modified.
  if (dataset != nullptr && (dataset->State() == db::dsEdit || dataset->State() == db::dsInsert)) {
    try {
      FDataLink->UpdateRecord();
    } catch (...) {
      // The refused picture stays in front of the user.
      SetFocus();
      // Passing the error on also skips the repaint and the base class's exit handling below, as
      // the control keeps the focus.
      throw;
    }
  }
  Invalidate();
  TCustomControlVd::DoExit();
}

void TCustomDBImageVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  TCustomControlVd::KeyDown(Key, Shift);
  // Runs after the base class, so a handler that changes Key there prevents the shortcut. With
  // both Shift and Ctrl held, Insert pastes, because Shift is tested first.
  if (Key == win::VK_INSERT && Shift.Contains(ui::ssShift))
    PasteFromClipboard();
  else if (Key == win::VK_INSERT && Shift.Contains(ui::ssCtrl))
    CopyToClipboard();
  else if (Key == win::VK_DELETE && Shift.Contains(ui::ssShift))
    CutToClipboard();
}

void TCustomDBImageVd::KeyPress(char16_t& Key) {
  TCustomControlVd::KeyPress(Key);
  // Ctrl with a letter arrives as the letter's place in the alphabet: 3 is Ctrl+C, 22 Ctrl+V and
  // 24 Ctrl+X. 13 is Enter and 27 is Escape.
  switch (Key) {
    case 3:
      CopyToClipboard();
      break;
    case 22:
      PasteFromClipboard();
      break;
    case 24:
      CutToClipboard();
      break;
    case 13:
      LoadPicture();
      break;
    case 27:
      ResetZoom();
      ResetPos();
      break;
    default:
      break;
  }
}

void TCustomDBImageVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TCustomControlVd::MouseDown(Button, Shift, X, Y);
  // Both starting points are kept for MouseMove, which works out the drag from them.
  FMouseDownPos = {X, Y};
  FImageMouseDownPos = FImagePos;
}

void TCustomDBImageVd::DblClick() {
  // Loaded before the base class, so a double-click handler finds the picture in place.
  LoadPicture();
  TCustomControlVd::DblClick();
}

void TCustomDBImageVd::WindowResized() {
  TCustomControlVd::WindowResized();
  UpdateEditButtonControl();
  Invalidate();
}

void TCustomDBImageVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  TCustomControlVd::MouseMove(Shift, X, Y);
  // csCaptureMouse gives the control the mouse while a button is down, so moves without a drag
  // stop here.
  if (!MouseCapture()) return;
  // Measured from the press, not from the last move, so no error builds up: an image at (5, 0),
  // pressed at (100, 50) and dragged to (120, 45), lands at (25, -5).
  TemporaryMoveImageTo({FImageMouseDownPos.X + X - FMouseDownPos.X, FImageMouseDownPos.Y + Y - FMouseDownPos.Y});
}

bool TCustomDBImageVd::DoMouseWheel(ui::TShiftState Shift, int WheelDelta, ui::TPoint MousePos) {
  if (TCustomControlVd::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!FZoomAllowed) return false;
  // Only the sign of the delta counts, so a fast turn reported as one message is still one step:
  // 100 becomes 110 or 90. From 5 a step down gives -5, which SetZoom raises to 0.
  TemporaryZoomTo(WheelDelta > 0 ? FZoom + 10 : FZoom - 10);
  return true;
}

// --- Label (IControlLabelOwnerVd).

rtl::String TCustomDBImageVd::GetLabelCaption() {
  // The label may ask for its caption while the link doesn't exist, and Field() needs the link.
  const db::TField* field = FDataLink != nullptr ? Field() : nullptr;
  return field != nullptr ? field->DisplayName() : Name();
}

int TCustomDBImageVd::GetTextBaseline() { return ControlTextBaselineVd(Font(), Ctl3D()); }

void TCustomDBImageVd::AdjustLabelBounds() { PlaceControlLabelVd(FControlLabel, FControlLabelLocation); }

void TCustomDBImageVd::LabelLocationChanged() {
  // While the form loads, location properties arrive one by one, so placing the label for each is
  // skipped; SetBounds and SetName still place it.
  if (!ComponentState().Contains(rtl::csLoading)) AdjustLabelBounds();
}

}  // namespace vd
