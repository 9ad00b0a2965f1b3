#pragma once
// TCustomDBEditVd: the data-aware edit every editor of the library derives from. A masked
// edit whose value lives in a dataset field, or, bound to nothing, in its data link; with a
// row of edit buttons, an image, an empty-data text, a caption label and an in-place mode
// for grids. The class is one; its operations are spread by concern:
//   db_edit.cpp          life cycle, properties, value and text, loading and storing
//   db_edit_keys.cpp     keys, characters and the clipboard
//   db_edit_window.cpp   window creation, focus and the framework's notifications
//   db_edit_buttons.cpp  the buttons box in step with the buttons; presses and clicks
//   db_edit_paint.cpp    geometry, border, painting, required state, image and tooltips
//   db_edit_label.cpp    the caption label's side
//   db_edit_inplace.cpp  the in-place protocol with a host grid

#include "components/base/dyn_vars.h"
#include "components/edit/control_label.h"
#include "components/edit/db_edit/db_edit_intf.h"
#include "components/edit/edit_buttons_box.h"
#include "components/edit/edit_image.h"
#include "components/edit/field_data_link.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/dropdown/drop_down_form_intf.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/text/mru_list.h"
#include "platform/rtl/set.h"
#include "platform/ui/mask_edit.h"

namespace vd {

enum TDBEditVdValue { evAlignmentVd, evEditMaskVd };
using TDBEditVdValues = rtl::Set<TDBEditVdValue>;

// A drop-down of an edit closed; Accept tells whether its choice was taken.
using TCloseUpEventVd = rtl::Event<void(rtl::TObject* Sender, bool Accept)>;
using TCheckDrawRequiredStateEventVd = rtl::Event<void(rtl::TObject* Sender, bool& DrawState)>;
using TEditControlCloseDropDownFormEventVd =
    rtl::Event<void(ui::TControl* EditControl, TEditButtonVd* Button, bool Accept, ui::TCustomForm* DropDownForm,
                    TDynVarsVd* DynParams)>;
using TEditControlShowDropDownFormEventVd = rtl::Event<void(ui::TControl* EditControl, TEditButtonVd* Button,
                                                            ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams)>;
using TGetFieldDataEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::Variant& Value, bool& Handled)>;
using TGetImageIndexEventVd = rtl::Event<void(rtl::TObject* Sender, int& ImageIndex)>;
using TUpdateDataEventVd = rtl::Event<void(rtl::TObject* Sender, bool& Handled)>;

// The text margins of an edit: where its text starts inside the text area.
struct TEditTextMarginsVd {
  int X = 0;
  int Y = 0;
};

