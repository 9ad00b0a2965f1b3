// A bar's main edit button follows the bar's kind until set, its style maps to the bar's
// button style both ways; cell buttons are found by shortcut; and the date-time units a
// bar edits come from its format or its field's class.

#include "grids/axis/bars/axis_bar_buttons.h"

#include <gtest/gtest.h>

#include <string>

#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/axis_bars.h"
#include "platform/rtl/streams.h"
#include "platform/win/keys.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// A bar that files its main button, as the data grid's column does.
class TButtonFilingBarVd : public TTestAxisBarVd {
  RTL_CLASS(TButtonFilingBarVd, TTestAxisBarVd)
  RTL_PUBLISHED(TButtonFilingBarVd, TTestAxisBarVd, RTL_PROP(EditButton))
 public:
  explicit TButtonFilingBarVd(rtl::TCollection* Collection) : TTestAxisBarVd(Collection) {}
};

// The bytes are copied by length, so zero bytes inside the stream survive and two saved
// collections can be compared byte for byte.
std::string SavedBars(TGridAxisBarsVd* Bars) {
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  Bars->SaveToStream(stream.get());
  return std::string(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
}

// The bars are saved, read into a second collection and saved again. A stored visibility must come
// back as stored, and one that only follows the bar's kind must come back as following.
TEST(AxisBarMainEditButton, ItsVisibilityIsFiledWithWhetherItIsItsOwn) {
  rtl::Owned<TGridAxisBarsVd> bars{rtl::Create<TGridAxisBarsVd>(nullptr, TButtonFilingBarVd::StaticClass())};
  bars->Add();                                  // follows its kind
  bars->Add()->EditButton()->SetVisible(false);  // hidden by choice
  bars->Add()->EditButton()->SetVisible(true);   // shown by choice, though its kind shows none
  const std::string saved = SavedBars(bars.get());

  rtl::Owned<TGridAxisBarsVd> read{rtl::Create<TGridAxisBarsVd>(nullptr, TButtonFilingBarVd::StaticClass())};
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  stream->WriteBuffer(saved.data(), static_cast<rtl::Integer>(saved.size()));
  // Writing leaves the position at the end of the stream, and loading has to start from its first
  // byte.
  stream->SetPosition(0);
  read->LoadFromStream(stream.get());
  // The loop below indexes three bars, so a wrong count has to stop the test here.
  ASSERT_EQ(read->Count(), 3);
  // The first two bars are both hidden and differ only in Stored. That difference is lost if
  // saving writes the effective visibility without telling whether it was set.
  const struct {
    bool Stored;
    bool Visible;
  } expected[] = {{false, false}, {true, false}, {true, true}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read->AxisBar(i)->EditButton()->VisibleStored(), expected[i].Stored);
    EXPECT_EQ(read->AxisBar(i)->EditButton()->Visible(), expected[i].Visible);
  }
  // Equal bytes mean that loading has not turned a followed visibility into an explicit one, or
  // the other way round.
  EXPECT_EQ(SavedBars(read.get()), saved);
}

// One field of each date-time class and an integer, one row.
class AxisDateBars : public ::testing::Test {
 protected:
  AxisDateBars() {
    struct {
      const char16_t* Name;
      db::TFieldType Type;
    } const fields[] = {{u"d", db::ftDate},
                        {u"t", db::ftTime},
                        {u"dt", db::ftDateTime},
                        {u"ts", db::ftTimeStamp},
                        {u"n", db::ftInteger}};
    for (const auto& f : fields) Data->FieldDefs()->Add(f.Name, f.Type);
    // The values stand in the order of the field definitions above. A date-time counts days with
    // the time as the fraction, so 0.5 is noon and 45000.5 is noon of day 45000.
    Data->AddRecordData({Variant(45000.0), Variant(0.5), Variant(45000.5), Variant(45000.5), Variant(1)});
    Source->SetDataSet(Data.get());
    Data->Open();
    Grid->SetDataSource(Source.get());
    // The tests start without bars and work only with those they add.
    Grid->AxisBars()->Clear();
  }
  // The destructor's body runs before the members are destroyed, so the grid goes while the data
  // source and dataset it is bound to still exist.
  ~AxisDateBars() override { rtl::Free(Grid); }

  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  // It is created without an owner, so the fixture has to free it.
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
};

// Until it is set, the button's visibility is worked out from the bar's current state, so each
// change to the read-only flag or the pick list shows at once without touching the button.
TEST_F(AxisDateBars, TheMainButtonShowsForADateUnlessReadOnlyAndFollowsTheBarAgainOnAuto) {
  TTestAxisBarVd* date = Grid->AddBar(u"d");
  TTestAxisBarVd* number = Grid->AddBar(u"n");
  EXPECT_TRUE(date->EditButton()->Visible());
  EXPECT_FALSE(number->EditButton()->Visible());
  EXPECT_EQ(date->ButtonStyle(), cbsAuto);
  date->SetReadOnly(true);
  EXPECT_FALSE(date->EditButton()->Visible());
  date->SetReadOnly(false);
  // An integer bar has no button of its own accord; one entry in its pick list is enough to give
  // it one.
  number->PickList()->Add(u"one");
  EXPECT_TRUE(number->EditButton()->Visible());

  // Setting the visibility makes it the button's own, and a hidden button reads back as cbsNone.
  // Assigning cbsAuto drops the stored value, so the date bar shows its button again by its kind.
  date->EditButton()->SetVisible(false);
  EXPECT_EQ(date->ButtonStyle(), cbsNone);
  date->SetButtonStyle(cbsAuto);
  EXPECT_FALSE(date->EditButton()->VisibleStored());
  EXPECT_TRUE(date->EditButton()->Visible());
}

