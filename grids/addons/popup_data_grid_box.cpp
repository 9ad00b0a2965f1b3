#include "grids/addons/popup_data_grid_box.h"

#include <algorithm>
#include <utility>

#include "components/grid/lists/popup_list_box.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_settings.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/win/backend.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace vd {

namespace {

// The colour under the typed text's matches in the list column.
constexpr gfx::TColor kTypedTextHighlight = gfx::RGB(255, 255, 150);

bool AnyMouseButton(ui::TShiftState Shift) {
  return Shift.Contains(ui::ssLeft) || Shift.Contains(ui::ssRight) || Shift.Contains(ui::ssMiddle);
}

}  // namespace

// --- The inner grid.

void TPopupInnerDataGridVd::Construct() {
  TDBLookupGridVd::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csNoDesignVisible);
  style.Include(ui::csReplicatable);
  SetControlStyle(style);
  FPopup = true;
  SetShowHint(true);
  SetSizeGripAlwaysShow(true);
  Constraints()->SetMinWidth(gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
  Constraints()->SetMinHeight(gfx::GetSystemMetrics(gfx::SM_CYVSCROLL));
}

// Never narrower than two scroll-bar buttons nor lower than one data row, with the special
// row when it shows: the user's grip can make the box no smaller.
bool TPopupInnerDataGridVd::CanResize(int& NewWidth, int& NewHeight) {
  TDBLookupGridVd::CanResize(NewWidth, NewHeight);
  NewWidth = std::max(NewWidth, 2 * gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
  rtl::Integer lowest = GetBorderHeight() + GetDataRowHeight();
  if (SpecRow() != nullptr && SpecRow()->Visible()) lowest += GetSpecRowHeight();
  NewHeight = std::max(NewHeight, lowest);
  return true;
}

// Only the user's keys and mouse are reported: the owner's own writes of the key are not.
void TPopupInnerDataGridVd::KeyValueChanged() {
  TDBLookupGridVd::KeyValueChanged();
  if (FUserKeyValueChanged) CallHandler(FOnUserKeyValueChange, this);
}

void TPopupInnerDataGridVd::SetColResizedControlWidth(rtl::Integer NewControlWidth) {
  if (auto* box = dynamic_cast<TPopupDataGridBoxVd*>(Owner()))
    box->SetColResizedControlWidth(NewControlWidth);
  else
    TDBLookupGridVd::SetColResizedControlWidth(NewControlWidth);
}

void TPopupInnerDataGridVd::ResetHighlightSubstr(const rtl::String& Text) {
  TGridHighlightTextParamsVd* params = HighlightTextParams();
  RemoveHighlightTextParams(params);
  params->ColumnsList()->Clear();
  if (Text.empty()) return;
  params->CaseInsensitivity = true;
  params->Text = Text;
  params->Color = kTypedTextHighlight;
  if (db::TField* field = CurListField()) {
    TDBGridColumnsVd* columns = Columns();
    for (rtl::Integer i = 0; i < columns->Count(); ++i)
      if (TColumnVd* column = columns->Columns(i); column->Field() == field) {
        params->ColumnsList()->Add(column);
        break;
      }
  }
  AddHighlightTextParams(params);
}

void TPopupInnerDataGridVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  rtl::TemporaryChange user(FUserKeyValueChanged, true);
  TDBLookupGridVd::KeyDown(Key, Shift);
}

void TPopupInnerDataGridVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // Asked before the press: the press opens or closes the node, and the sign may move.
  const bool onExpandSign = CellTreeElementMouseDown(X, Y, true);
  FKeySelection = true;
  {
    rtl::TemporaryChange user(FUserKeyValueChanged, true);
    TDBLookupGridVd::MouseDown(Button, Shift, X, Y);
  }
  if (onExpandSign) FKeySelection = false;
}

// The selection follows the pointer while no button is held.
void TPopupInnerDataGridVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  rtl::TemporaryChange user(FUserKeyValueChanged, true);
  TDBLookupGridVd::MouseMove(Shift, X, Y);
  if (!AnyMouseButton(Shift) && !ReadOnly() && ListActive()) SelectItemAt(X, Y);
}

void TPopupInnerDataGridVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  const TGridStateVd state = GridState();
  TDBLookupGridVd::MouseUp(Button, Shift, X, Y);
  // A press ends the choice at most once: a release whose press the box did not see (it
  // came before the box was shown again) must neither close nor accept.
  const bool selecting = std::exchange(FKeySelection, false);
  if (state != gsNormalVd || !selecting) return;
  if (!gfx::PtInRect(gfx::TRect{0, 0, Width(), Height()}, gfx::TPoint{X, Y}))
    MouseCloseUp(false);
  else if (ReleaseChooses(X, Y))
    MouseCloseUp(true);
}

bool TPopupInnerDataGridVd::ReleaseChooses(int X, int Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < IndicatorOffset() || cell.Y < 0) return false;
  if (SpecRow()->Visible() && cell.Y == TopDataOffset() - 1) return true;
  const rtl::Integer dataRow = cell.Y - TopDataOffset();
  return dataRow >= 0 && cell.Y < TCustomGridVd::RowCount() - FooterRowCount() && ListLink()->Active() &&
         dataRow < ListLink()->RecordCount();
}

void TPopupInnerDataGridVd::MouseCloseUp(bool Accept) { CallHandler(FOnMouseCloseUp, this, Accept); }

void TPopupInnerDataGridVd::MoveSizeGrip(TSizeGripChangePosition Side) {
  SetSizeGripPostion(SizeGripPositionOnSide(SizeGripPostion(), Side));
}

// Every size change counts as the grip's: the owner puts the flag back around its own.
void TPopupInnerDataGridVd::WMSize(ui::TMessage& Message) {
  TDBLookupGridVd::WMSize(Message);
  FSizeGripResized = true;
  Invalidate();
}

// A raised frame round the whole window, over the border the grid drew, as the classic
// popups have it; under a styled look the frame goes with Ctl3D off instead.
void TPopupInnerDataGridVd::WndProc(ui::TMessage& Message) {
  TDBLookupGridVd::WndProc(Message);
  if (Message.Msg == win::WM_NCPAINT) DrawRaisedFrame();
  if (FListSourceReleasePending) ReleaseListSource();
}

void TPopupInnerDataGridVd::ReleaseListSource() {
  FListSourceReleasePending = DataSteps().InStep();
  if (!FListSourceReleasePending) SetListSource(nullptr);
}

void TPopupInnerDataGridVd::DrawRaisedFrame() {
  if (Ctl3D() != !gfx::TStyleManager::IsCustomStyleActive() || !HandleAllocated()) return;
  gfx::HDC dc = win::GetWindowDC(Handle());
  if (dc == nullptr) return;
  rtl::ScopeExit release([&] { win::ReleaseDC(Handle(), dc); });
  gfx::TRect r{0, 0, Width(), Height()};
  gfx::DrawEdge(dc, r, gfx::BDR_RAISEDOUTER, gfx::BF_RECT);
}

// The frame the grid draws follows Ctl3D; only a new window takes it.
void TPopupInnerDataGridVd::CMCtl3DChanged(ui::TMessage& Message) {
  TDBLookupGridVd::Dispatch(Message);
  RecreateWnd();
}

void TPopupInnerDataGridVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_CTL3DCHANGED: return CMCtl3DChanged(Message);
    // A side the placement never sends leaves the grip, rather than being read as one.
    case kDropDownSideMessage:
      if (Message.WParam <= sgcpToBottom) MoveSizeGrip(static_cast<TSizeGripChangePosition>(Message.WParam));
      return;
    default: return TDBLookupGridVd::Dispatch(Message);
  }
}

// --- The box.

void TPopupDataGridBoxVd::Construct() {
  TCustomPopupDataGridBoxVd::Construct();
  FInnerDataGrid = rtl::Create<TPopupInnerDataGridVd>(this);
  FInnerDataGrid->SetParent(this);
  FInnerDataGrid->SetAlign(ui::alClient);
  FInnerDataGrid->SetParentColor(true);
  SetMasterActionsControl(FInnerDataGrid);
}