class TCustomDBEditVd : public ui::TCustomMaskEdit,
                        public virtual IControlLabelOwnerVd,
                        public virtual IComboEditVd,
                        public virtual IInplaceEditVd {
  RTL_CLASS(TCustomDBEditVd, ui::TCustomMaskEdit)
 public:
  explicit TCustomDBEditVd(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;
  void Dispatch(ui::TMessage& Message) override;
  void WndProc(ui::TMessage& Message) override;
  void DefaultHandler(ui::TMessage& Message) override;

  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  void SetName(const rtl::String& Value) override;
  void SetParent(ui::TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // --- Value and text (db_edit.cpp).
  // Text write: stored through the data link (Algorithms of setting Text or Value).
  void SetText(const rtl::String& Value);
  rtl::String Text() { return GetText(); }
  rtl::Variant Value() { return InternalGetValue(); }
  void SetValue(const rtl::Variant& Value) { InternalApplyValue(Value); }
  db::TField* Field() const { return FDataLink->Field(); }
  TFieldDataLinkVd* DataLink() const { return FDataLink; }
  rtl::String DataField() const { return GetDataField(); }
  db::TDataSource* DataSource() const { return GetDataSource(); }
  virtual void SetDataField(const rtl::String& Value);
  virtual void SetDataSource(db::TDataSource* Value);
  virtual void UpdateData();
  void Clear();
  void Reset() override;
  void Undo();
  void Deselect();
  bool EditCanModify() override;
  const rtl::String& GetCompleteKeyPress() const { return FCompleteKeyPress; }
  // Answers whether the control is empty: the mask's empty text, else no text.
  virtual bool IsEmpty();

  // --- Properties.
  rtl::TAlignment Alignment() const;
  void SetAlignment(rtl::TAlignment Value);
  bool AlwaysShowBorder() const { return FAlwaysShowBorder; }
  void SetAlwaysShowBorder(bool Value);
  TDynVarsVd* DynProps() const { return FDynProps; }
  TEditButtonVd* EditButton() const { return FEditButton; }
  TEditButtonsVd* EditButtons() const { return FEditButtons; }
  TEditImageVd* EditImage() const { return FEditImage; }
  TControlEmptyDataInfoVd* EmptyDataInfo() const { return FEmptyDataInfo; }
  ui::TEditMask EditMask() const { return ui::TCustomMaskEdit::EditMask(); }
  void SetEditMask(const ui::TEditMask& Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool HighlightRequired() const { return FHighlightRequired; }
  void SetHighlightRequired(bool Value);
  gfx::TCustomImageList* Images() const { return FEditImage->Images(); }
  void SetImages(gfx::TCustomImageList* Value);
  TMRUListVd* MRUList() const { return FMRUList; }
  void SetMRUList(TMRUListVd* Value) { FMRUList->Assign(Value); }
  // The drop-down of the most recently used texts, made on first use.
  TMRUListboxVd* GetMRUListControl();
  char16_t PasswordChar() const { return ui::TCustomMaskEdit::PasswordChar(); }
  void SetPasswordChar(char16_t Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool Tooltips() const { return FTooltips; }
  void SetTooltips(bool Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value);
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  void SetAutoSize(bool Value) override;
  TControlLabelVd* ControlLabel() const { return FControlLabel; }
  TControlLabelLocationVd* ControlLabelLocation() const { return FControlLabelLocation; }
  bool UseRightToLeftAlignment() const override;
  // Offered to the data link when the control itself does not take the action.
  bool ExecuteAction(ui::TBasicAction* Action) override;
  bool UpdateAction(ui::TBasicAction* Action) override;

  // --- Events.
  const TButtonClickEventVd& OnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(TButtonClickEventVd Value) { FOnButtonClick = std::move(Value); }
  const TButtonDownEventVd& OnButtonDown() const { return FOnButtonDown; }
  void SetOnButtonDown(TButtonDownEventVd Value) { FOnButtonDown = std::move(Value); }
  void SetOnCheckDrawRequiredState(TCheckDrawRequiredStateEventVd Value) {
    FOnCheckDrawRequiredState = std::move(Value);
  }
  void SetOnCloseDropDownForm(TEditControlCloseDropDownFormEventVd Value) {
    FOnCloseDropDownForm = std::move(Value);
  }
  const TGetFieldDataEventVd& OnGetFieldData() const { return FOnGetFieldData; }
  void SetOnGetFieldData(TGetFieldDataEventVd Value) { FOnGetFieldData = std::move(Value); }
  void SetOnGetImageIndex(TGetImageIndexEventVd Value);
  void SetOnOpenDropDownForm(TEditControlShowDropDownFormEventVd Value) { FOnOpenDropDownForm = std::move(Value); }
  void SetOnUpdateData(TUpdateDataEventVd Value) { FOnUpdateData = std::move(Value); }

  // --- Buttons (db_edit_buttons.cpp).
  TEditButtonControlVd* GetEditButtonControlByEditButton(TEditButtonVd* Button) const;
  TEditButtonVd* GetFirstDefaultActionEditButton() const;
  TEditButtonVd* FindEditButtonByShortCut(ui::TShortCut ShortCut) const;
  TEditButtonsBoxVd* ButtonsBox() const { return FButtonsBox; }
  ui::TRect GetEditButtonsRect();
  bool DroppedDown() const { return FDroppedDown; }
  // The procedure a drop-down form opened by a button press calls when it closes.
  void DropDownFormCloseProc(ui::TCustomForm* DropDownForm, bool Accept, TDynVarsVd* DynParams,
                             TDropDownFormSysParams* SysParams);
  // The one the default action's drop-down road calls; the call parameters have written
  // the values back already.
  void CloseDropDownFormProc(ui::TControl* EditControl, TEditButtonVd* Button, bool Accept,
                             ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams);
  virtual void GetVarValue(rtl::Variant& VarValue) { VarValue = InternalGetValue(); }
  virtual void SetVarValue(const rtl::Variant& VarValue) { InternalApplyValue(VarValue); }
  virtual void GetActualDropDownForm(ui::TCustomForm*& DropDownForm, bool& FreeFormOnClose);
  virtual void OpenDropDownFormHook(ui::TControl* EditControl, TEditButtonVd* Button, ui::TCustomForm*& DropDownForm,
                                    TDynVarsVd* DynParams);

  // --- Painting (db_edit_paint.cpp).
  ui::TRect GetImageRect();
  ui::TRect GetTextAreaRect();
  TEditTextMarginsVd GetEditTextMargins();
  ui::TControlCanvas* GetCanvas();
  virtual gfx::TColor GetBackgroundColor();
  virtual gfx::TColor GetFontColor();
  int ImageWidth() const { return FImageWidth; }
  bool BorderActive() const { return FBorderActive; }
  rtl::String DisplayTextForPaintCopy() { return GetDisplayTextForPaintCopy(); }
  bool TextExceedsEditRect();
  void PaintFlatBorder(win::HDC DC, bool Active);

  // --- Label (IControlLabelOwnerVd).
  rtl::String GetLabelCaption() override;
  int GetTextBaseline() override;
  void AdjustLabelBounds() override;
  void LabelLocationChanged() override;

  // --- In place (IInplaceEditVd and db_edit_inplace.cpp).
  gfx::TFont* GetFont() override { return Font(); }
  void SetInplaceEditHolder(ui::TWinControl* Holder) override;
  void SetBorderStyle(ui::TBorderStyle Value) override { ui::TCustomMaskEdit::SetBorderStyle(Value); }
  void SetFont(gfx::TFont* Value) override { ui::TCustomMaskEdit::SetFont(Value); }
  void SetColor(gfx::TColor Value) override { ui::TCustomMaskEdit::SetColor(Value); }
  void SetOnKeyPress(ui::TKeyPressEvent Event) override { ui::TCustomMaskEdit::SetOnKeyPress(std::move(Event)); }
  void SetOnExit(rtl::TNotifyEvent Event) override { ui::TCustomMaskEdit::SetOnExit(std::move(Event)); }
  ui::TWinControl* InplaceEditHolder() const { return FInplaceEditHolder; }
  bool InplaceMode() const { return FInplaceMode; }
  void Move(const ui::TRect& Loc);
  void UpdateLoc(const ui::TRect& Loc);
  void Hide();
  bool Visible();
  void SetVisible(bool Value);
  void SetFocus() override;

  // IComboEditVd
  void CloseUp(bool Accept) override;

 protected:
  // Tab and Enter as WantTabs and WantReturns say; Tab also when the in-place holder wants it.
  win::LRESULT WantedKeys() override;
  // --- The table of operations descendants override.
  virtual bool EditButtonsActive();
  virtual TFieldDataLinkVd* CreateDataLink();
  virtual TEditButtonVd* CreateEditButton();
  virtual TEditButtonsVd* CreateEditButtons();
  virtual TEditImageVd* CreateEditImage();
  virtual bool IsDataIndependent() const { return FDataLink->DataIndepended(); }
  virtual rtl::TAlignment DefaultAlignment() const;
  // The alignment as stored, assigned or not: a field aligned otherwise repaints the edit.
  rtl::TAlignment StoredAlignment() const { return FAlignment; }
  virtual ui::TEditMask DefaultEditMask() const;
  virtual int DefaultImageIndex() { return -1; }
  virtual bool IsDefaultActionButton(TEditButtonVd* Button);
  virtual rtl::String FilterPastedText(const rtl::String& Text);
  virtual rtl::String GetDataField() const { return FDataLink->FieldName(); }
  virtual db::TDataSource* GetDataSource() const { return FDataLink->DataSource(); }
  virtual rtl::String GetDisplayTextForPaintCopy();
  // S upper- or lower-cased as CharCase says.
  rtl::String CharCased(const rtl::String& S) const;
  virtual rtl::Variant InternalGetValue();
  bool IsValidChar(char16_t Key) override;
  virtual void ActiveChanged();
  virtual void AdjustHeight();
  virtual void GetEditRectForText(ui::TRect& Rect);
  virtual void CreateEditButtonControl(TEditButtonControlVd*& Control);
  virtual void DataChanged();
  virtual void EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled);
  virtual void EditButtonClick(rtl::TObject* Sender);
  virtual void EditButtonDefaultClickAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled);
  virtual void EditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool TopButton,
                                           bool& AutoRepeat, bool& Handled);
  virtual void EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
  virtual void EditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  virtual void EditingChanged();
  virtual void InternalSetText(const rtl::String& AText);
  virtual void InternalSetValue(const rtl::Variant& AValue);
  virtual void InternalUpdatePostData();
  virtual void DrawRequiredState(gfx::TCanvas* Canvas);
  virtual void ResetMaxLength();
  virtual void ResetDroppedDownState();
  virtual void SetDroppedDownState(TEditButtonVd* Button, TEditButtonControlVd* Control);
  virtual void SetFocused(bool Value);
  virtual void InternalApplyValue(const rtl::Variant& AValue);
  // A text or value the program sets: the dataset goes into edit first (false: a bound
  // control at design time takes nothing), and the result is stored unless posting.
  bool BeginProgramChange();
  void EndProgramChange();
  virtual void UpdateEditReadOnly();
  virtual void UpdateFixedHeight();
  virtual void UpdateShowHint();
  virtual void UpdateImageIndex();
  // --- The most recently used texts (db_edit_mru.cpp).
  virtual TMRUListboxVd* CreateMRUListControl();
  virtual void FilterMRUItem(const rtl::String& Item, bool& Accept);
  virtual void FillMRUAutogenItems(rtl::TStrings* Items);
  virtual void UserTextChanged();

  // --- The edit's answers to its messages, where descendants add their own step: the edit
  // decodes each message once and calls these.
  // A typed character (WM_CHAR, db_edit_keys.cpp): the edit takes a pair of surrogates as
  // one key press.
  virtual void CharTyped(ui::TMessage& Message);
  // A paste (WM_PASTE, db_edit_keys.cpp) where the data may change; line breaks in a single
  // line become blanks.
  virtual void PasteRequested(ui::TMessage& Message);
  // A clear of the selection (WM_CLEAR, db_edit_window.cpp) where the data may change.
  virtual void ClearRequested(ui::TMessage& Message);
  // Whether an open drop-down of a descendant keeps Key (Enter or Esc) from the dialog
  // (CM_WANTSPECIALKEY, db_edit_keys.cpp); asked before the edit's own keys.
  virtual bool DropDownWantsKey(win::WPARAM Key);
  // The mouse goes to MouseTaker (CM_CANCELMODE, db_edit_window.cpp): a descendant's open
  // drop-down closes unless the edit, a control in it or the drop-down takes it. Before
  // the edit's own list closes.
  virtual void DropDownCancelMode(ui::TControl* MouseTaker);
  // The wheel (CM_MOUSEWHEEL, db_edit_window.cpp) goes to a descendant's open drop-down
  // first: its answer, 0 where it did not take the wheel.
  virtual win::LRESULT DropDownWheel(win::WPARAM WParam, win::LPARAM LParam);
  // A wheel of Delta nobody took, the parents included: true where a descendant used it.
  virtual bool WheelLeftOver(int Delta);
  // Whether the mouse shows the arrow over the whole edit (WM_SETCURSOR, db_edit_paint.cpp).
  virtual bool ArrowOverText();
  // The mouse entered (Above) or left the edit (CM_MOUSEENTER, CM_MOUSELEAVE,
  // db_edit_window.cpp), once the border followed.
  virtual void MouseAboveChanged(bool Above);
  // A descendant that draws its own frame outside the client area (WM_NCPAINT,
  // db_edit_paint.cpp) draws it and answers true.
  virtual bool PaintsOwnFrame();

  // --- Framework operations.
  void DefineProperties(rtl::TFiler* Filer) override;
  void Loaded() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(win::HDC DC) override;
  void Change() override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyUp(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  void FontChanged() override;
  void WindowResized() override;
  void SetTextInternal(const rtl::String& Value) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

  // The stored test of Text for a descendant that files it: only its own, non-empty text.
  bool IsTextStored() const;
  // The stored test of Alignment: only an alignment set on the control, not the field's.
  bool IsAlignmentStored() const { return FAssignedValues.Contains(evAlignmentVd); }

  // --- Shared state of the concerns.
  void UpdateEditRect();
  void UpdateEditButtonsBox();
  void UpdateEditButtonsState();
  void UpdateBorderActive();
  void CheckMaskCursor();
  bool Focused_() const { return FFocused; }

  TFieldDataLinkVd* FDataLink = nullptr;
  TEditButtonVd* FEditButton = nullptr;
  TEditButtonsVd* FEditButtons = nullptr;
  TEditButtonsBoxVd* FButtonsBox = nullptr;
  bool FFocused = false;
  bool FDataPosting = false;
  bool FInternalTextSetting = false;
  bool FDroppedDown = false;
  TEditButtonVd* FDroppedDownButton = nullptr;
  TEditButtonControlVd* FDroppedDownButtonControl = nullptr;
  bool FNoClickCloseUp = false;
  // db_edit.cpp: the link's data-change handler: the value, the buttons' state and the
  // label's caption; descendants whose value source changes run it too.
  void DataChange(rtl::TObject* Sender);

 private:
  // db_edit.cpp
  void EditingChange(rtl::TObject* Sender);
  void UpdateDataHandler(rtl::TObject* Sender);
  void ActiveChange(rtl::TObject* Sender);
  void DoUpdateData();
  // An equal text leaves the caret and selection where they are.
  void SetEditTextKeepingCaret(const rtl::String& Value);
  void ReadEditMask(rtl::TReader* Reader);
  void WriteEditMask(rtl::TWriter* Writer);
  // db_edit_keys.cpp
  void CMWantSpecialKey(ui::TMessage& Message);
  bool PressButtonByShortCut(win::WORD Key, ui::TShiftState Shift);
  // db_edit_window.cpp: the operations the messages are handed to.
  void CMExit(ui::TMessage& Message);
  void WMCutClearUndo(ui::TMessage& Message);
  void CNCommand(ui::TMessage& Message);
  void CMCancelMode(ui::TMessage& Message);
  void CMMouseWheel(ui::TMessage& Message);
  void CMRecreateWnd(ui::TMessage& Message);
  void CMColorChanged(ui::TMessage& Message);
  void CMEnabledChanged(ui::TMessage& Message);
  void CMSysColorChange(ui::TMessage& Message);
  void CMParentShowHintChanged(ui::TMessage& Message);
  void CMEditImageChanged(ui::TMessage& Message);
  void CMVisibleChanged(ui::TMessage& Message);
  void CMBiDiModeChanged(ui::TMessage& Message);
  void CMShowingChanged(ui::TMessage& Message);
  void CMMouseEnter(ui::TMessage& Message);
  void CMMouseLeave(ui::TMessage& Message);
  void CMGetDataLink(ui::TMessage& Message);
  // The height AutoSize gives: the border part and the text's (or the image's) height.
  int AutoHeight();
  // db_edit_buttons.cpp
  void EditButtonChanged(rtl::TObject* Sender);
  void EditButtonRefComponentChanged(rtl::TObject* Sender, rtl::TComponent* RefComponent);
  void ClearRemovedButtonImages(rtl::TComponent* AComponent);
  void ReleaseButtonControls();
  bool PopupDropdownMenu(TEditButtonVd* Button, TEditButtonControlVd* Control);
  TEditButtonVd* ButtonOfControl(rtl::TObject* Control) const;
  // db_edit_paint.cpp
  void WMNCPaint(ui::TMessage& Message);
  void CMHintShow(ui::TMessage& Message);
  void WMSetCursor(ui::TMessage& Message);
  // db_edit_mru.cpp
  void MRUListDropDown(rtl::TObject* Sender);
  void MRUListCloseUp(rtl::TObject* Sender, bool Accept);
  void MRUListFillAutogenItems(rtl::TObject*, rtl::TStrings* Items) { FillMRUAutogenItems(Items); }
  void MRUListMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void PlaceMRUList();
  // The open list's part of the messages: true when the message went no further.
  bool MRUWndProc(ui::TMessage& Message);
  // Whether Wnd is the open list's window or one inside it.
  bool IsMRUListWindow(win::HWND Wnd) const;
  // db_edit_inplace.cpp
  bool InplaceWndProc(ui::TMessage& Message);
  void InplaceShowAt(const ui::TRect& Loc, bool Redraw);

  bool FAlwaysShowBorder = false;
  TDBEditVdValues FAssignedValues;
  ui::TControlCanvas* FCanvas = nullptr;
  rtl::String FCompleteKeyPress;
  TControlLabelVd* FControlLabel = nullptr;
  TControlLabelLocationVd* FControlLabelLocation = nullptr;
  TDynVarsVd* FDynProps = nullptr;
  TEditImageVd* FEditImage = nullptr;
  TControlEmptyDataInfoVd* FEmptyDataInfo = nullptr;
  bool FFlat = false;
  bool FHighlightRequired = false;
  TMRUListVd* FMRUList = nullptr;
  TMRUListboxVd* FMRUListControl = nullptr;
  bool FUserTextChanged = false;
  bool FReadOnly = false;
  bool FShowHint = false;
  bool FTooltips = false;
  bool FWantReturns = false;
  bool FWantTabs = false;
  bool FWordWrap = false;
  rtl::TAlignment FAlignment = rtl::taLeftJustify;
  bool FBorderActive = false;
  int FImageWidth = 0;
  ui::TWinControl* FInplaceEditHolder = nullptr;
  bool FInplaceMode = false;
  db::TDataSource* FInternalDataSourceRef = nullptr;
  IInplaceEditHolderVd* FIntfInplaceEditHolder = nullptr;
  bool FMouseAboveControl = false;
  bool FDestroying = false;

  TButtonClickEventVd FOnButtonClick;
  TButtonDownEventVd FOnButtonDown;
  TCheckDrawRequiredStateEventVd FOnCheckDrawRequiredState;
  TEditControlCloseDropDownFormEventVd FOnCloseDropDownForm;
  TGetFieldDataEventVd FOnGetFieldData;
  TGetImageIndexEventVd FOnGetImageIndex;
  TEditControlShowDropDownFormEventVd FOnOpenDropDownForm;
  TUpdateDataEventVd FOnUpdateData;
};

// The baseline of a one-line text control's text from its top; Edged: a 3-D edge adds a
// pixel.
int ControlTextBaselineVd(gfx::TFont* Font, bool Edged);

// The edit's published set, for the descendants that publish the whole of it; inside
// RTL_PUBLISHED, where RtlSelf names the publishing class. The mask is filed by
// DefineProperties after the text, which it keeps while loading, so the property itself is
// never stored. The label and its location are streamed as parts of the edit.
#define VD_DB_EDIT_PUBLISHED_PROPS                                                                                \
  RTL_PROP(Alignment).Stored(&RtlSelf::IsAlignmentStored), RTL_PROP(AlwaysShowBorder).Default(false),             \
      RTL_PROP_AS(AutoSize, &ui::TControl::AutoSize, &ui::TControl::SetAutoSize).Default(true),                   \
      RTL_PROP(AutoSelect).Default(true), RTL_PROP(DataField), RTL_PROP(DataSource), RTL_PROP_READONLY(DynProps), \
      RTL_PROP_READONLY(EditButtons), RTL_PROP_READONLY(EmptyDataInfo), RTL_PROP(EditMask).Stored(false),         \
      RTL_PROP(Flat).Default(false), RTL_PROP(HighlightRequired).Default(false), RTL_PROP(Images),                \
      RTL_PROP(MaxLength).Default(0), RTL_PROP(MRUList), RTL_PROP(PasswordChar).Default(u'\0'),                   \
      RTL_PROP(ReadOnly).Default(false), RTL_PROP(ShowHint).Default(false),                                       \
      RTL_PROP(Text).Stored(&RtlSelf::IsTextStored), RTL_PROP(Tooltips).Default(false),                           \
      RTL_PROP(Visible).Default(true), RTL_PROP(WantReturns).Default(false), RTL_PROP(WantTabs).Default(false),   \
      RTL_PROP(WordWrap).Default(false), RTL_PROP_READONLY(ControlLabel), RTL_PROP_READONLY(ControlLabelLocation)

class TDBEditVd : public TCustomDBEditVd {
  RTL_CLASS(TDBEditVd, TCustomDBEditVd)
  RTL_PUBLISHED(TDBEditVd, TCustomDBEditVd, VD_DB_EDIT_PUBLISHED_PROPS)
 public:
  using TCustomDBEditVd::TCustomDBEditVd;
};

}  // namespace vd
