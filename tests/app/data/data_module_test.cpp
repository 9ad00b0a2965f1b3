/*
 * Runs the data module against the clinic double and checks both sides: the requests the double
 * recorded and the lists and page texts the module then holds. Creating the module already
 * performs a full load, so a clock, handler or fault meant for start-up has to be in place before
 * CreateModule. Settings changed afterwards go through the shared store and show up at the next
 * load or read that consults them. A queued fault spoils one call of the named method, and the
 * call after it gets the normal answer, which is how the tests tell a kept old list from a
 * reloaded one.
 */
#include "app/data/data_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rpc/exceptions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/app/data/data_fixture.h"

namespace {

using data_testing::DataModuleTest;

// The page texts of the sample Monday in day mode, window 08:00-20:00, End.Skip 0.
const std::vector<rtl::String> kMondayDayTexts = {
    u"{workname:\"Морозова Т.Ю.\",spec:\"Врач УЗИ\",aud:\"УЗИ-2\",worktime:\"08:00-20:00\","
    u"fio:\"Морозова Татьяна Юрьевна  \",info:\"\"}",
    u"{workname:\"Васильев П.А.\",spec:\"Кардиолог\",aud:\"214\",worktime:\"00:00-00:00\","
    u"fio:\"Васильев Павел Андреевич  \",info:\"\"}",
    u"{workname:\"Смирнова Е.А.\",spec:\"Невролог\",aud:\"305\",worktime:\"09:00-15:00\","
    u"fio:\"Смирнова Елена Александровна  \",info:\"\"}",
    u"{workname:\"Попова О.И.\",spec:\"Офтальмолог\",aud:\"307\",worktime:\"00:00-00:00\","
    u"fio:\"Попова Ольга Игоревна  \",info:\"Отпуск\"}",
    u"{workname:\"Алексеев Д.С.\",spec:\"Терапевт\",aud:\"103\",worktime:\"14:00-20:00\","
    u"fio:\"Алексеев Дмитрий Сергеевич  \",info:\"\"}",
    u"{workname:\"Иванова М.П.\",spec:\"Терапевт\",aud:\"101\",worktime:\"08:00-14:00\","
    u"fio:\"Иванова Мария Петровна  \",info:\"\"}",
    u"{workname:\"Соколов А.В.\",spec:\"Травматолог-ортопед\",aud:\"12\",worktime:\"08:00-17:00\","
    u"fio:\"Соколов Андрей Викторович  \",info:\"\"}",
};

// The token cache starts empty, so a login has to come before the first list call. The whole
// sequence is compared, so an extra, missing or reordered call fails the test.
TEST_F(DataModuleTest, StartUpLoadsEveryListFromTheServiceInOrder) {
  app::TfrmDM* dm = CreateModule();
  EXPECT_EQ(Methods(), (std::vector<std::string>{"Auth.Login", "Clinics.All", "Departments.ByClinic",
                                                 "Specialities.All", "Workers.ByClinic", "schedule"}));
  EXPECT_TRUE(FDouble.Violations().empty());
  EXPECT_EQ(IdLines(dm->Clinics()), (std::vector<std::string>{"1 ГБУЗ «Городская поликлиника № 3»",
                                                              "2 ГБУЗ «Детская городская поликлиника № 1»"}));
  // ASSERT, because the next line indexes element 6 and must not run on a shorter list.
  ASSERT_EQ(dm->Specialities()->Count(), 9);
  EXPECT_EQ(IdLines(dm->Specialities())[6], "7 Врач УЗИ");
  // Each text is the path from the top department down, joined with "/", so 32 shows its parent 31
  // and grandparent 30 in front of its own name.
  EXPECT_EQ(IdLines(dm->Departments()),
            (std::vector<std::string>{
                "10 Терапевтическое отделение",
                "11 Терапевтическое отделение/Участковая служба",
                "12 Терапевтическое отделение/Дневной стационар",
                "20 Хирургическое отделение",
                "21 Хирургическое отделение/Травматологический пункт",
                "30 Консультативно-диагностическое отделение",
                "31 Консультативно-диагностическое отделение/Ультразвуковая диагностика",
                "32 Консультативно-диагностическое отделение/Ультразвуковая диагностика/Кабинет УЗИ сосудов",
            }));
  // FClinicId tells which clinic the list was loaded for; later tests depend on it to see whether
  // a reload took place.
  EXPECT_EQ(dm->Departments()->FClinicId, 1);
  // Nine here against the eight that GetWorkers returns without filters: the module keeps the
  // inactive doctor 109 in its list and leaves him out when filtering.
  EXPECT_EQ(dm->Workers()->Count(), 9);
  EXPECT_EQ(dm->Workers()->FClinicId, 1);

  std::vector<peers::ClinicRequest> schedule = FDouble.Requests("schedule");
  ASSERT_EQ(schedule.size(), 1u);
  const nlohmann::json& params = schedule[0].Params;
  EXPECT_EQ(params["clinicId"], 1);
  // Day mode asks for the whole calendar day of the virtual clock, not for the 08:00-20:00 viewing
  // window. With the clock at 10:00 on the 20th and an offset of 180 minutes, the range runs from
  // 00:00:00 to 23:59:59 at +03:00.
  EXPECT_EQ(params["beginTime"], "2024-05-20T00:00:00+03:00");
  EXPECT_EQ(params["endTime"], "2024-05-20T23:59:59+03:00");
  // A filter whose Use key is 0 is left out of the request altogether. Sending it as an empty
  // array would mean something else: an empty array matches nobody.
  EXPECT_FALSE(params.contains("departmentIds"));
  EXPECT_FALSE(params.contains("specialityIds"));
  EXPECT_FALSE(params.contains("workerIds"));
  EXPECT_EQ(PageTexts(), kMondayDayTexts);
}

// Both filters are comma-separated id lists, and a doctor has to pass both to be listed.
TEST_F(DataModuleTest, GetWorkersFiltersByDepartmentAndSpecialityAndLeavesOutInactiveDoctors) {
  app::TfrmDM* dm = CreateModule();
  struct Case {
    const char16_t* departments;
    const char16_t* specialities;
    std::vector<std::string> lines;
  };
  // An empty string means no filter, while a string of blanks is a filter that matches nobody. Ids
  // match exactly and do not take in subdepartments: "10" leaves out doctors 101 and 102, who
  // appear under "11, 21". Blanks around ids are accepted. Lines are ordered by text, not id, so
  // 102 comes before 101 within one speciality.
  const Case cases[] = {
      {u"",
       u"",
       {"108 Врач УЗИ Морозова Татьяна Юрьевна", "107 Кардиолог Васильев Павел Андреевич",
        "105 Невролог Смирнова Елена Александровна", "106 Офтальмолог Попова Ольга Игоревна",
        "102 Терапевт Алексеев Дмитрий Сергеевич", "101 Терапевт Иванова Мария Петровна",
        "103 Травматолог-ортопед Соколов Андрей Викторович", "104 Хирург Кузнецов Игорь Николаевич"}},
      {u"10", u"", {"107 Кардиолог Васильев Павел Андреевич", "105 Невролог Смирнова Елена Александровна"}},
      {u"  ", u"", {}},
      {u"", u"1", {"102 Терапевт Алексеев Дмитрий Сергеевич", "101 Терапевт Иванова Мария Петровна"}},
      {u" 11, 21 ",
       u"1,8",
       {"102 Терапевт Алексеев Дмитрий Сергеевич", "101 Терапевт Иванова Мария Петровна",
        "103 Травматолог-ортопед Соколов Андрей Викторович"}},
      {u"30", u"", {"106 Офтальмолог Попова Ольга Игоревна"}},  // 109 of 30 has status 1
  };
  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  // A stale line, so that the first case also proves GetWorkers empties the target list before
  // filling it. The list is reused across cases for the same reason.
  list->Add(u"left over");
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(rtl::String(c.departments) + u" | " + c.specialities));
    dm->GetWorkers(c.departments, c.specialities, list.get());
    EXPECT_EQ(IdLines(list.get()), c.lines);
  }
  // The single request is the one from start-up: all the filtering works on the list already held.
  EXPECT_EQ(FDouble.Requests("Workers.ByClinic").size(), 1u);
}

