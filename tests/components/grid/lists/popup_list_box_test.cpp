// The popup lists: rows snapped to the height, mouse tracking, special items that keep the
// list open, external strings, the grip's corner, focus and activation, the record of a
// user resize and the wheel.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "components/grid/lists/popup_list_box.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "platform/sys/process.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/components/grid/lists/list_box_fixture.h"

namespace {

using namespace vd;

// Drives the popup list, and the popup form built around such a list, with mouse input, wheel
// messages and size changes, and checks the rows, selected item, grip and window styles that
// result. ShownList and ShownForm build a filled control with 18 pixel items, size it by its row
// count, show it and pump the messages, so a test starts from a settled window. ItemPoint turns an
// item index into a point for the mouse helpers. The form keeps its own size and resize record
// beside those of its list, so several tests check both.
class TProbePopupListbox : public TPopupListboxVd {
 public:
  explicit TProbePopupListbox(rtl::TComponent* AOwner) : TPopupListboxVd(AOwner) {}
  using TCustomPopupListboxVd::MouseIndex;
  // Lets a test look at the window class styles before a window exists.
  void TakeCreateParams(ui::TCreateParams& Params) { CreateParams(Params); }
};

// A notch of the wheel sent straight to a list: the wheel goes to the focused window, and
// the lists never have the focus.
void PopupListWheel(ui::TWinControl* List, int Delta) {
  const gfx::TPoint p = List->ClientToScreen(gfx::TPoint{5, 5});
  // The delta travels as 16 bits in the high word: -120 becomes 0xFF88, which reads as -120 again
  // when taken as signed. The other parameter holds the screen point, y in the high word and x in
  // the low one.
  win::SendMessage(List->Handle(), win::WM_MOUSEWHEEL,
                   static_cast<win::WPARAM>(static_cast<std::uint16_t>(Delta)) << 16,
                   static_cast<win::LPARAM>((p.Y << 16) | (p.X & 0xFFFF)));
}

class TKeepOpenItem : public TPopupListboxItemVd {
 public:
  // Answers for every index, so a click on the item holding this object leaves the list open.
  bool CloseOnExecute(TCustomListboxVd*, rtl::Integer) override { return false; }
};

class PopupListboxTest : public TStdTest {
 protected:
  // A shown popup list of N items of 18 pixels at screen (300, 300).
  TProbePopupListbox* ShownList(int N, int Rows = 5) {
    auto* list = rtl::Create<TProbePopupListbox>(Owner);
    list->SetItemHeight(18);
    for (int i = 0; i < N; ++i) list->Items()->Add(rtl::Utf8ToString("item" + std::to_string(i)));
    // The height of 0 does not last: SetRowCount sets the real one, for 5 rows 5 * 18 plus the
    // border.
    list->SetBounds(300, 300, 120, 0);
    list->SetRowCount(Rows);
    list->HandleNeeded();
    list->Show();
    H.Pump();
    return list;
  }
  // Takes the same steps as ShownList, but the items, height and row count are set on the form;
  // the list inside is reached through ListGrid.
  TPopupListboxFormVd* ShownForm(int N) {
    auto* form = rtl::Create<TPopupListboxFormVd>(Owner);
    form->SetItemHeight(18);
    for (int i = 0; i < N; ++i) form->Items()->Add(rtl::Utf8ToString("item" + std::to_string(i)));
    form->SetBounds(300, 300, 120, 0);
    form->SetRowCount(5);
    form->HandleNeeded();
    form->Show();
    H.Pump();
    return form;
  }
  // Five pixels in from the left and halfway down the row, 9 pixels for a row of 18, so the point
  // stays clear of the neighbouring items.
  gfx::TPoint ItemPoint(TCustomListboxVd* List, int Index) {
    const gfx::TRect r = List->ItemRect(Index);
    return At(List, r.Left + 5, r.Top + r.Height() / 2);
  }
};

TEST_F(PopupListboxTest, TheHeightSnapsToWholeRows) {
  auto* list = rtl::Create<TPopupListboxVd>(Owner);
  list->SetCtl3D(false);
  list->SetItemHeight(18);
  // The snapping must give the same numbers before and after the window exists. The second pass
  // starts from the 92 pixels the first one left, so SetRowCount(0) has to shrink the list again.
  for (bool withWindow : {false, true}) {
    if (withWindow) list->HandleNeeded();
    EXPECT_EQ(list->GetBorderSize(), 2);
    // A count of 0 still leaves one row: 2 for the border plus 18 makes 20.
    list->SetRowCount(0);
    EXPECT_EQ(list->Height(), 20);
    EXPECT_EQ(list->RowCount(), 1);
    // 95 less the border of 2 leaves 93, which holds 5 whole rows of 18; the 3 spare pixels are
    // dropped, giving 92.
    list->SetHeight(95);
    EXPECT_EQ(list->RowCount(), 5);
    EXPECT_EQ(list->Height(), 92);
  }
  // Without an item height the rows are as high as the font's text.
  vd_test::TMetricsTextEngine engine(16, 3, 0);
  gfx::TTextEngineSaver saver(engine);
  list->SetItemHeight(0);
  // The text height is 16 + 3 = 19. Of the 69 pixels asked for, 67 are left inside the border,
  // enough for 3 rows, and the height snaps to 59.
  list->SetHeight(2 + 3 * 19 + 10);
  EXPECT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->Height(), 2 + 3 * 19);
}

