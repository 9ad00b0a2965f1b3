/*
 * Checks how BuildSchedule turns the service's JSON answer into schedule records. Each test makes
 * a range from the fixture's clock, passes an answer through Build into the shared FList, and
 * reads the records back, mostly as text lines from DayLines. Covered are the time window, the
 * merging of several periods into one, absences, broken or partial answers, and the week form. The
 * clock starts at 10:00 on Monday 20 May 2024, three hours ahead of UTC.
 */
#include "app/data/timetable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rpc/exceptions.h"
#include "json/value.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/object.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "tests/app/sample_answers.h"

namespace {

using app::TScheduleItem;
using app::TScheduleList;
using app::TScheduleRange;

// The service's answer for Monday 2024-05-20 in day mode, as the sample clinic gives it.
const rtl::String kMondayAnswer = rtl::Utf8ToString(kSampleMondayScheduleAnswer);

class Timetable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The records are sorted by Russian speciality and name, so the expected order depends on this
    // locale.
    rtl::SetCollationLocale("ru");
    FClock.SetUtcOffsetMinutes(180);
    FClock.SetNow(rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0));
  }
  void TearDown() override { rtl::SetCollationLocale(nullptr); }

  // The range of a load started now: today, or today and the six days after it.
  static TScheduleRange Range(bool Weekly, int BeginHour, int EndHour, bool SkipEndTime) {
    TScheduleRange range;
    // Today comes from the virtual clock, so a test that needs another day must move the clock
    // before it calls Range.
    range.Day0 = rtl::Date();
    // Last is the final moment of the last day, so that whole day belongs to the range. From 20
    // May a week reaches the end of 26 May.
    range.Last = rtl::EndOfTheDay(Weekly ? rtl::IncDay(range.Day0, 6) : range.Day0);
    range.Weekly = Weekly;
    // The window is counted in milliseconds from midnight: 8 hours give 28800000.
    range.WindowBeginMs = BeginHour * 3600000LL;
    range.WindowEndMs = EndHour * 3600000LL;
    range.SkipEndTime = SkipEndTime;
    return range;
  }

  void Build(const rtl::String& Answer, const TScheduleRange& Range) {
    // FList is reused by later calls in the same test, so a successful build has to replace the
    // earlier records.
    app::BuildSchedule(json::JsonFromText(Answer), Range, FList.get());
  }

  // "Lname worktime info" of each record, in list order.
  std::vector<std::string> DayLines() const {
    std::vector<std::string> lines;
    for (rtl::Integer i = 0; i < FList->Count(); ++i) {
      TScheduleItem* item = FList->Items(i);
      std::string line = rtl::StringToUtf8(item->Lname()) + " " +
                         rtl::StringToUtf8(rtl::FormatDateTime(u"hh:mm", item->BeginTime())) + "-" +
                         rtl::StringToUtf8(rtl::FormatDateTime(u"hh:mm", item->EndTime()));
      // Info is added just when present, so a line without it has no trailing blank.
      if (!item->Info().empty()) line += " " + rtl::StringToUtf8(item->Info());
      lines.push_back(line);
    }
    return lines;
  }

  rtl::VirtualClock FClock;
  rtl::ScopedClock FScoped{FClock};
  rtl::Owned<TScheduleList> FList{rtl::Create<TScheduleList>(
      rtl::RefPtr<rtl::IComparer<TScheduleItem*>>(rtl::Create<app::TScheduleItemComparer>()), true)};
};

TEST_F(Timetable, DayWindowKeepsPeriodsInsideItAndSortsBySpecialityThenName) {
  // Doctors without an accepted period can still be listed, with 00:00-00:00, as Васильев is;
  // Попова shows an absence reason beside the zero times.
  Build(kMondayAnswer, Range(false, 8, 20, false));
  EXPECT_EQ(DayLines(), (std::vector<std::string>{
                            "Морозова Татьяна Юрьевна 08:00-20:00",
                            "Васильев Павел Андреевич 00:00-00:00",
                            "Смирнова Елена Александровна 09:00-15:00",
                            "Попова Ольга Игоревна 00:00-00:00 Отпуск",
                            "Алексеев Дмитрий Сергеевич 14:00-20:00",
                            "Иванова Мария Петровна 08:00-14:00",
                            "Соколов Андрей Викторович 08:00-17:00",
                        }));
  TScheduleItem* first = FList->Items(0);
  EXPECT_EQ(first->WorkName(), u"Морозова Т.Ю.");
  EXPECT_EQ(first->SpecialityName(), u"Врач УЗИ");
  EXPECT_EQ(first->Room(), u"УЗИ-2");
  // The service's full name goes whole into Lname, which leaves Fname empty.
  EXPECT_TRUE(first->Fname().empty());
  EXPECT_FALSE(first->IsWeekly());
}

