#pragma once
// The JSON-RPC 2.0 client of the clinic service: a method call is wrapped in an envelope,
// posted to the service's base address joined with a path, and its answer turned into the
// result value or one of the two transport errors. Tokens of the logins made are cached,
// and a call the service refuses for its token (error code 2) is repeated once with a
// new token. Everything runs on the calling (UI) thread and blocks it.

#include "json/value.h"
#include "json/value_fwd.h"
#include "logging/logger.h"
#include "platform/rtl/types.h"

namespace app {

// The result of method on path ("auth", "refs" or "schedule"); params becomes the
// envelope's "params" as it is (a renewal writes the new token into it). Raises
// ExceptionRestTransportV2 or ExceptionHttpTransport, or ExceptionRpcCancelled once the
// program is ending.
json::IJsonObject CallJsonRpc(const rtl::String& path, const rtl::String& method, const json::IJsonObject& params);
// One exchange: the answer's "result", or a raise.
json::IJsonObject PostJsonRpc(const rtl::String& url, const json::IJsonObject& request);
// The cached token of that user and password while it is young enough, else a new login's.
rtl::String GetAuthToken(const rtl::String& user, const rtl::String& password);
// Replaces every cached "token" member (any letter case) of request, depth first, by a
// new login's token; true when one was replaced.
bool RenewToken(const json::IJsonObject& request);

// 32 upper-case hexadecimal digits, new for every request.
rtl::String NewRequestId();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
rtl::String NewGuidText();
// Setting "REST.url", then "/" unless it ends in one, then path. Raises
// ExceptionHttpTransport (500) when the setting is empty.
rtl::String BuildServiceUrl(const rtl::String& path);
// The logger "RestV2".
logging::TLogLogger* GetRestLogger();

// The program is ending: the exchange in flight stops waiting at once and every later call
// is refused without being sent, each raising ExceptionRpcCancelled. Safe from any thread
// (the signal watcher calls it); ResumeServiceCalls lets calls go out again.
void CancelServiceCalls();
void ResumeServiceCalls();
bool ServiceCallsCancelled();

// Milliseconds of every socket wait of an exchange: 90 seconds unless a test shortens it.
rtl::Integer RpcTimeout();
void SetRpcTimeout(rtl::Integer Ms);

}  // namespace app
