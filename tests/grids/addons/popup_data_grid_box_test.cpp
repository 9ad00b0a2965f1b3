// The drop-down box of lookup cells: its height in whole rows, the choice the mouse ends,
// the key following the pointer, the size grip's corner, its sizing by the owner and by a
// column, the wheel, the typed text's highlight, the grid's events as the column sees
// them, the unit that hands out the box, and a lookup cell of the axis grid opening it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "components/tools/dropdown/drop_down_placement.h"
#include "grids/addons/popup_data_grid_box.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_settings.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/units.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/grids/addons/lookup_grid_fixture.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"
#include "tests/grids/axis/editor/axis_inplace_edit_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;
using vd_test::Shown;

gfx::TPoint BoxMiddle(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }


// A box as the column makes it, without owner, over the doctors by Id showing Name, shown
// under the form's top-left corner.
class PopupDataGridBox : public vd_test::TLookupGridTest {
 protected:
  PopupDataGridBox() {
    Box->SetKeyField(u"Id");
    Box->SetListField(u"Name");
    Box->SetListSource(ListSource.get());
    Box->SetOnMouseCloseUp([this](rtl::TObject*, bool Accept) { CloseUps.push_back(Accept ? "accept" : "cancel"); });
  }
  ~PopupDataGridBox() override { rtl::Free(Box); }

  void Open(rtl::Integer Rows = 5) {
    Box->SetShowTitles(true);
    // Wide enough for the names: no horizontal bar takes a row.
    Box->SetWidth(320);
    Box->HandleNeeded();
    Box->SetRowCount(Rows);
    Box->SetBounds(Form->Left() + 20, Form->Top() + 40, Box->Width(), Box->Height());
    Box->Show();
    H.Pump();
  }

  TPopupInnerDataGridVd* Inner() const { return Box->InnerGrid(); }
  // Whether the lookup grid makes its heights of whole rows, which the checks of heights in
  // rows stand on.
  bool WholeRowSizing() const { return Inner()->CalcAutoHeightForRowCount(1) != Inner()->CalcAutoHeightForRowCount(2); }
  // The middle of a cell of the list column, in the inner grid's client.
  gfx::TPoint Cell(rtl::Integer GridRow) const {
    const gfx::TRect cell = Inner()->CellRect(Inner()->IndicatorOffset(), GridRow);
    return {(cell.Left + std::min(cell.Right, Inner()->ClientWidth())) / 2, BoxMiddle(cell).Y};
  }
  gfx::TPoint DataRow(rtl::Integer Row) const { return Cell(Inner()->TopDataOffset() + Row); }
  gfx::TPoint Screen(const gfx::TPoint& Client) const { return Inner()->ClientToScreen(Client); }

  TPopupDataGridBoxVd* Box = rtl::Create<TPopupDataGridBoxVd>(nullptr);
  std::vector<std::string> CloseUps;
};

TEST_F(PopupDataGridBox, RowCountGivesTheHeightOfWholeRowsBetweenOneAndAHundred) {
  Open();
  ASSERT_TRUE(WholeRowSizing());
  struct Case {
    rtl::Integer Written, Rows;
  };
  for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{7, 7}, Case{100, 100}, Case{250, 100}}) {
    Box->SetRowCount(c.Written);
    EXPECT_EQ(Box->Height(), Inner()->CalcAutoHeightForRowCount(c.Rows)) << c.Written;
    EXPECT_EQ(Box->RowCount(), c.Rows) << c.Written << ": the grid's own count";
  }
}

// Where a press or a release of the left button falls.
enum TBoxSpot { kSpotNone, kSpotRow, kSpotOtherRow, kSpotTitle, kSpotSpecial, kSpotOutside };

