/*
 * Checks the stack of context texts that each thread keeps and that log events pick up. Entries
 * are joined with "|", and a list carries them from one thread to another. The fixture empties the
 * stack around each test, as the tests share one thread.
 */
#include "logging/ndc.h"

#include <gtest/gtest.h>

#include <thread>

#include "logging/event.h"
#include "logging/hierarchy.h"
#include "logging/level.h"
#include "platform/rtl/string_list.h"

namespace logging {
namespace {

class LogNDCTest : public ::testing::Test {
 protected:
  void SetUp() override { TLogNDC::Remove(); }
  void TearDown() override { TLogNDC::Remove(); }
};

TEST_F(LogNDCTest, PeekJoinsOldestToNewestAndPopDropsTheNewest) {
  EXPECT_EQ(TLogNDC::Peek(), u"");
  EXPECT_EQ(TLogNDC::GetDepth(), 0);
  TLogNDC::Push(u"x");
  TLogNDC::Push(u"y");
  EXPECT_EQ(TLogNDC::Peek(), u"x|y");
  EXPECT_EQ(TLogNDC::GetDepth(), 2);
  // Pop returns the joined text as it was before the newest entry is dropped: "x|y" here, with "x"
  // left behind.
  EXPECT_EQ(TLogNDC::Pop(), u"x|y");
  EXPECT_EQ(TLogNDC::Peek(), u"x");
  EXPECT_EQ(TLogNDC::Pop(), u"x");
  EXPECT_EQ(TLogNDC::GetDepth(), 0);
  EXPECT_EQ(TLogNDC::Pop(), u"");
}

TEST_F(LogNDCTest, SetMaxDepthClearAndRemove) {
  for (const char16_t* Entry : {u"a", u"b", u"c", u"d"}) TLogNDC::Push(Entry);
  // The cut keeps the oldest entries, and raising the limit afterwards does not bring "c" and "d"
  // back.
  TLogNDC::SetMaxDepth(2);
  EXPECT_EQ(TLogNDC::Peek(), u"a|b");
  TLogNDC::SetMaxDepth(5);
  EXPECT_EQ(TLogNDC::GetDepth(), 2);
  TLogNDC::Clear();
  EXPECT_EQ(TLogNDC::GetDepth(), 0);
  TLogNDC::Push(u"e");
  TLogNDC::Remove();
  EXPECT_EQ(TLogNDC::Peek(), u"");
}

TEST_F(LogNDCTest, CloneStackAndInheritCopyEntriesBetweenThreads) {
  TLogNDC::Push(u"request 7");
  TLogNDC::Push(u"user 3");
  rtl::TStringList Saved;
  // CloneStack replaces what the list held, so two entries are expected and not three.
  Saved.Add(u"stale");
  TLogNDC::CloneStack(&Saved);
  ASSERT_EQ(Saved.Count(), 2);
  EXPECT_EQ(Saved[0], u"request 7");

  String SeenBefore, SeenAfter;
  std::thread Worker([&] {
    SeenBefore = TLogNDC::Peek();
    TLogNDC::Inherit(&Saved);
    TLogNDC::Push(u"worker");
    SeenAfter = TLogNDC::Peek();
    // A nil list is accepted.
    TLogNDC::Inherit(nullptr);
    TLogNDC::Remove();
  });
  Worker.join();
  EXPECT_EQ(SeenBefore, u"");
  EXPECT_EQ(SeenAfter, u"request 7|user 3|worker");
  // The worker's stack was its own.
  EXPECT_EQ(TLogNDC::Peek(), u"request 7|user 3");

  TLogNDC::Remove();
  TLogNDC::CloneStack(&Saved);
  EXPECT_EQ(Saved.Count(), 0);
}

TEST_F(LogNDCTest, EventReadsTheContextOnlyWithALogger) {
  TLogNDC::Push(u"ctx");
  // The context is pushed on this very thread, but an event without a logger does not read it.
  EXPECT_EQ(TLogEvent(Info, nullptr, u"m").NDC(), u"");
  EXPECT_EQ(TLogEvent(Info, DefaultHierarchy->Root(), u"m").NDC(), u"ctx");
}

}  // namespace
}  // namespace logging
