/*
 * Declares a picture control that keeps its graphic in FPicture and talks to the data side through
 * FDataLink. Its edit button is split in two: FEditButton holds the settings, while
 * FEditButtonControl is the control the user presses. A press enters at EditButtonDown and the
 * matching click at EditButtonClick; each offers the event to the user's handler before falling
 * back to a replaceable procedure. The context menu is filled through a second such procedure.
 * FDroppedDown and FNoClickCloseUp carry the drop-down state from the press to later clicks, and
 * FDestroying silences layout, change handlers and menu creation during teardown.
 */
#pragma once
// TCustomDBImageVd: the data-aware picture control. It shows the graphic of a blob field
// (or a picture of its own when bound to nothing) placed, zoomed by the wheel and moved
// by dragging, with the clipboard, loading and saving, a built-in context menu, one edit
// button in its top-right corner, a caption label and an empty-data text.
//   db_image.cpp        life cycle, properties, data, clipboard, files, keys and mouse
//   db_image_paint.cpp  painting and the empty-data text
//   db_image_button.cpp the edit button, the context menu and the unit's two hooks

#include "components/base/custom_control.h"
#include "components/base/dyn_vars.h"
#include "components/edit/control_label.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/edit/db_edit/db_edit_intf.h"
#include "components/edit/edit_buttons_box.h"
#include "components/edit/edit_image.h"
#include "components/edit/field_data_link.h"
#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/images/picture_placement.h"
#include "platform/ui/menus.h"

namespace vd {

// The RTL_ENUM_INFO list below repeats these values in the same order, so a new value has to be
// added in both places.
enum TSelectionDrawStyleVd { sdsDefaultVd, sdsClassicVd, sdsFramedVd, sdsThemedVd };
RTL_ENUM_INFO(TSelectionDrawStyleVd, sdsDefaultVd, sdsClassicVd, sdsFramedVd, sdsThemedVd)

class TCustomDBImageVd;

// Supplies the empty-data text with what depends on the picture control: its default font and
// colour, centred alignment, and the test for whether there is anything to show. The base class
// holds the settings themselves.
class TDBImageEmptyDataInfoVd : public TCustomControlEmptyDataInfoVd {
  RTL_CLASS(TDBImageEmptyDataInfoVd, TCustomControlEmptyDataInfoVd)
  RTL_PUBLISHED(TDBImageEmptyDataInfoVd, TCustomControlEmptyDataInfoVd, RTL_PROP(Color).Default(gfx::clDefault),
                RTL_PROP(Text), RTL_PROP(Font).Stored(&TDBImageEmptyDataInfoVd::IsFontStored),
                RTL_PROP(ParentFont).Default(true),
                RTL_PROP(Alignment).Stored(&TDBImageEmptyDataInfoVd::AlignmentIsStored))
 public:
  explicit TDBImageEmptyDataInfoVd(TCustomDBImageVd* AImage);
  void PaintEmptyDataInfo() override;
  virtual TCustomDBImageVd* Control() const { return FImage; }
  // The text's extent in the info's font, two pixels higher, centred in the client area.
  virtual gfx::TRect GetEmptyDataTextRect();

 protected:
  // Centred text is the default here, matching GetEmptyDataTextRect, which centres the text's
  // extent too.
  rtl::TAlignment DefaultAlignment() const override { return rtl::taCenter; }
  gfx::TFont* GetDefaultFont() const override;
  gfx::TColor DefaultColor() const override;
  bool IsControlEmpty() const override;

