// Feeds arbitrary answers to THTTPSend: the status line (or its absence), 1xx answers
// before the final one, header lines with their continuations, and whatever body framing
// the headers choose. The first input byte sets up the request, the second where the
// answer is cut into packets, the rest is the answer. Besides memory and
// undefined-behaviour faults it stops on broken promises:
// - the document never holds more than the answer brought (plus the line end an answer
//   without a status line gets back), or the request's body when no answer came;
// - the cookies kept have a name and a value, each name once whatever its case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/fuzz/http_fuzz_support.h"

namespace {

constexpr const char* kTarget = "http_headers_fuzz";

enum : std::uint8_t {
  kMethodMask = 0x03,  // GET, HEAD, POST, POST with a 100-continue probe
  kHttp11 = 0x04,
  kClose = 0x08,
  kProxy = 0x10,
  kCookie = 0x20,
};

void CheckCookies(const rtl::TStringList& Cookies) {
  for (rtl::Integer i = 0; i < Cookies.Count(); ++i) {
    const rtl::String line = Cookies.Strings(i);
    const auto eq = line.find(u'=');
    if (eq == 0 || eq == rtl::String::npos || eq + 1 == line.size())
      httpfuzz::Fail(kTarget, "a cookie without name or value");
    for (rtl::Integer k = 0; k < i; ++k) {
      const rtl::String other = Cookies.Strings(k);
      if (rtl::SameText(other.substr(0, other.find(u'=')), line.substr(0, eq)))
        httpfuzz::Fail(kTarget, "a cookie kept twice");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  httpfuzz::InitializeTarget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size - 2 > httpfuzz::kMaxAnswer) return -1;
  const std::uint8_t flags = data[0];
  const std::string_view answer(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto packets = httpfuzz::Packets(answer, data[1]);

  const int method = flags & kMethodMask;
  const rtl::String verb = method == 1 ? u"HEAD" : method >= 2 ? u"POST" : u"GET";
  auto prepare = [&](httpfuzz::TFuzzHTTPSend& http) {
    http.SetProtocol((flags & kHttp11) || method == 3 ? u"1.1" : u"1.0");
    http.SetKeepAlive(!(flags & kClose));
    if (flags & kProxy) {
      http.SetProxyHost(u"127.0.0.1");
      http.SetProxyPort(u"80");
    }
    if (flags & kCookie) http.Cookies()->Add(u"session=1");
    if (method >= 2) {
      http.Document()->Write("a=1", 3);
      http.SetStatus100(method == 3);
    }
  };
  // A request that fails before its answer starts keeps its own body in the document.
  const rtl::Int64 request = method >= 2 ? 3 : 0;
  const rtl::Int64 limit = std::max(static_cast<rtl::Int64>(answer.size()) + 2, request);
  auto check = [&](httpfuzz::TFuzzHTTPSend& http, bool) {
    if (http.Document()->Size() > limit) httpfuzz::Fail(kTarget, "the document is larger than the answer");
    CheckCookies(*http.Cookies());
  };
  httpfuzz::Exchange(kTarget, packets, verb, prepare, check);
  return 0;
}
