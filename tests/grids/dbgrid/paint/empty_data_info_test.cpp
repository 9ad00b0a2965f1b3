// The notice of an empty data grid: when it shows, its font beside the grid's, and where and
// how it is painted; and the grid's answer to a change of its own font.

#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "components/base/language_consts.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

// A font whose next change fails once armed.
class TFailingFontVd : public gfx::TFont {
  RTL_CLASS(TFailingFontVd, gfx::TFont)
 public:
  // One-shot switch: Changed clears it before throwing, so a single change fails and the next one
  // goes through without rearming.
  bool FailNext = false;

 protected:
  // Throws ahead of the inherited call, so the base class does none of its change handling for the
  // failing change.
  void Changed() override {
    if (FailNext) {
      FailNext = false;
      throw rtl::Exception(u"font refused");
    }
    gfx::TFont::Changed();
  }
};

class TFailingEmptyDataInfoVd : public TGridEmptyDataInfoVd {
  RTL_CLASS(TFailingEmptyDataInfoVd, TGridEmptyDataInfoVd)
 public:
  explicit TFailingEmptyDataInfoVd(TCustomDBGridVd* AGrid) : TGridEmptyDataInfoVd(AGrid) {}
  // The downcast holds only because CreateFont below is what makes this object's font. C++ sends a
  // virtual call made in a base constructor to the base version, so the font must be created after
  // that constructor has run.
  TFailingFontVd* FailingFont() const { return static_cast<TFailingFontVd*>(Font()); }

 protected:
  gfx::TFont* CreateFont() override { return rtl::Create<TFailingFontVd>(); }
};

// A dataset that cannot tell how many records it holds, as a dataset need not.
class TUncountedDataSet : public db::TMemoryDataSet {
  RTL_CLASS(TUncountedDataSet, db::TMemoryDataSet)
 public:
  explicit TUncountedDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  // Returns -1 whether or not there are records, so a test for a count of zero could not tell the
  // two states apart.
  rtl::Integer RecordCount() const override { return -1; }
};

class EmptyDataInfoTest : public TStdTest {
 protected:
  // The member initialisers have run by now, so the fixed text engine is already in place when the
  // grid is made and its fonts are measured.
  EmptyDataInfoTest() {
    dc.SetRecorder(&log);
    grid = Make<TCountingDBGridVd>(0, 0, 300, 200);
    info = grid->EmptyDataInfo();
  }
  // The device context is a member and dies right after this body, so the canvas must let go of it
  // first. The application-wide text belongs to no grid and would otherwise carry over into the
  // next test.
  ~EmptyDataInfoTest() override {
    grid->Canvas()->SetHandle(nullptr);
    SetEmptyDataInfoText(u"");
  }

  // The grid laid out and drawing on the recorded surface, with its data area (the axes'
  // positions as a layout leaves them) put where the cases want it.
  void DrawOnTheRecorder() {
    // The window handle comes first and the log is cleared last, so whatever was recorded up to
    // here does not count among the records a case reads.
    grid->HandleNeeded();
    grid->Canvas()->SetHandle(&dc);
    log.Clear();
  }
  void SetArea(int FixedLeft, int FrozenLeft, int ContraLeft, int FixedTop, int FrozenTop, int ContraTop) {
    grid->HorzAxis()->SetFixedBoundary(FixedLeft);
    grid->HorzAxis()->SetFrozenLen(FrozenLeft);
    grid->HorzAxis()->SetContraStart(ContraLeft);
    grid->VertAxis()->SetFixedBoundary(FixedTop);
    grid->VertAxis()->SetFrozenLen(FrozenTop);
    grid->VertAxis()->SetContraStart(ContraTop);
  }
  TRect DrawRect() {
    TRect r;
    info->GetDrawRect(r);
    return r;
  }

