// TFilterDropDownForm: the shared check-list form, its rows, its menu-like button and the
// unit that hands the form to the grid layer.

#include "grids/addons/filter_drop_down_form.h"

#include <algorithm>
#include <utility>

#include "components/base/language_consts.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/grid/paint/grid_draw_style.h"
#include "components/tools/buttons/button_images.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/buttons/edit_buttons.h"
#include "components/tools/text/text_search.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

// Filled on first request by GetFilterDropDownForm and cleared by the form's own Destroy, so it
// goes null whoever frees the form.
TFilterDropDownForm* g_filterDropDownForm = nullptr;
// One item object serves all the value rows and one more serves "(Select All)". They hold no row
// data: each call gets the list and the row index, and the checks are looked up in the form that
// owns the list.
TDDFormListboxItemVdData* g_filterFormDataItem = nullptr;
TDDFormListboxItemVdSelectAll* g_filterFormSelectAllItem = nullptr;
bool g_filterFormUnitStarted = false;

constexpr gfx::TColor kFilterFormMatchColor = gfx::RGB(255, 255, 150);
// Values looked at between two questions to the queue: a key waits a few microseconds.
constexpr rtl::Integer kFilterFormQueuePeekStep = 64;

// The hook the grid layer calls is typed to return the interface, so this wrapper turns the form
// pointer into one.
IFilterDropDownFormVd* GetFilterDropDownFormIntf() { return GetFilterDropDownForm(); }

}  // namespace

// --- The rows.

TFilterDropDownForm* TDDFormFilterPopupListboxItemVd::GetDropDownForm(TCustomListboxVd* Sender) {
  // The list box is created with the form as its Owner, and this cast relies on that. A list owned
  // by anything else gives null, which callers have to test before using the result.
  return Sender != nullptr ? dynamic_cast<TFilterDropDownForm*>(Sender->Owner()) : nullptr;
}

// A right-to-left list paints on a mirrored canvas, so the box drawn at the start lands on
// the right; the check box itself is drawn mirrored to match.
void TDDFormFilterPopupListboxItemVd::DrawCheckRow(TCustomListboxVd* Sender, rtl::Integer ItemIndex,
                                                   const gfx::TRect& ARect, TGridDrawState State,
                                                   ui::TCheckBoxState CheckState) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  // Without a form both indexes are passed as -1, meaning no press and no drag. The result says
  // whether the row lies in the range being dragged over, and such a row is drawn as selected.
  const bool inDrag =
      DrawFilterListCheckBox(Sender, ItemIndex, ARect, form != nullptr ? form->PopupListboxDownIndex() : -1,
                             form != nullptr ? form->PopupListboxDragHoverIndex() : -1, CheckState);
  if (inDrag) State.Include(gdSelected);
  Sender->DefaultDrawItem(ItemIndex, TextArea(ARect), State);
}

// The text starts where the check mark's box ends. The row's text and the search highlight both
// use this rectangle, so they stay aligned.
gfx::TRect TDDFormFilterPopupListboxItemVd::TextArea(const gfx::TRect& ARect) {
  return gfx::TRect{FilterListMarkBox(ARect).Right, ARect.Top, ARect.Right, ARect.Bottom};
}

// A down index of 0 or more is what marks a press as running. The hover index starts on the same
// row, so a press that has not moved yet covers just that row.
void TDDFormFilterPopupListboxItemVd::StartPress(TCustomListboxVd* Sender, rtl::Integer ItemIndex,
                                                 ui::TMouseButton Button) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  if (Button != ui::mbLeft || form == nullptr) return;
  form->SetPopupListboxDownIndex(ItemIndex);
  form->SetPopupListboxDragHoverIndex(ItemIndex);
  Sender->InvalidateIndex(ItemIndex);
}

// The caller must have checked that the list has a form. The flag is raised before Execute so that
// a click toggles its row and leaves the other checks alone; without it Execute clears them first.
void TDDFormFilterPopupListboxItemVd::ClickPressedRow(TCustomListboxVd* Sender, rtl::Integer ItemIndex, int X, int Y) {
  GetDropDownForm(Sender)->SetEnterNotClearData(true);
  Execute(Sender, ItemIndex);
  // The current row follows the mouse position at release. A point below the last row gives an
  // index outside the list and leaves the current row as it was.
  const rtl::Integer under = Sender->ItemAtPos(gfx::TPoint{X, Y}, true);
  if (under >= 0 && under < Sender->Count()) Sender->SetItemIndex(under);
}

