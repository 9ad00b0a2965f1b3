/*
 * Builds a bar with its parts, takes it apart, copies it from another bar and answers what its
 * lookup grid and buttons ask. Construct creates the parts through the Create methods and ties
 * their change events to the bar, inside a grid layout bracket where one is due. The set of
 * assigned values tells the bar's own settings from defaults: Assign first restores the defaults
 * and then copies what the source has. The popup list box is made on first use.
 */
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_title.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"

namespace vd {

void TAxisBarVd::Construct() {
  // A bar may live in another collection or in none; grid is then null, and the layout steps are
  // skipped.
  auto* bars = dynamic_cast<TGridAxisBarsVd*>(Collection());
  TCustomDBAxisGridVd* grid = bars != nullptr ? bars->Grid() : nullptr;
  if (grid != nullptr) FCheckModifyColCellParamsVd.reset(grid->CreateColCellParams());
  // A bar added outside an update lays the grid out once it is complete. Inside the grid's
  // own update the layout waits for the update's end, as every other layout change does:
  // laying out all the bars for each one added would make adding n bars cost n squared.
  // For the same reason the layout after a bar made whole outside an update lays out that
  // bar alone, when the layout of the others stands.
  const bool inGridUpdate = grid != nullptr && bars->UpdateCount() == 0 && grid->UpdateLock() > 0;
  // There are three cases. A collection in its own update gets no layout from here; a grid in an
  // update is only told that its layout changed; otherwise this call opens and closes a layout
  // itself.
  const bool bracket = grid != nullptr && bars->UpdateCount() == 0 && !inGridUpdate;
  // Turns true on the last line only. If a step throws, the closing layout gets nullptr instead of
  // a half-made bar.
  bool made = false;
  if (bracket) grid->BeginLayout();
  // Runs on return and on an exception alike, so BeginLayout is matched by an EndLayout.
  rtl::ScopeExit endLayout([this, bars, grid, bracket, inGridUpdate, &made] {
    if (bracket) {
      bars->SetAppendedBar(made ? this : nullptr);
      // The appended bar is forgotten even if EndLayout throws, so a later layout does not take
      // this bar for a new one.
      rtl::ScopeExit forget([bars] { bars->SetAppendedBar(nullptr); });
      grid->EndLayout();
    }
    if (inGridUpdate) grid->LayoutChanged();
  });
  rtl::TCollectionItem::Construct();
  FDynProps.reset(rtl::Create<TDynVarsVd>(this));
  FDropDown.FDropDownRows = 7;
  FOwn.FFont.reset(rtl::Create<gfx::TFont>());
  // The default is copied before the handler is attached. The other way round, FontChanged would
  // mark the font as assigned and call the title, which does not exist yet.
  FOwn.FFont->Assign(DefaultFont());
  FOwn.FFont->SetOnChange(rtl::TNotifyEvent(this, &TAxisBarVd::FontChanged));
  FOwn.FImeMode = ui::imDontCare;
  FOwn.FImeName = ui::Screen() != nullptr ? ui::Screen()->DefaultIme() : ui::TImeName();
  FTitle.reset(CreateTitle());
  FVisible = true;
  FLists.FNotInKeyListIndex = -1;
  FIncrement = 1.0L;
  FStored = true;
  // The main button, the edit buttons and the cell buttons share one handler, so a change in one
  // of them reports the bar as changed.
  const rtl::TNotifyEvent buttonsChanged(this, &TAxisBarVd::EditButtonsChanged);
  FButtons.FEditButton.reset(CreateMainEditButton());
  FButtons.FEditButton->SetOnChanged(buttonsChanged);
  FButtons.FEditButtons.reset(CreateEditButtons());
  FButtons.FEditButtons->SetOnChanged(buttonsChanged);
  FButtons.FCellButtons.reset(CreateCellButtons());
  FButtons.FCellButtons->SetOnChanged(buttonsChanged);
  FDropDown.FDropDownSpecRow.reset(rtl::Create<TSpecRowVd>(this));
  FDropDown.FDropDownSpecRow->SetOnChanged(rtl::TNotifyEvent(this, &TAxisBarVd::DropDownSpecRowChanged));
  FDropDown.FDropDownBox.reset(rtl::Create<TColumnDropDownBoxVd>(this));
  FLists.FMRUList.reset(rtl::Create<TMRUListVd>(this));
  FLists.FMRUList->SetOnFillAutogenItems(TMRUListFillAutogenItemsEventVd(this, &TAxisBarVd::FillMRUListValues));
  FLists.FImageChangeLink.reset(rtl::Create<gfx::TChangeLink>());
  FLists.FImageChangeLink->SetOnChange(rtl::TNotifyEvent(this, &TAxisBarVd::ImageListChange));
  FLists.FShowImageAndText = false;
  FLists.FCaseInsensitiveTextSearch = true;
  FLists.FLookupParams.reset(CreateLookupParams());
  made = true;
}

TAxisBarVd::TAxisBarVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}