 private:
  // The font is written out with the form only when ParentFont is off. With ParentFont on it
  // follows the parent, and a stored copy would freeze a value that is meant to change with it.
  bool IsFontStored() const { return !ParentFont(); }
  // Plain back pointer, returned by Control() without a null check.
  TCustomDBImageVd* FImage;
};

// What the image's ellipsis button and context menu hand to the unit's hooks.
using TFillImagePopupMenuProcVd = void (*)(TCustomDBImageVd* Image, ui::TPopupMenu* Menu);
using TImageEditButtonActionProcVd = void (*)(TCustomDBImageVd* Image, TEditButtonVd* Button,
                                              TEditButtonControlVd* ButtonControl, bool IsDown, bool& Handled);
// Null until a procedure is installed. FormPopupMenu has already cleared the menu when it tests
// this pointer, so with null the built-in menu has no entries.
extern TFillImagePopupMenuProcVd FillImagePopupMenuProcVd;
// Called at two moments: with IsDown true from EditButtonDown and with IsDown false from
// EditButtonClick. An implementation must look at IsDown, or it will act twice for one press and
// release. With null, a button left to its default action does nothing.
extern TImageEditButtonActionProcVd ImageEditButtonActionProcVd;

class TCustomDBImageVd : public TCustomControlVd, public virtual IControlLabelOwnerVd {
  RTL_CLASS(TCustomDBImageVd, TCustomControlVd)
 public:
  // Only passes the owner on. The part pointers start as null, and many inline accessors below
  // dereference them unchecked, so Construct has to run before the control is used.
  explicit TCustomDBImageVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  // Returning -1 from both counting methods marks the object as not reference counted. Its
  // lifetime follows component ownership, so dropping the last interface reference does not
  // destroy it, and holding one does not keep it alive.
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  void SetName(const rtl::String& Value) override;
  void SetParent(ui::TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  bool ExecuteAction(ui::TBasicAction* Action) override;
  bool UpdateAction(ui::TBasicAction* Action) override;

  // --- Data.
  TFieldDataLinkVd* DataLink() const { return FDataLink; }
  // Needs a live FDataLink. The result may be used only while the field is bound, so ask again
  // instead of keeping the pointer.
  db::TField* Field() const { return FDataLink->Field(); }
  rtl::String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const rtl::String& Value) { FDataLink->SetFieldName(Value); }
  db::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(db::TDataSource* Value);
  bool ReadOnly() const { return FDataLink->ReadOnly(); }
  void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
  // Not read-only, and the link can modify.
  bool CanModify() const;
  // The ellipsis action calls this after it has replaced the graphic, and only once
  // DataLink()->Edit() has returned true. Other code that changes the picture on the user's behalf
  // should keep that order.
  virtual void UpdateData();

  // --- Properties.
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool Value);
  ui::TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(ui::TBorderStyle Value);
  TControlLabelVd* ControlLabel() const { return FControlLabel; }
  TControlLabelLocationVd* ControlLabelLocation() const { return FControlLabelLocation; }
  // Like the other object setters here, this calls Assign on the existing part and leaves the
  // member pointer alone. Pointers obtained earlier from the getter therefore stay valid after a
  // set.
  void SetControlLabelLocation(TControlLabelLocationVd* Value) { FControlLabelLocation->Assign(Value); }
  TDynVarsVd* DynProps() const { return FDynProps; }
  void SetDynProps(TDynVarsVd* Value) { FDynProps->Assign(Value); }
  TEditButtonVd* EditButton() const { return FEditButton; }
  void SetEditButton(TEditButtonVd* Value) { FEditButton->Assign(Value); }
  // Can be null, so callers have to test it, as the button code does.
  TEditButtonControlVd* EditButtonControl() const { return FEditButtonControl; }
  TDBImageEmptyDataInfoVd* EmptyDataInfo() const { return FEmptyDataInfo; }
  void SetEmptyDataInfo(TDBImageEmptyDataInfoVd* Value) { FEmptyDataInfo->Assign(Value); }
  TPictureVd* Picture() const { return FPicture; }
  // Accepts the base gfx::TPicture, although Picture() returns a TPictureVd. The value goes into
  // the existing FPicture object, which stays the one the control uses.
  void SetPicture(gfx::TPicture* Value) { FPicture->Assign(Value); }
  TImagePlacementVd PicturePlacement() const { return FPicturePlacement; }
  void SetPicturePlacement(TImagePlacementVd Value);
  TSelectionDrawStyleVd SelectionDrawStyle() const { return FSelectionDrawStyle; }
  void SetSelectionDrawStyle(TSelectionDrawStyleVd Value);
  int Zoom() const { return FZoom; }
  // Below 0 becomes 0.
  void SetZoom(int Value);
  bool ZoomAllowed() const { return FZoomAllowed; }
  // Just stores the flag: the current zoom stays as it is and no repaint is requested.
  void SetZoomAllowed(bool Value) { FZoomAllowed = Value; }
  bool ZoomIsTemporary() const { return FZoomIsTemporary; }
  ui::TPoint ImagePos() const { return FImagePos; }
  bool PictureLoaded() const { return FPictureLoaded; }
  // Turns true in SetDroppedDownState and false in CloseUp.
  bool DroppedDown() const { return FDroppedDown; }

