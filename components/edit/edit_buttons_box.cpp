// TEditButtonsBoxVd: the row of an edit's button controls and its layout.

#include "components/edit/edit_buttons_box.h"

#include <algorithm>
#include <climits>

#include "components/edit/edit_services.h"
#include "components/tools/buttons/button_painting.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/numbers.h"

namespace vd {

// Keeps a row of button controls, each with a separator after it, sized from the settings of the
// edit's buttons. SetButtonsCount makes or frees the lines, the caller attaches a button to each
// through Line, and UpdateEditButtonControlList copies the settings, measures and places the row.
// Its results stay in FButtonsWidth and FButtonHeight for the edit to read.
// UpdateEditButtonControlsState is a lighter pass that refreshes enabled state, activity and
// separator colour without moving anything.
TEditButtonsBoxVd::TEditButtonsBoxVd(rtl::TComponent* AOwner) : ui::TWinControl(AOwner) {}

void TEditButtonsBoxVd::Construct() {
  ui::TWinControl::Construct();
  ui::TControlStyle style = ControlStyle();
  style.Include(ui::csReplicatable);
  style.Include(ui::csParentBackground);
  SetControlStyle(style);
  SetCursor(ui::crArrow);
}

void TEditButtonsBoxVd::Destroy() {
  SetButtonsCount(0);
  ui::TWinControl::Destroy();
}

void TEditButtonsBoxVd::ForgetEditButtons() {
  // Both update passes skip a line without a button, so its control stays in the row with the
  // settings it had last.
  for (TEditButtonControlLineRec& line : FBtnCtlList) line.EditButton = nullptr;
}

// Calls pair with BeginLayout and may nest: after two begins the first end does nothing and the
// second lays the row out once.
void TEditButtonsBoxVd::EndLayout() {
  if (--FLayoutCount == 0) LayoutChanged();
}

void TEditButtonsBoxVd::SetBorderActive(bool Value) {
  if (Value == FBorderActive) return;
  FBorderActive = Value;
  // Repaints the box alone. The controls and separators take the new state when
  // UpdateEditButtonControlsState runs next.
  Invalidate();
}

void TEditButtonsBoxVd::SetButtonsCount(int Value) {
  const int count = ButtonsCount();
  if (Value < count) {
    // Frees from the end, so the lines that stay keep their indexes and their buttons.
    for (int i = count - 1; i >= Value; --i) {
      TEditButtonControlLineRec& line = Line(i);
      rtl::Free(line.EditButtonControl);
      rtl::Free(line.ButtonLine);
    }
    FBtnCtlList.resize(static_cast<std::size_t>(std::max(Value, 0)));
    return;
  }
  for (int i = count; i < Value; ++i) {
    TEditButtonControlLineRec line;
    // The event may be unset or leave the control null. The line is added all the same, so the
    // indexes still match the buttons.
    if (FOnCreateEditButtonControl) FOnCreateEditButtonControl(line.EditButtonControl);
    if (line.EditButtonControl != nullptr) line.EditButtonControl->SetParent(this);
    line.ButtonLine = rtl::Create<ui::TShape>(this);
    line.ButtonLine->SetParent(this);
    FBtnCtlList.push_back(line);
  }
}

void TEditButtonsBoxVd::UpdateButtonLine(TEditButtonControlLineRec& Line, bool Flat, int& MinHeight, int MaxHeight) {
  TEditButtonControlVd* control = Line.EditButtonControl;
  TEditButtonVd* button = Line.EditButton;
  if (control == nullptr || button == nullptr) return;
  control->SetVisible(button->Visible());
  control->SetEnabled(button->Enabled());
  control->SetStyle(button->Style());
  control->SetGlyph(button->Glyph());
  control->SetNumGlyphs(button->NumGlyphs());
  control->SetHint(button->Hint());
  control->SetDrawBackTime(button->DrawBackTime());
  control->SetFlat(Flat);
  control->SetExternalEditButtonImages(button->Images());

  int width = 0;
  // A width of 1 or more set on the button wins; 0 or less takes the default for the look. A
  // hidden button gets 0 and so uses no room in the row.
  if (button->Visible())
    width = button->Width() >= 1 ? button->Width()
            : Flat               ? DefaultEditButtonWidth
                                 : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  control->SetWidthNoNotify(width);
  if (button->Visible()) {
    int height = MaxHeight;
    // Keeps a button from growing much taller than it is wide. At width 16 the limit is 24: a
    // MaxHeight of 21 is used as it is, while 40 is replaced by the default height for that width.
    if (height > rtl::Round(width * 3.0 / 2.0)) height = DefaultButtonHeightVd(width, Flat);
    MinHeight = std::min(MinHeight, height);
  }
  if (Line.ButtonLine == nullptr) return;
  const bool separator = Flat && button->Visible() && !StyleServicesEnabledVd();
  Line.ButtonLine->SetVisible(separator);
  Line.ButtonLine->SetWidth(separator ? 1 : 0);
}

void TEditButtonsBoxVd::UpdateEditButtonControlList() {
  // The lowest height among the visible buttons becomes the height of the whole row. INT_MAX is
  // left when no button is visible; nothing is placed then, and FButtonHeight holds that value.
  int minHeight = INT_MAX;
  for (int i = 0; i < ButtonsCount(); ++i) {
    TEditButtonControlLineRec& line = Line(i);
    UpdateButtonLine(line, FFlat, minHeight, FMaxButtonHeight);
    if (TEditButtonControlVd* control = line.EditButtonControl) {
      control->SetOnDown(FOnDown);
      control->SetOnClick(FOnClick);
      control->TControl::SetOnMouseMove(FOnMouseMove);
      control->TControl::SetOnMouseUp(FOnMouseUp);
      // The tag carries the line index, so a shared handler can tell which button sent the event.
      control->SetTag(i);
    }
  }
  int total = 0;
  for (const TEditButtonControlLineRec& line : FBtnCtlList) {
    if (line.EditButtonControl != nullptr && line.EditButton != nullptr) total += line.EditButtonControl->Width();
    total += line.ButtonLine->Width();
  }
  FButtonsWidth = total;
  if (minHeight != INT_MAX) {
    const bool rightToLeft = Parent() != nullptr && Parent()->UseRightToLeftAlignment();
    // Right to left, the row is filled from its right end. Two lines of 17 + 1 make 36: the
    // controls land at 19 and 1, their separators at 18 and 0.
    int x = rightToLeft ? FButtonsWidth : 0;
    auto place = [&](ui::TControl* control, int width) {
      if (rightToLeft) {
        x -= width;
        control->SetBounds(x, 0, width, minHeight);
      } else {
        control->SetBounds(x, 0, width, minHeight);
        x += width;
      }
    };
    for (TEditButtonControlLineRec& line : FBtnCtlList) {
      if (line.EditButtonControl != nullptr) place(line.EditButtonControl, line.EditButtonControl->Width());
      place(line.ButtonLine, line.ButtonLine->Width());
    }
  }
  // The last separator would stand on the edit's own border.
  if (FFlat && FButtonsWidth > 0 && !StyleServicesEnabledVd()) --FButtonsWidth;
  FButtonHeight = minHeight;
}

void TEditButtonsBoxVd::UpdateEditButtonControlsState() {
  for (TEditButtonControlLineRec& line : FBtnCtlList) {
    if (line.EditButtonControl != nullptr && line.EditButton != nullptr) {
      // UpdateButtonLine enables the control from its button alone, so this pass has to follow a
      // layout for a disabled box to disable its buttons too.
      line.EditButtonControl->SetEnabled(Enabled() && line.EditButton->Enabled());
      line.EditButtonControl->SetActive(FBorderActive);
    }
    line.ButtonLine->Pen()->SetColor(FBorderActive ? gfx::clBtnFace : Color());
  }
}

}  // namespace vd
