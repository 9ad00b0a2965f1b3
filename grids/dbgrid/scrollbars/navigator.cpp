// The navigator strip's making, its properties, its painting and the framework's steps.

#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/scrollbars/navigator.h"

#include "components/base/language_consts.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// A press released within 400 ms gives no repeat. Held for one second, a button ticks at about
// 400, 500 and so on up to 1000 ms, which makes seven repeats.
constexpr rtl::Cardinal kFirstRepeatDelay = 400;
constexpr rtl::Cardinal kRepeatInterval = 100;

// The tests run in order of precedence: a disabled button ignores the other two flags, and a
// pressed one ignores Hot. Flat picks the toolbar button elements, otherwise the push button ones.
gfx::TThemedElementDetails NavButtonElement(bool Flat, bool Enabled, bool Pressed, bool Hot) {
  if (Flat) {
    if (!Enabled) return gfx::TCustomStyleServices::GetElementDetails(gfx::ttbButtonDisabled);
    if (Pressed) return gfx::TCustomStyleServices::GetElementDetails(gfx::ttbButtonPressed);
    if (Hot) return gfx::TCustomStyleServices::GetElementDetails(gfx::ttbButtonHot);
    return gfx::TCustomStyleServices::GetElementDetails(gfx::ttbButtonNormal);
  }
  if (!Enabled) return gfx::TCustomStyleServices::GetElementDetails(gfx::tbPushButtonDisabled);
  if (Pressed) return gfx::TCustomStyleServices::GetElementDetails(gfx::tbPushButtonPressed);
  if (Hot) return gfx::TCustomStyleServices::GetElementDetails(gfx::tbPushButtonHot);
  return gfx::TCustomStyleServices::GetElementDetails(gfx::tbPushButtonNormal);
}

}  // namespace

// --- The button.

TNavButtonVd::TNavButtonVd(rtl::TComponent* AOwner) : ui::TSpeedButton(AOwner) { SetColor(gfx::clBtnFace); }

// Any value is accepted: PaintFace checks the index against the image list and draws no glyph when
// it falls outside, as with the initial -1.
void TNavButtonVd::SetImageIndex(rtl::Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Invalidate();
}

// A handler takes over the whole painting, background and focus frame included. The info and
// divider fields use this to be drawn by the strip.
void TNavButtonVd::Paint() {
  if (FOnPaint) {
    FOnPaint(this);
    return;
  }
  PaintFace();
}

