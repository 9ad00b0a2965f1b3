#include "platform/rtl/class_ops.h"

#include <gtest/gtest.h>

namespace {

class TShape : public rtl::TObject {
 public:
  struct TOps : rtl::TClassOps {
    virtual int Corners() const { return 0; }
    virtual const char* Family() const { return "shape"; }
  };
  RTL_CLASS_WITH_OPS(TShape, rtl::TObject, TOps)
};

class TSquare : public TShape {
 public:
  struct TOps : TShape::TOps {
    int Corners() const override { return 4; }
  };
  RTL_CLASS_WITH_OPS(TSquare, TShape, TOps)
};

// Declares nothing of its own, so it answers as its parent does.
class TRedSquare : public TSquare {
  RTL_CLASS(TRedSquare, TSquare)
};

TEST(ClassOps, AnOverrideAnswersAndTheRestComeFromTheFamilyRoot) {
  const auto* ops = rtl::ClassOps<TShape::TOps>(TSquare::StaticClass());
  ASSERT_NE(ops, nullptr);
  EXPECT_EQ(ops->Corners(), 4);
  EXPECT_STREQ(ops->Family(), "shape");
  EXPECT_EQ(rtl::ClassOps<TShape::TOps>(TShape::StaticClass())->Corners(), 0);
}

TEST(ClassOps, ADescendantWithoutItsOwnInheritsItsParents) {
  const rtl::TClass* cls = TRedSquare::StaticClass();
  EXPECT_EQ(cls->OwnClassOps(), nullptr);
  ASSERT_NE(rtl::ClassOps<TShape::TOps>(cls), nullptr);
  EXPECT_EQ(rtl::ClassOps<TShape::TOps>(cls)->Corners(), 4);
  // Reached through an instance's class reference, as a virtual constructor would be.
  rtl::Owned<TShape> shape = rtl::MakeOwned<TRedSquare>();
  EXPECT_EQ(rtl::ClassOps<TShape::TOps>(shape->ClassType())->Corners(), 4);
}

TEST(ClassOps, AClassOutsideTheFamilyHasNone) {
  EXPECT_EQ(rtl::ClassOps<TShape::TOps>(rtl::TObject::StaticClass()), nullptr);
  EXPECT_EQ(rtl::ClassOps<TShape::TOps>(nullptr), nullptr);
  // A narrower family's type is not found on a class that only has the wider one.
  EXPECT_EQ(rtl::ClassOps<TSquare::TOps>(TShape::StaticClass()), nullptr);
}

}  // namespace
