// The edit's life: what it makes in which order, and what it forgets when others go.

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "platform/gfx/image_list.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"

namespace {

using namespace vd;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

std::vector<std::string> LifetimeMade;

class TFactoryEdit : public TCustomDBEditVd {
 public:
  using TCustomDBEditVd::TCustomDBEditVd;

 protected:
  TFieldDataLinkVd* CreateDataLink() override {
    LifetimeMade.push_back("data link");
    return TCustomDBEditVd::CreateDataLink();
  }
  TEditButtonVd* CreateEditButton() override {
    LifetimeMade.push_back("button");
    return TCustomDBEditVd::CreateEditButton();
  }
  TEditButtonsVd* CreateEditButtons() override {
    LifetimeMade.push_back("buttons");
    return TCustomDBEditVd::CreateEditButtons();
  }
  TEditImageVd* CreateEditImage() override {
    LifetimeMade.push_back(DataLink() != nullptr && EditButton() != nullptr ? "image after" : "image too early");
    return TCustomDBEditVd::CreateEditImage();
  }
};

TEST_F(DBEditTest, TheEditMakesItsPartsInOrder) {
  LifetimeMade.clear();
  auto* edit = Make<TFactoryEdit>(10, 10, 100, 21);
  EXPECT_EQ(LifetimeMade, (std::vector<std::string>{"data link", "button", "buttons", "image after"}));
  EXPECT_NE(edit->ButtonsBox(), nullptr);
  EXPECT_EQ(edit->ButtonsBox()->Parent(), edit);
  EXPECT_EQ(edit->ControlLabel()->FocusControl(), edit);
}

TEST_F(DBEditTest, FreedPartnersAreForgotten) {
  TProbeEdit* edit = MakeBound(u"Name");
  auto* images = rtl::Create<gfx::TImageList>(Owner);
  auto* buttonImages = rtl::Create<gfx::TImageList>(Owner);
  edit->SetImages(images);
  edit->EditButton()->Images()->SetNormalImages(buttonImages);
  edit->EditButtons()->Add()->Images()->SetHotImages(buttonImages);

  rtl::Free(images);
  EXPECT_EQ(edit->Images(), nullptr);
  rtl::Free(buttonImages);
  EXPECT_EQ(edit->EditButton()->Images()->NormalImages(), nullptr);
  EXPECT_EQ(edit->EditButtons()->EditButton(0)->Images()->HotImages(), nullptr);

  Source.reset();
  EXPECT_EQ(edit->DataSource(), nullptr);
  // Still named a field, it is not on its own: it shows a text and stores nothing.
  EXPECT_FALSE(edit->DataLink()->DataIndepended());
  edit->SetText(u"on its own");
  EXPECT_EQ(edit->Text(), u"on its own");
}

// An edit whose making fails once its buttons box is in place: it finds no place for the
// caption label being made.
class TRefusedLabelEdit : public TCustomDBEditVd {
 public:
  using TCustomDBEditVd::TCustomDBEditVd;
  void AdjustLabelBounds() override {
    if (ControlLabel() == nullptr) throw rtl::Exception(u"no place for the label");
    TCustomDBEditVd::AdjustLabelBounds();
  }
};

TEST_F(DBEditTest, AnEditWhoseMakingFailsIsFreedWithoutLayingItselfOutAgain) {
  // The half-made edit is freed before anyone marks it as going: freeing its buttons box
  // must not size the edit by the image it has already freed.
  try {
    rtl::Create<TRefusedLabelEdit>(Owner);
    ADD_FAILURE() << "the edit was made";
  } catch (const rtl::Exception& E) {
    EXPECT_EQ(E.Message(), u"no place for the label");
  }
  // The owner holds nothing of it.
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TRefusedLabelEdit*>(Owner->Components(i)), nullptr);
}

}  // namespace
