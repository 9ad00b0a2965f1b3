#pragma once
// The column base of the data-aware grids: one bar of the grid's collection, bound by field
// name to a field of the grid's dataset, with its own look, value lists, lookup settings
// and buttons. Most look-and-behaviour properties follow one scheme: a flag in
// AssignedValues says the bar holds its own value, else the read answers the default,
// computed at each read, so a bar without own values follows the grid as it changes.

#include "components/base/dyn_vars.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/text/mru_list.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/col_cell_params.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "platform/db/fields.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/control_types.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/scope.h"

namespace vd {

class TCustomDBAxisGridVd;
class TGridAxisBarsVd;
class TAxisBarTitleVd;
class TAxisBarMainEditButtonVd;
class TAxisBarEditButtonsVd;
class TAxisBarEditButtonVd;
class TCellButtonsVd;
class TDBLookupDataVd;
class TEditButtonControlVd;
class TEditButtonsBoxVd;
class TInCellPlaceBoxVd;

enum TAxisBarVdValue {
  cvColor,
  cvWidth,
  cvFont,
  cvAlignment,
  cvReadOnly,
  cvTitleColor,
  cvTitleCaption,
  cvTitleAlignment,
  cvTitleFont,
  cvTitleButton,
  cvTitleEndEllipsis,
  cvTitleToolTips,
  cvTitleOrientation,
  cvImeMode,
  cvImeName,
  cvWordWrap,
  cvLookupDisplayFields,
  cvCheckboxes,
  cvAlwaysShowEditButton,
  cvEndEllipsis,
  cvAutoDropDown,
  cvDblClickNextVal,
  cvToolTips,
  cvDropDownSizing,
  cvDropDownShowTitles,
  cvLayout,
  cvHighlightRequired,
  cvBiDiMode,
  cvTextEditing
};
using TAxisBarVdValues = rtl::Set<TAxisBarVdValue>;

enum TAxisBarVdType {
  ctCommon,
  ctPickList,
  ctLookupField,
  ctKeyPickList,
  ctKeyImageList,
  ctCheckboxes,
  ctGraphicData,
  ctDataList
};

using TNotInListEventVd = rtl::Event<void(rtl::TObject* Sender, const rtl::String& NewText, bool& RecheckInList)>;
using TColCellUpdateDataEventVd =
    rtl::Event<void(rtl::TObject* Sender, rtl::String& Text, rtl::Variant& Value, bool& UseText, bool& Handled)>;
using TAxisBarNotifyEventVd = rtl::Event<void(TCustomDBAxisGridVd* Grid, class TAxisBarVd* AxisBar)>;
using TDBAxisGridShowDropDownFormEventVd =
    rtl::Event<void(TCustomDBAxisGridVd* Grid, class TAxisBarVd* Column, TEditButtonVd* Button,
                    ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams)>;
using TDBAxisGridCloseDropDownFormEventVd =
    rtl::Event<void(TCustomDBAxisGridVd* Grid, class TAxisBarVd* Column, TEditButtonVd* Button, bool Accept,
                    ui::TCustomForm* DropDownForm, TDynVarsVd* DynParams)>;

// A column of a grid over a dataset: the field it shows, its width, visibility, format, pick list,
// lookup and buttons; the data grid's columns are TColumnVd.
class TAxisBarVd : public rtl::TCollectionItem, public ILookupGridOwner, public IEditButtonsOwnerVd {
  RTL_CLASS(TAxisBarVd, rtl::TCollectionItem)
 public:
  // The virtual operations this class introduces, in the order of its table of operations
  // (the declarations below follow the files that define them): GetInCellControlsRect,
  // InplaceEditorButtonHeight, CreateEditButtonObject, CreateEditButtons,
  // CreateCellButtons, CreateMainEditButton, CreateLookupParams, CreateTitle,
  // GetEditButtonsDrawBackTime, GetField, GetInplaceEditorButtonHeight,
  // MainEditButtonWidth, IsAlwaysShowEditButton, UseInCellEditButtons, IsDefaultBar,
  // SetImeMode, SetImeName, DoCloseDropDownForm, DoOpenDropDownForm, CellDataLinkClick,
  // Changed, CheckDataIsReadOnly, InCellEditButtonClick, InCellEditButtonDown,
  // InCellEditButtonMouseMove, InCellEditButtonMouseUp, FontChanged,
  // GetDefaultDropDownForm, LookupParamsChanged, FillMRUListValues, DataRecordChanged,
  // SetAlignment, SetField, SetHighlightRequired, SetLookupDisplayFields, SetReadOnly,
  // SetTextArea, SetWordWrap, DropDownSpecRowChanged, LayoutInCellEditButtons,
  // UpdateInCellEditButtonActions, SetupInCellEditButtons, GetValueAsVariant,
  // SetValueFromVariantText, QueryInterface, DefaultImeMode, DefaultImeName, CalcRowHeight,
  // CurLineWordWrap, DefaultAlignment, DefaultColor, DefaultFont, DefaultReadOnly,
  // DisplayText, EditButtonsWidth, EditButtonWidth, EditText, EditValue, GetBarType,
  // GetCellHeight, GetDataCellHorzOffset, GetDropDownBoxListField, GetImageIndex,
  // GetPopupMenu, GetSystemPopupMenu, GetTextValue, GetCellDataIsLink,
  // GetCellEditorLeftMargin, GetCellEditorRightMargin, GetCellImageIsLink,
  // UseRightToLeftAlignment, UseRightToLeftReading, UseRightToLeftScrollBar, BindField,
  // ClearValue, CopyValueToClipboard, CutValueToClipboard, DropDownBoxApplyTextFilter,
  // FormSystemPopupMenu, GetColCellParams, LoadFromFileDialog, PasteValueFromClipboard,
  // RestoreDefaults, SaveToFileDialog.

