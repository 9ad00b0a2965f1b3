/*
 * Checks the filters that decide whether an appender writes an event, first one by one and then
 * chained on an appender. Decide answers accept, deny or neutral: for the level-match and string
 * filters the accept flag turns a match into accept or deny, and anything else is neutral. In a
 * chain the first answer that is not neutral settles the matter, so the order in which filters are
 * added counts.
 */
#include "logging/filter.h"

#include <gtest/gtest.h>

#include "logging/filter_level.h"
#include "logging/filter_string.h"
#include "tests/logging/appender_fixtures.h"

namespace logging {
namespace {

using testing::Event;
using testing::New;

struct TLevelCase {
  TLogLevel* Level;
  TLogFilterDecision Expected;
};

TEST(LogFilter, LevelMatchForWarnWithoutAcceptDeniesWarnOnly) {
  // With the flag off a match means deny, while the other levels stay neutral rather than
  // accepted, so a later filter still has its say.
  auto Filter = New<TLogLevelMatchFilter>(logging::Warn, false);
  for (const TLevelCase& C : {TLevelCase{logging::Debug, fdNeutral}, TLevelCase{logging::Info, fdNeutral},
                              TLevelCase{logging::Warn, fdDeny}, TLevelCase{logging::Error, fdNeutral}})
    EXPECT_EQ(Filter->Decide(Event(C.Level, u"m")), C.Expected) << rtl::StringToUtf8(C.Level->Name());
}

TEST(LogFilter, LevelRangeAcceptsInsideAndLeavesTheRestToOthers) {
  // The upper bound comes first, then the lower. Both ends belong to the range: Info and Error
  // themselves are accepted, Debug below and Fatal above are neutral.
  auto Filter = New<TLogLevelRangeFilter>(logging::Error, logging::Info, true);
  for (const TLevelCase& C :
       {TLevelCase{logging::Debug, fdNeutral}, TLevelCase{logging::Info, fdAccept}, TLevelCase{logging::Warn, fdAccept},
        TLevelCase{logging::Error, fdAccept}, TLevelCase{logging::Fatal, fdNeutral}})
    EXPECT_EQ(Filter->Decide(Event(C.Level, u"m")), C.Expected) << rtl::StringToUtf8(C.Level->Name());
}

TEST(LogFilter, MadeByClassNameStartsFromInitAndMatchesNothing) {
  rtl::RefPtr<TLogLevelRangeFilter> Range(
      static_cast<TLogLevelRangeFilter*>(TLogLevelRangeFilter::StaticClass()->Create()));
  EXPECT_FALSE(Range->AcceptOnMatch());
  // Only the minimum is set. Info and Fatal lie at or above it, yet both stay neutral, so a range
  // with one bound missing matches nothing.
  Range->SetOption(u"minimum", u"info");
  for (TLogLevel* Level : {logging::Debug, logging::Info, logging::Fatal})
    EXPECT_EQ(Range->Decide(Event(Level, u"m")), fdNeutral);

  rtl::RefPtr<TLogLevelMatchFilter> Match(
      static_cast<TLogLevelMatchFilter*>(TLogLevelMatchFilter::StaticClass()->Create()));
  // No match level is set. Had it started as debug, which is what an unknown level name gives,
  // this event would have matched and the answer would not be neutral.
  EXPECT_EQ(Match->Decide(Event(logging::Debug, u"m")), fdNeutral);
}

TEST(LogFilter, OptionsReadLevelsExactlyAndBooleansWithTheirDefaults) {
  auto Filter = New<TLogLevelMatchFilter>();
  Filter->SetOption(u"match", u"error");
  EXPECT_EQ(Filter->MatchLevel(), logging::Error);
  Filter->SetOption(u"match", u"ERROR");  // names keep their case: no such level, so debug
  EXPECT_EQ(Filter->MatchLevel(), logging::Debug);

  // The words alternate so that each check sees the flag change. Empty and unknown texts both
  // switch it back on, so they mean the default, true, and not "leave as it is"; ignoreCase on the
  // string filter treats unknown words the other way.
  Filter->SetOption(u"acceptOnMatch", u"no");
  EXPECT_FALSE(Filter->AcceptOnMatch());
  Filter->SetOption(u"acceptOnMatch", u"");
  EXPECT_TRUE(Filter->AcceptOnMatch());
  Filter->SetOption(u"acceptOnMatch", u"False");
  EXPECT_FALSE(Filter->AcceptOnMatch());
  Filter->SetOption(u"acceptOnMatch", u"perhaps");
  EXPECT_TRUE(Filter->AcceptOnMatch());
  Filter->SetOption(u"AcceptOnMatch", u"no");  // option names are matched exactly
  EXPECT_TRUE(Filter->AcceptOnMatch());
  // The look-up ignores case and finds the pair written last, so the stored text can say "no"
  // while the flag itself is still true.
  EXPECT_EQ(Filter->GetOption(u"acceptonmatch"), u"no");  // but every pair is stored

  auto Range = New<TLogLevelRangeFilter>();
  Range->SetOption(u"maximum", u"fatal");
  Range->SetOption(u"minimum", u"warn");
  EXPECT_EQ(Range->MaxLevel(), logging::Fatal);
  EXPECT_EQ(Range->MinLevel(), logging::Warn);
}

TEST(LogFilter, StringFilterFindsTextWithOrWithoutCase) {
  struct TCase {
    const char16_t* Match;
    bool IgnoreCase;
    const char16_t* Message;
    TLogFilterDecision Expected;
  };
  // Accept is on in each row, so neutral means "not found". An empty match text finds nothing,
  // although an empty string occurs in any text, and the Cyrillic row needs case folding beyond
  // ASCII.
  for (const TCase& C : {
           TCase{u"Timeout", true, u"Read TIMEOUT after 5 s", fdAccept},
           TCase{u"Timeout", false, u"Read TIMEOUT after 5 s", fdNeutral},
           TCase{u"Timeout", false, u"Timeout", fdAccept},
           TCase{u"", false, u"anything", fdNeutral},
           TCase{u"ошибка", true, u"Сервер: ОШИБКА связи", fdAccept},
       }) {
    auto Filter = New<TLogStringFilter>(C.Match, true, C.IgnoreCase);
    EXPECT_EQ(Filter->Decide(Event(logging::Info, C.Message)), C.Expected) << rtl::StringToUtf8(C.Message);
  }
}

TEST(LogFilter, StringFilterOptions) {
  auto Filter = New<TLogStringFilter>();
  Filter->SetOption(u"match", u"disk");
  Filter->SetOption(u"ignoreCase", u"yes");
  EXPECT_TRUE(Filter->IgnoreCase());
  Filter->SetOption(u"ignoreCase", u"sometimes");  // not a Boolean word: the setting stays
  EXPECT_TRUE(Filter->IgnoreCase());
  EXPECT_EQ(Filter->Decide(Event(logging::Info, u"DISK full")), fdDeny);  // made by name: accept off
  // Unlike an empty pattern or title on a layout, an empty match text replaces the old one, and
  // the filter then stops matching.
  Filter->SetOption(u"match", u"");
  EXPECT_EQ(Filter->Match(), u"");
  EXPECT_EQ(Filter->Decide(Event(logging::Info, u"DISK full")), fdNeutral);
}

TEST(LogFilter, DenyAllDeniesWhateverItsAcceptFlag) {
  EXPECT_EQ(New<TLogDenyAllFilter>(true)->Decide(Event(logging::Fatal, u"m")), fdDeny);
  EXPECT_EQ(New<TLogDenyAllFilter>(false)->Decide(Event(logging::Fatal, u"m")), fdDeny);
}

// The chain on an appender: deny drops, accept writes without asking further, neutral
// passes on, and nothing deciding writes.
TEST(LogFilterChain, DecidesInListOrder) {
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  auto First = New<testing::TFixedFilter>(fdNeutral);
  auto Errors = New<TLogLevelMatchFilter>(logging::Error, true);
  auto DenyAll = New<TLogDenyAllFilter>();
  Appender->AddFilter(First);
  Appender->AddFilter(Errors);
  Appender->AddFilter(DenyAll);
  Appender->AddFilter(Errors);  // no duplicates
  EXPECT_EQ(Appender->Filters().size(), 3u);

  // Info gets neutral from First and Errors and is dropped by DenyAll. Error is accepted by Errors
  // before DenyAll is reached. First stands in front and is asked both times, hence the count of
  // 2.
  Appender->Append(Event(logging::Info, u"info"));
  Appender->Append(Event(logging::Error, u"error"));
  EXPECT_EQ(Appender->Texts, (std::vector<String>{u"error - error\r\n"}));
  EXPECT_EQ(First->Asked, 2);

  Appender->RemoveFilter(DenyAll);
  Appender->Append(Event(logging::Warn, u"warn"));  // nobody decides: written
  EXPECT_EQ(Appender->Texts.back(), u"warn - warn\r\n");
}

TEST(LogFilterChain, DenyAllFirstWritesNothingWhateverFollows) {
  auto Appender = New<testing::TRecordingAppender>(u"rec");
  auto Later = New<testing::TFixedFilter>(fdAccept);
  Appender->AddFilter(New<TLogDenyAllFilter>(true));
  Appender->AddFilter(Later);
  for (TLogLevel* Level : {logging::Debug, logging::Error, logging::Fatal}) Appender->Append(Event(Level, u"m"));
  EXPECT_TRUE(Appender->Texts.empty());
  // Later would have accepted, so a count of 0 shows that the walk stops at the first deny and a
  // later accept cannot overrule it.
  EXPECT_EQ(Later->Asked, 0);

  // With the chain empty the same appender writes again, which shows that the silence above was
  // the filters' doing.
  Appender->RemoveAllFilters();
  Appender->Append(Event(logging::Info, u"m"));
  EXPECT_EQ(Appender->Texts.size(), 1u);
}

}  // namespace
}  // namespace logging