void TPopupDataGridBoxVd::StartInitSize() {
  FInnerDataGrid->SetAlign(ui::alNone);
  FInnerDataGrid->SetTop(0);
  FInnerDataGrid->SetLeft(0);
}

void TPopupDataGridBoxVd::StopInitSize() {
  SetHeight(FInnerDataGrid->Height());
  FInnerDataGrid->SetAlign(ui::alClient);
}

void TPopupDataGridBoxVd::CreateWnd() {
  TCustomPopupDataGridBoxVd::CreateWnd();
  if (FInnerDataGrid != nullptr) FInnerDataGrid->HandleNeeded();
}

// The grid goes first when the box is freed: what reaches the box after must not find it.
void TPopupDataGridBoxVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TCustomPopupDataGridBoxVd::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FInnerDataGrid) FInnerDataGrid = nullptr;
}

void TPopupDataGridBoxVd::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FInnerDataGrid != nullptr) AHeight = FInnerDataGrid->AdjustHeight(AHeight);
  TCustomPopupDataGridBoxVd::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The inner grid's vertical bar panel and indents lie inside its client area and take their
// room from the columns: the box grows by them too, in either reading direction, so that the
// columns get all of the new width. Right to left the box grows to the left: its right edge
// stays under the cell.
void TPopupDataGridBoxVd::SetColResizedControlWidth(rtl::Integer NewControlWidth) {
  if (FInnerDataGrid != nullptr) {
    TGridAxisDataVd* axis = FInnerDataGrid->HorzAxis();
    NewControlWidth += FInnerDataGrid->ClientWidth() + axis->GridClientStart() - axis->GridClientStop();
  }
  if (UseRightToLeftAlignment())
    SetBounds(Left() + Width() - NewControlWidth, Top(), NewControlWidth, Height());
  else
    SetWidth(NewControlWidth);
}

bool TPopupDataGridBoxVd::InrenalListDataChanging() { return FInnerDataGrid->InrenalListDataChanging(); }
bool TPopupDataGridBoxVd::LocateKey() { return FInnerDataGrid->LocateKey(); }

rtl::Integer TPopupDataGridBoxVd::RowCount() { return FInnerDataGrid->RowCount(); }

void TPopupDataGridBoxVd::SetRowCount(rtl::Integer Value) {
  SetHeight(FInnerDataGrid->CalcAutoHeightForRowCount(std::clamp<rtl::Integer>(Value, 1, 100)));
}

rtl::Integer TPopupDataGridBoxVd::CalcAutoHeightForRowCount(rtl::Integer RowCount) {
  return FInnerDataGrid->CalcAutoHeightForRowCount(RowCount);
}

