#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"

namespace vd {

void TAxisBarVd::Construct() {
  auto* bars = dynamic_cast<TGridAxisBarsVd*>(Collection());
  TCustomDBAxisGridVd* grid = bars != nullptr ? bars->Grid() : nullptr;
  if (grid != nullptr) FCheckModifyColCellParamsVd = grid->CreateColCellParams();
  // A bar added outside an update lays the grid out once it is complete.
  const bool bracket = grid != nullptr && bars->UpdateCount() == 0;
  if (bracket) grid->BeginLayout();
  rtl::ScopeExit endLayout([grid, bracket] {
    if (bracket) grid->EndLayout();
  });
  rtl::TCollectionItem::Construct();
  FDynProps = rtl::Create<TDynVarsVd>(this);
  FDropDownRows = 7;
  FFont = rtl::Create<gfx::TFont>();
  FFont->Assign(DefaultFont());
  FFont->SetOnChange(rtl::TNotifyEvent(this, &TAxisBarVd::FontChanged));
  FImeMode = ui::imDontCare;
  FImeName = ui::Screen() != nullptr ? ui::Screen()->DefaultIme() : ui::TImeName();
  FTitle = CreateTitle();
  FVisible = true;
  FNotInKeyListIndex = -1;
  FIncrement = 1.0L;
  FStored = true;
  const rtl::TNotifyEvent buttonsChanged(this, &TAxisBarVd::EditButtonsChanged);
  FEditButton = CreateMainEditButton();
  FEditButton->SetOnChanged(buttonsChanged);
  FEditButtons = CreateEditButtons();
  FEditButtons->SetOnChanged(buttonsChanged);
  FCellButtons = CreateCellButtons();
  FCellButtons->SetOnChanged(buttonsChanged);
  FDropDownSpecRow = rtl::Create<TSpecRowVd>(this);
  FDropDownSpecRow->SetOnChanged(rtl::TNotifyEvent(this, &TAxisBarVd::DropDownSpecRowChanged));
  FDropDownBox = rtl::Create<TColumnDropDownBoxVd>(this);
  FMRUList = rtl::Create<TMRUListVd>(this);
  FMRUList->SetOnFillAutogenItems(TMRUListFillAutogenItemsEventVd(this, &TAxisBarVd::FillMRUListValues));
  FImageChangeLink = rtl::Create<gfx::TChangeLink>();
  FImageChangeLink->SetOnChange(rtl::TNotifyEvent(this, &TAxisBarVd::ImageListChange));
  FShowImageAndText = false;
  FCaseInsensitiveTextSearch = true;
  FLookupParams = CreateLookupParams();
}

void TAxisBarVd::Destroy() {
  SetCollection(nullptr);
  rtl::FreeAndNil(FCheckModifyColCellParamsVd);
  rtl::FreeAndNil(FDynProps);
  rtl::FreeAndNil(FDropDownSpecRow);
  rtl::FreeAndNil(FTitle);
  rtl::FreeAndNil(FFont);
  rtl::FreeAndNil(FPickList);
  rtl::FreeAndNil(FKeyList);
  rtl::FreeAndNil(FEditButton);
  rtl::FreeAndNil(FEditButtons);
  rtl::FreeAndNil(FCellButtons);
  rtl::FreeAndNil(FDataListBox);
  rtl::FreeAndNil(FDropDownBox);
  rtl::FreeAndNil(FMRUList);
  if (FImageList != nullptr && FImageChangeLink != nullptr) FImageList->UnRegisterChanges(FImageChangeLink);
  rtl::FreeAndNil(FImageChangeLink);
  rtl::FreeAndNil(FLookupParams);
  rtl::FreeAndNil(FSystemPopupMenu);
  rtl::TCollectionItem::Destroy();
}

TAxisBarEditButtonVd* TAxisBarVd::CreateEditButtonObject() {
  return rtl::Create<TAxisBarEditButtonVd>(static_cast<ui::TWinControl*>(nullptr));
}

TAxisBarEditButtonsVd* TAxisBarVd::CreateEditButtons() {
  return rtl::Create<TAxisBarEditButtonsVd>(this, TAxisBarVisibleEditButtonVd::StaticClass());
}

TCellButtonsVd* TAxisBarVd::CreateCellButtons() {
  return rtl::Create<TCellButtonsVd>(this, TCellButtonVd::StaticClass());
}

TAxisBarMainEditButtonVd* TAxisBarVd::CreateMainEditButton() { return rtl::Create<TAxisBarMainEditButtonVd>(this); }

TDBLookupDataVd* TAxisBarVd::CreateLookupParams() { return rtl::Create<TDBLookupDataVd>(this); }

TAxisBarTitleVd* TAxisBarVd::CreateTitle() { return rtl::Create<TAxisBarTitleVd>(this); }

rtl::HRESULT TAxisBarVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == rtl::IID_IInterface) {
    *Obj = static_cast<ILookupGridOwner*>(this);
    return rtl::S_OK;
  }
  if (IID == IID_IEditButtonsOwnerVd) {
    *Obj = static_cast<IEditButtonsOwnerVd*>(this);
    return rtl::S_OK;
  }
  *Obj = nullptr;
  return rtl::E_NOINTERFACE;
}

