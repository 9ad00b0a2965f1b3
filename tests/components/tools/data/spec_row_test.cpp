// The special row of lookup lists: its cell texts, the owner's font and colour it follows,
// its change notices and its key test.

#include "components/tools/data/spec_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"

#include "platform/ui/controls.h"
#include "platform/win/headless/headless.h"
#include "platform/win/keys.h"
#include "tests/components/streamed_text.h"

namespace {

using namespace vd;

TEST(SpecRowVd, SplitsCellsText) {
  struct Case {
    rtl::String Text;
    std::vector<rtl::String> Cells;
  };
  // A semicolon separates cells unless it stands in quotes, a doubled quote gives one quote, and a
  // missing closing quote lets the cell run to the end. Control characters and blanks before the
  // first cell are dropped; after a semicolon the blank in ' b' stays but the control character
  // goes. A null character ends the text, so 'a', null, 'b;c' gives the single cell 'a'.
  const Case cases[] = {
      {u"a; b;\"c;d\"", {u"a", u" b", u"c;d"}},
      {u"a;", {u"a"}},
      {u"", {}},
      {u"\"x\"\"y\";z", {u"x\"y", u"z"}},
      {u"\"abc", {u"abc"}},
      {u"\x01\x1F  a;\x02" u"b", {u"a", u"b"}},
      {rtl::String(u"a\0b;c", 5), {u"a"}},
      {rtl::String(u"\0a", 2), {}},
  };
  for (const Case& c : cases) {
    rtl::Owned<TSpecRowVd> row(rtl::Create<TSpecRowVd>(nullptr));
    row->SetCellsText(c.Text);
    std::vector<rtl::String> cells;
    // Reading ten cells, more than any case has, also exposes surplus ones, as cells past the end
    // read as empty. For the same reason this cannot tell a trailing empty cell from none.
    for (rtl::Integer i = 0; i < 10; ++i) cells.push_back(row->GetCellText(i));
    std::vector<rtl::String> expected = c.Cells;
    expected.resize(10);
    EXPECT_EQ(cells, expected) << std::string(c.Text.begin(), c.Text.end());
  }
}

// An index past the end or below zero gives empty text and no error, so a caller may ask for any
// column without knowing the number of cells.
TEST(SpecRowVd, CellTextOutOfRangeIsEmpty) {
  rtl::Owned<TSpecRowVd> row(rtl::Create<TSpecRowVd>(nullptr));
  row->SetCellsText(u"a;b");
  EXPECT_EQ(row->GetCellText(1), u"b");
  EXPECT_EQ(row->GetCellText(5), u"");
  EXPECT_EQ(row->GetCellText(-1), u"");
}

// The streaming test below relies on these values: a row that still has them writes none of these
// properties.
TEST(SpecRowVd, Defaults) {
  rtl::Owned<TSpecRowVd> row(rtl::Create<TSpecRowVd>(nullptr));
  EXPECT_TRUE(rtl::VarIsNull(row->Value()));
  EXPECT_TRUE(row->ShowIfNotInKeyList());
  EXPECT_FALSE(row->Visible());
  EXPECT_EQ(row->ShortCut(), ui::ShortCut(win::VK_DELETE, ui::TShiftState{ui::ssAlt}));
}

// Members are destroyed in reverse order, so Row goes before the Owner whose font and colour it
// reads, and both go before the headless window system.
class SpecRowOwnerTest : public ::testing::Test {
 protected:
  SpecRowOwnerTest() {
    Owner.reset(rtl::Create<ui::TCustomControl>(nullptr));
    Owner->Font()->SetName(u"Owner Face");
    Owner->SetColor(gfx::clYellow);
    Row.reset(rtl::Create<TSpecRowVd>(Owner.get()));
    // Connected last, so the counter starts from a finished row.
    Row->SetOnChanged([this](rtl::TObject*) { ++Notices; });
  }
  win::headless::THeadless H;
  rtl::Owned<ui::TCustomControl> Owner;
  rtl::Owned<TSpecRowVd> Row;
  int Notices = 0;
};

TEST_F(SpecRowOwnerTest, FontFollowsTheOwnerUntilAssigned) {
  EXPECT_EQ(Row->Font()->Name(), u"Owner Face");
  // The row reads the owner's font each time and keeps no early copy. An owner's change is not a
  // change of the row, so no notice is raised.
  Owner->Font()->SetName(u"Later Face");
  EXPECT_EQ(Row->Font()->Name(), u"Later Face");
  EXPECT_FALSE(Row->FontAssigned());
  EXPECT_EQ(Notices, 0);

  rtl::Owned<gfx::TFont> own(rtl::Create<gfx::TFont>());
  own->SetName(u"Own Face");
  // Assigning a font ends the following for good: the owner's third name no longer reaches the
  // row.
  Row->SetFont(own.get());
  EXPECT_TRUE(Row->FontAssigned());
  EXPECT_EQ(Notices, 1);
  Owner->Font()->SetName(u"Third Face");
  EXPECT_EQ(Row->Font()->Name(), u"Own Face");
}

TEST_F(SpecRowOwnerTest, ColorFollowsTheOwnerUntilAssigned) {
  EXPECT_EQ(Row->Color(), gfx::clYellow);
  Owner->SetColor(gfx::clRed);
  EXPECT_EQ(Row->Color(), gfx::clRed);
  // Colour works like the font: a value of its own gives one notice and cuts the row off from the
  // owner's later colours.
  Row->SetColor(gfx::clBlue);
  EXPECT_EQ(Notices, 1);
  Owner->SetColor(gfx::clGreen);
  EXPECT_EQ(Row->Color(), gfx::clBlue);
}

TEST_F(SpecRowOwnerTest, AssignHandsOverTheColourAsRead) {
  // The copy has no owner to follow, so the yellow it shows can only have come through Assign.
  rtl::Owned<TSpecRowVd> copy(rtl::Create<TSpecRowVd>(nullptr));
  copy->SetOnChanged([this](rtl::TObject*) { ++Notices; });
  Row->SetCellsText(u"x;y");
  Row->SetValue(7);
  Row->SetVisible(true);
  // Row and the copy count into the same variable, so the notices of the setters above are wiped
  // first. Assign changes several properties but must raise one notice.
  Notices = 0;
  copy->Assign(Row.get());
  EXPECT_EQ(Notices, 1);
  // Row never had a colour assigned, but Assign passes on the yellow it reads from its owner, and
  // the copy then counts it as assigned. The font is treated differently and stays unassigned.
  EXPECT_TRUE(copy->ColorAssigned());
  EXPECT_EQ(copy->Color(), gfx::clYellow);
  EXPECT_FALSE(copy->FontAssigned());
  EXPECT_EQ(copy->GetCellText(1), u"y");
  // This needs both the value and the visible flag to have been copied, as a hidden row matches no
  // key.
  EXPECT_TRUE(copy->LocateKey(7));
}

// The brackets are counted: the inner EndUpdate stays silent, and the outer one reports both
// changes in a single notice.
TEST_F(SpecRowOwnerTest, NestedBracketsNotifyOnceAtTheEnd) {
  Row->BeginUpdate();
  Row->BeginUpdate();
  Row->SetCellsText(u"a");
  Row->SetVisible(true);
  Row->EndUpdate();
  EXPECT_EQ(Notices, 0);
  Row->EndUpdate();
  EXPECT_EQ(Notices, 1);
}

TEST(SpecRowVd, LocateKey) {
  struct Case {
    bool Visible;
    rtl::Variant Value, Key;
    bool Found;
  };
  // A hidden row is not found even by an equal key. Null finds a Null value but 0 does not, and
  // array keys must agree in every element.
  const Case cases[] = {
      {false, 5, 5, false},
      {true, 5, 5, true},
      {true, rtl::Variant::Null(), rtl::Variant::Null(), true},
      {true, rtl::Variant::Null(), 0, false},
      {true, rtl::VarArrayOf({1, u"a"}), rtl::VarArrayOf({1, u"a"}), true},
      {true, rtl::VarArrayOf({1, u"a"}), rtl::VarArrayOf({1, u"b"}), false},
  };
  for (const Case& c : cases) {
    rtl::Owned<TSpecRowVd> row(rtl::Create<TSpecRowVd>(nullptr));
    row->SetValue(c.Value);
    row->SetVisible(c.Visible);
    EXPECT_EQ(row->LocateKey(c.Key), c.Found) << rtl::VarToStr(c.Value).size();
  }
}

}  // namespace

