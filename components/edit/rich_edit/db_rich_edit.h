#pragma once
// TCustomDBRichEditVd: the data-aware rich-text edit. The platform's rich edit bound to a
// field (a blob field holds RTF, any other field plain text) or holding rich text of its
// own, with edit buttons on its right side, a caption label, and a default button action
// that opens the shared rich-text editor as a drop-down or as a modal dialog.
//   db_rich_edit.cpp          life cycle, the data, keys and messages
//   db_rich_edit_buttons.cpp  the buttons box, presses and clicks, the editor form

#include "components/base/dyn_vars.h"
#include "components/edit/control_label.h"
#include "components/edit/db_edit/db_edit_intf.h"
#include "components/edit/edit_buttons_box.h"
#include "components/edit/field_data_link.h"
#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/buttons/edit_buttons.h"
#include "platform/ui/rich_edit.h"

namespace vd {

class TCustomDBRichEditVd : public ui::TCustomRichEdit, public virtual IControlLabelOwnerVd {
  RTL_CLASS(TCustomDBRichEditVd, ui::TCustomRichEdit)
 public:
  explicit TCustomDBRichEditVd(rtl::TComponent* AOwner) : ui::TCustomRichEdit(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;
  void WndProc(ui::TMessage& Message) override;
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  void SetName(const rtl::String& Value) override;
  void SetParent(ui::TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  bool ExecuteAction(ui::TBasicAction* Action) override;
  bool UpdateAction(ui::TBasicAction* Action) override;
  bool UseRightToLeftAlignment() const override;

  // --- Properties.
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool Value);
  TControlLabelVd* ControlLabel() const { return FControlLabel; }
  TControlLabelLocationVd* ControlLabelLocation() const { return FControlLabelLocation; }
  rtl::String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const rtl::String& Value) { FDataLink->SetFieldName(Value); }
  db::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(db::TDataSource* Value);
  TDynVarsVd* DynProps() const { return FDynProps; }
  void SetDynProps(TDynVarsVd* Value) { FDynProps->Assign(Value); }
  TEditButtonsVd* EditButtons() const { return FEditButtons; }
  void SetEditButtons(TEditButtonsVd* Value) { FEditButtons->Assign(Value); }
  db::TField* Field() const { return FDataLink->Field(); }
  TFieldDataLinkVd* DataLink() const { return FDataLink; }
  bool ReadOnly() const { return FDataLink->ReadOnly(); }
  void SetReadOnly(bool Value);
  // The lines as RTF; writing stores them through the data link (see RtfText write).
  rtl::String RtfText();
  void SetRtfText(const rtl::String& Value);
  bool MemoLoaded() const { return FMemoLoaded; }
  const TEditControlCloseDropDownFormEventVd& OnCloseDropDownForm() const { return FOnCloseDropDownForm; }
  void SetOnCloseDropDownForm(TEditControlCloseDropDownFormEventVd Value) { FOnCloseDropDownForm = std::move(Value); }
  const TEditControlShowDropDownFormEventVd& OnOpenDropDownForm() const { return FOnOpenDropDownForm; }
  void SetOnOpenDropDownForm(TEditControlShowDropDownFormEventVd Value) { FOnOpenDropDownForm = std::move(Value); }

  // --- Data.
  // S as rich text when it starts as RTF does, else as plain text.
  void LoadRichText(const rtl::String& S);
  // Editing may proceed: the record is (now) being edited.
  bool BeginEditing();
  virtual void LoadMemo();
  virtual bool DataIndepended() { return FDataLink->DataIndepended(); }

  // --- Buttons (db_rich_edit_buttons.cpp).
  TEditButtonsBoxVd* ButtonsBox() const { return FButtonsBox; }
  virtual ui::TRect GetEditButtonsRect();
  virtual void GetEditRectForText(ui::TRect& Rect);
  virtual void ShowDropDownForm(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled);
  // Releases the first button control.
  virtual void CloseUp();
  virtual void GetActualDropDownForm(ui::TCustomForm*& DropDownForm, bool& FreeFormOnClose);
  // Fills the button's call parameters for this edit (with the shared editor as the
  // actual form when WithActualForm).
  void FillDropDownParams(TEditButtonVd* Button, TEditButtonControlVd* Control, bool WithActualForm);
  // The button controls' parent-defined default action, as the box lays them out.
  TEditButtonVd* DefaultActionButton() const;

  // --- Label (IControlLabelOwnerVd).
  rtl::String GetLabelCaption() override;
  int GetTextBaseline() override;
  void AdjustLabelBounds() override;
  void LabelLocationChanged() override;

 protected:
  virtual void CreateEditButtons();
  virtual void CreateEditButtonControl(TEditButtonControlVd*& Control);
  virtual void EditButtonClick(rtl::TObject* Sender);
  virtual void EditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
  virtual void EditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  virtual void SetChangeNotification(bool Value);
  void DefineProperties(rtl::TFiler* Filer) override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Change() override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void WindowResized() override;

 private:
  void DataChange(rtl::TObject* Sender);
  void EditingChange(rtl::TObject* Sender);
  void UpdateData(rtl::TObject* Sender);
  void ReadRtfText(rtl::TReader* Reader);
  void WriteRtfText(rtl::TWriter* Writer);
  bool RtfTextStored();
  // db_rich_edit_buttons.cpp
  void UpdateEditButtons();
  void EditButtonsChanged(rtl::TObject* Sender);
  void EditButtonRefComponentChanged(rtl::TObject* Sender, rtl::TComponent* RefComponent);
  void ReleaseButtonControls();
  void DropDownFormCloseProc(ui::TControl* EditControl, TEditButtonVd* Button, bool Accept,
                             ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams);
  TEditButtonVd* ButtonOfControl(rtl::TObject* Control) const;

  TFieldDataLinkVd* FDataLink = nullptr;
  bool FAutoDisplay = true;
  bool FFocused = false;
  bool FMemoLoaded = false;
  rtl::String FDataSave;
  int FCreatingWnd = 0;
  TDynVarsVd* FDynProps = nullptr;
  TEditControlShowDropDownFormEventVd FOnOpenDropDownForm;
  TEditControlCloseDropDownFormEventVd FOnCloseDropDownForm;
  TControlLabelVd* FControlLabel = nullptr;
  TControlLabelLocationVd* FControlLabelLocation = nullptr;
  TEditButtonsBoxVd* FButtonsBox = nullptr;
  bool FDataPosting = false;
  bool FDroppedDown = false;
  TEditButtonsVd* FEditButtons = nullptr;
  rtl::String FInternalRtfText;
  bool FNoClickCloseUp = false;
  bool FDestroying = false;
};

// The rich edit's default button action: the shared editor as a drop-down on a press of a
// drop-down button, as a modal dialog on a click of an ellipsis button. Edit must be a
// TCustomDBRichEditVd.
void RichEditButtonDefaultAction(ui::TControl* Edit, TEditButtonVd* Button, TEditButtonControlVd* ButtonControl,
                                 bool& Handled, bool IsDown);

}  // namespace vd
