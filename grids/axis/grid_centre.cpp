/*
 * Decides what an edit button does when nobody else handles it, fills a column's popup menu, and
 * holds the process-wide centre and cursor slots. Button events enter through
 * EditButtonDefaultAction, which picks the picture or the text routine by the bar's kind; in both,
 * drop-down styles act on the press and the ellipsis style on the click. Menu items carry their
 * bar, so a click comes back to the centre and is passed on to that bar. InitGridCentreVd must run
 * before the cursors can load, and FinalizeGridCentreVd has to be called as many times to release
 * it all.
 */
#include "grids/axis/grid_centre.h"

#include <memory>

#include "components/base/cursors.h"
#include "components/edit/edit_services.h"
#include "components/tools/images/graphic_providers.h"
#include "components/tools/editors/memo_edit_form_hook.h"
#include "components/tools/editors/picture_edit_form_hook.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_drop_down_params.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/screen.h"
#include "platform/win/backend.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// Created by the first InitGridCentreVd. Whichever centre stands here at the last
// FinalizeGridCentreVd is freed by it.
TDBAxisGridVdCenter* CentreInstance = nullptr;
// Starts not yet matched by a finalize. While it is 0, CentreEnsureCursors loads nothing.
int CentreInitCount = 0;
// Screen slots, 0 while not loaded. The down slot alone is tested to tell whether all three were
// loaded.
int CentreDownCursor = 0;
int CentreRightCursor = 0;
int CentreLeftCursor = 0;

// Both drop-down styles open on the mouse press, so the callers pair this test with IsMouseDown.
bool CentreIsDropDownStyle(TEditButtonVd* Button) {
  return Button->Style() == ebsDropDownVd || Button->Style() == ebsAltDropDownVd;
}

// Text-kind fields: what the text action serves.
bool CentreIsTextField(db::TField* Field) {
  // A type missing from this list gets no default text action, and Handled stays as the caller set
  // it.
  switch (Field->DataType()) {
    case db::ftString:
    case db::ftMemo:
    case db::ftFmtMemo:
    case db::ftFixedChar:
    case db::ftWideString:
    case db::ftOraClob:
    case db::ftGuid:
    case db::ftFixedWideChar:
    case db::ftWideMemo:
      return true;
    default:
      return false;
  }
}

// A sender of another class gives nullptr, which turns the menu handlers below into no-ops.
TAxisBarVd* CentreMenuBar(rtl::TObject* Sender) {
  auto* item = dynamic_cast<TAxisBarVdMenuItem*>(Sender);
  return item != nullptr ? item->AxisBar : nullptr;
}

// --- The cursors: arrows of our own, 16 × 16, black with a white rim.

constexpr int kCentreCursorSize = 16;
constexpr rtl::Cardinal kCentreInk = 0xFF000000;
constexpr rtl::Cardinal kCentreRim = 0xFFFFFFFF;

// Whether (X, Y) lies on a downward arrow: a shaft 4 wide over rows 1..8, then a head
// narrowing from 13 wide to a point at row 14.
bool CentreOnDownArrow(int X, int Y) {
  if (Y >= 1 && Y <= 8) return X >= 6 && X <= 9;
  if (Y >= 9 && Y <= 14) {
    // The head loses one pixel on each side per row: at Y = 9 half is 5 and X runs from 2 to 13,
    // at Y = 14 half is 0 and only 7 and 8 are left.
    const int half = 14 - Y;
    return X >= 7 - half && X <= 8 + half && (Y < 14 || X == 7 || X == 8);
  }
  return false;
}