  // Gives text fixed widths and line heights, which is what lets the painting cases expect exact
  // pixels.
  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  TCountingDBGridVd* grid = nullptr;
  TGridEmptyDataInfoVd* info = nullptr;
  gfx::TSurface surface{320, 240};
  gfx::TDeviceContext dc{&surface};
  gfx::TDrawLog log;
};

// --- Showing.

enum class TTextCase { Empty, Own, Application };
// Closed and Empty share one table without records and differ only in whether its dataset is open.
enum class TDataCase { Closed, Empty, Records };

// Runs all 2 x 3 x 3 = 18 combinations. Three of them show the notice: active over an open, empty
// dataset, once for each source of the text.
TEST_F(EmptyDataInfoTest, ShowsOnlyWhenActiveOverAnOpenDataSetWithoutRecords) {
  TColumnsTable emptyTable(1, 0);
  TColumnsTable fullTable(1, 3);
  struct TCase {
    bool Active;
    TTextCase Text;
    TDataCase Data;
    bool Showing;
    const char16_t* Shown;
  };
  std::vector<TCase> cases;
  for (bool active : {false, true})
    for (TTextCase text : {TTextCase::Empty, TTextCase::Own, TTextCase::Application})
      for (TDataCase data : {TDataCase::Closed, TDataCase::Empty, TDataCase::Records}) {
        // The expected text falls back in steps: the grid's own text, then the application's, then
        // the language constant.
        const char16_t* shown = text == TTextCase::Own           ? u"Nothing here"
                                : text == TTextCase::Application ? u"No data yet"
                                                                 : u"<No Records>";
        // The text case plays no part in whether the notice shows, because even TTextCase::Empty
        // still has the language constant to display.
        cases.push_back({active, text, data, active && data == TDataCase::Empty, shown});
      }
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.Active << " text " << static_cast<int>(c.Text) << " data "
                                    << static_cast<int>(c.Data));
    TColumnsTable& table = c.Data == TDataCase::Records ? fullTable : emptyTable;
    // The tables, the info and the application text live on from case to case, so each pass sets
    // all of them again instead of relying on the previous one.
    table.DataSet->SetActive(c.Data != TDataCase::Closed);
    grid->SetDataSource(table.Source.get());
    info->SetActive(c.Active);
    info->SetText(c.Text == TTextCase::Own ? u"Nothing here" : u"");
    SetEmptyDataInfoText(c.Text == TTextCase::Application ? u"No data yet" : u"");
    EXPECT_EQ(info->Showing(), c.Showing);
    EXPECT_EQ(info->DisplayText(), c.Shown);
  }
}

TEST_F(EmptyDataInfoTest, TheGridsOwnTextWinsAndNoTextOrNoDataSetShowsNothing) {
  TColumnsTable table(1, 0);
  table.DataSet->Open();
  info->SetActive(true);
  EXPECT_FALSE(info->Showing()) << "no data source";
  grid->SetDataSource(table.Source.get());
  ASSERT_TRUE(info->Showing());

  SetEmptyDataInfoText(u"No data yet");
  info->SetText(u"Nothing here");
  EXPECT_EQ(info->DisplayText(), u"Nothing here");

  // A record being inserted is a current record.
  table.DataSet->Insert();
  // The dataset still holds no stored record here, yet the pending insert hides the notice until
  // Cancel drops it.
  EXPECT_FALSE(info->Showing());
  table.DataSet->Cancel();
  EXPECT_TRUE(info->Showing());

  // The rows the dataset holds decide, not the count it may or may not know.
  rtl::Owned<TUncountedDataSet> uncounted{rtl::Create<TUncountedDataSet>(nullptr)};
  uncounted->FieldDefs()->Add(u"f0", db::ftInteger);
  uncounted->AddRecordData({rtl::Variant(1)});
  uncounted->Open();
  table.Source->SetDataSet(uncounted.get());
  EXPECT_FALSE(info->Showing()) << "a record without a count";
  // Removes the only record. RecordCount still answers -1, so the notice appears because of the
  // rows alone.
  uncounted->Delete();
  EXPECT_TRUE(info->Showing());
  // Takes the source off the local dataset, which is destroyed before the table, and returns to
  // the open, empty one for the last check.
  table.Source->SetDataSet(table.DataSet.get());

  info->SetText(u"");
  SetEmptyDataInfoText(u"");
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  const rtl::String noData = texts->NoDataVd();
  // The language constants are shared by the whole process, so the old text is put back however
  // the test ends.
  rtl::ScopeExit restore([&] { texts->SetNoDataVd(noData); });
  texts->SetNoDataVd(u"");
  EXPECT_FALSE(info->Showing()) << "nothing to show";
}

