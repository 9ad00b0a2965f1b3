/*
 * Checks rtl::Event, a callable value that is empty or holds an object with a method, a plain
 * function or a functor. The listener classes record or compute something visible, so the tests
 * can see which object and which method a call reached. The comparison tests show two notions of
 * identity: equality takes object and code together, while SameCode leaves the object out.
 */
#include "platform/rtl/event.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class TListener : public rtl::TObject {
 public:
  int Calls = 0;
  rtl::TObject* LastSender = nullptr;
  void Changed(rtl::TObject* Sender) {
    ++Calls;
    LastSender = Sender;
  }
  void Other(rtl::TObject*) {}
  virtual int Twice(int x) { return 2 * x; }
};

class TSubListener : public TListener {
 public:
  int Twice(int x) override { return 20 * x; }
};

int Plus1(int x) { return x + 1; }
int Plus2(int x) { return x + 2; }

TEST(Event, EmptyMeansNoHandler) {
  rtl::TNotifyEvent e;
  EXPECT_FALSE(e);
  EXPECT_TRUE(e == nullptr);
  EXPECT_EQ(e, rtl::TNotifyEvent(nullptr));
  EXPECT_EQ(e.Object(), nullptr);
  // An empty event throws when called, so code that raises an event has to test it first.
  EXPECT_THROW(e(nullptr), std::bad_function_call);
}

TEST(Event, MethodHandlerCallsTheObjectAndKnowsIt) {
  TListener l;
  rtl::TObject sender;
  rtl::TNotifyEvent e(&l, &TListener::Changed);
  ASSERT_TRUE(e);
  e(&sender);
  EXPECT_EQ(l.Calls, 1);
  EXPECT_EQ(l.LastSender, &sender);
  EXPECT_EQ(e.Object(), &l);
  e.Clear();
  EXPECT_FALSE(e);
}

TEST(Event, SameObjectAndMethodIsTheSameHandler) {
  TListener a, b;
  using E = rtl::TNotifyEvent;
  EXPECT_EQ(E(&a, &TListener::Changed), E(&a, &TListener::Changed));
  EXPECT_NE(E(&a, &TListener::Changed), E(&b, &TListener::Changed));
  EXPECT_NE(E(&a, &TListener::Changed), E(&a, &TListener::Other));
  EXPECT_NE(E(&a, &TListener::Changed), E());
}

TEST(Event, SameCodeIgnoresTheObject) {
  TListener a, b;
  using E = rtl::TNotifyEvent;
  EXPECT_TRUE(SameCode(E(&a, &TListener::Changed), E(&b, &TListener::Changed)));
  EXPECT_FALSE(SameCode(E(&a, &TListener::Changed), E(&a, &TListener::Other)));
  EXPECT_FALSE(SameCode(E(&a, &TListener::Changed), E()));
  EXPECT_TRUE(SameCode(E(), E()));
  using F = rtl::Event<int(int)>;
  EXPECT_TRUE(SameCode(F(&Plus1), F(&Plus1)));
  EXPECT_FALSE(SameCode(F(&Plus1), F(&Plus2)));
  F lambda([](int x) { return x; });
  // A functor is matched by where it came from: F(lambda) is a copy and matches, while a second
  // lambda with the same text is another functor.
  EXPECT_TRUE(SameCode(lambda, F(lambda)));
  EXPECT_FALSE(SameCode(lambda, F([](int x) { return x; })));
}

TEST(Event, VirtualMethodDispatchesToTheOverride) {
  TSubListener s;
  rtl::Event<int(int)> e(&s, &TListener::Twice);
  // Calls through a pointer to a virtual method still dispatch on the object, so 3 gives 20 * 3 =
  // 60 and not 2 * 3 = 6.
  EXPECT_EQ(e(3), 60);
  EXPECT_EQ(e, rtl::Event<int(int)>(&s, &TListener::Twice));
}

TEST(Event, FunctionsCompareByAddressAndFunctorsOnlyWithTheirCopies) {
  using E = rtl::Event<int(int)>;
  EXPECT_EQ(E(&Plus1), E(Plus1));
  EXPECT_NE(E(&Plus1), E(&Plus2));
  E lambda([](int x) { return x * 10; });
  E copy = lambda;
  EXPECT_EQ(lambda(4), 40);
  EXPECT_EQ(copy, lambda);
  EXPECT_NE(lambda, E([](int x) { return x * 10; }));
  EXPECT_NE(lambda, E(&Plus1));
  EXPECT_EQ(lambda.Object(), nullptr);
}

TEST(Event, ReferenceParametersActAsVarParameters) {
  // The int& has to reach the lambda as a reference; if the event passed on a copy, value would
  // stay 0.
  rtl::Event<void(int&)> e([](int& v) { v = 42; });
  int value = 0;
  e(value);
  EXPECT_EQ(value, 42);
}

}  // namespace
