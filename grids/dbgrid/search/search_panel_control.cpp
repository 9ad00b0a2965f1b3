#include "grids/dbgrid/search/search_panel_control.h"

#include <algorithm>
#include <cstdint>

#include "components/base/language_consts.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/input_routines.h"
#include "grids/dbgrid/search/search_panel_res.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"

namespace vd {

namespace {

// The image every find button starts with, before its state picks one: index + 9.
constexpr int kFindButtonFirstImage = 9;
const gfx::TColor kSearchPanelFrameColor = gfx::RGB(226, 222, 197);

[[noreturn]] void RaiseSearchPanelHookMissing(const char16_t* Name) {
  throw rtl::Exception(rtl::String(u"Method TSearchPanelControlVd.") + Name + u" is not implemented.");
}

void SetFindButtonImage(TNavFindButtonVd* Button, int Index) {
  TButtonImagesVd* images = Button->ButtonImages();
  images->SetNormalIndex(Index);
  images->SetHotIndex(Index);
  images->SetPressedIndex(Index);
  images->SetDisabledIndex(Index);
}

}  // namespace

// --- The buttons.

void TNavFindButtonVd::Paint() {
  if (FIndex != gnfbSearchInfoBoxVd) {
    TCustomSpeedButtonVd::Paint();
    return;
  }
  auto* panel = dynamic_cast<TSearchPanelControlVd*>(Owner());
  const rtl::String text = panel != nullptr ? panel->GetSearchInfoText() : rtl::String();
  gfx::TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(gfx::clGrayText);
  canvas->Brush()->SetStyle(gfx::bsClear);
  WriteCellTextVd(canvas, ClientRect(), false, 0, 0, text, rtl::taCenter, ui::tlCenter, false, false, 0, 0, false,
                  true);
}

void TNavFindButtonVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  TCustomSpeedButtonVd::MouseDown(Button, Shift, X, Y);
  if (FOnPostMouseDown) FOnPostMouseDown(this, Button, Shift, X, Y);
}

// --- Creation.

void TSearchPanelControlVd::Construct() {
  ui::TCustomControl::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Exclude(ui::csSetCaption);
  SetControlStyle(style);
  InitItems();
  SetDoubleBuffered(true);
  SetText(rtl::String());
}

void TSearchPanelControlVd::InitItems() {
  FMinBtnSize = ui::TPoint(10, 10);
  FFindEditor = CreateFindEditor();
  FFindEditor->SetFlat(true);
  FFindEditor->SetBounds(0, 1, 100, 9);
  FFindEditor->SetBorderStyle(ui::bsNone);
  FFindEditor->SetCtl3D(true);
  FFindEditor->SetTabStop(false);
  FFindEditor->SetParent(this);
  FFindEditor->SetAutoSize(false);
  FFindEditor->SetIsEmptyState(true);
  FFindEditor->Font()->SetColor(gfx::clGrayText);
  FFindEditor->SetOnUpdateModified(rtl::TNotifyEvent(this, &TSearchPanelControlVd::UpdateButtonStates));
  FFindEditor->EditButton()->SetVisible(false);
  for (int i = 0; i < static_cast<int>(FFindButtons.size()); ++i) {
    auto* button = rtl::Create<TNavFindButtonVd>(this);
    button->SetFlat(true);
    button->SetIndex(static_cast<TDBGridVdNavigatorFindBtn>(i));
    SetFindButtonImage(button, i + kFindButtonFirstImage);
    button->SetEnabled(true);
    button->SetBounds(85 + 10 * i, 0, 10, 10);
    button->SetOnClick(rtl::TNotifyEvent(this, &TSearchPanelControlVd::FindButtonClick));
    button->SetOnPostMouseDown(ui::TMouseEvent(this, &TSearchPanelControlVd::FindButtonPostMouseDown));
    button->SetParent(this);
    FFindButtons[static_cast<size_t>(i)] = button;
  }
  UpdateLanguageVars();
}

TSearchPanelTextEditVd* TSearchPanelControlVd::CreateFindEditor() { return rtl::Create<TSearchPanelTextEditVd>(this); }