TEST_F(PopupListboxTest, TheFormSnapsWithItsBorderToo) {
  for (ui::TBorderStyle style : {ui::bsNone, ui::bsSingle}) {
    auto* form = rtl::Create<TPopupListboxFormVd>(Owner);
    form->SetBorderStyle(style);
    form->SetItemHeight(18);
    const int f = form->BorderWidth();
    const int b = form->GetBorderSize();
    EXPECT_EQ(f, style == ui::bsNone ? 0 : 2);
    form->SetRowCount(0);
    EXPECT_EQ(form->Height(), 2 * f + b + 18);
    EXPECT_EQ(form->RowCount(), 1);
    // 17 spare pixels are the most that still fall short of a sixth row, so this shows that the
    // height is cut down and not rounded.
    form->SetHeight(2 * f + b + 5 * 18 + 17);
    EXPECT_EQ(form->RowCount(), 5);
    EXPECT_EQ(form->Height(), 2 * f + b + 5 * 18);
  }
}

TEST_F(PopupListboxTest, TheMouseMakesTheItemUnderItCurrent) {
  TProbePopupListbox* list = ShownList(10);
  H.MoveTo(ItemPoint(list, 4));
  EXPECT_EQ(list->ItemIndex(), 4);
  EXPECT_EQ(list->MouseIndex(), 4);
  // With a button held the item follows, the tracked mouse item does not.
  H.MouseDown(ItemPoint(list, 4));
  H.MoveTo(ItemPoint(list, 2));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->MouseIndex(), 4);
  H.MouseUp(ItemPoint(list, 2));
  // Entering and leaving repaint the selected item.
  H.ClearInvalidations();
  list->Perform(win::CM_MOUSELEAVE, 0, 0);
  bool selectedInvalidated = false;
  // Item 2 has been the selected one since the drag, so its rectangle is looked for and not that
  // of the tracked item 4.
  for (const auto& i : H.Invalidations())
    if (i.Wnd == list->Handle() && i.Rect == list->ItemRect(2)) selectedInvalidated = true;
  EXPECT_TRUE(selectedInvalidated);
}

TEST_F(PopupListboxTest, ASpecialItemCanKeepTheListOpenUntilTheNextPress) {
  TProbePopupListbox* list = ShownList(3);
  TKeepOpenItem keepOpen;
  list->Items()->SetObjects(1, &keepOpen);
  // Without this the list ignores the object at index 1 and treats it as a plain item.
  list->SetUseItemObjects(true);
  std::vector<bool> closing;
  // The answer is read inside the handler, because that is the moment at which an owner of the
  // list would decide whether to close it.
  list->SetOnMouseUp([&](rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int, int) {
    EXPECT_EQ(Sender, list);
    closing.push_back(list->IsMouseUpCloseListbox());
  });
  H.Click(ItemPoint(list, 1));
  EXPECT_FALSE(list->IsMouseUpCloseListbox());
  H.Advance(win::GetDoubleClickTime() + 1);
  // The press alone already puts the answer back to true, before the button is released, so the
  // refusal of item 1 does not carry over to item 0.
  H.MouseDown(ItemPoint(list, 0));
  EXPECT_TRUE(list->IsMouseUpCloseListbox());
  H.MouseUp(ItemPoint(list, 0));
  EXPECT_EQ(closing, (std::vector<bool>{false, true}));
}