  // --- Events.
  void SetOnButtonClick(TButtonClickEventVd Value) { FOnButtonClick = std::move(Value); }
  void SetOnButtonDown(TButtonDownEventVd Value) { FOnButtonDown = std::move(Value); }
  void SetOnCloseDropDownForm(TEditControlCloseDropDownFormEventVd Value) { FOnCloseDropDownForm = std::move(Value); }
  void SetOnOpenDropDownForm(TEditControlShowDropDownFormEventVd Value) { FOnOpenDropDownForm = std::move(Value); }

  // --- Commands.
  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual void PasteFromClipboard();
  virtual void LoadPicture();
  virtual void TemporaryZoomTo(int Percent);
  virtual void TemporaryMoveImageTo(ui::TPoint Pos);
  // Goes through SetZoom instead of writing FZoom, so the reset takes the same path as other zoom
  // changes. 100 is also the value FZoom starts with.
  void ResetZoom() { SetZoom(100); }
  void ResetPos();
  // The MenuItem methods share the one-argument notify signature because FillImagePopupMenuVd
  // binds them to menu items as click events. They are public because that function is not a
  // member.
  virtual void MenuItemCopy(rtl::TObject* Sender);
  virtual void MenuItemCut(rtl::TObject* Sender);
  virtual void MenuItemDefaultZoom(rtl::TObject* Sender);
  virtual void MenuItemDelete(rtl::TObject* Sender);
  virtual void MenuItemLoad(rtl::TObject* Sender);
  virtual void MenuItemPaste(rtl::TObject* Sender);
  virtual void MenuItemSave(rtl::TObject* Sender);
  // Keeps Left and Top; the size is scaled by Percent.
  virtual gfx::TRect ScaleRect(const gfx::TRect& Rect, int Percent);
  virtual TSelectionDrawStyleVd ActualSelectionDrawStyle();
  virtual bool IsEmpty();
  // The framework's popup menu, else (unless being destroyed) the built-in one.
  virtual ui::TPopupMenu* GetPopupMenu();
  virtual ui::TPopupMenu* GetSystemPopupMenu();
  virtual void FormPopupMenu(ui::TPopupMenu* Menu);
  virtual void CloseUp(bool Accept);
  bool EditButtonsActive();

  // The procedure a drop-down form opened by the button calls when it closes.
  void DropDownFormCloseProc(ui::TCustomForm* DropDownForm, bool Accept, TDynVarsVd* DynParams,
                             TDropDownFormSysParams* SysParams);

  // --- Label (IControlLabelOwnerVd).
  rtl::String GetLabelCaption() override;
  int GetTextBaseline() override;
  void AdjustLabelBounds() override;
  void LabelLocationChanged() override;

