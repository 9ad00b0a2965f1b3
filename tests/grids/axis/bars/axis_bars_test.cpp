// The bar collection: its state, rebuilding from the dataset's fields, finding by name,
// restoring defaults, and storing the bars in a stream or a file.

#include "grids/axis/bars/axis_bars.h"

#include <gtest/gtest.h>

#include <cstring>

#include "grids/axis/bars/axis_bar_buttons.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/support/temp_dir.h"

using rtl::String;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

// A bar with one more published property than the grid's bars know.
class TWiderBarVd : public TTestAxisBarVd {
  // Gives the class the StaticClass by which a bar collection is told to create bars of this kind.
  RTL_CLASS(TWiderBarVd, TTestAxisBarVd)
  RTL_PUBLISHED(TWiderBarVd, TTestAxisBarVd, RTL_PROP(Extra).Default(0))
 public:
  explicit TWiderBarVd(rtl::TCollection* Collection) : TTestAxisBarVd(Collection) {}
  rtl::Integer Extra() const { return FExtra; }
  void SetExtra(rtl::Integer Value) { FExtra = Value; }

 private:
  // Differs from the declared default of 0, so the property is written to the stream; a value
  // equal to the default would be left out.
  rtl::Integer FExtra = 7;
};

// Holds two grids over one data source: tests set bars up in Grid and load their stored form into
// Other, so whatever Other shows beyond the default bars came from the stream.
class AxisBars : public ::testing::Test {
 protected:
  AxisBars() {
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Other->SetDataSource(Table.Source.get());
  }
  ~AxisBars() override {
    // The grids are freed here, in the destructor body, while Table and its data source still
    // exist; members are destroyed only afterwards.
    rtl::Free(Grid);
    rtl::Free(Other);
  }

  // The bars' stored form.
  static std::string Saved(TGridAxisBarsVd* Bars) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    Bars->SaveToStream(stream.get());
    // Built from pointer and size because the stream is binary and may contain zero bytes.
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
  }
  static void Load(TGridAxisBarsVd* Bars, const std::string& Bytes) {
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    stream->WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    // Writing leaves the position at the end, so it must go back to 0 before the bars are read.
    stream->SetPosition(0);
    Bars->LoadFromStream(stream.get());
  }

  TAxisTable Table;
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  TTestAxisGridVd* Other = rtl::Create<TTestAxisGridVd>(nullptr);
};

TEST_F(AxisBars, BarsMadeFromFieldsAreTheDefaultStateAndCustomisingStoresOnePerField) {
  EXPECT_EQ(Grid->AxisBars()->State(), csDefault);
  EXPECT_EQ(Grid->BarFields(), "a,b,c");
  // Customising keeps the three bars made from the fields and turns them into stored ones, so the
  // field order does not change.
  Grid->AxisBars()->SetState(csCustomized);
  EXPECT_EQ(Grid->AxisBars()->State(), csCustomized);
  EXPECT_EQ(Grid->BarFields(), "a,b,c");
  for (rtl::Integer i = 0; i < 3; ++i) EXPECT_TRUE(Grid->Bar(i)->Stored());
  // Back to the default state the bars go; the next layout makes them from the fields.
  Grid->AxisBars()->SetState(csDefault);
  EXPECT_EQ(Grid->AxisBars()->Count(), 0);
  Grid->LayoutChanged();
  EXPECT_EQ(Grid->BarFields(), "a,b,c");
  EXPECT_FALSE(Grid->Bar(0)->Stored());
}

TEST_F(AxisBars, FindingByNameRespectsLetterCase) {
  Grid->AxisBars()->SetState(csCustomized);
  EXPECT_EQ(Grid->AxisBars()->FindBarByName(u"Column_1_b"), Grid->Bar(1));
  // This name and the next each differ from the real one in the case of a single letter.
  EXPECT_EQ(Grid->AxisBars()->FindBarByName(u"Column_1_B"), nullptr);
  EXPECT_EQ(Grid->AxisBars()->FindBarByName(u"column_1_b"), nullptr);
}

TEST_F(AxisBars, RestoringDefaultsSignalsOneUpdateForTheWholeCollection) {
  Grid->AxisBars()->SetState(csCustomized);
  for (rtl::Integer i = 0; i < 3; ++i) Grid->Bar(i)->SetColor(gfx::clRed);
  // Zeroed after the colours are set, so the count covers the restore alone. Three bars change,
  // yet one update is expected.
  Grid->TestBars()->Updates = 0;
  Grid->AxisBars()->RestoreDefaults();
  EXPECT_EQ(Grid->TestBars()->Updates, 1);
  EXPECT_EQ(Grid->Bar(2)->Color(), Grid->Color());
}

