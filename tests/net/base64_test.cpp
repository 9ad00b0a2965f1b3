/*
 * Checks the text-to-Base64 encoders against known results, including zero bytes, bytes above 0x7F
 * and a caller-supplied table.
 */
#include <gtest/gtest.h>

#include "net/helpers.h"
#include "platform/rtl/exceptions.h"

namespace net {
namespace {

TEST(NetBase64, EncodesWithPadding) {
  struct Case {
    std::string Value, Result;
  };
  const Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"user:pass", "dXNlcjpwYXNz"},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xFF\xFF\xFF", "////"},
      {"\xFB\xEF\xBE", "++++"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64EncodeText(c.Value), c.Result) << c.Value;
}

// Integer division rounds the group count up: n = 4 gives (4 + 2) / 3 * 4 = 8 characters, and n =
// 0 gives none.
TEST(NetBase64, OutputLengthIsFourPerStartedGroupOfThree) {
  std::string value;
  for (int n = 0; n < 64; ++n) {
    EXPECT_EQ(Base64EncodeText(value).size(), std::size_t((n + 2) / 3 * 4));
    value += static_cast<char>(n * 37);
  }
}

TEST(NetBase64, EncodeBase64WithUsesTheTableAndItsPaddingCharacter) {
  const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";
  // The two bytes split into the indexes 62, 62 and 60, giving "--8"; the missing third byte
  // becomes the table's entry 64, the dot.
  EXPECT_EQ(EncodeBase64With("\xFB\xEF", table), "--8.");
  EXPECT_EQ(EncodeBase64With("\xFF", table), "_w..");
  // A table without the padding position would be read past its end.
  EXPECT_THROW(EncodeBase64With("a", "ABC"), rtl::EArgumentException);
}

}  // namespace
}  // namespace net