TAxisBarVd::~TAxisBarVd() = default;

// The members free the bar's parts; here is only what must come first.
void TAxisBarVd::Destroy() {
  // The grid lets go of the bar while every part of it still answers.
  SetCollection(nullptr);
  // The image list outlives the bar: it forgets the link before the link goes.
  if (FLists.FImageList != nullptr && FLists.FImageChangeLink != nullptr)
    FLists.FImageList->UnRegisterChanges(FLists.FImageChangeLink.get());
  // The list box is a window whose free notifications reach the editor and, through its
  // owner interface, the bar: it goes while the bar is whole.
  FDropDown.FDataListBox.reset();
  // Comes last, after the grid, the image list and the list box have let go of the bar.
  rtl::TCollectionItem::Destroy();
}

TAxisBarEditButtonVd* TAxisBarVd::CreateEditButtonObject() {
  // This button has neither a collection nor a control, and its AxisBar() is null.
  return rtl::Create<TAxisBarEditButtonVd>(static_cast<ui::TWinControl*>(nullptr));
}

TAxisBarEditButtonsVd* TAxisBarVd::CreateEditButtons() {
  // Passing the bar as the collection's owner is what lets each button find its bar when it is
  // constructed.
  return rtl::Create<TAxisBarEditButtonsVd>(this, TAxisBarVisibleEditButtonVd::StaticClass());
}

TCellButtonsVd* TAxisBarVd::CreateCellButtons() {
  return rtl::Create<TCellButtonsVd>(this, TCellButtonVd::StaticClass());
}

TAxisBarMainEditButtonVd* TAxisBarVd::CreateMainEditButton() { return rtl::Create<TAxisBarMainEditButtonVd>(this); }

TDBLookupDataVd* TAxisBarVd::CreateLookupParams() { return rtl::Create<TDBLookupDataVd>(this); }

TAxisBarTitleVd* TAxisBarVd::CreateTitle() { return rtl::Create<TAxisBarTitleVd>(this); }

rtl::HRESULT TAxisBarVd::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  // The bar has more than one interface base, so the plain interface is always answered through
  // the same one, and the pointer stays equal from call to call. No reference is counted here.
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

// False reports a change of this bar alone, not of the whole collection.
void TAxisBarVd::EditButtonsChanged(rtl::TObject*) { Changed(false); }

void TAxisBarVd::LookupParamsChanged() {
  if (Grid() != nullptr) Grid()->AxisBarLookupDataChanged(this);
}

void TAxisBarVd::DataRecordChanged(db::TField*) {}

void TAxisBarVd::SetTextArea(gfx::TRect&) {
  // A bar class that lets its text area be set must override this; the base raises an exception
  // instead of ignoring the call.
  throw rtl::Exception(u" TAxisBarVd.SetTextArea must be realized in the inherited class.");
}

void TAxisBarVd::ImageListChange(rtl::TObject* Sender) {
  // A notice from a list other than the bar's current one causes no repaint.
  if (Sender == FLists.FImageList) InvalidateGrid();
}

void TAxisBarVd::InvalidateGrid() {
  if (Grid() != nullptr) Grid()->Invalidate();
}

bool TAxisBarVd::GridLinkActive() const { return Grid() != nullptr && Grid()->DataLink()->Active(); }

void TAxisBarVd::CopyDefaultFont(gfx::TFont* Default) {
  const rtl::TNotifyEvent handler = FOwn.FFont->OnChange();
  // With the handler attached, copying a default would run FontChanged and turn it into the bar's
  // own font. The handler comes back even if Assign throws.
  FOwn.FFont->SetOnChange(rtl::TNotifyEvent());
  rtl::ScopeExit reattach([this, &handler] { FOwn.FFont->SetOnChange(handler); });
  FOwn.FFont->Assign(Default);
}

