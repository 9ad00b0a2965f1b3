#include "logging/utf8_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/utf.h"

namespace logging {
namespace {

// The pieces written one after another give the bytes of their joined text.
void ExpectJoinedBytes(const std::vector<std::u16string>& Pieces) {
  std::string Out = "left over from the entry before";
  TLogUtf8Writer Writer(Out);
  std::u16string Joined;
  for (const std::u16string& Piece : Pieces) {
    Writer.append(Piece.data(), Piece.size());
    Joined += Piece;
  }
  Writer.Finish();
  EXPECT_EQ(Out, rtl::StringToUtf8(Joined));
}

}  // namespace

// Runs of ASCII are taken several units at a time: a character beyond ASCII at any place
// of such a run, or at its end, keeps its bytes and the units around it keep theirs.
TEST(LogUtf8Writer, NonAsciiAnywhereInAnAsciiRun) {
  for (const std::u16string Other : {u"é", u"Ж", u"€", u"\U0001F600", u"\u0080", u"\u07FF"})
    for (std::size_t Length = 1; Length <= 20; ++Length)
      for (std::size_t At = 0; At <= Length; ++At) {
        std::u16string Text(Length, u'a');
        for (std::size_t I = 0; I < Length; ++I) Text[I] = static_cast<char16_t>(u'a' + I % 26);
        Text.insert(At, Other);
        ExpectJoinedBytes({Text});
        ExpectJoinedBytes({Text.substr(0, At + 1), Text.substr(At + 1)});
      }
}

TEST(LogUtf8Writer, SurrogatesAcrossPieces) {
  const std::vector<std::vector<std::u16string>> Cases = {
      {u"abcdefgh\xD83D", u"\xDE00ijklmnop"},  // a pair split between pieces
      {u"abcdefgh\xD83D", u"ijklmnop"},        // a high half without its low half
      {u"abcdefgh\xD83D"},                     // a high half at the very end
      {u"\xDE00" u"abcdefghij"},               // a low half alone
      {u"", u"abcdefgh", u"", u"ijklmnopq"},
  };
  for (const auto& Pieces : Cases) ExpectJoinedBytes(Pieces);
}

}  // namespace logging