void TDDFormListboxItemVdData::GetDisplayText(TCustomListboxVd* Sender, rtl::Integer ItemIndex, rtl::String& Text) {
  TDDFormFilterPopupListboxItemVd::GetDisplayText(Sender, ItemIndex, Text);
  // Just the displayed text is replaced: the value in the list stays an empty string, and the
  // search compares against that.
  if (Text.empty()) Text = VoDidLanguageConsts()->STFilterListItem_Empties();
}

void TDDFormListboxItemVdData::DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                                        TGridDrawState State) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  const bool checked = form != nullptr && form->RowChecked(ItemIndex);
  // The row is painted first and the matches go over it; the other way round the row's own drawing
  // would cover them.
  DrawCheckRow(Sender, ItemIndex, ARect, State, checked ? ui::cbChecked : ui::cbUnchecked);
  if (form == nullptr) return;
  const rtl::String search = form->SearchEdit()->Text();
  if (search.empty()) return;
  rtl::String text;
  Sender->GetItemText(ItemIndex, text);
  HighlightTextMatchesVd(Sender->Canvas(), TextArea(ARect), 2, 0, false, text, search, false, false, true,
                         kFilterFormMatchColor, rtl::taLeftJustify, false);
}

void TDDFormListboxItemVdData::MouseDown(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button,
                                         ui::TShiftState, int, int) {
  StartPress(Sender, ItemIndex, Button);
}

void TDDFormListboxItemVdData::MouseMove(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TShiftState, int, int) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  // Moves within the same row are ignored, so a drag repaints the list once per row crossed and
  // not for each mouse message.
  if (form == nullptr || form->PopupListboxDownIndex() < 0 || form->PopupListboxDragHoverIndex() == ItemIndex) return;
  Sender->InvalidateIndex(form->PopupListboxDownIndex());
  form->SetPopupListboxDragHoverIndex(ItemIndex);
  Sender->Invalidate();
}

void TDDFormListboxItemVdData::MouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton,
                                       ui::TShiftState, int X, int Y) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  if (form == nullptr) return;
  const rtl::Integer down = form->PopupListboxDownIndex();
  // A release without a press in the list (the release of the click that opened the form)
  // has nothing to toggle.
  if (down < 0) return;
  // Runs on every way out from here on, after the checks have changed, so the press always ends
  // and the repaint shows the final state.
  rtl::ScopeExit endPress([form, Sender] {
    form->SetPopupListboxDownIndex(-1);
    Sender->Invalidate();
  });
  // Releasing on the pressed row is a plain click, even if the mouse visited other rows in
  // between.
  if (down == ItemIndex) {
    ClickPressedRow(Sender, ItemIndex, X, Y);
    return;
  }
  // "(Select All)" counts as the first value, whose check the range then takes.
  const rtl::Integer first = std::max<rtl::Integer>(down, 1);
  // The hover end is lifted to row 1 in the same way, so that "(Select All)" never becomes part of
  // the range.
  const rtl::Integer hover = std::max<rtl::Integer>(form->PopupListboxDragHoverIndex(), 1);
  // With no value rows in the list, row 1 does not exist and there is nothing to change.
  if (first >= Sender->Count()) return;
  // The whole range takes the opposite of the starting row's check, whatever the other rows had.
  // Press on row 5 while it is unchecked, drag up to row 2 and release: rows 2 to 5 all become
  // checked.
  const bool checked = !form->RowChecked(first);
  const rtl::Integer last = std::min(std::max(first, hover), Sender->Count() - 1);
  for (rtl::Integer row = std::min(first, hover); row <= last; ++row) form->SetRowChecked(row, checked);
  form->UpdateSelectAllState();
}

