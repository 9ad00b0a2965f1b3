/*
 * Feeds property text, files and raw bytes to the configurators and checks the loggers, appenders,
 * layouts and filters that come out. The property tests pass "key=value" lines to Configure, which
 * applies them to a hierarchy owned by the fixture, and then read levels and appender lists or log
 * through the result and compare the file. Problems in the text are expected as debug output,
 * while the rest of the configuration still takes effect. The tests of the basic configurator use
 * the framework's default hierarchy instead and have to reset it.
 */
#include "logging/configurator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/error_handler_fallback.h"
#include "logging/file_appender.h"
#include "logging/filter_level.h"
#include "logging/filter_string.h"
#include "logging/layout_pattern.h"
#include "logging/level.h"
#include "logging/null_appender.h"
#include "logging/ods_appender.h"
#include "logging/registry.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "platform/sys/debug_output.h"
#include "tests/support/temp_dir.h"

namespace logging {
namespace {

// Each test configures a hierarchy of its own, so the framework's default one is left alone.
class LogPropertyConfiguratorTest : public ::testing::Test {
 protected:
  // The root starts at error, while a bad level name turns into debug. A test can therefore tell a
  // value that was left alone from one that was not understood.
  LogPropertyConfiguratorTest()
      : Hierarchy(rtl::MakeOwned<TLogHierarchy>(rtl::RefPtr<TLogRoot>(rtl::Create<TLogRoot>(logging::Error)))) {}

  // Properties from text; "$" stands for the test's temporary folder.
  rtl::Owned<rtl::TStringList> Props(const std::string& Text) const {
    rtl::Owned<rtl::TStringList> List = rtl::MakeOwned<rtl::TStringList>();
    // The path ends in a separator, so "$a.log" becomes the full name that Dir.File("a.log")
    // returns. The replacement covers the whole text, so "$" cannot be used for anything else in
    // it.
    List->SetText(rtl::StringReplace(rtl::Utf8ToString(Text), u"$", Dir.Path(), {rtl::rfReplaceAll}));
    return List;
  }

  // Makes a new configurator for each call but keeps the hierarchy. A second call therefore works
  // on what the first one left, which several tests rely on.
  void Configure(const std::string& Text) {
    rtl::Owned<rtl::TStringList> List = Props(Text);
    rtl::MakeOwned<TLogPropertyConfigurator>()->DoConfigure(List.get(), Hierarchy.get());
  }

  TLogLogger* Root() const { return Hierarchy->Root(); }

