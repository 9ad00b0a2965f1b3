/*
 * Exercises the conversions between address text and address bytes, then the resolving of hosts
 * and ports into socket addresses, and last the start of the socket layer when its library can't
 * be loaded. The address cases are tables of literals run through one loop each, with the text
 * streamed on failure where validity is checked. Resolving uses numeric literals and a well-known
 * service name, so no outside host is needed. The final test changes the process-wide load count
 * of the socket library and has to put it back.
 */
#include <gtest/gtest.h>

#include "net/address_text.h"
#include "net/net_sock_error.h"
#include "net/socket_binding.h"
#include "platform/rtl/object.h"
#include "platform/rtl/string_list.h"
#include "platform/sys/sockets.h"

namespace {

// Blanks around the numbers and leading zeros are accepted, while signs, empty parts and values
// above 255 are not. The part of eleven digits checks that a number too large for an integer is
// refused rather than wrapped into range.
TEST(AddressTextTest, IPv4TextForms) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"1.2.3.4", true},
      {" 1 . 2 .3. 4 ", true},
      {"0.0.0.0", true},
      {"255.255.255.255", true},
      {"256.1.1.1", false},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"1.2.3.", false},
      {"a.b.c.d", false},
      {"", false},
      {"1.2.3.-4", false},
      {"01.2.3.4", true},
      {"99999999999.1.1.1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(net::IsIPv4Text(c.text), c.valid) << c.text;

  EXPECT_TRUE(net::IsDecimalByte("255"));
  EXPECT_FALSE(net::IsDecimalByte("256"));
  EXPECT_FALSE(net::IsDecimalByte(""));
  EXPECT_EQ(net::IPv4ToBytes("10.0.255.7"), (net::TIPv4Bytes{10, 0, 255, 7}));
  // A part that is no number becomes 0 and so does a missing one, without an error: "x" gives the
  // second byte and the absent fourth part gives the last. Callers that must tell bad text from
  // zeros check it with IsIPv4Text first.
  EXPECT_EQ(net::IPv4ToBytes("1.x.3"), (net::TIPv4Bytes{1, 0, 3, 0}));
}

TEST(AddressTextTest, IPv6TextForms) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"::", true},
      {"::1", true},
      {"1:2", true},
      {"fe80::1%4", true},
      {"2001:db8:0:0:0:0:2:1", true},
      {"2001:DB8::FFFF", true},
      // A trailing gap is a complete address.
      {"1::", true},
      {"fe80::", true},
      {"1:2:3:4:5:6:7::", true},
      {"1::2::3", false},
      {"abcd", false},
      {"host:80", false},
      {"1:2:3:4:5:6:7:8:9", false},
      {"1:2:3:4:5:6:7:8::", false},
      {"12345::1", false},
      {"fe80::1%zz", false},
      {":1", false},
      {"1:", false},
      {":", false},
      {":::", false},
      {":::1", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(net::IsIPv6Text(c.text), c.valid) << c.text;
}

// Builds an address from 16-bit groups, high byte first: 0x2001 becomes 0x20, 0x01. Groups left
// out at the end stay zero; more than eight would write past the array.
net::TIPv6Bytes Groups(std::initializer_list<unsigned> groups) {
  net::TIPv6Bytes bytes{};
  std::size_t i = 0;
  for (unsigned g : groups) {
    bytes[i++] = static_cast<rtl::Byte>(g >> 8);
    bytes[i++] = static_cast<rtl::Byte>(g & 0xFF);
  }
  return bytes;
}

// In the first row the run of three zeros wins over the earlier run of two. Of two equally long
// runs the first is shortened, as in "1::2:0:0:3:4", and a single zero group is shortened too. An
// address of zeros only keeps a final digit, "::0".
TEST(AddressTextTest, IPv6BytesToTextShortensTheLongestZeroRun) {
  const struct {
    net::TIPv6Bytes bytes;
    const char* text;
  } cases[] = {
      {Groups({0, 0, 1, 0, 0, 0, 2, 0}), "0:0:1::2:0"},
      {Groups({1, 0, 2, 0, 0, 3, 4, 5}), "1:0:2::3:4:5"},
      {Groups({0, 0, 0, 0, 0, 0, 0, 0}), "::0"},
      {Groups({0, 0, 0, 0, 0, 0, 0, 1}), "::1"},
      {Groups({0xfe80, 0, 0, 0, 0, 0, 0, 0}), "fe80::"},
      {Groups({1, 0, 0, 2, 0, 0, 3, 4}), "1::2:0:0:3:4"},
      {Groups({1, 0, 2, 3, 4, 5, 6, 7}), "1::2:3:4:5:6:7"},
      {Groups({0x2001, 0xDB8, 1, 2, 3, 4, 5, 0xABCD}), "2001:db8:1:2:3:4:5:abcd"},
  };
  for (const auto& c : cases) EXPECT_EQ(net::IPv6BytesToText(c.bytes), c.text);
}