// Paints in layers: the face, the mix for an exclusive button, the glyph, then the focus frame.
// The face step may narrow content, within which the glyph is centred.
void TNavButtonVd::PaintFace() {
  gfx::TCanvas* canvas = Canvas();
  gfx::TRect r = GetClientRect();
  const bool enabled = Enabled();
  // Both flags require an enabled button, so one disabled while held down is not drawn sunken or
  // hot.
  const bool pressed = enabled && (FState == ui::bsDown || FState == ui::bsExclusive);
  const bool hot = enabled && MouseInControl();
  const bool designing = ComponentState().Contains(rtl::csDesigning);
  gfx::TRect content = r;
  if (StyleServicesEnabledVd()) {
    gfx::TCustomStyleServices* style = gfx::StyleServices();
    const gfx::TThemedElementDetails details = NavButtonElement(Flat(), enabled, pressed, hot);
    style->DrawElement(canvas->Handle(), details, r);
    style->GetElementContentRect(canvas->Handle(), details, r, content);
    if (pressed && Flat()) canvas->Font()->SetColor(style->GetSystemColor(gfx::clHighlightText));
  } else if (Flat()) {
    // A flat button without styles gets an edge just while hot, pressed or in the designer. At
    // rest it is a plain fill, or nothing at all when transparent, so that what lies behind shows
    // through.
    if (hot || pressed || designing) {
      gfx::TRect edge = r;
      const unsigned fill = Transparent() ? 0 : gfx::BF_MIDDLE;
      gfx::DrawEdge(canvas->Handle(), edge, pressed ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER,
                    gfx::BF_RECT | fill);
    } else if (!Transparent()) {
      canvas->Brush()->SetColor(Color());
      canvas->FillRect(r);
    }
  } else {
    gfx::TRect frame = r;
    gfx::DrawFrameControl(canvas->Handle(), frame, gfx::DFC_BUTTON,
                          gfx::DFCS_BUTTONPUSH | (pressed ? gfx::DFCS_PUSHED : 0));
    content = frame;
  }
  // Limited to unthemed drawing, because this fill would cover the element a style has just drawn.
  // It must come before the glyph for the same reason.
  if (FState == ui::bsExclusive && !StyleServicesEnabledVd()) {
    // A held-down button shows the face and the highlight mixed.
    canvas->Brush()->SetColor(MixColorsVd(gfx::clBtnFace, gfx::clBtnHighlight, 128));
    canvas->FillRect(content);
  }
  // There is no fallback between the lists: a disabled button without a disabled image list is
  // drawn without a glyph.
  gfx::TCustomImageList* images = enabled ? FImages : FDisabledImages;
  if (images != nullptr && FImageIndex >= 0 && FImageIndex < images->Count()) {
    // A 16-pixel image in a content area 20 wide starts 2 pixels in, or 3 when pressed. An image
    // larger than the area gets a negative offset and overhangs on both sides.
    int x = content.Left + (content.Width() - images->Width()) / 2;
    int y = content.Top + (content.Height() - images->Height()) / 2;
    if (pressed) {
      ++x;
      ++y;
    }
    images->Draw(canvas, x, y, FImageIndex, enabled);
  }
  auto* nav = dynamic_cast<TDBGridVdNavigatorPanel*>(Parent());
  // The comparison with this is needed because fields from MakeField keep the default index
  // nbFirstVd, which they share with the real first button.
  if (nav != nullptr && nav->Focused() && nav->FocusedButton() == FIndex && nav->NavButtons(FIndex) == this) {
    gfx::TRect focus = r;
    gfx::InflateRect(focus, -3, -3);
    // The focus frame shifts by the same pixel as the glyph, so the two move together on a press.
    if (pressed) gfx::OffsetRect(focus, 1, 1);
    canvas->DrawFocusRect(focus);
  }
}

void TNavButtonVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!FNavStyle.Contains(nsAllowTimer)) return;
  // The timer is made on the first repeating press, owned by the button, and reused afterwards.
  if (FRepeatTimer == nullptr) {
    FRepeatTimer = rtl::Create<ui::TTimer>(this);
    FRepeatTimer->SetOnTimer(rtl::TNotifyEvent(this, &TNavButtonVd::TimerExpired));
  }
  // The long delay is set on each press, since TimerExpired leaves the timer at the short
  // interval.
  FRepeatTimer->SetInterval(kFirstRepeatDelay);
  FRepeatTimer->SetEnabled(true);
}

void TNavButtonVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseUp(Button, Shift, X, Y);
  // The timer is null until a press with nsAllowTimer has made it.
  if (FRepeatTimer != nullptr) FRepeatTimer->SetEnabled(false);
}

