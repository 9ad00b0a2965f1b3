/*
 * Checks the two-step life of framework objects: Create builds the object and calls Construct,
 * Free calls Destroy, and class references create and identify types at run time. TBase and its
 * descendants append to the shared g_objectLog, which the tests that read it clear first and then
 * compare with the expected calls.
 */
#include "platform/rtl/object.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

std::vector<std::string> g_objectLog;

class TBase : public rtl::TObject {
  RTL_CLASS(TBase, rtl::TObject)
 public:
  // Kind() reaches the most derived override because Construct runs after the C++ constructors;
  // called from TBase's constructor it would return "base".
  void Construct() override { g_objectLog.push_back("construct:" + Kind()); }
  void Destroy() override { g_objectLog.push_back("destroy:" + Kind()); }
  virtual std::string Kind() const { return "base"; }
};

class TDerived : public TBase {
  RTL_CLASS(TDerived, TBase)
 public:
  std::string Kind() const override { return "derived"; }
};

TEST(ObjectModel, TwoStepCreateAndFreeReachOverrides) {
  g_objectLog.clear();
  rtl::Free(rtl::Create<TDerived>());
  EXPECT_EQ(g_objectLog, (std::vector<std::string>{"construct:derived", "destroy:derived"}));
}

// Keeps its overrides protected, as many framework classes do, and fails in Construct.
class TFailing : public TBase {
  RTL_CLASS(TFailing, TBase)
 protected:
  void Construct() override {
    // The entry is logged before the throw, so the log shows that Destroy runs even though
    // Construct did not finish.
    TBase::Construct();
    throw rtl::EInvalidOperation(u"no");
  }
};

TEST(ObjectModel, FailedConstructDestroysThePartlyBuiltObject) {
  g_objectLog.clear();
  EXPECT_THROW(rtl::Create<TFailing>(), rtl::EInvalidOperation);
  EXPECT_EQ(g_objectLog, (std::vector<std::string>{"construct:base", "destroy:base"}));
  g_objectLog.clear();
  EXPECT_THROW(TFailing::StaticClass()->Create(), rtl::EInvalidOperation);
  EXPECT_EQ(g_objectLog.size(), 2u);
}

TEST(ObjectModel, ClassReferenceCreatesTheMostDerivedClass) {
  g_objectLog.clear();
  rtl::Owned<rtl::TObject> obj(TDerived::StaticClass()->Create());
  EXPECT_EQ(obj->ClassType(), TDerived::StaticClass());
  // The object is still alive here, so no destroy entry is expected yet.
  EXPECT_EQ(g_objectLog, std::vector<std::string>{"construct:derived"});
}

TEST(ObjectModel, ClassNamesAndAncestry) {
  rtl::Owned<TDerived> d = rtl::MakeOwned<TDerived>();
  EXPECT_EQ(d->ClassName(), u"TDerived");
  EXPECT_TRUE(d->InheritsFrom(TBase::StaticClass()));
  EXPECT_FALSE(rtl::Owned<TBase>(rtl::Create<TBase>())->InheritsFrom(TDerived::StaticClass()));
  EXPECT_EQ(d->ClassType()->ClassParent()->ClassName(), u"TBase");
  EXPECT_EQ(rtl::EConvertError(u"x").ClassName(), u"EConvertError");
}

}  // namespace