  TempDir Dir;
  // Declared after Dir and so destroyed before it: the hierarchy lets go of its appenders and
  // their files while the folder still exists.
  rtl::Owned<TLogHierarchy> Hierarchy;
};

// Lists the logger's own appenders in their stored order, so comparisons check the sequence as
// well as the members.
std::vector<String> Names(const TLogAppenderList& Appenders) {
  std::vector<String> Result;
  for (const rtl::RefPtr<ILogAppender>& Appender : Appenders) Result.push_back(Appender->Name());
  return Result;
}

TEST_F(LogPropertyConfiguratorTest, BuildsLoggersAppendersLayoutsFiltersAndHandlers) {
  Configure(
      "logging.rootLogger=warn,A\n"
      "logging.logger.net.http=info,B\n"
      "logging.additive.net.http=false\n"
      "logging.appender.A=TLogFileAppender\n"
      "logging.appender.A.fileName=$a.log\n"
      "logging.appender.A.layout=TLogPatternLayout\n"
      "logging.appender.A.layout.pattern=%p [%c] %m%n\n"
      "logging.appender.A.errorHandler=TLogFallbackErrorHandler\n"
      "logging.appender.A.filter1=TLogLevelMatchFilter\n"
      "logging.appender.A.filter1.match=error\n"
      "logging.appender.A.filter2=TLogStringFilter\n"
      "logging.appender.A.filter2.match=secret\n"
      "logging.appender.A.filter2.acceptOnMatch=false\n"
      "logging.appender.B=TLogNullAppender\n"
      "logging.appender.B.layout=TLogSimpleLayout\n");

  EXPECT_EQ(Root()->Level(), logging::Warn);
  ASSERT_EQ(Names(Root()->Appenders()), std::vector<String>{u"A"});
  rtl::RefPtr<ILogAppender> A = Root()->Appenders()[0];
  auto* File = dynamic_cast<TLogFileAppender*>(A.get());
  ASSERT_NE(File, nullptr);
  EXPECT_EQ(File->FileName(), Dir.File("a.log"));
  auto* Layout = dynamic_cast<TLogPatternLayout*>(A->Layout().get());
  ASSERT_NE(Layout, nullptr);
  EXPECT_EQ(Layout->Pattern(), u"%p [%c] %m%n");
  EXPECT_NE(dynamic_cast<TLogFallbackErrorHandler*>(A->ErrorHandler().get()), nullptr);
  ASSERT_EQ(A->Filters().size(), 2u);
  auto* LevelFilter = dynamic_cast<TLogLevelMatchFilter*>(A->Filters()[0].get());
  auto* TextFilter = dynamic_cast<TLogStringFilter*>(A->Filters()[1].get());
  ASSERT_TRUE(LevelFilter != nullptr && TextFilter != nullptr);
  EXPECT_EQ(LevelFilter->MatchLevel(), logging::Error);
  EXPECT_EQ(TextFilter->Match(), u"secret");
  // The appender hears every key under its own as an option, its layout's too.
  EXPECT_EQ(A->GetOption(u"layout.pattern"), u"%p [%c] %m%n");

  // Exists looks a logger up without creating it, so a result here proves that the configuration
  // made it.
  TLogLogger* Http = Hierarchy->Exists(u"net.http");
  ASSERT_NE(Http, nullptr);
  EXPECT_EQ(Http->Level(), logging::Info);
  // With additive off, events of net.http go to B and are not passed on to the root's A.
  EXPECT_FALSE(Http->Additive());
  // The dot in the name builds a tree: net.http hangs under net, although no line of the text
  // configures net.
  EXPECT_EQ(Http->Parent(), Hierarchy->Exists(u"net"));
  ASSERT_EQ(Names(Http->Appenders()), std::vector<String>{u"B"});
  EXPECT_NE(dynamic_cast<TLogNullAppender*>(Http->Appenders()[0].get()), nullptr);

  // The level filter matches error (acceptOnMatch unset: a match denies), the text filter
  // refuses "secret"; the rest is written in the configured pattern.
  TLogLogger* Db = Hierarchy->GetLogger(u"db");
  // No property mentions db. It takes the warn level and appender A from the root, so its four
  // events run through both filters and the pattern.
  Db->Warn(u"slow query");
  Db->Error(u"lost connection");
  Db->Fatal(u"secret plan");
  Db->Fatal(u"disk full");
  EXPECT_EQ(Dir.Read("a.log"), "warn [db] slow query\r\nfatal [db] disk full\r\n");
}

TEST_F(LogPropertyConfiguratorTest, LoggerValuesSetLevelAndReplaceAppenders) {
  struct TCase {
    const char* Value;
    // Levels are shared objects and are compared by address, so a case names the very object it
    // expects.
    TLogLevel* ExpectedLevel;
    std::vector<String> ExpectedAppenders;
  };
  // Before each case the root is at error with the appender "old".
  sys::TDebugOutputCapture Quiet;
  const std::vector<TCase> Cases = {
      {"warn,A", logging::Warn, {u"A"}},
      {"WARN,A,B", logging::Warn, {u"A", u"B"}},
      {",A", logging::Error, {u"A"}},           // level kept, appenders replaced
      {"info", logging::Info, {}},              // appenders removed all the same
      {"info,", logging::Info, {}},             // an empty last token is dropped
      {"info,,A", logging::Info, {u"A"}},       // an empty token between commas is skipped
      {"inherited,A", logging::Debug, {u"A"}},  // the root cannot inherit
      {"loud,A", logging::Debug, {u"A"}},       // no such level
      {"warn, A", logging::Warn, {}},           // " A" names no appender
  };
  for (const TCase& Case : Cases) {
    Root()->SetLevel(logging::Error);
    Root()->RemoveAllAppenders();
    // "old" is missing from every expected list: naming the logger in the text removes its
    // appenders even when no new one can be attached, as with "warn, A".
    Root()->AddAppender(rtl::RefPtr<ILogAppender>(rtl::Create<TLogNullAppender>(u"old")));
    Configure(std::string("logging.rootLogger=") + Case.Value +
              "\n"
              "logging.appender.A=TLogNullAppender\n"
              "logging.appender.A.layout=TLogSimpleLayout\n"
              "logging.appender.B=TLogNullAppender\n"
              "logging.appender.B.layout=TLogSimpleLayout\n");
    EXPECT_EQ(Root()->Level(), Case.ExpectedLevel) << Case.Value;
    EXPECT_EQ(Names(Root()->Appenders()), Case.ExpectedAppenders) << Case.Value;
  }
}

TEST_F(LogPropertyConfiguratorTest, BadAppenderNamesAreReportedAndTheRestGoesOn) {
  sys::TDebugOutputCapture Capture;
  Configure(
      "logging.rootLogger=warn, A,Missing,Unknown,NoLayout,A\n"
      "logging.appender.A=TLogNullAppender\n"
      "logging.appender.A.layout=TLogSimpleLayout\n"
      "logging.appender.Unknown=TLogSmokeSignalAppender\n"
      "logging.appender.NoLayout=TLogODSAppender\n");
  // The messages follow the order of the names in the root logger's value. An unknown class gives
  // two, one for the class and one for the appender that needed it. A missing layout is reported,
  // but the appender is kept.
  EXPECT_EQ(Capture.Texts(), (std::vector<String>{
                                 u"error - Couldn't create appender named \" A\"\r\n",
                                 u"error - Couldn't create appender named \"Missing\"\r\n",
                                 u"error - Couldn't find class TLogSmokeSignalAppender\r\n",
                                 u"error - Couldn't create appender named \"Unknown\"\r\n",
                                 u"error - Appender \"NoLayout\" requires a layout\r\n",
                             }));
  // The appender without a layout stays; the one named twice is there once.
  EXPECT_EQ(Names(Root()->Appenders()), (std::vector<String>{u"NoLayout", u"A"}));
}

TEST_F(LogPropertyConfiguratorTest, LoggersNamingOneAppenderShareIt) {
  Configure(
      "logging.rootLogger=warn,shared\n"
      "logging.logger.a=info,shared\n"
      "logging.logger.b=info,SHARED\n"
      "logging.appender.shared=TLogNullAppender\n"
      "logging.appender.shared.layout=TLogSimpleLayout\n");
  ASSERT_EQ(Root()->Appenders().size(), 1u);
  // The addresses are compared, not the names: the three loggers must hold one and the same
  // object. "SHARED" finds it too, so an appender's name is looked up without regard to case.
  EXPECT_EQ(Hierarchy->Exists(u"a")->Appenders()[0].get(), Root()->Appenders()[0].get());
  EXPECT_EQ(Hierarchy->Exists(u"b")->Appenders()[0].get(), Root()->Appenders()[0].get());
}

TEST_F(LogPropertyConfiguratorTest, InheritedClearsALoggersOwnLevel) {
  TLogLogger* Child = Hierarchy->GetLogger(u"child");
  // Fatal is set directly so that there is an own level to clear; afterwards Level() has to report
  // the root's warn instead.
  Child->SetLevel(logging::Fatal);
  Configure(
      "logging.rootLogger=warn\n"
      "logging.logger.child=inherited\n");
  EXPECT_EQ(Child->Level(), logging::Warn);
  // This text has no root logger line, so the root keeps warn from the call before, and the child
  // goes on showing it.
  Configure("logging.logger.child=InHeRiTeD\n");
  EXPECT_EQ(Child->Level(), logging::Warn);
}

TEST_F(LogPropertyConfiguratorTest, PrefixesKeepTheirCaseSingleKeysDoNot) {
  Configure(
      "LOGGING.ROOTLOGGER=info\n"
      "Logging.logger.x=fatal\n"
      "logging.logger.y=fatal\n"
      "LOGGING.ADDITIVE.y=false\n"
      "logging.additive.Y=false\n"
      "logging.Threshold=warn\n");
  EXPECT_EQ(Root()->Level(), logging::Info);
  // The line for x begins with "Logging", which does not match the exact-case prefix by which
  // logger lines are found, so the logger is not created at all. The root logger is looked up as a
  // single key, and there capitals make no difference.
  EXPECT_EQ(Hierarchy->Exists(u"x"), nullptr);
  ASSERT_NE(Hierarchy->Exists(u"y"), nullptr);
  EXPECT_FALSE(Hierarchy->Exists(u"y")->Additive());
  EXPECT_EQ(Hierarchy->Threshold(), logging::Warn);
}

TEST_F(LogPropertyConfiguratorTest, KeysAndValuesAreNotTrimmed) {
  Configure(
      "logging.rootLogger =fatal\n"
      "logging.threshold= warn\n");
  // The blank before "=" belongs to the key, which is then a different key from
  // logging.rootLogger. The root stays at the fixture's error and does not become fatal.
  EXPECT_EQ(Root()->Level(), logging::Error);
  // " warn" names no level: the threshold becomes debug.
  EXPECT_EQ(Hierarchy->Threshold(), logging::Debug);
}

TEST_F(LogPropertyConfiguratorTest, ThresholdValues) {
  struct TCase {
    const char* Value;
    TLogLevel* Expected;
  };
  // Level names are taken in any case here, unlike in an appender's own threshold option. An
  // unknown name gives debug and does not leave the previous threshold standing.
  for (const TCase& Case : {TCase{"warn", logging::Warn}, TCase{"OFF", logging::Off}, TCase{"loud", logging::Debug}}) {
    Configure(std::string("logging.threshold=") + Case.Value);
    EXPECT_EQ(Hierarchy->Threshold(), Case.Expected) << Case.Value;
  }
}

TEST_F(LogPropertyConfiguratorTest, FiltersFollowTheirLinesAndTakeTheirOwnOptions) {
  Configure(
      "logging.rootLogger=warn,A\n"
      "logging.appender.A=TLogNullAppender\n"
      "logging.appender.A.layout=TLogSimpleLayout\n"
      "logging.appender.A.filterZ=TLogStringFilter\n"
      "logging.appender.A.filterZ.match=z\n"
      "logging.appender.A.filterA=TLogStringFilter\n"
      "logging.appender.A.filterA.match=a\n"
      "logging.appender.A.filterA.ignoreCase=yes\n");
  // A reference into the appender's own list, valid as long as the root keeps that appender.
  const TLogFilterList& Filters = Root()->Appenders()[0]->Filters();
  ASSERT_EQ(Filters.size(), 2u);
  auto* First = dynamic_cast<TLogStringFilter*>(Filters[0].get());
  auto* Second = dynamic_cast<TLogStringFilter*>(Filters[1].get());
  ASSERT_TRUE(First != nullptr && Second != nullptr);
  // filterZ comes first because its line does. Sorting the keys by name would swap the two and
  // change which filter is asked first.
  EXPECT_EQ(First->Match(), u"z");
  EXPECT_FALSE(First->IgnoreCase());
  EXPECT_EQ(Second->Match(), u"a");
  // The option written under filterA reaches that filter alone; the other one keeps ignoreCase
  // off.
  EXPECT_TRUE(Second->IgnoreCase());
}

TEST_F(LogPropertyConfiguratorTest, AppendBeforeFileNameKeepsTheFileAndAfterItEmptiesIt) {
  Dir.Write("kept.log", "earlier\r\n");
  Dir.Write("emptied.log", "earlier\r\n");
  Configure(
      "logging.rootLogger=warn,kept,emptied\n"
      "logging.appender.kept=TLogFileAppender\n"
      "logging.appender.kept.layout=TLogSimpleLayout\n"
      "logging.appender.kept.append=true\n"
      "logging.appender.kept.fileName=$kept.log\n"
      "logging.appender.emptied=TLogFileAppender\n"
      "logging.appender.emptied.layout=TLogSimpleLayout\n"
      "logging.appender.emptied.fileName=$emptied.log\n"
      "logging.appender.emptied.append=true\n");
  // Options are applied in the order of their lines and fileName opens the file on the spot.
  // "kept" is opened with append already on; "emptied" is opened with it off, loses its content
  // and is only then switched to appending.
  Root()->Warn(u"later");
  EXPECT_EQ(Dir.Read("kept.log"), "earlier\r\nwarn - later\r\n");
  EXPECT_EQ(Dir.Read("emptied.log"), "warn - later\r\n");
}

TEST_F(LogPropertyConfiguratorTest, AnAppenderWhoseFileCannotBeCreatedIsLeftOutAndTheRestGoesOn) {
  // A folder that is a file: no user, root included, can create a log inside it.
  Dir.Write("blocker", "");
  sys::TDebugOutputCapture Capture;
  Configure(
      "logging.rootLogger=warn,broken,good\n"
      "logging.logger.later=info,good\n"
      "logging.appender.broken=TLogFileAppender\n"
      "logging.appender.broken.layout=TLogSimpleLayout\n"
      "logging.appender.broken.fileName=$blocker/sub/app.log\n"
      "logging.appender.good=TLogFileAppender\n"
      "logging.appender.good.layout=TLogSimpleLayout\n"
      "logging.appender.good.fileName=$good.log\n");
  EXPECT_EQ(Names(Root()->Appenders()), std::vector<String>{u"good"});
  ASSERT_NE(Hierarchy->Exists(u"later"), nullptr);
  EXPECT_EQ(Hierarchy->Exists(u"later")->Level(), logging::Info);
  ASSERT_FALSE(Capture.Texts().empty());
  // The message ends with the platform's reason, which is not fixed, so only its beginning is
  // checked.
  EXPECT_TRUE(rtl::StartsStr(u"error - Couldn't create appender named \"broken\" - ", Capture.Texts()[0]))
      << rtl::StringToUtf8(Capture.Texts()[0]);
  Root()->Error(u"still logged");
  EXPECT_EQ(Dir.Read("good.log"), "error - still logged\r\n");
}

TEST_F(LogPropertyConfiguratorTest, ATypoInThePatternDoesNotReplaceTheErrorBeingReported) {
  sys::TDebugOutputCapture Quiet;
  // "% n": the blank makes a specifier the platform's Format rejects at every event.
  Configure(
      "logging.rootLogger=warn,A\n"
      "logging.appender.A=TLogFileAppender\n"
      "logging.appender.A.fileName=$typo.log\n"
      "logging.appender.A.layout=TLogPatternLayout\n"
      "logging.appender.A.layout.pattern=%p %m% n\n");
  // The faulty pattern is not refused while configuring. The appender is installed as usual, and
  // the problem first shows when an event is formatted.
  ASSERT_EQ(Root()->Appenders().size(), 1u);
  try {
    throw rtl::EConvertError(u"'abc' is not a valid integer value");
  } catch (const rtl::Exception& E) {
    // Logging from inside the handler is the critical case: an exception escaping here would hide
    // the conversion error that the program is about to report.
    EXPECT_NO_THROW(Root()->Error(u"parsing the answer failed", &E));
    EXPECT_EQ(E.Message(), u"'abc' is not a valid integer value");
  }
  // An event without an exception attached must get through quietly as well, also after the first
  // failure has been reported.
  EXPECT_NO_THROW(Root()->Error(u"and again"));
}

TEST_F(LogPropertyConfiguratorTest, ConfigDebugSwitchesTheInternalLoggersDebugOutput) {
  sys::TDebugOutputCapture Capture;
  // The switch works within the call that contains it: the messages about the missing root logger
  // and about finishing come from this same call.
  Configure("logging.configDebug=yes\n");
  EXPECT_TRUE(LogLog->InternalDebugging());
  Configure("logging.configDebug=no\n");
  EXPECT_FALSE(LogLog->InternalDebugging());
  // The internal logger is shared by the whole process, so its debug output is left switched off
  // for the tests that follow.
  LogLog->SetInternalDebugging(false);
  // Two messages for two calls: the second call turns the output off before it gets to its own
  // pair.
  EXPECT_EQ(Capture.Texts(), (std::vector<String>{u"debug - Couldn't find root logger information. Is this OK?\r\n",
                                                  u"debug - Finished configuring with TLogPropertyConfigurator\r\n"}));
}

TEST_F(LogPropertyConfiguratorTest, LoggerFactoryIsTakenByName) {
  sys::TDebugOutputCapture Capture;
  Configure(
      "logging.loggerFactory=TLogNoSuchFactory\n"
      "logging.logger.made=info\n");
  // An unknown factory class is reported, and the loggers are still made, so one bad name does not
  // cost the program its logging configuration.
  EXPECT_NE(Hierarchy->Exists(u"made"), nullptr);
  EXPECT_EQ(Capture.Texts(), std::vector<String>{u"error - Couldn't find class TLogNoSuchFactory\r\n"});
}

TEST_F(LogPropertyConfiguratorTest, RenderersNeedBothClassesRegistered) {
  sys::TDebugOutputCapture Capture;
  Configure("logging.renderer.TStringList=TListRenderer\n");
  // The key's tail names the class to be rendered and the value names its renderer. Both are
  // looked up and reported before the entry is given up. That TStringList exists as a C++ type
  // does not help, since the lookup goes by registered names.
  EXPECT_EQ(Capture.Texts(), (std::vector<String>{u"error - Couldn't find class TStringList\r\n",
                                                  u"error - Couldn't find class TListRenderer\r\n",
                                                  u"error - Couldn't find rendered class \"TStringList\"\r\n"}));
}

TEST_F(LogPropertyConfiguratorTest, AFileThatCannotBeReadIsReportedAndIgnored) {
  sys::TDebugOutputCapture Capture;
  const String Missing = Dir.File("missing.cfg");
  // The overload that takes a file name reports a read failure and returns normally; an exception
  // here would end the test.
  rtl::MakeOwned<TLogPropertyConfigurator>()->DoConfigure(Missing, Hierarchy.get());
  const std::vector<String> Texts = Capture.Texts();
  // Stops the test if the count is wrong, because the lines below index into the list.
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_TRUE(rtl::StartsStr(u"error - Couldn't read configuration file \"" + Missing + u"\" - ", Texts[0]));
  EXPECT_EQ(Texts[1], u"error - Ignoring configuration file \"" + Missing + u"\"\r\n");
}

TEST_F(LogPropertyConfiguratorTest, AFileIsReadAndApplied) {
  Dir.Write("logging.cfg",
            "logging.rootLogger=fatal,A\r\nlogging.appender.A=TLogNullAppender\r\n"
            "logging.appender.A.layout=TLogSimpleLayout\r\n");
  // Goes through the disk, with CRLF line ends, where the other tests of this fixture that apply a
  // text hand over a list directly.
  rtl::MakeOwned<TLogPropertyConfigurator>()->DoConfigure(Dir.File("logging.cfg"), Hierarchy.get());
  EXPECT_EQ(Root()->Level(), logging::Fatal);
  EXPECT_EQ(Names(Root()->Appenders()), std::vector<String>{u"A"});
}

TEST(LogPropertyFileTest, SignaturesChooseTheEncodingAndUtf8IsTheDefault) {
  // Cyrillic letters show a wrong encoding at once, the second line has a further "=" in its
  // value, and the last one has neither "=" nor a line break.
  const std::string Utf8Text = "logging.logger.Журнал=info\r\nkey=a=b\nlast";
  struct TCase {
    const char* Name;
    rtl::TBytes Bytes;
  };
  rtl::TBytes Plain(Utf8Text.begin(), Utf8Text.end());
  rtl::TBytes WithUtf8Bom = {0xEF, 0xBB, 0xBF};
  WithUtf8Bom.insert(WithUtf8Bom.end(), Plain.begin(), Plain.end());
  const String Text = rtl::Utf8ToString(Utf8Text);
  rtl::TBytes Utf16Le = {0xFF, 0xFE};
  rtl::TBytes Utf16Be = {0xFE, 0xFF};
  for (char16_t C : Text) {
    // Splits each UTF-16 unit into two bytes, low byte first here and high byte first below. Ж is
    // U+0416 and becomes 16 04 in one array and 04 16 in the other.
    Utf16Le.insert(Utf16Le.end(), {static_cast<rtl::Byte>(C & 0xFF), static_cast<rtl::Byte>(C >> 8)});
    Utf16Be.insert(Utf16Be.end(), {static_cast<rtl::Byte>(C >> 8), static_cast<rtl::Byte>(C & 0xFF)});
  }
  for (const TCase& Case : {TCase{"plain", Plain}, TCase{"utf-8 bom", WithUtf8Bom}, TCase{"utf-16le", Utf16Le},
                            TCase{"utf-16be", Utf16Be}}) {
    rtl::TStringList Props;
    LoadLogProperties(Case.Bytes, &Props);
    // Three lines in all four encodings: the signature must not end up in the first key, and the
    // last line counts although it has no line break.
    ASSERT_EQ(Props.Count(), 3) << Case.Name;
    EXPECT_EQ(Props.Names(0), u"logging.logger.Журнал") << Case.Name;
    EXPECT_EQ(LogPropertyValue(&Props, u"LOGGING.logger.Журнал"), u"") << Case.Name;
    EXPECT_EQ(LogPropertyValue(&Props, u"logging.logger.Журнал"), u"info") << Case.Name;
    // Split at the first "=" only; a line without one has neither name nor value.
    EXPECT_EQ(LogPropertyValue(&Props, u"KEY"), u"a=b") << Case.Name;
    EXPECT_EQ(Props.Names(2), u"") << Case.Name;
  }
}

TEST(LogPropertyFileTest, KeyHeadsKeepTheirCase) {
  struct TCase {
    const char16_t* Key;
    const char16_t* Prefix;
    bool Expected;
  };
  // The fixed head, such as "logging.appender.", must match exactly, while what follows is
  // compared without case: "A" fits "a" and "Filter1" fits "filter". The single key rootLogger has
  // no such head and matches in capitals. "logging.root" is shorter than its prefix and is
  // therefore no match.
  const std::vector<TCase> Cases = {
      {u"logging.appender.A.layout", u"logging.appender.a", true},
      {u"Logging.appender.a.layout", u"logging.appender.a", false},
      {u"logging.APPENDER.a", u"logging.appender.a", false},
      {u"logging.appender.A.Filter1", u"logging.appender.a.filter", true},
      {u"LOGGING.ROOTLOGGER", u"logging.rootLogger", true},
      {u"logging.root", u"logging.rootLogger", false},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(LogKeyStartsWith(Case.Key, Case.Prefix), Case.Expected) << rtl::StringToUtf8(Case.Key);
}

// The basic configurator works on the framework's default hierarchy; each test puts it
// back to a plain state afterwards.
class LogBasicConfiguratorTest : public ::testing::Test {
 protected:
  void TearDown() override { TLogBasicConfigurator::ResetConfiguration(); }
};

TEST_F(LogBasicConfiguratorTest, ConfigureWithoutAnAppenderAddsTheDebuggerOutput) {
  // Earlier tests may have left appenders or levels on the default hierarchy, and the count of one
  // below holds only from a clean start.
  TLogBasicConfigurator::ResetConfiguration();
  TLogBasicConfigurator::Configure();
  TLogLogger* Root = TLogLogger::GetRootLogger();
  ASSERT_EQ(Root->Appenders().size(), 1u);
  rtl::RefPtr<ILogAppender> Ods = Root->Appenders()[0];
  EXPECT_EQ(Ods->Name(), u"ODS");
  EXPECT_NE(dynamic_cast<TLogODSAppender*>(Ods.get()), nullptr);
  auto* Layout = dynamic_cast<TLogPatternLayout*>(Ods->Layout().get());
  ASSERT_NE(Layout, nullptr);
  EXPECT_EQ(Layout->Pattern(), u"%r [%t] %p %c %x - %m%n");

  sys::TDebugOutputCapture Capture;
  // Info gets through because the reset leaves the root at debug.
  TLogLogger::GetLogger(u"basic.test")->Info(u"hello");
  ASSERT_EQ(Capture.Texts().size(), 1u);
  // Only the end is compared, since the elapsed time and the thread number at the start vary from
  // run to run. The two blanks before the dash surround an empty %x, so the diagnostic context of
  // this thread must be empty.
  EXPECT_TRUE(rtl::EndsStr(u" info basic.test  - hello\r\n", Capture.Texts()[0]))
      << rtl::StringToUtf8(Capture.Texts()[0]);
}

TEST_F(LogBasicConfiguratorTest, ConfigureAddsTheGivenAppenderAndResetRemovesIt) {
  TLogBasicConfigurator::ResetConfiguration();
  // The test keeps its own reference, so the appender outlives its removal from the root.
  rtl::RefPtr<ILogAppender> Null(rtl::Create<TLogNullAppender>(u"mine"));
  TLogBasicConfigurator::Configure(Null);
  TLogLogger* Root = TLogLogger::GetRootLogger();
  EXPECT_TRUE(Root->IsAppender(Null));
  // Moves the level away from the one a reset sets, so that finding debug afterwards proves the
  // reset changed it.
  Root->SetLevel(logging::Fatal);
  TLogBasicConfigurator::ResetConfiguration();
  EXPECT_TRUE(Root->Appenders().empty());
  EXPECT_EQ(Root->Level(), logging::Debug);
  EXPECT_EQ(DefaultHierarchy->Threshold(), logging::All);
}

}  // namespace
}  // namespace logging