TEST(AddressTextTest, IPv6TextToBytesExpandsGaps) {
  EXPECT_EQ(net::IPv6TextToBytes("::1"), Groups({0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(net::IPv6TextToBytes("1::"), Groups({1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(net::IPv6TextToBytes("2001:db8::2:1"), Groups({0x2001, 0xdb8, 0, 0, 0, 0, 2, 1}));
  // Too many groups or a bad digit give sixteen zero bytes, the same bytes as the valid address
  // "::", so the result alone does not report failure. ExpandIPv6Text answers with an empty string
  // instead.
  EXPECT_EQ(net::IPv6TextToBytes("1:2:3:4:5:6:7:8:9"), net::TIPv6Bytes{});
  EXPECT_EQ(net::IPv6TextToBytes("1::zz"), net::TIPv6Bytes{});
  EXPECT_EQ(net::ExpandIPv6Text("::"), "0:0:0:0:0:0:0:0");
  EXPECT_EQ(net::ExpandIPv6Text("1::2"), "1:0:0:0:0:0:0:2");
  EXPECT_EQ(net::ExpandIPv6Text(""), "");
  EXPECT_EQ(net::ExpandIPv6Text("1:2:3:4:5:6:7:8:9"), "");
  for (const char* text : {"::1", "fe80::", "1:0:2::3:4:5", "2001:db8:1:2:3:4:5:abcd"})
    EXPECT_EQ(net::IPv6BytesToText(net::IPv6TextToBytes(text)), text);
}

TEST(SocketBindingTest, ResolvesLoopbackAndWildcardLiterals) {
  sys::TVarSin sin;
  ASSERT_EQ(net::ResolveSockAddr(sin, "127.0.0.1", "8080", AF_INET, IPPROTO_TCP, SOCK_STREAM, true), 0);
  EXPECT_EQ(sin.AddressFamily, AF_INET);
  EXPECT_EQ(net::SockAddrText(sin), "127.0.0.1");
  EXPECT_EQ(net::SockAddrPort(sin), 8080);

  ASSERT_EQ(net::ResolveSockAddr(sin, "0.0.0.0", "0", AF_INET, IPPROTO_TCP, SOCK_STREAM, true), 0);
  EXPECT_EQ(net::SockAddrText(sin), "0.0.0.0");

  ASSERT_EQ(net::ResolveSockAddr(sin, "::1", "443", AF_INET6, IPPROTO_TCP, SOCK_STREAM, true), 0);
  EXPECT_EQ(sin.AddressFamily, AF_INET6);
  EXPECT_EQ(net::SockAddrText(sin), "::1");
  EXPECT_EQ(net::SockAddrPort(sin), 443);

  // With the family open and IPv6 tried first, an IPv4 literal is found by the second pass.
  ASSERT_EQ(net::ResolveSockAddr(sin, "10.1.2.3", "80", AF_UNSPEC, IPPROTO_TCP, SOCK_STREAM, false), 0);
  EXPECT_EQ(sin.AddressFamily, AF_INET);
  EXPECT_EQ(net::SockAddrText(sin), "10.1.2.3");

  // A zeroed address has no IPv4 or IPv6 family, so there is nothing to print.
  sys::TVarSin none{};
  EXPECT_EQ(net::SockAddrText(none), "");
}

TEST(SocketBindingTest, ServicePortsAndHostAddresses) {
  EXPECT_EQ(net::ResolveServicePort("8081", AF_INET, IPPROTO_TCP, SOCK_STREAM), 8081);
  EXPECT_EQ(net::ResolveServicePort("http", AF_INET, IPPROTO_TCP, SOCK_STREAM), 80);
  EXPECT_EQ(net::ResolveServicePort("no-such-service-name", AF_INET, IPPROTO_TCP, SOCK_STREAM), 0);

  rtl::Owned<rtl::TStringList> list(rtl::Create<rtl::TStringList>());
  net::ResolveHostAddresses("127.0.0.1", AF_INET, 0, 0, list.get());
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Strings(0), u"127.0.0.1");
  net::ResolveHostAddresses("127.0.0.1", AF_INET6, IPPROTO_TCP, SOCK_STREAM, list.get());
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Strings(0), u"0.0.0.0");
}

TEST(SocketBindingTest, StartUpFailsWithTheLoadErrorWhenTheLibraryIsMissing) {
  // The library is counted by loads, so it takes as many unloads to make it really absent. The
  // number is kept to restore the count for tests that run later in this process.
  rtl::Integer held = 0;
  while (sys::SocketLibraryLoaded()) {
    sys::UnloadSocketLibrary();
    ++held;
  }
  const bool previous = sys::SetSocketLibraryLoadFailure(true);
  bool raised = false;
  try {
    net::StartSocketLayer();
  } catch (const net::ENetSockError& e) {
    raised = true;
    EXPECT_EQ(e.Message(), u"Error loading Socket interface (ws2_32.dll)!");
    // The load failure carries no socket error number, so the code is 0 and both texts are the
    // same.
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_EQ(e.ErrorMessage(), e.Message());
  }
  EXPECT_TRUE(raised);
  // The forced failure has to be lifted before the reloads, or they would fail as well.
  sys::SetSocketLibraryLoadFailure(previous);
  for (rtl::Integer i = 0; i < held; ++i) sys::LoadSocketLibrary(u"ws2_32.dll");
  EXPECT_EQ(sys::SocketLibraryRefCount(), held);
  EXPECT_EQ(net::SocketLayerWSAData().wVersion, 0x0202);
}

}  // namespace