  // --- axis_bar_create.cpp: making, copying and freeing a bar, and the interfaces it answers.
  // Both out of line: the parts the bar frees are only declared here.
  explicit TAxisBarVd(rtl::TCollection* Collection);
  ~TAxisBarVd() override;
  void Construct() override;
  void Destroy() override;

  void Assign(rtl::TPersistent* Source) override;

  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  // ILookupGridOwner
  void LookupGridFreeNotification(rtl::TComponent* Component) override;
  TCustomPopupDataGridBoxVd* GetLookupGrid() override;
  TDBLookupGridVdOptions GetLookupGridOptions() override;
  void SetLookupGridOptions(TDBLookupGridVdOptions Value) override;
  // IEditButtonsOwnerVd
  TEditButtonDrawBackTimeVd GetDefaultDrawBackTime() override;
  // The drop-down list box, made on first read; nullptr while no box can be made.
  TCustomPopupDataGridBoxVd* DataListBox();

  // --- axis_bar_create.cpp: factories, change notices and defaults.
  virtual TAxisBarEditButtonVd* CreateEditButtonObject();
  virtual TAxisBarEditButtonsVd* CreateEditButtons();
  virtual TCellButtonsVd* CreateCellButtons();
  virtual TAxisBarMainEditButtonVd* CreateMainEditButton();
  virtual TDBLookupDataVd* CreateLookupParams();
  virtual TAxisBarTitleVd* CreateTitle();
  // The collection item's change: the whole collection when AllItems.
  virtual void Changed(bool AllItems);
  virtual void FontChanged(rtl::TObject* Sender);
  virtual void LookupParamsChanged();
  virtual void DataRecordChanged(db::TField* Field);
  // Descendants that place text areas give this a body; here it raises.
  virtual void SetTextArea(gfx::TRect& R);
  virtual void RestoreDefaults();
  void RefreshDefaultFont();

  // --- axis_bar_field.cpp: binding, the name and the place in the collection.
  void SetIndex(rtl::Integer Value) override;
  virtual db::TField* GetField();
  virtual void SetField(db::TField* Value);
  db::TField* Field() { return GetField(); }
  const rtl::String& FieldName() const { return FFieldName; }
  void SetFieldName(const rtl::String& Value);
  virtual void BindField();
  virtual bool IsDefaultBar();
  TCustomDBAxisGridVd* Grid() const;
  TGridAxisBarsVd* AxisBars() const;
  // "Column_" + index + "_" + FieldName.
  rtl::String Name() const;

  // --- axis_bar_text.cpp: cell text, the modify rules and value writes.
  virtual rtl::String DisplayText();
  // The field whose own display text DisplayText gives here as it is, with no lookup,
  // key or pick list, image list, memo text or display format of the bar's between;
  // nullptr where DisplayText may give anything else. Asks nothing of a derived class:
  // one of the program's own may give another text whatever this says.
  db::TField* PlainTextField();
  virtual rtl::String EditText();
  virtual rtl::Variant EditValue();
  virtual rtl::String GetTextValue(bool IsDisplayText);
  // Builds the in-place editor's starting text and key value and keeps both in the grid.
  void GetEditText();
  void SetEditText(const rtl::String& Text);
  rtl::String GetEditMask();
  bool CanModify(bool TryEdit);
  // CanModify(false) before the cell-parameter handlers have their say: the grid's and the
  // bar's rules, the field's and the allowed operations.
  bool ModifyAllowedByRules();
  bool IsEditable();
  void CheckDataIsReadOnly(bool& ReadOnly);
  bool CanEditAcceptKey(rtl::Char Key);
  rtl::String GetAcceptableEditText(const rtl::String& InputEditText);
  // The one path by which the bar writes a value.
  void UpdateDataValues(const rtl::String& Text, const rtl::Variant& Value, bool UseText);
  void SetValueAsText(const rtl::String& Text);
  void SetValueAsVariant(const rtl::Variant& Value);
  rtl::Variant GetValueAsVariant();
  void SetValueFromVariantText(const rtl::Variant& Value);

  // --- bar_kinds.cpp: the kind a bar is; what each kind does is the table of bar_kinds.h.
  virtual TAxisBarVdType GetBarType();