void TSearchPanelControlVd::UpdateLanguageVars() {
  ResetVisibleControls();
  FFindEditor->EmptyDataInfo()->SetText(VoDidLanguageConsts()->SearchPanelEditorPromptText());
}

void TSearchPanelControlVd::ResetVisibleControls() {
  if (TSearchPanelRes* res = SearchPanelRes()) {
    for (TNavFindButtonVd* button : FFindButtons) {
      button->ButtonImages()->SetNormalImages(res->GetIMList10());
      button->ButtonImages()->SetDisabledImages(res->GetIMList10Disabled());
    }
  }
  TNavFindButtonVd* filterButton = FFindButtons[gnfbCancelSearchFilterVd];
  if (const bool filterVisible = MasterControlFilterEnabled(); filterButton->Visible() != filterVisible) {
    filterButton->SetVisible(filterVisible);
    LayoutControls(Width(), Height());
  }
  FFindButtons[gnfbOptionsVd]->SetVisible(OptionsButtonVisible());
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  filterButton->SetHint(texts->SearchPanelApplyFilterVd());
  FFindButtons[gnfbFindNextVd]->SetHint(texts->SearchPanelFindNextVd());
  FFindButtons[gnfbFindPrevVd]->SetHint(texts->SearchPanelFindPrevVd());
  FFindButtons[gnfbOptionsVd]->SetHint(texts->SearchPanelOptionsVd());
  RealignControls();
}

// --- Size and place.

void TSearchPanelControlVd::SetLocation(TSearchPanelLocationVd Value) {
  if (FLocation == Value) return;
  FLocation = Value;
  FFindEditor->SetMiniHeight(Value == splHorzScrollBarExtraPanelVd);
}

int TSearchPanelControlVd::CalcAutoHeight() { return FFindEditor->NeededHeight() + 7; }

void TSearchPanelControlVd::RealignControls() {
  if (HandleAllocated()) LayoutControls(Width(), Height());
}

void TSearchPanelControlVd::Resize() {
  ui::TCustomControl::Resize();
  LayoutControls(Width(), Height());
}

void TSearchPanelControlVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_SIZE:
      ui::TCustomControl::Dispatch(Message);
      LayoutControls(win::LOWORD(static_cast<std::uintptr_t>(Message.LParam)),
                     win::HIWORD(static_cast<std::uintptr_t>(Message.LParam)));
      return;
    // The panel paints its whole face itself; no frame is drawn around it.
    case win::WM_NCPAINT: return;
    default: ui::TCustomControl::Dispatch(Message);
  }
}

void TSearchPanelControlVd::LayoutControls(int AWidth, int AHeight) {
  (void)AWidth;
  if (ComponentState().Contains(rtl::csLoading) || !HandleAllocated()) return;
  FButtonWidth = AHeight - 1;
  const bool rightToLeft = UseRightToLeftAlignment();
  const int clientWidth = ClientWidth();
  int x = rightToLeft ? 3 : clientWidth - 3;
  for (int i = static_cast<int>(FFindButtons.size()) - 1; i >= 0; --i) {
    TNavFindButtonVd* button = FFindButtons[static_cast<size_t>(i)];
    if (!button->Visible()) {
      button->SetBounds(0, 0, 0, 0);
      continue;
    }
    const int w = i == gnfbSearchInfoBoxVd ? GetSearchInfoBoxWidth() : FButtonWidth;
    if (rightToLeft) {
      x += w;
      button->SetBounds(x - w, 0, w, FButtonWidth);
    } else {
      button->SetBounds(x - w, 0, w, FButtonWidth);
      x -= w;
    }
  }
  int editHeight = 0;
  int editTop = 0;
  if (FLocation == splGridTopVd) {
    editHeight = AHeight - 7;
    editTop = 3;
  } else {
    editHeight = FFindEditor->NeededHeight();
    editTop = editHeight < AHeight ? (AHeight + editHeight) / 2 - editHeight : 0;
  }
  gfx::TRect bounds;
  if (!rightToLeft) {
    if (CustomStyleActiveVd() && FLocation != splGridTopVd) ++editHeight;
    bounds = gfx::TRect(3, editTop, 3 + x - 4, editTop + editHeight);
  } else if (FLocation == splGridTopVd) {
    bounds = gfx::TRect(x + 1, 3, x + 1 + clientWidth - x - 5, 3 + AHeight - 7);
  } else {
    bounds = gfx::TRect(x, editTop, x + clientWidth - x - 4, editTop + editHeight);
  }
  FFindEditor->SetBounds(bounds.Left, bounds.Top, std::max(bounds.Width(), 0), std::max(bounds.Height(), 0));
}

