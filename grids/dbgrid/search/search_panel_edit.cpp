/*
 * Implements the find editor of the search strip, a combo box that hands its keys, clicks, filter
 * requests and border colour to the panel that owns it. Text changes arrive in Change, which
 * reports them to the panel through UserChanged unless FInternalChanging marks them as set by the
 * program. Focus and mouse events switch the colour between an idle blend and the window colour,
 * while the non-client code reserves and paints a thin border. When the owner is not a panel, the
 * forwarding steps do nothing and the border falls back to a system colour.
 */
#include "grids/dbgrid/search/search_panel_control.h"

#include <algorithm>

#include "components/base/text_drawing.h"
#include "components/tools/painting/color_math.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace vd {

namespace {

// How far the idle editor's colour moves from its parent's toward the window colour.
constexpr rtl::Integer kSearchEditIdleMix = 170;

}  // namespace

void TSearchPanelTextEditVd::Construct() {
  TDBComboBoxVd::Construct();
  // Texts searched before come back sorted and once each; a search is case-sensitive.
  if (auto* items = dynamic_cast<rtl::TStringList*>(Items()); items != nullptr) {
    // Sorting has to be on for dupIgnore to work: an unsorted string list does not check for
    // duplicates.
    items->SetSorted(true);
    items->SetDuplicates(rtl::dupIgnore);
  }
  SetCaseInsensitiveTextSearch(false);
  EditButton()->SetVisible(false);
}

TSearchPanelControlVd* TSearchPanelTextEditVd::SearchPanelControl() const {
  return dynamic_cast<TSearchPanelControlVd*>(Owner());
}

void TSearchPanelTextEditVd::SetMiniHeight(bool Value) {
  if (FMiniHeight == Value) return;
  FMiniHeight = Value;
  // Without a window handle there is no edit rectangle to update yet, so only the flag is stored.
  if (HandleAllocated()) UpdateEditRect();
}

int TSearchPanelTextEditVd::NeededHeight() {
  // A font 16 pixels high gives 19 in mini height and 21 otherwise. The two extra pixels match the
  // one that GetEditRectForText takes off the top and the bottom.
  return GetFontTextHeightVd(nullptr, Font(), false) + (FMiniHeight ? 3 : 5);
}

void TSearchPanelTextEditVd::SetTextInternally(const rtl::String& AText) {
  {
    // While the flag is set, Change skips UserChanged. The inner block restores it before the
    // listeners run, so a text change they make counts by the usual rules.
    rtl::TemporaryChange<bool> internal(FInternalChanging, true);
    SetText(AText);
  }
  SetModified(false);
  DoUpdateModified();
}

void TSearchPanelTextEditVd::DoUpdateModified() {
  if (FOnUpdateModified) FOnUpdateModified(this);
}

void TSearchPanelTextEditVd::CancelSearchEditorMode() {
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->CancelSearchEditorMode();
}

void TSearchPanelTextEditVd::ApplySearchFilter() {
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->ApplySearchFilter();
}

void TSearchPanelTextEditVd::ClearSearchFilter() {
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->ClearSearchFilter();
}

void TSearchPanelTextEditVd::CancelFilter() {
  {
    rtl::TemporaryChange<bool> internal(FInternalChanging, true);
    SetText(rtl::String());
  }
  SetModified(false);
  FTextAppliedAsFilter = true;
  DoUpdateModified();
}

gfx::TColor TSearchPanelTextEditVd::GetBorderColor() {
  TSearchPanelControlVd* panel = SearchPanelControl();
  return panel != nullptr ? panel->GetFindEditorBorderColor() : gfx::clBtnShadow;
}

void TSearchPanelTextEditVd::UserChanged() {
  // The panel's hook runs before the flag is cleared, so a value the hook gives
  // FTextAppliedAsFilter does not survive; listeners of DoUpdateModified see it false.
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->FindEditorUserChanged();
  FTextAppliedAsFilter = false;
  DoUpdateModified();
}

void TSearchPanelTextEditVd::Change() {
  TDBComboBoxVd::Change();
  if (!FInternalChanging) UserChanged();
}

// --- Keys and mouse: the panel sees each key first and may clear it.

void TSearchPanelTextEditVd::KeyDown(win::WORD& Key, ui::TShiftState Shift) {
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->FindEditorKeyDown(Key, Shift);
  if (Key != 0) TDBComboBoxVd::KeyDown(Key, Shift);
}

void TSearchPanelTextEditVd::KeyUp(win::WORD& Key, ui::TShiftState Shift) {
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->FindEditorKeyUp(Key, Shift);
  if (Key != 0) TDBComboBoxVd::KeyUp(Key, Shift);
}