TEST_F(Timetable, EndSkipDecidesWhetherTheEndMustLieInTheWindow) {
  struct Case {
    bool skip;
    const char* morozova;
    const char* alekseev;
  };
  // With the window closing at 18:00, an end at 20:00 rejects the period and the times stay zero.
  // When ends are skipped, the starts at 08:00 and 14:00 are enough, and the end is still shown
  // although it lies outside the window.
  for (const Case& c : {Case{false, "00:00-00:00", "00:00-00:00"}, Case{true, "08:00-20:00", "14:00-20:00"}}) {
    SCOPED_TRACE(c.skip);
    Build(kMondayAnswer, Range(false, 8, 18, c.skip));
    std::vector<std::string> lines = DayLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], std::string("Морозова Татьяна Юрьевна ") + c.morozova);
    EXPECT_EQ(lines[4], std::string("Алексеев Дмитрий Сергеевич ") + c.alekseev);
  }
}

TEST_F(Timetable, APeriodStartingExactlyAtTheWindowEndIsAccepted) {
  // The window's end is inclusive for starts: 14:00 passes a window of 8 to 14. Ends are skipped
  // here, so the one at 20:00 does not interfere.
  Build(kMondayAnswer, Range(false, 8, 14, true));
  EXPECT_EQ(DayLines()[4], "Алексеев Дмитрий Сергеевич 14:00-20:00");
}

TEST_F(Timetable, FirstAndLatestAreComparedAsInstantsNotAsText) {
  // As text the second period sorts first at both ends; as instants it starts later
  // (11:30 here) and ends later (13:30 here).
  Build(
      uR"({"workers":[{"id":1,"fio":"A"}],"workerWorkTimes":{"1":[
             {"beginTime":"2024-05-20T10:00:00+03:00","endTime":"2024-05-20T12:00:00+03:00"},
             {"beginTime":"2024-05-20T09:30:00+01:00","endTime":"2024-05-20T11:30:00+01:00"}]}})",
      Range(false, 8, 20, false));
  // The start comes from the first period and the end from the second. Comparing the text would
  // have given 11:30-12:00 instead.
  EXPECT_EQ(DayLines(), std::vector<std::string>{"A 10:00-13:30"});
}

TEST_F(Timetable, AnAbsentEndIsIgnoredWhenOnlyStartsCountAndRejectsThePeriodOtherwise) {
  const char16_t* answer =
      uR"({"workers":[{"id":1,"fio":"A"}],"workerWorkTimes":{"1":[
             {"beginTime":"2024-05-20T08:00:00+03:00"},
             {"beginTime":"2024-05-20T09:00:00+03:00","endTime":"2024-05-20T12:00:00+03:00"},
             {"beginTime":"not a time","endTime":"2024-05-20T19:00:00+03:00"}]}})";
  // The first period supplies the start at 08:00 and the second the end at 12:00. The third has an
  // unreadable start, so it is dropped whole and its end at 19:00 does not count.
  Build(answer, Range(false, 8, 20, true));
  EXPECT_EQ(DayLines(), std::vector<std::string>{"A 08:00-12:00"});
  // Now an end is required, so the first period drops out and the start moves to 09:00.
  Build(answer, Range(false, 8, 20, false));
  EXPECT_EQ(DayLines(), std::vector<std::string>{"A 09:00-12:00"});
}

TEST_F(Timetable, PeriodsOfOtherDaysAreLeftOutInDayMode) {
  Build(
      uR"({"workers":[{"id":1,"fio":"A"}],"workerWorkTimes":{"1":[
             {"beginTime":"2024-05-21T08:00:00+03:00","endTime":"2024-05-21T12:00:00+03:00"}]},
             "workerHolidays":{"1":[{"date":"2024-05-21","reason":"Завтра"}]}})",
      Range(false, 8, 20, false));
  // The period and the absence of 21 May are both ignored, but the doctor has entries in the maps
  // and so keeps a record with zero times.
  EXPECT_EQ(DayLines(), std::vector<std::string>{"A 00:00-00:00"});
}