TEST_F(AxisDateBars, TheBarsButtonStyleMapsToTheButtonAndBack) {
  TTestAxisBarVd* bar = Grid->AddBar(u"n");
  struct {
    TCellButtonStyleVd Style;
    bool Visible;
    TEditButtonStyleVd ButtonStyle;
  } const cases[] = {
      {cbsEllipsis, true, ebsEllipsisVd},       {cbsUpDown, true, ebsUpDownVd},
      {cbsDropDown, true, ebsDropDownVd},       {cbsAltUpDown, true, ebsAltUpDownVd},
      {cbsAltDropDown, true, ebsAltDropDownVd}, {cbsNone, false, ebsDropDownVd},
  };
  // One bar goes through all cases in order, so each style must fully replace the one before. The
  // last case follows cbsAltDropDown yet expects ebsDropDownVd, so cbsNone resets the button's
  // style as well as hiding it.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    bar->SetButtonStyle(c.Style);
    EXPECT_EQ(bar->EditButton()->Visible(), c.Visible);
    EXPECT_EQ(bar->EditButton()->Style(), c.ButtonStyle);
    EXPECT_EQ(bar->ButtonStyle(), c.Style);
  }
  // These button styles have no counterpart among the bar's styles, so the bar reports cbsAuto for
  // them. The button must be made visible first, because the cases above end with it hidden, which
  // reads as cbsNone.
  for (TEditButtonStyleVd other : {ebsGlyphVd, ebsPlusVd, ebsMinusVd}) {
    bar->EditButton()->SetVisible(true);
    bar->EditButton()->SetStyle(other);
    EXPECT_EQ(bar->ButtonStyle(), cbsAuto);
  }
}

TEST_F(AxisDateBars, CellButtonsAreFoundByShortcut) {
  TTestAxisBarVd* bar = Grid->AddBar(u"n");
  TCellButtonVd* first = bar->CellButtons()->Add();
  TCellButtonVd* second = bar->CellButtons()->Add();
  const ui::TShortCut ctrlX = ui::scCtrl | 'X';
  second->SetShortCut(ctrlX);
  // This button was given no shortcut, so Alt+Down is the default. The lookup must find it by that
  // default just as it finds the second button by an assigned shortcut.
  EXPECT_EQ(first->ShortCut(), ui::scAlt | win::VK_DOWN);
  EXPECT_EQ(bar->CellButtons()->GetButtonByShortCut(ui::scAlt | win::VK_DOWN), first);
  EXPECT_EQ(bar->CellButtons()->GetButtonByShortCut(ctrlX), second);
  EXPECT_EQ(bar->CellButtons()->GetButtonByShortCut(ui::scCtrl | 'Y'), nullptr);
  EXPECT_EQ(first->AxisBar(), bar);
  EXPECT_TRUE(first->GetEnabledState());
}

TEST_F(AxisDateBars, DateTimeUnitsComeFromTheFormatOrTheFieldsClass) {
  const TCalendarDateTimeUnitsVd date{cdtuYearVd, cdtuMonthVd, cdtuDayVd};
  const TCalendarDateTimeUnitsVd time{cdtuHourVd, cdtuMinuteVd, cdtuSecondVd};
  const TCalendarDateTimeUnitsVd both = date + time;
  struct {
    const char16_t* Field;
    const char16_t* BarFormat;
    const char16_t* FieldFormat;
    TCalendarDateTimeUnitsVd Expected;
  } const cases[] = {
      {u"d", u"", u"", date},
      {u"t", u"", u"", time},
      {u"dt", u"", u"", both},
      {u"ts", u"", u"", both},
      {u"n", u"", u"", {}},
      {u"d", u"hh:nn", u"", {cdtuHourVd, cdtuMinuteVd}},
      {u"dt", u"", u"yyyy", {cdtuYearVd}},
  };
  // A format outranks the field's class: "hh:nn" on the date field gives hours and minutes and no
  // date units. With the bar's format empty the field's own counts, so "yyyy" on the date-time
  // field leaves just the year.
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Field));
    Grid->AxisBars()->Clear();
    TTestAxisBarVd* bar = Grid->AddBar(c.Field);
    bar->SetDisplayFormat(c.BarFormat);
    // The integer field is not a date-time field, so the cast gives null and no format is set; its
    // expected units are the empty set.
    if (auto* field = dynamic_cast<db::TDateTimeField*>(bar->Field())) field->SetDisplayFormat(c.FieldFormat);
    EXPECT_EQ(DateTimeEditUnitsVd(bar), c.Expected);
  }
}

}  // namespace
