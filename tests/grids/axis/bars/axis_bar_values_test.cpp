// Stepping a cell's value, check boxes, image indexes, pick-list search and the cell
// parameters a bar hands to its hooks.

#include <gtest/gtest.h>

#include <functional>

#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/dataset_features.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/numbers.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/image_list.h"
#include "tests/grids/axis/bars/axis_bar_value_fixture.h"

using rtl::String;
using rtl::Variant;
using namespace vd;
using vd_test::AxisBarValues;
using vd_test::THookedAxisBarVd;
using vd_test::Shown;

namespace {

// Steps, reads and writes cells through bars added to the one-record grid, then checks the field
// behind the bar. Images and Updates are shared with the stepping table: a row's Setup gets the
// fixture, so it can fill the image list, and the update handler counts into Updates. Rows of one
// test work on the same record, which is why a row first puts its own start value there.
class AxisBarStep : public AxisBarValues {
 public:
  // Three 16 × 16 images.
  void FillImages() {
    Images->SetWidth(16);
    Images->SetHeight(16);
    // Three images make 0 to 2 the valid indexes. The wrap rows rest on that count: 2 stepped
    // forward gives 0, and 0 stepped backward gives 2.
    for (int i = 0; i < 3; ++i) {
      rtl::Owned<gfx::TBitmap> image(rtl::Create<gfx::TBitmap>(16, 16));
      Images->Add(image.get(), nullptr);
    }
  }
  rtl::Owned<gfx::TCustomImageList> Images{rtl::Create<gfx::TCustomImageList>(nullptr)};
  int Updates = 0;
};

struct TStepRow {
  const char* Name;
  const char16_t* Field;
  // Runs after the bar is added and before Start is written. A null Setup leaves the bar plain, so
  // its field type alone decides how it steps.
  std::function<void(AxisBarStep*, THookedAxisBarVd*)> Setup;
  Variant Start;
  // For a plain number this is the amount added, 5 by 2 giving 7. For a list it picks a direction,
  // not a distance.
  long double Increment;
  const char* Expected;
  // How often OnUpdateData must fire during the step. Zero covers both a step that changes nothing
  // and one that writes the field without asking the handler.
  int Updates;
};

TEST_F(AxisBarStep, SteppingByBarType) {
  // Keys and picks run in parallel, but the field holds the key, so stepping moves through 10, 20,
  // 30 and the pick texts do not reach the field.
  auto keys = [](AxisBarStep*, THookedAxisBarVd* B) {
    SetLines(B->KeyList(), {u"10", u"20", u"30"});
    SetLines(B->PickList(), {u"ten", u"twenty", u"thirty"});
  };
  auto picks = [](AxisBarStep*, THookedAxisBarVd* B) { SetLines(B->PickList(), {u"a", u"b", u"c"}); };
  auto images = [](AxisBarStep* T, THookedAxisBarVd* B) {
    T->FillImages();
    B->SetImageList(T->Images.get());
  };
  // Makes an integer field act as a check box. Without it Null would step to 0 and 1 to 2; with it
  // they become 1 and 0.
  auto boxes = [](AxisBarStep*, THookedAxisBarVd* B) { B->SetCheckboxes(true); };
  // A value outside the key list enters at the end the step comes from: 15 goes forward to 10 and
  // backward to 30. An increment of 2 on keys steps back, so 20 becomes 10. Picks fire the handler
  // for an ordinary step such as a to b, but not when they wrap or start from a text outside the
  // list.
  const TStepRow rows[] = {
      {"a Null number", u"i", nullptr, Variant::Null(), 1, "0", 1},
      {"a number forward", u"i", nullptr, Variant(5), 1, "6", 1},
      {"a number backward", u"i", nullptr, Variant(5), -1, "4", 1},
      {"a number by two", u"i", nullptr, Variant(5), 2, "7", 1},
      {"a float", u"f", nullptr, Variant(2.5), 0.5, "3", 1},
      {"a word", u"w", nullptr, Variant(3), 1, "4", 1},
      {"a Largeint is not stepped", u"l", nullptr, Variant(7), 1, "7", 0},
      {"a date is not stepped", u"d", nullptr, Variant::FromDate(46000), 1, "46000", 0},
      {"keys forward from the last", u"i", keys, Variant(30), 1, "10", 1},
      {"keys backward from the first", u"i", keys, Variant(10), -1, "30", 1},
      {"keys forward from outside", u"i", keys, Variant(15), 1, "10", 1},
      {"keys backward from outside", u"i", keys, Variant(15), -1, "30", 1},
      {"keys forward between", u"i", keys, Variant(10), 1, "20", 1},
      {"keys by two step backward", u"i", keys, Variant(20), 2, "10", 1},
      {"picks wrap forward directly", u"s", picks, Variant(String(u"c")), 1, "a", 0},
      {"picks wrap backward directly", u"s", picks, Variant(String(u"a")), -1, "c", 0},
      {"picks step through the hook", u"s", picks, Variant(String(u"a")), 1, "b", 1},
      {"picks from outside", u"s", picks, Variant(String(u"zz")), 1, "a", 0},
      {"images wrap forward", u"i", images, Variant(2), 1, "0", 1},
      {"images wrap backward", u"i", images, Variant(0), -1, "2", 1},
      {"images step", u"i", images, Variant(0), 1, "1", 1},
      {"an empty image list writes nothing", u"i",
       [](AxisBarStep* T, THookedAxisBarVd* B) { B->SetImageList(T->Images.get()); }, Variant(0), 1, "0", 0},
      {"a grayed box checks", u"i", boxes, Variant::Null(), 1, "1", 1},
      {"a checked box clears", u"i", boxes, Variant(1), 1, "0", 1},
  };
  for (const TStepRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Lists, images and check box settings of the previous row must not reach the next. The row
    // with an empty image list also depends on Images being cleared here, because its Setup adds
    // none.
    Grid->AxisBars()->Clear();
    Images->Clear();
    THookedAxisBarVd* bar = Grid->Add(row.Field);
    if (row.Setup) row.Setup(this, bar);
    // Lookup bars step through another dataset and have a test of their own below, so a row that
    // turned into one would prove nothing here.
    ASSERT_NE(bar->GetBarType(), ctLookupField);
    Put(row.Field, row.Start);
    // Reset after the start value is written and before the handler is attached, so the count
    // covers the step alone.
    Updates = 0;
    bar->SetOnUpdateData(
        TColCellUpdateDataEventVd([this](rtl::TObject*, String&, Variant&, bool&, bool&) { ++Updates; }));
    bar->SetNextFieldValue(row.Increment);
    const db::TField* field = F(row.Field);
    // A date is compared by its serial number, 46000, and not by a text that depends on date
    // formatting.
    EXPECT_EQ(dynamic_cast<const db::TDateTimeField*>(field) != nullptr
                  ? rtl::StringToUtf8(rtl::FloatToStr(field->AsFloat()))
                  : Shown(field->AsVariant()),
              row.Expected);
    EXPECT_EQ(Updates, row.Updates);
    // Drops the edit a step may have left open, so the next row's Put starts from a posted record.
    Data->Cancel();
  }
}

// The bar shows s but looks customers up by i, so stepping it changes i. From 3 forward it wraps
// to 1, and from 1 backward to 3. A key with no customer, 9 or Null, goes to the first customer
// even when stepping backward, unlike a key list, which would go to its last key.
TEST_F(AxisBarStep, ALookupStepsThroughItsListAndWrapsAtBothEnds) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  LookUpCustomers(bar);
  struct {
    Variant Start;
    long double Increment;
    int Expected;
  } const rows[] = {
      {Variant(1), 1, 2}, {Variant(3), 1, 1}, {Variant(1), -1, 3}, {Variant(2), -1, 1},
      {Variant(9), 1, 1}, {Variant(9), -1, 1}, {Variant::Null(), -1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Shown(row.Start) + " by " + std::to_string(static_cast<double>(row.Increment)));
    Put(u"i", row.Start);
    bar->SetNextFieldValue(row.Increment);
    EXPECT_EQ(Shown(F(u"i")->AsVariant()), std::to_string(row.Expected));
    Data->Cancel();
  }
}