TEST_F(PopupDataGridBox, AReleaseEndsTheChoiceOnlyAfterAPressInTheBox) {
  struct Case {
    const char* Why;
    TBoxSpot Press, Release;
    bool SpecialRow;
    std::vector<std::string> CloseUps;
  };
  const Case cases[] = {
      {"pressed and released on a row", kSpotRow, kSpotOtherRow, false, {"accept"}},
      {"released outside after a press inside", kSpotRow, kSpotOutside, false, {"cancel"}},
      {"released on the titles", kSpotTitle, kSpotTitle, false, {}},
      {"dragged from a row onto the titles", kSpotRow, kSpotTitle, false, {}},
      {"released on the special row", kSpotSpecial, kSpotSpecial, true, {"accept"}},
      {"a release whose press the box never saw", kSpotNone, kSpotRow, false, {}},
  };
  Open();
  for (const Case& c : cases) {
    CloseUps.clear();
    Box->SpecRow()->SetVisible(c.SpecialRow);
    H.Pump();
    auto at = [&](TBoxSpot Where) {
      switch (Where) {
        case kSpotRow: return Screen(DataRow(1));
        case kSpotOtherRow: return Screen(DataRow(2));
        case kSpotTitle: return Screen(Cell(0));
        case kSpotSpecial: return Screen(Cell(Inner()->TopDataOffset() - 1));
        default: return gfx::TPoint{Box->Left() + Box->Width() + 40, Box->Top() + Box->Height() + 40};
      }
    };
    if (c.Press != kSpotNone) H.MouseDown(at(c.Press));
    H.MouseUp(at(c.Release));
    H.Pump();
    EXPECT_EQ(CloseUps, c.CloseUps) << c.Why;
    EXPECT_FALSE(Inner()->KeySelection()) << c.Why << ": every release ends the press";
  }
}

