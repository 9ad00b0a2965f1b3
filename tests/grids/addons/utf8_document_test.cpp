// The UTF-8 document the CSV exporter builds: whatever pieces it is given, its bytes are
// those of the whole text encoded at once.

#include "grids/addons/utf8_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/utf.h"

namespace {

std::string EncodedAtOnce(const std::u16string& Text) {
  std::string bytes(3 * Text.size(), '\0');
  bytes.resize(rtl::Utf16ToUtf8(Text, bytes.data()));
  return bytes;
}

TEST(Utf8DocumentTest, PiecesCutAnywhereGiveTheBytesOfTheWholeText) {
  // ASCII, Cyrillic, a pair (U+1F600), lone halves of both kinds, and NUL.
  const std::vector<char16_t> units = {u'a', u'"', u'Ж', 0xD83D, 0xDE00, 0xD800, 0xDC00, u'\0', u';', 0xDBFF};
  unsigned seed = 7;
  const auto next = [&seed](unsigned Bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % Bound;
  };
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const unsigned length = next(40);
    for (unsigned i = 0; i < length; ++i) text += units[next(static_cast<unsigned>(units.size()))];
    vd::TUtf8Document document;
    // A previous document must leave nothing behind.
    const char16_t leftOver[] = {u'x', 0xD83D};
    document.Append(std::u16string_view(leftOver, 2));
    document.Clear();
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t size = std::min<std::size_t>(next(4), text.size() - at);
      if (size == 1 && next(2) == 0)
        document.Append(text[at]);
      else
        document.Append(std::u16string_view(text).substr(at, size));
      at += size;
    }
    ASSERT_EQ(std::string(document.Bytes()), EncodedAtOnce(text)) << "round " << round;
  }
}

// A document's bytes with Text appended quoted in one pass, or piece by piece: the quote,
// each unit with a quote doubled, the quote. Waiting: a high half waits before the text.
std::string QuotedAtOnce(std::u16string_view Text, char16_t Quote, bool Waiting) {
  vd::TUtf8Document document;
  if (Waiting) document.Append(char16_t{0xD83D});
  document.AppendQuoted(Text, Quote);
  return std::string(document.Bytes());
}
std::string QuotedByPieces(std::u16string_view Text, char16_t Quote, bool Waiting) {
  vd::TUtf8Document document;
  if (Waiting) document.Append(char16_t{0xD83D});
  document.Append(Quote);
  for (const char16_t unit : Text) {
    document.Append(unit);
    if (unit == Quote) document.Append(Quote);
  }
  document.Append(Quote);
  return std::string(document.Bytes());
}

// The quoted form the CSV writer appends in one pass is the bytes of its pieces appended
// one by one: the quote, each run up to and with a quote, the doubling quote, the quote.
TEST(Utf8DocumentTest, AQuotedTextIsTheBytesOfItsPiecesAppendedOneByOne) {
  const std::vector<char16_t> units = {u'a', u'"', u'\'', u'Ж', 0xD83D, 0xDE00, 0xD800, 0xDC00, u'\r', u'\n', u' '};
  unsigned seed = 11;
  const auto next = [&seed](unsigned Bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % Bound;
  };
  // A surrogate as the quote, and a high half left waiting before the text, take the
  // piece by piece road themselves; the others must match it.
  for (const char16_t quote : {u'"', u'\'', u'Ж', char16_t{0xD83D}}) {
    for (int round = 0; round < 200; ++round) {
      std::u16string text;
      const unsigned length = next(24);
      for (unsigned i = 0; i < length; ++i) text += units[next(static_cast<unsigned>(units.size()))];
      const bool waiting = next(3) == 0;
      ASSERT_EQ(QuotedAtOnce(text, quote, waiting), QuotedByPieces(text, quote, waiting))
          << "quote " << static_cast<int>(quote) << ", round " << round;
    }
  }
}

// Long runs of plain ASCII are copied several units at a time, the end of a text of eight or
// more units over bytes already written: a quote, a non-ASCII unit or a pair at any place
// of such a run, and every length around the steps, give the same bytes as the pieces.
TEST(Utf8DocumentTest, PlainRunsWithAnOddUnitAnywhereAreTheBytesOfTheirPieces) {
  const std::u16string odd[] = {u"\"", u"'", u"\u0416", u"\U0001F600", u"\u00E9", u"\u007F", u"\u0080"};
  for (const char16_t quote : {u'"', u'\''}) {
    for (std::size_t length = 0; length <= 34; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        for (const std::u16string& unit : odd) {
          std::u16string text;
          for (std::size_t i = 0; i < length; ++i) text += static_cast<char16_t>(u'A' + i % 26);
          // At == Length: the run alone, without an odd unit.
          if (at < length) text.replace(at, 1, unit);
          ASSERT_EQ(QuotedAtOnce(text, quote, false), QuotedByPieces(text, quote, false))
              << "length " << length << ", at " << at << ", quote " << static_cast<int>(quote);
        }
      }
    }
  }
}

}  // namespace