// --- Painting.

void TSearchPanelControlVd::Paint() {
  gfx::TColor fromColor = gfx::clBtnFace;
  gfx::TColor toColor = gfx::clBtnFace;
  gfx::TColor highlightColor = gfx::clHighlight;
  GetPaintColors(fromColor, toColor, highlightColor);
  gfx::TRect rect = ClientRect();
  if (FLocation == splGridTopVd) rect.Bottom -= 1;
  if (!StyleServicesEnabledVd()) fromColor = toColor;
  gfx::TCanvas* canvas = Canvas();
  FillGradientRectVd(canvas, rect, fromColor, toColor);
  if (FLocation == splGridTopVd) {
    const gfx::TRect client = ClientRect();
    canvas->Pen()->SetColor(GetBorderColor());
    canvas->MoveTo(client.Left, client.Bottom - 1);
    canvas->LineTo(client.Right - 1, client.Bottom - 1);
    canvas->LineTo(client.Right - 1, client.Top);
  }
}

void TSearchPanelControlVd::PaintFrame() {
  if (!CustomStyleActiveVd()) FrameWindowVd(this, kSearchPanelFrameColor);
}

void FrameWindowVd(ui::TWinControl* Control, gfx::TColor Color) {
  if (!Control->HandleAllocated()) return;
  win::HDC dc = win::GetWindowDC(Control->Handle());
  if (dc == nullptr) return;
  rtl::ScopeExit release([&] { win::ReleaseDC(Control->Handle(), dc); });
  rtl::Owned<gfx::TCanvas> canvas(rtl::Create<gfx::TCanvas>());
  canvas->SetHandle(dc);
  rtl::ScopeExit detach([&] { canvas->SetHandle(nullptr); });
  canvas->Brush()->SetColor(Color);
  canvas->FrameRect(gfx::TRect{0, 0, Control->Width(), Control->Height()});
}

// --- The buttons' state and actions.

void TSearchPanelControlVd::UpdateButtonStates(rtl::TObject* Sender) {
  (void)Sender;
  if (Parent() == nullptr) return;
  TNavFindButtonVd* filterButton = FFindButtons[gnfbCancelSearchFilterVd];
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  if (FFindEditor->TextAppliedAsFilter()) {
    SetFindButtonImage(filterButton, SearchPanelResCancelFilter);
    filterButton->SetEnabled(CancelSearchFilterEnable());
    FFindEditor->ClearUndo();
    filterButton->SetHint(texts->SearchPanelCancelFilterVd());
  } else {
    SetFindButtonImage(filterButton, SearchPanelResApplyFilter);
    filterButton->SetEnabled(true);
    filterButton->SetHint(texts->SearchPanelApplyFilterVd());
  }
  const bool hasText = !FFindEditor->Text().empty();
  for (TDBGridVdNavigatorFindBtn index : {gnfbFindNextVd, gnfbFindPrevVd}) {
    FFindButtons[index]->SetVisible(true);
    FFindButtons[index]->SetEnabled(hasText);
  }
}

void TSearchPanelControlVd::FindButtonClick(rtl::TObject* Sender) {
  if (auto* button = dynamic_cast<TNavFindButtonVd*>(Sender)) ExecuteFindButton(button->Index());
}

void TSearchPanelControlVd::FindNext() {
  MasterControlFindNext();
  FFindEditor->SetModified(false);
  FFindEditor->ClearUndo();
}