  // --- axis_bar_values.cpp: stepping, check boxes, images and cell parameters.
  void SetNextFieldValue(long double Increment);
  ui::TCheckBoxState CheckboxState();
  void SetCheckboxState(ui::TCheckBoxState Value);
  virtual rtl::Integer GetImageIndex();
  rtl::Integer LocatePickList(const rtl::String& Str, bool PartialKey);
  void FillColCellParams(TAxisColCellParamsVd* ColCellParamsVd);
  virtual void GetColCellParams(bool EditMode, TAxisColCellParamsVd* ColCellParamsVd);
  virtual bool GetCellDataIsLink();
  virtual bool GetCellImageIsLink();
  bool CellTextEditing();
  virtual bool CurLineWordWrap(rtl::Integer RowHeight);
  virtual rtl::Integer GetCellHeight(rtl::Integer Row);
  virtual rtl::Integer CalcRowHeight();
  virtual rtl::Integer GetDataCellHorzOffset();
  virtual bool UseRightToLeftReading();
  virtual bool UseRightToLeftAlignment();
  virtual bool UseRightToLeftScrollBar();
  rtl::Integer DrawTextBiDiModeFlagsReadingOnly();

  // --- axis_bar_clipboard.cpp: the clipboard and picture files.
  virtual void CopyValueToClipboard();
  virtual void CutValueToClipboard();
  virtual void PasteValueFromClipboard();
  virtual void ClearValue();
  virtual void LoadFromFileDialog();
  virtual void SaveToFileDialog();
  // The caller owns the picture; nullptr without grid.
  gfx::TPicture* GetPictureFromBlobField();

  // --- axis_bar_props.cpp: the assigned-value properties and their defaults.
  virtual rtl::TAlignment DefaultAlignment();
  virtual gfx::TColor DefaultColor();
  virtual gfx::TFont* DefaultFont();
  virtual bool DefaultReadOnly();
  virtual ui::TImeMode DefaultImeMode();
  virtual ui::TImeName DefaultImeName();
  bool DefaultWordWrap();
  rtl::String DefaultLookupDisplayFields();
  bool DefaultCheckboxes();
  bool DefaultAlwaysShowEditButton();
  bool DefaultEndEllipsis();
  bool DefaultAutoDropDown();
  bool DefaultDblClickNextVal();
  bool DefaultToolTips();
  bool DefaultDropDownSizing();
  bool DefaultDropDownShowTitles();
  ui::TTextLayout DefaultLayout();
  bool DefaultHighlightRequired();
  ui::TBiDiMode DefaultBiDiMode();
  bool DefaultTextEditing();
  bool DefaultLimitTextToListValues();

  TAxisBarVdValues AssignedValues() const { return FAssignedValues; }
  gfx::TColor Color() { return FAssignedValues.Contains(cvColor) ? FOwn.FColor : DefaultColor(); }
  void SetColor(gfx::TColor Value);
  gfx::TFont* Font();
  void SetFont(gfx::TFont* Value);
  rtl::TAlignment Alignment() { return FAssignedValues.Contains(cvAlignment) ? FOwn.FAlignment : DefaultAlignment(); }
  virtual void SetAlignment(rtl::TAlignment Value);
  bool ReadOnly() { return FAssignedValues.Contains(cvReadOnly) ? FOwn.FReadonly : DefaultReadOnly(); }
  virtual void SetReadOnly(bool Value);
  ui::TImeMode ImeMode() { return FAssignedValues.Contains(cvImeMode) ? FOwn.FImeMode : DefaultImeMode(); }
  virtual void SetImeMode(ui::TImeMode Value);
  ui::TImeName ImeName() { return FAssignedValues.Contains(cvImeName) ? FOwn.FImeName : DefaultImeName(); }
  virtual void SetImeName(const ui::TImeName& Value);
  bool WordWrap() { return FAssignedValues.Contains(cvWordWrap) ? FOwn.FWordWrap : DefaultWordWrap(); }
  virtual void SetWordWrap(bool Value);
  rtl::String LookupDisplayFields() {
    return FAssignedValues.Contains(cvLookupDisplayFields) ? FOwn.FLookupDisplayFields : DefaultLookupDisplayFields();
  }
  virtual void SetLookupDisplayFields(const rtl::String& Value);
  bool Checkboxes() { return FAssignedValues.Contains(cvCheckboxes) ? FOwn.FCheckboxes : DefaultCheckboxes(); }
  void SetCheckboxes(bool Value);
  bool AlwaysShowEditButton() {
    return FAssignedValues.Contains(cvAlwaysShowEditButton) ? FOwn.FAlwaysShowEditButton : DefaultAlwaysShowEditButton();
  }
  void SetAlwaysShowEditButton(bool Value);
  bool EndEllipsis() { return FAssignedValues.Contains(cvEndEllipsis) ? FOwn.FEndEllipsis : DefaultEndEllipsis(); }
  void SetEndEllipsis(bool Value);
  bool AutoDropDown() { return FAssignedValues.Contains(cvAutoDropDown) ? FOwn.FAutoDropDown : DefaultAutoDropDown(); }
  void SetAutoDropDown(bool Value);
  bool DblClickNextVal() {
    return FAssignedValues.Contains(cvDblClickNextVal) ? FOwn.FDblClickNextVal : DefaultDblClickNextVal();
  }
  void SetDblClickNextVal(bool Value);
  bool ToolTips() { return FAssignedValues.Contains(cvToolTips) ? FOwn.FToolTips : DefaultToolTips(); }
  void SetToolTips(bool Value);
  bool DropDownSizing() {
    return FAssignedValues.Contains(cvDropDownSizing) ? FOwn.FDropDownSizing : DefaultDropDownSizing();
  }
  void SetDropDownSizing(bool Value);
  bool DropDownShowTitles() {
    return FAssignedValues.Contains(cvDropDownShowTitles) ? FOwn.FDropDownShowTitles : DefaultDropDownShowTitles();
  }
  void SetDropDownShowTitles(bool Value);
  ui::TTextLayout Layout() { return FAssignedValues.Contains(cvLayout) ? FOwn.FLayout : DefaultLayout(); }
  void SetLayout(ui::TTextLayout Value);
  bool HighlightRequired() {
    return FAssignedValues.Contains(cvHighlightRequired) ? FOwn.FHighlightRequired : DefaultHighlightRequired();
  }
  virtual void SetHighlightRequired(bool Value);
  ui::TBiDiMode BiDiMode() { return FAssignedValues.Contains(cvBiDiMode) ? FOwn.FBiDiMode : DefaultBiDiMode(); }
  void SetBiDiMode(ui::TBiDiMode Value);
  bool TextEditing() { return FAssignedValues.Contains(cvTextEditing) ? FOwn.FTextEditing : DefaultTextEditing(); }
  void SetTextEditing(bool Value);
  bool LimitTextToListValues() {
    return FOwn.FLimitTextToListValuesStored ? FOwn.FLimitTextToListValues : DefaultLimitTextToListValues();
  }
  void SetLimitTextToListValues(bool Value);
  bool LimitTextToListValuesStored() const { return FOwn.FLimitTextToListValuesStored; }
  void SetLimitTextToListValuesStored(bool Value);
  bool AlignmentStored() const { return FAssignedValues.Contains(cvAlignment); }
  void SetAlignmentStored(bool Value);

