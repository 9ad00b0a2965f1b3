/*
 * Checks how a log call travels: past the hierarchy's threshold and the logger's effective level,
 * into the logger's own appenders, then up through its ancestors. The fixture's appenders all
 * write into one vector, so a test can compare exact texts and their order, while complaints of
 * the library itself are read from the captured debug output. The tests also cover the settings
 * around that path, such as renderers, listeners and a reset of the configuration. The last test
 * leaves the fixture and uses the default hierarchy.
 */
#include "logging/logger.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "logging/appender.h"
#include "logging/hierarchy.h"
#include "logging/level.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/sys/debug_output.h"

namespace logging {
namespace {

// Writes "<name>:<simple layout text>" into a journal shared by several appenders, so the
// order in which a dispatch reaches them shows.
class TJournalAppender : public TLogCustomAppender {
  RTL_CLASS(TJournalAppender, TLogCustomAppender)
 public:
  TJournalAppender(const String& AName, std::vector<String>* Journal) : TLogCustomAppender(AName), FJournal(Journal) {}

 protected:
  // The vector is changed here without a lock, so the threaded test below depends on calls to one
  // appender being serialised before they arrive.
  void WriteText(const String& Text) override { FJournal->push_back(FName + u":" + Text); }

 private:
  // Borrowed, not owned: the vector must outlive every appender that points to it.
  std::vector<String>* FJournal;
};

// Turns each notification into a line such as "add x one", logger first and appender second, so a
// test can compare the whole sequence at once.
class TRecordingListener : public rtl::TInterfacedObject, public virtual ILogHierarchyEventListener {
 public:
  std::vector<String> Events;
  void AddAppenderEvent(TLogLogger* Logger, const rtl::RefPtr<ILogAppender>& Appender) override {
    Events.push_back(u"add " + Logger->Name() + u" " + Appender->Name());
  }
  void RemoveAppenderEvent(TLogLogger* Logger, const rtl::RefPtr<ILogAppender>& Appender) override {
    Events.push_back(u"remove " + Logger->Name() + u" " + Appender->Name());
  }
};

class TShape : public rtl::TObject {
  RTL_CLASS(TShape, rtl::TObject)
};
// Never gets a renderer of its own in these tests, so rendering it has to climb to TShape.
class TCircle : public TShape {
  RTL_CLASS(TCircle, TShape)
};
// Shares only TObject with TShape, so a renderer registered for TShape must not be chosen for it.
class TStranger : public rtl::TObject {
  RTL_CLASS(TStranger, rtl::TObject)
};

// The prefix tells which of several registered renderers ran, and the class name tells which
// object it was given.
class TClassNameRenderer : public TLogOptionHandler, public virtual ILogRenderer {
 public:
  explicit TClassNameRenderer(const String& Prefix) : FPrefix(Prefix) {}
  String Render(rtl::TObject* Message) override { return FPrefix + Message->ClassName(); }

 private:
  String FPrefix;
};

// Each test works on a hierarchy of its own; the internal logger's texts are captured.
class LogLoggerTest : public ::testing::Test {
 protected:
  rtl::RefPtr<ILogAppender> Journal(const String& Name) {
    return rtl::RefPtr<ILogAppender>(rtl::Create<TJournalAppender>(Name, &Entries));
  }
  TLogLogger* Get(const String& Name) { return Hierarchy->GetLogger(Name); }
  TLogLogger* Root() { return Hierarchy->Root(); }

