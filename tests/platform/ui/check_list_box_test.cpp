// The check list box: the program's check marks fire nothing; a click on the box or
// Space toggles and fires OnClickCheck; grayed and disabled items; the marks stay on
// their lines; the lines carry their ids in order.

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/lists.h"
#include "tests/platform/ui/lists_fixture.h"

namespace {

using namespace ui;

class CheckListBoxTest : public TListsTest {
 protected:
  TCheckListBox* MakeChecks() {
    auto* list = Make<TCheckListBox>(10, 10, 200, 100);
    list->Items()->AddObject(u"Терапия", Id(11));
    list->Items()->AddObject(u"Хирургия", Id(12));
    list->Items()->AddObject(u"Педиатрия", Id(13));
    list->SetOnClickCheck(Record("check"));
    list->SetOnClick(Record("click"));
    return list;
  }
  // A point on the box of a row, or on its text.
  void ClickBox(TCheckListBox* List, int Index) { H.Click(List->Handle(), TPoint{8, Index * Row + 6}); }
  void ClickText(TCheckListBox* List, int Index) { H.Click(List->Handle(), TPoint{60, Index * Row + 6}); }
  static std::vector<TCheckBoxState> States(TCheckListBox* List) {
    std::vector<TCheckBoxState> result;
    for (int I = 0; I < List->Count(); ++I) result.push_back(List->State(I));
    return result;
  }
};

TEST_F(CheckListBoxTest, SettingCheckedOrStateFiresNothing) {
  TCheckListBox* list = MakeChecks();
  list->SetChecked(1, true);
  list->SetState(2, cbGrayed);
  list->SetChecked(0, false);
  H.Pump();
  EXPECT_EQ(States(list), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed}));
  EXPECT_TRUE(list->Checked(1));
  EXPECT_FALSE(list->Checked(2));
  EXPECT_TRUE(Events.empty());
  EXPECT_THROW(list->SetChecked(3, true), rtl::EListError);
  EXPECT_THROW(list->Checked(-1), rtl::EListError);
}

TEST_F(CheckListBoxTest, AClickOnTheBoxTogglesAndFiresOnClickCheckAClickOnTheTextOnlySelects) {
  TCheckListBox* list = MakeChecks();
  ClickText(list, 1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_FALSE(list->Checked(1));
  EXPECT_EQ(Events, std::vector<std::string>{"click"});

  Events.clear();
  ClickBox(list, 2);
  EXPECT_TRUE(list->Checked(2));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(Events, (std::vector<std::string>{"click", "check"}));

  Events.clear();
  ClickBox(list, 2);
  EXPECT_FALSE(list->Checked(2));
  EXPECT_EQ(Events, std::vector<std::string>{"check"});

  // Space toggles the selected line.
  Events.clear();
  H.Press(win::VK_SPACE);
  EXPECT_TRUE(list->Checked(2));
  EXPECT_EQ(Events, std::vector<std::string>{"check"});
}

TEST_F(CheckListBoxTest, TheUsersTogglingPassesThroughGrayedOnlyWhenAllowedAndSkipsDisabledItems) {
  TCheckListBox* list = MakeChecks();
  list->SetAllowGrayed(true);
  std::vector<TCheckBoxState> seen;
  for (int I = 0; I < 3; ++I) {
    ClickBox(list, 0);
    seen.push_back(list->State(0));
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));

  Events.clear();
  list->SetItemEnabled(1, false);
  ClickBox(list, 1);
  H.Press(win::VK_SPACE);
  EXPECT_FALSE(list->Checked(1));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(Events, std::vector<std::string>{"click"});
  // The program still sets it.
  list->SetChecked(1, true);
  EXPECT_TRUE(list->Checked(1));
}

TEST_F(CheckListBoxTest, MarksStayOnTheirLinesAndTheCheckedIdsReadInListOrder) {
  TCheckListBox* list = MakeChecks();
  list->SetChecked(0, true);
  list->SetChecked(2, true);
  list->Items()->InsertObject(1, u"Неврология", Id(14));
  list->Items()->Delete(0);
  list->Items()->AddObject(u"Кардиология", Id(15));
  list->SetChecked(3, true);
  std::string ids;
  for (int I = 0; I < list->Count(); ++I)
    if (list->Checked(I)) ids += (ids.empty() ? "" : ",") + std::to_string(IdOf(list->Items()->Objects(I)));
  EXPECT_EQ(ids, "13,15");

  // Emptying the list leaves nothing checked for the next lines.
  list->Clear();
  list->Items()->AddObject(u"Терапия", Id(11));
  EXPECT_FALSE(list->Checked(0));
  EXPECT_EQ(list->ItemIndex(), -1);
}

}  // namespace
