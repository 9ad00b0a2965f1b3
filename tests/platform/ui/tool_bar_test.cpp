// The tool bar: its row of buttons, separators and other controls; check buttons and
// their groups under the user's clicks; the pressed look while the mouse holds a button;
// captions, auto size and the image list going away; a button bound to an action.

#include <string>
#include <vector>

#include "platform/gfx/image_list.h"
#include "platform/ui/actions.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/lists.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;

// Fills a tool bar on the shown form and drives it with injected mouse input, checking positions,
// down states, the pressed look and which clicks arrive. AddButton makes each button report its
// name to Events, so a test can compare the whole click history at its end. Controls take their
// place in the row in the order they are parented to the bar, which makes the order of the
// AddButton calls part of each test.
class ToolBarTest : public TStdTest {
 protected:
  ToolBarTest() {
    Bar = rtl::Create<TToolBar>(Owner);
    Bar->SetParent(Form);
  }

  TToolButton* AddButton(const char* Name, TToolButtonStyle Style = tbsButton, bool Grouped = false) {
    auto* Button = rtl::Create<TToolButton>(Owner);
    Button->SetStyle(Style);
    Button->SetGrouped(Grouped);
    // Style and grouping are set before the button joins the bar, so the bar first lays it out in
    // its final kind.
    Button->SetParent(Bar);
    if (!Button->IsSeparator()) Button->SetOnClick(Record(Name));
    return Button;
  }

  // The point (5, 5) also falls inside a separator, which is only 8 wide.
  void ClickOn(TControl* Control) { H.Click(At(Control, 5, 5)); }

  static std::vector<bool> DownStates(const std::vector<TToolButton*>& Buttons) {
    std::vector<bool> Result;
    for (TToolButton* B : Buttons) Result.push_back(B->Down());
    return Result;
  }

  TToolBar* Bar = nullptr;
};

TEST_F(ToolBarTest, TheBarSitsOnTopAndLaysOutItsControlsInARowInTheOrderTheyJoined) {
  Bar->SetIndent(4);
  TToolButton* Open = AddButton("open");
  TToolButton* Save = AddButton("save");
  TToolButton* Separator = AddButton("", tbsSeparator);
  auto* Combo = rtl::Create<TComboBox>(Owner);
  Combo->SetWidth(55);
  Combo->SetParent(Bar);
  // Hidden joins before Font: it takes no room in the row yet, but it does hold an index.
  auto* Hidden = rtl::Create<TToolButton>(Owner);
  Hidden->SetVisible(false);
  Hidden->SetParent(Bar);
  TToolButton* Font = AddButton("font");

  EXPECT_EQ(Bar->Align(), alTop);
  EXPECT_EQ(Bar->BoundsRect(), gfx::Bounds(0, 0, Form->ClientWidth(), 29));
  struct TCase {
    TControl* Control;
    int Left;
    int Width;
    int Height;
  };
  // Each left edge is the previous one plus that control's width, starting at the indent: 4 + 23 =
  // 27, + 23 = 50, + 8 = 58, + 55 = 113. Hidden adds nothing between Combo and Font.
  const TCase Cases[] = {{Open, 4, 23, 22},
                         {Save, 27, 23, 22},
                         {Separator, 50, 8, 22},
                         {Combo, 58, 55, Combo->Height()},
                         {Font, 113, 23, 22}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Left);
    EXPECT_EQ(C.Control->Left(), C.Left);
    EXPECT_EQ(C.Control->Top(), 0);
    EXPECT_EQ(C.Control->Width(), C.Width);
    EXPECT_EQ(C.Control->Height(), C.Height);
  }
  // The button count includes the separator and the hidden button but not the combo box, which
  // makes the sixth control. Font is the last of the six, hence index 5.
  EXPECT_EQ(Bar->ButtonCount(), 5);
  EXPECT_EQ(Bar->BarControlCount(), 6);
  EXPECT_EQ(Font->Index(), 5);

  // The new width applies to the buttons but not to the separator, which keeps its 8, nor to the
  // combo box with its 55. Save therefore starts at 4 + 30 = 34 and Hidden, now shown, at 127.
  Bar->SetButtonWidth(30);
  Hidden->SetVisible(true);
  Bar->Realign();
  EXPECT_EQ(Save->Left(), 34);
  EXPECT_EQ(Hidden->Left(), 4 + 30 + 30 + 8 + 55);
  EXPECT_EQ(Font->Left(), Hidden->Left() + 30);
  rtl::Free(Save);
  EXPECT_EQ(Separator->Left(), 34) << "the row closes up";
  EXPECT_EQ(Bar->ButtonCount(), 4);
}