// Runs on each tick of the held button. The first tick shortens the interval for the ones that
// follow.
void TNavButtonVd::TimerExpired(rtl::TObject*) {
  FRepeatTimer->SetInterval(kRepeatInterval);
  // A tick that finds the button not down or the capture gone skips the click but leaves the timer
  // running, so the repeats go on if the button is down again before the release.
  if (FState != ui::bsDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
    // Stops the timer before passing the exception on; otherwise an action that fails would be
    // tried again, and fail again, ten times a second.
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

// --- The data link.

void TNavDataLinkVd::Destroy() {
  // Cleared before the base is torn down, so that a notification raised on the way finds null and
  // does not reach the strip.
  FNavigator = nullptr;
  db::TDataLink::Destroy();
}

// The three notifications end in the same full refresh, so the link keeps no state of its own
// about what changed.
void TNavDataLinkVd::EditingChanged() {
  if (FNavigator != nullptr) FNavigator->RefreshButtonStates();
}

void TNavDataLinkVd::DataSetChanged() {
  if (FNavigator != nullptr) FNavigator->RefreshButtonStates();
}

void TNavDataLinkVd::ActiveChanged() {
  if (FNavigator != nullptr) FNavigator->RefreshButtonStates();
}

// --- Making the strip.

TNavButtonVd* TDBGridVdNavigatorPanel::MakeField(rtl::TNotifyEvent Painter) {
  // A field is a button used as a drawing surface: it gets no click handler, index or images here,
  // and its look comes entirely from Painter.
  auto* field = rtl::Create<TNavButtonVd>(this);
  field->SetParent(this);
  field->SetOnPaint(std::move(Painter));
  return field;
}

// The order matters: both hint lists and all the buttons must exist before InitHints, which writes
// to them, and auto-sizing is turned on last, when the fields it lays out are there.
void TDBGridVdNavigatorPanel::Construct() {
  ui::TCustomControl::Construct();
  ui::TControlStyle style = ControlStyle();
  style -= ui::TControlStyle{ui::csAcceptsControls, ui::csSetCaption, ui::csGestures};
  style += ui::TControlStyle{ui::csOpaque, ui::csNoDesignVisible};
  SetControlStyle(style);
  FDataLink = rtl::Owned<TNavDataLinkVd>(rtl::Create<TNavDataLinkVd>(this));
  FHints = rtl::Owned<rtl::TStringList>(rtl::Create<rtl::TStringList>());
  // Any edit of the user's hints, even of a single line through Hints(), reaches the buttons by
  // way of this event.
  FHints->SetOnChange(rtl::TNotifyEvent(this, &TDBGridVdNavigatorPanel::HintsChanged));
  FDefHints = rtl::Owned<rtl::TStringList>(rtl::Create<rtl::TStringList>());

  const rtl::TNotifyEvent info(this, &TDBGridVdNavigatorPanel::PaintInfo);
  const rtl::TNotifyEvent divider(this, &TDBGridVdNavigatorPanel::PaintDivider);
  FRecordsInfoPanel = MakeField(info);
  FNavButtonsDivider = MakeField(divider);
  for (int i = 0; i < kNavigateBtnCountVd; ++i) {
    const auto index = static_cast<TNavigateBtnVd>(i);
    auto* button = rtl::Create<TNavButtonVd>(this);
    button->SetParent(this);
    button->SetIndex(index);
    // The image index is the button's position, so an image list must hold its glyphs in the order
    // of TNavigateBtnVd.
    button->SetImageIndex(i);
    button->SetVisible(FVisibleButtons.Contains(index));
    button->SetOnClick(rtl::TNotifyEvent(this, &TDBGridVdNavigatorPanel::ClickHandler));
    button->SetOnMouseDown(ui::TMouseEvent(this, &TDBGridVdNavigatorPanel::BtnMouseDown));
    // Stepping back and forward are the actions that repeat while held; the other buttons act once
    // per press.
    if (index == nbPriorVd || index == nbNextVd) button->SetNavStyle(TNavButtonStyle{nsAllowTimer});
    FNavButtons[i] = button;
  }
  FFindEditDivider = MakeField(divider);
  FSelectionInfoDivider = MakeField(divider);
  FSelectionInfoPanel = MakeField(info);
  FSelectionInfoPanel->SetOnMouseUp(ui::TMouseEvent(this, &TDBGridVdNavigatorPanel::SelectionInfoMouseUp));
  InitHints();
  SetAutoSize(true);
}

void TDBGridVdNavigatorPanel::Destroy() {
  FDestroying = true;
  // The search panel is handed in from outside, so it is detached first; otherwise the base
  // teardown would free it along with the strip's child controls.
  if (FSearchPanelControl != nullptr && FSearchPanelControl->Parent() == this) FSearchPanelControl->SetParent(nullptr);
  // Unlinks from the dataset while the strip is still whole, before the base teardown removes the
  // buttons a refresh would touch.
  FDataLink->SetDataSource(nullptr);
  ui::TCustomControl::Destroy();
}

TCustomDBGridVd* TDBGridVdNavigatorPanel::Grid() const {
  // Looked up on each call, so it follows a change of parent. Callers must expect null, which also
  // comes back when the parent itself has no parent.
  return Parent() == nullptr ? nullptr : dynamic_cast<TCustomDBGridVd*>(Parent()->Parent());
}

// --- Properties.

void TDBGridVdNavigatorPanel::SetDataSource(db::TDataSource* Value) {
  if (Value == FDataLink->DataSource()) return;
  FDataLink->SetDataSource(Value);
  // During loading the refresh is left to Loaded, which does it once the properties are in.
  if (!ComponentState().Contains(rtl::csLoading)) RefreshButtonStates();
  // Asks to be told when the source is freed, so that Notification can unlink it.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TDBGridVdNavigatorPanel::SetVisibleButtons(TNavButtonSetVd Value) {
  if (FVisibleButtons == Value) return;
  FVisibleButtons = Value;
  UpdateVisibility();
}

void TDBGridVdNavigatorPanel::SetVisibleItems(TGridSBItemsVd Value) {
  if (FVisibleItems == Value) return;
  FVisibleItems = Value;
  UpdateVisibility();
  if (TCustomDBGridVd* grid = Grid()) grid->Invalidate();
}

void TDBGridVdNavigatorPanel::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  for (TNavButtonVd* button : FNavButtons) button->SetFlat(Value);
}

void TDBGridVdNavigatorPanel::SetImages(gfx::TCustomImageList* Value) {
  FImages = Value;
  UpdateVisibility();
}

void TDBGridVdNavigatorPanel::SetDisabledImages(gfx::TCustomImageList* Value) {
  FDisabledImages = Value;
  UpdateVisibility();
}

void TDBGridVdNavigatorPanel::SetBorderColor(gfx::TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  if (HandleAllocated()) Invalidate();
}

void TDBGridVdNavigatorPanel::SetHints(rtl::TStrings* Value) {
  // Both branches update the buttons through the list's change event. With the user's list empty,
  // the hints keep following the language texts, which InitHints reads afresh.
  if (Value->Text() == FDefHints->Text())
    FHints->Clear();
  else
    FHints->Assign(Value);
}

void TDBGridVdNavigatorPanel::SetSearchPanelControl(TSearchPanelControlVd* Value) {
  if (FSearchPanelControl == Value) return;
  // The old panel is detached only while it still sits here; if it has been given another parent
  // meanwhile, that parent keeps it.
  if (FSearchPanelControl != nullptr && FSearchPanelControl->Parent() == this) FSearchPanelControl->SetParent(nullptr);
  FSearchPanelControl = Value;
  if (Value != nullptr) {
    Value->FreeNotification(this);
    Value->SetParent(this);
  }
  UpdateVisibility();
}

bool TDBGridVdNavigatorPanel::CheckConfirmDelete() const {
  TCustomDBGridVd* grid = Grid();
  // Outside a grid there is no option to read, and the answer is false.
  return grid != nullptr && grid->Options().Contains(dgConfirmDelete);
}

// --- Hints.

void TDBGridVdNavigatorPanel::InitHints() {
  // Rebuilds the defaults, gives them to all the buttons, then lays the user's hints over them.
  // The texts must stand in the order of TNavigateBtnVd, as line i goes to button i.
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  FDefHints->Clear();
  for (const rtl::String* text :
       {&texts->FirstRecordVd(), &texts->PriorRecordVd(), &texts->NextRecordVd(), &texts->LastRecordVd(),
        &texts->InsertRecordVd(), &texts->DeleteRecordVd(), &texts->EditRecordVd(), &texts->PostEditVd(),
        &texts->CancelEditVd(), &texts->RefreshRecordVd()}) {
    FDefHints->Add(*text);
  }
  for (int i = 0; i < kNavigateBtnCountVd; ++i) FNavButtons[i]->SetHint(FDefHints->Strings(i));
  // With the user's lines "" and "Back", button 0 keeps its default, button 1 shows "Back" and the
  // rest keep theirs. Lines beyond the last button are ignored.
  for (int i = 0; i < kNavigateBtnCountVd && i < FHints->Count(); ++i) {
    if (!FHints->Strings(i).empty()) FNavButtons[i]->SetHint(FHints->Strings(i));
  }
}

void TDBGridVdNavigatorPanel::HintsChanged(rtl::TObject*) { InitHints(); }

// --- The framework's steps.

void TDBGridVdNavigatorPanel::Dispatch(ui::TMessage& Message) {
  // In each case the base handles the message first, so the strip's own step works from the state
  // the base has already updated.
  switch (Message.Msg) {
    case win::CM_ENABLEDCHANGED:
      ui::TCustomControl::Dispatch(Message);
      RefreshButtonStates();
      return;
    case win::CM_PARENTFONTCHANGED:
      ui::TCustomControl::Dispatch(Message);
      ParentFontChangedStep();
      return;
    case win::CM_VISIBLECHANGED:
      ui::TCustomControl::Dispatch(Message);
      ResizeOwner();
      return;
    case win::WM_WININICHANGE:
      ui::TCustomControl::Dispatch(Message);
      // A change of system settings reads the language texts again.
      InitHints();
      return;
    default: ui::TCustomControl::Dispatch(Message);
  }
}

// The hosted search panel's editor takes the grid's font face; its size stays the strip's.
void TDBGridVdNavigatorPanel::ParentFontChangedStep() {
  TCustomDBGridVd* grid = Grid();
  // The search panel may not have made its editor yet; then there is nothing to set.
  if (grid == nullptr || FSearchPanelControl == nullptr || FSearchPanelControl->FindEditor() == nullptr) return;
  gfx::TFont* font = FSearchPanelControl->FindEditor()->Font();
  font->SetName(grid->Font()->Name());
  font->SetCharset(grid->Font()->Charset());
}

void TDBGridVdNavigatorPanel::ResizeOwner() {
  if (FOnWidthChange) FOnWidthChange(this);
}

void TDBGridVdNavigatorPanel::Loaded() {
  ui::TCustomControl::Loaded();
  // Lays the fields out for the loaded size and takes on the width they need, leaving the bounds
  // alone when it already fits.
  const int w = LayoutFields(Width(), Height());
  if (w != Width()) SetBounds(Left(), Top(), w, Height());
  InitHints();
  RefreshButtonStates();
}

void TDBGridVdNavigatorPanel::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TCustomControl::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  // DataSource() reads through FDataLink, so the link is tested first: a notification may arrive
  // before Construct has made it.
  if (FDataLink != nullptr && AComponent == DataSource()) SetDataSource(nullptr);
  if (AComponent == FSearchPanelControl) FSearchPanelControl = nullptr;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
}