TEST_F(DataModuleTest, AChangedClinicReloadsDepartmentsAndDoctorsOnceOnTheirNextRead) {
  app::TfrmDM* dm = CreateModule();
  // Changing the setting does not reload anything by itself; the next read finds that the list
  // belongs to another clinic.
  Settings()->SetParamsInt(u"Clinic.Id", 2);
  EXPECT_EQ(IdLines(dm->Departments()), std::vector<std::string>{"40 Педиатрическое отделение"});
  // A second read has to be served from memory. The count of 2 below is one request from start-up
  // plus one for the reload.
  EXPECT_EQ(IdLines(dm->Departments()).size(), 1u);
  std::vector<peers::ClinicRequest> departments = FDouble.Requests("Departments.ByClinic");
  ASSERT_EQ(departments.size(), 2u);
  EXPECT_EQ(departments[1].Params["clinicId"], 2);

  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  // GetWorkers makes the same clinic check for the doctors, so it fetches clinic 2 before
  // filtering.
  dm->GetWorkers(u"", u"", list.get());
  EXPECT_EQ(IdLines(list.get()),
            (std::vector<std::string>{"202 Педиатр Козлов Михаил Юрьевич", "201 Педиатр Лебедева Анна Викторовна"}));
  dm->GetWorkers(u"40", u"9", list.get());
  EXPECT_EQ(list->Count(), 2);
  // One request from start-up and one from the first GetWorkers call; the second call filters what
  // that one loaded.
  EXPECT_EQ(FDouble.Requests("Workers.ByClinic").size(), 2u);
}

