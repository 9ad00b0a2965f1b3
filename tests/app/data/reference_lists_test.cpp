/*
 * Checks how reference data is turned into lists and JSON. Department trees from the service
 * become flat lines of id and path, workers and schedule records are ordered by their comparers,
 * and a worker is written as a JSON object. The ordering tests run under Russian collation, which
 * their fixture sets and resets around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/clinic_lists.h"
#include "app/data/data_module.h"
#include "app/data/schedule_records.h"
#include "app/data/worker.h"
#include "json/value.h"
#include "platform/rtl/object.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace {

// "id path" per line.
std::vector<std::string> IdLines(rtl::TStrings* List) {
  std::vector<std::string> lines;
  // The id travels in the line's object slot and ObjectToId reads it back; a line added without an
  // object reads as 0.
  for (rtl::Integer i = 0; i < List->Count(); ++i)
    lines.push_back(std::to_string(app::ObjectToId(List->Objects(i))) + " " + rtl::StringToUtf8(List->Strings(i)));
  return lines;
}

TEST(ReferenceLists, DepartmentTreeIsFlattenedInPreOrderWithPaths) {
  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  // A parent comes before its children, and each child's path extends the parent's: R under Q
  // under P becomes "P/Q/R". The childs of S is an object instead of an array, so it counts as no
  // children and id 9 must not appear.
  app::TfrmDM::AddDepartments(list.get(), json::JsonFromText(uR"([
      {"departmentId":1,"departmentName":"P","childs":[
        {"departmentId":2,"departmentName":"Q","childs":[{"departmentId":3,"departmentName":"R"}]},
        {"departmentId":4,"departmentName":"S","childs":{"departmentId":9,"departmentName":"not an array"}}]},
      {"departmentId":5,"departmentName":"T","childs":[]}])"),
                              rtl::String());
  EXPECT_EQ(IdLines(list.get()), (std::vector<std::string>{"1 P", "2 P/Q", "3 P/Q/R", "4 P/S", "5 T"}));
}

TEST(ReferenceLists, DepartmentsAreAppendedBehindAPrefix) {
  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  list->Add(u"kept");
  // The prefix goes in front of the name as it stands, so it has to bring its own slash. Lines
  // already in the list stay ahead of the new ones.
  app::TfrmDM::AddDepartments(list.get(), json::JsonFromText(uR"([{"departmentId":7,"departmentName":"X"}])"),
                              u"Root/");
  EXPECT_EQ(IdLines(list.get()), (std::vector<std::string>{"0 kept", "7 Root/X"}));
}

class Comparers : public ::testing::Test {
 protected:
  void SetUp() override { rtl::SetCollationLocale("ru"); }
  // The collation locale outlives a single test, so it is reset here to keep Russian order out of
  // tests that do not ask for it.
  void TearDown() override { rtl::SetCollationLocale(nullptr); }
};

TEST_F(Comparers, DoctorsSortBySpecialityThenByNameIgnoringCaseInRussianOrder) {
  rtl::RefPtr<rtl::IComparer<app::TWorker*>> comparer(rtl::Create<app::TWorkerComparer>());
  auto worker = [](const char16_t* speciality, const char16_t* fio) {
    rtl::Owned<app::TWorker> w(rtl::Create<app::TWorker>());
    w->specialityName = speciality;
    w->doctorFio = fio;
    return w;
  };
  struct Case {
    rtl::Owned<app::TWorker> left, right;
    int sign;
  };
  // The speciality decides first: "Хирург" follows "Терапевт" although "Аа" precedes "Яя". Names
  // count when the specialities are equal apart from case.
  Case cases[] = {
      {worker(u"Терапевт", u"иванова"), worker(u"терапевт", u"Иванова"), 0},
      {worker(u"Терапевт", u"алексеев"), worker(u"Терапевт", u"Иванова"), -1},
      {worker(u"Хирург", u"Аа"), worker(u"Терапевт", u"Яя"), 1},
      // "Ё" sorts with "Е", not before the alphabet as its code would put it.
      {worker(u"Терапевт", u"Ёлкин"), worker(u"Терапевт", u"Елизаров"), 1},
      {worker(u"Терапевт", u"ёлкин"), worker(u"Терапевт", u"Емельянов"), -1},
      {worker(u"Терапевт", u"Ёлкин"), worker(u"Терапевт", u"Жуков"), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.left->doctorFio + u" / " + c.right->doctorFio));
    rtl::Integer r = comparer->Compare(c.left.get(), c.right.get());
    // Just the sign of Compare matters, so the result is reduced to -1, 0 or 1; a result of 5,
    // say, becomes 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST_F(Comparers, RecordsSortBySpecialityThenByLname) {
  app::TComparedObjectList<app::TScheduleItem> list(
      rtl::RefPtr<rtl::IComparer<app::TScheduleItem*>>(rtl::Create<app::TScheduleItemComparer>()));
  auto add = [&list](const char16_t* speciality, const char16_t* name) {
    app::TScheduleItem* item = rtl::Create<app::TScheduleItem>();
    item->SetSpecialityName(speciality);
    item->SetLname(name);
    list.Add(item);
  };
  add(u"Терапевт", u"иванова");
  add(u"Врач УЗИ", u"Морозова");
  add(u"терапевт", u"Алексеев");
  list.Sort();
  ASSERT_EQ(list.Count(), 3);
  // "Врач УЗИ" precedes "Терапевт". The other two specialities differ in case alone and tie, so
  // the names put "Алексеев" before "иванова".
  EXPECT_EQ(list.Items(0)->Lname(), u"Морозова");
  EXPECT_EQ(list.Items(1)->Lname(), u"Алексеев");
  EXPECT_EQ(list.Items(2)->Lname(), u"иванова");
}

TEST(WorkerJson, WorkerWritesItsFieldsByName) {
  rtl::Owned<app::TWorker> w(rtl::Create<app::TWorker>());
  w->workerId = 108;
  w->doctorFio = u"Морозова Татьяна Юрьевна";
  w->status = 1;
  json::IJsonObject obj = w->ToJson();
  // The kind is asserted first, since the lines below read the value as an object.
  ASSERT_TRUE(json::ValueIsKind(obj, json::stObject));
  EXPECT_EQ(obj->AsObject()->GetI(u"workerId"), 108);
  EXPECT_EQ(obj->AsObject()->GetI(u"status"), 1);
  EXPECT_EQ(obj->AsObject()->GetS(u"doctorFio"), u"Морозова Татьяна Юрьевна");
  // This field was not set above, yet its key must still be written.
  EXPECT_TRUE(obj->AsObject()->Exists(u"specialityName"));
}

}  // namespace
