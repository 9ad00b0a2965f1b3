// A drop-down list (a combo box's, an edit's recent texts) on a white form in a real window: the X server shows its
// frame on every side, so where the list ends can be seen even when its items are as white as the form.

#include <gtest/gtest.h>

#include "components/edit/combo_box/combo_box.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/text/mru_list.h"
#include "platform/gfx/color.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/components/gtk/screen_image.h"

namespace {

using namespace vd;

class DropDownFrameTest : public TFrameTest<TDesktopTest> {
 protected:
  void SetUp() override {
    TFrameTest::SetUp();
    if (HasFatalFailure()) return;
    Form->SetColor(gfx::clWhite);
  }
};

TEST_F(DropDownFrameTest, AComboBoxsListShowsItsFrame) {
  auto* combo = rtl::Create<TDBComboBoxVd>(Owner);
  combo->SetParent(Form);
  combo->SetBounds(20, 20, 200, 24);
  combo->SetColor(gfx::clWhite);
  for (const char16_t* item : {u"one", u"two", u"three"}) combo->Items()->Add(item);
  ASSERT_TRUE(Until([&] { return combo->HandleAllocated() && win::IsWindowVisible(combo->Handle()); }));
  combo->DropDown(nullptr);
  ASSERT_TRUE(combo->ListVisible());
  // Right of the first item's text, clear of the frame.
  EXPECT_TRUE(FramedOnEverySide(combo->PopupListbox()->Handle(), {combo->Width() - 30, 8})) << "the list";
}

TEST_F(DropDownFrameTest, AnEditsListOfRecentTextsShowsItsFrame) {
  auto* edit = rtl::Create<TDBEditVd>(Owner);
  edit->SetParent(Form);
  edit->SetBounds(20, 20, 200, 24);
  edit->SetColor(gfx::clWhite);
  edit->MRUList()->SetActive(true);
  for (const char16_t* item : {u"alpha", u"alpine", u"altitude"}) edit->MRUList()->Add(item);
  ASSERT_TRUE(Until([&] { return edit->HandleAllocated() && win::IsWindowVisible(edit->Handle()); }));
  edit->SetFocus();
  edit->MRUList()->DropDown();
  ASSERT_TRUE(edit->MRUList()->DroppedDown());
  EXPECT_TRUE(FramedOnEverySide(edit->GetMRUListControl()->Handle(), {edit->Width() - 30, 8})) << "the list";
}

}  // namespace
