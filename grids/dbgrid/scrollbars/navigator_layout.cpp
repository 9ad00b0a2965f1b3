// The navigator's fields: which show, how wide each is, and where each sits.

#include <algorithm>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The frame's line takes one pixel along the top and one at the outer side.
constexpr int kNavFrame = 1;

// Text widths in a font, measured away from any window.
rtl::Integer NavTextWidth(gfx::TFont* Font, rtl::Integer Size, const rtl::String& Text) {
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>());
  gfx::TCanvas* canvas = bitmap->Canvas();
  canvas->Font()->Assign(Font);
  // Must follow Assign, which would overwrite the size. The change stays on the canvas's own font,
  // so the caller's font keeps its size.
  canvas->Font()->SetSize(Size);
  return canvas->TextWidth(Text);
}

// The strip is laid out whenever its size is set, which the grid does on every record move
// though the size seldom changes: a field of the strip's own already where it goes is left
// as it is. Those fields have no constraints and do not size themselves, so setting the
// bounds they have would change nothing. A hosted search panel sizes itself, and is always
// given its bounds.
void PutField(ui::TControl* Field, bool Own, int Left, int Top, int Width, int Height) {
  if (Own && Field->Left() == Left && Field->Top() == Top && Field->Width() == Width && Field->Height() == Height)
    return;
  Field->SetBounds(Left, Top, Width, Height);
}

}  // namespace

void TDBGridVdNavigatorPanel::UpdateVisibility() {
  FRecordsInfoPanel->SetVisible(FVisibleItems.Contains(gsbiRecordsInfoVd));
  bool anyButton = false;
  for (int i = 0; i < kNavigateBtnCountVd; ++i) {
    const bool visible =
        FVisibleButtons.Contains(static_cast<TNavigateBtnVd>(i)) && FVisibleItems.Contains(gsbiNavigator);
    FNavButtons[i]->SetVisible(visible);
    FNavButtons[i]->SetImages(FImages);
    FNavButtons[i]->SetDisabledImages(FDisabledImages);
    anyButton = anyButton || visible;
  }
  // A divider is shown just where it separates two things: here the record field and at least one
  // button.
  FNavButtonsDivider->SetVisible(FRecordsInfoPanel->Visible() && anyButton);
  FFindEditDivider->SetVisible(FSearchPanelControl != nullptr && (FRecordsInfoPanel->Visible() || anyButton));
  UpdateInfo();
  // Comes after UpdateInfo, so the owner is resized with the field widths and visibility that call
  // has settled.
  ResizeOwner();
  Invalidate();
}

void TDBGridVdNavigatorPanel::UpdateInfo() {
  // Setting widths and resizing the owner can lead back into this method; the flag ends such a
  // nested call at once and is restored on leaving. The null test covers calls made before the
  // fields exist.
  if (FUpdatingInfo || FRecordsInfoPanel == nullptr) return;
  rtl::TemporaryChange updating(FUpdatingInfo, true);
  if (FRecordsInfoPanel->Visible() && HandleAllocated()) {
    const rtl::Integer width = RecordsInfoWidth();
    // The owner is resized only on a real change. A field that LayoutFields collapsed to width 0
    // while hidden also gets its width back here once it is shown.
    if (width != FRecordsInfoPanel->Width()) {
      FRecordsInfoPanel->SetWidth(width);
      ResizeOwner();
    }
  }
  if (!FVisibleItems.Contains(gsbiSelAggregationInfoVd) || !HandleAllocated()) {
    FSelectionInfoPanel->SetVisible(false);
    FSelectionInfoDivider->SetVisible(false);
  } else {
    // Stored before SelectionInfoWidth is called below, because that method measures this member.
    // An empty text hides the field together with its divider.
    FSelectionInfoPanelText = GetSelectionInfoPanelText();
    const bool shown = !FSelectionInfoPanelText.empty();
    FSelectionInfoPanel->SetVisible(shown);
    FSelectionInfoDivider->SetVisible(shown);
    FSelectionInfoPanel->SetWidth(SelectionInfoWidth());
    FSelectionInfoPanel->Invalidate();
  }
  // Last, because OptimalWidth adds up the field widths and visibility set above.
  ResetWidth();
}

rtl::String TDBGridVdNavigatorPanel::RecordsInfoText() const {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return {};
  db::TDataSet* dataSet = grid->DataLink()->DataSet();
  // The grid's sum list supplies the count when there is one, then the dataset, and 0 with
  // neither. With 120 records and 3 selected the text is "120 (3)".
  const rtl::Integer records = grid->SumList() != nullptr ? grid->SumList()->RecordCount()
                               : dataSet != nullptr       ? dataSet->RecordCount()
                                                          : 0;
  rtl::String text = rtl::IntToStr(records);
  const rtl::Integer selected = grid->SelectedRows()->Count();
  if (selected > 0) text += u" (" + rtl::IntToStr(selected) + u")";
  return text;
}

rtl::Integer TDBGridVdNavigatorPanel::RecordsInfoWidth() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || !grid->DataLink()->Active() || grid->DataLink()->DataSet() == nullptr ||
      !grid->DataLink()->DataSet()->Active()) {
    return 0;
  }
  // Measured one size smaller than the grid's font, with a space of padding on each side; the
  // selection field below uses the full size.
  rtl::Integer width = NavTextWidth(grid->Font(), grid->Font()->Size() - 1, u" " + RecordsInfoText() + u" ");
  // With an indicator column the field is at least as wide as column 0: a text of 30 pixels beside
  // a column of 40 gives 40.
  if (grid->Options().Contains(dgIndicator)) width = std::max(width, grid->ColWidths(0));
  return width;
}

