#include "platform/rtl/passkey.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

class TCaller;

class TCallee {
 public:
  int Calls = 0;
  void OnlyForCaller(rtl::Passkey<TCaller>) { ++Calls; }
};

class TCaller {
 public:
  static void Call(TCallee& Callee) { Callee.OnlyForCaller({}); }
};

// The key's holder calls; nobody else can even make the key.
TEST(Passkey, OnlyTheNamedClassMakesTheKey) {
  TCallee callee;
  TCaller::Call(callee);
  EXPECT_EQ(callee.Calls, 1);
  static_assert(!std::is_default_constructible_v<rtl::Passkey<TCaller>>);
  static_assert(!std::is_constructible_v<rtl::Passkey<TCaller>>);
}

}  // namespace