TEST_F(AxisBarStep, AFieldRefusingTheStepKeepsItsValueOnlyForDatabaseErrors) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  // The handler captures this by reference, so changing it later switches the exception without
  // attaching a new handler.
  bool databaseError = true;
  bar->SetOnUpdateData(TColCellUpdateDataEventVd([&](rtl::TObject*, String&, Variant&, bool&, bool&) {
    if (databaseError) throw db::EDatabaseError(u"refused");
    throw rtl::Exception(u"other");
  }));
  // A database error counts as the field's refusal: the step swallows it and the value stays 5.
  // Any other exception must reach the caller, as the second call checks.
  EXPECT_NO_THROW(bar->SetNextFieldValue(1));
  EXPECT_EQ(F(u"i")->AsInteger(), 5);
  databaseError = false;
  EXPECT_THROW(bar->SetNextFieldValue(1), rtl::Exception);
}

TEST_F(AxisBarStep, NothingStepsWhenTheCellMayNotChange) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  // The hook runs after the bar has filled the parameters, so its read-only setting is the one the
  // step sees.
  bar->Hook = [](bool, TAxisColCellParamsVd* P) { P->SetReadOnly(true); };
  bar->SetNextFieldValue(1);
  // Browse state shows that the step gave up before opening an edit, which the unchanged value
  // alone would not tell.
  EXPECT_EQ(Data->State(), db::dsBrowse);
  // Each obstacle is removed before the next is tried: the hook goes before the grid turns
  // read-only, and the grid is writable again before the graphic field is stepped.
  bar->Hook = nullptr;
  Grid->SetReadOnly(true);
  bar->SetNextFieldValue(1);
  Grid->SetReadOnly(false);
  Grid->Add(u"g")->SetNextFieldValue(1);
  EXPECT_EQ(Data->State(), db::dsBrowse);
  EXPECT_EQ(F(u"i")->AsInteger(), 5);
}