TEST_F(PopupListboxTest, ExternalStringsMakeTheListVirtual) {
  TProbePopupListbox* list = ShownList(2);
  rtl::Owned<rtl::TStringList> ext(rtl::Create<rtl::TStringList>());
  ext->Add(u"x");
  ext->Add(u"y");
  ext->Add(u"z");
  list->SetExtItems(ext.get());
  EXPECT_TRUE(list->VirtualItems());
  EXPECT_EQ(list->Items(), ext.get());
  // The qualified call reads the grid's row count, not the popup list's own. It is 1 because the
  // count starts at 0 and the grid keeps one row; the three strings are not counted by themselves.
  EXPECT_EQ(list->TCustomGridVd::RowCount(), 1);
  list->SetCount(3);
  EXPECT_EQ(list->TCustomGridVd::RowCount(), 3);
  EXPECT_EQ(vd_test::PaintedTexts(vd_test::PaintRecords(list)), (std::vector<std::string>{"x", "y", "z"}));
  // The list returns to its own two strings and counts them again. Detaching here also comes
  // before ext is destroyed at the end of the test.
  list->SetExtItems(nullptr);
  EXPECT_FALSE(list->VirtualItems());
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(vd_test::PaintedTexts(vd_test::PaintRecords(list)), (std::vector<std::string>{"item0", "item1"}));
}

TEST_F(PopupListboxTest, TheGripMovesToTheSideTheListOpenedOn) {
  TProbePopupListbox* list = ShownList(3);
  const TSizeGripPosition TL = sgpTopLeft, TR = sgpTopRight, BR = sgpBottomRight, BL = sgpBottomLeft;
  struct TCase {
    TSizeGripChangePosition Side;
    TSizeGripPosition After[4];  // from TL, TR, BR, BL
  };
  // Each side changes one half of the corner and keeps the other: sgcpToTop takes bottom right to
  // top right and leaves top left alone.
  const TCase cases[] = {{sgcpToLeft, {TL, TL, BL, BL}},
                         {sgcpToRight, {TR, TR, BR, BR}},
                         {sgcpToTop, {TL, TR, TR, TL}},
                         {sgcpToBottom, {BL, BR, BR, BL}}};
  // The order must match that of After, since one index i is used for both.
  const TSizeGripPosition starts[4] = {TL, TR, BR, BL};
  for (const TCase& c : cases)
    for (int i = 0; i < 4; ++i) {
      list->SetSizeGripPostion(starts[i]);
      list->Perform(kDropDownSideMessage, c.Side, 0);
      EXPECT_EQ(list->SizeGripPostion(), c.After[i]) << c.Side << " from " << starts[i];
    }
  // A side no placement sends leaves the grip where it is.
  for (const win::WPARAM side : {win::WPARAM{4}, ~win::WPARAM{0}}) {
    // Set anew for each value, so the second check does not lean on the first. The second value,
    // with all bits set, reads as -1 when taken as signed.
    list->SetSizeGripPostion(sgpBottomLeft);
    list->Perform(kDropDownSideMessage, side, 0);
    EXPECT_EQ(list->SizeGripPostion(), sgpBottomLeft) << side;
  }
  // Placed above an editor at the bottom of the screen, the list takes its grip to the top.
  list->SetSizeGripPostion(sgpBottomRight);
  gfx::TRect screen{};
  win::GetWindowRect(win::GetDesktopWindow(), screen);
  gfx::TPoint pos{};
  // Just 10 pixels remain below the editor, less than a single row of 18, so the list has to go
  // above it.
  AlignDropDownWindowRectVd({10, screen.Bottom - 30, 130, screen.Bottom - 10}, list, kDropDownAlignLeft, pos);
  EXPECT_LT(pos.Y, screen.Bottom - 30);
  // The grip started at the bottom right; the placement changes its vertical half and it stays on
  // the right.
  EXPECT_EQ(list->SizeGripPostion(), sgpTopRight);
}