  // Stored tests: the flag, or the flag and a value other than the default.
  bool IsColorStored() const {
    return FAssignedValues.Contains(cvColor) && FOwn.FColor != const_cast<TAxisBarVd*>(this)->DefaultColor();
  }
  bool IsFontStored() const { return FAssignedValues.Contains(cvFont); }
  bool IsAlignmentStored() const { return FAssignedValues.Contains(cvAlignment); }
  bool IsReadOnlyStored() const {
    return FAssignedValues.Contains(cvReadOnly) && FOwn.FReadonly != const_cast<TAxisBarVd*>(this)->DefaultReadOnly();
  }
  bool IsImeModeStored() const {
    return FAssignedValues.Contains(cvImeMode) && FOwn.FImeMode != const_cast<TAxisBarVd*>(this)->DefaultImeMode();
  }
  bool IsImeNameStored() const {
    return FAssignedValues.Contains(cvImeName) && FOwn.FImeName != const_cast<TAxisBarVd*>(this)->DefaultImeName();
  }
  bool IsWordWrapStored() const { return FAssignedValues.Contains(cvWordWrap); }
  bool IsLookupDisplayFieldsStored() const {
    return FAssignedValues.Contains(cvLookupDisplayFields) &&
           FOwn.FLookupDisplayFields != const_cast<TAxisBarVd*>(this)->DefaultLookupDisplayFields();
  }
  bool IsCheckboxesStored() const { return FAssignedValues.Contains(cvCheckboxes); }
  bool IsAlwaysShowEditButtonStored() const {
    return FAssignedValues.Contains(cvAlwaysShowEditButton) &&
           FOwn.FAlwaysShowEditButton != const_cast<TAxisBarVd*>(this)->DefaultAlwaysShowEditButton();
  }
  bool IsEndEllipsisStored() const {
    return FAssignedValues.Contains(cvEndEllipsis) &&
           FOwn.FEndEllipsis != const_cast<TAxisBarVd*>(this)->DefaultEndEllipsis();
  }
  bool IsAutoDropDownStored() const {
    return FAssignedValues.Contains(cvAutoDropDown) &&
           FOwn.FAutoDropDown != const_cast<TAxisBarVd*>(this)->DefaultAutoDropDown();
  }
  bool IsDblClickNextValStored() const {
    return FAssignedValues.Contains(cvDblClickNextVal) &&
           FOwn.FDblClickNextVal != const_cast<TAxisBarVd*>(this)->DefaultDblClickNextVal();
  }
  bool IsToolTipsStored() const {
    return FAssignedValues.Contains(cvToolTips) && FOwn.FToolTips != const_cast<TAxisBarVd*>(this)->DefaultToolTips();
  }
  bool IsDropDownSizingStored() const {
    return FAssignedValues.Contains(cvDropDownSizing) &&
           FOwn.FDropDownSizing != const_cast<TAxisBarVd*>(this)->DefaultDropDownSizing();
  }
  bool IsDropDownShowTitlesStored() const {
    return FAssignedValues.Contains(cvDropDownShowTitles) &&
           FOwn.FDropDownShowTitles != const_cast<TAxisBarVd*>(this)->DefaultDropDownShowTitles();
  }
  bool IsLayoutStored() const {
    return FAssignedValues.Contains(cvLayout) && FOwn.FLayout != const_cast<TAxisBarVd*>(this)->DefaultLayout();
  }
  bool IsHighlightRequiredStored() const {
    return FAssignedValues.Contains(cvHighlightRequired) &&
           FOwn.FHighlightRequired != const_cast<TAxisBarVd*>(this)->DefaultHighlightRequired();
  }
  bool IsBiDiModeStored() const { return FAssignedValues.Contains(cvBiDiMode); }
  bool IsTextEditingStored() const {
    return FAssignedValues.Contains(cvTextEditing) &&
           FOwn.FTextEditing != const_cast<TAxisBarVd*>(this)->DefaultTextEditing();
  }
  bool IsIncrementStored() const { return FIncrement != 1.0L; }
  bool IsPickListStored() const { return FLists.FPickList != nullptr && FLists.FPickList->Count() > 0; }
  bool IsKeyListStored() const { return FLists.FKeyList != nullptr && FLists.FKeyList->Count() > 0; }