// --- Check boxes.

TEST_F(AxisBarStep, CheckboxStateReadsBooleansNumbersAndKeyTexts) {
  THookedAxisBarVd* flag = Grid->Add(u"b");
  THookedAxisBarVd* number = Grid->Add(u"i");
  THookedAxisBarVd* text = Grid->Add(u"s");
  // The first line holds the texts that read as checked, the second those that read as unchecked,
  // split at semicolons. The trailing semicolon adds an empty text, so an empty field reads as
  // unchecked. Letter case is ignored, so "yes" matches "Yes", and "maybe", found in neither line,
  // reads as grayed.
  SetLines(text->KeyList(), {u"Y;Yes", u"N;No;"});
  struct {
    THookedAxisBarVd* Bar;
    const char16_t* Field;
    Variant Value;
    ui::TCheckBoxState Expected;
  } const rows[] = {
      {flag, u"b", Variant(true), ui::cbChecked},           {flag, u"b", Variant(false), ui::cbUnchecked},
      {flag, u"b", Variant::Null(), ui::cbGrayed},           {number, u"i", Variant(1), ui::cbChecked},
      {number, u"i", Variant(0), ui::cbUnchecked},           {number, u"i", Variant(2), ui::cbUnchecked},
      {number, u"i", Variant::Null(), ui::cbGrayed},         {text, u"s", Variant(String(u"yes")), ui::cbChecked},
      {text, u"s", Variant(String(u"Y")), ui::cbChecked},    {text, u"s", Variant(String(u"No")), ui::cbUnchecked},
      {text, u"s", Variant(String(u"")), ui::cbUnchecked},   {text, u"s", Variant(String(u"maybe")), ui::cbGrayed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(rtl::StringToUtf8(row.Field) + " " + Shown(row.Value));
    Put(row.Field, row.Value);
    EXPECT_EQ(row.Bar->CheckboxState(), row.Expected);
  }
  // With the dataset closed the state is unchecked, not grayed as for a Null value.
  Data->Close();
  EXPECT_EQ(flag->CheckboxState(), ui::cbUnchecked);
}

TEST_F(AxisBarStep, CheckboxStateWritesBooleansNumbersAndTheFirstKeyText) {
  THookedAxisBarVd* flag = Grid->Add(u"b");
  THookedAxisBarVd* number = Grid->Add(u"i");
  THookedAxisBarVd* text = Grid->Add(u"s");
  // Writing takes the first text of the line and trims it, so " Y ;Yes" stores "Y". Grayed stores
  // Null whatever the field type.
  SetLines(text->KeyList(), {u" Y ;Yes", u"N;No;"});
  struct {
    THookedAxisBarVd* Bar;
    const char16_t* Field;
    ui::TCheckBoxState State;
    const char* Expected;
  } const rows[] = {
      {flag, u"b", ui::cbChecked, "True"},  {flag, u"b", ui::cbUnchecked, "False"}, {flag, u"b", ui::cbGrayed, "Null"},
      {number, u"i", ui::cbChecked, "1"},   {number, u"i", ui::cbUnchecked, "0"},   {number, u"i", ui::cbGrayed, "Null"},
      {text, u"s", ui::cbChecked, "Y"},     {text, u"s", ui::cbUnchecked, "N"},     {text, u"s", ui::cbGrayed, "Null"},
  };
  // One edit spans all rows. Nothing is posted, so the values are read back from the record being
  // edited.
  Data->Edit();
  for (const auto& row : rows) {
    SCOPED_TRACE(rtl::StringToUtf8(row.Field) + " " + std::to_string(row.State));
    row.Bar->SetCheckboxState(row.State);
    EXPECT_EQ(Shown(F(row.Field)->AsVariant()), row.Expected);
  }
}

// --- Images, pick lists and cell parameters.

TEST_F(AxisBarStep, ImageIndexIsTheKeyOrPickPositionOrTheValueItself) {
  THookedAxisBarVd* bar = Grid->Add(u"i");
  // The index to fall back on when the value gives none, as the Null below does.
  bar->SetNotInKeyListIndex(7);
  EXPECT_EQ(bar->GetImageIndex(), 5);
  Put(u"i", Variant::Null());
  EXPECT_EQ(bar->GetImageIndex(), 7);
  EXPECT_EQ(Grid->Add(u"s")->GetImageIndex(), -1);
  THookedAxisBarVd* wide = Grid->Add(u"l");
  wide->SetNotInKeyListIndex(4);
  // A Largeint is not taken as an index although 7 would fit, so the fallback answers.
  EXPECT_EQ(wide->GetImageIndex(), 4);
  THookedAxisBarVd* real = Grid->Add(u"f");
  real->SetNotInKeyListIndex(4);
  Put(u"f", Variant(3.0));
  EXPECT_EQ(real->GetImageIndex(), 3);
  // 1e12 is far beyond a 32-bit integer, whose limit is about 2.1e9, so the fallback answers
  // instead of a cut-off number.
  Put(u"f", Variant(1e12));
  EXPECT_EQ(real->GetImageIndex(), 4);
  Put(u"i", Variant(20));
  SetLines(bar->PickList(), {u"10", u"20"});
  EXPECT_EQ(bar->GetImageIndex(), 1);
  // Keys come before picks: 20 is at position 1 in the pick list but at 0 in the key list, and 0
  // wins.
  SetLines(bar->KeyList(), {u"20"});
  EXPECT_EQ(bar->GetImageIndex(), 0);
}

TEST_F(AxisBarStep, PickListSearchFallsBackToCaseInsensitiveWhenAllowed) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  SetLines(bar->PickList(), {u"Apple", u"banana"});
  EXPECT_EQ(bar->LocatePickList(u"banana", false), 1);
  // The second argument allows a match on the beginning of an item. Here "app" finds "Apple" by
  // prefix and without regard to case; with false the whole text must match.
  EXPECT_EQ(bar->LocatePickList(u"app", true), 0);
  EXPECT_EQ(bar->LocatePickList(u"app", false), -1);
  bar->SetCaseInsensitiveTextSearch(false);
  EXPECT_EQ(bar->LocatePickList(u"app", true), -1);
  EXPECT_EQ(bar->LocatePickList(u"App", true), 0);
}