// The fields are laid out for the size offered, which stands: the width is the one
// ResetWidth chose, within what the scroll-bar panel leaves the strip.
bool TDBGridVdNavigatorPanel::CanAutoSize(int& NewWidth, int& NewHeight) {
  // The base can ask for a size before the fields exist, hence the test. One pixel is held back
  // each way for the line PaintBorder draws: an offer of 300 by 17 is laid out as 299 by 16.
  if (FRecordsInfoPanel != nullptr) LayoutFields(NewWidth - 1, NewHeight - 1);
  return true;
}

void TDBGridVdNavigatorPanel::CreateWnd() {
  ui::TCustomControl::CreateWnd();
  // The info is worked out before the layout that depends on it, and the holder is told last, when
  // the strip's fields are in place.
  UpdateInfo();
  LayoutFields(Width() - 1, Height() - 1);
  ResizeOwner();
}

void TDBGridVdNavigatorPanel::Resize() {
  ui::TCustomControl::Resize();
  LayoutFields(Width() - 1, Height() - 1);
}

// --- Painting.

void TDBGridVdNavigatorPanel::Paint() {
  gfx::TCanvas* canvas = Canvas();
  const gfx::TRect client = GetClientRect();
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->Flat()) {
    // The grid's colours are brought up to date before they are read for the gradient.
    grid->UpdateInternalColors();
    gfx::GradientFillCanvas(canvas, grid->InternalColor(), grid->InternalFixedColor(), client, gfx::gdVertical);
  } else {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    if (grid != nullptr && CustomStyleActiveVd()) {
      canvas->Brush()->SetColor(grid->InternalColor());
      canvas->FillRect(client);
    }
  }
  // The border comes last, as the fills above cover the whole client area.
  PaintBorder();
}