TEST_F(AxisBars, AStreamCarriesOwnValuesAndLeavesDefaultsDefault) {
  Grid->AxisBars()->SetState(csCustomized);
  TTestAxisBarVd* b = Grid->Bar(1);
  b->SetColor(gfx::clRed);
  b->Font()->SetSize(21);
  b->Title()->SetCaption(u"Name");
  // What a copy of the bar leaves out survives the stream.
  b->SetTextEditing(false);
  b->SetHighlightRequired(true);
  b->SetCellDataIsLink(true);
  b->CellButtons()->Add()->SetHint(u"more");
  b->DropDownSpecRow()->SetVisible(true);
  b->DropDownBox()->SetListFieldNames(u"x;y");
  b->DropDownBox()->SetListSourceAutoFilter(true);

  Load(Other->AxisBars(), Saved(Grid->AxisBars()));
  // Checked with an assertion that stops the test, because the lines below reach into the bars by
  // index.
  ASSERT_EQ(Other->BarFields(), "a,b,c");
  TTestAxisBarVd* copy = Other->Bar(1);
  EXPECT_EQ(copy->Color(), gfx::clRed);
  EXPECT_EQ(copy->Font()->Size(), 21);
  EXPECT_EQ(copy->Title()->Caption(), u"Name");
  EXPECT_FALSE(copy->TextEditing());
  EXPECT_TRUE(copy->HighlightRequired());
  EXPECT_TRUE(copy->CellDataIsLink());
  ASSERT_EQ(copy->CellButtons()->Count(), 1);
  EXPECT_EQ(copy->CellButtons()->GetCellButton(0)->Hint(), u"more");
  EXPECT_TRUE(copy->DropDownSpecRow()->Visible());
  EXPECT_EQ(copy->DropDownBox()->ListFieldNames(), u"x;y");
  EXPECT_TRUE(copy->DropDownBox()->ListSourceAutoFilter());

  TTestAxisBarVd* plain = Other->Bar(0);
  // Bar 0 was never changed, so it must come back with no values of its own. It then follows the
  // grid's colour, as the change to aqua shows.
  EXPECT_TRUE(plain->AssignedValues().Empty());
  Other->SetColor(gfx::clAqua);
  EXPECT_EQ(plain->Color(), gfx::clAqua);
  // Still equal although the other grid is now aqua: an inherited colour is not part of the stored
  // form.
  EXPECT_EQ(Saved(Other->AxisBars()), Saved(Grid->AxisBars()));
}

TEST_F(AxisBars, AStreamThatCannotBeReadLeavesTheBarsAsTheyWere) {
  Grid->AxisBars()->SetState(csCustomized);
  Grid->Bar(0)->SetColor(gfx::clRed);
  const std::string good = Saved(Grid->AxisBars());

  // A collection without a grid, used just to produce a stream with the Extra property, which the
  // grids' own bars do not know.
  rtl::Owned<TGridAxisBarsVd> wider{rtl::Create<TGridAxisBarsVd>(nullptr, TWiderBarVd::StaticClass())};
  static_cast<TWiderBarVd*>(wider->Add())->SetFieldName(u"a");
  const std::string unknownProperty = Saved(wider.get());

  rtl::Owned<rtl::TMemoryStream> crafted{rtl::Create<rtl::TMemoryStream>()};
  {
    // Writes a component stream by hand: a root without properties that holds one child of an
    // unknown class. The four list ends close the root's properties, the child's properties, the
    // child's children and the root's children. The block ends the writer before the bytes are
    // copied out.
    rtl::TWriter writer(crafted.get());
    writer.WriteSignature();
    writer.WriteStr(u"TColumnsWrapper");
    writer.WriteStr(u"");
    writer.WriteListEnd();
    writer.WriteStr(u"TNoSuchComponent");
    writer.WriteStr(u"Child");
    writer.WriteListEnd();
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  const std::string unregistered(static_cast<const char*>(crafted->Memory()),
                                 static_cast<std::size_t>(crafted->Size()));

  // Loaded first, so there are bars with a red colour to lose when a later load fails.
  Load(Other->AxisBars(), good);
  const std::string before = Saved(Other->AxisBars());
  struct {
    const char* Name;
    std::string Bytes;
  } const cases[] = {{"truncated", good.substr(0, good.size() / 2)},
                     {"unknown property", unknownProperty},
                     {"unregistered class", unregistered}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Some error must be raised; its text does not matter here.
    EXPECT_NE(vd_test::AxisErrorText([&] { Load(Other->AxisBars(), c.Bytes); }), "no error");
    EXPECT_EQ(Saved(Other->AxisBars()), before);
    // A failed load must release both locks, or the grid would stay locked after the exception.
    EXPECT_EQ(Other->UpdateLock(), 0);
    EXPECT_EQ(Other->LayoutLock(), 0);
  }
}

TEST_F(AxisBars, FilesAreReplacedOnSaveAndAMissingFileRaisesOnLoad) {
  TempDir dir;
  // Much longer than the saved bars, so a save that failed to cut the old file would leave a tail
  // of x and fail the comparison.
  dir.Write("bars", std::string(100000, 'x'));
  Grid->AxisBars()->SetState(csCustomized);
  Grid->AxisBars()->SaveToFile(dir.File("bars"));
  EXPECT_EQ(dir.Read("bars"), Saved(Grid->AxisBars()));
  Other->AxisBars()->LoadFromFile(dir.File("bars"));
  EXPECT_EQ(Other->BarFields(), "a,b,c");
  EXPECT_THROW(Other->AxisBars()->LoadFromFile(dir.File("missing")), rtl::EFOpenError);
}

}  // namespace

namespace {

TEST_F(AxisBars, AGridStoresCustomisedBarsUnderItsBarsPropertyOnly) {
  rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
  rtl::WriteComponent(stream.get(), Grid);
  const std::string defaultBars(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
  EXPECT_EQ(defaultBars.find("<Define property Name>"), std::string::npos);

  Grid->AxisBars()->SetState(csCustomized);
  Grid->Bar(2)->SetColor(gfx::clRed);
  // Without this the bytes of the first write would stay in the stream and be searched too.
  stream->Clear();
  rtl::WriteComponent(stream.get(), Grid);
  const std::string customised(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
  EXPECT_NE(customised.find("<Define property Name>"), std::string::npos);
  EXPECT_EQ(customised.find("DesignInfoCollection"), std::string::npos);

  // Reading starts at the current position, which is the end after writing.
  stream->SetPosition(0);
  rtl::ReadComponent(stream.get(), Other);
  EXPECT_EQ(Other->BarFields(), "a,b,c");
  EXPECT_EQ(Other->Bar(2)->Color(), gfx::clRed);
  EXPECT_EQ(Other->UpdateLock(), 0);
  EXPECT_EQ(Other->LayoutLock(), 0);
}

}  // namespace