// The rows run in order on one info and build on each other: repeating a setter with the same
// value must cost no repaint. SetParentFont(true) costs none because the font still follows the
// grid at that point, while the style change after it arrives through the font itself.
TEST_F(EmptyDataInfoTest, ActiveAndTextRepaintOnlyWhenTheyChange) {
  struct TCase {
    void (*Set)(TGridEmptyDataInfoVd*);
    int Repaints;
  } cases[] = {
      {[](TGridEmptyDataInfoVd* I) { I->SetActive(true); }, 1},
      {[](TGridEmptyDataInfoVd* I) { I->SetActive(true); }, 0},
      {[](TGridEmptyDataInfoVd* I) { I->SetText(u"x"); }, 1},
      {[](TGridEmptyDataInfoVd* I) { I->SetText(u"x"); }, 0},
      {[](TGridEmptyDataInfoVd* I) { I->SetParentFont(true); }, 0},
      {[](TGridEmptyDataInfoVd* I) { I->Font()->SetStyle({gfx::fsBold}); }, 1},
  };
  for (const TCase& c : cases) {
    const int before = grid->Repaints;
    c.Set(info);
    EXPECT_EQ(grid->Repaints - before, c.Repaints);
  }
}

// --- The font.

TEST_F(EmptyDataInfoTest, TheFontFollowsTheGridsInGreyUntilItIsSetOnItsOwn) {
  grid->Font()->SetName(u"Serif");
  grid->Font()->SetSize(11);
  // A second info beside the grid's own, created after the grid's font was set, shows what a new
  // one starts with. The test has to free it.
  TGridEmptyDataInfoVd* fresh = rtl::Create<TGridEmptyDataInfoVd>(grid);
  rtl::ScopeExit freeFresh([fresh] { rtl::Free(fresh); });
  EXPECT_EQ(fresh->Font()->Name(), u"Serif");
  EXPECT_EQ(fresh->Font()->Size(), 11);
  EXPECT_EQ(fresh->Font()->Color(), gfx::clGray);
  EXPECT_TRUE(fresh->ParentFont());
  EXPECT_FALSE(fresh->IsFontStored());

  // The grid's info follows the grid's font; the colour stays its own.
  grid->Font()->SetSize(14);
  grid->Font()->SetColor(gfx::clRed);
  EXPECT_EQ(info->Font()->Size(), 14);
  EXPECT_EQ(info->Font()->Name(), u"Serif");
  EXPECT_EQ(info->Font()->Color(), gfx::clGray);
  EXPECT_TRUE(info->ParentFont());

  // Changing one property detaches the whole font: the later name change to Mono does not arrive
  // either, although only the size was set here.
  info->Font()->SetSize(20);
  EXPECT_FALSE(info->ParentFont());
  EXPECT_TRUE(info->IsFontStored());
  grid->Font()->SetSize(9);
  grid->Font()->SetName(u"Mono");
  EXPECT_EQ(info->Font()->Size(), 20);
  EXPECT_EQ(info->Font()->Name(), u"Serif");

  const int repaints = grid->Repaints;
  info->SetParentFont(true);
  EXPECT_TRUE(info->ParentFont());
  EXPECT_EQ(info->Font()->Size(), 9);
  EXPECT_EQ(info->Font()->Name(), u"Mono");
  EXPECT_EQ(info->Font()->Color(), gfx::clGray);
  // Following again replaces both size and name but repaints once, not once per property.
  EXPECT_EQ(grid->Repaints - repaints, 1);
}