void TSearchPanelTextEditVd::KeyPress(char16_t& Key) {
  if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->FindEditorKeyPress(Key);
  if (Key != 0) TDBComboBoxVd::KeyPress(Key);
}

void TSearchPanelTextEditVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (Button == ui::mbLeft && CanFocus())
    if (TSearchPanelControlVd* panel = SearchPanelControl()) panel->SetMasterControlSearchEditMode(true);
  TDBComboBoxVd::MouseDown(Button, Shift, X, Y);
}

// TAB leaves the search mode, which the panel decides, not the dialog navigation.
win::LRESULT TSearchPanelTextEditVd::WantedKeys() { return TDBComboBoxVd::WantedKeys() | win::DLGC_WANTTAB; }

void TSearchPanelTextEditVd::GetEditRectForText(ui::TRect& Rect) {
  TDBComboBoxVd::GetEditRectForText(Rect);
  // A base rectangle of (0, 0, 100, 20) becomes (2, 1, 98, 19), or (2, 0, 98, 20) in mini height.
  Rect.Left += 2;
  Rect.Right -= 2;
  if (!FMiniHeight) {
    Rect.Top += 1;
    Rect.Bottom -= 1;
  }
}

// --- Colours: the idle editor blends into its panel; hovered or focused it is an edit.

gfx::TColor TSearchPanelTextEditVd::IdleColor(bool ThroughStyle) const {
  const gfx::TColor parentColor = Parent() != nullptr ? Parent()->Color() : gfx::clBtnFace;
  // Without the style the two system colours are mixed as they are; with it each is first resolved
  // to the style's own colour.
  if (!ThroughStyle) return MixColorsVd(parentColor, gfx::clWindow, kSearchEditIdleMix);
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  return MixColorsVd(style->GetSystemColor(parentColor), style->GetSystemColor(gfx::clWindow), kSearchEditIdleMix);
}

void TSearchPanelTextEditVd::CreateWnd() {
  TDBComboBoxVd::CreateWnd();
  SetColor(IdleColor(true));
}

void TSearchPanelTextEditVd::DoEnter() {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  SetColor(style->GetSystemColor(gfx::clWindow));
  Font()->SetColor(style->GetSystemColor(gfx::clWindowText));
  // Clearing goes through SetTextInternally so that merely entering the editor is not reported as
  // a user's change.
  if (FIsEmptyState) SetTextInternally(rtl::String());
  TDBComboBoxVd::DoEnter();
}

void TSearchPanelTextEditVd::DoExit() {
  SetColor(IdleColor(false));
  // Remembered for the next DoEnter, which empties the text only if it was empty on leaving.
  FIsEmptyState = Text().empty();
  TDBComboBoxVd::DoExit();
}

// --- The window: a flat one-pixel bevel on every edge, drawn in the border colour.

void TSearchPanelTextEditVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_NCCALCSIZE: return NCCalcSize(Message);
    default: TDBComboBoxVd::Dispatch(Message);
  }
}

bool TSearchPanelTextEditVd::PaintsOwnFrame() {
  PaintBorder();
  return true;
}

// Under the mouse the editor shows the window colour; left unfocused, its idle look.
void TSearchPanelTextEditVd::MouseAboveChanged(bool Above) {
  TDBComboBoxVd::MouseAboveChanged(Above);
  if (Above)
    SetColor(gfx::StyleServices()->GetSystemColor(gfx::clWindow));
  else if (!Focused())
    SetColor(IdleColor(true));
}

void TSearchPanelTextEditVd::NCCalcSize(ui::TMessage& Message) {
  // Calls the inherited Dispatch directly, since this class's own would route the message back
  // here. The base computes the client rectangle first, and the border is then cut from its
  // result.
  TDBComboBoxVd::Dispatch(Message);
  // LParam points to a rectangle or to a structure that begins with one, so the cast fits both
  // forms of the message.
  if (auto* r = reinterpret_cast<ui::TRect*>(Message.LParam); r != nullptr) {
    // The limits keep the rectangle from turning inside out: edges 0 and 100 become 1 and 99,
    // while 10 and 10 stay as they are.
    r->Left = std::min(r->Left + 1, r->Right);
    r->Top = std::min(r->Top + 1, r->Bottom);
    r->Right = std::max(r->Right - 1, r->Left);
    r->Bottom = std::max(r->Bottom - 1, r->Top);
  }
}

void TSearchPanelTextEditVd::PaintBorder() { FrameWindowVd(this, GetBorderColor()); }

}  // namespace vd
