// Locate and Lookup: several key fields, case-insensitive (Cyrillic too) and partial keys.

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// Checks how the dataset finds records by key, and what each search does to the current position.
// Each test starts on an open dataset with the same five people, whose IDs follow their order, so
// Id() also tells where the cursor stands. Иванов and Тверь each occur twice, so one key field
// stops at the first match and the pair is needed to reach record 3. Locate moves the cursor on a
// hit, while Lookup hands back values and leaves it alone.
class DataSetLocateTest : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    AddPeople({{1, u"Иванов", u"Москва"},
               {2, u"Петров", u"Тверь"},
               {3, u"Иванов", u"Тверь"},
               {4, u"Smith", u"London"},
               {5, u"Ёлкин", u"Омск"}});
    DataSet->Open();
  }
};

TEST_F(DataSetLocateTest, FindsByOptionsAndKeys) {
  struct Case {
    const char16_t* Fields;
    rtl::Variant Keys;
    TLocateOptions Options;
    int Expected;  // 0: not found
  };
  // A partial key has to match from the start of the value: Пет finds Петров, but the longer
  // Петрова finds nothing. The text 4 finds the integer ID 4, so keys are not compared by type
  // alone.
  const Case cases[] = {
      {u"Name", u"Петров", {}, 2},
      {u"Name;City", rtl::VarArrayOf({u"Иванов", u"Тверь"}), {}, 3},
      {u" name ; city ", rtl::VarArrayOf({u"иванов", u"тверь"}), {loCaseInsensitive}, 3},
      {u"Name", u"иванов", {}, 0},
      {u"Name", u"иВАНОВ", {loCaseInsensitive}, 1},
      {u"Name", u"ёЛКИН", {loCaseInsensitive}, 5},
      {u"Name", u"елкин", {loCaseInsensitive}, 0},  // е and ё are different letters
      {u"Name", u"Пет", {}, 0},
      {u"Name", u"Пет", {loPartialKey}, 2},
      {u"Name", u"пЕт", {loPartialKey, loCaseInsensitive}, 2},
      {u"Name", u"Петрова", {loPartialKey}, 0},
      {u"City;ID", rtl::VarArrayOf({u"Тверь", 3}), {}, 3},
      {u"ID", 4, {}, 4},
      {u"ID", u"4", {}, 4},
      {u"ID", 42, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Fields) + " " +
                 rtl::StringToUtf8(rtl::VarToStr(c.Keys.VarType() & rtl::varArray ? c.Keys[0] : c.Keys)));
    // Starting each case on record 1 keeps the hit of the previous case from passing for the
    // result of this one.
    DataSet->First();
    const bool found = DataSet->Locate(c.Fields, c.Keys, c.Options);
    EXPECT_EQ(found, c.Expected != 0);
    EXPECT_EQ(Id(), c.Expected != 0 ? c.Expected : 1);  // a miss leaves the position
  }
}

TEST_F(DataSetLocateTest, LocateScrollsTheLinksOnceAndMatchesNullKeys) {
  DataSet->AppendRecord({6, rtl::Variant::Null(), u"Нигде"});
  Attach(2);
  DataSet->First();
  // Drops the notices sent so far, so that the check below sees what Locate alone caused.
  Link->Take();
  EXPECT_TRUE(DataSet->Locate(u"Name", rtl::Variant::Null(), {}));
  EXPECT_EQ(Id(), 6);
  // The jump from record 1 to record 6 is told as one change, with nothing for the records
  // searched on the way.
  EXPECT_EQ(Link->Take(), (std::vector<std::string>{"CheckBrowseMode", "DataSetChanged"}));
}

TEST_F(DataSetLocateTest, LookupAnswersValuesOrNullAndDoesNotMove) {
  // Stands on record 4, which none of the lookups below match, so any move made by Lookup would
  // show in Id().
  DataSet->MoveBy(3);
  EXPECT_EQ(DataSet->Lookup(u"Name", u"Петров", u"City"), rtl::Variant(u"Тверь"));
  EXPECT_EQ(DataSet->Lookup(u"Name;City", rtl::VarArrayOf({u"Иванов", u"Тверь"}), u"ID"), rtl::Variant(3));
  const rtl::Variant both = DataSet->Lookup(u"ID", 5, u"Name;City");
  // Several result fields come back as an array in the order asked for; the assert ends the test
  // before anything else is indexed.
  ASSERT_TRUE(rtl::VarIsArray(both));
  EXPECT_EQ(both[0], rtl::Variant(u"Ёлкин"));
  EXPECT_EQ(both[1], rtl::Variant(u"Омск"));
  EXPECT_TRUE(rtl::VarIsNull(DataSet->Lookup(u"Name", u"Nobody", u"City")));
  EXPECT_EQ(Id(), 4);
  // The next step starts from where the dataset was, not from where the search went.
  DataSet->Next();
  EXPECT_EQ(Id(), 5);
}

TEST_F(DataSetLocateTest, UnknownKeyFieldsAndMismatchedKeysRaise) {
  EXPECT_EQ(DatabaseErrorText([&] {
              DataSet->Locate(u"Name;Nope", rtl::VarArrayOf({u"a", u"b"}), {});
            }),
            u"Field 'Nope' not found");
  // Two key fields need an array of keys. A lone string raises a variant error, not a database
  // error, and the position stays.
  EXPECT_THROW(DataSet->Locate(u"Name;City", u"Иванов", {}), rtl::EVariantError);
  EXPECT_EQ(Id(), 1);
  DataSet->Close();
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->Locate(u"ID", 1, {}); }), SDataSetClosed);
}

TEST_F(DataSetLocateTest, LocatePostsAPendingEdit) {
  DataSet->Edit();
  DataSet->FieldByName(u"City")->SetAsString(u"Казань");
  EXPECT_TRUE(DataSet->Locate(u"ID", 4, {}));
  EXPECT_EQ(DataSet->State(), dsBrowse);
  // The cursor is on record 4 by now, so the posted city of record 1 is read through Lookup.
  EXPECT_EQ(DataSet->Lookup(u"ID", 1, u"City"), rtl::Variant(u"Казань"));
}

}  // namespace
}  // namespace db::testing
