/*
 * Checks how Assign picks its path: a source the target can cast to its own class is copied from,
 * and anything else falls through to the base, which raises EConvertError naming both classes.
 */
#include "platform/rtl/persistent.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

class TPoint : public rtl::TPersistent {
 public:
  int X = 0;
  void Assign(rtl::TPersistent* Source) override {
    if (auto* p = dynamic_cast<TPoint*>(Source)) {
      X = p->X;
      return;
    }
    TPersistent::Assign(Source);
  }
};

class TOther : public rtl::TPersistent {};

TEST(Persistent, AssignCopiesKnownSourcesAndRefusesOthers) {
  rtl::Owned<TPoint> a(rtl::Create<TPoint>()), b(rtl::Create<TPoint>());
  b->X = 7;
  a->Assign(b.get());
  EXPECT_EQ(a->X, 7);
  rtl::Owned<TOther> other(rtl::Create<TOther>());
  try {
    a->Assign(other.get());
    FAIL() << "assignment from an unrelated class was accepted";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TOther to a TPoint");
  }
  // Null also fails the dynamic_cast, so it takes the same path to the base.
  EXPECT_THROW(a->Assign(nullptr), rtl::EConvertError);
}

}  // namespace