rtl::Integer TDBGridVdNavigatorPanel::SelectionInfoWidth() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return 0;
  rtl::Integer width = NavTextWidth(grid->Font(), grid->Font()->Size(), u" " + FSelectionInfoPanelText + u" ");
  if (grid->Options().Contains(dgIndicator)) width = std::max(width, grid->ColWidths(0));
  return width;
}

rtl::Integer TDBGridVdNavigatorPanel::HostedSearchPanelWidth(rtl::Integer AHeight) const {
  return FSearchPanelControl != nullptr ? FSearchPanelControl->CalcAutoWidthForHeight(AHeight) : 0;
}

// Adds up what the visible fields need. Buttons are square, their side being the client height
// less the frame line: at height 25, four buttons and nothing else need 4 * 24 + 1 = 97.
// FFindEditDivider is left out because LayoutFields gives it no width.
rtl::Integer TDBGridVdNavigatorPanel::OptimalWidth() {
  if (!HandleAllocated()) return 0;
  const int inner = ClientHeight() - kNavFrame;
  rtl::Integer width = 0;
  if (FRecordsInfoPanel->Visible()) width += FRecordsInfoPanel->Width();
  if (FNavButtonsDivider->Visible()) width += DividerWidth();
  for (TNavButtonVd* button : FNavButtons) {
    if (button->Visible()) width += inner;
  }
  if (FSelectionInfoDivider->Visible()) width += FSelectionInfoDivider->Width() + FSelectionInfoPanel->Width();
  if (FSearchPanelControl != nullptr && FSearchPanelControl->Visible()) width += HostedSearchPanelWidth(inner);
  return width + kNavFrame;
}

// Takes the optimal width, but no more than a hosting scroll bar panel can spare, and never less
// than 0 should that limit be negative.
void TDBGridVdNavigatorPanel::ResetWidth() {
  rtl::Integer width = OptimalWidth();
  if (auto* panel = dynamic_cast<TGridScrollBarPanelControlVd*>(Parent()))
    width = std::min(width, panel->MaxSizeForExtraPanel());
  SetWidth(std::max<rtl::Integer>(width, 0));
}

// Places the fields one after another from the leading edge and returns the width they took.
// Before the fields exist, or while the panel is loading, it moves nothing and hands AWidth back.
rtl::Integer TDBGridVdNavigatorPanel::LayoutFields(int AWidth, int AHeight) {
  if (FRecordsInfoPanel == nullptr || ComponentState().Contains(rtl::csLoading)) return AWidth;
  FButtonWidth = AHeight;
  const bool rtl = UseRightToLeftAlignment();
  // Right to left, x starts one frame pixel past AWidth and moves down, so W is subtracted before
  // a field is placed instead of added after. With AWidth 200, a field 60 wide sits at 141 and
  // ends at 201.
  const int start = rtl ? AWidth + kNavFrame : 0;
  int x = start;
  auto place = [&](ui::TControl* Field, int W) {
    const bool own = Field != FSearchPanelControl;
    if (!Field->Visible()) {
      // A hidden field shrinks to nothing and x does not move, so the next visible field closes
      // the gap.
      PutField(Field, own, 0, 0, 0, 0);
      return;
    }
    if (rtl) {
      x -= W;
      PutField(Field, own, x, kNavFrame, W, AHeight);
    } else {
      PutField(Field, own, x, kNavFrame, W, AHeight);
      x += W;
    }
  };
  place(FRecordsInfoPanel, FRecordsInfoPanel->Width());
  place(FNavButtonsDivider, DividerWidth());
  auto placeButton = [&](TNavigateBtnVd Index) {
    // Unlike other hidden fields, a hidden button keeps its full size and is parked at Width(),
    // past the strip's right edge, without using up any room.
    TNavButtonVd* button = FNavButtons[Index];
    if (button->Visible())
      place(button, FButtonWidth);
    else
      PutField(button, true, Width(), kNavFrame, FButtonWidth, AHeight);
  };
  if (rtl) {
    // Placed in reverse so that the four moving buttons still read First, Prior, Next, Last from
    // left to right. With x at 201 and a side of 24, Last goes to 177, Next to 153, Prior to 129
    // and First to 105. The buttons from Insert on are not reversed and run leftwards.
    for (int i = nbLastVd; i >= nbFirstVd; --i) placeButton(static_cast<TNavigateBtnVd>(i));
  } else {
    for (int i = nbFirstVd; i <= nbLastVd; ++i) placeButton(static_cast<TNavigateBtnVd>(i));
  }
  for (int i = nbInsertVd; i <= nbRefreshVd; ++i) placeButton(static_cast<TNavigateBtnVd>(i));
  place(FFindEditDivider, 0);
  // The search panel is placed just while this strip is its parent; hosted elsewhere, it is not
  // moved from here.
  if (FSearchPanelControl != nullptr && FSearchPanelControl->Parent() == this)
    place(FSearchPanelControl, HostedSearchPanelWidth(AHeight));
  place(FSelectionInfoDivider, 0);
  // The divider's visibility stands for both, since UpdateInfo shows and hides the two together.
  if (FSelectionInfoDivider->Visible())
    place(FSelectionInfoPanel, FSelectionInfoPanel->Width());
  else
    PutField(FSelectionInfoPanel, true, 0, 0, 0, 0);
  // The distance x has travelled, which is positive in either direction.
  return rtl ? start - x : x;
}

}  // namespace vd
