/*
 * Checks finding classes by name, creating objects through class references, and measuring how far
 * a class is from an ancestor. The registry outlives a single test, so the fixture registers two
 * classes before each of its tests and takes them out afterwards. The ClassReference tests need no
 * registration, because they start from StaticClass directly.
 */
#include "platform/rtl/class_registry.h"

#include <gtest/gtest.h>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"

namespace {

class TPlainThing : public rtl::TObject {
  RTL_CLASS(TPlainThing, rtl::TObject)
 public:
  int Value = 7;
};

class TPart : public rtl::TComponent {
  RTL_CLASS(TPart, rtl::TComponent)
 public:
  explicit TPart(rtl::TComponent* AOwner) : TComponent(AOwner) {}
};

// Left out of SetUp, so that tests have a real class whose name is not registered.
class TSpecialPart : public TPart {
  RTL_CLASS(TSpecialPart, TPart)
 public:
  using TPart::TPart;
};

// The pure virtual method means no instance can be made, so its class reference must report that
// and refuse to create.
class TAbstractThing : public rtl::TObject {
  RTL_CLASS(TAbstractThing, rtl::TObject)
 public:
  virtual void Run() = 0;
};

// Registers for the length of one test, so tests do not leak names into each other.
class ClassRegistry : public testing::Test {
 protected:
  void SetUp() override { rtl::RegisterClasses({TPlainThing::StaticClass(), TPart::StaticClass()}); }
  void TearDown() override {
    // TSpecialPart is removed here as well, in case a test registered it and ended before removing
    // it. In the other tests it is absent, so unregistering must tolerate a class that was not
    // registered.
    rtl::UnRegisterClasses({TPlainThing::StaticClass(), TPart::StaticClass(), TSpecialPart::StaticClass()});
  }
};

TEST_F(ClassRegistry, FindsByNameCaseInsensitivelyAndCreates) {
  const rtl::TClass* c = rtl::FindClass(u"tplainthing");
  ASSERT_EQ(c, TPlainThing::StaticClass());
  rtl::Owned<rtl::TObject> obj(c->Create());
  ASSERT_NE(dynamic_cast<TPlainThing*>(obj.get()), nullptr);
  EXPECT_EQ(obj->ClassName(), u"TPlainThing");
}

TEST_F(ClassRegistry, ComponentClassCreatesWithOwner) {
  rtl::Owned<rtl::TComponent> owner(rtl::Create<rtl::TComponent>(nullptr));
  rtl::TComponent* part = rtl::FindClass(u"TPart")->CreateComponent(owner.get());
  EXPECT_EQ(part->Owner(), owner.get());
  EXPECT_EQ(part->ClassType(), TPart::StaticClass());
  // Creating a component class without an owner argument gives a component whose owner is null.
  rtl::Owned<rtl::TObject> ownerless(TPart::StaticClass()->Create());
  EXPECT_EQ(static_cast<rtl::TComponent*>(ownerless.get())->Owner(), nullptr);
}

TEST_F(ClassRegistry, MissRaisesNotRegisteredOrAnswersNull) {
  EXPECT_EQ(rtl::GetClass(u"TSpecialPart"), nullptr);
  // GetClass answers a miss with null, while FindClass raises and names the class it was asked
  // for.
  try {
    rtl::FindClass(u"TSpecialPart");
    FAIL() << "found an unregistered class";
  } catch (const rtl::EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class 'TSpecialPart' is not registered");
  }
  rtl::RegisterClass(TSpecialPart::StaticClass());
  EXPECT_EQ(rtl::GetClass(u"TSpecialPart"), TSpecialPart::StaticClass());
  rtl::UnRegisterClass(TSpecialPart::StaticClass());
  EXPECT_EQ(rtl::GetClass(u"TSpecialPart"), nullptr);
}

TEST_F(ClassRegistry, RegisteringTwiceIsHarmlessButANameClashIsRefused) {
  rtl::RegisterClass(TPart::StaticClass());
  // The name differs from TPart only in case, which is a clash because lookup ignores case. Static
  // storage keeps the object alive after the test body ends.
  static const rtl::TClass impostor(u"TPART", rtl::TObject::StaticClass());
  EXPECT_THROW(rtl::RegisterClass(&impostor), rtl::EFilerError);
  EXPECT_EQ(rtl::GetClass(u"TPart"), TPart::StaticClass());
}

TEST(ClassReference, FactoriesFollowTheConstructorsTheClassHas) {
  EXPECT_TRUE(TPlainThing::StaticClass()->CanCreate());
  // TPlainThing has no constructor taking an owner, so it has no component factory, and
  // CreateComponent below raises instead of falling back to the plain one.
  EXPECT_EQ(TPlainThing::StaticClass()->Factories().NewComponent, nullptr);
  EXPECT_NE(TSpecialPart::StaticClass()->Factories().NewComponent, nullptr);
  EXPECT_FALSE(TAbstractThing::StaticClass()->CanCreate());
  EXPECT_THROW(TAbstractThing::StaticClass()->Create(), rtl::EAbstractError);
  EXPECT_THROW(TPlainThing::StaticClass()->CreateComponent(nullptr), rtl::EAbstractError);
}

TEST(ClassReference, DistanceCountsParentsUpToTheNamedClass) {
  const rtl::TClass* special = TSpecialPart::StaticClass();
  // The chain is TSpecialPart, TPart, TComponent, TPersistent, TObject, giving 0 to 4. A class
  // outside the chain and an empty name both give MaxInt.
  struct Case {
    const char16_t* name;
    rtl::Integer distance;
  } cases[] = {{u"TSpecialPart", 0}, {u"tpart", 1},   {u"TComponent", 2},
               {u"TPersistent", 3},  {u"TObject", 4}, {u"TPlainThing", rtl::MaxInt},
               {u"", rtl::MaxInt}};
  for (const Case& c : cases) EXPECT_EQ(rtl::ClassDistance(special, c.name), c.distance) << rtl::String(c.name).size();
  EXPECT_EQ(rtl::ClassDistance(special, TPart::StaticClass()), 1);
  // Distance is counted only upwards, so asking a parent about its descendant gives MaxInt.
  EXPECT_EQ(rtl::ClassDistance(TPart::StaticClass(), special), rtl::MaxInt);
}

}  // namespace
