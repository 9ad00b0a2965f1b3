/*
 * Covers the login tokens and the helpers around a request: its id, its address and the busy
 * state. Token age follows a virtual clock, and the list under test belongs to the fixture instead
 * of being the program-wide cache. The address test goes through the settings singleton and the
 * busy tests through a global hook, so they clear that shared state before they end.
 */
#include "app/rpc/tokens.h"

#include <gtest/gtest.h>

#include "app/rpc/busy_state.h"
#include "app/rpc/exceptions.h"
#include "app/rpc/json_rpc.h"
#include "app/settings/params_manager.h"
#include "json/marshal.h"
#include "json/member_table.h"
#include "json/value.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/sys/process.h"
#include "tests/support/temp_dir.h"

namespace {

using app::TToken;
using app::TTokenList;

class TokenTest : public ::testing::Test {
 protected:
  void SetUp() override { FClock.SetNow(rtl::EncodeDate(2024, 5, 20) + rtl::EncodeTime(9, 0, 0, 0)); }

  rtl::VirtualClock FClock;
  rtl::ScopedClock FScoped{FClock};
  rtl::Owned<TTokenList> FList{rtl::Create<TTokenList>()};
};

// The limit of 3540 seconds is exact to the millisecond: at 3539000 and 3539999 ms the token is
// still good, and one more makes 3540000, which is expired.
TEST_F(TokenTest, TokenIsReusedFor3539SecondsAndExpiresAt3540) {
  rtl::Owned<TToken> token(rtl::Create<TToken>(u"display", u"secret", u"tok-1"));
  EXPECT_EQ(token->Created(), FClock.Now());
  FClock.Advance(3539 * 1000);
  EXPECT_FALSE(token->IsExpired());
  FClock.Advance(999);
  EXPECT_FALSE(token->IsExpired());
  FClock.Advance(1);
  EXPECT_TRUE(token->IsExpired());
}

TEST_F(TokenTest, TokenAgeIgnoresWallClockJumps) {
  rtl::Owned<TToken> token(rtl::Create<TToken>(u"display", u"secret", u"tok-1"));
  // The wall clock set back a day (or on by a day) must neither keep nor kill the token.
  FClock.SetNow(FClock.Now() - 1);
  // SetNow moves the wall clock, but Advance is what adds to the token's age. The wall clock now
  // stands some 23 hours before the creation time, yet the age is 3540 seconds.
  FClock.Advance(3540 * 1000);
  EXPECT_TRUE(token->IsExpired());

  rtl::Owned<TToken> fresh(rtl::Create<TToken>(u"display", u"secret", u"tok-2"));
  FClock.SetNow(FClock.Now() + 1);
  EXPECT_FALSE(fresh->IsExpired());
}

TEST_F(TokenTest, ToJsonMarshalsTheFieldsByName) {
  rtl::Owned<TToken> token(rtl::Create<TToken>(u"display", u"secret", u"tok-1"));
  json::IJsonObject obj = token->ToJson();
  ASSERT_TRUE(json::ValueIsKind(obj, json::stObject));
  EXPECT_EQ(obj->AsObject()->count(), 4);
  EXPECT_EQ(obj->GetS(u"FUser"), u"display");
  EXPECT_EQ(obj->GetS(u"FPassword"), u"secret");
  EXPECT_EQ(obj->GetS(u"FToken"), u"tok-1");
  rtl::Owned<TToken> back = json::CreateFromJson<TToken>(obj);
  EXPECT_EQ(back->User(), u"display");
  EXPECT_EQ(back->Token(), u"tok-1");
  // The creation time makes the round trip too. A TDateTime counts days, so this tolerance is one
  // millisecond.
  EXPECT_NEAR(back->Created(), token->Created(), 1.0 / rtl::MSecsPerDay);
}

TEST_F(TokenTest, AddTokenKeepsTheSameTokenAndReplacesAnotherAtTheEnd) {
  EXPECT_EQ(FList->AddToken(u"a", u"1", u"tok-a"), 0);
  EXPECT_EQ(FList->AddToken(u"b", u"2", u"tok-b"), 1);
  EXPECT_EQ(FList->AddToken(u"a", u"1", u"tok-a"), 0);
  EXPECT_EQ(FList->Count(), 2);

  // A new token for "a" replaces its entry and goes to the end.
  EXPECT_EQ(FList->AddToken(u"a", u"1", u"tok-a2"), 1);
  ASSERT_EQ(FList->Count(), 2);
  EXPECT_EQ(FList->GetItem(0)->Token(), u"tok-b");
  EXPECT_EQ(FList->GetItem(1)->Token(), u"tok-a2");
}

TEST_F(TokenTest, LookupsAreExactAndFindTheLastEntry) {
  // Add, unlike AddToken, accepts a second entry for the same user. User a matches at 0 and 1 and
  // gives 1; tok-1 matches at 0 and 2 and gives 2.
  FList->Add(rtl::Create<TToken>(u"a", u"1", u"tok-1"));
  FList->Add(rtl::Create<TToken>(u"a", u"1", u"tok-2"));
  FList->Add(rtl::Create<TToken>(u"b", u"2", u"tok-1"));
  EXPECT_EQ(FList->IndexOfUser(u"a", u"1"), 1);
  EXPECT_EQ(FList->IndexOfUser(u"A", u"1"), -1);
  EXPECT_EQ(FList->IndexOfUser(u"a", u"2"), -1);
  EXPECT_EQ(FList->IndexOfToken(u"tok-1"), 2);
  EXPECT_EQ(FList->IndexOfToken(u"TOK-1"), -1);

  // Removes both entries with this token, not just the one IndexOfToken finds; an unknown token
  // changes nothing.
  FList->RemoveToken(u"tok-1");
  ASSERT_EQ(FList->Count(), 1);
  EXPECT_EQ(FList->GetItem(0)->Token(), u"tok-2");
  FList->RemoveToken(u"absent");
  EXPECT_EQ(FList->Count(), 1);
}

TEST_F(TokenTest, AnEntryThatIsNoTokenIsAnError) {
  FList->Add(rtl::Create<rtl::TObject>());
  EXPECT_THROW(FList->GetItem(0), rtl::EInvalidCast);
  // SetItem checks the new value, not the one it replaces: null is refused, while a token is
  // accepted into a slot that held a plain object.
  EXPECT_THROW(FList->SetItem(0, nullptr), rtl::EInvalidCast);
  FList->SetItem(0, rtl::Create<TToken>(u"a", u"1", u"tok-1"));
  EXPECT_EQ(FList->GetItem(0)->Token(), u"tok-1");
  EXPECT_THROW(FList->GetItem(5), rtl::EListError);
}

TEST(RequestId, Is32UpperHexDigitsAndNewEveryTime) {
  const rtl::String guid = app::NewGuidText();
  // 32 hex digits, four dashes and two braces make 38, and the opening brace puts the first dash
  // at 9. A request id has the digits alone.
  ASSERT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), u'{');
  EXPECT_EQ(guid.back(), u'}');
  for (std::size_t dash : {9u, 14u, 19u, 24u}) EXPECT_EQ(guid[dash], u'-');

  const rtl::String id = app::NewRequestId();
  ASSERT_EQ(id.size(), 32u);
  for (char16_t c : id) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << static_cast<int>(c);
  EXPECT_NE(app::NewRequestId(), id);
}