TEST_F(DataModuleTest, DayPageTextsFollowTheWindowAndEndSkipReadAsBoolean) {
  app::TfrmDM* dm = CreateModule();
  // Narrows the window to 08:00-18:00, so the two shifts that end at 20:00 now run past its end.
  Settings()->SetParamsStr(u"Viewer.Schedule.Time.End", u"18:00:00");
  // The last two fields are the hours expected for records 0 and 4, the ones whose shifts end at
  // 20:00.
  struct Case {
    const char16_t* skip;
    const char16_t* morozova;
    const char16_t* alekseev;
  };
  // With End.Skip false, a shift ending after the window shows as 00:00-00:00; with it true, the
  // real hours stay. Empty text counts as false, and "-1" and "True" count as true just as "1"
  // does.
  const Case cases[] = {
      {u"0", u"00:00-00:00", u"00:00-00:00"},    {u"", u"00:00-00:00", u"00:00-00:00"},
      {u"1", u"08:00-20:00", u"14:00-20:00"},    {u"-1", u"08:00-20:00", u"14:00-20:00"},
      {u"True", u"08:00-20:00", u"14:00-20:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.skip));
    Settings()->SetParamsStr(u"Clinic.Schedule.Time.End.Skip", c.skip);
    // Page texts are taken from the loaded timetable, so the new setting needs a fresh load before
    // it is checked.
    dm->LoadSchedule();
    std::vector<rtl::String> texts = PageTexts();
    // A doctor whose hours are blanked still keeps a record, so the count stays at seven; the
    // indexes below rely on that.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], u"{workname:\"Морозова Т.Ю.\",spec:\"Врач УЗИ\",aud:\"УЗИ-2\",worktime:\"" +
                            rtl::String(c.morozova) + u"\",fio:\"Морозова Татьяна Юрьевна  \",info:\"\"}");
    EXPECT_EQ(texts[4], u"{workname:\"Алексеев Д.С.\",spec:\"Терапевт\",aud:\"103\",worktime:\"" +
                            rtl::String(c.alekseev) + u"\",fio:\"Алексеев Дмитрий Сергеевич  \",info:\"\"}");
    // The other five records lie inside the narrower window either way.
    for (int i : {1, 2, 3, 5, 6}) EXPECT_EQ(texts[i], kMondayDayTexts[i]) << i;
  }
  EXPECT_TRUE(FDouble.Violations().empty());
}

