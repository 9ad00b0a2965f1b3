/*
 * Takes URLs apart and decodes escaped text. Split first fills in defaults, then peels the URL
 * from the left: scheme, user data, host and port, and last the path and query. It works on wide
 * and narrow strings alike and leaves escapes undecoded, so a caller that wants plain text passes
 * the pieces on to the decoder. DecodeEscapes takes the escape character as a parameter, which
 * lets one loop serve percent escapes and other two-digit hex forms.
 */
#include "net/helpers.h"

namespace net {
namespace {

// Widens one char at a time, so the text must be plain ASCII.
template <typename S>
S Lit(const char* text) {
  S result;
  while (*text) result += typename S::value_type(*text++);
  return result;
}

// Only Value is folded, so upper must already be in capitals. The final length test rejects a
// longer value such as "httpsx".
template <typename S>
bool SameUpper(const S& Value, const char* upper) {
  std::size_t i = 0;
  for (; upper[i]; ++i) {
    if (i >= Value.size()) return false;
    auto c = Value[i];
    if (c >= 'a' && c <= 'z') c = static_cast<typename S::value_type>(c - 'a' + 'A');
    if (c != static_cast<typename S::value_type>(upper[i])) return false;
  }
  return i == Value.size();
}

// Returns the path with its query, ready for a request line: "host:8080/a/b?x=1" returns
// "/a/b?x=1", with Path "/a/b", Query "x=1" and the default scheme "http".
template <typename S>
S Split(const S& URL, S& Scheme, S& User, S& Password, S& Host, S& Port, S& Path, S& Query) {
  using C = typename S::value_type;
  Scheme = Lit<S>("http");
  User.clear();
  Password.clear();
  Query.clear();
  Port = Lit<S>("80");

  S rest;
  const S sep = Lit<S>("://");
  if (const auto p = URL.find(sep); p != S::npos) {
    Scheme = URL.substr(0, p);
    rest = URL.substr(p + sep.size());
  } else {
    rest = URL;
  }
  // The scheme only sets the default port, which an explicit one below replaces. Other schemes
  // keep 80.
  if (SameUpper(Scheme, "HTTPS"))
    Port = Lit<S>("443");
  else if (SameUpper(Scheme, "FTP"))
    Port = Lit<S>("21");

  const auto slash = rest.find(C('/'));
  // An "@" after the first slash belongs to the path, as in "host/a@b".
  if (const auto at = rest.find(C('@')); at != S::npos && (slash == S::npos || at < slash)) {
    const S info = rest.substr(0, at);
    // Only the first colon separates, so a password may contain more: "u:p:q" gives "u" and "p:q".
    if (const auto colon = info.find(C(':')); colon != S::npos) {
      User = info.substr(0, colon);
      Password = info.substr(colon + 1);
    } else {
      User = info;
    }
    rest.erase(0, at + 1);
  }

  S hostPart, pathText;
  if (const auto s = rest.find(C('/')); s != S::npos) {
    hostPart = rest.substr(0, s);
    pathText = rest.substr(s + 1);
  } else {
    hostPart = rest;
  }

  if (!hostPart.empty() && hostPart[0] == C('[')) {
    // A bracketed IPv6 literal holds colons of its own; only a colon after "]" starts the port.
    const auto close = hostPart.find(C(']'));
    if (close == S::npos) {
      Host = hostPart.substr(1);
    } else {
      // For "[::1]:8080" the bracket closes at index 4, giving the host "::1" and the port "8080"
      // from index 6 on.
      Host = hostPart.substr(1, close - 1);
      if (close + 1 < hostPart.size() && hostPart[close + 1] == C(':')) Port = hostPart.substr(close + 2);
    }
  } else if (const auto colon = hostPart.find(C(':')); colon != S::npos) {
    Host = hostPart.substr(0, colon);
    Port = hostPart.substr(colon + 1);
  } else {
    Host = hostPart;
  }

  S result = S(1, C('/')) + pathText;
  if (const auto q = pathText.find(C('?')); q != S::npos) {
    Path = S(1, C('/')) + pathText.substr(0, q);
    Query = pathText.substr(q + 1);
  } else {
    Path = result;
  }
  // A URL that is only a path, such as "/a", refers to this machine.
  if (Host.empty()) Host = Lit<S>("localhost");
  return result;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

String SplitUrl(const String& URL, String& Scheme, String& User, String& Password, String& Host, String& Port,
                String& Path, String& Query) {
  return Split(URL, Scheme, User, Password, Host, Port, Path, Query);
}

std::string SplitUrl(const std::string& URL, std::string& Scheme, std::string& User, std::string& Password,
                     std::string& Host, std::string& Port, std::string& Path, std::string& Query) {
  return Split(URL, Scheme, User, Password, Host, Port, Path, Query);
}

std::string DecodeEscapes(const std::string& Value, char Delimiter) {
  std::string result;
  result.reserve(Value.size());
  const std::size_t n = Value.size();
  std::size_t i = 0;
  while (i < n) {
    const auto d = Value.find(Delimiter, i);
    if (d == std::string::npos) {
      result.append(Value, i, std::string::npos);
      break;
    }
    result.append(Value, i, d - i);
    // An escape needs two characters after the delimiter. With fewer, the delimiter and the rest
    // are dropped: "a%4" gives "a".
    if (n - d - 1 < 2) break;
    const char c1 = Value[d + 1];
    if (c1 == '\r' || c1 == '\n') {
      // A soft line break: the delimiter and the break (either order of CR and LF) vanish.
      i = d + 2;
      const char other = c1 == '\r' ? '\n' : '\r';
      if (i < n && Value[i] == other) ++i;
      continue;
    }
    const int hi = HexValue(c1);
    const int lo = HexValue(Value[d + 2]);
    if (hi >= 0 && lo >= 0) {
      result += static_cast<char>(hi << 4 | lo);
      // Continues behind the escape, so a decoded delimiter does not start another one: "%2541"
      // becomes "%41".
      i = d + 3;
    } else {
      // Not a hex pair: the delimiter stays as text and the scan goes on right after it, so "%zz"
      // is unchanged.
      result += Delimiter;
      i = d + 1;
    }
  }
  return result;
}

// A plus sign is not turned into a space.
std::string PercentDecode(const std::string& Value) { return DecodeEscapes(Value, '%'); }

}  // namespace net