void TAxisBarVd::RefreshDefaultFont() {
  // A font the bar was given itself is left alone when the default changes.
  if (!FAssignedValues.Contains(cvFont)) CopyDefaultFont(DefaultFont());
}

void TAxisBarVd::FontChanged(rtl::TObject*) {
  // Any change of the font after construction makes it the bar's own. The title is refreshed too,
  // as its default font may depend on the bar's.
  FAssignedValues.Include(cvFont);
  FTitle->RefreshDefaultFont();
  Changed(false);
}

void TAxisBarVd::RestoreDefaults() {
  // Read before the set is emptied: it decides below whether the whole collection is reported as
  // changed or this bar alone.
  const bool fontAssigned = FAssignedValues.Contains(cvFont);
  FTitle->RestoreDefaults();
  // Must come before RefreshDefaultFont, which does nothing while cvFont is in the set.
  FAssignedValues = {};
  RefreshDefaultFont();
  FLists.FPickList.reset();
  SetButtonStyle(cbsAuto);
  Changed(fontAssigned);
  FLists.FKeyList.reset();
}

void TAxisBarVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TAxisBarVd*>(Source);
  // A source that is not a bar goes to the inherited Assign, and nothing here is reset.
  if (src == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  rtl::TCollection* bars = Collection();
  // The many setters below each may report a change; the update gathers them into one, and the
  // guard ends it even if a setter throws.
  if (bars != nullptr) bars->BeginUpdate();
  rtl::ScopeExit endUpdate([bars] {
    if (bars != nullptr) bars->EndUpdate();
  });
  // Resetting first removes what this bar had and the source has not. A bar with its own colour,
  // assigned from one without, ends with the default colour.
  RestoreDefaults();
  SetFieldName(src->FieldName());
  const TAxisBarVdValues assigned = src->AssignedValues();
  // Only values assigned in the source are copied. Copying the others would turn the source's
  // current defaults into this bar's own settings.
  if (assigned.Contains(cvColor)) SetColor(src->Color());
  if (assigned.Contains(cvFont)) SetFont(src->Font());
  if (assigned.Contains(cvImeMode)) SetImeMode(src->ImeMode());
  if (assigned.Contains(cvImeName)) SetImeName(src->ImeName());
  if (assigned.Contains(cvAlignment)) SetAlignment(src->Alignment());
  if (assigned.Contains(cvReadOnly)) SetReadOnly(src->ReadOnly());
  // This setting keeps its own stored mark outside the assigned set, hence the different test.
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
  FButtons.FEditButtons->Assign(src->EditButtons());
  FDropDown.FDropDownBox->Assign(src->DropDownBox());
  FLists.FMRUList->Assign(src->MRUList());
  SetDisplayFormat(src->DisplayFormat());
  SetEditMask(src->EditMask());
  SetShowImageAndText(src->ShowImageAndText());
  SetLayout(src->Layout());
  // The test asks this bar's own lookup, not the source's: while it is set up in the data field,
  // it is not overwritten.
  if (!FLists.FLookupParams->LookupInDataField()) FLists.FLookupParams->Assign(src->LookupParams());
}

// --- What the popup lookup grid and the edit buttons ask of their bar.

void TAxisBarVd::LookupGridFreeNotification(rtl::TComponent* Component) {
  // The grid, being a component, receives the notice when Component is freed; a bar without a grid
  // registers nothing.
  if (Component != nullptr && Grid() != nullptr) Component->FreeNotification(Grid());
}

TCustomPopupDataGridBoxVd* TAxisBarVd::GetLookupGrid() { return DataListBox(); }

TDBLookupGridVdOptions TAxisBarVd::GetLookupGridOptions() {
  // Even reading the options creates the list box if it does not exist yet. If none can be made,
  // the options are empty.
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
  // Made once and kept until Destroy. If the factory returns nullptr, the caller gets nullptr and
  // the next call tries again.
  if (FDropDown.FDataListBox == nullptr) {
    FDropDown.FDataListBox.reset(CreatePopupDataGridBoxVd(nullptr));
    if (FDropDown.FDataListBox != nullptr) {
      FDropDown.FDataListBox->SetName(u"DropDownBox");
      // The box's owner is the drop-down box object, not the bar itself, so FDropDownBox must
      // exist before the first call.
      FDropDown.FDataListBox->SetAxisBarOwner(FDropDown.FDropDownBox.get());
    }
  }
  return FDropDown.FDataListBox.get();
}

}  // namespace vd