// Toggles one value. If EnterNotClearData is off, all the checks go first, also those of values
// the search hides, and the toggle then works on the cleared state. With values 1 and 3 checked,
// executing on value 3 leaves 3 alone checked, not unchecked.
void TDDFormListboxItemVdData::Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  if (form == nullptr || form->RowValueIndex(ItemIndex) < 0) return;
  form->SetInFilterListBox(true);
  {
    rtl::ScopeExit leave([form] { form->SetInFilterListBox(false); });
    if (!form->EnterNotClearData())
      std::fill(form->ListValuesCheckingState().begin(), form->ListValuesCheckingState().end(), false);
    form->SetRowChecked(ItemIndex, !form->RowChecked(ItemIndex));
    // Has to follow the change of the row, as it counts the checks anew.
    form->UpdateSelectAllState();
  }
  Sender->Invalidate();
}

void TDDFormListboxItemVdSelectAll::DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                                             TGridDrawState State) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  DrawCheckRow(Sender, ItemIndex, ARect, State, form != nullptr ? form->SelectAllState() : ui::cbUnchecked);
}

void TDDFormListboxItemVdSelectAll::MouseDown(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button,
                                              ui::TShiftState, int, int) {
  StartPress(Sender, ItemIndex, Button);
}

// Only a press that began on this row counts as a click on it. A drag that started on a value and
// ends here just ends the press and changes no check.
void TDDFormListboxItemVdSelectAll::MouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton,
                                            ui::TShiftState, int X, int Y) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  if (form == nullptr || form->PopupListboxDownIndex() < 0) return;
  const bool onPressedRow = form->PopupListboxDownIndex() == ItemIndex;
  form->SetPopupListboxDownIndex(-1);
  rtl::ScopeExit repaint([Sender] { Sender->Invalidate(); });
  if (onPressedRow) ClickPressedRow(Sender, ItemIndex, X, Y);
}

void TDDFormListboxItemVdSelectAll::Execute(TCustomListboxVd* Sender, rtl::Integer) {
  TFilterDropDownForm* form = GetDropDownForm(Sender);
  if (form == nullptr) return;
  // The grayed state counts as checked here: with some of the rows checked, the first click clears
  // them and the next one checks them all.
  const bool check = form->SelectAllState() == ui::cbUnchecked;
  form->SetSelectAllState(check ? ui::cbChecked : ui::cbUnchecked);
  // Only the rows the search shows: the hidden ones keep their checks.
  for (rtl::Integer row = 1; row < Sender->Count(); ++row)
    if (dynamic_cast<TDDFormListboxItemVdData*>(Sender->Items()->Objects(row)) != nullptr)
      form->SetRowChecked(row, check);
  Sender->Invalidate();
}

// Null before InitFilterDropDownFormVd and after FinalizeFilterDropDownFormVd, so rows may be
// built only between the two.
TDDFormListboxItemVdData* DDFormListboxItemData() { return g_filterFormDataItem; }
TDDFormListboxItemVdSelectAll* DDFormListboxItemSelectAll() { return g_filterFormSelectAllItem; }

// --- The menu button.

void TMenuButtonVd::SetCaptionMargin(int Value) {
  if (FCaptionMargin == Value) return;
  FCaptionMargin = Value;
  Invalidate();
}

void TMenuButtonVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE: {
      // The base class handles the message first, and the early returns below skip only the hot
      // state. LParam is compared with this button so that a message naming another control does
      // not light it.
      ui::TCustomControl::Dispatch(Message);
      // Only the themed look lights the line under the mouse.
      if (Message.LParam != 0 && Message.LParam != reinterpret_cast<win::LPARAM>(this)) return;
      if (!gfx::StyleServices()->Enabled() || ComponentState().Contains(rtl::csDesigning)) return;
      FMouseInControl = Message.Msg == win::CM_MOUSEENTER;
      Invalidate();
      return;
    }
    default:
      ui::TCustomControl::Dispatch(Message);
  }
}