// Doctors in a tree, Adams over Baker and Carter: a press on Adams's expand sign closes
// his node and ends no choice; a press on his name ends it.
TEST_F(PopupDataGridBox, PressingAnExpandSignEndsNoChoice) {
  rtl::Owned<vd_test::TMemTableDataSet> tree{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  tree->FieldDefs()->Add(u"Id", db::ftInteger);
  tree->FieldDefs()->Add(u"Name", db::ftString, 30);
  for (auto [id, name] :
       {std::pair{1, u"Adams"}, std::pair{2, u"Baker"}, std::pair{3, u"Carter"}, std::pair{4, u"Davis"}})
    tree->AddRecordData({Variant(id), Variant(String(name))});
  tree->Open();
  tree->SetTree({1, 2, 2, 1});
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  source->SetDataSet(tree.get());
  Box->SetListSource(source.get());
  Open();
  const gfx::TRect adams = Inner()->CellRect(Inner()->IndicatorOffset(), Inner()->TopDataOffset());
  // The sign takes the tree area's first 18 pixels at the roots.
  const gfx::TPoint sign = Screen({adams.Left + 9, BoxMiddle(adams).Y});
  H.MouseDown(sign);
  EXPECT_FALSE(Inner()->KeySelection());
  H.MouseUp(sign);
  EXPECT_FALSE(tree->Expanded[0]) << "the press reached the sign";
  EXPECT_TRUE(CloseUps.empty());
  H.Click(Screen({adams.Left + 40, BoxMiddle(adams).Y}));
  EXPECT_EQ(CloseUps, std::vector<std::string>{"accept"});
  Box->SetListSource(nullptr);
}

// A column the user sizes keeps the grid's state off normal until the release.
TEST_F(PopupDataGridBox, ReleasingASizedColumnEndsNoChoice) {
  Box->SetOptions(Box->Options() + TDBLookupGridVdOptions{dlgColumnResizeVd});
  Box->SetListField(u"Id;Name");
  Open();
  const gfx::TRect title = Inner()->CellRect(Inner()->IndicatorOffset(), 0);
  const gfx::TPoint edge{title.Right - 1, BoxMiddle(title).Y};
  H.MouseDown(Screen(edge));
  ASSERT_EQ(Inner()->GridState(), gsColSizingVd);
  H.MoveTo(Screen({edge.X + 20, edge.Y}));
  H.MouseUp(Screen({edge.X + 20, edge.Y}));
  EXPECT_TRUE(CloseUps.empty());
}

// The fault mended: a box shown again had kept the press of its last showing, and the
// release that came after it closed the box and took the key.
TEST_F(PopupDataGridBox, ABoxShownAgainHasSeenNoPress) {
  Open();
  H.MouseDown(Screen(DataRow(1)));
  EXPECT_TRUE(Inner()->KeySelection());
  Box->SetVisible(false);
  H.Pump();
  Box->Show();
  H.Pump();
  EXPECT_FALSE(Inner()->KeySelection());
  H.MouseUp(Screen(DataRow(2)));
  EXPECT_TRUE(CloseUps.empty());
}

TEST_F(PopupDataGridBox, TheKeyFollowsThePointerAndOnlyTheUsersChangesAreReported) {
  int told = 0;
  Box->SetOnUserKeyValueChange([&told](rtl::TObject*) { ++told; });
  Open();
  Box->SetKeyValue(Variant(1));
  EXPECT_EQ(told, 0) << "the owner's write";
  H.MoveTo(Screen(DataRow(2)));
  EXPECT_EQ(Shown(Box->KeyValue()), "3");
  EXPECT_EQ(Box->SelectedItem(), u"Abbott");
  EXPECT_EQ(told, 1);
  H.MoveTo(Screen(Cell(0)));
  EXPECT_EQ(Shown(Box->KeyValue()), "3") << "the titles choose nothing";
  Box->SetKeyValue(Variant(2));
  EXPECT_EQ(told, 1) << "the owner's write";
  // Keys reach the grid through the box, as the editor forwards them.
  win::SendMessage(Box->Handle(), win::WM_KEYDOWN, win::VK_DOWN, 0);
  EXPECT_EQ(Shown(Box->KeyValue()), "3");
  EXPECT_EQ(told, 2);
  Box->SetReadOnly(true);
  H.MoveTo(Screen(DataRow(0)));
  EXPECT_EQ(Shown(Box->KeyValue()), "3") << "a read-only list does not follow";
}

TEST_F(PopupDataGridBox, TheGripGoesToTheCornerAwayFromTheAnchor) {
  // For each side the box went to, the corner each corner becomes, in the order
  // top-left, top-right, bottom-right, bottom-left.
  struct Case {
    TSizeGripChangePosition Side;
    TSizeGripPosition After[4];
  };
  const Case cases[] = {
      {sgcpToLeft, {sgpTopLeft, sgpTopLeft, sgpBottomLeft, sgpBottomLeft}},
      {sgcpToRight, {sgpTopRight, sgpTopRight, sgpBottomRight, sgpBottomRight}},
      {sgcpToTop, {sgpTopLeft, sgpTopRight, sgpTopRight, sgpTopLeft}},
      {sgcpToBottom, {sgpBottomLeft, sgpBottomRight, sgpBottomRight, sgpBottomLeft}},
  };
  Open();
  for (const Case& c : cases)
    for (TSizeGripPosition before : {sgpTopLeft, sgpTopRight, sgpBottomRight, sgpBottomLeft}) {
      Inner()->SetSizeGripPostion(before);
      win::SendMessage(Box->Handle(), kDropDownSideMessage, static_cast<win::WPARAM>(c.Side), 0);
      EXPECT_EQ(Inner()->SizeGripPostion(), c.After[before]) << "side " << c.Side << ", grip at " << before;
    }
  // A side no placement sends leaves the grip where it is.
  for (const win::WPARAM side : {win::WPARAM{4}, ~win::WPARAM{0}}) {
    Inner()->SetSizeGripPostion(sgpBottomLeft);
    win::SendMessage(Box->Handle(), kDropDownSideMessage, side, 0);
    EXPECT_EQ(Inner()->SizeGripPostion(), sgpBottomLeft) << side;
  }

  // Placed above an anchor at the foot of the screen, the box has its grip at the top.
  Inner()->SetSizeGripPostion(sgpBottomRight);
  const gfx::TRect work = ui::Screen()->MonitorFromRect(Form->BoundsRect(), ui::mdNearest)->WorkareaRect();
  gfx::TPoint pos{};
  AlignDropDownWindowRectVd({work.Left + 10, work.Bottom - 20, work.Left + 110, work.Bottom}, Box, kDropDownAlignLeft,
                            pos);
  EXPECT_LT(pos.Y, work.Bottom - 20);
  EXPECT_EQ(Inner()->SizeGripPostion(), sgpTopRight);
}

TEST_F(PopupDataGridBox, TheOwnerSizesTheGridAloneBetweenStartAndStop) {
  Box->HandleNeeded();
  EXPECT_TRUE(Inner()->HandleAllocated()) << "the grid's window comes with the box's, for its heights";
  Open();
  Box->StartInitSize();
  EXPECT_EQ(Inner()->Align(), ui::alNone);
  EXPECT_EQ(Inner()->Left(), 0);
  EXPECT_EQ(Inner()->Top(), 0);
  const int wanted = Inner()->AdjustHeight(Box->Height() - 40);
  Inner()->SetHeight(wanted);
  Box->SetWidth(300);
  EXPECT_NE(Box->Height(), wanted);
  Box->StopInitSize();
  EXPECT_EQ(Box->Height(), wanted);
  EXPECT_EQ(Inner()->Align(), ui::alClient);
  EXPECT_EQ(Inner()->Width(), Box->ClientWidth());
}

TEST_F(PopupDataGridBox, AnOfferedHeightBecomesWholeRows) {
  Open();
  ASSERT_TRUE(WholeRowSizing());
  const int row = Inner()->GetDataRowHeight();
  const int threeRows = Inner()->CalcAutoHeightForRowCount(3);
  Box->SetBounds(Box->Left(), Box->Top(), Box->Width(), threeRows + row / 2);
  EXPECT_EQ(Box->Height(), threeRows);
  EXPECT_EQ(Inner()->Height(), threeRows);
  EXPECT_EQ(Box->RowCount(), 3);
}

TEST_F(PopupDataGridBox, EverySizeChangeCountsAsTheGripsUntilTheOwnerClearsIt) {
  Open();
  Box->SetSizeGripResized(false);
  Box->SetWidth(Box->Width() + 30);
  EXPECT_TRUE(Box->SizeGripResized());
  Box->SetSizeGripResized(false);
  EXPECT_FALSE(Inner()->SizeGripResized());
}

// With columns fitted, a column dragged wider by the user makes the whole box wider by as
// much, in either reading direction: the grid's scroll bar and indents inside its client
// take nothing from the new width. Right to left the box grows to the left, so that its
// right edge stays under the cell.
TEST_F(PopupDataGridBox, AColumnSizedByTheUserSizesTheBox) {
  Box->SetListField(u"Name;Fee");
  Box->SetOptions({dlgColLinesVd, dlgColumnResizeVd});
  Open();
  Box->SetAutoFitColWidths(true);
  for (const ui::TBiDiMode mode : {ui::bdLeftToRight, ui::bdRightToLeft}) {
    SCOPED_TRACE(mode == ui::bdLeftToRight ? "left to right" : "right to left");
    Box->SetBiDiMode(mode);
    Box->SetBounds(Form->Left() + 20, Box->Top(), 260, Box->Height());
    H.Pump();
    TColumnVd* name = Inner()->Columns()->Columns(0);
    TColumnVd* fee = Inner()->Columns()->Columns(1);
    const int nameWidth = name->Width(), feeWidth = fee->Width();
    const int left = Box->Left(), right = Box->Left() + Box->Width();
    // The name column's far edge in its title, dragged 20 pixels outwards; the pointer moves
    // on the screen, so the box growing under it does not move it.
    const gfx::TRect title = Inner()->CellRect(Inner()->IndicatorOffset(), 0, true);
    const bool rtl = mode == ui::bdRightToLeft;
    const int outwards = rtl ? -20 : 20;
    const gfx::TPoint from = Screen({rtl ? title.Left : title.Right - 1, title.Top + 5});
    H.MouseDown(from);
    for (int step = 1; step <= 4; ++step) H.MoveTo(gfx::TPoint{from.X + outwards * step / 4, from.Y});
    H.MouseUp(gfx::TPoint{from.X + outwards, from.Y});
    H.Pump();
    EXPECT_EQ(name->Width(), nameWidth + 20);
    EXPECT_EQ(fee->Width(), feeWidth) << "the other column keeps its width";
    EXPECT_EQ(Box->Width(), 280);
    if (rtl) {
      EXPECT_EQ(Box->Left() + Box->Width(), right) << "the right edge stays";
    } else {
      EXPECT_EQ(Box->Left(), left);
    }
    EXPECT_EQ(CloseUps, std::vector<std::string>{}) << "sizing a column ends no choice";
  }
}

TEST_F(PopupDataGridBox, TheGridNeverGetsSmallerThanOneRowAndTwoScrollButtons) {
  Open();
  for (const bool special : {false, true}) {
    Box->SpecRow()->SetVisible(special);
    int width = 1, height = 1;
    EXPECT_TRUE(Inner()->CanResize(width, height));
    EXPECT_EQ(width, 2 * gfx::GetSystemMetrics(gfx::SM_CXVSCROLL));
    EXPECT_EQ(height, Inner()->GetBorderHeight() + Inner()->GetDataRowHeight() +
                          (special ? Inner()->GetSpecRowHeight() : 0));
  }
}

// The grid hears each wheel turn once, whether the box is asked or sent the message.
TEST_F(PopupDataGridBox, TheWheelTheFormLeavesGoesToTheGridOnce) {
  Open();
  int heard = 0;
  Inner()->SetOnMouseWheel([&heard](rtl::TObject*, ui::TShiftState, int, gfx::TPoint, bool&) { ++heard; });
  const Variant before = ListId();
  EXPECT_TRUE(Box->DoMouseWheel({}, -win::WHEEL_DELTA, Screen(DataRow(0))));
  EXPECT_EQ(heard, 1);
  EXPECT_NE(Shown(ListId()), Shown(before)) << "the list moved";
  const win::LRESULT handled = Box->Perform(win::CM_MOUSEWHEEL, ui::PackWheel({}, -win::WHEEL_DELTA), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(heard, 2);
}

TEST_F(PopupDataGridBox, TheTypedTextIsHighlightedInTheListColumnOnly) {
  Box->SetListFieldIndex(1);
  Box->SetListField(u"Id;Name");
  Open();
  TGridHighlightTextParamsVd* params = Inner()->HighlightTextParams();
  Box->ResetHighlightSubstr(u"ar");
  ASSERT_EQ(Inner()->HighlightTextParamsCount(), 1);
  EXPECT_EQ(params->Text, u"ar");
  EXPECT_TRUE(params->CaseInsensitivity);
  EXPECT_EQ(params->Color, gfx::RGB(255, 255, 150));
  ASSERT_EQ(params->ColumnsList()->Count(), 1);
  EXPECT_EQ(params->ColumnsList()->Column(0)->Field(), List->FieldByName(u"Name"));
  Box->ResetHighlightSubstr(u"b");
  EXPECT_EQ(Inner()->HighlightTextParamsCount(), 1) << "registered once";
  EXPECT_EQ(params->Text, u"b");
  Box->ResetHighlightSubstr(u"");
  EXPECT_EQ(Inner()->HighlightTextParamsCount(), 0);
  EXPECT_EQ(params->ColumnsList()->Count(), 0);
}

// The column reads and writes the grid's events through the box, with its columns as bars.
TEST_F(PopupDataGridBox, TheGridsEventsReachTheColumnsHandlersWithTheColumnAsABar) {
  Open();
  TColumnVd* column = Inner()->Columns()->Columns(0);
  std::vector<std::string> heard;
  auto seen = [&heard, column](const char* What, TAxisBarVd* Bar) {
    heard.push_back(std::string(What) + (Bar == column ? " (column)" : " (?)"));
  };
  Box->SetOnCheckButton([&](rtl::TObject*, rtl::Integer, TAxisBarVd* Bar, bool&) { seen("check", Bar); });
  Box->SetOnDrawColumnCell(
      [&](rtl::TObject*, const gfx::TRect&, rtl::Integer, TAxisBarVd* Bar, TGridDrawState) { seen("draw", Bar); });
  Box->SetOnGetCellParams(
      [&](rtl::TObject*, TAxisBarVd* Bar, gfx::TFont*, gfx::TColor&, TGridDrawState) { seen("params", Bar); });
  Box->SetOnTitleBtnClick([&](rtl::TObject*, rtl::Integer, TAxisBarVd* Bar) { seen("title", Bar); });
  Box->SetOnColumnMoved([&](rtl::TObject*) { heard.push_back("moved"); });
  Box->SetOnSortMarkingChanged([&](rtl::TObject*) { heard.push_back("sorted"); });
  bool enabled = true;
  gfx::TColor back = gfx::clWindow;
  Inner()->OnCheckButton()(Inner(), 1, column, enabled);
  Inner()->OnDrawColumnCell()(Inner(), gfx::TRect{}, 0, column, TGridDrawState{});
  Inner()->OnGetCellParams()(Inner(), column, Inner()->Font(), back, TGridDrawState{});
  Inner()->OnTitleBtnClick()(Inner(), 1, column);
  Inner()->OnColumnMoved()(Inner(), 1, 2);
  Inner()->OnSortMarkingChanged()(Inner());
  EXPECT_EQ(heard, (std::vector<std::string>{"check (column)", "draw (column)", "params (column)", "title (column)",
                                             "moved", "sorted"}));
  EXPECT_TRUE(Box->OnDrawColumnCell());
  Box->SetOnDrawColumnCell(nullptr);
  Box->SetOnColumnMoved(nullptr);
  EXPECT_FALSE(Inner()->OnDrawColumnCell()) << "cleared in the grid too";
  EXPECT_FALSE(Inner()->OnColumnMoved());
  EXPECT_FALSE(Box->OnDrawColumnCell());
}

// The grid's window has a raised frame when Ctl3D is set under the classic look, and when
// it is not under a styled one.
TEST_F(PopupDataGridBox, TheRaisedFrameFollowsCtl3DAndTheStyle) {
  struct Case {
    bool Ctl3D, Styled, Raised;
  };
  Open();
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false},
                        Case{false, true, true}}) {
    if (c.Styled) gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
    Box->SetCtl3D(c.Ctl3D);
    Inner()->RecreateWnd();
    H.Pump();
    const gfx::COLORREF corner = H.Snapshot(Box->Handle())->Pixel(0, 0);
    // A raised outer edge starts with the light colour at its top left.
    const gfx::COLORREF light = gfx::ColorToRGB(gfx::cl3DLight);
    gfx::TStyleManager::SetActiveStyle(nullptr);
    EXPECT_EQ(corner == light, c.Raised) << "Ctl3D " << c.Ctl3D << ", styled " << c.Styled;
  }
}

