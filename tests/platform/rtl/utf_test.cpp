#include "platform/rtl/utf.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// The JSON reader decodes the pieces of a text between ASCII characters one by one and
// the writers encode piece by piece: that only works if a piece converts as it does inside
// the whole text, malformed sequences included.
TEST(Utf, PiecesCutAtAsciiConvertAsTheWhole) {
  const std::string texts[] = {
      "plain", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9D\x84\x9E", "\xC3\"\xFF\xFEx\xE2\x82", "\xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80",
      "\xF0\x9D\x84", "",
  };
  for (const std::string& text : texts) {
    const rtl::String whole = rtl::Utf8ToString(text);
    rtl::String pieces;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) continue;
      const std::string_view piece(text.data() + from, i - from);
      const std::size_t had = pieces.size();
      pieces.resize(had + piece.size());
      pieces.resize(had + rtl::Utf8ToUtf16(piece, pieces.data() + had));
      if (i < text.size()) pieces.push_back(static_cast<char16_t>(text[i]));
      from = i + 1;
    }
    EXPECT_EQ(pieces, whole) << text;

    std::string back(3 * whole.size(), '\0');
    back.resize(rtl::Utf16ToUtf8(whole, back.data()));
    EXPECT_EQ(back, rtl::StringToUtf8(whole));
  }
  const rtl::String lone(u"a\xD800" u"b\xDC00", 4);
  EXPECT_EQ(rtl::StringToUtf8(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(rtl::StringToUtf8(u"\U0001D11E"), "\xF0\x9D\x84\x9E");
}
