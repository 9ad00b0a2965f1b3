/*
 * Exercises the interceptor that publishes a form's placement as named properties and later puts
 * stored values back on the form. The tests act as the loading side: they look up a property by
 * name in the run-time type information, write an ordinal into the interceptor, and call Readed
 * when the values are in, which applies them to the form. What reaches the form depends on the
 * stored resolution, on the window state and on which values were stored at all. The last test
 * works on the process-wide registry that pairs target classes with interceptor classes, so it
 * must leave that registry as it found it.
 */
#include "components/base/property_interceptors.h"

#include <gtest/gtest.h>

#include "platform/rtl/published.h"
#include "platform/ui/screen.h"
#include "platform/win/headless/headless.h"
#include "platform/win/position.h"

namespace {

using gfx::TRect;
using vd::TFormStoragePropertyInterceptor;

// Writes stored values by property name, as the storing code does.
void Store(TFormStoragePropertyInterceptor* I, const char16_t* Name, rtl::Int64 Value) {
  // An unknown name ends only this helper: ASSERT_NE returns from Store, and the calling test runs
  // on with the failure recorded.
  const rtl::TPropInfo* prop = rtl::GetPropInfo(I, Name);
  ASSERT_NE(prop, nullptr) << rtl::StringToUtf8(Name);
  prop->SetOrd(I, Value);
}

class FormPlacement : public ::testing::Test {
 protected:
  // Four different numbers, so that a mixed-up side or size shows in a comparison.
  FormPlacement() { Form->SetBounds(40, 30, 300, 200); }
  rtl::Owned<TFormStoragePropertyInterceptor> Interceptor() {
    return rtl::Owned<TFormStoragePropertyInterceptor>(rtl::Create<TFormStoragePropertyInterceptor>(Form.get()));
  }

  // Must stay ahead of Form: members are built in order and destroyed in reverse, so the headless
  // window system is there before the form is created and until after it is freed.
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
};

TEST_F(FormPlacement, PublishesThePlacementInOrderAndReadsItLive) {
  auto interceptor = Interceptor();
  std::vector<rtl::String> names;
  for (const rtl::TPropInfo* prop : rtl::GetPropList(interceptor.get())) names.push_back(prop->Name);
  // The published order is alphabetical by name. A property added to the class has to be added
  // here too, since the whole list is compared.
  EXPECT_EQ(names, (std::vector<rtl::String>{u"ActiveControl", u"Height", u"Left", u"PixelsPerInch", u"Top", u"Width",
                                             u"WindowState"}));
  EXPECT_EQ(interceptor->PixelsPerInch(), 96);
  Form->SetBounds(50, 60, 310, 210);
  // TRect serves here as a holder for four numbers; its last two fields carry width and height,
  // not right and bottom. The same use recurs in the tests below.
  EXPECT_EQ(TRect(interceptor->Left(), interceptor->Top(), interceptor->Width(), interceptor->Height()),
            TRect(50, 60, 310, 210));
  // Without a target the getters give zeros instead of reaching through the null pointer.
  rtl::Owned<TFormStoragePropertyInterceptor> orphan(rtl::Create<TFormStoragePropertyInterceptor>(nullptr));
  EXPECT_EQ(orphan->Left() + orphan->Top() + orphan->Width() + orphan->Height(), 0);
  EXPECT_EQ(orphan->GetNotmalFormPlacement(), TRect(0, 0, 0, 0));
}

TEST_F(FormPlacement, TheClassReferenceMakesAnInterceptorThatTakesTheFormsPlacement) {
  Form->SetBounds(70, 80, 320, 220);
  rtl::Owned<vd::TStoragePropertyInterceptor> made =
      vd::TStoragePropertyInterceptor::CreateInstance(TFormStoragePropertyInterceptor::StaticClass(), Form.get());
  // CreateInstance hands back the base type, so the cast is what proves that the class reference
  // decided which class was made.
  auto* placement = dynamic_cast<TFormStoragePropertyInterceptor*>(made.get());
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->Target(), Form.get());
  // Made as every interceptor is made: what it takes at its making is there, not only what
  // it reads live.
  EXPECT_EQ(placement->PixelsPerInch(), ui::Screen()->PixelsPerInch());
  // Nothing was stored before this call, so the placement taken from the form comes back to it
  // unchanged.
  placement->Readed();
  EXPECT_EQ(TRect(Form->Left(), Form->Top(), Form->Width(), Form->Height()), TRect(70, 80, 320, 220));
}