// Direction 0 down, 1 right, 2 left: the down arrow turned.
std::shared_ptr<gfx::TSurface> CentreArrowImage(int Direction) {
  auto image = std::make_shared<gfx::TSurface>(kCentreCursorSize, kCentreCursorSize);
  auto onArrow = [Direction](int X, int Y) {
    if (X < 0 || Y < 0 || X >= kCentreCursorSize || Y >= kCentreCursorSize) return false;
    switch (Direction) {
      case 1:
        // Swapping the axes makes the column play the row, so the tip lands at X = 14.
        return CentreOnDownArrow(Y, X);
      case 2:
        // The column is mirrored as well: X = 1 is read as row 14, which puts the tip at the left
        // edge.
        return CentreOnDownArrow(Y, kCentreCursorSize - 1 - X);
      default:
        return CentreOnDownArrow(X, Y);
    }
  };
  for (int y = 0; y < kCentreCursorSize; ++y)
    for (int x = 0; x < kCentreCursorSize; ++x) {
      if (onArrow(x, y)) {
        image->SetPixelARGB(x, y, kCentreInk);
        continue;
      }
      // The rim takes only the four direct neighbours, not the diagonals. onArrow answers false
      // outside the image, so edge pixels need no test of their own.
      const bool rim = onArrow(x - 1, y) || onArrow(x + 1, y) || onArrow(x, y - 1) || onArrow(x, y + 1);
      if (rim) image->SetPixelARGB(x, y, kCentreRim);
    }
  return image;
}

void CentreRegisterCursorImages() {
  // The points are the hot spots and sit on the arrow tips, so they must move with the shape: the
  // down arrow ends at row 14, the right one at column 14, the left one at column 1.
  win::RegisterCursorImage(u"DOWNCURVD", CentreArrowImage(0), {7, 14});
  win::RegisterCursorImage(u"RIGHTCURVD", CentreArrowImage(1), {14, 7});
  win::RegisterCursorImage(u"LEFTCURVD", CentreArrowImage(2), {1, 7});
}

void CentreFreeCursor(int& Slot) {
  if (Slot == 0) return;
  ui::TScreen* screen = ui::Screen();
  if (screen != nullptr) {
    // The handle is destroyed only while a window system is there to do it; the screen's slot is
    // emptied either way.
    if (win::WindowSystemInstalled()) win::DestroyCursor(screen->Cursors(Slot));
    // The slot must not keep a handle that no longer exists.
    screen->SetCursors(Slot, 0);
  }
  Slot = 0;
}

}  // namespace

bool AxisGridTitleDragNoDoubleBufferVd = false;

TDBAxisGridVdCenter* GetAxisGridCenterVd() { return CentreInstance; }

// Nothing is freed here. A temporary centre has to be swapped out again before the last finalize,
// or that one frees it in place of the original.
TDBAxisGridVdCenter* SetAxisGridCenterVd(TDBAxisGridVdCenter* Center) {
  TDBAxisGridVdCenter* previous = CentreInstance;
  CentreInstance = Center;
  return previous;
}

namespace {

// Cursors belong to the window system, which a program installs after its units start:
// they are loaded at start-up when one is there, else on the first request for one.
void CentreEnsureCursors() {
  // Safe to call before every read of a slot: it returns at once when the cursors are loaded, and
  // tries again on a later call if no window system was there yet.
  if (CentreInitCount == 0 || CentreDownCursor != 0 || !win::WindowSystemInstalled()) return;
  CentreRegisterCursorImages();
  CentreDownCursor = LoadRegisterCursorVd(u"DOWNCURVD");
  CentreRightCursor = LoadRegisterCursorVd(u"RIGHTCURVD");
  CentreLeftCursor = LoadRegisterCursorVd(u"LEFTCURVD");
}

}  // namespace

int AxisGridDownCursorVd() {
  CentreEnsureCursors();
  return CentreDownCursor;
}

int AxisGridRightCursorVd() {
  CentreEnsureCursors();
  return CentreRightCursor;
}

int AxisGridLeftCursorVd() {
  CentreEnsureCursors();
  return CentreLeftCursor;
}

void InitGridCentreVd() {
  // The count is raised before the test, so it is already 1 when CentreEnsureCursors checks it
  // below. Two starts need two finalizes.
  if (CentreInitCount++ != 0) return;
  AxisGridTitleDragNoDoubleBufferVd = false;
  CentreInstance = rtl::Create<TDBAxisGridVdCenter>();
  CentreEnsureCursors();
}

void FinalizeGridCentreVd() {
  // A finalize without a start is ignored, which keeps the count from going negative.
  if (CentreInitCount == 0 || --CentreInitCount != 0) return;
  CentreFreeCursor(CentreDownCursor);
  CentreFreeCursor(CentreRightCursor);
  CentreFreeCursor(CentreLeftCursor);
  rtl::FreeAndNil(CentreInstance);
  rtl::FreeAndNil(SharedColCellParamsVd);
}