void TAxisBarVd::Changed(bool AllItems) { rtl::TCollectionItem::Changed(AllItems); }

void TAxisBarVd::EditButtonsChanged(rtl::TObject*) { Changed(false); }

void TAxisBarVd::LookupParamsChanged() {
  if (Grid() != nullptr) Grid()->AxisBarLookupDataChanged(this);
}

void TAxisBarVd::DataRecordChanged(db::TField*) {}

void TAxisBarVd::SetTextArea(gfx::TRect&) {
  throw rtl::Exception(u" TAxisBarVd.SetTextArea must be realized in the inherited class.");
}

void TAxisBarVd::ImageListChange(rtl::TObject* Sender) {
  if (Sender == FImageList) InvalidateGrid();
}

void TAxisBarVd::InvalidateGrid() {
  if (Grid() != nullptr) Grid()->Invalidate();
}

bool TAxisBarVd::GridLinkActive() const { return Grid() != nullptr && Grid()->DataLink()->Active(); }

void TAxisBarVd::CopyDefaultFont(gfx::TFont* Default) {
  const rtl::TNotifyEvent handler = FFont->OnChange();
  FFont->SetOnChange(rtl::TNotifyEvent());
  rtl::ScopeExit reattach([this, &handler] { FFont->SetOnChange(handler); });
  FFont->Assign(Default);
}

void TAxisBarVd::RefreshDefaultFont() {
  if (!FAssignedValues.Contains(cvFont)) CopyDefaultFont(DefaultFont());
}

void TAxisBarVd::FontChanged(rtl::TObject*) {
  FAssignedValues.Include(cvFont);
  FTitle->RefreshDefaultFont();
  Changed(false);
}

void TAxisBarVd::RestoreDefaults() {
  const bool fontAssigned = FAssignedValues.Contains(cvFont);
  FTitle->RestoreDefaults();
  FAssignedValues = {};
  RefreshDefaultFont();
  rtl::FreeAndNil(FPickList);
  SetButtonStyle(cbsAuto);
  Changed(fontAssigned);
  rtl::FreeAndNil(FKeyList);
}

void TAxisBarVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TAxisBarVd*>(Source);
  if (src == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  rtl::TCollection* bars = Collection();
  if (bars != nullptr) bars->BeginUpdate();
  rtl::ScopeExit endUpdate([bars] {
    if (bars != nullptr) bars->EndUpdate();
  });
  RestoreDefaults();
  SetFieldName(src->FieldName());
  const TAxisBarVdValues assigned = src->AssignedValues();
  if (assigned.Contains(cvColor)) SetColor(src->Color());
  if (assigned.Contains(cvFont)) SetFont(src->Font());
  if (assigned.Contains(cvImeMode)) SetImeMode(src->ImeMode());
  if (assigned.Contains(cvImeName)) SetImeName(src->ImeName());
  if (assigned.Contains(cvAlignment)) SetAlignment(src->Alignment());
  if (assigned.Contains(cvReadOnly)) SetReadOnly(src->ReadOnly());
  if (src->LimitTextToListValuesStored()) SetLimitTextToListValues(src->LimitTextToListValues());
  if (assigned.Contains(cvLookupDisplayFields)) SetLookupDisplayFields(src->LookupDisplayFields());
  if (assigned.Contains(cvCheckboxes)) SetCheckboxes(src->Checkboxes());
  SetCaseInsensitiveTextSearch(src->CaseInsensitiveTextSearch());
  FTitle->Assign(src->Title());
  SetDropDownRows(src->DropDownRows());
  SetButtonStyle(src->ButtonStyle());
  SetPickList(src->PickList());
  SetPopupMenu(src->PopupMenu());
  SetEndEllipsis(src->EndEllipsis());
  SetDropDownWidth(src->DropDownWidth());
  SetAutoDropDown(src->AutoDropDown());
  SetAlwaysShowEditButton(src->AlwaysShowEditButton());
  SetWordWrap(src->WordWrap());
  SetKeyList(src->KeyList());
  SetIncrement(src->Increment());
  SetToolTips(src->ToolTips());
  SetTag(src->Tag());
  SetVisible(src->Visible());
  SetImageList(src->ImageList());
  SetNotInKeyListIndex(src->NotInKeyListIndex());
  SetDblClickNextVal(src->DblClickNextVal());
  SetDropDownSizing(src->DropDownSizing());
  SetDropDownShowTitles(src->DropDownShowTitles());
  SetOnNotInList(src->OnNotInList());
  SetOnUpdateData(src->OnUpdateData());
  SetOnEditButtonClick(src->OnEditButtonClick());
  SetOnEditButtonDown(src->OnEditButtonDown());
  FEditButtons->Assign(src->EditButtons());
  FDropDownBox->Assign(src->DropDownBox());
  FMRUList->Assign(src->MRUList());
  SetDisplayFormat(src->DisplayFormat());
  SetEditMask(src->EditMask());
  SetShowImageAndText(src->ShowImageAndText());
  SetLayout(src->Layout());
  if (!FLookupParams->LookupInDataField()) FLookupParams->Assign(src->LookupParams());
}

// --- What the popup lookup grid and the edit buttons ask of their bar.

void TAxisBarVd::LookupGridFreeNotification(rtl::TComponent* Component) {
  if (Component != nullptr && Grid() != nullptr) Component->FreeNotification(Grid());
}

TCustomPopupDataGridBoxVd* TAxisBarVd::GetLookupGrid() { return DataListBox(); }

TDBLookupGridVdOptions TAxisBarVd::GetLookupGridOptions() {
  TCustomPopupDataGridBoxVd* box = DataListBox();
  return box != nullptr ? box->Options() : TDBLookupGridVdOptions{};
}

void TAxisBarVd::SetLookupGridOptions(TDBLookupGridVdOptions Value) {
  if (TCustomPopupDataGridBoxVd* box = DataListBox()) box->SetOptions(Value);
}

TEditButtonDrawBackTimeVd TAxisBarVd::GetDefaultDrawBackTime() {
  return Grid() != nullptr ? Grid()->AxisBarDefValues()->EditButtonDrawBackTime() : edbtAlwaysVd;
}

TCustomPopupDataGridBoxVd* TAxisBarVd::DataListBox() {
  if (FDataListBox == nullptr) {
    FDataListBox = CreatePopupDataGridBoxVd(nullptr);
    if (FDataListBox != nullptr) {
      FDataListBox->SetName(u"DropDownBox");
      FDataListBox->SetAxisBarOwner(FDropDownBox);
    }
  }
  return FDataListBox;
}

}  // namespace vd