 protected:
  virtual TEditButtonVd* CreateEditButton();
  // The new control is returned through the reference parameter, so a descendant can override this
  // and supply a control of its own.
  virtual void CreateEditButtonControl(TEditButtonControlVd*& Control);
  // Empty at this level; a descendant that has something to drop down overrides it.
  virtual void DropDown() {}
  virtual void SetDroppedDownState();
  virtual void EditButtonClick(rtl::TObject* Sender);
  // AutoRepeat and Handled are passed by reference down to the user's handler, which can change
  // both. Setting Handled there stops the drop-down form and the default action.
  virtual void EditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
  virtual void EditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);

  void Paint() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, ui::TPoint MousePos) override;
  void DoContextPopup(ui::TPoint MousePos, bool& Handled) override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void DoEnter() override;
  void DoExit() override;
  void WindowResized() override;

  void UpdateEditButtonControl();
  void PaintImage(gfx::TCanvas* Canvas);

  // While this is set, an unhandled click on the button closes the drop-down, unless
  // FNoClickCloseUp spares it.
  bool FDroppedDown = false;
  // Spares the drop-down from one click. The opening press sets it together with FDroppedDown; the
  // click ending that press sees it true, skips CloseUp and clears it; the next click sees false
  // and closes. A release outside the button clears it as well.
  bool FNoClickCloseUp = false;

 private:
  // db_image.cpp
  void DataChange(rtl::TObject* Sender);
  void UpdateDataHandler(rtl::TObject* Sender);
  void PictureChanged(rtl::TObject* Sender);
  // db_image_button.cpp
  void EditButtonChanged(rtl::TObject* Sender);
  void EditButtonRefComponentChanged(rtl::TObject* Sender, rtl::TComponent* RefComponent);
  // True when neither a handler nor a drop-down form has been given to the button.
  bool HasDefaultAction() const;

  bool FAutoDisplay = true;
  ui::TBorderStyle FBorderStyle = ui::bsSingle;
  TControlLabelVd* FControlLabel = nullptr;
  TControlLabelLocationVd* FControlLabelLocation = nullptr;
  TFieldDataLinkVd* FDataLink = nullptr;
  TDynVarsVd* FDynProps = nullptr;
  TEditButtonVd* FEditButton = nullptr;
  TDBImageEmptyDataInfoVd* FEmptyDataInfo = nullptr;
  TPictureVd* FPicture = nullptr;
  bool FPictureLoaded = false;
  TImagePlacementVd FPicturePlacement = ipReduceFitVd;
  TSelectionDrawStyleVd FSelectionDrawStyle = sdsDefaultVd;
  // Created on the first call of GetSystemPopupMenu with this control as owner, then reused. Only
  // its items are rebuilt.
  ui::TPopupMenu* FSystemPopupMenu = nullptr;
  // In percent; 100 means unscaled.
  int FZoom = 100;
  bool FZoomAllowed = true;
  TButtonClickEventVd FOnButtonClick;
  TButtonDownEventVd FOnButtonDown;
  TEditControlCloseDropDownFormEventVd FOnCloseDropDownForm;
  TEditControlShowDropDownFormEventVd FOnOpenDropDownForm;
  // Layout record that UpdateEditButtonControl passes to the shared button-line routine on each
  // update.
  TEditButtonControlLineRec EditButtonControlLineRec;
  // May be null, so layout, SetDroppedDownState, CloseUp and the form's close procedure test it
  // first.
  TEditButtonControlVd* FEditButtonControl = nullptr;
  ui::TPoint FImageMouseDownPos{};
  ui::TPoint FImagePos{};
  ui::TPoint FMouseDownPos{};
  bool FZoomIsTemporary = false;
  // While true, changes reported by the button are ignored, the button is not laid out and no
  // built-in menu is made. Otherwise a notification raised during teardown could reach parts that
  // are already gone.
  bool FDestroying = false;
};

// Adds no behaviour; it inherits the constructors and gives the control a concrete class to place
// on forms.
class TDBImageVd : public TCustomDBImageVd {
  RTL_CLASS(TDBImageVd, TCustomDBImageVd)
 public:
  using TCustomDBImageVd::TCustomDBImageVd;
};

// The unit's two hooks, installed when the edit unit starts.
void FillImagePopupMenuVd(TCustomDBImageVd* Image, ui::TPopupMenu* Menu);
// The signature has to stay equal to TImageEditButtonActionProcVd so that the function can be
// stored in ImageEditButtonActionProcVd.
void ImageEditButtonDefaultAction(TCustomDBImageVd* Image, TEditButtonVd* Button, TEditButtonControlVd* ButtonControl,
                                  bool IsDown, bool& Handled);

}  // namespace vd