TEST_F(EmptyDataInfoTest, AFailingCopyStillPutsTheChangeHandlerBack) {
  auto* failing = rtl::Create<TFailingEmptyDataInfoVd>(grid);
  rtl::ScopeExit freeFailing([failing] { rtl::Free(failing); });
  // Detaches the font first, so that SetParentFont(true) below is a real change and has a copy to
  // make.
  failing->Font()->SetSize(30);
  ASSERT_FALSE(failing->ParentFont());
  const rtl::TNotifyEvent handler = failing->Font()->OnChange();
  ASSERT_TRUE(handler);

  failing->FailingFont()->FailNext = true;
  EXPECT_THROW(failing->SetParentFont(true), rtl::Exception);
  // This handler is what turns ParentFont off when the user changes the font. If the failed copy
  // lost it, the change to 31 below would go unnoticed.
  EXPECT_TRUE(failing->Font()->OnChange() == handler);
  // The flag is already set although the copy failed; the exception does not roll it back.
  ASSERT_TRUE(failing->ParentFont());
  failing->Font()->SetSize(31);
  EXPECT_FALSE(failing->ParentFont()) << "the user's change is heard again";

  // The earlier throw used up FailNext, so this copy succeeds and the font follows the grid again.
  failing->SetParentFont(true);
  grid->Font()->SetSize(33);  // reaches the grid's own info only
  failing->FailingFont()->FailNext = true;
  EXPECT_THROW(failing->RefreshDefaultFont(), rtl::Exception);
  EXPECT_TRUE(failing->Font()->OnChange() == handler);
}

TEST_F(EmptyDataInfoTest, AssigningTakesActiveTextFontAndParentFont) {
  auto* source = rtl::Create<TGridEmptyDataInfoVd>(grid);
  rtl::ScopeExit freeSource([source] { rtl::Free(source); });
  source->SetActive(true);
  source->SetText(u"Empty");
  source->Font()->SetColor(gfx::clBlue);
  source->Font()->SetSize(25);
  grid->SetEmptyDataInfo(source);
  // The pointer taken in the fixture still sees the new values: the setter copies into the grid's
  // existing info and does not replace it.
  EXPECT_TRUE(info->Active());
  EXPECT_EQ(info->Text(), u"Empty");
  EXPECT_EQ(info->Font()->Color(), gfx::clBlue);
  EXPECT_EQ(info->Font()->Size(), 25);
  EXPECT_FALSE(info->ParentFont());

  // A source that follows its grid brings its colour and follows this grid's size.
  source->SetParentFont(true);
  // The info is still detached at this point, so the 12 expected below reaches it through the
  // assignment and not through this change.
  grid->Font()->SetSize(12);
  grid->SetEmptyDataInfo(source);
  EXPECT_TRUE(info->ParentFont());
  EXPECT_EQ(info->Font()->Size(), 12);
  EXPECT_EQ(info->Font()->Color(), gfx::clBlue);
}

// --- The grid's font.

TEST_F(EmptyDataInfoTest, AGridFontChangeReachesEveryFollowingFontAndMeasuresTheRowsAgain) {
  grid->Font()->SetSize(16);
  EXPECT_EQ(info->Font()->Size(), 16);
  EXPECT_EQ(grid->TitleParams()->Font()->Size(), 16);
  EXPECT_EQ(grid->FooterParams()->Font()->Size(), 16);
  // A lock count of zero shows that every layout lock taken during the font change was released.
  EXPECT_EQ(grid->LayoutLock(), 0);
  EXPECT_EQ(grid->StdDefaultRowHeight(), grid->CalcStdDefaultRowHeight());
}

// --- Painting.

// A data area of 200 x 130 from (40, 40): the frozen part of the fixed cells belongs to it.
constexpr TRect kArea{40, 40, 240, 170};