void TSearchPanelControlVd::FindPrev() {
  MasterControlFindPrev();
  FFindEditor->SetModified(false);
  FFindEditor->ClearUndo();
}

void TSearchPanelControlVd::ExecuteFindButton(TDBGridVdNavigatorFindBtn Index) {
  if (!CanPerformSearchActionInMasterControl()) return;
  if (!GetMasterControlSearchEditMode()) SetMasterControlSearchEditMode(true);
  switch (Index) {
    case gnfbCancelSearchFilterVd:
      if (FFindEditor->TextAppliedAsFilter())
        FFindEditor->CancelSearchEditorMode();
      else
        FFindEditor->ApplySearchFilter();
      break;
    case gnfbFindNextVd: FindNext(); break;
    case gnfbFindPrevVd: FindPrev(); break;
    case gnfbSearchInfoBoxVd:
    case gnfbOptionsVd: break;
  }
}

void TSearchPanelControlVd::ApplySearchFilter() {
  MasterControlApplySearchFilter();
  FFindEditor->SetModified(false);
  FFindEditor->SetTextAppliedAsFilter(true);
  FFindEditor->DoUpdateModified();
}

void TSearchPanelControlVd::CancelSearchEditorMode() {
  FFindEditor->SetTextInternally(rtl::String());
  MasterControlCancelSearchEditorMode();
  FFindEditor->SetModified(false);
  FFindEditor->SetTextAppliedAsFilter(false);
  FFindEditor->DoUpdateModified();
}

rtl::String TSearchPanelControlVd::GetSearchingText() { return FFindEditor->Text(); }

bool TSearchPanelControlVd::IsSearchingState() { return FFindEditor->Focused() && !FFindEditor->Text().empty(); }

// --- The editor's keys.

void TSearchPanelControlVd::FindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift) {
  MasterControlProcessFindEditorKeyDown(Key, Shift);
  if (Shift.Contains(ui::ssShift) || Shift.Contains(ui::ssAlt) || Shift.Contains(ui::ssCtrl)) return;
  switch (Key) {
    case win::VK_DOWN:
      FindNext();
      Key = 0;
      break;
    case win::VK_UP:
      FindPrev();
      Key = 0;
      break;
    case win::VK_TAB:
      SetMasterControlSearchEditMode(false);
      Key = 0;
      break;
    default: break;
  }
}

void TSearchPanelControlVd::FindEditorKeyPress(char16_t& Key) {
  ProcessMasterControlSearchPanelFindEditorKeyPress(Key);
  if (FFindEditor->ListVisible()) return;
  if (Key == u'\x1B') {
    CancelSearchEditorMode();
    Key = 0;
  } else if (Key == u'\r') {
    if (FFindEditor->Text().empty())
      CancelSearchEditorMode();
    else if (MasterControlFilterEnabled())
      ApplySearchFilter();
    else if (win::GetKeyState(win::VK_SHIFT) < 0)
      FindPrev();
    else
      FindNext();
    Key = 0;
  }
}

// --- The options menu.

void TSearchPanelControlVd::FindButtonPostMouseDown(rtl::TObject* Sender, ui::TMouseButton Button,
                                                    ui::TShiftState Shift, int X, int Y) {
  AcquireMasterControlFocus();
  if (TabStop() && !Focused() && CanFocus()) {
    SetFocus();
    if (!Focused()) return;
  }
  if (Sender == FFindButtons[gnfbOptionsVd]) ShowOptionsMenu(Sender, Button, Shift, X, Y);
}

void TSearchPanelControlVd::ShowOptionsMenu(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift,
                                            int X, int Y) {
  (void)Shift;
  (void)X;
  (void)Y;
  if (Button != ui::mbLeft) return;
  TPopupMenuVd* menu = nullptr;
  BuildOptionsPopupMenu(menu);
  if (menu == nullptr || menu->Items()->Count() == 0) return;
  auto* button = dynamic_cast<ui::TControl*>(Sender);
  if (button == nullptr) button = FFindButtons[gnfbOptionsVd];
  button->Invalidate();
  const ui::TPoint corner = UseRightToLeftAlignment() ? ui::TPoint(button->Width(), button->Height())
                                                      : ui::TPoint(0, button->Height());
  const ui::TPoint at = button->ClientToScreen(corner);
  menu->Popup(at.X, at.Y);
  // The press that opened the menu must not come back as a click once it is gone.
  ConsumePendingClickVd(button);
  button->Perform(win::WM_LBUTTONUP, 0, 0);
}

