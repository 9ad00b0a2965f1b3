#pragma once
// The token cache: the access tokens of the logins this process made, keyed by user and
// password, and the one re-entrant lock that guards it. Both are made by the rpc unit at
// start-up and freed at exit, the list first.

#include "json/value_fwd.h"
#include "platform/rtl/list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/type_info.h"
#include "platform/rtl/types.h"
#include "platform/sys/sync.h"

namespace app {

// One login's access token. Its age is measured on the monotonic clock, so a change of the
// wall clock neither keeps a stale token alive nor throws a fresh one away.
class TToken : public rtl::TObject {
  RTL_CLASS(TToken, rtl::TObject)
  RTL_TYPE_INFO(TToken, RTL_FIELD(FUser), RTL_FIELD(FPassword), RTL_FIELD(FToken),
                RTL_FIELD_AS(FCreated, rtl::DateTimeTypeInfo()))

 public:
  // How long a token is reused after it was stored: 59 minutes.
  static constexpr rtl::UInt64 LifetimeMs = 3540 * 1000;

  // Marshalling makes instances this way.
  TToken() = default;
  // Stores the three texts and the current (local) time.
  TToken(rtl::String user, rtl::String password, rtl::String token);

  const rtl::String& User() const { return FUser; }
  const rtl::String& Password() const { return FPassword; }
  const rtl::String& Token() const { return FToken; }
  rtl::TDateTime Created() const { return FCreated; }

  // True from LifetimeMs after the token was stored.
  bool IsExpired() const;
  // FUser, FPassword, FToken and FCreated as members named like the fields.
  json::IJsonObject ToJson() const;

 private:
  rtl::String FUser;
  rtl::String FPassword;
  rtl::String FToken;
  rtl::TDateTime FCreated = 0;
  rtl::UInt64 FCreatedMs = 0;
};

// The cache: tokens in the order they were stored; the list owns them.
class TTokenList : public rtl::TObjectList {
  RTL_CLASS(TTokenList, rtl::TObjectList)

 public:
  TTokenList() : rtl::TObjectList(true) {}

  // Keeps the last entry of that user and password when it already holds token, else
  // replaces it by a new entry at the end; answers the entry's index.
  rtl::Integer AddToken(const rtl::String& user, const rtl::String& password, const rtl::String& token);
  // The last entry with exactly that user and password (or token), or -1.
  rtl::Integer IndexOfUser(const rtl::String& user, const rtl::String& password) const;
  rtl::Integer IndexOfToken(const rtl::String& token) const;
  // Deletes every entry carrying token.
  void RemoveToken(const rtl::String& token);

  // Raise EInvalidCast for an entry (or a replacement) that is not a TToken, and
  // EListError for an index out of range.
  TToken* GetItem(rtl::Integer index) const;
  void SetItem(rtl::Integer index, TToken* token);
};

// The process-wide cache and its lock; EInvalidOperation before the rpc unit started.
TTokenList& TokenList();
sys::TCriticalSection& TokenLock();

}  // namespace app