TEST_F(AxisBarStep, CellParametersDescribeTheCellAndTheHookDecidesLinks) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  bar->SetReadOnly(true);
  bar->SetCellDataIsLink(true);
  rtl::Owned<TAxisColCellParamsVd> params(Grid->CreateColCellParams());
  bar->FillColCellParams(params.get());
  EXPECT_EQ(params->Text(), u"abc");
  EXPECT_TRUE(params->ReadOnly());
  EXPECT_TRUE(params->TextIsLink());
  EXPECT_EQ(params->AxisBarIndex(), 0);
  EXPECT_EQ(params->Font(), Grid->DummiFont());
  EXPECT_EQ(params->Col(), Grid->Col());

  EXPECT_TRUE(bar->GetCellDataIsLink());
  std::vector<bool> modes;
  // Three queries follow and each must call the hook once, outside edit mode. The hook leaves the
  // text link alone, so that answer stays true while the image link turns false.
  bar->Hook = [&](bool EditMode, TAxisColCellParamsVd* P) {
    modes.push_back(EditMode);
    P->SetImageIsLink(false);
    P->SetTextEditing(true);
  };
  EXPECT_TRUE(bar->GetCellDataIsLink());
  EXPECT_FALSE(bar->GetCellImageIsLink());
  EXPECT_TRUE(bar->CellTextEditing());
  EXPECT_EQ(modes, (std::vector<bool>{false, false, false}));
}

