/*
 * Checks the splitting of URLs into parts and the decoding of escapes, mostly with tables of input
 * and expected output. SplitUrl writes seven parts through reference arguments and returns the
 * path with its query, so each case compares eight values. It is run on both narrow and wide
 * strings. PercentDecode and DecodeEscapes are compared on escapes, malformed escapes and soft
 * line breaks.
 */
#include <gtest/gtest.h>

#include "net/helpers.h"

namespace net {
namespace {

// Result is the function's return value: the path, followed by "?" and the query when there is
// one.
struct UrlCase {
  const char* URL;
  const char *Scheme, *User, *Password, *Host, *Port, *Path, *Query, *Result;
};

TEST(NetUrl, SplitUrlGivesTheParts) {
  // Missing parts get defaults: scheme "http", host "localhost", path "/", and a port that follows
  // the scheme, 80, 443 or 21. "HTTPS" keeps its spelling and still gives 443. In "mailto:x@y"
  // there is no "://", so the text before "@" is split at the colon into user "mailto" and
  // password "x".
  const UrlCase cases[] = {
      {"http://u@h:81/a/b?x=1", "http", "u", "", "h", "81", "/a/b", "x=1", "/a/b?x=1"},
      {"http://u:p:q@h/", "http", "u", "p:q", "h", "80", "/", "", "/"},
      {"https://[::1]/", "https", "", "", "::1", "443", "/", "", "/"},
      {"https://[fe80::1%2]:8443/x", "https", "", "", "fe80::1%2", "8443", "/x", "", "/x"},
      {"", "http", "", "", "localhost", "80", "/", "", "/"},
      {"example.org", "http", "", "", "example.org", "80", "/", "", "/"},
      {"HTTPS://Host", "HTTPS", "", "", "Host", "443", "/", "", "/"},
      {"ftp://files/pub", "ftp", "", "", "files", "21", "/pub", "", "/pub"},
      {"https://h:8080", "https", "", "", "h", "8080", "/", "", "/"},
      {"http://h/p?a=1?b=2#f", "http", "", "", "h", "80", "/p", "a=1?b=2#f", "/p?a=1?b=2#f"},
      {"http://h/?q", "http", "", "", "h", "80", "/", "q", "/?q"},
      {"http://h/a@b", "http", "", "", "h", "80", "/a@b", "", "/a@b"},  // "@" in the path is no user
      {"http://u@/x", "http", "u", "", "localhost", "80", "/x", "", "/x"},
      {"http://:90/", "http", "", "", "localhost", "90", "/", "", "/"},
      {"http://[::1", "http", "", "", "::1", "80", "/", "", "/"},  // no "]": no port to find
      {"mailto:x@y", "http", "mailto", "x", "y", "80", "/", "", "/"},
  };
  for (const auto& c : cases) {
    // The outputs start non-empty, so a part that SplitUrl fails to clear shows up where an empty
    // one is expected.
    std::string scheme = "s", user = "u", password = "p", host = "h", port = "1", path = "x", query = "q";
    const std::string result = SplitUrl(c.URL, scheme, user, password, host, port, path, query);
    SCOPED_TRACE(c.URL);
    EXPECT_EQ(scheme, c.Scheme);
    EXPECT_EQ(user, c.User);
    EXPECT_EQ(password, c.Password);
    EXPECT_EQ(host, c.Host);
    EXPECT_EQ(port, c.Port);
    EXPECT_EQ(path, c.Path);
    EXPECT_EQ(query, c.Query);
    EXPECT_EQ(result, c.Result);
  }
}

TEST(NetUrl, SplitUrlWorksOnWideText) {
  String scheme, user, password, host, port, path, query;
  EXPECT_EQ(SplitUrl(u"https://ü:pw@host.example:444/päth?q=ß", scheme, user, password, host, port, path, query),
            u"/päth?q=ß");
  EXPECT_EQ(scheme, u"https");
  EXPECT_EQ(user, u"ü");
  EXPECT_EQ(password, u"pw");
  EXPECT_EQ(host, u"host.example");
  EXPECT_EQ(port, u"444");
  EXPECT_EQ(path, u"/päth");
  EXPECT_EQ(query, u"q=ß");
}

TEST(NetUrl, PercentDecodeDecodesEscapes) {
  struct Case {
    std::string Value, Result;
  };
  // The expected value for "%00%ff" is built with an explicit length, because a NUL byte would
  // otherwise end the literal at once.
  const Case cases[] = {
      {"a%41b", "aAb"},
      {"%4a%4A", "JJ"},
      {"a%4", "a"},  // fewer than two characters after "%": the rest goes
      {"a%", "a"},
      {"a%zzb", "a%zzb"},  // not an escape: the "%" is kept
      {"a%%41", "a%A"},
      {"a%4gb", "a%4gb"},
      {"a%\r\nb", "ab"},  // a soft line break vanishes with its "%"
      {"a%\n\rb", "ab"},
      {"a%\rb", "ab"},
      {"a%\nb", "ab"},
      {"a%\n\nb", "a\nb"},
      {"%00%ff", std::string("\0\xFF", 2)},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.Value), c.Result) << c.Value;
}

TEST(NetUrl, DecodeEscapesUsesTheGivenDelimiter) {
  // With "=" as delimiter, "=3D" gives "=" and "=41" gives "A", while "%41" is ordinary text and
  // stays. The decoded "=" is not read again as the start of an escape.
  EXPECT_EQ(DecodeEscapes("a=3D=41%41", '='), "a=A%41");
  EXPECT_EQ(DecodeEscapes("soft=\r\nbreak", '='), "softbreak");
}

}  // namespace
}  // namespace net