TEST_F(ToolBarTest, CheckButtonsToggleAndAGroupKeepsOneDown) {
  TToolButton* Bold = AddButton("bold", tbsCheck);
  AddButton("", tbsSeparator);
  TToolButton* Left = AddButton("left", tbsCheck, true);
  TToolButton* Center = AddButton("center", tbsCheck, true);
  TToolButton* Right = AddButton("right", tbsCheck, true);
  AddButton("", tbsDivider);
  TToolButton* Other = AddButton("other", tbsCheck, true);
  // The list spans two groups: the divider cuts Other off from the first three, so one button on
  // each side can be down together.
  const std::vector<TToolButton*> Group{Left, Center, Right, Other};

  ClickOn(Bold);
  EXPECT_TRUE(Bold->Down());
  ClickOn(Bold);
  EXPECT_FALSE(Bold->Down());

  ClickOn(Left);
  ClickOn(Other);
  EXPECT_EQ(DownStates(Group), (std::vector<bool>{true, false, false, true})) << "the divider ends the group";
  ClickOn(Right);
  EXPECT_EQ(DownStates(Group), (std::vector<bool>{false, false, true, true}));
  // A click on the button that is already down changes no state but still fires, so "right" is
  // recorded here too.
  ClickOn(Right);
  EXPECT_TRUE(Right->Down()) << "the down button of a group stays down";
  // With all-up allowed, the same click now releases the button and leaves its group with none
  // down.
  Right->SetAllowAllUp(true);
  ClickOn(Right);
  EXPECT_FALSE(Right->Down());
  // Setting Down from code raises no click: "center" is missing from the events below.
  Center->SetDown(true);
  EXPECT_EQ(DownStates(Group), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(Events, (std::vector<std::string>{"bold", "bold", "left", "other", "right", "right", "right"}));
}

TEST_F(ToolBarTest, AButtonShowsPressedWhileHeldOverItAndClicksOnlyOnReleaseOverIt) {
  TToolButton* Button = AddButton("click");
  TToolButton* Separator = AddButton("", tbsSeparator);
  H.MouseDown(At(Button, 5, 5));
  EXPECT_TRUE(Button->Pressed());
  // X = 60 is well past the button's width of 23, yet the button keeps following the mouse until
  // the release.
  H.MoveTo(At(Button, 60, 5));
  EXPECT_FALSE(Button->Pressed());
  H.MoveTo(At(Button, 6, 6));
  EXPECT_TRUE(Button->Pressed());
  H.MouseUp(At(Button, 6, 6));
  EXPECT_FALSE(Button->Pressed());
  H.MouseDown(At(Button, 5, 5));
  // Y = 40 is below the 22 pixel high button, so this press ends without a click. The separator
  // and the disabled button add none either, which leaves the single event of the first press.
  H.MouseUp(At(Button, 5, 40));
  ClickOn(Separator);
  Button->SetEnabled(false);
  ClickOn(Button);
  EXPECT_EQ(Events, std::vector<std::string>{"click"});
}

TEST_F(ToolBarTest, CaptionsWidenEveryButtonAndAutoSizeFitsTheRow) {
  TToolButton* Short = AddButton("short");
  TToolButton* Long = AddButton("long");
  Short->SetCaption(u"Go");
  Long->SetCaption(u"A much longer caption");
  // The height drops from the default 29 to the 22 of the buttons.
  Bar->SetAutoSize(true);
  EXPECT_EQ(Bar->Height(), 22) << "as tall as the row";
  Bar->SetShowCaptions(true);
  // One size serves all buttons, so the short caption's button becomes as wide as the long one's.
  const gfx::TSize Size = Bar->ButtonSize();
  EXPECT_GT(Size.cx, 23);
  EXPECT_EQ(Short->Width(), Size.cx);
  EXPECT_EQ(Long->Width(), Size.cx);
  EXPECT_EQ(Long->Left(), Size.cx);
  EXPECT_EQ(Bar->Height(), Size.cy);

  auto* Images = rtl::Create<gfx::TImageList>(Owner, 16, 16);
  // The list has had no pictures added; its 16 by 16 size alone makes the buttons taller.
  Bar->SetImages(Images);
  Long->SetImageIndex(0);
  EXPECT_GT(Bar->ButtonSize().cy, Size.cy) << "room for the image above the caption";
  // The bar must drop its pointer when the list is freed. The repaint below then draws a button
  // that still has image index 0 but no list to take it from.
  rtl::Free(Images);
  EXPECT_EQ(Bar->Images(), nullptr);
  Bar->Repaint();
}

TEST_F(ToolBarTest, AButtonBoundToAnActionShowsItAndRunsIt) {
  auto* List = rtl::Create<TActionList>(Owner);
  auto* Action = rtl::Create<TAction>(Owner);
  Action->SetActionList(List);
  Action->SetCaption(u"Bold");
  Action->SetHint(u"Bold text");
  Action->SetImageIndex(8);
  Action->SetAutoCheck(true);
  int Executed = 0;
  Action->SetOnExecute([&](TObject*) { ++Executed; });
  auto* Button = rtl::Create<TToolButton>(Owner);
  Button->SetStyle(tbsCheck);
  Button->SetParent(Bar);
  // The button was given no caption, hint or image of its own, so the values checked next can only
  // come from the action.
  Button->SetAction(Action);
  EXPECT_EQ(Button->Caption(), u"Bold");
  EXPECT_EQ(Button->Hint(), u"Bold text");
  EXPECT_EQ(Button->ImageIndex(), 8);
  // The button has no OnClick here. The click runs the action, whose AutoCheck flips Checked, and
  // the button's Down follows it.
  ClickOn(Button);
  EXPECT_EQ(Executed, 1);
  EXPECT_TRUE(Action->Checked());
  EXPECT_TRUE(Button->Down());
  ClickOn(Button);
  EXPECT_FALSE(Action->Checked());
  EXPECT_FALSE(Button->Down());
}

}  // namespace