// Paints either a separator or a caption row over the parent's colour. The hot look applies under
// the mouse or with the focus, so keyboard users see the current row too.
void TMenuButtonVd::Paint() {
  gfx::TCanvas* canvas = Canvas();
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  const gfx::TRect rect = ClientRect();
  const bool themed = style->Enabled();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(style->GetSystemColor(Parent() != nullptr ? Parent()->Color() : gfx::clBtnFace));
  canvas->FillRect(rect);
  if (IsLine()) {
    // Two adjoining lines, dark above light, make an engraved separator. In a rectangle from 0 to
    // 10 the middle is 5, so the shadow runs at 4 and the highlight at 5.
    const int middle = (rect.Top + rect.Bottom) / 2;
    canvas->Pen()->SetColor(style->GetSystemColor(gfx::clBtnShadow));
    canvas->MoveTo(rect.Left + 2, middle - 1);
    canvas->LineTo(rect.Right - 2, middle - 1);
    canvas->Pen()->SetColor(style->GetSystemColor(gfx::clBtnHighlight));
    canvas->MoveTo(rect.Left + 2, middle);
    canvas->LineTo(rect.Right - 2, middle);
    return;
  }
  // The font is assigned before the hot look, which may replace its colour; assigned later, it
  // would wipe the highlight text colour out.
  canvas->Font()->Assign(Font());
  if (FMouseInControl || Focused()) {
    if (themed) {
      style->DrawElement(canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(gfx::ttbButtonHot), rect);
    } else {
      canvas->Brush()->SetColor(style->GetSystemColor(gfx::clHighlight));
      canvas->FillRect(rect);
      canvas->Font()->SetColor(style->GetSystemColor(gfx::clHighlightText));
    }
  }
  const bool rightToLeft = Parent() != nullptr && Parent()->UseRightToLeftAlignment();
  gfx::TRect textRect = rect;
  if (rightToLeft)
    textRect.Right -= FCaptionMargin;
  else
    textRect.Left += FCaptionMargin;
  // The clear brush lets the hot background show through behind the letters. It is set back to
  // solid after the text.
  canvas->Brush()->SetStyle(gfx::bsClear);
  unsigned format = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_NOPREFIX;
  if (rightToLeft) format |= gfx::DT_RIGHT | gfx::DT_RTLREADING;
  gfx::DrawText(canvas->Handle(), Caption(), textRect, format);
  canvas->Brush()->SetStyle(gfx::bsSolid);
}

// --- The form: making and freeing.

TCustomDropDownFormVd* TFilterDropDownForm::TClassOps::GetGlobalRef() const { return GetFilterDropDownForm(); }

// The form is made on first use and then shared by all callers, with the application as its owner.
// After it is destroyed, the next call makes a new one.
TFilterDropDownForm* GetFilterDropDownForm() {
  if (g_filterDropDownForm == nullptr) g_filterDropDownForm = rtl::Create<TFilterDropDownForm>(ui::Application());
  return g_filterDropDownForm;
}

void TFilterDropDownForm::Construct() {
  TCustomDropDownFormVd::Construct();
  // The OnCreate handler is attached here and uses Panel1 and both buttons, so it must not run
  // before this call has finished.
  CreateChildren();
}

void TFilterDropDownForm::Destroy() {
  // Without this reset the pointer would outlive a form freed by its owner, and both the next
  // request and the unit's finalization would use it.
  if (g_filterDropDownForm == this) g_filterDropDownForm = nullptr;
  TCustomDropDownFormVd::Destroy();
}