TEST_F(PopupListboxTest, NeitherListTakesTheFocusOrTheActivation) {
  TBox* box = AddBox(Form, 10);
  box->SetFocus();
  H.Pump();
  // Taken before either list is shown, as the state that showing and clicking them must leave
  // alone.
  const win::HWND active = win::GetActiveWindow();
  TProbePopupListbox* list = ShownList(3);
  TPopupListboxFormVd* form = ShownForm(3);
  // Both windows open at (300, 300), so the form is moved aside; otherwise one would cover the
  // other and take its click.
  form->SetLeft(500);
  form->Show();
  H.Pump();
  H.Click(ItemPoint(list, 1));
  H.Advance(win::GetDoubleClickTime() + 1);
  H.Click(ItemPoint(form->ListGrid(), 2));
  H.Pump();
  EXPECT_EQ(win::GetActiveWindow(), active);
  EXPECT_EQ(win::GetFocus(), box->Handle());
  // The clicks did arrive and select items, so the unchanged focus is not due to lost input.
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(form->ItemIndex(), 2);
}

TEST_F(PopupListboxTest, TheListIsATopmostToolWindowWithTheClassStylesOfItsOSVersion) {
  // The version is shared by the whole process and is put back at the end. A failed EXPECT does
  // not leave the test, so the last line is still reached.
  const sys::TOSVersion saved = sys::OSVersion();
  for (int minor : {0, 1}) {
    sys::SetOSVersion({5, minor});
    auto* list = rtl::Create<TProbePopupListbox>(Owner);
    ui::TCreateParams params;
    list->TakeCreateParams(params);
    EXPECT_TRUE(params.WindowClass.style & win::CS_SAVEBITS);
    // The drop shadow is asked for from version 5.1 on, while 5.0 must not get the style.
    EXPECT_EQ((params.WindowClass.style & win::CS_DROPSHADOW) != 0, minor == 1);
    EXPECT_EQ(params.WndParent, win::GetDesktopWindow());
    list->HandleNeeded();
    const auto style = static_cast<win::DWORD>(win::GetWindowLongPtr(list->Handle(), win::GWL_STYLE));
    const auto exStyle = static_cast<win::DWORD>(win::GetWindowLongPtr(list->Handle(), win::GWL_EXSTYLE));
    EXPECT_TRUE(style & win::WS_POPUP);
    EXPECT_FALSE(style & win::WS_CHILD);
    EXPECT_TRUE(style & win::WS_CLIPCHILDREN);
    EXPECT_TRUE(exStyle & win::WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & win::WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & win::WS_EX_CLIENTEDGE);
    // The 3D frame is painted in the non-client area, two pixels on each side.
    EXPECT_EQ(list->BorderWidth(), 2);
    // Two pixels on the left and two on the right make the difference of 4.
    EXPECT_EQ(list->Width() - list->ClientWidth(), 4);
    rtl::Free(list);
  }
  sys::SetOSVersion(saved);
}