TEST_F(PopupDataGridBox, TheBoxShowsWithoutTakingTheActivationOrTheFocus) {
  auto* edit = Make<TBox>(10, 10, 60, 20);
  edit->SetFocus();
  H.Pump();
  const win::HWND active = win::GetActiveWindow();
  ASSERT_EQ(active, Form->Handle());
  Open();
  EXPECT_TRUE(win::IsWindowVisible(Box->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), active);
  EXPECT_EQ(win::GetFocus(), edit->Handle());
  EXPECT_TRUE(Inner()->Focused());
  EXPECT_FALSE(Inner()->CanFocus());
  H.Click(Screen(DataRow(2)));
  EXPECT_EQ(win::GetActiveWindow(), active) << "a click in the box";
  EXPECT_EQ(win::GetFocus(), edit->Handle());
  EXPECT_EQ(Shown(Box->KeyValue()), "3");
}

// The unit hands the axis grid the box and registers the lookup grids' style hooks; its
// end takes both back.
class DBLookupGridsUnit : public ::testing::Test {
 protected:
  win::headless::THeadless H;
};

TEST_F(DBLookupGridsUnit, StartsTheBoxFactoryAndTheStyleHooksAndTakesThemBack) {
  auto registered = [](const rtl::TClass* Control) {
    const auto hooks = gfx::TStyleManager::StyleHooks();
    return std::count(hooks.begin(), hooks.end(), std::pair{Control, TPopupDataGridVdStyleHook::StaticClass()});
  };
  // The grid library starts it after the data grid, whose classes the box is made of.
  const std::vector<std::string> names = rtl::Units::InitializedNames();
  const auto at = [&names](const char* Name) { return std::find(names.begin(), names.end(), Name) - names.begin(); };
  ASSERT_LT(at("DBLookupGridsVd"), static_cast<long>(names.size()));
  EXPECT_GT(at("DBLookupGridsVd"), at("DBGridVd"));

  FinalizeDBLookupGridsVd();
  EXPECT_EQ(CreatePopupDataGridBoxVd(nullptr), nullptr);
  EXPECT_EQ(registered(TDBLookupGridVd::StaticClass()), 0);
  EXPECT_EQ(registered(TPopupInnerDataGridVd::StaticClass()), 0);
  InitDBLookupGridsVd();
  InitDBLookupGridsVd();
  rtl::Owned<TCustomPopupDataGridBoxVd> box{CreatePopupDataGridBoxVd(nullptr)};
  EXPECT_NE(dynamic_cast<TPopupDataGridBoxVd*>(box.get()), nullptr);
  EXPECT_EQ(registered(TDBLookupGridVd::StaticClass()), 1);
  EXPECT_EQ(registered(TPopupInnerDataGridVd::StaticClass()), 1);
}