TEST_F(DataModuleTest, WeekPageTextsFromMonday) {
  app::TfrmDM* dm = CreateModule();
  Settings()->SetParamsInt(u"Viewer.Schedule.Type", 1);
  dm->LoadSchedule();
  // Week mode asks for seven days including the first: the 20th to the end of the 26th.
  EXPECT_EQ(FDouble.Requests("schedule").back().Params["endTime"], "2024-05-26T23:59:59+03:00");
  ASSERT_EQ(dm->Schedule()->Count(), 7);
  // Record returns nullptr when no name matches, so this stops the test before the pointer is
  // used.
  ASSERT_NE(Record(u"Иванова М.П."), nullptr);
  // In week mode the hours and the note move from the record into seven day entries. A day off has
  // an empty worktime here, not 00:00-00:00.
  EXPECT_EQ(Record(u"Иванова М.П.")->ToSting(),
            u"{workname:\"Иванова М.П.\",spec:\"Терапевт\",aud:\"101\",fio:\"Иванова Мария Петровна  \",week: ["
            u"{day:\"20.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"21.05.2024\",worktime:\"14:00-20:00\",info:\"\"},"
            u"{day:\"22.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"23.05.2024\",worktime:\"14:00-20:00\",info:\"\"},"
            u"{day:\"24.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"25.05.2024\",worktime:\"\",info:\"\"},"
            u"{day:\"26.05.2024\",worktime:\"\",info:\"\"}]}");
  // The index counts from 0 at Monday, so 3 is Thursday the 23rd. A note can stand on a day
  // without hours.
  EXPECT_EQ(Record(u"Смирнова Е.А.")->GetWeekDay(3)->ToSting(),
            u"{day:\"23.05.2024\",worktime:\"\",info:\"Курсы повышения квалификации\"}");
  EXPECT_EQ(Record(u"Соколов А.В.")->GetWeekDay(6)->ToSting(),
            u"{day:\"26.05.2024\",worktime:\"09:00-15:00\",info:\"\"}");
  EXPECT_EQ(Record(u"Попова О.И.")->GetWeekDay(4)->ToSting(), u"{day:\"24.05.2024\",worktime:\"\",info:\"Отпуск\"}");
  // This doctor shows 00:00-00:00 in day mode; in the week each of his seven days must have empty
  // hours instead.
  for (int i = 0; i < 7; ++i)
    EXPECT_NE(Record(u"Васильев П.А.")->GetWeekDay(i)->ToSting().find(u"worktime:\"\""), rtl::String::npos) << i;
}

TEST_F(DataModuleTest, WeekStartedOnWednesdayShowsNextMondayAndTuesdayFirst) {
  // Clock and week mode are set before the module is created, so the start-up load itself is the
  // one under test.
  FClock.SetNow(rtl::EncodeDateTime(2024, 5, 22, 7, 0, 0, 0));
  Settings()->SetParamsInt(u"Viewer.Schedule.Type", 1);
  app::TfrmDM* dm = CreateModule();
  nlohmann::json params = FDouble.Requests("schedule").back().Params;
  // The requested range starts today, not on Monday: Wednesday the 22nd plus six days ends on the
  // 28th.
  EXPECT_EQ(params["beginTime"], "2024-05-22T00:00:00+03:00");
  EXPECT_EQ(params["endTime"], "2024-05-28T23:59:59+03:00");
  ASSERT_EQ(dm->Schedule()->Count(), 7);
  rtl::String text = Record(u"Иванова М.П.")->ToSting();
  // Slots are fixed by weekday, not by date. The first two hold Monday the 27th and Tuesday the
  // 28th, which follow the requested start, and the 22nd comes third.
  EXPECT_EQ(text.substr(text.find(u"week: [")),
            u"week: ["
            u"{day:\"27.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"28.05.2024\",worktime:\"14:00-20:00\",info:\"\"},"
            u"{day:\"22.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"23.05.2024\",worktime:\"14:00-20:00\",info:\"\"},"
            u"{day:\"24.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"25.05.2024\",worktime:\"\",info:\"\"},"
            u"{day:\"26.05.2024\",worktime:\"\",info:\"\"}]}");
}

TEST_F(DataModuleTest, FiltersInUseAreSentAsIdArrays) {
  app::TfrmDM* dm = CreateModule();
  Settings()->SetParamsInt(u"Clinic.Department.Use", 1);
  Settings()->SetParamsStr(u"Clinic.Department.List", u"11,21");
  Settings()->SetParamsInt(u"Clinic.Worker.Use", 1);
  // One id that does not parse drops the whole list, so even 101 is not sent.
  Settings()->SetParamsStr(u"Clinic.Worker.List", u"101,x");
  // Speciality.Use is still 0 here, so the empty list must not reach the request.
  Settings()->SetParamsStr(u"Clinic.Speciality.List", u"");
  dm->LoadSchedule();
  nlohmann::json params = FDouble.Requests("schedule").back().Params;
  EXPECT_EQ(params["departmentIds"], nlohmann::json::array({11, 21}));
  EXPECT_FALSE(params.contains("workerIds"));  // the list does not parse
  EXPECT_FALSE(params.contains("specialityIds"));
  std::vector<std::string> names;
  for (rtl::Integer i = 0; i < dm->Schedule()->Count(); ++i)
    names.push_back(rtl::StringToUtf8(dm->Schedule()->Items(i)->WorkName()));
  EXPECT_EQ(names, (std::vector<std::string>{"Алексеев Д.С.", "Иванова М.П.", "Соколов А.В."}));

  // Now the filter is in use with an empty list. It goes out as an empty array and the timetable
  // comes back empty, unlike the unparsable worker list, which was left out.
  Settings()->SetParamsInt(u"Clinic.Speciality.Use", 1);
  dm->LoadSchedule();
  EXPECT_EQ(FDouble.Requests("schedule").back().Params["specialityIds"], nlohmann::json::array());
  EXPECT_EQ(dm->Schedule()->Count(), 0);
  EXPECT_TRUE(FDouble.Violations().empty());
}

