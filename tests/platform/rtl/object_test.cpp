#include "platform/rtl/object.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"

namespace {

std::vector<std::string> g_log;

class TBase : public rtl::TObject {
  RTL_CLASS(TBase, rtl::TObject)
 public:
  void Construct() override { g_log.push_back("construct:" + Kind()); }
  void Destroy() override { g_log.push_back("destroy:" + Kind()); }
  virtual std::string Kind() const { return "base"; }
};

class TDerived : public TBase {
  RTL_CLASS(TDerived, TBase)
 public:
  std::string Kind() const override { return "derived"; }
};

TEST(ObjectModel, TwoStepCreateAndFreeReachOverrides) {
  g_log.clear();
  rtl::Free(rtl::Create<TDerived>());
  EXPECT_EQ(g_log, (std::vector<std::string>{"construct:derived", "destroy:derived"}));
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
