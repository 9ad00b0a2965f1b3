/*
 * Checks the registries that turn a class name from text into a class or a new object. A register
 * call accepts a class only if it implements the interface that the registry serves. A find call
 * then looks the name up without regard to case and makes an object, while FindRenderedClass
 * returns the class itself. A name that is not found gives an empty result and a text from the
 * internal logger, which the tests capture.
 */
#include "logging/registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "logging/appender.h"
#include "logging/error_handler.h"
#include "logging/filter.h"
#include "logging/filter_level.h"
#include "logging/layout_pattern.h"
#include "logging/layout_simple.h"
#include "logging/logger.h"
#include "platform/rtl/string_list.h"
#include "platform/sys/debug_output.h"

namespace logging {
namespace {

// Registries are process-wide: each test starts from the built-in ones and leaves them so.
class LogRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Finalizing first drops whatever the test registered; initializing then enters the built-in
    // classes again for the next test.
    FinalizeLogRegistries();
    InitializeLogRegistries();
  }
};

// Counts how it was brought to life.
class TCountingLayout : public TLogSimpleLayout {
  RTL_CLASS(TCountingLayout, TLogSimpleLayout)
 public:
  int Inits = 0;
  int Constructs = 0;
  void Init() override {
    ++Inits;
    // The inherited Init must run as well, since it sets up the option list and the defaults that
    // a test reads later.
    TLogSimpleLayout::Init();
  }

 protected:
  // Counts the path of ordinary construction, which an object made by name is expected not to
  // take.
  void Construct() override {
    ++Constructs;
    TLogSimpleLayout::Construct();
  }
};

// Two classes of one name, as two libraries might both ship.
namespace first {
class TTwinLayout : public TLogSimpleLayout {
  RTL_CLASS(TTwinLayout, TLogSimpleLayout)
};
}  // namespace first
namespace second {
// The class name carries no namespace, so this class and first::TTwinLayout compete for one entry
// in the registry.
class TTwinLayout : public TLogSimpleLayout {
  RTL_CLASS(TTwinLayout, TLogSimpleLayout)
};
}  // namespace second

// Needs no constructor arguments, so it can be made from its class alone, as the registry does.
class TUpperRenderer : public TLogOptionHandler, public virtual ILogRenderer {
  RTL_CLASS(TUpperRenderer, TLogOptionHandler)
 public:
  String Render(rtl::TObject* Message) override { return u"rendered " + Message->ClassName(); }
};

TEST_F(LogRegistryTest, RegisteringAClassWithoutTheRegistrysInterfaceIsRefused) {
  // Pairs a register function with the exact message it should throw. RegisterLayout is absent
  // from the table because the class used here does implement a layout.
  struct TCase {
    void (*Register)(const TLogClass*);
    const char16_t* Expected;
  };
  const TLogClass* Layout = TLogClass::Of<TLogSimpleLayout>();
  const std::vector<TCase> Cases = {
      {&RegisterLoggerFactory, u"TLogSimpleLayout doesn't implement ILogLoggerFactory"},
      {&RegisterErrorHandler, u"TLogSimpleLayout doesn't implement ILogErrorHandler"},
      {&RegisterFilter, u"TLogSimpleLayout doesn't implement ILogFilter"},
      {&RegisterAppender, u"TLogSimpleLayout doesn't implement ILogAppender"},
      {&RegisterRenderer, u"TLogSimpleLayout doesn't implement ILogRenderer"},
  };
  for (const TCase& Case : Cases) {
    try {
      Case.Register(Layout);
      // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, so the
      // remaining registries are still tried.
      ADD_FAILURE() << "accepted: " << rtl::StringToUtf8(Case.Expected);
    } catch (const ELogException& E) {
      EXPECT_EQ(E.Message(), Case.Expected);
    }
  }
  // The refused class was not entered anywhere.
  sys::TDebugOutputCapture Capture;
  EXPECT_FALSE(FindAppender(u"TLogSimpleLayout"));
  // Must be an ASSERT, because the next line reads the first element.
  ASSERT_EQ(Capture.Texts().size(), 1u);
  EXPECT_EQ(Capture.Texts()[0], u"error - Couldn't find class TLogSimpleLayout\r\n");
}

TEST_F(LogRegistryTest, BuiltInClassesAreFoundByNameWithoutRegardToCase) {
  EXPECT_TRUE(FindLoggerFactory(u"TLogDefaultLoggerFactory"));
  EXPECT_TRUE(FindErrorHandler(u"tlogonlyonceerrorhandler"));
  EXPECT_TRUE(FindErrorHandler(u"TLogFallbackErrorHandler"));
  for (const char16_t* Name : {u"TLogHTMLLayout", u"TLOGPATTERNLAYOUT", u"TLogSimpleLayout"})
    EXPECT_TRUE(FindLayout(Name)) << rtl::StringToUtf8(Name);
  for (const char16_t* Name :
       {u"TLogDenyAllFilter", u"TLogLevelMatchFilter", u"TLogLevelRangeFilter", u"TLogStringFilter"})
    EXPECT_TRUE(FindFilter(Name)) << rtl::StringToUtf8(Name);
  for (const char16_t* Name : {u"TLogFileAppender", u"TLogNullAppender", u"TLogODSAppender", u"TLogStreamAppender",
                               u"TLogRollingFileAppender"})
    EXPECT_TRUE(FindAppender(Name)) << rtl::StringToUtf8(Name);
}