rtl::Integer TPopupDataGridBoxVd::GetColumnsWidthToFit() { return FInnerDataGrid->GetColumnsWidthToFit(); }
rtl::String TPopupDataGridBoxVd::KeyField() { return FInnerDataGrid->KeyField(); }
void TPopupDataGridBoxVd::SetKeyField(const rtl::String& Value) { FInnerDataGrid->SetKeyField(Value); }
rtl::String TPopupDataGridBoxVd::ListField() { return FInnerDataGrid->ListField(); }
void TPopupDataGridBoxVd::SetListField(const rtl::String& Value) { FInnerDataGrid->SetListField(Value); }
rtl::Integer TPopupDataGridBoxVd::ListFieldIndex() { return FInnerDataGrid->ListFieldIndex(); }
void TPopupDataGridBoxVd::SetListFieldIndex(rtl::Integer Value) { FInnerDataGrid->SetListFieldIndex(Value); }
TFieldListVd* TPopupDataGridBoxVd::ListFields() const { return FInnerDataGrid->ListFields(); }
TAxisGridDataLinkVd* TPopupDataGridBoxVd::ListLink() const { return FInnerDataGrid->ListLink(); }
db::TDataSource* TPopupDataGridBoxVd::ListSource() { return FInnerDataGrid->ListSource(); }
void TPopupDataGridBoxVd::SetListSource(db::TDataSource* Value) {
  if (Value == nullptr) return FInnerDataGrid->ReleaseListSource();
  FInnerDataGrid->KeepListSource();
  FInnerDataGrid->SetListSource(Value);
}
rtl::Variant TPopupDataGridBoxVd::KeyValue() { return FInnerDataGrid->KeyValue(); }
void TPopupDataGridBoxVd::SetKeyValue(const rtl::Variant& Value) { FInnerDataGrid->SetKeyValue(Value); }
rtl::String TPopupDataGridBoxVd::SelectedItem() { return FInnerDataGrid->SelectedItem(); }
TSpecRowVd* TPopupDataGridBoxVd::SpecRow() { return FInnerDataGrid->SpecRow(); }
void TPopupDataGridBoxVd::SetSpecRow(TSpecRowVd* Value) { FInnerDataGrid->SetSpecRow(Value); }
bool TPopupDataGridBoxVd::ShowTitles() { return FInnerDataGrid->ShowTitles(); }
void TPopupDataGridBoxVd::SetShowTitles(bool Value) { FInnerDataGrid->SetShowTitles(Value); }
bool TPopupDataGridBoxVd::UseMultiTitle() { return FInnerDataGrid->UseMultiTitle(); }
void TPopupDataGridBoxVd::SetUseMultiTitle(bool Value) { FInnerDataGrid->SetUseMultiTitle(Value); }
bool TPopupDataGridBoxVd::AutoFitColWidths() { return FInnerDataGrid->AutoFitColWidths(); }
void TPopupDataGridBoxVd::SetAutoFitColWidths(bool Value) { FInnerDataGrid->SetAutoFitColWidths(Value); }
bool TPopupDataGridBoxVd::DrawMemoText() { return FInnerDataGrid->DrawMemoText(); }
void TPopupDataGridBoxVd::SetDrawMemoText(bool Value) { FInnerDataGrid->SetDrawMemoText(Value); }
bool TPopupDataGridBoxVd::SizeGripAlwaysShow() { return FInnerDataGrid->SizeGripAlwaysShow(); }
void TPopupDataGridBoxVd::SetSizeGripAlwaysShow(bool Value) { FInnerDataGrid->SetSizeGripAlwaysShow(Value); }
bool TPopupDataGridBoxVd::SizeGripResized() { return FInnerDataGrid->SizeGripResized(); }
void TPopupDataGridBoxVd::SetSizeGripResized(bool Value) { FInnerDataGrid->SetSizeGripResized(Value); }

void TPopupDataGridBoxVd::SetTitleSortMarkerStyle(TSortMarkerStyleVd Value) {
  FInnerDataGrid->TitleParams()->SetSortMarkerStyle(Value);
}

TDBGridTitleParamsVd* TPopupDataGridBoxVd::TitleParams() const { return FInnerDataGrid->TitleParams(); }
TDBLookupGridVdOptions TPopupDataGridBoxVd::Options() { return FInnerDataGrid->Options(); }
void TPopupDataGridBoxVd::SetOptions(TDBLookupGridVdOptions Value) { FInnerDataGrid->SetOptions(Value); }
bool TPopupDataGridBoxVd::ReadOnly() const { return FInnerDataGrid->ReadOnly(); }
void TPopupDataGridBoxVd::SetReadOnly(bool Value) { FInnerDataGrid->SetReadOnly(Value); }
rtl::String TPopupDataGridBoxVd::SearchText() const { return FInnerDataGrid->SearchText(); }
void TPopupDataGridBoxVd::SetSearchText(const rtl::String& Value) { FInnerDataGrid->SetSearchText(Value); }
void TPopupDataGridBoxVd::ResetHighlightSubstr(const rtl::String& Text) { FInnerDataGrid->ResetHighlightSubstr(Text); }
gfx::TRect TPopupDataGridBoxVd::DataRect() { return FInnerDataGrid->DataRect(); }
rtl::TPersistent* TPopupDataGridBoxVd::AxisBarOwner() const { return FInnerDataGrid->AxisBarOwner(); }
void TPopupDataGridBoxVd::SetAxisBarOwner(rtl::TPersistent* Value) { FInnerDataGrid->SetAxisBarOwner(Value); }
TGridAxisBarsVd* TPopupDataGridBoxVd::LookupGridAxisBars() { return FInnerDataGrid->AxisBars(); }
TAxisBarDefValuesVd* TPopupDataGridBoxVd::LookupGridAxisBarDefValues() { return FInnerDataGrid->AxisBarDefValues(); }