TEST_F(Timetable, MissingMapsCountAsEmpty) {
  Build(
      uR"({"workers":[{"id":1,"fio":"A"},{"id":2,"fio":"B"}],
             "workerHolidays":{"2":[{"date":"2024-05-20","reason":"Отгул"},{"date":"2024-05-20","reason":"Болезнь"}]}})",
      Range(false, 8, 20, false));
  // A has no entry in either map and gets no record. B has two absences on the same day, and the
  // later reason in the array replaces the earlier one.
  EXPECT_EQ(DayLines(), std::vector<std::string>{"B 00:00-00:00 Болезнь"});
  // With neither map present no doctor gets a record, and the one left by the build above is gone
  // too.
  Build(uR"({"workers":[{"id":1,"fio":"A"}]})", Range(false, 8, 20, false));
  EXPECT_EQ(FList->Count(), 0);
}

TEST_F(Timetable, AnAnswerWithoutWorkersRaisesAndKeepsThePreviousRecords) {
  Build(kMondayAnswer, Range(false, 8, 20, false));
  // The workers array is missing, is an object, or has no object around it; each case must raise.
  for (const char16_t* answer :
       {u"{\"workerWorkTimes\":{},\"workerHolidays\":{}}", u"{\"workers\":{}}", u"null", u"[]"}) {
    SCOPED_TRACE(rtl::StringToUtf8(answer));
    EXPECT_THROW(Build(answer, Range(false, 8, 20, false)), app::ExceptionRestTransportV2);
    // The answer has to be checked before the list is cleared, so a bad reply leaves the last good
    // timetable in place.
    EXPECT_EQ(FList->Count(), 7);
  }
  EXPECT_THROW(app::BuildSchedule(nullptr, Range(false, 8, 20, false), FList.get()), app::ExceptionRestTransportV2);
  EXPECT_EQ(FList->Count(), 7);
}

TEST_F(Timetable, WeekStartedOnWednesdayFillsMondayAndTuesdayWithNextWeeksDates) {
  // Set before Range is called, so the week runs from Wednesday 22 May to Tuesday 28 May.
  FClock.SetNow(rtl::EncodeDateTime(2024, 5, 22, 9, 0, 0, 0));
  Build(
      uR"({"workers":[{"id":1,"fio":"A"},{"id":2,"fio":"B"}],"workerWorkTimes":{"1":[
             {"beginTime":"2024-05-22T08:00:00+03:00","endTime":"2024-05-22T14:00:00+03:00"},
             {"beginTime":"2024-05-27T14:00:00+03:00","endTime":"2024-05-27T20:00:00+03:00"},
             {"beginTime":"2024-05-20T08:00:00+03:00","endTime":"2024-05-20T14:00:00+03:00"}]},
             "workerHolidays":{"2":[{"date":"2024-05-23","reason":"Курсы"}]}})",
      Range(true, 8, 20, false));
  ASSERT_EQ(FList->Count(), 2);
  TScheduleItem* a = FList->Items(0);
  ASSERT_TRUE(a->IsWeekly());
  // Slots keep weekday order from Monday whatever the starting day, so the first two hold 27 and
  // 28 May and the third holds today.
  const char* dates[] = {"27.05.2024", "28.05.2024", "22.05.2024", "23.05.2024",
                         "24.05.2024", "25.05.2024", "26.05.2024"};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(rtl::StringToUtf8(rtl::FormatDateTime(u"dd.mm.yyyy", a->GetWeekDay(i)->Day())), dates[i]) << i;
  // The answer also has a period on Monday 20 May, before the range. Had it been accepted, this
  // slot would start at 08:00 instead of 14:00.
  EXPECT_EQ(a->GetWeekDay(0)->BeginTime(), rtl::EncodeDateTime(2024, 5, 27, 14, 0, 0, 0));
  EXPECT_EQ(a->GetWeekDay(2)->EndTime(), rtl::EncodeDateTime(2024, 5, 22, 14, 0, 0, 0));
  // A day without a period keeps zero times although its date is filled in.
  EXPECT_EQ(a->GetWeekDay(1)->BeginTime(), 0);
  // A doctor with only an absence still gets the dates of every day.
  TScheduleItem* b = FList->Items(1);
  EXPECT_EQ(b->GetWeekDay(3)->Info(), u"Курсы");
  EXPECT_EQ(b->GetWeekDay(3)->BeginTime(), 0);
  EXPECT_EQ(b->GetWeekDay(6)->Day(), rtl::EncodeDate(2024, 5, 26));
}

}  // namespace