// The frame's line along the top and down the right side. The platform's controls have no
// bevelled frame outside their client area, so the line takes the client's edge pixels.
void TDBGridVdNavigatorPanel::PaintBorder() {
  gfx::TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(gfx::StyleServices()->GetSystemColor(FBorderColor));
  // In a right-to-left layout the side line moves to the left edge. LineTo leaves out its end
  // point, so in a client 200 wide the top line covers pixels 0 to 199 and the side line stands at
  // 199.
  const int right = UseRightToLeftAlignment() ? 0 : ClientWidth() - 1;
  canvas->MoveTo(0, 0);
  canvas->LineTo(ClientWidth(), 0);
  canvas->MoveTo(right, 0);
  canvas->LineTo(right, ClientHeight());
}

void TDBGridVdNavigatorPanel::PaintDivider(rtl::TObject* Sender) {
  // The cast holds because this painter is attached just to fields from MakeField. The line takes
  // the field's first pixel column, and the rest of its width is left unpainted.
  auto* field = static_cast<TNavButtonVd*>(Sender);
  gfx::TCanvas* canvas = field->Canvas();
  canvas->Pen()->SetColor(gfx::StyleServices()->GetSystemColor(FBorderColor));
  canvas->MoveTo(0, 0);
  canvas->LineTo(0, field->Height());
}