namespace {

// Streaming works on components, so this one publishes the row as a property without a setter.
// Reading must therefore fill the row made in the constructor.
class TSpecRowHolder : public rtl::TComponent {
  RTL_CLASS(TSpecRowHolder, rtl::TComponent)
  RTL_PUBLISHED(TSpecRowHolder, rtl::TComponent, RTL_PROP_READONLY(SpecRow))
 public:
  TSpecRowHolder(rtl::TComponent* AOwner, ui::TCustomControl* RowOwner)
      : rtl::TComponent(AOwner), FSpecRow(rtl::Create<vd::TSpecRowVd>(RowOwner)) {}
  vd::TSpecRowVd* SpecRow() const { return FSpecRow.get(); }

 private:
  rtl::Owned<vd::TSpecRowVd> FSpecRow;
};

using vd_test::StreamedText;

TEST_F(SpecRowOwnerTest, StreamsOnlyWhatWasChosenForTheRow) {
  rtl::Owned<TSpecRowHolder> original(rtl::Create<TSpecRowHolder>(nullptr, Owner.get()));
  const std::string untouched = StreamedText(original.get());
  // The owner's colour and font, the Null value and the defaults stay out.
  for (const char* prop : {"SpecRow.Color", "SpecRow.Font", "SpecRow.Value", "SpecRow.ShortCut",
                           "SpecRow.ShowIfNotInKeyList", "SpecRow.Visible", "SpecRow.CellsText"})
    EXPECT_EQ(untouched.find(prop), std::string::npos) << prop << " in\n" << untouched;

  vd::TSpecRowVd* row = original->SpecRow();
  // Each value set here differs from its default, since a default would be left out of the stream
  // and prove nothing on reading.
  row->SetCellsText(u"none;-");
  row->SetColor(gfx::clAqua);
  // Changing the font in place, without SetFont, also makes it the row's own. The size becomes 14
  // and the name is still the one taken from the owner.
  row->Font()->SetSize(14);
  row->SetShortCut(0);
  row->SetShowIfNotInKeyList(false);
  row->SetValue(-1);
  row->SetVisible(true);
  rtl::TMemoryStream s;
  rtl::WriteComponent(&s, original.get());
  // Writing leaves the position at the end of the stream, so it is rewound before reading.
  s.SetPosition(0);
  rtl::Owned<TSpecRowHolder> copy(rtl::Create<TSpecRowHolder>(nullptr, Owner.get()));
  rtl::ReadComponent(&s, copy.get());
  vd::TSpecRowVd* read = copy->SpecRow();
  EXPECT_EQ(read->GetCellText(1), u"-");
  EXPECT_TRUE(read->ColorAssigned());
  EXPECT_EQ(read->Color(), gfx::clAqua);
  EXPECT_TRUE(read->FontAssigned());
  EXPECT_EQ(read->Font()->Size(), 14);
  EXPECT_EQ(read->Font()->Name(), u"Owner Face");
  EXPECT_EQ(read->ShortCut(), 0);
  EXPECT_FALSE(read->ShowIfNotInKeyList());
  EXPECT_EQ(read->Value(), rtl::Variant(-1));
  EXPECT_TRUE(read->Visible());
}

}  // namespace