  // Plain properties.
  const rtl::String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const rtl::String& Value);
  const rtl::String& EditMask() const { return FEditMask; }
  void SetEditMask(const rtl::String& Value);
  rtl::Integer DropDownWidth() const { return FDropDown.FDropDownWidth; }
  void SetDropDownWidth(rtl::Integer Value);
  rtl::Cardinal DropDownRows() const { return FDropDown.FDropDownRows; }
  void SetDropDownRows(rtl::Cardinal Value) { FDropDown.FDropDownRows = Value; }
  bool ShowImageAndText() const { return FLists.FShowImageAndText; }
  void SetShowImageAndText(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  long double Increment() const { return FIncrement; }
  void SetIncrement(long double Value) { FIncrement = Value; }
  bool CaseInsensitiveTextSearch() const { return FLists.FCaseInsensitiveTextSearch; }
  void SetCaseInsensitiveTextSearch(bool Value) { FLists.FCaseInsensitiveTextSearch = Value; }
  bool CellDataIsLink() const { return FCellDataIsLink; }
  void SetCellDataIsLink(bool Value) { FCellDataIsLink = Value; }
  rtl::Integer Tag() const { return FTag; }
  void SetTag(rtl::Integer Value) { FTag = Value; }
  rtl::Integer NotInKeyListIndex() const { return FLists.FNotInKeyListIndex; }
  void SetNotInKeyListIndex(rtl::Integer Value);
  // Reading makes the list; writing nullptr frees it, any other value is copied.
  rtl::TStrings* PickList();
  void SetPickList(rtl::TStrings* Value);
  rtl::TStrings* KeyList();
  void SetKeyList(rtl::TStrings* Value);
  gfx::TCustomImageList* ImageList() const { return FLists.FImageList; }
  void SetImageList(gfx::TCustomImageList* Value);
  ui::TPopupMenu* PopupMenu() const { return FMenus.FPopupMenu; }
  void SetPopupMenu(ui::TPopupMenu* Value);
  TCellButtonStyleVd ButtonStyle();
  void SetButtonStyle(TCellButtonStyleVd Value);
  TDropDownFormCallParamsVd* DropDownFormParams() const;
  const TButtonClickEventVd& OnEditButtonClick() const;
  void SetOnEditButtonClick(TButtonClickEventVd Value);
  const TButtonDownEventVd& OnEditButtonDown() const;
  // The grid's editor's main button held down, while the editor edits this bar; False and
  // ignored otherwise.
  bool EditButtonPressed();
  void SetEditButtonPressed(bool Value);
  void SetOnEditButtonDown(TButtonDownEventVd Value);
  TAxisBarTitleVd* Title() const { return FTitle.get(); }
  void SetTitle(TAxisBarTitleVd* Value);
  TAxisBarMainEditButtonVd* EditButton() const { return FButtons.FEditButton.get(); }
  void SetEditButton(TAxisBarMainEditButtonVd* Value);
  TAxisBarEditButtonsVd* EditButtons() const { return FButtons.FEditButtons.get(); }
  void SetEditButtons(TAxisBarEditButtonsVd* Value);
  TCellButtonsVd* CellButtons() const { return FButtons.FCellButtons.get(); }
  void SetCellButtons(TCellButtonsVd* Value);
  TSpecRowVd* DropDownSpecRow() const { return FDropDown.FDropDownSpecRow.get(); }
  void SetDropDownSpecRow(TSpecRowVd* Value) { FDropDown.FDropDownSpecRow->Assign(Value); }
  TColumnDropDownBoxVd* DropDownBox() const { return FDropDown.FDropDownBox.get(); }
  void SetDropDownBox(TColumnDropDownBoxVd* Value) { FDropDown.FDropDownBox->Assign(Value); }
  TMRUListVd* MRUList() const { return FLists.FMRUList.get(); }
  void SetMRUList(TMRUListVd* Value) { FLists.FMRUList->Assign(Value); }
  TDynVarsVd* DynProps() const { return FDynProps.get(); }
  void SetDynProps(TDynVarsVd* Value) { FDynProps->Assign(Value); }
  TDBLookupDataVd* LookupParams() const { return FLists.FLookupParams.get(); }
  void SetLookupParams(TDBLookupDataVd* Value);
  const TNotInListEventVd& OnNotInList() const { return FOnNotInList; }
  void SetOnNotInList(TNotInListEventVd Value) { FOnNotInList = std::move(Value); }
  const TColCellUpdateDataEventVd& OnUpdateData() const { return FOnUpdateData; }
  void SetOnUpdateData(TColCellUpdateDataEventVd Value) { FOnUpdateData = std::move(Value); }
  bool Stored() const { return FStored; }
  // A descendant lets an automatic bar act as a stored one for the length of one write.
  [[nodiscard]] rtl::TemporaryChange<bool> StoredScope() { return {FStored, true}; }
  // A bar made for a dataset field rather than set up by hand, which is not streamed.
  void MarkUnstored();
  // The field bound now, without looking it up by name.
  db::TField* BoundField() const { return FField; }
  // Lets go of a field that is being freed without the notices SetField gives, for a grid
  // whose dataset's controls are disabled.
  void ForgetField() { FField = nullptr; }
  // The title keeps the flags of its own values in the bar's set.
  void IncludeAssignedValue(TAxisBarVdValue Value, rtl::Passkey<TAxisBarTitleVd>) { FAssignedValues.Include(Value); }
  void ExcludeAssignedValue(TAxisBarVdValue Value, rtl::Passkey<TAxisBarTitleVd>) { FAssignedValues.Exclude(Value); }
  TAxisColCellParamsVd* CheckModifyColCellParamsVd() const { return FCheckModifyColCellParamsVd.get(); }

  // --- axis_bar_drop_down.cpp: the drop-down list box, the edit buttons' geometry, the
  // in-cell edit-button box and the drop-down form hooks.
  void DropDown();
  virtual void DropDownSpecRowChanged(rtl::TObject* Sender);
  // The dataset the drop-down list shows: the box's list source, else the lookup's.
  db::TDataSet* GetDropDownListDataSet();
  virtual rtl::String GetDropDownBoxListField();
  virtual void DropDownBoxApplyTextFilter(db::TDataSet* DataSet, const rtl::String& FieldName,
                                          TLSAutoFilterTypeVd Operation, const rtl::String& FilterText);
  void DefaultDropDownBoxApplyTextFilter(db::TDataSet* DataSet, const rtl::String& FieldName,
                                         TLSAutoFilterTypeVd Operation, const rtl::String& FilterText);
  // The list box's inner grid keeps these; reading or writing one makes the box.
  TDropDownBoxCheckButtonEventVd GetOnDropDownBoxCheckButton();
  void SetOnDropDownBoxCheckButton(TDropDownBoxCheckButtonEventVd Value);
  TDropDownBoxDrawColumnCellEventVd GetOnDropDownBoxDrawColumnCell();
  void SetOnDropDownBoxDrawColumnCell(TDropDownBoxDrawColumnCellEventVd Value);
  TDropDownBoxGetCellParamsEventVd GetOnDropDownBoxGetCellParams();
  void SetOnDropDownBoxGetCellParams(TDropDownBoxGetCellParamsEventVd Value);
  TDropDownBoxTitleBtnClickEventVd GetOnDropDownBoxTitleBtnClick();
  void SetOnDropDownBoxTitleBtnClick(TDropDownBoxTitleBtnClickEventVd Value);
  rtl::TNotifyEvent OnDropDownBoxSortMarkingChanged();
  void SetOnDropDownBoxSortMarkingChanged(rtl::TNotifyEvent Value);

  virtual rtl::Integer EditButtonWidth(TEditButtonVd* EditButton);
  virtual rtl::Integer EditButtonsWidth();
  virtual rtl::Integer MainEditButtonWidth();
  virtual rtl::Integer InplaceEditorButtonHeight();
  // The cache the data grid fills from InplaceEditorButtonHeight; 0 while it has not measured.
  virtual rtl::Integer GetInplaceEditorButtonHeight();
  void SetInplaceEditorButtonHeightCache(rtl::Integer Value) { FButtons.FInplaceEditorButtonHeight = Value; }
  virtual rtl::Integer GetCellEditorLeftMargin();
  virtual rtl::Integer GetCellEditorRightMargin();
  virtual bool IsAlwaysShowEditButton(rtl::Integer ACol, rtl::Integer ARow);
  virtual TEditButtonDrawBackTimeVd GetEditButtonsDrawBackTime();

  virtual bool UseInCellEditButtons();
  virtual gfx::TRect GetInCellControlsRect(const gfx::TRect& Rect);
  virtual void SetupInCellEditButtons(TEditButtonsBoxVd* Box, const gfx::TRect& Rect);
  virtual void LayoutInCellEditButtons(TEditButtonsBoxVd* Box, const gfx::TRect& Rect);
  virtual void UpdateInCellEditButtonActions(TEditButtonsBoxVd* Box);
  // The main button and the extra ones as the box's lines, laid out in one pass.
  void LoadEditButtonsBox(TEditButtonsBoxVd* Box, rtl::Integer MaxButtonHeight);
  // Gives the default action to one button at most: the main button when it shows and
  // its presses and clicks are not handled, else the first extra button without handlers.
  void AssignEditButtonDefaultActions();
  virtual void InCellEditButtonClick(rtl::TObject* Sender);
  virtual void InCellEditButtonDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void InCellEditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
  virtual void InCellEditButtonMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                                       int Y);