TEST_F(DataModuleTest, AFailingCallKeepsThePreviousLists) {
  app::TfrmDM* dm = CreateModule();
  // An error inside the RPC answer and a bad HTTP status raise different exception types. In both
  // cases the old timetable must stay whole, so the page texts are compared again after each
  // failure.
  FDouble.AddFault("schedule", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  EXPECT_THROW(dm->LoadSchedule(), app::ExceptionRestTransportV2);
  EXPECT_EQ(PageTexts(), kMondayDayTexts);
  FDouble.AddFault("schedule", peers::ClinicFault::HttpStatus(503, "Service Unavailable"));
  EXPECT_THROW(dm->LoadSchedule(), app::ExceptionHttpTransport);
  EXPECT_EQ(PageTexts(), kMondayDayTexts);
  // A 2xx answer without "workers" is an error too, not an empty timetable.
  FDouble.AddFault("schedule", peers::ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":null,"result":{}})"));
  EXPECT_THROW(dm->LoadSchedule(), app::ExceptionRestTransportV2);
  EXPECT_EQ(PageTexts(), kMondayDayTexts);

  // The clinic change is what makes the next Departments read send a request for the fault to hit.
  Settings()->SetParamsInt(u"Clinic.Id", 2);
  FDouble.AddFault("Departments.ByClinic", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  EXPECT_THROW(dm->Departments(), app::ExceptionRestTransportV2);
  FDouble.AddFault("Departments.ByClinic", peers::ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":null,"result":{}})"));
  app::TClinicObjectList* departments = dm->Departments();  // the answer is not an array
  // A result of the wrong type does not throw; the read returns the eight departments of clinic 1.
  // FClinicId stays 1 too, so the mismatch with the setting remains and the next read asks again.
  EXPECT_EQ(departments->Count(), 8);
  EXPECT_EQ(departments->FClinicId, 1);
  EXPECT_EQ(dm->Departments()->Count(), 1);  // the next read tries again

  // A null result is treated the same way: the filter then works on clinic 1's doctors, eight of
  // the nine held.
  FDouble.AddFault("Workers.ByClinic", peers::ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":null,"result":null})"));
  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  dm->GetWorkers(u"", u"", list.get());
  EXPECT_EQ(list->Count(), 8);
  // Workers hands out the held list without a clinic check, so it still reports 1 although the
  // setting says 2.
  EXPECT_EQ(dm->Workers()->FClinicId, 1);

  FDouble.AddFault("Clinics.All", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  EXPECT_THROW(dm->LoadClinics(), app::ExceptionRestTransportV2);
  // A string in place of the array leaves the specialities as they were, without an exception,
  // while the RPC error above throws.
  FDouble.AddFault("Specialities.All", peers::ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":null,"result":"no"})"));
  dm->LoadSpecialities();
  EXPECT_EQ(dm->Clinics()->Count(), 2);
  EXPECT_EQ(dm->Specialities()->Count(), 9);
}