  // Declared first, so they outlive the hierarchy, whose end closes the appenders.
  sys::TDebugOutputCapture Internal;
  std::vector<String> Entries;
  // The root starts at Error, so a test that logs below that level must first lower the level of
  // the root or of its logger.
  rtl::Owned<TLogHierarchy> Hierarchy{rtl::Create<TLogHierarchy>(rtl::RefPtr<TLogRoot>(rtl::Create<TLogRoot>(Error)))};
};

TEST_F(LogLoggerTest, LookupCreatesAncestorsAndIgnoresCase) {
  TLogLogger* ABC = Get(u"a.b.c");
  // Exists only looks and does not create, so finding "a.b" and "a" here proves that the single
  // Get above made them.
  TLogLogger* AB = Hierarchy->Exists(u"a.b");
  TLogLogger* A = Hierarchy->Exists(u"a");
  ASSERT_NE(AB, nullptr);
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(ABC->Parent(), AB);
  EXPECT_EQ(AB->Parent(), A);
  EXPECT_EQ(A->Parent(), Root());
  // The lookup ignores case, but the logger keeps the spelling it was created with.
  EXPECT_EQ(Get(u"A.B"), AB);
  EXPECT_EQ(AB->Name(), u"a.b");
  EXPECT_EQ(ABC->Hierarchy(), Hierarchy.get());
  EXPECT_EQ(Hierarchy->Exists(u"x"), nullptr);

  rtl::TStringList Names;
  Hierarchy->GetCurrentLoggers(&Names);
  ASSERT_EQ(Names.Count(), 3);
  // The requested logger comes first, then its ancestors from the nearest upwards. The root is not
  // listed, and asking Exists for "x" has added nothing.
  EXPECT_EQ(Names[0], u"a.b.c");
  EXPECT_EQ(Names[1], u"a.b");
  EXPECT_EQ(Names[2], u"a");
}

TEST_F(LogLoggerTest, EffectiveLevelIsInheritedFromTheNearestAncestorWithOne) {
  TLogLogger* ABC = Get(u"a.b.c");
  TLogLogger* A = Get(u"a");
  // Neither "a.b.c" nor its ancestors below the root have a level yet, so the root's Error
  // applies.
  EXPECT_EQ(ABC->Level(), Error);
  A->SetLevel(Info);
  EXPECT_EQ(ABC->Level(), Info);
  EXPECT_TRUE(ABC->IsInfoEnabled());
  EXPECT_FALSE(ABC->IsDebugEnabled());
  ABC->SetLevel(Fatal);
  EXPECT_FALSE(ABC->IsErrorEnabled());
  EXPECT_TRUE(ABC->IsFatalEnabled());
  // A nil level takes away the logger's own setting, and the search goes up again: "a.b" has none,
  // so Info comes from "a".
  ABC->SetLevel(nullptr);
  EXPECT_EQ(ABC->Level(), Info);
}

TEST_F(LogLoggerTest, RootRefusesToLoseItsLevel) {
  // The root has no ancestor to inherit from, so nil is replaced by Debug and reported. As the
  // fixture's root began at Error, the Debug seen next is a new value and not the old one kept.
  Root()->SetLevel(nullptr);
  EXPECT_EQ(Root()->Level(), Debug);
  EXPECT_EQ(Internal.Texts(), std::vector<String>{u"error - The root can't have a nil level\r\n"});
}

TEST_F(LogLoggerTest, ThresholdSilencesLevelsBelowItWhateverTheLoggerLevel) {
  TLogLogger* Logger = Get(u"svc");
  Logger->SetLevel(Debug);
  Logger->AddAppender(Journal(u"j"));
  // The threshold accepts a level name in another case, unlike TLogLevel::GetLevel, which would
  // not find "WARN".
  Hierarchy->SetThreshold(u"WARN");
  // Info (20000) passes the logger's Debug (10000) but not the threshold Warn (30000), so only the
  // next call leaves an entry.
  Logger->Info(u"quiet");
  Logger->Warn(u"loud");
  EXPECT_EQ(Entries, std::vector<String>{u"j:warn - loud\r\n"});

  // An unknown name is reported and a nil level is ignored without a text; both leave the
  // threshold at Warn. The cast selects the overload that takes a level.
  Hierarchy->SetThreshold(u"bogus");
  Hierarchy->SetThreshold(static_cast<TLogLevel*>(nullptr));
  EXPECT_EQ(Hierarchy->Threshold(), Warn);
  EXPECT_EQ(Internal.Texts(), std::vector<String>{u"warn - Could not convert \"bogus\" to level\r\n"});
}

TEST_F(LogLoggerTest, AdditiveLoggerWritesToItsOwnAppendersFirstThenUpTheChain) {
  Root()->SetLevel(Debug);
  Root()->AddAppender(Journal(u"root"));
  TLogLogger* A = Get(u"a");
  TLogLogger* AB = Get(u"a.b");
  A->AddAppender(Journal(u"a"));
  AB->AddAppender(Journal(u"ab1"));
  AB->AddAppender(Journal(u"ab2"));
  AB->Info(u"m");
  EXPECT_EQ(Entries,
            (std::vector<String>{u"ab1:info - m\r\n", u"ab2:info - m\r\n", u"a:info - m\r\n", u"root:info - m\r\n"}));

  Entries.clear();
  // The flag stops the climb above "a", not at it: an event from "a.b" still reaches the appender
  // of "a" because "a.b" itself is additive, but it no longer gets to the root.
  A->SetAdditive(false);
  AB->Info(u"n");
  EXPECT_EQ(Entries, (std::vector<String>{u"ab1:info - n\r\n", u"ab2:info - n\r\n", u"a:info - n\r\n"}));
}

TEST_F(LogLoggerTest, NoAppenderAlongTheChainIsReportedOnEveryCall) {
  TLogLogger* Logger = Get(u"lonely");
  // Error equals the level inherited from the root, so the call is enabled and gets as far as
  // looking for appenders. Each such call leaves two texts, four after both.
  Logger->Error(u"first");
  Logger->Error(u"second");
  const String Missing = u"error - No appenders could be found for logger \"lonely\"\r\n";
  const String Advice = u"error - Please initialise the logging system properly\r\n";
  EXPECT_EQ(Internal.Texts(), (std::vector<String>{Missing, Advice, Missing, Advice}));

  // The hierarchy's own warning is given once only.
  Hierarchy->EmitNoAppenderWarning(Logger);
  // The first call adds two texts to the four already captured and this one adds none, which gives
  // six. Index 4 is therefore the first text of the hierarchy's own warning.
  Hierarchy->EmitNoAppenderWarning(Logger);
  EXPECT_EQ(Internal.Texts().size(), 6u);
  EXPECT_EQ(Internal.Texts()[4], u"warn - No appenders could be found for logger \"lonely\"\r\n");
}

TEST_F(LogLoggerTest, FormatOverloadsFormatTheirArguments) {
  Root()->SetLevel(Debug);
  Root()->AddAppender(Journal(u"j"));
  Root()->Info(u"%d of %s", {0, u"many"});
  // Without an argument list the text is not treated as a format, so "%d" stays in the entry as
  // written.
  Root()->Debug(u"plain %d");
  EXPECT_EQ(Entries, (std::vector<String>{u"j:info - 0 of many\r\n", u"j:debug - plain %d\r\n"}));
}

TEST_F(LogLoggerTest, BadFormatIsLoggedAtErrorAndThenAtTheRequestedLevelWhenEnabled) {
  Root()->AddAppender(Journal(u"j"));
  const String Text = u"Invalid format string: %d items\r\nFormat '%d items' invalid or incompatible with argument";
  struct TCase {
    TLogLevel* LoggerLevel;
    std::vector<String> Expected;
  };
  // The complaint is logged at error (40000) and again at info (20000). Debug lets both through,
  // Warn (30000) only the first, and Off neither.
  const std::vector<TCase> Cases = {
      {Debug, {u"j:error - " + Text + u"\r\n", u"j:info - " + Text + u"\r\n"}},
      {Warn, {u"j:error - " + Text + u"\r\n"}},
      {Off, {}},
  };
  for (const TCase& Case : Cases) {
    // The journal is shared by all cases, so entries of the previous case must go before this one
    // is compared.
    Entries.clear();
    Root()->SetLevel(Case.LoggerLevel);
    EXPECT_NO_THROW(Root()->Info(u"%d items", {u"x"}));
    EXPECT_EQ(Entries, Case.Expected) << rtl::StringToUtf8(Case.LoggerLevel->Name());
  }
  // TryMessage hands back the complaint as its result instead of throwing; here an integer does
  // not fit "%s".
  EXPECT_EQ(Root()->TryMessage(u"%s", {1}),
            u"Invalid format string: %s\r\nFormat '%s' invalid or incompatible with argument");
}

TEST_F(LogLoggerTest, ObjectsAreRenderedByTheRendererOfTheirNearestClass) {
  Root()->SetLevel(Debug);
  Root()->AddAppender(Journal(u"j"));
  Hierarchy->AddRenderer(TShape::StaticClass(), rtl::RefPtr<ILogRenderer>(rtl::Create<TClassNameRenderer>(u"old ")));
  // A second renderer for the same class replaces the first, so the entry expected below begins
  // with "shape " and not "old ".
  Hierarchy->AddRenderer(TShape::StaticClass(), rtl::RefPtr<ILogRenderer>(rtl::Create<TClassNameRenderer>(u"shape ")));
  // A renderer registered for TObject would claim every object: it is never consulted.
  Hierarchy->AddRenderer(rtl::TObject::StaticClass(),
                         rtl::RefPtr<ILogRenderer>(rtl::Create<TClassNameRenderer>(u"any ")));
  TCircle Circle;
  TStranger Stranger;
  // TCircle has no renderer, so the one of its ancestor TShape is used, yet it prints the object's
  // actual class. The two calls after it find no renderer: each leaves an internal error and no
  // entry.
  Root()->Warn(&Circle);
  EXPECT_NO_THROW(Root()->Warn(&Stranger));
  EXPECT_NO_THROW(Root()->Warn(static_cast<rtl::TObject*>(nullptr)));
  EXPECT_EQ(Entries, std::vector<String>{u"j:warn - shape TCircle\r\n"});
  EXPECT_EQ(Internal.Texts(), (std::vector<String>{u"error - No renderer found for class TStranger\r\n",
                                                   u"error - No renderer found for class nil\r\n"}));
}

TEST_F(LogLoggerTest, AssertLogSkipsTheEnablingTests) {
  // With both the level and the threshold at Off, an ordinary Error call would be dropped. A
  // failed assertion is still written at error level, and one that holds writes nothing.
  Root()->SetLevel(Off);
  Hierarchy->SetThreshold(Off);
  Root()->AddAppender(Journal(u"j"));
  Root()->AssertLog(true, u"fine");
  Root()->AssertLog(false, u"broken");
  EXPECT_EQ(Entries, std::vector<String>{u"j:error - broken\r\n"});
}

TEST_F(LogLoggerTest, AppenderListHasNoDuplicatesAndTellsListenersOfAddAndRemove) {
  auto Listener = rtl::RefPtr<TRecordingListener>(rtl::Create<TRecordingListener>());
  Hierarchy->AddHierarchyEventListener(Listener);
  // Registering the listener again has no effect; otherwise every event below would be recorded
  // twice.
  Hierarchy->AddHierarchyEventListener(Listener);
  TLogLogger* Logger = Get(u"x");
  auto One = Journal(u"one");
  auto Two = Journal(u"two");
  Logger->AddAppender(One);
  // Adding an appender that is already attached is ignored and sends no event.
  Logger->AddAppender(One);
  Logger->AddAppender(Two);
  EXPECT_EQ(Logger->Appenders().size(), 2u);
  EXPECT_EQ(Logger->GetAppender(u"two"), Two);
  // Appender names are matched with their case, unlike logger names.
  EXPECT_EQ(Logger->GetAppender(u"TWO"), nullptr);
  EXPECT_TRUE(Logger->IsAppender(One));
  Logger->RemoveAppender(One);
  EXPECT_FALSE(Logger->IsAppender(One));
  // Removal by name sends no event, and neither does RemoveAllAppenders below. The only "remove"
  // in the expected list comes from the removal by reference above.
  Logger->RemoveAppender(u"two");
  Logger->AddAppender(One);
  Logger->RemoveAllAppenders();
  EXPECT_TRUE(Logger->Appenders().empty());
  EXPECT_EQ(Listener->Events, (std::vector<String>{u"add x one", u"add x two", u"remove x one", u"add x one"}));

  Hierarchy->RemoveHierarchyEventListener(Listener);
  Logger->AddAppender(Two);
  EXPECT_EQ(Listener->Events.size(), 4u);
}

TEST_F(LogLoggerTest, ResetConfigurationKeepsLoggersButForgetsTheirSettings) {
  TLogLogger* A = Get(u"a");
  TLogLogger* AB = Get(u"a.b");
  A->SetLevel(Fatal);
  AB->SetAdditive(false);
  // The test keeps its own reference, so the appender can still be asked whether it was closed
  // after the reset has detached it.
  auto Appender = Journal(u"j");
  AB->AddAppender(Appender);
  Hierarchy->SetThreshold(Warn);
  Hierarchy->AddRenderer(TShape::StaticClass(), rtl::RefPtr<ILogRenderer>(rtl::Create<TClassNameRenderer>(u"")));

  // Everything set above goes back to its default, but the loggers stay the same objects, so
  // pointers held by callers remain usable. "a" loses Fatal and now inherits Debug, the level the
  // reset gives the root.
  Hierarchy->ResetConfiguration();
  EXPECT_EQ(Root()->Level(), Debug);
  EXPECT_EQ(Hierarchy->Threshold(), All);
  EXPECT_EQ(A->Level(), Debug);
  EXPECT_TRUE(AB->Additive());
  EXPECT_TRUE(AB->Appenders().empty());
  EXPECT_TRUE(dynamic_cast<TJournalAppender*>(Appender.get())->Closed());
  // The renderer registered for TShape would have served TCircle too, so nil shows that it is
  // gone.
  EXPECT_EQ(Hierarchy->GetRenderer(TCircle::StaticClass()), nullptr);
  EXPECT_EQ(Hierarchy->Exists(u"a.b"), AB);
  EXPECT_EQ(AB->Parent(), A);
}

TEST_F(LogLoggerTest, InternalLoggerDropsDebugUnlessInternalDebugging) {
  LogLog->Debug(u"hidden");
  LogLog->SetInternalDebugging(true);
  LogLog->Debug(u"shown");
  // LogLog is shared by the whole process, so the switch is turned back before other tests capture
  // its texts.
  LogLog->SetInternalDebugging(false);
  EXPECT_EQ(Internal.Texts(), std::vector<String>{u"debug - shown\r\n"});
}

TEST_F(LogLoggerTest, ThreadsLoggingAtOnceLoseNothing) {
  Root()->SetLevel(Debug);
  Root()->AddAppender(Journal(u"j"));
  std::vector<std::thread> Threads;
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back([this] {
      // All four threads ask for the same name, so the first lookups, which create the logger, may
      // also run at the same time.
      TLogLogger* Logger = Get(u"worker");
      for (int I = 0; I < 250; ++I) Logger->Info(u"tick %d", {I});
    });
  // The vector may be read without a lock only once every writer has ended. Four threads of 250
  // entries make 1000.
  for (std::thread& Thread : Threads) Thread.join();
  EXPECT_EQ(Entries.size(), 1000u);
}

TEST(LogLoggerDefaultsTest, DefaultHierarchyServesNamesAndClasses) {
  TLogLogger* ByName = TLogLogger::GetLogger(u"TShapeViewer.Cache");
  EXPECT_EQ(TLogLogger::GetLogger(u"tshapeviewer.cache"), ByName);
  EXPECT_EQ(ByName->Hierarchy(), DefaultHierarchy);
  // A class is looked up by its class name, so this equals asking for the logger "TCircle".
  EXPECT_EQ(TLogLogger::GetLogger(TCircle::StaticClass())->Name(), u"TCircle");
  EXPECT_EQ(TLogLogger::GetRootLogger(), DefaultHierarchy->Root());
  EXPECT_EQ(TLogLogger::GetRootLogger()->Name(), u"root");
  EXPECT_EQ(LogLog->Hierarchy(), DefaultHierarchy);
  EXPECT_EQ(LogLog->Name(), u"");
}

}  // namespace
}  // namespace logging
