/*
 * Checks how a set of button images turns a button state into an image list and an index, when a
 * setter reports a change, and which settings count as default for filing. The lists are made by
 * the fixture and owned by its component, so they outlive the settings objects in the test bodies.
 * Notifications are seen through a subclass that logs its two change hooks, which lets a test
 * compare their order as well as their number.
 */
#include "components/tools/buttons/button_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/published.h"

namespace {

using namespace vd;

// Tells what changed, in order.
class TCountingImages : public TButtonImagesVd {
 public:
  std::vector<std::string> Calls;

 protected:
  // An index change carries no detail, so the log tells how many there were but not which index
  // moved.
  void Changed() override { Calls.push_back("index"); }
  // A list change is logged under the list's own name, so lists used with this class need distinct
  // names; a null list is logged as "none".
  void RefComponentChanged(rtl::TComponent* RefComponent) override {
    Calls.push_back(RefComponent != nullptr ? rtl::StringToUtf8(RefComponent->Name()) : "none");
  }
};

class ButtonImages : public ::testing::Test {
 protected:
  // FOwner frees the list, so the caller must not. The fixture is destroyed after the test body's
  // locals, so no settings object is left holding a freed list.
  gfx::TImageList* List(const char16_t* Name) {
    auto* list = rtl::Create<gfx::TImageList>(FOwner.get());
    list->SetName(Name);
    return list;
  }
  rtl::Owned<rtl::TComponent> FOwner{rtl::Create<rtl::TComponent>(nullptr)};
};

TEST_F(ButtonImages, EachStateHasItsListOrTheNormalOneAndItsIndex) {
  TButtonImagesVd images;
  gfx::TImageList* normal = List(u"Normal");
  gfx::TImageList* pressed = List(u"Pressed");
  images.SetNormalImages(normal);
  // Only the normal list: every state shows image 0 of it, the control-hot state nothing.
  for (TEditButtonStateVd state : {ebstNormalVd, ebstHotVd, ebstPressedVd, ebstDisabledVd}) {
    EXPECT_EQ(images.GetStateImages(state), normal) << state;
    EXPECT_EQ(images.GetStateIndex(state), 0) << state;
  }
  EXPECT_EQ(images.GetStateImages(ebstControlHotVd), normal);
  // The list still falls back to the normal one here; it is the index of -1 that makes this state
  // show nothing.
  EXPECT_EQ(images.GetStateIndex(ebstControlHotVd), -1);

  images.SetPressedImages(pressed);
  images.SetHotIndex(3);
  images.SetPressedIndex(4);
  images.SetDisabledIndex(5);
  // Hot and disabled have an index of their own but no list, so they take image 3 and image 5 of
  // the normal list, while pressed takes image 4 of its own.
  struct {
    TEditButtonStateVd State;
    gfx::TCustomImageList* Images;
    int Index;
  } const cases[] = {{ebstNormalVd, normal, 0},    {ebstHotVd, normal, 3},        {ebstPressedVd, pressed, 4},
                     {ebstDisabledVd, normal, 5}, {ebstControlHotVd, normal, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(images.GetStateImages(c.State), c.Images) << c.State;
    EXPECT_EQ(images.GetStateIndex(c.State), c.Index) << c.State;
  }
  // With no list at all there is nothing to draw from.
  TButtonImagesVd empty;
  EXPECT_EQ(empty.GetStateImages(ebstHotVd), nullptr);
}

TEST_F(ButtonImages, OnlyRealChangesNotifyAndAssignGoesListsFirst) {
  TCountingImages images;
  // Index 0 and a null list are the starting values, so setting them again must stay silent.
  images.SetNormalIndex(0);
  images.SetNormalImages(nullptr);
  EXPECT_TRUE(images.Calls.empty());
  gfx::TImageList* normal = List(u"Normal");
  images.SetNormalImages(normal);
  images.SetNormalImages(normal);
  images.SetHotIndex(2);
  images.SetHotIndex(2);
  EXPECT_EQ(images.Calls, (std::vector<std::string>{"Normal", "index"}));

  TButtonImagesVd source;
  source.SetNormalImages(List(u"N2"));
  source.SetHotImages(List(u"H2"));
  source.SetPressedImages(List(u"P2"));
  source.SetDisabledImages(List(u"D2"));
  source.SetNormalIndex(1);
  source.SetPressedIndex(3);
  source.SetDisabledIndex(4);
  // The hot index is 2 on both sides, so it sends nothing.
  source.SetHotIndex(2);
  // Drops the two entries logged above, so that what follows is the work of Assign alone.
  images.Calls.clear();
  images.Assign(&source);
  // Four lists come first, then three indexes: normal goes from 0 to 1, pressed from 0 to 3 and
  // disabled from 0 to 4.
  EXPECT_EQ(images.Calls, (std::vector<std::string>{"N2", "H2", "P2", "D2", "index", "index", "index"}));
  EXPECT_EQ(images.DisabledIndex(), 4);
}

TEST_F(ButtonImages, TheEightSettingsArePublishedAndOnlyChangedIndexesAreFiled) {
  const rtl::Owned<TButtonImagesVd> images = rtl::MakeOwned<TButtonImagesVd>();
  std::vector<std::string> names;
  for (const rtl::TPropInfo* prop : rtl::GetPropList(images.get())) {
    names.push_back(rtl::StringToUtf8(prop->Name));
    // The list properties are of class kind and are left out of the default check; the four
    // indexes must all be at their default on a new object.
    if (prop->Kind != rtl::tkClass) {
      EXPECT_TRUE(prop->IsDefaultValue(images.get())) << names.back();
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"NormalImages", "HotImages", "PressedImages", "DisabledImages",
                                             "NormalIndex", "HotIndex", "PressedIndex", "DisabledIndex"}));
  images->SetPressedIndex(3);
  EXPECT_FALSE(rtl::GetPropInfo(images.get(), u"PressedIndex")->IsDefaultValue(images.get()));
}

}  // namespace