  virtual void GetDefaultDropDownForm(ui::TCustomForm*& DropDownForm, bool& Flag);
  virtual void DoOpenDropDownForm(TEditButtonVd* Button, ui::TCustomForm*& DropDownForm, TDynVarsVd* DynParams);
  virtual void DoCloseDropDownForm(TEditButtonVd* Button, bool Accept, ui::TCustomForm* DropDownForm,
                                   TDynVarsVd* DynParams);
  const TDBAxisGridShowDropDownFormEventVd& OnOpenDropDownForm() const { return FDropDown.FOnOpenDropDownForm; }
  void SetOnOpenDropDownForm(TDBAxisGridShowDropDownFormEventVd Value) { FDropDown.FOnOpenDropDownForm = std::move(Value); }
  const TDBAxisGridCloseDropDownFormEventVd& OnCloseDropDownForm() const { return FDropDown.FOnCloseDropDownForm; }
  void SetOnCloseDropDownForm(TDBAxisGridCloseDropDownFormEventVd Value) { FDropDown.FOnCloseDropDownForm = std::move(Value); }

  // --- axis_bar_menus.cpp: menus and the remaining hooks.
  virtual ui::TPopupMenu* GetPopupMenu();
  virtual ui::TPopupMenu* GetSystemPopupMenu();
  virtual void FormSystemPopupMenu(ui::TPopupMenu* APopupMenu);
  virtual void CellDataLinkClick();
  const TAxisBarNotifyEventVd& OnCellDataLinkClick() const { return FOnCellDataLinkClick; }
  void SetOnCellDataLinkClick(TAxisBarNotifyEventVd Value) { FOnCellDataLinkClick = std::move(Value); }