TEST(ServiceUrl, JoinsTheBaseAddressAndThePathWithOneSlash) {
  TempDir dir;
  sys::ScopedExecutablePath exe(dir.File("clinic_display"), dir.Path());
  app::TParamsManager* settings = app::TParamsManager::GetInstance();
  struct Case {
    const char16_t* Base;
    const char16_t* Url;
  };
  for (const Case& c : {Case{u"http://127.0.0.1:18080/api", u"http://127.0.0.1:18080/api/refs"},
                        Case{u"http://127.0.0.1:18080/api/", u"http://127.0.0.1:18080/api/refs"},
                        Case{u"https://clinic.example/", u"https://clinic.example/refs"}}) {
    settings->SetParamsStr(u"REST.url", c.Base);
    EXPECT_EQ(app::BuildServiceUrl(u"refs"), c.Url);
  }
  // Refused before any request is sent, naming the address and what is wrong with it.
  struct Bad {
    const char16_t* Base;
    const char16_t* Message;
  };
  // An empty scheme before :// counts as none, and a user and a port with nothing between them
  // count as no host. Code 500 is set on the client side here, since no server was asked.
  for (const Bad& c : {
           Bad{u"", u"The clinic service address (setting REST.url) is empty"},
           Bad{u"http://clinic.example/my api",
               u"The clinic service address (setting REST.url) \"http://clinic.example/my api\" is not a valid URL: "
               u"it contains a space (spaces must be written as %20)"},
           Bad{u"http://clinic.example/api\t",
               u"The clinic service address (setting REST.url) \"http://clinic.example/api\t\" is not a valid URL: "
               u"it contains a control character (a tab or a line break)"},
           Bad{u"clinic.example/api", u"The clinic service address (setting REST.url) \"clinic.example/api\" is not "
                                      u"a valid URL: it has no scheme (it must begin with http:// or https://)"},
           Bad{u"://clinic.example", u"The clinic service address (setting REST.url) \"://clinic.example\" is not a "
                                     u"valid URL: it has no scheme (it must begin with http:// or https://)"},
           Bad{u"http:///api", u"The clinic service address (setting REST.url) \"http:///api\" is not a valid URL: "
                               u"it has no host"},
           Bad{u"https://user@:8443/api", u"The clinic service address (setting REST.url) "
                                          u"\"https://user@:8443/api\" is not a valid URL: it has no host"},
       }) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Base));
    settings->SetParamsStr(u"REST.url", c.Base);
    try {
      app::BuildServiceUrl(u"refs");
      ADD_FAILURE() << "a bad address must raise";
    } catch (const app::ExceptionHttpTransport& e) {
      EXPECT_EQ(e.FCode, 500);
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  // Hosts of every form, with ports and credentials, pass.
  for (const char16_t* good : {u"http://[::1]:8080/api", u"https://user:pw@clinic.example:8443", u"HTTP://10.0.0.1"}) {
    settings->SetParamsStr(u"REST.url", good);
    EXPECT_NO_THROW(app::BuildServiceUrl(u"refs"));
  }
  // Freed while the temporary folder still exists; a later GetInstance then starts without the
  // addresses set here.
  rtl::Free(settings);
}

