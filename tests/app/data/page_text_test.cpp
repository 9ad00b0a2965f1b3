/*
 * Checks the text handed to the page's script: first the escaping of one string, then the records
 * that TScheduleItem builds with ToSting in day and week form. The record tests share a fixture
 * that holds the clock at 10:00 on Monday 20 May 2024, because the week form compares its times
 * with today. The last test covers the seven day objects that the week form needs before any of
 * them can be read.
 */
#include "app/data/page_text.h"

#include <gtest/gtest.h>

#include "app/data/schedule_records.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

namespace {

using app::TScheduleDay;
using app::TScheduleItem;

TEST(PageText, ServiceTextsAreEscapedAsJavaScriptStringContent) {
  struct Case {
    const char16_t* text;
    const char16_t* escaped;
  };
  // A slash is escaped just where it follows "<", as "</script>" inside a script element would end
  // that element in the HTML parser; the slashes in "1/2" and "3 / 4" stay. U+2028 and U+2029 are
  // escaped because older JavaScript takes them as line ends inside a string. A tab passes through
  // unchanged.
  const Case cases[] = {
      {u"Иванова М.П.", u"Иванова М.П."},
      {u"", u""},
      {u"Кабинет \"А\"", u"Кабинет \\\"А\\\""},
      {u"C:\\путь", u"C:\\\\путь"},
      {u"две\r\nстроки", u"две\\r\\nстроки"},
      {u"a\u2028b\u2029c", u"a\\u2028b\\u2029c"},
      {u"</script><script>alert(1)</script>", u"<\\/script><script>alert(1)<\\/script>"},
      {u"1/2 ставки < 3 / 4", u"1/2 ставки < 3 / 4"},
      {u"\tтаб", u"\tтаб"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::EscapeJavaScriptText(c.text), c.escaped);
}

class PageTextRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    FClock.SetUtcOffsetMinutes(180);
    FClock.SetNow(rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0));
    FItem->SetWorkName(u"Морозова Т.Ю.");
    FItem->SetSpecialityName(u"Врач УЗИ");
    FItem->SetRoom(u"УЗИ-2");
    FItem->SetLname(u"Морозова Татьяна Юрьевна");
  }

  rtl::VirtualClock FClock;
  // Declared after FClock, which it is built from, so it is destroyed before that clock.
  rtl::ScopedClock FScoped{FClock};
  rtl::Owned<TScheduleItem> FItem{rtl::Create<TScheduleItem>()};
};

TEST_F(PageTextRecords, DayRecordWritesTimesNameWithTwoBlanksAndInfo) {
  FItem->SetBeginTime(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 0, 0));
  FItem->SetEndTime(rtl::EncodeDateTime(2024, 5, 20, 20, 0, 0, 0));
  // Fname and Mname are unset, but the blanks before them are still written, hence the two at the
  // end of fio.
  EXPECT_EQ(FItem->ToSting(),
            u"{workname:\"Морозова Т.Ю.\",spec:\"Врач УЗИ\",aud:\"УЗИ-2\",worktime:\"08:00-20:00\","
            u"fio:\"Морозова Татьяна Юрьевна  \",info:\"\"}");
  // Zero times still come out as 00:00-00:00 in the day form, whereas the week form leaves
  // worktime empty.
  FItem->SetBeginTime(0);
  FItem->SetEndTime(0);
  FItem->SetInfo(u"Отпуск");
  FItem->SetMname(u"\"</x>");
  EXPECT_EQ(FItem->ToSting(),
            u"{workname:\"Морозова Т.Ю.\",spec:\"Врач УЗИ\",aud:\"УЗИ-2\",worktime:\"00:00-00:00\","
            u"fio:\"Морозова Татьяна Юрьевна  \\\"<\\/x>\",info:\"Отпуск\"}");
}

TEST_F(PageTextRecords, WeekRecordListsSevenDaysAndHidesTimesBeforeToday) {
  FItem->SetIsWeekly(true);
  // Index 0 is Monday 20 May and index 6 is Sunday 26 May.
  for (int i = 0; i < 7; ++i) FItem->GetWeekDay(i)->SetDay(rtl::EncodeDate(2024, 5, 20 + i));
  FItem->GetWeekDay(0)->SetBeginTime(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 0, 0));
  FItem->GetWeekDay(0)->SetEndTime(rtl::EncodeDateTime(2024, 5, 20, 14, 0, 0, 0));
  FItem->GetWeekDay(3)->SetInfo(u"Курсы");
  // A time before today (as a stale record would hold) is not shown.
  FItem->GetWeekDay(4)->SetBeginTime(rtl::EncodeDateTime(2024, 5, 19, 8, 0, 0, 0));
  FItem->GetWeekDay(4)->SetEndTime(rtl::EncodeDateTime(2024, 5, 19, 9, 0, 0, 0));
  // In this form worktime and info move from the record into each entry of week.
  EXPECT_EQ(FItem->ToSting(),
            u"{workname:\"Морозова Т.Ю.\",spec:\"Врач УЗИ\",aud:\"УЗИ-2\",fio:\"Морозова Татьяна Юрьевна  \",week: ["
            u"{day:\"20.05.2024\",worktime:\"08:00-14:00\",info:\"\"},"
            u"{day:\"21.05.2024\",worktime:\"\",info:\"\"},"
            u"{day:\"22.05.2024\",worktime:\"\",info:\"\"},"
            u"{day:\"23.05.2024\",worktime:\"\",info:\"Курсы\"},"
            u"{day:\"24.05.2024\",worktime:\"\",info:\"\"},"
            u"{day:\"25.05.2024\",worktime:\"\",info:\"\"},"
            u"{day:\"26.05.2024\",worktime:\"\",info:\"\"}]}");
}

TEST_F(PageTextRecords, IsWeeklyMakesOrDropsTheSevenDays) {
  EXPECT_FALSE(FItem->IsWeekly());
  // With no days made, even index 0 is out of range.
  EXPECT_THROW(FItem->GetWeekDay(0), rtl::EListError);
  FItem->SetIsWeekly(true);
  ASSERT_TRUE(FItem->IsWeekly());
  TScheduleDay* monday = FItem->GetWeekDay(0);
  monday->SetInfo(u"kept");
  FItem->SetIsWeekly(true);
  // A repeated SetIsWeekly(true) must keep the existing days, or pointers to them and the data
  // they hold would be lost.
  EXPECT_EQ(FItem->GetWeekDay(0), monday);
  EXPECT_EQ(FItem->GetWeekDay(6)->Day(), 0);
  EXPECT_THROW(FItem->GetWeekDay(7), rtl::EListError);
  EXPECT_THROW(FItem->GetWeekDay(-1), rtl::EListError);
  FItem->SetIsWeekly(false);
  EXPECT_FALSE(FItem->IsWeekly());
}

}  // namespace