 protected:
  // --- axis_bar_field.cpp: the name the collection shows.
  rtl::String GetDisplayName() const override;

  // --- axis_bar_props.cpp: descendants with values of their own record them in the set.
  void IncludeAssignedValue(TAxisBarVdValue Value) { FAssignedValues.Include(Value); }
  void ExcludeAssignedValue(TAxisBarVdValue Value) { FAssignedValues.Exclude(Value); }

 private:
  // --- axis_bar_create.cpp: change notices and the own font.
  void EditButtonsChanged(rtl::TObject* Sender);
  void ImageListChange(rtl::TObject* Sender);
  void InvalidateGrid();
  bool GridLinkActive() const;
  // Copies the default font into the own one with its change handler detached, and puts
  // the handler back whatever happens.
  void CopyDefaultFont(gfx::TFont* Default);

  // --- axis_bar_drop_down.cpp: the recent texts a list field generates.
  void FillMRUListValues(rtl::TObject* Sender, rtl::TStrings* AutogenItems);

  // --- axis_bar_text.cpp: the key list and the list's keys.
  bool KeyListUsed() const;
  // Whether the drop-down list's dataset has a record with the key (case-insensitive).
  bool KeyValueInListDataSet(const rtl::Variant& KeyValue);

  // --- axis_bar_values.cpp: the cell parameters of link queries.
  // The shared cell parameters filled for the current cell and passed through the hook.
  TAxisColCellParamsVd* LinkQueryParams();

  // AxisBars() is asked for every cell painted: the answer for the collection's class is
  // kept, so a type check runs once per class rather than once per call.
  mutable const rtl::TClass* FAxisBarsClass = nullptr;
  mutable bool FAxisBarsClassIsBars = false;

  // The state, grouped by concern.