TEST_F(DataModuleTest, AFailingStartUpCallEndsLoadingWithOneErrorAndTheNextRefreshLoadsTheEmptyLists) {
  std::vector<std::string> errors;
  // The handler has to be set before creation, because it receives the error raised while the
  // module is being created. TearDown removes it again.
  app::TfrmDM::SetCreateExceptionHandler(
      [&errors](rtl::TObject*, const rtl::Exception& E) { errors.push_back(rtl::StringToUtf8(E.Message())); });
  FDouble.AddFault("Departments.ByClinic", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  app::TfrmDM* dm = CreateModule();
  EXPECT_EQ(errors, std::vector<std::string>{"Сервис недоступен"});
  // Loading stops at the failing call, so specialities, doctors and the timetable are not
  // requested at all.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"Auth.Login", "Clinics.All", "Departments.ByClinic"}));
  EXPECT_EQ(dm->Clinics()->Count(), 2);
  EXPECT_EQ(dm->Specialities()->Count(), 0);
  EXPECT_EQ(dm->Workers()->Count(), 0);
  EXPECT_EQ(dm->Schedule()->Count(), 0);

  // Drops the start-up requests, so the next comparison covers the refresh alone.
  FDouble.ClearRequests();
  dm->LoadSchedule();
  // The refresh fetches just the lists that are still empty. Clinics were filled at start-up and
  // the token is still cached, so neither Clinics.All nor Auth.Login appears.
  EXPECT_EQ(Methods(),
            (std::vector<std::string>{"Departments.ByClinic", "Specialities.All", "Workers.ByClinic", "schedule"}));
  EXPECT_EQ(dm->Departments()->Count(), 8);
  EXPECT_EQ(dm->Specialities()->Count(), 9);
  EXPECT_EQ(dm->Workers()->Count(), 9);
  EXPECT_EQ(PageTexts(), kMondayDayTexts);

  // With every list filled a refresh asks for the timetable alone.
  FDouble.ClearRequests();
  dm->LoadSchedule();
  EXPECT_EQ(Methods(), std::vector<std::string>{"schedule"});
}

TEST_F(DataModuleTest, AReferenceListFailingOnRefreshIsLoggedAndTheTimetableStillLoads) {
  // An empty handler swallows the start-up error so that the module gets created; without one the
  // error would leave CreateModule.
  app::TfrmDM::SetCreateExceptionHandler([](rtl::TObject*, const rtl::Exception&) {});
  FDouble.AddFault("Specialities.All", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  app::TfrmDM* dm = CreateModule();
  // The first fault was used up at start-up. The refresh retries the empty list, so it needs a
  // fault of its own.
  FDouble.AddFault("Specialities.All", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  // Cleared so that a line logged during start-up cannot satisfy the search below.
  FLog->Lines.clear();
  dm->LoadSchedule();
  EXPECT_EQ(dm->Specialities()->Count(), 0);
  EXPECT_EQ(dm->Workers()->Count(), 0);  // loading stopped at the first failing list
  // A failing reference list is logged and does not stop the timetable, whereas a failure of the
  // timetable call itself is thrown to the caller.
  EXPECT_EQ(PageTexts(), kMondayDayTexts);
  bool logged = false;
  for (const rtl::String& line : FLog->Lines) logged = logged || line.find(u"Сервис недоступен") != rtl::String::npos;
  EXPECT_TRUE(logged);
}

TEST_F(DataModuleTest, WithoutACreationHandlerTheStartUpErrorPassesOut) {
  FDouble.AddFault("Clinics.All", peers::ClinicFault::RpcError(7, "Сервис недоступен"));
  // The exception leaves before FModule takes a module, so TearDown has none to free.
  EXPECT_THROW(CreateModule(), app::ExceptionRestTransportV2);
}

TEST_F(DataModuleTest, ADoctorThatDoesNotFillIsSkippedAndLogged) {
  // Four entries, of which the first is good. Index 1 has text as its workerId, index 2 lacks the
  // names and has a fractional status, and index 3 is a number, not an object.
  FDouble.AddFault("Workers.ByClinic", peers::ClinicFault::RawBody(R"({"jsonrpc":"2.0","id":null,"result":[
      {"workerId":101,"clinicId":1,"departmentId":11,"specialityId":1,"specialityName":"Терапевт",
       "doctorFio":"Иванова Мария Петровна","status":0,"workerName":"Иванова М.П."},
      {"workerId":"x","clinicId":1,"departmentId":11,"specialityId":1,"specialityName":"Терапевт",
       "doctorFio":"Сломанный","status":0,"workerName":"С."},
      {"workerId":102,"clinicId":1,"departmentId":11,"specialityId":1,"status":12.5},
      7]})"));
  app::TfrmDM* dm = CreateModule();
  ASSERT_EQ(dm->Workers()->Count(), 1);
  EXPECT_EQ(dm->Workers()->Items(0)->workerId, 101);
  std::vector<rtl::String> errors;
  // Keeps just the lines about skipped entries, since the logger may have written others.
  for (const rtl::String& line : FLog->Lines)
    if (line.find(u"Item index ") != rtl::String::npos) errors.push_back(line);
  ASSERT_EQ(errors.size(), 3u);
  // The logged index is the entry's zero-based place in the answer, not in the resulting list: the
  // first bad entry is 1 and the last is 3.
  EXPECT_NE(errors[0].find(u"Item index 1"), rtl::String::npos);
  EXPECT_NE(errors[2].find(u"Item index 3"), rtl::String::npos);
}

}  // namespace