TEST_F(FormPlacement, RestoredBoundsAreRescaledToTheScreen) {
  struct Case {
    int StoredPixelsPerInch;
    TRect Expected;  // left, top, width, height
  };
  // 64 to 96 is the 3:2 of a 96-dpi placement restored at 144; 0 means "as stored".
  for (const Case& c : {Case{64, TRect(150, 30, 750, 45)}, Case{96, TRect(100, 20, 500, 30)},
                        Case{0, TRect(100, 20, 500, 30)}}) {
    // A new interceptor for each case, so no stored value is carried over; the form itself is
    // shared, and each case overwrites all four of its numbers.
    auto interceptor = Interceptor();
    Store(interceptor.get(), u"PixelsPerInch", c.StoredPixelsPerInch);
    Store(interceptor.get(), u"Left", 100);
    Store(interceptor.get(), u"Top", 20);
    Store(interceptor.get(), u"Width", 500);
    Store(interceptor.get(), u"Height", 30);
    // The screen has 96 pixels per inch, so values stored at 64 grow by 96/64: 100 becomes 150, 20
    // becomes 30, 500 becomes 750 and 30 becomes 45. A stored 0 can't be a divisor and leaves the
    // numbers as they are.
    interceptor->Readed();
    EXPECT_EQ(TRect(Form->Left(), Form->Top(), Form->Width(), Form->Height()), c.Expected) << c.StoredPixelsPerInch;
  }
}

TEST_F(FormPlacement, AMaximisedFormKeepsItsStateAndGetsTheNormalRectangle) {
  Form->Show();
  Form->SetWindowState(ui::wsMaximized);
  auto interceptor = Interceptor();
  EXPECT_EQ(interceptor->WindowState(), ui::wsMaximized);
  // Equal to the screen's resolution, so the four numbers below arrive unscaled.
  Store(interceptor.get(), u"PixelsPerInch", 96);
  Store(interceptor.get(), u"Left", 70);
  Store(interceptor.get(), u"Top", 80);
  Store(interceptor.get(), u"Width", 400);
  Store(interceptor.get(), u"Height", 250);
  interceptor->Readed();
  EXPECT_EQ(Form->WindowState(), ui::wsMaximized);
  // Asks the window as well as the form's property, because the two could disagree if the restore
  // touched only one of them.
  EXPECT_TRUE(win::IsZoomed(Form->Handle()));
  win::WINDOWPLACEMENT placement;
  win::GetWindowPlacement(Form->Handle(), placement);
  // This rectangle does hold edges: 70 + 400 gives the right side 470, and 80 + 250 gives the
  // bottom 330.
  EXPECT_EQ(placement.rcNormalPosition, TRect(70, 80, 470, 330));
  EXPECT_EQ(vd::GetFormNormalPlacementVd(Form.get()), TRect(70, 80, 470, 330));
}

TEST_F(FormPlacement, AScreenCentredFormStaysWhereAStoredPositionPutsIt) {
  for (bool withPosition : {true, false}) {
    // Set again in each round, because the round with a stored Top leaves the form at poDesigned.
    Form->SetPosition(ui::poScreenCenter);
    auto interceptor = Interceptor();
    Store(interceptor.get(), u"PixelsPerInch", 96);
    // A stored Top alone is enough to end the centring, which would otherwise move the form away
    // from it. A stored size does not end it, as the round with only Width shows.
    if (withPosition) Store(interceptor.get(), u"Top", 5);
    Store(interceptor.get(), u"Width", 320);
    interceptor->Readed();
    EXPECT_EQ(Form->Position(), withPosition ? ui::poDesigned : ui::poScreenCenter);
  }
}

TEST(InterceptorRegistry, ReplacesPerTargetAndRemovesMatchingPairs) {
  // The start-up pair is there; take a copy to put back.
  const vd::TPropertyInterceptorRegistryVd saved = *vd::PropertyInterceptorRegistryVd();
  const rtl::TClass* form = ui::TCustomForm::StaticClass();
  const rtl::TClass* other = ui::TForm::StaticClass();
  const rtl::TClass* base = vd::TStoragePropertyInterceptor::StaticClass();
  const rtl::TClass* formInterceptor = TFormStoragePropertyInterceptor::StaticClass();

  vd::AddPropertyInterceptorClassVd(other, base);
  // The form class already has its start-up pair. Adding it again drops that pair and appends the
  // new one, which is why the expected order is other, then form.
  vd::AddPropertyInterceptorClassVd(form, base);
  const vd::TPropertyInterceptorRegistryVd* r = vd::PropertyInterceptorRegistryVd();
  EXPECT_EQ(r->TargetClasses, (std::vector<const rtl::TClass*>{other, form}));
  EXPECT_EQ(r->InterceptorClasses, (std::vector<const rtl::TClass*>{base, base}));

  // The target is registered but with another interceptor class, so nothing is removed: both
  // halves of a pair must match.
  vd::RemovePropertyInterceptorClassVd(form, formInterceptor);
  EXPECT_EQ(r->TargetClasses.size(), 2u);
  vd::RemovePropertyInterceptorClassVd(other, base);
  EXPECT_EQ(r->TargetClasses, std::vector<const rtl::TClass*>{form});

  // Takes out the test's last own pair before the saved ones go back in their old order.
  vd::RemovePropertyInterceptorClassVd(form, base);
  for (size_t i = 0; i < saved.TargetClasses.size(); ++i)
    vd::AddPropertyInterceptorClassVd(saved.TargetClasses[i], saved.InterceptorClasses[i]);
}

}  // namespace
