#pragma once
// TCustomDBCheckBoxVd: the data-aware check box. Its three states map to a field's values
// through two lists of texts (or, for a Boolean field, to the field's own value), or, bound
// to nothing, to a Boolean the data link keeps; it writes each change back and paints its
// caption and box with the library's button painter, flat, hot or always bordered.

#include "components/base/dyn_vars.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/edit/field_data_link.h"
#include "platform/ui/stdctrls.h"

namespace vd {

// The default value texts.
inline constexpr const char16_t* SCheckBoxTrueVd = u"True";
inline constexpr const char16_t* SCheckBoxFalseVd = u"False";

// Whether Text is one of the ";"-separated, trimmed items of List, compared without regard
// to case; an empty text matches an empty list or one that ends with ";".
bool CheckBoxValueMatchesVd(const rtl::String& Text, const rtl::String& List);

class TCustomDBCheckBoxVd : public ui::TCustomCheckBox {
  RTL_CLASS(TCustomDBCheckBoxVd, ui::TCustomCheckBox)
 public:
  explicit TCustomDBCheckBoxVd(rtl::TComponent* AOwner) : ui::TCustomCheckBox(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;
  bool ExecuteAction(ui::TBasicAction* Action) override;
  bool UpdateAction(ui::TBasicAction* Action) override;

  // --- Properties.
  ui::TAlignment Alignment() const { return ui::TCustomCheckBox::Alignment(); }
  void SetAlignment(ui::TAlignment Value);
  bool AlwaysShowBorder() const { return FAlwaysShowBorder; }
  void SetAlwaysShowBorder(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Checked() { return GetChecked(); }
  void SetChecked(bool Value) override;
  ui::TCheckBoxState State() const { return FState; }
  void SetState(ui::TCheckBoxState Value) override;
  const rtl::String& ValueChecked() const { return FValueCheck; }
  void SetValueChecked(const rtl::String& Value);
  const rtl::String& ValueUnchecked() const { return FValueUncheck; }
  void SetValueUnchecked(const rtl::String& Value);
  rtl::String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const rtl::String& Value) { FDataLink->SetFieldName(Value); }
  db::TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(db::TDataSource* Value);
  bool ReadOnly() const { return FDataLink->ReadOnly(); }
  void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
  TDynVarsVd* DynProps() const { return FDynProps; }
  void SetDynProps(TDynVarsVd* Value) { FDynProps->Assign(Value); }
  db::TField* Field() const { return FDataLink->Field(); }
  TFieldDataLinkVd* DataLink() const { return FDataLink; }
  bool Modified() const { return FModified; }
  void SetOnUpdateData(TUpdateDataEventVd Value) { FOnUpdateData = std::move(Value); }

  void Toggle() override;
  void Click() override;
  // The state the data gives.
  ui::TCheckBoxState GetFieldState();
  virtual void UpdateData();

  // The filed form.
  bool IsStateStored() const;

 protected:
  bool GetChecked() override { return FState == ui::cbChecked; }
  virtual bool IsDataIndependent() const { return FDataLink->DataIndepended(); }
  virtual void DrawCaption(const ui::TRect& Rect, bool Focused);
  virtual void DrawCheckBox(const ui::TRect& Rect, ui::TCheckBoxState State, bool Focused, bool Pressed, bool Hot);
  virtual void DrawState(ui::TCheckBoxState State, bool Focused, bool Pressed, bool Hot);
  virtual void InternalSetState(ui::TCheckBoxState Value);
  virtual void InternalUpdatePostData();
  void Paint() override;

  void DefineProperties(rtl::TFiler* Filer) override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void CreateWnd() override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(win::WORD& Key, ui::TShiftState Shift) override;
  void DoExit() override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  void WindowResized() override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

 private:
  void DataChange(rtl::TObject* Sender);
  void UpdateDataHandler(rtl::TObject* Sender);
  void WMCancelMode(ui::TMessage& Message);
  void ReadValueChecked(rtl::TReader* Reader);
  void WriteValueChecked(rtl::TWriter* Writer);
  void ReadValueUnchecked(rtl::TReader* Reader);
  void WriteValueUnchecked(rtl::TWriter* Writer);

  bool FAlwaysShowBorder = false;
  TFieldDataLinkVd* FDataLink = nullptr;
  TDynVarsVd* FDynProps = nullptr;
  bool FFlat = false;
  bool FModified = false;
  bool FMouseAboveControl = false;
  ui::TCheckBoxState FState = ui::cbUnchecked;
  rtl::String FValueCheck{SCheckBoxTrueVd};
  rtl::String FValueUncheck{SCheckBoxFalseVd};
  TUpdateDataEventVd FOnUpdateData;
  bool FDataPosting = false;
  bool FToggleKeyDown = false;
  bool FDestroying = false;
};

class TDBCheckBoxVd : public TCustomDBCheckBoxVd {
  RTL_CLASS(TDBCheckBoxVd, TCustomDBCheckBoxVd)
  RTL_PUBLISHED(TDBCheckBoxVd, TCustomDBCheckBoxVd, RTL_PROP(Alignment).Default(rtl::taRightJustify),
                RTL_PROP(AllowGrayed).Default(false), RTL_PROP(AlwaysShowBorder).Default(false),
                RTL_PROP(Checked).Default(false), RTL_PROP(DataField), RTL_PROP(DataSource),
                RTL_PROP(Flat).Default(false), RTL_PROP(ReadOnly).Default(false),
                RTL_PROP(State).Stored(&TCustomDBCheckBoxVd::IsStateStored), RTL_PROP(WordWrap).Default(false))
 public:
  using TCustomDBCheckBoxVd::TCustomDBCheckBoxVd;
};

}  // namespace vd