// The form's layout, written out.
void TFilterDropDownForm::CreateChildren() {
  // The client size comes before the children, whose positions are written for it: at a width of
  // 273, bCancel ends at 182 + 75 = 257, which leaves 16 to the edge.
  SetClientWidth(273);
  SetClientHeight(320);
  SetBorderIcons({});
  // The form has to see keys before the focused control does, or its Escape handling would depend
  // on where the focus is.
  SetKeyPreview(true);
  SetFormElements({ddfeLeftGripVd, ddfeRightGripVd});
  SetDropDownMode(true);

  Panel1 = rtl::Create<ui::TPanel>(this);
  Panel1->SetName(u"Panel1");
  Panel1->SetParent(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(ui::alBottom);
  Panel1->SetBevelOuter(ui::bvNone);
  Panel1->SetCaption(u"");

  bOk = rtl::Create<ui::TButton>(this);
  bOk->SetName(u"bOk");
  bOk->SetParent(Panel1);
  bOk->SetBounds(101, 10, 75, 22);
  bOk->SetDefault(true);
  bOk->SetModalResult(ui::mrOk);
  bOk->SetOnClick(rtl::TNotifyEvent(this, &TFilterDropDownForm::bOkClick));

  bCancel = rtl::Create<ui::TButton>(this);
  bCancel->SetName(u"bCancel");
  bCancel->SetParent(Panel1);
  bCancel->SetBounds(182, 10, 75, 22);
  bCancel->SetModalResult(ui::mrCancel);
  bCancel->SetOnClick(rtl::TNotifyEvent(this, &TFilterDropDownForm::bCancelClick));
  // Anchors are set once the bounds are final, since they hold the distance to the right edge that
  // the button has at that time.
  for (ui::TButton* button : {bOk, bCancel}) button->SetAnchors({ui::akTop, ui::akRight});

  SetOnCreate(rtl::TNotifyEvent(this, &TFilterDropDownForm::CustomDropDownFormVdCreate));
  SetOnDestroy(rtl::TNotifyEvent(this, &TFilterDropDownForm::CustomDropDownFormVdDestroy));
  SetOnInitForm(TInitDropDownFormEventVd(this, &TFilterDropDownForm::CustomDropDownFormVdInitForm));
  SetOnKeyDown(ui::TKeyEvent(this, &TFilterDropDownForm::CustomDropDownFormVdKeyDown));
}

void TFilterDropDownForm::CustomDropDownFormVdCreate(rtl::TObject*) {
  // The menu metric sets both the row height and the left margin. With a metric of 20 the margin
  // is 22, and the search box gets 273 - 22 - 5 = 246.
  FMenuItemHeight = gfx::GetSystemMetrics(gfx::SM_CYMENU) + 2;
  FLeftMargin = FMenuItemHeight;

  FSearchEdit = rtl::Create<TDBEditVd>(this);
  FSearchEdit->SetParent(this);
  FSearchEdit->SetTop(0);
  FSearchEdit->SetLeft(FLeftMargin);
  FSearchEdit->SetWidth(ClientWidth() - FSearchEdit->Left() - 5);
  FSearchEdit->SetAnchors({ui::akLeft, ui::akTop, ui::akRight});
  FSearchEdit->SetFlat(true);
  FSearchEdit->SetOnChange(rtl::TNotifyEvent(this, &TFilterDropDownForm::SearchEditChange));
  TEditButtonVd* clear = FSearchEdit->EditButtons()->Add();
  clear->SetStyle(ebsGlyphVd);
  // The button still works without the resources, just with no image. The same cross is given for
  // all four states.
  if (TDBGridVdRes* res = DBGridVdRes()) {
    TButtonImagesVd* images = clear->Images();
    images->SetNormalImages(gfx::StyleServices()->Enabled() ? res->IMList10() : res->IMList10Bmp());
    images->SetNormalIndex(DBGridResClearCross);
    images->SetHotIndex(DBGridResClearCross);
    images->SetPressedIndex(DBGridResClearCross);
    images->SetDisabledIndex(DBGridResClearCross);
  }
  clear->SetOnClick(TButtonClickEventVd(this, &TFilterDropDownForm::SearchEditButtonClick));
  clear->SetVisible(true);
  // There is no text to clear yet; SearchEditChange switches the button as the text changes.
  clear->SetEnabled(false);

  // The owner must be this form, because the rows find their form through the list's Owner.
  FFilterList = rtl::Create<TCustomListboxVd>(this);
  FFilterList->SetParent(this);
  FFilterList->SetSizeGripAlwaysShow(false);
  // Lets the object stored with each row do its drawing and mouse handling, which is how the two
  // shared items come into play.
  FFilterList->SetUseItemObjects(true);
  FFilterList->SelectionDrawParams()->SetSelectionStyle(gsdsClassicVd);
  PlaceListUnderSearch();
  FFilterList->SetAnchors({ui::akLeft, ui::akTop, ui::akRight, ui::akBottom});
  FFilterList->SetOnKeyPress(ui::TKeyPressEvent(this, &TFilterDropDownForm::FilterListKeyPress));

  bOk->SetCaption(VoDidLanguageConsts()->OKButtonVd());
  bCancel->SetCaption(VoDidLanguageConsts()->CancelButtonVd());
  FBaseList.reset(rtl::Create<rtl::TStringList>());
}

void TFilterDropDownForm::CustomDropDownFormVdDestroy(rtl::TObject*) { FBaseList.reset(); }

// --- Lists.

void TFilterDropDownForm::InitDataForBaseList() {
  // To be run after the base list is filled and before the rows are built. It drops all checks and
  // sizes the check table by the number of values; the row table gets one entry more, for "(Select
  // All)" at row 0.
  const rtl::Integer count = FBaseList->Count();
  for (rtl::Integer i = 0; i < count; ++i)
    if (FBaseList->Objects(i) == nullptr) FBaseList->SetObjects(i, DDFormListboxItemData());
  FListValuesCheckingState.assign(static_cast<std::size_t>(count), false);
  FListRefCheckingState.assign(static_cast<std::size_t>(count) + 1, -1);
}

// Turns a list row into an index in the base list, or -1 if the row stands for no value. If the
// search leaves the first and third of three values, the table is -1, 0, 2: row 2 gives value 2,
// while rows 0 and 3 give -1.
rtl::Integer TFilterDropDownForm::RowValueIndex(rtl::Integer Row) const {
  if (Row < 0 || static_cast<std::size_t>(Row) >= FListRefCheckingState.size()) return -1;
  const rtl::Integer value = FListRefCheckingState[static_cast<std::size_t>(Row)];
  return value >= 0 && static_cast<std::size_t>(value) < FListValuesCheckingState.size() ? value : -1;
}

bool TFilterDropDownForm::RowChecked(rtl::Integer Row) const {
  const rtl::Integer value = RowValueIndex(Row);
  return value >= 0 && FListValuesCheckingState[static_cast<std::size_t>(value)];
}

// Rows without a value are ignored, so callers may pass "(Select All)" or an index past the end.
void TFilterDropDownForm::SetRowChecked(rtl::Integer Row, bool Value) {
  const rtl::Integer value = RowValueIndex(Row);
  if (value >= 0) FListValuesCheckingState[static_cast<std::size_t>(value)] = Value;
}

// Rebuilds the rows from the base list and the search text. Checks are stored by value and not by
// row, so they survive the rebuild, including those of values that are hidden for now.
void TFilterDropDownForm::UpdateFilterList() {
  rtl::TStrings* items = FFilterList->Items();
  items->BeginUpdate();
  rtl::ScopeExit endUpdate([items] { items->EndUpdate(); });
  items->Clear();
  const rtl::Integer count = FBaseList->Count();
  // Sized anew for each rebuild: the last one may have cut it to fewer rows.
  FListRefCheckingState.assign(static_cast<std::size_t>(count) + 1, -1);
  items->AddObject(VoDidLanguageConsts()->STFilterListItem_SelectAll(), DDFormListboxItemSelectAll());
  std::size_t rows = 1;
  const rtl::String search = FSearchEdit->Text();
  // Asking for Handle would create the window, so a search box that has none yet is left alone and
  // the queue is not asked.
  const win::HWND searchWnd = FSearchEdit->HandleAllocated() ? FSearchEdit->Handle() : 0;
  for (rtl::Integer i = 0; i < count; ++i) {
    // A key on its way to the search box changes the text again, and that change rebuilds
    // the rows: finishing this one would only keep the user waiting. Asking the queue costs
    // more than looking at a value, so it is asked every few values, from the first on.
    win::MSG waiting{};
    // The message is only looked at and stays in the queue, so the search box still receives the
    // key. The question is put at values 0, 64, 128 and so on.
    if (searchWnd != 0 && i % kFilterFormQueuePeekStep == 0 &&
        win::PeekMessage(waiting, searchWnd, win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_NOREMOVE))
      break;
    const rtl::String& value = FBaseList->Strings(i);
    // An empty search lets every value through; otherwise a result of 0 means that the value does
    // not contain the text.
    if (!search.empty() && FindSubstringVd(search, value, true, false, 1) == 0) continue;
    items->AddObject(value, DDFormListboxItemData());
    FListRefCheckingState[rows++] = i;
  }
  // Cuts the table to the rows really added, so that later rows have no value. Five values with
  // two matches start with 6 entries and end with 3.
  FListRefCheckingState.resize(rows);
}

// Counts the value rows now in the list, so values hidden by the search have no say. Two of three
// checked gives grayed. An empty list gives unchecked, because the zero test comes before the
// comparison with the row count.
void TFilterDropDownForm::UpdateSelectAllState() {
  rtl::Integer rows = 0;
  rtl::Integer checked = 0;
  rtl::TStrings* items = FFilterList->Items();
  for (rtl::Integer row = 0; row < items->Count(); ++row) {
    if (dynamic_cast<TDDFormListboxItemVdData*>(items->Objects(row)) == nullptr) continue;
    ++rows;
    if (RowChecked(row)) ++checked;
  }
  FSelectAllState = checked == 0 ? ui::cbUnchecked : checked == rows ? ui::cbChecked : ui::cbGrayed;
}

// --- The search box.

void TFilterDropDownForm::SearchEditChange(rtl::TObject*) {
  // Init sets this flag while it empties the box, so that the change event does not rebuild the
  // rows in the middle of it.
  if (FInternalChanging) return;
  // The rows come first, since the "(Select All)" state is counted from them.
  UpdateFilterList();
  UpdateSelectAllState();
  FSearchEdit->EditButtons()->EditButton(0)->SetEnabled(!FSearchEdit->Text().empty());
}

// Emptying the text raises the change event, and SearchEditChange then brings all the rows back
// and disables this button.
void TFilterDropDownForm::SearchEditButtonClick(rtl::TObject*, bool&) { FSearchEdit->SetText(rtl::String()); }

// Space acts through the row's own item, so it works on "(Select All)" as well as on a value, and
// it keeps the other checks. The key is then zeroed so that the list does not handle it a second
// time.
void TFilterDropDownForm::FilterListKeyPress(rtl::TObject*, char16_t& Key) {
  if (Key != u' ') return;
  const rtl::Integer row = FFilterList->ItemIndex();
  if (row >= 0)
    if (auto* item = dynamic_cast<TCustomListboxItemVd*>(FFilterList->Items()->Objects(row))) {
      FEnterNotClearData = true;
      item->Execute(FFilterList, row);
    }
  Key = 0;
}

// --- Showing.

void TFilterDropDownForm::CustomDropDownFormVdInitForm(TCustomDropDownFormVd*, TDynVarsVd*) {
  FFilterList->SetItemHeight(FFilterList->GetTextHeight() + 1);
  UpdateFilterList();
  // A press left over from the last showing would make the release of the opening click toggle
  // rows.
  FPopupListboxDownIndex = -1;
  UpdateSelectAllState();
  RealignControls();
  // Comes last because it may empty the search box and rebuild the rows once more.
  Init();
}

void TFilterDropDownForm::Init() {
  SetActiveControl(FFilterList);
  if (FSearchEdit->Text().empty()) return;
  // The rows were built for the last opening's search: its text goes, and the rows follow.
  {
    // The flag is dropped at the end of this block, before the direct call below; still set, it
    // would make that call return at once.
    rtl::TemporaryChange quiet(FInternalChanging, true);
    FSearchEdit->SetText(rtl::String());
  }
  SearchEditChange(FSearchEdit);
}

// Needs the final position of the search box and of Panel1. With the search box at 5 and 21 high,
// the list starts at 31 and, with Panel1 at 279, is 248 high. The maximum keeps the height from
// going negative on a very small form.
void TFilterDropDownForm::PlaceListUnderSearch() {
  const int top = FSearchEdit->Top() + FSearchEdit->Height() + 5;
  const int left = UseRightToLeftAlignment() ? 5 : FLeftMargin;
  FFilterList->SetBounds(left, top, ClientWidth() - FLeftMargin - 5, std::max(0, Panel1->Top() - top));
}

void TFilterDropDownForm::RealignControls() {
  const bool rightToLeft = UseRightToLeftAlignment();
  // The buttons change sides once per change of reading order: their anchors say which
  // side they are on now.
  const bool onRight = bOk->Anchors().Contains(ui::akRight);
  if (rightToLeft == onRight) {
    // Each button is mirrored within the panel. At a width of 273, bOk goes from 101 to 97 and
    // bCancel from 182 to 16, and the gap of 6 between them stays. A second pass would put them
    // back, so the anchors are changed along with the positions.
    for (ui::TButton* button : {bOk, bCancel}) {
      button->SetLeft(Panel1->ClientWidth() - button->Left() - button->Width());
      button->SetAnchors(rightToLeft ? ui::TAnchors{ui::akLeft, ui::akTop} : ui::TAnchors{ui::akTop, ui::akRight});
    }
  }
  PlaceSearchAndList(5);
}

void TFilterDropDownForm::PlaceSearchAndList(int Top) {
  FSearchEdit->SetTop(Top);
  // Right to left the wide margin moves to the right: with a margin of 22 the box spans 5 to 251
  // of 273.
  FSearchEdit->SetLeft(UseRightToLeftAlignment() ? 5 : FLeftMargin);
  FSearchEdit->SetWidth(ClientWidth() - FLeftMargin - 5);
  PlaceListUnderSearch();
}

void TFilterDropDownForm::DrawBorder(const gfx::TRect& Rect) {
  gfx::TCanvas* canvas = Canvas();
  const int border = BorderWidth();
  // Takes the inside out of the clip region, so that drawing the full rectangle touches only the
  // frame and not the form's content.
  gfx::ExcludeClipRect(canvas->Handle(), Rect.Left + border, Rect.Top + border, Rect.Right - border,
                       Rect.Bottom - border);
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  if (style->Enabled()) {
    style->DrawElement(canvas->Handle(), gfx::TCustomStyleServices::GetElementDetails(gfx::twSmallFrameBottomActive),
                       Rect);
    return;
  }
  TCustomDropDownFormVd::DrawBorder(Rect);
}

// --- Keys and buttons.

void TFilterDropDownForm::CustomDropDownFormVdKeyDown(rtl::TObject*, rtl::Word& Key, ui::TShiftState Shift) {
  // Only a plain Escape cancels; with Shift, Ctrl or Alt held the key passes on untouched.
  if (Key != win::VK_ESCAPE || !Shift.Empty()) return;
  Key = 0;
  bCancelClick(bCancel);
}

void TFilterDropDownForm::bOkClick(rtl::TObject*) {
  // The result is set before Close, so that it is already in place for whatever runs on closing.
  SetModalResult(ui::mrOk);
  Close();
}

void TFilterDropDownForm::bCancelClick(rtl::TObject*) {
  SetModalResult(ui::mrCancel);
  Close();
}

// --- The unit.

void InitFilterDropDownFormVd() {
  // The exchange marks the unit as started and tells whether it was already, so a repeated call
  // does nothing. The items are made before the hook is set, because a form reached through the
  // hook needs them for its rows.
  if (std::exchange(g_filterFormUnitStarted, true)) return;
  g_filterFormDataItem = rtl::Create<TDDFormListboxItemVdData>();
  g_filterFormSelectAllItem = rtl::Create<TDDFormListboxItemVdSelectAll>();
  GetFilterDropDownFormProcVd = &GetFilterDropDownFormIntf;
}

void FinalizeFilterDropDownFormVd() {
  if (!std::exchange(g_filterFormUnitStarted, false)) return;
  // The hook is withdrawn only if it still points here; one installed by other code stays.
  if (GetFilterDropDownFormProcVd == &GetFilterDropDownFormIntf) GetFilterDropDownFormProcVd = nullptr;
  // The form's rows point at the shared items: it goes first.
  rtl::Free(g_filterDropDownForm);
  // Each pointer is nulled before its object is freed, so the accessors never return a freed item.
  rtl::Free(std::exchange(g_filterFormSelectAllItem, nullptr));
  rtl::Free(std::exchange(g_filterFormDataItem, nullptr));
}

}  // namespace vd