// --- Edit buttons' default actions.

void TDBAxisGridVdCenter::EditButtonDefaultAction(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                                  ui::TWinControl* EditControl, TInCellPlaceBoxVd* PlaceBox,
                                                  TEditButtonVd* EditButton, TEditButtonControlVd* EditButtonControl,
                                                  const gfx::TRect& EditControlScreenRect, bool IsMouseDown,
                                                  bool& Handled) {
  // A picture bar that is being edited as text matches neither branch, so nothing is done for it.
  const TBarKindButtonActionVd action = BarKindOfVd(AxisBar).ButtonAction;
  if (action == TBarKindButtonActionVd::Picture && !AxisBar->TextEditing()) {
    EditButtonDefaultActionForImage(Grid, AxisBar, EditControl, EditButton, EditButtonControl, IsMouseDown, Handled);
  } else if (action == TBarKindButtonActionVd::Text && AxisBar->Field() != nullptr &&
             CentreIsTextField(AxisBar->Field())) {
    EditButtonDefaultActionText(Grid, AxisBar, EditControl, PlaceBox, EditButton, EditButtonControl,
                                EditControlScreenRect, IsMouseDown, Handled);
  }
}

void TDBAxisGridVdCenter::EditButtonDefaultActionText(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                                      ui::TWinControl* EditControl, TInCellPlaceBoxVd* PlaceBox,
                                                      TEditButtonVd* EditButton,
                                                      TEditButtonControlVd* EditButtonControl,
                                                      const gfx::TRect& EditControlScreenRect, bool IsMouseDown,
                                                      bool& Handled) {
  if (CentreIsDropDownStyle(EditButton) && IsMouseDown) {
    // The button's own parameter object is refilled on each press, because the grid, field and
    // editor may differ from the last time.
    TDropDownFormCallParamsVd* params = EditButton->DropDownFormParams();
    params->FEditButtonControl = EditButtonControl;
    // Only the bar's kind of parameters has room for the place box; other kinds go without it.
    if (auto* barParams = dynamic_cast<TAxisBarDropDownFormCallParamsVd*>(params)) barParams->FPlaceBox = PlaceBox;
    params->FDataLink = Grid->DataLink();
    params->FField = AxisBar->Field();
    // The bar is asked for its form when the drop-down needs one, not here.
    params->FOnGetActualDropDownFormProc = TGetDropDownFormEventVd(AxisBar, &TAxisBarVd::GetDefaultDropDownForm);
    params->FEditControl = EditControl;
    // The form is placed either by the editor or by the cell's rectangle: with an editor the
    // rectangle is left empty.
    params->FEditControlScreenRect = EditControl != nullptr ? gfx::TRect{} : EditControlScreenRect;
    params->CheckShowDropDownForm(Handled);
    return;
  }
  if (EditButton->Style() != ebsEllipsisVd || IsMouseDown || EditMemoHookVd == nullptr) return;
  // With an open editor its text is taken, as it may hold typing that the field does not have yet.
  rtl::String text = EditControl != nullptr ? EditControl->Text() : AxisBar->DisplayText();
  const bool canModify = AxisBar->CanModify(false);
  // The hook changes text in place and answers false when the result is not to be used. A bar that
  // cannot be modified still opens the dialog, as read-only.
  if (!EditMemoHookVd(text, gfx::TRect{}, !canModify)) return;
  // The editor was read-only, or the record cannot be edited: nothing is written.
  if (!canModify || !Grid->DataLink()->Edit()) return;
  if (EditControl != nullptr)
    EditControl->SetText(text);
  else if (AxisBar->Field() != nullptr)
    AxisBar->Field()->SetText(text);
  Grid->UpdateText();
  Grid->UpdateData();
  Handled = true;
}