TEST(BusyState, NestedCallsTellTheHookOnceEachWay) {
  std::vector<bool> told;
  app::SetRpcBusyHook([&told](bool busy) { told.push_back(busy); });
  {
    app::TRpcBusy outer;
    EXPECT_EQ(app::RpcBusyCount(), 1);
    { app::TRpcBusy nested; }
    // The nested object raised the count to 2 and its end brought it back to 1. The hook hears
    // just the changes from 0 to 1 and from 1 to 0.
    EXPECT_EQ(app::RpcBusyCount(), 1);
  }
  EXPECT_EQ(app::RpcBusyCount(), 0);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The hook is global and holds a reference to told, so it must be cleared before told goes out
  // of scope.
  app::SetRpcBusyHook(nullptr);
}

TEST(BusyState, AFailingHookDoesNotEscape) {
  app::SetRpcBusyHook([](bool) { throw rtl::Exception(u"cursor gone"); });
  // The hook throws when busy starts and again when it ends. The second call comes from a
  // destructor, where an escaping exception would end the program. The count must return to 0 in
  // spite of both.
  EXPECT_NO_THROW({ app::TRpcBusy busy; });
  EXPECT_EQ(app::RpcBusyCount(), 0);
  app::SetRpcBusyHook(nullptr);
}

}  // namespace