TEST_F(LogRegistryTest, UnknownNamesAreReportedAndEmptyNamesAreNot) {
  sys::TDebugOutputCapture Capture;
  // These run before the unknown names, while the capture is still empty, so that a report from
  // either of them cannot be mistaken for one of the three expected below.
  EXPECT_FALSE(FindLayout(u""));
  EXPECT_FALSE(FindRenderedClass(u""));
  EXPECT_TRUE(Capture.Texts().empty());

  EXPECT_FALSE(FindLayout(u"TLogXMLLayout"));
  EXPECT_FALSE(FindRenderer(u"TNoRenderer"));
  EXPECT_FALSE(FindRenderedClass(u"TNoClass"));
  // Layouts, renderers and rendered classes report a miss with the same text, one for each call
  // and in the order of the calls.
  EXPECT_EQ(Capture.Texts(), (std::vector<String>{u"error - Couldn't find class TLogXMLLayout\r\n",
                                                  u"error - Couldn't find class TNoRenderer\r\n",
                                                  u"error - Couldn't find class TNoClass\r\n"}));
}

TEST_F(LogRegistryTest, AnObjectMadeByNameRunsInitOnceAndNoConstructor) {
  RegisterLayout(TLogClass::Of<TCountingLayout>());
  rtl::RefPtr<ILogLayout> Layout = FindLayout(u"TCountingLayout");
  ASSERT_TRUE(Layout);
  // The registry returns the interface, so a cast is needed to reach the counters. The raw pointer
  // holds no reference and is good only as long as Layout lives.
  auto* Made = dynamic_cast<TCountingLayout*>(Layout.get());
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->Inits, 1);
  EXPECT_EQ(Made->Constructs, 0);
  // Init created the option list and the layout's defaults.
  EXPECT_EQ(Layout->GetOption(u"dateFormat"), u"yyyy-mm-dd\"T\"hh\":\"nn\":\"ss\".\"zzz");
  // The registry's reference is the only one: dropping it frees the object.
  EXPECT_EQ(Made->RefCount(), 1);
}

TEST_F(LogRegistryTest, ObjectsMadeByNameStartFromTheirInitDefaults) {
  rtl::RefPtr<ILogAppender> Appender = FindAppender(u"TLogFileAppender");
  ASSERT_TRUE(Appender);
  // An appender made by name comes without a layout or a name; whoever asked for it has to supply
  // them.
  EXPECT_FALSE(Appender->Layout());
  EXPECT_EQ(Appender->Name(), u"");
  // Init gives it the only-once handler, so a misconfigured appender cannot crash.
  EXPECT_TRUE(dynamic_cast<TLogOnlyOnceErrorHandler*>(Appender->ErrorHandler().get()));

  rtl::RefPtr<ILogLayout> Pattern = FindLayout(u"TLogPatternLayout");
  ASSERT_TRUE(Pattern);
  EXPECT_EQ(dynamic_cast<TLogPatternLayout*>(Pattern.get())->Pattern(), u"");

  rtl::RefPtr<ILogFilter> Filter = FindFilter(u"TLogLevelMatchFilter");
  ASSERT_TRUE(Filter);
  // The setting belongs to the concrete filter and not to ILogFilter, hence the cast.
  EXPECT_FALSE(dynamic_cast<TLogLevelMatchFilter*>(Filter.get())->AcceptOnMatch());
}

TEST_F(LogRegistryTest, EachFindMakesANewInstance) {
  // Both references are held until the comparison. If the first object were freed earlier, the
  // second might get the same address and look like the same instance.
  rtl::RefPtr<ILogFilter> First = FindFilter(u"TLogDenyAllFilter");
  rtl::RefPtr<ILogFilter> Second = FindFilter(u"TLogDenyAllFilter");
  ASSERT_TRUE(First && Second);
  EXPECT_NE(First.get(), Second.get());
}

TEST_F(LogRegistryTest, ANewClassUnderARegisteredNameTakesItsPlace) {
  RegisterLayout(TLogClass::Of<first::TTwinLayout>());
  // The temporary reference lives until the end of the whole expression, so the cast still sees a
  // live object.
  EXPECT_TRUE(dynamic_cast<first::TTwinLayout*>(FindLayout(u"TTwinLayout").get()));
  RegisterLayout(TLogClass::Of<second::TTwinLayout>());
  // The lower-case name leads to the same entry, which now holds the second class.
  EXPECT_TRUE(dynamic_cast<second::TTwinLayout*>(FindLayout(u"ttwinlayout").get()));
}

TEST_F(LogRegistryTest, RenderersAndRenderedClassesAreFoundOnceRegistered) {
  RegisterRenderer(TLogClass::Of<TUpperRenderer>());
  RegisterRenderedClass(rtl::TStringList::StaticClass());
  // The result is the registered class itself, so it can be compared directly and nothing has to
  // be released.
  EXPECT_EQ(FindRenderedClass(u"tstringlist"), rtl::TStringList::StaticClass());
  rtl::RefPtr<ILogRenderer> Renderer = FindRenderer(u"TUpperRenderer");
  ASSERT_TRUE(Renderer);
  rtl::TStringList List;
  EXPECT_EQ(Renderer->Render(&List), u"rendered TStringList");
}

}  // namespace
}  // namespace logging