TEST_F(PopupListboxTest, AUserResizeIsRecordedAndAnInternalOneIsNot) {
  TProbePopupListbox* list = ShownList(10);
  // Building and showing the list may have left a record, so the test starts from a cleared one.
  list->SetSizeGripResized(false);
  list->SetInternalResizing(true);
  // A real change of both width and height, so the flag alone keeps it from being recorded.
  list->SetBounds(300, 300, 150, 5 * 18 + list->GetBorderSize());
  list->SetInternalResizing(false);
  EXPECT_FALSE(list->SizeGripResized());
  // Three rows of 18 plus the border: the record holds the row count worked out from the height,
  // next to the plain width.
  list->SetBounds(300, 300, 160, 3 * 18 + list->GetBorderSize());
  EXPECT_TRUE(list->SizeGripResized());
  EXPECT_EQ(list->ResizedRowCount(), 3);
  EXPECT_EQ(list->ResizedWidth(), 160);

  // The form keeps its own record; while it sizes, its list does not count either.
  TPopupListboxFormVd* form = ShownForm(10);
  form->SetSizeGripResized(false);
  // The form and its list each have a record, so both are cleared before the form is sized.
  form->ListGrid()->SetSizeGripResized(false);
  form->SetInternalResizing(true);
  // The form passes the flag on to its list, which is resized along with it and would otherwise
  // record that as the user's doing.
  EXPECT_TRUE(form->ListGrid()->InternalResizing());
  form->SetBounds(300, 300, 150, 200);
  form->SetInternalResizing(false);
  EXPECT_FALSE(form->SizeGripResized());
  EXPECT_FALSE(form->ListGrid()->SizeGripResized());
  form->SetBounds(300, 300, 170, 4 * 18 + form->GetBorderSize());
  EXPECT_TRUE(form->SizeGripResized());
  EXPECT_EQ(form->ResizedRowCount(), 4);
  EXPECT_EQ(form->ResizedWidth(), 170);
}

// A notch scrolls as many items as the wheel-lines metric answers.
TEST_F(PopupListboxTest, TheWheelScrollsTheWheelLinesPerNotch) {
  const rtl::Integer lines = TCustomGridVd::WheelLines();
  TProbePopupListbox* list = ShownList(20);
  // A negative delta scrolls down, toward higher indexes.
  PopupListWheel(list, -120);
  EXPECT_EQ(list->GetTopIndex(), lines);
  PopupListWheel(list, -240);
  // One notch and then two more. With 3 lines to a notch that is index 9, still below 15, the last
  // top index for 20 items in 5 rows.
  EXPECT_EQ(list->GetTopIndex(), 3 * lines);
  PopupListWheel(list, 120);
  EXPECT_EQ(list->GetTopIndex(), 2 * lines);
  TPopupListboxFormVd* form = ShownForm(20);
  // Sent to the form's window, but it is the list inside that must scroll.
  PopupListWheel(form, -120);
  EXPECT_EQ(form->ListGrid()->GetTopIndex(), lines);
}

// A wheel the list does not use goes from the list to the form around it and ends there,
// and the form hands the list a wheel once: each delta counts once toward a notch.
TEST_F(PopupListboxTest, AWheelNobodyUsesEndsAndPartsOfANotchCountOnce) {
  struct TCase {
    const char* Name;
    bool ToForm;
    std::vector<int> Deltas;
    rtl::Integer Top;  // in notches
  };
  // Parts add up with their sign until they reach 120. Five steps of -30 make -150, one notch with
  // -30 left over; -60, 60, -60 sum to -60, which is no notch; -300 is two notches with -60 left
  // over. If the form and the list both counted a delta, a single -60 would already scroll.
  const TCase cases[] = {
      {"nothing, to the list", false, {0}, 0},
      {"nothing, to the form", true, {0}, 0},
      {"half a notch, to the list", false, {-60}, 0},
      {"half a notch, to the form", true, {-60}, 0},
      {"two halves, to the list", false, {-60, -60}, 1},
      {"two halves, to the form", true, {-60, -60}, 1},
      {"a fine wheel's quarter steps", true, {-30, -30, -30, -30, -30}, 1},
      {"halves back and forth", false, {-60, 60, -60}, 0},
      {"two notches and a half", true, {-300}, 2},
  };
  const rtl::Integer lines = TCustomGridVd::WheelLines();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new form for each case starts at the top with no part of a notch left from the case
    // before.
    TPopupListboxFormVd* form = ShownForm(20);
    for (const int delta : c.Deltas)
      PopupListWheel(c.ToForm ? static_cast<ui::TWinControl*>(form) : form->ListGrid(), delta);
    EXPECT_EQ(form->ListGrid()->GetTopIndex(), c.Top * lines);
    rtl::Free(form);
  }
}

}  // namespace