void TSearchPanelControlVd::BuildOptionsPopupMenu(TPopupMenuVd*& Menu) {
  Menu = GetSearchPanelOptionsMenu();
  Menu->Items()->Clear();
  if (FTestMenuItem == nullptr) FTestMenuItem = rtl::Create<TMenuItemVd>(this);
  FTestMenuItem->SetCaption(u"Test");
  FTestMenuItem->SetOnClick({});
  FTestMenuItem->SetEnabled(true);
  Menu->Items()->Add(FTestMenuItem);
}

// --- The hooks only the master can answer.

bool TSearchPanelControlVd::CancelSearchFilterEnable() { RaiseSearchPanelHookMissing(u"CancelSearchFilterEnable"); }
bool TSearchPanelControlVd::GetMasterControlSearchEditMode() {
  RaiseSearchPanelHookMissing(u"GetMasterControlSearchEditMode");
}
bool TSearchPanelControlVd::MasterControlFilterEnabled() { RaiseSearchPanelHookMissing(u"MasterControlFilterEnabled"); }
void TSearchPanelControlVd::AcquireMasterControlFocus() { RaiseSearchPanelHookMissing(u"AcquireMasterControlFocus"); }
void TSearchPanelControlVd::MasterControlApplySearchFilter() {
  RaiseSearchPanelHookMissing(u"MasterControlApplySearchFilter");
}
void TSearchPanelControlVd::MasterControlCancelSearchEditorMode() {
  RaiseSearchPanelHookMissing(u"MasterControlCancelSearchEditorMode");
}
void TSearchPanelControlVd::MasterControlFindNext() { RaiseSearchPanelHookMissing(u"MasterControlFindNext"); }
void TSearchPanelControlVd::MasterControlFindPrev() { RaiseSearchPanelHookMissing(u"MasterControlFindPrev"); }
void TSearchPanelControlVd::MasterControlProcessFindEditorKeyDown(win::WORD& Key, ui::TShiftState Shift) {
  (void)Key;
  (void)Shift;
  RaiseSearchPanelHookMissing(u"MasterControlProcessFindEditorKeyDown");
}
void TSearchPanelControlVd::ProcessMasterControlSearchPanelFindEditorKeyPress(char16_t& Key) {
  (void)Key;
  RaiseSearchPanelHookMissing(u"ProcessMasterControlSearchPanelFindEditorKeyPress");
}
void TSearchPanelControlVd::SetMasterControlSearchEditMode(bool Value) {
  (void)Value;
  RaiseSearchPanelHookMissing(u"SetMasterControlSearchEditMode");
}
bool TSearchPanelControlVd::CanPerformSearchActionInMasterControl() {
  RaiseSearchPanelHookMissing(u"CanPerformSearchActionInMasterControl");
}
gfx::TColor TSearchPanelControlVd::GetFindEditorBorderColor() {
  RaiseSearchPanelHookMissing(u"GetFindEditorBorderColor");
}
gfx::TColor TSearchPanelControlVd::GetBorderColor() { RaiseSearchPanelHookMissing(u"GetBorderColor"); }
bool TSearchPanelControlVd::FilterOnTyping() { RaiseSearchPanelHookMissing(u"FilterOnTyping"); }
bool TSearchPanelControlVd::FilterEnabled() { RaiseSearchPanelHookMissing(u"FilterEnabled"); }
void TSearchPanelControlVd::GetPaintColors(gfx::TColor& FromColor, gfx::TColor& ToColor,
                                           gfx::TColor& HighlightColor) {
  (void)FromColor;
  (void)ToColor;
  (void)HighlightColor;
  RaiseSearchPanelHookMissing(u"GetPaintColors");
}

}  // namespace vd