const rtl::TNotifyEvent& TPopupDataGridBoxVd::OnUserKeyValueChange() const {
  return FInnerDataGrid->OnUserKeyValueChange();
}

void TPopupDataGridBoxVd::SetOnUserKeyValueChange(rtl::TNotifyEvent Value) {
  FInnerDataGrid->SetOnUserKeyValueChange(std::move(Value));
}

// --- The grid's events.

void TPopupDataGridBoxVd::SetOnCheckButton(TDropDownBoxCheckButtonEventVd Value) {
  const bool any = static_cast<bool>(Value);
  TCustomPopupDataGridBoxVd::SetOnCheckButton(std::move(Value));
  if (!any) return FInnerDataGrid->SetOnCheckButton(nullptr);
  FInnerDataGrid->SetOnCheckButton([this](rtl::TObject* Sender, rtl::Integer ACol, TColumnVd* Column, bool& Enabled) {
    FInnerDataGrid->CallHandler(TCustomPopupDataGridBoxVd::OnCheckButton(), Sender, ACol, Column, Enabled);
  });
}

void TPopupDataGridBoxVd::SetOnDrawColumnCell(TDropDownBoxDrawColumnCellEventVd Value) {
  const bool any = static_cast<bool>(Value);
  TCustomPopupDataGridBoxVd::SetOnDrawColumnCell(std::move(Value));
  if (!any) return FInnerDataGrid->SetOnDrawColumnCell(nullptr);
  FInnerDataGrid->SetOnDrawColumnCell([this](rtl::TObject* Sender, const gfx::TRect& Rect, rtl::Integer DataCol,
                                             TColumnVd* Column, TGridDrawState State) {
    FInnerDataGrid->CallHandler(TCustomPopupDataGridBoxVd::OnDrawColumnCell(), Sender, Rect, DataCol, Column, State);
  });
}

void TPopupDataGridBoxVd::SetOnGetCellParams(TDropDownBoxGetCellParamsEventVd Value) {
  const bool any = static_cast<bool>(Value);
  TCustomPopupDataGridBoxVd::SetOnGetCellParams(std::move(Value));
  if (!any) return FInnerDataGrid->SetOnGetCellParams(nullptr);
  FInnerDataGrid->SetOnGetCellParams([this](rtl::TObject* Sender, TColumnVd* Column, gfx::TFont* AFont,
                                            gfx::TColor& Background, TGridDrawState State) {
    FInnerDataGrid->CallHandler(TCustomPopupDataGridBoxVd::OnGetCellParams(), Sender, Column, AFont, Background, State);
  });
}

rtl::TNotifyEvent TPopupDataGridBoxVd::OnSortMarkingChanged() { return FInnerDataGrid->OnSortMarkingChanged(); }

void TPopupDataGridBoxVd::SetOnSortMarkingChanged(rtl::TNotifyEvent Value) {
  FInnerDataGrid->SetOnSortMarkingChanged(std::move(Value));
}

void TPopupDataGridBoxVd::SetOnTitleBtnClick(TDropDownBoxTitleBtnClickEventVd Value) {
  const bool any = static_cast<bool>(Value);
  TCustomPopupDataGridBoxVd::SetOnTitleBtnClick(std::move(Value));
  if (!any) return FInnerDataGrid->SetOnTitleBtnClick(nullptr);
  FInnerDataGrid->SetOnTitleBtnClick([this](rtl::TObject* Sender, rtl::Integer ACol, TColumnVd* Column) {
    FInnerDataGrid->CallHandler(TCustomPopupDataGridBoxVd::OnTitleBtnClick(), Sender, ACol, Column);
  });
}

