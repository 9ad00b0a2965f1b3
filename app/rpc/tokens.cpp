/*
 * Keeps the process-wide token list and its lock, and implements the entries and the list's
 * searches. Nothing here takes the lock: code that shares the list holds TokenLock itself, for as
 * long as it uses an index or an entry pointer, since a deletion shifts indexes and frees entries.
 */
#include "app/rpc/tokens.h"

#include <utility>

#include "app/rpc/rpc_state.h"
#include "json/marshal.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"

namespace app {

namespace {

// Both are null before CreateTokenCache and again after FreeTokenCache; the accessors below throw
// in that state.
TTokenList* GTokenList = nullptr;
sys::TCriticalSection* GTokenLock = nullptr;

}  // namespace

namespace detail {

void CreateTokenCache() {
  // The null checks let a repeated call keep the existing lock and list.
  if (GTokenLock == nullptr) GTokenLock = rtl::Create<sys::TCriticalSection>();
  if (GTokenList == nullptr) GTokenList = rtl::Create<TTokenList>();
}

void FreeTokenCache() {
  rtl::FreeAndNil(GTokenList);
  rtl::FreeAndNil(GTokenLock);
}

}  // namespace detail

TTokenList& TokenList() {
  if (GTokenList == nullptr) throw rtl::EInvalidOperation(u"The rpc unit is not initialized");
  return *GTokenList;
}

sys::TCriticalSection& TokenLock() {
  if (GTokenLock == nullptr) throw rtl::EInvalidOperation(u"The rpc unit is not initialized");
  return *GTokenLock;
}

// Reads two clocks: FCreated is the time of day that goes into the JSON, FCreatedMs is what
// IsExpired counts from.
TToken::TToken(rtl::String user, rtl::String password, rtl::String token)
    : FUser(std::move(user)),
      FPassword(std::move(password)),
      FToken(std::move(token)),
      FCreated(rtl::CurrentClock().Now()),
      FCreatedMs(rtl::CurrentClock().MonotonicMs()) {}

// The limit itself counts as expired: a token stored at 10,000 ms expires at 3,550,000 ms.
bool TToken::IsExpired() const { return rtl::CurrentClock().MonotonicMs() >= FCreatedMs + LifetimeMs; }

json::IJsonObject TToken::ToJson() const { return json::ObjectToJson(this); }

rtl::Integer TTokenList::AddToken(const rtl::String& user, const rtl::String& password, const rtl::String& token) {
  const rtl::Integer index = IndexOfUser(user, password);
  if (index >= 0) {
    if (GetItem(index)->Token() == token) return index;
    // Deleting and then appending moves the login to the end: with logins A, B, C, a new token for
    // A leaves B, C, A and returns 2.
    Delete(index);
  }
  return Add(rtl::Create<TToken>(user, password, token));
}

rtl::Integer TTokenList::IndexOfUser(const rtl::String& user, const rtl::String& password) const {
  for (rtl::Integer i = Count() - 1; i >= 0; --i) {
    const TToken* item = GetItem(i);
    if (item->User() == user && item->Password() == password) return i;
  }
  return -1;
}

rtl::Integer TTokenList::IndexOfToken(const rtl::String& token) const {
  for (rtl::Integer i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->Token() == token) return i;
  return -1;
}

void TTokenList::RemoveToken(const rtl::String& token) {
  // Runs backwards because Delete shifts the later entries down; going forwards would skip the one
  // after each deletion.
  for (rtl::Integer i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->Token() == token) Delete(i);
}

TToken* TTokenList::GetItem(rtl::Integer index) const {
  rtl::TObject* item = Items(index);
  auto* token = dynamic_cast<TToken*>(item);
  // A nil entry also ends up here, as dynamic_cast of null gives null.
  if (token == nullptr)
    throw rtl::EInvalidCast(u"Invalid class typecast: " + (item == nullptr ? rtl::String(u"nil") : item->ClassName()) +
                            u" is not TToken");
  return token;
}

void TTokenList::SetItem(rtl::Integer index, TToken* token) {
  if (token == nullptr) throw rtl::EInvalidCast(u"Invalid class typecast: nil is not TToken");
  SetItems(index, token);
}

}  // namespace app
