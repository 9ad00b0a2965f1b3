/*
 * Pins the text the slide list window shows, compared line by line as UTF-8. Timetable records
 * flow from the data module through the window's Show into its memo; one test bypasses Show and
 * adds a single line directly. Settings are put in before CreateModule, which writes the file, and
 * the module and viewer are made before the window. The viewer stays hidden throughout, so no
 * slide is put on a monitor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/ui/edit.h"
#include "tests/app/viewer/viewer_fixture.h"

namespace viewer_testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Lines(app::TfrmSlids* Slids) {
  std::vector<std::string> lines;
  rtl::TStrings* memo = Slids->Conent()->Lines();
  for (rtl::Integer i = 0; i < memo->Count(); ++i) lines.push_back(rtl::StringToUtf8(memo->Strings(i)));
  return lines;
}

const char* const kRule = "---------------------------";
const char* const kColumns = "№\tСпециалист\tКабинет\tЧасы работы\tФИО\tДоп. информация";

TEST_F(ViewerTest, SlideListWindowIsAReadOnlyUnwrappedTextBoxOnTop) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  CreateViewer();
  app::TfrmSlids* s = CreateSlids();
  EXPECT_EQ(s->Caption(), u"Список врачей по слайдам");
  EXPECT_EQ(s->FormStyle(), ui::fsStayOnTop);
  EXPECT_EQ(s->ClientWidth(), 742);
  EXPECT_EQ(s->ClientHeight(), 546);
  ui::TMemo* memo = s->Conent();
  EXPECT_EQ(memo->Name(), u"Conent");
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_FALSE(memo->WordWrap());
  EXPECT_EQ(memo->ScrollBars(), ui::ssBoth);
  EXPECT_EQ(memo->Align(), ui::alClient);
}

TEST_F(ViewerTest, SlideListOfTwentyFiveRecordsTenPerSlide) {
  SetKey("Viewer.Monitor.Visible", "0");
  SetKey("Viewer.Slide.People.Count", "10");
  CreateModule();
  FillRecords(25);
  CreateViewer();
  app::TfrmSlids* s = CreateSlids();
  s->Show();
  const std::vector<std::string> lines = Lines(s);

  std::vector<std::string> expected;
  // Twenty-five records at ten per slide give slides of 10, 10 and 5. Positions restart at 1 on
  // every slide: slide 3, position 5 is record (3 - 1) * 10 + 5 = 25.
  for (int slide = 1; slide <= 3; ++slide) {
    if (slide > 1) expected.push_back("");
    expected.insert(expected.end(), {kRule, "Слайд №" + std::to_string(slide), kRule, kColumns});
    for (int position = 1; position <= (slide < 3 ? 10 : 5); ++position) {
      const int record = (slide - 1) * 10 + position;
      const std::string name = (record < 10 ? "D0" : "D") + std::to_string(record);
      // FillRecords sets no speciality, room or times, hence the empty columns and 00:00-00:00.
      // The two spaces after the name separate the first and middle names, which are empty.
      expected.push_back(std::to_string(position) + "\t\t\t00:00-00:00\t" + name + "  \t");
    }
  }
  EXPECT_EQ(lines, expected);
}

TEST_F(ViewerTest, SlideLineHoldsTheRecordsColumns) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  CreateViewer();
  app::TfrmSlids* s = CreateSlids();
  app::TScheduleItem* item = rtl::Create<app::TScheduleItem>();
  rtl::Owned<app::TScheduleItem> owner(item);
  item->SetSpecialityName(u"Терапевт");
  item->SetRoom(u"101");
  item->SetBeginTime(rtl::EncodeDate(2024, 5, 20) + rtl::EncodeTime(8, 5, 0, 0));
  item->SetEndTime(rtl::EncodeDate(2024, 5, 20) + rtl::EncodeTime(14, 30, 0, 0));
  item->SetLname(u"Иванова");
  item->SetFname(u"Мария");
  item->SetMname(u"Петровна");
  item->SetInfo(u"приём по записи");
  // The position is printed as passed in, and the dates in the times are dropped.
  s->AddSlideLine(4, item);
  EXPECT_THAT(Lines(s), ElementsAre("4\tТерапевт\t101\t08:05-14:30\tИванова Мария Петровна\tприём по записи"));
}

TEST_F(ViewerTest, SlideListIsRebuiltOnEveryShowAndEmptyForAnEmptyTimetable) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  CreateViewer();
  app::TfrmSlids* s = CreateSlids();
  s->Show();
  // The sample's seven doctors, three per slide.
  EXPECT_EQ(Lines(s).size(), 3u * 4 + 2 + 7);
  // Hiding first makes the next Show a fresh one, which must replace the 21 old lines.
  s->Hide();
  FModule->Schedule()->Clear();
  s->Show();
  EXPECT_TRUE(Lines(s).empty());
  EXPECT_EQ(s->Conent()->Text(), u"");
}

}  // namespace
}  // namespace viewer_testing