TEST_F(EmptyDataInfoTest, AFittingTextIsCentredInTheDataArea) {
  grid->SetColor(gfx::clWhite);
  SetOptionVd(grid, dghExtendVertLines, false);
  info->Font()->SetHeight(-12);  // lines of 14
  info->SetText(u"No rows");     // 49 wide
  DrawOnTheRecorder();
  // The expected area keeps 10 pixels off each edge: left 50 - 20 + 10 = 40, right 250 - 10 = 240,
  // top 40 - 10 + 10 = 40, bottom 180 - 10 = 170.
  SetArea(50, 20, 250, 40, 10, 180);
  const int left = kArea.Left + (200 - 49) / 2;
  // The height of 16 is one line of 14 plus 2. With integer division the text rectangle is (115,
  // 97, 164, 113).
  const int top = kArea.Top + (130 - 16) / 2;
  EXPECT_EQ(DrawRect(), (TRect{left, top, left + 49, top + 16}));

  info->PaintEmptyDataInfo();
  const auto fills = log.OfKind(gfx::dkFill);
  ASSERT_FALSE(fills.empty());
  // The background reaches 5 pixels beyond the text on each side: (110, 92, 169, 118). The last
  // fill is taken because others may come before it.
  EXPECT_EQ(fills.back().Rect, (TRect{left - 5, top - 5, left + 49 + 5, top + 16 + 5}));
  EXPECT_EQ(fills.back().Color, 0xFFFFFFu);
  const auto texts = log.OfKind(gfx::dkText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"No rows");
  EXPECT_EQ(texts[0].Points[0].X, left);
  EXPECT_EQ(texts[0].Color, gfx::clGray);
  EXPECT_TRUE(log.OfKind(gfx::dkFrame).empty()) << "no frame without extended vertical lines";
}

TEST_F(EmptyDataInfoTest, AWiderTextWrapsToTheAreaAndItsFrameSpansItPlusSix) {
  grid->SetColor(gfx::clWhite);
  SetOptionVd(grid, dghExtendVertLines, true);
  info->Font()->SetHeight(-12);
  // 323 wide on one line; two lines of 154 and 161 in the area's 200.
  info->SetText(u"alpha beta gamma delta epsilons zeta eta theta");
  DrawOnTheRecorder();
  SetArea(50, 20, 250, 40, 10, 180);
  // Wrapped text takes the full width of the area, not that of its longest line. Two lines of 14
  // plus 2 make 30, so it runs from 90 to 120.
  EXPECT_EQ(DrawRect(), (TRect{40, 40 + (130 - 30) / 2, 240, 40 + (130 - 30) / 2 + 30}));

  info->PaintEmptyDataInfo();
  const auto texts = log.OfKind(gfx::dkText);
  ASSERT_EQ(texts.size(), 2u);
  // The break falls here because adding "epsilons" would make 31 characters of 7 pixels, 217 in an
  // area of 200.
  EXPECT_EQ(texts[0].Text, u"alpha beta gamma delta");
  EXPECT_EQ(texts[1].Text, u"epsilons zeta eta theta");
  for (const auto& t : texts) {
    EXPECT_GE(t.Points[0].X, kArea.Left);
    EXPECT_LE(t.Points[0].X + static_cast<int>(t.Text.size()) * gfx::FixedCharWidth, kArea.Right);
  }
  const auto frames = log.OfKind(gfx::dkFrame);
  ASSERT_EQ(frames.size(), 1u);
  // Worked out, the frame is (34, 84, 246, 126), so it lies outside the data area on the left and
  // right.
  EXPECT_EQ(frames[0].Rect, (TRect{kArea.Left - 6, 90 - 6, kArea.Right + 6, 120 + 6}));
  // Grey 0x80 moved 192/255 of the way to white: 0x80 + 127 * 192 / 255 = 0xDF.
  EXPECT_EQ(frames[0].Color, 0xDFDFDFu);
}

}  // namespace
}  // namespace vd_test
