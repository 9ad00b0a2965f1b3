/*
 * Checks the text that the pattern, simple and HTML layouts make from an event. The fixture
 * freezes the clock so that dates can be compared exactly, and empties the nested context around
 * each test. Thread id and user, computer and application names differ between machines, so the
 * expected texts are built from sys calls at run time. Bad patterns are tried both on a layout
 * called directly, where formatting throws, and behind an appender, where the logging call must
 * not.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "logging/appender.h"
#include "logging/event.h"
#include "logging/hierarchy.h"
#include "logging/layout_html.h"
#include "logging/layout_pattern.h"
#include "logging/layout_simple.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "logging/ndc.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/process.h"
#include "tests/logging/appender_fixtures.h"

namespace logging {
namespace {

using testing::New;

// Keeps the written texts in memory. It overrides only WriteText, so layout, formatting and error
// handling run through the base class as they would for another appender.
class TTextAppender : public TLogCustomAppender {
  RTL_CLASS(TTextAppender, TLogCustomAppender)
 public:
  using TLogCustomAppender::TLogCustomAppender;
  std::vector<String> Texts;

 protected:
  void WriteText(const String& Text) override { Texts.push_back(Text); }
};

// Events of the logger "layout.test", 1234 ms after the framework's start unless told
// otherwise, formatted while the clock reads 2024-03-05 07:08:09.045.
class LogLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context is held statically by TLogNDC and not by the fixture, so entries left from
    // elsewhere would show up in %x and in the HTML context cells.
    TLogNDC::Remove();
    Clock.SetNow(rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 45));
  }
  void TearDown() override { TLogNDC::Remove(); }

  TLogEvent MakeEvent(TLogLevel* Level, const String& Message, const rtl::Exception* Err = nullptr,
                      Integer ElapsedMs = 1234) {
    // Times are doubles counting days, so milliseconds become a fraction of a day: 1234 /
    // 86400000. The cast keeps the division in floating point. A negative value gives an event
    // from before the start.
    return TLogEvent(Level, Logger, Message, Err, LogStartTime() + static_cast<double>(ElapsedMs) / rtl::MSecsPerDay);
  }
  static String WithPattern(const String& Pattern, const TLogEvent& Event) {
    return New<TLogPatternLayout>(Pattern)->Format(Event);
  }

  rtl::VirtualClock Clock;
  // Members are destroyed in reverse order, so this one ends before the Clock it was built on.
  rtl::ScopedClock UseClock{Clock};
  TLogLogger* Logger = TLogLogger::GetLogger(u"layout.test");
  const rtl::EConvertError Boom{u"boom"};
};

TEST_F(LogLayoutTest, PatternConversions) {
  TLogNDC::Push(u"outer");
  TLogNDC::Push(u"inner");
  const String Tid = rtl::IntToStr(sys::GetCurrentThreadId());
  const String App = sys::ApplicationName();
  // A specifier cut off by the end of the pattern counts as m: "[%-10" gives X and nine blanks.
  // Precision cuts before width pads, so "%10.3c" turns "layout.test" into "lay" behind seven
  // blanks. The zero in "%08r" does not pad with zeros; four blanks precede 1234. The rows for n,
  // a and w expect no padding despite their widths.
  const std::vector<std::pair<String, String>> Cases = {
      {u"%-5p|%m", u"warn |X"},
      {u"%%%n", u"%\r\n"},
      {u"%5%", u"%"},
      {u"%%d", u"%d"},
      {u"[%-10", u"[X         "},
      {u"%5.3t", rtl::Format(u"%5.3d", {sys::GetCurrentThreadId()})},
      {u"%t", Tid},
      {u"%r ms", u"1234 ms"},
      {u"%08r", u"    1234"},
      {u"[%c]", u"[layout.test]"},
      {u"%.6c", u"layout"},
      {u"%10.3c|", u"       lay|"},
      {u"%C %F %l %L %M", u"Unknown Unknown Unknown Unknown Unknown"},
      {u"%e/%m", u"boom/X"},
      {u"%x", u"outer|inner"},
      {u"%-3a|%9w", App + u"|" + sys::GetUserName()},
      {u"%h", sys::GetComputerName()},
      {u"%10n", u"\r\n"},
      {u"%m%m", u"XX"},
      {u"%0:m", u"X"},
      {u"plain text", u"plain text"},
      {u"", u""},
  };
  const TLogEvent Event = MakeEvent(Warn, u"X", &Boom);
  for (const auto& [Pattern, Expected] : Cases)
    EXPECT_EQ(WithPattern(Pattern, Event), Expected) << rtl::StringToUtf8(Pattern);
}

TEST_F(LogLayoutTest, DateUsesTheDefaultOrTheConfiguredFormatAndIgnoresFlags) {
  const TLogEvent Event = MakeEvent(Info, u"m");
  auto Layout = New<TLogPatternLayout>(u"%d");
  EXPECT_EQ(Layout->Format(Event), u"2024-03-05T07:08:09.045");
  // Here mm is the month and nn the minutes, which is why 03 and 08 come out in different places.
  Layout->SetOption(u"dateFormat", u"yyyy-mm-dd hh:nn:ss.zzz");
  EXPECT_EQ(Layout->Format(Event), u"2024-03-05 07:08:09.045");
  // An empty date format leaves the previous one in force: the next result still has a blank, not
  // the T of the default, between date and time.
  Layout->SetOption(u"dateFormat", u"");
  Layout->SetOption(u"pattern", u"%10d|%-3d");
  EXPECT_EQ(Layout->Format(Event), u"2024-03-05 07:08:09.045|2024-03-05 07:08:09.045");

  Layout->SetOption(u"pattern", u"%d %p [%c] (%h:%w:%a:%t) - %m%n");
  EXPECT_EQ(Layout->Format(Event), u"2024-03-05 07:08:09.045 info [layout.test] (" + sys::GetComputerName() + u":" +
                                       sys::GetUserName() + u":" + sys::ApplicationName() + u":" +
                                       rtl::IntToStr(sys::GetCurrentThreadId()) + u") - m\r\n");
}

// The date text is reused within one millisecond only: the next millisecond, or another
// date format, gives fresh text.
TEST_F(LogLayoutTest, DateTextFollowsTheClockFromOneMillisecondToTheNext) {
  const TLogEvent Event = MakeEvent(Info, u"m");
  auto Layout = New<TLogPatternLayout>(u"%d|%d");
  EXPECT_EQ(Layout->Format(Event), u"2024-03-05T07:08:09.045|2024-03-05T07:08:09.045");
  // The event stays the same and only the clock moves, yet the text changes: %d shows the time of
  // formatting, not the event's own time stamp.
  Clock.SetNow(rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 46));
  EXPECT_EQ(Layout->Format(Event), u"2024-03-05T07:08:09.046|2024-03-05T07:08:09.046");
  Layout->SetOption(u"dateFormat", u"zzz");
  EXPECT_EQ(Layout->Format(Event), u"046|046");
  // The clock steps back here, so reuse has to depend on the millisecond being equal and not on
  // time having moved forward.
  Clock.SetNow(rtl::EncodeDateTime(2024, 3, 5, 7, 8, 9, 45));
  EXPECT_EQ(Layout->Format(Event), u"045|045");
}

// Layouts of different date formats taking turns within one millisecond on one thread,
// and a layout made where a destroyed one lived, each get the text of their own format.
TEST_F(LogLayoutTest, DateTextIsKeptApartForEachLayoutAndFormat) {
  const TLogEvent Event = MakeEvent(Info, u"m");
  auto Iso = New<TLogPatternLayout>(u"%d");
  auto Short = New<TLogPatternLayout>(u"%d");
  Short->SetOption(u"dateFormat", u"zzz");
  // The second turn asks for each text after the other layout has had its go in the same
  // millisecond. A date text remembered by time alone would give one layout the other's text.
  for (int Turn = 0; Turn < 2; ++Turn) {
    EXPECT_EQ(Iso->Format(Event), u"2024-03-05T07:08:09.045");
    EXPECT_EQ(Short->Format(Event), u"045");
  }
  const std::pair<String, String> Fresh[] = {{u"ss", u"09"}, {u"nn", u"08"}};
  // Each layout dies at the end of its turn, and the next may get the same address. Recognising a
  // remembered text by the layout's address alone could then return "09" for the nn format.
  for (const auto& [Format, Text] : Fresh) {
    auto Layout = New<TLogPatternLayout>(u"%d");
    Layout->SetOption(u"dateFormat", Format);
    EXPECT_EQ(Layout->Format(Event), Text);
  }
}

TEST_F(LogLayoutTest, PlainSpecifiersFormatAsTheFormatRoutineDoes) {
  const std::vector<String> TextSpecifiers = {u"%s",     u"%-5s", u"%5s",  u"%.2s", u"%5.2s",
                                              u"%-5.2s", u"%0s",  u"%.0s", u"%.s",  u"%-s"};
  for (const String& Message : {String(), String(u"abc"), String(u"abcdefg")})
    for (const String& Specifier : TextSpecifiers) {
      // The format routine serves as the reference, and only the last letter differs: "%5.2s"
      // becomes "%5.2m", and "abc" should give three blanks and "ab" from both.
      String Pattern = Specifier;
      Pattern.back() = u'm';
      EXPECT_EQ(WithPattern(Pattern, MakeEvent(Info, Message)), rtl::Format(Specifier, {Message}))
          << rtl::StringToUtf8(Specifier) << " " << rtl::StringToUtf8(Message);
    }
  // For numbers precision is a minimum count of digits and not a cut, so "%5.3d" of 7 is two
  // blanks and "007".
  const std::vector<String> IntegerSpecifiers = {u"%d",     u"%5d",  u"%-5d", u"%.3d",  u"%5.3d",
                                                 u"%-6.4d", u"%.0d", u"%1d",  u"%.12d", u"%-.2d"};
  // The offset travels through a double of days and must come back as the same whole number of
  // milliseconds, also for -7, an event before the start.
  for (const Integer Elapsed : {0, 7, -7, 123456})
    for (const String& Specifier : IntegerSpecifiers) {
      String Pattern = Specifier;
      Pattern.back() = u'r';
      EXPECT_EQ(WithPattern(Pattern, MakeEvent(Info, u"m", nullptr, Elapsed)), rtl::Format(Specifier, {Elapsed}))
          << rtl::StringToUtf8(Specifier) << " " << Elapsed;
    }
}

TEST_F(LogLayoutTest, ParsingSplitsLiteralsAndSpecifiers) {
  struct TCase {
    String Pattern;
    // Kind 0 marks literal text. Otherwise the text is the specifier given to the format routine
    // and the kind is the pattern letter it came from.
    std::vector<std::pair<String, rtl::Char>> Parts;
  };
  // The pattern letter is replaced by the one the format routine knows: s for texts, d for
  // numbers, so "%5.3t" is kept as "%5.3d" with kind t. A letter that is no conversion does not
  // end a specifier: in "a% b" the b is read as part of it, the pattern ends, and "% bs" is left
  // with kind m. In "a% b%" the second percent sign ends it instead.
  const std::vector<TCase> Cases = {
      {u"[%-10", {{u"[", 0}, {u"%-10s", u'm'}}},   {u"%5.3t ms", {{u"%5.3d", u't'}, {u" ms", 0}}},
      {u"%5%%r", {{u"%5s", u'%'}, {u"%d", u'r'}}}, {u"a% b", {{u"a", 0}, {u"% bs", u'm'}}},
      {u"a% b%", {{u"a", 0}, {u"% bs", u'%'}}},
  };
  for (const TCase& Case : Cases) {
    auto Layout = New<TLogPatternLayout>(Case.Pattern);
    std::vector<std::pair<String, rtl::Char>> Parts;
    for (const TLogPatternPart& Part : Layout->PatternParts()) Parts.emplace_back(Part.Text, Part.Kind);
    EXPECT_EQ(Parts, Case.Parts) << rtl::StringToUtf8(Case.Pattern);
  }
}

TEST_F(LogLayoutTest, PatternNeverSetFormatsNothingAndEmptyOptionsChangeNothing) {
  auto Layout = New<TLogPatternLayout>();
  EXPECT_EQ(Layout->Format(MakeEvent(Info, u"m")), u"");
  Layout->SetOption(u"pattern", u"%m");
  Layout->SetOption(u"pattern", u"");
  EXPECT_EQ(Layout->Pattern(), u"%m");
  // The empty text is stored although it did not change the pattern, so the option and Pattern()
  // differ here: "" against "%m". The next check reads a date format that was never set and gets
  // the default.
  EXPECT_EQ(Layout->GetOption(u"PATTERN"), u"");
  EXPECT_EQ(Layout->GetOption(u"dateformat"), DefaultDateFormat);
  // Option names a layout acts on are matched exactly.
  Layout->SetOption(u"Pattern", u"%p");
  EXPECT_EQ(Layout->Pattern(), u"%m");
}

TEST_F(LogLayoutTest, BadSpecifierIsNamedWhenSetAndRaisesWhenFormatted) {
  sys::TDebugOutputCapture Internal;
  // Both mistakes are reported, so checking goes on after the first one. The report quotes the
  // specifier after its letter was replaced, hence "% s" for "% p". Setting a bad pattern only
  // reports; the exception waits until Format.
  auto Layout = New<TLogPatternLayout>(u"% p|%*m");
  EXPECT_EQ(Internal.Texts(),
            (std::vector<String>{
                u"error - Invalid specifier \"% s\" in pattern \"% p|%*m\": Format '% s' invalid or incompatible with "
                u"argument\r\n",
                u"error - Invalid specifier \"%*s\" in pattern \"% p|%*m\": Format '%*s' invalid or incompatible with "
                u"argument\r\n"}));
  EXPECT_THROW(Layout->Format(MakeEvent(Info, u"m")), rtl::EConvertError);
}

// A width or precision above 4096 would pad each entry with up to gigabytes of blanks: the
// specifier is invalid, named when set and refused when formatted, and 4096 still pads.
TEST_F(LogLayoutTest, HugeWidthOrPrecisionIsAnInvalidSpecifier) {
  const TLogEvent E = MakeEvent(Info, u"m");
  // The rows put the excess in width or precision, on texts and on the numeric t. 99999999999 does
  // not fit in 32 bits, so the limit must hold for numbers that would wrap round as well.
  for (const char16_t* Pattern : {u"%66666666m", u"%-4097p", u"%.4097m", u"%1.99999999999c", u"x%4097t"}) {
    sys::TDebugOutputCapture Internal;
    auto Layout = New<TLogPatternLayout>(Pattern);
    // An assertion that ends the test on failure, because the next lines read the first element.
    ASSERT_EQ(Internal.Texts().size(), 1u) << rtl::StringToUtf8(Pattern);
    EXPECT_EQ(Internal.Texts()[0].rfind(u"error - Invalid specifier", 0), 0u);
    EXPECT_NE(Internal.Texts()[0].find(u"above 4096"), String::npos);
    EXPECT_THROW(Layout->Format(E), rtl::EConvertError) << rtl::StringToUtf8(Pattern);
  }
  sys::TDebugOutputCapture Internal;
  EXPECT_EQ(WithPattern(u"%4096m", E), String(4095, u' ') + u"m");
  // The thread id is padded to 4096 digits, the default date has 23 characters, the line end 2 and
  // the bars 1 each: 4123 in all. The huge widths on d and n are no mistake, since those
  // conversions ignore them.
  EXPECT_EQ(WithPattern(u"%.4096t|%66666666d|%99999n", E).size(), 4096u + 1 + 23 + 1 + 2);
  EXPECT_TRUE(Internal.Texts().empty());
  // A good pattern set after a bad one formats again.
  auto Layout = New<TLogPatternLayout>(u"%5000m");
  Layout->SetPattern(u"%m");
  EXPECT_EQ(Layout->Format(E), u"m");
}

TEST_F(LogLayoutTest, BadPatternDoesNotMakeLoggingCallsThrow) {
  sys::TDebugOutputCapture Internal;
  // The %m in front of the bad specifier is valid, so the empty result below shows that a failed
  // entry is dropped whole and not written up to the fault.
  auto Appender = New<TTextAppender>(u"text", New<TLogPatternLayout>(u"%m|% p"));
  TLogLogger* Faulty = TLogLogger::GetLogger(u"layout.faulty");
  // Keeps these entries away from the appenders of parent loggers; the level makes sure that Error
  // gets through.
  Faulty->SetAdditive(false);
  Faulty->SetLevel(Debug);
  Faulty->AddAppender(Appender);
  EXPECT_NO_THROW(Faulty->Error(u"first"));
  EXPECT_NO_THROW(Faulty->Error(u"second"));
  Faulty->RemoveAllAppenders();
  EXPECT_TRUE(Appender->Texts.empty());
  // The pattern's mistake is named once when it is set, and the appender's only-once
  // handler reports the first failed entry and nothing after it.
  ASSERT_EQ(Internal.Texts().size(), 2u);
  EXPECT_EQ(Internal.Texts()[0].rfind(u"error - Invalid specifier \"% s\"", 0), 0u);
}

TEST_F(LogLayoutTest, SimpleLayoutWritesLevelAndMessage) {
  auto Layout = New<TLogSimpleLayout>();
  // The event carries an error, yet nothing of it appears in the line, in keeping with
  // IgnoresException being true.
  EXPECT_EQ(Layout->Format(MakeEvent(Warn, u"disk low", &Boom)), u"warn - disk low\r\n");
  EXPECT_EQ(Layout->ContentType(), u"text/plain");
  EXPECT_EQ(Layout->Header(), u"");
  EXPECT_EQ(Layout->Footer(), u"");
  EXPECT_TRUE(Layout->IgnoresException());
}

TEST_F(LogLayoutTest, HTMLLevelCellsAreColouredByLevel) {
  auto Layout = New<TLogHTMLLayout>();
  const String Tid = rtl::IntToStr(sys::GetCurrentThreadId());
  const std::vector<std::pair<TLogLevel*, String>> Cases = {
      {Debug, u"<font color=\"#339933\">debug</font>"},
      {Info, u"info"},
      {Warn, u"<font color=\"#993300\"><strong>warn</strong></font>"},
      {Fatal, u"<font color=\"#993300\"><strong>fatal</strong></font>"},
  };
  // The cells follow the header's order: time, thread, level, logger, context, message. The fifth
  // is empty because SetUp cleared the context. Info is the level with no markup around its name.
  for (const auto& [Level, Cell] : Cases)
    EXPECT_EQ(Layout->Format(MakeEvent(Level, u"m")), u"<tr><td>1234</td><td>" + Tid + u"</td><td>" + Cell +
                                                          u"</td><td>layout.test</td><td></td><td>m</td></tr>\r\n");
}

TEST_F(LogLayoutTest, HTMLRowsEscapeTextsAndGiveTheErrorARowOfItsOwn) {
  auto Layout = New<TLogHTMLLayout>();
  TLogNDC::Push(u"<ctx>");
  const String Tid = rtl::IntToStr(sys::GetCurrentThreadId());
  // The ampersand must not be escaped after the angle brackets, or "&lt;" would turn into
  // "&amp;lt;". The first event has no error and gives one row; the second gives two, the extra
  // one spanning all six columns.
  const rtl::EConvertError Markup{u"bad <input> & \"more\""};
  const String Rows =
      Layout->Format(MakeEvent(Info, u"a<b>&\"c'")) + Layout->Format(MakeEvent(Error, u"failed", &Markup));
  EXPECT_EQ(
      Rows,
      u"<tr><td>1234</td><td>" + Tid +
          u"</td><td>info</td><td>layout.test</td><td>&lt;ctx&gt;</td><td>a&lt;b&gt;&amp;&quot;c&#39;</td></tr>\r\n"
          u"<tr><td>1234</td><td>" +
          Tid +
          u"</td><td><font color=\"#993300\"><strong>error</strong></font></td><td>layout.test</td>"
          u"<td>&lt;ctx&gt;</td><td>failed</td></tr>\r\n"
          u"<tr><td bgcolor=\"#993300\" style=\"color: White; font-size: xx-small;\" colspan=\"6\">"
          u"bad &lt;input&gt; &amp; &quot;more&quot;</td></tr>\r\n");
}

TEST_F(LogLayoutTest, HTMLHeaderAndFooterFrameTheTable) {
  auto Layout = New<TLogHTMLLayout>();
  Layout->SetOption(u"title", u"Clinic & <Co>");
  // An empty title is ignored and the earlier one stays. Title() returns it as it was set;
  // escaping happens when the header is built.
  Layout->SetOption(u"title", u"");
  EXPECT_EQ(Layout->Title(), u"Clinic & <Co>");
  EXPECT_EQ(Layout->ContentType(), u"text/html");
  EXPECT_FALSE(Layout->IgnoresException());
  // The session line shows the clock's reading from SetUp, month first and without milliseconds.
  // The table is left open here for the rows.
  EXPECT_EQ(Layout->Header(),
            u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
            u"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
            u"<html>\r\n<head>\r\n<title>Clinic &amp; &lt;Co&gt;</title>\r\n"
            u"<style type=\"text/css\">\r\n<!--\r\n"
            u"body, table {font-family: arial,sans-serif; font-size: x-small;}\r\n"
            u"th {background: #336699; color: #FFFFFF; text-align: left;}\r\n"
            u"-->\r\n</style>\r\n</head>\r\n"
            u"<body bgcolor=\"#FFFFFF\" topmargin=\"6\" leftmargin=\"6\">\r\n<hr size=\"1\" noshade>\r\n"
            u"Log session start time 03/05/2024 07:08:09<br>\r\n<br>\r\n"
            u"<table cellspacing=\"0\" cellpadding=\"4\" border=\"1\" bordercolor=\"#224466\" width=\"100%\">\r\n"
            u"<tr><th>Time</th><th>Thread</th><th>Level</th><th>Logger</th><th>NDC</th><th>Message</th></tr>\r\n");
  // Closes the table, body and html elements the header opened, so the pieces make a whole page
  // only in the order header, rows, footer.
  EXPECT_EQ(Layout->Footer(), u"</table>\r\n</body>\r\n</html>\r\n");
}

}  // namespace
}  // namespace logging