void TDBAxisGridVdCenter::EditButtonDefaultActionForImage(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                                          ui::TWinControl*, TEditButtonVd* EditButton,
                                                          TEditButtonControlVd* EditButtonControl, bool IsMouseDown,
                                                          bool& Handled) {
  if (CentreIsDropDownStyle(EditButton) && IsMouseDown) {
    ui::TPopupMenu* menu = AxisBar->GetPopupMenu();
    // The menu is placed under the button, so without a button control there is no position to
    // show it at.
    if (menu == nullptr || EditButtonControl == nullptr) return;
    PopupMenuUnderButtonControlVd(menu, Grid, EditButtonControl);
    Handled = true;
    return;
  }
  if (EditButton->Style() != ebsEllipsisVd || IsMouseDown) return;
  db::TField* field = AxisBar->Field();
  if (field == nullptr) return;
  rtl::Owned<gfx::TPicture> picture(rtl::Create<gfx::TPicture>());
  // The dialog works on this local picture; the field is written only by the Assign at the end,
  // once the hook has agreed and the dataset has entered edit mode.
  LoadPictureFromFieldVd(field, picture.get());
  if (EditPictureHookVd == nullptr || !EditPictureHookVd(picture.get())) return;
  if (Grid->DataLink()->Edit()) field->Assign(picture->Graphic());
}

// --- The column's system menu.

void TDBAxisGridVdCenter::FormSystemPopupMenuForColumn(TCustomDBAxisGridVd* Grid, TAxisBarVd* AxisBar,
                                                       ui::TPopupMenu* APopupMenu) {
  db::TField* field = AxisBar->Field();
  // One refusal from the bar, the grid or the field hides every changing item. A read-only column
  // with a value then offers Copy, the separator and Save.
  const bool canChange = field != nullptr && !AxisBar->ReadOnly() && !Grid->ReadOnly() && field->CanModify();
  auto add = [&](const char16_t* Caption, void (TDBAxisGridVdCenter::*Handler)(rtl::TObject*)) {
    // The menu owns its items. They are appended to what it already holds, so a menu that is
    // filled again must be emptied first.
    auto* item = rtl::Create<TAxisBarVdMenuItem>(APopupMenu);
    item->AxisBar = AxisBar;
    item->SetCaption(Caption);
    // The event points at this centre, which therefore has to outlive the menu.
    if (Handler != nullptr) item->SetOnClick(rtl::TNotifyEvent(this, Handler));
    APopupMenu->Items()->Add(item);
  };
  if (canChange) add(u"Cut", &TDBAxisGridVdCenter::MenuItemCut);
  add(u"Copy", &TDBAxisGridVdCenter::MenuItemCopy);
  // Paste depends on the clipboard at the moment the menu is built, not when it is clicked.
  if (canChange && ui::Clipboard()->HasFormat(win::CF_BITMAP)) add(u"Paste", &TDBAxisGridVdCenter::MenuItemPaste);
  if (canChange) add(u"Delete", &TDBAxisGridVdCenter::MenuItemDelete);
  add(u"-", nullptr);
  if (canChange) add(u"Load...", &TDBAxisGridVdCenter::MenuItemLoad);
  // A null field has nothing to write to a file.
  if (field != nullptr && !field->IsNull()) add(u"Save...", &TDBAxisGridVdCenter::MenuItemSave);
}

void TDBAxisGridVdCenter::MenuItemCopy(rtl::TObject* Sender) {
  if (TAxisBarVd* bar = CentreMenuBar(Sender)) bar->CopyValueToClipboard();
}

void TDBAxisGridVdCenter::MenuItemCut(rtl::TObject* Sender) {
  if (TAxisBarVd* bar = CentreMenuBar(Sender)) bar->CutValueToClipboard();
}

void TDBAxisGridVdCenter::MenuItemPaste(rtl::TObject* Sender) {
  if (TAxisBarVd* bar = CentreMenuBar(Sender)) bar->PasteValueFromClipboard();
}

void TDBAxisGridVdCenter::MenuItemDelete(rtl::TObject* Sender) {
  if (TAxisBarVd* bar = CentreMenuBar(Sender)) bar->ClearValue();
}

void TDBAxisGridVdCenter::MenuItemLoad(rtl::TObject* Sender) {
  if (TAxisBarVd* bar = CentreMenuBar(Sender)) bar->LoadFromFileDialog();
}

void TDBAxisGridVdCenter::MenuItemSave(rtl::TObject* Sender) {
  if (TAxisBarVd* bar = CentreMenuBar(Sender)) bar->SaveToFileDialog();
}

}  // namespace vd