// A features object that lists a field's values with a tag saying which one answered.
class TTaggedDatasetFeaturesVd : public TDatasetFeaturesVd {
 public:
  TTaggedDatasetFeaturesVd(const rtl::TClass* DataSetClass, String Tag)
      : TDatasetFeaturesVd(DataSetClass), FTag(std::move(Tag)) {}
  // Gives a single entry such as "memory:abc", so the list itself tells which features object
  // filled it.
  void FillFieldUniqueValues(db::TField* Field, rtl::TStrings* Values) override {
    Values->Add(FTag + u":" + Field->AsString());
  }

 private:
  String FTag;
};

TEST_F(AxisBarValues, RecentListsOwnItemsComeFromTheNearestRegisteredFeaturesOfAnOpenDataSet) {
  THookedAxisBarVd* bar = Grid->Add(u"s");
  TMRUListVd* mru = bar->MRUList();
  mru->SetListSourceKind(lskDataSetFieldValuesVd);
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);

  // Registered for the base class first, so only the distance can pick the nearer one.
  auto* base = rtl::Create<TTaggedDatasetFeaturesVd>(db::TDataSet::StaticClass(), u"base");
  auto* memory = rtl::Create<TTaggedDatasetFeaturesVd>(db::TMemoryDataSet::StaticClass(), u"memory");
  RegisterDataSetFeatures(base);
  RegisterDataSetFeatures(memory);
  // The same object cannot be registered twice; the failed attempt leaves the first registration
  // working.
  EXPECT_THROW(RegisterDataSetFeatures(memory), rtl::EListError);
  EXPECT_EQ(FindDataSetFeatures(nullptr), nullptr);
  EXPECT_EQ(FindDataSetClassFeatures(rtl::TComponent::StaticClass()), nullptr);
  mru->PrepareActiveItems();
  ASSERT_EQ(mru->ActiveItems()->Count(), 1);
  EXPECT_EQ(mru->ActiveItems()->Strings(0), u"memory:abc");

  UnregisterDataSetFeatures(memory);
  // Emptied first, so the single entry that follows can only come from the new call.
  mru->ActiveItems()->Clear();
  mru->PrepareActiveItems();
  ASSERT_EQ(mru->ActiveItems()->Count(), 1);
  EXPECT_EQ(mru->ActiveItems()->Strings(0), u"base:abc");

  // A closed dataset and an unbound bar ask nothing.
  mru->ActiveItems()->Clear();
  Data->Close();
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);
  // Open again, so the missing field name is the one reason left for an empty list.
  Data->Open();
  bar->SetFieldName(u"");
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);
  // The registry outlives this test, so what it registered is taken out again.
  UnregisterDataSetFeatures(base);
  EXPECT_EQ(FindDataSetFeatures(Data.get()), nullptr);
}

}  // namespace