// --- A lookup cell of the axis grid opening the box.

// The box, noting what its owner writes to it.
class TNotingBoxVd : public TPopupDataGridBoxVd {
 public:
  using TPopupDataGridBoxVd::TPopupDataGridBoxVd;
  void StartInitSize() override {
    Note("StartInitSize");
    TPopupDataGridBoxVd::StartInitSize();
  }
  void StopInitSize() override {
    Note("StopInitSize");
    TPopupDataGridBoxVd::StopInitSize();
  }
  void SetRowCount(rtl::Integer Value) override {
    Note("RowCount " + std::to_string(Value));
    TPopupDataGridBoxVd::SetRowCount(Value);
  }
  rtl::Integer CalcAutoHeightForRowCount(rtl::Integer RowCount) override {
    Note("CalcAutoHeightForRowCount " + std::to_string(RowCount));
    return TPopupDataGridBoxVd::CalcAutoHeightForRowCount(RowCount);
  }
  void SetShowTitles(bool Value) override {
    Note("ShowTitles");
    TPopupDataGridBoxVd::SetShowTitles(Value);
  }
  void SetKeyField(const String& Value) override {
    Note("KeyField " + rtl::StringToUtf8(Value));
    TPopupDataGridBoxVd::SetKeyField(Value);
  }
  void SetListFieldIndex(rtl::Integer Value) override {
    Note("ListFieldIndex " + std::to_string(Value));
    TPopupDataGridBoxVd::SetListFieldIndex(Value);
  }
  void SetListField(const String& Value) override {
    Note("ListField " + rtl::StringToUtf8(Value));
    TPopupDataGridBoxVd::SetListField(Value);
  }
  void SetAutoFitColWidths(bool Value) override {
    Note(Value ? "AutoFitColWidths on" : "AutoFitColWidths off");
    TPopupDataGridBoxVd::SetAutoFitColWidths(Value);
  }
  void SetUseMultiTitle(bool Value) override {
    Note("UseMultiTitle");
    TPopupDataGridBoxVd::SetUseMultiTitle(Value);
  }
  void SetListSource(db::TDataSource* Value) override {
    Note(Value != nullptr ? "ListSource" : "ListSource none");
    TPopupDataGridBoxVd::SetListSource(Value);
  }
  void SetKeyValue(const Variant& Value) override {
    Note("KeyValue " + Shown(Value));
    TPopupDataGridBoxVd::SetKeyValue(Value);
  }
  void SetOnColumnMoved(rtl::TNotifyEvent Value) override {
    Note("OnColumnMoved");
    TPopupDataGridBoxVd::SetOnColumnMoved(std::move(Value));
  }
  void SetTitleSortMarkerStyle(TSortMarkerStyleVd Value) override {
    Note("TitleSortMarkerStyle");
    TPopupDataGridBoxVd::SetTitleSortMarkerStyle(Value);
  }
  void SetSizeGripAlwaysShow(bool Value) override {
    Note("SizeGripAlwaysShow");
    TPopupDataGridBoxVd::SetSizeGripAlwaysShow(Value);
  }
  void SetSizeGripResized(bool Value) override {
    Note(Value ? "SizeGripResized on" : "SizeGripResized off");
    TPopupDataGridBoxVd::SetSizeGripResized(Value);
  }