void TDBGridVdNavigatorPanel::PaintInfo(rtl::TObject* Sender) {
  TCustomDBGridVd* grid = Grid();
  // Without a grid or an active dataset both info fields stay blank.
  if (grid == nullptr || !grid->DataLink()->Active()) return;
  auto* field = static_cast<TNavButtonVd*>(Sender);
  gfx::TCanvas* canvas = field->Canvas();
  const bool records = field == FRecordsInfoPanel;
  canvas->Font()->SetName(grid->Font()->Name());
  // The record count is set one size smaller than the strip's font: 7 for a strip at 8.
  canvas->Font()->SetSize(records ? Font()->Size() - 1 : Font()->Size());
  canvas->Font()->SetColor(grid->InternalFontColor());
  // A clear brush keeps the text from painting a box over the background.
  canvas->Brush()->SetStyle(gfx::bsClear);
  gfx::TRect r = field->GetClientRect();
  unsigned format = gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  if (UseRightToLeftReading()) format |= gfx::DT_RTLREADING;
  // The record count is made up at each painting, while the selection's text is the stored one and
  // is as fresh as its last update.
  const rtl::String text = records ? RecordsInfoText() : FSelectionInfoPanelText;
  gfx::DrawText(canvas->Handle(), text, r, format);
}

void TDBGridVdNavigatorPanel::WindowFocusChanged(bool Focused, ui::HWND OtherWindow) {
  ui::TCustomControl::WindowFocusChanged(Focused, OtherWindow);
  // The focus frame in PaintFace depends on the strip having the focus, so the button must be
  // redrawn both when it comes and when it goes.
  FNavButtons[FFocusedButton]->Invalidate();
}

// Asks a dialog to pass the arrow keys to the strip rather than use them to move between controls.
ui::LRESULT TDBGridVdNavigatorPanel::WantedKeys() { return win::DLGC_WANTARROWS; }

}  // namespace vd