  // The bar's own values behind AssignedValues: each is read only while its flag is set,
  // else the default answers.
  struct TOwnValueState {
    rtl::TAlignment FAlignment = rtl::taLeftJustify;
    ui::TBiDiMode FBiDiMode = ui::bdLeftToRight;
    bool FCheckboxes = false;
    gfx::TColor FColor = gfx::clWindow;
    bool FDblClickNextVal = false;
    bool FDropDownShowTitles = false;
    bool FDropDownSizing = false;
    // A copy of the default font until the bar is given its own.
    rtl::Owned<gfx::TFont> FFont;
    bool FHighlightRequired = false;
    ui::TImeMode FImeMode = ui::imDontCare;
    ui::TImeName FImeName;
    ui::TTextLayout FLayout = ui::tlTop;
    bool FLimitTextToListValues = false;
    bool FLimitTextToListValuesStored = false;
    bool FReadonly = false;
    bool FTextEditing = false;
    bool FToolTips = false;
    bool FAlwaysShowEditButton = false;
    bool FAutoDropDown = false;
    bool FEndEllipsis = false;
    rtl::String FLookupDisplayFields;
    bool FWordWrap = false;
  };
  // What a value can be chosen from or shown as: the pick and key lists, the images and
  // the lookup, and the recent texts.
  struct TValueListState {
    bool FCaseInsensitiveTextSearch = true;
    // Registered with the image list while there is one.
    rtl::Owned<gfx::TChangeLink> FImageChangeLink;
    gfx::TCustomImageList* FImageList = nullptr;
    rtl::Owned<rtl::TStringList> FKeyList;
    rtl::Owned<TDBLookupDataVd> FLookupParams;
    rtl::Owned<TMRUListVd> FMRUList;
    rtl::Integer FNotInKeyListIndex = -1;
    rtl::Owned<rtl::TStringList> FPickList;
    bool FShowImageAndText = false;
  };
  // The drop-down list and its settings, and the hooks around drop-down forms.
  struct TDropDownState {
    // Declared before the list box, which refers to it and so goes first.
    rtl::Owned<TColumnDropDownBoxVd> FDropDownBox;
    rtl::Owned<TCustomPopupDataGridBoxVd> FDataListBox;
    rtl::Cardinal FDropDownRows = 7;
    rtl::Owned<TSpecRowVd> FDropDownSpecRow;
    rtl::Integer FDropDownWidth = 0;
    TDBAxisGridShowDropDownFormEventVd FOnOpenDropDownForm;
    TDBAxisGridCloseDropDownFormEventVd FOnCloseDropDownForm;
  };
  // The main and extra edit buttons and the cell buttons.
  struct TButtonState {
    rtl::Owned<TAxisBarMainEditButtonVd> FEditButton;
    rtl::Owned<TAxisBarEditButtonsVd> FEditButtons;
    rtl::Owned<TCellButtonsVd> FCellButtons;
    rtl::Integer FInplaceEditorButtonHeight = 0;
  };
  // The user's menu, else the one the grid fills.
  struct TMenuState {
    ui::TPopupMenu* FPopupMenu = nullptr;
    rtl::Owned<ui::TPopupMenu> FSystemPopupMenu;
  };

  TAxisBarVdValues FAssignedValues;
  TOwnValueState FOwn;
  TValueListState FLists;
  TDropDownState FDropDown;
  TButtonState FButtons;
  TMenuState FMenus;
  rtl::String FDisplayFormat;
  rtl::Owned<TDynVarsVd> FDynProps;
  rtl::String FEditMask;
  rtl::String FFieldName;
  long double FIncrement = 1.0L;
  bool FStored = true;
  rtl::Integer FTag = 0;
  rtl::Owned<TAxisBarTitleVd> FTitle;
  bool FVisible = true;
  TNotInListEventVd FOnNotInList;
  TColCellUpdateDataEventVd FOnUpdateData;
  bool FCellDataIsLink = false;
  TAxisBarNotifyEventVd FOnCellDataLinkClick;
  rtl::Owned<TAxisColCellParamsVd> FCheckModifyColCellParamsVd;
  db::TField* FField = nullptr;
};

// The text a field shows under a display format: its own display text without a format,
// empty for Null; only numeric, BCD and date-time fields are formatted, others show nothing.
rtl::String FormatFieldTextVd(db::TField* Field, const rtl::String& Format);
// Whether Text is one of List's semicolon-separated items (trimmed, case-insensitive); an
// empty Text also matches a List that ends with a semicolon, and an empty List.
bool TextInValueListVd(const rtl::String& List, const rtl::String& Text);
// The cell parameters the bars share for their link queries, made on first use through a
// grid; the unit's shut-down frees them.
extern TAxisColCellParamsVd* SharedColCellParamsVd;

// The base of the data grid's column: width accessors its descendants give bodies to.
class TBaseColumnVd : public TAxisBarVd {
  RTL_CLASS(TBaseColumnVd, TAxisBarVd)
 public:
  explicit TBaseColumnVd(rtl::TCollection* Collection) : TAxisBarVd(Collection) {}
  virtual bool AutoFitColWidth() = 0;
  virtual rtl::Integer Width() = 0;
  virtual rtl::Integer MinWidth() = 0;
  virtual rtl::Integer MaxWidth() = 0;
  virtual void SetAutoFitColWidth(bool Value) = 0;
  virtual void SetMaxWidth(rtl::Integer Value) = 0;
  virtual void SetMinWidth(rtl::Integer Value) = 0;
  virtual void SetWidth(rtl::Integer Value) = 0;
};

}  // namespace vd