  static std::vector<std::string>* Notes;

 protected:
  void Dispatch(ui::TMessage& Message) override {
    if (Message.Msg == win::CM_SHOWINGCHANGED && Showing()) Note("Show");
    TPopupDataGridBoxVd::Dispatch(Message);
  }

 private:
  static void Note(std::string What) {
    if (Notes != nullptr) Notes->push_back(std::move(What));
  }
};

std::vector<std::string>* TNotingBoxVd::Notes = nullptr;

TCustomPopupDataGridBoxVd* MakeNotingBox(rtl::TComponent* AOwner) { return rtl::Create<TNotingBoxVd>(AOwner); }

// An integer cell i looking its customer up by id, showing the name: (1, Ann), (2, Bob),
// (3, Cy); the cell holds 2.
class AxisLookupCellBox : public vd_test::AxisGridEditorGates {
 public:
  AxisLookupCellBox() {
    SetPopupDataGridBoxFactoryVd(&MakeNotingBox);
    Put(u"i", Variant(2));
    Bar = Grid->Add(u"i");
    LookUpCustomers(Bar);
    Edit(Bar);
    Editor()->SetFocus();
    H.Pump();
    TNotingBoxVd::Notes = &Notes;
  }
  ~AxisLookupCellBox() override {
    TNotingBoxVd::Notes = nullptr;
    if (Editor() != nullptr) Editor()->CloseUp(false);
    Data->Cancel();
    Grid->AxisBars()->Clear();
    // The unit's factory again, as the other tests have it.
    FinalizeDBLookupGridsVd();
    InitDBLookupGridsVd();
  }