TDropDownBoxMouseCloseUpEventVd TPopupDataGridBoxVd::OnMouseCloseUp() { return FInnerDataGrid->OnMouseCloseUp(); }

void TPopupDataGridBoxVd::SetOnMouseCloseUp(TDropDownBoxMouseCloseUpEventVd Value) {
  FInnerDataGrid->SetOnMouseCloseUp(std::move(Value));
}

void TPopupDataGridBoxVd::SetOnColumnMoved(rtl::TNotifyEvent Value) {
  const bool any = static_cast<bool>(Value);
  TCustomPopupDataGridBoxVd::SetOnColumnMoved(std::move(Value));
  if (!any) return FInnerDataGrid->SetOnColumnMoved(nullptr);
  FInnerDataGrid->SetOnColumnMoved([this](rtl::TObject* Sender, rtl::Integer, rtl::Integer) {
    FInnerDataGrid->CallHandler(TCustomPopupDataGridBoxVd::OnColumnMoved(), Sender);
  });
}

// --- Messages.

bool TPopupDataGridBoxVd::DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  if (TCustomPopupDataGridBoxVd::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return !FFormWheel && FInnerDataGrid != nullptr && FInnerDataGrid->DoMouseWheel(Shift, WheelDelta, MousePos);
}

// The grid gets what the form leaves of the wheel as a message of its own, so that it
// counts each delta once: during the form's handling the form asks only itself.
void TPopupDataGridBoxVd::CMMouseWheel(ui::TMessage& Message) {
  {
    rtl::TemporaryChange form(FFormWheel, true);
    TCustomPopupDataGridBoxVd::Dispatch(Message);
  }
  if (Message.Result == 0 && FInnerDataGrid != nullptr)
    Message.Result = FInnerDataGrid->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// A box shown anew, or hidden, has seen no press yet.
void TPopupDataGridBoxVd::ShowingChanging() {
  TCustomPopupDataGridBoxVd::ShowingChanging();
  if (FInnerDataGrid != nullptr) FInnerDataGrid->ForgetKeySelection();
}

void TPopupDataGridBoxVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_MOUSEWHEEL: return CMMouseWheel(Message);
    // The placement tells the box which side of its anchor it went to; the grip is the
    // grid's.
    case kDropDownSideMessage:
      if (FInnerDataGrid != nullptr)
        Message.Result = FInnerDataGrid->Perform(Message.Msg, Message.WParam, Message.LParam);
      return;
    default: return TCustomPopupDataGridBoxVd::Dispatch(Message);
  }
}

// --- The unit.

namespace {

bool g_lookupGridsStarted = false;

// A bar asks for its box also where no window can be made, when its settings are streamed
// by a program without a window system: there it has no list.
TCustomPopupDataGridBoxVd* MakePopupDataGridBox(rtl::TComponent* AOwner) {
  if (!win::WindowSystemInstalled()) return nullptr;
  return rtl::Create<TPopupDataGridBoxVd>(AOwner);
}

}  // namespace

void InitDBLookupGridsVd() {
  if (g_lookupGridsStarted) return;
  g_lookupGridsStarted = true;
  SetPopupDataGridBoxFactoryVd(&MakePopupDataGridBox);
  gfx::TStyleManager::RegisterStyleHook(TDBLookupGridVd::StaticClass(), TPopupDataGridVdStyleHook::StaticClass());
  gfx::TStyleManager::RegisterStyleHook(TPopupInnerDataGridVd::StaticClass(),
                                        TPopupDataGridVdStyleHook::StaticClass());
}

void FinalizeDBLookupGridsVd() {
  if (!g_lookupGridsStarted) return;
  g_lookupGridsStarted = false;
  gfx::TStyleManager::UnRegisterStyleHook(TPopupInnerDataGridVd::StaticClass(),
                                          TPopupDataGridVdStyleHook::StaticClass());
  gfx::TStyleManager::UnRegisterStyleHook(TDBLookupGridVd::StaticClass(), TPopupDataGridVdStyleHook::StaticClass());
  SetPopupDataGridBoxFactoryVd(nullptr);
}

}  // namespace vd