  void DropDown() {
    Notes.clear();
    Editor()->DropDown();
    H.Pump();
  }
  TPopupDataGridBoxVd* Box() const { return static_cast<TPopupDataGridBoxVd*>(Editor()->DataList()); }
  // A data row of the box on the screen.
  gfx::TPoint BoxRow(rtl::Integer Row) const {
    TPopupInnerDataGridVd* inner = Box()->InnerGrid();
    const gfx::TRect cell = inner->CellRect(inner->IndicatorOffset(), inner->TopDataOffset() + Row);
    return inner->ClientToScreen({(cell.Left + std::min(cell.Right, inner->ClientWidth())) / 2, BoxMiddle(cell).Y});
  }

  vd_test::THookedAxisBarVd* Bar = nullptr;
  std::vector<std::string> Notes;
};

TEST_F(AxisLookupCellBox, TheEditorOpensTheBoxInItsOrderUnderTheCellWithoutTakingTheActivation) {
  const win::HWND active = win::GetActiveWindow();
  ASSERT_NE(active, win::HWND{0});
  DropDown();
  ASSERT_TRUE(Editor()->ListVisible());
  ASSERT_NE(Box(), nullptr);
  // Three customers under seven rows: the box is made for three.
  EXPECT_EQ(Notes, (std::vector<std::string>{"StartInitSize", "RowCount 3", "ShowTitles", "KeyField id",
                                             "ListFieldIndex 0", "ListField name", "AutoFitColWidths off",
                                             "UseMultiTitle", "ListSource", "KeyValue 2", "OnColumnMoved",
                                             "TitleSortMarkerStyle", "StopInitSize", "AutoFitColWidths off",
                                             "CalcAutoHeightForRowCount 3", "Show", "SizeGripAlwaysShow",
                                             "AutoFitColWidths on", "SizeGripResized off"}));
  EXPECT_TRUE(win::IsWindowVisible(Box()->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), active);
  EXPECT_EQ(win::GetFocus(), Editor()->EditCoreControl()->Handle());
  const gfx::TPoint under = Editor()->ClientToScreen(gfx::TPoint{0, Editor()->Height()});
  EXPECT_EQ(Box()->Top(), under.Y) << "under the cell";
  EXPECT_EQ(Box()->Left(), under.X);
  EXPECT_EQ(Box()->SelectedItem(), u"Bob");
  EXPECT_TRUE(Box()->InnerGrid()->ListActive());
}

TEST_F(AxisLookupCellBox, AClickedRowWritesItsKeyAndEscapeLeavesTheKey) {
  const win::HWND active = win::GetActiveWindow();
  DropDown();
  ASSERT_TRUE(Editor()->ListVisible());
  H.Click(BoxRow(0));
  EXPECT_FALSE(Editor()->ListVisible()) << "the click chose";
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "1");
  EXPECT_EQ(Editor()->Text(), u"Ann");
  EXPECT_EQ(win::GetActiveWindow(), active);

  DropDown();
  ASSERT_TRUE(Editor()->ListVisible());
  H.Press(win::VK_DOWN);
  EXPECT_EQ(Shown(Box()->KeyValue()), "2") << "the keys move in the box";
  EXPECT_EQ(Editor()->Text(), u"Bob");
  H.Press(win::VK_ESCAPE);
  EXPECT_FALSE(Editor()->ListVisible());
  EXPECT_EQ(Shown(Grid->EditKeyValue()), "1");
  EXPECT_EQ(Editor()->Text(), u"Ann");
}

}  // namespace
